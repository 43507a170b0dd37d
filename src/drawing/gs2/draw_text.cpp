// The three kinds of text: fitted into a region, at a position with an optional turn, and along a direction.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "draw_impl.h"
#include "qvx/gs/v2/draw.h"

namespace qvx::gs::v2 {

namespace {

constexpr const char* text_font = "t3d";
constexpr float region_text_pixels = 9;
constexpr float anchored_text_pixels = 9;
constexpr float path_text_pixels = 10;
/// Turns of at most this many degrees draw the text unturned.
constexpr double least_turn_degrees = 0.001;
constexpr double full_turn_degrees = 360;
/// Slightly below 180 / pi; the names of the turned segments are made from it.
constexpr double degrees_per_radian = 57.29577951307855;

kit3d::TextAlignment kit_alignment(TextAlignment alignment) {
    return alignment == TextAlignment::TopCenter ? kit3d::TextAlignment::TopCentre : kit3d::TextAlignment::BottomCentre;
}

kit3d::Size pixels(float size) {
    return {size, kit3d::SizeUnit::Pixels};
}

/// `degrees` where their tenths fit the name of a turned segment, else the same turn within one revolution. An
/// endless turn has no direction: NaN, which draws the text unturned.
double named_turn(double degrees) {
    constexpr double largest_named_tenths = 9e18;  // below the largest long
    return std::abs(degrees * 10) < largest_named_tenths ? degrees : std::fmod(degrees, full_turn_degrees);
}

/// The turn of `radians` in degrees, within half a revolution either way. The mathematical library reduces
/// radians of any size exactly, where degrees made with a rounded factor drift off by many turns.
double drawn_turn(double radians) {
    return std::atan2(std::sin(radians), std::cos(radians)) * (180 / std::numbers::pi);
}

/// The subsegment of `text` for texts turned by `degrees`, named by the turn in tenths of a degree, truncated.
/// It turns by `radians`, the angle of the first text filed there, which the later ones share, so that adding a
/// text never moves those drawn before.
kit3d::SegmentKey turned_segment(kit3d::SegmentKey& text, double degrees, double radians) {
    const std::string name = std::to_string(static_cast<long>(degrees * 10));
    auto segment = text.subsegment(name, false);
    if (segment.empty()) {
        segment = text.subsegment(name);
        segment.set_modelling_matrix(kit3d::Matrix::rotation({0, 0, 1}, static_cast<float>(drawn_turn(radians))));
        kit3d::TextAttributes turning;
        turning.transform = kit3d::TextTransform::Transformable;
        segment.set_text_attributes(turning);
    }
    return segment;
}

/// `p` turned back by the rotation `turn`: inserted into a segment that turns by it, it lands on `p`.
kit3d::Point unturned(const geo::Point2d& p, const kit3d::Matrix& turn) {
    return {static_cast<float>(turn.at(0, 0) * p.x() + turn.at(1, 0) * p.y()),
            static_cast<float>(turn.at(0, 1) * p.x() + turn.at(1, 1) * p.y()), 0.0f};
}

double largest_component(const geo::Vector2d& direction) {
    return std::max(std::abs(direction.x()), std::abs(direction.y()));
}

/// `direction` with a largest component of 1; the zero vector as it is.
geo::Vector2d scaled_to_one(const geo::Vector2d& direction) {
    const double largest = largest_component(direction);
    return largest == 0 ? direction : geo::Vector2d(direction.x() / largest, direction.y() / largest);
}

/// `direction` where its thousandths fit the name of a path segment, else the same direction with a largest
/// component of 1. A direction that is not finite has none: the text runs along x, as an unturned text does.
geo::Vector2d named_direction(const geo::Vector2d& direction) {
    if (!std::isfinite(direction.x()) || !std::isfinite(direction.y())) {
        return {1, 0};
    }
    constexpr double largest_named = 9e15;  // its thousandths below the largest long
    return largest_component(direction) < largest_named ? direction : scaled_to_one(direction);
}

std::string path_segment_name(const geo::Vector2d& direction) {
    const long x = static_cast<long>(direction.x() * 0.5 * 1000);
    const double y = static_cast<double>(static_cast<long>(direction.y() * 1000)) * 0.5;
    return "path_" + std::to_string(x) + std::to_string(y);
}

}  // namespace

void Draw::text(const geo::Point2d& a, const geo::Point2d& b, const std::string& text, TextAlignment) {
    auto segment = impl_->current_segment().subsegment("text");
    kit3d::TextKey key = segment.insert_text({0, 0, 0}, text);
    impl_->inserted(key);
    kit3d::TextAttributes attributes;
    attributes.font = text_font;
    attributes.size = pixels(region_text_pixels);
    key.set_attributes(attributes);
    kit3d::TextRegion region;
    region.start = kit_point(a);
    region.end = kit_point(b);
    region.alignment = kit3d::RegionAlignment::Centre;
    region.relative_coordinates = true;
    key.set_region(region);
}

void Draw::text(const geo::Point2d& position, const std::string& text, TextAlignment alignment,
                boost::optional<units::Angle> angle) {
    auto text_segment = impl_->current_segment().subsegment("text");
    const double degrees = angle ? named_turn(angle->radians() * degrees_per_radian) : 0.0;
    kit3d::TextKit kit;
    kit.text = text;
    kit.attributes.font = text_font;
    kit.attributes.size = pixels(anchored_text_pixels);
    kit.attributes.anchor = kit3d::TextAnchor{kit_alignment(alignment), kit3d::TextReferenceFrame::WorldAligned,
                                              kit3d::TextJustification::Left};
    kit3d::SegmentKey segment = text_segment;
    kit.position = kit_point(position);
    if (std::abs(degrees) > least_turn_degrees) {
        segment = turned_segment(text_segment, degrees, angle->radians());
        kit.position = unturned(position, segment.modelling_matrix().value_or(kit3d::Matrix()));
    }
    segment.set_visibility(kit3d::Visibility::Text, true);
    impl_->inserted(segment.insert_text(kit));
}

void Draw::text(const geo::Point2d& position, const geo::Vector2d& given_direction, const std::string& text,
                TextAlignment alignment) {
    const geo::Vector2d direction = named_direction(given_direction);
    auto segment = impl_->current_segment().subsegment("text").subsegment(path_segment_name(direction));
    segment.set_visibility(kit3d::Visibility::Text, true);
    kit3d::TextKit kit;
    kit.position = kit_point(position);
    kit.text = text;
    kit.attributes.font = text_font;
    kit.attributes.size = pixels(path_text_pixels);
    kit.attributes.anchor = kit3d::TextAnchor{kit_alignment(alignment), kit3d::TextReferenceFrame::PathAligned,
                                              kit3d::TextJustification::Left};
    // Scaled before the cast: the floats hold neither the tiniest directions nor the squares of small ones.
    const geo::Vector2d path = scaled_to_one(direction);
    kit.attributes.path = kit3d::Vector{static_cast<float>(path.x()), static_cast<float>(path.y()), 0};
    kit.attributes.turn = kit3d::TextTurn{kit3d::TextRotation::FollowPath, 0};
    impl_->inserted(segment.insert_text(kit));
}

}  // namespace qvx::gs::v2
