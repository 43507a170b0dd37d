// The steel-list module as a program loads it: started with a release, opening and closing lists.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <test_files.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

namespace {

/// The text `before`, a NUL and `after`.
QString withNul(const char* before, const char* after) {
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

class SteelListHost : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir().mkpath(folder.filePath("config/Quorvex/2026"));
        QDir().mkpath(folder.filePath("temp"));
    }

    /// The host's output for the module command line and the lists; the host run is `program`.
    QString run(const QString& commandLine, const QStringList& lists,
                const QString& program = QStringLiteral(QVX_RUN_DIR "/" STEELLIST_HOST)) {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        environment.insert("TEMP", folder.filePath("temp"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LD_LIBRARY_PATH", QVX_RUN_DIR);
        host.setProcessEnvironment(environment);
        if (!workingFolder.isEmpty())
            host.setWorkingDirectory(workingFolder);
        if (startedThrough.isEmpty())
            host.start(program, QStringList{commandLine} + lists);
        else
            host.start(startedThrough.first(), startedThrough.mid(1) + QStringList{program, commandLine} + lists);
        EXPECT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        return QString::fromUtf8(host.readAllStandardOutput());
    }

    /// Replaces `from`, which the file `name` must hold, by `to` there.
    void change(const QString& name, const QByteArray& from, const QByteArray& to) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.replace(from, to));
    }

    /// Makes German the program's language.
    void speakGerman() {
        QFile general(folder.filePath("config/Quorvex/2026/General.ini"));
        ASSERT_TRUE(general.open(QIODevice::WriteOnly));
        general.write("[Konfiguration]\nLanguage=0\n");
    }

    /// Writes a list in UTF-16LE with a byte-order mark; its path.
    QString list(const QString& name, const QString& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xFE", 2);
        file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return file.fileName();
    }

    /// The lines of the bending file `name` beside the lists, with the empty one after the last line end.
    QList<QByteArray> bendingRecords(const QString& name) {
        QFile records(folder.filePath(name));
        EXPECT_TRUE(records.open(QIODevice::ReadOnly)) << name.toStdString();
        return records.readAll().split('\n');
    }

    /// Expects the bending file `name` to hold one record for each of `sent`, in order, each holding its text.
    void expectRecords(const QString& name, std::initializer_list<const char*> sent) {
        const QList<QByteArray> lines = bendingRecords(name);
        ASSERT_EQ(lines.size(), qsizetype(sent.size()) + 1) << lines.join('\n').toStdString();
        qsizetype at = 0;
        for (const char* record : sent) {
            EXPECT_TRUE(lines[at].contains(record)) << lines[at].toStdString();
            ++at;
        }
    }

