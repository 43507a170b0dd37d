#pragma once

// The element records of a structural system's index: each element's number, nodes and search cube, with the
// words of its database record, and their conversion from and to the database records.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::d::structure {

using q::Word;

/// What every element holds: its number, up to eight nodes (0 past the kind's count) and its search cube.
struct C_ELEMENT {
    int NR = 0;
    std::array<int, 8> NODES{};
    float R = 0;  ///< half the edge of the search cube; 0 when it was not computed
    std::array<float, 3> XM{};
    std::vector<int> SGRP_IDX;  ///< positions in the SGRP list of the SGRPs that hold the element
};

/// A truss or cable (13-word records under 150/0 and 160/0).
struct C_TRUS : C_ELEMENT {
    Word SECT = 0;
    Word word12 = 0;                  ///< word 12 of a record of 13 words
    std::array<Word, 5> words4to8{};  ///< words 4 to 8
    std::array<Word, 3> words9to11{};  ///< words 9 to 11 of a record of 12 words and more
    float RSECT = 0;                   ///< the outer extent of its cross-section
};

/// A spring (29-word records under 170/0).
struct C_SPRI : C_ELEMENT {
    Word word3 = 0;
    Word word28 = 0;
    Word word7 = 0;
    std::array<Word, 3> words4to6{};
    std::array<float, 3> DIR{};  ///< the spring's direction
    std::array<Word, 4> words8to11{};
    Word word12 = 0;
    float value13 = 0;  ///< word 13; a value not given (999.0) is 0, or 1e-12 beside a word 14 not given
    float value14 = 0;
    std::array<Word, 4> words15to18{};
    std::array<Word, 6> words19to24{0, 0, 0, 0x3F800000, 0x3F800000, 0x3F800000};  ///< defaults 0, 0, 0, 1, 1, 1
};

/// A quadrilateral or triangle (37-word records under 200/0).
struct C_QUAD : C_ELEMENT {
    std::array<Word, 6> MAT_WORDS{};  ///< words 5 to 10: the material, then the option bits at word 7
    std::array<float, 9> AXES{1, 0, 0, 0, 1, 0, 0, 0, 1};  ///< local x, y, z (the normal)
    float THICK = 0;
    std::array<float, 4> THICK_N{};
    std::array<Word, 2> words16to17{};
    Word OPT1 = 0;
    Word OPT2 = 0;
    std::array<float, 4> opt1_values{};
    std::array<float, 4> opt2_values{};

    Word MAT() const { return MAT_WORDS[0]; }
    Word QUAD_OPT() const { return MAT_WORDS[2]; }
};

/// A brick or tetrahedron (15-word records under 300/0); a tetrahedron has `NODES`[3] 0, its fourth node in
/// `NODES`[4].
struct C_BRIC : C_ELEMENT {
    Word MAT = 0;
    Word word10 = 0;
    std::array<Word, 4> words11to14{};
};

/// The element from its record; words the record lacks take their defaults. `tolerance` is the slot's `TOL`,
/// under which a quadrilateral's optional blocks count.
void GET_TRUSDATA(C_TRUS& element, std::span<const Word> record);
void GET_SPRIDATA(C_SPRI& element, std::span<const Word> record);
void GET_QUADDATA(C_QUAD& element, std::span<const Word> record, float tolerance);
void GET_BRICDATA(C_BRIC& element, std::span<const Word> record);

/// Writes the element into its record: all 13, 37 and 15 words; of a spring's 29 words all but word 28.
void PUT_TRUSDATA(const C_TRUS& element, std::span<Word, 13> record);
void PUT_SPRIDATA(const C_SPRI& element, std::span<Word, 29> record);
void PUT_QUADDATA(const C_QUAD& element, std::span<Word, 37> record);
void PUT_BRICDATA(const C_BRIC& element, std::span<Word, 15> record);

// The element tables of a slot. Each answers the index of the mapped system after the call, which is the
// current one. `count` absent: the slot's count from its groups; 0: release only. A table built from the
// unchanged key with room for `count` is kept. Elements beyond the count are reported (-100) and not stored.

int QDB_INI_TRUS(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
int QDB_INI_CABL(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
int QDB_INI_SPRI(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
/// With `octree` and the node octree built, every element also enters the slot's octree.
int QDB_INI_QUAD(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt,
                 bool octree = false);
int QDB_INI_BRIC(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt,
                 bool octree = false);

/// Whether section `section` exists in the database of `system` (status 2 and up): asked again only when the
/// (slot, section) pair changes, then reporting 10450 with `name` and (section, number) when it does not.
int QDB_INI_CHK_SECT(const char* name, int system, int section, int number);
/// Forgets the pair `QDB_INI_CHK_SECT` asked last.
void reset_section_check();

}  // namespace qvx::d::structure
