// The element items of cross sections in the shipped catalogue: the values of a whole section, read at its
// row, and the values of its elements, read by name one line per element (or point) of the head's kind.

#include <gmock/gmock.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "catalogued_items.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

// The bar always gets reinforcement material 4, the one `rectangle_values` sets, and 20 degrees.
// `layerIndex` goes into the flags word, which is how the bar finds its layer. `shear` is stored
// unchanged in `w11`: 1 reads back as "full" through `_pTors` and -1 as "added". The kind is left
// as the record's own, read back as 200.
records::SectionBarRecord bar(float y, float z, float area, int layerIndex, float diameter, float shear) {
    auto b = section_element<records::SectionBarRecord>(4, layerIndex, y, z);
    b.w11 = shear;
    b.area = area;
    b.temperature = 20.0F;
    b.diameter = diameter;
    return b;
}

// The flags are fixed at 1, and `hole` stays 0 unless the caller sets it, as `damaged_section`
// does.
records::SectionCircleRecord circle(int material, float y, float z, float radius) {
    auto c = section_element<records::SectionCircleRecord>(material, 1, y, z);
    c.radius = radius;
    return c;
}

// The sign of `material` also decides `fixing`: 1 with a material, -1 without. `tau_design` is
// derived from `sigma`, so 200 gives 100, and a `sigma` that is no number makes both stresses no
// number. Flags and z are 0.
records::SectionStressPointRecord stress_point(int material, float y, float sigma) {
    auto p = section_element<records::SectionStressPointRecord>(material, 0, y, 0);
    p.name = text_word("P1");
    p.effective_thickness = 0.01F;
    p.fixing = material > 0 ? 1.0F : -1.0F;
    p.sigma_design = sigma;
    p.tau_design = sigma / 2;
    p.temperature = 30.0F;
    return p;
}

/// A thin-walled section whose effective values are three quarters of its gross ones and whose further
/// values are 1, 2, ... 15.
records::SectionMainRecord effective_of(const records::SectionMainRecord& gross) {
    records::SectionMainRecord effective = gross;
    // Kind 1 sets this block apart from the gross one, whose kind stays 0. Both are stored under
    // the same section number, so without it the two could not be told apart.
    effective.values.kind = 1;
    // Materials are not scaled, and `iyz` is not in the list; `rectangle_values` leaves it 0. Area
    // and unit weight are both scaled, so a weight computed from them shrinks by 0.75 twice.
    for (float* v :
         {&effective.values.area, &effective.values.shear_ay, &effective.values.shear_az, &effective.values.it,
          &effective.values.iy, &effective.values.iz, &effective.values.ys, &effective.values.zs, &effective.values.ysc,
          &effective.values.zsc, &effective.elastic_modulus, &effective.shear_modulus, &effective.unit_weight}) {
        *v *= 0.75F;
    }
    return effective;
}

records::SectionMoreValuesRecord counted_more_values() {
    records::SectionMoreValuesRecord more{};
    // Numbering starts at `ayyy` and follows the order of the record's words, so each value tells
    // its own position: the first word is 1 and the fifteenth 15. A column that reads a
    // neighbouring word then shows a number that is off by one.
    float* values = &more.ayyy;
    for (int k = 0; k < 15; ++k) {
        values[k] = static_cast<float>(k + 1);
    }
    return more;
}

/// Section 5 "RECT 5", the 0.3 x 0.5 rectangle of material 3 (reinforcement material 4), thin walled, with
/// its effective and further values, a minimum layer 1 (total area 8, lower 4, upper 2), two bars in it
/// (areas 2 and 6, the first fully and the second partly taking shear) and two circles (materials 3 and 1003).
results::testkit::QdbFixture section_with_elements() {
    results::testkit::QdbFixture fixture;
    const records::SectionMainRecord gross = rectangle_values(0.3F, 0.5F);
    // The extent's section type 3 is what `_eSType` and the text "Thin walled" are checked
    // against. The layer carries the name "BOT" because the section reader would take a nameless
    // one for the older layout and shift its areas by a word.
    fixture.section_block(5, gross)
        .section_block(5, effective_of(gross))
        .section_block(5, extent_about_centroid(0.3F, 0.5F, 3))
        .section_block(5, counted_more_values())
        .section_block(5, section_name("RECT 5"))
        .section_block(5, layer(1, 1, 8, 4, 2, text_word("BOT")));
    // The corners run round the rectangle from the origin, and the first is not repeated at the
    // end. The last point therefore has no following point, which the edge lengths in the polygon
    // test depend on.
    for (const auto& [y, z] : std::vector<std::pair<float, float>>{{0, 0}, {0.3F, 0}, {0.3F, 0.5F}, {0, 0.5F}}) {
        fixture.section_block(5, polygon_point(1, y, z));
    }
    // The bar areas 2 and 6 add up to the layer's total of 8, so their shares are 2 / 8 = 0.25 and
    // 6 / 8 = 0.75. Changing an area here means changing the layer total and the expected shares
    // with it.
    fixture.section_block(5, bar(0.05F, 0.05F, 2.0F, 1, 0.016F, 1.0F))
        .section_block(5, bar(0.25F, 0.05F, 6.0F, 1, 0.028F, -1.0F))
        .section_block(5, circle(3, 0.1F, 0.2F, 0.05F))
        .section_block(5, circle(1003, 0.2F, 0.4F, 0.02F));
    return fixture;
}

