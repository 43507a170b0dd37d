/*
 * Checks that file locks and named mutexes exclude other holders within one process and between
 * processes, and that probing a lock neither takes nor creates it. Where a second process is
 * needed, a LockHolder starts a child that takes the lock, reports it through a ready file and
 * keeps it until the release file appears or it is killed. Where the test itself blocks on the
 * lock, a second thread touches the release file. Lock files lie in the test's fresh folder, while
 * mutexes lie below private_folder().
 */
#include "qvx/os/file_lock.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <watchdog.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

#include "child_helpers.h"
#include "qvx/os/named_mutex.h"
#include "qvx/os/paths.h"
#include "qvx/os/process.h"
#include "test_files.h"

namespace qvx::os {
namespace {

using qvx::testing::ReadOnlyFile;
using qvx::testing::run_bound_by_permissions;
using testing::child_command;
using testing::fresh_folder;
using testing::touch;
using testing::wait_for_file;

// A child process that holds a lock until told to let go.
struct LockHolder {
    std::filesystem::path ready;
    std::filesystem::path release;
    // Must stay declared after the two paths: members are initialized in the order of declaration,
    // and the child's command uses both.
    Process process;

    LockHolder(const std::string& task, const std::string& lock, const std::filesystem::path& folder)
        : ready(folder / "ready"),
          release(folder / "release"),
          process(Process::start(child_command({task, lock, ready.string(), release.string()}))) {
        // Once this has succeeded the child holds the lock, so tests may try the lock straight
        // after construction.
        EXPECT_TRUE(wait_for_file(ready));
    }
    // Returns only when the child has ended, so its lock is free by then. The code is 0 if the
    // child saw the release file, 99 if it gave up waiting.
    int let_go() {
        touch(release);
        return qvx::testing::within("the lock holder to end", [this] { return process.wait(); });
    }
};

TEST(FileLock, IsExclusiveWithinTheProcessAndCreatesItsFile) {
    const auto file = fresh_folder() / "server.lock";
    {
        auto first = FileLock::try_acquire(file);
        ASSERT_TRUE(first);
        // A second attempt is refused even in the process that holds the lock. Record locks of
        // fcntl alone would grant it, as a process does not conflict with itself there.
        EXPECT_FALSE(FileLock::try_acquire(file));
        // The lock goes along with the move: it is still held by the new object, and the emptied
        // one must not free it.
        const FileLock moved = std::move(*first);
        EXPECT_EQ(moved.path(), file);
        EXPECT_FALSE(FileLock::try_acquire(file));
    }
    EXPECT_TRUE(FileLock::try_acquire(file));
    // The lock taken just above ended with its statement, so this also shows that the file stays
    // when the lock is gone.
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(FileLock, IsHeldTellsWhetherSomeoneHoldsTheLockWithoutCreatingIt) {
    const auto file = fresh_folder() / "probe.lock";
    EXPECT_FALSE(FileLock::is_held(file));
    // Asking about a lock that has no file answers false and leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
    {
        const auto held = FileLock::try_acquire(file);
        EXPECT_TRUE(FileLock::is_held(file));
    }
    EXPECT_FALSE(FileLock::is_held(file));
    EXPECT_TRUE(FileLock::try_acquire(file)) << "probing leaves the lock free";
}

TEST(FileLock, IsTakenWhileOthersProbeIt) {
    const auto file = fresh_folder() / "probed.lock";
    std::atomic<bool> probing = true;
    std::thread prober([&] {
        while (probing)
            FileLock::is_held(file);
    });
    int refused = 0;
    // Each lock taken here is freed at once, so only the prober could be in the way. A probe that
    // took the lock exclusively, even for a moment, would show up among the 5000 attempts as a
    // refusal.
    for (int attempt = 0; attempt < 5000; ++attempt)
        refused += FileLock::try_acquire(file) ? 0 : 1;
    probing = false;
    prober.join();
    EXPECT_EQ(refused, 0) << "a probe is no holder";
}

TEST(FileLock, IsExclusiveBetweenProcesses) {
    const auto folder = fresh_folder();
    const auto file = folder / "server.lock";
    LockHolder holder("hold-lock", file.string(), folder);
    EXPECT_FALSE(FileLock::try_acquire(file));
    EXPECT_TRUE(FileLock::is_held(file));
    EXPECT_EQ(holder.let_go(), 0);
    EXPECT_TRUE(FileLock::try_acquire(file));
}

TEST(FileLock, EndsWhenItsHolderIsKilled) {
    const auto folder = fresh_folder();
    const auto file = folder / "server.lock";
    LockHolder holder("hold-lock", file.string(), folder);
    EXPECT_FALSE(FileLock::try_acquire(file));
    // SIGKILL leaves the child no chance to run a destructor, so the lock has to end with the
    // process itself.
    kill(holder.process.id(), SIGKILL);
    // The child is waited for first, since its lock may last until it is really gone. Its code is
    // 128 plus the signal's number, here 128 + 9 = 137.
    EXPECT_EQ(qvx::testing::within("the killed lock holder to end", [&] { return holder.process.wait(); }),
              128 + SIGKILL);
    EXPECT_TRUE(FileLock::try_acquire(file));
}

TEST(FileLock, AcquireWaitsForTheHolder) {
    const auto folder = fresh_folder();
    const auto file = folder / "server.lock";
    LockHolder holder("hold-lock", file.string(), folder);
    std::atomic<bool> released = false;
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The flag is set before the release file is touched, so an acquire that really waited
        // finds it true, while one that returned at once would find it false.
        released = true;
        touch(holder.release);
    });
    const FileLock lock = FileLock::acquire(file);
    EXPECT_TRUE(released);
    releaser.join();
    EXPECT_EQ(qvx::testing::within("the lock holder to end", [&] { return holder.process.wait(); }), 0);
}

// A timed wait takes the lock as soon as its holder lets go, and gives up once its patience is spent.
TEST(FileLock, TimedAcquireWaitsForTheHolderOnlyAsLongAsItIsTold) {
    const auto folder = fresh_folder();
    const auto file = folder / "server.lock";
    LockHolder holder("hold-lock", file.string(), folder);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileLock::try_acquire_for(file, std::chrono::milliseconds(300)));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // The upper bound leaves a slow machine ten times the patience of 300 ms and still shows that
    // the wait ends.
    EXPECT_LT(waited, std::chrono::seconds(3));
    // The releaser starts only after the refusal above, so that wait met a held lock for its whole
    // length.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        touch(holder.release);
    });
    // Patience beyond what the clock can count waits as long as it takes.
    const auto lock = FileLock::try_acquire_for(file, std::chrono::steady_clock::duration::max());
    releaser.join();
    ASSERT_TRUE(lock);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // Code 0 shows that the child let go because of the release file and not because its own 30
    // seconds had run out.
    EXPECT_EQ(qvx::testing::within("the lock holder to end", [&] { return holder.process.wait(); }), 0);
    // The lock is now held by this test, and a timed attempt from the same process is refused as
    // well.
    EXPECT_FALSE(FileLock::try_acquire_for(file, std::chrono::milliseconds(10)));
}

