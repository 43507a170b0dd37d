#pragma once
// The guard around every server call of the project database objects: nothing that goes wrong leaves an
// operation, which answers its failure value instead.

#include <utility>

namespace qvx::project {

/// What `work` answers, or `failure` when it throws anything.
template <typename Result, typename Work>
Result attempt(Result failure, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return failure;
    }
}

}  // namespace qvx::project
