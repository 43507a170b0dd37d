#pragma once

// The selection conditions of record heads on a record's leading integer words: a code, a position and a
// pattern text of up to 8 characters.
//
// A plain integer code asks for equality. The codes from -99999939 to -99999900 are tests:
//   -99999939 .. -99999932  the digit test with no length limit and a pattern of 1 to 8 characters
//   -99999929 .. -99999922  a negative value whose magnitude passes the digit test with at most 1 to 8 digits
//   -99999919 .. -99999912  a positive value that passes the digit test with at most 1 to 8 digits
//   -99999911  1 to 32767;  -99999910  above 32768
//   -99999908  the pattern test;  -99999907  value AND position (a bit mask) is not 0
//   -99999906  not 0;  -99999905  below 0;  -99999904  0 or below;  -99999903  0 or above;  -99999902  above 0
//   -99999901, -99999900  always (-99999900 is "no condition")
// Every other code of the range (-99999931, -99999930, -99999921, -99999920, -99999909) asks for equality.
//
// Digit k of a value is (value / 10^k) mod 10 with the sign of the value, so for a negative value only a
// pattern digit 0 can match where the value has a digit. A pattern character beyond the pattern's end counts as
// a character that is no digit.

/// Whether `value` meets the condition of `code`, `position` and `pattern` (null counts as empty).
bool checkIntCondition(int value, int code, int position, const char* pattern);

/// The digit test. With `digits` n above 0 the value may have at most n digits (0 and negative values pass);
/// the pattern is |n| characters long. Position -1 tests only the length; a position p of 0 or more holds when
/// pattern character |n| - 1 - p is digit p of the value; a position below -1 compares every pattern digit
/// with its digit of the value, -2 aligning the pattern with the number's right end.
bool checkIntDigits(int value, int digits, int position, const char* pattern);

/// The pattern test: an empty pattern or "*" holds for every value. A leading "-" asks for a negative value
/// (then tested by its magnitude), any other start for 0 or more; "&" and a number holds when the value AND
/// that number is not 0; a sign alone holds. The rest is a digit pattern matched from the right, each digit
/// against the value's digit there and any other character against every digit; unless it starts with "*"
/// the value must not have more digits than the pattern characters. "-12" holds for -12 and not for -112,
/// "1?3" for 153 and not for 1534.
bool checkIntPattern(int value, const char* pattern);

/// Compares `length` pattern characters from `start` on with the digits of `value` from the right (see
/// `checkIntPattern`); with `checkLength` the value must not have more digits than `length`.
bool matchDigitPattern(bool checkLength, long long value, int start, int length, const char* pattern);
