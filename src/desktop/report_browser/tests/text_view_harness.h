#pragma once
// A report opened in a document and shown in a text view of A4 pages, for the tests of the text-page
// commands.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/printer.h"

namespace pgrview_test {

struct TextViewHarness {
    /// Display flags below 0 keep those the view starts with.
    explicit TextViewHarness(const QString& report, int displayFlags = 0x2F) : printer(QPrinter::ScreenResolution) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
        opened = document.openDocument(report);
        print = std::make_unique<PrintLayout>(&document, &printer);
        view = std::make_unique<RpqView>(&document, nullptr, "top_rpqview");
        view->resize(900, 1150);
        view->initView(nullptr, print.get());
        if (displayFlags >= 0) view->setDisplayFlags(displayFlags);
        view->show();
        settle();
    }
    static void settle() {
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    }
    /// The line of the page whose text holds `word`; -1 for none.
    int lineWith(int page, const char* word) const {
        const auto& lines = view->pageLines(page);
        for (int at = 0; at < static_cast<int>(lines.size()); ++at)
            if (lines[at].text.contains(QLatin1String(word))) return at;
        return -1;
    }

    QVX_QT_Printer printer;
    PgrDoc document;
    bool opened = false;
    std::unique_ptr<PrintLayout> print;
    std::unique_ptr<RpqView> view;
};

/// A report that `write` puts into a folder of the test's own as `name`, shown in a text view.
class ShownReportTest : public ::testing::Test {
  protected:
    /// Display flags below 0 keep those the view starts with.
    ShownReportTest(const char* name, bool (*write)(const QString&), int displayFlags = 0x2F)
        : path(folder.filePath(QString::fromLatin1(name))), written(write(path)), harness(path, displayFlags) {
        EXPECT_TRUE(written && harness.opened);
    }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QString path;
    bool written;
    TextViewHarness harness;
    RpqView* view = harness.view.get();
};

}  // namespace pgrview_test
