// Report windows printed through the application's print driver into PDF and RTF files, read back with the PDF
// tools and LibreOffice.

#include <bounded_wait.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <modes_held_to_owner.h>
#include <pipe_reader.h>
#include <qvx/qt/desktop_links.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <atomic>
#include <cfloat>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "link_swapper.h"
#include "mesa_driver.h"
#include "pgrview/base_view.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/picture_export.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_view.h"
#include "pgrview/rtf_print.h"
#include "pgrview/text_page_view.h"
#include "qt_tests.h"
#include "qvx/g/export.h"
#include "qvx/q/gks.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/application.h"
#include "qvx/qt/busy_dialog.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/page_preview.h"
#include "qvx/qt/preview_widget.h"
#include "qvx/qt/print_dialog.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"
#include "qvx/qt/slider.h"
#include "qvx/qt/status_label.h"
#include "qvx/report/format.h"
#include "qvx/t/defaults_file.h"
#include "qvx/t/environment.h"
#include "qvx/t/page_layout.h"
#include "report_files.h"
#include "sample_report.h"
#include "test_host.h"

namespace {

using namespace pgrview_test;
using qvx::testing::ModesHeldToOwner;
using qvx::testing::PipeReader;

QVX_QT_Printer& printer() { return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getPrinter(); }

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(qvx::testing::finishes(process, program.toStdString()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The page sizes of a PDF in whole points, "width x height", in page order.
QStringList pageSizes(const QString& file) {
    QStringList sizes;
    const QString info = run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "999", file});
    const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto match = size.globalMatch(info); match.hasNext();) {
        const QRegularExpressionMatch page = match.next();
        sizes << QStringLiteral("%1 x %2").arg(qRound(page.captured(1).toDouble())).arg(qRound(page.captured(2).toDouble()));
    }
    return sizes;
}

/// Takes the request to show the finished PDF, which the driver makes at the end of a run.
class ViewerCatcher {
  public:
    ViewerCatcher() {
        qvx_qt_catchDesktopLinks([this](const QUrl& url) { open(url); });
    }
    ~ViewerCatcher() { qvx_qt_catchDesktopLinks({}); }
    ViewerCatcher(const ViewerCatcher&) = delete;
    ViewerCatcher& operator=(const ViewerCatcher&) = delete;

    QStringList opened;

    /// The identity of each file as it was handed over, "device:inode"; empty for a name that led to nothing.
    QStringList identities;

  private:
    void open(const QUrl& url) {
        opened << url.toLocalFile();
        struct stat handed {};
        identities << (::stat(QFile::encodeName(url.toLocalFile()).constData(), &handed) == 0
                           ? QStringLiteral("%1:%2").arg(handed.st_dev).arg(handed.st_ino)
                           : QString());
    }
};

/// The identity of `file` as the viewer catcher notes it.
QString identityOf(const QString& file) {
    struct stat found {};
    return ::stat(QFile::encodeName(file).constData(), &found) == 0
               ? QStringLiteral("%1:%2").arg(found.st_dev).arg(found.st_ino)
               : QString();
}

/// A report of one module with three pictures, open in a report window of a host.
class PrintToPdf : public ::testing::Test {
  protected:
    PrintToPdf() {
        EXPECT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "PROGA - pictures"));
            writer.write(textLine(1, "a line of text"));
            for (const char* name : {"One", "Two", "Three"}) drawPicture(writer, {name});
        }));
        window = qobject_cast<PgrView*>(host.open(report.qpath())->getView());
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName(file);
        printer().setPageSize(QPageSize(QPageSize::A4));
        printer().setPageOrientation(QPageLayout::Portrait);
    }

    qvx::q::testkit::FreshProcess process;
    TemporaryReport report{"print_to_pdf"};
    TestHost host;
    PgrView* window = nullptr;
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("pictures.pdf"));
    ViewerCatcher viewer;

    /// The messages of a print of `printed` whose page layout is read from a defaults file holding `pageLayout`;
    /// the defaults file is gone afterwards.
    QStringList messagesOfAPrintWithPageLayout(PgrView& printed, const QByteArray& pageLayout) {
        const QTemporaryDir project;
        GetQuorvex()->setProjectFolder(project.path());
        QFile defaults(QDir(project.path()).filePath(QStringLiteral("quorvex.def")));
        EXPECT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[PageLayout]\n" + pageLayout);
        defaults.close();
        CloseQuorvexDef();
        printed.slotReloadPageLayout();
        QStringList messages;
        {
            const auto answer = qvx::testing::ModalAnswer::each([&messages](QWidget* shown) {
                if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                    messages << box->text();
                    box->accept();
                }
            });
            QVX_QT_PreviewWidget::startPrint(&printed);
        }
        CloseQuorvexDef();
        GetQuorvex()->setProjectFolder(QString());
        return messages;
    }

    /// How many of `runs` PDF prints to `name` wrote over `input`.
    int printsWrittenOver(const QString& input, const QString& name, int runs) {
        return timesWrittenOver(input, runs, [&] {
            printer().setOutputFileName(name);
            QVX_QT_PreviewWidget::startPrint(window);
        });
    }
};

TEST_F(PrintToPdf, ALandscapePicturePrintsOnItsOwnPaperAmongPortraitPages) {
    ASSERT_TRUE(window);
    window->slotToggleTree(PgrView::graphicPage);
    JvxView& view = *window->currentGraphicView();
    ASSERT_EQ(view.pageCount(), 3);
    RpqNode& second = *view.nthPicture(2);
    second.pageStyle = 6;  // A3
    second.pageWidth = 420;
    second.pageHeight = 297;
    printer().setFromTo(1, 3);

    window->initPrinter();
    QVX_QT_PreviewWidget::startPrint(window);

    // A4 portrait, A3 landscape, A4 portrait.
    EXPECT_EQ(pageSizes(file), (QStringList{"595 x 842", "1191 x 842", "595 x 842"}));
    EXPECT_EQ(viewer.opened, QStringList{file});
    EXPECT_EQ(printer().pageLayout().pageSize().id(), QPageSize::A4) << "the printer is set back after the page";
    EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait);
}

// A landscape picture prints on a turned sheet, whose height margins may take whole although the printer's upright
// sheet has room: the print says so and writes nothing, where it drew the page head below the picture's frame and
// the picture across it.
TEST_F(PrintToPdf, APicturePrintSaysSoWhereTheMarginsLeaveNoRoomOnAPicturesTurnedSheet) {
    ASSERT_TRUE(window);
    window->slotToggleTree(PgrView::graphicPage);
    JvxView& view = *window->currentGraphicView();
    ASSERT_EQ(view.pageCount(), 3);
    RpqNode& second = *view.nthPicture(2);
    second.pageWidth = 297;
    second.pageHeight = 210;
    printer().setFromTo(1, 3);
    window->initPrinter();
    for (const char* margins : {"TopMargin=120\nBottomMargin=120\n", "TopMargin=20\nBottomMargin=200\n"}) {
        SCOPED_TRACE(margins);
        const QStringList messages = messagesOfAPrintWithPageLayout(*window, margins);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_THAT(messages[0].toStdString(), ::testing::HasSubstr("No line fits on a page"));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    EXPECT_EQ(messagesOfAPrintWithPageLayout(*window, "TopMargin=60\nBottomMargin=60\n"), QStringList());
    EXPECT_EQ(pageSizes(file), (QStringList{"595 x 842", "842 x 595", "595 x 842"}));
    EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait) << "the printer is set back after the check";
}

// A picture turned to fit the narrow area of one page layout is fitted afresh to the next: the same layout prints
// the same pages before and after, where the pictures stayed turned and printed across instead.
TEST_F(PrintToPdf, APictureTurnedToFitOnePageLayoutIsFittedAfreshToTheNext) {
    ASSERT_TRUE(window);
    window->slotToggleTree(PgrView::graphicPage);
    printer().setFromTo(1, 3);
    window->initPrinter();
    ASSERT_EQ(messagesOfAPrintWithPageLayout(*window, "TopMargin=20\n"), QStringList());
    const QStringList before = pageSizes(file);
    ASSERT_EQ(before.size(), 3);
    for (const char* narrow : {"LeftMargin=150\nRightMargin=150\n", "LeftMargin=60\nRightMargin=60\n"}) {
        SCOPED_TRACE(narrow);
        messagesOfAPrintWithPageLayout(*window, narrow);
        QFile::remove(file);
        ASSERT_EQ(messagesOfAPrintWithPageLayout(*window, "TopMargin=20\n"), QStringList());
        EXPECT_EQ(pageSizes(file), before);
    }
}

