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

/// One section point of a beam: a cross-section placed at abscissa `x` from the start node.
struct C_BEAMA {
    int section = 0;
    int flags = 0;
    int code = 0;
    float x = 0;
};

/// A beam (27-word records under 100/0, each followed by its section points).
struct C_BEAM : C_ELEMENT {
    Word REF = 0;   ///< below 0 the section extents are taken about the section's reference point
    Word AXIS = 0;  ///< the structural axis the beam lies on
    float BLEN = 0;
    std::array<float, 3> EX{};  ///< the beam axis
    std::array<float, 3> EY{};
    std::array<float, 3> EZ{};
    std::array<Word, 6> words14to19{};
    std::array<Word, 6> words21to26{};  ///< 21 and 22 the stations of the nodes on the axis
    int SECT_BEG = 0;
    int SECT_END = 0;
    int IPT_BEG = 0;  ///< the positions (from 1) of the start and end points in `SA`
    int IPT_END = 0;
    int CODE_BEG = 0;
    int CODE_END = 0;
    int CODE_PACK = 0;  ///< bits 0 to 6 the low bits of the start code, bits 7 to 13 those of the end code
    int NBITS_BEG = 0;  ///< the mapped degrees of freedom set in the start and end codes
    int NBITS_END = 0;
    float XS2 = 0;     ///< the abscissa of the second point, 0 with fewer than two
    float XSPEC1 = 0;  ///< the last point flagged 0x08 or 0x10, without and with 0x04
    float XSPEC2 = 0;
    float XMIN_SA = 0;
    float XMAX_SA = 0;
    std::array<float, 4> SBOX{};  ///< smallest and largest y, smallest and largest z of the section outlines
    std::vector<C_BEAMA> SA;      ///< the section points; empty with fewer than two
};

/// A truss or cable (13-word records under 150/0 and 160/0).
struct C_TRUS : C_ELEMENT {
    Word SECT = 0;
    Word word12 = 0;                   ///< word 12 of a record of 13 words
    std::array<Word, 5> words4to8{};   ///< words 4 to 8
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

/// A damper: its record (171/0) as stored, word 0 its number.
using CDAMP = std::array<Word, 14>;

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

/// The beams with their section points, start and end sections and search cubes. A negative count -n makes
/// room for n beams and rebuilds unconditionally. A beam whose points name no start marker without an end,
/// in a build that takes bit 0x20 as the marker, makes the build start again without markers.
int QDB_INI_BEAM(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
int QDB_INI_TRUS(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
int QDB_INI_CABL(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
int QDB_INI_SPRI(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
/// Dampers are kept as their records; a record shorter than 14 words keeps the defaults of its missing tail.
int QDB_INI_DAMP(std::optional<int> count = std::nullopt, std::optional<int> system = std::nullopt);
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
/// Forgets it when it belongs to `slot`, whose database was loaded again or closed.
void forget_section_check(int slot);

}  // namespace qvx::d::structure
