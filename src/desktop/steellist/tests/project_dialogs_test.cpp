// The dialogs over project databases on real files: choosing one of several databases, and arranging a summary
// file from a database's steel lists.

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <moved_links.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "file_bytes.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "project/select_database_dialog.h"
#include "project/summary_dialog.h"
#include "project/summary_file.h"
#include "qvx/project/com_db.h"
#include "qvx/project/project_db.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"
#include "steel_list_fixture.h"

using qvx::testing::ModalAnswer;

namespace {

struct Head {
    const char* number;
    const char* description;
    const char* owner;
};

class ProjectDialogs : public SteelListTest {
  protected:
    /// A project database at `name` in the folder with `head` and a steel list for each drawing file.
    QString database(const QString& name, const Head& head, const QStringList& drawings = {}) {
        qvx_linkProject();
        const std::unique_ptr<QVX_CProjectDB> db(QVX_CProjectDB::createProjectDB());
        const QString path = folder.filePath(name);
        EXPECT_TRUE(db && db->Create(path));
        QVX_CProjectData record;
        record.setNumber(head.number);
        record.setDescription(head.description);
        record.setOwner(head.owner);
        EXPECT_TRUE(db->setProjectData(record));
        for (const QString& drawing : drawings) {
            QVX_CDrawingData plan;
            plan.setDwgFilename(folder.filePath(drawing));
            plan.setPlanBez("Plan " + drawing);
            plan.setHandle("0");
            EXPECT_TRUE(db->setDrawingData(plan));
            QStringList keys;
            db->getDwgNames(keys);
            EXPECT_GE(db->setKOLTName(db->getDwgId(keys.last()), drawing + " list", ""), 0);
        }
        db->Close();
        return path;
    }

    static QTreeWidget* tree(QWidget* dialog, int control) {
        return dialog->findChild<QTreeWidget*>(QStringLiteral("ctl_%1").arg(control));
    }
    static void click(QWidget* dialog, int control) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(control))->click();
    }
    /// A link to `target` named "total.sum" that the user 4001 owns, in a new folder of `mode` that every user may
    /// write; empty where it could not be made.
    QString anotherUsersLink(const QString& target, mode_t mode) {
        const QString shared = folder.filePath(QString::number(mode, 8));
        const QString link = shared + "/total.sum";
        const bool made = QDir().mkdir(shared) && ::chmod(QFile::encodeName(shared).constData(), mode) == 0 &&
                          QFile::link(target, link) && ::lchown(QFile::encodeName(link).constData(), 4001, 4001) == 0;
        EXPECT_TRUE(made) << link.toStdString();
        return made ? link : QString();
    }
    /// Opens the summary dialog on `path`, types `typed` behind its project title and clicks OK; the dialog's result.
    int typeTitleAndAccept(const QString& path, const char* typed) {
        CSummendatei dialog(path, false);
        dialog.OnInitDialog();
        dialog.show();
        auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("ctl_1150"));
        EXPECT_NE(title, nullptr);
        if (title == nullptr)
            return QDialog::Rejected;
        title->setFocus();
        QTest::keyClicks(title, typed);
        dialogs.messages.clear();
        click(&dialog, 1);
        return dialog.result();
    }
    /// Shows `dialog`, adds the database `db` as the user picks it, ticks it and takes its plans over.
    void takeOverDatabase(CSummendatei& dialog, const QString& db) {
        dialog.OnInitDialog();
        dialog.show();
        dialogs.fileAnswers = {{db}};
        click(&dialog, 1139);
        tree(&dialog, 1136)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(&dialog, 1134);
    }
    /// The texts of the items below `item`, in tree order.
    static QStringList children(const QTreeWidgetItem* item) {
        QStringList texts;
        for (int at = 0; at < item->childCount(); ++at) texts << item->child(at)->text(0);
        return texts;
    }
};

TEST_F(ProjectDialogs, TheSelectionListsEachDatabaseWithItsHead) {
    CSelMdbDlg dialog;
    dialog.m_aCandidates = QStringList{database("a.mdb", {"P-1", "Bridge", "City"}),
                                       database("b.mdb", {"P-2", "Tunnel", "Land"}), folder.filePath("missing.mdb")};
    dialog.m_strChosen = dialog.m_aCandidates.first();
    QStringList rows;
    {
        const ModalAnswer answer([&](QWidget*) {
            QTreeWidget* list = tree(&dialog, 1049);
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < 4; ++column) cells << list->topLevelItem(row)->text(column);
                rows << cells.join("|");
            }
            click(&dialog, 1);
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(rows, QStringList({dialog.m_aCandidates[0] + "|P-1|Bridge|City", dialog.m_aCandidates[1] + "|P-2|Tunnel|Land",
                                 dialog.m_aCandidates[2] + "|||"}));
    EXPECT_EQ(dialog.m_strChosen, dialog.m_aCandidates.first()) << "OK without touching the list";

    const ModalAnswer double_click([&](QWidget*) {
        QTreeWidget* list = tree(&dialog, 1049);
        list->setCurrentItem(list->topLevelItem(1));
        emit list->itemDoubleClicked(list->topLevelItem(1), 0);
        if (dialog.isVisible()) dialog.reject();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strChosen, dialog.m_aCandidates[1]) << "a double click chooses its row";
}

// The summary file and the database taken over are shown by their paths, which the user named: a name holding
// "<i>" or an entity is shown as written, not taken for markup.
TEST_F(ProjectDialogs, ShowsTheNamesOfTheSummaryAndItsDatabaseAsWritten) {
    const Head head{"<b>P-1</b>", "Bridge &amp; <i>road", "City<br>&#8238;x"};
    const QString db = database("a &lt; <b>b.mdb", head, {"d1"});
    const QString path = folder.filePath("<i>total.sum");
    CSummendatei dialog(path, false);
    takeOverDatabase(dialog, db);
    for (const auto& [control, shown] : {std::pair{1141, db}, std::pair{1142, path}, std::pair{1153, QString(head.number)},
                                         std::pair{1068, QString(head.description)},
                                         std::pair{1069, QString(head.owner)}}) {
        SCOPED_TRACE(control);
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("ctl_%1").arg(control));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), shown);
        EXPECT_FALSE(label->textFormat() == Qt::RichText ||
                     (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())));
    }
}

