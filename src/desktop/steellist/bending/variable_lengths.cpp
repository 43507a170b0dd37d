// The graduated lengths of a bending-list position: one row per variant with its name, count, length and the
// values of its variable segments, in blocks side by side.

#include <algorithm>

#include "bending/bending_list.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "reader/value_limits.h"
#include "settings/string_table.h"

namespace {

constexpr int nameKind = 1, countKind = 2, lengthKind = 3, sectionKind = 4;
/// Column numbers of the segment columns start here, after every fixed column: segment k's value column is
/// numbered 2k above it, its radius column 2k + 1.
constexpr int segmentNumbers = 100000;
constexpr int headLayer = 18;
/// Rows a block wants before the table is spread over more blocks.
constexpr int rowsWorthABlock = 4;
/// Lines kept free under the first block of a page.
constexpr int reservedLines = 5;

// Free forms number their segments from 1, other shapes letter them from a, so k = 2 gives 3 or c.
// Shape 25 has a for k = 0 and R for any other k.
QString segmentLetter(int shapeNumber, int k) {
    if (isFreeFormShape(shapeNumber))
        return QStringLiteral("   -%1-").arg(k + 1);
    const QChar letter = shapeNumber == 25 ? (k == 0 ? QChar(u'a') : QChar(u'R')) : QChar(u'a' + k);
    return QStringLiteral("   -%1-").arg(letter);
}

}  // namespace

// Returns copies, so the normalising leaves m_Variants as it was. Both bounds are clamped to the
// stored variants: with 10 of them, a first of 8 and a count of 5 yield the last 2, and a negative
// count yields none.
std::vector<VARL> CKoltDoc::PictureVariants(const SM_POS& position) const {
    const int first = std::clamp(position.firstVariant, 0, int(m_Variants.size()));
    const int count = std::clamp(position.variantCount, 0, int(m_Variants.size()) - first);
    std::vector<VARL> rows(m_Variants.begin() + first, m_Variants.begin() + first + count);
    // Without a valid shape there is no slot order to map to, so the rows go back as stored.
    if (position.shapeIndex < 0 || std::size_t(position.shapeIndex) >= m_Shapes.size())
        return rows;
    const BIEGEFORM& letterShape = m_Shapes[std::size_t(position.shapeIndex)];
    for (VARL& row : rows)
        row = kolt::NormaliseVariantForNorm(letterShape, row, m_Norm);
    return rows;
}

// Reads the flags and number of m_CurrentShape, so that has to be the position's shape before the
// call. The segment columns end up behind the fixed ones, wherever the layout has their pattern.
void CKoltDoc::buildVariableColumns(std::span<const VARL> rows) {
    const TableLayout& layout = m_Layouts[int(LayoutTable::variable)];
    std::vector<SPALTE> records;
    SPALTE section;
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
        SPALTE record = layout.columns[k];
        // variableCell takes numbers from segmentNumbers upwards for segment columns, so a layout
        // number has to stay below 10000 to remain a fixed column after this step.
        record.m_Nummer *= 10;
        // A hidden column keeps its record and loses its width; the head and the rows pass over
        // columns without width. A hidden pattern hands its zero width on to the segment columns
        // copied from it.
        if (record.m_Sichtbar == 0)
            record.m_Breite = 0;
        if (k > 0 && record.m_Id == sectionKind) {
            section = record;  // the pattern of the segment columns
            continue;
        }
        records.push_back(record);
    }
    const BIEGEFORM& shape = m_CurrentShape;
    for (int k = 0; k < kolt::segmentCount; ++k) {
        if (shape.flags[std::size_t(k)] != 1)
            continue;
        SPALTE column = section;
        column.m_Id = sectionKind;
        column.m_Nummer = segmentNumbers + 2 * k;
        column.m_Zeilen = 1;
        column.m_Titel = {};
        column.m_Titel[0] = segmentLetter(shape.shapeNumber, k);
        records.push_back(column);
        // The value column is already stored as a copy, so changing the number here turns the same
        // record into the radius column: for k = 2, 100004 becomes 100005.
        if (anyRadius(rows, k)) {
            column.m_Nummer += 1;
            column.m_Titel[0] = QStringLiteral("   -r%1-").arg(k + 1);
            records.push_back(column);
        }
    }
    // Captions and values are fitted while m_Breite is still a width. Placing comes last: it takes
    // the records over, and from then on m_Breite is compared with right edges.
    fitCaptions(std::span(records).subspan(1), printedCharWidth(koltPage()), koltPage().g_ColumnScale);
    fitVariableValues(records, rows);
    m_VariableColumns = placeColumns(std::move(records), koltPage().g_ColumnScale);
}

