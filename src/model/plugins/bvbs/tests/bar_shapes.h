/*
 * Builds schema values with only the fields a test names filled in, lengths in metres and angles
 * in radians; each shape part starts from one typed object.
 */
#pragma once
// Text properties and the parts of bar shapes, as the tests of the BVBS export build them.

#include <string>

#include "cad_types.h"
#include "common_types.h"

namespace quorvex::model::cad::test {

using GeometryType = _bond_enumerators::GeometryObjectType::GeometryObjectType;

inline quorvex::Variant text(const std::string& value) {
    quorvex::Variant variant;
    variant.value_string = value;
    return variant;
}

inline GeometryObject element(GeometryType type) {
    GeometryObject object;
    object.type = type;
    return object;
}

// Sets length and not display_length, which the record writer prefers when present.
inline GeometryObject line(double metres) {
    GeometryObject object = element(GeometryType::kLine);
    object.length = metres;
    return object;
}

inline GeometryObject kink(double radians) {
    GeometryObject object = element(GeometryType::kKink);
    object.angle = radians;
    return object;
}

// The writer holds the angle for the next kink: arc(0.0255, pi / 2) then kink(0) gives r26 and
// w90.
inline GeometryObject arc(double radius, double radians) {
    GeometryObject object = element(GeometryType::kArc);
    object.radius = radius;
    object.angle = radians;
    return object;
}

// A start hook's length is rounded, an end hook's truncated: 1.0005 m gives l1001 or l1000.
inline Hook hook(double total_length, double radians) {
    Hook end;
    end.total_length = total_length;
    end.angle = radians;
    return end;
}

}  // namespace quorvex::model::cad::test
