// The lists that follow the tables of a steel list: connecting elements, remarks, spacers and mount parts.

#include <algorithm>
#include <cmath>

#include "document/kolt_doc.h"
#include "print/list_columns.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "print/text_cells.h"
#include "reader/numbers.h"
#include "reader/tokens.h"

using kolt::endLine;
using kolt::printBlanks;
using kolt::printDashes;
using kolt::prtText;

namespace {

// The values index the records of the spacer columns. The first five make up the table; the last
// two serve the remarks block below it, so they do not count towards the table's width.
enum SpacerColumn { spacerMark, spacerNumber, spacerType, spacerPerPiece, spacerWeight, spacerRemarkMark, spacerComment };
enum MountPartColumn { partMark, partAmount, partUnit, partTerm, partMaterial, partOrder };

constexpr int connectionsKind = 1, spacersKind = 3;
constexpr int listTitle = 0, spacerSum = 6, numberText = 19;

/// The amount without trailing zeros and decimal point, right-aligned where the format put it.
QString trimmedAmount(const QString& formatted) {
    // "  12.500" becomes "    12.5" and "   3.000" becomes "       3": the width of the formatted
    // text is kept. Zeros are cut only after a decimal point was found, so "100" stays as it is.
    QString amount = formatted;
    if (amount.contains(QLatin1Char('.'))) {
        while (amount.endsWith(QLatin1Char('0'))) amount.chop(1);
        if (amount.endsWith(QLatin1Char('.')))
            amount.chop(1);
    }
    return amount.rightJustified(int(formatted.size()));
}

/// Widens the working widths of the mark, unit, term and material columns to the longest of `parts`, from the
/// widths of their captions, and narrows the term column to fit the line. Where the term column starts.
int fitMountPartColumns(std::vector<ColumnRecord>& records, const std::vector<EINBAUTEIL>& parts, int perLine) {
    // Each call starts again from the caption width, so a term column narrowed for an earlier list
    // does not carry over. The amount and order-number columns are not widened.
    const auto widen = [&](MountPartColumn column, auto field) {
        ColumnRecord& record = records[std::size_t(column)];
        record.widthCopy = record.width;
        for (const EINBAUTEIL& part : parts)
            record.widthCopy = std::max(record.widthCopy, kolt::shownWidth(part.*field));
    };
    widen(partMark, &EINBAUTEIL::position);
    widen(partUnit, &EINBAUTEIL::unit);
    widen(partTerm, &EINBAUTEIL::description);
    widen(partMaterial, &EINBAUTEIL::material);
    const auto widest = [&](int c) { return std::max(records[std::size_t(c)].width, records[std::size_t(c)].widthCopy); };
    // The line: mark, amount, two blanks, unit, term, a blank, material, a blank, order number.
    const int termStart = widest(partMark) + widest(partAmount) + widest(partUnit) + 3;  // counted from 1
    // With mark 6, amount 10 and unit 4 the term starts at column 23. A term of 30, material of 10
    // and order number of 12 then need 22 + 30 + 1 + 10 + 1 + 12 = 76 characters.
    const int needed = termStart - 1 + widest(partTerm) + 1 + widest(partMaterial) + 1 + widest(partOrder);
    // Only the term column gives way. On a line of 70 characters the 30 of the example become 70 +
    // 30 - 76 = 24. The result may drop below zero, so its users clamp it.
    if (perLine < needed)
        records[partTerm].widthCopy = perLine + records[partTerm].widthCopy - needed;
    return termStart;
}

/// The row of a mount part, and the rest of a term too long for its column on a line of its own.
QStringList mountPartLines(const std::vector<ColumnRecord>& records, const EINBAUTEIL& part, int termStart) {
    const int termWidth = records[partTerm].widthCopy;
    // The cut is asked for four characters short of the column: a column of 24 shows 20 characters
    // of the term, and its cell is then padded to 25 with the blank before the material.
    const int shownTerm = std::max(termWidth - 4, 0);
    const int termCut = kolt::lineCutAt(part.description, shownTerm);
    QString row = kolt::paddedCell(part.position, records[partMark].widthCopy, true);
    // Halves rounded up as written: 1.0005 lies a hair below its half in binary.
    row += trimmedAmount(kolt::printedHalfUp(part.quantity, records[partAmount].format.toStdString()));
    row += QStringLiteral("  ");
    row += kolt::paddedCell(part.unit, records[partUnit].widthCopy, true);
    // The term's tags still open at the cut are closed here, so that the material prints plain, and open its rest.
    row += kolt::paddedCell(part.description.left(termCut) + kolt::tagsClosingAt(part.description, termCut),
                            termWidth + 1, true);
    row += kolt::paddedCell(part.material, records[partMaterial].widthCopy + 1, true);
    row += part.partProperty;  // the order-number column
    if (termCut >= part.description.size())
        return {row};
    // The rest is indented by the columns before the term, 22 blanks for a term starting at column
    // 23, and is printed whole without a second cut.
    return {row, QString(std::max(termStart - 1, 0), QLatin1Char(' ')) + kolt::tagsOpenAt(part.description, termCut) +
                     part.description.mid(termCut)};
}

}  // namespace

