// The mesh list of one steel grade, in its three forms: a table for each mesh type, one table with a column
// for each mesh type, and one table of all positions with the type summary. Lengths and widths are printed
// and read back before the areas are computed from them.

#include <algorithm>
#include <map>

#include <QRegularExpression>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/core_settings.h"
#include "print/list_columns.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "print/text_cells.h"
#include "qvx/q/c_api.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"

using kolt::charactersPerLineSetting;
using kolt::endLine;
using kolt::printBlanks;
using kolt::printDashes;
using kolt::prtText;

namespace {

// With wide columns all types share one line of sums. With narrow ones the sums take two lines of
// alternate types, so that two 6-character columns give each sum its 12 characters.
constexpr int wideColumn = 12;
constexpr int narrowColumn = 6;
/// The places of a type's area sum and weight under the table with a column for each mesh type.
constexpr int sumWidth = 12;
/// The field of a row's area in the table with a column for each mesh type, as metric lists print it.
constexpr int rowAreaWidth = 9;

// The cast to a signed int lets callers subtract a length from a column position without mixing
// integer types.
int textLength(const QString& text) {
    return int(text.size());
}

/// `line` filled to `width` on the side its blanks are: a caption starting with a blank is right-aligned.
QString filled(const QString& line, int width) {
    // " m2" filled to 6 becomes "    m2", and "m2" becomes "m2    ". A line longer than `width` is
    // not cut.
    return line.startsWith(QLatin1Char(' ')) ? line.rightJustified(width) : line.leftJustified(width);
}

/// `line` made to fit `width` where its blanks allow: they come off its front first, then off its end.
QString fitted(QString line, int width) {
    while (line.size() > width && line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
    while (line.size() > width && line.endsWith(QLatin1Char(' '))) line.chop(1);
    // A line without enough blanks at its ends comes back longer than `width`, so a caller that
    // needs it to fit has to measure it again.
    return line;
}

/// `record` widened to at least `width`, its caption lines and its number format with it.
ColumnRecord widened(ColumnRecord record, int width) {
    // A record is never made narrower.
    if (width <= record.width)
        return record;
    record.width = width;
    for (QString* line : {&record.firstLine, &record.secondLine})
        if (!line->isEmpty())
            *line = filled(*line, width);
    static const QRegularExpression formatWidth(QStringLiteral("^(%-?)\\d*"));
    // "%8.2f" widened to 10 becomes "%10.2f"; a minus sign and the decimals are kept. The pattern
    // has a single group, so Qt reads the digits after \1 as text and not as part of a group
    // number.
    record.format.replace(formatWidth, QStringLiteral("\\1") + QString::number(width));
    return record;
}

/// An area column as an inch list prints it: its areas are in square inches, so a caption line naming square
/// metres ("m2" or "m²") names square inches instead, and the column widens where the longer caption needs it.
ColumnRecord areaColumn(ColumnRecord record, bool inch) {
    if (!inch)
        return record;
    // The look-behind keeps "mm2" and "cm2" as they are, and the look-ahead keeps out a longer
    // number such as "m25". "kg/m2" does match, since a slash is not a letter.
    static const QRegularExpression squareMetres(QStringLiteral("(?<![A-Za-z])m([2\u00B2])(?![0-9])"));
    int width = record.width;
    // Leading blanks are used up before the column grows. In a column of 8, "    [m2]" turns into
    // 11 characters and loses three blanks, which leaves " [inch2]" at the old width. Without
    // those blanks the longer caption sets the new width.
    for (QString* line : {&record.firstLine, &record.secondLine}) {
        *line = fitted(QString(*line).replace(squareMetres, QStringLiteral("inch\\1")), record.width);
        width = std::max(width, int(line->size()));
    }
    return widened(record, width);
}

/// `record` widened where a text of `length` characters would touch the column before it: it gets a blank in
/// front, the captions standing right-aligned over the numbers.
ColumnRecord roomFor(ColumnRecord record, int length) {
    // One character more than the text is needed for the separating blank: a text of 8 in a column
    // of 8 widens it to 9, while a text of 7 leaves it alone.
    const int width = length + 1;
    if (width <= record.width)
        return record;
    for (QString* line : {&record.firstLine, &record.secondLine})
        if (!line->isEmpty())
            *line = line->trimmed().rightJustified(width);
    // `record.width` still holds the old width here, so `widened` goes on to set the width and the
    // number format. The captions already have the new length and pass through it unchanged.
    return widened(record, width);
}

/// A column whose caption would touch the column before it gets a blank in front, its numbers staying under it.
ColumnRecord setOff(const ColumnRecord& record) {
    // Blanks around a caption do not count, so only a caption whose own characters fill the column
    // makes it wider.
    const auto length = [](const QString& line) { return int(line.trimmed().size()); };
    return roomFor(record, std::max(length(record.firstLine), length(record.secondLine)));
}

/// `record` with a caption line that would touch the caption before it, in `before`, moved to the right of its
/// column where the column has room: "No.Length" reads "No. Length". Its width, and its numbers, stay.
ColumnRecord standingApart(const ColumnRecord& before, ColumnRecord record) {
    const auto apart = [&](const QString& previous, QString& line) {
        // Two captions touch only if the earlier one fills its column to the last character and
        // the later one starts without a blank. An empty caption touches nothing.
        const bool touching = previous.size() >= before.width && !previous.endsWith(QLatin1Char(' ')) &&
                              !line.isEmpty() && !line.startsWith(QLatin1Char(' '));
        // In a column of 8, "Length" becomes "  Length". A caption as long as its column has no
        // blank to gain and stays where it is.
        if (touching && line.trimmed().size() < record.width)
            line = line.trimmed().rightJustified(record.width);
    };
    apart(before.firstLine, record.firstLine);
    apart(before.secondLine, record.secondLine);
    return record;
}

}  // namespace

// The enumerator's value is the index into the column group, so the order of `MeshColumn` must
// stay that of the group's records.
const ColumnRecord& CKoltDoc::meshColumn(MeshColumn which) const {
    return column(ColumnTable::meshList, int(which));
}

// The mesh tables and the gross steel table lay out their type names with this width. Filling a
// name to it with `leftJustified` does not cut a longer name, which then pushes the rest of its
// row to the right.
int CKoltDoc::meshNameWidth() const {
    return m_Minimums.meshType;
}

// Collects the types in use and sorts them by name, leaving `m_MeshTypes` in its own order. Each
// entry keeps an index into that vector, so this has to run again after types are added, removed
// or moved, and before a table is printed.
void CKoltDoc::SortMeshTypes() {
    m_SortedMeshTypes.clear();
    for (int t = 0; t < int(m_MeshTypes.size()); ++t)
        if (m_MeshTypes[std::size_t(t)].m_Benutzt > 0)
            m_SortedMeshTypes.push_back({m_MeshTypes[std::size_t(t)].m_Name, t});
    // The comparison is true where `a` belongs after `b`. It goes by character codes and not by
    // numeric value, so "R10" comes before "R9".
    kolt::shellSort(m_SortedMeshTypes, [](const MATTEN_TYP_SORT& a, const MATTEN_TYP_SORT& b) {
        return QString::compare(a.m_Name, b.m_Name, Qt::CaseSensitive) > 0;
    });
}

// Prints the length and the width at the current place in the row and returns the area for the
// column that follows. The area is worked out from its own formatting of both sizes, with the same
// column widths, so it agrees with the figures just printed.
double CKoltDoc::printMeshRowSizes(const SM_POS& position, double unitFactor) {
    PrintLength(meshColumn(MeshColumn::length).width, inListUnit(position.length));
    PrintLength(meshColumn(MeshColumn::width).width, inListUnit(position.width));
    return meshRowArea(position, unitFactor);
}

// The sizes are formatted and read back, so the area is the product of the figures a reader sees.
// The unit factor applies to both sizes and is therefore squared: 2 meshes printed as 5000 by 2150
// with a factor of 0.001 give 2 * 5000 * 2150 * 0.000001 = 21.5.
double CKoltDoc::meshRowArea(const SM_POS& position, double unitFactor) const {
    const auto printed = [&](MeshColumn column, double metres) {
        return kolt::leadingDouble(FormatLength(meshColumn(column).width, inListUnit(metres)));
    };
    return position.count * printed(MeshColumn::length, position.length) * printed(MeshColumn::width, position.width) *
           unitFactor * unitFactor;
}

// A trial run over the positions before anything is printed: it finds the longest row area and the
// longest area sum of a type, from which the tables set their column widths. It must pick the same
// positions and round in the same way as the tables, or a figure could outgrow its column.
CKoltDoc::MeshAreaWidths CKoltDoc::meshAreaWidths(const QString& grade, double unitFactor) const {
    MeshAreaWidths widths;
    std::map<QString, double> sums;
    for (const SM_POS& position : m_MeshPositions) {
        // A position whose type text names no mesh type gets no row in the tables, so it must not
        // widen a column either.
        const bool typed = std::any_of(m_MeshTypes.begin(), m_MeshTypes.end(),
                                       [&](const MATTEN_TYP& type) { return type.m_Name == position.typeText; });
        if (position.gradeText != grade || !typed)
            continue;
        // The sums add up the areas as printed, as the tables do.
        const QString row = FormatFixed2(1, meshRowArea(position, unitFactor));
        sums[position.typeText] += kolt::leadingDouble(row);
        widths.row = std::max(widths.row, textLength(row));
    }
    // The sums can only be measured once all positions are added up. Without a matching position
    // the map is empty and the widths keep their starting values.
    for (const auto& [type, sum] : sums) widths.sum = std::max(widths.sum, textLength(FormatFixed2(1, sum)));
    return widths;
}

// The flags are only ever raised, so a caller can pass the same pair through several tables and
// learn at the end whether either mode occurred.
void CKoltDoc::noteBendMode(const SM_POS& position, bool& bent, bool& twiceBent) {
    bent = bent || position.lengthMode == 1;
    twiceBent = twiceBent || position.lengthMode == 2;
}

// A note takes the place of the bend suffix and is appended without a separator. Otherwise "Q188A"
// becomes "Q188A-B" for mode 1 and "Q188A-BT" for mode 2. The longest suffix has 3 characters, the
// room that the tables add to the name width.
QString CKoltDoc::meshTypeText(const SM_POS& position) const {
    if (!position.note.isEmpty())
        return position.typeText + position.note;
    if (position.lengthMode == 1)
        return position.typeText + QStringLiteral("-B");
    if (position.lengthMode == 2)
        return position.typeText + QStringLiteral("-BT");
    return position.typeText;
}

// Goes through the types in name order and, for each, through all positions, printing those of
// this grade and type. The row areas add up in `m_Flaeche`, which gives the type's weight, and the
// weights give the grade's total.
void CKoltDoc::PrintMeshTablesPerType(const QString& grade, double unitFactor, int gradeIndex, bool& remarks,
                                      bool& bent, bool& twiceBent) {
    // Dividing an area by this factor twice turns the list's unit into square metres. With 39.37
    // inches to the metre, 1550 square inches give 1550 / 39.37 / 39.37 = 1 square metre.
    const double factor = m_Options.m_Einheitenfaktor;
    const int twoLines = m_Columns[int(ColumnTable::meshList)].twoLines;
    printTitleHeading(listText(m_aMeshListTexts, MeshListText::title), grade, true);
    // The type's sum stands in the same column as its row areas, so the column is sized for the
    // widest sum.
    const ColumnRecord areaRecord = roomFor(areaColumn(meshColumn(MeshColumn::area), m_Options.m_Inch != 0),
                                            meshAreaWidths(grade, unitFactor).sum);
    // Only the caption text can move; the width stays, so the rows, which take their widths from
    // `meshColumn`, still line up with it.
    const ColumnRecord lengthRecord = standingApart(meshColumn(MeshColumn::count), meshColumn(MeshColumn::length));
    // The vector holds pointers, two of them to the local records above, which must outlive every
    // use of it.
    const std::vector<const ColumnRecord*> captions{&meshColumn(MeshColumn::mark), &meshColumn(MeshColumn::count),
                                                    &lengthRecord, &meshColumn(MeshColumn::width), &areaRecord};
    // The number of characters before the area column. The sum's label is set to end there: with a
    // start of 27 and a label of 3 characters, 24 blanks go first.
    const int rowStart = meshColumn(MeshColumn::mark).width + meshColumn(MeshColumn::count).width +
                         meshColumn(MeshColumn::length).width + meshColumn(MeshColumn::width).width;
    const int areaWidth = areaRecord.width;
    double total = 0;
    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) {
        MATTEN_TYP& type = m_MeshTypes.at(std::size_t(sorted.m_Index));
        type.m_Flaeche = 0;
        bool first = true;
        for (const SM_POS& position : m_MeshPositions) {
            if (position.gradeText != grade || position.typeText != type.m_Name)
                continue;
            // The captions wait for the first matching position, so a type without positions in
            // this grade leaves no empty table.
            if (first) {
                for (const ColumnRecord* record : captions) kolt::prtUeberText(0, record->firstLine);
                kolt::headingBlanks(2);
                kolt::prtUeberText(0, listText(m_aMeshListTexts, MeshListText::mesh) + QLatin1Char(' ') +
                                          FormatText(-meshNameWidth(), type.m_Name));
                kolt::endHeading();
                if (twoLines) {
                    for (const ColumnRecord* record : captions) kolt::prtUeberText(0, record->secondLine);
                    kolt::endHeading();
                }
                first = false;
            }
            printMarkAndCount(position, meshColumn(MeshColumn::mark), meshColumn(MeshColumn::count), false);
            const double area = printMeshRowSizes(position, unitFactor);
            PrintFixed2(areaWidth, area);
            // `PrintFixed2` leaves the printed area in `m_TextBuffer`. It has to be read before
            // the next output can overwrite the buffer.
            type.m_Flaeche += kolt::leadingDouble(m_TextBuffer);
            printBlanks(3);
            prtText(0, position.note);
            endLine();
            noteBendMode(position, bent, twiceBent);
            remarks = remarks || position.remarkCount > 0;
        }
        if (type.m_Flaeche > 0) {
            const QString& sum = listText(m_aMeshListTexts, MeshListText::sum);
            printBlanks(rowStart - textLength(sum));
            prtText(0, sum);
            PrintFixed2(areaWidth, type.m_Flaeche);
            // The total adds up what `PrintNumber` returns. With a factor of 1, an area of 21.5 at
            // 3.02 kg per square metre weighs 64.93 kg.
            total += PrintNumber(11, kolt::writtenDecimal(type.m_Gewicht) * type.m_Flaeche / factor / factor);
            prtText(0, QStringLiteral(" kg"));
            endLine();
            // Drops this type's captions before the next type sets its own.
            kolt::clearHeadings();
        }
    }
    // The grade's weight is stored even if it is zero, before the early return.
    setGradeWeight(gradeIndex, total);
    if (!(total > 0))
        return;
    const QString& net = listText(m_aMeshListTexts, MeshListText::totalNet);
    // The label ends 2 characters before the end of the area column. The total's field of 13 then
    // ends 11 characters after it, exactly where the types' weights end in their field of 11.
    const int blanks = rowStart + areaWidth - textLength(net) - 2;
    printBlanks(blanks);
    prtText(0, net);
    PrintNumber(13, total);
    endLine();
    if (m_PlanMultiplier >= 2) {
        endLine();
        printCopiesLine(blanks, textLength(net), 13, total);
    }
}

