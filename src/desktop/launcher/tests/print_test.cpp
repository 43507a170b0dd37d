#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/view.h>
#include <qvx/t/page_layout.h>
#include <qvx/t/print.h>
#include <qvx/t/text_list.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

#include "qt_tests.h"
#include "tests/viewer_stand_in.h"
#include "warning_catcher.h"

namespace {

constexpr int numbered_lines = 500;

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(qvx::testing::finishes(process, program.toStdString()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sizes of the pictures in the PDF file at `pdf`, page by page, as "200x100".
QStringList pdf_picture_sizes(const QString& pdf) {
    QStringList sizes;
    const QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    for (const QString& row : rows.mid(2)) {
        const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
        if (columns.size() > 4)
            sizes << columns.at(3) + "x" + columns.at(4);
    }
    return sizes;
}

// Lines "L0001" ... with a tab; every 37th ends with a form feed, every 91st begins with one.
void fill_numbered(QVX_T_Liste& list, int count = numbered_lines) {
    for (int number = 1; number <= count; ++number) {
        QString text = QStringLiteral("L%1\tT").arg(number, 4, 10, QLatin1Char('0'));
        if (number % 37 == 0)
            text += QChar(12);
        if (number % 91 == 0)
            text.prepend(QChar(12));
        list.Append(list.GetLast(), text);
    }
    list.SetTabSize(8);
}

std::unique_ptr<QVX_QT_Printer> pdf_printer(const QString& file) {
    auto printer = std::make_unique<QVX_QT_Printer>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// A view that hands the print run's steps to a text print engine and keeps the number of pages it
// paginated.
class TextView : public QVX_QT_View {
  public:
    explicit TextView(QVX_T_Print& engine) : QVX_QT_View(nullptr, "text"), engine_(engine) {}
    void createActions(QVX_QT_MainWindow*, int) override {}
    bool preparePrint(QVX_QT_PrintInfo* info) override {
        const bool prepared = engine_.preparePrint(info);
        if (info->todo() == QVX_QT_PrintInfo::Prepare)
            pages = engine_.getTLPages();
        return prepared;
    }
    bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override { return engine_.paint(painter, info); }
    // The step of a print request that sets the printer's page range, before its dialog opens.
    void prepareRange(QVX_QT_Printer& printer) {
        QVX_QT_PrintInfo info;
        info.setPrinter(&printer);
        info.setTodo(QVX_QT_PrintInfo::Prepare);
        preparePrint(&info);
    }

    int pages = -1;

  private:
    QVX_T_Print& engine_;
};

QVX_QT_Printer& application_printer() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getPrinter();
}

class TextPrint : public ::testing::Test {
  protected:
    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder_;
};

// The numbers of the lines "L0001" ... in the order a PDF shows them.
std::vector<int> printed_numbers(const QString& pdf) {
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    std::vector<int> numbers;
    QRegularExpressionMatchIterator found = QRegularExpression(QStringLiteral("L(\\d{4})")).globalMatch(text);
    while (found.hasNext())
        numbers.push_back(found.next().captured(1).toInt());
    return numbers;
}

std::vector<int> one_to(int count) {
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

int pdf_pages(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

// Reads and closes every message box shown while it lives.
struct MessageReader {
    QStringList texts;
    const qvx::testing::ModalAnswer answer = qvx::testing::ModalAnswer::each([this](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            texts << box->text();
            box->accept();
        }
    });
};

/// Whether `texts` is the one message of a run that no line fits on a page.
::testing::AssertionResult says_no_line_fits(const QStringList& texts) {
    const QString run_message = QStringLiteral("Error: Prepare printing failed. Printing aborted.\n\n");
    if (texts.size() == 1 && texts[0].startsWith(run_message) && texts[0].contains(QStringLiteral("No line fits")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << texts.join(QStringLiteral("\n---\n")).toStdString();
}

// Gives the engine the printer font as a defaults file holds it; an empty text keeps the built-in font.
void use_font(QVX_T_Print& engine, const char* stored) {
    QFont font = engine.fixedFont();
    if (*stored) {
        ASSERT_TRUE(font.fromString(QString::fromLatin1(stored)));
    }
    engine.setFixedFont(font);
}

// A print run of `lines` numbered lines to `pdf` through the application's printer, as the print command
// makes it, with the printer's range and options then chosen by `choose`, as in the print dialog; the number of
// pages the engine paginated.
int print_numbered(const QString& pdf, int lines, const std::function<void(QVX_T_Print&)>& setUp,
                   const std::function<void(QVX_QT_Printer&)>& choose = {}) {
    QVX_QT_Printer& printer = application_printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QVX_T_Liste list(QFileInfo(pdf).dir().filePath(QStringLiteral("numbered.dat")));
    fill_numbered(list, lines);
    QFile::remove(pdf);
    printer.setOutputFileName(pdf);
    QVX_T_Print engine(&printer);
    engine.setTL(&list);
    setUp(engine);
    TextView view(engine);
    view.prepareRange(printer);
    if (choose)
        choose(printer);
    QVX_QT_PreviewWidget::startPrint(&view);
    return view.pages;
}

// The numbers of the lines of pages `first` to `last` of a PDF.
std::vector<int> numbers_on_pages(const QString& pdf, int first, int last) {
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(first),
                                                           QStringLiteral("-l"), QString::number(last), pdf,
                                                           QStringLiteral("-")});
    std::vector<int> numbers;
    for (auto found = QRegularExpression(QStringLiteral("L(\\d{4})")).globalMatch(text); found.hasNext();)
        numbers.push_back(found.next().captured(1).toInt());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Sheets of two or four pages take only the pages of the range asked for, in either order: pages 2 to 3 two a sheet
// print the lines that pages 2 and 3 hold one a sheet, and no line of pages 1 or 4.
TEST_F(TextPrint, SheetsOfSeveralPagesHoldOnlyThePagesOfTheRange) {
    const ViewerStandIn viewer;
    const QString whole = path("whole.pdf");
    ASSERT_GE(print_numbered(whole, numbered_lines, [](QVX_T_Print&) {}), 4);
    struct Case {
        int from, to, per_sheet;
        QPrinter::PageOrder order;
    };
    for (const Case& c : {Case{2, 3, 2, QPrinter::FirstPageFirst}, Case{2, 3, 4, QPrinter::LastPageFirst},
                          Case{1, 1, 2, QPrinter::FirstPageFirst}, Case{3, 4, 4, QPrinter::FirstPageFirst}}) {
        SCOPED_TRACE(testing::Message() << "pages " << c.from << " to " << c.to << ", " << c.per_sheet << " a sheet");
        const QString pdf = path("range.pdf");
        print_numbered(pdf, numbered_lines, [](QVX_T_Print&) {}, [&](QVX_QT_Printer& chosen) {
            chosen.setFromTo(c.from, c.to);
            chosen.setPagesPerPage(c.per_sheet);
            chosen.setPageOrder(c.order);
        });
        EXPECT_EQ(numbers_on_pages(pdf, 1, 9), numbers_on_pages(whole, c.from, c.to));
    }
    application_printer().setPagesPerPage(1);
    application_printer().setPageOrder(QPrinter::FirstPageFirst);
}

TEST_F(TextPrint, PrintsEveryLineOnceInOrderUnderEachHeaderAndFrameFlag) {
    for (const int flags : {0, 0x20, 0x2000, 0x2020}) {
        SCOPED_TRACE(flags);
        const QString pdf = path("numbered.pdf");
        const ViewerStandIn viewer;
        const int pages = print_numbered(pdf, numbered_lines, [flags](QVX_T_Print& engine) { engine.setFlags(flags); });
        EXPECT_EQ(viewer.opened, QStringList{pdf});
        EXPECT_GT(pages, 1);
        EXPECT_EQ(pdf_pages(pdf), pages);
        EXPECT_EQ(printed_numbers(pdf), one_to(numbered_lines));
    }
}

// The header takes three rows of a page: a page of four rows holds one line under it, a page of three or
// fewer none, and the run is then refused with a message instead of printing blank pages.
TEST_F(TextPrint, PrintsEveryLineOnSmallPagesAndRefusesPagesWithoutRoomForOne) {
    constexpr int lines = 12;
    const struct {
        int flags;
        int linesPerPage;
        int pages;
    } cases[] = {{0x20, 4, 12}, {0x20, 5, 6},     {0x2020, 4, 12}, {0, 1, 12},     {0, 2, 6},
                 {0, 3, 4},     {0, 4, 3},       {0x2000, 1, 12}, {0x2000, 3, 4},  {0x20, 3, 0},
                 {0x20, 2, 0},  {0x20, 1, 0},    {0x2020, 2, 0},  {0x2020, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.linesPerPage);
        const QString pdf = path("small.pdf");
        MessageReader messages;
        const ViewerStandIn viewer;
        print_numbered(pdf, lines, [&c](QVX_T_Print& engine) {
            engine.setFlags(c.flags);
            engine.setLinesPerPage(c.linesPerPage);
        });
        if (c.pages > 0) {
            EXPECT_EQ(messages.texts, QStringList());
            EXPECT_EQ(pdf_pages(pdf), c.pages);
            EXPECT_EQ(printed_numbers(pdf), one_to(lines));
        } else {
            EXPECT_TRUE(says_no_line_fits(messages.texts));
            EXPECT_TRUE(viewer.opened.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
    }
}

// A printer font so large that only three lines fit leaves no room below the header either.
TEST_F(TextPrint, RefusesAFontSoLargeThatNoLineFitsBelowTheHeader) {
    MessageReader messages;
    const QString pdf = path("large.pdf");
    const ViewerStandIn viewer;
    print_numbered(pdf, 5, [](QVX_T_Print& engine) {
        engine.setFlags(0x20);
        QFont font = engine.fixedFont();
        font.setPointSize(220);
        engine.setFixedFont(font);
        ASSERT_LE(engine.linesPerPage(true), 3);
    });
    EXPECT_TRUE(says_no_line_fits(messages.texts));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A page holds only lines that end on the sheet. A line taller than the sheet below the top margin printed off its
// foot, as a line of 0.7 of the area counted as one; without margins, 2.6 lines a sheet counted three, the third
// below the paper's edge. Pages of such lines are refused, and the others print every line on the sheet.
TEST_F(TextPrint, CountsOnlyLinesThatEndOnTheSheet) {
    const struct {
        int pixels;     // the printer font's size on the printer
        double margin;  // every margin, in mm
        int lines;      // of a page, 0 for none
    } cases[] = {{16000, 10, 0}, {16000, 0, 0}, {4254, 0, 2}, {4254, 10, 2}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.pixels << " px, margins " << each.margin << " mm");
        MessageReader messages;
        const QString pdf = path("tall.pdf");
        const ViewerStandIn viewer;
        int counted = -1;
        print_numbered(pdf, 5, [&each, &counted](QVX_T_Print& engine) {
            QFont font = engine.fixedFont();
            font.setPixelSize(each.pixels);
            engine.setFixedFont(font);
            engine.setFlags(0);
            engine.setMarginsInMM(each.margin, each.margin, each.margin, each.margin);
            engine.setPrinter(&application_printer());
            counted = engine.linesPerPage(true);
        });
        EXPECT_EQ(counted, each.lines);
        if (each.lines == 0) {
            EXPECT_TRUE(says_no_line_fits(messages.texts));
            EXPECT_FALSE(QFileInfo::exists(pdf));
        } else {
            EXPECT_EQ(messages.texts, QStringList());
            EXPECT_EQ(pdf_pages(pdf), (5 + each.lines - 1) / each.lines);
            // Lines of so large a font show only their first characters.
            const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            EXPECT_EQ(text.count(QStringLiteral("L0")), 5) << text.toStdString();
        }
    }
}

// A line counts only the columns that end on the sheet, as a page only the lines. A left margin that left half a
// column counted one and printed pages that showed only half of each line's first character; it is refused as
// margins leaving no room. Without margins, a font of 4.96 columns a sheet counted five.
TEST_F(TextPrint, CountsOnlyColumnsThatEndOnTheSheet) {
    const struct {
        const char* font;
        double left;  // the left margin in mm; the right one is 0, the others 10 mm
        int columns;  // of a line, 0 for none
    } cases[] = {{"Courier New,40,-1,5,50,0,0,0,0,0", 205.5, 0}, {"Courier New,200,-1,5,50,0,0,0,0,0", 0, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.font << ", left margin " << each.left << " mm");
        MessageReader messages;
        const QString pdf = path("wide.pdf");
        const ViewerStandIn viewer;
        int counted = -1;
        print_numbered(pdf, 3, [&each, &counted](QVX_T_Print& engine) {
            use_font(engine, each.font);
            engine.setFlags(0);
            engine.setMarginsInMM(each.left, 0, 10, 10);
            engine.setPrinter(&application_printer());
            counted = engine.columnsPerPage(true);
        });
        EXPECT_EQ(counted, each.columns);
        if (each.columns == 0) {
            EXPECT_EQ(messages.texts.join('|').toStdString(),
                      "Error: Prepare printing failed. Printing aborted.\n\nNo line fits on a page: the margins leave "
                      "no room on the paper. Choose smaller margins.");
            EXPECT_FALSE(QFileInfo::exists(pdf));
        } else {
            EXPECT_EQ(messages.texts, QStringList());
            EXPECT_EQ(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).count(QStringLiteral("L000")), 3);
        }
    }
}

// Margins that take the whole height or width of the sheet leave room for no line: the run says so and prints
// nothing, where it printed 66 lines a page below the paper's edge, or 80 columns beyond its right edge. A margin
// that is no number leaves no room either, where it printed 66 lines or 80 columns at no place.
TEST_F(TextPrint, RefusesMarginsThatLeaveNoRoomForALine) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double left, right, top, bottom;
        int lines, columns;
    } cases[] = {{10, 10, 150, 150, 0, 89},   {10, 10, 148.5, 148.5, 0, 89}, {10, 10, 400, 400, 0, 89},
                 {105, 105, 10, 10, 60, 0},   {10, 200, 10, 10, 60, 0},      {300, 10, 10, 10, 60, 0},
                 {209.9, 0.2, 10, 10, 60, 0}, {150, 150, 150, 150, 0, 0},    {10, 10, nan, 10, 0, 89},
                 {10, 10, 10, nan, 0, 89},    {nan, 10, 10, 10, 60, 0},      {10, inf, 10, 10, 60, 0},
                 {10, 10, -inf, inf, 0, 89}};
    for (const int flags : {0, 0x20}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << ": " << each.left << ", " << each.right << ", "
                                            << each.top << ", " << each.bottom);
            MessageReader messages;
            const QString pdf = path("margins.pdf");
            const ViewerStandIn viewer;
            print_numbered(pdf, 5, [&each, flags](QVX_T_Print& engine) {
                engine.setFlags(flags);
                engine.setMarginsInMM(each.left, each.right, each.top, each.bottom);
                EXPECT_EQ(engine.linesPerPage(true), each.lines);
                EXPECT_EQ(engine.columnsPerPage(true), each.columns);
            });
            EXPECT_TRUE(says_no_line_fits(messages.texts));
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
    }
}

// A sheet of no width or height, as a custom paper size of 0 mm gives it, or one smaller than the margins, holds no
// line: the run says so and writes nothing, where it printed blank pages of the PDF's own size, or 66 lines a page
// off a sheet of 1 mm, and answered success. Its useable area counts no line and no column (on a sheet of no size
// whatever is fixed), where a sheet of no size counted 66 lines and 80 columns.
TEST_F(TextPrint, RefusesASheetOfNoSize) {
    for (const QSizeF paper : {QSizeF(0, 0), QSizeF(0, 297), QSizeF(210, 0), QSizeF(1, 1)}) {
        SCOPED_TRACE(testing::Message() << paper.width() << " x " << paper.height());
        MessageReader messages;
        const QString pdf = path("no_size.pdf");
        const ViewerStandIn viewer;
        print_numbered(
            pdf, 5, [](QVX_T_Print&) {},
            [paper](QVX_QT_Printer& chosen) {
                ASSERT_TRUE(chosen.setPageSize(QPageSize(paper, QPageSize::Millimeter)));
            });
        EXPECT_TRUE(says_no_line_fits(messages.texts));
        EXPECT_TRUE(viewer.opened.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pdf));

        auto printer = pdf_printer(path("no_size_counts.pdf"));
        ASSERT_TRUE(printer->setPageSize(QPageSize(paper, QPageSize::Millimeter)));
        const bool of_no_size = paper.width() == 0 || paper.height() == 0;
        for (const int fixed : of_no_size ? std::vector<int>{0, 40} : std::vector<int>{0}) {
            QVX_T_Print engine(printer.get());
            engine.setLinesPerPage(fixed);
            engine.setColumnsPerPage(fixed);
            EXPECT_EQ(engine.linesPerPage(true), 0) << fixed << " fixed";
            EXPECT_EQ(engine.columnsPerPage(true), 0) << fixed << " fixed";
        }
    }
    application_printer().setPageSize(QPageSize(QPageSize::A4));
}

// A line spacing that is no positive number keeps the last one, and an area or spacing that would count beyond
// any sheet counts at most 9999 lines and columns, where the count was cast from NaN or 1e308 to INT_MIN; an area
// beyond the sheet's foot and edge counts the lines and columns that end on the sheet.
TEST_F(TextPrint, CountsLinesAndColumnsWithinAnySheetWhateverTheMetrics) {
    auto printer = pdf_printer(path("metrics.pdf"));
    QVX_T_Print reference(printer.get());
    const int lines = reference.linesPerPage(true);
    const double line_mm = reference.lineHeightMM();
    ASSERT_GT(lines, 40);
    for (const double spacing : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -1.0}) {
        SCOPED_TRACE(spacing);
        QVX_T_Print engine;
        engine.setLineSpacingFak(spacing);
        engine.setPrinter(printer.get());
        EXPECT_EQ(engine.lineSpacingFak(), 1.12);
        EXPECT_EQ(engine.linesPerPage(true), lines);
        EXPECT_EQ(engine.lineHeightMM(), line_mm);
    }
    QVX_T_Print dense;
    dense.setLineSpacingFak(1e-300);
    dense.setPrinter(printer.get());
    EXPECT_EQ(dense.linesPerPage(false), 9999);
    EXPECT_GT(dense.lineHeightMM(), 0);
    QVX_T_Print vast(printer.get());
    vast.setUseableArea(QRectF(10, 10, 1e308, 1e308));
    const double line = QFontMetricsF(vast.fixedFont(), printer.get()).lineSpacing() * vast.lineSpacingFak();
    EXPECT_EQ(vast.linesPerPage(true), static_cast<int>(printer->height() * (297.0 - 10.0) / 297.0 / line));
    const double column = QFontMetricsF(vast.fixedFont(), printer.get()).horizontalAdvance(QLatin1Char('8'));
    EXPECT_EQ(vast.columnsPerPage(true), static_cast<int>(printer->width() * (210.0 - 10.0) / 210.0 / column));
}

// A printer font whose lines or characters measure nothing or no finite size on the printer, as a defaults file's
// font of infinite or almost no points gives, or a spacing that makes a line's height overflow, prints no line: the
// run says so and writes nothing, where it counted 66 lines or 80 columns a page and printed blank pages as success.
// So does one larger than the font engine draws (in pixels or points), which it measured as small boxes: 316 lines a
// page of nothing.
TEST_F(TextPrint, RefusesAFontOrSpacingThatLeavesLinesWithoutASize) {
    const struct {
        const char* font;  // as a defaults file holds it; empty for the built-in font
        double spacing;
    } cases[] = {{"Courier New,inf,-1,5,50,0,0,0,0,0", 1.12},
                 {"Courier New,1e30,-1,5,50,0,0,0,0,0", 1.12},
                 {"Courier New,0.0001,-1,5,50,0,0,0,0,0", 1.12},
                 {"", 1e308},
                 {"Courier New,-1,100000,5,50,0,0,0,0,0", 1.12},
                 {"Courier New,-1,2147483647,5,50,0,0,0,0,0", 1.12},
                 {"Courier New,5000,-1,5,50,0,0,0,0,0", 1.12}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "font \"" << each.font << "\", spacing " << each.spacing);
        MessageReader messages;
        const QString pdf = path("unmeasured.pdf");
        const ViewerStandIn viewer;
        print_numbered(pdf, 5, [&each](QVX_T_Print& engine) {
            use_font(engine, each.font);
            engine.setLineSpacingFak(each.spacing);
            engine.setPrinter(&application_printer());
            EXPECT_EQ(engine.linesPerPage(true), 0);
        });
        EXPECT_TRUE(says_no_line_fits(messages.texts));
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// The run's message names what leaves no room: margins that take the sheet or leave less than a line of a font that
// fits it, a font too small to print, or one too large for the page. The margins' message was that of a font too
// large, and so was the tiny font's.
TEST_F(TextPrint, SaysWhatLeavesAPageWithoutRoomForALine) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const QString margins =
        QStringLiteral("No line fits on a page: the margins leave no room on the paper. Choose smaller margins.");
    const QString small_font =
        QStringLiteral("No line fits on a page: the printer font is too small to print. Choose a larger printer font.");
    const QString large_font = QStringLiteral("No line fits on a page. Choose a smaller printer font or larger paper.");
    const struct {
        const char* font;  // empty for the built-in font
        std::array<double, 4> margins;
        int flags;
        const QString& message;
    } cases[] = {{"", {10, 10, 150, 150}, 0, margins},
                 {"", {10, 10, 150, 150}, 0x20, margins},
                 {"", {105, 105, 10, 10}, 0x20, margins},
                 {"", {10, 10, nan, 10}, 0, margins},
                 {"", {10, 10, 300, 0}, 0, margins},
                 {"", {20, 190, 10, 10}, 0, margins},
                 {"", {10, 10, 296.9, 0}, 0, margins},
                 {"", {10, 10, 280, 16}, 0x20, margins},
                 {"Courier New,0.0001,-1,5,50,0,0,0,0,0", {10, 10, 10, 10}, 0, small_font},
                 {"Courier New,0.0001,-1,5,50,0,0,0,0,0", {10, 10, 10, 10}, 0x20, small_font},
                 {"Courier New,5000,-1,5,50,0,0,0,0,0", {10, 10, 10, 10}, 0, large_font},
                 {"Courier New,1000,-1,5,50,0,0,0,0,0", {0, 0, 0, 0}, 0, large_font}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "font \"" << each.font << "\", margins " << each.margins[0] << " "
                                        << each.margins[1] << " " << each.margins[2] << " " << each.margins[3]
                                        << ", flags " << each.flags);
        MessageReader messages;
        const QString pdf = path("no_room.pdf");
        const ViewerStandIn viewer;
        print_numbered(pdf, 5, [&each](QVX_T_Print& engine) {
            use_font(engine, each.font);
            engine.setFlags(each.flags);
            engine.setMarginsInMM(each.margins[0], each.margins[1], each.margins[2], each.margins[3]);
            engine.setPrinter(&application_printer());
        });
        const QString shown = messages.texts.join(QStringLiteral("\n---\n"));
        EXPECT_EQ(shown.toStdString(),
                  ("Error: Prepare printing failed. Printing aborted.\n\n" + each.message).toStdString());
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// A sheet of no size holds no line whatever the font: the run asks for larger paper, also where the printer font is
// too small to print, where it asked for a larger font that would not have printed either.
TEST_F(TextPrint, AsksForLargerPaperOnASheetOfNoSizeWhateverTheFont) {
    const QString larger_paper =
        QStringLiteral("No line fits on a page. Choose a smaller printer font or larger paper.");
    for (const char* font : {"", "Courier New,0.0001,-1,5,50,0,0,0,0,0"}) {
        for (const QSizeF paper : {QSizeF(0, 0), QSizeF(0, 297), QSizeF(210, 0)}) {
            SCOPED_TRACE(testing::Message() << "font \"" << font << "\", " << paper.width() << " x " << paper.height());
            MessageReader messages;
            const QString pdf = path("no_size_font.pdf");
            const ViewerStandIn viewer;
            print_numbered(
                pdf, 5,
                [font, paper](QVX_T_Print& engine) {
                    ASSERT_TRUE(application_printer().setPageSize(QPageSize(paper, QPageSize::Millimeter)));
                    use_font(engine, font);
                    engine.setPrinter(&application_printer());
                },
                [paper](QVX_QT_Printer& chosen) {
                    ASSERT_TRUE(chosen.setPageSize(QPageSize(paper, QPageSize::Millimeter)));
                });
            EXPECT_EQ(messages.texts.join(QStringLiteral("\n---\n")).toStdString(),
                      ("Error: Prepare printing failed. Printing aborted.\n\n" + larger_paper).toStdString());
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
    }
    application_printer().setPageSize(QPageSize(QPageSize::A4));
}

// A preview, whose framework says nothing when a view cannot prepare, shows why itself.
TEST_F(TextPrint, APreviewWithoutRoomForALineSaysWhy) {
    const std::pair<int, const char*> cases[] = {
        {3,
         "No line fits on a page: it holds 3 lines, and the header takes 3. Choose a smaller printer font or "
         "larger paper."},
        {1,
         "No line fits on a page: it holds 1 line, and the header takes 3. Choose a smaller printer font or "
         "larger paper."},
    };
    for (const auto& [lines, message] : cases) {
        SCOPED_TRACE(lines);
        QVX_T_Liste list;
        fill_numbered(list, 5);
        QVX_T_Print engine(&application_printer());
        engine.setTL(&list);
        engine.setFlags(0x20);
        engine.setLinesPerPage(lines);
        QVX_QT_PrintInfo info;
        info.setPrinter(&application_printer());
        info.setPreview(true);
        info.setTodo(QVX_QT_PrintInfo::Prepare);
        MessageReader messages;
        EXPECT_FALSE(engine.preparePrint(&info));
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0].toStdString(), message);
    }
}

TEST_F(TextPrint, KeepsTheTableOfPagesByTheRowsPainted) {
    QVX_T_Liste list;
    for (const char* text : {"a\f", "b", "\fc", "d"})
        list.Append(list.GetLast(), text);
    auto printer = pdf_printer(path("pages.pdf"));
    QVX_T_Print engine(printer.get());
    engine.setTL(&list);
    QVX_QT_PrintInfo info;
    info.setPrinter(printer.get());
    info.setTodo(QVX_QT_PrintInfo::Prepare);
    ASSERT_TRUE(engine.preparePrint(&info));
    ASSERT_EQ(engine.getTLPages(), 3);
    EXPECT_EQ(engine.getTPage(0)->text(), QStringLiteral("a\f"));
    EXPECT_EQ(engine.getTPage(1)->text(), QStringLiteral("b"));
    EXPECT_EQ(engine.getTPage(2)->text(), QStringLiteral("\fc"));
    EXPECT_EQ(engine.getTPage(3), nullptr);
    engine.setLinesPerPage(5);
    engine.setFlags(0);
    info.setTodo(QVX_QT_PrintInfo::Prepare);
    list.ClearList();
    for (int line = 0; line < 12; ++line)
        list.Append(list.GetLast(), "x");
    engine.preparePrint(&info);
    EXPECT_EQ(engine.getTLPages(), 3);
    engine.setFlags(0x20);
    engine.preparePrint(&info);
    EXPECT_EQ(engine.getTLPages(), 6);
}

TEST_F(TextPrint, ExpandsTabsToTheNextStopWithAtLeastOneBlank) {
    QVX_T_Liste list;
    list.SetTabSize(8);
    QVX_T_Print engine;
    engine.setTL(&list);
    EXPECT_EQ(engine.expandTabs(QStringLiteral("a\tb")).indexOf(QLatin1Char('b')), 7);
    EXPECT_EQ(engine.expandTabs(QStringLiteral("ab\tc")), QStringLiteral("ab     c"));
    EXPECT_EQ(engine.expandTabs(QStringLiteral("abcdef\tg")), QStringLiteral("abcdef g"));
    EXPECT_EQ(engine.expandTabs(QStringLiteral("abcdefg\th")), QStringLiteral("abcdefg h"));
}

TEST_F(TextPrint, MeasuresA4AndTheDefaultLayout) {
    QVX_T_Print without_printer;
    EXPECT_EQ(without_printer.paperWidthMM(), 210);
    EXPECT_EQ(without_printer.paperHeightMM(), 297);
    EXPECT_EQ(without_printer.linesPerPage(true), 66);
    EXPECT_EQ(without_printer.columnsPerPage(true), 80);
    EXPECT_EQ(without_printer.lineHeightMM(), 297.0 / 66);
    auto printer = pdf_printer(path("a4.pdf"));
    QVX_T_Print engine(printer.get());
    EXPECT_NEAR(engine.paperWidthMM(), 210, 0.5);
    EXPECT_NEAR(engine.layoutWidthMM(), 180, 0.5);
    EXPECT_NEAR(engine.layoutHeightMM(), 277, 0.5);
    engine.setFlags(2048);
    EXPECT_EQ(engine.marginLeftMM(), 10);
    EXPECT_EQ(engine.marginBottomMM(), 10);
    engine.setUseableArea(QRectF(20, 30, 100, 150));
    EXPECT_EQ(engine.useableLeftMM(), 20);
    EXPECT_EQ(engine.useableHeightMM(), 150);
}

TEST_F(TextPrint, GivesThePrintersUnprintableEdgesWithOppositeSignsInMillimetres) {
    auto printer = pdf_printer(path("edges.pdf"));
    printer->setPageMargins(QMarginsF(10, 15, 20, 25), QPageLayout::Millimeter);
    QVX_T_Print engine(printer.get());
    EXPECT_TRUE(printer->fullPage());
    EXPECT_NEAR(engine.offsetLeftMM(), -10, 0.3);
    EXPECT_NEAR(engine.offsetTopMM(), -15, 0.3);
    EXPECT_NEAR(engine.offsetRightMM(), 20, 0.3);
    EXPECT_NEAR(engine.offsetBottomMM(), 25, 0.3);
    const double dots_per_mm = printer->width() / printer->widthMM();
    EXPECT_NEAR(engine.offsetLeft(), 10 * dots_per_mm, dots_per_mm);
    EXPECT_NEAR(engine.offsetBottom(), -25 * dots_per_mm, dots_per_mm);
    QVX_T_Print without_printer;
    EXPECT_EQ(without_printer.offsetRight(), 0);
    EXPECT_EQ(without_printer.offsetRightMM(), 0);
}

TEST_F(TextPrint, ReadsTheLogoOnceForEachPageLayout) {
    const QString logo = path("logo.png");
    const auto save_logo = [&logo](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(logo));
    };
    save_logo(200, 100);
    auto printer = pdf_printer(path("logo.pdf"));
    QVX_T_Print engine(printer.get());
    QVX_T_PageLayout layout;
    layout.setLogoFile(logo);
    ASSERT_TRUE(layout.showLogo());
    engine.updatePageLayout(layout);
    QVX_QT_Painter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    engine.setPainter(&painter);
    engine.drawRpqFrame(1);
    save_logo(50, 100);
    printer->newPage();
    engine.drawRpqFrame(2);
    engine.updatePageLayout(layout);
    printer->newPage();
    engine.drawRpqFrame(3);
    painter.end();
    // The sizes of the pictures of the three pages: the logo is read once, not for every page, and again
    // for a new layout.
    EXPECT_EQ(pdf_picture_sizes(path("logo.pdf")), (QStringList{"200x100", "200x100", "50x100"}));
}

