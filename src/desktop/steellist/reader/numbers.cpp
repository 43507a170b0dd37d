#include "reader/numbers.h"

#include <quorvex/bvbs_format/as_written.h>

#include <QStringView>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "qvx/qt/wide_string.h"

namespace kolt {
namespace {

/// One printf conversion taken apart.
struct Conversion {
    std::string_view before;
    std::string_view after;
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zeros = false;
    int width = 0;
    int precision = -1;
    char kind = 0;  ///< 'f', 'e', 'g' (or their capitals), 'd'; 0 when the format has no conversion
};

int readCount(std::string_view format, std::size_t& at) {
    int count = 0;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9' && count < 1000)
        count = count * 10 + (format[at++] - '0');
    return count;
}

/// Reads "%[flags][width][.precision][length]kind" at `at`, which stands behind the "%".
bool readSpecification(std::string_view format, std::size_t at, Conversion& conversion) {
    for (; at < format.size(); ++at) {
        const char flag = format[at];
        if (flag == '-') conversion.left = true;
        else if (flag == '+') conversion.plus = true;
        else if (flag == ' ') conversion.space = true;
        else if (flag == '0') conversion.zeros = true;
        else if (flag != '#') break;
    }
    conversion.width = readCount(format, at);
    if (at < format.size() && format[at] == '.') conversion.precision = readCount(format, ++at);
    while (at < format.size() && (format[at] == 'l' || format[at] == 'L' || format[at] == 'h')) ++at;
    if (at >= format.size()) return false;
    const char kind = format[at];
    if (std::string_view("feEgGdiF").find(kind) == std::string_view::npos) return false;
    conversion.kind = kind == 'i' ? 'd' : kind;
    conversion.after = format.substr(at + 1);
    return true;
}

Conversion parse(std::string_view format) {
    Conversion conversion;
    for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at + 2)) {
        if (at + 1 < format.size() && format[at + 1] == '%') continue;
        conversion.before = format.substr(0, at);
        if (!readSpecification(format, at + 1, conversion)) conversion = Conversion{};
        return conversion;
    }
    conversion.before = format;
    return conversion;
}

/// The digits of `value` without sign, as the conversion's kind and precision print them.
std::string digitsOf(double value, const Conversion& conversion) {
    const int precision = conversion.precision < 0 ? 6 : conversion.precision;
    // Room for the 309 digits of the largest double before the point, the point, the decimals and an exponent.
    std::string buffer(static_cast<std::size_t>(precision) + 320, '\0');
    const double magnitude = std::fabs(value);
    std::to_chars_result written{};
    switch (conversion.kind) {
        case 'd': {
            const double whole = std::trunc(magnitude);
            if (!(whole < 9.2e18)) return "0";
            written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(whole));
            break;
        }
        case 'e':
        case 'E':
            written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, precision);
            break;
        case 'g':
        case 'G':
            written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::general, precision == 0 ? 1 : precision);
            break;
        default:
            written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, precision);
    }
    buffer.resize(static_cast<std::size_t>(written.ptr - buffer.data()));
    std::string digits = std::move(buffer);
    // printf writes at least two exponent digits, as to_chars does; capitals follow the conversion.
    if (conversion.kind == 'E' || conversion.kind == 'G' || conversion.kind == 'F')
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digits;
}

std::string padded(std::string sign, const std::string& digits, const Conversion& conversion) {
    const auto length = sign.size() + digits.size();
    const auto width = static_cast<std::size_t>(conversion.width);
    if (length >= width) return sign + digits;
    const std::string fill(width - length, conversion.zeros && !conversion.left ? '0' : ' ');
    if (conversion.left) return sign + digits + fill;
    if (conversion.zeros && !digits.empty() && std::isdigit(static_cast<unsigned char>(digits[0])))
        return sign + fill + digits;
    return fill + sign + digits;
}

/// Text of the format around the conversion, "%%" printed as "%".
std::string literal(std::string_view text) {
    std::string printed;
    for (std::size_t at = 0; at < text.size(); ++at) {
        printed += text[at];
        if (text[at] == '%' && at + 1 < text.size() && text[at + 1] == '%') ++at;
    }
    return printed;
}

std::string printedBytes(double value, std::string_view format) {
    const Conversion conversion = parse(format);
    if (conversion.kind == 0) return literal(format);
    std::string sign;
    const bool negative = std::signbit(value) && !(conversion.kind == 'd' && std::trunc(value) == 0);
    if (negative) sign = "-";
    else if (conversion.plus) sign = "+";
    else if (conversion.space) sign = " ";
    return literal(conversion.before) + padded(sign, digitsOf(value, conversion), conversion) +
           literal(conversion.after);
}

