#pragma once
// Where writing under a name lands, so that no name of a file the document keeps is written over.

#include <QString>

/// The file that writing under `name` reaches: the end of its links, also of a link to a file not made yet, as
/// QSaveFile and the printer follow them, in its folder's own spelling, so that every name and link that leads to
/// one file gives one text. A loop of links gives `name` itself, which QSaveFile then replaces.
QString writtenFile(const QString& name);

/// Whether writing under `name` would replace `file`: the same name in any letter case, a name or link that
/// leads to it (also before it is made) or a hard link to it.
bool writesOverFile(const QString& name, const QString& file);
