// The stress items of the quad force heads and the layer head of layered quad results.

#include <array>
#include <string>
#include <vector>

#include "catalogue/head_copies.h"
#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/item_quad_stress.h"

namespace {

// Adds the stress items that follow from the word positions of existing force or layer columns.
// For quad forces, the eight force columns are looked up first, and then three tables of rows are
// turned into items by addStressItem, which are given their positions afterwards with setPosVals.
// For layered results, a second head is built like the current one, the columns are repeated on it
// as interpolated items, and derived stresses are added when sigx, sigy and tau exist. Both
// methods work on the builder's current head_, headName_ and list_, and both return early when
// their source columns are missing.
constexpr int catalogue_bit = 0x10000;
// Set in the definition bits of the items and of the layer head built here, always combined with
// the bits they already have.
constexpr int not_completed_bit = 0x20000;
constexpr int stress_dim = 1092;
constexpr int stress_level = 111;
// Stands for "no such word": positionOf returns it for a missing item, and the stress items get it
// in place of a moment position. It is negative, so the callers test for less than zero, and 0
// stays a valid position.
constexpr int none = -1;

/// The force items of a quad force record: membrane forces, moments, transverse shear forces.
constexpr std::array<const char*, 8> force_items{".NX", ".NY", ".NXY", ".MXX", ".MYY", ".MXY", ".VX", ".VY"};

/// A stress item's texts and direction code; `bits` are its definition bits before the catalogue's.
struct StressTexts {
    // Appended to the head name with a dot to form the item id, so it must be unique within the
    // head.
    const char* key;
    // Either one plain name or two sections marked "|0:" and "|1:". "|0:sxo|1:sxu" holds sxo in
    // section 0 and sxu in section 1.
    const char* defaultShortName;
    const char* refLongName;
    const char* defaultLongName;
    int rich;
    int bits;
};

/// A normal stress: which force and moment (1 x, 2 y, 3 xy; -1 no moment) at fibre z.
struct FibreRow {
    StressTexts texts;
    // Counted from 1, so the code subtracts 1 before indexing: 3 reads forces[2], the position of
    // .NXY.
    int force;
    int moment;
    // -1 at the top, 0 in the middle and 1 at the bottom; the xi rows carry qvx_dbo_xi_of_item
    // instead of a fixed fibre.
    float z;
};
// A row without a moment has z = 0, because bending adds nothing at the middle fibre. The top,
// bottom and xi rows name the force and the moment of the same component, as in force 2 with
// moment 2 for y.
constexpr FibreRow fibre_rows[] = {
    {{"__s2Dmx", "sx", "@3145 @30ZL x", "Stress in local x", 1, 2}, 1, -1, 0.0f},
    {{"__s2Dmy", "sy", "@3145 @30ZL y", "Stress in local y", 2, 2}, 2, -1, 0.0f},
    {{"__s2Dmxy", "sxy", "@3148", "Membrane shear stress", 3, 2}, 3, -1, 0.0f},
    {{"__s2Dox", "|0:sxo|1:sxu", "@3145 @30ZL x @30XO", "Stress in local x top", 1, 1}, 1, 1, -1.0f},
    {{"__s2Doy", "|0:syo|1:syu", "@3145 @30ZL y @30XO", "Stress in local y top", 2, 1}, 2, 2, -1.0f},
    {{"__s2Doxy", "|0:sxyo|1:sxyu", "@3148 @30XO", "Membrane shear stress top", 3, 1}, 3, 3, -1.0f},
    {{"__s2Dux", "|0:sxu|1:sxl", "@3145 @30ZL x @30XU", "Stress in local x bottom", 1, 1}, 1, 1, 1.0f},
    {{"__s2Duy", "|0:syu|1:syl", "@3145 @30ZL y @30XU", "Stress in local y bottom", 2, 1}, 2, 2, 1.0f},
    {{"__s2Duxy", "|0:sxyu|1:sxyl", "@3148 @30XU", "Membrane shear stress bottom", 3, 1}, 3, 3, 1.0f},
    {{"__s2Dxix", "sxi", "@3145 @30ZL x @30XI", "Stress in local x on xi", 1, 1}, 1, 1, qvx_dbo_xi_of_item},
    {{"__s2Dxiy", "syi", "@3145 @30ZL y @30XI", "Stress in local y on xi", 2, 1}, 2, 2, qvx_dbo_xi_of_item},
    {{"__s2Dxixy", "sxyi", "@3148 @30XI", "Membrane shear stress on xi", 3, 1}, 3, 3, qvx_dbo_xi_of_item},
};

/// A principal stress (type 1 I, 0 II) or invariant (2 mean, 3 determinant) at fibre z.
struct PrincipalRow {
    StressTexts texts;
    // False on the rows with z = 0, which then get three times -1 in place of the moment
    // positions.
    bool moments;
    float z;
    int type;
};
constexpr PrincipalRow principal_rows[] = {
    {{"__s2DmI", "sI", "@3153 I", "Principal stress I", 13, 2}, false, 0.0f, 1},
    {{"__s2DoI", "|0:sIo|1:sIu", "@3153 I @30XO", "Principal stress I top", 13, 1}, true, -1.0f, 1},
    {{"__s2DuI", "|0:sIu|1:sIl", "@3153 I @30XU", "Principal stress I bottom", 13, 1}, true, 1.0f, 1},
    {{"__s2DxiI", "sIi", "@3153 I @30XI", "Principal stress I on xi", 13, 1}, true, qvx_dbo_xi_of_item, 1},
    {{"__s2DmII", "sII", "@3153 II", "Principal stress II", 13, 2}, false, 0.0f, 0},
    {{"__s2DoII", "|0:sIIo|1:sIIu", "@3153 II @30XO", "Principal stress II top", 13, 1}, true, -1.0f, 0},
    {{"__s2DuII", "|0:sIIu|1:sIIl", "@3153 II @30XU", "Principal stress II bottom", 13, 1}, true, 1.0f, 0},
    {{"__s2DxiII", "sIIi", "@3153 II @30XI", "Principal stress II on xi", 13, 1}, true, qvx_dbo_xi_of_item, 0},
    {{"__si12Dm", "i1", "@3149", "1st stress invariant", 3, 2}, false, 0.0f, 2},
    {{"__si12Do", "|0:i1o|1:i1u", "@3149 @30XO", "1st stress invariant top", 3, 1}, true, -1.0f, 2},
    {{"__si12Du", "|0:i1u|1:i1l", "@3149 @30XU", "1st stress invariant bottom", 3, 1}, true, 1.0f, 2},
    {{"__si12Dxi", "i1i", "@3149 @30XI", "1st stress invariant on xi", 3, 1}, true, qvx_dbo_xi_of_item, 2},
    {{"__si22Dm", "i2", "@3150", "2nd stress invariant", 3, 2}, false, 0.0f, 3},
    {{"__si22Do", "|0:i2o|1:i2u", "@3150 @30XO", "2nd stress invariant top", 3, 1}, true, -1.0f, 3},
    {{"__si22Du", "|0:i2u|1:i2l", "@3150 @30XU", "2nd stress invariant bottom", 3, 1}, true, 1.0f, 3},
    {{"__si22Dxi", "i2i", "@3150 @30XI", "2nd stress invariant on xi", 3, 1}, true, qvx_dbo_xi_of_item, 3},
};

/// A von Mises stress of type 4 top, 5 the largest, 6 bottom, 7 middle, 8 on xi.
struct VMisesRow {
    StressTexts texts;
    // False for type 7 alone, the middle, where the stress rests on the membrane and shear forces
    // without bending.
    bool moments;
    int type;
};
constexpr VMisesRow vmises_rows[] = {
    {{"__svm2D", "svm", "@3151", "v.Mises stress", 3, 0}, true, 5},
    {{"__svm2Do", "|0:svmo|1:svmu", "@3151 @30XO", "v.Mises stress top", 3, 1}, true, 4},
    {{"__svm2Du", "|0:svmu|1:svml", "@3151 @30XU", "v.Mises stress bottom", 3, 1}, true, 6},
    {{"__svm2Dm", "|0:svmm|1:svmm", "@3180", "v.Mises in the middle", 3, 0}, false, 7},
    {{"__svm2Dxi", "svmi", "@3151 @30XI", "v.Mises stress on xi", 3, 1}, true, 8},
};

/// A derived stress of the interpolated layer stresses sigx, sigy, tau.
struct LayerRow {
    const char* key;
    const char* defaultShortName;
    const char* refLongName;
    const char* defaultLongName;
    int rich;
    // The same codes as in PrincipalRow for 0 to 3, and the xi code 8 of VMisesRow for von Mises.
    int type;
};
constexpr LayerRow layer_rows[] = {
    {"__sI", "sI", "@3153 I", "Principal stress I", 13, 1},
    {"__sII", "sII", "@3153 II", "Principal stress II", 13, 0},
    {"__si1", "i1", "@3149", "1st stress invariant", 3, 2},
    {"__si2", "i2", "@3150", "2nd stress invariant", 3, 3},
    {"__svm", "svm", "@3151", "v.Mises stress", 3, 8},
};
// The order matters: the positions go to setPosVals as one array of sigx, sigy, tau.
constexpr std::array<const char*, 3> layer_stress_items{".sigx", ".sigy", ".tau"};

strcItemId idOf(const QString& name) {
    strcItemId id;
    id.setFromString(name);
    return id;
}

/// The word position of the basic item `name` of the list; -1 when there is none.
int positionOf(QVX_DBO_ItemList& list, const QString& name) {
    // A name that is not in the list and an item that is not a basic one both end as -1, so
    // callers need a single test.
    QVX_DBO_Item* item = list.getItem(name);
    QVX_DBO_ItemBasic* basic = item ? item->getClass_ItemBasic() : nullptr;
    return basic ? basic->getPos() : none;
}

/// The stress item of `texts` on `head`, of class `Item`, entered in `list`.
template <class Item>
Item* addStressItem(QVX_DBO_ItemList& list, QVX_DBO_ItemHead* head, const QString& headName, const StressTexts& texts,
                    int etypId) {
    // The item starts without word positions and without a reference. The caller has to call
    // setPosVals on the returned pointer, with arguments that depend on the item class.
    auto* item = new Item(idOf(headName + "." + texts.key), QString(), texts.defaultShortName, texts.refLongName,
                          texts.defaultLongName, stress_dim, texts.rich, texts.bits | not_completed_bit, stress_level,
                          etypId, 1, head, strcItemId{});
    item->setBits(catalogue_bit);
    list.addItem(item);
    return item;
}

}  // namespace

