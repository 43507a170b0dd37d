#include "database_file.h"

#include <qvx/os/new_file_beside.h>
#include <qvx/os/paths.h>
#include <qvx/os/shared_folder_file.h>
#include <qvx/os/sqlite_file.h>
#include <qvx/os/sqlite_reader.h>
#include <qvx/store/records.h>
#include <sqlite3.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx::project::server {

namespace {

/// How long a call waits for another client's lock before it fails.
constexpr int busy_timeout_ms = 2000;

/// How often, and how far apart, a reader who may not write a file looks again for a state of it to read, while its
/// other users are opening or closing it: together about as long as a call waits for a lock.
constexpr int reader_attempts = 100;
constexpr std::chrono::milliseconds reader_pause{20};

/// The ending of the write-ahead log that SQLite keeps beside a database file.
constexpr std::size_t wal_ending_size = std::char_traits<char>::length("-wal");

/// A new empty file beside `target`; ServerError where none can be made.
std::unique_ptr<qvx::os::NewFileBeside> new_file_beside(const std::filesystem::path& target) {
    try {
        return std::make_unique<qvx::os::NewFileBeside>(target);
    } catch (const std::system_error&) {
        throw ServerError(invalid_argument, QStringLiteral("No file can be made beside \"%1\".")
                                                .arg(QString::fromStdString(target.string())));
    }
}

/// The name beside which SQLite keeps the "-wal" and "-shm" of `path`: that of the file a symbolic link leads to.
std::string companions_base(const QString& path) {
    std::error_code unresolved;
    const std::filesystem::path file = std::filesystem::canonical(file_path(path), unresolved);
    return unresolved ? file_path(path) : file.string();
}

/// ServerError where SQLite, playing back a journal left beside the file `name` (that of `path` with its links
/// followed), would delete the file the journal names as its super-journal: a journal made to name another file of the
/// user would have it deleted.
void refuse_journal_deleting_named_file(const QString& path, const std::string& name) {
    if (const auto named = qvx::os::super_journal_deleted_by_playback(name)) {
        throw ServerError(failed_call, QStringLiteral("\"%1\" cannot be opened: its journal names \"%2\" as its "
                                                      "super-journal, which SQLite would delete as it plays the "
                                                      "journal back.")
                                           .arg(path, QString::fromStdString(*named)));
    }
}

/// `path` held among the names of the files open in this process; ServerError with `code` where SQLite would take it
/// for an open file's journal, or an open file for its own.
std::unique_ptr<store::HeldName> held_name(const QString& path, int code) {
    const std::string name = file_path(path);
    try {
        return std::make_unique<store::HeldName>(name);
    } catch (const std::runtime_error& error) {
        throw ServerError(code, QString::fromUtf8(error.what()));
    }
}

/// Undoes the transaction open on `database`, if SQLite did not end it already.
void undo_transaction(sqlite3* database) {
    if (sqlite3_get_autocommit(database) == 0) {
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

/// The mark of what the transaction open on `file` has written so far; a schema of -1 where it cannot be read.
WriteMark write_mark(DatabaseFile& file) {
    WriteMark mark{sqlite3_total_changes64(file.handle()), -1};
    try {
        StatementUse query = file.statement("PRAGMA main.schema_version");
        if (query->step()) {
            mark.schema = query->integer(0);
        }
    } catch (const store::DatabaseError&) {
        // Unknown: the transaction is then taken to have written.
    }
    return mark;
}

/// Whether the transaction open on `file`, begun at `begun`, is to be committed: true while the file is under the
/// name it was opened by, which one look at that name tells. Where the file was removed or replaced since, a commit
/// would reach only the file as it was, which nobody opens by its name any more, and be answered as kept: a
/// transaction that wrote nothing is then undone, answering false, as ending it loses nothing; one that wrote is
/// undone and ServerError thrown, once the commits made before the move are copied from the WAL beside the old name
/// into the file where it now lies.
bool ready_to_commit(DatabaseFile& file, const WriteMark& begun) {
    sqlite3* database = file.handle();
    if (!qvx::os::sqlite_file_moved(database)) {
        return true;
    }
    if (begun.schema >= 0 && write_mark(file) == begun) {
        undo_transaction(database);
        return false;
    }
    const bool kept = qvx::os::sqlite_keep_commits_of_moved_file(database, file.opened_file());
    const QString name = QString::fromUtf8(sqlite3_db_filename(database, "main"));
    QString text =
        QStringLiteral("\"%1\" was removed or replaced while it was open; the writes are not kept").arg(name);
    if (!kept) {
        text += QStringLiteral(", and those before are only in \"%1-wal\"").arg(name);
    }
    throw ServerError(failed_call, text + QLatin1Char('.'));
}

}  // namespace

ServerError::ServerError(int code, const QString& text) : std::runtime_error(text.toStdString()), code_(code) {}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string json_list(const QStringList& list) {
    return QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact).toStdString();
}

QString text_cell(const store::Statement& statement, int column) {
    return QString::fromStdString(statement.text(column));
}

namespace {

/// The failure of a number column whose cell holds a text, a blob, nothing or a fraction: only damage or another
/// program stores that, and it would read as a number nobody stored (a weight "heavy" as 0).
ServerError no_stored_number(const store::Statement& statement, int column, const char* kind) {
    return ServerError(failed_call, QStringLiteral("The stored value of \"%1\" is no %2.")
                                        .arg(QString::fromStdString(statement.column_name(column)),
                                             QString::fromLatin1(kind)));
}

}  // namespace

std::int64_t whole_cell(const store::Statement& statement, int column) {
    if (statement.kind(column) != store::CellKind::integer) {
        throw no_stored_number(statement, column, "whole number");
    }
    return statement.integer(column);
}

double real_cell(const store::Statement& statement, int column) {
    const store::CellKind kind = statement.kind(column);
    if (kind != store::CellKind::integer && kind != store::CellKind::real) {
        throw no_stored_number(statement, column, "number");
    }
    const double value = statement.real(column);
    if (!std::isfinite(value)) {
        throw no_stored_number(statement, column, "finite number");
    }
    return value;
}

void require_finite(double value, const char* name) {
    if (!std::isfinite(value)) {
        throw ServerError(invalid_argument,
                          QStringLiteral("The value %1 of \"%2\" is no finite number.")
                              .arg(QString::number(value), QString::fromLatin1(name)));
    }
}

std::string quantity_sum(const std::string& quantity) {
    // SQLite adds a text or bytes as 0; such a row is no quantity, and the group's sum becomes nothing.
    const std::string no_number =
        "sum(" + quantity + " IS NOT NULL AND typeof(" + quantity + ") NOT IN ('integer', 'real')) > 0";
    return "CASE WHEN count(" + quantity + ") = 0 THEN 0 WHEN " + no_number + " THEN NULL ELSE sum(" + quantity +
           ") END";
}

int int_cell(const store::Statement& statement, int column) {
    const std::int64_t value = whole_cell(statement, column);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw ServerError(failed_call, QStringLiteral("The stored number %1 is beyond what a record's field can hold.")
                                           .arg(value));
    }
    return static_cast<int>(value);
}

