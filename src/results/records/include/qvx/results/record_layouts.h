#pragma once

// The byte layouts of the QDB records that the result transfer reads and the test fixtures write: the mesh,
// the structural elements and lines, materials, cross sections, load cases, results and the access log.
//
// A record is a list of 32-bit little-endian words: integers, single-precision reals, a few doubles (two
// words, the low half first) and texts of bytes in order, four to a word. Texts read by length are padded
// with blanks; the GUID texts end at their first NUL. Byte offsets in the comments count from the record's
// start. A layout is a plain aggregate: a new record starts value-initialised ({}), which also sets its kind
// where a layout has one. Records in a file may be shorter than their layout (older writers): read them with
// `from_bytes`, which gives the missing bytes as zero, and decide on the real length where it matters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qvx::results::records {

using Word = std::int32_t;

/// `Layout` from the first `size` bytes at `data`: bytes the record lacks read 0, bytes beyond the layout are
/// ignored.
template <class Layout>
Layout from_bytes(const void* data, std::size_t size) {
    static_assert(std::is_trivially_copyable_v<Layout>);
    unsigned char bytes[sizeof(Layout)] = {};
    if (data != nullptr) {
        std::memcpy(bytes, data, std::min(size, sizeof(Layout)));
    }
    Layout layout;
    std::memcpy(static_cast<void*>(&layout), bytes, sizeof(Layout));
    return layout;
}

/// Key highs. The key low is the number named beside each.
namespace key_high {
inline constexpr std::int32_t access_log = 0;            ///< low `access_log_low`
inline constexpr std::int32_t material = 1;              ///< low: the material number
inline constexpr std::int32_t cross_section = 9;         ///< low: the section number
inline constexpr std::int32_t system = 10;               ///< low `design_code_low`: the design code
inline constexpr std::int32_t groups = 11;               ///< low 0: the group counts
inline constexpr std::int32_t group_loadcases = 11;      ///< low: the load case number, the groups in it
inline constexpr std::int32_t loadcase = 12;             ///< low: the load case number
inline constexpr std::int32_t nodes = 20;                ///< low 0
inline constexpr std::int32_t constraints = 21;          ///< low 0
inline constexpr std::int32_t node_loads = 22;           ///< low: the load case number
inline constexpr std::int32_t node_results = 24;         ///< low: the load case number
inline constexpr std::int32_t structural_point = 30;     ///< low: the point number
inline constexpr std::int32_t structural_line = 31;      ///< low: the line number
inline constexpr std::int32_t group_list = 32;           ///< low: the group number
inline constexpr std::int32_t structural_volume = 33;    ///< low: the volume number
inline constexpr std::int32_t secondary_group = 37;      ///< low: the group number (from 1,000,000)
inline constexpr std::int32_t structural_elements = 39;  ///< low 0
inline constexpr std::int32_t storey_results = 88;       ///< low: the load case number
inline constexpr std::int32_t beams = 100;               ///< low 0
inline constexpr std::int32_t beam_results = 102;        ///< low: the load case number
inline constexpr std::int32_t beam_design = 104;         ///< low: the design case number
inline constexpr std::int32_t beam_stresses = 105;       ///< low: the load case number
inline constexpr std::int32_t reinforcement = 106;       ///< low: the design case number
inline constexpr std::int32_t beam_sections = 140;       ///< low 0
inline constexpr std::int32_t section_design = 144;      ///< low: the design case number
inline constexpr std::int32_t section_stresses = 145;    ///< low: the load case number
inline constexpr std::int32_t trusses = 150;             ///< low 0
inline constexpr std::int32_t truss_design = 154;        ///< low: the design case number
inline constexpr std::int32_t truss_stresses = 155;      ///< low: the load case number
inline constexpr std::int32_t cables = 160;              ///< low 0
inline constexpr std::int32_t cable_stresses = 165;      ///< low: the load case number
inline constexpr std::int32_t springs = 170;             ///< low 0
inline constexpr std::int32_t spring_worklaws = 174;     ///< low 0
inline constexpr std::int32_t point_springs = 177;       ///< low 0: springs of structural points by group
inline constexpr std::int32_t group_nodes = 178;         ///< low 0: nodes by element group
inline constexpr std::int32_t boundaries = 180;          ///< low 0
inline constexpr std::int32_t spring_results = 187;      ///< low: the load case number
inline constexpr std::int32_t quads = 200;               ///< low 0; low 1: the quad nodes of older writers
inline constexpr std::int32_t quad_forces = 210;         ///< low: the load case number
inline constexpr std::int32_t quad_nodes = 211;          ///< low 0
inline constexpr std::int32_t quad_node_forces = 211;    ///< low: the load case number (low 0: the quad nodes)
inline constexpr std::int32_t quad_layer_stresses = 212; ///< low: the load case number
inline constexpr std::int32_t quad_reinforcement = 220;  ///< low: the design case number
inline constexpr std::int32_t quad_node_reinforcement = 221;  ///< low: the design case number
inline constexpr std::int32_t bricks = 300;              ///< low 0
}  // namespace key_high

/// Key highs of the result records, one key per load case (design case for the design results), that the
/// catalogue names without describing their words: a load case tells whether it holds any of them.
namespace case_record_high {
inline constexpr std::int32_t base_sums = 23;
inline constexpr std::int32_t node_velocities = 25;
inline constexpr std::int32_t initial_node_displacements = 26;
inline constexpr std::int32_t total_node_displacements = 28;
inline constexpr std::int32_t constraint_forces = 29;
inline constexpr std::int32_t history_values = 85;
inline constexpr std::int32_t loadcase_history = 86;
inline constexpr std::int32_t beam_loads = 101;
inline constexpr std::int32_t further_beam_forces = 103;
inline constexpr std::int32_t beam_stiffnesses = 108;
inline constexpr std::int32_t beam_creep = 109;
inline constexpr std::int32_t pile_forces = 110;
inline constexpr std::int32_t hinge_results = 111;
inline constexpr std::int32_t moving_load_results = 112;
inline constexpr std::int32_t section_forces = 142;
inline constexpr std::int32_t section_stiffnesses = 148;
inline constexpr std::int32_t section_creep = 149;
inline constexpr std::int32_t truss_loads = 151;
inline constexpr std::int32_t truss_results = 152;
inline constexpr std::int32_t cable_loads = 161;
inline constexpr std::int32_t cable_results = 162;
inline constexpr std::int32_t spring_sums = 175;
inline constexpr std::int32_t boundary_results = 182;
inline constexpr std::int32_t boundary_sums = 183;
inline constexpr std::int32_t boundary_loadcase_values = 184;
inline constexpr std::int32_t pipe_results = 192;
inline constexpr std::int32_t quad_loads = 202;
inline constexpr std::int32_t quad_area_loads = 203;
inline constexpr std::int32_t further_quad_loads = 204;
inline constexpr std::int32_t quad_element_forces = 213;
inline constexpr std::int32_t quad_bedding = 214;
inline constexpr std::int32_t quad_reactions = 216;
inline constexpr std::int32_t quad_node_reactions = 217;
inline constexpr std::int32_t quad_stresses = 230;
inline constexpr std::int32_t quad_node_stresses = 231;
inline constexpr std::int32_t quad_element_stresses = 232;
inline constexpr std::int32_t quad_serviceability = 233;
inline constexpr std::int32_t quad_time_steps = 234;
inline constexpr std::int32_t quad_flow = 235;
inline constexpr std::int32_t quad_temperatures = 236;
inline constexpr std::int32_t brick_loads = 302;
inline constexpr std::int32_t brick_stresses = 310;
inline constexpr std::int32_t brick_node_stresses = 311;
inline constexpr std::int32_t brick_element_stresses = 312;
inline constexpr std::int32_t brick_flow = 313;
inline constexpr std::int32_t brick_temperatures = 314;
}  // namespace case_record_high

