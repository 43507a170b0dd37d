#pragma once
// The lines of a BVBS file: one BF2D record for a bent bar position and one BFMA record for a mesh, each
// with its checksum and line end. docs/bvbs.md describes every field.
//
// The records take the CAD schema records as the project store answers them: lengths in metres, angles in
// radians, densities in kg/m³, weights in kg. They write whole millimetres, whole degrees and kilograms
// with six decimals, always with "." as the decimal point, whatever the process's locale.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "cad_types.h"

namespace quorvex::model::cad {

/// Properties of a project or a sheet, by name.
using PropertyMap = std::map<std::string, quorvex::Variant>;

/// What one bar record is made of. The record reads the project property "name", the sheet property
/// "number", the material's name and density and the bar.
struct BarRecordContext {
    const PropertyMap& project_properties;
    const Sheet& sheet;
    const Material& material;
    const Rebar& bar;
};

/// What one mesh record is made of. The record reads the project and sheet property "number", the name of
/// the fabric type's material and the mesh.
struct MeshRecordContext {
    const PropertyMap& project_properties;
    const Sheet& sheet;
    const FabricType& fabric_type;
    const Fabric& mesh;
};

/// The BF2D line of a bar position, ending in CR LF. Throws std::runtime_error "No value for length!" for
/// a straight element without a length, "No value for angle!" for a kink without an angle, and
/// std::range_error for a number that no 32-bit field holds or a weight that is no finite number. Missing
/// properties give empty fields.
std::string bvbs_bar_record(const BarRecordContext& context);

/// The BFMA line of a mesh, ending in CR LF. Throws std::out_of_range "invalid map<K, T> key" when the
/// project or the sheet has no property "number", and std::range_error for a number that no 32-bit field
/// holds or a weight that is no finite number.
std::string bvbs_mesh_record(const MeshRecordContext& context);

/// The checksum of a record given from its first byte through the "C" of its checksum block: 96 less the
/// remainder (with the sign of the sum) of the sum of its bytes, each taken as a signed 8-bit value, by 32.
/// From 65 to 96 for plain ASCII; more where bytes of 128 and above make the sum negative.
std::string bvbs_checksum(std::string_view record_through_c);

/// `value`, given in the unit `unit_name` ("m", "dm", "cm" or "mm"), expressed in the unit `unit_id` of
/// the units library (16 is the millimetre). Throws qvx::units::UnknownUnit with the name for any other
/// name, std::invalid_argument "unit_id" for an unknown unit id.
double length_in_output_unit(std::string_view unit_name, std::int32_t unit_id, double value);

}  // namespace quorvex::model::cad
