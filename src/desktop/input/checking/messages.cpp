#include "qvx/h/messages.h"
#include "qvx/h/checks.h"
#include "qvx/h/value_kinds.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qvx::h {
namespace {

constexpr int exponent_kind = 99999;

// The messages are the line edit's, translated under its context, which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_H_LineEdit)
};

/// Significant digits of a value or limit in a message: as many as a double holds reliably, so that the noise
/// of a conversion to the shown unit is not shown.
constexpr int message_digits = 15;

QString general(double value) { return QString::number(value, 'g', message_digits); }

/// A limit as a message states it: to `message_digits` digits, rounded into the range (a lower limit up, an
/// upper one down) where rounding to the nearest would name a number beyond it, which the field refuses.
double stated(double limit, bool lower) {
    const double shown = general(limit).toDouble();
    if (!std::isfinite(limit) || conversionNoise(shown, limit) || (lower ? shown >= limit : shown <= limit))
        return shown;
    const double last_digit = std::pow(10.0, std::floor(std::log10(std::fabs(limit))) - (message_digits - 1));
    return general(lower ? shown + last_digit : shown - last_digit).toDouble();
}

/// A stated limit as the user types it: the field takes no exponent beyond two digits, so such a number is
/// written out in digits, as the field shows it.
QString typable(double limit) { return typedExponentText(general(limit)); }

/// The limits of a two-sided range as a message states them. Where rounding each into the range crosses them
/// over (a range of one value in a converted unit, or narrower than the fifteenth digit), each is written with
/// every digit it has, which reads back as the very limit.
std::pair<QString, QString> statedRange(double minVal, double maxVal) {
    const double low = stated(minVal, true);
    const double high = stated(maxVal, false);
    if (low <= high || minVal > maxVal) return {typable(low), typable(high)};
    const auto exact = [](double limit) {
        return typedExponentText(QString::number(limit, 'g', QLocale::FloatingPointShortest));
    };
    return {exact(minVal), exact(maxVal)};
}

/// The whole numbers an integer field reads typed: those of a 64-bit integer. The upper end is the double nearest
/// the largest one, which its digits read as.
constexpr double smallest_typed_whole = -9223372036854775808.0;
constexpr double largest_typed_whole = 9223372036854775807.0;

/// The whole numbers within a range: the lower limit rounded up, the upper down, so that a range of 21.5 to
/// 74.5 is stated as 22 to 74, never naming a number the field refuses; beyond an int as far as the field reads.
double wholeLimit(double limit, bool lower) {
    const double nearest = std::round(limit);
    const double whole = conversionNoise(nearest, limit) ? nearest : lower ? std::ceil(limit) : std::floor(limit);
    // Adding zero writes a negative zero as 0.
    return std::clamp(whole, smallest_typed_whole, largest_typed_whole) + 0.0;
}

/// A whole number of `wholeLimit` in every digit, as the user types it.
QString wholeText(double whole) {
    if (whole >= largest_typed_whole)
        return QString::number(std::numeric_limits<qlonglong>::max());
    return QString::number(static_cast<qlonglong>(whole));
}

/// Whether the field takes `whole`, within its limits: a whole number within the rounding of a tiny limit (0 for
/// 5e-324), or one cut to what the field reads, may lie beyond them.
bool takesWhole(double whole, double minVal, double maxVal) {
    const double taken = convertedToLimit(whole, minVal, maxVal);
    return taken >= minVal && taken <= maxVal;
}

/// The limits of a two-sided range of whole numbers: those inside it, or, where it holds none the field takes (3.2
/// to 3.7), the limits themselves, so that the message does not name a range the wrong way round or one refused.
std::pair<QString, QString> wholeRange(double minVal, double maxVal) {
    const double low = wholeLimit(minVal, true);
    const double high = wholeLimit(maxVal, false);
    if ((low <= high && takesWhole(low, minVal, maxVal) && takesWhole(high, minVal, maxVal)) || minVal > maxVal)
        return {wholeText(low), wholeText(high)};
    return {typable(minVal), typable(maxVal)};
}

QString quoted(const QString& symbol) { return "'" + symbol + "'"; }

// "value", "the 1st value", "the 2nd value", "the 5th value", with the offending value in brackets.
QString value_word(const StructLineEditErrorValues& err) {
    QString word;
    if (err.valueIndex == 1)
        word = Texts::tr("the 1st value");
    else if (err.valueIndex == 2)
        word = Texts::tr("the 2nd value");
    else if (err.valueIndex > 2)
        word = Texts::tr("the %1th value").arg(err.valueIndex);
    else
        word = Texts::tr("value");
    if (err.hasValue) word += QString(" (%1)").arg(general(err.value));
    return word;
}

QString too_many(const StructLineEditErrorValues& err) {
    QString text = Texts::tr("too many values");
    if (err.count >= 0) text += QString(" (%1)").arg(err.count);
    if (err.expectedCount < 2) return text + Texts::tr(" , only the first one will used");
    return text + Texts::tr(" , only the first %1 ones will used").arg(err.expectedCount);
}