// A lock file this user may read but not write (made by another user, or kept from changes) still locks.
TEST(FileLock, LocksAFileThatMayOnlyBeRead) {
    const auto file = fresh_folder() / "read-only.lock";
    touch(file);
    const ReadOnlyFile read_only(file);
    if (!read_only.kept())
        GTEST_SKIP() << "the file cannot be made read-only here";
    {
        auto first = FileLock::try_acquire(file);
        ASSERT_TRUE(first);
        EXPECT_FALSE(FileLock::try_acquire(file));
        EXPECT_TRUE(FileLock::is_held(file));
    }
    // The block above has to end first: while its lock was held, this call would wait for its own
    // process without end.
    EXPECT_EQ(FileLock::acquire(file).path(), file);
}

// A lock file that this user may not open, as another user's of mode 0600, is probed all the same.
TEST(FileLock, TellsWhetherALockFileThatMayNotBeOpenedIsHeld) {
    const auto file = fresh_folder() / "other-user.lock";
    std::optional<FileLock> holder = FileLock::try_acquire(file);
    ASSERT_TRUE(holder);
    // Opened while the mode still allows it. Permissions are checked at opening only, so this
    // descriptor can take a shared lock later, just as the holder keeps its lock after the change.
    const int prober = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(prober, 0);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Gives the probe's answer, or nothing where the probe threw. Nothing equals neither true nor
    // false, so a failed probe fails both kinds of expectation.
    const auto probe_as_another_user = [&file] {
        bool opened = true;
        std::optional<bool> held;
        const bool bound = run_bound_by_permissions([&] {
            // Proves that the file really cannot be opened under these permissions; otherwise the
            // probe would be tested in the ordinary case.
            const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            opened = descriptor >= 0;
            if (opened)
                ::close(descriptor);
            try {
                held = FileLock::is_held(file);
            } catch (const std::system_error&) {
            }
        });
        EXPECT_TRUE(bound);
        EXPECT_FALSE(opened);
        return held;
    };
    EXPECT_EQ(probe_as_another_user(), true);
    holder.reset();
    EXPECT_EQ(probe_as_another_user(), false);
    // A shared lock is another program's probe, not a holder.
    ASSERT_EQ(::flock(prober, LOCK_SH), 0);
    EXPECT_EQ(probe_as_another_user(), false);
    ::close(prober);
}

TEST(FileLock, ReportsALockFileThatCannotBeCreated) {
    // A failure to create the file is thrown, as an empty result already means that another holder
    // has the lock.
    EXPECT_THROW(FileLock::try_acquire(fresh_folder() / "missing/server.lock"), std::system_error);
}

TEST(NamedMutex, IsExclusiveBetweenProcessesByName) {
    // The name holds a backslash, a slash and a percent sign, to show below how each of them ends
    // up in the file name.
    const std::string name = "Global\\quorvex/model%server_2026";
    LockHolder holder("hold-mutex", name, fresh_folder());
    EXPECT_FALSE(NamedMutex::try_acquire(name));
    // A name that differs in its last digit only is a mutex of its own.
    EXPECT_TRUE(NamedMutex::try_acquire("Global\\quorvex/model%server_2027"));
    EXPECT_EQ(holder.let_go(), 0);
    const auto mutex = NamedMutex::try_acquire(name);
    ASSERT_TRUE(mutex);
    // The slash becomes %2F, so the name stays a single file in the folder, and the percent sign
    // becomes %25, so it cannot be mistaken for such an escape. The backslash is an ordinary
    // character here and stays.
    EXPECT_EQ(mutex->path(), private_folder() / "mutex" / "Global\\quorvex%2Fmodel%25server_2026");
}

}  // namespace
}  // namespace qvx::os
