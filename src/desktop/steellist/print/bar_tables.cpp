// The bar schedule of one steel grade, in its three forms: a table for each diameter, one table with a column
// for each diameter, and one table of all positions, each ending with the diameter summary and the grade's
// weight. Every length and weight is printed and read back before it is used, so the sums add up what the
// page shows.

#include <algorithm>
#include <cmath>
#include <map>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/list_columns.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "print/text_cells.h"
#include "qvx/report/c_api.h"
#include "reader/numbers.h"

using kolt::endLine;
using kolt::printBlanks;
using kolt::printDashes;
using kolt::prtText;

namespace {

// A wide column holds a sum of 12 places. In narrow columns a sum covers two of them, 2 × 6 = 12,
// which is why the sums are then printed in two passes, each with every other diameter.
constexpr int wideColumn = 12;
constexpr int narrowColumn = 6;

// The tables ask this before each ResetDrawingOrigin() for lack of free lines: in a DXF export the
// free lines do not count.
bool inDxfExport() {
    return koltDxf().g_DxfMode == 1;
}

int textLength(const QString& text) {
    return int(text.size());
}

/// The places of a row's total length and of a sum of lengths or weights in the table with a column for each
/// diameter.
constexpr int rowTotalPlaces = 9, sumPlaces = 12;

/// The places of a diameter's weight per length in the sum block of the table with a column for each diameter.
constexpr int weightPerLengthPlaces = 6;

/// The characters that `text`, formatted to at least `places`, takes printed in its field: a number that fills it
/// is set apart by a blank, as kolt::prtField() sets it.
int printedPlaces(const QString& text, int places) {
    // With 7 places, "1234.56" has no leading blank and takes 8 characters, while " 234.56" takes
    // 7.
    return std::max(places, textLength(text) + (text.startsWith(u' ') ? 0 : 1));
}

/// Prints the figure `text` of a field of `places` after figures that stand `past` places past their columns, taking
/// those places from its leading blanks but one; the places that it and the figures before it then stand past.
int printTakingPlaces(const QString& text, int places, int past) {
    // Example with 8 places and `past` 2: "   6.313" has three leading blanks, gives up two and is
    // printed in 6 places, so 2 + 6 - 8 = 0 and the next figure is back in its column. With `past`
    // 4 it can still give only two, and 2 remain. A text that fills its field gives nothing and
    // adds one place of its own.
    int leading = 0;
    while (leading < textLength(text) && text[leading] == u' ')
        ++leading;
    const int taken = std::max(0, std::min(past, leading - 1));
    const QString shown = text.mid(taken);
    kolt::prtField(shown, places - taken);
    return past + printedPlaces(shown, places - taken) - places;
}

/// The characters that the widest row total and the widest sum take printed.
struct DiameterColumnPlaces {
    // Starts at the field places, so the measuring in diameterColumnPlaces() can only widen them.
    int rowTotal = rowTotalPlaces;
    int sum = sumPlaces;
};

/// The places of the row totals and of the sums of lengths and weights of `grade` in the table with a column for
/// each diameter, whose rows print their lengths in `lengthPlaces`.
DiameterColumnPlaces diameterColumnPlaces(const CKoltDoc& doc, const QString& grade, double unitFactor,
                                          int lengthPlaces) {
    // Works out the table's totals without printing, so that the caller can still turn the table
    // down. The skips and the arithmetic must stay the same as in the rows and in
    // printDiameterSums(); otherwise the measured width would not be the printed one.
    DiameterColumnPlaces places;
    std::map<int, double> sums;
    for (const SM_POS& position : doc.m_BarPositions) {
        if (position.gradeText != grade || position.typeIndex < 0 || position.typeIndex >= int(doc.m_BarTypes.size()))
            continue;
        // A row weighs its length as printed, as the table does.
        const double length =
            kolt::leadingDouble(doc.FormatLength(lengthPlaces, doc.inListUnit(kolt::writtenLength(position))));
        const double total = position.count * length * unitFactor;
        places.rowTotal =
            std::max(places.rowTotal, printedPlaces(doc.FormatLength(rowTotalPlaces, total), rowTotalPlaces));
        // A type's first access starts its sum at 0. The lengths are added unformatted, as
        // m_SummeLaenge adds them in the table.
        sums[position.typeIndex] += total;
    }
    const double factor = doc.m_Options.m_Einheitenfaktor;
    for (const auto& [index, sum] : sums) {
        const double weight = kolt::writtenDecimal(doc.m_BarTypes[std::size_t(index)].m_Gewicht) / factor * sum;
        places.sum = std::max({places.sum, printedPlaces(doc.FormatLength(sumPlaces, sum), sumPlaces),
                               printedPlaces(doc.FormatNumber(sumPlaces, weight), sumPlaces)});
    }
    return places;
}

/// The characters of the widest line of the table with a column for each of `count` diameters, whose rows start
/// their first column after `rowStart` characters: a row's total length in the last column, or a sum in the last
/// column of a pass of the sum block, the second of two narrow passes set in a column.
int diameterColumnsWidth(int rowStart, int count, bool wide, const DiameterColumnPlaces& places) {
    // Example with `rowStart` 25, three narrow columns and the default places: the last row total
    // ends at 25 + 2 × 6 + 9 = 46. The first pass prints (3 + 1) / 2 = 2 sums and ends at 25 - 3 +
    // 24 = 46, the second prints one and ends at 25 + 6 - 3 + 12 = 40. The 3 comes off because the
    // labels of the sum block end three characters before the column.
    const int columnWidth = wide ? wideColumn : narrowColumn;
    int widest = rowStart + (count - 1) * columnWidth + places.rowTotal;
    const int passes = wide ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        const int printed = (count - pass + passes - 1) / passes;
        widest = std::max(widest, rowStart + pass * narrowColumn - 3 + printed * places.sum);
    }
    return widest;
}

}  // namespace

