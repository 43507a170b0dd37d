// Project databases killed while they are written: 200 creates and 50 closes of a steel list, each in a child
// process killed at a random moment. Every create must leave no database or a whole one, every close the
// totals of one close, never a mixture. Run by scripts/bench; it takes some seconds.

#include <qvx/bench/made_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/project/com_db.h>
#include <qvx/project/database_transaction.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int create_kills = 200;
constexpr int close_kills = 50;
constexpr int rows_a_close = 40;

std::unique_ptr<QVX_CProjectDB> new_database() {
    return std::unique_ptr<QVX_CProjectDB>(QVX_CProjectDB::createProjectDB());
}

// Runs `work` in a child process and kills it after a random wait.
void kill_during(const std::function<void()>& work, std::mt19937& random, int longest_us) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    usleep(std::uniform_int_distribution<int>(100, longest_us)(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The files "*.mdb" of `folder` that are not whole project databases.
int broken_databases(const QString& folder) {
    int broken = 0;
    for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files)) {
        auto database = new_database();
        broken += database->Open(QDir(folder).filePath(name)) && database->isValid() ? 0 : 1;
    }
    return broken;
}

// One close of the steel list "list" of drawing "a": its weight rows replaced by rows of `weight`.
void close_list(QVX_CProjectDB& database, double weight) {
    qvx::project::DatabaseTransaction transaction(database);
    const int list = database.setKOLTName(database.getDwgId("a"), "list", "");
    database.deleteRCData(list);
    for (int row = 0; row < rows_a_close; ++row) {
        QVX_CRCData record;
        record.setType(QVX_CRCData::RCBarSteel);
        record.setMaterial("B500B");
        record.setWeight(weight);
        record.setQuantity(1);
        database.setRCData(list, record);
    }
    transaction.commit();
}

// Whether the list's rows are those of one whole close.
bool one_whole_close(const QString& path) {
    auto database = new_database();
    std::vector<QVX_CRCData> rows;
    if (!database->Open(path) || !database->getRCDataArray(QVX_CRCData::RCBarSteel, rows))
        return false;
    if (rows.size() != static_cast<std::size_t>(rows_a_close))
        return false;
    for (const QVX_CRCData& row : rows)
        if (row.getWeight() != rows.front().getWeight())
            return false;
    return true;
}

}  // namespace

int main() {
    qvx_linkProject();
    std::mt19937 random(56);
    QTemporaryDir folder;
    qvx::bench::require_folder(folder, "project database kills");

    const QString creates = folder.filePath("creates");
    qvx::bench::make_folder(creates, "project database kills");
    for (int kill_index = 0; kill_index < create_kills; ++kill_index) {
        kill_during(
            [&] {
                auto database = new_database();
                database->Create(QString("%1/p%2.mdb").arg(creates).arg(kill_index));
            },
            random, 60'000);
    }
    const int broken = broken_databases(creates);
    const bool creates_held = qvx::bench::report_check(
        "project database: creates killed at random",
        std::to_string(broken) + " of " + std::to_string(create_kills) + " files neither absent nor whole", "0",
        broken == 0);

    const QString path = folder.filePath("closes.mdb");
    {
        auto database = new_database();
        database->Create(path);
        database->setDwgname("a");
        close_list(*database, 1.0);
    }
    int mixed = 0;
    for (int kill_index = 0; kill_index < close_kills; ++kill_index) {
        kill_during(
            [&] {
                auto database = new_database();
                database->Open(path);
                for (int close = 0;; ++close)
                    close_list(*database, 2.0 + close);
            },
            random, 200'000);
        mixed += one_whole_close(path) ? 0 : 1;
    }
    const bool closes_held = qvx::bench::report_check(
        "project database: steel-list closes killed at random",
        std::to_string(mixed) + " of " + std::to_string(close_kills) + " left neither the old totals nor new ones", "0",
        mixed == 0);
    return creates_held && closes_held ? 0 : 1;
}
