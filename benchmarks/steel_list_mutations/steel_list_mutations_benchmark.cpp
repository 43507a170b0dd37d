// Damaged steel lists opened whole through the module, with the cutting sketch, the bending lists and the BVBS
// records asked for, under an address-space limit of 4 GB: every open must end in moments, let no exception
// out, and every refusal must say why. The run takes 2,000 lists; a first argument sets another count (the
// long run takes 100,000), a second the seed. Lists at fault are kept in a folder that their row of the closing
// table names.
//
//   steel_list_mutations_benchmark [lists] [seed]

#include <qvx/bench/made_folder.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/q/run_data.h"
#include "qvx/t/user_dialogs.h"

namespace {

/// The address space the run may take, as a host of the module on a small machine has.
constexpr rlim_t addressSpace = rlim_t(4) << 30;
/// The longest one open may take.
constexpr double longestOpen = 10.0;

/// Counts the messages shown, keeps the last, and answers each with OK.
class CountingDialogs final : public QVX_T_UserDialogs {
  public:
    Answer message(const QString& text, Buttons) override {
        ++messages;
        last = text;
        return Accepted;
    }
    QStringList chooseFiles(const QVX_T_FileRequest&) override { return {}; }
    int choose(const QVX_T_ChoiceRequest&) override { return -1; }
    int messages = 0;
    QString last;
};

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(KOLT_FIXTURE_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qvx::bench::fail("damaged steel lists: the list " + file.fileName().toStdString() +
                         " cannot be read: " + file.errorString().toStdString());
    }
    return file.readAll();
}

/// A list with every kind of position and detail, asking for the cutting sketch and the BVBS records.
QByteArray everyDetail() {
    return "\xEF\xBB\xBF"
           "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\nECHO BVBS JA\nKOPF Damaged\nPROJ Tower\nPLNR 7\n"
           "P 1 2 12 10\nBGFM X1 - - 1 2 3 4\nBGKO 0 0 0\nBGKO 1 0 0\nBGKO 1 2 0.41421356\nBGKO 2 3 0\n"
           "P 5 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2 3 r\nVAXL 2 3.5 2.5 3.5 0.1\nVAXA 4 Long 4 2.8 3.8 0.2\n"
           "P 6 5 10 3 LFM\nVERB A G Coupler C1\nP 8 4 16 6.25\nBGFM A3 - - 0.5 2.0 0.5\n"
           "M M1 4 Q188A 2.30 5.00\nBGFM A1 - - 5\nM M2 7 R188A 2.30 6.00\nM M3 3 Q257A 1.20 2.40\n"
           "A DS1 40 DS25 0.012\nEBT E1 8 Stk Anker Stahl\nMEMB 2 Wall\nP 7 4 16 2\n";
}

/// The temporary folder that the program was started with. Its own temporary folder lies below it, among the
/// private folders that every benchmark gets (QVX_TEST_ROOT) and that are removed when it ends.
QString lastingTemporaryFolder() {
    const QString privateFolders = qEnvironmentVariable("QVX_TEST_ROOT");
    return privateFolders.isEmpty() ? QDir::tempPath() : QFileInfo(privateFolders).absolutePath();
}

/// Lists that the run finds at fault, kept in a folder that outlives the run, so that the one who reads its table
/// can open them again. The first few of each fault are enough to look at, and a run that fails on most of its
/// lists leaves no more than those.
class KeptLists {
  public:
    /// Keeps `bytes` as the list `name`, unless `count` lists of its fault are kept already.
    void keep(const QString& name, const QByteArray& bytes, long count) {
        if (count > keptOfEachFault)
            return;
        if (!folder_) {
            folder_.emplace(QDir(lastingTemporaryFolder()).filePath(QStringLiteral("damaged-steel-lists-XXXXXX")));
            folder_->setAutoRemove(false);
            qvx::bench::require_folder(*folder_, "damaged steel lists: the folder for the lists at fault");
        }
        qvx::bench::write_file(folder_->filePath(name), bytes, "damaged steel lists: a list at fault");
    }

    /// Where the `count` lists of a fault are kept, for the figure of its row; empty when there are none.
    std::string where(long count) const {
        if (count == 0 || !folder_)
            return {};
        const std::string which = count > keptOfEachFault ? "the first " + std::to_string(keptOfEachFault) + " " : "";
        return ", " + which + "kept in " + folder_->path().toStdString();
    }

  private:
    static constexpr long keptOfEachFault = 20;
    std::optional<QTemporaryDir> folder_;
};

/// A list that the damaged ones are made from.
struct UndamagedList {
    const char* name;
    QByteArray bytes;
};

/// Ends the run unless every undamaged list opens as it is: where the module refuses even those (its catalogue
/// missing from the run folder, say), it refuses every damaged list before reading it, and the run would measure
/// nothing.
void requireUndamagedListsOpen(KOLT_ModulePlugin& plugin, const CountingDialogs& dialogs,
                               std::span<const UndamagedList> lists, const QString& path) {
    for (const UndamagedList& list : lists) {
        qvx::bench::write_file(path, list.bytes, "damaged steel lists");
        const int messagesBefore = dialogs.messages;
        if (!plugin.openFile(path)) {
            const std::string said = dialogs.messages > messagesBefore ? ": " + dialogs.last.toStdString() : "";
            qvx::bench::fail(std::string("damaged steel lists: the undamaged list ") + list.name + " is refused" +
                             said + "; nothing measured");
        }
        plugin.closeFile(path);
    }
}

/// Numbers a damaged file may hold in place of another.
const char* const numbers[] = {"2147483647", "100000000", "99999", "-1",    "0",   "1e30", "3.4e38",
                               "nan",        "inf",       "1e-30", "0.001", "250", "-7.5"};