// A logo file that another program replaced by a named pipe, or by a link to one, after the layout had taken it
// was opened as a picture and held the print until something wrote into the pipe. What is no plain file by then
// prints the built-in logo, as a folder in its place does.
TEST_F(TextPrint, PrintsTheBuiltInLogoWhereAPipeTookTheLogosPlace) {
    const QString logo = path("logo.png");
    const QString pipe = path("pipe");
    const QString linked = path("linked pipe");
    for (const QString& made : {pipe, linked})
        ASSERT_EQ(mkfifo(QFile::encodeName(made).constData(), 0600), 0);
    const std::vector<std::pair<const char*, std::function<bool()>>> replacements = {
        {"folder", [&] { return QDir(path(".")).mkdir("logo.png"); }},
        {"pipe", [&] { return QFile::rename(pipe, logo); }},
        {"link to a pipe", [&] { return QFile::link(linked, logo); }},
    };
    std::vector<QStringList> pictures;
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(logo));
        QVX_T_PageLayout layout;
        layout.setLogoFile(logo);
        ASSERT_TRUE(layout.showLogo());
        ASSERT_TRUE(QFile::remove(logo));
        ASSERT_TRUE(replace());
        auto printer = pdf_printer(path("replaced.pdf"));
        QVX_T_Print engine(printer.get());
        engine.updatePageLayout(layout);
        QVX_QT_Painter painter;
        ASSERT_TRUE(painter.begin(printer.get()));
        engine.setPainter(&painter);
        // Lets a print that waits for a writer go on, so that the test ends.
        std::atomic<bool> drawn = false;
        std::atomic<bool> waited = false;
        std::thread writer([&] {
            for (int tenth = 0; tenth < 100 && !drawn; ++tenth)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (drawn)
                return;
            waited = true;
            ::close(::open(QFile::encodeName(logo).constData(), O_WRONLY));
        });
        engine.drawRpqFrame(1);
        drawn = true;
        writer.join();
        painter.end();
        EXPECT_FALSE(waited) << "the print waited for a writer";
        pictures.push_back(pdf_picture_sizes(path("replaced.pdf")));
        QDir(path(".")).rmdir("logo.png");
        QFile::remove(logo);
    }
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].size(), 1);
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);
}