QString too_few(const StructLineEditErrorValues& err) {
    QString text = Texts::tr("too few values");
    if (err.count < 0) return text + Texts::tr(" , values missing");
    text += QString(" (%1)").arg(err.count);
    if (err.count < err.expectedCount) text += Texts::tr(" , %1 value(s) missing").arg(err.expectedCount - err.count);
    return text;
}

QString formula_lines(const StructLineEditErrorValues& err, const FormulaServices* formulas) {
    if (err.errorNumber <= 0) return QString();
    QString text = "\n";
    if (!formulas || !formulas->explain) return text;
    for (const QString& line : formulas->explain(err.errorNumber)) {
        if (line.isEmpty()) break;
        text += line + "\n";
    }
    return text;
}

// The body of a message; null for a code that has none.
QString body(int error, const StructLineEditErrorValues& err, int kind, double minVal, double maxVal,
             const StructLineEditMultiInput& m, const FormulaServices* formulas) {
    const QString range = lineMinMaxVal(kind, minVal, maxVal);
    const QString adapted = Texts::tr("and was adapted to the limits\n");
    switch (error) {
        case codes::too_many_values: return too_many(err);
        case codes::clamped_to_minimum: return value_word(err) + Texts::tr(" is too small!") + "\n" + adapted + range + " .";
        case codes::clamped_to_maximum: return value_word(err) + Texts::tr(" is too big!\n") + adapted + range;
        case codes::empty: return Texts::tr("the input is empty");
        case codes::length_adapted: return Texts::tr("the line length was adapted to the limits");
        case codes::wrong_increment_sign: return Texts::tr("the sign of increment does not match to the FROM TO input");
        case codes::text_before_group:
            return Texts::tr("the space between multiplier %1 and left brace %2 should be empty")
                .arg(quoted(m.multiplier), quoted(m.leftBrace));
        case codes::text_after_group:
            return Texts::tr("the space between right brace %1 and seperator %2 or after the last right brace should be "
                      "empty")
                .arg(quoted(m.rightBrace), quoted(m.separator));
        case codes::empty_item:
            return Texts::tr("the space between (or after the last or before the first) seperator %1 should be valid (not "
                      "empty)")
                .arg(quoted(m.separator));
        case codes::missing_left_brace:
            return Texts::tr("have to many right braces %1, left braces %2 missing").arg(quoted(m.rightBrace), quoted(m.leftBrace));
        case codes::missing_right_brace:
            return Texts::tr("have to many left braces %1, right braces %2 missing").arg(quoted(m.leftBrace), quoted(m.rightBrace));
        case codes::unchanged: return Texts::tr("was not changed");
        case codes::ok: return Texts::tr("is ok");
        case 1: return QString("");
        case codes::not_integer: return value_word(err) + Texts::tr(" is not an integer!\nPlease input an integer.");
        case codes::not_number: return value_word(err) + Texts::tr(" is not a number!\nPlease input a number.");
        case codes::too_small:
        case codes::too_small_negative: return value_word(err) + Texts::tr(" is too small!") + "\n" + range + " .";
        case codes::too_big:
        case codes::too_big_negative: return value_word(err) + Texts::tr(" is too big!\n") + range;
        case codes::text_too_short: return Texts::tr("text is to short!\n") + range + " .";
        case codes::text_too_long: return Texts::tr("text is to long!\n") + range + " .";
        case codes::empty_text: return Texts::tr("empty text is invalid!\nPlease input a not empty text.");
        case codes::value_refused: return value_word(err) + Texts::tr(" is invalid (e.g. may be in use)");
        case codes::text_refused: return Texts::tr("text is invalid (e.g. may be in use)");
        case codes::bad_repeat_count:
            return Texts::tr("the value before multiplier %1 is invalid (e.g. is not a positive integer)").arg(quoted(m.multiplier));
        case codes::bad_increment_count: return Texts::tr("the number of increments is invalid (e.g. is not a positive integer)");
        case codes::empty_after_multiplier: return Texts::tr("the space after multiplier %1 is empty").arg(quoted(m.multiplier));
        case codes::incomplete: return Texts::tr("the input is incomplete (found \"-\" or \".\" or \"-.\")");
        case codes::exponent_not_integer: return Texts::tr("exponent is not an integer!\nPlease input an exponent as integer.");
        case codes::exponent_too_small:
            return Texts::tr("exponent is to small!\n") + lineMinMaxVal(exponent_kind, -31, 31) + " .";
        case codes::exponent_too_big: return Texts::tr("exponent is to big!\n") + lineMinMaxVal(exponent_kind, -31, 31) + " .";
        case codes::formula_invalid: return Texts::tr("Formula is invalid") + formula_lines(err, formulas);
        case codes::not_ascii: return Texts::tr("invalid non ASCII character");
        case codes::too_few_values: return too_few(err);
        case codes::decimal_comma: return Texts::tr("\",\" (comma) is not a valid decimal point, please use \".\" (point)");
        case codes::bad_variable_name:
            return Texts::tr("the variable name is invalid\nthe first character must be a letter,\nthe following characters "
                      "may be a letter (A-Z), a number (0-9) or the sign \"_\" ");
        case codes::variable_name_too_long:
            return Texts::tr("input text is to long!\n") + Texts::tr("Please input ") +
                   Texts::tr("a variable to a maximum of 16 characters (without \"=\")") + " .";
        case codes::variable_undefined: return Texts::tr("Variable is not defined") + formula_lines(err, formulas);
        case codes::unit_not_allowed: return Texts::tr("the unit which was defined for the variable is not allowed.");
        default: return QString();
    }
}

