#pragma once
// What the module tells of a list file it cannot read.

#include <QString>
#include <optional>

enum class QVX_QT_Unopened;

namespace kolt {

/// What the open of the list file `path` meets where it finds no plain file that this user may read; none where it
/// finds one. Nothing is read.
std::optional<QVX_QT_Unopened> listUnopenedAs(const QString& path);

/// Says that the list file `path`, or another file the module reads such as a printed text file, was not read, as its
/// open met it: "File not found" where nothing is under the name, and otherwise, in the words the text lists use, what
/// is there: a folder, a pipe or a device, a socket, a file this user may not read, a file too large to be read, one
/// whose reading failed. In the module's language, beneath the file's name.
void showListNotRead(const QString& path, QVX_QT_Unopened met);

}  // namespace kolt
