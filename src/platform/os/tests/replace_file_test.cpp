#include "qvx/os/replace_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <test_files.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "child_helpers.h"
#include "qvx/os/shared_folder_file.h"

namespace qvx::os {
namespace {

using testing::file_text;
using testing::fresh_folder;

mode_t mode_of(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::size_t file_count(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

TEST(ReplaceFile, WritesNewFilesAndReplacesOldOnes) {
    const auto folder = fresh_folder();
    const auto file = folder / "settings.ini";
    replace_file_contents(file, "first, longer content");
    EXPECT_EQ(file_text(file), "first, longer content");
    replace_file_contents(file, std::string("second\0", 7));
    EXPECT_EQ(file_text(file), std::string("second\0", 7));
    EXPECT_EQ(file_count(folder), 1u);
}

TEST(ReplaceFile, LeavesTheTargetAloneUntilCommitted) {
    const auto folder = fresh_folder();
    const auto file = folder / "settings.ini";
    replace_file_contents(file, "old");
    {
        FileReplacement replacement(file);
        replacement.stream() << "new";
        EXPECT_EQ(file_text(file), "old");
        EXPECT_EQ(file_count(folder), 2u);
    }
    EXPECT_EQ(file_text(file), "old");
    EXPECT_EQ(file_count(folder), 1u);
}

// A replacement asked to replace only the file it found leaves what another program put there meanwhile.
TEST(ReplaceFile, ReplacesOnlyWhatItFoundWhereAskedTo) {
    const struct {
        const char* what;
        const char* before;  // null: no file
        std::function<void(const std::filesystem::path&)> meanwhile;
        const char* expected;
    } cases[] = {
        {"left alone", "old", [](const auto&) {}, "new"},
        {"none left alone", nullptr, [](const auto&) {}, "new"},
        {"made meanwhile", nullptr, [](const auto& file) { replace_file_contents(file, "theirs"); }, "theirs"},
        {"replaced meanwhile", "old", [](const auto& file) { replace_file_contents(file, "theirs"); }, "theirs"},
        {"written in place meanwhile", "old", [](const auto& file) { std::ofstream(file, std::ios::app) << "er"; },
         "older"},
        {"removed meanwhile", "old", [](const auto& file) { std::filesystem::remove(file); }, nullptr},
    };
    for (const auto& [what, before, meanwhile, expected] : cases) {
        SCOPED_TRACE(what);
        const auto folder = fresh_folder();
        const auto file = folder / "settings.ini";
        if (before)
            replace_file_contents(file, before);
        FileReplacement replacement(file, {.only_if_unchanged = true});
        replacement.stream() << "new";
        meanwhile(file);
        if (std::string_view(expected ? expected : "") == "new") {
            replacement.commit();
        } else {
            try {
                replacement.commit();
                ADD_FAILURE() << "replaced what another program left";
            } catch (const std::system_error& error) {
                EXPECT_EQ(error.code(), target_changed_error());
                EXPECT_THAT(error.what(), ::testing::HasSubstr("another program wrote it meanwhile"));
            }
        }
        EXPECT_EQ(std::filesystem::exists(file), expected != nullptr);
        if (expected) {
            EXPECT_EQ(file_text(file), expected);
        }
        EXPECT_EQ(file_count(folder), expected ? 1u : 0u);
    }
}

TEST(ReplaceFile, RefusesToCommitAFailedStream) {
    const auto folder = fresh_folder();
    const auto file = folder / "settings.ini";
    replace_file_contents(file, "old");
    FileReplacement replacement(file);
    replacement.stream() << "half";
    replacement.stream().setstate(std::ios::badbit);
    EXPECT_THROW(replacement.commit(), std::system_error);
    EXPECT_EQ(file_text(file), "old");
    EXPECT_EQ(file_count(folder), 1u);
}

// Every file the process writes is held to a size while this lives, as on a full disk; the signal that a write
// beyond raises is ignored.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
};

// Contents that go out as the file is finished and those that go out while it is written alike, in one piece or
// in many: the reason is the write's, never a bare "Input/output error".
TEST(ReplaceFile, NamesTheReasonAWriteFailedForWhateverGoesOut) {
    const auto folder = fresh_folder();
    const auto file = folder / "export.abs";
    replace_file_contents(file, "old");
    for (const std::size_t size : {std::size_t{700}, std::size_t{20'000}, std::size_t{300'000}}) {
        SCOPED_TRACE(size);
        const std::string content(size, 'x');
        std::string whole, pieces;
        {
            const FileSizeLimit full(512);
            try {
                replace_file_contents(file, content);
            } catch (const std::system_error& error) {
                whole = error.code().message();
            }
            try {
                FileReplacement replacement(file);
                for (std::size_t at = 0; at < size; at += 100)
                    replacement.stream() << content.substr(at, 100);
                replacement.commit();
            } catch (const std::system_error& error) {
                pieces = error.code().message();
            }
        }
        EXPECT_EQ(whole, std::strerror(EFBIG));
        EXPECT_EQ(pieces, std::strerror(EFBIG));
        EXPECT_EQ(file_text(file), "old");
        EXPECT_EQ(file_count(folder), 1u);
    }
}

TEST(ReplaceFile, SetsTheModeOrKeepsTheTargets) {
    const auto folder = fresh_folder();
    const mode_t old_mask = umask(022);
    replace_file_contents(folder / "plain", "x");
    EXPECT_EQ(mode_of(folder / "plain"), 0644u);
    replace_file_contents(folder / "private", "x", {.mode = 0600});
    EXPECT_EQ(mode_of(folder / "private"), 0600u);

    replace_file_contents(folder / "kept", "x");
    std::filesystem::permissions(folder / "kept", std::filesystem::perms(0751));
    replace_file_contents(folder / "kept", "y", {.keep_target_mode = true});
    EXPECT_EQ(mode_of(folder / "kept"), 0751u);
    replace_file_contents(folder / "kept", "z");
    EXPECT_EQ(mode_of(folder / "kept"), 0644u);
    umask(old_mask);
}

/// The access, R_OK and W_OK, that the system gives the user `user` of the group `group` alone to `path`; 8 where
/// it could not be asked.
int access_of(uid_t user, gid_t group, const std::filesystem::path& path) {
    const pid_t asker = fork();
    if (asker == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0)
            _exit(8);
        _exit((access(path.c_str(), R_OK) == 0 ? R_OK : 0) | (access(path.c_str(), W_OK) == 0 ? W_OK : 0));
    }
    int status = 0;
    return asker > 0 && waitpid(asker, &status, 0) == asker && WIFEXITED(status) ? WEXITSTATUS(status) : 8;
}

/// Gives `path` the access list `attribute` ("system.posix_acl_access" or "_default") that gives the owner `owner`,
/// the user `named` `named_access`, the group `group` and the others nothing. False where the file system keeps no
/// access lists.
bool give_list_naming(const std::filesystem::path& path, const char* attribute, uid_t named, std::uint16_t owner,
                      std::uint16_t named_access, std::uint16_t group) {
    struct Entry {
        std::uint16_t tag, access;
        std::uint32_t id;
    };
    constexpr std::uint32_t no_id = 0xffffffff;
    const Entry entries[] = {{0x01, owner, no_id},
                             {0x02, named_access, named},
                             {0x04, group, no_id},
                             {0x10, std::uint16_t(named_access | group), no_id},
                             {0x20, 0, no_id}};
    constexpr std::uint32_t version = 2;
    char bytes[sizeof version + sizeof entries];
    std::memcpy(bytes, &version, sizeof version);
    std::memcpy(bytes + sizeof version, entries, sizeof entries);
    return setxattr(path.c_str(), attribute, bytes, sizeof bytes, 0) == 0;
}

/// A fresh folder that other users may reach as `mode` lets them (the test's own folders let none in), for the test to
/// remove; empty where it could not be made.
std::filesystem::path folder_for_users(mode_t mode) {
    char name[] = "/tmp/qvx-replace-XXXXXX";
    if (!mkdtemp(name) || chmod(name, mode) != 0)
        return {};
    return name;
}

/// Gives `folder` an access list that files made in it take: all to the owner and to the user `named`, reading to
/// the group, nothing to the others. False where the file system keeps no access lists.
bool give_folder_list_naming(const std::filesystem::path& folder, uid_t named) {
    return give_list_naming(folder, "system.posix_acl_default", named, 7, 7, 5);
}

// A file replaced keeping its mode, in a folder whose access list new files take, gives every user the access its
// mode gave: the user the folder's list names gains none, the file's group and the others lose none.
TEST(ReplaceFile, KeepsTheAccessOfTheTargetsModeInAFolderWhoseListNewFilesTake) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, who may ask as users of its choosing";
    constexpr uid_t named = 4301, of_group = 4302, other = 4303;
    // The replacement is made in the replacer's group, which the file is in too.
    const gid_t group = getegid();
    const std::filesystem::path folder = folder_for_users(0777);
    ASSERT_FALSE(folder.empty());
    if (!give_folder_list_naming(folder, named))
        GTEST_SKIP() << "the file system keeps no access lists";
    const auto file = folder / "list.txt";
    // Only the group reads, the group writes, the others read.
    for (const mode_t mode : {0640, 0660, 0604}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(file);
        replace_file_contents(file, "x", {.mode = 0600});
        ASSERT_EQ(removexattr(file.c_str(), "system.posix_acl_access"), 0);
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        const int before[] = {access_of(named, named, file), access_of(of_group, group, file),
                              access_of(other, other, file)};
        replace_file_contents(file, "y", {.keep_target_mode = true});
        EXPECT_EQ(mode_of(file), mode);
        EXPECT_EQ(access_of(named, named, file), before[0]) << "the user the folder names";
        EXPECT_EQ(access_of(of_group, group, file), before[1]) << "a user of the file's group";
        EXPECT_EQ(access_of(other, other, file), before[2]) << "another user";
    }
    std::filesystem::remove_all(folder);
}

// A file replaced keeping its mode keeps its own access list, in a folder with a list that new files take or without:
// the user it names keeps their access, the file's group gains none from the list's mask, and a user the folder's list
// names gains none.
TEST(ReplaceFile, KeepsTheAccessListOfTheFileItReplaces) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, who may ask as users of its choosing";
    constexpr uid_t named = 4311, of_group = 4312, folder_named = 4313;
    const gid_t group = getegid();
    for (const bool folder_list : {false, true}) {
        SCOPED_TRACE(folder_list ? "in a folder with a list" : "in a folder without one");
        const std::filesystem::path folder = folder_for_users(0755);
        ASSERT_FALSE(folder.empty());
        const auto file = folder / "list.txt";
        replace_file_contents(file, "x", {.mode = 0600});
        // The named user reads and writes, the group only reads.
        if (!give_list_naming(file, "system.posix_acl_access", named, 6, 6, 4))
            GTEST_SKIP() << "the file system keeps no access lists";
        ASSERT_TRUE(!folder_list || give_folder_list_naming(folder, folder_named));
        const int before[] = {access_of(named, named, file), access_of(of_group, group, file),
                              access_of(folder_named, folder_named, file)};
        ASSERT_EQ(before[0], R_OK | W_OK);
        replace_file_contents(file, "y", {.keep_target_mode = true});
        EXPECT_EQ(access_of(named, named, file), before[0]) << "the user the file's list names";
        EXPECT_EQ(access_of(of_group, group, file), before[1]) << "a user of the file's group";
        EXPECT_EQ(access_of(folder_named, folder_named, file), before[2]) << "the user the folder's list names";
        std::filesystem::remove_all(folder);
    }
}

