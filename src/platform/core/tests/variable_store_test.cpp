#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "qvx/q/c_api.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/databases.h"
#include "qvx/q/formula.h"
#include "qvx/q/messages.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/other_program.h"
#include "qvx/q/text.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

TEST(VariableStore, MatchesNamesInAnyCaseAndKeepsTheCaseWritten) {
    VariableStore store;
    store.put(variable_name(0, 2, "Span"), Variable{{5.0}, false, 13, "length"});
    ASSERT_NE(store.variable(variable_name(0, 2, "SPAN")), nullptr);
    EXPECT_EQ(store.at_position(0, 1)->first.name, "Span");
    store.put(variable_name(0, 2, "SPAN"), Variable{{6.0}, false, 13, {}});
    EXPECT_EQ(store.entries(0).size(), 1u);
    EXPECT_EQ(store.at_position(0, 1)->first.name, "SPAN") << "a replacement brings its own case";
    EXPECT_EQ(store.variable(variable_name(0, 3, "span")), nullptr) << "scopes are apart";
    EXPECT_EQ(store.find_in_any_scope(0, "span")->first.axis, 2);
}

TEST(VariableStore, ForgetsTheNamesThatMatchAPattern) {
    const std::pair<const char*, bool> cases[] = {
        {"*", true},   {"a*", true}, {"A?C1", true}, {"*1", true}, {"*c*", true},
        {"ab", false}, {"?", false}, {"b*", false},  {"", false},  {"A**1", true},
    };
    for (const auto& [pattern, matches] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(matches_pattern("abc1", pattern), matches);
    }
    VariableStore store;
    for (const char* name : {"L1", "L2", "W1"})
        store.put(variable_name(0, 4, name), {});
    store.put(variable_name(0, 5, "L3"), {});
    EXPECT_EQ(store.erase_matching(0, 4, "l*"), 2u);
    EXPECT_EQ(store.entries(0).size(), 2u);
}

/// Seconds taken to read every element of the variable `name` at `position` through the exported calls, as an
/// editor reads a list, the fastest of three reads, so that a busy machine does not decide the ratios; the elements
/// read are counted into `read`.
double seconds_to_read_list(int position, const char* name, int& read) {
    auto fastest = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
        int count = 0;
        char found[17] = {};
        const auto start = std::chrono::steady_clock::now();
        qvx_var_enum(position, &count, found, 17, nullptr, 0, nullptr);
        EXPECT_STREQ(found, name);
        read = 0;
        for (int index = 0; index <= count; ++index) {
            double value = 0;
            read += qvx_var_getListItem(position, index, name, static_cast<int>(std::strlen(name)) + 1, &value) == 0 &&
                    value == index;
        }
        fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    }
    return std::chrono::duration<double>(fastest).count();
}

void store_list(int scope, const char* name, int size) {
    std::vector<double> values(static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < values.size(); ++at)
        values[at] = static_cast<double>(at);
    const int owner = 0;
    qvx_q_variable_store(&owner, &scope, name, values.data(), &size, nullptr, static_cast<int>(std::strlen(name)));
}

