// Element items made from definition rows: heads and references looked up, attributes taken over, the
// class chosen by the row or its head, load-case status items, and the library's own table.

#include <gmock/gmock.h>
#include <qvx/dbo/catalogue.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/element_items.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>
#include <qvx/geo/storage/record_layouts.h>

#include <algorithm>
#include <array>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "catalogued_items.h"
#include "dbo_test_support.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

// Builds items in a private list without a database, so these tests cover only how definition rows
// turn into items. A test first adds the heads and columns it needs, then calls build() with its
// rows and looks the results up with elem(). The order matters, because a row is resolved against
// what the list already holds.
class ElementItemRows : public ::testing::Test {
  protected:
    // The record name serves as id, short name and first part of the long name. A load-case status
    // item takes its long name from here: the head "node_l" yields "node_l records". The high key
    // matters for those items too, since it ends up in their mode.
    QVX_DBO_ItemHead* head(const char* record, int etypId, int kwh = 0) {
        auto* made =
            new QVX_DBO_ItemHead(strcItemId::of(record), QString(), record, QString(), QString(record) + " records", 0,
                                 511, etypId, 10, kwh, 0, "", 0, 0, nullptr, nullptr, nullptr, 1);
        list_.addItem(made);
        return made;
    }
    // Its dimension 1001, rich value 3, bits 0x8, check level 95 and texts all differ from what
    // row() supplies. A test can therefore tell from each attribute whether it came from the row
    // or from the referenced column.
    QVX_DBO_ItemBasic* column(QVX_DBO_ItemHead* head, const char* key, int lenVal = 1) {
        auto* made =
            new QVX_DBO_ItemBasic(strcItemId::of(head->getItemId().getRecordName().toStdString(), key), "@3REF", key,
                                  "@3LNG", "long", 1001, 3, 0x8, 95, -10000023, lenVal, head, strcItemId{}, 2);
        list_.addItem(made);
        return made;
    }
    // Runs the rows through a fresh builder and returns its notes in the order in which they
    // arose. The made items stay in list_, so they can be looked up after the builder is gone.
    std::vector<QString> build(const std::vector<QVX_DBO_ElementItemDef>& rows) {
        CatalogBuilder catalog(&list_);
        catalog.addElem(rows);
        return catalog.diagnostics();
    }
    // Gives null both for a name that is not in the list and for an item of another class. A test
    // that expects null here therefore shows only that no element item of that name was made.
    QVX_DBO_ItemElem* elem(const char* name) {
        QVX_DBO_Item* item = list_.getItem(name);
        return item ? dynamic_cast<QVX_DBO_ItemElem*>(item) : nullptr;
    }

    QVX_DBO_ItemList list_{static_cast<QVX_DBO_Qdb*>(nullptr)};
};

// The fields are filled by position, so a change to the order of the definition's members must be
// followed here. Mode 4 with first value 2, bits 0x100 and check level 111 are fixed; tests that
// need another dimension, length or default text change the returned row.
QVX_DBO_ElementItemDef row(const char* name, const char* reference, int takeOver = 0, int classId = 10, int etypId = 0,
                           int extra = 0) {
    return {name,    reference, 4,           2, extra, etypId, classId, takeOver, "@1S",
            "short", "@1L",     "long name", 0, 0,     0x100,  111,     1};
}

TEST_F(ElementItemRows, RowsWithoutTheirHeadOrReferenceArePassedOver) {
    QVX_DBO_ItemHead* quads = head("quad", -10000023);
    column(quads, "nr");
    QVX_DBO_ItemHead* beams = head("beam", -10000015);
    column(beams, "dl");
    // Each row meets another case: no head "brick", a known head without a column "mat", a
    // complete row, and a reference that exists but belongs to another head. The column beam.dl is
    // made above for the last case, as otherwise the reference would count as not defined and the
    // row would be dropped.
    const std::vector<QString> notes = build({row("brick._eNr", "brick.nr"), row("quad._eMat", "quad.mat"),
                                              row("quad._eNr", "quad.nr"), row("quad._eDl", "beam.dl")});
    EXPECT_EQ(elem("brick._eNr"), nullptr);
    EXPECT_EQ(elem("quad._eMat"), nullptr);
    ASSERT_NE(elem("quad._eNr"), nullptr) << "the rows after a skipped one are made";
    ASSERT_NE(elem("quad._eDl"), nullptr) << "a reference of another head is dropped, the row kept";
    EXPECT_FALSE(elem("quad._eDl")->hasReference());
    EXPECT_EQ(elem("quad._eNr")->getReference(), "quad.nr");
    // Compares the whole list in order, so the complete row quad._eNr must leave no note. Four
    // rows give three notes.
    EXPECT_THAT(notes,
                testing::ElementsAre(
                    "addElem: ElemItem \"brick._eNr\": Header \"brick\" not found, ElemItem will ignored",
                    "addElem: ElemItem \"quad._eMat\": Reference item \"quad.mat\" not defined, ElemItem will ignored",
                    "addElem: ElemItem \"quad._eDl\": Header \"quad\" and reference header \"beam.dl\" unequal, "
                    "reference will ignored"));
}

