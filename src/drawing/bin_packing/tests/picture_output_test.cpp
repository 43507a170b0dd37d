/*
 * Tests the output of packing results as PNG files, as a scene and in a dialog. The Draw tests
 * call draw and then look into the temporary folder, where a picture is called refMatte_, the
 * sheet number, _ID_ and a piece's name; many of them clear that folder of pictures first, because
 * they count what they find. Others change the environment, the umask, the working folder or the
 * file size limit, which belong to the whole process, and put them back afterwards. Messages are
 * read from captured standard error, which depends on the console output that main turns on.
 */
#include "qvx/bin_packing/picture_output.h"

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <limits>

#include "mesa_driver.h"
#include "qt_tests.h"
#include "qvx/bin_packing/bin_packing.h"
#include "qvx/gs/vg/nanovg_widget.h"
#include "qvx/log/log.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "sample_pieces.h"
#include "scoped_variables.h"
#include "sheet_runs.h"

namespace qvx::bin_packing {
namespace {

const ReferenceRectangle sample_sheet{0, 0, 0, sample_sheet_width, sample_sheet_height, false};

std::vector<RectsOutput> sample_result() {
    std::vector<Rectangle> pieces = sample_pieces();
    return pack(Width(sample_sheet_width), Height(sample_sheet_height), pieces);
}

// Asks for the temporary folder anew on each call, so it follows TEMP and TMPDIR while a test has
// them changed.
QStringList pictures() {
    return QDir(QDir::tempPath()).entryList({"refMatte_*.png"}, QDir::Files, QDir::Name);
}

void remove_pictures() {
    for (const QString& name : pictures()) {
        QDir(QDir::tempPath()).remove(name);
    }
}

TEST(Draw, WritesOnePictureOfEachSheet) {
    remove_pictures();
    draw(sample_sheet.width, sample_sheet.height, sample_result());
    const QStringList written = pictures();
    // One picture for each of the sheets 0 to 49 that the sample needs.
    ASSERT_EQ(written.size(), 50);
    for (const QString& name : written) {
        // The reader takes format and size from the file's content, so an empty or broken file
        // under the right name fails here.
        QImageReader reader(QDir(QDir::tempPath()).filePath(name));
        EXPECT_EQ(reader.format(), "png") << name.toStdString();
        EXPECT_EQ(reader.size(), QSize(383, 999)) << name.toStdString();
    }
    // Piece "35" has the largest area, 2.3 x 6.0 = 13.8, so it is packed first and takes sheet 0
    // for itself, giving the picture its name.
    EXPECT_TRUE(written.contains("refMatte_0_ID_35.png"));
}

TEST(Draw, KeepsPieceNamesOutOfThePath) {
    remove_pictures();
    // The fields are sheet, x, y, z, name, width and height. A slash, a backslash and a line break
    // each have to become an underscore, while the dots may stay once no separator follows them.
    const std::vector<RectsOutput> result = {
        {0, 0, 0, 0, "../x", 1, 1}, {1, 0, 0, 0, "a\\b\nc", 1, 1}, {2, 0, 0, 0, std::string(400, 'n'), 1, 1}};
    draw(2, 2, result);
    const QStringList written = pictures();
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(written.contains("refMatte_0_ID_.._x.png"));
    EXPECT_TRUE(written.contains("refMatte_1_ID_a_b_c.png"));
    // The long name is cut so that the whole file name has 255 bytes, the usual limit of a Linux
    // file system: 14 for "refMatte_2_ID_", 237 for the name and 4 for ".png".
    EXPECT_EQ(written.filter("refMatte_2_ID_nnn").front().toUtf8().size(), 255);
    EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath("../x.png")));
}

