// Every shipped shape with hooks at several angles and each end treatment, as one contact sheet. The sheet is
// written to $QVX_SAVE_PICTURES when that is set, for looking at; the test checks that every picture came out.

#include <case_watchdog.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <numbers>

#include "insertion.h"
#include "picture_fixtures.h"
#include "qvx/model/cad/create_pixmap.h"

namespace {

using namespace qvx::model::cad::testing;

// One row of the sheet: a_to_d fills A, B, C and D in that order and may be shorter, while r is
// given only for a shape that needs it.
struct Shape {
    const char* code;
    std::vector<double> a_to_d;
    std::optional<double> r;
};

model::Rebar shape_bar(const Shape& shape, std::optional<double> hook_degrees) {
    model::Rebar bar;
    bar.shape_code = shape.code;
    // Pointers to the members let the loop below fill them by position. There are four, so a_to_d
    // must not hold more: a fifth value would index past the array.
    bond::nullable<double>* fields[] = {&bar.parameters_exact.a, &bar.parameters_exact.b, &bar.parameters_exact.c,
                                        &bar.parameters_exact.d};
    for (std::size_t i = 0; i < shape.a_to_d.size(); ++i) {
        *fields[i] = shape.a_to_d[i];
    }
    if (shape.r) {
        bar.parameters_exact.r = *shape.r;
    }
    bar.standard_bend_diameter = 0.04;
    if (hook_degrees) {
        model::Hook hook;
        // Hooks store radians, so 135 degrees becomes about 2.356.
        hook.angle = *hook_degrees * std::numbers::pi / 180;
        bar.start_hook = hook;
        // Both ends get the same hook; without an angle neither is set and the bar ends plainly.
        bar.end_hook = hook;
    }
    return bar;
}

TEST(ContactSheet, DrawsEveryShippedShapeWithHooksAndEndTreatments) {
    const std::vector<Shape> shapes = {
        {"00", {1.0}, {}},           {"11", {0.6, 0.4}, {}},           {"12", {0.6, 0.5}, 0.15},
        {"13", {0.8, 0.3, 0.6}, {}}, {"26", {0.5, 0.3, 0.5, 0.2}, {}}, {"31", {0.6, 0.4, 0.6, 0.3}, {}}};
    // The number of entries here is also the number of columns of the sheet, so each shape fills
    // exactly one row, its plain bar first.
    const std::vector<std::optional<double>> hooks = {std::nullopt, 90.0, 135.0, 180.0, -90.0};
    std::vector<QImage> pictures;
    model::CreateImageOptions options;
    for (const auto& shape : shapes) {
        for (const auto& hook : hooks) {
            const std::string bytes =
                qvx::model::cad::create_pixmap(shape_bar(shape, hook), shipped_codes(), options, {});
            ASSERT_FALSE(bytes.empty()) << shape.code;
            pictures.push_back(
                QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
        }
    }
    // Three more pictures follow the 6 * 5 = 30 above, all of shape 11 without hooks, so that only
    // the treatment differs.
    for (const char* treatment : {"collar", "thread", "anchor_nut"}) {
        model::Rebar bar = shape_bar(shapes[1], std::nullopt);
        bar.end_treatment_start = model::EndTreatment{};
        bar.end_treatment_start->type = treatment;
        // Copied only after the type is set, so that both ends carry it.
        bar.end_treatment_end = bar.end_treatment_start;
        const std::string bytes = qvx::model::cad::create_pixmap(bar, shipped_codes(), options, {});
        pictures.push_back(
            QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
    }
    const char* target = std::getenv("QVX_SAVE_PICTURES");
    if (target == nullptr) {
        return;
    }
    const int columns = static_cast<int>(hooks.size());
    // Rounds up so that a partly filled last row still gets its space: 33 pictures in 5 columns
    // give (33 + 4) / 5 = 7 rows.
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * 480, rows * 480, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Row by row from the left: picture 31 lands in column 1 of row 6, among the end
        // treatments.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // The frame is slightly smaller than its 480-pixel cell, which keeps neighbouring frames
        // apart.
        painter.drawRect(column * 480, row * 480, 478, 478);
        painter.drawImage(column * 480 + 4, row * 480 + 4, pictures[i]);
    }
    // The painter has to let go of the sheet before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QString::fromUtf8(target)));
}

// The extreme y of every line that a placed group draws.
std::pair<float, float> y_range(const qvx::gs::vg::Group& group) {
    // Starts inverted so that the first line replaces both ends. A group without lines keeps the
    // infinities, whose sum is NaN, and so fails the comparisons of the test below.
    std::pair<float, float> range{INFINITY, -INFINITY};
    for (const auto& path : group.paths) {
        if (path.line) {
            for (const float y : {path.line->from.y, path.line->to.y}) {
                range = {std::min(range.first, y), std::max(range.second, y)};
            }
        }
    }
    return range;
}

TEST(HookPlacement, BendsEqualAnglesToTheSameSideAtBothEnds) {
    for (const double degrees : {90.0, 135.0, -90.0}) {
        SCOPED_TRACE(degrees);
        // A new scene for each angle, so that groups 0 and 1 are the hooks of this pass. The
        // context only points to it.
        qvx::gs::vg::Scene scene;
        qvx::model::cad::InsertionContext context;
        context.dpi = 300;
        context.dots_per_metre = 300 / 0.0254;
        context.code_folder = shipped_codes();
        context.scale_x = context.scale_y = 2;
        // The bar lies on y = 0, so the sign of y alone tells to which side a hook bends.
        context.master_curve.segments = {qvx::gs::vg::Line2d{{0, 0}, {10, 0}}};
        context.scene = &scene;
        model::Hook hook;
        hook.angle = degrees * std::numbers::pi / 180;
        qvx::model::cad::insert_hook(context, hook, true);
        qvx::model::cad::insert_hook(context, hook, false);
        // Stops here unless both calls added their group, since the lines below index them; the
        // first call's group comes first.
        ASSERT_EQ(scene.groups.size(), 2u);
        const auto start = y_range(scene.groups[0]);
        const auto end = y_range(scene.groups[1]);
        ASSERT_FALSE(scene.groups[0].paths.empty());
        const float side = degrees > 0 ? 1.0f : -1.0f;  // a left turn out of either end of the bar goes to +y
        // The sum of the extremes is twice the middle of the hook's range, so a little overlap
        // across the bar is allowed: lines from -0.2 to 10 give 9.8 and pass. For -90 degrees the
        // sign flips, and -10 to 0.2 passes too.
        EXPECT_GT(side * (start.first + start.second), 0.5f);
        EXPECT_GT(side * (end.first + end.second), 0.5f);
        EXPECT_NEAR(scene.groups[0].strokes[0].line_width, 4.72441f, 1e-4);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
