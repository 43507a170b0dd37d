/*
 * Checks line items built in memory, without reading any record: their allocation and release, the
 * references between them, copying, secondary axes and control points. A LineHandle holds an item,
 * and so does a reference from another line, while ref_count counts the referring lines alone. The
 * tests connect references first and then copy, clear or release, checking counts and geometry
 * afterwards. The number of living items belongs to the shared geometry store, so it is compared
 * with its value at the start of a test.
 */
#include "qvx/geo/storage/line_item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "qvx/geo/storage/geometry_store.h"

namespace qvx::geo {
namespace {

using ::testing::ElementsAre;

long long line_items() {
    return geometry_store().counts.lines;
}

// Fills by hand the fields that reading would otherwise derive, so type, nseg, smax and the
// segment must agree. The line runs along x from the origin, which makes its length show up both
// in smax and in the end point's x.
LineHandle straight_line(int number, double length) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, number);
    line->type = line_type::straight;
    line->nseg = 1;
    line->smax = length;
    LineSegment segment;
    segment.type = 1;
    segment.s1 = length;
    segment.p1 = {length, 0, 0};
    segment.t0 = segment.t1 = {1, 0, 0};
    line->geo = {segment};
    return line;
}

// Keeps the stored order, so a comparison with the result checks the sorting too.
std::vector<int> letters(const Line& line) {
    std::vector<int> ids;
    for (const SecondaryAxis& axis : line.sec) {
        ids.push_back(axis.id);
    }
    return ids;
}

TEST(LineItem, StartsUndefinedAndCountsItsItems) {
    const int before = line_items();
    LineHandle line = QDB_GEO_GLN_ALLOCATE(4, line_kind::axis, 1000007);
    EXPECT_EQ(line_items(), before + 1);
    EXPECT_EQ(line->slot, 4);
    EXPECT_EQ(line->kind, 3);
    EXPECT_EQ(line->nr, 1000007);
    EXPECT_EQ(line->type, -1);
    EXPECT_EQ(line->options, -1);
    // The handle held here is not counted: only references from other lines raise this number.
    EXPECT_EQ(line->ref_count, 0);
    EXPECT_EQ(line->secondary, 0);
    EXPECT_THAT(line->attr, ElementsAre(0, 0));
    EXPECT_TRUE(line->geo.empty());
    EXPECT_FALSE(line->list.has_value());
    EXPECT_FALSE(line->ref);
    // Takes the handle itself and leaves it null; the item goes because nothing else holds it.
    QDB_GEO_GLN_DEALLOCATE(line);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(line_items(), before);
}

TEST(LineItem, ClearDropsTheListsAndKeepsTheRest) {
    LineHandle base = straight_line(1, 5);
    LineHandle line = straight_line(2, 10);
    QDB_GEO_GLN_CONNECT_REF(*line, base);
    line->list = std::vector<std::int32_t>{3, 4};
    line->knot = {0, 1};
    QDB_GEO_GLN_CLEAR(*line);
    EXPECT_EQ(line->type, line_type::undefined);
    EXPECT_TRUE(line->geo.empty());
    EXPECT_TRUE(line->knot.empty());
    EXPECT_FALSE(line->list.has_value());
    EXPECT_EQ(line->nr, 2);
    // The end station outlives the segments it came from, so a cleared line still shows its old
    // domain.
    EXPECT_EQ(line->smax, 10);
    EXPECT_EQ(line->ref.get(), base.get());
}

TEST(LineItem, AReferredItemLivesUntilItsLastReferrerGoes) {
    const int before = line_items();
    LineHandle base = straight_line(1, 5);
    LineHandle first = straight_line(2, 5);
    LineHandle second = straight_line(3, 5);
    QDB_GEO_GLN_CONNECT_REF(*first, base);
    QDB_GEO_GLN_CONNECT_REF(*second, base);
    EXPECT_EQ(base->ref_count, 2);

    // Deallocating nulls the handle, so the base is watched through a raw pointer, which is valid
    // only while a referring line still holds the item.
    Line* base_item = base.get();
    QDB_GEO_GLN_DEALLOCATE(base);
    // All three items still live, since both referring lines hold the base.
    EXPECT_EQ(line_items(), before + 3);
    QDB_GEO_GLN_DEALLOCATE(first);
    EXPECT_EQ(base_item->ref_count, 1);
    EXPECT_EQ(second->ref->smax, 5);
    QDB_GEO_GLN_DEALLOCATE(second);
    // Releasing the last referring line takes the base with it, so two items go at once.
    EXPECT_EQ(line_items(), before);
}

