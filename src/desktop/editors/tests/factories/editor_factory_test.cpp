// The registry of editor builders.

#include <gtest/gtest.h>
#include <qvx/editors/editor_factory.h>

namespace qvx::qt {
namespace {

using property_tree::ptree;

// The builder notes in a captured local what it was given, so the test can check two things at
// once: the description reaches the builder, and its result comes back to the caller, null
// included.
TEST(EditorFactory, CreatesWhatTheKindsBuilderMakes) {
    EditorFactory factory;
    std::string seen;
    factory.add("named", [&](const ptree& description) {
        const auto name = description.get_child_optional("name");
        seen = name ? boost::any_cast<std::string>(name->data()) : std::string();
        return name ? std::make_unique<Editor>() : nullptr;
    });
    EXPECT_TRUE(factory.exists("named"));
    EXPECT_FALSE(factory.exists("other"));

    ptree description;
    description.put_child("name", ptree(std::string("width")));
    EXPECT_NE(factory.create("named", description), nullptr);
    EXPECT_EQ(seen, "width");
    // An empty tree has no "name" child, so the builder itself answers null. The factory passes
    // that null on; it does not treat it as an unknown kind, which throws.
    EXPECT_EQ(factory.create("named", ptree()), nullptr);
}

TEST(EditorFactory, RefusesASecondBuilderAndUnknownKinds) {
    EditorFactory factory;
    factory.add("lineedit", [](const ptree&) { return std::make_unique<Editor>(); });
    try {
        // This builder would answer null, so the non-null editor made further down tells which of
        // the two is held.
        factory.add("lineedit", [](const ptree&) { return nullptr; });
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "duplicate key");
    }
    EXPECT_NE(factory.create("lineedit", ptree()), nullptr);  // the first builder stays
    try {
        factory.create("unknown", ptree());
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid unordered_map<K, T> key");
    }
}

}  // namespace
}  // namespace qvx::qt
