// The tables and lines under a bending-list row: the coordinates of a free form, the graduated lengths of a
// position, its remarks and the closing angle of a stirrup; and the page break of the bending lists.

#include <algorithm>
#include <cmath>

#include "bending/bending_list.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "reader/numbers.h"
#include "qvx/report/c_api.h"
#include "qvx/t/user_dialogs.h"

namespace {

constexpr int tableLayer = 19;
constexpr int commentHeading = 17, angleText = 14, degreeText = 15;

/// The columns of the coordinate table.
namespace CoordinateColumn {
constexpr int number = 1, dx = 2, dy = 3, dz = 4, length = 5, angle = 6, radius = 7, chord = 8, rise = 9, sector = 10;
constexpr int kinds = 11;
}  // namespace CoordinateColumn

/// The texts of one row of the coordinate table, by column kind.
using CoordinateCells = std::array<QString, CoordinateColumn::kinds>;
static_assert(CoordinateColumn::kinds == 11, "the document declares the rows with this size");

/// Widens each shown column of `records` to hold the widest of its values in `rows`, so that a value never
/// touches the one beside it; `charWidth` is that of the table's text.
void fitValues(std::vector<SPALTE>& records, const std::vector<CoordinateCells>& rows, int charWidth, float scale) {
    for (std::size_t k = 1; k < records.size(); ++k) {
        SPALTE& record = records[k];
        const int kind = record.m_Id;
        if (record.m_Breite <= 0 || kind <= 0 || kind >= CoordinateColumn::kinds)
            continue;
        int widest = 0;
        for (const CoordinateCells& row : rows)
            widest = std::max(widest, int(row[std::size_t(kind)].size()));
        fitWidth(record, widest, charWidth, scale);
    }
}

/// The length that row `row` (from 1) of `rows` shows for the segment `length` ending at its point. Both legs of
/// a hook of type 4 show the hook length, which they make together: the table gives it once, on the row of the
/// outer leg (the second row at the start, the last at the end), and leaves the inner leg's row empty.
double lengthOnRow(double length, int row, int rows, const BIEGEFORM& shape) {
    const bool startHook = shape.startHookType == 4 && shape.startHookSide > 0;
    const bool endHook = shape.endHookType == 4 && shape.endHookSide > 0;
    const bool innerLeg = (startHook && row == 3) || (endHook && row == rows - 1);
    return innerLeg ? 0 : length;
}

}  // namespace

void CKoltDoc::breakBendingPageBelow() {
    PageGeometry& page = koltPage();
    const int y = page.g_CurrentY - 3 * page.g_CharHeight / 2;
    drawTableLine(0, y, page.g_TableWidth, y);
    ContinuePictureOnNewPage();
}

void CKoltDoc::PrintPositionComments(int index, int kind) {
    const std::vector<SM_POS>& positions = kind == BendingListKind::meshes ? m_MeshPositions : m_BarPositions;
    const SM_POS& position = positions[std::size_t(index)];
    PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    koltDxf().g_DxfLayer = tableLayer;
    if (page.g_CurrentY - 4 * H < page.g_PageBottom)
        breakBendingPageBelow();
    const int x = m_BendingList.x(m_BendingList.pictureBefore) + H;
    page.g_CurrentY -= H;
    SetTextSize(2);
    drawCell(1, x, listText(m_aBendTexts, commentHeading));
    for (int r = 0; r < position.remarkCount; ++r) {
        const int at = position.firstRemark + r;
        if (at < 0 || at >= int(m_Remarks.size()))
            break;
        if (page.g_CurrentY - 2 * H < page.g_PageBottom)
            breakBendingPageBelow();
        page.g_CurrentY -= H;
        koltDxf().g_DxfLayer = tableLayer;
        drawCell(1, x, m_Remarks[std::size_t(at)].text);
    }
    page.g_CurrentY -= H / 3 + H;
}

void CKoltDoc::PrintClosingAngleLine() {
    PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    qvx_prt_temp_clear();
    kolt::prtTempText(0, listText(m_aBendTexts, angleText) + QLatin1Char(' ') +
                             QString::number(kolt::roundToInt(m_CurrentShape.values[6])) + QLatin1Char(' ') +
                             listText(m_aBendTexts, degreeText));
    const QString line = kolt::prtTempGetLine(255);
    qvx_prt_temp_clear();
    drawCell(1, m_BendingList.x(m_BendingList.pictureBefore) + H, line);
    page.g_CurrentY -= 4 * H / 3;
}

void CKoltDoc::MapCoordinateColumns(int count) {
    m_CoordinateColumnOf.assign(CoordinateColumn::kinds, 0);
    for (int k = 1; k <= count; ++k) {
        const int kind = m_CoordinateColumns.columns[std::size_t(k)].m_Id;
        if (kind > 0 && kind < CoordinateColumn::kinds)
            m_CoordinateColumnOf[std::size_t(kind)] = k;
    }
}

