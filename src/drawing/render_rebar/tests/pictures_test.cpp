#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pipe_swap.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <numbers>
#include <regex>
#include <thread>

#include "picture_fixtures.h"
#include "precompiled_chunk.h"
#include "qvx/log/log.h"
#include "qvx/model/cad/create_pixmap.h"

namespace {

using namespace qvx::model::cad::testing;
using qvx::model::cad::create_pixmap;

const double quarter_turn = std::numbers::pi / 2;

model::Rebar straight_bar() {
    return bar_of({object(model::kLine, 1.0)});
}

model::Rebar bent_bar() {
    return bar_of(
        {object(model::kLine, 0.25), object(model::kKink, std::nullopt, quarter_turn), object(model::kLine, 0.73)});
}

std::string render(const model::Rebar& bar, const std::string& folder, const std::string& format = "") {
    model::CreateImageOptions options;
    options.image_format = format;
    return create_pixmap(bar, folder, options, {});
}

// First in this program, so that the threads also race to make the Qt application.
TEST(BarPicture, RendersTheSamePictureFromEightThreadsAtOnce) {
    const std::string folder = empty_folder("threads_codes").string();
    std::vector<std::future<std::string>> pictures;
    for (int thread = 0; thread < 8; ++thread) {
        pictures.push_back(std::async(std::launch::async, [&] { return render(bent_bar(), folder); }));
    }
    std::vector<std::string> results;
    for (auto& picture : pictures) {
        results.push_back(picture.get());
    }
    const std::string alone = render(bent_bar(), folder);
    EXPECT_EQ(decode_with_pillow(alone).height, 216);
    for (const auto& result : results) {
        EXPECT_EQ(result, alone);
    }
}

// A display that is named but cannot be reached must not end the process: pictures need none.
TEST(BarPictureDeathTest, ComesOutBesideAnUnreachableDisplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, which has no application object yet
    const std::string folder = empty_folder("unreachable_display_codes").string();
    EXPECT_EXIT(
        {
            setenv("DISPLAY", ":9999", 1);
            std::exit(decode_with_pillow(render(straight_bar(), folder)).height == 165 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(BarPicture, DrawsStoredGeometryAtTheDefaultSizeAndResolution) {
    const std::string folder = empty_folder("empty_codes").string();
    struct Case {
        const char* name;
        model::Rebar bar;
        int width;
        int height;
    };
    for (const auto& [name, bar, width, height] :
         {Case{"straight", straight_bar(), 472, 165}, Case{"turned", bent_bar(), 472, 216}}) {
        SCOPED_TRACE(name);
        const Decoded png = decode_with_pillow(render(bar, folder));
        EXPECT_EQ(png.format, "PNG");
        EXPECT_EQ(png.mode, "RGBA");
        EXPECT_EQ(png.width, width);
        EXPECT_EQ(png.height, height);
        EXPECT_NEAR(png.dpi, 300, 0.1);  // 11811 dots per metre
        EXPECT_EQ(png.corner_alpha, 0);
    }
    // A 0.4 mm line at 300 dpi is about 4.7 pixels thick.
    const Decoded line = decode_with_pillow(render(straight_bar(), folder));
    EXPECT_GE(line.middle_column_ink, 4);
    EXPECT_LE(line.middle_column_ink, 6);
}

TEST(BarPicture, FloorsTheWidthAndResolutionAndKeepsAtLeastAQuarterOfTheWidth) {
    const std::string folder = empty_folder("empty_codes").string();
    struct Case {
        const char* name;
        double width;
        double dpi;
        model::Rebar bar;
        int pixel_width;
        int pixel_height;
    };
    const model::Rebar tall = bar_of({object(model::kKink, std::nullopt, quarter_turn), object(model::kLine, 2.0),
                                      object(model::kKink, std::nullopt, -quarter_turn), object(model::kLine, 1.0)});
    for (const auto& c : {Case{"narrow", 0.005, 300, straight_bar(), 118, 76},
                          Case{"low resolution", 0.04, 50, straight_bar(), 113, 39},
                          Case{"twice as high as wide, turned", 0.04, 300, tall, 472, 283}}) {
        SCOPED_TRACE(c.name);
        model::CreateImageOptions options;
        options.width = c.width;
        options.dpi = c.dpi;
        options.noshape_autogenerate_angle_dimensions_at_kink = false;
        const Decoded png = decode_with_pillow(create_pixmap(c.bar, folder, options, {}));
        EXPECT_EQ(png.width, c.pixel_width);
        EXPECT_EQ(png.height, c.pixel_height);
    }
}

TEST(BarPicture, IsTheSameAfterLargerPicturesAndOtherFormats) {
    const std::string folder = empty_folder("empty_codes").string();
    const std::string first = render(straight_bar(), folder);
    model::CreateImageOptions wide;
    // 944 pixels wide, then 5905: more than a thread keeps for its next picture.
    for (const double width : {0.08, 0.5}) {
        wide.width = width;
        EXPECT_EQ(decode_with_pillow(create_pixmap(bent_bar(), folder, wide, {})).width,
                  static_cast<int>(width * 11811.02));
    }
    EXPECT_EQ(decode_with_pillow(render(straight_bar(), folder, "jpg")).format, "JPEG");
    EXPECT_EQ(render(straight_bar(), folder), first);
}

TEST(BarPicture, GivesNothingForAPictureTooLargeToMake) {
    const std::string folder = empty_folder("empty_codes").string();
    for (const auto& [width, dpi] : {std::pair{0.04, 1e12}, std::pair{1e9, 300.0}, std::pair{1000.0, 300.0},
                                     std::pair{0.04, std::numeric_limits<double>::infinity()}}) {
        SCOPED_TRACE(::testing::Message() << width << " m at " << dpi << " dpi");
        model::CreateImageOptions options;
        options.width = width;
        options.dpi = dpi;
        EXPECT_EQ(create_pixmap(straight_bar(), folder, options, {}), "");
    }
}

TEST(BarPicture, GivesJpegOnWhiteOnlyForTheExactLowerCaseNames) {
    const std::string folder = empty_folder("empty_codes").string();
    for (const char* format : {"jpg", "jpeg"}) {
        const Decoded jpeg = decode_with_pillow(render(straight_bar(), folder, format));
        EXPECT_EQ(jpeg.format, "JPEG") << format;
        EXPECT_EQ(jpeg.width, 472);
        EXPECT_GE(jpeg.corner_luminance, 250);
    }
    for (const char* format : {"JPG", "png", "gif"}) {
        EXPECT_EQ(decode_with_pillow(render(straight_bar(), folder, format)).format, "PNG") << format;
    }
}

TEST(BarPicture, DrawsTheShippedShapeScripts) {
    model::Rebar bar;
    bar.shape_code = "11";
    bar.parameters_exact.a = 0.25;
    bar.parameters_exact.b = 0.73;
    const Decoded png = decode_with_pillow(render(bar, shipped_codes()));
    EXPECT_EQ(png.width, 472);
    EXPECT_EQ(png.height, 209);
}

model::Rebar shaped(const std::string& code) {
    model::Rebar bar;
    bar.shape_code = code;
    return bar;
}

// Each picture's scripts run as in a fresh interpreter, whatever the scripts of earlier pictures did: those that
// change only what a restored snapshot puts back, and those that leave something it would not (environments,
// finalisers, upvalues, the registry's metatables, the compiler's handlers).
TEST(BarPicture, NothingThatAScriptSetsOrChangesReachesTheNextPicture) {
    const auto codes = empty_folder("leaking_codes");
    // Draws two legs of 1 while the interpreter is as a fresh one.
    write_file(codes / "shapes" / "probe.lua",
               "collectgarbage()\n"
               "local n = 0 for _ in pairs({1, 2}) do n = n + 1 end\n"
               "local fresh = geo.PolyCurve and vg.make_point and math.pi > 3.1\n"
               "fresh = fresh and not getfenv(print).LEFT and n == 2\n"
               "line(A or LEFT or 1)\n"
               "line((fresh and geo.PolyCurve.new().length == 0) and 1 or 3, angle.degrees(90))\n");
    // Each leak and the picture after it are drawn by a thread of their own, whose interpreter nothing else used.
    const auto in_new_thread = [](const auto& draw) {
        std::string picture;
        std::thread([&] { picture = draw(); }).join();
        return picture;
    };
    const auto probe = [&] { return render(shaped("probe"), codes.string()); };
    const std::string expected = in_new_thread(probe);
    ASSERT_FALSE(expected.empty());
    const char* leaks[] = {
        "A = 3 LEFT = 3",
        "geo.PolyCurve = nil vg.make_point = nil",
        "geo = nil math.pi = 3",
        "setmetatable(_G, {__index = function() return 3 end})",
        "LEFT = 3 error('stopped after setting a global')",
        "setfenv(0, setmetatable({LEFT = 3}, {__index = _G}))",
        "setfenv(print, {LEFT = 3})",
        "getmetatable(newproxy(true)).__gc = function() LEFT = 3 end",
        "debug.setfenv(print, {LEFT = 3})",
        "debug.setupvalue(pairs, 1, function() end)",
        "debug.getmetatable(geo.PolyCurve.new()).__index = function() return 7 end",
        "jit.attach(function() LEFT = 3 end, 'bc')",
    };
    for (const char* leak : leaks) {
        SCOPED_TRACE(leak);
        write_file(codes / "shapes" / "leak.lua", std::string(leak) + " line(1)");
        const std::string next = in_new_thread([&] {
            render(shaped("leak"), codes.string());
            return probe();
        });
        EXPECT_TRUE(next == expected);
    }
    write_file(codes / "end_treatment" / "leak.lua", "LEFT = 3 vg.make_point = nil addRect(0, 0, 1, 1)");
    model::Rebar treated = straight_bar();
    treated.end_treatment_end = model::EndTreatment{};
    treated.end_treatment_end->type = "leak";
    const std::string after_treatment = in_new_thread([&] {
        render(treated, codes.string());
        return probe();
    });
    EXPECT_TRUE(after_treatment == expected);
}

TEST(BarPicture, DrawsAShapeScriptAgainAsItStandsAfterAnEdit) {
    const auto codes = empty_folder("edited_codes");
    const auto script = codes / "shapes" / "s.lua";
    // Each text draws a bar of another shape, and all are of one length: only the text tells an edit.
    const auto leg = [](int length) { return "line(1) line(" + std::to_string(length) + ", 90)\n"; };
    const auto drawn = [&](int length) {
        const auto folder = empty_folder("fresh_codes_" + std::to_string(length));
        write_file(folder / "shapes" / "s.lua", leg(length));
        return render(shaped("s"), folder.string());
    };
    write_file(script, leg(2));
    // Long enough after the edit that the file's times tell the next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    ASSERT_EQ(render(shaped("s"), codes.string()), drawn(2));
    write_file(script, leg(3));
    EXPECT_EQ(render(shaped("s"), codes.string()), drawn(3));
    // An edit right after a picture, within one tick of the file's times.
    write_file(script, leg(4));
    EXPECT_EQ(render(shaped("s"), codes.string()), drawn(4));
}

// A dimension or fillet that a shape script asked for past its curve fails the picture with std::out_of_range, which
// named no script: it names the script that asked for it.
TEST(BarPicture, NamesTheScriptOfARequestPastTheCurve) {
    const auto codes = empty_folder("request_codes");
    for (const char* script : {"line(1) linear_dimension(5, 'A')", "line(1) radial_dimension(1, 'R')",
                               "line(1) line(1, 90) fillet(1, 2, 0.1)"}) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "past.lua", script);
        EXPECT_THAT([&] { render(shaped("past"), codes.string()); },
                    testing::ThrowsMessage<std::out_of_range>(
                        testing::AllOf(testing::StartsWith("Script " + (codes / "shapes" / "past.lua").string() + ": "),
                                       testing::HasSubstr("outside the bar's curve"))));
    }
}

// A failing script is logged naming it once, then the line, also where its path is so long that Lua shortens it.
TEST(BarPicture, LogsAFailingScriptNamingItOnceWithItsLine) {
    const auto codes = empty_folder("logged_codes") / std::string(70, 'd');
    write_file(codes / "shapes" / "calls.lua", "line(1)\nnosuch()");
    qvx::log::enable_console_output(qvx::log::severity_level{0});
    testing::internal::CaptureStderr();
    render(shaped("calls"), codes.string());
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string script = (codes / "shapes" / "calls.lua").string();
    EXPECT_THAT(log, testing::HasSubstr("Script " + script + ": line 2: attempt to call global 'nosuch'"));
    EXPECT_EQ(log.find(std::string(70, 'd')), log.rfind(std::string(70, 'd'))) << log;
}

// A call that refuses what a shape or hook script gave it was logged naming the script but not the line of the call.
TEST(BarPicture, LogsACallThatRefusesItsArgumentsWithTheLineOfTheCall) {
    const auto codes = empty_folder("refused_codes");
    std::filesystem::copy(shipped_codes(), codes, std::filesystem::copy_options::recursive);
    const struct {
        const char* folder;
        const char* script;
        const char* logged;
    } cases[] = {
        {"shapes", "line(1) line(1, 90)\nfillet(0, 1, 0/0)", "line 2: fillet radius must be finite"},
        {"shapes", "line(1) line(1, 90)\nfillet(0, 1, -0.2)", "line 2: fillet radius must not be negative"},
        {"shapes", "line(1)\n\nline(0/0)", "line 3: line length must be finite"},
        {"shapes", "line(1)\nmastercurve:set_direction(geo.Vector.new(0, 0))", "line 2: direction of zero length"},
        {"shapes", "line(1)\nlinear_dimension(vg.make_point(0, 1/0), vg.make_point(1, 0), 'A')",
         "line 2: dimension point must be finite"},
        {"hooks", "moveTo(0, 0)\nlineTo(0/0, 1)", "line 2: line end must be finite"},
    };
    qvx::log::enable_console_output(qvx::log::severity_level{0});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const auto file = codes / test.folder / (test.folder == std::string("hooks") ? "hook.lua" : "refused.lua");
        write_file(file, test.script);
        model::Rebar bar = shaped(test.folder == std::string("hooks") ? "00" : "refused");
        bar.parameters_exact.a = 1;
        bar.end_hook = model::Hook{};
        testing::internal::CaptureStderr();
        render(bar, codes.string());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, testing::HasSubstr("Script " + file.string() + ": " + test.logged));
        std::filesystem::copy_file(shipped_codes() + "/hooks/hook.lua", codes / "hooks" / "hook.lua",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// Shape scripts are held to the same 5 s and 256 MiB as schedule templates: a script that never ends, one whose
// loop catches its own failure, one that grows without bound and one whose searches or sorts would run on fail the
// picture naming the shape, and the next picture on the thread is drawn as ever.
TEST(BarPicture, FailsNamingTheShapeWhenItsScriptGoesBeyondItsBudget) {
    const auto codes = empty_folder("endless_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1) line(2, 90)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    const struct {
        const char* script;
        const char* beyond;
    } cases[] = {
        {"line(1) while true do end", "went beyond its time"},
        {"while true do pcall(function() while true do end end) end", "went beyond its time"},
        // The message handler of the budget's own error is called where no check reaches.
        {"xpcall(function() while true do end end, function(m) while true do end end)", "went beyond its time"},
        // The compiler reads each piece that a reader answers as one call.
        {"local piece = string.rep('-', 1e8) load(function() return piece end)", "went beyond its time"},
        {"local t = {} while true do t[#t + 1] = string.rep('x', 1e6) .. #t end", "went beyond its memory"},
        // Pattern searches and sorts run as one library call each, which no instruction count reaches.
        {"local s = string.rep('a', 100000) string.find(s, '.-.-.-b')", "went beyond its time"},
        {"local s = string.rep('a', 100000) s:gsub('(.-)(.-)b', 'x')", "went beyond its time"},
        {"local t = {} for i = 1, 1e6 do t[i] = (i * 7919) % 1000003 end for k = 1, 1e9 do table.sort(t) end",
         "went beyond its time"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        write_file(codes / "shapes" / "endless.lua", test.script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { render(shaped("endless"), codes.string()); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(testing::HasSubstr("No picture of shape endless"),
                                       testing::HasSubstr("endless.lua"), testing::HasSubstr(test.beyond))));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
    }
}

// A shape script's memory counts the scene objects, lists and texts it builds through the `vg` and `geo` tables and
// the requests it records, not only the small Lua values that stand for them: each of these fails the picture for
// its memory soon after reaching it, and the next picture on the thread is drawn as ever. Made and dropped again,
// such objects give their memory back, and a script that only does that runs on to its time.
TEST(BarPicture, FailsForAShapeScriptThatBuildsSceneObjectsBeyondItsMemory) {
    const auto codes = empty_folder("building_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1) line(1, 90)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    ASSERT_FALSE(plain.empty());
    const std::string made =
        "line(1) local big = string.rep('x', 2^20) local l = vg.make_line(0, 0, 1, 1) "
        "local d = vg.make_linear_dimension(0, 0, 1, 0, big) local g = vg.Group.new() "
        "local paths = g.paths ";
    const struct {
        const char* script;
        const char* beyond;
    } cases[] = {
        {"while true do paths:add(l) end", "went beyond its memory"},
        {"while true do paths:add(vg.make_linear_dimension(0, 0, 1, 0, big)) end", "went beyond its memory"},
        {"while true do paths:insert(1, d) end", "went beyond its memory"},
        {"while true do paths:set(#paths + 1, d) end", "went beyond its memory"},
        {"while true do paths[#paths + 1] = d end", "went beyond its memory"},
        {"paths:add(d) local kept = {} while true do local h = vg.Group.new() h.paths = g.paths "
         "kept[#kept + 1] = h end",
         "went beyond its memory"},
        {"paths:add(d) local s = vg.Scene.new() while true do s.groups:add(g) end", "went beyond its memory"},
        {"local s = vg.Scene.new() s.groups:add(g) local inner = s.groups[1].paths while true do inner:add(d) end",
         "went beyond its memory"},
        {"paths:add(d) local s = vg.Scene.new() s.groups:add(g) while true do "
         "s.groups[1].paths = g.paths g.paths:add(paths[1]) end",
         "went beyond its memory"},
        {"paths:add(d) while true do paths:insert(1, paths[#paths]) end", "went beyond its memory"},
        {"local kept = {} while true do kept[#kept + 1] = vg.make_linear_dimension(0, 0, 1, 0, big) end",
         "went beyond its memory"},
        {"while true do mastercurve:line_along(1) end", "went beyond its memory"},
        {"local m = geo.PolyCurveMakerState.new() while true do m:line_along(1) end", "went beyond its memory"},
        {"while true do line(1e-3) end", "went beyond its memory"},
        {"while true do linear_dimension(0, big) end", "went beyond its memory"},
        {"while true do pcall(linear_dimension, vg.make_point(0, 0), vg.make_point(1, 0), big) end",
         "went beyond its memory"},
        {"while true do fillet(0, 1, 1) end", "went beyond its memory"},
        {"local c = vg.RGBA.new() while true do vg.make_stroke(g, c, 1) vg.make_solid_pattern(g, c) "
         "vg.make_dimstyle(g) end",
         "went beyond its memory"},
        {"for i = 1, 1000 do line(1) end local kept = {} while true do kept[#kept + 1] = mastercurve:get() end",
         "went beyond its memory"},
        {"while true do local p = vg.make_linear_dimension(0, 0, 1, 0, big) end", "went beyond its time"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        write_file(codes / "shapes" / "building.lua", made + test.script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { render(shaped("building"), codes.string()); },
                    testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                        testing::HasSubstr("No picture of shape building"), testing::HasSubstr(test.beyond))));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
    }
    // End treatments draw through functions of their own.
    for (const char* treatment : {"while true do addRect(0, 0, 1, 1) end",
                                  "local i = 0 while true do i = i + 1 lineTo(i, i) end",
                                  "while true do moveTo(0, 0) lineTo(1, 1) end"}) {
        SCOPED_TRACE(treatment);
        write_file(codes / "end_treatment" / "building.lua", treatment);
        model::Rebar treated = shaped("plain");
        treated.end_treatment_end = model::EndTreatment{};
        treated.end_treatment_end->type = "building";
        EXPECT_THAT([&] { render(treated, codes.string()); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("went beyond its memory")));
        EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
    }
    // What a run that failed otherwise left behind, or dropped as it went, is collected before it would take the
    // memory of what comes next.
    write_file(codes / "shapes" / "left.lua",
               made +
                   "local kept = {} for i = 1, 200 do kept[i] = vg.make_linear_dimension(0, 0, 1, 0, big) end "
                   "error('stop')");
    EXPECT_FALSE(render(shaped("left"), codes.string()).empty());
    write_file(codes / "shapes" / "whole.lua", "line(1) local s = string.rep('x', 2^26) line(1, 90)");
    EXPECT_EQ(render(shaped("whole"), codes.string()), plain);
    write_file(codes / "shapes" / "dropped.lua",
               made +
                   "for i = 1, 200 do local p = vg.make_linear_dimension(0, 0, 1, 0, big) end "
                   "local s = string.rep('x', 2^26) line(1, 90)");
    EXPECT_EQ(render(shaped("dropped"), codes.string()), plain);
}

// Laying out and painting what a script handed over takes far more than the script held for it: four million short
// lines painted for 14 s in 7 GB, and a dimension text of 2^26 characters took 3 GB and was then left out of a
// picture answered as drawn. Such a picture is bounded by the script's memory too and fails naming the script,
// and a picture just within the bound is drawn.
TEST(BarPicture, FailsNamingTheScriptWhosePictureWouldGoBeyondItsMemory) {
    const auto codes = empty_folder("costly_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1) line(1, 90)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    const struct {
        const char* script;
        const char* to_draw;
    } cases[] = {
        {"for i = 1, 200000 do line(1e-3) end", "200000 segments and 0 characters"},
        {"line(1) linear_dimension(0, string.rep('x', 6e6))", "6000000 characters"},
        {"line(1) for i = 1, 3 do linear_dimension(vg.make_point(0, 0), vg.make_point(1, 0), string.rep('x', 2e6)) end",
         "6000000 characters"},
        {"line(1) for i = 1, 70000 do fillet(0, 1, 1) line(1e-3) end", "segments"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        write_file(codes / "shapes" / "costly.lua", test.script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT(
            [&] { render(shaped("costly"), codes.string()); },
            testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                testing::HasSubstr("No picture of shape costly: Script " + (codes / "shapes" / "costly.lua").string()),
                testing::HasSubstr("its picture would go beyond the script's memory"),
                testing::HasSubstr(test.to_draw))));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
    }
    write_file(codes / "shapes" / "within.lua",
               "for i = 1, 100000 do line(1e-3) end linear_dimension(0, string.rep('x', 1e6))");
    EXPECT_FALSE(render(shaped("within"), codes.string()).empty());

    // A hook or end-treatment template is bounded by its own memory, and named.
    write_file(codes / "end_treatment" / "costly.lua", "moveTo(0, 0) for i = 1, 140000 do lineTo(i, i % 2) end");
    model::Rebar treated = shaped("plain");
    treated.end_treatment_end = model::EndTreatment{};
    treated.end_treatment_end->type = "costly";
    EXPECT_THAT([&] { render(treated, codes.string()); },
                testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                    testing::HasSubstr("Script " + (codes / "end_treatment" / "costly.lua").string()),
                    testing::HasSubstr("its picture would go beyond the script's memory: 140000 segments"))));
    EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
}

// The interpreter runs finalisers with its checks off, also as the state closes, and a hook or compiled code of the
// script's own would pass them by: a shape script can make none of these. Its failure is logged and what it drew
// before is the picture, and the next picture on the thread is drawn as ever.
TEST(BarPicture, RefusesAShapeScriptCodeThatNoBudgetWouldStop) {
    const auto codes = empty_folder("unbounded_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    ASSERT_FALSE(plain.empty());
    const std::string loop = " = function() while true do end end ";
    const std::string scripts[] = {
        "P = newproxy(true) getmetatable(P).__gc" + loop,
        "getmetatable(io.stdout).__gc" + loop + "F = io.tmpfile()",
        "debug.getmetatable(geo.PolyCurve.new()).__gc" + loop,
        "local _, forms = debug.getupvalue(angle.degrees, 1) getmetatable(forms).__gc" + loop,
        "debug.setmetatable(io.tmpfile(), {__gc" + loop + "})",
        "for _, v in pairs(debug.getregistry()) do if type(v) == 'table' then v.__gc" + loop + "end end",
        "require('ffi').gc(require('ffi').new('int[1]'), function() while true do end end)",
        "debug.sethook() while true do end",
        "jit.on() local x = 0 while true do x = x + 1 end",
        "jit.attach(function() while true do end end, 'bc') loadstring('return 1')()",
        "require('jit.profile').start('i1', function() while true do end end) while true do end",
        "debug.setupvalue(angle.degrees, 1, 'x') angle.degrees(1)",
        "debug.getfenv(io.type).__gc" + loop + "F = io.tmpfile()",
        "local d = string.dump(function(a, b) local t = {a, b} return t[1] + t[2] end) "
         "for i = 6, #d do local f = loadstring(d:sub(1, i - 1) .. string.char((d:byte(i) + 77) % 256) .. d:sub(i + 1)) "
         "if f then pcall(f, 1, 2) end end",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "unbounded.lua", "line(1) " + script);
        EXPECT_EQ(render(shaped("unbounded"), codes.string()), plain);
        EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
    }
}

// The library's own `load`, pattern functions, sort and xpcall run below the functions that bound them, and the
// wrappers among those hold them as upvalues: through the debug library a shape script would reach a `load` that
// runs precompiled code, or a search, a sort or a message handler without bound. Each script draws a second leg
// if it reached one; refused, the first leg is the picture.
TEST(BarPicture, LeavesAShapeScriptNoWayToTheLibrarysUnboundedFunctions) {
    const auto codes = empty_folder("library_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    ASSERT_FALSE(plain.empty());
    // Which of the functions it is given is no wrapper that the script can reach by name.
    const std::string unbounded =
        "local function raw(f) return type(f) == 'function' and f ~= string.find and f ~= string.gsub and "
        "f ~= table.sort and f ~= xpcall and f ~= load end ";
    const std::string scripts[] = {
        "local code = string.dump(function() line(2, angle.degrees(90)) end) local done "
        "load(function() if done then return nil end done = true for level = 1, 6 do "
        "local info = debug.getinfo(level, 'fS') if info and info.func and info.what == 'C' then "
        "local ok, f = pcall(info.func, code, 'x', 'b') if ok and type(f) == 'function' then f() end end end end)",
        "local found string.gsub('a', 'a', function() for level = 1, 4 do local info = debug.getinfo(level, 'fS') "
        "if info and info.what == 'C' and raw(info.func) then found = true end end end) "
        "if found then line(2, angle.degrees(90)) end",
        "for _, f in ipairs({string.find, table.sort, xpcall}) do for i = 1, 3 do "
        "local ok, _, v = pcall(debug.getupvalue, f, i) "
        "if ok and raw(v) and v ~= type then line(2, angle.degrees(90)) return end end end",
        "local v local function get() return v end for i = 1, 3 do if pcall(debug.upvaluejoin, get, 1, table.sort, i) "
        "and raw(get()) and get() ~= type then line(2, angle.degrees(90)) return end end",
        "for i = 1, 3 do pcall(debug.setupvalue, table.sort, i, function() line(2, angle.degrees(90)) end) end "
        "table.sort({2, 1})",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "library.lua", "line(1) " + unbounded + script);
        EXPECT_EQ(render(shaped("library"), codes.string()), plain);
        EXPECT_EQ(render(shaped("plain"), codes.string()), plain);
    }
}

// The debug library's levels name the script's own functions as ever, given the running coroutine or not: getinfo
// of the coroutine's level 1 answered the library's frame in place of the script's. Each case draws a second leg
// where it answered as the script's own call does.
TEST(BarPicture, NamesTheScriptsOwnLevelsInTheDebugLibrary) {
    const auto codes = empty_folder("debug_level_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    const std::string scripts[] = {
        "local mine, given = debug.getinfo(1, 'Sl'), debug.getinfo(coroutine.running(), 1, 'Sl') "
        "if given.what == mine.what and given.currentline == mine.currentline then line(2, 90) end",
        "local x = 1 debug.setlocal(coroutine.running(), 1, 1, 2) if x == 2 then line(2, 90) end",
        "local x = 1 debug.setlocal(1, 1, 2) if x == 2 and debug.getinfo(1, 'S').what == 'Lua' then line(2, 90) end",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "levels.lua", "line(1) coroutine.wrap(function() " + script + " end)()");
        EXPECT_NE(render(shaped("levels"), codes.string()), plain);
    }
}

// A command, a pipe, a read of the standard input, the debug prompt or the end of the process would hold or end
// the program where no check of the time reaches, and precompiled code in a file goes unchecked as a loaded one
// does: a shape script reaches none of them. Each script draws a second leg if its call went through; refused, the
// first leg is the picture.
TEST(BarPicture, RefusesAShapeScriptCommandsReadsAndPrecompiledFiles) {
    const auto codes = empty_folder("process_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    write_file(codes / "modules" / "second.lua", precompiled("line(2, 90)"));
    write_file(codes / "modules" / "second.luac", precompiled("line(2, 90)"));
    const std::string plain = render(shaped("plain"), codes.string());
    ASSERT_FALSE(plain.empty());
    const std::string modules = (codes / "modules").string();
    const std::string scripts[] = {
        "os.execute('true')",
        "io.popen('echo 1'):read('*a')",
        "io.read()",
        "io.lines('/dev/null')",
        "require('io').read()",
        "debug.debug()",
        "loadfile()",
        "dofile()",
        "assert(loadfile('/dev/stdin'))",
        "assert(loadfile('" + modules + "/second.luac'))()",
        "dofile('" + modules + "/second.luac')",
        "package.path = '" + modules + "/?.lua' require('second')",
        "package.loadlib('" + modules + "/second.luac', 'luaopen_second')",
        "os.exit(3)",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "process.lua", "line(1) " + script + " line(2, 90)");
        EXPECT_TRUE(render(shaped("process"), codes.string()) == plain);
    }
    // Text files load as ever, and the time and date are there.
    write_file(codes / "modules" / "text.lua", "line(2, 90)");
    write_file(codes / "shapes" / "text.lua",
               "line(1) assert(os.time() and os.clock() and os.date('%Y')) package.path = '" + modules +
                   "/?.lua' require('text')");
    EXPECT_NE(render(shaped("text"), codes.string()), plain);
    write_file(codes / "shapes" / "second.lua", "line(1) line(2, 90)");
    EXPECT_EQ(render(shaped("text"), codes.string()), render(shaped("second"), codes.string()));
}

// Of `os` a shape script keeps only the time and the date, by every way it has to the library: it cannot remove,
// rename or make files, read the program's settings or change its locale. Each script draws a second leg if what
// it tried went through; refused, the first leg is the picture.
TEST(BarPicture, KeepsOfTheSystemLibraryOnlyTheTimeAndDate) {
    const auto codes = empty_folder("os_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    ASSERT_FALSE(plain.empty());
    const std::string kept = (codes / "kept").string();
    write_file(kept, "");
    const auto more_than_time = [](const std::string& library) {
        return "local k = {} for n in pairs(" + library + ") do k[#k + 1] = n end table.sort(k) "
               "assert(table.concat(k, ' ') ~= 'clock date difftime time')";
    };
    const std::string scripts[] = {
        more_than_time("os"),
        more_than_time("require('os')"),
        more_than_time("package.loaded.os"),
        "os.remove('" + kept + "')",
        "os.rename('" + kept + "', '" + kept + ".moved')",
        "os.tmpname()",
        "os.getenv('HOME')",
        "os.setlocale('de_DE.UTF-8')",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "system.lua", "line(1) " + script + " line(2, 90)");
        EXPECT_TRUE(render(shaped("system"), codes.string()) == plain);
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// os.date makes each conversion of its format in one call of the C library, "%s" taking about a microsecond, all
// within the one call where no time check reaches: a format of millions of them would run for seconds past the
// time. A format of more than 4096 characters is refused, naming the bound, and one of 4096 draws as ever. Each
// script draws a second leg if its date was made.
TEST(BarPicture, RefusesADateFormatLongerThanAScriptNeeds) {
    const auto codes = empty_folder("date_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    write_file(codes / "shapes" / "two.lua", "line(1) line(2, angle.degrees(90))\n");
    const std::string plain = render(shaped("plain"), codes.string());
    const std::string two_legs = render(shaped("two"), codes.string());
    const struct {
        const char* format;
        bool drawn;
    } cases[] = {
        {"string.rep('%s', 2048)", true},
        {"string.rep('%c', 2048)", true},
        {"string.rep('x', 4096)", true},
        {"'!' .. string.rep('%s', 2048)", false},
        {"string.rep('%s', 2049)", false},
        {"string.rep('%s', 4e6)", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.format);
        write_file(codes / "shapes" / "date.lua",
                   std::string("line(1) local ok, date = pcall(os.date, ") + test.format +
                       ") if ok then line(2, angle.degrees(90)) elseif not date:find('format of more than 4096 "
                       "characters', 1, true) then error(date) end");
        EXPECT_TRUE(render(shaped("date"), codes.string()) == (test.drawn ? two_legs : plain));
    }
}

// loadfile, dofile and require read a file in one go, and no more of it than the script may still hold: a larger
// file is refused before it is read, and a folder or a device is refused, also where package.path names it.
// Refused, the first leg is the picture.
TEST(BarPicture, LoadsOnlyRegularFilesThatTheScriptsMemoryHolds) {
    const auto codes = empty_folder("loaded_file_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    ASSERT_FALSE(plain.empty());
    const auto modules = codes / "modules";
    const std::string big = (modules / "big.lua").string();
    write_file(big, "-- one comment, the rest of it empty\n--");
    std::filesystem::resize_file(big, (std::uintmax_t{256} << 20) + 1);  // beyond a shape script's memory
    const std::string scripts[] = {
        "dofile('" + big + "')",
        "assert(loadfile('" + big + "'))()",
        "package.path = '" + modules.string() + "/?.lua' require('big')",
        "package.path = '/dev/zero' require('x')",
        "dofile('" + modules.string() + "')",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        write_file(codes / "shapes" / "loads.lua", "line(1) " + script + " line(2, 90)");
        EXPECT_TRUE(render(shaped("loads"), codes.string()) == plain);
    }
}

// The seconds that a shape script drawing a first leg and then running `script` takes to fail its picture.
double seconds_to_fail(const std::filesystem::path& codes, const std::string& script) {
    write_file(codes / "shapes" / "loop.lua", "line(1) " + script);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(render(shaped("loop"), codes.string()), std::runtime_error);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A file or a text that a script loads is read and compiled in one call, where no instruction's check reaches, and a
// short loop makes few instructions: loading a large one again and again went on for twice the limit and more, as
// did a reader answering large pieces that a script put among the locals of the library's load. Each ends about as
// an endless loop does.
TEST(BarPicture, EndsLargeLoadsAsAnEndlessLoop) {
    const auto codes = empty_folder("loop_load_codes");
    const std::string big = (codes / "modules" / "big.lua").string();
    write_file(big, "-- one comment, the rest of it empty\n--");
    std::filesystem::resize_file(big, std::uintmax_t{64} << 20);
    const auto seconds_of = [&](const std::string& script) { return seconds_to_fail(codes, script); };
    const double endless = seconds_of("while true do end");
    const std::string scripts[] = {
        "for i = 1, 1e9 do loadfile('" + big + "') end",
        "local text = string.rep('a = 1 ', 2e6) for i = 1, 1e9 do load(text) end",
        // The library's load holds the reader that looks at the time before each piece, one of its own locals.
        "local piece = string.rep('-', 1e8) local function reader() return piece end "
        "load(function() for level = 2, 5 do local info = debug.getinfo(level, 'S') if info and info.what == 'C' then "
        "for slot = 1, 3 do local _, value = debug.getlocal(level, slot) if type(value) == 'function' then "
        "pcall(debug.setlocal, level, slot, reader) end end end end return piece end)",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_LT(seconds_of(script), 1.5 * endless);
    }
}

// A call that makes a string as long as the script's memory holds runs where no instruction's check reaches, and a
// short loop of them, its result the same string each time and so taking no more memory, reached the check only
// after hundreds of calls: upper-casing a string of 120 MB drew for three times the limit. Such a loop ends about as
// an endless one does, and the functions' errors name them and the line as before.
TEST(BarPicture, EndsShortLoopsOfCallsThroughLongStringsAsAnEndlessLoop) {
    const auto codes = empty_folder("long_call_codes");
    const auto seconds_of = [&](const std::string& script) { return seconds_to_fail(codes, script); };
    const double endless = seconds_of("while true do end");
    for (const char* call : {"s:upper()", "s:reverse()"}) {
        SCOPED_TRACE(call);
        std::string loop = "local s = string.rep('X', 1.2e8) while true do ";
        for (int i = 0; i < 8; ++i)
            loop += std::string(call) + " ";
        EXPECT_LT(seconds_of(loop + "end"), 1.5 * endless);
    }
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    write_file(codes / "shapes" / "named.lua",
               "line(1) local ok, message = pcall(function() local text = string.rep() return text end) "
               "if message:find(\"named.lua:1: bad argument #1 to 'rep'\") then line(2, 90) end\n");
    EXPECT_NE(render(shaped("named"), codes.string()), render(shaped("plain"), codes.string()));
}

// A pipe that another program puts under the name of a file that a script loads, or that package.path names, is
// refused without waiting for a writer, drawing the first leg only; the text under the name draws the second.
TEST(BarPicture, NeverWaitsForAWriterWhenAPipeTakesTheNameOfALoadedFile) {
    const auto codes = empty_folder("piped_file_codes");
    write_file(codes / "shapes" / "plain.lua", "line(1)\n");
    write_file(codes / "shapes" / "two.lua", "line(1) line(2, 90)\n");
    const std::string plain = render(shaped("plain"), codes.string());
    const std::string two_legs = render(shaped("two"), codes.string());
    const std::string modules = (codes / "modules").string();
    std::filesystem::create_directories(modules);
    // The pipe may keep a name once the other program stops: each script loads a module of its own.
    const struct {
        const char* module;
        std::string script;
    } cases[] = {
        {"done", "dofile('" + modules + "/done.lua')"},
        {"required", "package.path = '" + modules + "/?.lua' require('required')"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const auto module = std::filesystem::path(modules) / (std::string(test.module) + ".lua");
        write_file(codes / "shapes" / "piped.lua", "line(1) " + test.script);
        const auto met = qvx::testing::read_while_a_pipe_takes_the_name(module, "line(2, 90)", [&] {
            const std::string picture = render(shaped("piped"), codes.string());
            return picture == plain || picture == two_legs;
        });
        EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
        EXPECT_TRUE(met.all_answered) << "a picture of neither kind";
    }
}

// A shape script file larger than a script holds is a damaged one: it is not read whole to tell so, and what it
// holds is not drawn.
TEST(BarPicture, DrawsNothingOfAShapeScriptLargerThanAScriptHolds) {
    const auto codes = empty_folder("huge_codes");
    write_file(codes / "shapes" / "huge.lua", "line(1) line(2, 90) --");
    std::filesystem::resize_file(codes / "shapes" / "huge.lua", (std::uintmax_t{16} << 20) + 1);
    EXPECT_EQ(render(shaped("huge"), codes.string()), "");
}

TEST(BarPicture, GivesNothingForABarWithoutGeometry) {
    EXPECT_EQ(render(bar_of({}), empty_folder("empty_codes").string()), "");
    EXPECT_EQ(render(bar_of({object(model::kPoint, std::nullopt)}), empty_folder("empty_codes").string()), "");
}

// Bars whose data tries to run a script outside the code folder, or to make the drawing loop for ever.
TEST(BarPicture, EndsHostileBarsPromptlyWithoutRunningOutsideScripts) {
    const auto root = empty_folder("hostile");
    const auto codes = root / "codes";
    const auto marker = root / "ran";
    const std::string escape = "io.open('" + marker.string() + "', 'w'):close()\nline(1)\n";
    write_file(root / "x.lua", escape);
    write_file(codes / "x.lua", escape);
    write_file(codes / "shapes" / "sub" / "11.lua", "line(2)\nline(1, angle.degrees(90))\n");
    write_file(codes / "shapes" / "zero.lua", "line(1)\narc(1, 0)\nline(1)\n");

    const auto started = std::chrono::steady_clock::now();
    model::Rebar escaping = straight_bar();
    escaping.shape_code = "../../x";
    EXPECT_EQ(decode_with_pillow(render(escaping, codes.string())).height, 165);  // drawn from its geometry
    escaping.shape_code = "../x";
    render(escaping, codes.string());
    escaping.shape_code = (codes / "shapes" / ".." / ".." / "x").string();  // absolute
    render(escaping, codes.string());
    escaping.shape_code = std::string("sub/11\0", 7);
    render(escaping, codes.string());
    model::Rebar treated = straight_bar();
    treated.end_treatment_end = model::EndTreatment{};
    treated.end_treatment_end->type = "../../x";
    render(treated, codes.string());
    EXPECT_FALSE(std::filesystem::exists(marker));

    model::Rebar nested = straight_bar();
    nested.shape_code = "sub/11";
    EXPECT_EQ(decode_with_pillow(render(nested, codes.string())).height, 283);  // 2 x 1

    model::Rebar zero_radius = bar_of({object(model::kLine, 1.0), object(model::kArc, 1.0, std::nullopt, 0.0),
                                       object(model::kArc, std::nullopt, std::numbers::pi, 0.0),
                                       object(model::kArc, 1e30, std::nullopt, 1e-30)});
    EXPECT_EQ(decode_with_pillow(render(zero_radius, codes.string())).height, 165);
    model::Rebar scripted_zero = straight_bar();
    scripted_zero.shape_code = "zero";
    EXPECT_FALSE(render(scripted_zero, codes.string()).empty());  // the line before the bad arc stays

    model::Rebar fold = bar_of(
        {object(model::kLine, 1.0), object(model::kKink, std::nullopt, std::numbers::pi), object(model::kLine, 1.0)});
    fold.geometry.objects[1].labels.push_back({model::Angle, "back"});
    fold.standard_bend_diameter = 0.04;
    model::CreateImageOptions explicit_labels;
    explicit_labels.noshape_autogenerate_angle_dimensions_at_kink = false;
    const std::string folded = create_pixmap(fold, codes.string(), explicit_labels, {});
    EXPECT_EQ(decode_with_pillow(folded).width, 472);
    EXPECT_LT(decode_with_pillow(folded).height, 400);  // no fillet centre far away
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(BarPicture, LeavesOutAHookThatBendsBeyondAFullTurn) {
    // The shipped hook draws its bend in steps of a sixteenth of a half turn: a stored angle of 1e5 rad drew
    // 500,000 of them for seconds and held over a gigabyte; a larger one ran out of memory.
    const std::string codes = shipped_codes();
    const std::string without_hooks = render(straight_bar(), codes);
    const auto started = std::chrono::steady_clock::now();
    for (const double angle : {1e5, -7.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(angle);
        model::Rebar hooked = straight_bar();
        hooked.start_hook = model::Hook{};
        hooked.start_hook->angle = angle;
        hooked.end_hook = hooked.start_hook;
        EXPECT_TRUE(render(hooked, codes) == without_hooks) << "the hooks were drawn";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    model::Rebar full_turn = straight_bar();
    full_turn.end_hook = model::Hook{};
    full_turn.end_hook->angle = 2 * std::numbers::pi;
    EXPECT_FALSE(render(full_turn, codes) == without_hooks) << "a hook of a full turn is drawn";
}

// A straight bar whose end lies near the largest float has no room there for its hook: the hook is left out and
// the rest drawn as it is without it, where the hook reached infinity and the picture showed a part of the bar.
TEST(BarPicture, LeavesOutAHookThatWouldReachBeyondTheFloats) {
    const std::string codes = shipped_codes();
    const std::pair<double, double> cases[] = {
        {3e38, std::numbers::pi / 4}, {3.2e38, -std::numbers::pi / 4}, {3.38e38, -std::numbers::pi / 2}};
    for (const auto& [length, angle] : cases) {
        SCOPED_TRACE(::testing::Message() << length << " " << angle);
        model::Rebar none = shaped("00");
        none.parameters_exact.a = length;
        model::Rebar start_only = none;
        start_only.start_hook = model::Hook{};
        start_only.start_hook->type = "1";
        start_only.start_hook->angle = angle;
        model::Rebar both = start_only;
        both.end_hook = both.start_hook;
        const std::string drawn = render(both, codes);
        EXPECT_TRUE(drawn == render(start_only, codes)) << "the end hook was drawn beyond the floats";
        EXPECT_FALSE(drawn == render(none, codes)) << "the start hook was left out too";
    }
}

// A hook template that gave a rectangle or a move that is no number lost the whole hook, which was left out as if
// the bar's end lay near the largest float. The hook keeps what its template drew before that call.
TEST(BarPicture, KeepsWhatAHookTemplateDrewBeforeANumberThatIsNone) {
    const std::string drawn = "addRect(-0.01, -0.01, 0.02, 0.02)";
    const auto with_hook = [&](const std::string& name, const std::string& source) {
        const auto folder = empty_folder(name);
        std::filesystem::copy(shipped_codes(), folder, std::filesystem::copy_options::recursive);
        write_file(folder / "hooks" / "hook.lua", source);
        model::Rebar hooked = straight_bar();
        hooked.end_hook = model::Hook{};
        hooked.end_hook->angle = 1;
        return render(hooked, folder.string());
    };
    const std::string expected = with_hook("plain_hook", drawn);
    ASSERT_FALSE(expected == render(straight_bar(), shipped_codes())) << "the hook is not drawn";
    for (const std::string after :
         {"addRect(0/0, 0, 1, 1)", "addRect(0, 0, 1e308, 1)", "moveTo(0, 1/0) lineTo(1, 0)"}) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(with_hook("failing_hook", drawn + " " + after) == expected);
    }
}

// A hook template's line reaching some 1e9 of its units out was left out of a picture answered as drawn, with the
// hook: across the bar's end, or from the end itself. It is drawn as a line reaching 1e8 out is, also at a slant.
TEST(BarPicture, DrawsAHookTemplateLineThatReachesFarOut) {
    const auto folder = empty_folder("far_hook");
    std::filesystem::copy(shipped_codes(), folder, std::filesystem::copy_options::recursive);
    model::Rebar hooked = straight_bar();
    hooked.end_hook = model::Hook{};
    const auto drawn = [&](const std::string& source) {
        write_file(folder / "hooks" / "hook.lua", source);
        return render(hooked, folder.string());
    };
    const std::string without_hook = render(straight_bar(), shipped_codes());
    const std::string lines[] = {"moveTo(-X, 0.1) lineTo(X, 0.1)", "moveTo(0, 0.1) lineTo(X, 0.1)",
                                 "moveTo(-X, 0.3) lineTo(X, -0.3)", "moveTo(-X, -X) lineTo(X, X)",
                                 "moveTo(0.5, 0.5) lineTo(-X, -X)", "moveTo(-X / 1e15, -X) lineTo(X / 1e15, X)"};
    for (const std::string& line : lines) {
        const auto reaching = [&](const std::string& reach) {
            return drawn(std::regex_replace(line, std::regex("X"), reach));
        };
        const std::string near = reaching("1e8");
        ASSERT_FALSE(near == without_hook) << line;
        for (const char* reach : {"1e9", "1e10", "1e30", "3e38"}) {
            SCOPED_TRACE(line + " " + reach);
            EXPECT_TRUE(reaching(reach) == near);
        }
    }
}

// A leg stored with no length, as an optional leg of 0 is, has no direction. A corner beside one was drawn sharp,
// and a hook or end treatment at an end after one was turned as if the bar ran along +x there. The picture is that
// of the same bar without the empty legs.
TEST(BarPicture, DrawsTheCornersAndEndsOfABarAsWithoutItsLegsOfNoLength) {
    const std::string codes = shipped_codes();
    const auto line = [](double length, std::optional<double> angle = std::nullopt) {
        return object(model::kLine, length, angle);
    };
    const auto kink = [](double angle) { return object(model::kKink, std::nullopt, angle); };
    const auto empty = line;
    model::Hook hook;
    hook.angle = quarter_turn;
    struct Case {
        const char* name;
        std::vector<model::GeometryObject> with_empty_legs, without;
        bool start_hook, end_hook, end_treatment;
    };
    const Case cases[] = {
        {"corners rounded",
         {line(1), kink(quarter_turn), empty(0), line(1), empty(1e-9), empty(0), kink(-quarter_turn), line(1)},
         {line(1), kink(quarter_turn), line(1), kink(-quarter_turn), line(1)},
         false,
         false,
         false},
        {"hook at the start",
         {empty(0), empty(1e-9), line(1, quarter_turn), kink(-quarter_turn), line(1)},
         {line(1, quarter_turn), kink(-quarter_turn), line(1)},
         true,
         false,
         false},
        {"hook and end treatment at the end",
         {line(1), kink(quarter_turn), line(1), empty(0), empty(1e-9)},
         {line(1), kink(quarter_turn), line(1)},
         false,
         true,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto bar = [&](const std::vector<model::GeometryObject>& objects) {
            model::Rebar result = bar_of(objects);
            result.standard_bend_diameter = 0.2;
            if (test.start_hook) {
                result.start_hook = hook;
            }
            if (test.end_hook) {
                result.end_hook = hook;
            }
            if (test.end_treatment) {
                result.end_treatment_end = model::EndTreatment{};
                result.end_treatment_end->type = "collar";
            }
            return result;
        };
        const std::string expected = render(bar(test.without), codes);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(render(bar(test.with_empty_legs), codes) == expected);
    }
}

// A script's fillet for a corner beside a leg of no length, on either side of it, was lost: no fillet fits a leg
// shorter than its radius, and the corner took the standard bend. It rounds the corner that the legs beside the
// empty one make, as in the same script without it.
TEST(BarPicture, RoundsACornerBesideALegOfNoLengthWithTheFilletAskedFor) {
    const auto folder = empty_folder("fillet_beside_empty_leg_codes");
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"without", "line(1) line(1, angle.degrees(90)) fillet(0, 1, 0.3)"},
        {"fillet after the empty leg", "line(1) line(0) line(1, angle.degrees(90)) fillet(1, 2, 0.3)"},
        {"fillet before the empty leg", "line(1) line(0, angle.degrees(90)) line(1) fillet(0, 1, 0.3)"},
        {"fillet between two empty legs", "line(1) line(0) line(0) line(1, angle.degrees(90)) fillet(1, 2, 0.3)"},
        {"a fillet at the end as well",
         "line(1) line(0) line(1, angle.degrees(90)) line(0) fillet(1, 2, 0.3) "
         "fillet(2, 3, 0.3)"},
    };
    const auto picture = [&](const char* script) {
        write_file(folder / "shapes" / "s.lua", script);
        model::Rebar bar = shaped("s");
        bar.standard_bend_diameter = 0.2;
        return render(bar, folder.string());
    };
    const std::string expected = picture(cases[0].script);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(picture(test.script) == expected);
    }
}

// The pixels in which two pictures of one size differ visibly.
int differing_pixels(const std::string& first, const std::string& second) {
    const auto decoded = [](const std::string& png) {
        return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()))
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QImage a = decoded(first);
    const QImage b = decoded(second);
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), b.size());
    if (a.isNull() || a.size() != b.size()) {
        return a.width() * a.height() + 1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            differing += std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qGray(p) - qGray(q)) > 64;
        }
    }
    return differing;
}

// A picture is fitted and turned upright by what it draws. The label of a leg of no length, which has no direction
// and is not drawn, widened the picture to the sharp corner beside it; and a drawing as high as wide was turned by
// a quarter whenever float steps, or an empty leg left out at its start, made it higher by a few millionths.
TEST(BarPicture, FitsAndTurnsABarByWhatItDraws) {
    const std::string codes = shipped_codes();
    model::CreateImageOptions options;
    options.noshape_autogenerate_angle_dimensions_at_kink = false;
    const auto line = [](double length) { return object(model::kLine, length); };
    const auto kink = [](double angle) { return object(model::kKink, std::nullopt, angle); };
    const auto stored = [&](std::vector<model::GeometryObject> objects, bool label_second_leg = false) {
        model::Rebar bar = bar_of(std::move(objects));
        bar.standard_bend_diameter = 0.2;
        if (label_second_leg) {
            bar.geometry.objects[2].labels.push_back({model::Length, "Z"});
        }
        return create_pixmap(bar, codes, options, {});
    };
    const auto square_stirrup = [&](double side) {
        model::Rebar bar = shaped("31");
        for (auto* leg :
             {&bar.parameters_exact.a, &bar.parameters_exact.b, &bar.parameters_exact.c, &bar.parameters_exact.d}) {
            *leg = side;
        }
        return create_pixmap(bar, codes, options, {});
    };
    const double fold = 5 * std::numbers::pi / 6;
    struct Case {
        const char* name;
        std::string picture, expected;
    };
    const Case cases[] = {
        {"a labelled empty leg at a rounded corner", stored({line(1), kink(fold), line(0), line(1)}, true),
         stored({line(1), kink(fold), line(1)})},
        {"a square bar after an empty leg", stored({line(1e-9), line(1), kink(quarter_turn), line(1)}),
         stored({line(1), kink(quarter_turn), line(1)})},
        {"a square stirrup", square_stirrup(0.15), square_stirrup(0.1)},
        {"a larger square stirrup", square_stirrup(0.3), square_stirrup(0.1)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_LT(differing_pixels(test.picture, test.expected), 20);
    }
}

// A script that starts its bar far from the origin draws it with float steps of the coordinates there, some
// ten-thousandths of a bar of a metre a kilometre away: a bar as high as wide was turned by them. Each bar lies as
// the same bar drawn from the origin.
TEST(BarPicture, TurnsABarDrawnFarFromTheOriginAsAtTheOrigin) {
    const auto folder = empty_folder("far_from_origin_codes");
    struct Case {
        const char* name;
        const char* start;
        const char* legs;
        double bend_diameter;
    };
    const Case cases[] = {
        {"as high as wide a kilometre away", "{1000, 500}", "line(0.025, 45) line(1, 90) line(0.025, 90)", 0.05},
        {"as high as wide a hundred kilometres away", "{1e5, 5e4}", "line(5, 45) line(100, 90) line(5, 90)", 10},
        {"higher than wide", "{1000, 500}", "line(1) line(1.01, 90)", 0.2},
        {"wider than high", "{1000, 500}", "line(1.01) line(1, 90)", 0.2},
    };
    const auto picture = [&](const std::string& start, const Case& test) {
        write_file(folder / "shapes" / "s.lua", "mastercurve:set_start(" + start + ") " + test.legs);
        model::Rebar bar = shaped("s");
        bar.standard_bend_diameter = test.bend_diameter;
        return render(bar, folder.string());
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_LT(differing_pixels(picture(test.start, test), picture("{0, 0}", test)), 20);
    }
}

// A bend that takes a whole end leg, one as long as the bend radius or shorter within the bend's tolerance, left
// of the leg a line of a few float steps, with a direction of its own, or turned back: a hook there was turned by
// it. The hooks are placed as on legs a tenth of a millimetre longer.
TEST(BarPicture, PlacesAHookAtTheEndOfALegThatItsBendTakesWhole) {
    const std::string codes = shipped_codes();
    const auto bar = [](double end_leg, double turn) {
        model::Rebar result = bar_of({object(model::kLine, end_leg, quarter_turn),
                                      object(model::kKink, std::nullopt, turn), object(model::kLine, 1.0),
                                      object(model::kKink, std::nullopt, turn), object(model::kLine, end_leg)});
        result.standard_bend_diameter = 0.2;
        result.start_hook = model::Hook{};
        result.start_hook->angle = quarter_turn;
        result.end_hook = result.start_hook;
        return result;
    };
    for (const double turn : {-quarter_turn, quarter_turn}) {
        const std::string longer = render(bar(0.1001, turn), codes);
        for (const double end_leg : {0.1, 0.1 - 5e-7}) {
            SCOPED_TRACE(::testing::Message() << "turn " << turn << ", leg " << end_leg);
            EXPECT_LT(differing_pixels(render(bar(end_leg, turn), codes), longer), 20);
        }
    }
}

// An end leg a few millionths of the bar longer than its bend takes leaves a line of a few float steps beyond the
// bend, whose direction those steps decide: a hook there was turned by them, by as much as a sixth of a right angle.
// The hooks are placed as on end legs a hundredth longer.
TEST(BarPicture, PlacesAHookAfterWhatItsBendLeavesOfALegAsAfterTheBend) {
    const std::string codes = shipped_codes();
    for (const double middle : {1.0, 1000.0}) {
        const double radius = 0.02 * middle;
        const auto bar = [&](double end_leg, double turn) {
            model::Rebar result = bar_of({object(model::kLine, end_leg, 0.4), object(model::kKink, std::nullopt, turn),
                                          object(model::kLine, middle), object(model::kKink, std::nullopt, turn),
                                          object(model::kLine, end_leg)});
            result.standard_bend_diameter = 2 * radius;
            result.start_hook = model::Hook{};
            result.start_hook->angle = quarter_turn;
            result.end_hook = result.start_hook;
            return render(result, codes);
        };
        for (const double turn : {-quarter_turn, quarter_turn}) {
            const std::string longer = bar(1.01 * radius, turn);
            for (const double beyond : {5e-5, 1e-4, 2e-4, 5e-4}) {
                SCOPED_TRACE(::testing::Message() << "middle " << middle << ", turn " << turn << ", beyond " << beyond);
                EXPECT_LT(differing_pixels(bar((1 + beyond) * radius, turn), longer), 20);
            }
        }
    }
}

// A kink drawn right after an arc, far too short to see but long enough for its float steps to give it a direction,
// was taken for what a bend leaves of a leg: its hook was turned to the arc, by as much as the kink. Only a bend
// that rounds a corner between two lines leaves such a line. Each kink turns the bar back along x, where its float
// steps give it that direction exactly; the hooks lie as after the same kink drawn longer, or drawn at the origin.
TEST(BarPicture, PlacesAHookAlongAShortKinkAfterADrawnArc) {
    const auto folder = empty_folder("short_kink_codes");
    std::filesystem::copy(shipped_codes() + "/hooks", folder / "hooks");
    const auto hooked = [](model::Rebar bar) {
        bar.end_hook = model::Hook{};
        bar.end_hook->angle = quarter_turn;
        return bar;
    };
    model::CreateImageOptions without_labels;
    without_labels.noshape_autogenerate_angle_dimensions_at_kink = false;
    const double radius = 0.2;
    const auto stored = [&](double turn, double kink_length) {
        const model::Rebar bar =
            bar_of({object(model::kLine, 1.0, 0.0), object(model::kArc, radius * turn, std::nullopt, radius),
                    object(model::kLine, kink_length, turn)});
        return create_pixmap(hooked(bar), folder.string(), without_labels, {});
    };
    const auto scripted = [&](const std::string& start, double kink_length) {
        write_file(folder / "shapes" / "k.lua",
                   "mastercurve:set_start(" + start + ") line(1) arc(" + std::to_string(radius * std::numbers::pi / 6) +
                       ", " + std::to_string(radius) + ") line(" + std::to_string(kink_length) + ", 30)");
        return render(hooked(shaped("k")), folder.string());
    };
    struct Case {
        const char* name;
        std::string picture, expected;
    };
    // About 6 and 12 float steps of the coordinates at the origin, 24 at a kilometre.
    const Case cases[] = {
        {"45 degrees, 1 micrometre", stored(std::numbers::pi / 4, 1e-6), stored(std::numbers::pi / 4, 2e-4)},
        {"30 degrees, 1.5 micrometres", stored(std::numbers::pi / 6, 1.5e-6), stored(std::numbers::pi / 6, 2e-4)},
        {"30 degrees, 1.5 millimetres a kilometre away", scripted("{1000, 500}", 1.5e-3), scripted("{0, 0}", 1.5e-3)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_LT(differing_pixels(test.picture, test.expected), 20);
    }
}

// A fillet that takes the leg after a short kink whole rounds the corner beyond that leg: the kink's own corner is
// left sharp, and the kink keeps its direction. A hook before it was turned to the fillet, a right angle away,
// where the float steps of coordinates a kilometre out put the kink within their reach. The hooks lie as on the
// same bar drawn at the origin.
TEST(BarPicture, PlacesAHookAlongAShortKinkBeforeALegThatAFilletTakesWhole) {
    const auto folder = empty_folder("kink_before_fillet_codes");
    std::filesystem::copy(shipped_codes() + "/hooks", folder / "hooks");
    model::Rebar bar = shaped("k");
    bar.start_hook = model::Hook{};
    bar.start_hook->angle = quarter_turn;
    const auto scripted = [&](const std::string& start, const std::string& kink_length) {
        write_file(folder / "shapes" / "k.lua", "mastercurve:set_start(" + start + ") line(" + kink_length +
                                                    ") line(0.05, -90) line(1, 90) fillet(1, 2, 0.05)");
        return render(bar, folder.string());
    };
    // Two and eight float steps of the coordinates a kilometre out.
    for (const std::string kink_length : {"0.00012", "0.00048"}) {
        for (const std::string start : {"{1000, 500}", "{-1000, 1000}"}) {
            SCOPED_TRACE(kink_length + " at " + start);
            EXPECT_LT(differing_pixels(scripted(start, kink_length), scripted("{0, 0}", kink_length)), 20);
        }
    }
}

// A kilometre out, a bend of a fifth of a millimetre is a few float steps wide, and its direction is told no better
// than that: a hook after a kink of four millimetres that the bend cut short was turned to it, by some 4 degrees.
// A line left longer than its bend's radius keeps its own direction; the hooks lie as on the same bar at the origin.
TEST(BarPicture, PlacesAHookAlongALegLongerThanTheBendThatCutIt) {
    const auto folder = empty_folder("leg_longer_than_bend_codes");
    std::filesystem::copy(shipped_codes() + "/hooks", folder / "hooks");
    model::Rebar bar = shaped("k");
    bar.standard_bend_diameter = 0.0004;
    bar.start_hook = model::Hook{};
    bar.start_hook->angle = quarter_turn;
    bar.end_hook = bar.start_hook;
    const auto scripted = [&](const std::string& start, const std::string& legs) {
        write_file(folder / "shapes" / "k.lua", "mastercurve:set_start(" + start + ") " + legs);
        return render(bar, folder.string());
    };
    for (const std::string legs : {"line(0.0039, 30) line(0.0289, -120) line(1, 45) fillet(1, 2, 0.05)",
                                   "line(1, 30) line(0.0289, -120) line(0.0039, 45) fillet(0, 1, 0.05)"}) {
        for (const std::string start : {"{1000, 500}", "{-1000, 1000}"}) {
            SCOPED_TRACE(legs + " at " + start);
            EXPECT_LT(differing_pixels(scripted(start, legs), scripted("{0, 0}", legs)), 20);
        }
    }
}

// A fillet at a right turn is stored from its far end. Where it took an end leg whole, the hook and end treatment
// there were placed at the inner end of the fillet, pointing back into the bar. They lie as where the bar's own bend
// of the same radius rounds the corner, at either end and at both, after right and left turns, and on a stirrup
// drawn a kilometre out whose last leg meets the first.
TEST(BarPicture, PlacesTheEndsOfALegThatAFilletTakesWholeAtTheBarsEnd) {
    const auto folder = empty_folder("fillet_takes_end_leg_codes");
    for (const char* templates : {"hooks", "end_treatment"}) {
        std::filesystem::copy(shipped_codes() + "/" + templates, folder / templates);
    }
    model::Rebar bar = shaped("f");
    bar.start_hook = model::Hook{};
    bar.start_hook->angle = quarter_turn;
    bar.end_hook = bar.start_hook;
    bar.end_treatment_start = model::EndTreatment{};
    bar.end_treatment_start->type = "collar";
    bar.end_treatment_end = bar.end_treatment_start;
    const double radius = 0.05;
    const auto picture = [&](const std::string& legs, const std::string& fillets, double bend_diameter) {
        write_file(folder / "shapes" / "f.lua", legs + fillets);
        bar.standard_bend_diameter = bend_diameter;
        return render(bar, folder.string());
    };
    struct Case {
        const char* legs;
        const char* fillets;
    };
    const char* both = " fillet(0, 1, 0.05) fillet(1, 2, 0.05)";
    for (const Case& test :
         {Case{"line(0.05) line(1, -90) line(0.4, 90)", both}, Case{"line(0.4) line(1, 90) line(0.05, -90)", both},
          Case{"line(0.05) line(1, -90) line(0.05, -90)", both},
          Case{"line(0.05) line(0.05, -90)", " fillet(0, 1, 0.05)"},
          Case{"line(0.05) line(1, 90) line(0.05, 90)", both},
          Case{"mastercurve:set_start({1000, 500}) line(0.05) line(0.2, -90) line(0.3, -90) line(0.2, -90) "
               "line(0.3, -90) line(0.05, -90)",
               " fillet(0, 1, 0.05) fillet(1, 2, 0.05) fillet(2, 3, 0.05) fillet(3, 4, 0.05) fillet(4, 5, 0.05)"}}) {
        SCOPED_TRACE(std::string(test.legs) + test.fillets);
        EXPECT_LT(differing_pixels(picture(test.legs, test.fillets, 0), picture(test.legs, "", 2 * radius)), 20);
    }
}

// The pieces of ink in a picture that touch neither side by side nor at a corner.
int ink_pieces(const std::string& png) {
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()))
                             .convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(image.isNull());
    const auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qAlpha(image.pixel(x, y)) >= 64;
    };
    std::vector<bool> seen(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * image.width() + x; };
    int pieces = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(x, y) || seen[index(x, y)]) {
                continue;
            }
            ++pieces;
            std::vector<std::pair<int, int>> open{{x, y}};
            seen[index(x, y)] = true;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (inked(px + dx, py + dy) && !seen[index(px + dx, py + dy)]) {
                            seen[index(px + dx, py + dy)] = true;
                            open.emplace_back(px + dx, py + dy);
                        }
                    }
                }
            }
        }
    }
    return pieces;
}

