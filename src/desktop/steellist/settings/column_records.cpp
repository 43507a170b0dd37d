// The column records of the printed lists, built from the texts of the language file.

#include <algorithm>
#include <span>

#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/checked_option.h"
#include "settings/module_settings.h"
#include "settings/text_groups.h"

namespace {

/// The character widths of a project total's column, the number's and the grade name's: a negative one breaks
/// the number format, and beyond a hundred the format itself is printed or the line cut before the grade.
constexpr kolt::OptionRange sumProjWidthRange{0, 100};
/// The widths of a "SumProjListe" column key: the number's, then the grade name's (missing for the spacers).
constexpr kolt::OptionRange sumProjWidthRanges[] = {sumProjWidthRange, sumProjWidthRange};

/// The weight format of the document stands for this suffix.
constexpr char weightSuffix[] = "weight";

// One column of a printed list. The prefix and suffix enclose the column's width to make the
// format of its values: "%-" and "s" around a width of 8 give "%-8s".
struct ColumnSpec {
    ColumnTable table;
    // A pointer to member, so that the constant tables below serve whichever document is being
    // built.
    std::vector<QString> CKoltDoc::*texts;
    // The caption's place in `texts`, not the record's place in its table. The latter follows from
    // the order of the rows, and two tables may share one caption.
    int index;
    const char* prefix;
    const char* suffix;
    // Also a pointer to member: it is followed when the records are built, so a row sees the
    // widths of the list read last.
    int ColumnMinimums::*minimum;
};

// Typed, so that rows without a minimum show it by name; buildColumns() takes 0 for them.
constexpr int ColumnMinimums::*noMinimum = nullptr;

// The n-th row naming a table makes that table's n-th record, and code further down picks records
// by these positions. So the last row, though it stands behind the spacers and mount parts,
// becomes record 5 of the connecting elements, the one that AdjustConnectionTextColumn() widens. A
// row inserted in the middle of a table shifts every later record of it.
const ColumnSpec listColumns[] = {
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 1, "%-", "s", &ColumnMinimums::barMark},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 2, "%", "i", noMinimum},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 3, "%", ".3f", &ColumnMinimums::diameterText},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 4, "%-", "s", noMinimum},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 5, "%", ".3f", noMinimum},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 6, "%", ".3f", noMinimum},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 7, "%", "i", noMinimum},
    {ColumnTable::steelList, &CKoltDoc::m_aSteelListTexts, 8, "%", weightSuffix, noMinimum},
    {ColumnTable::steelListSums, &CKoltDoc::m_aSteelListTexts, 10, "%", "i", noMinimum},
    {ColumnTable::steelListSums, &CKoltDoc::m_aSteelListTexts, 6, "%", ".3f", noMinimum},
    {ColumnTable::steelListSums, &CKoltDoc::m_aSteelListTexts, 11, "%", ".3f", noMinimum},
    {ColumnTable::steelListSums, &CKoltDoc::m_aSteelListTexts, 12, "%", ".2f", noMinimum},
    {ColumnTable::steelListSums, &CKoltDoc::m_aSteelListTexts, 13, "%", weightSuffix, noMinimum},
    {ColumnTable::steelListComments, &CKoltDoc::m_aSteelListTexts, 1, "%-", "s", noMinimum},
    {ColumnTable::steelListComments, &CKoltDoc::m_aSteelListTexts, 24, "%-", "s", noMinimum},
    {ColumnTable::connectingElements, &CKoltDoc::m_aConnElemTexts, 1, "%-", "s", &ColumnMinimums::barMark},
    {ColumnTable::connectingElements, &CKoltDoc::m_aConnElemTexts, 2, "%", "i", noMinimum},
    {ColumnTable::connectingElements, &CKoltDoc::m_aConnElemTexts, 3, "%-", "s", noMinimum},
    {ColumnTable::connectingElements, &CKoltDoc::m_aConnElemTexts, 5, "%-", "s", noMinimum},
    {ColumnTable::connectingElements, &CKoltDoc::m_aConnElemTexts, 9, "%-", "s", noMinimum},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 1, "%-", "s", &ColumnMinimums::spacerMark},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 2, "%", "i", noMinimum},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 3, "%-", "s", &ColumnMinimums::spacerType},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 4, "%", ".3f", noMinimum},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 5, "%", weightSuffix, noMinimum},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 7, "%-", "s", noMinimum},
    {ColumnTable::spacers, &CKoltDoc::m_aSpacerTexts, 8, "%-", "s", noMinimum},
    {ColumnTable::mountParts, &CKoltDoc::m_aMountPartTexts, 1, "%-", "s", &ColumnMinimums::mountPartMark},
    {ColumnTable::mountParts, &CKoltDoc::m_aMountPartTexts, 2, "%", ".3f", noMinimum},
    {ColumnTable::mountParts, &CKoltDoc::m_aMountPartTexts, 3, "%-", "s", noMinimum},
    {ColumnTable::mountParts, &CKoltDoc::m_aMountPartTexts, 4, "%-", "s", &ColumnMinimums::mountPartTerm},
    {ColumnTable::mountParts, &CKoltDoc::m_aMountPartTexts, 5, "%-", "s", noMinimum},
    {ColumnTable::mountParts, &CKoltDoc::m_aMountPartTexts, 6, "%-", "s", noMinimum},
    {ColumnTable::connectingElements, &CKoltDoc::m_aConnElemTexts, 4, "%-", "s", noMinimum},
};

