/*
 * Reads the records under a section's key in the current database and derives single values,
 * centroid and extents from them. OND_GETEXT and OND_GETVAL both start from the record at position
 * 0 and use it only if its first word marks it as a record of values. OND_GETEXT then looks at
 * position 1 for measured extents and otherwise estimates them from area and inertias. Both set
 * their output to a default before reading, so a failed read leaves that default, and both release
 * the key once a record has been delivered.
 */
#include "qvx/d/section_values.h"

#include <bit>
#include <cmath>
#include <span>

#include "qvx/d/structure/section_reader.h"
#include "qvx/q/core_calls.h"
#include "qvx/results/record_layouts.h"

namespace qvx::d {
namespace {

namespace records = qvx::results::records;
using qvx::q::Word;

// Tells a value that cannot be given from a real 0: an unknown item or a truncated record gives
// this, a missing record or one of another kind gives 0.
constexpr float not_given = -99999.0f;
/// An extent record holds at least its three identifying words and five values.
constexpr std::size_t extent_record_words = 8;

qvx::q::Key section_key(int section) {
    return {records::key_high::cross_section, section};
}

/// A section record read through the current database's cursor of the section's key, numbered from 1.
struct SectionRecord {
    // Zeroed, so words behind the end of a shorter record read as 0.
    std::array<Word, records::section_record_words> words{};
    qvx::q::ReadResult read;
    // The number must be at least 1, since 0 would wrap round to an index far outside the array.
    Word word(std::size_t number) const { return words[number - 1]; }
    float real(std::size_t number) const { return std::bit_cast<float>(word(number)); }
};

SectionRecord read_section(int section, int position, std::size_t capacity = records::section_record_words) {
    SectionRecord record;
    record.read = qvx::q::CORE_QDB_READ_WORDS(qvx::q::CORE_QDB_INDEX(), section_key(section),
                                              std::span(record.words).first(capacity), position);
    return record;
}

void release(int section) {
    qvx::q::CORE_QDB_RELEASE_KEY(qvx::q::CORE_QDB_INDEX(), section_key(section));
}

/// In double, so that a sum beyond a float does not make infinite a product that is not; each product and
/// difference of two floats rounds as it would in single precision.
std::optional<double> derived_value(const SectionRecord& main, int item) {
    const auto w = [&](int number) { return static_cast<double>(main.real(static_cast<std::size_t>(number))); };
    // Items 1 to 9 are words 4 to 12 unchanged; items 14 to 17 are words 7 to 10, each times word
    // 15.
    if (item >= 1 && item <= 9)
        return w(item + 3);
    if (item >= 14 && item <= 17)
        return w(item - 7) * w(15);
    switch (item) {
        case 10:
            return w(4) * w(17);
        case 11:
            return w(4) * w(15);
        case 12:
            return w(5) * w(16);
        case 13:
            return w(6) * w(16);
        case 18:
            return w(13) - w(11);
        case 19:
            return w(14) - w(12);
        case 20:
            return (w(8) + w(9)) * w(17);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<HalfExtents> estimated_half_extents(float area, float inertia_first, float inertia_second) {
    // Written as a negation so that an area that is not a number is turned away along with zero
    // and negative ones.
    if (!(area > 0.0f)) {
        return std::nullopt;
    }
    const float root = std::sqrt(std::fabs(area));
    // In double: 6 I / A may pass the largest float where its root does not.
    const auto half = [&](float inertia) {
        // An area of 6 and an inertia of 4 give the root of 24 / 6, which is 2. Without a positive
        // inertia the root of the area stands in.
        return inertia > 0.0f ? static_cast<float>(std::sqrt(6.0 * inertia / area)) : root;
    };
    const HalfExtents halves{half(inertia_first), half(inertia_second)};
    if (!std::isfinite(halves.first) || !std::isfinite(halves.second)) {
        return std::nullopt;
    }
    return halves;
}

void OND_GET_BTYP(int section, int& type) {
    type = structure::QDB_SECT_BTYP(qvx::q::CORE_QDB_INDEX(), section);
}

void OND_GETEXT(int section, SectionExtent& extent) {
    extent = SectionExtent{};
    const auto main = read_section(section, 0);
    if (main.read.status != qvx::q::Status::ok) {
        // A truncated read has still found the record, so the key is released here; the other
        // failures return without a release.
        if (main.read.status == qvx::q::Status::truncated) {
            release(section);
        }
        return;
    }
    if (main.word(1) != records::section_kind::values) {
        release(section);
        return;
    }
    // Copied as raw words, and before the second read, so the centroid is given even when no
    // extents can be found.
    extent.centroid_words = {main.word(11), main.word(12)};
    const auto next = read_section(section, 1);
    if (next.read.status == qvx::q::Status::ok && next.word(1) == records::section_extent_kind &&
        next.read.length >= extent_record_words) {
        extent.lower_first = next.real(5);
        extent.upper_first = next.real(6);
        extent.lower_second = next.real(7);
        extent.upper_second = next.real(8);
    } else if (const auto half = estimated_half_extents(main.real(4), main.real(9), main.real(8))) {
        // The first direction comes from word 9 and the second from word 8, each laid evenly about
        // zero. If there is no estimate either, the extents keep their defaults.
        extent.lower_first = -half->first;
        extent.upper_first = half->first;
        extent.lower_second = -half->second;
        extent.upper_second = half->second;
    }
    release(section);
}

void OND_GETVAL(int section, int item, float& value) {
    value = 0.0f;
    const auto main = read_section(section, 0);
    if (!qvx::q::delivered(main.read.status)) {
        return;
    }
    if (main.word(1) == records::section_kind::values) {
        // A truncated record passes the check above but may lack the words an item needs, so no
        // value is derived from it.
        const auto derived = main.read.status == qvx::q::Status::ok ? derived_value(main, item) : std::nullopt;
        value = derived ? static_cast<float>(*derived) : not_given;
    }
    release(section);
}

}  // namespace qvx::d