/// The lines that the element items `keys` of the head `record` give when read by name: per line, the
/// `cells` first cells of each item one after the other.
std::vector<std::vector<dboReadVal>> read_lines(QVX_DBO_ItemList& list, const char* record,
                                                const std::vector<std::string>& keys, std::size_t cells = 1) {
    // The keys are joined into one request such as "sect_cir._pY,sect_cir._pZ", so the items come
    // back side by side in one view and share its lines.
    std::string names;
    for (const std::string& key : keys) {
        names += (names.empty() ? "" : ",") + std::string(record) + "." + key;
    }
    std::list<QVX_DBO_Result*> views;
    // A request that reads nothing, or is split over several views, is recorded as a failure and
    // gives no lines. Callers check the number of lines before they index into them.
    if (list.read(1, names.c_str(), nullptr, nullptr, &views, false, 0) <= 0 || views.size() != 1) {
        ADD_FAILURE() << names << " reads nothing";
        return {};
    }
    QVX_DBO_Result& view = *views.front();
    // The output is set up before the line count is taken and the cells are fetched; `shown` keeps
    // the same order.
    view.initOutput();
    std::vector<std::vector<dboReadVal>> read(static_cast<std::size_t>(view.sizeLines()));
    for (int line = 0; line < view.sizeLines(); ++line) {
        for (const std::string& key : keys) {
            // The column is looked up by item id rather than by position, so the result follows
            // the order of `keys` whatever the order of the view's columns.
            const QVX_DBO_ColumnProp* column = view.getProp({strcItemId::of(record, key), &view});
            const dboReadVal* cell = column ? view.getValuePt(line, *column) : nullptr;
            // Item i fills positions i * `cells` onwards, so with three cells the second item lies
            // at 3 to 5. A missing column or cell is filled with default cells, which keeps the
            // later items at their places.
            for (std::size_t k = 0; k < cells; ++k) {
                read[static_cast<std::size_t>(line)].push_back(cell ? cell[k] : dboReadVal{});
            }
        }
    }
    return read;
}

/// The first column of `read_lines` as floats.
std::vector<float> first_column(QVX_DBO_ItemList& list, const char* record, const std::vector<std::string>& keys) {
    std::vector<float> values;
    // Further keys take part in the read, but their values are dropped. At least one key is
    // needed, since `front` is taken from each line.
    for (const auto& line : read_lines(list, record, keys)) {
        values.push_back(line.front().f);
    }
    return values;
}

/// Section 6, every real word of its blocks damaged (no number): values, extent, further values, a layer's
/// lower area, a circle, a panel, a bar and a stress point with a material.
results::testkit::QdbFixture damaged_section() {
    // A quiet NaN compares unequal to everything, itself included. A later comparison with -99999
    // can therefore succeed only if reading has replaced the damaged value.
    constexpr float damaged = std::numeric_limits<float>::quiet_NaN();
    records::SectionMainRecord values = rectangle_values(0.3F, 0.5F);
    records::SectionValuesRecord& v = values.values;
    // Unlike in `effective_of`, `iyz` is included, because its column is among those checked for
    // section 6. The material words stay intact.
    for (float* real : {&v.area, &v.shear_ay, &v.shear_az, &v.it, &v.iy, &v.iz, &v.iyz, &v.ys, &v.zs, &v.ysc, &v.zsc,
                        &values.elastic_modulus, &values.shear_modulus, &values.unit_weight}) {
        *real = damaged;
    }
    records::SectionExtentRecord extent = extent_about_centroid(0.3F, 0.5F, 3);
    extent.lower_first = extent.upper_first = extent.lower_second = extent.upper_second = damaged;
    records::SectionMoreValuesRecord more{};
    std::fill_n(&more.ayyy, 15, damaged);
    records::SectionCircleRecord round = circle(3, damaged, damaged, damaged);
    round.hole = damaged;
    // `section_element` places a segment's start in `y1` and `z1`; its end and its `value` are
    // damaged separately below. The kind is set by hand to 103 so that the head `sect_pan` lists
    // it.
    auto panel = section_element<records::SectionSegmentRecord>(3, 0, damaged, damaged);
    panel.kind = 103;
    panel.y2 = panel.z2 = panel.value = damaged;
    // The bar keeps its area of 2 and its shear of 1; position, diameter and temperature are the
    // damaged values that the test reads back. The layer likewise keeps its total of 8 and loses
    // its lower area.
    records::SectionBarRecord damaged_bar = bar(damaged, damaged, 2.0F, 1, damaged, 1.0F);
    damaged_bar.temperature = damaged;
    // The damaged `sigma` also damages `tau_design`, which `stress_point` computes as half of it.
    // Material 3 puts the point under `sect__sp` rather than `sect__co`.
    records::SectionStressPointRecord point = stress_point(3, damaged, damaged);
    point.z = point.effective_thickness = point.temperature = damaged;
    results::testkit::QdbFixture fixture;
    fixture.section_block(6, values)
        .section_block(6, extent)
        .section_block(6, more)
        .section_block(6, layer(1, 1, 8, damaged))
        .section_block(6, round)
        .section_block(6, panel)
        .section_block(6, damaged_bar)
        .section_block(6, point);
    return fixture;
}

