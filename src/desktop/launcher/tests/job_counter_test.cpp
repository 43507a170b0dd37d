// The job counter of module files lives in the running application's settings.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <qvx/os/access_list.h>
#include <qvx/os/file_lock.h>
#include <qvx/q/testkit/file_size_limit.h>
#include <qvx/q/testkit/swap_at_open.h>
#include <qvx/qt/application.h>
#include <qvx/qt/settings.h>
#include <qvx/t/parser.h>
#include <qvx/t/text_list.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "qt_tests.h"
#include "test_files.h"

namespace {

QString job_line(const QString& module) {
    QFile file(module);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("$ Job"))
            return QString::fromUtf8(line);
    return {};
}

// The column of the time in a "$ Job" line.
constexpr int time_column = 73;

// The job number of a "$ Job" line: it follows the computer's name, before the time.
int job_number(const QString& job_line) {
    const QString line = job_line.left(time_column).trimmed();
    return line.mid(line.lastIndexOf(QLatin1Char(':')) + 1).toInt();
}

// An input file with one module in a folder of its own, read and parsed.
class OneModuleInput {
  public:
    OneModuleInput() : list_(folder_.filePath(QStringLiteral("input.dat"))) {
        QFile file(folder_.filePath(QStringLiteral("input.dat")));
        parsed_ = file.open(QIODevice::WriteOnly) && file.write("+PROG A\nX\nEND\n") > 0;
        file.close();
        parsed_ = parsed_ && list_.ReadTxtFile(nullptr, 8) == QVX_T_ReadDone;
        parser_.init(&list_);
        parsed_ = parsed_ && parser_.parse() == 0;
    }

    bool parsed() const { return parsed_; }

    /// The "$ Job" line of the module file that a generation run writes; empty when it writes none.
    QString generated_job_line() {
        if (parser_.parseAllModuls(nullptr) != 1)
            return {};
        return job_line(module_file());
    }

    QVX_T_Parser& parser() { return parser_; }
    QString module_file() const { return folder_.filePath(QStringLiteral("input.#001")); }

  private:
    QTemporaryDir folder_;
    QVX_T_Liste list_;
    QVX_T_Parser parser_;
    bool parsed_ = false;
};

// The running program's settings, which hold the counter.
QVX_QT_Settings* program_settings() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application ? application->getAppSettings() : nullptr;
}

int stored_counter(QVX_QT_Settings& settings) {
    return settings.getIntCommonKey(QStringLiteral("Counter"), 0, QStringLiteral("Settings"));
}

// The counter that Qt reads in a settings file holding `text`, 0 where there is none. Read from a file of a name of
// its own: the settings objects of one program share their reading of a file by its name, and take a file of the
// length and time of the one they read for that one, as a file written again within the same millisecond is.
int counter_as_qt_reads(const QByteArray& text) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("read.ini"));
    QFile file(name);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        return -1;
    return QSettings(name, QSettings::IniFormat).value(QStringLiteral("Settings/Counter"), 0).toInt();
}

TEST(JobCounter, GrowsByOneForEachGenerationRun) {
    qputenv("PSJOBINFO", "3");
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const int before = stored_counter(*settings);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const QString expected = QStringLiteral(":%1").arg(before + run, 6, 10, QLatin1Char('0'));
        EXPECT_TRUE(input.generated_job_line().contains(expected));
    }
    EXPECT_EQ(stored_counter(*settings), before + 2);
    // The runs leave the lock beside the settings free for the other programs.
    const QString lock_name = settings->fileName() + QStringLiteral(".counter.lock");
    EXPECT_TRUE(qvx::os::FileLock::try_acquire(QFile::encodeName(lock_name).toStdString()).has_value());
}

// Another program with these settings may count jobs while this one runs (here its file as it writes it), also
// within the moment this one last wrote them, as on a file system that keeps times in coarse steps: a file of the same
// length and time (here set back to the one this program left). A run counts on from that program's counter, and the
// file holds this run's at once for the next one.
TEST(JobCounter, CountsOnFromTheCounterAnotherProgramWrote) {
    struct Writing {
        const char* what;
        bool same_length_and_time;
        int counter;
    };
    for (const auto& [what, same_length_and_time, counter] :
         {Writing{"a file of another length", false, 300}, Writing{"a file of the same length and time", true, 73}}) {
        SCOPED_TRACE(what);
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        QVX_QT_Settings* settings = program_settings();
        ASSERT_NE(settings, nullptr);
        settings->setCommonKey(QStringLiteral("Counter"), 20, QStringLiteral("Settings"));
        settings->sync();
        const std::string name = QFile::encodeName(settings->fileName()).toStdString();
        struct stat left {};
        ASSERT_EQ(::stat(name.c_str(), &left), 0);
        QFile file(settings->fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const QByteArray other = "Counter=" + QByteArray::number(counter) + "\n";
        text = same_length_and_time ? text.replace("Counter=20\n", other) : "[Settings]\n" + other;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        if (same_length_and_time) {
            ASSERT_EQ(text.size(), left.st_size);
            const timespec times[] = {left.st_atim, left.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
        }
        EXPECT_EQ(job_number(input.generated_job_line()), counter + 1);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("Counter=" + QByteArray::number(counter + 1) + "\n"));
    }
}

// A run changes the counter's line of the settings file and nothing else, whatever else the file holds and however it
// was written (by hand, under another system's line ends), counting on from the counter that Qt reads there; the
// program's settings then hold the new counter.
TEST(JobCounter, ChangesOnlyTheCounterInTheSettingsFile) {
    struct Case {
        const char* what;
        QByteArray before;
        int counter;
        QByteArray after;
    };
    const Case cases[] = {
        {"among other sections", "[General]\nx=1\n\n[Settings]\nCounter=5\nName=a b\n\n[Window]\nWidth=3\n", 6,
         "[General]\nx=1\n\n[Settings]\nCounter=6\nName=a b\n\n[Window]\nWidth=3\n"},
        {"written by hand", "[Settings]\r\n  Counter = 7 \r\n; Counter=70\r\n#Counter=71\r\n", 8,
         "[Settings]\r\nCounter=8\r\n; Counter=70\r\n#Counter=71\r\n"},
        {"in quotes", "[Settings]\nCounter=\"41\"\n", 42, "[Settings]\nCounter=42\n"},
        {"twice", "[Settings]\nCounter=3\n[Other]\nx=1\n[Settings]\nCounter=10\n", 11,
         "[Settings]\nCounter=3\n[Other]\nx=1\n[Settings]\nCounter=11\n"},
        {"only in another section", "[Settings]\nName=x\n[Other]\nCounter=9\n", 1,
         "[Settings]\nCounter=1\nName=x\n[Other]\nCounter=9\n"},
        {"without its section", "[Window]\nWidth=3", 1, "[Window]\nWidth=3\n\n[Settings]\nCounter=1\n"},
        {"in an empty file", "", 1, "[Settings]\nCounter=1\n"},
        {"after a byte order mark", "\xef\xbb\xbf[Settings]\r\nCounter=5\r\n", 6,
         "\xef\xbb\xbf[Settings]\r\nCounter=6\r\n"},
        {"with lines ended by returns alone", "[Settings]\rCounter=6\rName=x\r", 7, "[Settings]\rCounter=7\rName=x\r"},
        {"under a head with a remark after it", " [Settings] ; by hand\nCounter=2\n", 3,
         " [Settings] ; by hand\nCounter=3\n"},
        {"with a remark after it", "[Settings]\nCounter = \"12\" ; by hand\n", 13,
         "[Settings]\nCounter=13 ; by hand\n"},
        {"spelled in escapes", "[%53ettings]\nCoun%74er=20\n%U0043ounter=30\n", 31,
         "[%53ettings]\nCoun%74er=20\nCounter=31\n"},
        {"continued onto the next line", "[Settings]\nCounter=6\\\n7\nName=x\n", 68,
         "[Settings]\nCounter=68\nName=x\n"},
        {"only inside a value continued over it", "[Settings]\nName=a\\\nCounter=5\n", 1,
         "[Settings]\nCounter=1\nName=a\\\nCounter=5\n"},
        {"in Qt's escapes", "[Settings]\nCounter=\\x35\n", 6, "[Settings]\nCounter=6\n"},
        {"stored as a number", "[Settings]\nCounter=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", 6,
         "[Settings]\nCounter=6\n"},
    };
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings->fileName()).absolutePath()));
    for (const auto& [what, before, counter, after] : cases) {
        SCOPED_TRACE(what);
        QFile file(settings->fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        file.close();
        EXPECT_EQ(counter_as_qt_reads(before), counter - 1);
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        EXPECT_EQ(job_number(input.generated_job_line()), counter);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), after);
        file.close();
        EXPECT_EQ(stored_counter(*settings), counter);
    }
}

// A counter that cannot go on as a job number, as a long-used or damaged settings file may hold, starts again.
TEST(JobCounter, StartsAgainAtOneFromACounterThatCannotGoOn) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    for (const char* stored : {"2147483647", "2147483648", "99999999999", "-5", "-2147483648"}) {
        SCOPED_TRACE(stored);
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        settings->setCommonKey(QStringLiteral("Counter"), QString::fromLatin1(stored), QStringLiteral("Settings"));
        const QString line = input.generated_job_line();
        EXPECT_TRUE(line.contains(":000001 ")) << line.toStdString();
        EXPECT_EQ(stored_counter(*settings), 1);
    }
}

// A program that holds the lock beside the settings and never lets go, here the system's own flock tool. It
// becomes the program it runs rather than start it, so that the lock ends with the process that is killed.
class LockHeldElsewhere {
  public:
    explicit LockHeldElsewhere(const QString& lock_name) {
        holder_.start(QStringLiteral("flock"),
                      {QStringLiteral("--no-fork"), lock_name, QStringLiteral("sleep"), QStringLiteral("600")});
        const std::string path = QFile::encodeName(lock_name).toStdString();
        for (int tries = 0; holder_.waitForStarted() && tries < 500 && !qvx::os::FileLock::is_held(path); ++tries)
            QThread::msleep(10);
    }
    ~LockHeldElsewhere() {
        holder_.kill();
        holder_.waitForFinished();
    }

  private:
    QProcess holder_;
};

// How long a run waits while another program holds the lock.
constexpr std::chrono::seconds counter_patience{10};
// Short of the patience that a run waiting on the lock or on a pipe would spend, with room for a slow start of the
// runs under the sanitizers on a busy machine.
constexpr std::chrono::seconds within_a_moment = counter_patience - std::chrono::seconds(1);

