/*
 * Checks QVX_G_Export and its dialog, from the text of a picture selection to the end of the
 * export process. The ExportRun tests place two shell scripts where the export looks for its
 * programs; the runner script records its arguments in args.txt, which passed() reads back, and
 * what it prints comes back in the message shown at the end. An export that gets as far as its
 * message waits for an answer, so such calls run inside answering_messages(). Dialog tests open a
 * QVX_G_ExportDialog on a settings object, work its widgets by their object names, and check that
 * the settings change only once the dialog is accepted.
 */
#include "qvx/g/export.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/busy_dialog.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <optional>

#include "export/export_dialog.h"

namespace {

TEST(ExportSelection, ChecksAndNormalisesPictureSelections) {
    // The arguments are the report, its number of pages, its number of pictures, the output path,
    // and the types and options offered as bit masks. With 12 pictures, 13 is the first number out
    // of range.
    QVX_G_Export settings(QStringLiteral("a.rpq"), 1, 12, QString(), 0xFDFF, 1);
    struct Case {
        const char* selection;
        int code;
        const char* normalised;
        const char* bad;
    };
    // On an error the normalised text holds what was taken up to there and `bad` the part refused:
    // "5-3" gives code 7, keeps "5-" and reports "3". A doubled comma is an error too, yet its
    // normalised text "1,2" is already usable. Chained ranges such as "1-3-5" are accepted.
    for (const Case& c : {Case{"1,3,5-12", 0, "1,3,5-12", ""}, Case{"5-3", 7, "5-", "3"}, Case{"1,,2", 3, "1,2", ","},
                          Case{"0", 5, "", "0"}, Case{"1,x", 4, "1,", "x"}, Case{"1,", 3, "1,", ""},
                          Case{"13", 6, "", "13"}, Case{"", 2, "", ""}, Case{"1-3-5", 0, "1-3-5", ""},
                          Case{" 2", 0, "2", ""}}) {
        SCOPED_TRACE(c.selection);
        // Both strings start with other content, so a case expecting "" also proves that the
        // result was written and not merely left alone.
        QString normalised = QStringLiteral("old"), bad = QStringLiteral("old");
        EXPECT_EQ(settings.checkUmfangString(QString::fromLatin1(c.selection), &normalised, &bad), c.code);
        EXPECT_EQ(normalised, QString::fromLatin1(c.normalised));
        EXPECT_EQ(bad, QString::fromLatin1(c.bad));
    }
    settings.setAnzBilder(0);
    // Without pictures, even the plain selection "1" gives code 1. Both result pointers may be
    // null when only the code is wanted.
    EXPECT_EQ(settings.checkUmfangString(QStringLiteral("1"), nullptr, nullptr), 1);
}

TEST(ExportSelection, ExpandsTheScopeIntoPictureNumbers) {
    QVX_G_Export settings(QStringLiteral("a.rpq"), 1, 6, QString(), 0xFDFF, 1);
    struct Case {
        int scope;
        int current;
        const char* selection;
        bool answer;
        std::vector<int> pictures;
    };
    // Scope 0 takes all pictures, 1 the current one and 2 the selection text; 3 is no scope and
    // fails. The current picture is brought into range, so with six pictures 0 becomes 1 and 9
    // becomes 6. "1-3-5" runs through from 1 to 5.
    for (const Case& c : {Case{0, 1, "", true, {1, 2, 3, 4, 5, 6}}, Case{1, 0, "", true, {1}},
                          Case{1, 9, "", true, {6}}, Case{2, 1, "2,4-6", true, {2, 4, 5, 6}},
                          Case{2, 1, "6,2", false, {}}, Case{2, 1, "1-3-5", true, {1, 2, 3, 4, 5}},
                          Case{3, 1, "1", false, {}}}) {
        SCOPED_TRACE(c.scope);
        SCOPED_TRACE(c.selection);
        settings.setCurUmfang(c.scope);
        settings.setCurBild(c.current);
        settings.setUmfangString(QString::fromLatin1(c.selection));
        // The 99 must be gone in the failing cases as well: the list is cleared even when the
        // answer is false.
        std::vector<int> pictures{99};
        EXPECT_EQ(settings.getUmfangVector(pictures), c.answer);
        EXPECT_EQ(pictures, c.pictures);
    }
    std::vector<int> list{1, 2};
    // The count returned comes from the settings and not from the list, which is emptied on the
    // way.
    EXPECT_EQ(settings.getAnzBilder(&list), 6);
    EXPECT_TRUE(list.empty());
}

TEST(ExportSelection, KeepsItsSettingsAndCopiesThem) {
    QVX_G_Export settings(QStringLiteral("a.rpq"), 7, 3, QStringLiteral("/out.dxf"), 0xFF, 0x11);
    EXPECT_EQ(settings.getAnzSeiten(), 7);
    EXPECT_EQ(settings.getAnzBilder(), 3);
    EXPECT_EQ(settings.getPenScale(), -1);
    EXPECT_EQ(settings.getCurType(), 1);
    EXPECT_EQ(settings.getCurUmfang(), 1);
    // 65023 is 0xFDFF, the mask used for most settings here. Its one gap in the lower 16 bits is
    // 512, so that type is known to getTypePara() but not offered.
    EXPECT_EQ(QVX_G_Export().getAllTypes(), 65023);
    QVX_G_Export copy(settings);
    // Changing the copy must leave the original's path as it was.
    copy.setPath(QStringLiteral("/other"));
    EXPECT_EQ(settings.getPath(), "/out.dxf");
    EXPECT_EQ(QVX_G_Export::getTypePara(1024), "-OPSH");
    EXPECT_EQ(QVX_G_Export::getTypePara(512), "-ODXFA");
    EXPECT_EQ(QVX_G_Export::getTypePara(8), "-ODXF3");
}

/// A job runner and an export program in the search path: the runner writes its arguments one a line to
/// args.txt, prints two lines (the last without a line end) and ends as `ending` says.
class ExportRun : public ::testing::Test {
  protected:
    // Rewrites both programs before each test, because the folder outlasts a test and some tests
    // replace or remove the runner. XDG_CONFIG_HOME has to be set for the test run, since the
    // folder is built from it.
    void SetUp() override {
        folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quorvex/" QVX_RELEASE_YEAR_TEXT);
        QDir().mkpath(folder);
        write_program("jvx", "#!/bin/sh\nexit 0\n");
        runner_ends("exit 0");
        // The runner appends to args.txt, so lines left by an earlier test would be read as
        // arguments of this one.
        QFile::remove(folder + "/args.txt");
    }
    // Writes a script that its owner may run. A failing ASSERT leaves only this helper, not the
    // test that called it.
    void write_program(const char* name, const QByteArray& script) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Builds the runner script. The doubled backslashes leave \n and \r for the shell's printf to
    // interpret. "last line" is printed without a line end, so the first thing `ending` prints
    // joins it on the same line, and the last command in `ending` decides the exit code.
    void runner_ends(const QByteArray& ending) {
        write_program("hlvjob", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + folder.toUtf8() +
                                    "/args.txt'; done\nprintf 'converted\\r\\nlast line'\n" + ending + "\n");
    }
    // Gives the arguments the runner was started with, the export program first. The list is empty
    // if the runner did not run, as there is no file then. Empty lines are skipped, so an empty
    // argument would not show up.
    QStringList passed() const {
        QFile file(folder + "/args.txt");
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    /// Runs `run` while answering every message box, and gives the titles and texts shown.
    QStringList answering_messages(const std::function<void()>& run) {
        QStringList shown;
        // The callback keeps a reference to `shown`, and the answering lasts as long as this
        // object, so it has to stay in scope while `run` works. Windows other than message boxes,
        // such as the busy dialog, are left alone.
        const auto answer = qvx::testing::ModalAnswer::each([&shown](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                shown << box->windowTitle() + ": " + box->text();
                // Closing the box ends its event loop, which lets the code that showed it go on.
                box->done(0);
            }
        });
        run();
        return shown;
    }
    // Settings that pass the checks before an export: scope 2 with a valid selection out of 8
    // pictures, type 1024 for Postscript, and option 1. Tests start from here and change just the
    // value they are about.
    QVX_G_Export postscript_selection() {
        QVX_G_Export settings(QStringLiteral("/reports/a.rpq"), 2, 8, folder + "/o.ps", 0xFDFF, 1);
        settings.setCurUmfang(2);
        settings.setUmfangString(QStringLiteral("2,4-6"));
        settings.setCurType(1024);
        settings.setCurOpt(1);
        return settings;
    }
    QString folder;
};

// The calls are not wrapped in answering_messages(), as each returns its code before any message
// is shown. The steps also fix the order of the checks: later ones add a further error while the
// runner is still missing, and the earlier check has to win.
TEST_F(ExportRun, RefusesWhatCannotBeExportedBeforeLookingForPrograms) {
    QFile::remove(folder + "/hlvjob");
    QVX_G_Export settings = postscript_selection();
    // Bit 512 is the one that the mask 0xFDFF leaves out, so this type is refused although its
    // parameter text exists.
    settings.setCurType(512);
    EXPECT_EQ(settings.execExport(), 2);
    settings.setCurType(1024);
    settings.setUmfangString(QStringLiteral("1,x"));
    EXPECT_EQ(settings.execExport(), 4) << "a selection with an error";
    settings.setUmfangString(QStringLiteral("2,4-6"));
    EXPECT_EQ(settings.execExport(), 5) << "no job runner";
    // The runner is still missing, yet the result is 3 and not 5: the report name is checked
    // before the programs are looked for.
    settings.setRpq(QString());
    EXPECT_EQ(settings.execExport(), 3);
    // With both the report name and the pictures gone, the result is 1, so the number of pictures
    // is checked before the name.
    settings.setAnzBilder(0);
    EXPECT_EQ(settings.execExport(), 1);
    EXPECT_TRUE(passed().isEmpty());
}

TEST_F(ExportRun, PassesTheExportProgramItsArgumentsInOrder) {
    QVX_G_Export settings = postscript_selection();
    int result = -1;
    const QStringList shown = answering_messages([&] { result = settings.execExport(); });
    EXPECT_EQ(result, 0);
    // The runner gets the export program to start, the report, the type's parameter, "-OSEPARAT"
    // for option 1, the output file after "-F" and last the pictures. Order and spelling are both
    // compared, as the whole list must be equal.
    EXPECT_EQ(passed(), QStringList({folder + "/jvx", "/reports/a.rpq", "-OPSH", "-OSEPARAT", "-F" + folder + "/o.ps",
                                     "2,4-6"}));
    ASSERT_EQ(shown.size(), 1);
    // The "\r\n" the runner printed appears as a single line break in the message.
    EXPECT_TRUE(shown[0].endsWith("Export finished: converted\nlast line")) << shown[0].toStdString()
                                                                           << ": the last line without its end too";
}

// A runner printing thousands of lines filled a message taller than any screen, its button out of reach, and
// kept all it printed.
TEST_F(ExportRun, TheMessageShowsTheRunnersLastTwentyLinesAndCountsTheRest) {
    // The numbers lie around the limit of twenty lines. 18 printed lines make 20 in all and fit
    // exactly; 19 make 21, so one line gives way to the note; 5000 make 5002, of which 4982 are
    // only counted.
    for (const int printed : {18, 19, 5000}) {
        SCOPED_TRACE(printed);
        runner_ends("i=1; while [ $i -le " + QByteArray::number(printed) +
                    " ]; do printf 'line %d\\r\\n' $i; i=$((i+1)); done; printf 'end'");
        QVX_G_Export settings = postscript_selection();
        const QStringList shown = answering_messages([&] { EXPECT_EQ(settings.execExport(), 0); });
        ASSERT_EQ(shown.size(), 1);
        const QStringList lines = shown[0].section("Export finished: ", 1).split('\n');
        // "converted", "last lineline 1" (the runner's own last line has no end), lines 2 to `printed` and "end".
        const int lineCount = printed + 2;
        // A message that leaves lines out has 21 lines: the note on top and the last twenty below
        // it.
        ASSERT_EQ(lines.size(), std::min(lineCount, 20) + (lineCount > 20 ? 1 : 0)) << shown[0].toStdString();
        EXPECT_EQ(lines.last(), "end");
        // The line before "end" must be the last one counted, which shows that the newest output
        // is kept and the oldest dropped.
        EXPECT_EQ(lines.value(lines.size() - 2), QString("line %1").arg(printed));
        EXPECT_EQ(lines.first(),
                  lineCount > 20 ? QString("(%1 earlier lines not shown)").arg(lineCount - 20) : QString("converted"));
    }
}

// A runner counting its progress without a line end made a message of one line of a million characters, wider
// than any screen, and all of it was kept while it ran.
TEST_F(ExportRun, ALineLongerThanTheMessageShowsIsCutWithAnEllipsis) {
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* printed;
        // Left empty for the output that is too long to write out here; only its length, start and
        // end are checked then. In the other case "last line" and 991 times "x" make up the 1000
        // characters a line may show, out of 5000 printed.
        QString shown;
    } cases[] = {
        {"awk 'BEGIN{for(i=0;i<300000;i++) printf \"%d%%\\r\", i%100}'", ""},
        {"awk 'BEGIN{for(i=0;i<4991;i++) printf \"x\"; printf \"\\nnext\\n\"}'",
         "last line" + QString(991, 'x') + ellipsis + "\nnext\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        runner_ends(c.printed);
        QVX_G_Export settings = postscript_selection();
        const QStringList shown = answering_messages([&] { EXPECT_EQ(settings.execExport(), 0); });
        ASSERT_EQ(shown.size(), 1);
        const QString text = shown[0].section("Export finished: converted\n", 1);
        // 1001 is 1000 characters of output and the ellipsis. A carriage return alone does not end
        // a line, so the whole progress count is one line.
        ASSERT_EQ(text.size(), c.shown.isEmpty() ? 1001 : c.shown.size()) << text.left(200).toStdString();
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(text.startsWith("last line0%\r1%\r")) << text.left(200).toStdString();
            EXPECT_TRUE(text.endsWith(ellipsis));
        } else {
            EXPECT_EQ(text, c.shown);
        }
    }
}