// Gives its tests a fresh database holding section 5 of `section_with_elements`, with an item list
// opened on it. Tests that need other blocks derive from `SectionElementItemsByName` and build
// their own database.
class SectionElementItems : public DboTest {
  protected:
    void SetUp() override {
        // The record kinds are scanned after opening and before the item list is created. The
        // tests that build their own database follow the same three steps.
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(section_with_elements()));
        QVX_DBO_Qdb::scanRecordKinds(*db_->getUpPt(), db_->getIndex(), {});
        list_ = std::make_unique<QVX_DBO_ItemList>(db_.get());
    }
    dboReadVal value(const char* name) {
        // An item that gives no cells comes back as a default cell instead of stopping the test,
        // so the caller's comparison has to expose it.
        const std::vector<dboReadVal> cells = catalogued_element_value(*list_, name, 0);
        return cells.empty() ? dboReadVal{} : cells.front();
    }
    std::vector<std::vector<dboReadVal>> lines(const char* record, const std::vector<std::string>& keys,
                                               std::size_t cells = 1) {
        return read_lines(*list_, record, keys, cells);
    }

    // `list_` keeps a pointer to this database. Members are destroyed in reverse order of
    // declaration, so the list goes first; swapping the two would leave it pointing at a destroyed
    // database.
    std::unique_ptr<QVX_DBO_Qdb> db_;
    std::unique_ptr<QVX_DBO_ItemList> list_;
};

TEST_F(SectionElementItems, WholeSectionValuesAreTheChannelsOfItsValues) {
    struct Expected {
        const char* name;
        float value;
    };
    // The expected values come from the same builder as the fixture, so a change to
    // `rectangle_values` moves both sides together. The arguments must match those in
    // `section_with_elements`.
    const records::SectionMainRecord gross = rectangle_values(0.3F, 0.5F);
    const records::SectionValuesRecord& v = gross.values;
    // Weight per length is unit weight times area: 25 * 0.15 = 3.75. The effective weight is 0.75
    // * 0.75 * 3.75, about 2.11, since both of its factors are scaled.
    const float weight = gross.unit_weight * v.area;
    // The values 1 to 15 are the word positions from `counted_more_values`. In the layer items the
    // bracket holds the layer index: for layer 1, `asl__a` is the lower area 4, `asl__m` the upper
    // 2 and `asl__r` the total 8.
    for (const Expected& e : {
             Expected{"sect._eYs", v.ys},
             {"sect._eZs", v.zs},
             {"sect._eYsc", v.ysc},
             {"sect._eZsc", v.zsc},
             {"sect._eA", v.area},
             {"sect._eIy", v.iy},
             {"sect._eIz", v.iz},
             {"sect._eEm", gross.elastic_modulus},
             {"sect._eGm", gross.shear_modulus},
             {"sect._eGam", gross.unit_weight},
             {"sect._eGamm", weight},
             {"sect._eYsEff", 0.75F * v.ys},
             {"sect._eZsEff", 0.75F * v.zs},
             {"sect._eAEff", 0.75F * v.area},
             {"sect._eIyEff", 0.75F * v.iy},
             {"sect._eEmEff", 0.75F * gross.elastic_modulus},
             {"sect._eGammEff", 0.75F * 0.75F * weight},
             {"sect._eAyyy", 1},
             {"sect._eAzzz", 4},
             {"sect._eAwy", 5},
             {"sect._eAwzz", 8},
             {"sect._eCm", 9},
             {"sect._eCms", 10},
             {"sect._eWmin", 11},
             {"sect._eWmax", 12},
             {"sect._eFysw", 13},
             {"sect._eFzsw", 14},
             {"sect._eIpsc", 15},
             {"sect.asl__a[1]", 4},
             {"sect.asl__m[1]", 2},
             {"sect.asl__r[1]", 8},
         }) {
        EXPECT_FLOAT_EQ(value(e.name).f, e.value) << e.name;
    }
    // The section has a layer at index 1 alone. Any other index must be refused with -2 rather
    // than give an area of 0.
    for (const char* empty : {"sect.asl__a[0]", "sect.asl__m[2]", "sect.asl__r[9]"}) {
        std::vector<dboReadVal> cells;
        EXPECT_EQ(read_catalogued_element(*list_, empty, 0, cells), -2) << empty << ": a layer without area";
    }
    // In order: section number 5, material 3, reinforcement material 4 and section type 3 from the
    // extent block, then 0 for `_eValid`.
    EXPECT_EQ(std::tuple(value("sect._eNr").i, value("sect._eMno").i, value("sect._eMRf").i, value("sect._eSType").i,
                         value("sect._eValid").i),
              std::tuple(5, 3, 4, 3, 0));
    EXPECT_EQ(cell_text(catalogued_element_value(*list_, "sect._eSTypeLit", 0)), "Thin walled");
    EXPECT_EQ(cell_text(catalogued_element_value(*list_, "sect._eTxt", 0)), "RECT 5");
}

