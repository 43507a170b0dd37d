#pragma once

// Validators of floating-point numbers: plain doubles, and lengths shown in a display unit.

#include <qvx/editors/validator.h>

#include <limits>

namespace qvx::qt {

/// Texts as doubles. While typing any finite number is accepted; when editing ends the value is clamped
/// into [minimum, maximum], and `reformat` writes the clamped number in fixed notation. "nan" and "inf" are
/// never numbers. An unreadable text gives false and 0.0.
class DoubleEditValidator : public IValidator {
  public:
    /// Precision 3, the whole finite range, an empty text reads as 0.0.
    DoubleEditValidator();
    /// Precision 3, the range given (unchecked), an empty text reads as 0.0.
    DoubleEditValidator(double min, double max);
    /// Reports an assertion when min is not below max or the precision is negative, and keeps the values.
    DoubleEditValidator(int precision, double min, double max, bool emptyIsZero);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    /// Empty text for no value when empty values are allowed; empty text after an assertion for a value that
    /// is no double.
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;

    void setPrecision(int precision) { m_precision = precision; }
    void setMinimum(double minimum) { m_min = minimum; }
    void setMaximum(double maximum) { m_max = maximum; }
    /// Reports an assertion when min is not below max, and stores both.
    void setRange(double min, double max);
    /// Allowed: an empty text is no value (and no value an empty text) instead of 0.0.
    void setEmptyValueAllowed(bool allowed);

    int precision() const { return m_precision; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    bool emptyIsZero() const { return m_emptyIsZero; }
    bool emptyValueAllowed() const { return m_emptyValueAllowed; }

  private:
    int m_precision;
    double m_min;
    double m_max;
    bool m_emptyIsZero;
    bool m_emptyValueAllowed = false;
};

/// Lengths: the value is a double in the stored unit (the unit of factor 1, the metre); the text is a number
/// in the display unit `unit`, or a number with one of the suffixes "m", "dm", "cm", "mm" or the display unit's own
/// name ("1.5 km" in kilometres), which may carry a sign ("-0.5m"). The number before a suffix is read in the C locale
/// and, with the flags of the user's locale, also as that locale writes it without group separators ("1234,5 mm" in
/// German). A text of a sign or a point alone ("-", ".") reads as 0.0 while typing.
class DistanceEditValidator : public IValidator {
  public:
    /// The decimals are the unit's precision (also for a unit shown in scientific notation), or 3 for the
    /// metre (13), 1 for the millimetre (16) and 2 for any other unit when the unit gives none or is shown
    /// as fractions. Reports an assertion when min is not below max.
    explicit DistanceEditValidator(int unit = 1001, double min = std::numeric_limits<double>::lowest(),
                                   double max = std::numeric_limits<double>::max(), bool emptyIsZero = true);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    /// The clamped length in the display unit with the decimals, and with `showUnitPostfix` one blank and the
    /// unit's name, the number then written without group separators, so that it reads back.
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;

    void setEmptyValueAllowed(bool allowed);
    void showUnitPostfix(bool shown) { m_unitPostfixShown = shown; }

    int decimals() const { return m_decimals; }
    int unit() const { return m_unit; }

  private:
    bool readWithSuffix(const QString& text, const ValidationFlags& flags, double& stored) const;

    int m_decimals;
    double m_min;
    double m_max;
    int m_unit;
    bool m_emptyIsZero;
    bool m_emptyValueAllowed = false;
    bool m_unitPostfixShown = false;
};

}  // namespace qvx::qt
