// The catalogue the build compiles and ships: it loads into the static list, every builder finds what it
// looks up, its items lie where the record layouts put them, and the load cases of a file are found.

#include <gmock/gmock.h>
#include <qvx/dbo/catalogue_table.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>
#include <qvx/dbo/set_filters.h>
#include <qvx/q/run_data.h>
#include <qvx/units/c_face.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/compiler/record_positions.h"
#include "dbo_test_support.h"
#include "result_set_records.h"

namespace qvx::dbo::test {
namespace {

namespace catalogue = qvx::dbo::catalogue;

// Parses a dotted name such as "beam_for.my" into an id, used both to look things up and to
// compare references.
strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

// The static list lives as long as the process and is shared by the tests, so a test that changed
// one of its items would change what later tests see. Tests that rename columns work on a list of
// their own.
QVX_DBO_ItemList& shipped() {
    return *QVX_DBO_ItemList::getStaticPtList();
}

// Gives null for an unknown name, so a test asserts the head before using it when a missing head
// should be reported rather than crash the run.
QVX_DBO_ItemHead* head(const char* name) {
    return shipped().findHead(id_of(name));
}

// Looks up a single column by its full name, including an element of an array column such as
// "gpt.xyz[2]"; an unknown name gives null.
QVX_DBO_ItemBasic* item(const QString& name) {
    return shipped().findBasic(id_of(name));
}

// Counts the columns of a head by the distance between its two map iterators, and gives 0 when the
// head provides no iterators. System items are included in the count.
int columnCount(QVX_DBO_ItemHead& head) {
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column;
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator end;
    return head.getMapBasicItemIterators(&column, &end) ? static_cast<int>(std::distance(column, end)) : 0;
}

// An empty list would make the lookups below meaningless, so the size is asserted before the
// version; 0 is the answer for a matching version.
TEST(ShippedCatalogue, LoadsWithTheExpectedVersion) {
    ASSERT_GT(shipped().sizeHeadList(), 0);
    EXPECT_EQ(shipped().checkVersionQdbase(), 0);
}

// Opens the catalogue with plain SQLite, past the project's own reader, and collects the distinct
// key pairs of its records. Read-only access keeps the test from altering the file the other tests
// load.
TEST(ShippedCatalogue, IsAResultFileThatSqliteLists) {
    const auto path = q::find_data_file("results/qdbase.qdb");
    ASSERT_TRUE(path.has_value());
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path->c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT DISTINCT key_high, key_low FROM qdb_record", -1, &query, nullptr),
              SQLITE_OK);
    std::set<std::pair<int, int>> keys;
    while (sqlite3_step(query) == SQLITE_ROW) {
        keys.emplace(sqlite3_column_int(query, 0), sqlite3_column_int(query, 1));
    }
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(query);
    sqlite3_close(file);
    // The version, a fixed head, a per-case head; never (0, 0), where the catalogue's walk ends.
    EXPECT_THAT(keys, testing::IsSupersetOf({std::pair{-999, -999}, std::pair{20, 0}, std::pair{102, -999}}));
    EXPECT_FALSE(keys.contains({0, 0}));
}

// Compares the position of each loaded column with the word that the catalogue compiler's record
// layouts give it. A shifted column would still be found by name but would read a neighbouring
// value.
TEST(ShippedCatalogue, ItemsLieWhereTheRecordLayoutsPutThem) {
    for (const catalogue::RecordPosition& expected : catalogue::recordPositions()) {
        const QString name = QString("%1.%2").arg(expected.record, expected.item);
        QVX_DBO_ItemBasic* column = item(name);
        ASSERT_NE(column, nullptr) << name.toStdString();
        EXPECT_EQ(column->getPos(), static_cast<int>(expected.word)) << name.toStdString();
    }
}

// The kind decides how a stored value is converted for display, so an element item must carry the
// kind of the column it stands for: "quad._eThick" has 1010 like "quad.thick".
TEST(ShippedCatalogue, DimensionedColumnsAndTheirElementItemsNameTheUnitKindOfTheStoredValue) {
    const struct {
        const char* name;
        int kind;
    } cases[] = {
        {"beam_for.my", 1104}, {"beam_for.n", 1101}, {"n_disp.uz", 1003}, {"n_disp.urx", 1004},
        {"quad.thick", 1010},  {"node.xyz", 1001},   {"sect.iy", 1014},   {"quad_rei.aso", 1021},
        {"quad._eThick", 1010}, {"beam._eDl", 1001}, {"node._eX", 1001},  {"gpt._eX", 1001},
        {"beam_for.x", 1001},  {"lc_ctrl.fact", -3},
    };
    for (const auto& c : cases) {
        QVX_DBO_Item* column = shipped().getItem(id_of(c.name));
        ASSERT_NE(column, nullptr) << c.name;
        EXPECT_EQ(column->getDim(), c.kind) << c.name;
    }
}

// The reinforcement heads hold the catalogued columns, the ones the builder adds, and the system
// items: 9 + 79 + 3 = 91 for the first head and 7 + 79 + 3 = 89 for its second form. Both keep the
// record length of 314 words.
TEST(ShippedCatalogue, ReinforcementHeadsGainTheirLayerColumns) {
    QVX_DBO_ItemHead* rfc = head("beam_rfc");
    QVX_DBO_ItemHead* second = head("beam_r_0");
    ASSERT_NE(rfc, nullptr);
    ASSERT_NE(second, nullptr);
    constexpr int catalogued = 9;
    // Adds up to 79 columns per head; the counts and the positions below have to change together
    // when the builder adds or drops a column.
    constexpr int derived = 1 + 30 + 2 + 1 + 45;
    constexpr int system = 3;
    EXPECT_EQ(rfc->getKwLen(), 314);
    EXPECT_EQ(columnCount(*rfc), catalogued + derived + system);
    EXPECT_EQ(second->getKwLen(), 314);
    EXPECT_EQ(columnCount(*second), 7 + derived + system);
    EXPECT_EQ(second->getBitsDef() & 0x20000, 0x20000);
    EXPECT_EQ(second->getKwlId(), 0);
    struct Derived {
        const char* name;
        int pos;
        int lenVal;
        int level;
        const char* refLongName;
    };
    // The positions show two groups. Columns such as asb__max lie over catalogued words, two words
    // apart: index 1 at 20 and index 14 at 46. The others follow from word 79 on; asb__derr takes
    // 12 words from 122, so the 15 blocks of asb__err start at 134, and the last one, at 134 + 14
    // * 12 = 302, ends exactly at the record length 314.
    for (const Derived& d :
         {Derived{"beam_rfc.__vers", 79, 1, 127, "@D3D32"}, Derived{"beam_rfc.asl__a[3]", 85, 1, 127, "@3D33 3"},
          Derived{"beam_rfc.asl__typ[2]", 98, 3, 127, "@3D34 2"}, Derived{"beam_rfc.asl[9]", 14, 10, 127, "@3D35 9"},
          Derived{"beam_rfc.vm__neg", 81, 1, 95, "@3D37"}, Derived{"beam_rfc.asb__derr", 122, 12, 95, "@3D38"},
          Derived{"beam_rfc.asb__err[14]", 302, 12, 95, "@3D39 14"},
          Derived{"beam_rfc.asb__max[1]", 20, 1, 95, "@3D3B 1"}, Derived{"beam_r_0.asb__tor[2]", 21, 1, 95, "@3D3A 2"},
          Derived{"beam_r_0.nq", 1, 1, -1, ""}}) {
        SCOPED_TRACE(d.name);
        QVX_DBO_ItemBasic* column = item(d.name);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getPos(), d.pos);
        EXPECT_EQ(column->getLenVal(), d.lenVal);
        // An entry with level -1 is a catalogued column, for which only the position, the length
        // and the lack of a reference are checked.
        if (d.level > 0) {
            EXPECT_EQ(column->getMinChkLevel(), d.level);
            EXPECT_EQ(column->getRefLongName(), d.refLongName);
        }
        EXPECT_FALSE(column->hasReference());
    }
    EXPECT_EQ(item("beam_rfc.asl__typ[0]")->getDim(), -22);
    EXPECT_EQ(item("beam_rfc.asb__tor[0]")->getDefaultShortName(false), "asb_t0");
    EXPECT_EQ(item("beam_rfc.vm__pos")->getDefaultShortName(false), "+vm");
    EXPECT_EQ(item("beam_rfc.vm__neg")->getDefaultLongName(false), "Shift rule (not considered in reinforcement");
    EXPECT_EQ(item("beam_rfc.asbmax")->getMinChkLevel(), 95);
    // The other element types must get the same treatment, so the beam heads already checked serve
    // as the measure for their column counts.
    for (const auto& [name, copy] :
         {std::pair{"bsct_rfc", "bsct_r_0"}, std::pair{"trus_rfc", "trus_r_0"}, std::pair{"cabl_rfc", "cabl_r_0"}}) {
        SCOPED_TRACE(name);
        // The cast succeeds only if the loader created the special head class that adds the
        // columns, not the general one.
        ASSERT_NE(dynamic_cast<QVX_DBO_ItemHeadBEAM_RFC*>(head(name)), nullptr);
        ASSERT_NE(head(copy), nullptr);
        EXPECT_EQ(head(name)->getKwLen(), 314);
        EXPECT_EQ(columnCount(*head(name)), columnCount(*rfc));
        EXPECT_EQ(columnCount(*head(copy)), columnCount(*second));
        EXPECT_EQ(item(QString(name) + ".asb__max[14]")->getPos(), 46);
    }
}

