// One bar picture (shape 11 from the shipped scripts, with two hooks) beside encoding a PNG of the same size.

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "qvx/bench/side_by_side.h"
#include "qvx/model/cad/create_pixmap.h"

namespace {

::quorvex::model::cad::Rebar sample_bar() {
    ::quorvex::model::cad::Rebar bar;
    bar.shape_code = "11";
    bar.parameters_exact.a = 0.25;
    bar.parameters_exact.b = 0.73;
    bar.standard_bend_diameter = 0.02;
    ::quorvex::model::cad::Hook hook;
    hook.angle = std::numbers::pi / 2;
    bar.start_hook = hook;
    bar.end_hook = hook;
    return bar;
}

}  // namespace

int main() {
    const std::string codes = std::string(QVX_RUN_DIR) + "/data/cad/schedule/codes/iso";
    const auto bar = sample_bar();
    const ::quorvex::model::cad::CreateImageOptions options;
    const std::string first = qvx::model::cad::create_pixmap(bar, codes, options, {});
    if (first.empty()) {
        std::fprintf(stderr, "no picture from %s\n", codes.c_str());
        return 1;
    }
    // The reference encodes the very picture again, so both sides write the same pixels.
    const QImage picture =
        QImage::fromData(reinterpret_cast<const uchar*>(first.data()), static_cast<int>(first.size()));
    const auto comparison = qvx::bench::compare(
        "bar picture vs PNG encoding of the same size",
        [&] {
            if (qvx::model::cad::create_pixmap(bar, codes, options, {}).empty()) {
                std::abort();
            }
        },
        [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        });
    return qvx::bench::report(comparison, {.at_most = 1.3}) ? 0 : 1;
}