    /// The rows of the printed list `name` that `pattern` finds, each once, as one line with single blanks.
    std::string printedRows(const QString& name, const QString& pattern) {
        QFile printed(folder.filePath(name));
        EXPECT_TRUE(printed.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList rows = QString::fromUtf8(printed.readAll()).split('\n').filter(QRegularExpression(pattern));
        rows.removeDuplicates();
        return rows.join('\n').simplified().toStdString();
    }

    /// How many texts of the drawing `name` read `text`.
    qsizetype drawnTexts(const QString& name, const QString& text) {
        QFile drawing(folder.filePath(name));
        EXPECT_TRUE(drawing.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList texts = QString::fromLatin1(drawing.readAll()).split('\n');
        for (QString& each : texts)
            each = each.trimmed();
        return texts.count(text);
    }

    const QString catalogue = QStringLiteral("/sup=" QVX_RUN_DIR "/data/steellist");
    QTemporaryDir folder;
    /// A program and its arguments that run() starts the host through, where not empty.
    QStringList startedThrough;
    /// The folder run() starts the host in, where not empty.
    QString workingFolder;
};

TEST_F(SteelListHost, OpensAndClosesAListOfItsRelease) {
    const QString good = list("good.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    const QString bad = list("bad.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-2\n");
    const QString output = run("-kolt:26 " + catalogue, {good, bad});
    EXPECT_EQ(output, "initialize: true\n"
                      "openFile " + good + ": true\n"
                      "closeFile " + good + ": true\n"
                      "message: wrong version in input file: 33.1-2\n"
                      "openFile " + bad + ": false\n"
                      "closeFile " + bad + ": false\n"
                      "terminate: true\n");
    EXPECT_TRUE(QFile::exists(folder.filePath("good.rpq")));
    EXPECT_FALSE(QFile::exists(folder.filePath("bad.rpq")));
    EXPECT_TRUE(QFile::exists(folder.filePath("config/Quorvex/2026/Brenvik_26_x64/KOLT.INI")));
}

// The radius of a free form's arc is worked out from its drawn points in single precision, and lies a hair below the
// half millimetre that the points make: a quarter arc of 0.1235 m is 123.5000005 mm from the points as written, and
// goes to the bending machine as 124, as one of 0.5005 m goes as 501.
// A list that was there but that this user may not read was told as "File not found", as were a folder, a pipe and a
// socket under a list's name. Each is named as what the open met there, in the program's language; only a name with
// nothing under it, also a link to nothing, is not found.
TEST_F(SteelListHost, NamesWhatAListsNameHoldsWhereItCannotBeRead) {
    // Root reads any file: its host runs without the rights that pass the permission bits.
    if (::geteuid() == 0)
        startedThrough = QStringList{"setpriv", "--inh-caps=-dac_override,-dac_read_search",
                                     "--bounding-set=-dac_override,-dac_read_search"};
    const QString unreadable = list("unreadable.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0200), 0);
    const QString inFolder = folder.filePath("folder.klt");
    ASSERT_TRUE(QDir().mkpath(inFolder));
    const QString pipe = folder.filePath("pipe.klt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socket = folder.filePath("socket.klt");
    const int bound = qvx::testing::bound_socket(QFile::encodeName(socket).toStdString());
    ASSERT_GE(bound, 0);
    ::close(bound);
    const QString dangling = folder.filePath("dangling.klt");
    ASSERT_TRUE(QFile::link(folder.filePath("gone.klt"), dangling));
    const struct {
        const QString& list;
        const char* english;
        const char* german;
    } cases[] = {
        {unreadable, "\nAccess denied, file cannot be read.",
         "\nZugriff verweigert, die Datei kann nicht gelesen werden."},
        {inFolder, "\nThe name is a folder, not a file to be read.",
         "\nDer Name ist ein Ordner, keine Datei, die gelesen werden kann."},
        {pipe, "\nThe name is no regular file (a pipe or a device): it is not read.",
         "\nDer Name ist keine gewöhnliche Datei (eine Pipe oder ein Gerät): er wird nicht gelesen."},
        {socket, "\nThe name is a socket, not a file to be read.",
         "\nDer Name ist ein Socket, keine Datei, die gelesen werden kann."},
    };
    const QStringList lists{unreadable, inFolder, pipe, socket, dangling};
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        if (german)
            speakGerman();
        const QString output = run("-kolt:26 " + catalogue, lists);
        for (const auto& c : cases) {
            const QString told = "message: " + c.list + QString::fromUtf8(german ? c.german : c.english) + "\n";
            EXPECT_TRUE(output.contains(told + "openFile " + c.list + ": false\n")) << output.toStdString();
        }
        const QString notFound = german ? "message: Datei nicht gefunden: " : "message: File not found: ";
        EXPECT_TRUE(output.contains(notFound + dangling + "\nopenFile " + dangling + ": false\n"))
            << output.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("unreadable.rpq")));
}

// A norm catalogue this user may not read, or one too large to be read, was told as one that names no version, and a
// fallback so was not told at all, while the bars it would have weighed weighed nothing.
TEST_F(SteelListHost, SaysWhyItsCatalogueCannotBeRead) {
    if (::geteuid() == 0)
        startedThrough = QStringList{"setpriv", "--inh-caps=-dac_override,-dac_read_search",
                                     "--bounding-set=-dac_override,-dac_read_search"};
    ASSERT_TRUE(QDir().mkpath(folder.filePath("codes")));
    const QString bars = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    const auto unreadable = [](QFile& file) { return file.setPermissions(QFile::WriteOwner); };
    // Sparse: the disk holds only the catalogue's own bytes.
    const auto tooLarge = [](QFile& file) { return file.resize(qint64(65) << 20); };
    const struct {
        const char* name;
        std::function<bool(QFile&)> spoil;
        const char* reason;
    } cases[] = {{"DIN_1045.INI", unreadable, "Permission denied"},
                 {"DIN.INI", unreadable, "Permission denied"},
                 {"DIN_1045.INI", tooLarge, "File too large"},
                 {"DIN.INI", tooLarge, "File too large"}};
    for (const auto& spoilt : cases) {
        SCOPED_TRACE(std::string(spoilt.name) + " " + spoilt.reason);
        for (const char* each : {"DIN_1045.INI", "DIN.INI"}) {
            QFile::remove(folder.filePath(QString("codes/") + each));
            ASSERT_TRUE(
                QFile::copy(QString(QVX_RUN_DIR "/data/steellist/") + each, folder.filePath(QString("codes/") + each)));
        }
        QFile file(folder.filePath(QString("codes/") + spoilt.name));
        ASSERT_TRUE(spoilt.spoil(file));
        const QString output = run("-kolt:26 /sup=" + folder.filePath("codes"), {bars});
        EXPECT_TRUE(
            output.contains("message: Problems with the file: " + file.fileName() + ", Error: " + spoilt.reason + "\n"))
            << output.toStdString();
        EXPECT_FALSE(output.contains("names no version")) << output.toStdString();
    }
}

// A norm or fallback catalogue that stood under its name as a folder, a pipe, a device or a link without end was
// passed over without a word, as one that is not there: the fallback's weights took the norm's place, or the bars
// that only the fallback gives weighed nothing. A pipe must not hold the list until a writer comes.
TEST_F(SteelListHost, NamesACatalogueThatIsNoFileToBeRead) {
    ASSERT_TRUE(QDir().mkpath(folder.filePath("codes")));
    const QString bars = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    const auto asFolder = [](const QString& path) { return QDir().mkdir(path); };
    const auto asPipe = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const auto asDevice = [](const QString& path) { return QFile::link("/dev/zero", path); };
    const auto asLoop = [](const QString& path) { return QFile::link(path, path); };
    const struct {
        const char* name;
        std::function<bool(const QString&)> spoil;
        const char* said;
    } cases[] = {{"DIN_1045.INI", asFolder, "The name is a folder, not a file to be read."},
                 {"DIN_1045.INI", asPipe, "The name is no regular file (a pipe or a device): it is not read."},
                 {"DIN.INI", asFolder, "The name is a folder, not a file to be read."},
                 {"DIN.INI", asPipe, "The name is no regular file (a pipe or a device): it is not read."},
                 {"DIN.INI", asDevice, "The name is no regular file (a pipe or a device): it is not read."},
                 {"DIN.INI", asLoop, "Access denied, file cannot be read."}};
    for (const auto& spoilt : cases) {
        SCOPED_TRACE(std::string(spoilt.name) + " " + spoilt.said);
        for (const char* each : {"DIN_1045.INI", "DIN.INI"}) {
            const QString path = folder.filePath(QString("codes/") + each);
            QFile::remove(path);
            QDir(path).removeRecursively();
            if (QString(each) != spoilt.name) {
                ASSERT_TRUE(QFile::copy(QString(QVX_RUN_DIR "/data/steellist/") + each, path));
            }
        }
        const QString spoiltPath = folder.filePath(QString("codes/") + spoilt.name);
        ASSERT_TRUE(spoilt.spoil(spoiltPath));
        const QString output = run("-kolt:26 /sup=" + folder.filePath("codes"), {bars});
        EXPECT_TRUE(output.contains("message: " + spoiltPath + "\n" + spoilt.said + "\n")) << output.toStdString();
    }
}

TEST_F(SteelListHost, SendsAnArcRadiusThatItsPointsMakeAHalfRoundedUp) {
    const struct {
        const char* end;  ///< the x of the arc's end, and of the end of the leg after it: the arc leaves (1, 0)
        const char* rise;
        const char* radius;
    } cases[] = {{"1.1235", "0.1235", "@r124@"}, {"1.5005", "0.5005", "@r501@"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rise);
        const QString path = list("arc.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                                            "P 2 1 12 3\nBGFM X1 - -\nBGKO 0 0 0\nBGKO 1 0 0.41421356\n"
                                                            "BGKO %1 %2 0\nBGKO %1 %1 0\n")
                                                 .arg(QLatin1String(c.end), QLatin1String(c.rise)));
        run("-kolt:26 " + catalogue, {path});
        QFile records(folder.filePath("arc.abs"));
        ASSERT_TRUE(records.open(QIODevice::ReadOnly));
        const QByteArray record = records.readAll();
        EXPECT_TRUE(record.contains(c.radius)) << record.toStdString();
    }
}

// A list or a project's summary file named without a folder lies in the folder the program was started in, and the
// module INI beside it holds its settings as it does for one named by its whole path: the INI was passed over, so that
// a list or a project total whose folder switches the DXF drawing off got one.
TEST_F(SteelListHost, TakesTheModuleIniBesideAListOrSummaryFileNamedWithoutAFolder) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("project"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("other"));
    QFile ini(folder.filePath("project/KOLT.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DXF_Parameter]\nDxfErzeugen/DxfCreate=0\n");
    ini.close();
    for (const char* in : {"project", "other"}) {
        SCOPED_TRACE(in);
        list(QString(in) + "/a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
        QFile summary(folder.filePath(QString(in) + "/t.sum"));
        ASSERT_TRUE(summary.open(QIODevice::WriteOnly));
        summary.write("PROJ Office block\n");
        summary.close();
        workingFolder = folder.filePath(in);
        run("-kolt:26 " + catalogue, {"a.klt", "t.sum"});
        const bool drawn = QString(in) == "other";  // no module INI beside them
        for (const char* name : {"a", "t"}) {
            EXPECT_TRUE(QFile::exists(folder.filePath(QString(in) + "/" + name + ".rpq"))) << name;
            EXPECT_EQ(QFile::exists(folder.filePath(QString(in) + "/" + name + ".dxf")), drawn) << name;
        }
    }
}

// A project folder that a list's "ACPROJECTNAME" names by a relative path was looked for from the folder the program
// was started in: p/b.klt naming "cfg", opened from another folder, passed over p/cfg/KOLT.INI, whose DXF switch is
// off, and got a drawing. It is a folder of the list's own.
TEST_F(SteelListHost, TakesTheModuleIniOfAProjectFolderTheListNamesRelativeToItself) {
    for (const char* made : {"p/cfg", "up", "other"})
        ASSERT_TRUE(QDir(folder.path()).mkpath(made));
    for (const char* settings : {"p/cfg/KOLT.INI", "up/KOLT.INI"}) {
        QFile ini(folder.filePath(settings));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DXF_Parameter]\nDxfErzeugen/DxfCreate=0\n");
    }
    const struct {
        const char* named;
        const char* started;
        const char* list;
    } cases[] = {{"cfg", "other", "../p/b.klt"},
                 {"./cfg/", "p/cfg", "../b.klt"},
                 {"../up", "p/cfg", "../b.klt"},
                 {"cfg", "p", "b.klt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.named) + " from " + c.started);
        list("p/b.klt",
             QString("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nACPROJECTNAME \"%1\"\nP 1 4 12 6.25\n").arg(c.named));
        QFile::remove(folder.filePath("p/b.dxf"));
        workingFolder = folder.filePath(c.started);
        run("-kolt:26 " + catalogue, {c.list});
        EXPECT_TRUE(QFile::exists(folder.filePath("p/b.rpq")));
        EXPECT_FALSE(QFile::exists(folder.filePath("p/b.dxf")));
    }
}

// A project's summary file named without a folder, in a folder that holds the catalogue, was refused for want of one,
// where a list there and the summary file named by its whole path were not.
TEST_F(SteelListHost, FindsTheCatalogueBesideASummaryFileNamedWithoutAFolder) {
    for (const char* file : {"DIN.INI", "DIN_1045.INI"})
        ASSERT_TRUE(QFile::copy(QVX_RUN_DIR "/data/steellist/" + QString(file), folder.filePath(file))) << file;
    list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    QFile summary(folder.filePath("t.sum"));
    ASSERT_TRUE(summary.open(QIODevice::WriteOnly));
    summary.write("PROJ Office block\n");
    summary.close();
    workingFolder = folder.path();
    const QString output = run("-kolt:26", {"a.klt", "t.sum"});
    EXPECT_EQ(output.toStdString(),
              "initialize: true\nopenFile a.klt: true\ncloseFile a.klt: true\n"
              "openFile t.sum: true\ncloseFile t.sum: true\nterminate: true\n");
}

// The module looks for its catalogue beside the program too, wherever the program is installed.
TEST_F(SteelListHost, FindsTheCatalogueBesideAProgramInADeepFolder) {
    const QString level(70, QLatin1Char('d'));
    const QString deep = folder.filePath(QStringList{level, level, level, level}.join(QLatin1Char('/')));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_GT(deep.size() + int(std::strlen("/" STEELLIST_HOST)), 255);
    const QString module = QStringLiteral("libkolt" QVX_RELEASE_SERIES_TEXT "_x64.so");
    for (const QString& file : {QStringLiteral(STEELLIST_HOST), module, QStringLiteral("data/steellist/DIN_1045.INI")})
        ASSERT_TRUE(QFile::copy(QVX_RUN_DIR "/" + file, deep + '/' + QFileInfo(file).fileName())) << file.toStdString();
    const QString good = list("good.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    const QString output = run("-kolt:26", {good}, deep + "/" STEELLIST_HOST);
    EXPECT_TRUE(output.contains("openFile " + good + ": true\n")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("good.rpq")));
}

// A repeated bar line adds its pieces to the position, and its connecting elements are stored with its own pieces:
// the list printed every element of a position with all of the position's pieces, so that 2 bars with threads and 3
// more with collars printed 5 threads, where the project database holds 2 threads and 3 collars.
TEST_F(SteelListHost, PrintsEachConnectingElementWithThePiecesOfTheLinesThatGiveIt) {
    const QString path = list("repeated.klt",
                              "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n"
                              "P 1 2 16 3\nVERB A G Muffe_M16 B500B\nP 1 3 16 3\nVERB A M Muffe_M16 B500B\n"
                              "P 2 4 12 2\nVERB A G Muffe_M12 B500B\nP 2 1 12 2\n"
                              "P 3 2 12 1\nP 3 5 12 1\nVERB E A Anker S235\n"
                              "P 4 2 12 4\nVERB A G Muffe B500B\nP 4 3 12 4\nVERB A G Other B500B\n"
                              "P 5 1 12 5\nVERB A G Muffe B500B\nVERB E G Muffe B500B\nP 5 2 12 5\n"
                              "VERB A G Muffe B500B\nVERB E G Muffe B500B\n");
    run("-kolt:26 " + catalogue, {path});
    QFile printed(folder.filePath("repeated.lst"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(printed.readAll()).split('\n');
    const qsizetype caption = lines.indexOf(QRegularExpression("Pos\\. +Anz\\. +Typ +Text.*"));
    ASSERT_GE(caption, 0) << lines.join('\n').toStdString();
    QStringList rows;
    for (qsizetype at = caption + 1; at < lines.size() && !lines[at].trimmed().isEmpty(); ++at)
        rows << lines[at].simplified();
    EXPECT_EQ(rows.join(" | ").toStdString(),
              "1 2 G_16 Muffe_M16 B500B | 1 3 M_16 Muffe_M16 B500B | "
              "2 4 G_12 Muffe_M12 B500B | 3 5 A_12 Anker S235 | "
              "4 2 G_12 Muffe B500B | 4 3 G_12 Other B500B | 5 6 G_12 Muffe B500B");
}

// A difference list leaves a position in running metres one bar of all the metres that remain, which may be longer
// than a record's length field holds: the record's failure ended the report without a word and the list did not
// open. The position is named and has no record; the others are sent.
TEST_F(SteelListHost, NamesARunningLengthLongerThanABendingRecordHoldsAndSendsTheOthers) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 1 12 516 LFM\n");
    const QString path = list("metres.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                            "P 1 2148 12 1000 LFM\nBGFM A1 - - 1000\n"
                                            "P 2 3 12 2\nBGFM A3 - - 0.5 1 0.5\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    EXPECT_TRUE(output.contains("message: Position 1: its length or a leg of its shape is longer than a BVBS record "
                                "holds"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("openFile " + path + ": true\n")) << output.toStdString();
    const QList<QByteArray> lines = bendingRecords("metres.abs");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("@p2@l2000@n3@")) << lines[0].toStdString();
}

// A difference list leaves a position in running metres one bar of all the metres that remain: 10 bars of 5 m less 2 m
// were sent as one bar of 48 m whose only leg was 5 m, which a machine would bend. Such a bar is named and has no
// record; one left at its listed length, or of a straight shape that takes its own length, is sent as listed.
TEST_F(SteelListHost, NamesARunningLengthThatItsShapesLegsDoNotBend) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 1 12 2 LFM\nP 3 1 12 2 LFM\nP 4 9 12 5 LFM\n");
    const QString path = list("rest.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                          "P 1 10 12 5 LFM\nBGFM A1 - - 5\n"
                                          "P 2 3 12 2\nBGFM A3 - - 0.5 1 0.5\n"
                                          "P 3 10 12 5 LFM\nBGFM A3 - - 1 3 1\n"
                                          "P 4 10 12 5 LFM\nBGFM A3 - - 1 3 1\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QStringList named = output.split('\n').filter("leaves its running metres");
    const QString text = QStringLiteral("message: Position %1: the difference list leaves its running metres one bar of "
                                        "all that remains, which the legs of its bending shape do not give; the BVBS "
                                        "file has no record of it.");
    EXPECT_EQ(named.join('\n').toStdString(), (text.arg("1") + '\n' + text.arg("3")).toStdString());
    const QList<QByteArray> lines = bendingRecords("rest.abs");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("@p2@l2000@n3@")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("@p4@l5000@n1@")) << lines[1].toStdString();
}

// A difference list leaves a position in running metres the metres that remain, and its variants the pieces that
// remain of each: 6 x 3 m less 2 x 3 m printed 12.00 m, and the variant records of 2 x 3.10 m and 2 x 3.20 m sent
// 12.6 m. Where the variants left do not add up to the metres left, the position is named and has no record; where
// they do, they are sent.
TEST_F(SteelListHost, NamesARunningLengthWhoseVariantsDoNotAddUpToWhatADifferenceLeaves) {
    const QString variants = QStringLiteral("BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL %1 3.1 2.1\nVAXL %2 3.2 2.2\n");
    list("alt.klt",
         "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n"
         "P 1 2 12 3 LFM\n" +
             variants.arg(1).arg(1) + "P 2 2 12 3.15 LFM\n" + variants.arg(1).arg(1) +
             "P 3 2 12 3.15 LFM\nBGFM A3 - - 0.5 2.1 0.5\nVAX 2\nP 4 3 12 3.1 LFM\n" + variants.arg(3).arg(0));
    QString text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 6 12 3 LFM\n" + variants.arg(3).arg(3);
    for (const char* mark : {"2", "3", "4"})
        text += QStringLiteral("P %1 6 12 3.15 LFM\n").arg(QLatin1String(mark)) + variants.arg(3).arg(3);
    const QString path = list("rest.klt", text + "DIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Position %1: the difference list leaves its running metres, which "
        "the pieces left of its variants do not add up to; the BVBS file has no "
        "record of it.");
    EXPECT_EQ(output.split('\n').filter("add up to").join('\n').toStdString(),
              (message.arg("1") + '\n' + message.arg("3")).toStdString());
    // 18.9 m less 2 x 3.15 m, 2 x 3.1 m and 2 x 3.2 m; 18.9 m less 3 x 3.1 m, 3 x 3.2 m.
    expectRecords("rest.abs", {"@p2.1@l3100@n2@", "@p2.2@l3200@n2@", "@p4.2@l3200@n3@"});
    EXPECT_EQ(printedRows("rest.lst", "^\\d +lfm "),
              "1 lfm 12 12.00 12.00 2 lfm 12 12.60 12.60 3 lfm 12 12.60 12.60 4 lfm 12 9.60 9.60");
}

// A difference list leaves a bar counted in pieces the pieces that remain, and each of its variants the pieces that
// remain of it: a bar of 6 whose variants held 4 and 4, less 2 in 1 and 1, printed 4 bars and sent 3 and 3. Where the
// variants left do not add up to the bar left, it is named and has no record, as one in running metres is; where they
// do, they are sent.
TEST_F(SteelListHost, NamesABarWhoseVariantsDoNotAddUpToThePiecesADifferenceLeaves) {
    const QString variants = QStringLiteral("BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL %1 3.1 2.1\nVAXL %2 3.2 2.2\n");
    const struct {
        const char* mark;
        int count, first, second;  ///< the bar and its variants in the list
        int taken, takenFirst, takenSecond;
    } cases[] = {{"1", 6, 4, 4, 2, 1, 1}, {"2", 6, 4, 4, 2, 2, 2}, {"3", 8, 2, 2, 2, 1, 1},
                 {"4", 8, 4, 4, 2, 1, 1}, {"5", 6, 4, 4, 2, 4, 4}, {"6", 8, 2, 2, 0, 0, 0}};
    QString listed = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n",
            subtracted = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n";
    for (const auto& c : cases) {
        listed += QStringLiteral("P %1 %2 12 3\n").arg(QLatin1String(c.mark)).arg(c.count) +
                  variants.arg(c.first).arg(c.second);
        subtracted += QStringLiteral("P %1 %2 12 3\n").arg(QLatin1String(c.mark)).arg(c.taken) +
                      variants.arg(c.takenFirst).arg(c.takenSecond);
    }
    list("alt.klt", subtracted);
    const QString path = list("rest.klt", listed + "DIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Position %1: the difference list leaves it 4 bars, which the pieces left of its variants do not add "
        "up to; the BVBS file has no record of it.");
    const QString sixBars = QString(message).replace("4 bars", "6 bars");
    // A line of no pieces takes none off: a bar whose variants did not add up to it is named as its list gives it.
    const QString listed8 = QStringLiteral(
        "message: Position 6: the list gives it 8 bars, which the pieces of its "
        "variants do not add up to; the BVBS file has no record of it.");
    EXPECT_EQ(output.split('\n').filter("add up to").join('\n').toStdString(),
              (message.arg("1") + '\n' + sixBars.arg("3") + '\n' + message.arg("5") + '\n' + listed8).toStdString());
    expectRecords("rest.abs", {"@p2.1@l3100@n2@", "@p2.2@l3200@n2@", "@p4.1@l3100@n3@", "@p4.2@l3200@n3@"});
    EXPECT_EQ(printedRows("rest.lst", "^\\d +\\d+ +12 "),
              "1 4 12 3.00 12.00 2 4 12 3.00 12.00 3 6 12 3.00 18.00 4 6 12 3.00 18.00 5 4 12 3.00 12.00 "
              "6 8 12 3.00 24.00");
}

// A bar counted in pieces whose variants hold more or fewer pieces than the bar would send a bending machine
// another number of bars than the list prints: 6 bars in variants of 4 and 4 printed 6 and sent 8. Such a bar is
// named and has no record; one whose variants add up is sent, also in a member of several and after repeated lines.
TEST_F(SteelListHost, NamesABarWhoseVariantsDoNotAddUpToItsPieces) {
    const QString variants = QStringLiteral("BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL %1 3.1 2.1\nVAXL %2 3.2 2.2\n");
    const auto bar = [&variants](const char* mark, int count, int first, int second) {
        return QStringLiteral("P %1 %2 12 3\n").arg(QLatin1String(mark)).arg(count) + variants.arg(first).arg(second);
    };
    const QString path =
        list("own.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n" + bar("1", 6, 4, 4) + bar("2", 8, 2, 2) +
                            bar("3", 8, 4, 4) + bar("4", 4, 4, 0) + bar("5", 3, 2, 1) + bar("5", 3, 2, 1) +
                            "MEMB 2 Wand\n" + bar("6", 8, 4, 4) + bar("7", 8, 2, 2));
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Position %1: the list gives it %2 bars, which the pieces of its "
        "variants do not add up to; the BVBS file has no record of it.");
    EXPECT_EQ(
        output.split('\n').filter("add up to").join('\n').toStdString(),
        QStringList({message.arg("1", "6"), message.arg("2", "8"), message.arg("7", "8")}).join('\n').toStdString());
    expectRecords("own.abs", {"@p3.1@l3100@n4@", "@p3.2@l3200@n4@", "@p4.1@l3100@n4@", "@p5.1@l3100@n4@",
                                "@p5.2@l3200@n2@", "@p6.1@l3100@n4@", "@p6.2@l3200@n4@"});
    // The bending list shows the variants of each bar named, and marks them as not sent.
    EXPECT_EQ(drawnTexts("own.dxf", "No BVBS record of these variants"), 3);
}

// A bar in running metres prints its count times its length, and its variants went to the bending machine as they
// stood: 6 x 3 m in variants of 3 x 3.10 m and 3 x 3.20 m printed 18.00 m and sent 18.9 m. Such a bar is named and
// has no record, whether its variants hold more metres or fewer; one whose variants add up is sent, whatever its count.
TEST_F(SteelListHost, NamesARunningLengthWhoseVariantsDoNotAddUpToItsMetres) {
    const QString variants = QStringLiteral("BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL %1 3.1 2.1\nVAXL %2 3.2 2.2\n");
    const auto bar = [&variants](const char* mark, int count, const char* length, int first, int second) {
        return QStringLiteral("P %1 %2 12 %3 LFM\n").arg(QLatin1String(mark)).arg(count).arg(QLatin1String(length)) +
               variants.arg(first).arg(second);
    };
    const QString path = list("own.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n" + bar("1", 6, "3", 3, 3) +
                                             bar("2", 1, "18.9", 3, 3) + bar("3", 6, "3.15", 3, 3) +
                                             bar("4", 2, "9", 3, 2) + bar("5", 3, "6.3", 3, 3) +
                                             bar("6", 2, "4.7", 2, 1));
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Position %1: the list gives it running metres that the pieces of its variants do not add up to; "
        "the BVBS file has no record of it.");
    EXPECT_EQ(output.split('\n').filter("add up to").join('\n').toStdString(),
              QStringList({message.arg("1"), message.arg("4")}).join('\n').toStdString());
    expectRecords("own.abs", {"@p2.1@l3100@n3@", "@p2.2@l3200@n3@", "@p3.1@l3100@n3@", "@p3.2@l3200@n3@",
                                "@p5.1@l3100@n3@", "@p5.2@l3200@n3@", "@p6.1@l3100@n2@", "@p6.2@l3200@n1@"});
    EXPECT_EQ(printedRows("own.lst", "^\\d +(\\d+|lfm) +12 "),
              "1 6 12 3.00 18.00 2 lfm 12 18.90 18.90 3 6 12 3.15 18.90 4 2 12 9.00 18.00 5 3 12 6.30 18.90 "
              "6 2 12 4.70 9.40");
    // The bending list marks the variants of each bar named as not sent.
    EXPECT_EQ(drawnTexts("own.dxf", "No BVBS record of these variants"), 2);
}