const ColumnRecord& CKoltDoc::connectionColumn(ConnectionColumn which) const {
    return column(ColumnTable::connectingElements, int(which));
}

// Prints the rows of the bars of one grade. The captions are heading lines, so they come back atop
// each further page, and the legend after the rows explains just the kinds that occurred.
void CKoltDoc::printConnectingElements(const QString& grade) {
    using enum ConnectionColumn;
    const auto& records = m_Columns[int(ColumnTable::connectingElements)];
    PrintTextFile(false, m_aListHeadFile[connectionsKind]);
    kolt::prtUeberText(0, listText(m_aConnElemTexts, listTitle), 0, kolt::titleAttribute);
    kolt::endHeading();
    const auto captionLine = [&](QString ColumnRecord::*line) {
        kolt::prtUeberText(0, connectionColumn(mark).*line);
        kolt::prtUeberText(0, connectionColumn(number).*line);
        kolt::headingBlanks(2);
        for (const ConnectionColumn c : {type, text, material}) kolt::prtUeberText(0, connectionColumn(c).*line);
        kolt::headingBlanks(5);
        kolt::prtUeberText(0, connectionColumn(orderNumber).*line);
        kolt::endHeading();
    };
    captionLine(&ColumnRecord::firstLine);
    if (records.twoLines)
        captionLine(&ColumnRecord::secondLine);
    // The 7 are the two blanks after the number and the five before the order number in the
    // caption. Rows are padded to this width, so changing the blanks in one place moves the order
    // numbers away from their caption.
    int tableWidth = 7;
    for (const ConnectionColumn c : {mark, number, type, text, material}) tableWidth += connectionColumn(c).width;

    bool kinds[4] = {};
    for (const SM_POS& position : m_BarPositions) {
        if (position.gradeText != grade)
            continue;
        for (const auto& [element, count] : connectionRows(position)) {
            printConnectionRow(position, *element, count, tableWidth);
            // Kinds outside 0 to 3 are clamped so that they stay inside the array: a kind of 5
            // counts as 3. Entry 0 is set but gets no legend.
            kinds[std::clamp(element->kind, 0, 3)] = true;
        }
    }
    if (kinds[1] || kinds[2] || kinds[3]) {
        prtText(0, QStringLiteral(" "));
        endLine();
        for (int kind = 1; kind <= 3; ++kind) {
            if (!kinds[kind])
                continue;
            prtText(0, connectionLegend(kind));
            endLine();
        }
    }
    PrintTextFile(false, m_aListTailFile[connectionsKind]);
}

// The pointer leads into m_Connectors and holds only as long as that vector is not changed. An
// index outside the list gives null, just as a used-up element does.
const VERB_ELEM* CKoltDoc::connector(int index) const {
    // Elements that a subtracted list took down to 0 are not printed.
    const bool counted = index >= 0 && index < int(m_Connectors.size()) && m_Connectors[std::size_t(index)].count > 0;
    return counted ? &m_Connectors[std::size_t(index)] : nullptr;
}