// A database picked in the dialog that cannot be read, an empty file or a file of another program, showed as a
// database without plans. The user is told it cannot be read, and the file stays as it was.
TEST_F(ProjectDialogs, ADatabaseThatCannotBeReadIsNamedWhenPicked) {
    const QString empty = write("empty.mdb", {});
    const QString other = write("other.mdb", {});
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {other, QStringLiteral("CREATE TABLE drawing(x); INSERT INTO drawing VALUES(1);")});
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    // Databases whose drawings can be listed, but not their plans or steel lists: shown as without plans before.
    QStringList partlyRead;
    for (const char* table : {"plan", "steel_list"}) {
        partlyRead << database(QStringLiteral("without_%1.mdb").arg(table), {"P-1", "Bridge", "City"}, {"d1", "d2"});
        sqlite.start(QStringLiteral("sqlite3"), {partlyRead.back(), QStringLiteral("DROP TABLE %1").arg(table)});
        ASSERT_TRUE(sqlite.waitForFinished(30000));
    }
    for (const QString& db : QStringList{empty, other} + partlyRead) {
        SCOPED_TRACE(db.toStdString());
        QFile file(db);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        CSummendatei dialog(folder.filePath("total.sum"), false);
        dialog.OnInitDialog();
        dialog.show();
        dialogs.messages.clear();
        dialogs.fileAnswers = {{db}};
        click(&dialog, 1139);
        EXPECT_EQ(dialogs.messages, QStringList{QString("The project database %1 cannot be read: it is no project "
                                                        "database of this system, is damaged or is held by another "
                                                        "program; none of its plans can be totalled.")
                                                    .arg(db)});
        ASSERT_EQ(tree(&dialog, 1136)->topLevelItemCount(), 1);
        EXPECT_EQ(tree(&dialog, 1136)->topLevelItem(0)->childCount(), 0);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}

TEST_F(ProjectDialogs, TakesTickedPlansOverOnceAndSetsTheirCopies) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1", "d2"});
    const QString path = folder.filePath("total.sum");
    CSummendatei dialog(path, false);
    dialog.OnInitDialog();
    dialog.show();
    dialogs.fileAnswers = {{db}};
    click(&dialog, 1139);
    QTreeWidget* plans = tree(&dialog, 1136);
    ASSERT_EQ(plans->topLevelItemCount(), 1);
    QTreeWidgetItem* databaseItem = plans->topLevelItem(0);
    EXPECT_EQ(databaseItem->text(0), db);
    EXPECT_EQ(children(databaseItem), QStringList({"d1 list", "d2 list"}));
    EXPECT_EQ(dialog.findChild<QLabel*>("ctl_1153")->text(), "P-1");
    databaseItem->setCheckState(0, Qt::Checked);
    EXPECT_EQ(databaseItem->child(1)->checkState(0), Qt::Checked) << "the database's plans follow its box";

    QTreeWidget* summary = tree(&dialog, 1137);
    click(&dialog, 1134);
    click(&dialog, 1134);
    ASSERT_EQ(summary->topLevelItemCount(), 1);
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList({"d1 list", "d2 list"})) << "taking over twice";

    QTreeWidgetItem* first = summary->topLevelItem(0)->child(0);
    summary->setCurrentItem(first);
    auto* copies = dialog.findChild<QLineEdit*>("ctl_1146");
    EXPECT_EQ(copies->text(), "1");
    copies->clear();
    QTest::keyClicks(copies, "12");
    EXPECT_EQ(first->text(0), "12x d1 list");
    click(&dialog, 1134);
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList({"12x d1 list", "d2 list"}));

    dialog.findChild<QRadioButton*>("ctl_1154")->click();
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList({"12x Plan d1", "Plan d2"}));
    EXPECT_EQ(children(databaseItem), QStringList({"Plan d1", "Plan d2"}));

    summary->clearSelection();
    click(&dialog, 1135);
    EXPECT_EQ(summary->topLevelItemCount(), 1) << "delete without a selection deletes nothing";
    EXPECT_EQ(children(summary->topLevelItem(0)).size(), 2);
    summary->setCurrentItem(summary->topLevelItem(0)->child(1));
    click(&dialog, 1135);
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList{"12x Plan d1"});

    click(&dialog, 1);
    const std::optional<std::vector<kolt::SummaryRecord>> written = kolt::readSummaryRecords(path);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 5u);
    EXPECT_EQ(written->at(3).text, db);
    EXPECT_EQ(written->at(4).plan.count, 12);
    EXPECT_EQ(written->at(4).plan.steelListName, "d1 list");
    EXPECT_EQ(written->at(4).plan.planNumber, "Plan d1");
}