// A bar of an average length ("MIT") prints its count times that length, and its variants went to the bending machine
// whatever their metres: 4 bars of 3 m on average in variants of 2 x 3.10 m and 2 x 3.20 m printed 12.00 m and were
// sent as 12.6 m. Their metres must add up to the half millimetre; a bar of a length of its own keeps its variants'.
TEST_F(SteelListHost, NamesAnAverageLengthWhoseVariantsDoNotAddUpToItsMetres) {
    const QString variants = QStringLiteral("BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL %1 3.1 2.1\nVAXL %2 3.2 2.2\n");
    const auto bar = [&variants](const char* mark, int count, const char* length, const char* mode, int first,
                                 int second) {
        return QStringLiteral("P %1 %2 12 %3 %4\n")
                   .arg(QLatin1String(mark))
                   .arg(count)
                   .arg(QLatin1String(length), QLatin1String(mode)) +
               variants.arg(first).arg(second);
    };
    // 6 x 3.13324 m lies 0.56 mm under the variants' 18.8 m and 6 x 3.13342 m 0.52 mm over; 3.13326 and 3.13341 lie
    // within the half millimetre.
    const QString path = list("mean.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n" +
                                              bar("1", 4, "3", "MIT", 2, 2) + bar("2", 4, "3.15", "MIT", 2, 2) +
                                              bar("3", 6, "3.13324", "MIT", 4, 2) +
                                              bar("4", 6, "3.13326", "mit", 4, 2) +
                                              bar("5", 6, "3.13341", "MIT", 4, 2) +
                                              bar("6", 6, "3.13342", "MIT", 4, 2) + bar("7", 4, "3", "", 2, 2) +
                                              bar("8", 5, "3.15", "MIT", 2, 2));
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString metres = QStringLiteral(
        "message: Position %1: the list gives it %2 bars of an average length, whose metres the pieces of its "
        "variants do not add up to; the BVBS file has no record of it.");
    const QString pieces = QStringLiteral(
        "message: Position 8: the list gives it 5 bars, which the pieces of its variants do not add up to; the BVBS "
        "file has no record of it.");
    EXPECT_EQ(output.split('\n').filter("add up to").join('\n').toStdString(),
              QStringList({metres.arg("1", "4"), metres.arg("3", "6"), metres.arg("6", "6"), pieces})
                  .join('\n')
                  .toStdString());
    expectRecords("mean.abs", {"@p2.1@l3100@n2@", "@p2.2@l3200@n2@", "@p4.1@l3100@n4@", "@p4.2@l3200@n2@",
                               "@p5.1@l3100@n4@", "@p5.2@l3200@n2@", "@p7.1@l3100@n2@", "@p7.2@l3200@n2@"});
    EXPECT_EQ(drawnTexts("mean.dxf", "No BVBS record of these variants"), 4);
    // A difference list that takes pieces off such a bar leaves it the same average: 6 x 3.2 m in 2 x 3.0 m and
    // 4 x 3.3 m less 4 in 1 and 3 leave 2 x 3.2 m printed, where the variants left are 6.3 m.
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 3.2 MIT\nBGFM A3 - - 0.5 2 0.5\nVAX 2\n"
                    "VAXL 1 3.0 2.1\nVAXL 3 3.3 2.1\n");
    const QString rest = list("rest.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 6 12 3.2 MIT\n"
                                          "BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL 2 3.0 2.1\nVAXL 4 3.3 2.1\nDIFF alt\n");
    EXPECT_EQ(run("-kolt:26 " + catalogue, {rest}).split('\n').filter("add up to").join('\n').toStdString(),
              metres.arg("1", "2").toStdString());
    EXPECT_FALSE(QFile::exists(folder.filePath("rest.abs")));
}

