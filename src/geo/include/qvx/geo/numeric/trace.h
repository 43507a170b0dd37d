#pragma once

// The trace switch of the numeric routines and the field formats of their trace records.
//
// Tracing is off at start. When the lowest bit of `GEO_TRACE` is set, the routines that trace write their
// records as lines to the core library's line output (qvx/q/printer.h); `GEO_TRACE_UNIT` names the unit the
// records are meant for and is passed on to nothing else. Process-wide state, read by the routines only.

#include <string>
#include <string_view>

namespace qvx::geo {

struct NumericTrace {
    int GEO_TRACE = 0;       ///< trace when bit 0 is set
    int GEO_TRACE_UNIT = 0;  ///< the output unit of the records
};

/// The switch, for the program or test that turns tracing on.
NumericTrace& numeric_trace();

/// True when the numeric routines trace.
bool trace_on();

/// `value` in exponent form right-aligned in `width` characters with `decimals` decimals. With
/// `digits_before_point` 0 the mantissa is 0.ddd ("0.123E+01"), with 1 it is d.ddd ("1.2300E+00").
/// Exponents beyond two digits drop the letter ("0.100+100"); a value that does not fit gives asterisks.
std::string exponent_field(double value, int width, int decimals, int digits_before_point = 0);

/// Hands one finished trace record to the line output.
void write_trace_record(std::string_view record);

}  // namespace qvx::geo
