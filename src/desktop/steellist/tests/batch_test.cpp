// Batch runs through the plug-in: the chosen lists and the lists a pattern matches are opened and closed one
// after the other, the user's Cancel stops after the file in work, and the module is as before afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include "file_bytes.h"
#include "plugin/start_up.h"
#include "plugin_fixture.h"
#include "settings/batch_dialog.h"

namespace {

class BatchRuns : public PluginTest {
  protected:
    /// A steel list that opens in a batch run and reports, by its missing difference file, that it was read.
    QString batchList(const QString& name) {
        const QString base = QFileInfo(name).completeBaseName();
        return list(name, "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nDIFF gone-" + base.toLower() + "\nP 1 4 12 6.25\n");
    }

    /// The lists read, in order, by the messages of their missing difference files.
    QStringList listsRead() const {
        QStringList read;
        for (const QString& message : dialogs.messages)
            if (message.startsWith("File not found: ")) read << QFileInfo(message).completeBaseName().mid(5);
        return read;
    }

    /// Runs the batch command on the current file.
    void runBatchCommand() {
        QString current = plugin->currentFile();
        EXPECT_FALSE(plugin->runCommand(KOLT_ModulePlugin::batchCommand, current));
    }
};

TEST_F(BatchRuns, ProcessTheChosenListsInNameOrderAndGiveTheModuleBack) {
    const QString x = batchList("x.klt");
    const QString b = batchList("B.klt");
    const QString c = batchList("c.klt");
    const QString database = folder.filePath("Proj.mdb");
    createProjectDatabase(database);
    dialogs.fileAnswers = {{x, b, c}, {database}};
    QStringList during;
    dialogs.onMessage = [&](const QString&) {
        const QVX_KoltGlobals& globals = *QVX_KoltGlobals::instance();
        during << QString::number(globals.batchFlag) + " " + globals.projectDatabase;
    };
    runBatchCommand();
    EXPECT_EQ(listsRead(), QStringList({"b", "c", "x"}));
    EXPECT_EQ(during.value(0), "1 " + database.toLower());
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[0].title, QString("Stahllisten für Stapelverarbeitung"));
    EXPECT_EQ(dialogs.requests[0].kind, QVX_T_FileRequest::OpenSeveral);
    for (const char* report : {"B.rpq", "c.rpq", "x.rpq"}) EXPECT_TRUE(QFileInfo(folder.filePath(report)).isFile());
    EXPECT_EQ(CKoltDoc::getDocument(b, false), nullptr) << "every list is closed again";

    // After the batch a list opened by hand is checked and closed as before it.
    EXPECT_EQ(QVX_KoltGlobals::instance()->batchFlag, 0);
    EXPECT_TRUE(QVX_KoltGlobals::instance()->projectDatabase.isEmpty());
    dialogs.messages.clear();
    dialogs.onMessage = nullptr;
    EXPECT_FALSE(plugin->openFile(list("hand.klt", "PROG KOLT\nP 1 4 12 6.25\n")));
    EXPECT_EQ(dialogs.messages, QStringList{"No version in the input file"});
}

// The batch dialog names the list in work as the user named its file: a name holding "<i>" is no markup.
TEST_F(BatchRuns, NameTheListInWorkAsWritten) {
    const QString odd = batchList("<i>odd &amp; plain.klt");
    dialogs.fileAnswers = {{odd}, {}};
    QStringList rich;
    QStringList shown;
    dialogs.onMessage = [&](const QString&) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (const auto* status = window->findChild<QLabel*>(QStringLiteral("ctl_1133"))) {
                shown << status->text();
                if (status->textFormat() == Qt::RichText ||
                    (status->textFormat() == Qt::AutoText && Qt::mightBeRichText(status->text())))
                    rich << status->text();
            }
        }
    };
    runBatchCommand();
    EXPECT_FALSE(shown.filter(QFileInfo(odd).fileName()).isEmpty()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(rich.isEmpty()) << rich.join(" | ").toStdString();
}

