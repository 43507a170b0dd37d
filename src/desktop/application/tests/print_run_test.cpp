#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <modes_held_to_owner.h>
#include <pipe_reader.h>
#include <qvx/q/testkit/file_size_limit.h>
#include <qvx/qt/application.h>
#include <qvx/qt/placed_file.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/printer.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

#include "qt_tests.h"
#include "scoped_variables.h"
#include "tests/link_catcher.h"
#include "tests/numbered_view.h"

namespace {

using qvx::testing::NumberedView;
using qvx::testing::PipeReader;
using ToDo = QVX_QT_PrintInfo::ToDo;

QVX_QT_Printer& printer() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getPrinter();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(qvx::testing::finishes(process, program.toStdString()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers of "Page N" in the order that the PDF gives them.
std::vector<int> page_numbers(const QString& file) {
    std::vector<int> numbers;
    const QString text = run("pdftotext", {"-layout", file, "-"});
    for (const QString& word : text.split(QRegExp("\\s+"), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = word.toInt(&ok);
        if (ok) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

// The texts of the message boxes shown while it lives, each box answered with OK.
class MessageCatcher {
  public:
    MessageCatcher()
        : answer_(qvx::testing::ModalAnswer::each([this](QWidget* box) {
              if (auto* shown = qobject_cast<QMessageBox*>(box)) {
                  texts.push_back(shown->text());
                  shown->accept();
              }
          })) {}

    QStringList texts;

  private:
    qvx::testing::ModalAnswer answer_;
};

class PrintRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        file_ = folder_.filePath("pages.pdf");
        printer().setOutputFileName(file_);
        printer().setPageSize(QPageSize(QPageSize::A4));
        printer().setPageOrientation(QPageLayout::Portrait);
        printer().setFromTo(1, 10);
        printer().setPagesPerPage(4);
        printer().setCopyCount(2);
        printer().setPageOrder(QPrinter::FirstPageFirst);
    }
    void TearDown() override {
        printer().setPagesPerPage(1);
        printer().setCopyCount(1);
    }

    QTemporaryDir folder_;
    QString file_;
};

TEST_F(PrintRun, PrintsEachCopyOfAPdfAndEveryPageOnce) {
    ASSERT_EQ(printer().outputFormat(), QPrinter::PdfFormat);
    ASSERT_FALSE(printer().supportsMultipleCopies()) << "PDF output draws its copies itself";
    NumberedView view(10);
    QVX_QT_PreviewWidget::startPrint(&view);
    ASSERT_TRUE(QFile::exists(file_));
    const QString info = run("pdfinfo", {file_});
    EXPECT_TRUE(info.contains(QRegExp("Pages:\\s+6\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const std::vector<int> order{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(page_numbers(file_), order);
    const std::vector<int> steps{ToDo::Prepare,   ToDo::Start,     ToDo::PageStart, ToDo::PageEnd,   ToDo::PageStart,
                                 ToDo::PageEnd,   ToDo::PageStart, ToDo::PageEnd,   ToDo::PageStart, ToDo::PageEnd,
                                 ToDo::PageStart, ToDo::PageEnd,   ToDo::PageStart, ToDo::PageEnd,   ToDo::Finish};
    EXPECT_EQ(view.steps, steps);
}

TEST_F(PrintRun, PrintsLastPageFirstWithEverySheetInsideTheRange) {
    struct Case {
        int from, to, per_sheet;
        std::vector<int> sheets;
    };
    const Case cases[] = {
        {1, 10, 4, {9, 10, 5, 6, 7, 8, 1, 2, 3, 4}},
        {1, 10, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {3, 3, 2, {3}},
        {2, 5, 2, {4, 5, 2, 3}},
    };
    printer().setCopyCount(1);
    printer().setPageOrder(QPrinter::LastPageFirst);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", " << c.per_sheet << " a sheet");
        printer().setFromTo(c.from, c.to);
        printer().setPagesPerPage(c.per_sheet);
        NumberedView view(10);
        QVX_QT_PreviewWidget::startPrint(&view);
        EXPECT_EQ(view.painted, c.sheets);
        EXPECT_EQ(page_numbers(file_), c.sheets);
    }
}


// A document whose pages are numbered from 0 or below (a report's first page number) prints every page of its
// range under its own number, in either order.
TEST_F(PrintRun, PrintsEveryPageNumberedFromZeroOrBelow) {
    struct Case {
        int from, to, per_sheet;
        QPrinter::PageOrder order;
        std::vector<int> sheets;
    };
    const Case cases[] = {
        {-5, -1, 1, QPrinter::FirstPageFirst, {-5, -4, -3, -2, -1}},
        {0, 3, 2, QPrinter::FirstPageFirst, {0, 1, 2, 3}},
        {0, 0, 1, QPrinter::FirstPageFirst, {0}},
        {-2, 2, 1, QPrinter::LastPageFirst, {2, 1, 0, -1, -2}},
        {-999999999, -999999997, 2, QPrinter::LastPageFirst, {-999999997, -999999999, -999999998}},
    };
    printer().setCopyCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", " << c.per_sheet << " a sheet");
        printer().setFromTo(c.from, c.to);
        printer().setPagesPerPage(c.per_sheet);
        printer().setPageOrder(c.order);
        NumberedView view(10);
        QVX_QT_PreviewWidget::startPrint(&view);
        EXPECT_EQ(view.painted, c.sheets);
        EXPECT_EQ(page_numbers(file_), c.sheets);
    }
}
TEST_F(PrintRun, AbortEndsEveryCopyAndLeavesNoFile) {
    NumberedView view(10);
    // A view that ends well would have the PDF shown, or its absence reported; after an abort neither.
    view.finish_answer = true;
    const MessageCatcher messages;
    view.on_paint = [](int page) {
        if (page == 5) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
                    progress->cancel();
                }
            }
        }
    };
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_FALSE(QFile::exists(file_));
    // The third sheet and the second copy are never drawn.
    EXPECT_EQ(view.painted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(view.steps.back(), ToDo::Finish);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
}

// The window of the view being printed takes no click while the run shows its progress and takes the events met
// meanwhile, so that its document cannot be closed, or printed again, under the run.
TEST_F(PrintRun, TheViewsWindowTakesNoClickWhilePrinting) {
    printer().setCopyCount(1);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* close = new QPushButton("Close", &window);
    layout->addWidget(close);
    NumberedView view(10, &window);
    layout->addWidget(&view);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    int clicks = 0;
    QObject::connect(close, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Through the window system, as the user's click comes.
    const auto click = [&window, close] {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, close->mapTo(&window, close->rect().center()));
    };
    view.on_paint = [&click](int page) {
        if (page == 1) {
            click();
        }
    };
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view.painted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PrintRun, AViewThatEndsTheRunStopsThatCopy) {
    printer().setCopyCount(1);
    struct Finisher : NumberedView {
        using NumberedView::NumberedView;
        bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override {
            NumberedView::paint(painter, info);
            info->setFinished(true);
            return true;
        }
    } finisher(10);
    QVX_QT_PreviewWidget::startPrint(&finisher);
    EXPECT_EQ(finisher.painted, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(run("pdfinfo", {file_}).contains(QRegExp("Pages:\\s+1\\n")));
}

TEST_F(PrintRun, LeavesAnRtfFileToTheViewAndSaysWhenNoPdfCameOfIt) {
    const QString rtf = folder_.filePath("pages.RTF");
    printer().setOutputFileName(rtf);
    printer().setCopyCount(1);
    NumberedView view(10);
    view.finish_answer = true;
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(view.painted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(QFile::exists(rtf)) << "the library itself writes nothing into the view's file";
    EXPECT_EQ(messages.texts, QStringList{"The RTF file \"" + rtf + "\" could not be written."});
}

// Writes the file as a view that writes RTF itself would, the old contents replaced.
void writeFile(const QString& name, const QByteArray& contents) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray contentsOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// What one print of `view` had the desktop show, by file name, and the messages it showed on the way.
struct Shown {
    QStringList files;
    QStringList messages;
};

Shown printedAndShown(QVX_QT_View& view) {
    qvx::testing::LinkCatcher viewer;
    Shown shown;
    {
        const MessageCatcher messages;
        QVX_QT_PreviewWidget::startPrint(&view);
        shown.messages = messages.texts;
    }
    for (const QUrl& url : viewer.opened)
        shown.files << url.toLocalFile();
    return shown;
}

// A view that writes its RTF file itself, puts it in place at Finish and tells the run which file that is; then
// another program may put a link under the output file's name.
struct RtfWritingView : NumberedView {
    using NumberedView::NumberedView;
    bool preparePrint(QVX_QT_PrintInfo* info) override {
        if (info->todo() == ToDo::Finish && !placed_into.isEmpty()) {
            writeFile(placed_into, "{\\rtf1 }");
            QFile placed(placed_into);
            placed.open(QIODevice::ReadOnly);
            info->setPlacedFile(QVX_QT_PlacedFile::of(placed.handle(), QFileInfo(placed_into).canonicalFilePath()));
        }
        if (info->todo() == ToDo::Finish && !link_at_finish.isEmpty()) {
            QFile::remove(name);
            QFile::link(link_at_finish, name);
        }
        return NumberedView::preparePrint(info);
    }
    QString name;
    QString placed_into;
    QString link_at_finish;
};

TEST_F(PrintRun, AFileThatNoProgramCanShowIsNamedInTheMessageWithItsKind) {
    for (const char* kind : {"PDF", "RTF"}) {
        SCOPED_TRACE(kind);
        const QString file = folder_.filePath(QString("pages.") + QString(kind).toLower());
        printer().setOutputFileName(file);
        printer().setCopyCount(1);
        RtfWritingView view(2);
        view.finish_answer = true;
        if (QString(kind) == "RTF") {
            view.placed_into = file;
        }
        // No program on the path: the desktop has nothing to show the file with.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", folder_.path().toUtf8());
        const MessageCatcher messages;
        QVX_QT_PreviewWidget::startPrint(&view);
        qputenv("PATH", path);
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(messages.texts, QStringList{file + "\n\nNo program to show " + kind + " files could be started."});
    }
}

// The RTF file shown is the one the view put in place, not whatever the name leads to once it is there: another
// program that put a link to another file under it had that file shown, also after a print into a pipe.
TEST_F(PrintRun, ShowsTheRtfFileTheViewPutInPlaceWhateverAnotherProgramPutsUnderTheNameAfterwards) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    const QString rtf = folder_.filePath("pages.rtf");
    writeFile(folder_.filePath("kept.rtf"), "kept text");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("shared"));
    const QString document = folder_.filePath("shared/pages.rtf");
    for (const bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "a file put in place" : "a print into a pipe");
        QFile::remove(rtf);
        ASSERT_TRUE(QFile::link(document, rtf));
        printer().setOutputFileName(rtf);
        RtfWritingView view(2);
        view.finish_answer = true;
        view.name = rtf;
        view.placed_into = placed ? document : QString();
        view.link_at_finish = "kept.rtf";
        const Shown shown = printedAndShown(view);
        EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
        EXPECT_EQ(shown.files, placed ? QStringList{QFileInfo(document).canonicalFilePath()} : QStringList());
    }
}

// Another program that has the folder link `link` lead to `first` and then to `second`, in turn every 100
// microseconds, for as long as it lives; it leads to `first` once it is made.
class FolderLinkTurner {
  public:
    FolderLinkTurner(const QString& link, const QString& first, const QString& second)
        : link_(QFile::encodeName(link)), targets_{QFile::encodeName(first), QFile::encodeName(second)} {
        turn(targets_.front());
        turner_ = std::thread([this] {
            while (!stop_) {
                for (const QByteArray& target : targets_) {
                    turn(target);
                    ::usleep(100);
                }
            }
        });
    }
    ~FolderLinkTurner() {
        stop_ = true;
        turner_.join();
    }
    FolderLinkTurner(const FolderLinkTurner&) = delete;
    FolderLinkTurner& operator=(const FolderLinkTurner&) = delete;

