// Item names: name lists turned into ids and items, and ranges of ids by prefix.

#include <gmock/gmock.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>

#include "dbo_test_support.h"
#include "item_list_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the order of the list and its duplicates, so an expected list can be compared position by
// position.
std::vector<QString> names_of(const std::list<strcItemId>& ids) {
    std::vector<QString> names;
    for (const strcItemId& id : ids) {
        names.push_back(id.getFullName());
    }
    return names;
}

TEST(ItemNames, TurnNameListsIntoIds) {
    test_catalogue();
    struct Case {
        const char* names;
        bool expand;
        // Negative when an unexpanded list names records alone: "tnode,tbeam" gives -2. With
        // expansion the same list gives 4, the number of their columns.
        int count;
        std::vector<QString> ids;
    };
    // A record name carries over to the names after it, so "tnode.ux,uy,n" yields tnode.uy and
    // tnode.n. That holds under expansion too: in "tnode.ux,tquad,x" the word tquad becomes a
    // column of tnode, although it is a record when it stands first. Empty names are skipped,
    // capitals become small letters, duplicates stay, and an unknown record adds nothing when
    // expanded.
    const Case cases[] = {
        {"", true, 0, {}},
        {"tnode.ux,,tbeam.n", false, 2, {"tnode.ux", "tbeam.n"}},
        {"tnode.ux,uy,n", false, 3, {"tnode.ux", "tnode.uy", "tnode.n"}},
        {"ux,tnode.uy", false, 2, {"ux", "tnode.uy"}},
        {"tnode", false, -1, {"tnode"}},
        {"tnode,tbeam", false, -2, {"tnode", "tbeam"}},
        {"tnode,tbeam", true, 4, {"tnode.ux", "tnode.uy", "tnode.__kwl", "tbeam.n"}},
        {"tnode.ux,tquad,x", true, 3, {"tnode.ux", "tnode.tquad", "tnode.x"}},
        {"tquad,nothere", true, 1, {"tquad.sx"}},
        {"tnode.ux,Tnode.UX", false, 2, {"tnode.ux", "tnode.ux"}},
    };
    QVX_DBO_ItemList list(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        // The stale entry shows that the result replaces what the list held, even in the first
        // case, where nothing is found.
        std::list<strcItemId> ids{strcItemId::of("stale")};
        EXPECT_EQ(list.refineNameList(c.names, c.expand, &ids), c.count);
        EXPECT_THAT(names_of(ids), ElementsAreArray(c.ids));
        // The list is optional; without it the count must come out the same.
        EXPECT_EQ(list.refineNameList(c.names, c.expand, nullptr), c.count);
    }
    std::list<strcItemId> ids;
    // No record precedes "ux" here, so its id has an empty record part, which reads as a record
    // word of 0.
    list.refineNameList("ux,tnode.uy", false, &ids);
    EXPECT_EQ(ids.front().recordWord, 0);
}

// The list keeps a pointer to the database, so `db_` must be declared first: it is then built
// before `list_` and destroyed after it.
class ItemsByName : public DboTest {
  protected:
    ItemsByName() : db_(QString(), open(QdbFixture())), list_(&db_) { db_.setStaticPtList(&test_catalogue()); }
    QVX_DBO_Qdb db_;
    QVX_DBO_ItemList list_;
};

TEST_F(ItemsByName, MakesTheNamedItemsAtTheirLevel) {
    // The null entry has to be gone after the call, or the loop below would dereference it.
    std::list<QVX_DBO_Item*> items{nullptr};
    const int level = 1200;
    // Here "nothere" is read as a column of tnode, is not in the catalogue and is left out of the
    // count, so three names give two items.
    EXPECT_EQ(list_.getItemList("tnode.ux,uy,nothere", false, &items, true, &level), 2);
    ASSERT_EQ(items.size(), 2u);
    for (QVX_DBO_Item* item : items) {
        EXPECT_EQ(item->getNewInputLevel(), 1200);
        EXPECT_EQ(item->getBits() & 1, 1);
    }
    // Only columns were named, yet their head was made along with them and has taken the level as
    // well.
    EXPECT_EQ(list_.findHead(catalogue_ids::node_head)->getNewInputLevel(), 1200);

    // Records alone give their heads and a positive count, unlike the negative one of
    // refineNameList.
    EXPECT_EQ(list_.getItemList("tbeam,tquad", false, &items, false, nullptr), 2);
    EXPECT_EQ(items.front(), list_.findHead(catalogue_ids::beam_head));
    EXPECT_EQ(list_.getItemList(catalogue_ids::quad_sx, &items, false, nullptr), 1);
    EXPECT_EQ(items.front(), list_.findBasic(catalogue_ids::quad_sx));

    // Without a match the two earlier items must not linger: the list is emptied, not left alone.
    EXPECT_EQ(list_.getItemList("nothere.x,other", false, &items, false, nullptr), 0);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(list_.getItemList(QString(), false, &items, false, nullptr), 0);
}

