/*
 * Builds a sub-window with its document and view for the frame tests. The three are linked to one
 * another before the window is added and the file name set, and activation waits until pending
 * events have run.
 */
#include "frame_fixture.h"

#include <qvx/qt/menu.h>

#include <QTest>

namespace qvx::testing {

// Fills whichever menu it is asked about and notes the id, so a test can check the requests and
// their order.
bool TestView::addToMenu(QVX_QT_Menu* menu, int menuId, int) {
    menus_filled << menuId;
    menu->addAction("filled by the view");
    return true;
}

Opened open_document(QVX_QT_MainWindow& window, int child_id, const QString& file_name) {
    Opened opened;
    opened.sub = new QVX_QT_MdiSubWindow(nullptr, "sub");
    opened.sub->setChildId(child_id);
    opened.document = new TestDocument(opened.sub, "document");
    opened.view = new TestView(opened.sub, "view");
    opened.sub->setWidget(opened.view);
    opened.sub->setDocument(opened.document);
    opened.sub->setView(opened.view);
    opened.document->setView(opened.view);
    opened.view->setDocument(opened.document);
    window.addSubWindow(opened.sub);
    opened.document->setFileName(file_name);
    QCoreApplication::processEvents();  // the area shows its new sub-windows on the next turn
    if (QVX_QT_MdiArea* area = window.getMdiArea()) {
        area->setActiveSubWindow(opened.sub);
    }
    return opened;
}

}  // namespace qvx::testing