// A NUL byte in the runner's output cut off the rest of its line, the line end with it, so that the message lost
// the runner's words: all of a message printed in 16-bit units but its first letter.
TEST_F(ExportRun, ShowsWhatTheRunnerPrintedAroundNulBytes) {
    // The shell's printf turns each \000 into a NUL byte. They stand between letters, right before
    // a line end and at the start of a line; all of them disappear from the message while the text
    // and line ends around them stay.
    runner_ends("printf 'E\\000r\\000r\\000o\\000r\\000\\r\\n\\000after a NUL\\nend'");
    QVX_G_Export settings = postscript_selection();
    const QStringList shown = answering_messages([&] { EXPECT_EQ(settings.execExport(), 0); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("Export finished: converted\nlast lineError\nafter a NUL\nend")) << shown[0].toStdString();
}

TEST_F(ExportRun, PassesTheCurrentPictureAnAbsoluteRpqAndAPathWithoutQuotes) {
    // The report name starts with a dash and has no folder. Passed on as an absolute path, it
    // cannot be mistaken for a parameter by the program that gets it.
    QVX_G_Export settings(QStringLiteral("-a.rpq"), 2, 5, QStringLiteral("/out/\"x\".dxf"), 0xFDFF, 1);
    settings.setCurOpt(0);
    // Picture 9 of 5 is brought back into range, so the last argument is "5". Option 0 leaves out
    // "-OSEPARAT".
    settings.setCurBild(9);
    answering_messages([&] { EXPECT_EQ(settings.execExport(), 0); });
    EXPECT_EQ(passed(), QStringList({folder + "/jvx", QDir::current().absoluteFilePath("-a.rpq"), "-ODXFA",
                                     "-F/out/x.dxf", "5"}));
    // Clears the record between the two exports, as the runner would append the second list to the
    // first.
    QFile::remove(folder + "/args.txt");
    settings.setCurUmfang(0);
    settings.setPath(QString());
    answering_messages([&] { EXPECT_EQ(settings.execExport(), 0); });
    // What remains is the export program, the report and the type's parameter.
    EXPECT_EQ(passed().size(), 3) << "no output path and no range";
}

// The three outputs name the report in different ways: by its own path, through a symbolic link,
// and in quotes with a "/./" in it. Comparing path texts would catch only the first; result 7 is
// expected for all three.
TEST_F(ExportRun, NeverWritesTheExportOverItsOwnReport) {
    const QString report = folder + "/a.rpq";
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("report");
    file.close();
    ASSERT_TRUE(QFile::link(report, folder + "/o.ps"));
    for (const QString& output : {report, folder + "/o.ps", "\"" + folder + "/./a.rpq\""}) {
        SCOPED_TRACE(output.toStdString());
        QVX_G_Export settings = postscript_selection();
        settings.setRpq(report);
        settings.setPath(output);
        QStringList shown = answering_messages([&] { EXPECT_EQ(settings.execExportAndShowErrorMessages(nullptr), 7); });
        EXPECT_EQ(shown, QStringList("Export graphics: Error during export:\nThe output file is the RPQ file itself"));
    }
    EXPECT_TRUE(passed().isEmpty()) << "no export program was started";
}

TEST_F(ExportRun, ReportsARunnerThatFailsOrCrashes) {
    // The first ending is an ordinary exit with an error code. In the second, $$ is the shell's
    // own process number, so the runner kills itself and ends by a signal without an exit code.
    for (const char* ending : {"exit 1", "kill -9 $$"}) {
        SCOPED_TRACE(ending);
        runner_ends(ending);
        QVX_G_Export settings = postscript_selection();
        int result = -1;
        const QStringList shown = answering_messages([&] { result = settings.execExportAndShowErrorMessages(nullptr); });
        EXPECT_EQ(result, 6);
        EXPECT_FALSE(settings.wasAborted());
        // Two messages are expected: the one with the runner's output, then the error text. This
        // is not an ASSERT, and value(1) gives an empty string if the second is missing, so the
        // test goes on without reading past the end.
        EXPECT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.value(1), "Export graphics: Error during export:\nExport with program JVX.EXE was finished with errors");
    }
}

