#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <pipe_swap.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "link_swapper.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_model.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/busy_dialog.h"
#include "qvx/qt/command_line.h"
#include "qvx/qt/push_button.h"
#include "qvx/t/job_control.h"
#include "report_files.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

/// A document whose questions the test answers.
class AnsweredDoc : public PgrDoc {
  public:
    LargeReportChoice largeAnswer = LargeReportChoice::Cancel;
    /// What another program does while the large report question is open.
    std::function<void()> whileAsked;
    int largeAsked = 0;
    double askedSize = 0;
    bool reloadAnswer = true;
    QString reloadText;
    QString target;

  protected:
    LargeReportChoice askLargeReport(const QString&, double megabytes) override {
        ++largeAsked;
        askedSize = megabytes;
        if (whileAsked) whileAsked();
        return largeAnswer;
    }
    bool askReload(const QString& text) override {
        reloadText = text;
        return reloadAnswer;
    }
    bool chooseSaveAsTarget(QString& name) override {
        name = target;
        return true;
    }
    QString chooseSaveAsSource() override { return source; }

  public:
    QString source;
};

/// Hands `arguments` to the options as the command line of the next document.
void giveCommandLine(const QString& arguments) {
    QVX_QT_CommandLine commandLine(0);
    commandLine.parse(arguments);
    pgrInit.saveParameter(commandLine);
}

/// A report of modules titled `titles`, each with a module name "M" and its number, a page and `linesEach`
/// lines of 3900 characters.
bool writeTitled(const QString& path, const std::vector<std::string>& titles, int linesEach) {
    qvx::report::ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path.toStdString())) return false;
    for (std::size_t module = 0; module < titles.size(); ++module) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, titles[module]));
        writer.write(qvx::report::control_record(10, 0, "M" + std::to_string(module + 1)));
        writer.write(textLine(2, "Results"));
        for (int line = 0; line < linesEach; ++line) writer.write(textLine(1, std::string(3900, 'x')));
    }
    return writer.close();
}

bool writeModules(const QString& path, int modules, int linesEach) {
    qvx::report::ReportWriter writer(qvx::q::gks::layer());
    if (!writer.open(path.toStdString())) return false;
    for (int module = 0; module < modules; ++module) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Results"));
        for (int line = 0; line < linesEach; ++line) writer.write(textLine(1, std::string(3900, 'x')));
    }
    return writer.close();
}

class Document : public ::testing::Test {
  protected:
    Document() { pgrInit.setLargeRpqSize(100); }
    ~Document() override {
        pgrInit.setLargeRpqSize(100);
        giveCommandLine(QString());
        pgrInit.hasParameter();
    }
    QString file(const char* name) const { return folder.filePath(name); }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
};

TEST_F(Document, MeasuresReportsInMegabytesOfTwoDecimals) {
    EXPECT_EQ(PgrDoc::megabytes(1004000), 1.0);
    EXPECT_EQ(PgrDoc::megabytes(1010000), 1.01);
    EXPECT_EQ(PgrDoc::megabytes(100000000), 100.0);
}

TEST_F(Document, RefusesAReportWhoseFileDoesNotOpen) {
    QFile broken(file("broken.rpq"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("dSKG\x01");
    broken.close();
    AnsweredDoc document;
    EXPECT_FALSE(document.openDocument(file("broken.rpq")));
    EXPECT_FALSE(document.openDocument(file("missing.rpq")));
}

// The chapter settings beside a report take the report's name with ".pgr": a report of that name, or a settings
// name given on the command line that is a report of the document, is never written over.
TEST_F(Document, KeepsNoSettingsInAFileThatIsAReportOfTheDocument) {
    ASSERT_TRUE(writeSampleReport(file("beam.pgr").toStdString()));
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    const struct {
        const char* report;
        const char* commandLine;
    } cases[] = {{"beam.pgr", ""}, {"main.rpq", "-rpqs:beam.pgr -pgr:beam.pgr"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.report);
        QFile report(file("beam.pgr"));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QByteArray before = report.readAll();
        report.close();
        giveCommandLine(QString::fromLatin1(each.commandLine));
        {
            AnsweredDoc document;
            ASSERT_TRUE(document.openDocument(file(each.report)));
            EXPECT_FALSE(document.rpqModel()->moduleList().empty());
            if (document.pgrTL()) document.pgrTL()->SetModifiedFlag(true);
            EXPECT_TRUE(document.canCloseFrame());
        }
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_TRUE(report.readAll() == before) << "the report is left as it was";
    }
}

// A folder or a named pipe of a report's name is no report: refused at once, with the message, and no wait.
// While a calculation writes the report, opening it waits in a busy dialog; the user who aborts the wait has the
// report left unread, not read half-written.
TEST_F(Document, LeavesAReportUnreadWhenTheWaitForItsCalculationIsAborted) {
    ASSERT_TRUE(writeSampleReport(file("calc.rpq").toStdString()));
    // The calculation is another program holding the report's job-control file locked.
    QProcess calculation;
    calculation.start("flock", {file("calc.job"), "sleep", "30"});
    ASSERT_TRUE(qvx::testing::wait_for("the calculation to start",
                                       [&] { return QVX_T_JobControl(file("calc.rpq")).isJobRunning(); }));
    bool clicked = false;
    QTimer abort;
    QObject::connect(&abort, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* busy = qobject_cast<QVX_QT_BusyDialog*>(shown);
            if (busy != nullptr && busy->isVisible() && !clicked) {
                clicked = true;
                QTest::mouseClick(busy->abortButton(), Qt::LeftButton);
            }
        }
    });
    abort.start(50);
    AnsweredDoc document;
    EXPECT_FALSE(document.openDocument(file("calc.rpq")));
    EXPECT_TRUE(clicked) << "no busy dialog was shown";
    EXPECT_TRUE(document.rpqModel() == nullptr || document.rpqModel()->moduleList().empty());
    calculation.kill();
    calculation.waitForFinished();
}

TEST_F(Document, RefusesAFolderOrAPipeOfAReportsName) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.rpq"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.rpq")).constData(), 0600), 0);
    for (const char* name : {"folder.rpq", "pipe.rpq"}) {
        SCOPED_TRACE(name);
        AnsweredDoc document;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(document.openDocument(file(name)));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Open file for reading failed."), std::string::npos);
    }
}