// The steel lists of one drawing share its plan number: shown by plan numbers, only the first of them was taken
// over, and the summary left the others out of the project total without a word.
TEST_F(ProjectDialogs, TakesEveryListOfAPlanOverWhateverItsLabel) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1", "d2"});
    {
        const std::unique_ptr<QVX_CProjectDB> project(QVX_CProjectDB::createProjectDB());
        ASSERT_TRUE(project && project->Open(db));
        QStringList drawings;
        ASSERT_TRUE(project->getDwgNames(drawings));
        ASSERT_GE(project->setKOLTName(project->getDwgId(drawings.first()), "d1 segment a", ""), 0);
        project->Close();
    }
    for (const bool planNumbers : {true, false}) {
        SCOPED_TRACE(planNumbers);
        const QString path = folder.filePath(planNumbers ? "numbers.sum" : "names.sum");
        CSummendatei dialog(path, planNumbers);
        takeOverDatabase(dialog, db);
        click(&dialog, 1134);
        QTreeWidget* summary = tree(&dialog, 1137);
        ASSERT_EQ(summary->topLevelItemCount(), 1);
        EXPECT_EQ(children(summary->topLevelItem(0)).size(), 3) << "taken over twice, each list once";
        summary->setCurrentItem(summary->topLevelItem(0));
        click(&dialog, 1135);
        ASSERT_EQ(summary->topLevelItemCount(), 0);
        QTreeWidget* plans = tree(&dialog, 1136);
        const QRect row = plans->visualItemRect(plans->topLevelItem(0));
        // A double click as the mouse gives it: a click, then the second press.
        QTest::mouseClick(plans->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(plans->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(summary->topLevelItemCount(), 1);
        EXPECT_EQ(children(summary->topLevelItem(0)).size(), 3) << "the whole database by a double click";
        click(&dialog, 1);
        const std::optional<std::vector<kolt::SummaryRecord>> written = kolt::readSummaryRecords(path);
        ASSERT_TRUE(written);
        QStringList lists;
        for (const kolt::SummaryRecord& record : *written)
            if (record.kind == kolt::SummaryRecord::Kind::plan) lists << record.plan.steelListName;
        lists.sort();
        EXPECT_EQ(lists, QStringList({"d1 list", "d1 segment a", "d2 list"}));
    }
}

TEST_F(ProjectDialogs, CopiesTakeOnlyTypedNumbersThatAProjectBuilds) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1"});
    CSummendatei dialog(folder.filePath("total.sum"), false);
    takeOverDatabase(dialog, db);
    QTreeWidget* summary = tree(&dialog, 1137);
    QTreeWidgetItem* plan = summary->topLevelItem(0)->child(0);
    summary->setCurrentItem(plan);
    auto* copies = dialog.findChild<QLineEdit*>("ctl_1146");
    const struct {
        const char* typed;
        const char* shown;
        const char* label;
    } cases[] = {{"-3", "3", "3x d1 list"},
                 {"99999", "9999", "9999x d1 list"},
                 {"10000", "10000", "10000x d1 list"},
                 {"1e3", "13", "13x d1 list"},
                 {"0", "0", "0x d1 list"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        copies->selectAll();
        QTest::keyClick(copies, Qt::Key_Delete);
        QTest::keyClicks(copies, c.typed);
        EXPECT_EQ(copies->text(), c.shown);
        EXPECT_EQ(plan->text(0), c.label);
    }
}

// A summary file's name chosen where a link to the project database it totals stands had the database replaced
// by the summary text on OK.
TEST_F(ProjectDialogs, OkNeverWritesTheSummaryThroughALinkOverAProjectDatabase) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1"});
    const QByteArray stored = fileBytes(db);
    const QString path = folder.filePath("total.sum");
    ASSERT_TRUE(QFile::link(db, path));
    CSummendatei dialog(path, false);
    takeOverDatabase(dialog, db);
    dialogs.messages.clear();
    click(&dialog, 1);
    EXPECT_TRUE(fileBytes(db) == stored) << "the database is left as it was";
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.messages.filter(path).size(), 1) << dialogs.messages.join('|').toStdString();
}

// A chosen name that is a link to no file had the summary written wherever the link pointed, as a new project
// database too.
TEST_F(ProjectDialogs, OkNeverWritesTheSummaryThroughALinkToNoFile) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1"});
    for (const char* target : {"nothere.mdb", "nothere.sum", "new/nothere.sum"}) {
        SCOPED_TRACE(target);
        const QString path = folder.filePath("total.sum");
        ASSERT_TRUE(QFile::link(folder.filePath(target), path));
        CSummendatei dialog(path, false);
        takeOverDatabase(dialog, db);
        dialogs.messages.clear();
        click(&dialog, 1);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(target))) << "nothing is made where the link points";
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialogs.messages.filter(path).size(), 1) << dialogs.messages.join('|').toStdString();
        QFile::remove(path);
    }
}

// A summary named through a link that another user put in a folder every user may write, sticky or not, is never
// written into the file the link names, which could be any of root's. Giving a link to another user needs root.
TEST_F(ProjectDialogs, OkNeverWritesTheSummaryThroughAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    const QString roots = folder.filePath("root.sum");
    ASSERT_TRUE(kolt::writeSummaryFile(roots, {"root's", "", "", {}}).isEmpty());
    const QByteArray kept = fileBytes(roots);
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(shared_mode);
        const QString path = anotherUsersLink(roots, shared_mode);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_NE(typeTitleAndAccept(path, " typed"), QDialog::Accepted);
        EXPECT_TRUE(fileBytes(roots) == kept) << "root's file is left as it was";
    }
}

// The title that a summary read from `path` holds; empty where none could be read.
QString readTitle(const QString& path) {
    const auto records = kolt::readSummaryRecords(path);
    if (!records) return QString();
    for (const kolt::SummaryRecord& record : *records)
        if (record.kind == kolt::SummaryRecord::Kind::projectTitle) return record.text;
    return QString();
}

