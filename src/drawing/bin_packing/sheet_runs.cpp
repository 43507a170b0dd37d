/*
 * Turns a packing result into drawable paths: sheet_runs cuts the flat list into stretches of
 * equal sheet number, and distribution_group lays the stretches out in order from an origin that
 * moves on after each. Paths refer to strokes and patterns by index, so the enums here have to
 * agree with the lists that distribution_group fills.
 */
#include "sheet_runs.h"

namespace qvx::bin_packing {
namespace {

using quorvex::model::bin_packing::RectsOutput;
using quorvex::model::bin_packing::ReferenceRectangle;
using namespace gs::vg;

// Sheets stand this many sheet sizes apart; a new row starts after each sheet whose number is a multiple of
// this count.
constexpr double sheet_spacing = 1.3;
constexpr int sheets_per_row = 8;
constexpr float corner_mark_size = 0.25f;
// Half of corner_mark_size, so a label's position is the middle of its corner mark.
constexpr double label_inset = 0.125;
constexpr float label_size = 0.2f;

enum : std::int32_t { edge_stroke = 0 };
enum : std::int32_t { piece_fill = 0, label_fill = 1, sheet_fill = 2 };

Path rect_path(double x, double y, double width, double height, std::optional<std::int32_t> pattern) {
    Path path;
    path.rect = Rect{
        {static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(width), static_cast<float>(height)}, {}};
    path.stroke = edge_stroke;
    path.pattern = pattern;
    return path;
}

}  // namespace

// The spans point into `result` and copy nothing, so they hold while that vector lives unchanged.
std::vector<std::span<const RectsOutput>> sheet_runs(const std::vector<RectsOutput>& result) {
    std::vector<std::span<const RectsOutput>> runs;
    std::size_t start = 0;
    // Goes one step past the end to close the last run; the size test comes first, so result[i] is
    // not read there. An empty result skips the loop.
    for (std::size_t i = 1; i <= result.size(); ++i) {
        if (i == result.size() || result[i].sheet != result[start].sheet) {
            runs.emplace_back(result.data() + start, i - start);
            start = i;
        }
    }
    return runs;
}

Group distribution_group(const ReferenceRectangle& sheet, const std::vector<RectsOutput>& result) {
    Group group;
    group.strokes.push_back(Stroke{1, RGBA{0, 0, 0, 1}});
    // The order follows the fill constants: 0 grey for pieces, 1 black for labels, 2 white for
    // sheets.
    group.patterns = {Pattern{RGBA{0.9f, 0.9f, 0.9f, 1}}, Pattern{RGBA{0, 0, 0, 1}}, Pattern{RGBA{1, 1, 1, 1}}};
    double ox = 0;
    double oy = 0;
    for (const auto run : sheet_runs(result)) {
        group.paths.push_back(rect_path(ox, oy, sheet.width, sheet.height, sheet_fill));
        for (const RectsOutput& piece : run) {
            group.paths.push_back(rect_path(ox + piece.x, oy + piece.y, piece.width, piece.height, piece_fill));
            // Without a pattern index the corner mark has its stroke alone.
            group.paths.push_back(rect_path(ox + piece.x, oy + piece.y, corner_mark_size, corner_mark_size, {}));
            Path label;
            label.text = Text{};
            label.text->text = piece.name;
            label.text->position = {static_cast<float>(ox + label_inset + piece.x),
                                    static_cast<float>(oy + label_inset + piece.y)};
            label.text->size = label_size;
            label.stroke = edge_stroke;
            label.pattern = label_fill;
            group.paths.push_back(std::move(label));
        }
        // With sheets of 2 x 4 numbered without gaps, sheet 1 starts at (0, 5.2), sheet 8 at
        // (18.2, 5.2) and sheet 9 at (0, 10.4).
        if (run.front().sheet % sheets_per_row != 0) {
            ox += sheet_spacing * sheet.width;
        } else {
            ox = 0;
            oy += sheet_spacing * sheet.height;
        }
    }
    return group;
}

}  // namespace qvx::bin_packing
