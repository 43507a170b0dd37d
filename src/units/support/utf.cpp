/*
 * Converts UTF-8 to wide text through Boost.Locale, whose skip mode avoids throwing on malformed
 * input.
 */
#include "support/utf.h"

#include <boost/locale/encoding_utf.hpp>

namespace qvx::units::v1::detail {

std::wstring widen(const std::string& utf8) {
    return boost::locale::conv::utf_to_utf<wchar_t>(utf8, boost::locale::conv::skip);
}

}  // namespace qvx::units::v1::detail
