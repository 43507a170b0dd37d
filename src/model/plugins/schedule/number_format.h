#pragma once
// Numbers of schedule columns as text: with the units of the request and the table's column settings.

#include <qvx/units/collection_format_provider.h>
#include <qvx/units/converter.h>

#include <optional>
#include <string>

#include "schedule_settings_types.h"
#include "unit_provider.h"

namespace quorvex::model::cad {

class ColumnNumbers {
  public:
    ColumnNumbers(const qvx::units::v1::FormatOptionsCollection& unit_options,
                  std::optional<settings::TableConfig> settings);
    ColumnNumbers(const ColumnNumbers&) = delete;
    ColumnNumbers& operator=(const ColumnNumbers&) = delete;

    /// `value` as the column `key` shows it: in the format that the request gives the column's unit kind,
    /// changed for this number by the table's setting for the column, whatever the locale; in fixed
    /// notation with six decimals for a column without unit kind or a kind without format. Throws
    /// std::range_error naming the column for a finite value beyond every double in the unit shown.
    std::string format(const std::string& key, double value);

  private:
    VTRUnitProvider m_units;
    qvx::units::v1::CollectionFormatProvider m_formats;
    qvx::units::v1::Converter m_converter{m_units};
    std::optional<settings::TableConfig> m_settings;
};

}  // namespace quorvex::model::cad
