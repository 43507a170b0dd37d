#pragma once

// The display text of a result value: one 32-bit word (a single-precision number, an integer) or several words
// of packed text, shown by its dimension, a precision and an alignment.
//
// Dimensions: 1000 and above a unit kind, 1 to 999 a unit (both of the units library); 0 an integer; -1 to -9 a
// number with that many decimals, -10 with none; -11 and -13 the general format, -12 the exponent format with
// 4 digits; -14 to -19 and below -24 the general format, scaled; -20 and -21 packed text words; -22 a long text;
// -23 a code value -1 to 3 shown as its text; -24 a flag shown as "X" or nothing.
//
// Precisions: -1 an integer; 0 to 9 that many decimals; 10 to 19 the exponent format with precision - 10
// digits; 20 the general format; -2 (and every other) the general or text format of the dimension.
//
// Alignments: 0 right-justified, 1 left-justified, each without a field width; 2 and 3 the same with one.
//
// The undefined value of a result is -99999 (the single-precision number, or the integer in an integer
// column); it shows as "-".

#include <QString>

/// The default precision of a dimension. `factor`, when given, receives the scale of its values: for a unit or
/// unit kind 1 over the unit's factor (a value stored in metres shown in millimetres is multiplied by 1000),
/// for every other dimension 1.
int qvx_dbo_precOfDim(int dim, float* factor);

/// Writes the printf format of a value of `dim` shown at `prec` with `align` into `format`: at most `size`
/// characters with the terminating zero (a format is never longer than 6, so 8 always suffices). Answers the
/// format's length without the zero; when `format` is null or `size` is too small, writes nothing and answers
/// minus that length. So %-*.*f is a left-justified column of fixed decimals with a width, %d an integer.
int qvx_dbo_precForm(int dim, int prec, int align, char* format, int size);

/// Writes the text of the value at `value` (`count` words; text dimensions read them all) into `out`, which
/// holds `width` characters with the terminating zero: never more is written, and a longer text is cut. With an
/// alignment of 2 or more the text is padded to width - 1 characters. The value is scaled by `factor` (see
/// `qvx_dbo_precOfDim`); with 0 to 9 decimals a value whose magnitude is below `threshold` shows as 0.
/// `language` (0 German, other English) chooses the texts of code values.
///
/// `format` is the format the caller made with `qvx_dbo_precForm`; the text is printed with the format that
/// dimension, precision and alignment give, so that a format made for another column never reads the value as
/// something it is not. Text dimensions always print as text, whatever the precision.
///
/// Answers 0, 1 for a null value ("-"), -1 for the undefined value ("-"), -2 for a dimension of the general
/// scaled kinds (the text is written).
int qvx_dbo_createText(const void* value, int count, int dim, int prec, int align, const char* format, char* out,
                       int width, int language, float factor, float threshold);

/// A duration in seconds as years, days, hours, minutes and seconds, from the largest part that is not 0:
/// " 1: 2: 5 h" for 3725 s, "-1:30.000 min" for -90 s, "0.000 sec" for 0 s. Parts are filled with blanks.
QString qvx_dbo_formatDuration(float seconds);

/// The text of a code value -1 to 3 in `language` (0 German, other English); any other code as its number.
QString qvx_dbo_codeText(int code, int language);