TEST_F(ItemsByName, FindsWithoutMaking) {
    // Must come before addBasic: a lookup for a name the catalogue knows still answers null and
    // leaves the list of columns empty.
    EXPECT_EQ(list_.getItem(QString("tnode.ux")), nullptr);
    EXPECT_EQ(list_.sizeBasicList(), 0);
    QVX_DBO_ItemBasic* ux = list_.addBasic(catalogue_ids::node_ux, false);
    EXPECT_EQ(list_.getItem(QString("tnode.ux")), ux);
    // Adding the column has also put its head into the list, so the record name is now found.
    EXPECT_EQ(list_.getItem(QString("tnode")), list_.findHead(catalogue_ids::node_head));

    std::list<QVX_DBO_ItemBasic*> found{nullptr};
    EXPECT_EQ(list_.findItemBasicList("tnode", &found), 1);
    EXPECT_THAT(found, ElementsAre(ux));
    // Empty names return before the output is touched, whereas "tnode" above replaced the null
    // entry.
    EXPECT_EQ(list_.findItemBasicList("", &found), 0);
    EXPECT_THAT(found, ElementsAre(ux));  // left as it was
}

TEST(ItemRanges, HoldExactIdsOrEveryNameWithThePrefix) {
    QVX_DBO_ItemList list(nullptr);
    // "nodd" and "nodf" are the neighbours on either side of the prefix "node" and must stay
    // outside its range.
    for (const char* record : {"nodd", "node", "node_l_v", "nodes", "nodf", "quad"}) {
        list.addItem(catalogue_head(strcItemId::of(record), 100, 10, -10000013));
    }
    // "u" is shorter than the prefix "ux" and "uy" sorts behind it, so a range for "ux" has to
    // begin after the one and end before the other.
    for (const char* item : {"u", "ux", "uxy", "uy"}) {
        list.addItem(catalogue_column(strcItemId::of("node", item), nullptr, 1));
    }
    list.addItem(catalogue_column(strcItemId::of("nodes", "ux"), nullptr, 1));

    // Mode 1 asks for a prefix and mode 0 for the exact id. The range is half open, so an empty
    // one has `first == end`.
    const auto heads = [&](int mode, const strcItemId& id) {
        QVX_DBO_ItemList::HeadMap::iterator first;
        QVX_DBO_ItemList::HeadMap::iterator end;
        list.getMapHeadIterators(mode, id, &first, &end);
        std::vector<QString> names;
        for (; first != end; ++first) {
            names.push_back(first->first.getFullName());
        }
        return names;
    };
    const auto basics = [&](int mode, const strcItemId& id) {
        QVX_DBO_ItemList::BasicMap::iterator first;
        QVX_DBO_ItemList::BasicMap::iterator end;
        list.getMapBasicIterators(mode, id, &first, &end);
        std::vector<QString> names;
        for (; first != end; ++first) {
            names.push_back(first->first.getFullName());
        }
        return names;
    };
    EXPECT_THAT(heads(1, strcItemId::of("node")), ElementsAre("node", "node_l_v", "nodes"));
    // For heads only the record part counts; the column "ux" in the id is ignored.
    EXPECT_THAT(heads(0, strcItemId::of("node", "ux")), ElementsAre("node"));
    EXPECT_THAT(heads(0, strcItemId::of("noda")), ElementsAre());
    EXPECT_THAT(basics(1, strcItemId::of("node", "ux")), ElementsAre("node.ux", "node.uxy"));
    EXPECT_THAT(basics(0, strcItemId::of("node", "ux")), ElementsAre("node.ux"));
    // Without a column the prefix applies to the record name, which brings in nodes.ux too. The
    // exact mode finds no column for such an id.
    EXPECT_THAT(basics(1, strcItemId::of("node")), ElementsAre("node.u", "node.ux", "node.uxy", "node.uy", "nodes.ux"));
    EXPECT_THAT(basics(0, strcItemId::of("node")), ElementsAre());
    // Both iterators may be null when only the answer is wanted.
    EXPECT_FALSE(list.getMapHeadIterators(1, strcItemId::of("zz"), nullptr, nullptr));
    EXPECT_TRUE(list.getMapBasicIterators(0, strcItemId::of("node"), nullptr, nullptr));
}

