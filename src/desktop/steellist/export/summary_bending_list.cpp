// The summary bending list: per bar steel grade and diameter the straight bars (fixed and standard lengths)
// beside the machined bars, with counts, lengths and weights and their totals.

#include <algorithm>
#include <array>
#include <tuple>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "export/summary_drawing.h"
#include "print/page_geometry.h"
#include "reader/numbers.h"
#include "settings/options.h"

using kolt::summary::Align;

namespace {

using namespace SumBendText;

/// The widths of the eight columns: number, length, weight, weight per metre and diameter, then number, length
/// and weight of the machined bars.
using Widths = std::array<int, 8>;
/// The borders x0 to x8 of the eight columns.
using Borders = std::array<int, 9>;
/// The texts of one line of the table, each by the border it stands right-aligned against (1 to 8).
using Cells = std::array<QString, 9>;

Widths shippedWidths(const KoltModuleOptions& module) {
    const auto& width = module.summaryWidths;
    return {width[0], width[1], width[2], width[3], width[4], width[0], width[1], width[2]};
}

Borders bordersOf(const Widths& widths) {
    Borders x{};
    for (std::size_t at = 0; at < widths.size(); ++at)
        x[at + 1] = x[at] + widths[at];
    return x;
}

/// The sums of one side of the table.
struct SideSums {
    long long count = 0;
    double weight = 0;
};

/// One grade's table, drawn from the current height down.
class SummaryGradeTable {
  public:
    SummaryGradeTable(CKoltDoc& doc, const Widths& widths) : doc_(doc), page_(koltPage()), widths_(widths) {}

    void draw(const MATERIAL_TYP& grade, const std::vector<const STAB_TYP*>& types, const QString& suffix) {
        const int lineH = page_.g_LineHeight;
        if (page_.g_CurrentY - (int(types.size()) + 9) * lineH < page_.g_PageBottom)
            kolt::summary::newPage(doc_);
        else
            page_.g_CurrentY -= 2 * lineH;
        if (kolt::summary::drawingDxf())
            doc_.DxfBeginBlock(0);
        SideSums straight, bent;
        std::vector<Cells> rows;
        for (const STAB_TYP* type : types)
            rows.push_back(rowCells(*type, straight, bent));
        const std::vector<Cells> totals = totalCells(straight, bent);
        const QString title = caption(summary) + QLatin1Char(' ') + grade.name + QLatin1Char(' ') + suffix;
        placeColumns(rows, totals, title);
        const int start = page_.g_CurrentY;
        kolt::summary::keepBelow(doc_, start);
        y_[0] = start + a_;
        centredInside(title, x_[4], start - lineH);
        y_[1] = start - 2 * lineH;
        drawCaptions(start - 3 * lineH);
        int y = start - 5 * lineH - lineH / 2;
        y_[2] = y;
        for (const Cells& row : rows) {
            y -= lineH;
            drawCells(row, y);
        }
        y_[3] = y - a_;
        y = drawTotals(y - lineH, totals);
        y_[5] = y - a_;
        drawFrame();
        page_.g_CurrentY = y_[5];
    }

  private:
    const QString& caption(int key) const { return CKoltDoc::listText(doc_.m_aSumBendTexts, key); }
    void text(const QString& content, int x, int y, Align align) {
        kolt::summary::placeText(doc_, content, x, y, align);
    }
    void rightAt(const QString& content, std::size_t border, int y) { text(content, x_[border] - a_, y, Align::right); }
    /// `content` centred at `x`, moved in as far as it must to stay inside the frame; a text wider than the table
    /// stays centred at `x`.
    void centredInside(const QString& content, int x, int y) {
        const int half = int(content.size()) * printedCharWidth(page_) / 2;
        const int from = x_.front() + a_ + half, to = x_.back() - a_ - half;
        text(content, from <= to ? std::clamp(x, from, to) : x, y, Align::centre);
    }

    /// The three caption lines of each of the eight columns, from the top; empty where a line has none.
    std::array<std::array<QString, 3>, 8> columnCaptions() const {
        const std::array<QString, 3> count{QString(), caption(number), caption(positions)};
        const std::array<QString, 3> lengths{QString(), caption(length), kolt::summary::lengthUnit(doc_)};
        const std::array<QString, 3> weights{QString(), caption(weight), caption(kilogram)};
        return {count,
                lengths,
                weights,
                {caption(metreWeightHead), caption(weight), caption(kilogram) + QLatin1Char('/') + caption(metre)},
                {caption(diameterHead), caption(meterTail), caption(millimetre)},
                count,
                lengths,
                weights};
    }