TEST_F(ExportRun, EndsTheRunnerWhenTheUserAborts) {
    runner_ends("exec sleep 30");  // exec: ending the runner leaves no sleep behind
    QVX_G_Export settings = postscript_selection();
    // The export call does not return while the runner works, so the abort has to come from a
    // timer run by the event loop inside that call. It fires again every 300 ms until it finds the
    // busy dialog visible and closes it.
    QTimer abort;
    QObject::connect(&abort, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* busy = qobject_cast<QVX_QT_BusyDialog*>(widget); busy && busy->isVisible()) busy->close();
        }
    });
    abort.start(300);
    QElapsedTimer clock;
    clock.start();
    int result = -1;
    const QStringList shown = answering_messages([&] { result = settings.execExport(); });
    // An abort gives 0 just as a finished export does, so callers have to ask wasAborted() to tell
    // the two apart.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(settings.wasAborted()) << "an abort is told from an export that is done";
    // The runner would sleep for 30 seconds, so returning within 10 shows that it was ended and
    // not waited for.
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("Export aborted: converted\nlast line")) << shown[0].toStdString();
}

/// A dialog on `settings`, shown.
struct OpenDialog {
    // The dialog gets a pointer to `settings`, which therefore has to outlive this object. It is
    // opened with show() and not run modally, so the test keeps control and can work its widgets.
    explicit OpenDialog(QVX_G_Export& settings) : dialog(&settings, nullptr, nullptr, true, {}) {
        dialog.show();
        EXPECT_TRUE(qvx::testing::exposed(&dialog));
    }
    template <typename Widget>
    Widget* find(const char* id) {
        // Gives null if the dialog has no such widget, which one test uses to show that a group is
        // left out.
        return dialog.findChild<Widget*>(QString::fromLatin1(id));
    }
    QVX_G_ExportDialog dialog;
};