std::vector<std::pair<const VERB_ELEM*, int>> CKoltDoc::connectionRows(const SM_POS& position) const {
    // Elements of one kind and name, at either end or from a repeated line, print as one row of all their pieces.
    std::vector<std::pair<const VERB_ELEM*, int>> rows;
    for (const ConnectorUse& use : position.connectorUses) {
        const VERB_ELEM* element = connector(use.index);
        if (!element || use.count <= 0)
            continue;
        // Only kind and name are compared. Material and order number of the row come from the
        // element met first, and the rows keep the order of first use. Uses of 4 and 2 pieces of
        // the same element give one row of 6.
        const auto same = std::find_if(rows.begin(), rows.end(), [element](const auto& row) {
            return row.first->kind == element->kind && row.first->description == element->description;
        });
        if (same != rows.end())
            same->second += use.count;
        else
            rows.emplace_back(element, use.count);
    }
    return rows;
}

void CKoltDoc::printConnectionRow(const SM_POS& position, const VERB_ELEM& element, int count, int tableWidth) {
    using enum ConnectionColumn;
    QString row = kolt::formattedText(position.mark, connectionColumn(mark).format);
    row += kolt::formattedNumber(count, connectionColumn(number).format);
    row += QStringLiteral("  ");
    const QString legend = connectionLegend(element.kind);
    QString diameter;
    if (const STAB_TYP* barType = barTypeOf(position))
        diameter = FormatDiameter(2, *barType);
    // The type cell joins the first character of the legend, an underscore and the diameter.
    // Without a bar type the diameter stays empty and the cell ends at the underscore.
    row += kolt::formattedText(kolt::firstCharacter(legend) + QLatin1Char('_') + diameter,
                               connectionColumn(type).format);
    row += kolt::formattedText(element.description, connectionColumn(text).format);
    row += element.material;
    // The material is appended without a format, so the row's length varies and is filled up here.
    // A row already wider than the table gets no blanks, and its order number follows directly.
    row += QString(std::max(tableWidth - kolt::shownWidth(row), 0), QLatin1Char(' '));
    row += element.orderNumber;
    prtText(0, row);
    endLine();
}

void CKoltDoc::printRemarksBlock(ColumnTable group, const std::vector<SM_POS>& positions, const QString& grade) {
    // The captions of the table before would otherwise be repeated atop the pages of the remarks.
    kolt::clearHeadings();
    printRemarksCaption(group, 0);
    const ColumnRecord& mark = column(group, 0);
    for (const SM_POS& position : positions)
        if (position.gradeText == grade && position.remarkCount > 0)
            printRemarkLines(position.mark, mark, position.firstRemark, position.remarkCount);
}

// The mark's column is given by its index and the comment's column must be the next one. The block
// of a table's own group starts at 0, the spacers' at spacerRemarkMark.
void CKoltDoc::printRemarksCaption(ColumnTable group, int firstColumn) {
    const ColumnRecord& mark = column(group, firstColumn);
    const ColumnRecord& comment = column(group, firstColumn + 1);
    kolt::prtUeberText(0, mark.firstLine, 0, kolt::titleAttribute);
    kolt::prtUeberText(0, comment.firstLine + QLatin1Char(' '));
    kolt::endHeading();
    if (m_Columns[int(group)].twoLines) {
        kolt::prtUeberText(0, mark.secondLine);
        kolt::prtUeberText(0, comment.secondLine);
        kolt::endHeading();
    }
}

// The remarks of a row are a run of `count` entries in m_Remarks from `first`. The mark stands on
// the first line only, and later lines are indented by its width. The run ends at the first index
// outside the list, so a negative `first` prints nothing.
void CKoltDoc::printRemarkLines(const QString& markText, const ColumnRecord& mark, int first, int count) {
    for (int at = 0; at < count; ++at) {
        const int index = first + at;
        if (index < 0 || index >= int(m_Remarks.size()))
            break;
        if (at == 0)
            prtText(0, kolt::formattedText(markText, mark.format));
        else
            printBlanks(mark.width);
        prtText(0, m_Remarks[std::size_t(index)].text);
        endLine();
    }
}

