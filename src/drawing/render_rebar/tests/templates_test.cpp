// Hook and end-treatment templates: what they draw into a group, and what a failing one leaves.

#include <gtest/gtest.h>
#include <pipe_swap.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "group_templates.h"
#include "insertion.h"
#include "picture_fixtures.h"
#include "qvx/model/cad/picture_support.h"
#include "script_files.h"

namespace {

using namespace qvx::model::cad::testing;
namespace vg = qvx::gs::vg;

// Runs `source` as the end treatment "t" of a fresh folder, into a group with one stroke.
vg::Group draw_template(const std::string& source) {
    const auto folder = empty_folder("templates");
    write_file(folder / "end_treatment" / "t.lua", source);
    vg::Group group;
    group.strokes.emplace_back();
    qvx::model::cad::load_end_treatment_template(group, "t", folder.string());
    return group;
}

TEST(Templates, DrawRectanglesFirstThenTheFinishedCurves) {
    const vg::Group group = draw_template(R"(
        assert(TYPE == "t")
        moveTo(0, 0) lineTo(1, 0) lineTo(1, 1)
        moveTo(2, 2) lineTo(3, 2)
        addRect(5, 5, 1)                 -- a missing number is 0
    )");
    ASSERT_EQ(group.paths.size(), 4u);
    EXPECT_EQ(group.paths[0].rect->origin, (vg::Point{5, 5}));
    EXPECT_EQ(group.paths[0].rect->size, (vg::Size{1, 0}));
    EXPECT_EQ(group.paths[1].line->to, (vg::Point{1, 0}));
    EXPECT_EQ(group.paths[2].line->to, (vg::Point{1, 1}));
    EXPECT_EQ(group.paths[3].line->from, (vg::Point{2, 2}));
    for (const auto& path : group.paths) {
        EXPECT_EQ(path.stroke, 0);
    }
    EXPECT_TRUE(draw_template("moveTo(0, 0) moveTo(1, 1)").paths.empty());
}

TEST(Templates, KeepWhatAFailingTemplateDrewBeforeItsError) {
    EXPECT_EQ(draw_template("moveTo(0, 0) lineTo(1, 0) error('stop') lineTo(2, 0)").paths.size(), 1u);
    EXPECT_TRUE(draw_template("moveTo(0, 0) lineTo(1, 0)\nthis is not Lua").paths.empty());

    vg::Group group;
    group.strokes.emplace_back();
    qvx::model::cad::load_hook_template(group, {}, true, empty_folder("no_hooks").string());
    EXPECT_TRUE(group.paths.empty());
    vg::Group without_strokes;
    const auto folder = empty_folder("templates");
    write_file(folder / "end_treatment" / "t.lua", "addRect(0, 0, 1, 1)");
    qvx::model::cad::load_end_treatment_template(without_strokes, "t", folder.string());
    EXPECT_TRUE(without_strokes.paths.empty());
}

TEST(Templates, FailAtARectangleOrMoveThatIsNoNumberAndKeepWhatTheyDrewBefore) {
    // A corner or size that is no number put a rectangle at NaN or infinity into the group, and the whole hook
    // was then left out; a move there started a curve whose lines all lay at NaN.
    for (const std::string bad : {"0/0", "1/0", "-1/0", "1e308"}) {
        SCOPED_TRACE(bad);
        const vg::Group rectangles =
            draw_template("addRect(1, 2, 3, 4) addRect(0, 0, 1, " + bad + ") addRect(5, 5, 1, 1)");
        ASSERT_EQ(rectangles.paths.size(), 1u);
        EXPECT_EQ(rectangles.paths[0].rect->origin, (vg::Point{1, 2}));
        const vg::Group lines = draw_template("moveTo(0, 0) lineTo(1, 0) moveTo(" + bad + ", 0) lineTo(2, 0)");
        ASSERT_EQ(lines.paths.size(), 1u);
        EXPECT_EQ(lines.paths[0].line->to, (vg::Point{1, 0}));
    }
}

// Runs the hook template of `folder` for `hook` at the bar's end, into a group with one stroke.
std::vector<vg::Path> hook_paths(const std::filesystem::path& folder, const quorvex::model::cad::Hook& hook) {
    vg::Group group;
    group.strokes.emplace_back();
    qvx::model::cad::load_hook_template(group, hook, false, folder.string());
    return group.paths;
}

TEST(Templates, DrawAgainWhenTheirTextOrTheirGlobalsChange) {
    const auto folder = empty_folder("changing_hook");
    const auto file = folder / "hooks" / "hook.lua";
    write_file(file, "addRect(0, 0, ANGLE, #TYPE)");
    quorvex::model::cad::Hook hook;
    hook.angle = 1;
    hook.type = "ab";
    ASSERT_EQ(hook_paths(folder, hook).size(), 1u);
    EXPECT_EQ(hook_paths(folder, hook)[0].rect->size, (vg::Size{1, 2}));

    hook.angle = 2;
    EXPECT_EQ(hook_paths(folder, hook)[0].rect->size, (vg::Size{2, 2}));
    hook.type = "abc";
    EXPECT_EQ(hook_paths(folder, hook)[0].rect->size, (vg::Size{2, 3}));
    // The same length, the same modification second: only the text tells the edit.
    write_file(file, "addRect(0, 0, #TYPE, ANGLE)");
    EXPECT_EQ(hook_paths(folder, hook)[0].rect->size, (vg::Size{3, 2}));
    // The same text elsewhere draws the same.
    const auto copy = empty_folder("copied_hook");
    write_file(copy / "hooks" / "hook.lua", "addRect(0, 0, #TYPE, ANGLE)");
    EXPECT_EQ(hook_paths(copy, hook), hook_paths(folder, hook));
    std::filesystem::remove(file);
    EXPECT_TRUE(hook_paths(folder, hook).empty());
}

TEST(Templates, AreKeptOnlyWhenTheyDrewFromTheirTextAndGlobalsAlone) {
    const auto folder = empty_folder("kept_hooks");
    const auto file = folder / "hooks" / "hook.lua";
    const std::string width = (folder / "width").string();
    quorvex::model::cad::Hook hook;
    hook.angle = 1;
    const auto globals = qvx::model::cad::hook_globals(hook, false);
    const auto kept = [&] {
        return qvx::model::cad::template_cache().find(qvx::model::cad::read_script(file)->text, globals).has_value();
    };

    write_file(file, "addRect(0, 0, ANGLE, 1)");
    EXPECT_EQ(hook_paths(folder, hook)[0].rect->size, (vg::Size{1, 1}));
    EXPECT_TRUE(kept());
    // A template that reads a file draws what the file holds now, at every picture.
    struct Reader {
        std::string source;
        std::string before_width;  ///< what the file holds before the number
    };
    const Reader readers[] = {
        {"addRect(0, 0, loadfile('" + width + "')(), 1)", "return "},
        {"addRect(0, 0, dofile('" + width + "'), 1)", "return "},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.source);
        write_file(file, reader.source);
        for (const int size : {2, 3}) {
            write_file(width, reader.before_width + std::to_string(size));
            EXPECT_EQ(hook_paths(folder, hook)[0].rect->size, (vg::Size{static_cast<float>(size), 1}));
        }
        EXPECT_FALSE(kept());
    }
}