TEST(Draw, CutsLongNamesPromptlyBetweenWholeCharacters) {
    remove_pictures();
    std::string faces;
    for (int i = 0; i < 100; ++i) {
        faces += "\xF0\x9F\x98\x80";  // four bytes, two UTF-16 units each
    }
    const auto started = std::chrono::steady_clock::now();
    // The faces take 400 bytes and the "x" before them one more. Of the 237 bytes left for a name,
    // "x" and 59 faces use 1 + 4 * 59 = 237, so a cut has to count bytes but fall between
    // characters.
    draw(2, 2, {{0, 0, 0, 0, std::string(300000, 'n'), 1, 1}, {1, 0, 0, 0, "x" + faces, 1, 1}});
    // Shortening 300,000 characters one at a time and measuring the rest after each step would not
    // finish in this time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    const QStringList written = pictures();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.filter("refMatte_0_ID_nnn").front().toUtf8().size(), 255);
    const QString cut = written.filter("refMatte_1_ID_x").front();
    EXPECT_LE(cut.toUtf8().size(), 255);
    // Half of a character left at the cut would be decoded as the replacement character.
    EXPECT_FALSE(cut.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(cut.endsWith(QString::fromUtf8("\xF0\x9F\x98\x80.png")));
}

// Also a sheet so thin beside its length that its picture would be less than a pixel across.
TEST(Draw, DrawsNothingOverAnEarlierPictureForASheetWithoutSize) {
    const QString earlier = QDir(QDir::tempPath()).filePath("refMatte_0_ID_a.png");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Some pairs are positive and finite but still have no usable picture. The longer side gets
    // 1000 pixels, so 3000 x 2.9 would be 1000 * 2.9 / 3000 = 0.97 pixels high. For 1e-320 a scale
    // of 1000 / 1e-320 overflows to infinity, and so does the ratio of 1e308 to 1e-308.
    const struct {
        double width;
        double height;
    } sheets[] = {{-2, -2},  {-2.3, -6},       {0, 0},       {0, 5},          {-5, 3},       {nan, 2},   {2, inf},
                  {-inf, 4}, {1e-320, 1e-320}, {1000, 1e-6}, {1e308, 1e-308}, {4.9e-324, 1}, {3000, 2.9}};
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(::testing::Message() << sheet.width << " x " << sheet.height);
        remove_pictures();
        {
            // The inner block closes the file, so its content is on disk before draw runs.
            QFile file(earlier);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        ::testing::internal::CaptureStderr();
        draw(sheet.width, sheet.height, {{0, 0, 0, 0, "a", 1, 1}});
        const std::string said = ::testing::internal::GetCapturedStderr();
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "earlier");
        // The old file has to be the one picture there: nothing may be added under another name
        // either.
        EXPECT_EQ(pictures(), QStringList{"refMatte_0_ID_a.png"});
        EXPECT_NE(said.find("No packing pictures of a sheet of"), std::string::npos) << said;
    }
    remove_pictures();
}

// Pictures go to TEMP, else TMPDIR, where either names a folder from the root, else to /tmp: never into the working
// folder, whatever folder a relative value names there, nor at the root.
TEST(Draw, NeverWritesIntoTheWorkingFolderOrAtTheRoot) {
    const QTemporaryDir working;
    const QTemporaryDir named;
    ASSERT_TRUE(QDir(working.path()).mkdir("pictures"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    // The table below keeps pointers into this array, so it has to live as long as the loop.
    const QByteArray own = QFile::encodeName(named.path());
    // The process number keeps the picture apart from those of other runs, since some cases write
    // to the real /tmp.
    const QString piece = QStringLiteral("w%1").arg(QCoreApplication::applicationPid());
    const QString picture = "refMatte_0_ID_" + piece + ".png";
    // A null pointer stands for an unset variable. TEMP is asked first; a relative, empty or
    // missing folder there passes the choice on to TMPDIR, and then to /tmp. "pictures" does exist
    // in the working folder, so a relative value would find a place to write if it were followed.
    const struct {
        const char* temp;
        const char* tmpdir;
        QString expected;
    } cases[] = {
        {nullptr, nullptr, "/tmp"},
        {"", "", "/tmp"},
        {"pictures", "./pictures", "/tmp"},
        {"/nonexistent/folder", own.constData(), named.path()},
        {"pictures", own.constData(), named.path()},
        {"", own.constData(), named.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.temp ? c.temp : "(unset)") + ", " + (c.tmpdir ? c.tmpdir : "(unset)"));
        {
            // The variables are changed for the drawing alone and are back before the results are
            // looked at.
            const qvx::testing::ScopedVariables variables{{"TEMP", c.temp}, {"TMPDIR", c.tmpdir}};
            draw(2, 2, {{0, 0, 0, 0, piece.toStdString(), 1, 1}});
        }
        // Removing succeeds just when the picture is there, so this line both checks the place and
        // cleans it up.
        EXPECT_TRUE(QDir(c.expected).remove(picture));
        EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"pictures"});
        EXPECT_TRUE(QDir(working.path() + "/pictures").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_FALSE(QFileInfo::exists("/" + picture));
        QFile::remove("/" + picture);
    }
    // The working folder is a temporary one that is deleted at the end of the test, so the process
    // has to leave it first.
    QDir::setCurrent(previous);
    EXPECT_FALSE(QFileInfo::exists("/nonexistent/folder"));
}

