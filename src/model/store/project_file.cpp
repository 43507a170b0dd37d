#include "qvx/store/project_file.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>

#include <filesystem>
#include <stdexcept>

namespace qvx::store {
namespace {

bool something_is_there(const std::string& file_name) {
    return std::filesystem::status(file_name).type() != std::filesystem::file_type::not_found;
}

}  // namespace

ProjectFile::ProjectFile(const std::string& file_name, std::size_t timeout_seconds)
    : existed_(something_is_there(file_name)),
      session_(std::make_unique<Poco::Data::Session>(Poco::Data::SQLite::Connector::KEY, file_name, timeout_seconds)) {
    if (!session_->isConnected()) {
        throw std::runtime_error("Could not open database: " + file_name);
    }
    handle_ = Poco::Data::SQLite::Utility::dbHandle(*session_);
}

ProjectFile::~ProjectFile() = default;

}  // namespace qvx::store