// A run never counts without the lock beside the settings: where it cannot be had, the run records error 21
// naming the lock file, writes no module and leaves the counter as it was. It waits for a holder only so long.
TEST(JobCounter, RefusesToCountWithoutTheLock) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QString lock_name = settings->fileName() + QStringLiteral(".counter.lock");
    const std::string lock_path = QFile::encodeName(lock_name).toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock_name).absolutePath()));
    std::unique_ptr<LockHeldElsewhere> holder;
    const std::pair<const char*, std::function<void()>> blockers[] = {
        {"a folder", [&] { QDir().mkdir(lock_name); }},
        {"a named pipe", [&] { ::mkfifo(lock_path.c_str(), 0600); }},
        {"a link to nothing", [&] { QFile::link(lock_name + QStringLiteral(".nothing"), lock_name); }},
        {"held by a program that never ends", [&] { holder = std::make_unique<LockHeldElsewhere>(lock_name); }},
    };
    for (const auto& [what, block] : blockers) {
        SCOPED_TRACE(what);
        QFile::remove(lock_name);
        block();
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        settings->setCommonKey(QStringLiteral("Counter"), 40, QStringLiteral("Settings"));
        settings->sync();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_LT(waited, counter_patience + std::chrono::seconds(20));
        if (holder) {
            EXPECT_GE(waited, counter_patience);
        }
        EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterLocked);
        EXPECT_TRUE(input.parser().getErrorMessage().contains(lock_name))
            << input.parser().getErrorMessage().toStdString();
        EXPECT_FALSE(QFile::exists(input.module_file()));
        settings->sync();
        EXPECT_EQ(stored_counter(*settings), 40);
        holder.reset();
        QDir().rmdir(lock_name);
        QFile::remove(lock_name);
    }
    // Once the lock can be had again, runs count on.
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    EXPECT_TRUE(input.generated_job_line().contains(QStringLiteral(":000041 ")));
}

// The programs that count at once: this test program again, each making `runs` generation runs from the
// moment given and printing each run's job number on a line of its own.
constexpr const char* runs_variable = "QVX_JOB_COUNTER_RUNS";
constexpr const char* start_variable = "QVX_JOB_COUNTER_START";
// Set where the programs first find the disk full for one write of their settings, which they write later.
constexpr const char* full_disk_variable = "QVX_JOB_COUNTER_FULL_DISK_FIRST";
// The run, counted from 1, that the programs make while the disk is full, writing a setting of their own once it has
// room again, as a dialog does as it closes. Such a run prints no number.
constexpr const char* full_disk_run_variable = "QVX_JOB_COUNTER_FULL_DISK_RUN";

// One generation run of `input` while the disk is full, then a setting written a moment later with room again: 0 where
// the run was refused for the counter it could not store, as it must be.
int refused_run_on_a_full_disk(OneModuleInput& input, int run) {
    {
        const qvx::q::testkit::FileSizeLimit full_disk(0);
        if (input.parser().parseAllModuls(nullptr) != 0 || input.parser().getErrorCode() != QVX_T_JobCounterNotStored)
            return 1;
    }
    // The others count meanwhile.
    QThread::msleep(500);
    QVX_QT_Settings* settings = program_settings();
    settings->setValue(QStringLiteral("Dialog/Closed"), run);
    settings->sync();
    return 0;
}

int count_jobs_as_another_program(int runs) {
    if (qEnvironmentVariableIsSet(full_disk_variable)) {
        QVX_QT_Settings* settings = program_settings();
        settings->setValue(QStringLiteral("Window/Width"), 640);
        {
            const qvx::q::testkit::FileSizeLimit full_disk(0);
            settings->sync();
        }
        if (settings->status() != QSettings::AccessError)
            return 1;
        settings->sync();
    }
    const qint64 start = qEnvironmentVariable(start_variable).toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(100);
    OneModuleInput input;
    if (!input.parsed())
        return 1;
    const int full_disk_run = qEnvironmentVariableIntValue(full_disk_run_variable);
    for (int run = 1; run <= runs; ++run) {
        if (run == full_disk_run) {
            if (refused_run_on_a_full_disk(input, run) != 0)
                return 1;
            continue;
        }
        std::cout << job_number(input.generated_job_line()) << std::endl;
    }
    return 0;
}

// The job numbers that `programs` other programs print, each making `runs` generation runs from the same moment,
// with their settings below the folders of `config_homes` in turn, after a write the disk had no room for where
// `full_disk_first`, the first `refusing` of them making their run `full_disk_run` on a full disk. Empty where one
// of them failed.
std::vector<int> numbers_counted_at_once(const QStringList& config_homes, int programs, int runs,
                                         bool full_disk_first = false, int full_disk_run = 0, int refusing = 0) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (full_disk_first)
        environment.insert(QString::fromLatin1(full_disk_variable), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(runs_variable), QString::number(runs));
    environment.insert(QString::fromLatin1(start_variable),
                       QString::number(QDateTime::currentMSecsSinceEpoch() + 1000));
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int program = 0; program < programs; ++program) {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_homes[program % config_homes.size()]);
        environment.insert(QString::fromLatin1(full_disk_run_variable),
                           QString::number(program < refusing ? full_disk_run : 0));
        counters.push_back(std::make_unique<QProcess>());
        counters.back()->setProcessEnvironment(environment);
        // A generation run works in its input's folder, which an earlier test may have removed.
        counters.back()->setWorkingDirectory(QDir::tempPath());
        counters.back()->start(QCoreApplication::applicationFilePath(), QStringList());
    }
    std::vector<int> numbers;
    for (const auto& counter : counters) {
        if (!counter->waitForFinished(60000) || counter->exitCode() != 0) {
            ADD_FAILURE() << counter->readAllStandardError().toStdString();
            return {};
        }
        for (const QByteArray& line : counter->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.push_back(line.toInt());
    }
    return numbers;
}

// A folder of its own on a file system kept in memory, where one program's writes follow another's within one step
// of the file system's clock; nothing where the system has none.
std::unique_ptr<QTemporaryDir> folder_in_memory() {
    struct statfs system {};
    if (::statfs("/dev/shm", &system) != 0 || system.f_type != TMPFS_MAGIC)
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/qvx-job-counter-XXXXXX"));
    return folder->isValid() ? std::move(folder) : nullptr;
}

// Programs sharing the settings that start their runs at the very same moment each get job numbers of their own,
// and the counter in the file ends at the last of them, also on a file system that writes faster than its clock
// steps, and where the programs once found the disk full, after which the settings look in the file for what each
// write left there. The lock is free afterwards.
TEST(JobCounter, GivesRunsStartedAtOnceByOtherProgramsNumbersOfTheirOwn) {
    constexpr int programs = 4;
    constexpr int runs = 25;
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QString own_home = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString settings_file = QDir(own_home).relativeFilePath(settings->fileName());
    const std::unique_ptr<QTemporaryDir> in_memory = folder_in_memory();
    struct Home {
        const char* what;
        QString folder;
        bool full_disk_first;
    };
    const QString memory = in_memory ? in_memory->path() : QString();
    const Home homes[] = {
        {"the program's own settings folder", own_home, false},
        {"a folder kept in memory", memory, false},
        {"a folder kept in memory, by programs that once found the disk full", memory, true},
    };
    for (const auto& [what, home, full_disk_first] : homes) {
        SCOPED_TRACE(what);
        if (home.isEmpty()) {
            std::cout << "No file system kept in memory here: " << what << " is not tried." << std::endl;
            continue;
        }
        const QString shared = QDir(home).filePath(settings_file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(shared).absolutePath()));
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Settings]\nCounter=100\n");
        file.close();
        const std::vector<int> numbers = numbers_counted_at_once({home}, programs, runs, full_disk_first);
        ASSERT_EQ(numbers.size(), static_cast<size_t>(programs * runs));
        EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()).size(), programs * runs);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("Counter=" + QByteArray::number(100 + programs * runs) + "\n"));
        file.close();
        const std::string lock = QFile::encodeName(shared + QStringLiteral(".counter.lock")).toStdString();
        EXPECT_TRUE(qvx::os::FileLock::try_acquire(lock).has_value());
    }
}

// Programs counting at once, some of which make one run while the disk is full and then write a setting of their own,
// give every number once: the number a refused run could not store is never written later, by that setting's write
// or as the program ends, over the higher ones the others counted meanwhile. The counter in the file ends at the
// highest number given, and the rest of the file holds what the programs wrote.
TEST(JobCounter, WritesNoCounterOfARunRefusedOnAFullDiskLaterOverTheOthersNumbers) {
    constexpr int programs = 8;
    constexpr int runs = 8;
    constexpr int full_disk_run = 3;
    // Each refused run holds the lock while it tries to store its counter: fewer than would keep the others waiting
    // past their patience.
    constexpr int refusing = 3;
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings->fileName()).absolutePath()));
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Settings]\nCounter=100\n");
    file.close();
    const std::vector<int> numbers = numbers_counted_at_once({qEnvironmentVariable("XDG_CONFIG_HOME")}, programs, runs,
                                                             false, full_disk_run, refusing);
    ASSERT_EQ(numbers.size(), static_cast<size_t>(programs * runs - refusing));
    EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()).size(), programs * runs - refusing);
    const int highest = *std::max_element(numbers.begin(), numbers.end());
    QSettings written(settings->fileName(), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Settings/Counter")).toInt(), highest);
    EXPECT_EQ(written.value(QStringLiteral("Dialog/Closed")).toInt(), full_disk_run);
}

// Programs whose settings files are links, each in a settings folder of its own, to one shared file (by its whole
// name, by a relative one, through a second link) count in that file: each run gets a number of its own, and the
// counter there ends at the last of them.
TEST(JobCounter, GivesProgramsWhoseSettingsAreLinksToOneFileNumbersOfTheirOwn) {
    constexpr int programs = 3;
    constexpr int runs = 25;
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QString settings_file = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(settings->fileName());
    const QTemporaryDir folder;
    const QDir shared_folder(folder.path());
    const QString shared = shared_folder.filePath(QStringLiteral("shared.ini"));
    QFile file(shared);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\nCounter=100\n");
    file.close();
    ASSERT_TRUE(QFile::link(shared, shared_folder.filePath(QStringLiteral("second.ini"))));
    const QString leads_to[programs] = {shared, QStringLiteral("shared.ini"), shared_folder.filePath("second.ini")};
    QStringList homes;
    for (const QString& target : leads_to) {
        homes << shared_folder.filePath(QStringLiteral("home%1").arg(homes.size()));
        const QString link = QDir(homes.back()).filePath(settings_file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
        const QString relative = QDir(QFileInfo(link).absolutePath()).relativeFilePath(shared);
        ASSERT_TRUE(QFile::link(target == QStringLiteral("shared.ini") ? relative : target, link));
    }
    const std::vector<int> numbers = numbers_counted_at_once(homes, programs, runs);
    ASSERT_EQ(numbers.size(), static_cast<size_t>(programs * runs));
    EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()).size(), programs * runs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=" + QByteArray::number(100 + programs * runs) + "\n"));
}

