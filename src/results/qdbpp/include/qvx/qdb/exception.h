#pragma once

#include <stdexcept>

namespace qvx::qdb {

/// What the record copy and read functions throw when a database fails them.
struct Exception : std::runtime_error {
    explicit Exception(const char* message) : std::runtime_error(message) {}
};

}  // namespace qvx::qdb