// The sum of a beam refers to the column of the same name in a head that holds a single record,
// the largest values.
TEST(ShippedCatalogue, ReinforcementColumnsReferToTheLargestValues) {
    EXPECT_EQ(item("beam_rfc.asum")->getReferenceItemId(), id_of("rfc_max.asum"));
    EXPECT_EQ(head("rfc_max")->getMaxRec(), 1);
    EXPECT_EQ(head("beam_rfc")->getSel(1), -99999902);
}

// Each design head has 25 catalogued columns, 10 split ones and 3 system items, 38 in total. The
// split columns fill words 40 to 49: the eight forces at 40 to 47, then "__c2t" and "__scl", which
// brings the record to 50 words.
TEST(ShippedCatalogue, DesignHeadsGainTheirSplitColumns) {
    constexpr int catalogued = 25;
    constexpr int split = 8 + 2;  // the eight section forces of the governing combination, "__c2t" and "__scl"
    constexpr int system = 3;
    for (const char* name : {"beam_de0", "beam_des", "bsct_de0", "bsct_des", "trus_de0", "trus_des"}) {
        SCOPED_TRACE(name);
        QVX_DBO_ItemHead* design = head(name);
        ASSERT_NE(dynamic_cast<QVX_DBO_ItemHeadBEAM_DES*>(design), nullptr);
        EXPECT_EQ(design->getKwLen(), 50);
        EXPECT_EQ(columnCount(*design), catalogued + split + system);
        // The forces keep the order scn, scvy, scvz, scmt, scmy, scmz, scmb, sct2, so scmy, the
        // fifth, lies at 40 + 4 = 44 and sct2, the last, at 47.
        for (const auto& [key, pos] : {std::pair{"scn__pl", 40}, std::pair{"scmy__pl", 44}, std::pair{"sct2__pl", 47},
                                       std::pair{"__c2t", 48}, std::pair{"__scl", 49}}) {
            ASSERT_NE(item(QString("%1.%2").arg(name, key)), nullptr) << key;
            EXPECT_EQ(item(QString("%1.%2").arg(name, key))->getPos(), pos) << key;
        }
    }
    // The split column and the catalogued one it comes from have different long names, so a reader
    // can tell them apart in a list.
    EXPECT_EQ(item("beam_des.scmy__pl")->getRefLongName(), "@343F");
    EXPECT_EQ(item("beam_des.scmy")->getRefLongName(), "@342F");
    EXPECT_EQ(item("beam_des.class")->getDefaultShortName(false), "IND");
    EXPECT_EQ(item("beam_des.class")->getRefLongName(), "@342M");
    EXPECT_EQ(item("beam_des.__scl")->getDim(), 0);
}

// The data head and the head of largest values differ in their selector, which is what separates
// their records. Each checked value column refers to its namesake in the other head and has level
// 111, while the namesake has no reference and level 95.
TEST(ShippedCatalogue, DesignColumnsReferToTheLargestValuesAheadOfThem) {
    for (const auto& [data, largest] :
         {std::pair{"beam_des", "beam_de0"}, std::pair{"bsct_des", "bsct_de0"}, std::pair{"trus_des", "trus_de0"}}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(head(data)->getSel(1), -99999906) << "the records of a beam, not of the largest values";
        EXPECT_EQ(head(largest)->getSel(1), 0);
        EXPECT_EQ(head(largest)->getMaxRec(), 1);
        // The split columns refer to those the design builder made on the record of largest values.
        for (const char* key : {"tcf", "csgd", "scmy", "scmy__pl", "__c2t", "__scl", "class"}) {
            const QString column = QString("%1.%2").arg(data, key);
            ASSERT_NE(item(column), nullptr) << key;
            EXPECT_EQ(item(column)->getReferenceItemId(), id_of(QString("%1.%2").arg(largest, key))) << key;
            EXPECT_EQ(item(column)->getMinChkLevel(), 111) << key;
            EXPECT_FALSE(item(QString("%1.%2").arg(largest, key))->hasReference()) << key;
            EXPECT_EQ(item(QString("%1.%2").arg(largest, key))->getMinChkLevel(), 95) << key;
        }
        // Columns that identify a station have no largest value, so they must stay without a
        // reference.
        for (const char* key : {"nr", "x", "nq"}) {
            EXPECT_FALSE(item(QString("%1.%2").arg(data, key))->hasReference()) << key;
        }
    }
}