std::string quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return utf8(QLatin1Char('"') + inner + QLatin1Char('"'));
}

std::string file_path(const QString& path) {
    if (path.contains(QChar(0))) {
        throw ServerError(invalid_argument, QStringLiteral("The path \"%1\" holds a NUL character.")
                                                .arg(QString(path).replace(QChar(0), QStringLiteral("\\0"))));
    }
    return utf8(path);
}

DatabaseFile::DatabaseFile(const QString& path, OpenMode mode) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(file_path(path)))) {
        throw ServerError(invalid_argument, QStringLiteral("There is no file \"%1\".").arg(path));
    }
    held_ = held_name(path, failed_call);
    const std::string name = companions_base(path);
    refuse_journal_deleting_named_file(path, name);
    const bool in_wal_mode = qvx::os::sqlite_file_in_wal_mode(name);
    struct stat file {};
    if (in_wal_mode && ::stat(name.c_str(), &file) == 0 && file.st_nlink > 1) {
        // SQLite keeps the commits since the last checkpoint beside the name a program opened: programs opening the
        // file by different names would each take the file for the one beside their own, and write over each other.
        throw ServerError(failed_call, QStringLiteral("\"%1\" has %2 names (hard links), by which programs would each "
                                                      "keep its latest commits apart and damage it; remove the others.")
                                           .arg(path)
                                           .arg(file.st_nlink));
    }
    if (!in_wal_mode || qvx::os::sqlite_file_writable(name)) {
        open(path, mode == OpenMode::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    } else {
        open_as_reader(path);
    }
}

