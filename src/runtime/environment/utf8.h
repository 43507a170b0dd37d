#pragma once
// Wide text and UTF-8, as names and values are held in the file system and the environment.

#include <boost/locale/encoding_utf.hpp>
#include <string>
#include <string_view>

namespace qvx::app::detail {

/// Characters that are no Unicode scalar value are dropped.
inline std::string to_utf8(std::wstring_view text) {
    return boost::locale::conv::utf_to_utf<char>(text.data(), text.data() + text.size());
}

/// Bytes that are no valid UTF-8 are dropped.
inline std::wstring from_utf8(std::string_view text) {
    return boost::locale::conv::utf_to_utf<wchar_t>(text.data(), text.data() + text.size());
}

}  // namespace qvx::app::detail
