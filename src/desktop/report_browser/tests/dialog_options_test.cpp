// The options a program of the suite holds for its report windows, with a report dialog opened beside them.

#include <gtest/gtest.h>

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "qvx/q/testkit/fresh_process.h"
#include "report_files.h"
#include "sample_report.h"
#include "test_host.h"

namespace {

using namespace pgrview_test;

TEST(ReportOptions, ADialogBesideAMainWindowLeavesTheMainWindowsOptionsOpen) {
    // Declared first and so destroyed last, after the host and its windows.
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report{"dialog_options"};
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - pictures"));
        writer.write(textLine(1, "a line of text"));
        drawPicture(writer, {"One"});
    }));
    TestHost host;
    ASSERT_NE(host.open(report.qpath())->getDocument(), nullptr);
    // The options must be held before the dialog opens; otherwise the dialog would be the one to
    // read them and the test would show nothing.
    ASSERT_TRUE(pgrInit.isInitialized()) << "the main window's report window read the options";
    {
        // The inner block destroys the dialog before the next check, as that is when it could give
        // the options back.
        PgrDialog dialog(report.qpath(), nullptr);
        ASSERT_NE(dialog.reportWindow(), nullptr);
    }
    EXPECT_TRUE(pgrInit.isInitialized()) << "only the holder that read the options gives them back";
    auto* next = qobject_cast<PgrView*>(host.open(report.qpath())->getView());
    ASSERT_NE(next, nullptr);
    // Goes past the flag: a window opened after the dialog is gone must still find the one picture
    // drawn above.
    next->slotToggleTree(PgrView::graphicPage);
    EXPECT_EQ(next->currentGraphicView()->pageCount(), 1) << "the main window still reads pictures";
}

}  // namespace
