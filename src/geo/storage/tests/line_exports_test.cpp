// The exported line routines as a caller of the C face sees them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "line_fixture.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "storage_fixture.h"

using qvx::geo::Line;

// Passed by address across the C face, so the order and size of the fields have to match what the
// exported sort expects; the compiler cannot check that here.
struct Piece {
    int sense;
    int pt[2];
    float sta[2];
    Line* line;
};

extern "C" {
void QDB_GEO_DATA_mp_SORT_ADJ(Piece* list, const int* first, const int* last);
Line* QDB_GEO_DATA_mp_QDB_GEO_GLN_ALLOCATE(Line** item, const int* slot, const int* kind, const int* number);
void QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(Line** item);
void QDB_GEO_DATA_mp_QDB_GEO_GLN_CONNECT_REF(Line* item, Line* reference);
void QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(Line** result, const int* slot, const int* kind, const int* number,
                                     const int* options);
int QDB_GEO_DATA_mp_QDB_GEO_WRITE_GLN(const Line* item);
void QDB_GEOG_SLN_ORIGINS(const int* slot, const int* number, int* origins, int* count);
void QDB_GEOG_SLN_SUBDIV(const int* slot, const int* origin, int* count, int* lines, int* points, int* senses);
int QDB_GEO_DATA_mp_QDB_GEO_SLN_MATCH(const int* slot, const int* number, const int* candidate);
}

namespace qvx::geo {
namespace {

using namespace line_fixture;
using ::testing::ElementsAre;

class LineExports : public StorageTest {
  protected:
    // The count covers all lines alive in the store, so the test compares it with its value at the
    // start.
    static long long lines() { return geometry_store().counts.lines; }
};

TEST_F(LineExports, ACallersLinesLiveUntilTheCallerFreesThem) {
    const long long before = lines();
    const int slot = 0;
    const int kind = 31;
    const int base_number = 1;
    const int number = 2;
    Line* base = nullptr;
    Line* line = nullptr;
    QDB_GEO_DATA_mp_QDB_GEO_GLN_ALLOCATE(&base, &slot, &kind, &base_number);
    QDB_GEO_DATA_mp_QDB_GEO_GLN_ALLOCATE(&line, &slot, &kind, &number);
    ASSERT_TRUE(base && line);
    // From here the line holds on to its base, which ref_count shows as 1.
    QDB_GEO_DATA_mp_QDB_GEO_GLN_CONNECT_REF(line, base);
    EXPECT_EQ(base->ref_count, 1);
    QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(&base);
    EXPECT_EQ(base, nullptr);
    EXPECT_EQ(lines(), before + 2) << "the base lives while the line refers to it";
    // Freeing the last line that refers to the base releases the base too, so the count drops by
    // 2.
    QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(&line);
    EXPECT_EQ(lines(), before);

    put(31, 5, {single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    const int five = 5;
    const int own = 0;
    Line* read = nullptr;
    // The null slot stands for slot 0. With the option 0 the line belongs to the caller, who has
    // to free it as below.
    QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(&read, nullptr, &kind, &five, &own);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->smax, 1);
    EXPECT_EQ(QDB_GEO_DATA_mp_QDB_GEO_WRITE_GLN(read), 0);
    QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(&read);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(QDB_GEO_DATA_mp_QDB_GEO_WRITE_GLN(nullptr), 128);

    Line* kept = nullptr;
    QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(&kept, &slot, &kind, &five, nullptr);
    // Without options the answer is the very line in the slot's table, so the slot owns it and the
    // caller must not free it.
    EXPECT_EQ(kept, geometry_store().slot(0)->lines.find_raw(5));
}

TEST_F(LineExports, TheFlatTwinsTakeTheirCapacityInTheCount) {
    put(31, 11, {head(1, 2), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1)), list({10})});
    put(31, 12, {head(3, 2), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1)), list({10})});
    const int slot = 0;
    const int origin = 10;
    int count = 1;
    std::vector<int> chain_lines(1, -7);
    // Each line takes two entries here, its start and end point, so this array needs twice the
    // capacity.
    std::vector<int> points(2, -7);
    std::vector<int> senses(1, -7);
    QDB_GEOG_SLN_SUBDIV(&slot, &origin, &count, chain_lines.data(), points.data(), senses.data());
    EXPECT_EQ(count, 2);
    EXPECT_THAT(chain_lines, ElementsAre(11));
    EXPECT_THAT(points, ElementsAre(1, 2));

    const int number = 12;
    std::vector<int> origins(3, -7);
    count = -4;
    QDB_GEOG_SLN_ORIGINS(&slot, &number, origins.data(), &count);
    EXPECT_EQ(count, 0);
    // The call overwrote the count, so the capacity has to be set again before each use.
    count = 3;
    QDB_GEOG_SLN_ORIGINS(&slot, &number, origins.data(), &count);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(origins, ElementsAre(10, -7, -7));

    const int candidate = 10;
    EXPECT_EQ(QDB_GEO_DATA_mp_QDB_GEO_SLN_MATCH(nullptr, &number, &candidate), -1);
    const int other = 11;
    EXPECT_EQ(QDB_GEO_DATA_mp_QDB_GEO_SLN_MATCH(&slot, &number, &other), 0);
}

TEST_F(LineExports, OrdersAGivenRangeOfPieces) {
    Piece pieces[] = {{0, {9, 9}, {0, 0}, nullptr},
                      {0, {3, 2}, {0, 2}, nullptr},
                      {0, {1, 2}, {0, 1}, nullptr},
                      {0, {3, 4}, {0, 3}, nullptr}};
    // The range counts from 1 and includes both ends, so 2 to 4 means pieces[1] to pieces[3], and
    // the piece 9-9 ahead of it must stay untouched.
    const int first = 2;
    const int last = 4;
    // The pieces 3-2, 1-2 and 3-4 become the chain 1-2, 2-3, 3-4. The first of them has to be
    // turned round: its points swap, its sense goes from 0 to 1, and its stations 0, 2 become 2,
    // 0.
    QDB_GEO_DATA_mp_SORT_ADJ(pieces, &first, &last);
    EXPECT_THAT(pieces[0].pt, ElementsAre(9, 9));
    EXPECT_THAT(pieces[1].pt, ElementsAre(1, 2));
    EXPECT_THAT(pieces[2].pt, ElementsAre(2, 3));
    EXPECT_EQ(pieces[2].sense, 1);
    EXPECT_THAT(pieces[2].sta, ElementsAre(2.0f, 0.0f));
    EXPECT_THAT(pieces[3].pt, ElementsAre(3, 4));
}

}  // namespace
}  // namespace qvx::geo