// Margins that take the whole width or height of the paper leave a picture page no room for its picture: the print
// says so, naming the margins also where they leave a sliver of the sheet, and writes nothing, where it printed the
// pictures squeezed to nothing or off the paper.
TEST_F(PrintToPdf, APicturePrintWhoseMarginsLeaveNoRoomSaysSoAndWritesNothing) {
    ASSERT_TRUE(window);
    window->slotToggleTree(PgrView::graphicPage);
    printer().setFromTo(1, 3);
    window->initPrinter();
    for (const char* margins : {"LeftMargin=150\nRightMargin=150\n", "LeftMargin=20\nRightMargin=190\n",
                                "TopMargin=150\nBottomMargin=150\n"}) {
        SCOPED_TRACE(margins);
        const QStringList messages = messagesOfAPrintWithPageLayout(*window, margins);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_THAT(messages[0].toStdString(),
                    ::testing::HasSubstr("No line fits on a page: the margins leave no room on the paper"));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    EXPECT_EQ(messagesOfAPrintWithPageLayout(*window, "LeftMargin=20\nRightMargin=20\n"), QStringList());
    EXPECT_EQ(pageSizes(file).size(), 3) << "margins that leave room print every picture";
}

/// Draws a picture of `width` × 20 mm with the caption `caption`.
void drawCaptioned(qvx::report::ReportWriter& writer, float width, const char* caption) {
    writer.attach();
    writer.set_workstation_window({0, width / 1000, 0, 0.02f});
    qvx::q::gks::layer().set_window({0, 1, 0, 1});
    const QVX_Point3d line[] = {{0, 0, 0}, {1, 1, 0}};
    qvx::q::gks::layer().polyline(line);
    writer.caption(caption, true);
    writer.update();
    writer.detach();
}

// A picture too wide for an upright sheet turns to fit and prints across a turned one, each time it is printed:
// the paper was chosen before the print had fitted the picture, so that after each printer change (as every PDF
// export makes) such pictures printed upright at half their size, and only one drawn meanwhile, as the print
// dialog's preview draws the first, printed across.
TEST_F(PrintToPdf, APictureThatTurnsToFitPrintsAcrossATurnedSheetFromItsFirstPrintOn) {
    TemporaryReport wide{"wide_pictures"};
    ASSERT_TRUE(wide.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - wide pictures"));
        for (const char* caption : {"One", "Two", "Three"})
            drawCaptioned(writer, 250, caption);
    }));
    auto* shown = qobject_cast<PgrView*>(host.open(wide.qpath())->getView());
    ASSERT_TRUE(shown);
    shown->slotToggleTree(PgrView::graphicPage);
    ASSERT_EQ(shown->currentGraphicView()->pageCount(), 3);
    printer().setFromTo(1, 3);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(file);
        shown->initPrinter();
        QVX_QT_PreviewWidget::startPrint(shown);
        EXPECT_EQ(pageSizes(file), (QStringList{"842 x 595", "842 x 595", "842 x 595"}));
        EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait) << "the printer is set back";
        // A printer change forgets every turn; switching to PDF output makes one.
        static_cast<QVX_QT_Application*>(QCoreApplication::instance())->emitPrinterChanged();
    }
}

/// The box of the white pixels of `image`: the sheet a page preview draws on its grey ground.
QRect whiteBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The print dialog's preview shows a picture that turns to fit on the turned sheet it prints on: it showed the
// upright sheet, with the picture at half its size.
TEST_F(PrintToPdf, ThePreviewShowsAPictureThatTurnsToFitOnTheSheetItPrintsOn) {
    TemporaryReport wide{"wide_preview"};
    ASSERT_TRUE(wide.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - wide pictures"));
        drawCaptioned(writer, 250, "One");
        drawCaptioned(writer, 20, "Two");
    }));
    auto* shown = qobject_cast<PgrView*>(host.open(wide.qpath())->getView());
    ASSERT_TRUE(shown);
    shown->slotToggleTree(PgrView::graphicPage);
    printer().setFromTo(1, 2);
    shown->initPrinter();
    QVX_QT_PreviewWidget::startPrint(shown);
    ASSERT_EQ(pageSizes(file), (QStringList{"842 x 595", "595 x 842"}));

    QVX_QT_PagePreview preview(&printer(), nullptr, "page_preview");
    preview.resize(400, 400);
    preview.setPreview(shown);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        preview.info()->setCurPage(page);
        const QRect sheet = whiteBox(preview.grab().toImage());
        ASSERT_FALSE(sheet.isEmpty());
        EXPECT_EQ(sheet.width() > sheet.height(), page == 1) << sheet.width() << " x " << sheet.height();
        EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait) << "the printer is set back";
    }
    preview.endPreview();

    // The full preview over the window, its page area the largest of its parts.
    QVX_QT_PreviewWidget::startPreview(shown);
    std::unique_ptr<QWidget> full(static_cast<QVX_QT_Application*>(QCoreApplication::instance())->activePrintPreview());
    ASSERT_TRUE(full);
    full->resize(600, 600);
    QWidget* area = nullptr;
    for (QWidget* part : full->findChildren<QWidget*>())
        if (!area || part->width() * part->height() > area->width() * area->height())
            area = part;
    QToolButton* next = nullptr;
    for (QToolButton* button : full->findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("Next"))
            next = button;
    ASSERT_TRUE(area && next);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QRect sheet = whiteBox(area->grab().toImage());
        ASSERT_FALSE(sheet.isEmpty());
        EXPECT_EQ(sheet.width() > sheet.height(), page == 1) << sheet.width() << " x " << sheet.height();
        EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait) << "the printer is set back";
        next->click();
    }
}

/// Draws a picture of 200 × 100 mm with a text above and one below; with `between`, a text that the layer's up
/// vector (1, 1) and height `between` make far larger than the picture comes in between, and the height is set
/// back for the text below.
void drawAroundAHugeText(qvx::report::ReportWriter& writer, std::optional<float> between) {
    auto& layer = qvx::q::gks::layer();
    writer.attach();
    writer.set_workstation_window({0, 0.2f, 0, 0.1f});
    layer.set_window({0, 2, 0, 1});
    layer.set_char_up(0, 1);
    layer.set_char_height(0.1f);
    layer.text({0.1f, 0.7f, 0}, "Above");
    if (between) {
        layer.set_char_up(1, 1);
        layer.set_char_height(*between);
        layer.text({0.8f, 0.5f, 0}, "HUGE");
        layer.set_char_up(0, 1);
        layer.set_char_height(0.1f);
    }
    layer.text({0.1f, 0.2f, 0}, "Below");
    writer.update();
    writer.detach();
}

/// The pages of a PDF as pdftoppm reads them at 50 dots per inch.
std::vector<QImage> readPages(const QString& pdf) {
    const QTemporaryDir pages;
    run(QStringLiteral("pdftoppm"), {"-r", "50", "-gray", pdf, QDir(pages.path()).filePath("page")});
    std::vector<QImage> images;
    for (const QString& name : QDir(pages.path()).entryList({"page*.pgm"}, QDir::Files, QDir::Name))
        images.emplace_back(QDir(pages.path()).filePath(name));
    return images;
}

// A text of a height no font takes shows nothing of itself, printed or exported, and every text after it draws
// as on the picture without it: the print showed a row of small marks where the text began.
TEST_F(PrintToPdf, APictureShowsNothingOfATextTooLargeForAnyFontAndTheRestAsWithoutIt) {
    TemporaryReport huge{"huge_text"};
    ASSERT_TRUE(huge.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - huge texts"));
        drawAroundAHugeText(writer, std::nullopt);
        for (const float height : {FLT_MAX, 3e38f, 1e5f})
            drawAroundAHugeText(writer, height);
    }));
    auto* shown = qobject_cast<PgrView*>(host.open(huge.qpath())->getView());
    ASSERT_TRUE(shown);
    shown->slotToggleTree(PgrView::graphicPage);
    JvxView& view = *shown->currentGraphicView();
    ASSERT_EQ(view.pageCount(), 4);
    printer().setFromTo(1, 4);
    shown->initPrinter();
    QVX_QT_PreviewWidget::startPrint(shown);

    const std::vector<QImage> printed = readPages(file);
    ASSERT_EQ(printed.size(), 4u);
    // Below the page head, which numbers the pages.
    const auto belowTheHead = [](const QImage& page) {
        return page.copy(0, page.height() / 8, page.width(), page.height() - page.height() / 8);
    };
    const QImage exported = renderedPicture(view, *view.nthPicture(1), exportRaster(*view.nthPicture(1)));
    for (int page = 2; page <= 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(belowTheHead(printed[page - 1]) == belowTheHead(printed[0]));
        EXPECT_TRUE(renderedPicture(view, *view.nthPicture(page), exportRaster(*view.nthPicture(page))) == exported);
    }
}

// The caption line under a picture, or under a row of pictures side by side, is padded to its band and indented,
// so that it ends in blanks beyond the columns: the printed caption is whole, with no ellipsis.
TEST_F(PrintToPdf, CaptionsOfPicturesPrintWholeWithoutAnEllipsis) {
    const std::vector<std::pair<float, const char*>> pictures = {
        {150, "Figure 1: bending moments of the whole girder"},
        {50, "Figure 2: shear"},
        {50, "Figure 3: normal force"},
    };
    TemporaryReport captioned{"print_captions"};
    ASSERT_TRUE(captioned.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - captions"));
        writer.write(textLine(1, "a line of text"));
        for (const auto& [width, caption] : pictures) drawCaptioned(writer, width, caption);
    }));
    host.show();
    auto* captions = qobject_cast<PgrView*>(host.open(captioned.qpath())->getView());
    ASSERT_TRUE(captions);
    captions->slotToggleTree(PgrView::textPage);
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    printer().setFromTo(1, captions->currentTextView()->pageCount());
    captions->initPrinter();
    QVX_QT_PreviewWidget::startPrint(captions);

    const QString printed = run(QStringLiteral("pdftotext"), {"-layout", file, "-"});
    for (const auto& [width, caption] : pictures) EXPECT_TRUE(printed.contains(caption)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("...")) || printed.contains(QChar(0x2026))) << printed.toStdString();
    if (const QString shot = qEnvironmentVariable("PGRVIEW_PRINT_SCREENSHOT"); !shot.isEmpty())
        run(QStringLiteral("pdftoppm"), {"-png", "-r", "80", "-f", "1", "-l", "1", file, shot});
}

/// The lines of a text with their blanks simplified, a byte-order mark and empty lines left out.
QStringList simplifiedLines(QString text) {
    text.remove(QChar(0xfeff));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty()) lines << line.simplified();
    return lines;
}

