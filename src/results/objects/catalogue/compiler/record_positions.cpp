// Where the catalogue's items lie in the result records of `record_layouts.h`.

#include "record_positions.h"

namespace qvx::dbo::catalogue {
namespace {

namespace records = qvx::results::records;

// Turns the fields of the declared result records into word indices and hands them out as one
// constant list of record name, item name and word. Data flows one way: the macro takes a field's
// byte offset from its layout, word_of divides it by the word size, and recordPositions returns a
// view of the finished array. All of it is computed while compiling, so a renamed field stops the
// build, while a field moved within its record silently changes the word listed here. Items inside
// an array field are reached by adding whole words to the word of the field's start.
constexpr std::size_t word_of(std::size_t byte) {
    // The division drops any remainder, so the result is exact only for a field that starts on a
    // word boundary. If a word had 4 bytes, byte 12 would give word 3, and byte 14 would give word
    // 3 as well, with nothing to show that the field starts in the middle of it.
    return byte / sizeof(records::Word);
}

// Has to be a macro, because offsetof needs the type and the field as written names and a function
// cannot receive those. The field may be a path into a nested struct, as in values.aso, and the
// offset is then counted from the start of the outer record. A macro ignores namespaces, which is
// why it is undefined again right after the table that uses it.
#define QVX_WORD(Layout, field) word_of(offsetof(records::Layout, field))

// The item name and the field name of a row need not agree. Item node1 of beam and trus is field
// node0, and node2 is field node1, so matching rows by name would be off by one. An addend such as
// displacement + 2 for uz counts words, which holds while each component fills exactly one word.
// Two records can share a layout, as trus and cabl do with BarRecord, and one record can draw on
// two: asum of beam_rfc comes from ReinforcementRecord, asb from ReinforcementLayersRecord.
constexpr RecordPosition positions[] = {
    {"lc_ctrl", "kind", QVX_WORD(LoadcaseRecord, kind)},
    {"lc_ctrl", "plc", QVX_WORD(LoadcaseRecord, plc)},
    {"lc_ctrl", "psi0", QVX_WORD(LoadcaseRecord, psi0)},
    {"lc_ctrl", "fact", QVX_WORD(LoadcaseRecord, fact)},
    {"lc_ctrl", "rx", QVX_WORD(LoadcaseRecord, rx)},
    {"lc_ctrl", "gam2", QVX_WORD(LoadcaseRecord, gam2)},
    {"lc_ctrl", "prog", QVX_WORD(LoadcaseRecord, name)},
    {"lc_ctrl", "rtex", QVX_WORD(LoadcaseRecord, rtex)},
    {"node", "nr", QVX_WORD(NodeRecord, number)},
    {"node", "fix", QVX_WORD(NodeRecord, fixity)},
    {"node", "X", QVX_WORD(NodeRecord, x)},
    {"node", "Z", QVX_WORD(NodeRecord, z)},
    {"beam", "nr", QVX_WORD(BeamRecord, number)},
    {"beam", "node1", QVX_WORD(BeamRecord, node0)},
    {"beam", "node2", QVX_WORD(BeamRecord, node1)},
    {"beam", "nref", QVX_WORD(BeamRecord, reference)},
    {"beam", "dl", QVX_WORD(BeamRecord, length)},
    {"beam", "ex", QVX_WORD(BeamRecord, local_x)},
    {"beam", "ecc", QVX_WORD(BeamRecord, eccentricity)},
    {"beam", "line", QVX_WORD(BeamRecord, line)},
    {"beam", "s2", QVX_WORD(BeamRecord, station1)},
    {"trus", "nr", QVX_WORD(BarRecord, number)},
    {"trus", "node1", QVX_WORD(BarRecord, node0)},
    {"trus", "node2", QVX_WORD(BarRecord, node1)},
    {"trus", "nrq", QVX_WORD(BarRecord, section)},
    {"trus", "dir", QVX_WORD(BarRecord, direction)},
    {"trus", "dl", QVX_WORD(BarRecord, length)},
    {"cabl", "nr", QVX_WORD(BarRecord, number)},
    {"cabl", "nrq", QVX_WORD(BarRecord, section)},
    {"cabl", "dl", QVX_WORD(BarRecord, length)},
    {"quad", "nr", QVX_WORD(QuadRecord, number)},
    {"quad", "node", QVX_WORD(QuadRecord, nodes)},
    {"quad", "mat", QVX_WORD(QuadRecord, material)},
    {"quad", "grpw", QVX_WORD(QuadRecord, group_word)},
    {"quad", "thick", QVX_WORD(QuadRecord, thickness)},
    {"quad", "axes", QVX_WORD(QuadRecord, axes)},
    {"boun", "nr", QVX_WORD(BoundaryRecord, number)},
    {"boun", "node1", QVX_WORD(BoundaryRecord, first_node)},
    {"boun", "node2", QVX_WORD(BoundaryRecord, last_node)},
    {"boun", "step", QVX_WORD(BoundaryRecord, step)},
    {"boun", "type", QVX_WORD(BoundaryRecord, type)},
    {"bric", "nr", QVX_WORD(BrickRecord, number)},
    {"bric", "node", QVX_WORD(BrickRecord, nodes)},
    {"bric", "mat", QVX_WORD(BrickRecord, value)},

    {"n_disp", "nr", QVX_WORD(NodeResultRecord, node)},
    {"n_disp", "ux", QVX_WORD(NodeResultRecord, displacement)},
    {"n_disp", "uy", QVX_WORD(NodeResultRecord, displacement) + 1},
    {"n_disp", "uz", QVX_WORD(NodeResultRecord, displacement) + 2},
    {"n_disp", "urx", QVX_WORD(NodeResultRecord, rotation)},
    {"n_disp", "ury", QVX_WORD(NodeResultRecord, rotation) + 1},
    {"n_disp", "urz", QVX_WORD(NodeResultRecord, rotation) + 2},
    {"n_disp", "urb", QVX_WORD(NodeResultRecord, rotation) + 3},
    {"n_disp", "px", QVX_WORD(NodeResultRecord, support)},
    {"n_disp", "py", QVX_WORD(NodeResultRecord, support) + 1},
    {"n_disp", "pz", QVX_WORD(NodeResultRecord, support) + 2},
    {"n_disp", "mx", QVX_WORD(NodeResultRecord, support) + 3},
    {"n_disp", "my", QVX_WORD(NodeResultRecord, support) + 4},
    {"n_disp", "mz", QVX_WORD(NodeResultRecord, support) + 5},
    {"n_disp", "mb", QVX_WORD(NodeResultRecord, support) + 6},

    {"beam_for", "nr", QVX_WORD(BeamResultRecord, beam)},
    {"beam_for", "x", QVX_WORD(BeamResultRecord, x)},
    {"beam_for", "n", QVX_WORD(BeamResultRecord, n)},
    {"beam_for", "vy", QVX_WORD(BeamResultRecord, forces)},
    {"beam_for", "vz", QVX_WORD(BeamResultRecord, forces) + 1},
    {"beam_for", "mt", QVX_WORD(BeamResultRecord, forces) + 2},
    {"beam_for", "my", QVX_WORD(BeamResultRecord, forces) + 3},
    {"beam_for", "mz", QVX_WORD(BeamResultRecord, forces) + 4},
    {"beam_for", "mb", QVX_WORD(BeamResultRecord, forces) + 5},
    {"beam_for", "mt2", QVX_WORD(BeamResultRecord, optional)},

    {"rfc_max", "nr", QVX_WORD(ReinforcementRecord, beam)},
    {"rfc_max", "asum", QVX_WORD(ReinforcementRecord, total_longitudinal)},
    {"rfc_max", "asb", QVX_WORD(ReinforcementLayersRecord, shear_layers)},
    {"beam_rfc", "nr", QVX_WORD(ReinforcementRecord, beam)},
    {"beam_rfc", "nq", QVX_WORD(ReinforcementRecord, flag)},
    {"beam_rfc", "x", QVX_WORD(ReinforcementRecord, x)},
    {"beam_rfc", "asum", QVX_WORD(ReinforcementRecord, total_longitudinal)},
    {"beam_rfc", "ator", QVX_WORD(ReinforcementRecord, total_torsional)},
    {"beam_rfc", "asl", QVX_WORD(ReinforcementRecord, longitudinal_layers)},
    {"beam_rfc", "vm", QVX_WORD(ReinforcementRecord, shift_rule_offset)},
    {"beam_rfc", "asbmax", QVX_WORD(ReinforcementRecord, max_content_shear)},
    {"beam_rfc", "asb", QVX_WORD(ReinforcementLayersRecord, shear_layers)},

    {"beam_des", "nr", QVX_WORD(BeamDesignRecord, beam)},
    {"beam_des", "x", QVX_WORD(BeamDesignRecord, x)},
    {"beam_des", "nq", QVX_WORD(BeamDesignRecord, section)},
    {"beam_des", "tcf", QVX_WORD(BeamDesignRecord, utilisation)},
    {"beam_des", "sccomb", QVX_WORD(BeamDesignRecord, combination)},
    {"beam_des", "csigc", QVX_WORD(BeamDesignRecord, stresses)},
    {"beam_des", "csgd", QVX_WORD(BeamDesignRecord, stresses) + 8},
    {"beam_des", "scbn", QVX_WORD(BeamDesignRecord, forces_given)},
    {"beam_des", "scn", QVX_WORD(BeamDesignRecord, section_forces)},
    {"beam_des", "sct2", QVX_WORD(BeamDesignRecord, section_forces) + 7},
    {"beam_des", "c2t", QVX_WORD(BeamDesignRecord, width_to_thickness)},
    {"beam_des", "class", QVX_WORD(BeamDesignRecord, section_class)},

    {"quad_for", "nr", QVX_WORD(QuadForceRecord, quad)},
    {"quad_for", "nx", QVX_WORD(QuadForceRecord, nx)},
    {"quad_for", "ny", QVX_WORD(QuadForceRecord, ny)},
    {"quad_for", "nxy", QVX_WORD(QuadForceRecord, nxy)},
    {"quad_for", "mxx", QVX_WORD(QuadForceRecord, mxx)},
    {"quad_for", "myy", QVX_WORD(QuadForceRecord, myy)},
    {"quad_for", "mxy", QVX_WORD(QuadForceRecord, mxy)},
    {"quad_for", "vx", QVX_WORD(QuadForceRecord, vx)},
    {"quad_for", "vy", QVX_WORD(QuadForceRecord, vy)},
    {"quad_nfo", "ng", QVX_WORD(QuadNodeForceRecord, group)},
    {"quad_nfo", "nr", QVX_WORD(QuadNodeForceRecord, node)},
    {"quad_nfo", "nx", QVX_WORD(QuadNodeForceRecord, nx)},
    {"quad_nfo", "ny", QVX_WORD(QuadNodeForceRecord, ny)},
    {"quad_nfo", "nxy", QVX_WORD(QuadNodeForceRecord, nxy)},
    {"quad_nfo", "mxx", QVX_WORD(QuadNodeForceRecord, mxx)},
    {"quad_nfo", "myy", QVX_WORD(QuadNodeForceRecord, myy)},
    {"quad_nfo", "mxy", QVX_WORD(QuadNodeForceRecord, mxy)},
    {"quad_nfo", "vx", QVX_WORD(QuadNodeForceRecord, vx)},
    {"quad_nfo", "vy", QVX_WORD(QuadNodeForceRecord, vy)},
    {"quad_rla", "nr", QVX_WORD(QuadLayerStressRecord, quad)},
    {"quad_rla", "layer", QVX_WORD(QuadLayerStressRecord, layer)},
    {"quad_rla", "xi", QVX_WORD(QuadLayerStressRecord, position)},
    {"quad_rla", "sigx", QVX_WORD(QuadLayerStressRecord, sigx)},
    {"quad_rla", "sigy", QVX_WORD(QuadLayerStressRecord, sigy)},
    {"quad_rla", "tau", QVX_WORD(QuadLayerStressRecord, tau)},

    {"quad_rei", "nr", QVX_WORD(QuadReinforcementRecord, quad)},
    {"quad_rei", "aso", QVX_WORD(QuadReinforcementRecord, values.aso)},
    {"quad_rei", "asui", QVX_WORD(QuadReinforcementRecord, values.asui)},
    {"quad_rei", "asw", QVX_WORD(QuadReinforcementRecord, values.shear)},
    {"quad_rei", "daso", QVX_WORD(QuadReinforcementRecord, values.direction_aso)},
    {"quad_rei", "asbend", QVX_WORD(QuadReinforcementRecord, values.asbend)},
    {"quad_rei", "asplus", QVX_WORD(QuadReinforcementRecord, values.asplus)},
    {"quad_rei", "asposs", QVX_WORD(QuadReinforcementRecord, values.asposs)},
    {"quad_rei", "bmom", QVX_WORD(QuadReinforcementRecord, values.bmom)},
    {"quad_nri", "ng", QVX_WORD(QuadNodeReinforcementRecord, group)},
    {"quad_nri", "nr", QVX_WORD(QuadNodeReinforcementRecord, node)},
    {"quad_nri", "aso", QVX_WORD(QuadNodeReinforcementRecord, values.aso)},
    {"quad_nri", "daso", QVX_WORD(QuadNodeReinforcementRecord, values.direction_aso)},
    {"quad_nri", "bmom", QVX_WORD(QuadNodeReinforcementRecord, values.bmom)},
};

#undef QVX_WORD

}  // namespace

// Gives callers a read-only view of the whole list. There is no lookup by name here: a caller that
// wants one item has to compare both the record and the item text, since item names such as nr and
// x recur under many records.
std::span<const RecordPosition> recordPositions() {
    // The array converts to a span that carries its length, so adding a row needs no count to be
    // updated. The view stays valid for the whole run because the array has static storage.
    return positions;
}

}  // namespace qvx::dbo::catalogue