// A named pipe that another program puts under a report's name while it is opened is not waited on for a
// writer, and a report opened shows the file's modules: one whose name a pipe took before it was read is refused.
TEST_F(Document, IsNotWaitedOnWhenAPipeTakesTheReportsName) {
    ASSERT_TRUE(writeSampleReport(file("sample.rpq").toStdString()));
    QFile sample(file("sample.rpq"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    testing::internal::CaptureStdout();
    const auto opened_as_the_file = [&] {
        AnsweredDoc document;
        return !document.openDocument(file("main.rpq")) || !document.rpqModel()->moduleList().empty();
    };
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(file("main.rpq")).toStdString(),
                                                                    bytes.toStdString(), opened_as_the_file);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a report without the file's modules was opened";
}

// A report whose own file has a report's signature but does not open is refused, with the message naming it,
// though its further files open: the further files are never shown as the report without a word.
TEST_F(Document, RefusesAReportWhoseOwnFileDoesNotOpenThoughItsFurtherFilesDo) {
    QFile broken(file("broken.rpq"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("dSKG\x01");
    broken.close();
    ASSERT_TRUE(writeTitled(file("more.rpq"), {"PROGC - c"}, 1));
    giveCommandLine(QStringLiteral("-rpqs:more.rpq"));
    AnsweredDoc document;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.openDocument(file("broken.rpq")));
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(messages.contains(file("broken.rpq") + QStringLiteral("\n\nOpen file for reading failed.")))
        << messages.toStdString();
}

// A report opened again for a new command line, whose own file no longer opens, is named in the message; its
// further files are not shown as the report, and the report is not left empty without a word.
TEST_F(Document, NamesTheReportsOwnFileThatNoLongerOpensWhenANewCommandLineReloadsIt) {
    ASSERT_TRUE(writeTitled(file("main.rpq"), {"PROGA - a"}, 1));
    ASSERT_TRUE(writeTitled(file("more.rpq"), {"PROGC - c"}, 1));
    giveCommandLine(QStringLiteral("-rpqs:more.rpq"));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    ASSERT_EQ(document.rpqModel()->moduleList().size(), 2u);
    const auto replace = [&](const QByteArray& bytes) {
        QFile::remove(file("main.rpq"));
        QFile broken(file("main.rpq"));
        return broken.open(QIODevice::WriteOnly) && broken.write(bytes) == bytes.size();
    };
    for (const QByteArray& bytes : {QByteArray("dSKG\x01"), QByteArray("no report")}) {
        SCOPED_TRACE(bytes.toStdString());
        ASSERT_TRUE(replace(bytes));
        giveCommandLine(QStringLiteral("-rpqs:more.rpq"));
        testing::internal::CaptureStdout();
        document.slotRefresh();
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(messages.contains(file("main.rpq") + QStringLiteral("\n\nOpen file for reading failed.")))
            << messages.toStdString();
        EXPECT_TRUE(document.rpqModel()->moduleList().empty());
    }
}

// A report of two files, one of whose names another program gives to a named pipe while it is opened, is not
// waited on. It shows the modules of both files; or, for the further file, names it as a file that failed to
// open; or, for the report's own file, is refused. A file is never left out without a word.
TEST_F(Document, AFileOfTheReportThatAPipeTakesTheNameOfIsShownOrNamed) {
    ASSERT_TRUE(writeTitled(file("main.rpq"), {"PROGA - a"}, 1));
    ASSERT_TRUE(writeTitled(file("more.rpq"), {"PROGC - c"}, 1));
    for (const char* name : {"more.rpq", "main.rpq"}) {
        SCOPED_TRACE(name);
        QFile kept(file(name));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        const QByteArray bytes = kept.readAll();
        kept.close();
        const auto shown_or_named = [&] {
            giveCommandLine(QStringLiteral("-rpqs:more.rpq"));
            AnsweredDoc document;
            testing::internal::CaptureStdout();
            const bool opened = document.openDocument(file("main.rpq"));
            const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
            if (!opened) return messages.contains(QStringLiteral("main.rpq"));
            QStringList modules;
            for (RpqNode* module : document.rpqModel()->moduleList()) modules << module->displayText();
            return modules == QStringList{"PROGA", "PROGC"} ||
                   (modules == QStringList{"PROGA"} && messages.contains(QStringLiteral("more.rpq")));
        };
        const auto met = qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(file(name)).toStdString(),
                                                                        bytes.toStdString(), shown_or_named);
        EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
        EXPECT_TRUE(met.all_answered) << "a file of the report was left out without a word";
    }
}

TEST_F(Document, ReadsAReportWholeAndKeepsItsSettingsBesideIt) {
    ASSERT_TRUE(writeSampleReport(file("small.rpq").toStdString()));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("small.rpq")));
    EXPECT_EQ(document.largeAsked, 0);
    ASSERT_TRUE(document.pgrTL());
    EXPECT_EQ(document.pgrTL()->getFileName(), file("small.pgr"));
    EXPECT_FALSE(document.rpqModel()->moduleList().empty());
    EXPECT_TRUE(document.canCloseFrame());
    EXPECT_TRUE(QFile::exists(file("small.pgr")));
    EXPECT_EQ(document.pgrTL(), nullptr);
}

// A report renamed by the program that wrote it takes the new name only where a report can stand under it: the
// name of a folder was taken, and the window then named the folder as its report.
TEST_F(Document, TakesANewNameOnlyOfAnotherFileThatIsThere) {
    ASSERT_TRUE(writeSampleReport(file("small.rpq").toStdString()));
    ASSERT_TRUE(QFile::copy(file("small.rpq"), file("renamed.rpq")));
    ASSERT_TRUE(QDir().mkpath(file("folder.rpq")));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("small.rpq")));
    for (const char* refused : {"small.rpq", "missing.rpq", "folder.rpq"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(document.setRpqName(file(refused)));
        EXPECT_EQ(document.getFileName().toStdString(), file("small.rpq").toStdString());
        EXPECT_EQ(document.rpqModel()->files().front()->path.toStdString(), file("small.rpq").toStdString());
    }
    EXPECT_TRUE(document.setRpqName(file("renamed.rpq")));
    EXPECT_EQ(document.getFileName().toStdString(), file("renamed.rpq").toStdString());
    EXPECT_EQ(document.rpqModel()->files().front()->path.toStdString(), file("renamed.rpq").toStdString());
}

// A backslash is a character of a name here like any other: the report, its settings and its input file keep it,
// and nothing goes to the folder that the name's part before it would name.
TEST_F(Document, KeepsABackslashOfTheReportsNameAsItStands) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("back"));
    for (const char* name : {"back\\slash", "\\lead", "trail\\", "two\\\\back"}) {
        SCOPED_TRACE(name);
        const QString base = file(name);
        ASSERT_TRUE(writeSampleReport((base + ".rpq").toStdString()));
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(base + ".rpq"));
        EXPECT_EQ(document.getFileName(), base + ".rpq");
        EXPECT_EQ(document.datFileName(), base + ".dat");
        ASSERT_TRUE(document.pgrTL());
        EXPECT_EQ(document.pgrTL()->getFileName(), base + ".pgr");
        EXPECT_TRUE(document.canCloseFrame());
        EXPECT_TRUE(QFile::exists(base + ".pgr"));
    }
    EXPECT_TRUE(QDir(file("back")).isEmpty()) << "nothing was written into the folder \"back\"";
}

// The copy read a "\" of either name as a folder separator: the report could not be saved from such a name, and
// one saved to such a name went into another folder.
TEST_F(Document, SavesAsFromAndToANameWithABackslash) {
    for (const char* name : {"back", "new"}) ASSERT_TRUE(QDir(folder.path()).mkdir(name));
    ASSERT_TRUE(writeSampleReport(file("back\\slash.rpq").toStdString()));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("back\\slash.rpq")));
    for (const char* target : {"copy.rpq", "new\\name.rpq"}) {
        SCOPED_TRACE(target);
        const QString source = document.getFileName();
        document.target = file(target);
        document.slotFileSaveAs();
        EXPECT_EQ(document.getFileName(), file(target));
        EXPECT_TRUE(QFileInfo(file(target)).isFile());
        QFile original(source), copy(file(target));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll());
    }
    for (const char* name : {"back", "new"})
        EXPECT_TRUE(QDir(file(name)).isEmpty()) << "nothing was written into the folder " << name;
}