  private:
    void turn(const QByteArray& target) const {
        const QByteArray made = link_ + ".made";
        ::unlink(made.constData());
        ::symlink(target.constData(), made.constData());
        ::rename(made.constData(), link_.constData());
    }

    const QByteArray link_;
    const std::array<QByteArray, 2> targets_;
    std::atomic<bool> stop_{false};
    std::thread turner_;
};

// `name` in `folder` reached through a folder link "via" and many "." steps, so that each look at it takes long
// enough for the link to turn between two of them.
QString slowlyReached(const QTemporaryDir& folder, const QString& name) {
    QString slow = folder.path();
    for (int step = 0; step < 800; ++step)
        slow += "/.";
    return slow + "/via/" + name;
}

// The file shown is handed to the viewer by the name without links that was checked to be it: the output file's own
// name was handed on, and its links followed again as the viewer was asked, so that a folder link that another program
// turned in between had another folder's file shown.
TEST_F(PrintRun, ShowsTheRtfFileTheViewPutInPlaceWhateverAnotherProgramTurnsALinkOnTheWayTo) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    QDir folder(folder_.path());
    ASSERT_TRUE(folder.mkdir("shared") && folder.mkdir("other"));
    const QString document = QFileInfo(folder_.filePath("shared")).canonicalFilePath() + "/pages.rtf";
    writeFile(folder_.filePath("other/pages.rtf"), "kept text");
    const FolderLinkTurner turner(folder_.filePath("via"), "shared", "other");
    constexpr int runs = 100;
    Shown all;
    for (int run = 0; run < runs; ++run) {
        printer().setOutputFileName(slowlyReached(folder_, "pages.rtf"));
        RtfWritingView view(1);
        view.finish_answer = true;
        view.placed_into = document;
        const Shown shown = printedAndShown(view);
        all.files << shown.files;
        all.messages << shown.messages;
    }
    EXPECT_TRUE(all.messages.isEmpty()) << all.messages.join('|').toStdString();
    EXPECT_EQ(all.files.count(document), runs)
        << "of " << all.files.size() << " shown: " << all.files.join('|').toStdString();
}

