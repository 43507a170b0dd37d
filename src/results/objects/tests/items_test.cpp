// The item base: definitions shared with references, status codes, check levels, key-word-list bits, names.

#include <gmock/gmock.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_keys.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_record.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/testkit/fresh_process.h>

#include "dbo_test_support.h"

namespace qvx::dbo::test {
namespace {

strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

/// A catalogue item without head: float values (dimension 1001) at word 3.
std::unique_ptr<QVX_DBO_ItemBasic> item(int dim = 1001, int minChkLevel = 143, const QString& refShort = {},
                                        const QString& defaultShort = "|0:Knoten|1:Node") {
    // The blanks around the long name are there for ItemNames, which expects them trimmed. The
    // last argument is the word position that getPos gives back.
    return std::make_unique<QVX_DBO_ItemBasic>(id_of("node.nr"), refShort, defaultShort, QString(), " long name ", dim,
                                               0, 0, minChkLevel, -10000013, 1, nullptr, strcItemId{}, 3);
}

// newRef hands over an object that the caller has to delete, so it goes straight into a
// unique_ptr.
std::unique_ptr<QVX_DBO_ItemBasic> reference(QVX_DBO_ItemBasic& origin) {
    return std::unique_ptr<QVX_DBO_ItemBasic>(static_cast<QVX_DBO_ItemBasic*>(origin.newRef()));
}

TEST(ItemKeys, AreThePackedTextsOfTheirKeys) {
    EXPECT_EQ(record_keys::beam_rfc, id_of("beam_rfc"));
    EXPECT_EQ(record_keys::gpt_spr, id_of("gpt_spr"));
    // The packed text has two underscores where the constant's name has one, so ids must be built
    // from the text and not from the name.
    EXPECT_EQ(record_keys::cabl_sr, id_of("cabl__sr"));
    EXPECT_EQ(record_keys::quad_la, id_of("quad__la"));
    EXPECT_EQ(item_keys::sys_inr, id_of(".___inr"));
    EXPECT_EQ(item_keys::asbmax, id_of(".asbmax"));
    EXPECT_EQ(head_ids::beam_rfc, record_keys::beam_rfc);
    EXPECT_EQ(head_ids::extreme_mix.getRecordName(), "!mix");
    strcItemId derived = record_keys::beam_rfc;
    // Setting the item key on a copy keeps its record key, so the result equals the id parsed from
    // the dotted text.
    derived.setItemKey("nr");
    EXPECT_EQ(derived, id_of("beam_rfc.nr"));
}

TEST(ItemKeys, ALatinOneFirstCharacterSortsBeforeAscii) {
    strcItemId latin;
    latin.setRecordKey(QString::fromUtf8("ärger"));
    // In Latin-1 the first letter is 0xE4. As the first character it sets the sign bit of the
    // signed recordWord, which therefore compares below words that begin with an ASCII letter.
    EXPECT_LT(latin.recordWord, 0);
    EXPECT_LT(latin, record_keys::axis);
}

TEST(ItemDefinition, StoresNullTextsEmptyAndTrimsTheDefaultNames) {
    const QVX_DBO_ItemDataDef definition(strcItemId{}, QString(), "  short  ", " ref ", QString(), 0, 143, 0, -99999);
    // QString tells null from empty, so these two checks prove that the null texts were turned
    // into empty ones and not just copied.
    EXPECT_FALSE(definition.refShortName.isNull());
    EXPECT_FALSE(definition.defaultLongName.isNull());
    EXPECT_EQ(definition.defaultShortName, "short");
    EXPECT_EQ(definition.refLongName, " ref ");
}

TEST(ItemDefinition, AssignsTheItemPartOfABasicDefinitionOnly) {
    QVX_DBO_ItemBasicDataDef basic(id_of("node.x"), "a", "b", "c", "d", 1, 95, -10000013, 1001);
    basic.pos = 7;
    basic.lenVal = 3;
    const QVX_DBO_ItemDataDef other(id_of("beam.n"), "e", "f", "g", "h", 2, 143, -10000015, 1002);
    // The source is only the base part of the target. The fields that the derived definition adds,
    // pos and lenVal, therefore keep their 7 and 3.
    basic = other;
    EXPECT_EQ(basic.itemId, id_of("beam.n"));
    EXPECT_EQ(basic.defaultLongName, "h");
    EXPECT_EQ(basic.dim, 1002);
    EXPECT_EQ(basic.pos, 7);
    EXPECT_EQ(basic.lenVal, 3);
}

TEST(ItemDefinition, CopiesWordsPaddedWithZeros) {
    struct Case {
        std::vector<std::int32_t> source;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3, 0, 0}},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}},
        {{}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> destination(5, 77);
        // The filler 77 shows that the tail is really written: three words give 1, 2, 3, 0, 0, and
        // six are cut to five. With an empty source data() may be null, so the count of 0 has to
        // prevent a read.
        copyWordsPadded(c.source.data(), static_cast<int>(c.source.size()), destination.data(), 5);
        EXPECT_EQ(destination, c.expected);
    }
}

