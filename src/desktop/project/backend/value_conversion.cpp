/*
 * Reads a server value or table cell as an integer, a real or a text. Each target kind has one
 * visitor, which serves both variants because it has an overload for the alternatives of either.
 * Texts pass through number_of and reals through int_of on their way to an integer, so the checks
 * for format and range lie there.
 */
#include "value_conversion.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace qvx::project {

namespace {

using server::ServerError;

// Being noreturn, it can stand as the whole body of a visitor overload that has to return a value.
[[noreturn]] void mismatch() { throw ServerError(server::type_mismatch, QStringLiteral("A value has another type.")); }

// std::round takes halves away from zero, so exact halves are rounded at half their size and
// doubled: 2.5 gives 1.25, 1, then 2, while 3.5 gives 1.75, 2, then 4.
double rounded_half_even(double value) {
    const double nearest = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return nearest;
}

int int_of(double value) {
    const double rounded = rounded_half_even(value);
    // The test is negated so that NaN, which fails every comparison, is refused too. It looks at
    // the rounded value: 2147483647.4 still fits, 2147483647.5 does not. Casting a number out of
    // range would be undefined.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) {
        throw ServerError(server::overflow, QStringLiteral("A number does not fit an integer."));
    }
    return static_cast<int>(rounded);
}

double number_of(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);  // always the C locale
    // Qt also reads "nan" and "inf", which are no numbers a record or a cell can stand for.
    if (!ok || !std::isfinite(value)) {
        mismatch();
    }
    return value;
}

// Writes the fewest digits that read back as the same double, so 0.1 becomes "0.1".
QString text_of(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

struct ToInt {
    int operator()(int value) const { return value; }
    int operator()(double value) const { return int_of(value); }
    // Text may hold a fraction, which is rounded like a real: "2.5" gives 2.
    int operator()(const QString& text) const { return int_of(number_of(text)); }
    int operator()(server::Date date) const { return int_of(date.days); }
    // std::visit needs an overload for each alternative, so lists and empty cells are refused here
    // at run time.
    int operator()(const QStringList&) const { mismatch(); }
    int operator()(std::monostate) const { mismatch(); }
};

struct ToDouble {
    double operator()(int value) const { return value; }
    double operator()(double value) const { return value; }
    double operator()(const QString& text) const { return number_of(text); }
    double operator()(server::Date date) const { return date.days; }
    double operator()(const QStringList&) const { mismatch(); }
    double operator()(std::monostate) const { mismatch(); }
};

struct ToText {
    QString operator()(int value) const { return QString::number(value); }
    QString operator()(double value) const { return text_of(value); }
    QString operator()(const QString& text) const { return text; }
    QString operator()(server::Date date) const { return text_of(date.days); }
    QString operator()(const QStringList&) const { mismatch(); }
    QString operator()(std::monostate) const { mismatch(); }
};

}  // namespace

int to_int(const server::Value& value) { return std::visit(ToInt{}, value); }
double to_double(const server::Value& value) { return std::visit(ToDouble{}, value); }
QString to_text(const server::Value& value) { return std::visit(ToText{}, value); }
int to_int(const server::Cell& cell) { return std::visit(ToInt{}, cell); }
double to_double(const server::Cell& cell) { return std::visit(ToDouble{}, cell); }
QString to_text(const server::Cell& cell) { return std::visit(ToText{}, cell); }

}  // namespace qvx::project