void DatabaseFile::open_as_reader(const QString& path) {
    const std::string name = companions_base(path);
    for (int attempt = 0; attempt < reader_attempts; ++attempt) {
        const qvx::os::SqliteCompanions before = qvx::os::sqlite_companions(name);
        if (before.has_wal() && before.has_shm()) {
            // Through the files its other users have open, which SQLite reads without writing them; where the last of
            // them closes meanwhile and takes those away, the open fails, and is tried again.
            if (open_through_companions(path, name) && qvx::os::sqlite_companions(name).same_files(before)) {
                return;
            }
            close();
            continue;
        }
        std::string bytes;
        switch (qvx::os::sqlite_snapshot(name, bytes)) {
            case qvx::os::SnapshotResult::taken:
                open_copy(path, std::move(bytes));
                return;
            case qvx::os::SnapshotResult::too_large:
                throw ServerError(failed_call,
                                  QStringLiteral("\"%1\" is larger than %2 bytes, more than a user who may not write it "
                                                 "can read.")
                                      .arg(path)
                                      .arg(qvx::os::largest_sqlite_snapshot));
            case qvx::os::SnapshotResult::unreadable:
                throw ServerError(failed_call, QStringLiteral("\"%1\" cannot be read.").arg(path));
            case qvx::os::SnapshotResult::in_use:
                break;
        }
        std::this_thread::sleep_for(reader_pause);
    }
    throw ServerError(failed_call,
                      QStringLiteral("\"%1\" cannot be read by this user, who may not write it, while it is in use: "
                                     "its commits since the last checkpoint are in \"%1-wal\", and the \"%1-shm\" "
                                     "beside it, through which they are read, is missing.")
                          .arg(path));
}

std::unique_ptr<DatabaseFile> DatabaseFile::create(const QString& path, const std::function<void(DatabaseFile&)>& fill) {
    const std::filesystem::path target(file_path(path));
    const auto exists = [&] {
        return ServerError(invalid_argument, QStringLiteral("\"%1\" exists already or cannot be made.").arg(path));
    };
    std::error_code error;
    if (std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found) {
        throw exists();
    }
    // Another user's link in a folder that every user may write could lead the new file to any place of this user's.
    if (qvx::os::leads_through_another_users_link(target)) {
        throw ServerError(invalid_argument,
                          QStringLiteral("\"%1\" cannot be made: the way to it passes another user's link in a shared "
                                         "folder.")
                              .arg(path));
    }
    // A WAL left by a file that was moved from this name while open would be read as the new file's own.
    if (qvx::os::sqlite_wal_left_beside(target.string())) {
        throw ServerError(
            invalid_argument,
            QStringLiteral("\"%1\" cannot be made: \"%1-wal\" beside it holds the commits of another file.").arg(path));
    }
    // Kept until the file is opened under its name, so that no file opened meanwhile takes it for its journal.
    const std::unique_ptr<store::HeldName> held = held_name(path, invalid_argument);
    // A database whose "-wal" cannot be made beside it could be made but never opened.
    if (!qvx::os::leaves_room_beside(target, wal_ending_size)) {
        throw ServerError(
            invalid_argument,
            QStringLiteral("\"%1\" cannot be made: the name is too long for \"-wal\" beside it.").arg(path));
    }
    const auto made = new_file_beside(target);
    {
        DatabaseFile file;
        file.open(QString::fromStdString(made->path()), SQLITE_OPEN_READWRITE);
        if (fill) {
            guarded([&] { fill(file); });
        }
    }
    // Moved without replacing: a file that appeared meanwhile is never taken over.
    if (!made->move_to(target)) {
        throw exists();
    }
    return std::make_unique<DatabaseFile>(path, OpenMode::read_write);
}

