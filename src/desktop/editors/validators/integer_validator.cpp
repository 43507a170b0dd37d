/*
 * Reads and writes whole numbers of one integer type held in a boost::any, where an empty any
 * stands for empty text. While the user types, a number is only limited to what the type can hold;
 * the range from minimum to maximum is applied when editing finishes and again whenever a value is
 * written.
 */
#include "qvx/editors/integer_validator.h"

#include <limits>

#include "support/assertion.h"
#include "support/clamping.h"

namespace qvx::qt {
namespace {

using detail::kIntegerValidatorSource;

/// The number as T, at T's limit where it lies beyond them.
template <class T>
T saturated(long long number) {
    // long long holds both limits of the types instantiated below, so these casts lose nothing: as
    // unsigned short, -5 gives 0 and 70000 gives 65535.
    if (number < static_cast<long long>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (number > static_cast<long long>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(number);
}

}  // namespace

template <class T>
IntegerValidator<T>::IntegerValidator(T min, T max, bool emptyIsZero)
    : minimum(min), maximum(max), emptyIsZero(emptyIsZero) {
    if (max < min) {
        QVX_EDITORS_ASSERT("min <= max", kIntegerValidatorSource, __LINE__);
    }
}

template <class T>
T IntegerValidator<T>::clamp(T number) const {
    return detail::clamped(number, minimum, maximum);
}

template <class T>
bool IntegerValidator<T>::validate(const QString& text, boost::any& value, const ValidationFlags&) {
    // Either flag leaves the value empty here, not 0; the zero appears only when reformat writes
    // it.
    if (text.isEmpty() && (emptyValueAllowed || emptyIsZero)) {
        value = boost::any();
        return true;
    }
    bool ok = false;
    const long long number = text.toLongLong(&ok, 10);
    // A refused text still overwrites the value, with 0, so the result must be checked. Digits
    // beyond long long are refused too, not saturated.
    value = ok ? saturated<T>(number) : T(0);
    return ok;
}

template <class T>
bool IntegerValidator<T>::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    const bool ok = validate(text, value, flags);
    // An accepted empty text holds no T, and any_cast would throw on it.
    if (ok && !value.empty()) {
        value = clamp(boost::any_cast<T>(value));
    }
    return ok;
}

template <class T>
bool IntegerValidator<T>::writes(const boost::any& value) const {
    return value.type() == typeid(value_type) || (value.empty() && (emptyValueAllowed || emptyIsZero));
}

template <class T>
QString IntegerValidator<T>::reformat(const boost::any& value, const ValidationFlags&) {
    // Tested before emptyIsZero, so with both flags set an empty value is written as empty text.
    if (value.empty() && emptyValueAllowed) {
        return {};
    }
    if (value.empty() && emptyIsZero) {
        return QString::number(clamp(T{}), 10);  // the zero the empty text stands for, in the range shown
    }
    if (value.type() != typeid(value_type)) {
        QVX_EDITORS_ASSERT("value.type() == typeid(value_type)", kIntegerValidatorSource, __LINE__);
        return {};
    }
    return QString::number(clamp(boost::any_cast<T>(value)), 10);
}

template struct IntegerValidator<unsigned short>;
template struct IntegerValidator<int>;
template struct IntegerValidator<unsigned int>;

}  // namespace qvx::qt