void CKoltDoc::PrintCoordinateTableHead(int x0, int& y) {
    const PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    int lines = 1;
    for (int k = 1; k <= m_CoordinateColumns.last(); ++k) {
        const SPALTE& column = m_CoordinateColumns.columns[std::size_t(k)];
        if (column.m_Sichtbar == 0 || column.m_Breite == m_CoordinateColumns.right(k - 1))
            continue;
        const bool number = column.m_Id == CoordinateColumn::number;
        const int x = x0 + (number ? m_CoordinateColumns.right(k - 1) : column.m_Breite);
        for (int line = 0; line < std::min(column.m_Zeilen, int(column.m_Titel.size())); ++line) {
            SetTextAlignment(number ? 1 : 3, 1);
            m_TextBuffer = column.m_Titel[std::size_t(line)];
            DrawText(x, y - line * H);
        }
        lines = std::max(lines, column.m_Zeilen);
    }
    y -= H * (lines - 1);
}

void CKoltDoc::PrintCoordinateTable(int pointCount, const BIEGEFORM& shape, const SM_POS& position) {
    // The coordinate table takes the millimetre switch of the bending shapes.
    const MillimetreScope millimetres(m_Options, m_Options.m_BendingshapeMm);
    PageGeometry& page = koltPage();
    const BendingListState& state = m_BendingList;
    const int H = page.g_CharHeight;
    koltDxf().g_DxfLayer = tableLayer;
    const TableLayout& layout = m_Layouts[int(LayoutTable::section)];
    int x0 = state.x(state.pictureBefore) + H;
    // The head stands on the page of its first row.
    if (koltDxf().g_DxfMode != 1 && page.g_CurrentY - (layout.headerLines + 2) * H - H / 3 < page.g_PageBottom)
        coordinatesOnNewPage(position);
    const int top = page.g_CurrentY;
    int y = page.g_CurrentY - H;
    page.g_CurrentY -= H / 3 + H + H * layout.headerLines;
    const auto& points = m_Geometry.table.points;
    const bool arcs = std::ranges::any_of(points, [](const kolt::BIEGEPUNKT& point) { return point.bulge != 0; });
    std::vector<SPALTE> records = layout.columns;
    for (std::size_t k = 1; k < records.size(); ++k) {
        const bool arcColumn = k >= CoordinateColumn::radius && k <= CoordinateColumn::sector;
        if (records[k].m_Sichtbar == 0 || (!arcs && arcColumn))
            records[k].m_Breite = 0;
    }
    std::vector<CoordinateCells> rows;
    const bool complete = coordinateRows(pointCount, shape, rows);
    fitCaptions(std::span(records).subspan(1), printedCharWidth(page), page.g_ColumnScale);
    fitValues(records, rows, printedCharWidth(page), page.g_ColumnScale);
    m_CoordinateColumns = placeColumns(std::move(records), page.g_ColumnScale);
    const int end = m_CoordinateColumns.right(m_CoordinateColumns.last());
    if (x0 + end > state.columnsWidth - H / 3)
        x0 = state.columnsWidth - H / 3 - end;
    MapCoordinateColumns(m_CoordinateColumns.last());
    CoordinateTablePlace place{x0, end, top, y};
    PrintCoordinateTableHead(x0, place.y);
    printCoordinateRows(place, rows, position);
    if (!complete)
        qvx_t_userDialogs().message(QStringLiteral("Probleme bei der Koordinatentabelle!"), QVX_T_UserDialogs::Ok);
    page.g_CurrentY = std::min(page.g_CurrentY, place.y - H / 3 - H);
    // A table moved left, or wider than its column, reaches over the columns before and after the picture: their
    // lines stop above it instead of striking its numbers.
    m_BendingList.lineGaps.push_back({x0 - H / 3, x0 + end, place.top, page.g_CurrentY});
}

void CKoltDoc::printCoordinateRows(CoordinateTablePlace& place, const std::vector<CoordinateCells>& rows,
                                   const SM_POS& position) {
    const PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    // A drawing keeps the table of a form in the form's block.
    const bool pages = koltDxf().g_DxfMode != 1;
    for (const CoordinateCells& row : rows) {
        // The row hangs below its line, and the table's closing line a third of a row below it.
        if (pages && place.y - 2 * H - H / 3 < page.g_PageBottom)
            continueCoordinateTable(place, position);
        place.y -= H;
        for (int kind = 1; kind < CoordinateColumn::kinds; ++kind) {
            const int k = m_CoordinateColumnOf[std::size_t(kind)];
            const QString& text = row[std::size_t(kind)];
            if (text.isEmpty() || k == 0 || m_CoordinateColumns.right(k) == m_CoordinateColumns.right(k - 1))
                continue;
            const bool left = kind == CoordinateColumn::number;
            drawCellAt(left ? 1 : 3, place.x0 + m_CoordinateColumns.right(left ? k - 1 : k), place.y, text);
        }
    }
}

