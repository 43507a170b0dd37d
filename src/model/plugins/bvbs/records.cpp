#include "quorvex/bvbs/records.h"

#include <quorvex/bvbs_format/as_written.h>
#include <quorvex/bvbs_format/record_text.h>
#include <qvx/units/unit_provider.h>
#include <qvx/units/unknown_unit.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex::model::cad {
namespace {

using GeometryType = _bond_enumerators::GeometryObjectType::GeometryObjectType;

constexpr double millimetres_per_metre = 1000.0;
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
// Lengths of a bar's shape are written in this unit of the units library: the millimetre.
constexpr std::int32_t output_length_unit = 16;
// Weights without a material density are those of steel, in kg/dm³.
constexpr double steel_density = 7.85;

// The whole number a field holds; throws when a 32-bit field cannot.
std::int32_t whole_number(double whole) {
    if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
        throw std::range_error("A number does not fit a field of a BVBS record.");
    return static_cast<std::int32_t>(whole);
}

// Converted lengths and angles are rounded or truncated as the decimals they were converted from.
std::int32_t truncated(double value) {
    return whole_number(std::trunc(bvbs::as_written(value)));
}

// Halves away from zero.
double rounded_value(double value) {
    return std::round(bvbs::as_written(value));
}

std::int32_t rounded(double value) {
    return whole_number(rounded_value(value));
}

std::int32_t rounded_degrees(double radians) {
    return rounded(radians * degrees_per_radian);
}

// A length in metres as written. Only a float below 2^24 millimetres holds every millimetre, so only there is a
// length that is exactly a float taken for one read from a single-precision field: 2097152.25 m, which a float
// holds, would otherwise go as its shortest float decimal 2097152.2 m, 50 mm short.
double metres_as_written(double metres) {
    constexpr double single_precision_millimetres = 16777216.0;
    return std::fabs(metres * millimetres_per_metre) < single_precision_millimetres ? bvbs::written_decimal(metres)
                                                                                    : metres;
}

double output_length(double metres) {
    return length_in_output_unit("m", output_length_unit, metres_as_written(metres));
}

double header_millimetres(double metres) {
    return metres_as_written(metres) * millimetres_per_metre;
}

// A kink's bend as BVBS wants it, from -180 to 180 degrees: 200 is -160, -270 is 90, 360 is 0.
std::int32_t wrapped_bend(std::int32_t degrees) {
    degrees %= 360;
    if (degrees > 180)
        return degrees - 360;
    if (degrees < -180)
        return degrees + 360;
    return degrees;
}

// A kink's bend in whole degrees from -180 to 180. A turn of so many revolutions that its whole degrees pass what a
// field holds is taken within half a revolution first, exactly, so it bends where it points; below that the degrees
// are rounded before they are brought into range, so the bends written there stay as they were.
std::int32_t bend_degrees(double radians) {
    const double degrees = rounded_value(radians * degrees_per_radian);
    if (std::isfinite(radians) && std::abs(degrees) > std::numeric_limits<std::int32_t>::max())
        return wrapped_bend(rounded_degrees(std::atan2(std::sin(radians), std::cos(radians))));
    return wrapped_bend(whole_number(degrees));
}

// The text of a property; empty when its value holds no text.
std::string property_text(const quorvex::Variant& value) {
    return value.value_string ? *value.value_string : std::string();
}

std::string optional_property_text(const PropertyMap& properties, const std::string& name) {
    const auto found = properties.find(name);
    return found == properties.end() ? std::string() : property_text(found->second);
}

std::string required_property_text(const PropertyMap& properties, const std::string& name) {
    const auto found = properties.find(name);
    if (found == properties.end())
        throw std::out_of_range("invalid map<K, T> key");
    return property_text(found->second);
}

std::string text_or_empty(const bond::nullable<std::string>& text) {
    return text ? *text : std::string();
}

using bvbs::ChecksumBytes;
using bvbs::RecordText;

// Weights are written with six decimals, as "%f" writes them.
constexpr int weight_decimals = 6;

// The record with its checksum over signed bytes and the line end of the CAD store's files.
std::string finished_line(RecordText&& record) {
    return std::move(record).line(ChecksumBytes::signed_bytes) + "\r\n";
}

std::string bar_position_mark(const Rebar& bar) {
    std::string mark = text_or_empty(bar.mark_prefix) + bar.mark;
    if (bar.submark)
        mark += "." + *bar.submark;
    return mark + text_or_empty(bar.mark_suffix);
}

// The weight of all bars of the position in kg, from centimetres and kg/dm³.
double bar_position_weight(const Rebar& bar, const Material& material) {
    const double radius = bar.bar_diameter * 100 * 0.5;
    const double length = bar.total_length * 100;
    const double density = material.physical.density > 0 ? material.physical.density / 1000 : steel_density;
    return radius * radius * std::numbers::pi * density * length * (bar.total_bars * 0.001);
}

void write_bar_header(RecordText& record, const BarRecordContext& context) {
    const Rebar& bar = context.bar;
    record.begin_block('H');
    record.text_field('j', optional_property_text(context.project_properties, "name"));
    record.text_field('r', optional_property_text(context.sheet.properties, "number"));
    record.text_field('p', bar_position_mark(bar));
    record.amount_field('l', truncated(header_millimetres(bar.total_length)));
    record.amount_field('n', bar.total_bars);
    record.weight_field('e', bar_position_weight(bar, context.material), weight_decimals);
    record.amount_field('d', truncated(header_millimetres(bar.bar_diameter)));
    record.text_field('g', context.material.identity.name);
    record.amount_field('s', truncated(header_millimetres(bar.standard_bend_diameter)));
    record.text_field('v', "");
}

// Writes the elements of a bar's shape. An arc writes its radius; its angle waits for the next kink,
// which writes it in place of its own.
class ShapeWriter {
  public:
    ShapeWriter(RecordText& record, const Rebar& bar) : record_(record), bar_(bar) {}