/// Every line of `lines` is found in `printed`, in the same order.
void expectInOrder(const QStringList& lines, const QStringList& printed) {
    int at = 0;
    for (const QString& line : lines) {
        const int found = printed.indexOf(line, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << line.toStdString();
        at = found + 1;
    }
}

/// A report of two modules of 90 text lines each, with RTF's control characters and a character beyond ASCII.
class PrintText : public PrintToPdf {
  protected:
    PrintText() {
        EXPECT_TRUE(text.write([](qvx::report::ReportWriter& writer) {
            for (const std::string module : {"alpha", "beta"}) {
                writer.start_module();
                writer.write(moduleHeader(203, 991231, "PROG" + module + " - " + module));
                writer.write(textLine(1, "braces {" + module + "} and a back\\slash, \xc3\xa4 1"));
                for (int line = 1; line <= 90; ++line) writer.write(textLine(1, module + " line " + std::to_string(line)));
            }
        }));
        host.show();
        textWindow = qobject_cast<PgrView*>(host.open(text.qpath())->getView());
        textWindow->slotToggleTree(PgrView::textPage);
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        printer().setFromTo(1, textWindow->currentTextView()->pageCount());
        textWindow->initPrinter();
    }
    /// The text export's lines (the export writes Latin-1); it leaves the pages without printer page breaks.
    QStringList exportedLines() {
        const QString exported = folder.filePath(QStringLiteral("exported.txt"));
        EXPECT_TRUE(textWindow->exportToTxt(exported, false));
        QFile exportFile(exported);
        EXPECT_TRUE(exportFile.open(QIODevice::ReadOnly | QIODevice::Text));
        return simplifiedLines(QString::fromLatin1(exportFile.readAll()));
    }

    TemporaryReport text{"print_text"};
    PgrView* textWindow = nullptr;
};

TEST_F(PrintText, PrintedPagesHoldTheLinesOfTheTextExportInItsOrder) {
    ASSERT_GT(textWindow->currentTextView()->pageCount(), 2) << "the report fills several pages";
    QVX_QT_PreviewWidget::startPrint(textWindow);
    const QStringList printed = simplifiedLines(run(QStringLiteral("pdftotext"), {file, "-"}));
    const QStringList lines = exportedLines();
    ASSERT_TRUE(lines.contains(QStringLiteral("beta line 90")));
    expectInOrder(lines, printed);
}

// Margins in the defaults file that take the whole width or height of the paper leave the text pages no room for a
// line: the print says so, naming the margins also where they leave a sliver of the sheet, and writes nothing, where
// it printed the first character of each line beyond the paper's right edge, or a line a page below its foot.
TEST_F(PrintText, APrintWhoseMarginsLeaveNoRoomForALineSaysSoAndWritesNothing) {
    for (const char* margins : {"LeftMargin=150\nRightMargin=150\n", "LeftMargin=20\nRightMargin=190\n",
                                "TopMargin=150\nBottomMargin=150\n"}) {
        SCOPED_TRACE(margins);
        const QStringList messages = messagesOfAPrintWithPageLayout(*textWindow, margins);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_THAT(messages[0].toStdString(),
                    ::testing::HasSubstr("No line fits on a page: the margins leave no room on the paper"));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// A report whose first page number is 0 or below prints all its pages, the range given as the print dialog
// gives it: the report's own page numbers.
TEST_F(PrintText, AReportNumberedFromZeroOrBelowPrintsEveryPage) {
    for (const int first : {1, 0, -5, -999999999}) {
        SCOPED_TRACE(first);
        textWindow->printObject()->pageLayout()->setPageOffset(first);
        ASSERT_EQ(printedNumber(*textWindow->printObject(), 1), first);
        const int pages = textWindow->currentTextView()->pageCount();
        ASSERT_GT(pages, 1) << "the report fills several pages";
        printer().setFromTo(first, first + pages - 1);
        QFile::remove(file);
        QVX_QT_PreviewWidget::startPrint(textWindow);
        // pdftotext ends every page with a form feed.
        const QString printed = run(QStringLiteral("pdftotext"), {file, "-"});
        EXPECT_EQ(printed.count(QChar('\f')), pages);
        expectInOrder({QStringLiteral("alpha line 1"), QStringLiteral("beta line 90")}, simplifiedLines(printed));
    }
}

/// The page numbers in the page heads of each sheet of a PDF, sheet by sheet (a head shows no number below 1).
std::vector<std::set<qint64>> pageNumbersOfSheets(const QString& pdf) {
    std::vector<std::set<qint64>> sheets;
    const QStringList texts = run(QStringLiteral("pdftotext"), {pdf, "-"}).split(QChar('\f'));
    const QRegularExpression head(QStringLiteral("Page\\s*(-?\\d+)"));
    // pdftotext ends every sheet with a form feed.
    for (int sheet = 0; sheet + 1 < texts.size(); ++sheet) {
        std::set<qint64>& numbers = sheets.emplace_back();
        for (auto match = head.globalMatch(texts[sheet]); match.hasNext();) numbers.insert(match.next().captured(1).toLongLong());
    }
    return sheets;
}

// Several pages a sheet take only pages of the range asked for, in either order, and every page of it once.
TEST_F(PrintText, SheetsOfSeveralPagesHoldOnlyThePagesOfTheRange) {
    ASSERT_EQ(textWindow->currentTextView()->pageCount(), 4) << "the report fills four pages";
    struct Case {
        int first, from, to, per_sheet;
        QPrinter::PageOrder order;
        std::vector<std::set<qint64>> sheets;
    };
    const Case cases[] = {
        {1, 1, 2, 4, QPrinter::FirstPageFirst, {{1, 2}}},
        {1, 2, 3, 4, QPrinter::LastPageFirst, {{2, 3}}},
        {1, 3, 4, 2, QPrinter::LastPageFirst, {{3, 4}}},
        {1, 1, 3, 2, QPrinter::LastPageFirst, {{3}, {1, 2}}},
        {1, 2, 3, 1, QPrinter::LastPageFirst, {{3}, {2}}},
        {1, -3, 9, 4, QPrinter::LastPageFirst, {{1, 2, 3, 4}}},
        {999999999, 1000000000, 1000000001, 2, QPrinter::LastPageFirst, {{1000000000, 1000000001}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pages " << c.from << " to " << c.to << " of a report from " << c.first
                                        << ", " << c.per_sheet << " a sheet, order " << c.order);
        textWindow->printObject()->pageLayout()->setPageOffset(c.first);
        printer().setFromTo(c.from, c.to);
        printer().setPagesPerPage(c.per_sheet);
        printer().setPageOrder(c.order);
        QFile::remove(file);
        QVX_QT_PreviewWidget::startPrint(textWindow);
        EXPECT_EQ(pageNumbersOfSheets(file), c.sheets);
    }
    printer().setPagesPerPage(1);
    printer().setPageOrder(QPrinter::FirstPageFirst);
}

// A last sheet that the range fills only in part, and a range reaching past the report's last page, print the
// report's pages they reach and keep the file.
TEST_F(PrintText, ARangeReachingPastTheLastPagePrintsThePagesThatExist) {
    const int pages = textWindow->currentTextView()->pageCount();
    ASSERT_GT(pages, 2) << "the report fills several pages";
    struct Case {
        int first, per_sheet, count;  // the range: `count` pages from the report's first page on
        QPrinter::PageOrder order;
    };
    const Case cases[] = {
        {1, 2, 3, QPrinter::FirstPageFirst},
        {-3, 2, 3, QPrinter::LastPageFirst},
        {1, 1, pages + 5, QPrinter::FirstPageFirst},
        {0, 4, pages + 999, QPrinter::LastPageFirst},
        {-999999999, 1, pages + 2, QPrinter::FirstPageFirst},
        {999999999, 2, pages + 1, QPrinter::LastPageFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pages from " << c.first << ", " << c.per_sheet << " a sheet");
        textWindow->printObject()->pageLayout()->setPageOffset(c.first);
        printer().setFromTo(c.first, c.first + c.count - 1);
        printer().setPagesPerPage(c.per_sheet);
        printer().setPageOrder(c.order);
        QFile::remove(file);
        QVX_QT_PreviewWidget::startPrint(textWindow);
        const int printed_pages = std::min(c.count, pages);
        EXPECT_EQ(pageSizes(file).size(), (printed_pages + c.per_sheet - 1) / c.per_sheet);
        EXPECT_TRUE(simplifiedLines(run(QStringLiteral("pdftotext"), {file, "-"})).contains("alpha line 1"));
    }
    printer().setPagesPerPage(1);
    printer().setPageOrder(QPrinter::FirstPageFirst);
}

/// The contents lines of printed page texts that end in a run of dots and a page number: text and number.
std::vector<std::pair<QString, int>> numberedContentsLines(const QString& contentsPage) {
    std::vector<std::pair<QString, int>> entries;
    const QRegularExpression numbered(QStringLiteral("^(.*?\\S) ?\\.{3,}\\s*(\\d+)$"));
    for (const QString& line : simplifiedLines(contentsPage))
        if (const QRegularExpressionMatch match = numbered.match(line); match.hasMatch())
            entries.emplace_back(match.captured(1), match.captured(2).toInt());
    return entries;
}

TEST_F(PrintText, TheContentsPageNumbersAreThePagesTheEntriesArePrintedOn) {
    constexpr int contents_page_numbers = 0x4;
    QVX_T_PageLayout& layout = *textWindow->printObject()->pageLayout();
    layout.setPageFlag(layout.getPageFlag() | contents_page_numbers);
    auto* view = dynamic_cast<RpqView*>(textWindow->currentTextView());
    ASSERT_TRUE(view);
    view->insertContents();
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    printer().setFromTo(1, view->pageCount());
    textWindow->initPrinter();
    QVX_QT_PreviewWidget::startPrint(textWindow);

    // pdftotext ends every page with a form feed.
    const QStringList pages = run(QStringLiteral("pdftotext"), {"-layout", file, "-"}).split(QChar('\f'));
    ASSERT_GT(pages.size(), 3);
    const auto entries = numberedContentsLines(pages.front());
    ASSERT_EQ(entries.size(), 2u) << pages.front().toStdString();
    EXPECT_GT(entries.back().second, 3) << "the second module begins after the first one's pages";
    for (const auto& [text, number] : entries) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_GE(number, 2) << "the contents come first";
        ASSERT_LT(number, pages.size());
        const QString& page = pages[number - 1];
        EXPECT_TRUE(page.contains(text)) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1").arg(number))) << "its head shows the same number";
        if (number > 2) {
            EXPECT_FALSE(pages[number - 2].contains(text)) << "the entry begins on the page named";
        }
    }
}

// A module that asks for the ZTV-K frame gets it on its own pages; the module after it prints with the window's head.
TEST_F(PrintToPdf, AModulesOwnFrameEndsWithItsPages) {
    TemporaryReport modules{"module_frames"};
    ASSERT_TRUE(modules.write([](qvx::report::ReportWriter& writer) {
        for (const std::string module : {"alpha", "beta", "gamma"}) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "PROG" + module + " - " + module));
            if (module == "beta") {
                writer.write(qvx::report::control_record(12, 1, ""));  // its own page numbers
                writer.write(qvx::report::control_record(13, 2, ""));  // the ZTV-K frame
            }
            for (int line = 1; line <= 10; ++line) writer.write(textLine(1, module + " line " + std::to_string(line)));
        }
    }));
    host.show();
    auto* text = qobject_cast<PgrView*>(host.open(modules.qpath())->getView());
    ASSERT_TRUE(text);
    text->slotToggleTree(PgrView::textPage);
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    constexpr int numbersFromInput = 0x10;
    QVX_T_PageLayout& layout = *text->printObject()->pageLayout();
    layout.setPageFlag(layout.getPageFlag() | numbersFromInput);
    printer().setFromTo(1, text->currentTextView()->pageCount());
    text->initPrinter();
    QVX_QT_PreviewWidget::startPrint(text);
    // pdftotext ends every page with a form feed; the ZTV-K foot block names the archive number.
    const QStringList pages = run(QStringLiteral("pdftotext"), {"-layout", file, "-"}).split(QChar('\f'));
    ASSERT_EQ(pages.size(), 4) << "a page for each module";
    EXPECT_FALSE(pages[0].contains("Archive no.")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Archive no.")) << pages[1].toStdString();
    EXPECT_FALSE(pages[2].contains("Archive no.")) << pages[2].toStdString();
}

/// The text pages of the report at `path`, printed to `file` and read back with pdftotext; each laid-out page's
/// line count in `shown`.
QStringList printedTextPages(TestHost& host, const QString& path, const QString& file, std::vector<int>& shown) {
    auto* text = qobject_cast<PgrView*>(host.open(path)->getView());
    EXPECT_TRUE(text);
    if (!text)
        return {};
    text->slotToggleTree(PgrView::textPage);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    auto* view = dynamic_cast<RpqView*>(text->currentTextView());
    EXPECT_TRUE(view);
    if (!view)
        return {};
    shown.clear();
    for (int page = 1; page <= view->pageCount(); ++page)
        shown.push_back(static_cast<int>(view->pageLines(page).size()));
    printer().setOutputFileName(file);
    printer().setFromTo(1, view->pageCount());
    text->initPrinter();
    QVX_QT_PreviewWidget::startPrint(text);
    QStringList pages = run(QStringLiteral("pdftotext"), {file, "-"}).split(QChar('\f'));
    pages.removeLast();
    return pages;
}

// A steel list sets new heads after its project data page, and its line printer writes them atop every page of the
// list: each printed page carries the heads it has in the report, where the list's pages carried the first page's.
// It holds where the project data end a page of the view as well, so that the list's first page opens before the
// list's heads are read.
TEST_F(PrintToPdf, EachPageOfALongListCarriesTheHeadsItHasInTheReport) {
    host.show();
    TemporaryReport probe{"long_page"};
    ASSERT_TRUE(writeListOfPagesThroughTheLinePrinter(probe.qpath(), 1000, 200, 0));
    std::vector<int> shown;
    printedTextPages(host, probe.qpath(), file, shown);
    ASSERT_GE(shown.size(), 2U);
    const int fullPage = shown.front();

    for (const int projectLines : {1, fullPage}) {
        SCOPED_TRACE(projectLines);
        // Pages of the list full as well, where their third head takes a line from the view's page.
        const int linesPerPage = projectLines == 1 ? 12 : fullPage + 2;
        const int rowsPerPage = linesPerPage - 3;
        const int listPages = 4;
        TemporaryReport list{"long_list_" + std::to_string(projectLines)};
        ASSERT_TRUE(
            writeListOfPagesThroughTheLinePrinter(list.qpath(), linesPerPage, projectLines, listPages * rowsPerPage));
        const QStringList pages = printedTextPages(host, list.qpath(), file, shown);
        ASSERT_EQ(pages.size(), 1 + listPages);
        for (int page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const QStringList lines = simplifiedLines(pages[page]);
            const QStringList heads = page == 0 ? QStringList{"Long list", "Project data"}
                                                : QStringList{"Long list", "Steel list", "Pos. Count"};
            for (const QString& head : heads)
                EXPECT_TRUE(lines.contains(head)) << pages[page].toStdString();
            EXPECT_EQ(lines.contains(QStringLiteral("Project data")), page == 0) << pages[page].toStdString();
            const QString first = page == 0 ? QStringLiteral("Project 1")
                                            : QStringLiteral("Position %1").arg((page - 1) * rowsPerPage + 1);
            EXPECT_TRUE(lines.contains(first)) << pages[page].toStdString();
        }
    }
}

// A module's own page label and first number hold for its pages only, on text and on picture pages: the module
// after it prints the window's page text, counting to the report's last page.
TEST_F(PrintToPdf, AModulesOwnPageLabelAndNumbersEndWithItsPages) {
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "picture pages" : "text pages");
        TemporaryReport modules{pictures ? "module_labels_pictures" : "module_labels_text"};
        ASSERT_TRUE(modules.write([pictures](qvx::report::ReportWriter& writer) {
            for (const std::string module : {"alpha", "beta", "gamma"}) {
                writer.start_module();
                writer.write(moduleHeader(203, 991231, "PROG" + module + " - " + module));
                if (module == "beta") {
                    writer.write(qvx::report::control_record(12, 10, ""));  // numbered from 10
                    writer.write(qvx::report::control_record(9, 0, "Blatt # von ##"));
                }
                for (int line = 1; line <= 10; ++line) writer.write(textLine(1, module + " line " + std::to_string(line)));
                if (pictures) drawPicture(writer, {module.c_str()});
            }
        }));
        host.show();
        auto* view = qobject_cast<PgrView*>(host.open(modules.qpath())->getView());
        ASSERT_TRUE(view);
        view->slotToggleTree(pictures ? PgrView::graphicPage : PgrView::textPage);
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        PrintLayout& print = *view->printObject();
        constexpr int numbersFromInput = 0x10;
        QVX_T_PageLayout& layout = *print.pageLayout();
        layout.setPageFlag(layout.getPageFlag() | numbersFromInput);
        layout.setPageFormat(QStringLiteral("Page # of ##"));
        applyPageLayout(print, &layout);
        printer().setFromTo(1, view->maxPages());
        view->initPrinter();
        QVX_QT_PreviewWidget::startPrint(view);
        // pdftotext ends every page with a form feed.
        const QStringList pages = run(QStringLiteral("pdftotext"), {"-layout", file, "-"}).split(QChar('\f'));
        ASSERT_EQ(pages.size(), 4) << "a page for each module";
        EXPECT_TRUE(pages[0].contains("Page 1 of 3")) << pages[0].toStdString();
        EXPECT_TRUE(pages[1].contains(QRegularExpression("Blatt 10 von 1[0-2]"))) << pages[1].toStdString();
        EXPECT_TRUE(pages[2].contains("Page 3 of 3")) << pages[2].toStdString();
        EXPECT_FALSE(pages[2].contains("Blatt")) << pages[2].toStdString();
    }
}