/// The key low of the access log.
inline constexpr std::int32_t access_log_low = 99;

// The access log, key (0, 99).

namespace access_kind {
inline constexpr Word info = 0;
inline constexpr Word title = 1;
}  // namespace access_kind

/// One program run that wrote to the database (kind 0).
struct AccessInfoRecord {
    Word kind = access_kind::info;
    Word acce;
    Word vers;
    Word nerr;
    Word nwarn;
    char program[32];  ///< byte 20
    Word unused_52_to_84[9];
    Word relvers;  ///< byte 88
};
static_assert(sizeof(AccessInfoRecord) == 92);

/// A title line of an access record (kind 1).
struct AccessTitleRecord {
    Word kind = access_kind::title;
    Word info_id;   ///< byte 4
    char head[64];  ///< byte 8
};
static_assert(sizeof(AccessTitleRecord) == 72);

// Materials, key (1, material number).

namespace material_kind {
inline constexpr Word name = 0;
inline constexpr Word data = 1;
}  // namespace material_kind

/// The material's name (kind 0).
struct MaterialNameRecord {
    Word kind = material_kind::name;
    Word type;            ///< byte 4
    Word material_class;  ///< byte 8
    char name[32];        ///< byte 12: up to 68 characters in longer records
};
static_assert(sizeof(MaterialNameRecord) == 44);

/// The material's values (kind 1). `material` 800 to 899 is a fluid, 1000 to 1999 concrete, 2000 to 2999
/// steel.
struct MaterialDataRecord {
    Word kind = material_kind::data;
    Word material;        ///< byte 4: the material kind
    Word material_class;  ///< byte 8
    float emod;           ///< byte 12
    float poisson;        ///< byte 16
    float gmod;           ///< byte 20
    float kmod;           ///< byte 24
    float gamma;          ///< byte 28; a fluid keeps its rho here
    float rho;            ///< byte 32; a fluid keeps its gamma here
    float alpha;          ///< byte 36
    /// Bytes 40 to 136: the further values of concrete and steel, by kind.
    float further[25];
};
static_assert(sizeof(MaterialDataRecord) == 140);
static_assert(offsetof(MaterialDataRecord, further) == 40);

// Cross sections, key (9, section number).

namespace section_kind {
inline constexpr Word values = 0;
inline constexpr Word t_beam = 10;
inline constexpr Word round = 11;
inline constexpr Word name = 19;
}  // namespace section_kind

/// Sub-kinds of a round section (`RoundSectionRecord::sub_kind`).
namespace round_section {
inline constexpr Word annular = 1;
inline constexpr Word tube = 2;
inline constexpr Word cable = 3;
}  // namespace round_section

/// The section values (kind 0).
struct SectionValuesRecord {
    Word kind = section_kind::values;
    Word material;                ///< byte 4
    Word reinforcement_material;  ///< byte 8
    float area;      ///< byte 12
    float shear_ay;  ///< byte 16
    float shear_az;  ///< byte 20
    float it;        ///< byte 24
    float iy;        ///< byte 28
    float iz;        ///< byte 32
    float iyz;       ///< byte 36
    float ys;        ///< byte 40: the centroid
    float zs;        ///< byte 44
    float ysc;       ///< byte 48: the shear centre
    float zsc;       ///< byte 52
};
static_assert(sizeof(SectionValuesRecord) == 56);

/// The whole values record of a section (kind 0), as the materials and sections module writes it: the
/// section values, then the material's moduli and unit weight that the design routines multiply them by.
struct SectionMainRecord {
    SectionValuesRecord values;
    float elastic_modulus;  ///< byte 56 (word 15)
    float shear_modulus;    ///< byte 60 (word 16)
    float unit_weight;      ///< byte 64 (word 17)
};
static_assert(sizeof(SectionMainRecord) == 68);
static_assert(offsetof(SectionMainRecord, elastic_modulus) == 56);
/// The name the design routines know the values record by.
using C900 = SectionMainRecord;

/// The longest section record the design routines read, in words.
inline constexpr std::size_t section_record_words = 131;

/// The kind of the extent record, which follows the values record when the section's outline is known.
inline constexpr Word section_extent_kind = 4;

/// The extent of a section (kind 4): the lower and upper bounds in its two directions.
struct SectionExtentRecord {
    Word kind = section_extent_kind;
    Word section_type;  ///< byte 4
    Word unused_8_to_12[2];
    float lower_first;   ///< byte 16 (word 5)
    float upper_first;   ///< byte 20
    float lower_second;  ///< byte 24
    float upper_second;  ///< byte 28
};
static_assert(sizeof(SectionExtentRecord) == 32);

/// The record of a section's type code: kind 90 with the sub-kind 4, the code behind them.
struct SectionTypeRecord {
    Word kind = 90;
    Word sub_kind = 4;
    Word type_code;  ///< byte 8
};
static_assert(sizeof(SectionTypeRecord) == 12);

/// A section's further values (kind 5): warping and shear values, section moduli and the polar moment.
struct SectionMoreValuesRecord {
    Word kind = 5;
    Word unused_4_to_8[2];
    float ayyy, ayyz, ayzz, azzz;  ///< byte 12
    float awy, awz, awyy, awzz;    ///< byte 28
    float cm, cms;                 ///< byte 44
    float w_min, w_max;            ///< byte 52
    float fysw, fzsw;              ///< byte 60
    float ipsc;                    ///< byte 68
};
static_assert(sizeof(SectionMoreValuesRecord) == 72);

/// The reinforcement layer kinds of `SectionLayerRecord::code` (its hundreds digit).
namespace layer_kind {
inline constexpr Word minimum = 1;
inline constexpr Word extra = 2;
inline constexpr Word sequential = 3;
}  // namespace layer_kind

/// A reinforcement layer (kind 9).
struct SectionLayerRecord {
    Word kind = 9;
    Word number;       ///< byte 4
    Word code;         ///< byte 8: layer kind × 100 + layer 0 to 9
    Word name;         ///< byte 12: four packed characters
    float lower_area;  ///< byte 16
    float upper_area;  ///< byte 20
    float total_area;  ///< byte 24
};
static_assert(sizeof(SectionLayerRecord) == 28);