// The records follow the rows, not the caption numbers: caption 10 comes behind caption 12. The
// remark table takes its mark caption from the mesh list's own caption 1.
const ColumnSpec meshColumns[] = {
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 1, "%-", "s", &ColumnMinimums::meshMark},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 2, "%", "i", noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 3, "%-", "s", &ColumnMinimums::meshType},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 4, "%", ".3f", noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 5, "%", ".3f", noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 6, "%", weightSuffix, noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 7, "%", weightSuffix, noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 8, "%", ".3f", noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 9, "%", ".3f", noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 12, "%", ".2f", noMinimum},
    {ColumnTable::meshList, &CKoltDoc::m_aMeshListTexts, 10, "%", weightSuffix, noMinimum},
    {ColumnTable::meshListComments, &CKoltDoc::m_aMeshListTexts, 1, "%-", "s", noMinimum},
    {ColumnTable::meshListComments, &CKoltDoc::m_aMeshListTexts, 22, "%-", "s", noMinimum},
};

// Caption 2 makes record 0 here, so record and caption numbers differ from the start.
const ColumnSpec meshCutColumns[] = {
    {ColumnTable::meshCut, &CKoltDoc::m_aMeshCutTexts, 2, "%", "i", noMinimum},
    {ColumnTable::meshCut, &CKoltDoc::m_aMeshCutTexts, 3, "%-", "s", noMinimum},
    {ColumnTable::meshCut, &CKoltDoc::m_aMeshCutTexts, 4, "%", ".3f", noMinimum},
    {ColumnTable::meshCut, &CKoltDoc::m_aMeshCutTexts, 5, "%", ".3f", noMinimum},
    {ColumnTable::meshCut, &CKoltDoc::m_aMeshCutTexts, 6, "%", weightSuffix, noMinimum},
};

// Only the plain columns of the summary; captions 3 to 5 go through ReadSumProjColumn() into
// records of another type.
const ColumnSpec projectSummaryColumns[] = {
    {ColumnTable::projectSummary, &CKoltDoc::m_aSumProjTexts, 1, "%-", "s", noMinimum},
    {ColumnTable::projectSummary, &CKoltDoc::m_aSumProjTexts, 2, "%-", "s", noMinimum},
};

// Fills both caption lines with blanks up to `width`. `left` puts the blanks in front, which sets
// the caption to the right. A line already longer than `width` is kept whole, not cut.
void padBoth(ColumnRecord& record, int width, bool left) {
    const auto pad = [&](QString& line) { line = left ? line.rightJustified(width) : line.leftJustified(width); };
    pad(record.firstLine);
    pad(record.secondLine);
}