TEST_F(ElementItemRows, AttributesComeFromTheRowOrItsReference) {
    QVX_DBO_ItemHead* groups = head("grp", -10000071);
    column(groups, "text", 9);
    QVX_DBO_ElementItemDef text = row("grp._eText", "grp.text");
    text.dim = -22;
    text.lenVal = 32;
    // The takeover mask decides which attributes come from the reference. With 0x7f the dimension,
    // length, rich value, check level, bits and texts are all taken; with 0x03 only the texts are,
    // and the row's dimension 0 and bits 0x100 stay.
    QVX_DBO_ElementItemDef taken = row("grp._eTaken", "grp.text", 0x7f);
    taken.dim = -22;
    taken.lenVal = 32;
    QVX_DBO_ElementItemDef named = row("grp._eNamed", "grp.text", 0x03);
    // This text holds a placeholder, but the takeover replaces it with the reference's "long". The
    // placeholder bit must therefore be judged after the texts are taken over, which the expected
    // 0x30100 for this item checks.
    named.defaultLongName = "%1 of the group";
    QVX_DBO_ElementItemDef placeholder = row("grp._ePlace", "", 0);
    placeholder.defaultShortName = "psi%psi0";
    build({text, taken, named, placeholder});

    QVX_DBO_ItemElem* own = elem("grp._eText");
    ASSERT_NE(own, nullptr);
    // The length 17 is neither the row's 32 nor the reference's 9. The definition bits are the
    // row's 0x100 with 0x30000 added, while the item that takes everything over shows the
    // reference's 0x8 with the same addition.
    EXPECT_EQ(std::tuple(own->getDim(), own->getLenVal(), own->getRich(), own->getMinChkLevel(), own->getBitsDef()),
              std::tuple(-22, 17, 0, 111, 0x30100));
    EXPECT_EQ(std::tuple(own->getDefaultShortName(false), own->getRefLongName()),
              std::tuple(QString("short"), QString("@1L")));
    int m1 = 0, m2 = 0;
    EXPECT_EQ(own->getMode(&m1, &m2, nullptr), 4);
    EXPECT_EQ(std::tuple(m1, m2), std::tuple(2, 0));
    EXPECT_EQ(own->getBits(), 0x10000);

    QVX_DBO_ItemElem* all = elem("grp._eTaken");
    EXPECT_EQ(std::tuple(all->getDim(), all->getLenVal(), all->getRich(), all->getMinChkLevel(), all->getBitsDef(),
                         all->getRefShortName(), all->getDefaultLongName(false)),
              std::tuple(1001, 9, 3, 95, 0x30008, QString("@3REF"), QString("long")));
    QVX_DBO_ItemElem* names = elem("grp._eNamed");
    EXPECT_EQ(std::tuple(names->getDefaultShortName(false), names->getDim(), names->getBitsDef()),
              std::tuple(QString("text"), 0, 0x30100))
        << "the reference's texts, no placeholder left";
    // The row has no reference, and its short name "psi%psi0" still contains a percent sign. That
    // adds 0x40000 to the usual 0x30100, which makes 0x70100.
    EXPECT_EQ(elem("grp._ePlace")->getBitsDef(), 0x70100);
    EXPECT_FALSE(elem("grp._ePlace")->hasReference());
}

TEST_F(ElementItemRows, TheClassFollowsTheRowOrTheHeadsKind) {
    QVX_DBO_ItemHead* quads = head("quad", -10000023);
    column(quads, "nr");
    head("sect", -10000069);
    head("lc_ctrl", -10000072);
    // The high key 40 given here is added to the 1000 of the load-case row, which gives the second
    // mode value 1040 checked below.
    head("node_l", -10000013, 40);
    QVX_DBO_ItemHead* beams = head("beam", -10000015);
    column(beams, "dl");
    column(beams, "nr");
    // The rows run through the class numbers 10, 11, 12 and 51 under different heads. There is no
    // head for quad_for, so the last load-case row has nothing to look up and is dropped with a
    // note. References to __kwl are accepted although no such column was added to the heads.
    const std::vector<QString> notes = build({
        row("quad._e_inr", "quad.nr", 0, 11),
        row("quad._eNode1", "quad.nr", 0, 10, -10000013),
        row("quad._eOther", "quad.nr", 0, 51),
        row("sect._pRangTyp", "sect.__kwl", 0, 51, 0, 61440),
        row("sect._pY", "sect.__KWL", 0, 51, 0, 0),
        row("lc_ctrl._eNODE_L", "lc_ctrl.__kwl", 0, 12, 0, 1000),
        row("lc_ctrl._eQUAD_FOR", "lc_ctrl.__kwl", 0, 12, 0, 1000),
        row("beam._eDl", "beam.dl"),
    });
    EXPECT_NE(dynamic_cast<QVX_DBO_ItemElemInr*>(list_.getItem("quad._e_inr")), nullptr);
    ASSERT_NE(elem("quad._eNode1"), nullptr);
    EXPECT_EQ(elem("quad._eNode1")->getEtypId(), -10000013);
    // The row names the element type -10000013 while its head has -10000023. The row's own type
    // wins and the difference is only noted, so the item is still made.
    EXPECT_THAT(notes, testing::Contains("addElem: ElemItem \"quad._eNode1\": Base element type \"-10000013\" and "
                                         "header element type \"-10000023\" unequal, Base element type is used"));
    // Class number 51 is no class of its own under the quad head: the item gets the same class id
    // as one made with 10. Under the section head the same number gives a cross-section item. The
    // row names no element type, so the head's is used.
    EXPECT_EQ(elem("quad._eOther")->getClassId(), elem("quad._eNode1")->getClassId());
    EXPECT_EQ(elem("quad._eOther")->getEtypId(), -10000023);

    auto* layerType = dynamic_cast<QVX_DBO_ItemElemCros*>(list_.getItem("sect._pRangTyp"));
    ASSERT_NE(layerType, nullptr);
    // Both section rows refer to the key, but only the one with extra 0 keeps its reference. That
    // reference was written in capitals in the row and comes back in lower case.
    EXPECT_FALSE(layerType->hasReference());
    EXPECT_EQ(elem("sect._pY")->getReference(), "sect.__kwl");

    auto* loads = dynamic_cast<QVX_DBO_ItemElemLc*>(list_.getItem("lc_ctrl._eNODE_L"));
    ASSERT_NE(loads, nullptr);
    int m2 = 0;
    loads->getMode(nullptr, &m2, nullptr);
    EXPECT_EQ(m2, 1040);
    // The short name is the part of the item's name after "_e". Its lower-case form names the
    // head, here node_l, whose long name the item takes over instead of the row's "long name".
    EXPECT_EQ(loads->getDefaultShortName(false), "NODE_L");
    EXPECT_EQ(loads->getDefaultLongName(false), "node_l records");
    EXPECT_FALSE(loads->hasReference());
    EXPECT_EQ(list_.getItem("lc_ctrl._eQUAD_FOR"), nullptr);
    EXPECT_THAT(notes, testing::Contains("addElem: LoadCaseItem \"lc_ctrl._eQUAD_FOR\": Header \"QUAD_FOR\" not "
                                         "found, ElemItem will ignored"));

    // The row asks for beam.dl, yet the item refers to beam.nr. Both columns are added above, so
    // the result shows a deliberate exchange and not a fallback for a missing column.
    EXPECT_EQ(elem("beam._eDl")->getReference(), "beam.nr") << "a beam length reads through the beam number";
}

TEST(ElementItemTable, EveryRowIsMadeInTheShippedCatalogue) {
    QVX_DBO_ItemList& shipped = *QVX_DBO_ItemList::getStaticPtList();
    // A failed lookup and an item of another class both end as null after the cast, so one check
    // covers both. The row's name in the message tells which entry failed.
    for (const QVX_DBO_ElementItemDef& row : qvx_dbo_elementItemTable()) {
        QVX_DBO_Item* made = shipped.getItem(row.name);
        EXPECT_NE(dynamic_cast<QVX_DBO_ItemElem*>(made), nullptr) << row.name;
    }
}

// Adds nothing to DboTest; it gives the tests on real files a group of their own. Each test writes
// its fixture to a temporary file, opens it by open() and reads it through CataloguedFile.
class ElementItemsByName : public DboTest {};

