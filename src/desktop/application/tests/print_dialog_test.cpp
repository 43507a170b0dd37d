#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <on_a_screen_of_its_own.h>
#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/application.h>
#include <qvx/qt/date_notification.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/page_numbering.h>
#include <qvx/qt/paper_adaption_dialog.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/print_margins.h>
#include <qvx/qt/printer.h>
#include <screen_bounds.h>
#include <screenshots.h>
#include <shown_text.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>

#include "mesa_driver.h"
#include "qt_tests.h"
#include "scoped_variables.h"
#include "tests/numbered_view.h"

namespace {

using qvx::testing::NumberedView;

QVX_QT_Printer& printer() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getPrinter();
}

template <typename Widget>
Widget* child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QPushButton* button(QWidget& dialog, const QString& text) {
    for (QPushButton* found : dialog.findChildren<QPushButton*>()) {
        if (found->text() == text) {
            return found;
        }
    }
    return nullptr;
}

// Answers the file dialog that printing to PDF opens with `name` in the temporary folder, while it lives.
qvx::testing::ModalAnswer choosing_output_file(const QString& name) {
    return qvx::testing::ModalAnswer::each([name](QWidget* shown) {
        if (auto* files = qobject_cast<QFileDialog*>(shown)) {
            files->findChild<QLineEdit*>("fileNameEdit")->setText(QDir::tempPath() + "/" + name);
            QMetaObject::invokeMethod(files, "accept");
        }
    });
}

// The temporary folder while it lives is a new one that every user may write to, as the system's is.
class SharedTemporaryFolder {
  public:
    SharedTemporaryFolder() { EXPECT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 01777), 0); }

    QString filePath(const QString& name) const { return folder_.filePath(name); }
    QString path() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
    qvx::testing::ScopedVariables variables_{{"TEMP", QFile::encodeName(folder_.path()).constData()},
                                             {"TMPDIR", QFile::encodeName(folder_.path()).constData()}};
};

struct stat status_of(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

QByteArray contents_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class PrintDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        printer().setPageSize(QPageSize(QPageSize::A4));
        printer().setPageOrientation(QPageLayout::Portrait);
        printer().setPrintBlackWhite(true);
        printer().setOutputFileName(QString());
    }
};

// The machine of the tests has no printer, so the dialog offers PDF output only.
TEST_F(PrintDialog, ShowsThePreviewAndTheRangeOfTheView) {
    QWidget window;
    NumberedView view(12, &window);
    view.current_page = 3;
    QVX_QT_PageLayout layout;
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    dialog.setPageLayout(&layout);
    dialog.setPageNumberingEnabled(true);
    dialog.setDateNotificationEnabled(true);
    dialog.setPageAdaptationEnabled(true);
    dialog.setBlackWhiteEnabled(true);
    dialog.setCurrentPageChangeable(true);
    dialog.setPreview(&view);
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: Print");
    EXPECT_TRUE(child<QRadioButton>(dialog, "radio_pdf")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "radio_all")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "radio_current")->isEnabled());
    int from = 0;
    int to = 0;
    dialog.getFromTo(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 12);
    EXPECT_EQ(button(dialog, "Print"), child<QPushButton>(dialog, "Button Ok"));
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    QTest::qWait(50);
    ASSERT_TRUE(qvx::testing::save_screenshot(dialog, "print_dialog.png"));
    EXPECT_EQ(view.painted.back(), 3);
}

TEST_F(PrintDialog, PassesOverTheRangeEditsByKeyboardUntilPagesIsChosen) {
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    auto* from = child<QLineEdit>(dialog, "edit_from");
    auto* pages = child<QRadioButton>(dialog, "radio_pages");
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    dialog.activateWindow();
    ASSERT_TRUE(qvx::testing::active(&dialog));
    from->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(from->hasFocus());
    EXPECT_FALSE(child<QLineEdit>(dialog, "edit_to")->hasFocus());
    EXPECT_FALSE(pages->isChecked());
    from->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(from->hasFocus());
    EXPECT_TRUE(pages->isChecked());
}

// Tab and Shift+Tab pass the range edits by in their own direction while "Pages:" is not chosen, so the keyboard
// reaches every widget of the dialog both ways.
TEST_F(PrintDialog, PassesOverTheRangeEditsBothWays) {
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    auto* from = child<QLineEdit>(dialog, "edit_from");
    auto* to = child<QLineEdit>(dialog, "edit_to");
    dialog.show();
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    // The widgets the keyboard stops at on either side of the two edits.
    QWidget* before = from->previousInFocusChain();
    while (!before->isVisible() || !before->isEnabled() || (before->focusPolicy() & Qt::TabFocus) == 0) {
        before = before->previousInFocusChain();
    }
    QWidget* after = to->nextInFocusChain();
    while (!after->isVisible() || !after->isEnabled() || (after->focusPolicy() & Qt::TabFocus) == 0) {
        after = after->nextInFocusChain();
    }
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(PrintDialog, MovesTheRangeWithThePageOffsetOfTheLayout) {
    QWidget window;
    NumberedView view(12, &window);
    QVX_QT_PageLayout layout;
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    dialog.setPageLayout(&layout);
    dialog.setPreview(&view);
    child<QLineEdit>(dialog, "edit_from")->setText("2");
    child<QLineEdit>(dialog, "edit_to")->setText("5");
    layout.setPageOffset(4);
    int from = 0;
    int to = 0;
    dialog.getFromTo(from, to);
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, 8);
    EXPECT_EQ(printer().fromPage(), 4);
    EXPECT_EQ(printer().toPage(), 15);
}