TEST(Draw, KeepsAnEarlierPictureWhenTheDiskIsFullAndSaysSo) {
    remove_pictures();
    const QDir folder(QDir::tempPath());
    const QString earlier = folder.filePath("refMatte_0_ID_a.png");
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    ::testing::internal::CaptureStderr();
    {
        // A picture of 1000 x 1000 pixels does not fit into 512 bytes, so writing fails partway.
        // The limit ends with this block, before the checks begin.
        const q::testkit::FileSizeLimit full_disk(512);
        draw(2, 2, {{0, 0, 0, 0, "a", 1, 1}});
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "earlier");
    // The leading star and the Hidden filter also find a half-written file with a prefix or a dot
    // before the name.
    EXPECT_EQ(folder.entryList({"*refMatte_0_ID_a*"}, QDir::Files | QDir::Hidden), QStringList{"refMatte_0_ID_a.png"})
        << "nothing is left beside it";
    EXPECT_NE(said.find("Could not save the packing picture " + earlier.toStdString()), std::string::npos) << said;
}

// A picture drawn again over an earlier one keeps the access its owner gave it, whatever the umask: a private one
// stays private, a group's stays writable by the group.
TEST(Draw, KeepsTheAccessOfAnEarlierPicture) {
    remove_pictures();
    const QByteArray earlier = QFile::encodeName(QDir(QDir::tempPath()).filePath("refMatte_0_ID_a.png"));
    // With this umask a newly created file would normally get 0666 less 022 = 0644, which would
    // open the private picture to others and take the group's write access from the shared one.
    // Both modes therefore fail if the access is not carried over.
    const mode_t umask_before = ::umask(022);
    for (const mode_t mode : {0600, 0660}) {
        SCOPED_TRACE(mode);
        {
            QFile file(QFile::decodeName(earlier));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        ASSERT_EQ(::chmod(earlier.constData(), mode), 0);
        draw(2, 2, {{0, 0, 0, 0, "a", 1, 1}});
        EXPECT_TRUE(QImageReader(QFile::decodeName(earlier)).canRead());
        struct stat drawn {};
        ASSERT_EQ(::stat(earlier.constData(), &drawn), 0);
        // The mask drops the file type and keeps the permission bits together with the set-id and
        // sticky bits.
        EXPECT_EQ(drawn.st_mode & 07777, mode);
        ::unlink(earlier.constData());
    }
    ::umask(umask_before);
}

// The temporary folder of the pictures, made shared as the system's is (every user writes, the sticky bit set),
// for the time of a test.
class SharedTemporaryFolder {
  public:
    // QTemporaryDir makes a folder for its owner alone, so the access has to be widened
    // afterwards.
    SharedTemporaryFolder() { ::chmod(QFile::encodeName(folder_.path()).constData(), 01777); }
    QDir dir() const { return QDir(folder_.path()); }

  private:
    // Declared before variables_, whose initialiser needs the path. Destruction runs the other way
    // round: the variables are restored first, and then the folder is deleted.
    QTemporaryDir folder_;
    qvx::testing::ScopedVariables variables_{{"TEMP", QFile::encodeName(folder_.path()).constData()},
                                             {"TMPDIR", QFile::encodeName(folder_.path()).constData()}};
};

// A file that cannot be opened reads as empty, which fails a comparison with the expected text
// instead of passing unnoticed.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of this user's that a link at a picture's name leads to.
QString victim_file(const QTemporaryDir& own) {
    // Returns an empty path if the five bytes could not be written.
    const QString victim = QDir(own.path()).filePath("settings.ini");
    QFile file(victim);
    return file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5 ? victim : QString();
}

// A link of this user's own under a picture's name is replaced by the picture, never followed.
TEST(Draw, ReplacesItsOwnLinkUnderAPicturesNameWithoutFollowingIt) {
    const SharedTemporaryFolder shared;
    const QTemporaryDir own;
    const QString victim = victim_file(own);
    const QString picture = shared.dir().filePath("refMatte_0_ID_a.png");
    // The link stands at `picture` and leads to `victim`, so writing through it would replace
    // "mine".
    ASSERT_TRUE(QFile::link(victim, picture));
    draw(2, 2, {{0, 0, 0, 0, "a", 1, 1}});
    EXPECT_EQ(read_all(victim), "mine\n") << "drawn through the link";
    EXPECT_FALSE(QFileInfo(picture).isSymLink());
    EXPECT_EQ(QImageReader(picture).size(), QSize(1000, 1000));
}

// Another user may put a link, a file, a pipe or a folder under a picture's fixed name in the shared temporary folder
// beforehand: the picture must neither be drawn through the link over a file of this user's nor into their entry, and
// still be found beside it under a name of the same pattern.
TEST(Draw, LeavesAnotherUsersEntryUnderAPicturesNameAndDrawsBesideIt) {
    // Giving a file to another user needs root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make entries of another user";
    }
    const passwd* other = ::getpwnam("u4002");
    // Without that account a plain number will do, as changing an owner does not require the user
    // to exist.
    const uid_t other_user = other != nullptr ? other->pw_uid : 65534;
    const QTemporaryDir own;
    const QString victim = victim_file(own);
    // Each entry plants one kind of obstacle at the path `at`. The last one has a name already at
    // the limit of 255 bytes, so the suffix of seven characters for the second picture fits only
    // if the name is shortened.
    const struct {
        const char* what;
        std::string piece;
        bool (*plant)(const QString& at, const QString& victim);
    } planted[] = {
        {"a link", "a", [](const QString& at, const QString& to) { return QFile::link(to, at); }},
        {"a file", "a",
         [](const QString& at, const QString&) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write("theirs\n") == 7;
         }},
        {"a pipe", "a", [](const QString& at, const QString&) { return ::mkfifo(QFile::encodeName(at), 0666) == 0; }},
        {"a folder", "a", [](const QString& at, const QString&) { return QDir().mkdir(at); }},
        {"a link under a name of 255 bytes", std::string(300, 'n') + "\xC3\xA9",
         [](const QString& at, const QString& to) { return QFile::link(to, at); }},
    };
    for (const auto& each : planted) {
        SCOPED_TRACE(each.what);
        const SharedTemporaryFolder shared;
        // A first drawing in the empty folder shows which name draw picks, cut if need be; the
        // obstacle then goes under exactly that name.
        draw(2, 2, {{0, 0, 0, 0, each.piece, 1, 1}});
        const QStringList plain = shared.dir().entryList({"refMatte_0_ID_*.png"}, QDir::Files);
        ASSERT_EQ(plain.size(), 1);
        const QString name = shared.dir().filePath(plain.front());
        ASSERT_TRUE(QFile::remove(name));
        ASSERT_TRUE(each.plant(name, victim));
        // lchown changes the link itself; chown would follow it and give away the victim file.
        ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), other_user, other_user), 0);
        const QFileInfo before(name);

        ::testing::internal::CaptureStderr();
        draw(2, 2, {{0, 0, 0, 0, each.piece, 1, 1}});
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(read_all(victim), "mine\n") << "drawn through the other user's link";
        const QFileInfo after(name);
        struct stat status {};
        // lstat looks at the entry under the name, not at what a link leads to, so the owner
        // checked is that of the planted link.
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, other_user);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.symLinkTarget(), before.symLinkTarget());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.isDir(), before.isDir());
        // Reading is limited to a regular file, because opening a pipe that nobody writes to would
        // block the test. isFile alone is also true for a link to a file, hence the second
        // condition.
        if (after.isFile() && !after.isSymLink()) {
            EXPECT_EQ(read_all(name), "theirs\n") << "drawn into the other user's file";
        }
        // The picture beside the obstacle keeps the pattern and ends in a dash and six characters,
        // such as refMatte_0_ID_a-Xy12Zw.png. The planted names do not match this.
        const QStringList beside = pictures().filter(QRegularExpression("-\\w{6}\\.png$"));
        // On failure the whole folder is printed; the System filter includes pipes and broken
        // links.
        ASSERT_EQ(beside.size(), 1) << qPrintable(shared.dir().entryList(QDir::AllEntries | QDir::System).join(' '));
        const QString drawn = shared.dir().filePath(beside.front());
        EXPECT_EQ(QImageReader(drawn).size(), QSize(1000, 1000)) << drawn.toStdString();
        EXPECT_LE(QFileInfo(drawn).fileName().toUtf8().size(), 255);
        EXPECT_EQ(QFileInfo(drawn).ownerId(), ::geteuid());
        ASSERT_EQ(::stat(QFile::encodeName(drawn).constData(), &status), 0);
        // In a folder shared with others, the picture under the new name is readable and writable
        // by its owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        // The message has to give the full new path, since the user would look for the picture
        // under the usual name.
        EXPECT_NE(said.find("The packing picture went to " + drawn.toStdString()), std::string::npos) << said;
    }
}

