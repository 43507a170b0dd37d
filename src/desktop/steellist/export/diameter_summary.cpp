// The project total by diameter: per bar steel grade of the project one row per plan and one column per bar
// type with the weights, the column sums and the total.

#include "export/diameter_summary.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "export/summary_drawing.h"
#include "print/page_geometry.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"

using kolt::summary::Align;

namespace {

constexpr int dxfCellMargin = 50;

/// The weights of one row as the table prints them, a text for each of `barTypes` columns; empty where none is above 0.
/// Halves are rounded up as the lists print them.
std::vector<QString> weightTexts(const std::vector<double>& weights, std::size_t barTypes, const std::string& format) {
    std::vector<QString> texts(barTypes);
    for (std::size_t at = 0; at < weights.size() && at < barTypes; ++at)
        if (weights[at] > 0)
            texts[at] = kolt::printedHalfUp(weights[at], format);
    return texts;
}

/// The caption of a bar type's column.
QString diameterCaption(const KoltDiameterSummary& settings, const STAB_TYP& type) {
    return settings.diameterSign + type.m_Text.trimmed();
}

/// The characters of the widest text each bar type's column prints: its caption, or a weight of a plan or of the sums
/// of a grade's plans as printed.
std::vector<int> widestDiameterTexts(const std::vector<SUM_DIM>& rows, const std::vector<MATERIAL_TYP>& grades,
                                     const std::vector<STAB_TYP>& types, const KoltDiameterSummary& settings,
                                     const std::string& format) {
    const std::size_t barTypes = types.size();
    std::vector<int> widest(barTypes, 0);
    for (std::size_t at = 0; at < barTypes; ++at)
        widest[at] = int(diameterCaption(settings, types[at]).size());
    const auto measure = [&](const std::vector<QString>& texts) {
        for (std::size_t at = 0; at < barTypes; ++at)
            widest[at] = std::max(widest[at], int(texts[at].size()));
    };
    for (const MATERIAL_TYP& grade : grades) {
        if (grade.kind != 1)
            continue;
        std::vector<double> sums(barTypes, 0.0);
        for (const SUM_DIM& row : rows) {
            if (row.grade != grade.name)
                continue;
            const std::vector<QString> texts = weightTexts(row.weights, barTypes, format);
            measure(texts);
            for (std::size_t at = 0; at < barTypes; ++at)
                sums[at] += kolt::leadingDouble(texts[at]);
        }
        measure(weightTexts(sums, barTypes, format));
    }
    return widest;
}

/// The characters of the widest text the plan column holds: a plan's description, or a caption of the head, of the
/// sums or of the total, which stands before the total.
int widestPlanText(const std::vector<SUM_DIM>& rows, const std::vector<MATERIAL_TYP>& grades,
                   const KoltDiameterSummary& settings) {
    int widest = 0;
    for (const QString* caption : {&settings.planCaption, &settings.sumsCaption, &settings.totalCaption})
        widest = std::max(widest, int(caption->size()));
    for (const SUM_DIM& row : rows) {
        const bool printed = std::any_of(grades.begin(), grades.end(), [&](const MATERIAL_TYP& grade) {
            return grade.kind == 1 && grade.name == row.grade;
        });
        if (printed)
            widest = std::max(widest, int(row.label.size()));
    }
    return widest;
}

/// The plan column as wide as its setting or as its widest text needs, then a column for each bar type as wide as
/// its setting or as its widest text needs.
DiameterSummaryLayout diameterLayout(const KoltDiameterSummary& settings, int planCharacters,
                                     const std::vector<int>& widest) {
    DiameterSummaryLayout layout;
    layout.step = kolt::summary::textMargin();
    layout.borders.push_back(kolt::summary::columnWidthFor(settings.planWidth, planCharacters, layout.step));
    for (const int characters : widest)
        layout.borders.push_back(layout.borders.back() +
                                 kolt::summary::columnWidthFor(settings.diameterWidth, characters, layout.step));
    layout.columnSums.assign(widest.size(), 0);
    return layout;
}

/// The title of `grade`'s table.
QString tableTitle(const KoltDiameterSummary& settings, const MATERIAL_TYP& grade) {
    return settings.header + QLatin1Char(' ') + grade.name;
}

/// `layout` with room inside its frame for the title of each grade it prints: the last column widens where a title
/// needs it.
void holdTitles(DiameterSummaryLayout& layout, const KoltDiameterSummary& settings,
                const std::vector<MATERIAL_TYP>& grades) {
    for (const MATERIAL_TYP& grade : grades) {
        const int missing =
            kolt::summary::titleWidthFor(tableTitle(settings, grade), koltPage().g_LineHeight) - layout.width();
        if (grade.kind == 1 && missing > 0 && layout.borders.size() > 1)
            layout.borders.back() += missing;
    }
}

/// The widest table that the page holds at its own size: turned where that helps, a table's part is as high as the
/// page is wide, so its width may run along the page's longer side. Nothing bounds a drawing, or a page not measured.
int widestUnreducedTable() {
    const PageGeometry& page = koltPage();
    if (kolt::summary::drawingDxf() || page.g_UsableWidth <= 0 || page.g_UsableHeight <= 0)
        return 0;
    return std::max(page.g_UsableWidth, page.g_UsableHeight);
}

/// The layout of the columns at `settings`' widths, with room for each grade's title.
DiameterSummaryLayout layoutAt(const KoltDiameterSummary& settings, int planCharacters, const std::vector<int>& widest,
                               const std::vector<MATERIAL_TYP>& grades) {
    DiameterSummaryLayout layout = diameterLayout(settings, planCharacters, widest);
    holdTitles(layout, settings, grades);
    return layout;
}

/// `settings` with the plan and diameter columns narrowed by one factor, as little as lets the table fit `room`; a
/// column is never narrower than its texts. Where even that does not fit, the columns take their texts' widths.
KoltDiameterSummary narrowedToFit(const KoltDiameterSummary& settings, int planCharacters,
                                  const std::vector<int>& widest, const std::vector<MATERIAL_TYP>& grades, int room) {
    const auto at = [&](double factor) {
        KoltDiameterSummary narrowed = settings;
        narrowed.planWidth = int(settings.planWidth * factor);
        narrowed.diameterWidth = int(settings.diameterWidth * factor);
        return narrowed;
    };
    double fits = 0, wide = 1;
    constexpr int halvings = 30;
    for (int step = 0; step < halvings; ++step) {
        const double middle = (fits + wide) / 2;
        (layoutAt(at(middle), planCharacters, widest, grades).width() <= room ? fits : wide) = middle;
    }
    return at(fits);
}

/// Tells the user that the table is wider than the page at `asSet`, the width of its settings' columns, and prints
/// it narrowed to `narrowed`, or, where even its texts need more than the page holds, reduced.
void sayTheTableIsNarrowed(int asSet, int narrowed, int room) {
    constexpr int narrowedText = 198;
    constexpr int reducedText = 199;
    const auto millimetres = [](int tenths) { return QString::number(tenths / 10.0, 'f', 1); };
    const QString message =
        narrowed <= room ? koltMessage(narrowedText, millimetres(asSet), millimetres(room), millimetres(narrowed))
                         : koltMessage(reducedText, millimetres(narrowed), millimetres(room));
    qvx_t_userDialogs().message(message, QVX_T_UserDialogs::Ok);
}

/// The table's layout: at the widths of its settings where the page holds it, and otherwise narrowed to fit as far
/// as its texts let it, with a message. A table shrunk to fit the page would be printed too small to read.
DiameterSummaryLayout fittingLayout(const KoltDiameterSummary& settings, int planCharacters,
                                    const std::vector<int>& widest, const std::vector<MATERIAL_TYP>& grades) {
    DiameterSummaryLayout layout = layoutAt(settings, planCharacters, widest, grades);
    const int room = widestUnreducedTable();
    if (room <= 0 || layout.width() <= room)
        return layout;
    const int asSet = layout.width();
    layout = layoutAt(narrowedToFit(settings, planCharacters, widest, grades, room), planCharacters, widest, grades);
    sayTheTableIsNarrowed(asSet, layout.width(), room);
    return layout;
}

/// The lowest height of a row before the table goes on in a new part.
int lowestRowHeight(int tableWidth) {
    const PageGeometry& page = koltPage();
    const int usableWidth = page.g_UsableWidth, usableHeight = page.g_UsableHeight;
    if (kolt::summary::drawingDxf())
        return -usableHeight;
    if (usableWidth < usableHeight)
        return 2 * page.g_LineHeight - std::min(usableWidth, tableWidth);
    return 5 * page.g_LineHeight - std::min(usableHeight, tableWidth);
}

}  // namespace

