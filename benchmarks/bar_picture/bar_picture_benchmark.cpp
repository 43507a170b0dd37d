// One bar picture (shape 11 from the shipped scripts, with two hooks) beside encoding a PNG of the same size.

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "qvx/bench/side_by_side.h"
#include "qvx/model/cad/create_pixmap.h"

namespace {

constexpr const char* shape_code = "11";
// Both sides spend most of their time in the PNG encoder, a few milliseconds a picture, and only compute. They are
// timed by the processor time they take, the logger's thread included, picture by picture in turn: on a machine
// busier than its processors the waits for one would fall on either side by chance.
constexpr int rounds = 31;
constexpr double round_seconds = 0.2;

::quorvex::model::cad::Rebar sample_bar() {
    ::quorvex::model::cad::Rebar bar;
    bar.shape_code = shape_code;
    bar.parameters_exact.a = 0.25;
    bar.parameters_exact.b = 0.73;
    bar.standard_bend_diameter = 0.02;
    ::quorvex::model::cad::Hook hook;
    hook.angle = std::numbers::pi / 2;
    bar.start_hook = hook;
    bar.end_hook = hook;
    return bar;
}

/// The pixels of a picture that are not fully transparent.
long long drawn_pixels(const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    long long drawn = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        drawn += std::count_if(line, line + pixels.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; });
    }
    return drawn;
}

}  // namespace

int main() {
    const std::filesystem::path codes = std::filesystem::path(QVX_RUN_DIR) / "data/cad/schedule/codes/iso";
    const auto bar = sample_bar();
    // Without its shape script the bar would be drawn from its stored geometry, of which it has none.
    if (!std::filesystem::exists(codes / "shapes" / (std::string(shape_code) + ".lua"))) {
        qvx::bench::fail("bar picture: no script of shape " + std::string(shape_code) + " in " + codes.string());
    }
    const ::quorvex::model::cad::CreateImageOptions options;
    const std::string first = qvx::model::cad::create_pixmap(bar, codes, options, {});
    // The reference encodes the very picture again, so both sides write the same pixels.
    const QImage picture =
        QImage::fromData(reinterpret_cast<const uchar*>(first.data()), static_cast<int>(first.size()));
    constexpr double metres_per_inch = 0.0254;
    const long expected_width = std::lround(options.width / metres_per_inch * options.dpi);
    if (picture.width() != expected_width || picture.height() <= 0 || drawn_pixels(picture) == 0) {
        qvx::bench::fail("bar picture: a picture of " + std::to_string(picture.width()) + " x " +
                         std::to_string(picture.height()) + " pixels with " + std::to_string(drawn_pixels(picture)) +
                         " drawn, where " + std::to_string(expected_width) + " pixels wide were due");
    }
    const auto comparison = qvx::bench::compare_processor_time(
        "bar picture vs PNG encoding of the same size, in processor time",
        [&] {
            if (qvx::model::cad::create_pixmap(bar, codes, options, {}) != first) {
                qvx::bench::fail("bar picture: a picture drawn again differs from the first");
            }
        },
        [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!picture.save(&buffer, "PNG")) {
                qvx::bench::fail("bar picture: the reference could not encode the picture as PNG");
            }
        },
        rounds, round_seconds);
    return qvx::bench::report(comparison, {.at_most = 1.3}) ? 0 : 1;
}
