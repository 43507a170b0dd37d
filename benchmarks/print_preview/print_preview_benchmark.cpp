// Paging through the full print preview of a view of 1,000 pages beside ten previews of 100 pages: every page
// is shown and painted once, so the cost per page must not grow with the document.

#include <qvx/bench/made_folder.h>
#include <qvx/qt/application.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/view.h>

#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qvx/bench/side_by_side.h"

namespace {

// A page of a head line, a frame and twenty lines of text, as a report page has.
class ReportView : public QVX_QT_View {
  public:
    ReportView(int pages, QWidget* parent) : QVX_QT_View(parent, "report"), pages_(pages) {}

    void createActions(QVX_QT_MainWindow*, int) override {}

    bool preparePrint(QVX_QT_PrintInfo* info) override {
        if (info->todo() == QVX_QT_PrintInfo::Prepare) {
            info->printer()->setFromTo(1, pages_);
        }
        return true;
    }

    bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override {
        const QRect sheet = painter.window();
        painter.drawRect(sheet.adjusted(40, 40, -20, -20));
        painter.drawText(QPoint(sheet.center().x(), 60), QString("Page %1").arg(info->curPage()), Qt::AlignHCenter);
        for (int line = 0; line < 20; ++line) {
            painter.drawText(60, 100 + line * 20, QString("Line %1 of page %2").arg(line).arg(info->curPage()));
        }
        ++painted;
        return true;
    }

    int painted = 0;

  private:
    int pages_;
};

QToolButton* next_button(QWidget& preview) {
    for (QToolButton* button : preview.findChildren<QToolButton*>()) {
        if (button->text() == "Next") {
            return button;
        }
    }
    qvx::bench::fail("print preview: no button to the next page");
}

// Opens the preview, shows and paints every page, and closes it.
void preview_all(QWidget& window, int pages) {
    ReportView view(pages, &window);
    QVX_QT_PreviewWidget::startPreview(&view);
    auto* app = static_cast<QVX_QT_Application*>(QCoreApplication::instance());
    QWidget* preview = app->activePrintPreview();
    QToolButton* next = next_button(*preview);
    QCoreApplication::processEvents();
    for (int page = 1; page <= pages; ++page) {
        preview->repaint();
        next->click();
    }
    delete preview;
    if (view.painted < pages) {
        qvx::bench::fail("print preview: " + std::to_string(view.painted) + " of " + std::to_string(pages) +
                         " pages painted");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The printer's settings of this run stay in a folder of their own.
    QTemporaryDir settings;
    qvx::bench::require_folder(settings, "print preview");
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QVX_QT_Application application("Print Preview Benchmark", argc, argv, 0x007);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QCoreApplication::processEvents();
    // The same page costs from two thirds to one and a half times its usual time as the machine's speed drifts,
    // so a round's own ratio strays by about a sixth: the median of 21 keeps within a few hundredths.
    constexpr int rounds = 21;
    const bool flat = qvx::bench::grows_with_records(
        "preview of 1,000 pages vs ten of 100", [&] { preview_all(window, 1000); }, [&] { preview_all(window, 100); },
        rounds);
    return flat ? 0 : 1;
}
