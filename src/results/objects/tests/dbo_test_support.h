#pragma once

// What the tests of the flat functions share: a fresh core library, and test QDB files written by
// `QdbFixture` and opened under the lowest free index.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <qvx/q/databases.h>
#include <qvx/q/testkit/fresh_process.h>
#include <qvx/q/testkit/record_builder.h>
#include <qvx/q/text.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <bit>
#include <filesystem>
#include <string>
#include <variant>

namespace qvx::dbo::test {

using q::Record;
using q::Word;
using q::testkit::RecordBuilder;
using results::testkit::QdbFixture;

inline Word real_word(float value) {
    return std::bit_cast<Word>(value);
}

/// Four characters packed into one word.
inline Word text_word(const std::string& text) {
    Word word = q::blank_word;
    q::pack_text(text, 4, std::span<Word>(&word, 1));
    return word;
}

class DboTest : public ::testing::Test {
  protected:
    DboTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-dbo.XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    ~DboTest() override {
        q::databases().reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    /// Writes the fixture into a file of its own and opens it: the database index.
    int open(const QdbFixture& fixture) {
        const auto path = next_path();
        fixture.write(path);
        const auto opened = q::databases().open(path, q::Access::read_write);
        EXPECT_TRUE(std::holds_alternative<int>(opened));
        return std::get<int>(opened);
    }

    std::filesystem::path next_path() { return folder_ / ("results" + std::to_string(++files_) + ".qdb"); }

    q::Database& database(int index) { return *q::databases().find(index); }

    q::testkit::FreshProcess process_;

  private:
    std::filesystem::path folder_;
    int files_ = 0;
};

}  // namespace qvx::dbo::test
