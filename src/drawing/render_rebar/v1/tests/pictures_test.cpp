#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <regex>
#include <pipe_swap.h>

#include "../../tests/picture_fixtures.h"
#include "../../tests/precompiled_chunk.h"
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

// The error of the picture of `bar`, or "a picture" where one came out.
std::string outcome_of(const model::Rebar& bar, const std::string& folder) {
    try {
        render(bar, folder);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "a picture";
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

// The largest difference in opacity of a pixel between two pictures, 255 for pictures of different sizes.
int largest_opacity_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 255;
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
        }
    }
    return largest;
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
    model::Rebar stored = bar_of({object(model::kLine, 0.6),
                                  object(model::kArc, 0.75 * std::numbers::pi * 0.2, 0.75 * std::numbers::pi, 0.2),
                                  object(model::kLine, 0.4)});
    stored.geometry.objects[0].labels.push_back(model::GeometryLabel());
    stored.geometry.objects[0].labels[0].text = "600";
    const std::vector<Case> cases = {{"00", shaped("00", 1.0)},
                                     {"11", shaped("11", 1.0, 0.5)},
                                     {"12", shaped("12", 0.6, 0.4)},
                                     {"13", shaped("13", 0.8, 0.2, 0.6)},
                                     {"21", shaped("21", 0.3, 0.8, 0.3)},
                                     {"26", shaped("26", 0.4, 0.3, 0.4, 0.2)},
                                     {"31", shaped("31", 0.6, 0.4, 0.6, 0.3)},
                                     {"11_hooks", hooked},
                                     {"00_ends", treated},
                                     {"11_tall", shaped("11", 0.5, 1.0)},
                                     {"geometry", stored}};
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

struct Size {
    int width;
    int height;
};

Size size_of(const std::string& png) {
    const Decoded decoded = decode_with_pillow(png);
    return {decoded.width, decoded.height};
}

TEST(FirstGenerationPicture, FitsTheBarIntoThePaperWidthTurningTallBars) {
    const Size wide = size_of(render(shaped("11", 1.0, 0.5)));
    EXPECT_EQ(wide.width, 472);
    EXPECT_EQ(wide.height, 330);
    const Size tall = size_of(render(shaped("11", 0.5, 1.0)));
    EXPECT_EQ(tall.width, 472);
    EXPECT_EQ(tall.height, 330);
    // A square box: the box height plus 8 mm.
    const QImage square = image_of(render(shaped("11", 0.5, 0.5)));
    EXPECT_EQ(square.height(), 566);
    model::CreateImageOptions floor;
    floor.width = 0;
    floor.dpi = 0;
    const Decoded small = decode_with_pillow(render(shaped("00", 1.0), shipped_codes("bs"), floor));
    EXPECT_EQ(small.width, 28);
    EXPECT_NEAR(small.dpi, 72, 0.05);  // 2834 dots per metre
}

// A tall bar of any size is drawn whole, also where the scale that fits it into the paper is far below one
// pixel for each unit.
TEST(FirstGenerationPicture, DrawsATallBarOfAnySize) {
    const QRect small = ink_box(image_of(render(shaped("21", 1.0, 1.0, 1.0))));
    ASSERT_GT(small.width(), 100);
    for (const double size : {1e12, 1e15, 1e20, 3e38}) {
        SCOPED_TRACE(size);
        const QRect ink = ink_box(image_of(render(shaped("21", size, size, size))));
        EXPECT_GT(ink.width(), small.width() / 2);
        EXPECT_GT(ink.height(), small.height() / 2);
    }
}

TEST(FirstGenerationPicture, RunsNoScriptOutsideTheCodeFolder) {
    const auto codes = empty_folder("v1_outside") / "codes";
    write_file(codes / "x.lua", "error('the script outside ran')");
    write_file(codes / "shapes" / "x", "error('the name was cut at its NUL')");
    write_file(codes.parent_path() / "abs.lua", "error('the absolute script ran')");
    const std::string absolute = (codes.parent_path() / "abs").string();
    for (const std::string& name : {std::string("../x"), absolute, std::string("x\0", 2)}) {
        SCOPED_TRACE(name);
        model::Rebar bar = bar_of({object(model::kLine, 1.0)});
        bar.shape_code = name;
        model::Hook escaping = hook(1.0, name);
        bar.start_hook = escaping;
        bar.end_treatment_end = model::EndTreatment();
        bar.end_treatment_end->type = name;
        EXPECT_EQ(size_of(render(bar, codes.string())).width, 472);
    }
}