TEST_F(SectionElementItems, ElementValuesGiveALineForEachElementOfTheHeadsKind) {
    using Lines = std::vector<std::vector<dboReadVal>>;
    const Lines circles = lines("sect_cir", {"_pY", "_pZ", "_pRadius", "_pMat", "_pType", "_pIntId"});
    ASSERT_EQ(circles.size(), 2U);
    for (std::size_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        // Both circles have z = 2 * y, at (0.1, 0.2) and (0.2, 0.4), so one expression covers the
        // two lines.
        const float y = line == 0 ? 0.1F : 0.2F;
        EXPECT_FLOAT_EQ(circles[line][0].f, y);
        EXPECT_FLOAT_EQ(circles[line][1].f, 2 * y);
        EXPECT_FLOAT_EQ(circles[line][2].f, line == 0 ? 0.05F : 0.02F);
        // The second circle was stored with material 1003 but reads as 3, like the first. Both
        // keep kind 102.
        EXPECT_EQ(std::tuple(circles[line][3].i, circles[line][4].i), std::tuple(3, 102));
    }
    EXPECT_NE(circles[0][5].i, circles[1][5].i) << "each circle its own running number";

    // The bars of the minimum layer: their areas, as shares of the layer and of its lower area.
    const Lines bars =
        lines("sect_prf", {"_pPY", "_pRang", "_pMinBew", "_pArefBew", "_pMaxBew", "_pAddBew", "_pDBew", "_pPTemp"});
    ASSERT_EQ(bars.size(), 2U);
    struct Bar {
        float y, minimum, share, upper, diameter;
    };
    // The layer's lower area 4 and upper area 2 are split by each bar's share of the total 8. The
    // first bar has 2 / 8 = 0.25, hence 1 and 0.5; the second has 6 / 8 = 0.75, hence 3 and 1.5.
    const Bar expected[] = {{0.05F, 1, 0.25F, 0.5F, 0.016F}, {0.25F, 3, 0.75F, 1.5F, 0.028F}};
    for (std::size_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        const Bar& b = expected[line];
        EXPECT_FLOAT_EQ(bars[line][0].f, b.y);
        EXPECT_EQ(bars[line][1].i, 1);
        EXPECT_FLOAT_EQ(bars[line][2].f, b.minimum);
        EXPECT_FLOAT_EQ(bars[line][3].f, b.share);
        EXPECT_FLOAT_EQ(bars[line][4].f, b.upper);
        EXPECT_FLOAT_EQ(bars[line][5].f, 0.0F) << "no extra layer";
        EXPECT_FLOAT_EQ(bars[line][6].f, b.diameter);
        EXPECT_FLOAT_EQ(bars[line][7].f, 20.0F);
    }
}

TEST_F(SectionElementItems, TheSectionsOwnElementColumnsReadTheKindsTheyAskFor) {
    // The reinforcement columns ask for the reinforcement kinds: the two bars.
    const std::vector<std::vector<dboReadVal>> bars = lines("sect", {"_pY", "_pABew", "_pRangTyp", "_pType"});
    // The section also holds two circles and a polygon; they must add no lines here.
    ASSERT_EQ(bars.size(), 2U);
    // Exact comparison works because the stored floats are passed through without arithmetic. Kind
    // 200 is the point bar.
    EXPECT_EQ(std::tuple(bars[0][0].f, bars[0][1].f, bars[0][3].i), std::tuple(0.05F, 2.0F, 200));
    EXPECT_EQ(std::tuple(bars[1][0].f, bars[1][1].f, bars[1][3].i), std::tuple(0.25F, 6.0F, 200));
    EXPECT_EQ(cell_text({bars[0][2]}), "Minimum");

    // With three cells per item the area lies at 0 to 2, `_pLit` at 3 to 5 and `_pCSLit` at 6 to
    // 8. A text runs over several cells, so one cell would cut it short.
    const std::vector<std::vector<dboReadVal>> kinds = lines("sect", {"_pABew", "_pLit", "_pCSLit"}, 3);
    ASSERT_EQ(kinds.size(), 2U);
    const auto text_of = [&](std::size_t first) {
        return cell_text({kinds[0].begin() + static_cast<std::ptrdiff_t>(first),
                          kinds[0].begin() + static_cast<std::ptrdiff_t>(first) + 3});
    };
    EXPECT_EQ(std::tuple(text_of(3), text_of(6)), std::tuple("Point reinforcement", "Point reinforcement"));

    const std::vector<std::vector<dboReadVal>> shares = lines("sect", {"_pTors"});
    ASSERT_EQ(shares.size(), 2U);
    // These texts come from the `shear` argument of `bar`: 1 for the first bar gives "full", -1
    // for the second gives "added".
    EXPECT_EQ(std::tuple(cell_text(shares[0]), cell_text(shares[1])), std::tuple("full", "added"));
}

