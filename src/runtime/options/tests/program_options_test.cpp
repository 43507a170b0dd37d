#include <bond/core/metadata.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/program_options/program_options.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "test_options_types.h"

namespace {

namespace po = qvx::program_options;
using qvx::test::Described;
using qvx::test::ToolOptions;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// What one parse did: the record it returned (or that it stopped, or the error it threw on) and the text
// written to standard output.
template <typename Record>
struct Outcome {
    std::optional<Record> record;
    bool stopped = false;
    std::string error;
    std::string out;
};

template <typename Record = ToolOptions>
Outcome<Record> parse(std::vector<std::string> arguments, const po::Check<Record>& check = {}) {
    arguments.insert(arguments.begin(), "tool");
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    Outcome<Record> outcome;
    testing::internal::CaptureStdout();
    try {
        outcome.record = po::parse_command_line<Record>(static_cast<int>(argv.size()), argv.data(), check);
    } catch (const po::StopApplication&) {
        outcome.stopped = true;
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    outcome.out = testing::internal::GetCapturedStdout();
    return outcome;
}

class SettingsFile : public testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& content) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    /// A file that begins with `content` and is `size` bytes long, the rest a hole.
    std::string write_sized(const std::string& name, const std::string& content, std::uintmax_t size) {
        const std::string path = write(name, content);
        std::filesystem::resize_file(path, size);
        return path;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("options_test_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder_); }
};

TEST(ParseCommandLine, StoresOptionsAndPositionalArgumentsInTheRecord) {
    const struct {
        std::vector<std::string> arguments;
        std::string action;
        std::string file;
    } cases[] = {
        {{}, "create", ""},
        {{"-f", "bars.lua"}, "create", "bars.lua"},
        {{"anything", "--file", "x.lua"}, "anything", "x.lua"},
        {{"--action", "draw", "--file=y.lua"}, "draw", "y.lua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const auto outcome = parse(c.arguments);
        ASSERT_TRUE(outcome.record);
        EXPECT_EQ(outcome.record->action, c.action);
        EXPECT_EQ(outcome.record->file, c.file);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(ParseCommandLine, TakesAnArgumentVectorWithoutTheProgramsName) {
    const char* const nothing[] = {nullptr};
    EXPECT_EQ(po::parse_command_line<ToolOptions>(0, nothing, {}).action, "create");
}

TEST(ParseCommandLine, HelpShowsEveryGroupWithNamesDefaultsAndDescriptions) {
    const auto outcome = parse({"--help", "-f", "bars.lua"});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_THAT(outcome.out, HasSubstr("  --help                    produce help message (this page)\n"));
    EXPECT_THAT(outcome.out, HasSubstr("Basic Options:"));
    EXPECT_THAT(outcome.out, HasSubstr("--action arg (=create)"));
    EXPECT_THAT(outcome.out, HasSubstr("-f [ --file ] arg"));
    EXPECT_THAT(outcome.out, HasSubstr("CLI Skeleton:"));
    EXPECT_THAT(outcome.out,
                HasSubstr("Generate a sample CLI configuration. Writes to \n                            stdout."));
    EXPECT_THAT(outcome.out, HasSubstr("--cli-input-json arg"));
    EXPECT_THAT(outcome.out, Not(HasSubstr("Note:")));

    const auto described = parse<Described>({"--help"});
    EXPECT_THAT(described.out, HasSubstr("Described:"));
    EXPECT_THAT(described.out, HasSubstr("--output_folder arg (=pictures)"));
    EXPECT_THAT(described.out, HasSubstr("where the pictures go"));
    EXPECT_THAT(described.out, HasSubstr("-m [ --mode ] arg"));
}

TEST(ParseCommandLine, SkeletonShowsTheCommandLineValuesAndWinsOverHelp) {
    for (const auto& extra : {std::vector<std::string>{}, {"--help"}}) {
        auto arguments = extra;
        arguments.insert(arguments.end(), {"--generate-cli-skeleton", "-f", "bars.lua"});
        const auto outcome = parse(arguments);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.out, "{\n    \"action\": \"create\",\n    \"file\": \"bars.lua\"\n}\n");
    }
}

TEST(ParseCommandLine, UsageErrorsPrintHelpAndANote) {
    const struct {
        std::vector<std::string> arguments;
        std::string note;
    } cases[] = {
        {{"one", "two"}, "Note: too many positional options have been specified on the command line"},
        {{"--colour", "red"}, "Note: unrecognised option '--colour'"},
        {{"-f"}, "Note: the required argument for option '--file' is missing"},
        {{"--help", "--bogus"}, "Note: unrecognised option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const auto outcome = parse(c.arguments);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_THAT(outcome.out, StartsWith("  --help"));
        EXPECT_THAT(outcome.out, HasSubstr("\n\nNote: "));
        EXPECT_THAT(outcome.out, HasSubstr(c.note + "\n"));
    }
}

TEST(ParseCommandLine, TheCheckSeesTheFinalRecordAndItsLogicErrorsAreUsageErrors) {
    std::string seen;
    const auto accepted = parse({"-f", "a.lua"}, po::Check<ToolOptions>([&](ToolOptions& o) { seen = o.file; }));
    EXPECT_TRUE(accepted.record);
    EXPECT_EQ(seen, "a.lua");

    const auto usage = parse({}, po::Check<ToolOptions>([](ToolOptions&) { throw std::logic_error("Say a file."); }));
    EXPECT_TRUE(usage.stopped);
    EXPECT_THAT(usage.out, HasSubstr("Note: Say a file.\n"));

    const auto failure =
        parse({}, po::Check<ToolOptions>([](ToolOptions&) { throw std::runtime_error("disk on fire"); }));
    EXPECT_EQ(failure.error, "disk on fire");
    EXPECT_THAT(failure.out, StartsWith("disk on fire\n  --help"));
}

TEST_F(SettingsFile, ReplacesTheWholeRecordOfTheCommandLine) {
    const auto outcome = parse({"--cli-input-json", write("only_action.json", R"({"action": "draw"})"), "-f", "x.lua"});
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->action, "draw");
    EXPECT_EQ(outcome.record->file, "");
}

TEST_F(SettingsFile, IsReadWithOrWithoutByteOrderMarkAndIgnoresWhatNamesNoTextField) {
    const struct {
        std::string content;
        std::string action;
        std::string file;
    } cases[] = {
        {R"({"action": "a", "file": "f.lua"})", "a", "f.lua"},
        {"\xEF\xBB\xBF{\"action\": \"a\", \"file\": \"f.lua\"}", "a", "f.lua"},
        {R"({"colour": "red", "file": "f.lua"})", "create", "f.lua"},
        {R"({"file": 5})", "create", ""},
        {R"({"file": 5, "1": "by id.lua"})", "create", "by id.lua"},
        {R"({"file": "first", "file": "second"})", "create", "first"},
        {"{}", "create", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const auto record = po::read_cli_json<ToolOptions>(write("settings.json", c.content));
        EXPECT_EQ(record.action, c.action);
        EXPECT_EQ(record.file, c.file);
    }
    const auto renamed = po::read_cli_json<Described>(write("renamed.json", R"({"output_folder": "x", "out": "y"})"));
    EXPECT_EQ(renamed.output_folder, "y");
}

TEST_F(SettingsFile, TheSkeletonReadsBackAsTheRecordItShows) {
    const auto skeleton = parse<Described>({"--generate-cli-skeleton", "--output_folder", "elsewhere", "-m", "fast"});
    EXPECT_EQ(skeleton.out, "{\n    \"out\": \"elsewhere\",\n    \"mode\": \"fast\"\n}\n");
    const auto record = po::read_cli_json<Described>(write("skeleton.json", skeleton.out));
    EXPECT_EQ(record.output_folder, "elsewhere");
    EXPECT_EQ(record.mode, "fast");
}

TEST_F(SettingsFile, FailuresAreReportedWithTheHelpAndThrownOn) {
    const std::string missing = (folder_ / "missing.json").string();
    // Neither a pipe without writer nor a device without end is waited for or read on.
    const std::string pipe = (folder_ / "pipe.json").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {missing, "failed to open file: " + missing},
        {folder_.string(), "failed to open file: " + folder_.string() + " (a folder)"},
        {pipe, "failed to open file: " + pipe + " (no regular file)"},
        {"/dev/zero", "failed to open file: /dev/zero (no regular file)"},
        {write("empty.json", ""), "JSON parser error: The document is empty. at offset 0"},
        {write("broken.json", "{\"file\": "), "JSON parser error: "},
        {write("list.json", "[]"), "is not an object"},
        {write_sized("past_the_bound.json", "{}", (std::uintmax_t(64) << 20) + 1), " (larger than 64 MiB)"},
        {write_sized("gigabytes.json", "{}", std::uintmax_t(8) << 30), " (larger than 64 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto outcome = parse({"--cli-input-json", c.path});
        EXPECT_FALSE(outcome.record);
        EXPECT_THAT(outcome.error, HasSubstr(c.error));
        EXPECT_THAT(outcome.out, StartsWith(outcome.error + "\n  --help"));
    }
}

TEST_F(SettingsFile, IsNotOpenedForHelp) {
    const auto outcome = parse({"--help", "--cli-input-json", (folder_ / "missing.json").string()});
    EXPECT_TRUE(outcome.stopped);
    EXPECT_THAT(outcome.out, Not(HasSubstr("failed to open file")));
}

bond::Metadata field(const std::string& name, bond::Attributes attributes) {
    bond::Metadata metadata;
    metadata.name = name;
    metadata.attributes = std::move(attributes);
    return metadata;
}

TEST(OptionAttributes, FallBackToTheFieldsOwnName) {
    const auto action = field("action", {{"POPositional", "1"}});
    EXPECT_EQ(po::option_name(action), "action");
    EXPECT_EQ(po::option_description(action), "");
    EXPECT_EQ(po::option_positional(action), (std::pair<std::string, int>{"action", 1}));
    const auto file = field("file", {{"POName", "file,f"}, {"POPositional", "2"}, {"PODescription", "the script"}});
    EXPECT_EQ(po::option_name(file), "file,f");
    EXPECT_EQ(po::option_description(file), "the script");
    EXPECT_EQ(po::option_positional(file), (std::pair<std::string, int>{"file", 2}));
    EXPECT_EQ(po::find_attribute(file, "JsonName"), std::nullopt);
    EXPECT_EQ(po::option_positional(field("plain", {})), std::nullopt);
    for (const char* count : {"one", "", "2x"}) {
        SCOPED_TRACE(count);
        EXPECT_THROW(po::option_positional(field("odd", {{"POPositional", count}})), std::invalid_argument);
    }
}

}  // namespace
