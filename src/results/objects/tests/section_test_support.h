#pragma once

// What the tests of the cross-section reader share: section records written as the section reader of the
// structural utilities delivers them, and the 0.3 x 0.5 rectangle built from them.

#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/iter_cros.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <string>
#include <vector>

#include "mesh_test_support.h"

namespace qvx::dbo::test {

inline records::SectionNameRecord section_name(const std::string& name) {
    records::SectionNameRecord record{};
    results::testkit::put_text(record.name, name);
    return record;
}

inline records::SectionPolygonPointRecord polygon_point(int id, float y, float z, int material = 3) {
    records::SectionPolygonPointRecord point{};
    point.material = material;
    point.code = id * 256;
    point.name = 0;
    point.y = y;
    point.z = z;
    point.temperature = -99999.0F;
    return point;
}

/// The values of a b × h rectangle of material 3 whose lower left corner is at (0, 0).
inline records::SectionMainRecord rectangle_values(float b, float h) {
    records::SectionMainRecord values{};
    values.values.material = 3;
    values.values.reinforcement_material = 4;
    values.values.area = b * h;
    values.values.iy = b * h * h * h / 12;
    values.values.iz = h * b * b * b / 12;
    values.values.ys = b / 2;
    values.values.zs = h / 2;
    values.values.ysc = b / 2;
    values.values.zsc = h / 2;
    values.elastic_modulus = 3.0e7F;
    values.shear_modulus = 1.25e7F;
    values.unit_weight = 25.0F;
    return values;
}

inline records::SectionExtentRecord extent_about_centroid(float b, float h, int type = 7) {
    records::SectionExtentRecord extent{};
    extent.section_type = type;
    extent.lower_first = -b / 2;
    extent.upper_first = b / 2;
    extent.lower_second = -h / 2;
    extent.upper_second = h / 2;
    return extent;
}

/// A section element record (a stress point, circle, bar or segment) of `material` and `flags` placed at
/// (y, z), a segment starting there; every other word is 0, the kind the record's own unless set after.
template <class Record>
Record section_element(Word material, Word flags, float y, float z) {
    Record record{};
    record.material = material;
    record.flags = flags;
    if constexpr (requires { record.y1; }) {
        record.y1 = y;
        record.z1 = z;
    } else {
        record.y = y;
        record.z = z;
    }
    return record;
}

/// A reinforcement layer of `kind` in slot `index` with its total, lower and upper areas. The section reader
/// takes a layer whose name word is no text for the older layout without a name and moves its areas up a
/// word, so a layer read in this layout needs a `name`.
inline records::SectionLayerRecord layer(int kind, int index, float total, float lower = 0, float upper = 0,
                                         Word name = 0) {
    records::SectionLayerRecord record{};
    record.number = index;
    record.code = kind * 100 + index;
    record.name = name;
    record.total_area = total;
    record.lower_area = lower;
    record.upper_area = upper;
    return record;
}

inline records::SectionSettingRecord setting(int which, int value) {
    records::SectionSettingRecord record{};
    record.setting = which;
    record.value = value;
    return record;
}

/// The whole-section part of an unstaged rectangle: values, extents, title, units, face and outline.
inline QdbFixture& add_rectangle(QdbFixture& fixture, int number, float b = 0.3F, float h = 0.5F, int face = 1) {
    fixture.section_block(number, rectangle_values(b, h))
        .section_block(number, extent_about_centroid(b, h))
        .section_block(number, section_name("RECT " + std::to_string(number)))
        .section_block(number, setting(records::section_setting::output_unit, 2))
        .section_block(number, setting(records::section_setting::input_unit, 5))
        .section_block(number, setting(records::section_setting::face, face));
    for (const auto& [y, z] : std::vector<std::pair<float, float>>{{0, 0}, {b, 0}, {b, h}, {0, h}}) {
        fixture.section_block(number, polygon_point(1, y, z));
    }
    return fixture;
}

}  // namespace qvx::dbo::test