/// Replaces `file` keeping its mode, in a process of the user `user` whose own group is `group` and who is also in
/// `also_in`. True where the replacement was made.
bool replaced_as(uid_t user, gid_t group, gid_t also_in, const std::filesystem::path& file) {
    const pid_t replacer = fork();
    if (replacer == 0) {
        if (setgroups(1, &also_in) != 0 || setgid(group) != 0 || setuid(user) != 0)
            _exit(8);
        try {
            replace_file_contents(file, "new", {.keep_target_mode = true});
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return replacer > 0 && waitpid(replacer, &status, 0) == replacer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file replaced keeping its mode stays its owner's and in its group where the replacer may give them: root gives
// another user's file back to them, and an owner in the file's group keeps it there, not in their own group. The
// owner keeps their access, the file's group theirs, and the bits that the change of owner clears stay.
TEST(ReplaceFile, KeepsTheOwnerAndGroupOfTheFileItReplaces) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, who may ask as users of its choosing";
    constexpr uid_t owner = 4321, of_group = 4322;
    constexpr gid_t group = 4323, owners_own_group = 4324;
    struct Case {
        const char* replacer;
        bool by_root;
        mode_t mode;
    };
    for (const auto& [replacer, by_root, mode] :
         {Case{"root", true, 0640}, Case{"root", true, 02670}, Case{"the owner in the file's group", false, 0660}}) {
        SCOPED_TRACE(replacer);
        SCOPED_TRACE(mode);
        const std::filesystem::path folder = folder_for_users(0777);
        ASSERT_FALSE(folder.empty());
        const auto file = folder / "owned.txt";
        replace_file_contents(file, "old", {.mode = 0600});
        ASSERT_EQ(chown(file.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        const int before[] = {access_of(owner, owners_own_group, file), access_of(of_group, group, file)};
        if (by_root)
            replace_file_contents(file, "new", {.keep_target_mode = true});
        else
            ASSERT_TRUE(replaced_as(owner, owners_own_group, group, file));
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(file_text(file), "new");
        EXPECT_EQ(status.st_uid, owner);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(access_of(owner, owners_own_group, file), before[0]) << "the owner";
        EXPECT_EQ(access_of(of_group, group, file), before[1]) << "a user of the file's group";
        std::filesystem::remove_all(folder);
    }
}

// A member of the file's group who may not give the file back to its owner owns the replacement, and every user
// keeps the access they had: the earlier owner theirs, the replacer what the group gave them, the rest of the group
// and the others theirs. With the file's own access list and without, under a folder's list or none.
TEST(ReplaceFile, AGroupMemberReplacingTheFileTakesNoAccessFromItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, who may ask as users of its choosing";
    constexpr uid_t owner = 4331, replacer = 4332, of_group = 4333, other = 4334, named = 4335;
    constexpr gid_t group = 4336, replacers_own_group = 4337;
    struct Case {
        mode_t mode;
        bool file_list;
        bool folder_list;
    };
    for (const auto& [mode, file_list, folder_list] :
         {Case{0604, false, false}, Case{0640, false, false}, Case{0660, false, true}, Case{0600, false, false},
          Case{0666, false, false}, Case{0640, true, false}, Case{0640, true, true}}) {
        SCOPED_TRACE(mode);
        SCOPED_TRACE(file_list ? "with a list of its own" : "without a list of its own");
        SCOPED_TRACE(folder_list ? "in a folder with a list" : "in a folder without one");
        const std::filesystem::path folder = folder_for_users(0777);
        ASSERT_FALSE(folder.empty());
        const auto file = folder / "shared.txt";
        replace_file_contents(file, "old", {.mode = 0600});
        ASSERT_EQ(chown(file.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        if (file_list && !give_list_naming(file, "system.posix_acl_access", named, 6, 6, 4))
            GTEST_SKIP() << "the file system keeps no access lists";
        if (folder_list && !give_folder_list_naming(folder, named))
            GTEST_SKIP() << "the file system keeps no access lists";
        const auto everyone = [&] {
            return std::vector<int>{access_of(owner, owner, file), access_of(replacer, group, file),
                                    access_of(of_group, group, file), access_of(other, other, file),
                                    access_of(named, named, file)};
        };
        const std::vector<int> before = everyone();
        ASSERT_TRUE(replaced_as(replacer, replacers_own_group, group, file));
        EXPECT_EQ(file_text(file), "new");
        // Asked again as the replacer in their own group too, which the file may be in now.
        EXPECT_EQ(everyone(), before) << "the owner, the replacer, the group, the others, the user a list names";
        std::filesystem::remove_all(folder);
    }
}

TEST(ReplaceFile, ReplacesTheFileALinkNames) {
    const auto folder = fresh_folder();
    replace_file_contents(folder / "real.ini", "old");
    std::filesystem::create_symlink("real.ini", folder / "link.ini");
    replace_file_contents(folder / "link.ini", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    EXPECT_EQ(file_text(folder / "real.ini"), "new");
}

// Told not to follow links, a replacement takes the place of the link itself, whatever it names (a file, nothing, a
// loop, a folder, a pipe), and what the link names stays as it was.
TEST(ReplaceFile, PutsTheFileInPlaceOfALinkItIsToldNotToFollow) {
    const auto folder = fresh_folder();
    replace_file_contents(folder / "real.ini", "old");
    std::filesystem::create_directory(folder / "sub");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const char* target : {"real.ini", "missing/x.ini", "link.ini", "sub", "pipe"}) {
        SCOPED_TRACE(target);
        std::filesystem::remove(folder / "link.ini");
        std::filesystem::create_symlink(target, folder / "link.ini");
        replace_file_contents(folder / "link.ini", "new", {.follow_links = false});
        EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.ini"));
        EXPECT_EQ(file_text(folder / "link.ini"), "new");
        EXPECT_EQ(file_text(folder / "real.ini"), "old");
        EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
        EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
    }
}

// Another user's link in a folder that every user may write (a sticky one, as /tmp) could name any file of this
// user's, so it is not followed, for the file or a folder on the way, whatever the system's own rule for such links:
// the replacement is refused and what the link names stays as it was. The user's own link there, and another user's
// in a folder of the user's own, are followed. Giving a link to another user needs root.
TEST(ReplaceFile, RefusesToFollowAnotherUsersLinkInASharedFolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    const std::filesystem::path shared = folder_for_users(01777);
    ASSERT_FALSE(shared.empty());
    const auto folder = fresh_folder();
    replace_file_contents(folder / "kept.ini", "kept");
    const auto link = [&](const std::filesystem::path& target, const std::filesystem::path& name, uid_t owner) {
        std::filesystem::create_symlink(target, name);
        ASSERT_EQ(lchown(name.c_str(), owner, owner), 0);
    };
    link(folder / "kept.ini", shared / "kept.ini", another_user);
    link(folder / "made.ini", shared / "made.ini", another_user);
    link(folder, shared / "folder", another_user);
    // A relative name is walked from the working folder, also back out of it.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::create_directory(shared / "sub");
    std::filesystem::current_path(shared / "sub");
    const std::filesystem::path back_out = std::filesystem::path("..") / "kept.ini";
    for (const auto& refused : {shared / "kept.ini", shared / "made.ini", shared / "folder" / "made.ini", back_out}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(replace_file_contents(refused, "new"), std::system_error);
    }
    std::filesystem::current_path(working);
    EXPECT_EQ(file_text(folder / "kept.ini"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "made.ini"));
    link(folder / "own.ini", shared / "own.ini", geteuid());
    link(folder / "theirs.ini", folder / "theirs_link.ini", another_user);
    for (const char* followed : {"own.ini", "theirs.ini"}) {
        SCOPED_TRACE(followed);
        replace_file_contents(std::string(followed) == "own.ini" ? shared / "own.ini" : folder / "theirs_link.ini",
                              "new");
        EXPECT_EQ(file_text(folder / followed), "new");
    }
    std::filesystem::remove_all(shared);
}

// Runs `step` in the folder `depth` folders of 200 letters below `top`, making those not yet there: a folder whose
// name may be longer than the system takes in one call.
void in_deep_folder(const std::filesystem::path& top, int depth, const std::function<void()>& step) {
    const std::string name(200, 'd');
    // Back in the working folder however the step ends, also by an exception.
    struct Return {
        std::filesystem::path working = std::filesystem::current_path();
        ~Return() { std::filesystem::current_path(working); }
    } back;
    ASSERT_EQ(chdir(top.c_str()), 0);
    for (int level = 0; level < depth; ++level) {
        mkdir(name.c_str(), 0755);
        ASSERT_EQ(chdir(name.c_str()), 0);
    }
    step();
}

// Another user's link is refused also in a shared folder without the sticky bit, where any user may put one under
// any name, and however the name reaches it: from a working folder whose name is longer than the system takes, or
// through a link in the middle that leads down so far that what it spells passes that length. A link of the shared
// folder's owner is followed as the system follows it.
TEST(ReplaceFile, RefusesAnotherUsersLinkInAnySharedFolderHoweverLongTheNames) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    const auto folder = fresh_folder();
    replace_file_contents(folder / "kept.ini", "kept");
    const auto link = [&](const std::filesystem::path& target, const std::filesystem::path& name, uid_t owner) {
        std::filesystem::create_symlink(target, name);
        ASSERT_EQ(lchown(name.c_str(), owner, owner), 0);
    };
    const std::filesystem::path open_to_all = folder_for_users(0777);
    const std::filesystem::path sticky = folder_for_users(01777);
    ASSERT_FALSE(open_to_all.empty() || sticky.empty());
    link(folder / "kept.ini", open_to_all / "kept.ini", another_user);
    link(folder / "kept.ini", sticky / "kept.ini", another_user);
    constexpr int depth = PATH_MAX / 200 + 1;
    in_deep_folder(sticky, depth, [&] {
        ASSERT_EQ(chmod(".", 01777), 0);
        link(folder / "kept.ini", "kept.ini", another_user);
    });
    // A link down to a few levels above the deepest folder, then on down and back up to the sticky folder: the
    // name is short, and what the walk spells passes the system's length only after the link.
    constexpr int linked_levels = depth - 3;
    std::string linked_down = sticky.string();
    for (int level = 0; level < linked_levels; ++level)
        linked_down += "/" + std::string(200, 'd');
    link(linked_down, folder / "down", geteuid());
    std::string down_and_up = (folder / "down").string();
    for (int level = linked_levels; level < depth; ++level)
        down_and_up += "/" + std::string(200, 'd');
    for (int level = 0; level < depth; ++level)
        down_and_up += "/..";
    const struct {
        const char* what;
        std::function<void()> replace;
    } cases[] = {
        {"a folder without the sticky bit", [&] { replace_file_contents(open_to_all / "kept.ini", "new"); }},
        {"a relative name from a long working folder",
         [&] { in_deep_folder(sticky, depth, [] { replace_file_contents("kept.ini", "new"); }); }},
        {"a link in the middle of a name", [&] { replace_file_contents(down_and_up + "/kept.ini", "new"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.replace();
            ADD_FAILURE() << "replaced";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::permission_denied) << error.what();
        }
        EXPECT_EQ(file_text(folder / "kept.ini"), "kept");
    }
    in_deep_folder(sticky, depth, [] { EXPECT_TRUE(leads_through_another_users_link("kept.ini")); });
    ASSERT_EQ(chown(sticky.c_str(), another_user, another_user), 0);
    replace_file_contents(sticky / "kept.ini", "new");
    EXPECT_EQ(file_text(folder / "kept.ini"), "new") << "a link of the folder's owner";
    std::filesystem::remove_all(open_to_all);
    std::filesystem::remove_all(sticky);
}

// A name through a process's open folder leads to that folder, as the system leads it, and never to the folder that
// its shown name spells: once the folder is removed, another user may make one of the name it shows ("… (deleted)")
// in a shared folder and put a link there. A name through a folder still there is written in it.
TEST(ReplaceFile, FollowsAnOpenFolderAndNotTheNameItShows) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    constexpr uid_t another_user = 4001;
    const auto folder = fresh_folder();
    replace_file_contents(folder / "kept.ini", "kept");
    const std::filesystem::path sticky = folder_for_users(01777);
    ASSERT_FALSE(sticky.empty());
    std::filesystem::create_directory(sticky / "gone");
    const int gone = open((sticky / "gone").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(gone, 0);
    std::filesystem::remove(sticky / "gone");
    const std::filesystem::path shown = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(gone));
    ASSERT_EQ(shown, sticky / "gone (deleted)");
    std::filesystem::create_directory(shown);
    std::filesystem::create_symlink(folder / "kept.ini", shown / "kept.ini");
    ASSERT_EQ(lchown(shown.c_str(), another_user, another_user), 0);
    ASSERT_EQ(lchown((shown / "kept.ini").c_str(), another_user, another_user), 0);
    EXPECT_THROW(replace_file_contents("/proc/self/fd/" + std::to_string(gone) + "/kept.ini", "new"),
                 std::system_error);
    EXPECT_EQ(file_text(folder / "kept.ini"), "kept");
    close(gone);
    const int there = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(there, 0);
    replace_file_contents("/proc/self/fd/" + std::to_string(there) + "/kept.ini", "new");
    close(there);
    EXPECT_EQ(file_text(folder / "kept.ini"), "new");
    std::filesystem::remove_all(sticky);
}

// An open file's name through the process's own links (also `/dev/fd`) is replaced where the file still bears the name
// they show. A removed file bears none: nothing is made under the name shown for it ("… (deleted)"), and a file
// another program made under that name stays as it was.
TEST(ReplaceFile, ReplacesAnOpenFileOnlyUnderTheNameItStillBears) {
    const auto folder = fresh_folder();
    replace_file_contents(folder / "open.ini", "old");
    const int open_file = open((folder / "open.ini").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(open_file, 0);
    replace_file_contents("/dev/fd/" + std::to_string(open_file), "new");
    EXPECT_EQ(file_text(folder / "open.ini"), "new");
    close(open_file);

    replace_file_contents(folder / "gone.ini", "gone");
    const int removed = open((folder / "gone.ini").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(removed, 0);
    std::filesystem::remove(folder / "gone.ini");
    const std::string held = "/proc/self/fd/" + std::to_string(removed);
    const std::filesystem::path shown = std::filesystem::read_symlink(held);
    ASSERT_EQ(shown, folder / "gone.ini (deleted)");
    EXPECT_THROW(replace_file_contents(held, "new"), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(shown));
    replace_file_contents(shown, "another program's");
    EXPECT_THROW(replace_file_contents(held, "new"), std::system_error);
    EXPECT_EQ(file_text(shown), "another program's");
    close(removed);
}

// Another user who keeps swapping a link and a file of their own under the name in a shared folder never has the
// file the link names replaced: the name is followed once, and the replacement made in the folder it found.
TEST(ReplaceFile, NeverReplacesThroughALinkSwappedInWhileTheNameIsFollowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    const auto folder = fresh_folder();
    const std::filesystem::path shared = folder_for_users(01777);
    ASSERT_FALSE(shared.empty());
    const std::filesystem::path name = shared / "swapped.ini";
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::filesystem::path link = shared / "link", file = shared / "file";
        while (!stop) {
            symlink((folder / "kept.ini").c_str(), link.c_str());
            lchown(link.c_str(), another_user, another_user);
            std::rename(link.c_str(), name.c_str());
            std::ofstream{file};
            chown(file.c_str(), another_user, another_user);
            std::rename(file.c_str(), name.c_str());
        }
    });
    int replaced_through = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        replace_file_contents(folder / "kept.ini", "kept");
        std::filesystem::remove(name);
        try {
            replace_file_contents(name, "new");
        } catch (const std::system_error&) {
        }
        replaced_through += file_text(folder / "kept.ini") != "kept";
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(replaced_through, 0);
    std::filesystem::remove_all(shared);
}

TEST(ReplaceFile, MakesTheFileThatALinkNamesAndKeepsTheLink) {
    const auto folder = fresh_folder();
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_symlink("sub/new.ini", folder / "first.ini");
    std::filesystem::create_symlink(folder / "first.ini", folder / "second.ini");
    replace_file_contents(folder / "second.ini", "made");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "second.ini"));
    EXPECT_EQ(file_text(folder / "sub" / "new.ini"), "made");

    // A link into a folder that does not exist, and links that name each other, are refused.
    std::filesystem::create_symlink("missing/x.ini", folder / "nowhere.ini");
    EXPECT_THROW(replace_file_contents(folder / "nowhere.ini", "x"), std::system_error);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "nowhere.ini"));
    std::filesystem::create_symlink("b.ini", folder / "a.ini");
    std::filesystem::create_symlink("a.ini", folder / "b.ini");
    EXPECT_THROW(replace_file_contents(folder / "a.ini", "x"), std::system_error);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "a.ini"));
}

