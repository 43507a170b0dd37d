#include "logs/log_text_browser.h"

myTextBrowser::myTextBrowser(QWidget* parent) : QTextBrowser(parent), kept_(palette()) {
    setPalette(unfocused());
}

void myTextBrowser::focusInEvent(QFocusEvent* event) {
    setPalette(kept_);
    QTextBrowser::focusInEvent(event);
}

void myTextBrowser::focusOutEvent(QFocusEvent* event) {
    setPalette(unfocused());
    QTextBrowser::focusOutEvent(event);
}

QPalette myTextBrowser::unfocused() const {
    QPalette marked = kept_;
    marked.setColor(QPalette::Highlight, Qt::yellow);
    marked.setColor(QPalette::HighlightedText, Qt::black);
    return marked;
}
