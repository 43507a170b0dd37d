// Project files damaged or written by hand: each is read with a message or refused, and the file on disk stays
// as it was until a save.

#include <sys/stat.h>
#include <sys/wait.h>
#include <test_files.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>

#include "project_fixture.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"

namespace {

const QString program = QStringLiteral("Project Test");

QByteArray task(const QByteArray& name, const QByteArray& id_attribute, const QByteArray& file = {}) {
    return "<task><name>" + name + "</name><function " + id_attribute + ">x::y</function>" + file + "</task>";
}

QByteArray project(const QByteArray& groups) {
    return "<project><info/><accesses/><qdbase/><groups>" + groups + "</groups></project>";
}

QByteArray group(int id, const QByteArray& name, const QByteArray& tasks) {
    return "<group><name id=\"" + QByteArray::number(id) + "\">" + name + "</name><tasks>" + tasks + "</tasks></group>";
}

/// The one message box that `call` shows, answered; the test fails when it shows none or more.
QString onlyMessageOf(const std::function<void()>& call) {
    BoxRecorder boxes;
    boxes.answerNext();
    call();
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join("\n---\n").toStdString();
    return boxes.texts.value(0);
}

/// A project loaded from a file of `bytes` at `path`, and the one message its loading showed.
QString loadedWithMessage(const QString& path, const QByteArray& bytes, std::optional<QVX_H_ProjectFile>& file) {
    writeBytes(path, bytes);
    const QString message = onlyMessageOf([&] { file.emplace(path, program, "1"); });
    EXPECT_EQ(fileBytes(path), bytes) << "loading writes nothing";
    return message;
}

#define EXPECT_MENTIONS(text, part) EXPECT_TRUE((text).contains(part)) << (text).toStdString()

struct Listed {
    std::vector<int> group_ids;
    std::vector<std::pair<QString, int>> tasks;  // name and id
    std::vector<QString> files;
};

Listed listed(QVX_H_ProjectFile& file) {
    Listed seen;
    std::vector<QVX_H_ProjectTaskGroup> groups;
    file.getGroups(groups);
    for (QVX_H_ProjectTaskGroup& each : groups) {
        seen.group_ids.push_back(each.id());
        std::vector<QVX_H_ProjectTask> tasks;
        each.getTasks(tasks);
        for (const QVX_H_ProjectTask& one : tasks) {
            seen.tasks.emplace_back(one.getName(), one.id());
            seen.files.push_back(one.getFile());
        }
    }
    return seen;
}

// Two tasks of one id would share a data file, so saving one task's data would overwrite the other's.
TEST(DamagedProjectFiles, GiveRepeatedAndMissingIdsNewIdsAndDataFilesOfTheirOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath("pier.quorvex");
    const QByteArray bytes = project(
        group(1, "West", task("a", "id=\"3\"") + task("b", "id=\"3\"") + task("c", "id=\"-5\"")) +
        group(1, "East",
              task("d", "") + task("e", "id=\"9\"", "<file name=\"x.dat\"/>") +
                  task("f", "id=\"3\"", "<file name=\"x.dat\"/>") + task("g", "id=\"3\"", "<file name=\"own.dat\"/>")));
    std::optional<QVX_H_ProjectFile> loaded;
    const QString message = loadedWithMessage(path, bytes, loaded);
    QVX_H_ProjectFile& file = *loaded;
    for (const char* named : {"\"East\" (1 -> 10)", "\"b\" (3 -> 11, pier_011.dat)", "\"c\" (-5 -> 12",
                              "\"d\" (0 -> 13", "\"f\" (3 -> 14, pier_014.dat)", "\"g\" (3 -> 15, own.dat)"})
        EXPECT_MENTIONS(message, named);

    const Listed seen = listed(file);
    EXPECT_EQ(seen.group_ids, (std::vector<int>{1, 10}));
    EXPECT_EQ(seen.tasks, (std::vector<std::pair<QString, int>>{
                              {"a", 3}, {"b", 11}, {"c", 12}, {"d", 13}, {"e", 9}, {"f", 14}, {"g", 15}}));
    EXPECT_EQ(seen.files, (std::vector<QString>{"pier_003.dat", "pier_011.dat", "pier_012.dat", "pier_013.dat", "x.dat",
                                                "pier_014.dat", "own.dat"}));
    EXPECT_EQ(file.newGroup("New", 0, 0).id(), 16) << "new ids above every id";

    ASSERT_TRUE(file.save());
    EXPECT_EQ(pythonReads(path,
                          "[(f.get('id'), t.find('file').get('name') if t.find('file') is not None else None) "
                          "for t in r.iter('task') for f in [t.find('function')]]"),
              "[('3', None), ('11', 'pier_011.dat'), ('12', 'pier_012.dat'), ('13', 'pier_013.dat'), "
              "('9', 'x.dat'), ('14', 'pier_014.dat'), ('15', 'own.dat')]");
    QVX_H_ProjectFile again(path, program, "1");
    EXPECT_EQ(listed(again).files, seen.files) << "read back without a message";
}

// Tasks of different ids whose entries name one data file share it as tasks of one id would.
TEST(DamagedProjectFiles, GiveTasksThatShareADataFileFilesOfTheirOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath("pier.quorvex");
    writeBytes(folder.filePath("pier_004.dat"), "a file no task names");
    const QByteArray bytes = project(group(
        1, "G",
        task("a", "id=\"3\"", "<file name=\"shared.dat\"/>") + task("b", "id=\"4\"", "<file name=\"shared.dat\"/>") +
            task("c", "id=\"5\"", "<file name=\"pier_006.dat\"/>") + task("d", "id=\"6\"") +
            task("e", "id=\"7\"", "<file name=\"./shared.dat\"/>") +
            task("f", "id=\"7\"", "<file name=\"shared.dat\"/>")));
    std::optional<QVX_H_ProjectFile> loaded;
    const QString message = loadedWithMessage(path, bytes, loaded);
    for (const char* named : {"\"b\" (shared.dat -> pier_004_2.dat)", "\"d\" (pier_006.dat -> pier_006_2.dat)",
                              "\"e\" (./shared.dat -> pier_007.dat)", "\"f\" (7 -> 8, pier_008.dat)"})
        EXPECT_MENTIONS(message, named);
    EXPECT_FALSE(message.contains("\"a\"")) << message.toStdString();
    EXPECT_FALSE(message.contains("\"c\"")) << message.toStdString();

    const Listed seen = listed(*loaded);
    EXPECT_EQ(seen.files, (std::vector<QString>{"shared.dat", "pier_004_2.dat", "pier_006.dat", "pier_006_2.dat",
                                                "pier_007.dat", "pier_008.dat"}));
    ASSERT_TRUE(loaded->save());
    QVX_H_ProjectFile again(path, program, "1");
    EXPECT_EQ(listed(again).files, seen.files) << "read back without a message";
    EXPECT_EQ(fileBytes(folder.filePath("pier_004.dat")), "a file no task names");
}

// A data file is opened in the project's folder under the name its entry gives, so other names that lead there
// ("../pier/shared.dat", a symbolic link to it) name the same file; a name that leads elsewhere is a file of its own.
// A new data file is no link either, even one that leads nowhere.
TEST(DamagedProjectFiles, GiveTasksThatNameOneDataFileByOtherNamesFilesOfTheirOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath("pier.quorvex");
    writeBytes(folder.filePath("shared.dat"), "the data of a");
    ASSERT_TRUE(QFile::link("shared.dat", folder.filePath("link.dat")));
    ASSERT_TRUE(QFile::link("gone.dat", folder.filePath("pier_007.dat")));
    const QByteArray up = "../" + QDir(folder.path()).dirName().toUtf8() + "/shared.dat";
    const QByteArray bytes = project(group(
        1, "G",
        task("a", "id=\"3\"", "<file name=\"shared.dat\"/>") + task("b", "id=\"4\"", "<file name=\"" + up + "\"/>") +
            task("c", "id=\"5\"", "<file name=\"link.dat\"/>") + task("d", "id=\"6\"", "<file name=\"Shared.dat\"/>") +
            task("e", "id=\"6\"", "<file name=\"link.dat\"/>")));
    std::optional<QVX_H_ProjectFile> loaded;
    const QString message = loadedWithMessage(path, bytes, loaded);
    for (const QString& named :
         {QString("\"b\" (%1 -> pier_004.dat)").arg(QString::fromUtf8(up)), QString("\"c\" (link.dat -> pier_005.dat)"),
          QString("\"e\" (6 -> 7, pier_007_2.dat)")})
        EXPECT_MENTIONS(message, named);
    for (const char* kept : {"\"a\"", "\"d\""})
        EXPECT_FALSE(message.contains(kept)) << message.toStdString();

    const Listed seen = listed(*loaded);
    EXPECT_EQ(seen.files,
              (std::vector<QString>{"shared.dat", "pier_004.dat", "pier_005.dat", "Shared.dat", "pier_007_2.dat"}));
    ASSERT_TRUE(loaded->save());
    BoxRecorder boxes;
    QVX_H_ProjectFile again(path, program, "1");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n---\n").toStdString();
    EXPECT_EQ(listed(again).files, seen.files);
    EXPECT_EQ(fileBytes(folder.filePath("shared.dat")), "the data of a");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(), 4) << "no data file made or removed";
}

