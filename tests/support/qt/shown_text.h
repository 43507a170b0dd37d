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

/// A plain text as a label with a buddy shows it: each "&" marks the character behind it as the key of the buddy and
/// is not shown itself, so that "&&" shows one "&".
inline QString shown_with_key_marks(const QString& text) {
    QString shown;
    for (int at = 0; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('&') && ++at == text.size()) {
            break;
        }
        shown += text.at(at);
    }
    return shown;
}

/// The text of a label as the label shows it, in its text format, with the marks of its buddy's key.
inline QString shown_in_label(const QLabel& label) {
    const bool plain = label.textFormat() == Qt::PlainText ||
                       (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
    if (plain) {
        return label.buddy() != nullptr ? shown_with_key_marks(label.text()) : label.text();
    }
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

}  // namespace qvx::testing
