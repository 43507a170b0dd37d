#pragma once

// Combinations (keys (14, 1) to (14, 999999)) and actions (keys (14, code word)) of a QDB result database:
// their lists, titles and type texts. `language` is 0 for German, any other value for English.
//
// A combination's type word holds the type code in bits 0 to 6 and the variant flag in bit 7; a negative
// word has no texts.

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <utility>
#include <vector>

/// The combinations of a database as a table.
struct structCombination {
    qint64 tag = 0;  ///< the caller's own; no function here reads or writes it
    /// Per combination: (number, title), (type, type title), (load-case type, load-case literal),
    /// (mode, mode text).
    std::vector<std::array<std::pair<int, QString>, 4>> entries;
};

/// Appends one entry per combination to `out->entries` (which is not emptied) and answers their number
/// then; without `out` answers the number of combinations. -1 (and nothing appended) when a key step, a
/// combination's header or the action that names its load-case type could not be read.
int qvx_dbo_getKOMBList(int db, structCombination* out, int language);
/// The combination's title, or "Combination" and its number.
QString qvx_dbo_getKOMBTitle(int db, int k, int language);
/// The number, ": " and the title.
QString qvx_dbo_getKOMBNumAndTitle(int db, int k, int language);
/// The type word of combination k; -1 without a header.
int qvx_dbo_getKOMBType(int db, int k);
QString qvx_dbo_getKOMBTypeTitle(int db, int k, int language);
QString qvx_dbo_getKOMBTypeLit(int db, int k);
QString qvx_dbo_getKOMBTypeLcLit(int db, int k);

/// The title of a combination type ("Design combination"), its variant's with the variant flag.
QString qvx_dbo_getKOMBTypeTitleViaType(int type, int language);
/// The literal of a type ("DESI", with "_V" for the variant).
QString qvx_dbo_getKOMBTypeLitViaType(int type);
/// The load-case mark of a type ("(D)").
QString qvx_dbo_getKOMBTypeLcViaType(int type);
/// The load-case literal of a type ("DESI", "NONE" for 0); other types give their action name. `action`
/// (when given) receives the type word and, for an action name, the action's code word (0 for none).
QString qvx_dbo_getKOMBTypeLcLitViaType(int type, int* action);
/// The load-case title of a type ("Unspecified" for 0); other types give their action name.
QString qvx_dbo_getKOMBTypeLcTitleViaType(int type, int language, int* action);

/// The actions of the database by code word: "code : title". Emptied first; answers their number, -1 (and
/// nothing) when a key step or an action's record could not be read.
int qvx_dbo_listAction(int db, std::map<int, QString>& out, int language);
/// The action's title, or "Action" and its four characters (also when its record cannot be read).
QString qvx_dbo_getActionTitle(int db, int action, int language);
