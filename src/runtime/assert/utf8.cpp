#include "utf8.h"

#include <boost/locale/encoding_utf.hpp>
#include <cwchar>
#include <iterator>

#include "qvx/assert/smart_assert.h"
#include "qvx/text/utf8.h"

namespace qvx::smartassert {

namespace {

// The length of the longest start of `text` that is whole UTF-8.
std::size_t whole_utf8_length(std::string_view text) {
    std::size_t whole = 0;
    while (whole < text.size()) {
        const std::size_t length = qvx::text::utf8_length(text.substr(whole));
        if (length == 0)
            break;
        whole += length;
    }
    return whole;
}

}  // namespace

// A byte that starts no UTF-8 character (a file name in another encoding, say) is shown as "\xHH", as the log shows
// it, so that a report never names another file than the one it is about.
std::wstring widen(std::string_view utf8_text) {
    std::wstring wide;
    wide.reserve(utf8_text.size());
    while (!utf8_text.empty()) {
        const std::size_t whole = whole_utf8_length(utf8_text);
        wide += boost::locale::conv::utf_to_utf<wchar_t>(utf8_text.data(), utf8_text.data() + whole);
        utf8_text.remove_prefix(whole);
        if (!utf8_text.empty()) {
            wchar_t escape[8];
            std::swprintf(escape, std::size(escape), L"\\x%02x", static_cast<unsigned char>(utf8_text.front()));
            wide += escape;
            utf8_text.remove_prefix(1);
        }
    }
    return wide;
}

namespace detail {

std::string to_utf8(std::wstring_view text) {
    return boost::locale::conv::utf_to_utf<char>(text.data(), text.data() + text.size());
}

}  // namespace detail
}  // namespace qvx::smartassert
