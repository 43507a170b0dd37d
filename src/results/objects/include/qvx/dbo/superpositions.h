#pragma once

// Superpositions of a QDB result database (the list under key (14, 0)): the result load cases they produce
// and the order in which they can be computed when one draws on the results of another.

#include <QString>
#include <vector>

/// One result load case of a superposition.
struct strcLCfromSUPP {
    int lc = 0;      ///< the result load case
    QString name;    ///< "MAX_" or "MIN_" and the component name
    int supp = 0;    ///< the superposition as it was asked for
    int komb = 0;    ///< the combination it comes from
    int link = 0;    ///< the superposition's link word
    int type = 0;    ///< the combination's type code, or the action word of a load-case type below 90
};

struct Strc2Int {
    int first = 0;
    int second = 0;
    friend bool operator==(const Strc2Int&, const Strc2Int&) = default;
};

/// The result load cases of the superpositions `supps`, in order: for each combination a superposition draws
/// on (its own, or all for combination 0), the maximum and then the minimum of each component. Their load
/// cases follow from the combination's base (its mode word rounded down to hundreds, else the default base of
/// its type) and the component codes. `out` (when given) is emptied first. Answers the number of result load
/// cases, or -1 with none when a superposition or combination record, or the action that gives a result its
/// type, could not be read.
int qvx_dbo_listLCfromSUPP(int db, std::vector<int> const& supps, std::vector<strcLCfromSUPP>* out);
/// The same; a null `supps` asks for every superposition of the list.
int qvx_dbo_listLCfromSUPP(int db, std::vector<int>* supps, std::vector<strcLCfromSUPP>* out);
/// The result load cases and (when given) their names, both emptied first (-1 and none as above).
int qvx_dbo_listLCfromSUPP(int db, std::vector<int> const& supps, std::vector<int>& lcs, std::vector<QString>* names);
/// As above, with the (superposition, combination) pairs and the link words (when given; emptied first).
int qvx_dbo_listLCfromSUPP(int db, std::vector<int> const& supps, std::vector<int>& lcs, std::vector<QString>* names,
                           std::vector<Strc2Int>* pairs, std::vector<int>* links);

/// Flags of `qvx_dbo_priorityListSUPP`.
namespace supp_priority {
inline constexpr int sort = 0x1;             ///< sort the answer by level, then superposition
inline constexpr int keep_outside = 0x2;     ///< do not add superpositions outside the list asked
inline constexpr int any_link = 0x4;         ///< follow a dependency also without a matching link word
}  // namespace supp_priority

/// The level of each superposition of `supps` (null: every one): 0 for one that draws on no other's results,
/// n + 1 for one that draws on the results of a superposition of level n, as {level, superposition} in `out`
/// (emptied first). Answers 0 when every superposition could be placed, 1 when the database has no result
/// load cases of superpositions, 2 when the list is empty, -1 with none when a superposition or combination
/// record could not be read, and otherwise a finding's code: -(10000 s + 101) (last digits 01) for a
/// superposition s without usable combination records, -(10000 s + 102) for a dependency on a superposition s
/// outside the list, bit 4 of the magnitude for a cycle; a further finding lowers the code by 100, as far as an
/// int reaches. An s beyond ±214748 is coded as ±214748; the first finding on a negative s asked gives a
/// code above 0.
int qvx_dbo_priorityListSUPP(int db, std::vector<int>* supps, int flags, std::vector<Strc2Int>* out);
