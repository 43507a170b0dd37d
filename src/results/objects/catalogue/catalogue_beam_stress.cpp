// The stress heads derived from the beam, section, truss and cable stress heads: five kinds of stress record
// (m, t, r, p, c) laid out like their source record, with a few columns of their own.

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "catalogue/head_copies.h"
#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"

namespace keys = qvx::dbo::record_keys;
using qvx::dbo::catalogue::HeadSelectors;
using qvx::dbo::catalogue::headArgsLike;
using qvx::dbo::catalogue::makeHead;

namespace {

constexpr int selector_up_to_32767 = -99999911;
constexpr int selector_above_32768 = -99999910;
constexpr int element_number_word = 29;
constexpr int second_stress_word = 30;

/// One kind of derived stress record: its letter and the class of its heads.
struct StressKind {
    char letter;
    QVX_DBO_ItemHead* (*make)(const QVX_DBO_HeadArgs&);
};

constexpr std::array<StressKind, 5> stress_kinds{{
    {'m', &makeHead<QVX_DBO_ItemHeadBEAM__SM>},
    {'t', &makeHead<QVX_DBO_ItemHeadBEAM__ST>},
    {'r', &makeHead<QVX_DBO_ItemHeadBEAM__SR>},
    {'p', &makeHead<QVX_DBO_ItemHeadBEAM__SP>},
    {'c', &makeHead<QVX_DBO_ItemHeadBEAM__SC>},
}};

/// A source stress record: its element family and whether it is a record of constructed stresses ("_stc"),
/// whose derived records the derived records of the plain stress records ("_str") refer to.
struct StressSource {
    strcItemId record;
    const char* family;
    bool constructed;
};
constexpr std::array<StressSource, 8> stress_sources{{
    {keys::beam_str, "beam", false},
    {keys::bsct_str, "bsct", false},
    {keys::trus_str, "trus", false},
    {keys::cabl_str, "cabl", false},
    {keys::beam_stc, "beam", true},
    {keys::bsct_stc, "bsct", true},
    {keys::trus_stc, "trus", true},
    {keys::cabl_stc, "cabl", true},
}};

const StressSource* sourceOf(const strcItemId& head) {
    const auto* found = std::find_if(stress_sources.begin(), stress_sources.end(),
                                     [&head](const StressSource& s) { return s.record.recordWord == head.recordWord; });
    return found == stress_sources.end() ? nullptr : found;
}

/// The derived record of `kind` of a family: "beam__sm" for the plain, "beam__0m" for the constructed stresses.
strcItemId derivedRecord(const char* family, bool constructed, char kind) {
    const std::string key = std::string(family) + (constructed ? "__0" : "__s") + kind;
    return strcItemId::of(key);
}

/// The check level of a copy that refers to a record: raised by 16 unless bit 16 of level + 1 is set.
int referencedLevel(int level) {
    return ((level + 1) & 16) ? level : level + 16;
}

/// The texts that a kind gives a column, a null text keeping the column's own.
struct Texts {
    const char* refShortName;
    const char* defaultShortName;
    const char* refLongName;
    const char* defaultLongName;
};

void retext(QVX_DBO_ItemBasic& item, const Texts& texts) {
    if (texts.refShortName) {
        item.setRefShortName(texts.refShortName);
    }
    if (texts.defaultShortName) {
        item.setDefaultShortName(texts.defaultShortName);
    }
    if (texts.refLongName) {
        item.setRefLongName(texts.refLongName);
    }
    if (texts.defaultLongName) {
        item.setDefaultLongName(texts.defaultLongName);
    }
}

/// A column that a kind adds after the copy of its trigger, at the trigger's word or at its own.
struct AddedColumn {
    char kind;
    const char* trigger;
    const char* key;
    Texts texts;
    int pos;  ///< -1: the trigger's word
};
const AddedColumn added_columns[] = {
    {'t', "dsig", "__sds", {"@3D3J", "SDS", "@344K", "Tendon stress sway"}, -1},
    {'r', "dsig", "__sds", {"@3D3J", "SDS", "@344J", "Longitudinal stress sway of reinforcement"}, -1},
    {'r', "dtau", "__sdl", {"@3D3I", "SDL", "@344I", "Stress sway for transverse reinforcements"}, -1},
    {'p', "dsig", "__dsig", {nullptr, nullptr, "@344R", nullptr}, second_stress_word},
};

/// A column whose copy a kind changes; `dim` 0 keeps the copy's.
struct ChangedColumn {
    char kind;
    const char* key;
    int dim;
    Texts texts;
};
const ChangedColumn changed_columns[] = {
    {'p', "mnr", -20, {"@3D21", "Point", "@3D11", "Stresspoint"}},
    {'c', "mnr", -20, {nullptr, "Cut", "@3D1C", "Shear cut"}},
    {'c', "sigc", 0, {nullptr, "SigN", "@344S", "Normal stress"}},
    {'c', "sigv", 0, {nullptr, "SigS", "@344T", "Stress in transverse reinforcements"}},
    {'c', "dsig", 0, {nullptr, nullptr, "@344G", "Stress sway of normal stress"}},
};

/// The columns the shear-cut records do not have.
bool leftOutOf(char kind, const QString& key) {
    return kind == 'c' && (key == "sigt" || key == "sigo" || key == "sigu");
}

}  // namespace