TEST_F(Document, AsksBeforeReadingALargeReportAndLabelsItsModulesByShare) {
    ASSERT_TRUE(writeModules(file("large.rpq"), 3, 90));
    pgrInit.setLargeRpqSize(1);
    AnsweredDoc document;
    document.largeAnswer = PgrDoc::LargeReportChoice::ModuleTree;
    ASSERT_TRUE(document.openDocument(file("large.rpq")));
    EXPECT_EQ(document.largeAsked, 1);
    EXPECT_GT(document.askedSize, 1.0);
    EXPECT_EQ(document.pgrTL(), nullptr);
    const auto& modules = document.rpqModel()->moduleList();
    ASSERT_EQ(modules.size(), 3u);
    for (RpqNode* module : modules) {
        EXPECT_TRUE(module->children.empty());
        EXPECT_EQ(module->displayText(), QStringLiteral("PROGA : (") + QChar(0x2248) + "33.3 %)");
    }

    AnsweredDoc all;
    all.largeAnswer = PgrDoc::LargeReportChoice::AllData;
    ASSERT_TRUE(all.openDocument(file("large.rpq")));
    for (RpqNode* module : all.rpqModel()->moduleList()) EXPECT_FALSE(module->children.empty());
    AnsweredDoc cancelled;
    EXPECT_FALSE(cancelled.openDocument(file("large.rpq")));
}

// A large report whose file another program replaces by a folder or a damaged file while the question is open,
// and which is then read whole, names its file once, not once for each of its modules.
TEST_F(Document, NamesOnceTheFileOfALargeReportThatNoLongerOpensWhenItIsReadWhole) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(writeModules(file("large.rpq"), 4, 90));
        pgrInit.setLargeRpqSize(1);
        AnsweredDoc document;
        document.largeAnswer = PgrDoc::LargeReportChoice::AllData;
        document.whileAsked = [&] {
            QFile::remove(file("large.rpq"));
            QFile broken(file("large.rpq"));
            ASSERT_TRUE(folder ? QDir().mkdir(file("large.rpq"))
                               : broken.open(QIODevice::WriteOnly) && broken.write("dSKG\x01") == 5);
        };
        testing::internal::CaptureStdout();
        document.openDocument(file("large.rpq"));
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(file("large.rpq") + QStringLiteral("\n\nOpen file for reading failed.")), 1)
            << messages.toStdString();
        if (folder) QDir().rmdir(file("large.rpq"));
    }
}

// A large report read whole whose module has a damaged record names that module and still reads the modules after
// it, as the report read at once does.
TEST_F(Document, ReadsTheModulesAfterADamagedOneOfALargeReportReadWhole) {
    ASSERT_TRUE(writeTitled(file("large.rpq"), {"PROGA - a", "PROGB - b", "PROGC - c"}, 90));
    QFile report(file("large.rpq"));
    ASSERT_TRUE(report.open(QIODevice::ReadWrite));
    QByteArray bytes = report.readAll();
    // The kind of the record after the second module's page head, its first line, becomes 0.
    const QByteArray head = QByteArrayLiteral("Results");
    const auto line = bytes.indexOf(head, bytes.indexOf("PROGB - b")) + head.size();
    ASSERT_GT(line, head.size());
    bytes.replace(line, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(report.seek(0) && report.write(bytes) == bytes.size());
    report.close();
    for (const int limit : {1, 100}) {
        SCOPED_TRACE(limit);
        pgrInit.setLargeRpqSize(limit);
        AnsweredDoc document;
        document.largeAnswer = PgrDoc::LargeReportChoice::AllData;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document.openDocument(file("large.rpq")));
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(QStringLiteral("Unexpected error while reading file: ") + file("large.rpq")), 1)
            << messages.toStdString();
        EXPECT_TRUE(messages.contains(QStringLiteral("Error in Module PROGB"))) << messages.toStdString();
        const std::vector<RpqNode*>& modules = document.rpqModel()->moduleList();
        ASSERT_EQ(modules.size(), 3u);
        EXPECT_FALSE(modules.front()->children.empty());
        EXPECT_FALSE(modules.back()->children.empty()) << "the module after the damaged one";
    }
}

// A large report that another program cuts short or writes anew while the question is open is no longer the file
// whose module tree was read: read whole, it names its file once and shows no module of it half or from the other
// file.
TEST_F(Document, NamesOnceTheFileOfALargeReportCutOrWrittenAnewWhileItsQuestionIsOpen) {
    const auto cutToHalf = [&] {
        QFile report(file("large.rpq"));
        ASSERT_TRUE(report.resize(report.size() / 2));
    };
    const auto writtenAnew = [&] { ASSERT_TRUE(writeTitled(file("large.rpq"), {"PROGX - a", "PROGY - b"}, 150)); };
    for (const std::function<void()>& change : {std::function<void()>(cutToHalf), std::function<void()>(writtenAnew)}) {
        ASSERT_TRUE(writeModules(file("large.rpq"), 4, 90));
        pgrInit.setLargeRpqSize(1);
        AnsweredDoc document;
        document.largeAnswer = PgrDoc::LargeReportChoice::AllData;
        document.whileAsked = change;
        testing::internal::CaptureStdout();
        document.openDocument(file("large.rpq"));
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(QStringLiteral("Unexpected error while reading file: ") + file("large.rpq")), 1)
            << messages.toStdString();
        const std::vector<RpqNode*>& modules = document.rpqModel()->moduleList();
        ASSERT_EQ(modules.size(), 4u);
        for (RpqNode* module : modules) {
            EXPECT_EQ(module->displayText().left(5), QStringLiteral("PROGA"));
            EXPECT_TRUE(module->children.empty());
        }
    }
}

/// Writes the report of three modules at `path`, which `document` shows, anew two seconds later with other modules
/// of the same size, so that they start where the old ones did; then declines its reload. False when the reload
/// was not asked.
bool declineReloadOfReportWrittenAnew(AnsweredDoc& document, const QString& path) {
    const QDateTime written = QFileInfo(path).lastModified();
    if (!writeTitled(path, {"PROGX - x", "PROGY - y", "PROGZ - z"}, 90)) return false;
    QFile rewritten(path);
    if (!rewritten.open(QIODevice::ReadWrite) ||
        !rewritten.setFileTime(written.addSecs(2), QFileDevice::FileModificationTime))
        return false;
    rewritten.close();
    document.reloadAnswer = false;
    document.slotRefresh();
    return !document.reloadText.isEmpty();
}

// A report written anew whose reload the user declines keeps the tree it had, and a module of that tree is not
// loaded from the new file.
TEST_F(Document, LoadsNoModuleOfItsTreeFromAFileWrittenAnewWhoseReloadWasDeclined) {
    ASSERT_TRUE(writeTitled(file("large.rpq"), {"PROGA - a", "PROGB - b", "PROGC - c"}, 90));
    pgrInit.setLargeRpqSize(1);
    AnsweredDoc document;
    document.largeAnswer = PgrDoc::LargeReportChoice::ModuleTree;
    ASSERT_TRUE(document.openDocument(file("large.rpq")));
    ASSERT_TRUE(declineReloadOfReportWrittenAnew(document, file("large.rpq"))) << "the reload was asked";
    RpqNode* module = document.rpqModel()->moduleList().back();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.rpqModel()->loadModule(module, true));
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(messages.contains(QStringLiteral("Unexpected error while reading file: ") + file("large.rpq")))
        << messages.toStdString();
    EXPECT_TRUE(module->children.empty());
}

