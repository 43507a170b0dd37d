/*
 * Formats a number for a schedule column in the unit and precision that the column's unit kind
 * calls for. ColumnNumbers::format finds the kind from the column's key, lets a ColumnFormat put
 * the table's own setting in place for the one call, and hands the quantity to the parser that
 * suits the display unit. The formats are changed in place and restored afterwards, so calls on
 * one object must not overlap.
 */
#include "number_format.h"

#include <qvx/units/parser.h>

#include <boost/locale/encoding_utf.hpp>
#include <cmath>
#include <stdexcept>

#include "column_units.h"
#include "row_order.h"

namespace quorvex::model::cad {
namespace {

using qvx::units::v1::UnitId;

// The value of a quantity of a unit kind as the format provider shows it, whatever the locale.
std::wstring format_quantity(const qvx::units::v1::IConverter::quantity& q, const qvx::units::v1::IUnitProvider& units,
                             const qvx::units::v1::IFormatProvider& formats,
                             const qvx::units::v1::IConverter& converter) {
    // The classic locale keeps the decimal point and grouping independent of the machine's
    // settings.
    const std::locale& locale = std::locale::classic();
    // The two fractional display units have parsers of their own; the general parser takes the
    // rest.
    const UnitId display_unit = formats.proxy_unit(q.unit_id);
    if (display_unit == UnitId::FEET_FRACTIONAL_INCHES)
        return qvx::units::v1::FeetAndFractionalInchesParser(units, formats, converter).format(q, locale);
    if (display_unit == UnitId::FRACTIONAL_INCHES)
        return qvx::units::v1::FractionalInchesParser(units, formats, converter).format(q, locale);
    return qvx::units::v1::Parser(units, formats, converter).format(q, locale);
}

// Sets a kind's format to a column's setting for one formatting and puts the earlier format back after it.
class ColumnFormat {
  public:
    // The unit and precision are read in the initialisers, before the body overwrites them, since
    // the destructor has nothing else to restore from.
    ColumnFormat(qvx::units::v1::CollectionFormatProvider& formats, UnitId kind, const settings::ColumnSetting& setting)
        : m_formats(formats), m_kind(kind), m_unit(formats.proxy_unit(kind)), m_precision(formats.precision(kind)) {
        if (setting.show_unit) {
            m_hint = formats.symbol_hint(kind);
            formats.set_symbol_hint(kind, std::nullopt);
        }
        formats.set_proxy_unit(kind, qvx::units::v1::unit_id(setting.unit));
        formats.set_precision(kind, setting.precision);
    }
    // Runs as well when the formatting or the range check throws, so one failed cell does not
    // leave its column's setting on other columns of the same kind.
    ~ColumnFormat() {
        m_formats.set_proxy_unit(m_kind, m_unit);
        m_formats.set_precision(m_kind, m_precision);
        if (m_hint)
            m_formats.set_symbol_hint(m_kind, *m_hint);
    }
    // A copy would restore the formats a second time, possibly over a newer setting.
    ColumnFormat(const ColumnFormat&) = delete;
    ColumnFormat& operator=(const ColumnFormat&) = delete;

  private:
    qvx::units::v1::CollectionFormatProvider& m_formats;
    UnitId m_kind;
    UnitId m_unit;
    std::int32_t m_precision;
    // The outer optional tells whether the hint was changed at all, the inner one is the earlier
    // hint, which may itself have been none.
    std::optional<std::optional<std::string>> m_hint;
};

}  // namespace

ColumnNumbers::ColumnNumbers(const qvx::units::v1::FormatOptionsCollection& unit_options,
                             std::optional<settings::TableConfig> settings)
    : m_formats(unit_options), m_settings(std::move(settings)) {}

std::string ColumnNumbers::format(const std::string& key, double value) {
    const std::optional<UnitId> kind = column_unit_kind(key);
    // A column's setting has no effect here: without a unit kind, or a format for it, there is
    // nothing to apply it to.
    if (!kind || !m_formats.has_format(*kind))
        return fixed_text(value);
    // Declared outside the block so that the setting stays in force until the text is made; inside
    // it, the destructor would undo it too early.
    std::optional<ColumnFormat> column_format;
    if (m_settings) {
        const auto setting = m_settings->columns.find(key);
        if (setting != m_settings->columns.end())
            column_format.emplace(m_formats, *kind, setting->second);
    }
    // A finite size can still be beyond every double in the unit shown (1e308 m in millimetres).
    const qvx::units::v1::IConverter::quantity quantity{*kind, value};
    // Has to follow the column's setting, because that decides the unit converted to. A value that
    // is already infinite or NaN is not reported here; set_number rejects it beforehand.
    if (std::isfinite(value) && !std::isfinite(m_converter.convert(quantity, m_formats.proxy_unit(*kind)).value))
        throw std::range_error("The schedule's '" + key + "' of a row is beyond the numbers a schedule shows: " +
                               fixed_text(value) + " is too large for the unit it is shown in.");
    const std::wstring text = format_quantity(quantity, m_units, m_formats, m_converter);
    return boost::locale::conv::utf_to_utf<char>(text);
}

}  // namespace quorvex::model::cad
