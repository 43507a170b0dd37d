// The text catalogue.

#include <algorithm>
#include <cstring>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/catalogue.h"

using namespace qvx::q;
using namespace qvx::q::exports;

extern "C" {

int qvx_q_catalogue_text(int selector, const char* code, char* buffer, int size) {
    std::optional<std::string> text;
    guarded_void([&] { text = code ? catalogue_text(selector, code) : std::nullopt; });
    if (buffer && size > 0) {
        const std::string_view delivered = text ? std::string_view(*text) : std::string_view("");
        const auto count = whole_characters(delivered, static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, delivered.data(), count);
        buffer[count] = '\0';
    }
    return text ? static_cast<int>(std::min<std::size_t>(text->size(), 0x7fffffff)) : -1;
}

}  // extern "C"
