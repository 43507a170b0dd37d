#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QStatusBar>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_view.h"
#include "pgrview/rtf_print.h"
#include "qvx/qt/painter.h"
#include "qvx/q/gks.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/printer.h"
#include "qvx/t/page_layout.h"
#include "qvx/report/writer.h"
#include "report_files.h"
#include "sample_report.h"
#include "qvx/qt/action.h"
#include "test_host.h"
#include "pgrview/splitter_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/pgr_view.h"
#include "text_view_harness.h"

namespace {

using namespace pgrview_test;
using qvx::report::kind::text_line;
using qvx::report::text_line_record;

// Stored codes of the report file: errors and warnings are code 15 (37 when read), a warning with sub 1.
constexpr int stored_message = 15;
constexpr int cell_definition = 114;

/// The cell definitions of a table of two columns, 20 and 16 wide, with a heading row and a row of values.
void writeTwoColumnCells(qvx::report::ReportWriter& writer) {
    for (const int row : {1, 2}) {
        writer.write({cell_definition, 0, {1, 20, 0, 1, row, 1, 1}, {}, {}, {}});
        writer.write({cell_definition, 0, {1, 16, 1, 2, row, 1, 1}, {}, {}, {}});
    }
}

/// A report of one module (code 1 begins a line, code 0 would continue the one before): headings, plain lines, a table of two columns, an error, a warning, an edit field
/// and bold markup, and enough lines for three pages.
bool writeTextReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Beam design"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "Section <b>IPE 300</b>, steel S235"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "Plate thickness t = <EDIT:THICK,UPDATE=1>0.30</EDIT> m"));
        writeTwoColumnCells(writer);
        writer.write(text_line_record(text_line, 3, 0, 0, 1, " Load case          Moment [kNm]"));
        for (int load = 1; load <= 4; ++load)
            writer.write(text_line_record(
                text_line, 1, 0, 0, 2,
                " LC " + std::to_string(load) + "                    " + std::to_string(40 * load) + ".0"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, ""));
        writer.write(
            text_line_record(text_line, stored_message, 0, 0, 0, "Error: the shear check fails at x = 2.40 m"));
        writer.write(text_line_record(text_line, stored_message, 1, 0, 0, "Warning: deflection above L/300"));
        std::string long_line(85, 'w');  // 84 letters w, then a z
        long_line.back() = 'z';
        writer.write(text_line_record(text_line, 1, 0, 0, 0, long_line));
        for (int line = 0; line < 150; ++line)
            writer.write(text_line_record(text_line, 1, 0, 0, 0, "Result line " + std::to_string(line)));
    });
}

class TextView : public ::testing::Test {
  protected:
    TextView() : printer(QPrinter::ScreenResolution) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
    }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QVX_QT_Printer printer;
};

TEST_F(TextView, ShowsTheReportOnPagesWithTablesMessagesAndEditFields) {
    const QString path = folder.filePath("text.rpq");
    ASSERT_TRUE(writeTextReport(path));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;

    EXPECT_EQ(view.formatState(), 0);
    EXPECT_EQ(view.pageCount(), 3);
    const auto& first = view.pageLines(1);
    ASSERT_FALSE(first.empty());
    QStringList texts;
    for (const RpqPageLine& line : first) texts << line.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Error: the shear check fails at x = 2.40 m")));
    const auto error = std::find_if(first.begin(), first.end(),
                                    [](const RpqPageLine& line) { return line.code == PageLineCode::error; });
    ASSERT_NE(error, first.end());
    EXPECT_EQ(view.exportLines(1, false).filter(QStringLiteral("THICK")).size(), 0);
    EXPECT_EQ(view.exportLines(1, false).filter(QStringLiteral("t = 0.30 m")).size(), 1);

    const QImage shot = view.viewport()->grab().toImage();
    const QString picture = qEnvironmentVariable("PGRVIEW_SCREENSHOT");
    if (!picture.isEmpty()) shot.save(picture);
    // The error line is drawn in the error colour, the edit field shaded light grey.
    int errorPixels = 0;
    int fieldPixels = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80) ++errorPixels;
            if (pixel == QColor(Qt::lightGray).rgb()) ++fieldPixels;
        }
    }
    EXPECT_GT(errorPixels, 20);
    EXPECT_GT(fieldPixels, 20);

    // Scrolling a whole page stride makes the next page current.
    view.slotSetValueVScroll(view.pageStride());
    EXPECT_EQ(view.currentPage(), 2);
}

/// A table of a check column and a right-aligned value column whose row carries a red text and an edit field.
bool writeMarkedTableReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Checks"));
        writeTwoColumnCells(writer);
        writer.write(text_line_record(text_line, 3, 0, 0, 1, " Check                    Moment"));
        writer.write(
            text_line_record(text_line, 1, 0, 0, 2,
                             " <red>LC 1 fails</red>" + std::string(21, ' ') + "<EDIT:M,FORMAT=%.1f>40.0</EDIT>"));
    });
}

TEST_F(TextView, DrawsTheMarkupOfTableCells) {
    const QString path = folder.filePath("table.rpq");
    ASSERT_TRUE(writeMarkedTableReport(path));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    const QImage shot = harness.view->viewport()->grab().toImage();
    // Red text, and the edit field's shading: runs of light grey wider than the grey edges of letters.
    constexpr int shaded_run = 5;
    int redPixels = 0;
    int lastRedX = -1;
    int fieldPixels = 0;
    int firstFieldX = shot.width();
    for (int y = 0; y < shot.height(); ++y) {
        int greyRun = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80) {
                ++redPixels;
                lastRedX = std::max(lastRedX, x);
            }
            greyRun = pixel == QColor(Qt::lightGray).rgb() ? greyRun + 1 : 0;
            if (greyRun == shaded_run) {
                ++fieldPixels;
                firstFieldX = std::min(firstFieldX, x - shaded_run + 1);
            }
        }
    }
    EXPECT_GT(redPixels, 20) << "the check's text is red";
    EXPECT_GT(fieldPixels, 5) << "the value's edit field is shaded";
    EXPECT_GT(firstFieldX, lastRedX) << "the value stands right-aligned in its own cell";
}

// Stored legend code (39 when read).
constexpr int stored_legend = 17;

/// A report of a heading, optionally a table of 20 + 16 columns, and a run of legend lines longer than a page.
bool writeLegendReport(const QString& path, bool withTable) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [withTable](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Loads"));
        if (withTable) {
            writeTwoColumnCells(writer);
            writer.write(text_line_record(text_line, 3, 0, 0, 1, " Load case          Moment [kNm]"));
            writer.write(text_line_record(text_line, 1, 0, 0, 2, " LC 1                    40.0"));
        } else {
            writer.write(text_line_record(text_line, 1, 0, 0, 0, "No table here"));
        }
        for (int line = 0; line < 80; ++line)
            writer.write(text_line_record(text_line, stored_legend, 0, 0, 0, "LC " + std::to_string(line)));
    });
}