// Draws the captions of all blocks downwards from g_CurrentY and leaves it on the last caption
// line. With three lines in the tallest caption it moves down by 2 H, and the first row follows
// one H lower.
void CKoltDoc::PrintVariableLengthHead(int x0, int blocks, int blockStep) {
    PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    int lines = 1;
    for (int block = 0; block < blocks; ++block) {
        const int left = x0 + block * blockStep;
        for (int k = 1; k <= m_VariableColumns.last(); ++k) {
            const SPALTE& column = m_VariableColumns.columns[std::size_t(k)];
            if (column.m_Breite == m_VariableColumns.right(k - 1))
                continue;
            const bool name = column.m_Id == nameKind;
            // Names are set from the column's left edge, numbers from its right edge;
            // printVariableRow does the same, so captions and values line up.
            const int x = left + (name ? m_VariableColumns.right(k - 1) : column.m_Breite);
            for (int line = 0; line < std::min(column.m_Zeilen, int(column.m_Titel.size())); ++line)
                drawCellAt(name ? 1 : 3, x, page.g_CurrentY - line * H, column.m_Titel[std::size_t(line)]);
            lines = std::max(lines, column.m_Zeilen);
        }
    }
    page.g_CurrentY -= H * (lines - 1);
}

void CKoltDoc::PrintVariableLengthTable(int index) {
    const SM_POS& position = m_BarPositions[std::size_t(index)];
    // The variants' lengths take the millimetre switch of the bending shapes.
    const MillimetreScope millimetres(m_Options, m_Options.m_BendingshapeMm);
    PageGeometry& page = koltPage();
    const BendingListState& state = m_BendingList;
    const int H = page.g_CharHeight;
    SetTextSize(2);
    int x0 = state.x(state.pictureBefore) + H / 2;
    // The variants come before the columns, because radius columns and widths depend on their
    // values.
    const std::vector<VARL> variants = PictureVariants(position);
    buildVariableColumns(variants);
    const int blockWidth = m_VariableColumns.right(m_VariableColumns.last()) + H / 3;
    const int blockStep = blockWidth + 2 * H;
    const int rows = int(variants.size());
    // The last block needs no gap of 2 H behind it, so one gap is added to the width before
    // dividing. With H = 30, a step of 400 and a width of 1540 this gives 1600 / 400 = 4 blocks,
    // which end exactly at 1540.
    int blocks = std::max(1, (state.columnsWidth + 2 * H) / std::max(blockStep, 1));
    // The option caps the number, with at least one block left. The loop then drops blocks that
    // would be too short: 12 rows in 3 blocks are 4 each, so 2 blocks of 6 remain.
    blocks = std::max(1, std::min(blocks, m_Options.m_VariableAnzahlSpalten));
    while (blocks > 1 && rows / blocks <= rowsWorthABlock) --blocks;
    const int end = x0 + blocks * blockStep - 2 * H;
    // Moves the table left by what sticks out on the right, but not past the left edge of the
    // page.
    if (end > page.g_TableWidth)
        x0 = std::max(0, x0 - (end - page.g_TableWidth));

    int free = (page.g_CurrentY - page.g_PageBottom) / H - reservedLines;
    if (free < 1) {
        breakBendingPageBelow();
        free = (page.g_CurrentY - page.g_PageBottom) / H;
    }
    // A table wider than the picture column reaches over the columns after it: their lines stop above it
    // instead of striking its values.
    const auto leaveLineGap = [&](int from, int to) {
        m_BendingList.lineGaps.push_back({x0 - H / 3, x0 + blocks * blockStep - 2 * H, from, to});
    };
    int pageTop = page.g_CurrentY;
    // Rounds up so that the blocks hold all rows if the page has room: 13 rows in 3 blocks give 12
    // / 3 + 1 = 5, filled as 5, 5 and 3.
    int perBlock = std::max(1, std::min(free, (rows - 1) / blocks + 1));
    if (free > 2)
        PrintVariableLengthHead(x0, blocks, blockStep);
    int top = page.g_CurrentY;
    int lowest = top;
    // The inner loops advance the row. Since blocks and perBlock are at least 1, each pass prints
    // something and the loop ends.
    for (int row = 0; row < rows;) {
        for (int block = 0; block < blocks && row < rows; ++block) {
            int y = top;
            for (int line = 0; line < perBlock && row < rows; ++line, ++row) {
                y -= H;
                printVariableRow(variants[std::size_t(row)], row, x0 + block * blockStep, y);
                lowest = std::min(lowest, y);
            }
        }
        if (row >= rows)
            break;
        page.g_CurrentY = top - (perBlock + 2) * H;
        drawTableLine(0, page.g_CurrentY, page.g_TableWidth, page.g_CurrentY);
        // The gap has to be noted before the page changes, as it needs the heights of the page
        // being left; pageTop is read anew afterwards.
        leaveLineGap(pageTop, page.g_CurrentY);
        ContinuePictureOnNewPage();
        page.g_CurrentY -= H / 3;
        repeatPositionMark(position);
        // Blocks moved left under the position's column would have their captions over the mark.
        if (state.shown(BendingColumn::mark) && x0 < state.x(state.columnOf[BendingColumn::mark]))
            page.g_CurrentY -= H;
        pageTop = page.g_CurrentY;
        PrintVariableLengthHead(x0, blocks, blockStep);
        // Measured after the head has moved g_CurrentY, so its lines are already taken off. The
        // remaining rows are then shared out afresh: 7 rows in 3 blocks give 3 per block.
        const int room = std::max(1, (page.g_CurrentY - page.g_PageBottom) / H);
        perBlock = std::max(1, std::min(room, (rows - row - 1) / blocks + 1));
        top = lowest = page.g_CurrentY;
    }
    page.g_CurrentY = lowest - H / 3 - H;
    leaveLineGap(pageTop, page.g_CurrentY);
}

