// The heads of records laid out like a catalogued record: the group head with element counts and
// construction-stage status, the box head of the structural lines, the node-load head, the section heads
// and the storey head.

#include <array>
#include <string>

#include "catalogue/head_copies.h"
#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/item_head_special.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"

namespace keys = qvx::dbo::record_keys;
using qvx::dbo::catalogue::HeadSelectors;
using qvx::dbo::catalogue::headArgsLike;
using qvx::dbo::catalogue::makeHead;

namespace {

// Makes further heads out of the builder's current head. Each method takes the attributes of
// head_, changes those that differ for the new record, registers the new head and only then hangs
// columns on it. Apart from the box head, the columns come from items_, which collectHeadItems
// must refresh first; when it is empty, no head is made. Columns are either copied as they stand
// or built from the tables below, which give each computed column a fixed word position.
constexpr int catalogue_bit = 0x10000;
constexpr int not_completed_bit = 0x20000;
constexpr int completed_level = 143;
// Covers words 0 to 52: the last stage column below sits at word 52, so a column added behind it
// needs a larger length.
constexpr int group_record_words = 53;
constexpr int not_below_zero = -99999903;
constexpr int above_zero = -99999902;
constexpr int storey_kind = -10000078;
constexpr int storey_level = 175;
// Words 0 to 20, the computed drift column at word 20 being the last.
constexpr int storey_record_words = 21;
constexpr int gln_box_kind = -10000026;

/// The group columns that "grp_lc_0" shows as they are.
const QStringList group_columns = {"ng",   "typ",  "inf",  "faks", "faka", "fakt", "etot",
                                   "ecom", "edev", "ekin", "epot", "edam", "h_gw"};

/// An element kind counted in a group record: its letter, short name, text code, name and word.
struct CountedKind {
    // Completes the item key: 'b' turns "_num" into "_numb".
    char letter;
    const char* shortName;
    const char* code;
    const char* name;
    // Word in the group record. The kinds fill 39 to 47 without a gap and the stage columns go on
    // at 48, so a new kind must not simply take the next number.
    int pos;
};
constexpr std::array<CountedKind, 9> counted_kinds{{
    {'b', "|0:Stab|1:Beam", "@113B", "Beam", 39},
    {'t', "|0:Fach|1:Trus", "@113T", "Trussing", 40},
    {'c', "|0:Seil|1:Cabl", "@113C", "Cable", 41},
    {'e', "|0:Rand|1:Boun", "@113E", "Boundary", 42},
    {'q', "|0:Quad|1:Quad", "@113Q", "Area element", 43},
    {'v', "|0:Bric|1:Bric", "@113V", "Volume element", 44},
    {'u', "|0:Rohr|1:Pipe", "@113U", "Pipe", 45},
    {'s', "|0:Fede|1:Spri", "@113S", "Spring", 46},
    {'k', "|0:Kine|1:Kine", "@113K", "Kinematic Constraint", 47},
}};

/// A construction-stage column of a group record.
struct StageColumn {
    const char* key;
    const char* refShortName;
    const char* defaultShortName;
    const char* refLongName;
    const char* defaultLongName;
    int dim;
    int pos;
};
constexpr std::array<StageColumn, 5> stage_columns{{
    {"__cs", "@134A", "CS", "@2H01", "Construction stage", 0, 48},
    {"__active", "@3D3C", "active", "@37XT", "Activated", -24, 49},
    {"__output", "@3D3D", "output", "@37XS", "with output", -24, 50},
    {"__linear", "@3D3E", "linear", "@37XR", "material-linear calculated", -24, 51},
    {"__loadinfo", "@3770", "Load", "@3D3F", "Load information", -24, 52},
}};

/// A storey column computed after reading, made when the storey record has its source column.
struct StoreyColumn {
    // Key looked up in the current record; when it has no such column, the row is skipped.
    const char* source;
    const char* key;
    const char* defaultShortName;
    const char* defaultLongName;
    int pos;
};
constexpr std::array<StoreyColumn, 3> storey_columns{{
    {"px", "__pt", "PT", "transverse storey shear", 18},
    {"ux", "__ut", "UT", "transverse storey displacement", 19},
    {"dx", "__dt", "DT", "interstorey drift", 20},
}};
// Given to all three computed columns in place of the source's own rich, while dim and definition
// bits do come from the source.
constexpr int storey_rich = 13;

}  // namespace