TEST(ItemDefinition, ReferencesShareItUntilTheyChangeIt) {
    auto origin = item();
    auto ref = reference(*origin);
    EXPECT_EQ(ref->getName(), "node.nr");
    EXPECT_EQ(ref->getDim(), 1001);
    EXPECT_EQ(ref->getPos(), 3);
    EXPECT_EQ(ref->getRefDef(), origin.get());
    EXPECT_EQ(ref->getNewInputLevel(), 143);
    // The first setter gives the reference a definition of its own, and the later ones change that
    // copy. Dimension 1002 and position 7 therefore never reach the origin.
    ref->setDim(1002);
    ref->setPos(7);
    ref->setDefaultShortName("  renamed ");
    EXPECT_EQ(ref->getDim(), 1002);
    EXPECT_EQ(ref->getDefaultShortName(false), "renamed");
    EXPECT_EQ(ref->getEtypId(), -10000013);  // the rest of the definition came along
    EXPECT_EQ(origin->getDim(), 1001);
    EXPECT_EQ(origin->getPos(), 3);
    EXPECT_EQ(origin->getDefaultShortName(false), "|0:Knoten|1:Node");
    // A second reference, destroyed first, leaves the definition usable by the item it was made from.
    reference(*origin).reset();
    EXPECT_EQ(origin->getShortName(1), "Node");
}

TEST(ItemDefinition, DefaultFormsOfHeadsAndRecordItemsStartEmpty) {
    const QVX_DBO_ItemHead head;
    EXPECT_EQ(head.getName(), "");
    EXPECT_EQ(head.getMinChkLevel(), 511);
    EXPECT_EQ(head.getKwlId(), -10000000);
    EXPECT_EQ(head.getAnzSel(), 0);
    const QVX_DBO_ItemKwl kwl;
    const QVX_DBO_ItemInr inr;
    for (const QVX_DBO_ItemBasic* basic :
         {static_cast<const QVX_DBO_ItemBasic*>(&kwl), static_cast<const QVX_DBO_ItemBasic*>(&inr)}) {
        SCOPED_TRACE(basic->getClassId());
        EXPECT_EQ(basic->getName(), "");
        EXPECT_EQ(basic->getDim(), -99999);
        EXPECT_EQ(basic->getMinChkLevel(), 143);
        EXPECT_EQ(basic->getBitsDef(), 0x10000);
        EXPECT_EQ(basic->getLenVal(), 0);
        EXPECT_EQ(basic->getHeadDef(), nullptr);
        EXPECT_FALSE(basic->hasReference());
    }
}

TEST(ItemLevels, ChoosesTheCheckLevelOfARequest) {
    auto minimum143 = item(1001, 143);
    struct Case {
        int requested;
        int expected;
    };
    // A request of 0 or less takes the item's minimum, 143. The requests 50 and 94 are kept
    // although they lie below it, while 111 is raised to 143 and 287 stays as it is.
    for (const Case& c : {Case{0, 143}, Case{-5, 143}, Case{50, 50}, Case{94, 94}, Case{111, 143}, Case{287, 287}}) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(minimum143->testChkLevel(c.requested), c.expected);
    }
    EXPECT_EQ(minimum143->setNewInputLevel(50), 50);
    // A negative level leaves the one in force, 50, whereas testChkLevel answers a negative
    // request with the minimum.
    EXPECT_EQ(minimum143->setNewInputLevel(-1), 50);
    EXPECT_EQ(minimum143->getNewInputLevel(), 50);
}

TEST(ItemLevels, AcceptsZeroCodesJustAboveTheLevelOnlyForRealValues) {
    struct Case {
        int dim;
        int level;
        int code;
        bool accepted;
    };
    // At level 95 a value of dimension 1001 passes with the codes 96 to 127 and fails with 128,
    // while the dimensions 0 and -24 already refuse 96. Level 50 has no such margin up to 64.
    const Case cases[] = {
        {1001, 95, 96, true},    {1001, 95, 127, true},  {0, 95, 96, false},     {-24, 95, 96, false},
        {1001, 95, 128, false},  {1001, 143, 128, true}, {1001, 111, 112, true}, {1001, 287, 258, true},
        {1001, 287, 288, false}, {1001, 50, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim << " " << c.level << " " << c.code);
        auto tested = item(c.dim, 95);
        tested->setNewInputLevel(c.level);
        EXPECT_EQ(tested->checkIsToRead(c.code), c.accepted);
    }
}