// A settings file that another user's link in a settings folder every user may write leads to, sticky or not, is no
// settings file root counts in: the file it names stays as it was, and no lock is made beside it. Giving a link to
// another user needs root.
TEST(JobCounter, CountsInNoFileThatAnotherUsersLinkInASharedSettingsFolderLeadsTo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QString settings_file = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(settings->fileName());
    const QTemporaryDir folder;
    const QString roots = QDir(folder.path()).filePath(QStringLiteral("root.ini"));
    const QByteArray kept = "[Settings]\nCounter=100\n";
    QFile file(roots);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kept);
    file.close();
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(shared_mode);
        const QString home = QDir(folder.path()).filePath(QString::number(shared_mode, 8));
        const QString link = QDir(home).filePath(settings_file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(link).absolutePath()).constData(), shared_mode), 0);
        ASSERT_TRUE(QFile::link(roots, link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), another_user, another_user), 0);
        EXPECT_EQ(numbers_counted_at_once({home}, 1, 1), std::vector<int>{0});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept);
        file.close();
        EXPECT_FALSE(QFileInfo::exists(roots + QStringLiteral(".counter.lock")));
    }
}

// A run waits for the lock while another program holds it, also when it is stopped while it waits (in a debugger,
// by Ctrl+Z): the counter it reads is the one the holder leaves, not one read past the lock and written back over
// the higher ones counted meanwhile.
TEST(JobCounter, WaitsForTheLockWhileAnotherProgramHoldsIt) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 100, QStringLiteral("Settings"));
    settings->sync();
    const QString lock_name = settings->fileName() + QStringLiteral(".counter.lock");
    QFile::remove(lock_name);
    std::optional<qvx::os::FileLock> held = qvx::os::FileLock::try_acquire(QFile::encodeName(lock_name).toStdString());
    ASSERT_TRUE(held.has_value());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(runs_variable), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(start_variable), QStringLiteral("0"));
    QProcess counter;
    counter.setProcessEnvironment(environment);
    counter.setWorkingDirectory(QDir::tempPath());
    counter.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(counter.waitForStarted());
    // Long enough for the program to start and wait for the lock; then it is stopped, goes on, and waits on.
    QThread::msleep(1000);
    ::kill(static_cast<pid_t>(counter.processId()), SIGSTOP);
    QThread::msleep(1500);
    ::kill(static_cast<pid_t>(counter.processId()), SIGCONT);
    QThread::msleep(2500);
    // The holder counts on as it lets the lock go.
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Settings]\nCounter=500\n");
    file.close();
    held.reset();
    ASSERT_TRUE(counter.waitForFinished(60000));
    EXPECT_EQ(counter.readAllStandardOutput().trimmed(), QByteArray("501"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=501"));
}

// A run whose counter cannot be stored, as in a settings file that may only be read, gives no number that the next
// run, or another program sharing the settings, would give again: it records error 22 naming the settings file and
// writes no module. Once the file can be written again, runs count on.
TEST(JobCounter, RefusesToCountWhereTheCounterCannotBeStored) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 70, QStringLiteral("Settings"));
    settings->sync();
    {
        const qvx::testing::ReadOnlyFile read_only(QFile::encodeName(settings->fileName()).toStdString());
        ASSERT_TRUE(read_only.kept());
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            OneModuleInput input;
            ASSERT_TRUE(input.parsed());
            EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
            EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
            EXPECT_TRUE(input.parser().getErrorMessage().contains(settings->fileName()))
                << input.parser().getErrorMessage().toStdString();
            EXPECT_FALSE(QFile::exists(input.module_file()));
        }
        QFile file(settings->fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("Counter=70"));
    }
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    const int number = job_number(input.generated_job_line());
    EXPECT_GT(number, 70);
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=" + QByteArray::number(number)));
}

// A way the settings file may be kept from being written: `keep` runs its body while the file is kept so, and
// answers false, running nothing, where it cannot be kept so here.
struct Unwritable {
    const char* what;
    std::function<bool(const std::string& settings_file, const std::function<void()>& while_kept)> keep;
};

template <typename Keeper>
bool kept_while(const std::string& file, const std::function<void()>& body) {
    const Keeper keeper(file);
    if (!keeper.kept())
        return false;
    body();
    return true;
}

// A run refused while the settings could not be stored leaves no counter behind to be written once they can:
// neither by the program's own later writes of its settings nor by its next run, over the numbers that other
// programs counted meanwhile.
TEST(JobCounter, CountsOnFromOtherProgramsAfterTheSettingsCouldNotBeStored) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 80, QStringLiteral("Settings"));
    settings->sync();
    const std::string file_name = QFile::encodeName(settings->fileName()).toStdString();
    const Unwritable unwritable[] = {
        {"read-only", kept_while<qvx::testing::ReadOnlyFile>},
        {"append-only", kept_while<qvx::testing::AppendOnly>},
    };
    for (const auto& [what, keep] : unwritable) {
        for (const int refused_runs : {1, 2}) {
            SCOPED_TRACE(what);
            SCOPED_TRACE(refused_runs);
            const bool kept = keep(file_name, [&] {
                for (int run = 0; run < refused_runs; ++run) {
                    OneModuleInput input;
                    ASSERT_TRUE(input.parsed());
                    EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
                    EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
                }
            });
            if (!kept) {
                ASSERT_STRNE(what, "read-only") << "the settings file cannot be made read-only here";
                continue;
            }
            // Another program counts on, and this one writes a setting of its own, as a dialog does as it closes.
            QFile file(settings->fileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[Settings]\nCounter=600\n");
            file.close();
            settings->setCommonKey(QStringLiteral("Closed"), refused_runs, QStringLiteral("Dialog"));
            QCoreApplication::processEvents();
            settings->sync();
            EXPECT_EQ(stored_counter(*settings), 600);
            OneModuleInput input;
            ASSERT_TRUE(input.parsed());
            EXPECT_EQ(job_number(input.generated_job_line()), 601);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains("Counter=601"));
        }
    }
}

// A run whose counter cannot be written for a moment, where the file could be written as the run began (here the
// disk is full for a moment), waits, and gives its number once it is stored.
TEST(JobCounter, StoresTheCounterOnceTheDiskHasRoomAgain) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 90, QStringLiteral("Settings"));
    settings->sync();
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    std::optional<qvx::q::testkit::FileSizeLimit> full_disk(std::in_place, 0);
    std::thread room_again([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        full_disk.reset();
    });
    const QString line = input.generated_job_line();
    room_again.join();
    EXPECT_EQ(job_number(line), 91) << input.parser().getErrorMessage().toStdString();
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=91"));
}

// The temporary folder plays no part in counting: where it is missing, is a file or may only be read, runs count on
// from the stored counter as ever.
TEST(JobCounter, CountsOnWhereTheTemporaryFolderCannotTakeFiles) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    QFile plain_file(own.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(plain_file.open(QIODevice::WriteOnly));
    plain_file.close();
    const QString read_only = own.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(read_only));
    ASSERT_TRUE(QFile::setPermissions(read_only, QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray kept = qgetenv("TMPDIR");
    int counter = 120;
    for (const QString& folder : {own.filePath(QStringLiteral("missing")), plain_file.fileName(), read_only}) {
        SCOPED_TRACE(folder.toStdString());
        if (folder == read_only && ::geteuid() == 0)
            continue;  // root writes into it all the same
        settings->setCommonKey(QStringLiteral("Counter"), counter, QStringLiteral("Settings"));
        settings->sync();
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        qputenv("TMPDIR", QFile::encodeName(folder));
        const QString line = input.generated_job_line();
        qputenv("TMPDIR", kept);
        EXPECT_EQ(job_number(line), counter + 1) << input.parser().getErrorMessage().toStdString();
        counter += 10;
    }
}

// A run whose counter writes keep failing, where the file could be written as the run began (here the disk stays
// full), gives up soon, long before another program waiting for the lock would.
TEST(JobCounter, GivesUpSoonOnADiskThatStaysFull) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    const auto started = std::chrono::steady_clock::now();
    {
        const qvx::q::testkit::FileSizeLimit full_disk(0);
        EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, counter_patience / 2);
    EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
}

// A settings file that is no regular file (here a named pipe) holds no counter, and the settings never write it: a
// run records error 22 at once rather than wait for a write that cannot come.
TEST(JobCounter, RefusesAtOnceToCountInASettingsFileThatIsAPipe) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 50, QStringLiteral("Settings"));
    settings->sync();
    const std::string file_name = QFile::encodeName(settings->fileName()).toStdString();
    ASSERT_TRUE(QFile::remove(settings->fileName()));
    ASSERT_EQ(::mkfifo(file_name.c_str(), 0600), 0);
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, counter_patience / 2);
    EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
    QFile::remove(settings->fileName());
}

// Qt reads a file beyond 2 GiB as no bytes at all: the counter was counted in a settings file read as empty, which
// was then written over by one holding only the counter. A run is refused and the file left as it was.
TEST(JobCounter, RefusesToCountInASettingsFileTooLargeToBeRead) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    settings->setCommonKey(QStringLiteral("Counter"), 50, QStringLiteral("Settings"));
    settings->sync();
    constexpr qint64 large = qint64(2500) << 20;
    ASSERT_TRUE(QFile(settings->fileName()).resize(large));
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
    EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
    EXPECT_EQ(QFileInfo(settings->fileName()).size(), large);
    QFile::remove(settings->fileName());
}

// A settings file that is a link is written where it leads: where that folder may only be read, a run records error 22
// at once, as for a settings folder that may only be read, rather than wait for writes that cannot come.
TEST(JobCounter, RefusesAtOnceToCountInALinkIntoAFolderThatMayOnlyBeRead) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QTemporaryDir target_folder;
    const QString target = target_folder.filePath(QStringLiteral("settings.ini"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\nCounter=30\n");
    file.close();
    QFile::remove(settings->fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings->fileName()).absolutePath()));
    ASSERT_TRUE(QFile::link(target, settings->fileName()));
    {
        const qvx::testing::ReadOnlyFile read_only(QFile::encodeName(target_folder.path()).toStdString());
        if (!read_only.kept()) {
            QFile::remove(settings->fileName());
            GTEST_SKIP() << "the folder cannot be made read-only here";
        }
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=30"));
    QFile::remove(settings->fileName());
}

// A settings file may be a link to a file not made yet, which the settings make where it leads. Where that folder is
// missing (here behind a chain of two links) they cannot, and a run records error 22 at once; where it is there, the
// run counts and the file is made there, while the links stay.
TEST(JobCounter, CountsThroughALinkToNothingOnlyWhereItsFileCanBeMade) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QTemporaryDir links;
    const QString middle = links.filePath(QStringLiteral("middle.ini"));
    QFile::remove(settings->fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings->fileName()).absolutePath()));
    ASSERT_TRUE(QFile::link(middle, settings->fileName()));
    const QString missing = links.filePath(QStringLiteral("missing/settings.ini"));
    ASSERT_TRUE(QFile::link(missing, middle));
    OneModuleInput input;
    ASSERT_TRUE(input.parsed());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
    EXPECT_FALSE(QFileInfo::exists(missing));

    ASSERT_TRUE(QDir().mkpath(QFileInfo(missing).absolutePath()));
    EXPECT_EQ(job_number(input.generated_job_line()), 1) << input.parser().getErrorMessage().toStdString();
    QFile file(missing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Counter=1\n"));
    EXPECT_TRUE(QFileInfo(settings->fileName()).isSymLink());
    EXPECT_TRUE(QFileInfo(middle).isSymLink());
    QFile::remove(settings->fileName());
}

