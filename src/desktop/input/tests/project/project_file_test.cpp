#include "qvx/h/project_file.h"

#include <fcntl.h>
#include <moved_links.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "project_fixture.h"
#include "qvx/h/project_dialog.h"
#include "qvx/q/testkit/file_size_limit.h"

namespace {

const QString program = QStringLiteral("Project Test");
const QString version = QStringLiteral("26.1");

int accessCount(const QVX_H_ProjectFile& project) {
    std::vector<QVX_H_ProjectAccess> accesses;
    project.getAccesses(accesses);
    return static_cast<int>(accesses.size());
}

TEST(ProjectFile, AddsOneAccessRecordForEachOpening) {
    QTemporaryDir folder;
    const QString path = folder.filePath("pier.quorvex");
    {
        QVX_H_ProjectFile project(path, program, version);
        EXPECT_FALSE(QFileInfo::exists(path)) << "a new project reaches the disk only by a save";
        EXPECT_EQ(accessCount(project), 1);
        EXPECT_EQ(project.getInfoTitle(), "Your project title here");
        EXPECT_EQ(project.getInfoProgram(), "") << "stored as [-]";
        EXPECT_EQ(project.getInfoApplication(), program);
        EXPECT_EQ(project.getInfoMajorVersion(), QVX_RELEASE_YEAR_TEXT);
        EXPECT_TRUE(project.getInfoFirstaccess().isValid());
        ASSERT_TRUE(project.save());
        ASSERT_TRUE(project.save()) << "saves renew the record, they add none";
    }
    EXPECT_EQ(pythonReads(path, "[c.tag for c in r]"), "['info', 'accesses', 'qdbase', 'groups']");
    EXPECT_EQ(pythonReads(path, "r.find('info/program').text"), "[-]");
    QVX_H_ProjectFile reopened(path, "Other", "2");
    ASSERT_TRUE(reopened.save());
    EXPECT_EQ(pythonReads(path, "[a.find('program').text for a in r.iter('access')]"), "['Project Test', 'Other']");
    std::vector<QVX_H_ProjectAccess> accesses;
    reopened.getAccesses(accesses);
    ASSERT_EQ(accesses.size(), 2u);
    EXPECT_EQ(accesses[0].getProgramVersion(), version);
    EXPECT_EQ(accesses[1].getName(), reopened.getInfoName());
    EXPECT_EQ(QVX_H_ProjectAccess().getName(), "unassigned");
    EXPECT_FALSE(QVX_H_ProjectAccess().getAccess().isValid());
}

TEST(ProjectFile, SavesAProjectWithoutFileOnlyOnceItIsNamed) {
    QTemporaryDir folder;
    QVX_H_ProjectFile project(program, version);
    EXPECT_TRUE(project.getFileName().isNull());
    EXPECT_FALSE(project.save());
    ASSERT_TRUE(project.saveAs(folder.filePath("a.quorvex")));
    EXPECT_EQ(project.getFileName(), QDir::toNativeSeparators(folder.filePath("a.quorvex")));
    project.setInfoTitle(QStringLiteral("Bridge"));
    ASSERT_TRUE(project.save());
    EXPECT_EQ(pythonReads(folder.filePath("a.quorvex"), "r.find('info/title').text"), "Bridge");
}

// A "\" in the name of an existing project is a character of it: "x\pier.quorvex" is opened, saved and saved over
// as that file, not as the project of that name in a folder "x" beside it. A name that names no file is read as a
// Windows program stores it.
TEST(ProjectFile, TakesAProjectNamedWithABackslashAsItsNameIsWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    const QString written = folder.filePath("x\\pier.quorvex"), in_folder = folder.filePath("x/pier.quorvex");
    const auto project_titled = [](const char* title) {
        return QByteArray("<project><info><title>") + title +
               "</title></info><accesses/><qdbase/><groups/></project>\n";
    };
    writeBytes(written, project_titled("As written"));
    writeBytes(in_folder, project_titled("In x"));
    const auto title_of = [](const QString& path) { return pythonReads(path, "r.find('info/title').text"); };
    {
        QVX_H_ProjectFile project(written, program, version);
        EXPECT_EQ(project.getFileName(), written);
        EXPECT_EQ(project.getExtendedFileName(), written);
        EXPECT_EQ(project.getBaseName(), "x\\pier");
        EXPECT_EQ(project.getInfoTitle(), "As written");
        project.setInfoTitle("Saved");
        ASSERT_TRUE(project.save());
    }
    EXPECT_EQ(title_of(written), "Saved");
    EXPECT_EQ(title_of(in_folder), "In x");

    QVX_H_ProjectFile other(program, version);
    other.setInfoTitle("Saved over");
    ASSERT_TRUE(other.saveAs(written));
    EXPECT_EQ(other.getFileName(), written);
    EXPECT_EQ(title_of(written), "Saved over");
    EXPECT_EQ(title_of(in_folder), "In x");
    other.setFileName(written);
    EXPECT_EQ(other.getFileName(), written);
    writeBytes(folder.filePath("x\\pier.dat"), "");
    other.setFileName(folder.filePath("x\\pier.dat"));
    EXPECT_EQ(other.getExtendedFileName(), folder.filePath("x\\pier_dat.dat"));
    other.setFileName(folder.filePath("x\\gone.dat"));
    EXPECT_EQ(other.getFileName(), folder.filePath("x/gone.dat"));
    EXPECT_EQ(other.getExtendedFileName(), folder.filePath("x/gone_dat.dat"));
}

// A file declared ISO-8859-1 is written in that encoding again, so its umlauts survive.
TEST(ProjectFile, WritesTheEncodingAFileDeclares) {
    QTemporaryDir folder;
    const QString path = folder.filePath("latin.quorvex");
    writeBytes(path,
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<project><info><title>Br\xe4"
               "cke</title></info><accesses/><qdbase/><groups/></project>\n");
    QVX_H_ProjectFile project(path, program, version);
    EXPECT_EQ(project.getInfoTitle(), QString::fromUtf8("Br\xc3\xa4"
                                                        "cke"));
    const QString title = QString::fromUtf8(
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x82\xac \xf0\x9f\x98\x80");  // and U+1F600
    project.setInfoTitle(title);
    ASSERT_TRUE(project.save());
    const QByteArray bytes = fileBytes(path);
    EXPECT_TRUE(bytes.contains("Gr\xfc\xdf")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("ISO-8859-1"));
    EXPECT_EQ(pythonReads(path, "r.find('info/title').text"), title)
        << "a character beyond Latin-1 is written as a reference, one beyond U+FFFF as one reference too";
    EXPECT_EQ(QVX_H_ProjectFile(path, program, version).getInfoTitle(), title);
    QVX_H_ProjectFile fresh(program, version);
    fresh.setInfoTitle(QString::fromUtf8("\xc3\xa4"));
    ASSERT_TRUE(fresh.saveAs(folder.filePath("utf8.quorvex")));
    EXPECT_TRUE(fileBytes(folder.filePath("utf8.quorvex")).contains("\xc3\xa4"));

    // Naming the encoding without declaring it changes nothing: a file without a declaration is UTF-8.
    const QString undeclared = folder.filePath("undeclared.quorvex");
    writeBytes(undeclared, "<!-- ISO-8859-1 -->\n<project><info><title>x</title></info><groups/></project>\n");
    QVX_H_ProjectFile mentioned(undeclared, program, version);
    mentioned.setInfoTitle(QString::fromUtf8("\xc3\xa4"));
    ASSERT_TRUE(mentioned.save());
    EXPECT_EQ(pythonReads(undeclared, "r.find('info/title').text"), QString::fromUtf8("\xc3\xa4"));
}

TEST(ProjectFile, NeverWritesOverAFileThatDidNotParse) {
    QTemporaryDir folder;
    const QString path = folder.filePath("broken.quorvex");
    const QByteArray damaged = "<project><info><title>x</info>";
    writeBytes(path, damaged);
    BoxRecorder boxes;
    boxes.answerNext();
    QVX_H_ProjectFile project(path, program, version);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Parsing error in file " + QDir::toNativeSeparators(path) + "\nRow: 1\n"));
    EXPECT_TRUE(boxes.texts[0].endsWith(' '));
    EXPECT_EQ(accessCount(project), 0);
    boxes.answerNext();
    EXPECT_FALSE(project.save());
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_TRUE(boxes.texts.last().startsWith("Error to write file: "));
    EXPECT_TRUE(project.saveAs(folder.filePath("elsewhere.quorvex"))) << "other paths may be written";
}

// A damaged project file and a saved one, in a folder of their own, to be reached through other names.
struct OwnAndDamagedFiles {
    QTemporaryDir folder;
    const QString damaged = folder.filePath("broken.quorvex");
    const QByteArray broken = "<project><info><title>x</info>";
    const QString project_path = folder.filePath("p.quorvex");
    QByteArray saved;

    OwnAndDamagedFiles() {
        writeBytes(damaged, broken);
        {
            QVX_H_ProjectFile project(project_path, program, version);
            EXPECT_TRUE(project.save());
        }
        saved = fileBytes(project_path);
    }

    // The damaged file saved as any of `to_damaged`, and the project saved as a template as any of `to_project`,
    // write over neither file.
    void expectNeitherWrittenOver(const QStringList& to_damaged, const QStringList& to_project) const {
        BoxRecorder boxes;
        boxes.answerNext();
        QVX_H_ProjectFile unparsed(damaged, program, version);
        for (const QString& name : to_damaged) {
            SCOPED_TRACE(name.toStdString());
            boxes.answerNext();
            EXPECT_FALSE(unparsed.saveAs(name));
            EXPECT_EQ(fileBytes(damaged), broken);
        }
        QVX_H_ProjectFile project(project_path, program, version);
        for (const QString& name : to_project) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(project.saveAsTemplate(name));
            EXPECT_EQ(fileBytes(project_path), saved) << "the access history stays";
        }
    }
};

// A link or another spelling of the path reaches the same file as its own name does.
TEST(ProjectFile, NeverWritesOverItsOwnOrADamagedFileThroughALink) {
    const OwnAndDamagedFiles files;
    const auto link = [&](const QString& target, const QString& name) {
        const QString path = files.folder.filePath(name);
        EXPECT_EQ(::symlink(target.toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
        return path;
    };
    const QString to_damaged = link(files.damaged, "to_broken.quorvex");
    const QString to_project = link(files.project_path, "to_p.quorvex");
    QDir().mkdir(files.folder.filePath("sub"));
    files.expectNeitherWrittenOver({to_damaged, files.folder.filePath("sub/../broken.quorvex")},
                                   {to_project, files.folder.filePath("sub/../p.quorvex")});
}

// A chain of links, a second hard link and a folder bound to another place all reach the file itself.
TEST(ProjectFile, NeverWritesOverItsOwnOrADamagedFileThroughAnotherNameOfIt) {
    const OwnAndDamagedFiles files;
    const auto path = [&](const char* name) { return files.folder.filePath(name).toLocal8Bit(); };
    ASSERT_EQ(::symlink(path("broken.quorvex"), path("first")), 0);
    ASSERT_EQ(::symlink(path("first"), path("chain.quorvex")), 0);
    ASSERT_EQ(::link(path("broken.quorvex"), path("hard_broken.quorvex")), 0);
    ASSERT_EQ(::link(path("p.quorvex"), path("hard_p.quorvex")), 0);
    QStringList to_damaged{files.folder.filePath("chain.quorvex"), files.folder.filePath("hard_broken.quorvex")};
    QStringList to_project{files.folder.filePath("hard_p.quorvex")};
    // Binding a folder needs the right to mount; without it the links alone are tried.
    QDir().mkdir(files.folder.filePath("bound"));
    const bool bound = ::mount(path(".").constData(), path("bound").constData(), nullptr, MS_BIND, nullptr) == 0;
    if (bound) {
        to_damaged << files.folder.filePath("bound/broken.quorvex");
        to_project << files.folder.filePath("bound/p.quorvex");
    }
    files.expectNeitherWrittenOver(to_damaged, to_project);
    if (bound)
        ::umount(path("bound").constData());
}

// A project read through a link, or from a folder reached through one, is saved into the file it was read from once
// the link leads elsewhere: the project the link leads to now stays as it was, and no template is written over the
// project's own file. A damaged file read through a link is not written over through its file either.
TEST(ProjectFile, SavesIntoTheFileItWasReadFromOnceItsLinkLeadsElsewhere) {
    const OwnAndDamagedFiles files;
    const QDir root(files.folder.path());
    const std::filesystem::path folder = files.folder.path().toStdString();
    ASSERT_TRUE(qvx::testing::make_linked_folders(folder));
    for (const qvx::testing::MovedLink& each : qvx::testing::moved_links()) {
        SCOPED_TRACE(each.read);
        for (const char* name : {each.file, each.other})
            ASSERT_TRUE(QFile::copy(files.project_path, root.filePath(name)));
        ASSERT_TRUE(qvx::testing::point_link(folder, each.link, each.first_target));
        QVX_H_ProjectFile project(root.filePath(each.read), program, version);
        project.setInfoTitle(each.read);
        ASSERT_TRUE(qvx::testing::point_link(folder, each.link, each.later_target));
        const QByteArray other = fileBytes(root.filePath(each.other));
        EXPECT_FALSE(project.saveAsTemplate(root.filePath(each.file))) << "the project's own file";
        EXPECT_TRUE(project.save());
        EXPECT_EQ(fileBytes(root.filePath(each.other)), other);
        EXPECT_EQ(QVX_H_ProjectFile(root.filePath(each.file), program, version).getInfoTitle(), each.read);
        EXPECT_EQ(project.getFileName(), root.filePath(each.read)) << "the name stays";
    }
    BoxRecorder boxes;
    ASSERT_TRUE(qvx::testing::point_link(folder, "link.dat", "broken.quorvex"));
    boxes.answerNext();
    QVX_H_ProjectFile unparsed(root.filePath("link.dat"), program, version);
    ASSERT_TRUE(qvx::testing::point_link(folder, "link.dat", "b.dat"));
    const QByteArray other = fileBytes(root.filePath("b.dat"));
    boxes.answerNext();
    EXPECT_FALSE(unparsed.save());
    EXPECT_EQ(fileBytes(files.damaged), files.broken);
    EXPECT_EQ(fileBytes(root.filePath("b.dat")), other);
}

// A project opened through a link that another user put in a folder every user may write, sticky or not, is never
// read from the file the link names, which could be any of root's, nor saved into it: a save could write what was
// read into the file that user turns the name into next. Giving a link to another user needs root.
TEST(ProjectFile, ReadsAndSavesNoFileThatAnotherUsersLinkInASharedFolderLeadsTo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    QTemporaryDir folder;
    const QString roots = folder.filePath("root.quorvex");
    {
        QVX_H_ProjectFile project(roots, program, version);
        project.setInfoTitle("root's");
        ASSERT_TRUE(project.save());
    }
    const QByteArray kept = fileBytes(roots);
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(shared_mode);
        const QString shared = folder.filePath(QString::number(shared_mode, 8));
        ASSERT_TRUE(QDir().mkdir(shared));
        ASSERT_EQ(::chmod(shared.toLocal8Bit().constData(), shared_mode), 0);
        const QString link = shared + "/pier.quorvex";
        ASSERT_EQ(::symlink(roots.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
        ASSERT_EQ(::lchown(link.toLocal8Bit().constData(), another_user, another_user), 0);
        QStringList told;
        const auto answer = qvx::testing::ModalAnswer::each([&told](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                told << box->text();
                box->buttons().first()->click();
            }
        });
        QVX_H_ProjectFile project(link, program, version);
        EXPECT_NE(project.getInfoTitle(), "root's") << told.join('\n').toStdString();
        project.setInfoTitle("Injected");
        EXPECT_FALSE(project.save());
        EXPECT_EQ(fileBytes(roots), kept);
    }
}

TEST(ProjectFile, LoadsAFileWithoutGroupsAfterSayingSo) {
    QTemporaryDir folder;
    const QString path = folder.filePath("old.quorvex");
    writeBytes(path, "<project><info><title>Old</title></info><accesses/></project>");
    BoxRecorder boxes;
    boxes.answerNext();
    QVX_H_ProjectFile project(path, program, version);
    EXPECT_EQ(boxes.texts, QStringList{"Non compatible Quorvex file (without groups)"});
    EXPECT_EQ(project.getInfoTitle(), "Old");
    EXPECT_EQ(accessCount(project), 1);
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    EXPECT_TRUE(groups.empty());
}

/// Makes a folder unwritable, for root too, until it goes.
class LockedFolder {
  public:
    explicit LockedFolder(const QString& path) : path_(path) {
        locked_ = geteuid() == 0 ? QProcess::execute("chattr", {"+i", path}) == 0
                                 : QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~LockedFolder() {
        if (geteuid() == 0)
            QProcess::execute("chattr", {"-i", path_});
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool locked() const { return locked_; }

  private:
    QString path_;
    bool locked_ = false;
};

TEST(ProjectFile, KeepsTheOldFileWhenAWriteFails) {
    QTemporaryDir folder;
    const QString path = folder.filePath("kept.quorvex");
    QVX_H_ProjectFile project(path, program, version);
    ASSERT_TRUE(project.save());
    const QByteArray before = fileBytes(path);
    project.setInfoTitle("changed");
    BoxRecorder boxes;
    {
        LockedFolder lock(folder.path());
        ASSERT_TRUE(lock.locked()) << "the folder could not be made unwritable";
        boxes.answerNext();
        EXPECT_FALSE(project.save());
        boxes.answerNext();
        EXPECT_FALSE(project.saveAsTemplate(folder.filePath("template.quorvex")));
    }
    // A document larger than the disk has room for.
    project.setInfoTitle(QString(4000, QLatin1Char('t')));
    {
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        boxes.answerNext();
        EXPECT_FALSE(project.save());
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(boxes.texts,
              (QStringList{"Error to write file: " + QDir::toNativeSeparators(path),
                           "Error to write file: " + QDir::toNativeSeparators(folder.filePath("template.quorvex")),
                           "Error to write file: " + QDir::toNativeSeparators(path)}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.quorvex")})
        << "nothing is left beside it";
}

/// The page of the first task of the project, where the saving tests put their entries.
QVX_H_ProjectDialogPage firstPage(QVX_H_ProjectFile& project) {
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups.at(0).getTasks(tasks);
    return tasks.at(0).getDialog("Main").getDialogPage("one");
}

/// A saved project file of one group with one task, and the entries of its pages as Python reads them.
struct SharedProject {
    QTemporaryDir folder;
    QString path = folder.filePath("two.quorvex");
    SharedProject() {
        QVX_H_ProjectFile made(program, version);
        made.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0);
        EXPECT_TRUE(made.saveAs(path));
    }
    QString entries() const { return pythonReads(path, "[(e.get('name'), e.text) for e in r.iter('entry')]"); }
};

/// What a save over a file another program changed says.
QString changedMessage(const QString& path) {
    return "Error to write file: " + QDir::toNativeSeparators(path) +
           "\nAnother program has changed the file since it was read. It is not written over, so that those changes "
           "are kept.";
}

// Two programs had one project file open: the one that saved last wrote over what the other had saved since, whose
// changes were lost without a word. The later save now writes nothing and says so; the project's own saves go on.
TEST(ProjectFile, NeverSavesOverWhatAnotherProgramSavedSinceItWasRead) {
    const SharedProject shared;
    QVX_H_ProjectFile a(shared.path, program, version);
    const auto otherProgramSets = [&](const char* name) {
        return statusOfAChildRunning([&] {
            QVX_H_ProjectFile b(shared.path, program, version);
            firstPage(b).setEntry(name, "1");
            return b.save();
        });
    };
    ASSERT_EQ(otherProgramSets("b"), 0);
    firstPage(a).setEntry("a", "1");
    BoxRecorder boxes;
    boxes.answerNext();
    EXPECT_FALSE(a.save());
    EXPECT_EQ(boxes.texts, QStringList{changedMessage(shared.path)});
    EXPECT_EQ(shared.entries(), "[('b', '1')]");

    // Saved under another name, the project keeps to that file, and saves into it again and again.
    const QString elsewhere = shared.folder.filePath("elsewhere.quorvex");
    ASSERT_TRUE(a.saveAs(elsewhere));
    firstPage(a).setEntry("c", "1");
    EXPECT_TRUE(a.save());
    EXPECT_TRUE(a.save());
    EXPECT_EQ(pythonReads(elsewhere, "[e.get('name') for e in r.iter('entry')]"), "['a', 'c']");
    EXPECT_EQ(statusOfAChildRunning([&] {
                  QVX_H_ProjectFile b(elsewhere, program, version);
                  return b.save();
              }),
              0);
    boxes.answerNext();
    EXPECT_FALSE(a.save()) << "also after the project's own saves";
    EXPECT_EQ(boxes.texts.size(), 2);
}

// Every change another program makes counts, also one that keeps the size or only sets a new time. A file removed
// since holds nothing to lose and is written again.
TEST(ProjectFile, TellsEachChangeOfAnotherProgramSinceTheFileWasRead) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> change;
        bool saved;
    } cases[] = {
        {"written in place, the same length",
         [](const QString& path) {
             QFile file(path);
             QByteArray bytes = fileBytes(path);
             bytes.replace("Your project title here", "Your project title HERE");
             return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size();
         },
         false},
        {"saved whole in its place, the same bytes",
         [](const QString& path) {
             const QByteArray bytes = fileBytes(path);
             return QFile::remove(path) && (writeBytes(path, bytes), QFileInfo(path).size() == bytes.size());
         },
         false},
        {"given a new time",
         [](const QString& path) {
             const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 1}};
             return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
         },
         false},
        {"removed", [](const QString& path) { return QFile::remove(path); }, true},
    };
    for (const auto& [what, change, saved] : cases) {
        SCOPED_TRACE(what);
        const SharedProject shared;
        QVX_H_ProjectFile a(shared.path, program, version);
        firstPage(a).setEntry("a", "1");
        ASSERT_EQ(statusOfAChildRunning([&, change = change] { return change(shared.path); }), 0);
        const QByteArray changed = fileBytes(shared.path);
        BoxRecorder boxes;
        if (!saved)
            boxes.answerNext();
        EXPECT_EQ(a.save(), saved);
        EXPECT_EQ(boxes.texts, saved ? QStringList() : QStringList{changedMessage(shared.path)});
        if (saved)
            EXPECT_EQ(shared.entries(), "[('a', '1')]");
        else
            EXPECT_EQ(fileBytes(shared.path), changed);
    }
}

// Setting an empty title leaves an element without text after a reload; setting it again makes the text.
TEST(ProjectFile, SetsInformationTextsAlsoWhereTheTextWasLost) {
    QTemporaryDir folder;
    const QString path = folder.filePath("t.quorvex");
    {
        QVX_H_ProjectFile project(path, program, version);
        project.setInfoTitle("");
        project.setInfoProgram("");
        ASSERT_TRUE(project.save());
    }
    QVX_H_ProjectFile project(path, program, version);
    EXPECT_EQ(project.getInfoTitle(), "");
    project.setInfoTitle("Pier");
    project.setInfoProgram("Designer");
    EXPECT_EQ(project.getInfoTitle(), "Pier");
    EXPECT_EQ(project.getInfoProgram(), "Designer");
}

TEST(ProjectFile, WritesATrimmedTemplateAndLeavesTheProject) {
    QTemporaryDir folder;
    const QString path = folder.filePath("p.quorvex");
    writeBytes(path,
               "<project><info><firstaccess>2001-01-01T00:00:00</firstaccess></info>"
               "<accesses><access><name>a</name><date>2001-01-01T00:00:00</date></access></accesses>"
               "<qdbase><page name=\"0/99\"><entry name=\"0\">1|</entry><entry name=\"1\">2|</entry></page>"
               "<page name=\"1/5\"><entry name=\"0\">3|</entry></page></qdbase><groups/></project>");
    QVX_H_ProjectFile project(path, program, version);
    EXPECT_FALSE(project.saveAsTemplate(path)) << "never over the project's own file";
    for (const auto& [flags, pages] : {std::pair{0, "['0/99', '1/5']"}, std::pair{1, "['0/99']"}}) {
        SCOPED_TRACE(flags);
        const QString target = folder.filePath(QString("template%1.quorvex").arg(flags));
        ASSERT_TRUE(project.saveAsTemplate(target, flags));
        EXPECT_EQ(pythonReads(target, "[p.get('name') for p in r.iter('page')]"), pages);
        EXPECT_EQ(pythonReads(target, "len(r.find('qdbase/page'))"), "1");
        EXPECT_EQ(pythonReads(target, "[a.find('program').text for a in r.iter('access')]"), "['Project Test']");
        EXPECT_NE(pythonReads(target, "r.find('info/firstaccess').text"), "2001-01-01T00:00:00");
    }
    EXPECT_EQ(project.getFileName(), QDir::toNativeSeparators(path));
    EXPECT_EQ(accessCount(project), 2);
    ASSERT_TRUE(project.save());
    EXPECT_EQ(pythonReads(path, "len(r.find('qdbase/page'))"), "2");
}

TEST(ProjectFile, ExtendsForeignFileNames) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/p/pier.dat", "/p/pier_dat.dat", "pier_dat"},
        {"/p/pier", "/p/pier_", "pier_"},
        {"/p/pier.quorvex", "/p/pier.quorvex", "pier"},
        {"/p/pier.QUORVEX", "/p/pier.QUORVEX", "pier"},
    };
    for (const auto& [name, extended, base] : cases) {
        QVX_H_ProjectFile project(program, version);
        project.setFileName(name);
        EXPECT_EQ(project.getExtendedFileName(), extended);
        EXPECT_EQ(project.getBaseName(), base);
    }
}

}  // namespace