// No summary is read through another user's link in a folder every user may write, whether it stands there or is
// swapped in under the name, for a moment, as the name is opened: what was read would be written back under the
// name, into the file that user turns it into next. The other user's own file there is read.
TEST_F(ProjectDialogs, ReadsNoSummaryThatAnotherUsersLinkLeadsToAsTheNameIsOpened) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file and a link to another user needs root";
    constexpr uid_t another_user = 4001;
    const QString roots = folder.filePath("root.sum");
    ASSERT_TRUE(kolt::writeSummaryFile(roots, {"root's", "", "", {}}).isEmpty());
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(shared_mode);
        const QString standing = anotherUsersLink(roots, shared_mode);
        ASSERT_FALSE(standing.isEmpty());
        EXPECT_EQ(readTitle(standing), QString()) << "the link standing there";
        const QString shared = QFileInfo(standing).path();
        const QByteArray name = QFile::encodeName(standing);
        const QByteArray own = QFile::encodeName(shared + "/own"), link = QFile::encodeName(shared + "/link");
        const QByteArray others = kolt::summaryFileBytes({"another user's", "", "", {}});
        std::atomic<bool> reading{true};
        std::thread other_user([&] {
            while (reading) {
                QFile file(QFile::decodeName(own));
                if (file.open(QIODevice::WriteOnly)) file.write(others);
                file.close();
                ::chown(own.constData(), another_user, another_user);
                ::rename(own.constData(), name.constData());
                ::unlink(link.constData());
                ::symlink(QFile::encodeName(roots).constData(), link.constData());
                ::lchown(link.constData(), another_user, another_user);
                ::rename(link.constData(), name.constData());
            }
        });
        int read = 0, read_roots = 0;
        for (int attempt = 0; attempt < 3000 && read_roots == 0; ++attempt) {
            const QString title = readTitle(QFile::decodeName(name));
            read += !title.isEmpty();
            read_roots += title == "root's";
        }
        reading = false;
        other_user.join();
        EXPECT_GT(read, 0) << "the other user's own file is read";
        EXPECT_EQ(read_roots, 0) << "of " << read << " summaries read";
    }
}

// A ".." after a link to a folder leads where the system takes it, to the folder that holds the link's target: the
// summary read there is written back there on OK, never into the file of the name cleaned of the "..", which was not
// read. Where the link is another user's in a folder every user may write, nothing is written at all.
TEST_F(ProjectDialogs, OkWritesTheSummaryWhereADotDotAfterALinkToAFolderLeadsTo) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("folder/sub"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("shared"));
    const QString read = folder.filePath("folder/total.sum"), cleaned = folder.filePath("shared/total.sum");
    ASSERT_TRUE(kolt::writeSummaryFile(read, {"read", "", "", {}}).isEmpty());
    ASSERT_TRUE(QFile::link(folder.filePath("folder/sub"), folder.filePath("shared/link")));
    const QString path = folder.filePath("shared/link/../total.sum");
    typeTitleAndAccept(path, " typed");
    EXPECT_TRUE(fileBytes(read) == kolt::summaryFileBytes({"read typed", "", "", {}})) << fileBytes(read).toStdString();
    EXPECT_FALSE(QFileInfo::exists(cleaned));
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    const QByteArray kept = fileBytes(read);
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(shared_mode);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath("shared")).constData(), shared_mode), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(folder.filePath("shared/link")).constData(), another_user, another_user), 0);
        typeTitleAndAccept(path, " again");
        EXPECT_TRUE(fileBytes(read) == kept) << "root's file is left as it was";
        EXPECT_FALSE(QFileInfo::exists(cleaned)) << "nothing of the file read goes where others read it";
    }
}

// A summary read through a link, or from a folder reached through one, was written on OK into the file the link
// had been put to since, another summary, and the one read kept the earlier text.
TEST_F(ProjectDialogs, OkWritesTheSummaryIntoTheFileItWasReadFromOnceItsLinkLeadsElsewhere) {
    const std::filesystem::path root = folder.path().toStdString();
    ASSERT_TRUE(qvx::testing::make_linked_folders(root));
    for (const qvx::testing::MovedLink& each : qvx::testing::moved_links()) {
        SCOPED_TRACE(each.read);
        const QByteArray other = kolt::summaryFileBytes({"other", "", "", {}});
        ASSERT_TRUE(kolt::writeSummaryFile(folder.filePath(each.file), {"read", "", "", {}}).isEmpty());
        ASSERT_TRUE(kolt::writeSummaryFile(folder.filePath(each.other), {"other", "", "", {}}).isEmpty());
        ASSERT_TRUE(qvx::testing::point_link(root, each.link, each.first_target));
        CSummendatei dialog(folder.filePath(each.read), false);
        dialog.OnInitDialog();
        dialog.show();
        auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("ctl_1150"));
        ASSERT_EQ(title->text(), "read");
        title->setFocus();
        QTest::keyClicks(title, " typed");
        ASSERT_TRUE(qvx::testing::point_link(root, each.link, each.later_target));
        click(&dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const auto records = kolt::readSummaryRecords(folder.filePath(each.file));
        ASSERT_TRUE(records && !records->empty());
        EXPECT_EQ(records->front().text, "read typed");
        EXPECT_TRUE(fileBytes(folder.filePath(each.other)) == other) << "the file the link leads to now is kept";
    }
}

TEST_F(ProjectDialogs, AHeadPastedWithLineBreaksWritesOneRecordEach) {
    const QString path = folder.filePath("pasted.sum");
    CSummendatei dialog(path, false);
    dialog.OnInitDialog();
    dialog.show();
    const struct {
        int control;
        const char* pasted;
    } fields[] = {{1150, "Block A\nMDB \"/other.mdb\"\nPLNR 5 \"x\" \"y\" \"z\""},
                  {1149, "47\r\n11"},
                  {1157, "City\u2028of Brenvik"}};
    for (const auto& field : fields) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(field.control));
        QApplication::clipboard()->setText(QString::fromUtf8(field.pasted));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    click(&dialog, 1);
    const auto records = kolt::readSummaryRecords(path);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u) << fileBytes(path).toStdString();
    EXPECT_EQ(records->at(0).text, "Block A MDB \"/other.mdb\" PLNR 5 \"x\" \"y\" \"z\"");
    EXPECT_EQ(records->at(1).text, "47  11");
    EXPECT_EQ(records->at(2).text, "City of Brenvik");
}