// A link that the system cannot follow to its end leads to a file no program can read, though the settings may still
// write one there: behind more links than the system follows, or through a name that is a file where a folder should
// be (also one written with a "/" after it), or to a name that only a folder can have; nor can one that leads to a
// folder. Such a run gave the number 1 every time, or waited 2 seconds, or made a file that the link never reaches;
// it records error 22 at once, makes no file, not even a lock, and the file holding the counter keeps it.
TEST(JobCounter, RefusesAtOnceToCountInALinkThatCannotBeFollowedToItsEnd) {
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    struct Link {
        const char* what;
        // Makes the links in `folder` from the settings file on to the file `kept`; answers the first of them.
        std::function<QString(const QDir& folder, const QString& kept)> make;
    };
    const Link links[] = {
        {"more links than the system follows",
         [](const QDir& folder, const QString& kept) {
             constexpr int beyond_the_limit = 45;
             QString next = kept;
             for (int link = 0; link < beyond_the_limit; ++link) {
                 const QString name = folder.filePath(QStringLiteral("link%1").arg(link));
                 QFile::link(next, name);
                 next = name;
             }
             return next;
         }},
        {"a file where a folder should be",
         [](const QDir&, const QString& kept) { return kept + QStringLiteral("/settings.ini"); }},
        {"a file where a folder should be, named with a \"/\" after it",
         [](const QDir&, const QString& kept) { return kept + QStringLiteral("/"); }},
        {"a folder that is not there, named with a \"/\" after it",
         [](const QDir& folder, const QString&) { return folder.filePath(QStringLiteral("missing.ini/")); }},
        {"a folder that is not there, named with a \"/.\" after it",
         [](const QDir& folder, const QString&) { return folder.filePath(QStringLiteral("missing.ini/.")); }},
        {"a link further on to a folder that is not there, named with a \"/\" after it",
         [](const QDir& folder, const QString&) {
             const QString middle = folder.filePath(QStringLiteral("middle"));
             QFile::link(QStringLiteral("missing.ini/"), middle);
             return middle;
         }},
        {"a \"..\" after a link to a folder, which the settings take for the folder holding the link",
         [](const QDir& folder, const QString&) {
             folder.mkpath(QStringLiteral("deeper/folder"));
             QFile::link(QStringLiteral("deeper/folder"), folder.filePath(QStringLiteral("linked")));
             QFile other(folder.filePath(QStringLiteral("deeper/kept.ini")));
             other.open(QIODevice::WriteOnly);
             return folder.filePath(QStringLiteral("linked/../kept.ini"));
         }},
        {"a \"..\" after a folder that is not there, which the settings take for the folder it would be in",
         [](const QDir& folder, const QString&) { return folder.filePath(QStringLiteral("missing/../kept.ini")); }},
        {"a folder",
         [](const QDir& folder, const QString&) {
             folder.mkdir(QStringLiteral("folder"));
             return folder.filePath(QStringLiteral("folder"));
         }},
        {"a loop of links",
         [](const QDir& folder, const QString&) {
             const QString first = folder.filePath(QStringLiteral("first"));
             const QString second = folder.filePath(QStringLiteral("second"));
             QFile::link(second, first);
             QFile::link(first, second);
             return first;
         }},
    };
    for (const auto& [what, make] : links) {
        SCOPED_TRACE(what);
        const QTemporaryDir folder;
        const QString kept = folder.filePath(QStringLiteral("kept.ini"));
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nCounter=60\n");
        file.close();
        QFile::remove(settings->fileName());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings->fileName()).absolutePath()));
        ASSERT_TRUE(QFile::link(make(QDir(folder.path()), kept), settings->fileName()));
        OneModuleInput input;
        ASSERT_TRUE(input.parsed());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(input.parser().parseAllModuls(nullptr), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(input.parser().getErrorCode(), QVX_T_JobCounterNotStored);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("[Settings]\nCounter=60\n"));
        file.close();
        // Nothing is made there, no settings file and no lock for one.
        const QStringList made = QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        EXPECT_EQ(made.filter(QStringLiteral("missing.ini")), QStringList());
        EXPECT_EQ(made.filter(QStringLiteral(".counter.lock")), QStringList());
        QFile::remove(settings->fileName());
    }
}

// A user a run is made as: its user and group, and the other groups it belongs to.
struct RunUser {
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups;
};

// This test program again, as the user "nobody" or as `as`, with `own_folder` for its home and temporary files and
// its settings below `config_home`, making one generation run and printing its job number, 0 where the run was
// refused.
class RunOfNobody : public QProcess {
  public:
    static constexpr uid_t nobody = 65534;

    RunOfNobody(const QString& own_folder, const QString& config_home, RunUser as = {nobody, nobody, {}})
        : as_(std::move(as)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"QVX_TEST_ROOT", "HOME", "XDG_RUNTIME_DIR", "TMPDIR", "TEMP", "TMP"})
            environment.insert(QString::fromLatin1(variable), own_folder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home);
        environment.insert(QString::fromLatin1(runs_variable), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(start_variable), QStringLiteral("0"));
        setProcessEnvironment(environment);
        setWorkingDirectory(own_folder);
    }

  protected:
    void setupChildProcess() override {
        if (::setgroups(as_.groups.size(), as_.groups.data()) != 0 || ::setgid(as_.group) != 0 ||
            ::setuid(as_.user) != 0)
            ::_exit(125);
    }

  private:
    RunUser as_;
};

// Folders for runs of "nobody", outside this program's own folders, which no other user may enter: `own`, nobody's,
// for its home and temporary files, and `config_home`, with the settings file `settings` below it; every folder on
// the way may be entered by all.
class FoldersOfNobody {
  public:
    FoldersOfNobody() {
        const QString settings_file =
            QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(program_settings()->fileName());
        own = base_.filePath(QStringLiteral("own"));
        config_home = base_.filePath(QStringLiteral("config"));
        settings = QDir(config_home).filePath(settings_file);
        ready_ = base_.isValid() && QDir().mkpath(own) && QDir().mkpath(QFileInfo(settings).absolutePath()) &&
                 ::chown(QFile::encodeName(own).constData(), RunOfNobody::nobody, RunOfNobody::nobody) == 0;
        for (QString folder = QFileInfo(settings).absolutePath(); ready_ && folder.startsWith(base_.path());
             folder = QFileInfo(folder).absolutePath())
            ready_ = ::chmod(QFile::encodeName(folder).constData(), 0755) == 0;
    }

    bool ready() const { return ready_; }
    QString settings_folder() const { return QFileInfo(settings).absolutePath(); }

    /// Writes `text` to the settings file, which keeps its owner and mode where it is there.
    bool write_settings(const QByteArray& text) const {
        QFile file(settings);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }

    /// What one generation run here of nobody, or of `as`, prints: its job number, 0 where it was refused.
    QByteArray run_of_nobody(const RunUser& as = {RunOfNobody::nobody, RunOfNobody::nobody, {}}) const {
        return printed_by(run_of_nobody_from(as, 0));
    }

    /// What one generation run here of nobody prints, made in a sandbox with a view of the running programs of its
    /// own (as a container that shares the settings folder with the machine's programs has), where the programs of
    /// the machine outside it do not show.
    QByteArray run_of_nobody_in_sandbox() const {
        const QString nobody = QString::number(RunOfNobody::nobody);
        // Root makes the sandbox and becomes nobody in it.
        auto run = std::make_unique<RunOfNobody>(own, config_home, RunUser{0, 0, {}});
        run->start(QStringLiteral("unshare"),
                   {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                    QStringLiteral("setpriv"), QStringLiteral("--reuid=") + nobody, QStringLiteral("--regid=") + nobody,
                    QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()});
        return printed_by(std::move(run));
    }

    /// One generation run here of `as`, started now, that counts at the moment `start` (in milliseconds since the
    /// epoch) or at once.
    std::unique_ptr<QProcess> run_of_nobody_from(const RunUser& as, qint64 start) const {
        // Another user gets a home of their own beside nobody's.
        const QString home = as.user == RunOfNobody::nobody ? own : own + QString::number(as.user);
        auto run = std::make_unique<RunOfNobody>(home, config_home, as);
        if (QDir().mkpath(home) && ::chown(QFile::encodeName(home).constData(), as.user, as.group) == 0) {
            QProcessEnvironment environment = run->processEnvironment();
            environment.insert(QString::fromLatin1(start_variable), QString::number(start));
            run->setProcessEnvironment(environment);
            run->start(QCoreApplication::applicationFilePath(), QStringList());
        }
        return run;
    }

    QString own;
    QString config_home;
    QString settings;

    // What the run prints once it ended: its job number, or what it wrote of its error.
    static QByteArray printed_by(std::unique_ptr<QProcess> run) {
        if (!run->waitForFinished(60000))
            return "did not end";
        const QByteArray printed = run->readAllStandardOutput().trimmed();
        return printed.isEmpty() ? run->readAllStandardError() : printed;
    }

  private:
    QTemporaryDir base_{QStringLiteral("/tmp/qvx-job-counter-XXXXXX")};
    bool ready_ = false;
};

