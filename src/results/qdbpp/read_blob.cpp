#include <string>

#include "qvx/qdb/copy.h"
#include "report.h"

namespace qvx::qdb {

namespace {

// Most records fit, so most reads cost one call; a longer one is read again whole.
constexpr std::uint64_t first_read_bytes = 512;

[[noreturn]] void throw_read_failure(int kwh, int kwl, int status) {
    const std::string message = "qdb::readBlob(): failed to read key " + std::to_string(kwh) + "/" +
                                std::to_string(kwl) + " (status " + std::to_string(status) + ").";
    throw Exception(message.c_str());
}

/// Reads the record into `buffer`, which holds exactly it afterwards; false when none came.
bool read_record(Blob& buffer, const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode) {
    buffer.clear();
    buffer.resize(first_read_bytes);
    std::uint64_t length = first_read_bytes;
    const int status = source.read(kwh, kwl, buffer.data(), &length, mode);
    if (failed(status)) {
        throw_read_failure(kwh, kwl, status);
    }
    if (!delivered(status)) {
        return false;
    }
    if (length > first_read_bytes) {
        buffer.resize(length);
        std::uint64_t full = length;
        const int again = source.read(kwh, kwl, buffer.data(), &full, QdbReadWriteMode::Repeat);
        // The record was there a moment ago: not finding it again is as much a failure as a failed read.
        if (!delivered(again)) {
            throw_read_failure(kwh, kwl, again);
        }
    } else {
        buffer.resize(length);
    }
    return true;
}

void check_open(const IQdb& source, int line) {
    if (!source.isOpen()) {
        report::raise(report::AssertionLevel::debug, "qdb.isOpen()", line, {});
    }
}

}  // namespace

Blob readBlob(const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode) {
    check_open(source, 474);
    Blob record;
    if (!read_record(record, source, kwh, kwl, mode)) {
        record.clear();
    }
    return record;
}

Blob readBlob(const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode, std::uint64_t minLength,
              std::uint64_t* length) {
    Blob record = readBlob(source, kwh, kwl, mode);
    if (length != nullptr) {
        *length = record.size();
    }
    if (!record.empty() && record.size() < minLength) {
        record.resize(minLength);
    }
    return record;
}

bool readBlob(Blob& buffer, const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode) {
    check_open(source, 494);
    return read_record(buffer, source, kwh, kwl, mode);
}

}  // namespace qvx::qdb
