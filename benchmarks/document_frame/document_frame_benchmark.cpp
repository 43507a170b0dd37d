// Opening and closing 200 documents of two kinds in a main window, one after the other, beside ten runs of
// 20, as a user works through files with a handful open: each new one closes the oldest once ten are open.
// Each one is looked for among those open, placed, shown, painted and made active (menus, tool bars,
// connections and icons switch to its kind), then closed. Work that grows with the documents handled (a
// command line parsed on each paint, pictures read anew for each window, titles, connections or
// registrations piling up) shows as a ratio above 1.

#include <qvx/bench/made_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/document.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/multiplexer.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/view.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

constexpr int small_count = 20;
constexpr int large_count = 200;
constexpr int open_at_once = 10;
constexpr int rounds = 5;

class Document : public QVX_QT_Document {
    Q_OBJECT

  public:
    using QVX_QT_Document::QVX_QT_Document;

  public slots:
    void slotFileSave() override { setModified(false); }
};

// Registers its kind's tool bar and commands once, and paints its kind's picture.
class View : public QVX_QT_View {
    Q_OBJECT

  public:
    View(QWidget* parent, int kind) : QVX_QT_View(parent, "view"), kind_(kind) {}

    void createActions(QVX_QT_MainWindow* window, int) override {
        QVX_QT_Collector* collector = window->getCollector();
        if (collector->toolBarCount(kind_) > 0) {
            return;
        }
        auto* bar = new QVX_QT_ToolBar(QString("Kind %1").arg(kind_), window, "kindBar");
        window->addToolBar(bar);
        for (int command = 0; command < 4; ++command) {
            auto* action =
                new QVX_QT_Action(qvx_qt_icon(2001 + 4 * kind_ + command, 16), "Command",
                                  QKeySequence(QString("Ctrl+%1").arg(command + 4 * kind_)), window, "command");
            bar->addAction(action);
            collector->addAction(action, kind_);
            window->getMultiplexer()->connect(action, SIGNAL(triggered()), SLOT(slotFileSave()), "Document");
        }
        collector->addToolBar(bar, kind_, QVX_QT_Collector::showWithKind);
        collector->createMenu(window, kind_, 2);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, qvx_qt_pixmap(2001 + kind_, 32));
    }

  private:
    int kind_;
};

class Window : public QVX_QT_MainWindow {
  public:
    Window() : QVX_QT_MainWindow(nullptr, "benchmarkWindow") {
        setWindowTitle("Frame Benchmark");
        area = new QVX_QT_MdiArea(this, "mdiArea");
        setCentralWidget(area);
        getCollector()->createMenu(this, 0, 1);
        resize(1000, 700);
        show();
    }

    QWidget* openFile(const QString& fileName, int childId) override {
        if (QWidget* shown = QVX_QT_MainWindow::openFile(fileName, childId)) {
            return shown;
        }
        auto* sub = new QVX_QT_MdiSubWindow(nullptr, "sub");
        sub->setChildId(childId);
        auto* document = new Document(sub, "document");
        auto* view = new View(sub, childId);
        sub->setWidget(view);
        sub->setDocument(document);
        sub->setView(view);
        document->setView(view);
        view->setDocument(document);
        addSubWindow(sub);
        document->setFileName(fileName);
        QCoreApplication::processEvents();
        return sub;
    }

    QVX_QT_MdiArea* area = nullptr;
};

void close_one(Window& window, QMdiSubWindow* sub) {
    sub->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.repaint();
}

// Opens `count` documents in a new main window, the kinds taking turns, closing the oldest while ten are open, then the
// rest; each step as a user would wait for it. Answers the documents that were opened and closed again.
int open_and_close(const QString& folder, int count) {
    Window window;
    int opened = 0;
    for (int number = 0; number < count; ++number) {
        const QList<QMdiSubWindow*> open = window.area->subWindowList(QMdiArea::CreationOrder);
        if (open.size() == open_at_once) {
            close_one(window, open.first());
        }
        opened += window.openFile(QString("%1/part%2.dat").arg(folder).arg(number), 1 + number % 2) != nullptr;
        window.repaint();
    }
    while (QMdiSubWindow* sub = window.area->currentSubWindow()) {
        close_one(window, sub);
    }
    return window.area->subWindowList().isEmpty() ? opened : 0;
}

}  // namespace

// The offscreen platform says for every window shown that it keeps no size hints.
QtMessageHandler standard_handler = nullptr;

void quiet_platform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains("propagateSizeHints")) {
        standard_handler(type, context, message);
    }
}

int main(int argc, char** argv) {
    standard_handler = qInstallMessageHandler(quiet_platform);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QVX_QT_Application application("Frame Benchmark", argc, argv, 0);
    const QTemporaryDir documents;
    qvx::bench::require_folder(documents, "document frame");
    int large_done = 0, small_done = 0;
    const bool flat = qvx::bench::grows_with_records(
        "opening and closing 200 documents vs ten times 20",
        [&] { large_done = open_and_close(documents.path(), large_count); },
        [&] { small_done = open_and_close(documents.path(), small_count); }, rounds);
    bool done = qvx::bench::report_produced("document frame: documents opened and closed", large_done, large_count);
    done = qvx::bench::report_produced("document frame: documents opened and closed in a short run", small_done,
                                       small_count) &&
           done;
    return flat && done ? 0 : 1;
}

#include "document_frame_benchmark.moc"