/// What a section setting (kind 90) sets.
namespace section_setting {
inline constexpr Word output_unit = 0;
inline constexpr Word type = 4;
inline constexpr Word face = 7;
inline constexpr Word input_unit = 8;
}  // namespace section_setting

/// A section setting (kind 90): the setting, then its value (the face as a code below 5 or an angle).
struct SectionSettingRecord {
    Word kind = 90;
    Word setting;  ///< byte 4
    Word value;    ///< byte 8
};
static_assert(sizeof(SectionSettingRecord) == 12);

/// A construction stage from `from` to `to` (kind 18), with its title.
struct SectionStageRecord {
    Word kind = 18;
    Word from;       ///< byte 4, not 0
    Word to;         ///< byte 8
    Word title[17];  ///< byte 12: packed characters
};
static_assert(sizeof(SectionStageRecord) == 80);

/// The stage table of a section (kind 18 with 0 in word 1): (from, to) pairs in stage order.
struct SectionStageTableRecord {
    Word kind = 18;
    Word zero = 0;
    Word unused_8;
    Word pairs[62];  ///< byte 12: unused pairs 0
};
static_assert(sizeof(SectionStageTableRecord) == 260);

/// A point of a section polygon (kind 101).
struct SectionPolygonPointRecord {
    Word kind = 101;
    Word material;  ///< byte 4: negative for a hole
    Word code;      ///< byte 8: polygon id × 256 + flags
    Word name;      ///< byte 12: four packed characters, or a number below 0x20202020
    float y;        ///< byte 16
    float z;        ///< byte 20
    float radius;   ///< byte 24
    float shear[8];  ///< byte 28
    Word unused_60_to_68[2];
    float w17;  ///< byte 68
    Word unused_72_to_84[3];
    Word second_name;  ///< byte 84
    Word unused_88_to_96[2];
    float temperature;  ///< byte 96
};
static_assert(sizeof(SectionPolygonPointRecord) == 100);
static_assert(offsetof(SectionPolygonPointRecord, temperature) == 96);

/// A stress point of a section (kind 100).
struct SectionStressPointRecord {
    Word kind = 100;
    Word material;  ///< byte 4: 0 or less for a point without material
    Word flags;     ///< byte 8
    Word name;      ///< byte 12: four packed characters
    float y;        ///< byte 16
    float z;        ///< byte 20
    float effective_thickness;  ///< byte 24
    Word unused_28_to_72[11];
    float fixing;        ///< byte 72: above 0 fixed, below 0 free
    float sigma_design;  ///< byte 76
    float tau_design;    ///< byte 80
    Word text;           ///< byte 84
    Word unused_88_to_96[2];
    float temperature;  ///< byte 96
};
static_assert(sizeof(SectionStressPointRecord) == 100);
static_assert(offsetof(SectionStressPointRecord, fixing) == 72);

/// A circle of a section (kind 102): a round solid or, with a hole, a ring.
struct SectionCircleRecord {
    Word kind = 102;
    Word material;  ///< byte 4
    Word flags;     ///< byte 8
    Word name;      ///< byte 12
    float y;        ///< byte 16: the centre
    float z;        ///< byte 20
    float radius;   ///< byte 24: negative for a circle without material
    float hole;     ///< byte 28: the radius of the hole, 0 for none
};
static_assert(sizeof(SectionCircleRecord) == 32);

/// A reinforcement bar of a section (kind 200).
struct SectionBarRecord {
    Word kind = 200;
    Word material;  ///< byte 4
    Word flags;     ///< byte 8: the layer in its last digit
    Word name;      ///< byte 12
    float y;        ///< byte 16
    float z;        ///< byte 20
    Word unused_24;
    float temperature;  ///< byte 28
    float area;         ///< byte 32
    Word unused_36_to_44[2];
    float w11;       ///< byte 44
    float diameter;  ///< byte 48
    float w13;       ///< byte 52
};
static_assert(sizeof(SectionBarRecord) == 56);

/// A segment element of a section from (y1, z1) to (y2, z2): a panel (kind 103), a weld (104), a rectangle
/// element (190) or line reinforcement (201, 211, 221).
struct SectionSegmentRecord {
    Word kind;
    Word material;  ///< byte 4
    Word flags;     ///< byte 8
    Word name;      ///< byte 12
    float y1, z1;   ///< byte 16
    float y2, z2;   ///< byte 24
    float value;    ///< byte 32: thickness, width, or the bar area per length
    Word unused_36_to_44[2];
    float w11;       ///< byte 44
    float diameter;  ///< byte 48: of line reinforcement's bars
    float w13;       ///< byte 52
    float w14;       ///< byte 56
};
static_assert(sizeof(SectionSegmentRecord) == 60);

/// A rectangular T-beam (kind 10): 26 values from byte 12 on, height and width first.
struct TBeamSectionRecord {
    Word kind = section_kind::t_beam;
    Word unused_4_to_8[2];
    float values[26];
};
static_assert(sizeof(TBeamSectionRecord) == 116);
static_assert(offsetof(TBeamSectionRecord, values) == 12);

/// An annular section or a tube (kind 11, sub-kinds 1 and 2): their values from byte 12 on (ten of an
/// annular section, diameter and wall of a tube).
struct RoundSectionRecord {
    Word kind = section_kind::round;
    Word sub_kind;  ///< byte 4
    Word unused_8;
    float values[13];
};
static_assert(sizeof(RoundSectionRecord) == 64);

/// A cable (kind 11, sub-kind 3).
struct CableSectionRecord {
    Word kind = section_kind::round;
    Word sub_kind = round_section::cable;
    Word unused_8;
    float diameter;   ///< byte 12
    char strand[8];   ///< byte 16
    char grade[4];    ///< byte 24
    float values[9];  ///< bytes 28 to 60
};
static_assert(sizeof(CableSectionRecord) == 64);

/// The section's name (kind 19).
struct SectionNameRecord {
    Word kind = section_kind::name;
    Word unused_4_to_8[2];
    char name[256];  ///< byte 12; 255 characters are read
};
static_assert(sizeof(SectionNameRecord) == 268);

// Groups and load cases.

/// Kind codes of element groups.
namespace element_kind {
inline constexpr Word beam = 100;
inline constexpr Word truss = 150;
inline constexpr Word cable = 160;
inline constexpr Word spring = 170;
inline constexpr Word quad = 200;
inline constexpr Word brick = 300;
}  // namespace element_kind

/// One record of an element group under (11, 0): the group's own record (`element_kind` 0) with its range,
/// two values and its title, then one record for each element kind the group holds. Under (11, load case)
/// the same layout tells which kinds are active in that load case, by `flags`.
struct GroupRecord {
    Word group;
    Word element_kind;   ///< byte 4: the key high of the elements described, 0 the group's own record
    Word element_count;  ///< byte 8
    Word first_element;  ///< byte 12
    Word last_element;   ///< byte 16
    Word values[2];      ///< byte 20: the group's own record only
    Word flags;          ///< byte 28: (11, load case): 2 the kind is active, flags / 1024 the construction stage
    Word unused_32_to_84[14];
    Word title[17];  ///< byte 88: the group's own record only, packed text
};
static_assert(sizeof(GroupRecord) == 156);
static_assert(offsetof(GroupRecord, title) == 88);