// A logo file of a few hundred kilobytes claiming 81 million pixels was decoded whole for the print, so was a drawing
// of 30 by 20 points showing such a picture. Each is refused with a warning naming it; the page is printed with the
// built-in logo and its frame's lines.
TEST_F(TextPrint, PrintsTheBuiltInLogoWhereTheLogoClaimsTooManyPixels) {
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    const QByteArray drawing =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"30\" height=\"20\"><image width=\"30\" height=\"20\" "
        "xlink:href=\"data:image/png;base64," +
        png.toBase64() + "\"/></svg>";
    for (const auto& [name, bytes] : {std::pair{"huge logo.png", png}, std::pair{"huge logo.svg", drawing}}) {
        SCOPED_TRACE(name);
        const QString logo = path(name);
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const QString pdf = logo + ".pdf";
        QVX_T_PageLayout layout;
        layout.setLogoFile(logo);
        ASSERT_TRUE(layout.showLogo());
        auto printer = pdf_printer(pdf);
        QVX_T_Print engine(printer.get());
        engine.setFlags(0x1 | 0x1000 | 0x2000);
        engine.setNameZeile(QStringLiteral("Office building, level 2"));
        engine.updatePageLayout(layout);
        QStringList warnings;
        {
            const WarningCatcher catcher;
            QVX_QT_Painter painter;
            ASSERT_TRUE(painter.begin(printer.get()));
            engine.setPainter(&painter);
            engine.drawRpqFrame(1);
            painter.end();
            warnings = WarningCatcher::texts();
        }
        const QSize builtin = qvx_qt_pixmap(0, 256).size();
        EXPECT_EQ(pdf_picture_sizes(pdf),
                  QStringList{QStringLiteral("%1x%2").arg(builtin.width()).arg(builtin.height())});
        EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                        .contains(QLatin1String("Office building, level 2")));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.front().contains(logo)) << warnings.front().toStdString();
        EXPECT_TRUE(warnings.front().contains(QLatin1String("more pixels"))) << warnings.front().toStdString();
    }
}