void CKoltDoc::DrawProjectTotalHead(bool closeOnly, DiameterSummaryLayout& layout) {
    PageGeometry& page = koltPage();
    const KoltDiameterSummary& settings = koltDiameterSummary();
    const int s = layout.step;
    const std::vector<int>& b = layout.borders;
    if (page.g_CurrentY < 0) {
        page.g_CurrentY -= s;
        DrawHorizontalLine(page.g_CurrentY);
        kolt::summary::frameLine(*this, 0, layout.frameTop, page.g_CurrentY);
        kolt::summary::frameLine(*this, layout.width(), layout.frameTop, page.g_CurrentY);
        for (std::size_t at = 0; at + 1 < b.size(); ++at)
            kolt::summary::frameLine(*this, b[at], layout.underTitle, page.g_CurrentY);
    }
    if (closeOnly)
        return;
    OutputPicture();
    if (kolt::summary::drawingDxf()) {
        DxfEndBlockAndInsert();
        DxfBeginBlock(0);
    }
    page.g_CurrentY = 0;
    layout.frameTop = 0;
    DrawHorizontalLine(page.g_CurrentY);
    page.g_CurrentY -= page.g_LineHeight;
    SetTextSize(1);
    // The title stands centred over the columns before the last, moved in as far as it must to stay inside the frame.
    const int half = kolt::summary::titleWidthFor(layout.title, page.g_LineHeight) / 2 - s;
    const int centre = b.size() > 1 ? b[b.size() - 2] / 2 : 0;
    const int titleAt = std::max(s + half, std::min(centre, layout.width() - s - half));
    kolt::summary::placeText(*this, layout.title, titleAt, page.g_CurrentY, Align::centre);
    page.g_CurrentY -= s;
    layout.underTitle = page.g_CurrentY;
    DrawHorizontalLine(page.g_CurrentY);
    page.g_CurrentY -= page.g_CharHeight;
    SetTextSize(2);
    kolt::summary::placeText(*this, settings.planCaption, s, page.g_CurrentY, Align::left);
    koltDxf().g_DxfLayer = DxfLayer::text;
    for (std::size_t at = 0; at + 1 < b.size() && at < m_BarTypes.size(); ++at)
        kolt::summary::placeText(*this, diameterCaption(settings, m_BarTypes[at]), (b[at] + b[at + 1]) / 2,
                                 page.g_CurrentY, Align::centre);
    page.g_CurrentY -= s;
    DrawHorizontalLine(page.g_CurrentY);
}

