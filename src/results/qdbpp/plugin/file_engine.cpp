// The file engine registers itself with the manager when its library is loaded.

#include <boost/locale/encoding_utf.hpp>
#include <optional>

#include "file_qdb.h"
#include "qvx/qdb/qdb_manager.h"

namespace qvx::qdb::file_engine {

namespace {

// File names are UTF-8 on disk, whatever the process's locale. A wide name without a UTF-8 form (a lone
// surrogate) names no file: dropping the character would name another one.
std::optional<std::filesystem::path> file_path(const std::wstring& path) {
    try {
        return std::filesystem::path(
            boost::locale::conv::utf_to_utf<char>(path.data(), path.data() + path.size(), boost::locale::conv::stop));
    } catch (const boost::locale::conv::conversion_error&) {
        return std::nullopt;
    }
}

std::shared_ptr<IQdb> create(const std::wstring& path, QdbLockMode) {
    const std::optional<std::filesystem::path> file = file_path(path);
    return file ? FileQdb::open(*file) : nullptr;
}

[[maybe_unused]] const bool registered = [] {
    QdbManager::instance().regCreator(QdbType::File, &create);
    return true;
}();

}  // namespace

}  // namespace qvx::qdb::file_engine
