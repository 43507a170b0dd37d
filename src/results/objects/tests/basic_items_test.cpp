// Basic items: classifying, reading and scanning the words of a record, directions, filters, heads.

#include <gmock/gmock.h>
#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/range_filters.h>

#include <bit>
#include <vector>

namespace qvx::dbo::test {
namespace {

// Any dimension used here falls into one of three kinds: this one marks real values, 0 and -99999
// integers, and -22 a text.
constexpr int real_dim = 1001;
constexpr float undefined = -99999.0f;

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

// Records are arrays of 32-bit words, so a real is stored by its bit pattern and not converted to
// an integer.
std::int32_t real(float value) {
    return std::bit_cast<std::int32_t>(value);
}

// Makes an item that reads lenVal words from word pos of a record. A head passed in gets the item
// as one of its columns.
std::unique_ptr<QVX_DBO_ItemBasic> column(int pos, int lenVal, int dim = real_dim, int rich = 0,
                                          QVX_DBO_ItemHead* head = nullptr, const QString& name = "node.nr",
                                          int minChkLevel = 143) {
    return std::make_unique<QVX_DBO_ItemBasic>(id_of(name), QString(), "x", QString(), "x", dim, rich, 0, minChkLevel,
                                               -10000013, lenVal, head, strcItemId{}, pos);
}

/// A read request over `record` writing into `row`.
strcDBO_Qdb_Get request_over(std::vector<std::int32_t>& record, std::vector<dboReadVal>& row) {
    // The request keeps plain pointers into both vectors. They must outlive it and must not grow,
    // but values changed in place are seen by the next read.
    strcDBO_Qdb_Get request;
    request.buffer = record.data();
    request.recordWords = static_cast<int>(record.size());
    request.row = row.data();
    return request;
}

// The code is a sum: 2 for a present value, 64 for a zero, 128 for an undefined one and 256 for
// words beyond the record. 32 is added when no value is present at all, so all zero is 64 + 32 =
// 96 and all undefined is 128 + 32 = 160.
TEST(BasicItemValues, ClassifiesPresentZeroUndefinedAndMissingWords) {
    struct Case {
        std::vector<std::int32_t> record;
        int pos;
        int lenVal;
        int dim;
        int code;
    };
    // Undefined is matched exactly and by the item's type. Reals near 99999 are 1/128 apart, so
    // -99999.0078 is the next one and counts as present. A text is judged as a whole, and a word
    // of -99999 inside it is ordinary content.
    const Case cases[] = {
        {{real(1)}, 1, 1, real_dim, 288},                           // the record ends before the item
        {{0, 0, 0}, 0, 3, real_dim, 96},                            // all zero
        {{real(1.5f), real(undefined), 0}, 0, 3, real_dim, 194},    // 2 + 128 + 64
        {{real(1.5f)}, 0, 3, real_dim, 258},                        // two words beyond the record
        {{real(undefined), real(undefined)}, 0, 2, real_dim, 160},  // all undefined
        {{0, 0, 7, -99999}, 0, 4, -22, 2},                          // a text counts as a whole
        {{0, 0, 0, 0}, 0, 4, -22, 96},
        {{-99999, 5}, 0, 2, 0, 130},      // an integer item
        {{real(undefined)}, 0, 1, 0, 2},  // -99999.0 is no integer -99999
        {{-99999}, 0, 1, -99999, 160},    // no dimension counts as integer
        {{std::bit_cast<std::int32_t>(std::numeric_limits<float>::quiet_NaN())}, 0, 1, real_dim, 2},
        {{real(-0.0f)}, 0, 1, real_dim, 96},           // zero in either sign
        {{real(-0.0f), real(2)}, 0, 2, real_dim, 66},  // 2 + 64
        {{real(1e-45f)}, 0, 1, real_dim, 2},           // the least real above zero is no zero
        {{real(-99999.0078f)}, 0, 1, real_dim, 2},     // the real next to the undefined value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code);
        EXPECT_EQ(classifyItemValues(c.record.data(), static_cast<int>(c.record.size()), c.pos, c.lenVal, c.dim),
                  c.code);
    }
}

TEST(BasicItemRead, CopiesAcceptedValuesIntoItsSlots) {
    // The item covers words 1 to 3, so the 9 in word 0 belongs to something else and must not be
    // copied.
    auto item = column(1, 3);
    item->setCurResultPos(2);
    std::vector<std::int32_t> record{9, real(1), real(2), real(3)};
    std::vector<dboReadVal> row(5, dboReadVal::of_integer(77));
    auto request = request_over(record, row);
    EXPECT_EQ(item->read(request), 0);
    // Values are written as consecutive 32-bit words from the item's first slot, so they are read
    // back through a word pointer and not slot by slot.
    const auto* words = reinterpret_cast<const std::int32_t*>(row.data() + 2);
    EXPECT_THAT(std::vector<std::int32_t>(words, words + 3), testing::ElementsAre(real(1), real(2), real(3)));
    // Slots before the result position keep the 77 they were filled with.
    EXPECT_EQ(row[0].integer(), 77);
    // After a read the item keeps the code of the values it found, here 2 for all present.
    EXPECT_EQ(item->getErrorRead(), 2);
}

TEST(BasicItemRead, AnswersByTheCodeAndTheInputLevel) {
    struct Case {
        std::vector<std::int32_t> record;
        int dim;
        int level;
        int answer;
        std::int32_t slot;  ///< the first slot's word afterwards
    };
    // In these cases a code passes when it is not above the level: 2 passes at level 2 but not at
    // level 1, and 160 fails at 143. The exception is 96 at level 95, which real values pass and
    // integers do not. A refused read leaves the slot at 77.
    const Case cases[] = {
        {{9}, real_dim, 143, -2, 77},                   // 288: nothing copied
        {{9, 0}, real_dim, 95, 0, 0},                   // 96 passes level 95 for real values
        {{9, 0}, 0, 95, -3, 77},                        // but not for integers
        {{9, real(undefined)}, real_dim, 143, -2, 77},  // 160
        {{9, real(4)}, real_dim, 2, 0, real(4)},
        {{9, real(4)}, real_dim, 1, -2, 77},  // level 1 accepts no values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record.size() << " " << c.dim << " " << c.level);
        auto item = column(1, 1, c.dim, 0, nullptr, "node.nr", 95);
        EXPECT_EQ(item->setNewInputLevel(c.level), c.level);
        // A request points to words it could write to, and the cases are const, so each run works
        // on a copy.
        auto record = c.record;
        std::vector<dboReadVal> row(1, dboReadVal::of_integer(77));
        auto request = request_over(record, row);
        EXPECT_EQ(item->read(request), c.answer);
        EXPECT_EQ(row[0].integer(), c.slot);
    }
}

TEST(BasicItemRead, ZeroesThePartlyMissingValuesItAccepts) {
    auto item = column(1, 3, real_dim, 1526);
    // One word of three is there, which gives 256 + 2 = 258. Level 287 lets that through.
    item->setNewInputLevel(287);
    item->setCurResultPos(0);
    item->setCurDirectionPos(3);
    std::vector<std::int32_t> record{9, real(1)};
    std::vector<dboReadVal> row(6, dboReadVal::of_integer(77));
    auto request = request_over(record, row);
    EXPECT_EQ(item->read(request), 0);  // 258 at level 287
    const auto* words = reinterpret_cast<const std::int32_t*>(row.data());
    // The one present value is zeroed along with the missing ones, so a row never holds half a
    // vector. The direction is zeroed as well, since its words lie beyond the record too.
    EXPECT_THAT(std::vector<std::int32_t>(words, words + 3), testing::Each(0));
    const auto* directions = reinterpret_cast<const std::int32_t*>(row.data() + 3);
    EXPECT_THAT(std::vector<std::int32_t>(directions, directions + 3), testing::Each(0));
}

TEST(BasicItemRead, CopiesOnlyTheWordsOfATextTheRecordHolds) {
    constexpr int text_dim = -22;
    constexpr std::int32_t stale = 555;
    auto item = column(1, 4, text_dim);
    item->setCurResultPos(0);
    std::vector<std::int32_t> record{9, 0x41424344, 0, stale, stale};
    std::vector<dboReadVal> row(4, dboReadVal::of_integer(77));
    auto request = request_over(record, row);
    // The buffer still holds five words, but only the first three count. Words 3 and 4 of the text
    // must become 0, not 555.
    request.recordWords = 3;            // the last two words are left over from a longer record
    EXPECT_EQ(item->read(request), 0);  // a text with one present word counts as present whole
    const auto* words = reinterpret_cast<const std::int32_t*>(row.data());
    EXPECT_THAT(std::vector<std::int32_t>(words, words + 4), testing::ElementsAre(0x41424344, 0, 0, 0));
}

TEST(BasicItemRead, AStartBeforeTheRecordReadsNothingBeforeIt) {
    constexpr int text_dim = -22;
    // The text would begin one word before the record and end with its last word, so three of its
    // four words exist.
    auto item = column(-1, 4, text_dim);
    item->setCurResultPos(0);
    // The word before the record's first would be this one, outside the words delivered.
    std::vector<std::int32_t> words{0x5A5A5A5A, 0x41424344, 0x45464748, 0};
    std::vector<dboReadVal> row(2, dboReadVal::of_integer(77));
    strcDBO_Qdb_Get request;
    // The buffer starts at the second element, which puts 0x5A5A5A5A directly in front of the
    // record. If the read reached back, that word would show up first in the result.
    request.buffer = words.data() + 1;
    request.recordWords = 3;
    request.row = row.data();
    EXPECT_EQ(item->read(request), 0);
    const auto* values = reinterpret_cast<const std::int32_t*>(row.data());
    // The missing first word is written as 0 and the others keep their places, instead of moving
    // up by one.
    EXPECT_THAT(std::vector<std::int32_t>(values, values + 4), testing::ElementsAre(0, 0x41424344, 0x45464748, 0));
}

TEST(BasicItemDirection, FollowsTheDirectionCode) {
    struct Case {
        int rich;
        int wordPos;
        int count;
        bool with;
    };
    // The hundreds of the code give the first word of the direction, whatever its sign: 1512 and
    // -1526 start at word 15, 314 at word 3. The last two digits give the count, where 12 means
    // one word, 14 two and 26 three. Codes without hundreds, such as 5 and 27, carry no direction.
    for (const Case& c : {Case{1512, 15, 1, true}, Case{-1526, 15, 3, true}, Case{5, 0, 0, false},
                          Case{314, 3, 2, true}, Case{27, 0, 0, false}}) {
        SCOPED_TRACE(c.rich);
        auto item = column(0, 1, real_dim, c.rich);
        EXPECT_EQ(item->setWithDirection(true), c.with);
        item->setCurDirectionPos(4);
        int count = -1;
        EXPECT_EQ(item->getCurDirectionPos(&count), 4);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(QVX_DBO_ItemBasic::directionWordPos(c.rich), c.wordPos);
    }
}

TEST(BasicItemDirection, CopiesOnlyTheDirectionWordsTheRecordHolds) {
    auto item = column(0, 1, real_dim, 326);  // words 3 to 5
    item->setCurDirectionPos(1);
    // The record ends with word 4, so of the direction words 3 to 5 the last is missing and
    // becomes 0.
    std::vector<std::int32_t> record{real(2), 0, 0, 31, 32};
    std::vector<dboReadVal> row(3, dboReadVal::of_integer(77));
    auto request = request_over(record, row);
    EXPECT_EQ(item->read(request), 0);
    const auto* directions = reinterpret_cast<const std::int32_t*>(row.data() + 1);
    EXPECT_THAT(std::vector<std::int32_t>(directions, directions + 3), testing::ElementsAre(31, 32, 0));
    auto beyond = column(0, 1, real_dim, 926);  // words 9 to 11, beyond the record
    beyond->setCurDirectionPos(1);
    // The row still holds 31 and 32 from the read before, so the zeros show that a direction
    // wholly beyond the record is overwritten and not skipped. The value itself is present, and
    // the read succeeds.
    EXPECT_EQ(beyond->read(request), 0);
    EXPECT_THAT(std::vector<std::int32_t>(directions, directions + 3), testing::Each(0));
}

TEST(BasicItemScan, ScansUntilAcceptableValuesAreFound) {
    auto item = column(1, 1);
    // The item starts as not yet scanned. A record without the value answers -2 and leaves it
    // open, so the next record is still looked at.
    item->setScanStatus(false);
    std::vector<std::int32_t> missing{9};
    std::vector<std::int32_t> present{9, real(3)};
    std::vector<dboReadVal> row(1);
    auto first = request_over(missing, row);
    auto second = request_over(present, row);
    item->setErrUpScan({2, 9999, 143, 1, 9999});
    EXPECT_EQ(item->scan(first), -2);
    EXPECT_EQ(item->scan(second), 0);
    // The code kept is that of the record that succeeded, not the 288 of the first one.
    EXPECT_EQ(item->getErrorScan(), 2);
}

/// A filter of two items that rejects every row it is asked about.
class RejectingPairFilter : public QVX_DBO_Filter {
  public:
    RejectingPairFilter(const strcItemId& id, int classId) : QVX_DBO_Filter(id, classId) {}
    // The copy has to be of this class and keep the class id. A copied filter of another type
    // would no longer reject, and the test would prove nothing.
    QVX_DBO_Filter* copy() const override { return new RejectingPairFilter(*this); }
    int check(const void*, int) const override { return filter_answer::reject; }
};

TEST(BasicItemFilter, RejectsByItsOwnFiltersButLeavesPairFiltersToTheRecordLoop) {
    auto item = column(0, 1, 0);
    std::vector<std::int32_t> record{5};
    std::vector<dboReadVal> row(1);
    auto request = request_over(record, row);

    QVX_DBO_FilterIntRange range(item->getItemId());
    // The range is 10 to 20, so a value of 5 is rejected with answer 3, and 15 passes.
    range.set(strcDBO_IntRange{10, 20, 1});
    QVX_DBO_FilterSet ranges(&range, 0);
    item->setFilter(&ranges, 1);
    item->setPosLenForCheck();
    EXPECT_EQ(item->read(request), 3);
    // The request points at this same record, so the new value is read without making another
    // request.
    record[0] = 15;
    EXPECT_EQ(item->read(request), 0);

    // The filter would reject anything, yet the read answers 0: filters of these two classes are
    // not asked while a single item is read.
    for (const int pairClass : {QVX_DBO_Filter::int_pair_set_class, QVX_DBO_Filter::mix_pair_set_class}) {
        RejectingPairFilter pair(item->getItemId(), pairClass);
        QVX_DBO_FilterSet pairs(&pair, 0);
        item->setFilter(&pairs, 0);
        EXPECT_EQ(item->read(request), 0);
    }
    // The same filter under a single-item class does reject. What decides is the class id and not
    // the filter's own check.
    RejectingPairFilter single(item->getItemId(), QVX_DBO_Filter::int_class);
    QVX_DBO_FilterSet singles(&single, 0);
    item->setFilter(&singles, 0);
    EXPECT_EQ(item->read(request), 3);
    item->setFilter(nullptr, 0);
    EXPECT_EQ(item->getFilter(), nullptr);
}

TEST(BasicItemFilter, TakesOnlyTheFiltersOfItsOwnItemInMode1) {
    auto item = column(0, 1, 0);
    QVX_DBO_FilterIntRange mine(item->getItemId());
    QVX_DBO_FilterIntRange other(id_of("node.x"));
    QVX_DBO_FilterSet set(&other, 0);
    item->setFilter(&set, 1);
    // Mode 1 finds nothing for this item in the set, and the item then holds no filter set at all
    // instead of an empty one.
    EXPECT_EQ(item->getFilter(), nullptr);
    set.add(&mine);
    item->setFilter(&set, 1);
    ASSERT_NE(item->getFilter(), nullptr);
    EXPECT_EQ(item->getFilter()->size(), 1u);
    // Mode 0 takes the set as it is, including the filter that names another item.
    item->setFilter(&set, 0);
    EXPECT_EQ(item->getFilter()->size(), 2u);
    // Its own set handed back is copied before the old one goes.
    for (const int mode : {0, 1}) {
        // The argument is the set the item owns, so releasing it before copying would read freed
        // memory. Mode 0 keeps both filters, then mode 1 keeps only the item's own: 2 - 0 and 2 -
        // 1.
        item->setFilter(item->getFilter(), mode);
        ASSERT_NE(item->getFilter(), nullptr);
        EXPECT_EQ(item->getFilter()->size(), 2u - mode);
    }
}

TEST(BasicItemHead, AReferenceEntersNoHeadAndEveryItemLeavesItsHeadsWhenDestroyed) {
    QVX_DBO_ItemHead head(id_of("node"), QString(), "h", QString(), "h", 0, 511, -10000013, 10, 100, -10000013, "NODE",
                          0, 0, nullptr, nullptr, nullptr, 1);
    auto origin = column(1, 1, real_dim, 0, &head, "node.x");
    EXPECT_TRUE(head.checkLink(origin.get()));
    EXPECT_EQ(origin->getKwh(), 100);
    EXPECT_EQ(origin->getEtypIdHead(), -10000013);
    // newRef returns a plain pointer, and the caller has to delete the object, which the
    // unique_ptr does here.
    auto ref = std::unique_ptr<QVX_DBO_ItemBasic>(static_cast<QVX_DBO_ItemBasic*>(origin->newRef()));
    // The reference has a position of its own, so moving it to 5 leaves the original at 1.
    ref->setPos(5);
    ref->setDefaultLongName("renamed");
    EXPECT_EQ(ref->getHeadDef(), &head);
    EXPECT_EQ(ref->getPos(), 5);
    EXPECT_FALSE(head.checkLink(ref.get()));
    EXPECT_EQ(origin->getPos(), 1);

    // A reference head shares the columns; once a column is gone, neither head lists it.
    auto headRef = std::unique_ptr<QVX_DBO_ItemHead>(static_cast<QVX_DBO_ItemHead*>(head.newRef()));
    auto second = column(2, 1, real_dim, 0, headRef.get(), "node.y");  // copies the reference head's columns
    EXPECT_TRUE(headRef->checkLink(origin.get()));
    // The new column is entered in the reference head alone. From here on the two heads have
    // separate lists that both still contain the first item.
    EXPECT_FALSE(head.checkLink(second.get()));
    // Destroying the item has to remove it from both lists, or each head would keep a pointer to
    // freed memory.
    origin.reset();
    EXPECT_FALSE(head.checkLink(ref.get()));
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator begin, end;
    // With its only column gone, the first head has nothing to iterate and answers false. The
    // reference head still has the second column.
    EXPECT_FALSE(head.getMapBasicItemIterators(&begin, &end));
    ASSERT_TRUE(headRef->getMapBasicItemIterators(&begin, &end));
    EXPECT_EQ(begin->first, second.get());
    EXPECT_EQ(std::distance(begin, end), 1);
}

TEST(BasicItemHead, ForgetsAHeadDestroyedBeforeIt) {
    auto head = std::make_unique<QVX_DBO_ItemHead>();
    auto item = column(0, 1, real_dim, 0, head.get());
    // The head is linked twice, once through the constructor and once through setHead. Both links
    // must be cleared when the head goes, as the two getters show.
    item->setHead(head.get());
    head.reset();
    EXPECT_EQ(item->getHeadDef(), nullptr);
    EXPECT_EQ(item->getHead(), nullptr);
    EXPECT_EQ(item->getKwh(), -99999);
    // Without a head the type id is -10000000, which differs from the -10000013 that these tests
    // pass in when they construct heads and items.
    EXPECT_EQ(item->getEtypIdHead(), -10000000);
}

TEST(BasicItemReference, UsesItsReferenceOnlyAtMarkedLevels) {
    // Built directly because column() passes an empty reference, while this item needs one to
    // node.x.
    auto item = std::make_unique<QVX_DBO_ItemBasic>(id_of("node.nr"), QString(), "x", QString(), "x", 0, 0, 0, 143, 0,
                                                    1, nullptr, id_of("node.x"), 0);
    EXPECT_TRUE(item->hasReference());
    EXPECT_EQ(item->getReference(), "node.x");
    struct Case {
        int level;
        bool used;
    };
    // 143 + 1 = 144 = 128 + 16 uses the reference, and so does 15 + 1 = 16. 40 + 1 = 41 lacks the
    // 16. 1039 + 1 = 1040 has it but lies above the limit.
    for (const Case& c : {Case{143, true}, Case{40, false}, Case{15, true}, Case{1039, false}}) {
        SCOPED_TRACE(c.level);
        item->setNewInputLevel(c.level);  // used where level + 1 has bit 16, below 1024
        EXPECT_EQ(item->useReference(), c.used);
    }
    strcItemId lowOnly;
    // An id with only its low part set does not count as a reference, and setting it takes the
    // place of node.x.
    lowOnly.itemLow = 5;
    item->setReference(lowOnly);
    EXPECT_FALSE(item->hasReference());
}

}  // namespace
}  // namespace qvx::dbo::test
