#include "utf8.h"

#include <boost/locale/encoding_utf.hpp>

#include "qvx/assert/smart_assert.h"

namespace qvx::smartassert {

std::wstring widen(std::string_view utf8_text) {
    return boost::locale::conv::utf_to_utf<wchar_t>(utf8_text.data(), utf8_text.data() + utf8_text.size());
}

namespace detail {

std::string to_utf8(std::wstring_view text) {
    return boost::locale::conv::utf_to_utf<char>(text.data(), text.data() + text.size());
}

}  // namespace detail
}  // namespace qvx::smartassert