// Returns 0 once the table is printed, 1 if the grade uses no type, and 2 if the table does not
// fit the line. Both refusals come before the first output, so the caller can still choose another
// form. The types' columns and area sums have been reset by then.
int CKoltDoc::PrintMeshTableByTypeColumns(const QString& grade, double unitFactor, int gradeIndex, bool& remarks,
                                          bool& bent, bool& twiceBent) {
    const double factor = m_Options.m_Einheitenfaktor;
    const PageGeometry& page = koltPage();
    std::vector<int> columns;
    for (MATTEN_TYP& type : m_MeshTypes) {
        // -1 marks a type without a column in this table; the row loop skips its positions.
        type.m_Spalte = -1;
        type.m_Flaeche = 0;
    }
    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) {
        MATTEN_TYP& type = m_MeshTypes.at(std::size_t(sorted.m_Index));
        const bool used = std::any_of(m_MeshPositions.begin(), m_MeshPositions.end(), [&](const SM_POS& position) {
            return position.gradeText == grade && position.typeText == type.m_Name;
        });
        if (used) {
            type.m_Spalte = int(columns.size());
            columns.push_back(sorted.m_Index);
        }
    }
    qvx_q_set_param(charactersPerLineSetting, page.g_CharsPerLine);
    const int count = int(columns.size());
    if (count == 0)
        return 1;
    const int nameWidth = meshNameWidth();
    // The integer division counts whole columns: 120 characters with names of 8 leave 82, which is
    // room for 6 wide columns. A seventh type switches to the narrow ones.
    const bool wide = (page.g_CharsPerLine - nameWidth - 30) / wideColumn >= count;
    int columnWidth = wide ? wideColumn : narrowColumn;
    // A column is always at least one character wider than a name, so neighbouring captions stay
    // apart. Names of 8 turn the narrow column of 6 into 9.
    if (nameWidth >= columnWidth)
        columnWidth = nameWidth + 1;
    if (!wide && page.g_CharsPerLine < count * columnWidth + 30)
        return 2;
    // The lines that should stay together at the table's end: the last two rows, a rule, four
    // lines for each pass of sums, and the total with its rule. That is 2 + 1 + 4 + 2 = 9, or 13
    // with two passes. Several copies of the plan add two more.
    const int sumLines = (wide ? 9 : 13) + (m_PlanMultiplier >= 2 ? 2 : 0);
    // The blanks after each sum, so that the next one lands under its own type. Narrow columns of
    // 9 put every second type 18 characters on, which leaves 6 after a sum of 12.
    const int gap = std::max(wide ? columnWidth - wideColumn : 2 * columnWidth - wideColumn, 0);
    // Moves the areas along with long names. With names of 10 the indent of 2 and the area field
    // of 9 end at 11, the same place as the name with the blank before it.
    const int indent = nameWidth > 8 ? nameWidth - 8 : 0;
    // An inch list's areas are some 1550 times the metric ones: a row's area field widens for the widest of them,
    // and the captions and totals move with it, so that each area stays under its type.
    const int areaWidth = std::max(rowAreaWidth, meshAreaWidths(grade, unitFactor).row + 1);
    // With a widest area of 11 characters the field becomes 12 and the spill 3. The captions and
    // the sum lines must add the same spill.
    const int spill = areaWidth - rowAreaWidth;
    const int typeWidth = meshColumn(MeshColumn::type).width;
    const int rowStart = meshColumn(MeshColumn::width).width + typeWidth + meshColumn(MeshColumn::length).width +
                         meshColumn(MeshColumn::mark).width + meshColumn(MeshColumn::count).width + 5;
    // The page cuts what stands past its line: the last types' areas and sums would be lost from the table while
    // the total still weighs them. The single table lists them all.
    const int lineWidth = indent + (count - 1) * columnWidth + nameWidth + rowStart + 4 + spill;
    // Where the width column ends: in rows and captions the type takes the name width plus 3, not
    // its own column width.
    const int sizesEnd = rowStart - typeWidth + nameWidth;
    // The widest line so far is the longer of the rule and a row whose area stands in the last
    // column. The caption line and the sum lines are measured next.
    int widest = std::max(lineWidth, sizesEnd + indent + (count - 1) * columnWidth + areaWidth);
    widest = std::max(widest, sizesEnd + std::max(rowAreaWidth, nameWidth + 1) + spill + (count - 1) * columnWidth);
    for (int pass = 0; pass < (wide ? 1 : 2); ++pass) {
        // Five types split into 3 for the first pass and 2 for the second, as in the printing loop
        // below.
        const int printed = wide ? count : (count - pass + 1) / 2;
        widest = std::max(widest, rowStart - 3 + pass * columnWidth + spill + printed * (sumWidth + gap) - gap);
    }
    if (widest > page.g_CharsPerLine)
        return 2;

    printTitleHeading(listText(m_aMeshListTexts, MeshListText::title), grade, true);
    const auto captionLine = [&](QString ColumnRecord::*line) {
        kolt::prtUeberText(0, meshColumn(MeshColumn::mark).*line);
        kolt::prtUeberText(0, meshColumn(MeshColumn::count).*line);
        kolt::headingBlanks(2);
        kolt::prtUeberText(0, meshColumn(MeshColumn::type).*line);
        // Fills the type caption up to the name width plus 3, the width the rows give to the type
        // text.
        kolt::headingBlanks(nameWidth - typeWidth + 3);
        kolt::prtUeberText(0, meshColumn(MeshColumn::length).*line);
        kolt::prtUeberText(0, meshColumn(MeshColumn::width).*line);
    };
    captionLine(&ColumnRecord::firstLine);
    kolt::headingBlanks(std::max(rowAreaWidth, nameWidth + 1) - nameWidth + spill);
    for (const int t : columns) {
        kolt::prtUeberText(0, m_MeshTypes[std::size_t(t)].m_Name.rightJustified(nameWidth));
        kolt::headingBlanks(columnWidth - nameWidth);
    }
    kolt::endHeading();
    if (m_Columns[int(ColumnTable::meshList)].twoLines) {
        captionLine(&ColumnRecord::secondLine);
        kolt::endHeading();
    }

    // With a single position this is -1, so no row matches it and the check for room is never
    // made.
    const int lastButOne = int(m_MeshPositions.size()) - 2;
    for (int p = 0; p < int(m_MeshPositions.size()); ++p) {
        const SM_POS& position = m_MeshPositions[std::size_t(p)];
        if (position.gradeText != grade)
            continue;
        const auto type = std::find_if(m_MeshTypes.begin(), m_MeshTypes.end(),
                                       [&](const MATTEN_TYP& candidate) { return candidate.m_Name == position.typeText; });
        if (type == m_MeshTypes.end() || type->m_Spalte < 0)
            continue;
        // Moves to a new page before the last two rows if the sums would not fit below them, so
        // that the sums do not stand alone under the headings. A DXF export does not make this
        // break.
        if (p == lastButOne && kolt::freeLines() < sumLines && koltDxf().g_DxfMode != 1)
            ResetDrawingOrigin();
        printMarkAndCount(position, meshColumn(MeshColumn::mark), meshColumn(MeshColumn::count), false);
        printBlanks(2);
        prtText(0, meshTypeText(position).leftJustified(nameWidth + 3));
        noteBendMode(position, bent, twiceBent);
        const double area = printMeshRowSizes(position, unitFactor);
        printBlanks(indent + type->m_Spalte * columnWidth);
        PrintFixed2(areaWidth, area);
        type->m_Flaeche += kolt::leadingDouble(m_TextBuffer);
        endLine();
        remarks = remarks || position.remarkCount > 0;
    }
    printDashes(lineWidth);

    double sum = 0;
    const int passes = wide ? 1 : 2;
    const bool inch = m_Options.m_Inch != 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<const MATTEN_TYP*> printed;
        // Two passes take the types in columns 0, 2, 4 and then 1, 3, 5; the second is shifted by
        // one column to stand under its own captions.
        for (int c = pass; c < count; c += passes) printed.push_back(&m_MeshTypes[std::size_t(columns[std::size_t(c)])]);
        const int shift = pass * columnWidth;
        const auto label = [&](int key) {
            const QString& text = listText(m_aMeshListTexts, key);
            prtText(0, text);
            // The blanks shrink as the label grows, so the figures start at the same place on all
            // three lines of a pass.
            printBlanks(rowStart - textLength(text) - 3 + shift + spill);
        };
        label(MeshListText::totalArea);
        for (const MATTEN_TYP* type : printed) {
            PrintFixed2(sumWidth, type->m_Flaeche);
            printBlanks(gap);
        }
        endLine();
        label(inch ? MeshListText::perSquareInch : MeshListText::perArea);
        for (const MATTEN_TYP* type : printed) {
            printBlanks(6);
            // An inch list gives the weight of 1000 square inches, since that of a single one
            // would vanish in two decimals: 3.02 per square metre becomes 3.02 / 1550 * 1000,
            // about 1.95. The 6 blanks before it and the field of 6 fill the sum's width.
            const double perArea = inch ? type->m_Gewicht / factor / factor * 1000 : type->m_Gewicht;
            prtText(0, kolt::printedText(perArea, "%6.2f"));
            printBlanks(gap);
        }
        endLine();
        label(MeshListText::perType);
        for (const MATTEN_TYP* type : printed) {
            sum += PrintNumber(sumWidth, kolt::writtenDecimal(type->m_Gewicht) / factor / factor * type->m_Flaeche);
            printBlanks(gap);
        }
        endLine();
        printDashes(lineWidth);
    }
    setGradeWeight(gradeIndex, sum);
    if (sum > 0) {
        const QString& weightText = listText(m_aSteelListTexts, SteelListText::totalWeight);
        prtText(0, weightText);
        PrintNumber(14, sum);
        endLine();
        printDashes(lineWidth);
        if (m_PlanMultiplier > 1) {
            printCopiesLine(0, textLength(weightText), 14, sum);
            printDashes(lineWidth);
        }
    }
    return 0;
}

