// The builders that derive heads and columns from catalogued heads: the beam stress kinds, the group head,
// the heads laid out like a catalogued record, and the columns of one word of multi-word columns.

#include <gmock/gmock.h>
#include <qvx/dbo/catalogue.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_head_special.h>
#include <qvx/dbo/item_list.h>

#include <string>
#include <vector>

namespace qvx::dbo::test {
namespace {

using testing::ElementsAre;

// Builds a small catalogue in memory and runs one builder on it. A test makes a source head, adds
// columns to it, calls build(), and then looks up the derived heads and columns by name in the
// same list. The order matters, because builders work from the columns the head has at the time of
// the call.
class Builders : public ::testing::Test {
  protected:
    /// A head under `record` with the selector codes `selectors` (names "s1", "s2", ...; extra values 7, 8, ...).
    QVX_DBO_ItemHead* head(const char* record, std::vector<int> selectors = {-99999902}) {
        std::vector<std::string> names;
        std::vector<int> extras;
        for (std::size_t at = 0; at < selectors.size(); ++at) {
            names.push_back("s" + std::to_string(at + 1));
            extras.push_back(static_cast<int>(at) + 7);
        }
        // The fixed numbers are distinct so that the tests can tell which property was copied: the
        // derived heads are compared with 0x1000, 111, 28, 102 and -10000072 from here, and 3 is
        // the version.
        auto* made = new QVX_DBO_ItemHead(strcItemId::of(record), "@1HD", record, "@1HL", "head text", 0x1000, 111,
                                          -10000023, 28, 102, -10000072, "LC", 5, static_cast<int>(selectors.size()),
                                          selectors.data(), names.data(), extras.data(), 3);
        // The head goes into list_, and the returned pointer is for further use by the test, which
        // does not delete it.
        list_.addItem(made);
        return made;
    }
    QVX_DBO_ItemBasic* column(QVX_DBO_ItemHead* head, const char* key, int pos, int level = 111,
                              const strcItemId& reference = {}, int lenVal = 1) {
        // The record name is taken from the head, so the column is found as "record.key". The
        // short text is the key and the long text the key plus " text", which shows in a derived
        // column whether a text was copied or replaced. The appended string is a temporary that
        // lives until the constructor returns.
        auto* made = new QVX_DBO_ItemBasic(strcItemId::of(head->getItemId().getRecordName().toStdString(), key),
                                           "@3ABC", key, "@3ABL", std::string(key).append(" text").c_str(), -3, 2,
                                           0x8, level, -10000023, lenVal, head, reference, pos);
        list_.addItem(made);
        return made;
    }
    // Takes the builder as a member pointer so that the tests can list builders in tables. The
    // builder object is new for each call and needs its current head set first; what it makes
    // stays in list_.
    void build(QVX_DBO_ItemHead* head, void (CatalogBuilder::*builder)()) {
        CatalogBuilder catalog(&list_);
        catalog.setCurrentHead(head);
        (catalog.*builder)();
    }
    QVX_DBO_ItemHead* found(const char* name) {
        strcItemId id;
        id.setFromString(name);
        return list_.findHead(id);
    }
    // Null both for an unknown name and for an item that is not a basic column, so the tests can
    // also check that a column was not made.
    QVX_DBO_ItemBasic* item(const QString& name) {
        QVX_DBO_Item* it = list_.getItem(name);
        return it ? it->getClass_ItemBasic() : nullptr;
    }
    /// The column keys of the head `name` in the order it keeps them.
    std::vector<std::string> keys(const char* name) {
        std::vector<std::string> result;
        QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column, end;
        // An unknown head and a head without columns both give an empty list, so a test that
        // expects no columns checks separately that the head exists.
        if (QVX_DBO_ItemHead* h = found(name); h && h->getMapBasicItemIterators(&column, &end)) {
            for (; column != end; ++column) {
                result.push_back(column->first->getItemId().getItemName().toStdString());
            }
        }
        return result;
    }
    std::vector<int> selectorCodes(const char* name) {
        std::vector<int> codes;
        // Selectors are counted from 1, up to and including getAnzSel(). The head must exist, as
        // found() is dereferenced unchecked.
        for (int i = 1; i <= found(name)->getAnzSel(); ++i) {
            codes.push_back(found(name)->getSel(i));
        }
        return codes;
    }

