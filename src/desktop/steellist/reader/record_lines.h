#pragma once
// The fields of the position lines of a steel list ("P", "M", "A", "EBT") and of its connecting elements
// ("VERB"), as the reader of a list and the reader of a list to subtract both take them.

#include <QHash>  // std::hash of a QString, which the name index needs
#include <QString>
#include <set>
#include <unordered_map>
#include <vector>

#include "reader/records.h"

namespace kolt {

/// A bar line: the position, and the three optional values it gives its bending shape (empty when absent).
struct BarLine {
    SM_POS position;
    QString extra1, extra2, extra3;
};

/// A bar line's fields: mark, count, diameter, length, length mode ("MIT", "LFM"), grade (else
/// `defaultGrade`) and the three shape values. The count per member divides the count by `multiplier`.
BarLine parseBarLine(QString fields, const QString& defaultGrade, int multiplier);

/// A mesh line's fields: mark, count, type, width, length, grade (else `defaultGrade`), weight, edge kind and
/// note. Lists of `version` 18.2-1 or older without an edge kind mark it in the type name ("-B", "-BT").
SM_POS parseMeshLine(QString fields, const QString& defaultGrade, int multiplier, const QString& version);

/// Names each word but the mark of a bar, mesh, spacer or mount-part line `fields` of line `lineNumber` where a NUL
/// that characters follow cuts it: they are read up to the NUL, so that texts differing only behind it would be taken
/// for one, and a length "3" NUL ".5" read as 3 m.
void nameWordsAfterTheMarkCutAtNul(const QString& fields, int lineNumber);
/// Names each word of a line of words without a mark (a position's connecting element, varying values, variant, shape,
/// a free form's point or angles; a member, segment, norm, hook angle, difference list or version) as
/// `nameWordsAfterTheMarkCutAtNul` does: a shape "A1" NUL "x" was bent as "A1", a difference list "alt" NUL "x" read
/// as "alt".
void nameWordsCutAtNul(const QString& fields, int lineNumber);

/// A spacer line's fields: name, count, type and weight per piece.
ABSTANDHALTER parseSpacerLine(QString fields);

/// A mount-part line's fields, with "_" read as a blank in the description and the material, "%%c" as "Ø" in
/// the description, each text cut to its record's room, and the position as the handle when none is given.
EINBAUTEIL parseMountPartLine(QString fields);

/// A connecting element's fields: end ("A", "E"), kind ("G", "M", "A"), description, material and order
/// number; `count` pieces.
VERB_ELEM parseConnectorLine(QString fields, int count);
/// Adds `count` pieces to those with which `position` prints the connecting element `index`, a first use of it
/// where it has none; a lowered use keeps no fewer than none. Throws, naming the mark, past the most pieces.
void addConnectorUse(SM_POS& position, int index, int count);

/// The members of a list found by the names the file gives them, whole; of equal names the first member is
/// found. One is kept for each reading of a file; members in the table before it are found as well.
class MemberNames {
  public:
    /// Takes a member line's fields (multiplier, name) into `members`: a member of that name becomes current,
    /// keeping its multiplier; else a new one is appended, a multiplier of 0 or less counting as 1. The index of
    /// the current member.
    int take(QString fields, std::vector<MEMBER>& members);
    /// Member `index` of `members` goes by `name` from now on: whole in `wholeName`, cut in `name`.
    void rename(std::vector<MEMBER>& members, int index, const QString& name);

  private:
    /// Indexes the members appended since the last call.
    void catchUp(const std::vector<MEMBER>& members);

    std::unordered_map<QString, std::set<int>> byName_;
    std::size_t indexed_ = 0;
};

}  // namespace kolt