    void write(const std::vector<GeometryObject>& elements) {
        for (std::size_t index = 0; index < elements.size(); ++index) {
            const GeometryObject& element = elements[index];
            switch (element.type) {
                case GeometryType::kLine:
                    write_line(element);
                    break;
                case GeometryType::kArc:
                    write_arc(element);
                    break;
                case GeometryType::kKink:
                    write_kink(element, index + 1 == elements.size());
                    break;
                default:
                    break;
            }
            record_.end_field();
        }
    }

  private:
    void write_line(const GeometryObject& line) {
        const auto& length = line.display_length ? line.display_length : line.length;
        if (!length)
            throw std::runtime_error("No value for length!");
        const std::int32_t millimetres = rounded(output_length(*length));
        bvbs::require_amount('l', millimetres);
        record_.element_value('l', millimetres);
    }

    // An arc without radius or angle counts as one of zero.
    void write_arc(const GeometryObject& arc) {
        const double radius = rounded_value(output_length(arc.radius ? *arc.radius : 0.0));
        const std::int32_t degrees = rounded_degrees(arc.angle ? *arc.angle : 0.0);
        // The sign bit, so that a small negative radius rounded to zero still turns the arc the other way.
        const bool reversed = std::signbit(radius);
        record_.element_value('r', whole_number(reversed ? -radius : radius));
        pending_arc_degrees_ = reversed ? -degrees : degrees;
    }

    // The last element of the shape bends into the end hook, and bends by the hook's angle.
    void write_kink(const GeometryObject& kink, bool is_last) {
        if (!kink.angle)
            throw std::runtime_error("No value for angle!");
        if (pending_arc_degrees_) {
            record_.element_value('w', *pending_arc_degrees_);
            pending_arc_degrees_.reset();
            return;
        }
        const double radians = is_last && bar_.end_hook ? bar_.end_hook->angle : *kink.angle;
        record_.element_value('w', bend_degrees(radians));
    }

    RecordText& record_;
    const Rebar& bar_;
    std::optional<std::int32_t> pending_arc_degrees_;
};

void write_bar_geometry(RecordText& record, const Rebar& bar) {
    record.begin_block('G');
    if (bar.start_hook) {
        record.amount_field('l', rounded(output_length(bar.start_hook->total_length)));
        record.number_field('w', rounded_degrees(bar.start_hook->angle));
    }
    ShapeWriter(record, bar).write(bar.geometry.objects);
    if (bar.end_hook) {
        record.amount_field('l', truncated(output_length(bar.end_hook->total_length)));
        record.number_field('w', 0);
    }
}

void write_mesh_header(RecordText& record, const MeshRecordContext& context) {
    const Fabric& mesh = context.mesh;
    record.begin_block('H');
    record.text_field('j', required_property_text(context.project_properties, "number"));
    record.text_field('r', required_property_text(context.sheet.properties, "number"));
    record.text_field('p', text_or_empty(mesh.mark_prefix) + mesh.mark + text_or_empty(mesh.mark_suffix));
    record.amount_field('l', truncated(header_millimetres(mesh.length)));
    record.amount_field('n', mesh.total_fabrics);
    record.weight_field('e', mesh.fabric_weight, weight_decimals);
    record.text_field('g', context.fabric_type.material.identity.name);
    record.amount_field('s', truncated(header_millimetres(mesh.standard_bend_diameter)));
    record.text_field('m', mesh.type_name);
    record.amount_field('b', truncated(header_millimetres(mesh.width)));
    record.text_field('v', "");
}

// The size of a unit named by its symbol, in metres.
double metres_per(std::string_view unit_name) {
    constexpr std::pair<std::string_view, double> units[] = {{"m", 1.0}, {"dm", 0.1}, {"cm", 0.01}, {"mm", 0.001}};
    for (const auto& [name, metres] : units) {
        if (name == unit_name)
            return metres;
    }
    throw qvx::units::UnknownUnit(std::string(unit_name));
}

}  // namespace

std::string bvbs_bar_record(const BarRecordContext& context) {
    RecordText record("BF2D");
    write_bar_header(record, context);
    write_bar_geometry(record, context.bar);
    return finished_line(std::move(record));
}

std::string bvbs_mesh_record(const MeshRecordContext& context) {
    RecordText record("BFMA");
    write_mesh_header(record, context);
    return finished_line(std::move(record));
}

std::string bvbs_checksum(std::string_view record_through_c) {
    return std::to_string(bvbs::bvbs_checksum(record_through_c, ChecksumBytes::signed_bytes));
}

double length_in_output_unit(std::string_view unit_name, std::int32_t unit_id, double value) {
    static const qvx::units::v1::QuorvexUnitProvider units;
    return value * metres_per(unit_name) / units.factor(qvx::units::v1::unit_id(unit_id));
}

}  // namespace quorvex::model::cad
