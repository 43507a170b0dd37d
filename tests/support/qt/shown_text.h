#pragma once
// What a label or a tip shows of its text.

#include <QLabel>
#include <QString>
#include <QTextDocument>

namespace qvx::testing {

/// The text as Qt shows it where it decides the format: a text that looks like markup is taken for rich text.
inline QString shown_as_automatic(const QString& text) {
    QTextDocument document;
    if (Qt::mightBeRichText(text)) {
        document.setHtml(text);
    } else {
        document.setPlainText(text);
    }
    return document.toPlainText();
}

/// The text of a tip as the tip shows it.
inline QString shown_in_tip(const QString& tip) {
    return shown_as_automatic(tip);
}

/// The text of a label as the label shows it, in its text format.
inline QString shown_in_label(const QLabel& label) {
    switch (label.textFormat()) {
    case Qt::PlainText:
        return label.text();
    case Qt::RichText: {
        QTextDocument document;
        document.setHtml(label.text());
        return document.toPlainText();
    }
    default:
        return shown_as_automatic(label.text());
    }
}

}  // namespace qvx::testing
