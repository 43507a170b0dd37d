#include "reading/patterns.h"

#include <boost/algorithm/string/trim.hpp>
#include <map>
#include <memory>
#include <mutex>

namespace qvx::units::v1::detail {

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
    boost::wsmatch match;
    try {
        if (boost::regex_match(text, match, expression))
            return match;
    } catch (const std::exception&) {
        // Boost gives up on matches that would take too long; such a text is not read.
    }
    return std::nullopt;
}

std::optional<boost::wsmatch> search(const std::wstring& text, const boost::wregex& expression) {
    boost::wsmatch match;
    try {
        if (boost::regex_search(text, match, expression))
            return match;
    } catch (const std::exception&) {
        // As above.
    }
    return std::nullopt;
}

std::wstring trimmed(const boost::wssub_match& group) {
    return boost::algorithm::trim_copy(group.str());
}

}  // namespace qvx::units::v1::detail
