#include "database_file.h"

#include <sqlite3.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <filesystem>

namespace qvx::project::server {

ServerError::ServerError(int code, const QString& text) : std::runtime_error(text.toStdString()), code_(code) {}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string json_list(const QStringList& list) {
    return QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact).toStdString();
}

QString text_cell(const store::Statement& statement, int column) {
    return QString::fromStdString(statement.text(column));
}

std::string quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return utf8(QLatin1Char('"') + inner + QLatin1Char('"'));
}

DatabaseFile::DatabaseFile(const QString& path, OpenMode mode) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(utf8(path)))) {
        throw ServerError(invalid_argument, QStringLiteral("There is no file \"%1\".").arg(path));
    }
    open(path, mode == OpenMode::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

std::unique_ptr<DatabaseFile> DatabaseFile::create(const QString& path) {
    // Made exclusively, so that a file that appeared meanwhile is never taken over.
    std::FILE* made = std::fopen(utf8(path).c_str(), "wbx");
    if (!made) {
        throw ServerError(invalid_argument, QStringLiteral("\"%1\" exists already or cannot be made.").arg(path));
    }
    std::fclose(made);
    std::unique_ptr<DatabaseFile> file(new DatabaseFile);
    try {
        file->open(path, SQLITE_OPEN_READWRITE);
    } catch (...) {
        std::filesystem::remove(std::filesystem::path(utf8(path)));
        throw;
    }
    return file;
}

void DatabaseFile::open(const QString& path, int flags) {
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(utf8(path).c_str(), &database, flags, nullptr);
    if (result != SQLITE_OK) {
        const QString reason = QString::fromUtf8(database ? sqlite3_errmsg(database) : sqlite3_errstr(result));
        sqlite3_close_v2(database);
        throw ServerError(failed_call, QStringLiteral("\"%1\" cannot be opened: %2").arg(path, reason));
    }
    database_ = database;
    try {
        store::execute(database_, "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA busy_timeout = 2000;");
        // A file that is no database, or whose first pages are damaged, fails here.
        StatementUse probe = statement("SELECT count(*) FROM sqlite_master");
        probe->step();
    } catch (const std::exception& error) {
        close();
        throw ServerError(failed_call, QStringLiteral("\"%1\" is no readable database: %2")
                                           .arg(path, QString::fromUtf8(error.what())));
    }
}

DatabaseFile::~DatabaseFile() { close(); }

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

void DatabaseFile::close() {
    statements_.clear();
    if (database_) {
        sqlite3_close_v2(database_);
        database_ = nullptr;
    }
}

}  // namespace qvx::project::server