// A key outside the table gives the shared empty text, so callers need no check and print nothing
// for it. It is static because a reference is returned.
const QString& CKoltDoc::listText(const std::vector<QString>& texts, int key) {
    static const QString empty;
    return key >= 0 && key < int(texts.size()) ? texts[std::size_t(key)] : empty;
}

// As with listText(), an index without a record gives a shared empty one. Otherwise the reference
// points into m_Columns and holds only while those records stay in place.
const ColumnRecord& CKoltDoc::column(ColumnTable table, int index) const {
    static const ColumnRecord empty;
    const auto& records = m_Columns[int(table)].records;
    return index >= 0 && index < int(records.size()) ? records[std::size_t(index)] : empty;
}

const ColumnRecord& CKoltDoc::barColumn(BarColumn which) const {
    return column(ColumnTable::steelList, int(which));
}

const ColumnRecord& CKoltDoc::barSumColumn(BarSumColumn which) const {
    return column(ColumnTable::steelListSums, int(which));
}

void CKoltDoc::printTitleHeading(const QString& title, const QString& grade, bool mesh) {
    kolt::prtUeberText(0, title, 0, kolt::titleAttribute);
    kolt::prtUeberText(0, listText(m_aLanguageTexts, LanguageText::gradeLabel));
    kolt::prtUeberText(0, gradeTitle(grade, mesh));
    if (!m_SegmentName.isEmpty()) {
        kolt::headingBlanks(3);
        kolt::prtUeberText(0,
                           listText(m_aLanguageTexts, LanguageText::component) + QStringLiteral(": ") + m_SegmentName);
    }
    kolt::endHeading();
}

// The columns must come in the order in which the rows print them, since the captions are set one
// after the other without positions. The tail belongs to the first line alone, and `twoLines` 0
// ends the heading there.
void CKoltDoc::printCaptions(const std::vector<const ColumnRecord*>& columns, int twoLines, const QString& tail) {
    for (const ColumnRecord* record : columns)
        kolt::prtUeberText(0, record->firstLine);
    kolt::prtUeberText(0, tail);
    kolt::endHeading();
    if (!twoLines)
        return;
    for (const ColumnRecord* record : columns)
        kolt::prtUeberText(0, record->secondLine);
    kolt::endHeading();
}

// The running-metre text replaces the count only for a bar with length mode 2 and a count of
// exactly 1; with a count of 2 the number is printed, because the text could not show it.
void CKoltDoc::printMarkAndCount(const SM_POS& position, const ColumnRecord& mark, const ColumnRecord& count,
                                 bool bar) {
    prtText(0, kolt::formattedText(position.mark, mark.format));
    if (bar && position.lengthMode == 2 && position.count == 1)
        prtText(0, listText(m_aSteelListTexts, SteelListText::runningMetre));
    else
        prtText(0, kolt::formattedNumber(position.count, count.format));
}

// Gives back the length as formatted, not as passed: if the format shows 2.346 as "2.35", the
// caller goes on with 2.35. That holds with the print switch off too, when only the output is left
// out. The text stays in m_TextBuffer, where printBarSumRow() measures it.
double CKoltDoc::PrintLength(int width, double metres) {
    m_TextBuffer = FormatLength(width, metres);
    if (m_Drawing.printSwitch == 1)
        kolt::prtField(m_TextBuffer, width);
    return kolt::leadingDouble(m_TextBuffer);
}

// Rounds through the text as PrintLength() does, but prints whatever the print switch says.
double CKoltDoc::PrintNumber(int width, double value) {
    m_TextBuffer = FormatNumber(width, value);
    kolt::prtField(m_TextBuffer, width);
    return kolt::leadingDouble(m_TextBuffer);
}

double CKoltDoc::printFormatted(double value, const QString& format) {
    m_TextBuffer = kolt::printedHalfUp(value, format.toStdString());
    kolt::prtField(m_TextBuffer, kolt::fieldWidth(format));
    return kolt::leadingDouble(m_TextBuffer);
}

// Null for an index outside the types; the tables that use it skip such a position. The pointer
// leads into m_BarTypes and would dangle if the vector were reallocated.
STAB_TYP* CKoltDoc::barTypeOf(const SM_POS& position) {
    const int index = position.typeIndex;
    return index >= 0 && index < int(m_BarTypes.size()) ? &m_BarTypes[std::size_t(index)] : nullptr;
}

