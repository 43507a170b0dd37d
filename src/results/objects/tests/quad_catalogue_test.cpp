// The quad stress and quad reinforcement items the catalogue builds: the computed items of the force heads,
// the layer head, the reinforcement layers and their directions, and quad stresses read by name.

#include <gmock/gmock.h>
#include <qvx/dbo/catalogue.h>
#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>

#include "mesh_test_support.h"

namespace qvx::dbo::test {
namespace {

// Parses a dotted name such as "quad_for.nx" into an id, or a bare record name such as "quad_for"
// into the id of a head.
strcItemId id_of(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

QVX_DBO_ItemList& shipped() {
    return *QVX_DBO_ItemList::getStaticPtList();
}

// The cast gives null both when the name is absent and when the item has another class, so one
// null check covers existence and type.
template <class Item>
Item* catalogued(const QString& name) {
    return dynamic_cast<Item*>(shipped().findBasic(id_of(name)));
}

// Gives -1 for an absent name, so arithmetic such as position + 2 has a meaning only for a column
// that is really in the catalogue.
int position(const QString& name) {
    QVX_DBO_ItemBasic* item = shipped().findBasic(id_of(name));
    return item ? item->getPos() : -1;
}

TEST(QuadCatalogue, ForceHeadsGainTheirStressItems) {
    for (const QString head : {"quad_for", "quad_nfo"}) {
        SCOPED_TRACE(head.toStdString());
        // The expected positions are looked up rather than written down, so the test follows the
        // record layout when columns move.
        const int nx = position(head + ".nx"), mxx = position(head + ".mxx"), vx = position(head + ".vx");
        int n = 0, m = 0;
        float z = 0;
        auto* middle = catalogued<QVX_DBO_ItemQuadStress2D>(head + ".__s2Dmx");
        ASSERT_NE(middle, nullptr);
        // At the middle plane bending contributes nothing: the item keeps the column of nx, has -1
        // in place of a moment column and sits at z = 0.
        middle->getPosVals(&n, &m, &z);
        EXPECT_EQ(std::tuple(n, m, z), std::tuple(nx, -1, 0.0f));
        EXPECT_EQ(middle->getBitsDef(), 0x30002);
        EXPECT_EQ(middle->getBits(), 0x10000);
        EXPECT_EQ(middle->getDim(), 1092);
        EXPECT_EQ(middle->getMinChkLevel(), 111);
        // At the bottom face bending counts in full, so both columns are set and z is 1.
        catalogued<QVX_DBO_ItemQuadStress2D>(head + ".__s2Dux")->getPosVals(&n, &m, &z);
        EXPECT_EQ(std::tuple(n, m, z), std::tuple(nx, mxx, 1.0f));
        // Outputs that are not wanted may be passed as null. This item has no fixed fibre
        // position, and -99999 stands where the others have 0 or 1.
        catalogued<QVX_DBO_ItemQuadStress2D>(head + ".__s2Dxix")->getPosVals(nullptr, nullptr, &z);
        EXPECT_EQ(z, -99999.0f);
        // A principal or von Mises stress needs all three components, so columns come back in
        // threes, with index 0 for the x component.
        int forces[3], moments[3], shear[2], type = 0;
        catalogued<QVX_DBO_ItemQuadStressMore2D>(head + ".__s2DmI")->getPosVals(forces, moments, &z, &type);
        EXPECT_THAT(moments, ::testing::Each(-1));
        EXPECT_EQ(type, 1);
        catalogued<QVX_DBO_ItemQuadStressMore2D>(head + ".__s2DoI")->getPosVals(forces, moments, &z, &type);
        EXPECT_EQ(moments[0], mxx);
        auto* vmMiddle = catalogued<QVX_DBO_ItemQuadStressVMises2D>(head + ".__svm2Dm");
        ASSERT_NE(vmMiddle, nullptr);
        vmMiddle->getPosVals(forces, moments, shear, &type);
        // The von Mises stress of the middle plane drops the moments like the other middle items
        // but keeps the shear columns, because transverse shear is largest there.
        EXPECT_THAT(moments, ::testing::Each(-1));
        EXPECT_EQ(shear[0], vx);
        EXPECT_EQ(type, 7);
        int computed = 0;
        QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column, end;
        shipped().findHead(id_of(head))->getMapBasicItemIterators(&column, &end);
        for (; column != end; ++column) {
            // Each comparison adds 0 or 1, which counts the items whose class id is 6, 7 or 8. The
            // total is exact, so adding or dropping one computed item has to change the 33 below.
            computed += column->first->getClassId() >= 6 && column->first->getClassId() <= 8;
        }
        EXPECT_EQ(computed, 33);
    }
}

// The items of "quad__la" take their word positions from "quad_rla", while their references name
// columns of "quad_rlc". Three heads must therefore agree on the stress names.
TEST(QuadCatalogue, LayerStressesGetALayerHead) {
    QVX_DBO_ItemHead* layers = shipped().findHead(id_of("quad__la"));
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->getClassId(), -4);
    EXPECT_EQ(layers->getKwh(), shipped().findHead(id_of("quad_rla"))->getKwh());
    auto* sigy = catalogued<QVX_DBO_ItemQuadStressXi>("quad__la.sigy");
    ASSERT_NE(sigy, nullptr);
    EXPECT_EQ(sigy->getReference(), "quad_rlc.sigy");
    // Only the first `count` entries of `words` matter. A plain stress such as sigy uses one word
    // and has type -1.
    int words[6], count = 0, type = 0;
    sigy->getPosVals(words, &count, &type);
    EXPECT_EQ(std::tuple(words[0], count, type), std::tuple(position("quad_rla.sigy"), 1, -1));
    auto* vm = catalogued<QVX_DBO_ItemQuadStressXi>("quad__la.__svm");
    ASSERT_NE(vm, nullptr);
    vm->getPosVals(words, &count, &type);
    // The derived stress combines three words, starting with sigx and ending with tau, and has
    // type 8 instead of -1.
    EXPECT_EQ(std::tuple(words[0], words[2], count, type),
              std::tuple(position("quad_rla.sigx"), position("quad_rla.tau"), 3, 8));
    // An item built from several columns can refer to only one, and here it is the first, sigx.
    EXPECT_EQ(vm->getReference(), "quad_rlc.sigx");
}

// Both reinforcement heads follow the same rules with different numbers. Each row gives the record
// length, the position of `__derr`, the first rich number and the head that the references point
// to.
TEST(QuadCatalogue, ReinforcementArraysGetLayerItemsAndDirections) {
    struct Case {
        const char* head;
        int kwLen, error, firstRich;
        const char* reference;
    };
    for (const Case& c : {Case{"quad_rei", 87, 80, 8107, "quad_ric"}, Case{"quad_nri", 88, 81, 8207, "quad_nrc"}}) {
        SCOPED_TRACE(c.head);
        const QString head = c.head;
        EXPECT_EQ(shipped().findHead(id_of(head))->getKwLen(), c.kwLen);
        EXPECT_EQ(position(head + ".__derr"), c.error);
        QVX_DBO_ItemBasic* layer = shipped().findBasic(id_of(head + ".asbend[2]"));
        ASSERT_NE(layer, nullptr);
        // Elements of an array lie in consecutive words, so element 2 is two words after the start
        // of the array.
        EXPECT_EQ(layer->getPos(), position(head + ".asbend") + 2);
        // The long name joins the text of the array, a text counted up from @3203 by the element
        // (@3205 for element 2) and a side text.
        EXPECT_EQ(layer->getRefLongName(), "@320N @3205 @30XO");
        EXPECT_EQ(layer->getReference(), QString(c.reference) + ".asbend[2]");
        // The rich number grows by 100 with each element: for "quad_rei", aso has 8107, asbend[2]
        // has 8307 and bmom[5] has 8607.
        EXPECT_EQ(layer->getRich(), c.firstRich + 200);
        EXPECT_EQ(shipped().findBasic(id_of(head + ".aso"))->getRich(), c.firstRich);
        EXPECT_EQ(shipped().findBasic(id_of(head + ".bmom[5]"))->getRich(), c.firstRich + 500);
        EXPECT_TRUE(shipped().findBasic(id_of(head + ".bmom[5]"))->getRefLongName().startsWith("@324B"));
    }
}

/// A list of its own, on which the builders run over hand-made heads.
class QuadBuilders : public ::testing::Test {
  protected:
    // The record name serves as the id and as the names of the head. The head is added to the list
    // at once, and the pointer returned is used to attach columns and to select the current head.
    QVX_DBO_ItemHead* head(const char* record, int kwh) {
        auto* made = new QVX_DBO_ItemHead(strcItemId::of(record), QString(), record, QString(), record, 0, 511,
                                          -10000023, 10, kwh, -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
        list_.addItem(made);
        return made;
    }
    // The id joins the record name of the head and the key, so a column can be found as
    // "quad_for.nx". A `lenVal` above 1 makes an array column, and the caller must leave that many
    // positions free after `pos`.
    QVX_DBO_ItemBasic* column(QVX_DBO_ItemHead* head, const char* key, int pos, const QString& refLong = {},
                              int lenVal = 1) {
        auto* made =
            new QVX_DBO_ItemBasic(strcItemId::of(head->getItemId().getRecordName().toStdString(), key), QString(), key,
                                  refLong, key, 1, 0, 0, 111, -10000023, lenVal, head, strcItemId{}, pos);
        list_.addItem(made);
        return made;
    }
    // The cast selects the constructor that takes a database pointer. The pointer is null because
    // these tests only build items and read no records.
    QVX_DBO_ItemList list_{static_cast<QVX_DBO_Qdb*>(nullptr)};
};

// The check is all or nothing: without vy even the middle stress is withheld, although it needs nx
// alone.
TEST_F(QuadBuilders, AForceHeadWithoutAllForcesGetsNoStressItem) {
    QVX_DBO_ItemHead* forces = head("quad_for", 210);
    int pos = 1;
    for (const char* key : {"nx", "ny", "nxy", "mxx", "myy", "mxy", "vx"}) {
        column(forces, key, pos++);
    }
    CatalogBuilder builder(&list_);
    // The builder works on its current head, so this has to come before the add call.
    builder.setCurrentHead(forces);
    builder.addQuadForceStressItems();
    EXPECT_EQ(list_.getItem("quad_for.__s2Dmx"), nullptr);
    // After seven columns `pos` is 8, the next free word. The second call looks at the columns
    // again, so one added after the builder was set up still counts.
    column(forces, "vy", pos);
    builder.addQuadForceStressItems();
    EXPECT_NE(list_.getItem("quad_for.__s2Dmx"), nullptr);
}

TEST_F(QuadBuilders, LayerItemsAreNamedAfterTheirOwnArray) {
    QVX_DBO_ItemHead* reinforcement = head("quad_ric", 220);
    // Six elements from position 20 fill words 20 to 25, which is why the next array starts at 26.
    column(reinforcement, "asbend", 20, "@1234", 6);
    column(reinforcement, "asplus", 26, QString(), 6);
    CatalogBuilder builder(&list_);
    builder.setCurrentHead(reinforcement);
    builder.addQuadReinforcementLayerItems();
    auto* bend = list_.getItem("quad_ric.asbend[0]")->getClass_ItemBasic();
    auto* plus = list_.getItem("quad_ric.asplus[3]")->getClass_ItemBasic();
    EXPECT_EQ(bend->getRefLongName(), "@1234 @3203 @30XO");
    // An array without a long name gets @3240 as its first part. Element 3 starts the second group
    // of three: the middle text returns to @3203 and the side text changes from @30XO to @30XU.
    EXPECT_EQ(plus->getRefLongName(), "@3240 @3203 @30XU");
    EXPECT_EQ(plus->getPos(), 29);
    // Here the current head is the one that other reinforcement heads refer to, so its items have
    // no reference, no `__derr` is added and its length stays 10.
    EXPECT_FALSE(plus->hasReference());
    EXPECT_EQ(list_.getItem("quad_ric.__derr"), nullptr);
    EXPECT_EQ(reinforcement->getKwLen(), 10);
}

// The head itself and its plain items do not depend on the full set of stresses; only the combined
// stress does. With sigy and tau absent, `sg` is still carried over.
TEST_F(QuadBuilders, WithoutOneOfTheThreeStressesTheLayerHeadHasNoDerivedItems) {
    QVX_DBO_ItemHead* layers = head("quad_rla", 212);
    column(layers, "sigx", 3);
    column(layers, "sg", 4);
    CatalogBuilder builder(&list_);
    builder.setCurrentHead(layers);
    builder.addQuadLayerStressHead();
    ASSERT_NE(list_.getItem("quad__la.sg"), nullptr);
    // The reference of `sg` goes to sigx, not to a column of its own name as with sigy.
    EXPECT_EQ(list_.getItem("quad__la.sg")->getClass_ItemBasic()->getReference(), "quad_rlc.sigx");
    EXPECT_EQ(list_.getItem("quad__la.__svm"), nullptr);
}

// Writes a unit square quad with one load case and one force record to a database, then reads
// computed items by name, so that catalogue, reader and formulas are tested together.
class QuadStressesByName : public MeshTest {
  protected:
    /// The values of the items `keys` of "quad_for", read by name over one force record of quad 1 (t = 0.2).
    std::vector<float> read(const records::QuadForceRecord& forces, const std::vector<const char*>& keys) {
        QdbFixture fixture;
        records::QuadRecord quad{};
        quad.number = 1;
        quad.nodes[0] = 1;
        quad.nodes[1] = 2;
        quad.nodes[2] = 3;
        quad.nodes[3] = 4;
        quad.thickness = 0.2f;
        // The node numbers have to match those of the quad above. The thickness of 0.2 is what
        // turns the forces into stresses.
        fixture.system(system_of(0, 4)).node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {1, 1, 0}).node(4, {0, 1, 0});
        fixture.quad(quad, 1).loadcase(1, "LC 1");
        fixture.structural_record(records::key_high::quad_forces, 1, forces);
        QVX_DBO_Qdb& qdb = handle(fixture);
        QVX_DBO_ItemList list(&qdb);
        QString names = "quad_for";
        for (const char* key : keys) {
            // The first key follows a dot and later ones a comma, giving for example
            // "quad_for.__s2Dmx,__s2Dux".
            names += QString(names == "quad_for" ? ".%1" : ",%1").arg(key);
        }
        std::vector<float> values;
        std::list<QVX_DBO_Result*> views;
        // ASSERT macros cannot be used in a function that returns a value, so a failed read is
        // recorded here and an empty vector returned. The size checks of the callers then stop the
        // test.
        if (list.read(1, names, nullptr, nullptr, &views, false, 0) != 1 || views.size() != 1 ||
            views.front()->sizeLines() != 1) {
            ADD_FAILURE() << "no line of " << names.toStdString();
            return values;
        }
        QVX_DBO_Result& view = *views.front();
        for (const char* key : keys) {
            const QVX_DBO_ColumnProp* column = view.getProp({strcItemId::of("quad_for", key), &view});
            // A missing column adds -1 instead of being skipped, so the values stay in step with
            // the keys.
            values.push_back(column ? view.getValuePt(0, *column)->f : -1.0f);
        }
        return values;
    }
};

// With t = 0.2, nx gives 100 / 0.2 = 500 and mxx gives 6 x 10 / 0.04 = 1500, hence 500 in the
// middle and 2000 at the bottom. The middle stresses (500, 200, 200) give sqrt(310000) = 556.776;
// the last item takes the largest value, sqrt(3760000) = 1939.072 at the bottom.
TEST_F(QuadStressesByName, ReadThroughTheShippedCatalogue) {
    const auto values =
        read(records::QuadForceRecord{1, 100, 40, 40, 10, 0, 0, 0, 0}, {"__s2Dmx", "__s2Dux", "__svm2Dm", "__svm2D"});
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 500.0f);
    EXPECT_FLOAT_EQ(values[1], 2000.0f);
    EXPECT_NEAR(values[2], 556.776, 1e-3);
    EXPECT_NEAR(values[3], 1939.072, 1e-3);
}

TEST_F(QuadStressesByName, BothFacesOfAllThreeStressesWithTheirPrincipalAndVonMisesStresses) {
    // n = (100, 20, 30), m = (10, 2, 3): (2000, 400, 600) at the bottom face (xi = 1), (-1000, -200, -300) at
    // the top; numpy eigh of [[2000, 600], [600, 400]] gives 2200 and 200.
    const std::vector<const char*> keys{"__s2Dux",  "__s2Duy", "__s2Duxy", "__s2Dox", "__s2Doy",
                                        "__s2Doxy", "__s2DuI", "__s2DuII", "__svm2Du"};
    // The order is that of `keys`. The last value is sqrt(2000² + 400² - 2000 x 400 + 3 x 600²) =
    // sqrt(4440000).
    const std::vector<float> expected{2000, 400, 600, -1000, -200, -300, 2200, 200, 2107.13085f};
    const auto values = read(records::QuadForceRecord{1, 100, 20, 30, 10, 2, 3, 0, 0}, keys);
    ASSERT_EQ(values.size(), keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at) {
        EXPECT_NEAR(values[at], expected[at], 1e-3) << keys[at];
    }
}

}  // namespace
}  // namespace qvx::dbo::test