/// Loads each module that was read for the tree only, as its context menu does.
void loadEmptyModules(RpqModel& model) {
    for (RpqNode* module : model.moduleList())
        if (module->children.empty()) model.loadModule(module, true);
}

// A report cut short is told as one that cannot be read whole, read whole or module by module; one whose records
// all stand is read to its end without a word.
TEST_F(Document, TellsAReportCutShortWhenItIsRead) {
    for (const bool treeOnly : {false, true}) {
        SCOPED_TRACE(treeOnly);
        ASSERT_TRUE(writeModules(file("cut.rpq"), 2, 40));
        pgrInit.setLargeRpqSize(treeOnly ? 0 : 100);
        AnsweredDoc document;
        document.largeAnswer = PgrDoc::LargeReportChoice::ModuleTree;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document.openDocument(file("cut.rpq")));
        loadEmptyModules(*document.rpqModel());
        EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), QString());

        QFile report(file("cut.rpq"));
        ASSERT_TRUE(report.resize(report.size() * 3 / 4));
        AnsweredDoc cut;
        cut.largeAnswer = PgrDoc::LargeReportChoice::ModuleTree;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(cut.openDocument(file("cut.rpq")));
        loadEmptyModules(*cut.rpqModel());
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(QStringLiteral("Unexpected error while reading file: ") + file("cut.rpq")), 1)
            << messages.toStdString();
    }
}

// A report cut before its first module, even inside its first record or right after its signature, is told once;
// a whole report without modules opens without a word.
TEST_F(Document, TellsAReportCutBeforeItsFirstModule) {
    ASSERT_TRUE(writeModules(file("cut.rpq"), 1, 1));
    QFile report(file("cut.rpq"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray whole = report.readAll();
    report.close();
    const int firstRecord = 8;
    for (const int bytes : {firstRecord, firstRecord + 4, firstRecord + 23}) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
        report.write(whole.left(bytes));
        report.close();
        AnsweredDoc document;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document.openDocument(file("cut.rpq")));
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(QStringLiteral("Unexpected error while reading file: ") + file("cut.rpq")), 1)
            << messages.toStdString();
        EXPECT_TRUE(document.rpqModel()->moduleList().empty());
    }
    {
        qvx::report::ReportWriter writer(qvx::q::gks::layer());
        ASSERT_TRUE(writer.open(file("none.rpq").toStdString()) && writer.close());
    }
    AnsweredDoc document;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.openDocument(file("none.rpq")));
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), QString());
}

TEST_F(Document, OpensTheReportsOfPseudoExtensionsAndHidesTheModulesNamed) {
    ASSERT_TRUE(writeTitled(file("report_A01.rpq"), {"PROGA - a", "PROGB - b"}, 1));
    ASSERT_TRUE(writeTitled(file("report_B02.rpq"), {"PROGC - c", "PROGD - d"}, 1));
    giveCommandLine(QStringLiteral("-zpd:_A01;_B02 -hidden:m2"));
    AnsweredDoc document;
    // The report's own name need not be a report when pseudo extensions name its files.
    ASSERT_TRUE(document.openDocument(file("report.rpq")));
    const auto& files = document.rpqModel()->files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->path, file("report_A01.rpq"));
    EXPECT_EQ(files[1]->path, file("report_B02.rpq"));
    QStringList modules;
    for (RpqNode* module : document.rpqModel()->moduleList()) modules << module->displayText();
    EXPECT_EQ(modules, (QStringList{"PROGA", "PROGC"}));
}

// A file of a pseudo extension that does not open, missing, a folder or no report, is named in a message, and
// the others are shown.
TEST_F(Document, NamesTheFilesOfPseudoExtensionsThatDoNotOpen) {
    ASSERT_TRUE(writeTitled(file("report_A01.rpq"), {"PROGA - a"}, 1));
    ASSERT_TRUE(QDir(folder.path()).mkdir("report_C03.rpq"));
    QFile text(file("report_D04.rpq"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("no report\n") > 0);
    text.close();
    giveCommandLine(QStringLiteral("-zpd:_A01;_B02;_C03;_D04"));
    AnsweredDoc document;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.openDocument(file("report.rpq")));
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    for (const char* name : {"report_B02.rpq", "report_C03.rpq", "report_D04.rpq"})
        EXPECT_TRUE(messages.contains(file(name) + QStringLiteral("\n\nOpen file for reading failed.")))
            << name << messages.toStdString();
    ASSERT_EQ(document.rpqModel()->moduleList().size(), 1u);
    EXPECT_EQ(document.rpqModel()->moduleList().front()->displayText(), QStringLiteral("PROGA"));
}

// Of the files of pseudo extensions not read, the first three are named one by one and the rest together, and a
// word that is no pseudo extension is named, never read as the report's own file.
TEST_F(Document, NamesEveryPseudoExtensionWhoseFileIsNotRead) {
    ASSERT_TRUE(writeTitled(file("report_A01.rpq"), {"PROGA - a"}, 1));
    ASSERT_TRUE(writeTitled(file("report.rpq"), {"PROGR - own"}, 1));
    for (const char* name : {"report_X01.rpq", "report_X02.rpq", "report_X03.rpq", "report_X04.rpq"})
        ASSERT_TRUE(QDir(folder.path()).mkdir(name));
    giveCommandLine(QStringLiteral("-zpd:_A01;_A1;_X01;_X02;_X03;_X04;_X05"));
    AnsweredDoc document;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.openDocument(file("report.rpq")));
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    const QString failed = QStringLiteral("Open file for reading failed.");
    EXPECT_TRUE(messages.contains(file("report.rpq") + "\n\n\"_A1\" is no pseudo extension: it names no file of the "
                                                       "report."))
        << messages.toStdString();
    for (const char* name : {"report_X01.rpq", "report_X02.rpq"})
        EXPECT_TRUE(messages.contains(file(name) + "\n\n" + failed)) << name << messages.toStdString();
    EXPECT_TRUE(messages.contains(file("report_X03.rpq") + "\n" + file("report_X04.rpq") + "\n" +
                                  file("report_X05.rpq") + "\n\n" + failed))
        << messages.toStdString();
    EXPECT_EQ(messages.count(failed), 3) << messages.toStdString();
    ASSERT_EQ(document.rpqModel()->files().size(), 1u);
    ASSERT_EQ(document.rpqModel()->moduleList().size(), 1u);
    EXPECT_EQ(document.rpqModel()->moduleList().front()->displayText(), QStringLiteral("PROGA"));
}

TEST_F(Document, LabelsTheModulesOfAReportOfTwoFilesEachByItsShareOfItsOwnFile) {
    ASSERT_TRUE(writeTitled(file("main.rpq"), {"PROGA - a", "PROGB - b"}, 90));
    ASSERT_TRUE(writeTitled(file("more.rpq"), {"PROGC - c"}, 90));
    giveCommandLine(QStringLiteral("-m -rpqs:more.rpq"));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    QStringList labels;
    for (RpqNode* module : document.rpqModel()->moduleList()) labels << module->displayText();
    const QString third = QStringLiteral(" : (") + QChar(0x2248) + "33.3 %)";
    EXPECT_EQ(labels.join('|').toStdString(), ("PROGA" + third + "|PROGB" + third + "|PROGC" + third).toStdString())
        << "modules of equal size";
}

