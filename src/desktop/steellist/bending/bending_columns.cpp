// The columns of a bending list: placed on the page, mapped to what they show, and the table head with its
// column lines.

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "bending/bending_list.h"
#include "bending/shape_points.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/core_settings.h"
#include "print/page_geometry.h"
#include "qvx/q/c_api.h"
#include "qvx/t/utf16_cut.h"
#include "reader/shell_sort.h"

namespace {

constexpr int headLayer = 18;

void setLayer(int layer) {
    koltDxf().g_DxfLayer = layer;
}

}  // namespace

PlacedColumns placeColumns(std::vector<SPALTE> records, float scale) {
    kolt::sortLayoutColumns(records);
    int edge = 0;
    for (SPALTE& record : records) {
        edge += scale == 1.0f ? record.m_Breite : int(float(record.m_Breite) * scale);
        record.m_Breite = edge;
    }
    return {std::move(records)};
}

void fitWidth(SPALTE& record, int characters, int charWidth, float scale) {
    if (scale > 0 && characters > 0)
        record.m_Breite = std::max(record.m_Breite, int(std::ceil(float(widthHolding(characters, charWidth)) / scale)));
}

void fitCaptions(std::span<SPALTE> records, int charWidth, float scale) {
    for (SPALTE& record : records) {
        if (record.m_Breite <= 0 || record.m_Sichtbar == 0)
            continue;
        int longest = 0;
        for (int line = 0; line < std::min(record.m_Zeilen, int(record.m_Titel.size())); ++line)
            longest = std::max(longest, int(record.m_Titel[std::size_t(line)].trimmed().size()));
        fitWidth(record, longest, charWidth, scale);
    }
}

namespace {

/// `words` with each word longer than `characters` broken into pieces of at most that many, never between the
/// two halves of a character.
QStringList piecesOfAtMost(const QStringList& words, int characters) {
    QStringList pieces;
    for (QString word : words) {
        while (characters > 1 && word.size() > characters) {
            const int cut = static_cast<int>(qvx_t_wholeUtf16Units(word, characters));
            pieces << word.left(cut);
            word.remove(0, cut);
        }
        pieces << word;
    }
    return pieces;
}

}  // namespace

QStringList joinedInLines(const QStringList& words, int characters) {
    QStringList lines;
    for (const QString& word : piecesOfAtMost(words, characters)) {
        if (!lines.isEmpty() && lines.back().size() + 1 + word.size() <= characters)
            lines.back() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

namespace {

/// `part` of a title, longer than a line, in lines of at most `characters` characters broken between its words (a
/// word longer than a line between its characters); its
/// name ("Component:") stays with the first word of its text.
QStringList longPartLines(const QString& part, int characters) {
    QStringList words = part.split(u' ', Qt::SkipEmptyParts);
    if (words.size() > 1)
        words[1].prepend(words.takeFirst() + u' ');
    return joinedInLines(words, characters);
}

/// `title` in lines of at most `characters` characters where it can be broken: between its parts, the three
/// blanks before a word (the grade, the component, the plan copies; not those of a number's width). A part longer
/// than a line is broken between its words, on lines of its own.
QStringList titleLines(const QString& title, int characters) {
    static const QString partBreak = QStringLiteral("   ");
    static const QRegularExpression beforeAWord(QStringLiteral("   (?=[^\\d\\s])"));
    QStringList lines;
    for (const QString& part : title.split(beforeAWord)) {
        if (!lines.isEmpty() && lines.back().size() + partBreak.size() + part.size() <= characters)
            lines.back() += partBreak + part;
        else if (part.trimmed().size() <= characters)
            lines << part.trimmed();
        else
            lines << longPartLines(part, characters);
    }
    return lines;
}

/// Shares `room` among columns in proportion to `weights`, each at least as wide as its entry of `needs` where the
/// room holds them all; where it does not, every column gets its need, shrunk by the same factor.
std::vector<double> shareRoom(double room, const std::vector<int>& weights, const std::vector<int>& needs) {
    const std::size_t n = weights.size();
    std::vector<bool> atNeed(n, false);
    std::vector<double> widths(n, 0.0);
    for (std::size_t round = 0; round <= n; ++round) {
        double free = room, weight = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (atNeed[i])
                free -= needs[i];
            else
                weight += weights[i];
        }
        bool more = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (atNeed[i])
                continue;
            widths[i] = weight > 0 ? std::max(free, 0.0) * weights[i] / weight : 0.0;
            if (widths[i] < needs[i])
                atNeed[i] = more = true;
        }
        if (!more)
            break;
    }
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (atNeed[i])
            widths[i] = needs[i];
        sum += widths[i];
    }
    if (sum > room && sum > 0)
        for (double& width : widths)
            width *= room / sum;
    return widths;
}

