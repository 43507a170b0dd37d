#include "database_service.h"

#include <bond/bond.h>
#include <qvx/log/log.h>
#include <qvx/store/project_file.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <cstdint>
#include <stdexcept>

#include "record_insert.h"
#include "record_listing.h"
#include "schema_walk.h"
#include "sql_words.h"
#include "table_layout.h"

namespace quorvex::model::db {
namespace {

constexpr const char* schema_table_text = "CREATE TABLE IF NOT EXISTS BondTableSchema (id TEXT UNIQUE, raw BLOB)";

// Runs `work` in a transaction of its own; a database error is logged with `failure` before it goes on.
template <typename Work>
void logged_transaction(sqlite3* database, const char* failure, Work work,
                        qvx::store::Transaction::Kind kind = qvx::store::Transaction::Kind::write) {
    try {
        qvx::store::Transaction transaction(database, kind);
        work();
        transaction.commit();
    } catch (const qvx::store::DatabaseError& error) {
        QVX_LOG(0) << failure << error.what();
        throw;
    }
}

/// One open database and the tables created in it by this service object, by their names in any letter case.
struct OpenDatabase {
    std::string uri;
    qvx::store::ProjectFile file;
    std::map<std::string, std::shared_ptr<const bond::SchemaDef>, NameOrder> tables;

    explicit OpenDatabase(const std::string& name) : uri(name), file(name) {}
    sqlite3* handle() const { return file.handle(); }

    const bond::SchemaDef& table(const std::string& table_id) const { return *tables.at(table_id); }
};

}  // namespace

struct Database_Service_Impl::Impl {
    std::map<std::string, std::unique_ptr<OpenDatabase>> databases;
    std::int32_t next_identifier = 0;

    OpenDatabase& database(const std::string& db_id) { return *databases.at(db_id); }
};

namespace {

// Whether the file has a table of the schema table's name, in any letter case, as SQLite takes table names.
bool holds_schema_table(sqlite3* database) {
    qvx::store::Statement find(database,
                               "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'BondTableSchema' "
                               "COLLATE NOCASE");
    return find.step();
}

// Opens the file, makes the schema table and logs the tables recorded there in earlier runs.
std::unique_ptr<OpenDatabase> open_database(const std::string& uri) {
    auto database = std::make_unique<OpenDatabase>(uri);
    database->file.make_tables_if_new([&] { qvx::store::execute(database->handle(), schema_table_text); });
    qvx::store::execute(database->handle(), "PRAGMA foreign_keys = true");
    // Another program's database gets the table beside its own. Only then is the write lock taken: a file that
    // another program is writing opens at once, rather than after that program's write or the lock's time-out.
    if (!holds_schema_table(database->handle())) {
        logged_transaction(database->handle(), "creating schema table failed with: ", [&] {
            qvx::store::execute(database->handle(), schema_table_text);
        });
    }
    QVX_LOG(0) << "Loading/Initing schemas";
    logged_transaction(
        database->handle(), "load_schemas failed with: ",
        [&] {
            qvx::store::Statement select(database->handle(), "select id, raw from BondTableSchema");
            while (select.step()) {
                QVX_LOG(0) << " id=" << select.text(0);
            }
        },
        qvx::store::Transaction::Kind::read);
    return database;
}

}  // namespace

Database_Service_Impl::Database_Service_Impl()
    : SyncService(DatabaseComm::Metadata::GlobalInstanceID), impl_(std::make_unique<Impl>()) {
    start_serving();
}

Database_Service_Impl::~Database_Service_Impl() {
    stop_serving();
}

void Database_Service_Impl::open(Open request, DatabaseRef& result) {
    const std::lock_guard lock(mutex_);
    QVX_LOG(0) << "Database_Service_Impl";
    // One file however it is named (a link, another path) is one database, whose tables' descriptions hold for
    // every name. A file that another program removed or replaced since is opened anew, as a database of its own.
    // A relative uri would be taken in the server's own folder, which is no client's.
    if (!request.uri.empty() && !request.uri.starts_with('/')) {
        throw std::runtime_error("The database uri " + request.uri +
                                 " is relative; a database is opened by its full path");
    }
    const auto wanted = qvx::store::file_identity(request.uri);
    for (const auto& [identifier, database] : impl_->databases) {
        if (wanted && database->file.identity() == wanted && database->file.still_under_its_name()) {
            result.db_id = identifier;
            return;
        }
    }
    auto database = open_database(request.uri);
    result.db_id = std::to_string(impl_->next_identifier++);
    impl_->databases.emplace(result.db_id, std::move(database));
    QVX_LOG(0) << "OK";
}

void Database_Service_Impl::create_table(CreateTable request, TableRef& result) {
    const std::lock_guard lock(mutex_);
    OpenDatabase& database = impl_->database(request.db_id);
    QVX_LOG(0) << "create_table_impl db=" << database.uri;
    auto schema = std::make_shared<const bond::SchemaDef>(std::move(request.schema));
    const std::string table = qvx::bond_utils::create_table(database.handle(), *schema);
    database.tables.erase(table);  // under this name in another letter case, a table now gone
    database.tables.emplace(table, std::move(schema));
    QVX_LOG(0) << "done.";
    result.db_id = request.db_id;
    result.table_id = table;
}

void Database_Service_Impl::insert(Insert request) {
    const std::lock_guard lock(mutex_);
    OpenDatabase& database = impl_->database(request.table_ref.db_id);
    qvx::bond_utils::insert_records(database.handle(), database.table(request.table_ref.table_id), request.records);
}

void Database_Service_Impl::list_all(TableRef request, QueryResult& result) {
    const std::lock_guard lock(mutex_);
    OpenDatabase& database = impl_->database(request.db_id);
    const bond::SchemaDef& schema = database.table(request.table_id);
    QVX_LOG(0) << "list_impl db=" << database.uri << " schema=" << qvx::bond_utils::root_struct(schema).metadata.name;
    result.records = qvx::bond_utils::list_records(database.handle(), schema);
}

void Database_Service_Impl::query(Query, QueryResult&) {
    throw std::runtime_error("not implemented");
}

}  // namespace quorvex::model::db
