/*
 * Checks how structural lines are gathered under the origin numbers they name and how the queries
 * on origins answer. The line tests put records into the database of slot 0 and query by number; a
 * query on an origin builds the slot's subdivision map where there is none, and later queries
 * answer from it. Lines are therefore stored before the first query of a test. Further tests copy
 * and match the origins of lines and areas and read section words, and the last one builds a map
 * directly, without a database.
 */
#include "qvx/geo/storage/line_subdivision.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "line_fixture.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/structural_origins.h"
#include "qvx/q/printer.h"
#include "qvx/q/testkit/faults.h"
#include "storage_fixture.h"

namespace qvx::geo {
namespace {

using namespace line_fixture;
using ::testing::ElementsAre;

class Subdivision : public StorageTest {
  protected:
    /// Structural line `number` from point `from` to point `to`, naming `origins`.
    static void piece(int number, int from, int to, std::initializer_list<q::Word> origins, double length = 1) {
        // Every piece lies along x from the coordinate origin, whatever its points, so the chains
        // expected below follow from the point numbers alone; the length shows only in the
        // stations.
        std::vector<q::Record> records{head(from, to), single_segment(segment({0, 0, 0}, {length, 0, 0}, 0, length))};
        // Without origins the list record is left out altogether, which gives a line that belongs
        // to no group.
        if (origins.size() > 0) {
            records.push_back(list(origins));
        }
        put(31, number, records);
    }

    // The answer of one query: lines and senses have one entry per piece, points one more, because
    // n pieces in a row meet n + 1 points.
    struct Chain {
        int count = 0;
        std::vector<int> lines;
        std::vector<int> points;
        std::vector<int> senses;
    };