TEST(FirstGenerationPicture, RaisesForScriptErrorsAndEmptyAxesAndReturnsNoPicture) {
    const auto codes = empty_folder("v1_errors");
    write_file(codes / "shapes" / "syntax.lua", "line(");
    write_file(codes / "shapes" / "fails.lua", "line(1); error('shape broke')");
    write_file(codes / "shapes" / "empty.lua", "-- draws nothing");
    write_file(codes / "shapes" / "far.lua", "line(1); fillet(3, 4, 0.1)");
    write_file(codes / "hooks" / "probe.lua", "error('ANGLE=' .. ANGLE .. ' TYPE=' .. TYPE)");
    const auto message = [&](const model::Rebar& bar) -> std::string {
        try {
            render(bar, codes.string());
        } catch (const std::exception& error) {
            return error.what();
        }
        return "a picture";
    };
    EXPECT_EQ(message(shaped("syntax", 1)),
              "Script " + (codes / "shapes" / "syntax.lua").string() + ": line 1: unexpected symbol near '<eof>'");
    EXPECT_EQ(message(shaped("fails", 1)),
              "Script " + (codes / "shapes" / "fails.lua").string() + ": line 1: shape broke");
    EXPECT_EQ(message(shaped("empty", 1)), "no world geometry to render");
    EXPECT_EQ(message(bar_of({})), "no world geometry to render");
    EXPECT_EQ(message(bar_of({object(model::kPoint, 1.0)})), "no world geometry to render");
    EXPECT_THROW(render(shaped("far", 1), codes.string()), std::out_of_range);

    // The start hook sees its angle negated, the end hook as stored; a failing hook fails the picture.
    model::Rebar hooked = bar_of({object(model::kLine, 1.0)});
    hooked.start_hook = hook(0.5, "probe");
    EXPECT_EQ(message(hooked).substr(message(hooked).find("ANGLE")), "ANGLE=-0.5 TYPE=probe");
    hooked.start_hook = nullptr;
    hooked.end_hook = hook(0.5, "probe");
    EXPECT_EQ(message(hooked).substr(message(hooked).find("ANGLE")), "ANGLE=0.5 TYPE=probe");
    // A hook or end treatment without a script is left out.
    hooked.end_hook = hook(0.5, "missing");
    EXPECT_EQ(message(hooked), "a picture");

    // Every failure names the script the user wrote, also one that a function it called raised.
    write_file(codes / "shapes" / "far_dimension.lua", "line(1) linear_dimension(5, 'A')");
    write_file(codes / "shapes" / "no_function.lua", "line(1) nosuch(1)");
    write_file(codes / "hooks" / "typed.lua", "moveTo(0, {})");
    write_file(codes / "end_treatment" / "no_number.lua", "moveTo(0, 0) lineTo(0/0, 1)");
    model::Rebar typed_hook = bar_of({object(model::kLine, 1.0)});
    typed_hook.end_hook = hook(0.5, "typed");
    model::Rebar treated = bar_of({object(model::kLine, 1.0)});
    treated.end_treatment_start = model::EndTreatment{};
    treated.end_treatment_start->type = "no_number";
    const std::pair<model::Rebar, std::filesystem::path> named[] = {
        {shaped("syntax", 1), codes / "shapes" / "syntax.lua"},
        {shaped("fails", 1), codes / "shapes" / "fails.lua"},
        {shaped("far_dimension", 1), codes / "shapes" / "far_dimension.lua"},
        {shaped("no_function", 1), codes / "shapes" / "no_function.lua"},
        {shaped("far", 1), codes / "shapes" / "far.lua"},
        {typed_hook, codes / "hooks" / "typed.lua"},
        {treated, codes / "end_treatment" / "no_number.lua"},
    };
    for (const auto& [bar, script] : named) {
        EXPECT_EQ(message(bar).rfind("Script " + script.string() + ": ", 0), 0u) << message(bar);
    }
}

// A painter path leaves out a point that is no number or lies too far out: a hook or end-treatment script lost that
// piece of its symbol, or all of it for a shift of no number, from a picture answered as drawn. Such a value fails
// the picture at the call that gave it, naming it.
TEST(FirstGenerationPicture, FailsForASymbolValueThatCannotBeDrawn) {
    const auto codes = empty_folder("v1_symbol_values");
    write_file(codes / "hooks" / "plain.lua", "moveTo(0, 0) lineTo(0.3, 0.3) lineTo(0.6, 0)");
    model::Rebar hooked = bar_of({object(model::kLine, 1.0)});
    hooked.end_hook = hook(0.5, "plain");
    ASSERT_NE(render(hooked, codes.string()), render(bar_of({object(model::kLine, 1.0)}), codes.string()));
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"moveTo(0, 0) lineTo(0.3, 0/0)", "line end must be finite"},
        {"moveTo(0, 0) lineTo(0.3, 1e200)", "line end reaches too far to be drawn"},
        {"moveTo(1/0, 0) lineTo(0.3, 0.3)", "start point must be finite"},
        {"addRect(0, 0, 0/0, 1)", "rectangle must be finite"},
        {"addRect(9e127, 0, 9e127, 1)", "rectangle reaches too far to be drawn"},
        {"moveTo(0, 0) lineTo(0.3, 0.3) translate(-1/0, 0)", "shift must be finite"},
        {"moveTo(0, 0) lineTo(9e127, 0.3) translate(9e127, 0)", "shifted path reaches too far to be drawn"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        write_file(codes / "hooks" / "bad.lua", test.script);
        hooked.end_hook = hook(0.5, "bad");
        EXPECT_EQ(outcome_of(hooked, codes.string()),
                  "Script " + (codes / "hooks" / "bad.lua").string() + ": line 1: " + test.says);
    }
}

