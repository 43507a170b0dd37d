// Value texts: default precisions, printf formats and the text of one value.

#include "qvx/dbo/value_text.h"

#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>
#include <qvx/units/c_face.h>
#include <qvx/units/decimal_text.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "text/written_decimal.h"

namespace {

constexpr float undefined_value = -99999.0f;
constexpr int undefined_integer = -99999;
/// The longest text of a text dimension.
constexpr std::size_t text_limit = 256;
/// Packed text words are at least four blanks; smaller words are numbers.
constexpr std::int32_t blank_word = qvx::q::blank_word;

namespace dimension {
constexpr int integer = 0;
constexpr int text_words = -20;
constexpr int text_words_second = -21;
constexpr int long_text = -22;
constexpr int code_value = -23;
constexpr int flag = -24;
constexpr int first_unit = 1;
constexpr int first_unit_kind = 1000;
}  // namespace dimension

namespace precision {
constexpr int text = -2;
constexpr int integer = -1;
constexpr int last_fixed = 9;
constexpr int first_exponent = 10;
constexpr int last_exponent = 19;
constexpr int general = 20;
}  // namespace precision

/// The catalogue variant of the texts of code values.
constexpr int code_text_variant = 3;

/// The units library's decimals of a unit: 100 plus n in scientific notation, 200 plus a denominator when
/// fractional, -1 for an unknown unit.
constexpr int scientific_decimals = 100;
constexpr int fractional_decimals = 200;

bool is_text_dimension(int dim) {
    return dim <= dimension::text_words && dim >= dimension::flag;
}

/// Whether a first word is the undefined integer of its column: in integer columns, and in columns of text words,
/// whose words below four blanks are numbers.
bool is_undefined_integer(std::int32_t word, int dim, int prec) {
    if (word != undefined_integer) {
        return false;
    }
    return dim == dimension::text_words || dim == dimension::text_words_second ||
           (prec == precision::integer && !is_text_dimension(dim));
}

/// The precision code that shows a unit as the units library's decimals ask.
int precision_of_unit(int unit) {
    const int decimals = qvx_get_unit_decimals(unit, 1);
    if (decimals < 0 || decimals >= fractional_decimals) {
        return precision::general;
    }
    if (decimals >= scientific_decimals) {
        return std::min(precision::first_exponent + decimals - scientific_decimals, precision::last_exponent);
    }
    return std::min(decimals, precision::last_fixed);
}

/// The conversion letters behind the "%", the flag and the width.
const char* conversion(int dim, int prec) {
    if (is_text_dimension(dim)) {
        return "s";
    }
    if (prec == precision::integer) {
        return "d";
    }
    if (prec >= 0 && prec <= precision::last_fixed) {
        return ".*f";
    }
    if (prec >= precision::first_exponent && prec <= precision::last_exponent) {
        return ".*e";
    }
    return "g";
}

std::string format_of(int dim, int prec, int align) {
    std::string format = "%";
    if (align & 1) {
        format += '-';
    }
    if (align >= 2) {
        format += '*';
    }
    return format + conversion(dim, prec);
}

/// Where a value's text goes: `size` characters with the terminating zero, padded to a field width when the
/// alignment asks for one.
class Output {
  public:
    Output(char* out, int size, int align) : out_(out), size_(out ? std::max(size, 0) : 0), align_(align) {}