/// The RTF document written as the view prints its first page to `file`, as the file reads; empty when none was
/// written.
QString rtfOfFirstPage(RpqView& view, PrintLayout& print, const QString& file) {
    if (!startRtf(view, file))
        return {};
    {
        QImage sheet(800, 1100, QImage::Format_RGB32);
        QVX_QT_Painter painter(&sheet);
        painter.setPrinting(true);
        EXPECT_TRUE(view.printPage(painter, 1, nullptr));
        print.setPainter(nullptr);
    }
    endRtf(view);
    QFile written(file);
    return written.open(QIODevice::ReadOnly) ? QString::fromLatin1(written.readAll()) : QString();
}

/// How wide the first legend box of a page is drawn, and the usable width, in columns.
struct LegendBox {
    double columns = -1;
    double pageColumns = 0;
};

/// The box's width is measured on the row of its top line, from the left edge to the rightmost dark pixel.
LegendBox paintedLegendBox(RpqView& view, PrintLayout& print, int page) {
    const auto& lines = view.pageLines(page);
    const auto legend = std::find_if(lines.begin(), lines.end(),
                                     [](const RpqPageLine& line) { return line.code == PageLineCode::legend; });
    if (legend == lines.end()) return {};
    QImage sheet(900, 1200, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QVX_QT_Painter painter(&sheet);
    EXPECT_TRUE(view.printPage(painter, page, nullptr));
    // The painter's device sets the print object's scale.
    const QPointF origin = print.linePos(0, 0);
    const double column = print.columnWidth();
    LegendBox box{-1, print.useableWidth() / column};
    const int y = static_cast<int>(std::lround(origin.y() + print.mmToY(legend->y)));
    print.setPainter(nullptr);
    painter.end();
    int right = -1;
    for (int row = y - 1; row <= y + 1; ++row)
        for (int x = 0; x < sheet.width(); ++x)
            if (qGray(sheet.pixel(x, row)) < 128) right = std::max(right, x);
    if (right >= 0) box.columns = (right - origin.x()) / column;
    return box;
}

TEST_F(TextView, DrawsLegendBoxesAsWideAsTheTableBeforeThem) {
    for (const bool withTable : {true, false}) {
        SCOPED_TRACE(withTable ? "after a table" : "without a table");
        const QString path = folder.filePath(withTable ? "legend_table.rpq" : "legend.rpq");
        ASSERT_TRUE(writeLegendReport(path, withTable));
        TextViewHarness harness(path);
        ASSERT_TRUE(harness.opened);
        ASSERT_GE(harness.view->pageCount(), 2);
        ASSERT_EQ(harness.view->pageLines(2).front().code, PageLineCode::legend);
        // Below the table on its page, and at the top of the next page: the table's row 1 is 36 columns wide and
        // the box one column wider; without a table the box is as wide as the page.
        for (const int page : {1, 2}) {
            SCOPED_TRACE(page);
            const LegendBox box = paintedLegendBox(*harness.view, *harness.print, page);
            EXPECT_NEAR(box.columns, withTable ? 37.0 : box.pageColumns, 0.1);
        }
    }
}

bool writeTwoModuleReport(const QString& path) {
    qvx::report::ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path.toStdString())) return false;
    for (const char* title : {"BEAM - results", "SLAB - results"}) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, title));
        writer.write(text_line_record(text_line, 2, 0, 0, 0, title));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "a line of text"));
    }
    return writer.close();
}

TEST_F(TextView, PagesPaintedWhileALongFormattingRunsLeaveItsPagesAlone) {
    const QString path = folder.filePath("two_modules.rpq");
    ASSERT_TRUE(writeTwoModuleReport(path));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    const auto& modules = harness.document.rpqModel()->moduleList();
    ASSERT_EQ(modules.size(), 2u);
    RpqNode* page = modules[1]->firstEntry();
    ASSERT_TRUE(page && page->lines);
    // Wrapped lines of many pages each: their formatting lasts long enough for the application to paint meanwhile.
    for (int line = 0; line < 6; ++line) {
        RpqLine wrapped;
        wrapped.code = 1;
        wrapped.high = 0x4;
        wrapped.text = QString(5'000'000, QLatin1Char('x'));
        page->lines->appendText(std::move(wrapped));
    }
    view.formatPages(nullptr, nullptr);
    const int pages = view.pageCount();
    ASSERT_GT(pages, 1000);
    // Every page object of the view in use, so that a paint may take any of them.
    for (const int shown : {1, 2, 3}) view.pageLines(shown);

    QMainWindow window;
    auto* progress = new QProgressBar;
    window.statusBar()->addWidget(progress);
    window.show();
    progress->show();
    QTimer painting;
    int ticks = 0;
    QObject::connect(&painting, &QTimer::timeout, [&view, &ticks] { ++ticks; view.pageLines(1); });
    painting.start(0);
    view.formatPages(nullptr, nullptr);
    painting.stop();
    ASSERT_GT(ticks, 0) << "the formatting let the application paint";
    EXPECT_EQ(view.pageCount(), pages);
}

/// The viewport point of a column of a laid-out line of page 1; a null point when there is none.
QPoint pointOf(const RpqView& view, int line, int column) {
    for (int y = 0; y < view.viewport()->height(); y += 2)
        for (int x = 0; x < view.viewport()->width(); x += 2)
            if (const TextPosition at = view.positionAt({x, y}); at.page == 1 && at.line == line && at.column == column)
                return {x, y};
    return {};
}

/// The object names of the context menu's commands, which the menu shows when the view is right-clicked at `point`.
QStringList contextCommands(RpqView& view, const QPoint& point,
                            qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    QStringList names;
    const auto read_and_close = qvx::testing::answer_as<QMenu>([&names](QMenu& menu) {
        for (const QAction* action : menu.actions())
            if (!action->isSeparator()) names << action->objectName();
        menu.close();
    });
    const auto answer = qvx::testing::ModalAnswer::popup(read_and_close, where);
    view.slotContextMenuRequested(point);
    return names;
}

