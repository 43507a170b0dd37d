/*
 * Builds the four rows that time create_pixmap on one fixed bar. When the runner calls a row, it
 * sets up the bar, the options and the formats, draws one picture outside the measured part for
 * check_picture, and only then hands its drawing loop to the meter. An exception from that check
 * leaves the row before anything is measured, so a renderer without its shape scripts gives a
 * failed row and not a timing.
 */
#include <qvx/model/cad/create_pixmap.h>
#include <qvx/tools/model_server_launcher.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "benchmarks.h"

namespace qvx::tools {

namespace {

using quorvex::model::cad::CreateImageOptions;
using quorvex::model::cad::Rebar;

constexpr double metres_per_inch = 0.0254;

// Throws unless `encoded` is a picture as wide as the options ask. Without its shape scripts the renderer
// draws nothing and answers at once, which would be timed as a very fast picture.
void check_picture(const std::string& encoded, const CreateImageOptions& options, const std::string& codes) {
    // The width option is in metres and is rounded down to whole pixels: 0.05 m at 96 dpi is
    // 188.98 and gives 188, at 300 dpi 590.55 gives 590. The comparison below is exact, so this
    // rounding has to agree with the renderer's.
    const int width = static_cast<int>(std::floor(options.width / metres_per_inch * options.dpi));
    // Bytes that are empty or cannot be decoded give a null image, so one test covers both.
    const QImage picture =
        QImage::fromData(reinterpret_cast<const uchar*>(encoded.data()), static_cast<int>(encoded.size()));
    if (!picture.isNull() && picture.width() == width)
        return;
    const std::filesystem::path shapes = std::filesystem::path(codes) / "shapes";
    const std::string drawn =
        picture.isNull() ? "no picture" : "a picture " + std::to_string(picture.width()) + " pixels wide";
    // The folder is looked at only after a failed check, to tell a missing installation from
    // scripts that are there but gave the wrong picture.
    const std::string where = std::filesystem::is_directory(shapes)
                                  ? "with the shape scripts of " + shapes.string()
                                  : "as the folder " + shapes.string() + " is missing";
    throw std::runtime_error("create_pixmap drew " + drawn + " in place of one " + std::to_string(width) +
                             " pixels wide, " + where);
}

// The row keeps `dpi` and `calls` by value, as it runs after this function has returned.
qvx::benchmark::Benchmark render(const char* name, double dpi, int calls) {
    return {name, [dpi, calls](qvx::benchmark::Chronometer& meter) {
                Rebar bar;
                bar.shape_code = std::string("13");
                bar.parameters_exact.a = 0.9;
                bar.parameters_exact.b = 0.4;
                bar.parameters_exact.c = 0.7;
                bar.bar_diameter = 0.01;
                bar.standard_bend_diameter = 0.04;
                const std::string codes =
                    (program_directory() / "data" / "cad" / "schedule" / "codes" / "iso").string();
                CreateImageOptions options;
                options.width = 0.05;
                options.dpi = dpi;
                options.noshape_autogenerate_angle_dimensions_at_kink = true;
                options.show_coordinate_system = false;
                qvx::units::FormatOptionsCollection formats;
                qvx::units::FormatOptions length;
                length.proxy_unit = static_cast<qvx::units::UnitId>(13);
                length.precision = 2;
                formats.formats[static_cast<qvx::units::UnitId>(1001)] = length;
                check_picture(qvx::model::cad::create_pixmap(bar, codes, options, formats), options, codes);
                // The whole loop is one measured run, so a 10x row shows the time of ten pictures,
                // not of one.
                meter.measure([&] {
                    for (int i = 0; i < calls; ++i)
                        qvx::model::cad::create_pixmap(bar, codes, options, formats);
                });
            }};
}

}  // namespace

qvx::benchmark::Configuration render_configuration() {
    return report_configuration(20, "benchmark_rebar_render_direct.html");
}

std::vector<qvx::benchmark::Benchmark> render_benchmarks() {
    return {render("create_pixmap 96    1x", 96, 1), render("create_pixmap 96   10x", 96, 10),
            render("create_pixmap 300   1x", 300, 1), render("create_pixmap 300  10x", 300, 10)};
}

}  // namespace qvx::tools
