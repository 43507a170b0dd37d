#include "file_names.h"

namespace qvx::os::detail {
namespace {

bool is_utf8_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string cut_between_characters(std::string name, std::size_t bytes) {
    if (name.size() <= bytes)
        return name;
    name.resize(bytes);
    while (!name.empty() && is_utf8_continuation(name.back()))
        name.pop_back();
    if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0x80) != 0)
        name.pop_back();  // the lead byte of the character cut
    return name;
}

}  // namespace qvx::os::detail