// One row of a section table: addSectionHeads turns each row into a head carrying copies of all
// the current head's columns.
struct CatalogBuilder::DerivedHead {
    strcItemId record;
    // A factory pointer lets one loop build heads of different classes.
    QVX_DBO_ItemHead* (*make)(const QVX_DBO_HeadArgs&);
    // Joined with catalogue_bit, so 0x100 ends up as 0x10100 and 0 leaves the catalogue bit alone.
    int bits;
};

namespace {

using DerivedHead = CatalogBuilder::DerivedHead;

const DerivedHead section_cpl_heads[] = {
    {keys::sect_ak, &makeHead<QVX_DBO_ItemHeadSECT__AK>, 0},
    {keys::sect_ca, &makeHead<QVX_DBO_ItemHeadSECT__AK>, 0x100},
};
// The four records share one head class and differ in their key and bits, so each row needs its
// own bit value.
const DerivedHead section_ppt_heads[] = {
    {keys::sect_pt, &makeHead<QVX_DBO_ItemHeadSECT__PT>, 0},
    {keys::sect_tp, &makeHead<QVX_DBO_ItemHeadSECT__PT>, 0x100},
    {keys::sect_gn, &makeHead<QVX_DBO_ItemHeadSECT__PT>, 0x200},
    {keys::sect_fp, &makeHead<QVX_DBO_ItemHeadSECT__PT>, 0x400},
};
const DerivedHead section_spt_heads[] = {
    {keys::sect_sp, &makeHead<QVX_DBO_ItemHeadSECT__SP>, 0},
    {keys::sect_co, &makeHead<QVX_DBO_ItemHeadSECT__SP>, 0x100},
    {keys::sect_fe, &makeHead<QVX_DBO_ItemHeadSECT__SP>, 0x200},
};

}  // namespace

// Builds the group head from the current record: listed columns are taken over, the single "num"
// column is replaced by nine counts and five stage columns, and every other column is dropped.
void CatalogBuilder::addGroupLoadCaseHead() {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    // Changes the current head itself, and does so before headArgsLike reads it. The storey head
    // sets its length on the arguments instead and leaves its source alone.
    head_->setKwLen(group_record_words);
    QVX_DBO_HeadArgs args = headArgsLike(*head_, keys::grp_lc_0);
    // Added with an OR so that the definition bits taken from the current head stay set.
    args.bitsDef |= not_completed_bit;
    HeadSelectors selectors;
    selectors.set(1, not_below_zero, "Z+");
    selectors.set(2, not_below_zero, "Z+");
    // Must come before the constructor call, since the head is built from args.
    selectors.applyTo(args);
    QVX_DBO_ItemHead* group = addHead(new QVX_DBO_ItemHeadGRP_LC_0(args));
    const strcItemId record = keys::grp_lc_0;
    // Fixes what all group columns have in common: the head, completed_level, a length of 1 and an
    // empty id. A copied column therefore loses its own level.
    const auto add = [&](const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                         const QString& refLongName, const QString& defaultLongName, int dim, int rich, int bitsDef,
                         int etypId, int pos) {
        addColumnTo(group, id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich, bitsDef,
                    completed_level, etypId, 1, strcItemId{}, pos);
    };
    for (const QVX_DBO_ItemBasic* item : items_) {
        const QString key = item->getItemId().getItemName();
        if (group_columns.contains(key)) {
            // The word position is kept too, so a taken-over column reads the same word as in the
            // source record.
            add(record.withItemKey(key), item->getRefShortName(), item->getDefaultShortName(false),
                item->getRefLongName(), item->getDefaultLongName(false), item->getDim(), item->getRich(),
                item->getBitsDef(), item->getEtypId(), item->getPos());
        } else if (key == "num") {
            // The "num" column is not copied itself; it lends its reference short name, rich, bits
            // and element type. The row for 'q' gives "_numq" at word 43.
            for (const CountedKind& kind : counted_kinds) {
                add(record.withItemKey(QString("_num") + kind.letter), item->getRefShortName(), kind.shortName,
                    QString("@3D3G ") + kind.code, QString("Existing elements ") + kind.name, -24, item->getRich(),
                    item->getBitsDef(), item->getEtypId(), kind.pos);
            }
            // Sits in the "num" branch because the element type comes from that item; a record
            // without "num" gets no stage columns either.
            for (const StageColumn& stage : stage_columns) {
                add(record.withItemKey(stage.key), stage.refShortName, stage.defaultShortName, stage.refLongName,
                    stage.defaultLongName, stage.dim, 0, 0, item->getEtypId(), stage.pos);
            }
        }
    }
}