// Converts to the list's unit before formatting, so the rounding falls on the figure the reader
// sees. The tables multiply this returned length, not the stored one.
double CKoltDoc::printBarLength(const SM_POS& position) {
    return PrintLength(barColumn(BarColumn::length).width, inListUnit(kolt::writtenLength(position)));
}

// Books a row without printing it. `length` is the printed length, so 12 bars of 2.35 at unit
// factor 1 give 28.2. A position without a valid shape index still counts in the type's sums, with
// a null shape.
double CKoltDoc::takeBarRow(const SM_POS& position, STAB_TYP& type, double length, double unitFactor, int gradeIndex) {
    const bool shaped = position.shapeIndex >= 0 && position.shapeIndex < int(m_Shapes.size());
    if (shaped)
        m_CurrentShape = m_Shapes[std::size_t(position.shapeIndex)];
    const double total = position.count * length * unitFactor;
    AddToBarTypeSums(type, position, shaped ? &m_CurrentShape : nullptr, total);
    // The tables set m_StirrupsCountedGrade to their grade after their last row. So every row of
    // the grade's first table is counted, and a further table of the same grade does not count the
    // stirrups again.
    if (shaped && m_StirrupsCountedGrade != gradeIndex)
        CountSupportStirrups(position.shapeIndex, position);
    return total;
}

// Prints one character in either case, since a missing blank would shift the total behind it.
// `averaged` is only ever switched on, so one starred row is enough for the note below the table.
void CKoltDoc::printAverageSign(const SM_POS& position, bool& averaged) {
    const bool average = position.lengthMode == 1;
    averaged = averaged || average;
    prtText(0, average ? QStringLiteral("*") : QStringLiteral(" "));
}

void CKoltDoc::printAverageNote(bool averaged) {
    if (!averaged)
        return;
    prtText(0, listText(m_aSteelListTexts, SteelListText::averageNote));
    endLine();
}

// Number text, four places of copies and the blanks together fill `textWidth`, which puts the
// product under the weight of the line above: with a width of 14 and a text of 6, 14 - 6 - 4 = 4
// blanks. The printed sum is multiplied, not the single rows.
void CKoltDoc::printCopiesLine(int blanks, int textWidth, int numberWidth, double sum) {
    const QString& number = listText(m_aSteelListTexts, SteelListText::number);
    printBlanks(blanks);
    prtText(0, number);
    prtText(0, kolt::printedText(m_PlanMultiplier, "%4i"));
    printBlanks(textWidth - textLength(number) - 4);
    PrintNumber(numberWidth, sum * m_PlanMultiplier);
    endLine();
}

void CKoltDoc::setGradeWeight(int gradeIndex, double weight) {
    if (gradeIndex >= 0 && gradeIndex < int(m_SteelGrades.size()))
        m_SteelGrades[std::size_t(gradeIndex)].weight = weight;
}

// Neither justification cuts a text that is too long. In a column of 4, "10" becomes "  10", while
// "12.5" gets a blank in front and takes 5 characters.
QString CKoltDoc::diameterCell(const STAB_TYP& type) const {
    const int width = barColumn(BarColumn::diameter).width;
    if (m_Options.m_StabnummerAlsDurchmesser)
        return (QLatin1Char(' ') + FormatDiameter(0, type)).leftJustified(width);
    // A diameter that fills its column, such as "12.5" of four, stands a blank from the count before it.
    const QString diameter = FormatDiameter(0, type).rightJustified(width);
    return diameter.startsWith(u' ') ? diameter : QLatin1Char(' ') + diameter;
}

