#pragma once

// The richer entries of the design-code INI: enumeration lists ("Type:0,A,B,C"), value lists and rules, and
// the boxes of named design values that override the INI's values. They read the INI for the current design
// code (qvx/d/design_code.h).

#include <optional>
#include <string>
#include <string_view>

#include "qvx/q/key.h"

namespace qvx::d {

/// The box that holds the variables D and H of a rule.
inline constexpr int rule_box = 999900;

/// What `EVAL_INI_RULE` makes of a rule's values.
namespace rule_flag {
inline constexpr int largest = 2;   ///< the result is the largest value
inline constexpr int smallest = 4;  ///< the result is the smallest value (without `largest`)
inline constexpr int scaled = 8;    ///< a negative value v becomes D·|v|, a value above 1 is taken in thousandths
}  // namespace rule_flag

/// The number of `code` in the enumeration list of section/key: entries count from 1, or from 0 behind a "0"
/// entry; an entry is its first four characters up to any "," or "(", compared upper-cased. -3 when the key
/// has no value, -2 when the list does not hold the code, -1 when the code is "0" and the list does not hold it.
int QVX_INP_INI_ENUM(std::string_view section, std::string_view key, std::string_view code);

/// The reverse of `QVX_INP_INI_ENUM`: the list's label (up to and including its ":") and the entry of
/// `number` (up to its ","), both blank-padded to their lengths. Without a list the code is the digit of 1 to
/// 9, or the letter "A" to "Z" of -1 to -26, and blanks otherwise.
struct IniEnumEntry {
    std::string label;
    std::string code;
};
IniEnumEntry QVX_GET_INI_ENUM(std::string_view section, std::string_view key, int number, std::size_t label_length,
                              std::size_t code_length);

/// The position (from 1) of the first listed value within 1e-5 times the largest listed value of `value`;
/// -2 when none is, -3 when the key has no value.
int QVX_INP_INI_CHKV(std::string_view section, std::string_view key, float value);

/// Evaluates `rule` with D and H (when given) stored in the rule box, and reduces its values by the flags (see
/// `rule_flag`; without `largest` and `smallest` the first value counts). 0, with `result` set; otherwise the
/// evaluator's status and `result` unchanged, its not-finite status too for a value beyond a float. A rule
/// with no values answers 0 and leaves `result` as it is.
/// `scaled` without D takes D = 0.
int EVAL_INI_RULE(float& result, std::string_view rule, std::optional<float> D = {}, std::optional<float> H = {},
                  std::optional<int> flags = {});

/// A box name as the boxes keep it: "EN199x...._rest" becomes "ECx_rest", every "-" a "_", cut or
/// blank-padded to 16 characters.
std::string boxed_value_name(std::string_view name);

/// Stores `value` under the name in the box of the box text's first four characters.
void SET_BOXED_VALUE(std::string_view box, std::string_view name, float value);

/// A design value: the INI's value of section/name (an INI value below -998 counts as none), overridden by a
/// value stored in the box of the section's code word, and for the "LOAD" box by one in "DESI". Answers the
/// INI's status (the number of values, below 1 for none), plus 1000 when a boxed value was taken; `value` is
/// unchanged when neither gives one. A boxed value that is not finite as a float (NaN, infinite, beyond a
/// float) is not taken. Throws `StorageError`, after an error message and with `value` unchanged, when the boxes
/// cannot be read.
int BOXED_VALUE(std::string_view section, std::string_view name, float& value);

/// The decimal number written in `text`: each character adds its distance from "0" as a digit (a blank and
/// anything before "0" count as 0, letters as digits above 9).
int IV_TXT(std::string_view text);

}  // namespace qvx::d