// Some ten kilometres out a bend takes an end leg whole also where it leaves of it up to a millionth of the
// coordinates, some centimetres there. The hooks were then placed where the script ended the leg, apart from the
// bar as drawn: they stay on it, after left and right turns, at either end and at both.
TEST(BarPicture, KeepsTheHooksOnABarWhoseBendTakesAnEndLegFarOut) {
    const auto folder = empty_folder("bend_far_out_codes");
    std::filesystem::copy(shipped_codes() + "/hooks", folder / "hooks");
    model::Rebar bar = shaped("f");
    bar.start_hook = model::Hook{};
    bar.start_hook->angle = quarter_turn;
    bar.end_hook = bar.start_hook;
    struct Case {
        const char* legs;
        const char* fillets;
    };
    const char* wide = " fillet(0, 1, 0.15) fillet(1, 2, 0.15)";
    for (const Case& test : {
             Case{"mastercurve:set_start({1e5, 4e4}) line(0.15, 30) line(1, 45) line(0.5, 45)", wide},
             Case{"mastercurve:set_start({1e5, 4e4}) line(0.5, 30) line(1, 45) line(0.15, 45)", wide},
             Case{"mastercurve:set_start({1e5, 4e4}) line(0.15, 30) line(1, -45) line(0.15, -45)", wide},
             Case{"mastercurve:set_start({-2e4, 3e4}) line(0.05, 30) line(1, -45) line(0.5, -45)",
                  " fillet(0, 1, 0.05) fillet(1, 2, 0.05)"},
         }) {
        SCOPED_TRACE(test.legs);
        write_file(folder / "shapes" / "f.lua", std::string(test.legs) + test.fillets);
        EXPECT_EQ(ink_pieces(render(bar, folder.string())), 1);
    }
}