TEST(VariableStore, ReadsAListInTimeLinearInItsLengthAtAnyPosition) {
    // Each element read copied the whole list, and each read walked to the variable's position from the first: the
    // longest list took a second to read alone, and seconds more behind ten thousand variables.
    testkit::FreshProcess process;
    qvx_var_attach(-1);
    const int scope = 5, shorter = 10'000, longest = static_cast<int>(highest_list_index) + 1;
    store_list(scope, "ZA", shorter);
    store_list(scope, "ZB", longest);
    int read = 0;
    const double short_alone = seconds_to_read_list(1, "ZA", read);
    EXPECT_EQ(read, shorter);
    const double longest_alone = seconds_to_read_list(2, "ZB", read);
    EXPECT_EQ(read, longest);
    EXPECT_LT(longest_alone, 30 * short_alone + 0.01) << "ten times the length";

    const int one = 1, owner = 0;
    for (int k = 0; k < 10'000; ++k) {
        const std::string name = "V" + std::to_string(k);
        const double value = k;
        qvx_q_variable_store(&owner, &scope, name.c_str(), &value, &one, nullptr, static_cast<int>(name.size()));
    }
    const double short_behind = seconds_to_read_list(10'001, "ZA", read);
    EXPECT_EQ(read, shorter);
    const double longest_behind = seconds_to_read_list(10'002, "ZB", read);
    EXPECT_EQ(read, longest);
    EXPECT_LT(short_behind, 10 * short_alone + 0.01) << "behind ten thousand variables";
    EXPECT_LT(longest_behind, 10 * longest_alone + 0.01);

    // Positions asked for backwards, and after variables came and went, are those of the store as it is.
    char name[17] = {};
    EXPECT_EQ(qvx_var_enum(1, nullptr, name, 17, nullptr, 0, nullptr), scope);
    EXPECT_STREQ(name, "V0");
    EXPECT_EQ(qvx_var_enum(10'002, nullptr, name, 17, nullptr, 0, nullptr), scope);
    EXPECT_STREQ(name, "ZB");
    store_list(scope, "A0", 2);
    EXPECT_EQ(qvx_var_enum(10'002, nullptr, name, 17, nullptr, 0, nullptr), scope);
    EXPECT_STREQ(name, "ZA");
    ASSERT_EQ(qvx_var_deleteScope(0, scope, "V*"), 0);
    EXPECT_EQ(qvx_var_enum(10'003, nullptr, name, 17, nullptr, 0, nullptr), -3);
    EXPECT_EQ(qvx_var_enum(3, nullptr, name, 17, nullptr, 0, nullptr), scope);
    EXPECT_STREQ(name, "ZB");
}

/// Seconds taken to read element by element the lists `names` at `positions`, each element of each in turn, as a
/// program reads the two lists of a table; the elements read right (equal to their index) are counted into `read`.
double seconds_to_read_in_turn(const std::vector<int>& positions, const std::vector<const char*>& names, int size,
                               int& read) {
    const auto start = std::chrono::steady_clock::now();
    read = 0;
    for (int index = 0; index < size; ++index) {
        for (std::size_t list = 0; list < names.size(); ++list) {
            double value = -1;
            const int length = static_cast<int>(std::strlen(names[list])) + 1;
            read += qvx_var_getListItem(positions[list], index, names[list], length, &value) == 0 && value == index;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(VariableStore, ReadsListsByNameAndInTurnInTimeLinearInTheirLength) {
    // A list read by its name alone walked and copied every variable at each element, and two lists far apart read in
    // turn walked from one to the other: ten thousand variables more took twenty times as long.
    testkit::FreshProcess process;
    qvx_var_attach(-1);
    const int size = 10'000;
    store_list(7, "ZA", size);
    store_list(9, "ZB", size);
    int read = 0;
    const double by_name_alone = seconds_to_read_in_turn({0}, {"ZA"}, size, read);
    EXPECT_EQ(read, size);
    const double in_turn_alone = seconds_to_read_in_turn({1, 2}, {"ZA", "ZB"}, size, read);
    EXPECT_EQ(read, 2 * size);

    const int one = 1, owner = 0;
    for (const int scope : {5, 8}) {
        for (int k = 0; k < size; ++k) {
            const std::string name = "V" + std::to_string(k);
            const double value = k;
            qvx_q_variable_store(&owner, &scope, name.c_str(), &value, &one, nullptr, static_cast<int>(name.size()));
        }
    }
    const double by_name_behind = seconds_to_read_in_turn({0}, {"ZA"}, size, read);
    EXPECT_EQ(read, size);
    const double in_turn_apart = seconds_to_read_in_turn({size + 1, 2 * size + 2}, {"ZA", "ZB"}, size, read);
    EXPECT_EQ(read, 2 * size);
    EXPECT_LT(by_name_behind, 10 * by_name_alone + 0.01) << "behind ten thousand variables";
    EXPECT_LT(in_turn_apart, 10 * in_turn_alone + 0.01) << "ten thousand variables apart";

    // A name two scopes hold is read at the position asked for, or else in the first scope that holds it.
    const double stored[] = {5, 6};
    const int two = 2, scope = 8;
    qvx_q_variable_store(&owner, &scope, "ZA", stored, &two, nullptr, 2);
    double value = 0;
    EXPECT_EQ(qvx_var_getListItem(2 * size + 2, 1, "ZA", 3, &value), 0);
    EXPECT_EQ(value, 6) << "scope 8's, at its position";
    EXPECT_EQ(qvx_var_getListItem(0, 1, "ZA", 3, &value), 0);
    EXPECT_EQ(value, 1) << "scope 7's, the first";
    EXPECT_EQ(qvx_var_getListItem(size + 1, 5000, "za", 3, &value), 0);
    EXPECT_EQ(value, 5000) << "scope 7's, at its position, named in another case";
}

TEST(VariableStore, ReadsListsBesideManyScopesInTimeLinearInTheirLength) {
    // Each element of a list looked the name up in every scope, also where the position named the list: a list read
    // beside two thousand scopes of one variable each took two hundred times as long.
    testkit::FreshProcess process;
    qvx_var_attach(-1);
    const int size = 5'000;
    store_list(0, "ZA", size);
    store_list(0, "ZB", size);
    int read = 0;
    const double at_position_alone = seconds_to_read_in_turn({1}, {"ZA"}, size, read);
    const double by_name_alone = seconds_to_read_in_turn({0}, {"ZA"}, size, read);
    const double in_turn_alone = seconds_to_read_in_turn({1, 2}, {"ZA", "ZB"}, size, read);

    const int one = 1, owner = 0;
    for (int scope = 1; scope <= 2'000; ++scope) {
        const double value = scope;
        qvx_q_variable_store(&owner, &scope, "V", &value, &one, nullptr, 1);
    }
    const double at_position_beside = seconds_to_read_in_turn({1}, {"ZA"}, size, read);
    EXPECT_EQ(read, size);
    const double by_name_beside = seconds_to_read_in_turn({0}, {"ZA"}, size, read);
    EXPECT_EQ(read, size);
    const double in_turn_beside = seconds_to_read_in_turn({1, 2}, {"ZA", "ZB"}, size, read);
    EXPECT_EQ(read, 2 * size);
    EXPECT_LT(at_position_beside, 10 * at_position_alone + 0.01) << "at the position enumerated";
    EXPECT_LT(by_name_beside, 10 * by_name_alone + 0.01) << "by the name alone";
    EXPECT_LT(in_turn_beside, 10 * in_turn_alone + 0.01) << "two lists in turn";

    // What a look-up found is forgotten when the variables change.
    const double stored[] = {7, 8};
    const int two = 2, scope = 0;
    qvx_q_variable_store(&owner, &scope, "ZA", stored, &two, nullptr, 2);
    double value = 0;
    EXPECT_EQ(qvx_var_getListItem(0, 1, "ZA", 3, &value), 0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(qvx_var_getListItem(1, 0, "ZA", 3, &value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(qvx_var_getListItem(1, 2, "ZA", 3, &value), -1) << "past the stored values";
}

TEST(VariableRecords, ReadBackWhatWasWrittenAndTheWholeVariablesOfAShortenedRecord) {
    VariableStore store;
    store.set_scope_name(3, "Loads");
    store.put(variable_name(0, 3, "A"), Variable{{2.0}, false, 16, "width ä"});
    store.put(variable_name(0, 3, "H"), Variable{{1.5, undefined_value, 3.0}, true, 0, {}});
    const Record record = encode_variables(store);
    const VariableStore read = decode_variables(RecordView(record)).store;
    EXPECT_EQ(read.scope_name(3), "Loads");
    const Variable* a = read.variable(variable_name(0, 3, "a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->unit, 16);
    EXPECT_EQ(a->comment, "width ä");
    EXPECT_THAT(read.variable(variable_name(0, 3, "H"))->values, ElementsAre(1.5, undefined_value, 3.0));

    // Cut where an item ends (behind the layout word, the scope name, the first variable) a record is whole.
    const std::set<std::size_t> item_ends{0, 1, 1 + 10, 1 + 10 + 19};
    for (std::size_t length = 0; length < record.size(); ++length) {
        const Record shortened(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
        const DecodedVariables decoded = decode_variables(RecordView(shortened));
        EXPECT_LE(decoded.store.entries(0).size(), 1u) << "only the first variable can be whole in " << length;
        EXPECT_EQ(decoded.whole, item_ends.contains(length)) << length << " words";
    }
}

class TextInputVariables : public ::testing::Test {
  protected:
    int open() { return qvx_qdb_init(file.c_str(), 99); }

    test::TemporaryFolder folder;  // outlives the process state, which closes the file
    testkit::FreshProcess process;
    std::string file = (folder.path() / "vars.qdb").string();
};

TEST_F(TextInputVariables, AreKeptInTheirDatabaseAndSeenOnceAttached) {
    const int index = open();
    ASSERT_GT(index, 0);
    const double list[] = {1.5, undefined_value, 3.0};
    EXPECT_EQ(qvx_var_putScopeName(index, 7, "Loads", 6), 0);
    EXPECT_EQ(qvx_var_putValue(index, 7, "#a", "width", 2.0, 16), 0);
    EXPECT_EQ(qvx_var_putList(index, 7, "H", "", list, 0, 2, 0), 0);
    EXPECT_EQ(qvx_var_putValue(index, 0, "B", "", 27.0, 0), 0);
    EXPECT_EQ(qvx_var_enum(1, nullptr, nullptr, 0, nullptr, 0, nullptr), -3) << "the work database is seen";
    ASSERT_EQ(qvx_qdb_close(index), 0);

    const int again = open();
    ASSERT_EQ(qvx_var_attach(again), 0);
    char name[17], comment[33], scope[33];
    int count = -1, unit = -1;
    EXPECT_EQ(qvx_var_enum(1, &count, name, 17, comment, 33, &unit), 0);
    EXPECT_STREQ(name, "B");
    EXPECT_EQ(qvx_var_enum(2, &count, name, 17, comment, 33, &unit), 7);
    EXPECT_STREQ(name, "a");
    EXPECT_STREQ(comment, "width");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(unit, 16);
    EXPECT_EQ(qvx_var_enum(3, &count, name, 17, comment, 33, &unit), 7);
    EXPECT_EQ(count, 2) << "a list reports its last index";
    EXPECT_EQ(qvx_var_enum(4, &count, name, 17, comment, 33, &unit), -3);
    EXPECT_EQ(qvx_var_scopeName(7, scope, 33), 5);
    EXPECT_STREQ(scope, "Loads");

    double value = 0;
    EXPECT_EQ(qvx_var_getValue(7, "A", 0, &value, &unit), 0);
    EXPECT_EQ(value, 2.0);
    EXPECT_EQ(qvx_var_getListItem(3, 2, "H", 2, &value), 0);
    EXPECT_EQ(value, 3.0);
    EXPECT_LT(qvx_var_getListItem(3, 1, "H", 2, &value), 0) << "an undefined element";
    EXPECT_LT(qvx_var_getListItem(3, 3, "H", 2, &value), 0);
    EXPECT_EQ(qvx_var_getValue(7, "NOSUCH", 0, &value, &unit), 1);

    EXPECT_EQ(qvx_var_deleteScope(0, 7, "*"), 0) << "database 0 is the attached one";
    EXPECT_EQ(qvx_var_enum(2, nullptr, nullptr, 0, nullptr, 0, nullptr), -3);
    EXPECT_EQ(qvx_var_attach(-1), 0);
    EXPECT_EQ(qvx_var_attach(12), 1) << "no database is open there";

    qvx_var_attach(again);
    ASSERT_EQ(qvx_qdb_close(again), 0);
    EXPECT_EQ(qvx_var_enum(1, nullptr, nullptr, 0, nullptr, 0, nullptr), -3) << "the work database's again";
    ASSERT_EQ(open(), again);
    EXPECT_EQ(qvx_var_enum(1, nullptr, nullptr, 0, nullptr, 0, nullptr), -3) << "reopening does not attach";
}

// Another program holding the file locked for longer than a read waits, or a file damaged since it was opened:
// the reading calls say the read failed, which a caller walking the list cannot take for its end.
TEST_F(TextInputVariables, AnswerAFailedReadAsAFailureAndNeverAsTheEnd) {
    const int index = open();
    const double list[] = {1.5, 2.5};
    ASSERT_EQ(qvx_var_putScopeName(index, 3, "Loads", 6), 0);
    ASSERT_EQ(qvx_var_putList(index, 3, "L", "", list, 0, 1, 0), 0);
    ASSERT_EQ(qvx_var_putValue(index, 3, "W", "", 4.0, 13), 0);
    ASSERT_EQ(qvx_var_attach(index), 0);
    ASSERT_EQ(qvx_qdb_flush(index), 0) << "what is read after the commit is read from the file again";
    {
        // Each read waits for the lock first: one call is enough here.
        const testkit::HeldLock lock(file);
        ASSERT_EQ(lock.failure(), "");
        EXPECT_EQ(qvx_var_enum(1, nullptr, nullptr, 0, nullptr, 0, nullptr), -4) << "locked";
    }
    char name[17];
    EXPECT_EQ(qvx_var_enum(1, nullptr, name, 17, nullptr, 0, nullptr), 3) << "read again once the lock went";
    EXPECT_STREQ(name, "L");
    EXPECT_EQ(qvx_var_enum(3, nullptr, nullptr, 0, nullptr, 0, nullptr), -3);

    ASSERT_EQ(qvx_qdb_flush(index), 0);
    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        const std::string garbage(100, 'x');  // over the header, its change counter too
        damage.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    char scope[33] = "x";
    double value = 0.0;
    EXPECT_EQ(qvx_var_enum(1, nullptr, name, 17, nullptr, 0, nullptr), -4);
    EXPECT_EQ(qvx_var_scopeName(3, scope, 33), -4);
    EXPECT_STREQ(scope, "");
    EXPECT_EQ(qvx_var_getListItem(1, 0, "L", 2, &value), -4);
    EXPECT_EQ(qvx_var_getValue(3, "W", 0, &value, nullptr), 4);
    qvx_var_attach(-1);
}

TEST_F(TextInputVariables, RefuseListsOutsideTheirIndicesAndNamesTheStoreCannotKeep) {
    const int index = open();
    const double values[] = {1, 2};
    EXPECT_EQ(qvx_var_putList(index, 1, "L", "", values, 0, -1, 0), 1);
    EXPECT_EQ(qvx_var_putList(index, 1, "L", "", values, -1, 0, 0), 1);
    EXPECT_EQ(qvx_var_putList(index, 1, "L", "", values, 99999, 100000, 0), 1);
    EXPECT_EQ(qvx_var_putValue(index, 1, "", "", 1, 0), 1);
    EXPECT_EQ(qvx_var_putValue(index, 1, "A2345678901234567", "", 1, 0), 1);
    EXPECT_EQ(qvx_var_putValue(3, 1, "A", "", 1, 0), 1);
    ASSERT_EQ(qvx_var_putList(index, 1, "L", "", values, 3, 4, 0), 0);
    qvx_var_attach(index);
    double value = 0;
    EXPECT_LT(qvx_var_getListItem(1, 0, "L", 2, &value), 0) << "elements before the first are undefined";
    EXPECT_EQ(qvx_var_getListItem(1, 4, "L", 2, &value), 0);
    EXPECT_EQ(value, 2);
}

// The scope's variables are found by its name, so a name cut to what the store keeps would lose them.
TEST_F(TextInputVariables, RefuseAScopeNameLongerThanTheyKeepAndKeepTheOneBefore) {
    const int index = open();
    const auto scope_name = [&] {
        qvx_var_attach(index);
        char name[64] = {};
        qvx_var_scopeName(1, name, sizeof name);
        return std::string(name);
    };
    const std::string fits = std::string(30, 'S').append("\xc3\xa4");  // 32 bytes, the last letter of two
    ASSERT_EQ(qvx_var_putScopeName(index, 1, fits.c_str(), static_cast<int>(fits.size()) + 1), 0);
    EXPECT_EQ(scope_name(), fits);
    const std::string longer_names[] = {std::string(33, 'S'), std::string(31, 'S').append("\xc3\xa4"),
                                        std::string(40, 'S')};
    for (const std::string& longer : longer_names) {
        SCOPED_TRACE(longer);
        EXPECT_EQ(qvx_var_putScopeName(index, 1, longer.c_str(), static_cast<int>(longer.size()) + 1), 1);
        EXPECT_EQ(scope_name(), fits);
    }
    const std::string padded = std::string("Loads").append(40, ' ');
    EXPECT_EQ(qvx_var_putScopeName(index, 1, padded.c_str(), static_cast<int>(padded.size()) + 1), 0)
        << "blanks after the name do not count";
    EXPECT_EQ(scope_name(), "Loads");
}

// Written back, a record read in part would keep only that part: every other variable of the file would be lost.
// A record cut short keeps the variables before the cut: the reading calls give those, and never answer what was
// cut away as past the last variable, no such variable, an unnamed scope or an undefined element.
TEST_F(TextInputVariables, AnswerWhatADamagedRecordLostAsUnreadAndNeverAsNone) {
    VariableStore written;
    written.set_scope_name(2, "Loads");
    written.put(variable_name(0, 0, "A"), Variable{{1.0}, false, 0, {}});
    written.put(variable_name(0, 2, "C"), Variable{{3.0}, false, 0, {}});
    written.put(variable_name(0, 2, "L"), Variable{{1.5, 2.5}, true, 0, {}});
    written.put(variable_name(0, 2, "Z"), Variable{{26.0}, false, 0, {}});
    const Record whole = encode_variables(written);
    const int index = open();
    for (std::size_t length = 1; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const Record cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const VariableStore kept = decode_variables(RecordView(cut)).store;
        if (decode_variables(RecordView(cut)).whole)
            continue;
        databases().find(index)->replace(variables_key, std::span(&cut, 1));
        ASSERT_EQ(qvx_var_attach(index), 0);
        const auto entries = static_cast<int>(kept.entries(0).size());
        char name[17] = {};
        for (int position = 1; position <= entries; ++position)
            EXPECT_GE(qvx_var_enum(position, nullptr, name, 17, nullptr, 0, nullptr), 0) << position;
        EXPECT_EQ(qvx_var_enum(entries + 1, nullptr, name, 17, nullptr, 0, nullptr), -4);
        double value = 0.0;
        EXPECT_EQ(qvx_var_getValue(2, "Z", 0, &value, nullptr), kept.variable(variable_name(0, 2, "Z")) ? 0 : 4);
        EXPECT_EQ(qvx_var_getValue(2, "Y", 0, &value, nullptr), 4) << "Y may be in what was cut away";
        EXPECT_EQ(qvx_var_getListItem(0, 1, "L", 2, &value), kept.variable(variable_name(0, 2, "L")) ? 0 : -4);
        char scope[33] = {};
        EXPECT_EQ(qvx_var_scopeName(2, scope, 33), kept.scope_name(2).empty() ? -4 : 5);
        EXPECT_EQ(qvx_findFirstNotExistingVar("C", 0, name, 17), 4) << "C1 may be in what was cut away";
        qvx_var_attach(-1);
    }
}

TEST_F(TextInputVariables, NeverWriteOverARecordTheyCannotReadWhole) {
    VariableStore two;
    two.put(variable_name(0, 1, "A"), Variable{{2.0}, false, 16, {}});
    two.put(variable_name(0, 1, "B"), Variable{{3.0}, false, 16, {}});
    const Record whole = encode_variables(two);
    Record damaged = whole;
    damaged.insert(damaged.begin() + 1 + static_cast<std::ptrdiff_t>(whole.size() - 1) / 2, 77);
    // A variable's name begins at its seventh word: layout, item, scope, flags, unit and count come first.
    const std::size_t first_name = 6;
    const std::size_t second_name = first_name + (whole.size() - 1) / 2;
    Record nameless = whole;
    nameless[second_name] = 0x20202020;
    Record twice = whole;
    twice[second_name] = twice[first_name];
    // "#A" and "A" name one variable.
    Record twice_with_hash = whole;
    twice_with_hash[second_name] = packed_text("#A", variable_name_bytes)[0];
    // "A" padded with zero bytes, as another program may write it, is A too.
    Record twice_zero_padded = whole;
    std::fill_n(twice_zero_padded.begin() + static_cast<std::ptrdiff_t>(second_name), words_for(variable_name_bytes),
                0);
    twice_zero_padded[second_name] = 'A';
    Record scope_named_twice = whole;
    for (const char* name : {"Loads", "Winds"}) {
        scope_named_twice.insert(scope_named_twice.end(), {2, 1});
        const Record text = packed_text(name, scope_name_bytes);
        scope_named_twice.insert(scope_named_twice.end(), text.begin(), text.end());
    }
    // A scope name holding a zero byte, which the C face would hand out cut at it.
    Record scope_name_with_zero = whole;
    scope_name_with_zero.insert(scope_name_with_zero.end(), {2, 1});
    const Record cut_name = packed_text(std::string_view("Lo\0ds", 5), scope_name_bytes);
    scope_name_with_zero.insert(scope_name_with_zero.end(), cut_name.begin(), cut_name.end());
    // A list of more values than a list has elements, which another program may write.
    VariableStore longer_list = two;
    longer_list.put(variable_name(0, 1, "L"), Variable{std::vector<double>(highest_list_index + 2, 1.5), true, 0, {}});
    const std::pair<const char*, std::vector<Record>> keys[] = {
        {"another layout", {{2, 1, 1, 0, 16, 1}}},
        {"a list longer than a list holds", {encode_variables(longer_list)}},
        {"a scope name holding a zero byte", {scope_name_with_zero}},
        {"a nameless variable", {nameless}},
        {"a name twice", {twice}},
        {"a name twice, once with a leading hash", {twice_with_hash}},
        {"a name twice, once padded with zero bytes", {twice_zero_padded}},
        {"a scope named twice", {scope_named_twice}},
        {"an unknown item in the middle", {damaged}},
        {"cut short", {Record(whole.begin(), whole.end() - 1)}},
        {"two records", {whole, whole}},
    };
    const double list[] = {1.0};
    const std::pair<const char*, std::function<int(int)>> writes[] = {
        {"putValue", [](int index) { return qvx_var_putValue(index, 1, "N", "", 1.0, 0); }},
        {"putList", [&](int index) { return qvx_var_putList(index, 1, "L", "", list, 0, 0, 0); }},
        {"putScopeName", [](int index) { return qvx_var_putScopeName(index, 1, "Loads", 6); }},
        {"deleteScope", [](int index) { return qvx_var_deleteScope(index, 1, "*"); }},
        {"loadSection",
         [](int index) {
             qvx_var_attach(index);
             const int status = qvx_var_loadSection(9000001, 0, 40, 1, 98);
             qvx_var_attach(-1);
             return status;
         }},
        {"saveSection",
         [](int index) {
             qvx_var_attach(index);
             const auto before = databases().find(index)->records(Key{40, 1});
             const int status = qvx_var_saveSection(9000001, index, 40, 1, 98);
             EXPECT_EQ(databases().find(index)->records(Key{40, 1}), before) << "the section keeps its variables";
             qvx_var_attach(-1);
             return status;
         }},
    };
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    const int index = open();
    ASSERT_EQ(qvx_var_putValue(index, 9000001, "D", "", 0.3, 13), 0);
    qvx_var_attach(index);
    ASSERT_EQ(qvx_var_saveSection(9000001, index, 40, 1, 98), 0);
    qvx_var_attach(-1);
    ASSERT_FALSE(databases().find(index)->records(Key{40, 1}).empty());
    for (const auto& [form, records] : keys) {
        databases().find(index)->replace(variables_key, records);
        for (const auto& [call, write] : writes) {
            SCOPED_TRACE(std::string(form) + ", " + call);
            messages.clear();
            EXPECT_EQ(write(index), 4);
            EXPECT_EQ(databases().find(index)->records(variables_key), records);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].number, message_number::variables_unreadable);
            EXPECT_NE(messages[0].text.find("vars.qdb"), std::string::npos) << messages[0].text;
        }
        qvx_var_attach(index);
        EXPECT_EQ(qvx_var_getValue(1, "N", 0, nullptr, nullptr), 4) << "not written, and not known to be none";
        qvx_var_attach(-1);
    }
    set_message_sink({});
    databases().find(index)->replace(variables_key, std::span(&whole, 1));
    EXPECT_EQ(qvx_var_putValue(index, 1, "N", "", 1.0, 0), 0) << "a record read whole is written";
    qvx_var_attach(index);
    EXPECT_EQ(qvx_var_getValue(1, "A", 0, nullptr, nullptr), 0);
    EXPECT_EQ(qvx_var_getValue(1, "N", 0, nullptr, nullptr), 0);
}

TEST_F(TextInputVariables, OfferTheFirstFreeNumberedName) {
    qvx_var_putValue(0, 1, "H1", "", 1, 0);
    qvx_var_putValue(0, 5, "h2", "", 1, 0);
    char name[17];
    EXPECT_EQ(qvx_findFirstNotExistingVar("#H", 1, name, 17), 0);
    EXPECT_STREQ(name, "H3") << "names of every scope count";
    EXPECT_EQ(qvx_findFirstNotExistingVar("ABCDEFGHIJKLMNOP", 1, name, 17), 1);

    // A name cut to the caller's room would be another name, maybe one that is taken ("H" for "H3").
    for (const int room : {2, 1, 0}) {
        SCOPED_TRACE(room);
        std::strcpy(name, "unchanged");
        EXPECT_EQ(qvx_findFirstNotExistingVar("H", 1, name, room), 1);
        EXPECT_STREQ(name, room > 0 ? "" : "unchanged");
    }
    EXPECT_EQ(qvx_findFirstNotExistingVar("H", 1, nullptr, 17), 1);
    EXPECT_EQ(qvx_findFirstNotExistingVar("H", 1, name, 3), 0);
    EXPECT_STREQ(name, "H3");
}

TEST_F(TextInputVariables, OfASectionLiveInItsRecordsBesideTheSectionsOwn) {
    const int index = open();
    const Key section{40, 9};
    const int own[] = {1, 2, 3};
    ASSERT_EQ(qvx_qdb_put(index, section.high, section.low, own, sizeof own, 0), 0);
    qvx_var_putValue(0, 9000009, "D", "diameter", 0.3, 13);
    EXPECT_EQ(qvx_var_saveSection(9000009, index, section.high, section.low, 98), 0);
    EXPECT_EQ(qvx_var_saveSection(9000009, index, section.high, section.low, 97), 1);
    qvx_var_deleteScope(0, 9000009, "*");
    ASSERT_EQ(qvx_qdb_close(index), 0);

    const int again = open();
    ASSERT_EQ(qvx_var_loadSection(9000009, again, section.high, section.low, 98), 0);
    double value = 0;
    int unit = 0;
    EXPECT_EQ(qvx_var_getValue(9000009, "D", 0, &value, &unit), 0);
    EXPECT_EQ(value, 0.3);
    EXPECT_EQ(unit, 13);
    const auto records = databases().find(again)->records(section);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_THAT(records.front(), ElementsAre(1, 2, 3));
}

// A section's records that a load would read only in part (and a save after it would replace by that part) are
// neither read nor written over, as a store record is not.
TEST_F(TextInputVariables, NeverReadInPartOrWriteOverSectionRecordsTheyCannotReadWhole) {
    const int index = open();
    const Key section{40, 3};
    const int scope = 9000003;
    const int own[] = {7, 8};
    ASSERT_EQ(qvx_qdb_put(index, section.high, section.low, own, sizeof own, 0), 0);
    qvx_var_putValue(0, scope, "A", "", 1.0, 0);
    qvx_var_putValue(0, scope, "B", "", 2.0, 0);
    ASSERT_EQ(qvx_var_saveSection(scope, index, section.high, section.low, 98), 0);
    const std::vector<Record> whole = databases().find(index)->records(section);
    ASSERT_EQ(whole.size(), 3u);
    // A section record's name begins at its fifth word: kind, flags, unit and count come first.
    const std::size_t name = 4;
    std::vector<Record> case_twice = whole, hash_twice = whole, cut = whole, nameless = whole, longer = whole;
    case_twice[2][name] = packed_text("a", variable_name_bytes)[0];
    hash_twice[2][name] = packed_text("#A", variable_name_bytes)[0];
    cut[2].pop_back();
    nameless[2][name] = 0x20202020;
    longer[2].push_back(0);
    // Names another program padded with zero bytes: "A" is A, and "B<0>C" no name the C face can hand out.
    std::vector<Record> zero_padded = whole, zero_inside = whole;
    std::fill_n(zero_padded[2].begin() + name, words_for(variable_name_bytes), 0);
    zero_padded[2][name] = 'A';
    std::fill_n(zero_inside[2].begin() + name, words_for(variable_name_bytes), 0);
    zero_inside[2][name] = 'B' | ('C' << 16);
    // A comment "N<0>B", which the C face would hand out, and the next save write, as "N".
    std::vector<Record> comment_zero_inside = whole;
    comment_zero_inside[2][name + words_for(variable_name_bytes)] = 'N' | ('B' << 16) | (' ' << 24);
    const std::pair<const char*, std::vector<Record>> forms[] = {
        {"a comment holding a zero byte", comment_zero_inside},
        {"a name twice, once padded with zero bytes", zero_padded},
        {"a name holding a zero byte", zero_inside},
        {"a name twice in another case", case_twice},
        {"a name twice, once with a leading hash", hash_twice},
        {"cut short", cut},
        {"nameless", nameless},
        {"longer than its variable", longer},
    };
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    for (const auto& [form, records] : forms) {
        SCOPED_TRACE(form);
        databases().find(index)->replace(section, records);
        qvx_var_deleteScope(0, scope, "*");
        qvx_var_putValue(0, scope, "K", "", 5.0, 0);
        messages.clear();
        EXPECT_EQ(qvx_var_loadSection(scope, index, section.high, section.low, 98), 4);
        double value = 0.0;
        EXPECT_EQ(qvx_var_getValue(scope, "K", 0, &value, nullptr), 0) << "the scope stays as it was";
        EXPECT_EQ(qvx_var_getValue(scope, "B", 0, &value, nullptr), 1);
        EXPECT_EQ(qvx_var_saveSection(scope, index, section.high, section.low, 98), 4);
        EXPECT_EQ(databases().find(index)->records(section), records);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].number, message_number::variables_unreadable);
        EXPECT_NE(messages[1].text.find("vars.qdb"), std::string::npos) << messages[1].text;
    }
    set_message_sink({});

    // Alone, a name padded with zero bytes is the name itself, as the C face hands it out and formulas write it.
    const std::vector<Record> padded_alone = {whole[0], zero_padded[2]};
    databases().find(index)->replace(section, padded_alone);
    ASSERT_EQ(qvx_var_loadSection(scope, index, section.high, section.low, 98), 0);
    double value = 0.0;
    EXPECT_EQ(qvx_var_getValue(scope, "A", 0, &value, nullptr), 0);
    EXPECT_EQ(value, 2.0);
}

}  // namespace
}  // namespace qvx::q

namespace qvx::q {
namespace {

// Random texts over the formula alphabet, and random records read as a database's variables: every answer is
// one of the known faults, and nothing reads outside what it was given.
TEST(VariableFuzz, FormulasAndStoredRecordsOfAnyContentAnswerCleanly) {
    VariableStore store;
    store.put(variable_name(0, 5, "A"), Variable{{2.0}, false, 16, {}});
    store.put(variable_name(0, 5, "H"), Variable{{1.5, undefined_value, 3.0}, true, 16, {}});
    store.put(variable_name(0, 0, "XL"), Variable{{0.0, 10.0}, true, 0, {}});
    Variable table{std::vector<double>(3, 0.0), true, 0, {}};
    Record words(6, 0);
    pack_text("TAB(XL,H)", 9, words);
    std::memcpy(table.values.data(), words.data(), words.size() * sizeof(Word));
    store.put(variable_name(0, function_scope, "F"), table);

    std::mt19937 random(20261229);
    constexpr std::string_view alphabet = "0123456789.,+-*/()#&| eEAHFXLsinqrtabcomx_$";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1), length(0, 24);
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        for (std::size_t at = length(random); at > 0; --at)
            text += alphabet[letter(random)];
        const auto result = evaluate_formula(text, {5, 0}, FormulaMode::one_element, store, 0);
        ASSERT_GE(result.status, formula_status::ok) << text;
        ASSERT_LE(result.status, formula_status::empty) << text;
        ASSERT_EQ(result.status == formula_status::ok, result.fault == FormulaFault::none) << text;
    }

    std::uniform_int_distribution<Word> word(-3, 40);
    for (int round = 0; round < 20000; ++round) {
        Record record{1};
        for (std::size_t at = length(random) * 2; at > 0; --at)
            record.push_back(word(random));
        const VariableStore read = decode_variables(RecordView(record)).store;
        for (const auto* entry : read.entries(0))
            ASSERT_LE(entry->second.values.size(), record.size());
    }
}

}  // namespace
}  // namespace qvx::q
