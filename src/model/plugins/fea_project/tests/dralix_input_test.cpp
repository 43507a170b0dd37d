// The Dralix input texts, made from records without a database.

#include <dralix_input.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

namespace {

using namespace quorvex::model::fea;
namespace geometry = quorvex::model::geometry;

geometry::AnyCurve straight(geometry::Point3d from, geometry::Point3d to) {
    geometry::AnyCurve curve;
    curve.line.emplace();
    curve.line->from = from;
    curve.line->to = to;
    return curve;
}

// Sets every field the tests depend on; a free support is made from the result by changing its
// kind.
Support fixed(SupportDirection direction, SupportSystem system) {
    Support support;
    support.id = direction;
    support.kind = kSupport_Fixed;
    support.ref_cs = system;
    return support;
}

// One point with a fixed local X and global Z support, one line on section 3, one area of thickness 0.
std::vector<Entity> small_structure() {
    // Sized up front, so the references taken into the elements below stay good while the
    // structure is filled.
    std::vector<Entity> entities(3);
    entities[0].no = 1;
    StructuralPoint& point = entities[0].spt.emplace();
    point.position = {1, 2, -2};
    point.coordinate_system.x = {1, 0, 0};
    point.coordinate_system.z = {0, 0, 1};
    // The free Y support must leave no trace in the output: only the local X, written `lpx`, and
    // the global Z, written `pz`, make up `fix lpxpz`.
    Support free_y = fixed(kSupport_Y, kSupport_Global);
    free_y.kind = kSupport_Free;
    point.supports =
        std::vector<Support>{fixed(kSupport_X, kSupport_Local), free_y, fixed(kSupport_Z, kSupport_Global)};

    entities[1].no = 2;
    StructuralLine& line = entities[1].sln.emplace();
    line.member.emplace().start.profile = 3;
    // The second curve holds no line. It comes out as a `$` remark in the mesh file, so the sweep
    // over the pieces neither stops nor drops it silently.
    line.geometry = {straight({0, 0, 0}, {0.5, 0, 0}), geometry::AnyCurve()};

    entities[2].no = 3;
    StructuralArea& area = entities[2].sar.emplace();
    area.thickness = 0;
    geometry::Loop& outer = area.loops.emplace_back();
    // Filled before the inner loop is added, since growing `loops` may move its elements and leave
    // `outer` dangling.
    outer.curves = {straight({0, 0, 0}, {1, 0, 0})};
    geometry::Loop& inner = area.loops.emplace_back();
    // The outer loop keeps the default kind and is written as `sarb out`; only the inner one has
    // to be marked.
    inner.kind = geometry::kInnerLoop;
    inner.curves = {straight({0.2, 0.2, 0}, {0.4, 0.2, 0})};
    return entities;
}

// Compared as a whole, down to the space after `sno 3`. Coordinates have four decimals, and the
// thickness of 0 appears as 0.0010. Two tests share this text, so a deliberate change of format is
// made here once.
constexpr std::string_view expected_mesh_file =
    "#define project=bridge\n"
    "+prog trelkc\nhead\nsyst spac\nctrl mesh 2\nctrl hmin 0.5\nctrl efac 0\nctrl fine 0\n"
    "spt 1 x 1.0000 2.0000 -2.0000 sx 1.0000 0.0000 0.0000 nx 0.0000 0.0000 1.0000 fix lpxpz\n"
    "sln 2 sno 3 \n"
    " slnb x1 0.0000 0.0000 0.0000 x2 0.5000 0.0000 0.0000\n"
    "$ unknown geometry segment type\n"
    "sar 3 t 0.0010 mctl 1\n"
    " sarb out ;  slnb x1 0.0000 0.0000 0.0000 x2 1.0000 0.0000 0.0000\n"
    " sarb in ;  slnb x1 0.2000 0.2000 0.0000 x2 0.4000 0.2000 0.0000\n"
    "end\n";

// The order of the files is fixed: sections, mesh, then the main file that includes both. Section
// 3 is the one the line of small_structure refers to, and its title appears only in the section
// file, while the mesh file names it by number.
TEST(DralixInput, WritesTheThreeFilesOfAProject) {
    const SectionTitle sections[] = {{3, "HEB 200"}};
    const DralixFiles files = dralix_files("bridge", sections, small_structure(), true);
    ASSERT_EQ(files.files.size(), 3u);
    EXPECT_EQ(files.files[0].filename, "bridge_odr.dat");
    EXPECT_EQ(files.files[0].contents,
              "#define project=bridge\n+prog ondra\nhead sections\nnorm DIN '1045-1'\necho sect\nconc 1   C  25\n"
              "stee 2 BST 500\n\n"
              "sect 3 titl 'HEB 200'\npoly O\nvert 10   Y -0.25   Z -0.25\n      11  Y  0.25   Z -0.25\n"
              "      12  Y  0.25   Z  0.25\n      13  Y -0.25   Z  0.25\ncut  1 zb  S\n\n"
              "end\n");
    EXPECT_EQ(files.files[1].filename, "bridge_msh.dat");
    EXPECT_EQ(files.files[1].contents, expected_mesh_file);
    EXPECT_EQ(files.files[2].filename, "bridge.dat");
    EXPECT_EQ(files.files[2].contents,
              "#define projekt=bridge\n#include \"$(projekt)_odr.dat\"\n#include \"$(projekt)_msh.dat\"\n");
}

TEST(DralixInput, WritesNumbersWithoutTheProcessLocale) {
    // Doubles as the check that the locale exists: setlocale returns null and changes nothing if
    // it does not, whereas the std::locale constructor below would throw.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    }
    // German writes a decimal comma. Both the C locale, used by the printf family, and the global
    // C++ locale, taken up by new streams, are switched, so number formatting of either kind would
    // show up as `1,0000`.
    const std::locale before = std::locale::global(std::locale("de_DE.UTF-8"));
    const DralixFiles files = dralix_files("bridge", {}, small_structure(), true);
    // Put back before the expectation, so that a failure here cannot leave the comma to the tests
    // that follow.
    std::locale::global(before);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(files.files[1].contents, expected_mesh_file);
}

// The last argument decides, not the entities: they are passed in here and still no mesh file is
// made. The main file moves up to index 1, and its include line for the mesh file stays.
TEST(DralixInput, WithoutStructureTheMainFileStillIncludesTheMeshFile) {
    const DralixFiles files = dralix_files("p", {}, small_structure(), false);
    ASSERT_EQ(files.files.size(), 2u);
    // Without sections the closing `end` follows the materials directly.
    EXPECT_THAT(files.files[0].contents, testing::EndsWith("stee 2 BST 500\n\nend\n"));
    EXPECT_EQ(files.files[1].filename, "p.dat");
    EXPECT_THAT(files.files[1].contents, testing::HasSubstr("_msh.dat\"\n"));
}

// A line break inside a name would start a new input line, here one reading `end`, the word that
// closes a block. A quote would end the title early. Each such character becomes one space, so
// `it's`, a line feed and `end` give `it s end`. The project name is treated alike in the file
// name and in the define.
TEST(DralixInput, NamesAddNoInputLines) {
    const SectionTitle sections[] = {{1, "it's\nend"}};
    const DralixFiles files = dralix_files("new\rproject", sections, {}, false);
    EXPECT_EQ(files.files[0].filename, "new project_odr.dat");
    EXPECT_THAT(files.files[0].contents, testing::HasSubstr("sect 1 titl 'it s end'\n"));
    EXPECT_THAT(files.files[1].contents, testing::StartsWith("#define projekt=new project\n"));
}

TEST(DralixInput, EveryStructuralLineEndsItsLine) {
    std::vector<Entity> entities(2);
    entities[0].no = 4;
    entities[0].sln.emplace();
    entities[1].no = 5;
    StructuralLine& line = entities[1].sln.emplace();
    Member& member = line.member.emplace();
    member.start.profile = 2;
    member.end.excentricity = {0, 0, 0.1};
    const DralixFiles files = dralix_files("p", {}, entities, true);
    EXPECT_THAT(files.files[1].contents, testing::HasSubstr("ctrl fine 0\nsln 4\nsln 5 sno 2 \n exe 0.0000 0.0000 "
                                                            "0.1000\nend\n"));
}

// The floor of 0.001 has to catch NaN as well. NaN compares false with every number, so a lower
// bound made with one comparison works only if the false branch yields the minimum.
TEST(DralixInput, AnAreaIsNeverThinnerThanAMillimetre) {
    const struct {
        double thickness;
        const char* written;
    } cases[] = {{0.25, "t 0.2500"}, {0.001, "t 0.0010"}, {-1, "t 0.0010"}, {std::nan(""), "t 0.0010"}};
    for (const auto& row : cases) {
        std::vector<Entity> entities(1);
        entities[0].no = 1;
        entities[0].sar.emplace().thickness = row.thickness;
        const DralixFiles files = dralix_files("p", {}, entities, true);
        EXPECT_THAT(files.files[1].contents, testing::HasSubstr(std::string("sar 1 ") + row.written + " mctl 1\n"))
            << row.thickness;
    }
}

// An entity numbered 0 is left out although its point is complete, and entity 2 is left out
// because its line part is gone although its number is good.
TEST(DralixInput, SkipsEntitiesWithoutNumberOrPart) {
    std::vector<Entity> entities = small_structure();
    entities[0].no = 0;
    entities[1].sln.reset();
    const DralixFiles files = dralix_files("p", {}, entities, true);
    EXPECT_THAT(files.files[1].contents, testing::Not(testing::HasSubstr("spt")));
    EXPECT_THAT(files.files[1].contents, testing::Not(testing::HasSubstr("sln 2")));
}

}  // namespace
