// The beam table of a slot: each beam record (100/0) with the section points that follow it, its start and
// end sections, and its search cube about the outlines of its cross-sections.

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <new>

#include "element_build.h"
#include "qvx/d/structure/elements.h"
#include "qvx/q/messages.h"
#include "qvx/q/record_view.h"

namespace qvx::d::structure {
namespace {

constexpr q::Key beam_key{100, 0};
constexpr q::Key transformation_key{100, 1};
constexpr int code_record_high = 173;
constexpr std::size_t code_record_word = 5;

constexpr std::size_t beam_words = 27;
constexpr std::size_t point_record_words = 5;  ///< a record of this length with a number is no beam
/// Older beam records end before their axes (four head words and ten values, one word a value); the axes
/// come from the beam's transformation record.
constexpr std::size_t old_beam_words = 4 + 10;
constexpr std::size_t axis_word = 20;

/// In the first build bit 0x20 of a point's flags marks the beam's start and end points.
constexpr int marker_bit = 0x20;
constexpr int special_bits = 0x08 | 0x10;
constexpr int second_special_bit = 0x04;
constexpr int marker_code_bits = 0xFC00;  ///< bits 10 to 15, cleared in the code of a marker point
constexpr int code_pack_bits = 127;
constexpr int code_pack_end_shift = 7;

constexpr std::size_t most_points = 999;
constexpr float same_abscissa = 1.0e-4f;
constexpr float no_distance = 1.0e10f;

/// An axis number stored as a real by older programs: a word above this, read as a real, below the next.
constexpr Word real_axis_word = 1000000;
constexpr float highest_real_axis = 10000;

/// Whether all four bytes of the word are characters from blank to underscore: packed text, not a number.
bool packed_text(Word word) {
    const auto bits = static_cast<std::uint32_t>(word);
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t byte = (bits >> shift) & 0xFF;
        if (byte < 32 || byte > 95) {
            return false;
        }
    }
    return true;
}

Word beam_axis(Word word) {
    if (word <= real_axis_word || packed_text(word)) {
        return word;
    }
    const float value = std::bit_cast<float>(word);
    if (!std::isfinite(value) || std::fabs(value) >= highest_real_axis) {
        return word;
    }
    return static_cast<Word>(value);
}

std::array<float, 3> reals(const std::array<Word, beam_words>& words, std::size_t first) {
    return {std::bit_cast<float>(words[first]), std::bit_cast<float>(words[first + 1]),
            std::bit_cast<float>(words[first + 2])};
}

/// What one pass over the beam records keeps.
struct BeamPass {
    C_SYSTEM& system;
    BuildState& build;
    int room;
    int mask;  ///< the marker bits: 0x20, none (0) or all but 0x20 (negative)
    std::vector<q::Record> transformations{};
    std::size_t next_transformation = 0;
    std::map<int, Word> code_words{};  ///< word 5 of 173/w by w
    int beams_read = 0;

    // The beam whose section points are being read.
    std::optional<std::size_t> open{};
    std::vector<C_BEAMA> points{};
    float start_distance = no_distance;
    float end_distance = no_distance;
    bool has_cube = false;

    C_BEAM& beam() { return system.BEAM[*open]; }
};

/// The beam's words; an older record is completed from the next transformation record.
std::array<Word, beam_words> beam_words_of(BeamPass& pass, const q::Record& record) {
    std::array<Word, beam_words> words{};
    std::copy_n(record.begin(), std::min(record.size(), beam_words), words.begin());
    if (record.size() >= old_beam_words) {
        return words;
    }
    const q::Record* transformation = pass.next_transformation < pass.transformations.size()
                                          ? &pass.transformations[pass.next_transformation++]
                                          : nullptr;
    const q::RecordView view = transformation ? q::RecordView(*transformation) : q::RecordView();
    if (!transformation || view.word(0) != record[0]) {
        report(-101, "QDB_INI_BEAM", {record[0]});
    }
    for (std::size_t word = 4; word < beam_words; ++word) {
        words[word] = word < old_beam_words ? view.word(word - 3) : 0;
    }
    return words;
}

void open_beam(BeamPass& pass, const q::Record& record) {
    ++pass.beams_read;
    pass.open.reset();
    if (pass.beams_read > pass.room) {
        report(-100, "QDB_INI_BEAM check GRP-11/0 NR,NBEAM,II=", {record[0], pass.room, pass.beams_read});
        return;
    }
    const auto words = beam_words_of(pass, record);
    C_BEAM& beam = pass.system.BEAM.emplace_back();
    pass.open = pass.system.BEAM.size() - 1;
    pass.points.clear();
    pass.start_distance = pass.end_distance = no_distance;
    beam.NR = words[0];
    beam.NODES[0] = words[1];
    beam.NODES[1] = words[2];
    beam.REF = words[3];
    beam.AXIS = beam_axis(words[axis_word]);
    beam.BLEN = std::bit_cast<float>(words[4]);
    beam.EX = reals(words, 5);
    beam.EY = reals(words, 8);
    beam.EZ = reals(words, 11);
    std::copy_n(words.begin() + 14, 6, beam.words14to19.begin());
    std::copy_n(words.begin() + 21, 6, beam.words21to26.begin());
    beam.XSPEC2 = beam.XMAX_SA = beam.BLEN;
    pass.has_cube = false;
    if (pass.system.nodes.NODE_INDEX.empty()) {
        return;
    }
    const auto ends = node_points(pass.system, std::span(beam.NODES).first(2));
    if (!ends) {
        return;
    }
    float largest = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        beam.XM[axis] = ((*ends)[0][axis] + (*ends)[1][axis]) * 0.5f;
        largest = std::max(largest, std::fabs((*ends)[0][axis] - (*ends)[1][axis]));
    }
    beam.R = 0.5f * largest + 10 * pass.system.TOL;
    pass.has_cube = true;
}