// Read as UTF-8 without a word, and saved under the same declaration, which no XML reader then takes.
TEST(DamagedProjectFiles, ReadAFileOfAnUnknownEncodingAsUtf8WithAMessageAndSaveItSo) {
    QTemporaryDir folder;
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8 bytes",
         "<?xml version=\"1.0\" encoding=\"x-pier-7\"?>\n<project>\n<info><title>Br\xc3\xbc"
         "cke</title></info><accesses/><qdbase/><groups/></project>\n"},
        {"Latin-1 bytes",
         "<?xml version=\"1.0\" encoding='x-pier-7'?>\n<project>\n<info><title>Br\xfc"
         "cke</title></info><accesses/><qdbase/><groups/></project>\n"},
    };
    for (const auto& [form, bytes] : files) {
        SCOPED_TRACE(form);
        const QString path = folder.filePath("unknown.quorvex");
        std::optional<QVX_H_ProjectFile> loaded;
        const QString message = loadedWithMessage(path, bytes, loaded);
        EXPECT_MENTIONS(message, "x-pier-7");
        EXPECT_MENTIONS(message, "saved as UTF-8");
        EXPECT_EQ(loaded->getInfoTitle(), QString::fromUtf8("Br\xc3\xbc"
                                                            "cke"));
        ASSERT_TRUE(loaded->save());
        EXPECT_EQ(pythonReads(path, "r.find('info/title').text"), QString::fromUtf8("Br\xc3\xbc"
                                                                                    "cke"));
        const QByteArray declaration = fileBytes(path).split('\n').value(0);
        EXPECT_TRUE(declaration.contains("encoding=\"utf-8\"")) << declaration.toStdString();
    }
}