/// The width a column needs for its longest caption line with a character of room beside it.
int captionWidth(const SPALTE& record, int charWidth) {
    SPALTE caption = record;
    caption.m_Breite = 1;  // a column of no width is one that is left out
    fitCaptions(std::span(&caption, 1), charWidth, 1.0f);
    return caption.m_Breite;
}

/// Takes up to `excess` of width from the hidden columns of `records`, which print nothing; what it took.
int narrowHiddenColumns(std::vector<SPALTE>& records, int excess) {
    int taken = 0;
    for (std::size_t k = 1; k < records.size() && taken < excess; ++k) {
        SPALTE& record = records[k];
        if (record.m_Sichtbar != 0 || record.m_Breite <= 0)
            continue;
        const int narrowed = std::min(record.m_Breite, excess - taken);
        record.m_Breite -= narrowed;
        taken += narrowed;
    }
    return taken;
}

/// Widens the columns of a bending list whose captions do not fit them by width taken from the picture column,
/// so that the table keeps the width its layout gives it, as far as the picture column keeps its own caption
/// and `pictureNeed`, what its dimension columns need. Beyond that the hidden columns, which hold nothing, give
/// up their room before the table grows wider than a page or its layout; it grows up to `widest`, and only
/// then does the picture column stay narrower than it needs.
void fitCaptionsBesidePicture(std::vector<SPALTE>& records, int charWidth, int pictureNeed, int widest) {
    const auto widths = [&] {
        int sum = 0;
        for (const SPALTE& record : records)
            sum += record.m_Breite;
        return sum;
    };
    const int before = widths();
    fitCaptions(std::span(records).subspan(1), charWidth, 1.0f);
    const auto picture = std::ranges::find(records, BendingColumn::picture, &SPALTE::m_Id);
    if (picture == records.end() || picture == records.begin())
        return;
    const int caption = captionWidth(*picture, charWidth);
    picture->m_Breite = std::max({picture->m_Breite - (widths() - before), caption, pictureNeed});
    if (const int wider = widths() - std::max(koltPage().g_UsableWidth, before); wider > 0)
        narrowHiddenColumns(records, wider);
    const int excess = widths() - std::max(widest, before);
    if (excess > 0)
        picture->m_Breite = std::max(picture->m_Breite - excess, std::min(caption, picture->m_Breite));
}

/// The kinds of the shown columns of `records` that the layout gives no width, each set to the least width so
/// that the fitting of captions and values after it gives it the width of its texts: only its number hides a
/// column.
std::vector<int> unsizedColumns(std::vector<SPALTE>& records) {
    std::vector<int> kinds;
    for (std::size_t k = 1; k < records.size(); ++k) {
        SPALTE& record = records[k];
        if (record.m_Sichtbar == 0 || record.m_Breite > 0)
            continue;
        record.m_Breite = 1;
        kinds.push_back(record.m_Id);
    }
    return kinds;
}

/// The widest a bending list may grow to hold its captions and values: a table wider than a page is printed
/// turned, so as long as the page under its heads, that it never stands alone on a page of its own.
int widestTable() {
    // The title and plan lines that the page head prints above the first table of a page.
    constexpr int pageHeadLines = 3;
    const PageGeometry& page = koltPage();
    const int heads = qvx_q_get_param(kolt::runningHeadSetting) + pageHeadLines;
    return page.g_UsableHeight - heads * page.g_LineHeight;
}

}  // namespace