TEST(LineItem, ReconnectingLowersTheFirstReferencesCount) {
    LineHandle first = straight_line(1, 5);
    LineHandle second = straight_line(2, 5);
    LineHandle line = straight_line(3, 5);
    EXPECT_TRUE(QDB_GEO_GLN_CONNECT_REF(*line, first));
    EXPECT_TRUE(QDB_GEO_GLN_CONNECT_REF(*line, second));
    // The second connection first gives up the old reference: the first base goes from 1 back to 0
    // and the second from 0 to 1.
    EXPECT_EQ(first->ref_count, 0);
    EXPECT_EQ(second->ref_count, 1);
    EXPECT_EQ(line->ref.get(), second.get());
}

TEST(LineItem, RefusesAReferenceThatClosesACycle) {
    LineHandle a = straight_line(1, 5);
    LineHandle b = straight_line(2, 5);
    LineHandle c = straight_line(3, 5);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*a, b));
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*b, c));
    // The chain runs a to b to c, so c to a would close it, and following it would never end. A
    // line referring to itself is the shortest such cycle. A refused connection returns false and
    // leaves both the reference and the count untouched.
    EXPECT_FALSE(QDB_GEO_GLN_CONNECT_REF(*c, a));
    EXPECT_FALSE(QDB_GEO_GLN_CONNECT_REF(*a, a));
    EXPECT_FALSE(c->ref);
    EXPECT_EQ(a->ref_count, 0);
    EXPECT_EQ(&chain_end(*a), c.get());
}

TEST(LineItem, CopyFollowingTheChainTakesTheEndsGeometryWithoutReference) {
    LineHandle base = straight_line(1, 8);
    base->knot = {0, 0, 8};
    base->atb = {AlignmentEntry{121}};
    LineHandle referring = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 2);
    QDB_GEO_GLN_CONNECT_REF(*referring, base);
    LineHandle target = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 3);
    // Values unlike those of a new item, whose options are -1, so that the checks below show the
    // copy leaving them alone.
    target->closed = 1;
    target->options = 0;

    QDB_GEO_GLN_COPY(*referring, *target, true);
    EXPECT_FALSE(target->ref);
    EXPECT_EQ(target->nr, 3);
    EXPECT_EQ(target->options, 0);
    EXPECT_EQ(target->closed, 1);
    EXPECT_EQ(target->type, line_type::straight);
    ASSERT_EQ(target->geo.size(), 1u);
    EXPECT_EQ(target->geo[0].p1.x, 8);
    EXPECT_THAT(target->knot, ElementsAre(0, 0, 8));
    // The base has one alignment entry, but the copy does not carry it over.
    EXPECT_TRUE(target->atb.empty());
    EXPECT_EQ(base->ref_count, 1);
}

TEST(LineItem, CopyWithoutFollowingSharesTheReferenceAndDropsTheOldOne) {
    LineHandle base = straight_line(1, 8);
    LineHandle old_base = straight_line(4, 2);
    LineHandle referring = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 2);
    QDB_GEO_GLN_CONNECT_REF(*referring, base);
    LineHandle target = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 3);
    QDB_GEO_GLN_CONNECT_REF(*target, old_base);

    QDB_GEO_GLN_COPY(*referring, *target);
    EXPECT_EQ(target->ref.get(), base.get());
    // One count comes from the referring line and one from the target, which now shares its
    // reference.
    EXPECT_EQ(base->ref_count, 2);
    EXPECT_EQ(old_base->ref_count, 0);

    // A source that lives only through the target's reference survives the copy.
    LineHandle only_referred = straight_line(5, 3);
    Line* only = only_referred.get();
    QDB_GEO_GLN_CONNECT_REF(*target, only_referred);
    // From here the target's reference alone keeps the item alive. The copy replaces that very
    // reference, so the source must be held or read before it is dropped. Afterwards the raw
    // pointer must not be used, as the last holder is gone.
    only_referred.reset();
    QDB_GEO_GLN_COPY(*only, *target);
    EXPECT_FALSE(target->ref);
    EXPECT_EQ(target->smax, 3);
}