// A typed "$$" made the next record of the file a continuation of its line, and a name with both kinds of quote
// shifted the fields after it: the project number and later plans were lost.
TEST_F(ProjectDialogs, OkKeepsEveryTypedOrTakenTextOrRefusesIt) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("a$$b"));
    const QString db = database("a$$b/proj.mdb", {"P-1", "Bridge", "City"}, {"d$$1", "d2"});
    const QString path = folder.filePath("total.sum");
    {
        CSummendatei dialog(path, false);
        takeOverDatabase(dialog, db);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), "Costs $$ north");
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1149"), "47$$11");
        click(&dialog, 1);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    CSummendatei dialog(path, true);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1150")->text(), "Costs $$ north");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1149")->text(), "47$$11");
    QTreeWidget* summary = tree(&dialog, 1137);
    ASSERT_EQ(summary->topLevelItemCount(), 1);
    EXPECT_EQ(summary->topLevelItem(0)->text(0), db);
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList({"Plan d$$1", "Plan d2"}));

    const QByteArray written = fileBytes(path);
    const QString quoted = database("quoted.mdb", {"P-2", "Bridge", "City"}, {"say \"q\" it's"});
    CSummendatei refused(path, true);
    takeOverDatabase(refused, quoted);
    dialogs.messages.clear();
    click(&refused, 1);
    EXPECT_NE(refused.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.messages.filter("say \"q\" it's").size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(fileBytes(path) == written) << "the file stays as it was";
}

TEST_F(ProjectDialogs, ADoubleClickTakesAPlanOrTheWholeDatabaseOver) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1", "d2"});
    CSummendatei dialog(folder.filePath("total.sum"), false);
    dialog.OnInitDialog();
    dialogs.fileAnswers = {{db}};
    click(&dialog, 1139);
    QTreeWidget* plans = tree(&dialog, 1136);
    QTreeWidget* summary = tree(&dialog, 1137);
    QTreeWidgetItem* databaseItem = plans->topLevelItem(0);
    emit plans->itemDoubleClicked(databaseItem->child(1), 0);
    ASSERT_EQ(summary->topLevelItemCount(), 1);
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList{"d2 list"});
    summary->setCurrentItem(summary->topLevelItem(0)->child(0));
    dialog.findChild<QLineEdit*>("ctl_1146")->setText("3");
    emit dialog.findChild<QLineEdit*>("ctl_1146")->editingFinished();
    emit plans->itemDoubleClicked(databaseItem, 0);
    ASSERT_EQ(summary->topLevelItemCount(), 1) << "the database's entry is replaced";
    EXPECT_EQ(children(summary->topLevelItem(0)), QStringList({"d1 list", "d2 list"}));
    EXPECT_FALSE(databaseItem->isExpanded());
}

TEST_F(ProjectDialogs, ASummaryFileComesBackAsItWasWritten) {
    kolt::SummaryContent content{"Office block north", "47 11", "City of Brenvik", {}};
    content.databases.push_back({"/p/my proj.mdb", {{1, "1", "a b", "a b list", "Plan 1"}, {3, "3", "c", "c", "P 3"}}});
    content.databases.push_back({"/q/empty.mdb", {}});
    const QString path = folder.filePath("my total.sum");
    ASSERT_TRUE(kolt::writeSummaryFile(path, content).isEmpty());
    const QByteArray before = QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
    {
        CSummendatei dialog(path, true);
        dialog.OnInitDialog();
        QTreeWidget* summary = tree(&dialog, 1137);
        ASSERT_EQ(summary->topLevelItemCount(), 2);
        EXPECT_EQ(children(summary->topLevelItem(0)), QStringList({"3x P 3", "Plan 1"}));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("ctl_1149")->text(), "47 11");
        click(&dialog, 1);
        EXPECT_EQ(QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256), before)
            << "OK without a change writes nothing";
    }
    CSummendatei dialog(path, true);
    dialog.OnInitDialog();
    QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), " 2");
    click(&dialog, 1);
    const auto records = kolt::readSummaryRecords(path);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 7u);
    EXPECT_EQ(records->at(0).text, "Office block north 2");
    EXPECT_EQ(records->at(3).text, "/p/my proj.mdb");
    const kolt::SummaryPlan& plan = records->at(5).plan;  // in the tree's order
    EXPECT_EQ(plan.drawingName, "a b");
    EXPECT_EQ(plan.steelListName, "a b list");
    EXPECT_EQ(plan.planNumber, "Plan 1");
    EXPECT_EQ(records->at(6).text, "/q/empty.mdb");

    dialogs.messages.clear();
    dialog.ReadSummaryFile(folder.filePath("none.sum"));
    EXPECT_EQ(dialogs.messages, QStringList{"Error in opening the file: " + folder.filePath("none.sum")});
    EXPECT_EQ(tree(&dialog, 1137)->topLevelItemCount(), 2) << "what was read before stays";
}