TEST_F(TextView, OffersMarkingAndPageBreaksForThePlaceRightClicked) {
    const QString path = folder.filePath("text.rpq");
    ASSERT_TRUE(writeTextReport(path));
    // A report window makes the shared commands that the view's context menu offers and sets.
    TestHost host;
    host.open(path);
    ASSERT_TRUE(PgrView::actionsAvailable());
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView* view = harness.view.get();
    // As its report window does before the menu opens.
    QObject::connect(view, &RpqView::signalPrepareActions, view, [view] { view->updateActions(); });
    int line = -1;
    const auto& lines = view->pageLines(1);
    for (int at = 0; at < static_cast<int>(lines.size()) && line < 0; ++at)
        if (lines[at].text == QLatin1String("Result line 0")) line = at;
    ASSERT_GE(line, 0);
    const QPoint word = pointOf(*view, line, 2);
    ASSERT_FALSE(word.isNull());

    const QStringList commands = contextCommands(*view, word);
    EXPECT_TRUE(commands.contains(QStringLiteral("action_mark")) && commands.contains(QStringLiteral("action_unmark")));
    EXPECT_EQ(commands.filter(QStringLiteral("pagebreak")).size(), 4) << commands.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(view->markAction()->text(), QStringLiteral("Mark Word"));
    EXPECT_TRUE(view->markAction()->isEnabled());
    EXPECT_FALSE(view->unmarkAction()->isEnabled()) << "the line has no marks";
    EXPECT_FALSE(PgrView::actionDeletePageBreak->isEnabled());
    EXPECT_EQ(PgrView::actionSelectPage->text(), QStringLiteral("Page 1"));
    contextCommands(*view, QPoint(2, word.y()));
    EXPECT_FALSE(view->markAction()->isEnabled()) << "left of the page";

    struct Case {
        int startLine, startColumn, endLine, endColumn;
        const char* text;
        bool enabled;
    };
    for (const Case& c : {Case{line, 2, line, 6, "Mark Selection", true}, Case{line, 3, line, 3, "Mark Line", true},
                          Case{line, 2, line + 1, 6, "Mark Selection", false}}) {
        SCOPED_TRACE(c.text);
        view->setSelection({1, c.startLine, c.startColumn, true}, {1, c.endLine, c.endColumn, true}, 3);
        contextCommands(*view, word);
        EXPECT_EQ(view->markAction()->text(), QLatin1String(c.text));
        EXPECT_EQ(view->markAction()->isEnabled(), c.enabled);
    }
}

TEST_F(TextView, KeepsThreePagesAndReplacesTheLeastUsed) {
    const QString path = folder.filePath("text.rpq");
    ASSERT_TRUE(writeTextReport(path));
    PgrDoc document;
    ASSERT_TRUE(document.openDocument(path));
    PrintLayout print(&document, &printer);
    RpqView view(&document, nullptr, "top_rpqview");
    view.initView(nullptr, &print);
    view.formatPages(nullptr, nullptr);
    ASSERT_EQ(view.pageCount(), 3);
    const std::vector<RpqPageLine> second = view.pageLines(2);
    view.pageLines(1);
    view.pageLines(1);
    view.pageLines(3);
    // Slot 0 holds page 2 with no use since, slot 1 page 1 with two: page 2 is rebuilt the same.
    EXPECT_EQ(view.pageLines(2).size(), second.size());
    EXPECT_TRUE(view.pageLines(4).empty());
    EXPECT_TRUE(view.pageLines(-1).empty());
    EXPECT_EQ(view.lineRecord(2, 0)->text, second.front().text);
    EXPECT_EQ(view.lineRecord(2, 10000), nullptr);
}

class TextViewInput : public TextView {
  protected:
    void SetUp() override {
        ASSERT_TRUE(writeTextReport(folder.filePath("text.rpq")));
        ASSERT_TRUE(document.openDocument(folder.filePath("text.rpq")));
        print = std::make_unique<PrintLayout>(&document, &printer);
        view = std::make_unique<RpqView>(&document, nullptr, "top_rpqview");
        view->resize(900, 700);
        view->initView(nullptr, print.get());
        view->show();
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        ASSERT_EQ(view->pageCount(), 3);
    }
    /// The line of page 1 whose text is `text`.
    int lineOf(const QString& text) {
        const auto& lines = view->pageLines(1);
        for (int at = 0; at < static_cast<int>(lines.size()); ++at)
            if (lines[at].text == text) return at;
        return -1;
    }

    /// Asks for the tip of the line of page 1 whose text is `text`, with the pointer at the viewport's `x`.
    void hover(const QString& text, int x) {
        const int line = lineOf(text);
        EXPECT_GE(line, 0);
        const int y = view->lineOffset(1, line) + 20 - view->verticalScrollBar()->value() +
                      view->scaled(static_cast<int>(std::lround(print->mmToY(print->useableTopMM())))) + 2;
        QHelpEvent event(QEvent::ToolTip, QPoint(x, y), view->viewport()->mapToGlobal(QPoint(x, y)));
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    /// The line tip the view shows, if any.
    QWidget* shownTip() const {
        for (QWidget* child : view->findChildren<QWidget*>())
            if (child->windowType() == Qt::ToolTip && child->isVisible()) return child;
        return nullptr;
    }

    PgrDoc document;
    std::unique_ptr<PrintLayout> print;
    std::unique_ptr<RpqView> view;
};

TEST_F(TextViewInput, FindsTheWordAtTheCursor) {
    struct Case {
        const char* text;
        int column;
        const char* word;
        int start;
    };
    for (const Case& c : {Case{"alpha   beta", 7, "alpha", 0}, Case{"   alpha beta", 1, "alpha", 3},
                          Case{"alpha   beta", 10, "beta", 8}, Case{"<b>alpha</b> beta", 7, "beta", 6},
                          Case{"     ", 2, "", -1}}) {
        SCOPED_TRACE(c.text);
        view->setCursor(1, 0, c.column, nullptr);
        QString word;
        EXPECT_EQ(view->wordAt(word, QString::fromLatin1(c.text)), c.start);
        if (c.start >= 0) {
            EXPECT_EQ(word, QString::fromLatin1(c.word));
        }
    }
}

TEST_F(TextViewInput, MarksAndUnmarksAWord) {
    const int line = lineOf(QStringLiteral("Result line 3"));
    ASSERT_GE(line, 0);
    view->setCursor(1, line, 8, nullptr);
    view->slotMark();
    EXPECT_EQ(view->markCount(), 1);
    RpqLine* source = view->itemAt(view->cursor(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->marks.size(), 1u);
    EXPECT_EQ(source->marks[0].start, 7);
    EXPECT_EQ(source->marks[0].length, 4);
    view->slotUnmark();
    EXPECT_EQ(view->markCount(), 0);
    EXPECT_TRUE(source->marks.empty());
}

TEST_F(TextViewInput, SelectsByDraggingAndPutsTheEndsInOrder) {
    QWidget* surface = view->viewport();
    const QPoint from(300, 500);
    const QPoint to(150, 300);
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(view->selectionMode(), 3);
    ASSERT_TRUE(view->selectionStart().valid && view->selectionEnd().valid);
    EXPECT_LT(view->selectionStart().line, view->selectionEnd().line);
    EXPECT_EQ(view->selectionStart().line, view->positionAt(to).line);
    EXPECT_TRUE(view->isSelectedLine(1, view->selectionStart().line + 1));
    if (const QString picture = qEnvironmentVariable("PGRVIEW_SELECTION_SCREENSHOT"); !picture.isEmpty())
        surface->grab().save(picture);

    QSignalSpy clicked(view.get(), &TextPageView::signalLineClicked);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(view->selectionMode(), 0);
    EXPECT_FALSE(view->selectionStart().valid);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(TextViewInput, ScrollsByKeys) {
    QScrollBar* bar = view->verticalScrollBar();
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), view->pageStride());
    EXPECT_EQ(view->currentPage(), 2);
    const int before = bar->value();
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), before + bar->singleStep());
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TextViewInput, FitsThePageHeightAndSwitchesTheFontForEveryView) {
    view->setZoom(ZoomMode::fitHeight);
    const double factor = (view->viewport()->height() - 40.0) / view->pageHeight();
    EXPECT_DOUBLE_EQ(view->zoomFactor(), factor);
    EXPECT_EQ(view->pageStride(), static_cast<int>(std::lround(factor * view->pageHeight())) + 20);

    const bool before = RpqView::useArial();
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(RpqView::useArial(), before);
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(RpqView::useArial(), before);
}