namespace {

/// `database`, which SQLite's open of `path` answered with `result`; ServerError naming `path` where it refused.
sqlite3* opened(const QString& path, int result, sqlite3* database) {
    if (result != SQLITE_OK) {
        const QString reason = QString::fromUtf8(database ? sqlite3_errmsg(database) : sqlite3_errstr(result));
        sqlite3_close_v2(database);
        throw ServerError(failed_call, QStringLiteral("\"%1\" cannot be opened: %2").arg(path, reason));
    }
    return database;
}

/// A new connection to `name`; ServerError naming `path` where SQLite refuses it.
sqlite3* connect(const QString& path, const std::string& name, int flags) {
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &database, flags, nullptr);
    return opened(path, result, database);
}

}  // namespace

void DatabaseFile::open(const QString& path, int flags) {
    adopt(path, connect(path, qvx::os::sqlite_file_name(file_path(path)), flags));
    // The first read made the "-wal" and "-shm" where none lay beside the file.
    qvx::os::share_companions_with_file_users(companions_base(path));
}

bool DatabaseFile::open_through_companions(const QString& path, const std::string& name) {
    sqlite3* database = nullptr;
    const int open_result = qvx::os::open_sqlite_through_companions(name, &database);
    int result = open_result;
    if (open_result == SQLITE_OK) {
        // The "-wal" and "-shm" are opened at the first read, which fails for a moment while a user opening the
        // file makes its "-shm" anew, before that user's connection has filled it.
        sqlite3_busy_timeout(database, busy_timeout_ms);
        for (int attempt = 0; attempt < reader_attempts; ++attempt) {
            if (sqlite3_exec(database, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
                result = SQLITE_OK;
                break;
            }
            result = sqlite3_extended_errcode(database);
            if (result != SQLITE_READONLY_RECOVERY) {
                break;
            }
            std::this_thread::sleep_for(reader_pause);
        }
    }
    // Gone meanwhile: the last of its other users closed the file and took them away.
    if ((result & 0xff) == SQLITE_CANTOPEN) {
        sqlite3_close_v2(database);
        return false;
    }
    // Any other failure of the read is told by the adoption's own.
    adopt(path, opened(path, open_result, database));
    return true;
}

void DatabaseFile::open_copy(const QString& path, std::string bytes) {
    sqlite3* database = connect(path, ":memory:", SQLITE_OPEN_READWRITE);
    // Read where it lies, never grown or freed by SQLite; kept until the connection is closed.
    copy_ = std::move(bytes);
    const auto size = static_cast<sqlite3_int64>(copy_.size());
    if (sqlite3_deserialize(database, "main", reinterpret_cast<unsigned char*>(copy_.data()), size, size,
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(database));
        sqlite3_close_v2(database);
        copy_ = {};
        throw ServerError(failed_call, QStringLiteral("\"%1\" is no readable database: %2").arg(path, reason));
    }
    adopt(path, database);
}

void DatabaseFile::adopt(const QString& path, sqlite3* database) {
    database_ = database;
    // Before anything else: setting the journal's synchronisation reads the file, and without a busy time-out
    // it fails at once while another client holds a lock.
    sqlite3_busy_timeout(database_, busy_timeout_ms);
    // A column that an altered or damaged file lacks fails its statement: SQLite would otherwise take its quoted
    // name for a text, and every row would read that text in its place (a weight as 0).
    sqlite3_db_config(database_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    try {
        store::execute(database_, "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;");
        // A file that is no database, or whose first pages are damaged, fails here.
        StatementUse probe = statement("SELECT count(*) FROM sqlite_master");
        probe->step();
        opened_file_ = qvx::os::sqlite_main_file(database_);
        // SQLite holds the file by the name its links lead to; a copy in memory has none.
        const char* name = sqlite3_db_filename(database_, "main");
        if (held_ && name != nullptr && *name != '\0') {
            held_->opened(name);
        }
    } catch (const std::exception& error) {
        close();
        throw ServerError(failed_call, QStringLiteral("\"%1\" is no readable database: %2")
                                           .arg(path, QString::fromUtf8(error.what())));
    }
}

DatabaseFile::~DatabaseFile() {
    try {
        close();
    } catch (const ServerError&) {
        // Dropped without a Close: nobody is left to tell where the commits stayed.
    }
}

sqlite3* DatabaseFile::handle() {
    if (!database_) {
        throw ServerError(not_open, QStringLiteral("The database is closed."));
    }
    return database_;
}

StatementUse DatabaseFile::statement(const std::string& sql) {
    auto& cached = statements_[sql];
    if (!cached) {
        cached = std::make_unique<store::Statement>(handle(), sql);
    }
    return StatementUse(*cached);
}

std::int64_t DatabaseFile::schema_version() {
    StatementUse version = statement("PRAGMA main.schema_version");
    return version->step() ? version->integer(0) : -1;
}

std::optional<std::string> DatabaseFile::row_number_name(const std::string& table) {
    const std::int64_t schema = schema_version();
    if (schema != names_schema_ || schema < 0) {
        row_number_names_.clear();
        names_schema_ = schema;
    }
    const auto known = row_number_names_.find(table);
    if (known != row_number_names_.end()) {
        return known->second;
    }
    return row_number_names_[table] = store::row_number_name(handle(), table);
}

void DatabaseFile::close() {
    statements_.clear();
    row_number_names_.clear();
    in_transaction_ = false;
    if (!database_) {
        return;
    }
    // SQLite leaves the commits of a moved file in the WAL beside its old name when it closes; the file's last
    // connection brings over those of the others too, which closed trusting it to.
    const bool kept = !qvx::os::sqlite_file_moved(database_) ||
                      qvx::os::sqlite_keep_commits_of_moved_file(database_, opened_file_);
    const QString name = QString::fromUtf8(sqlite3_db_filename(database_, "main"));
    sqlite3_close_v2(database_);
    database_ = nullptr;
    copy_ = {};
    if (!kept) {
        const QString wal = name + QStringLiteral("-wal");
        std::error_code unknown;
        throw ServerError(failed_call,
                          QStringLiteral("\"%1\" was moved while it was open, and its commits since the last "
                                         "checkpoint cannot follow it: %2.")
                              .arg(name, std::filesystem::exists(file_path(wal), unknown)
                                             ? QStringLiteral("they are only in \"%1\"").arg(wal)
                                             : QStringLiteral("\"%1\", which held them, is gone").arg(wal)));
    }
}

void DatabaseFile::begin() {
    if (in_transaction_) {
        throw ServerError(failed_call, QStringLiteral("A transaction is open already."));
    }
    guarded([&] { statement("BEGIN IMMEDIATE")->run(); });
    in_transaction_ = true;
    begun_at_ = write_mark(*this);
}

void DatabaseFile::commit() {
    if (!in_transaction_) {
        throw ServerError(failed_call, QStringLiteral("No transaction is open."));
    }
    in_transaction_ = false;
    try {
        if (!ready_to_commit(*this, begun_at_)) {
            return;
        }
        guarded([&] { statement("COMMIT")->run(); });
        note_commit();
    } catch (...) {
        if (database_) {
            undo_transaction(database_);
        }
        throw;
    }
}

void DatabaseFile::rollback() {
    const bool open = in_transaction_;
    in_transaction_ = false;
    // SQLite may have ended the transaction itself after a failed write; then there is nothing to undo.
    if (open && database_ && sqlite3_get_autocommit(database_) == 0) {
        guarded([&] { store::execute(database_, "ROLLBACK"); });
    }
}

WriteScope::WriteScope(DatabaseFile& file) : file_(file), database_(file.handle()), nested_(file.in_transaction()) {
    if (nested_ && sqlite3_get_autocommit(database_) != 0) {
        throw ServerError(failed_call, QStringLiteral("The transaction was ended by an earlier failure."));
    }
    // Prepared once for the connection, as the statements of the writes are, rather than compiled again for
    // every call that writes a row.
    guarded([&] { file_.statement(nested_ ? "SAVEPOINT call" : "BEGIN IMMEDIATE")->run(); });
    if (!nested_) {
        begun_at_ = write_mark(file_);
    }
}

WriteScope::~WriteScope() {
    if (committed_ || sqlite3_get_autocommit(database_) != 0) {
        return;
    }
    sqlite3_exec(database_, nested_ ? "ROLLBACK TO call; RELEASE call" : "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteScope::commit() {
    if (!nested_ && !ready_to_commit(file_, begun_at_)) {
        committed_ = true;
        return;
    }
    file_.statement(nested_ ? "RELEASE call" : "COMMIT")->run();
    committed_ = true;
    if (!nested_) {
        file_.note_commit();
    }
}

}  // namespace qvx::project::server