// The copies share the record key and the long name of the axis head and differ in their element
// kind. The item "___inr" must exist in each copy as well.
TEST(ShippedCatalogue, AxisHeadsAreCopiedWhole) {
    QVX_DBO_ItemHead* axis = head("axis");
    ASSERT_NE(axis, nullptr);
    for (const auto& [name, kind] :
         {std::pair{"axis__s", -10000027}, std::pair{"axis__bx", -10000028}, std::pair{"axis__p", -10000029}}) {
        QVX_DBO_ItemHead* copy = head(name);
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_EQ(copy->getEtypId(), kind);
        EXPECT_EQ(copy->getKwh(), axis->getKwh());
        EXPECT_EQ(copy->getKwlId(), axis->getKwlId());
        EXPECT_EQ(copy->getDefaultLongName(false), axis->getDefaultLongName(false));
        EXPECT_NE(item(QString(name) + ".___inr"), nullptr);
    }
}

// Several heads are derived from one source record and share its selector, so the bits tell them
// apart: sect__sp, sect__co and sect__fe have 0x10000, 0x10100 and 0x10200. The bits are unique
// only within one source, as sect__pt has 0x10000 too.
TEST(ShippedCatalogue, SectionElementHeadsAreDerivedFromTheirSources) {
    struct Derived {
        const char* name;
        const char* source;
        int bits;
    };
    // The first entry has to name its type; the nested braces after it cannot be deduced and take
    // the type from it.
    for (const Derived& d : {Derived{"sect__sp", "sect_spt", 0x10000},
                             {"sect__co", "sect_spt", 0x10100},
                             {"sect__fe", "sect_spt", 0x10200},
                             {"sect__pt", "sect_ppt", 0x10000},
                             {"sect__tp", "sect_ppt", 0x10100},
                             {"sect__gn", "sect_ppt", 0x10200},
                             {"sect__fp", "sect_ppt", 0x10400},
                             {"sect__ak", "sect_cpl", 0x10000},
                             {"sect__ca", "sect_cpl", 0x10100}}) {
        SCOPED_TRACE(d.name);
        QVX_DBO_ItemHead* derived = head(d.name);
        QVX_DBO_ItemHead* source = head(d.source);
        ASSERT_NE(derived, nullptr);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(derived->getBits(), d.bits);
        // Comparing the three values as tuples reports them together when one is wrong.
        EXPECT_EQ(std::tuple(derived->getKwh(), derived->getSel(1), derived->getEtypId()),
                  std::tuple(9, source->getSel(1), -10000069));
        for (const char* key : {".kind", ".mat", ".name"}) {
            EXPECT_NE(item(QString(d.name) + key), nullptr) << key;
        }
    }
    EXPECT_EQ(head("sect")->getSel(1), -99999904) << "the values record, of kind 0 or -1";
    for (const char* name : {"gpt.xyz[0]", "gpt.xyz[2]", "sect__sp.sigd", "sect__pt.code", "sect__ca.flags"}) {
        EXPECT_NE(item(name), nullptr) << name;
    }
}

// A sample of the columns that element tables and plate results are read by, with the few
// properties that readers depend on, such as the single control record and the element kind of the
// beam number.
TEST(ShippedCatalogue, ElementTablesAndQuadResultsHaveTheirColumns) {
    EXPECT_EQ(item("beam.nr")->getEtypId(), -10000015);
    EXPECT_EQ(head("lc_ctrl")->getMaxRec(), 1);  // one control record a load case
    EXPECT_EQ(item("lc_ctrl.rtex")->getDim(), -20);
    EXPECT_EQ(head("beam")->getEtypId(), -10000015);
    EXPECT_EQ(item("node.xyz[0]")->getRich(), 4);
    for (const char* name : {"quad.nr", "quad.node", "quad.mat", "quad.thick", "beam.dl", "quad_for.nx", "quad_for.ny",
                             "quad_for.nxy", "quad_for.mxx", "quad_for.myy", "quad_for.mxy", "quad_for.vx",
                             "quad_for.vy", "quad_nfo.vy", "quad_rla.sigx", "quad_rla.sigy", "quad_rla.tau"}) {
        EXPECT_NE(item(name), nullptr) << name;
    }
}

// Lists for each head the items a builder asks for and the heads it derives. An item missing from
// the catalogue would otherwise show up only as a derived column that quietly does not appear.
TEST(ShippedCatalogue, EveryBuilderFindsTheHeadsAndItemsItLooksUp) {
    struct Lookup {
        const char* head;
        std::vector<const char*> items;
        std::vector<const char*> derived;
    };
    // The lists below are shared by several heads, so a change to one of them applies to each head
    // that names it.
    const std::vector<const char*> stress = {"mnr", "dsig", "dtau", "sigt", "sigo", "sigu", "sigc", "sigv"};
    const std::vector<const char*> reinforcement = {"aso",  "asoq",   "asu",    "asuq",   "asoi",
                                                    "asui", "asbend", "asplus", "asposs", "bmom"};
    const std::vector<const char*> forces = {"nx", "ny", "nxy", "mxx", "myy", "mxy", "vx", "vy"};
    const std::vector<const char*> design = {"tcf",  "sccomb", "scbn", "csigc", "csigt", "ctau", "csgv", "csgr",
                                             "cas",  "casl",   "ccw",  "csgd",  "scn",   "scvy", "scvz", "scmt",
                                             "scmy", "scmz",   "scmb", "sct2",  "c2t",   "class"};
    const std::vector<const char*> reinforcement_sums = {"nr", "nq", "x", "vm", "asum", "ator", "asl", "asb", "asbmax"};
    const std::vector<Lookup> lookups = {
        {"beam_str", stress, {"beam__sm", "beam__st", "beam__sr", "beam__sp", "beam__sc"}},
        {"bsct_str", stress, {"bsct__sm", "bsct__st", "bsct__sr", "bsct__sp", "bsct__sc"}},
        {"trus_str", stress, {"trus__sm", "trus__st", "trus__sr", "trus__sp", "trus__sc"}},
        {"cabl_str", stress, {"cabl__sm", "cabl__st", "cabl__sr", "cabl__sp", "cabl__sc"}},
        {"beam_stc", stress, {"beam__0m", "beam__0t", "beam__0r", "beam__0p", "beam__0c"}},
        {"bsct_stc", stress, {"bsct__0m", "bsct__0t", "bsct__0r", "bsct__0p", "bsct__0c"}},
        {"trus_stc", stress, {"trus__0m", "trus__0t", "trus__0r", "trus__0p", "trus__0c"}},
        {"cabl_stc", stress, {"cabl__0m", "cabl__0t", "cabl__0r", "cabl__0p", "cabl__0c"}},
        {"grp_lc",
         {"ng", "typ", "inf", "faks", "faka", "fakt", "etot", "ecom", "edev", "ekin", "epot", "edam", "h_gw", "num"},
         {"grp_lc_0"}},
        {"node_l", {"nr"}, {"node_l_v"}},
        {"slvl_res", {"px", "ux", "dx"}, {"slvl__rs"}},
        {"spri_res", {"P", "M", "V"}, {}},
        {"quad_for", forces, {}},
        {"quad_nfo", forces, {}},
        {"quad_rla", {"sigx", "sigy", "tau"}, {"quad__la"}},
        {"quad_rlc", {"sigx", "sigy", "tau"}, {}},
        {"quad_rei", reinforcement, {}},
        {"quad_nri", reinforcement, {}},
        {"quad_ric", {"asbend", "asplus", "asposs", "bmom"}, {}},
        {"quad_nrc", {"asbend", "asplus", "asposs", "bmom"}, {}},
        {"beam_rfc", reinforcement_sums, {"beam_r_0"}},
        {"bsct_rfc", reinforcement_sums, {"bsct_r_0"}},
        {"trus_rfc", reinforcement_sums, {"trus_r_0"}},
        {"cabl_rfc", reinforcement_sums, {"cabl_r_0"}},
        {"beam_de0", design, {}},
        {"beam_des", design, {}},
        {"bsct_de0", design, {}},
        {"bsct_des", design, {}},
        {"trus_de0", design, {}},
        {"trus_des", design, {}},
        {"node_kih", {"ng", "nr"}, {}},
        {"gpt_spr", {"ng", "nr"}, {}},
        {"node", {"xyz"}, {}},
        {"gpt", {"xyz"}, {}},
        {"gln", {}, {"gln__bx"}},
        {"axis", {}, {"axis__s", "axis__bx", "axis__p"}},
        {"sect_spt", {}, {"sect__sp", "sect__co", "sect__fe"}},
        {"sect_ppt", {}, {"sect__pt", "sect__tp", "sect__gn", "sect__fp"}},
        {"sect_cpl", {}, {"sect__ak", "sect__ca"}},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.head);
        // The assertion ends the whole test at the first missing head, while a missing item is
        // only noted and the check goes on.
        ASSERT_NE(head(lookup.head), nullptr);
        for (const char* key : lookup.items) {
            EXPECT_NE(item(QString("%1.%2").arg(lookup.head, key)), nullptr) << key;
        }
        for (const char* derived : lookup.derived) {
            ASSERT_NE(head(derived), nullptr) << derived;
            // A derived head always has the three system items, so a count of 3 would mean that
            // the builder found nothing to copy.
            EXPECT_GT(columnCount(*head(derived)), 3) << derived << " has columns besides the system items";
        }
    }
}

