/*
 * Checks the functions that take file names apart, compare them, search for them and act on the
 * files they name. Pure name functions are checked through tables of calls and expected texts; the
 * 16-bit forms work on a `Buffer` whose guard units reveal a write past the stated size. Tests
 * that need real files mostly share a fixture, which empties one temporary folder before a test
 * and leaves its contents behind afterwards. Some tests go further and use a child process, a
 * second thread or a named pipe, because a user's rights, the system locale or a blocked read
 * can't be observed otherwise. Several change environment variables, which belong to the whole
 * process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pipe_swap.h>
#include <qvx/qt/file_names.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Differs from zero, so even a lone terminator written one unit too far changes a guard unit and
// is noticed.
constexpr qvx_qt_wchar untouched = 0xAAAA;

// A 16-bit buffer of `size` units followed by guard units that no call may touch.
struct Buffer {
    // In the initialisers `size` is the parameter, not the member. The copy is told `size` and not
    // the real length, so filling the buffer must leave the four guard units alone as well: with a
    // size of 8, units 0 to 7 belong to the text and 8 to 11 are guards.
    explicit Buffer(const QString& text, int size = 64) : size(size), units(size + 4, untouched) {
        qvx_qt_strcpy(units.data(), size, text);
    }
    qvx_qt_wchar* data() { return units.data(); }
    // Reads up to the terminating zero, so it relies on the tested call having left one in the
    // buffer.
    QString text() const { return QString::fromUtf16(units.data()); }
    bool guard_intact() const {
        return std::all_of(units.begin() + size, units.end(), [](qvx_qt_wchar unit) { return unit == untouched; });
    }
    int size;
    std::vector<qvx_qt_wchar> units;
};

// Gives a null result a visible text of its own, so a table can tell it from an empty one: the
// folder of an empty text is expected as `(null)`, the folder of `c.txt` as an empty text.
QString text_of(const qvx_qt_wchar* units) {
    return units == nullptr ? QString("(null)") : QString::fromUtf16(units);
}

// The length given for a pseudo extension counts its underscore: `xyz` with 4 becomes `_xyz` and
// fits, `xy` with 4 makes only 3 and leaves the name as it is. A length of 0 takes a tag of any
// length, as the rows with `_v2` and `v2` show.
TEST(FileNames, SplitAndRebuildNames) {
    struct Case {
        const char* what;
        QString result;
        QString expected;
    };
    // The calls run while this table is built, before the loop compares anything. The limit for
    // abbreviating is met by dropping middle folders: `C:/.../ccc/file.txt` has 19 characters, and
    // keeping `bbb` would make 23, over the 20 allowed. The file name itself is never cut in these
    // rows, so `/averylongname.txt` comes back with 18 characters for a limit of 12.
    const Case cases[] = {
        {"folder with separator", qvx_qt_splitPathName("/a/b/c.txt", true), "/a/b/"},
        {"folder without separator", qvx_qt_splitPathName("/a/b/c.txt", false), "/a/b"},
        {"stored Windows folder", qvx_qt_splitPathName("\\a\\b\\c.txt", false), "/a/b"},
        {"bare name has no folder", qvx_qt_splitPathName("c.txt", true), ""},
        {"file name", qvx_qt_splitFileName("/a/b.c.d"), "b.c.d"},
        {"base name", qvx_qt_splitBaseName("/a/b.c.d"), "b.c"},
        {"extension with dot", qvx_qt_splitFileExt("a/b.txt", true), ".txt"},
        {"no extension with dot", qvx_qt_splitFileExt("a/b", true), "."},
        {"drop the extension", qvx_qt_changeExtension("a.txt", ""), "a"},
        {"add an extension", qvx_qt_changeExtension("a", "dat"), "a.dat"},
        {"add a dotted extension", qvx_qt_changeExtension("a", ".dat"), "a.dat"},
        {"a dot that ends the name", qvx_qt_changeExtension("a.", "dat"), "a.dat"},
        {"a dot in a folder", qvx_qt_changeExtension("dir.x/file", "txt"), "dir.x/file.txt"},
        {"empty path", qvx_qt_changeExtension("", "txt"), ""},
        {"remove a separator", qvx_qt_backSlash("/data/", false), "/data"},
        {"add a separator", qvx_qt_backSlash("/data", true), "/data/"},
        {"keep the root", qvx_qt_backSlash("/", false), "/"},
        {"keep empty", qvx_qt_backSlash("", true), ""},
        {"stored Windows separator", qvx_qt_backSlash("data\\", false), "data"},
        {"pseudo extension of 4", qvx_qt_splitPseudoExtension("model_abc.dat", 4), "_abc"},
        {"pseudo extension of 3", qvx_qt_splitPseudoExtension("model_abc.dat", 3), ""},
        {"change a pseudo extension", qvx_qt_changePseudoExtension("model_abc.dat", "xyz", 4), "model_xyz.dat"},
        {"change of the wrong length", qvx_qt_changePseudoExtension("model_abc.dat", "xy", 4), "model_abc.dat"},
        {"insert a pseudo extension", qvx_qt_insertPseudoExtension("model.dat", "_v2", 0), "model_v2.dat"},
        {"insert adds the underscore", qvx_qt_insertPseudoExtension("model.dat", "v2", 3), "model_v2.dat"},
        {"insert of the wrong length", qvx_qt_insertPseudoExtension("model.dat", "v2", 4), "model.dat"},
        {"insert without extension", qvx_qt_insertPseudoExtension("dir/model", "v2", 0), "dir/model_v2"},
        {"stored Windows name's extension", qvx_qt_changeExtension("a\\b.c\\d", "txt"), "a/b.c/d.txt"},
        {"extension behind a backslash as written",
         qvx_qt_changeExtension("/x/a\\b.c\\d", "txt", QVX_QT_Backslash::character), "/x/a\\b.txt"},
        {"pseudo extension behind a backslash as written",
         qvx_qt_insertPseudoExtension("x.y/a\\model.dat", "v2", 0, QVX_QT_Backslash::character), "x.y/a\\model_v2.dat"},
        {"full path with a backslash as written", qvx_qt_fullPath("/a\\b.rpq", QVX_QT_Backslash::character),
         "/a\\b.rpq"},
        {"base name of a stored Windows name", qvx_qt_splitBaseName("/x/a\\b.c\\d.dat"), "d"},
        {"base name with a backslash as written", qvx_qt_splitBaseName("/x/a\\b.c\\d.dat", qvx_qt_as_written),
         "a\\b.c\\d"},
        {"repeated folders", qvx_qt_stripPath("/a/b;;/A/B/;/c;/a/b"), "/a/b;/c"},
        {"abbreviated Windows path", qvx_qt_abbreviateName("C:\\aaa\\bbb\\ccc\\file.txt", 20), "C:/.../ccc/file.txt"},
        {"abbreviated path", qvx_qt_abbreviateName("/home/user/projects/bridge/model.dat", 25), "/home/.../model.dat"},
        {"short enough", qvx_qt_abbreviateName("/a/b.txt", 20), "/a/b.txt"},
        {"only the tail fits", qvx_qt_abbreviateName("/aaa/bbb/averylongname.txt", 12), "/averylongname.txt"},
        {"second listed name", qvx_qt_getFileName(R"(a.txt "my file.txt" b.txt)", 2, true), "my file.txt"},
        {"second name quoted", qvx_qt_getFileName(R"(a.txt "my file.txt" b.txt)", 2, false), "\"my file.txt\""},
        {"no fourth name", qvx_qt_getFileName(R"(a.txt "my file.txt" b.txt)", 4, true), ""},
        {"open quote runs on", qvx_qt_getFileName(R"(a "b c)", 2, false), "\"b c"},
        {"quote a name", qvx_qt_maskFileName("my file", true), "\"my file\""},
        {"quote a half-quoted name", qvx_qt_maskFileName("\"my file", true), "\"my file\""},
        {"unquote a name", qvx_qt_maskFileName("\"my file\"", false), "my file"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(each.result, each.expected);
    }
    // Quotes hold a name with a blank together, and a pattern counts as one name without being
    // matched against a folder.
    EXPECT_EQ(qvx_qt_countFileNames(R"(a.txt "my file.txt" b*.txt)"), 3);
    // An empty name stays empty and doesn't turn into the working folder, while a relative one is
    // joined to it.
    EXPECT_EQ(qvx_qt_fullPath(""), "");
    EXPECT_EQ(qvx_qt_fullPath("x/y.txt"), QDir::currentPath() + "/x/y.txt");
}

// A folder list ten times as long takes about ten times as long to clean, not a hundred: each folder is compared
// only with the folders kept before it that are written alike but for letter case.
TEST(FileNames, StripsALongFolderListInTimeLinearInItsLength) {
    // Yields two spellings of each folder, which differ in letter case and a closing separator, so
    // half of the entries must go. The number is padded to six digits, which keeps entries equally
    // long whatever the count, and the length of the list grows exactly with `folders`.
    const auto list_of = [](int folders) {
        QStringList list;
        for (int index = 0; index < folders; ++index) {
            const QString number = QString("%1").arg(index, 6, 10, QChar('0'));
            list << "/opt/tools/folder" + number << "/OPT/Tools/folder" + number + "/";
        }
        return list.join(';');
    };
    // The fastest run is the one least disturbed by other work on the machine, which makes the
    // ratio below steadier than a single run or a mean would.
    const auto fastest_of_three = [](const QString& list) {
        auto best = std::chrono::steady_clock::duration::max();
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const QString stripped = qvx_qt_stripPath(list);
            best = std::min(best, std::chrono::steady_clock::now() - start);
            EXPECT_FALSE(stripped.isEmpty());
        }
        return std::chrono::duration<double>(best).count();
    };
    // Settles first that the right entries are dropped: six go in, three stay, each in the
    // spelling that came first. Timing a wrong result would prove nothing.
    EXPECT_EQ(qvx_qt_stripPath(list_of(3)), "/opt/tools/folder000000;/opt/tools/folder000001;/opt/tools/folder000002");
    const double short_list = fastest_of_three(list_of(400));
    const double long_list = fastest_of_three(list_of(4000));
    // Ten times the entries should cost about 10 times as much if the work is linear and about 100
    // times if it is quadratic. A bound of 30 lies between the two and leaves room for noise.
    EXPECT_LT(long_list, 30 * short_list) << long_list << " s against " << short_list << " s";
}

// The sizes are in 16-bit units and include the terminator. Some calls edit the text in place and
// others return a pointer into it, so a row judges the returned pointer and the guard units
// together.
TEST(FileNames, SixteenBitFormsStayWithinTheirBuffers) {
    struct Case {
        const char* what;
        QString text;
        int size;
        std::function<const qvx_qt_wchar*(Buffer&)> call;
        QString expected;
    };
    // A size of 8 holds 7 characters, so `abc.data` ends as `abc.dat`. Inserting a pseudo
    // extension doesn't cut: `model_v2.dat` needs 13 units with its terminator, and with 12 the
    // name stays unchanged. This form also wants the underscore in the tag, where the `QString`
    // form adds it: `v2` with a length of 2 changes nothing here.
    const Case cases[] = {
        {"folder in place", "/a/b/c.txt", 64, [](Buffer& b) { return qvx_qt_splitPathName(b.data(), true); }, "/a/b/"},
        {"folder of a bare name", "c.txt", 64, [](Buffer& b) { return qvx_qt_splitPathName(b.data(), true); }, ""},
        {"a first separator is not kept", "/c", 64, [](Buffer& b) { return qvx_qt_splitPathName(b.data(), true); }, ""},
        {"empty folder text", "", 64, [](Buffer& b) { return qvx_qt_splitPathName(b.data(), true); }, "(null)"},
        {"name inside the text", "\\x\\abc", 64, [](Buffer& b) { return qvx_qt_splitFileName(b.data()); }, "abc"},
        {"base name in place", "/x/abc.d.e", 64, [](Buffer& b) { return qvx_qt_splitBaseName(b.data()); }, "abc.d"},
        {"extension at its dot", "a/b.txt", 64, [](Buffer& b) { return qvx_qt_splitFileExt(b.data(), true); }, ".txt"},
        {"extension behind its dot", "a/b.txt", 64, [](Buffer& b) { return qvx_qt_splitFileExt(b.data(), false); },
         "txt"},
        {"a leading dot starts no extension", "a/.rc", 64,
         [](Buffer& b) { return qvx_qt_splitFileExt(b.data(), true); }, ""},
        {"change the extension", "abc.txt", 8, [](Buffer& b) { return qvx_qt_changeExtension(b.data(), 8, "dat"); },
         "abc.dat"},
        {"a longer extension is cut", "abc.txt", 8,
         [](Buffer& b) { return qvx_qt_changeExtension(b.data(), 8, "data"); }, "abc.dat"},
        {"separator added", "/data", 64, [](Buffer& b) { return qvx_qt_backSlash(b.data(), true); }, "/data/"},
        {"separators converted", "a\\b/c", 64, [](Buffer& b) { return qvx_qt_convertSeparators(b.data()); }, "a/b/c"},
        {"folders stripped", "/a;/A/;/b", 64, [](Buffer& b) { return qvx_qt_stripPath(b.data()); }, "/a;/b"},
        {"abbreviated in place", "C:\\aaa\\bbb\\ccc\\file.txt", 64,
         [](Buffer& b) { return qvx_qt_abbreviateName(b.data(), 20); }, "C:/.../ccc/file.txt"},
        {"pseudo extension inserted", "model.dat", 64,
         [](Buffer& b) { return qvx_qt_insertPseudoExtension(b.data(), 64, "_v2", 3); }, "model_v2.dat"},
        {"pseudo extension must be a whole tag", "model.dat", 64,
         [](Buffer& b) { return qvx_qt_insertPseudoExtension(b.data(), 64, "v2", 2); }, "model.dat"},
        {"pseudo extension that does not fit", "model.dat", 12,
         [](Buffer& b) { return qvx_qt_insertPseudoExtension(b.data(), 12, "_v2", 3); }, "model.dat"},
        {"empty pseudo extension removes one of 4", "model_abc.dat", 64,
         [](Buffer& b) { return qvx_qt_insertPseudoExtension(b.data(), 64, "", 4); }, "model.dat"},
        {"pseudo extension changed", "model_abc.dat", 64,
         [](Buffer& b) { return qvx_qt_changePseudoExtension(b.data(), 64, "_xyz", 4); }, "model_xyz.dat"},
        {"pseudo extension added by a change", "model.dat", 64,
         [](Buffer& b) { return qvx_qt_changePseudoExtension(b.data(), 64, "_xyz", 4); }, "model_xyz.dat"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A fresh buffer for each row, since the call may rewrite the text and an overrun must be
        // charged to the row that caused it.
        Buffer buffer(each.text, each.size);
        EXPECT_EQ(text_of(each.call(buffer)), each.expected);
        EXPECT_TRUE(buffer.guard_intact());
    }

    // For the forms that read one text and write their result into a separate buffer of the
    // caller.
    struct Copy {
        const char* what;
        std::function<void(const qvx_qt_wchar*, Buffer&)> call;
        QString expected;
    };
    // Four units leave room for three characters, so longer parts are cut: the folder `/xyz/`
    // arrives as `/xy` and the extension `.txt` as `.tx`. The tag `_12` fits exactly, and its
    // length of 3 is also the value returned.
    const Copy copies[] = {
        {"folder", [](const qvx_qt_wchar* s, Buffer& d) { qvx_qt_splitPathName(s, d.data(), 4, true); }, "/xy"},
        {"name", [](const qvx_qt_wchar* s, Buffer& d) { qvx_qt_splitFileName(s, d.data(), 4); }, "abc"},
        {"base name", [](const qvx_qt_wchar* s, Buffer& d) { qvx_qt_splitBaseName(s, d.data(), 4); }, "abc"},
        {"extension", [](const qvx_qt_wchar* s, Buffer& d) { qvx_qt_splitFileExt(s, d.data(), 4, true); }, ".tx"},
        {"pseudo extension",
         [](const qvx_qt_wchar* s, Buffer& d) { EXPECT_EQ(qvx_qt_splitPseudoExtension(s, 4, d.data(), 3), 3); }, "_12"},
    };
    // Must outlive the loop unchanged, because `utf16()` hands out a pointer into the string's own
    // storage.
    const QString source = "/xyz/abcdef_12.txt";
    for (const Copy& each : copies) {
        SCOPED_TRACE(each.what);
        Buffer dest("", 4);
        each.call(source.utf16(), dest);
        EXPECT_EQ(dest.text(), each.expected);
        EXPECT_TRUE(dest.guard_intact());
    }
}

// Names are first compared as texts, then with files behind them, because existing files change
// the answer. With no such files, letter case is ignored and a backslash equals a slash unless the
// caller asks for it as a character; a trailing blank still counts.
TEST(FileNames, ComparesAndClassifiesNames) {
    EXPECT_TRUE(qvx_qt_compareFileName("C:\\Data\\Model.DAT", "c:/data/model.dat"));
    EXPECT_FALSE(qvx_qt_compareFileName("data\\model.dat", "data/model.dat", QVX_QT_Backslash::character));
    EXPECT_TRUE(qvx_qt_compareFileName("Data\\Model.DAT", "data\\model.dat", QVX_QT_Backslash::character));
    EXPECT_FALSE(qvx_qt_compareFileName("a", "a "));
    EXPECT_TRUE(qvx_qt_compareFileName("", ""));
    EXPECT_FALSE(qvx_qt_compareFileName("", "a"));
    EXPECT_TRUE(qvx_qt_compareFileName(QString("ÄB").utf16(), QString("äb").utf16()));

    // From here on the names belong to real files. The two spellings of `model.dat` are two files
    // only where the file system keeps letter case apart, which this part needs. Each temporary
    // stream closes at the end of its statement, so the files are complete before they are
    // compared.
    const fs::path folder = fs::temp_directory_path() / "case";
    fs::create_directories(folder);
    std::ofstream(folder / "Model.dat") << "upper";
    std::ofstream(folder / "model.dat") << "lower";
    const QString base = QString::fromStdString(folder.string());
    EXPECT_FALSE(qvx_qt_compareFileName(base + "/Model.dat", base + "/model.dat"));
    // No file is called `case\model.dat` here, so the backslash is read as a separator and both
    // names lead to the same file.
    EXPECT_TRUE(qvx_qt_compareFileName(base + "/model.dat", base + "\\model.dat"));
    fs::create_directories(folder / "x");
    std::ofstream(folder / "x" / "Beam.dat") << "in the folder";
    // On this platform a backslash is an ordinary character in a file name, so this makes a file
    // beside the folder `x`, not one inside it. Since it exists exactly as written, the
    // comparisons below must keep it apart from `x/Beam.dat`, in the `QString` and the 16-bit form
    // alike.
    std::ofstream(folder / "x\\Beam.dat") << "beside it";
    EXPECT_FALSE(qvx_qt_compareFileName(base + "/x\\Beam.dat", base + "/x/Beam.dat"));
    EXPECT_FALSE(qvx_qt_compareFileName(QString(base + "/x\\Beam.dat").utf16(), QString(base + "/x/Beam.dat").utf16()));
    EXPECT_TRUE(qvx_qt_compareFileName(base + "/X\\Beam.dat", base + "/x\\beam.dat")) << "neither exists as written";

    // The whole name is matched, in any letter case: `con` answers 1, while `CONSOLE1`, which only
    // begins with it, answers 0. An empty name is answered like a device.
    for (const char* name : {"con", "CONOUT$", "CONIN$", "", "Nul"}) {
        EXPECT_EQ(qvx_qt_isReservedDeviceName(name), 1) << name;
    }
    for (const char* name : {"aux.txt", "COM5", "LPT5", "CONSOLE1"}) {
        EXPECT_EQ(qvx_qt_isReservedDeviceName(name), 0) << name;
    }
    EXPECT_FALSE(qvx_qt_hasDrive("C:/data"));
    EXPECT_TRUE(qvx_qt_hasWildcards("a?.txt"));
    // Square brackets are plain characters in a name, in step with the matching of `r[1].dat` in
    // the file tests below.
    EXPECT_FALSE(qvx_qt_hasWildcards("a[1].txt"));
}

// Gives each test an emptied folder and short ways to fill and read it. The folder has a fixed
// name under the temporary folder, so tests of this fixture that share a temporary folder must run
// one after another.
class FileOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / "files";
        // Has to come before the folder is made: files left by an earlier test or run would change
        // the counts that the matching tests expect.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        base_ = QString::fromStdString(folder_.string());
    }
    // The stream is a temporary and closes before the function returns, so the text is on file for
    // the next call. An existing file is emptied first. A folder within `name` must already exist,
    // since opening a stream makes none.
    void write(const char* name, const char* text) { std::ofstream(folder_ / name) << text; }
    // Gives an empty text for a missing file too, so a test that expects an empty file has to
    // check separately that it exists.
    std::string read(const char* name) {
        std::ifstream stream(folder_ / name);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    QString at(const QString& name) { return base_ + "/" + name; }

    fs::path folder_;
    QString base_;
};

TEST_F(FileOperations, MatchOnlyStarAndQuestionMarkWithLetterCase) {
    for (const char* name : {"r1.dat", "r2.dat", "r3.dat", "R4.dat", "r[1].dat", ".r7.dat"}) {
        write(name, "x");
    }
    // A link and a folder whose names fit `r?.dat`: a pattern passes over both.
    fs::create_symlink(folder_ / "r1.dat", folder_ / "r5.dat");
    fs::create_directory(folder_ / "r6.dat");

    // Three are `r1`, `r2` and `r3`; `R4.dat` fails on letter case. For `*.dat` the six include
    // `R4.dat`, `r[1].dat` and the hidden `.r7.dat`, but again neither the link nor the folder.
    // Without a wildcard the folder `r6.dat` does count.
    EXPECT_EQ(qvx_qt_existFiles(at("r?.dat")), 3);
    EXPECT_EQ(qvx_qt_existFiles(at("*.dat")), 6);
    EXPECT_EQ(qvx_qt_existFiles(at("r[1].dat")), 1);
    EXPECT_EQ(qvx_qt_existFiles(at("r6.dat")), 1);
    EXPECT_EQ(qvx_qt_existFiles(at("")), 0);
    EXPECT_EQ(qvx_qt_existFiles(at("r1.dat").toUtf8().constData()), 1);
    EXPECT_EQ(qvx_qt_existFiles(at("R?.dat").utf16()), 1);

    // Were the brackets a set of characters, this would delete `r1.dat` and leave the file that
    // was named.
    EXPECT_EQ(qvx_qt_deleteFiles("\"" + at("r[1].dat") + "\""), 1);
    EXPECT_TRUE(fs::exists(folder_ / "r1.dat"));
    // Several names may be given with blanks between them; one that matches nothing adds nothing
    // to the count and doesn't stop the others.
    EXPECT_EQ(qvx_qt_deleteFiles(at("R*") + " " + at("none*")), 1);
    EXPECT_EQ(qvx_qt_deleteFiles(at("r*.dat")), 3);
    // `is_symlink` looks at the link itself. The file it points to has just been deleted, so
    // `exists` would follow it and answer false although the link is still there.
    EXPECT_TRUE(fs::is_symlink(folder_ / "r5.dat"));
    EXPECT_TRUE(fs::is_directory(folder_ / "r6.dat"));
}

TEST_F(FileOperations, MatchAStarInTheNameByAStarInThePattern) {
    // In `*b.dat` the star has to stand for `*a` to match this name. A matcher that first compares
    // equal characters could pair the two stars, go on to `b` against `a` and miss the file. For
    // `*a?.dat` the star stands for the name's own star and `?` for `b`.
    write("*ab.dat", "x");
    write("b.dat", "x");
    EXPECT_EQ(qvx_qt_existFiles(at("*b.dat")), 2);
    EXPECT_EQ(qvx_qt_existFiles(at("*a?.dat")), 1);
}

// A file name is bytes, and another program may have written one that is no UTF-8: given as those bytes it is found,
// a byte that is no part of a character is a character of its own for "?", and two such bytes are not taken for one.
TEST_F(FileOperations, FindsNamesThatAreNoUtf8ByTheirBytes) {
    // A `\x` escape runs on over all hexadecimal digits that follow. Here a dot, a star, a
    // question mark or another backslash ends it; a letter from a to f would have to go into a
    // separate literal.
    for (const char* name : {"a\xFF.txt", "a\xFF\xFE.txt", "\xC3\xA4.txt", "b.txt"}) {
        write(name, "x");
    }
    const std::string folder = folder_.string() + "/";
    const struct {
        const char* name;
        int found;
    } bytes[] = {{"a\xFF.txt", 1}, {"a\xFE.txt", 0}, {"a\xFE*", 0}, {"a\xFF*", 2}, {"a??.txt", 1}, {"?.txt", 2}};
    for (const auto& each : bytes) {
        // Written in hexadecimal because some of these names are not valid text to print.
        SCOPED_TRACE(QByteArray(each.name).toHex().toStdString());
        EXPECT_EQ(qvx_qt_existFiles((folder + each.name).c_str()), each.found);
    }
    EXPECT_EQ(qvx_qt_existFiles(at("?.txt")), 2);
    // The pattern is plain text, yet both files it finds have names that are no UTF-8. They must
    // be deleted by their original bytes, since a name turned into text and back might no longer
    // lead to them.
    EXPECT_EQ(qvx_qt_deleteFiles(at("a*")), 2);
    EXPECT_FALSE(fs::exists(folder_ / "a\xFF.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "b.txt"));
}

// Where the caller keeps a "\" as a character, "x\y" is a file of its own beside the folder "x".
TEST_F(FileOperations, CopyRenameAndSameFileKeepABackslashAsWrittenWhereAsked) {
    fs::create_directory(folder_ / "x");
    write("x/y", "slash");
    write("x\\y", "backslash");
    // Here the default reading turns the backslash into a separator although a file with that very
    // name exists. `qvx_qt_compareFileName` decides otherwise for such a pair.
    EXPECT_TRUE(qvx_qt_isSameFile(at("x\\y"), at("x/y"))) << "as a name a Windows program stored";
    EXPECT_FALSE(qvx_qt_isSameFile(at("x\\y"), at("x/y"), qvx_qt_as_written));
    EXPECT_TRUE(qvx_qt_isSameFile(at("x\\y"), at("x\\y"), qvx_qt_as_written));
    // The empty braces stand for the refusal callback, which must be passed to reach the last
    // argument. Had the backslash been taken for a separator, the copy would have read `slash`
    // from inside the folder.
    EXPECT_TRUE(qvx_qt_copyFile(at("x\\y"), at("a\\b"), true, {}, qvx_qt_as_written));
    EXPECT_EQ(read("a\\b"), "backslash");
    EXPECT_TRUE(qvx_qt_renameFile(at("a\\b"), at("x\\z"), false, qvx_qt_as_written));
    EXPECT_EQ(read("x\\z"), "backslash");
    EXPECT_FALSE(fs::exists(folder_ / "a\\b"));
    // The folder `x` must be untouched: a converted target name would have put the renamed file at
    // `x/z`.
    EXPECT_EQ(read("x/y"), "slash");
    EXPECT_FALSE(fs::exists(folder_ / "x" / "z"));
}

TEST_F(FileOperations, CopyAndRenameNeverLoseTheTargetOrTheSource) {
    write("source.txt", "new");
    write("target.txt", "old");
    EXPECT_FALSE(qvx_qt_copyFile(at("source.txt"), at("target.txt"), false));
    EXPECT_EQ(read("target.txt"), "old");
    // A source that can't be read must be noticed before the target is given up, even where
    // overwriting is allowed.
    EXPECT_FALSE(qvx_qt_copyFile(at("missing.txt"), at("target.txt"), true));
    EXPECT_EQ(read("target.txt"), "old");
    // Copying a file onto itself is refused, as opening it for writing would empty it before it
    // was read. The next call reaches the same file by a name with a backslash, so comparing the
    // two texts alone wouldn't catch it.
    EXPECT_FALSE(qvx_qt_copyFile(at("source.txt"), at("source.txt"), true));
    EXPECT_FALSE(qvx_qt_copyFile(at("source.txt"), base_ + "\\source.txt", true));
    EXPECT_EQ(read("source.txt"), "new");
    EXPECT_TRUE(qvx_qt_copyFile(at("source.txt"), at("target.txt"), true));
    EXPECT_EQ(read("target.txt"), "new");
    EXPECT_TRUE(qvx_qt_copyFile(at("source.txt"), at("fresh.txt"), false));
    EXPECT_EQ(read("fresh.txt"), "new");

    // The copy above left `new` in the target; with `old` back in place, the checks below can tell
    // a kept target from a replaced one.
    write("target.txt", "old");
    // Renaming to the same name succeeds with nothing to do, unlike copying. The source must not
    // be removed as an overwritten target.
    EXPECT_TRUE(qvx_qt_renameFile(at("source.txt"), at("source.txt"), true));
    EXPECT_EQ(read("source.txt"), "new");
    EXPECT_FALSE(qvx_qt_renameFile(at("source.txt"), at("target.txt"), false));
    EXPECT_FALSE(qvx_qt_renameFile(at("missing.txt"), at("target.txt"), true));
    EXPECT_EQ(read("target.txt"), "old");
    EXPECT_TRUE(qvx_qt_renameFile(at("source.txt"), at("target.txt"), true));
    EXPECT_EQ(read("target.txt"), "new");
    EXPECT_FALSE(fs::exists(folder_ / "source.txt"));
}

// An empty file is copied as an empty file, over an older target too.
TEST_F(FileOperations, CopiesAnEmptyFile) {
    write("empty.txt", "");
    write("target.txt", "old");
    EXPECT_TRUE(qvx_qt_copyFile(at("empty.txt"), at("fresh.txt"), false));
    // The older target is longer than the source, so any text left over from it would show.
    EXPECT_TRUE(qvx_qt_copyFile(at("empty.txt"), at("target.txt"), true));
    for (const char* name : {"fresh.txt", "target.txt"}) {
        ASSERT_TRUE(fs::exists(folder_ / name)) << name;
        EXPECT_EQ(read(name), "") << name;
    }
}

// A copy over a file its user made read-only leaves it as it was, also where the name is a link to it, with a
// refusal or without: renaming the copy over it would go round that protection wherever the folder may be written.
TEST(CopyFile, LeavesAFileThatTheCopierMayNotWriteAsItWas) {
    // Both giving files to another user and becoming that user take root's rights.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    // Must not be root's number, because root may write a file whatever its permission bits say.
    constexpr uid_t nobody = 65534;
    QTemporaryDir folder(QStringLiteral("/tmp/qvx-read-only-copy-XXXXXX"));
    const auto at = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    std::ofstream(QFile::encodeName(at("source.txt")).toStdString()) << "copied";
    std::ofstream(QFile::encodeName(at("protected.txt")).toStdString()) << "earlier";
    ASSERT_TRUE(QFile::link(at("protected.txt"), at("link.txt")));
    // `lchown` changes the link itself, where `chown` would follow it to `protected.txt`.
    for (const char* name : {"protected.txt", "source.txt", "link.txt"})
        ASSERT_EQ(::lchown(QFile::encodeName(at(name)).constData(), nobody, nobody), 0);
    // The copier owns the folder and so may create and rename files in it. That leaves the file's
    // own mode as the one obstacle, which is the case under test; it also lets the copier enter a
    // folder that `QTemporaryDir` opened to its owner alone.
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at("protected.txt")).constData(), 0444), 0);
    // Once with no callback, once with one that answers false; the copy has to fail either way.
    const std::function<bool(const QString&)> refusals[] = {{}, [](const QString&) { return false; }};
    for (const char* name : {"protected.txt", "link.txt"}) {
        for (const auto& refused : refusals) {
            SCOPED_TRACE(std::string(name) + (refused ? " with a refusal" : ""));
            // The rights are given up in a child, because a process that has dropped root this way
            // can't take it back for the remaining rounds.
            const pid_t copier = ::fork();
            ASSERT_GE(copier, 0);
            if (copier == 0) {
                // The group goes first: after `setuid` the process is no longer root and may not
                // change its group. Exit status 2 marks a failed change, 1 a copy that was made
                // and 0 one that was refused. `_exit` skips the destructors and exit handlers, so
                // the child can't remove the temporary folder its parent still uses.
                if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                    ::_exit(2);
                ::_exit(qvx_qt_copyFile(at("source.txt"), at(name), true, refused) ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(copier, &status, 0), copier);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy is refused";
            QFile kept(at("protected.txt"));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "earlier");
            // Reads the mode bits, which show whether the copier made the file writable on the
            // way; root could write it in any case.
            EXPECT_EQ(QFileInfo(at("protected.txt")).permissions() & QFileDevice::WriteOwner, 0);
            EXPECT_TRUE(QFileInfo(at("link.txt")).isSymLink());
            // The three are the source, the protected file and the link. Hidden names are listed
            // too, so a half-made copy under a dotted name would be counted.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3)
                << "nothing is left beside it";
        }
    }
}

TEST_F(FileOperations, SearchesFoldersInOrder) {
    fs::create_directories(folder_ / "one");
    fs::create_directories(folder_ / "two");
    std::ofstream(folder_ / "two" / "tool") << "x";
    std::ofstream(folder_ / "one" / "other") << "x";
    // The second folder ends with a separator, and the answer must still have just one before the
    // name.
    const QString list = at("one") + ";" + at("two/");
    EXPECT_EQ(qvx_qt_searchOnPath("tool", list), at("two/tool"));
    // A name that isn't found comes back as it was given, so this form doesn't report a miss by an
    // empty text.
    EXPECT_EQ(qvx_qt_searchOnPath("missing", list), "missing");
    EXPECT_EQ(qvx_qt_searchOnPath(at("one/other"), list), at("one/other"));

    // `PATH` separates its folders by colons, whereas a list passed by the caller uses semicolons.
    qputenv("PATH", (at("one") + ":" + at("two")).toLocal8Bit());
    EXPECT_EQ(qvx_qt_searchOnPath("tool"), at("two/tool"));
    // The 16-bit form writes its answer over the name, so the buffer needs room for a full path
    // and not just for the name. A null list means `PATH`. The pattern finds `tool`, but the
    // answer keeps the pattern behind the folder.
    Buffer found("t??l", 260);
    EXPECT_EQ(qvx_qt_searchOnPath(found.data(), nullptr), 1);
    EXPECT_EQ(found.text(), at("two/t??l"));
    Buffer missing("nothing", 260);
    EXPECT_EQ(qvx_qt_searchOnPath(missing.data(), list.utf16()), 0);
}

// A name found where its full name would not fit into the caller's buffer of 260 units is not answered cut: the
// search goes on to the next folder, and where none follows, nothing is found and the buffer keeps the name.
TEST_F(FileOperations, FindsNoNameThatItsBufferCannotHold) {
    fs::create_directories(folder_ / "two");
    std::ofstream(folder_ / "two" / "tool") << "x";
    QString deep = at("two");
    // Each round adds 7 characters that lead out of `two` and back in, so the path still names the
    // same folder but grows past what 260 units hold.
    while (deep.size() < 300) {
        deep += "/../two";
    }
    Buffer beyond("tool", 260);
    EXPECT_EQ(qvx_qt_searchOnPath(beyond.data(), QString(deep + ";" + at("two")).utf16()), 1);
    EXPECT_EQ(beyond.text().toStdString(), at("two/tool").toStdString());
    Buffer alone("tool", 260);
    EXPECT_EQ(qvx_qt_searchOnPath(alone.data(), deep.utf16()), 0);
    EXPECT_EQ(alone.text().toStdString(), "tool");
    // The `QString` form has no buffer to fill, so it answers with the long name, and the detours
    // in it stay as they were given.
    EXPECT_EQ(qvx_qt_searchOnPath("tool", deep).toStdString(), (deep + "/tool").toStdString());
}

// Reading a named pipe would wait for a writer that may never come.
TEST_F(FileOperations, TellsNoVersionOfWhatIsNoRegularFileWithoutWaiting) {
    ASSERT_EQ(mkfifo((folder_ / "program").c_str(), 0600), 0);
    // The link's target is relative and is looked up from the folder the link lies in.
    fs::create_symlink("program", folder_ / "link to program");
    fs::create_directory(folder_ / "folder");
    for (const char* name : {"program", "link to program", "folder"}) {
        SCOPED_TRACE(name);
        // Runs in a thread of its own so that a blocked read becomes a failure after five seconds
        // instead of hanging the test.
        auto version = std::async(std::launch::async, [&] { return qvx_qt_fileVersion(at(name)); });
        if (version.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the pipe for writing and closing it gives the reader its end of file.
            // Without this `get()` below would wait for good, as would the destructor of a future
            // that `std::async` returned.
            std::ofstream(folder_ / "program") << "";  // lets the waiting read go on
            ADD_FAILURE() << "waited for a writer";
        }
        EXPECT_EQ(version.get(), "");
    }
}

// A copy never waits on a named pipe that another program puts under the source's name while it copies, and
// what it copies is the source file's text whole.
TEST_F(FileOperations, CopiesNoPipeThatTakesTheSourcesName) {
    // The pipe may take the name at any moment, so a refused copy is as good as a whole one. What
    // fails is a copy reported as made whose text differs. Overwriting is allowed, so a `copy`
    // that is already there is no reason for a refusal.
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(folder_ / "source", "text", [&] {
        return !qvx_qt_copyFile(at("source"), at("copy"), true) || read("copy") == "text";
    });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a copy that is not the source's text";
}

TEST_F(FileOperations, TellsDatesTimesVersionsAndTheTemporaryFolder) {
    write("a.txt", "x");
    EXPECT_FALSE(qvx_qt_fileDateStr(at("a.txt")).isEmpty());
    // Accepts `9:05` or `14.07` with nothing behind the minutes, so it holds under a locale that
    // writes times without the half of the day. The other forms have their own test below.
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}[:.]\\d{2}$").match(qvx_qt_fileTimeStr(at("a.txt"))).hasMatch())
        << qvx_qt_fileTimeStr(at("a.txt")).toStdString();
    EXPECT_EQ(qvx_qt_fileVersion(at("a.txt")), "");
    EXPECT_EQ(qvx_qt_fileVersion(at("missing")), "");
    // A real library carries a version, which must equal the one this build was given; the text
    // file and the missing file above have none.
    EXPECT_EQ(qvx_qt_fileVersion(QVX_RUN_DIR "/libqvx_qt" QVX_RELEASE_SERIES_TEXT "_x64.so"), QVX_FILE_VERSION);

    qputenv("TMP", base_.toLocal8Bit());
    // The argument asks for a closing separator. The variable has none here, so it is added;
    // below, `TEMP` has one and false takes it away.
    EXPECT_EQ(qvx_qt_getTempPath(true), base_ + "/");
    EXPECT_EQ(qvx_qt_getDemoPath(true), base_ + "/Quorvex-Demo;");
    // Cleared so that the next answer can only come from `TEMP`.
    qunsetenv("TMP");
    qputenv("TEMP", (base_ + "/").toLocal8Bit());
    EXPECT_EQ(qvx_qt_getTempPath(false), base_);
    qunsetenv("TEMP");
    EXPECT_EQ(qvx_qt_getTempPath(false), QDir::tempPath());
    // Values that name no folder from the root are passed over, never taken as the working folder; nor is the root
    // itself, what an empty folder joined with a slash gives.
    for (const char* relative : {"temp", "./temp", "", "/", "//", "/.."}) {
        // Both variables get the bad value, so neither can supply a folder in place of the other.
        // The expected value doesn't move with them, as `QDir::tempPath` goes by `TMPDIR` on Unix.
        qputenv("TMP", relative);
        qputenv("TEMP", relative);
        EXPECT_EQ(qvx_qt_getTempPath(false), QDir::tempPath()) << relative;
    }
    // `fs::temp_directory_path` may read these variables too, so a value left here could move the
    // folder that the next `SetUp` empties.
    qunsetenv("TMP");
    qunsetenv("TEMP");
}

// The time of a change shows hours and minutes as the user's locale writes them, with the half of the day where it
// has one: 14:07 is never "2:07", and no hour stands alone. Each locale is the system's in a fresh process.
TEST_F(FileOperations, TellsTheTimeOfAChangeAsTheLocaleWritesHoursAndMinutes) {
    write("a.txt", "x");
    QFile file(at("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Qt sets a file time only on an open file. The nine seconds are there to show up if the
    // answer contained more than hours and minutes.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
    file.close();
    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {{"C", "14:07"},
                 {"de_DE.UTF-8", "14:07"},
                 {"fi_FI.UTF-8", "14.07"},
                 {"en_US.UTF-8", "2:07 PM"},
                 {"ko_KR.UTF-8", "오후 2:07"},
                 {"fr_CA.UTF-8", "14 h 07"}};
    // In this style the child starts the test program anew and runs this test up to its own
    // `EXPECT_EXIT`, including `SetUp`. Qt therefore meets the locale at its start, where a plain
    // fork would inherit whatever the parent had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray before = qgetenv("LC_ALL");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.locale);
        // Set before the child is started, which inherits it.
        qputenv("LC_ALL", each.locale);
        // The child reports by its exit status, 0 for the expected text. What it prints to the
        // error stream appears in the message of a failed check and shows the text that came
        // instead.
        EXPECT_EXIT(
            {
                const QString shown = qvx_qt_fileTimeStr(at("a.txt"));
                std::fprintf(stderr, "shown \"%s\"\n", shown.toUtf8().constData());
                std::exit(shown == QString::fromUtf8(each.shown) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // `qgetenv` gives a null array for a variable that isn't set, as opposed to one set to
    // nothing, so the earlier state is put back exactly.
    if (before.isNull()) {
        qunsetenv("LC_ALL");
    } else {
        qputenv("LC_ALL", before);
    }
}

}  // namespace
