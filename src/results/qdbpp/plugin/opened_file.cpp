#include "opened_file.h"

#include <cstdlib>
#include <map>
#include <string>
#include <variant>

#include "qvx/assert/smart_assert.h"
#include "qvx/q/databases.h"

namespace qvx::qdb::file_engine {

namespace {

/// The place the engine's reports name, whichever folder the tree was built in.
constexpr char reported_source[] = "qdb++/plugin/opened_file";

/// The files the engine opened itself, by index. Never destroyed: objects may go after static destruction.
std::map<int, std::weak_ptr<OpenedFile>>& own_files() {
    static auto* files = new std::map<int, std::weak_ptr<OpenedFile>>;
    return *files;
}

// At exit the core library's table of databases is destroyed before the manager that may still hold our
// objects (it was made later), so the files still open are closed while the table stands.
void close_own_files() {
    for (const auto& [index, file] : own_files()) {
        if (const auto open = file.lock()) {
            open->close();
        }
    }
}

void close_files_at_exit() {
    static const bool registered = std::atexit(close_own_files) == 0;
    static_cast<void>(registered);
}

std::variant<int, q::OpenError> open_in_table(const std::filesystem::path& path) {
    auto opened = q::databases().open(path, q::Access::read_write);
    if (const auto* error = std::get_if<q::OpenError>(&opened); error && *error == q::OpenError::no_write_permission) {
        opened = q::databases().open(path, q::Access::read_only);
    }
    return opened;
}

/// The index under which the process has the file open, or -1.
int index_of_open_file(const std::filesystem::path& path) {
    std::error_code error;
    for (int index = 1; index < q::Databases::slot_count; ++index) {
        const q::Database* database = q::databases().find(index);
        if (database != nullptr && std::filesystem::equivalent(database->path(), path, error)) {
            return index;
        }
    }
    return -1;
}

/// The engine's own file open under `index`, if it still is.
std::shared_ptr<OpenedFile> own_file(int index) {
    const auto it = own_files().find(index);
    auto file = it == own_files().end() ? nullptr : it->second.lock();
    return file && file->database() != nullptr ? file : nullptr;
}

}  // namespace

std::shared_ptr<OpenedFile> OpenedFile::open(const std::filesystem::path& path) {
    const auto opened = open_in_table(path);
    close_files_at_exit();
    if (const int* index = std::get_if<int>(&opened)) {
        auto file = std::make_shared<OpenedFile>(*index, true);
        own_files()[*index] = file;
        return file;
    }
    if (std::get<q::OpenError>(opened) != q::OpenError::already_open) {
        return nullptr;
    }
    const int index = index_of_open_file(path);
    if (index <= 0) {
        return nullptr;
    }
    if (auto shared = own_file(index)) {
        return shared;
    }
    return std::make_shared<OpenedFile>(index, false);
}

OpenedFile::OpenedFile(int index, bool owned) : index_(index), owned_(owned) {
    if (const q::Database* file = q::databases().find(index)) {
        path_ = file->path();
    }
}

OpenedFile::~OpenedFile() {
    close();
    // The entry may name a file opened later under the same index, after this one was closed at exit.
    if (const auto it = own_files().find(index_); it != own_files().end() && it->second.expired()) {
        own_files().erase(it);
    }
}

void OpenedFile::close() {
    if (!owned_) {
        return;
    }
    q::Database* file = database();
    owned_ = false;
    closed_ = true;
    if (file == nullptr) {
        return;
    }
    try {
        file->flush();
    } catch (const q::StorageError& error) {
        smartassert::makeSmartAssert("file->flush()")
            .setFileContext(reported_source, __LINE__)
            .printValue(file->path().string(), "path")
            .warning(std::string("the QDB file could not be written: ") + error.what());
    }
    q::databases().close(index_);
}

q::Database* OpenedFile::database() const {
    if (closed_) {
        return nullptr;
    }
    q::Database* file = q::databases().find(index_);
    return file != nullptr && file->path() == path_ ? file : nullptr;
}

}  // namespace qvx::qdb::file_engine
