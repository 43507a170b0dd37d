/*
 * Labels that name themselves on construction, and a variant for status bars that copes with text
 * too long for its place. The variant stays private to this code and is reached through
 * newStatusLabel, which returns it as an ordinary label. Its overrides hand size, events and
 * painting to the shared status helpers, together with or ahead of what QLabel does.
 */
#include <qvx/qt/label.h>

#include "widgets/status_dressing.h"

namespace {

// A null name gives an empty object name.
void name_widget(QWidget& widget, const char* name) {
    widget.setObjectName(QString::fromUtf8(name));
}

// A label of the status bar, which keeps a long text from widening the window.
class StatusLabel : public QVX_QT_Label {
  public:
    using QVX_QT_Label::QVX_QT_Label;

    // QLabel::sizeHint is named outright to get the unbounded size, which the helper then takes as
    // its starting point.
    QSize sizeHint() const override { return qvx::qt::widgets::bounded_status_size(*this, QLabel::sizeHint()); }
    QSize minimumSizeHint() const override {
        return qvx::qt::widgets::least_status_size(*this, QLabel::minimumSizeHint());
    }

  protected:
    bool event(QEvent* event) override {
        // Runs for every event, before the tip is tried, since a true answer there ends the
        // handling.
        qvx::qt::widgets::refit_status_height(*this, *event);
        return qvx::qt::widgets::tip_cut_status_text(*this, *event) || QVX_QT_Label::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        // QLabel's painting is the fallback: doing both would draw the text twice.
        if (!qvx::qt::widgets::paint_cut_status_text(*this)) {
            QVX_QT_Label::paintEvent(event);
        }
    }
};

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
    // The caller gets a bare pointer; the parent, if there is one, deletes the label.
    auto* label = new StatusLabel(parent, name, Qt::WindowFlags());
    qvx::qt::widgets::dress_as_status_label(*label);
    return label;
}