// Goes through the bar types and, for each, through all positions, so the rows come out grouped by
// diameter while keeping their order in the list. The type sums are reset first because
// takeBarRow() adds to them.
void CKoltDoc::PrintBarTablesPerDiameter(const QString& grade, double unitFactor, bool connections, int gradeIndex,
                                         bool& remarks) {
    const double factor = m_Options.m_Einheitenfaktor;
    ResetBarTypeSums(grade);
    printTitleHeading(listText(m_aSteelListTexts, SteelListText::title), grade);
    std::vector<const ColumnRecord*> captions{&barColumn(BarColumn::mark), &barColumn(BarColumn::count),
                                              &barColumn(BarColumn::length)};
    if (connections)
        captions.push_back(&barColumn(BarColumn::connections));
    // The width of the columns before the total. The average sign takes one more character, which
    // the sum line below matches with the blank after its text.
    int rowStart = 0;
    for (const ColumnRecord* record : captions)
        rowStart += record->width;
    captions.push_back(&barColumn(BarColumn::total));
    const int totalWidth = barColumn(BarColumn::total).width;
    const int twoLines = m_Columns[int(ColumnTable::steelList)].twoLines;

    double gradeSum = 0;
    bool averaged = false;
    for (int t = 0; t < int(m_BarTypes.size()); ++t) {
        STAB_TYP& type = m_BarTypes[std::size_t(t)];
        double diameterTotal = 0;
        bool first = true;
        for (SM_POS& position : m_BarPositions) {
            if (position.gradeText != grade || position.typeIndex != t)
                continue;
            // The captions wait for the first matching row, so a diameter that the grade does not
            // use leaves no empty table.
            if (first) {
                for (const ColumnRecord* record : captions)
                    kolt::prtUeberText(0, record->firstLine);
                kolt::headingBlanks(2);
                kolt::prtUeberText(
                    0, barColumn(BarColumn::diameterCaption).firstLine + QLatin1Char(' ') + FormatDiameter(0, type));
                kolt::endHeading();
                if (twoLines) {
                    for (const ColumnRecord* record : captions)
                        kolt::prtUeberText(0, record->secondLine);
                    kolt::endHeading();
                }
                first = false;
            }
            printMarkAndCount(position, barColumn(BarColumn::mark), barColumn(BarColumn::count));
            const double length = printBarLength(position);
            if (connections)
                PrintConnectionMarks(position);
            const double total = takeBarRow(position, type, length, unitFactor, gradeIndex);
            position.weightPerMetre = type.m_Gewicht / factor;
            remarks = remarks || position.remarkCount > 0;
            printAverageSign(position, averaged);
            PrintLength(totalWidth, total);
            endLine();
            diameterTotal += total;
        }
        if (diameterTotal > 0) {
            const QString& sum = listText(m_aSteelListTexts, SteelListText::sum);
            printBlanks(rowStart - textLength(sum));
            prtText(0, sum + QLatin1Char(' '));
            PrintLength(totalWidth, diameterTotal);
            // Lengths are in the list's unit, and the factor brings them to metres: 0.617 per
            // metre, a total of 2820 and a factor of 100 give 0.617 × 28.2 = 17.3994. gradeSum
            // takes the figure as printed, so the grade's weight is the sum of the lines shown.
            gradeSum += PrintNumber(12, kolt::writtenDecimal(type.m_Gewicht) * diameterTotal / factor);
            prtText(0, QStringLiteral(" kg"));
            endLine();
            kolt::clearHeadings();
        }
    }
    printAverageNote(averaged);
    m_StirrupsCountedGrade = gradeIndex;
    setGradeWeight(gradeIndex, gradeSum);
    if (gradeSum > 0) {
        const QString& totalText = listText(m_aSteelListTexts, SteelListText::totalWeight);
        // The text ends at rowStart + totalWidth. printCopiesLine() gets the same blanks and
        // widths, so its figure stands exactly under this one.
        const int blanks = rowStart + totalWidth - textLength(totalText);
        printBlanks(blanks);
        prtText(0, totalText);
        PrintNumber(12, gradeSum);
        endLine();
        if (m_PlanMultiplier >= 2) {
            endLine();
            printCopiesLine(blanks, textLength(totalText), 12, gradeSum);
        }
    }
}

