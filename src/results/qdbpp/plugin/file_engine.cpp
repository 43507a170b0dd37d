// The file engine registers itself with the manager when its library is loaded.

#include <boost/locale/encoding_utf.hpp>

#include "file_qdb.h"
#include "qvx/qdb/qdb_manager.h"

namespace qvx::qdb::file_engine {

namespace {

// File names are UTF-8 on disk, whatever the process's locale.
std::filesystem::path file_path(const std::wstring& path) {
    const std::string utf8 = boost::locale::conv::utf_to_utf<char>(path.data(), path.data() + path.size());
    return std::filesystem::path(utf8);
}

std::shared_ptr<IQdb> create(const std::wstring& path, QdbLockMode) {
    return FileQdb::open(file_path(path));
}

[[maybe_unused]] const bool registered = [] {
    QdbManager::instance().regCreator(QdbType::File, &create);
    return true;
}();

}  // namespace

}  // namespace qvx::qdb::file_engine
