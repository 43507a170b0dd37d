/*
 * Layouts that take their name, margin and spacing on construction. Those given a parent widget
 * are installed on it by the Qt base class; the others wait to be set on a widget or added to
 * another layout. The constructors share two helpers, one for the name alone and one for all three
 * settings.
 */
#include <qvx/qt/layouts.h>

namespace {

// A null name leaves the object name untouched.
void name_object(QObject& object, const char* name) {
    if (name != nullptr) {
        object.setObjectName(QString::fromUtf8(name));
    }
}

// One margin serves all four sides: 5 gives 5 left, top, right and bottom.
template <class Layout>
void set_up(Layout& layout, int margin, int spacing, const char* name) {
    layout.setContentsMargins(margin, margin, margin, margin);
    layout.setSpacing(spacing);
    name_object(layout, name);
}

}  // namespace

QVX_QT_BoxLayout::QVX_QT_BoxLayout(QBoxLayout::Direction direction, QWidget* parent, const char* name)
    : QBoxLayout(direction, parent) {
    name_object(*this, name);
}

QVX_QT_GridLayout::QVX_QT_GridLayout() = default;

QVX_QT_GridLayout::QVX_QT_GridLayout(QWidget* parent, const char* name) : QGridLayout(parent) {
    name_object(*this, name);
}

QVX_QT_HBoxLayout::QVX_QT_HBoxLayout() = default;

// Only the spacing is set, so the margins stay at Qt's defaults.
QVX_QT_HBoxLayout::QVX_QT_HBoxLayout(int spacing, const char* name) {
    setSpacing(spacing);
    name_object(*this, name);
}

QVX_QT_HBoxLayout::QVX_QT_HBoxLayout(QWidget* parent, int margin, int spacing, const char* name) : QHBoxLayout(parent) {
    set_up(*this, margin, spacing, name);
}

QVX_QT_HBoxLayout::QVX_QT_HBoxLayout(QWidget* parent, const char* name) : QHBoxLayout(parent) {
    name_object(*this, name);
}

QVX_QT_VBoxLayout::QVX_QT_VBoxLayout() = default;

QVX_QT_VBoxLayout::QVX_QT_VBoxLayout(int spacing, const char* name) {
    setSpacing(spacing);
    name_object(*this, name);
}

QVX_QT_VBoxLayout::QVX_QT_VBoxLayout(QWidget* parent, int margin, int spacing, const char* name) : QVBoxLayout(parent) {
    set_up(*this, margin, spacing, name);
}

QVX_QT_VBoxLayout::QVX_QT_VBoxLayout(QWidget* parent, const char* name) : QVBoxLayout(parent) {
    name_object(*this, name);
}
