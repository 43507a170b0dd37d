// The weight table: per bar steel grade and diameter the weight per metre, the total length and the weight,
// in the columns and order of the "SummeBiegeListe2/SummaryBendingList2" layout.

#include <algorithm>
#include <map>
#include <optional>
#include <span>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "export/summary_drawing.h"
#include "print/page_geometry.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"
#include "settings/options.h"

using kolt::summary::Align;

namespace {

enum WeightText { title = 0, lengthTotal = 1, weightTotal = 2 };
enum ColumnRole { diameterRole = 1, metreWeightRole = 2, lengthRole = 3, weightRole = 4 };
constexpr int weightListKind = 9;  ///< of the head and tail text files
constexpr int topAligned = 1;

/// The layout's columns in their order, each with its right border.
struct WeightColumns {
    std::vector<SPALTE> columns;                      ///< record 0 first; `m_Breite` is the column's right border
    std::array<std::optional<std::size_t>, 5> roles;  ///< the column of each role

    int width() const { return columns.empty() ? 0 : columns.back().m_Breite; }
    int right(std::size_t column) const { return columns[column].m_Breite; }
    int left(std::size_t column) const { return column == 0 ? 0 : columns[column - 1].m_Breite; }
    /// The column of `role` when it is shown.
    std::optional<std::size_t> shown(ColumnRole role) const {
        const auto column = roles[std::size_t(role)];
        return column && columns[*column].m_Sichtbar ? column : std::nullopt;
    }
};

WeightColumns weightColumns(const TableLayout& layout) {
    WeightColumns table{layout.columns, {}};
    for (SPALTE& column : table.columns)
        if (!column.m_Sichtbar)
            column.m_Breite = 0;
    kolt::sortLayoutColumns(table.columns);
    int border = 0;
    for (SPALTE& column : table.columns)
        column.m_Breite = border += column.m_Breite;
    for (std::size_t at = 1; at < table.columns.size(); ++at) {
        const int role = table.columns[at].m_Id;
        if (role < diameterRole || role > weightRole)
            continue;
        auto& slot = table.roles[std::size_t(role)];
        if (role != weightRole || !slot)
            slot = at;
    }
    return table;
}

/// The texts of one line of a grade's table, by column.
using WeightCells = std::map<std::size_t, QString>;

/// A total under a column: its sum right-aligned in the column, its caption right-aligned in the column before it,
/// where the line has room to its left, or, under the first column, left-aligned in the one after it.
struct TotalLine {
    std::size_t column;
    QString caption, sum;
};

/// The caption lines a column shows.
std::span<const QString> captionLines(const SPALTE& column) {
    return std::span(column.m_Titel).first(std::size_t(std::clamp(column.m_Zeilen, 0, int(column.m_Titel.size()))));
}

/// `table` with each column as wide as its width or as the widest of its caption lines and its texts in `lines`
/// needs, `margin` from its right line; the columns after a widened one move right.
WeightColumns widened(const WeightColumns& shipped, const std::vector<WeightCells>& lines, int margin) {
    WeightColumns table = shipped;
    int moved = 0;
    for (std::size_t column = 1; column < table.columns.size(); ++column) {
        int widestCaption = 0, widest = 0;
        for (const QString& caption : captionLines(shipped.columns[column]))
            widestCaption = std::max(widestCaption, int(caption.size()));
        for (const WeightCells& line : lines)
            if (const auto cell = line.find(column); cell != line.end())
                widest = std::max(widest, int(cell->second.size()));
        const int width = shipped.right(column) - shipped.left(column);
        // A column shown with no width of its own takes the width its texts need, as every shown column does.
        if (shipped.columns[column].m_Sichtbar)
            moved += std::max(kolt::summary::centredWidthFor(width, widestCaption),
                              kolt::summary::columnWidthFor(width, widest, margin)) -
                     width;
        table.columns[column].m_Breite += moved;
    }
    return table;
}

/// `caption` with its unit of metres, "(m)" as the shipped layouts write it, naming the unit the lengths are printed
/// in; a caption without it is kept as it stands.
QString withLengthUnit(QString caption, const CKoltDoc& doc) {
    return caption.replace(QStringLiteral("(m)"), QLatin1Char('(') + kolt::summary::lengthUnit(doc) + QLatin1Char(')'));
}

/// The layout's columns, the length column's caption naming the unit the lengths are printed in.
WeightColumns namingLengthUnit(WeightColumns table, const CKoltDoc& doc) {
    if (const auto column = table.roles[std::size_t(lengthRole)])
        for (QString& line : table.columns[*column].m_Titel)
            line = withLengthUnit(line, doc);
    return table;
}

/// `table` with room inside its frame for the caption of each of `totals`, which stands `margin` before the end of the
/// column before its sum or, under the first column, after it: the column it ends in, or the last, widens and the
/// columns after it move right.
WeightColumns holdingTotalCaptions(WeightColumns table, const std::vector<TotalLine>& totals, int margin) {
    const int charWidth = printedCharWidth(koltPage());
    const int frameMargin = kolt::summary::textMargin();
    for (const TotalLine& total : totals) {
        const int caption = int(total.caption.size()) * charWidth;
        const bool first = total.column == 1;
        const std::size_t widening = first ? table.columns.size() - 1 : total.column - 1;
        const int missing = first ? table.right(1) + caption + frameMargin - table.width()
                                  : caption + margin + frameMargin - table.right(widening);
        if (missing > 0)
            for (std::size_t column = widening; column < table.columns.size(); ++column)
                table.columns[column].m_Breite += missing;
    }
    return table;
}

/// `table` with room inside its frame for `title`, centred over it a text margin from either side: the last column
/// widens where the title needs it.
WeightColumns holdingTitle(WeightColumns table, const QString& title) {
    const int missing = kolt::summary::titleWidthFor(title, koltPage().g_CharHeight) - table.width();
    if (missing > 0 && !table.columns.empty())
        table.columns.back().m_Breite += missing;
    return table;
}

/// A sum of lengths as their rows printed them, in the form that `FormatLength` takes: millimetres go back to
/// metres, which it prints as millimetres again; metres and inches stay as they are.
double lengthToFormat(const KoltOptionBlock& options, double printedSum) {
    constexpr double millimetresPerMetre = 1000;
    return options.m_Millimeter ? printedSum / millimetresPerMetre : printedSum;
}

class WeightGradeTable {
  public:
    WeightGradeTable(CKoltDoc& doc, const WeightColumns& shipped) : doc_(doc), page_(koltPage()), shipped_(shipped) {}