bool file_holds(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

// The lock that programs take to write the settings may have been replaced by a named pipe, also one behind a link,
// of which no lock can be made: a run that opened it to read who holds it waited there for a writer for good, holding
// the counter's lock, so that every other run was refused. So may the lock that programs take to remove a stale one.
// A run is refused at once and leaves the counter as it was.
TEST(JobCounter, RefusesAtOnceWhereTheSettingsLockIsANamedPipe) {
    const QTemporaryDir config_home;
    const QString settings =
        QDir(config_home.path())
            .filePath(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(program_settings()->fileName()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
    const QString lock = settings + QStringLiteral(".lock");
    const QString removal = lock + QStringLiteral(".rmlock");
    const QString pipe = settings + QStringLiteral(".pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::pair<const char*, std::function<bool()>> blockers[] = {
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"a link to a named pipe", [&] { return QFile::link(pipe, lock); }},
        // Qt opens the lock for removing a stale one to read who holds it, as it does the lock.
        {"a stale lock beside a named pipe for removing it",
         [&] {
             QFile left(lock);
             const QByteArray ended = QByteArray::number(std::numeric_limits<pid_t>::max() - 1) + "\nqvx\n" +
                                      QSysInfo::machineHostName().toUtf8() + "\n";
             return left.open(QIODevice::WriteOnly) && left.write(ended) == ended.size() &&
                    ::mkfifo(QFile::encodeName(removal).constData(), 0600) == 0;
         }},
    };
    for (const auto& [what, block] : blockers) {
        SCOPED_TRACE(what);
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("[Settings]\nCounter=7\n") > 0);
        file.close();
        ASSERT_TRUE(block());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(numbers_counted_at_once({config_home.path()}, 1, 1), std::vector<int>{0});
        EXPECT_LT(std::chrono::steady_clock::now() - started, counter_patience);
        EXPECT_TRUE(file_holds(settings, "[Settings]\nCounter=7\n"));
        QFile::remove(lock);
        QFile::remove(removal);
    }
}

// A second program that swaps the settings link, or a link to the settings folder, between two shared files while
// runs count makes no run give a number twice: each run reads, locks and writes the one file the link led to as it
// began, so each file's counter goes on from its own, and ends at the last number given from it. A run that finds
// the link changing as it looks at it may be refused (number 0), and counts nowhere.
TEST(JobCounter, GivesNumbersOfTheirOwnWhileAnotherProgramSwapsTheSettingsLink) {
    constexpr int programs = 4;
    constexpr int runs = 40;
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QString settings_file = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(settings->fileName());
    for (const bool folder_linked : {false, true}) {
        SCOPED_TRACE(folder_linked ? "the settings folder a link" : "the settings file a link");
        const QTemporaryDir folder;
        const QDir shared(folder.path());
        constexpr int b_start = 1000;
        const QString home = shared.filePath(QStringLiteral("home"));
        const QString settings_name = QFileInfo(settings_file).fileName();
        // The link swapped, and the two files it leads to in turn.
        const QString link = QDir(home).filePath(folder_linked ? QFileInfo(settings_file).path() : settings_file);
        const QString a_target = shared.filePath(folder_linked ? QStringLiteral("a") : QStringLiteral("a.ini"));
        const QString b_target = shared.filePath(folder_linked ? QStringLiteral("b") : QStringLiteral("b.ini"));
        const QString a = folder_linked ? QDir(a_target).filePath(settings_name) : a_target;
        const QString b = folder_linked ? QDir(b_target).filePath(settings_name) : b_target;
        for (const auto& [file, counter] : {std::pair{a, 0}, std::pair{b, b_start}}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("[Settings]\nCounter=" + QByteArray::number(counter) + "\n");
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
        ASSERT_TRUE(QFile::link(a_target, link));
        std::atomic<bool> counting{true};
        std::thread swapper([&] {
            const std::string fresh = QFile::encodeName(link + QStringLiteral(".swap")).toStdString();
            const std::string name = QFile::encodeName(link).toStdString();
            for (int swap = 0; counting; ++swap) {
                ::unlink(fresh.c_str());
                if (::symlink(QFile::encodeName(swap % 2 == 0 ? b_target : a_target).constData(), fresh.c_str()) == 0)
                    ::rename(fresh.c_str(), name.c_str());
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        const std::vector<int> numbers = numbers_counted_at_once({home}, programs, runs);
        counting = false;
        swapper.join();
        ASSERT_EQ(numbers.size(), static_cast<size_t>(programs * runs));
        std::vector<int> from_a;
        std::vector<int> from_b;
        for (const int number : numbers)
            if (number != 0)
                (number > b_start ? from_b : from_a).push_back(number);
        // Every number of each file given once, none skipped.
        std::sort(from_a.begin(), from_a.end());
        std::sort(from_b.begin(), from_b.end());
        std::vector<int> a_due(from_a.size());
        std::iota(a_due.begin(), a_due.end(), 1);
        std::vector<int> b_due(from_b.size());
        std::iota(b_due.begin(), b_due.end(), b_start + 1);
        EXPECT_EQ(from_a, a_due);
        EXPECT_EQ(from_b, b_due);
        EXPECT_TRUE(file_holds(a, "Counter=" + QByteArray::number(int(from_a.size())) + "\n"));
        EXPECT_TRUE(file_holds(b, "Counter=" + QByteArray::number(b_start + int(from_b.size())) + "\n"));
    }
}

// A second program that swaps the settings link between one to the settings file and one to a name that only a
// folder can have, "other.ini/", makes no run count in "other.ini", which no link reaches: a run that looked at the
// link before the swap and followed it after took the link for one to "other.ini" and wrote its counter there.
TEST(JobCounter, CountsInNoFileThatALinkToItsFolderNameNeverReaches) {
    constexpr int programs = 3;
    constexpr int runs = 40;
    QVX_QT_Settings* settings = program_settings();
    ASSERT_NE(settings, nullptr);
    const QString settings_file = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(settings->fileName());
    const QByteArray kept = "kept text\n";
    for (const char* folder_name : {"/", "/."}) {
        SCOPED_TRACE(folder_name);
        const QTemporaryDir folder;
        const QDir shared(folder.path());
        const QString home = shared.filePath(QStringLiteral("home"));
        const QString link = QDir(home).filePath(settings_file);
        const QString counted = shared.filePath(QStringLiteral("a.ini"));
        const QString other = shared.filePath(QStringLiteral("other.ini"));
        for (const auto& [file, text] : {std::pair{counted, QByteArray("[Settings]\nCounter=0\n")}, {other, kept}}) {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write(text) == text.size());
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
        ASSERT_TRUE(QFile::link(counted, link));
        std::atomic<bool> counting{true};
        std::thread swapper([&] {
            const std::string fresh = QFile::encodeName(link + QStringLiteral(".swap")).toStdString();
            const std::string name = QFile::encodeName(link).toStdString();
            const QByteArray folder_only = QFile::encodeName(other) + folder_name;
            for (int swap = 0; counting; ++swap) {
                ::unlink(fresh.c_str());
                if (::symlink(swap % 2 == 0 ? folder_only.constData() : QFile::encodeName(counted).constData(),
                              fresh.c_str()) == 0)
                    ::rename(fresh.c_str(), name.c_str());
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        // Through many "." each look at the link takes long enough for it to change between two of them.
        QString slow = folder.path();
        for (int step = 0; step < 800; ++step)
            slow += QStringLiteral("/.");
        const std::vector<int> numbers = numbers_counted_at_once({slow + QStringLiteral("/home")}, programs, runs);
        counting = false;
        swapper.join();
        ASSERT_EQ(numbers.size(), static_cast<size_t>(programs * runs));
        QFile left(other);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), kept);
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*other.ini*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("other.ini")})
            << "no lock or draft is left beside the file no link reaches";
    }
}

// In a folder of the sticky kind (such as /tmp) only a file's owner, the folder's owner or root may replace it, as
// the settings write theirs: a run of another user is refused at once and leaves the counter as it was, rather than
// keep the others from counting while its writes fail; the file's owner counts there.
TEST(JobCounter, RefusesAtOnceToCountInAnotherUsersFileInAStickyFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 01777), 0);
    for (const auto& [owner, refused] : {std::pair{uid_t{0}, true}, std::pair{RunOfNobody::nobody, false}}) {
        SCOPED_TRACE(owner);
        ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
        const std::string name = QFile::encodeName(folders.settings).toStdString();
        for (const std::string& each : {name, name + ".counter.lock"}) {
            QFile(QString::fromStdString(each)).open(QIODevice::Append);
            ASSERT_EQ(::chown(each.c_str(), owner, owner), 0);
            ASSERT_EQ(::chmod(each.c_str(), 0666), 0);
        }
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(folders.run_of_nobody(), refused ? QByteArray("0") : QByteArray("101"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
        EXPECT_TRUE(file_holds(folders.settings, refused ? "Counter=100\n" : "Counter=101\n"));
    }
}

// Gives the settings of `folders` to root, with the counter at 100 and no lock beside them.
void make_root_settings_at_100(const FoldersOfNobody& folders) {
    QFile::remove(folders.settings + QStringLiteral(".counter.lock"));
    ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
    ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), 0, 0), 0);
}

// Counts once as root in the settings of `folders` made by make_root_settings_at_100(), then once as nobody, who is
// `refused` or given the next number.
void expect_nobody_counts_after_root(const FoldersOfNobody& folders, bool refused) {
    EXPECT_EQ(numbers_counted_at_once({folders.config_home}, 1, 1), std::vector<int>{101});
    EXPECT_EQ(folders.run_of_nobody(), refused ? QByteArray("0") : QByteArray("102"));
    EXPECT_TRUE(file_holds(folders.settings, refused ? "Counter=101\n" : "Counter=102\n"));
}

// Users who share a settings folder count in a settings file that they may all write, whoever counted there first;
// the lock keeps them from counting at the same moment. A user who may not write the file is refused.
TEST(JobCounter, LetsEveryUserWhoMayWriteASharedSettingsFileCount) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    for (const auto& [mode, refused] : {std::pair{mode_t{0666}, false}, std::pair{mode_t{0644}, true}}) {
        SCOPED_TRACE(mode);
        ASSERT_NO_FATAL_FAILURE(make_root_settings_at_100(folders));
        ASSERT_EQ(::chmod(QFile::encodeName(folders.settings).constData(), mode), 0);
        expect_nobody_counts_after_root(folders, refused);
    }
}

// Users of the group of a shared settings file count in turn whoever of them made the lock: the lock is in the
// settings file's group, not in the first counter's own, which the others may not be in.
TEST(JobCounter, LetsEveryUserOfTheSettingsGroupCountWhoeverMadeTheLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    constexpr gid_t shared = 4247;
    const RunUser first{RunOfNobody::nobody, RunOfNobody::nobody, {shared}};
    const RunUser second{4248, 4248, {shared}};
    ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
    ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), 0, shared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings).constData(), 0660), 0);
    EXPECT_EQ(folders.run_of_nobody(first), QByteArray("101"));
    EXPECT_EQ(folders.run_of_nobody(second), QByteArray("102"));
    EXPECT_EQ(folders.run_of_nobody(first), QByteArray("103"));
    EXPECT_TRUE(file_holds(folders.settings, "Counter=103\n"));
}

// The first of the users of a settings folder's group to count there makes the settings file, after the lock: the
// others of the group, who may write the file it made, count there from the next run on, not only once it counted
// again.
TEST(JobCounter, LetsEveryUserOfTheSettingsGroupCountAfterTheFirstOfThemMadeTheSettingsFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    constexpr gid_t shared = 4247;
    ASSERT_EQ(::chown(QFile::encodeName(folders.settings_folder()).constData(), 0, shared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 02775), 0);
    const RunUser first{RunOfNobody::nobody, RunOfNobody::nobody, {shared}};
    const RunUser second{4248, 4248, {shared}};
    // Files the runs make may be written by their group.
    const mode_t earlier = ::umask(002);
    EXPECT_EQ(folders.run_of_nobody(first), QByteArray("1"));
    EXPECT_EQ(folders.run_of_nobody(second), QByteArray("2"));
    ::umask(earlier);
    EXPECT_TRUE(file_holds(folders.settings, "Counter=2\n"));
}