// Returns 0 when the table was printed, 1 when the grade has no positions and 2 when the page or a
// column is too narrow. All checks stand before the first output, so after a 1 or 2 nothing is on
// the page and the caller can print another form; the type sums have been reset by then.
int CKoltDoc::PrintBarTableByDiameterColumns(const QString& grade, double unitFactor, bool connections, int gradeIndex,
                                             bool& remarks) {
    const PageGeometry& page = koltPage();
    ResetBarTypeSums(grade);
    std::vector<int> columns;
    for (int t = 0; t < int(m_BarTypes.size()); ++t) {
        const bool used = std::any_of(m_BarPositions.begin(), m_BarPositions.end(), [&](const SM_POS& position) {
            return position.gradeText == grade && position.typeIndex == t;
        });
        if (used) {
            // Numbers only the diameters in use: if types 0, 3 and 5 have rows, they get columns
            // 0, 1 and 2. The rows derive their indent from this number.
            m_BarTypes[std::size_t(t)].m_Spalte = int(columns.size());
            columns.push_back(t);
        }
    }
    const int count = int(columns.size());
    if (count == 0)
        return 1;
    // With 80 characters a line, (80 - 24) / 12 = 4 allows up to four wide columns. Beyond that
    // narrow ones are tried: nine need 9 × 6 + 24 = 78 and pass, ten need 84 and give 2.
    const bool wide = (page.g_CharsPerLine - 24) / wideColumn >= count;
    const int columnWidth = wide ? wideColumn : narrowColumn;
    if (!wide && page.g_CharsPerLine < count * narrowColumn + 24)
        return 2;
    const int sumLines = (wide ? 9 : 13) + (m_PlanMultiplier >= 2 ? 2 : 0);
    std::vector<const ColumnRecord*> captions{&barColumn(BarColumn::mark), &barColumn(BarColumn::count),
                                              &barColumn(BarColumn::diameter), &barColumn(BarColumn::length)};
    if (connections)
        captions.push_back(&barColumn(BarColumn::connections));
    // The 1 is the average sign, which stands between the length and the first diameter column.
    int rowStart = 1;
    for (const ColumnRecord* record : captions)
        rowStart += record->width;
    // The page cuts what stands past its line: the last diameters' lengths and sums would be lost from the table
    // while the total still weighs them. The single table lists them all.
    const DiameterColumnPlaces places =
        diameterColumnPlaces(*this, grade, unitFactor, barColumn(BarColumn::length).width);
    if (diameterColumnsWidth(rowStart, count, wide, places) > page.g_CharsPerLine)
        return 2;
    // A caption that fills its column would run into the next one and push it off its figures.
    if (!m_Options.m_StabnummerAlsDurchmesser && std::any_of(columns.begin(), columns.end(), [&](int t) {
            // "D" and the diameter must leave a blank free. In a narrow column "12.5" takes 5 of 6
            // and passes, "12.25" takes all 6 and gives 2. printDiameterColumnCaptions() relies on
            // this for its blanks.
            return 1 + FormatDiameter(1, m_BarTypes[std::size_t(t)]).trimmed().size() >= columnWidth;
        }))
        return 2;

    printTitleHeading(listText(m_aSteelListTexts, SteelListText::title), grade);
    printDiameterColumnCaptions(captions, columns, columnWidth);

    double gradeSum = 0;
    bool averaged = false;
    const int lastButOne = int(m_BarPositions.size()) - 2;
    for (int p = 0; p < int(m_BarPositions.size()); ++p) {
        SM_POS& position = m_BarPositions[std::size_t(p)];
        STAB_TYP* type = barTypeOf(position);
        if (position.gradeText != grade || !type)
            continue;
        if (p == lastButOne && kolt::freeLines() < sumLines && !inDxfExport())
            ResetDrawingOrigin();
        printMarkAndCount(position, barColumn(BarColumn::mark), barColumn(BarColumn::count));
        prtText(0, diameterCell(*type));
        const double length = printBarLength(position);
        if (connections)
            PrintConnectionMarks(position);
        position.weightPerMetre = type->m_Gewicht;
        const double total = takeBarRow(position, *type, length, unitFactor, gradeIndex);
        type->m_SummeLaenge += total;
        remarks = remarks || position.remarkCount > 0;
        printAverageSign(position, averaged);
        // Moves the total under its diameter: column 2 of narrow ones starts after 12 blanks. A
        // total may reach past its narrow column, since the row prints nothing behind it.
        printBlanks(type->m_Spalte * columnWidth);
        PrintLength(rowTotalPlaces, total);
        endLine();
    }
    m_StirrupsCountedGrade = gradeIndex;
    printAverageNote(averaged);
    // The same width as the longest row at default places: with `rowStart` 25 and three columns,
    // 18 + 25 + 3 = 46 when narrow and 36 + 25 + 3 - 6 = 58 when wide.
    const int lineWidth = columnWidth * count + rowStart + 3 - (wide ? 6 : 0);
    printDashes(lineWidth);
    const int passes = wide ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<int> printed;
        // With narrow columns the first pass takes columns 0, 2, 4 and the second 1, 3, 5,
        // indented by one narrow column, so each sum still ends under its own diameter.
        for (int c = pass; c < count; c += passes)
            printed.push_back(columns[std::size_t(c)]);
        gradeSum += printDiameterSums(printed, rowStart + pass * narrowColumn);
        printDashes(lineWidth);
    }
    setGradeWeight(gradeIndex, gradeSum);
    if (gradeSum > 0) {
        const QString& totalText = listText(m_aSteelListTexts, SteelListText::totalWeight);
        prtText(0, totalText);
        PrintNumber(14, gradeSum);
        endLine();
        printDashes(lineWidth);
        if (m_PlanMultiplier > 1) {
            printCopiesLine(0, textLength(totalText), 14, gradeSum);
            printDashes(lineWidth);
        }
    }
    return 0;
}

void CKoltDoc::printDiameterColumnCaptions(const std::vector<const ColumnRecord*>& captions,
                                           const std::vector<int>& columns, int columnWidth) {
    for (const ColumnRecord* record : captions) {
        kolt::prtUeberText(0, record->firstLine);
        // Compared by address, which works because `captions` holds pointers to the very records
        // that barColumn() returns; copies of the records would not match. The extra blank must
        // appear in both caption lines, or the second would shift against the first.
        if (record == &barColumn(BarColumn::length))
            kolt::headingBlanks(1);
    }
    if (m_Options.m_StabnummerAlsDurchmesser) {
        const int widest = m_BarTextWidth;
        // These blanks and the text fill the 9 places of a row total, so the captions stand over
        // the figures. Between two captions at least one blank remains, even where the text fills
        // the column.
        kolt::headingBlanks(9 - widest);
        for (const int t : columns) {
            kolt::prtUeberText(0, FormatDiameter(0, m_BarTypes[std::size_t(t)]).leftJustified(widest));
            kolt::headingBlanks(std::max(1, columnWidth - widest));
        }
    } else {
        kolt::headingBlanks(5);
        for (const int t : columns) {
            const QString diameter = FormatDiameter(1, m_BarTypes[std::size_t(t)]).trimmed();
            kolt::prtUeberText(0, QStringLiteral("D"), 1);
            kolt::prtUeberText(0, diameter);
            // Not below 1, because the table was turned down earlier for a diameter that fills its
            // column: "12.5" in a narrow one leaves 6 - 1 - 4 = 1.
            kolt::headingBlanks(columnWidth - 1 - int(diameter.size()));
        }
    }
    kolt::endHeading();
    if (!m_Columns[int(ColumnTable::steelList)].twoLines)
        return;
    for (const ColumnRecord* record : captions) {
        kolt::prtUeberText(0, record->secondLine);
        if (record == &barColumn(BarColumn::length))
            kolt::headingBlanks(1);
    }
    kolt::endHeading();
}