TEST_F(PrintText, AnRtfPrintHoldsTheLinesOfTheTextExportAsLibreOfficeReadsThem) {
    const QString rtf = folder.filePath(QStringLiteral("report.rtf"));
    printer().setOutputFileName(rtf);
    BaseView& view = *textWindow->activeView();
    ASSERT_TRUE(startRtf(view, rtf));
    QVX_QT_PreviewWidget::startPrint(textWindow);
    endRtf(view);

    QProcess office;
    office.start(QStringLiteral("soffice"), {"--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                             folder.path(), rtf});
    ASSERT_TRUE(qvx::testing::finishes(office, "soffice converting the report", std::chrono::seconds(120)));
    QFile converted(folder.filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const QStringList read = simplifiedLines(QString::fromUtf8(converted.readAll()));
    converted.close();
    const QStringList lines = exportedLines();
    ASSERT_TRUE(lines.contains(QString::fromUtf8("braces {beta} and a back\\slash, \xc3\xa4 1")));
    expectInOrder(lines, read);
}

// Bold, italic and underlined runs of a line that overlap, as "<b>a <i>b</b> c</i>", print to RTF with each word as
// the page shows it: closing the bold group closed the italic one opened in it, so that "c" was read bold and not
// italic. The document is read by LibreOffice, as HTML.
TEST_F(PrintToPdf, OverlappingRunsOfALineKeepTheirOwnWordsInAnRtfPrint) {
    TemporaryReport text{"rtf_runs"};
    ASSERT_TRUE(text.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGruns - runs"));
        writer.write(textLine(1, "<b>boldA <i>bothB</b> italicC</i> plainD"));
        writer.write(textLine(1, "<u>underE <b>ubF</u> boldG</b> plainH"));
        writer.write(textLine(1, "<i>italicI <u>iuJ <b>iubK</i> ubL</u> boldM</b> plainN"));
    }));
    host.show();
    auto* window = qobject_cast<PgrView*>(host.open(text.qpath())->getView());
    ASSERT_TRUE(window);
    window->slotToggleTree(PgrView::textPage);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    printer().setFromTo(1, window->currentTextView()->pageCount());
    window->initPrinter();
    const QString rtf = folder.filePath(QStringLiteral("runs.rtf"));
    printer().setOutputFileName(rtf);
    BaseView& view = *window->activeView();
    ASSERT_TRUE(startRtf(view, rtf));
    QVX_QT_PreviewWidget::startPrint(window);
    endRtf(view);

    QProcess office;
    office.start(QStringLiteral("soffice"), {"--headless", "--convert-to", "html", "--outdir", folder.path(), rtf});
    ASSERT_TRUE(qvx::testing::finishes(office, "soffice converting the report", std::chrono::seconds(120)));
    QFile converted(folder.filePath(QStringLiteral("runs.html")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(converted.readAll());
    html = html.remove(QRegularExpression(QStringLiteral("</?(font|span)[^>]*>"))).simplified();
    for (const char* shown :
         {"<b>boldA </b>", "<i><b>bothB</b></i>", "<i> italicC</i>", "</i> plainD", "<u>underE </u>",
          "<u><b>ubF</b></u>", "<b> boldG</b>", "</b> plainH", "<i>italicI </i>", "<i><u>iuJ </u></i>",
          "<i><u><b>iubK</b></u></i>", "<u><b> ubL</b></u>", "<b> boldM</b>", "</b> plainN"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(shown))) << shown << " in " << html.toStdString();
}

// The note of the file being read stayed in the status bar of a shown main window until another note replaced it, and
// hid the page and the zoom there meanwhile.
TEST_F(PrintToPdf, ShowsThePageAndZoomInTheStatusBarOnceAReportIsRead) {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    TemporaryReport second{"read_note"};
    ASSERT_TRUE(second.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGB - text"));
        for (int line = 1; line <= 150; ++line)
            writer.write(textLine(1, "line " + std::to_string(line)));
    }));
    ASSERT_TRUE(host.open(second.qpath()));
    QTest::qWait(300);
    EXPECT_TRUE(host.statusBar()->currentMessage().isEmpty()) << host.statusBar()->currentMessage().toStdString();
    for (QWidget* status :
         std::initializer_list<QWidget*>{PgrView::pageStatus, PgrView::zoomStatus, PgrView::zoomSlider})
        EXPECT_TRUE(status->isVisible()) << status->objectName().toStdString();
}

QByteArray contentsOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Types `name` into the file dialog's name field, as a user does with the dialog active and the field focused, and
/// accepts it. Typed while another window is active, each folder on the way to the name stays selected in the
/// dialog's list, and the dialog opens the first of them rather than take the name.
void typeAndAccept(QFileDialog& files, const QString& name) {
    auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    files.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&files)) << "the file dialog becomes the active window";
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, name);
    QMetaObject::invokeMethod(&files, "accept");
}