/// One record of an element group in a load case, key (11, load case): the words of `GroupRecord` that tell
/// which kind is active, then the group's factors and energies in that load case.
struct GroupLoadcaseRecord {
    Word group;
    Word element_kind;   ///< byte 4
    Word element_count;  ///< byte 8
    Word first_element;  ///< byte 12
    Word last_element;   ///< byte 16
    Word unused_20_to_24[2];
    Word flags;            ///< byte 28: as `GroupRecord::flags`; 4, 8 and 32 further states of the kind
    float factors[3];      ///< byte 32: the stiffness, load and temperature factors
    Word unused_44;
    float groundwater;     ///< byte 48: the groundwater level
    Word unused_52;
    float energies[6];     ///< byte 56: total, compression, deviatoric, kinetic, potential and damping energy
    Word unused_80_to_152[19];
};
static_assert(sizeof(GroupLoadcaseRecord) == sizeof(GroupRecord));
static_assert(offsetof(GroupLoadcaseRecord, flags) == offsetof(GroupRecord, flags));
static_assert(offsetof(GroupLoadcaseRecord, energies) == 56);

/// The bit of `GroupRecord::flags` that marks a kind as active in a load case, and the factor of the
/// construction stage above it.
inline constexpr Word group_active_flag = 2;
inline constexpr Word group_stage_factor = 1024;

/// The first word of the record under (32, group) that lists the group's candidate structural areas, each
/// a word after it.
inline constexpr Word group_list_kind = 998;

/// The design code of the project, key (10, `design_code_low`): the record with identifier 0. Older writers
/// wrote only the first 14 or 15 words, where word 15 held the height; the design routines read word 19 only
/// from a whole record.
inline constexpr std::int32_t design_code_low = 1;

struct DesignCodeRecord {
    Word identifier;       ///< 0 for this record
    Word enumeration;      ///< byte 4: the code family (`IDC`)
    Word country;          ///< byte 8: the dialling code, or 1000 + the national code
    Word identifier_code;  ///< byte 12: a number or a code word (`IDCODE`)
    Word year;             ///< byte 16
    Word code_class;       ///< byte 20: a number, or a code word (above four blanks)
    char code_name[16];    ///< byte 24: blank-padded; a first word of 0 means none
    Word wind_class;       ///< byte 40
    Word snow_class;       ///< byte 44
    Word seismic_class;    ///< byte 48
    float gravity;         ///< byte 52
    float old_height;      ///< byte 56: the height above sea level in records of 15 to 18 words
    float unused_60;
    float longitude;  ///< byte 64
    float latitude;   ///< byte 68
    float height;     ///< byte 72: the height above sea level in whole records
};
static_assert(sizeof(DesignCodeRecord) == 76);
static_assert(offsetof(DesignCodeRecord, height) == 72);
/// The name the design routines know the design record by.
using CSYST_DES = DesignCodeRecord;

/// The control record of a load case, key (12, load case number): its first record, ahead of its loads and
/// trains. Kinds 0 to 9 are load case records. A factor field below 0 is not given (-99999 as the writers
/// store it): the factor of the load case's action applies. Two fields hold a pair of factors, packed as
/// a + 0.0001 b (a rounded to 0.001, 0 <= b < 10).
struct LoadcaseRecord {
    Word kind;
    Word ityp;     ///< byte 4: the action, as an action identifier; 0 or less none
    Word theo;     ///< byte 8: the calculation theory
    Word iba[2];   ///< byte 12: the construction stages at the begin and at the end
    Word plc;      ///< byte 20: the primary load case
    Word rpar;     ///< byte 24: the time value; the natural frequency of an eigenvalue load case
    float psi0;    ///< byte 28: psi0; the modal damping of an eigenvalue load case
    float psi1;    ///< byte 32: psi1 and psi1', packed
    float psi2;    ///< byte 36
    float fact;    ///< byte 40: the factor of forces and moments; 0 reads as 1
    float facx;    ///< byte 44: the dead-load factors, each divided by `fact` when that is not 0
    float facy;
    float facz;
    Word rx;       ///< byte 56: three more values of an eigenvalue load case
    Word ry;
    Word rz;
    float cri1;    ///< byte 68: the evaluation criteria
    float cri2;
    float cri3;
    float gam1;    ///< byte 80: gamma-u and gamma-a, packed
    float gam2;    ///< byte 84: gamma-f
    /// Byte 88: the program that defined the load case. When the first word is 2^24 or more, 24 characters
    /// of packed text (name and version), then the writer's version number and a second number; a smaller
    /// first word is an older packed name without a version.
    Word name[8];
    char rtex[68];  ///< byte 120: the title
};
static_assert(sizeof(LoadcaseRecord) == 188);
static_assert(offsetof(LoadcaseRecord, name) == 88);
static_assert(offsetof(LoadcaseRecord, rtex) == 120);
/// The names the design routines know the load case record by.
using C1200 = LoadcaseRecord;
using CLC_CTRL = LoadcaseRecord;
using tagQDB_LC_CTRL = LoadcaseRecord;
/// The title characters the transfer into FEA projects takes of `LoadcaseRecord::rtex`.
inline constexpr std::size_t loadcase_transfer_title_characters = 32;
/// The first word of `LoadcaseRecord::name` from which it holds plain text with a version.
inline constexpr Word loadcase_creator_text_from = 1 << 24;
/// Whether `LoadcaseRecord::name` holds plain text with a version: its fourth byte is not 0. A word whose fourth
/// byte is part of a UTF-8 character reads as negative and is text too.
constexpr bool creator_is_text(Word first_word) {
    return static_cast<std::uint32_t>(first_word) >= static_cast<std::uint32_t>(loadcase_creator_text_from);
}
inline constexpr Word last_loadcase_kind = 9;

/// One load of a load case, under key (12, load case) behind the control record or under the key of an
/// element family (23, 101, 151, 161, 176, 183, 201, 202, 203, 302) and the load case: the kind first, the
/// rest by key and kind. A reader's buffer takes the longest load record.
struct LoadDataRecord {
    Word kind;
    Word words[1025];  ///< byte 4: word 2 onward
};
static_assert(sizeof(LoadDataRecord) == 4104);
using QDB_LC_DATA = LoadDataRecord;

/// Record kinds of a traffic load train under key (12, load case): its head first, then its load items.
namespace train_kind {
inline constexpr Word head = 300;
inline constexpr Word item = 301;
}  // namespace train_kind

/// The number of values of a train head or load item.
inline constexpr std::size_t train_value_count = 28;