    void draw(const std::vector<const STAB_TYP*>& types, const QString& suffix) {
        DxfContext& dxf = koltDxf();
        const int layer = dxf.g_DxfLayer;
        const int lineH = page_.g_LineHeight;
        if (page_.g_CurrentY - int(types.size()) * lineH < page_.g_PageBottom)
            kolt::summary::newPage(doc_);
        else
            page_.g_CurrentY -= 2 * lineH;
        if (kolt::summary::drawingDxf())
            doc_.DxfBeginBlock(0);
        double lengthSum = 0, weightSum = 0;
        std::vector<WeightCells> rows;
        for (const STAB_TYP* type : types)
            rows.push_back(rowCells(*type, lengthSum, weightSum));
        const std::vector<TotalLine> totals = totalLines(lengthSum, weightSum);
        std::vector<WeightCells> lines = rows;
        for (const TotalLine& total : totals)
            lines.push_back({{total.column, total.sum}});
        const QString heading = caption(WeightText::title) + QLatin1Char(' ') + suffix;
        table_ = holdingTitle(
            holdingTotalCaptions(widened(shipped_, lines, page_.g_CharHeight), totals, page_.g_CharHeight), heading);
        page_.g_TableWidth = table_.width();
        doc_.PrintTextFile(true, doc_.m_aListHeadFile[weightListKind]);

        // Every text of the table on the text layer, its title too, so that hiding the frames hides no text; the
        // lines set the table layer themselves.
        dxf.g_DxfLayer = DxfLayer::text;
        const int y0 = page_.g_CurrentY;
        kolt::summary::keepBelow(doc_, y0);
        doc_.DrawHorizontalLine(y0);
        doc_.SetTextSize(2);
        page_.g_CurrentY -= lineH;
        kolt::summary::placeText(doc_, heading, table_.width() / 2, page_.g_CurrentY, Align::centre);
        const int y1 = page_.g_CurrentY - lineH / 2;
        doc_.DrawHorizontalLine(y1);
        page_.g_CurrentY = y1 - lineH / 3;
        drawCaptions();
        for (const WeightCells& row : rows)
            drawCells(row);
        const int underRows = page_.g_CurrentY;
        doc_.DrawHorizontalLine(underRows);
        page_.g_CurrentY -= lineH / 3;
        for (const TotalLine& total : totals)
            drawTotal(total);
        const int bottom = page_.g_CurrentY;
        doc_.DrawHorizontalLine(bottom);
        kolt::summary::frameLine(doc_, 0, y0, bottom);
        kolt::summary::frameLine(doc_, table_.width(), y0, bottom);
        for (const ColumnRole role : {diameterRole, metreWeightRole, lengthRole, weightRole})
            if (const auto column = table_.roles[std::size_t(role)]; column && table_.right(*column) != table_.width())
                kolt::summary::frameLine(doc_, table_.right(*column), y1, underRows);
        dxf.g_DxfLayer = layer;
    }

  private:
    const QString& caption(int key) const { return CKoltDoc::listText(doc_.m_aSumBend2Texts, key); }

    void drawCaptions() {
        const int lineH = page_.g_LineHeight;
        doc_.SetTextAlignment(int(Align::centre), topAligned);
        for (std::size_t at = 1; at < table_.columns.size(); ++at) {
            const SPALTE& column = table_.columns[at];
            if (!column.m_Sichtbar)
                continue;
            const int centre = (table_.left(at) + table_.right(at)) / 2;
            int y = page_.g_CurrentY;
            for (const QString& caption : captionLines(column)) {
                doc_.m_TextBuffer = caption;
                doc_.DrawText(centre, y);
                y -= lineH;
            }
        }
        page_.g_CurrentY -= doc_.m_Layouts[int(LayoutTable::summary2)].headerLines * lineH;
        doc_.DrawHorizontalLine(page_.g_CurrentY);
        page_.g_CurrentY -= lineH / 3;
        doc_.SetTextAlignment(int(Align::right), topAligned);
    }