TEST_F(ExportRun, OffersTheTypesOfTheExport) {
    // With no type offered, the dialog has no type group at all, not an empty one.
    QVX_G_Export none(QStringLiteral("a.rpq"), 1, 3, QString(), 0, 1);
    EXPECT_EQ(OpenDialog(none).find<QGroupBox>("group_type"), nullptr);
    QVX_G_Export all(QStringLiteral("a.rpq"), 1, 3, QString(), 65023, 1);
    OpenDialog on(all);
    auto* types = on.find<QComboBox>("combo_type");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->count(), 12);
    EXPECT_EQ(types->itemText(0), "AUTOCAD ASCII 2D World Coordinate System (M 1:1) (*.dxf)");
    EXPECT_EQ(types->itemText(1), "AUTOCAD Binary 2D World Coordinate System (M 1:1) (*.dxf)");
    EXPECT_EQ(on.find<QLineEdit>("lineEdit_path")->text(), "a.dxf") << "the RPQ name with the type's extension";
}

TEST_F(ExportRun, OffersOnlyTheCurrentPictureOfAOnePictureReport) {
    QVX_G_Export settings(QStringLiteral("a.rpq"), 1, 1, QString(), 65023, 0x1F1);
    // The scope asks for all pictures, but with a single one the dialog turns to the current
    // picture and disables the other choices.
    settings.setCurUmfang(0);
    OpenDialog on(settings);
    auto* current = on.find<QRadioButton>("umfang_akt");
    EXPECT_TRUE(current->isChecked());
    EXPECT_TRUE(current->text().endsWith(" 1"));
    for (const char* id : {"umfang_all", "umfang_sel", "umfang_str"}) EXPECT_FALSE(on.find<QRadioButton>(id)->isEnabled()) << id;
    EXPECT_FALSE(on.find<QLineEdit>("lineEdit_pictures")->isEnabled());
    // The box for separate files is ticked and locked as well, although no option was chosen here:
    // one picture makes one file either way.
    EXPECT_TRUE(on.find<QCheckBox>("check_einzeln")->isChecked());
    EXPECT_FALSE(on.find<QCheckBox>("check_einzeln")->isEnabled());
}

