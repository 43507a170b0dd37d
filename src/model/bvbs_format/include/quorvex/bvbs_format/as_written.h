#pragma once
// Converted lengths taken as the decimals they were written as, before they are cut to whole units.

namespace quorvex::bvbs {

/// The double nearest the decimal that `value` was written as. A value that is exactly a single-precision
/// number came, as far as anyone can tell, from a single-precision field, and is read again from its shortest
/// single-precision decimal: 0.01f is 0.009999999776482582 as a double and gives 0.01. Any other value is
/// returned as it is.
double written_decimal(double value);

/// `value` moved a few units in its last place away from zero, so that rounding or truncating it gives what the
/// decimal it was converted from gives. A converted length often lies a hair below its decimal in binary:
/// 0.0215 m is 21.499999999999996 mm and 1.001 m is 1000.9999999999999 mm, which would round to 21 and truncate
/// to 1000. The move is far below any digit a user writes (about 1e-11 mm at 20 m in double precision, 0.008 mm
/// in single), so 21.499 mm still rounds to 21. Zero, infinities and NaN stay as they are.
double as_written(double value);
float as_written(float value);

}  // namespace quorvex::bvbs