bool unbounded_limit(double limit) { return std::fabs(limit) >= unbounded; }

}  // namespace

int integerLimit(double limit) {
    const double rounded = std::round(limit);
    if (std::isnan(rounded)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

QString lineErrorMessage(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                         double minVal, double maxVal, const StructLineEditMultiInput& multi,
                         const FormulaServices* formulas) {
    const QString text = body(error, err, kind, minVal, maxVal, multi, formulas);
    if (text.isNull()) return QString();
    if (input.isEmpty()) return text;
    return (error > 0 ? Texts::tr("Invalid input '%1' :\n") : Texts::tr("Input '%1' :\n")).arg(input) + text;
}

QString lineMinMaxVal(int kind, double minVal, double maxVal) {
    // A text's length is checked against its limits rounded to the nearest whole number, so they are stated so.
    const bool lengths = kind <= -15;
    const bool integers = kind == exponent_kind || kind == 0 || lengths;
    const auto length = [](double value) { return QString::number(integerLimit(value)); };
    const auto limit = [&](double value, bool lower) {
        if (lengths) return length(value);
        if (integers) {
            const double whole = wholeLimit(value, lower);
            return takesWhole(whole, minVal, maxVal) ? wholeText(whole) : typable(value);
        }
        // A limit that stands for none is named as it is; nothing can be typed beyond it.
        return unbounded_limit(value) ? general(value) : typable(stated(value, lower));
    };
    const bool oneSided = unbounded_limit(minVal) || unbounded_limit(maxVal);
    QString sentence = Texts::tr("Please input ");
    if (!oneSided) {
        const char* form = kind == exponent_kind ? QT_TRANSLATE_NOOP("QVX_H_LineEdit", "an exponent from %1 to %2")
                           : kind == 0           ? QT_TRANSLATE_NOOP("QVX_H_LineEdit", "an integer from %1 to %2")
                           : kind <= -15 ? QT_TRANSLATE_NOOP("QVX_H_LineEdit", "a text with a length from %1 to %2")
                                         : QT_TRANSLATE_NOOP("QVX_H_LineEdit", "a number from %1 to %2");
        const auto [low, high] = lengths    ? std::pair(length(minVal), length(maxVal))
                                 : integers ? wholeRange(minVal, maxVal)
                                            : statedRange(minVal, maxVal);
        return sentence + Texts::tr(form).arg(low, high);
    }
    const char* form = kind == exponent_kind ? QT_TRANSLATE_NOOP("QVX_H_LineEdit", "an exponent %1 than %2")
                       : kind == 0           ? QT_TRANSLATE_NOOP("QVX_H_LineEdit", "an integer %1 than %2")
                       : kind <= -15         ? QT_TRANSLATE_NOOP("QVX_H_LineEdit", "a text with a length %1 than %2")
                                             : QT_TRANSLATE_NOOP("QVX_H_LineEdit", "a number %1 than %2");
    const bool hasLower = !unbounded_limit(minVal);
    return sentence + Texts::tr(form).arg(hasLower ? Texts::tr("greater") : Texts::tr("less"), limit(hasLower ? minVal : maxVal, hasLower));
}

QString inputHelp(std::uint32_t bitctrl) {
    if (bitctrl & bits::multiple_input)
        return "<br>" + Texts::tr("mutiple input allowed with forms:<br>braces(+multiplier) '2*(13.4,7.2)' create the "
                           "numbers 13.4,7.2,13.4,7.2<br>loop with increment '1 36 10' create the numbers "
                           "1,11,21,31,36<br>loop with numbers of increment '1 36 #5' create the numbers "
                           "1,8,15,22,29,36");
    if (bitctrl & bits::formula_input)
        return "<br>" + Texts::tr("DRALIX input allowed:<br>variables e.g. #xi  #hn(5)  #next(#n+1)<br>arithmetic "
                           "expressions  *  /  -  +  **  &  |<br>arithmetic functions sin() cos() tan() sqr() abs() "
                           "log()...");
    if (bitctrl & bits::variable_input)
        return "<br>" + Texts::tr("DRALIX variable input allowed:<br>one variable e.g. =xi or<br> value calculated from a "
                           "formula e.g. #next(#n+1)/2 <br>arithmetic functions sin() cos() tan() sqr() abs() log()...");
    return QString();
}

}  // namespace qvx::h