// Three further files that are no reports are named one by one, and those after them together in one message.
TEST_F(Document, NamesThreeOfTheFurtherFilesThatAreNoReportsOneByOneAndTheRestTogether) {
    ASSERT_TRUE(writeTitled(file("main.rpq"), {"PROGA - a"}, 1));
    ASSERT_TRUE(writeTitled(file("good.rpq"), {"PROGB - b"}, 1));
    giveCommandLine(QStringLiteral("-rpqs:bad1.rpq;bad2.rpq;good.rpq;bad3.rpq;bad4.rpq;bad5.rpq"));
    AnsweredDoc document;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(messages.count(QStringLiteral("Open file for reading failed.")), 4) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("bad3.rpq\n\nOpen file for reading failed.")));
    EXPECT_TRUE(messages.contains(QStringLiteral("bad4.rpq\nbad5.rpq\n\nOpen file for reading failed.")))
        << messages.toStdString();
    EXPECT_EQ(document.rpqModel()->files().size(), 2u);
}

TEST_F(Document, ReadsALargeReportWholeWhenItsSizeIsMostlyViewerModules) {
    ASSERT_TRUE(writeTitled(file("viewer.rpq"), {"VELMORA - pictures", "PROGA - text", "PLIX - more"}, 200));
    pgrInit.setLargeRpqSize(1);
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("viewer.rpq")));
    EXPECT_EQ(document.largeAsked, 0);
    for (RpqNode* module : document.rpqModel()->moduleList()) EXPECT_FALSE(module->children.empty());
    ASSERT_TRUE(document.pgrTL());
}

TEST_F(Document, ActivatesEveryEntryForATextExportAndLeavesTheSettingsAlone) {
    ASSERT_TRUE(writeTitled(file("export.rpq"), {"PROGA - a"}, 1));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("export.rpq")));
    RpqModel* model = document.rpqModel();
    RpqNode* module = model->moduleList().front();
    model->setActive(model->indexOf(module), false);
    model->setActive(model->indexOf(module->firstEntry()), false);
    document.prepareExportToTxt();
    EXPECT_TRUE(RpqModel::isActive(module->firstEntry()));
    EXPECT_FALSE(RpqModel::isActive(module));
    EXPECT_FALSE(document.pgrTL()->valid());
}

TEST_F(Document, ReloadsEveryChangedFileAndNamesTenOfThem) {
    QStringList more;
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    for (int at = 1; at <= 10; ++at) {
        const QString name = QStringLiteral("more%1.rpq").arg(at);
        ASSERT_TRUE(writeSampleReport(file(name.toUtf8().constData()).toStdString()));
        more << name;
    }
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    // The report again with ten more: twelve records in all.
    ASSERT_EQ(document.appendRpqs(file("main.rpq"), more.join(';'), QString()), 11);
    ASSERT_EQ(document.rpqModel()->files().size(), 12u);
    for (const auto& each : document.rpqModel()->files()) {
        QFile rewrite(each->path);
        ASSERT_TRUE(rewrite.open(QIODevice::Append));
        rewrite.write("!");
    }
    // Eleven files: the report's own, named twice, is asked about and reloaded once, which reads both its records.
    QSignalSpy reloads(&document, &PgrDoc::signalRefreshRpq);
    document.slotRefresh();
    EXPECT_EQ(reloads.count(), 11);
    EXPECT_EQ(document.reloadText.count(QStringLiteral(".rpq\n")), 10);
    EXPECT_TRUE(document.reloadText.contains("11 files"));

    reloads.clear();
    document.slotRefresh();
    EXPECT_EQ(reloads.count(), 0);
}

TEST_F(Document, KeepsItsFileWhenSaveAsCannotCopy) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    document.target = file("no/such/folder/copy.rpq");
    document.slotFileSaveAs();
    EXPECT_EQ(document.getFileName(), file("main.rpq"));
    document.target = file("copy.rpq");
    document.slotFileSaveAs();
    EXPECT_EQ(document.getFileName(), file("copy.rpq"));
    EXPECT_EQ(document.pgrTL()->getFileName(), file("copy.pgr"));
    EXPECT_TRUE(QFile::exists(file("copy.rpq")));
}

// Where a folder, a pipe, a device or a link into a missing folder or round a loop stands under the settings' name of
// a copy, "Save As" made the copy and took its name, and closing then failed with "Write error": the chapter settings
// changed in the window were kept nowhere. The copy is now refused before it is made and the settings stay with the
// document, to be saved under another name.
TEST_F(Document, SaveAsRefusesACopyWhoseSettingsNameIsNoFile) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.pgr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.pgr")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(file("device.pgr")).constData()), 0);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(folder.path()).constData(), QFile::encodeName(file("linked.pgr")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(file("missing/x.pgr")).constData(),
                        QFile::encodeName(file("dangling.pgr")).constData()),
              0);
    ASSERT_EQ(::symlink("loop.pgr", QFile::encodeName(file("loop.pgr")).constData()), 0);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(file("made.pgr")).constData(), QFile::encodeName(file("copy.pgr")).constData()), 0);
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    ASSERT_TRUE(document.pgrTL());
    document.pgrTL()->SetModifiedFlag(true);
    for (const char* name : {"folder", "pipe", "device", "linked", "dangling", "loop"}) {
        SCOPED_TRACE(name);
        document.target = file(name) + ".rpq";
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  ("\n" + file(name) + ".pgr\n\n" +
                   "The chapter settings of the document cannot be kept under this name: what stands under it is no "
                   "file.")
                      .toStdString());
        EXPECT_FALSE(QFileInfo::exists(document.target)) << "no copy is made";
        EXPECT_EQ(document.getFileName().toStdString(), file("main.rpq").toStdString());
        ASSERT_TRUE(document.pgrTL());
        EXPECT_EQ(document.pgrTL()->getFileName().toStdString(), file("main.pgr").toStdString());
        EXPECT_TRUE(document.pgrTL()->IsModified());
    }
    document.target = file("copy.rpq");
    document.slotFileSaveAs();
    EXPECT_EQ(document.getFileName(), file("copy.rpq"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(document.canCloseFrame());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(QFileInfo(file("made.pgr")).isFile()) << "the settings are kept through the link beside the copy";
}

// A report whose settings' name a folder, a pipe or a link into a missing folder or round a loop holds is told so as it
// opens, and is shown without settings: closing it said "Write error" only after the chapter settings had been changed
// in the window.
TEST_F(Document, TellsAsItOpensAReportWhoseSettingsNameIsNoFile) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.pgr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.pgr")).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(file("missing/x.pgr")).constData(),
                        QFile::encodeName(file("dangling.pgr")).constData()),
              0);
    ASSERT_EQ(::symlink("loop.pgr", QFile::encodeName(file("loop.pgr")).constData()), 0);
    for (const char* name : {"folder", "pipe", "dangling", "loop"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeSampleReport((file(name) + ".rpq").toStdString()));
        AnsweredDoc document;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document.openDocument(file(name) + ".rpq"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  ("\n" + file(name) + ".pgr\n\n" +
                   "The chapter settings of the document cannot be kept under this name: what stands under it is no "
                   "file.")
                      .toStdString());
        EXPECT_EQ(document.pgrTL(), nullptr);
        if (document.pgrTL())
            document.pgrTL()->SetModifiedFlag(true);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(document.canCloseFrame());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

namespace {

/// Files that stand under a settings name without being chapter settings, each with its bytes.
const std::vector<std::pair<const char*, QByteArray>>& otherFiles() {
    static const std::vector<std::pair<const char*, QByteArray>> files = [] {
        QByteArray binary;
        for (int byte = 0; byte < 256; ++byte)
            binary += char(byte);
        const QString settings = QStringLiteral("PROG PAGORA 25\r\nSHOW 0 1 0 0 0 1\r\nENDE\r\n");
        QByteArray utf16;
        for (const QChar c : settings)
            utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
        return std::vector<std::pair<const char*, QByteArray>>{
            {"notes", "My notes on this report\nkeep them\n"}, {"binary", binary}, {"unmarked", utf16}};
    }();
    return files;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::string otherFileMessage(const QString& path) {
    return ("\n" + path +
            "\n\nThe chapter settings of the document cannot be kept under this name: the file under it holds none, "
            "and it is left as it stands.")
        .toStdString();
}

}  // namespace

// A file under the settings' name that holds no chapter settings, as a text of the user's, a binary file or settings
// in unmarked UTF-16 (read as 8-bit text without their header), was written over by the default settings as the
// report closed, without a word. It is now named as the report opens and left as it stands; an empty file is taken
// for settings not written yet.
TEST_F(Document, LeavesAFileOfSomethingElseUnderTheSettingsNameAsItStands) {
    for (const auto& [name, bytes] : otherFiles()) {
        SCOPED_TRACE(name);
        const QString report = file(name) + ".rpq";
        ASSERT_TRUE(writeSampleReport(report.toStdString()));
        ASSERT_TRUE(writeBytes(file(name) + ".pgr", bytes));
        AnsweredDoc document;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document.openDocument(report));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), otherFileMessage(file(name) + ".pgr"));
        EXPECT_EQ(document.pgrTL(), nullptr);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(document.canCloseFrame());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(bytesOf(file(name) + ".pgr"), bytes);
    }
    ASSERT_TRUE(writeSampleReport(file("empty.rpq").toStdString()));
    ASSERT_TRUE(writeBytes(file("empty.pgr"), QByteArray()));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("empty.rpq")));
    ASSERT_TRUE(document.pgrTL());
    document.pgrTL()->SetModifiedFlag(true);
    EXPECT_TRUE(document.canCloseFrame());
    EXPECT_TRUE(bytesOf(file("empty.pgr")).startsWith("PROG PAGORA"));
}