// Looks up all eight force columns before adding anything, so a head that lacks even one of them
// gets no stress item at all rather than a partial set.
void CatalogBuilder::addQuadForceStressItems() {
    std::array<int, 8> words{};
    for (std::size_t at = 0; at < force_items.size(); ++at) {
        words[at] = positionOf(*list_, headName_ + force_items[at]);
        if (words[at] < 0) {
            return;
        }
    }
    // The three pointers are windows into the one array and rely on the order of force_items: 0 to
    // 2 are membrane forces, 3 to 5 moments, 6 and 7 shear forces. Reordering force_items would
    // silently mix them up.
    const int* forces = words.data();
    const int* moments = words.data() + 3;
    const int* shear = words.data() + 6;
    const int noMoments[] = {none, none, none};
    for (const FibreRow& row : fibre_rows) {
        auto* item = addStressItem<QVX_DBO_ItemQuadStress2D>(*list_, head_, headName_, row.texts, defaultEtypId_);
        // For "__s2Doxy" with force 3, moment 3 and z = -1 this passes the positions of .NXY and
        // .MXY. For "__s2Dmx" the moment is -1 and must not be used as an index.
        item->setPosVals(forces[row.force - 1], row.moment > 0 ? moments[row.moment - 1] : none, row.z);
    }
    for (const PrincipalRow& row : principal_rows) {
        auto* item = addStressItem<QVX_DBO_ItemQuadStressMore2D>(*list_, head_, headName_, row.texts, defaultEtypId_);
        item->setPosVals(forces, row.moments ? moments : noMoments, row.z, row.type);
    }
    for (const VMisesRow& row : vmises_rows) {
        auto* item = addStressItem<QVX_DBO_ItemQuadStressVMises2D>(*list_, head_, headName_, row.texts, defaultEtypId_);
        item->setPosVals(forces, row.moments ? moments : noMoments, shear, row.type);
    }
}