TEST(DamagedProjectFiles, RefuseNewIdsWhenNoneIsLeft) {
    QTemporaryDir folder;
    const QString path = folder.filePath("full.quorvex");
    std::optional<QVX_H_ProjectFile> loaded;
    EXPECT_MENTIONS(
        loadedWithMessage(path,
                          project(group(1, "G", task("last", "id=\"2147483647\"") + task("twin", "id=\"2147483647\""))),
                          loaded),
        "\"twin\" (2147483647 -> 1, full_001.dat)");
    QVX_H_ProjectFile& file = *loaded;
    std::vector<QVX_H_ProjectTaskGroup> groups;
    file.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups[0].getTasks(tasks);
    ASSERT_EQ(tasks.size(), 2u);

    const std::pair<const char*, std::function<bool()>> makers[] = {
        {"group", [&] { return file.newGroup("New", 0, 0).isValid(); }},
        {"task", [&] { return groups[0].newTask("New", "x::y", 0, 0).isValid(); }},
        {"copy", [&] { return groups[0].newTask(tasks[0], 0, 0).isValid(); }},
    };
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.first);
        EXPECT_MENTIONS(onlyMessageOf([&] { EXPECT_FALSE(maker.second()); }), "No id is left");
    }
    file.getGroups(groups);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].getTaskCount(), 2);
}