bool BendingListState::shown(int kind) const {
    const int column = kind >= 0 && kind < BendingColumn::kinds ? columnOf[std::size_t(kind)] : 0;
    return column > 0 && list.columns[std::size_t(column)].m_Sichtbar != 0;
}

void CKoltDoc::MapBendingListColumns(int count) {
    BendingListState& state = m_BendingList;
    state.columnOf.fill(0);
    for (int k = 1; k <= count; ++k) {
        const int kind = state.list.columns[std::size_t(k)].m_Id;
        if (kind > 0 && kind < BendingColumn::kinds)
            state.columnOf[std::size_t(kind)] = k;
    }
    state.pictureBefore = std::max(state.columnOf[BendingColumn::picture] - 1, 0);
}

void CKoltDoc::placeBendingColumns(LayoutTable listTable, LayoutTable dimensionTable) {
    BendingListState& state = m_BendingList;
    const TableLayout& layout = m_Layouts[int(listTable)];
    const TableLayout& dimensions = m_Layouts[int(dimensionTable)];
    // Both tables hold the head record, the columns, then two records for the picture and position factors,
    // which the dimension tables leave empty.
    const int count = std::max(int(layout.columns.size()) - 3, 0);
    const int dimensionCount = std::max(int(dimensions.columns.size()) - 3, 0);
    state.dimensions = placeColumns({dimensions.columns.begin(), dimensions.columns.begin() + dimensionCount + 1});
    takeBendingListOptions(state.listKind == BendingListKind::meshes);
    int pictureNeed = 0;
    if (m_Options.m_BLZusatz == 1)
        for (const int need : dimensionNeeds(state.listKind == BendingListKind::meshes ? m_MeshPositions : m_BarPositions))
            pictureNeed += need;
    std::vector<SPALTE> records(layout.columns.begin(), layout.columns.begin() + count + 1);
    fitValueColumns(records, unsizedColumns(records));
    fitCaptionsBesidePicture(records, printedCharWidth(koltPage()), pictureNeed, widestTable());
    state.list = placeColumns(std::move(records));
    state.headerLines = layout.headerLines;
    state.dimensionHeaderLines = dimensions.headerLines;
    state.columnsWidth = state.x(count);
    state.pictureFactor =
        float(layout.columns.size() > std::size_t(count + 1) ? layout.columns[count + 1].m_Breite : 30) / 100.0f;
    OutputPicture();
    MapBendingListColumns(count);
    const PageGeometry& page = koltPage();
    const int picture = state.columnOf[BendingColumn::picture];
    if (picture > 0) {
        SPALTE& caption = state.list.columns[std::size_t(picture)];
        caption.m_Zeilen += 1;
        state.headerLines = std::max(state.headerLines, caption.m_Zeilen);
    }
    placeDimensionColumns({});
    const int S = state.pictureBefore;
    const int H = page.g_CharHeight;
    const int pictureEnd = picture > 0 ? state.x(picture) : state.x(S);
    state.oneRange = float(pictureEnd - state.x(S) - 3 * H) / 100.0f;
    state.twoRange = float(state.columnsWidth - 3 * H - state.x(S)) / 100.0f;
    state.threeRange = float(state.columnsWidth - 3 * H - state.x(0)) / 100.0f;
    state.textHeight = float(H) / 100.0f;
}

