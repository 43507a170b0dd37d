// The walk of a cross-section iterator over sections, stages, material groups, element groups and members.

#include <algorithm>

#include "elements/elem_data.h"
#include "sections/elem_cros_data.h"
#include "sections/iter_cros_data.h"

namespace {

namespace sections = qvx::dbo::sections;

// What getNr returns when no section is placed.
constexpr int no_section = -99999;

}  // namespace

int QVX_DBO_IterCrosData::init(QVX_DBO_ElemData* bound, int mode) {
    // The cast gives null for a null table as well as for one of another type; both unbind the
    // iterator and return 1.
    auto* sectionTable = dynamic_cast<QVX_DBO_ElemCrosData*>(bound);
    if (!sectionTable) {
        table = nullptr;
        details = nullptr;
        reset();
        return 1;
    }
    QVX_DBO_IterData::init(bound, mode);
    // This points into the table's own map and is no copy, so its use depends on the table staying
    // alive.
    details = &sectionTable->model.details;
    if (mode > 0) {
        polygonMode = 3;
    }
    return 0;
}

void QVX_DBO_IterCrosData::bind(QVX_DBO_ElemData* bound) {
    if (!bound) {
        details = nullptr;
    }
    QVX_DBO_IterData::bind(bound);
}

// A changed version means that the sections were read again and that stored iterators and record
// pointers may dangle. The test for a vanished table comes first, because the version is read from
// the table itself.
bool QVX_DBO_IterCrosData::onPlacedSections() const {
    if (!table || tableGone()) {
        return false;
    }
    const auto* sectionTable = static_cast<const QVX_DBO_ElemCrosData*>(table);
    return sectionTable->modelVersion == placedVersion;
}

const sections::SectionDetail* QVX_DBO_IterCrosData::detail() const {
    if (!details || !(flags & section_placed) || !onPlacedSections() || section == details->cend()) {
        return nullptr;
    }
    return section->second.get();
}

// A positive number is looked up as a key; zero or less counts positions from the first section.
// With three sections 0, -1 and -2 are valid and -3 finds nothing, as does 0 in an empty map.
int QVX_DBO_IterCrosData::placeSection(int a) {
    if (!details) {
        return -1;
    }
    if (a > 0) {
        section = details->find(a);
    } else if (a > -static_cast<int>(details->size())) {
        section = std::next(details->cbegin(), -a);
    } else {
        section = details->cend();
    }
    if (section == details->cend()) {
        reset();
        return -1;
    }
    // Must be recorded whenever a section is placed, since the readiness checks compare it with
    // the table's current version.
    placedVersion = static_cast<const QVX_DBO_ElemCrosData*>(table)->modelVersion;
    flags = section_placed;
    return 0;
}

// A base result of zero or less stops after the section is placed, so the caller can step through
// the levels itself. Otherwise this goes on to the first matching member and returns its kind, or
// -1 when there is none.
int QVX_DBO_IterCrosData::begin(int a) {
    unbindGone();
    const int base = QVX_DBO_IterData::begin(a);
    if (placeSection(a) < 0) {
        return -1;
    }
    if (base <= 0) {
        return base;
    }
    if (!placeStage()) {
        return -1;
    }
    return descend();
}

int QVX_DBO_IterCrosData::descend() {
    while (nextMat() == 0) {
        while (nextElem() == 0) {
            if (nextPoint() == 0) {
                return member()->kind;
            }
        }
    }
    return -1;
}

// Goes to the next element group, not to the next member of the current one: each call gives the
// first match of a further group. When a material group runs out the loop enters the next, but it
// stays within the placed stage.
int QVX_DBO_IterCrosData::next() {
    unbindGone();
    while (true) {
        if (nextElem() != 0) {
            if (nextMat() != 0) {
                return -1;
            }
            continue;
        }
        if (nextPoint() == 0) {
            const int kind = member()->kind;
            return kind > 0 ? kind : -1;
        }
    }
}

std::optional<QVX_DBO_IterCrosData::Stages::const_iterator> QVX_DBO_IterCrosData::selectStage() {
    fromStage = 0;
    toStage = 0;
    const sections::SectionDetail* d = detail();
    if (!d || d->stages.empty()) {
        return std::nullopt;
    }
    const auto whole = d->stages.cbegin();
    const int s = stageSelector;
    std::optional<Stages::const_iterator> chosen;
    if (s == 0) {
        chosen = whole;
    } else if (s < 0) {
        // -1 selects the second entry, and a position past the end selects nothing.
        if (s > -static_cast<int>(d->stages.size())) {
            chosen = std::next(whole, -s);
        }
    } else if (d->highest_stage() < s) {
        chosen = whole;
    } else {
        // The last entry that starts at s or before it; a stage past the last start lies in the last entry.
        auto found = d->stages.lower_bound({s, -1});
        // With entries starting at 0, 10 and 20, stage 15 finds 20 and steps back to 10, while
        // stage 10 stays on its own entry. Stage 5 steps back to the whole section and so selects
        // nothing.
        if (found == d->stages.cend() || found->first.from > s) {
            --found;
        }
        // Before the first stage the section as a whole is no stage of it.
        if (found != whole) {
            chosen = found;
        }
    }
    if (chosen) {
        fromStage = (*chosen)->first.from;
        toStage = (*chosen)->first.to;
    }
    return chosen;
}

