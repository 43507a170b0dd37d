#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <x11_desktop.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An "Xvfb" first in PATH, while the object lives, that runs a shell command in place of the server.
class FakeXServerProgram {
  public:
    explicit FakeXServerProgram(const std::string& command) : folder_(fs::temp_directory_path() / "fake-x") {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "Xvfb") << "#!/bin/sh\n" << command << "\n";
        fs::permissions(folder_ / "Xvfb", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        saved_path_ = path != nullptr ? path : "";
        ::setenv("PATH", (folder_.string() + ":" + saved_path_).c_str(), 1);
    }
    ~FakeXServerProgram() { ::setenv("PATH", saved_path_.c_str(), 1); }

  private:
    fs::path folder_;
    std::string saved_path_;
};

TEST(PrivateXServer, EndsAServerThatDoesNotTakeItsDisplayInTime) {
    // A server held up before it takes its display, as on a machine that is swapping.
    const FakeXServerProgram never_ready("exec sleep 60");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(qvx::desktop_test::PrivateXServer server(500ms), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the server was ended and collected";
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
