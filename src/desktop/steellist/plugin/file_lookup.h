#pragma once
// Finding the files that steel lists, catalogues and settings name, as Windows-style paths often do.

#include <QString>

/// The existing file that `path` names, or empty. A "\" reads as "/"; a component that does not exist as
/// written is matched without regard to case; "*" and "?" in the last component match as a file search does
/// (the first match in name order is taken).
QString lookUpFile(const QString& path);

/// The existing folder that `path` names, found as `lookUpFile` finds a file, without a trailing "/"; or empty.
QString lookUpFolder(const QString& path);

/// `name` as a name filter of a folder's entries in which only "*" and "?" are wildcards, as in a file search: a
/// "[" stands for itself.
QString fileSearchFilter(const QString& name);

/// `path` from the root, a relative one taken in the working folder, its "." steps and repeated separators gone. A
/// ".." leads where the file system takes it, past a link before it too, as opening the file does; it is taken as text
/// where the folder before the last one is not there, or where the text leads to the same folder, links and all.
QString wholePath(const QString& path);

/// The folder that `folder` reaches, its links followed, with a trailing separator; empty where it reaches none.
QString reachedFolder(const QString& folder);
