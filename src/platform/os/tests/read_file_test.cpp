/*
 * Checks that reading a file gives all its bytes, or no value where there is no readable regular
 * file. An empty file and a missing one must stay distinct: the first gives an empty string, the
 * second nullopt.
 */
#include "qvx/os/read_file.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "child_helpers.h"

namespace qvx::os {
namespace {

using testing::fresh_folder;

TEST(ReadFile, ReadsRegularFilesWholeAndThroughLinks) {
    const auto folder = fresh_folder();
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 4 letters, 2 line end bytes, the zero and 4 letters make 11.
    const std::string bytes("line\r\n\0tail", 11);
    std::ofstream(folder / "plain.txt", std::ios::binary) << bytes;
    std::filesystem::create_symlink(folder / "plain.txt", folder / "link.txt");
    testing::touch(folder / "empty.txt");
    EXPECT_EQ(read_file_contents(folder / "plain.txt"), bytes);
    EXPECT_EQ(read_file_contents(folder / "link.txt"), bytes);
    EXPECT_EQ(read_file_contents(folder / "empty.txt"), std::string());
    // That is 196625 bytes, which is no multiple of 64 KiB, so a reader working in blocks of such
    // a size must also handle a short last one.
    const std::string large(3 * 64 * 1024 + 17, 'x');
    std::ofstream(folder / "large.txt", std::ios::binary) << large;
    EXPECT_EQ(read_file_contents(folder / "large.txt"), large);
}

TEST(ReadFile, AnswersNothingWhereNoReadableFileStands) {
    const auto folder = fresh_folder();
    std::filesystem::create_directory(folder / "folder.style");
    std::filesystem::create_symlink(folder / "gone.style", folder / "dangling.style");
    // No one writes to this pipe, so a plain blocking open for reading would wait here without
    // end.
    ASSERT_EQ(mkfifo((folder / "pipe.style").c_str(), 0600), 0);
    std::ofstream(folder / "locked.style") << "secret";
    std::filesystem::permissions(folder / "locked.style", std::filesystem::perms::none);
    for (const char* name : {"missing.style", "folder.style", "dangling.style", "pipe.style", "locked.style"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "locked.style" && geteuid() == 0)
            continue;  // the superuser reads any file
        EXPECT_EQ(read_file_contents(folder / name), std::nullopt);
    }
}

// Such files tell no size beforehand.
TEST(ReadFile, ReadsFilesThatTheKernelMakesOnReading) {
    // The kernel reports size 0 for this file, so a reader that trusted the size would return an
    // empty text.
    EXPECT_THAT(read_file_contents("/proc/self/stat"), ::testing::Optional(::testing::Not(::testing::IsEmpty())));
}

}  // namespace
}  // namespace qvx::os