// Gives the file `path` an access list that lets its owner have `owner_access` (reading and writing unless given),
// the user "nobody" have `access`, and the group and the others read it; false where the file system keeps no
// access lists.
bool give_nobody_access(const QString& path, std::uint16_t access, std::uint16_t owner_access = 6) {
    using Entry = qvx::os::AccessEntry;
    constexpr std::uint32_t no_id = 0xffffffff;
    return qvx::os::set_access_list_of(QFile::encodeName(path).constData(),
                                       {{Entry::owner, owner_access, no_id},
                                        {Entry::user, access, RunOfNobody::nobody},
                                        {Entry::owning_group, Entry::read, no_id},
                                        {Entry::mask, Entry::read | Entry::write, no_id},
                                        {Entry::others, Entry::read, no_id}});
}

// A user who may only read a shared settings file is refused without leaving a lock of their own there, which the
// users who may write the file could not take: they count on, also where the mode or the access list gave the
// reader their reading.
TEST(JobCounter, LetsTheWritersOfASharedSettingsFileCountAfterAUserWhoMayOnlyReadIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    constexpr gid_t shared = 4247;
    const RunUser reader{4248, 4248, {shared}};
    const RunUser writer{4249, 4249, {}};
    for (const bool by_list : {false, true}) {
        SCOPED_TRACE(by_list ? "reading given by the access list" : "reading given by the group");
        const FoldersOfNobody folders;
        ASSERT_TRUE(folders.ready());
        ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
        ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
        ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), writer.user, shared), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folders.settings).constData(), by_list ? 0600 : 0640), 0);
        if (by_list && !give_nobody_access(folders.settings, 4))
            GTEST_SKIP() << "the file system keeps no access lists";
        const RunUser first = by_list ? RunUser{RunOfNobody::nobody, RunOfNobody::nobody, {}} : reader;
        EXPECT_EQ(folders.run_of_nobody(first), QByteArray("0"));
        EXPECT_EQ(folders.run_of_nobody(writer), QByteArray("101"));
        EXPECT_EQ(folders.run_of_nobody(writer), QByteArray("102"));
        EXPECT_TRUE(file_holds(folders.settings, "Counter=102\n"));
    }
}

// A user whom the settings file's access list lets write it counts there like those its mode lets; one whom the
// list lets only read it is refused.
TEST(JobCounter, LetsEveryUserWhomTheAccessListOfTheSettingsLetsWriteThemCount) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    for (const auto& [access, refused] : {std::pair{std::uint16_t{6}, false}, std::pair{std::uint16_t{4}, true}}) {
        SCOPED_TRACE(access);
        ASSERT_NO_FATAL_FAILURE(make_root_settings_at_100(folders));
        if (!give_nobody_access(folders.settings, access))
            GTEST_SKIP() << "the file system keeps no access lists";
        expect_nobody_counts_after_root(folders, refused);
    }
}

// A user whom the access list lets write the settings counts there also where their owner may only read them: the
// lock that user makes is theirs to open, whatever the settings file's owner may do.
TEST(JobCounter, LetsAUserWhomTheAccessListLetsWriteCountWhereTheOwnerMayOnlyRead) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
    ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), 0, 0), 0);
    constexpr std::uint16_t read = 4, read_write = 6;
    if (!give_nobody_access(folders.settings, read_write, read))
        GTEST_SKIP() << "the file system keeps no access lists";
    EXPECT_EQ(folders.run_of_nobody(), QByteArray("101"));
    EXPECT_TRUE(file_holds(folders.settings, "Counter=101\n"));
    EXPECT_EQ(numbers_counted_at_once({folders.config_home}, 1, 1), std::vector<int>{102});
}

// A user whom only the settings file's access list lets write it counts also while runs of other users make the
// counter's lock at the same moment: the lock is there only once they may open it, where such a user was refused
// while its maker had not yet given it the access list. So does the settings file's owner while runs of users named
// in the list make the lock, who are not in its group.
TEST(JobCounter, LetsAUserNamedInTheAccessListCountWhileOthersMakeTheLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    constexpr gid_t shared = 4247;
    const RunUser writer{4249, 4249, {shared}};
    const RunUser named{RunOfNobody::nobody, RunOfNobody::nobody, {}};
    constexpr int rounds = 12;
    constexpr int makers = 4;
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chown(QFile::encodeName(folders.settings_folder()).constData(), writer.user, shared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
    ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), writer.user, shared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings).constData(), 0660), 0);
    if (!give_nobody_access(folders.settings, 6))
        GTEST_SKIP() << "the file system keeps no access lists";
    std::vector<QByteArray> numbers;
    for (int round = 0; round < rounds; ++round) {
        // The settings file is the writer's again: a save by another user makes it theirs.
        ASSERT_TRUE(
            folders.write_settings("[Settings]\nCounter=" + QByteArray::number(100 + round * (makers + 1)) + "\n"));
        ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), writer.user, shared), 0);
        ASSERT_TRUE(give_nobody_access(folders.settings, 6));
        QFile::remove(folders.settings + QStringLiteral(".counter.lock"));
        const bool named_counts = round % 2 == 0;
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 500;
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int run = 0; run <= makers; ++run)
            runs.push_back(folders.run_of_nobody_from((run == 0) == named_counts ? named : writer, start));
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            numbers.push_back(run->readAllStandardOutput().trimmed());
        }
        EXPECT_NE(numbers[numbers.size() - makers - 1], QByteArray("0"))
            << (named_counts ? "the named user's run" : "the owner's run") << ", round " << round;
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end()) << "no number twice";
    EXPECT_TRUE(file_holds(folders.settings, "Counter=" + QByteArray::number(100 + rounds * (makers + 1)) + "\n"));
}

// The users of the settings file's group count while a user whom only its access list lets write it, who is not in
// that group, makes the counter's lock at the same moment: the lock, in that user's group, names the settings file's.
TEST(JobCounter, LetsTheUsersOfTheSettingsGroupCountWhileAUserNamedInTheAccessListMakesTheLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    using Entry = qvx::os::AccessEntry;
    constexpr std::uint32_t no_id = 0xffffffff;
    constexpr std::uint16_t both = Entry::read | Entry::write;
    constexpr gid_t shared = 4247;
    constexpr uid_t owner = 4249;
    const RunUser named{RunOfNobody::nobody, RunOfNobody::nobody, {}};
    const std::vector<RunUser> members = {{4251, 4251, {shared}}, {4252, 4252, {shared}}, {4253, 4253, {shared}}};
    constexpr int rounds = 8;
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    std::vector<QByteArray> numbers;
    for (int round = 0; round < rounds; ++round) {
        const int counted = 100 + round * int(members.size() + 1);
        ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=" + QByteArray::number(counted) + "\n"));
        ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), owner, shared), 0);
        if (!qvx::os::set_access_list_of(QFile::encodeName(folders.settings).constData(),
                                         {{Entry::owner, both, no_id},
                                          {Entry::user, both, RunOfNobody::nobody},
                                          {Entry::owning_group, both, no_id},
                                          {Entry::mask, both, no_id},
                                          {Entry::others, 0, no_id}}))
            GTEST_SKIP() << "the file system keeps no access lists";
        QFile::remove(folders.settings + QStringLiteral(".counter.lock"));
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 500;
        std::vector<std::unique_ptr<QProcess>> runs;
        runs.push_back(folders.run_of_nobody_from(named, start));
        for (const RunUser& member : members)
            runs.push_back(folders.run_of_nobody_from(member, start));
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            numbers.push_back(run->readAllStandardOutput().trimmed());
            EXPECT_NE(numbers.back(), QByteArray("0")) << "round " << round;
        }
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end()) << "no number twice";
    EXPECT_TRUE(
        file_holds(folders.settings, "Counter=" + QByteArray::number(100 + rounds * int(members.size() + 1)) + "\n"));
}

// Whether `as` may open the file `path` for writing, as the system answers.
bool opens_for_writing(const RunUser& as, const QString& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(as.groups.size(), as.groups.data()) != 0 || ::setgid(as.group) != 0 || ::setuid(as.user) != 0)
            ::_exit(2);
        ::_exit(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW) >= 0 ? 0 : 1);
    }
    int status = 1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A settings file without an access list whose owner is not in its group, and whose mode gives that group other
// access than the others: the lock its owner makes is in a group of their own, and users whom the settings file shuts
// out may not take it, while those whom it lets write it may.
TEST(JobCounter, LetsNoUserTheSettingsShutOutTakeTheLockThatTheirOwnerOutsideTheirGroupMade) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    constexpr gid_t shared = 4247;
    const RunUser owner{4249, 4249, {}};
    const std::tuple<const char*, RunUser, bool> users[] = {
        {"the owner", owner, true},
        {"of the settings file's group", {4251, 4251, {shared}}, false},
        {"of the settings file's group and the owner's", {4252, 4252, {shared, owner.group}}, false},
        {"of no group", {4254, 4254, {}}, true},
    };
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    const QString lock = folders.settings + QStringLiteral(".counter.lock");
    // The group shut out, the group reading: each with the others writing.
    for (const mode_t mode : {0606, 0646}) {
        SCOPED_TRACE(mode);
        QFile::remove(lock);
        ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
        ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), owner.user, shared), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folders.settings).constData(), mode), 0);
        ASSERT_EQ(folders.run_of_nobody(owner), QByteArray("101"));
        for (const auto& [name, user, may_write] : users) {
            SCOPED_TRACE(name);
            ASSERT_EQ(opens_for_writing(user, folders.settings), may_write);
            EXPECT_EQ(opens_for_writing(user, lock), may_write);
        }
    }
}

// The system passes over an access list whose mask lets nothing through, as a change of mode that shuts out the
// group leaves it, and lets the users it names write the settings file as the others may: they may take its lock.
TEST(JobCounter, LetsTheUsersOfAListWhoseMaskLetsNothingThroughTakeTheLockAsTheyWriteTheSettings) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    using Entry = qvx::os::AccessEntry;
    constexpr std::uint32_t no_id = 0xffffffff;
    constexpr gid_t shared = 4261;
    constexpr gid_t named_group = 4262;
    const RunUser owner{4263, 4263, {shared}};
    const RunUser users[] = {owner,
                             {4264, 4264, {shared}},
                             {4265, 4265, {}},
                             {4266, 4266, {named_group}},
                             {4267, 4267, {}},
                             {4268, 4268, {named_group, shared}}};
    const std::vector<Entry> lists[] = {{{Entry::owner, 6, no_id},
                                         {Entry::user, 6, 4265},
                                         {Entry::owning_group, 6, no_id},
                                         {Entry::mask, 0, no_id},
                                         {Entry::others, 6, no_id}},
                                        {{Entry::owner, 6, no_id},
                                         {Entry::user, 4, 4265},
                                         {Entry::owning_group, 0, no_id},
                                         {Entry::group, 6, named_group},
                                         {Entry::mask, 0, no_id},
                                         {Entry::others, 6, no_id}}};
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    const QString lock = folders.settings + QStringLiteral(".counter.lock");
    for (std::size_t each = 0; each < std::size(lists); ++each) {
        SCOPED_TRACE(each);
        QFile::remove(lock);
        ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
        ASSERT_EQ(::chown(QFile::encodeName(folders.settings).constData(), owner.user, shared), 0);
        if (!qvx::os::set_access_list_of(QFile::encodeName(folders.settings).constData(), lists[each]))
            GTEST_SKIP() << "the file system keeps no access lists";
        ASSERT_EQ(folders.run_of_nobody(owner), QByteArray("101"));
        for (const RunUser& user : users) {
            SCOPED_TRACE(user.user);
            EXPECT_EQ(opens_for_writing(user, lock), opens_for_writing(user, folders.settings));
        }
        EXPECT_TRUE(opens_for_writing(users[2], lock)) << "the user the list names";
    }
}

