// The item list: items made from the catalogue, adoption, deletion with references, the key map and its
// update numbers, resets, and reading the catalogue file.

#include <gmock/gmock.h>
#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/run_data.h>

#include <filesystem>

#include "dbo_test_support.h"
#include "item_list_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

/// A list that lets the test record who reads through whom.
class ReferencingList : public QVX_DBO_ItemList {
  public:
    using QVX_DBO_ItemList::QVX_DBO_ItemList;
    using QVX_DBO_ItemList::addReference;
};

// Gives each test a database with a single node record, bound to the test catalogue. Lists made on
// db_ find the definitions through it, and being local to the test they are destroyed before it.
class ItemList : public DboTest {
  protected:
    ItemList() : db_(QString(), open(QdbFixture().node(1, {0, 0, 0}))) { db_.setStaticPtList(&test_catalogue()); }
    QVX_DBO_Qdb db_;
};

TEST_F(ItemList, MakesHeadsAsReferencesOfTheCatalogue) {
    QVX_DBO_ItemList list(&db_);
    StrcUpdate& presence = *db_.getUpPt();
    // Cleared first, so that the entries checked at the end can only come from the addHead calls
    // in between.
    presence.wanted.fill(0);
    presence.flags = 0;
    int status = 0;
    bool existed = true;
    QVX_DBO_ItemHead* head = list.addHead(catalogue_ids::node_head, true, &status, &existed);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(existed);
    // The list gets an object of its own that refers to the catalogue's definition, and the
    // catalogue's head stays where it is.
    EXPECT_NE(head, test_catalogue().findHead(catalogue_ids::node_head));
    EXPECT_EQ(head->getPtList(), &list);
    EXPECT_EQ(head->getBits() & 1, 1);
    EXPECT_EQ(head->getKwh(), 100);
    EXPECT_EQ(list.addHead(catalogue_ids::node_head, false, &status, &existed), head);
    EXPECT_TRUE(existed);

    // A miss stays a miss, also through the lookup cache.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Status is set back before each attempt, so the 1301 must be reported anew even when the
        // miss is already known.
        status = 0;
        EXPECT_EQ(list.addHead(strcItemId::of("nothere"), false, &status), nullptr);
        EXPECT_EQ(status, 1301);
    }

    // The head's kinds are asked of the database.
    EXPECT_EQ(presence.wanted[static_cast<std::size_t>(qvx_dbo_kwl_slot(-10000013))], 1);
    EXPECT_NE(presence.flags & 8, 0u);
}

