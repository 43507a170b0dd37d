#include <qvx/qt/label.h>

#include "widgets/status_dressing.h"

namespace {

void name_widget(QWidget& widget, const char* name) {
    widget.setObjectName(QString::fromUtf8(name));
}

}  // namespace

QVX_QT_Label::QVX_QT_Label(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QLabel(text, parent, flags) {
    name_widget(*this, name);
}

QVX_QT_Label::QVX_QT_Label(const QString& text, QWidget* parent, const char* name, Qt::TextFormat format)
    : QLabel(text, parent) {
    name_widget(*this, name);
    setTextFormat(format);
}

QVX_QT_Label::QVX_QT_Label(QWidget* buddy, const QString& text, QWidget* parent, const char* name,
                           Qt::TextFormat format)
    : QLabel(text, parent) {
    name_widget(*this, name);
    setBuddy(buddy);
    setTextFormat(format);
}

QVX_QT_Label::QVX_QT_Label(QWidget* parent, const char* name, Qt::WindowFlags flags) : QLabel(parent, flags) {
    name_widget(*this, name);
}

QVX_QT_Label::QVX_QT_Label(QWidget* parent, const char* name, Qt::TextFormat format) : QLabel(parent) {
    name_widget(*this, name);
    setTextFormat(format);
}

QVX_QT_Label::QVX_QT_Label(Qt::TextFormat format, const QString& text, QWidget* parent, const char* name,
                           Qt::WindowFlags flags)
    : QLabel(text, parent, flags) {
    name_widget(*this, name);
    setTextFormat(format);
}

QVX_QT_Label* QVX_QT_Label::newStatusLabel(QWidget* parent, const char* name) {
    auto* label = new QVX_QT_Label(parent, name, Qt::WindowFlags());
    qvx::qt::widgets::dress_as_status_label(*label);
    return label;
}