// Read in an encoding that cannot hold them, Latin-1 bytes become U+FFFD, and the next save would write those
// instead of the user's text.
TEST(DamagedProjectFiles, ReadLatin1BytesUnderAnotherDeclarationAsWindows1252) {
    QTemporaryDir folder;
    const QByteArray body =
        "<project>\n<info><title>Br\xfc"
        "cke \xe4 \x80</title></info><accesses/><qdbase/><groups/></project>\n";
    const std::tuple<const char*, QByteArray, const char*> files[] = {
        {"declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body, "is declared UTF-8, but line 3 is not"},
        {"undeclared", "\n" + body, "is declared UTF-8, but line 3 is not"},
        {"ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n" + body, "ASCII, but line 3 is not"},
        {"hebrew", "<?xml version='1.0' encoding='ISO-8859-8'?>\n" + body, "8859-8, but line 3 is not"},
    };
    for (const auto& [form, bytes, told] : files) {
        SCOPED_TRACE(form);
        const QString path = folder.filePath(QString(form) + ".quorvex");
        std::optional<QVX_H_ProjectFile> loaded;
        EXPECT_MENTIONS(loadedWithMessage(path, bytes, loaded), told);
        QVX_H_ProjectFile& file = *loaded;
        EXPECT_EQ(file.getInfoTitle(), QString::fromUtf8("Br\xc3\xbc"
                                                         "cke \xc3\xa4 \xe2\x82\xac"));
        ASSERT_TRUE(file.save());
        EXPECT_EQ(pythonReads(path, "r.find('info/title').text"), QString::fromUtf8("Br\xc3\xbc"
                                                                                    "cke \xc3\xa4 \xe2\x82\xac"));
        EXPECT_TRUE(
            fileBytes(path).contains("Br\xc3\xbc"
                                     "cke"))
            << "saved as UTF-8";
    }
}

// A file written in UTF-8 under a declaration that cannot hold its letters means UTF-8: read as Windows-1252
// instead, "Brücke" would come back as "BrÃ¼cke" and be saved so.
TEST(DamagedProjectFiles, ReadUtf8LettersUnderAnotherDeclarationAsUtf8) {
    QTemporaryDir folder;
    const QByteArray title =
        "Br\xc3\xbc"
        "cke \xe2\x82\xac";
    const QByteArray body =
        "<project>\n<info><title>" + title + "</title></info><accesses/><qdbase/><groups/></project>\n";
    const std::pair<const char*, QByteArray> files[] = {
        {"ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n" + body},
        {"hebrew", "<?xml version='1.0' encoding='ISO-8859-8'?>\n" + body},
    };
    for (const auto& [form, bytes] : files) {
        SCOPED_TRACE(form);
        const QString path = folder.filePath(QString(form) + ".quorvex");
        std::optional<QVX_H_ProjectFile> loaded;
        EXPECT_MENTIONS(loadedWithMessage(path, bytes, loaded), "but line 3 is not: the file is read as UTF-8");
        EXPECT_EQ(loaded->getInfoTitle(), QString::fromUtf8(title));
        ASSERT_TRUE(loaded->save());
        EXPECT_EQ(pythonReads(path, "r.find('info/title').text"), QString::fromUtf8(title));
    }
}

// The parser and the writer go one call deeper for each level: nested far enough, a file ends the program.
TEST(DamagedProjectFiles, RefuseElementsNestedTooDeepBeforeParsing) {
    const auto nested = [](int levels, const QByteArray& open, const QByteArray& close) {
        QByteArray inner;
        for (int i = 0; i < levels; ++i)
            inner += open;
        for (int i = 0; i < levels; ++i)
            inner += close;
        return inner;
    };
    QByteArray entity = "<?xml version=\"1.0\"?>\n<!DOCTYPE project [<!ENTITY e \"" + nested(30000, "<x>", "</x>") +
                        "\">]>\n" + project("");
    entity.replace("<info/>", "<info>&e;</info>");
    const std::pair<const char*, QByteArray> refused[] = {
        {"20,000 levels", project("").replace("<info/>", "<info>\n" + nested(20000, "<x a='>'>", "</x>") + "</info>")},
        {"200,000 levels", project("").replace("<info/>", nested(200000, "<x>", "</x>"))},
        {"an entity of 30,000 levels", entity},
    };
    QTemporaryDir folder;
    for (const auto& [form, bytes] : refused) {
        SCOPED_TRACE(form);
        const QString path = folder.filePath("deep.quorvex");
        std::optional<QVX_H_ProjectFile> loaded;
        EXPECT_MENTIONS(loadedWithMessage(path, bytes, loaded), "Parsing error in file ");
        EXPECT_MENTIONS(onlyMessageOf([&] { EXPECT_FALSE(loaded->save()); }), "Error to write file: ");
        EXPECT_EQ(fileBytes(path), bytes);
    }

    const QString path = folder.filePath("kept.quorvex");
    const QByteArray deep = project("").replace("<info/>", "<info>" + nested(250, "<x>", "</x>") + "</info>");
    writeBytes(path, deep);
    {
        QVX_H_ProjectFile file(path, program, "1");
        ASSERT_TRUE(file.save());
    }
    EXPECT_EQ(pythonReads(path, "len(list(r.find('info').iter('x')))"), "250") << "unknown elements are kept";
}

// A project name that led to a named pipe held the open for good, and one that led to a device was read without end.
// Each is refused as no project file, and a save does not write into it.
TEST(DamagedProjectFiles, RefuseANameThatLeadsToNoFile) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a named pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to a device", [](const QString& path) { return QFile::link("/dev/zero", path); }},
        {"a link to a link to a named pipe",
         [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path + ".pipe").constData(), 0600) == 0 &&
                    QFile::link(path + ".pipe", path + ".link") && QFile::link(path + ".link", path);
         }},
        {"a socket",
         [](const QString& path) { return qvx::testing::bound_socket(QFile::encodeName(path).toStdString()) >= 0; }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir folder;
        const QString path = folder.filePath("pier.quorvex");
        ASSERT_TRUE(make(path));
        const int status = statusOfAChildRunning([&] {
            std::optional<QVX_H_ProjectFile> loaded;
            const QString message = onlyMessageOf([&] { loaded.emplace(path, program, "1"); });
            const bool refused = message.contains("is no file that can be read");
            return refused && onlyMessageOf([&] { EXPECT_FALSE(loaded->save()); }).contains("Error to write file: ");
        });
        EXPECT_EQ(status, 0) << "ended with status " << status;
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

// A project file the user may write but not read was taken for none: the project came up new and its first save put
// an empty project in the file's place. It is refused as unreadable, and a save leaves it as it is.
TEST(DamagedProjectFiles, RefuseAFileTheUserMayNotRead) {
    QTemporaryDir room(QStringLiteral("/tmp/qvx-project-XXXXXX"));
    const QString path = room.filePath("pier.quorvex");
    writeBytes(path, "<project>kept</project>");
    // Root reads any file: the file and its folder become another user's, who loads it.
    constexpr uid_t another_user = 65534;
    const bool as_root = ::geteuid() == 0;
    for (const QString& each : {room.path(), path})
        ASSERT_TRUE(!as_root || ::chown(QFile::encodeName(each).constData(), another_user, gid_t(-1)) == 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    const int status = statusOfAChildRunning([&] {
        if (as_root && ::setresuid(another_user, another_user, another_user) != 0)
            return false;
        std::optional<QVX_H_ProjectFile> loaded;
        const QString message = onlyMessageOf([&] { loaded.emplace(path, program, "1"); });
        return message.contains("is no file that can be read") &&
               onlyMessageOf([&] { EXPECT_FALSE(loaded->save()); }).contains("Error to write file: ");
    });
    EXPECT_EQ(status, 0) << "ended with status " << status;
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(fileBytes(path), "<project>kept</project>");
}

// A named pipe that another program put under the project's name after it was looked at, and before it was opened,
// held the open until some program wrote into it. Loaded over and over while a file and a pipe take the name by
// turns, each loading ends with its one message: the file's parsing error, or the name refused.
TEST(DamagedProjectFiles, NeverWaitForAWriterWhenAPipeTakesTheNameAsItIsOpened) {
    QTemporaryDir folder;
    const std::filesystem::path name = QFile::encodeName(folder.filePath("pier.quorvex")).toStdString();
    const std::filesystem::path pipe = name.string() + ".pipe";
    const std::filesystem::path next = name.string() + ".next";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(name, std::ios::binary) << "no markup";
    const int status = statusOfAChildRunning([&] {
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            while (!stop) {
                std::ofstream(next, std::ios::binary) << "no markup";
                std::filesystem::rename(next, name);
                std::filesystem::create_hard_link(pipe, next);
                std::filesystem::rename(next, name);
            }
        });
        bool each_told = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            const QString message =
                onlyMessageOf([&] { QVX_H_ProjectFile(QString::fromStdString(name), program, "1"); });
            const bool told = message.contains("Parsing error") || message.contains("is no file that can be read");
            if (!told)
                ADD_FAILURE() << "told: " << message.toStdString();
            each_told = each_told && told;
        }
        stop = true;
        swapper.join();
        return each_told;
    });
    EXPECT_EQ(status, 0) << "ended with status " << status << (WIFSIGNALED(status) ? ", held on the pipe" : "");
}