// A bar of a diameter the catalogue lacks went to the bending machine after "bar diameter not found" as "d0" or
// "d0.04" with a mandrel of 0 and no weight. Such a bar is named and has no record; the bar beside it keeps its own.
TEST_F(SteelListHost, NamesABarOfADiameterTheCatalogueLacksAndSendsNoRecordOfIt) {
    const QString shape = QStringLiteral("BGFM A3 - - 0.5 2 0.5\n");
    const QString path = list("lacks.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 2 0 3\n" + shape +
                                               "P 2 2 12 3\n" + shape + "P 3 2 0.04 3\n" + shape);
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Position %1: the catalogue holds no bar of its diameter %2, which a machine could bend; the BVBS "
        "file has no record of it.");
    EXPECT_EQ(output.split('\n').filter("catalogue holds").join('\n').toStdString(),
              QStringList({message.arg("1", "0.0"), message.arg("3", "0.04")}).join('\n').toStdString());
    expectRecords("lacks.abs", {"@p2@l3000@n2@e2.664@d12@"});
}

// A bar whose variants do not give its count was named as one of "1 bars". One bar is named as one.
TEST_F(SteelListHost, NamesOneBarWhoseVariantsDoNotAddUpToItAsOneBar) {
    const QString variants = QStringLiteral("BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL 2 3.1 2.1\nVAXL 2 3.2 2.2\n");
    list("alt.klt",
         "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 3 2 12 3\nBGFM A3 - - 0.5 2 0.5\nVAX 2\n"
         "VAXL 1 3.1 2.1\nVAXL 1 3.2 2.2\n");
    const QString path = list("one.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 1 12 3\n" + variants +
                                             "P 2 1 12 3 MIT\nBGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXL 1 3.1 2.1\n"
                                             "P 3 3 12 3\n" +
                                             variants + "DIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    EXPECT_EQ(output.split('\n').filter("add up to").join('\n').toStdString(),
              "message: Position 1: the list gives it 1 bar, which the pieces of its variants do not add up to; the "
              "BVBS file has no record of it.\n"
              "message: Position 2: the list gives it 1 bar of an average length, whose metres the pieces of its "
              "variants do not add up to; the BVBS file has no record of it.\n"
              "message: Position 3: the difference list leaves it 1 bar, which the pieces left of its variants do not "
              "add up to; the BVBS file has no record of it.");
}

// A file of another program named as a language file beside a list was taken for the module's: the list opened with
// an untrue notice that the German library belongs to no German, asked for each of the 191 texts it lacked and wrote
// the options into it. It is named once and passed over, and the list opens as it does without it.
TEST_F(SteelListHost, PassesOverAForeignFileNamedAsALanguageFileBesideAList) {
    const QByteArray foreign("[Foreign]\nx=1\n");
    QFile beside(folder.filePath("Kolt.000"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write(foreign);
    beside.close();
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 3\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    EXPECT_EQ(output,
              "initialize: true\n"
              "message: " +
                  beside.fileName() +
                  " is named as a language file of the steel lists but is none, "
                  "or lacks texts: it is left out of the search for language files, and left as it is.\n"
                  "openFile " +
                  path +
                  ": true\n"
                  "closeFile " +
                  path +
                  ": true\n"
                  "terminate: true\n");
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    EXPECT_EQ(beside.readAll(), foreign);
    beside.close();
    const std::string printed = printedRows("a.lst", ".");
    ASSERT_TRUE(beside.remove());
    EXPECT_EQ(run("-kolt:26 " + catalogue, {path}).count("message"), 0);
    EXPECT_EQ(printedRows("a.lst", "."), printed);
}

// A carriage return inside a line ends it, and what followed it was left out without a word: "P 1 2 12 3" CR
// "P 2 2 12 3" lost bar 2, in a list, its list-mesh lines and its difference list. The cut is named; the CR of a
// line ending in CR CR LF cuts nothing.
TEST_F(SteelListHost, NamesWhatACarriageReturnInsideALineCutsOff) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 3 1 12 3\r\r\nP 9 1 12 3\rP 3 1 12 3\n");
    const QString shape = QStringLiteral("BGFM A3 - - 0.5 2 0.5\n");
    const QString path = list("cr.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 2 12 3\rP 2 2 12 3\n" +
                                            shape + "P 3 2 12 3\r\r\n" + shape +
                                            "M M1 2 Q188A 2.30 4.50\nLILR 0.1 0.1 150 6 6 1 1 25 25\n"
                                            "LIQU 150 6 6 1 1 25 25\rx y\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message =
        QStringLiteral("message: Line %1: a carriage return inside it ends it; what follows it, \"%2\", is left out.");
    EXPECT_EQ(output.split('\n').filter("carriage return").join('\n').toStdString(),
              QStringList({message.arg("4", "P 2 2 12 3"), message.arg("10", "x y"), message.arg("4", "P 3 1 12 3")})
                  .join('\n')
                  .toStdString());
    expectRecords("cr.abs", {"@pM1@", "@p1@l3000@n2@", "@p3@l3000@n1@"});
}

// A key holding a control character is no key of a line, and such a line was left out without a word: "P" 0x1A
// " 2 2 12 3" lost bar 2, "P" TAB "4" bar 4, in a list and its difference list. Such a key is named; the 0x1A
// alone on a line, as DOS ends its files, is passed over as before.
TEST_F(SteelListHost, NamesAKeyThatAControlCharacterMakesNoKeyOfALine) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP\x1b 3 1 12 3\nZZ 1\n");
    const QString shape = QStringLiteral("BGFM A3 - - 0.5 2 0.5\n");
    const QString path = list("sub.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP\x1a 2 2 12 3\n" + shape +
                                             "\x1a\nP 3 2 12 3\n" + shape + "P\t4 2 12 3\n" + shape + "DIFF alt\n\x1a");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its key \"%2\" holds a control character, and no record has such a key; the line is left "
        "out.");
    EXPECT_EQ(output.split('\n').filter("control character").join('\n').toStdString(),
              QStringList({message.arg("4", "P "), message.arg("9", "P 4"), message.arg("3", "P ")})
                  .join('\n')
                  .toStdString());
}

// A mount part's quantity prints to three decimals, and its halves were rounded as they lie in binary: 1.0005 printed
// as 1.000 where 2.0015 printed as 2.002, and 1001.0005 less 1000 as 1.000. Halves are rounded up as they were
// written, also where a difference list leaves them.
TEST_F(SteelListHost, PrintsAMountPartsQuantityWithItsHalvesRoundedUpAsWritten) {
    list("alt.klt",
         "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nEBT V 1000 m Anker S235\nEBT X 9 m Anker S235\n"
         "EBT Y 0.35 m Anker S235\nEBT Y 0.35 m Anker S235\nEBT Y 0.35 m Anker S235\n"
         "EBT Y 0.35 m Anker S235\n");
    const QString path = list("parts.klt",
                              "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 3\n"
                              "EBT U 1.0005 m Anker S235\nEBT V 1001.0005 m Anker S235\n"
                              "EBT W 2.0015 m Anker S235\nEBT X 10.0005 m Anker S235\n"
                              "EBT Y 1.4005 m Anker S235\nDIFF alt\n");
    run("-kolt:26 " + catalogue, {path});
    EXPECT_EQ(printedRows("parts.lst", "^[U-Y] +\\d"),
              "U 1.001 m Anker S235 V 1.001 m Anker S235 W 2.002 m Anker S235 X 1.001 m Anker S235 "
              "Y 0.001 m Anker S235");
}

// A difference list leaves a position in running metres one bar of the metres that remain, which were kept in single
// precision: past about 16 km it holds them only to 2 mm, so 20 x 1000 m less 3 mm went to the machine and the list as
// 19,999.996 m. The rest is kept as the decimals give it, also where a second line takes more off it, and a half
// millimetre that taking off leaves a hair below in binary is rounded up, also where the lengths taken are longer than
// what they leave.
TEST_F(SteelListHost, SendsAndPrintsARunningLengthThatADifferenceLeavesToTheMillimetre) {
    list("alt.klt",
         "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 1 12 0.003 LFM\nP 2 1 12 0.001 LFM\n"
         "P 3 3 12 0.333 LFM\nP 4 1 12 0.001 LFM\nP 4 1 12 0.002 LFM\nP 5 9 12 1.0005 LFM\n"
         "P 6 10 12 885.3903 LFM\n");
    const QString path = list("rest.klt",
                              "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                              "P 1 20 12 1000 LFM\nBGFM VE - -\nP 2 17 12 1000 LFM\nBGFM VE - -\n"
                              "P 3 20 12 999.999 LFM\nBGFM VE - -\nP 4 20 12 1000 LFM\nBGFM VE - -\n"
                              "P 5 10 12 1.0005 LFM\nBGFM VE - -\nP 6 13 12 711.9865 LFM\nBGFM VE - -\n"
                              "DIFF alt\n");
    run("-kolt:26 " + catalogue, {path});
    // Lengths in the list to the millimetre; 0.888 kg a metre.
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64");
    for (const QString& name : QDir(settings).entryList({"Kolt.00*"}, QDir::Files)) {
        QFile file(settings + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        text.replace("NachkommaStelle/AfterDecimalPoint=2", "NachkommaStelle/AfterDecimalPoint=3");
        file.resize(0);
        file.write(text);
    }
    run("-kolt:26 " + catalogue, {path});
    // 13 x 711.9865 m less 10 x 885.3903 m is 401.9215 m, a hair below in binary beside the products it comes from.
    expectRecords("rest.abs", {"@p1@l19999997@n1@e17759.997@", "@p2@l16999999@n1@e15095.999@",
                               "@p3@l19998981@n1@e17759.095@", "@p4@l19999997@n1@e17759.997@",
                               "@p5@l1001@n1@e0.888@", "@p6@l401922@n1@e356.906@"});
    EXPECT_EQ(printedRows("rest.lst", "^\\d +lfm "),
              "1 lfm 12 19999.997 19999.997 2 lfm 12 16999.999 16999.999 3 lfm 12 19998.981 19998.981 "
              "4 lfm 12 19999.997 19999.997 5 lfm 12 1.001 1.001 6 lfm 12 401.922 401.922");
}

// Marks go to the bending machine in Latin-1, a character outside it as "?", so that "Ω1" and "Ψ1" both reach it as
// "?1". Each such position is named with the mark it is sent as; a mark of Latin-1 is sent as it stands.
TEST_F(SteelListHost, NamesAPositionWhoseMarkTheBendingFileCannotHold) {
    const QString path = list("marks.klt", QString::fromUtf8("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                                             "P Ω1 2 12 3\nBGFM A3 - - 0.5 2.0 0.5\n"
                                                             "P Ψ1 2 12 3\nBGFM A3 - - 0.5 2.0 0.5\n"
                                                             "P Ä1 2 12 3\nBGFM A3 - - 0.5 2.0 0.5\n"
                                                             "P Ω2 2 12 3\n"));
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QStringList named = output.split('\n').filter("cannot hold");
    const QString text = QString::fromUtf8("message: Position %1: its mark holds characters that a BVBS record cannot "
                                           "hold; it is sent to the bending machine as \"%2\".");
    EXPECT_EQ(named.join('\n').toStdString(),
              (text.arg(QString::fromUtf8("Ω1"), "?1") + '\n' + text.arg(QString::fromUtf8("Ψ1"), "?1")).toStdString());
    const QList<QByteArray> lines = bendingRecords("marks.abs");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains("@p?1@") && lines[1].contains("@p?1@") && lines[2].contains("@p\xC4" "1@"));
}

