#pragma once

// What the tests of the flat functions share: a fresh core library, and test QDB files written by
// `QdbFixture` and opened under the lowest free index.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sqlite3.h>

#include <qvx/q/databases.h>
#include <qvx/q/testkit/faults.h>
#include <qvx/q/testkit/fresh_process.h>
#include <qvx/q/testkit/other_program.h>
#include <qvx/q/testkit/record_builder.h>
#include <qvx/q/text.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <bit>
#include <filesystem>
#include <functional>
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

/// The action table's entries whose actions `add_stored_actions` stores.
namespace stored_actions {
inline constexpr int q_a = 50;
inline constexpr int g = 2;
}  // namespace stored_actions

/// The project's design record (country 44) and its action list's standard entry.
inline void add_design_code(QdbFixture& fixture) {
    results::records::DesignCodeRecord design{};
    design.country = 44;
    design.identifier_code = -1;
    fixture.design_record(design).standard_entry();
}

/// The design code of `add_design_code` with the own records of the actions "Q_A" and "G", which name the
/// action table's entries `stored_actions`.
inline void add_stored_actions(QdbFixture& fixture) {
    add_design_code(fixture);
    fixture.action("Q_A", results::testkit::action_record("Q_A", {1.5f, 0.0f, 0.7f, 0.5f, 0.3f, 0.0f, 1.0f}));
    fixture.action("G", results::testkit::action_record("G", {1.35f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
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
    int open(const QdbFixture& fixture, const std::string& sql = {}) {
        const auto path = next_path();
        fixture.write(path);
        if (!sql.empty()) {
            run_sql(path, sql);
        }
        const auto opened = q::databases().open(path, q::Access::read_write);
        EXPECT_TRUE(std::holds_alternative<int>(opened));
        return std::get<int>(opened);
    }

    std::filesystem::path next_path() { return folder_ / ("results" + std::to_string(++files_) + ".qdb"); }

    q::Database& database(int index) { return *q::databases().find(index); }

    /// Runs `sql` on the file at `path`, as another program that changes or damages it does.
    static void run_sql(const std::filesystem::path& path, const std::string& sql) {
        EXPECT_EQ(q::testkit::run_sql(path, sql), "");
    }

    /// Runs `call` with one read of `db` failing after none, one, two... good reads, until a run meets no
    /// failure; `call` is handed the number of failures its run met. Each run starts from a flush, after which
    /// nothing read of the file before is taken as still standing, and then `prepare` (when given).
    template <typename Call>
    void each_read_failing(int db, Call call, const std::function<void()>& prepare = {}) {
        for (int reads_before_failure = 0;; ++reads_before_failure) {
            SCOPED_TRACE(::testing::Message() << "reads before the failure " << reads_before_failure);
            ASSERT_LT(reads_before_failure, 200);
            database(db).flush();
            if (prepare) {
                prepare();
            }
            const q::testkit::InjectedFaults faults(database(db),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            call([&faults] { return faults.failures(); });
            if (faults.failures() == 0) {
                break;
            }
        }
    }

    q::testkit::FreshProcess process_;

  private:
    std::filesystem::path folder_;
    int files_ = 0;
};

}  // namespace qvx::dbo::test