/// A results file read through the shipped catalogue: what its catalogued element items read, by name.
class CataloguedFile {
  public:
    // The list is tied to this object's own database handle. The record kinds present in the file
    // are scanned once here, before any test reads by name.
    explicit CataloguedFile(int index) : db_(QString(), index), list_(&db_) {
        QVX_DBO_Qdb::scanRecordKinds(*db_.getUpPt(), db_.getIndex(), {});
    }

    QVX_DBO_ItemList& list() { return list_; }

    /// The cells that `name` reads at `row`; empty (with a failure) when it reads nothing.
    std::vector<dboReadVal> cells(const char* name, int row = 0) { return catalogued_element_value(list_, name, row); }

    /// The first cell that `name` reads at `row`; a zero cell when it reads nothing.
    dboReadVal value(const char* name, int row = 0) {
        // An empty result was already reported as a failure by cells(). The zero cell only lets
        // the test go on, so a column that reads nothing cannot pass unnoticed where 0 is
        // expected.
        const std::vector<dboReadVal> read = cells(name, row);
        return read.empty() ? dboReadVal{} : read.front();
    }

    /// The text that `name` reads at `row`.
    std::string text(const char* name, int row = 0) { return cell_text(cells(name, row)); }

  private:
    // Must stay declared before list_, which is built with its address: members are constructed in
    // this order and destroyed in reverse, so the list never outlives the handle.
    QVX_DBO_Qdb db_;
    QVX_DBO_ItemList list_;
};

TEST_F(ElementItemsByName, NodeCoordinatesAndBeamNodesReadThroughTheShippedCatalogue) {
    CataloguedFile file(open(results::testkit::cantilever()));
    // Rows count from 0 and the numbers from 1. Row 2, for example, is node 3 at x = 2, and beam 3
    // runs from node 3 to node 4.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(file.value("node._eNr", row).i, row + 1);
        EXPECT_FLOAT_EQ(file.value("node._eX", row).f, static_cast<float>(row));
        EXPECT_FLOAT_EQ(file.value("node._eZ", row).f, 0.0f);
    }
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(file.value("beam._eNr", row).i, row + 1);
        EXPECT_EQ(file.value("beam._eNode1", row).i, row + 1);
        EXPECT_EQ(file.value("beam._eNode2", row).i, row + 2);
    }
}

/// Nodes 1 to 9 on a 3 x 3 grid; truss 11 (section 4) from 1 to 2 and cable 21 (section 5) from 2 to 3 in
/// group 1; boundary 31 along nodes 4 to 6; brick 41 of material 2 on all nine but node 3, in group 2.
results::testkit::QdbFixture bars_and_solids() {
    results::testkit::QdbFixture fixture;
    fixture.system(system_of(0, 9));
    // Elements are assigned to a group by their number range. Truss 11 and cable 21 fall within 1
    // to 29, boundary 31 and brick 41 within 30 to 99, so a new element's number decides its
    // group.
    const auto group = [&](int number, int first, int last) {
        records::GroupRecord range{};
        range.group = number;
        range.first_element = first;
        range.last_element = last;
        fixture.group(range);
    };
    group(1, 1, 29);
    group(2, 30, 99);
    for (int n = 1; n <= 9; ++n) {
        // The division is done on integers before the conversion, so it gives the grid row: node 6
        // lies at x = 5 % 3 = 2 and y = 5 / 3 = 1.
        fixture.node(n, {static_cast<double>((n - 1) % 3), static_cast<double>((n - 1) / 3), 0});
    }
    // The second node is always the next number after the first, so a bar lies on neighbouring
    // nodes. The length is set to 1.5 although the grid spacing is 1, so the length columns must
    // show the stored value and not the distance of the nodes.
    const auto bar = [&](records::Word kind, int number, int node0, int section) {
        records::BarRecord record{};
        record.number = number;
        record.node0 = node0;
        record.node1 = node0 + 1;
        record.section = section;
        record.direction[0] = 1;
        record.length = 1.5F;
        fixture.bar(kind, record, 1);
    };
    add_rectangle(fixture, 4);
    add_rectangle(fixture, 5);
    bar(records::element_kind::truss, 11, 1, 4);
    bar(records::element_kind::cable, 21, 2, 5);
    records::BoundaryRecord boundary{};
    boundary.number = 31;
    boundary.first_node = 4;
    // Nodes 4 to 6 in steps of 1 make two edges, 4 to 5 and 5 to 6. The boundary therefore reads
    // as two rows.
    boundary.last_node = 6;
    boundary.step = 1;
    boundary.type = 1;
    fixture.boundary(boundary);
    records::BrickRecord brick{};
    brick.number = 41;
    // The nodes are not in ascending order, which shows that the columns keep the stored
    // positions: the fifth entry is node 7 and the eighth is node 6.
    std::copy_n(std::array{1, 2, 5, 4, 7, 8, 9, 6}.begin(), 8, brick.nodes);
    brick.value = 2;
    fixture.brick(brick);
    return fixture;
}

TEST_F(ElementItemsByName, BarsBoundariesAndBricksReadThroughTheShippedCatalogue) {
    CataloguedFile file(open(bars_and_solids()));
    struct Expected {
        const char* name;
        int row;
        int value;
    };
    // Integer columns of four element kinds share one table of name, row and value. A boundary
    // appears with rows 0 and 1, because each of its edges is a row; the other kinds have one
    // element each. The two real lengths are checked separately below.
    for (const Expected& expected : {
             Expected{"trus._eNr", 0, 11}, {"trus._eNode1", 0, 1}, {"trus._eNode2", 0, 2}, {"trus._eGrup", 0, 1},
             {"trus._eNrq", 0, 4},         {"cabl._eNr", 0, 21},   {"cabl._eNode1", 0, 2}, {"cabl._eNode2", 0, 3},
             {"cabl._eNrq", 0, 5},         {"boun._eNr", 0, 31},   {"boun._eNode1", 0, 4}, {"boun._eNode2", 0, 5},
             {"boun._eNode1", 1, 5},       {"boun._eNode2", 1, 6}, {"bric._eNr", 0, 41},   {"bric._eNode1", 0, 1},
             {"bric._eNode4", 0, 4},       {"bric._eNode5", 0, 7}, {"bric._eNode8", 0, 6}, {"bric._eGrup", 0, 2},
             {"bric._eMat", 0, 2},
         }) {
        EXPECT_EQ(file.value(expected.name, expected.row).i, expected.value)
            << expected.name << " row " << expected.row;
    }
    EXPECT_FLOAT_EQ(file.value("trus._eDl", 0).f, 1.5F);
    EXPECT_FLOAT_EQ(file.value("cabl._eDl", 0).f, 1.5F);
}