// An entry without its own record borrows one: the last entry from the whole section, the others
// from the entry just before. The second entry gets none unless it is also the last, and borrowing
// does not reach further back.
const sections::StageRecord* QVX_DBO_IterCrosData::recordOf(Stages::const_iterator entry) const {
    if (entry->second.record) {
        return &*entry->second.record;
    }
    const Stages& stages = detail()->stages;
    const auto whole = stages.cbegin();
    if (std::next(entry) == stages.cend()) {
        return whole->second.record ? &*whole->second.record : nullptr;
    }
    if (entry == whole || std::prev(entry) == whole) {
        return nullptr;
    }
    const auto& before = std::prev(entry)->second.record;
    return before ? &*before : nullptr;
}

void QVX_DBO_IterCrosData::takeStage(Stages::const_iterator entry) {
    stage = entry;
    header = entry->second.header ? &*entry->second.header : nullptr;
    record = recordOf(entry);
    fromStage = entry->first.from;
    toStage = entry->first.to;
}

bool QVX_DBO_IterCrosData::placeStage() {
    const auto chosen = selectStage();
    if (!chosen) {
        flags = stage_exhausted;
        return false;
    }
    takeStage(*chosen);
    // Set even when no record was found; stageReady tests the record separately. Rewriting the
    // whole word also drops the flags of the deeper levels.
    flags = stage_placed;
    return true;
}

int QVX_DBO_IterCrosData::nextCS() {
    unbindGone();
    if (!detail()) {
        return 12;
    }
    const Stages& stages = detail()->stages;
    // With a stage placed the walk moves to the following entry, otherwise it starts at the
    // selected one. The exhausted flags lack the 0x20 bit, so a call after result 19 starts over.
    std::optional<Stages::const_iterator> candidate = (flags & 0x20) ? std::next(stage) : selectStage();
    // A selector of zero or more shuts out entries that start after it; a negative one lets the
    // walk run on to the end of the list.
    while (candidate && *candidate != stages.cend() && stageSelector >= 0 && (*candidate)->first.from > stageSelector) {
        ++*candidate;
    }
    if (!candidate || *candidate == stages.cend()) {
        flags = stage_exhausted;
        return 19;
    }
    takeStage(*candidate);
    if (!record) {
        flags = stage_exhausted;
        return 19;
    }
    flags = stage_placed;
    return 0;
}

int QVX_DBO_IterCrosData::nextMat() {
    unbindGone();
    if (!stageReady() || (flags & 0x2)) {
        return 22;
    }
    // The exhausted mark holds until a stage is placed again, so repeated calls keep returning 29.
    if (flags & 0x1000) {
        return 29;
    }
    auto candidate = (flags & 0x40) ? std::next(material) : record->groups.cbegin();
    while (candidate != record->groups.cend() && (candidate->first.group_class & kindMask) == 0) {
        ++candidate;
    }
    if (candidate == record->groups.cend()) {
        flags = material_exhausted;
        return 29;
    }
    material = candidate;
    flags = material_placed;
    return 0;
}

bool QVX_DBO_IterCrosData::matches(const sections::ElementEntry& element) const {
    return (sections::kind_bit(element.kind, element.values[0], element.values[1]) & kindMask) != 0;
}

