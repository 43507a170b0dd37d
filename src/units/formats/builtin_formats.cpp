/*
 * Unpacks the display formats of the unit tables into two maps, one by unit kind with an entry for
 * each unit set, the other by concrete unit. Each map is built on first use and not changed
 * afterwards, so the pointers handed out stay valid while the program runs. The hint helpers
 * translate between a format's nullable hint and an optional string.
 */
#include "formats/builtin_formats.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

#include "definitions/unit_records.h"
#include "tables/tables.h"

namespace qvx::units::v1::detail {
namespace {

constexpr int kNotationStep = 100;

/// A packed format is notation * 100 + precision.
FormatOptions unpack(UnitId display_unit, int packed_format) {
    FormatOptions format;
    format.proxy_unit = display_unit;
    // A packed 203 gives precision 3 and the notation with value 2. Precisions must stay below
    // 100, or they would spill into the notation.
    format.precision = packed_format % kNotationStep;
    format.notation = static_cast<Notation>(packed_format / kNotationStep);
    return format;
}

using UnitsetFormats = std::array<FormatOptions, kNumUnitsets>;

std::unordered_map<int, UnitsetFormats> make_unitset_defaults() {
    std::unordered_map<int, UnitsetFormats> defaults;
    // The first row is skipped and adds no entry; the table must hold at least that row for
    // subspan(1) to be valid.
    for (const KindRow& row : kind_rows().subspan(1)) {
        UnitsetFormats formats;
        for (int set = 0; set < kNumUnitsets; ++set) {
            const UnitsetDefault& cell = row.unitset_defaults[set];
            formats[set] = unpack(unit_id(cell.unit), cell.packed_format);
        }
        // If an id came twice, emplace would keep the first row's formats.
        defaults.emplace(row.id, formats);
    }
    return defaults;
}

std::unordered_map<int, FormatOptions> make_unit_defaults() {
    std::unordered_map<int, FormatOptions> defaults;
    for (const UnitDefinition& unit : unit_definitions())
        defaults.emplace(unit.id, unpack(unit.id, unit.packed_format));
    return defaults;
}

}  // namespace

const FormatOptions* unitset_default(UnitId kind, int unitset) {
    static const auto defaults = make_unitset_defaults();
    const auto it = defaults.find(kind);
    // The range is checked before the array is indexed, so a bad unit set gives null just as an
    // unknown kind does.
    if (it == defaults.end() || unitset < 0 || unitset >= kNumUnitsets)
        return nullptr;
    return &it->second[unitset];
}

const FormatOptions* unit_default(UnitId unit) {
    static const auto defaults = make_unit_defaults();
    const auto it = defaults.find(unit);
    return it == defaults.end() ? nullptr : &it->second;
}

void throw_invalid_unit_id() {
    throw std::invalid_argument("Invalid unit id.");
}

std::optional<std::string> hint_of(const FormatOptions& format) {
    if (format.symbol_hint.is_nothing())
        return std::nullopt;
    return format.symbol_hint.value();
}

void set_hint(FormatOptions& format, std::optional<std::string> hint) {
    if (hint) {
        format.symbol_hint = std::move(*hint);
    } else {
        format.symbol_hint.set_nothing();
    }
}

}  // namespace qvx::units::v1::detail