    /// `text` right-aligned in `column`, at the current height.
    void cell(std::size_t column, const QString& text) {
        doc_.m_TextBuffer = text;
        doc_.DrawText(table_.right(column) - page_.g_CharHeight, page_.g_CurrentY);
    }

    WeightCells rowCells(const STAB_TYP& type, double& lengthSum, double& weightSum) const {
        WeightCells cells;
        // The bar schedule sums its lengths in the list's unit, inches in inch mode, as its rows printed them.
        const QString length = doc_.FormatLength(1, type.m_LaengeGerade + type.m_LaengeGebogen);
        const double printedLength = kolt::leadingDouble(length);
        if (const auto column = shipped_.shown(diameterRole))
            cells[*column] = doc_.FormatDiameter(0, type);
        if (const auto column = shipped_.shown(metreWeightRole))
            cells[*column] = kolt::printedText(type.m_Gewicht, "%1.3f");
        if (printedLength > 0) {
            if (const auto column = shipped_.shown(lengthRole)) {
                cells[*column] = length;
                lengthSum += printedLength;
            }
            if (const auto column = shipped_.shown(weightRole)) {
                cells[*column] = doc_.FormatNumber(1, kolt::summary::printedLengthWeight(doc_, type, printedLength));
                weightSum += kolt::leadingDouble(cells[*column]);
            }
        }
        return cells;
    }

    /// The total lines of the shown length and weight columns.
    std::vector<TotalLine> totalLines(double lengthSum, double weightSum) const {
        std::vector<TotalLine> lines;
        if (const auto column = shipped_.shown(lengthRole))
            lines.push_back({*column, withLengthUnit(caption(lengthTotal), doc_),
                             doc_.FormatLength(1, lengthToFormat(doc_.m_Options, lengthSum))});
        if (const auto column = shipped_.shown(weightRole))
            lines.push_back({*column, caption(weightTotal), doc_.FormatNumber(1, weightSum)});
        return lines;
    }

    void drawCells(const WeightCells& cells) {
        for (const auto& [column, text] : cells)
            cell(column, text);
        page_.g_CurrentY -= page_.g_LineHeight;
    }

    void drawTotal(const TotalLine& line) {
        if (line.column == 1) {
            doc_.SetTextAlignment(int(Align::left), topAligned);
            doc_.m_TextBuffer = line.caption;
            doc_.DrawText(table_.right(line.column), page_.g_CurrentY);
            doc_.SetTextAlignment(int(Align::right), topAligned);
        } else {
            doc_.m_TextBuffer = line.caption;
            doc_.DrawText(table_.right(line.column - 1) - page_.g_CharHeight, page_.g_CurrentY);
        }
        cell(line.column, line.sum);
        page_.g_CurrentY -= page_.g_LineHeight;
    }

    CKoltDoc& doc_;
    PageGeometry& page_;
    const WeightColumns& shipped_;
    WeightColumns table_;
};

}  // namespace

void CKoltDoc::OutputWeightTable(const QString& titleSuffix, int gradeIndex) {
    const KoltModuleOptions& module = koltModuleOptions();
    // The sums are the bar schedule's, in its unit, also where a mesh list was drawn last.
    const MillimetreScope millimetres(m_Options, m_Options.barMillimetres());
    kolt::summary::startTable(*this);
    koltDxf().g_DxfBlockKind = DxfBlockKind::summary;
    const WeightColumns table = namingLengthUnit(weightColumns(m_Layouts[int(LayoutTable::summary2)]), *this);
    koltPage().g_TableWidth = table.width();
    // A page head with no table below it would stand alone on its page.
    const bool tables = kolt::summary::anyBarGrade(*this, gradeIndex, false, module.g_alleDurchmesser2 != 0);
    if (!(module.g_SummeBiegeListe & 1) && tables) {
        kolt::summary::newPage(*this);
        PrintPageHead();
    }
    kolt::summary::forEachBarGrade(*this, gradeIndex, false, module.g_alleDurchmesser2 != 0,
                                   [&](const MATERIAL_TYP& grade, const std::vector<const STAB_TYP*>& types) {
                                       // The tables of every grade, as the drawing holds them, each name their
                                       // grade, as the printed one does through its title suffix.
                                       const QString suffix =
                                           gradeIndex >= 0 ? titleSuffix : gradeTitle(grade.name, false);
                                       WeightGradeTable(*this, table).draw(types, suffix);
                                       if (kolt::summary::drawingDxf())
                                           DxfEndBlockAndInsert();
                                       OutputPicture();
                                   });
    PrintTextFile(true, m_aListTailFile[weightListKind]);
}