/// The width the string table gives caption `index` of `texts` in the language files it makes: where a caption is
/// missing (a run without a table) or empty, its column takes this much, so that its figures stand apart from their
/// neighbours as under the shipped caption.
int shippedWidth(std::vector<QString> CKoltDoc::*texts, int index) {
    // A group is recognised by the member it fills, the same pointer that the column rows hold.
    for (const TextGroup& group : textGroups())
        if (group.texts == texts && index < int(group.entries.size()))
            return std::abs(group.entries[std::size_t(index)].width);
    // No such caption: 0 leaves the caller's minimum as it is.
    return 0;
}

// Takes a copy, because remove() changes the string. A caption of bars and blanks alone, such as "
// | ", counts as missing too.
bool isMissing(QString caption) {
    return caption.remove(QLatin1Char('|')).trimmed().isEmpty();
}

/// Builds the records of `specs` in order; a group's flag starts at 0 with its first record. A record keeps its
/// second line when its new caption has none.
void buildColumns(CKoltDoc& document, std::span<const ColumnSpec> specs) {
    // The records made so far for each table, counted within this call alone. All rows of a table
    // must therefore stand in one array: a second call naming the same table would start again at
    // its record 0.
    std::array<int, columnTableCount> built{};
    for (const ColumnSpec& spec : specs) {
        ColumnGroup& group = document.m_Columns[int(spec.table)];
        int& index = built[int(spec.table)];
        // SetColumnCaption() can only raise the flag, so a rebuild must clear it here, once,
        // before the table's first caption.
        if (index == 0)
            group.twoLines = 0;
        // The group only grows; records of an earlier build are filled again in place.
        if (int(group.records.size()) <= index)
            group.records.resize(std::size_t(index) + 1);
        // The weight format is known only from the document, so the rows carry a marker that is
        // exchanged for it here.
        const QString suffix = QString::fromLatin1(spec.suffix) == QLatin1String(weightSuffix)
                                   ? document.m_WeightFormat
                                   : QString::fromLatin1(spec.suffix);
        // Not checked against the size: the caption vectors must be filled up to the highest index
        // of the rows, 24 for the steel list.
        const QString& caption = (document.*spec.texts)[spec.index];
        int minimum = spec.minimum ? document.m_Minimums.*spec.minimum : 0;
        // The greater of the two counts: with a longest mark of 6 and a shipped width of 9, the
        // column is at least 9 wide.
        if (isMissing(caption))
            minimum = std::max(minimum, shippedWidth(spec.texts, spec.index));
        CKoltDoc::SetColumnCaption(group.records[index], caption, group.twoLines, QString::fromLatin1(spec.prefix),
                                   suffix, minimum);
        ++index;
    }
}

/// Widens the mark column of a remark table to the longest of its marks and a blank, where it is narrower: the
/// remark follows the column at once, and would run into a mark that fills it.
void widenRemarkMarks(ColumnRecord& record, int longestMark) {
    // A width above the mark's length already leaves a blank. With a longest mark of 8, a column
    // of 9 stays and one of 8 becomes 9.
    if (record.width > longestMark)
        return;
    record.width = longestMark + 1;
    record.widthCopy = record.width;
    padBoth(record, record.width, false);
    // The width is part of the format text, so widening the column means writing the format anew.
    record.format = QStringLiteral("%-") + QString::number(record.width) + QLatin1Char('s');
}

}  // namespace

// Splits the caption at its first bar, takes the longer line as the width, raises it to `minimum`,
// and only then pads the lines and writes the format, which both need the final width. "Mark|no"
// gives the lines "Mark" and "no" and a width of 4; with a minimum of 7 both are padded to 7.
void CKoltDoc::SetColumnCaption(ColumnRecord& record, const QString& caption, int& twoLines, const QString& prefix,
                                const QString& suffix, int minimum) {
    const int bar = caption.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        record.firstLine = caption;
        record.width = int(caption.size());
    } else {
        // A bar at the very end opens no second line. The flag belongs to the whole table, so one
        // caption with two lines is enough to set it.
        if (bar != caption.size() - 1)
            twoLines = 1;
        record.firstLine = caption.left(bar);
        record.secondLine = caption.mid(bar + 1);
        record.width = int(std::max(record.firstLine.size(), record.secondLine.size()));
    }
    record.width = std::max(record.width, minimum);
    record.widthCopy = record.width;
    // Captions are set to the left here even over figures that the format sets to the right.
    padBoth(record, record.width, false);
    // For example "%", 9 and ".3f" give "%9.3f".
    record.format = prefix + QString::number(record.width) + suffix;
}

