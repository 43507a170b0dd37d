#include "qvx/q/printer.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "qvx/q/text.h"
#include "sink_slot.h"

namespace qvx::q {
namespace {

void write_to_standard_output(std::string_view line) {
    std::cout << line << '\n';
}

SinkSlot<LineSink>& line_sink() {
    // Never destroyed: databases closed at exit may still report through it.
    static auto* const slot = new SinkSlot<LineSink>(write_to_standard_output);
    return *slot;
}

/// `field` right-aligned in `width`, or asterisks when it is wider.
std::string right_aligned(const std::string& field, int width) {
    if (width <= 0) {
        return field;
    }
    const auto size = static_cast<std::size_t>(width);
    if (field.size() > size) {
        return std::string(size, '*');
    }
    return std::string(size - field.size(), ' ') + field;
}

struct RealFormat {
    int width = 0;
    int decimals = 0;
};

/// Width and decimals of a format code such as 10.5 or 12.3; the decimals are the first digit after the point,
/// or the first two when the second is not 0 (8.15 is 15 decimals).
RealFormat format_of(double code) {
    const int width = static_cast<int>(code);
    int decimals = static_cast<int>(std::lround((code - width) * 100));
    if (decimals % 10 == 0) {
        decimals /= 10;
    }
    return {width, decimals};
}

}  // namespace

LineSink set_line_sink(LineSink sink) {
    return line_sink().replace(std::move(sink));
}

void LinePrinter::text(std::string_view text, std::optional<int> width) {
    if (!width || *width <= 0) {
        line_ += text;
        return;
    }
    std::string field(static_cast<std::size_t>(*width), ' ');
    fill_field(field, text);
    line_ += field;
}

void LinePrinter::integer(long long value, int width) {
    line_ += right_aligned(std::to_string(value), width);
}

void LinePrinter::real(double value, double format_code) {
    const auto [width, decimals] = format_of(format_code);
    // Written with a point whatever the host's numeric locale, which printf would follow.
    char field[512];  // room for the widest double with 99 decimals
    const auto written = std::to_chars(field, field + sizeof field, value, std::chars_format::fixed, decimals);
    line_ += right_aligned(std::string(field, written.ptr), width);
}

void LinePrinter::end() {
    const LineSink sink = line_sink().get();
    const std::string finished = std::move(line_);
    line_.clear();
    sink(finished);
}

LinePrinter& line_printer() {
    static LinePrinter instance;
    return instance;
}

}  // namespace qvx::q