TEST_F(SectionElementItems, SubPointColumnsReadAnElementWithoutSubPointsOnce) {
    const std::vector<std::vector<dboReadVal>> bars =
        lines("sect", {"_pCSY", "_pCSABew", "_pCSIntId", "_pCSISubId", "_pCSSubId", "_pIntId"});
    // Asking for sub point columns must neither drop a bar that has no sub points nor repeat it,
    // so there is still one line per bar.
    ASSERT_EQ(bars.size(), 2U);
    for (std::size_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        EXPECT_FLOAT_EQ(bars[line][0].f, line == 0 ? 0.05F : 0.25F);
        EXPECT_FLOAT_EQ(bars[line][1].f, line == 0 ? 2.0F : 6.0F);
        // The sub point columns fall back to the element: the same running number, a combined
        // number of 100 times that, and sub number 0. A bar numbered 7 would read 7, 700 and 0.
        EXPECT_EQ(bars[line][2].i, bars[line][5].i);
        EXPECT_EQ(std::tuple(bars[line][3].i, bars[line][4].i), std::tuple(100 * bars[line][5].i, 0));
    }
}

TEST_F(SectionElementItems, PolygonPointsGiveALineForEachPoint) {
    const std::vector<std::vector<dboReadVal>> points =
        lines("sect__pt",
              {"_pPY", "_pPZ", "_pPTNr", "_pTNr", "_pPLength", "_poTNr", "_poMat", "_poType", "_poECSa", "_poECSe"});
    ASSERT_EQ(points.size(), 4U);
    const float corners[][2] = {{0, 0}, {0.3F, 0}, {0.3F, 0.5F}, {0, 0.5F}};
    // Each length runs from a point to the next one in the list. The last point has none after it,
    // so it reads 0 and not the 0.5 back to the first corner.
    const float edges[] = {0.3F, 0.5F, 0.3F, 0};
    for (std::size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FLOAT_EQ(points[p][0].f, corners[p][0]);
        EXPECT_FLOAT_EQ(points[p][1].f, corners[p][1]);
        EXPECT_EQ(points[p][2].i, static_cast<int>(p)) << "the point's index in its polygon";
        // The polygon's position is compared with that of the first point instead of a fixed
        // number, so the test does not depend on where the polygon stands among the section's
        // elements.
        EXPECT_EQ(points[p][3].i, points[0][3].i) << "the polygon's position, the same for its points";
        EXPECT_FLOAT_EQ(points[p][4].f, edges[p]);
        // The polygon's own values, at each of its points.
        EXPECT_EQ(std::tuple(points[p][5].i, points[p][6].i, points[p][7].i, points[p][8].i, points[p][9].i),
                  std::tuple(points[0][3].i, 3, 101, 0, 0));
    }
}

// Has no set-up of its own: each test builds the fixture it needs, opens it, scans the record
// kinds and then creates the list.
class SectionElementItemsByName : public DboTest {};

TEST_F(SectionElementItemsByName, StressPointHeadsListThePointsOfTheirKind) {
    // A stress point of material 3 and a bearing point without material.
    results::testkit::QdbFixture fixture;
    // `add_rectangle` returns the fixture, so the two points are chained onto section 5. Material
    // 3 against -1 is what sends them to different heads: `sect__sp` for the first, `sect__co` for
    // the second.
    add_rectangle(fixture, 5).section_block(5, stress_point(3, 0.1F, 200)).section_block(5, stress_point(-1, 0.2F, 0));
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    const std::vector<std::vector<dboReadVal>> points =
        read_lines(list, "sect__sp", {"_pPY", "_pPSigd", "_pPTaud", "_pPTeff", "_pPTemp"});
    ASSERT_EQ(points.size(), 1U);
    // The shear stress of 100 is half the 200 passed in; thickness 0.01 and temperature 30 are the
    // constants of `stress_point`.
    EXPECT_EQ(std::tuple(points[0][0].f, points[0][1].f, points[0][2].f, points[0][3].f, points[0][4].f),
              std::tuple(0.1F, 200.0F, 100.0F, 0.01F, 30.0F));
    EXPECT_THAT(first_column(list, "sect__co", {"_pPY"}), testing::ElementsAre(0.2F));
}

TEST_F(SectionElementItemsByName, PolygonPointsGiveTheirEdgeValueAndTheNamedPointBefore) {
    // A triangle whose first point is named "A1" and whose others are not; each point's edge value is its
    // index + 1, and the last point's edge is empty.
    results::testkit::QdbFixture fixture;
    fixture.section_block(5, rectangle_values(0.3F, 0.5F)).section_block(5, section_name("TRI 5"));
    const float corners[][2] = {{0, 0}, {0.3F, 0}, {0.3F, 0.5F}};
    for (int p = 0; p < 3; ++p) {
        records::SectionPolygonPointRecord point = polygon_point(1, corners[p][0], corners[p][1]);
        // A name word of 0 means the point has no name.
        point.name = p == 0 ? text_word("A1") : 0;
        point.w17 = static_cast<float>(p + 1);
        fixture.section_block(5, point);
    }
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    // The three heads must agree on the same points. The last point stores 3 in `w17` but reads
    // -99999, because no edge starts there.
    for (const char* head : {"sect__pt", "sect__tp", "sect__fp"}) {
        EXPECT_THAT(first_column(list, head, {"_pPExp", "_pPY"}), testing::ElementsAre(1.0F, 2.0F, -99999.0F)) << head;
    }
    const std::vector<std::vector<dboReadVal>> named = read_lines(list, "sect__gn", {"_pPToPoint"});
    ASSERT_EQ(named.size(), 3U);
    // The search goes back past unnamed points: the third point skips the second and still finds
    // "A1". The name is compared as its packed text word, hence the integer cell.
    EXPECT_EQ(std::tuple(named[1][0].i, named[2][0].i), std::tuple(text_word("A1"), text_word("A1")));
    EXPECT_EQ(named[0][0].f, -99999.0F) << "a named point has no named point before it";
}

