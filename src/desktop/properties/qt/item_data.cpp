/*
 * Registers the types that item data carries with Qt's meta-type system; the static's initialiser
 * runs on the first call only, so calling again is harmless.
 */
#include <qvx/properties/item_data.h>

namespace qvx::properties {

void register_meta_types() {
    static const bool registered = [] {
        qRegisterMetaType<QWidget*>("QWidget*");
        qRegisterMetaType<property_tree::ptree>("::qvx::property_tree::ptree");
        qRegisterMetaType<detail::ModelIndexEditRoleChangedCallback>(
            "qvx::properties::detail::ModelIndexEditRoleChangedCallback");
        qRegisterMetaType<boost::any>("boost::any");
        return true;
    }();
    (void)registered;
}

}  // namespace qvx::properties
