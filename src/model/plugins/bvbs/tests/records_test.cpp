// The BF2D and BFMA records: fields, shapes, numbers, texts, checksums and their failures.
#include "quorvex/bvbs/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/units/unknown_unit.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "bar_shapes.h"
#include "failure_of.h"

namespace quorvex::model::cad {
namespace {

using namespace test;
using testing::HasSubstr;

// Bends are stored in radians, while a record shows whole degrees, so a kink of this value reads
// w90.
constexpr double right_angle = std::numbers::pi / 2;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Ten bars of 12 mm, 1 m long, bent at a right angle: legs of 0.4 m and 0.6 m.
struct BarFixture {
    PropertyMap project{{"name", text("Demo")}};
    Sheet sheet;
    Material material;
    Rebar bar;

    // Lengths go in as metres and density as kg/m³; the record shows millimetres. The tests
    // overwrite single fields of this valid bar, and many expected texts repeat its other values,
    // so changing a number here breaks them.
    BarFixture() {
        sheet.properties["number"] = text("S1");
        material.identity.name = "B500B";
        material.physical.density = 7850;
        bar.mark = "1";
        bar.total_bars = 10;
        bar.total_length = 1.0;
        bar.bar_diameter = 0.012;
        bar.standard_bend_diameter = 0.048;
        bar.geometry.objects = {line(0.4), kink(right_angle), line(0.6)};
    }