/// Whether every character written as two UTF-16 units is whole.
bool holdsNoHalfCharacter(const QString& text) {
    for (int at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return false;
    }
    return true;
}

// A selection within one line that is marked marked half a character at either end.
TEST_F(TextView, ASelectionCopiedOrMarkedHoldsNoHalfOfACharacter) {
    const QString path = folder.filePath("faces.rpq");
    const std::string face = "\xF0\x9F\x98\x80";
    ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [&face](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Faces"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "ab" + face + "cd" + face + "ef"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "0123456789"));
    }));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    const int line = harness.lineWith(1, "ab");
    ASSERT_GE(line, 0);
    const int y = view.lineOffset(1, line) + 20 - view.verticalScrollBar()->value() +
                  view.scaled(static_cast<int>(std::lround(harness.print->mmToY(harness.print->useableTopMM())))) + 2;
    ASSERT_EQ(view.positionAt(QPoint(100, y)).line, line);
    const auto pointAt = [&](int column) {
        for (int x = 0; x < view.viewport()->width(); ++x)
            if (view.positionAt(QPoint(x, y)).column == column) return QPoint(x + 1, y);
        ADD_FAILURE() << "no point of column " << column;
        return QPoint();
    };
    // Columns count UTF-16 units: each face takes columns 2 and 3, 6 and 7. A selection of half a face holds no
    // character, and marks nothing.
    const struct {
        int from, to;
        bool marked;
    } drags[] = {{3, 7, true}, {1, 3, true}, {3, 3 + 1, false}, {7, 2, true}};
    for (const auto& [from, to, marked] : drags) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(from));
        QMouseEvent move(QEvent::MouseMove, pointAt(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(to));
        ASSERT_EQ(view.selectionMode(), 3);
        const QString copied = view.selectedText(false).value_or(QString());
        EXPECT_TRUE(holdsNoHalfCharacter(copied)) << copied.toStdString();
        RpqLine* source = view.itemAt({1, line, from, true}, nullptr, nullptr, nullptr);
        ASSERT_TRUE(source);
        const std::size_t marks = source->marks.size();
        view.slotMark();
        ASSERT_EQ(source->marks.size(), marks + (marked ? 1 : 0));
        if (!marked) continue;
        const RpqMark& mark = source->marks.back();
        EXPECT_TRUE(holdsNoHalfCharacter(source->text.mid(mark.start, mark.length)))
            << mark.start << " " << mark.length;
    }
}

/// `text` as the RTF print writes it: each unit beyond ASCII as a "\\uN " word, a high half of a pair negative.
QString rtfWords(const QString& text) {
    QString words;
    for (const QChar c : text)
        words += c.unicode() > 127 ? QStringLiteral("\\u%1 ").arg(static_cast<short>(c.unicode())) : QString(c);
    return words;
}

// A line, or a table cell, that runs past the page edge is cut there and, for a cell, followed by "...". A character
// the reader sees as one may be written as several units: an emoji outside the basic plane, a letter and its accent,
// an emoji and its skin tone, two emoji joined, a flag's two letters. A cut among them kept the first part, half a
// character or an "e" without its accent or a thumb without its tone. Each is shown whole or not at all.
TEST_F(TextView, APrintedLineOrCellCutAtThePageEdgeKeepsEachCharacterWhole) {
    for (const char* character : {"\xF0\x9F\x98\x80", "e\xCC\x81", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                  "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}) {
        const QString whole = QString::fromUtf8(character);
        SCOPED_TRACE(whole.toStdString());
        const auto lines = [character](qvx::report::ReportWriter& writer) {
            writer.write(text_line_record(text_line, 2, 0, 0, 0, "Lines"));
            for (int before = 70; before <= 100; ++before)
                writer.write(text_line_record(text_line, 1, 0, 0, 0, std::string(before, 'w') + character + "z"));
        };
        const auto cells = [character](qvx::report::ReportWriter& writer) {
            writer.write(text_line_record(text_line, 2, 0, 0, 0, "Cells"));
            writer.write({'r', 0, {1, 300, 0, 0, 1, 1, 1}, {}, {}, {}});
            writer.write(textLine(32, ""));
            for (int before = 60; before <= 110; ++before)
                writer.write(textLine(5, std::string(before, 'w') + character + character + std::string(30, 'z'), 0, 1));
        };
        const std::pair<const char*, std::function<void(qvx::report::ReportWriter&)>> reports[] = {{"lines", lines},
                                                                                                   {"cells", cells}};
        for (const auto& [name, write] : reports) {
            SCOPED_TRACE(name);
            const QString path = folder.filePath(QStringLiteral("%1.rpq").arg(name));
            ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", write));
            TextViewHarness harness(path);
            ASSERT_TRUE(harness.opened);
            const QString rtf =
                rtfOfFirstPage(*harness.view, *harness.print, folder.filePath(QStringLiteral("%1.rtf").arg(name)));
            const int shown = rtf.count(rtfWords(whole));
            EXPECT_GT(shown, 0);
            // No unit of it stands anywhere but in the character whole, and its first part never alone.
            for (const QChar unit : whole) {
                if (unit.unicode() > 127) {
                    EXPECT_EQ(rtf.count(rtfWords(unit)), shown * rtfWords(whole).count(rtfWords(unit)));
                }
            }
            EXPECT_EQ(rtf.count("w" + rtfWords(whole.left(whole.front().isHighSurrogate() ? 2 : 1))),
                      rtf.count("w" + rtfWords(whole)));
        }
    }
}

TEST_F(TextView, MarksAWordOfAWrappedLineInItsOwnPiece) {
    const QString path = folder.filePath("wrapped.rpq");
    std::string words;
    for (int word = 0; word < 30; ++word) words += "word" + std::string(word < 10 ? "0" : "") + std::to_string(word) + " ";
    ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [&words](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Wrapped"));
        writer.write(text_line_record(text_line, 1, 0, 0x4, 0, words));
    }));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    const auto& lines = view.pageLines(1);
    const int first = harness.lineWith(1, "word00");
    ASSERT_GE(first, 0);
    ASSERT_LT(first + 1, static_cast<int>(lines.size()));
    const RpqPageLine second = lines[first + 1];
    ASSERT_EQ(second.source, lines[first].source) << "the line wraps";
    ASSERT_GT(second.column, 0);

    view.setCursor(1, first + 1, 2, nullptr);
    view.slotMark();
    ASSERT_EQ(second.source->marks.size(), 1u);
    EXPECT_EQ(second.source->marks.front().start, second.column) << "the piece's first word, counted in the line";
    EXPECT_EQ(second.source->marks.front().length, 6);
    EXPECT_EQ(words.substr(second.column, 6), second.text.left(6).toStdString());

    // The mark shows on its own piece only: every row that shows it lies at that piece's line.
    const QImage shot = view.viewport()->grab().toImage();
    int markTop = shot.height(), markBottom = -1, pieceTop = shot.height(), pieceBottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != QColor(255, 255, 127).rgb()) continue;
            markTop = std::min(markTop, y);
            markBottom = std::max(markBottom, y);
        }
        if (view.positionAt({shot.width() / 2, y}).line == first + 1) {
            pieceTop = std::min(pieceTop, y);
            pieceBottom = std::max(pieceBottom, y);
        }
    }
    constexpr int rounding = 4;
    ASSERT_GE(markBottom, 0);
    EXPECT_GE(markTop, pieceTop - rounding);
    EXPECT_LE(markBottom, pieceBottom + rounding);
}