/// Answers the print dialog with a PDF file, the file dialog with `name` typed under "All Files", and each message
/// box with Yes where it asks, noting its text in `messages` where given.
std::function<void(QWidget*)> printingInto(const QString& name, QStringList* messages = nullptr) {
    return [=](QWidget* shown) {
        if (auto* dialog = qobject_cast<QVX_QT_PrintDialog*>(shown)) {
            dialog->findChild<QAbstractButton*>(QStringLiteral("radio_pdf"))->click();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Print"))
                    button->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(shown)) {
            files->selectNameFilter(files->nameFilters().last());
            typeAndAccept(*files, name);
        } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            if (messages)
                *messages << box->text();
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        }
    };
}

/// Accepts each message box, noting its text in `messages`.
std::function<void(QWidget*)> notingMessages(QStringList& messages) {
    return [&messages](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            messages << box->text();
            box->accept();
        }
    };
}

TEST_F(PrintText, AnRtfPrintThatCannotBeWrittenWholeSaysSoAndLeavesTheEarlierFile) {
    const QString rtf = folder.filePath(QStringLiteral("report.rtf"));
    {
        QFile earlier(rtf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("{\\rtf1 the earlier report}");
    }
    printer().setOutputFileName(rtf);
    BaseView& view = *textWindow->activeView();
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    {
        // A full disk, as far as the document goes: its start fits, its pages do not.
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        ASSERT_TRUE(startRtf(view, rtf));
        QVX_QT_PreviewWidget::startPrint(textWindow);
        endRtf(view);
    }
    EXPECT_EQ(messages, QStringList{QStringLiteral("The RTF file \"%1\" could not be written.").arg(rtf)});
    EXPECT_EQ(contentsOf(rtf), "{\\rtf1 the earlier report}");
    EXPECT_TRUE(viewer.opened.isEmpty()) << "nothing is shown";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("report.rtf*")}, QDir::Files),
              QStringList{QStringLiteral("report.rtf")})
        << "nothing is left beside it";
}

// An RTF print into a named pipe whose reader takes a little and then nothing more stood in its write for good, the
// windows frozen. The print says that it waits for the reader; Abort ends it without a message, and the reader
// learns that nothing more comes. A reader that goes on reading after the wait gets the whole document.
TEST_F(PrintText, AnRtfPrintIntoAPipeWhoseReaderStopsWaitsAsTheUserLets) {
    // Longer than the pipe holds.
    TemporaryReport longer{"print_rtf_long"};
    ASSERT_TRUE(longer.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGL - long"));
        for (int line = 1; line <= 2000; ++line)
            writer.write(textLine(1, "a line of text " + std::to_string(line)));
    }));
    auto* window = qobject_cast<PgrView*>(host.open(longer.qpath())->getView());
    window->slotToggleTree(PgrView::textPage);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    printer().setFromTo(1, window->currentTextView()->pageCount());
    window->initPrinter();
    const QString pipe = folder.filePath(QStringLiteral("report.rtf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    BaseView& view = *window->activeView();
    printer().setOutputFileName(pipe);
    for (const bool aborted : {true, false}) {
        SCOPED_TRACE(aborted);
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        // Smaller than the document, so that the print fills the pipe.
        ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
        QByteArray taken;
        const auto take = [&] {
            char chunk[4096];
            for (ssize_t count; (count = ::read(reader, chunk, sizeof chunk)) > 0;)
                taken.append(chunk, int(count));
        };
        QString told;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(window);
                if (!progress || !progress->isVisible() || !progress->labelText().startsWith(QStringLiteral("Wait")))
                    continue;
                if (told.isEmpty()) {
                    told = progress->labelText();
                    char some[100];
                    taken.append(some, int(std::max<ssize_t>(0, ::read(reader, some, sizeof some))));
                } else if (aborted) {
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                } else {
                    take();
                }
            }
        });
        user.start(20);
        // Where the print stands in its write, the pipe is drained at last, so that the test ends.
        std::atomic<bool> over = false;
        std::atomic<bool> drained = false;
        std::thread backstop([&] {
            for (int waited = 0; waited < 150 && !over; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (over)
                return;
            drained = true;
            char chunk[4096];
            while (!over) {
                [[maybe_unused]] const ssize_t count = ::read(reader, chunk, sizeof chunk);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        QStringList messages;
        {
            const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
            ASSERT_TRUE(startRtf(view, pipe));
            QVX_QT_PreviewWidget::startPrint(window);
            endRtf(view);
        }
        over = true;
        backstop.join();
        user.stop();
        EXPECT_FALSE(drained) << "the print stood in its write";
        EXPECT_EQ(told, QStringLiteral("Waiting for %1 to take the printed file...").arg(pipe));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        if (!drained)
            take();
        // The writer has closed its end: the reader reads to the end of what it was given.
        char more = 0;
        EXPECT_EQ(::read(reader, &more, 1), 0);
        EXPECT_EQ(taken.startsWith("{\\rtf1") && taken.endsWith("}\n"), !aborted) << taken.size() << " bytes";
        EXPECT_GE(taken.size(), 4096) << "the pipe was full";
        ::close(reader);
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(pipe).toStdString()).type(),
                  std::filesystem::file_type::fifo);
        for (QWidget* shown : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(shown) && shown->isVisible()) << "the wait's window goes";
    }
}

// The RTF print was checked when the dialog closed, and its document then opened under the name's links as they
// were a moment later: with another program swapping a link to the input file under the name, some prints went
// over the input.
TEST_F(PrintText, AnRtfPrintWritesOverNoInputLinkedUnderItsNameByAnotherProgram) {
    const QString input = qvx_qt_changeExtension(text.qpath(), QStringLiteral("dat"));
    const QString name = folder.filePath("swapped.rtf");
    const LinkSwapper swapper(input, name);
    const auto watcher = qvx::testing::ModalAnswer::each(printingInto(name));
    constexpr int runs = 60;
    EXPECT_EQ(timesWrittenOver(input, runs, [&] { textWindow->doFilePrint(1); }), 0) << "of " << runs << " prints";
    EXPECT_FALSE(viewer.opened.isEmpty()) << "the prints that find no link are written and shown";
}

// Through both ways of printing, "Pages:" typed in the print dialog prints the report's pages it reaches, however the
// report is numbered: from its first page where the from page is lower, and no further than its last.
TEST_F(PrintText, PagesTypedInThePrintDialogPrintTheReportsPagesTheyReach) {
    const int pages = textWindow->currentTextView()->pageCount();
    ASSERT_GT(pages, 2) << "the report fills several pages";
    struct Case {
        int first;
        QString from, to;
        int printed;
    };
    const Case cases[] = {
        {-3, "-9", "-2", 2},
        {0, "0", "999", pages},
        {1, "0", "2", 2},
        {999999999, "1000000000", "1000000099", pages - 1},
    };
    for (const bool pdfExport : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (pdfExport ? "export, " : "print, ") << "pages from " << c.first
                                            << ", typed " << c.from.toStdString() << " to " << c.to.toStdString());
            // The window's own layout, which the print dialog edits and the print takes.
            textWindow->getPageLayout()->setPageOffset(c.first);
            QFile::remove(file);
            const auto watcher = qvx::testing::ModalAnswer::each([&](QWidget* shown) {
                if (auto* dialog = qobject_cast<QVX_QT_PrintDialog*>(shown)) {
                    dialog->findChild<QAbstractButton*>(QStringLiteral("radio_pdf"))->click();
                    dialog->findChild<QAbstractButton*>(QStringLiteral("radio_pages"))->click();
                    for (const auto& [name, typed] : {std::pair{"edit_from", c.from}, std::pair{"edit_to", c.to}}) {
                        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
                        edit->setFocus(Qt::MouseFocusReason);
                        edit->selectAll();
                        QTest::keyClick(edit, Qt::Key_Backspace);
                        QTest::keyClicks(edit, typed);
                    }
                    for (QPushButton* button : dialog->findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("Print"))
                            button->click();
                } else if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                    typeAndAccept(*files, file);
                }
            });
            if (pdfExport)
                textWindow->slotPrintPdf();
            else
                textWindow->slotFilePrint();
            EXPECT_EQ(pageSizes(file).size(), c.printed);
        }
    }
}