// In these member records the group number comes first and the member's own number lies at word 1.
// Only ng is marked as a group number; nr keeps the element kind of its head, so a member is not
// taken for a group.
TEST(ShippedCatalogue, GroupMembersNumberTheirGroupsAndKeepTheirOwnNumbers) {
    for (const char* name : {"node_kih", "gpt_spr"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(head(name), nullptr);
        EXPECT_EQ(item(QString(name) + ".ng")->getEtypId(), -10000071);
        EXPECT_EQ(item(QString(name) + ".nr")->getEtypId(), head(name)->getEtypId()) << "left as its head numbers";
        EXPECT_NE(item(QString(name) + ".nr")->getEtypId(), -10000013);
        EXPECT_EQ(item(QString(name) + ".nr")->getPos(), 1);
    }
}

// Walks the complete column map and resolves each reference against the same list, so a renamed or
// removed target is reported with the name of the column that points to it.
TEST(ShippedCatalogue, EveryReferenceNamesAnItemOfTheCatalogue) {
    QVX_DBO_ItemList::BasicMap::iterator column;
    QVX_DBO_ItemList::BasicMap::iterator end;
    ASSERT_TRUE(shipped().getMapBasicIterators(&column, &end));
    int references = 0;
    for (; column != end; ++column) {
        if (column->second->hasReference()) {
            ++references;
            EXPECT_NE(shipped().findItem(column->second->getReferenceItemId()), nullptr)
                << column->second->getName().toStdString() << " refers to "
                << column->second->getReferenceItemId().getFullName().toStdString();
        }
    }
    // Without the count, a catalogue that had lost its references would pass, as the loop would
    // have nothing to check.
    EXPECT_GT(references, 0);
}

// References must follow the copying: a column of a derived head refers to the derived head of
// largest values, "beam__st.sigo" to "beam__0t.sigo", and an array element to the element with the
// same index. The positions after them pin the words the builders append.
TEST(ShippedCatalogue, DerivedRecordsReferToTheLargestValuesTheyCopy) {
    struct Reference {
        const char* name;
        const char* refersTo;
    };
    for (const Reference& r : {Reference{"beam_str.sigo", "beam_stc.sigo"},
                               {"beam__st.sigo", "beam__0t.sigo"},
                               {"trus__sr.__sds", "trus__0r.__sds"},
                               {"cabl__sc.sigc", "cabl__0c.sigc"},
                               {"quad_rla.sigx", "quad_rlc.sigx"},
                               {"quad__la.sigx", "quad_rlc.sigx"},
                               {"quad_rei.asbend[2]", "quad_ric.asbend[2]"},
                               {"quad_nri.bmom[5]", "quad_nrc.bmom[5]"},
                               {"quad_nri.aso", "quad_nrc.aso"}}) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(item(r.name), nullptr);
        EXPECT_EQ(item(r.name)->getReferenceItemId(), id_of(r.refersTo));
    }
    EXPECT_EQ(head("beam_stc")->getMaxRec(), 1) << "one record of largest values ahead of the stations";
    EXPECT_EQ(item("beam__sp.__dsig")->getPos(), 30);
    EXPECT_EQ(item("beam__sm.__mnr")->getPos(), 29);
    EXPECT_EQ(item("grp_lc_0._numk")->getPos(), 47);
    EXPECT_EQ(item("slvl__rs.__dt")->getPos(), 20);
    EXPECT_EQ(item("spri_res.__vz")->getPos(), 52);
    // The appended "__vz" lies at word 52, so the length has to be 53 for the record to include
    // it.
    EXPECT_EQ(head("spri_res")->getKwLen(), 53);
    EXPECT_EQ(head("grp_lc")->getKwLen(), 53);
    EXPECT_EQ(item("quad_rei.__derr")->getPos(), 80);
    // The elements of an array column lie one word apart, so element 3 is three words after the
    // first.
    EXPECT_EQ(item("quad_ric.asbend[3]")->getPos(), item("quad_ric.asbend")->getPos() + 3);
}

// A case key is a pair of an element kind and a record key. Neither part is unique: key 24 occurs
// under two kinds, and the kind -10000072 occurs with many keys, so the pair has to be looked up
// as a whole.
TEST(ShippedCatalogue, RegistersTheCaseKeysOfItsRecords) {
    // The result is dropped on purpose: asking for the static list makes it load, and loading
    // registers the keys read on the next line.
    shipped();
    const auto* cases = qvx_dbo_getStaticCases_LC_DC();
    for (const std::pair<int, int>& expected :
         {std::pair{-10000072, 12}, std::pair{-10000072, 24}, std::pair{-10000073, 24}, std::pair{-10000072, 102},
          std::pair{-10000074, 106}, std::pair{-10000075, 106}, std::pair{-10000072, 210}, std::pair{-10000072, 11},
          std::pair{-10000072, 22}, std::pair{-10000072, 105}, std::pair{-10000072, 187}, std::pair{-10000072, 188},
          std::pair{-10000074, 154}, std::pair{-10000072, 314}, std::pair{-10000074, 146}, std::pair{-10000074, 156},
          std::pair{-10000074, 166}}) {
        EXPECT_TRUE(cases->contains(expected)) << expected.first << ", " << expected.second;
    }
}

