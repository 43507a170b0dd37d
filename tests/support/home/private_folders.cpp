// Gives a test or benchmark program started by hand folders of its own for settings, registry values, caches,
// the home folder and temporary files, as cmake/run-test.sh does under CTest, so that it never reads or writes
// the user's. Linked into every such program; it does nothing where the wrapper has set the folders already.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Set to the root of the private folders by cmake/run-test.sh and by the first program that makes them; a
// program started from a test (a copy of itself, a server) finds it and shares its parent's folders.
constexpr const char* root_variable = "QVX_TEST_ROOT";

struct Folder {
    const char* variable;
    const char* name;
};

constexpr Folder folders[] = {
    {"XDG_RUNTIME_DIR", "runtime"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},
    {"XDG_STATE_HOME", "state"},
    {"XDG_CACHE_HOME", "cache"},
    {"HOME", "home"},
    {"TEMP", "tmp"},
    {"TMP", "tmp"},
    {"TMPDIR", "tmp"},
};

std::string temporary_base() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

class PrivateFolders {
  public:
    PrivateFolders() {
        if (std::getenv(root_variable) != nullptr) {
            return;
        }
        std::string pattern = temporary_base() + "/qvx-test.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("cannot make the test's private folders");
            std::_Exit(EXIT_FAILURE);
        }
        root_ = pattern;
        owner_ = ::getpid();
        for (const Folder& folder : folders) {
            const std::string path = root_ + "/" + folder.name;
            ::mkdir(path.c_str(), 0700);
            ::setenv(folder.variable, path.c_str(), 1);
        }
        ::setenv(root_variable, root_.c_str(), 1);
    }

    ~PrivateFolders() {
        // A child forked without a new program leaves the folders to the process that made them.
        if (!root_.empty() && ::getpid() == owner_) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }

    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

  private:
    std::string root_;
    pid_t owner_ = 0;
};

// Made before every other object of the program, which may already look for its settings, and so ended after
// all of them.
__attribute__((init_priority(101))) PrivateFolders private_folders;

}  // namespace