TEST_F(SectionElementItemsByName, DistributedReinforcementGivesItsTwoExpValues) {
    results::testkit::QdbFixture fixture;
    add_rectangle(fixture, 5);
    // The block is written word by word: kind 210, material 4 and layer flag 1, then the two
    // values at words 5 and 6 and the area at word 8. Words left at 0 include the name.
    std::vector<records::Word> distributed(14, 0);
    distributed[0] = 210;
    distributed[1] = 4;
    distributed[2] = 1;
    // The words are integers, so the float's bit pattern is stored. A plain conversion would turn
    // 0.25 into 0.
    distributed[5] = std::bit_cast<records::Word>(0.25F);
    distributed[6] = std::bit_cast<records::Word>(0.75F);
    distributed[8] = std::bit_cast<records::Word>(3.0F);
    fixture.record(records::key_high::cross_section, 5, distributed);
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    // Both values belong to the one item `_pExp`, so two cells are read from it.
    const std::vector<std::vector<dboReadVal>> lines = read_lines(list, "sect_urf", {"_pExp"}, 2);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(std::tuple(lines[0][0].f, lines[0][1].f), std::tuple(0.25F, 0.75F));
}

/// A reinforcement element of `kind` with layer 1 in its flags: words 4 to 7 its points (or the centre and,
/// at word 6, the radius), `words` from word 8 on.
std::vector<records::Word> reinforcement(records::Word kind, const std::vector<float>& words) {
    // Material 4, layer flag 1 and an empty name. The four floats that follow put the points at
    // (0.05, 0.05) and (0.1, 0.05), so a line element is 0.05 long.
    std::vector<records::Word> block = {kind, 4, 1, 0};
    for (const float w : {0.05F, 0.05F, 0.1F, 0.05F}) {
        block.push_back(std::bit_cast<records::Word>(w));
    }
    for (const float w : words) {
        block.push_back(std::bit_cast<records::Word>(w));
    }
    return block;
}

TEST_F(SectionElementItemsByName, ReinforcementReadsItsDefinitionAndFactorAfterTheDiameter) {
    // Words 8 (area) to 14 of each kind (13 of distributed reinforcement); the diameter is word 12, of
    // distributed reinforcement word 11.
    const float none = -99999.0F;
    // `words` begins at word 8, so its fifth entry is word 12, the diameter, followed by the
    // definition and the factor. For kind 210 the diameter is the fourth entry, and both followers
    // move up by one word.
    struct Case {
        const char* head;
        records::Word kind;
        std::vector<float> words;
        float definition, factor;
    };
    // The order matters: the first four rows are matched by index with the lines of the section's
    // own columns further down. A new kind that those columns do not list belongs after them.
    const Case cases[] = {
        {"sect_prf", 200, {2, 0, 0, 1, 0.016F, 2.5F}, 2.5F, none},  // a point bar has no factor
        {"sect_lrf", 201, {2, 0, 0, 1, 0.016F, 2, 0.15F}, 2, 0.15F},
        {"sect_crf", 202, {2, 0, 0, 1, 0.016F, 3, 0.2F}, 3, 0.2F},
        {"sect_urf", 210, {2, 0, 0, 0.016F, 4, 0.25F}, 4, 0.25F},
        {"sect_lrp", 211, {2, 0, 0, 1, 0.016F, 5, 0.1F}, 5, 0.1F},
        {"sect_crp", 212, {2, 0, 0, 1, 0.016F, 6, 0.3F}, 6, 0.3F},
    };
    results::testkit::QdbFixture fixture;
    add_rectangle(fixture, 5);
    for (const Case& c : cases) {
        fixture.record(records::key_high::cross_section, 5, reinforcement(c.kind, c.words));
    }
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const std::vector<std::vector<dboReadVal>> read = read_lines(list, c.head, {"_pDefBew", "_pFacBew", "_pDBew"});
        ASSERT_EQ(read.size(), 1U);
        EXPECT_EQ(std::tuple(read[0][0].f, read[0][1].f, read[0][2].f), std::tuple(c.definition, c.factor, 0.016F));
    }

    // The section's own columns, on each element of the point, line, circular and distributed reinforcement,
    // read once and once per sub point; the walk's positions, kinds and numbers in their other forms.
    const std::vector<std::string> keys = {"_pType",   "_pDefBew", "_pFacBew",  "_pCSDefBew", "_pCSFacBew",
                                           "_pPoly",   "_pUTNr",   "_pUType",   "_pInr",      "_pIntId",
                                           "_pCSPoly", "_pCSInr",  "_pCSWidth", "_pCSLength"};
    const std::vector<std::vector<dboReadVal>> own = read_lines(list, "sect", keys);
    // Six elements are stored but four are expected, because the section's own columns leave out
    // kinds 211 and 212.
    ASSERT_EQ(own.size(), 4U);
    for (std::size_t line = 0; line < own.size(); ++line) {
        const std::vector<dboReadVal>& cells = own[line];
        const Case& c = cases[line];
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(cells[0].i, c.kind);
        EXPECT_EQ(std::tuple(cells[1].f, cells[2].f, cells[3].f, cells[4].f),
                  std::tuple(c.definition, c.factor, c.definition, c.factor));
        // With no group around it, the element reads position 0, its own kind as the group's kind,
        // and its own running number for `_pInr` and `_pCSInr`.
        EXPECT_EQ(std::tuple(cells[5].i, cells[6].i, cells[7].i, cells[8].i, cells[10].i, cells[11].i),
                  std::tuple(0, 0, c.kind, cells[9].i, 0, cells[9].i))
            << "an element alone in its group is its point 0";
        EXPECT_FLOAT_EQ(cells[12].f, 0.0F) << "only panels and welds have a width";
        // Kind 201 gives 0.1 - 0.05 = 0.05. The other kinds hold the same coordinate words but
        // report no length.
        EXPECT_FLOAT_EQ(cells[13].f, c.kind == 201 ? 0.05F : 0.0F);
    }
    EXPECT_NE(own[0][9].i, own[1][9].i);
}