// Builds the interpolated head beside the current one. The new items belong to the new head, but
// their positions point to words of the current head's columns, where the layer values stand.
void CatalogBuilder::addQuadLayerStressHead() {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    const std::vector<QVX_DBO_ItemBasic*> layers = items_;
    // Takes over the arguments of the current head under the quad_la id; the new item names are
    // built from that id as well.
    QVX_DBO_HeadArgs args = qvx::dbo::catalogue::headArgsLike(*head_, qvx::dbo::record_keys::quad_la);
    args.bitsDef |= not_completed_bit;
    auto* interpolated = new QVX_DBO_ItemHeadQUAD__LA(args);
    interpolated->setBits(catalogue_bit);
    list_->addItem(interpolated);
    const QString layerHead = args.id.getRecordName();
    for (QVX_DBO_ItemBasic* column : layers) {
        const QString name = column->getItemId().getItemName();
        // A column named sg refers to quad_rlc.sigx; other columns refer to the quad_rlc item of
        // their own name, as tau does to quad_rlc.tau.
        const strcItemId reference = idOf(QString("quad_rlc.") + (name == "sg" ? QString("sigx") : name));
        auto* item = new QVX_DBO_ItemQuadStressXi(
            idOf(layerHead + "." + name), column->getRefShortName(), column->getDefaultShortName(false),
            column->getRefLongName(), column->getDefaultLongName(false), column->getDim(), column->getRich(),
            column->getBitsDef() | not_completed_bit, column->getMinChkLevel(), column->getEtypId(), 1, interpolated,
            reference);
        const int word = column->getPos();
        // One position with type -1 marks a column interpolated as it is, in contrast to the three
        // positions and types from 0 up of the derived stresses below.
        item->setPosVals(&word, 1, -1);
        item->setBits(catalogue_bit);
        list_->addItem(item);
    }
    std::array<int, 3> stresses{};
    for (std::size_t at = 0; at < layer_stress_items.size(); ++at) {
        // Looked up on the current head, not on the new one, since the positions must be those of
        // the source columns. When one is missing, the new head and its interpolated columns stay
        // in the list.
        stresses[at] = positionOf(*list_, headName_ + layer_stress_items[at]);
        if (stresses[at] < 0) {
            // As the force heads: without all three stresses no derived stress.
            return;
        }
    }
    for (const LayerRow& row : layer_rows) {
        auto* item = new QVX_DBO_ItemQuadStressXi(idOf(layerHead + "." + row.key), QString(), row.defaultShortName,
                                                  row.refLongName, row.defaultLongName, stress_dim, row.rich,
                                                  not_completed_bit, stress_level, defaultEtypId_, 1, interpolated,
                                                  idOf("quad_rlc.sigx"));
        item->setPosVals(stresses.data(), 3, row.type);
        item->setBits(catalogue_bit);
        list_->addItem(item);
    }
}
