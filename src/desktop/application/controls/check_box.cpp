/*
 * Extends a check box with state stored as XML text, a focusOut signal and optional pictures in
 * place of the usual indicator. The constructors all pass through the first one, which sets the
 * name and focus policy. setUserIcons stores four pictures and switches paintEvent to them, while
 * writeXMLstring and readXMLstring share one part name and one numbering of the states.
 */
#include <qvx/qt/check_box.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/xml_string.h>

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int user_icon_size = 16;

}  // namespace

struct QVX_QT_CheckBox::Impl {
    bool use_user_icons = false;
    QPixmap checked_enabled;
    QPixmap checked_disabled;
    QPixmap unchecked_enabled;
    QPixmap unchecked_disabled;
};

QVX_QT_CheckBox::QVX_QT_CheckBox(const QString& text, QWidget* parent, const char* name)
    : QCheckBox(text, parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
}

// The type of the last argument picks the constructor: a Qt::CheckState makes a box with three
// states, even if it starts fully checked, while a bool leaves it with two.
QVX_QT_CheckBox::QVX_QT_CheckBox(const QString& text, QWidget* parent, const char* name, Qt::CheckState state)
    : QVX_QT_CheckBox(text, parent, name) {
    setTristate(true);
    setCheckState(state);
}

QVX_QT_CheckBox::QVX_QT_CheckBox(const QString& text, QWidget* parent, const char* name, bool checked)
    : QVX_QT_CheckBox(text, parent, name) {
    setChecked(checked);
}

QVX_QT_CheckBox::QVX_QT_CheckBox(QWidget* parent, const char* name) : QVX_QT_CheckBox(QString(), parent, name) {}

QVX_QT_CheckBox::QVX_QT_CheckBox(QWidget* parent, const char* name, bool checked)
    : QVX_QT_CheckBox(QString(), parent, name, checked) {}

QVX_QT_CheckBox::~QVX_QT_CheckBox() = default;

// Both enabled pictures come before the disabled ones here, unlike the order of the fields in
// Impl. The arguments share one type, so a swap would compile unnoticed.
void QVX_QT_CheckBox::setUserIcons(const QPixmap& checked_enabled, const QPixmap& unchecked_enabled,
                                   const QPixmap& checked_disabled, const QPixmap& unchecked_disabled) {
    impl_->checked_enabled = checked_enabled;
    impl_->unchecked_enabled = unchecked_enabled;
    impl_->checked_disabled = checked_disabled;
    impl_->unchecked_disabled = unchecked_disabled;
    impl_->use_user_icons = true;
    update();
}

void QVX_QT_CheckBox::setUserIcons(const QPixmap& enabled, const QPixmap& disabled) {
    setUserIcons(enabled, enabled, disabled, disabled);
}

void QVX_QT_CheckBox::setUserIcons(int checked_enabled, int unchecked_enabled, int checked_disabled,
                                   int unchecked_disabled) {
    setUserIcons(qvx_qt_pixmap(checked_enabled, user_icon_size), qvx_qt_pixmap(unchecked_enabled, user_icon_size),
                 qvx_qt_pixmap(checked_disabled, user_icon_size), qvx_qt_pixmap(unchecked_disabled, user_icon_size));
}

QString QVX_QT_CheckBox::writeXMLstring() const {
    // The same number can mean different things: a box with three states writes 1 for partly
    // checked and 2 for checked, while one with two states writes 1 for checked.
    const int value = isTristate() ? static_cast<int>(checkState()) : (isChecked() ? 1 : 0);
    return qvx_qt_writeXMLpart(QString::number(value), partName(*this, "check"));
}

void QVX_QT_CheckBox::readXMLstring(const QString& text) {
    // The part name must be formed as in writeXMLstring, or the value is not found. Without a
    // readable number the box keeps its state.
    const std::optional<int> value = readNumberPart(text, partName(*this, "check"));
    if (!value) {
        return;
    }
    if (isTristate()) {
        // Only 0 to 2 may be cast to a check state; a 3 or a -1 is ignored. In a box with two
        // states, any number but 0 checks it.
        if (*value >= Qt::Unchecked && *value <= Qt::Checked) {
            setCheckState(static_cast<Qt::CheckState>(*value));
        }
    } else {
        setChecked(*value != 0);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_CheckBox::stateKind() const {
    return StateKind::checkBox;
}

void QVX_QT_CheckBox::focusOutEvent(QFocusEvent* event) {
    emit focusOut();
    QCheckBox::focusOutEvent(event);
}

void QVX_QT_CheckBox::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    if (!impl_->use_user_icons) {
        return;
    }
    // A partly checked box shows the checked picture.
    const bool checked = checkState() != Qt::Unchecked;
    const QPixmap& picture = isEnabled() ? (checked ? impl_->checked_enabled : impl_->unchecked_enabled)
                                         : (checked ? impl_->checked_disabled : impl_->unchecked_disabled);
    QPainter painter(this);
    const QRect area(QPoint(0, 0), picture.size());
    // The base class has already drawn its indicator here. The fill covers it, so that it does not
    // show through transparent parts of the picture.
    painter.fillRect(area, palette().window());
    painter.drawPixmap(area.topLeft(), picture);
}