void CKoltDoc::printSpacerList(bool pageHead) {
    const KoltModuleOptions& module = koltModuleOptions();
    // Weight and counts are reset before the early return, so that a list without spacers does not
    // keep the figures of an earlier run. The types themselves stay, with a count of 0.
    m_SpacerWeight = 0;
    for (ABST_TYP& type : m_SpacerTypes) type.m_Anzahl = 0;
    if (m_Spacers.empty())
        return;
    // `pageHead` says that the page already has its head; a new page is started only when it has
    // none.
    if (!pageHead)
        PrintPageHead();
    // The first option wins when both are set. With neither, channelB keeps its number and merely
    // loses a negative sign below.
    if (module.g_MattenlisteSpeichern == 1)
        m_Output.channelB = 2;
    else if (module.g_StahllisteSpeichern == 1)
        m_Output.channelB = 1;
    m_Output.channelB = std::abs(m_Output.channelB);

    const auto col = [&](int index) -> const ColumnRecord& { return column(ColumnTable::spacers, index); };
    PrintTextFile(false, m_aListHeadFile[spacersKind]);
    kolt::prtUeberText(0, listText(m_aSpacerTexts, listTitle), 0, kolt::titleAttribute);
    kolt::endHeading();
    const auto captionLine = [&](QString ColumnRecord::*line) {
        kolt::prtUeberText(0, col(spacerMark).*line);
        kolt::prtUeberText(0, col(spacerNumber).*line);
        kolt::headingBlanks(2);
        for (const int c : {spacerType, spacerPerPiece, spacerWeight}) kolt::prtUeberText(0, col(c).*line);
        kolt::endHeading();
    };
    captionLine(&ColumnRecord::firstLine);
    if (m_Columns[int(ColumnTable::spacers)].twoLines)
        captionLine(&ColumnRecord::secondLine);
    // The 2 are the blanks between number and type, which captions and rows print alike. Dashes
    // and sums are placed by this width.
    int tableWidth = 2;
    for (const int c : {spacerMark, spacerNumber, spacerType, spacerPerPiece, spacerWeight}) tableWidth += col(c).width;

    double total = 0;
    bool remarks = false;
    for (const ABSTANDHALTER& spacer : m_Spacers) {
        countSpacer(spacer);
        prtText(0, kolt::formattedText(spacer.name, col(spacerMark).format));
        kolt::prtField(kolt::formattedNumber(spacer.count, col(spacerNumber).format), kolt::fieldWidth(col(spacerNumber).format));
        printBlanks(2);
        prtText(0, kolt::formattedText(spacer.type, col(spacerType).format));
        // A weight per piece is a single-precision number a hair off the decimal typed: 0.0155 kg prints 0.016.
        const double perPiece = kolt::writtenDecimal(spacer.weightPerPiece);
        printFormatted(perPiece, col(spacerPerPiece).format);
        // The total adds up the unrounded products and not the figures printed in the rows, so it
        // can differ in the last place from a sum of the printed column.
        const double weight = spacer.count * perPiece;
        printFormatted(weight, col(spacerWeight).format);
        endLine();
        total += weight;
        remarks = remarks || spacer.remarkCount > 0;
    }
    printDashes(tableWidth);
    const QString& sum = listText(m_aSpacerTexts, spacerSum);
    // Places the sum so that 12 characters remain for the number up to the table's right edge. For
    // a table of 60 and a label of 5 that is 43 blanks. A table too narrow for this gets none.
    printBlanks(tableWidth - 12 - int(sum.size()));
    prtText(0, sum);
    // The value PrintNumber returns is kept, and the total for several plans below multiplies it
    // instead of the raw total.
    m_SpacerWeight = PrintNumber(12, total);
    endLine();
    printDashes(tableWidth);
    if (m_PlanMultiplier > 1) {
        const QString& number = listText(m_aSteelListTexts, numberText);
        prtText(0, number);
        prtText(0, kolt::printedText(m_PlanMultiplier, "%4i"));
        // The 17 are four characters of the multiplier and 13 of the number. With a table of 60
        // and a label of 6, 37 blanks make the line end at the table's edge.
        printBlanks(tableWidth - 17 - int(number.size()));
        PrintNumber(13, m_SpacerWeight * m_PlanMultiplier);
        endLine();
        printDashes(tableWidth);
    }
    if (remarks && m_Options.m_BemerkungInStahlliste == 1) {
        // From here on the remarks' captions replace the table's as heading lines. The block
        // appears only if the option is set and at least one spacer has a remark.
        kolt::clearHeadings();
        printRemarksCaption(ColumnTable::spacers, spacerRemarkMark);
        for (const ABSTANDHALTER& spacer : m_Spacers)
            if (spacer.remarkCount > 0)
                printRemarkLines(spacer.name, col(spacerRemarkMark), spacer.firstRemark, spacer.remarkCount);
    }
    PrintTextFile(false, m_aListTailFile[spacersKind]);
    // Only the lowest bit decides: a value of 3 prints the count table, a value of 2 does not.
    if (koltModuleOptions().g_SummeBiegeListe & 1)
        OutputCountTable();
}