TEST(LineItem, CopyOntoItselfChangesNothing) {
    LineHandle line = straight_line(1, 8);
    line->list = std::vector<std::int32_t>{7};
    QDB_GEO_GLN_COPY(*line, *line);
    EXPECT_EQ(line->type, line_type::straight);
    EXPECT_EQ(line->geo.size(), 1u);
    EXPECT_TRUE(line->list.has_value());

    LineHandle referring = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 2);
    QDB_GEO_GLN_CONNECT_REF(*referring, line);
    // Following the chain from the source ends at the target itself, so emptying the target before
    // reading would lose the only geometry.
    QDB_GEO_GLN_COPY(*referring, *line, true);
    EXPECT_EQ(line->geo.size(), 1u);

    // Onto the item the source refers to, whose geometry the source shows: nothing either.
    QDB_GEO_GLN_COPY(*referring, *line);
    EXPECT_EQ(line->type, line_type::straight);
    EXPECT_EQ(line->geo.size(), 1u);
    EXPECT_FALSE(line->ref);
    LineHandle outer = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 3);
    QDB_GEO_GLN_CONNECT_REF(*outer, referring);
    // The outer line refers to the target, so taking over its reference would make the target
    // refer to itself.
    QDB_GEO_GLN_COPY(*outer, *referring);
    EXPECT_EQ(referring->ref.get(), line.get()) << "a link of the chain keeps its own reference";
}

TEST(LineItem, SecondaryAxesStaySortedByLetter) {
    LineHandle line = straight_line(1, 8);
    SecondaryAxis axis;
    // A new secondary axis has no valid letter yet and is refused with -1. Otherwise the answer is
    // the position counted from 1.
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), -1);
    axis.id = 3;
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), 1);
    axis.id = 1;
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), 1);
    axis.id = 2;
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), 2);
    EXPECT_THAT(letters(*line), ElementsAre(1, 2, 3));
    axis.id = 26;
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), 4);
    axis.id = 5;
    // Letter 5 goes in before 26 and takes position 4, moving 26 to position 5.
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), 4);
    EXPECT_THAT(letters(*line), ElementsAre(1, 2, 3, 5, 26));

    axis.id = 2;
    axis.dy = 1.5;
    // A letter already present is replaced in place: the size stays 5, and position 2 is index 1.
    EXPECT_EQ(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, axis), 2);
    EXPECT_EQ(line->sec.size(), 5u);
    EXPECT_EQ(line->sec[1].dy, 1.5);
}

TEST(LineItem, ControlPointsAreColumnsOfTheirTypesRows) {
    EXPECT_EQ(control_rows_for(line_type::nurbs), 3);
    EXPECT_EQ(control_rows_for(line_type::rational_nurbs), 4);
    EXPECT_EQ(control_rows_for(line_type::rational_nurbs_7), 7);
    EXPECT_EQ(control_rows_for(line_type::arcs), 0);

    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    line->cpt_rows = 4;
    // Stored column by column, one point after another: row r of column c is at index c * 4 + r.
    // Row 3 of column 1 is index 7, which holds 2, and row 0 is index 4, which holds 4.
    line->cpt = {1, 2, 3, 1, 4, 5, 6, 2};
    EXPECT_EQ(line->cpt_columns(), 2);
    EXPECT_EQ(line->cpt_at(3, 1), 2);
    EXPECT_EQ(line->cpt_at(0, 1), 4);
}

}  // namespace
}  // namespace qvx::geo