    static Chain chain(int origin, int capacity) {
        // The filler -7 is no line, point or sense used here, so an entry that still holds it was
        // not written by the query.
        Chain result{0, std::vector<int>(static_cast<std::size_t>(capacity), -7),
                     std::vector<int>(static_cast<std::size_t>(capacity) + 1, -7),
                     std::vector<int>(static_cast<std::size_t>(capacity), -7)};
        // The query takes its capacity from the sizes of the lists; the fixture has no other way
        // to pass it.
        result.count = QDB_GEO_SLN_SUBDIV(0, origin, {result.lines, result.points, result.senses});
        return result;
    }
};

TEST_F(Subdivision, OrdersThePiecesOfAnOriginIntoAChain) {
    piece(11, 1, 2, {10});
    // Runs against the chain, from 3 to 2, and is 2 long: the query has to turn it to get 1-2-3-4.
    piece(12, 3, 2, {10}, 2);
    piece(13, 3, 4, {10});
    const Chain found = chain(10, 5);
    EXPECT_EQ(found.count, 3);
    EXPECT_THAT(found.lines, ElementsAre(11, 12, 13, -7, -7));
    EXPECT_THAT(found.points, ElementsAre(1, 2, 3, 4, -7, -7));
    EXPECT_THAT(found.senses, ElementsAre(0, 1, 0, -7, -7));
    const SubdivisionEntry& reversed = geometry_store().slot(0)->subdivision->pieces(10)[1];
    // A turned piece has its stations swapped, so it runs from its far end at 2 back to 0.
    EXPECT_THAT(reversed.sta, ElementsAre(2.0f, 0.0f));

    // The map stays built: a query reads nothing from the database.
    q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
    EXPECT_EQ(chain(10, 5).lines, found.lines);
    const SubdivisionItem second = QDB_GEO_SLN_SUBDIV_ITEM(0, 10, 2);
    EXPECT_EQ(second.line, 12);
    EXPECT_THAT(second.points, ElementsAre(2, 3));
    EXPECT_EQ(second.sense, 1);
    EXPECT_EQ(QDB_GEO_SLN_SUBDIV_ITEM(0, 10, 0).line, 11);
    EXPECT_EQ(QDB_GEO_SLN_SUBDIV_ITEM(0, 10, 4).line, 0);
}

// Four piece ends meet at point 2, yet the walk 1-2-3-2-5 takes each piece once and in its own
// direction, so no sense is 1.
TEST_F(Subdivision, ListsEveryPieceOfABranchedGroupOnce) {
    piece(21, 1, 2, {20});
    piece(22, 2, 3, {20});
    piece(23, 3, 2, {20});
    piece(24, 2, 5, {20});
    const Chain found = chain(20, 4);
    EXPECT_EQ(found.count, 4);
    EXPECT_THAT(found.lines, ElementsAre(21, 22, 23, 24));
    EXPECT_THAT(found.senses, ElementsAre(0, 0, 0, 0));
}

TEST_F(Subdivision, StartsAClosedRingWithItsFirstPiece) {
    piece(33, 3, 1, {30});
    piece(31, 1, 2, {30});
    piece(32, 2, 3, {30});
    EXPECT_THAT(chain(30, 3).lines, ElementsAre(31, 32, 33));
}

TEST_F(Subdivision, AnswersByCapacityAndFallsBackToTheOriginsOwnLine) {
    for (int number = 41; number <= 45; ++number) {
        // Each line names two origins, so the same five pieces are filed under both 40 and 7, and
        // the map covers the numbers 7 to 40.
        piece(number, number, number + 1, {40, 7});
    }
    piece(5, 8, 9, {});
    piece(50, 1, 2, {});

    const Chain short_of_room = chain(40, 2);
    // Five pieces do not fit in two entries: the count is capacity + 1 = 3, which tells the caller
    // that there are more, and the lists hold the first two pieces. Capacity 0 instead asks for
    // the full count, 5.
    EXPECT_EQ(short_of_room.count, 3);
    EXPECT_THAT(short_of_room.lines, ElementsAre(41, 42));
    EXPECT_THAT(short_of_room.points, ElementsAre(41, 42, 43));
    EXPECT_EQ(chain(40, 0).count, 5);
    EXPECT_EQ(QDB_GEO_SLN_SUBDIV(0, 40, {}), 5) << "without lists the capacity is 0";
    EXPECT_EQ(chain(8, 0).count, 0) << "inside the map's range without pieces";
    EXPECT_EQ(chain(7, 5).count, 5);

    const Chain own = chain(5, 1);
    EXPECT_EQ(own.count, 1);
    EXPECT_THAT(own.lines, ElementsAre(5));
    EXPECT_THAT(own.points, ElementsAre(8, 9));
    EXPECT_THAT(own.senses, ElementsAre(-7)) << "senses untouched";
    EXPECT_EQ(chain(50, 0).count, 1) << "outside the map's range";
    EXPECT_EQ(chain(41, 1).count, 1) << "an origin without pieces answers with its own line";
    EXPECT_EQ(chain(20, 2).count, 0) << "nor a line of its number";
    EXPECT_EQ(chain(99, 2).count, 0);

    EXPECT_EQ(QDB_GEO_SLN_SUBDIV_ITEM(0, 50, 1).line, 50);
    EXPECT_EQ(QDB_GEO_SLN_SUBDIV_ITEM(0, 50, 2).line, 0);
    // Stepping starts from 0 and ends with 0, and gives the origins in ascending order although
    // the lines list 40 before 7.
    EXPECT_EQ(QDB_GEO_SLN_OMAP_NEXT(0, 0), 7);
    EXPECT_EQ(QDB_GEO_SLN_OMAP_NEXT(0, 7), 40);
    EXPECT_EQ(QDB_GEO_SLN_OMAP_NEXT(0, 40), 0);
}

TEST_F(Subdivision, BuildsNothingWhenNoLineNamesAnOrigin) {
    piece(1, 1, 2, {});
    EXPECT_EQ(QDB_GEO_SLN_OMAP_NEXT(0, 0), 0);
    EXPECT_FALSE(geometry_store().slot(0)->subdivision);
    EXPECT_EQ(chain(1, 1).count, 1);
}

// A map of only some lines would pass for complete in later queries, so a failed walk has to leave
// none.
TEST_F(Subdivision, BuildsNothingWhenTheDatabaseFailsDuringTheWalk) {
    piece(11, 1, 2, {10});
    piece(12, 3, 2, {10});
    piece(13, 3, 4, {10});
    // No key step can be read; or the first key step and the first line's records are read, the second
    // line's are not.
    for (const int reads_before_failure : {0, 3}) {
        SCOPED_TRACE(reads_before_failure);
        {
            q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
            EXPECT_NO_THROW(QDB_GEO_SLN_SUBDIV_INIT(0));
            // Proves that the walk really ran into the injected failure; otherwise the checks
            // below would say nothing about it.
            EXPECT_GE(faults.failures(), 1);
        }
        EXPECT_FALSE(geometry_store().slot(0)->subdivision) << "no map of the lines read before the failure";
        EXPECT_EQ(chain(10, 5).count, 3) << "the next query builds the whole map";
        // Drops the map just built so that the next round walks the database again; the stored
        // lines stay.
        geometry_store().reset();
    }
}

TEST_F(Subdivision, ListsTheMapWhenTracing) {
    piece(11, 1, 2, {10});
    piece(12, 3, 2, {10});
    geometry_store().debug = debug_bit::release_trace;
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back before the test ends.
    const q::LineSink previous = q::set_line_sink([&](std::string_view text) { lines.emplace_back(text); });
    QDB_GEO_SLN_SUBDIV_INIT(0);
    q::set_line_sink(previous);
    EXPECT_THAT(lines, ElementsAre("", "LIST OF SUBDIVIDED LINES:", "OLINE    10:     11    ->     12",
                                   "       PT:    1    2 -     2    3 ", " "));
}

TEST_F(Subdivision, CopiesTheOriginsOfALine) {
    piece(20, 1, 2, {5, 4, 3, 2, 1});
    piece(21, 1, 2, {});
    piece(22, 1, 2, {9});
    std::vector<std::int32_t> origins(3, -7);
    // Room for three of five origins gives the first three and the count 3; unlike the chain
    // query, nothing tells that more exist.
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(0, 20, origins), 3);
    EXPECT_THAT(origins, ElementsAre(5, 4, 3));
    origins.assign(10, -7);
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(std::nullopt, 20, origins), 5);
    EXPECT_THAT(origins, ElementsAre(5, 4, 3, 2, 1, -7, -7, -7, -7, -7));
    {
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
        EXPECT_EQ(QDB_GEO_SLN_ORIGINS(0, 20, origins), 5) << "found in the table again, not read";
    }
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(0, 21, origins), 0);
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(0, 0, origins), 0);
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(100, 20, origins), 0);
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(0, 20, {}), 0);
    EXPECT_EQ(QDB_GEO_SLN_ORIGINS(0, std::nullopt, origins), 1) << "a scan gives the last line's";
    EXPECT_EQ(origins[0], 9);
    EXPECT_EQ(geometry_store().slot(0)->lines.size(), 3);
}

