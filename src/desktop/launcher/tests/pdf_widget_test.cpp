#include <gtest/gtest.h>
#include <qvx/t/pdf_widget.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

TEST(PdfWidget, PutsTheViewerUnderTheParentAndOutlivesTheInterface) {
    QWidget parent;
    PdfWidgetInterface* viewer = newPdfWidgetInterface(&parent, "manual");
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->widget);
    EXPECT_EQ(viewer->widget->parentWidget(), &parent);
    EXPECT_EQ(viewer->widget->objectName(), QStringLiteral("manual"));
    EXPECT_TRUE(viewer->openDocument(QStringLiteral("/no/such/manual.pdf")));
    viewer->firstPage();
    viewer->nextPage();
    viewer->previousPage();
    viewer->lastPage();
    viewer->gotoDestination(QStringLiteral("chapter.2"));
    viewer->closeDocument();
    QPointer<QWidget> widget = viewer->widget;
    delete viewer;
    EXPECT_TRUE(widget);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