// An "@" would end a record's field, and is sent as a blank, as control characters are, which went as they stood: a
// NUL ends the record for many readers. A project text, plan number or grade outside Latin-1 is
// sent with "?" in the file's encoding. Each such text was sent altered without a word. The mark is named for its
// position, the list's texts and each grade once, with what the machine reads. A letter written with a combining
// accent is sent as the Latin-1 letter it composes to, where it went as "A?1", and as it reads it is not named: "Å7",
// with the angstrom sign, was named as sent as "Å7".
TEST_F(SteelListHost, NamesEachTextTheBendingFileSendsOtherwise) {
    const QString path = list("texts.klt", QString::fromUtf8("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                                             "PROJ Brücke Ω-Straße\nPLNR Plan@Ω7\nBST BΩ 500\n"
                                                             "BSTM Bu\u0308 500\n"
                                                             "P a@b 2 12 3\nBGFM A1 - - 3\n"
                                                             "P 2 4 12 3\nBGFM A1 - - 3\n"
                                                             "P c\u0001d\u0085e 2 12 3\nBGFM A1 - - 3\n"
                                                             "P A\u03011 2 12 3\nBGFM A1 - - 3\n"
                                                             "P \u212B7 2 12 3\nBGFM A1 - - 3\n"
                                                             "M M1 2 Q188A 2.30 5.00\n"));
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QStringList named = output.split('\n').filter("cannot hold");
    const QString tail = QStringLiteral(
        " holds characters that a BVBS record cannot hold; it is sent to the bending "
        "machine as \"%1\".");
    const QStringList expected{
        "message: Position a@b: its mark" + tail.arg("a b"),
        "message: Position c d e: its mark" + tail.arg("c d e"),
        QString::fromUtf8("message: The project text \"Brücke Ω-Straße\"") +
            tail.arg(QString::fromUtf8("Brücke ?-Straße")),
        QString::fromUtf8("message: The plan number \"Plan@Ω7\"") + tail.arg("Plan ?7"),
        QString::fromUtf8("message: The grade \"BΩ 500\"") + tail.arg("B? 500"),
    };
    EXPECT_EQ(named.join('\n').toStdString(), expected.join('\n').toStdString());
    const QList<QByteArray> lines = bendingRecords("texts.abs");
    ASSERT_EQ(lines.size(), 7);
    const QByteArray records = lines.join('\n');
    for (const char* sent : {"BF2D@HjBr\xFC"
                             "cke ?-Stra\xDF"
                             "e@rPlan ?7@pa b@",
                             "@p2@l3000@n4@e2.664@d12@gB? 500@", "@pc d e@",
                             "@p\xC1"
                             "1@",
                             "@p\xC5"
                             "7@",
                             "@pM1@l5000@n2@e34.730@gB\xDC 500@"})
        EXPECT_TRUE(records.contains(sent)) << sent;
}

// A word of a steel list ends at a NUL, so that the marks "a" NUL "b" and "a" NUL "c" both read as "a" and were one
// position of 5 bars without a word; spacers and mount parts merged so too. Each position whose mark is cut there is
// named with its line, in the list and in its difference list; a NUL that ends the mark leaves nothing out.
TEST_F(SteelListHost, NamesAPositionWhoseMarkIsCutAtANul) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP " + withNul("a", "z") + " 1 12 3\nEBT " + withNul("e", "z") +
                        " 1 m Anker S235\n");
    const QString path =
        list("nul.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP " + withNul("a", "b") + " 2 12 3\nP " +
                            withNul("a", "c") + " 3 12 3\nP " + withNul("d", "") + " 2 12 3\nM " + withNul("m", "x") +
                            " 2 Q188A 2.30 5.00\nA " + withNul("s", "1") + " 3 T1 0.5\nA " + withNul("s", "2") +
                            " 4 T1 0.5\nEBT " + withNul("e", "1") + " 5 m Anker S235\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Position %1: its mark in line %2 goes on past a NUL character, which ends it; the position is read "
        "as %1, and what follows the NUL is left out.");
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(),
              QStringList({message.arg("a", "3"), message.arg("a", "4"), message.arg("m", "6"), message.arg("s", "7"),
                           message.arg("s", "8"), message.arg("e", "9"), message.arg("a", "3"), message.arg("e", "4")})
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(printedRows("nul.lst", "^[ades] +\\d"),
              "a 4 12 3.00 12.00 d 2 12 3.00 6.00 s 7 T1 0.500 3.500 e 4 m Anker S235");
}

// A grade, mesh type or segment name ends at a NUL as a mark does, so that grades "B500B" NUL "x" and "B500B" NUL "y"
// read as one without a word. Each word cut there is named with its line, in the list and in its difference list.
TEST_F(SteelListHost, NamesAGradeMeshTypeOrSegmentNameCutAtANul) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 1 12 3 '' " + withNul("B500B", "q") + "\n");
    const QString path =
        list("nul.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nSEG " + withNul("Wand", "Achse") + "\nP 1 2 12 3 '' " +
                            withNul("B500B", "x") + "\nP 2 2 12 3 '' " + withNul("B500B", "") + "\nM m 2 " +
                            withNul("Q188A", "y") + " 2.30 5.00 " + withNul("B500A", "z") + "\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(),
              QStringList({message.arg("3", "Wand"), message.arg("4", "B500B"), message.arg("6", "Q188A"),
                           message.arg("6", "B500A"), message.arg("3", "B500B")})
                  .join('\n')
                  .toStdString());
}

// A spacer's type, a mount part's texts, a connecting element's texts, a mesh's note, a variant's name and a shape's code
// went on past a NUL without a word: the spacers of types T NUL x and T NUL y were listed as one of type T, and so were
// the mount parts, in the list and in its difference list, and a shape A1 NUL x was bent as A1.
TEST_F(SteelListHost, NamesEveryTextOfAPositionLineCutAtANul) {
    // Bar 2 of two named variants "Lo" NUL `first` and "Lo" NUL `second` of `count` bars each.
    const auto variants = [](int count, const char* first, const char* second) {
        return QStringLiteral("P 2 %1 12 3\nBGFM A3 - - 0.5 2 0.5\nVAX 2\n").arg(2 * count) +
               QStringLiteral("VAXA %1 %2 3.0 2.0\nVAXA %1 %3 3.0 2.0\n")
                   .arg(QString::number(count), withNul("Lo", first), withNul("Lo", second));
    };
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nA S1 1 " + withNul("T", "q") + " 0.5\nEBT E1 1 St " +
                        withNul("Anker", "q") + " Stahl\nP 1 1 12 3\nVERB A G " + withNul("G20", "q") + " S1\n" +
                        variants(1, "q", "r") + "P 3 1 12 3\nBGFM " + withNul("A1", "q") + " - - 3\n");
    const QString path = list(
        "nul.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nA S1 2 " + withNul("T", "x") + " 0.5\nA S1 3 " +
                       withNul("T", "y") + " 0.5\nEBT E1 2 " + withNul("St", "k") + " Anker " + withNul("Stahl", "v") +
                       " " + withNul("Z", "w") + "\nP 1 2 12 3\nVERB A " + withNul("G", "M") + " " +
                       withNul("G20", "x") + " " + withNul("S1", "y") + " " + withNul("4711", "z") +
                       "\nM m 2 Q188A 2.30 5.00 B500A 0 0 " + withNul("Rand", "x") + "\n" +
                       variants(2, "ng", "wer") + "P 3 2 12 3\nBGFM " + withNul("A1", "x") + " - - 3\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(),
              QStringList({message.arg("3", "T"), message.arg("4", "T"), message.arg("5", "St"),
                           message.arg("5", "Stahl"), message.arg("5", "Z"), message.arg("7", "G"),
                           message.arg("7", "G20"), message.arg("7", "S1"), message.arg("7", "4711"),
                           message.arg("8", "Rand"), message.arg("12", "Lo"), message.arg("13", "Lo"),
                           message.arg("15", "A1"), message.arg("3", "T"), message.arg("4", "Anker"),
                           message.arg("6", "G20"), message.arg("10", "Lo"), message.arg("11", "Lo"),
                           message.arg("13", "A1")})
                  .join('\n')
                  .toStdString());
}

// A number ends at a NUL as a text does, and was read up to it without a word: a length 3 NUL .5 was a bar of 3 m, a
// count 2 NUL 0 two bars. Every word of a position's lines that a NUL cuts is named with its line, in the list and in
// its difference list.
TEST_F(SteelListHost, NamesEveryNumberOfAPositionLineCutAtANul) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 4 1 12 " + withNul("3", ".5") + "\n");
    const QStringList lines{
        "PROG KOLT",
        "KLT-FILE-FORMAT 33.1-1",
        "P 4 2 12 " + withNul("3", ".5"),
        "BGFM A1 - - " + withNul("3", ".5"),
        "P 5 " + withNul("2", "0") + " 12 3",
        "BGFM A1 - - 3",
        "P 7 2 12 3",
        "BGFM A3 - - 0.5 2 0.5",
        "VAX " + withNul("2", "3"),
        "VAXL 1 " + withNul("3", ".5") + " 2.1",
        "VAXL 1 3.0 2.1",
        "P 6 1 12 3",
        "BGFM X1 - -",
        "BGKO 0 0 0",
        "BGKO " + withNul("1", "5") + " 0 0",
        "M M1 2 Q188A 2.30 " + withNul("5", ".5"),
        "A S1 " + withNul("3", "0") + " T1 0.5",
        "EBT E1 " + withNul("5", ".5") + " m Anker S235",
        "M M2 2 X1 2.30 6.00 '' 4.5",
        "LILR 0 12 150 " + withNul("8", ".5") + " 8 2 2 25 25",
        "LIQU 200 6 " + withNul("7", "0") + " 1 1 60 60",
        "DIFF alt",
    };
    const QString output = run("-kolt:26 " + catalogue, {list("nul.klt", lines.join('\n') + '\n')});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    // Each line and the word it is read as, the difference list's last.
    const std::pair<const char*, const char*> named[] = {{"3", "3"},  {"4", "3"},  {"5", "2"},  {"9", "2"},
                                                         {"10", "3"}, {"15", "1"}, {"16", "5"}, {"17", "3"},
                                                         {"18", "5"}, {"20", "8"}, {"21", "7"}, {"3", "3"}};
    QStringList expected;
    for (const auto& [line, word] : named)
        expected << message.arg(QLatin1String(line), QLatin1String(word));
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(), expected.join('\n').toStdString());
}