TEST_F(ExportRun, TiesTheOptionsToTheTypeChosen) {
    // 65536 adds the metafile type to the usual mask; it comes last in the list.
    QVX_G_Export settings(QStringLiteral("a.rpq"), 1, 5, QString(), 65023 | 65536, 0x1F1);
    settings.setPenScale(1);
    OpenDialog on(settings);
    auto* types = on.find<QComboBox>("combo_type");
    // The pen scale is looked at through the parent of one of its buttons, as enabling or
    // disabling that parent takes the buttons in it along.
    auto* pen_scale = on.find<QRadioButton>("scale_small")->parentWidget();
    EXPECT_FALSE(pen_scale->isEnabled());
    // A combo box signals only a real change of its index. Going by way of entry 0 makes the step
    // to entry 1 a change, whichever type the dialog opened with.
    types->setCurrentIndex(0);  // type 4
    types->setCurrentIndex(1);  // type 8
    EXPECT_TRUE(on.find<QCheckBox>("check_1to1")->isChecked());
    EXPECT_FALSE(on.find<QCheckBox>("check_1to1")->isEnabled());
    EXPECT_TRUE(on.find<QCheckBox>("check_rahmen")->isChecked());
    EXPECT_FALSE(on.find<QCheckBox>("check_rahmen")->isEnabled());
    EXPECT_TRUE(on.find<QCheckBox>("check_ursprung")->isChecked());
    // Leaving the world coordinate type has to release what it had forced: the 1:1 box loses its
    // tick and the frame box can be used again.
    types->setCurrentIndex(types->count() - 1);  // EMF
    EXPECT_TRUE(pen_scale->isEnabled());
    EXPECT_FALSE(on.find<QCheckBox>("check_1to1")->isChecked());
    EXPECT_TRUE(on.find<QCheckBox>("check_rahmen")->isEnabled());
    on.dialog.grab().save(QDir::tempPath() + "/export_dialog.png");
    // A second copy of the picture is kept only if this variable names a folder for it.
    if (!qEnvironmentVariableIsEmpty("QVX_TEST_PICTURES")) {
        on.dialog.grab().save(qEnvironmentVariable("QVX_TEST_PICTURES") + "/export_dialog.png");
    }
}

