/*
 * Tests how edits of template fields in a report reach the "#DEFINE" lines of the input file
 * beside it, and how the template is then run through the project shell. The fixture writes a
 * small report and its input file and opens them in a document whose save question is answered by
 * a variable. Tests queue an edit with appendModifiedEdit, trigger a save, reload or run, then
 * compare the input file and the pending state. Started programs leave their arguments in a record
 * file in the fixture's folder, which must be named in the environment before a program starts.
 */
#include "report_files.h"

#include <gtest/gtest.h>
#include <bounded_wait.h>
#include <modal_answer.h>

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/process.h"
#include "qvx/report/c_api.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

/// A document whose template questions the test answers, and whose project shell may refuse to start.
class TemplateDoc : public PgrDoc {
  public:
    int answer = QMessageBox::Yes;
    // Counts the questions, so that a test can tell a save that asked from one that finished
    // without asking.
    int asked = 0;
    bool shellStarts = true;

  protected:
    int askSaveTemplate(const QString&) override {
        ++asked;
        return answer;
    }
    QVX_QT_Process* startProjectShell(const QStringList& arguments) override {
        // A null process stands for a shell that fails to start; otherwise the real start runs, so
        // the arguments are those the document really passes.
        return shellStarts ? PgrDoc::startProjectShell(arguments) : nullptr;
    }
};