// The words of a list's other lines ended at a NUL without a word too: a difference list "alt" NUL "x" subtracted
// alt.klt, a member "Wa" NUL "nd" was member "Wa". Each is named with its line, in the list and in its difference list.
TEST_F(SteelListHost, NamesEveryWordOfAListsLinesCutAtANul) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nMEMB 2 " + withNul("We", "nd") + "\n");
    const QStringList lines{
        "PROG KOLT",
        "KLT-FILE-FORMAT " + withNul("33.1-1", "x"),
        "HANG " + withNul("1.5707963", "9"),
        "MEMB 2 " + withNul("Wa", "nd"),
        "SEG " + withNul("Tr", "ep") + " 2",
        "N4S " + withNul("ISO", "x"),
        "DIMENSION " + withNul("Ma", "ss"),
        "SEIT " + withNul("SP", "RA") + " 0",
        "P 1 2 12 3",
        "DIFF " + withNul("alt", "x"),
    };
    const QString output = run("-kolt:26 " + catalogue, {list("nul.klt", lines.join('\n') + '\n')});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    const std::pair<const char*, const char*> named[] = {{"2", "33.1-1"}, {"3", "1.5707963"}, {"4", "Wa"},
                                                         {"5", "Tr"},     {"6", "ISO"},       {"7", "Ma"},
                                                         {"8", "SP"},     {"10", "alt"},      {"3", "We"}};
    QStringList expected;
    for (const auto& [line, word] : named)
        expected << message.arg(QLatin1String(line), QLatin1String(word));
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(), expected.join('\n').toStdString());
}

// The program and echo lines were read up to a NUL without a word, and an echo's value not at all: "ECHO BVBS JA" NUL
// "x" wrote no bending file. Their words are named as every other line's are, and read up to the NUL.
TEST_F(SteelListHost, NamesTheWordsOfTheProgramAndEchoLinesCutAtANul) {
    const QString path =
        list("echo.klt", "PROG " + withNul("KOLT", "x") + "\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS " + withNul("JA", "x") +
                             "\nECHO " + withNul("BG", "FM") + " NEIN\nP 1 2 12 3\nBGFM A1 - - 3\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(),
              QStringList({message.arg("1", "KOLT"), message.arg("3", "JA"), message.arg("4", "BG")})
                  .join('\n')
                  .toStdString());
    expectRecords("echo.abs", {"@p1@l3000@n2@"});
}

// The key of a line was read up to a NUL without a word: "ECHO" NUL "X" wrote the bending file and "P" NUL "Q" read a
// bar, in the list and in its difference list, whose program line was read so too. They are named as every word is.
TEST_F(SteelListHost, NamesTheKeysOfAListsLinesCutAtANul) {
    list("alt.klt", "PROG KOLT" + withNul("", "x") + "\nKLT-FILE-FORMAT 33.1-1\n" + withNul("P", "Q") +
                        " 1 1 12 3\nBGFM A1 - - 3\n");
    const QString path = list("keys.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n" + withNul("ECHO", "X") + " BVBS JA\n" +
                                              withNul("P", "Q") + " 1 2 12 3\nBGFM A1 - - 3\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    EXPECT_EQ(
        output.split('\n').filter("NUL").join('\n').toStdString(),
        QStringList({message.arg("3", "ECHO"), message.arg("4", "P"), message.arg("1", "KOLT"), message.arg("3", "P")})
            .join('\n')
            .toStdString());
    expectRecords("keys.abs", {"@p1@l3000@n1@"});
}

// A line whose key a NUL cuts to nothing, or to a key no line has, was left out without a word: "\0P 1 2 12 3" lost
// bar 1 in a list and in its difference list. Such a key is named as every other key is, and the line still left out.
TEST_F(SteelListHost, NamesTheKeysThatANulCutsToNoKeyOfALine) {
    list("alt.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n" + withNul("", "P") + " 1 1 12 3\n" + withNul("X", "M") +
                        " M1 2 Q188A 2.30 4.50\n");
    const QString path = list("cut.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n" + withNul("", "P") +
                                             " 1 2 12 3\n" + withNul("ZZ", "P") + " 3 2 12 3\nP 2 2 12 3\nDIFF alt\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(),
              QStringList({message.arg("4", ""), message.arg("5", "ZZ"), message.arg("3", ""), message.arg("4", "X")})
                  .join('\n')
                  .toStdString());
}

// The words of the lines that link a list to its project were cut at a NUL without a word: "DWG pl" NUL "an" stored
// the drawing "pl" in the project database, and "PDAT proj" NUL "x" wrote into "proj.mdb". They are named once each.
TEST_F(SteelListHost, NamesTheWordsOfTheProjectLinesCutAtANul) {
    const QString path =
        list("link.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT " + withNul("proj", "x") + " 3\nPLNR M-1\nDWG " +
                             withNul("pl", "an") + "\nACPROJECTNAME " + withNul("/a", "b") + ";/c\nP 1 2 12 3\n");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: Line %1: its word \"%2\" goes on past a NUL character, which ends "
        "it; it is read as \"%2\", and what follows the NUL is left out.");
    EXPECT_EQ(output.split('\n').filter("NUL").join('\n').toStdString(),
              QStringList({message.arg("3", "proj"), message.arg("5", "pl"), message.arg("6", "/a")})
                  .join('\n')
                  .toStdString());
}

// The drawing of the bending list writes its texts in the Windows code page, which the marks "A" with a combining
// acute and "Å" with the angstrom sign were written past as "A?1" and "?7", where the bending file sends "Á1" and "Å7".
// They are written as the letters they compose to.
TEST_F(SteelListHost, DrawsTextsWrittenWithCombiningAccentsAsTheLettersTheyComposeTo) {
    const QString path = list("composed.klt", QString::fromUtf8("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n"
                                                                "P A\u03011 2 12 3\nBGFM A1 - - 3\n"
                                                                "P \u212B7 2 12 3\nBGFM A1 - - 3\n"));
    run("-kolt:26 " + catalogue, {path});
    QFile drawing(folder.filePath("composed.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = drawing.readAll().split('\n');
    const auto written = [&](const QByteArray& text) { return lines.contains(text) || lines.contains(text + '\r'); };
    EXPECT_TRUE(written("\xC1"
                        "1") &&
                written("\xC5"
                        "7"));
    EXPECT_FALSE(written("A?1") || written("?7"));
}

// The drawing of the bending list wrote a text's control characters as they stood, where the bending file sends
// blanks: a SUB, which ends a DOS text file, or a form feed in a mark or grade went into the DXF. They are drawn as
// blanks, as the bending file sends them, and a segment name's are written as "_" in the block's name.
TEST_F(SteelListHost, DrawsTheControlCharactersOfATextAsBlanks) {
    const QString path = list("controls.klt", QString::fromUtf8("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n"
                                                                "BST B\u000B500\nSEG W\u001Ax\n"
                                                                "P c\u001Ad 2 12 3\nBGFM A1 - - 3\n"
                                                                "P e\u000Cf\u007Fg 2 12 3\nBGFM A1 - - 3\n"));
    run("-kolt:26 " + catalogue, {path});
    QFile drawing(folder.filePath("controls.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray bytes = drawing.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.contains("c d") && lines.contains("e f g")) << bytes.toStdString();
    EXPECT_TRUE(lines.contains("BIEGELISTE1_W_x")) << bytes.toStdString();
    for (const char control : {'\x0B', '\x0C', '\x1A', '\x7F'})
        EXPECT_FALSE(bytes.contains(control)) << int(control);
}

// The printed list, and the text lists copied from it, held the control characters of the project, plan, component,
// mark and grade as they stood, where the bending file and the drawing write blanks: a form feed, a SUB or an ESC went
// into the text list, and a remark's text ended at a NUL. They are printed as blanks there too.
TEST_F(SteelListHost, PrintsTheControlCharactersOfATextAsBlanks) {
    const QString path = list("texts.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPROJ Pa%1b\nPLNR Q%2r\n"
                                                          "BAUT Cc%3d\nBST G%4H\nP 1%5x 2 12 3\nBGFM A1 - - 3\n"
                                                          "BEM %6\n")
                                               .arg(withNul("j", "k"), QStringLiteral("\u0001s\u000Bt"),
                                                    QStringLiteral("\u000Ce"), QStringLiteral("\u001A"),
                                                    QStringLiteral("\u001By"), withNul("Re", "mark one")));
    run("-kolt:26 " + catalogue, {path});
    QFile printed(folder.filePath("texts.lst"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(printed.readAll());
    for (const char* shown : {"Paj kb", "Q s tr", "Cc ed", "Stahlsorte: G H", "Re mark one"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("^1 yx +2 +12 ", QRegularExpression::MultilineOption)))
        << text.toStdString();
    for (const QChar control : {QChar(0), QChar(1), QChar(0x0B), QChar(0x0C), QChar(0x1A), QChar(0x1B)})
        EXPECT_FALSE(text.contains(control)) << control.unicode();
}

// A message named the list's texts with their control characters as they stood, where the printed list shows them as
// blanks: a mark 1 FF 2 was named "1" FF "2", and the line of a refused list went into the message with its ESC. Each
// text a message names shows its controls as blanks, as the printed list shows that text.
TEST_F(SteelListHost, NamesTheTextsOfAMessageWithTheirControlCharactersAsBlanks) {
    const QString sent = list("sent.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                                         "P 1\u000C2 2 12 3 MIT\nBGFM A3 - - 0.5 2 0.5\n"
                                                         "VAX 2\nVAXL 1 3.0 2.1\nVAXL 1 3.1 2.1\n"
                                                         "P %1 2 12 3 '' B\u001B500\nBGFM A1 - - 3\nP 5\u0085 9 12 3\n"
                                                         "BGFM A3 - - 0.5 2 0.5\nVAX 2\nVAXA 3 %2 3.0 2.1\n")
                                              .arg(withNul("3\u007F", "x"), withNul("L\u0001o", "ng")));
    const QString refused = list("refused.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n"
                                                               "P 9\u0001 2 12 3\u001Bx\n"));
    const QStringList messages = run("-kolt:26 " + catalogue, {sent, refused}).split('\n').filter("message: ");
    EXPECT_EQ(
        messages.join('\n').toStdString(),
        QStringList({"message: Position 3 : its mark in line 9 goes on past a NUL character, which ends it; the "
                     "position is read as 3 , and what follows the NUL is left out.",
                     "message: Line 14: its word \"L o\" goes on past a NUL character, which ends it; it is read "
                     "as \"L o\", and what follows the NUL is left out.",
                     "message: Position 1 2: the list gives it 2 bars of an average length, whose metres the "
                     "pieces of its variants do not add up to; the BVBS file has no record of it.",
                     "message: Position 5 : the list gives it 9 bars, which the pieces of its variants do not add "
                     "up to; the BVBS file has no record of it.",
                     "message: Position 3 : its mark holds characters that a BVBS record cannot hold; it is sent "
                     "to the bending machine as \"3 \".",
                     "message: The grade \"B 500\" holds characters that a BVBS record cannot hold; it is sent to "
                     "the bending machine as \"B 500\".",
                     "message: Unusable value (number 3 x) in line 3 of the steel list: P 9  2 12 3 x"})
            .join('\n')
            .toStdString());
}

// The messages that put a list's text or a path behind their own words showed its control characters as they stood:
// a difference list "gone" SOH ".klt" and a mesh type Q ESC "999". They show as blanks, as in every other message.
TEST_F(SteelListHost, NamesTheTextsAndPathsBehindAMessageWithTheirControlCharactersAsBlanks) {
    const QString differing = list("differing.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n"
                                                                   "DIFF gone\u0001.klt\nP 1 2 12 3\nBGFM A1 - - 3\n"));
    const QString mesh =
        list("mesh.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nM M1 2 Q\u001B999 2.30 5.00\n"));
    const QStringList messages = run("-kolt:26 " + catalogue, {differing, mesh}).split('\n').filter("message: ");
    EXPECT_TRUE(messages.contains("message: File not found: " + folder.filePath("gone .klt")))
        << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.contains("message: mesh type not found or weight of mesh not positive:Q 999"))
        << messages.join('\n').toStdString();
    for (const QString& message : messages) {
        for (const QChar control : {QChar(0x01), QChar(0x1B)})
            EXPECT_FALSE(message.contains(control)) << message.toStdString();
    }
}

