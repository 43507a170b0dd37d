// The project database object's life: registration, opening and creating through a new server object,
// closing, the validity tests, the database name and the generic objects.

#include <qvx/project/com_db.h>
#include <qvx/project/m_com.h>
#include <qvx/project/server/interfaces.h>

#include "guarded_call.h"

using namespace qvx::project::server;

void qvx_linkProject() {}

namespace {

// Loading the library makes this the implementation of the abstract project database.
const bool registered = (QVX_CProjectCOMDB::registerAsImplementation(), true);

}  // namespace

QVX_CProjectDB* QVX_CProjectCOMDB::create() { return new QVX_CProjectCOMDB; }

void QVX_CProjectCOMDB::registerAsImplementation() { setFactory(&QVX_CProjectCOMDB::create); }

template <typename Request>
bool QVX_CProjectCOMDB::attach(Request request) {
    try {
        const std::shared_ptr<EntryInterface> entry = create_server();
        if (!entry) {
            throw ServerError(no_interface, QStringLiteral("The server object offers no entry."));
        }
        std::shared_ptr<ProjectInterface> project = request(*entry);
        // A server that answers without a database has opened nothing: the caller must not go on as if it
        // had, and the database held before stays.
        if (!project) {
            return false;
        }
        project_ = std::move(project);
        return true;
    } catch (...) {
        return false;
    }
}

bool QVX_CProjectCOMDB::Open(const QString& path) {
    return attach([&](EntryInterface& entry) { return entry.open(path); });
}

bool QVX_CProjectCOMDB::Create(const QString& path) {
    return attach([&](EntryInterface& entry) { return entry.create(path); });
}

bool QVX_CProjectCOMDB::Close() {
    return qvx::project::completes(project_, [](ProjectInterface& server) { server.Close(); });
}

void QVX_CProjectCOMDB::Clear() {
    qvx::project::completes(project_, [](ProjectInterface& server) { server.Clear(); });
}

bool QVX_CProjectCOMDB::BeginTransaction() {
    return qvx::project::completes(project_, [](ProjectInterface& server) { server.BeginTransaction(); });
}

bool QVX_CProjectCOMDB::CommitTransaction() {
    return qvx::project::completes(project_, [](ProjectInterface& server) { server.CommitTransaction(); });
}

void QVX_CProjectCOMDB::RollbackTransaction() {
    qvx::project::completes(project_, [](ProjectInterface& server) { server.RollbackTransaction(); });
}

bool QVX_CProjectCOMDB::CheckIsQvxiMDB() {
    return qvx::project::answer(project_, false,
                                [](ProjectInterface& server) { return server.CheckIsQvxiMDB() != 0; });
}

bool QVX_CProjectCOMDB::isValid() {
    return qvx::project::answer(project_, false, [](ProjectInterface& server) { return server.isValid() != 0; });
}

QString QVX_CProjectCOMDB::GetDBName() {
    return qvx::project::answer(project_, QString(), [](ProjectInterface& server) { return server.GetDBName(); });
}

Qvx_M_Database_Interface* QVX_CProjectCOMDB::createBrenvik_M_DB() { return new QVX_C_M_ProjectCOMDB; }

Qvx_M_DbTable_Interface* QVX_CProjectCOMDB::createBrenvik_M_Table() { return new QVX_C_M_TableCOMDB; }