    /// The captions of each side, centred over its three columns above the columns' own captions.
    std::array<QString, 2> sideCaptions() const { return {caption(straight), caption(machined)}; }

    void drawCaptions(int y) {
        const auto sides = sideCaptions();
        centredInside(sides[0], c_[2], y);
        centredInside(sides[1], c_[7], y);
        const auto captions = columnCaptions();
        for (std::size_t column = 0; column < captions.size(); ++column)
            for (std::size_t line = 0; line < captions[column].size(); ++line)
                if (!captions[column][line].isEmpty())
                    centredInside(captions[column][line], c_[column + 1], y - int(line) * page_.g_LineHeight);
    }

    /// Each column as wide as its shipped width or as its widest text, caption or number, needs, the columns after it
    /// moved right; the last one also as `title` needs to stand inside the frame.
    void placeColumns(const std::vector<Cells>& rows, const std::vector<Cells>& totals, const QString& title) {
        Widths widths = widths_;
        const auto captions = columnCaptions();
        for (std::size_t column = 0; column < widths.size(); ++column) {
            int widestCaption = 0, widest = 0;
            for (const QString& line : captions[column])
                widestCaption = std::max(widestCaption, int(line.size()));
            for (const auto* lines : {&rows, &totals})
                for (const Cells& line : *lines)
                    widest = std::max(widest, int(line[column + 1].size()));
            widths[column] = std::max(kolt::summary::centredWidthFor(widths[column], widestCaption),
                                      kolt::summary::columnWidthFor(widths[column], widest, a_));
        }
        // A side's caption stands centred over its length column, or against the frame where the frame is nearer:
        // the length column widens until the caption ends before the line inside the table.
        const auto sides = sideCaptions();
        for (const auto& [outer, lengths, inner, side] : {std::tuple{0u, 1u, 2u, 0u}, std::tuple{7u, 6u, 5u, 1u}}) {
            const int text = kolt::summary::centredWidthFor(0, int(sides[side].size()));
            widths[lengths] =
                std::max({widths[lengths], text - 2 * widths[inner], text + a_ - widths[outer] - widths[inner]});
        }
        const int titleMissing = kolt::summary::titleWidthFor(title, page_.g_CharHeight) - bordersOf(widths).back();
        widths.back() += std::max(0, titleMissing);
        x_ = bordersOf(widths);
        for (std::size_t at = 1; at < x_.size(); ++at)
            c_[at] = (x_[at - 1] + x_[at]) / 2;
        page_.g_TableWidth = x_.back();
    }

    void drawCells(const Cells& cells, int y) {
        for (std::size_t border = 1; border < cells.size(); ++border)
            if (!cells[border].isEmpty())
                rightAt(cells[border], border, y);
    }

    Cells rowCells(const STAB_TYP& type, SideSums& straight, SideSums& bent) const {
        Cells cells;
        cells[4] = kolt::printedText(type.m_Gewicht, "%1.3f");
        cells[5] = doc_.FormatDiameter(0, type);
        const bool countPositions = !caption(positions).isEmpty();
        if (type.m_LaengeGerade > 0)
            sideCells(type, type.m_LaengeGerade, countPositions ? type.m_PositionenGerade : type.m_AnzahlGerade, 0,
                      cells, straight);
        if (type.m_LaengeGebogen > 0)
            sideCells(type, type.m_LaengeGebogen, countPositions ? type.m_PositionenGebogen : type.m_AnzahlGebogen, 5,
                      cells, bent);
        return cells;
    }

    /// `length` is a sum of the bar schedule, in the list's unit as its rows printed it: inches in inch mode.
    void sideCells(const STAB_TYP& type, double length, long long count, std::size_t side, Cells& cells,
                   SideSums& sums) const {
        cells[1 + side] = QString::number(count);
        cells[2 + side] = doc_.FormatLength(1, length);
        cells[3 + side] =
            doc_.FormatNumber(1, kolt::summary::printedLengthWeight(doc_, type, kolt::leadingDouble(cells[2 + side])));
        sums.count += count;
        sums.weight += kolt::leadingDouble(cells[3 + side]);
    }

