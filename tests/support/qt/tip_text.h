#pragma once
// What a tip shows of its text.

#include <QString>
#include <QTextDocument>

namespace qvx::testing {

/// The text of a tip as the tip shows it: Qt takes a text that looks like markup for rich text.
inline QString shown_in_tip(const QString& tip) {
    QTextDocument document;
    if (Qt::mightBeRichText(tip)) {
        document.setHtml(tip);
    } else {
        document.setPlainText(tip);
    }
    return document.toPlainText();
}

}  // namespace qvx::testing
