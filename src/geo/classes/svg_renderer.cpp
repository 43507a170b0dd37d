// The SVG text of plane drawings.

#include "qvx/geo/classes/svg_renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "qvx/q/utf8.h"

namespace qvx::geo::render2d {

namespace {

constexpr const char* svg_namespace = "http://www.w3.org/2000/svg";
constexpr const char* tiny_dtd = "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd";
/// A text turned by less than this many degrees gets no rotation.
constexpr double no_rotation = 1e-10;

/// Stands in the written text for what XML cannot hold: the replacement character in UTF-8.
constexpr const char* replacement_text = "\xEF\xBF\xBD";

/// Whether XML 1.0 allows the code point in a document.
bool is_xml_character(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

/// The length of the UTF-8 sequence at `text[at]` when it encodes a character that XML allows; 0 otherwise
/// (a byte that begins no sequence, one cut short, an overlong form, a surrogate, or a control character).
std::size_t xml_character_length(const std::string& text, std::size_t at) {
    const qvx::q::Utf8Character character = qvx::q::utf8_character_at(text, at);
    return character.valid && is_xml_character(character.code_point) ? character.length : 0;
}

/// `text` as XML character data: the markup characters replaced by their entities, and every byte that is
/// not part of a character XML allows by the replacement character, so that a text from elsewhere (another
/// code page, a control character, a character cut short) cannot make the whole drawing unreadable.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = xml_character_length(text, at);
        if (length == 0) {
            out += replacement_text;
            ++at;
            continue;
        }
        switch (text[at]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

constexpr std::string_view link_namespace = "http://www.w3.org/1999/xlink";
constexpr std::string_view xml_namespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view xmlns_namespace = "http://www.w3.org/2000/xmlns/";

/// Whether a name may begin with the character (the colon aside, which separates a namespace prefix).
bool is_name_start(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_character(char32_t c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

/// Whether `name` is an XML name without a colon, in UTF-8: a namespace prefix or a local name.
bool is_local_name(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const qvx::q::Utf8Character character = qvx::q::utf8_character_at(name, at);
        if (!character.valid ||
            !(at == 0 ? is_name_start(character.code_point) : is_name_character(character.code_point))) {
            return false;
        }
        at += character.length;
    }
    return !name.empty();
}

/// The prefix of a qualified name `key` ("p" of "p:name"): empty for a name without one, nullopt for a key
/// that is no qualified XML name at all, the only text an attribute's name can be: a name has no escape.
std::optional<std::string_view> name_prefix(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos) {
        return is_local_name(key) ? std::optional(std::string_view()) : std::nullopt;
    }
    const std::string_view prefix = key.substr(0, colon);
    return is_local_name(prefix) && is_local_name(key.substr(colon + 1)) ? std::optional(prefix) : std::nullopt;
}

/// Whether `name` is one of the two namespaces that no declaration may bind, beyond xml's own.
bool is_reserved_namespace(std::string_view name) {
    return name == xml_namespace || name == xmlns_namespace;
}

/// The prefix that the attribute declares ("p" of xmlns:p="..."); empty for any other attribute and for a
/// declaration that XML does not allow: one that binds nothing, rebinds xml or xmlns, or binds a reserved
/// namespace.
std::string_view declared_prefix(const std::string& key, const std::string& value) {
    const std::string_view name(key);
    if (!name.starts_with("xmlns:") || value.empty() || is_reserved_namespace(value) || name_prefix(name) != "xmlns") {
        return {};
    }
    const std::string_view prefix = name.substr(6);
    return prefix == "xml" || prefix == "xmlns" ? std::string_view() : prefix;
}

/// Whether both coordinates are numbers and finite: a reader cannot draw an element at a point written as "nan" or
/// "inf", and may draw it at 0 in its place.
bool finite(const Point2d& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// Whether an SVG reader can draw `segment` as a step of a path: its ends are finite, and so are an arc's radius
/// and turn. A number that is none, or infinite, is written as "nan" or "inf", at which a reader stops the path.
bool drawable(const Curve2d& segment) {
    if (const auto* arc = dynamic_cast<const Arc2d*>(&segment)) {
        if (!std::isfinite(arc->radius()) || !std::isfinite(arc->end_angle() - arc->start_angle())) {
            return false;
        }
    }
    return finite(segment.startPoint()) && finite(segment.endPoint());
}

// Rounded coordinates below this in size are written as integers in full; larger ones in the stream's digits.
constexpr double written_in_full_below = 1e18;

bool written_in_full(double value) {
    return std::abs(std::round(value)) < written_in_full_below;
}

bool written_in_full(const Point2d& p) {
    return written_in_full(p.x()) && written_in_full(p.y());
}

// Where the ends of an arc step are written in full, a radius below this read back as a double in place of its digits
// moves the centre that a reader works out by less than a fiftieth of a unit, and doubles settle where it lies.
constexpr double settled_by_doubles_below = 1e6;

/// The notation a stream asked for both fixed and scientific notation writes doubles in: hexadecimal.
constexpr std::ios_base::fmtflags hexadecimal = std::ios_base::fixed | std::ios_base::scientific;

/// Whether `out` writes doubles as the SVG number grammar reads them: with a decimal point, without grouping and not
/// in hexadecimal. A reader takes "4,095.5" or "2,5" as two numbers and cannot read "0x1.4p+1" at all.
bool writes_format_numbers(const std::ostream& out) {
    if ((out.flags() & std::ios_base::floatfield) == hexadecimal) {
        return false;
    }
    const std::locale locale = out.getloc();
    const auto& punctuation = std::use_facet<std::numpunct<char>>(locale);
    return punctuation.decimal_point() == '.' && punctuation.grouping().empty();
}

/// A stream of `Stream` in the format of `out`, but writing and reading numbers as the SVG format holds them: in the
/// plain locale, and in the default notation where the caller's is hexadecimal. Digits, signs and the other notations
/// stay.
template <typename Stream>
Stream format_copy(const std::ostream& out) {
    Stream stream;
    stream.copyfmt(out);
    stream.imbue(std::locale::classic());
    if ((stream.flags() & std::ios_base::floatfield) == hexadecimal) {
        stream.unsetf(std::ios_base::floatfield);
    }
    return stream;
}

/// Beyond this in size a number written in few digits may come out rounded past the largest double.
constexpr double may_round_past_largest = 1e308;

/// The digits in which `out` writes `value`: its own precision, or as many as a double needs where a reader would
/// take the number in those as infinite, as "2e+308" for 1.7e308 in one digit, and draw nothing of its element.
std::streamsize written_precision(const std::ostream& out, double value) {
    if (!(std::abs(value) > may_round_past_largest)) {
        return out.precision();
    }
    auto text = format_copy<std::ostringstream>(out);
    text << std::abs(value);
    const std::string digits = text.str();
    const char* first = digits.data() + (digits.starts_with('+') ? 1 : 0);
    double read = 0;
    return std::from_chars(first, digits.data() + digits.size(), read).ec == std::errc::result_out_of_range
               ? std::numeric_limits<double>::max_digits10
               : out.precision();
}

/// A finite number to write on a stream in the stream's format, in digits that read back finite.
struct WrittenNumber {
    double value;
};

/// Where the number needs other digits or punctuation than the stream's, it is made on a copy of the stream's format,
/// so that the caller's stream keeps its own also where the write fails and throws.
std::ostream& operator<<(std::ostream& out, WrittenNumber number) {
    const std::streamsize precision = written_precision(out, number.value);
    if (precision == out.precision() && writes_format_numbers(out)) {
        return out << number.value;
    }
    auto text = format_copy<std::ostringstream>(out);
    text.precision(precision);
    text << number.value;
    return out << text.view();
}

/// `value` rounded to the nearest integer, halves away from zero, followed by a blank. The integer is plain decimal
/// digits whatever base or grouping the stream writes integers in, as a path holds no other: in hexadecimal 10 is
/// "A", an arc command, and 4095 grouped in thousands "4,095", two numbers. Its sign follows the stream's.
void write_rounded(std::ostream& out, double value) {
    const double rounded = std::round(value);
    if (std::abs(rounded) < written_in_full_below) {
        std::array<char, std::numeric_limits<long long>::digits10 + 2> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), std::llround(rounded)).ptr;
        if ((out.flags() & std::ios_base::showpos) != 0 && rounded >= 0) {
            out << '+';
        }
        out << std::string_view(digits.data(), end) << ' ';
    } else {
        out << WrittenNumber{rounded} << ' ';
    }
}

void write_point(std::ostream& out, const Point2d& p) {
    write_rounded(out, p.x());
    write_rounded(out, p.y());
}

/// Whether `a` and `b` are written as the same point of the path on `out`: above 1e18 a coordinate is written in
/// the stream's digits, and points that differ as doubles may be written alike.
bool same_written_point(const std::ostream& out, const Point2d& a, const Point2d& b) {
    if (std::round(a.x()) == std::round(b.x()) && std::round(a.y()) == std::round(b.y())) {
        return true;
    }
    if (written_in_full(a.x()) && written_in_full(a.y()) && written_in_full(b.x()) && written_in_full(b.y())) {
        return false;
    }
    std::ostringstream first;
    std::ostringstream second;
    first.copyfmt(out);
    second.copyfmt(out);
    write_point(first, a);
    write_point(second, b);
    return first.str() == second.str();
}

/// The point of the circle of `arc` at `angle`, taken by the angle, as half the length of a circle above 5.7e307 in
/// radius is beyond the largest double. Empty where a coordinate is.
std::optional<Point2d> circle_point(const Arc2d& arc, double angle) {
    const Point2d point(arc.center().x() + arc.radius() * std::cos(angle),
                        arc.center().y() + arc.radius() * std::sin(angle));
    return std::isfinite(point.x()) && std::isfinite(point.y()) ? std::optional(point) : std::nullopt;
}

/// An arc command to `end` of radius `r`, turning by `sweep` (counter-clockwise positive). Its flags are characters,
/// not numbers in the stream's format: a path holds them only as "0" or "1".
void write_arc_step(std::ostream& out, double r, double sweep, const Point2d& end) {
    out << "A " << WrittenNumber{r} << ' ' << WrittenNumber{r} << " 0 "
        << (std::abs(sweep) > std::numbers::pi ? '1' : '0') << ' ' << (sweep > 0 ? '1' : '0') << ' ';
    write_point(out, end);
}

/// `value` as an SVG reader reads it back, as a `Number`, from the digits that `out` writes it in.
template <typename Number>
Number written_value(const std::ostream& out, double value) {
    // The stream's default notation is that of to_chars in general form, which takes no locale and no stream.
    if ((out.flags() & std::ios_base::floatfield) == 0 && (out.flags() & std::ios_base::showpos) == 0) {
        std::array<char, 64> text{};
        const int digits = static_cast<int>(written_precision(out, value));
        const auto [end, error] =
            std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, digits);
        Number read = 0;
        if (error == std::errc() && std::from_chars(text.data(), end, read).ec == std::errc()) {
            return read;
        }
    }
    auto text = format_copy<std::stringstream>(out);
    text << WrittenNumber{value};
    Number read = 0;
    text >> read;
    return read;
}

double written_value(const std::ostream& out, double value) {
    return written_value<double>(out, value);
}

/// A coordinate of a path's point as an SVG reader reads it back from the path on `out`, where `write_point` writes it.
template <typename Number>
Number written_coordinate(const std::ostream& out, double value) {
    const double rounded = std::round(value);
    return written_in_full(rounded) ? rounded : written_value<Number>(out, rounded);
}

Point2d written_point(const std::ostream& out, const Point2d& p) {
    return {written_coordinate<double>(out, p.x()), written_coordinate<double>(out, p.y())};
}

/// Whether a reader that takes the digits written on `out` as they stand reads the radius `r` as no longer than half
/// the chord from `from` to `to` as written. Doubles do not settle it: a radius longer by less than their rounding
/// still puts the centre off the chord's middle by the root of twice the radius times the excess, which for a radius
/// of 1e18 in seventeen digits is a hundred million times the last digit. So the written numbers are read as long
/// doubles, which hold seventeen digits eleven bits better, and the radius is weighed against the longer of the half
/// chord's sides by differences, which the rounding of a square would swamp.
bool reads_within_half_chord(const std::ostream& out, double r, const Point2d& from, const Point2d& to) {
    const long double dx =
        written_coordinate<long double>(out, to.x()) - written_coordinate<long double>(out, from.x());
    const long double dy =
        written_coordinate<long double>(out, to.y()) - written_coordinate<long double>(out, from.y());
    const long double longer = std::max(std::abs(dx), std::abs(dy)) / 2;
    const long double shorter = std::min(std::abs(dx), std::abs(dy)) / 2;
    const long double radius = written_value<long double>(out, r);
    if (radius <= longer) {
        return true;
    }
    // Beyond twice the longer side the radius is beyond the half chord; below it radius - longer is exact.
    return radius <= 2 * longer && (radius - longer) * (radius + longer) <= shorter * shorter;
}

/// An arc command of half a turn, or of half an arc whose ends are written alike, from `from` to `to` on the circle
/// of radius `r`. Its ends are rounded as written, and a radius longer than half the chord between them by any
/// rounding puts the centre of the half drawn off the chord's middle by the root of twice the radius times the
/// excess. So the radius written is no longer than that half chord, which an SVG reader widens to it exactly.
void write_half_step(std::ostream& out, double r, double sweep, const Point2d& from, const Point2d& to) {
    const Point2d a = written_point(out, from);
    const Point2d b = written_point(out, to);
    const double half_chord = std::hypot(b.x() / 2 - a.x() / 2, b.y() / 2 - a.y() / 2);
    const bool in_full = written_in_full(from) && written_in_full(to);
    const auto within_half_chord = [&](double radius) {
        return in_full && radius < settled_by_doubles_below ? written_value(out, radius) <= half_chord
                                                            : reads_within_half_chord(out, radius, from, to);
    };
    double radius = std::min(r, half_chord);
    // Rounded to the stream's digits the radius may come out longer again. Any radius no longer than the half chord
    // draws the same half, so it is shortened by steps that double: in one digit it may have to lose a third.
    for (double step = 1e-5; !within_half_chord(radius); step *= 2) {
        radius *= 1 - step;
    }
    write_arc_step(out, radius, sweep, to);
}

/// The last digit in which `out` writes `value`: its precision counts the digits after the point in fixed notation,
/// those after the first in scientific, and all of them, at least one, in the default notation.
double last_written_digit(const std::ostream& out, double value) {
    // A stream asked for fewer than no digits writes six.
    constexpr std::streamsize default_precision = 6;
    const double digits = static_cast<double>(out.precision() < 0 ? default_precision : out.precision());
    switch (out.flags() & std::ios_base::floatfield) {
        case std::ios_base::fixed:
            return std::pow(10.0, -digits);
        case std::ios_base::scientific:
            return std::abs(value) * std::pow(10.0, -digits);
        default:
            return std::abs(value) * std::pow(10.0, 1 - std::max(digits, 1.0));
    }
}

/// The most that writing `arc` on `out` may move a point of it or its radius: a unit, as points are rounded to
/// integers, or the last digit of the radius, or of the coordinates where they are written in the stream's digits.
/// The centre itself is never written: an arc far from the origin has its ends rounded to units all the same.
double written_unit(const std::ostream& out, const Arc2d& arc) {
    const double reach = std::max(std::abs(arc.center().x()), std::abs(arc.center().y())) + arc.radius();
    const double ends = reach < written_in_full_below ? 0 : last_written_digit(out, reach);
    return std::max({1.0, last_written_digit(out, arc.radius()), ends});
}

/// Whether `arc`, turning by `sweep`, is half a turn but for less than its ends' rounding as written on `out`: its
/// centre lies within that rounding of its chord's middle.
bool is_half_turn_as_written(const std::ostream& out, const Arc2d& arc, double sweep) {
    const double off_half = std::abs(std::cos(sweep / 2));  // the centre's offset from the chord, in radii
    constexpr double near_half = 0.5;                        // within a sixth of a turn of a half turn
    return off_half < near_half && arc.radius() * off_half <= written_unit(out, arc);
}

/// Whether an SVG reader draws a step of `sweep` on the circle of `arc` from `from` to `to`, written as it stands
/// on `out`, within twice the written unit of that circle: the centre it works out of the ends and the radius as
/// written, and that radius, lie so near the circle's. Up to a quarter turn a step keeps to the rounding of its
/// ends however its centre moves; near a half or a whole turn the centre moves by far more than the rounding.
bool drawn_on_its_circle(const std::ostream& out, const Arc2d& arc, double sweep, const Point2d& from,
                         const Point2d& to) {
    if (std::abs(sweep) <= std::numbers::pi / 2) {
        return true;
    }
    // In long doubles, whose range takes the squares of any double. Beyond small radii and ends written in full, the
    // digits are read as long doubles too: near a half turn the height of the centre over the chord takes the rounding
    // of the radius at a thousand times and more.
    const bool doubles_settle = written_in_full(from) && written_in_full(to) && arc.radius() < settled_by_doubles_below;
    const auto written = [&](double value) {
        return doubles_settle ? written_value(out, value) : written_value<long double>(out, value);
    };
    const auto coordinate = [&](double value) {
        return doubles_settle ? written_coordinate<double>(out, value) : written_coordinate<long double>(out, value);
    };
    const long double ax = coordinate(from.x());
    const long double ay = coordinate(from.y());
    const long double half_x = (coordinate(to.x()) - ax) / 2;
    const long double half_y = (coordinate(to.y()) - ay) / 2;
    const long double half_chord = std::hypot(half_x, half_y);
    if (half_chord == 0) {
        return false;  // a step back to its start draws nothing
    }
    const long double radius = std::max(written(arc.radius()), half_chord);
    const long double height = std::sqrt((radius - half_chord) * (radius + half_chord));
    // The centre lies left of the chord for a step of one half turn or less counter-clockwise, or more clockwise.
    const long double side = ((std::abs(sweep) > std::numbers::pi) == (sweep > 0) ? -height : height) / half_chord;
    const long double off_x = ax + half_x - side * half_y - arc.center().x();
    const long double off_y = ay + half_y + side * half_x - arc.center().y();
    const long double moved = std::hypot(off_x, off_y) + std::abs(radius - arc.radius());
    return moved <= 2 * written_unit(out, arc);
}

/// The arc commands of the part of `arc` that turns by `sweep` from `from`, at `from_angle`, to `to`: one command
/// where a reader draws it on its circle, else those of its halves, split at most `splits` times, which brings
/// a step of up to a whole turn to quarter turns.
void write_steps(std::ostream& out, const Arc2d& arc, double from_angle, double sweep, const Point2d& from,
                 const Point2d& to, int splits) {
    if (is_half_turn_as_written(out, arc, sweep)) {
        write_half_step(out, arc.radius(), sweep, from, to);
        return;
    }
    if (splits > 0 && !drawn_on_its_circle(out, arc, sweep, from, to)) {
        if (const std::optional<Point2d> middle = circle_point(arc, from_angle + sweep / 2)) {
            write_steps(out, arc, from_angle, sweep / 2, from, *middle, splits - 1);
            write_steps(out, arc, from_angle + sweep / 2, sweep / 2, *middle, to, splits - 1);
            return;
        }
    }
    write_arc_step(out, arc.radius(), sweep, to);
}

/// The arc commands of `arc` from `start`, where the path stands: its start, or the end of the step before, which
/// a reader goes on from though it may be written a unit apart. An arc command from a point back to itself draws
/// nothing: an arc of more than half a turn whose ends are written alike (a full circle) is written as two halves,
/// and one of more than a whole turn, which covers its circle, as a full turn back to its start and then the rest of
/// its sweep. Where no point on the way is found, the arc is written whole.
void write_arc(std::ostream& out, const Arc2d& arc, const Point2d& start) {
    constexpr double pi = std::numbers::pi;
    const double sweep = arc.end_angle() - arc.start_angle();
    double rest = sweep;
    if (std::abs(sweep) > 2 * pi) {
        if (const std::optional<Point2d> opposite = circle_point(arc, arc.start_angle() + std::copysign(pi, sweep))) {
            write_half_step(out, arc.radius(), std::copysign(pi, sweep), start, *opposite);
            write_half_step(out, arc.radius(), std::copysign(pi, sweep), *opposite, start);
            rest = std::fmod(sweep, 2 * pi);
            if (rest == 0) {
                return;
            }
        }
    }
    const std::optional<Point2d> half = std::abs(rest) > pi && same_written_point(out, start, arc.endPoint())
                                            ? circle_point(arc, arc.start_angle() + rest / 2)
                                            : std::nullopt;
    // A step of up to a whole turn is split at most twice.
    constexpr int most_splits = 2;
    if (half) {
        write_half_step(out, arc.radius(), rest / 2, start, *half);
        write_half_step(out, arc.radius(), rest / 2, *half, arc.endPoint());
    } else {
        write_steps(out, arc, arc.start_angle(), rest, start, arc.endPoint(), most_splits);
    }
}

/// Where a path stands as its steps are written.
struct PathPen {
    /// At the end of the step before. Not after a step left out: a reader told to go on from there would draw a
    /// line in the place of that step.
    bool at_end = false;
    /// Whether a step has been written, and with it the move that begins the path.
    bool moved = false;
    /// The point the step before ended at, which the next step goes on from.
    Point2d end;
};

/// The path commands of the segments of `curve`, and of the chains among them, each that follows one left out
/// after a move to its start. A segment that no reader can draw is left out; one of another class writes nothing.
void write_steps(std::ostream& out, const PolyCurve2d& curve, PathPen& pen) {
    for (int i = 0; i < curve.nCurves(); ++i) {
        const Curve2d* segment = curve.curve(i);
        if (const auto* chain = dynamic_cast<const PolyCurve2d*>(segment)) {
            write_steps(out, *chain, pen);
            continue;
        }
        if (!drawable(*segment)) {
            pen.at_end = false;
            continue;
        }
        if (!pen.at_end) {
            out << "M ";
            write_point(out, segment->startPoint());
            pen.at_end = true;
            pen.moved = true;
            pen.end = segment->startPoint();
        }
        if (segment->type() == Curve2d::LINE2D) {
            out << "L ";
            write_point(out, segment->endPoint());
            pen.end = segment->endPoint();
        } else if (const auto* arc = dynamic_cast<const Arc2d*>(segment)) {
            write_arc(out, *arc, pen.end);
            pen.end = arc->endPoint();
        }
    }
}

}  // namespace

SVGRenderer::SVGRenderer(std::ostream& out) : m_out(out) {}

void SVGRenderer::setViewBox(Point2d a, Point2d b) {
    m_view_box.extendBy(Point3d(a.x(), a.y(), 0));
    m_view_box.extendBy(Point3d(b.x(), b.y(), 0));
}

std::optional<std::string_view> SVGRenderer::declared_namespace(std::string_view prefix, const Element& element) const {
    for (const auto& [key, value] : element.properties) {
        if (declared_prefix(key, value) == prefix) {
            return value;
        }
    }
    // The innermost group first. Not std::views::reverse: clang 14 cannot instantiate its view over GCC 12's library.
    for (auto group = m_group_namespaces.rbegin(); group != m_group_namespaces.rend(); ++group) {
        if (const auto found = group->find(prefix); found != group->end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> SVGRenderer::namespace_of(std::string_view prefix, const Element& element) const {
    if (const auto declared = declared_namespace(prefix, element)) {
        return declared;
    }
    // The link namespace of the format is declared where it is used.
    if (prefix == "xlink") {
        return link_namespace;
    }
    return prefix == "xml" ? std::optional(xml_namespace) : std::nullopt;
}

void SVGRenderer::write_properties(const Element& element, std::initializer_list<std::string_view> own) {
    bool links = false;
    // A name stands once in a tag under whatever prefix its namespace is written with.
    std::set<std::pair<std::string_view, std::string_view>> expanded_names;
    for (const auto& [key, value] : element.properties) {
        const auto prefix = name_prefix(key);
        if (!prefix || std::find(own.begin(), own.end(), key) != own.end()) {
            continue;
        }
        // A prefix bound to no namespace makes the page unreadable, and so does a declaration that XML does not
        // allow.
        bool bound = true;
        if (prefix->empty()) {
            bound = key != "xmlns" || !is_reserved_namespace(value);
        } else if (*prefix == "xmlns") {
            bound = !declared_prefix(key, value).empty();
        } else {
            const auto name_space = namespace_of(*prefix, element);
            const std::string_view local = std::string_view(key).substr(prefix->size() + 1);
            bound = name_space && expanded_names.emplace(*name_space, local).second;
        }
        if (bound) {
            links = links || *prefix == "xlink";
            m_out << key << "=\"" << escaped(value) << "\" ";
        }
    }
    if (links && !declared_namespace("xlink", element)) {
        m_out << "xmlns:xlink=\"" << link_namespace << "\" ";
    }
}

void SVGRenderer::render_page(const std::vector<const Element*>& elements) {
    // A width left on the stream would put fill characters before the XML declaration, which must come first.
    m_out.width(0);
    m_out << R"(<?xml version="1.0" encoding="UTF-8"?>)" << std::endl;
    m_out << R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1 Tiny//EN" ")" << tiny_dtd << "\">" << std::endl;
    m_out << std::endl;
    m_out << R"(<svg version="1.1" xmlns=")" << svg_namespace << "\" " << R"(width="100%" height="100%" )";
    const Point3d low = m_view_box.minimumCorner();
    const Point3d high = m_view_box.maximumCorner();
    const double width = high.x() - low.x();
    const double height = high.y() - low.y();
    // A view box with a number that is none or infinite, "nan" or "inf" as written, is one no reader can take, and
    // one of no height has a reader draw nothing of the page.
    if (width > 0 && height > 0 && finite({low.x(), low.y()}) && finite({width, height})) {
        m_out << "viewBox=\"" << WrittenNumber{low.x()} << ' ' << WrittenNumber{low.y()} << ' ' << WrittenNumber{width}
              << ' ' << WrittenNumber{height} << '"';
    }
    m_out << "> " << std::endl;
    for (const Element* element : elements) {
        element->render(this);
    }
    m_out << "</svg>" << std::flush;
}

void SVGRenderer::render_element(const SVGElement& element) {
    for (const std::string& line : element.lines) {
        m_out << line << std::endl;
    }
}

void SVGRenderer::render_group_open(const Group& group) {
    m_out << "<g ";
    write_properties(group);
    m_out << '>' << std::endl;
    auto& declared = m_group_namespaces.emplace_back();
    for (const auto& [key, value] : group.properties) {
        if (const std::string_view prefix = declared_prefix(key, value); !prefix.empty()) {
            declared.emplace(prefix, value);
        }
    }
}

void SVGRenderer::render_group_close(const Group&) {
    m_out << "</g>" << std::endl;
    if (!m_group_namespaces.empty()) {
        m_group_namespaces.pop_back();
    }
}

void SVGRenderer::render_text(const Text& text) {
    if (!finite(text.position)) {
        return;
    }
    const WrittenNumber x{text.position.x()};
    const WrittenNumber y{text.position.y()};
    m_out << "<text x=\"" << x << "\" y=\"" << y << "\" ";
    const double degrees = text.direction.atanXY() * 180 / std::numbers::pi;
    if (std::abs(degrees) > no_rotation) {
        m_out << "transform=\"rotate(" << WrittenNumber{degrees} << ',' << x << ',' << y << ")\" ";
        write_properties(text, {"x", "y", "transform"});
    } else {
        write_properties(text, {"x", "y"});
    }
    m_out << '>' << std::endl;
    m_out << "  " << escaped(text.text) << std::endl;
    m_out << "</text>" << std::endl;
}

void SVGRenderer::render_line(const Line& line) {
    if (!finite(line.first) || !finite(line.second)) {
        return;
    }
    m_out << "<line x1=\"" << WrittenNumber{line.first.x()} << "\" y1=\"" << WrittenNumber{line.first.y()}
          << "\" ";
    m_out << "x2=\"" << WrittenNumber{line.second.x()} << "\" y2=\"" << WrittenNumber{line.second.y()}
          << "\" ";
    write_properties(line, {"x1", "y1", "x2", "y2"});
    m_out << "/>" << std::endl;
}

void SVGRenderer::render_circle(const Circle& circle) {
    if (!finite(circle.center) || !std::isfinite(circle.radius.length())) {
        return;
    }
    m_out << "<circle cx = \"" << WrittenNumber{circle.center.x()} << "\" cy=\"" << WrittenNumber{circle.center.y()}
          << "\" r=\"" << WrittenNumber{circle.radius.length()} << "\" ";
    write_properties(circle, {"cx", "cy", "r"});
    m_out << "/>" << std::endl;
}

void SVGRenderer::render_polyline(const PolyLine& polyline) {
    if (!std::ranges::all_of(polyline.points, finite)) {
        return;
    }
    m_out << "<polyline ";
    write_properties(polyline, {"points"});
    m_out << std::endl;
    m_out << " points=\"";
    for (const Point2d& p : polyline.points) {
        m_out << WrittenNumber{p.x()} << ',' << WrittenNumber{p.y()} << ' ';
    }
    m_out << "\"/>" << std::endl;
}

void SVGRenderer::render_path(const Path& path) {
    m_out << "<path ";
    write_properties(path, {"d"});
    m_out << "d=\"";
    PathPen pen;
    if (path.curve) {
        write_steps(m_out, *path.curve, pen);
    }
    if (!pen.moved) {
        const Point2d start = path.curve ? path.curve->startPoint() : Point2d(0, 0);
        m_out << "M ";
        write_point(m_out, finite(start) ? start : Point2d(0, 0));
    }
    m_out << "\" />" << std::endl;
}

}  // namespace qvx::geo::render2d
