// The extents, type code and named reference points of one cross-section.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "qvx/d/section_values.h"
#include "qvx/d/structure/section_reader.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "qvx/q/status.h"
#include "qvx/q/text.h"

namespace qvx::d::structure {
namespace {

constexpr std::int32_t section_key_high = 9;
constexpr q::Word values_kind = 0;
constexpr q::Word extent_kind = 4;
/// An extent record holds its three identifying words and at least five values.
constexpr std::size_t extent_record_words = 8;
constexpr q::Word type_kind = 90;
constexpr q::Word type_sub_kind = 4;

/// The records of a section, or the status a read of them answers.
struct SectionRecords {
    std::vector<q::Record> records;
    int status = 0;
};

// A missing database, an empty key and a failed read all come back as a status, with no records,
// so callers need no exception handling for storage errors.
SectionRecords section_records(int database, int section) {
    const q::Database* found = q::databases().find(database);
    if (!found) {
        return {{}, q::to_int(q::Status::no_database)};
    }
    try {
        auto records = found->records({section_key_high, section});
        // The status must be taken before the records are moved out in the next line.
        const int status = records.empty() ? q::to_int(q::Status::no_key) : 0;
        return {std::move(records), status};
    } catch (const q::StorageError&) {
        return {{}, q::to_int(q::Status::storage_failed)};
    }
}

}  // namespace

// Answers 0 for stored extents, 1 for estimated ones and 2 when neither is possible and zeros are
// given. On the early returns `extents` keeps the caller's values.
int QDB_SECT_GET_EXTENT(int database, int section, SectionExtents& extents) {
    const SectionRecords read = section_records(database, section);
    if (read.status != 0) {
        return read.status;
    }
    if (read.records.size() < 2) {
        return q::to_int(q::Status::end_of_key);
    }
    const q::RecordView values(read.records[0]);
    const q::RecordView second(read.records[1]);
    SectionExtents result = extents;
    result[0] = values.real(10);
    result[1] = values.real(11);
    int status = 0;
    // Only an extent record gives extents: another record there (a T-beam's values) would give its numbers.
    if (second.word(0) == extent_kind && second.size() >= extent_record_words) {
        // Result 2 comes from word 4 and result 5 from word 7, which the size test above
        // guarantees to exist.
        for (std::size_t index = 2; index < result.size(); ++index) {
            result[index] = second.real(index + 2);
        }
    } else if (const auto half = estimated_half_extents(values.real(3), values.real(8), values.real(7))) {
        result = {result[0], result[1], -half->first, half->first, -half->second, half->second};
        status = 1;
    } else {
        std::fill(result.begin() + 2, result.end(), 0.0f);
        status = 2;
    }
    extents = result;
    return status;
}

// Answers -2 for a read status above 2 and -1 when no type record is found. Lower failure statuses
// come with an empty list, so they also end in -1.
int QDB_SECT_BTYP(int database, int section) {
    const SectionRecords read = section_records(database, section);
    if (read.status > 2) {
        return -2;
    }
    // Record 0 is the one QDB_SECT_GET_EXTENT takes its values from. The scan starts after it,
    // because a record of kind 0 ends the search.
    for (std::size_t index = 1; index < read.records.size(); ++index) {
        const q::RecordView record(read.records[index]);
        if (record.word(0) == 0) {
            break;
        }
        if (record.word(0) == type_kind && record.word(1) == type_sub_kind) {
            return record.word(2);
        }
    }
    return -1;
}

namespace {

namespace face {
// The low bits can be combined, while a digit is stored above them as 256 times its value. The
// suffix tables below repeat these numbers and must change with them.
constexpr int named = 1, z_plus = 2, z_minus = 4, y_plus = 8, y_minus = 16, digit = 128;
}

/// A point name split into the point's own name and its flags.
struct PointName {
    std::string point = "    ";
    int flags = 0;
};

struct Suffix {
    const char* text;
    int flags;
};
// The last three carry the digit flag 128 plus 256 times a digit: .M has 0, .A has 1 (128 + 256)
// and .E has 2 (128 + 512). take_segment_point reads the digit back.
constexpr Suffix suffixes[] = {{"+Z", 2}, {"-Z", 4}, {"+Y", 8}, {"-Y", 16}, {".M", 128}, {".A", 384}, {".E", 640}};
constexpr Suffix face_signs[] = {{"Z+", 2}, {"Z-", 4}, {"Y+", 8}, {"Y-", 16}};
constexpr std::size_t name_characters = 12;

std::string four_characters(std::string text) {
    text.resize(4, ' ');
    return text;
}

// Accepts a name with a bracketed digit, sides alone, or a name with suffixes, in either case of
// letters. "P1+Z.A" gives the point "P1" and flags 387: 2 for the side, 384 for .A and 1 for being
// named.
PointName parse_point_name(std::string_view name) {
    PointName parsed;
    std::string text(name.substr(0, std::min(name.size(), name_characters)));
    if (text.find_first_not_of(' ') == std::string::npos) {
        return parsed;
    }
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    std::size_t used = text.find_last_not_of(' ') + 1;
    if (const auto bracket = text.find('('); bracket != std::string::npos) {
        parsed.point = four_characters(text.substr(0, bracket));
        // Only one character after the bracket is read. If it is missing, the blank gives a
        // negative digit, which take_wide_point ignores and take_segment_point treats as the
        // middle.
        const int digit = bracket + 1 < text.size() ? text[bracket + 1] : ' ';
        parsed.flags = 256 * (digit - '0') + face::digit;
    } else if (text[used - 1] == '+' || text[used - 1] == '-') {
        // Names ending in a sign are handled apart from suffixes: "Z+Y-" means 2 + 16 = 18, but a
        // suffix search would find "+Y" inside it. The point stays blank, so the name counts as
        // sides alone.
        for (const Suffix& sign : face_signs) {
            if (text.find(sign.text) != std::string::npos) {
                parsed.flags += sign.flags;
            }
        }
        // No side was recognised, so the sign belongs to the name: "AB-" stays as it is.
        if (parsed.flags == 0) {
            parsed.point = four_characters(text.substr(0, 4));
        }
    } else {
        for (const Suffix& suffix : suffixes) {
            if (const auto at = text.find(suffix.text); at != std::string::npos) {
                parsed.flags |= suffix.flags;
                // The name ends where the earliest suffix begins, whatever the order in the table.
                // A bare "+Z" leaves nothing, so the point stays blank.
                used = std::min(used, at);
            }
        }
        if (used > 0) {
            parsed.point = four_characters(text.substr(0, std::min<std::size_t>(used, 4)));
        }
    }
    if (parsed.point.find_first_not_of(' ') != std::string::npos) {
        parsed.flags |= face::named;
    }
    return parsed;
}

// Zero counts as positive, so a length multiplied by this sign is never lost.
float sign_of(float value) {
    return value < 0.0f ? -1.0f : 1.0f;
}

/// What the records of a section give on the way to a point.
struct PointWork {
    float y = 0, z = 0, y0 = 0, z0 = 0;
    float ymin = 0, ymax = 0, zmin = 0, zmax = 0;
    float g1 = 0, g2 = 0, g3 = 0;
    float k = 0, x1 = 0, x2 = 0, half_width = 0;
    // Words 12 and 13 of the values record, handed on unchanged by finish_point.
    std::array<float, 2> values_words{};
    // A factor that no record or rule sets stays 1.
    std::array<float, 8> s{1, 1, 1, 1, 1, 1, 1, 1};  ///< S1 to S8
    float& S(int number) { return s[static_cast<std::size_t>(number - 1)]; }
};

// Must run before the extents and warping records are taken: it sets the y0 and z0 that
// take_extents adds, and resets the factors that take_warping fills.
void take_values(PointWork& work, const q::RecordView& r) {
    const float area = r.real(3);
    work.S(1) = area != 0.0f ? 1.0f / area : 0.0f;
    // g1, g2 and g3 come from inverting the symmetric 2 by 2 matrix of words 7, 8 and 9. Words 4,
    // 2 and 0 give a determinant of 8, so g1 = 0.25, g2 = 0.5 and g3 = 0. A zero determinant
    // leaves all three at 0 instead of dividing.
    float determinant = r.real(7) * r.real(8) - r.real(9) * r.real(9);
    if (determinant != 0.0f) {
        determinant = 1.0f / determinant;
    }
    work.g1 = r.real(8) * determinant;
    work.g2 = r.real(7) * determinant;
    work.g3 = r.real(9) * determinant;
    // The point starts at the reference position, which remains the answer if nothing moves it.
    work.y = work.y0 = r.real(10);
    work.z = work.z0 = r.real(11);
    work.values_words = {r.real(12), r.real(13)};
    work.k = work.x1 = work.x2 = 0.0f;
}

// If a name carries both signs of one axis, the minus side wins. Without a flag for an axis, its
// coordinate stays as take_values left it.
void take_extents(PointWork& work, const q::RecordView& r, int flags) {
    if (flags & face::z_minus) {
        work.z = r.real(6) + work.z0;
    } else if (flags & face::z_plus) {
        work.z = r.real(7) + work.z0;
    }
    if (flags & face::y_minus) {
        work.y = r.real(4) + work.y0;
    } else if (flags & face::y_plus) {
        work.y = r.real(5) + work.y0;
    }
    work.ymin = r.real(4);
    work.ymax = r.real(5);
    work.zmin = r.real(6);
    work.zmax = r.real(7);
    work.S(2) = r.real(11);
    work.S(3) = r.real(12);
    work.S(4) = r.real(10);
    work.S(8) = r.real(13);
}

// With word 11 at zero, k keeps the 0 from take_values, so x1 and x2 become 0 too.
void take_warping(PointWork& work, const q::RecordView& r) {
    if (r.real(11) != 0.0f) {
        work.k = -1.0f / r.real(11);
    }
    work.x1 = r.real(13) * work.k;
    work.x2 = r.real(14) * work.k;
}

// Used when the name gives no point of its own. For "Z+Y-", S2 and S3 become 0, S4 is first
// negated and then cleared by the corner rule, and S7 becomes x2.
void apply_face_rules(PointWork& work, int flags) {
    const auto has = [&](int bits) { return (flags & bits) != 0; };
    if (has(face::y_plus | face::y_minus)) {
        work.S(2) = 0;
    }
    if (has(face::z_plus | face::z_minus)) {
        work.S(3) = 0;
    }
    if (has(face::z_plus | face::y_minus)) {
        work.S(4) = -work.S(4);
    }
    work.S(7) = 0;
    const struct {
        int bits;
        float PointWork::*factor;
    } corners[] = {{face::z_plus | face::y_plus, &PointWork::x1},
                   {face::z_minus | face::y_minus, &PointWork::x1},
                   {face::z_plus | face::y_minus, &PointWork::x2},
                   {face::z_minus | face::y_plus, &PointWork::x2}};
    for (const auto& corner : corners) {
        // A corner needs both its bits, whereas `has` above is content with one of them.
        if ((flags & corner.bits) == corner.bits) {
            work.S(4) = 0;
            work.S(7) = work.*corner.factor;
        }
    }
}

void take_line_point(PointWork& work, const q::RecordView& r) {
    // Word numbers count from 1 in this lambda, one more than in the other record readers.
    const auto w = [&](std::size_t number) { return r.real(number - 1); };
    const float first_length = std::hypot(w(9), w(13));
    const float second_length = std::hypot(w(10), w(14));
    // The longer of the two pairs sets the reference direction, and each length takes the sign of
    // its dot product with it. Pairs (3, 4) and (-6, -8) have lengths 5 and 10, so the second is
    // the reference: S2 = -5 and S3 = 10.
    const float a = second_length > first_length ? w(10) : w(9);
    const float b = second_length > first_length ? w(14) : w(13);
    work.S(2) = first_length * sign_of(a * w(9) + b * w(13));
    work.S(3) = second_length * sign_of(a * w(10) + b * w(14));
    work.S(4) = std::hypot(w(8), w(12)) * sign_of(a * w(8) + b * w(12));
    work.S(7) = work.k * w(16);
    work.S(8) = std::hypot(w(11), w(15)) * sign_of(a * w(11) + b * w(15));
    work.y = w(5);
    work.z = w(6);
}

void take_wide_point(PointWork& work, const q::RecordView& r, int& flags) {
    work.y = r.real(4);
    work.z = r.real(5);
    work.half_width = std::fabs(r.real(6));
    const int digit = flags / 256;
    // The digit names a side by its bit: 3 gives 1 << 3 = 8, the Y+ side. The flags are passed by
    // reference so that finish_point then moves the point to that side. The limit of 31 keeps the
    // shift within an int.
    if ((flags & face::digit) && digit >= 0 && digit < 31) {
        flags |= 1 << digit;
    }
    if (flags & (face::z_plus | face::z_minus)) {
        work.S(2) = 0;
    }
    if (flags & (face::y_plus | face::y_minus)) {
        work.S(3) = 0;
    }
}

void take_segment_point(PointWork& work, const q::RecordView& r, int flags) {
    const auto w = [&](std::size_t number) { return r.real(number - 1); };
    const int end = flags / 256;
    // The digit 1 takes the start, 2 the end and anything else the middle. S7 is interpolated to
    // match: words 10 and 11 of 2 and 6 give 4 times k in the middle.
    float along = 0.5f;
    if (end == 1) {
        along = 0.0f;
        work.y = w(5);
        work.z = w(6);
    } else if (end == 2) {
        along = 1.0f;
        work.y = w(7);
        work.z = w(8);
    } else {
        work.y = (w(5) + w(7)) / 2;
        work.z = (w(6) + w(8)) / 2;
    }
    work.S(2) = w(13);
    work.S(3) = w(14);
    work.S(4) = w(12);
    work.S(7) = ((1 - along) * w(10) + along * w(11)) * work.k;
    work.S(8) = w(15);
    work.half_width = std::fabs(w(9)) / 2;
}

/// The sides of the extents a name may give when no record names the point; false for any other name.
bool take_side(PointWork& work, const std::string& point) {
    // The sign change of S4 for YMIN and ZMAX matches the one in apply_face_rules for the Y- and
    // Z+ sides.
    if (point == "YMIN") {
        work.y = work.ymin;
        work.S(2) = work.S(7) = 0;
        work.S(4) = -work.S(4);
    } else if (point == "YMAX") {
        work.y = work.ymax;
        work.S(2) = work.S(7) = 0;
    } else if (point == "ZMIN") {
        work.z = work.zmin;
        work.S(3) = work.S(7) = 0;
    } else if (point == "ZMAX") {
        work.z = work.zmax;
        work.S(3) = work.S(7) = 0;
        work.S(4) = -work.S(4);
    } else if (point.starts_with("EXT") && point[3] >= '1' && point[3] <= '4') {
        // Corners 1 to 4 are (ymax, zmax), (ymin, zmax), (ymin, zmin) and (ymax, zmin). The odd
        // ones take x1 and the even ones x2, as in apply_face_rules.
        const int corner = point[3] - '0';
        work.y = corner == 1 || corner == 4 ? work.ymax : work.ymin;
        work.z = corner <= 2 ? work.zmax : work.zmin;
        work.S(7) = corner % 2 == 1 ? work.x1 : work.x2;
        work.S(2) = work.S(3) = work.S(4) = 0;
    } else {
        return false;
    }
    return true;
}

// The order matters: the point is moved outward first, then near-zero coordinates are cleared, and
// only then are S5 and S6 formed from the final position.
void finish_point(PointWork& work, int flags, std::optional<float> offset, SectionPoint& point) {
    const float out = work.half_width + offset.value_or(0.0f);
    if (flags & face::z_plus) {
        work.z += out;
    }
    if (flags & face::z_minus) {
        work.z -= out;
    }
    if (flags & face::y_plus) {
        work.y += out;
    }
    if (flags & face::y_minus) {
        work.y -= out;
    }
    // An extent of 300 clears values below 0.003. Without an extent record the tolerance is 0 and
    // nothing is cleared.
    const float y_tolerance = (work.ymax - work.ymin) * 1e-5f;
    const float z_tolerance = (work.zmax - work.zmin) * 1e-5f;
    for (float* value : {&work.y, &work.y0}) {
        if (std::fabs(*value) < y_tolerance) {
            *value = 0;
        }
    }
    for (float* value : {&work.z, &work.z0}) {
        if (std::fabs(*value) < z_tolerance) {
            *value = 0;
        }
    }
    // Both depend on the distance from y0 and z0, so they are 0 at the reference point itself.
    work.S(5) = work.g1 * (work.z - work.z0) - work.g3 * (work.y - work.y0);
    work.S(6) = work.g3 * (work.z - work.z0) - work.g2 * (work.y - work.y0);
    point.yz = {work.y, work.z};
    point.values = {work.y0, work.z0, work.values_words[0], work.values_words[1],
                    work.ymin, work.zmin, work.ymax, work.zmax};
    point.factors = work.s;
}

}  // namespace

// Walks the section's records in stored order, collecting values until one settles the point.
// Answers the rewind status for a point found, 1 for a side of the extents and 2 for an unknown
// name. In these cases `point` is filled, but a rewind status above 2 returns with it untouched.
int QDB_SECT_GET_POINT(int database, int section, int stage, std::string_view name, SectionPoint& point,
                       std::optional<float> offset) {
    QDB_SECT_READER reader;
    const int rewound = reader.QDB_SECT_READER_REWIND(database, section, stage);
    if (rewound > 2) {
        return rewound;
    }
    PointName parsed = parse_point_name(name);
    q::Word code = 0;
    q::pack_text(parsed.point, 4, std::span<q::Word>(&code, 1));
    // The packed name is reinterpreted as a float because the record's name word is read with
    // `real` below.
    const float code_value = std::bit_cast<float>(code);
    PointWork work;
    QDB_SECT_DATA area{};
    std::optional<int> status;
    while (!status) {
        const SectionRecordRead read = reader.QDB_SECT_READER_GET(area);
        if (read.status >= 2) {
            // Side names such as YMIN are tried only after the last record, so a stored point of
            // the same name takes precedence.
            status = take_side(work, parsed.point) ? 1 : 2;
            break;
        }
        const q::RecordView record(std::span<const q::Word>(area).first(static_cast<std::size_t>(read.length)));
        const q::Word kind = record.word(0);
        if (kind == values_kind) {
            take_values(work, record);
        } else if (kind == extent_kind) {
            take_extents(work, record, parsed.flags);
        } else if (kind == 5) {
            take_warping(work, record);
        } else if (kind < 10) {
            continue;
        } else if ((parsed.flags & face::named) == 0) {
            // Without a name of its own, the first record of kind 10 or above ends the walk, and
            // its contents are not used.
            apply_face_rules(work, parsed.flags);
            status = rewound;
        } else if (record.real(3) == code_value) {
            // A line record with bit 64 or 128 set in word 2 is passed over even if its name
            // matches, and the walk goes on to later records.
            if ((kind == 100 || kind == 101) && (record.word(2) & (64 | 128)) == 0) {
                take_line_point(work, record);
                status = rewound;
            } else if (kind == 102) {
                take_wide_point(work, record, parsed.flags);
                status = rewound;
            } else if (kind == 103) {
                take_segment_point(work, record, parsed.flags);
                status = rewound;
            }
        }
    }
    reader.QDB_SECT_READER_CLOSE();
    finish_point(work, parsed.flags, offset, point);
    return *status;
}

}  // namespace qvx::d::structure