TEST(ReplaceFile, NeverPutsAFileInPlaceOfAPipeSocketOrFolder) {
    const auto folder = fresh_folder();
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    const int listener = qvx::testing::bound_socket(folder / "socket");
    ASSERT_GE(listener, 0);
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink("pipe", folder / "link to pipe");
    replace_file_contents(folder / "plain", "kept");
    std::filesystem::create_symlink("plain/", folder / "link to a folder's name");
    const std::errc no_regular_file = std::errc::invalid_argument;
    const struct {
        const char* name;
        std::filesystem::file_type type;
        std::errc error;
        const char* reason;
    } targets[] = {
        {"pipe", std::filesystem::file_type::fifo, no_regular_file, "no regular file"},
        {"socket", std::filesystem::file_type::socket, no_regular_file, "no regular file"},
        {"folder", std::filesystem::file_type::directory, std::errc::is_a_directory, "Is a directory"},
        {"link to pipe", std::filesystem::file_type::fifo, no_regular_file, "no regular file"},
        {"link to a folder's name", std::filesystem::file_type::not_found, std::errc::not_a_directory,
         "Not a directory"},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        try {
            replace_file_contents(folder / target.name, "x");
            ADD_FAILURE() << "replaced";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), target.error);
            EXPECT_EQ(error.code().message(), target.reason);
        }
        EXPECT_EQ(std::filesystem::status(folder / target.name).type(), target.type);
    }
    close(listener);
    EXPECT_EQ(file_count(folder), 6u) << "a new file was left behind";
    EXPECT_EQ(file_text(folder / "plain"), "kept");
}