TEST_F(PrintDialog, RepaintsThePreviewWhenThePageLayoutChanges) {
    QWidget window;
    NumberedView view(12, &window);
    view.current_page = 3;
    QVX_QT_PageLayout layout;
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    dialog.setPageLayout(&layout);
    dialog.setPageNumberingEnabled(true);
    dialog.setDateNotificationEnabled(true);
    dialog.setPreview(&view);
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    QTest::qWait(50);
    auto* first = child<QLineEdit>(dialog, "edit_firstpage");
    const std::function<void()> changes[] = {
        [&] {
            first->setText("4");
            emit first->editingFinished();
        },
        [&] { child<QGroupBox>(dialog, "box_pagenumbering")->setChecked(false); },
        [&] { child<QRadioButton>(dialog, "radio_user")->setChecked(true); },
        [&] { layout.setPageFormat("S. #"); },
    };
    for (const auto& change : changes) {
        const std::size_t before = view.painted.size();
        change();
        EXPECT_TRUE(
            qvx::testing::wait_for("the preview to paint the change", [&] { return view.painted.size() > before; }));
    }
    EXPECT_EQ(view.painted.back(), 3 + 3) << "the current page moves with the page offset";
}

TEST_F(PrintDialog, HandsRangeCopiesAndOrderToThePrinter) {
    struct Case {
        const char* name;
        int range;
        QString from, to;
        QPrinter::PrintRange expected_range;
        int expected_from, expected_to;
    };
    const Case cases[] = {
        {"pages from 0", 2, "0", "4", QPrinter::PageRange, 1, 4},
        {"to below from: the smaller page", 2, "5", "2", QPrinter::PageRange, 2, 2},
        {"to past the largest page number", 2, "3", "99999999999", QPrinter::PageRange, 3, 999999999},
        {"all pages", 0, "", "", QPrinter::AllPages, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
        dialog.setFileName(QDir::tempPath() + "/out");
        dialog.setPrintRange(c.range);
        dialog.setPrintRange(4);
        EXPECT_EQ(dialog.printRange(), c.range);
        if (!c.from.isEmpty()) {
            for (const auto& [name, typed] : {std::pair{"edit_from", c.from}, std::pair{"edit_to", c.to}}) {
                QLineEdit* edit = child<QLineEdit>(dialog, name);
                edit->clear();
                QTest::keyClicks(edit, typed);
            }
        }
        child<QSpinBox>(dialog, "spin_copies")->setValue(2);
        child<QCheckBox>(dialog, "check_order")->setChecked(true);
        QString proposed;
        const auto watcher = qvx::testing::ModalAnswer::each([&](QWidget* window) {
            if (auto* files = qobject_cast<QFileDialog*>(window)) {
                proposed = files->selectedFiles().value(0);
                files->findChild<QLineEdit*>("fileNameEdit")->setText(QDir::tempPath() + "/chosen.pdf");
                QMetaObject::invokeMethod(files, "accept");
            }
        });
        button(dialog, "Print")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(proposed.endsWith("/out.pdf")) << proposed.toStdString();
        EXPECT_EQ(printer().outputFileName(), QDir::tempPath() + "/chosen.pdf");
        EXPECT_EQ(printer().copyCount(), 2);
        EXPECT_EQ(printer().pageOrder(), QPrinter::LastPageFirst);
        EXPECT_EQ(printer().printRange(), c.expected_range);
        if (c.expected_range == QPrinter::PageRange) {
            EXPECT_EQ(printer().fromPage(), c.expected_from);
            EXPECT_EQ(printer().toPage(), c.expected_to);
        }
    }
}

// The range edits show the previewed document's numbers, also from 0 or below, and "Pages:" prints the pages of
// the document that the typed range reaches; a range that begins past its last page is refused with a message.
TEST_F(PrintDialog, PrintsThePagesOfTheDocumentThatTheTypedRangeReaches) {
    struct Case {
        int first, pages;
        QString from, to;
        int expected_from, expected_to;  // both 0: refused
    };
    const Case cases[] = {
        {1, 10, "0", "4", 1, 4},
        {1, 10, "3", "99", 3, 99},
        {5, 10, "-1", "7", 5, 7},
        {-3, 4, "-5", "0", -3, 0},
        {-3, 4, "", "-2", -3, -2},
        {0, 4, "0", "1", 0, 1},
        {-999999999, 3, "-999999999", "-999999998", -999999999, -999999998},
        {999999999, 3, "0", "1000000005", 999999999, 1000000005},
        {1, 10, "50", "60", 0, 0},
        {-3, 4, "1", "2", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pages " << c.first << " on, typed " << c.from.toStdString() << " to "
                                        << c.to.toStdString());
        QWidget window;
        NumberedView view(c.pages, &window);
        view.first_page = c.first;
        view.current_page = c.first;
        printer().setFromTo(0, 0);
        QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
        dialog.setFileName(QDir::tempPath() + "/out");
        dialog.setPreview(&view);
        auto* from = child<QLineEdit>(dialog, "edit_from");
        auto* to = child<QLineEdit>(dialog, "edit_to");
        EXPECT_EQ(from->text(), QString::number(c.first));
        EXPECT_EQ(to->text(), QString::number(c.first + c.pages - 1));
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(qvx::testing::active(&dialog));
        QTest::mouseClick(from, Qt::LeftButton);
        EXPECT_TRUE(child<QRadioButton>(dialog, "radio_pages")->isChecked());
        for (const auto& [edit, typed] : {std::pair{from, c.from}, std::pair{to, c.to}}) {
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed);
        }
        QString refusal;
        const auto watcher = qvx::testing::ModalAnswer::each([&](QWidget* shown) {
            if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                files->findChild<QLineEdit*>("fileNameEdit")->setText(QDir::tempPath() + "/chosen.pdf");
                QMetaObject::invokeMethod(files, "accept");
            }
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                refusal = box->text();
                box->accept();
            }
        });
        button(dialog, "Print")->click();
        if (c.expected_from == 0 && c.expected_to == 0) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for another range";
            EXPECT_TRUE(refusal.contains(QStringLiteral("numbered %1 to %2").arg(c.first).arg(c.first + c.pages - 1)))
                << refusal.toStdString();
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        EXPECT_EQ(printer().printRange(), QPrinter::PageRange);
        EXPECT_EQ(printer().fromPage(), c.expected_from);
        EXPECT_EQ(printer().toPage(), c.expected_to);
    }
}

// A print dialog on a view of numbered pages, the first of them current, printing to a PDF file.
struct DialogOnPages {
    explicit DialogOnPages(int pages) : view(pages, &window) {
        view.current_page = 1;
        dialog.setFileName(QDir::tempPath() + "/out");
        dialog.setPreview(&view);
    }