void CKoltDoc::OutputProjectTotalByDiameter() {
    const KoltDiameterSummary& settings = koltDiameterSummary();
    PageGeometry& page = koltPage();
    DxfContext& dxf = koltDxf();
    kolt::summary::startTable(*this);
    dxf.g_DxfBlockKind = DxfBlockKind::projectTotal;
    const std::string format = "%." + std::to_string(settings.weightDecimals()) + "f";
    std::vector<SUM_DIM> rows = m_SumDimRows;
    if (m_SortProjects == 1)
        kolt::shellSort(rows, [](const SUM_DIM& a, const SUM_DIM& b) { return a.label > b.label; });
    DiameterSummaryLayout layout = fittingLayout(
        settings, widestPlanText(rows, m_ProjectSteelGrades, settings),
        widestDiameterTexts(rows, m_ProjectSteelGrades, m_BarTypes, settings, format), m_ProjectSteelGrades);
    const std::vector<int>& b = layout.borders;
    const int a = layout.step;
    page.g_TableWidth = layout.width();
    const int lowest = lowestRowHeight(layout.width());
    if (kolt::summary::drawingDxf())
        dxf.parameters.distanceX = layout.width() + dxfCellMargin;
    // Places each weight above 0 right-aligned in its column; the weights as printed, 0 where none is.
    const auto placeWeights = [&](const std::vector<double>& weights) {
        const std::vector<QString> texts = weightTexts(weights, layout.columnSums.size(), format);
        std::vector<double> shown(texts.size(), 0.0);
        for (std::size_t at = 0; at < texts.size(); ++at) {
            if (texts[at].isEmpty())
                continue;
            shown[at] = kolt::leadingDouble(texts[at]);
            kolt::summary::placeText(*this, texts[at], b[at + 1] - a, page.g_CurrentY, Align::right);
        }
        return shown;
    };

    for (const MATERIAL_TYP& grade : m_ProjectSteelGrades) {
        if (grade.kind != 1)
            continue;
        SetTextSize(1);
        dxf.g_DxfLayer = DxfLayer::text;
        layout.title = tableTitle(settings, grade);
        std::fill(layout.columnSums.begin(), layout.columnSums.end(), 0.0);
        if (kolt::summary::drawingDxf())
            DxfBeginBlock(1);
        page.g_CurrentY = 0;
        DrawProjectTotalHead(false, layout);
        for (const SUM_DIM& row : rows) {
            if (row.grade != grade.name)
                continue;
            if (page.g_CurrentY < lowest)
                DrawProjectTotalHead(false, layout);
            page.g_CurrentY -= page.g_CharHeight;
            dxf.g_DxfLayer = DxfLayer::text;
            kolt::summary::placeText(*this, row.label, a, page.g_CurrentY, Align::left);
            dxf.g_DxfLayer = DxfLayer::measure;
            const std::vector<double> shown = placeWeights(row.weights);
            for (std::size_t at = 0; at < shown.size(); ++at)
                layout.columnSums[at] += shown[at];
        }
        DrawProjectTotalHead(true, layout);

        const int sumsTop = page.g_CurrentY;
        page.g_CurrentY -= page.g_CharHeight;
        dxf.g_DxfLayer = DxfLayer::text;
        kolt::summary::placeText(*this, settings.sumsCaption, a, page.g_CurrentY, Align::left);
        dxf.g_DxfLayer = DxfLayer::measure;
        const std::vector<double> sums = placeWeights(layout.columnSums);
        const double total = std::accumulate(sums.begin(), sums.end(), 0.0);
        page.g_CurrentY -= a;
        DrawHorizontalLine(page.g_CurrentY);
        for (const int border : b)
            kolt::summary::frameLine(*this, border, sumsTop, page.g_CurrentY);

        page.g_CurrentY -= page.g_CharHeight;
        dxf.g_DxfLayer = DxfLayer::text;
        kolt::summary::placeText(*this, settings.totalCaption, a, page.g_CurrentY, Align::left);
        dxf.g_DxfLayer = DxfLayer::measure;
        kolt::summary::placeText(*this, kolt::printedHalfUp(total, format), b.front() + a, page.g_CurrentY,
                                 Align::left);
        page.g_CurrentY -= a;
        DrawHorizontalLine(page.g_CurrentY);
        kolt::summary::frameLine(*this, 0, sumsTop, page.g_CurrentY);
        kolt::summary::frameLine(*this, layout.width(), sumsTop, page.g_CurrentY);
        if (kolt::summary::drawingDxf())
            DxfEndBlockAndInsert();
        OutputPicture();
    }
}