TEST_F(ElementItemsByName, QuadsReadTheirNodesGroupMaterialAndThickness) {
    // Quad 10 on nodes 1, 2, 3, 4 of material 2 and quad 11 on nodes 2, 5, 6, 3 of material 3, both in group 1.
    results::testkit::QdbFixture fixture;
    records::GroupRecord group{};
    group.group = 1;
    group.first_element = 1;
    group.last_element = 99;
    fixture.system(system_of(0, 6)).group(group);
    // Node n gets x = (n - 1) / 2 in integer division and y = n % 2, so node 4 lies at (1, 0) and
    // node 5 at (2, 1).
    for (int n = 1; n <= 6; ++n) {
        fixture.node(n, {static_cast<double>((n - 1) / 2), static_cast<double>(n % 2), 0});
    }
    const auto quad = [&](int number, std::array<int, 4> nodes, int material, float thickness) {
        records::QuadRecord record{};
        record.number = number;
        std::copy(nodes.begin(), nodes.end(), record.nodes);
        record.material = material;
        record.thickness = thickness;
        // Sets the diagonal of the 3 x 3 axes, so the quad's local axes equal the global ones; the
        // other entries stay 0.
        record.axes[0] = record.axes[4] = record.axes[8] = 1.0F;
        fixture.quad(record, 1);
    };
    quad(10, {1, 2, 3, 4}, 2, 0.25F);
    quad(11, {2, 5, 6, 3}, 3, 0.3F);
    CataloguedFile file(open(fixture));
    struct Expected {
        int number;
        std::array<int, 4> nodes;
        int material;
        float thickness;
    };
    const std::array<Expected, 2> quads{{{10, {1, 2, 3, 4}, 2, 0.25F}, {11, {2, 5, 6, 3}, 3, 0.3F}}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const Expected& expected = quads[row];
        EXPECT_EQ(file.value("quad._eNr", row).i, expected.number);
        // This column gives the row's position, 0 and 1, while the number column gives 10 and 11.
        // The numbers start at 10 so that the two cannot be mixed up.
        EXPECT_EQ(file.value("quad._e_inr", row).i, row);
        const std::array<int, 4> nodes{file.value("quad._eNode1", row).i, file.value("quad._eNode2", row).i,
                                       file.value("quad._eNode3", row).i, file.value("quad._eNode4", row).i};
        EXPECT_EQ(nodes, expected.nodes);
        EXPECT_EQ(file.value("quad._eGrup", row).i, 1);
        EXPECT_EQ(file.value("quad._eMat", row).i, expected.material);
        EXPECT_FLOAT_EQ(file.value("quad._eThick", row).f, expected.thickness);
    }
    // The quad-node columns read through their head's reader too: the quads, under the quad nodes' kind.
    EXPECT_EQ(std::tuple(file.value("quad._qNr", 0).i, file.value("quad._qNr", 1).i), std::tuple(10, 11));
}

TEST_F(ElementItemsByName, BeamStationsReadTheirSectionFlagsNodeAndTexts) {
    // Beam 7 from node 1 to node 2 in group 1, with stations at its start node (hinges N and Vz), between the
    // nodes and at its end node, of sections 3, 3 and 5.
    results::testkit::QdbFixture fixture;
    records::GroupRecord group{};
    group.group = 1;
    group.first_element = 1;
    group.last_element = 99;
    fixture.system(system_of(0, 2)).group(group).node(1, {0, 0, 0}).node(2, {4, 0, 0});
    add_rectangle(fixture, 3);
    add_rectangle(fixture, 5);
    records::BeamRecord beam{};
    beam.number = 7;
    beam.node0 = 1;
    beam.node1 = 2;
    beam.length = 4;
    // The beam's local axes equal the global ones, and its length 4 agrees with the nodes at x = 0
    // and x = 4. The stations below lie at 0, 2 and 4 along it.
    beam.local_x[0] = beam.local_y[1] = beam.local_z[2] = 1;
    // The stations follow the beam they belong to, and their order becomes the row order. In each,
    // the second number is the section, then come flags, hinges and the position along the beam.
    fixture.beam(beam, sizeof beam, 1)
        .beam_station({0, 3, 0x20, 0x05, 0})
        .beam_station({0, 3, 0, 0, 2})
        .beam_station({0, 5, 0x20, 0, 4});
    CataloguedFile file(open(fixture));
    struct Station {
        float x;
        int section, flags, hinges;
    };
    // The end node's station has the flag bit 1 set.
    const Station stations[] = {{0, 3, 0x20, 0x05}, {2, 3, 0, 0}, {4, 5, 0x21, 0}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Station& s = stations[row];
        EXPECT_EQ(std::tuple(file.value("beam_sct._eNr", row).i, file.value("beam_sct._eX", row).f,
                             file.value("beam_sct._eNq", row).i, file.value("beam_sct._eItyp", row).i,
                             file.value("beam_sct._eItp2", row).i),
                  std::tuple(7, s.x, s.section, s.flags, s.hinges));
    }
    EXPECT_EQ(std::tuple(file.value("beam_sct._eNode", 0).i, file.value("beam_sct._eNode", 2).i), std::tuple(1, 2));
    EXPECT_EQ(
        std::tuple(file.text("beam_sct._ePos", 0), file.text("beam_sct._ePos", 2), file.text("beam_sct._eHinge", 0)),
        std::tuple("start node", "end node", "N Vz"));

    // By name, a line for each station; the one between the nodes lies at no node and has no hinge.
    std::list<QVX_DBO_Result*> views;
    // Reads several columns at once through the list's text interface. The lines belong to the
    // views that the call adds to the list, and initOutput() is called before they are counted and
    // read.
    ASSERT_GT(file.list().read(1, "beam_sct._eX,beam_sct._eNode,beam_sct._ePos,beam_sct._eHinge", nullptr, nullptr,
                               &views, false, 0),
              0);
    ASSERT_EQ(views.size(), 1U);
    QVX_DBO_Result& lines = *views.front();
    lines.initOutput();
    ASSERT_EQ(lines.sizeLines(), 3);
    for (const char* key : {"_eNode", "_ePos", "_eHinge"}) {
        const QVX_DBO_ColumnProp* column = lines.getProp({strcItemId::of("beam_sct", key), &lines});
        ASSERT_NE(column, nullptr) << key;
        EXPECT_EQ(lines.getValuePt(1, *column)->f, -99999.0F) << key;
    }

    // The head's own columns read the station records of the beams' key, not the beam record before them.
    std::list<QVX_DBO_Result*> records;
    ASSERT_GT(file.list().read(1, "beam_sct.nq,beam_sct.x", nullptr, nullptr, &records, false, 0), 0);
    ASSERT_EQ(records.size(), 1U);
    QVX_DBO_Result& read = *records.front();
    read.initOutput();
    const QVX_DBO_ColumnProp* x = read.getProp({strcItemId::of("beam_sct", "x"), &read});
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(read.sizeLines(), 3);
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(read.getValuePt(line, *x)->f, stations[line].x) << line;
    }
}