TEST_F(TextViewInput, ZoomsSoThatADraggedRectangleFillsTheView) {
    view->setZoom(100);
    view->slotSetValueVScroll(100);
    QCoreApplication::processEvents();
    const double before = view->zoomFactor();
    const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const QRect band(QPoint(200, 150), QPoint(400, 250));
    // The view as it was when the rectangle was drawn: scroll bars that the zoom brings in make it smaller.
    const QSize shown = view->viewport()->size();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ControlModifier, band.topLeft());
    QTest::mouseMove(view->viewport(), band.bottomRight());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ControlModifier, band.bottomRight());
    QCoreApplication::processEvents();

    const double fill = std::min(double(shown.width()) / band.width(), double(shown.height()) / band.height());
    EXPECT_NEAR(view->zoomFactor(), fill * before, 0.01);
    // The page point at the rectangle's centre is now at the view's centre (page 1: no page strides above).
    const auto pagePoint = [](QPointF atView, QPoint values, double factor) {
        return (atView + QPointF(values) - QPointF(20, 20)) / factor;
    };
    const QPoint after(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const QPointF centreBefore = pagePoint(QRectF(band).center(), scroll, before);
    const QPointF centreAfter = pagePoint(QPointF(shown.width() / 2.0, shown.height() / 2.0), after, view->zoomFactor());
    EXPECT_NEAR(centreAfter.x(), centreBefore.x(), 1.0);
    EXPECT_NEAR(centreAfter.y(), centreBefore.y(), 1.0);
}

TEST_F(TextViewInput, WritesThePageTextIntoAnRtfDocument) {
    const QString rtf = rtfOfFirstPage(*view, *print, folder.filePath("page.rtf"));
    ASSERT_FALSE(rtf.isEmpty());
    EXPECT_TRUE(rtf.contains(QStringLiteral("Error: the shear check fails at x = 2.40 m\\par")));
    // Bold markup becomes a bold group; a printed line is cut after one column more than the page holds.
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b IPE 300}")));
    const QString wide = QString(84, QLatin1Char('w')) + QLatin1Char('z');
    EXPECT_TRUE(rtf.contains(QLatin1Char('\n') + wide.left(print->columnsPerPage(true) + 1) + QStringLiteral("\\par")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("0.30")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("EDIT")));
}

/// The text view's picture of a report of the one line `line`.
QImage shotOfLine(const QString& path, const std::string& line) {
    EXPECT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [&](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 1, 0, 0, 0, line));
    }));
    const TextViewHarness harness(path, -1);
    EXPECT_TRUE(harness.opened);
    return harness.view->viewport()->grab().toImage();
}

TEST_F(TextView, BlanksAtTheEndOfALineAreNotCutOffWithAnEllipsis) {
    // A caption below a row of pictures is padded to its band and indented, so it ends in blanks.
    const std::string caption = "     Figure 1";
    const QImage padded = shotOfLine(folder.filePath("padded.rpq"), caption + std::string(120, ' '));
    const QImage plain = shotOfLine(folder.filePath("plain.rpq"), caption);
    EXPECT_EQ(padded, plain);
    const QImage wide = shotOfLine(folder.filePath("wide.rpq"), caption + std::string(120, 'w'));
    EXPECT_NE(wide, plain) << "the pictures show the lines";
}

TEST_F(TextView, ShowsThePageOnWhichEachEntryOfALinePrinterReportStarts) {
    // Each module of the line printer begins with text, before any page item.
    const QString path = folder.filePath("list.rpq");
    const std::vector<const char*> headings{"Bending list", "Weights", "Summary"};
    ASSERT_TRUE(writeThroughTheLinePrinter(path, headings, 100));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    std::vector<int> modulePages;
    for (RpqNode* node : harness.document.rpqModel()->flatNodes()) {
        SCOPED_TRACE(node->displayText().toStdString());
        view.showNode(node);
        TextViewHarness::settle();
        EXPECT_EQ(view.currentPage(), node->startPage);
        if (!node->is(RpqFlag::module)) continue;
        modulePages.push_back(view.currentPage());
        EXPECT_GE(harness.lineWith(view.currentPage(), headings.at(modulePages.size() - 1)), 0);
    }
    EXPECT_EQ(modulePages, std::vector<int>({1, 3, 5}));
}

