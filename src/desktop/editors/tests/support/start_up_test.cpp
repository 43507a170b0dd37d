#include <gtest/gtest.h>
#include <qvx/qt/application_interface.h>

#include "qvx/editors/value_changes.h"

namespace {

// The library registers its catalogue when it is loaded, so the program's one call installs it too.
TEST(StartUp, TheProgramsTranslatorsIncludeTheLibrarysCatalogue) {
    EXPECT_EQ(qvx::qt::getVariesString(), QStringLiteral("*VARIES*"));
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    EXPECT_EQ(qvx::qt::getVariesString(), QStringLiteral("*VERSCHIEDEN*"));
}

}  // namespace
