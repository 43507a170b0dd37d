#pragma once
// The messages of the project file.

#include <QString>

/// Shows `text` in a critical box titled "Critical Project File Error".
void showProjectError(const QString& text);

/// A text of the project file's messages, translated in their context.
QString translated(const char* text);

namespace qvx::h::project {

/// Whether a project file can hold `text` and reads it back as it was (not so a text of blanks alone); when it
/// cannot, says that the text is not taken.
bool acceptedText(const QString& text);

/// Whether a project file can hold the name of a group or a task, which it reads back as written, also one of
/// blanks alone; when it cannot, says that the name is not taken.
bool acceptedName(const QString& name);

}  // namespace qvx::h::project
