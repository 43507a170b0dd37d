// Element records of the structural index from and to their database records.

#include <algorithm>
#include <bit>
#include <cmath>

#include "qvx/d/structure/elements.h"
#include "qvx/q/record_view.h"

namespace qvx::d::structure {
namespace {

/// A value not given in a spring record.
constexpr float not_given = 999.0f;
// Stands in for a zero value13 when value14 is not given, so the pair does not end up as two
// zeros.
constexpr float smallest_stiffness = 1.0e-12f;

// The count is a template argument so that the result has exactly the type of the field it fills:
// words_from<5>(record, 4) yields words 4 to 8.
template <std::size_t count>
std::array<Word, count> words_from(const q::RecordView& record, std::size_t first) {
    std::array<Word, count> words{};
    for (std::size_t index = 0; index < count; ++index) {
        words[index] = record.word(first + index);
    }
    return words;
}

template <std::size_t count>
std::array<float, count> reals_from(const q::RecordView& record, std::size_t first) {
    std::array<float, count> values{};
    for (std::size_t index = 0; index < count; ++index) {
        values[index] = record.real(first + index);
    }
    return values;
}

// Stores bit patterns, not converted numbers: 1.0f goes in as 0x3F800000, which reals_from reads
// back unchanged. The record must hold first + values.size() words, as nothing here checks it.
template <class Values>
void put(std::span<Word> record, std::size_t first, const Values& values) {
    for (std::size_t index = 0; index < values.size(); ++index) {
        record[first + index] = std::bit_cast<Word>(values[index]);
    }
}

// Call it after the element has been reset, since the reset would wipe the number and nodes;
// entries of NODES from `nodes` on are left alone.
void take_head(C_ELEMENT& element, const q::RecordView& record, std::size_t nodes) {
    element.NR = record.word(0);
    for (std::size_t node = 0; node < nodes; ++node) {
        element.NODES[node] = record.word(1 + node);
    }
}

void put_head(const C_ELEMENT& element, std::span<Word> record, std::size_t nodes) {
    record[0] = element.NR;
    std::copy_n(element.NODES.begin(), nodes, record.begin() + 1);
}

// One low value is enough, and the comparison is signed: with a tolerance of 0.01, {5, 5, 0, 5}
// passes and {5, 5, 5, 5} does not.
bool below_tolerance(const std::array<float, 4>& values, float tolerance) {
    return *std::min_element(values.begin(), values.end()) < tolerance;
}

}  // namespace

void GET_TRUSDATA(C_TRUS& element, std::span<const Word> words) {
    const q::RecordView record(words);
    // The reset matters because a short record fills only part of the element; without it, values
    // of an earlier record would remain.
    element = C_TRUS{};
    take_head(element, record, 2);
    element.SECT = record.word(3);
    element.word12 = record.size() > 12 ? record.word(12) : 0;
    element.words4to8 = words_from<5>(record, 4);
    if (record.size() >= 12) {
        element.words9to11 = words_from<3>(record, 9);
    }
}

// Every one of the 13 words is assigned, so a truss read from a shorter record is written at full
// length with its defaults.
void PUT_TRUSDATA(const C_TRUS& element, std::span<Word, 13> record) {
    put_head(element, record, 2);
    record[3] = element.SECT;
    put(record, 4, element.words4to8);
    put(record, 9, element.words9to11);
    record[12] = element.word12;
}

void GET_SPRIDATA(C_SPRI& element, std::span<const Word> words) {
    const q::RecordView record(words);
    element = C_SPRI{};
    take_head(element, record, 2);
    element.word3 = record.word(3);
    element.word28 = record.size() >= 29 ? record.word(28) : 0;
    element.word7 = record.word(7);
    element.words4to6 = words_from<3>(record, 4);
    const auto direction = reals_from<3>(record, 25);
    // Words 25 to 27 count only if the record reaches them and they are not a zero vector;
    // otherwise words 4 to 6, read as reals, give the direction.
    const bool own_direction = record.size() >= 28 && std::hypot(direction[0], direction[1], direction[2]) != 0;
    element.DIR = own_direction ? direction : reals_from<3>(record, 4);
    element.words8to11 = words_from<4>(record, 8);
    if (record.size() < 13) {
        return;
    }
    element.word12 = record.word(12);
    const float value13 = record.real(13);
    const float value14 = record.real(14);
    // Tested before the general case, which would turn both into 0. The pair (0, 999) becomes
    // (1e-12, 0), while (3, 999) becomes (3, 0) and (999, 5) becomes (0, 5).
    if (value14 == not_given && value13 == 0) {
        element.value13 = smallest_stiffness;
        element.value14 = 0;
    } else {
        element.value13 = value13 == not_given ? 0 : value13;
        element.value14 = value14 == not_given ? 0 : value14;
    }
    element.words15to18 = words_from<4>(record, 15);
    if (record.size() >= 25) {
        element.words19to24 = words_from<6>(record, 19);
    }
}

void PUT_SPRIDATA(const C_SPRI& element, std::span<Word, 29> record) {
    put_head(element, record, 2);
    record[3] = element.word3;
    put(record, 4, element.words4to6);
    record[7] = element.word7;
    put(record, 8, element.words8to11);
    record[12] = element.word12;
    record[13] = std::bit_cast<Word>(element.value13);
    record[14] = std::bit_cast<Word>(element.value14);
    put(record, 15, element.words15to18);
    put(record, 19, element.words19to24);
    // Writes the direction in use, so a nonzero one taken from words 4 to 6 is found as the
    // spring's own at the next reading.
    put(record, 25, element.DIR);
}

void GET_QUADDATA(C_QUAD& element, std::span<const Word> words, float tolerance) {
    const q::RecordView record(words);
    element = C_QUAD{};
    take_head(element, record, 4);
    element.MAT_WORDS = words_from<6>(record, 5);
    // The nine axis reals fill words 18 to 26, hence the 27 words needed; a shorter record leaves
    // the default axes.
    if (record.size() >= 27) {
        element.AXES = reals_from<9>(record, 18);
    }
    element.THICK = record.real(11);
    element.THICK_N = reals_from<4>(record, 12);
    element.words16to17 = words_from<2>(record, 16);
    // The group is word 27 with four reals in words 28 to 31. It is taken whole or not at all:
    // when the word is 0 or no real lies below the tolerance, both fields keep their defaults.
    if (record.size() >= 32 && record.word(27) != 0 && below_tolerance(reals_from<4>(record, 28), tolerance)) {
        element.OPT1 = record.word(27);
        element.opt1_values = reals_from<4>(record, 28);
    }
    if (record.size() >= 37 && record.word(32) != 0 && below_tolerance(reals_from<4>(record, 33), tolerance)) {
        element.OPT2 = record.word(32);
        element.opt2_values = reals_from<4>(record, 33);
    }
}

// A group that the reading left out is written with its defaults, so its stored values do not
// survive a read and write.
void PUT_QUADDATA(const C_QUAD& element, std::span<Word, 37> record) {
    put_head(element, record, 4);
    put(record, 5, element.MAT_WORDS);
    record[11] = std::bit_cast<Word>(element.THICK);
    put(record, 12, element.THICK_N);
    put(record, 16, element.words16to17);
    put(record, 18, element.AXES);
    record[27] = element.OPT1;
    put(record, 28, element.opt1_values);
    record[32] = element.OPT2;
    put(record, 33, element.opt2_values);
}

void GET_BRICDATA(C_BRIC& element, std::span<const Word> words) {
    const q::RecordView record(words);
    element = C_BRIC{};
    // Eight nodes occupy words 1 to 8, which is why the material follows at word 9.
    take_head(element, record, 8);
    element.MAT = record.word(9);
    element.word10 = record.word(10);
    element.words11to14 = words_from<4>(record, 11);
}

void PUT_BRICDATA(const C_BRIC& element, std::span<Word, 15> record) {
    put_head(element, record, 8);
    record[9] = element.MAT;
    record[10] = element.word10;
    put(record, 11, element.words11to14);
}

}  // namespace qvx::d::structure
