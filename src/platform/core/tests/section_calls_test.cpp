/*
 * Exercises the calls that report numbered messages, look up variables and load them from stored
 * records. These work on process-wide stores, so the tests first fill variables(), databases() or
 * settings(), then make the call and read the stores or the recorded messages back. The fixture
 * keeps a FreshProcess alive for the length of each test, and the messages are read from it.
 */
#include "qvx/q/section_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "qvx/q/databases.h"
#include "qvx/q/program.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

class SectionCalls : public ::testing::Test {
  protected:
    testkit::FreshProcess process;
};

TEST_F(SectionCalls, MessagesCarryTheLocationOfTheInnermostBracket) {
    open_message_bracket("OUTER");
    // This inner bracket has no name, so a message inside it takes the location of the enclosing
    // one, OUTER.
    open_message_bracket();
    EXPECT_EQ(message_bracket_depth(), 2);
    report_numbered_message(12345, {}, std::vector<int>{1, 2}, "label");
    close_message_bracket();
    close_message_bracket();
    close_message_bracket();
    EXPECT_EQ(message_bracket_depth(), 0) << "closing more than was opened does nothing";
    report_numbered_message(12345, "HERE");
    ASSERT_EQ(process.messages().size(), 2u);
    EXPECT_EQ(process.messages()[0].routine, "OUTER");
    EXPECT_EQ(process.messages()[0].text, "label") << "a number without a text";
    EXPECT_THAT(process.messages()[0].integers, ElementsAre(1, 2));
    EXPECT_EQ(process.messages()[1].routine, "HERE");
}

TEST_F(SectionCalls, MessageTextsComeFromTheCatalogueInTheOutputLanguage) {
    set_run_data_folder(QVX_SOURCE_DATA_DIR);
    for (const int number : {10496, 10497, 10498, 10512}) {
        for (const int language : {0, 1}) {
            // The trace joins both loop values: 104961 is message 10496 in language 1.
            SCOPED_TRACE(number * 10 + language);
            settings().set_value(Settings::output_language, language);
            report_numbered_message(number, "OND_REF_INTE", {}, "P1");
            const std::string& text = process.messages().back().text;
            // A number without a text leaves only the label, as in the test above. More than 10
            // characters ending in " P1" therefore show that a text was found and the label put
            // behind it.
            EXPECT_GT(text.size(), 10u);
            EXPECT_EQ(text.substr(text.size() - 3), " P1");
        }
    }
    // The first two messages are 10496 in language 0 and in language 1, so equal texts would mean
    // that the language setting had no effect.
    EXPECT_NE(process.messages()[0].text, process.messages()[1].text);
}

TEST_F(SectionCalls, VariableElementsSkipUndefinedOnes) {
    Variable list;
    list.list = true;
    list.values = {1, undefined_value, 3};
    variables().put(variable_name(0, 7, "L"), list);
    variables().set(variable_name(0, 7, "S"), std::vector<double>{5});
    // Gives the kind or an error, the index really used and the value there. Index 1 of L is
    // undefined, so the lookup moves on to index 2 with value 3. Index 3 is past the end and
    // answers -2, as does the unknown name X.
    const auto at = [](std::string_view name, std::size_t index) {
        const VariableElement element = variable_value_at(variables(), 7, name, index);
        return std::make_tuple(element.answer, element.index, element.value);
    };
    EXPECT_EQ(at("L", 0), std::make_tuple(variable_kind::list, std::size_t{0}, 1.0));
    EXPECT_EQ(at("L", 1), std::make_tuple(variable_kind::list, std::size_t{2}, 3.0));
    EXPECT_EQ(std::get<0>(at("L", 3)), -2);
    EXPECT_EQ(at("S", 0), std::make_tuple(variable_kind::scalar, std::size_t{0}, 5.0));
    EXPECT_EQ(std::get<0>(at("X", 0)), -2);
}

TEST_F(SectionCalls, SectionValueRecordsBecomeTheVariablesOfTheScope) {
    // This variable is in no record; it is put here to show that loading empties the scope first.
    variables().set(variable_name(0, section_variable_scope, "OLD"), std::vector<double>{1});
    // Word 0 holds the kind, words 1 and 2 the first and last index, words 4 to 7 the name and the
    // words from 8 on the values. Two values from index 0 give a last index of 1.
    const auto record = [](std::string_view name, Word first, std::vector<float> values) {
        testkit::RecordBuilder builder(8);
        builder.integer(0, section_value_kind)
            .integer(1, first)
            .integer(2, first + static_cast<Word>(values.size()) - 1);
        builder.text(4, 16, name);
        for (std::size_t index = 0; index < values.size(); ++index) {
            builder.real(8 + index, values[index]);
        }
        return builder.record();
    };
    // H comes in two pieces, indexes 0 to 1 and index 4, so indexes 2 and 3 are filled with the
    // undefined value. The record of kind 100 yields no variable, and the answer 2 counts H and W,
    // not records.
    databases().work().replace({9, 4}, std::vector<Record>{record("H", 0, {1, 2}), Record{100, 1, 0},
                                                           record("H", 4, {5}), record("W", 0, {7})});
    EXPECT_EQ(section_variables(section_variable_scope, 0, {9, 4}, "a"), 2);
    EXPECT_EQ(variables().find(variable_name(0, section_variable_scope, "OLD")), nullptr);
    EXPECT_THAT(*variables().find(variable_name(0, section_variable_scope, "H")),
                ElementsAre(1, 2, undefined_value, undefined_value, 5));
    EXPECT_EQ(section_variables(section_variable_scope, 0, {9, 4}, "b"), 0);
    EXPECT_EQ(section_variables(section_variable_scope, 0, {9, 4}, "c"), -1);
    EXPECT_EQ(section_variables(section_variable_scope, 5, {9, 4}, "a"), -1);
}

TEST_F(SectionCalls, PublishedPointsAndTemporarySets) {
    publish_point_variable("@P1", 1.5, -2);
    EXPECT_THAT(*variables().find(variable_name(0, section_variable_scope, "@P1")), ElementsAre(1.5, -2));
    databases().work().append({3, 1000001}, Record{1, 2});
    delete_temporary_variable_set(1000001);
    EXPECT_TRUE(databases().work().contains({3, 1000001})) << "the work database's own axis";
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("section_calls_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto opened = databases().open(folder / "axes.qdb", Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    // With the file's database in use, the same delete call that left the work database's record
    // alone now removes it.
    ASSERT_TRUE(databases().use(std::get<int>(opened)));
    delete_temporary_variable_set(1000001);
    EXPECT_FALSE(databases().work().contains({3, 1000001})) << "the copy of a file's axis";
    databases().reset();
    std::filesystem::remove_all(folder);
}

TEST_F(SectionCalls, ProgramInformation) {
    settings().set_letter('h', 3);
    EXPECT_EQ(program_information("h"), 3);
    // A number asks for a program value, a letter for the letter setting; a letter that was not
    // set gives 0.
    EXPECT_EQ(program_information("999"), program_number(program_value::version));
    EXPECT_EQ(program_information("x"), 0);
}

}  // namespace
}  // namespace qvx::q
