#pragma once

// What a unit id means: the unit provider interface and the provider over the built-in tables.

#include <qvx/units/unit_id.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qvx::units::v1 {

class UnitNameTable;

/// Answers every question about a unit id. The rest of the library asks only through this interface, so a
/// caller may supply its own provider. Implementations must give the same answers for the life of the object,
/// because the unit-name table built from them is kept (see `unit_names`).
class IUnitProvider {
  public:
    IUnitProvider();
    IUnitProvider(const IUnitProvider&);
    IUnitProvider& operator=(const IUnitProvider&);
    virtual ~IUnitProvider();

    /// Whether the id is a concrete unit or a unit kind. Never throws.
    virtual bool is_valid(UnitId id) const = 0;
    /// All concrete unit ids in table order, then all unit-kind ids in table order.
    virtual std::vector<UnitId> unit_ids() const = 0;
    /// The packed physical dimension; units of one kind code convert into each other. For a unit kind, the
    /// kind code of its first member. Throws std::invalid_argument "unit_id" for an unknown id.
    virtual std::int32_t kind(UnitId id) const = 0;
    /// The size of the unit in the unit of factor 1.0 of its dimension; 1.0 for a unit kind. Throws
    /// std::invalid_argument "unit_id" for an unknown id.
    virtual double factor(UnitId id) const = 0;
    /// The UTF-8 symbol of a unit; empty for a unit kind. Throws std::invalid_argument "unit_id" for an
    /// unknown id. The reference lives as long as the provider.
    virtual const std::string& symbol(UnitId id) const = 0;
    /// The extra names of a unit (UTF-8, often none). Throws std::invalid_argument "unit_id" for a unit kind
    /// and for an unknown id.
    virtual const std::vector<std::string>& names(UnitId id) const = 0;
    /// The concrete units that a unit kind admits; empty for a concrete unit. Throws std::invalid_argument
    /// "unit_id" for an unknown id.
    virtual const std::vector<UnitId>& members(UnitId id) const = 0;

    /// The table of every symbol and extra name of this provider's units, built from its answers on first use
    /// and kept with the provider. Safe to call from several threads. Copies of a provider build their own.
    const UnitNameTable& unit_names() const;

  private:
    mutable std::once_flag m_unit_names_built;
    mutable std::shared_ptr<const UnitNameTable> m_unit_names;
};

/// The provider over the built-in tables of 397 concrete units and 132 unit kinds. Id 0 is both a unit and a
/// placeholder kind; every lookup finds the unit, and `unit_ids` lists 0 in both groups.
class QuorvexUnitProvider : public IUnitProvider {
  public:
    bool is_valid(UnitId id) const override;
    std::vector<UnitId> unit_ids() const override;
    std::int32_t kind(UnitId id) const override;
    double factor(UnitId id) const override;
    const std::string& symbol(UnitId id) const override;
    const std::vector<std::string>& names(UnitId id) const override;
    const std::vector<UnitId>& members(UnitId id) const override;
};

}  // namespace qvx::units::v1
