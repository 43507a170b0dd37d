// The library's element items: one row per item, in the order the catalogue makes them. Modes are those of
// the element readers: the information bit (1 number, 4 nodes, 8 group, 16 length, 32 material, 64 section, then the
// reader's own bits), the position within it and the value type the reader answers (1000 a node's number
// through its row, 1 to 4 a node's freedom and coordinates).

#include <array>

#include "qvx/dbo/element_items.h"

namespace {

namespace take = qvx::dbo::take;

constexpr int number_bit = 0x1;
constexpr int nodes_bit = 0x4;
constexpr int group_bit = 0x8;
constexpr int length_bit = 0x10;
constexpr int material_bit = 0x20;
constexpr int group_values_bit = 0x20;  ///< the two values of a group
constexpr int section_bit = 0x40;  ///< a bar's section, a spring's reference
constexpr int frame_bit = 0x80;
constexpr int title_bit = 0x4000;
constexpr int own_bit_1 = 0x100000;  ///< a node's coordinates, a quad's thickness, the secondary axis of a table
constexpr int own_bit_2 = 0x200000;  ///< an axis's secondary number, a table's lines or stations
constexpr int spring_stiffness_bit = 0x200000;
constexpr int own_bit_3 = 0x400000;  ///< the beams along an axis
constexpr int group_range_bit = 0x100000;   ///< a group's first and last element number
constexpr int group_kinds_bit = 0x800000;   ///< per element kind p: count at p, first at 9 + p, last at 18 + p
constexpr int beam_reference_bit = 0x2000000;

constexpr int direction_bit = 0x100;      ///< a constraint's direction
constexpr int constraint_bit = 0x100000;  ///< the values of a constraint that its value type chooses
constexpr int storey_value_bit = 0x100000;  ///< the values of a storey level that its code chooses

constexpr int node_number = 1000;  ///< the value type of a node number read through the node's row
constexpr int freedom = 1;
constexpr int coordinate_x = 2;
constexpr int coordinate_y = 3;
constexpr int coordinate_z = 4;
constexpr int title_text = 999;
constexpr int axis_letter = 1;      ///< the letter of a secondary axis
constexpr int axis_identifier = 2;  ///< "A1.B"
constexpr int placement_flags = 3;  ///< the letters of a placement's flags
constexpr int line_axis_text = 1;  ///< the axis a structural line lies on, "A1.B"
constexpr int constraint_type_text = 1;    ///< "PX", "KPR"; for merged fixed axes their names ("PP")
constexpr int constraint_type_number = 2;  ///< the type; merged fixed axes give their negated freedoms
constexpr int constraint_equation_text = 3;
constexpr int constraint_factor = 4;
constexpr int constraint_distance_x = 5;   ///< 6 and 7 its y and z
constexpr int constraint_merged_text = 8;  ///< the constraints merged into a row ("PX,PY,PZ")
constexpr int storey_number = 1;  ///< a storey level's number
constexpr int storey_value = 989;  ///< a storey level's value, by its code
constexpr int frame_x_of_x = 998;  ///< the x component of a local frame's x axis; 997 and 996 its y and z

constexpr int node_kind = -10000013;
constexpr int quad_node_kind = -10000033;
constexpr int group_kind = -10000071;
constexpr int material_kind = -10000065;
constexpr int beam_kind = -10000015;
constexpr int section_kind = -10000069;

constexpr int general = 10;
constexpr int internal = 11;

constexpr int attributes = take::dim | take::rich | take::bits | take::level;
constexpr int everything = take::short_names | take::long_names | attributes | take::length;
constexpr int named = take::short_names | take::long_names | attributes;
constexpr int texts = take::short_names | take::long_names;

constexpr std::array element_items = std::to_array<QVX_DBO_ElementItemDef>({
    // Quads.
    {"quad._e_inr", "quad.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"quad._eNr", "quad.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"quad._eNode1", "quad.node", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node 1", 0, 0, 0, 111, 1},
    {"quad._eNode2", "quad.node", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Node 2", 0, 0, 0, 111, 1},
    {"quad._eNode3", "quad.node", nodes_bit, 2, node_number, node_kind, general, attributes, "", "node3", "", "Node 3", 0, 0, 0, 111, 1},
    {"quad._eNode4", "quad.node", nodes_bit, 3, node_number, node_kind, general, attributes, "", "node4", "", "Node 4", 0, 0, 0, 111, 1},
    {"quad._eGrup", "quad.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"quad._eMat", "quad.mat", material_bit, 0, 0, material_kind, general, everything, "", "", "", "material number", 0, 0, 0, 143, 1},
    {"quad._eThick", "quad.thick", own_bit_1, 0, 0, 0, general, named, "", "", "", "", 1010, 0, 0, 143, 1},
    {"quad._q_inr", "quad.nr", number_bit, 0, 0, quad_node_kind, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"quad._qNr", "quad.nr", number_bit, 0, 0, quad_node_kind, general, 0, "", "node", "", "Node number", 0, 0, 0, 111, 1},
    // Nodes.
    {"node._e_inr", "node.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"node._eNr", "node.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"node._eNrFix", "node.nr", number_bit, 0, freedom, 0, general, 0x7c, "", "fix.NR", "", "Fixed nodes", 0, 0, 0, 111, 1},
    {"node._eX", "node.X", own_bit_1, 0, coordinate_x, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"node._eY", "node.Y", own_bit_1, 0, coordinate_y, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"node._eZ", "node.Z", own_bit_1, 0, coordinate_z, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    // Element groups: the range and the two values of the group's own record, then per element kind its
    // count, first and last number.
    {"grp._e_inr", "grp.ng", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"grp._eNg", "grp.ng", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"grp._eText", "grp.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Group description", -22, 0, 0, 143, 32},
    {"grp._eMin", "grp.first", group_range_bit, 0, 0, 0, general, attributes, "", "Min", "", "First element number", 0, 0, 0, 143, 1},
    {"grp._eMax", "grp.last", group_range_bit, 1, 0, 0, general, attributes, "", "Max", "", "Last element number", 0, 0, 0, 143, 1},
    {"grp._eMnr", "grp.mnr", group_values_bit, 0, 0, material_kind, general, everything, "", "", "", "", 0, 0, 0, 111, 1},
    {"grp._eMbw", "grp.mbw", group_values_bit, 1, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 111, 1},
    {"grp._eNumBeam", "", group_kinds_bit, 0 + 0, 0, 0, general, 0, "", "NumBeam", "", "Number of beams", 0, 0, 0, 143, 1},
    {"grp._eNumTrus", "", group_kinds_bit, 0 + 2, 0, 0, general, 0, "", "NumTrus", "", "Number of trusses", 0, 0, 0, 143, 1},
    {"grp._eNumCabl", "", group_kinds_bit, 0 + 3, 0, 0, general, 0, "", "NumCabl", "", "Number of cables", 0, 0, 0, 143, 1},
    {"grp._eNumBoun", "", group_kinds_bit, 0 + 7, 0, 0, general, 0, "", "NumBoun", "", "Number of boundary elements", 0, 0, 0, 143, 1},
    {"grp._eNumQuad", "", group_kinds_bit, 0 + 5, 0, 0, general, 0, "", "NumQuad", "", "Number of quads", 0, 0, 0, 143, 1},
    {"grp._eNumBric", "", group_kinds_bit, 0 + 6, 0, 0, general, 0, "", "NumBric", "", "Number of bricks", 0, 0, 0, 143, 1},
    {"grp._eNumPipe", "", group_kinds_bit, 0 + 4, 0, 0, general, 0, "", "NumPipe", "", "Number of pipes", 0, 0, 0, 143, 1},
    {"grp._eNumSpri", "", group_kinds_bit, 0 + 1, 0, 0, general, 0, "", "NumSpri", "", "Number of springs", 0, 0, 0, 143, 1},
    {"grp._eNumKine", "", group_kinds_bit, 0 + 8, 0, 0, general, 0, "", "NumKine", "", "Number of constraints", 0, 0, 0, 143, 1},
    {"grp._eMinBeam", "", group_kinds_bit, 9 + 0, 0, 0, general, 0, "", "MinBeam", "", "First of the beams", 0, 0, 0, 143, 1},
    {"grp._eMinTrus", "", group_kinds_bit, 9 + 2, 0, 0, general, 0, "", "MinTrus", "", "First of the trusses", 0, 0, 0, 143, 1},
    {"grp._eMinCabl", "", group_kinds_bit, 9 + 3, 0, 0, general, 0, "", "MinCabl", "", "First of the cables", 0, 0, 0, 143, 1},
    {"grp._eMinBoun", "", group_kinds_bit, 9 + 7, 0, 0, general, 0, "", "MinBoun", "", "First of the boundary elements", 0, 0, 0, 143, 1},
    {"grp._eMinQuad", "", group_kinds_bit, 9 + 5, 0, 0, general, 0, "", "MinQuad", "", "First of the quads", 0, 0, 0, 143, 1},
    {"grp._eMinBric", "", group_kinds_bit, 9 + 6, 0, 0, general, 0, "", "MinBric", "", "First of the bricks", 0, 0, 0, 143, 1},
    {"grp._eMinPipe", "", group_kinds_bit, 9 + 4, 0, 0, general, 0, "", "MinPipe", "", "First of the pipes", 0, 0, 0, 143, 1},
    {"grp._eMinSpri", "", group_kinds_bit, 9 + 1, 0, 0, general, 0, "", "MinSpri", "", "First of the springs", 0, 0, 0, 143, 1},
    {"grp._eMinKine", "", group_kinds_bit, 9 + 8, 0, 0, general, 0, "", "MinKine", "", "First of the constraints", 0, 0, 0, 143, 1},
    {"grp._eMaxBeam", "", group_kinds_bit, 18 + 0, 0, 0, general, 0, "", "MaxBeam", "", "Last of the beams", 0, 0, 0, 143, 1},
    {"grp._eMaxTrus", "", group_kinds_bit, 18 + 2, 0, 0, general, 0, "", "MaxTrus", "", "Last of the trusses", 0, 0, 0, 143, 1},
    {"grp._eMaxCabl", "", group_kinds_bit, 18 + 3, 0, 0, general, 0, "", "MaxCabl", "", "Last of the cables", 0, 0, 0, 143, 1},
    {"grp._eMaxBoun", "", group_kinds_bit, 18 + 7, 0, 0, general, 0, "", "MaxBoun", "", "Last of the boundary elements", 0, 0, 0, 143, 1},
    {"grp._eMaxQuad", "", group_kinds_bit, 18 + 5, 0, 0, general, 0, "", "MaxQuad", "", "Last of the quads", 0, 0, 0, 143, 1},
    {"grp._eMaxBric", "", group_kinds_bit, 18 + 6, 0, 0, general, 0, "", "MaxBric", "", "Last of the bricks", 0, 0, 0, 143, 1},
    {"grp._eMaxPipe", "", group_kinds_bit, 18 + 4, 0, 0, general, 0, "", "MaxPipe", "", "Last of the pipes", 0, 0, 0, 143, 1},
    {"grp._eMaxSpri", "", group_kinds_bit, 18 + 1, 0, 0, general, 0, "", "MaxSpri", "", "Last of the springs", 0, 0, 0, 143, 1},
    {"grp._eMaxKine", "", group_kinds_bit, 18 + 8, 0, 0, general, 0, "", "MaxKine", "", "Last of the constraints", 0, 0, 0, 143, 1},
    // Materials and secondary groups, numbered by their key lows.
    {"mat._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"mat._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Material number", 0, 0, 0, 143, 1},
    {"mat._eText", "mat.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Material description", -22, 0, 0, 143, 32},
    {"sgrp._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"sgrp._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Secondary group number", 0, 0, 0, 143, 1},
    {"sgrp._eText", "sgrp.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Secondary group description", -22, 0, 0, 143, 32},
    // Structural lines: what places them (a reference line, or an axis and two stations), and the beam
    // stations along the reference lines.
    {"gln._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 159, 1},
    {"gln._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Structural line number", 0, 0, 0, 159, 1},
    {"gln._eText", "gln.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Structural line title", -22, 0, 0, 159, 32},
    {"gln._eRefSln", "", own_bit_2, 0, 0, 0, general, 0, "", "RefSLN", "", "Reference line", 0, 0, 0, 159, 1},
    {"gln._eRefAxis", "", own_bit_2, 1, line_axis_text, 0, general, 0, "", "RefAxis", "", "Axis", -22, 0, 0, 159, 8},
    {"gln._eRefMainAxis", "", own_bit_2, 1, 0, 0, general, 0, "", "RefMainAxis", "", "Main axis", 0, 0, 0, 159, 1},
    {"gln._eRefSecAxis", "", own_bit_2, 2, 0, 0, general, 0, "", "RefSecAxis", "", "Secondary axis", 0, 0, 0, 159, 1},
    {"gln._eRefSmin", "", own_bit_2, 3, 0, 0, general, 0, "", "RefSmin", "", "Station at the line's start", 1001, 0, 0, 159, 1},
    {"gln._eRefSmax", "", own_bit_2, 4, 0, 0, general, 0, "", "RefSmax", "", "Station at the line's end", 1001, 0, 0, 159, 1},
    {"gln__bx._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 159, 1},
    {"gln__bx._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Reference line number", 0, 0, 0, 159, 1},
    {"gln__bx._eS", "", own_bit_1, 0, 0, 0, general, 0, "", "S", "", "Station", 1001, 0, 0, 159, 1},
    {"gln__bx._eSubSln", "", own_bit_2, 0, 0, 0, general, 0, "", "SubSLN", "", "Structural line", 0, 0, 0, 159, 1},
    {"gln__bx._eSubS", "", own_bit_2, 1, 0, 0, general, 0, "", "SubS", "", "Station along the structural line", 1001, 0, 0, 159, 1},
    {"gln__bx._eBeam", "", own_bit_3, 0, 0, beam_kind, general, 0, "", "Beam", "", "Beam number", 0, 0, 0, 159, 1},
    {"gln__bx._eX", "", own_bit_3, 1, 0, 0, general, 0, "", "x", "", "Position in the beam", 1001, 0, 0, 159, 1},
    // Structural areas and volumes, numbered by their key lows.
    {"gar._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"gar._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Area number", 0, 0, 0, 143, 1},
    {"gar._eText", "gar.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Area description", -22, 0, 0, 143, 32},
    {"gvo._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"gvo._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Volume number", 0, 0, 0, 143, 1},
    {"gvo._eText", "gvo.text", title_bit, 0, title_text, 0, general, take::level, "", "Text", "", "Volume description", -22, 0, 0, 143, 32},
    // Axes and the tables along them: structural lines, beam stations, placements.
    {"axis._e_inr", "axis.nr", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis._eId", "axis.nr", own_bit_2, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis._eNr", "axis.nr", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis._eIds", "axis.nr", own_bit_2, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis._eSec", "axis.nr", own_bit_2, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis._eText", "axis.nr", title_bit, 0, title_text, 0, general, 0, "", "Text", "", "Axis title", -22, 0, 0, 143, 32},
    {"axis__s._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis__s._eId", "", number_bit, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis__s._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis__s._eIds", "", own_bit_1, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis__s._eSec", "", own_bit_1, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis__s._eSln", "", own_bit_2, 0, 0, 0, general, 0, "", "SLN", "", "Structural line", 0, 0, 0, 143, 1},
    {"axis__s._eSmin", "", own_bit_2, 1, 0, 0, general, 0, "", "Smin", "", "Station at the line's start", 1001, 0, 0, 159, 1},
    {"axis__s._eSmax", "", own_bit_2, 2, 0, 0, general, 0, "", "Smax", "", "Station at the line's end", 1001, 0, 0, 159, 1},
    {"axis__bx._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis__bx._eId", "", number_bit, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis__bx._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis__bx._eIds", "", own_bit_1, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis__bx._eSec", "", own_bit_1, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis__bx._eS", "", own_bit_2, 0, 0, 0, general, 0, "", "S", "", "Station", 1001, 0, 0, 159, 1},
    {"axis__bx._eBeam", "", own_bit_3, 0, 0, beam_kind, general, 0, "", "Beam", "", "Beam number", 0, 0, 0, 143, 1},
    {"axis__bx._eX", "", own_bit_3, 1, 0, 0, general, 0, "", "x", "", "Position in the beam", 1001, 0, 0, 159, 1},
    {"axis__p._e_inr", "", number_bit, 0, 0, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"axis__p._eId", "", number_bit, 0, axis_identifier, 0, general, 0, "", "Id", "", "Axis", -22, 0, 0, 143, 8},
    {"axis__p._eNr", "", number_bit, 0, 0, 0, general, 0, "", "Nr", "", "Axis number", 0, 0, 0, 143, 1},
    {"axis__p._eIds", "", own_bit_1, 0, 0, 0, general, 0, "", "Ids", "", "Secondary axis number", 0, 0, 0, 143, 1},
    {"axis__p._eSec", "", own_bit_1, 0, axis_letter, 0, general, 0, "", "Sec", "", "Secondary axis", -22, 0, 0, 143, 1},
    {"axis__p._eIdp", "", own_bit_1, 2, 0, 0, general, 0, "", "Idp", "", "Placement number", 0, 0, 0, 143, 1},
    {"axis__p._eS", "", own_bit_1, 1, 0, 0, general, 0, "", "S", "", "Station", 1001, 0, 0, 159, 1},
    {"axis__p._eType", "", own_bit_1, 3, 0, 0, general, 0, "", "Type", "", "Placement flags", 0, 0, 0, 143, 1},
    {"axis__p._eTypeLit", "", own_bit_1, 3, placement_flags, 0, general, 0, "", "Type", "", "Placement flags as letters", -22, 0, 0, 143, 16},
    // Storey levels: the number and the reference nodes, then the level's values by their codes under the
    // reader's value bit, and its title.
    {"slvl_dat._e_inr", "", number_bit, 0, storey_number, 0, internal, 0, "", "INR", "", "Internal number", 0, 0, 0, 159, 1},
    {"slvl_dat._eNr", "", number_bit, 0, storey_number, 0, general, 0, "", "nr", "", "Storey level number", 0, 0, 0, 159, 1},
    {"slvl_dat._eNref1", "", nodes_bit, 0, node_number, node_kind, general, 0, "", "nref1", "", "Reference node 1", 0, 0, 0, 159, 1},
    {"slvl_dat._eNref2", "", nodes_bit, 1, node_number, node_kind, general, 0, "", "nref2", "", "Reference node 2", 0, 0, 0, 159, 1},
    {"slvl_dat._eNrCor", "", storey_value_bit, 0, storey_value, 0, general, 0, "", "nrCor", "", "Number of the stiffness centre", 0, 0, 0, 95, 1},
    {"slvl_dat._eNrCom", "", storey_value_bit, 1, storey_value, 0, general, 0, "", "nrCom", "", "Number of the mass centre", 0, 0, 0, 95, 1},
    {"slvl_dat._eCreator", "", storey_value_bit, 2, storey_value, 0, general, 0, "", "creator", "", "Created by", -22, 0, 0, 95, 8},
    {"slvl_dat._eZlev", "", storey_value_bit, 3, storey_value, 0, general, 0, "", "zlev", "", "Level", 1001, 0, 0, 159, 1},
    {"slvl_dat._eH", "", storey_value_bit, 4, storey_value, 0, general, 0, "", "h", "", "Storey height", 1001, 0, 0, 159, 1},
    {"slvl_dat._eLX", "", storey_value_bit, 5, storey_value, 0, general, 0, "", "lx", "", "Extent in x", 1001, 0, 0, 95, 1},
    {"slvl_dat._eLY", "", storey_value_bit, 6, storey_value, 0, general, 0, "", "ly", "", "Extent in y", 1001, 0, 0, 95, 1},
    {"slvl_dat._eMass", "", storey_value_bit, 7, storey_value, 0, general, 0, "", "mass", "", "Mass", 0, 0, 0, 95, 1},
    {"slvl_dat._eXyzMX", "", storey_value_bit, 8, storey_value, 0, general, 0, "", "xm", "", "Mass centre x", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzMY", "", storey_value_bit, 9, storey_value, 0, general, 0, "", "ym", "", "Mass centre y", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzMZ", "", storey_value_bit, 10, storey_value, 0, general, 0, "", "zm", "", "Mass centre z", 1001, 0, 0, 95, 1},
    {"slvl_dat._eStX", "", storey_value_bit, 11, storey_value, 0, general, 0, "", "stx", "", "Stiffness in x", 0, 0, 0, 95, 1},
    {"slvl_dat._eStY", "", storey_value_bit, 12, storey_value, 0, general, 0, "", "sty", "", "Stiffness in y", 0, 0, 0, 95, 1},
    {"slvl_dat._eXyzRX", "", storey_value_bit, 13, storey_value, 0, general, 0, "", "xr", "", "Stiffness centre x", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzRY", "", storey_value_bit, 14, storey_value, 0, general, 0, "", "yr", "", "Stiffness centre y", 1001, 0, 0, 95, 1},
    {"slvl_dat._eXyzRZ", "", storey_value_bit, 15, storey_value, 0, general, 0, "", "zr", "", "Stiffness centre z", 1001, 0, 0, 95, 1},
    {"slvl_dat._eCpX", "", storey_value_bit, 16, storey_value, 0, general, 0, "", "cpx", "", "Capacity in x", 0, 0, 0, 95, 1},
    {"slvl_dat._eCpY", "", storey_value_bit, 17, storey_value, 0, general, 0, "", "cpy", "", "Capacity in y", 0, 0, 0, 95, 1},
    {"slvl_dat._eText", "", title_bit, 0, title_text, 0, general, 0, "", "text", "", "Title", -22, 0, 0, 159, 32},
    // Beams.
    {"beam._e_inr", "beam.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"beam._eNr", "beam.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"beam._eNode1", "beam.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"beam._eNode2", "beam.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"beam._eGrup", "beam.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"beam._eDl", "beam.dl", length_bit, 0, 0, 0, general, everything, "", "", "", "", 1001, 0, 0, 143, 1},
    {"beam._eNref", "beam.nref", beam_reference_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    // Trusses and cables.
    {"trus._e_inr", "trus.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"trus._eNr", "trus.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"trus._eNode1", "trus.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"trus._eNode2", "trus.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"trus._eGrup", "trus.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"trus._eDl", "trus.dl", length_bit, 0, 0, 0, general, everything, "", "", "", "", 1001, 0, 0, 143, 1},
    {"trus._eNrq", "trus.nrq", section_bit, 0, 0, section_kind, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"cabl._e_inr", "cabl.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"cabl._eNr", "cabl.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"cabl._eNode1", "cabl.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"cabl._eNode2", "cabl.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"cabl._eGrup", "cabl.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"cabl._eDl", "cabl.dl", length_bit, 0, 0, 0, general, everything, "", "", "", "", 1001, 0, 0, 143, 1},
    {"cabl._eNrq", "cabl.nrq", section_bit, 0, 0, section_kind, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    // Springs: the reference word and the work-law value under the reference bit, the stiffnesses under the
    // reader's own bit, the direction as the first axis of the spring's frame.
    {"spri._e_inr", "spri.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"spri._eNr", "spri.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eNode1", "spri.node1", nodes_bit, 0, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"spri._eNode2", "spri.node2", nodes_bit, 1, node_number, node_kind, general, named, "", "", "", "", 0, 0, 0, 111, 1},
    {"spri._eGrup", "spri.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"spri._eDl", "", length_bit, 0, 0, 0, general, 0, "", "dl", "", "Distance of the nodes", 1001, 0, 0, 143, 1},
    {"spri._eMat", "spri.aref", section_bit, 0, 0, material_kind, general, attributes, "", "mat", "", "material number", 0, 0, 0, 143, 1},
    {"spri._eWl", "spri.wl", section_bit, 3, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 95, 1},
    {"spri._eAref", "spri.aref", section_bit, 2, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 159, 1},
    {"spri._eCp", "spri.cp", spring_stiffness_bit, 0, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eCq", "spri.cq", spring_stiffness_bit, 1, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eCm", "spri.cm", spring_stiffness_bit, 2, 0, 0, general, everything, "", "", "", "", 0, 0, 0, 143, 1},
    {"spri._eDirX", "", frame_bit, 0, frame_x_of_x, 0, general, 0, "", "dirX", "", "Direction x", 0, 0, 0, 159, 1},
    {"spri._eDirY", "", frame_bit, 0, frame_x_of_x - 1, 0, general, 0, "", "dirY", "", "Direction y", 0, 0, 0, 159, 1},
    {"spri._eDirZ", "", frame_bit, 0, frame_x_of_x - 2, 0, general, 0, "", "dirZ", "", "Direction z", 0, 0, 0, 159, 1},
    // Kinematic constraints: the node and its reference node, the constraint's type in three forms, its
    // direction, equation, factor and the distance to the reference node.
    {"node_kin._e_inr", "node_kin.node", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"node_kin._eNr", "node_kin.node", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"node_kin._eNode1", "node_kin.node", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node", 0, 0, 0, 111, 1},
    {"node_kin._eNode2", "node_kin.ref", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Reference node", 0, 0, 0, 111, 1},
    {"node_kin._eGrup", "node_kin.node", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"node_kin._eDl", "", length_bit, 0, 0, 0, general, 0, "", "dl", "", "Distance of the nodes", 1001, 0, 0, 143, 1},
    {"node_kin._eType", "", constraint_bit, 0, constraint_type_text, 0, general, 0, "", "type", "", "Constraint type", -22, 0, 0, 143, 16},
    {"node_kin._eTypeInt", "node_kin.code", constraint_bit, 0, constraint_type_number, 0, general, 0, "", "typeNr", "", "Constraint type number", 0, 0, 0, 159, 1},
    {"node_kin._eTypDB", "", constraint_bit, 0, constraint_merged_text, 0, general, 0, "", "typeDB", "", "Constraints as stored", -22, 0, 0, 159, 32},
    {"node_kin._eDirX", "node_kin.dir", direction_bit, 0, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eDirY", "node_kin.dir", direction_bit, 1, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eDirZ", "node_kin.dir", direction_bit, 2, 0, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eEquation", "", constraint_bit, 0, constraint_equation_text, 0, general, 0, "", "equation", "", "Constraint equation", -22, 0, 0, 127, 64},
    {"node_kin._eFactor", "node_kin.value", constraint_bit, 0, constraint_factor, 0, general, texts, "", "", "", "", 0, 0, 0, 127, 1},
    {"node_kin._eDistX", "", constraint_bit, 0, constraint_distance_x, 0, general, 0, "", "distX", "", "Distance x", 1001, 0, 0, 159, 1},
    {"node_kin._eDistY", "", constraint_bit, 0, constraint_distance_x + 1, 0, general, 0, "", "distY", "", "Distance y", 1001, 0, 0, 159, 1},
    {"node_kin._eDistZ", "", constraint_bit, 0, constraint_distance_x + 2, 0, general, 0, "", "distZ", "", "Distance z", 1001, 0, 0, 159, 1},
    // Boundary elements.
    {"boun._e_inr", "boun.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"boun._eNr", "boun.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"boun._eNode1", "boun.node1", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node 1", 0, 0, 0, 111, 1},
    {"boun._eNode2", "boun.node2", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Node 2", 0, 0, 0, 111, 1},
    {"boun._eGrup", "boun.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    // Bricks: the first four nodes are the bottom face, the last four, shown only on request, the top face.
    {"bric._e_inr", "bric.nr", number_bit, 0, 0, 0, internal, attributes, "", "INR", "", "Internal number", 0, 0, 0, 143, 1},
    {"bric._eNr", "bric.nr", number_bit, 0, 0, 0, general, named, "", "", "", "", 0, 0, 0, 143, 1},
    {"bric._eNode1", "bric.node", nodes_bit, 0, node_number, node_kind, general, attributes, "", "node1", "", "Node 1", 0, 0, 0, 111, 1},
    {"bric._eNode2", "bric.node", nodes_bit, 1, node_number, node_kind, general, attributes, "", "node2", "", "Node 2", 0, 0, 0, 111, 1},
    {"bric._eNode3", "bric.node", nodes_bit, 2, node_number, node_kind, general, attributes, "", "node3", "", "Node 3", 0, 0, 0, 111, 1},
    {"bric._eNode4", "bric.node", nodes_bit, 3, node_number, node_kind, general, attributes, "", "node4", "", "Node 4", 0, 0, 0, 111, 1},
    {"bric._eNode5", "bric.node", nodes_bit, 4, node_number, node_kind, general, attributes, "", "node5", "", "Node 5", 0, 0, 0, 159, 1},
    {"bric._eNode6", "bric.node", nodes_bit, 5, node_number, node_kind, general, attributes, "", "node6", "", "Node 6", 0, 0, 0, 159, 1},
    {"bric._eNode7", "bric.node", nodes_bit, 6, node_number, node_kind, general, attributes, "", "node7", "", "Node 7", 0, 0, 0, 159, 1},
    {"bric._eNode8", "bric.node", nodes_bit, 7, node_number, node_kind, general, attributes, "", "node8", "", "Node 8", 0, 0, 0, 159, 1},
    {"bric._eGrup", "bric.nr", group_bit, 0, 0, group_kind, general, 0, "", "group", "", "group number", 0, 0, 0, 143, 1},
    {"bric._eMat", "bric.mat", material_bit, 0, 0, material_kind, general, everything, "", "", "", "material number", 0, 0, 0, 143, 1},
});

}  // namespace

std::span<const QVX_DBO_ElementItemDef> qvx_dbo_elementItemTable() {
    return element_items;
}