/// Material 3 "C30/37", secondary group 1000005 "Walls", structural area 2 "Slab" and volume 4 "Block".
results::testkit::QdbFixture keyed_elements() {
    results::testkit::QdbFixture fixture;
    fixture.material(3, "C30/37", records::MaterialDataRecord{});
    // Only the title is filled in these records; the numbers are handed over as keys beside them.
    // The group's number 1000005 is stored and read back whole, without a part taken off.
    records::SecondaryGroupHeadRecord group{};
    q::pack_text("Walls", sizeof group.title, group.title);
    records::AreaHeadRecord area{};
    q::pack_text("Slab", sizeof area.title, area.title);
    records::VolumeHeadRecord volume{};
    q::pack_text("Block", sizeof volume.title, volume.title);
    fixture.structural_record(37, 1000005, group).structural_record(32, 2, area).structural_record(33, 4, volume);
    return fixture;
}

TEST_F(ElementItemsByName, MaterialsGroupsAreasAndVolumesReadTheirNumbersAndTitles) {
    CataloguedFile file(open(keyed_elements()));
    struct Expected {
        const char* record;
        int number;
        const char* title;
    };
    for (const Expected& expected :
         {Expected{"mat", 3, "C30/37"}, {"sgrp", 1000005, "Walls"}, {"gar", 2, "Slab"}, {"gvo", 4, "Block"}}) {
        SCOPED_TRACE(expected.record);
        const std::string record = expected.record;
        // Asks for the cells instead of the first value so that the test can stop before front()
        // is called on an empty vector.
        const std::vector<dboReadVal> number = file.cells((record + "._eNr").c_str());
        ASSERT_FALSE(number.empty());
        EXPECT_EQ(number.front().i, expected.number);
        EXPECT_EQ(file.text((record + "._eText").c_str()), expected.title);
    }
}

TEST_F(ElementItemsByName, SpringsReadTheirNodesStiffnessesAndDirection) {
    results::testkit::QdbFixture fixture;
    records::GroupRecord group{};
    // The group's number stays 0, but its range 1 to 99 covers spring 3.
    group.first_element = 1;
    group.last_element = 99;
    fixture.system(system_of(0, 2)).group(group).node(1, {0, 0, 0}).node(2, {0, 0, 2});
    fixture.material(6, "C30/37", records::MaterialDataRecord{});
    records::SpringRecord spring{};
    spring.number = 3;
    spring.node = 1;
    spring.second_node = 2;
    spring.reference = 6;
    // The stored direction (0, 3, 4) has the length 5 and is read back as the unit vector (0, 0.6,
    // 0.8). The length column is independent of it: it gives 2, the distance between the nodes at
    // z = 0 and z = 2.
    spring.direction[1] = 3;
    spring.direction[2] = 4;
    spring.value = 2.5F;
    spring.stiffness[0] = 100;
    // This value marks an absent stiffness, so the column shows 0 where its neighbours show the
    // stored 100 and 7.
    spring.stiffness[1] = 999;  // none
    spring.stiffness[2] = 7;
    fixture.spring(spring);
    CataloguedFile file(open(fixture));
    // The reference 6 appears both as the material and as the general reference. Material 6 is
    // added to the file above, so the number names something that exists.
    EXPECT_EQ(std::tuple(file.value("spri._eNr").i, file.value("spri._eNode1").i, file.value("spri._eNode2").i,
                         file.value("spri._eMat").i, file.value("spri._eAref").i),
              std::tuple(3, 1, 2, 6, 6));
    EXPECT_EQ(std::tuple(file.value("spri._eCp").f, file.value("spri._eCq").f, file.value("spri._eCm").f,
                         file.value("spri._eWl").f),
              std::tuple(100.0F, 0.0F, 7.0F, 2.5F));
    EXPECT_FLOAT_EQ(file.value("spri._eDl").f, 2.0F);
    EXPECT_NEAR(file.value("spri._eDirX").f, 0.0F, 1e-6F);
    EXPECT_NEAR(file.value("spri._eDirY").f, 0.6F, 1e-6F);
    EXPECT_NEAR(file.value("spri._eDirZ").f, 0.8F, 1e-6F);
}

TEST_F(ElementItemsByName, ConstraintsReadTheirNodesTypeDirectionAndDistance) {
    results::testkit::QdbFixture fixture;
    fixture.system(system_of(0, 12));
    for (int n = 1; n <= 12; ++n) {
        // Every node lies at x equal to its number, so distances can be read off the numbers: from
        // node 3 to node 9 it is 6.
        fixture.node(n, {static_cast<double>(n), 0, 0});
    }
    // Node 3 tied to reference nodes 7 and 9 (a row each), node 12 fixed along x in group 5.
    records::ConstraintRecord tied{};
    tied.code = 20;
    tied.node = 3;
    tied.reference[0] = 7;
    tied.reference[1] = 9;
    records::ConstraintRecord fixed{};
    // The code holds group and type together: 50008 is 5 * 10000 + 8, read as group 5 with the
    // type text "PX".
    fixed.code = 50008;
    fixed.node = 12;
    fixture.constraint(tied).constraint(fixed);
    CataloguedFile file(open(fixture));
    // The tied node fills rows 0 and 1, one for each reference node, and the fixed node is row 2.
    // The numbers of node and constraint come from the same record field, hence 3 twice.
    EXPECT_EQ(std::tuple(file.value("node_kin._eNr", 0).i, file.value("node_kin._eNode1", 0).i,
                         file.value("node_kin._eNode2", 0).i, file.value("node_kin._eNode2", 1).i,
                         file.value("node_kin._eGrup", 2).i),
              std::tuple(3, 3, 7, 9, 5));
    // The integer type shows the code 20 for the tied node but -1 for the fixed one, whose type is
    // given by its text alone.
    EXPECT_EQ(std::tuple(file.text("node_kin._eType", 1), file.value("node_kin._eTypeInt", 1).i,
                         file.text("node_kin._eType", 2), file.value("node_kin._eTypeInt", 2).i,
                         file.text("node_kin._eTypDB", 2)),
              std::tuple("KL", 20, "PX", -1, "PX"));
    EXPECT_EQ(std::tuple(file.value("node_kin._eDl", 1).f, file.value("node_kin._eDistX", 1).f,
                         file.value("node_kin._eDistY", 1).f, file.value("node_kin._eDirX", 1).f,
                         file.value("node_kin._eDirZ", 1).f),
              std::tuple(6.0F, 6.0F, 0.0F, 1.0F, 0.0F));

    // By name, a line for each row; a fixed axis has no reference node.
    std::list<QVX_DBO_Result*> views;
    ASSERT_GT(file.list().read(1, "node_kin._eNr,node_kin._eNode2,node_kin._eType", nullptr, nullptr, &views, false, 0),
              0);
    ASSERT_EQ(views.size(), 1U);
    QVX_DBO_Result& lines = *views.front();
    lines.initOutput();
    const QVX_DBO_ColumnProp* reference = lines.getProp({strcItemId::of("node_kin", "_eNode2"), &lines});
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(lines.sizeLines(), 3);
    EXPECT_EQ(lines.getValuePt(0, *reference)->i, 7);
    EXPECT_EQ(lines.getValuePt(1, *reference)->i, 9);
    // The fixed node has no partner, so the line stays in the output with an undefined cell rather
    // than with a node number 0.
    EXPECT_EQ(lines.getValuePt(2, *reference)->f, -99999.0F);
}

