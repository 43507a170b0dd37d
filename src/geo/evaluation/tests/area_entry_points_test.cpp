/*
 * Checks the area queries in their C++ and exported C forms, against the double-precision item
 * query and against numbers worked out by hand from one tilted plane. An area is entered into the
 * slot, then passed as an item or named by a descriptor: its number alone, or three integers
 * ending in kind and number. Answer codes are compared together with outputs, which are often
 * preset to odd values so that a refused call can be seen to leave them alone. The structural
 * queries also read a record, which a test first puts into the work database under the area's kind
 * and number. The plane is shared with the slot, so editing it changes what later calls by
 * descriptor see.
 */
#include "qvx/geo/evaluation/area_entry_points.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "area_fixture.h"
#include "qvx/geo/evaluation/area_item_queries.h"
#include "qvx/q/databases.h"
#include "qvx/q/text.h"

extern "C" {
// These declarations are written out by hand with C linkage, so the linker matches them by name
// alone: a changed parameter list in the definition would still link and then pass wrong
// arguments. Inputs go by pointer too, and the item is a pointer to the caller's area pointer, so
// a null area is a valid pointer to a null one.
int QDB_GEO_0_mp_QDB_GEO_GAREA8(qvx::geo::Area* const* item, const int* options, const double* u, const double* v,
                                double* point, double* frame, double* element, double* second);
// Takes the descriptor as a bare pointer, so its number of integers has to come along in `length`.
int QDB_GEO_0_mp_QDB_GEO_GAREA1(const int* descriptor, const int* length, const int* options, const float* u,
                                const float* v, float* point, float* frame, float* element, float* second);
int QDB_GEO_0_mp_QDB_GEO_GAR_PROPERTIES1(const int* descriptor, const int* length, int* type, float* u0, float* u1,
                                         float* v0, float* v1, float* p0, float* axes, float* origin, float* box);
// Has no length for the descriptor; the tests pass three integers. Only the text carries its room,
// in `text_length`.
int QDB_GEOG_SAR_PROPERTIES(const int* item, int* block, int* a, float* b, float* c, char* text,
                            const int* text_length);
}

