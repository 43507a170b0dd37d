#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "../../tests/picture_fixtures.h"
#include "qvx/model/cad/v1/create_pixmap.h"

namespace {

using namespace qvx::model::cad::testing;
using quorvex::model::cad::v1::create_pixmap;

const double quarter_turn = std::numbers::pi / 2;

model::Rebar shaped(const std::string& code, double a, std::optional<double> b = std::nullopt,
                    std::optional<double> c = std::nullopt, std::optional<double> d = std::nullopt) {
    model::Rebar bar;
    bar.shape_code = code;
    bar.parameters_exact.a = a;
    if (b)
        bar.parameters_exact.b = *b;
    if (c)
        bar.parameters_exact.c = *c;
    if (d)
        bar.parameters_exact.d = *d;
    return bar;
}

model::Hook hook(double angle, const std::string& type = "standard") {
    model::Hook result;
    result.angle = angle;
    result.type = type;
    return result;
}

std::string render(const model::Rebar& bar, const std::string& folder = shipped_codes("bs"),
                   model::CreateImageOptions options = {}) {
    return create_pixmap(bar, folder, options);
}

QImage image_of(const std::string& png) {
    return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

// The opaque pixels' bounding box.
QRect ink_box(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(FirstGenerationPicture, EveryShippedShapeDrawsAtTheDefaultSizeAndResolution) {
    const auto folder = empty_folder("bs_pictures");
    struct Case {
        std::string code;
        model::Rebar bar;
    };
    model::Rebar hooked = shaped("11", 1.0, 0.5);
    hooked.start_hook = hook(quarter_turn);
    hooked.end_hook = hook(std::numbers::pi, "180");
    model::Rebar treated = shaped("00", 1.0);
    treated.end_treatment_start = model::EndTreatment();
    treated.end_treatment_start->type = "thread";
    treated.end_treatment_end = model::EndTreatment();
    treated.end_treatment_end->type = "anchor_nut";
    const std::vector<Case> cases = {
        {"00", shaped("00", 1.0)},           {"11", shaped("11", 1.0, 0.5)},  {"12", shaped("12", 0.6, 0.4)},
        {"13", shaped("13", 0.8, 0.2, 0.6)}, {"21", shaped("21", 0.3, 0.8, 0.3)},
        {"26", shaped("26", 0.4, 0.3, 0.4, 0.2)}, {"31", shaped("31", 0.6, 0.4, 0.6, 0.3)},
        {"11_hooks", hooked},                {"00_ends", treated}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string png = render(c.bar);
        write_file(folder / (c.code + ".png"), png);
        const Decoded decoded = decode_with_pillow(png);
        EXPECT_EQ(decoded.format, "PNG");
        EXPECT_EQ(decoded.width, 472);
        EXPECT_NEAR(decoded.dpi, 300, 0.01);
        EXPECT_EQ(decoded.corner_alpha, 0);
        EXPECT_FALSE(ink_box(image_of(png)).isEmpty());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The pictures must come out without any display and without being told which platform to use.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