// Prints every position of the grade in one table and then a summary with one line for each type.
// The first part fills `m_Flaeche` and marks the types it meets; the second depends on both. No
// type needs a column of its own, so the number of types does not limit this form.
void CKoltDoc::PrintMeshTableSingle(const QString& grade, double unitFactor, int gradeIndex, bool& remarks,
                                    bool& bent, bool& twiceBent) {
    const double factor = m_Options.m_Einheitenfaktor;
    const bool inch = m_Options.m_Inch != 0;
    const int nameWidth = meshNameWidth();
    const int typeWidth = meshColumn(MeshColumn::type).width;
    for (MATTEN_TYP& type : m_MeshTypes) {
        type.m_Spalte = -1;
        type.m_Flaeche = 0;
    }
    printTitleHeading(listText(m_aMeshListTexts, MeshListText::title), grade, true);
    const MeshAreaWidths widest = meshAreaWidths(grade, unitFactor);
    const ColumnRecord area = roomFor(areaColumn(meshColumn(MeshColumn::area), inch), widest.row);
    // The captions and the row width are both taken from this list, so a column added here counts
    // in each.
    std::vector<const ColumnRecord*> sizes{&meshColumn(MeshColumn::length), &meshColumn(MeshColumn::width), &area};
    int rowWidth = meshColumn(MeshColumn::mark).width + meshColumn(MeshColumn::count).width + 2 +
                   std::max(typeWidth, nameWidth + 3);
    for (const ColumnRecord* record : sizes)
        rowWidth += record->width;
    // The page cuts what stands past its line, and on small paper that is each row's weight and its caption. The
    // rows then go without their weights, which the type summary below gives.
    const bool rowWeights = rowWidth + meshColumn(MeshColumn::weight).width <= koltPage().g_CharsPerLine;
    // Added only after the width check, so that the weight's caption appears only when the rows
    // print the weight.
    if (rowWeights)
        sizes.push_back(&meshColumn(MeshColumn::weight));
    const auto captionLine = [&](QString ColumnRecord::*line) {
        kolt::prtUeberText(0, meshColumn(MeshColumn::mark).*line);
        kolt::prtUeberText(0, meshColumn(MeshColumn::count).*line);
        kolt::headingBlanks(2);
        kolt::prtUeberText(0, meshColumn(MeshColumn::type).*line);
        kolt::headingBlanks(nameWidth - typeWidth + 3);
        for (const ColumnRecord* record : sizes)
            kolt::prtUeberText(0, record->*line);
        kolt::endHeading();
    };
    captionLine(&ColumnRecord::firstLine);
    if (m_Columns[int(ColumnTable::meshList)].twoLines)
        captionLine(&ColumnRecord::secondLine);

    for (const SM_POS& position : m_MeshPositions) {
        if (position.gradeText != grade)
            continue;
        const auto type = std::find_if(m_MeshTypes.begin(), m_MeshTypes.end(),
                                       [&](const MATTEN_TYP& candidate) { return candidate.m_Name == position.typeText; });
        if (type == m_MeshTypes.end())
            continue;
        printMarkAndCount(position, meshColumn(MeshColumn::mark), meshColumn(MeshColumn::count), false);
        printBlanks(2);
        prtText(0, meshTypeText(position).leftJustified(nameWidth + 3));
        noteBendMode(position, bent, twiceBent);
        const double rowArea = printMeshRowSizes(position, unitFactor);
        // Here the field is only a mark that the type has a row; the summary passes over types
        // still at -1.
        type->m_Spalte = 1;
        PrintFixed2(area.width, rowArea);
        // Read before the weight is printed, while the buffer still holds the area. The summary
        // needs the sum even when the rows leave out their weights.
        const double printedArea = kolt::leadingDouble(m_TextBuffer);
        type->m_Flaeche += printedArea;
        // The area is in the list's unit: the weight per square metre needs square metres.
        if (rowWeights)
            printFormatted(kolt::writtenDecimal(type->m_Gewicht) * printedArea / factor / factor,
                           meshColumn(MeshColumn::weight).format);
        endLine();
        remarks = remarks || position.remarkCount > 0;
    }

    // The captions of the position rows must go first, or they would stand above the summary's.
    kolt::clearHeadings();
    kolt::prtUeberText(0, listText(m_aMeshListTexts, MeshListText::totalSteel), 0, kolt::titleAttribute);
    kolt::endHeading();
    const ColumnRecord areaSum = roomFor(areaColumn(meshColumn(MeshColumn::areaSum), inch), widest.sum);
    // `setOff` widens the number format along with the caption, so the field width taken from the
    // format below matches the column.
    const ColumnRecord perArea = setOff(meshColumn(inch ? MeshColumn::perSquareInch : MeshColumn::perArea));
    const std::vector<const ColumnRecord*> captions{&meshColumn(MeshColumn::type), &areaSum, &perArea,
                                                    &meshColumn(MeshColumn::sumWeight)};
    printCaptions(captions, m_Columns[int(ColumnTable::meshList)].twoLines, QString());
    int lineWidth = 0;
    for (const ColumnRecord* record : captions) lineWidth += record->width;
    double sum = 0;
    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) {
        const MATTEN_TYP& type = m_MeshTypes.at(std::size_t(sorted.m_Index));
        if (type.m_Spalte == -1)
            continue;
        prtText(0, type.m_Name.leftJustified(nameWidth));
        PrintFixed2(areaSum.width, type.m_Flaeche);
        const double weightPerArea = inch ? type.m_Gewicht / factor / factor * 1000 : type.m_Gewicht;
        const QString& format = perArea.format;
        kolt::prtField(kolt::formattedNumber(weightPerArea, format), kolt::fieldWidth(format));
        // The grade's weight adds up the values returned for the printed type weights, not the row
        // weights above, so it does not depend on whether the rows show theirs.
        sum += printFormatted(kolt::writtenDecimal(type.m_Gewicht) / factor / factor * type.m_Flaeche,
                              meshColumn(MeshColumn::sumWeight).format);
        endLine();
    }
    setGradeWeight(gradeIndex, sum);
    if (sum > 0)
        printSumBlockTotal(lineWidth, sum, listText(m_aMeshListTexts, MeshListText::totalNet));
    if (m_PlanMultiplier >= 2)
        printSumBlockCopies(lineWidth, sum);
}