namespace qvx::geo {
namespace {

// Fixture with one hand-checkable plane: point(u, v) = (1, 2, 3) + u (0.6, 0, 0.8) + v (0, 1, 0).
// Many expected numbers below follow from these values, so changing one means working them out
// again.
class AreaEntryPoints : public AreaTest {
  protected:
    /// A tilted plane over [0, 4] x [0, 3] whose normal has length 2, and its descriptor.
    std::shared_ptr<Area> plane_ = [] {
        // This runs while the fixture is constructed, before SetUp, so entering the area must not
        // depend on anything done there. The lambda captures nothing, which works only as long as
        // add_area needs no object.
        auto area = add_area(3, AreaType::plane, {0, 4, 0, 3});
        // The third axis is stored, not derived: the cross product of the first two has length 1,
        // while this one has length sqrt(1.44 + 2.56) = 2. An element of 2 in a result therefore
        // shows that the stored axis was used.
        area->axes = {Vec3{0.6, 0, 0.8}, Vec3{0, 1, 0}, Vec3{-1.2, 0, 1.6}};
        area->origin = {1, 2, 3};
        // Parameter 0 is kept apart from the domain and comes back as `value` in the properties.
        area->parameters[0] = 12;
        // Centre and half extents, not two corners: the corners are (1 - 4, 2 - 0.5, 3 - 6) = (-3,
        // 1.5, -3) and (5, 2.5, 9).
        area->box = {{1, 2, 3}, {4, 0.5, 6}};
        return area;
    }();
    static constexpr std::array<int, 3> descriptor_{0, 32, 3};
    // A descriptor of one integer, the area number alone; no area 99 is entered here.
    static constexpr std::array<int, 1> missing_{99};
};

// Compares exactly, without a tolerance: each single-precision value must be the double result
// rounded once at the end. Evaluating in float throughout could differ in the last digit and fail
// here. An output added to both structures has to be added to the pairs as well.
void expect_narrowed(const AreaPointf& narrow, const AreaPoint& wide) {
    const std::array<std::pair<Vec3f, Vec3>, 7> pairs{{{narrow.point, wide.point},
                                                       {narrow.du, wide.du},
                                                       {narrow.dv, wide.dv},
                                                       {narrow.normal, wide.normal},
                                                       {narrow.duu, wide.duu},
                                                       {narrow.duv, wide.duv},
                                                       {narrow.dvv, wide.dvv}}};
    for (const auto& [f, d] : pairs) {
        EXPECT_EQ(f, convert<float>(d));
    }
    EXPECT_EQ(narrow.element, static_cast<float>(wide.element));
}

TEST_F(AreaEntryPoints, MembersGiveWhatTheCoreGivesAndEachFamilysCodeForAMissingArea) {
    // A half circle turned about the x axis, so that every output is in use.
    add_arc(31, {1, 2, 0}, {3, 2, 0}, {2, 2, 0}, {0, 0, 1});
    // The domain ends at v = 4, so the calls at v = 4.5 answer outside_v. That makes the test
    // compare a code other than 0 or failed, which each form has to hand on unchanged.
    auto turned = add_area(7, AreaType::rotation, {0, 3, 0, 4});
    turned->definition[0] = 31;
    turned->parameters[11] = 1;
    turned->parameters[13] = 2;
    const std::array<int, 3> named{0, 32, 7};
    AreaPoint core;
    const int code = QDB_GEO_GAREA8(turned.get(), Options(0), 1.25, 4.5, AreaRequest::all(), core);
    ASSERT_EQ(code, area_code::outside_v);

    AreaPoint wide;
    // 1.25 and 4.5 are exact in binary, so the float forms below receive the same parameters as
    // the double ones and the results may be compared for equality.
    EXPECT_EQ(QDB_GEO_GAREA7(named, Options(0), 1.25, 4.5, AreaRequest::all(), wide), code);
    for (const auto& [found, expected] : {std::pair{wide.point, core.point}, std::pair{wide.duv, core.duv}}) {
        expect_near(found, expected, 0);
    }
    const struct {
        const char* member;
        std::function<int(AreaPointf&)> call;
    } narrow_members[] = {
        {"2",
         [&](AreaPointf& r) { return QDB_GEO_GAREA2(turned.get(), Options(0), 1.25f, 4.5f, AreaRequest::all(), r); }},
        {"1", [&](AreaPointf& r) { return QDB_GEO_GAREA1(named, Options(0), 1.25f, 4.5f, AreaRequest::all(), r); }},
    };
    for (const auto& row : narrow_members) {
        SCOPED_TRACE(row.member);
        AreaPointf narrow;
        EXPECT_EQ(row.call(narrow), code);
        expect_narrowed(narrow, core);
    }

    // Preset points show that a call for an area that is not there writes nothing.
    AreaPoint untouched;
    untouched.point = {5, 5, 5};
    AreaPointf untouched_narrow;
    untouched_narrow.point = {5, 5, 5};
    AreaCentre centre;
    AreaProperties properties;
    StructuralAreaValues values;
    const struct {
        const char* member;
        std::function<int()> call;
        int code;
    } missing_members[] = {
        {"7", [&] { return QDB_GEO_GAREA7(missing_, Options(0), 0, 0, {}, untouched); }, eval_code::failed},
        {"1", [&] { return QDB_GEO_GAREA1(missing_, Options(0), 0, 0, {}, untouched_narrow); }, eval_code::failed},
        {"2", [&] { return QDB_GEO_GAREA2(nullptr, Options(0), 0, 0, {}, untouched_narrow); }, eval_code::failed},
        {"8", [&] { return QDB_GEO_GAREA8(nullptr, Options(0), 0, 0, {}, untouched); }, eval_code::failed},
        {"0", [&] { return QDB_GEO_GAREA0(missing_, Options(0), centre); }, eval_code::failed},
        {"type", [&] { return QDB_GEO_GAR_TYPE1(missing_); }, -1},
        {"properties", [&] { return QDB_GEO_GAR_PROPERTIES1(missing_, properties); }, eval_code::failed},
        {"record", [&] { return QDB_GEO_SAR_PROPERTIES1(missing_, values); }, eval_code::failed},
    };
    for (const auto& row : missing_members) {
        SCOPED_TRACE(row.member);
        EXPECT_EQ(row.call(), row.code);
    }
    expect_near(untouched.point, {5, 5, 5}, 0);
    EXPECT_EQ(untouched_narrow.point, (Vec3f{5, 5, 5}));
    EXPECT_FALSE(centre.estimate);
}

TEST_F(AreaEntryPoints, SinglePrecisionMembersWriteOnlyWhatIsAskedFor) {
    AreaPointf narrow;
    // The presets tell written from unwritten outputs: `du` was not requested and keeps its 9s,
    // `element` was and becomes 2. The point is written although the request does not name it: (1
    // + 0.6, 2 + 1, 3 + 0.8).
    narrow.du = {9, 9, 9};
    narrow.element = 9;
    ASSERT_EQ(QDB_GEO_GAREA1(descriptor_, Options(0), 1, 1, {.element = true}, narrow), 0);
    EXPECT_EQ(narrow.du, (Vec3f{9, 9, 9}));
    EXPECT_FLOAT_EQ(narrow.element, 2);
    EXPECT_EQ(narrow.point, (Vec3f{1.6f, 3, 3.8f}));
}

TEST_F(AreaEntryPoints, EvaluateAtTheCentreWithAnAreaEstimate) {
    AreaCentre centre;
    ASSERT_EQ(QDB_GEO_GAREA0(descriptor_, Options(0), centre), 0);
    // The centre is the middle of the domain, u = 2 and v = 1.5, which gives (2.2, 3.5, 4.6).
    EXPECT_EQ(centre.point, convert<float>(Vec3{1, 2, 3} + 2.0 * plane_->axes[0] + 1.5 * plane_->axes[1]));
    // The normal comes back with its stored length 2, not scaled to 1.
    EXPECT_EQ(centre.normal, (Vec3f{-1.2f, 0, 1.6f}));
    // Domain size times the element at the centre: 4 x 3 x 2 = 24.
    EXPECT_EQ(centre.estimate, 24.0f);
}

TEST_F(AreaEntryPoints, GiveNoCentreOrPointBeyondTheLargestFloat) {
    // An area or a point beyond the largest float came out infinite with answer 0.
    auto wide = add_area(4, AreaType::plane, {0, 1e20, -1e20, 0});
    // Here only the estimate is too large: 1e20 x 1e20 = 1e40 exceeds the largest float, about
    // 3.4e38, while the centre's coordinates of 5e19 would fit. The whole answer is refused all
    // the same.
    wide->axes = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    auto stretched = add_area(5, AreaType::plane, {0, 1e38, 0, 1});
    // Here the centre itself is too large: u = 5e37 times an axis of length 10 gives x = 5e38.
    stretched->axes = {Vec3{10, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 10}};
    for (const int number : {4, 5}) {
        SCOPED_TRACE(number);
        AreaCentre centre;
        centre.point = {7, 7, 7};
        EXPECT_EQ(QDB_GEO_GAREA0(std::array{0, 32, number}, Options(0), centre), eval_code::failed);
        EXPECT_EQ(centre.point, (Vec3f{7, 7, 7}));
        EXPECT_FALSE(centre.estimate);
    }
    AreaCentre centre;
    ASSERT_EQ(QDB_GEO_GAREA0(descriptor_, Options(0), centre), 0);
    EXPECT_EQ(centre.estimate, 24.0f);

    const struct {
        float u;
        AreaRequest request;
        // With the axis of length 10, u = 1e37 gives x = 1e38, which fits, and u = 1e38 gives
        // 1e39, which does not. The input u is a valid float in both cases; it is the result that
        // decides.
        int code;
    } points[] = {
        {1e37f, {}, 0},
        {1e38f, {}, eval_code::failed},
        {1e37f, {.frame = true}, 0},
        {1e37f, {.element = true}, 0},
    };
    for (const auto& row : points) {
        SCOPED_TRACE(row.u);
        AreaPointf narrow;
        narrow.point = {7, 7, 7};
        EXPECT_EQ(QDB_GEO_GAREA1(std::array{0, 32, 5}, Options(0), row.u, 0.5f, row.request, narrow), row.code);
        if (row.code == 0) {
            EXPECT_FLOAT_EQ(narrow.point.x, 10 * row.u);
        } else {
            EXPECT_EQ(narrow.point, (Vec3f{7, 7, 7}));
        }
    }
}

TEST_F(AreaEntryPoints, GiveTheStoredTypeAndPropertiesOfTheAreaNamed) {
    auto referring = add_area(5, AreaType::nurbs, {0, 1, 0, 1});
    // The base is a plane of type 0, so the expected 3 shows that the type is that of the area
    // named and not of the one it refers to.
    referring->base = plane_;
    EXPECT_EQ(QDB_GEO_GAR_TYPE1(std::array{5}), 3);

    AreaProperties properties;
    ASSERT_EQ(QDB_GEO_GAR_PROPERTIES1(descriptor_, properties), 0);
    EXPECT_EQ(properties.type, 0);
    EXPECT_EQ(properties.domain, (std::array<float, 4>{0, 4, 0, 3}));
    EXPECT_EQ(properties.value, 12);
    EXPECT_EQ(properties.axes, (std::array<float, 9>{0.6f, 0, 0.8f, 0, 1, 0, -1.2f, 0, 1.6f}));
    EXPECT_EQ(properties.origin, (std::array<float, 3>{1, 2, 3}));
    // The box is answered as lowest and highest corner, although it is stored as centre and half
    // extents.
    EXPECT_EQ(properties.box, (std::array<float, 6>{-3, 1.5, -3, 5, 2.5, 9}));

    // The slot holds this same object, so clearing it here reaches the query by descriptor. An
    // area found but without parameters has its own code, distinct from failed.
    plane_->parameters.clear();
    EXPECT_EQ(QDB_GEO_GAR_PROPERTIES1(descriptor_, properties), area_without_parameters);
}

TEST_F(AreaEntryPoints, GiveNoPropertiesOfAStoredDefinitionHoldingValuesThatAreNoNumbers) {
    // A damaged definition is read as it stands; its domain, value, axes, origin or box came out as NaN or
    // infinite with answer 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void(Area&)> damage;
    } damages[] = {
        {"domain", [&](Area& a) { a.parameters[3] = nan; }},
        {"value", [&](Area& a) { a.parameters[0] = infinite; }},
        {"axis", [&](Area& a) { a.axes[2].y = nan; }},
        {"origin", [&](Area& a) { a.origin.z = -infinite; }},
        {"box beyond the largest float", [&](Area& a) { a.box.half_extents.x = 1e300; }},
    };
    int number = 10;
    for (const auto& row : damages) {
        SCOPED_TRACE(row.what);
        // Each row damages an area of its own, numbers 11 to 15, so no damage carries over to the
        // next row.
        auto damaged = add_area(++number, AreaType::plane, {0, 4, 0, 3});
        damaged->parameters[0] = 12;
        row.damage(*damaged);
        AreaProperties properties;
        properties.type = 7;
        EXPECT_EQ(QDB_GEO_GAR_PROPERTIES1(std::array{0, 32, number}, properties), eval_code::failed);
        // The preset type and the empty domain show that values which could be read are not handed
        // out beside the damaged one.
        EXPECT_EQ(properties.type, 7);
        EXPECT_EQ(properties.domain, (std::array<float, 4>{}));
    }
    AreaProperties properties;
    EXPECT_EQ(QDB_GEO_GAR_PROPERTIES1(descriptor_, properties), 0);
}

TEST_F(AreaEntryPoints, ReadAStructuralAreasRecordByItsLayout) {
    // Words that hold their own position make a wrong offset visible: a result of 1009 was read
    // from word 9. Only the first word is set freely, because it takes part in choosing the
    // layout.
    const auto record_of = [](int length, q::Word first) {
        q::Record record(static_cast<std::size_t>(length));
        for (int k = 0; k < length; ++k) {
            record[static_cast<std::size_t>(k)] = 1000 + k + 1;  // word n (from 1) holds 1000 + n
        }
        record[0] = first;
        return record;
    };
    // Reinterprets the bits instead of converting the number, since a record keeps a real as its
    // bit pattern in a word.
    const auto real_word = [](int n) { return std::bit_cast<float>(static_cast<q::Word>(1000 + n)); };
    const auto words = [](int first, std::size_t count) {
        std::vector<q::Word> result(count);
        for (std::size_t k = 0; k < count; ++k) {
            result[k] = 1000 + first + static_cast<q::Word>(k);
        }
        return result;
    };
    struct Case {
        int kind;
        q::Record record;
        std::vector<q::Word> values;
        q::Word integer;
        float real;
        std::array<float, 3> reals;
        std::vector<q::Word> text;
    };
    // Kind, record length and first word together choose the layout. In 48 words of kind 32 the
    // text starts at word 32, in 40 words at word 18, and in 60 words of kind 5 at word 44; its 17
    // words then end at 48, 34 and 60. A combination that fits no layout, such as 40 words
    // beginning with 200, answers 0 with all values zero.
    const Case cases[] = {
        {32,
         record_of(48, 200),
         words(4, 5),
         1009,
         real_word(21),
         {real_word(22), real_word(23), real_word(24)},
         words(32, 17)},
        {32,
         record_of(48, 0),
         words(4, 5),
         1009,
         real_word(21),
         {real_word(22), real_word(23), real_word(24)},
         words(32, 17)},
        {32, record_of(40, 0), words(2, 5), 0, real_word(14), {0, 0, 0}, words(18, 17)},
        {5, record_of(60, 0), std::vector<q::Word>(5), 0, 0, {0, 0, 0}, words(44, 17)},
        {32, record_of(40, 200), std::vector<q::Word>(5), 0, 0, {0, 0, 0}, std::vector<q::Word>(17)},
        {32, record_of(48, 7), std::vector<q::Word>(5), 0, 0, {0, 0, 0}, std::vector<q::Word>(17)},
    };
    int number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(number);
        ++number;
        const int stored = c.kind == 5 ? axis_number_base + number : number;
        // The area has to be in the slot as well as its record in the database, and a large area
        // goes into a table of its own with a number above axis_number_base.
        auto area = std::make_shared<Area>(0, c.kind, stored);
        auto& table = c.kind == 5 ? slot().large_areas : slot().areas;
        EXPECT_TRUE(slot().enter(table, area, c.kind, stored, octree_cube(*area))) << stored;
        q::databases().work().replace({c.kind, stored}, std::vector<q::Record>{c.record});
        StructuralAreaValues values;
        ASSERT_EQ(QDB_GEO_SAR_PROPERTIES1(std::array{0, c.kind, stored}, values), 0);
        EXPECT_EQ(std::vector<q::Word>(values.values.begin(), values.values.end()), c.values);
        EXPECT_EQ(values.integer, c.integer);
        EXPECT_EQ(values.real, c.real);
        EXPECT_EQ(values.reals, c.reals);
        EXPECT_EQ(std::vector<q::Word>(values.text.begin(), values.text.end()), c.text);
    }
    // Area 3 is in the slot, but this test stores no record for it, so the query fails. The
    // temporary behind the pointer lives until the end of the full expression, long enough to take
    // the output.
    EXPECT_EQ(QDB_GEO_SAR_PROPERTIES1(descriptor_, *std::make_unique<StructuralAreaValues>()), eval_code::failed);
}

