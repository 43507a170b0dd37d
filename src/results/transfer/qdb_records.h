#pragma once
// Reading the records of a QDB key for the agent: every record of the key in order, each padded with zero
// bytes to the length its reader needs, beside the length it really has.

#include <qvx/qdb/copy.h>
#include <qvx/qdb/iqdb.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quorvex::model {

/// One record of a key: its bytes, padded with zeros to at least the length asked for, and its real length.
struct QdbRecord {
    qvx::Blob bytes;
    std::uint64_t length = 0;

    /// The 32-bit word at byte `offset`; 0 beyond the padded bytes.
    std::int32_t integer(std::size_t offset) const { return value<std::int32_t>(offset); }
    /// The single-precision real at byte `offset`, widened; 0 beyond the padded bytes.
    double real(std::size_t offset) const { return value<float>(offset); }
    /// The first word: the record's type.
    std::int32_t type() const { return integer(0); }

    /// The record laid out as `Layout`; bytes the record lacks read 0.
    template <class Layout>
    Layout as() const {
        return qvx::results::records::from_bytes<Layout>(bytes.data(), bytes.size());
    }

    /// The text that starts at byte `offset` and ends at the first NUL or at the record's real end.
    std::string text(std::size_t offset) const;
    /// The text packed four characters a word from byte `offset` on, at most `characters` long, up to the
    /// first NUL and without trailing blanks. A UTF-8 character that the length cuts short is left out.
    std::string packed_text(std::size_t offset, std::size_t characters) const;

  private:
    template <class T>
    T value(std::size_t offset) const {
        T result{};
        if (offset + sizeof(T) <= bytes.size()) {
            std::memcpy(&result, bytes.data() + offset, sizeof(T));
        }
        return result;
    }
};

/// Calls `visit` with each record of key (kwh, kwl) in order, each padded with zeros to at least `minimum`
/// bytes; stops early when `visit` answers false. Answers whether the walk went to the end of the key.
///
/// A record of no bytes ends the walk, records behind it unread: it holds no type, and stored QDBs may end
/// the valid records of a key with one.
template <class Visit>
bool for_each_record(const qvx::qdb::IQdb& qdb, int kwh, int kwl, std::size_t minimum, Visit&& visit) {
    for (auto mode = qvx::qdb::QdbReadWriteMode::First;; mode = qvx::qdb::QdbReadWriteMode::Next) {
        QdbRecord record;
        record.bytes = qvx::qdb::readBlob(qdb, kwh, kwl, mode, minimum, &record.length);
        if (record.length == 0) {
            return true;
        }
        if (!visit(static_cast<const QdbRecord&>(record))) {
            return false;
        }
    }
}

}  // namespace quorvex::model