    /// The total lines: the sums of both sides, with the caption "total" standing left in each length column, then
    /// the grand total and, for copies of the plan, their total, each in the last column.
    std::vector<Cells> totalCells(const SideSums& straight, const SideSums& bent) const {
        Cells sides;
        sides[1] = QString::number(straight.count);
        sides[2] = sides[7] = caption(total);
        sides[3] = doc_.FormatNumber(1, straight.weight);
        sides[6] = QString::number(bent.count);
        sides[8] = doc_.FormatNumber(1, bent.weight);
        std::vector<Cells> lines{sides, Cells{}};
        const double both = straight.weight + bent.weight;
        lines.back()[8] = doc_.FormatNumber(1, both);
        if (doc_.m_PlanMultiplier > 1) {
            lines.emplace_back();
            lines.back()[8] = doc_.FormatNumber(1, doc_.m_PlanMultiplier * both);
        }
        return lines;
    }

    /// The total lines from `y` down; the height of the last.
    int drawTotals(int y, const std::vector<Cells>& totals) {
        const int lineH = page_.g_LineHeight;
        const Cells& sides = totals.front();
        text(sides[2], x_[1] + a_, y, Align::left);
        text(sides[7], x_[6] + a_, y, Align::left);
        for (const std::size_t border : {1u, 3u, 6u, 8u})
            rightAt(sides[border], border, y);
        y_[4] = y - a_;
        y -= lineH;
        captionAndSum(caption(totalAmount), totals[1][8], y);
        if (totals.size() > 2) {
            y -= lineH;
            captionAndSum(CKoltDoc::listText(doc_.m_aSteelListTexts, SteelListText::number) +
                              kolt::printedText(doc_.m_PlanMultiplier, "%4i"),
                          totals[2][8], y);
        }
        return y;
    }

    /// A grand total right-aligned in the last column, its caption from the centre of the machined length column
    /// on, or further left where it would come nearer to the sum than a blank.
    void captionAndSum(const QString& label, const QString& sum, int y) {
        const int charWidth = printedCharWidth(page_);
        const int sumStart = x_[8] - a_ - int(sum.size()) * charWidth;
        const int latestStart = sumStart - (int(label.size()) + 1) * charWidth;
        text(label, std::max(x_[0] + a_, std::min(c_[7], latestStart)), y, Align::left);
        rightAt(sum, 8, y);
    }

    void drawFrame() {
        for (const int y : y_)
            doc_.DrawHorizontalLine(y);
        const auto vertical = [&](std::size_t border, int from, int to) {
            kolt::summary::frameLine(doc_, x_[border], y_[std::size_t(from)], y_[std::size_t(to)]);
        };
        vertical(0, 0, 5);
        vertical(8, 0, 5);
        vertical(3, 1, 4);
        vertical(5, 1, 4);
        vertical(4, 1, 3);
        vertical(1, 2, 4);
        vertical(6, 2, 4);
        vertical(2, 2, 3);
        vertical(7, 2, 3);
    }

    CKoltDoc& doc_;
    PageGeometry& page_;
    const Widths& widths_;
    Borders x_{};
    Borders c_{};
    std::array<int, 6> y_{};
    const int a_ = kolt::summary::textMargin();
};

}  // namespace

void CKoltDoc::OutputSummaryBendingList(const QString& titleSuffix, int gradeIndex) {
    const KoltModuleOptions& module = koltModuleOptions();
    // The sums are the bar schedule's, in its unit, also where a mesh list was drawn last.
    const MillimetreScope millimetres(m_Options, m_Options.barMillimetres());
    kolt::summary::startTable(*this);
    // A page head with no table below it would stand alone on its page.
    if (!kolt::summary::anyBarGrade(*this, gradeIndex, true, module.g_alleDurchmesser != 0))
        return;
    SetTextSize(2);
    koltDxf().g_DxfBlockKind = DxfBlockKind::summary;
    const Widths widths = shippedWidths(module);
    koltPage().g_TableWidth = bordersOf(widths).back();
    kolt::summary::newPage(*this);
    PrintPageHead();
    PrintRemarks(1);
    kolt::summary::forEachBarGrade(*this, gradeIndex, true, module.g_alleDurchmesser != 0,
                                   [&](const MATERIAL_TYP& grade, const std::vector<const STAB_TYP*>& types) {
                                       SummaryGradeTable(*this, widths).draw(grade, types, titleSuffix);
                                       OutputPicture();
                                       if (kolt::summary::drawingDxf())
                                           DxfEndBlockAndInsert();
                                   });
}