// A file that another program put under the settings' name while the report was open, a text of the user's, a
// binary file, unmarked UTF-16 settings or a report, was written over by the chapter settings as the report closed.
// It is now judged as at the opening, named and left as it stands; a settings file put there is still written over.
TEST_F(Document, LeavesAFileAnotherProgramPutUnderTheSettingsNameWhileOpenAsItStands) {
    ASSERT_TRUE(writeSampleReport(file("sample.rpq").toStdString()));
    const QByteArray report = bytesOf(file("sample.rpq"));
    std::vector<std::pair<const char*, QByteArray>> puts = otherFiles();
    puts.emplace_back("report", report);
    const auto closeAfterPut = [&](const char* name, const QByteArray& bytes) {
        const QString settings = file(name) + ".pgr";
        ASSERT_TRUE(writeSampleReport((file(name) + ".rpq").toStdString()));
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file(name) + ".rpq"));
        ASSERT_TRUE(document.pgrTL());
        document.pgrTL()->SetModifiedFlag(true);
        ASSERT_TRUE(writeBytes(file(name) + ".put", bytes));
        ASSERT_EQ(QProcess::execute("cp", {file(name) + ".put", settings}), 0);
        EXPECT_TRUE(document.canCloseFrame());
    };
    for (const auto& [name, bytes] : puts) {
        SCOPED_TRACE(name);
        const QString settings = file(name) + ".pgr";
        testing::internal::CaptureStdout();
        closeAfterPut(name, bytes);
        const std::string told = testing::internal::GetCapturedStdout();
        const std::string expected = std::string(name) == "report"
                                         ? "\n" + PgrDoc::otherReportFileMessage(settings).toStdString()
                                         : otherFileMessage(settings);
        EXPECT_EQ(told, expected);
        EXPECT_EQ(bytesOf(settings), bytes);
    }
    closeAfterPut("sound", "PROG PAGORA 25\r\nSHOW 0 0 0 0 0 0\r\nENDE\r\n");
    EXPECT_TRUE(bytesOf(file("sound.pgr")).startsWith("PROG PAGORA"));
    EXPECT_FALSE(bytesOf(file("sound.pgr")).contains("SHOW 0 0 0 0 0 0")) << "the window's settings are written";
}

// "Save As" to a copy whose settings' name held a file of something else took the copy, and closing wrote the chapter
// settings over that file. The copy is now refused before it is made, as where no file stands there; a report under
// the name is still taken, the copy then keeping no settings.
TEST_F(Document, SaveAsRefusesACopyWhoseSettingsNameHoldsAFileOfSomethingElse) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    ASSERT_TRUE(document.pgrTL());
    document.pgrTL()->SetModifiedFlag(true);
    for (const auto& [name, bytes] : otherFiles()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeBytes(file(name) + ".pgr", bytes));
        document.target = file(name) + ".rpq";
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), otherFileMessage(file(name) + ".pgr"));
        EXPECT_FALSE(QFileInfo::exists(document.target)) << "no copy is made";
        EXPECT_EQ(document.getFileName(), file("main.rpq"));
        ASSERT_TRUE(document.pgrTL());
        EXPECT_TRUE(document.pgrTL()->IsModified());
        EXPECT_EQ(bytesOf(file(name) + ".pgr"), bytes);
    }
    // Settings cut inside a character: their read names them, and the copy is refused as well.
    const QByteArray cut = QByteArray("\xff\xfeP\0R\0O\0G\0", 10) + 'x';
    ASSERT_TRUE(writeBytes(file("cut.pgr"), cut));
    document.target = file("cut.rpq");
    testing::internal::CaptureStdout();
    document.slotFileSaveAs();
    const std::string told = testing::internal::GetCapturedStdout();
    EXPECT_NE(told.find("Read error"), std::string::npos) << told;
    EXPECT_TRUE(QString::fromStdString(told).endsWith(QString::fromStdString(otherFileMessage(file("cut.pgr")))))
        << told;
    EXPECT_FALSE(QFileInfo::exists(document.target));
    EXPECT_EQ(bytesOf(file("cut.pgr")), cut);
    ASSERT_TRUE(writeSampleReport(file("report.pgr").toStdString()));
    document.target = file("report.rpq");
    document.slotFileSaveAs();
    EXPECT_EQ(document.getFileName(), file("report.rpq"));
    EXPECT_EQ(document.pgrTL(), nullptr);
}

// "Save As" was checked before the copy was made, which then followed the name's links again: another program
// swapping a link to the document's input file under the name had the report copied over the input in about 2 of
// 100 saves.
TEST_F(Document, SaveAsWritesOverNoInputLinkedUnderItsNameByAnotherProgram) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    const pgrview_test::LinkSwapper swapper(file("main.dat"), file("swapped.rpq"));
    int saved = 0;
    const auto saveAs = [&] {
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file("main.rpq")));
        document.target = file("swapped.rpq");
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        testing::internal::GetCapturedStdout();
        saved += document.getFileName() == file("swapped.rpq") ? 1 : 0;
    };
    EXPECT_EQ(pgrview_test::timesWrittenOver(file("main.dat"), 3000, saveAs), 0) << "of 3000 saves";
    EXPECT_GT(saved, 0) << "the saves that find no link are made";
}

