/*
 * Checks that item_text takes the asked language's section from a default text, and that a coded
 * text wins over the default when its catalogue codes can be resolved.
 */
#include <gmock/gmock.h>

#include <qvx/q/testkit/fresh_process.h>

#include "qvx/dbo/item_text.h"

namespace {

using qvx::dbo::item_text;

TEST(ItemText, TakesTheLanguageSectionOfAPlainText) {
    EXPECT_EQ(item_text(0, {}, "|0:Knoten 1|1:Node 1"), "Knoten 1");
    EXPECT_EQ(item_text(1, {}, "|0:Knoten 1|1:Node 1"), "Node 1");
    // Language -1 takes section 1 here, not section 0.
    EXPECT_EQ(item_text(-1, {}, "|1:Node 1|0:Knoten 1"), "Node 1");
    EXPECT_EQ(item_text(0, {}, "|1:Node only"), "Node only");
    EXPECT_EQ(item_text(0, {}, "Node"), "Node");
    EXPECT_EQ(item_text(0, {}, {}), "");
    EXPECT_EQ(item_text(0, "ab", "Plain"), "Plain");  // a coded text below 3 characters is ignored
}

TEST(ItemText, ReplacesCatalogueCodes) {
    qvx::q::testkit::FreshProcess process;
    EXPECT_EQ(item_text(1, "@401 of @155", "plain"), "Load case of Action");
    // Without an @ the whole coded text can be the code: 401 names the same entry as @401.
    EXPECT_EQ(item_text(0, "401", "plain"), "Lastfall");
    EXPECT_EQ(item_text(1, "@1401 x", "plain"), "Load case x");
    EXPECT_EQ(item_text(1, "@3D02", "plain"), "yes");
    EXPECT_EQ(item_text(1, "@ZZZ and @401", "|1:default"), "default");  // a code the catalogue lacks
    EXPECT_EQ(item_text(1, "no codes", "|1:default"), "default");
}

}  // namespace