// A file that the "Summary file" button could not read emptied the summary tree, so that an OK after any change
// wrote the dialog's own summary file without its databases and plans.
TEST_F(ProjectDialogs, AFileTheSummaryButtonCannotReadLeavesTheSummaryAsItWas) {
    kolt::SummaryContent content{"Office", "47", "City", {}};
    content.databases.push_back({"/p/my proj.mdb", {{2, "2", "a b", "a b list", "Plan 1"}}});
    const QString path = folder.filePath("good.sum");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.sum"));
    const QString picture = folder.filePath("picture.sum");
    writeFile(picture, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
    for (const QString& other : {folder.filePath("folder.sum"), picture}) {
        SCOPED_TRACE(other.toStdString());
        ASSERT_TRUE(kolt::writeSummaryFile(path, content).isEmpty());
        CSummendatei dialog(path, false);
        dialog.OnInitDialog();
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), " 2");
        dialogs.messages.clear();
        dialogs.fileAnswers = {{other}};
        click(&dialog, 1140);
        EXPECT_EQ(dialogs.messages, QStringList{"Error in opening the file: " + other});
        ASSERT_EQ(tree(&dialog, 1137)->topLevelItemCount(), 1);
        EXPECT_EQ(children(tree(&dialog, 1137)->topLevelItem(0)), QStringList{"2x a b list"});
        click(&dialog, 1);
        const auto records = kolt::readSummaryRecords(path);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 5u);
        EXPECT_EQ(records->at(0).text, "Office 2");
        EXPECT_EQ(records->at(4).plan.planNumber, "Plan 1");
    }
}

// A summary file that the "Summary file" button read into the dialog was shown, but OK without a further change wrote
// nothing: a new summary file was not made ("File not found" as its total opened) and an existing one kept what it
// held, not the plans the user confirmed. The dialog's own file read again is no change.
TEST_F(ProjectDialogs, OkWritesTheSummaryTheSummaryButtonReadIntoTheDialogsOwnFile) {
    kolt::SummaryContent content{"Office", "47", "City", {}};
    content.databases.push_back({"/p/my proj.mdb", {{3, "3", "a b", "a b list", "Plan 1"}}});
    const QString other = folder.filePath("other.sum");
    ASSERT_TRUE(kolt::writeSummaryFile(other, content).isEmpty());
    const QByteArray otherBytes = fileBytes(other);
    kolt::SummaryContent earlier{"Old", "1", "Nobody", {}};
    earlier.databases.push_back({"/q/old.mdb", {{1, "1", "c", "c list", "Plan 2"}}});
    const QString existing = folder.filePath("existing.sum");
    ASSERT_TRUE(kolt::writeSummaryFile(existing, earlier).isEmpty());
    for (const QString& own : {folder.filePath("new.sum"), existing}) {
        SCOPED_TRACE(own.toStdString());
        CSummendatei dialog(own, false);
        dialog.OnInitDialog();
        dialog.show();
        dialogs.fileAnswers = {{other}};
        click(&dialog, 1140);
        click(&dialog, 1);
        const auto records = kolt::readSummaryRecords(own);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 5u);
        EXPECT_EQ(records->at(0).text, "Office");
        EXPECT_EQ(records->at(3).text, "/p/my proj.mdb");
        EXPECT_EQ(records->at(4).plan.count, 3);
        EXPECT_EQ(fileBytes(other), otherBytes);
    }
    const QDateTime old = QDateTime::fromSecsSinceEpoch(946684800);
    {
        QFile written(other);
        ASSERT_TRUE(written.open(QIODevice::ReadWrite) && written.setFileTime(old, QFileDevice::FileModificationTime));
    }
    CSummendatei dialog(other, false);
    dialog.OnInitDialog();
    dialog.show();
    dialogs.fileAnswers = {{other}};
    click(&dialog, 1140);
    click(&dialog, 1);
    EXPECT_EQ(QFileInfo(other).lastModified(), old) << "its own file read again is written by no OK";
}

// A summary file naming its database by a relative path, read by the summary button into a summary of another folder,
// had OK write that path as it stood: the new summary named a database of its own folder, not the one beside the file
// read.
TEST_F(ProjectDialogs, OkWritesARelativeDatabaseOfTheFileTheSummaryButtonReadAsTheOneBesideIt) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("q"));
    const QString other = folder.filePath("q/other.sum");
    writeFile(other, "\xEF\xBB\xBFMDB \"proj.mdb\"\r\nPLNR 2 \"a\" \"a list\" \"P a\"\r\n");
    const QString beside = folder.filePath("q/proj.mdb");
    const QString own = folder.filePath("total.sum");
    CSummendatei dialog(own, false);
    dialog.OnInitDialog();
    dialog.show();
    dialogs.fileAnswers = {{other}};
    click(&dialog, 1140);
    EXPECT_EQ(tree(&dialog, 1137)->topLevelItem(0)->text(0), beside);
    click(&dialog, 1);
    EXPECT_TRUE(fileBytes(own).contains("\r\nMDB \"" + beside.toUtf8() + "\"\r\n")) << fileBytes(own).toStdString();
}

// A summary file the dialog could not read (UTF-16 with its bytes the other way round, a file of another kind) opened
// as an empty tree without a word, and an OK after any change replaced it with that empty summary.
TEST_F(ProjectDialogs, ASummaryFileThatCannotBeReadIsNamedAndNeverWrittenOver) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1"});
    const QString path = folder.filePath("hand.sum");
    // A file marked as UTF-8 with a Latin-1 letter in it, and one marked as UTF-16 with half a surrogate pair, were
    // read with U+FFFD for those bytes, and written so on OK; so was one of UTF-16 without its mark.
    for (const QByteArray& bytes : {QByteArray("\0P\0R\0O\0J\0 \0a\0\r\0\n\0M\0D\0B\0 \0x", 26),
                                    QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20),
                                    QByteArray("\xEF\xBB\xBFPROJ Br\xFC" "cke\r\nMDB \"x.mdb\"\r\n"),
                                    QByteArray("\xFF\xFEP\0R\0O\0J\0 \0\x00\xD8\r\0\n\0", 18),
                                    QByteArray("P\0R\0O\0J\0 \0\x00\xD8\r\0\n\0", 16)}) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(path, bytes);
        dialogs.messages.clear();
        CSummendatei dialog(path, false);
        takeOverDatabase(dialog, db);
        EXPECT_EQ(dialogs.messages.filter(path).size(), 1) << "named on opening: " << dialogs.messages.join('|').toStdString();
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), "x");
        dialogs.messages.clear();
        click(&dialog, 1);
        EXPECT_EQ(fileBytes(path), bytes) << "the file is kept as it was";
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialogs.messages.filter(path).size(), 1) << dialogs.messages.join('|').toStdString();
    }
}