    // Shows the dialog as the active window.
    void show() {
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(qvx::testing::active(&dialog));
    }

    // Types the range into the two edits by keys, each after clearing it, as the user does.
    void type_range(const char* first, const char* last) {
        auto* from = child<QLineEdit>(dialog, "edit_from");
        QTest::mouseClick(from, Qt::LeftButton);
        for (const auto& [edit, typed] :
             {std::pair{from, first}, std::pair{child<QLineEdit>(dialog, "edit_to"), last}}) {
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed);
        }
    }

    // Turns the paper by a click on the orientation's radio.
    void turn_to(const char* orientation) {
        QTest::mouseClick(child<QRadioButton>(dialog, orientation), Qt::LeftButton);
        ASSERT_TRUE(child<QRadioButton>(dialog, orientation)->isChecked());
    }

    // Prints by the dialog's button; the pages printed are then the printer's range.
    void print() {
        const auto watcher = choosing_output_file("chosen.pdf");
        button(dialog, "Print")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(printer().printRange(), QPrinter::PageRange);
    }

    QWidget window;
    NumberedView view;
    QVX_QT_PrintDialog dialog{&printer(), 0, nullptr, "print_dialog"};
};

// Turning the paper prepares the preview again, which offers the document's whole range: the range the user typed
// stays, as it does across a change of printer, and is the one printed. An edit left empty, or holding only a sign,
// stays so: "Pages:" still prints from the document's first page, or the from page alone.
TEST_F(PrintDialog, KeepsTheTypedRangeWhenThePaperIsTurned) {
    struct Case {
        const char* from;
        const char* to;
        int first;
        int last;
    };
    for (const Case& each : {Case{"3", "7", 3, 7}, Case{"", "7", 1, 7}, Case{"3", "", 3, 3}, Case{"-", "7", 1, 7}}) {
        SCOPED_TRACE(std::string(each.from) + " to " + each.to);
        DialogOnPages pages(12);
        ASSERT_NO_FATAL_FAILURE(pages.show());
        pages.type_range(each.from, each.to);
        for (const char* orientation : {"radio_quer", "radio_hoch", "radio_quer"}) {
            SCOPED_TRACE(orientation);
            ASSERT_NO_FATAL_FAILURE(pages.turn_to(orientation));
            EXPECT_EQ(child<QLineEdit>(pages.dialog, "edit_from")->text(), each.from);
            EXPECT_EQ(child<QLineEdit>(pages.dialog, "edit_to")->text(), each.to);
        }
        pages.print();
        EXPECT_EQ(printer().fromPage(), each.first);
        EXPECT_EQ(printer().toPage(), each.last);
    }
}

// A range typed in reverse prints from the smaller page to it, the one page, whether or not the paper was turned
// before, and the edits show the page printed.
TEST_F(PrintDialog, PrintsTheSmallerPageOfARangeTypedInReverse) {
    const std::vector<std::vector<const char*>> turns = {{}, {"radio_quer"}, {"radio_quer", "radio_hoch"}};
    for (const auto& orientations : turns) {
        SCOPED_TRACE(orientations.size());
        DialogOnPages pages(12);
        ASSERT_NO_FATAL_FAILURE(pages.show());
        pages.type_range("7", "3");
        for (const char* orientation : orientations) {
            ASSERT_NO_FATAL_FAILURE(pages.turn_to(orientation));
        }
        pages.print();
        EXPECT_EQ(printer().fromPage(), 3);
        EXPECT_EQ(printer().toPage(), 3);
        int from = 0;
        int to = 0;
        pages.dialog.getFromTo(from, to);
        EXPECT_EQ(from, 3);
        EXPECT_EQ(to, 3);
    }
}

// The edits show the range printed wherever the typed numbers are moved: a from below the document's first page
// raised to it, a to below the from page raised to that, with or without a turn of the paper; an empty edit stays
// empty.
TEST_F(PrintDialog, ShowsTheRangePrintedWhereTheTypedPagesAreRaised) {
    struct Case {
        const char* from;
        const char* to;
        int first;
        int last;
        const char* shown_from;
        const char* shown_to;
    };
    const Case cases[] = {
        {"0", "0", 1, 1, "1", "1"},  {"-4", "5", 1, 5, "1", "5"}, {"6", "2", 2, 2, "2", "2"},
        {"5", "0", 1, 1, "1", "1"},  {"", "0", 1, 1, "", "1"},    {"3", "", 3, 3, "3", ""},
        {"0", "-3", 1, 1, "1", "1"},
    };
    for (const bool turned : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(testing::Message() << each.from << " to " << each.to << (turned ? ", turned" : ""));
            DialogOnPages pages(12);
            ASSERT_NO_FATAL_FAILURE(pages.show());
            pages.type_range(each.from, each.to);
            if (turned) {
                ASSERT_NO_FATAL_FAILURE(pages.turn_to("radio_quer"));
            }
            pages.print();
            EXPECT_EQ(printer().fromPage(), each.first);
            EXPECT_EQ(printer().toPage(), each.last);
            EXPECT_EQ(child<QLineEdit>(pages.dialog, "edit_from")->text().toStdString(), each.shown_from);
            EXPECT_EQ(child<QLineEdit>(pages.dialog, "edit_to")->text().toStdString(), each.shown_to);
            int from = 0;
            int to = 0;
            pages.dialog.getFromTo(from, to);
            EXPECT_EQ(from, QString(each.shown_from).toInt());
            EXPECT_EQ(to, QString(each.shown_to).toInt());
        }
    }
}

