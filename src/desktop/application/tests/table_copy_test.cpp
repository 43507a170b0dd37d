#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/clipboard_cells.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/table_widget.h>
#include <screenshots.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Titles A and Bee over the rows (1.5, x) and (22, empty).
struct ExampleTable {
    QVX_QT_TableWidget table{2, 2, nullptr, "t"};

    ExampleTable() {
        table.setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
        table.setHorizontalHeaderItem(1, new QTableWidgetItem("Bee"));
        table.setItem(0, 0, new QTableWidgetItem("1.5"));
        table.setItem(0, 1, new QTableWidgetItem("x"));
        table.setItem(1, 0, new QTableWidgetItem("22"));
    }
};

// Runs `copy` and answers what it put on the clipboard.
template <typename Copy>
QString copied(Copy copy) {
    QApplication::clipboard()->setText("before");
    copy();
    return QApplication::clipboard()->text();
}

TEST(TableCopy, WritesTheTextAndTheSpreadsheetForm) {
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    EXPECT_EQ(table.getMaxTextLength(true), QList<int>({3, 3}));
    EXPECT_EQ(table.getMaxTextLength(false), QList<int>({3, 1}));
    EXPECT_EQ(copied([&] { table.slotCopyClipboardTableWithHead(); }), "  A  Bee\n1.5    x\n 22     ");
    EXPECT_EQ(copied([&] { table.slotCopyClipboardTable(); }), "1.5  x\n 22   ");
    EXPECT_EQ(table.getClipboardExcelString(false, true, ","), "A\tBee\n1,5\tx\n22\t");

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(copied([&] { table.slotCopyExcelTableWithHead(); }), "A\tBee\n1,5\tx\n22\t");
    EXPECT_EQ(copied([&] { table.slotCopyExcelTable(); }), "1,5\tx\n22\t");
    QLocale::setDefault(before);
}

TEST(TableCopy, CopiesEveryCellOfTheSelectedRowsAndColumns) {
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    EXPECT_EQ(copied([&] { table.slotCopyExcelSelection(); }), "") << "no selection copies an empty text";
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    table.setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 1), true);
    EXPECT_EQ(copied([&] { table.slotCopyExcelSelectionWithHead(); }), "A\tBee\n1.5\tx\n22\t");
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 0), true);
    EXPECT_EQ(copied([&] { table.slotCopyClipboardSelection(); }), " 22") << "padded to the whole column";
    EXPECT_EQ(copied([&] { table.slotCopyClipboardSelectionWithHead(); }), "  A\n 22");
}

TEST(TableCopy, KeepsEmptyRowsAndColumnsWithoutTitleInPlace) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
    table.setHorizontalHeaderItem(2, new QTableWidgetItem("C"));
    table.setItem(1, 0, new QTableWidgetItem("1"));
    table.setItem(2, 2, new QTableWidgetItem("3"));
    EXPECT_EQ(table.getClipboardExcelString(false, true, "."), "A\t\tC\n\t\t\n1\t\t\n\t\t3");
    EXPECT_EQ(table.getClipboardTextString(false, true, "."), "A    C\n      \n1     \n     3");

    QVX_QT_TableWidget untitled(1, 1, nullptr, "u");
    untitled.setItem(0, 0, new QTableWidgetItem("v"));
    EXPECT_EQ(untitled.getClipboardExcelString(false, true, "."), "v");
    EXPECT_EQ(QVX_QT_TableWidget(0, 2, nullptr, "e").getClipboardExcelString(false, true, "."), "");
}