/// The point code with the bits of its code record (173/w, w the code's upper 16 bits) added.
int point_code(BeamPass& pass, int code) {
    const int record = code / 65536;
    if (record <= 0) {
        return code;
    }
    auto found = pass.code_words.find(record);
    if (found == pass.code_words.end()) {
        const auto records = slot_records(pass.build.slot, {code_record_high, record});
        const Word word = records.empty() ? 0 : q::RecordView(records.front()).word(code_record_word);
        found = pass.code_words.emplace(record, word).first;
    }
    return code | found->second;
}

void take_start_and_end(BeamPass& pass, const C_BEAMA& point, int code) {
    C_BEAM& beam = pass.beam();
    const int position = static_cast<int>(pass.points.size());
    const int packed = code & code_pack_bits;
    if ((point.flags & pass.mask) <= 0 && beam.IPT_BEG == 0) {
        if (std::fabs(point.x) < pass.start_distance) {
            beam.SECT_BEG = point.section;
            beam.CODE_BEG = code;
            beam.CODE_PACK = (beam.CODE_PACK & ~code_pack_bits) | packed;
            pass.start_distance = std::fabs(point.x);
        }
        if (std::fabs(point.x - beam.BLEN) < pass.end_distance) {
            beam.SECT_END = point.section;
            beam.CODE_END = code;
            beam.CODE_PACK = (beam.CODE_PACK & code_pack_bits) | (packed << code_pack_end_shift);
            pass.end_distance = std::fabs(point.x - beam.BLEN);
        }
    } else if (beam.IPT_BEG == 0) {
        beam.SECT_BEG = point.section;
        beam.CODE_BEG = code & ~marker_code_bits;
        beam.IPT_BEG = position;
        beam.CODE_PACK = (beam.CODE_PACK & ~code_pack_bits) | packed;
    } else {
        beam.SECT_END = point.section;
        beam.CODE_END = code & ~marker_code_bits;
        beam.IPT_END = position;
        beam.CODE_PACK = (beam.CODE_PACK & code_pack_bits) | (packed << code_pack_end_shift);
    }
}

/// Widens the beam's section box and search cube by the outline of the point's cross-section; a beam whose
/// nodes the node tables do not hold has no cube to widen.
void take_section_outline(BeamPass& pass, const C_BEAMA& point) {
    C_BEAM& beam = pass.beam();
    const SectionExtents& e = section_extents(pass.build, point.section);
    const bool about_reference = beam.REF < 0;
    const float y0 = about_reference ? e[0] : 0;
    const float z0 = about_reference ? e[1] : 0;
    beam.SBOX[0] = std::min(beam.SBOX[0], y0 + e[2]);
    beam.SBOX[1] = std::max(beam.SBOX[1], y0 + e[3]);
    beam.SBOX[2] = std::min(beam.SBOX[2], z0 + e[4]);
    beam.SBOX[3] = std::max(beam.SBOX[3], z0 + e[5]);
    if (!pass.has_cube) {
        return;
    }
    const auto start = node_point(pass.system, beam.NODES[0]);
    for (const float y : {e[2], e[3]}) {
        for (const float z : {e[4], e[5]}) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const float on_axis =
                    (*start)[axis] + y0 * beam.EY[axis] + z0 * beam.EZ[axis] + point.x * beam.EX[axis];
                const float corner = on_axis + y * beam.EY[axis] + z * beam.EZ[axis];
                beam.R = std::max(beam.R, std::fabs(corner - beam.XM[axis]));
            }
        }
    }
    beam.R += 10 * pass.system.TOL;
}

void add_point(BeamPass& pass, const q::Record& record) {
    if (!pass.open) {
        return;
    }
    const q::RecordView view(record);
    C_BEAMA point{view.word(1), view.word(2), view.word(3), view.real(4)};
    if (pass.mask < 0) {
        point.flags &= ~marker_bit;
    }
    if (pass.points.size() < most_points) {
        pass.points.push_back(point);
    } else {
        report(-40, "QDB_INI_BEAM:TO MAX SECTIONS", {static_cast<int>(pass.points.size())});
        pass.points.back() = point;
    }
    take_start_and_end(pass, point, point_code(pass, point.code));
    C_BEAM& beam = pass.beam();
    if (point.flags & special_bits) {
        (point.flags & second_special_bit ? beam.XSPEC2 : beam.XSPEC1) = point.x;
    }
    beam.XMIN_SA = std::min(beam.XMIN_SA, point.x);
    beam.XMAX_SA = std::max(beam.XMAX_SA, point.x);
    if (!pass.system.nodes.NODE_INDEX.empty()) {
        take_section_outline(pass, point);
    }
}

