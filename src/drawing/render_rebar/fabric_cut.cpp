/*
 * Turns a cutting plan into an encoded picture. create_pixmap_fabric_cut refuses what floats
 * cannot hold, has fabric_cut_scene build a single group, then paints it onto a filled image and
 * encodes that. Paths name their stroke and pattern by index into the group's lists, so the order
 * of those lists and the numbers in rect_path, add_piece and fabric_cut_scene must change
 * together.
 */
#include "fabric_cut.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

#include "paint.h"
#include "qvx/log/log.h"
#include "qvx/model/cad/create_pixmap.h"
#include "qvx/model/cad/picture_support.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;

// The image is square in pixels, whatever the sheet's proportions or options.width.
constexpr int picture_size = 400;
constexpr float label_height = 0.4f;

vg::Path rect_path(double x, double y, double width, double height, std::optional<std::int32_t> pattern) {
    vg::Path path;
    path.rect = vg::Rect{{static_cast<float>(x), static_cast<float>(y)},
                         {static_cast<float>(width), static_cast<float>(height)},
                         std::nullopt};
    path.pattern = pattern;
    path.stroke = 0;
    return path;
}

void add_piece(vg::Group& group, const ::quorvex::model::bin_packing::RectsOutput& piece) {
    // The frame grows by 0.15 for every character after the first; an empty name gets the one-letter frame.
    const float label_width = (static_cast<float>(std::max<std::size_t>(piece.name.size(), 1)) - 1) * 0.15f + 0.4f;
    // For a piece named "A12" the frame is 2 * 0.15 + 0.4 = 0.7 wide, and its text is placed at x
    // + 0.35, y + 0.2, the middle of the frame. The frame has no pattern, only a stroke.
    group.paths.push_back(rect_path(piece.x, piece.y, piece.width, piece.height, 0));
    group.paths.push_back(rect_path(piece.x, piece.y, label_width, label_height, std::nullopt));
    vg::Text text;
    text.text = piece.name;
    text.position = {static_cast<float>(piece.x + label_width * 0.5), static_cast<float>(piece.y + 0.2)};
    text.size = 0.12f;
    vg::Path label;
    label.text = std::move(text);
    label.pattern = 1;
    label.stroke = 0;
    group.paths.push_back(std::move(label));
}

// Whether the sheet and every piece, far corners included, can be drawn in the scene's single precision.
bool fits_single_precision(const ::quorvex::model::bin_packing::ReferenceRectangle& sheet,
                           const std::vector<::quorvex::model::bin_packing::RectsOutput>& pieces) {
    const auto fits = within_single_precision;
    // The far corners are summed before the check: x = 3e38 with a width of 3e38 is refused, as
    // 6e38 is past the largest float of about 3.4e38. Without pieces the sheet alone decides.
    return fits(sheet.width) && fits(sheet.height) &&
           std::ranges::all_of(pieces, [&](const ::quorvex::model::bin_packing::RectsOutput& piece) {
               return fits(piece.x) && fits(piece.y) && fits(piece.x + piece.width) && fits(piece.y + piece.height);
           });
}

}  // namespace

vg::Scene fabric_cut_scene(const ::quorvex::model::bin_packing::ReferenceRectangle& sheet,
                           const std::vector<::quorvex::model::bin_packing::RectsOutput>& pieces) {
    vg::Group group;
    group.strokes.push_back(vg::Stroke{1, vg::RGBA{0, 0, 0, 1}});
    // By index: 0 is the grey of pieces, 1 the black of label text, 2 the white of the sheet.
    group.patterns = {vg::Pattern{vg::RGBA{0.9f, 0.9f, 0.9f, 1}}, vg::Pattern{vg::RGBA{0, 0, 0, 1}},
                      vg::Pattern{vg::RGBA{1, 1, 1, 1}}};
    group.paths.push_back(rect_path(0, 0, sheet.width, sheet.height, 2));
    for (const auto& piece : pieces) {
        add_piece(group, piece);
    }
    vg::Scene scene;
    scene.groups.push_back(std::move(group));
    return scene;
}

std::string create_pixmap_fabric_cut(const ::quorvex::model::bin_packing::ReferenceRectangle& sheet,
                                     const std::vector<::quorvex::model::bin_packing::RectsOutput>& pieces,
                                     const ::quorvex::model::cad::CreateImageOptions& options) {
    // Checked before the scene is built, because rect_path narrows to float; a refusal is logged
    // and gives an empty string.
    if (!fits_single_precision(sheet, pieces)) {
        QVX_LOG(3) << "create_pixmap_fabric_cut: no cutting plan of a sheet of " << sheet.width << " x " << sheet.height
                   << ": the sheet or a piece reaches beyond single precision, which the picture is drawn in";
        return {};
    }
    const vg::Scene scene = fabric_cut_scene(sheet, pieces);
    // A dpi that is NaN or at most 72 becomes 72, which gives 72 / 0.0254 = 2834.6, cut to 2834
    // dots a metre.
    const double dpi = options.dpi > 72 ? options.dpi : 72;
    // The picture keeps its resolution as a whole number of dots a metre; a larger one keeps the largest.
    const int dots_per_metre = static_cast<int>(std::min(dpi / 0.0254, double(std::numeric_limits<int>::max())));
    QImage image(picture_size, picture_size, QImage::Format_ARGB32);
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    const bool jpeg = wants_jpeg(options.image_format);
    // A new QImage has uninitialised pixels, so it is filled before painting; JPEG has no alpha
    // channel and gets white instead of transparency.
    image.fill(jpeg ? Qt::white : Qt::transparent);
    paint_scene(scene, image, options.show_coordinate_system);
    return encode(image, jpeg);
}

}  // namespace qvx::model::cad
