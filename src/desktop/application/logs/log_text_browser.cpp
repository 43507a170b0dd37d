/*
 * Switches the palette with the focus, deriving the unfocused one afresh from the kept one.
 */
#include "logs/log_text_browser.h"

// kept_ copies the palette before setPalette changes it, so focusing brings the original colours
// back.
myTextBrowser::myTextBrowser(QWidget* parent) : QVX_QT_TextBrowser(parent, ""), kept_(palette()) {
    setPalette(unfocused());
}

void myTextBrowser::focusInEvent(QFocusEvent* event) {
    setPalette(kept_);
    QVX_QT_TextBrowser::focusInEvent(event);
}

void myTextBrowser::focusOutEvent(QFocusEvent* event) {
    setPalette(unfocused());
    QVX_QT_TextBrowser::focusOutEvent(event);
}

QPalette myTextBrowser::unfocused() const {
    QPalette marked = kept_;
    marked.setColor(QPalette::Highlight, Qt::yellow);
    marked.setColor(QPalette::HighlightedText, Qt::black);
    return marked;
}