// An RTF name that led to something other than a regular file was opened for writing by its name a moment later:
// with another program turning a link to a folder into a link to the input meanwhile, the input was emptied and
// written over; with a link to the input turned into a link to a pipe that no program reads, the print waited for a
// reader for ever. The name steps through many "." so that each look at it takes long enough for the link to
// change between two of them.
TEST_F(PrintText, AnRtfPrintWritesOverNoInputWhereAnotherProgramSwapsALinkToSomethingElseForOneToIt) {
    const QString input = qvx_qt_changeExtension(text.qpath(), QStringLiteral("dat"));
    const QString name = folder.filePath("swapped.rtf");
    QString slow = folder.path();
    for (int step = 0; step < 800; ++step)
        slow += QStringLiteral("/.");
    slow += QStringLiteral("/swapped.rtf");
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a folder")));
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    const auto refused = [&](const QString& reached) { return textWindow->document()->writesOverKeptFile(reached); };
    BaseView& view = *textWindow->activeView();
    const auto print = [&] {
        printer().setOutputFileName(slow);
        if (startRtf(view, slow, refused))
            QVX_QT_PreviewWidget::startPrint(textWindow);
        endRtf(view);
    };
    for (const QString& other : {folder.filePath("a folder"), pipe, folder.filePath("missing")}) {
        SCOPED_TRACE(other.toStdString());
        const LinkTargetSwapper swapper(other, input, name);
        constexpr int runs = 200;
        EXPECT_EQ(timesWrittenOver(input, runs, print), 0) << "of " << runs << " prints";
    }
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe is left a pipe";
}

// A link to the input put under the RTF's name while the print runs is refused as the document is put in place:
// the refusal says why, and nothing else is said of it.
TEST_F(PrintText, AnRtfPrintRefusedAsItIsPutInPlaceSaysSoOnce) {
    const QString input = qvx_qt_changeExtension(text.qpath(), QStringLiteral("dat"));
    const QByteArray kept = "the input\n";
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
    }
    // A link to the input, and a link to a link to it.
    for (const QString& target : {input, folder.filePath(QStringLiteral("link-to-input"))}) {
        SCOPED_TRACE(target.toStdString());
        const QString rtf = folder.filePath(QStringLiteral("late.rtf"));
        QFile::remove(rtf);
        QFile::remove(folder.filePath(QStringLiteral("link-to-input")));
        ASSERT_TRUE(QFile::link(input, folder.filePath(QStringLiteral("link-to-input"))));
        printer().setOutputFileName(rtf);
        BaseView& view = *textWindow->activeView();
        QStringList messages;
        const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
        const auto refused = [&](const QString& reached) {
            return textWindow->document()->writesOverKeptFile(reached);
        };
        ASSERT_TRUE(startRtf(view, rtf, refused));
        // Another program puts a link under the name once the print has begun.
        ASSERT_TRUE(QFile::link(target, rtf));
        QVX_QT_PreviewWidget::startPrint(textWindow);
        endRtf(view);
        EXPECT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
        EXPECT_TRUE(messages.filter(QStringLiteral("input")).size() == 1) << messages.join(" | ").toStdString();
        EXPECT_EQ(contentsOf(input), kept) << "the input is left as it was";
        EXPECT_TRUE(viewer.opened.isEmpty()) << "nothing is shown";
    }
}

// A folder of the PDF's name that another program turns into a link to the input's folder and back: the print
// asked about the file that the name reached through one, and put its file in place through the other, or wrote
// the name itself where its folder was not there for a moment.
TEST_F(PrintText, APdfPrintWritesOverNoInputReachedThroughAFolderSwappedByAnotherProgram) {
    const QString input = qvx_qt_changeExtension(text.qpath(), QStringLiteral("dat"));
    const QString inputFolder = QFileInfo(input).absolutePath();
    {
        const auto watcher = qvx::testing::ModalAnswer::each(printingInto(folder.filePath("swapped/") + QFileInfo(input).fileName()));
        const FolderSwapper swapper(inputFolder, folder.filePath("swapped"));
        constexpr int runs = 60;
        EXPECT_EQ(timesWrittenOver(input, runs, [&] { textWindow->doFilePrint(1); }), 0) << "of " << runs << " prints";
    }
    // The input's name, and nothing made beside it in either folder.
    const QString name = QFileInfo(input).fileName();
    const auto written = [&](const QString& where) {
        return QDir(where).entryList({name + "*", "." + name + "*"}, QDir::AllEntries | QDir::Hidden).join(" ").toStdString();
    };
    EXPECT_EQ(written(inputFolder), name.toStdString());
    EXPECT_THAT(written(folder.filePath("swapped.folder")), testing::AnyOf(testing::IsEmpty(), name.toStdString()));
    // Once the other program has stopped, the print is written.
    const QString unswapped = folder.filePath("unswapped.pdf");
    const auto plain = qvx::testing::ModalAnswer::each(printingInto(unswapped));
    textWindow->doFilePrint(1);
    EXPECT_TRUE(contentsOf(unswapped).startsWith("%PDF")) << "a print that finds no link is written";
}

TEST_F(PrintToPdf, APdfExportRefusesToWriteOverTheReport) {
    const QByteArray before = contentsOf(report.qpath());
    ASSERT_FALSE(before.isEmpty());
    QStringList messages;
    // The user types the report's name.
    const auto watcher = qvx::testing::ModalAnswer::each(printingInto(report.qpath(), &messages));
    window->slotPrintPdf();
    EXPECT_TRUE(contentsOf(report.qpath()) == before) << "the report is left as it was";
    EXPECT_TRUE(messages.filter(QStringLiteral("This file is a report of the document.")).size() == 1)
        << messages.join(" | ").toStdString();
}

// Another program swapping a link to the document's input file in and out under the PDF's name had the print
// written over the input in a quarter to a half of the runs: the name was checked before the run began.
TEST_F(PrintToPdf, APdfPrintWritesOverNoInputLinkedUnderItsNameByAnotherProgram) {
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    const QString name = folder.filePath("swapped.pdf");
    const LinkSwapper swapper(input, name);
    const auto watcher = qvx::testing::ModalAnswer::each(printingInto(name));
    EXPECT_EQ(timesWrittenOver(input, 40, [&] { window->slotPrintPdf(); }), 0) << "of 40 runs";
}

// A link under the PDF's name that another program took away between seeing it and reading where it leads was
// followed to no file: the print then wrote the name itself, unasked, through the link put back meanwhile. The
// name steps through many "." so that each look at it takes long enough for the link to go between two of them.
TEST_F(PrintToPdf, APdfPrintWritesOverNoInputWhoseLinkIsTakenAwayAsItIsFollowed) {
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    QString slow = folder.path();
    constexpr int steps = 800;
    for (int step = 0; step < steps; ++step)
        slow += QStringLiteral("/.");
    slow += QStringLiteral("/swapped.pdf");
    const LinkSwapper swapper(input, folder.filePath("swapped.pdf"), 0);
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    window->initPrinter();
    constexpr int runs = 200;
    EXPECT_EQ(printsWrittenOver(input, slow, runs), 0) << "of " << runs << " prints";
}

// A link under the PDF's name that reaches no file (to a name only a folder can have, round a loop, through a ".."
// after a file, to a folder), or a file not made yet through a ".." after a linked folder, was left for the printer
// to write itself; where another program turned it into a link to the input meanwhile, the printer wrote through that one,
// unasked.
TEST_F(PrintToPdf, APdfPrintWritesOverNoInputWhereAnotherProgramSwapsALinkItLeftToThePrinterForOneToIt) {
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    const QString name = folder.filePath("swapped.pdf");
    ASSERT_TRUE(QFile::link(folder.filePath("loop"), folder.filePath("back")));
    ASSERT_TRUE(QFile::link(folder.filePath("back"), folder.filePath("loop")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("deeper/folder")));
    ASSERT_TRUE(QFile::link(folder.filePath("deeper/folder"), folder.filePath("linked")));
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    window->initPrinter();
    for (const QString& leftToThePrinter : {input + QStringLiteral("/"), folder.filePath("loop"),
                                            input + QStringLiteral("/../") + QFileInfo(input).fileName(),
                                            folder.filePath("linked/../new.pdf"), folder.filePath("deeper")}) {
        SCOPED_TRACE(leftToThePrinter.toStdString());
        const LinkTargetSwapper swapper(leftToThePrinter, input, name);
        constexpr int runs = 100;
        EXPECT_EQ(printsWrittenOver(input, name, runs), 0) << "of " << runs << " prints";
    }
}

// A link under the PDF's name to a name that only a folder can have ("other.pdf/") reaches no file. Where another
// program swapped it with a link to the input, the name was checked for such a link at one look and followed at the
// next, which read "other.pdf/" as "other.pdf": that file, which no link reaches, was written over.
TEST_F(PrintToPdf, APdfPrintWritesOverNoFileThatALinkToItsFolderNameNeverReaches) {
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    const QString other = folder.filePath("other.pdf");
    const QString name = folder.filePath("swapped.pdf");
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    window->initPrinter();
    const auto print = [&] {
        printer().setOutputFileName(name);
        QVX_QT_PreviewWidget::startPrint(window);
    };
    constexpr int runs = 200;
    {
        const LinkTargetSwapper swapper(other + QStringLiteral("/"), input, name);
        EXPECT_EQ(timesWrittenOver(other, runs, print), 0) << "of " << runs << " prints";
    }
    // Nor is a named pipe of that name, which a program reads, given the document.
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    PipeReader reader(pipe);
    {
        const LinkTargetSwapper swapper(pipe + QStringLiteral("/"), input, name);
        for (int run = 0; run < runs; ++run)
            print();
    }
    EXPECT_TRUE(reader.read().isEmpty());
}

