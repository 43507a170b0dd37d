#include "qvx/os/attribute_value.h"

#include <cerrno>

namespace qvx::os {

std::optional<std::vector<char>> whole_attribute(const std::function<ssize_t(void*, std::size_t)>& read) {
    // A value that keeps growing each time it is read is left unread, not waited for.
    constexpr int most_readings = 16;
    for (int reading = 0; reading < most_readings; ++reading) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0 || std::size_t(size) > largest_attribute)
            return std::nullopt;
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = read(value.data(), value.size());
        // Given room for nothing, the system answers the size it has now, which may be more.
        if (got >= 0 && std::size_t(got) <= value.size()) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (got < 0 && errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace qvx::os