TEST_F(BatchRuns, ChosenFilesKeepTheirOwnNames) {
    dialogs.fileAnswers = {{"/p/Old.KLT.d/X.klt", "/p/a.klt.bak", "/p/a-b.klt", "/p/A.KLT"}};
    QStringList files;
    EXPECT_EQ(ChooseBatchFiles(files), 4);
    EXPECT_EQ(files, QStringList({"/p/A.KLT", "/p/a-b.klt", "/p/a.klt.bak", "/p/Old.KLT.d/X.klt"}));
}

// Each chosen list is processed as the user named it: two names that differ only in case are two files here,
// and a "[" in a name is no wildcard that finds another list.
TEST_F(BatchRuns, ProcessEachChosenListUnderItsOwnName) {
    const auto named = [this](const QString& name, const QString& read) {
        return list(name, "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nDIFF gone-" + read + "\nP 1 4 12 6.25\n");
    };
    const QString upper = named("Plan.klt", "upper");
    const QString lower = named("plan.klt", "lower");
    const QString bracket = named("Q[1].klt", "bracket");
    named("q1.klt", "other");
    for (const QStringList& chosen : {QStringList{upper, lower}, QStringList{lower, upper}, QStringList{bracket}}) {
        dialogs.messages.clear();
        dialogs.fileAnswers = {chosen, {}};
        runBatchCommand();
        QStringList read = listsRead();
        read.sort();
        EXPECT_EQ(read, chosen.size() == 1 ? QStringList{"bracket"} : QStringList({"lower", "upper"}))
            << dialogs.messages.join(" | ").toStdString();
    }
}

// A list open by hand stays open when a batch meets another list whose name differs from it only in case: that
// list is refused, and its close does not close the one open.
TEST_F(BatchRuns, LeaveAListOpenWhoseNameDiffersOnlyInCaseFromOneOfTheBatch) {
    const QString open = batchList("Plan.klt");
    ASSERT_TRUE(plugin->openFile(open)) << dialogs.messages.join(" | ").toStdString();
    const CKoltDoc* document = CKoltDoc::getDocument(open, false);
    ASSERT_NE(document, nullptr);
    const QString other = list("plan.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nDIFF gone-other\nP 1 4 12 6.25\n");
    dialogs.messages.clear();
    dialogs.fileAnswers = {{other}, {}};
    runBatchCommand();
    EXPECT_EQ(dialogs.messages.filter(open).size(), 1) << dialogs.messages.join(" | ").toStdString();
    EXPECT_EQ(CKoltDoc::getDocument(open, false), document) << "the list open by hand";
    EXPECT_FALSE(plugin->closeFile(other)) << "no document of the other list";
    EXPECT_EQ(CKoltDoc::getDocument(open, false), document);
    EXPECT_TRUE(plugin->closeFile(open));
}

TEST_F(BatchRuns, CancelledChoicesLeaveTheModuleAsItWas) {
    QVX_KoltGlobals::instance()->projectDatabase = QStringLiteral("/p/own.mdb");
    dialogs.fileAnswers = {{}};
    runBatchCommand();
    dialogs.fileAnswers = {{batchList("a.klt")}, {}};
    runBatchCommand();
    EXPECT_EQ(listsRead(), QStringList{"a"});
    EXPECT_EQ(QVX_KoltGlobals::instance()->batchFlag, 0);
    EXPECT_EQ(QVX_KoltGlobals::instance()->projectDatabase, QString("/p/own.mdb"));
}

// A damaged list among those of a batch says why it is passed over, and the batch goes on to the next.
TEST_F(BatchRuns, NameTheLineOfADamagedListAndGoOn) {
    const QString damaged =
        list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\nM M1 2147483647 Q188A 2.30 6.00\n");
    dialogs.fileAnswers = {{damaged, batchList("b.klt")}, {}};
    runBatchCommand();
    EXPECT_EQ(listsRead(), QStringList{"b"});
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages[0].contains("Unusable value (count 2147483647) in line 4 of the steel list: M M1 2147483647"))
        << dialogs.messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("a.rpq")));
}

