#include <gtest/gtest.h>
#include <qvx/t/pdf_widget.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "../../web/pdf_viewer/tests/five_page_pdf.h"
#include "../../web/pdf_viewer/tests/viewer_pages.h"

namespace {

using qvx::qt5::testing::reaches_page;

TEST(PdfWidget, PutsTheViewerUnderTheParentAndOutlivesTheInterface) {
    QWidget parent;
    PdfWidgetInterface* viewer = newPdfWidgetInterface(&parent, "manual");
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->widget);
    EXPECT_EQ(viewer->widget->parentWidget(), &parent);
    EXPECT_EQ(viewer->widget->objectName(), QStringLiteral("manual"));
    QPointer<QWidget> widget = viewer->widget;
    delete viewer;
    EXPECT_TRUE(widget);
}

// Each call reaches the viewer with its arguments: the document it opens, and the page each step leads to.
TEST(PdfWidget, PagesThroughTheDocumentItOpens) {
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "manual.pdf";
    qvx::qt5::testing::write_five_page_pdf(pdf);
    QWidget parent;
    parent.resize(700, 800);
    std::unique_ptr<PdfWidgetInterface> viewer(newPdfWidgetInterface(&parent, "manual"));
    viewer->widget->resize(700, 800);
    parent.show();
    EXPECT_TRUE(viewer->openDocument(QStringLiteral("/no/such/manual.pdf"))) << "the viewer reports its failures";
    EXPECT_TRUE(viewer->openDocument(QString::fromStdString(pdf.string())));
    QWidget& shown = *viewer->widget;
    viewer->lastPage();
    ASSERT_TRUE(reaches_page(shown, 5));
    viewer->previousPage();
    ASSERT_TRUE(reaches_page(shown, 4));
    viewer->firstPage();
    ASSERT_TRUE(reaches_page(shown, 1));
    viewer->nextPage();
    ASSERT_TRUE(reaches_page(shown, 2));
    viewer->gotoDestination(QStringLiteral("chapter_4"));
    EXPECT_TRUE(reaches_page(shown, 4));
}

// A program may keep the interface after the window holding the viewer has closed: its calls then do nothing, the
// document it asks to open is reported as not opened, and its widget is gone.
TEST(PdfWidget, CallsAfterTheParentWentReachNoViewer) {
    auto parent = std::make_unique<QWidget>();
    std::unique_ptr<PdfWidgetInterface> viewer(newPdfWidgetInterface(parent.get(), "manual"));
    parent.reset();
    EXPECT_EQ(viewer->widget, nullptr);
    EXPECT_FALSE(viewer->openDocument(QStringLiteral("/no/such/manual.pdf")));
    viewer->closeDocument();
    viewer->firstPage();
    viewer->lastPage();
    viewer->nextPage();
    viewer->previousPage();
    viewer->gotoDestination(QStringLiteral("chapter_4"));
}

}  // namespace