void CKoltDoc::PrintVariantsNotSentLine() {
    constexpr int variantsNotSentText = 222;
    PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    SetTextSize(2);
    drawCell(1, m_BendingList.x(m_BendingList.pictureBefore) + H / 2, koltString(variantsNotSentText));
    page.g_CurrentY -= 4 * H / 3;
}

// Names the position again on a continuation page. Text size 2 is restored at the end because the
// head and rows that follow are set in it, while the layer stays at headLayer.
void CKoltDoc::repeatPositionMark(const SM_POS& position) {
    const BendingListState& state = m_BendingList;
    if (!state.shown(BendingColumn::mark))
        return;
    koltDxf().g_DxfLayer = headLayer;
    SetTextSize(3);
    const int k = state.columnOf[BendingColumn::mark];
    drawCell(1, state.x(k - 1) + koltPage().g_CharHeight / 4, position.mark);
    SetTextSize(2);
}

bool CKoltDoc::anyRadius(std::span<const VARL> rows, int segment) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const VARL& variant) { return variant.radii[std::size_t(segment)] > 0; });
}

// Both the width fitting and the printing take their text from here, so a change of format also
// changes the measured widths. Number 100005 is offset 5: segment 2, and odd, hence its radius.
QString CKoltDoc::variableCell(const SPALTE& column, const VARL& variant, int row) const {
    if (column.m_Nummer >= segmentNumbers) {
        // A segment's value column, or behind it its radius column, which a row without a radius leaves empty.
        const auto segment = std::size_t((column.m_Nummer - segmentNumbers) / 2);
        if ((column.m_Nummer - segmentNumbers) % 2 == 0 && kolt::isAngleValue(m_CurrentShape.shapeNumber, segment))
            return FormatAngle(variant.values[segment]);
        if ((column.m_Nummer - segmentNumbers) % 2 == 0)
            return FormatLength(1, inListUnit(variant.values[segment]));
        return variant.radii[segment] > 0 ? FormatLength(6, inListUnit(variant.radii[segment])) : QString();
    }
    switch (column.m_Id) {
    // An unnamed variant shows its place in the whole table, counted on across blocks and pages.
    case nameKind: return variant.name.isEmpty() ? QString::number(row + 1) : variant.name;
    case countKind: return QString::number(variant.count);
    case lengthKind: return FormatLength(1, inListUnit(variant.length));
    default: return {};
    }
}

void CKoltDoc::fitVariableValues(std::vector<SPALTE>& records, std::span<const VARL> rows) const {
    // Record 0 is no printed column; columns count from 1 here as in the head and the rows.
    for (std::size_t k = 1; k < records.size(); ++k) {
        if (records[k].m_Breite <= 0)
            continue;
        int widest = 0;
        for (std::size_t row = 0; row < rows.size(); ++row)
            widest = std::max(widest, int(variableCell(records[k], rows[row], int(row)).size()));
        fitWidth(records[k], widest, printedCharWidth(koltPage()), koltPage().g_ColumnScale);
    }
}

void CKoltDoc::printVariableRow(const VARL& variant, int row, int left, int y) {
    for (int k = 1; k <= m_VariableColumns.last(); ++k) {
        const SPALTE& column = m_VariableColumns.columns[std::size_t(k)];
        // The same test as in the head, so a column without width loses both its caption and its
        // values.
        if (column.m_Breite == m_VariableColumns.right(k - 1))
            continue;
        const bool name = column.m_Nummer < segmentNumbers && column.m_Id == nameKind;
        const QString text = variableCell(column, variant, row);
        if (!text.isEmpty())
            drawCellAt(name ? 1 : 3, left + m_VariableColumns.right(name ? k - 1 : k), y, text);
    }
}