// Returns an index into the group, with a negative start treated as 0.
std::int64_t QVX_DBO_IterCrosData::firstMatch(const sections::ElementGroup& g, std::int64_t from) const {
    for (auto i = static_cast<std::size_t>(std::max<std::int64_t>(from, 0)); i < g.elements.size(); ++i) {
        if (matches(*g.elements[i])) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

int QVX_DBO_IterCrosData::nextElem() {
    unbindGone();
    if (!materialReady()) {
        return 32;
    }
    if (flags & 0x2000) {
        return 39;
    }
    const auto& groups = material->second;
    std::size_t candidate = (flags & 0x80) ? groupIndex + 1 : 0;
    for (; candidate < groups.size(); ++candidate) {
        const sections::ElementGroup& g = *groups[candidate];
        // The test for an empty group has to come first, as front() needs an element. The filter
        // looks at the first element alone and takes it to stand for the group.
        if (g.elements.empty() || (kindFilter != 0 && g.elements.front()->kind != kindFilter)) {
            continue;
        }
        if (const std::int64_t found = firstMatch(g, 0); found >= 0) {
            groupIndex = candidate;
            // The point is set but not the member flag, so the following nextPoint searches from 0
            // and lands on this same member.
            point = found;
            subId = 0;
            subIdMax = 0;
            flags = group_placed;
            return 0;
        }
    }
    flags = group_exhausted;
    return 39;
}

int QVX_DBO_IterCrosData::nextPoint() {
    unbindGone();
    if (!groupReady()) {
        return 42;
    }
    const std::int64_t from = (flags & 0x100) ? point + 1 : 0;
    const std::int64_t found = firstMatch(*group(), from);
    if (found < 0) {
        // Falls back to the group level, so the next call begins again at the first matching
        // member.
        flags = group_placed;
        return 49;
    }
    point = found;
    flags = member_placed;
    return 0;
}

// Changes the index but no flags, and leaves it alone at the end of the group. The member reached
// may be one that the kind mask excludes.
int QVX_DBO_IterCrosData::increasePoint() {
    const sections::ElementGroup* g = groupReady() ? group() : nullptr;
    if (!g || point + 1 >= static_cast<std::int64_t>(g->elements.size())) {
        return 49;
    }
    ++point;
    return 0;
}

int QVX_DBO_IterCrosData::decreasePoint() {
    if (!groupReady() || point <= 0) {
        return 49;
    }
    --point;
    return 0;
}

const sections::ElementGroup* QVX_DBO_IterCrosData::group() const {
    if (!(flags & 0x80) || !record || material == record->groups.cend()) {
        return nullptr;
    }
    const auto& groups = material->second;
    return groupIndex < groups.size() ? groups[groupIndex] : nullptr;
}

// An element with a negative kind counts as absent, so the getters give their fallback for it.
const sections::ElementEntry* QVX_DBO_IterCrosData::member() const {
    const sections::ElementGroup* g = group();
    if (!g || point < 0 || point >= static_cast<std::int64_t>(g->elements.size())) {
        return nullptr;
    }
    const sections::ElementEntry* element = g->elements[static_cast<std::size_t>(point)];
    return element->kind < 0 ? nullptr : element;
}

// The caller must have made sure that record is set. The kind mask and the kind filter play no
// part here.
bool QVX_DBO_IterCrosData::placeRunning(int running) {
    const auto first = [](const sections::ElementGroup* g) { return g->elements.front()->running; };
    const auto last = [](const sections::ElementGroup* g) { return g->elements.back()->running; };
    for (auto m = record->groups.cbegin(); m != record->groups.cend(); ++m) {
        const auto& groups = m->second;
        if (groups.empty() || running < first(groups.front()) || running > last(groups.back())) {
            continue;
        }
        // Running numbers grow along the groups: the first group whose last number is not below it.
        const auto found = std::ranges::partition_point(groups, [&](const auto* g) { return last(g) < running; });
        // A number that falls between two groups belongs to neither.
        if (found == groups.end() || running < first(*found)) {
            return false;
        }
        material = m;
        groupIndex = static_cast<std::size_t>(found - groups.begin());
        // Relies on consecutive numbers inside a group: with groups 1 to 4 and 5 to 9, number 7
        // gives the second group and point 2.
        point = running - first(*found);
        subId = 0;
        subIdMax = 0;
        flags |= member_placed;
        return true;
    }
    return false;
}

// A positive number places a section and returns 0 or 1. Zero or less looks for a running number
// inside the section already placed and returns 0 or -1.
int QVX_DBO_IterCrosData::setIter(int a) {
    unbindGone();
    if (a > 0) {
        QVX_DBO_IterData::begin(a);
        return placeSection(a) < 0 ? 1 : 0;
    }
    if (!detail() || detail()->stages.empty()) {
        return -1;
    }
    // Drops the deeper levels but keeps the section bit, without which detail() would give
    // selectStage nothing.
    flags = section_placed;
    if (!placeStage() || !record) {
        return -1;
    }
    return placeRunning(qvx::dbo::row_of_negative(a)) ? 0 : -1;
}

int QVX_DBO_IterCrosData::getNr() {
    unbindGone();
    return details && (flags & section_placed) && onPlacedSections() && section != details->cend() ? section->first
                                                                                                   : no_section;
}

int QVX_DBO_IterCrosData::numberAll() {
    // Lifts both filters as a side effect, even when no table is bound and the result is 0.
    kindMask = all_kinds;
    kindFilter = 0;
    return details ? sections::number_elements(*details) : 0;
}
