#include <gtest/gtest.h>
#include <qvx/q/testkit/file_size_limit.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr rlim_t full_disk_bytes = 512;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(SaveWhole, ReplacesTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("list.txt");
    writeFile(path, "earlier");
    EXPECT_EQ(qvx_qt_saveWhole(path, "later"), std::nullopt);
    EXPECT_EQ(contentsOf(path), "later");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});
}

// A program of root that saves another user's file, in a folder of theirs, leaves the file theirs, as its owner and
// group were: else that user could no longer save it.
TEST(SaveWhole, LeavesAnotherUsersFileTheirsWhenRootSavesIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may give a file to another user";
    constexpr uid_t nobody = 65534;
    QTemporaryDir folder;
    const QString path = folder.filePath("list.txt");
    writeFile(path, "earlier");
    for (const QString& each : {folder.path(), path})
        ASSERT_EQ(::chown(QFile::encodeName(each).constData(), nobody, nobody), 0);
    EXPECT_EQ(qvx_qt_saveWhole(path, "later"), std::nullopt);
    EXPECT_EQ(contentsOf(path), "later");
    struct stat saved {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &saved), 0);
    EXPECT_EQ(saved.st_uid, nobody);
    EXPECT_EQ(saved.st_gid, nobody);
}

// A small content stays in the save file's buffer until the commit; a large one is written at once, and what
// the disk leaves of one just larger than the buffer fits the buffer again.
TEST(SaveWhole, KeepsTheEarlierFileAndSaysWhyWhenTheDiskIsFull) {
    for (const int size : {600, 16'800, 100'000}) {
        SCOPED_TRACE(size);
        QTemporaryDir folder;
        const QString path = folder.filePath("list.txt");
        writeFile(path, "earlier");
        std::optional<QString> failure;
        {
            const qvx::q::testkit::FileSizeLimit full_disk(full_disk_bytes);
            failure = qvx_qt_saveWhole(path, QByteArray(size, 'x'));
        }
        EXPECT_EQ(failure, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(contentsOf(path), "earlier");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")})
            << "nothing is left beside it";
    }
}

TEST(SaveWhole, SaysWhyAFileCannotBeMade) {
    QTemporaryDir folder;
    const std::optional<QString> failure = qvx_qt_saveWhole(folder.filePath("missing/list.txt"), "text");
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
}

// A save file is renamed over its target: a named pipe, a link to one or a folder would be put out of place
// for good. Each is refused with a reason before anything is written, and stays as it was.
TEST(SaveWhole, RefusesATargetThatIsThereButNoRegularFile) {
    QTemporaryDir folder;
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("pipe", folder.filePath("link to pipe")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    const std::pair<const char*, std::filesystem::file_type> targets[] = {
        {"pipe", std::filesystem::file_type::fifo},
        {"link to pipe", std::filesystem::file_type::fifo},
        {"folder", std::filesystem::file_type::directory},
    };
    for (const auto& [name, type] : targets) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        EXPECT_EQ(qvx_qt_saveWhole(path, "text"), "Could not replace " + path + ", which is no regular file.");
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("text");
            EXPECT_FALSE(qvx_qt_commitWhole(file));
        }
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(path).toStdString()).type(), type);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"folder", "link to pipe", "pipe"}))
        << "nothing is left beside";
}

}  // namespace