void CKoltDoc::placeDimensionColumns(const std::vector<int>& needs) {
    BendingListState& state = m_BendingList;
    const int picture = state.columnOf[BendingColumn::picture];
    const int left = state.x(state.pictureBefore);
    const int right = picture > 0 ? state.x(picture) : left;
    const int last = state.dimensions.last();
    state.dimensionLeft.assign(std::size_t(std::max(last, 0)) + 2, left);
    if (last < 0)
        return;
    state.dimensionLeft[std::size_t(last) + 1] = right;
    // Record 0 is the room before the first column.
    std::vector<int> weights, wanted;
    for (int i = 0; i <= last; ++i) {
        weights.push_back(state.dimensions.right(i) - (i > 0 ? state.dimensions.right(i - 1) : 0));
        wanted.push_back(i > 0 && i < int(needs.size()) ? needs[std::size_t(i)] : 0);
    }
    const std::vector<double> widths = shareRoom(right - left, weights, wanted);
    double edge = left;
    for (int i = 1; i <= last; ++i) {
        edge += widths[std::size_t(i) - 1];
        state.dimensionLeft[std::size_t(i)] = int(std::trunc(edge));
    }
}

void CKoltDoc::fitMeshTypes(std::vector<SPALTE>& records, int characters) const {
    const auto type = std::ranges::find(records, BendingColumn::diameter, &SPALTE::m_Id);
    const auto picture = std::ranges::find(records, BendingColumn::picture, &SPALTE::m_Id);
    if (type == records.end() || type->m_Breite <= 0 || type->m_Sichtbar == 0)
        return;
    // Catalogue and list-mesh names are a few characters; one longer than this goes on over lines of its cell.
    constexpr int longestTypeLine = 20;
    // The type stands half a text height in from the column's left edge, with a blank after it.
    const PageGeometry& page = koltPage();
    const int needed = page.g_CharHeight / 2 + (std::min(characters, longestTypeLine) + 1) * printedCharWidth(page);
    const int grown = std::max(needed - type->m_Breite, 0);
    type->m_Breite += grown;
    if (picture != records.end())
        picture->m_Breite -= std::min(grown, picture->m_Breite);
}

void CKoltDoc::fitValueColumns(std::vector<SPALTE>& records, const std::vector<int>& unsized) const {
    const bool mesh = m_BendingList.listKind == BendingListKind::meshes;
    int marks = 0, types = 0, totals = 0, weights = 0;
    double weightSum = 0;
    std::map<int, int> cells;  // the widest value of each unsized column, by kind
    for (const SM_POS& position : mesh ? m_MeshPositions : m_BarPositions) {
        if (position.shapeIndex < 0 || position.shapeIndex >= int(m_Shapes.size()))
            continue;
        for (const RowCell& cell : rowCells(position, m_Shapes[std::size_t(position.shapeIndex)]))
            if (std::ranges::find(unsized, cell.kind) != unsized.end())
                cells[cell.kind] = std::max(cells[cell.kind], int(cell.text.trimmed().size()));
        const RowAmounts amounts = rowAmounts(position);
        marks = std::max(marks, int(position.mark.size()));
        if (mesh)
            types = std::max(types, int(position.typeText.size()));
        totals = std::max(totals, amounts.total.trimmed().size());
        weights = std::max(weights, FormatNumber(1, amounts.weight).trimmed().size());
        weightSum += amounts.weight;
    }
    // The sum of every grade's rows is at least as long as the total of any one grade's list.
    weights = std::max(weights, FormatNumber(1, weightSum).trimmed().size());
    if (m_PlanMultiplier > 1)
        weights = std::max(weights, FormatNumber(13, weightSum * m_PlanMultiplier).trimmed().size());
    // A value stands half a text height in from its column's right edge, with a blank before it.
    const PageGeometry& page = koltPage();
    const auto fit = [&](int kind, int characters) {
        const auto record = std::ranges::find(records, kind, &SPALTE::m_Id);
        if (record != records.end() && record->m_Breite > 0 && record->m_Sichtbar != 0)
            record->m_Breite =
                std::max(record->m_Breite, (characters + 1) * printedCharWidth(page) + page.g_CharHeight / 2);
    };
    fit(BendingColumn::mark, marks);
    fitMeshTypes(records, types);
    fit(BendingColumn::total, totals);
    fit(BendingColumn::weight, weights);
    for (const auto& [kind, characters] : cells)
        fit(kind, characters);
}