// A file of more than a gigabyte ended the program as its text was decoded, and one beyond 2 GiB was read as no bytes
// and called unparsable. A file over 512 MB is refused as too large, and a save does not write over it.
TEST(DamagedProjectFiles, RefuseAFileTooLargeToBeReadAndKeepIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath("large.quorvex");
    const QByteArray head = "<?xml version=\"1.0\"?>\n" + project("");
    for (const qint64 size : {(qint64(512) << 20) + 1, qint64(1536) << 20, qint64(2560) << 20}) {
        SCOPED_TRACE(size);
        writeBytes(path, head);
        ASSERT_TRUE(QFile(path).resize(size));
        std::optional<QVX_H_ProjectFile> loaded;
        EXPECT_MENTIONS(onlyMessageOf([&] { loaded.emplace(path, program, "1"); }), "is too large to be read");
        EXPECT_MENTIONS(onlyMessageOf([&] { EXPECT_FALSE(loaded->save()); }), "Error to write file: ");
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.size(), size);
        EXPECT_EQ(kept.read(head.size()), head);
    }
}

// Qt's parser cuts a reference to a character beyond U+FFFF to its low 16 bits, so that the next save would write
// another character; a reference to an entity the file cannot declare it drops with the text behind it, and the save
// writes a file that no XML reader reads.
TEST(DamagedProjectFiles, ReadReferencesAsXmlDefinesThem) {
    QTemporaryDir folder;
    const QString path = folder.filePath("references.quorvex");
    const QString wide = QString::fromUtf8("\xf0\x9f\x98\x80");  // U+1F600
    writeBytes(path, project("").replace("<info/>", "<info><title>&#x1F600; &#128512; &lt;&#xE9;</title></info>"));
    {
        QVX_H_ProjectFile file(path, program, "1");
        EXPECT_EQ(file.getInfoTitle(), wide + ' ' + wide + QString::fromUtf8(" <\xc3\xa9"));
        ASSERT_TRUE(file.save());
    }
    EXPECT_EQ(pythonReads(path, "r.find('info/title').text"), wide + ' ' + wide + QString::fromUtf8(" <\xc3\xa9"));

    const QByteArray refused[] = {
        project("").replace("<info/>", "<info><title>pier&nbsp;1</title></info>"),
        project(group(1, "G", task("pier", "id=\"1\" open=\"&x;\""))),
    };
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toStdString());
        std::optional<QVX_H_ProjectFile> loaded;
        EXPECT_MENTIONS(loadedWithMessage(path, bytes, loaded), "an entity the file does not declare");
        EXPECT_MENTIONS(onlyMessageOf([&] { EXPECT_FALSE(loaded->save()); }), "Error to write file: ");
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

