#pragma once
// Where a new project database is to lie, and the file names of project databases.

#include <QString>

/// Lets the user choose in which folder of `path`'s folder chain the project database named by `path`'s
/// file name is created. A "\" in `path` reads as "/". The chain is the root "/" (for an absolute path) and
/// one entry for each folder; with fewer than two entries `chosen` becomes `path` and the answer is true
/// without a dialog. Otherwise a dialog shows the chain as a tree with the deepest folder selected; on OK
/// `chosen` is the chosen folder followed by the file name and the answer is true. Cancel gives false and
/// leaves `chosen` as it was.
bool qvx_MDB_SelectPath(const QString& path, QString& chosen);

/// Encodes `*name` for use in a file name (`decode` false: "*" to "~.", "/" to "~(", "\" to "~)", "~" to
/// "~~"), or decodes those pairs again (`decode` true); every other character, and in decoding a "~" that
/// begins no known pair, stays as it is. Replaces `*name` by the result; 1 when anything was replaced, else 0.
int qvx_konvMDBName(QString* name, bool decode);