TEST_F(TextView, PutsAPagesDrawingOnTheClipboardInsteadOfTheRtfDocument) {
    const QString path = folder.filePath("picture.rpq");
    ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Beam design"));
        drawPicture(writer, {"Elevation"});
    }));
    TextViewHarness harness(path, -1);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    RpqNode* picture = nullptr;
    for (RpqNode* node : rpqFlatten(harness.document.rpqModel()->moduleList().front()))
        if (node->is(RpqFlag::picture)) picture = node;
    ASSERT_TRUE(picture);

    QApplication::clipboard()->clear();
    const QString file = folder.filePath("picture.rtf");
    ASSERT_TRUE(startRtf(view, file));
    QImage sheet(800, 1100, QImage::Format_RGB32);
    {
        QVX_QT_Painter painter(&sheet);
        painter.setPrinting(true);
        for (int page = 1; page <= view.pageCount(); ++page) view.printPage(painter, page, nullptr);
        harness.print->setPainter(nullptr);
    }
    endRtf(view);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.width(), static_cast<int>(pictureWidthMM(*picture) / 25.4 * 300));
    EXPECT_EQ(copied.height(), static_cast<int>(pictureHeightMM(*picture) / 25.4 * 300));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(written.readAll());
    EXPECT_TRUE(rtf.contains(QStringLiteral("Beam design")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\pict")));
}

TEST_F(TextViewInput, ShowsALineWiderThanThePageInATip) {
    hover(QStringLiteral("Result line 0"), 400);
    EXPECT_EQ(shownTip(), nullptr);
    const int columns = print->columnsPerPage(true);
    hover(QString(84, QLatin1Char('w')) + QLatin1Char('z'), 400);
    EXPECT_EQ(shownTip() != nullptr, 85 > columns);
}

// A view partly past the screen's edge shows the tip of a line wider than the page wholly on the screen, however
// near the edge the pointer is.
TEST_F(TextViewInput, ShowsALinesTipWithinTheScreenNearItsEdges) {
    const QRect screen = view->screen()->availableGeometry();
    const QString line = QString(84, QLatin1Char('w')) + QLatin1Char('z');
    ASSERT_GT(85, print->columnsPerPage(true)) << "the line needs a tip";
    const struct {
        const char* what;
        int pointerFromLeft;
    } cases[] = {
        {"the pointer near the screen's right edge", screen.width() - 40},
        {"the pointer at the screen's left edge", 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        constexpr int hovered = 400;  // the viewport's x under the pointer
        const QPoint at(screen.left() + each.pointerFromLeft - hovered, screen.top() + 100);
        view->move(at);
        ASSERT_TRUE(qvx::testing::wait_for("the view to move", [&] { return view->pos() == at; }));
        hover(line, hovered);
        const QWidget* tip = shownTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(screen.contains(QRect(tip->pos(), tip->size())))
            << tip->x() << ", " << tip->y() << " (" << tip->width() << " x " << tip->height() << ")";
    }
}

}  // namespace

namespace {

/// The x of every dark pixel in the rows of `line` of the view's first page, where the page's last row is light.
std::vector<int> inkOf(RpqView& view, const QImage& shot, int line) {
    std::vector<int> ink;
    for (int y = 0; y < shot.height(); ++y) {
        if (view.positionAt({shot.width() / 2, y}).line != line)
            continue;
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128 && qGray(shot.pixel(x, shot.height() - 2)) >= 128)
                ink.push_back(x);
    }
    return ink;
}

int inkRight(RpqView& view, const QImage& shot, int line) {
    const std::vector<int> ink = inkOf(view, shot, line);
    return ink.empty() ? -1 : *std::max_element(ink.begin(), ink.end());
}

}  // namespace

// The layout counts a tab as one column, and so does the view: a line holding tabs was measured with the font's
// tab stops, which made it many times wider than its columns, and it was squeezed to a strip no one could read.
TEST_F(TextView, ALineWithTabsIsDrawnAsWideAsItsColumns) {
    std::string tabs;
    for (int group = 0; group < 20; ++group)
        tabs += "ab\tc";
    const std::string plain(tabs.size(), 'x');
    const QString path = folder.filePath("tabs.rpq");
    ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [&](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 1, 0, 0, 0, plain));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, tabs));
    }));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    const int plainLine = harness.lineWith(1, "xxxx");
    ASSERT_GE(plainLine, 0);
    for (const QSize size : {QSize(1400, 1100), QSize(700, 900)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        QApplication::processEvents();
        const QImage shot = view.viewport()->grab().toImage();
        const int plainRight = inkRight(view, shot, plainLine);
        const int tabsRight = inkRight(view, shot, plainLine + 1);
        ASSERT_GT(plainRight, 0);
        EXPECT_NEAR(tabsRight, plainRight, 0.05 * plainRight) << "as far as a line of as many characters";
    }
}