TEST_F(AreaEntryPoints, TheBridgeOfTheStructuralQueryTakesAbsentOutputsAndAOneCharacterText) {
    // Its outputs were written through without a look, so a caller leaving one out ended the program, and a
    // text of length 1 received a character.
    q::Record record(48);
    for (std::size_t k = 0; k < record.size(); ++k) {
        record[k] = static_cast<q::Word>(1000 + k + 1);  // word n (from 1) holds 1000 + n
    }
    record[0] = 200;
    // The text takes 17 words of 4 bytes, 68 characters, from index 31, which is word 32 counted
    // from 1.
    q::pack_text("Wand", 68, std::span(record).subspan(31, 17));
    q::databases().work().replace({32, 3}, std::vector<q::Record>{record});

    const int item[3] = {0, 32, 3};
    enum Output { block_out, integer_out, real_out, reals_out, none };
    // Each round leaves out one output and expects the others to be filled; the last passes them
    // all. The text is left out throughout, with length 0.
    for (const Output absent : {block_out, integer_out, real_out, reals_out, none}) {
        SCOPED_TRACE(absent);
        std::array<int, 12> block{};
        block.fill(-1);
        int integer = -1;
        float real = -1;
        std::array<float, 3> reals{-1, -1, -1};
        const int length = 0;
        EXPECT_EQ(QDB_GEOG_SAR_PROPERTIES(item, absent == block_out ? nullptr : block.data(),
                                          absent == integer_out ? nullptr : &integer,
                                          absent == real_out ? nullptr : &real,
                                          absent == reals_out ? nullptr : reals.data(), nullptr, &length),
                  0);
        EXPECT_EQ(block[0], absent == block_out ? -1 : 1004);
        EXPECT_EQ(block[5], -1);  // five values of the room of twelve
        EXPECT_EQ(integer, absent == integer_out ? -1 : 1009);
        EXPECT_EQ(real, absent == real_out ? -1.0f : std::bit_cast<float>(1021));
        EXPECT_EQ(reals[2], absent == reals_out ? -1.0f : std::bit_cast<float>(1024));
    }

    for (const int length : {1, 3}) {
        SCOPED_TRACE(length);
        std::string buffer(6, '#');
        EXPECT_EQ(QDB_GEOG_SAR_PROPERTIES(item, nullptr, nullptr, nullptr, nullptr, buffer.data(), &length), 0);
        // A room of one character stays as it was, while a room of three takes "Wan" and no
        // terminator, so nothing beyond the given length is touched.
        EXPECT_EQ(buffer, length == 1 ? "######" : "Wan###");
    }
}

