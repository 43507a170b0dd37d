/*
 * Turns the fields of one steel-list line into a record. Each parser works on its own copy of the
 * text and takes tokens off its front, so the order of the statements is the order of the fields,
 * and a statement moved would read another field's text. The NUL checks walk the same tokens but
 * only report them. MemberNames alone keeps state between calls: an index from whole names to
 * places in the caller's member table, caught up before each lookup.
 */
#include "reader/record_lines.h"

#include <algorithm>

#include "plugin/kolt_globals.h"
#include "print/text_cells.h"
#include "qvx/project/record_fields.h"
#include "reader/record_fields.h"
#include "reader/value_limits.h"

namespace kolt {
namespace {

using namespace fields;

// The lengths of a mount part's texts, in the characters the page shows: their markup tags are kept whole.
constexpr int unitLimit = 8;
constexpr int descriptionLimit = 100;
constexpr int materialLimit = 30;
constexpr int appendixLimit = 20;
constexpr int handleLimit = 16;
const QString oldFormatVersion = QStringLiteral("18.2-1");

// Where the words of a line that a NUL may cut start: a mark comes first and is named apart.
constexpr int afterTheMark = 1;
constexpr int fromTheFirst = 0;

/// Names each token of `fields`, from the one at `first` on, that goes on past a NUL which cuts it.
void nameTokensCutAtNul(const QString& fields, int first, int lineNumber) {
    QString rest = fields;
    for (int index = 0; !rest.trimmed().isEmpty(); ++index) {
        // The token to check is the first of `rest`, so it must be checked before getNextToken()
        // takes it off. Tokens before `first` are taken off unchecked.
        if (index >= first)
            nameWordCutAtNul(rest, 0, lineNumber);
        getNextToken(rest);
    }
}

// Compared whole and without regard to case: "mit" gives 1, any other text, an empty one included,
// gives 0.
int lengthMode(const QString& field) {
    const QString upper = field.toUpper();
    if (upper == QLatin1String("MIT")) return 1;
    if (upper == QLatin1String("LFM")) return 2;
    return 0;
}

/// The code of `letter` among `letters`, counted from `first`; 0 for another letter.
int letterCode(const QString& letter, const char* letters, int first) {
    // With "GMA" counted from 1, "M" stands at 1 and gives 2. With "AE" counted from 0, "E" gives
    // 1, while "A" shares the 0 of unknown letters.
    const int at = letter.size() == 1 ? QString::fromLatin1(letters).indexOf(letter[0]) : -1;
    return at < 0 ? 0 : at + first;
}

}  // namespace

void nameWordsAfterTheMarkCutAtNul(const QString& fields, int lineNumber) {
    nameTokensCutAtNul(fields, afterTheMark, lineNumber);
}

void nameWordsCutAtNul(const QString& fields, int lineNumber) {
    nameTokensCutAtNul(fields, fromTheFirst, lineNumber);
}

BarLine parseBarLine(QString fields, const QString& defaultGrade, int multiplier) {
    BarLine line;
    SM_POS& bar = line.position;
    bar.kind = 0;
    bar.mark = token(fields);
    bar.count = countOf(token(fields));
    // A multiplier of 0 or less divides as 1.
    bar.countPerMember = bar.count / std::max(1, multiplier);
    bar.diameter = decimal(fields);
    // One field fills both lengths; a second decimal() would take the length mode's field.
    bar.length = bar.cutLength = decimal(fields);
    bar.lengthMode = lengthMode(token(fields));
    // Blanks go before the test for emptiness, so a grade of blanks alone gets the default.
    const QString grade = withoutLeadingBlanks(token(fields)).toUpper();
    bar.grade = bar.gradeText = grade.isEmpty() ? defaultGrade : grade;
    line.extra1 = token(fields);
    line.extra2 = token(fields);
    line.extra3 = token(fields);
    return line;
}

SM_POS parseMeshLine(QString fields, const QString& defaultGrade, int multiplier, const QString& version) {
    SM_POS mesh;
    mesh.kind = 1;
    mesh.mark = token(fields);
    mesh.count = countOf(token(fields));
    mesh.countPerMember = mesh.count / std::max(1, multiplier);
    QString type = token(fields).toUpper();
    mesh.width = decimal(fields);
    mesh.length = decimal(fields);
    const QString grade = withoutTrailingBlanks(token(fields)).toUpper();
    mesh.grade = mesh.gradeText = grade.isEmpty() ? defaultGrade : grade;
    mesh.weight = decimal(fields);
    const QString edge = token(fields);
    // In a mesh `lengthMode` holds the edge kind, not the "MIT" or "LFM" of a bar.
    mesh.lengthMode = wholeOf(edge);
    // Only an edge kind above 0 has a note read behind it. `lastField` is that note or else the
    // edge field itself, and the type's suffix counts only where it is empty.
    QString lastField = edge;
    if (!edge.isEmpty() && mesh.lengthMode > 0) {
        lastField = token(fields);
        mesh.note = lastField;
    }
    if (lastField.isEmpty() && IsVersionAtLeast(version, oldFormatVersion)) {
        if (type.endsWith(QLatin1String("-B"))) {
            type.chop(2);
            mesh.lengthMode = 1;
        }
        if (type.endsWith(QLatin1String("-BT"))) {
            type.chop(3);
            mesh.lengthMode = 2;
        }
    }
    mesh.typeText = type;
    // Stands behind the suffix test, which may still set the edge kind: 1 takes the length, 2 the
    // width, any other gives 0.
    mesh.cutLength = mesh.lengthMode == 1 ? mesh.length : mesh.lengthMode == 2 ? mesh.width : 0;
    return mesh;
}

ABSTANDHALTER parseSpacerLine(QString fields) {
    ABSTANDHALTER spacer;
    spacer.name = token(fields);
    spacer.count = countOf(token(fields));
    spacer.type = token(fields).toUpper();
    spacer.weightPerPiece = decimal(fields);
    return spacer;
}

EINBAUTEIL parseMountPartLine(QString fields) {
    EINBAUTEIL part;
    part.position = token(fields);
    part.quantity = decimalOf(token(fields));
    part.unit = withinColumns(token(fields), unitLimit);
    // The drawing codes become the sign first, so that the limit and the column count the characters shown.
    QString description = underscoresToBlanks(token(fields));
    replaceDiameterCode(description);
    part.description = withinColumns(description, descriptionLimit);
    part.material = withinColumns(underscoresToBlanks(token(fields)), materialLimit);
    part.appendix = qvx::project::cut(token(fields), appendixLimit);
    const QString handle = token(fields);
    part.handle = qvx::project::cut(handle.isEmpty() ? part.position : handle, handleLimit);
    part.partProperty = token(fields);
    part.selected = 1;
    return part;
}

VERB_ELEM parseConnectorLine(QString fields, int count) {
    VERB_ELEM element;
    // Other letters are left open: they give 0.
    element.end = letterCode(token(fields).toUpper(), "AE", 0);
    element.kind = letterCode(token(fields).toUpper(), "GMA", 1);
    element.description = token(fields);
    element.material = token(fields);
    element.count = count;
    if (!fields.isEmpty()) element.orderNumber = token(fields);
    return element;
}

void addConnectorUse(SM_POS& position, int index, int count) {
    const auto use = std::find_if(position.connectorUses.begin(), position.connectorUses.end(),
                                  [index](const ConnectorUse& known) { return known.index == index; });
    // A known use lowered below zero stays in the list with 0 pieces; an element not yet used gets
    // no entry for a count of 0 or less.
    if (use != position.connectorUses.end())
        use->count = std::max(0, mergedCount(use->count, count, position.mark));
    else if (count > 0)
        position.connectorUses.push_back({index, count});
}

int MemberNames::take(QString fields, std::vector<MEMBER>& members) {
    catchUp(members);
    // The multiplier comes before the name, so it is read and checked even for a known member,
    // which then keeps its own.
    const int multiplier = std::max(1, requireMemberMultiplier(token(fields)));
    const QString name = token(fields);
    const auto found = byName_.find(name);
    if (found != byName_.end() && !found->second.empty())
        return *found->second.begin();
    // The search goes by the whole name, so two names alike in their first 19 characters stay two
    // members.
    members.push_back({qvx::project::cut(name, markLimit), multiplier, name});
    catchUp(members);
    return static_cast<int>(members.size()) - 1;
}

void MemberNames::rename(std::vector<MEMBER>& members, int index, const QString& name) {
    catchUp(members);
    MEMBER& member = members.at(static_cast<std::size_t>(index));
    // Looked up before `wholeName` changes, as the index still holds the member under its old
    // name.
    const auto old = byName_.find(member.wholeName);
    if (old != byName_.end()) {
        // Other members of the old name stay indexed, and the lowest index among them is the one
        // take() finds next.
        old->second.erase(index);
        if (old->second.empty())
            byName_.erase(old);
    }
    member.name = qvx::project::cut(name, markLimit);
    member.wholeName = name;
    byName_[name].insert(index);
}

void MemberNames::catchUp(const std::vector<MEMBER>& members) {
    // `indexed_` counts the members already entered. This relies on the table growing only at its
    // end and on whole names changing only through rename().
    for (; indexed_ < members.size(); ++indexed_)
        byName_[members[indexed_].wholeName].insert(static_cast<int>(indexed_));
}

}  // namespace kolt