TEST(ReplaceFile, NeverRenamesOverWhatWasPutUnderTheNameWhileWriting) {
    const auto folder = fresh_folder();
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        std::filesystem::file_type type;
        std::errc error;
    } intruders[] = {
        {"pipe", [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo, std::errc::invalid_argument},
        {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         std::filesystem::file_type::directory, std::errc::is_a_directory},
        {"link to a pipe",
         [](const std::filesystem::path& path) {
             ASSERT_EQ(mkfifo((path.string() + ".pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(path.filename().string() + ".pipe", path);
         },
         std::filesystem::file_type::fifo, std::errc::invalid_argument},
    };
    for (const auto& intruder : intruders) {
        SCOPED_TRACE(intruder.name);
        const auto target = folder / intruder.name;
        replace_file_contents(target, "old");
        FileReplacement replacement(target);
        replacement.stream() << "new";
        std::filesystem::remove(target);
        intruder.make(target);
        try {
            replacement.commit();
            ADD_FAILURE() << "replaced";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), intruder.error);
        }
        EXPECT_EQ(std::filesystem::status(target).type(), intruder.type);
    }
    EXPECT_EQ(file_count(folder), 4u) << "a new file was left behind";
}

// Another program that turns the target's folder into a link to a folder of its own and back: a replacement that
// finds the folder it opened no longer under its name says so in words, not with the system's text for EAGAIN.
TEST(ReplaceFile, SaysInWordsThatAnotherProgramReplacedItsFolderMeanwhile) {
    const auto folder = fresh_folder();
    std::filesystem::create_directory(folder / "other");
    std::filesystem::create_directory(folder / "swapped.folder");
    std::filesystem::create_directory_symlink(folder / "other", folder / "swapped.link");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::filesystem::path name = folder / "swapped";
        while (!stop) {
            for (const char* turn : {"swapped.folder", "swapped.link"}) {
                std::rename((folder / turn).c_str(), name.c_str());
                std::rename(name.c_str(), (folder / turn).c_str());
            }
        }
    });
    int changed = 0;
    for (int attempt = 0; attempt < 100000 && changed == 0; ++attempt) {
        try {
            FileReplacement replacement(folder / "swapped" / "target.txt");
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::resource_unavailable_try_again)
                continue;
            ++changed;
            EXPECT_THAT(error.what(), ::testing::HasSubstr("its folder was moved or replaced by another program"));
            EXPECT_THAT(error.what(), ::testing::Not(::testing::HasSubstr(std::strerror(EAGAIN))));
        }
    }
    stop = true;
    swapper.join();
    if (changed == 0)
        GTEST_SKIP() << "the other program never changed the folder between its opening and its check";
}

TEST(ReplaceFile, ReportsAFolderThatDoesNotExist) {
    EXPECT_THROW(replace_file_contents(fresh_folder() / "missing/settings.ini", "x"), std::system_error);
}

TEST(ReplaceFile, ReadersSeeOneWholeVersionAtATime) {
    const auto folder = fresh_folder();
    const auto file = folder / "shared.bin";
    const std::vector<std::string> versions = {std::string(300'000, 'a'), std::string(200'001, 'b'),
                                               std::string(100'002, 'c')};
    replace_file_contents(file, versions[0]);
    std::atomic<bool> writing = true;
    std::atomic<int> torn = 0;
    std::thread reader([&] {
        while (writing) {
            if (std::find(versions.begin(), versions.end(), file_text(file)) == versions.end())
                ++torn;
        }
    });
    std::vector<std::thread> writers;
    for (const auto& version : versions) {
        writers.emplace_back([&] {
            for (int round = 0; round < 60; ++round)
                replace_file_contents(file, version);
        });
    }
    for (auto& writer : writers)
        writer.join();
    writing = false;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(file_count(folder), 1u);
}

}  // namespace
}  // namespace qvx::os
