#include "qvx/os/replace_in_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <test_files.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "qvx/os/access_list.h"

namespace qvx::os {
namespace {

constexpr uid_t asker = 4331, other = 4332;
constexpr gid_t askers_group = 4333, shared_group = 4334;
constexpr uid_t root = 0;

/// A folder of `owner` in the group `group` of the mode `mode`, which also gives `asker` all access through its
/// access list where `listed`, holding a file of `file_owner` where there is one; removed as it ends.
class Folder {
  public:
    Folder(uid_t owner, gid_t group, mode_t mode, bool listed, std::optional<uid_t> file_owner) {
        char name[] = "/tmp/qvx-replace-in-XXXXXX";
        if (!::mkdtemp(name))
            return;
        path_ = name;
        const std::string file = (path_ / "file").string();
        if (file_owner) {
            const int made = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ok_ = made >= 0 && ::fchown(made, *file_owner, *file_owner) == 0;
            ::close(made);
        }
        ok_ = (ok_ || !file_owner) && ::chown(name, owner, group) == 0 && ::chmod(name, mode) == 0 &&
              (!listed || give_asker_all(name, mode));
    }
    ~Folder() {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool ok() const { return ok_; }
    std::filesystem::path file() const { return path_ / "file"; }

  private:
    static bool give_asker_all(const char* name, mode_t mode) {
        std::vector<AccessEntry> entries = access_list_of_mode(mode).value_or(std::vector<AccessEntry>{});
        give_access(entries, {AccessEntry::user, 7, asker});
        mask_what_entries_give(entries);
        return set_access_list_of(name, entries);
    }
    std::filesystem::path path_;
    bool ok_ = false;
};

struct Answers {
    bool helper;
    bool system;
};

/// What may_replace_in_folder() answers for `file` as the user `user` of the group `askers_group`, also in
/// `shared_group`, and whether the system then lets that user rename a new file over it.
std::optional<Answers> asked_as(uid_t user, const std::filesystem::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t also_in = shared_group;
        if (user != root && (::setgroups(1, &also_in) != 0 || ::setgid(askers_group) != 0 || ::setuid(user) != 0))
            _exit(8);
        const bool helper = may_replace_in_folder(file);
        const std::string draft = file.string() + ".new";
        const int made = ::open(draft.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        const bool replaced = made >= 0 && ::rename(draft.c_str(), file.c_str()) == 0;
        if (made >= 0) {
            ::close(made);
            ::unlink(draft.c_str());
        }
        _exit((helper ? 1 : 0) | (replaced ? 2 : 0));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 3)
        return std::nullopt;
    return Answers{(WEXITSTATUS(status) & 1) != 0, (WEXITSTATUS(status) & 2) != 0};
}

// Each answer is checked against the system itself, which renames a new file over the old one as the asker.
TEST(ReplaceInFolder, AnswersAsTheSystemLetsAFileBeReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may ask as users of its choosing";
    struct Case {
        const char* what;
        uid_t folder_owner;
        gid_t folder_group;
        mode_t mode;
        bool listed;
        std::optional<uid_t> file_owner;
        uid_t user;
        bool may;
    };
    const Case cases[] = {
        {"another user's file in root's sticky folder", root, root, 01777, false, other, asker, false},
        {"the asker's file in root's sticky folder", root, root, 01777, false, asker, asker, true},
        {"a free name in root's sticky folder", root, root, 01777, false, std::nullopt, asker, true},
        {"another user's file in the asker's sticky folder", asker, asker, 01755, false, other, asker, true},
        {"another user's file in a sticky folder of the asker's group", other, shared_group, 01770, false, other, asker,
         false},
        {"the asker's file in a sticky folder of the asker's group", other, shared_group, 01770, false, asker, asker,
         true},
        {"another user's file in a folder the asker's group writes", other, shared_group, 0775, false, other, asker,
         true},
        {"another user's file in a folder of another group", other, other, 0775, false, other, asker, false},
        {"the asker's file in a folder the asker may not write", other, other, 0755, false, asker, asker, false},
        {"a folder the asker may write but not search", other, other, 0772, false, other, asker, false},
        {"another user's file in another user's sticky folder, for root", other, other, 01777, false, other, root,
         true},
        // Last: where the file system keeps no access lists, these are skipped.
        {"another user's file in a folder whose access list lets the asker write", other, other, 0755, true, other,
         asker, true},
        {"another user's file in a sticky folder whose list lets the asker write", other, other, 01755, true, other,
         asker, false},
        {"the asker's file in a sticky folder whose list lets the asker write", other, other, 01755, true, asker, asker,
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Folder folder(each.folder_owner, each.folder_group, each.mode, each.listed, each.file_owner);
        if (each.listed && !folder.ok())
            GTEST_SKIP() << "the file system keeps no access lists";
        ASSERT_TRUE(folder.ok());
        const std::optional<Answers> answers = asked_as(each.user, folder.file());
        ASSERT_TRUE(answers);
        EXPECT_EQ(answers->system, each.may) << "the system";
        EXPECT_EQ(answers->helper, each.may);
    }
}

// A file or a folder that may only grow takes no new file in the place of one of its names, for its owner and root
// neither, although each may be written.
TEST(ReplaceInFolder, AnswersAsTheSystemWhereAFileOrFolderMayOnlyGrow) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may set the flag and ask as users of its choosing";
    const struct {
        const char* what;
        bool folder_kept;  ///< the folder may only grow, else the file
        uid_t user;
    } cases[] = {
        {"the asker's file that may only grow", false, asker},
        {"the asker's file in its folder that may only grow", true, asker},
        {"a file that may only grow, for root", false, root},
        {"a file in a folder that may only grow, for root", true, root},
    };
    for (const auto& [what, folder_kept, user] : cases) {
        SCOPED_TRACE(what);
        const Folder folder(asker, asker, 0755, false, asker);
        ASSERT_TRUE(folder.ok());
        const qvx::testing::AppendOnly kept(folder_kept ? folder.file().parent_path() : folder.file());
        if (!kept.kept())
            GTEST_SKIP() << "the file system keeps no such flag";
        const std::optional<Answers> answers = asked_as(user, folder.file());
        ASSERT_TRUE(answers);
        EXPECT_FALSE(answers->system) << "the system";
        EXPECT_FALSE(answers->helper);
    }
}

}  // namespace
}  // namespace qvx::os