// Whether `folder` lies on a local disk of a kind where the system's table of locks names every holder by the device
// and file number that stat gives.
bool on_disk_whose_locks_are_tabled(const QString& folder) {
    struct statfs system {};
    if (::statfs(QFile::encodeName(folder).constData(), &system) != 0)
        return false;
    const auto kind = static_cast<unsigned long>(system.f_type);
    return kind == EXT4_SUPER_MAGIC || kind == XFS_SUPER_MAGIC || kind == TMPFS_MAGIC || kind == F2FS_SUPER_MAGIC;
}

// The number of a child of this program that has ended, waited for or left for its parent to wait for (which
// waited() does).
class EndedChild {
  public:
    explicit EndedChild(bool waited_for) : number_(::fork()) {
        if (number_ == 0)
            ::_exit(0);
        siginfo_t ended{};
        ::waitid(P_PID, id_t(number_), &ended, WEXITED | (waited_for ? 0 : WNOWAIT));
        waited_ = waited_for;
    }
    EndedChild(const EndedChild&) = delete;
    EndedChild& operator=(const EndedChild&) = delete;
    ~EndedChild() { waited(); }

    QByteArray number() const { return QByteArray::number(number_); }
    void waited() {
        if (!std::exchange(waited_, true))
            ::waitpid(number_, nullptr, 0);
    }

  private:
    pid_t number_;
    bool waited_ = false;
};

// Settings of root at 100, in a folder that every user may write, that every user may write too.
void make_shared_settings_at_100(const FoldersOfNobody& folders) {
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings_folder()).constData(), 0777), 0);
    ASSERT_NO_FATAL_FAILURE(make_root_settings_at_100(folders));
    ASSERT_EQ(::chmod(QFile::encodeName(folders.settings).constData(), 0666), 0);
}

// What one of Qt's locks holds for the program numbered `number` on this machine.
QByteArray lock_text_of(const QByteArray& number) {
    return number + "\nqvx\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// Leaves one of Qt's locks at `path` holding `text`, with the access `mode`, as a holder that was killed leaves it:
// without the system's lock on it. False where it could not be written whole.
bool leave_lock(const QByteArray& path, const QByteArray& text, mode_t mode) {
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    const bool written = file >= 0 && ::write(file, text.constData(), size_t(text.size())) == text.size();
    if (file >= 0)
        ::close(file);
    return written && ::chmod(path.constData(), mode) == 0;
}

// A program that holds Qt's lock `removal` for removing a stale lock, made for its owner and readable by all and with
// the system's lock on it, for `seconds`; it then does what `leave` does and ends with its answer as exit code. It
// holds the lock once it is made.
class RemovalHolder {
  public:
    RemovalHolder(const QByteArray& removal, unsigned seconds, const std::function<int()>& leave) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        number_ = ::fork();
        if (number_ == 0) {
            const QByteArray text = lock_text_of(QByteArray::number(::getpid()));
            const int file = ::open(removal.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (file < 0 || ::flock(file, LOCK_EX | LOCK_NB) != 0 ||
                ::write(file, text.constData(), size_t(text.size())) != text.size())
                ::_exit(2);
            ::write(ready[1], "r", 1);
            ::sleep(seconds);
            ::_exit(leave());
        }
        ::close(ready[1]);
        char told = 0;
        holding_ = number_ > 0 && ::read(ready[0], &told, 1) == 1;
        ::close(ready[0]);
    }
    RemovalHolder(const RemovalHolder&) = delete;
    RemovalHolder& operator=(const RemovalHolder&) = delete;
    ~RemovalHolder() { ended(); }

    bool holding() const { return holding_; }
    // How it ended, once it has: its status as waitpid gives it, -1 where it never started.
    int ended() {
        if (number_ <= 0 || status_ >= 0)
            return status_;
        int status = 0;
        pid_t waited = -1;
        // The signal of another child ending may break the wait off.
        do
            waited = ::waitpid(number_, &status, 0);
        while (waited < 0 && errno == EINTR);
        status_ = waited == number_ ? status : -1;
        return status_;
    }

  private:
    pid_t number_ = -1;
    bool holding_ = false;
    int status_ = -1;
};

// A user counts on in shared settings after a program of another user was killed while it wrote them: the lock
// that the settings take to write their file, which that program left where only it may open it, is given up at once
// where it names a program of this machine that has ended, else once it is as old as a lock the settings take for
// stale, where the run would have waited for it for good. No run waits for it as long as another run waits for the
// counter, which would then be refused.
TEST(JobCounter, CountsOnAfterAProgramOfAnotherUserWasKilledWhileWritingTheSettings) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
    const QByteArray left = QFile::encodeName(folders.settings + QStringLiteral(".lock"));
    const EndedChild ended(true);
    EndedChild unwaited(false);
    struct Left {
        const char* what;
        mode_t mode;
        int seconds_ago;
        QByteArray holder;
        // Whether the program that ended was removing a stale lock of the settings then, and left its lock for that.
        bool removing = false;
    };
    const Left cases[] = {
        {"a minute ago, by a program of another machine, for its owner alone", 0600, 60, "4242\nqvx\nhost\n"},
        {"a minute ago, by a program of another machine, for all to read", 0644, 60, "4242\nqvx\nhost\n"},
        {"just now, by a program of this machine that has ended", 0644, 0, lock_text_of(ended.number())},
        {"just now, by a program of this machine that ended and was not waited for yet", 0644, 0,
         lock_text_of(unwaited.number())},
        // No program holds the system's lock on these, which every holder keeps.
        {"a moment ago, for its owner alone, as under a umask of 077", 0600, 3, lock_text_of(ended.number())},
        {"a moment ago, naming a number that a running program has taken since", 0644, 3,
         lock_text_of(QByteArray::number(::getpid()))},
        {"a moment ago, cut as its holder was killed", 0644, 3, ""},
        {"a moment ago, cut as its holder was killed, for all to write", 0666, 3, ""},
        {"a minute ago, for its owner alone, by a program that ended as it removed a stale one", 0600, 60, "", true},
    };
    int counter = 100;
    for (const auto& [what, mode, seconds_ago, holder, removing] : cases) {
        SCOPED_TRACE(what);
        if (seconds_ago > 0 && seconds_ago < 30 && !on_disk_whose_locks_are_tabled(folders.settings_folder())) {
            std::cout << "Not tried here, where the system's table may not name every holder: " << what << '\n';
            continue;
        }
        ASSERT_TRUE(leave_lock(left, holder, mode));
        const struct timeval then[2] = {{::time(nullptr) - seconds_ago, 0}, {::time(nullptr) - seconds_ago, 0}};
        ASSERT_EQ(::utimes(left.constData(), then), 0);
        if (removing) {
            ASSERT_TRUE(leave_lock(left + ".rmlock", lock_text_of(ended.number()), 0644));
        }
        const auto started = std::chrono::steady_clock::now();
        const QByteArray expected = QByteArray::number(++counter);
        EXPECT_EQ(folders.run_of_nobody(), expected);
        EXPECT_LT(std::chrono::steady_clock::now() - started, counter_patience);
        EXPECT_TRUE(file_holds(folders.settings, "Counter=" + expected + "\n"));
    }
}

// A lock that a program of another user left stale, where Qt's lock for removing it has been replaced by a named pipe,
// a folder or a link that leads to no file: a run removing the stale lock opened that pipe to read who held it and
// waited there for good, or could never take that lock, holding the counter's lock. It is refused at once and leaves
// the counter as it was.
TEST(JobCounter, RefusesAtOnceWhereTheLockForRemovingAnotherUsersStaleLockIsNoFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    const QByteArray left = QFile::encodeName(folders.settings + QStringLiteral(".lock"));
    const QByteArray removal = left + ".rmlock";
    const EndedChild ended(true);
    const std::pair<const char*, std::function<bool()>> removals[] = {
        {"a named pipe", [&] { return ::mkfifo(removal.constData(), 0666) == 0; }},
        {"a folder", [&] { return ::mkdir(removal.constData(), 0777) == 0; }},
        {"a link to nothing", [&] { return ::symlink("nothing-here", removal.constData()) == 0; }},
        {"a link to itself", [&] { return ::symlink(removal.constData(), removal.constData()) == 0; }},
    };
    for (const auto& [what, make] : removals) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
        ASSERT_TRUE(leave_lock(left, lock_text_of(ended.number()), 0644));
        ASSERT_TRUE(make());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(folders.run_of_nobody(), QByteArray("0"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, counter_patience);
        EXPECT_TRUE(file_holds(folders.settings, "Counter=100\n"));
        ::unlink(left.constData());
        ::unlink(removal.constData());
        ::rmdir(removal.constData());
    }
}

