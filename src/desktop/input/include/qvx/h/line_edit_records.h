#pragma once
// The description records of a typed input field: what kind of value it holds, its value, limits, default,
// control bits and texts, and for lists and formulas their syntax and count limits. Every field of the
// desktop libraries is described by one of these records, filled by the caller.

#include <QString>
#include <cstdint>
#include <vector>

namespace qvx::h {

/// Special values of a field's value, default and list values.
inline constexpr double no_value = -99999.0;  ///< shows the field's default text, or "default"
inline constexpr double blank = -99998.0;     ///< shows an empty text
inline constexpr double varies = -99997.0;    ///< several objects with different values: "*VARIES*"
/// A one-sided limit: no lower limit below, no upper limit above.
inline constexpr double unbounded = 1e37;

/// Control bits of `StructLineEdit::bitctrl`.
namespace bits {
inline constexpr std::uint32_t read_only = 0x100;
inline constexpr std::uint32_t cut_off = 0x400;            ///< displayed numbers are cut instead of rounded
inline constexpr std::uint32_t empty_refused = 0x800;      ///< empty input is not accepted while typing
inline constexpr std::uint32_t quiet = 0x1000;             ///< a check shows no message unless asked to
inline constexpr std::uint32_t no_decimal_comma = 0x8000;  ///< a comma is an error, not a decimal point
inline constexpr std::uint32_t never_red = 0x10000;
inline constexpr std::uint32_t empty_error = 0x20000;      ///< empty input is an error
inline constexpr std::uint32_t clear_read_only = 0x40000;  ///< with read_only: the text is cleared
inline constexpr std::uint32_t ascii_only = 0x80000;
inline constexpr std::uint32_t width_from_limits = 0x100000;
inline constexpr std::uint32_t multiple_input = 0x200000;  ///< lists, groups and loops
inline constexpr std::uint32_t formula_input = 0x400000;   ///< formulas of the text input language
inline constexpr std::uint32_t keep_text_on_leave = 0x800000;
inline constexpr std::uint32_t variable_input = 0x1000000;  ///< one variable "=name" or one formula
inline constexpr std::uint32_t upper_case = 0x2000000;
inline constexpr std::uint32_t edit_variables_menu = 0x4000000;
/// Any of these: the field takes lists or formulas, and values beyond the limits are clamped.
inline constexpr std::uint32_t list_or_formula = multiple_input | formula_input | variable_input;
}  // namespace bits

/// The type of input a field's checks use: 3 variable, 2 formula, 1 multiple input, 0 one value.
int input_type(std::uint32_t bitctrl);

}  // namespace qvx::h

/// Syntax of multiple input: lists, repeated groups and loops.
struct StructLineEditMultiInput {
    int version = 2;  ///< 1: only the six texts exist; 2: the counts as well
    QString separator = ",";
    QString leftBrace = "(";
    QString rightBrace = ")";
    QString multiplier = "*";
    QString loopSeparator = " ";
    QString countPrefix = "#";  ///< marks a loop's third item as a number of increments
    int minCount = 0;
    int maxCount = 999;

    StructLineEditMultiInput() = default;
    StructLineEditMultiInput(const StructLineEditMultiInput&) = default;
    /// Copies the texts; the counts only into a record of version 2 or higher, as 0 and 999 from an older one.
    StructLineEditMultiInput& operator=(const StructLineEditMultiInput& other);
};

/// Count limits and variable scope of formula input.
struct StructLineEditDRALIXInput {
    int version = 1;
    int minCount = 1;  ///< fewest values the formula may yield
    int maxCount = 1;  ///< most values the formula may yield
    int scope = 0;     ///< 0: global variables only; else the scope whose variables are offered first
};

/// Details of the last check, for its message.
struct StructLineEditErrorValues {
    int version = 1;
    int errorNumber = 0;    ///< the formula evaluator's error number
    int valueIndex = 0;     ///< 0 for a single value, else the 1-based position in a list
    bool hasValue = false;  ///< `value` holds the offending value
    double value = 0.0;
    int count = -1;          ///< number of values found
    int expectedCount = -1;  ///< the count limit that was broken

    /// Clears everything but the version.
    void reset();
};

/// The description of a typed input field. Values are stored values; the text shows them times the field's
/// display factor. The limits are active only when `minVal` <= `maxVal`.
class StructLineEdit {
  public:
    explicit StructLineEdit(const QString& text = QString(), const QString& defaultText = QString());
    /// Copies every field and takes version 2.
    StructLineEdit(const StructLineEdit& other);
    /// Copies every field but the version.
    StructLineEdit& operator=(const StructLineEdit& other);
    virtual ~StructLineEdit() = default;

    /// The current value.
    virtual double value() const { return val; }

    int version = 2;  ///< 2 for this record, 3 for `StrLineEdit`
    int id = 0;
    int kind = -3;
    int decimals = -1;
    double val = 0.0;
    double minVal = 99999.0;
    double maxVal = -99999.0;
    double defaultVal = qvx::h::blank;
    std::uint32_t bitctrl = qvx::h::bits::empty_refused;
    QString text;
    QString separator = ",";
    QString defaultText;  ///< honoured in records of version 3 or higher
    std::vector<double> valList;

    /// The limits are active.
    bool hasLimits() const { return minVal <= maxVal; }

  private:
    void copyFields(const StructLineEdit& other);
};

/// The extended description: the syntax of multiple input and the limits of formula input.
class StrLineEdit : public StructLineEdit {
  public:
    explicit StrLineEdit(const QString& text = QString(), const QString& defaultText = QString());
    /// The base fields of `base`, default extensions, version 3.
    explicit StrLineEdit(const StructLineEdit& base);
    StrLineEdit(const StrLineEdit& other);
    StrLineEdit& operator=(const StrLineEdit& other);
    /// The base fields of `base`; the extensions return to their defaults.
    StrLineEdit& operator=(const StructLineEdit& base);

    StructLineEditMultiInput multiInput;
    StructLineEditDRALIXInput dralixInput;
};