// A painter leaves out a line that reaches some 1e18 cm out, though it crosses the picture: a hook's line across the
// bar's end was missing from a picture answered as drawn, and one across it at a slant, cut where it crossed, was
// drawn level. It is drawn as a line from a few metres out is, but for the painter's smoothing of a slant.
TEST(FirstGenerationPicture, DrawsASymbolLineThatCrossesThePictureFromFarOut) {
    const auto codes = empty_folder("v1_far_symbol");
    model::Rebar hooked = bar_of({object(model::kLine, 1.0)});
    hooked.end_hook = hook(0.5, "across");
    const std::string lines[] = {"moveTo(-X, 0.3) lineTo(X, 0.3)", "moveTo(-X, -X) lineTo(X, X)",
                                 "moveTo(0.1, 0.1) lineTo(-X, -X)", "moveTo(-X / 1e19, -X) lineTo(X / 1e19, X)"};
    for (const std::string& line : lines) {
        const auto across = [&](const std::string& reach) {
            write_file(codes / "hooks" / "across.lua", std::regex_replace(line, std::regex("X"), reach));
            return render(hooked, codes.string());
        };
        const QImage near = image_of(across("500"));
        const QImage without_hook = image_of(render(bar_of({object(model::kLine, 1.0)}), codes.string()));
        ASSERT_GT(largest_opacity_difference(near, without_hook), 128) << line;
        for (const char* reach : {"1e18", "1e40", "9e127"}) {
            SCOPED_TRACE(line + " " + reach);
            EXPECT_LE(largest_opacity_difference(image_of(across(reach)), near), 8);
        }
    }
}