/// One element of a traffic load train as callers exchange it: the head (element 0 of a train) or a load item.
/// The stored record is words 1 to 31 (`stored_train_words`): 3 integers and 28 reals. Word 0 belongs to the
/// caller; the readers never write it and the writer does not store it.
struct TrainRecord {
    Word caller_word;
    Word kind;   ///< byte 4: `train_kind`
    Word type;   ///< byte 8: a head's train type number; an item's kind bits
    Word flags;  ///< byte 12: a head's flag bits; 0 in an item
    /// Byte 16: a head's train parameters, an item's values (load value, transverse positions, forces,
    /// lengths and widths).
    float P[train_value_count];
};
static_assert(sizeof(TrainRecord) == 128);
static_assert(offsetof(TrainRecord, kind) == 4);
static_assert(offsetof(TrainRecord, type) == 8);
static_assert(offsetof(TrainRecord, flags) == 12);
static_assert(offsetof(TrainRecord, P) == 16);
using tagQDB_LC_TRAI = TrainRecord;
/// The words of a stored train record: `TrainRecord` from `kind` on.
inline constexpr std::size_t stored_train_words = 31;
/// The words of a train item written by older programs, which had 24 values.
inline constexpr std::size_t older_train_item_words = 27;

// Actions: the project's action list under (10, 1) behind the design record, and one action's own record
// under (14, code word of its full code).

/// The key high of the action records of their own.
inline constexpr std::int32_t action_key_high = 14;
/// The record kind of an action; other kinds under (10, 1) are not actions.
inline constexpr Word action_record_kind = 1;

/// An action with its partial safety and combination factors. A code word holds four characters, the first
/// in the lowest byte, blank-padded. A negative psi asks for the factor of the site (snow).
struct ActionRecord {
    Word kind = action_record_kind;
    Word code;         ///< byte 4: the main code ("Q   " of "Q_A")
    Word class_group;  ///< byte 8: bits 0 to 3 the class, bits 4 to 7 the group (1 to 5); below 16 no group yet
    float gamma_u;     ///< byte 12: unfavourable
    float gamma_f;     ///< byte 16: favourable
    float psi0;        ///< byte 20
    float psi1;
    float psi2;
    float psi1s;    ///< byte 32: psi1'
    float gamma_a;  ///< byte 36: accidental
    Word part_code;  ///< byte 40: the part code ("A   " of "Q_A"); 0 none
    /// Byte 44: the title. Stored: 0 and 64 characters of text behind it, a title number from 1 to 999, or
    /// 68 characters of text. Handed to callers: always 68 characters.
    Word title[17];
};
static_assert(sizeof(ActionRecord) == 112);
static_assert(offsetof(ActionRecord, part_code) == 40);
using CLC_ACT = ActionRecord;
using tagQDB_LC_ACT = ActionRecord;

// Superpositions and combinations under key high 14: the superposition list (14, 0), combinations (14, 1 to
// 999999) and actions (14, code word). A component name is four packed characters.

/// The marker in word 0 of a superposition record of the newer layout.
inline constexpr Word superposition_marker = 200806;
inline constexpr int superposition_entry_count = 10;

/// One component of a superposition record: a code (below 0 ends the record's components) and its name.
struct SuperpositionEntry {
    Word code;
    Word unused;
    Word name;
};
static_assert(sizeof(SuperpositionEntry) == 12);

/// A superposition record of the older layout: word 0 its number (below 9999), or 0 when it continues the
/// superposition of the record before.
struct SuperpositionRecordOld {
    Word number;
    Word combination;  ///< byte 4: 0 every combination, below 0 none
    Word first_max;    ///< byte 8: the first result load case of the maxima
    Word first_min;    ///< byte 12: the first result load case of the minima
    Word link;         ///< byte 16
    Word unused[5];
    SuperpositionEntry entries[superposition_entry_count];  ///< byte 40
    Word rest[161];
};
static_assert(sizeof(SuperpositionRecordOld) == 804);
static_assert(offsetof(SuperpositionRecordOld, entries) == 40);

/// A superposition record of the newer layout: word 0 `superposition_marker` (or 0 for a continuation).
struct SuperpositionRecordNew {
    Word marker;
    Word number;       ///< byte 4: its sign has no meaning
    Word combination;  ///< byte 8
    Word first_max;    ///< byte 12
    Word first_min;    ///< byte 16
    Word unused_20;
    Word link;  ///< byte 24
    Word unused[6];
    SuperpositionEntry entries[superposition_entry_count];  ///< byte 52
    Word rest[158];
};
static_assert(sizeof(SuperpositionRecordNew) == 804);
static_assert(offsetof(SuperpositionRecordNew, entries) == 52);

/// The kinds of the records of a combination (14, k), in word 0.
namespace combination_kind {
inline constexpr Word action = 1;    ///< `value` is an action code word
inline constexpr Word loadcase = 2;  ///< `value` is a load case; 0 or less the action of the record before
}  // namespace combination_kind

/// A record of combination k: the header (the first with `kind` 0 or less), or a member.
struct CombinationRecord {
    Word kind;
    Word value;          ///< byte 4: header: the mode (below 0 automatic, 0 manual, above 0 semi-automatic)
    Word type;           ///< byte 8: header: bits 0 to 6 the type code, bit 7 the variant
    Word loadcase_type;  ///< byte 12: header: the load-case type of its results, 0 for none
    char title[68];      ///< byte 16: header: the title
};
static_assert(sizeof(CombinationRecord) == 84);

// Other records the flat result functions read.

/// The system record (10, 0).
struct SystemMainRecord {
    Word code;           ///< the problem and system type
    Word axis_code;      ///< byte 4: the signed gravity axis
    Word node_count;     ///< byte 8
    Word highest_node;   ///< byte 12
    Word group_divisor;  ///< byte 16
    Word result_bits;    ///< byte 20
    float box[6];        ///< byte 24: minimum x, y, z, then maximum x, y, z
    Word rest[76];
};
static_assert(sizeof(SystemMainRecord) == 352);

/// A spring (170, 0). Older writers stop after `values` (44 bytes) or `option` (48 bytes); the second
/// direction is there from 112 bytes on.
struct SpringRecord {
    Word number;
    Word node;         ///< byte 4
    Word second_node;  ///< byte 8: the other node of a coupling spring, 0 for a support spring
    Word reference;    ///< byte 12: stored when above 0
    float direction[3];  ///< byte 16
    float value;         ///< byte 28
    float stiffness[3];  ///< byte 32: 999 stands for none
    Word option;         ///< byte 44
    Word unused_48_to_96[13];
    float second_direction[3];  ///< byte 100
    Word unused_112;
};
static_assert(sizeof(SpringRecord) == 116);
static_assert(offsetof(SpringRecord, second_direction) == 100);

/// The work law of a spring (174, 0), in spring order: only the spring's number is read here.
struct SpringWorklawRecord {
    Word spring;
    Word unused_4_to_16[4];
};
static_assert(sizeof(SpringWorklawRecord) == 20);

/// The record kind of a material's bedding.
inline constexpr Word bedding_material_kind = 7;

/// The bedding of a material (1, material), a record of kind 7.
struct MaterialBeddingRecord {
    Word kind = bedding_material_kind;
    Word named_material;  ///< byte 4: a material whose bedding applies too
    Word unused;
    float bedding[2];  ///< byte 12
    Word rest[7];
};
static_assert(sizeof(MaterialBeddingRecord) == 48);

