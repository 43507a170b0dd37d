#pragma once
// The generic table store: SQLite files whose tables follow record schemas that clients send.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "database_services.h"

namespace quorvex::model::db {

/// Serves "quorvex.model.db.Database". Databases stay open until the service object is destroyed. A
/// database's tables are those created through this object: tables that a file holds from earlier runs
/// are not taken up again until create_table() is called for them. Requests take one lock each, so they
/// see each other whole.
class Database_Service_Impl : public DatabaseComm::SyncService {
  public:
    Database_Service_Impl();
    ~Database_Service_Impl() override;

    /// Answers the identifier of the database opened with exactly this text ("0", "1"...), opening the
    /// file, and making it with an empty "BondTableSchema" table, when the text is new.
    void open(Open request, DatabaseRef& result) override;

    /// Drops and makes the table of the schema's root struct, answering its name as `table_id`.
    void create_table(CreateTable request, TableRef& result) override;

    /// Stores the records, all or none.
    void insert(Insert request) override;

    /// Answers every record of the table as a bare Fast Binary struct.
    void list_all(TableRef request, QueryResult& result) override;

    /// Refused with the message "not implemented".
    void query(Query request, QueryResult& result) override;

  private:
    struct Impl;

    std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvex::model::db