TEST_F(ElementItemsByName, StoreyLevelsReadTheirNumbersValuesAndTitle) {
    // Level 2 on nodes 11 and 12, centres numbered 7 and 8, made by the first creator; words 6 to 22 hold
    // 1, 2, ... 17.
    std::vector<Word> record(40, 0);
    // The first six words are integers: the level's number, the two reference nodes, the two
    // centres and the creator's index 0.
    std::copy_n(std::array<Word, 6>{2, 11, 12, 7, 8, 0}.begin(), 6, record.begin());
    for (std::size_t w = 6; w < 23; ++w) {
        // Word w holds w - 5, so a value read back tells which word it came from: 7 for the mass
        // points to word 12, and 17 for the last one to word 22.
        record[w] = real_word(static_cast<float>(w - 5));
    }
    // The title takes the 17 words from 23 to 39 and so ends exactly at the record's 40 words.
    q::pack_text("Ground floor", 17 * 4, std::span<Word>(record).subspan(23));
    results::testkit::QdbFixture fixture;
    fixture.record(87, 0, record);
    CataloguedFile file(open(fixture));
    EXPECT_EQ(
        std::tuple(file.value("slvl_dat._eNr").i, file.value("slvl_dat._eNref1").i, file.value("slvl_dat._eNref2").i,
                   file.value("slvl_dat._eNrCor").i, file.value("slvl_dat._eNrCom").i),
        std::tuple(2, 11, 12, 7, 8));
    struct Expected {
        const char* name;
        float value;
    };
    for (const Expected& expected : {Expected{"slvl_dat._eZlev", 1},
                                     {"slvl_dat._eH", 2},
                                     {"slvl_dat._eLX", 1},
                                     {"slvl_dat._eLY", 1},
                                     {"slvl_dat._eMass", 7},
                                     {"slvl_dat._eXyzMX", 8},
                                     {"slvl_dat._eXyzMZ", 10},
                                     {"slvl_dat._eStX", 11},
                                     {"slvl_dat._eStY", 12},
                                     {"slvl_dat._eXyzRX", 13},
                                     {"slvl_dat._eXyzRZ", 15},
                                     {"slvl_dat._eCpX", 16},
                                     {"slvl_dat._eCpY", 17}}) {
        EXPECT_FLOAT_EQ(file.value(expected.name).f, expected.value) << expected.name;
    }
    EXPECT_EQ(file.text("slvl_dat._eText"), "Ground floor");
    EXPECT_EQ(file.text("slvl_dat._eCreator"), "Trelkc");
}

TEST_F(ElementItemsByName, GroupsReadTheirRangeValuesTitleAndElementKinds) {
    results::testkit::QdbFixture fixture;
    records::GroupRecord own{};
    // This record has no element kind and gives the group's overall range, values and title. The
    // records made by the lambda below carry the same group number and add count and range for one
    // element kind each.
    own.group = 1;
    own.first_element = 1;
    own.last_element = 29;
    own.values[0] = 3;
    own.values[1] = 4;
    q::pack_text("Ground floor", sizeof own.title, own.title);
    const auto kind = [](records::Word elementKind, int count, int first, int last) {
        records::GroupRecord record{};
        record.group = 1;
        record.element_kind = elementKind;
        record.element_count = count;
        record.first_element = first;
        record.last_element = last;
        return record;
    };
    fixture.group(own)
        .group(kind(records::element_kind::beam, 2, 5, 6))
        .group(kind(records::element_kind::truss, 1, 11, 11));
    CataloguedFile file(open(fixture));
    struct Expected {
        const char* name;
        int value;
    };
    for (const Expected& expected : {Expected{"grp._eNg", 1},
                                     {"grp._eMin", 1},
                                     {"grp._eMax", 29},
                                     {"grp._eMnr", 3},
                                     {"grp._eMbw", 4},
                                     {"grp._eNumBeam", 2},
                                     {"grp._eMinBeam", 5},
                                     {"grp._eMaxBeam", 6},
                                     {"grp._eNumTrus", 1},
                                     {"grp._eMinTrus", 11},
                                     {"grp._eNumQuad", 0},
                                     {"grp._eExBeam", 2},
                                     {"grp._eExTrus", 1},
                                     {"grp._eExQuad", 0},
                                     {"grp._eExKine", 0}}) {
        const std::vector<dboReadVal> cells = file.cells(expected.name);
        // An empty result becomes -1, which none of the rows expects. A column that reads nothing
        // therefore cannot pass as the 0 expected for kinds that the group does not hold.
        EXPECT_EQ(cells.empty() ? -1 : cells.front().i, expected.value) << expected.name;
    }
    // Whether the group holds elements of a kind is shown as a mark.
    const QVX_DBO_Item* beams = QVX_DBO_ItemList::getStaticPtList()->getItem("grp._eExBeam");
    ASSERT_NE(beams, nullptr);
    // The dimension -24 is what marks the column for display as a mark; the cell itself still
    // holds the count, as the 2 for beams above shows.
    EXPECT_EQ(std::tuple(beams->getDim(), beams->getDefaultLongName(false)),
              std::tuple(-24, QString("Existing elements Beam")));
    EXPECT_EQ(file.text("grp._eText"), "Ground floor");
}

