#pragma once
// Documents, views and sub-windows of two kinds, and a main window with a document area, for the tests of
// the frame.

#include <qvx/qt/document.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/view.h>

#include <QCoreApplication>
#include <QStringList>

namespace qvx::testing {

class TestDocument : public QVX_QT_Document {
    Q_OBJECT

  public:
    using QVX_QT_Document::QVX_QT_Document;

    bool canCloseFrame() override {
        refresh_while_closing = testRefresh();
        return may_close;
    }
    void emitAllSignals() override { ++emitted; }

    bool may_close = true;
    bool refresh_while_closing = false;
    int emitted = 0;
    int saved = 0;

  signals:
    void signalPing();

  public slots:
    void slotFileSave() override { ++saved; }
    void slotPing() { ++pinged; }

  public:
    int pinged = 0;
};

/// Matches no registration made for TestDocument: the multiplexer goes by the most derived class.
class DerivedDocument : public TestDocument {
    Q_OBJECT

  public:
    using TestDocument::TestDocument;
};

class TestView : public QVX_QT_View {
    Q_OBJECT

  public:
    using QVX_QT_View::QVX_QT_View;

    void createActions(QVX_QT_MainWindow*, int supportFlag) override {
        ++created;
        support_flag = supportFlag;
    }
    bool addToMenu(QVX_QT_Menu* menu, int menuId, int) override;

    int created = 0;
    int support_flag = 0;
    QList<int> menus_filled;
};

/// Records the files it is asked to open.
class TestMainWindow : public QVX_QT_MainWindow {
    Q_OBJECT

  public:
    TestMainWindow() : QVX_QT_MainWindow(nullptr, "mainWindow") {
        area = new QVX_QT_MdiArea(this, "mdiArea");
        setCentralWidget(area);
    }
    QWidget* openFile(const QString& fileName, int childId) override {
        opened << fileName;
        return QVX_QT_MainWindow::openFile(fileName, childId);
    }

    QVX_QT_MdiArea* area = nullptr;
    QStringList opened;
};

struct Opened {
    QVX_QT_MdiSubWindow* sub = nullptr;
    TestDocument* document = nullptr;
    TestView* view = nullptr;
};

/// A linked sub-window of kind `child_id` showing `file_name`, added to `window` and shown.
Opened open_document(QVX_QT_MainWindow& window, int child_id, const QString& file_name);

}  // namespace qvx::testing
