#include "next_gen/sort_filter_model.h"

#include <qvx/assert/smart_assert.h>
#include <qvx/editors/validator.h>
#include <qvx/properties/item_data.h>

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <utility>

#include "next_gen/table_model.h"

namespace qvx::properties::nextGen::detail {

namespace {

const QtTableModelBase& table_of(const QAbstractItemModel* source) {
    return static_cast<const QtTableModelBase&>(*source);
}

bool holds_any(const QVariant& value) {
    register_meta_types();
    return value.canConvert(qMetaTypeId<boost::any>());
}

// False where the cell's property throws on reading, which painting the cell warns of.
bool value_of(const QModelIndex& index, QVariant& value) {
    try {
        value = index.data(ValueRole);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// False where the cell's shown text cannot be made, as where its meta values are of another type than their keys
// name, which painting the cell warns of.
bool text_of(const QModelIndex& index, QString& text) {
    try {
        text = index.data(Qt::DisplayRole).toString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The column's own order of two values; null where it throws on them, as on a value of another type than it reads.
std::optional<bool> own_order(const Property& property, const boost::any& left, const boost::any& right) {
    try {
        return property.is_less(left, right);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool placed_by_own_order(const Property& property, const boost::any& value) {
    return own_order(property, value, value).has_value();
}

// A shown text that begins with a number, in the form the cells show numbers in, as the number and the text after
// it: "1.235 m" is 1.235 and "m", "1.23e4 kN" 12300 and "kN", "-2 1/2in" (a mixed fraction) -2.5 and "in", "12" 12
// and nothing. Null where the text begins otherwise or its number is not finite.
std::optional<std::pair<double, QString>> shown_quantity(const QString& text) {
    static const QRegularExpression quantity(QStringLiteral(
        R"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?)(?:\s+(\d+)/(\d+)(?!\d))?\s*(.*?)\s*$)"));
    static const QLocale numbers = qt::validationLocale(qt::ValidationFlags());
    const QRegularExpressionMatch match = quantity.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    double number = numbers.toDouble(match.captured(1));
    const double below = match.captured(3).toDouble();
    if (match.capturedLength(2) > 0 && below != 0) {
        const double fraction = match.captured(2).toDouble() / below;
        number += match.captured(1).startsWith(QLatin1Char('-')) ? -fraction : fraction;
    }
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return std::make_pair(number, match.captured(4));
}

// The user's order of letters; the common one of every language where the user's locale is the plain C one, whose
// order knows neither letter case nor numbers in texts.
QLocale letter_order() {
    const QLocale user;
    return user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user;
}

}  // namespace

SortFilterModel::SortFilterModel(QObject* parent) : QSortFilterProxyModel(parent), text_order(letter_order()) {
    text_order.setNumericMode(true);
    text_order.setCaseSensitivity(Qt::CaseInsensitive);
}

bool SortFilterModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    if (!row_filter) {
        return QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
    }
    const auto key = table_of(sourceModel()).index_to_key(sourceModel()->index(source_row, 0, source_parent));
    if (!key) {
        smartassert::makeSmartAssert("key")
            .setFileContext("properties\\qt\\src\\nextgen\\table_view_impl", 58)
            .debug("");
        return QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent);
    }
    return row_filter(*key);
}

bool SortFilterModel::filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const {
    if (!column_filter) {
        return QSortFilterProxyModel::filterAcceptsColumn(source_column, source_parent);
    }
    return column_filter(
        table_of(sourceModel()).column_property_name(sourceModel()->index(0, source_column, source_parent)));
}

bool SortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!left.isValid() || !right.isValid() || left.column() != right.column()) {
        return QSortFilterProxyModel::lessThan(left, right);
    }
    const Column& column = table_of(sourceModel()).column_property(left);
    QVariant left_value;
    QVariant right_value;
    const bool left_read = value_of(left, left_value);
    const bool right_read = value_of(right, right_value);
    if (!left_read || !right_read) {
        return !left_read && right_read;  // cells that cannot be read come first, equal among themselves
    }
    if (column.property && column.property->is_less && holds_any(left_value) && holds_any(right_value)) {
        const Property& property = *column.property;
        const boost::any left_any = variant_value<boost::any>(left_value);
        const boost::any right_any = variant_value<boost::any>(right_value);
        const bool left_placed = placed_by_own_order(property, left_any);
        const bool right_placed = placed_by_own_order(property, right_any);
        if (left_placed && right_placed) {
            return own_order(property, left_any, right_any).value_or(false);
        }
        if (left_placed || right_placed) {
            return right_placed;  // values the column's order cannot place come next, among themselves by their texts
        }
    }
    QString left_text;
    QString right_text;
    const bool left_shown = text_of(left, left_text);
    const bool right_shown = text_of(right, right_text);
    if (!left_shown || !right_shown) {
        return !left_shown && right_shown;  // so too cells whose shown text cannot be made
    }
    return shown_text_less(left_text, right_text);
}

bool SortFilterModel::shown_text_less(const QString& left_text, const QString& right_text) const {
    const auto left_quantity = shown_quantity(left_text);
    const auto right_quantity = shown_quantity(right_text);
    if (left_quantity && right_quantity) {
        // By value; those of one value by the texts after them (a column shows one unit, so these are names).
        if (left_quantity->first != right_quantity->first) {
            return left_quantity->first < right_quantity->first;
        }
        return text_order.compare(left_quantity->second, right_quantity->second) < 0;
    }
    if (left_quantity || right_quantity) {
        return left_quantity.has_value();  // numbers before texts, so that the order stays one order
    }
    return text_order.compare(left_text, right_text) < 0;
}

}  // namespace qvx::properties::nextGen::detail