/// A node mass of classes (172, 0) and (172, 1), sorted by node.
struct NodeMassRecord {
    Word node;
    Word mass_class;   ///< byte 4: 0 and 1 the masses themselves, 2 the other part
    float values[16];  ///< byte 8: nine values, then seven
};
static_assert(sizeof(NodeMassRecord) == 72);

/// A node mass of (172, 2) and of the key lows above 1000, sorted by node.
struct NodeMassShortRecord {
    Word node;
    float values[6];  ///< byte 4
};
static_assert(sizeof(NodeMassShortRecord) == 28);

/// The stored 3D view of the animation viewer (18, -1).
struct ViewSettingRecord {
    Word direction;    ///< 1 +X, 2 +Y, -1 -X, -2 -Y, -3 -Z, any other +Z
    Word perspective;  ///< byte 4: on when above 0
    Word unused[8];
    float point_a[3];  ///< byte 40
    float point_b[3];  ///< byte 52
    Word rest[7];
};
static_assert(sizeof(ViewSettingRecord) == 92);
static_assert(offsetof(ViewSettingRecord, point_a) == 40);

// The mesh.

/// A node, key (20, 0).
struct NodeRecord {
    Word number;
    Word position;  ///< byte 4: 1 and up
    Word fixity;    ///< byte 8: bit k - 1 fixes degree of freedom k
    Word flags;     ///< byte 12
    float x;        ///< byte 16
    float y;
    float z;
};
static_assert(sizeof(NodeRecord) == 28);

/// A beam, key (100, 0). A record whose number is 0 places a section along the beam before it instead.
struct BeamRecord {
    Word number;
    Word node0;        ///< byte 4
    Word node1;        ///< byte 8
    Word reference;    ///< byte 12
    float length;      ///< byte 16
    float local_x[3];  ///< byte 20
    float local_y[3];  ///< byte 32
    float local_z[3];  ///< byte 44
    float eccentricity[6];  ///< byte 56: at the start x, y, z, then at the end
    Word line;       ///< byte 80: the structural line, 0 for none; the result readers call it the reference
    float station0;  ///< byte 84: the stations of the two nodes on the line (the spars at begin and end)
    float station1;
    Word unused_92_to_104[4];
};
static_assert(sizeof(BeamRecord) == 108);
static_assert(offsetof(BeamRecord, line) == 80);
/// The beam records from this length on have all they need; shorter ones take `BeamCompletionRecord`.
inline constexpr std::size_t beam_complete_bytes = 56;

/// A result station of the beam record before it, key (100, 0), number word 0.
struct BeamStationRecord {
    Word zero = 0;
    Word section;  ///< byte 4
    Word flags;    ///< byte 8: 0x20 at a node of the beam
    Word hinges;   ///< byte 12: the released degrees of freedom in the low 7 bits
    float x;       ///< byte 16: along the beam
};
static_assert(sizeof(BeamStationRecord) == 20);

/// What older writers keep of a short beam record apart, key (100, 1), in beam order.
struct BeamCompletionRecord {
    Word number;
    float length;    ///< byte 4: word 4 of the beam record
    float local[9];  ///< byte 8: words 5 to 13 of the beam record
};
static_assert(sizeof(BeamCompletionRecord) == 44);

/// The head of a beam's section layout, key (140, 0), followed by its `BeamSectionPositionRecord`s.
struct BeamSectionHeadRecord {
    Word beam;  ///< above 0
    Word unused_4_to_16[3];
    float value;  ///< byte 16
    Word unused_20_to_116[24];
};
static_assert(sizeof(BeamSectionHeadRecord) == 116);

/// A section position along the beam of the head before it, key (140, 0), word 0 = 0.
struct BeamSectionPositionRecord {
    Word zero = 0;
    Word section;    ///< byte 4
    Word word2;      ///< byte 8
    Word word3;      ///< byte 12
    float x;         ///< byte 16: along the beam
    float local[9];  ///< byte 20: the local system, row by row
    Word words_14_to_16[3];
    Word words_17_to_22[6];
    Word words_23_to_26[4];
    Word words_27_to_28[2];
};
static_assert(sizeof(BeamSectionPositionRecord) == 116);
static_assert(offsetof(BeamSectionPositionRecord, words_14_to_16) == 56);

/// A truss, key (150, 0), or a cable, key (160, 0): a bar between two nodes along its direction.
struct BarRecord {
    Word number;
    Word node0;         ///< byte 4
    Word node1;         ///< byte 8
    Word section;       ///< byte 12
    float direction[3];  ///< byte 16: the local x axis
    float length;        ///< byte 28
    Word unused_32_to_52[5];
};
static_assert(sizeof(BarRecord) == 52);

/// A quad or, with `nodes[3]` 0, a triangle, key (200, 0).
struct QuadRecord {
    Word number;
    Word nodes[4];  ///< bytes 4 to 16
    Word material;  ///< byte 20
    Word option;    ///< byte 24: above 0 marks a quad the readers report as a common bit
    /// Byte 28: the group in its upper bits (the word / 8192, rounded down) and option bits below.
    Word group_word;
    Word unused_32_to_40[3];
    float thickness;          ///< byte 44
    float node_thickness[4];  ///< byte 48
    float bedding[2];  ///< byte 64: the bedding values; both 0 for none
    float axes[9];     ///< byte 72: local x, y and z (the normal)
    Word unused_108_to_144[10];
};
static_assert(sizeof(QuadRecord) == 148);
static_assert(offsetof(QuadRecord, group_word) == 28);

/// The factor of the group in `QuadRecord::group_word`.
inline constexpr Word quad_group_factor = 8192;

/// The data record of one quad node under (211, 0) or (200, 1): it follows a header record of words
/// -(group * 1000 + count), node, quad numbers ...; `kind` is 0 or more.
struct QuadNodeDataRecord {
    Word kind;
    Word unused_4;
    float thickness;  ///< byte 8
    float axes[9];    ///< byte 12: the local system at the node
};
static_assert(sizeof(QuadNodeDataRecord) == 48);

/// A node constraint (21, 0). The code is group * 10000 + type; an equation (type 99) is written
/// differently, as pairs of node and degree-of-freedom code from word 1, followed by a record of factors.
struct ConstraintRecord {
    Word code;
    Word node;          ///< byte 4: its sign matters for an equation only
    Word reference[2];  ///< byte 8: the reference nodes, 0 none
    float direction[3];  ///< byte 16: need not be of unit length
    float value;         ///< byte 28
};
static_assert(sizeof(ConstraintRecord) == 32);
inline constexpr Word constraint_group_factor = 10000;
inline constexpr Word constraint_equation_type = 99;

/// A brick (300, 0): eight nodes, 0 for none. Records of 40 bytes end before `option`.
struct BrickRecord {
    Word number;
    Word nodes[8];  ///< byte 4
    Word value;     ///< byte 36
    Word option;    ///< byte 40
    Word unused_44_to_56[4];
};
static_assert(sizeof(BrickRecord) == 60);