TEST(Templates, TheShippedOnesAreKept) {
    for (const char* code : {"iso", "bs"}) {
        for (const char* kind : {"hooks", "end_treatment"}) {
            const std::filesystem::path folder = shipped_codes(code) + "/" + kind;
            ASSERT_TRUE(std::filesystem::is_directory(folder));
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                SCOPED_TRACE(entry.path().string());
                const std::vector<qvx::model::cad::TemplateGlobal> globals{{"ANGLE", 1.5}, {"TYPE", "t"}};
                vg::Group group;
                group.strokes.emplace_back();
                qvx::model::cad::load_group_template(group, entry.path(), globals);
                EXPECT_FALSE(group.paths.empty());
                const auto script = qvx::model::cad::read_script(entry.path());
                EXPECT_TRUE(qvx::model::cad::template_cache().find(script->text, globals).has_value());
            }
        }
    }
}

TEST(Templates, ARectangleAtASlantedBarEndIsPlacedAsItsOutline) {
    const auto folder = empty_folder("slanted");
    write_file(folder / "end_treatment" / "plate.lua", "addRect(0, -0.5, 1, 1)");
    vg::Scene scene;
    qvx::model::cad::InsertionContext context;
    context.dots_per_metre = 96 / 0.0254;
    context.code_folder = folder.string();
    context.master_curve.segments = {vg::Line2d{{0, 0}, {3, 3}}};  // the bar ends at 45 degrees
    context.scene = &scene;
    qvx::model::cad::insert_end_treatment(context, "plate", false);
    ASSERT_EQ(scene.groups.size(), 1u);
    ASSERT_EQ(scene.groups[0].paths.size(), 1u);
    const vg::Path& plate = scene.groups[0].paths[0];
    // A turned square stays a square: its four corners, not a rectangle spanned by the turned diagonal.
    EXPECT_FALSE(plate.rect.has_value());
    ASSERT_TRUE(plate.polygon.has_value());
    ASSERT_GE(plate.polygon->size(), 4u);
    const vg::Point corner = (*plate.polygon)[0];
    EXPECT_NEAR(corner.x, 3 + 0.5f * std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(corner.y, 3 - 0.5f * std::sqrt(0.5f), 1e-5);
}

TEST(Templates, AreNotLookedForWithoutACodeFolder) {
    // A template in the working folder is never run in place of the code folder's.
    const auto folder = empty_folder("working");
    write_file(folder / "hooks" / "hook.lua", "addRect(0, 0, 1, 1)");
    write_file(folder / "end_treatment" / "t.lua", "addRect(0, 0, 1, 1)");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    vg::Group group;
    group.strokes.emplace_back();
    qvx::model::cad::load_hook_template(group, {}, true, "");
    qvx::model::cad::load_end_treatment_template(group, "t", "");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(group.paths.empty());
    EXPECT_FALSE(qvx::model::cad::script_path("", "shapes", "11"));
}

TEST(Templates, AtANamedPipeAreNotWaitedFor) {
    // Another program may put a pipe where a template stands at any moment; a read that waited would hold the
    // picture, and the server thread drawing it, for good.
    const auto folder = empty_folder("piped_templates");
    for (const std::filesystem::path file : {"hooks/hook.lua", "end_treatment/t.lua"}) {
        SCOPED_TRACE(file.string());
        std::filesystem::create_directories((folder / file).parent_path());
        const auto met = qvx::testing::read_while_a_pipe_takes_the_name(folder / file, "addRect(0, 0, 1, 1)", [&] {
            vg::Group group;
            group.strokes.emplace_back();
            if (file.parent_path() == "hooks")
                qvx::model::cad::load_hook_template(group, {}, true, folder.string());
            else
                qvx::model::cad::load_end_treatment_template(group, "t", folder.string());
            return group.paths.size() <= 1;
        });
        EXPECT_FALSE(met.waited);
        EXPECT_TRUE(met.all_answered);
    }
}

}  // namespace