TEST(SheetRuns, SplitsAtEveryChangeOfSheet) {
    const std::vector<RectsOutput> result = {
        {0, 0, 0, 0, "a", 1, 1}, {0, 0, 0, 0, "b", 1, 1}, {1, 0, 0, 0, "c", 1, 1}, {0, 0, 0, 0, "d", 1, 1}};
    const auto runs = sheet_runs(result);
    // Sheet 0 comes up twice with sheet 1 between, and gives two runs: entries are split where the
    // number changes and not gathered by number.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(runs[2].front().name, "d");
    EXPECT_TRUE(sheet_runs({}).empty());
}

TEST(DistributionGroup, PutsSheetZeroAloneInTheFirstRow) {
    std::vector<RectsOutput> result;
    for (std::int32_t sheet = 0; sheet < 10; ++sheet) {
        result.push_back({sheet, 0.5, 1, 0, std::to_string(sheet), 1, 2});
    }
    // A 2 x 4 sheet makes the steps 1.3 * 2 = 2.6 across and 1.3 * 4 = 5.2 down.
    const gs::vg::Group group = distribution_group({0, 0, 0, 2, 4, false}, result);
    // Each sheet: its own rectangle, then a piece, its corner mark and its label.
    ASSERT_EQ(group.paths.size(), 40u);
    // With one piece per sheet there are four paths for each, so every fourth path is a sheet's
    // own rectangle.
    const auto sheet_origin = [&](int sheet) { return group.paths[4 * sheet].rect->origin; };
    EXPECT_EQ(sheet_origin(0), (gs::vg::Point{0, 0}));
    EXPECT_EQ(sheet_origin(1), (gs::vg::Point{0, 5.2f}));
    // Sheet 8 is the eighth in its row, seven steps from the left. The offset is a sum of seven
    // additions, so it is compared with room for rounding.
    EXPECT_FLOAT_EQ(sheet_origin(8).x, 7 * 2.6f);
    EXPECT_EQ(sheet_origin(9), (gs::vg::Point{0, 10.4f}));
    const gs::vg::Path& label = group.paths[3];
    EXPECT_EQ(label.text->text, "0");
    // The piece's x of 0.5 plus the label inset of 0.125.
    EXPECT_FLOAT_EQ(label.text->position.x, 0.625f);
    EXPECT_FLOAT_EQ(label.text->size, 0.2f);
    // Index 1 is the black pattern for labels.
    EXPECT_EQ(label.pattern, 1);
}

