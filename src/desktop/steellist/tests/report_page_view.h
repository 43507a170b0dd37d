#pragma once
// A report file shown in the browser's page view, as a user sees it, for tests that read or photograph pages.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <memory>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "qvx/qt/printer.h"

struct ReportPageView {
    /// Opens `report` in a shown view of A4 pages; false when the file cannot be read.
    bool open(const QString& report) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The page in the dots of the screen that paints it, as the browser measures it: in any other dots every line
        // and picture stands elsewhere on the printed page than the browser placed it.
        const QScreen* screen = QGuiApplication::primaryScreen();
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
        if (!document.openDocument(report))
            return false;
        layout = std::make_unique<PrintLayout>(&document, &printer);
        view = std::make_unique<RpqView>(&document, nullptr, "top_rpqview");
        view->resize(1000, 1400);
        view->initView(nullptr, layout.get());
        view->show();
        if (!qvx::testing::exposed(view.get()))
            return false;
        QTest::qWait(200);
        return true;
    }

    QVX_QT_Printer printer{QPrinter::ScreenResolution};
    PgrDoc document;
    std::unique_ptr<PrintLayout> layout;
    std::unique_ptr<RpqView> view;
};

/// The first page whose pictures are named `name`, from 1; 0 when none is.
inline int pageWithPicture(const RpqView& view, int pages, const QString& name) {
    for (int page = 1; page <= pages; ++page)
        if (!view.exportLines(page, false).filter(name).isEmpty())
            return page;
    return 0;
}