// The text export checked its name last before it made the text of the pages, and then wrote through a link that
// another program had put under the name meanwhile: a long report had its text written over the input in about
// a fifth of the exports. A folder of the name turned into a link to the input's folder is followed once too.
TEST_F(PrintToPdf, ATextExportWritesOverNoInputReachedThroughLinksThatAnotherProgramSwaps) {
    TemporaryReport longReport{"print_to_pdf_long"};
    ASSERT_TRUE(longReport.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGL - long"));
        for (int line = 1; line <= 20000; ++line) writer.write(textLine(1, "a line of text " + std::to_string(line)));
    }));
    auto* longWindow = qobject_cast<PgrView*>(host.open(longReport.qpath())->getView());
    longWindow->slotToggleTree(PgrView::textPage);
    const QString input = qvx_qt_changeExtension(longReport.qpath(), QStringLiteral("dat"));
    int created = 0;
    const auto exportsWrittenOver = [&](const QString& name, int runs = 20) {
        const auto watcher = qvx::testing::ModalAnswer::each([&](QWidget* shown) {
            if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                typeAndAccept(*files, name);
            } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                if (box->text().endsWith(QStringLiteral("created.")))
                    ++created;
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->accept();
            }
        });
        return timesWrittenOver(input, runs, [&] { longWindow->slotFileExport(); });
    };
    {
        const LinkSwapper swapper(input, folder.filePath("swapped.txt"));
        EXPECT_EQ(exportsWrittenOver(folder.filePath("swapped.txt")), 0) << "a link under the name, of 20 exports";
    }
    {
        // The name's folder, which another program turns into a link to the input's folder now and then.
        const FolderSwapper swapper(QFileInfo(input).absolutePath(), folder.filePath("swapped"));
        EXPECT_EQ(exportsWrittenOver(folder.filePath("swapped/") + QFileInfo(input).fileName()), 0)
            << "a folder of the name swapped, of 20 exports";
    }
    // How many of the runs found no link depends on the machine's load; once the other program has stopped, the
    // export is written.
    created = 0;
    EXPECT_EQ(exportsWrittenOver(folder.filePath("unswapped.txt"), 1), 0);
    EXPECT_EQ(created, 1) << "an export that finds no link is written";
}

/// Answers the export dialog with `typed` typed as its path and OK, and each message box with OK, noting its text
/// in `messages` where given. Where the dialog refuses the path (its folder is not there for a moment), it is
/// answered again.
std::function<void(QWidget*)> exportingInto(const QString& typed, QStringList* messages = nullptr) {
    const auto answer = [typed](QWidget* dialog) {
        auto* path = dialog->findChildren<QLineEdit*>().last();
        path->selectAll();
        QTest::keyClicks(path, typed);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) button->click();
    };
    return [=](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            if (messages)
                *messages << box->text();
            box->accept();
            if (QWidget* dialog = box->parentWidget(); dialog && dialog->objectName() == QStringLiteral("dlg_export"))
                QTimer::singleShot(0, dialog, [=] { answer(dialog); });
            return;
        }
        answer(shown);
    };
}

/// Stand-ins for the job runner and the export program in the first folder of the search path, for as long as this
/// lives: the runner runs `script` with the output name it was given after "-F" as `$output`.
class SuitePrograms {
  public:
    explicit SuitePrograms(const QByteArray& script)
        : folder_(GetQuorvex()->GetSearchPath().split(QLatin1Char(';')).front()) {
        EXPECT_TRUE(QDir().mkpath(folder_));
        install("jvx", "exit 0\n");
        install("hlvjob", "for a in \"$@\"; do case \"$a\" in -F*) output=\"${a#-F}\";; esac; done\n" + script + "\n");
    }
    ~SuitePrograms() {
        QFile::remove(folder_ + "/jvx");
        QFile::remove(folder_ + "/hlvjob");
    }
    SuitePrograms(const SuitePrograms&) = delete;
    SuitePrograms& operator=(const SuitePrograms&) = delete;

  private:
    void install(const char* name, const QByteArray& body) {
        QFile file(folder_ + QLatin1Char('/') + QLatin1String(name));
        const QByteArray script = "#!/bin/sh\n" + body;
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(script) == script.size());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString folder_;
};

// The export program was handed any report of the document but the one it exports as its output.
TEST_F(PrintToPdf, APictureExportByTheExportProgramRefusesEveryReportOfTheDocument) {
    TemporaryReport second{"print_to_pdf_second"};
    ASSERT_TRUE(second.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGB - more"));
        writer.write(textLine(1, "a second file"));
    }));
    RpqModel& model = *window->document()->rpqModel();
    int at = -1;
    ASSERT_TRUE(model.readFile(model.addFile(second.qpath()), at));
    const QByteArray before = contentsOf(second.qpath());
    // The output takes the extension of its type: a link of that name leads to the second file.
    const int type = 1024;
    // In the test's own folder, so that the link goes with it.
    const QString typed = folder.filePath(QStringLiteral("second_link"));
    ASSERT_TRUE(QFile::link(second.qpath(), qvx_qt_changeExtension(typed, QVX_G_Export::typeExtension(type))));
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    QStringList messages;
    // The user types the second file's name and presses OK.
    const auto watcher = qvx::testing::ModalAnswer::each(exportingInto(typed, &messages));
    window->slotFileExport();
    EXPECT_TRUE(contentsOf(second.qpath()) == before) << "the second report is left as it was";
    const QString output = qvx_qt_changeExtension(typed, QVX_G_Export::typeExtension(type));
    EXPECT_TRUE(messages == QStringList{output + "\n\nThis file is a report of the document."})
        << messages.join(" | ").toStdString();
}

// The export program was handed the output's name once it was checked, and wrote through a link that another
// program had put under it meanwhile.
TEST_F(PrintToPdf, APictureExportByTheExportProgramWritesOverNoInputLinkedUnderItsNameByAnotherProgram) {
    // The runner writes the output as the export program does, through the name's links as they are then.
    const SuitePrograms programs("printf exported > \"$output\"");
    const int type = 1024;
    const QString typed = folder.filePath("swapped");
    const QString output = qvx_qt_changeExtension(typed, QVX_G_Export::typeExtension(type));
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    const auto watcher = qvx::testing::ModalAnswer::each(exportingInto(typed));
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    int exported = 0;
    const auto exportOnce = [&] {
        window->slotFileExport();
        exported += contentsOf(output) == "exported" ? 1 : 0;
    };
    {
        const LinkSwapper swapper(input, output);
        EXPECT_EQ(timesWrittenOver(input, 20, exportOnce), 0) << "of 20 exports";
    }
    // How many of the runs found no link depends on the machine's load; once the other program has stopped, the
    // export is written.
    QFile::remove(output);
    exported = 0;
    exportOnce();
    EXPECT_EQ(exported, 1) << "an export that finds no link is written";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".export-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList())
        << "nothing is left beside the output";
}

// A folder of the output's name that another program turns into a link to the input's folder and back: the hidden
// folder the program wrote into was removed through the name as it led then, and left in the other folder.
TEST_F(PrintToPdf, APictureExportByTheExportProgramLeavesNoFolderOfItsOwnWhereAnotherProgramSwapsTheOutputsFolder) {
    const SuitePrograms programs("printf exported > \"$output\"; printf second > \"${output%.ps}2.ps\"");
    const int type = 1024;
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    const QString inputFolder = QFileInfo(input).absolutePath();
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    {
        const auto watcher = qvx::testing::ModalAnswer::each(
            exportingInto(folder.filePath("swapped/") + QFileInfo(input).completeBaseName()));
        const FolderSwapper swapper(inputFolder, folder.filePath("swapped"));
        EXPECT_EQ(timesWrittenOver(input, 20, [&] { window->slotFileExport(); }), 0) << "of 20 exports";
    }
    for (const QString& where : {inputFolder, folder.filePath("swapped.folder")})
        EXPECT_EQ(QDir(where).entryList({QStringLiteral(".export-*")}, QDir::AllEntries | QDir::Hidden), QStringList())
            << where.toStdString();
}

// The files the export program made were put in place through the output folder's name again after it ended:
// with another program turning that folder into a link to the input's folder and back, an export's files landed in
// both folders, away from the folder the program had written them beside.
TEST_F(PrintToPdf, APictureExportByTheExportProgramPutsItsFilesInTheFolderItWroteBesideWhereAnotherProgramSwapsIt) {
    // Each file the program makes holds the number of the folder that holds the program's own.
    const SuitePrograms programs(
        "cd \"${output%/*}\" || exit 1; name=\"${output##*/}\"; "
        "stat -c %i .. > \"$name\"; stat -c %i .. > \"${name%.ps}2.ps\"");
    const int type = 1024;
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    const QString inputFolder = QFileInfo(input).absolutePath();
    const QString base = QFileInfo(input).completeBaseName();
    // The folder of the output's name, followed through a descriptor whatever its name is at the moment.
    ASSERT_TRUE(QDir().mkdir(folder.filePath("swapped.folder")));
    const int own = ::open(QFile::encodeName(folder.filePath("swapped.folder")).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(own, 0);
    const QString ownFolder = QStringLiteral("/proc/self/fd/%1").arg(own);
    const auto folderNumber = [](const QString& where) {
        struct stat status {};
        return ::stat(QFile::encodeName(where).constData(), &status) == 0
                   ? QByteArray::number(static_cast<qulonglong>(status.st_ino))
                   : "";
    };
    const QStringList made{base + ".ps", base + "2.ps"};
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    int misplaced = 0;
    {
        const auto watcher = qvx::testing::ModalAnswer::each(exportingInto(folder.filePath("swapped/") + base));
        const FolderSwapper swapper(inputFolder, folder.filePath("swapped"));
        for (int run = 0; run < 20; ++run) {
            for (const QString& where : {inputFolder, ownFolder})
                for (const QString& name : made)
                    QFile::remove(where + '/' + name);
            window->slotFileExport();
            for (const QString& where : {inputFolder, ownFolder})
                for (const QString& name : made) {
                    const QByteArray written = contentsOf(where + '/' + name).trimmed();
                    misplaced += !written.isEmpty() && written != folderNumber(where) ? 1 : 0;
                }
        }
    }
    ::close(own);
    EXPECT_EQ(misplaced, 0) << "files of 20 exports put in another folder than the program wrote them beside";
}

// An export the user aborts, or that the export program ends with an error half-way, leaves an earlier output of
// its name as it was: what the program had written of it by then is dropped.
TEST_F(PrintToPdf, APictureExportByTheExportProgramThatIsAbortedOrFailsLeavesTheEarlierOutput) {
    const int type = 1024;
    const QString typed = folder.filePath("earlier");
    const QString output = qvx_qt_changeExtension(typed, QVX_G_Export::typeExtension(type));
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    const QByteArray earlier = "earlier export\n";
    for (const char* ending : {"exec sleep 30", "exit 1", "kill -9 $$"}) {
        SCOPED_TRACE(ending);
        {
            QFile file(output);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        // Half of the output, and a second picture's file, before the program ends or waits to be aborted.
        const SuitePrograms programs(QByteArray("printf half > \"$output\"; printf second > \"${output%.ps}2.ps\"; ") +
                                     ending);
        QStringList messages;
        const auto watcher = qvx::testing::ModalAnswer::each(exportingInto(typed, &messages));
        QTimer abort;
        QObject::connect(&abort, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* busy = qobject_cast<QVX_QT_BusyDialog*>(widget); busy && busy->isVisible()) busy->close();
        });
        abort.start(500);
        window->slotFileExport();
        EXPECT_EQ(contentsOf(output), earlier);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("earlier2.ps"))) << "no picture's file is put in place";
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".export-*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << "nothing is left beside the output";
    }
}