// A number's point is written as the decimal point given, with a unit behind it too; a text is no number in a
// spreadsheet and goes as it stands, so that it pastes back unchanged. Every "." became the decimal point, so that
// "C30.5" came back as "C30,5".
TEST(TableCopy, WritesThePointOfANumberAsTheDecimalPointGivenAndTextsAsTheyStand) {
    QVX_QT_TableWidget table(2, 3, nullptr, "t");
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("A.b"));
    table.setItem(0, 0, new QTableWidgetItem("1.2.3"));
    table.setItem(0, 1, new QTableWidgetItem("..."));
    table.setItem(0, 2, new QTableWidgetItem("C30.5"));
    table.setItem(1, 0, new QTableWidgetItem("-1.7e+311"));
    table.setItem(1, 1, new QTableWidgetItem(".5"));
    table.setItem(1, 2, new QTableWidgetItem("12.5 mm"));
    for (const auto& [point, expected] : {std::pair{",", "A.b||\n1.2.3|...|C30.5\n-1,7e+311|,5|12,5 mm"},
                                          {"<>", "A.b||\n1.2.3|...|C30.5\n-1<>7e+311|<>5|12<>5 mm"},
                                          {"", "A.b||\n1.2.3|...|C30.5\n-17e+311|5|125 mm"}}) {
        SCOPED_TRACE(point);
        EXPECT_EQ(table.getClipboardString(false, true, false, "|", true, point), expected);
    }
    // Padded to the widths of the values as they stand, the title keeping its point.
    EXPECT_EQ(table.getClipboardString(false, true, true, "|", true, "<>"),
              "      A.b|   |       \n    1.2.3|...|  C30.5\n-1<>7e+311| <>5|12<>5 mm");
}

// A copy holds what the table shows, in every form, so that it pastes back onto the cells it came from: a hidden
// row or column is left out, and its texts widen no column of the text form.
TEST(TableCopy, CopiesTheRowsAndColumnsShownAndPastesBackOntoThem) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    const QString texts[3][3] = {{"a", "b", "c"}, {"hidden row", "e", "f"}, {"g", "hidden column", "i"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            table.setItem(row, column, new QTableWidgetItem(texts[row][column]));
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem("B"));
    table.setRowHidden(1, true);
    table.setColumnHidden(1, true);
    EXPECT_EQ(copied([&] { table.slotCopyClipboardTable(); }), "a  c\ng  i");
    EXPECT_EQ(copied([&] { table.slotCopyExcelTableWithHead(); }), "A\t\na\tc\ng\ti");
    EXPECT_EQ(table.getMaxTextLength(false), QList<int>({1, 13, 1}));
    ASSERT_TRUE(qvx::testing::show_active(table));
    table.setFocus();
    ASSERT_TRUE(qvx::testing::wait_for("the table to get the focus", [&] { return table.hasFocus(); }));
    table.selectAll();
    EXPECT_EQ(copied([&] { QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier); }), "a\tc\ng\ti");
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(0, 0)).center());
    QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(table.item(row, column)->text(), texts[row][column]) << row << ", " << column;
}

// The spreadsheet form quotes a text holding a tab, a line break or a leading quote, and a paste reads it back as
// the one cell it was: a whole table copied with Ctrl+C and pasted back onto itself is unchanged. The paste split
// such a text at its tab and line break, so the cells after it moved along and the rows below were written over.
TEST(TableCopy, TextsWithTabsLineBreaksAndQuotesPasteBackIntoTheirCells) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    const QString texts[3][3] = {
        {"a", "tab\there", "c"}, {"line 1\nline 2", "e", "\"quoted\" 5\""}, {"g", "h", "crlf\r\nend"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            table.setItem(row, column, new QTableWidgetItem(texts[row][column]));
    ASSERT_TRUE(qvx::testing::show_active(table));
    table.setFocus();
    ASSERT_TRUE(qvx::testing::wait_for("the table to get the focus", [&] { return table.hasFocus(); }));
    table.selectAll();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            table.item(row, column)->setText("-");
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(0, 0)).center());
    QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(table.item(row, column)->text(), texts[row][column]) << row << ", " << column;
}

TEST(TableCopy, CopyThenPasteKeepsEmptyCellsInPlace) {
    ExampleTable example;
    example.table.setItem(0, 0, new QTableWidgetItem(""));
    example.table.slotCopyExcelTable();
    QVX_QT_TableWidget target(2, 2, nullptr, "target");
    target.setCurrentCell(0, 0);
    target.slotPasteClipboard();
    EXPECT_EQ(target.item(0, 0)->text(), "");
    EXPECT_EQ(target.item(0, 1)->text(), "x");
    EXPECT_EQ(target.item(1, 0)->text(), "22");
    EXPECT_EQ(target.item(1, 1)->text(), "");
}

