#include "qvx/q/testkit/other_program.h"

#include <sqlite3.h>

namespace qvx::q::testkit {

std::string run_sql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::string failure;
    if (sqlite3_open(path.c_str(), &connection) != SQLITE_OK) {
        failure = sqlite3_errmsg(connection);
    } else {
        char* error = nullptr;
        if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            failure = error ? error : sqlite3_errmsg(connection);
        }
        sqlite3_free(error);
    }
    sqlite3_close(connection);
    return failure;
}

}  // namespace qvx::q::testkit