/// A range of boundary elements (180, 0) along the nodes first, first + step, ... up to last.
struct BoundaryRecord {
    Word number;
    Word first_node;  ///< byte 4
    Word last_node;   ///< byte 8
    Word step;        ///< byte 12: below 0 walks downward
    Word type;        ///< byte 16: the support type is type mod 100
    Word flags;       ///< byte 20: bits 0 and 1 the axis the value varies along: 0 the chain, 1 x, 2 y, 3 z
    float value[2];   ///< byte 24: at the first and at the last node
    float direction[3];  ///< byte 32
    Word unused_44_to_108[17];
};
static_assert(sizeof(BoundaryRecord) == 112);

// Structural elements, key (39, 0): a main record (point, line or area) and the records of that element
// after it.

namespace element_record {
inline constexpr Word point = 0;
inline constexpr Word unused = 1;
inline constexpr Word line = 100;
inline constexpr Word line_beam = 101;
inline constexpr Word segment = 193;
inline constexpr Word area = 200;
inline constexpr Word guid = 999;
}  // namespace element_record

/// A structural point (main record).
struct PointElementRecord {
    Word kind = element_record::point;
    Word number;  ///< byte 4
    Word unused_8_to_36[8];
    float x;  ///< byte 40
    float y;
    float z;
    Word unused_52_to_180[33];
};
static_assert(sizeof(PointElementRecord) == 184);

/// A structural line (main record).
struct LineElementRecord {
    Word kind = element_record::line;
    Word number;  ///< byte 4
    Word unused_8_to_96[23];
    char name[32];  ///< byte 100
    Word unused_132_to_164[9];
};
static_assert(sizeof(LineElementRecord) == 168);
static_assert(offsetof(LineElementRecord, name) == 100);

/// A structural area (main record).
struct AreaElementRecord {
    Word kind = element_record::area;
    Word number;  ///< byte 4
    Word unused_8_to_36[8];
    float thickness;  ///< byte 40
    Word unused_44_to_188[37];
};
static_assert(sizeof(AreaElementRecord) == 192);

/// A straight piece of an element's geometry, in double precision.
struct SegmentElementRecord {
    Word kind = element_record::segment;
    Word unused_4_to_60[15];
    double from[3];  ///< byte 64
    double to[3];    ///< byte 88
};
static_assert(sizeof(SegmentElementRecord) == 112);
static_assert(offsetof(SegmentElementRecord, from) == 64);

/// The beam data of a structural line.
struct LineBeamElementRecord {
    Word kind = element_record::line_beam;
    Word unused_4_to_8[2];
    Word section;  ///< byte 12
    Word unused_16_to_100[22];
};
static_assert(sizeof(LineBeamElementRecord) == 104);

/// A record that the transfer passes over.
struct UnusedElementRecord {
    Word kind = element_record::unused;
    Word unused_4_to_40[10];
};
static_assert(sizeof(UnusedElementRecord) == 44);

/// The main record of a structural area as the element readers take it (word 0 = 0; a geometry area's main
/// record is another one).
struct AreaHeadRecord {
    Word kind = 0;
    Word unused_4_to_16[4];
    Word code;  ///< byte 20: the boundary-condition code
    Word unused_24_to_64[11];
    Word title[17];  ///< byte 68
};
static_assert(sizeof(AreaHeadRecord) == 136);
static_assert(offsetof(AreaHeadRecord, title) == 68);

/// The main record of a structural volume (33, volume).
struct VolumeHeadRecord {
    Word kind = 0;
    Word unused_4_to_16[4];
    Word code;       ///< byte 20
    Word title[17];  ///< byte 24
};
static_assert(sizeof(VolumeHeadRecord) == 92);

/// The main record of a secondary group (37, group).
struct SecondaryGroupHeadRecord {
    Word kind = 0;
    Word type;       ///< byte 4
    Word bits;       ///< byte 8
    Word title[17];  ///< byte 12
};
static_assert(sizeof(SecondaryGroupHeadRecord) == 80);

/// The GUID of a structural element, also the last record of a structural line's key (31, line).
struct GuidRecord {
    Word kind = element_record::guid;
    char guid[144];  ///< byte 4, up to the first NUL
};
static_assert(sizeof(GuidRecord) == 148);

// Results.

/// The result of a node in a load case, key (24, load case number). A record of exactly 60 bytes carries
/// the support forces and moments; one of `node_result_short_size` bytes has none.
struct NodeResultRecord {
    Word node;
    float displacement[3];  ///< byte 4: ux, uy, uz
    float rotation[4];      ///< byte 16: urx, ury, urz, urb
    float support[7];       ///< byte 32: px, py, pz, mx, my, mz, mb
};
static_assert(sizeof(NodeResultRecord) == 60);
inline constexpr std::size_t node_result_short_size = offsetof(NodeResultRecord, support);

/// The result of a beam at a station in a load case, key (102, load case number). A record of W words (W
/// from 11 to 23) gives its first W - 10 optional values.
struct BeamResultRecord {
    Word beam;
    float x;             ///< byte 4: the station along the beam
    float n;             ///< byte 8: the normal force
    float forces[6];     ///< byte 12: vy, vz, mt, my, mz, mb
    float optional[13];  ///< byte 36 (word 9): mt2, ux, uy, uz, rx, ry, rz, twisting, mt3 and four beddings
    Word unused_88;      ///< the last word of a full record, which no reader takes
};
static_assert(sizeof(BeamResultRecord) == 92);
/// What a beam result's length W in words is counted from: it gives W - 10 optional values. The optional
/// values start at word 9, so this is one more than the words before them, and a record of 10 words, which
/// holds the first optional word, still gives none.
inline constexpr std::size_t beam_result_fixed_words = 10;
/// The longest beam result that gives optional values: W = 23 gives all thirteen.
inline constexpr std::size_t beam_result_largest_words = 23;

/// The stresses of a beam at a station in a load case, key (105, load case number); those of external beam
/// sections under 145, of trusses under 155 and of cables under 165 have the same layout. A record whose
/// `element` is 0 holds the largest values of the records after it.
struct BeamStressRecord {
    Word element;
    /// Byte 4: what the stresses belong to: a number below 1024 a point of the section; 1024, 2048 or 3072
    /// plus a number the stresses of the kinds m, t (tendons) and r (reinforcement); four characters a stress
    /// point by name, or with "|" first a shear cut.
    Word point;
    float x;            ///< byte 8: the station along the element
    float sigma_lower;  ///< byte 12: the smallest normal stress
    float sigma_upper;  ///< byte 16: the largest normal stress
    float sigma;        ///< byte 20: the normal stress
    float tau;          ///< byte 24: the shear stress
    float sigma_v;      ///< byte 28: the comparison stress
    float sigma_range;  ///< byte 32: the range of the normal stress
    float tau_range;    ///< byte 36: the range of the shear stress
};
static_assert(sizeof(BeamStressRecord) == 40);

