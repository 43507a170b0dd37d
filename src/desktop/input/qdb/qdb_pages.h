#pragma once
// The text form of QDB records in the pages of a project file: a page "high/low" for each key, an entry
// "0", "1"... for each record, each word as a signed decimal followed by "|" (12|0|-3|).

#include <QString>
#include <optional>
#include <vector>

#include "qdb/qdb_keys.h"

class QVX_H_ProjectDialogPage;

namespace qvx::h::qdb {

/// "high/low".
QString pageName(Key key);

/// The key of a page name: the decimal numbers before and after the first "/"; a name without "/" is the key
/// n/0. None when a part is no number of 32 bits ("5/abc", "99999999999/100"): such a page names no key.
std::optional<Key> pageKey(const QString& name);

/// The words of `record`, each followed by "|"; empty for a record of no words.
QString recordText(std::span<const qvx::q::Word> record);

/// One word for each "|" of `text`: the leading blanks, sign and decimal digits before it (0 for none, or for
/// a number beyond 32 bits). Text after the last "|" is not read.
Record recordFromText(const QString& text);

/// Appends `records` to `page`, entries named by their record numbers from 0.
void appendRecordsToPage(std::span<const Record> records, QVX_H_ProjectDialogPage& page);

/// Makes the records of `page` the key's records, all or nothing. An empty entry ends the records; of the key
/// 0/99 only the first entry counts, with its ninth word 0. False, with the key as it was, when the write fails.
bool writePageToKey(const QVX_H_ProjectDialogPage& page, Database& database, Key key);

}  // namespace qvx::h::qdb