// Another program that has a folder of the name be a link to the document's folder now and then: the copy asked
// about the file it reached through one and was put in place through the other.
TEST_F(Document, SaveAsWritesOverNoInputReachedThroughAFolderSwappedByAnotherProgram) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    const pgrview_test::FolderSwapper swapper(QFileInfo(file("main.rpq")).absolutePath(), file("swapped"));
    const auto saveAs = [&] {
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file("main.rpq")));
        document.target = file("swapped/main.dat");
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(pgrview_test::timesWrittenOver(file("main.dat"), 3000, saveAs), 0) << "of 3000 saves";
}

// A report saved under a name with ".pgr" keeps no settings in itself when the window closes.
TEST_F(Document, SaveAsUnderTheSettingsNameKeepsNoSettingsInTheCopy) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    {
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file("main.rpq")));
        document.target = file("copy.pgr");
        document.slotFileSaveAs();
        ASSERT_EQ(document.getFileName(), file("copy.pgr"));
        if (document.pgrTL()) document.pgrTL()->SetModifiedFlag(true);
        EXPECT_TRUE(document.canCloseFrame());
    }
    const auto bytes = [&](const char* name) {
        QFile read(file(name));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    EXPECT_TRUE(bytes("copy.pgr") == bytes("main.rpq")) << "the copy is left as it was";
}

// "Save As" under the name of the document's own settings file, through a link to it, or of a large report read
// for its tree only, which keeps no settings until it is read whole, writes nothing over it: the chapter settings
// stay in their file and with the document, which keeps its report.
TEST_F(Document, SaveAsWritesOverNotTheSettingsFileOfTheDocument) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    {
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file("main.rpq")));
        ASSERT_TRUE(document.pgrTL());
        document.pgrTL()->SetModifiedFlag(true);
        ASSERT_TRUE(document.canCloseFrame());
    }
    const auto bytes = [&](const char* name) {
        QFile read(file(name));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    const QByteArray settings = bytes("main.pgr");
    ASSERT_FALSE(settings.isEmpty()) << "the settings file was written";
    ASSERT_EQ(::symlink(QFile::encodeName(file("main.pgr")).constData(), QFile::encodeName(file("link.rpq")).constData()),
              0);
    const std::pair<const char*, bool> cases[] = {{"main.pgr", false}, {"link.rpq", false}, {"main.pgr", true}};
    for (const auto& [target, treeOnly] : cases) {
        SCOPED_TRACE(::testing::Message() << target << (treeOnly ? " read for its tree only" : ""));
        pgrInit.setLargeRpqSize(treeOnly ? 0 : 100);
        AnsweredDoc document;
        document.largeAnswer = PgrDoc::LargeReportChoice::ModuleTree;
        ASSERT_TRUE(document.openDocument(file("main.rpq")));
        document.target = file(target);
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(file(target) + "\n\nThis file holds the chapter settings of the document."), 1)
            << messages.toStdString();
        EXPECT_EQ(document.getFileName(), file("main.rpq"));
        if (!treeOnly) {
            ASSERT_TRUE(document.pgrTL());
            EXPECT_EQ(document.pgrTL()->getFileName(), file("main.pgr"));
        }
        EXPECT_TRUE(bytes("main.pgr") == settings) << "the settings file is left as it was";
    }
}

// "Save As" under the name of the document's input file, which its template edits are written into, or through a
// hard link to it, writes nothing over it, whether the document then goes on with the copy (one file) or not (a
// further file): the input stays as it was, and the document keeps its report.
TEST_F(Document, SaveAsWritesOverNotTheInputFileOfTheDocument) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    ASSERT_TRUE(writeSampleReport(file("more.rpq").toStdString()));
    const QByteArray input = "PROG TEMPLATE\n$ the input\n";
    {
        QFile dat(file("main.dat"));
        ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
        ASSERT_EQ(dat.write(input), input.size());
    }
    ASSERT_EQ(::link(QFile::encodeName(file("main.dat")).constData(), QFile::encodeName(file("hard.rpq")).constData()),
              0);
    const std::pair<const char*, const char*> cases[] = {
        {"main.dat", ""}, {"hard.rpq", ""}, {"main.dat", "-rpqs:more.rpq"}, {"hard.rpq", "-rpqs:more.rpq"}};
    for (const auto& [target, commandLine] : cases) {
        SCOPED_TRACE(::testing::Message() << target << " " << commandLine);
        giveCommandLine(QString::fromLatin1(commandLine));
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file("main.rpq")));
        document.target = file(target);
        document.source = file("main.rpq");
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count(file(target) + "\n\nThis file holds the input data of the document."), 1)
            << messages.toStdString();
        EXPECT_EQ(document.getFileName(), file("main.rpq"));
        QFile dat(file("main.dat"));
        ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
        EXPECT_EQ(dat.readAll(), input) << "the input file is left as it was";
    }
}

// A settings name that links to a report which is not, or no longer, the document's kept the settings in that
// report when the window closed.
TEST_F(Document, KeepsNoSettingsThroughALinkToAnyReport) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    ASSERT_TRUE(writeSampleReport(file("other.rpq").toStdString()));
    const auto bytes = [&](const char* name) {
        QFile read(file(name));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    const QByteArray before = bytes("main.rpq");
    ASSERT_TRUE(QFile::link(file("main.rpq"), file("copy.pgr")));
    ASSERT_TRUE(QFile::link(file("main.rpq"), file("other.pgr")));
    const struct {
        const char* opened;
        const char* savedAs;
    } cases[] = {{"main.rpq", "copy.rpq"}, {"other.rpq", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file(c.opened)));
        if (c.savedAs) {
            document.target = file(c.savedAs);
            document.slotFileSaveAs();
            ASSERT_EQ(document.getFileName(), file(c.savedAs));
        }
        EXPECT_EQ(document.pgrTL(), nullptr);
        if (document.pgrTL()) document.pgrTL()->SetModifiedFlag(true);
        EXPECT_TRUE(document.canCloseFrame());
        EXPECT_TRUE(bytes("main.rpq") == before) << "the linked report is left as it was";
    }
}

// A report read for its tree only and saved under another name loads its modules from the copy, which holds the
// records the tree was read from; a copy of a report written anew since then holds others, and loads none.
TEST_F(Document, LoadsTheModulesOfItsTreeFromACopySavedAsAnotherNameOnlyWhereItHoldsThatTree) {
    for (const bool writtenAnew : {false, true}) {
        SCOPED_TRACE(writtenAnew);
        ASSERT_TRUE(writeTitled(file("large.rpq"), {"PROGA - a", "PROGB - b", "PROGC - c"}, 90));
        pgrInit.setLargeRpqSize(1);
        AnsweredDoc document;
        document.largeAnswer = PgrDoc::LargeReportChoice::ModuleTree;
        ASSERT_TRUE(document.openDocument(file("large.rpq")));
        if (writtenAnew) {
            ASSERT_TRUE(declineReloadOfReportWrittenAnew(document, file("large.rpq"))) << "the reload was asked";
        }
        document.target = file(writtenAnew ? "anew.rpq" : "copy.rpq");
        document.slotFileSaveAs();
        ASSERT_EQ(document.getFileName(), document.target);
        RpqNode* module = document.rpqModel()->moduleList().back();
        testing::internal::CaptureStdout();
        EXPECT_EQ(document.rpqModel()->loadModule(module, true), !writtenAnew);
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.contains(QStringLiteral("Unexpected error while reading file: ") + document.target),
                  writtenAnew)
            << messages.toStdString();
        EXPECT_EQ(module->children.empty(), writtenAnew);
    }
}