TEST_F(ItemList, MakesBasicItemsWithTheirHead) {
    QVX_DBO_ItemList list(&db_);
    int status = 0;
    bool existed = true;
    QVX_DBO_ItemBasic* item = list.addBasic(catalogue_ids::node_ux, true, &status, &existed);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(existed);
    QVX_DBO_ItemHead* head = list.findHead(catalogue_ids::node_head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(item->getHead(), head);
    EXPECT_EQ(item->getBits() & 1, 1);
    // The true passed to addBasic sets bit 1 on the requested item only. The head that was added
    // along with it stays unmarked.
    EXPECT_EQ(head->getBits() & 1, 0);

    struct Case {
        strcItemId id;
        int status;
    };
    // An id the catalogue does not know gives 1301. The orphan is in the catalogue but has no
    // record name and no head, which gives 1305.
    const Case failures[] = {{strcItemId::of("tnode", "nothere"), 1301}, {catalogue_ids::orphan, 1305}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(list.addBasic(c.id, false, &status), nullptr);
        EXPECT_EQ(status, c.status);
    }
    // A list without a database gives 1304, even for an id that worked above.
    QVX_DBO_ItemList without(nullptr);
    EXPECT_EQ(without.addBasic(catalogue_ids::node_ux, false, &status), nullptr);
    EXPECT_EQ(status, 1304);
}

TEST_F(ItemList, AdoptsOnlyItemsOfNoOtherList) {
    QVX_DBO_ItemList list(&db_);
    QVX_DBO_ItemList other(&db_);
    QVX_DBO_ItemHead* head = list.addHead(catalogue_ids::node_head, false);
    // Adding a head again to its own list changes nothing and returns 0; a head of another list is
    // refused with -2, a null pointer with -1.
    EXPECT_EQ(list.addItem(head), 0);
    EXPECT_EQ(other.addItem(head), -2);
    // The cast picks one of the addItem overloads, as a bare nullptr would fit several.
    EXPECT_EQ(list.addItem(static_cast<QVX_DBO_ItemHead*>(nullptr)), -1);
    EXPECT_EQ(other.sizeHeadList(), 0);

    int status = 0;
    EXPECT_EQ(list.addHead(static_cast<QVX_DBO_ItemHead*>(nullptr), false, &status), nullptr);
    EXPECT_EQ(status, 1307);
    // A second reference with the same id is not taken in. The list returns the head it already
    // has with status 1306, so the twin still belongs to the caller and is deleted here.
    auto* twin = static_cast<QVX_DBO_ItemHead*>(test_catalogue().findHead(catalogue_ids::node_head)->newRef());
    EXPECT_EQ(list.addHead(twin, false, &status), head);
    EXPECT_EQ(status, 1306);
    delete twin;

    // An adopted basic item needs a record name and a head the catalogue knows.
    auto* lone = static_cast<QVX_DBO_ItemBasic*>(test_catalogue().findBasic(catalogue_ids::orphan)->newRef());
    // On failure the caller gets the same item back unadopted and has to delete it. The beam item
    // below is adopted and therefore not deleted here.
    EXPECT_EQ(list.addBasic(lone, false, &status), lone);
    EXPECT_EQ(status, 1305);
    EXPECT_EQ(list.sizeBasicList(), 0);
    delete lone;
    auto* beam = static_cast<QVX_DBO_ItemBasic*>(test_catalogue().findBasic(catalogue_ids::beam_n)->newRef());
    EXPECT_EQ(list.addBasic(beam, false, &status), beam);
    EXPECT_EQ(status, 2);
    // The missing head was made along with the adopted item.
    EXPECT_NE(list.findHead(catalogue_ids::beam_head), nullptr);
    EXPECT_EQ(beam->getPtList(), &list);
}

TEST_F(ItemList, DeletesAHeadWithExactlyTheItemsOfItsRecord) {
    QVX_DBO_ItemList list(&db_);
    // In id order the node items lie between tbeam and tquad, so deleting one too many at either
    // end would hit an item that is checked below.
    for (const strcItemId& id : {catalogue_ids::beam_n, catalogue_ids::node_ux, catalogue_ids::node_uy,
                                 catalogue_ids::quad_sx}) {
        ASSERT_NE(list.addBasic(id, false), nullptr);
    }
    EXPECT_EQ(list.delItem(catalogue_ids::node_head), 2);
    EXPECT_EQ(list.findBasic(catalogue_ids::node_ux), nullptr);
    EXPECT_EQ(list.findBasic(catalogue_ids::node_uy), nullptr);
    EXPECT_NE(list.findBasic(catalogue_ids::beam_n), nullptr);
    EXPECT_NE(list.findBasic(catalogue_ids::quad_sx), nullptr);
    EXPECT_EQ(list.sizeBasicList(), 2);
    // The deleted head has also left the key map, so no later search by key can return a dangling
    // pointer.
    EXPECT_EQ(list.getHeaderList(100, -10000072, nullptr), 0);
    EXPECT_EQ(list.delItem(catalogue_ids::node_head), 0);

    // A head deleted with mode -1 leaves its items, which drop it.
    QVX_DBO_ItemBasic* beam = list.findBasic(catalogue_ids::beam_n);
    // Mode -1 deletes only the head. The beam item keeps its address but its head pointer becomes
    // null, so users of an item cannot count on having a head.
    EXPECT_EQ(list.delHead(catalogue_ids::beam_head, -1), 1);
    EXPECT_EQ(list.findBasic(catalogue_ids::beam_n), beam);
    EXPECT_EQ(beam->getHead(), nullptr);
    list.deleteItemList();
    EXPECT_EQ(list.sizeHeadList() + list.sizeBasicList(), 0);
    EXPECT_FALSE(list.mapHeadIsChanged());
}

TEST_F(ItemList, ForgetsADeletedItemInEveryItemThatReadThroughIt) {
    ReferencingList list(&db_);
    QVX_DBO_ItemBasic* referenced = list.addBasic(catalogue_ids::node_ux, false);
    QVX_DBO_ItemBasic* reader = list.addBasic(catalogue_ids::quad_sx, false);
    QVX_DBO_ItemBasic* second = list.addBasic(catalogue_ids::beam_n, false);
    // setReference sets the reader's side only. The list learns of the pair through addReference,
    // and deletion uses that to find the readers.
    reader->setReference(referenced);
    second->setReference(reader);
    EXPECT_TRUE(list.addReference(referenced, reader));
    // Refused, because second reads through reader and not directly through referenced.
    EXPECT_FALSE(list.addReference(referenced, second));
    EXPECT_TRUE(list.addReference(reader, second));

    EXPECT_EQ(list.delBasic(catalogue_ids::node_ux, 1), 2);
    EXPECT_EQ(reader->getReferenceItem(), nullptr);
    EXPECT_EQ(second->getReferenceItem(), reader);  // it reads through another item
    // Deletes reader itself, so its pointer is invalid from here on and only second is asked.
    list.delBasic(catalogue_ids::quad_sx, 1);
    EXPECT_EQ(second->getReferenceItem(), nullptr);
}

TEST_F(ItemList, TellsWhatAKeyEntryGainedAndLost) {
    QVX_DBO_ItemList list(&db_);
    QVX_DBO_ItemHead* node = list.addHead(catalogue_ids::node_head, false);
    QVX_DBO_ItemHead* beam = list.addHead(catalogue_ids::beam_head, false);
    // The result is a sum of bits: 1 for a new key, 2 for a new head under it, and 4 as long as
    // the update number has not been asked for. A new key with a head gives 1 + 2 + 4 = 7, one
    // without a head 5.
    EXPECT_EQ(list.addHeadToMapKw(7, 1, node), 7);
    EXPECT_EQ(list.addHeadToMapKw(8, 1, nullptr), 5);
    EXPECT_EQ(list.addHeadToMapKw(8, 1, nullptr), 4);
    // Asking for the update number clears the 4, so the same call that returned 4 now returns 0.
    list.getKwUpdateNo(8, 1);
    EXPECT_EQ(list.addHeadToMapKw(8, 1, nullptr), 0);
    EXPECT_EQ(list.addHeadToMapKw(static_cast<QVX_DBO_ItemHead*>(nullptr)), -1);

    EXPECT_EQ(list.addHeadToMapKw(100, -10000072, beam), 2 | 4);
    // The set starts with a null entry to show that getHeaderList replaces its contents and does
    // not add to them.
    std::set<QVX_DBO_ItemHead*> heads{nullptr};
    EXPECT_EQ(list.getHeaderList(100, -10000072, &heads), 2);
    EXPECT_EQ(heads, (std::set<QVX_DBO_ItemHead*>{node, beam}));
    // The longest record among the heads of the key counts: 20 words for the node against 16 for
    // the beam.
    EXPECT_EQ(list.getMaxRecordLength(100, -10000072), 20);
    EXPECT_EQ(list.delHeadFromMapKw(node), 1);
    EXPECT_EQ(list.delHeadFromMapKw(beam), 3);  // its own key (102, loop) held only the beam
    // The head is no longer in the map, so a repeated removal returns 0 and does no harm.
    EXPECT_EQ(list.delHeadFromMapKw(beam), 0);
    EXPECT_EQ(list.getHeaderList(102, -10000072, &heads), 0);
    EXPECT_TRUE(heads.empty());
}

TEST_F(ItemList, TakesNewKeyLowsAndScansAgain) {
    QVX_DBO_ItemList list(&db_);
    QVX_DBO_ItemBasic* item = list.addBasic(catalogue_ids::node_ux, false);
    QVX_DBO_ItemHead* head = item->getHead();
    // Marks head and item as scanned. Without this before a step, a request to scan left from an
    // earlier step would look like the effect of the new one.
    const auto scanned = [&] {
        head->setScanStatus();
        item->setScanStatus();
    };

    // A loop: an unchanged map changes nothing; a new one raises the number (2 from unset).
    std::map<int, int> kwls{{1, 4}, {3, 4}};
    scanned();
    EXPECT_TRUE(list.resetKwlUpdateList(100, -10000072, &kwls));
    EXPECT_EQ(list.getKwUpdateNo(100, -10000072), 2);
    EXPECT_TRUE(head->getIsToScan());
    EXPECT_TRUE(item->getIsToScan());
    scanned();
    // The same key lows with the same numbers return false and leave the head scanned; the added
    // key low 5 then raises the number from 2 to 3.
    EXPECT_FALSE(list.resetKwlUpdateList(100, -10000072, &kwls));
    EXPECT_FALSE(head->getIsToScan());
    kwls[5] = 1;
    EXPECT_TRUE(list.resetKwlUpdateList(100, -10000072, &kwls));
    EXPECT_EQ(list.getKwUpdateNo(100, -10000072), 3);

    // A single key low takes its own number; a missing one enters the caller's map with 0.
    std::map<int, int> single{{4, 17}};
    EXPECT_TRUE(list.resetKwlUpdateList(100, 4, &single));
    // For a single key low the number comes from the map, here 17, instead of being counted up as
    // for the loop.
    EXPECT_EQ(list.getKwUpdateNo(100, 4), 17);
    std::map<int, int> lacking{{1, 9}};
    EXPECT_TRUE(list.resetKwlUpdateList(100, -10000073, &lacking));
    // The caller's map is changed by the call: key low 0 is inserted with number 0, which is also
    // the number the key then gets.
    EXPECT_THAT(lacking, ElementsAre(Pair(0, 0), Pair(1, 9)));
    EXPECT_EQ(list.getKwUpdateNo(100, -10000073), 0);

    // Without a map the key counts as empty and is not asked again.
    EXPECT_TRUE(list.resetKwlUpdateList(100, 4, nullptr));
    EXPECT_EQ(list.getKwUpdateNo(100, 4), -99999);
}

TEST_F(ItemList, ResetKeepsTheHeadsInTheKeyMap) {
    QVX_DBO_ItemList list(&db_);
    QVX_DBO_ItemBasic* item = list.addBasic(catalogue_ids::node_ux, false);
    QVX_DBO_ItemHead* head = item->getHead();
    const int before = list.getUpdateNo();
    // Raises the list's own update number by one but keeps the entries of the key map. If they
    // were lost, the new key lows below would no longer reach the head and its item.
    list.reset();
    EXPECT_EQ(list.getUpdateNo(), before + 1);
    EXPECT_EQ(list.getHeaderList(100, -10000072, nullptr), 1);
    // Both are marked as scanned after the reset, so the request to scan checked below comes from
    // resetKwlUpdateList.
    head->setScanStatus();
    item->setScanStatus();
    std::map<int, int> kwls{{1, 1}};
    EXPECT_TRUE(list.resetKwlUpdateList(100, -10000072, &kwls));
    EXPECT_TRUE(head->getIsToScan());
    EXPECT_TRUE(item->getIsToScan());
}

TEST_F(ItemList, NarrowsKeyLowsToASelectionInKeyOrder) {
    QVX_DBO_ItemList list(&db_);
    std::map<int, int> kwls{{1, 10}, {3, 30}, {5, 50}};
    // With no selection, null or empty, the caller's own map comes back. It must not be deleted as
    // a result.
    EXPECT_EQ(list.selectKwlsForReading(nullptr, &kwls), &kwls);
    const std::vector<int> none;
    EXPECT_EQ(list.selectKwlsForReading(&none, &kwls), &kwls);
    const std::vector<int> selection{5, 4, 1};
    // With a selection the result is a new map that the caller owns, hence the unique_ptr. Key low
    // 4 is not in the source and drops out, and the order follows the keys, not the selection 5,
    // 4, 1.
    std::unique_ptr<std::map<int, int>> selected(list.selectKwlsForReading(&selection, &kwls));
    EXPECT_THAT(*selected, ElementsAre(Pair(1, 10), Pair(5, 50)));
}

TEST_F(ItemList, KeepsSettingsAndBindingsAsAsked) {
    QVX_DBO_ItemList list(&db_);
    list.setLangua(-5);
    EXPECT_EQ(list.getLangua(), 0);
    QVX_DBO_FilterSet empty;
    // A set without members counts as no filter, so the getter returns null.
    list.setFilter(&empty);
    EXPECT_EQ(list.getFilter(), nullptr);
    QVX_DBO_FilterSet one;
    const QVX_DBO_Filter member;
    one.add(&member);
    list.setFilter(&one);
    // The list must copy its own set before it releases the old one, or the single member would be
    // lost.
    list.setFilter(list.getFilter());  // the list's own set, handed back
    ASSERT_NE(list.getFilter(), nullptr);
    EXPECT_EQ(list.getFilter()->size(), 1u);

    QVX_DBO_ItemList owning(db_.getIndex());
    ASSERT_NE(owning.getDatabase(), nullptr);
    const int number = owning.getUpdateNo();
    // With false, binding the same index again is no change. With true the update number rises
    // even though the index is the same.
    owning.setDatabase(db_.getIndex(), false);
    EXPECT_EQ(owning.getUpdateNo(), number);
    owning.setDatabase(db_.getIndex(), true);
    EXPECT_EQ(owning.getUpdateNo(), number + 1);
    owning.setDatabase(&db_);
    EXPECT_EQ(owning.getUpdateNo(), number + 1);  // the same index and file
    // Index 0 unbinds the list, after which it has no database.
    owning.setDatabase(0, false);
    EXPECT_EQ(owning.getDatabase(), nullptr);

    // A list that was never bound reports -1, which differs from the 0 seen while a catalogue is
    // being read.
    EXPECT_EQ(QVX_DBO_ItemList().getUpdateNo(), -1);
    EXPECT_EQ(list.getPtList(), &test_catalogue());
    EXPECT_EQ(QVX_DBO_ItemList::getStaticPtList()->getPtList(), nullptr);
}

class CatalogueFile : public DboTest {
  protected:
    // The data folder and the catalogue reader are global to the process. They are set back in the
    // destructor, so this also happens when a test stops at a failed ASSERT.
    ~CatalogueFile() override {
        q::set_run_data_folder({});
        QVX_DBO_ItemList::setCatalogReader({});
    }
};

TEST_F(CatalogueFile, IsReadThroughTheInstalledReader) {
    test_catalogue();  // the static list has read its own file before the data folder moves
    // The unique path without its extension serves as a folder of this test's own.
    const std::filesystem::path folder = next_path().replace_extension();
    std::filesystem::create_directories(folder / "results");
    // Writes a database at the place under the data folder where init looks for it, holding only
    // the record that checkVersionQdbase accepts below.
    QdbFixture().record(-999, -999, {233455}).write(folder / "results" / "qdbase.qdb");
    q::set_run_data_folder(folder);
    int readIndex = -1;
    // Runs inside init, while the file is open. The index is noted only to check later that it was
    // closed again, and the added head becomes the list's own.
    QVX_DBO_ItemList::setCatalogReader([&](QVX_DBO_ItemList& list, int index) {
        readIndex = index;
        EXPECT_EQ(list.getUpdateNo(), 0);  // the list data exist while the file is read
        list.addItem(static_cast<QVX_DBO_ItemHead*>(test_catalogue().findHead(catalogue_ids::node_head)->newRef()));
        return 0;
    });
    QVX_DBO_ItemList list;
    list.init();
    EXPECT_GE(readIndex, 0);
    EXPECT_EQ(list.checkVersionQdbase(), 0);
    EXPECT_EQ(list.sizeHeadList(), 1);
    EXPECT_EQ(q::databases().find(readIndex), nullptr);  // closed again

    // Below this folder there is no further results folder with the file. The installed reader
    // would add a head, so the empty list shows that it was not called.
    q::set_run_data_folder(folder / "results");
    QVX_DBO_ItemList missing;
    missing.init();
    EXPECT_EQ(missing.sizeHeadList(), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