TEST_F(Subdivision, MatchesALineByNumberOriginsAndReferenceChain) {
    constexpr int k = 600'000'000;
    constexpr int l = 700'000'000;
    put(3, l, {double_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    put(3, k, {reference(l)});
    put(31, 7, {reference(k), list({3, 4, k + 1, chain_candidate_threshold})});
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(0, 7, 7));
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(0, 7, 4));
    EXPECT_FALSE(QDB_GEO_SLN_MATCH(0, 7, 5));
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(std::nullopt, 7, k));
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(0, 7, l));
    EXPECT_FALSE(QDB_GEO_SLN_MATCH(0, 7, k + 1)) << "a large candidate is looked for on the chain only";
    // The list names both k + 1 and the threshold, but only the threshold matches.
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(0, 7, chain_candidate_threshold));
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(0, 0, 0));
    EXPECT_FALSE(QDB_GEO_SLN_MATCH(0, 0, 5));
    EXPECT_TRUE(QDB_GEO_SLN_MATCH(100, 8, 8));
}

TEST_F(Subdivision, CopiesAndMatchesTheOriginsOfAnArea) {
    records::AreaMainRecord main{};
    main.identifier = 10;
    main.axes[0] = main.axes[4] = main.axes[8] = 1;
    put(32, 12, {records::record_of(main)});
    // The negative first word makes area 13 refer to area 12, whose number is still no match
    // below.
    put(32, 13, {q::Record{-12, 0, 0, 0, 0}, list({3, 4, 5})});
    std::vector<std::int32_t> origins(2, -7);
    EXPECT_EQ(QDB_GEO_SAR_ORIGINS(0, 13, origins), 2);
    EXPECT_THAT(origins, ElementsAre(3, 4));
    EXPECT_EQ(QDB_GEO_SAR_ORIGINS(0, 12, origins), 0);
    EXPECT_EQ(QDB_GEO_SAR_ORIGINS(-1, 13, origins), 0);
    EXPECT_TRUE(QDB_GEO_SAR_MATCH(0, 13, 5));
    EXPECT_TRUE(QDB_GEO_SAR_MATCH(0, 13, 13));
    EXPECT_FALSE(QDB_GEO_SAR_MATCH(0, 13, 12)) << "a small candidate is looked for among the origins only";
    EXPECT_TRUE(QDB_GEO_SAR_MATCH(100, 9, 9));
}