TEST_F(ElementItemsByName, StructuralLinesReadWhatPlacesThem) {
    namespace geo_records = geo::records;
    const auto head = [](const std::string& title) {
        geo_records::LineHead line{};
        q::pack_text(title, sizeof line.title, line.title);
        return geo_records::record_of(line);
    };
    const auto reference = [](records::Word negatedTarget, records::Word letter, float start, float end) {
        return geo_records::record_of(geo_records::LineReference{negatedTarget, letter, start, end});
    };
    results::testkit::QdbFixture fixture;
    fixture.record(31, 2, head("Second")).record(31, 2, reference(-1000007, 0, 1.5F, 2.5F));
    // The letter 2 stands for B, so the combined text reads "A1.B" while the number column gives
    // the plain 2. Start and end are the stretch of the target that the line covers.
    fixture.record(31, 3, head("On axis")).record(31, 3, reference(-text_word("A1"), 2, 0.5F, 3));
    CataloguedFile file(open(fixture));
    EXPECT_EQ(
        std::tuple(file.value("gln._eNr", 0).i, file.value("gln._eRefSln", 0).i, file.value("gln._eRefMainAxis", 0).i),
        std::tuple(2, 7, 0));
    EXPECT_EQ(std::tuple(file.value("gln._eRefSmin", 0).f, file.value("gln._eRefSmax", 0).f), std::tuple(1.5F, 2.5F));
    EXPECT_EQ(file.text("gln._eText"), "Second");
    EXPECT_EQ(std::tuple(file.value("gln._eNr", 1).i, file.value("gln._eRefMainAxis", 1).i,
                         file.value("gln._eRefSecAxis", 1).i),
              std::tuple(3, text_word("A1"), 2));
    EXPECT_EQ(file.text("gln._eRefAxis", 1), "A1.B");
}

TEST_F(ElementItemsByName, LoadCasesReadTheWordsAndValuesOfTheirRecords) {
    // Case 1, linear, second order, stages 2 to 3, an hour long, forces times 1.5, dead load along z, made by
    // a named program; case 2 a natural frequency of 1 Hz with 5 % damping. Only case 1 has node results.
    records::LoadcaseRecord linear{};
    linear.theo = 1;
    linear.iba[0] = 2;
    linear.iba[1] = 3;
    // The same word means different things by kind: here 3600 seconds, in the frequency case below
    // an angular frequency. There 6.2831855 / (2 * pi) gives 1 Hz. It is an integer word in the
    // record, so the real goes in by its bits.
    linear.rpar = real_word(3600);
    linear.fact = 1.5F;
    linear.facz = 1.0F;
    linear.cri1 = 0.5F;
    q::pack_text("QVXSTAT 1.0", sizeof linear.name, linear.name);
    // This text is copied as plain characters, while the program's name above is packed into
    // words. copy() writes no closing zero; the rest of the field is already zero because the
    // record was value-initialised.
    std::string("Dead load").copy(linear.rtex, sizeof linear.rtex);
    records::LoadcaseRecord frequency{};
    frequency.kind = 4;
    frequency.rpar = real_word(6.2831855F);
    frequency.psi0 = 0.05F;
    std::string("Mode 1").copy(frequency.rtex, sizeof frequency.rtex);
    results::testkit::QdbFixture fixture;
    fixture.system(system_of(0, 1)).node(1, {0, 0, 0}).loadcase(1, linear).loadcase(2, frequency);
    fixture.node_result(1, records::NodeResultRecord{1, {0.1F, 0, 0}, {}, {}});
    CataloguedFile file(open(fixture));
    struct Number {
        const char* name;
        int row;
        int value;
    };
    // Rows are the cases in order, so row 0 is case 1. The last two entries check the status
    // column on both sides: 1 for the case with a node result, 0 for the other.
    for (const Number& n : {Number{"lc_ctrl._eNr", 0, 1},
                            {"lc_ctrl._eNr", 1, 2},
                            {"lc_ctrl._eKind", 1, 4},
                            {"lc_ctrl._eTheo", 0, 1},
                            {"lc_ctrl._eIba0", 0, 2},
                            {"lc_ctrl._eIba1", 0, 3},
                            {"lc_ctrl._eN_DISP", 0, 1},
                            {"lc_ctrl._eN_DISP", 1, 0}}) {
        EXPECT_EQ(file.value(n.name, n.row).i, n.value) << n.name << " row " << n.row;
    }
    struct Real {
        const char* name;
        int row;
        float value;
    };
    for (const Real& r : {Real{"lc_ctrl._eTime", 0, 3600},
                          {"lc_ctrl._eFact", 0, 1.5F},
                          {"lc_ctrl._eFacZ", 0, 1},
                          {"lc_ctrl._eCri1", 0, 0.5F},
                          {"lc_ctrl._eDamp", 1, 0.05F}}) {
        EXPECT_FLOAT_EQ(file.value(r.name, r.row).f, r.value) << r.name << " row " << r.row;
    }
    EXPECT_NEAR(file.value("lc_ctrl._eFreq", 1).f, 1.0F, 1e-5F);
    EXPECT_EQ(std::tuple(file.text("lc_ctrl._eKindLit", 0), file.text("lc_ctrl._eKindLit", 1),
                         file.text("lc_ctrl._eTheoLit", 0), file.text("lc_ctrl._eRtex", 1)),
              std::tuple("linear", "natural frequency", "2nd order", "Mode 1"));
    // Compares the first seven characters only, so the version that follows the program's name
    // does not matter here.
    EXPECT_EQ(file.text("lc_ctrl._e3rd", 0).substr(0, 7), "QVXSTAT");
    const QVX_DBO_Item* status = QVX_DBO_ItemList::getStaticPtList()->getItem("lc_ctrl._eN_DISP");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getDefaultShortName(false), "N_DISP") << "named after the head whose records it looks for";
}