TEST_F(AreaEntryPoints, ATextItsRecordEndCutsGivesNoPartOfACharacterToALongerRoom) {
    // Another program stored 68 bytes that end in the first byte of an "ä"; a room of more than 68 characters
    // received that byte before the blanks.
    std::array<char, 68> stored{};
    stored.fill('A');
    // 0xC3 opens a two-byte UTF-8 character whose second byte would lie beyond the record's last
    // word.
    stored.back() = '\xc3';
    q::Record record(48, 0);
    record[0] = 200;
    std::memcpy(record.data() + 31, stored.data(), stored.size());
    q::databases().work().replace({32, 3}, std::vector<q::Record>{record});
    const int item[3] = {0, 32, 3};
    for (const int length : {68, 72}) {
        SCOPED_TRACE(length);
        std::string buffer(static_cast<std::size_t>(length), '#');
        EXPECT_EQ(QDB_GEOG_SAR_PROPERTIES(item, nullptr, nullptr, nullptr, nullptr, buffer.data(), &length), 0);
        // The cut byte gives way to a blank even where all 68 bytes would fit: 67 letters and 1
        // blank, or 67 and 5 blanks in a room of 72.
        EXPECT_EQ(buffer, std::string(67, 'A') + std::string(static_cast<std::size_t>(length) - 67, ' '));
    }
}