// The same for a PDF file, which the print writes into whichever folder the link leads to as it begins: the file
// shown is the one just written there, never the other folder's.
TEST_F(PrintRun, ShowsThePdfFileItWroteWhateverAnotherProgramTurnsALinkOnTheWayTo) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    QDir folder(folder_.path());
    ASSERT_TRUE(folder.mkdir("shared") && folder.mkdir("other"));
    const FolderLinkTurner turner(folder_.filePath("via"), "shared", "other");
    constexpr int runs = 60;
    int notJustWritten = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        for (const char* each : {"shared/pages.pdf", "other/pages.pdf"})
            writeFile(folder_.filePath(each), "kept text");
        printer().setOutputFileName(slowlyReached(folder_, "pages.pdf"));
        NumberedView view(1);
        view.finish_answer = true;
        const Shown shown = printedAndShown(view);
        EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
        if (shown.files.size() != 1 || !contentsOf(shown.files.front()).startsWith("%PDF"))
            ++notJustWritten;
    }
    EXPECT_EQ(notJustWritten, 0) << "of " << runs << " prints";
}

// A "\" in the name of a printed file is a character of that name, and the file is shown by it.
TEST_F(PrintRun, ShowsAPrintedFileWhoseNameHoldsABackslashByThatName) {
    printer().setCopyCount(1);
    const QString pdf = folder_.filePath("x\\pages.pdf");
    printer().setOutputFileName(pdf);
    NumberedView view(1);
    view.finish_answer = true;
    const Shown shown = printedAndShown(view);
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
    EXPECT_EQ(shown.files, QStringList{QFileInfo(pdf).canonicalFilePath()});
    EXPECT_TRUE(contentsOf(pdf).startsWith("%PDF"));
}

// A name without a folder before it names a file of the working folder, as "./" before it does, also where it is
// a link to another such name: the file was taken to be nowhere, and the print did not begin.
TEST_F(PrintRun, PrintsIntoAndShowsAFileNamedWithoutItsFolder) {
    printer().setCopyCount(1);
    const QString folder = QFileInfo(folder_.path()).canonicalFilePath();
    ASSERT_TRUE(QFile::link("linked.pdf", folder_.filePath("link.pdf")));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    for (const auto& [named, written] : {std::pair{"pages.pdf", "pages.pdf"}, {"./dotted.pdf", "dotted.pdf"},
                                         {"link.pdf", "linked.pdf"}}) {
        SCOPED_TRACE(named);
        printer().setOutputFileName(named);
        NumberedView view(1);
        view.finish_answer = true;
        const Shown shown = printedAndShown(view);
        EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
        EXPECT_EQ(shown.files, QStringList{folder + "/" + written});
        EXPECT_TRUE(contentsOf(folder + "/" + written).startsWith("%PDF"));
    }
    QDir::setCurrent(working);
}