// Each turn cuts the range the user typed to the document's pages as prepared anew on that paper, not the range an
// earlier turn cut: on paper that holds the pages again they all come back.
TEST_F(PrintDialog, CutsTheTypedRangeAnewOnEveryTurnOfThePaper) {
    DialogOnPages pages(12);
    pages.view.landscape_pages = 8;
    ASSERT_NO_FATAL_FAILURE(pages.show());
    pages.type_range("10", "12");
    struct Turn {
        const char* orientation;
        const char* from;
        const char* to;
    };
    for (const Turn& turn : {Turn{"radio_quer", "8", "8"}, Turn{"radio_hoch", "10", "12"}, Turn{"radio_quer", "8", "8"},
                             Turn{"radio_hoch", "10", "12"}}) {
        SCOPED_TRACE(turn.orientation);
        ASSERT_NO_FATAL_FAILURE(pages.turn_to(turn.orientation));
        EXPECT_EQ(child<QLineEdit>(pages.dialog, "edit_from")->text().toStdString(), turn.from);
        EXPECT_EQ(child<QLineEdit>(pages.dialog, "edit_to")->text().toStdString(), turn.to);
    }
    pages.print();
    EXPECT_EQ(printer().fromPage(), 10);
    EXPECT_EQ(printer().toPage(), 12);
}

// The page the user chose with the slider stays chosen when the paper is turned, though the preview prepared anew
// offers the view's own current page, and is the one printed.
TEST_F(PrintDialog, KeepsTheChosenCurrentPageWhenThePaperIsTurned) {
    DialogOnPages pages(12);
    pages.dialog.setCurrentPageChangeable(true);
    ASSERT_NO_FATAL_FAILURE(pages.show());
    auto* slider = pages.dialog.findChild<QVX_QT_AdvancedSlider*>("slider_current");
    ASSERT_NE(slider, nullptr);
    slider->setRangeValue(5);
    emit slider->valueChanged();
    ASSERT_TRUE(child<QRadioButton>(pages.dialog, "radio_current")->isChecked());
    for (const char* orientation : {"radio_quer", "radio_hoch", "radio_quer"}) {
        SCOPED_TRACE(orientation);
        ASSERT_NO_FATAL_FAILURE(pages.turn_to(orientation));
        EXPECT_EQ(slider->getRangeValue(), 5);
    }
    pages.print();
    EXPECT_EQ(printer().fromPage(), 5);
    EXPECT_EQ(printer().toPage(), 5);
}

// "Current Page" is offered for a current page numbered 0 or below in a document numbered so, and prints it.
TEST_F(PrintDialog, OffersTheCurrentPageOfADocumentNumberedFromZeroOrBelow) {
    for (const auto& [first, page] : {std::pair{-3, -2}, std::pair{0, 0}, std::pair{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "page " << page << " of pages from " << first);
        QWidget window;
        NumberedView view(4, &window);
        view.first_page = first;
        view.current_page = page;
        QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
        dialog.setFileName(QDir::tempPath() + "/out");
        dialog.setCurrentPageChangeable(true);
        dialog.setPreview(&view);
        auto* current = child<QRadioButton>(dialog, "radio_current");
        EXPECT_TRUE(current->isEnabled());
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        QTest::mouseClick(current, Qt::LeftButton);
        ASSERT_TRUE(current->isChecked());
        const auto watcher = choosing_output_file("chosen.pdf");
        button(dialog, "Print")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(printer().fromPage(), page);
        EXPECT_EQ(printer().toPage(), page);
    }
}

TEST_F(PrintDialog, StaysOpenWhenTheFileNameIsCancelled) {
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    dialog.show();
    const auto watcher = qvx::testing::ModalAnswer::each([](QWidget* window) {
        if (auto* files = qobject_cast<QFileDialog*>(window)) {
            files->reject();
        }
    });
    button(dialog, "Print")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(PrintDialog, PutsThePrinterBackUnlessTheSetUpWasConfirmed) {
    for (const bool setup : {false, true}) {
        SCOPED_TRACE(setup ? "set-up" : "print");
        printer().setPageOrientation(QPageLayout::Portrait);
        printer().setPrintBlackWhite(true);
        {
            QVX_QT_PrintDialog dialog(&printer(), QVX_QT_PrintDialog::NoOutputChoice, nullptr, "print_dialog");
            dialog.setSetupDialog(setup);
            EXPECT_EQ(dialog.windowTitle(), setup ? "Quorvex: Printer Setup" : "Quorvex: Print");
            child<QRadioButton>(dialog, "radio_quer")->setChecked(true);
            child<QCheckBox>(dialog, "check_blackwhite")->setChecked(false);
            EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Landscape);
            const auto watcher = qvx::testing::ModalAnswer::each([](QWidget* window) {
                if (auto* files = qobject_cast<QFileDialog*>(window)) {
                    // selectFile leaves the name field alone while it has the focus, which it may have got by now.
                    files->findChild<QLineEdit*>("fileNameEdit")->clearFocus();
                    files->selectFile(QDir::tempPath() + "/kept.pdf");
                    QMetaObject::invokeMethod(files, "accept");
                }
            });
            child<QPushButton>(dialog, "Button Ok")->click();
        }
        EXPECT_EQ(printer().pageLayout().orientation(), setup ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(printer().printBlackWhite(), !setup);
    }
}

// OK in the set-up mode names the PDF output without asking. What another user put in the shared temporary folder
// under the plain name beforehand, a link to a file of theirs or a file, stays as it was: the output goes to a new
// owner-only file of its own there, which a print then fills.
TEST_F(PrintDialog, SetUpSendsPdfOutputToANewFileOfItsOwnInTheSharedTemporaryFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "planting another user's files needs root";
    }
    constexpr uid_t other_user = 4001;
    const QByteArray their_text = "their own text";
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link at the plain name" : "a file at the plain name");
        const SharedTemporaryFolder shared;
        const QString theirs = shared.filePath("theirs.pdf");
        const QString plain = shared.filePath("print.pdf");
        for (const QString& file : link ? QStringList{theirs} : QStringList{theirs, plain}) {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write(their_text) == their_text.size());
            made.close();
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), other_user, other_user), 0);
        }
        if (link) {
            ASSERT_EQ(::symlink(QFile::encodeName(theirs).constData(), QFile::encodeName(plain).constData()), 0);
            ASSERT_EQ(::lchown(QFile::encodeName(plain).constData(), other_user, other_user), 0);
        }
        {
            QVX_QT_PrintDialog dialog(&printer(), QVX_QT_PrintDialog::NoOutputChoice, nullptr, "print_dialog");
            dialog.setSetupDialog(true);
            ASSERT_EQ(dialog.outputTo(), 2);
            child<QPushButton>(dialog, "Button Ok")->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
        const QString output = printer().outputFileName();
        EXPECT_EQ(QFileInfo(output).absolutePath(), shared.path());
        EXPECT_TRUE(QFileInfo(output).fileName().contains(QRegExp("^print-.+\\.pdf$"))) << output.toStdString();
        NumberedView view(3);
        printer().setFromTo(1, 3);
        QVX_QT_PreviewWidget::startPrint(&view);
        const struct stat written = status_of(output);
        EXPECT_TRUE(S_ISREG(written.st_mode));
        EXPECT_EQ(written.st_uid, ::geteuid());
        EXPECT_EQ(written.st_mode & 07777, 0600u);
        QProcess info;
        info.start("pdfinfo", {output});
        ASSERT_TRUE(qvx::testing::finishes(info, "pdfinfo"));
        const QString described = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(described.contains(QRegExp("Pages:\\s+3\\n"))) << described.toStdString();
        EXPECT_EQ(S_ISLNK(status_of(plain).st_mode), link);
        EXPECT_EQ(status_of(plain).st_uid, other_user);
        if (link) {
            EXPECT_EQ(QFile::symLinkTarget(plain), theirs);
        }
        EXPECT_EQ(contents_of(plain), their_text);
        EXPECT_EQ(contents_of(theirs), their_text);
        EXPECT_EQ(status_of(theirs).st_uid, other_user);
        printer().setOutputFileName(QString());
    }
}

