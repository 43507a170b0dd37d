#pragma once

#include <cstdint>

namespace qvx::qdb {

/// The kinds of database engine; the key under which an engine registers its creator.
enum class QdbType : std::int32_t {
    File = 1,  ///< QDB files, served by the plug-in `qvx_qdbpp_plugin_file`
};

/// Handed through to an engine's creator. The file engine ignores it.
enum class QdbLockMode : std::int32_t {
    Default = 0,
};

/// Which record of a key a read or write addresses.
enum class QdbReadWriteMode : std::int32_t {
    First = 0,    ///< read: the key's first record; write: the key's first and, for now, only record
    Next = 1,     ///< the record after the one read or written before
    Repeat = -1,  ///< read: the record read last, again (after enlarging a buffer that was too small)
};

/// The answer of `IQdb::read`. Engines may answer any number from 4 up for a failure.
enum class QdbStatus : int {
    Read = 0,       ///< the record was delivered whole
    Truncated = 1,  ///< the record was delivered as far as the buffer reached; the length says how long it is
    End = 2,        ///< no further record under the key
    NoKey = 3,      ///< the key holds no records
    Failed = 4,     ///< the database could not be read; this and every higher number
};

/// Whether a read status means a record was delivered (0 or 1).
constexpr bool delivered(int status) {
    return status == static_cast<int>(QdbStatus::Read) || status == static_cast<int>(QdbStatus::Truncated);
}

/// Whether a read status is a failure (4 and above), as opposed to the end of the records.
constexpr bool failed(int status) {
    return status >= static_cast<int>(QdbStatus::Failed);
}

}  // namespace qvx::qdb
