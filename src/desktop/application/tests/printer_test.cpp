/*
 * Tests how a printer's options are stored, restored and announced, and doubles as a small helper
 * program that these tests start again as a child process. main sees a mode switch on the command
 * line and runs the child branch; otherwise it makes the application object and runs the tests.
 * Tests inside one process read and write keys of the "Printer" section through the application's
 * current settings, which some of them swap for the child's. Tests across processes work with the
 * settings named "Print Tool Child", where a child saves its printer as its application object is
 * destroyed and a later "report" child prints what it finds. The settings outlive a single test,
 * so the tests write the keys they depend on first.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/settings.h>

#include <QMap>
#include <QPageSize>
#include <QProcess>
#include <QSignalSpy>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "qt_tests.h"

namespace {

// The cast holds only while the one application object is a QVX_QT_Application, so this is for use
// between its creation and its deletion in main.
QVX_QT_Application& application() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// An empty optional removes the key instead of writing a blank value, so that a test can set up
// "never stored" as a case of its own.
void store(const QString& key, const std::optional<QString>& value) {
    if (value) {
        application().setAppSettings("Printer", key, *value);
    } else {
        application().removeAppSettings("Printer", key);
    }
}

// Gives nullopt for a missing key, which compares unequal to every string. A check such as
// stored("BlackWhite") against "0" therefore fails when the key was not written at all.
std::optional<QString> stored(const QString& key) {
    QString value;
    if (!application().getAppSettings("Printer", key, value, QString())) {
        return std::nullopt;
    }
    return value;
}

TEST(Printer, StartsWithOnePageBlackAndWhiteAndAdjustedPages) {
    const QVX_QT_Printer printer(QPrinter::ScreenResolution);
    EXPECT_EQ(printer.pagesPerPage(), 1);
    EXPECT_TRUE(printer.printBlackWhite());
    EXPECT_EQ(printer.paperSizeAdjustOption(), QVX_QT_Printer::AdjustPages);
}

TEST(Printer, SavesEveryOptionEvenAtItsDefault) {
    QVX_QT_Printer printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    // True is already the value of a new printer. Setting it again shows that the save does not
    // leave out an option because it stands at its default.
    printer.setPrintBlackWhite(true);
    printer.setPaperSizeAdjustOption(QVX_QT_Printer::AskBeforeAdjust);
    ASSERT_TRUE(printer.savePrinter());
    EXPECT_EQ(stored("PrinterDevice"), printer.printerName());
    // Stored orientations count from 1, unlike the Qt enum: Portrait is 0 in Qt and "1" here,
    // Landscape is 1 in Qt and "2" here.
    EXPECT_EQ(stored("Orientation"), "2");
    EXPECT_EQ(stored("Papersize"), QString("%1,%2").arg(QPageSize::A3).arg(QPageSize::windowsId(QPageSize::A3)));
    // Pins the numbers themselves. The check before it is computed from the enum and would still
    // pass if Qt numbered its paper sizes differently, although values already stored would then
    // mean other papers.
    EXPECT_EQ(stored("Papersize"), "8,8");
    EXPECT_EQ(stored("BlackWhite"), "1");
    EXPECT_EQ(stored("SizeAdjustOption"), "3");
    // Only a PDF printer exists here, so the output format is PDF and stored.
    EXPECT_EQ(stored("OutputFormat"), printer.outputFormat() == QPrinter::PdfFormat ? "1" : "0");

    // A second save over the first must replace the old values, here "1" by "0" for black and
    // white and "2" by "1" for the orientation.
    printer.setPrintBlackWhite(false);
    printer.setPageOrientation(QPageLayout::Portrait);
    ASSERT_TRUE(printer.savePrinter());
    EXPECT_EQ(stored("BlackWhite"), "0");
    EXPECT_EQ(stored("Orientation"), "1");
}

// The machine of the tests has no printer: the stored name is empty and the options come back alone.
TEST(Printer, RestoresTheStoredOptionsOnAMachineWithoutPrinters) {
    struct Case {
        const char* name;
        std::optional<QString> orientation, paper, black_white, adjust;
        // Stored 1 gives Portrait, and 2 and 3 are both expected to end as Landscape.
        QPageLayout::Orientation expected_orientation;
        // The stored text is the Qt number, then the Windows number. With "0,11" the first stands
        // for A4 and the second for A5, and A5 is expected, so the second decides. With a single
        // number such as "8" the Qt number is used, which gives A3.
        QPageSize::PageSizeId expected_paper;
        // A missing key counts as false, though a new printer starts with true. Otherwise a value
        // is false only if it is zero as a number: "0" and "0.0" give false, while "5", "0.5" and
        // even "abc" give true.
        bool expected_black_white;
        // Whole numbers 0 to 2 in these rows select AdaptedPagesOnly, AdjustPrinter and
        // AdjustPages. An unknown number such as "7", text, "1.5" or a missing key ends as
        // AskBeforeAdjust.
        QVX_QT_Printer::PaperSizeAdjustOption expected_adjust;
    };
    const Case cases[] = {
        {"both paper numbers", "2", "8,8", "1", "0", QPageLayout::Landscape, QPageSize::A3, true,
         QVX_QT_Printer::AdaptedPagesOnly},
        {"the Windows number wins", "1", "0,11", "5", "1", QPageLayout::Portrait, QPageSize::A5, true,
         QVX_QT_Printer::AdjustPrinter},
        {"a single paper number", "1", "8", std::nullopt, "7", QPageLayout::Portrait, QPageSize::A3, false,
         QVX_QT_Printer::AskBeforeAdjust},
        {"orientation 3 and no adjust option", "3", "0,9", "0", std::nullopt, QPageLayout::Landscape, QPageSize::A4,
         false, QVX_QT_Printer::AskBeforeAdjust},
        {"an adjust option that is no number", "1", "0", "1", "abc", QPageLayout::Portrait, QPageSize::A4, true,
         QVX_QT_Printer::AskBeforeAdjust},
        {"an adjust option that is no whole number", "1", "0", "1", "1.5", QPageLayout::Portrait, QPageSize::A4, true,
         QVX_QT_Printer::AskBeforeAdjust},
        {"a black-and-white switch that is no number", "1", "0", "abc", "2", QPageLayout::Portrait, QPageSize::A4, true,
         QVX_QT_Printer::AdjustPages},
        {"a black-and-white switch that is no whole number", "1", "0", "0.5", "2", QPageLayout::Portrait, QPageSize::A4,
         true, QVX_QT_Printer::AdjustPages},
        {"a black-and-white switch of 0 in another form", "1", "0", "0.0", "2", QPageLayout::Portrait, QPageSize::A4,
         false, QVX_QT_Printer::AdjustPages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes or removes all six keys, since the settings keep what the row before it
        // stored.
        store("PrinterDevice", QString(""));
        store("Orientation", c.orientation);
        store("Papersize", c.paper);
        store("OutputFormat", QString("1"));
        store("BlackWhite", c.black_white);
        store("SizeAdjustOption", c.adjust);
        QVX_QT_Printer printer(QPrinter::ScreenResolution);
        // Starting from Landscape makes the rows that expect Portrait prove that the stored value
        // was applied, because a new printer is Portrait anyway.
        printer.setPageOrientation(QPageLayout::Landscape);
        // A new printer has AdjustPages, so the rows that expect AdjustPages, stored as "2", need
        // another value to start from.
        printer.setPaperSizeAdjustOption(QVX_QT_Printer::AskBeforeAdjust);
        ASSERT_TRUE(printer.restorePrinter());
        EXPECT_EQ(printer.pageLayout().orientation(), c.expected_orientation);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.expected_paper);
        EXPECT_EQ(printer.printBlackWhite(), c.expected_black_white);
        EXPECT_EQ(printer.paperSizeAdjustOption(), c.expected_adjust);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    }
}

TEST(Printer, RestoresNothingWithoutAStoredPrinterOrWhenItAndTheDefaultAreGone) {
    // The first round has no printer key at all, the second names a printer that is not installed.
    for (const std::optional<QString>& name : {std::optional<QString>(), std::optional<QString>("Gone Printer")}) {
        SCOPED_TRACE(name.value_or("no key").toStdString());
        store("PrinterDevice", name);
        store("Orientation", QString("2"));
        // A restore that went ahead would turn the missing key into false. The true expected below
        // thus shows that a failed restore leaves the options untouched, just as Portrait does
        // against the stored "2".
        store("BlackWhite", std::nullopt);
        QVX_QT_Printer printer(QPrinter::ScreenResolution);
        EXPECT_FALSE(printer.restorePrinter());
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_TRUE(printer.printBlackWhite());
    }
}

TEST(PrintInfo, StartsPreparingWithNoPrinterAndKeepsWhatIsSet) {
    QVX_QT_PrintInfo info;
    EXPECT_EQ(info.printer(), nullptr);
    EXPECT_EQ(info.todo(), QVX_QT_PrintInfo::Prepare);
    EXPECT_EQ(info.curPage(), 0);
    EXPECT_FALSE(info.preview());
    EXPECT_FALSE(info.finished());
    EXPECT_EQ(info.getData(), nullptr);
    QVX_QT_Printer printer(QPrinter::ScreenResolution);
    int data = 0;
    // The printer and the data are locals declared after info and are destroyed before it, so info
    // must neither delete them nor use them in its destructor.
    info.setPrinter(&printer);
    info.setTodo(QVX_QT_PrintInfo::PageEnd);
    info.setCurPage(7);
    info.setPreview(true);
    info.setFinished(true);
    info.setData(&data);
    EXPECT_EQ(info.printer(), &printer);
    EXPECT_EQ(info.todo(), QVX_QT_PrintInfo::PageEnd);
    EXPECT_EQ(info.curPage(), 7);
    EXPECT_TRUE(info.preview());
    EXPECT_TRUE(info.finished());
    EXPECT_EQ(info.getData(), &data);
}

// Has to come before any other test that calls getPrinter, because the first checks rely on the
// application not having made its printer yet. The printers of the earlier tests are separate
// objects and do not count.
TEST(ApplicationPrinter, MakesOneHighResolutionFullPagePrinterAndAnnouncesChangesOnlyWithIt) {
    QSignalSpy changed(&application(), &QVX_QT_Application::signalPrinterChanged);
    // The first test of this program runs before any printer is made.
    EXPECT_FALSE(application().savePrinter());
    application().emitPrinterChanged();
    EXPECT_EQ(changed.count(), 0);

    // The first call makes the printer and later calls return the same one. From here on saving
    // succeeds and the change signal is sent.
    QVX_QT_Printer* printer = application().getPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(application().getPrinter(), printer);
    EXPECT_TRUE(application().restorePrinter()) << "a present printer is not made again";
    EXPECT_EQ(application().getPrinter(), printer);
    EXPECT_TRUE(printer->fullPage());
    // Compared with a fresh high-resolution QPrinter instead of a fixed number, as the resolution
    // depends on the platform.
    EXPECT_EQ(printer->resolution(), QPrinter(QPrinter::HighResolution).resolution());
    application().emitPrinterChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(application().savePrinter());
}

TEST(ApplicationPrinter, KeepsTheActivePreview) {
    QWidget preview;
    EXPECT_EQ(application().activePrintPreview(), nullptr);
    application().setActivePrintPreview(&preview);
    EXPECT_EQ(application().activePrintPreview(), &preview);
    // The widget is a local while the application lives on, so it is taken back before it goes out
    // of scope.
    application().setActivePrintPreview(nullptr);
    EXPECT_EQ(application().activePrintPreview(), nullptr);
}

TEST(ApplicationPrinter, MakesThePrintActionsWithTheirShortcutsAndPictures) {
    QObject owner;
    const QVX_QT_Action* print = QVX_QT_Application::newPrintAction(&owner, "print");
    const QVX_QT_Action* preview = QVX_QT_Application::newPrintPreviewAction(&owner, "preview");
    const QVX_QT_Action* setup = QVX_QT_Application::newPrinterSetupAction(&owner, "setup");
    EXPECT_EQ(print->parent(), &owner);
    EXPECT_EQ(print->objectName(), "print");
    EXPECT_EQ(print->text(), "&Print...");
    EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_FALSE(print->icon().isNull());
    EXPECT_EQ(preview->text(), "Print Pre&view");
    EXPECT_EQ(preview->shortcut(), QKeySequence("Ctrl+Shift+P"));
    EXPECT_FALSE(preview->icon().isNull());
    EXPECT_EQ(setup->text(), "Printer Set&up...");
    EXPECT_TRUE(setup->shortcut().isEmpty());
    EXPECT_TRUE(setup->icon().isNull());
}

// A second start of this program as another tool: "save" and "colour" change the printer and end, "idle" reads
// it, changes nothing and ends once a line comes in, "report" prints the printer that the next start finds.
const char* const child_switch = "--printer-child=";

// The application object is a local on purpose: its destruction on return is what saves a changed
// printer, so no mode calls savePrinter. Its name selects the settings that the tests open as
// "Print Tool Child". A mode that matches none of the names falls through to the report.
int run_child(const QString& mode, int argc, char** argv) {
    QVX_QT_Application child("Print Tool Child", argc, argv, 0x008);
    QVX_QT_Printer* printer = child.getPrinter();
    if (mode == "colour") {
        printer->setPrintBlackWhite(true);
        printer->setOutputFormat(QPrinter::PdfFormat);
        return 0;
    }
    if (mode == "idle") {
        std::printf("ready\n");
        // Standard output is a pipe here and is buffered. Without the flush the parent would wait
        // for "ready" while this process waits for its line, until the parent's time limit ends.
        std::fflush(stdout);
        char line[8];
        // Blocks until the parent writes a line. If the input closes without one, the exit code is
        // 1.
        return std::fgets(line, sizeof line, stdin) ? 0 : 1;
    }
    if (mode == "save") {
        printer->setPageSize(QPageSize(QPageSize::A3));
        printer->setPageOrientation(QPageLayout::Landscape);
        printer->setPrintBlackWhite(false);
        printer->setPaperSizeAdjustOption(QVX_QT_Printer::AdaptedPagesOnly);
        return 0;
    }
    // Prints paper, orientation, black and white and adjust option as plain numbers. After "save"
    // that is "8 1 0 0": A3, Landscape in Qt's own numbering, colour, AdaptedPagesOnly.
    std::printf("%d %d %d %d\n", printer->pageLayout().pageSize().id(), printer->pageLayout().orientation(),
                printer->printBlackWhite() ? 1 : 0, printer->paperSizeAdjustOption());
    return 0;
}

TEST(ApplicationPrinter, SavesThePrinterAsTheProgramEndsAndRestoresItOnTheNextStart) {
    const auto start = [](const char* mode) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString(child_switch) + mode});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_TRUE(qvx::testing::finishes(child, std::string("the test program in mode ") + mode));
        return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    };
    start("save");
    EXPECT_EQ(start("report"), QString("%1 %2 0 0").arg(QPageSize::A3).arg(QPageLayout::Landscape));
}

// A program that only read the printer and ends after another program changed it leaves that change standing.
TEST(ApplicationPrinter, AProgramThatChangedNothingKeepsAnotherProgramsChangeAsItEnds) {
    // Only starts the process and leaves the waiting to the caller, since the idle program has to
    // overlap with another one.
    const auto start = [](QProcess& child, const char* mode) {
        child.start(QCoreApplication::applicationFilePath(), {QString(child_switch) + mode});
    };
    QProcess first;
    start(first, "save");
    ASSERT_TRUE(qvx::testing::finishes(first, "the first program"));
    QProcess reader;
    // Turns black and white on, so that the idle program reads 1 while the later "save" stores 0.
    // If the idle program wrote back what it had read, the report would be "8 1 1 0" instead of "8
    // 1 0 0".
    start(reader, "colour");
    ASSERT_TRUE(qvx::testing::finishes(reader, "a program that sets black and white"));
    QProcess idle;
    start(idle, "idle");
    // "ready" is printed after the printer has been read, so the next program surely makes its
    // change later than that.
    ASSERT_TRUE(idle.waitForReadyRead(30'000));
    QProcess changer;
    start(changer, "save");
    ASSERT_TRUE(qvx::testing::finishes(changer, "the program that changes the printer"));
    idle.write("\n");
    ASSERT_TRUE(qvx::testing::finishes(idle, "the program that changed nothing"));
    QProcess next;
    start(next, "report");
    ASSERT_TRUE(qvx::testing::finishes(next, "the next start"));
    EXPECT_EQ(QString::fromUtf8(next.readAllStandardOutput()).trimmed(),
              QString("%1 %2 0 0").arg(QPageSize::A3).arg(QPageLayout::Landscape));
}

// The stored printer is away for a while (a network printer out of reach, no default printer either): a program that
// could not take the stored options and changed nothing ends without writing its own over them.
TEST(ApplicationPrinter, AProgramWhoseStoredPrinterIsAwayKeepsTheStoredOptionsAsItEnds) {
    // Black and white "0" and adjust option "1" differ from a new printer's true and AdjustPages,
    // so options written over them at the end would show.
    const QMap<QString, QString> kept{{"PrinterDevice", "Office Printer"},
                                      {"Orientation", "2"},
                                      {"Papersize", "8,8"},
                                      {"OutputFormat", "0"},
                                      {"BlackWhite", "0"},
                                      {"SizeAdjustOption", "1"}};
    QVX_QT_Settings* const own = application().getAppSettings();
    // Runs a call with the application pointed at the child's settings, so that store and stored
    // work on them. The application's own settings are put back before the temporary object is
    // destroyed at the end of the lambda.
    const auto with_child_settings = [own](const std::function<void()>& call) {
        const auto shared = std::make_unique<QVX_QT_Settings>("Print Tool Child");
        application().setAppSettings(shared.get());
        call();
        shared->sync();
        application().setAppSettings(own);
    };
    with_child_settings([&kept] {
        for (auto key = kept.begin(); key != kept.end(); ++key) {
            store(key.key(), key.value());
        }
    });
    QProcess idle;
    idle.start(QCoreApplication::applicationFilePath(), {QString(child_switch) + "idle"});
    ASSERT_TRUE(idle.waitForReadyRead(30'000));
    idle.write("\n");
    ASSERT_TRUE(qvx::testing::finishes(idle, "the program that changed nothing"));
    with_child_settings([&kept] {
        for (auto key = kept.begin(); key != kept.end(); ++key) {
            // The substitute text turns a missing key into a readable mismatch instead of the
            // access of an empty optional.
            EXPECT_EQ(stored(key.key()).value_or("(none)").toStdString(), key.value().toStdString())
                << key.key().toStdString();
        }
    });
}

// Another program of the suite saves its printer while this one runs; this one's save, made later, is what the
// next start finds, whole.
TEST(ApplicationPrinter, ASaveAfterAnotherProgramsSaveWinsWithEveryOption) {
    // This program runs with the settings of the child, read before the other program writes them.
    const auto shared = std::make_unique<QVX_QT_Settings>("Print Tool Child");
    QVX_QT_Settings* const own = application().getAppSettings();
    application().setAppSettings(shared.get());
    // With both keys gone, this process last saw no black-and-white value, which reads as false,
    // the same as what it saves below. A save that skipped seemingly unchanged options would leave
    // the 1 of the other program standing.
    store("BlackWhite", std::nullopt);
    store("OutputFormat", std::nullopt);
    shared->sync();
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QString(child_switch) + "colour"});
    ASSERT_TRUE(qvx::testing::finishes(other, "the other program"));

    QVX_QT_Printer printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPrintBlackWhite(false);
    printer.setPaperSizeAdjustOption(QVX_QT_Printer::AdjustPrinter);
    printer.setOutputFormat(QPrinter::NativeFormat);
    ASSERT_TRUE(printer.savePrinter());
    // Syncs before the next program starts, so that it finds this save and not the earlier one.
    shared->sync();
    application().setAppSettings(own);

    QProcess next;
    next.start(QCoreApplication::applicationFilePath(), {QString(child_switch) + "report"});
    ASSERT_TRUE(qvx::testing::finishes(next, "the next start"));
    EXPECT_EQ(QString::fromUtf8(next.readAllStandardOutput()).trimmed(),
              QString("%1 %2 0 1").arg(QPageSize::A5).arg(QPageLayout::Portrait));
}

}  // namespace

int main(int argc, char** argv) {
    // Keeps settings of the machine out of the tests. It comes before any settings object is made,
    // as QSettings does not apply a new path to existing objects, and it runs in the child
    // processes as well.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       QString::fromLocal8Bit(qgetenv("TEMP")) + "/machine-settings");
    // Decided before the application object is made, because a process may have only one and the
    // child makes its own.
    if (argc > 1 && QString(argv[1]).startsWith(child_switch)) {
        // Cuts off the switch and keeps the mode: "--printer-child=save" loses its first 16
        // characters and leaves "save".
        return run_child(QString(argv[1]).mid(int(std::strlen(child_switch))), argc, argv);
    }
    auto* application = new QVX_QT_Application("Print Tool", argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    // The result is kept first, so that the application can be torn down after the last test and
    // before the process ends.
    delete application;
    return result;
}