TEST_F(SectionElementItemsByName, EachSectionReadsItsOwnValuesAndElements) {
    // Section 4 with one circle of radius 0.1, section 5 with two.
    results::testkit::QdbFixture fixture;
    // Size, circle count and radii differ between sections 4 and 5, so a value taken from the
    // wrong section shows up.
    add_rectangle(fixture, 4, 0.2F, 0.4F).section_block(4, circle(3, 0.1F, 0.1F, 0.1F));
    add_rectangle(fixture, 5)
        .section_block(5, circle(3, 0.1F, 0.2F, 0.05F))
        .section_block(5, circle(3, 0.2F, 0.4F, 0.02F));
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    EXPECT_THAT(first_column(list, "sect", {"_eA", "_eYsEff"}), testing::ElementsAre(0.2F * 0.4F, 0.3F * 0.5F));
    // Neither section has an effective block, so `_eYsEff` falls back to the gross value, half the
    // width: 0.2 / 2 = 0.1 and 0.3 / 2 = 0.15.
    EXPECT_THAT(first_column(list, "sect", {"_eYsEff"}), testing::ElementsAre(0.1F, 0.15F));
    // The circles are listed section by section, in stored order within each: one of section 4,
    // then two of section 5.
    EXPECT_THAT(first_column(list, "sect_cir", {"_pRadius"}), testing::ElementsAre(0.1F, 0.05F, 0.02F));
    // The heads' own columns read the records of their kind.
    EXPECT_THAT(first_column(list, "sect", {"a", "ys"}), testing::ElementsAre(0.2F * 0.4F, 0.3F * 0.5F));
    EXPECT_THAT(first_column(list, "sect_cir", {"radius", "y"}), testing::ElementsAre(0.1F, 0.05F, 0.02F));
}

// Shared name for the tests on damaged words; it adds no state, and each test opens its own
// fixture.
class DamagedSection : public DboTest {};

TEST_F(DamagedSection, EveryCleanedRealReadsAsUndefinedByName) {
    QVX_DBO_Qdb db(QString(), open(damaged_section()));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    constexpr float undefined = -99999.0F;
    for (const char* name : {"sect._eYs", "sect._eZs", "sect._eYsc", "sect._eZsc", "sect._eA", "sect._eAy", "sect._eAz",
                             "sect._eIt", "sect._eIy", "sect._eIz", "sect._eIyz", "sect._eEm", "sect._eGm", "sect._eGam",
                             "sect._eGamm", "sect._eAyyy", "sect._eAzzz", "sect._eAwy", "sect._eAwzz", "sect._eCm",
                             "sect._eCms", "sect._eWmin", "sect._eWmax", "sect._eFysw", "sect._eFzsw", "sect._eIpsc",
                             "sect.asl__a[1]"}) {
        std::vector<dboReadVal> cells;
        // The return code is not looked at here. What counts is that a cell exists and holds
        // exactly the undefined value.
        read_catalogued_element(list, name, 0, cells);
        ASSERT_FALSE(cells.empty()) << name;
        EXPECT_EQ(cells.front().f, undefined) << name;
    }
    const struct {
        const char* record;
        std::vector<std::string> keys;
    } elements[] = {
        {"sect_cir", {"_pY", "_pZ", "_pRadius"}},
        {"sect_pan", {"_pYa", "_pZa", "_pYe", "_pZe", "_pThick"}},
        {"sect_prf", {"_pPY", "_pPZ", "_pDBew", "_pPTemp"}},
        {"sect__sp", {"_pPY", "_pPZ", "_pPTemp", "_pPSigd", "_pPTaud", "_pPTeff"}},
    };
    for (const auto& [record, keys] : elements) {
        const auto read = read_lines(list, record, keys);
        // One element of each kind was stored, and it must keep its line even though its real
        // values are undefined.
        ASSERT_EQ(read.size(), 1U) << record;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(read[0][k].f, undefined) << record << "." << keys[k];
        }
    }
    // Damaged extents give no section size.
    ASSERT_TRUE(db.getElemCros()->initInformation(QVX_DBO_ElemCros::extent_bit));
    float y = 0, z = 0;
    // The return value 1 is what is checked; the coordinates left in `y` and `z` are not.
    EXPECT_EQ(db.getElemCros()->getMaxCoor(6, &y, &z), 1);
}

}  // namespace
}  // namespace qvx::dbo::test