void CatalogBuilder::addBeamStressHeads() {
    collectHeadItems();
    const StressSource* source = sourceOf(headId_);
    if (items_.empty() || !source) {
        return;
    }
    const QVX_DBO_ItemHead& model = *head_;
    HeadSelectors selectors = HeadSelectors::of(model);
    if (selectors.codes.empty()) {
        selectors.set(1, qvx_dbo_no_selector, std::string());
    }
    for (const StressKind& kind : stress_kinds) {
        const bool points = kind.letter == 'p' || kind.letter == 'c';
        selectors.set(2, points ? selector_above_32768 : selector_up_to_32767, points ? "L" : "L!");
        const strcItemId record = derivedRecord(source->family, source->constructed, kind.letter);
        const strcItemId referenced = derivedRecord(source->family, true, kind.letter);
        QVX_DBO_HeadArgs args = headArgsLike(model, record);
        args.maxRec = 0;
        selectors.applyTo(args);
        QVX_DBO_ItemHead* head = addHead(kind.make(args));
        head->setMaxRecScan(model.getMaxRecScan());
        for (const QVX_DBO_ItemBasic* item : items_) {
            const QString key = item->getItemId().getItemName();
            if (leftOutOf(kind.letter, key)) {
                continue;
            }
            strcItemId reference = item->getReferenceItemId();
            const bool refers = reference.recordWord != 0;
            if (refers && !source->constructed) {
                reference.recordWord = referenced.recordWord;
            }
            QVX_DBO_ItemBasic* copy = addCopy(head, *item, record.withItemKey(key), reference);
            if (refers) {
                copy->setMinChkLevel(referencedLevel(item->getMinChkLevel()));
            }
            for (const ChangedColumn& changed : changed_columns) {
                if (changed.kind == kind.letter && key == changed.key) {
                    if (changed.dim != 0) {
                        copy->setDim(changed.dim);
                    }
                    retext(*copy, changed.texts);
                }
            }
            if (key == "mnr") {
                addCopy(head, *copy, record.withItemKey("__mnr"))->setPos(element_number_word);
            }
            for (const AddedColumn& added : added_columns) {
                if (added.kind == kind.letter && key == added.trigger) {
                    QVX_DBO_ItemBasic* column =
                        addCopy(head, *copy, record.withItemKey(added.key),
                                refers ? reference.withItemKey(added.key) : strcItemId{});
                    retext(*column, added.texts);
                    if (added.pos >= 0) {
                        column->setPos(added.pos);
                    }
                }
            }
        }
    }
}
