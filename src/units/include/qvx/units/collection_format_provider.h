#pragma once

// Display formats held in a collection of format options, such as a request carries.

#include <qvx/units/format_provider.h>

#include <map>

namespace qvx::units::v1 {

/// The formats of exactly the ids it holds: no unit set and no default is consulted. Getters throw
/// std::invalid_argument "Invalid unit id." for an id it does not hold; setters add a blank format for such
/// an id first.
class CollectionFormatProvider : public IFormatProvider {
  public:
    CollectionFormatProvider() = default;
    /// Holds a copy of the collection's formats.
    explicit CollectionFormatProvider(const FormatOptionsCollection& collection);

    bool has_format(UnitId id) const override;
    UnitId proxy_unit(UnitId id) const override;
    std::int32_t precision(UnitId id) const override;
    Notation notation(UnitId id) const override;
    std::optional<std::string> symbol_hint(UnitId id) const override;

    void set_proxy_unit(UnitId id, UnitId display_unit) override;
    void set_precision(UnitId id, std::int32_t precision) override;
    void set_notation(UnitId id, Notation notation) override;
    void set_symbol_hint(UnitId id, std::optional<std::string> hint) override;

  private:
    const FormatOptions& entry(UnitId id) const;

    std::map<UnitId, FormatOptions> m_formats;
};

}  // namespace qvx::units::v1