TEST_F(AreaEntryPoints, QueryTheStoredValuesOfAnItemInSinglePrecision) {
    EXPECT_EQ(GAR_BDPAR(*plane_), (std::array<float, 4>{0, 4, 0, 3}));
    EXPECT_EQ(GAR_X0(*plane_), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(GAR_TA(*plane_), (std::array<float, 9>{0.6f, 0, 0.8f, 0, 1, 0, -1.2f, 0, 1.6f}));
    // Centre followed by half extents, as stored; GAR_EBOX below gives the two corners instead.
    EXPECT_EQ(GAR_CBOX(*plane_), (std::array<float, 6>{1, 2, 3, 4, 0.5, 6}));
    EXPECT_EQ(GAR_EBOX(*plane_), (std::array<float, 6>{-3, 1.5, -3, 5, 2.5, 9}));
    // The first value, 6, equals the largest half extent; the centre follows it.
    EXPECT_EQ(GAR_SBOX(*plane_), (std::array<float, 4>{6, 1, 2, 3}));
    plane_->box.centre.x = 1e300;
    // These queries have no answer code, so a value too large for a float comes back infinite,
    // where QDB_GEO_GAR_PROPERTIES1 refuses it. An area without parameters likewise gives a domain
    // of zeros.
    EXPECT_EQ(GAR_CBOX(*plane_)[0], std::numeric_limits<float>::infinity());
    Area bare;
    EXPECT_EQ(GAR_BDPAR(bare), (std::array<float, 4>{}));
}

TEST_F(AreaEntryPoints, ExportedFormsLeaveOutputsTheCallerDoesNotPass) {
    Area* item = plane_.get();
    const int options = 0;
    const double u = 1;
    const double v = 1;
    std::array<double, 3> point{};
    double element = 0;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAREA8(&item, &options, &u, &v, point.data(), nullptr, &element, nullptr), 0);
    EXPECT_EQ(point, (std::array<double, 3>{1.6, 3, 3.8}));
    EXPECT_DOUBLE_EQ(element, 2);
    Area* none = nullptr;
    point = {7, 7, 7};
    // The pointer to the item is valid and the item itself null. The answer is a failure code, and
    // the point keeps its preset.
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAREA8(&none, &options, &u, &v, point.data(), nullptr, nullptr, nullptr), 128);
    EXPECT_EQ(point, (std::array<double, 3>{7, 7, 7}));

    const int length = 3;
    const float uf = 1;
    const float vf = 1;
    std::array<float, 9> frame{};
    std::array<float, 3> narrow_point{};
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAREA1(descriptor_.data(), &length, &options, &uf, &vf, narrow_point.data(),
                                          frame.data(), nullptr, nullptr),
              0);
    // The frame starts with the normal and then gives the u and v directions, unlike GAR_TA, where
    // the normal comes last.
    EXPECT_EQ(frame, (std::array<float, 9>{-1.2f, 0, 1.6f, 0.6f, 0, 0.8f, 0, 1, 0}));

    std::array<float, 6> box{};
    float u1 = 0;
    // Only the upper u limit and the box are asked for; the null outputs before and between them
    // must not shift which value goes where.
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAR_PROPERTIES1(descriptor_.data(), &length, nullptr, nullptr, &u1, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, box.data()),
              0);
    EXPECT_EQ(u1, 4);
    EXPECT_EQ(box, (std::array<float, 6>{-3, 1.5, -3, 5, 2.5, 9}));
}

}  // namespace
}  // namespace qvx::geo