// Hands on the current bits and key-word-list id unchanged and replaces the record key and the
// kind. It does not look at items_, so an empty column list does not stop it here.
void CatalogBuilder::addGlnBoxHead() {
    addHeadLike(*head_, keys::gln_bx, head_->getBitsDef(), gln_box_kind, head_->getKwlId());
}

void CatalogBuilder::addNodeLvHead() {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    QVX_DBO_HeadArgs args = headArgsLike(*head_, keys::node_l_v);
    HeadSelectors{}.applyTo(args);
    QVX_DBO_ItemHead* loads = addHead(new QVX_DBO_ItemHeadNODE_L_V(args));
    // Set on the finished head, as the version is not among the values changed in args.
    loads->setVersion(head_->getVersion());
    addCopies(loads);
}

// Collects the columns once, since every row copies the same source head. The current head must be
// the section record that the table belongs to.
void CatalogBuilder::addSectionHeads(std::span<const DerivedHead> heads) {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    for (const DerivedHead& derived : heads) {
        QVX_DBO_ItemHead* head = addHead(derived.make(headArgsLike(*head_, derived.record)));
        // For the last row of the point table this gives 0x10000 | 0x400 = 0x10400.
        head->setBits(catalogue_bit | derived.bits);
        addCopies(head);
    }
}

void CatalogBuilder::addSectCplHeads() {
    addSectionHeads(section_cpl_heads);
}

void CatalogBuilder::addSectPptHeads() {
    addSectionHeads(section_ppt_heads);
}

void CatalogBuilder::addSectSptHeads() {
    addSectionHeads(section_spt_heads);
}

// Copies every column of the current record and then adds up to three computed ones, each
// depending on its source column.
void CatalogBuilder::addStoreyLevelHead() {
    collectHeadItems();
    if (items_.empty()) {
        return;
    }
    QVX_DBO_HeadArgs args = headArgsLike(*head_, keys::slvl_rs);
    args.bitsDef |= not_completed_bit;
    args.minChkLevel = storey_level;
    args.etypId = storey_kind;
    args.kwLen = storey_record_words;
    HeadSelectors selectors;
    selectors.set(1, above_zero, "+");
    selectors.set(2, 0, "0");
    selectors.applyTo(args);
    QVX_DBO_ItemHead* storeys = addHead(new QVX_DBO_ItemHeadSLVL__RS(args));
    for (const QVX_DBO_ItemBasic* item : items_) {
        // The copy keeps its item name under the new record key; level and kind are overwritten
        // afterwards so that they match the head's.
        QVX_DBO_ItemBasic* copy = addCopy(storeys, *item, keys::slvl_rs.withItemKey(item->getItemId().getItemName()));
        copy->setMinChkLevel(storey_level);
        copy->setEtypId(storey_kind);
    }
    for (const StoreyColumn& column : storey_columns) {
        // Searched under headName_, the source record, not among the copies just made.
        QVX_DBO_Item* found = list_->getItem(headName_ + "." + column.source);
        const QVX_DBO_ItemBasic* source = found ? found->getClass_ItemBasic() : nullptr;
        if (!source) {
            continue;
        }
        strcItemId id;
        id.setFromString(QString("slvl__rs.") + column.key);
        // With "px" present this adds "slvl__rs.__pt" at word 18, with the dim and bits of "px".
        addColumnTo(storeys, id, QString(), column.defaultShortName, QString(), column.defaultLongName,
                    source->getDim(), storey_rich, source->getBitsDef(), storey_level, storey_kind, 1, strcItemId{},
                    column.pos);
    }
}
