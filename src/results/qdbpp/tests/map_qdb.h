#pragma once

// An engine for the tests of the access layer and its users: records in a map, cursors per key as the file
// engine keeps them, a log of the deletions, and read statuses and write failures that a test can force.

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "qvx/qdb/copy.h"

namespace qvx::qdb::test {

using Records = std::vector<std::vector<std::byte>>;

/// A record of `length` bytes whose bytes tell where they stand: byte i is (seed + i) mod 251.
inline std::vector<std::byte> patterned(std::size_t length, int seed) {
    std::vector<std::byte> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::byte>((static_cast<std::size_t>(seed) + i) % 251);
    }
    return bytes;
}

inline std::vector<std::byte> bytes_of(const Blob& blob) {
    return {blob.data(), blob.data() + blob.size()};
}

class MapQdb : public IQdb {
  public:
    MapQdb() = default;
    explicit MapQdb(std::map<KeyPair, Records> records) : keys(std::move(records)) {}

    /// The records of (kwh, kwl), made empty when missing.
    Records& at(int kwh, int kwl) { return keys[{kwh, kwl}]; }

    std::map<KeyPair, Records> keys;
    std::map<KeyPair, int> updateNos;
    bool open = true;
    /// Asked before every read with the number of reads so far; a value is answered instead of reading.
    std::function<std::optional<int>(int readNumber, QdbReadWriteMode mode)> forced_read;
    mutable int reads = 0;
    std::vector<KeyPair> deleted;
    int write_failure = 0;  ///< answered by every write when not 0

    bool isOpen() const override { return open; }

    void getKwls(int kwh, std::set<int>& kwls) const override {
        getKwls(kwh, kwls, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    void getKwls(int kwh, std::set<int>& kwls, int kwlFrom, int kwlTo) const override {
        kwls.clear();
        for (const auto& [key, records] : keys) {
            if (key.first == kwh && key.second >= kwlFrom && key.second <= kwlTo) {
                kwls.insert(key.second);
            }
        }
    }

    bool hasKey(int kwh, int kwl) const override { return keys.contains({kwh, kwl}); }

    int read(int kwh, int kwl, void* buffer, std::uint64_t* length, QdbReadWriteMode mode) const override {
        const int number = reads++;
        if (forced_read) {
            if (const auto status = forced_read(number, mode)) {
                return *status;
            }
        }
        const auto it = keys.find({kwh, kwl});
        if (it == keys.end()) {
            return 3;
        }
        std::size_t& cursor = cursors_[{kwh, kwl}];
        const std::size_t at = mode == QdbReadWriteMode::First  ? 0
                               : mode == QdbReadWriteMode::Next ? cursor + 1
                                                                : cursor;
        if (at >= it->second.size()) {
            return 2;
        }
        cursor = at;
        const auto& record = it->second[at];
        const std::size_t count = std::min<std::size_t>(*length, record.size());
        if (count != 0) {  // an empty record's data() may be null, which memcpy may not take
            std::memcpy(buffer, record.data(), count);
        }
        *length = record.size();
        return count < record.size() ? 1 : 0;
    }

    int write(int kwh, int kwl, const void* data, std::uint64_t length, QdbReadWriteMode mode) override {
        if (write_failure != 0) {
            return write_failure;
        }
        Records& records = keys[{kwh, kwl}];
        const auto* bytes = static_cast<const std::byte*>(data);
        if (mode == QdbReadWriteMode::First) {
            records.clear();
        }
        records.emplace_back(bytes, bytes + length);
        ++updateNos[{kwh, kwl}];
        return 0;
    }

    int delKey(int kwh, int kwl) override {
        deleted.emplace_back(kwh, kwl);
        std::erase_if(keys, [&](const auto& entry) {
            return entry.first.first == kwh && (kwl == -1 || entry.first.second == kwl);
        });
        return 0;
    }

    int getUpdateNo(int kwh, int kwl) const override {
        const auto it = updateNos.find({kwh, kwl});
        return it == updateNos.end() ? -1 : it->second;
    }

  private:
    mutable std::map<KeyPair, std::size_t> cursors_;
};

/// Every record of every key of `qdb` under `kwh`, read through its interface.
inline std::map<int, Records> contents(const IQdb& qdb, int kwh) {
    std::map<int, Records> result;
    std::set<int> kwls;
    qdb.getKwls(kwh, kwls);
    for (const int kwl : kwls) {
        Blob record;
        for (auto mode = QdbReadWriteMode::First; readBlob(record, qdb, kwh, kwl, mode);
             mode = QdbReadWriteMode::Next) {
            result[kwl].push_back(bytes_of(record));
        }
    }
    return result;
}

}  // namespace qvx::qdb::test