// The lengths of legs some hundred metres from the start carry float steps of several millionths of a metre: a
// bend that takes such a leg whole found it that much shorter than its radius and was left out, leaving the
// corner sharp. The bends are drawn as on legs a millimetre longer.
TEST(BarPicture, BendsALegThatItsBendTakesWholeFarFromTheStart) {
    const std::string codes = shipped_codes();
    struct Case {
        const char* name;
        double radius, first_direction, middle, longer_leg, longer_middle;
    };
    const Case cases[] = {
        {"end legs of the radius", 25, std::numbers::pi / 4, 100, 25.001, 100},
        {"a middle leg of the diameter", 50, quarter_turn, 100, 50, 100.001},
        {"end legs of the radius on a kilometre", 30, std::numbers::pi / 4, 1000, 30.001, 1000},
    };
    for (const Case& test : cases) {
        for (const double turn : {quarter_turn, -quarter_turn}) {
            SCOPED_TRACE(::testing::Message() << test.name << ", turn " << turn);
            const auto bar = [&](double leg, double middle) {
                model::Rebar result = bar_of({object(model::kLine, leg, test.first_direction),
                                              object(model::kKink, std::nullopt, turn), object(model::kLine, middle),
                                              object(model::kKink, std::nullopt, turn), object(model::kLine, leg)});
                result.standard_bend_diameter = 2 * test.radius;
                return result;
            };
            EXPECT_LT(differing_pixels(render(bar(test.radius, test.middle), codes),
                                       render(bar(test.longer_leg, test.longer_middle), codes)),
                      20);
        }
    }
}

