// The cross-section iterator's face: filters, counters and the values of the placed stage, groups and member.

#include <qvx/dbo/iter_cros.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

#include "sections/iter_cros_data.h"

namespace {

namespace sections = qvx::dbo::sections;
using sections::Word;

// Stands for "no value" and is compared exactly, so it has to be tested before any arithmetic
// changes it.
constexpr float undefined = sections::undefined_value;
constexpr int polygon_point = 101;

/// Word positions of the section values and of the further values of a stage.
enum GrossWord : std::size_t { A = 3, Ay, Az, It, Iy, Iz, Iyz, Ys, Zs, Ysc, Zsc, Em, Gm, Gam };
// Positions in the extents block, which is separate from the blocks that GrossWord indexes.
enum ExtentWord : std::size_t { y_min = 4, y_max, z_min, z_max };

float real(Word w) {
    return std::bit_cast<float>(w);
}

// Packs up to four characters into one word that starts out blank, so a shorter text such as "fix"
// begins from a known filling.
Word text_word(const char* text) {
    Word word = qvx::q::blank_word;
    qvx::q::pack_text(text, 4, std::span<Word>(&word, 1));
    return word;
}

bool kind_in(int kind, std::initializer_list<int> kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

}  // namespace

// Allocates the state first and passes it on by reference, so that the base class and cd_ receive
// the same object.
QVX_DBO_IterCros::QVX_DBO_IterCros() : QVX_DBO_IterCros(*new QVX_DBO_IterCrosData) {}

// The copy gets its own state object, but the map iterators and pointers in it still refer to the
// same table. The two can then walk that table independently.
QVX_DBO_IterCros::QVX_DBO_IterCros(const QVX_DBO_IterCros& other) : QVX_DBO_Iter(new QVX_DBO_IterCrosData(*other.cd_)) {
    cd_ = static_cast<QVX_DBO_IterCrosData*>(data());
}

QVX_DBO_IterCros::QVX_DBO_IterCros(QVX_DBO_IterCrosData& fresh) : QVX_DBO_Iter(&fresh), cd_(&fresh) {}

// Overwrites the state in place, so cd_ keeps its address and nothing is reallocated.
QVX_DBO_IterCros& QVX_DBO_IterCros::operator=(const QVX_DBO_IterCros& other) {
    if (this != &other) {
        *cd_ = *other.cd_;
    }
    return *this;
}

// Frees the state object that the constructors allocated.
QVX_DBO_IterCros::~QVX_DBO_IterCros() {
    delete cd_;
    cd_ = nullptr;
}

int QVX_DBO_IterCros::init(QVX_DBO_ElemData* table, int mode) {
    return cd_->init(table, mode);
}
int QVX_DBO_IterCros::begin(int a) {
    return cd_->begin(a);
}
int QVX_DBO_IterCros::next() {
    return cd_->next();
}
int QVX_DBO_IterCros::setIter(int a) {
    return cd_->setIter(a);
}
int QVX_DBO_IterCros::getNr() {
    return cd_->getNr();
}
// Gives 0 when a stage is placed, 12 when no section is placed and 19 when no further stage fits.
// The next three level steps follow the same pattern with 22 and 29, 32 and 39, 42 and 49.
int QVX_DBO_IterCros::nextCS() {
    return cd_->nextCS();
}
int QVX_DBO_IterCros::nextMat() {
    return cd_->nextMat();
}
int QVX_DBO_IterCros::nextElem() {
    return cd_->nextElem();
}
int QVX_DBO_IterCros::nextPoint() {
    return cd_->nextPoint();
}
// Moves by one position in the element group without looking at the kind mask, unlike nextPoint.
int QVX_DBO_IterCros::increasePoint() {
    return cd_->increasePoint();
}
int QVX_DBO_IterCros::decreasePoint() {
    return cd_->decreasePoint();
}
// Besides numbering the elements this resets the kind mask and the kind filter, so filters have to
// be set again afterwards.
int QVX_DBO_IterCros::setIntIdMrf() {
    return cd_->numberAll();
}

// Stored for the next stage selection; the stage placed now stays. 0 means the whole section, a
// negative number a position in the stage list and a positive one a stage number.
void QVX_DBO_IterCros::setCS(int stage) {
    cd_->stageSelector = stage;
}
// The mask works on kind bits, not on kind numbers; zero or less lifts the restriction.
void QVX_DBO_IterCros::setMrf(int kindMask) {
    cd_->kindMask = kindMask > 0 ? kindMask : QVX_DBO_IterCrosData::all_kinds;
}
// Takes a plain kind number such as 101. nextElem compares it with the first element of a group,
// and 0 switches the filter off.
void QVX_DBO_IterCros::setEId(int kind) {
    cd_->kindFilter = kind > 0 ? kind : 0;
}
void QVX_DBO_IterCros::setModePoly(int mode) {
    cd_->polygonMode = mode;
}
int QVX_DBO_IterCros::getModePoly() const {
    return cd_->polygonMode;
}

// A negative argument advances by one, any other sets the id. With a maximum of 3 and the id at 2,
// passing -1 stores 3 and returns false. The id is stored even when it has reached the maximum.
bool QVX_DBO_IterCros::setNextPointSubId(std::int64_t a) {
    cd_->subId = a >= 0 ? a : cd_->subId + 1;
    return cd_->subId < cd_->subIdMax;
}
void QVX_DBO_IterCros::setPointSubIdMax(std::int64_t n) {
    cd_->subIdMax = n;
}
std::int64_t QVX_DBO_IterCros::getPointSubId() const {
    return cd_->subId;
}
std::int64_t QVX_DBO_IterCros::getPointSubIdMax() const {
    return cd_->subIdMax;
}

// The placed stage.

namespace {

// The gate for the stage getters below: the record pointer is used only while the flags say a
// stage is placed and the table still has the model version it was placed on.
const sections::StageRecord* stage_of(const QVX_DBO_IterCrosData& d) {
    return d.stageReady() ? d.record : nullptr;
}

/// Word `w` of one of the placed stage's value blocks as a float, -99999 without a stage.
template <std::size_t n>
float stage_value(const QVX_DBO_IterCrosData& d, std::array<Word, n> sections::StageRecord::*block, std::size_t w) {
    // The block is chosen by a pointer to member, so one function serves the gross, effective and
    // higher value blocks. The position w is not checked and must lie inside the block.
    const auto* r = stage_of(d);
    return r ? real((r->*block)[w]) : undefined;
}

float gross(const QVX_DBO_IterCrosData& d, std::size_t w) {
    return stage_value(d, &sections::StageRecord::gross, w);
}

// The effective block is read with the same word positions as the gross block.
float effective(const QVX_DBO_IterCrosData& d, std::size_t w) {
    return stage_value(d, &sections::StageRecord::effective, w);
}

float further(const QVX_DBO_IterCrosData& d, std::size_t w) {
    return stage_value(d, &sections::StageRecord::higher_values, w);
}

/// The product of two section values; undefined when either is.
float defined_product(float first, float second) {
    // The test comes before the product because -99999 times 2 would be -199998, which no caller
    // would recognise as undefined.
    return first == undefined || second == undefined ? undefined : first * second;
}

// Null without a stage or for a layer outside 0 to layer_count - 1. The sign is tested before the
// cast, since a negative layer would turn into a huge index.
const sections::ReinforcementLayer* layer_of(const QVX_DBO_IterCrosData& d, int layer) {
    const auto* r = stage_of(d);
    if (!r || layer < 0 || layer >= static_cast<int>(sections::layer_count)) {
        return nullptr;
    }
    return &r->layers[static_cast<std::size_t>(layer)];
}

}  // namespace

float QVX_DBO_IterCros::getA() const {
    return gross(*cd_, A);
}
float QVX_DBO_IterCros::getAy() const {
    return gross(*cd_, Ay);
}
float QVX_DBO_IterCros::getAz() const {
    return gross(*cd_, Az);
}
float QVX_DBO_IterCros::getIt() const {
    return gross(*cd_, It);
}
float QVX_DBO_IterCros::getIy() const {
    return gross(*cd_, Iy);
}
float QVX_DBO_IterCros::getIz() const {
    return gross(*cd_, Iz);
}
float QVX_DBO_IterCros::getIyz() const {
    return gross(*cd_, Iyz);
}
float QVX_DBO_IterCros::getYs() const {
    return gross(*cd_, Ys);
}
float QVX_DBO_IterCros::getZs() const {
    return gross(*cd_, Zs);
}
float QVX_DBO_IterCros::getYsc() const {
    return gross(*cd_, Ysc);
}
float QVX_DBO_IterCros::getZsc() const {
    return gross(*cd_, Zsc);
}
float QVX_DBO_IterCros::getEm() const {
    return gross(*cd_, Em);
}
float QVX_DBO_IterCros::getGm() const {
    return gross(*cd_, Gm);
}
float QVX_DBO_IterCros::getGam() const {
    return gross(*cd_, Gam);
}
float QVX_DBO_IterCros::getA_eff() const {
    return effective(*cd_, A);
}
float QVX_DBO_IterCros::getAy_eff() const {
    return effective(*cd_, Ay);
}
float QVX_DBO_IterCros::getAz_eff() const {
    return effective(*cd_, Az);
}
float QVX_DBO_IterCros::getIt_eff() const {
    return effective(*cd_, It);
}
float QVX_DBO_IterCros::getIy_eff() const {
    return effective(*cd_, Iy);
}
float QVX_DBO_IterCros::getIz_eff() const {
    return effective(*cd_, Iz);
}
float QVX_DBO_IterCros::getIyz_eff() const {
    return effective(*cd_, Iyz);
}
float QVX_DBO_IterCros::getYs_eff() const {
    return effective(*cd_, Ys);
}
float QVX_DBO_IterCros::getZs_eff() const {
    return effective(*cd_, Zs);
}
float QVX_DBO_IterCros::getYsc_eff() const {
    return effective(*cd_, Ysc);
}
float QVX_DBO_IterCros::getZsc_eff() const {
    return effective(*cd_, Zsc);
}
float QVX_DBO_IterCros::getEm_eff() const {
    return effective(*cd_, Em);
}
float QVX_DBO_IterCros::getGm_eff() const {
    return effective(*cd_, Gm);
}
float QVX_DBO_IterCros::getGam_eff() const {
    return effective(*cd_, Gam);
}
// The product of words 16 and 3 of the gross block, so 25 and 0.5 give 12.5; it is undefined as
// soon as one factor is.
float QVX_DBO_IterCros::getGamm() const {
    return stage_of(*cd_) ? defined_product(getGam(), getA()) : undefined;
}
float QVX_DBO_IterCros::getGamm_eff() const {
    return stage_of(*cd_) ? defined_product(getGam_eff(), getA_eff()) : undefined;
}
// From here to getIpsc the getters read consecutive words 3 to 17 of the higher values block.
float QVX_DBO_IterCros::getAyyy() const {
    return further(*cd_, 3);
}
float QVX_DBO_IterCros::getAyyz() const {
    return further(*cd_, 4);
}
float QVX_DBO_IterCros::getAyzz() const {
    return further(*cd_, 5);
}
float QVX_DBO_IterCros::getAzzz() const {
    return further(*cd_, 6);
}
float QVX_DBO_IterCros::getAwy() const {
    return further(*cd_, 7);
}
float QVX_DBO_IterCros::getAwz() const {
    return further(*cd_, 8);
}
float QVX_DBO_IterCros::getAwyy() const {
    return further(*cd_, 9);
}
float QVX_DBO_IterCros::getAwzz() const {
    return further(*cd_, 10);
}
float QVX_DBO_IterCros::getCm() const {
    return further(*cd_, 11);
}
float QVX_DBO_IterCros::getCms() const {
    return further(*cd_, 12);
}
float QVX_DBO_IterCros::getWmin() const {
    return further(*cd_, 13);
}
float QVX_DBO_IterCros::getWmax() const {
    return further(*cd_, 14);
}
float QVX_DBO_IterCros::getFysw() const {
    return further(*cd_, 15);
}
float QVX_DBO_IterCros::getFzsw() const {
    return further(*cd_, 16);
}
float QVX_DBO_IterCros::getIpsc() const {
    return further(*cd_, 17);
}

// Words 1 and 2 of the gross block are integers, so they are returned as they are and not
// reinterpreted as floats.
int QVX_DBO_IterCros::getMno() const {
    const auto* r = stage_of(*cd_);
    return r ? r->gross[1] : 0;
}

int QVX_DBO_IterCros::getMrf() const {
    const auto* r = stage_of(*cd_);
    return r ? r->gross[2] : 0;
}

// -2 means that no stage is placed.
int QVX_DBO_IterCros::getMaxShearLinksLayer() const {
    const auto* r = stage_of(*cd_);
    return r ? r->highest_link_layer : -2;
}

// The fallback is -1 here but 0 for getRangId, so callers cannot test both in the same way.
int QVX_DBO_IterCros::getRang(int layer) const {
    const auto* l = layer_of(*cd_, layer);
    return l ? l->code : -1;
}

int QVX_DBO_IterCros::getRangId(int layer) const {
    const auto* l = layer_of(*cd_, layer);
    return l ? l->name : 0;
}

// A layer that cannot be read gives an area of 0, not the undefined value, and so do the next two
// getters.
float QVX_DBO_IterCros::getAsum(int layer) const {
    const auto* l = layer_of(*cd_, layer);
    return l ? l->total_area : 0.0F;
}

float QVX_DBO_IterCros::getALow(int layer) const {
    const auto* l = layer_of(*cd_, layer);
    return l ? l->lower_area : 0.0F;
}

float QVX_DBO_IterCros::getAHig(int layer) const {
    const auto* l = layer_of(*cd_, layer);
    return l ? l->upper_area : 0.0F;
}

// Returns the number of matching layers and, when a list is given, their indices. The list is
// cleared first, so it is empty and not stale when no stage is placed.
int QVX_DBO_IterCros::getLayerList(std::vector<int>* layers, int kind) const {
    if (layers) {
        layers->clear();
    }
    const auto* r = stage_of(*cd_);
    if (!r) {
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < sections::layer_count; ++i) {
        const int code = r->layers[i].code;
        // The last three digits must be above zero and the millions are compared with the kind.
        // Code 2000005 matches kind 2 or any negative kind, while 2000000 is skipped even for a
        // negative kind.
        if (code % 1000 > 0 && (kind < 0 || code / 1000000 == kind)) {
            ++count;
            if (layers) {
                layers->push_back(static_cast<int>(i));
            }
        }
    }
    return count;
}

// With a stage the first coordinate is 0 and the other two may still be undefined on their own.
// Without a stage all three are undefined.
QVX_Point3d QVX_DBO_IterCros::getPointCG() const {
    return stage_of(*cd_) ? QVX_Point3d{0, getYs(), getZs()} : QVX_Point3d{undefined, undefined, undefined};
}
QVX_Point3d QVX_DBO_IterCros::getPointCG_eff() const {
    return stage_of(*cd_) ? QVX_Point3d{0, getYs_eff(), getZs_eff()} : QVX_Point3d{undefined, undefined, undefined};
}
QVX_Point3d QVX_DBO_IterCros::getPointSC() const {
    return stage_of(*cd_) ? QVX_Point3d{0, getYsc(), getZsc()} : QVX_Point3d{undefined, undefined, undefined};
}
QVX_Point3d QVX_DBO_IterCros::getPointSC_eff() const {
    return stage_of(*cd_) ? QVX_Point3d{0, getYsc_eff(), getZsc_eff()} : QVX_Point3d{undefined, undefined, undefined};
}

namespace {

int coordinate_range(const QVX_DBO_IterCrosData& d, float centre, std::size_t low, std::size_t high, float* min,
                     float* max) {
    // Checked before the centre, because the centre is undefined without a stage as well and the
    // result would then be 1 in place of 2.
    const auto* r = stage_of(d);
    if (!r) {
        return 2;
    }
    if (centre == undefined) {
        return 1;
    }
    if (min) {
        *min = centre + real(r->extents[low]);
    }
    if (max) {
        *max = centre + real(r->extents[high]);
    }
    return 0;
}

}  // namespace

int QVX_DBO_IterCros::getCoorY(float* min, float* max) const {
    return coordinate_range(*cd_, getYs(), y_min, y_max, min, max);
}

int QVX_DBO_IterCros::getCoorZ(float* min, float* max) const {
    return coordinate_range(*cd_, getZs(), z_min, z_max, min, max);
}

// Gives the stored extents relative to the centre, without the shift that getCoorY and getCoorZ
// add. Without a stage the outputs are 0.
int QVX_DBO_IterCros::getMinCoor(float* y, float* z) const {
    if (y)
        *y = 0;
    if (z)
        *z = 0;
    const auto* r = stage_of(*cd_);
    if (!r) {
        return 2;
    }
    if (y)
        *y = real(r->extents[y_min]);
    if (z)
        *z = real(r->extents[z_min]);
    return 0;
}

// The counterpart of getMinCoor, but without a stage its outputs are undefined, not 0.
int QVX_DBO_IterCros::getMaxCoor(float* y, float* z) const {
    if (y)
        *y = undefined;
    if (z)
        *z = undefined;
    const auto* r = stage_of(*cd_);
    if (!r) {
        return 2;
    }
    if (y)
        *y = real(r->extents[y_max]);
    if (z)
        *z = real(r->extents[z_max]);
    return 0;
}

// The sign tells the direction: negative when the y extent is the larger. Widths of 0.6 in y and
// 0.4 in z give -0.6, equal widths give a positive size. On results 1 and 2 the size is 0.
int QVX_DBO_IterCros::getMaxSize(float* size) const {
    if (size) {
        *size = 0;
    }
    const auto* r = stage_of(*cd_);
    if (!r) {
        return 2;
    }
    const float extents[] = {real(r->extents[y_min]), real(r->extents[y_max]), real(r->extents[z_min]),
                             real(r->extents[z_max])};
    if (std::ranges::find(extents, undefined) != std::end(extents)) {
        return 1;  // a damaged extent: the size is not known
    }
    const float a = std::abs(extents[1] - extents[0]);
    const float b = std::abs(extents[3] - extents[2]);
    if (size) {
        *size = a > b ? -a : b;
    }
    return 0;
}

// Needs the stage flags but no record, so a stage without values still reports its number here
// while its section values are undefined.
int QVX_DBO_IterCros::getCS() const {
    return cd_->at(0x32, 0x30) ? cd_->fromStage : -1;
}

// The end stage is withheld as well when the start stage is negative.
int QVX_DBO_IterCros::getCSend() const {
    return cd_->at(0x32, 0x30) && cd_->fromStage >= 0 ? cd_->toStage : -1;
}

// -3 means that no section is placed and -2 that the placed one has no detail. The comparison with
// cend() comes last, because the iterator may be used only after the earlier tests have shown that
// it still belongs to the map.
int QVX_DBO_IterCros::getSumMrf() const {
    if (!cd_->details || !cd_->onPlacedSections() || !(cd_->flags & QVX_DBO_IterCrosData::section_placed) ||
        cd_->section == cd_->details->cend()) {
        return -3;
    }
    const auto* d = cd_->detail();
    return d ? d->kind_bits : -2;
}

// The placed material group and element group.

int QVX_DBO_IterCros::getMat() const {
    return cd_->materialReady() ? cd_->material->first.material : -1;
}

// The group class is given only for a material number of zero or more.
int QVX_DBO_IterCros::getMatRef() const {
    return cd_->materialReady() && cd_->material->first.material >= 0 ? cd_->material->first.group_class : -1;
}

// Needs just a placed element group: nextElem already sets the point index to the first matching
// member, so this works before nextPoint. getEId reads the same field but needs a placed member.
int QVX_DBO_IterCros::getElem() const {
    const auto* m = cd_->groupReady() ? cd_->member() : nullptr;
    return m ? m->kind : -1;
}

int QVX_DBO_IterCros::getElemInr() const {
    return cd_->groupReady() ? static_cast<int>(cd_->groupIndex) : -1;
}

int QVX_DBO_IterCros::getElemMat() const {
    const auto* m = cd_->groupReady() ? cd_->member() : nullptr;
    return m ? m->values[0] : -1;
}

int QVX_DBO_IterCros::getElemProp() const {
    const auto* m = cd_->groupReady() ? cd_->member() : nullptr;
    return m ? m->values[1] : -1;
}

namespace {

/// The polygon id of a polygon point, else the name word.
int name_of(const sections::ElementEntry& m) {
    // The integer division drops the low eight bits of V1, so 515 gives polygon 2.
    return m.kind == polygon_point ? m.values[1] / 256 : m.name;
}

}  // namespace

int QVX_DBO_IterCros::getElemName() const {
    const auto* m = cd_->groupReady() ? cd_->member() : nullptr;
    if (!m) {
        return -1;
    }
    return cd_->table ? name_of(*m) : 0;
}

// The placed member.

namespace {

// Stricter than groupReady: the member flag must be set too, which nextPoint and placeRunning do.
// The getters below return their fallback until then.
const sections::ElementEntry* placed(const QVX_DBO_IterCrosData& d) {
    return d.memberReady() ? d.member() : nullptr;
}

/// Value `v` of the member when its kind is one of `kinds`, else `otherwise`.
float value_of(const QVX_DBO_IterCrosData& d, std::initializer_list<int> kinds, std::size_t v, float otherwise) {
    const auto* m = placed(d);
    return m && kind_in(m->kind, kinds) ? m->real(v) : otherwise;
}

}  // namespace

int QVX_DBO_IterCros::getEId() const {
    const auto* m = placed(*cd_);
    return m ? m->kind : -1;
}

// The running number is the one that a negative setIter call looks for; getPointPoly gives the
// position inside the element group instead.
int QVX_DBO_IterCros::getPointInr() const {
    const auto* m = placed(*cd_);
    return m ? m->running : -1;
}

int QVX_DBO_IterCros::getPointRec() const {
    const auto* m = placed(*cd_);
    return m ? m->index : -1;
}

int QVX_DBO_IterCros::getPointPoly() const {
    return placed(*cd_) ? static_cast<int>(cd_->point) : -1;
}

int QVX_DBO_IterCros::getPointName() const {
    const auto* m = placed(*cd_);
    if (!m) {
        return -1;
    }
    return cd_->table ? name_of(*m) : 0;
}

// Kinds 101 and 102 hold the radius in V2. The others hold the layer there, so fill_kind_values
// puts word 6 in V4 for them.
float QVX_DBO_IterCros::getElemRadius() const {
    const auto* m = placed(*cd_);
    if (!m) {
        return 0.0F;
    }
    if (kind_in(m->kind, {101, 102})) {
        return m->real(2);
    }
    return kind_in(m->kind, {202, 212, 222}) ? m->real(4) : 0.0F;
}

float QVX_DBO_IterCros::getElemDiameter() const {
    const float radius = getElemRadius();
    // Doubling the undefined value would give -199998, so it is passed through unchanged.
    return radius == undefined ? undefined : 2 * radius;
}

float QVX_DBO_IterCros::getElemHole() const {
    return value_of(*cd_, {102}, 3, 0.0F);
}

// Word 12 of the block stands in V4 for kinds 200, 201, 211 and 221, but in V5 where the radius
// takes V4.
float QVX_DBO_IterCros::getElemRfDiameter() const {
    const auto* m = placed(*cd_);
    if (!m) {
        return 0.0F;
    }
    if (kind_in(m->kind, {200, 201, 210, 211, 220, 221})) {
        return m->real(4);
    }
    return kind_in(m->kind, {202, 212, 222}) ? m->real(5) : 0.0F;
}

// The value stands at a different index for each kind: kinds 100 and 101 take it from block word
// 24, kind 200 from word 7.
float QVX_DBO_IterCros::getElemTemperature() const {
    const auto* m = placed(*cd_);
    if (!m) {
        return undefined;
    }
    switch (m->kind) {
        case 100:
            return m->real(2);
        case 101:
            return m->real(4);
        case 200:
            return m->real(7);
        default:
            return undefined;
    }
}

// fill_kind_values turns a stored zero into undefined for V4 to V6 of this kind, so zero and
// missing look the same here and in getElemSigd and getElemTaud.
float QVX_DBO_IterCros::getElemFix() const {
    return value_of(*cd_, {100}, 4, undefined);
}
float QVX_DBO_IterCros::getElemTeff() const {
    return value_of(*cd_, {100}, 3, undefined);
}
float QVX_DBO_IterCros::getElemSigd() const {
    return value_of(*cd_, {100}, 5, undefined);
}
float QVX_DBO_IterCros::getElemTaud() const {
    return value_of(*cd_, {100}, 6, undefined);
}

// V7 is an integer word, so it is read from the array directly and not through real().
int QVX_DBO_IterCros::getElemLitd() const {
    const auto* m = placed(*cd_);
    return m && m->kind == 100 ? m->values[7] : 0;
}

int QVX_DBO_IterCros::getElemFixL() const {
    const auto* m = placed(*cd_);
    if (!m || m->kind != 100) {
        return 0;
    }
    const float fix = m->real(4);
    // The undefined value is negative and would otherwise be reported as "free" by the sign test
    // below.
    if (fix == undefined || fix == 0.0F) {
        return 0;
    }
    return text_word(fix > 0 ? "fix" : "free");
}

// V9 and V10 come from block words 15 and 16, which fill_kind_values copies for kind 212 alone.
float QVX_DBO_IterCros::getElemPhiA() const {
    return value_of(*cd_, {212}, 9, undefined);
}
float QVX_DBO_IterCros::getElemPhiE() const {
    return value_of(*cd_, {212}, 10, undefined);
}

// V5 is read as an integer. fill_kind_values sets V2 to V4 for this kind and leaves V5 as the
// caller set it.
int QVX_DBO_IterCros::getElemToPoint() const {
    const auto* m = placed(*cd_);
    return m && m->kind == polygon_point ? m->values[5] : 0;
}
