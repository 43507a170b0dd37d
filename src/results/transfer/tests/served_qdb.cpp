/*
 * Keeps in-memory databases by path and hands them to QdbManager: serve stores one and, on its
 * first call, registers open_served as the creator for the file type, which then answers each
 * opening from the shared map.
 */
#include "served_qdb.h"

#include <qvx/qdb/qdb_manager.h>

#include <map>

namespace agent_test {

namespace {

std::map<std::wstring, std::shared_ptr<MapQdb>>& served() {
    static std::map<std::wstring, std::shared_ptr<MapQdb>> databases;
    return databases;
}

std::shared_ptr<qvx::qdb::IQdb> open_served(const std::wstring& path, qvx::qdb::QdbLockMode) {
    // A new object for each opening, as the file engine makes one.
    const auto found = served().find(path);
    return found == served().end() ? nullptr : std::make_shared<MapQdb>(found->second->keys);
}

}  // namespace

void add(MapQdb& qdb, int kwh, int kwl, const Words& words) {
    const auto* bytes = reinterpret_cast<const std::byte*>(words.data());
    qdb.at(kwh, kwl).emplace_back(bytes, bytes + words.size() * sizeof(std::int32_t));
}

void serve(const std::string& path, std::shared_ptr<MapQdb> qdb) {
    static const bool registered = [] {
        qvx::qdb::QdbManager::instance().regCreator(qvx::qdb::QdbType::File, &open_served);
        return true;
    }();
    static_cast<void>(registered);
    // A second database under the same path replaces the first for later openings.
    served()[qvx::qdb::widen_path(path)] = std::move(qdb);
}

}  // namespace agent_test