TEST_F(TextPrint, DrawsAFramedPage) {
    QVX_T_Liste list(path("framed.dat"));
    for (int line = 1; line <= 40; ++line)
        list.Append(list.GetLast(), QStringLiteral("Line %1 of the framed page").arg(line));
    auto printer = pdf_printer(path("framed.pdf"));
    QVX_T_Print engine(printer.get());
    engine.setTL(&list);
    engine.setFlags(0x1 | 0x1000 | 0x2000);
    engine.setNameZeile(QStringLiteral("Office building, level 2"));
    engine.setModulZeile(QStringLiteral("Slab design"));
    engine.clearFussZeilen();
    engine.appendFussZeile(QStringLiteral("First foot line of the report"));
    engine.appendFussZeile(QStringLiteral("Second foot line of the report"));
    engine.appendKopfZeile(QStringLiteral("Head line of the frame"));
    QVX_QT_Painter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    engine.setPainter(&painter);
    engine.drawRpqFrame(1);
    // The text goes into the useable area inside the frame, below its head line.
    engine.setUseableArea(
        QRectF(engine.useableLeftMM(), engine.useableTopMM(), engine.useableWidthMM(), engine.useableHeightMM()));
    painter.setFont(engine.fixedFont());
    int row = 1;
    for (QVX_T_Zeile* line = list.GetFirst(); line; line = line->GetNext())
        engine.drawTextLine(0, row++, line->text(), 1);
    painter.end();
    const QString text = run(QStringLiteral("pdftotext"), {path("framed.pdf"), QStringLiteral("-")});
    for (const char* expected : {"Office building, level 2", "Slab design", "First foot line of the report",
                                 "Second foot line of the report", "Head line of the frame", "Line 1 of"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    const QString keep = qEnvironmentVariable("QVX_KEEP_FRAMED_PAGE");
    if (!keep.isEmpty())
        QFile::copy(path("framed.pdf"), keep);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    auto* application = new QVX_QT_Application("Text Print", argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    delete application;
    return result;
}
