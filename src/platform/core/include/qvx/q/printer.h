#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qvx::q {

/// The unit number that names the trace-line output to the procedural routines.
inline constexpr int print_unit = 6;

/// Receives each finished output line, without its end of line. The default writes it to standard output.
using LineSink = std::function<void(std::string_view line)>;

/// Replaces the line sink and returns the one it replaces; an empty sink restores the default.
LineSink set_line_sink(LineSink sink);

/// Builds one output line of fields and hands it to the line sink when it ends. A field that does not fit
/// its width is filled with asterisks, so a column never shifts.
class LinePrinter {
  public:
    /// Appends `text`, left-aligned and blank-padded to `width` bytes when one is given; a longer text is cut
    /// after its last whole UTF-8 character.
    void text(std::string_view text, std::optional<int> width = std::nullopt);
    /// Appends `value` right-aligned in `width` characters; a width of 0 takes the digits it needs.
    void integer(long long value, int width);
    /// Appends `value` in fixed-point form by a format code: 10.5 is 10 characters wide with 5 decimals.
    void real(double value, double format_code);
    /// Hands the line to the sink and starts a new one.
    void end();

    /// The line built so far.
    const std::string& line() const { return line_; }

  private:
    std::string line_;
};

/// The process's own line printer, used by the exported print calls.
LinePrinter& line_printer();

}  // namespace qvx::q