TEST(ItemStatus, KeepsTheBestCode) {
    auto tested = item();
    // A lower code is the better one. The 2 comes between the two worse codes, so the test sees
    // both that it replaces 288 and that 96 does not replace it.
    for (const int code : {288, 2, 96}) {
        tested->checkIsToRead(code);
    }
    EXPECT_EQ(tested->getErrorRead(), 2);
    // Codes checked for reading leave the scan status alone, so it still has its starting values.
    EXPECT_EQ(tested->getErrUpScan().error, 9999);
    EXPECT_EQ(tested->getErrUpScan().updateNo, -100000);
}

TEST(ItemStatus, ScansUntilACodeWithinTheScanLevelIsFound) {
    auto tested = item();
    strcErrUp current;
    current.error = 2;
    current.updateNo = 7;
    tested->setNewInputLevel(143);
    tested->setErrUpCur(current, true);  // scan level 143, update number 7
    tested->setErrUpScan({2, 9999, 143, 7, 9999});
    tested->setScanStatus(true);
    EXPECT_TRUE(tested->checkIsToScan(288));   // 288 is above the scan level
    EXPECT_FALSE(tested->checkIsToScan(96));   // 96 is within it
    EXPECT_FALSE(tested->checkIsToScan(160));  // no better code, no longer to scan
    EXPECT_EQ(tested->getErrorScan(), 96);
    // The scan result belongs to update number 7. Asked with the same number the item needs no
    // scan, with 8 it does.
    EXPECT_FALSE(tested->isToScan(&current.updateNo));
    const int changed = 8;
    EXPECT_TRUE(tested->isToScan(&changed));
    EXPECT_TRUE(tested->isToScan(strcErrUp{2, 0, 95, 7, 0}));  // a stricter use scans again
    // A temporary result is marked by the sign, 96 becoming -96. It still satisfies a use at level
    // 96 but not one at level 95.
    tested->setErrorScanTemporary();
    EXPECT_EQ(tested->getErrUpScan().error, -96);
    EXPECT_TRUE(tested->isToScan(strcErrUp{2, 0, 95, 7, 0}));
    EXPECT_FALSE(tested->isToScan(strcErrUp{2, 0, 96, 7, 0}));
    // Saving parks -96 in savedError and leaves 9999 as the current error. Resetting brings it
    // back, and getErrorScan then returns 96 without the sign.
    tested->saveErrUpError(true);
    EXPECT_EQ(tested->getErrUpScan().error, 9999);
    EXPECT_EQ(tested->getErrUpScan().savedError, -96);
    tested->resetErrUpError(true);
    EXPECT_EQ(tested->getErrorScan(), 96);
    tested->resetScan();
    EXPECT_EQ(tested->getErrorScan(), 9999);
    EXPECT_TRUE(tested->getIsToScan());
}

TEST(ItemStatus, SetsTheReadStatusOnlyForAnItemToRead) {
    auto tested = item();
    strcErrUp found;
    found.error = 64;
    found.updateNo = 3;
    // The flag false addresses the read status, true the scan status. Without the mark from
    // setScanStatus the found code 64 is dropped and the read error stays 9999.
    tested->setErrUpCur(found, false);
    EXPECT_EQ(tested->getErrorRead(), 9999);
    tested->setScanStatus(true);
    tested->setErrUpCur(found, false);
    EXPECT_EQ(tested->getErrorRead(), 64);
    EXPECT_EQ(tested->getChkLevelRead(), 143);
    // Taking over the found status also clears the mark, so a further status would need
    // setScanStatus(true) again.
    EXPECT_FALSE(tested->getIsToScan());
    EXPECT_TRUE(tested->isValidRead());
}