/// Makes the file unwritable, even for a super-user (who ignores permissions), or writable again; false when
/// that cannot be done here.
bool protect(const QString& path, bool on) {
    QFile::setPermissions(path, on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    if (geteuid() == 0) {
        // Opening for reading is enough to change the attributes, and it still works while the
        // file is immutable.
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (descriptor < 0) return false;
        int flags = 0;
        // The flags are read first so that only the immutable bit changes and the file's other
        // attributes stay. A file system without such flags fails here, and the result is false.
        bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        if (!done) return false;
    }
    QFile probe(path);
    // Appending tests the write access without truncating the file. With `on` true the open must
    // fail: false != true gives true. A missing file is created empty by this open.
    return probe.open(QIODevice::Append) != on;
}

// One report line with two fields. Against the fixture's values 0.30 and 0, a save has to change
// both definitions.
const QString thick_edit = QStringLiteral("t = <EDIT:thick>0.35</EDIT>, <EDIT:SHAPE,ENUM=A,B,C>B</EDIT>");

class TemplateEdits : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("QVX_STUB_RECORDS", folder.path().toLocal8Bit());
        ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "TEMPLATE - beam"));
            writer.write(qvx::report::control_record(10, 0, "TEMPLATE beam"));
            writer.write(textLine(2, "Results"));
        }));
        writeDat("#DEFINE THICK = 0.30      ! plate\n#DEFINE SHAPE = 0\n");
        ASSERT_TRUE(document.openDocument(report.qpath()));
    }
    // The variables belong to the whole process, so they are unset here and do not reach a later
    // test.
    void TearDown() override {
        qunsetenv("QVX_STUB_RECORDS");
        qunsetenv("QVX_STUB_SLEEP");
        // The protection goes first, since an immutable file cannot be removed, even by a
        // super-user.
        protect(dat(), false);
        QFile::remove(dat());
    }
    QString dat() const { return datOf(report.qpath()); }
    void writeDat(const char* text) const {
        QFile file(datOf(report.qpath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Only the part after the last dot is replaced: "a.b.rpq" gives "a.b.dat".
    static QString datOf(const QString& rpq) { return rpq.left(rpq.lastIndexOf(QLatin1Char('.'))) + ".dat"; }
    // An unreadable file gives an empty list, so a test that calls front() on the result needs the
    // file to exist. Empty lines are dropped, which also removes the piece after the final line
    // break.
    QStringList datLines() const {
        QFile file(dat());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Takes the first entry of the list, so it may be called only while the report still has a
    // module.
    RpqNode* module() { return document.rpqModel()->moduleList().front(); }
    // The record holds one argument per line, so an argument with blanks stays one entry. The list
    // is empty when no record exists, which the tests use as the sign that nothing was run.
    QStringList shellArguments() const {
        QFile file(folder.filePath("hlv_" QVX_RELEASE_SERIES_TEXT "_x64"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty()) lines.removeFirst();  // the folder it ran in
        return lines;
    }
    /// What the error boxes (standard output without a suite application) said during `step`.
    template <typename Step>
    std::string messagesOf(Step step) {
        // Only one capture of standard output can be active at a time, so `step` must not start
        // another.
        testing::internal::CaptureStdout();
        step();
        return testing::internal::GetCapturedStdout();
    }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    TemporaryReport report{"template"};
    // Declared last and therefore destroyed first, while the report and the folder are still
    // there.
    TemplateDoc document;
};

TEST_F(TemplateEdits, WritesTheValuesIntoTheirDefinitionsKeepingComments) {
    document.appendModifiedEdit(module(), thick_edit);
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(module()->file->flags & RpqFile::TemplateEdited);
    EXPECT_TRUE(document.saveTemplate());
    EXPECT_EQ(document.asked, 1);
    EXPECT_EQ(datLines(), (QStringList{"#DEFINE THICK = 0.35      ! plate", "#DEFINE SHAPE = 1"}))
        << "a field for thick sets THICK; the ENUM item B is stored as its index";
    EXPECT_FALSE(document.isDatModified());
    EXPECT_EQ(document.templateNode(), nullptr);
}

// The file was written back whole from its lines as read, with every tab turned into blanks; only the
// definitions the edits change are rewritten now.
TEST_F(TemplateEdits, SavingAnEditLeavesEveryLineItDidNotChangeByteForByte) {
    // Replaces the input file after the document was opened; the expected result below shows that
    // saving works on the file's present content.
    writeDat("! beam\tdata\r\n#DEFINE\tTHICK = 0.30\t! plate\r\n#DEFINE\tLOAD = 5\t! kN\r\n"
             "\t! spacing\t\t= 8\n#DEFINE SHAPE = 0\r\n");
    document.appendModifiedEdit(module(), thick_edit);
    ASSERT_TRUE(document.saveTemplate());
    QFile file(dat());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The rewritten line has its tabs expanded to columns of 8: "#DEFINE THICK = 0.35" is 20
    // characters long, so the tab before "! plate" becomes 4 blanks. The LOAD line keeps its tabs,
    // and the one line ending in a bare line feed keeps that ending.
    EXPECT_EQ(file.readAll(), QByteArray("! beam\tdata\r\n#DEFINE THICK = 0.35    ! plate\r\n#DEFINE\tLOAD = 5\t! kN\r\n"
                                         "\t! spacing\t\t= 8\n#DEFINE SHAPE = 1\r\n"));
}

TEST_F(TemplateEdits, AnswersToTheQuestionKeepOrForgetTheEdits) {
    struct Case {
        int answer;
        bool result;
        bool kept;
    };
    // Cancel makes the save fail and leaves the edits pending; No counts as success and drops
    // them. The input file stays as it was in both cases.
    for (const Case& c : {Case{QMessageBox::Cancel, false, true}, Case{QMessageBox::No, true, false}}) {
        SCOPED_TRACE(c.answer);
        document.appendModifiedEdit(module(), thick_edit);
        document.answer = c.answer;
        EXPECT_EQ(document.saveTemplate(), c.result);
        EXPECT_EQ(document.isDatModified(), c.kept);
        EXPECT_EQ(datLines().front(), QStringLiteral("#DEFINE THICK = 0.30      ! plate"));
        // Drops what Cancel kept, so that the next case starts without pending edits.
        document.answer = QMessageBox::No;
        document.saveTemplate();
    }
}

TEST_F(TemplateEdits, AFailedSaveKeepsTheEditsAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* message;
    };
    const QString readOnly = dat();
    for (const Case& c :
         {Case{"write-protected", [&] { ASSERT_TRUE(protect(readOnly, true)); },
               "is empty or write protected"},
          Case{"missing", [&] { QFile::remove(readOnly); }, "is empty or not readable"},
          Case{"unresolved", [&] { writeDat("#DEFINE OTHER = 1\n"); },
               "The edit variable \"thick\" can not be resolved."}}) {
        SCOPED_TRACE(c.what);
        writeDat("#DEFINE THICK = 0.30      ! plate\n#DEFINE SHAPE = 0\n");
        // Runs after the file was restored, so that the damage of this case is what the save
        // meets. The unresolved case leaves neither definition, and the message names the first
        // field as the report spells it.
        c.prepare();
        document.appendModifiedEdit(module(), thick_edit);
        std::string shown;
        bool saved = true;
        shown = messagesOf([&] { saved = document.saveTemplate(); });
        EXPECT_FALSE(saved);
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
        EXPECT_TRUE(document.isDatModified()) << "the next close asks again";
        // The next round writes this file again, which would fail while it is protected.
        protect(readOnly, false);
        document.answer = QMessageBox::No;
        document.saveTemplate();
        // The next case must get past the question to reach the failing write.
        document.answer = QMessageBox::Yes;
    }
}

TEST_F(TemplateEdits, ARemovedTemplateModuleLeavesNoTemplateNodeBehind) {
    document.appendModifiedEdit(module(), thick_edit);
    RpqModel& model = *document.rpqModel();
    // The edit is already queued when its module goes, so the save finds an edit without an owner.
    model.removeEntry(model.indexOf(module()), false);
    EXPECT_EQ(document.templateNode(), nullptr);
    EXPECT_TRUE(document.saveTemplate()) << "edits of a chapter that is gone have no file to go to";
    EXPECT_EQ(document.asked, 0);
}

TEST_F(TemplateEdits, AReloadAsksForTheEditsFirstAndCancelSkipsIt) {
    int reloads = 0;
    // The signal counts the reloads that really go ahead, as opposed to the requests.
    QObject::connect(&document, &PgrDoc::signalRefreshRpq, [&reloads] { ++reloads; });
    document.appendModifiedEdit(module(), thick_edit);
    document.answer = QMessageBox::Cancel;
    document.slotFileRefresh();
    EXPECT_EQ(document.asked, 1);
    EXPECT_EQ(reloads, 0);
    // The cancelled reload left the edit pending, so the second request meets the question again;
    // No drops the edit and lets the reload through.
    document.answer = QMessageBox::No;
    document.slotFileRefresh();
    EXPECT_EQ(reloads, 1);
}

TEST_F(TemplateEdits, RunsTheTemplateModuleThroughTheProjectShell) {
    document.appendModifiedEdit(module(), thick_edit);
    document.slotRunTemplate();
    // The module name "TEMPLATE beam" is split at its blank: the first word gets the "-pgr:"
    // prefix and the second follows as an argument of its own.
    EXPECT_EQ(shellArguments(), (QStringList{dat(), "-run", "-pgr:TEMPLATE", "beam"}));
    EXPECT_EQ(datLines().front(), QStringLiteral("#DEFINE THICK = 0.35      ! plate")) << "saved before the run";
    EXPECT_FALSE(document.isDatModified());
}

// The input file's name went into one command text with the module's and was split at blanks again, so that a
// quote in it cut the name apart and let its pieces reach the shell as switches of their own.
TEST_F(TemplateEdits, TheProjectShellGetsTheInputFileAsOneArgumentWhateverItsName) {
    // The names hold quotes, doubled blanks, substitutions, a separator and non-ASCII letters,
    // which a second split or a command interpreter would alter. The literal with the escapes is
    // broken before "e", because a hex escape would otherwise take that letter as a further digit.
    for (const char* name : {"a\" -x \"b", "two  blanks", "end\"", "\"quoted\"", "-run", "$(touch x)", "`id`", "a;b",
                             "Gr\xc3\xb6\xc3\x9f" "e", "back\\slash"}) {
        SCOPED_TRACE(name);
        QTemporaryDir place;
        const QString rpq = place.filePath(QString::fromUtf8(name) + ".rpq");
        ASSERT_TRUE(QFile::copy(report.qpath(), rpq));
        // Without this, the record of the previous round could be read as the result of this one.
        QFile::remove(folder.filePath("hlv_" QVX_RELEASE_SERIES_TEXT "_x64"));
        {
            QFile input(datOf(rpq));
            ASSERT_TRUE(input.open(QIODevice::WriteOnly));
            input.write("#DEFINE THICK = 0.30\n#DEFINE SHAPE = 0\n");
        }
        TemplateDoc named;
        ASSERT_TRUE(named.openDocument(rpq));
        named.slotRunTemplate();
        EXPECT_EQ(shellArguments(), (QStringList{datOf(rpq), "-run", "-pgr:TEMPLATE", "beam"}));
    }
}

// The module's name comes from the report, so its words must not reach the shell as switches; a refused run writes
// nothing and keeps the edits.
TEST_F(TemplateEdits, RefusesAModuleNameWithAWordTheShellReadsAsASwitch) {
    struct Case {
        const char* module;
        const char* refused;  // empty: the run goes ahead with these words
        QStringList words;
    };
    // Quotes join words, so "-x y" is refused as a whole. A lone dash is refused too, while the
    // dash inside "a-b" is accepted because the word does not begin with it.
    const std::vector<Case> cases = {
        {"TEMPLATE -x", "-x", {}},
        {"TEMPLATE \"-x y\"", "-x y", {}},
        {"TEMPLATE beam --all", "--all", {}},
        {"TEMPLATE beam -", "-", {}},
        {"TEMPLATE a-b \"y z\"", "", {"-pgr:TEMPLATE", "a-b", "y z"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.module);
        TemporaryReport named("named");
        ASSERT_TRUE(named.write([&each](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "TEMPLATE - beam"));
            writer.write(qvx::report::control_record(10, 0, each.module));
        }));
        const QString input = datOf(named.qpath());
        {
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("#DEFINE THICK = 0.30\n#DEFINE SHAPE = 0\n");
        }
        QFile::remove(folder.filePath("hlv_" QVX_RELEASE_SERIES_TEXT "_x64"));
        TemplateDoc doc;
        ASSERT_TRUE(doc.openDocument(named.qpath()));
        doc.appendModifiedEdit(doc.rpqModel()->moduleList().front(), thick_edit);
        const std::string said = messagesOf([&doc] { doc.slotRunTemplate(); });
        // Tests the first character: an empty string has only its terminator, which is zero and
        // selects the branch where the run goes ahead.
        if (*each.refused) {
            EXPECT_NE(said.find("\"" + std::string(each.refused) + "\", which the project shell reads as a switch"),
                      std::string::npos)
                << said;
            EXPECT_TRUE(shellArguments().isEmpty()) << "nothing is run";
            EXPECT_TRUE(doc.isDatModified()) << "the edits are kept";
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "#DEFINE THICK = 0.30\n#DEFINE SHAPE = 0\n") << "nothing is written";
        } else {
            EXPECT_EQ(shellArguments(), QStringList({input, "-run"}) + each.words);
        }
        QFile::remove(input);
    }
}

// The programs started on the input file got its name with each backslash turned into a folder separator, so that
// they were given another file than the report's.
TEST_F(TemplateEdits, TheProgramsStartedOnTheInputFileGetItsNameAsItStands) {
    QTemporaryDir place;
    const QString rpq = place.filePath(QStringLiteral("back\\slash.rpq"));
    // Only the report is copied. No input file is made beside it, since just the name handed to
    // the programs is compared.
    ASSERT_TRUE(QFile::copy(report.qpath(), rpq));
    TemplateDoc named;
    ASSERT_TRUE(named.openDocument(rpq));
    const QString record = folder.filePath("hlv_" QVX_RELEASE_SERIES_TEXT "_x64");
    QFile::remove(record);
    named.slotQuorvexHLV();
    // The slot can return before the program has written its record. Waiting for one argument, not
    // merely for the file, also covers a record that so far holds only the folder line.
    ASSERT_TRUE(qvx::testing::wait_for("the shell's record", [&] { return shellArguments().size() == 1; }));
    EXPECT_EQ(shellArguments(), QStringList{datOf(rpq)});
    const QString editor = folder.filePath("notaro_" QVX_RELEASE_SERIES_TEXT "_x64");
    named.slotQuorvexNotaro();
    ASSERT_TRUE(qvx::testing::wait_for("the editor's record", [&] { return QFile::exists(editor); }));
    QFile file(editor);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Entry 0 is the folder and entry 1 the first argument. value() gives an empty string for a
    // missing entry, so a short record fails the comparison without an index error.
    EXPECT_EQ(QString::fromLocal8Bit(file.readAll()).split('\n').value(1), datOf(rpq));
}

TEST_F(TemplateEdits, ReportsAShellThatDoesNotStartAndAReportWithoutTemplate) {
    document.shellStarts = false;
    EXPECT_NE(messagesOf([&] { document.slotRunTemplate(); }).find("does not start"), std::string::npos);
    EXPECT_TRUE(shellArguments().isEmpty());

    TemplateDoc plain;
    TemporaryReport other("plain");
    ASSERT_TRUE(other.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        // The title names another module and no control record follows, so the run finds no
        // template to start.
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
    }));
    ASSERT_TRUE(plain.openDocument(other.qpath()));
    EXPECT_NE(messagesOf([&] { plain.slotRunTemplate(); }).find("contains no statement PROG TEMPLATE"),
              std::string::npos);
}

TEST_F(TemplateEdits, ACloseDuringTheRunWaitsUntilItEnds) {
    // Makes the stub shell linger, so that the busy window is up long enough for the handler below
    // to look at the document.
    qputenv("QVX_STUB_SLEEP", "1");
    document.appendModifiedEdit(module(), thick_edit);
    // Both variables start with the opposite of the expected value, so the test fails if the
    // handler is never called.
    bool closedDuringRun = true;
    bool running = false;
    {
        // The busy window stays while the shell runs.
        const qvx::testing::ModalAnswer during([&](QWidget*) {
            running = document.isTemplateRunning();
            closedDuringRun = document.canCloseFrame();
        });
        // Returns only after the shell has ended; the checks after this block rely on that to see
        // the document idle and closable again.
        document.slotRunTemplate();
    }
    EXPECT_TRUE(running);
    EXPECT_FALSE(closedDuringRun) << "the document stays while the shell runs";
    EXPECT_FALSE(document.isTemplateRunning());
    EXPECT_TRUE(document.canCloseFrame());
}

}  // namespace