TEST(TableCopy, CopiesTheSelectionWithCtrlCWhileTheTableHasTheFocus) {
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    ASSERT_TRUE(qvx::testing::show_active(table));
    table.setFocus();
    ASSERT_TRUE(qvx::testing::wait_for("the table to get the focus", [&] { return table.hasFocus(); }));
    table.setCurrentCell(1, 0);
    QApplication::clipboard()->setText("before");
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "22");
}

}  // namespace

namespace {

QVX_QT_Settings& settings() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getAppSettings();
}

// Runs `act` on the options dialog that opens while the answer lives; fails at the caller's line when none opens.
qvx::testing::ModalAnswer when_options_open(std::function<void(QDialog&)> act,
                                            qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    const auto shown_then_act = qvx::testing::answer_as<QDialog>([act](QDialog& dialog) {
        EXPECT_TRUE(qvx::testing::exposed(&dialog));
        act(dialog);
    });
    return qvx::testing::ModalAnswer(shown_then_act, where);
}

template <typename Widget>
Widget& in(QDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

// Radio buttons and check boxes take clicks on their indicator and text only.
void click_indicator(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
}

TEST(ConfiguredCopy, CopiesAsChosenInTheDialogAndAgainWithCtrlK) {
    settings().remove("Settings/TableExportDlg");
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    table.activateConfiguredCopyAction(true);
    bool note_shown = false;
    const auto options = when_options_open([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "TableExportDlg");
        EXPECT_EQ(dialog.windowTitle(), "Quorvex: Copy To Clipboard...");
        note_shown = dialog.findChild<QVX_QT_InfoText*>() != nullptr;
        qvx::testing::save_screenshot(dialog, "table_copy_options.png");
        EXPECT_TRUE(in<QAbstractButton>(dialog, "copyExcel").isChecked());
        EXPECT_TRUE(in<QAbstractButton>(dialog, "selectedValues").isChecked());
        EXPECT_TRUE(in<QAbstractButton>(dialog, "headline").isChecked());
        click_indicator(in<QAbstractButton>(dialog, "copyText"));
        click_indicator(in<QAbstractButton>(dialog, "allValues"));
        click_indicator(in<QAbstractButton>(dialog, "dateAndTime"));
        EXPECT_TRUE(in<QAbstractButton>(dialog, "copyText").isChecked());
        EXPECT_FALSE(in<QAbstractButton>(dialog, "copyExcel").isChecked());
        QTest::mouseClick(&in<QPushButton>(dialog, "Button Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(copied([&] { table.slotCopyToClipboard(); }), "  A  Bee\n1.5    x\n 22     ");
    EXPECT_TRUE(note_shown);
    EXPECT_EQ(settings().value("Settings/TableExportDlg/copyText").toString(), "1");
    EXPECT_EQ(settings().value("Settings/TableExportDlg/dateAndTime").toString(), "0");

    QVX_QT_TableWidget later(1, 1, nullptr, "later");
    later.setItem(0, 0, new QTableWidgetItem("2.5"));
    later.activateConfiguredCopyAction(true);
    later.getContextMenu();
    QAction* configured = nullptr;
    for (QAction* action : later.actions()) {
        if (action->shortcut() == QKeySequence("Ctrl+K"))
            configured = action;
    }
    ASSERT_NE(configured, nullptr);
    later.getContextMenu();
    const QList<QAction*> actions = later.actions();
    EXPECT_EQ(std::count_if(actions.begin(), actions.end(),
                            [](QAction* action) { return action->shortcut() == QKeySequence("Ctrl+K"); }),
              1);
    EXPECT_EQ(copied([&] { configured->trigger(); }), "2.5");
}

// OK wrote every option the dialog showed, putting back what another program of the suite had chosen meanwhile for
// options left as they were shown.
TEST(ConfiguredCopy, OkKeepsWhatAnotherProgramChoseMeanwhileForOptionsLeftAsShown) {
    settings().remove("Settings/TableExportDlg");
    settings().sync();
    ExampleTable example;
    const auto options = when_options_open([&](QDialog& dialog) {
        click_indicator(in<QAbstractButton>(dialog, "copyText"));
        const pid_t other = ::fork();
        if (other == 0) {
            QVX_QT_Settings theirs(settings().fileName(), QSettings::IniFormat);
            theirs.setValue("Settings/TableExportDlg/dateAndTime", "1");
            theirs.setValue("Settings/TableExportDlg/headline", "0");
            theirs.sync();
            ::_exit(theirs.status() == QSettings::NoError ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        QTest::mouseClick(&in<QPushButton>(dialog, "Button Ok"), Qt::LeftButton);
    });
    copied([&] { example.table.slotCopyToClipboard(); });
    settings().sync();
    const QSettings file(settings().fileName(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Settings/TableExportDlg/copyText").toString(), "1") << "the option the user changed";
    EXPECT_EQ(file.value("Settings/TableExportDlg/dateAndTime").toString(), "1");
    EXPECT_EQ(file.value("Settings/TableExportDlg/headline").toString(), "0");
    settings().remove("Settings/TableExportDlg");
}

TEST(ConfiguredCopy, CancelledDialogCopiesAndKeepsNothing) {
    settings().remove("Settings/TableExportDlg");
    ExampleTable example;
    bool note_shown = true;
    const auto options = when_options_open([&](QDialog& dialog) {
        note_shown = dialog.findChild<QVX_QT_InfoText*>() != nullptr;
        click_indicator(in<QAbstractButton>(dialog, "copyText"));
        QTest::mouseClick(&in<QPushButton>(dialog, "Button Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(copied([&] { example.table.slotCopyToClipboard(); }), "before");
    EXPECT_FALSE(note_shown);
    EXPECT_FALSE(settings().contains("Settings/TableExportDlg/copyText"));
}

TEST(ConfiguredCopy, CopiesTheSelectionWithTitlesAndDateAtFirst) {
    settings().remove("Settings/TableExportDlg");
    ExampleTable example;
    example.table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 0), true);
    const QStringList lines = copied([&] { example.table.slotCopyConfiguratedToClipboard(); }).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(QDateTime::fromString(lines[0], Qt::TextDate).isValid()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "A");
    EXPECT_EQ(lines[2], "22");
}

// A column title of two lines (a name over its unit), with a tab or a leading quote, goes in quotes in the spreadsheet
// form as a cell does, in the fixed and the configured copy, so that the titles stay one row of one cell a column.
// They went as they stood, so a title of two lines made two rows and the titles no longer stood over their columns.
TEST(TableCopy, QuotesTitlesOfSeveralLinesInTheSpreadsheetForm) {
    settings().remove("Settings/TableExportDlg");
    QVX_QT_TableWidget table(1, 4, nullptr, "t");
    const QString titles[] = {"N\n[kN]", "tab\there", "\"q\" 5", "plain"};
    for (int column = 0; column < 4; ++column) {
        table.setHorizontalHeaderItem(column, new QTableWidgetItem(titles[column]));
        table.setItem(0, column, new QTableWidgetItem(QString::number(column)));
    }
    const QString expected = "\"N\n[kN]\"\t\"tab\there\"\t\"\"\"q\"\" 5\"\tplain\n0\t1\t2\t3";
    EXPECT_EQ(copied([&] { table.slotCopyExcelTableWithHead(); }), expected);
    settings().setValue("Settings/TableExportDlg/allValues", "1");
    settings().setValue("Settings/TableExportDlg/selectedValues", "0");
    settings().setValue("Settings/TableExportDlg/dateAndTime", "0");
    EXPECT_EQ(copied([&] { table.slotCopyConfiguratedToClipboard(); }), expected);
    const qvx::qt::ClipboardCells cells = qvx::qt::clipboard_cells(expected);
    ASSERT_EQ(cells.size(), 2U);
    EXPECT_EQ(cells[0], std::vector<QString>(std::begin(titles), std::end(titles)));
    // The text form, for documents, keeps its titles as they stand.
    EXPECT_EQ(table.getClipboardTextString(false, true, "."), "N\n[kN]  tab\there  \"q\" 5  plain\n     0         1      2      3");
    settings().remove("Settings/TableExportDlg");
}

}  // namespace