/// The reinforcement of a beam at a station in a design case, key (106, design case number).
struct ReinforcementRecord {
    Word beam;
    Word flag;                 ///< byte 4: the cross-section number; a record holds a result when it is 1 or more
    float x;                   ///< byte 8
    float total_longitudinal;  ///< byte 12
    float total_torsional;     ///< byte 16
    float longitudinal_layers[10];  ///< byte 20: the longitudinal reinforcement of layers 0 to 9
    float shift_rule_offset;        ///< byte 60
    float max_content_shear;        ///< byte 64
};
static_assert(sizeof(ReinforcementRecord) == 68);

/// A load at a node in a load case, key (22, load case number).
struct NodeLoadRecord {
    Word node;         ///< negative for a load of the second form, which reading turns into code 20000 + kind
    Word code;         ///< byte 4: the load's kind times 10000, or 9999
    float values[2];   ///< byte 8: the two values the load factor of the load case scales
    float further[5];  ///< byte 16
};
static_assert(sizeof(NodeLoadRecord) == 36);

/// The result of a storey level in a load case, key (88, load case number). Reading adds the lengths of the
/// shear, displacement and drift vectors in the plane of the storey behind the record.
struct StoreyResultRecord {
    Word storey;
    Word kind;            ///< byte 4: 0 for the storey's own result
    float level;          ///< byte 8
    float height;         ///< byte 12
    float shear[2];       ///< byte 16: the storey shear in x and y
    float pz;             ///< byte 24: the vertical load
    float moment[3];      ///< byte 28: mx, my, mz
    float displacement[3];  ///< byte 40: ux, uy, uz
    float rotation;       ///< byte 52: about z
    float drift[2];       ///< byte 56: the interstorey drift in x and y
};
static_assert(sizeof(StoreyResultRecord) == 64);
static_assert(offsetof(StoreyResultRecord, displacement) == 40);

/// The result of a spring in a load case, key (187, load case number). Reading adds the force, moment and
/// displacement as vectors along the spring's axis behind the record.
struct SpringResultRecord {
    Word spring;
    float force;                 ///< byte 4: along the spring's axis
    Word unused_8;
    float force_components[3];   ///< byte 12: added to the force along the axis
    float moment;                ///< byte 24: about the spring's axis
    float displacement;          ///< byte 28: along the spring's axis
    Word unused_32;
    float displacement_components[3];  ///< byte 36: added to the displacement along the axis
};
static_assert(sizeof(SpringResultRecord) == 48);

/// The forces of a quad per unit width in a load case, key (210, load case number), in the quad's local axes:
/// membrane forces, moments and transverse shear forces. A load case that also holds records under key high
/// 215 was not analysed linearly, and no stresses are derived from it.
struct QuadForceRecord {
    Word quad;
    float nx, ny, nxy;    ///< byte 4
    float mxx, myy, mxy;  ///< byte 16
    float vx, vy;         ///< byte 28
};
static_assert(sizeof(QuadForceRecord) == 36);

/// The same forces at a node of a quad group, key (211, load case number).
struct QuadNodeForceRecord {
    Word group;
    Word node;            ///< byte 4
    float nx, ny, nxy;    ///< byte 8
    float mxx, myy, mxy;  ///< byte 20
    float vx, vy;         ///< byte 32
};
static_assert(sizeof(QuadNodeForceRecord) == 40);

/// The stresses of one layer of a layered quad in a load case, key (212, load case number). The layers of a
/// quad follow one another from the face at -1 to the face at +1; a record of quad 0 holds the largest values
/// of the records after it.
struct QuadLayerStressRecord {
    Word quad;
    Word layer;             ///< byte 4: the layer number
    float position;         ///< byte 8: the relative fibre position, -1 (top face) to +1 (bottom face)
    float sigx, sigy, tau;  ///< byte 12
};
static_assert(sizeof(QuadLayerStressRecord) == 24);

/// The values of a quad reinforcement record, behind its element or node words. Amounts are areas per unit
/// width; a direction is four characters ("   X", "   Y", "   0", "  90", "****" for a failed layer, or a number
/// of degrees). The readers complete the record behind these words.
struct QuadReinforcementValues {
    float aso, asoq, asu, asuq;  ///< first and second layer at the top, then at the bottom
    float asoi, asui;            ///< the third layer at the top and at the bottom
    float shear;                 ///< above 999990 marks a failed shear design
    Word unused[2];
    Word direction_aso, direction_asoq, direction_asu, direction_asuq, direction_asoi, direction_asui;
    float asbend[6];  ///< the bending reinforcement of the six layers
    float asplus[6];  ///< additional reinforcement
    float asposs[6];  ///< the reinforcement in place
    float bmom[6];    ///< the design moments
};
static_assert(sizeof(QuadReinforcementValues) == 156);

/// The reinforcement of a quad in a design case, key (220, design case number). A record of quad 0 holds the
/// largest values of the records after it.
struct QuadReinforcementRecord {
    Word quad;
    QuadReinforcementValues values;  ///< byte 4
};
static_assert(sizeof(QuadReinforcementRecord) == 160);

/// The reinforcement at a node of a quad group, key (221, design case number): the element form with every
/// value one word later. A record of group 0 and node 0 holds the largest values of the records after it.
struct QuadNodeReinforcementRecord {
    Word group;
    Word node;                       ///< byte 4
    QuadReinforcementValues values;  ///< byte 8
};
static_assert(sizeof(QuadNodeReinforcementRecord) == 164);
static_assert(offsetof(QuadNodeReinforcementRecord, values.direction_aso) == 44);

/// A reinforcement record that also gives the transverse reinforcement of up to 14 shear layers, a pair a
/// layer: its torsional share, then its total. Reading completes it to 15 layers, the shift rule and the
/// largest content first.
struct ReinforcementLayersRecord {
    ReinforcementRecord common;
    float shear_layers[14][2];  ///< byte 68
};
static_assert(sizeof(ReinforcementLayersRecord) == 180);

/// The design of a beam at a station in a design case, key (104, design case number); the designs of external
/// beam sections (144) and trusses (154) are laid out alike. A first record of beam 0 holds the largest values
/// of the records after it. With `forces_given` 0 the section forces of the governing combination follow in
/// `section_forces`; reading moves them behind the record.
struct BeamDesignRecord {
    Word beam;
    float x;                   ///< byte 4
    Word section;              ///< byte 8
    float utilisation;         ///< byte 12
    Word combination;          ///< byte 16
    float stresses[9];         ///< byte 20: the utilisations of stresses, areas, crack width and design
    Word unused_56[2];         ///< byte 56
    Word forces_given;         ///< byte 64
    Word unused_68;            ///< byte 68
    float section_forces[8];   ///< byte 72: n, vy, vz, mt, my, mz, mb, t2
    Word unused_104[12];       ///< byte 104
    float width_to_thickness;  ///< byte 152
    float section_class;       ///< byte 156
};
static_assert(sizeof(BeamDesignRecord) == 160);

/// A member of an element group, keys (177, 0) and (178, 0): the springs of structural points and the nodes
/// of the groups. The words after these two are not fixed here.
struct GroupMemberRecord {
    Word group;
    Word number;  ///< byte 4: the structural point or the node
};
static_assert(sizeof(GroupMemberRecord) == 8);

}  // namespace qvx::results::records