void CKoltDoc::continueCoordinateTable(CoordinateTablePlace& place, const SM_POS& position) {
    PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    page.g_CurrentY = place.y - H - H / 3;
    m_BendingList.lineGaps.push_back({place.x0 - H / 3, place.x0 + place.end, place.top, page.g_CurrentY});
    coordinatesOnNewPage(position);
    place.top = page.g_CurrentY;
    place.y = page.g_CurrentY - H;
    PrintCoordinateTableHead(place.x0, place.y);
}

void CKoltDoc::coordinatesOnNewPage(const SM_POS& position) {
    PageGeometry& page = koltPage();
    drawTableLine(0, page.g_CurrentY, page.g_TableWidth, page.g_CurrentY);
    ContinuePictureOnNewPage();
    page.g_CurrentY -= page.g_CharHeight / 3;
    repeatPositionMark(position);
    SetTextSize(2);
    koltDxf().g_DxfLayer = tableLayer;
}

bool CKoltDoc::coordinateRows(int pointCount, const BIEGEFORM& shape, std::vector<CoordinateCells>& rows) {
    const auto& points = m_Geometry.table.points;
    const int n = std::min(pointCount, int(points.size()));
    const bool coordinates = shape.shapeNumber == 37 || shape.shapeNumber == 38;
    const auto cell = [&](int kind, const QString& text) { rows.back()[std::size_t(kind)] = text; };
    // Every length of the table is in the list's unit, inches in inch mode.
    const auto length = [&](double metres) { return FormatLength(1, inListUnit(metres)); };
    const auto angle = [&](double degrees) { return FormatAngleNumber(1, degrees); };
    for (int j = 1; j <= n; ++j) {
        const kolt::BIEGEPUNKT& point = points[std::size_t(j) - 1];
        // The point before, which keeps the segment that ends at this one and whose dx and dy the row shows; the
        // first row, which ends no segment, uses it for neither.
        const kolt::BIEGEPUNKT& start = points[std::size_t(std::max(j, 2)) - 2];
        const bool numbered = point.kind == 4 || coordinates;
        if (!coordinates && point.kind <= 0)
            continue;
        if (j == 1 && (shape.startHookType == 4 || !numbered))
            continue;  // the start of an unnumbered form ends no segment, so its row would stay empty
        rows.emplace_back();
        if (numbered) {
            cell(CoordinateColumn::number, QString::number(coordinates && point.pointNumber == 0 ? j : point.pointNumber));
            if (coordinates) {
                // A hook point stands for no entry of the coordinate list and shows none.
                if (point.section >= int(m_Sections.size()))
                    return false;
                if (point.section >= 0) {
                    const XABSCHN& section = m_Sections[std::size_t(point.section)];
                    cell(CoordinateColumn::dx, length(section.x));
                    cell(CoordinateColumn::dy, length(section.y));
                    cell(CoordinateColumn::dz, length(section.z));
                }
            } else if (j >= 2) {
                // The run to the point from the one before, as the coordinates were written.
                cell(CoordinateColumn::dx, length(kolt::writtenDifference(start.x, point.x)));
                cell(CoordinateColumn::dy, length(kolt::writtenDifference(start.y, point.y)));
                cell(CoordinateColumn::dz, length(kolt::writtenDifference(start.z, point.z)));
            } else {
                cell(CoordinateColumn::dx, length(point.dx));
                cell(CoordinateColumn::dy, length(point.dy));
                cell(CoordinateColumn::dz, length(point.dz));
            }
        }
        if (j == 1)
            continue;
        const double segment = lengthOnRow(start.bulge != 0 ? start.arcLength : start.value, j, n, shape);
        if (segment != 0)
            cell(CoordinateColumn::length, length(segment));
        if (start.value > 0.01f && point.bendAngle > kolt::notSet)
            cell(CoordinateColumn::angle, angle(point.bendAngle));
        if (start.bulge != 0 && start.radius != 0) {
            const double r = start.radius;
            const double beta = start.arcLength / r;
            cell(CoordinateColumn::radius, length(r));
            cell(CoordinateColumn::chord, length(2 * r * std::sin(beta / 2)));
            cell(CoordinateColumn::rise, length((1 - std::cos(beta / 2)) * r));
            cell(CoordinateColumn::sector, angle(beta * 180.0 / M_PI));
        }
    }
    return true;
}

void CKoltDoc::drawCellAt(int alignHorizontal, int x, int y, const QString& text) {
    SetTextAlignment(alignHorizontal, 1);
    m_TextBuffer = text;
    DrawText(x, y);
}