TEST_F(PrintRun, AnAbortedRunTellsTheViewAndLeavesAnRtfFileOfTheViewAlone) {
    const QString rtf = folder_.filePath("kept.rtf");
    writeFile(rtf, "earlier document");
    printer().setOutputFileName(rtf);
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    struct Failing : NumberedView {
        using NumberedView::NumberedView;
        bool preparePrint(QVX_QT_PrintInfo* info) override {
            if (info->todo() == ToDo::Finish) {
                aborted_at_finish = info->aborted();
            }
            return NumberedView::preparePrint(info);
        }
        bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override {
            return NumberedView::paint(painter, info) && info->curPage() < 3;
        }
        bool aborted_at_finish = false;
    } view(10);
    view.finish_answer = true;
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_TRUE(view.aborted_at_finish);
    EXPECT_EQ(contentsOf(rtf), "earlier document") << "the view decides what becomes of its file";
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PrintRun, AnEarlierPdfFileIsReplacedByAWholeRunAndKeptByAnAbortedOne) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        writeFile(file_, "earlier document");
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
        QFile::setPermissions(file_, permissions);
        struct Failing : NumberedView {
            using NumberedView::NumberedView;
            bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override {
                return NumberedView::paint(painter, info) && (whole || info->curPage() < 3);
            }
            bool whole = false;
        } view(4);
        view.whole = whole;
        QVX_QT_PreviewWidget::startPrint(&view);
        EXPECT_EQ(contentsOf(file_).startsWith("%PDF"), whole);
        EXPECT_EQ(contentsOf(file_) == "earlier document", !whole);
        EXPECT_EQ(printer().outputFileName(), file_);
        EXPECT_EQ(QFile::permissions(file_) & 0xF0FF, permissions & 0xF0FF) << "the file's permissions stay";
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"pages.pdf"}) << "nothing is left beside";
    }
}

// A print over an earlier PDF file keeps its access list, and as root its owner and group: a user whom the list
// lets write the file, or whose file it is, may still write it after the print.
TEST_F(PrintRun, AnEarlierPdfFileKeepsItsOwnerGroupAndAccessList) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    writeFile(file_, "earlier document");
    const QByteArray name = QFile::encodeName(file_);
    // The system's form of an access list: the owner reads and writes, user 4243 too, the group and others read.
    const std::uint32_t list[] = {2, 0x00060001, 0xffffffff, 0x00060002, 4243, 0x00040004, 0xffffffff,
                                  0x00060010, 0xffffffff, 0x00040020, 0xffffffff};
    if (::setxattr(name.constData(), "system.posix_acl_access", list, sizeof list, 0) != 0)
        GTEST_SKIP() << "the file system keeps no access lists";
    const bool root = ::geteuid() == 0;
    constexpr uid_t owner = 65534;
    constexpr gid_t group = 4246;
    if (root) {
        ASSERT_EQ(::chown(name.constData(), owner, group), 0);
    }
    NumberedView view(2);
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_TRUE(contentsOf(file_).startsWith("%PDF"));
    std::uint32_t kept[sizeof list / sizeof *list + 1] = {};
    EXPECT_EQ(::getxattr(name.constData(), "system.posix_acl_access", kept, sizeof kept), ssize_t(sizeof list));
    EXPECT_TRUE(std::equal(std::begin(list), std::end(list), std::begin(kept)));
    struct stat printed {};
    ASSERT_EQ(::stat(name.constData(), &printed), 0);
    if (root) {
        EXPECT_EQ(printed.st_uid, owner);
        EXPECT_EQ(printed.st_gid, group);
    }
}

TEST_F(PrintRun, AFullDiskKeepsAnEarlierPdfFileAndSaysSo) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    writeFile(file_, "earlier document");
    NumberedView view(4);
    view.finish_answer = true;
    // No program on the path, so that nothing is started to show a file.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder_.path().toUtf8());
    const MessageCatcher messages;
    {
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        QVX_QT_PreviewWidget::startPrint(&view);
    }
    qputenv("PATH", path);
    EXPECT_EQ(contentsOf(file_), "earlier document");
    EXPECT_EQ(messages.texts, QStringList{"Error while creating the PDF file.\n\n" + file_});
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pages.pdf"})
        << "nothing is left beside";
}

// A PDF file that is a link to a document elsewhere is printed into that document, as an RTF file is, and stays a link.
TEST_F(PrintRun, APdfFileThatIsALinkIsPrintedWhereItLeadsAndStaysALink) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_TRUE(QDir(folder_.path()).mkdir("shared"));
    const QString document = folder_.filePath("shared/pages.pdf");
    writeFile(document, "earlier document");
    ASSERT_TRUE(QFile::link("shared/pages.pdf", file_));
    NumberedView view(2);
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_TRUE(QFileInfo(file_).isSymLink()) << "the link stays";
    EXPECT_TRUE(contentsOf(document).startsWith("%PDF"));
    EXPECT_EQ(printer().outputFileName(), file_);
    EXPECT_EQ(QDir(folder_.filePath("shared")).entryList(QDir::Files), QStringList{"pages.pdf"});
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::System), QStringList{"pages.pdf"});
}