TEST_F(BatchRuns, APatternProcessesEveryMatchOnceInNameOrder) {
    batchList("a.klt");
    batchList("b.KLT");
    const QString users = batchList("ZZZZZZZ.KLT");
    writeFile(folder.filePath("notes.txt"), "no list");
    const QByteArray usersBytes = fileBytes(users);
    const QString pattern = folder.filePath("*.klt");
    EXPECT_FALSE(processCommandLine(pattern, pattern));
    EXPECT_EQ(listsRead(), QStringList({"a", "b", "zzzzzzz"}));
    EXPECT_EQ(fileBytes(users), usersBytes);
    EXPECT_TRUE(QFileInfo(folder.filePath("ZZZZZZZ.rpq")).isFile());
    EXPECT_EQ(QVX_KoltGlobals::instance()->batchSilence, 1);
    EXPECT_EQ(QVX_KoltGlobals::instance()->batchFlag, 0);
}

// Only "*" and "?" are wildcards of a pattern: a "[" in it is a character of the names it matches.
TEST_F(BatchRuns, APatternMatchesABracketAsItIsWritten) {
    batchList("Q[1]a.klt");
    batchList("Q1b.klt");
    batchList("Q[1]c.KLT");
    const QString pattern = folder.filePath("Q[1]*.klt");
    EXPECT_FALSE(processCommandLine(pattern, pattern));
    EXPECT_EQ(listsRead(), QStringList({"q[1]a", "q[1]c"}));
}

TEST_F(BatchRuns, APatternOfOtherFilesOrOfNothingOpensNothing) {
    batchList("a.klt");
    writeFile(folder.filePath("notes.txt"), "no list");
    QVX_KoltGlobals::instance()->batchSilence = 0;
    const QString texts = folder.filePath("*.txt");
    EXPECT_FALSE(processCommandLine(texts, texts));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    const QString none = folder.filePath("*.none");
    EXPECT_FALSE(processCommandLine(none, none));
    EXPECT_EQ(dialogs.messages, QStringList{"Path : \"" + none + "\" not found"});
    // A pattern's control characters are named as blanks.
    dialogs.messages.clear();
    const QString controls = folder.filePath("*\u0001\u001B.none");
    EXPECT_FALSE(processCommandLine(controls, controls));
    EXPECT_EQ(dialogs.messages, QStringList{"Path : \"" + folder.filePath("*  .none") + "\" not found"});
    EXPECT_EQ(files(), QStringList({"a.klt", "notes.txt"}));
}

TEST_F(BatchRuns, CancelDuringTheSecondListFinishesItAndOpensNoThird) {
    QStringList chosen;
    for (int i = 1; i <= 5; ++i) chosen << batchList(QString("l%1.klt").arg(i));
    dialogs.fileAnswers = {chosen, {}};
    dialogs.onMessage = [&](const QString& text) {
        if (!text.endsWith("gone-l2.klt")) return;
        QWidget* batch = QApplication::activeModalWidget();
        ASSERT_NE(batch, nullptr);
        auto* cancel = batch->findChild<QPushButton*>("ctl_2");
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    };
    runBatchCommand();
    EXPECT_EQ(listsRead(), QStringList({"l1", "l2"}));
    EXPECT_TRUE(QFileInfo(folder.filePath("l2.rpq")).isFile());
    EXPECT_EQ(CKoltDoc::getDocument(chosen[1], false), nullptr) << "the list in work is closed";
    EXPECT_FALSE(QFileInfo(folder.filePath("l3.rpq")).exists());
    EXPECT_EQ(QVX_KoltGlobals::instance()->batchFlag, 0);
}

}  // namespace