std::vector<int> CKoltDoc::dimensionNeeds(const std::vector<SM_POS>& positions) const {
    constexpr int normBs = 2, noShape = 39;
    const int last = std::max(m_BendingList.dimensions.last(), 0);
    std::vector<int> widest(std::size_t(last) + 1, 0);  // in characters, by column
    int hooks = 0;
    for (const SM_POS& position : positions) {
        if (position.shapeIndex < 0 || position.shapeIndex >= int(m_Shapes.size()))
            continue;
        BIEGEFORM shape = m_Shapes[std::size_t(position.shapeIndex)];
        kolt::NormaliseShapeForNorm(shape, m_Norm);
        if (isFreeFormShape(shape.shapeNumber) || shape.shapeNumber == noShape)
            continue;
        for (int k = 0; k < kolt::segmentCount; ++k) {
            if (shape.flags[std::size_t(k)] < 0)
                continue;
            const auto [column, text] = shapeValueCell(shape, k, position.diameter);
            if (column >= 1 && column <= last)
                widest[std::size_t(column)] = std::max(widest[std::size_t(column)], int(text.size()));
        }
        if (shape.hookCount > 0 && m_Norm != normBs) {
            const auto [start, end] = hookLengthTexts(shape);
            hooks = std::max({hooks, int(start.size()), int(end.size())});
        }
    }
    // A value stands a quarter of a text height in from its column's right edge, with a blank before it; the
    // hook lengths stand one in each half of the last column; a caption stands centred with a blank beside it.
    const PageGeometry& page = koltPage();
    const auto room = [&](int characters) {
        return characters > 0 ? (characters + 1) * printedCharWidth(page) + page.g_CharHeight / 4 : 0;
    };
    std::vector<int> needs;
    for (const int characters : widest)
        needs.push_back(room(characters));
    if (last >= 1)
        needs.back() = std::max(needs.back(), 2 * room(hooks));
    for (int i = 1; i <= m_BendingList.dimensions.last(); ++i) {
        const SPALTE& column = m_BendingList.dimensions.columns[std::size_t(i)];
        if (column.m_Sichtbar != 0)
            needs[std::size_t(i)] = std::max(needs[std::size_t(i)], captionWidth(column, printedCharWidth(page)));
    }
    return needs;
}

std::pair<QString, QString> CKoltDoc::hookLengthTexts(const BIEGEFORM& shape) const {
    return {FormatLength(1, inListUnit(shape.startHookLength)), FormatLength(1, inListUnit(shape.endHookLength))};
}

int CKoltDoc::dimensionRight(int column) const {
    const std::vector<int>& left = m_BendingList.dimensionLeft;
    return column + 1 < int(left.size()) ? left[std::size_t(column) + 1] : left.empty() ? 0 : left.back();
}

void CKoltDoc::PrintBendingListHead(const QString& file) {
    BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    page.g_TableWidth = state.x(state.list.last());
    const int usable =
        page.g_TableWidth <= page.g_UsableWidth || koltDxf().g_DxfMode == 1 ? page.g_UsableHeight : page.g_UsableWidth;
    page.g_PageBottom = qvx_q_get_param(kolt::runningHeadSetting) * LH - usable;
    SetTextSize(1);
    if (!file.isEmpty())
        PrintTextFile(true, file);
    DrawHorizontalLine(page.g_CurrentY);
    setLayer(headLayer);
    state.titleBottom = page.g_CurrentY;
    state.lineGaps.clear();
    if (!state.pageTitle.isEmpty())
        printBendingTitle();
    printBendingCaptions();
    if (m_Options.m_BLZusatz == 1)
        printDimensionCaptions();
    SetTextAlignment(1, 1);
    DrawHorizontalLine(page.g_CurrentY);
    state.rowTop = page.g_CurrentY;
}