// A line is laid out in columns from the left, whatever its first letter: a table row whose mark was Hebrew or
// Arabic was drawn with the mark and its figures in reverse order, each under another caption ("25.00 6.25 12 4 \u05d0"
// for "\u05d0 4 12 6.25 25.00"), as figures after a right-to-left letter read right to left. Each line with such a
// mark keeps its figures where its Latin twin has them.
TEST_F(TextView, ALineBeginningRightToLeftKeepsItsColumnsInOrder) {
    // Each mark and the columns it takes; a blank gap after it brings every line to 36 columns. A mark in markup is
    // a piece of its own, and the figures after it another.
    const std::pair<std::string, int> marks[] = {{"\xD7\x90", 1},
                                                 {"\xD8\xA8" "2", 2},
                                                 {"\xD7\xA9\xD7\x9C", 2},
                                                 {"<b>\xD7\x90</b>", 1},
                                                 {"<i>\xD8\xA8" "2</i>", 2}};
    constexpr int columns = 36, figures = 5;
    const auto line = [&](const std::string& mark, int width) {
        return mark + std::string(columns - figures - width, ' ') + "6.250";
    };
    const QString path = folder.filePath("rtl.rpq");
    ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [&](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 1, 0, 0, 0, line("y", 1)));
        for (const auto& [mark, width] : marks)
            writer.write(text_line_record(text_line, 1, 0, 0, 0, line(mark, width)));
    }));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    RpqView& view = *harness.view;
    view.resize(1400, 1100);
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    const int latin = harness.lineWith(1, "6.250");
    ASSERT_GE(latin, 0);
    const std::vector<int> twin = inkOf(view, shot, latin);
    ASSERT_FALSE(twin.empty());
    const int left = *std::min_element(twin.begin(), twin.end());
    const double column = double(*std::max_element(twin.begin(), twin.end()) - left) / columns;
    for (int at = 1; at <= int(std::size(marks)); ++at) {
        SCOPED_TRACE(marks[at - 1].first);
        const std::vector<int> ink = inkOf(view, shot, latin + at);
        ASSERT_FALSE(ink.empty());
        // The mark stands in the first two columns, the figures in the last five, the gap between them empty.
        const auto inGap = std::count_if(ink.begin(), ink.end(), [&](int x) {
            return x > left + 2.5 * column && x < left + (columns - figures - 0.5) * column;
        });
        EXPECT_EQ(inGap, 0);
        EXPECT_GT(*std::max_element(ink.begin(), ink.end()), left + (columns - 1) * column);
    }
    // On paper too, where a line's direction was taken from its first letter: the figures of every row stand where
    // those of the Latin one do, as the PDF tools read them, and the marks before them.
    const QString pdf = folder.filePath("rtl.pdf");
    harness.printer.setOutputFileName(pdf);
    {
        QVX_QT_Painter painter(&harness.printer);
        painter.setPrinting(true);
        painter.setViewport(0, 0, harness.printer.width(), harness.printer.height());
        painter.setWindow(0, 0, view.pageWidth(), view.pageHeight());
        ASSERT_TRUE(view.printPage(painter, 1, nullptr));
    }
    // The mark before its figures, and on our own page the figures within a third of a column of the Latin row's: the
    // letters of the fonts that draw Hebrew and Arabic are a little wider.
    const auto expectFiguresAfterTheirMarks = [&](const QString& pdf, std::optional<double> tolerance) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(tool.waitForFinished(30000));
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
        struct Word {
            double x, y;
            QString text;
        };
        std::vector<Word> words;
        for (auto found = word.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            words.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3)});
        }
        std::map<double, double> figureOfRow;
        for (const Word& at : words)
            if (at.text == QLatin1String("6.250")) figureOfRow[at.y] = at.x;
        ASSERT_EQ(figureOfRow.size(), std::size(marks) + 1);
        const double latinFigures = figureOfRow.begin()->second;
        for (const Word& at : words) {
            if (!figureOfRow.count(at.y)) continue;
            SCOPED_TRACE(at.text.toStdString());
            if (at.text != QLatin1String("6.250")) {
                EXPECT_LT(at.x, figureOfRow[at.y]) << "the mark before its figures";
            } else if (tolerance) {
                EXPECT_NEAR(at.x, latinFigures, *tolerance);
            }
        }
    };
    expectFiguresAfterTheirMarks(pdf, 2.0);
    // In the RTF document too, as a word processor lays it out: the line was written as the report holds it, and read
    // right to left from its mark. The word processor draws the blanks after a Hebrew letter in a font of its own
    // choice, narrower than the page's, so only the order is checked there.
    QDir(folder.path()).mkdir(QStringLiteral("rtf"));
    const QString rtf = folder.filePath("rtf/rtl.rtf");
    ASSERT_FALSE(rtfOfFirstPage(view, *harness.print, rtf).isEmpty());
    QProcess office;
    office.start(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                             QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                             folder.filePath("rtf"), rtf});
    ASSERT_TRUE(office.waitForFinished(120000));
    expectFiguresAfterTheirMarks(folder.filePath("rtf/rtl.pdf"), std::nullopt);
}

namespace {

/// The text of an RTF document a line a paragraph, as a reader of the format takes it: "\\uN " words as their UTF-16
/// unit, escaped characters as themselves, other control words and the group braces dropped.
QStringList rtfTextLines(const QString& rtf) {
    QStringList lines{QString()};
    for (int at = 0; at < rtf.size();) {
        const QChar c = rtf[at];
        if (c != QLatin1Char('\\')) {
            if (c != QLatin1Char('{') && c != QLatin1Char('}') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                lines.back() += c;
            ++at;
            continue;
        }
        if (at + 1 < rtf.size() && !rtf[at + 1].isLetter()) {
            lines.back() += rtf[at + 1];
            at += 2;
            continue;
        }
        int end = at + 1;
        while (end < rtf.size() && rtf[end].isLetter())
            ++end;
        const QString word = rtf.mid(at + 1, end - at - 1);
        int parameterEnd = end;
        while (parameterEnd < rtf.size() && (rtf[parameterEnd] == QLatin1Char('-') || rtf[parameterEnd].isDigit()))
            ++parameterEnd;
        if (word == QLatin1String("u"))
            lines.back() += QChar(ushort(short(rtf.mid(end, parameterEnd - end).toInt())));
        if (word == QLatin1String("par"))
            lines << QString();
        at = parameterEnd < rtf.size() && rtf[parameterEnd] == QLatin1Char(' ') ? parameterEnd + 1 : parameterEnd;
    }
    return lines;
}

}  // namespace

// A word processor reads a right-to-left letter and the figures after it right to left unless a direction mark
// stands between them, and the RTF print carries such marks. A table row ends its line as a text line does: the rows
// and lines after a row with a Hebrew mark carried a mark too, an invisible character before "12.5" that a
// spreadsheet given the copied text reads as no number. Only lines with right-to-left text carry marks, in each of
// two prints of the page.
TEST_F(TextView, AnRtfPrintMarksDirectionsOnlyInLinesWithRightToLeftText) {
    const QString path = folder.filePath("rtl_table.rpq");
    ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [&](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 1, 0, 0, 0,
                                      "<b><i>\xD7\x90"
                                      "b</i></b>       6.250"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "12.5 after a line"));
        writeTwoColumnCells(writer);
        writer.write(text_line_record(text_line, 3, 0, 0, 1, " Mark               Weight"));
        writer.write(text_line_record(text_line, 1, 0, 0, 2, " \xD7\x90                  6.250"));
        writer.write(text_line_record(text_line, 1, 0, 0, 2, " B                  7.250"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "12.5 after a table"));
    }));
    TextViewHarness harness(path);
    ASSERT_TRUE(harness.opened);
    constexpr QChar leftToRight(0x200E);
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        const QStringList lines = rtfTextLines(rtfOfFirstPage(
            *harness.view, *harness.print, folder.filePath(QStringLiteral("rtl_table%1.rtf").arg(print))));
        SCOPED_TRACE(lines.join('|').replace(leftToRight, "{LRM}").toStdString());
        const auto line = [&](const QString& text) { return lines.filter(text).value(0); };
        // The Hebrew mark of a line and of a row, a mark between it and its figures.
        const QStringList marked = lines.filter("6.250");
        ASSERT_EQ(marked.size(), 2);
        for (const QString& row : marked)
            EXPECT_EQ(row.count(leftToRight), 1);
        for (const char* plain : {"12.5 after a line", "12.5 after a table", "B "}) {
            SCOPED_TRACE(plain);
            ASSERT_FALSE(line(plain).isEmpty());
            EXPECT_FALSE(line(plain).contains(leftToRight));
        }
    }
}

