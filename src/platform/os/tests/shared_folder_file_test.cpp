#include "qvx/os/shared_folder_file.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <test_files.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

namespace qvx::os {
namespace {

std::string contents_of(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string repeated(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result.append(text);
    }
    return result;
}

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string result;
    for (const std::string_view part : parts) {
        result.append(part);
    }
    return result;
}

// A name of the longest a file may have, with an extension past half of it, found no room beside it: nothing was
// written. Every name of that length now gets a new name that fits, cut between whole characters.
TEST(WriteNewBeside, FitsTheNewNameOfAnyLongNameBetweenWholeCharacters) {
    const auto folder = testing::fresh_folder("write_new_beside_long_names");
    struct Case {
        std::string name;
        std::string kept_extension;
    };
    const std::string umlauts = repeated("ü", 125);
    const Case cases[] = {
        {"report.log", ".log"},
        {joined({umlauts, ".log"}), ".log"},
        {joined({repeated("a", 54), ".", repeated("e", 200)}), ""},
        {joined({"a.", umlauts, "x"}), ""},
        {repeated("n", 255), ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name.size());
        const std::filesystem::path written = write_new_beside(folder / item.name, "bytes\n");
        const std::string name = written.filename().string();
        EXPECT_EQ(written.parent_path(), folder);
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(contents_of(written), "bytes\n");
        EXPECT_THAT(name, ::testing::EndsWith(item.kept_extension));
        EXPECT_EQ(std::count(name.begin(), name.end(), '\xc3'), std::count(name.begin(), name.end(), '\xbc'));
        struct stat status {};
        ASSERT_EQ(::stat(written.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

}  // namespace
}  // namespace qvx::os