// Prints total lengths, weight per length and weight for the given types and returns the sum of
// the printed weights. The lengths come from m_SummeLaenge, so the rows must have been printed
// before.
double CKoltDoc::printDiameterSums(const std::vector<int>& printed, int indent) {
    const double factor = m_Options.m_Einheitenfaktor;
    const bool inch = m_Options.m_Inch != 0;
    // The label ends three characters before `indent`. A sum of 12 places that starts there ends
    // at `indent` + 9, just where a row total of 9 places ends.
    const auto label = [&](int key, int extra) {
        const QString& text = listText(m_aSteelListTexts, key);
        prtText(0, text);
        printBlanks(indent - textLength(text) - 3 + extra);
    };
    label(SteelListText::totalLengths, 0);
    for (const int t : printed)
        PrintLength(sumPlaces, m_BarTypes[std::size_t(t)].m_SummeLaenge);
    endLine();

    label(inch ? SteelListText::perInch : SteelListText::perMetre, inch ? 1 : 0);
    // A label such as "\u00d8100.25" is longer than its sum's places and keeps a blank from the weight before it;
    // the places it takes past its column come off the next label's blanks, so later weights keep their columns.
    int pastColumn = 0;
    for (const int t : printed) {
        const STAB_TYP& type = m_BarTypes[std::size_t(t)];
        if (m_Options.m_StabnummerAlsDurchmesser) {
            kolt::prtField(FormatDiameter(0, type).rightJustified(6), 6);
        } else {
            const QString diameter = FormatDiameter(2, type);
            // "12" gets 12 - 6 - 1 - 2 = 3 blanks and ends on its column. "100.25" would get -1,
            // takes the least blank of 1 and ends 2 past it; a following "12" then gets only 1
            // blank and is back in place.
            const int blanks = std::max(1, sumPlaces - weightPerLengthPlaces - 1 - textLength(diameter) - pastColumn);
            printBlanks(blanks);
            prtText(0, QStringLiteral("D"), 1);
            prtText(0, diameter);
            pastColumn += blanks + 1 + textLength(diameter) + weightPerLengthPlaces - sumPlaces;
        }
        // This line is for reading only: the weights below are worked out from m_Gewicht again,
        // not from the figure rounded here.
        if (inch)
            kolt::prtField(kolt::printedText(type.m_Gewicht / factor * 1000, "%6.2f"), weightPerLengthPlaces);
        else
            kolt::prtField(kolt::printedText(type.m_Gewicht, "%6.3f"), weightPerLengthPlaces);
    }
    endLine();

    double sum = 0;
    label(SteelListText::perDiameter, 0);
    for (const int t : printed) {
        const STAB_TYP& type = m_BarTypes[std::size_t(t)];
        sum += PrintNumber(sumPlaces, kolt::writtenDecimal(type.m_Gewicht) / factor * type.m_SummeLaenge);
    }
    endLine();
    return sum;
}

// Prints the rows in list order and leaves the sums per diameter in the bar types, where
// printDiameterSummary() picks them up for the grade's weight.
void CKoltDoc::PrintBarTableSingle(const QString& grade, double unitFactor, bool connections, int gradeIndex,
                                   bool& remarks) {
    const double factor = m_Options.m_Einheitenfaktor;
    ResetBarTypeSums(grade);
    printTitleHeading(listText(m_aSteelListTexts, SteelListText::title), grade);
    std::vector<const ColumnRecord*> captions{&barColumn(BarColumn::mark), &barColumn(BarColumn::count),
                                              &barColumn(BarColumn::diameter), &barColumn(BarColumn::length)};
    if (connections)
        captions.push_back(&barColumn(BarColumn::connections));
    captions.push_back(&barColumn(BarColumn::total));
    // A row's average sign stands between its length and its total.
    int rowWidth = 1;
    for (const ColumnRecord* record : captions)
        rowWidth += record->width;
    // The page cuts what stands past its line, and on small paper that is each row's weight and its caption. The
    // rows then go without their weights, which the diameter summary below gives.
    const bool rowWeights = rowWidth + barColumn(BarColumn::weight).width <= koltPage().g_CharsPerLine;
    if (rowWeights)
        captions.push_back(&barColumn(BarColumn::weight));
    printCaptions(captions, m_Columns[int(ColumnTable::steelList)].twoLines, QStringLiteral(" "));

    bool averaged = false;
    for (SM_POS& position : m_BarPositions) {
        STAB_TYP* type = barTypeOf(position);
        if (position.gradeText != grade || !type)
            continue;
        printMarkAndCount(position, barColumn(BarColumn::mark), barColumn(BarColumn::count));
        prtText(0, diameterCell(*type));
        const double length = printBarLength(position);
        if (connections)
            PrintConnectionMarks(position);
        const double total = takeBarRow(position, *type, length, unitFactor, gradeIndex);
        position.weightPerMetre = type->m_Gewicht;
        // Marks the type as used: printDiameterSummary() leaves out types whose m_Spalte is -1.
        // Here the value is a mark, not a column number.
        type->m_Spalte = 1;
        type->m_SummeLaenge += total;
        remarks = remarks || position.remarkCount > 0;
        printAverageSign(position, averaged);
        PrintLength(barColumn(BarColumn::total).width, total);
        // Lengths are in the list's unit: the weight per metre needs metres.
        if (rowWeights)
            printFormatted(kolt::writtenDecimal(type->m_Gewicht) * total / factor, barColumn(BarColumn::weight).format);
        endLine();
    }
    m_StirrupsCountedGrade = gradeIndex;
    printAverageNote(averaged);
    const double gradeSum = printDiameterSummary(grade);
    setGradeWeight(gradeIndex, gradeSum);
}