// A summary file that another program wrote while the dialog was open, changing it or making it anew, was written over
// on OK, and what that program wrote was lost. OK asks first: Cancel keeps the file and the dialog open.
TEST_F(ProjectDialogs, AsksBeforeWritingOverASummaryFileAnotherProgramWroteMeanwhile) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1"});
    const QByteArray other("PROJ Tunnel\r\nPDAT T-7\r\n");
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed);
        const QString path = folder.filePath(existed ? "changed.sum" : "made.sum");
        if (existed)
            writeFile(path, "PROJ Bridge\r\n");
        CSummendatei dialog(path, false);
        takeOverDatabase(dialog, db);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), "x");
        writeFile(path, other);
        dialogs.messages.clear();
        dialogs.answer = QVX_T_UserDialogs::Cancelled;
        click(&dialog, 1);
        EXPECT_EQ(fileBytes(path), other);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(dialogs.messages.filter(path + " was changed by another program").size(), 1)
            << dialogs.messages.join('|').toStdString();
        dialogs.answer = QVX_T_UserDialogs::Accepted;
        click(&dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(fileBytes(path).contains("PROJ ")) << fileBytes(path).toStdString();
        EXPECT_FALSE(fileBytes(path).contains("Tunnel"));
    }
}

// The reason given for keeping a summary file that could not be read stood in English in every language.
TEST_F(ProjectDialogs, GivesTheReasonForKeepingAnUnreadableSummaryFileInTheListsLanguage) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1"});
    const QString path = folder.filePath("hand.sum");
    writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const struct {
        int slot;
        const char* message;
    } languages[] = {
        {0, "Probleme mit der Datei: %1, Fehler: sie konnte nicht gelesen werden und bleibt, wie sie war"},
        {1, "Problems with the file: %1, Error: it could not be read and is kept as it was"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.slot);
        setCurrentStringTable(KoltStringTable::load(koltLibraryPath(language.slot)));
        CSummendatei dialog(path, false);
        takeOverDatabase(dialog, db);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), "x");
        dialogs.messages.clear();
        click(&dialog, 1);
        EXPECT_EQ(dialogs.messages, QStringList{QString::fromUtf8(language.message).arg(path)});
    }
    setCurrentStringTable(nullptr);
}

TEST_F(ProjectDialogs, APlanBeforeTheFirstDatabaseIsNeverWrittenAsADatabase) {
    const QString path = folder.filePath("orphan.sum");
    writeFile(path, "\xEF\xBB\xBFPROJ t\r\nPLNR 2 \"a\" \"a list\" \"P a\"\r\nMDB \"/p/proj.mdb\"\r\n"
                    "PLNR 1 \"b\" \"b list\" \"P b\"\r\n");
    CSummendatei dialog(path, false);
    dialog.OnInitDialog();
    QTreeWidget* summary = tree(&dialog, 1137);
    ASSERT_EQ(summary->topLevelItemCount(), 2) << "the plan stands under no database";
    EXPECT_EQ(summary->topLevelItem(0)->text(0), "2x a list");
    QTest::keyClicks(dialog.findChild<QLineEdit*>("ctl_1150"), " 2");
    click(&dialog, 1);
    const auto records = kolt::readSummaryRecords(path);
    ASSERT_TRUE(records);
    QStringList databases;
    for (const kolt::SummaryRecord& record : *records)
        if (record.kind == kolt::SummaryRecord::Kind::database) databases << record.text;
    EXPECT_EQ(databases, QStringList{"/p/proj.mdb"});
    ASSERT_EQ(records->size(), 5u);
    EXPECT_EQ(records->back().plan.steelListName, "b list");
}