// The radius callout of a bent bar is drawn however large the bar: it was left out of bars beyond some 10 km,
// where the view maps a metre to less than a thirtieth of a pixel and took the callout for one without direction.
TEST(BarPicture, DrawsTheRadiusCalloutOfABarOfAnySize) {
    const auto picture = [](double scale) {
        model::Rebar bar = shaped("12");
        bar.parameters_exact.a = 0.2 * scale;
        bar.parameters_exact.b = 0.3 * scale;
        bar.parameters_exact.r = 0.2 * scale;
        return render(bar, shipped_codes());
    };
    const std::string metres = picture(10);
    for (const double scale : {1e5, 1e8, 1e20}) {
        SCOPED_TRACE(scale);
        EXPECT_LT(differing_pixels(picture(scale), metres), 20) << "the picture differs from that of a bar of metres";
    }
}

// A stored bar whose legs each fit single precision but whose path leaves it, where they add up beyond it or an
// arc swings out, has no picture: drawn up to there, it came out as a straight bar without its angle, as success.
// A path that comes back within the floats keeps its picture.
TEST(BarPicture, DrawsNothingForAStoredBarWhosePathLeavesSinglePrecision) {
    const std::string codes = shipped_codes();
    const double pi = std::numbers::pi;
    const auto kink = [](double turn) {
        model::GeometryObject result = object(model::kKink, std::nullopt, turn);
        result.labels.push_back({model::Angle, ""});
        return result;
    };
    const auto line = [](double length) { return object(model::kLine, length); };
    struct Case {
        const char* name;
        std::vector<model::GeometryObject> objects;
        bool drawn;
    };
    const Case cases[] = {
        {"two legs of 3e38, then a right angle", {line(3e38), line(3e38), kink(pi / 2), line(1)}, false},
        {"two legs of 2e38 in a row", {line(2e38), line(2e38)}, false},
        {"a leg back the other way by a negative length", {line(2e38), kink(pi), line(-2e38)}, false},
        {"a right angle, then legs adding up upwards", {line(1), kink(pi / 2), line(1.8e38), line(1.8e38)}, false},
        {"an arc of radius 2.5e38 swinging beyond", {line(1), object(model::kArc, 5e38, std::nullopt, 2.5e38), line(1)},
         false},
        {"a square of legs 3e38", {line(3e38), kink(pi / 2), line(3e38), kink(pi / 2), line(3e38), kink(pi / 2),
                                   line(3e38)}, true},
        {"a leg of 3e38 there and back", {line(3e38), kink(pi), line(3e38)}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string drawn;
        ASSERT_NO_THROW(drawn = render(bar_of(test.objects), codes));
        if (test.drawn) {
            EXPECT_GT(decode_with_pillow(drawn).height, 0);
        } else {
            EXPECT_TRUE(drawn.empty()) << "a picture of " << drawn.size() << " bytes";
        }
    }
}

// An arc whose length alone is beyond the floats turns as its length over its radius, where it was left out: a
// half turn of radius 1.5e38 is drawn as the same bar a tenth of its size is, its labels aside.
TEST(BarPicture, TurnsAStoredArcLongerThanTheFloatsByItsLengthOverItsRadius) {
    const std::string codes = shipped_codes();
    const double pi = std::numbers::pi;
    const auto half_turn = [&](double radius) {
        return render(bar_of({object(model::kLine, radius), object(model::kArc, pi * radius, std::nullopt, -radius),
                              object(model::kLine, radius)}),
                      codes);
    };
    const Decoded far = decode_with_pillow(half_turn(1.5e38));
    const Decoded near = decode_with_pillow(half_turn(1.5e37));
    EXPECT_EQ(far.height, near.height) << "the half turn was left out";
    EXPECT_EQ(far.middle_column_ink, near.middle_column_ink);
}

// The length label of an arc whose length alone is beyond the floats stood at infinity, and the picture showed
// a piece of the first leg.
TEST(BarPicture, LabelsTheLengthOfAStoredArcLongerThanTheFloats) {
    const std::string codes = shipped_codes();
    const auto labelled_half_turn = [&](double radius) {
        model::GeometryObject arc = object(model::kArc, std::numbers::pi * radius, std::nullopt, -radius);
        arc.labels.push_back({model::Length, "L"});
        return decode_with_pillow(render(bar_of({object(model::kLine, radius), arc, object(model::kLine, radius)}),
                                         codes));
    };
    for (const double radius : {1.1e38, 1.5e38}) {
        SCOPED_TRACE(radius);
        const Decoded far = labelled_half_turn(radius);
        const Decoded near = labelled_half_turn(radius / 10);
        // Near the largest float the fit may move the bar by a pixel or so; the picture keeps its size.
        EXPECT_EQ(far.height, near.height) << "the label was not placed beside the arc";
        EXPECT_EQ(far.width, near.width);
    }
}

// A label stands off a kink by a tenth of the leg before it: at a kink near the largest float that reached
// beyond the floats, and the picture showed a piece of the first leg.
TEST(BarPicture, LabelsAKinkNearTheLargestFloat) {
    const std::string codes = shipped_codes();
    const auto labelled_corner = [&](double leg) {
        model::GeometryObject kink = object(model::kKink, std::nullopt, -std::numbers::pi / 2);
        kink.labels.push_back({model::Angle, ""});
        return decode_with_pillow(render(bar_of({object(model::kLine, leg), kink, object(model::kLine, leg)}), codes));
    };
    for (const double leg : {3.3e38, 3.4e38}) {
        SCOPED_TRACE(leg);
        const Decoded far = labelled_corner(leg);
        const Decoded near = labelled_corner(leg / 10);
        // The label's span is shortened at the edge of the floats, so the margins may differ by a pixel or two.
        EXPECT_NEAR(far.height, near.height, 4) << "the label was not placed at the kink";
        EXPECT_GT(far.middle_column_ink, 0);
    }
}

// A stored leg or radius beyond single precision, in which the picture is drawn, left out would turn a bent bar into
// a straight one without its angle: such a bar has no picture, as a cutting plan of such a sheet has none. The
// largest float itself still has one.
TEST(BarPicture, DrawsNothingForABarWithALegOrRadiusBeyondSinglePrecision) {
    const std::string codes = shipped_codes();
    const auto bent = [&](model::GeometryObject last) {
        model::GeometryObject kink = object(model::kKink, std::nullopt, std::numbers::pi / 2);
        kink.labels.push_back({model::Angle, ""});
        return render(bar_of({object(model::kLine, 1.0), kink, std::move(last)}), codes);
    };
    const double largest = std::numeric_limits<float>::max();
    for (const double beyond : {7.3e38, -7.3e38, 3.5e38, 1e308, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(beyond);
        EXPECT_EQ(bent(object(model::kLine, beyond)), "");
        EXPECT_EQ(bent(object(model::kArc, 1.0, std::nullopt, beyond)), "");
    }
    EXPECT_GT(decode_with_pillow(bent(object(model::kLine, largest))).height, 0);
    EXPECT_GT(decode_with_pillow(bent(object(model::kLine, std::nan("")))).height, 0);  // a NaN still counts as absent
}

// Thousands of kinks leave the bar's direction a little longer than one, so that a leg near the largest float
// measures beyond the floats though both its ends lie within them. Its length label was placed at no point, and
// the whole picture was lost.
TEST(BarPicture, LabelsALegThatMeasuresBeyondTheFloats) {
    const std::string codes = shipped_codes();
    const auto leg_after_kinks = [&](bool labelled) {
        std::vector<model::GeometryObject> objects(3000, object(model::kKink, std::nullopt, 0.3));
        objects.push_back(object(model::kLine, std::numeric_limits<float>::max() / 1.00005));
        if (labelled) {
            objects.back().labels.push_back({model::Length, "A"});
        }
        return render(bar_of(objects), codes);
    };
    const std::string labelled = leg_after_kinks(true);
    ASSERT_FALSE(labelled.empty()) << "no picture";
    EXPECT_EQ(decode_with_pillow(labelled).height, decode_with_pillow(leg_after_kinks(false)).height);
}

// The same for a shape script's arc length label on such a leg.
TEST(BarPicture, LabelsTheArcLengthOfALegThatMeasuresBeyondTheFloats) {
    const auto codes = empty_folder("long_leg_codes");
    const std::string leg = "for i = 1, 3000 do line(0, angle.radians(0.3)) end\n"
                            "line(3.4028234663852886e38 / 1.00005)\n";
    write_file(codes / "shapes" / "labelled.lua", leg + "arc_length_dimension(3000, \"L\")\n");
    write_file(codes / "shapes" / "plain.lua", leg);
    const std::string labelled = render(shaped("labelled"), codes.string());
    ASSERT_FALSE(labelled.empty()) << "no picture";
    EXPECT_EQ(decode_with_pillow(labelled).height, decode_with_pillow(render(shaped("plain"), codes.string())).height);
}

// An arc length label is read along a span of 0.2 m about the arc's middle: on a bar beyond some 4 km that span
// came out shorter than a thirtieth of a pixel, and the label was left out.
TEST(BarPicture, LabelsTheArcLengthOfABarOfAnySize) {
    const auto codes = empty_folder("arc_length_codes");
    for (const double scale : {1.0, 1e4, 1e30}) {
        SCOPED_TRACE(scale);
        const std::string bend = "local s = " + std::to_string(scale) +
                                 "\nline(s) arc(math.pi * s / 4, -s / 2) line(s)\n";
        write_file(codes / "shapes" / "labelled.lua", bend + "arc_length_dimension(1, \"L\")\n");
        write_file(codes / "shapes" / "plain.lua", bend);
        const std::string labelled = render(shaped("labelled"), codes.string());
        const std::string plain = render(shaped("plain"), codes.string());
        EXPECT_GT(differing_pixels(labelled, plain), 20) << "the label was left out";
    }
}

// A label is read along a span of a tenth of its leg, or along the leg itself: beside a leg of half a millimetre
// in a bar of metres that span came out shorter than a thirtieth of a pixel, and the label was left out.
TEST(BarPicture, LabelsAShortLegOfALongBar) {
    const std::string codes = shipped_codes();
    const auto bar_with_short_leg = [&](bool labelled, model::GeometryLabelType type) {
        model::GeometryObject leg = object(model::kLine, 0.0005);
        model::GeometryObject kink = object(model::kKink, std::nullopt, quarter_turn);
        if (labelled) {
            (type == model::Length ? leg : kink).labels.push_back({type, "B"});
        }
        model::CreateImageOptions options;
        options.noshape_autogenerate_angle_dimensions_at_kink = false;  // the kink's own label is drawn
        return create_pixmap(bar_of({object(model::kLine, 12.0), object(model::kKink, std::nullopt, quarter_turn), leg,
                                     kink, object(model::kLine, 12.0)}),
                             codes, options, {});
    };
    for (const model::GeometryLabelType type : {model::Length, model::Angle}) {
        SCOPED_TRACE(type);
        EXPECT_GT(differing_pixels(bar_with_short_leg(true, type), bar_with_short_leg(false, type)), 20)
            << "the label was left out";
    }
    const auto folder = empty_folder("short_leg_codes");
    const std::string legs = "line(12) line(0.0005, -90) line(12, -90)\n";
    write_file(folder / "shapes" / "labelled.lua", legs + "linear_dimension(1, \"B\")\n");
    write_file(folder / "shapes" / "plain.lua", legs);
    EXPECT_GT(differing_pixels(render(shaped("labelled"), folder.string()), render(shaped("plain"), folder.string())),
              20)
        << "the script's label was left out";
}

// A picture of the smallest width (1 cm at 72 dpi, 28 pixels) or a thumbnail of 4 cm at 100 dpi shows a stepped bar
// of 24 m at some 6 pixels a metre: a label beside its 1 mm step, read along a ten-thousandth of the bar to either
// side, came out shorter than a thirtieth of a pixel there, and was left out.
TEST(BarPicture, LabelsAShortLegOfALongBarInASmallPicture) {
    const std::string codes = shipped_codes();
    const auto folder = empty_folder("small_picture_codes");
    const std::string legs = "line(12) line(0.001, -90) line(12, 90)\n";
    write_file(folder / "shapes" / "length.lua", legs + "linear_dimension(1, \"B\")\n");
    write_file(folder / "shapes" / "arc_length.lua", legs + "arc_length_dimension(1, \"B\")\n");
    write_file(folder / "shapes" / "plain.lua", legs);
    const auto stored = [&](std::optional<model::GeometryLabelType> type, const model::CreateImageOptions& options) {
        model::GeometryObject leg = object(model::kLine, 0.001);
        model::GeometryObject kink = object(model::kKink, std::nullopt, -quarter_turn);
        if (type) {
            (*type == model::Length ? leg : kink).labels.push_back({*type, "B"});
        }
        return create_pixmap(bar_of({object(model::kLine, 12.0), object(model::kKink, std::nullopt, quarter_turn), leg,
                                     kink, object(model::kLine, 12.0)}),
                             codes, options, {});
    };
    const auto scripted = [&](const std::string& code, const model::CreateImageOptions& options) {
        return create_pixmap(shaped(code), folder.string(), options, {});
    };
    for (const auto& [centimetres, dpi] : {std::pair{1, 72.0}, std::pair{4, 100.0}}) {
        SCOPED_TRACE(testing::Message() << centimetres << " cm at " << dpi << " dpi");
        model::CreateImageOptions options;
        options.width = centimetres / 100.0;
        options.dpi = dpi;
        options.noshape_autogenerate_angle_dimensions_at_kink = false;  // the kink's own label is drawn
        for (const model::GeometryLabelType type : {model::Length, model::Angle}) {
            SCOPED_TRACE(type);
            EXPECT_GT(differing_pixels(stored(type, options), stored(std::nullopt, options)), 5)
                << "the label was left out";
        }
        for (const std::string code : {"length", "arc_length"}) {
            SCOPED_TRACE(code);
            EXPECT_GT(differing_pixels(scripted(code, options), scripted("plain", options)), 5)
                << "the script's label was left out";
        }
    }
}

// Turning a bar whose corner lies farther than the largest float from the start, as (3e38, 3e38) does, so that its
// last leg runs along +x took that corner beyond the floats, and the whole picture was lost. The turn is refused
// with the script's error, and the bar is drawn as it stood.
TEST(BarPicture, KeepsABarThatTheBaseLineWouldTurnBeyondTheFloats) {
    const auto codes = empty_folder("base_line_codes");
    for (const std::string legs : {"line(3e38) line(3e38, 90) line(1e37, 45)\n",
                                   "line(3e38) line(3e38, 90) arc(1e36, -1e36)\n"}) {
        SCOPED_TRACE(legs);
        write_file(codes / "shapes" / "turned.lua", legs + "set_base_line(2)\n");
        write_file(codes / "shapes" / "plain.lua", legs);
        const std::string turned = render(shaped("turned"), codes.string());
        ASSERT_FALSE(turned.empty()) << "no picture";
        EXPECT_TRUE(turned == render(shaped("plain"), codes.string())) << "the bar was not drawn as it stood";
    }
}

::quorvex::model::bin_packing::ReferenceRectangle mat_of_six_by_two_and_a_half() {
    ::quorvex::model::bin_packing::ReferenceRectangle sheet;
    sheet.width = 6;
    sheet.height = 2.5;
    return sheet;
}

TEST(FabricCutPicture, DrawsTheSheetAtAFixedSize) {
    const auto sheet = mat_of_six_by_two_and_a_half();
    std::vector<::quorvex::model::bin_packing::RectsOutput> pieces(2);
    pieces[0] = {0, 0, 0, 0, "P1", 2, 1.5};
    pieces[1] = {0, 2, 0, 0, "P22", 3, 2};
    model::CreateImageOptions options;
    options.dpi = 600;
    const Decoded png = decode_with_pillow(qvx::model::cad::create_pixmap_fabric_cut(sheet, pieces, options));
    EXPECT_EQ(png.format, "PNG");
    EXPECT_EQ(png.width, 400);
    EXPECT_EQ(png.height, 400);
    EXPECT_NEAR(png.dpi, 600, 0.1);
    EXPECT_EQ(png.corner_alpha, 0);
}

TEST(FabricCutPicture, StoresAResolutionBeyondWhatAPictureHoldsAsTheLargestItHolds) {
    const auto sheet = mat_of_six_by_two_and_a_half();
    model::CreateImageOptions options;
    for (const double dpi : {1e9, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(dpi);
        options.dpi = dpi;
        const Decoded png = decode_with_pillow(qvx::model::cad::create_pixmap_fabric_cut(sheet, {}, options));
        EXPECT_NEAR(png.dpi, std::numeric_limits<int>::max() * 0.0254, 1) << "not the 100 dpi of Qt's default";
    }
}

TEST(FabricCutPicture, FitsTheSheetWhenAPieceHasNoName) {
    const auto sheet = mat_of_six_by_two_and_a_half();
    std::vector<::quorvex::model::bin_packing::RectsOutput> pieces(2);
    pieces[0] = {0, 0, 0, 0, "P1", 2, 1.5};
    pieces[1] = {0, 1.5, 0, 0, "", 2, 1};
    const std::string encoded = qvx::model::cad::create_pixmap_fabric_cut(sheet, pieces, {});
    const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(encoded.data()), int(encoded.size()));
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            opaque += qAlpha(picture.pixel(x, y)) > 0;
        }
    }
    // The sheet fitted across the 400 pixels, less a margin, is some 360 by 150 pixels.
    EXPECT_GT(opaque, 45000);
    EXPECT_LT(opaque, 70000);
}