void CKoltDoc::printBendingTitle() {
    BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    SetTextSize(1);
    SetTextAlignment(1, 1);
    const int top = page.g_CurrentY;
    const QStringList lines =
        titleLines(state.pageTitle, (page.g_UsableWidth - LH / 2) / std::max(page.g_CharWidth, 1));
    int longest = 0;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        m_TextBuffer = lines[line];
        DrawText(LH / 2, top - LH / 2 - int(line) * LH);
        longest = std::max(longest, int(lines[line].size()));
    }
    const int bottom = top - (int(lines.size()) + 1) * LH;
    DrawHorizontalLine(bottom);
    drawTableLine(0, top, 0, bottom);
    // A title longer than a narrow table leaves its box open at the end rather than have a line through it.
    const int titleEnd = LH / 2 + longest * page.g_LineUnit;  // in the title's text size
    if (titleEnd < page.g_TableWidth)
        drawTableLine(page.g_TableWidth, top, page.g_TableWidth, bottom);
    state.titleBottom = bottom;
    page.g_CurrentY = bottom - LH / 3;
}

void CKoltDoc::printBendingCaptions() {
    const BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    SetTextSize(2);
    SetTextAlignment(2, 1);
    for (int k = 1; k <= state.list.last(); ++k) {
        const SPALTE& column = state.list.columns[std::size_t(k)];
        if (column.m_Sichtbar == 0)
            continue;
        const int x = (state.x(k - 1) + state.x(k)) / 2;
        int y = page.g_CurrentY - (state.headerLines - column.m_Zeilen) * LH / 2;
        for (int line = 0; line < std::min(column.m_Zeilen, int(column.m_Titel.size())); ++line, y -= LH) {
            m_TextBuffer = column.m_Titel[std::size_t(line)];
            DrawText(x, y);
        }
    }
    page.g_CurrentY -= LH * state.headerLines;
}

void CKoltDoc::printDimensionCaptions() {
    const BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const int top = page.g_CurrentY + page.g_LineHeight;
    for (int i = 1; i <= state.dimensions.last(); ++i) {
        const SPALTE& column = state.dimensions.columns[std::size_t(i)];
        if (column.m_Sichtbar == 0)
            continue;
        m_TextBuffer = column.m_Titel[0];
        DrawText((state.dimensionLeft[std::size_t(i)] + dimensionRight(i)) / 2, top);
    }
    DrawDimensionColumnLines(0, top, page.g_CurrentY);
}

void CKoltDoc::drawTableLine(int x1, int y1, int x2, int y2) {
    DxfContext& dxf = koltDxf();
    const int layer = dxf.g_DxfLayer;
    dxf.g_DxfLayer = DxfLayer::table;
    SetLineWidth(false);
    PlotTo(PictureEntry::move, x1, y1);
    PlotTo(PictureEntry::draw, x2, y2);
    dxf.g_DxfLayer = layer;
}

void CKoltDoc::DrawDimensionColumnLines(int mode, int y1, int y2) {
    const BendingListState& state = m_BendingList;
    const int left = state.x(state.pictureBefore);
    const int right = dimensionRight(state.dimensions.last());
    if (mode == 1 && m_Options.m_Bendingshape)
        drawTableLine(left, y2, right, y2);
    else if (mode == 0)
        drawTableLine(left, y1, right, y1);
    for (int i = 2; i <= state.dimensions.last(); ++i)
        drawTableLine(state.dimensionLeft[std::size_t(i)], y1, state.dimensionLeft[std::size_t(i)], y2);
}

void CKoltDoc::DrawBendingListColumnLines() {
    BendingListState& state = m_BendingList;
    const int bottom = koltPage().g_CurrentY;
    std::ranges::sort(state.lineGaps, std::ranges::greater{}, &ColumnLineGap::top);
    for (int k = 0; k <= state.list.last(); ++k) {
        const int x = state.x(k);
        int from = state.titleBottom;
        for (const ColumnLineGap& gap : state.lineGaps) {
            if (x < gap.left || x >= gap.right || gap.bottom >= from)
                continue;
            if (gap.top < from)
                drawTableLine(x, from, x, std::max(gap.top, bottom));
            from = gap.bottom;
        }
        if (from > bottom)
            drawTableLine(x, from, x, bottom);
    }
    state.lineGaps.clear();
}