// A link to a name that only a folder can have ("name/", "name/.") reaches no file: a print through it made the file
// "name", which the link never reaches. Nor does one through a ".." after a missing folder ("missing/../other.pdf"),
// where the print made "other.pdf" beside the link, nor a loop of links ("loop" leads back to the link). The run
// ends as for any file that cannot be written, makes nothing and leaves the link as it was.
TEST_F(PrintRun, APdfFileThatIsALinkToANameOnlyAFolderCanHaveIsNotPrinted) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_TRUE(QFile::link("pages.pdf", folder_.filePath("loop")));
    for (const char* target : {"missing/", "missing/.", "missing/../other.pdf", "loop"}) {
        SCOPED_TRACE(target);
        QFile::remove(file_);
        ASSERT_TRUE(QFile::link(target, file_));
        NumberedView view(2);
        const MessageCatcher messages;
        QVX_QT_PreviewWidget::startPrint(&view);
        EXPECT_EQ(messages.texts, QStringList{"Error: Begin printing failed, printing aborted."});
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"loop", "pages.pdf"}));
        EXPECT_EQ(printer().outputFileName(), file_);
        EXPECT_TRUE(QFileInfo(file_).isSymLink());
    }
}

// A link through a ".." after a linked folder ("linked/../pages.pdf") leads where the system finds it, beside the
// folder that the link names; the file of that name beside the link is another, which the print wrote over.
TEST_F(PrintRun, APdfFileThatIsALinkThroughALinkedFoldersParentIsPrintedWhereItLeads) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_TRUE(QDir(folder_.path()).mkpath("deeper/folder"));
    ASSERT_TRUE(QFile::link("deeper/folder", folder_.filePath("linked")));
    const QString other = folder_.filePath("other.pdf");
    const QString reached = folder_.filePath("deeper/other.pdf");
    writeFile(other, "another document");
    writeFile(reached, "earlier document");
    ASSERT_TRUE(QFile::link("linked/../other.pdf", file_));
    NumberedView view(2);
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(contentsOf(other), "another document");
    EXPECT_TRUE(contentsOf(reached).startsWith("%PDF"));
    EXPECT_TRUE(QFileInfo(file_).isSymLink());
    // Also a file not made yet there.
    ASSERT_TRUE(QFile::remove(file_));
    ASSERT_TRUE(QFile::link("linked/../new.pdf", file_));
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_TRUE(contentsOf(folder_.filePath("deeper/new.pdf")).startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(folder_.filePath("new.pdf")));
    EXPECT_TRUE(QFileInfo(file_).isSymLink());
}

// A PDF file named by a pipe is printed into the pipe, which stays a pipe, whether the run ends whole or is
// aborted; nothing is left beside it, and no program is asked to show what went down the pipe.
TEST_F(PrintRun, APdfFileThatIsANamedPipeIsPrintedIntoThePipeAndStaysOne) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_EQ(mkfifo(QFile::encodeName(file_).constData(), 0600), 0);
    for (const bool aborted : {false, true}) {
        SCOPED_TRACE(aborted);
        NumberedView view(4);
        view.finish_answer = true;
        view.on_paint = [aborted](int page) {
            if (aborted && page == 2) {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
                        progress->cancel();
                    }
                }
            }
        };
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", folder_.path().toUtf8());
        const MessageCatcher messages;
        PipeReader reader(file_);
        QVX_QT_PreviewWidget::startPrint(&view);
        qputenv("PATH", path);
        const QByteArray printed = reader.read();
        if (!aborted) {
            EXPECT_TRUE(printed.startsWith("%PDF") && printed.trimmed().endsWith("%%EOF")) << printed.size();
        }
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(file_).toStdString()).type(),
                  std::filesystem::file_type::fifo);
        EXPECT_EQ(printer().outputFileName(), file_);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"pages.pdf"})
            << "nothing is left beside";
    }
}

// A program that stops reading the pipe before the PDF is down it fails the print with the PDF error; the
// printing program goes on, and nothing is left beside the pipe.
TEST_F(PrintRun, APdfPipeWhoseReaderLeftFailsThePrint) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_EQ(mkfifo(QFile::encodeName(file_).constData(), 0600), 0);
    int reader = open(QFile::encodeName(file_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    NumberedView view(4);
    view.finish_answer = true;
    view.on_paint = [&reader](int page) {
        if (page == 2 && reader >= 0) {
            close(std::exchange(reader, -1));
        }
    };
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(messages.texts, QStringList{"Error while creating the PDF file.\n\n" + file_});
    EXPECT_EQ(std::filesystem::status(QFile::encodeName(file_).toStdString()).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"pages.pdf"});
}

// A view that keeps whether its run was aborted, as the run tells it at its end.
struct AbortTold : NumberedView {
    using NumberedView::NumberedView;
    std::optional<bool> aborted;
    bool preparePrint(QVX_QT_PrintInfo* info) override {
        if (info->todo() == ToDo::Finish) {
            aborted = info->aborted();
        }
        return NumberedView::preparePrint(info);
    }
};

// What a run of `pages` into an output whose other end, `reader` (read without waiting), takes nothing came to,
// where the user reads that the run waits, the reader takes a few bytes more meanwhile, and the user clicks Abort.
struct StalledRun {
    QString told;  // what the progress window said
    qsizetype taken = 0;
    bool drained = false;  // the run stood in its write, so that the test drained the reader to end it
    std::optional<bool> aborted;
    QStringList messages;
    std::vector<int> modes;  // of the file the printer wrote, at each sheet
};

// The modes of the file the printer writes, at each sheet.
std::function<void(int)> record_modes(std::vector<int>& modes) {
    return [&modes](int) {
        struct stat status {};
        const bool found = ::stat(QFile::encodeName(printer().outputFileName()).constData(), &status) == 0;
        modes.push_back(found ? static_cast<int>(status.st_mode & 07777) : -1);
    };
}

