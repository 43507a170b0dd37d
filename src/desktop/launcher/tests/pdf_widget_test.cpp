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

}  // namespace