// Fits the connecting elements' text column to the longest text read, plus two blanks. It works on
// records that buildColumnRecords() has made and rewrites the format in either case, so a caller
// may change the width just before.
void CKoltDoc::AdjustConnectionTextColumn() {
    constexpr int textColumn = 5;
    auto& records = m_Columns[int(ColumnTable::connectingElements)].records;
    // Before the records are built there is no such column, and nothing to fit.
    if (int(records.size()) <= textColumn)
        return;
    ColumnRecord& text = records[textColumn];
    // A reference, because the minimum may be written as well as read.
    int& longest = m_Minimums.connectionText;
    koltTrace(QString::number(longest));
    // With a longest text of 20, a column of 12 becomes 22, while one of 25 keeps its width.
    if (text.width < longest + 2) {
        text.width = longest + 2;
        padBoth(text, text.width, false);
    } else {
        longest = text.width;
    }
    text.format = QStringLiteral("%-") + QString::number(text.width) + QLatin1Char('s');
}

// Fills one weight column of the project summary. `caption` goes in as up to three parts,
// "first|second|row", and comes out as the row's caption alone, padded to `textWidth`; with fewer
// than two bars the first line serves as the row's caption too.
void CKoltDoc::ReadSumProjColumn(SumProjColumn& column, QString& caption, const QString& key, int textWidth,
                                 int& twoLines, const QString& defaultValue, const QString& languageFile) {
    // The text comes back with each number within 0 to 100, or mended from the default, so the
    // widths below need no further check.
    QString value =
        kolt::checkedWholeNumbers(QStringLiteral("SumProjListe"), key, defaultValue, sumProjWidthRanges, languageFile);
    // Each getNextToken() takes its token off `value`, so the order of these two lines decides
    // which number is which: "13 7" gives a column of 13 and a name of 7.
    column.columnWidth = kolt::leadingInt(kolt::getNextToken(value));
    column.textWidth = kolt::leadingInt(kolt::getNextToken(value));
    const int bar = caption.indexOf(QLatin1Char('|'));
    // Both parts are copied out before `caption` is overwritten below.
    QString first = bar < 0 ? caption : caption.left(bar);
    QString rest = bar < 0 ? QString() : caption.mid(bar + 1);
    if (bar >= 0 && bar != caption.size() - 1)
        twoLines = 1;
    const int second = rest.indexOf(QLatin1Char('|'));
    if (second >= 0) {
        // The row's caption must be taken before `rest` is cut at the same bar.
        caption = rest.mid(second + 1);
        rest = rest.left(second);
    } else {
        caption = first;
    }
    caption = caption.trimmed().leftJustified(textWidth);
    // Set to the right, to stand over the figures, which `numberFormat` aligns that way.
    column.firstLine = first.trimmed().rightJustified(column.columnWidth);
    column.secondLine = rest.trimmed().rightJustified(column.columnWidth);
    // Made from its numbers, not by arg(): a width of 0 to 2 made the format's own "%2" a place to fill.
    column.numberFormat = QLatin1Char('%') + QString::number(column.columnWidth) + QLatin1Char('.') +
                          QString::number(koltDiameterSummary().weightDecimals()) + QLatin1Char('f');
    column.textFormat = QStringLiteral("% -%1s").arg(column.textWidth - 1);
}