// Qt's parser takes them, but no other XML reader takes a file that holds them.
TEST(DamagedProjectFiles, RefuseCharactersXmlCannotHold) {
    QTemporaryDir folder;
    const QString path = folder.filePath("nul.quorvex");
    const QByteArray refused[] = {
        project(group(1, "G", task("pier&#0;1", "id=\"1\""))),
        project(group(1, "G",
                      task(QByteArray("pier\0"
                                      "1",
                                      6),
                           "id=\"1\""))),
        project(group(1, "G", task("pier", "id=\"1\" open=\"&#x1;\""))),
        project(group(1, "G", task("pier&#xFFFE;", "id=\"1\""))),
    };
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toStdString());
        std::optional<QVX_H_ProjectFile> loaded;
        EXPECT_MENTIONS(loadedWithMessage(path, bytes, loaded), "Row: 1\n");
    }

    const QByteArray good = project(group(1, "G", task("pier", "id=\"1\"")));
    writeBytes(path, good);
    QVX_H_ProjectFile file(path, program, "1");
    std::vector<QVX_H_ProjectTaskGroup> groups;
    file.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups[0].getTasks(tasks);
    const QString nul = QStringLiteral("pier") + QChar(0) + "1";
    const std::pair<const char*, std::function<void()>> names[] = {
        {"task", [&] { tasks[0].setName(nul); }},
        {"group", [&] { groups[0].setName(QStringLiteral("G") + QChar(0x1B)); }},
        {"title", [&] { file.setInfoTitle(nul); }},
        {"new task", [&] { EXPECT_FALSE(groups[0].newTask(nul, "x::y", 0, 0).isValid()); }},
        {"new group", [&] { EXPECT_FALSE(file.newGroup(nul, 0, 0).isValid()); }},
    };
    for (const auto& [named, name] : names) {
        SCOPED_TRACE(named);
        EXPECT_MENTIONS(onlyMessageOf(name), "\xef\xbf\xbd") << "shown with a replacement character";
    }
    EXPECT_EQ(tasks[0].getName(), "pier");
    EXPECT_EQ(groups[0].getName(), "G");
    EXPECT_EQ(groups[0].getTaskCount(), 1);

    // Texts that are no names reach the document; the save refuses them and keeps the file.
    tasks[0].getDialog("values").getDialogPage("main").addEntry("width", nul);
    EXPECT_MENTIONS(onlyMessageOf([&] { EXPECT_FALSE(file.save()); }),
                    "project/groups/group/tasks/task/dlgdata/page/entry holds a character");
    EXPECT_EQ(fileBytes(path), good);
}

}  // namespace
