#pragma once

// Cross-section records for the tests, built word by word, and a section stored in a database.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "qvx/h/sections/section_layouts.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/record_builder.h"
#include "qvx/q/text.h"

namespace qvx::h::sections::fixtures {

using q::testkit::RecordBuilder;

inline Word name_word(std::string_view name) {
    Word word = 0;
    q::pack_text(name, 4, std::span<Word>(&word, 1));
    return word;
}

/// The number an item of that name is looked up by.
inline Word name_number(std::string_view name) {
    const Word word = name_word(name);
    return q::text_code(std::span<const Word>(&word, 1));
}

/// A record of `type` with words 1 and 2, the name in word 3 and reals from word 4.
inline q::Record item(Word type, Word number, Word flags, std::string_view name, std::initializer_list<float> values) {
    RecordBuilder builder(4);
    builder.integer(0, type).integer(1, number).integer(2, flags).text(3, 4, name);
    std::size_t at = 4;
    for (const float value : values) {
        builder.real(at++, value);
    }
    return builder.record();
}

/// A record of the given integer words.
inline q::Record words(std::initializer_list<Word> values) {
    return q::Record(values);
}

inline q::Record header(Word first = 0, Word second = 0) {
    return RecordBuilder(8).integer(0, 0).integer(1, first).integer(2, second).record();
}

/// The type record with the section kind (4: a section of items).
inline q::Record kind_record(Word kind = 4, Word flags = 0) {
    return RecordBuilder(10).integer(0, 4).integer(1, kind).integer(2, flags).record();
}

inline q::Record point(std::string_view name, float y, float z, Word material = 1, Word flags = 0, float third = 0) {
    return item(100, material, flags, name, {y, z, third});
}

/// A polygon vertex of polygon `polygon` with the vertex flags and a corner radius.
inline q::Record vertex(int polygon, Word flags, std::string_view name, float y, float z, float radius = 0,
                        Word material = 1) {
    return item(101, material, polygon * 256 + flags, name, {y, z, radius});
}

inline q::Record circle(std::string_view name, float y, float z, float radius, Word material = 1) {
    return item(102, material, 0, name, {y, z, radius});
}

inline q::Record plate(std::string_view name, float y0, float z0, float y1, float z1, float thickness,
                       Word material = 1, float width = 0) {
    return item(103, material, 0, name, {y0, z0, y1, z1, thickness, width});
}

inline q::Record weld(std::string_view name, float y0, float z0, float y1, float z1, float size, Word material = 1) {
    return item(104, material, 0, name, {y0, z0, y1, z1, size});
}

inline q::Record group(Word number, Word second = 0) {
    return words({18, number, second});
}

/// A property record: number, integer value and reals.
inline q::Record property(Word number, Word value, std::initializer_list<float> reals = {}) {
    RecordBuilder builder(3);
    builder.integer(0, 90).integer(1, number).integer(2, value);
    std::size_t at = 3;
    for (const float real : reals) {
        builder.real(at++, real);
    }
    return builder.record();
}

/// A rule record for `slot` with the rule code, the reference numbers and up to three expressions.
inline q::Record rule(int slot, Word code, Word first, Word second = 0, Word third = 0,
                      std::initializer_list<std::string_view> expressions = {}) {
    RecordBuilder builder(30);
    builder.integer(0, 99)
        .integer(1, 100 + slot)
        .integer(2, code)
        .integer(3, first)
        .integer(4, second)
        .integer(5, third);
    std::size_t at = 6;
    for (const std::string_view expression : expressions) {
        const std::size_t characters = std::min<std::size_t>(expression.size(), 32);
        builder.text(at, characters, expression.substr(0, characters));
        at += 8;
    }
    return builder.record();
}

/// A variable record (type 97).
inline q::Record variable_record(std::string_view name, Word first, std::initializer_list<float> values,
                                 Word kind = 1) {
    RecordBuilder builder(8);
    builder.integer(0, 97).integer(1, first).integer(2, first + static_cast<Word>(values.size()) - 1).integer(3, kind);
    builder.text(4, 16, name);
    std::size_t at = 8;
    for (const float value : values) {
        builder.real(at++, value);
    }
    return builder.record();
}

/// Stores `records` as section `section` of database `index`.
inline void store_section(int index, int section, const std::vector<q::Record>& records) {
    q::databases().find(index)->replace({section_key_high, section}, records);
}

}  // namespace qvx::h::sections::fixtures