    // The cast gives the null pointer the type of a database handle, which picks the constructor
    // to call; the catalogue has no database behind it.
    QVX_DBO_ItemList list_{static_cast<QVX_DBO_Qdb*>(nullptr)};
};

TEST_F(Builders, StressHeadsOfEachKindCopyTheSourceAndAddTheirOwnColumns) {
    QVX_DBO_ItemHead* stresses = head("beam_str");
    stresses->setMaxRecScan(true);
    // The levels 95, 127, 111 and 143 are picked to meet both branches of the level rule, and some
    // columns carry a reference while others do not, so that moved and absent references can be
    // compared.
    column(stresses, "mnr", 1, 143);
    column(stresses, "sigc", 2, 95, strcItemId::of("beam_str", "sigc"));
    column(stresses, "sigt", 3, 127, strcItemId::of("beam_str", "sigt"));
    column(stresses, "sigv", 4, 111, strcItemId::of("beam_str", "sigv"));
    column(stresses, "dsig", 5, 95, strcItemId::of("beam_str", "dsig"));
    column(stresses, "dtau", 6, 143);
    build(stresses, &CatalogBuilder::addBeamStressHeads);

    EXPECT_NE(dynamic_cast<QVX_DBO_ItemHeadBEAM__SC*>(found("beam__sc")), nullptr);
    EXPECT_NE(dynamic_cast<QVX_DBO_ItemHeadBEAM__ST*>(found("beam__st")), nullptr);
    // An added column follows the one it is derived from: __mnr after mnr, __sds and __dsig after
    // dsig, __sdl after dtau. The beam__sc head leaves out sigt.
    EXPECT_THAT(keys("beam__sm"), ElementsAre("mnr", "__mnr", "sigc", "sigt", "sigv", "dsig", "dtau"));
    EXPECT_THAT(keys("beam__st"), ElementsAre("mnr", "__mnr", "sigc", "sigt", "sigv", "dsig", "__sds", "dtau"));
    EXPECT_THAT(keys("beam__sr"),
                ElementsAre("mnr", "__mnr", "sigc", "sigt", "sigv", "dsig", "__sds", "dtau", "__sdl"));
    EXPECT_THAT(keys("beam__sp"), ElementsAre("mnr", "__mnr", "sigc", "sigt", "sigv", "dsig", "__dsig", "dtau"));
    EXPECT_THAT(keys("beam__sc"), ElementsAre("mnr", "__mnr", "sigc", "sigv", "dsig", "dtau"));

    for (const char* name : {"beam__sm", "beam__st", "beam__sr", "beam__sp", "beam__sc"}) {
        SCOPED_TRACE(name);
        QVX_DBO_ItemHead& derived = *found(name);
        EXPECT_LE(derived.getClassId(), -10);
        EXPECT_EQ(derived.getDefaultLongName(false), "head text");
        // The properties come from the source except the maximum record, which is 0 although the
        // source was made with 5, and the bits 0x10000. The scan flag set on the source is carried
        // over.
        EXPECT_EQ(std::tuple(derived.getBitsDef(), derived.getMinChkLevel(), derived.getKwLen(), derived.getKwh(),
                             derived.getKwlId(), derived.getVersion(), derived.getMaxRec(), derived.getBits()),
                  std::tuple(0x1000, 111, 28, 102, -10000072, 3, 0, 0x10000));
        EXPECT_TRUE(derived.getMaxRecScan());
        EXPECT_EQ(item(QString(name) + ".__mnr")->getPos(), 29);
        EXPECT_FALSE(item(QString(name) + ".__mnr")->hasReference());
        EXPECT_EQ(item(QString(name) + ".dtau")->getMinChkLevel(), 143);
    }
    // The source has one selector; a second is appended whose code and name depend on the kind of
    // head, -99999911 with "L!" for beam__st and -99999910 for beam__sp.
    EXPECT_THAT(selectorCodes("beam__st"), ElementsAre(-99999902, -99999911));
    EXPECT_EQ(found("beam__st")->getSelStr(2), "L!");
    EXPECT_THAT(selectorCodes("beam__sp"), ElementsAre(-99999902, -99999910));
    EXPECT_EQ(found("beam__sc")->getSelStr(2), "L");

    // References move to the records derived from the constructed stresses; levels rise by 16 where bit 16
    // of level + 1 is clear.
    EXPECT_EQ(item("beam__st.sigc")->getReference(), "beam__0t.sigc");
    // Worked through: 95 + 1 = 96 has bit 16 clear, so 95 becomes 111; 127 + 1 = 128 has it clear
    // too and gives 143; 111 + 1 = 112 has it set, so 111 stays.
    EXPECT_EQ(item("beam__st.sigc")->getMinChkLevel(), 111);
    EXPECT_EQ(item("beam__st.sigt")->getMinChkLevel(), 143);
    EXPECT_EQ(item("beam__st.sigv")->getMinChkLevel(), 111);
    EXPECT_EQ(item("beam__st.__sds")->getReference(), "beam__0t.__sds");
    // The new columns reuse the word of the column they derive from, 5 for dsig and 6 for dtau.
    // __sds gets a reference as dsig had one, while __sdl has none, like dtau.
    EXPECT_EQ(item("beam__st.__sds")->getPos(), 5);
    EXPECT_EQ(item("beam__st.__sds")->getRefLongName(), "@344K");
    EXPECT_EQ(item("beam__sr.__sds")->getDefaultLongName(false), "Longitudinal stress sway of reinforcement");
    EXPECT_FALSE(item("beam__sr.__sdl")->hasReference());
    EXPECT_EQ(item("beam__sr.__sdl")->getPos(), 6);

    // In beam__sp the number column is relabelled as a stress point, with a new dimension and new
    // texts, and its companion __mnr gets the same dimension and texts.
    QVX_DBO_ItemBasic* point = item("beam__sp.mnr");
    EXPECT_EQ(std::tuple(point->getDim(), point->getRefShortName(), point->getDefaultShortName(false),
                         point->getRefLongName(), point->getDefaultLongName(false)),
              std::tuple(-20, QString("@3D21"), QString("Point"), QString("@3D11"), QString("Stresspoint")));
    QVX_DBO_ItemBasic* pointNumber = item("beam__sp.__mnr");
    EXPECT_EQ(std::tuple(pointNumber->getDim(), pointNumber->getDefaultShortName(false),
                         pointNumber->getDefaultLongName(false)),
              std::tuple(-20, QString("Point"), QString("Stresspoint")));
    EXPECT_EQ(item("beam__sp.__dsig")->getPos(), 30);
    EXPECT_EQ(item("beam__sp.__dsig")->getRefLongName(), "@344R");
    EXPECT_EQ(item("beam__sp.__dsig")->getDefaultLongName(false), "dsig text");
    EXPECT_EQ(item("beam__sc.mnr")->getDefaultLongName(false), "Shear cut");
    // For beam__sc the replacement is partial: the long text of mnr changes while its short text
    // reference stays at the source's "@3ABC". The same holds for dsig, whose short text is kept.
    EXPECT_EQ(item("beam__sc.mnr")->getRefShortName(), "@3ABC");
    EXPECT_EQ(item("beam__sc.sigc")->getDefaultShortName(false), "SigN");
    EXPECT_EQ(item("beam__sc.sigc")->getDefaultLongName(false), "Normal stress");
    EXPECT_EQ(item("beam__sc.dsig")->getRefLongName(), "@344G");
    EXPECT_EQ(item("beam__sc.dsig")->getDefaultShortName(false), "dsig");
    EXPECT_EQ(item("beam_str.mnr")->getDim(), -3) << "the source keeps its columns";
}

TEST_F(Builders, ConstructedStressesKeepTheirReferencesAndSelectorsGrowToTwo) {
    // A source whose name ends in "c" already holds constructed stresses, so its columns keep
    // pointing to cabl_stc and are not redirected as in the beam_str case. The level still follows
    // the rule: 127 becomes 143.
    QVX_DBO_ItemHead* constructed = head("cabl_stc", {-99999902, -99999903, -99999904, 0});
    column(constructed, "sigc", 2, 127, strcItemId::of("cabl_stc", "sigc"));
    build(constructed, &CatalogBuilder::addBeamStressHeads);
    EXPECT_EQ(item("cabl__0m.sigc")->getReference(), "cabl_stc.sigc");
    EXPECT_EQ(item("cabl__0m.sigc")->getMinChkLevel(), 143);
    // With four selectors present the second is overwritten, not appended, and the others keep
    // their place. The third keeps its extra value, 7 + 2 = 9.
    EXPECT_THAT(selectorCodes("cabl__0c"), ElementsAre(-99999902, -99999910, -99999904, 0));
    EXPECT_EQ(found("cabl__0c")->getSelZus(3), 9);

    QVX_DBO_ItemHead* none = head("trus_str", {});
    build(none, &CatalogBuilder::addBeamStressHeads);
    EXPECT_EQ(found("trus__sm"), nullptr) << "a head without columns derives nothing";
    column(none, "mnr", 1);
    build(none, &CatalogBuilder::addBeamStressHeads);
    // The source has no selectors, but the second place is needed, so the list grows to two and
    // the first is filled with qvx_dbo_no_selector.
    EXPECT_THAT(selectorCodes("trus__sm"), ElementsAre(qvx_dbo_no_selector, -99999911));
}

TEST_F(Builders, TheGroupHeadCountsElementKindsAndStages) {
    QVX_DBO_ItemHead* groups = head("grp_lc");
    // Starts with two words, level 95 and a reference; the derived ng below has one word, level
    // 143 and no reference, so each of the three changes is visible.
    column(groups, "ng", 0, 95, strcItemId::of("grp_lc", "ng"), 2);
    column(groups, "other", 2);
    column(groups, "num", 3);
    column(groups, "h_gw", 12);
    build(groups, &CatalogBuilder::addGroupLoadCaseHead);

    // The builder also lengthens the source, from 28 to 53. The last added column, __loadinfo,
    // stands at 52, just inside that length.
    EXPECT_EQ(groups->getKwLen(), 53);
    QVX_DBO_ItemHead& stages = *found("grp_lc_0");
    EXPECT_NE(dynamic_cast<QVX_DBO_ItemHeadGRP_LC_0*>(&stages), nullptr);
    EXPECT_EQ(std::tuple(stages.getBitsDef(), stages.getKwLen(), stages.getMaxRec(), stages.getBits()),
              std::tuple(0x21000, 53, 5, 0x10000));
    EXPECT_THAT(selectorCodes("grp_lc_0"), ElementsAre(-99999903, -99999903));
    EXPECT_EQ(stages.getSelStr(1), "Z+");
    // The num column gives way to nine element counts and five stage columns in its place, between
    // ng and h_gw. The column "other" is not taken over.
    EXPECT_THAT(keys("grp_lc_0"), ElementsAre("ng", "_numb", "_numt", "_numc", "_nume", "_numq", "_numv", "_numu",
                                              "_nums", "_numk", "__cs", "__active", "__output", "__linear",
                                              "__loadinfo", "h_gw"));
    QVX_DBO_ItemBasic* ng = item("grp_lc_0.ng");
    EXPECT_EQ(std::tuple(ng->getPos(), ng->getLenVal(), ng->getMinChkLevel(), ng->hasReference()),
              std::tuple(0, 1, 143, false));
    QVX_DBO_ItemBasic* kinematic = item("grp_lc_0._numk");
    EXPECT_EQ(std::tuple(kinematic->getPos(), kinematic->getDim(), kinematic->getRefLongName(),
                         kinematic->getDefaultLongName(false), kinematic->getDefaultShortName(false)),
              std::tuple(47, -24, QString("@3D3G @113K"), QString("Existing elements Kinematic Constraint"),
                         QString("|0:Kine|1:Kine")));
    QVX_DBO_ItemBasic* stage = item("grp_lc_0.__cs");
    EXPECT_EQ(std::tuple(stage->getPos(), stage->getDim(), stage->getRich(), stage->getBitsDef()),
              std::tuple(48, 0, 0, 0));
    EXPECT_EQ(item("grp_lc_0.__loadinfo")->getPos(), 52);
}

TEST_F(Builders, AGroupHeadWithoutCountsGetsOnlyItsCopies) {
    QVX_DBO_ItemHead* groups = head("grp_lc");
    // Without ng, num or h_gw in the source there is nothing to derive the counts from, so the
    // head is still made but holds just the copied column.
    column(groups, "typ", 1);
    build(groups, &CatalogBuilder::addGroupLoadCaseHead);
    EXPECT_THAT(keys("grp_lc_0"), ElementsAre("typ"));
}

TEST_F(Builders, HeadsLaidOutLikeACataloguedRecord) {
    QVX_DBO_ItemHead* lines = head("gln");
    build(lines, &CatalogBuilder::addGlnBoxHead);
    ASSERT_NE(found("gln__bx"), nullptr) << "made without columns too";
    // The derived head has its own element type, not the -10000023 that head() gives the source.
    EXPECT_EQ(found("gln__bx")->getEtypId(), -10000026);
    EXPECT_TRUE(keys("gln__bx").empty());

    // Unlike the line head above, this one needs columns: the first build leaves no head, and the
    // second, after nr was added, makes it. The selectors of the source are dropped, whereas the
    // level 95 stays as it is.
    QVX_DBO_ItemHead* loads = head("node_l", {-99999902, 0});
    build(loads, &CatalogBuilder::addNodeLvHead);
    EXPECT_EQ(found("node_l_v"), nullptr);
    column(loads, "nr", 0, 95, strcItemId::of("node_l", "nr"));
    build(loads, &CatalogBuilder::addNodeLvHead);
    EXPECT_EQ(found("node_l_v")->getAnzSel(), 0);
    EXPECT_EQ(found("node_l_v")->getVersion(), 3);
    EXPECT_EQ(item("node_l_v.nr")->getMinChkLevel(), 95);
    EXPECT_FALSE(item("node_l_v.nr")->hasReference());

    // One row for each builder: the source record, the heads it must make with their expected
    // bits, and the class id these heads share.
    struct Section {
        const char* base;
        void (CatalogBuilder::*builder)();
        std::vector<std::pair<const char*, int>> heads;
        int classId;
    };
    for (const Section& section :
         {Section{"sect_cpl", &CatalogBuilder::addSectCplHeads, {{"sect__ak", 0x10000}, {"sect__ca", 0x10100}}, -19},
          Section{"sect_ppt",
                  &CatalogBuilder::addSectPptHeads,
                  {{"sect__pt", 0x10000}, {"sect__tp", 0x10100}, {"sect__gn", 0x10200}, {"sect__fp", 0x10400}},
                  -6},
          Section{"sect_spt",
                  &CatalogBuilder::addSectSptHeads,
                  {{"sect__sp", 0x10000}, {"sect__co", 0x10100}, {"sect__fe", 0x10200}},
                  -5}}) {
        QVX_DBO_ItemHead* base = head(section.base);
        // Level 127 would rise to 143 under the rule for the stress heads; here it must come
        // through unchanged, along with position 4.
        column(base, "val", 4, 127);
        build(base, section.builder);
        for (const auto& [name, bits] : section.heads) {
            SCOPED_TRACE(name);
            ASSERT_NE(found(name), nullptr);
            EXPECT_EQ(found(name)->getBits(), bits);
            EXPECT_EQ(found(name)->getBitsDef(), 0x1000);
            EXPECT_EQ(found(name)->getClassId(), section.classId);
            EXPECT_EQ(item(QString(name) + ".val")->getMinChkLevel(), 127);
            EXPECT_EQ(item(QString(name) + ".val")->getPos(), 4);
        }
    }
}

TEST_F(Builders, TheStoreyHeadAddsTheStoreyColumnsItsSourceHas) {
    QVX_DBO_ItemHead* storeys = head("slvl_res");
    // One force and one displacement column are given, so exactly one total, __pt, and one drift,
    // __dt, may follow. Columns for the other direction would appear if the builder did not look
    // at what the source has.
    column(storeys, "px", 3);
    column(storeys, "dx", 9);
    build(storeys, &CatalogBuilder::addStoreyLevelHead);
    QVX_DBO_ItemHead& derived = *found("slvl__rs");
    EXPECT_EQ(std::tuple(derived.getBitsDef(), derived.getMinChkLevel(), derived.getEtypId(), derived.getKwLen()),
              std::tuple(0x21000, 175, -10000078, 21));
    EXPECT_THAT(selectorCodes("slvl__rs"), ElementsAre(-99999902, 0));
    EXPECT_THAT(keys("slvl__rs"), ElementsAre("px", "dx", "__pt", "__dt"));
    // The level 175 and the element type of the storeys replace the source's 111 and -10000023 in
    // copied and added columns alike; the last check of the test confirms that the source column
    // itself keeps 111.
    for (const char* name : {"slvl__rs.px", "slvl__rs.__pt", "slvl__rs.__dt"}) {
        EXPECT_EQ(item(name)->getMinChkLevel(), 175) << name;
        EXPECT_EQ(item(name)->getEtypId(), -10000078) << name;
    }
    // The added columns have fixed places, 18 and 20, inside the length of 21.
    EXPECT_EQ(item("slvl__rs.__pt")->getPos(), 18);
    EXPECT_EQ(item("slvl__rs.__dt")->getPos(), 20);
    EXPECT_EQ(item("slvl__rs.__dt")->getRich(), 13);
    EXPECT_EQ(item("slvl__rs.__dt")->getDefaultLongName(false), "interstorey drift");
    EXPECT_EQ(item("slvl_res.px")->getMinChkLevel(), 111);
}

TEST_F(Builders, CoordinatesSpringComponentsAndNodesGetColumnsOfOneWord) {
    QVX_DBO_ItemHead* nodes = head("node");
    // A column of three words starting at 3 is split into xyz[0], xyz[1] and xyz[2] at positions
    // 3, 4 and 5, each one word long.
    column(nodes, "xyz", 3, 111, {}, 3);
    build(nodes, &CatalogBuilder::addCoordinateItems);
    for (int at = 0; at < 3; ++at) {
        QVX_DBO_ItemBasic* coordinate = item(QString("node.xyz[%1]").arg(at));
        ASSERT_NE(coordinate, nullptr);
        EXPECT_EQ(std::tuple(coordinate->getPos(), coordinate->getRich(), coordinate->getLenVal()),
                  std::tuple(3 + at, 4 + at, 1));
    }
    EXPECT_EQ(item("node.xyz[1]")->getDefaultLongName(false), "Y coordinate");
    EXPECT_EQ(item("node.xyz[2]")->getRefLongName(), "@11GZ");

    QVX_DBO_ItemHead* springs = head("spri_res");
    column(springs, "P", 2);
    column(springs, "V", 8);
    build(springs, &CatalogBuilder::addSpringComponentItems);
    EXPECT_EQ(springs->getKwLen(), 53);
    // Keys are kept in lower case, so "P" and "V" are found as p and v, while the long text keeps
    // its spelling, as "V text" shows. The three components of each follow after the source
    // columns.
    EXPECT_THAT(keys("spri_res"), ElementsAre("p", "v", "__px", "__py", "__pz", "__vx", "__vy", "__vz"));
    EXPECT_EQ(item("spri_res.__pz")->getPos(), 46);
    EXPECT_EQ(item("spri_res.__vx")->getPos(), 50);
    EXPECT_EQ(item("spri_res.__vz")->getRich(), 6);
    EXPECT_EQ(item("spri_res.__vy")->getDefaultLongName(false), "V text");

    QVX_DBO_ItemHead* quads = head("quad");
    column(quads, "node", 5, 143, {}, 4);
    build(quads, &CatalogBuilder::addNodeIndexItems);
    QVX_DBO_ItemBasic* last = item("quad.node[3]");
    ASSERT_NE(last, nullptr);
    // The index in the name counts from 0 and the one in the texts from 1: node[3] lies at 5 + 3 =
    // 8 and reads "node 4".
    EXPECT_EQ(std::tuple(last->getPos(), last->getDefaultShortName(false), last->getRefLongName(),
                         last->getDefaultLongName(false), last->getBitsDef()),
              std::tuple(8, QString("|0:Knoten4|1:node4"), QString("@113N 4"), QString("node 4"), 0));
    EXPECT_EQ(item("quad.node[0]")->getPos(), 5);
    // Two cases without split columns: boun has a node column of a single word, so there is
    // nothing to split, and beam_trs gets none although its column has two words.
    for (const char* record : {"beam_trs", "boun"}) {
        QVX_DBO_ItemHead* other = head(record);
        column(other, "node", 1, 143, {}, std::string(record) == "beam_trs" ? 2 : 1);
        build(other, &CatalogBuilder::addNodeIndexItems);
        EXPECT_EQ(item(QString(record) + ".node[0]"), nullptr) << record;
    }
}

}  // namespace
}  // namespace qvx::dbo::test