TEST_F(ElementItemsByName, CaseStatusItemsTellWhetherACaseHoldsTheirRecords) {
    namespace high = records::key_high;
    namespace status = records::case_record_high;
    struct Status {
        const char* name;
        int keyHigh;
    };
    // Each entry pairs a catalogued item with the high key of the records it looks for.
    // Neighbouring entries need different keys, because the loop below expects the case of the
    // neighbouring row to hold none of the records asked for.
    const std::vector<Status> rows = {
        {"lc_ctrl._eNODE_L", high::node_loads},
        {"lc_ctrl._eN_DISP", high::node_results},
        {"lc_ctrl._eN_VELO", status::node_velocities},
        {"lc_ctrl._eN_DISPI", status::initial_node_displacements},
        {"lc_ctrl._eN_DISPT", status::total_node_displacements},
        {"lc_ctrl._eQUAD_LAR", status::quad_area_loads},
        {"lc_ctrl._eQUAD_LOA", status::quad_loads},
        {"lc_ctrl._eQUAD_LAI", status::further_quad_loads},
        {"lc_ctrl._eQUAD_FOR", high::quad_forces},
        {"lc_ctrl._eQUAD_NFO", high::quad_node_forces},
        {"lc_ctrl._eQUAD_EFO", status::quad_element_forces},
        {"lc_ctrl._eQUAD_BED", status::quad_bedding},
        {"lc_ctrl._eQUAD_RFX", status::quad_reactions},
        {"lc_ctrl._eQUAD_RNO", status::quad_node_reactions},
        {"lc_ctrl._eQUAD_STR", status::quad_stresses},
        {"lc_ctrl._eQUAD_NST", status::quad_node_stresses},
        {"lc_ctrl._eQUAD_EST", status::quad_element_stresses},
        {"lc_ctrl._eQUAD_RLA", high::quad_layer_stresses},
        {"lc_ctrl._eQUAD_SER", status::quad_serviceability},
        {"lc_ctrl._eQUAD_RTS", status::quad_time_steps},
        {"lc_ctrl._eQUAD_CFD", status::quad_flow},
        {"lc_ctrl._eQUAD_TMP", status::quad_temperatures},
        {"lc_ctrl._eBRIC_LOA", status::brick_loads},
        {"lc_ctrl._eBRIC_STR", status::brick_stresses},
        {"lc_ctrl._eBRIC_NST", status::brick_node_stresses},
        {"lc_ctrl._eBRIC_EST", status::brick_element_stresses},
        {"lc_ctrl._eBRIC_CFD", status::brick_flow},
        {"lc_ctrl._eBRIC_TMP", status::brick_temperatures},
        {"lc_ctrl._eBEAM_TL", status::beam_loads},
        {"lc_ctrl._eBEAM_FOR", high::beam_results},
        {"lc_ctrl._eBEAM_FTR", status::further_beam_forces},
        {"lc_ctrl._eBEAM_STI", status::beam_stiffnesses},
        {"lc_ctrl._eBEAM_CRP", status::beam_creep},
        {"lc_ctrl._eBEAM_STR", high::beam_stresses},
        {"lc_ctrl._eBEAM_DES", high::beam_design},
        {"lc_ctrl._eBEAM_PIF", status::pile_forces},
        {"lc_ctrl._eBEAM_HRC", status::hinge_results},
        {"lc_ctrl._eBEAM_MPT", status::moving_load_results},
        {"lc_ctrl._eTRUS_LOA", status::truss_loads},
        {"lc_ctrl._eTRUS_RES", status::truss_results},
        {"lc_ctrl._eTRUS_STR", high::truss_stresses},
        {"lc_ctrl._eTRUS_DES", high::truss_design},
        {"lc_ctrl._eCABL_LOA", status::cable_loads},
        {"lc_ctrl._eCABL_RES", status::cable_results},
        {"lc_ctrl._eCABL_STR", high::cable_stresses},
        {"lc_ctrl._eSPRI_RES", high::spring_results},
        {"lc_ctrl._eSPRI_SUM", status::spring_sums},
        {"lc_ctrl._eNODE_KFO", status::constraint_forces},
        {"lc_ctrl._eBOUN_RES", status::boundary_results},
        {"lc_ctrl._eBOUN_SUM", status::boundary_sums},
        {"lc_ctrl._eBOUN_LC", status::boundary_loadcase_values},
        {"lc_ctrl._eBSCT_FOR", status::section_forces},
        {"lc_ctrl._eBSCT_STI", status::section_stiffnesses},
        {"lc_ctrl._eBSCT_CRP", status::section_creep},
        {"lc_ctrl._eBSCT_DES", high::section_design},
        {"lc_ctrl._ePIPE_RES", status::pipe_results},
        {"lc_ctrl._eHIST_VAL", status::history_values},
        {"lc_ctrl._eLC_HIST", status::loadcase_history},
        {"lc_ctrl._eBASE_SUM", status::base_sums},
        {"lc_ctrl._eGRP_LC", high::group_loadcases},
    };
    // Case i + 1 holds a record of row i's kind and no other.
    results::testkit::QdbFixture fixture;
    fixture.system(system_of(0, 1)).node(1, {0, 0, 0});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int loadcase = static_cast<int>(i) + 1;
        // Gives every case its own control record, so that it appears as a row, and one short
        // record under the key of its entry. The words of that record do not matter to the status,
        // which tells only whether it is there.
        fixture.loadcase(loadcase, records::LoadcaseRecord{}).record(rows[i].keyHigh, loadcase, {1, 0, 0, 0});
    }
    QVX_DBO_Qdb db(QString(), open(fixture));
    QVX_DBO_ItemList list(&db);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // What is left of the name after the prefix must equal the item's short name, for example
        // "QUAD_FOR" from "lc_ctrl._eQUAD_FOR".
        const QString kind = QString(rows[i].name).mid(QString("lc_ctrl._e").size());
        const QVX_DBO_Item* catalogued = QVX_DBO_ItemList::getStaticPtList()->getItem(rows[i].name);
        ASSERT_NE(catalogued, nullptr);
        EXPECT_EQ(catalogued->getDefaultShortName(false), kind);
        const int own = static_cast<int>(i);
        // Takes the case before this one, or the second case for the first entry, which has none
        // before it. One lookup must give 1 and the other 0, so an item that always answers the
        // same fails.
        const int other = own == 0 ? 1 : own - 1;
        const std::vector<dboReadVal> holding = catalogued_element_value(list, rows[i].name, own);
        const std::vector<dboReadVal> lacking = catalogued_element_value(list, rows[i].name, other);
        ASSERT_FALSE(holding.empty() || lacking.empty());
        EXPECT_EQ(std::pair(holding.front().i, lacking.front().i), std::pair(1, 0));
    }
}

TEST_F(ElementItemsByName, StructuralPointsReadTheirCoordinatesAndTitle) {
    std::vector<Word> main(36, 0);
    // A number that differs from the key 12 under which the record is stored. The test expects 12,
    // so the point's number must come from the key and not from this word.
    main[1] = 7;
    main[2] = real_word(1.0F);
    main[3] = real_word(2.0F);
    main[4] = real_word(3.0F);
    // The title starts at word 19 and has 17 words, which ends exactly at the record's 36 words.
    q::pack_text("Corner", 17 * 4, std::span<Word>(main).subspan(19));
    results::testkit::QdbFixture fixture;
    fixture.record(30, 12, main);
    CataloguedFile file(open(fixture));
    EXPECT_EQ(file.value("gpt._eNr").i, 12);
    EXPECT_EQ(std::tuple(file.value("gpt._eX").f, file.value("gpt._eY").f, file.value("gpt._eZ").f),
              std::tuple(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(file.text("gpt._eText"), "Corner");
}

}  // namespace
}  // namespace qvx::dbo::test