// "Save As" of one of several reports never copies it over another report of the document.
TEST_F(Document, SaveAsWritesOverNoOtherReportOfTheDocument) {
    ASSERT_TRUE(writeSampleReport(file("main.rpq").toStdString()));
    ASSERT_TRUE(writeModules(file("more.rpq"), 2, 1));
    const auto bytes = [&](const char* name) {
        QFile read(file(name));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    const QByteArray main = bytes("main.rpq");
    AnsweredDoc document;
    ASSERT_TRUE(document.openDocument(file("main.rpq")));
    ASSERT_EQ(document.appendRpqs(file("main.rpq"), "more.rpq", QString()), 2);
    document.source = file("more.rpq");
    for (const char* over : {"main.rpq", "./main.rpq"}) {
        SCOPED_TRACE(over);
        document.target = file(over);
        testing::internal::CaptureStdout();
        document.slotFileSaveAs();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("This file is a report of the document."),
                  std::string::npos);
        EXPECT_EQ(bytes("main.rpq"), main);
    }
    document.target = file("copy.rpq");
    document.slotFileSaveAs();
    EXPECT_EQ(bytes("copy.rpq"), bytes("more.rpq"));
}

// The dump goes beside the document under the extension ".rp$": a report of that name, or reached by it, keeps its
// records, and a dump that cannot be written is not announced as made.
TEST_F(Document, DumpsNeitherOverAReportNorAsMadeWhenItsFileCannotBeWritten) {
    struct Case {
        const char* report;
        const char* more;
        const char* folder;
        bool linked;  ///< "beam.rp$" a second hard link of the report
        bool linksToOther = false;  ///< "beam.rp$" a link to a report of no open document
    };
    const Case cases[] = {
        {"beam.rp$", "", "", false},
        {"beam.rpq", "beam.rp$", "", false},
        {"beam.rpq", "", "beam.rp$", false},
        {"beam.rpq", "", "", true},
        {"beam.rpq", "", "", false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.report + std::string(" ") + each.more + each.folder + (each.linked ? "linked" : "") +
                     (each.linksToOther ? "links to another report" : ""));
        QTemporaryDir here;
        const QString report = here.filePath(each.report);
        ASSERT_TRUE(writeSampleReport(report.toStdString()));
        if (*each.more) {
            ASSERT_TRUE(QFile::copy(report, here.filePath(each.more)));
        }
        if (*each.folder) {
            ASSERT_TRUE(QDir(here.path()).mkdir(each.folder));
        }
        if (each.linked) {
            const QByteArray dump = QFile::encodeName(here.filePath("beam.rp$"));
            ASSERT_EQ(::link(QFile::encodeName(report).constData(), dump.constData()), 0);
        }
        if (each.linksToOther) {
            ASSERT_TRUE(writeSampleReport(here.filePath("other.rpq").toStdString()));
            ASSERT_TRUE(QFile::link(here.filePath("other.rpq"), here.filePath("beam.rp$")));
        }
        const auto bytes = [&](const char* name) {
            QFile file(here.filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes("beam.rp$");
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(report));
        if (*each.more) {
            ASSERT_EQ(document.appendRpqs(report, each.more, QString()), 2);
        }
        QStringList boxes;
        testing::internal::CaptureStdout();
        {
            auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
                if (auto* box = qobject_cast<QMessageBox*>(window)) boxes << box->text();
                qvx::testing::close_modal(*window);
            });
            document.slotDumpFile();
        }
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        EXPECT_NE(said, "");
        EXPECT_EQ(bytes("beam.rp$"), before);
    }
}

// Nor through a link under its name over the document's input file, or its settings file before that is made.
TEST_F(Document, DumpsOverNoSettingsOrInputFileOfTheDocument) {
    const struct {
        const char* held;
        const char* message;
    } cases[] = {
        {"beam.dat", "This file holds the input data of the document."},
        {"beam.pgr", "This file holds the chapter settings of the document."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.held);
        QTemporaryDir here;
        const QString report = here.filePath("beam.rpq");
        ASSERT_TRUE(writeSampleReport(report.toStdString()));
        const QByteArray input = "PROG TEMPLATE\n";
        QFile file(here.filePath("beam.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(input), input.size());
        file.close();
        ASSERT_TRUE(QFile::link(here.filePath(row.held), here.filePath("beam.rp$")));
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(report));
        testing::internal::CaptureStdout();
        {
            auto answer = qvx::testing::ModalAnswer::each([](QWidget* window) { qvx::testing::close_modal(*window); });
            document.slotDumpFile();
        }
        EXPECT_NE(testing::internal::GetCapturedStdout().find(row.message), std::string::npos);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), input);
        file.close();
        EXPECT_FALSE(QFileInfo::exists(here.filePath("beam.pgr")));
    }
}

}  // namespace

namespace {

// The dump's box offers its three answers in order: Edit hands the dump to the text editor, Delete removes it, and
// Close or closing the box leaves it in place.
TEST_F(Document, AnswersTheDumpsBoxByEditingDeletingOrKeepingTheDump) {
    QTemporaryDir records;
    qputenv("QVX_STUB_RECORDS", records.path().toLocal8Bit());
    const QString editor = records.filePath("notaro_" QVX_RELEASE_SERIES_TEXT "_x64");
    ASSERT_TRUE(writeSampleReport(file("beam.rpq").toStdString()));
    const QString dump = file("beam.rp$");
    const struct {
        const char* answer;  // empty: the box is closed
        bool kept;
    } rows[] = {{"Edit", true}, {"Delete", false}, {"Close", true}, {"", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        QFile::remove(dump);
        QFile::remove(editor);
        AnsweredDoc document;
        ASSERT_TRUE(document.openDocument(file("beam.rpq")));
        QStringList buttons;
        QString title, text;
        {
            auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
                auto* box = qobject_cast<QMessageBox*>(window);
                ASSERT_NE(box, nullptr);
                title = box->windowTitle();
                text = box->text();
                QAbstractButton* chosen = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    buttons << button->text();
                    if (button->text() == row.answer) chosen = button;
                }
                if (chosen)
                    QTest::mouseClick(chosen, Qt::LeftButton);
                else
                    qvx::testing::close_modal(*window);
            });
            document.slotDumpFile();
        }
        EXPECT_EQ(title, "RPQ-Dump");
        EXPECT_EQ(text, "\nRPQ-Dump created: " + dump);
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"Close", "Delete", "Edit"}));
        EXPECT_EQ(QFile::exists(dump), row.kept);
        if (*row.answer == 'E') {
            ASSERT_TRUE(qvx::testing::wait_for("the editor's record", [&] { return QFile::exists(editor); }));
            QFile record(editor);
            ASSERT_TRUE(record.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(record.readAll()).split('\n').value(1), dump);
        } else {
            EXPECT_FALSE(QFile::exists(editor)) << "the editor is started only for Edit";
        }
        if (row.kept) {
            QFile written(dump);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray bytes = written.readAll();
            EXPECT_TRUE(bytes.startsWith("File: " + dump.toUtf8() + "   ")) << "no byte-order mark";
            EXPECT_TRUE(bytes.trimmed().endsWith("---------- End of File ----------"));
        }
    }
    qunsetenv("QVX_STUB_RECORDS");
}

}  // namespace