    void text(const char* text) const {
        if (size_ == 0) {
            return;
        }
        const std::string format = format_of(dimension::text_words, precision::text, align_);
        print(format.c_str(), text);
    }
    void integer(int value) const { number(dimension::integer, precision::integer, value); }
    /// A fixed-decimal number rounded half away from zero as the decimal it was written as.
    void fixed(double value, int decimals) const {
        const std::string written = qvx::units::fixed_decimal_text(value, decimals);
        if (written.empty()) {
            number(-1, decimals, decimals, value);
        } else {
            text(written.c_str());
        }
    }
    /// A number in scientific notation, its mantissa rounded as `fixed` rounds.
    void exponent(double value, int digits) const {
        if (!std::isfinite(value) || value == 0.0) {
            number(-1, precision::first_exponent, digits, value);
            return;
        }
        const Scientific s = scientific(value, digits);
        text((s.mantissa + exponent_text(s.power)).c_str());
    }
    /// A number with six significant digits, as printf's %g shows it (trailing zeros dropped, scientific
    /// notation below 1e-4 and from 1e6 on), rounded as `fixed` rounds.
    void general(double value) const {
        if (!std::isfinite(value) || value == 0.0) {
            number(-1, precision::general, value);
            return;
        }
        constexpr int significant = 6;
        const Scientific s = scientific(value, significant - 1);
        if (s.power < -4 || s.power >= significant) {
            text((without_trailing_zeros(s.mantissa) + exponent_text(s.power)).c_str());
        } else {
            text(without_trailing_zeros(qvx::units::fixed_decimal_text(value, significant - 1 - s.power)).c_str());
        }
    }

  private:
    /// A finite number other than 0 as a mantissa of one digit before the point and `digits` after it,
    /// rounded as `fixed` rounds, and its power of ten.
    struct Scientific {
        std::string mantissa;
        int power;
    };
    static Scientific scientific(double value, int digits) {
        int power = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        std::string mantissa = qvx::units::fixed_decimal_text(value / std::pow(10.0, power), digits);
        if (std::fabs(std::stod(mantissa)) >= 10.0) {
            // Rounding carried into another digit: 9.995 at two decimals is 1.00e+01.
            ++power;
            mantissa = qvx::units::fixed_decimal_text(value / std::pow(10.0, power), digits);
        }
        return {mantissa, power};
    }
    static std::string exponent_text(int power) {
        const int magnitude = std::abs(power);
        return std::string("e") + (power < 0 ? '-' : '+') + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    }
    static std::string without_trailing_zeros(std::string number) {
        if (number.find('.') != std::string::npos) {
            number.erase(number.find_last_not_of('0') + 1);
            if (number.back() == '.') {
                number.pop_back();
            }
        }
        return number;
    }

    template <class... Values>
    void number(int dim, int prec, Values... values) const {
        if (size_ == 0) {
            return;
        }
        const std::string format = format_of(dim, prec, align_);
        print(format.c_str(), values...);
    }
    /// Prints the whole text first, so that one longer than the buffer is cut after a whole character.
    template <class... Values>
    void print(const char* format, Values... values) const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const auto printed = [&](char* into, std::size_t room) {
            return align_ >= 2 ? std::snprintf(into, room, format, size_ - 1, values...)
                               : std::snprintf(into, room, format, values...);
        };
        const int length = printed(nullptr, 0);
#pragma GCC diagnostic pop
        std::string whole(static_cast<std::size_t>(std::max(length, 0)), '\0');
        printed(whole.data(), whole.size() + 1);
        qvx::q::copy_c_text(whole, std::span(out_, static_cast<std::size_t>(size_)));
    }

    char* out_;
    int size_;
    int align_;
};

std::int32_t first_word(const void* value) {
    std::int32_t word;
    std::memcpy(&word, value, sizeof word);
    return word;
}

std::span<const std::int32_t> words_of(const void* value, int count) {
    return {static_cast<const std::int32_t*>(value), static_cast<std::size_t>(std::max(count, 1))};
}

/// The text of packed text words: four characters for a word of text, nothing for 0, the number otherwise.
std::string text_of_words(std::span<const std::int32_t> words) {
    std::string text;
    for (const std::int32_t word : words) {
        if (word >= blank_word) {
            text += qvx::q::word_text(word);
        } else if (word != 0) {
            text += std::to_string(word);
        }
        if (text.size() >= text_limit) {
            break;
        }
    }
    text.resize(qvx::q::whole_characters(text, text_limit));
    return text;
}