// Where no file can be made in the temporary folder, OK in the set-up mode says
// so and the dialog stays open; a file name the caller gave outside that folder is used as it is.
TEST_F(PrintDialog, SetUpSaysSoWhereTheTemporaryFolderTakesNoFile) {
    const QTemporaryDir own;
    // A folder in which not even the system's administrator can make a file.
    const QString gone = QStringLiteral("/proc");
    const qvx::testing::ScopedVariables variables{{"TEMP", "/proc"}, {"TMPDIR", "/proc"}};
    QVX_QT_PrintDialog dialog(&printer(), QVX_QT_PrintDialog::NoOutputChoice, nullptr, "print_dialog");
    dialog.setSetupDialog(true);
    dialog.show();
    QString told;
    const auto watcher = qvx::testing::ModalAnswer::each([&](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            told = box->text();
            box->accept();
        }
    });
    child<QPushButton>(dialog, "Button Ok")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(told, "No file for the PDF output can be made in\n" + gone + ".");
    EXPECT_TRUE(printer().outputFileName().isEmpty()) << printer().outputFileName().toStdString();
    dialog.setFileName(own.filePath("report"));
    child<QPushButton>(dialog, "Button Ok")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(printer().outputFileName(), own.filePath("report.pdf"));
    printer().setOutputFileName(QString());
}

// The PDF file proposed for a document is named after the document's file as written where that file is there: a "\"
// is a character of "x\Beam.beam", whose PDF is "x\Beam.pdf" beside it, not "Beam.pdf" in a folder "x" beside it,
// which may hold another document's. A name that names no file is read as a Windows program stores it.
TEST_F(PrintDialog, NamesThePdfAfterTheDocumentsFileAsWritten) {
    const QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    for (const char* existing : {"x\\Beam.beam", "x/Beam.beam", "x/Beam.pdf"}) {
        QFile(folder.filePath(existing)).open(QIODevice::WriteOnly);
    }
    struct Case {
        const char* document;
        const char* pdf;
    };
    for (const Case& c : {Case{"x\\Beam.beam", "x\\Beam.pdf"}, Case{"x\\Gone.beam", "x/Gone.pdf"}}) {
        SCOPED_TRACE(c.document);
        QVX_QT_PrintDialog dialog(&printer(), QVX_QT_PrintDialog::NoOutputChoice, nullptr, "print_dialog");
        dialog.setSetupDialog(true);
        dialog.setFileName(folder.filePath(c.document));
        dialog.show();
        child<QPushButton>(dialog, "Button Ok")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(printer().outputFileName().toStdString(), folder.filePath(c.pdf).toStdString());
        printer().setOutputFileName(QString());
    }
}

TEST_F(PrintDialog, OffersOnlyPdfWithFlagsFiveAndThePaperChoicesWithTwo) {
    QVX_QT_PrintDialog pdf(&printer(), QVX_QT_PrintDialog::NoOutputChoice | QVX_QT_PrintDialog::PdfOnly, nullptr,
                           "print_dialog");
    pdf.show();
    EXPECT_FALSE(child<QGroupBox>(pdf, "box_printer")->isVisible());
    EXPECT_FALSE(child<QPushButton>(pdf, "Button Apply")->isVisible());
    EXPECT_EQ(pdf.outputTo(), 2);

    printer().setPaperSizeAdjustOption(QVX_QT_Printer::AdjustPrinter);
    QVX_QT_PrintDialog adaption(&printer(), QVX_QT_PrintDialog::PaperAdaption, nullptr, "print_dialog");
    EXPECT_EQ(adaption.findChild<QWidget*>("print_preview"), nullptr);
    EXPECT_TRUE(child<QRadioButton>(adaption, "radio_adjustPrinter")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(adaption, "box_preview")->title().startsWith("Pagesize 210 x 297 mm, Portrait"));
    child<QRadioButton>(adaption, "radio_askBeforeAdjust")->setChecked(true);
    EXPECT_EQ(printer().paperSizeAdjustOption(), QVX_QT_Printer::AskBeforeAdjust);
}

// The printer's make and model come from the print system as its administrator named them: shown as they stand, also
// where they look like markup. No printer can be had here, so its label is given such a name as a printer would.
TEST_F(PrintDialog, ShowsAPrintersTypeThatLooksLikeMarkupAsItIs) {
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    auto* type = child<QLabel>(dialog, "label_type");
    for (const QString& name : {QStringLiteral("<b>Office</b> &amp; Co"), QStringLiteral("Laser <img src=x.png> 5"),
                                QStringLiteral("Jet &lt;4&gt;")}) {
        type->setText(name);
        EXPECT_EQ(qvx::testing::shown_in_label(*type), name);
    }
}

