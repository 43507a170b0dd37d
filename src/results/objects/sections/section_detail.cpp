/*
 * Answers questions about a section's detail: which entry serves a stage number, which bit and
 * group class an element block has, and which running number each element gets. The lookups rest
 * on the ordered stage map, whose first entry is the whole section, so the construction stages
 * count from position 1. The kind bit decides the group class, the class is part of the group key,
 * and the order of the keys decides the running numbers. A separate helper fits a viewing box to a
 * section's range.
 */
#include "sections/section_detail.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace qvx::dbo::sections {

float ElementEntry::real(std::size_t v) const {
    return std::bit_cast<float>(values.at(v));
}

SectionDetail::SectionDetail() {
    StageHeader whole;
    // The builder and the lookups take `stages.begin()` for the whole section, which holds as long
    // as no key sorts below {0, 0}.
    stages[{0, 0}] = StageEntry{whole, StageRecord{}};
}

StageEntry* SectionDetail::entry_at(int position) {
    return const_cast<StageEntry*>(std::as_const(*this).entry_at(position));
}

const StageEntry* SectionDetail::entry_at(int position) const {
    if (position < 0 || position >= static_cast<int>(stages.size())) {
        return nullptr;
    }
    return &std::next(stages.begin(), position)->second;
}

int SectionDetail::highest_stage() const {
    if (highest_stage_ < 0) {
        // The result is kept from the first call on, so stages added afterwards would not count;
        // ask only once the section is complete.
        highest_stage_ = 0;
        for (const auto& [key, entry] : stages) {
            highest_stage_ = std::max({highest_stage_, key.from, key.to});
        }
    }
    return highest_stage_;
}

StageFound find_stage(const SectionModel& model, int number, int k) {
    if (!model.read) {
        return {-3};
    }
    const auto found = model.details.find(number);
    if (found == model.details.end()) {
        return {-2};
    }
    if (!found->second) {
        return {-1};
    }
    const SectionDetail& detail = *found->second;
    const auto whole = detail.stages.begin();
    // With stages 10-19 and 30-39, k = 50 gets the whole section, 20 gets stage 10 because only
    // from-numbers are compared below, 5 gives -5, and -2 gets stage 30.
    if (k == 0 || (detail.stage_count() == 0 && k > 0) || k > detail.highest_stage()) {
        return {0, 0, &whole->second};
    }
    if (k < 0) {
        // Compared this way round, as the lowest integer has no negation.
        if (k < -detail.stage_count()) {
            return {-4};
        }
        const auto entry = std::next(whole, -k);
        return {entry->first.from, entry->first.to, &entry->second};
    }
    auto entry = detail.stages.end();
    for (auto it = std::next(whole); it != detail.stages.end() && it->first.from <= k; ++it) {
        entry = it;
    }
    if (entry == detail.stages.end()) {
        return {-5};
    }
    return {entry->first.from, entry->first.to, &entry->second};
}

int kind_bit(int kind, int number, int flags) {
    switch (kind) {
    case 100: return number <= 0 ? 512 : (flags & 0x80) != 0 ? 1024 : 256;
    case 101:
        if (number < 0) {
            return 0x40000;
        }
        // The repeat flag outranks the unnamed flag, and a negative number outranks both.
        return (flags & 0x20) != 0 ? 0x2000000 : (flags & 0x40) != 0 ? 0x4000000 : 0x1000000;
    case 102: return 4;
    case 103: return 2;
    case 104: return 8;
    case 190: return 64;
    case 191: return 128;
    case 200:
    case 320: return 4096;
    case 201:
    case 321: return 8192;
    case 202:
    case 322: return 0x4000;
    case 210: return 0x8000;
    case 211: return 0x10000;
    case 212: return 0x20000;
    case 220: return 0x200000;
    case 221: return 0x80000;
    case 222: return 0x100000;
    case 300: return 16;
    case 301: return 32;
    case 311: return flags < 0 ? 0x10000000 : 0x8000000;
    case 313: return 0x20000000;
    case 904: return 0x400000;
    case 910: return 0x800000;
    default: return 2048;
    }
}

int group_class(int bit) {
    // Each mask gathers the bits that share a class: 2, 4 and 8 (kinds 103, 102 and 104) all give
    // 14, while 256 is in no mask and stays itself. Zero would match every mask, hence the test
    // for it below.
    constexpr std::array classes = {14, 0x8000030, 0xF000, 0x30000, 0x380000, 0xC00000, 0x7000000};
    const auto folded = std::ranges::find_if(classes, [bit](int c) { return (c & bit) == bit; });
    return bit != 0 && folded != classes.end() ? *folded : bit;
}

}  // namespace qvx::dbo::sections

namespace qvx::dbo::sections {

void correct_box(QVX_Point3d& low, QVX_Point3d& high, const SectionRange& range) {
    const auto correct = [](float& lo, float& hi, float min, float max) {
        // Noted before `lo` is filled. For a range of 0 to 10, a low of 3 without a high gives 3
        // to 3, two undefined sides give 0 to 10, and -20 to 30 is cut to -5 to 15.
        const bool low_defined = lo != undefined_value;
        if (hi == undefined_value) {
            hi = low_defined ? lo : max;
        }
        if (!low_defined) {
            lo = min;
        }
        const float half = (max - min) / 2;
        lo = std::max(lo, min - half);
        hi = std::min(hi, max + half);
    };
    correct(low.y, high.y, range[0], range[1]);
    correct(low.z, high.z, range[2], range[3]);
}

int number_elements(std::map<int, std::unique_ptr<SectionDetail>>& details) {
    int kinds = 0;
    for (auto& [number, detail] : details) {
        if (!detail) {
            continue;
        }
        kinds |= detail->kind_bits;
        for (auto& [key, entry] : detail->stages) {
            if (!entry.record) {
                continue;
            }
            // The count restarts for each stage and follows the key order, so it can differ from
            // `index`, the reading order.
            int running = 0;
            for (auto& [group_key, groups] : entry.record->groups) {
                for (ElementGroup* group : groups) {
                    for (ElementEntry* element : group->elements) {
                        element->running = running++;
                    }
                }
            }
        }
    }
    return kinds;
}

}  // namespace qvx::dbo::sections
