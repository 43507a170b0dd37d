// The table of cable types and the packing of round elements in layers.

#include "symbols/cable_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "qvx/q/text.h"

namespace qvx::g::symbols {
namespace {

// Turns a cable type into a strand code and a layout code into circles ready to draw. ONDTYP_QKSC
// resolves a row number, a standard number or a packed designation to a table row and combines
// that row's strand code with its flag. ONDTYP_QKSD takes a layout code and a diameter, sets the
// element count of each layer, packs the layers from the outside inwards and then adjusts some
// table columns that mix wire sizes. A caller has to strip the flag with % 1024 before passing a
// strand code on to the packing. Both work only on their arguments and constant tables.
struct CableType {
    const char* designation;
    // Read by ONDTYP_QKSD: 1 to 16 picks a column of wires_per_layer, while a larger code gives
    // ten times the number of layers, so 30 for 1X19 means layers of 1, 6 and 12.
    int strandCode;
};

/// Rows 1 to 126 of the cable types.
constexpr std::array<CableType, 126> cable_types = {{
    {"1X7", 20},       {"1X19", 30},      {"1X37", 40},      {"1X61", 50},      {"1X91", 60},      {"1X127", 70},
    {"1X169", 80},     {"1X217", 90},     {"1X271", 100},    {"1X331", 110},    {"1X397", 120},    {"1X496", 130},
    {"1X547", 140},    {"3052", 2},       {"3053", 3},       {"3054", 4},       {"3055", 2},       {"3056", 2},
    {"3057", 7},       {"3058", 5},       {"3059", 6},       {"3060", 3},       {"3061", 7},       {"3062", 5},
    {"3063", 6},       {"3064", 8},       {"3065", 9},       {"3066", 4},       {"3067", 8},       {"3068", 10},
    {"3069", 12},      {"3070", 1},       {"3071", 2},       {"6X7", 2},        {"8X7", 2},        {"6X19", 3},
    {"8X19", 3},       {"6X36", 8},       {"8X36", 8},       {"6X35N", 9},      {"6X19M", 3},      {"6X37M", 4},
    {"17X7", 2},       {"18X7", 2},       {"34X7", 2},       {"35X7", 2},       {"VVS-1", 3},      {"VVS-1P", 7},
    {"VVS-2", 3},      {"VVS-2P", 7},     {"VVS-3", 3},      {"VVS-3P", 7},     {"VVS-4", 60},     {"VVS-4P", 4},
    {"VVS", 3},        {"PE-3", 30},      {"PE-5", 30},      {"PE-7", 30},      {"PE-10", 30},     {"PE-15", 40},
    {"PE-20", 40},     {"PE-30", 40},     {"PE-45", 50},     {"PE-60", 50},     {"PE-75", 60},     {"PE-100", 60},
    {"PG-5", 30},      {"PG-10", 30},     {"PG-15", 40},     {"PG-20", 40},     {"PG-25", 40},     {"PG-40", 40},
    {"PG-55", 40},     {"PG-75", 40},     {"PG-90", 50},     {"PG-125", 50},    {"PV-40", 3},      {"PV-60", 3},
    {"PV-90", 3},      {"PV-115", 3},     {"PV-150", 3},     {"PV-195", 3},     {"PV-240", 3},     {"PV-300", 3},
    {"PV-360", 3},     {"PV-420", 3},     {"PV-490", 3},     {"PV-560", 3},     {"PV-640", 3},     {"PV-720", 3},
    {"PV-810", 3},     {"PV-910", 3},     {"PV-1010", 3},    {"PV-1110", 3},    {"PV-1220", 3},    {"PV-1340", 3},
    {"PV-1450", 3},    {"PV-1580", 3},    {"PV-1730", 3},    {"PV-1860", 3},    {"PV-2000", 3},    {"DINA-13", 20},
    {"DINA-22", 30},   {"DINA-31", 40},   {"DINA-37", 40},   {"DINA-55", 50},   {"DINA-70", 50},   {"DINA-91", 60},
    {"DINA-103", 60},  {"DINA-121", 70},  {"DINA-145", 70},  {"DINA-157", 80},  {"DINA-181", 80},  {"DINA-199", 90},
    {"HIAM-56", 50},   {"HIAM-91", 60},   {"HIAM-121", 70},  {"HIAM-163", 80},  {"HIAM-196", 90},  {"HIAM-223", 90},
    {"HIAM-262", 100}, {"HIAM-301", 110}, {"HIAM-334", 110}, {"HIAM-367", 120}, {"HIAM-394", 120}, {"HIAM-421", 120},
}};

/// The row flag: 1 for rows 1 to 33 and 55 to 76.
int row_flag(int row) {
    return (row <= 33 || (row >= 55 && row <= 76)) ? 1 : 0;
}

constexpr int first_standard_number = 3052;
constexpr int last_standard_number = 3071;
// Maps the standard numbers onto their rows: 3052 - 3038 = 14 and 3071 - 3038 = 33. Inserting a
// row before these would break the mapping.
constexpr int standard_number_offset = 3038;

/// The core kind names by kind number.
constexpr std::array<std::string_view, 7> kind_names = {"", "FE", "FEN", "FEC", "SE", "SES", "SEL"};
constexpr int full_strand_kind = 6;

// Cuts or blank-fills to exactly `length`, so that names of different lengths can be compared with
// ==.
std::string padded(std::string_view text, std::size_t length) {
    std::string result(text.substr(0, length));
    result.resize(length, ' ');
    return result;
}

/// The characters of a packed 4-byte value, blank-padded to `length`.
std::string characters_of(int value, std::size_t length) {
    const q::Word word = value;
    return padded(q::unpack_text(std::span<const q::Word>(&word, 1), q::characters_per_word), length);
}

bool valid_row(int type) {
    return type >= 1 && type <= static_cast<int>(cable_types.size());
}

// Rows count from 1, so `type` must have passed valid_row or come from a loop over the table.
const CableType& row_of(int type) {
    return cable_types[static_cast<std::size_t>(type - 1)];
}

// One packed word holds four characters, so only designations of up to four, such as 6X19 or VVS,
// can match here; longer ones have to arrive as row numbers.
std::optional<int> row_of_designation(int packed) {
    const std::string designation = characters_of(packed, 8);
    for (int row = 1; row <= static_cast<int>(cable_types.size()); ++row) {
        if (padded(row_of(row).designation, 8) == designation) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace

void ONDTYP_QKSC(int& type, int& kind, int& code) {
    // Tested before the packed text, since these numbers also lie above the last row and would
    // otherwise be unpacked as characters.
    if (type >= first_standard_number && type <= last_standard_number) {
        type -= standard_number_offset;
    } else if (type > static_cast<int>(cable_types.size())) {
        // A designation that is not in the table leaves `type` as it came, and the row check below
        // then rejects it.
        type = row_of_designation(type).value_or(type);
    }
    // Taken before the loop because `kind` is overwritten on a match. Four blanks match the empty
    // name and give 0; a value that matches no name stays unchanged.
    const std::string kind_text = characters_of(kind, q::characters_per_word);
    for (std::size_t number = 0; number < kind_names.size(); ++number) {
        if (padded(kind_names[number], q::characters_per_word) == kind_text) {
            kind = static_cast<int>(number);
        }
    }
    // `code` keeps the caller's value for an unknown type, although `kind` may already have been
    // converted.
    if (!valid_row(type)) {
        return;
    }
    const std::string_view designation = row_of(type).designation;
    if (designation.starts_with("VVS-") || designation.starts_with("PV-")) {
        kind = full_strand_kind;
    }
    // The strand codes stay below 1024, so both parts can be separated again: row 14 gives 1024 *
    // 1 + 2 = 1026, and 1026 % 1024 = 2.
    code = 1024 * row_flag(type) + row_of(type).strandCode;
}

// Packing.

namespace {

/// Wires per layer of the strand layouts 1 to 16, layer 0 at the centre; a negative count nests its layer
/// into the gaps of the layer outside it.
constexpr std::array<std::array<int, 16>, 5> wires_per_layer = {{
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, -1},
    {0, 6, 6, 6, -9, -6, -6, 7, 6, 6, 6, 9, 6, 6, 16, 0},
    {0, 0, 12, 12, 9, 12, -12, -14, 12, 11, 12, 15, 11, 12, 24, 0},
    {0, 0, 0, 18, 0, 0, 0, 14, 16, 0, 0, 0, 17, 18, 24, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 36},
}};

/// Codes from 1000 that pack as a column of the strand tables.
constexpr std::array<std::pair<int, int>, 5> mapped_columns = {
    {{1010, 15}, {1017, 10}, {1018, 11}, {1034, 13}, {1036, 14}}};

constexpr int single_element = 1001;
constexpr int first_ring_layout = 1100;

struct RingLayout {
    float core;                                   ///< wire radius of the core, a fraction of R
    // The rings close up without gaps: for 1100 the ring spans 0.85 - 0.15 = 0.7, the edge of the
    // core, to 0.85 + 0.15 = 1, the full radius.
    std::array<std::array<float, 2>, 5> sheaths;  ///< wire and pitch radius of each ring, fractions of R
    int sheath_count;
};

/// The core-in-rings layouts 1100 to 1105.
constexpr std::array<RingLayout, 6> ring_layouts = {{
    {0.7f, {{{0.15f, 0.85f}}}, 1},
    {0.62f, {{{0.19f, 0.81f}}}, 1},
    {0.6f, {{{0.1f, 0.7f}, {0.1f, 0.9f}}}, 2},
    {0.34f, {{{0.11f, 0.45f}, {0.11f, 0.67f}, {0.11f, 0.89f}}}, 3},
    {0.32f, {{{0.07f, 0.39f}, {0.08f, 0.54f}, {0.09f, 0.71f}, {0.1f, 0.9f}}}, 4},
    {0.5f, {{{0.05f, 0.55f}, {0.05f, 0.65f}, {0.05f, 0.75f}, {0.05f, 0.85f}, {0.05f, 0.95f}}}, 5},
}};

constexpr float float_pi = 3.1415927f;
constexpr float right_angle = 1.570796f;
/// The phase of the layers the corrections turn by half an element, 30°.
constexpr float half_element_phase = 0.523599f;

std::optional<int> table_column(int code) {
    if (code >= 1 && code <= 16) {
        return code;
    }
    // For example, 1017 takes column 10, whose layers hold 6 + 11 = 17 elements around an empty
    // centre.
    for (const auto& [mapped, column] : mapped_columns) {
        if (code == mapped) {
            return column;
        }
    }
    return std::nullopt;
}

// A count of -1 marks a closed ring rather than a number of elements. `code` must lie within the
// ring layouts, as it indexes the table directly.
CableLayout ring_layout(int code, float r) {
    const RingLayout& rings = ring_layouts[static_cast<std::size_t>(code - first_ring_layout)];
    CableLayout layout{};
    layout[0] = {1, rings.core * r, 0, 0};
    for (int k = 0; k < rings.sheath_count; ++k) {
        const auto [wire, pitch] = rings.sheaths[static_cast<std::size_t>(k)];
        layout[static_cast<std::size_t>(k + 1)] = {-1, wire * r, pitch * r, 0};
    }
    return layout;
}

/// Fills layers `top` down to 0 from the outer radius `r` inwards; `nested` tells which layers nest into
/// the gaps of the layer outside them.
void fill_from_outside(CableLayout& layout, int top, float r, const std::array<bool, 16>& nested) {
    // The radius still free for the current layer and everything inside it.
    float v = r;
    for (int k = top; k >= 0; --k) {
        CableLayer& layer = layout[static_cast<std::size_t>(k)];
        const int m = layer.count;
        if (m < 1) {
            // An empty layer uses no space but records the free radius as its pitch. A nested
            // layer inside it then gets that same radius back, and correct_column_7 reads the full
            // radius from layer 4.
            layer = {m, 0, v, 0};
            continue;
        }
        float w = v;
        if (m == 1) {
            layer = {m, v, 0, 0};
        } else {
            const float phi = float_pi / static_cast<float>(m);
            float phase = 0;
            if (nested[static_cast<std::size_t>(k)]) {
                const CableLayer& outside = layout[static_cast<std::size_t>(k + 1)];
                // Needs the finished layer k + 1, which is why the filling runs inwards. Nested
                // layers reach past the inner edge of that layer, and the phase of half an element
                // turns them into its gaps.
                v = outside.pitchRadius - std::tan((right_angle - phi) / 2) * outside.wireRadius;
                phase = phi;
            }
            // The radius at which m equal circles touch each other and the enclosing circle. With
            // m = 6 and v = 3, sin(phi) is 0.5, so w = 1, the pitch is 2 and a radius of 1 remains
            // for the centre.
            w = v * std::sin(phi) / (std::sin(phi) + 1);
            layer = {m, w, v - w, phase};
        }
        v -= 2 * w;
    }
}

// Splits the twelve outer wires into six thick and six thin ones that alternate by 30° and all
// touch the outer circle. The thin ones fill the space between the inner seven wires, which reach
// 3s, and r.
void correct_column_6(CableLayout& layout, float r) {
    const float s = 0.21393f * r;
    const float t = (r - 3 * s) / 2;
    layout[0] = {layout[0].count, s, 0, layout[0].phase};
    layout[1] = {layout[1].count, s, 2 * s, half_element_phase};
    layout[2] = {6, 0.2349019f * r, r - 0.2349019f * r, 0};
    layout[3] = {6, t, r - t, half_element_phase};
}

// Moves the twelve outer wires to layer 3 before layer 2 is reused for six thin filler wires. The
// inner seven take the outer wires' radius, giving 1 + 6 + 6 + 12 wires.
void correct_column_7(CableLayout& layout) {
    const float a = layout[2].wireRadius;
    const float p = layout[4].pitchRadius;
    layout[3] = layout[2];
    layout[0].wireRadius = a;
    layout[1].wireRadius = a;
    layout[1].pitchRadius = 2 * a;
    layout[2] = {6, 0.085164f * p, 0.561722f * p, 0};
}

void correct_column_8(CableLayout& layout, float r) {
    const float q = 2 * 0.09100905f;
    // Saved before layer 3 is overwritten: the packed outer ring of 14 moves to layer 4, and the
    // 14 wires inside it become two alternating sets of seven with different radii.
    const float old_pitch_3 = layout[3].pitchRadius;
    layout[2].count = 7;
    layout[3].count = 7;
    layout[4].count = 14;
    const std::array<float, 5> wires = {q, 0.1395026f, 0.1395026f, 0.108141f, q};
    for (std::size_t k = 0; k < wires.size(); ++k) {
        layout[k].wireRadius = wires[k] * r;
    }
    layout[1].pitchRadius = 0.3215207f * r;
    layout[2].pitchRadius = 0.5313058f * r;
    layout[3].pitchRadius = 0.569164f * r;
    layout[4].pitchRadius = old_pitch_3;
    layout[1].phase = -0.2243995f;
    layout[2].phase = 0.2243995f;
    layout[3].phase = -0.2243995f;
    layout[4].phase = 0;
}

void correct_column_15(CableLayout& layout) {
    const float x4 = layout[4].wireRadius;
    const float y4 = layout[4].pitchRadius;
    for (int k = 1; k <= 3; ++k) {
        layout[static_cast<std::size_t>(k)].wireRadius = x4;
        layout[static_cast<std::size_t>(k)].pitchRadius = y4 - static_cast<float>(8 - 2 * k) * x4;
    }
}

void correct(CableLayout& layout, int column, float r) {
    switch (column) {
        case 9:
            // The 16 outer wires must move to layer 4 first, because the column 6 arrangement,
            // fitted into the radius left inside them, overwrites layer 3.
            layout[4] = layout[3];
            correct_column_6(layout, r - 2 * layout[3].wireRadius);
            break;
        case 6:
            correct_column_6(layout, r);
            break;
        case 7:
            correct_column_7(layout);
            break;
        case 8:
            correct_column_8(layout, r);
            break;
        case 15:
            correct_column_15(layout);
            break;
        default:
            break;
    }
}

constexpr int table_top_layer = 4;
constexpr int most_layers = 14;

}  // namespace

// A code below 1 gives a layout with all counts zero. The order of the tests matters, since the
// single element, the rings and the mapped columns all have codes that the last branch would also
// accept.
CableLayout ONDTYP_QKSD(int code, float diameter) {
    CableLayout layout{};
    const float r = diameter / 2;
    if (code < 1) {
        return layout;
    }
    // In the last branch the one element would fill layer 1 and leave a free radius of -r for the
    // centre.
    if (code == single_element) {
        layout[0] = {1, r, 0, 0};
        return layout;
    }
    if (code >= first_ring_layout && code < first_ring_layout + static_cast<int>(ring_layouts.size())) {
        return ring_layout(code, r);
    }
    std::array<bool, 16> nested{};
    int top = 0;
    const std::optional<int> column = table_column(code);
    if (column) {
        top = table_top_layer;
        for (int k = 0; k <= top; ++k) {
            // The sign only selects nesting, so the count is stored without it. Columns are
            // numbered from 1.
            const int entry = wires_per_layer[static_cast<std::size_t>(k)][static_cast<std::size_t>(*column - 1)];
            layout[static_cast<std::size_t>(k)].count = std::abs(entry);
            nested[static_cast<std::size_t>(k)] = entry < 0;
        }
    } else if (code < 1000) {
        // Code 140 gives 14 layers with 1 + 6 * (1 + ... + 13) = 547 wires. The cap keeps larger
        // codes within the 16 entries of `nested`.
        const int layers = std::min(code / 10, most_layers);
        top = layers - 1;
        for (int k = 0; k <= top; ++k) {
            layout[static_cast<std::size_t>(k)].count = k == 0 ? 1 : 6 * k;
        }
    } else {
        // A single ring of n elements, with one in the centre from n = 3 on: 1006 gives six around
        // one, all of radius r / 3.
        const int n = code - 1000;
        top = 1;
        layout[1].count = n;
        layout[0].count = code > 1002 ? 1 : n;
    }
    fill_from_outside(layout, top, r, nested);
    // Runs after the filling because the corrections start from packed radii and pitches.
    if (column) {
        correct(layout, *column, r);
    }
    return layout;
}

}  // namespace qvx::g::symbols