namespace qvx::dbo::test {
namespace {

/// An element block of `kind`, `words` long, whose every word from 4 on is no number: the name word 3 a text.
std::vector<Word> damaged_element(Word kind, Word material, Word flags, std::size_t words) {
    // The whole block is filled first and the four head words are written over it, so `words` must
    // be at least 4. Kind, material, flags and name stay readable, and the element is still
    // recognised.
    std::vector<Word> block(words, std::bit_cast<Word>(std::numeric_limits<float>::quiet_NaN()));
    block[0] = kind;
    block[1] = material;
    block[2] = flags;
    block[3] = text_word("E1");
    return block;
}

/// The text a catalogued item shows on each line when it is read by name alone.
std::vector<std::string> shown(QVX_DBO_ItemList& list, const std::string& name) {
    std::list<QVX_DBO_Result*> views;
    // Unlike `read_lines`, a read that gives nothing is a valid answer here and records no
    // failure, so callers can test for an empty result.
    if (list.read(1, name.c_str(), nullptr, nullptr, &views, false, 0) <= 0 || views.size() != 1) {
        return {};  // an item whose every line is undefined keeps no line
    }
    QVX_DBO_Result& view = *views.front();
    // `initOutput` returns the number of columns, so subtracting 1 gives the last one, which is
    // the item asked for.
    const int index = view.initOutput() - 1;  // the item's column follows the section number's
    std::vector<std::string> texts;
    for (int line = 0; line < view.sizeLines(); ++line) {
        // The buffer starts empty and one byte less than its size is passed on, which leaves room
        // for the terminating zero.
        char text[64] = "";
        view.getValueText(text, sizeof text - 1, line, index);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(DamagedSection, ValuesDerivedFromCleanedWordsAreUndefinedByName) {
    // A weld, line and circle reinforcement, bars along a line and on a circle and a cut, each block damaged from
    // word 4 on but for the bars' area: every length, area and layer derived from a damaged word is undefined.
    const auto with_area = [](std::vector<Word> block) {
        block[8] = std::bit_cast<Word>(0.002F);
        return block;
    };
    results::testkit::QdbFixture fixture;
    fixture.section_block(7, rectangle_values(0.3F, 0.5F)).section_block(7, extent_about_centroid(0.3F, 0.5F, 3));
    fixture.section_block(7, layer(1, 1, 8, 4, 2, text_word("BOT")));
    // The bars use reinforcement material 4 and layer flag 1, which ties them to the layer above;
    // the weld and the cut use material 3 and no layer flag.
    fixture.record(9, 7, damaged_element(104, 3, 0, 15))
        .record(9, 7, with_area(damaged_element(201, 4, 1, 15)))
        .record(9, 7, with_area(damaged_element(202, 4, 1, 17)))
        .record(9, 7, with_area(damaged_element(211, 4, 1, 15)))
        .record(9, 7, with_area(damaged_element(212, 4, 1, 17)))
        .record(9, 7, damaged_element(301, 3, 0, 19));
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_Qdb::scanRecordKinds(*db.getUpPt(), db.getIndex(), {});
    QVX_DBO_ItemList list(&db);
    for (const char* name : {"sect_wel._pLength", "sect_wel._pYa", "sect_wel._pThick", "sect_lrf._pLength",
                             "sect_lrf._pABew", "sect_lrf._pMinBew", "sect_crf._pABew", "sect_crf._pRadius",
                             "sect_lrp._pLength", "sect_lrp._pABew", "sect_crp._pABew", "sect_cut._pRang"}) {
        // A name that keeps no line passes this loop without a comparison. The checks after it
        // therefore require emptiness outright for two of the names.
        for (const std::string& text : shown(list, name)) {
            EXPECT_EQ(text, "-") << name;
        }
    }
    // The cut's layer word held the integer -99999: it has no layer, so the item alone keeps no line, where it
    // showed layer 99999.
    EXPECT_TRUE(shown(list, "sect_cut._pRang").empty());
    EXPECT_TRUE(shown(list, "sect_lrf._pABew").empty());
}

}  // namespace
}  // namespace qvx::dbo::test
