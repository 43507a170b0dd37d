// The keys under which a project database keeps its drawings.

#include <gtest/gtest.h>
#include <qvx/project/server/drawing_key.h>

namespace {

using qvx::project::server::drawing_key;

TEST(DrawingKey, NamesADrawingByItsPlaceBesideTheDatabase) {
    struct Case {
        const char* drawing;
        const char* database;
        const char* key;
    };
    const Case cases[] = {
        {"/p/a.dwg", "/p/proj.mdb", "a"},
        {"/P/a", "/p/proj.mdb", "a"},
        {"/p/sub/b.dwg", "/p/proj.mdb", "SUB/b"},
        {"\\p\\sub\\deep\\b.dwg", "/p/proj.mdb", "SUB/DEEP/b"},
        {"/q/c.dwg", "/p/proj.mdb", "/q/c.dwg"},
        {"/elsewhere\\c.dwg", "/p/proj.mdb", "/elsewhere/c.dwg"},
        {"SUB/b", "/p/proj.mdb", "SUB/b"},
        {"a", "/p/proj.mdb", "a"},
        // A database in the root folder: every absolute drawing lies in or below its folder.
        {"/a.dwg", "/proj.mdb", "a"},
        {"/sub/b.dwg", "/proj.mdb", "SUB/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawing) + " beside " + c.database);
        EXPECT_EQ(drawing_key(c.drawing, c.database), QString(c.key));
    }
}

}  // namespace