// The language notices named the language and the language file of the module INI with their control characters as
// they stood: a language "fr" SOH "en" ESC "ch" and a file "my" SOH "lang.ini". They show as blanks.
TEST_F(SteelListHost, NamesTheLanguageAndLanguageFileOfItsSettingsWithTheirControlCharactersAsBlanks) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64/");
    QFile ini(settings + "KOLT.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    ini.close();
    const struct {
        const char* file;
        QString told;
    } cases[] = {
        {"my\x01lang.ini", "message: File not found: " + settings + "my lang.ini"},
        {"", "message: fr en ch steht nicht in der Sprachtabelle, Texte werden aus " + settings + "Kolt.001 gelesen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray changed = written;
        changed
            .replace("currentLanguage=deutsch",
                     "currentLanguage=fr\x01"
                     "en\x1b"
                     "ch")
            .replace("currentLanguageFile=kolt.000", QByteArray("currentLanguageFile=") + c.file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(changed);
        ini.close();
        const QStringList messages = run("-kolt:26 " + catalogue, {path}).split('\n').filter("message: ");
        EXPECT_EQ(messages.join('\n').toStdString(), c.told.toStdString());
    }
}

// The traces of the test mode named the paths behind their words with their control characters as they stood: a
// project database "p" SOH "j.mdb" given on the command line. They show as blanks.
TEST_F(SteelListHost, TracesPathsWithTheirControlCharactersAsBlanks) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    QFile ini(folder.filePath("config/Quorvex/2026/Brenvik_26_x64/KOLT.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    const QByteArray written = ini.readAll();
    ASSERT_TRUE(written.contains("Test=0"));
    ini.resize(0);
    ini.write(QByteArray(written).replace("Test=0", "Test=1"));
    ini.close();
    const QStringList messages = run("-kolt:26 " + catalogue + " /mdb=" + folder.filePath("p\u0001j.mdb"), {path})
                                     .split('\n')
                                     .filter("message: ");
    EXPECT_TRUE(messages.contains("message: MDB-Path:" + folder.filePath("p j.mdb")))
        << messages.join('\n').toStdString();
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(QChar(0x01))) << message.toStdString();
}

// The drawing's blocks are inserted on the layer "EinfügeLayer/InsertLayer" of the module's settings, which was
// never taken: its key was looked for as Latin-1 letters, and every insertion stood on layer "0". A layer named with
// characters that no drawing's name holds is written with "_" in their place, as the other layers are.
TEST_F(SteelListHost, InsertsTheDrawingsBlocksOnTheLayerOfTheSettings) {
    const QString path = list("insert.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 3\nBGFM A1 - - 3\n");
    run("-kolt:26 " + catalogue, {path});
    QFile settings(folder.filePath("config/Quorvex/2026/Brenvik_26_x64/KOLT.INI"));
    ASSERT_TRUE(settings.open(QIODevice::ReadWrite));
    QByteArray text = settings.readAll();
    const QByteArray key("Einf\xFCgeLayer/InsertLayer=");
    ASSERT_TRUE(text.contains(key + "0\r\n")) << text.toStdString();
    text.replace(key + "0\r\n", key + "Einbau/1:Wand\r\n");
    settings.resize(0);
    settings.write(text);
    settings.close();
    run("-kolt:26 " + catalogue, {path});
    QFile drawing(folder.filePath("insert.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = drawing.readAll().split('\n');
    QStringList insertLayers;
    for (qsizetype at = 0; at + 4 < lines.size(); ++at) {
        if (lines[at].trimmed() == "INSERT" && lines[at + 3].trimmed() == "8")
            insertLayers << QString::fromLatin1(lines[at + 4].trimmed());
    }
    EXPECT_EQ(insertLayers.join(',').toStdString(), "Einbau_1_Wand");
}

// A mesh's type goes into its record as written in the catalogue, whose types the user may name: "QΩ1" reached the
// machine as "Q?1" and "Q@2" as "Q 2" without a word. Each such type is named once, with what the machine reads.
TEST_F(SteelListHost, NamesEachMeshTypeTheBendingFileSendsOtherwise) {
    const QString own = folder.filePath("catalogue");
    ASSERT_TRUE(QDir().mkpath(own));
    const QDir stockFolder(QVX_RUN_DIR "/data/steellist");
    for (const QString& name : stockFolder.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(stockFolder.filePath(name), own + '/' + name)) << name.toStdString();
    QFile stock(stockFolder.filePath("DIN_1045.INI"));
    ASSERT_TRUE(stock.open(QIODevice::ReadOnly));
    const QByteArray bytes = stock.readAll();
    // UTF-16LE with a byte-order mark, which the conversion drops.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const QRegularExpressionMatch q188 = QRegularExpression("Mesh_Q188A=[^\r\n]*").match(text);
    ASSERT_TRUE(q188.hasMatch());
    QStringList added;
    for (const QString& type : {QString::fromUtf8("QΩ1"), QStringLiteral("Q@2"), QString::fromUtf8("QÄ3")})
        added << QString(q188.captured()).replace("Q188A", type);
    text.replace(q188.capturedStart(), q188.capturedLength(), q188.captured() + "\r\n" + added.join("\r\n"));
    text.replace("MeshTypes=Q188A,", QString::fromUtf8("MeshTypes=Q188A,QΩ1,Q@2,QÄ3,"));
    QFile catalogueFile(own + "/DIN_1045.INI");
    ASSERT_TRUE(catalogueFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    catalogueFile.write("\xFF\xFE", 2);
    catalogueFile.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    catalogueFile.close();
    const QString path = list("types.klt", QString::fromUtf8("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\n"
                                                             "M M1 4 QΩ1 2.30 5.00\nM M2 4 Q@2 2.30 5.00\n"
                                                             "M M3 4 QΩ1 2.30 6.00\nM M4 4 QÄ3 2.30 5.00\n"));
    const QString output = run("-kolt:26 /sup=" + own, {path});
    const QString tail = QStringLiteral(" holds characters that a BVBS record cannot hold; it is sent to the bending "
                                        "machine as \"%1\".");
    const QStringList expected{QString::fromUtf8("message: The mesh type \"QΩ1\"") + tail.arg("Q?1"),
                               "message: The mesh type \"Q@2\"" + tail.arg("Q 2")};
    EXPECT_EQ(output.split('\n').filter("cannot hold").join('\n').toStdString(), expected.join('\n').toStdString())
        << output.toStdString();
    const QList<QByteArray> lines = bendingRecords("types.abs");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].contains("@mQ?1@") && lines[1].contains("@mQ 2@") &&
                lines[3].contains("@mQ\xC4"
                                  "3@"));
}

// The page head prints its items in the order the language file gives, which was read as its first 254 characters:
// of 60 items, 9 were left out of every page head without a word. The order is read whole; one too long to print
// is named and the default written in its place.
TEST_F(SteelListHost, PrintsEveryItemOfALongPageHeadOrderAndRefusesOneTooLong) {
    const QString path = list("head.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPROJ Titel\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    const QStringList languageFiles =
        QDir(folder.filePath("config/Quorvex/2026/Brenvik_26_x64")).entryList({"Kolt.00*"}, QDir::Files);
    ASSERT_FALSE(languageFiles.isEmpty());
    const auto items = [](int count) {
        QStringList order;
        for (int at = 0; at < count; ++at)
            order << "PROJ";
        return order.join(',');
    };
    // Written in UTF-8 with a byte-order mark, which holds every character.
    const auto setOrder = [&](const QString& order) {
        for (const QString& name : languageFiles) {
            QFile file(folder.filePath("config/Quorvex/2026/Brenvik_26_x64/" + name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            file.close();
            const QByteArray mark("\xEF\xBB\xBF");
            QString text = bytes.startsWith(mark) ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
            text.replace(QRegularExpression("PosPlanText=[^\r\n]*"), "PosPlanText=" + order);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(mark + text.toUtf8());
        }
    };
    const auto headLines = [&] {
        QFile printed(folder.filePath("head.lst"));
        EXPECT_TRUE(printed.open(QIODevice::ReadOnly));
        return QString::fromUtf8(printed.readAll()).count(QRegularExpression(": Titel\r?\n"));
    };
    setOrder(items(60));
    EXPECT_FALSE(run("-kolt:26 " + catalogue, {path}).contains("PosPlanText"));
    EXPECT_EQ(headLines(), 60);
    // A character beyond the basic plane where the first read ends left that read one short of its limit, and the
    // order was taken as it was cut: the ten items behind it were left out.
    setOrder(items(50) + QString::fromUtf8(",XYZ\U0001D400,") + items(10));
    EXPECT_FALSE(run("-kolt:26 " + catalogue, {path}).contains("PosPlanText"));
    EXPECT_EQ(headLines(), 60);
    setOrder(items(201));
    const QString output = run("-kolt:26 " + catalogue, {path});
    EXPECT_TRUE(output.contains("message: The option PosPlanText in ")) << output.toStdString();
    EXPECT_TRUE(
        output.contains("is longer than 1000 characters, and items of the page head would be left out; "
                        "PROJ,BAUT,BAUH,PLNR,DAT,SEG is used and written in its place."))
        << output.toStdString();
    EXPECT_EQ(headLines(), 1);
}

// The module makes its language files from the catalogues at its first start, the last of them English, and the
// messages of that start came in English although the program's language is German; the next start spoke German.
TEST_F(SteelListHost, SpeaksTheProgramsLanguageAtItsFirstStart) {
    speakGerman();
    const QString path = list("straight.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 2 12 3\n");
    const QString german = QString::fromUtf8("message: Die Position 1 steht in keiner Biegeliste");
    for (const char* start : {"first", "second"}) {
        SCOPED_TRACE(start);
        const QString output = run("-kolt:26 " + catalogue, {path});
        EXPECT_TRUE(output.contains(german)) << output.toStdString();
    }
}

// A list of more header lines than a page head holds, one of them wider than the paper, was told so in English
// although the program spoke German. Both notices are in the program's language.
TEST_F(SteelListHost, TellsOfHeaderLinesLeftOutAndLinesCutAtThePagesEdgeInTheProgramsLanguage) {
    speakGerman();
    QString text = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n");
    for (int n = 1; n <= 11; ++n)
        text += QStringLiteral("KOPF Zeile %1\n").arg(n);
    const QString path = list("head.klt", text + "KOPF " + QString(300, u'x') + "\nP 1 2 12 3\n");
    EXPECT_EQ(run("-kolt:26 " + catalogue, {path}).split('\n').filter("message: ").join('\n').toStdString(),
              "message: Die Stahlliste gibt mehr als 10 Kopfzeilen, und ein Seitenkopf fasst 10: Die letzte tritt an "
              "die Stelle der zehnten, und die Zeilen dazwischen entfallen.\n"
              "message: Die Zeilen dieses Papiers fassen 79 Zeichen, und die Stahlliste braucht 300: Ihre Zeilen "
              "werden am Seitenrand abgeschnitten, Gewichte und Summen auch. Drucken Sie sie auf größerem Papier "
              "oder im Querformat.");
}

// The files beside a list that it leaves unwritten were named in the program's German with an English reason: "Fehler:
// it is a link that leads to no file". The reasons are in the program's language.
TEST_F(SteelListHost, GivesTheReasonForAFileBesideTheListLeftUnwrittenInTheProgramsLanguage) {
    speakGerman();
    const QString path =
        list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nP 1 2 12 3\nBGFM A3 - - 0.5 2 0.5\n");
    ASSERT_TRUE(QFile::link(folder.filePath("nowhere/a.abs"), folder.filePath("a.abs")));
    ASSERT_TRUE(QFile::link(path, folder.filePath("a.lst")));
    EXPECT_EQ(run("-kolt:26 " + catalogue, {path}).split('\n').filter("message: ").join('\n'),
              "message: Probleme mit der Datei: " + folder.filePath("a.abs") +
                  ", Fehler: sie ist ein Verweis, der zu keiner Datei führt\n"
                  "message: Probleme mit der Datei: " +
                  folder.filePath("a.lst") + ", Fehler: sie ist die Stahlliste");
}

// A control character in the key of a settings line makes it a key that no option has: "Nachkomma" 0x1A "Stelle"
// and a NUL before the "=" left the list printed with the default two decimals, and KOLT.INI's "Te" 0x1A "st=1"
// its test mode off, without a word. Each such line is named once a run; the options keep their defaults.
TEST_F(SteelListHost, NamesASettingsLineWhoseKeyAControlCharacterMakesNoOption) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64/");
    change(settings + "Kolt.000",
           "NachkommaStelle/AfterDecimalPoint=2\r\nNachkommaStelleGewicht/AfterDecimalPointWeight=3",
           QByteArray("Nachkomma\x1aStelle/AfterDecimalPoint=3\r\nNachkommaStelleGewicht/AfterDecimalPointWeight\0=1",
                      87));
    change(settings + "KOLT.INI", "Test=0", "Te\x1ast=1");
    const QString output = run("-kolt:26 " + catalogue, {path});
    const QString message = QStringLiteral(
        "message: The key \"%1\" in %2 holds a control character, and no option has such a key; its line is passed "
        "over.");
    EXPECT_EQ(output.split('\n').filter("control character").join('\n').toStdString(),
              QStringList({message.arg("Te st", settings + "KOLT.INI"),
                           message.arg("Nachkomma Stelle/AfterDecimalPoint", settings + "Kolt.000"),
                           message.arg("NachkommaStelleGewicht/AfterDecimalPointWeight ", settings + "Kolt.000")})
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(printedRows("a.lst", "^1 "), "1 4 12 6.25 25.00");
}

// A control character in a section's name makes it a section that no options are read from: "[Optionen" SOH
// "/Options]" left its "NachkommaStelle/AfterDecimalPoint=3" unread, and the list printed with two decimals, without
// a word; a NUL did the same. Each such section is named once a run, in the program's language too.
TEST_F(SteelListHost, NamesASettingsSectionWhoseNameAControlCharacterMakesNoSection) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64/Kolt.000");
    const struct {
        QByteArray section;
        bool german;
        const char* told;
    } cases[] = {
        {"[Optionen\x01/Options]", false,
         "message: The section \"Optionen /Options\" in %1 holds a control character, and no settings have such a "
         "section; its lines are passed over."},
        {QByteArray("[Optionen/Options\0x]", 20), true,
         "message: Der Abschnitt \"Optionen/Options x\" in %1 enthält ein Steuerzeichen, und keine Einstellungen "
         "haben einen solchen Abschnitt; seine Zeilen bleiben unbeachtet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        QFile::remove(settings);
        if (c.german)
            speakGerman();
        run("-kolt:26 " + catalogue, {path});
        change(settings, "[Optionen/Options]", c.section);
        change(settings, "NachkommaStelle/AfterDecimalPoint=2", "NachkommaStelle/AfterDecimalPoint=3");
        const QStringList told = run("-kolt:26 " + catalogue, {path, path}).split('\n').filter("message: ");
        EXPECT_EQ(told.join('\n').toStdString(), QString::fromUtf8(c.told).arg(settings).toStdString());
        EXPECT_EQ(printedRows("a.lst", "^1 "), "1 4 12 6.25 25.00");
    }
}

// A carriage return inside a line of a text file that the settings print at the head of the list ended the line, and
// what followed it was left out of the printed list without a word. It is named with the file and the line.
TEST_F(SteelListHost, NamesWhatACarriageReturnCutsOffALineOfAPrintedTextFile) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64/");
    QFile language(settings + "Kolt.000");
    ASSERT_TRUE(language.open(QIODevice::ReadOnly));
    QByteArray text = language.readAll();
    language.close();
    const qsizetype steelList = text.indexOf("[StahlListe/SteelList]");
    ASSERT_GE(steelList, 0);
    text.replace(text.indexOf("TXA=-", steelList), 5, "TXA=kopf.txt");
    ASSERT_TRUE(language.open(QIODevice::WriteOnly | QIODevice::Truncate));
    language.write(text);
    language.close();
    QFile head(settings + "kopf.txt");
    ASSERT_TRUE(head.open(QIODevice::WriteOnly));
    head.write("Kopfzeile A\rVerloren B\nZeile C\n");
    head.close();
    const QString output = run("-kolt:26 " + catalogue, {path});
    EXPECT_EQ(output.split('\n').filter("carriage return").join('\n').toStdString(),
              ("message: Line 1 of " + head.fileName() +
               ": a carriage return inside it ends it; what follows it, \"Verloren B\", is left out.")
                  .toStdString());
    EXPECT_EQ(printedRows("a.lst", "^(Kopfzeile|Zeile|Verloren)"), "Kopfzeile A Zeile C");
}

// A NUL inside an option's value ended its number there: "NachkommaStelle=3" NUL "x" printed the list with three
// decimals without a word, where "3" 0x1A was refused. Both are now refused alike and the default is used.
// A text file that the settings print at the head of the list is read as UTF-16 where it has no byte-order mark and
// holds a zero byte, as the CAD side writes such files. An 8-bit text with a stray NUL so became a line of CJK signs
// at the list's head without a word. Such a reading, whose 8-bit line ends read as none or which ends in half a
// character, is named; a sound UTF-16 file without a mark prints as before, without a word, also one line that holds
// a byte 0x0A inside a character, as U+040A or U+4E0A, which was named as hardly UTF-16.
TEST_F(SteelListHost, NamesAPrintedTextFileThatItsZeroByteHasReadAsUtf16) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64/");
    change(settings + "Kolt.000", "TXA=-", "TXA=kopf.txt");
    const QString sound = QStringLiteral("Kopf A\r\nZeile B\r\n");
    const QString oneLine = QStringLiteral("Kopf A");
    const auto bytesOf = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const char* const fed = "\u6f4b\u6670\u7700\u6765\u0a0d\u655a\u6c69\u6e65\u0a0d";
    const char* const lineFed = "\u6f4b\u6670\u7700\u6765\u0a58\u655a\u6c69\u0a65";
    const struct {
        QByteArray bytes;
        const char* beginning;  ///< of the reading, as the message shows it; none for a sound file
        const char* printed;
    } cases[] = {
        {QByteArray("Kopf\0weg\r\nZeilen\r\n", 18), fed, fed},
        {QByteArray("Kopf\0wg", 7), "\u6f4b\u6670\u7700", "\u6f4b\u6670\u7700"},
        {bytesOf(sound), nullptr, "Kopf A Zeile B"},
        {bytesOf(oneLine), nullptr, "Kopf A"},
        {QByteArray("Kopf\0wegX\nZeile\n", 16), lineFed, lineFed},
        {bytesOf(QString::fromUtf8("Kopf \u040a")), nullptr, "Kopf \u040a"},
        {bytesOf(QString::fromUtf8("Kopf \u4e0a")), nullptr, "Kopf \u4e0a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        QFile head(settings + "kopf.txt");
        ASSERT_TRUE(head.open(QIODevice::WriteOnly | QIODevice::Truncate));
        head.write(c.bytes);
        head.close();
        const QString output = run("-kolt:26 " + catalogue, {path});
        const QString named = output.split('\n').filter("byte-order mark").join('\n');
        if (c.beginning)
            EXPECT_EQ(named.toStdString(), ("message: The text file " + head.fileName() +
                                            " has no byte-order mark and holds a zero byte, so it is read as UTF-16 "
                                            "text, which it hardly is; it is printed as read, beginning \"" +
                                            QString::fromUtf8(c.beginning) + "\".")
                                               .toStdString());
        else
            EXPECT_EQ(named.toStdString(), "");
        EXPECT_EQ(printedRows("a.lst", QString::fromUtf8("^(Kopf|Zeile|\u6f4b)")), c.printed);
    }
}

TEST_F(SteelListHost, RefusesAnOptionsValueThatAControlCharacterGoesOnPast) {
    const QString path = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n");
    run("-kolt:26 " + catalogue, {path});
    const QString settings = folder.filePath("config/Quorvex/2026/Brenvik_26_x64/Kolt.000");
    const QByteArray option = "NachkommaStelle/AfterDecimalPoint=";
    // Each refused value is written over with the default.
    for (const QByteArray& value : {QByteArray("3\0x", 3), QByteArray("3\x1a"), QByteArray("3\0", 2)}) {
        SCOPED_TRACE(value.toPercentEncoding().toStdString());
        change(settings, option + "2\r\n", option + value + "\r\n");
        const QString output = run("-kolt:26 " + catalogue, {path});
        QString shown = QString::fromLatin1(value.data(), value.size());
        shown.replace(QChar(0), u' ').replace(QChar(0x1a), u' ');
        EXPECT_EQ(
            output.split('\n').filter("NachkommaStelle/").join('\n').toStdString(),
            QString("message: The option NachkommaStelle/AfterDecimalPoint in %1 is \"%2\", which is not a number "
                    "the option can hold; 2 is used and written in its place.")
                .arg(settings, shown)
                .toStdString());
        EXPECT_EQ(printedRows("a.lst", "^1 "), "1 4 12 6.25 25.00");
    }
}

TEST_F(SteelListHost, TellsOfAnotherRelease) {
    const QString output = run("-kolt:25 " + catalogue, {});
    EXPECT_TRUE(output.startsWith("message: keine Versionsnummer\ninitialize: true\n")) << output.toStdString();
}

// A user whom the user database does not know, with no HOME, has no folder of their own: the settings then live in
// a folder of the run's own, never below the root or the working folder.
TEST_F(SteelListHost, KeepsTheSettingsOfAUserWithoutAHomeInAFolderOfTheRun) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs to run the host as a user without an entry in the user database";
    // The test's own folders are its user's alone; the other user needs one it may enter.
    const QTemporaryDir open(QStringLiteral("/tmp/qvx-steellist-host-XXXXXX"));
    const QString working = open.filePath("working");
    QDir().mkpath(working);
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& made : {open.path(), working})
        QFile::setPermissions(made, everyone);
    const QString good = open.filePath("good.klt");
    QFile::copy(list("good.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\n"), good);
    QStringList command{"--reuid=54321", "--regid=54321", "--clear-groups", "env", "-i", "QT_QPA_PLATFORM=offscreen",
                        "LD_LIBRARY_PATH=" QVX_RUN_DIR};
    // A sanitized run keeps its checker's settings, its list of the libraries' own leaks among them.
    for (const char* kept : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(kept))
            command << QString::fromLatin1(kept) + '=' + qEnvironmentVariable(kept);
    }
    command << QVX_RUN_DIR "/" STEELLIST_HOST << "-kolt:26 " + catalogue << good;
    QProcess host;
    host.setWorkingDirectory(working);
    host.start("setpriv", command);
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_TRUE(output.contains("openFile " + good + ": true\n")) << output.toStdString();
    EXPECT_FALSE(output.contains("/Quorvex")) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists("/Quorvex"));
    EXPECT_TRUE(QDir(working).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

}  // namespace
