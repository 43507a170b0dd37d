#pragma once
// Options of the language file read with the values the module can use: a value outside them, or a text that is
// no number, is named in a message, and the default is used and written in its place, so that the next read says
// nothing more.

#include <QString>
#include <span>

namespace kolt {

/// The values an option may take to be used as it is.
struct OptionRange {
    double least;
    double most;
};

/// The number of the option `key` of `section` in `file`, read as a whole number or a decimal one; the default
/// `fallback` when it lies outside `range`, or when the text is not one such number and nothing more ("2,5",
/// "0.7mm", "abc"; "2.5" for a whole one), which a message names apart. An empty text reads as 0.
double checkedOption(const QString& section, const QString& key, const QString& fallback, OptionRange range, bool whole,
                     const QString& file);

/// The whole number of the option `key` of `section` in `file`, any that 32 bits hold, as checkedOption() reads it:
/// a text that is not one whole number and nothing more is named, and the default `fallback` used.
int checkedWholeOption(const QString& section, const QString& key, const QString& fallback, const QString& file);

/// The text of the option `key` of `section` in `file`, whose first blank-separated whole numbers (one missing reads
/// as 0) each lie within the range of `ranges` at their place. A number that does not, or that is not a whole number
/// and nothing more, which a message names apart, takes the number of `fallback` at its place; the rest of the text,
/// a column's caption, is kept, and the text so mended is written in the option's place.
QString checkedWholeNumbers(const QString& section, const QString& key, const QString& fallback,
                            std::span<const OptionRange> ranges, const QString& file);

}  // namespace kolt