StalledRun print_into_stalled_reader(int reader, int pages) {
    StalledRun run;
    AbortTold view(pages);
    view.finish_answer = true;
    view.on_paint = record_modes(run.modes);
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&run, reader] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(window);
            if (progress == nullptr || !progress->isVisible() || !progress->labelText().startsWith("Waiting")) {
                continue;
            }
            if (run.told.isEmpty()) {
                run.told = progress->labelText();
                char some[100];
                run.taken = read(reader, some, sizeof some);
                return;
            }
            const auto buttons = progress->findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 1);
            QTest::mouseClick(buttons.front(), Qt::LeftButton);
        }
    });
    user.start(20);
    std::atomic<bool> over = false;
    std::atomic<bool> drained = false;
    std::thread backstop([&over, &drained, reader] {
        for (int tenth = 0; tenth < 300 && !over; ++tenth) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        char chunk[4096];
        while (!over) {
            drained = read(reader, chunk, sizeof chunk) > 0 || drained;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    over = true;
    backstop.join();
    run.drained = drained;
    run.aborted = view.aborted;
    run.messages = messages.texts;
    return run;
}

// A program that holds the pipe open and takes a little of the PDF, then nothing more, leaves the printing program
// answering: the run says that it waits for the pipe, and its Abort button ends it as an aborted run, told so to the
// view, with no message and nothing left beside the pipe. Before, the run stood in its write for good. The file
// written for the pipe is the user's own meanwhile.
TEST_F(PrintRun, APdfPipeWhoseReaderStopsReadingCanBeAborted) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_EQ(mkfifo(QFile::encodeName(file_).constData(), 0600), 0);
    const int reader = open(QFile::encodeName(file_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The smallest pipe, so that a PDF of a few pages fills it.
    ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    const StalledRun run = print_into_stalled_reader(reader, 12);
    close(reader);
    EXPECT_FALSE(run.drained) << "the run waited in its write until the pipe was drained";
    EXPECT_EQ(run.told, "Waiting for " + file_ + " to take the printed file...");
    EXPECT_EQ(run.taken, 100);
    EXPECT_EQ(run.aborted, std::optional(true));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(run.modes, std::vector<int>(10, 0600)) << "the file written for the pipe is the user's own";
    EXPECT_EQ(std::filesystem::status(QFile::encodeName(file_).toStdString()).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"pages.pdf"});
}

// A device is given the PDF whole once it is written, in the temporary folder: a terminal whose other end takes all
// gets the whole file, one whose other end takes nothing leaves the program answering, its Abort button ending the
// run as an aborted one. Before, the printer's own write into the device stood for good, "Printing..." shown.
TEST_F(PrintRun, APdfDeviceThatStopsTakingBytesCanBeAborted) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    const QTemporaryDir temporary;
    const QByteArray temporary_name = QFile::encodeName(temporary.path());
    const qvx::testing::ScopedVariables variables{{"TEMP", temporary_name.constData()},
                                                  {"TMPDIR", temporary_name.constData()}};
    for (const bool takes : {true, false}) {
        SCOPED_TRACE(takes ? "a terminal read to its end" : "a terminal that takes nothing");
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(grantpt(terminal), 0);
        ASSERT_EQ(unlockpt(terminal), 0);
        const QString device = QString::fromLocal8Bit(ptsname(terminal));
        // Held open with its bytes passed as they are, not as lines of text.
        const int held = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        termios raw{};
        ASSERT_EQ(tcgetattr(held, &raw), 0);
        cfmakeraw(&raw);
        ASSERT_EQ(tcsetattr(held, TCSANOW, &raw), 0);
        printer().setOutputFileName(device);
        if (takes) {
            QByteArray printed;
            std::atomic<bool> over = false;
            std::thread reading([&printed, &over, terminal] {
                char chunk[4096];
                for (bool ending = false; !ending;) {
                    ending = over;
                    while (true) {
                        const ssize_t count = read(terminal, chunk, sizeof chunk);
                        if (count <= 0) {
                            break;
                        }
                        printed.append(chunk, static_cast<int>(count));
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            // The file written for the device is the user's own, and under no name another user could see or
            // take, while the run writes it.
            std::vector<int> modes;
            NumberedView view(10);
            view.on_paint = [&modes, &temporary](int page) {
                record_modes(modes)(page);
                EXPECT_TRUE(QDir(temporary.path()).isEmpty());
            };
            const MessageCatcher messages;
            QVX_QT_PreviewWidget::startPrint(&view);
            over = true;
            reading.join();
            EXPECT_EQ(modes, std::vector<int>(10, 0600));
            EXPECT_TRUE(printed.startsWith("%PDF") && printed.trimmed().endsWith("%%EOF")) << printed.size();
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        } else {
            // Far more than a terminal holds.
            printer().setFromTo(1, 100);
            const StalledRun run = print_into_stalled_reader(terminal, 100);
            EXPECT_FALSE(run.drained) << "the run waited in its write until the terminal was drained";
            EXPECT_EQ(run.told, "Waiting for " + device + " to take the printed file...");
            EXPECT_EQ(run.taken, 100);
            EXPECT_EQ(run.aborted, std::optional(true));
            EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
            EXPECT_EQ(run.modes, std::vector<int>(100, 0600));
        }
        EXPECT_EQ(printer().outputFileName(), device);
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "nothing is left in the temporary folder";
        close(held);
        close(terminal);
    }
    printer().setOutputFileName(file_);
}

// A pipe whose name leaves no room for a file beside it is given the PDF whole all the same, made elsewhere:
// a reader that stays takes it all, one that leaves part way fails the print, and nothing is left behind.
TEST_F(PrintRun, APdfPipeWithNoRoomBesideItIsStillSentWhole) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    // One byte short of the longest file name, so that no name of a file beside it can be made.
    const QString pipe = folder_.filePath(QString(250, 'p') + ".pdf");
    printer().setOutputFileName(pipe);
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QTemporaryDir temporary;
    const std::optional<QByteArray> temporary_before =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    for (const bool reader_leaves : {false, true}) {
        SCOPED_TRACE(reader_leaves);
        std::optional<PipeReader> reader(std::in_place, pipe);
        NumberedView view(4);
        view.finish_answer = true;
        view.on_paint = [&](int page) {
            if (reader_leaves && page == 2) {
                reader.reset();
            }
        };
        const MessageCatcher messages;
        QVX_QT_PreviewWidget::startPrint(&view);
        if (reader_leaves) {
            EXPECT_EQ(messages.texts, QStringList{"Error while creating the PDF file.\n\n" + pipe});
        } else {
            const QByteArray printed = reader->read();
            EXPECT_TRUE(printed.startsWith("%PDF") && printed.trimmed().endsWith("%%EOF")) << printed.size();
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        }
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(pipe).toStdString()).type(),
                  std::filesystem::file_type::fifo);
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(pipe).fileName()});
        EXPECT_TRUE(QDir(temporary.path()).isEmpty());
    }
    if (temporary_before) {
        qputenv("TMPDIR", *temporary_before);
    } else {
        qunsetenv("TMPDIR");
    }
}