TEST_F(ExportRun, OffersThePenScaleOnlyForMetafilesAlsoWithoutOptions) {
    // The link between type and pen scale must hold with no options offered as well as with
    // several, so the same steps run for both masks.
    for (const int offered_options : {0, 0x1F1}) {
        SCOPED_TRACE(offered_options);
        QVX_G_Export settings(QStringLiteral("a.rpq"), 1, 5, QString(), 65023 | 65536, offered_options);
        settings.setCurType(1024);
        settings.setPenScale(1);
        OpenDialog on(settings);
        auto* pen_scale = on.find<QRadioButton>("scale_small")->parentWidget();
        EXPECT_FALSE(pen_scale->isEnabled()) << "opened on Postscript";
        auto* types = on.find<QComboBox>("combo_type");
        types->setFocus();
        // The End key picks the last entry the way a user would, by keyboard and not by setting
        // the index in code.
        QTest::keyClick(types, Qt::Key_End);
        ASSERT_EQ(types->currentText(), "Windows Enhanced Metafile Format (*.emf)");
        EXPECT_TRUE(pen_scale->isEnabled());
        EXPECT_EQ(on.find<QLineEdit>("lineEdit_path")->text(), "a.emf");
    }
}

TEST_F(ExportRun, KeepsTheDialogOpenForABadSelectionOrFolder) {
    QVX_G_Export settings(QStringLiteral("/reports/a.rpq"), 1, 5, QString(), 65023, 1);
    settings.setCurUmfang(2);
    OpenDialog on(settings);
    // Descending numbers make the selection invalid; the message names the "1" that breaks the
    // order.
    on.find<QLineEdit>("lineEdit_pictures")->setText(QStringLiteral("3,1"));
    EXPECT_TRUE(on.dialog.windowTitle().endsWith("Export graphics"));
    QStringList shown = answering_messages([&] { on.dialog.accept(); });
    EXPECT_EQ(shown, QStringList{on.dialog.windowTitle() + ": Select pictures: Invalid input:\n"
                                 "Picture numbers must be input in ascending order (\"1\")"});
    EXPECT_TRUE(on.dialog.isVisible());
    on.find<QLineEdit>("lineEdit_pictures")->setText(QStringLiteral("1,3"));
    // The folder is missing and the dialog tries to create it. The message is expected only if
    // that fails, so the test has to run under an account that may not create folders in the root
    // directory.
    on.find<QLineEdit>("lineEdit_path")->setText(QStringLiteral("/no/such/folder/o.dxf"));
    shown = answering_messages([&] { on.dialog.accept(); });
    EXPECT_EQ(shown, QStringList{on.dialog.windowTitle() + ": New path\n\"/no/such/folder\"\ncould not be created.\n"
                                 "Please use an other path."});
    EXPECT_TRUE(on.dialog.isVisible());
    EXPECT_EQ(settings.getUmfangString(), "") << "nothing written back";

    // A folder with the type's extension in its name: typing "pictures" without the extension
    // leads to it, so it has to be refused as well.
    ASSERT_TRUE(QDir().mkpath(folder + "/pictures.dxf"));
    // Apart from that folder, the entries end in a slash, in "." or "..", or in a dot with a blank
    // beside it, or are the bare extension. None of them names a file, and the message repeats the
    // text just as it was typed.
    for (const QString& typed : {folder + "/", folder + "/pictures", folder + "/pictures.dxf/.",
                                 folder + "/pictures.dxf/..", QString("."), folder + "/. ", folder + "/ .",
                                 folder + "/.dxf"}) {
        auto* path = on.find<QLineEdit>("lineEdit_path");
        path->clear();
        QTest::keyClicks(path, typed);
        shown = answering_messages([&] { on.dialog.accept(); });
        EXPECT_EQ(shown, QStringList{on.dialog.windowTitle() + ": The output file\n\"" + typed +
                                     "\"\nis a folder.\nPlease enter a file name."});
        EXPECT_TRUE(on.dialog.isVisible());
        // A refused dialog must not have stored even part of its input in the settings.
        EXPECT_EQ(settings.getPath(), "") << "nothing written back";
    }
}