/// The long text of a value: its words as packed text up to the first NUL, without trailing blanks.
std::string long_text_of(std::span<const std::int32_t> words) {
    std::string text = qvx::q::words_to_ctext(words);
    text.resize(qvx::q::whole_characters(text, text_limit));
    return text;
}

int text_value(const void* value, int count, int dim, int language, const Output& out) {
    const std::int32_t word = first_word(value);
    switch (dim) {
        case dimension::flag:
            out.text(word != 0 ? "X" : "");
            break;
        case dimension::code_value:
            out.text(qvx_dbo_codeText(word, language).toLatin1().constData());
            break;
        case dimension::long_text:
            out.text(long_text_of(words_of(value, count)).c_str());
            break;
        default:
            out.text(text_of_words(words_of(value, count)).c_str());
            break;
    }
    return 0;
}

/// Whether a fixed-decimal value of this magnitude shows as zero: below the threshold taken as the decimal it
/// stands for. Only a value near the threshold needs that decimal.
bool shows_as_zero(double magnitude, float threshold) {
    return magnitude < 2.0 * static_cast<double>(threshold) && qvx::dbo::text::written_decimal(threshold) > magnitude;
}

}  // namespace

int qvx_dbo_precOfDim(int dim, float* factor) {
    if (factor) {
        *factor = 1.0f;
        if (dim >= dimension::first_unit) {
            const double scale = qvx_get_unitd(dim, 1);
            if (scale > 0.0) {
                *factor = static_cast<float>(1.0 / scale);
            }
        }
    }
    if (dim >= dimension::first_unit_kind) {
        return precision_of_unit(dim);
    }
    if (dim >= dimension::first_unit) {
        return 3;
    }
    if (dim == 0) {
        return precision::integer;
    }
    if (dim >= -9) {
        return -dim;
    }
    switch (dim) {
        case -10:
            return 0;
        case -11:
        case -13:
            return precision::general;
        case -12:
            return 14;
        default:
            return precision::text;
    }
}

int qvx_dbo_precForm(int dim, int prec, int align, char* format, int size) {
    const std::string text = format_of(dim, prec, align);
    const int length = static_cast<int>(text.size());
    if (!format || size <= length) {
        return -length;
    }
    std::memcpy(format, text.c_str(), text.size() + 1);
    return length;
}

int qvx_dbo_createText(const void* value, int count, int dim, int prec, int align, const char* /*format*/,
                       char* out, int width, int language, float factor, float threshold) {
    const Output output(out, width, align);
    if (!value) {
        output.text("-");
        return 1;
    }
    const std::int32_t word = first_word(value);
    const float real = std::bit_cast<float>(word);
    if (real == undefined_value || is_undefined_integer(word, dim, prec)) {
        output.text("-");
        return -1;
    }
    if (is_text_dimension(dim)) {
        return text_value(value, count, dim, language, output);
    }
    using qvx::dbo::text::written_decimal;
    const double scaled = written_decimal(real) * written_decimal(factor);
    if (prec == precision::integer) {
        output.integer(word);
    } else if (prec >= precision::general) {
        output.general(scaled);
    } else if (prec >= precision::first_exponent) {
        output.exponent(scaled, prec - precision::first_exponent);
    } else if (prec >= 0) {
        output.fixed(shows_as_zero(std::fabs(scaled), threshold) ? 0.0 : scaled, prec);
    } else {
        output.general(scaled);
        return -2;
    }
    return 0;
}

QString qvx_dbo_codeText(int code, int language) {
    if (code < -1 || code > 3) {
        return QString::number(code);
    }
    const char key[] = {'D', '0', static_cast<char>('0' + code + 1), '\0'};
    QString text;
    qvx_lib_qconvtext((language == 0 ? 0 : 1) * 10 + code_text_variant, key, &text);
    return text;
}
