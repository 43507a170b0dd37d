/*
 * Pins down how property values travel in Qt item data: the numbers of the roles, the names under
 * which the value types are registered, and the way into a QVariant with to_variant and back with
 * variant_value. A QStandardItemModel with a single cell stands in for a property model, so no
 * view is needed.
 */
#include <qvx/properties/item_data.h>

#include <gtest/gtest.h>

#include <QStandardItem>
#include <QStandardItemModel>

namespace {

using namespace qvx::properties;

// The numbers all lie above Qt::UserRole, which is 256, so none meets a role of Qt's own.
TEST(PropertyItemData, RolesHaveTheirFixedNumbers) {
    EXPECT_EQ(ValueRole, 257);
    EXPECT_EQ(VariesRole, 258);
    EXPECT_EQ(MetaTreeRole, 259);
    EXPECT_EQ(EditTextRole, 264);
    EXPECT_EQ(EditRoleChangedCallbackRole, 361);
}

TEST(PropertyItemData, TypesAreRegisteredUnderTheirNames) {
    register_meta_types();
    // The lookup by name gives 0 for an unknown name, so a type registered under another spelling,
    // even without the leading colons, fails here.
    EXPECT_EQ(QMetaType::type("::qvx::property_tree::ptree"), qMetaTypeId<qvx::property_tree::ptree>());
    EXPECT_EQ(QMetaType::type("boost::any"), qMetaTypeId<boost::any>());
    EXPECT_EQ(QMetaType::type("qvx::properties::detail::ModelIndexEditRoleChangedCallback"),
              qMetaTypeId<detail::ModelIndexEditRoleChangedCallback>());
    EXPECT_EQ(QMetaType::type("QWidget*"), qMetaTypeId<QWidget*>());
}

TEST(PropertyItemData, ValuesTravelThroughAnItemModel) {
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    qvx::property_tree::ptree meta;
    meta.put("is_bool", boost::any(true));
    int calls = 0;
    const detail::ModelIndexEditRoleChangedCallback callback = [&calls](const QModelIndex&, const boost::any&) {
        ++calls;
    };
    model.setData(index, to_variant(boost::any(7)), ValueRole);
    model.setData(index, to_variant(meta), MetaTreeRole);
    model.setData(index, to_variant(callback), EditRoleChangedCallbackRole);

    EXPECT_EQ(boost::any_cast<int>(variant_value<boost::any>(index.data(ValueRole))), 7);
    EXPECT_TRUE(boost::any_cast<bool>(variant_value<qvx::property_tree::ptree>(index.data(MetaTreeRole))
                                          .get<boost::any>("is_bool")));
    // The callback read back from the model still counts into the local variable, which it holds
    // by reference.
    variant_value<detail::ModelIndexEditRoleChangedCallback>(index.data(EditRoleChangedCallbackRole))(index, {});
    EXPECT_EQ(calls, 1);
}

TEST(PropertyItemData, UnconvertibleVariantsGiveEmptyValues) {
    const QVariant text(QStringLiteral("7"));
    // The text "7" is not parsed into a number: a variant of another type gives an empty value.
    EXPECT_TRUE(variant_value<boost::any>(text).empty());
    EXPECT_TRUE(variant_value<qvx::property_tree::ptree>(QVariant()).empty());
    EXPECT_FALSE(variant_value<detail::ModelIndexEditRoleChangedCallback>(text));
    EXPECT_EQ(variant_value<QWidget*>(text), nullptr);
}

}  // namespace