TEST(ItemKwlBits, DecidesBitsOnlyInIncreasingOrderWithinTheSize) {
    auto tested = item();
    bool on = true;
    // For an undecided bit the function returns false and clears the output too; `on` starts as
    // true to make that visible.
    EXPECT_FALSE(tested->isSetKwlBitStatus(0, &on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(tested->isToScanKwl());
    tested->resizeKwlBits(40);
    tested->setKwlBitStatus(3, true);
    tested->setKwlBitStatus(2, true);   // below the last decided: ignored
    tested->setKwlBitStatus(3, false);  // at the last decided: ignored
    tested->setKwlBitStatus(40, true);  // beyond the size: ignored
    tested->setKwlBitStatus(33, 35, true);
    EXPECT_TRUE(tested->isSetKwlBitStatus(3, &on));
    EXPECT_TRUE(on);
    // Deciding bit 3 also decided the bits below it. Bit 2 therefore counts as decided and off,
    // and the later call for it changed nothing.
    EXPECT_TRUE(tested->isSetKwlBitStatus(2, &on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(tested->isSetKwlBitStatus(34, &on));
    EXPECT_TRUE(on);
    EXPECT_FALSE(tested->isSetKwlBitStatus(36, &on));
    EXPECT_EQ(tested->getKwlBitField().last, 35);
    EXPECT_TRUE(tested->isToScanKwl());
    // With 35 as the last decided bit, 36 to 39 are still open. Deciding 39, the last of 40,
    // completes the field even though the bit itself is off.
    tested->setKwlBitStatus(39, false);
    EXPECT_FALSE(tested->isToScanKwl());
    // The bits for reading form a field of their own with its own size, so they are resized
    // separately from the scan bits.
    tested->resizeKwlBitsRead(1);
    tested->setKwlBitStatusRead(0, true);
    EXPECT_TRUE(tested->isSetKwlBitStatusRead(0, &on));
    EXPECT_TRUE(on);
}

TEST(ItemMessages, NameEveryCode) {
    EXPECT_EQ(QVX_DBO_Item::getErrorMessage(2), "no error, item does exist with values (unequal 0)");
    EXPECT_EQ(QVX_DBO_Item::getErrorMessage(9999), "item not scaned yet");
    // Mixed codes are sums: 66 is 64 + 2, 194 is 128 + 64 + 2 and 386 is 256 + 128 + 2. The part
    // for 64 speaks of 0.0, for 128 of RW and for 256 of values not found, with the higher part
    // first.
    EXPECT_EQ(QVX_DBO_Item::getErrorMessage(66), " some values equal 0.0 ");
    EXPECT_EQ(QVX_DBO_Item::getErrorMessage(386),
              " some values not found (too short record length) and some values equal RW ");
    EXPECT_EQ(QVX_DBO_Item::getErrorMessage(194), " some values equal RW  and some values equal 0.0 ");
}

TEST(ItemNames, TakeCatalogueTextsOrTheDefaultInTheAskedLanguage) {
    q::testkit::FreshProcess process;
    EXPECT_EQ(QVX_DBO_Item::getString(1, "@1401 x", "|0:Vorgabe|1:default"), "Load case x");
    // One unknown code discards the whole coded text, including the plain x behind it, and the
    // default is used.
    EXPECT_EQ(QVX_DBO_Item::getString(0, "@3ZZZ x", "|0:Vorgabe|1:default"), "Vorgabe");
    EXPECT_EQ(QVX_DBO_Item::getString(1, "x @A401", "default"), "x");  // a code without a variant digit ends it
    EXPECT_EQ(QVX_DBO_Item::getString(-1, "ab", "|0:Knoten 1|1:Node 1"), "Node 1");
    EXPECT_EQ(QVX_DBO_Item::getString(0, {}, "plain"), "plain");
    auto tested = item(1001, 143, "@1401", "|0:Knoten|1:Node");
    // The short name has a catalogue code, which goes before the default Knoten. The long name has
    // none, so its trimmed default is returned.
    EXPECT_EQ(tested->getShortName(0), "Lastfall");
    EXPECT_EQ(tested->getLongName(1), "long name");
}

TEST(ItemNames, ReplaceGreekPlaceholdersAndTheLongerCodesFirst) {
    const QString psi = QString(QChar(0x03C8));
    // Without an item list there are no design code labels, so %psi1s becomes the Greek letter and
    // 1s stays as ordinary text.
    EXPECT_EQ(QVX_DBO_Item::transSpecialString("%psi1s %tau %sig%dlt%eta%gam", nullptr, 0),
              psi + "1s " + QChar(0x03C4) + " " + QChar(0x03C3) + QChar(0x2206) + QChar(0x03B7) + QChar(0x03B3));
    // The result has one bit for each of the two placeholders found, 33 in all. The search minds
    // upper and lower case.
    EXPECT_EQ(QVX_DBO_Item::checkSpecialString("%psi and %tau", 0), 1 | 32);
    EXPECT_EQ(QVX_DBO_Item::checkSpecialString("%PSI", 0), 0);
}

class ItemNamesOfADatabase : public DboTest {};

TEST_F(ItemNamesOfADatabase, TakeTheDesignCodeLabelsOfTheMainData) {
    QVX_DBO_Qdb db(QString(), open(QdbFixture()));
    QVX_DBO_ItemList list(&db);
    // With a list, %psi1s has to be tried before %psi1; the other way round the shorter code would
    // match first and leave a stray s behind its label.
    EXPECT_EQ(QVX_DBO_Item::transSpecialString("%psi0|%psi1s|%psi1|%gamu|%tau", &list, 0),
              QString::fromUtf8("ψ-0|ψ-1'|ψ-1|γ-u|τ"));
}

}  // namespace
}  // namespace qvx::dbo::test
