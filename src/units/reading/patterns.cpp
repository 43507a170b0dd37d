#include "reading/patterns.h"

#include <boost/algorithm/string/trim.hpp>
#include <map>
#include <memory>
#include <mutex>

namespace qvx::units::v1::detail {
namespace {

/// The match that `run` finds, or nothing where it finds none or Boost gives up on a match that would take
/// too long: such a text is not read.
template <class Run>
std::optional<boost::wsmatch> guarded(Run run) {
    boost::wsmatch match;
    try {
        if (run(match))
            return match;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

const boost::wregex& compiled(const std::wstring& source) {
    static std::mutex guard;
    static std::map<std::wstring, std::unique_ptr<const boost::wregex>> expressions;
    const std::lock_guard lock(guard);
    auto& expression = expressions[source];
    if (!expression) {
        expression = std::make_unique<const boost::wregex>(
            source, boost::regex::ECMAScript | boost::regex::no_mod_m | boost::regex::no_mod_s);
    }
    return *expression;
}

std::optional<boost::wsmatch> full_match(const std::wstring& text, const boost::wregex& expression) {
    return guarded([&](boost::wsmatch& match) { return boost::regex_match(text, match, expression); });
}

std::optional<boost::wsmatch> search(const std::wstring& text, const boost::wregex& expression) {
    return guarded([&](boost::wsmatch& match) { return boost::regex_search(text, match, expression); });
}

std::wstring trimmed(const boost::wssub_match& group) {
    return boost::algorithm::trim_copy(group.str());
}

}  // namespace qvx::units::v1::detail