/// The number of mapped degrees of freedom whose bits are set in `code`.
int mapped_bits(const C_SYSTEM& system, int code) {
    return static_cast<int>(std::count_if(system.ICOMP2.begin(), system.ICOMP2.end(), [&](int component) {
        return component >= 1 && ((code >> (component - 1)) & 1) != 0;
    }));
}

void report_inconsistent(const char* text, int number) {
    q::Message message = q::make_message(10998, "INI_BEAM", text);
    message.integers = {number};
    q::report_message(message);
}

/// Merges the first two and the last two points when they lie at the same abscissa.
void merge_coincident_ends(C_BEAM& beam, std::vector<C_BEAMA>& points) {
    if (points.size() >= 2 && std::fabs(points[0].x - points[1].x) <= same_abscissa) {
        points[1].flags |= points[0].flags;
        points.erase(points.begin());
        for (int* position : {&beam.IPT_BEG, &beam.IPT_END}) {
            if (*position > 0) {
                *position = std::max(*position - 1, 1);
            }
        }
    }
    if (points.size() >= 2 && std::fabs(points[points.size() - 2].x - points.back().x) <= same_abscissa) {
        points[points.size() - 2].flags |= points.back().flags;
        points.pop_back();
        beam.IPT_END = std::min(beam.IPT_END, static_cast<int>(points.size()));
    }
}

/// Ends the open beam; false when the build has to start again without markers.
bool close_beam(BeamPass& pass) {
    if (!pass.open) {
        return true;
    }
    C_BEAM& beam = pass.beam();
    std::vector<C_BEAMA>& points = pass.points;
    const int count = static_cast<int>(points.size());
    beam.NBITS_BEG = mapped_bits(pass.system, beam.CODE_BEG);
    beam.NBITS_END = mapped_bits(pass.system, beam.CODE_END);
    if (beam.IPT_BEG == 0 && beam.IPT_END == 0) {
        beam.IPT_BEG = 1;
        beam.IPT_END = count;
    }
    const float first_abscissa = points.empty() ? 0.0f : points.front().x;
    if (beam.IPT_END == 0) {
        if (pass.mask > 0 && first_abscissa == 0) {
            return false;
        }
        report_inconsistent("Inconsistent nodal connections in beam", beam.NR);
        beam.IPT_BEG = 1;
        beam.IPT_END = count;
    }
    if (pass.mask <= 0 && first_abscissa > 0) {
        report_inconsistent("Inconsistent beam abscissae in beam", beam.NR);
    }
    merge_coincident_ends(beam, points);
    if (points.size() >= 2) {
        try {
            beam.SA = points;
        } catch (const std::bad_alloc&) {
            report(10901, "QDB_INI_BEAM_SA", {static_cast<int>(points.size())});
        }
        beam.XS2 = points[1].x;
    }
    QDB_INI_CHK_SECT("INI_BEAM", pass.build.slot, beam.SECT_BEG, beam.NR);
    QDB_INI_CHK_SECT("INI_BEAM", pass.build.slot, beam.SECT_END, beam.NR);
    pass.open.reset();
    return true;
}

/// One pass over the beam records; false when a beam asks for the build to start again.
bool read_pass(C_SYSTEM& system, int room, BuildState& build, int mask) {
    BeamPass pass{.system = system, .build = build, .room = room, .mask = mask};
    pass.transformations = slot_records(build.slot, transformation_key);
    for (const q::Record& record : slot_records(build.slot, beam_key)) {
        if (record.empty()) {
            continue;
        }
        if (record[0] == 0) {
            add_point(pass, record);
            continue;
        }
        if (record.size() == point_record_words) {
            continue;
        }
        if (!close_beam(pass)) {
            return false;
        }
        open_beam(pass, record);
    }
    return close_beam(pass);
}

void read_beams(C_SYSTEM& system, const KindTraits<C_BEAM>& traits, int room, BuildState& build) {
    if (read_pass(system, room, build, marker_bit)) {
        return;
    }
    // Again from the release, without markers: a beam of the first pass had a start marker but no end.
    const int mask = build.count > 0 ? 0 : ~marker_bit;
    if (!make_room(system.BEAM, traits, build.slot, room)) {
        return;
    }
    build.last_section = 0;
    read_pass(system, room, build, mask);
}

const KindTraits<C_BEAM> beam_kind{ElementKind::beam,
                                   beam_key,
                                   static_cast<int>(beam_words),
                                   "QDB_INI_BEAM",
                                   "QDB_INI_BEAM check GRP-11/0 NR,NBEAM,II=",
                                   &C_SYSTEM::BEAM,
                                   &read_beams,
                                   0,
                                   true};

}  // namespace

int QDB_INI_BEAM(std::optional<int> count, std::optional<int> system) {
    return build_elements(beam_kind, count, system, false);
}

}  // namespace qvx::d::structure