// Scripts are held to five seconds and 256 MiB, as schedule templates are, also within one pattern search: one
// beyond them fails the picture, a shape script naming its shape.
TEST(FirstGenerationPicture, RaisesForAScriptBeyondItsTimeOrMemory) {
    const auto codes = empty_folder("v1_endless");
    write_file(codes / "shapes" / "endless.lua", "line(1) while true do pcall(function() while true do end end) end");
    write_file(codes / "shapes" / "hungry.lua", "local t = {} while true do t[#t + 1] = string.rep('x', 1e6) .. #t end");
    write_file(codes / "hooks" / "endless.lua", "while true do end");
    write_file(codes / "shapes" / "searching.lua", "line(1) string.find(string.rep('a', 100000), '.-.-.-b')");
    write_file(codes / "shapes" / "handling.lua",
               "line(1) xpcall(function() while true do end end, function(m) while true do end end)");
    // The compiler reads each piece that a reader answers as one call.
    write_file(codes / "shapes" / "reading.lua",
               "line(1) local piece = string.rep('-', 1e8) load(function() return piece end)");
    // Read whole before it runs, a script file larger than its memory would take all it reads.
    write_file(codes / "shapes" / "huge.lua", "line(1) --");
    std::filesystem::resize_file(codes / "shapes" / "huge.lua", (std::uintmax_t{256} << 20) + 1);
    write_file(codes / "hooks" / "hungry.lua", "while true do addRect(0, 0, 1, 1) end");
    model::Rebar hooked = bar_of({object(model::kLine, 1.0)});
    hooked.end_hook = hook(0.5, "endless");
    model::Rebar hungry_hook = hooked;
    hungry_hook.end_hook = hook(0.5, "hungry");
    const struct {
        model::Rebar bar;
        std::vector<std::string> says;
    } cases[] = {
        {shaped("endless", 1), {"No picture of shape endless", "endless.lua", "went beyond its time"}},
        {shaped("hungry", 1), {"No picture of shape hungry", "hungry.lua", "went beyond its memory"}},
        {shaped("searching", 1), {"No picture of shape searching", "searching.lua", "went beyond its time"}},
        {shaped("handling", 1), {"No picture of shape handling", "handling.lua", "went beyond its time"}},
        {shaped("reading", 1), {"No picture of shape reading", "reading.lua", "went beyond its time"}},
        {shaped("huge", 1), {"shapes/huge.lua: larger than the "}},
        {hooked, {"Script " + (codes / "hooks" / "endless.lua").string() + ": the script went beyond its time"}},
        {hungry_hook, {"Script " + (codes / "hooks" / "hungry.lua").string() + ": the script went beyond its memory"}},
    };
    for (const auto& test : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::string message = "a picture";
        try {
            render(test.bar, codes.string());
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        SCOPED_TRACE(message);
        for (const std::string& part : test.says) {
            EXPECT_NE(message.find(part), std::string::npos) << part;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

// A script's memory counts what it builds through the renderer and the painter path, not only its Lua values: each
// of these fails the picture for its memory soon after reaching it, and the next picture is drawn as ever.
TEST(FirstGenerationPicture, FailsForAScriptThatBuildsBeyondItsMemory) {
    const auto codes = empty_folder("v1_building");
    write_file(codes / "shapes" / "plain.lua", "line(1) line(0.5, angle.degrees(90))");
    const std::string plain = render(shaped("plain", 1), codes.string());
    ASSERT_FALSE(plain.empty());
    const std::string shape_scripts[] = {
        "while true do fillet(0, 1, 1) end",
        "local big = string.rep('x', 2^20) local p = Point3d() while true do linear_dimension(p, p, big) end",
        "local big = string.rep('x', 2^20) while true do linear_dimension(0, big) end",
        "while true do line(1e-3) end",
        "while true do arc(1e-3, 5) end",
        "local d = renderer:dimensions() local p = Point3d() while true do pcall(d.line, d, p, p, 'text') end",
    };
    write_file(codes / "hooks" / "growing.lua", "moveTo(0, 0) local i = 0 while true do i = i + 1 lineTo(i, -i) end");
    write_file(codes / "hooks" / "boxes.lua", "while true do addRect(0, 0, 1, 1) end");
    std::vector<model::Rebar> bars;
    for (std::size_t i = 0; i < std::size(shape_scripts); ++i) {
        const std::string code = "building" + std::to_string(i);
        write_file(codes / "shapes" / (code + ".lua"), "line(1) " + shape_scripts[i]);
        bars.push_back(shaped(code, 1));
    }
    for (const char* hook_script : {"growing", "boxes"}) {
        bars.push_back(shaped("plain", 1));
        bars.back().end_hook = hook(0.5, hook_script);
    }
    for (const model::Rebar& bar : bars) {
        const auto start = std::chrono::steady_clock::now();
        std::string message = "a picture";
        try {
            render(bar, codes.string());
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        EXPECT_NE(message.find("went beyond its memory"), std::string::npos) << message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(render(shaped("plain", 1), codes.string()), plain);
    }
}

// Laying out and painting what a script handed over takes far more than the script held for it: a dimension text
// of 2^26 characters took 2.5 GB and 10 s to lay out, and at a smaller memory was left out of a picture answered
// as drawn. Such a picture is bounded by the script's memory too and fails naming the script, and a picture just
// within the bound is drawn.
TEST(FirstGenerationPicture, FailsNamingTheScriptWhosePictureWouldGoBeyondItsMemory) {
    const auto codes = empty_folder("v1_costly");
    write_file(codes / "shapes" / "plain.lua", "line(1) line(0.5, angle.degrees(90))");
    const std::string plain = render(shaped("plain", 1), codes.string());
    write_file(codes / "shapes" / "text.lua", "line(1) linear_dimension(0, string.rep('x', 6e6))");
    write_file(codes / "shapes" / "texts.lua",
               "line(1) local p = Point3d() for i = 1, 3 do linear_dimension(p, p, string.rep('x', 2e6)) end");
    write_file(codes / "shapes" / "legs.lua", "for i = 1, 140000 do line(1e-3) end");
    write_file(codes / "hooks" / "costly.lua", "moveTo(0, 0) for i = 1, 140000 do lineTo(i, i % 2) end");
    // An arc of a radius of 1000 km is drawn as a polyline of some 20,000 points, each painted as a leg is.
    write_file(codes / "shapes" / "wide_arcs.lua", "for i = 1, 100 do arc(6e6, 1e6) end");
    std::vector<model::GeometryObject> wide_arcs(100, object(model::kArc, 6e6, std::nullopt, 1e6));
    model::Rebar hooked = shaped("plain", 1);
    hooked.end_hook = hook(0.5, "costly");
    const struct {
        model::Rebar bar;
        std::string says;
    } cases[] = {
        {shaped("wide_arcs", 1), "No picture of shape wide_arcs: Script " +
                                     (codes / "shapes" / "wide_arcs.lua").string() +
                                     ": its picture would go beyond the script's memory: "},
        {bar_of(wide_arcs), "the bar's arcs would take more than 131072 points to draw"},
        {shaped("text", 1), "No picture of shape text: Script " + (codes / "shapes" / "text.lua").string() +
                                ": its picture would go beyond the script's memory: 2 segments and 6000000 characters"},
        {shaped("texts", 1), "6000000 characters of text to draw"},
        {shaped("legs", 1), "140000 segments"},
        {hooked, "Script " + (codes / "hooks" / "costly.lua").string() +
                     ": its picture would go beyond the script's memory: 140001 segments"},
    };
    for (const auto& test : cases) {
        const auto start = std::chrono::steady_clock::now();
        const std::string message = outcome_of(test.bar, codes.string());
        EXPECT_NE(message.find(test.says), std::string::npos) << message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(render(shaped("plain", 1), codes.string()), plain);
    }
    write_file(codes / "shapes" / "within.lua",
               "for i = 1, 100000 do line(1e-3) end linear_dimension(0, string.rep('x', 1e6))");
    EXPECT_FALSE(render(shaped("within", 1), codes.string()).empty());
}

// A step of no finite number once left the turtle nowhere, and every later leg was dropped from a picture drawn as
// a success: the picture fails naming what was no number. A leg of no length still adds nothing.
TEST(FirstGenerationPicture, FailsForAShapeScriptStepOfNoFiniteNumber) {
    const auto codes = empty_folder("v1_not_finite");
    write_file(codes / "shapes" / "two.lua", "line(1) line(0.5, angle.degrees(90))");
    const std::string two_legs = render(shaped("two", 1), codes.string());
    ASSERT_FALSE(two_legs.empty());
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"line(1) line(0/0) line(0.5, angle.degrees(90))", "line length must be finite"},
        {"line(1) line(A) line(0.5, angle.degrees(90))", "line length must be finite"},
        {"line(1) line(1, angle.degrees(1/0)) line(0.5, angle.degrees(90))", "turn must be finite"},
        {"line(1) renderer:geometry():rotate_xy(-1/0) line(0.5)", "turn must be finite"},
        {"line(1) arc(1, 0/0) line(0.5, angle.degrees(90))", "arc radius must be finite"},
        {"line(1) arc(1/0, 0.2) line(0.5, angle.degrees(90))", "arc length must be finite"},
        {"line(1) arc(Point3d(0/0, 1), Point3d(1, 1)) line(0.5)", "arc end point must be finite"},
        {"line(1) arc(Point3d(2, 0), Point3d(1.5, 1/0)) line(0.5)", "arc mid point must be finite"},
        // finite steps whose end lies beyond the doubles
        {"line(1e308) line(1e308) line(0.5, angle.degrees(90))", "line end must be finite"},
        {"line(1) arc(1e308, 1e-10) line(0.5, angle.degrees(90))", "arc end must be finite"},
        // an arc of finite points whose circle the geometry can only work out beyond the doubles
        {"line(1) arc(3e307, 1e308) line(0.5, angle.degrees(90))", "arc reaches beyond the largest number"},
        {"line(1) arc(Point3d(1e308, 0), Point3d(-1e308, 1e308)) line(0.5)", "arc reaches beyond the largest number"},
        // a fillet or a dimension of no number was left out of a picture answered as drawn
        {"line(1) line(0.5, angle.degrees(90)) fillet(0, 1, 0/0)", "fillet radius must be finite"},
        {"line(1) line(0.5, angle.degrees(90)) fillet(0, 1, -1e309)", "fillet radius must be finite"},
        // and one of a negative radius drew the corner sharp
        {"line(1) line(0.5, angle.degrees(90)) fillet(0, 1, -0.2)", "fillet radius must not be negative"},
        {"line(1) line(0.5, angle.degrees(90)) fillet(0, 1, -1e-300)", "fillet radius must not be negative"},
        {"line(1) line(0.5, angle.degrees(90)) linear_dimension(Point3d(0, 1/0), Point3d(1, 0), 'A')",
         "dimension point must be finite"},
        {"line(1) local p = Point3d(1, 0) p.z = 0/0 renderer:dimensions():line(Point3d(0, 0), p, 'A')",
         "dimension point must be finite"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        write_file(codes / "shapes" / "nan.lua", test.script);
        const model::Rebar bar = shaped("nan", std::nan(""));
        std::string message = "a picture";
        try {
            render(bar, codes.string());
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(std::string("nan.lua: line 1: ") + test.says), std::string::npos) << message;
    }
    write_file(codes / "shapes" / "empty_legs.lua", "line(1) line(0) arc(1, 0) line(0.5, angle.degrees(90))");
    EXPECT_EQ(render(shaped("empty_legs", 1), codes.string()), two_legs);
}

// The error of the picture of a shape drawn by `script`, or "a picture" where one came out.
std::string outcome_of_script(const std::filesystem::path& codes, const std::string& script) {
    write_file(codes / "shapes" / "script.lua", script);
    try {
        render(shaped("script", 1), codes.string());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "a picture";
}

// The interpreter runs finalisers with its checks off, also as the state closes, and a hook or compiled code of the
// script's own would pass them by: a shape script can make none of these, and its picture fails with the error.
TEST(FirstGenerationPicture, RefusesAShapeScriptCodeThatNoBudgetWouldStop) {
    const auto codes = empty_folder("v1_unbounded");
    const std::string loop = " = function() while true do end end ";
    const struct {
        std::string script;
        const char* says;
    } cases[] = {
        {"P = newproxy(true) getmetatable(P).__gc" + loop, "newproxy"},
        {"getmetatable(io.stdout).__gc" + loop + "F = io.tmpfile()", "attempt to index global 'io'"},
        {"debug.getmetatable(renderer).__gc" + loop, "attempt to index a boolean value"},
        {"local _, forms = debug.getupvalue(angle.degrees, 1) getmetatable(forms).__gc" + loop,
         "cannot read an upvalue of a library function"},
        {"debug.setmetatable(io.tmpfile(), {__gc" + loop + "})", "attempt to index global 'io'"},
        {"for _, v in pairs(debug.getregistry()) do if type(v) == 'table' then v.__gc" + loop + "end end", "getregistry"},
        {"require('ffi').gc(require('ffi').new('int[1]'), function() while true do end end)", "module 'ffi' not found"},
        {"debug.sethook() while true do end", "sethook"},
        {"jit.on() local x = 0 while true do x = x + 1 end", "'on'"},
        // Handlers of the compiler's events and of the profiler run with the hooks off.
        {"jit.attach(function() while true do end end, 'bc') loadstring('return 1')()", "'attach'"},
        {"require('jit.profile').start('i1', function() while true do end end) while true do end",
         "module 'jit.profile' not found"},
        // This once ended the program: the bound function read the text as its forms.
        {"debug.setupvalue(angle.degrees, 1, 'x') angle.degrees(1)", "cannot change an upvalue of a library function"},
        // Below a function of the script's that a library function calls runs the library's own, which loads
        // precompiled code or searches without bound; the wrappers that bound them hold them as upvalues.
        {"local code = string.dump(function() return 'precompiled code ran' end) local raw, done "
         "load(function() if done then return nil end done = true for level = 1, 6 do "
         "local info = debug.getinfo(level, 'fS') "
         "if info and info.func and info.what == 'C' then local ok, f = pcall(info.func, code, 'x', 'b') "
         "if ok and type(f) == 'function' then raw = f end end end end) "
         "error(raw and raw() or 'no library function below the reader')",
         "no library function below the reader"},
        {"local _, find = debug.getupvalue(string.find, 1) find(string.rep('a', 1e5), '.-.-.-b')",
         "cannot read an upvalue of a library function"},
        {"local function raw() return RAW end debug.upvaluejoin(raw, 1, table.sort, 2)",
         "cannot join an upvalue of a library function"},
        // Precompiled code is not checked: altered, it once ended the program.
        {std::string("local d = string.dump(function(a, b) local t = {a, b} return t[1] + t[2] end) "
         "for i = 6, #d do local f = loadstring(d:sub(1, i - 1) .. string.char((d:byte(i) + 77) % 256) .. d:sub(i + 1)) "
         "if f then pcall(f, 1, 2) end end") + " error('no code of bytes')", "no code of bytes"},
        {"local _, message = load(string.dump(function() end)) error(message)", "attempt to load chunk with wrong mode"},
        // The environment of the library's functions is the globals, as getfenv answers, not the files' metatable.
        {"debug.getfenv(print).__gc" + loop, "a picture"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const std::string message = outcome_of_script(codes, "line(1) " + test.script);
        EXPECT_NE(message.find(test.says), std::string::npos) << message;
    }
}

// A command, a pipe, a read of the standard input, the debug prompt or the end of the process would hold or end
// the program where no check of the time reaches, and precompiled code in a file goes unchecked: a shape script
// reaches none of them, and its picture fails saying why.
TEST(FirstGenerationPicture, RefusesAShapeScriptCommandsReadsAndPrecompiledFiles) {
    const auto codes = empty_folder("v1_process");
    write_file(codes / "modules" / "second.lua", precompiled("line(2, 90)"));
    const std::string modules = (codes / "modules").string();
    const struct {
        std::string script;
        const char* says;
    } cases[] = {
        {"os.execute('sleep 30')", "attempt to call field 'execute'"},
        {"io.popen('sleep 30'):read('*a')", "attempt to index global 'io'"},
        {"require('io').read()", "module 'io' not found"},
        {"debug.debug()", "attempt to call field 'debug'"},
        {"dofile()", "bad argument #1 to 'dofile'"},
        {"dofile('/dev/stdin')", "/dev/stdin: not a regular file"},
        {"assert(loadfile('" + modules + "/second.lua'))()", "wrong mode"},
        {"dofile('" + modules + "/second.lua')", "wrong mode"},
        {"package.path = '" + modules + "/?.lua' require('second')", "error loading module 'second'"},
        {"package.loadlib('" + modules + "/second.lua', 'luaopen_second')", "attempt to call field 'loadlib'"},
        {"os.exit(3)", "attempt to call field 'exit'"},
        // The time and date stay.
        {"error(os.date('!%Y', 0) .. ' ' .. type(os.time()) .. ' ' .. type(os.clock()))", "1970 number number"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const std::string message = outcome_of_script(codes, "line(1) " + test.script);
        EXPECT_NE(message.find(test.says), std::string::npos) << message;
    }
}

// Of `os` a shape script keeps only the time and the date, by every way it has to the library: it cannot remove,
// rename or make files, read the program's settings or change its locale.
TEST(FirstGenerationPicture, KeepsOfTheSystemLibraryOnlyTheTimeAndDate) {
    const auto codes = empty_folder("v1_os");
    const std::string kept = (codes / "kept").string();
    write_file(kept, "");
    const auto names_of = [](const std::string& library) {
        return "local k = {} for n in pairs(" + library + ") do k[#k + 1] = n end table.sort(k) "
               "error(table.concat(k, ' '))";
    };
    const struct {
        std::string script;
        const char* says;
    } cases[] = {
        {names_of("os"), "clock date difftime time"},
        {names_of("require('os')"), "clock date difftime time"},
        {names_of("package.loaded.os"), "clock date difftime time"},
        {"os.remove('" + kept + "')", "attempt to call field 'remove'"},
        {"os.rename('" + kept + "', '" + kept + ".moved')", "attempt to call field 'rename'"},
        {"os.tmpname()", "attempt to call field 'tmpname'"},
        {"error(os.getenv('HOME'))", "attempt to call field 'getenv'"},
        {"os.setlocale('de_DE.UTF-8')", "attempt to call field 'setlocale'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const std::string message = outcome_of_script(codes, "line(1) " + test.script);
        EXPECT_NE(message.find(test.says), std::string::npos) << message;
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// loadfile, dofile and require read a file in one go, and no more of it than the script may still hold: a larger
// file is refused naming it before it is read, and a folder or a device is refused, also where package.path names it.
TEST(FirstGenerationPicture, LoadsOnlyRegularFilesThatTheScriptsMemoryHolds) {
    const auto codes = empty_folder("v1_loaded_files");
    const auto modules = codes / "modules";
    const std::string big = (modules / "big.lua").string();
    write_file(big, "-- one comment, the rest of it empty\n--");
    std::filesystem::resize_file(big, (std::uintmax_t{256} << 20) + 1);  // beyond a shape script's memory
    const struct {
        std::string script;
        std::string says;
    } cases[] = {
        {"dofile('" + big + "')", big + ": larger than the "},
        {"assert(loadfile('" + big + "'))", big + ": larger than the "},
        {"package.path = '" + modules.string() + "/?.lua' require('big')", big + ": larger than the "},
        {"package.path = '/dev/zero' require('x')", "/dev/zero: not a regular file"},
        {"dofile('" + modules.string() + "')", modules.string() + ": Is a directory"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const std::string message = outcome_of_script(codes, "line(1) " + test.script);
        EXPECT_NE(message.find(test.says), std::string::npos) << message;
    }
}

// A pipe that another program puts under the name of a file that a script loads, or that package.path names, is
// refused without waiting for a writer; the text under the name loads as ever.
TEST(FirstGenerationPicture, NeverWaitsForAWriterWhenAPipeTakesTheNameOfALoadedFile) {
    const auto codes = empty_folder("v1_piped_files");
    const std::string modules = (codes / "modules").string();
    std::filesystem::create_directories(modules);
    // The pipe may keep a name once the other program stops: each script loads a module of its own.
    const struct {
        const char* module;
        std::string script;
    } cases[] = {
        {"done", "dofile('" + modules + "/done.lua')"},
        {"required", "package.path = '" + modules + "/?.lua' require('required')"},
        {"searched", "assert(package.searchpath('searched', '" + modules + "/?.lua'))"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const auto module = std::filesystem::path(modules) / (std::string(test.module) + ".lua");
        write_file(codes / "shapes" / "piped.lua", "line(1) " + test.script);
        const auto met = qvx::testing::read_while_a_pipe_takes_the_name(module, "line(0.5, angle.degrees(90))", [&] {
            std::string message = "a picture";
            try {
                render(shaped("piped", 1), codes.string());
            } catch (const std::runtime_error& error) {
                message = error.what();
            }
            return message == "a picture" || message.find("not a regular file") != std::string::npos ||
                   message.find("replaced while it was read") != std::string::npos;
        });
        EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
        EXPECT_TRUE(met.all_answered) << "a picture failed otherwise";
    }
}

TEST(FirstGenerationPicture, LeavesOutAHookThatBendsBeyondAFullTurn) {
    // The shipped hook draws its bend in chords of ten degrees: 1e5 rad drew nearly 600,000 of them.
    const model::Rebar bar = shaped("11", 1.0, 0.5);
    const std::string without_hooks = render(bar);
    const auto started = std::chrono::steady_clock::now();
    for (const double angle : {1e5, -7.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(angle);
        model::Rebar hooked = bar;
        hooked.start_hook = hook(angle);
        hooked.end_hook = hook(angle);
        EXPECT_TRUE(render(hooked) == without_hooks) << "the hooks were drawn";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    model::Rebar full_turn = bar;
    full_turn.end_hook = hook(2 * std::numbers::pi);
    EXPECT_FALSE(render(full_turn) == without_hooks) << "a hook of a full turn is drawn";
}

// A width or resolution that makes a side of more pixels than a picture holds is refused, whatever its size.
TEST(FirstGenerationPicture, RaisesForAPictureOfMorePixelsThanAPictureHolds) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [width, dpi] : {std::pair{1e10, 300.0}, std::pair{inf, 300.0}, std::pair{0.5, 1e300},
                                     std::pair{0.5, inf}, std::pair{1e300, 1e300}}) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(dpi);
        model::CreateImageOptions options;
        options.width = width;
        options.dpi = dpi;
        EXPECT_THROW(render(shaped("11", 1.0, 0.5), shipped_codes("bs"), options), std::runtime_error);
    }
}

TEST(FirstGenerationPicture, DrawsSymbolsInPaperCentimetresWhateverTheResolution) {
    const auto codes = empty_folder("v1_symbol");
    write_file(codes / "hooks" / "stroke.lua", "moveTo(0, 0); lineTo(0, 1)");
    write_file(codes / "shapes" / "11.lua", "line(A); line(B, angle.degrees(90))");
    model::Rebar bar = shaped("11", 1.0, 0.5);
    bar.end_hook = hook(0, "stroke");
    for (const double dpi : {300.0, 600.0}) {
        SCOPED_TRACE(dpi);
        model::CreateImageOptions options;
        options.dpi = dpi;
        // The stroke runs across the end of leg B, along the bottom row of the ink.
        const QImage image = image_of(create_pixmap(bar, codes.string(), options));
        const QRect ink = ink_box(image);
        int inked = 0;
        for (int x = 0; x < image.width(); ++x) {
            inked += qAlpha(image.pixel(x, ink.bottom() - 1)) > 128 ? 1 : 0;
        }
        const double per_cm = dpi / 2.54;
        EXPECT_NEAR(inked, per_cm, 0.04 * per_cm + 2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return qvx::model::cad::testing::run_without_display(argc, argv);
}

namespace {

// A leg reaching 1e128 or farther cannot be painted: the picture raises, as it does for a bar too large to map
// onto one, where such a leg was left out and the picture showed the legs before it as the whole bar.
// Lua names the script where it failed, shortening a long path to its end; the user reads the path once, then the
// line, also where the script passed a symbol or the shape a wrong argument.
TEST(FirstGenerationPicture, NamesAFailingScriptOnceWithItsLine) {
    const auto codes = empty_folder("v1_named_once") / std::string(70, 'd');
    write_file(codes / "shapes" / "calls.lua", "line(1)\nnosuch()");
    write_file(codes / "shapes" / "based.lua", "line(1)\nset_base_line('x')");
    write_file(codes / "hooks" / "typed.lua", "moveTo(0, 0)\nlineTo(0, {})");
    // An arc of 1 m on a circle of 1e300 m sweeps the extra 0.0032 rad of every arc, and reaches 3e297 m.
    write_file(codes / "shapes" / "reaching.lua", "line(1) arc(1, 1e300)");
    model::Rebar hooked = bar_of({object(model::kLine, 1.0)});
    hooked.end_hook = hook(0.5, "typed");
    const struct {
        model::Rebar bar;
        std::filesystem::path script;
        const char* says;
    } cases[] = {
        {shaped("calls", 1), codes / "shapes" / "calls.lua", "line 2: attempt to call global 'nosuch' (a nil value)"},
        {shaped("based", 1), codes / "shapes" / "based.lua",
         "line 2: no matching function for call to 'BarmarkRenderer:set_base_line'"},
        {hooked, codes / "hooks" / "typed.lua", "line 2: no matching function for call to 'QPainterPath:lineTo'"},
        {shaped("reaching", 1), codes / "shapes" / "reaching.lua", "the bar reaches too far to be drawn"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.says);
        EXPECT_EQ(outcome_of(test.bar, codes.string()), "Script " + test.script.string() + ": " + test.says);
    }
}

// A dimension beyond the bar widens the picture to where its text stands, the middle of its points: a picture of
// 2.75 by 0.4 m is 0.4 / 2.75 of 472 pixels high plus 8 mm at 300 dpi, and the text stands at the far end. One too
// far out for any picture is refused.
TEST(FirstGenerationPicture, WidensThePictureToItsDimensionsAndRefusesOneTooFarToDraw) {
    const auto codes = empty_folder("v1_dimension_box");
    write_file(codes / "shapes" / "beyond.lua", "line(1) linear_dimension(Point3d(2.5, 0.4), Point3d(3, 0.4), 'FAR')");
    const QImage picture = image_of(render(shaped("beyond", 1), codes.string()));
    EXPECT_EQ(picture.width(), 472);
    EXPECT_EQ(picture.height(), static_cast<int>(0.4 / 2.75 * 472 + 0.8 / 2.54 * 300));
    EXPECT_GT(ink_box(picture).right(), 472 * 3 / 4) << "the text of the dimension is in the picture";
    // The span of an arc's label only gives its text a direction: the bend still fills at least the picture's width
    // less 4 mm either side.
    const QImage bend =
        image_of(render(bar_of({object(model::kLine, 0.6),
                                object(model::kArc, 0.75 * std::numbers::pi * 0.2, 0.75 * std::numbers::pi, 0.2),
                                object(model::kLine, 0.4)}),
                        codes.string()));
    EXPECT_GT(ink_box(bend).width(), 472 - 0.8 / 2.54 * 300 - 6);
    for (const char* far : {"Point3d(0, 0), Point3d(1e150, 0)", "Point3d(0, -1e128), Point3d(1, 0)"}) {
        SCOPED_TRACE(far);
        write_file(codes / "shapes" / "far.lua", std::string("line(1) renderer:dimensions():line(") + far + ", 'A')");
        EXPECT_EQ(outcome_of(shaped("far", 1), codes.string()),
                  "Script " + (codes / "shapes" / "far.lua").string() +
                      ": line 1: dimension point reaches too far to be drawn");
    }
}

TEST(FirstGenerationPicture, RaisesForALegTooFarToPaint) {
    for (const auto& [a, b] :
         {std::pair{1.0, 1e200}, std::pair{1.0, 1e308}, std::pair{1e127, 1e129}, std::pair{1e129, 1e127}}) {
        SCOPED_TRACE(::testing::Message() << a << " " << b);
        EXPECT_THROW(render(shaped("11", a, b)), std::runtime_error);
    }
    EXPECT_FALSE(render(shaped("11", 1e126, 1e126)).empty()) << "a bar within what a picture holds is drawn";
}

}  // namespace