TEST_F(ProjectDialogs, TheLabelsChosenOnOkBecomeTheModulesSetting) {
    KoltModuleSettings& settings = koltModuleSettings();
    const QString& ini = QVX_KoltGlobals::instance()->moduleIni;
    const struct {
        int button;
        bool accepted;
        int before;
        int after;
    } cases[] = {{1154, false, 0, 0}, {1154, true, 0, 1}, {1155, true, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.accepted ? " OK" : " Cancel"));
        const ModalAnswer answer([&c](QWidget* dialog) {
            click(dialog, c.button);
            click(dialog, c.accepted ? 1 : 2);
        });
        settings.summaryPlanDisplay = c.before;
        writeIniString("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "@", ini);
        EXPECT_EQ(RunSummaryFileDialog(nullptr, folder.filePath("t.sum")), 1) << "also after Cancel";
        EXPECT_EQ(settings.summaryPlanDisplay, c.after);
        EXPECT_EQ(readIniValue("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "", ini),
                  c.accepted ? QString::number(c.after) : QString("@"));
    }
}

// Where the plan whose copies the field showed left the summary tree, as a double click on the database put its plans
// in anew or the summary button read another file, the field kept its number: copies typed there showed as taken and
// reached no plan.
TEST_F(ProjectDialogs, TheCopiesFieldFollowsThePlanShownAfterTheSummaryTreeIsFilledAnew) {
    const QString db = database("proj.mdb", {"P-1", "Bridge", "City"}, {"d1", "d2"});
    const QString other = folder.filePath("other.sum");
    writeFile(other, "MDB \"/p/proj.mdb\"\r\nPLNR 4 \"a\" \"a list\" \"P a\"\r\n");
    const std::function<void(CSummendatei&)> refills[] = {
        [](CSummendatei& dialog) {
            QTreeWidget* plans = tree(&dialog, 1136);
            const QPoint centre = plans->visualItemRect(plans->topLevelItem(0)).center();
            // A double click follows the press of its first click.
            QTest::mouseClick(plans->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(plans->viewport(), Qt::LeftButton, {}, centre);
        },
        [this, &other](CSummendatei& dialog) {
            dialogs.fileAnswers = {{other}};
            click(&dialog, 1140);
        },
    };
    for (const auto& refill : refills) {
        CSummendatei dialog(folder.filePath("total.sum"), false);
        takeOverDatabase(dialog, db);
        QTreeWidget* summary = tree(&dialog, 1137);
        QTreeWidgetItem* plan = summary->topLevelItem(0)->child(1);
        QTest::mouseClick(summary->viewport(), Qt::LeftButton, {}, summary->visualItemRect(plan).center());
        auto* copies = dialog.findChild<QLineEdit*>("ctl_1146");
        ASSERT_EQ(copies->text(), "1");
        QTest::keyClick(copies, Qt::Key_Backspace);
        QTest::keyClicks(copies, "3");
        ASSERT_EQ(plan->text(0), "3x d2 list");
        refill(dialog);
        // A plan's label starts with its copies and "x " where they are not 1.
        const QTreeWidgetItem* current = summary->currentItem();
        const QString label = current && current->parent() ? current->text(0) : QString();
        const QString expected = label.isEmpty() ? QString() : label.contains("x ") ? label.section("x ", 0, 0) : "1";
        EXPECT_EQ(copies->text(), expected) << (current ? current->text(0).toStdString() : "no plan shown");
    }
}

// The command arranging a summary file was the first a program started ran: the module INI was not found yet, so the
// dialog showed the labels of no stored setting, and the choice made on OK was written to no file, lost at the next
// start.
TEST_F(ProjectDialogs, TheSummaryCommandShowsAndKeepsTheStoredLabelsBeforeAnyListIsOpened) {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    ASSERT_TRUE(QDir(folder.path()).mkpath("profile"));
    globals->localDataFolder = folder.filePath("profile/");
    const QString ini = globals->localDataFolder + "KOLT.INI";
    globals->moduleIni.clear();
    KoltModuleSettings& settings = koltModuleSettings();
    const std::unique_ptr<KOLT_ModulePlugin> plugin(KOLT_ModulePlugin::create());
    const struct {
        const char* stored;
        int button;
        const char* written;
    } cases[] = {{"0", 1154, "1"}, {"1", 1155, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeIniString("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", c.stored, ini);
        settings.summaryPlanDisplay = KoltModuleSettings{}.summaryPlanDisplay;
        int shown = 0;
        const ModalAnswer answer([&](QWidget* dialog) {
            shown = dialog->findChild<QRadioButton*>("ctl_1154")->isChecked() ? 1154 : 1155;
            click(dialog, c.button);
            click(dialog, 1);
        });
        dialogs.fileAnswers = {{folder.filePath("t.sum")}};
        QString file;
        plugin->runCommand(KOLT_ModulePlugin::summaryFileCommand, file);
        EXPECT_EQ(shown, c.stored == QLatin1String("0") ? 1155 : 1154);
        EXPECT_EQ(readIniValue("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "", ini),
                  QString::fromLatin1(c.written));
        globals->moduleIni.clear();
    }
}

// A summary file is arranged with no list open: the module INI is the program's or the user's, not a file of that name
// in whatever folder the program was started from.
TEST_F(ProjectDialogs, TheSummaryCommandTakesNoModuleIniFromTheFolderTheProgramStartedIn) {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    ASSERT_TRUE(QDir(folder.path()).mkpath("profile"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("elsewhere"));
    globals->localDataFolder = folder.filePath("profile/");
    const QString ini = globals->localDataFolder + "KOLT.INI";
    const QString other = folder.filePath("elsewhere/KOLT.INI");
    globals->moduleIni.clear();
    writeIniString("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "1", ini);
    writeIniString("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "0", other);
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.filePath("elsewhere"));
    const std::unique_ptr<KOLT_ModulePlugin> plugin(KOLT_ModulePlugin::create());
    int shown = 0;
    const ModalAnswer answer([&](QWidget* dialog) {
        shown = dialog->findChild<QRadioButton*>("ctl_1154")->isChecked() ? 1154 : 1155;
        click(dialog, 1155);
        click(dialog, 1);
    });
    dialogs.fileAnswers = {{folder.filePath("t.sum")}};
    QString file;
    plugin->runCommand(KOLT_ModulePlugin::summaryFileCommand, file);
    QDir::setCurrent(before);
    EXPECT_EQ(shown, 1154);
    EXPECT_EQ(readIniValue("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "", ini), "0");
    EXPECT_EQ(readIniValue("Optionen/Options", "SummenPlananzeige/SummaryPlanDisplay", "", other), "0");
    globals->moduleIni.clear();
}

}  // namespace

namespace {

// A summary deep in folders, or a database of a long title, names them whole: the dialog and its buttons stay on
// the screen beside them.
TEST_F(ProjectDialogs, StaysOnTheScreenBesidePathsAndTitlesWiderThanIt) {
    QString deep = folder.path();
    for (int level = 0; level < 12; ++level)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString title = QString(250, QLatin1Char('T'));
    const QString db = database("a.mdb", {"P-1", title.toUtf8().constData(), "City"}, {"d1"});
    const QString path = deep + "/total.sum";
    CSummendatei dialog(path, false);
    takeOverDatabase(dialog, db);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
    }
    EXPECT_EQ(dialog.findChild<QLabel*>("ctl_1142")->text(), path);
    EXPECT_EQ(dialog.findChild<QLabel*>("ctl_1068")->text(), title);
}

}  // namespace