TEST_F(PrintDialog, SaysSoWhenThePrinterPropertiesCannotBeReached) {
    QVX_QT_PrintDialog dialog(&printer(), 0, nullptr, "print_dialog");
    QString title;
    QString text;
    const auto watcher = qvx::testing::ModalAnswer::each([&](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    child<QPushButton>(dialog, "button_properties")->click();
    EXPECT_TRUE(title.endsWith("Failed to access printer properties")) << title.toStdString();
    EXPECT_EQ(text, "Please configure your network printer via Windows Control Center.");
}

TEST(PaperAdaptionDialog, AnswersTheChosenOptionOnlyWhenAccepted) {
    struct Case {
        QVX_QT_Printer::PaperSizeAdjustOption given, shown;
    };
    for (const Case c : {Case{QVX_QT_Printer::AdaptedPagesOnly, QVX_QT_Printer::AdaptedPagesOnly},
                         Case{QVX_QT_Printer::AdjustPrinter, QVX_QT_Printer::AdjustPrinter},
                         Case{QVX_QT_Printer::AskBeforeAdjust, QVX_QT_Printer::AdjustPages}}) {
        QVX_QT_PaperAdaptionDialog dialog(nullptr, "dlg");
        dialog.setOption(c.given);
        EXPECT_EQ(dialog.getOption(), c.shown);
    }
    for (const bool accept : {true, false}) {
        QVX_QT_Printer::PaperSizeAdjustOption option = QVX_QT_Printer::AdjustPages;
        const auto watcher = qvx::testing::ModalAnswer::each([accept](QWidget* window) {
            window->findChildren<QRadioButton*>("radio_adjustPrinter").last()->setChecked(true);
            accept ? static_cast<QDialog*>(window)->accept() : static_cast<QDialog*>(window)->reject();
        });
        EXPECT_EQ(QVX_QT_PaperAdaptionDialog::DoDialog(nullptr, "A3 page on A4 paper", option), accept ? 1 : 0);
        // The last of the two radios of that name is "Try to adjust printer".
        EXPECT_EQ(option, accept ? QVX_QT_Printer::AdjustPrinter : QVX_QT_Printer::AdjustPages);
    }
}

// An information text wider or taller than the screen scrolls, so that the dialog and OK stay on the screen.
TEST(PaperAdaptionDialog, StaysOnTheScreenBesideLongTexts) {
    QString tall;
    for (int page = 1; page <= 300; ++page) {
        tall += QStringLiteral("Page %1 is A3, the printer holds A4.\n").arg(page);
    }
    for (const QString& text : {QStringLiteral("Page 3 is A3, the printer holds A4. ").repeated(200), tall}) {
        SCOPED_TRACE(text.size());
        QVX_QT_Printer::PaperSizeAdjustOption option = QVX_QT_Printer::AdjustPages;
        const qvx::testing::ModalAnswer answer([](QWidget* window) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            qvx::testing::expect_on_the_screen(*window);
            static_cast<QDialog*>(window)->accept();
        });
        EXPECT_EQ(QVX_QT_PaperAdaptionDialog::DoDialog(nullptr, text, option), 1);
        // Given the text while it shows, it moves back onto the screen as it grows.
        QVX_QT_PaperAdaptionDialog dialog(nullptr, "paper");
        dialog.setInfoText(QStringLiteral("Page 3 is A3, the printer holds A4."));
        ASSERT_TRUE(qvx::testing::show_active(dialog));
        dialog.setInfoText(text);
        QTest::qWait(50);
        qvx::testing::expect_on_the_screen(dialog);
    }
}

TEST(PageNumbering, WritesTheWidgetsStateIntoTheLayout) {
    QVX_QT_PageLayout layout;
    layout.setPageFlag(1 | 8);
    QVX_QT_PageNumbering numbering(nullptr, "numbering");
    numbering.setEnabled(true);
    numbering.setPageLayout(&layout);
    EXPECT_EQ(numbering.findChild<QRadioButton*>("radio_continous"), nullptr);
    // Without the continuous choice bit 8 checks nothing; loading changed no choice, so nothing is written.
    EXPECT_TRUE(child<QRadioButton>(numbering, "radio_first")->isChecked());
    EXPECT_EQ(layout.getPageFlag(), 1 | 8);

    auto* group = child<QGroupBox>(numbering, "box_pagenumbering");
    group->setChecked(false);
    EXPECT_EQ(layout.getPageFlag(), 8);
    group->setChecked(true);
    child<QRadioButton>(numbering, "radio_nurtext")->setChecked(true);
    EXPECT_EQ(layout.getPageFlag(), 1 | 2);

    auto* first = child<QLineEdit>(numbering, "edit_firstpage");
    first->clear();
    emit first->editingFinished();
    EXPECT_EQ(layout.getPageOffset(), 1);
    first->setText("7");
    child<QLineEdit>(numbering, "edit_format")->setText("S. #");
    int signals_seen = 0;
    QObject::connect(&layout, &QVX_QT_PageLayout::signalDataChanged, [&] { ++signals_seen; });
    emit first->editingFinished();
    EXPECT_EQ(layout.getPageOffset(), 7);
    EXPECT_EQ(layout.getPageFormat(), "S. #");
    EXPECT_EQ(signals_seen, 1);

    QVX_QT_PageNumbering continuous(1, nullptr, "numbering");
    layout.setPageFlag(1 | 8);
    continuous.setPageLayout(&layout);
    EXPECT_TRUE(child<QRadioButton>(continuous, "radio_continous")->isChecked());
    EXPECT_EQ(layout.getPageFlag(), 1 | 8);
}

// Types `typed` over the edit's text as the user does, and leaves the edit with Tab.
void type_over(QLineEdit* edit, const char* typed) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The print dialog over twelve numbered pages, shown with its page numbering open to the user.
struct NumberingDialog {
    QWidget window;
    NumberedView view{12, &window};
    QVX_QT_PageLayout layout;
    QVX_QT_PrintDialog dialog{&printer(), 0, nullptr, "print_dialog"};

    NumberingDialog() {
        dialog.setPageLayout(&layout);
        dialog.setPreview(&view);
    }

    bool show() {
        if (!qvx::testing::show_active(dialog)) {
            return false;
        }
        dialog.findChild<QVX_QT_PageNumbering*>()->setEnabled(true);
        return true;
    }

    // Types a page range as the user does: the range edits are entered with the mouse, since passed by keyboard
    // they hand the focus on.
    void type_range(const char* from, const char* to) {
        for (auto [name, typed] : {std::pair{"edit_from", from}, std::pair{"edit_to", to}}) {
            auto* edit = dialog.findChild<QLineEdit*>(name);
            QTest::mouseClick(edit, Qt::LeftButton);
            type_over(edit, typed);
        }
    }
};

// The first page is typed and left with Tab; the twelve pages then print under the numbers that follow it,
// which a first page near the end of the numbers a printer counts with would carry past their end.
TEST_F(PrintDialog, NumbersThePagesFromTheFirstPageTyped) {
    NumberingDialog shown;
    ASSERT_TRUE(shown.show());
    QVX_QT_PrintDialog& dialog = shown.dialog;
    QVX_QT_PageLayout& layout = shown.layout;
    auto* first = child<QLineEdit>(dialog, "edit_firstpage");
    const struct {
        const char* typed;
        const char* shown;
        int offset;
    } cases[] = {
        {"12", "12", 12},
        {"", "", 1},
        {"-7", "-7", -7},
        {"2147483647", "214748364", 214748364},
        {"99999999999", "999999999", 999999999},
        {"-2147483648", "-214748364", -214748364},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type_over(first, c.typed);
        EXPECT_EQ(first->text(), c.shown);
        EXPECT_EQ(layout.getPageOffset(), c.offset);
        EXPECT_EQ(printer().fromPage(), c.offset);
        EXPECT_EQ(printer().toPage(), c.offset + 11);
    }
}

// A page range typed by the user moves with the first page: one typed far out stays at the end of the numbers
// rather than turning negative.
TEST_F(PrintDialog, MovesATypedRangeWithTheFirstPageWithinTheNumbers) {
    NumberingDialog shown;
    ASSERT_TRUE(shown.show());
    QVX_QT_PrintDialog& dialog = shown.dialog;
    auto* from = child<QLineEdit>(dialog, "edit_from");
    auto* to = child<QLineEdit>(dialog, "edit_to");
    shown.type_range("2147483000", "-2147483000");
    const struct {
        const char* first;
        const char* from;
        const char* to;
    } cases[] = {
        {"999999999", "2147483647", "-1147483002"},
        {"-999999999", "147483649", "-2147483648"},
        {"1", "1147483649", "-1147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        type_over(child<QLineEdit>(dialog, "edit_firstpage"), c.first);
        EXPECT_EQ(from->text(), QString(c.from));
        EXPECT_EQ(to->text(), QString(c.to));
    }
}

// A range edit holding only a sign is no number yet: a move of the first page leaves it as typed rather than
// making a page number of it.
TEST_F(PrintDialog, LeavesAnUnfinishedRangeAsTypedWhenTheFirstPageMoves) {
    NumberingDialog shown;
    ASSERT_TRUE(shown.show());
    QVX_QT_PrintDialog& dialog = shown.dialog;
    auto* from = child<QLineEdit>(dialog, "edit_from");
    auto* to = child<QLineEdit>(dialog, "edit_to");
    shown.type_range("-", "+");
    ASSERT_EQ(from->text(), "-");
    ASSERT_EQ(to->text(), "+");
    for (const char* first : {"5", "-999999999"}) {
        SCOPED_TRACE(first);
        type_over(child<QLineEdit>(dialog, "edit_firstpage"), first);
        EXPECT_EQ(from->text(), "-");
        EXPECT_EQ(to->text(), "+");
    }
}

// A first page holding only a sign is no number yet: the page numbering's other edits, left as the user goes on,
// write their texts and leave the page offset as it was, rather than numbering the pages from 0.
TEST(PageNumbering, KeepsThePageOffsetWhileTheFirstPageIsUnfinished) {
    QVX_QT_PageLayout layout;
    layout.setPageOffset(5);
    QVX_QT_PageNumbering numbering(nullptr, "numbering");
    numbering.setEnabled(true);
    numbering.setPageLayout(&layout);
    ASSERT_TRUE(qvx::testing::show_active(numbering));
    auto* first = child<QLineEdit>(numbering, "edit_firstpage");
    auto* format = child<QLineEdit>(numbering, "edit_format");
    for (const char* sign : {"-", "+"}) {
        SCOPED_TRACE(sign);
        type_over(first, sign);
        type_over(format, "S. #");
        EXPECT_EQ(first->text(), sign);
        EXPECT_EQ(layout.getPageFormat(), "S. #");
        EXPECT_EQ(layout.getPageOffset(), 5);
    }
    type_over(first, "-3");
    EXPECT_EQ(layout.getPageOffset(), -3);
}

TEST(DateNotification, ChoosesTheUsersDateWhenItsEditIsEntered) {
    QVX_QT_PageLayout layout;
    QVX_QT_DateNotification date_line(nullptr, "date");
    date_line.setEnabled(true);
    date_line.setPageLayout(&layout);
    EXPECT_TRUE(child<QRadioButton>(date_line, "radio_calc")->isChecked());
    auto* edit = child<QLineEdit>(date_line, "edit_user");
    QFocusEvent entered(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &entered);
    EXPECT_TRUE(child<QRadioButton>(date_line, "radio_user")->isChecked());
    EXPECT_EQ(layout.getDateFlag(), 9);
    edit->setText("01.02.2026");
    emit edit->editingFinished();
    EXPECT_EQ(layout.getDateText(), "01.02.2026");
    child<QGroupBox>(date_line, "box_datenotification")->setChecked(false);
    EXPECT_EQ(layout.getDateFlag(), 8);
}

TEST(PrintMargins, PutsTheOrientationBackUnlessAccepted) {
    for (const bool accepted : {false, true}) {
        printer().setPageOrientation(QPageLayout::Portrait);
        {
            QVX_QT_PrintMargins margins(nullptr, "margins");
            EXPECT_EQ(margins.leftMargin(), 20);
            EXPECT_EQ(margins.topMargin(), 10);
            child<QRadioButton>(margins, "radio_quer")->setChecked(true);
            EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Landscape);
            child<QSpinBox>(margins, "spin_left")->setValue(25);
            EXPECT_TRUE(margins.isModified());
            margins.setToOk(accepted);
        }
        EXPECT_EQ(printer().pageLayout().orientation(), accepted ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
}

// Margins a layout holds beyond what is typed into the boxes (99 mm) are shown and given back as they are, so that a
// page setup accepted with other changes keeps them.
TEST(PrintMargins, GivesBackMarginsBeyondWhatIsTyped) {
    QVX_QT_PrintMargins margins(nullptr, "margins");
    margins.setMargins(150, 10, 10, 120);
    EXPECT_EQ(margins.leftMargin(), 150);
    EXPECT_EQ(margins.rightMargin(), 10);
    EXPECT_EQ(margins.topMargin(), 10);
    EXPECT_EQ(margins.bottomMargin(), 120);
    EXPECT_EQ(child<QSpinBox>(margins, "spin_left")->text(), " 150 mm ");
    EXPECT_EQ(child<QSpinBox>(margins, "spin_right")->maximum(), 99);
}

// Pictures of the paper choices and the three editors, as the print option pages show them.
TEST(PrintEditors, AreShownForALook) {
    QVX_QT_PaperAdaptionDialog paper(nullptr, "dlg");
    paper.setInfoText("Page 3 is A3, the printer holds A4.");
    paper.setOption(QVX_QT_Printer::AdjustPages);
    paper.show();
    ASSERT_TRUE(qvx::testing::exposed(&paper));
    EXPECT_TRUE(qvx::testing::save_screenshot(paper, "paper_adaption_dialog.png"));

    QVX_QT_PrintDialog adaption(&printer(), QVX_QT_PrintDialog::PaperAdaption, nullptr, "print_dialog");
    adaption.setPaperSizeAdaptionEnabled(true);
    adaption.setInfoText("Page 3 is A3, the printer holds A4.");
    adaption.show();
    ASSERT_TRUE(qvx::testing::exposed(&adaption));
    EXPECT_TRUE(qvx::testing::save_screenshot(adaption, "print_dialog_paper_adaption.png"));

    // The view outlives the editors, whose preview tells it the end.
    NumberedView view(4);
    view.current_page = 1;
    printer().setPageOrientation(QPageLayout::Portrait);
    QWidget page;
    QVX_QT_PageLayout layout;
    auto* numbering = new QVX_QT_PageNumbering(1, &page, "numbering");
    numbering->setEnabled(true);
    numbering->setDralixPAGEEnabled(true);
    numbering->setPageLayout(&layout);
    auto* date_line = new QVX_QT_DateNotification(&page, "date");
    date_line->setEnabled(true);
    date_line->setPageLayout(&layout);
    auto* margins = new QVX_QT_PrintMargins(&page, "margins");
    margins->setPreview(&view);
    auto* grid = new QGridLayout(&page);
    grid->addWidget(numbering, 0, 0);
    grid->addWidget(date_line, 0, 1);
    grid->addWidget(margins, 1, 0, 1, 2);
    page.resize(640, 560);
    page.show();
    ASSERT_TRUE(qvx::testing::exposed(&page));
    QTest::qWait(50);
    EXPECT_TRUE(qvx::testing::save_screenshot(page, "page_layout_editors.png"));
    EXPECT_FALSE(view.painted.empty()) << "the margins preview shows the view's page";
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    auto* application = new QVX_QT_Application("Print Dialog", argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    delete application;
    return result;
}

namespace {

// On a small screen the dialog with every part shown, its preview or its paper choices, still keeps its buttons on
// the screen, its parts scrolled to; where the screen holds it whole nothing scrolls.
TEST_F(PrintDialog, KeepsItsButtonsOnTheScreen) {
    QWidget window;
    NumberedView view(12, &window);
    QVX_QT_PageLayout layout;
    for (const int flags : {0, int(QVX_QT_PrintDialog::PaperAdaption)}) {
        SCOPED_TRACE(flags);
        QVX_QT_PrintDialog dialog(&printer(), flags, nullptr, "print_dialog");
        dialog.setPageLayout(&layout);
        dialog.setPageNumberingEnabled(true);
        dialog.setDateNotificationEnabled(true);
        dialog.setPageAdaptationEnabled(true);
        dialog.setPaperSizeAdaptionEnabled(true);
        dialog.setInfoText("Page 3 is A3, the printer holds A4.");
        dialog.setPreview(&view);
        dialog.show();
        // Shown at the size it keeps: one that grows once shown shows its parts scrolling first.
        const QSize first = dialog.size();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.size(), first);
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.frameGeometry().height(), screen.height());
        for (const QString& text : {QString("Print"), QString("Cancel")}) {
            QPushButton* pressed = button(dialog, text);
            ASSERT_NE(pressed, nullptr) << text.toStdString();
            const QRect shown(pressed->mapToGlobal(QPoint()), pressed->size());
            EXPECT_TRUE(screen.contains(shown))
                << text.toStdString() << " at " << shown.y() << " of " << screen.height();
        }
        // A screen of 1,000 pixels and more holds the whole dialog; on one of 600 its parts scroll.
        const auto bars = dialog.findChildren<QScrollBar*>();
        const bool scrolled =
            std::any_of(bars.begin(), bars.end(), [](const QScrollBar* bar) { return bar->isVisible(); });
        if (screen.height() >= 1000) {
            EXPECT_FALSE(scrolled);
        } else if (screen.height() <= 600) {
            EXPECT_TRUE(scrolled);
        }
        EXPECT_TRUE(
            qvx::testing::save_screenshot(dialog, QString("print_dialog_%1_%2.png").arg(flags).arg(screen.height())));
        QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

// The case above on a screen of 800 by 600 of its own, whatever the display the tests are given: the program runs
// it again there.
TEST(PrintDialogOnASmallScreen, KeepsItsButtonsOnTheScreen) {
    qvx::testing::expect_passing_on_a_screen(800, 600, "PrintDialog.KeepsItsButtonsOnTheScreen", 1);
}

}  // namespace
