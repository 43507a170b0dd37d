#include "qvx/h/constants.h"
#include "qvx/h/value_kinds.h"

#include <qvx/qt/application_interface.h>

#include <gtest/gtest.h>

namespace {

TEST(Constants, EndARowWithALineFeed) {
    EXPECT_EQ(qvx::h::table_text::line_end.size(), 12);
    EXPECT_TRUE(qvx::h::table_text::line_end.endsWith('\n'));
    EXPECT_EQ(qvx::h::no_lower_limit, -1e37);
}

// The library registers its catalogue when it is loaded, so the program's one call installs it too.
TEST(StartUp, TheProgramsTranslatorsIncludeTheLibrarysCatalogue) {
    EXPECT_EQ(qvx::h::variesWord(), QStringLiteral("*VARIES*"));
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    EXPECT_EQ(qvx::h::variesWord(), QStringLiteral("*VERSCHIEDEN*"));
    EXPECT_EQ(qvx::h::defaultWord(), QStringLiteral("Vorgabe"));
}

}  // namespace
