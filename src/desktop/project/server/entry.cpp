// The server object's entry and the factory that makes server objects.

#include "m_objects.h"
#include "project_database.h"


namespace qvx::project::server {

namespace {

// Holds no state: each call makes a new object, so projects, databases and tables opened through
// one entry share nothing through it. The generic objects come without a file and need their own
// open or create call first.
class SqliteEntry : public EntryInterface {
  public:
    std::shared_ptr<ProjectInterface> open(const QString& path) override { return ProjectDatabase::open(path); }
    std::shared_ptr<ProjectInterface> create(const QString& path) override { return ProjectDatabase::create(path); }
    std::shared_ptr<MDatabaseInterface> mDatabase() override { return std::make_shared<MDatabase>(); }
    std::shared_ptr<MTableInterface> mTable() override { return std::make_shared<MTable>(); }
};

// Built on first use and empty until a factory is set; returned by reference so that
// set_server_factory can replace it in place.
ServerFactory& current_factory() {
    static ServerFactory factory;
    return factory;
}

}  // namespace

std::shared_ptr<EntryInterface> make_sqlite_server() { return std::make_shared<SqliteEntry>(); }

std::shared_ptr<EntryInterface> create_server() {
    const ServerFactory& factory = current_factory();
    // Tested first because calling an empty std::function throws std::bad_function_call.
    return factory ? factory() : make_sqlite_server();
}

void set_server_factory(ServerFactory factory) { current_factory() = std::move(factory); }

}  // namespace qvx::project::server
