#pragma once

// The table that maps unit symbols and extra names to unit ids.

#include <qvx/units/unit_id.h>

#include <optional>
#include <string>
#include <unordered_map>

namespace qvx::units::v1 {

class IUnitProvider;

/// Every symbol and extra name of a provider's concrete units, as UTF-16 text, mapped to one unit id. Where
/// units share a name the first in the provider's `unit_ids` order keeps it. Per cent (8) is also read as
/// "%", "o/o", "O/O" and "0/0", per mille (9) as "O/OO" and "0/00" ("o/oo" belongs to unit 2, listed first).
class UnitNameTable {
  public:
    /// Builds the table from the provider's answers; the provider's exceptions pass through.
    explicit UnitNameTable(const IUnitProvider& provider);

    /// The unit of a name, compared exactly and case-sensitively.
    std::optional<UnitId> find(const std::wstring& name) const;

  private:
    void enter(const std::wstring& name, UnitId id);

    std::unordered_map<std::wstring, UnitId> m_units;
};

}  // namespace qvx::units::v1