TEST(ShowPictureOutput, ShowsTheSheetsInTheViewer) {
    ShowPictureOutput output;
    QImage shown;
    {
        // Set up before the dialog is shown, because the callback inspects the dialog while it is
        // open and closes it at the end.
        const qvx::testing::ModalAnswer look([&shown](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Quorvex: Mattenschneideskizze");
            auto* viewer = dialog->findChild<gs::vg::NanoVGWidget*>();
            ASSERT_NE(viewer, nullptr);
            // The viewer has to be on screen before its framebuffer is worth grabbing.
            ASSERT_TRUE(qvx::testing::exposed(viewer));
            shown = viewer->grabFramebuffer();
            dialog->close();
        });
        output.show_distribution(sample_sheet, sample_result());
    }
    // Still null if the callback did not run or stopped at one of its assertions, which end the
    // callback and not the test.
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(shown.width(), 1000);
    // The screenshot is kept just when the variable names a folder, for looking at the dialog by
    // eye.
    if (const QByteArray folder = qgetenv("QVX_SCREENSHOT_DIR"); !folder.isEmpty()) {
        shown.save(QDir(QString::fromUtf8(folder)).filePath("packing_dialog.png"));
    }
}

}  // namespace
}  // namespace qvx::bin_packing

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    // Qt needs the application object before any widget, so it is made before the tests run and
    // lives until they are done.
    QApplication application(argc, argv);
    qvx::log::enable_console_output(qvx::log::severity_level(2));
    return qvx::testing::run_qt_tests(argc, argv);
}
