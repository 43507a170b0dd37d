#pragma once
// How item models hold property values for the delegates and tables of this library: a cell's value is a
// `boost::any` in a QVariant under `EditRole`, its text under the display role and, written with it, the
// tool-tip role.

#include <QModelIndex>
#include <QVariant>
#include <boost/any.hpp>
#include <optional>

Q_DECLARE_METATYPE(boost::any)

namespace qvx::qt {

/// The item data roles of property values.
enum ItemDataRole : int {
    DisplayRole = Qt::DisplayRole,
    ToolTipRole = Qt::ToolTipRole,
    EditRole = Qt::UserRole + 1,  ///< the value, as a QVariant holding a boost::any
};

/// The value that `data` holds as a `boost::any`, or converts to one; nothing when it does neither (no
/// value at all, or a value of another type).
inline std::optional<boost::any> any_from(const QVariant& data) {
    if (!data.canConvert<boost::any>()) {
        return std::nullopt;
    }
    return data.value<boost::any>();
}

/// The cell's value under `EditRole`, as `any_from` reads it.
inline std::optional<boost::any> edit_value(const QModelIndex& index) {
    return any_from(index.data(EditRole));
}

/// `value` wrapped for `EditRole`.
inline QVariant edit_data(const boost::any& value) {
    return QVariant::fromValue(value);
}

}  // namespace qvx::qt