// The export program may make folders of its own beside its output: they go with the hidden folder it wrote into.
TEST_F(PrintToPdf, APictureExportByTheExportProgramLeavesNoFolderOfItsOwnWhereTheProgramMadeFoldersInIt) {
    const int type = 1024;
    const QString typed = folder.filePath("nested");
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    const SuitePrograms programs(
        "d=$(dirname \"$output\"); mkdir -p \"$d/pictures/small\" \"$d/empty\"; "
        "printf small > \"$d/pictures/small/1.ps\"; ln -s \"$d/pictures\" \"$d/link\"; "
        "printf exported > \"$output\"");
    const auto watcher = qvx::testing::ModalAnswer::each(exportingInto(typed));
    window->slotFileExport();
    EXPECT_EQ(contentsOf(qvx_qt_changeExtension(typed, QVX_G_Export::typeExtension(type))), "exported");
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".export-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList())
        << "nothing is left beside the output";
}

// Folders that the export program left without write access for their owner, its own among them, kept what they
// held, and so the hidden folder with them, beside the output. Where it left its own folder closed to its owner, its
// files were not put in place, and nothing said so; where it left its output unreadable to its owner, the output was
// dropped with "Permission denied".
TEST_F(PrintToPdf, APictureExportByTheExportProgramLeavesNoFolderOfItsOwnWhereTheProgramTookAwayItsAccess) {
    const int type = 1024;
    const QString typed = folder.filePath("closed");
    const QString output = qvx_qt_changeExtension(typed, QVX_G_Export::typeExtension(type));
    window->slotToggleTree(PgrView::graphicPage);
    pgrInit.setExportType(type);
    for (const char* closing : {
             "mkdir -p \"$d/read/only\"; printf 1 > \"$d/read/only/1.ps\"; chmod 500 \"$d/read/only\" \"$d/read\"",
             "mkdir \"$d/closed\"; printf 1 > \"$d/closed/1.ps\"; chmod 000 \"$d/closed\"",
             "chmod 500 \"$d\"",
             "mkdir \"$d/closed\"; chmod 000 \"$d/closed\" \"$d\"",
             "chmod 600 \"$d\"",
             "chmod 000 \"$output\"",
             "chmod 200 \"$output\"; chmod 000 \"$d\"",
         }) {
        SCOPED_TRACE(closing);
        const SuitePrograms programs(QByteArray("d=\"${output%/*}\"; printf exported > \"$output\"; ") + closing);
        const auto watcher = qvx::testing::ModalAnswer::each(exportingInto(typed));
        {
            const ModesHeldToOwner owner;
            window->slotFileExport();
        }
        EXPECT_EQ(contentsOf(output), "exported");
        const QStringList left =
            QDir(folder.path()).entryList({QStringLiteral(".export-*")}, QDir::AllEntries | QDir::Hidden);
        EXPECT_EQ(left, QStringList()) << "nothing is left beside the output";
        for (const QString& name : left)
            QProcess::execute(QStringLiteral("sh"),
                              {"-c", "chmod -R u+rwx \"$0\" && rm -r \"$0\"", folder.filePath(name)});
        QFile::remove(output);
    }
}

// An RTF print into a file whose folder takes no new files writes that file itself. The name was asked about and
// then followed again by the write: where another program turned its link to that file into a link to the input
// between the two, the input was written over. The name steps through many "." so that each look at it takes long
// enough for the link to change between two of them.
TEST_F(PrintText, AnRtfPrintWrittenInPlaceWritesOverNoInputWhereAnotherProgramSwapsItsLink) {
    const QString input = qvx_qt_changeExtension(text.qpath(), QStringLiteral("dat"));
    const QString closed = folder.filePath(QStringLiteral("closed"));
    const QString inPlace = closed + QStringLiteral("/in place.rtf");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("closed")));
    {
        QFile file(inPlace);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
    }
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString name = folder.filePath(QStringLiteral("swapped.rtf"));
    QString slow = folder.path();
    for (int step = 0; step < 800; ++step)
        slow += QStringLiteral("/.");
    slow += QStringLiteral("/swapped.rtf");
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    const auto refused = [&](const QString& reached) { return textWindow->document()->writesOverKeptFile(reached); };
    BaseView& view = *textWindow->activeView();
    const auto print = [&] {
        printer().setOutputFileName(slow);
        if (startRtf(view, slow, refused))
            QVX_QT_PreviewWidget::startPrint(textWindow);
        endRtf(view);
    };
    {
        const LinkTargetSwapper swapper(inPlace, input, name);
        const ModesHeldToOwner owner;
        constexpr int runs = 200;
        EXPECT_EQ(timesWrittenOver(input, runs, print), 0) << "of " << runs << " prints";
    }
    QFile::remove(name);
    ASSERT_TRUE(QFile::link(inPlace, name));
    {
        const ModesHeldToOwner owner;
        print();
    }
    EXPECT_TRUE(contentsOf(inPlace).startsWith("{\\rtf1")) << "the file the name leads to is written in place";
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// An RTF print into a file whose folder takes no new files writes that file itself. It followed the name's links
// again for that, reading a link to "other.rtf/" as one to "other.rtf": where another program turned the name's link
// to the file into such a link meanwhile, "other.rtf", which no link reaches, was written over. The name steps
// through many "." so that each look at it takes long enough for the link to change between two of them.
TEST_F(PrintText, AnRtfPrintWrittenInPlaceWritesNoFileThatALinkToItsFolderNameNeverReaches) {
    const QString closed = folder.filePath(QStringLiteral("closed"));
    const QString inPlace = closed + QStringLiteral("/in place.rtf");
    const QString other = closed + QStringLiteral("/other.rtf");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("closed")));
    for (const QString& file : {inPlace, other}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write("earlier") == 7);
    }
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString name = folder.filePath(QStringLiteral("swapped.rtf"));
    QString slow = folder.path();
    for (int step = 0; step < 800; ++step)
        slow += QStringLiteral("/.");
    slow += QStringLiteral("/swapped.rtf");
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    BaseView& view = *textWindow->activeView();
    const auto print = [&] {
        printer().setOutputFileName(slow);
        if (startRtf(view, slow))
            QVX_QT_PreviewWidget::startPrint(textWindow);
        endRtf(view);
    };
    for (const char* folderName : {"/", "/."}) {
        SCOPED_TRACE(folderName);
        const LinkTargetSwapper swapper(inPlace, other + QLatin1String(folderName), name);
        const ModesHeldToOwner owner;
        constexpr int runs = 200;
        EXPECT_EQ(timesWrittenOver(other, runs, print), 0) << "of " << runs << " prints";
    }
    EXPECT_TRUE(contentsOf(inPlace).startsWith("{\\rtf1")) << "the prints that find the file write it";
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// An RTF print shows the document it put in place. The run looked the name up again once the document was there:
// where another program had put a link to the input under it by then, the input was handed to the viewer, also after
// a print that went down a pipe. The name steps through many "." so that each look at it takes long enough for the
// link to change between two of them.
TEST_F(PrintText, AnRtfPrintShowsTheDocumentItWroteWhateverAnotherProgramPutsUnderTheNameAfterwards) {
    const QString input = qvx_qt_changeExtension(text.qpath(), QStringLiteral("dat"));
    const QString document = folder.filePath(QStringLiteral("document.rtf"));
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString name = folder.filePath(QStringLiteral("swapped.rtf"));
    QString slow = folder.path();
    for (int step = 0; step < 800; ++step)
        slow += QStringLiteral("/.");
    slow += QStringLiteral("/swapped.rtf");
    QStringList messages;
    const auto watcher = qvx::testing::ModalAnswer::each(notingMessages(messages));
    const auto refused = [&](const QString& reached) { return textWindow->document()->writesOverKeptFile(reached); };
    BaseView& view = *textWindow->activeView();
    for (const QString& printedInto : {document, pipe}) {
        SCOPED_TRACE(printedInto.toStdString());
        const PipeReader reader(pipe);
        viewer.opened.clear();
        viewer.identities.clear();
        {
            const LinkTargetSwapper swapper(printedInto, input, name);
            constexpr int runs = 200;
            for (int run = 0; run < runs; ++run) {
                printer().setOutputFileName(slow);
                if (startRtf(view, slow, refused))
                    QVX_QT_PreviewWidget::startPrint(textWindow);
                endRtf(view);
            }
        }
        EXPECT_EQ(viewer.identities.count(identityOf(input)), 0) << "of " << viewer.opened.size() << " shown";
        if (printedInto == document) {
            EXPECT_EQ(viewer.opened.count(QFileInfo(document).canonicalFilePath()), viewer.opened.size())
                << viewer.opened.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(viewer.opened.isEmpty()) << "the prints that find the document are shown";
        } else {
            EXPECT_TRUE(viewer.opened.isEmpty()) << "what went down the pipe is the reader's to show";
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    auto* application = new QVX_QT_Application(QStringLiteral("Report Print"), argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    delete application;
    return result;
}
