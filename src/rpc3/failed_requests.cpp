/*
 * Keeps the latest failure reason per service identifier and method, process-wide behind one
 * mutex, until the identifier's reasons are forgotten together.
 */
#include "qvx/rpc3/failed_requests.h"

#include <map>
#include <mutex>
#include <utility>

namespace qvx::rpc3 {
namespace {

struct FailedRequests {
    std::mutex lock;
    // By service identifier and method; one entry each, so the record grows with the methods that failed only.
    std::map<std::pair<std::string, std::string>, std::string> reasons;
};

FailedRequests& failed_requests() {
    static FailedRequests requests;
    return requests;
}

}  // namespace

void note_failed_request(const std::string& identifier, std::string_view method, std::string_view reason) {
    FailedRequests& requests = failed_requests();
    const std::lock_guard held(requests.lock);
    // Overwrites the reason of an earlier failure of the same method.
    requests.reasons[{identifier, std::string(method)}] = std::string(reason);
}

std::optional<std::string> failed_request_reason(const std::string& identifier, std::string_view method) {
    FailedRequests& requests = failed_requests();
    const std::lock_guard held(requests.lock);
    const auto found = requests.reasons.find({identifier, std::string(method)});
    if (found == requests.reasons.end())
        return std::nullopt;
    // Copied before the lock is released, so a later overwrite or erase cannot touch the caller's
    // string.
    return found->second;
}

void forget_failed_requests(const std::string& identifier) {
    FailedRequests& requests = failed_requests();
    const std::lock_guard held(requests.lock);
    // Pairs sort by identifier, then method, and an empty method sorts first: among ("a","x"),
    // ("b","x"), ("b","y"), forgetting "b" starts at ("b","x"). Without entries the range is empty
    // and nothing is erased.
    const auto first = requests.reasons.lower_bound({identifier, std::string()});
    auto last = first;
    while (last != requests.reasons.end() && last->first.first == identifier)
        ++last;
    requests.reasons.erase(first, last);
}

}  // namespace qvx::rpc3
