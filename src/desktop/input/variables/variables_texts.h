#pragma once
// The variable editors share the translation context of the embeddable widget.

#include <QCoreApplication>
#include <QString>

namespace qvx::h {

inline QString variablesText(const char* text, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("QVX_H_VariablesWidget", text, disambiguation);
}

/// Said where the variables of a database could not be read.
inline QString unreadVariablesText() {
    return variablesText(
        "The variables could not be read: another program may be using the file, or it is damaged. Nothing is "
        "changed.");
}

/// Said where the variables of a database could not be written; the edits are still there to save again.
inline QString unsavedVariablesText() {
    return variablesText(
        "The variables could not be saved: another program may be using the file, or it is damaged or full. Your "
        "changes are kept; press OK again to save them, or Cancel to leave them.");
}

}  // namespace qvx::h
