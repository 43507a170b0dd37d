#include <gtest/gtest.h>
#include <qvx/properties/property.h>

namespace {

using qvx::properties::meta_value;

TEST(PropertyMeta, ValuesAreReadByTheirExactType) {
    qvx::property_tree::ptree meta;
    meta.put("is_bool", boost::any(1));
    meta.put("nesting_level", boost::any(2));
    meta.put("editor.kind", boost::any(std::string("lineedit")));
    EXPECT_THROW(meta_value<bool>(meta, "is_bool"), boost::bad_any_cast);
    EXPECT_EQ(meta_value<int>(meta, "nesting_level"), 2);
    EXPECT_EQ(meta_value<std::string>(meta, "editor.kind"), "lineedit");
    EXPECT_EQ(meta_value<bool>(meta, "meta.type.is_arithmetic"), std::nullopt);
    // A path through an existing node that holds no value is present but empty: a bad cast too.
    EXPECT_THROW(meta_value<std::string>(meta, "editor"), boost::bad_any_cast);
}

}  // namespace
