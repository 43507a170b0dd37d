/*
 * Checks the section reader's own queries, those that need no iterator, on databases of one to
 * three sections. Information is read by bits: each test asks `initInformation` for the ones it
 * needs, and a query whose bit has not been read answers a code instead of a value. Several tests
 * therefore query first, read another bit and query again. The rest vary one stored number, such
 * as a width or a face word, and compare the answer derived from it, or change a section and read
 * it again.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <limits>

#include "section_test_support.h"
#include "sections/elem_cros_data.h"

namespace qvx::dbo::test {
namespace {

using Elem = QVX_DBO_ElemCros;

class CrossSections : public MeshTest {
  protected:
    // Nothing has been read when this returns; the caller chooses the bits. The reader belongs to
    // the handle opened here, so a test that needs two readers side by side opens the second by
    // its own `QVX_DBO_Qdb`.
    QVX_DBO_ElemCros& sections(const QdbFixture& fixture) { return *handle(fixture).getElemCros(); }

    static QdbFixture rectangle() {
        QdbFixture fixture;
        add_rectangle(fixture, 5);
        return fixture;
    }
};

TEST_F(CrossSections, AnUnstagedRectangleGivesEachRowValueFromItsOwnBit) {
    {
        QVX_DBO_ElemCros& cros = sections(rectangle());
        ASSERT_TRUE(cros.initInformation(Elem::title_bit));
        EXPECT_EQ(cros.getAnz(), 1);
        EXPECT_EQ(cros.getTitle(5, 0), "RECT 5");
    }
    QVX_DBO_ElemCros& cros = sections(rectangle());
    ASSERT_TRUE(cros.initInformation(Elem::extent_bit));
    // Extents are measured from the centroid, so the 0.3 by 0.5 rectangle gives ±0.15 and ±0.25.
    // The coordinates read later with the centroid bit run from 0 to 0.3 and from 0 to 0.5. Mixing
    // the two would shift the section by half its size.
    float y = 0, z = 0;
    EXPECT_EQ(cros.getMinCoor(5, &y, &z), 0);
    EXPECT_FLOAT_EQ(y, -0.15F);
    EXPECT_FLOAT_EQ(z, -0.25F);
    EXPECT_EQ(cros.getMaxCoor(5, &y, &z), 0);
    EXPECT_FLOAT_EQ(y, 0.15F);
    EXPECT_FLOAT_EQ(z, 0.25F);
    float size = 0;
    EXPECT_EQ(cros.getMaxSize(5, &size), 0);
    EXPECT_FLOAT_EQ(size, 0.5F);
    // The centroid has a bit of its own, not read yet.
    EXPECT_EQ(cros.getCoorY(5, &y, &z), 2);
    ASSERT_TRUE(cros.initInformation(Elem::centroid_bit | Elem::type_bit | Elem::material_bit));
    EXPECT_EQ(cros.getCoorY(5, &y, &z), 0);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(z, 0.3F);
    EXPECT_EQ(cros.getCoorZ(5, &y, &z), 0);
    EXPECT_FLOAT_EQ(z, 0.5F);
    EXPECT_EQ(cros.getSType(5), 7);
    int unit = 0;
    EXPECT_EQ(cros.getOutputUnit(5, &unit), 0);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(cros.getInputUnit(5, &unit), 0);
    EXPECT_EQ(unit, 5);
    dboReadVal materials[2];
    EXPECT_EQ(cros.getVal(0, cros.getPosition(Elem::material_bit, 0) + 1024, 0, materials, 0), 2);
    EXPECT_EQ(materials[0].i, 3);
    // The two material numbers come back as neighbouring 32-bit words, so the second is read
    // through an integer pointer and not as the second array element.
    EXPECT_EQ(reinterpret_cast<std::int32_t*>(materials)[1], 4);
    EXPECT_EQ(cros.isValidSection(5), 0);
}

TEST_F(CrossSections, ASectionWithoutATitleIsNamedByItsNumber) {
    QdbFixture fixture;
    fixture.section_block(7, rectangle_values(0.2F, 0.2F));
    QVX_DBO_ElemCros& cros = sections(fixture);
    ASSERT_TRUE(cros.initInformation(Elem::title_bit));
    // The second argument picks the language of the made-up name: 1 for English, 0 for German.
    EXPECT_EQ(cros.getName(7, 1), "Cross-section 7");
    EXPECT_EQ(cros.getName(7, 0), "Querschnitt 7");
}

// The sections are changed one at a time, each followed by `update` and a new read. A reader that
// watched for changes in a limited range of numbers would still answer the old "RECT" title for
// 10000 or for the highest integer.
TEST_F(CrossSections, ASectionNumberedAboveTheUsualRangeIsReadAgainWhenItChanges) {
    QdbFixture fixture;
    for (const int number : {9999, 10000, 2147483647}) {
        add_rectangle(fixture, number);
    }
    QVX_DBO_Qdb& db = handle(fixture);
    QVX_DBO_ElemCros& cros = *db.getElemCros();
    ASSERT_TRUE(cros.initInformation(Elem::title_bit));
    ASSERT_EQ(cros.getAnz(), 3);
    for (const int number : {9999, 10000, 2147483647}) {
        SCOPED_TRACE(number);
        database(db.getIndex())
            .replace({records::key_high::cross_section, number},
                     std::vector<Record>{results::testkit::words_of(rectangle_values(0.2F, 0.2F)),
                                         results::testkit::words_of(section_name("SQUARE"))});
        db.update();
        ASSERT_TRUE(cros.initInformation(Elem::title_bit));
        EXPECT_EQ(cros.getTitle(number, 0), "SQUARE");
    }
}

TEST_F(CrossSections, GeometryQueriesAnswerTheirOwnCodes) {
    QVX_DBO_ElemCros& cros = sections(rectangle());
    float y = 0, z = 0;
    QVX_Point3d point;
    // The same query answers differently as reading proceeds: 3 while there are no rows at all,
    // then 2 once rows exist without the centroid columns. The order of the calls in this test is
    // what brings out both codes.
    EXPECT_EQ(cros.getPointCG(5, &point), 3) << "no rows";
    EXPECT_EQ(cros.getPointSC(5, &point), 4);
    EXPECT_EQ(cros.getMaxSize(5, &y), 2);
    int unit = 7;
    // Success with a unit of -1: the return code alone does not tell that the unit is unknown, so
    // a caller must look at the value too.
    EXPECT_EQ(cros.getInputUnit(5, &unit), 0);
    EXPECT_EQ(unit, -1);
    ASSERT_TRUE(cros.initInformation(Elem::shear_centre_bit));
    EXPECT_EQ(cros.getPointCG(5, &point), 2) << "not laid out";
    EXPECT_EQ(cros.getPointCG(6, &point), 2);
    EXPECT_EQ(cros.getPointSC(6, &point), 4) << "no such section";
    EXPECT_EQ(cros.getPointSC(5, &point), 0);
    EXPECT_FLOAT_EQ(point.y, 0.15F);
    EXPECT_EQ(cros.getMinCoor(5, &y, &z), 2);
    EXPECT_EQ(cros.getMaxCoor(5, &y, &z), 2);
    EXPECT_EQ(cros.getMinCoor(-3, &y, &z), 2);
    // The null outputs are harmless here because each of these calls ends with an error code for
    // its layer number: -2 for 10, -3 for -1 and -5 for 0.
    EXPECT_EQ(cros.getLayerProp(5, 10, nullptr, nullptr), -2);
    EXPECT_EQ(cros.getLayerProp(5, -1, nullptr, nullptr), -3);
    EXPECT_EQ(cros.getLayerProp(5, 0, nullptr, nullptr), -5);
    EXPECT_EQ(cros.getLayerList(5, nullptr, -1), -2);
    EXPECT_EQ(cros.getSType(5), 0) << "not read";
    ASSERT_TRUE(cros.initInformation(Elem::type_bit));
    // With the type read, a section that does not exist answers 1; before that, the existing
    // section answered 0. Neither is the 7 stored for the rectangle.
    EXPECT_EQ(cros.getSType(-4), 1);
}

TEST_F(CrossSections, TheLargerExtentDecidesTheSignOfTheMaximumSize) {
    struct Case {
        float b, h, size;
    };
    // The amount is the larger of width and height, and it is negative when the width is the
    // larger: 2 by 1 gives -2, 1 by 2 gives 2. A square counts as positive. Code that needs a
    // length has to take the absolute value.
    for (const Case c : {Case{2, 1, -2}, Case{1, 2, 2}, Case{1.5F, 1.5F, 1.5F}, Case{3, 2, -3}}) {
        SCOPED_TRACE(c.b);
        QdbFixture fixture;
        add_rectangle(fixture, 1, c.b, c.h);
        QVX_DBO_ElemCros& cros = sections(fixture);
        // The iterator needs the detail to be placed and the extents to answer a size. Reader and
        // iterator must agree on the sign.
        ASSERT_TRUE(cros.initInformation(Elem::extent_bit | Elem::detail_bit));
        float size = 0;
        EXPECT_EQ(cros.getMaxSize(1, &size), 0);
        EXPECT_FLOAT_EQ(size, c.size);
        QVX_DBO_IterCros iterator;
        cros.initIterator(&iterator, 0);
        ASSERT_GT(iterator.begin(1), 0);
        EXPECT_EQ(iterator.getMaxSize(&size), 0);
        EXPECT_FLOAT_EQ(size, c.size);
    }
}

TEST_F(CrossSections, FaceWordsGiveCodesAnglesAndFrames) {
    struct Case {
        int stored;
        int face;
        float angle;
    };
    constexpr int least = std::numeric_limits<int>::min();
    // Small words are face codes and come back unchanged with angle 0; larger ones are angles,
    // with the sign moved into the face: -60 gives face -1 and 60 degrees. The lowest integer
    // cannot be negated as an int, so its angle must be formed in a wider type or in float. As a
    // float the highest integer rounds to 2147483648 as well.
    for (const Case c : {Case{45, 1, 45}, Case{-3, -3, 0}, Case{-60, -1, 60}, Case{2, 2, 0},
                         Case{least, -1, 2147483648.0F}, Case{std::numeric_limits<int>::max(), 1, 2147483647.0F}}) {
        SCOPED_TRACE(c.stored);
        QdbFixture fixture;
        add_rectangle(fixture, 1, 0.3F, 0.5F, c.stored);
        QVX_DBO_ElemCros& cros = sections(fixture);
        ASSERT_TRUE(cros.initInformation(Elem::centroid_bit));
        float angle = -1;
        EXPECT_EQ(cros.getFace(1, &angle), c.face);
        EXPECT_FLOAT_EQ(angle, c.angle);
    }
    // A stored face of 0 leaves the choice to the system: `getFace` answers -1 for problem type
    // 19.
    QdbFixture unset;
    unset.system(system_of(19));
    add_rectangle(unset, 1, 0.3F, 0.5F, 0);
    QVX_DBO_ElemCros& cros = sections(unset);
    ASSERT_TRUE(cros.initInformation(Elem::centroid_bit));
    float angle = -1;
    EXPECT_EQ(cros.getFace(1, &angle), -1) << "a system of problem type 19";
    int face = 0;
    EXPECT_EQ(cros.getStoredFace(1, &face, &angle), 1);
}

/// The rows of a face frame.
std::vector<std::vector<float>> rows_of(const QVX_Trans& t) {
    return {{t.m[0], t.m[1], t.m[2]}, {t.m[3], t.m[4], t.m[5]}, {t.m[6], t.m[7], t.m[8]}};
}

// Compares entry by entry within 1e-6, because a frame turned by an angle such as 90 degrees can
// hold tiny remainders where an exact zero is expected. Both sides must have at least three rows
// of three.
MATCHER_P(FrameIs, rows, "") {
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            if (std::abs(arg[i][j] - rows[i][j]) > 1e-6F) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(CrossSections, FaceFramesLookAlongTheSectionAxis) {
    using Rows = std::vector<std::vector<float>>;
    struct Case {
        int stored;
        Rows rows;
    };
    // In each expected frame the third row is the cross product of the first two, so the frames
    // stay right-handed. Face -1 turns the first and third rows of face 1 round and keeps the
    // second. Code 2 and an angle of 90 describe the same view.
    const Rows face1{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (const Case& c : {Case{1, face1}, Case{-1, {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
                          Case{2, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}, Case{90, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}}) {
        SCOPED_TRACE(c.stored);
        QdbFixture fixture;
        add_rectangle(fixture, 1, 0.3F, 0.5F, c.stored);
        QVX_DBO_ElemCros& cros = sections(fixture);
        ASSERT_TRUE(cros.initInformation(Elem::centroid_bit));
        EXPECT_THAT(rows_of(cros.getFaceTran(1)), FrameIs(c.rows));
    }
}

TEST_F(CrossSections, AViewingBoxIsFilledAndHeldNearTheSection) {
    QVX_DBO_ElemCros& cros = sections(rectangle());
    ASSERT_TRUE(cros.initInformation(Elem::centroid_bit | Elem::extent_bit));
    // This value marks a side of the box as undefined. In the first call all four sides are, so
    // the box becomes the section itself, 0 to 0.3 by 0 to 0.5.
    constexpr float u = -99999.0F;
    QVX_Point3d low{0, u, u};
    QVX_Point3d high{0, u, u};
    cros.correctPoints(5, low, high);
    EXPECT_FLOAT_EQ(low.y, 0);
    EXPECT_FLOAT_EQ(high.y, 0.3F);
    EXPECT_FLOAT_EQ(low.z, 0);
    EXPECT_FLOAT_EQ(high.z, 0.5F);
    // The undefined high y takes the low value of -10 before that low is raised to 0 - 0.15.
    // Raising first would give -0.15 on both sides. The high z of 0.1 lies within the section and
    // stays.
    low = {0, -10, u};
    high = {0, u, 0.1F};
    cros.correctPoints(5, low, high);
    EXPECT_FLOAT_EQ(low.y, -0.15F) << "raised to y min less half the width";
    EXPECT_FLOAT_EQ(high.y, -10) << "an undefined high side takes the low one, and only a high side is lowered";
    EXPECT_FLOAT_EQ(low.z, 0);
    EXPECT_FLOAT_EQ(high.z, 0.1F);
}

TEST_F(CrossSections, InvalidNumbersAreReplacedAndFlagged) {
    QdbFixture fixture;
    auto extent = extent_about_centroid(0.3F, 0.5F);
    extent.upper_first = std::numeric_limits<float>::quiet_NaN();
    auto named = polygon_point(1, 0, 0);
    // A name is text stored in a word, and its bits may happen to look like an invalid float.
    // Cleaning must replace the extent, which is a number, but leave this word alone, or names
    // would be destroyed.
    named.name = std::bit_cast<Word>(std::numeric_limits<float>::quiet_NaN());
    fixture.section_block(1, rectangle_values(0.3F, 0.5F)).section_block(1, extent).section_block(1, named);
    QVX_DBO_ElemCros& cros = sections(fixture);
    ASSERT_TRUE(cros.initInformation(Elem::status_bit | Elem::extent_bit | Elem::detail_bit));
    EXPECT_EQ(cros.isValidSection(1), 4);
    float y = 0, z = 0;
    EXPECT_EQ(cros.getMaxCoor(1, &y, &z), 1) << "y max became -99999";
    QVX_DBO_IterCros iterator;
    cros.initIterator(&iterator, 0);
    EXPECT_EQ(iterator.begin(1), 101);
    EXPECT_EQ(iterator.getElemName(), 1) << "the polygon id";
    const auto& data = static_cast<QVX_DBO_ElemCrosData&>(*cros.data());
    EXPECT_EQ(data.detailOf(1)->elements.front()->name, named.name) << "the name word is kept";
}

TEST_F(CrossSections, BitsAskedOneAtATimeOrAllAtOnceGiveEqualTables) {
    QdbFixture fixture;
    add_rectangle(fixture, 2);
    add_rectangle(fixture, 7, 0.4F, 0.2F, -2);
    records::SectionLayerRecord extra = layer(records::layer_kind::extra, 3, 0);
    extra.number = 12;
    fixture.section_block(7, extra);
    const int all = 0x7F1C021;
    // Opened separately so that both readers stay alive together; their rows are compared directly
    // below.
    QVX_DBO_Qdb other(QString(), open(fixture));
    QVX_DBO_ElemCros& together = *other.getElemCros();
    ASSERT_TRUE(together.initInformation(all));
    QVX_DBO_ElemCros& apart = sections(fixture);
    // Walks the single bits from lowest to highest and asks for those in the mask, so the columns
    // are added in another order than in the one combined read.
    for (int bit = 1; bit <= all; bit <<= 1) {
        if (bit & all) {
            apart.initInformation(bit);
        }
    }
    EXPECT_EQ(apart.getIsRead(), all);
    ASSERT_EQ(apart.data()->rowLength, together.data()->rowLength);
    // The layouts differ in order; compare by position queries.
    for (const int bit : {0x1, 0x20, 0x4000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x4000000}) {
        for (int k = 0; k < 10; ++k) {
            const int a = apart.getPosition(bit, k);
            const int b = together.getPosition(bit, k);
            // A negative position means that the bit has no value number k in this table, so there
            // is nothing to compare.
            if (a < 0 || b < 0) {
                continue;
            }
            for (int row = 0; row < 2; ++row) {
                EXPECT_EQ(apart.data()->row(row)[a], together.data()->row(row)[b]) << bit << " " << k;
            }
        }
    }
    std::vector<int> layers;
    // Filter -1 lists layers of any kind and finds layer 3, whose number 12 comes back as the
    // first property. Filter 1 finds none and must also empty the vector, which still holds the 3
    // from the call before.
    EXPECT_EQ(apart.getLayerList(7, &layers, -1), 1);
    EXPECT_THAT(layers, ::testing::ElementsAre(3));
    int first = 0, second = 0;
    EXPECT_EQ(apart.getLayerProp(7, 3, &first, &second), 2);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(apart.getLayerList(7, &layers, 1), 0);
    EXPECT_TRUE(layers.empty());
}

}  // namespace
}  // namespace qvx::dbo::test