/// Bytes a mutation writes: line ends, quotes, signs, digits and the letters of the keys.
constexpr char alphabet[] = "\r\n \t'\"$-.0123456789ABDEGKLMOPRSTVXZabdr%_";

/// `bytes` with a few random changes: a number replaced by another, bytes replaced, inserted or removed, and
/// spans repeated or cut.
QByteArray mutated(QByteArray bytes, std::mt19937& random) {
    const int changes = 1 + int(random() % 6);
    for (int change = 0; change < changes; ++change) {
        const int size = int(bytes.size());
        const int at = size == 0 ? 0 : int(random() % unsigned(size));
        switch (random() % 7) {
            case 0:
            case 1: {
                // The next number after `at`, whole, becomes another.
                int start = at;
                while (start < size && !std::isdigit(static_cast<unsigned char>(bytes[start])))
                    ++start;
                int end = start;
                while (end < size && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '.'))
                    ++end;
                if (start < size)
                    bytes.replace(start, end - start, numbers[random() % std::size(numbers)]);
                break;
            }
            case 2:
                if (size > 0)
                    bytes[at] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            case 3:
                bytes.insert(at, alphabet[random() % (sizeof alphabet - 1)]);
                break;
            case 4:
                bytes.remove(at, 1 + int(random() % 4));
                break;
            case 5:
                bytes.insert(at, bytes.mid(at, int(random() % 200)));
                break;
            default:
                bytes.truncate(std::max(at, size / 2));
                break;
        }
    }
    return bytes;
}

/// The whole number of at least `least` that the program's argument `text` gives as its `what`. Ends the run
/// through fail() where it gives none: read by its first digits alone, "100,000" would run 100 lists, and "abc"
/// none, and pass.
unsigned wholeArgument(const char* text, const char* what, unsigned least) {
    const char* const end = text + std::strlen(text);
    unsigned value = 0;
    const auto [last, error] = std::from_chars(text, end, value);
    if (error != std::errc() || last != end || value < least) {
        qvx::bench::fail(std::string("damaged steel lists: the ") + what + " \"" + text + "\" is no whole number of " +
                         std::to_string(least) + " or more, in digits alone");
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long lists = argc > 1 ? long(wholeArgument(argv[1], "count of lists", 1)) : 2000;
    std::mt19937 random(argc > 2 ? wholeArgument(argv[2], "seed", 0) : 2026u);
    const rlimit limit{addressSpace, addressSpace};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        qvx::bench::report_not_run("damaged steel lists", "the address space cannot be limited");
        return 1;
    }
    QTemporaryDir folder;
    qvx::bench::require_folder(folder, "damaged steel lists");
    qvx::bench::make_folder(folder.filePath(QStringLiteral("profile")), "damaged steel lists");
    qvx::bench::make_folder(folder.filePath(QStringLiteral("temp")), "damaged steel lists");
    qputenv("TEMP", folder.filePath(QStringLiteral("temp")).toUtf8());
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->localDataFolder = folder.filePath(QStringLiteral("profile/"));
    globals->supportFolders = QStringList{QString::fromStdString((qvx::q::run_data_folder() / "steellist").string())};
    globals->language = QStringLiteral("english");
    CountingDialogs dialogs;
    qvx_t_setUserDialogs(&dialogs);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();

    const UndamagedList undamaged[] = {{"with every detail", everyDetail()},
                                       {"full-list.klt", fixture("full-list.klt")},
                                       {"two-bars-utf16le.klt", fixture("two-bars-utf16le.klt")}};
    const QString path = folder.filePath(QStringLiteral("damaged.klt"));
    requireUndamagedListsOpen(*plugin, dialogs, undamaged, path);
    KeptLists kept;
    long opened = 0, silent = 0, slow = 0;
    double slowest = 0;
    for (long list = 0; list < lists; ++list) {
        const QByteArray bytes = mutated(undamaged[list % std::size(undamaged)].bytes, random);
        const QString name = QStringLiteral("%1.klt").arg(list);
        qvx::bench::write_file(path, bytes, "damaged steel lists");
        const int messagesBefore = dialogs.messages;
        const auto start = std::chrono::steady_clock::now();
        bool open = false;
        try {
            open = plugin->openFile(path);
            if (open)
                plugin->closeFile(path);
        } catch (const std::exception& error) {
            kept.keep(QStringLiteral("exception-") + name, bytes, 1);
            qvx::bench::fail("damaged steel lists: list " + std::to_string(list) + " let an exception out (" +
                             error.what() + ")" + kept.where(1));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, seconds);
        if (seconds > longestOpen)
            kept.keep(QStringLiteral("slow-") + name, bytes, ++slow);
        if (open) {
            ++opened;
        } else if (dialogs.messages == messagesBefore) {
            kept.keep(QStringLiteral("refused-without-a-message-") + name, bytes, ++silent);
        }
    }
    plugin->terminate();
    delete plugin;
    qvx_t_setUserDialogs(nullptr);
    std::printf("%ld damaged lists: %ld opened, %ld refused, the slowest open %.2f s\n", lists, opened, lists - opened,
                slowest);
    const bool said = qvx::bench::report_check("refusals of damaged steel lists without a message",
                                               std::to_string(silent) + kept.where(silent), "0", silent == 0);
    char slowestText[32];
    std::snprintf(slowestText, sizeof slowestText, "%.2f s", slowest);
    const bool quick = qvx::bench::report_check("the slowest open of a damaged steel list",
                                                slowestText + kept.where(slow), "10 s", slowest <= longestOpen);
    return said && quick ? 0 : 1;
}