TEST_F(ExportRun, TakesAPathTypedInQuotesAsTheExportDoes) {
    ASSERT_TRUE(QDir().mkpath(folder + "/with blank"));
    ASSERT_TRUE(QDir().mkpath(folder + "/pictures.ps"));
    QVX_G_Export settings(QStringLiteral("/reports/a.rpq"), 1, 5, QString(), 65023, 1);
    settings.setCurType(1024);
    OpenDialog on(settings);
    auto* path = on.find<QLineEdit>("lineEdit_path");
    // Types into the path field with key events and presses the OK button, then gives the messages
    // that came up. An empty list means that the path was accepted.
    const auto typed_and_accepted = [&](const QString& typed) {
        path->clear();
        QTest::keyClicks(path, typed);
        return answering_messages([&] { QTest::mouseClick(on.find<QPushButton>("Button Ok"), Qt::LeftButton); });
    };
    // The quotes are dropped before the path is checked: the message shows it without them, and
    // with the extension added it meets the folder pictures.ps.
    EXPECT_EQ(typed_and_accepted("\"" + folder + "/pictures\""),
              QStringList{on.dialog.windowTitle() + ": The output file\n\"" + folder +
                          "/pictures\"\nis a folder.\nPlease enter a file name."});
    EXPECT_EQ(typed_and_accepted("\"/no/such/folder/o.ps\""),
              QStringList{on.dialog.windowTitle() + ": New path\n\"/no/such/folder\"\ncould not be created.\n"
                                                    "Please use an other path."});
    EXPECT_TRUE(on.dialog.isVisible());
    EXPECT_EQ(typed_and_accepted("\"" + folder + "/with blank/o\""), QStringList{});
    EXPECT_FALSE(on.dialog.isVisible());
    // The stored path has neither quotes nor a missing extension: "o" became "o.ps", and the blank
    // in the folder name is kept.
    EXPECT_EQ(settings.getPath(), folder + "/with blank/o.ps");
    answering_messages([&] { EXPECT_EQ(settings.execExport(), 0); });
    // The blank does not split the path: it reaches the runner as one argument.
    EXPECT_TRUE(passed().contains("-F" + folder + "/with blank/o.ps")) << passed().join(' ').toStdString();

    OpenDialog again(settings);
    auto* typed = again.find<QLineEdit>("lineEdit_path");
    typed->clear();
    QTest::keyClicks(typed, "\"" + folder + "/with blank/o.ps\"");
    auto* types = again.find<QComboBox>("combo_type");
    // Changing the type rewrites the path while it still stands in quotes. The quotes go and ".ps"
    // is replaced, where adding the new extension behind the closing quote would have spoiled the
    // name.
    types->setCurrentIndex(types->findText("AUTOCAD ASCII 2D World Coordinate System (M 1:1) (*.dxf)"));
    EXPECT_EQ(typed->text(), folder + "/with blank/o.dxf") << "the type's extension in place of the old one";
}