// Adds the pieces to the type of the same name: 10 and 15 pieces give 25. A new type takes its
// weight per piece from the first spacer that names it, and later ones do not change it.
// printSpacerList sets the counts to 0 first, so printing again does not double them.
void CKoltDoc::countSpacer(const ABSTANDHALTER& spacer) {
    const auto type = std::find_if(m_SpacerTypes.begin(), m_SpacerTypes.end(),
                                   [&](const ABST_TYP& candidate) { return candidate.m_Name == spacer.type; });
    if (type != m_SpacerTypes.end())
        type->m_Anzahl += spacer.count;
    else
        m_SpacerTypes.push_back({spacer.type, spacer.weightPerPiece, spacer.count});
}

void CKoltDoc::PrintMountParts(int count, std::vector<EINBAUTEIL>& parts) {
    if (parts.empty())
        return;
    // Only the document's own list is sorted, recognised by its address; another list prints in
    // the order given. The parameter must therefore stay a reference, since a copy would never
    // match.
    if (&parts == &m_MountParts)
        SortMountParts();
    auto& records = m_Columns[int(ColumnTable::mountParts)].records;
    // Column records are read by index up to the order number, so with fewer of them the list is
    // left out altogether.
    if (records.size() <= std::size_t(partOrder))
        return;
    // This sets the working widths that both the captions and the rows use, so it has to run
    // before either is built.
    const int termStart = fitMountPartColumns(records, parts, koltPage().g_CharsPerLine);

    kolt::prtUeberText(0, listText(m_aMountPartTexts, listTitle), 0, kolt::titleAttribute);
    if (count > 1)
        kolt::prtUeberText(0, QStringLiteral(" (") + listText(m_aSteelListTexts, numberText) +
                                  kolt::printedText(count, "%4i") + QLatin1Char(')'));
    kolt::endHeading();
    const auto captionLine = [&](QString ColumnRecord::*line) {
        for (int c = partMark; c <= partOrder; ++c) {
            // A caption is as wide as its column, also where a narrow line narrows the term column.
            const ColumnRecord& record = records[std::size_t(c)];
            // Pads a short caption and cuts a long one. The clamp keeps a term width that fell
            // below zero from being passed on. The blanks added below match those in the rows: two
            // after the amount, one each after term and material.
            kolt::prtUeberText(0, (record.*line).leftJustified(std::max(record.widthCopy, 0), QLatin1Char(' '), true));
            if (c == partAmount)
                kolt::headingBlanks(2);
            if (c == partTerm || c == partMaterial)
                kolt::headingBlanks(1);
        }
        kolt::endHeading();
    };
    captionLine(&ColumnRecord::firstLine);
    if (m_Columns[int(ColumnTable::mountParts)].twoLines)
        captionLine(&ColumnRecord::secondLine);

    for (const EINBAUTEIL& part : parts) {
        // A part gives one line, or two when its term did not fit.
        const QStringList lines = mountPartLines(records, part, termStart);
        for (const QString& line : lines) {
            prtText(0, line);
            endLine();
        }
    }
}
