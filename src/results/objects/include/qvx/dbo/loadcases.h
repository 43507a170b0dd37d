#pragma once

// Load cases of a QDB result database: their selection by parameters, their titles, type names and the program
// that defined them. Every load case has a control record under key (12, load case), 188 bytes of
// `tagQDB_LC_CTRL`; the records behind it carry its loads.
//
// `language` is 0 for German, any other value for English. `length` is the byte length a read of the control
// record answered (its full length).

#include <qvx/results/record_layouts.h>

#include <QString>
#include <map>
#include <vector>

using qvx::results::records::tagQDB_LC_CTRL;

/// Selection switches of `QVX_DBO_LCPara::flags`.
namespace lc_flags {
inline constexpr int with_loads = 0x1;                ///< only load cases that carry loads
inline constexpr int no_dead_load = 0x4;              ///< reject a load case with a dead-load factor
inline constexpr int key_highs_suffice = 0x8;         ///< accept once `keyHighs` is met; no control record read
inline constexpr int only_imperfection_loads = 0x10;  ///< only loads of the one imperfection kind (before 0x1)
inline constexpr int only_combinations = 0x40000;
inline constexpr int no_combinations = 0x80000;
inline constexpr int reject_kinds = 0x100000;         ///< `kinds` lists kinds to reject
inline constexpr int reject_types = 0x200000;         ///< `types` lists types to reject
inline constexpr int superposition_component = 0x400000;  ///< kind 2 needs a component name in its title
inline constexpr int exact_titles = 0x800000;         ///< `titles` match exactly, not as parts of the title
inline constexpr int offer_all = 0x4000000;           ///< for the load-case combo box: an entry for all
inline constexpr int offer_none = 0x8000000;          ///< for the load-case combo box: an entry for none
}  // namespace lc_flags

/// The parameters of a load-case selection.
struct QVX_DBO_LCPara {
    int preset = 1;  ///< callers set 1; no selection reads it
    int flags = 0;   ///< `lc_flags`; a negative value counts as 0
    std::vector<int> keyHighs;  ///< record kinds of which the load case must hold a key (kind, load case)
    std::vector<int> kinds;     ///< accepted `kind`s of the control record; empty: any
    std::vector<int> types;     ///< accepted action types (`ityp`); empty: any
    std::vector<QString> titles;  ///< accepted titles; empty: any
};

/// The combination factors of a load case: the bytes available (32 for all seven), then the factors
/// gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a.
struct structLcFacs {
    int count = 32;
    float factors[7] = {};
};

/// Whether load case `lc` passes the selection; false also when what the selection needs cannot be read.
bool qvx_dbo_testLC(int db, int lc, QVX_DBO_LCPara const& para);
/// The passing load cases in ascending order (emptied first); answers their number, or -1 with none when the
/// load-case keys, or what the selection needs of a load case, cannot be read.
int qvx_dbo_listLC(int db, std::vector<int>& lcs, QVX_DBO_LCPara const& para);
/// The distinct action types of the selected load cases (those of `lcs` that pass, or, with `lcs` null or
/// empty, every passing one) with their names, the first name of a type kept; a load case without a control
/// record gives the type -1. Answers the number of types, or -1 with none when the selection, a control
/// record read for its type, or what the name of a type rests on (the action's records, the design code),
/// cannot be read, as `qvx_dbo_listLC` does.
int qvx_dbo_listTYPE(int db, std::map<int, QString>& types, QVX_DBO_LCPara const& para,
                     std::vector<int> const* lcs);
/// The same types in ascending order; -1 with none as above.
int qvx_dbo_listTYPE(int db, std::vector<int>& types, QVX_DBO_LCPara const& para, std::vector<int> const* lcs);

/// The load case's title: its own when it is not blank, else "Load case" and its number. `failed` (may be null)
/// tells a control record that could not be read, whose title is then also "Load case" and the number, from one
/// without a title.
QString qvx_dbo_getLCTitle(int db, int lc, int language, bool* failed = nullptr);
QString qvx_dbo_getLCTitle(tagQDB_LC_CTRL const& ctrl, int length, int lc, int language);
/// The title held in the control record; empty for a record shorter than 124 bytes.
QString qvx_dbo_getLCTitleOld(tagQDB_LC_CTRL const& ctrl, int length);
/// "Load case" (in the language) and the number.
QString qvx_dbo_getLCTitleNew(int lc, int language);
/// The number, ": " and the title.
QString qvx_dbo_getLCNumAndTitle(int db, int lc, int language);

/// The type text of load case `lc` of the current database; `facs` (when given) receives its combination
/// factors, `ityp` (when given) its action type. Without a control record: empty, zero factors and type -1.
/// A `db` of 0 or more other than the current database is made current for the call.
QString qvx_dbo_LCType(int db, int lc, structLcFacs* facs, int* ityp);
/// The action name of type `ityp` ("G", "Q_A"), upper case; `action` receives the action's code word (0 when
/// the type has none), `text` a null string.
QString qvx_dbo_LCTypeName(int db, int ityp, int* action, QString* text);
/// The type text of a control record: the four characters packed in `ityp` for a record written with a
/// program name, else the action name of `ityp`, else the fixed name of a load-case type below 90.
QString qvx_dbo_LCTypeText(int db, int length, int nameWord, int ityp);
/// The fixed name of a load-case type: "IMP" for 70 (`text` the imperfection text), else empty.
QString qvx_dbo_LCLcTypeName(int ityp, QString* text, int language);

/// The program that defined the load case: a blank for a record shorter than 120 bytes.
QString qvx_dbo_ProgNameLC(tagQDB_LC_CTRL const& ctrl, int length);
QString qvx_dbo_ProgNameLC(int const* name, int length);