// A PDF file whose name leaves no room for a file beside it is written itself, as where its folder takes no
// new file.
TEST_F(PrintRun, APdfFileWithNoRoomBesideItIsWrittenItself) {
    const QString file = folder_.filePath(QString(250, 'p') + ".pdf");
    printer().setOutputFileName(file);
    NumberedView view(2);
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(contentsOf(file).startsWith("%PDF"));
    EXPECT_EQ(printer().outputFileName(), file);
}

// A PDF file whose folder takes no new files is written itself, and only the file the run found: another program
// that put a link to another file under the name once the run had asked about it, before the printer opened it, had
// that other file written over, and shown.
TEST_F(PrintRun, APdfFileWrittenInPlaceIsTheFileTheRunFoundWhateverIsPutUnderItsNameMeanwhile) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    const QString kept = folder_.filePath("kept.dat");
    writeFile(kept, "kept text");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("closed"));
    const QString in_place = folder_.filePath("closed/pages.pdf");
    writeFile(in_place, "earlier document");
    ASSERT_TRUE(QFile::link(in_place, file_));
    ASSERT_EQ(::chmod(QFile::encodeName(folder_.filePath("closed")).constData(), 0500), 0);
    struct Swapping : NumberedView {
        using NumberedView::NumberedView;
        QString name;
        QString kept;
        bool mayPrintInto(const QString&) override {
            QFile::remove(name);
            QFile::link(kept, name);
            return true;
        }
    };
    Swapping view(2);
    view.finish_answer = true;
    view.name = file_;
    view.kept = kept;
    qvx::testing::LinkCatcher viewer;
    {
        const qvx::testing::ModesHeldToOwner owner;
        QVX_QT_PreviewWidget::startPrint(&view);
    }
    ::chmod(QFile::encodeName(folder_.filePath("closed")).constData(), 0700);
    EXPECT_EQ(contentsOf(kept), "kept text");
    EXPECT_TRUE(contentsOf(in_place).startsWith("%PDF"));
    EXPECT_EQ(QDir(folder_.filePath("closed")).entryList(QDir::Files | QDir::Hidden), QStringList{"pages.pdf"});
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened.front().toLocalFile(), in_place);
}

// The file shown after a run is the one the run wrote, found by what it wrote, not by where the name leads by then.
// Another program that turns the name into a link elsewhere once the file is in place (to another file, to a name
// only a folder can have, round a loop, to nothing) had that other file shown, or the file said not to exist; and
// what went down a pipe was followed by the file the name led to afterwards.
TEST_F(PrintRun, ShowsTheFileTheRunWroteWhateverAnotherProgramPutsUnderTheNameAfterwards) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    ASSERT_TRUE(QDir(folder_.path()).mkdir("shared"));
    const QString document = folder_.filePath("shared/pages.pdf");
    writeFile(folder_.filePath("kept.pdf"), "kept text");
    ASSERT_EQ(mkfifo(QFile::encodeName(folder_.filePath("pipe")).constData(), 0600), 0);
    struct Swapping : NumberedView {
        using NumberedView::NumberedView;
        QString name;
        QString link_at_finish;
        bool preparePrint(QVX_QT_PrintInfo* info) override {
            if (info->todo() == ToDo::Finish) {
                QFile::remove(name);
                QFile::link(link_at_finish, name);
            }
            return NumberedView::preparePrint(info);
        }
    };
    const struct {
        const char* printed_into;
        const char* link_at_finish;
        bool shown;
    } cases[] = {
        {"shared/pages.pdf", "kept.pdf", true},
        {"shared/pages.pdf", "kept.pdf/", true},
        {"shared/pages.pdf", "pages.pdf", true},
        {"shared/pages.pdf", "missing.pdf", true},
        {"pipe", "kept.pdf", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.printed_into) + " then " + each.link_at_finish);
        QFile::remove(file_);
        ASSERT_TRUE(QFile::link(each.printed_into, file_));
        Swapping view(2);
        view.finish_answer = true;
        view.name = file_;
        view.link_at_finish = each.link_at_finish;
        qvx::testing::LinkCatcher viewer;
        const MessageCatcher messages;
        std::optional<PipeReader> reader;
        if (!each.shown) {
            reader.emplace(folder_.filePath("pipe"));
        }
        QVX_QT_PreviewWidget::startPrint(&view);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        QStringList opened;
        for (const QUrl& url : viewer.opened) {
            opened << url.toLocalFile();
        }
        EXPECT_EQ(opened.join('|').toStdString(), each.shown ? document.toStdString() : "");
        if (reader) {
            EXPECT_TRUE(reader->read().startsWith("%PDF"));
        }
        EXPECT_EQ(contentsOf(folder_.filePath("kept.pdf")), "kept text");
    }
}

