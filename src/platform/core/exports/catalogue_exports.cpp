// The text catalogue.

#include <algorithm>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/catalogue.h"

using namespace qvx::q;
using namespace qvx::q::exports;

extern "C" {

int qvx_q_catalogue_text(int selector, const char* code, char* buffer, int size) {
    std::optional<std::string> text;
    guarded_void([&] { text = code ? catalogue_text(selector, code) : std::nullopt; });
    copy_c_text(text ? std::string_view(*text) : std::string_view(""), buffer, size);
    return text ? static_cast<int>(std::min<std::size_t>(text->size(), 0x7fffffff)) : -1;
}

}  // extern "C"