/// `value` as the decimal a single-precision field held, where such a field holds it to a unit in `unitsPerValue`.
/// Past 2^24 of those units single-precision numbers lie more than two units apart, so a double there that is also
/// a single-precision number is one only by its size (131072.125 m, a whole number of eighths, in thousandths), and
/// its shortest single-precision decimal, 131072.12, would lose the places printed: it is taken as it is.
double writtenToUnit(double value, double unitsPerValue) {
    constexpr double singlePrecisionUnits = 16777216.0;
    return std::fabs(value * unitsPerValue) < singlePrecisionUnits ? quorvex::bvbs::written_decimal(value) : value;
}

}  // namespace

QString printedText(double value, std::string_view format) {
    return QString::fromStdString(printedBytes(value, format));
}

QString printedHalfUp(double value, std::string_view format) {
    const Conversion conversion = parse(format);
    if (conversion.kind != 'f' && conversion.kind != 'F')
        return printedText(value, format);
    return printedText(roundedHalfUp(value, conversion.precision < 0 ? 6 : conversion.precision), format);
}

double printed(double value, std::string_view format) {
    const std::string text = printedBytes(value, format);
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return 0;
    if (text[at] == '+') ++at;
    double number = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), number);
    return number;
}

QString distinctDecimal(float value) {
    const QString tenths = printedText(value, "%1.1f");
    if (!std::isfinite(value))
        return tenths;
    // The longest fixed form of a float, 39 digits before the point and 45 after it, fits.
    char shortest[96];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed);
    const std::string_view text(shortest, std::size_t(written.ptr - shortest));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point <= 2)
        return tenths;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

double wholeUnitsAsWritten(double value, double unitsPerValue) {
    return std::round(quorvex::bvbs::as_written(writtenToUnit(value, unitsPerValue) * unitsPerValue));
}

double roundedHalfUp(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(quorvex::bvbs::as_written(value * scale)) / scale;
    // A value that rounds to nothing prints without a sign: a coordinate a hair below zero is 0.00.
    return rounded == 0 ? 0.0 : rounded;
}

double writtenDecimal(float value) {
    return quorvex::bvbs::written_decimal(value);
}

double writtenLength(const SM_POS& position) {
    return position.restMetres.value_or(writtenDecimal(position.length));
}

VariantsFit variantsFit(const SM_POS& position, const std::vector<VARL>& variants) {
    if (position.variantCount <= 0)
        return VariantsFit::addUp;
    const auto first = variants.begin() + position.firstVariant;
    const auto last = first + position.variantCount;
    const bool countedInPieces = position.lengthMode != runningMetres;
    if (countedInPieces) {
        const long long pieces =
            std::accumulate(first, last, 0LL, [](long long sum, const VARL& row) { return sum + row.count; });
        if (pieces != position.count)
            return VariantsFit::otherPieces;
        if (position.lengthMode != averageLength)
            return VariantsFit::addUp;
    }
    const double metres = std::accumulate(
        first, last, 0.0, [](double sum, const VARL& row) { return sum + row.count * writtenDecimal(row.length); });
    // The list prints the bar's count times its length, as a difference list takes metres off it.
    const double listed = position.restMetres.value_or(position.count * writtenDecimal(position.length));
    constexpr double halfMillimetre = 0.0005;
    return std::abs(metres - listed) < halfMillimetre ? VariantsFit::addUp : VariantsFit::otherMetres;
}

bool variantsAddUp(const SM_POS& position, const std::vector<VARL>& variants) {
    return variantsFit(position, variants) == VariantsFit::addUp;
}

double storedWeight(double pieces, float perUnit, double units) {
    constexpr int gramDecimals = 3;
    return roundedHalfUp(pieces * writtenDecimal(perUnit) * units, gramDecimals);
}

double roundedAsWritten(double value, int decimals) {
    return roundedHalfUp(writtenToUnit(value, std::pow(10.0, decimals)), decimals);
}

double writtenDifference(float from, float to) {
    using quorvex::bvbs::written_decimal;
    return written_decimal(to) - written_decimal(from);
}

double leadingDouble(const QString& text) { return qvx_qt_strtod(text.utf16(), nullptr); }

NumberText readNumber(const QString& text, double& value) {
    const QString trimmed = text.trimmed();
    const qvx_qt_wchar* start = trimmed.utf16();
    const qvx_qt_wchar* end = start;
    value = qvx_qt_strtod(start, &end);
    if (end == start)
        return NumberText::none;
    // The runtime reads "0x10" as 16; as a decimal number it is a 0 that goes on.
    const bool hexadecimal = QStringView(start, end).contains(u'x', Qt::CaseInsensitive);
    // A NUL inside the text goes on past the number as any other character does: "3" NUL "x" is no number.
    const bool whole = end == start + trimmed.size();
    return whole && !hexadecimal ? NumberText::number : NumberText::more;
}

int leadingInt(const QString& text) {
    // A number beyond int stays beyond the limits of every count, not wrapped into one that looks usable.
    const long value = qvx_qt_strtol(text.utf16(), nullptr);
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int roundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace kolt