// A prefix whose last character is the highest of its word (0x7f first, or 0x7f then 0xff) has no successor
// in the signed order of the words: its range ends after the last id that shares the rest.
TEST(ItemRanges, APrefixAtTheTopOfAWordEndsAtItsLastName) {
    QVX_DBO_ItemList list(nullptr);
    // The octal form "\177ab" is needed because a and b are hex digits: "\x7fab" would be read as
    // a single, too large character.
    for (const char* record : {"\x7f", "\177ab", "\x7f\xff", "node", "\xff"}) {
        list.addItem(catalogue_head(strcItemId::of(record), 100, 10, -10000013));
    }
    // The eight letters before 0x7f move it to the start of a later word, so the end of the range
    // must be found there too. "abcdefgi" and the record "nodf" are the next ids behind the two
    // ranges and must not show up.
    for (const auto& [record, item] :
         std::initializer_list<std::pair<const char*, const char*>>{{"node", "\x7f"},
                                                                    {"node", "\177z"},
                                                                    {"nodf", "a"},
                                                                    {"node", "abcdefgh\x7f"},
                                                                    {"node", "abcdefgh\177q"},
                                                                    {"node", "abcdefgi"}}) {
        list.addItem(catalogue_column(strcItemId::of(record, item), nullptr, 1));
    }
    // Never more steps than entries, so a range that ran past the end fails instead of looping.
    const auto names = [](auto first, auto end, std::size_t entries) {
        // Stops at one name more than there are entries, so an overrun shows up as a wrong list.
        std::vector<QString> found;
        for (; first != end && found.size() <= entries; ++first) {
            found.push_back(first->first.getFullName());
        }
        return found;
    };
    const auto heads = [&](const char* prefix) {
        QVX_DBO_ItemList::HeadMap::iterator first;
        QVX_DBO_ItemList::HeadMap::iterator end;
        list.getMapHeadIterators(1, strcItemId::of(prefix), &first, &end);
        // Five heads were added above and six columns; each limit must follow its list when
        // entries are added.
        return names(first, end, 5);
    };
    const auto basics = [&](const char* record, const char* item) {
        QVX_DBO_ItemList::BasicMap::iterator first;
        QVX_DBO_ItemList::BasicMap::iterator end;
        list.getMapBasicIterators(1, strcItemId::of(record, item), &first, &end);
        return names(first, end, 6);
    };
    // Decodes byte by byte: 0xff is no valid UTF-8, so the usual conversion from a C string would
    // not give back the same character.
    const auto latin1 = [](const char* text) { return QString::fromLatin1(text); };
    EXPECT_THAT(heads("\x7f"), ElementsAre(latin1("\x7f"), latin1("\177ab"), latin1("\x7f\xff")));
    // The longer prefix must leave out "\x7f" and "\177ab", which share only its first character.
    EXPECT_THAT(heads("\x7f\xff"), ElementsAre(latin1("\x7f\xff")));
    EXPECT_THAT(basics("node", "\x7f"), ElementsAre(latin1("node.\x7f"), latin1("node.\177z")));
    EXPECT_THAT(basics("node", "abcdefgh\x7f"), ElementsAre(latin1("node.abcdefgh\x7f"), latin1("node.abcdefgh\177q")));
}

}  // namespace
}  // namespace qvx::dbo::test