TEST_F(Subdivision, ReadsTheWordsOfASectionRecord) {
    // The answer is words 10 and 11 of the first record followed by words 4 to 7 of the second: 5,
    // 6, then 1 to 4.
    put(9, 3,
        {q::testkit::RecordBuilder(std::size_t{12}).integer(10, 5).integer(11, 6).record(),
         q::Record{4, 0, 0, 0, 1, 2, 3, 4}});
    // A record too short to hold the words gives six zeros, the same as section 5, which is not
    // stored.
    put(9, 4, {q::Record{1}});
    EXPECT_THAT(QDB_GEO_GET_SECT(0, 3), ElementsAre(5, 6, 1, 2, 3, 4));
    EXPECT_THAT(QDB_GEO_GET_SECT(0, 4), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_THAT(QDB_GEO_GET_SECT(0, 5), ElementsAre(0, 0, 0, 0, 0, 0));
}

// Origins numbered without gaps are found by their distance from the first; the rest by a search. Each origin
// answers its own pieces, and a number without pieces (below, between or beyond them) none.
TEST(SubdivisionMap, FindsThePiecesOfEachOriginWithAndWithoutGaps) {
    for (const std::vector<int>& origins : {std::vector<int>{3, 4, 5, 6}, std::vector<int>{-2, 1, 2, 7, 40}}) {
        std::map<int, std::vector<SubdivisionEntry>> groups;
        for (const int origin : origins) {
            // Odd origins get two pieces and even ones one, so neighbouring groups differ in size:
            // 3 has 300 and 301, 4 has 400. A group cut at the wrong place would show in the
            // numbers.
            for (int piece = 0; piece <= (origin & 1); ++piece) {
                SubdivisionEntry entry;
                entry.nr = origin * 100 + piece;
                groups[origin].push_back(entry);
            }
        }
        const LineSubdivision map(groups);
        for (int origin = -4; origin <= 42; ++origin) {
            std::vector<int> numbers;
            for (const SubdivisionEntry& piece : map.pieces(origin)) {
                numbers.push_back(piece.nr);
            }
            std::vector<int> expected;
            // Asking first keeps the subscript below from adding an empty group for a number
            // without pieces.
            if (groups.contains(origin)) {
                for (const SubdivisionEntry& piece : groups[origin]) {
                    expected.push_back(piece.nr);
                }
            }
            EXPECT_EQ(numbers, expected) << "origin " << origin;
        }
    }
}

}  // namespace
}  // namespace qvx::geo
