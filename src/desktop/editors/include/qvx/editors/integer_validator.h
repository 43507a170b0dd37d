#pragma once

// The validator of integral values, for unsigned short, int and unsigned int.

#include <qvx/editors/validator.h>

namespace qvx::qt {

/// Texts as base-10 integers of type T, whatever the flags. A number beyond T's range is taken as T's limit;
/// while typing the range [minimum, maximum] is not enforced, when editing ends and in `reformat` the number
/// is clamped into it. An empty text is no value (written as 0 clamped into the range unless empty values are
/// allowed).
template <class T>
struct IntegerValidator : IValidator {
    using value_type = T;

    /// Reports an assertion when max is below min, and keeps the values.
    IntegerValidator(T min, T max, bool emptyIsZero);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    /// Empty text for no value when empty values are allowed, else 0 clamped; an empty text after an assertion for a
    /// value that is no T.
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;

    /// Allowed: an empty text is no value and no value an empty text.
    void setEmptyValueAllowed(bool allowed) {
        emptyValueAllowed = allowed;
        emptyIsZero = !allowed;
    }

    T minimum;
    T maximum;
    bool emptyIsZero;
    bool emptyValueAllowed = false;

  private:
    T clamp(T number) const;
};

extern template struct IntegerValidator<unsigned short>;
extern template struct IntegerValidator<int>;
extern template struct IntegerValidator<unsigned int>;

}  // namespace qvx::qt
