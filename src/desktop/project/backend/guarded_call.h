#pragma once
// The guard around every server call of the project database objects: nothing that goes wrong leaves an
// operation, which answers its failure value instead.

#include <memory>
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

/// What `call` answers for the server object, or `failure` when there is no object or the call throws.
template <typename Result, typename Object, typename Call>
Result answer(const std::shared_ptr<Object>& object, Result failure, Call&& call) {
    return object ? attempt(failure, [&]() -> Result { return call(*object); }) : failure;
}

/// True when `call` runs on the server object without throwing; false when there is no object or it throws.
template <typename Object, typename Call>
bool completes(const std::shared_ptr<Object>& object, Call&& call) {
    return answer(object, false, [&](Object& server) {
        call(server);
        return true;
    });
}

}  // namespace qvx::project
