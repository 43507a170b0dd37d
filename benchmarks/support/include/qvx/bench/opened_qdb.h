#pragma once

// The QDB file that a benchmark wrote for its work, opened in the process's table of databases, checked: a file
// that cannot be opened ends the program through fail(), rather than let a benchmark measure reads of nothing.

#include <filesystem>
#include <string>
#include <variant>

#include "qvx/bench/side_by_side.h"
#include "qvx/q/databases.h"

namespace qvx::bench {

/// The index of `file` in qvx::q::databases(), opened with `access`; `what` names the benchmark in the message.
inline int opened_qdb(const std::filesystem::path& file, qvx::q::Access access, const std::string& what) {
    const auto opened = qvx::q::databases().open(file, access);
    if (const auto* error = std::get_if<qvx::q::OpenError>(&opened)) {
        fail(what + ": " + file.string() + " cannot be opened (open error " + std::to_string(static_cast<int>(*error)) +
             ")");
    }
    return std::get<int>(opened);
}

}  // namespace qvx::bench