// Each test writes a small result file and asks which kinds of case it contains; the answer
// depends on the keys registered by the shipped catalogue.
class CasePresence : public DboTest {};

TEST_F(CasePresence, LoadCasesAreFoundUnderTheCataloguedKeys) {
    // The second key is the case number: key 24 with number 3 is a record of load case 3. The
    // other file has only key 20 under number 0, which belongs to the model and not to a case.
    const int with = open(QdbFixture().record(24, 3, {1, 0, 0, 0}));
    const int without = open(QdbFixture().record(20, 0, {1, 1, 0, 0, 0, 0, 0}));
    // Starts at -1 so that the check for 0 proves that the call has set it.
    int error = -1;
    EXPECT_TRUE(qvx_dbo_hasLC(with, &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(qvx_dbo_hasLC0(with, &error));
    EXPECT_FALSE(qvx_dbo_hasDC(with, &error));
    EXPECT_FALSE(qvx_dbo_hasLC(without, &error));

    // Key 106 is registered for design cases, so this file answers yes to the design query, and
    // the load case file must answer no without reporting an error.
    const int designed = open(QdbFixture().record(106, 5, {1, 0, 0, 0}));
    EXPECT_TRUE(qvx_dbo_hasDC(designed, &error));
    EXPECT_TRUE(qvx_dbo_hasDC0(designed, &error));
    EXPECT_FALSE(qvx_dbo_hasDC0(with, &error));
    EXPECT_EQ(error, 0);
}

// The same key holds model data and load case data, so the key alone is not enough; a record
// counts as a load case only under a number other than 0. The second file differs from the first
// by one record for case 3, and that record changes the answer.
TEST_F(CasePresence, TheGroupsOfAModelAreNoLoadCase) {
    // Key high 11 holds the groups under key low 0 and the groups of each load case under its number.
    const int model = open(QdbFixture().record(11, 0, {1, 0, 2, 1, 2}));
    const int loaded = open(QdbFixture().record(11, 0, {1, 0, 2, 1, 2}).record(11, 3, {1, 100, 2, 1, 2, 0, 0, 2}));
    int error = -1;
    EXPECT_FALSE(qvx_dbo_hasLC(model, &error));
    EXPECT_FALSE(qvx_dbo_hasLC0(model, &error));
    EXPECT_TRUE(qvx_dbo_hasLC(loaded, &error));
    EXPECT_EQ(error, 0);
}

TEST_F(CasePresence, WithoutTheCatalogueFileNoCaseIsFound) {
    // In a process of its own, whose static list has not read the shipped catalogue yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int with = open(QdbFixture().record(24, 3, {1, 0, 0, 0}));
    // The unique path without its extension becomes the name of a folder that exists but contains
    // no catalogue.
    const std::filesystem::path empty = next_path().replace_extension();
    std::filesystem::create_directories(empty);
    // In this style the child process runs the test again from its start, with a static list that
    // has not been loaded. The folder is changed before the first query, as that query would load
    // the catalogue. The child exits with 0 only if no case is found and the list is still empty,
    // and the parent keeps its own list and folder.
    EXPECT_EXIT(
        {
            q::set_run_data_folder(empty);
            const bool found = qvx_dbo_hasLC(with, nullptr);
            std::exit(!found && shipped().sizeHeadList() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Reads the cantilever model by column names, the way a caller would, and compares with values
// known in closed form. One helper reads the columns from the output of a view, the other looks
// each column up by its id.
class CantileverByName : public DboTest {
  protected:
    /// The values of the columns of `names` in the beam results view, line by line.
    std::vector<std::vector<float>> readBeamResults(QVX_DBO_ItemList& list, const std::vector<const char*>& names) {
        std::list<QVX_DBO_Item*> items;
        EXPECT_GT(list.read("beam_for.nr,x,n,my", nullptr, nullptr, &items, false, 0), 0);
        // This form of read returns items and no views, so the view is taken from the head in the
        // caller's list.
        QVX_DBO_ItemHead* results = list.findHead(id_of("beam_for"));
        QVX_DBO_Result* view = results ? results->getPtResults() : nullptr;
        std::vector<std::vector<float>> lines;
        if (!view) {
            // An ASSERT macro cannot be used in a function that returns a value, so the failure is
            // recorded and an empty result is returned.
            ADD_FAILURE() << "no view";
            return lines;
        }
        const int columns = std::abs(view->initOutput());
        for (int line = 0; line < view->sizeLines(); ++line) {
            std::vector<float> values;
            // Looping over the names first gives the values in the order the caller asked for,
            // whatever the order of the output columns. A name that is not in the output adds
            // nothing and leaves the line short, so callers check the line length.
            for (const char* name : names) {
                for (int column = 0; column < columns; ++column) {
                    const QVX_DBO_ColumnProp* prop = view->getOutputProp(column);
                    if (prop && prop->getItemId() == id_of(name)) {
                        // The cell is taken as a float even for a whole number such as the beam
                        // number; its bits stay unchanged, and the caller has to turn them back.
                        values.push_back(view->getValuePt(line, *prop)->f);
                    }
                }
            }
            lines.push_back(values);
        }
        return lines;
    }

    /// The values of `columns`, taken as `field`, line by line in the one view that reading `names` of load
    /// case 1 gives.
    template <typename Value>
    std::vector<std::vector<Value>> viewLines(QVX_DBO_ItemList& list, const char* names,
                                              const std::vector<const char*>& columns, Value dboReadVal::*field) {
        std::list<QVX_DBO_Result*> views;
        // The names must come from one head, since more than one view is treated as a failure.
        EXPECT_EQ(list.read(1, names, nullptr, nullptr, &views, false, 0), 1) << names;
        std::vector<std::vector<Value>> values;
        if (views.size() != 1) {
            ADD_FAILURE() << names << ": " << views.size() << " views";
            return values;
        }
        QVX_DBO_Result* view = views.front();
        for (int line = 0; line < view->sizeLines(); ++line) {
            std::vector<Value> row;
            for (const char* column : columns) {
                const QVX_DBO_ColumnProp* prop = view->getProp({id_of(column), view});
                EXPECT_NE(prop, nullptr) << column;
                // A missing column puts in a default value, so the row keeps its width and the
                // other columns can still be compared.
                row.push_back(prop ? view->getValuePt(line, *prop)->*field : Value{});
            }
            values.push_back(row);
        }
        return values;
    }
};

// Reads the same forces twice, before and after a column gets another short and long name, to show
// that reading goes by the item and not by its displayed names.
TEST_F(CantileverByName, BeamForcesReadThroughTheShippedCatalogue) {
    QVX_DBO_Qdb db(QString(), open(results::testkit::cantilever()));
    QVX_DBO_ItemList list(&db);
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto lines = readBeamResults(list, {"beam_for.nr", "beam_for.x", "beam_for.n", "beam_for.my"});
        ASSERT_EQ(lines.size(), 8U);  // two stations of each of the four beams of 1 m
        for (const std::vector<float>& line : lines) {
            ASSERT_EQ(line.size(), 4U);
            // The distance from the support is the number of full beams before this one plus the
            // station in it. The beam number arrives as the bits of an integer in a float, so it
            // is cast back and not converted. Beam 3 at station 1 gives 2 + 1 = 3, and a moment of
            // -10 * (4 - 3) = -10.
            const float along = static_cast<float>(std::bit_cast<std::int32_t>(line[0]) - 1) + line[1];
            EXPECT_FLOAT_EQ(line[2], 5.0f);
            EXPECT_NEAR(line[3], -10.0f * (4.0f - along), 1e-4f);
        }
    };
    check("as catalogued");
    // The item belongs to the test's own list, so renaming it must leave the shared catalogue as
    // it was, which the last line of the test confirms.
    QVX_DBO_ItemBasic* moment = list.findBasic(id_of("beam_for.my"));
    ASSERT_NE(moment, nullptr);
    moment->setDefaultShortName("moment");
    moment->setRefLongName("@3D30");
    check("after renaming");
    EXPECT_EQ(item("beam_for.my")->getDefaultShortName(false), "my");
}

/// The unit set of the process for the life of a test scope.
class UnitSet {
  public:
    // The old unit set is stored in the initializer, before the body replaces it. The destructor
    // puts it back even when a failed assertion leaves the scope early, so later tests do not
    // inherit the units.
    explicit UnitSet(int unitset) : previous_(qvx_get_unitset()) { qvx_set_unitset(unitset); }
    ~UnitSet() { qvx_set_unitset(previous_); }
    // A copy would restore the old unit set a second time, possibly in the middle of another
    // scope.
    UnitSet(const UnitSet&) = delete;
    UnitSet& operator=(const UnitSet&) = delete;

  private:
    int previous_;
};

/// The text a view shows in `column` of the line whose `key` column shows `key_text`.
std::string shown(QVX_DBO_ItemList& list, const char* names, const char* key, const std::string& key_text,
                  const char* column) {
    std::list<QVX_DBO_Result*> views;
    if (list.read(1, names, nullptr, nullptr, &views, false, 0) != 1 || views.size() != 1) {
        ADD_FAILURE() << names << " reads no view";
        return {};
    }
    QVX_DBO_Result& view = *views.front();
    view.initOutput();
    const QVX_DBO_ColumnProp* keys = view.getProp({id_of(key), &view});
    const QVX_DBO_ColumnProp* values = view.getProp({id_of(column), &view});
    if (!keys || !values) {
        ADD_FAILURE() << names << " lacks " << key << " or " << column;
        return {};
    }
    const auto text_at = [&](int line, const QVX_DBO_ColumnProp& prop) {
        char text[64] = {};
        // One byte less than the buffer is offered, so the zero at its end remains and the text is
        // terminated.
        view.getValueText(text, sizeof(text) - 1, line, prop);
        // Padding is removed so that a right-aligned number such as "   1" equals the key "1".
        return QString::fromLatin1(text).trimmed().toStdString();
    };
    for (int line = 0; line < view.sizeLines(); ++line) {
        if (text_at(line, *keys) == key_text) {
            return text_at(line, *values);
        }
    }
    ADD_FAILURE() << "no line of " << key << " " << key_text;
    return {};
}

TEST_F(CantileverByName, ShowsTheSupportMomentAndTheTipDisplacementInTheUnitsOfTheUnitSet) {
    // The fixture's closed forms: my = -10 (4 - x) kNm, -40 kNm at the support (beam 1, x = 0), and
    // uz = -0.001 x m, -4 mm at the tip (node 5). 1 ft-k = 1.355817948 kNm, 1 in = 25.4 mm.
    // Beam 1 gives its station at x = 0 first.
    const struct {
        int unitset;
        double moment;
        int moment_decimals;
        double tip;
        int tip_decimals;
    } sets[] = {{0, -40.0, 2, -4.0, 3}, {8, -40.0 / 1.355817948, 2, -4.0 / 25.4, 2}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.unitset);
        // Set before the list is made and kept until the end of the round, so reading and
        // formatting both use these units.
        const UnitSet unitset(set.unitset);
        QVX_DBO_Qdb db(QString(), open(results::testkit::cantilever()));
        QVX_DBO_ItemList list(&db);
        const std::string moment = shown(list, "beam_for.nr,x,my", "beam_for.nr", "1", "beam_for.my");
        const std::string tip = shown(list, "n_disp.nr,uz", "n_disp.nr", "5", "n_disp.uz");
        for (const auto& [text, expected, decimals] :
             {std::tuple(moment, set.moment, set.moment_decimals), std::tuple(tip, set.tip, set.tip_decimals)}) {
            SCOPED_TRACE(text);
            // Without a decimal point the count on the next line would start from npos and give a
            // meaningless number.
            ASSERT_NE(text.find('.'), std::string::npos);
            // For "-29.50" this is 6 - 3 - 1 = 2.
            EXPECT_EQ(static_cast<int>(text.size() - text.find('.') - 1), decimals);
            // Allows half a step of the last displayed digit, which is what correct rounding can
            // differ by: 0.005 for two decimals.
            EXPECT_NEAR(std::stod(text), expected, 0.5 * std::pow(10.0, -decimals));
        }
    }
}

// A list that reads results holds references to catalogue columns, and renaming gives them names
// of their own. When the list goes, the catalogue head must neither lose columns nor keep any that
// belonged to the list.
TEST_F(CantileverByName, TheCatalogueKeepsExactlyItsColumnsWhenAListOfRenamedReferencesGoes) {
    QVX_DBO_ItemHead* catalogued = head("beam_for");
    ASSERT_NE(catalogued, nullptr);
    const int columns = columnCount(*catalogued);
    {
        QVX_DBO_Qdb db(QString(), open(results::testkit::cantilever()));
        auto list = std::make_unique<QVX_DBO_ItemList>(&db);
        ASSERT_FALSE(readBeamResults(*list, {"beam_for.my"}).empty());
        for (const char* name : {"beam_for.n", "beam_for.my"}) {
            QVX_DBO_ItemBasic* reference = list->findBasic(id_of(name));
            ASSERT_NE(reference, nullptr);
            // If the list handed out the catalogue's own item, the renaming below would change the
            // shared catalogue.
            ASSERT_NE(reference, item(name));
            reference->setDefaultShortName("renamed");
        }
        const QVX_DBO_ItemHead listed = *list->findHead(id_of("beam_for"));  // a copy, gone with the list
        // Destroys the list while the copied head still exists; the copy goes at the end of the
        // block, and the database last, as it was declared first. Neither step may remove columns
        // from the catalogue.
        list.reset();
    }
    EXPECT_EQ(columnCount(*catalogued), columns);
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column;
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator end;
    ASSERT_TRUE(catalogued->getMapBasicItemIterators(&column, &end));
    for (; column != end; ++column) {
        // Each remaining column must still name the catalogue head as its owner, not a head that
        // has gone with the list.
        EXPECT_EQ(column->first->getHeadDef(), catalogued);
        EXPECT_NE(column->first->getDefaultShortName(false), "renamed");
    }
}

TEST_F(CantileverByName, DesignRecordsReadApartFromTheRecordOfTheirLargestValues) {
    // A design record of 40 words: beam, station, section, utilisation, and the section forces of the governing
    // combination at word 18 when word 16 is 0, which reading moves to words 40 to 47.
    const auto design = [](Word beam, float x, float utilisation, float my) {
        // A float zero has all bits zero, so word 16 also reads as the integer 0 that selects the
        // forces at word 18.
        std::vector<Word> words(40, real_word(0.0f));
        words[0] = beam;
        words[1] = real_word(x);
        words[2] = 1;
        words[3] = real_word(utilisation);
        // The moment is the fifth force, so it is stored at 18 + 4 = 22 and read back at 40 + 4 =
        // 44 as "scmy__pl".
        words[22] = real_word(my);
        return words;
    };
    QdbFixture fixture = results::testkit::cantilever();
    // The three records have the same key and case and differ in the beam number. Beam 0 marks the
    // largest values, so it may appear only in beam_de0, and the records of beams 1 and 2 only in
    // beam_des.
    fixture.record(104, 1, design(0, 0.0f, 0.9f, -40.0f))
        .record(104, 1, design(1, 0.0f, 0.5f, -40.0f))
        .record(104, 1, design(2, 0.5f, 0.9f, -25.0f));
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ItemList list(&db);
    const auto lines = [&](const char* names, const std::vector<const char*>& columns) {
        return viewLines(list, names, columns, &dboReadVal::f);
    };
    EXPECT_EQ(lines("beam_des.x,tcf,scmy__pl", {"beam_des.x", "beam_des.tcf", "beam_des.scmy__pl"}),
              (std::vector<std::vector<float>>{{0.0f, 0.5f, -40.0f}, {0.5f, 0.9f, -25.0f}}));
    EXPECT_EQ(lines("beam_de0.tcf,scmy__pl", {"beam_de0.tcf", "beam_de0.scmy__pl"}),
              (std::vector<std::vector<float>>{{0.9f, -40.0f}}));
}

// Both records have the same two words, group and member, and only their keys separate them. The
// values do not overlap, so a line read under the wrong key would show in the comparison.
TEST_F(CantileverByName, GroupMembersReadUnderTheirOwnKeys) {
    QdbFixture fixture = results::testkit::cantilever();
    fixture.record(177, 0, {1, 5}).record(177, 0, {1, 6}).record(178, 0, {2, 9});
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ItemList list(&db);
    using Lines = std::vector<std::vector<std::int32_t>>;
    EXPECT_EQ(viewLines(list, "gpt_spr.ng,nr", {"gpt_spr.ng", "gpt_spr.nr"}, &dboReadVal::i), (Lines{{1, 5}, {1, 6}}));
    EXPECT_EQ(viewLines(list, "node_kih.ng,nr", {"node_kih.ng", "node_kih.nr"}, &dboReadVal::i), (Lines{{2, 9}}));
}

// Two separate filters for beams 1 and 3 and stations 0 and 1 would let four lines through; the
// pair filter must keep just the two given combinations.
TEST_F(CantileverByName, APairFilterKeepsExactlyItsPairs) {
    QVX_DBO_Qdb db(QString(), open(results::testkit::cantilever()));
    QVX_DBO_ItemList list(&db);
    // The beam number and the station after it: beam 1 at its start, beam 3 at its end.
    QVX_DBO_FilterMixPairSet stations(id_of("beam_for.nr"), id_of("beam_for.x"), 0.01f);
    stations.set({{1, 0.0f}, {3, 1.0f}});
    QVX_DBO_FilterSet filters;
    // The filter set goes into the read, so the lines are dropped while the view is filled and the
    // view holds only what passed.
    filters.add(&stations);
    std::list<QVX_DBO_Result*> views;
    ASSERT_GT(list.read(1, "beam_for.nr,x,my", nullptr, &filters, &views, false, 0), 0);
    ASSERT_EQ(views.size(), 1U);
    QVX_DBO_Result* view = views.front();
    const QVX_DBO_ColumnProp* nr = view->getProp({id_of("beam_for.nr"), view});
    const QVX_DBO_ColumnProp* x = view->getProp({id_of("beam_for.x"), view});
    ASSERT_TRUE(nr && x);
    std::vector<std::pair<int, float>> kept;
    for (int line = 0; line < view->sizeLines(); ++line) {
        kept.emplace_back(view->getValuePt(line, *nr)->i, view->getValuePt(line, *x)->f);
    }
    EXPECT_EQ(kept, (std::vector<std::pair<int, float>>{{1, 0.0f}, {3, 1.0f}}));
}

// The columns of result sets are not in the shipped catalogue but are described in the result file
// itself. The list has to build their heads from those records, and build them again when it is
// emptied or gets another database.
class ResultSetsByName : public DboTest {
  protected:
    /// Set 5 "Forces" with the columns VX and NN and set 7 "Moments" with MY; in load case 1 two lines of
    /// set 5 and one of set 7 between them.
    static QdbFixture twoSets() {
        // Under number 0 the key holds the definitions, where the column records belong to the set
        // head before them. Under a case number it holds the lines: the set number first, then one
        // word per column in the order of definition. The line of set 7 stands between the two of
        // set 5 to show that lines are sorted out by set number.
        QdbFixture fixture;
        fixture.loadcase(1, "LC 1")
            .record(188, 0, setHeadRecord(5, "Forces"))
            .record(188, 0, setColumnRecord("VX", "beam_for", "vy"))
            .record(188, 0, setColumnRecord("NN", "beam_for", "n"))
            .record(188, 0, setHeadRecord(7, "Moments"))
            .record(188, 0, setColumnRecord("MY", "beam_for", "my"))
            .record(188, 1, {5, real_word(1.5f), real_word(-4.0f)})
            .record(188, 1, {7, real_word(-2.5f)})
            .record(188, 1, {5, real_word(2.5f), real_word(8.0f)});
        return fixture;
    }

    /// Set 5 alone, titled `title`, with `columns` (name, record, item), and in load case 1 the line `words`.
    static QdbFixture setFive(const std::string& title, const std::vector<std::array<std::string, 3>>& columns,
                              const Record& words) {
        // The order of the columns fixes the words they read: the first column reads word 1, the
        // second word 2, since word 0 is the set number.
        QdbFixture fixture;
        fixture.loadcase(1, "LC 1").record(188, 0, setHeadRecord(5, title));
        for (const auto& [name, record, item] : columns) {
            fixture.record(188, 0, setColumnRecord(name, record, item));
        }
        fixture.record(188, 1, words);
        return fixture;
    }

    /// The words of the cells of `names` in the view of head `set`, line by line.
    static std::vector<std::vector<Word>> cells(QVX_DBO_ItemList& list, const char* set,
                                                const std::vector<const char*>& names) {
        // Cells are compared as raw words, so the expected values are written with real_word and
        // must agree in each bit, without a tolerance.
        std::vector<std::vector<Word>> lines;
        QVX_DBO_ItemHead* head = list.findHead(id_of(set));
        QVX_DBO_Result* view = head ? head->getPtResults() : nullptr;
        if (!view) {
            ADD_FAILURE() << set << ": no view";
            return lines;
        }
        for (int line = 0; line < view->sizeLines(); ++line) {
            std::vector<Word> words;
            for (const char* name : names) {
                const QVX_DBO_ColumnProp* prop = view->getProp({id_of(name), view});
                EXPECT_NE(prop, nullptr) << name;
                // A missing column gives 0, so the line keeps its width after the failure is
                // recorded.
                words.push_back(prop ? view->getValuePt(line, *prop)->i : 0);
            }
            lines.push_back(words);
        }
        return lines;
    }
};

// Set 5 is read through the head rst_5, and its column "VX" by the lower-case name. In the list of
// names, "nn" belongs to the record named before it. The read gives two views, one for each set,
// and the set titles become the long names.
TEST_F(ResultSetsByName, EveryCellIsTheWordOfItsSetsRecords) {
    QVX_DBO_Qdb db(QString(), open(twoSets()));
    QVX_DBO_ItemList list(&db);
    std::list<QVX_DBO_Result*> views;
    ASSERT_EQ(list.read(1, "rst_5.vx,nn,rst_7.my", nullptr, nullptr, &views, false, 0), 2);
    EXPECT_EQ(
        cells(list, "rst_5", {"rst_5.vx", "rst_5.nn"}),
        (std::vector<std::vector<Word>>{{real_word(1.5f), real_word(-4.0f)}, {real_word(2.5f), real_word(8.0f)}}));
    EXPECT_EQ(cells(list, "rst_7", {"rst_7.my"}), (std::vector<std::vector<Word>>{{real_word(-2.5f)}}));
    EXPECT_EQ(list.findHead(id_of("rst_5"))->getDefaultLongName(false), "Forces");
    EXPECT_EQ(list.findHead(id_of("rst_7"))->getDefaultLongName(false), "Moments");
}

TEST_F(ResultSetsByName, AnEmptiedListMakesTheSetsAgain) {
    QVX_DBO_Qdb db(QString(), open(twoSets()));
    QVX_DBO_ItemList list(&db);
    ASSERT_GT(list.read(1, "rst_7.my", nullptr, nullptr, nullptr, false, 0), 0);
    // Removes the heads that the first read built. The second read has to notice this and build
    // them again, although the database is still the same.
    list.deleteItemList();
    ASSERT_GT(list.read(1, "rst_7.my", nullptr, nullptr, nullptr, false, 0), 0);
    EXPECT_EQ(cells(list, "rst_7", {"rst_7.my"}), (std::vector<std::vector<Word>>{{real_word(-2.5f)}}));
}

// Both files define a set 5, with different titles and columns. After the change of database the
// list must show the title and the value of the second file, and returning to the first must bring
// back both lines of its column.
TEST_F(ResultSetsByName, AnotherDatabaseBringsItsOwnSets) {
    QVX_DBO_Qdb first(QString(), open(twoSets()));
    QVX_DBO_Qdb second(QString(), open(setFive("Supports", {{"RZ", "n_disp", "uz"}}, {5, real_word(0.25f)})));
    QVX_DBO_ItemList list(&first);
    ASSERT_GT(list.read(1, "rst_5.vx", nullptr, nullptr, nullptr, false, 0), 0);
    list.setDatabase(&second);
    ASSERT_GT(list.read(1, "rst_5.rz", nullptr, nullptr, nullptr, false, 0), 0);
    EXPECT_EQ(cells(list, "rst_5", {"rst_5.rz"}), (std::vector<std::vector<Word>>{{real_word(0.25f)}}));
    EXPECT_EQ(list.findHead(id_of("rst_5"))->getDefaultLongName(false), "Supports");
    // A column of the first file only keeps its status and reads nothing, not the word now at its position.
    EXPECT_EQ(list.read(1, "rst_5.vx", nullptr, nullptr, nullptr, false, 0), 0);
    EXPECT_EQ(list.findBasic(id_of("rst_5.vx"))->getErrorScan(), 1201);
    list.setDatabase(&first);
    ASSERT_GT(list.read(1, "rst_5.vx", nullptr, nullptr, nullptr, false, 0), 0);
    EXPECT_EQ(cells(list, "rst_5", {"rst_5.vx"}),
              (std::vector<std::vector<Word>>{{real_word(1.5f)}, {real_word(2.5f)}}));
}

TEST_F(ResultSetsByName, ItemsHeldAcrossADatabaseChangeReadTheSetsOfTheNewOne) {
    QVX_DBO_Qdb first(QString(), open(twoSets()));
    // Set 5 again, its columns in the other order.
    QVX_DBO_Qdb second(QString(), open(setFive("Forces", {{"NN", "beam_for", "n"}, {"VX", "beam_for", "vy"}},
                                               {5, real_word(6.0f), real_word(0.75f)})));
    // Set 5 without the column.
    QVX_DBO_Qdb third(QString(), open(setFive("Supports", {{"RZ", "n_disp", "uz"}}, {5, real_word(0.25f)})));
    QVX_DBO_ItemList list(&first);
    std::list<QVX_DBO_Item*> items;
    const int level = 0;
    // The items are fetched once, before the first read, and are used unchanged for all three
    // files.
    ASSERT_EQ(list.getItemList("rst_5.vx", true, &items, false, &level), 1);
    ASSERT_GT(list.read(&items, false), 0);
    list.setDatabase(&second);
    // No name is looked up, nor any item taken from the catalogue: the reading itself prepares the list
    // for the new file.
    ASSERT_GT(list.read(&items, false), 0);
    // In the second file VX is the second column, so its position moves from word 1 to word 2.
    // With the old position the read would give 6.0, the value of NN, and not 0.75.
    EXPECT_EQ(list.findBasic(id_of("rst_5.vx"))->getPos(), 2);
    EXPECT_EQ(cells(list, "rst_5", {"rst_5.vx"}), (std::vector<std::vector<Word>>{{real_word(0.75f)}}));
    // On a file whose set 5 lacks the column, the held item reads nothing.
    list.setDatabase(&third);
    // The head still exists in the third file, but not the column, so the held item has to report
    // this by its status and not by a leftover value.
    EXPECT_EQ(list.read(&items, false), 0);
    EXPECT_EQ(list.findBasic(id_of("rst_5.vx"))->getErrorScan(), 1201);
}

// Asking for a set in a file that has none gives no view and no head. The same list must still
// read ordinary results afterwards, so the failed search may not leave it unusable.
TEST_F(ResultSetsByName, AFileWithoutSetsReadsNoneAndStillReadsItsResults) {
    QVX_DBO_Qdb db(QString(), open(results::testkit::cantilever()));
    QVX_DBO_ItemList list(&db);
    std::list<QVX_DBO_Result*> views;
    EXPECT_EQ(list.read(1, "rst_5.vx", nullptr, nullptr, &views, false, 0), 0);
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(list.findHead(id_of("rst_5")), nullptr);
    EXPECT_GT(list.read(1, "beam_for.nr,my", nullptr, nullptr, &views, false, 0), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
