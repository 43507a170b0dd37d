/*
 * Push buttons with a right-click signal, and ready-made ones for common commands and the status
 * bar. The constructors all go through init, and the factories build on them by way of two
 * helpers, one for square picture buttons and one for text buttons. Status buttons also share a
 * height, measured once from a status label and kept for the rest of the run.
 */
#include <qvx/qt/label.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/push_button.h>

#include <QMouseEvent>
#include <memory>

#include "widgets/button_pictures.h"

namespace {

using namespace qvx::qt::widgets;

// Buttons of this height are the standard ones, whose status-bar variant takes the labels' height.
constexpr int standard_button_height = 24;

// Zero means not measured yet.
int status_button_height = 0;

QVX_QT_PushButton* square_icon_button(const QPixmap& picture, const QString& tool_tip, QWidget* parent,
                                      const char* name) {
    auto* button = new QVX_QT_PushButton(parent, name);
    // Read before the icon is set, so the picture has no part in it: a hint of 24 gives a button
    // of 24 by 24.
    const int extent = button->sizeHint().height();
    button->setFixedSize(extent, extent);
    button->setIcon(QIcon(picture));
    button->setToolTip(tool_tip);
    button->setFlat(true);
    return button;
}

QVX_QT_PushButton* text_button(const QString& text, const QString& tool_tip, QWidget* parent, const char* name) {
    auto* button = new QVX_QT_PushButton(parent, name);
    button->setText(text);
    button->setToolTip(tool_tip);
    return button;
}

}  // namespace

QVX_QT_PushButton::QVX_QT_PushButton(const QIcon& icon, const QString& text, QWidget* parent, const char* name)
    : QPushButton(icon, text, parent) {
    init(name);
}

QVX_QT_PushButton::QVX_QT_PushButton(const QString& text, QWidget* parent, const char* name)
    : QPushButton(text, parent) {
    init(name);
}

QVX_QT_PushButton::QVX_QT_PushButton(QWidget* parent, const char* name) : QPushButton(parent) {
    init(name);
}

void QVX_QT_PushButton::init(const char* name) {
    setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
}

void QVX_QT_PushButton::mouseReleaseEvent(QMouseEvent* event) {
    // Qt finishes its own release handling first, so the button's state is settled when the menu
    // is asked for.
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        emit contextMenuRequested(event->globalPos());
    }
}

QVX_QT_PushButton* QVX_QT_PushButton::browseButton(QWidget* parent, const char* name) {
    return square_icon_button(qvx_qt_pixmap(browse_picture, button_picture_size), tr("Browse..."), parent, name);
}

QVX_QT_PushButton* QVX_QT_PushButton::newButton(QWidget* parent, const char* name) {
    return square_icon_button(qvx_qt_pixmap(new_picture, button_picture_size), tr("New..."), parent, name);
}

QVX_QT_PushButton* QVX_QT_PushButton::newButton(QWidget* parent, bool with_text, const char* name) {
    // The name is a const char*, which matches the picture overload exactly, so this does not call
    // itself.
    return with_text ? text_button(tr("New"), tr("New..."), parent, name) : newButton(parent, name);
}

QVX_QT_PushButton* QVX_QT_PushButton::propertiesButton(QWidget* parent, const char* name) {
    return square_icon_button(qvx_qt_pixmap(properties_picture, button_picture_size), tr("Properties..."), parent,
                              name);
}

QVX_QT_PushButton* QVX_QT_PushButton::deleteButton(QWidget* parent, const char* name) {
    return text_button(tr("Delete"), tr("Delete..."), parent, name);
}

QVX_QT_PushButton* QVX_QT_PushButton::iconButton(const char* const* xpm, const QString& tool_tip, QWidget* parent,
                                                 const char* name) {
    return square_icon_button(QPixmap(xpm), tool_tip, parent, name);
}

// With a hint of 24 and a label hint of 18, the button becomes 18 high, and so do all later ones,
// whatever their own hint. Until such a button has come by, one with a hint of 30 keeps its own
// height and the next one tries again.
QVX_QT_PushButton* QVX_QT_PushButton::newStatusButton(QWidget* parent, const char* name) {
    auto* button = new QVX_QT_PushButton(parent, name);
    if (status_button_height == 0 && button->sizeHint().height() == standard_button_height) {
        // The label serves only for measuring and is deleted at the end of this block, which also
        // takes it off the parent.
        const std::unique_ptr<QVX_QT_Label> label(QVX_QT_Label::newStatusLabel(parent, nullptr));
        status_button_height = label->sizeHint().height();
    }
    button->setFlat(true);
    if (status_button_height != 0) {
        button->setFixedHeight(status_button_height);
    }
    // Replaces the strong focus set by init, so a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