// Grey pixels of the pieces' fill in an encoded picture.
int piece_pixels(const std::string& encoded) {
    const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(encoded.data()), int(encoded.size()));
    int grey = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            grey += qAlpha(pixel) > 0 && std::abs(qRed(pixel) - 229) < 3;
        }
    }
    return grey;
}

// The scene is drawn in single precision: a sheet beyond it would come out as a label alone, without the sheet or
// its pieces, so nothing is drawn, as for a bar without a picture.
TEST(FabricCutPicture, DrawsNothingForASheetBeyondSinglePrecision) {
    for (const double size : {3e38, 1e39, 1e308, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(size);
        ::quorvex::model::bin_packing::ReferenceRectangle sheet;
        sheet.width = size;
        sheet.height = size;
        const double half = size / 2;
        std::vector<::quorvex::model::bin_packing::RectsOutput> pieces(3);
        pieces[0] = {0, 0, 0, 0, "F7", half, half};
        pieces[1] = {0, half, 0, 0, "F7", half, half};
        pieces[2] = {0, 0, half, 0, "F7", half, half};
        const std::string encoded = qvx::model::cad::create_pixmap_fabric_cut(sheet, pieces, {});
        if (size < std::numeric_limits<float>::max()) {
            // Three quarters of the sheet of some 360 by 360 pixels.
            EXPECT_GT(piece_pixels(encoded), 90000);
        } else {
            EXPECT_TRUE(encoded.empty()) << encoded.size() << " bytes";
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return qvx::model::cad::testing::run_without_display(argc, argv);
}
