// The trace lines of the evaluation routines.

#include <string>

#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"

namespace qvx::geo {

namespace {

// The constructor's routine name and the number in row() share this width, so the colon after each
// is meant to fall in the same column.
constexpr int routine_name_width = 16;
constexpr int code_width = 3;
/// Fixed point, 10 characters with 3 decimals.
constexpr double real_format = 10.3;

}  // namespace

TraceLine::TraceLine(std::string_view routine, std::string_view item_label, int number) {
    printer_.text(routine, routine_name_width);
    printer_.text(":");
    item(item_label, number);
}

TraceLine::TraceLine(std::string_view routine, std::string_view item_label, int number, int type, int options)
    : TraceLine(routine, item_label, number) {
    integer("TYP=", type, code_width);
    integer("MODE=", options, code_width);
}

// Builds on the three-argument constructor, not the five-argument one, so the line carries MODE=
// but no TYP=, and closes with a second colon.
TraceLine TraceLine::search(std::string_view routine, std::string_view item_label, int number, int options) {
    TraceLine line(routine, item_label, number);
    line.integer("MODE=", options, code_width);
    line.printer_.text(":");
    return line;
}

TraceLine TraceLine::row(int number) {
    TraceLine line;
    line.printer_.integer(number, routine_name_width);
    line.printer_.text(":");
    return line;
}

// The empty text is there for its width alone: it fills the indent.
TraceLine TraceLine::indented(int indent) {
    TraceLine line;
    line.printer_.text("", indent);
    return line;
}

// Adds the leading space and the equals sign itself, so label "A" gives " A=" before the number's
// text. integer() adds only the space, so its labels bring their own "=", as "TYP=" does.
TraceLine& TraceLine::item(std::string_view label, int number) {
    printer_.text(" " + std::string(label) + "=");
    printer_.text(QDB_GIDTXT(number));
    return *this;
}

TraceLine& TraceLine::text(std::string_view text) {
    printer_.text(text);
    return *this;
}

TraceLine& TraceLine::real(std::string_view label, double value) {
    return real(label, value, real_format);
}

TraceLine& TraceLine::real(std::string_view label, double value, double format) {
    printer_.text(" " + std::string(label));
    printer_.real(value, format);
    return *this;
}

// One label precedes all three components; at 10 characters each they take 30.
TraceLine& TraceLine::vector(std::string_view label, const Vec3& value) {
    printer_.text(" " + std::string(label));
    for (int axis = 0; axis < 3; ++axis) {
        printer_.real(value[axis], real_format);
    }
    return *this;
}

TraceLine& TraceLine::integer(std::string_view label, int value, int width) {
    printer_.text(" " + std::string(label));
    printer_.integer(value, width);
    return *this;
}

// The other methods here only append to the printer; this call ends the line, so it comes last in
// a chain.
void TraceLine::write() {
    printer_.end();
}

}  // namespace qvx::geo