// The view is asked about the file the run reaches once the run has followed the name's links: a link put under
// the name after the view last looked, here while the run prepares, leads to a file the view refuses, which keeps
// its contents, and no page is printed.
TEST_F(PrintRun, AViewIsAskedAboutTheFileReachedWhenTheRunBegins) {
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    const QString kept = folder_.filePath("kept.dat");
    writeFile(kept, "kept text");
    struct Keeping : NumberedView {
        using NumberedView::NumberedView;
        QString kept;
        QString name;
        bool link_at_prepare = true;
        QStringList asked;
        bool preparePrint(QVX_QT_PrintInfo* info) override {
            if (info->todo() == ToDo::Prepare && link_at_prepare)
                QFile::link(kept, name);
            return NumberedView::preparePrint(info);
        }
        bool mayPrintInto(const QString& file) override {
            asked << file;
            return QFileInfo(file).canonicalFilePath() != QFileInfo(kept).canonicalFilePath();
        }
    };
    Keeping view(2);
    view.kept = kept;
    view.name = file_;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(contentsOf(kept), "kept text");
    EXPECT_EQ(view.asked.size(), 1);
    EXPECT_TRUE(view.painted.empty());
    EXPECT_TRUE(QFileInfo(file_).isSymLink()) << "the link stays";
    EXPECT_EQ(printer().outputFileName(), file_);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::System), (QStringList{"kept.dat", "pages.pdf"}))
        << "nothing is left beside it";

    // Without the link the run prints its file as before.
    ASSERT_TRUE(QFile::remove(file_));
    view.asked.clear();
    view.link_at_prepare = false;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(view.asked, QStringList{file_});
    EXPECT_FALSE(view.painted.empty());
    EXPECT_TRUE(contentsOf(file_).startsWith("%PDF"));
}

TEST_F(PrintRun, AViewThatCannotPrepareIsToldSo) {
    NumberedView view(10);
    view.can_prepare = false;
    const MessageCatcher messages;
    const QMarginsF margins(5, 6, 7, 8);
    printer().setPageMargins(margins, QPageLayout::Millimeter);
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(messages.texts, QStringList{"Error: Prepare printing failed. Printing aborted."});
    EXPECT_EQ(view.steps, std::vector<int>{ToDo::Prepare});
    EXPECT_FALSE(QFile::exists(file_));
    EXPECT_EQ(printer().pageLayout().margins(QPageLayout::Millimeter), margins) << "the margins return";
    printer().setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

// A view that says why it cannot prepare is told so in the one message of the run.
TEST_F(PrintRun, AViewThatCannotPrepareGivesItsReasonInTheRunsMessage) {
    NumberedView view(10);
    view.can_prepare = false;
    view.failure = "No line fits on a page.";
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(messages.texts,
              QStringList{"Error: Prepare printing failed. Printing aborted.\n\nNo line fits on a page."});
    EXPECT_FALSE(QFile::exists(file_));
}

TEST_F(PrintRun, AFileThatCannotBeWrittenEndsTheRunBeforeAnyPage) {
    printer().setOutputFileName(folder_.filePath("missing/pages.pdf"));
    NumberedView view(10);
    const MessageCatcher messages;
    QVX_QT_PreviewWidget::startPrint(&view);
    EXPECT_EQ(messages.texts, QStringList{"Error: Begin printing failed, printing aborted."});
    EXPECT_TRUE(view.painted.empty());
    // Printing never began, so the view is not told that it ended.
    EXPECT_EQ(view.steps, (std::vector<int>{ToDo::Prepare, ToDo::Start, ToDo::PageStart}));
}

// A PDF longer than the engine's buffer, which the disk cuts before its last page.
TEST_F(PrintRun, ADiskFullBeforeTheLastPageKeepsAnEarlierPdfFileAndSaysSo) {
    constexpr int pages = 200;
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    printer().setFromTo(1, pages);
    writeFile(file_, "earlier document");
    NumberedView view(pages);
    view.finish_answer = true;
    const MessageCatcher messages;
    {
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        QVX_QT_PreviewWidget::startPrint(&view);
    }
    EXPECT_EQ(contentsOf(file_), "earlier document");
    EXPECT_EQ(messages.texts, QStringList{"Error while creating the PDF file.\n\n" + file_});
    EXPECT_EQ(printer().outputFileName(), file_) << "the printer writes to the file it was given again";
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pages.pdf"})
        << "nothing is left beside";
}

// Once the user has made room, the same printer writes the whole file.
TEST_F(PrintRun, APdfPrintedAgainAfterTheDiskWasFullIsWrittenWhole) {
    constexpr int pages = 200;
    printer().setCopyCount(1);
    printer().setPagesPerPage(1);
    printer().setFromTo(1, pages);
    NumberedView view(pages);
    view.finish_answer = true;
    {
        const MessageCatcher messages;
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        QVX_QT_PreviewWidget::startPrint(&view);
        ASSERT_EQ(messages.texts, QStringList{"Error while creating the PDF file.\n\n" + file_});
    }
    view.finish_answer = false;
    QVX_QT_PreviewWidget::startPrint(&view);
    const QString info = run("pdfinfo", {file_});
    EXPECT_TRUE(info.contains(QRegExp("Pages:\\s+200\\n"))) << info.toStdString();
    std::vector<int> every_page(pages);
    std::iota(every_page.begin(), every_page.end(), 1);
    EXPECT_EQ(page_numbers(file_), every_page);
}

}  // namespace

int main(int argc, char** argv) {
    auto* application = new QVX_QT_Application("Print Run", argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    delete application;
    return result;
}