TEST_F(ExportRun, WritesTheChoicesBackWhenAccepted) {
    QVX_G_Export settings(QStringLiteral("/reports/a.rpq"), 1, 8, folder + "/o.ps", 65023, 0x1F1);
    settings.setCurOpt(0);
    bool seen_open = false;
    // This has to be in place before execDialog(), which does not return until the dialog is
    // closed. The callback runs inside that call and makes the user's choices.
    const qvx::testing::ModalAnswer answer([&](QWidget* window) {
        // getDialog() gives the dialog only while it is open; after execDialog() it is null again.
        auto* dialog = qobject_cast<QVX_G_ExportDialog*>(settings.getDialog());
        ASSERT_EQ(dialog, window);
        seen_open = true;
        auto* types = dialog->findChild<QComboBox*>("combo_type");
        types->setCurrentIndex(types->findText("Postscript (*.ps)"));
        // click() acts as a user's click does, with the signals that go with it.
        dialog->findChild<QRadioButton*>("umfang_str")->click();
        dialog->findChild<QLineEdit*>("lineEdit_pictures")->setText(QStringLiteral("2,4-6"));
        dialog->findChild<QCheckBox*>("check_einzeln")->click();
        dialog->findChild<QCheckBox*>("check_sw")->click();
        dialog->accept();
    });
    EXPECT_EQ(settings.execDialog(nullptr), 2);
    EXPECT_TRUE(seen_open);
    EXPECT_EQ(settings.getDialog(), nullptr);
    EXPECT_EQ(settings.getCurType(), 1024);
    EXPECT_EQ(settings.getCurUmfang(), 2);
    EXPECT_EQ(settings.getUmfangString(), "2,4-6");
    // The settings started with option 0 and two boxes were ticked: 1 for separate files and 32
    // for black and white.
    EXPECT_EQ(settings.getCurOpt(), 1 | 32);
    EXPECT_EQ(settings.getPath(), folder + "/o.ps");
}

TEST_F(ExportRun, PicksAnOutputFileThatDoesNotExistYet) {
    QVX_G_Export settings(QStringLiteral("/reports/a.rpq"), 1, 3, folder + "/o.ps", 65023, 1);
    settings.setCurType(1024);
    OpenDialog on(settings);
    const QString wanted = folder + "/new.ps";
    bool refused = false;
    // More than one window may come up: the picker, and perhaps a message box over it. The
    // callback therefore has to handle each of them, whichever comes first.
    const auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            refused = true;  // a picker that wants an existing file says so
            box->done(0);
            // Once the box is closed, the picker below would still wait for input and slotOpen()
            // would not return, so it is cancelled here and the test fails on `refused`.
            if (auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) picker->reject();
        } else if (auto* picker = qobject_cast<QFileDialog*>(window)) {
            // The user types once the picker has the keys: under a window manager that is some time after it
            // shows, and the name typed replaces the file the picker proposes only in a field with the focus.
            auto* name = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(qvx::testing::takes_keys(*name, "the file name field"));
            ASSERT_EQ(QApplication::focusWidget(), name);
            // Selects the name proposed by the picker, so that the typed path replaces it and is
            // not added to it.
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, wanted);
            QTest::keyClick(name, Qt::Key_Return);
        }
    });
    // Does not return before the picker is closed; the typing above happens during this call.
    on.dialog.slotOpen();
    EXPECT_FALSE(refused);
    EXPECT_EQ(on.find<QLineEdit>("lineEdit_path")->text().toStdString(), wanted.toStdString());
}

TEST_F(ExportRun, SpeaksGermanWithTheLibrarysCatalogue) {
    QTranslator german;
    // Loading is asserted before the translator is installed, so leaving the test at this point
    // leaves no translation behind.
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_g_dll.qm")));
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(QVX_G_Export::errorText(4), QString::fromUtf8("Ungültige Bildauswahl"));
    QVX_G_Export settings = postscript_selection();
    // Type 512 is not among those offered, so the export ends with an error text before any
    // program is started, and that text is the only message.
    settings.setCurType(512);
    const QStringList shown = answering_messages([&] { settings.execExportAndShowErrorMessages(nullptr); });
    {
        // The dialog is made while the German catalogue is installed and lives in a block of its
        // own, so it is gone before the translator is removed.
        QVX_G_Export all(QStringLiteral("a.rpq"), 1, 3, QString(), 65023, 0x1F1);
        OpenDialog on(all);
        EXPECT_EQ(on.find<QGroupBox>("group_range")->title(), "Umfang");
        EXPECT_EQ(on.find<QCheckBox>("check_sw")->text(), QString::fromUtf8("alle Farben schwarz/weiß"));
        EXPECT_EQ(on.find<QComboBox>("combo_type")->itemText(3), QString::fromUtf8("AUTOCAD Binär 2D (*.dxf)"));
    }
    // Later tests expect English texts, so the translator is taken out again. The messages
    // compared below were collected before and stay German.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("Grafik exportieren: Fehler beim Export:\n"
                                                   "Ungültiger/unbekannter Grafiktyp für den Export")});
}

}  // namespace