namespace {

/// A report of two lines, the first with a tab between two of its words, shown in a text view.
class WordsOfALine : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder.filePath("words.rpq");
        ASSERT_TRUE(writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
            writer.write(text_line_record(text_line, 1, 0, 0, 0, "alpha\tbeta gamma"));
            writer.write(text_line_record(text_line, 1, 0, 0, 0, "plain words here"));
        }));
        harness = std::make_unique<TextViewHarness>(path);
        ASSERT_TRUE(harness->opened);
    }
    /// The point of the viewport in the middle of `column` of `line` of page 1.
    QPoint at(int line, int column) const {
        RpqView& view = *harness->view;
        const PrintLayout& print = *harness->print;
        const double x = (print.useableLeft() + (column + 0.5) * print.columnWidth()) * view.zoomFactor();
        return {static_cast<int>(std::lround(x)) + 20 - view.horizontalScrollBar()->value(),
                view.lineOffset(1, line) + 20 - view.verticalScrollBar()->value() +
                    view.scaled(static_cast<int>(std::lround(print.mmToY(print.useableTopMM())))) + 3};
    }
    void doubleClick(const QPoint& point) const {
        QWidget* surface = harness->view->viewport();
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, point);
        QMouseEvent twice(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &twice);
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, point);
    }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<TextViewHarness> harness;
};

// A tab shows as a blank, and ends a word as a blank does.
TEST_F(WordsOfALine, ADoubleClickTakesTheWordBetweenTabsAndBlanks) {
    RpqView& view = *harness->view;
    const int line = harness->lineWith(1, "alpha");
    ASSERT_GE(line, 0);
    const struct {
        int column, start, end;
    } cases[] = {{7, 6, 10}, {2, 0, 5}, {5, 0, 5}, {12, 11, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        doubleClick(at(line, c.column));
        ASSERT_EQ(view.positionAt(at(line, c.column)).column, c.column);
        EXPECT_EQ(view.selectionStart().column, c.start);
        EXPECT_EQ(view.selectionEnd().column, c.end);
    }
}

// A drag that ends in the column where it began selects no character: marking it counts no mark.
TEST_F(WordsOfALine, AnEmptySelectionMarksNothing) {
    RpqView& view = *harness->view;
    const int line = harness->lineWith(1, "plain");
    ASSERT_GE(line, 0);
    QWidget* surface = view.viewport();
    const QPoint from = at(line, 3);
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    for (const int down : {2, 5}) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(0, down), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 5));
    ASSERT_EQ(view.selectionMode(), 3);
    ASSERT_EQ(view.selectionStart().column, view.selectionEnd().column);
    ASSERT_EQ(view.selectionStart().line, line);
    view.slotMark();
    EXPECT_EQ(view.markCount(), 0);
    RpqLine* source = view.itemAt(view.cursor(), nullptr, nullptr, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->marks.empty());

    doubleClick(at(line, 7));
    view.slotMark();
    EXPECT_EQ(view.markCount(), 1) << "a word is marked as before";
    ASSERT_EQ(source->marks.size(), 1u);
    EXPECT_EQ(source->marks[0].start, 6);
    EXPECT_EQ(source->marks[0].length, 5);
}

}  // namespace

namespace {
/// The height of the first word of each text in the PDF `pdf`, as the PDF tools read it.
std::map<QString, double> printedWordHeights(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(30000));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::map<QString, double> heights;
    for (auto found = word.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        heights.emplace(match.captured(3), match.captured(2).toDouble() - match.captured(1).toDouble());
    }
    return heights;
}

/// A report of a text line, a picture of 1 x 2 m, which no page holds at full scale, and legend lines.
bool writeReducedPictureReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "plaintext"));
        for (int line = 0; line < 3; ++line)
            writer.write(text_line_record(text_line, stored_legend, 0, 0, 0, "legendtext " + std::to_string(line)));
        writer.attach();
        writer.set_workstation_window({0, 1, 0, 2});
        qvx::q::gks::layer().set_window({0, 1, 0, 1});
        const QVX_Point3d line[] = {{0, 0, 0}, {1, 1, 0}};
        qvx::q::gks::layer().polyline(line);
        writer.update();
        writer.detach();
    });
}

// A printer font set in pixels has no point size of its own. Small legends were then given none and printed as tall as
// the text, and the note under a picture drawn reduced kept the toolkit's default size: both print as they do in the
// font of the same size set in points.
TEST_F(TextView, SmallLegendsAndTheReducedScaleNotePrintAlikeInAPrinterFontSetInPixelsOrInPoints) {
    constexpr int small_legends = 0x1000;
    const int viewFlags = pgrInit.viewFlag();
    pgrInit.setViewFlag(viewFlags | small_legends);
    const QString path = folder.filePath("reduced.rpq");
    ASSERT_TRUE(writeReducedPictureReport(path));
    QFont pixels(QStringLiteral("DejaVu Sans Mono"));
    pixels.setPixelSize(16);
    QFont points(QStringLiteral("DejaVu Sans Mono"));
    points.setPointSizeF(QVX_T_PageLayout::printedPoints(pixels));
    std::map<QString, double> printed[2];
    for (int at = 0; at < 2; ++at) {
        TextViewHarness harness(path, 0x3F);
        ASSERT_TRUE(harness.opened);
        harness.print->setFixedFont(at == 0 ? points : pixels);
        const QString pdf = folder.filePath(QStringLiteral("reduced%1.pdf").arg(at));
        harness.printer.setOutputFileName(pdf);
        {
            QVX_QT_Painter painter(&harness.printer);
            painter.setPrinting(true);
            painter.setViewport(0, 0, harness.printer.width(), harness.printer.height());
            painter.setWindow(0, 0, harness.view->pageWidth(), harness.view->pageHeight());
            for (int page = 1; page <= harness.view->pageCount(); ++page) {
                if (page > 1)
                    harness.printer.newPage();
                ASSERT_TRUE(harness.view->printPage(painter, page, nullptr));
            }
        }
        harness.print->setPainter(nullptr);
        printed[at] = printedWordHeights(pdf);
    }
    pgrInit.setViewFlag(viewFlags);
    for (const char* word : {"plaintext", "legendtext", "reduced"}) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(printed[0].count(word) && printed[1].count(word));
        EXPECT_NEAR(printed[1][word], printed[0][word], 0.1 * printed[0][word]);
    }
    EXPECT_LT(printed[0]["legendtext"], 0.8 * printed[0]["plaintext"]);
    EXPECT_LT(printed[0]["reduced"], printed[0]["plaintext"]);
}

}  // namespace