// Builds every table from its captions first and then widens single columns. The order matters,
// since buildColumns() works out each width from the caption again and would undo an earlier
// widening. The captions, the weight format and m_Minimums must be filled beforehand.
void CKoltDoc::buildColumnRecords(const QString& languageFile) {
    buildColumns(*this, listColumns);
    auto& connections = m_Columns[int(ColumnTable::connectingElements)].records;
    // Positions among the connecting elements' rows of listColumns, not caption numbers: record 2
    // has caption 3, record 5 caption 4.
    constexpr int typeColumn = 2, textColumn = 5, narrowestType = 5;
    if (connections[typeColumn].width < narrowestType) {
        connections[typeColumn].width = narrowestType;
        padBoth(connections[typeColumn], narrowestType, false);
        connections[typeColumn].format = QStringLiteral("%-5s");
    }
    // The format still holds the old width at this point; the call that follows writes it anew. A
    // caption 10 wide makes 12 here, and a longest text of 20 then makes 22.
    connections[textColumn].width += 2;
    AdjustConnectionTextColumn();

    buildColumns(*this, meshColumns);
    // The sixth spacer row, caption 7, which has no minimum of its own in listColumns.
    constexpr int spacerRemarkMark = 5;
    // These mark columns are left without a minimum in the rows because a minimum would make them
    // just as wide as the longest mark, without the blank that must follow it.
    widenRemarkMarks(m_Columns[int(ColumnTable::steelListComments)].records[0], m_Minimums.barMark);
    widenRemarkMarks(m_Columns[int(ColumnTable::meshListComments)].records[0], m_Minimums.meshMark);
    widenRemarkMarks(m_Columns[int(ColumnTable::spacers)].records[spacerRemarkMark], m_Minimums.spacerMark);
    // The second column of the steel list and caption 14 must end up equally wide, so the narrower
    // of the two is brought to the width of the other: with a column of 5 and a text of 8, the
    // column becomes 8.
    ColumnRecord& number = m_Columns[int(ColumnTable::steelList)].records[1];
    QString& runningMetre = m_aSteelListTexts[14];
    if (number.width < runningMetre.size()) {
        number.width = int(runningMetre.size());
        // Unlike the other columns of the list, this one gets its blanks in front when it is
        // widened.
        padBoth(number, number.width, true);
        number.format = QStringLiteral("%") + QString::number(number.width) + QLatin1Char('i');
    } else {
        // Changes the document's own text, which keeps these blanks until the captions are filled
        // again.
        runningMetre = runningMetre.rightJustified(number.width);
    }
    buildColumns(*this, meshCutColumns);
    // Must come before the summary's weight columns: it clears the table's two-line flag, which
    // they may raise.
    buildColumns(*this, projectSummaryColumns);

    // One width for the row captions of all three weight columns, so that these line up under each
    // other.
    const int textWidth =
        int(kolt::checkedOption(QStringLiteral("SumProjListe"), QStringLiteral("AnzahlZeichenSMA/NumberCharactersSMA"),
                                QStringLiteral("10"), sumProjWidthRange, true, languageFile));
    // Shared with the two plain columns, so a second line in any of the five captions counts for
    // the whole summary.
    int& twoLines = m_Columns[int(ColumnTable::projectSummary)].twoLines;
    // The caption's index, the option's key and its default. The spacers' default holds one number
    // only, so their name width reads as 0.
    const struct {
        int text;
        const char* key;
        const char* value;
    } summaryColumns[] = {{3, "AnzZeichenStabstahl/NumberCharactersBars", "13 7"},
                          {4, "AnzZeichenMatten/NumberCharactersMeshes", "13 10"},
                          {5, "AnzZeichenAbst/NumberCharactersSpacer", "12"}};
    for (std::size_t column = 0; column < std::size(summaryColumns); ++column) {
        const auto& spec = summaryColumns[column];
        // The caption is passed by reference and loses its column lines here. Before another build
        // the captions must be filled again, or the row's caption would be taken for the first
        // line.
        ReadSumProjColumn(m_SumProjColumns[column], m_aSumProjTexts[spec.text], QString::fromLatin1(spec.key),
                          textWidth, twoLines, QString::fromLatin1(spec.value), languageFile);
    }
}
