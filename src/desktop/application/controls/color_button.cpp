/*
 * Holds one color for a push button and, on a click, lets the user pick another in Qt's color
 * dialog; a pick goes through setColor, as a caller's choice does.
 */
#include <qvx/qt/color_button.h>
#include <qvx/qt/formatting.h>

#include <QColorDialog>
#include <QPointer>

struct QVX_QT_ColorButton::Impl {
    QColor color;
    QPointer<QWidget> dialog_parent;
};

QVX_QT_ColorButton::QVX_QT_ColorButton(const QColor& color, QWidget* parent, const char* name)
    : QVX_QT_PushButton(parent, name), impl_(std::make_unique<Impl>()) {
    impl_->color = color;
    impl_->dialog_parent = parent;
    qvx_connect(this, SIGNAL(clicked()), this, SLOT(showColorDialog()));
}

QVX_QT_ColorButton::~QVX_QT_ColorButton() = default;

void QVX_QT_ColorButton::setColor(const QColor& color) {
    impl_->color = color;
    // name() gives "#rrggbb", so alpha stays in the stored color but is not shown.
    setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

QColor QVX_QT_ColorButton::getColor() const {
    return impl_->color;
}

void QVX_QT_ColorButton::showColorDialog() {
    const QColor chosen = QColorDialog::getColor(impl_->color, impl_->dialog_parent, QString());
    // A cancelled dialog returns an invalid color; the old one then stays.
    if (chosen.isValid()) {
        setColor(chosen);
    }
}
