/*
 * Tool buttons with ready-made pictures, and a drop-down list of entries to pick from.
 * setWidthDropDownList must come first, as it supplies the menu. Opening that menu emits
 * signalDropDown, which gives a receiver the chance to fill it through showDropDownList; picking
 * an entry emits signalClicked and closes the menu.
 */
#include <qvx/qt/list_widget.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/tool_button.h>

#include <QWidgetAction>

#include "widgets/button_pictures.h"

using namespace qvx::qt::widgets;

QVX_QT_ToolButton::QVX_QT_ToolButton(const QIcon& icon, const QString& tool_tip, QWidget* parent, const char* name)
    : QToolButton(parent) {
    setObjectName(QString::fromUtf8(name));
    setIcon(icon);
    setToolTip(tool_tip);
}

QVX_QT_ToolButton::QVX_QT_ToolButton(QWidget* parent, const char* name) : QToolButton(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_ToolButton::QVX_QT_ToolButton(Qt::ArrowType arrow, QWidget* parent, const char* name) : QToolButton(parent) {
    setObjectName(QString::fromUtf8(name));
    setArrowType(arrow);
}

void QVX_QT_ToolButton::setWidthDropDownList() {
    setPopupMode(QToolButton::MenuButtonPopup);
    // A second call stops here, so signalDropDown is not connected to the same menu twice.
    if (menu() != nullptr) {
        return;
    }
    auto* drop_down = new QVX_QT_Menu(parentWidget(), "undo_menu");
    setMenu(drop_down);
    connect(drop_down, &QMenu::aboutToShow, this, &QVX_QT_ToolButton::signalDropDown);
}

void QVX_QT_ToolButton::showDropDownList(const QStringList& entries, const QString&) {
    QMenu* drop_down = menu();
    if (drop_down == nullptr) {
        return;
    }
    // Clearing deletes the previous QWidgetAction, which the menu owns, and with it the list it
    // holds and that list's connections. Repeated calls therefore replace the entries and do not
    // pile them up.
    drop_down->clear();
    auto* list = new QVX_QT_ListWidget(drop_down, "undo_list");
    list->addItems(entries);
    connect(list, &QListWidget::itemClicked, this, &QVX_QT_ToolButton::slotClicked);
    // Return on the entry picked with the arrow keys takes it as a click does. Styles that also activate on a
    // click find the menu closed by then, so a click is taken once.
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (menu() != nullptr && menu()->isVisible()) {
            slotClicked(item);
        }
    });
    auto* holder = new QWidgetAction(drop_down);
    holder->setDefaultWidget(list);
    drop_down->addAction(holder);
}

void QVX_QT_ToolButton::slotClicked(QListWidgetItem* item) {
    if (item != nullptr) {
        // Positions are counted from 1, so the third entry, row 2, sends 3. A null item sends
        // nothing but still closes the menu.
        emit signalClicked(item->listWidget()->row(item) + 1);
    }
    if (menu() != nullptr) {
        menu()->close();
    }
}

// The text doubles as the tool tip because a QToolButton shows only its icon by default. The
// button belongs to parent; without one the caller must delete it.
QVX_QT_ToolButton* QVX_QT_ToolButton::iconButton(const QIcon& icon, const QString& text, QWidget* parent,
                                                 const char* name) {
    auto* button = new QVX_QT_ToolButton(parent, name);
    button->setIcon(icon);
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    return button;
}

QVX_QT_ToolButton* QVX_QT_ToolButton::browseButton(QWidget* parent, const char* name) {
    return iconButton(qvx_qt_icon(browse_picture, button_picture_size), tr("Browse..."), parent, name);
}

QVX_QT_ToolButton* QVX_QT_ToolButton::newButton(QWidget* parent, const char* name) {
    return iconButton(qvx_qt_icon(new_picture, button_picture_size), tr("New..."), parent, name);
}

QVX_QT_ToolButton* QVX_QT_ToolButton::propertiesButton(QWidget* parent, const char* name) {
    return iconButton(qvx_qt_icon(properties_picture, button_picture_size), tr("Properties..."), parent, name);
}

QVX_QT_ToolButton* QVX_QT_ToolButton::aniButton(QWidget* parent, const char* name) {
    return iconButton(qvx_qt_icon(visualisation_picture, button_picture_size), tr("System Visualisation..."), parent,
                      name);
}
