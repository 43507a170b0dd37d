/*
 * Checks how a window's title, with the names of its process and of the program wanted, decides
 * whether the window shows a file. The first test matches the file's name as text; the second
 * lists the paths a title may hold and lets a callback say whether one of them is the file.
 */
#include "start/window_titles.h"

#include <gtest/gtest.h>

namespace qvx::qt::start {
namespace {

TEST(WindowTitles, FindTheWindowThatShowsTheWholeFileName) {
    struct Case {
        const char* title;
        const char* process;
        const char* program;
        const char* file;
        bool shows;
    };
    // What counts as showing depends on the program: "/work/a.dat2" does not show "/work/a.dat"
    // for the editor but does for RHINO, and an empty file is refused for the editor but matches
    // "Book1" for excel.
    const Case cases[] = {
        {"Editor - [C:\\Work\\a.dat]", "editor", "Editor", "C:\\Work\\a.dat", true},
        {"Editor - [C:\\Work\\a.dat]", "editor", "Editor", "c:\\work\\a.dat", false},
        {"Editor - [/work/a.dat2]", "editor", "editor", "/work/a.dat", false},
        {"Editor - /work/a.dat *", "editor", "editor", "/work/a.dat", true},
        {"Editor - /work/a.dat", "editor", "editor", "/work/a.dat", true},
        {"Editor \u00AD [/work/a.dat]", "editor", "editor", "/work/a.dat", true},
        {"Editor - [/work/a.dat]", "viewer", "editor", "/work/a.dat", false},
        {"Editor - [/work/a.dat]", "editor", "editor", "", false},
        {"/work/a.dat2 - RHINO", "rhino", "RHINO", "/work/a.dat", true},
        {"Book1", "EXCEL", "excel", "", true},
        {"", "EXCEL", "excel", "", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.title);
        EXPECT_EQ(shows_document(QString::fromUtf8(each.title), each.process, each.program, each.file), each.shows);
    }
}

// A window shows the file that one of its title's paths names, under any name: the title's paths are asked, each
// that may end where the title's document part does, before "]" or before " *".
TEST(WindowTitles, AskWhetherAPathOfTheTitleIsTheFile) {
    // A "]" may belong to the file's name, so each possible end is kept, longest first: the whole
    // rest, without " *", before the last "]", before the first.
    EXPECT_EQ(shown_paths("Editor - [/w/a]b.dat] *"), QStringList({"/w/a]b.dat] *", "/w/a]b.dat]", "/w/a]b.dat", "/w/a"}));
    EXPECT_EQ(shown_paths("Editor - /w/a.dat"), QStringList{"/w/a.dat"});
    const auto is_link_target = [](const QString& shown) { return shown == "/w/a]b.dat"; };
    EXPECT_TRUE(shows_document("Editor - [/w/a]b.dat] *", "editor", "Editor", "/w/link.dat", is_link_target));
    // The callback would accept a path here, but the process is not the program asked for.
    EXPECT_FALSE(shows_document("Viewer - [/w/a]b.dat]", "viewer", "Editor", "/w/link.dat", is_link_target));
    EXPECT_FALSE(shows_document("Editor - [/w/other.dat]", "editor", "Editor", "/w/link.dat", is_link_target));
    EXPECT_FALSE(shows_document("Editor - [/w/a]b.dat]", "editor", "Editor", "", is_link_target));
}

}  // namespace
}  // namespace qvx::qt::start
