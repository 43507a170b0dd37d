#include <gtest/gtest.h>
#include <qvx/qt/error_messages.h>

#include <functional>

namespace {

// Without the application object a message is a line on standard output, and no box.
TEST(ErrorMessages, GoToStandardOutputInAProgramWithoutTheApplication) {
    struct Case {
        std::function<void()> show;
        std::string printed;
    };
    const Case cases[] = {
        {[] { qvx_qt_errorMessage("Lost the link."); }, "\nLost the link."},
        {[] { qvx_qt_errorCanNotExecute(nullptr, "view-pdf", false); },
         "\nview-pdf\ncannot be executed.\n\nPerhaps a DLL is missing or an other component is corrupted."},
        {[] { qvx_qt_errorNotExist("/data/a b.dat"); },
         "\n/data/a b.dat\ndoes not exist.\n\nPlease check if the file exists and if the path is correct."},
        // Over a window of another program, which a program without the application object shows nothing over.
        {[] { qvx_qt_errorMessage(WId(0x3a00007), "Lost the link."); }, "\nLost the link."},
        {[] { qvx_qt_errorCanNotExecute(WId(0x3a00007), "view-pdf", false); },
         "\nview-pdf\ncannot be executed.\n\nPerhaps a DLL is missing or an other component is corrupted."},
        {[] { qvx_qt_errorNotExist(WId(0x3a00007), "/data/a b.dat"); },
         "\n/data/a b.dat\ndoes not exist.\n\nPlease check if the file exists and if the path is correct."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.printed);
        testing::internal::CaptureStdout();
        each.show();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), each.printed);
    }
}

}  // namespace
