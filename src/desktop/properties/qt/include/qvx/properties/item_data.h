#pragma once
// How the property views' item models and their delegate pass values, meta trees and callbacks through
// QModelIndex::data and setData, besides Qt's own display, tool-tip, alignment and check-state roles.

#include <qvx/editors/item_data.h>
#include <qvx/property_tree/ptree.h>

#include <QMetaType>
#include <QModelIndex>
#include <QVariant>
#include <QWidget>
#include <boost/any.hpp>
#include <functional>

namespace qvx::properties {

enum PropertyItemRole : int {
    ValueRole = Qt::UserRole + 1,      ///< boost::any: the value (read), a new value to write (write)
    VariesRole = Qt::UserRole + 2,     ///< bool: the selected objects hold different values; absent is false
    MetaTreeRole = Qt::UserRole + 3,   ///< property_tree::ptree: the property's meta tree
    EditTextRole = Qt::UserRole + 8,   ///< QString: the value as edit text, made and parsed by its validator
    EditRoleChangedCallbackRole = Qt::UserRole + 105,  ///< called after a delegate wrote ValueRole
};

namespace detail {
/// Receives the index and the value just written.
using ModelIndexEditRoleChangedCallback = std::function<void(const QModelIndex&, const boost::any&)>;
}  // namespace detail

/// Registers the exchanged types with Qt's meta-type system under their names; once per process.
void register_meta_types();

/// The value of type T that `data` holds, or converts to; an empty T when it does neither.
template <typename T>
T variant_value(const QVariant& data) {
    register_meta_types();
    if (data.userType() == qMetaTypeId<T>()) {
        return data.value<T>();
    }
    QVariant converted = data;
    if (converted.isValid() && converted.convert(qMetaTypeId<T>())) {
        return converted.value<T>();
    }
    return T();
}

/// Wraps a value in a QVariant, registering the types first.
template <typename T>
QVariant to_variant(const T& value) {
    register_meta_types();
    return QVariant::fromValue(value);
}

}  // namespace qvx::properties

Q_DECLARE_METATYPE(qvx::property_tree::ptree)
Q_DECLARE_METATYPE(qvx::properties::detail::ModelIndexEditRoleChangedCallback)
