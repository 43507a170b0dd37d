/*
 * Checks the registry, which keeps each value as a file in a folder named by its key, below a
 * private root folder. The tests write, read, list and remove through the registry's functions and
 * compare the outcome with the files themselves. Many of them put links, pipes, sockets or folders
 * where a value or key would stand and expect reading, listing and removing to agree about them.
 * The tests share one registry, so they use keys of their own, and several clear away the odd
 * entries they made. The last test runs readers and writers at once.
 */
#include "qvx/os/registry.h"

#include <gmock/gmock.h>
#include <test_files.h>
#include "child_helpers.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace qvx::os {
namespace {

using ::testing::ElementsAre;
using testing::ScopedVariable;
using ::testing::IsEmpty;

constexpr std::string_view service_key = "Software/Quorvex/RPC3/Registry";

// Gives the permission bits with the set-id and sticky bits, so that a comparison with 0700 also
// rules those out. lstat does not follow a link, so a link would show its own mode. If the call
// fails, the expectation is recorded and the mode reads as 0.
mode_t mode_of(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(Registry, KeepsValuesAsPrivateFilesBelowTheRuntimeFolder) {
    registry::write(service_key, "quorvex.model.ModelServer", R"({"protocol":"epoxy"})");

    const std::filesystem::path runtime = std::getenv("XDG_RUNTIME_DIR");
    const auto file = runtime / "quorvex/Software/Quorvex/RPC3/Registry/quorvex.model.ModelServer";
    EXPECT_EQ(registry::value_path(service_key, "quorvex.model.ModelServer"), file);
    EXPECT_EQ(registry::read(service_key, "quorvex.model.ModelServer"), R"({"protocol":"epoxy"})");
    EXPECT_EQ(mode_of(file), 0600u);
    // Walks up from the folder of the key to the registry's root and stops before the runtime
    // folder, which is not the registry's own. Here it checks five folders: Registry, RPC3,
    // Quorvex, Software and quorvex.
    for (auto folder = file.parent_path(); folder != runtime; folder = folder.parent_path()) {
        EXPECT_EQ(mode_of(folder), 0700u) << folder;
    }
}

TEST(Registry, ReadsBackslashesInKeysAsSlashes) {
    registry::write("Software\\Quorvex\\Test", "value", "text");
    EXPECT_EQ(registry::read("Software/Quorvex/Test", "value"), "text");
    EXPECT_EQ(registry::value_path("Software\\Quorvex\\Test", "v"), registry::value_path("Software/Quorvex/Test", "v"));
}

TEST(Registry, AbsentValuesReadAsEmptyText) {
    EXPECT_EQ(registry::read("Software/Quorvex/NoSuchKey", "value"), "");
    registry::write("Software/Quorvex/Present", "value", "text");
    // The key exists here and only the value is missing; the answer is the same as for a missing
    // key.
    EXPECT_EQ(registry::read("Software/Quorvex/Present", "other"), "");
    // A value's file in place of a key's folder does not make a key.
    EXPECT_EQ(registry::read("Software/Quorvex/Present/value", "x"), "");
}

// A key whose folder is no folder holds no values, whichever way it is asked: read, listed or a value removed.
TEST(Registry, AKeyThatIsNoFolderHoldsNoValues) {
    constexpr std::string_view key = "Software/Quorvex/NoFolder";
    const std::filesystem::path folder = registry::root() / key;
    // The first target is a name beside the folder that is not created, the second is the link's
    // own path, which the system gives up resolving. Both leave an entry under the key's name that
    // leads to no folder.
    const struct {
        const char* name;
        std::filesystem::path target;
    } cases[] = {{"a link to nothing", folder.string() + " gone"}, {"a link round to itself", folder}};
    std::filesystem::create_directories(folder.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link of the round before and not what it points to, since remove_all does
        // not follow links.
        std::filesystem::remove_all(folder);
        std::filesystem::create_symlink(c.target, folder);
        // Turns an exception into a text that no expectation matches, so a throw shows up with its
        // message and the other two questions are still asked.
        const auto answer = [](const auto& ask) {
            try {
                return ask();
            } catch (const std::exception& error) {
                return std::string("threw: ") + error.what();
            }
        };
        EXPECT_EQ(answer([&] { return registry::read(key, "value"); }), "");
        EXPECT_EQ(answer([&] { return std::to_string(registry::names(key).size()); }), "0");
        EXPECT_EQ(answer([&] { return std::string(registry::remove(key, "value") ? "removed" : "none"); }), "none");
    }
    std::filesystem::remove(folder);
}

// Makes a socket of this process's at `path`, as a program that serves on it would.
void make_socket(const std::filesystem::path& path) {
    const int socket_descriptor = qvx::testing::bound_socket(path);
    ASSERT_GE(socket_descriptor, 0);
    close(socket_descriptor);
}

// An entry that is no regular file is no value, as the listing says: a named pipe is not waited on for a writer, and
// a socket or a link that leads round to itself is no failure to read.
TEST(Registry, AnEntryThatIsNoRegularFileReadsAsNoValueWithoutWaiting) {
    constexpr std::string_view key = "Software/Quorvex/Pipes";
    // Writing a real value first creates the key's folder, in which the entries below are then
    // made.
    registry::write(key, "value", "text");
    const auto value = registry::value_path(key, "value");
    const auto pipe = value.parent_path() / "pipe";
    enum class Entry { Pipe, LinkToPipe, Socket, LinkToItself };
    const struct {
        const char* name;
        Entry entry;
    } cases[] = {{"a named pipe", Entry::Pipe},
                 {"a link to a named pipe", Entry::LinkToPipe},
                 {"a socket", Entry::Socket},
                 {"a link to itself", Entry::LinkToItself}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the name for the next entry; in the first round this takes away the real value
        // written above.
        std::filesystem::remove(value);
        switch (c.entry) {
            case Entry::Pipe:
                ASSERT_EQ(mkfifo(value.c_str(), 0600), 0);
                break;
            case Entry::LinkToPipe:
                ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                std::filesystem::create_symlink(pipe, value);
                break;
            case Entry::Socket:
                make_socket(value);
                break;
            case Entry::LinkToItself:
                std::filesystem::create_symlink(value, value);
                break;
        }
        // The read runs on a thread of its own, so that one stuck on the pipe fails the test and
        // does not hang it.
        auto read = std::async(std::launch::async, [&] {
            try {
                return registry::read(key, "value");
            } catch (const std::exception& error) {
                return std::string("threw: ") + error.what();
            }
        });
        // Whether the read came back by itself is noted before the loop below, which may help it
        // to end.
        const bool in_time = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        while (read.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            // Opening a pipe for writing without blocking succeeds only while a reader has it open
            // or waits to open it. That lets a waiting reader through, and closing again gives it
            // the end of the file. It is repeated because the reader may not have reached the pipe
            // yet. The future must finish before the test can leave, as its destructor waits for
            // the thread.
            const int writer = open(value.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        EXPECT_TRUE(in_time);
        EXPECT_EQ(read.get(), "");
        // In the round with the link to a pipe the folder holds two entries, the link and the
        // pipe, and neither may be listed.
        EXPECT_THAT(registry::names(key), IsEmpty());
        std::filesystem::remove(pipe);
    }
    std::filesystem::remove(value);
}

// An entry that reads as no value and is not listed is not removed as one: removing answers that there was none and
// leaves the entry, which another program may serve on, where it is. A link to a value is removed as the value.
TEST(Registry, AnEntryThatIsNoValueIsNotRemovedAsOne) {
    constexpr std::string_view key = "Software/Quorvex/NoValue";
    // This value makes the folder and stays throughout; reading it at the end shows that the
    // removals touched nothing else.
    registry::write(key, "other", "text");
    const auto value = registry::value_path(key, "value");
    const auto beside = value.parent_path() / "beside";
    // Each row makes its entry at the value's place and says whether removing should take it. The
    // link to a value differs from the link to nothing only in that "beside" is written first.
    const struct {
        const char* name;
        std::function<void()> make;
        bool removed;
    } cases[] = {{"a link round to itself", [&] { std::filesystem::create_symlink(value, value); }, false},
                 {"a link to nothing", [&] { std::filesystem::create_symlink(beside, value); }, false},
                 {"a socket", [&] { make_socket(value); }, false},
                 {"a named pipe", [&] { ASSERT_EQ(mkfifo(value.c_str(), 0600), 0); }, false},
                 {"a link to a value",
                  [&] {
                      std::ofstream(beside) << "text";
                      std::filesystem::create_symlink(beside, value);
                  },
                  true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(value);
        // "beside" must be gone before each round, or the link to nothing could lead to a file
        // left behind.
        std::filesystem::remove(beside);
        c.make();
        EXPECT_EQ(registry::remove(key, "value"), c.removed);
        // symlink_status looks at the entry itself. A plain exists would follow the links, report
        // the one to nothing as absent and fail on the one that leads to itself.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(value)), !c.removed);
    }
    std::filesystem::remove(value);
    std::filesystem::remove(beside);
    EXPECT_EQ(registry::read(key, "other"), "text");
}

// A folder under a value's name is a key, and so is a link to one: removing the value fails as for the folder and
// leaves the entry and what it leads to as they were.
TEST(Registry, AKeyInAValuesPlaceIsNotRemovedAsAValue) {
    constexpr std::string_view key = "Software/Quorvex/KeyAsValue";
    registry::write(key, "other", "text");
    // Makes a key with a value inside, so that there is something to lose if a removal followed
    // the link.
    registry::write("Software/Quorvex/KeyAsValue/Beside", "inner", "inner text");
    const auto value = registry::value_path(key, "value");
    const auto beside = value.parent_path() / "Beside";
    // An empty target asks for a real folder in place of a link. The target "." is resolved from
    // the folder that holds the link, so that link leads to the very key it stands in.
    const struct {
        const char* name;
        std::filesystem::path link_target;
    } cases[] = {{"a folder", {}}, {"a link to the folder of a key beside it", beside}, {"a link to its own key", "."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On a link this removes the link alone, so the key Beside and its value last through all
        // rounds.
        std::filesystem::remove_all(value);
        if (c.link_target.empty())
            std::filesystem::create_directory(value);
        else
            std::filesystem::create_symlink(c.link_target, value);
        // A plain check for a throw would not see the error code, so the exception is caught here;
        // coming past the call without one is a failure.
        try {
            registry::remove(key, "value");
            ADD_FAILURE() << "removed";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::is_a_directory);
        }
        // Asks about the entry itself, so a link must still be a link; the next line follows it
        // and finds the folder it leads to.
        EXPECT_EQ(std::filesystem::is_symlink(value), !c.link_target.empty());
        EXPECT_TRUE(std::filesystem::is_directory(value));
    }
    std::filesystem::remove_all(value);
    EXPECT_EQ(registry::read(key, "other"), "text");
    EXPECT_EQ(registry::read("Software/Quorvex/KeyAsValue/Beside", "inner"), "inner text");
}

TEST(Registry, ReplacesAndRemovesValues) {
    // The longer text comes first, so that writing over it without cutting the file would leave
    // its tail behind the shorter one.
    registry::write("Software/Quorvex/Replace", "value", "a much longer first text");
    registry::write("Software/Quorvex/Replace", "value", "short");
    EXPECT_EQ(registry::read("Software/Quorvex/Replace", "value"), "short");
    registry::write("Software/Quorvex/Replace", "value", "");
    EXPECT_EQ(registry::read("Software/Quorvex/Replace", "value"), "");
    // An empty value and an absent one both read as empty text; only the listing, or the answer of
    // a removal, tells them apart.
    EXPECT_THAT(registry::names("Software/Quorvex/Replace"), ElementsAre("value"));

    EXPECT_TRUE(registry::remove("Software/Quorvex/Replace", "value"));
    EXPECT_FALSE(registry::remove("Software/Quorvex/Replace", "value"));
    EXPECT_FALSE(registry::remove("Software/Quorvex/NoSuchKey", "value"));
    EXPECT_THAT(registry::names("Software/Quorvex/Replace"), IsEmpty());
    EXPECT_THAT(registry::names("Software/Quorvex/NoSuchKey"), IsEmpty());
}

TEST(Registry, EncodesPercentSlashAndLeadingDotsInValueNames) {
    struct Case {
        std::string name;
        std::string file_name;
    };
    // The percent sign must be encoded itself, or the name "%2F" and the name "/" would share a
    // file. In ".." only the first dot is changed, which is enough to keep the name from meaning
    // the parent folder. Backslashes stay as they are in value names, unlike in keys. The name
    // with the zero byte gives its length of 8, as a literal alone would end at "nul".
    const Case cases[] = {
        {"a/b", "a%2Fb"},
        {"100%", "100%25"},
        {"%2F", "%252F"},
        {".hidden", "%2Ehidden"},
        {"..", "%2E."},
        {"a.b.", "a.b."},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"Bewehrung \xC3\xBC", "Bewehrung \xC3\xBC"},
        {"C:\\Program Files\\x", "C:\\Program Files\\x"},
    };
    constexpr std::string_view key = "Software/Quorvex/Names";
    std::vector<std::string> written;
    for (const auto& [name, file_name] : cases) {
        SCOPED_TRACE(file_name);
        registry::write(key, name, "value of " + name);
        EXPECT_EQ(registry::value_path(key, name).filename(), file_name);
        EXPECT_EQ(registry::read(key, name), "value of " + name);
        written.push_back(name);
    }
    // The listing comes in byte order of the decoded names, not of the file names or of writing,
    // so the names written are sorted before comparing.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(registry::names(key), written);
    for (const auto& [name, file_name] : cases)
        EXPECT_TRUE(registry::remove(key, name)) << file_name;
}

TEST(Registry, ListsOnlyValues) {
    constexpr std::string_view key = "Software/Quorvex/Listing";
    registry::write(key, "b", "2");
    registry::write(key, "a", "1");
    // This makes a folder in the key's own folder. It is a key below it and must not be listed
    // among the values.
    registry::write("Software/Quorvex/Listing/Sub", "c", "3");
    const auto folder = registry::value_path(key, "a").parent_path();
    // A value's file cannot begin with a dot, since a leading dot is written as %2E, so this one
    // is passed over.
    std::ofstream(folder / ".a.half-written") << "1";
    // After the percent sign come "es", which are not two hexadecimal digits, so no value name can
    // be decoded from it.
    std::ofstream(folder / "bad%escape") << "1";
    EXPECT_THAT(registry::names(key), ElementsAre("a", "b"));
}

TEST(Registry, RefusesEmptyNamesAndKeysLeavingTheRegistry) {
    EXPECT_THROW(registry::write("Software/Quorvex", "", "text"), std::invalid_argument);
    // Two steps up from Software lead out of the registry. The single dot in the next line stays
    // inside it and is refused all the same.
    EXPECT_THROW(registry::read("Software/../../escape", "value"), std::invalid_argument);
    EXPECT_THROW(registry::write("Software/./Quorvex", "value", "text"), std::invalid_argument);
}

// A relative runtime folder is passed over too: below the working folder, each folder a program starts in would
// hold a registry of its own.
// So is one that names no folder of the user's: a file, or a folder of another user; and a folder of the user's that
// others may write, where another user could make the private folder first, so that the program ended or wrote
// its registry into their folder.
TEST(Registry, FallsBackToTheStateFolderWithoutARuntimeFolder) {
    const std::filesystem::path home = std::getenv("HOME");
    // Clears what an earlier run may have left in the working folder, so that the check at the end
    // speaks of this run.
    std::filesystem::remove_all("relative-runtime");
    const std::filesystem::path file = home / "runtime-file";
    std::ofstream(file) << "no folder";
    const std::filesystem::path others = home / "runtime-of-another";
    std::filesystem::create_directory(others);
    // Giving a folder away normally needs the superuser's rights. Where it fails, the list below
    // has an empty string in its place, which just repeats the empty case. The group id -1 leaves
    // the group as it is.
    const bool can_give_away = chown(others.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0;
    const std::filesystem::path open_to_all = home / "runtime-open-to-all";
    std::filesystem::create_directory(open_to_all);
    // This is the mode that /tmp usually has. The sticky bit keeps others from removing entries
    // but not from making them, so it does not make the folder acceptable. chmod sets the mode
    // exactly, where the mode given on creation would be cut by the umask.
    ASSERT_EQ(chmod(open_to_all.c_str(), 01777), 0);
    const std::filesystem::path open_to_group = home / "runtime-open-to-the-group";
    std::filesystem::create_directory(open_to_group);
    ASSERT_EQ(chmod(open_to_group.c_str(), 0770), 0);
    // The cast gives the null the type of the other entries, without which the type of the list
    // could not be deduced.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative-runtime", "./relative-runtime",
                              file.c_str(), can_give_away ? others.c_str() : "", open_to_all.c_str(),
                              open_to_group.c_str()}) {
        SCOPED_TRACE(value ? value : "(unset)");
        const ScopedVariable runtime("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(registry::root(), home / ".local/state/quorvex");
        EXPECT_EQ(mode_of(home / ".local/state/quorvex"), 0700u);
        registry::write("Software/Quorvex", "value", "text");
        EXPECT_EQ(registry::read("Software/Quorvex", "value"), "text");
    }
    // The fallback must also leave no trace in the folders passed over, such as a registry folder
    // made before the check.
    EXPECT_FALSE(std::filesystem::exists("relative-runtime"));
    EXPECT_FALSE(std::filesystem::exists(others / "quorvex"));
    EXPECT_FALSE(std::filesystem::exists(open_to_all / "quorvex"));
    EXPECT_FALSE(std::filesystem::exists(open_to_group / "quorvex"));
}

TEST(Registry, ReadersSeeEveryValueWholeWhileWritersReplaceIt) {
    constexpr std::string_view key = "Software/Quorvex/Race";
    constexpr int writer_count = 4;
    constexpr int writes_each = 150;
    // Each writer has a text of its own letter and length, from 65536 times A to 65539 times D. A
    // read that mixes two texts or stops early therefore equals none of them.
    std::vector<std::string> texts;
    for (int writer = 0; writer < writer_count; ++writer)
        texts.emplace_back(64 * 1024 + writer, char('A' + writer));
    // Written before any thread starts, so that a reader that comes first finds a whole text and
    // not the empty answer for an absent value.
    registry::write(key, "value", texts[0]);

    std::atomic<bool> writing = true;
    std::atomic<int> torn_reads = 0;
    std::atomic<int> reads = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 2; ++reader) {
        readers.emplace_back([&] {
            while (writing) {
                const std::string text = registry::read(key, "value");
                if (std::find(texts.begin(), texts.end(), text) == texts.end())
                    ++torn_reads;
                ++reads;
            }
        });
    }
    std::vector<std::thread> writers;
    for (int writer = 0; writer < writer_count; ++writer) {
        // The writer's number is copied, since the loop goes on changing it while the thread runs.
        // The texts are shared by reference, as no thread changes them.
        writers.emplace_back([&, writer] {
            for (int round = 0; round < writes_each; ++round)
                registry::write(key, "value", texts[writer]);
        });
    }
    // The writers are joined before the flag is cleared, so the readers go on through all 600
    // writes.
    for (auto& writer : writers)
        writer.join();
    writing = false;
    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ(torn_reads, 0);
    // Without a single read the count of torn reads would be 0 and prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_THAT(registry::names(key), ElementsAre("value"));
    // The listing passes over files such as those with a leading dot, so the folder's entries are
    // counted directly: just the value may remain, and no file left from a replacement.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(registry::value_path(key, "value").parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace qvx::os
