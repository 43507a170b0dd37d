/*
 * Keeps one shared trace state and lays numbers out as fixed-width text for trace lines. Callers
 * change the state through the reference numeric_trace returns, and trace_on reads the same
 * object, so a change counts from the next query. Neither exponent_field nor write_trace_record
 * looks at that state: whoever wants output only while tracing asks trace_on first.
 */
#include "qvx/geo/numeric/trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qvx/q/printer.h"

namespace qvx::geo {
namespace {

NumericTrace trace;

// The largest exponent written with its letter; beyond it the sign takes the letter's place.
constexpr int two_digit_exponent = 99;

}  // namespace

NumericTrace& numeric_trace() {
    return trace;
}

bool trace_on() {
    return (trace.GEO_TRACE & 1) != 0;
}

// The rounding is left to snprintf; afterwards only the point moves. For 1250 with 4 decimals and
// no digit before the point, 1.250e+03 gives the digits 1250 and then 0.1250E+04.
std::string exponent_field(double value, int width, int decimals, int digits_before_point) {
    const int significant = digits_before_point > 0 ? decimals + 1 : decimals;
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.*e", significant > 0 ? significant - 1 : 0, value);
    // scientific is [-]d.ddde±xx: gather its digits and exponent.
    std::string text(scientific);
    const bool negative = text.front() == '-';
    const auto letter = text.find('e');
    std::string digits;
    for (std::size_t at = negative ? 1 : 0; at < letter; ++at) {
        if (text[at] != '.') {
            digits += text[at];
        }
    }
    int exponent = std::atoi(text.c_str() + letter + 1);
    std::string mantissa;
    if (digits_before_point > 0) {
        mantissa = digits.substr(0, 1) + "." + digits.substr(1);
    } else {
        mantissa = "0." + digits;
        // Moving the point one place left raises the exponent by one, except for zero, which keeps
        // E+00.
        if (value != 0) {
            ++exponent;
        }
    }
    char exponent_text[16];
    if (std::abs(exponent) <= two_digit_exponent) {
        std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else {
        // Three digits without the letter fill the same four characters as E+04, so the field
        // keeps its length.
        std::snprintf(exponent_text, sizeof exponent_text, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    std::string field = (negative ? "-" : "") + mantissa + exponent_text;
    if (static_cast<int>(field.size()) > width) {
        return std::string(static_cast<std::size_t>(width), '*');
    }
    return std::string(static_cast<std::size_t>(width) - field.size(), ' ') + field;
}

void write_trace_record(std::string_view record) {
    q::LinePrinter printer;
    printer.text(record);
    printer.end();
}

}  // namespace qvx::geo