    // The record is built anew on each call, so a test may change the fixture between two calls
    // and see the change in the second.
    std::string record() const { return bvbs_bar_record({project, sheet, material, bar}); }
};

// The record's geometry block, from "G" to the checksum block.
std::string geometry_block(const std::string& record) {
    // The start is moved past the "@", so the block begins with "G". The last "C" is the
    // checksum's, since only digits, "@" and the line end follow it; a "C" in a text field does no
    // harm. From "@v@Gl400@w90@l600@C72@" this leaves "Gl400@w90@l600@", with the closing "@"
    // kept.
    const auto start = record.find("@G");
    return record.substr(start + 1, record.rfind("C") - start - 1);
}

TEST(BarRecord, WritesHeaderGeometryChecksumAndLineEnd) {
    // The weight e covers all ten bars: 7850 × π/4 × 0.012² × 1.0 m × 10 = 8.878141.
    EXPECT_EQ(BarFixture().record(), "BF2D@HjDemo@rS1@p1@l1000@n10@e8.878141@d12@gB500B@s48@v@Gl400@w90@l600@C72@\r\n");
}

TEST(BarRecord, IsTheSameUnderALocaleWithADecimalComma) {
    const std::string expected = BarFixture().record();
    // The name is copied into a string because a later setlocale call may overwrite the buffer
    // that the returned pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    const std::string record = BarFixture().record();
    // The locale belongs to the whole process. Left at a decimal comma, it would make std::stod
    // read "0.0215" as 0 in the rounding test further down.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(record, expected);
}

struct BarCase {
    const char* what;
    std::function<void(Rebar&)> change;
    std::string expected;  // a part of the record
};

// A record of `Fixture` with one field made negative, and a part of the failure that names it.
template <typename Fixture>
struct NegativeField {
    const char* what;
    // Called on a fresh, valid fixture, so the value it sets is the sole reason for a refusal.
    std::function<void(Fixture&)> make_negative;
    const char* message;
};

// A bending machine takes lengths, counts and weights of no less than nothing; only bends are signed.
template <typename Fixture>
void expect_each_refused(std::initializer_list<NegativeField<Fixture>> cases) {
    // Each case gets its own fixture; otherwise the first negative field would still be there and
    // could hide whether the next one is refused.
    for (const NegativeField<Fixture>& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture;
        c.make_negative(fixture);
        // An exception of another type is not caught by failure_of and fails the test. If nothing
        // is thrown, the text "(nothing thrown)" holds none of the expected parts, so the check
        // fails too.
        EXPECT_THAT(failure_of<std::range_error>([&] { fixture.record(); }), HasSubstr(c.message));
    }
}

TEST(BarRecord, BendsTruncatesAndEscapesSoundly) {
    // A kink is brought into the range above -180 up to 180 by whole turns: 200 - 360 = -160, -270
    // + 360 = 90, and 180 stays. An arc of 270 degrees is not reduced, as that would turn it the
    // other way. Diameters truncate, 11.9 to 11, yet 0.01f, which lies slightly below 0.01, must
    // give 10 and not 9.
    const BarCase cases[] = {
        // Only the last element bends into the end hook, though an earlier kink equals it.
        {"end hook angle on the last kink only",
         [](Rebar& bar) {
             // The hook's 135 degrees replace the 90 of the last kink, then its leg follows as
             // l100 with a closing w0. The first kink stays at w90, so the kink to replace must be
             // found by position and not by value.
             bar.geometry.objects = {line(0.4), kink(right_angle), line(0.3), kink(right_angle)};
             bar.end_hook = hook(0.1, radians(135));
         },
         "Gl400@w90@l300@w135@l100@w0@C"},
        {"kink of 200 degrees", [](Rebar& bar) { bar.geometry.objects[1] = kink(radians(200)); }, "@w-160@"},
        {"kink of -270 degrees", [](Rebar& bar) { bar.geometry.objects[1] = kink(radians(-270)); }, "@w90@"},
        {"kink of 270 degrees", [](Rebar& bar) { bar.geometry.objects[1] = kink(radians(270)); }, "@w-90@"},
        {"kink of 450 degrees", [](Rebar& bar) { bar.geometry.objects[1] = kink(radians(450)); }, "@w90@"},
        {"kink of -360 degrees", [](Rebar& bar) { bar.geometry.objects[1] = kink(radians(-360)); }, "@w0@"},
        {"kink of 180 degrees", [](Rebar& bar) { bar.geometry.objects[1] = kink(radians(180)); }, "@w180@"},
        {"arc of 270 degrees keeps its angle",
         [](Rebar& bar) {
             // The kink after an arc adds no bend of its own: the arc's angle stands in its place,
             // and no w0 appears between w270 and l600.
             bar.geometry.objects = {line(0.4), arc(0.1, radians(270)), kink(0), line(0.6)};
         },
         "Gl400@r100@w270@l600@C"},
        {"length of 1.001 m", [](Rebar& bar) { bar.total_length = 1.001; }, "@l1001@"},
        {"single-precision diameter of 0.01 m", [](Rebar& bar) { bar.bar_diameter = 0.01f; }, "@d10@"},
        {"diameter of 11.9 mm", [](Rebar& bar) { bar.bar_diameter = 0.0119; }, "@d11@"},
        {"end hook of 0.35 m", [](Rebar& bar) { bar.end_hook = hook(0.35, right_angle); }, "@l350@w0@C"},
        {"end hook of 99.6 mm", [](Rebar& bar) { bar.end_hook = hook(0.0996, right_angle); }, "@l99@w0@C"},
        {"mark with @, CR and LF", [](Rebar& bar) { bar.mark = "1@n99\r\nBF2D"; }, "@p1 n99  BF2D@l"},
    };
    for (const BarCase& test : cases) {
        SCOPED_TRACE(test.what);
        BarFixture fixture;
        test.change(fixture.bar);
        EXPECT_THAT(fixture.record(), HasSubstr(test.expected));
    }
}

TEST(BarRecord, KeepsEveryTextFieldOnOneLine) {
    BarFixture fixture;
    // "@" separates fields and CR LF ends a record, so either inside a text would split it. Each
    // such character becomes one space, which is why CR LF in a mark turns into two.
    fixture.project["name"] = text("a@b");
    fixture.sheet.properties["number"] = text("c\rd");
    fixture.material.identity.name = "e\nf";
    EXPECT_THAT(fixture.record(), HasSubstr("Hja b@rc d@p1@l1000@n10@e8.878141@d12@ge f@s48@"));
}

TEST(BarRecord, WritesHooksArcsAndPoints) {
    BarFixture fixture;
    GeometryObject point;
    point.type = GeometryType::kPoint;
    fixture.bar.start_hook = hook(0.0996, radians(135));
    // The arc's angle is written where the next kink stands, not directly after the radius. Here
    // it passes the point, which leaves an empty field, and the 0.2 m line, and then takes the
    // place of the kink's own 30 degrees. The negative radius is written as r250 and turns the
    // angle to -90.
    fixture.bar.geometry.objects = {line(0.4), arc(-0.25, right_angle), point, line(0.2), kink(radians(30)), line(0.6)};
    EXPECT_EQ(geometry_block(fixture.record()), "Gl100@w135@l400@r250@@l200@w-90@l600@");

    fixture.bar.start_hook.reset();
    fixture.bar.geometry.objects = {arc(-0.0001, right_angle), kink(0)};
    EXPECT_EQ(geometry_block(fixture.record()), "Gr0@w-90@") << "a radius that rounds to -0 still reverses";

    // With no objects the G block is still there, followed at once by the checksum's C.
    fixture.bar.geometry.objects.clear();
    EXPECT_THAT(fixture.record(), HasSubstr("@v@GC"));
}

TEST(BarRecord, PrefersTheDisplayLengthOfALine) {
    BarFixture fixture;
    // The display length of 0.45 m wins over the line's own 0.4 m, which gives l450.
    fixture.bar.geometry.objects[0].display_length = 0.45;
    EXPECT_EQ(geometry_block(fixture.record()), "Gl450@w90@l600@");
}

// A length in metres as a user writes it, from a count of tenths of a millimetre.
std::string metres_text(long tenths_of_millimetre) {
    // Adding 10000 and cutting off the leading 1 keeps the zeros in front: 215 gives 10215, then
    // "0215", and the result is "0.0215". The count must not be negative.
    const std::string fraction = std::to_string(10000 + tenths_of_millimetre % 10000).substr(1);
    return std::to_string(tenths_of_millimetre / 10000) + "." + fraction;
}

TEST(BarRecord, RoundsEveryHalfMillimetreUpAndTruncatesEveryWholeOneAsWritten) {
    // Every half millimetre up to 20 m, as a bending machine's user writes it in metres: the legs, the start
    // hook and the arc radius round half up, the length of the bar and the end hook truncate.
    BarFixture fixture;
    // The loop stops after five wrong lengths, so a broken rounding rule does not print thousands
    // of records.
    int wrong = 0;
    for (long halves = 1; halves <= 40000 && wrong < 5; ++halves) {
        // One half millimetre is five tenths, so halves = 43 gives 215 tenths, or "0.0215".
        const std::string written = metres_text(halves * 5);
        // The double nearest to the written text may lie slightly below or above the half. The
        // record must round by the decimal the user wrote and not by that tiny difference.
        const double metres = std::stod(written);
        fixture.bar.total_length = metres;
        fixture.bar.start_hook = hook(metres, radians(135));
        fixture.bar.geometry.objects = {line(metres), arc(metres, right_angle), kink(0)};
        fixture.bar.end_hook = hook(metres, right_angle);
        // Integer division gives both expectations: for 43 halves, 21.5 mm, up is 44 / 2 = 22 and
        // down is 43 / 2 = 21. For an even count the two are equal.
        const std::string up = std::to_string((halves + 1) / 2), down = std::to_string(halves / 2);
        const std::string record = fixture.record();
        if (geometry_block(record) != "Gl" + up + "@w135@l" + up + "@r" + up + "@w90@l" + down + "@w0@" ||
            record.find("@p1@l" + down + "@") == std::string::npos) {
            ADD_FAILURE() << written << " m: " << record;
            ++wrong;
        }
    }
    // Just below a half, and a half millimetre that came through a single-precision field.
    const struct {
        double metres;
        const char* leg;
        const char* header;
    } cases[] = {{0.021499, "l21", "l21"}, {0.0214999, "l21", "l21"}, {0.0215f, "l22", "l21"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        // The fixture still holds the hooks of the last loop pass, which would add fields to the
        // geometry block.
        fixture = BarFixture();
        fixture.bar.total_length = c.metres;
        fixture.bar.geometry.objects = {line(c.metres)};
        EXPECT_EQ(geometry_block(fixture.record()), std::string("G") + c.leg + "@");
        EXPECT_THAT(fixture.record(), HasSubstr(std::string("@p1@") + c.header + "@"));
    }
    // A negative radius, which turns the arc the other way, rounds its half away from zero as well.
    for (const auto& [metres, radius] : {std::pair{-0.0215, "Gr22@w-90@"}, std::pair{-1.0005, "Gr1001@w-90@"}}) {
        // A radius of -21.5 mm becomes r22, with its sign moved to the angle as w-90.
        fixture = BarFixture();
        fixture.bar.geometry.objects = {arc(metres, right_angle), kink(0)};
        EXPECT_EQ(geometry_block(fixture.record()), radius);
    }
}

TEST(BarRecord, JoinsTheMarkFromItsParts) {
    BarFixture fixture;
    fixture.bar.mark_prefix = "W-";
    fixture.bar.mark_suffix = "x";
    EXPECT_THAT(fixture.record(), HasSubstr("@pW-1x@"));
    // A submark that is set but empty still brings its dot; one that is not set, as above, leaves
    // the dot out.
    fixture.bar.submark = "";
    EXPECT_THAT(fixture.record(), HasSubstr("@pW-1.x@"));
    fixture.bar.submark = "a";
    EXPECT_THAT(fixture.record(), HasSubstr("@pW-1.ax@"));
}

TEST(BarRecord, WeighsBarsWithoutDensityAsSteel) {
    BarFixture fixture;
    // Zero and negative densities both fall back to 7850 kg/m³: 7850 × π/4 × 0.01² × 1 m =
    // 0.616538.
    fixture.material.physical.density = 0;
    fixture.bar.bar_diameter = 0.01;
    fixture.bar.total_bars = 1;
    EXPECT_THAT(fixture.record(), HasSubstr("@e0.616538@"));
    fixture.material.physical.density = -1;
    EXPECT_THAT(fixture.record(), HasSubstr("@e0.616538@"));
}

TEST(BarRecord, LeavesMissingPropertiesEmpty) {
    BarFixture fixture;
    fixture.project.clear();
    // Two kinds of missing value are covered: the project has no "name" key at all, while the
    // sheet has its key but no text in it. Both give an empty field, and the field letters stay.
    fixture.sheet.properties["number"] = quorvex::Variant{};  // a value without text
    EXPECT_THAT(fixture.record(), testing::StartsWith("BF2D@Hj@r@p1@"));
}

TEST(BarRecord, FailsOnShapesWithoutLengthOrAngle) {
    BarFixture fixture;
    fixture.bar.geometry.objects[0].length.reset();
    EXPECT_EQ(failure_of([&] { fixture.record(); }), "No value for length!");

    // Without a fresh fixture the leg without a length would fail first and hide the failure on
    // the angle.
    fixture = BarFixture();
    fixture.bar.geometry.objects.back() = kink(right_angle);
    fixture.bar.geometry.objects.back().angle.reset();
    fixture.bar.end_hook = hook(0.1, right_angle);
    EXPECT_EQ(failure_of([&] { fixture.record(); }), "No value for angle!") << "even where the end hook gives it";
}

// A kink of so many revolutions that its degrees pass what a field holds still bends where it points, as the
// pictures draw it; the whole degrees are those of the stored radians reduced in exact arithmetic. A turn of no
// direction is refused.
TEST(BarRecord, BendsAKinkOfAnyNumberOfRevolutionsWhereItPoints) {
    // 1e7 radians are about 572957795.13 degrees, which leaves 155.13 after whole turns, so w155.
    // The values 3.7e7 and 3.8e7 lie on either side of 2147483647 degrees, the largest 32-bit
    // signed number; the second leaves about -58.5029 and rounds to -59.
    const struct {
        double radians;
        const char* bend;
    } cases[] = {{1e7, "@w155@"},  {3.7e7, "@w-38@"},  {3.8e7, "@w-59@"}, {1e8, "@w111@"},
                 {1e12, "@w-38@"}, {-1e15, "@w-121@"}, {1e300, "@w-125@"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radians);
        BarFixture fixture;
        fixture.bar.geometry.objects[1] = kink(c.radians);
        EXPECT_THAT(fixture.record(), HasSubstr(c.bend));
        // The end hook's angle on the last kink alike.
        fixture.bar.geometry.objects = {line(0.4), kink(right_angle), line(0.3), kink(0)};
        fixture.bar.end_hook = hook(0.1, c.radians);
        EXPECT_THAT(fixture.record(), HasSubstr(std::string("@w90@l300") + c.bend));
    }
    for (const double no_direction : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        BarFixture fixture;
        fixture.bar.geometry.objects[1] = kink(no_direction);
        EXPECT_THROW(fixture.record(), std::range_error);
    }
}

TEST(BarRecord, SendsEveryLengthThatFitsTheFieldToTheMillimetre) {
    // The field's limit and one below, lengths a float holds exactly, and one past 16.7 km.
    const struct {
        // 2147483647 mm is the largest 32-bit signed number. A float holds every whole number only
        // up to 2^24 = 16777216, so 19999999 mm would not survive a step through single precision.
        double metres;
        const char* millimetres;
    } cases[] = {{2147483.647, "2147483647"}, {2147483.646, "2147483646"}, {2097152.25, "2097152250"},
                 {2147483.5, "2147483500"},   {19999.999, "19999999"},     {16777.216, "16777216"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        BarFixture fixture;
        fixture.bar.total_length = c.metres;
        fixture.bar.geometry.objects = {line(c.metres)};
        EXPECT_EQ(geometry_block(fixture.record()), std::string("Gl") + c.millimetres + "@");
        EXPECT_THAT(fixture.record(), HasSubstr(std::string("@p1@l") + c.millimetres + "@"));
    }
}

TEST(BarRecord, FailsOnNumbersThatNoFieldHolds) {
    BarFixture fixture;
    fixture.bar.total_length = 3e6;  // 3e9 mm
    EXPECT_THROW(fixture.record(), std::range_error);
    fixture.bar.total_length = std::nan("");
    EXPECT_THROW(fixture.record(), std::range_error);
    fixture = BarFixture();
    // An infinite density makes the weight infinite, and that fails like a length out of range.
    fixture.material.physical.density = std::numeric_limits<double>::infinity();
    EXPECT_THROW(fixture.record(), std::range_error) << "no weight";
}

TEST(BarRecord, FailsOnNegativeLengthsCountsAndDiameters) {
    using Bar = BarFixture;
    // The messages quote the value as the field would show it, so -1.5 m reads -1500. The round
    // count must appear with all its digits and not in a short form such as -2e+09.
    expect_each_refused<Bar>({
        {"total length", [](Bar& f) { f.bar.total_length = -1.5; },
         "field l of a BVBS record takes no negative number, not -1500."},
        {"count", [](Bar& f) { f.bar.total_bars = -3; }, "field n of a BVBS record takes no negative number, not -3."},
        {"a round count", [](Bar& f) { f.bar.total_bars = -2000000000; }, "not -2000000000."},
        {"diameter", [](Bar& f) { f.bar.bar_diameter = -0.012; }, "field d"},
        {"mandrel", [](Bar& f) { f.bar.standard_bend_diameter = -0.048; }, "field s"},
        {"leg", [](Bar& f) { f.bar.geometry.objects[2] = line(-0.6); }, "not -600."},
        {"start hook", [](Bar& f) { f.bar.start_hook = hook(-0.1, right_angle); }, "not -100."},
        {"end hook", [](Bar& f) { f.bar.end_hook = hook(-0.1, right_angle); }, "not -100."},
    });
    // A negative radius is no negative length: it is written as r50 and its sign goes to the
    // angle. The leg and the start hook's length stay positive here, so nothing is refused.
    BarFixture signed_bends;
    signed_bends.bar.geometry.objects = {line(0.4), kink(-right_angle), arc(-0.05, right_angle), kink(0), line(0.6)};
    signed_bends.bar.start_hook = hook(0.1, -right_angle);
    EXPECT_THAT(signed_bends.record(), HasSubstr("@Gl100@w-90@l400@w-90@r50@w-90@l600@")) << "bends keep their sign";
    BarFixture none;
    none.bar.total_bars = 0;
    // Negative zero compares equal to zero, so it must pass, and it must print as l0 without a
    // minus sign.
    none.bar.total_length = -0.0;
    EXPECT_THAT(none.record(), HasSubstr("@l0@n0@e0.000000@")) << "nothing is no negative amount";
}

struct MeshFixture {
    PropertyMap project{{"number", text("P-7")}};
    Sheet sheet;
    FabricType type;
    Fabric mesh;

    MeshFixture() {
        sheet.properties["number"] = text("S1");
        type.material.identity.name = "B500A";
        mesh.mark_prefix = "Q";
        mesh.mark = "M1";
        mesh.length = 5.0;
        mesh.width = 2.15;
        mesh.total_fabrics = 3;
        // Unlike a bar's, this weight is given and not computed. It goes into field e rounded to
        // six decimals, 12.345679, and is not multiplied by the three fabrics.
        mesh.fabric_weight = 12.3456789;
        mesh.type_name = "Q188A";
    }

    std::string record() const { return bvbs_mesh_record({project, sheet, type, mesh}); }
};

TEST(MeshRecord, WritesHeaderAndChecksum) {
    EXPECT_EQ(MeshFixture().record(), "BFMA@HjP-7@rS1@pQM1@l5000@n3@e12.345679@gB500A@s0@mQ188A@b2150@v@C96@\r\n");
}

TEST(MeshRecord, NeedsTheNumbersOfProjectAndSheet) {
    for (const bool project_has_number : {false, true}) {
        // Each pass empties one of the two maps and leaves the other complete, so both lookups are
        // shown to fail by themselves.
        MeshFixture fixture;
        (project_has_number ? fixture.sheet.properties : fixture.project).clear();
        // A bar record leaves an absent property empty, but a mesh record throws. The type must be
        // named, since std::out_of_range is not a std::runtime_error, the default of failure_of.
        // The text is compared in full, so the exact wording counts.
        EXPECT_EQ(failure_of<std::out_of_range>([&] { fixture.record(); }), "invalid map<K, T> key");
    }
    MeshFixture fixture;
    // Only a missing key is an error: a key whose value has no text gives an empty field.
    fixture.project["number"] = quorvex::Variant{};
    EXPECT_THAT(fixture.record(), testing::StartsWith("BFMA@Hj@rS1@"));
}

TEST(MeshRecord, FailsOnNegativeSizesCountsAndWeights) {
    using Mesh = MeshFixture;
    // The sign is tested on the value itself and not on its printed form: -1e-9 would show only
    // zeros at six decimals and is still refused.
    expect_each_refused<Mesh>({
        {"length", [](Mesh& f) { f.mesh.length = -5.0; },
         "field l of a BVBS record takes no negative number, not -5000."},
        {"width", [](Mesh& f) { f.mesh.width = -2.15; }, "field b"},
        {"count", [](Mesh& f) { f.mesh.total_fabrics = -1; }, "field n"},
        {"mandrel", [](Mesh& f) { f.mesh.standard_bend_diameter = -0.01; }, "field s"},
        {"weight", [](Mesh& f) { f.mesh.fabric_weight = -12.5; }, "field e of a BVBS record takes no negative number, not -12.5."},
        {"a weight that shows no digit", [](Mesh& f) { f.mesh.fabric_weight = -1e-9; }, "field e"},
    });
    MeshFixture weightless;
    weightless.mesh.fabric_weight = -0.0;
    EXPECT_THAT(weightless.record(), HasSubstr("@e0.000000@"));
}

// The sum runs over all characters up to and including the "C"; the checksum's own digits are not
// part of it.
TEST(Checksum, IsNinetySixLessTheSignedRemainder) {
    EXPECT_EQ(bvbs_checksum("BF2D@HjDemo@rS1@p1@l1000@n10@e8.878141@d12@gB500B@s48@v@Gl400@w90@l600@C"), "72");
    // The literal is split because "\x9fe" would be read as one longer escape. With signed
    // characters the two bytes of ß count -61 and -97; the sum is 980, 980 % 32 = 20, and 96 - 20
    // = 76.
    EXPECT_EQ(bvbs_checksum("BF2D@HjStra\xc3\x9f"
                            "e@C"),
              "76");
    // Ten times -61 plus 67 is -543. The remainder keeps the sign, -31, so the result is 96 + 31 =
    // 127. Bytes taken as unsigned would give 95 instead.
    EXPECT_EQ(bvbs_checksum(std::string(10, '\xc3') + "C"), "127") << "a negative sum";
}

TEST(LengthInOutputUnit, ConvertsMetricLengthsToTheUnitOfTheTable) {
    // All four results are millimetres: 0.4 m gives 400 and 2.5 cm gives 25.
    EXPECT_DOUBLE_EQ(length_in_output_unit("m", 16, 0.4), 400);
    EXPECT_DOUBLE_EQ(length_in_output_unit("cm", 16, 2.5), 25);
    EXPECT_DOUBLE_EQ(length_in_output_unit("dm", 16, 1), 100);
    EXPECT_DOUBLE_EQ(length_in_output_unit("mm", 16, 7), 7);
    // A unit that is not metric throws, and the message is just the name of that unit.
    EXPECT_EQ(failure_of<qvx::units::UnknownUnit>([] { length_in_output_unit("ft", 16, 1); }), "ft");
}

}  // namespace
}  // namespace quorvex::model::cad
