#pragma once

// The definitions of the element items: columns read from the element readers (node coordinates, a quad's
// nodes, a section's values) rather than from result records. The library carries them as one table; the
// catalogue turns each row into an element item of its record head.

#include <span>

/// One element item: its name ("quad._eNode1"), the column it takes from ("quad.node", empty or "__kwl" for
/// none), its mode (element field bit, position, extra value), element kind (0: the head's), class (10
/// element item, 11 internal number, others by the head), the attributes it takes over from its reference
/// column (`take_*` bits), its texts and its own attributes.
struct QVX_DBO_ElementItemDef {
    const char* name;
    const char* reference;
    int mode;
    int position;
    int extra;
    int etypId;
    int classId;
    int takeOver;
    const char* refShortName;
    const char* defaultShortName;
    const char* refLongName;
    const char* defaultLongName;
    int dim;
    int rich;
    int bitsDef;
    int minChkLevel;
    int lenVal;
};

/// What an element item takes over from its reference column.
namespace qvx::dbo::take {
inline constexpr int short_names = 0x01;
inline constexpr int long_names = 0x02;
inline constexpr int dim = 0x04;
inline constexpr int rich = 0x08;
inline constexpr int bits = 0x10;
inline constexpr int level = 0x20;
inline constexpr int length = 0x40;
}  // namespace qvx::dbo::take

/// The library's element items, in the order the catalogue makes them.
std::span<const QVX_DBO_ElementItemDef> qvx_dbo_elementItemTable();
