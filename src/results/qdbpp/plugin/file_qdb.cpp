#include "file_qdb.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qvx/q/status.h"
#include "qvx/qdb/exception.h"

namespace qvx::qdb::file_engine {

namespace {

using q::Status;
using q::Word;

constexpr std::uint64_t word_bytes = sizeof(Word);

int status_number(Status status) {
    return q::to_int(status);
}

/// The core library's cursor position for a read mode.
int read_position(QdbReadWriteMode mode) {
    return static_cast<int>(mode);
}

std::optional<q::WriteMode> write_mode(QdbReadWriteMode mode) {
    switch (mode) {
        case QdbReadWriteMode::First:
            return q::WriteMode::replace;
        case QdbReadWriteMode::Next:
            return q::WriteMode::append;
        case QdbReadWriteMode::Repeat:
            return q::WriteMode::replace_current;
    }
    return std::nullopt;
}

/// Runs a whole-key query on the file, turning a file no longer open or a storage failure into the layer's
/// exception: an empty answer would tell a copy or a sync that there is nothing.
template <class Query>
auto reading_keys(const q::Database* file, const char* what, Query query) {
    const std::string failure = std::string("qdb file: failed to read ") + what + ": ";
    if (file == nullptr) {
        throw Exception((failure + "the file is not open").c_str());
    }
    try {
        return query(*file);
    } catch (const q::StorageError& error) {
        throw Exception((failure + error.what()).c_str());
    }
}

/// Makes an empty record the key's only one, which the core library's cursor write takes for emptying the key.
Status write_only_empty_record(q::Database& file, q::Key key) {
    if (file.read_only()) {
        return Status::read_only;
    }
    try {
        const q::Record empty;
        file.replace(key, std::span(&empty, 1));
        return Status::ok;
    } catch (const q::StorageError&) {
        return Status::storage_failed;
    }
}

bool word_aligned(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer) % alignof(Word) == 0;
}

}  // namespace

std::shared_ptr<FileQdb> FileQdb::open(const std::filesystem::path& path) {
    auto file = OpenedFile::open(path);
    return file ? std::make_shared<FileQdb>(std::move(file)) : nullptr;
}

FileQdb::FileQdb(std::shared_ptr<OpenedFile> file) : file_(std::move(file)) {}

bool FileQdb::isOpen() const {
    return database() != nullptr;
}

void FileQdb::getKwls(int kwh, std::set<int>& kwls) const {
    kwls.clear();
    const auto lows = reading_keys(database(), "the keys", [&](const q::Database& file) { return file.keys(kwh); });
    kwls.insert(lows.begin(), lows.end());
}

void FileQdb::getKwls(int kwh, std::set<int>& kwls, int kwlFrom, int kwlTo) const {
    kwls.clear();
    // Steps from the start of the range, so that a short range of a large key high costs little.
    reading_keys(database(), "the keys", [&](const q::Database& file) {
        const q::Key from{kwh, kwlFrom};
        for (auto key = file.contains(from) ? std::optional(from) : file.next_key(from);
             key && key->high == kwh && key->low <= kwlTo; key = file.next_key(*key)) {
            kwls.insert(kwls.end(), key->low);
        }
    });
}

bool FileQdb::hasKey(int kwh, int kwl) const {
    return reading_keys(database(), "a key", [&](const q::Database& file) { return file.contains({kwh, kwl}); });
}

int FileQdb::read(int kwh, int kwl, void* buffer, std::uint64_t* length, QdbReadWriteMode mode) const {
    q::Database* file = database();
    if (file == nullptr) {
        return status_number(Status::no_database);
    }
    const std::size_t capacity = (buffer == nullptr || length == nullptr) ? 0 : *length / word_bytes;
    q::ReadResult result;
    if (capacity > 0 && word_aligned(buffer)) {
        result = file->read({kwh, kwl}, {static_cast<Word*>(buffer), capacity}, read_position(mode));
    } else {
        // The core library takes a read into no buffer for a mere cursor move, so a buffer shorter than a
        // word reads into one of our own and gets none of it.
        std::vector<Word> words(std::max<std::size_t>(capacity, 1));
        result = file->read({kwh, kwl}, words, read_position(mode));
        if (capacity > 0) {
            std::memcpy(buffer, words.data(), result.delivered * word_bytes);
        }
    }
    if (length != nullptr) {
        *length = result.length * word_bytes;
    }
    if (result.status == Status::ok && result.length > capacity) {
        return status_number(Status::truncated);
    }
    return status_number(result.status);
}

int FileQdb::write(int kwh, int kwl, const void* data, std::uint64_t length, QdbReadWriteMode mode) {
    q::Database* file = database();
    if (file == nullptr) {
        return status_number(Status::no_database);
    }
    const auto how = write_mode(mode);
    if (!how || length % word_bytes != 0 || (length > 0 && data == nullptr)) {
        return status_number(Status::bad_argument);
    }
    const std::size_t count = length / word_bytes;
    if (count == 0 && mode == QdbReadWriteMode::First) {
        return status_number(write_only_empty_record(*file, {kwh, kwl}));
    }
    if (count == 0 || word_aligned(data)) {
        return status_number(file->write({kwh, kwl}, {static_cast<const Word*>(data), count}, *how));
    }
    std::vector<Word> words(count);
    std::memcpy(words.data(), data, length);
    return status_number(file->write({kwh, kwl}, words, *how));
}

int FileQdb::delKey(int kwh, int kwl) {
    q::Database* file = database();
    if (file == nullptr) {
        return status_number(Status::no_database);
    }
    try {
        if (kwl == -1) {
            for (const int each : file->keys(kwh)) {
                file->erase({kwh, each});
            }
        } else {
            file->erase({kwh, kwl});
        }
    } catch (const q::StorageError&) {
        return status_number(Status::storage_failed);
    }
    return status_number(Status::ok);
}

int FileQdb::getIndex() const {
    return isOpen() ? file_->index() : -1;
}

int FileQdb::getUpdateNo(int kwh, int kwl) const {
    const q::Database* file = database();
    if (file == nullptr) {
        return no_update_no;
    }
    try {
        return q::stamp_number(file->stamp({kwh, kwl}));
    } catch (const q::StorageError&) {
        return no_update_no;  // a copy then copies the key rather than skip it
    }
}

int FileQdb::getUpdateNo() const {
    const q::Database* file = database();
    return file == nullptr ? no_update_no : q::stamp_number(file->last_stamp());
}

}  // namespace qvx::qdb::file_engine