// printBarSumCaptions(), barSumWidth() and printBarSumRow() each choose between the inch and the
// metre column by the same option. A change to one of them needs the others, or captions, figures
// and dashes no longer agree.
void CKoltDoc::printBarSumCaptions() {
    const bool inch = m_Options.m_Inch != 0;
    const std::vector<const ColumnRecord*> captions{
        &barSumColumn(BarSumColumn::diameter), &barSumColumn(BarSumColumn::total),
        &barSumColumn(inch ? BarSumColumn::perInch : BarSumColumn::perMetre), &barSumColumn(BarSumColumn::weight)};
    printCaptions(captions, m_Columns[int(ColumnTable::steelListSums)].twoLines, QStringLiteral(" "));
}

int CKoltDoc::barSumWidth() const {
    const bool inch = m_Options.m_Inch != 0;
    return barSumColumn(BarSumColumn::diameter).width + barSumColumn(BarSumColumn::total).width +
           barSumColumn(inch ? BarSumColumn::perInch : BarSumColumn::perMetre).width +
           barSumColumn(BarSumColumn::weight).width;
}

// Prints one diameter of a sum block and returns its weight as printed, for the caller to add up.
// `past` carries how far the row has run over its columns from figure to figure.
double CKoltDoc::printBarSumRow(const STAB_TYP& type, double length) {
    const double factor = m_Options.m_Einheitenfaktor;
    const QString diameter = FormatDiameter(1, type);
    const int diameterPlaces = barSumColumn(BarSumColumn::diameter).width;
    prtText(0, diameter.leftJustified(diameterPlaces));
    // A figure wider than its column, such as the diameter 12.125 or a length that fills its places after it, takes
    // the places it lacks from the blanks of the figures after it, so that those stay under their captions.
    int past = std::max(0, textLength(diameter) - diameterPlaces);
    const int lengthPlaces = barSumColumn(BarSumColumn::total).width;
    PrintLength(lengthPlaces - past, length);
    past += printedPlaces(m_TextBuffer, lengthPlaces - past) - lengthPlaces;
    const QString& format = barSumColumn(m_Options.m_Inch ? BarSumColumn::perInch : BarSumColumn::perMetre).format;
    const double perLength = m_Options.m_Inch ? type.m_Gewicht / factor * 1000 : type.m_Gewicht;
    past = printTakingPlaces(kolt::formattedNumber(perLength, format), kolt::fieldWidth(format), past);
    const QString& weightFormat = barSumColumn(BarSumColumn::weight).format;
    // The full text stays in m_TextBuffer while printTakingPlaces() prints a shortened copy, so
    // the value read back at the end is not touched by the blanks taken away.
    m_TextBuffer = kolt::printedHalfUp(kolt::writtenDecimal(type.m_Gewicht) / factor * length, weightFormat.toStdString());
    printTakingPlaces(m_TextBuffer, kolt::fieldWidth(weightFormat), past);
    endLine();
    return kolt::leadingDouble(m_TextBuffer);
}

void CKoltDoc::printSumBlockTotal(int lineWidth, double sum, const QString& totalText) {
    printDashes(lineWidth);
    prtText(0, totalText);
    // Text, blanks and the 13 places of the sum fill the line exactly: for a width of 45 and a
    // text of 12, 45 - 12 - 13 = 20 blanks.
    printBlanks(lineWidth - textLength(totalText) - 13);
    PrintNumber(13, sum);
    endLine();
    printDashes(lineWidth);
}

void CKoltDoc::printSumBlockCopies(int lineWidth, double sum) {
    const QString& number = listText(m_aSteelListTexts, SteelListText::number);
    prtText(0, number);
    prtText(0, kolt::printedText(m_PlanMultiplier, "%4i"));
    // The 17 are the 13 places of the figure and the 4 of the number of copies, so the product
    // ends where the total above it ends.
    printBlanks(lineWidth - textLength(number) - 17);
    PrintNumber(13, sum * m_PlanMultiplier);
    endLine();
    printDashes(lineWidth);
}

