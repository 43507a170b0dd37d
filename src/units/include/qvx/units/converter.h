#pragma once

// Conversion of quantities between units.

#include <qvx/units/unit_id.h>

namespace qvx::units::v1 {

class IUnitProvider;

/// Converts values between units by their factors.
class IConverter {
  public:
    /// A value with its unit. Of a unit kind, the value is held in the unit of factor 1.0 of its dimension.
    struct quantity {
        UnitId unit_id{};
        double value = 0.0;

        friend bool operator==(const quantity&, const quantity&) = default;
    };

    virtual ~IConverter() = default;

    /// Whether a value in `from` may be expressed in `to`: the same id; a unit kind and one of its members
    /// (either way round); or two concrete units of one kind code. Two unit kinds never convert.
    virtual bool can_convert(UnitId from, UnitId to) const = 0;
    /// The quantity expressed in `unit_id`: (factor(from) * value) * (1 / factor(to)), or value * (factor(from) /
    /// factor(to)) where the first product overflows or falls below the normal doubles. Throws
    /// std::invalid_argument "Incompatible units." where `can_convert` is false, after an assertion report.
    virtual quantity convert(quantity q, UnitId unit_id) const = 0;
    /// The value in the unit of factor 1.0 of its dimension. No compatibility check.
    virtual double to_base(quantity q) const = 0;
    /// A value in the unit of factor 1.0 expressed in `unit_id`. No compatibility check.
    virtual quantity from_base(double value, UnitId unit_id) const = 0;
};

/// The converter that asks a unit provider it does not own. Every operation throws std::logic_error
/// "No unit provider set." while none is bound; the provider's exceptions for unknown ids pass through.
/// A factor of 0 is not guarded: converting to such a unit gives an infinite value.
class Converter : public IConverter {
  public:
    Converter() = default;
    explicit Converter(const IUnitProvider& provider) : m_provider(&provider) {}

    /// Binds (or rebinds) the provider. Not to be called while another thread converts.
    void set_unit_provider(const IUnitProvider* provider) { m_provider = provider; }

    bool can_convert(UnitId from, UnitId to) const override;
    quantity convert(quantity q, UnitId unit_id) const override;
    double to_base(quantity q) const override;
    quantity from_base(double value, UnitId unit_id) const override;

  private:
    const IUnitProvider& provider() const;

    const IUnitProvider* m_provider = nullptr;
};

}  // namespace qvx::units::v1
