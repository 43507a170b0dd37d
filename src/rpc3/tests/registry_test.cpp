// The service registry: the text of its values, and values whose service has ended.
#include "qvx/rpc3/registry.h"

#include <bond/bond.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <qvx/os/registry.h>
#include <grp.h>
#include <sys/stat.h>
#include <test_child.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qvx/rpc3/calls.h"
#include "rpc3_types.h"

namespace qvx::rpc3 {
namespace {

TEST(ServiceReg, IsWrittenWithEveryFieldAndReadWithDefaults) {
    ServiceReg announcement;
    announcement.port = 25001;
    EXPECT_EQ(bond::to_json(announcement), R"({"protocol":"epoxy","addr":"127.0.0.1","port":25001})");
    const auto read = bond::from_json<ServiceReg>(R"({"port":25002,"other":1})");
    EXPECT_EQ(read.protocol, "epoxy");
    EXPECT_EQ(read.addr, "127.0.0.1");
    EXPECT_EQ(read.port, 25002);
}

// HOME set as given and no runtime folder while the object lives; both as they were afterwards.
class HomeWithoutRuntimeFolder {
  public:
    explicit HomeWithoutRuntimeFolder(const std::string& home) {
        set_home(home);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~HomeWithoutRuntimeFolder() {
        restore("HOME", home_);
        restore("XDG_RUNTIME_DIR", runtime_);
    }
    HomeWithoutRuntimeFolder(const HomeWithoutRuntimeFolder&) = delete;
    HomeWithoutRuntimeFolder& operator=(const HomeWithoutRuntimeFolder&) = delete;

    void set_home(const std::string& home) { ::setenv("HOME", home.c_str(), 1); }

  private:
    static std::optional<std::string> value_of(const char* variable) {
        const char* value = std::getenv(variable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* variable, const std::optional<std::string>& value) {
        if (value)
            ::setenv(variable, value->c_str(), 1);
        else
            ::unsetenv(variable);
    }

    const std::optional<std::string> home_ = value_of("HOME");
    const std::optional<std::string> runtime_ = value_of("XDG_RUNTIME_DIR");
};

// What a client is told that waits at most 2 s for a service that is never announced.
std::string what_a_waiting_client_is_told() {
    try {
        connect_to_service("quorvex.test.NeverAnnounced", std::chrono::seconds(2));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// Without a private folder no service can ever be announced: a client is told which folder cannot be made, at once,
// rather than waiting for good (or until its limit, with the wrong reason).
TEST(Registry, AClientIsToldWhereThePrivateFolderCannotBeMade) {
    const HomeWithoutRuntimeFolder environment("/dev/null/home");
    const std::string said = what_a_waiting_client_is_told();
    EXPECT_NE(said.find("Could not create the folder /dev/null/home"), std::string::npos) << said;
}

// A file where a folder of the registry's key belongs keeps every service from announcing itself just as well: the
// client names that folder rather than wait for good.
TEST(Registry, AClientIsToldWhereTheRegistrysFolderCannotBeMade) {
    char made[] = "/tmp/qvx-rpc3-home-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const HomeWithoutRuntimeFolder environment(made);
    const std::filesystem::path private_root = std::filesystem::path(made) / ".local/state/quorvex";
    for (const char* blocked : {"Software", "Software/Quorvex/RPC3/Registry"}) {
        SCOPED_TRACE(blocked);
        const std::filesystem::path file = private_root / blocked;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream{file};
        const std::string said = what_a_waiting_client_is_told();
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        std::filesystem::remove_all(private_root / "Software");
    }
    std::filesystem::remove_all(made);
}

// A key folder that is there but takes no file of the user's, or a lock name longer than the system takes, keeps every
// service from announcing itself as surely as a missing folder: the server fails at once, and the client names the
// folder rather than wait for good. The read-only folder binds no one running as root.
TEST(Registry, AClientIsToldWhereTheRegistrysFolderTakesNoFile) {
    char made[] = "/tmp/qvx-rpc3-home-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    HomeWithoutRuntimeFolder environment(made);
    const std::string key_folder = "/.local/state/quorvex/Software/Quorvex/RPC3/Registry";
    // A home whose key folder can just be made, while the lock's full name in it is too long.
    std::string long_home = made;
    while (long_home.size() + key_folder.size() < 4085)
        long_home += "/" + std::string(std::min<std::size_t>(200, 4085 - key_folder.size() - long_home.size()), 'd');
    const struct {
        const char* what;
        std::string home;
        bool read_only;
    } cases[] = {
        {"a folder without write access", std::string(made) + "/read_only", true},
        {"a lock name too long", long_home, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.read_only && ::geteuid() == 0)
            continue;
        const std::filesystem::path folder = c.home + key_folder;
        std::filesystem::create_directories(folder);
        if (c.read_only)
            std::filesystem::permissions(folder,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        environment.set_home(c.home);
        const std::string said = what_a_waiting_client_is_told();
        EXPECT_NE(said.find("cannot make a file in the registry folder"), std::string::npos) << said;
        EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    std::filesystem::remove_all(made);
}

// A folder, another user's lock file this user may not read, or a link through which no file can be made, under the
// name of the value, of its lock or of the lock services take to announce themselves one at a time keeps the server
// from announcing itself: the client names the entry rather than wait for good. A link to a name where the file can be
// made still serves. The unreadable lock, and a folder this user may not write, bind no one running as root.
TEST(Registry, AClientIsToldWhereAnEntryOfTheServiceCannotBeUsed) {
    char made[] = "/tmp/qvx-rpc3-home-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const HomeWithoutRuntimeFolder environment(made);
    const std::filesystem::path key =
        std::filesystem::path(made) / ".local/state/quorvex/Software/Quorvex/RPC3/Registry";
    const std::string identifier = "quorvex.test.NeverAnnounced";
    const struct {
        const char* what;
        std::filesystem::path entry;
        bool unreadable_file;  // or a folder this user may not write, where a link is given
        std::filesystem::path link_to;
    } cases[] = {
        {"a folder as the service's lock", key / ("." + identifier + ".lock"), false, {}},
        {"a folder as the lock of announcing", key / ".registering.lock", false, {}},
        {"a folder as the value", key / identifier, false, {}},
        {"an unreadable lock", key / ".registering.lock", true, {}},
        {"a link into no folder as the service's lock", key / ("." + identifier + ".lock"), false, "/nonexistent/lock"},
        {"a link to itself as the lock of announcing", key / ".registering.lock", false, key / ".registering.lock"},
        {"a link into no folder as the value", key / identifier, false, "/nonexistent/value"},
        {"a link to a link into no folder as the value", key / identifier, false, key / "to nowhere"},
        {"a link to a folder as the service's lock", key / ("." + identifier + ".lock"), false, "/"},
        {"a link to a device as the value", key / identifier, false, "/dev/null"},
        {"a link to a file in a folder this user may not write as the value", key / identifier, true, "/etc/hostname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unreadable_file && ::geteuid() == 0)
            continue;
        std::filesystem::create_directories(key);
        if (!c.link_to.empty()) {
            std::filesystem::create_symlink(c.link_to, c.entry);
            std::filesystem::create_symlink("/nonexistent/value", key / "to nowhere");
        } else if (c.unreadable_file) {
            std::ofstream{c.entry};
            std::filesystem::permissions(c.entry, std::filesystem::perms::none);
        } else {
            std::filesystem::create_directory(c.entry);
        }
        const std::string said = what_a_waiting_client_is_told();
        EXPECT_NE(said.find("cannot use the registry entry"), std::string::npos) << said;
        EXPECT_NE(said.find(c.entry.string()), std::string::npos) << said;
        std::filesystem::remove_all(key);
    }
    std::filesystem::create_directories(key);
    std::filesystem::create_symlink(std::filesystem::path(made) / "lock", key / ".registering.lock");
    EXPECT_NO_THROW(RegistryEntry(identifier, "text"));
    std::filesystem::remove_all(made);
}

// What a client running as `user` with the registry under `home` is told while it waits for a service never
// announced: 0 where it names `value` as an entry it cannot use, 1 where it was told something else or waited its
// whole limit, 2 where it could not become that user. In a child of this program started afresh.
int client_told_of(uid_t user, const std::string& home, const std::string& value) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
        return 2;
    const HomeWithoutRuntimeFolder environment(home);
    const std::string said = what_a_waiting_client_is_told();
    return said.find("cannot use the registry entry") != std::string::npos && said.find(value) != std::string::npos
               ? 0
               : 1;
}

// Another user's file in a sticky folder such as /tmp cannot be replaced by this user, and a value is never replaced
// through another user's link in a folder every user may write, on the way to it or in a chain of links from it, as
// that link could name any file of this user's: either keeps the server from announcing itself, and the client is
// told so rather than wait for good. What the other user has stays as it was. Giving files to other users, and
// running as one, needs root.
TEST(Registry, AClientIsToldWhereTheValueLeadsToAnotherUsersFileInASharedFolder) {
    constexpr uid_t client_user = 4001;
    constexpr uid_t other_user = 4002;
    if (const auto arguments = qvx::testing::child_arguments())
        ::_exit(client_told_of(client_user, arguments->at(0), arguments->at(1)));
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user and running as one needs root";
    const auto give = [](const std::filesystem::path& entry, uid_t user) {
        ASSERT_EQ(::lchown(entry.c_str(), user, user), 0) << entry;
    };
    const struct {
        const char* what;
        bool through_other_users_home;  // the registry's folder reached through the other user's link
        bool value_linked_to_their_link;  // the value a link to the other user's link to a file of the client's
    } cases[] = {
        {"the value a link to another user's file", false, false},
        {"the value a link to another user's link to the client's own file", false, true},
        {"the registry reached through another user's link", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char made[] = "/tmp/qvx-rpc3-home-XXXXXX";
        ASSERT_NE(::mkdtemp(made), nullptr);
        ASSERT_EQ(::chmod(made, 0755), 0);
        const std::filesystem::path top = made, shared = top / "shared", own = top / "own";
        std::filesystem::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        std::filesystem::create_directory(own);
        give(own, client_user);
        std::ofstream{own / "file"} << "the client's";
        give(own / "file", client_user);
        std::ofstream{shared / "theirs"} << "theirs";
        give(shared / "theirs", other_user);
        const std::filesystem::path home = own / "home";
        std::filesystem::create_directories(home / ".local/state/quorvex/Software/Quorvex/RPC3/Registry");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            give(entry.path(), client_user);
        give(home, client_user);
        std::filesystem::path used_home = home;
        std::filesystem::path value = home / ".local/state/quorvex/Software/Quorvex/RPC3/Registry/quorvex.test.NeverAnnounced";
        if (c.through_other_users_home) {
            std::filesystem::create_symlink(home, shared / "home");
            give(shared / "home", other_user);
            used_home = shared / "home";
            value = used_home / value.lexically_relative(home);
        } else {
            const std::filesystem::path end = c.value_linked_to_their_link ? shared / "link" : shared / "theirs";
            if (c.value_linked_to_their_link) {
                std::filesystem::create_symlink(own / "file", end);
                give(end, other_user);
            }
            std::filesystem::create_symlink(end, value);
            give(value, client_user);
        }
        const pid_t client = qvx::testing::start_child({used_home.string(), value.string()});
        ASSERT_GT(client, 0);
        EXPECT_EQ(qvx::testing::exit_code_of(client, "the client"), 0);
        std::ifstream kept(shared / "theirs");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "theirs");
        std::ifstream own_kept(own / "file");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(own_kept), {}), "the client's");
        std::filesystem::remove_all(made);
    }
}

TEST(Registry, HoldsAValueWhileItsEntryLivesAndNoLonger) {
    EXPECT_EQ(registry_read_string("qvx.test.Held"), "");
    {
        const RegistryEntry entry("qvx.test.Held", "text");
        EXPECT_EQ(registry_read_string("qvx.test.Held"), "text");
        EXPECT_THROW(RegistryEntry("qvx.test.Held", "other"), std::runtime_error) << "one running service per name";
    }
    EXPECT_EQ(registry_read_string("qvx.test.Held"), "");
    EXPECT_TRUE(qvx::os::registry::names(registry_key).empty());
    EXPECT_FALSE(std::filesystem::exists(registry_lock_path("qvx.test.Held")));
    const auto key = std::filesystem::status(registry_lock_path("qvx.test.Held").parent_path());
    EXPECT_EQ(key.permissions(), std::filesystem::perms::owner_all) << "the key is private";
}

// A named pipe in place of a service's lock file is not waited on, by a client looking the service up or by a
// service starting under its name: the pipe locks as a file does.
TEST(Registry, ALockFileThatIsANamedPipeIsNotWaitedOn) {
    const std::string identifier = "qvx.test.PipeLock";
    const auto lock = registry_lock_path(identifier);
    std::filesystem::create_directories(lock.parent_path());
    ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    const auto in_time = [&](auto&& step) {
        auto done = std::async(std::launch::async, step);
        const bool ready = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // A writer lets a waiting open go on, so that the test ends either way.
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int writer = open(lock.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        done.get();
        return ready;
    };
    EXPECT_TRUE(in_time([&] { EXPECT_EQ(registry_read_string(identifier), ""); }));
    EXPECT_TRUE(in_time([&] {
        const RegistryEntry entry(identifier, "text");
        EXPECT_EQ(registry_read_string(identifier), "text");
    }));
    EXPECT_EQ(registry_read_string(identifier), "");
    std::filesystem::remove(lock);
}

// A service whose lock file cannot be made fails to start and leaves no value of its own behind.
TEST(Registry, AServiceWhoseLockCannotBeTakenLeavesNoValue) {
    const std::string identifier = "qvx.test.NoLock";
    const auto lock = registry_lock_path(identifier);
    std::filesystem::create_directories(lock.parent_path());
    const struct {
        const char* name;
        bool folder;
    } cases[] = {{"a folder", true}, {"a link into a missing folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder)
            std::filesystem::create_directory(lock);
        else
            std::filesystem::create_symlink(lock.parent_path() / "missing" / "lock", lock);
        EXPECT_THROW(RegistryEntry(identifier, "text"), std::system_error);
        EXPECT_TRUE(qvx::os::registry::names(registry_key).empty());
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(lock)));
        std::filesystem::remove(lock);
        qvx::os::registry::remove(registry_key, identifier);
    }
}

TEST(Registry, DeletesOnlyItsOwnValue) {
    {
        const RegistryEntry entry("qvx.test.Replaced", "first");
        qvx::os::registry::write(registry_key, "qvx.test.Replaced", "second");
    }
    EXPECT_EQ(qvx::os::registry::read(registry_key, "qvx.test.Replaced"), "second");
    qvx::os::registry::remove(registry_key, "qvx.test.Replaced");
}

TEST(Registry, KeepsTheValueOfTheOneServiceThatWinsASimultaneousStart) {
    constexpr int contenders = 4;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> ready = 0;
        std::vector<std::unique_ptr<RegistryEntry>> entries(contenders);
        std::vector<std::thread> threads;
        for (int index = 0; index < contenders; ++index) {
            threads.emplace_back([&, index] {
                ++ready;
                while (ready < contenders) {
                }
                try {
                    entries[index] = std::make_unique<RegistryEntry>("qvx.test.Contended", std::to_string(index));
                } catch (const std::runtime_error&) {
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        std::vector<int> winners;
        for (int index = 0; index < contenders; ++index) {
            if (entries[index])
                winners.push_back(index);
        }
        ASSERT_EQ(winners.size(), 1u);
        ASSERT_EQ(registry_read_string("qvx.test.Contended"), std::to_string(winners.front()));
    }
}

TEST(Registry, TakesTheValueOfAServiceThatEndedWithoutRemovingItAsAbsent) {
    if (qvx::testing::child_arguments()) {
        new RegistryEntry("qvx.test.Crashed", "left behind");  // never destroyed: the process just ends
        _exit(0);
    }
    qvx::os::registry::write(registry_key, "qvx.test.Unlocked", "written without a lock");
    EXPECT_EQ(registry_read_string("qvx.test.Unlocked"), "");

    ASSERT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({}), "the service that ends"), 0);
    EXPECT_EQ(qvx::os::registry::read(registry_key, "qvx.test.Crashed"), "left behind");
    EXPECT_EQ(registry_read_string("qvx.test.Crashed"), "");
    const RegistryEntry successor("qvx.test.Crashed", "new");
    EXPECT_EQ(registry_read_string("qvx.test.Crashed"), "new");
}

TEST(Registry, NeverGivesTheValueOfAnEndedServiceOnceTheLockIsTakenAgain) {
    // A reader that meets the new holder's lock must meet the new holder's value too.
    for (int round = 0; round < 300; ++round) {
        qvx::os::registry::write(registry_key, "qvx.test.Restarted", "ended");
        std::atomic<bool> reading = true;
        std::atomic<int> ended_seen = 0;
        std::thread reader([&] {
            while (reading)
                ended_seen += registry_read_string("qvx.test.Restarted") == "ended" ? 1 : 0;
        });
        {
            const RegistryEntry successor("qvx.test.Restarted", "new");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        reading = false;
        reader.join();
        ASSERT_EQ(ended_seen, 0) << "round " << round;
    }
}


}  // namespace
}  // namespace qvx::rpc3