// The processor time that the ended child processes waited for have taken so far.
std::chrono::microseconds children_processor_time() {
    struct rusage used {};
    ::getrusage(RUSAGE_CHILDREN, &used);
    return std::chrono::seconds(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           std::chrono::microseconds(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
}

// While another program holds Qt's lock for removing another user's stale settings lock, a run waits for it to be
// given up, looking again now and then rather than all the time, and then removes the stale lock and counts.
TEST(JobCounter, WaitsWithoutSpinningWhileAnotherProgramRemovesAStaleLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
    const QByteArray left = QFile::encodeName(folders.settings + QStringLiteral(".lock"));
    const QByteArray removal = left + ".rmlock";
    const EndedChild ended(true);
    ASSERT_TRUE(leave_lock(left, lock_text_of(ended.number()), 0644));
    constexpr unsigned held_seconds = 3;
    RemovalHolder remover(removal, held_seconds, [&] { return ::unlink(removal.constData()); });
    ASSERT_TRUE(remover.holding());
    const std::chrono::microseconds before = children_processor_time();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(folders.run_of_nobody(), QByteArray("101"));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(held_seconds - 1));
    const std::chrono::microseconds waiting_run = children_processor_time() - before;
    ASSERT_GE(remover.ended(), 0);
    // A run that finds nothing to wait for costs what starting the program costs, which a slower build raises.
    const std::chrono::microseconds plain_before = children_processor_time();
    EXPECT_EQ(folders.run_of_nobody(), QByteArray("102"));
    const std::chrono::microseconds plain_run = children_processor_time() - plain_before;
    // A run that spins keeps a processor busy for all of the wait; one that looks again now and then, for a small
    // part of it, which each look's reading of the system's lock table makes larger in a sanitized build.
    EXPECT_LT(waiting_run - plain_run, std::chrono::seconds(held_seconds) / 2)
        << "the run kept the processor busy while it waited";
}

// Another user's stale settings lock whose removal another program holds, and that program puts something that is no
// file in place of its lock for the removal as it leaves, while a run waits for it: the run is refused as locked
// within a moment of the swap, not after waiting out its patience twice while it held the counter's lock.
TEST(JobCounter, RefusesWithinAMomentWhereTheLockForRemovingAStaleLockBecomesNoFileWhileItWaits) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    const QByteArray left = QFile::encodeName(folders.settings + QStringLiteral(".lock"));
    const QByteArray removal = left + ".rmlock";
    const EndedChild ended(true);
    // Made beside it, then put in its place in one step, as the holder leaves.
    const QByteArray swapped = removal + ".new";
    const std::pair<const char*, std::function<bool()>> swaps[] = {
        {"a link to nothing", [&] { return ::symlink("nothing-here", swapped.constData()) == 0; }},
        {"a named pipe", [&] { return ::mkfifo(swapped.constData(), 0666) == 0; }},
    };
    for (const auto& [what, make_swap] : swaps) {
        SCOPED_TRACE(what);
        // A plain reference, which the lambda below may capture where a structured binding cannot be everywhere.
        const std::function<bool()>& swap = make_swap;
        ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
        ASSERT_TRUE(leave_lock(left, lock_text_of(ended.number()), 0644));
        RemovalHolder remover(
            removal, 1, [&] { return swap() && ::rename(swapped.constData(), removal.constData()) == 0 ? 0 : 3; });
        ASSERT_TRUE(remover.holding());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(folders.run_of_nobody(), QByteArray("0"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, within_a_moment);
        EXPECT_TRUE(file_holds(folders.settings, "Counter=100\n"));
        EXPECT_EQ(remover.ended(), 0);
        ::unlink(left.constData());
        ::unlink(removal.constData());
    }
}

// As above, where the program removing the stale lock puts a named pipe in place of its lock for the removal at the
// very moment between a run's look at that lock and its taking of it: the run opened the pipe to read who held the
// lock, and waited there for a writer for good, holding the counter's lock. It never opens what is no file, and is
// refused within a moment.
TEST(JobCounter, RefusesWithinAMomentWhereTheLockForRemovingAStaleLockBecomesAPipeAsItIsLookedAt) {
    using qvx::q::testkit::SwapAtOpen;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    const QByteArray left = QFile::encodeName(folders.settings + QStringLiteral(".lock"));
    const QByteArray removal = left + ".rmlock";
    const QByteArray swapped = removal + ".new";
    const QByteArray pipe = left + ".pipe";
    const EndedChild ended(true);
    const std::pair<const char*, std::function<bool()>> swaps[] = {
        {"a named pipe", [&] { return ::mkfifo(swapped.constData(), 0666) == 0; }},
        {"a link to a named pipe",
         [&] {
             return ::mkfifo(pipe.constData(), 0666) == 0 && ::symlink(pipe.constData(), swapped.constData()) == 0;
         }},
    };
    for (const auto& [what, make_swap] : swaps) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
        ASSERT_TRUE(leave_lock(left, lock_text_of(ended.number()), 0644));
        RemovalHolder remover(removal, 1, [] { return 0; });
        ASSERT_TRUE(remover.holding());
        ASSERT_TRUE(make_swap());
        // The run looks at the removal lock just before it first reads the stale lock.
        SwapAtOpen swap(left.toStdString(), 1, swapped.toStdString(), removal.toStdString());
        ASSERT_TRUE(swap.watching());
        const auto started = std::chrono::steady_clock::now();
        std::unique_ptr<QProcess> run = folders.run_of_nobody_from({RunOfNobody::nobody, RunOfNobody::nobody, {}}, 0);
        swap.swap_for(pid_t(run->processId()), std::chrono::seconds(10), std::chrono::seconds(1));
        EXPECT_EQ(swap.ended(), SwapAtOpen::swapped) << "1: never opened, 2: waited on the pipe";
        EXPECT_EQ(FoldersOfNobody::printed_by(std::move(run)), QByteArray("0"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, within_a_moment);
        EXPECT_TRUE(file_holds(folders.settings, "Counter=100\n"));
        EXPECT_EQ(remover.ended(), 0);
        for (const QByteArray& made : {left, removal, pipe})
            ::unlink(made.constData());
    }
}

// Another program puts a named pipe in place of the settings file as a run takes the lock to write its counter there,
// after it looked at the file: the run opened the pipe to read the counter and waited there for a writer for good,
// holding both locks. It is refused within a moment instead.
TEST(JobCounter, RefusesWithinAMomentWhereTheSettingsFileBecomesAPipeAsItsLockIsTaken) {
    using qvx::q::testkit::SwapAtOpen;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
    const QByteArray settings = QFile::encodeName(folders.settings);
    const QByteArray pipe = settings + ".pipe";
    // One the run may write, which the settings then read as empty without waiting for a writer.
    ASSERT_EQ(::mkfifo(pipe.constData(), 0666), 0);
    ASSERT_EQ(::chmod(pipe.constData(), 0666), 0);
    SwapAtOpen swap((settings + ".lock").toStdString(), 1, pipe.toStdString(), settings.toStdString());
    ASSERT_TRUE(swap.watching());
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<QProcess> run = folders.run_of_nobody_from({RunOfNobody::nobody, RunOfNobody::nobody, {}}, 0);
    swap.swap_for(pid_t(run->processId()), std::chrono::seconds(10), std::chrono::seconds(1));
    EXPECT_EQ(swap.ended(), SwapAtOpen::swapped) << "1: never opened, 2: waited on the pipe";
    EXPECT_EQ(FoldersOfNobody::printed_by(std::move(run)), QByteArray("0"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, within_a_moment);
}

// Whether this machine lets root run a program in a sandbox with a view of the running programs of its own.
bool sandboxes_can_be_made() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--pid"), QStringLiteral("--fork"),
                                            QStringLiteral("--mount-proc"), QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// A program of another user that holds the lock of the settings keeps it while it runs, also a few seconds on and where
// the user counting may not read it: the run waits for it to be given up, and counts then. So does a run in a sandbox
// whose view of the running programs leaves the holder out, as a container sharing the settings folder has, where the
// holder's number names no program it can see. Nor does a run take the lock of a holder in such a sandbox, whose
// number, given in its own view, names no program outside it.
TEST(JobCounter, WaitsForTheLockOfALiveProgramOfAnotherUserWritingTheSettings) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    const QByteArray lock = QFile::encodeName(folders.settings + QStringLiteral(".lock"));
    struct Run {
        const char* what;
        mode_t mode;
        bool sandboxed;
        bool holder_in_sandbox = false;
    };
    for (const auto& [what, mode, sandboxed, holder_in_sandbox] :
         {Run{"a run that sees the holder, of a lock for its owner alone", 0600, false},
          Run{"a run in a sandbox, of a lock for its owner alone", 0600, true},
          Run{"a run in a sandbox, of a lock for all to read", 0644, true},
          Run{"a holder in a sandbox, of a lock for all to read", 0644, false, true},
          Run{"a holder in a sandbox, of a lock for its owner alone", 0600, false, true}}) {
        SCOPED_TRACE(what);
        if (sandboxed && !sandboxes_can_be_made()) {
            std::cout << "Not tried here, where no sandbox can be made: " << what << '\n';
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(make_shared_settings_at_100(folders));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        constexpr unsigned held_seconds = 5;
        const pid_t holder = ::fork();
        if (holder == 0) {
            // As a program writing the settings holds it: made for its owner alone, with the system's lock on it.
            // One in a sandbox writes the number its own view gives it, which names no program here.
            const qint64 number = holder_in_sandbox ? qint64(std::numeric_limits<pid_t>::max()) - 1 : ::getpid();
            const QByteArray holder_text = lock_text_of(QByteArray::number(number));
            const int file = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (file < 0 || ::fchmod(file, mode) != 0 || ::flock(file, LOCK_EX | LOCK_NB) != 0 ||
                ::write(file, holder_text.constData(), size_t(holder_text.size())) != holder_text.size())
                ::_exit(2);
            const struct timespec then[2] = {{::time(nullptr) - 3, 0}, {::time(nullptr) - 3, 0}};
            ::futimens(file, then);
            ::write(ready[1], "r", 1);
            ::sleep(held_seconds);
            struct stat own {};
            struct stat named {};
            const bool still_own = ::fstat(file, &own) == 0 && ::stat(lock.constData(), &named) == 0 &&
                                   own.st_ino == named.st_ino && own.st_dev == named.st_dev;
            ::unlink(lock.constData());
            ::_exit(still_own ? 0 : 1);
        }
        ::close(ready[1]);
        char told = 0;
        ASSERT_EQ(::read(ready[0], &told, 1), 1);
        ::close(ready[0]);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(sandboxed ? folders.run_of_nobody_in_sandbox() : folders.run_of_nobody(), QByteArray("101"));
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(held_seconds - 1));
        int status = 0;
        ASSERT_EQ(::waitpid(holder, &status, 0), holder);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder's lock was taken from it";
    }
}

// A run of root in another user's settings (a program started with that user's settings folder) leaves the file
// theirs: that user's runs count on there, and their programs may still write their settings.
TEST(JobCounter, LeavesAnotherUsersSettingsTheirsAfterARunOfRoot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    const FoldersOfNobody folders;
    ASSERT_TRUE(folders.ready());
    ASSERT_TRUE(folders.write_settings("[Settings]\nCounter=100\n"));
    for (QString path = folders.settings; path.startsWith(folders.config_home); path = QFileInfo(path).absolutePath())
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), RunOfNobody::nobody, RunOfNobody::nobody), 0);
    EXPECT_EQ(numbers_counted_at_once({folders.config_home}, 1, 1), std::vector<int>{101});
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(folders.settings).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, RunOfNobody::nobody);
    EXPECT_EQ(after.st_gid, RunOfNobody::nobody);
    EXPECT_EQ(folders.run_of_nobody(), QByteArray("102"));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = qEnvironmentVariableIntValue(runs_variable);
    // The other programs count in the settings folder of the one that started them.
    QTemporaryDir settings;
    if (runs == 0)
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QVX_QT_Application application("Job Counter Test", argc, argv, false, 0);
    return runs > 0 ? count_jobs_as_another_program(runs) : qvx::testing::run_qt_tests(argc, argv);
}