// Needs the marks and lengths that the rows of this grade have left in the bar types. Returns the
// sum of the printed weights, 0 when no type was used.
double CKoltDoc::printDiameterSummary(const QString& grade) {
    const int lines = m_PlanMultiplier >= 2 ? 8 : 6;
    if (kolt::freeLines() < lines && !inDxfExport())
        ResetDrawingOrigin();
    kolt::clearHeadings();
    kolt::prtUeberText(0, listText(m_aSteelListTexts, SteelListText::totalSteel), 0, kolt::titleAttribute);
    kolt::endHeading();
    printBarSumCaptions();
    const int lineWidth = barSumWidth();
    const std::vector<bool> ofGrade = barTypesOfGrade(grade);
    std::vector<const STAB_TYP*> used;
    for (std::size_t t = 0; t < m_BarTypes.size(); ++t)
        if (ofGrade[t] && m_BarTypes[t].m_Spalte != -1)
            used.push_back(&m_BarTypes[t]);
    double sum = 0;
    for (std::size_t at = 0; at < used.size(); ++at) {
        // Room is checked again before the last two rows, so that they are not parted from the
        // total and the line for the copies. With a single row the check at the top has to do.
        if (used.size() - at == 2 && kolt::freeLines() < lines && !inDxfExport())
            ResetDrawingOrigin();
        sum += printBarSumRow(*used[at], used[at]->m_SummeLaenge);
    }
    if (sum > 0)
        printSumBlockTotal(lineWidth, sum, listText(m_aSteelListTexts, SteelListText::totalWeight));
    if (m_PlanMultiplier >= 2)
        printSumBlockCopies(lineWidth, sum);
    return sum;
}

// Prints the straight and the machined bars of the grade as separate sum blocks and then a summary
// of both. It only reads the lengths and counts held in the bar types, so it must run while these
// still belong to this grade.
void CKoltDoc::PrintProcessedBarsTable(const QString& grade) {
    struct Pass {
        int text;
        double STAB_TYP::*length;
        long long STAB_TYP::*count;
        double sum = 0;
    };
    // The member pointers let one loop serve both kinds: each pass names its heading, its length
    // and its count. The sums start at 0 and are still needed after the loop.
    Pass passes[] = {{SumBendText::straight, &STAB_TYP::m_LaengeGerade, &STAB_TYP::m_AnzahlGerade},
                     {SumBendText::machined, &STAB_TYP::m_LaengeGebogen, &STAB_TYP::m_AnzahlGebogen}};
    const int copyLines = m_PlanMultiplier >= 2 ? 2 : 0;
    const int lineWidth = barSumWidth();
    const std::vector<bool> ofGrade = barTypesOfGrade(grade);
    // By reference, because the summary reads the sums stored in `passes`; a copy would lose them.
    for (Pass& pass : passes) {
        std::vector<const STAB_TYP*> types;
        for (std::size_t t = 0; t < m_BarTypes.size(); ++t)
            if (ofGrade[t] && m_BarTypes[t].m_Spalte != -1 && m_BarTypes[t].*pass.count > 0)
                types.push_back(&m_BarTypes[t]);
        if (types.empty())
            continue;
        // Asks for room for the whole block, not just its start: five types with two copies need 5
        // + 6 + 2 = 13 lines.
        if (kolt::freeLines() < int(types.size()) + 6 + copyLines && !inDxfExport())
            ResetDrawingOrigin();
        kolt::clearHeadings();
        printTitleHeading(listText(m_aSumBendTexts, pass.text), grade);
        printBarSumCaptions();
        for (const STAB_TYP* type : types)
            pass.sum += printBarSumRow(*type, type->*pass.length);
        if (pass.sum > 0) {
            printSumBlockTotal(lineWidth, pass.sum, listText(m_aSteelListTexts, SteelListText::totalWeight));
            if (m_PlanMultiplier > 1)
                printSumBlockCopies(lineWidth, pass.sum);
        }
    }
    if (kolt::freeLines() < 7 + copyLines && !inDxfExport())
        ResetDrawingOrigin();
    kolt::clearHeadings();
    printTitleHeading(listText(m_aSumBendTexts, SumBendText::summary), grade);
    qvx_prt_newpage(20, 0);
    double total = 0;
    for (const Pass& pass : passes) {
        // A kind without weight has no line in the summary. The others are added as their rows
        // were printed, so the total agrees with the two blocks above.
        if (!(pass.sum > 0))
            continue;
        const QString& text = listText(m_aSumBendTexts, pass.text);
        prtText(0, text);
        printBlanks(lineWidth - textLength(text) - 13);
        PrintNumber(13, pass.sum);
        endLine();
        total += pass.sum;
    }
    if (total > 0)
        printSumBlockTotal(lineWidth, total, listText(m_aSteelListTexts, SteelListText::totalWeight));
    if (m_PlanMultiplier >= 2)
        printSumBlockCopies(lineWidth, total);
}
