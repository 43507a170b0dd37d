#include "strings/units.h"

#include <algorithm>

namespace qvx::qt::strings {

Text view(const Unit* text) {
    if (text == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return {text, length};
}

Text view(const QString& text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

std::vector<Unit> latin1(const char* text) {
    std::vector<Unit> units;
    for (; text != nullptr && *text != '\0'; ++text) {
        units.push_back(static_cast<unsigned char>(*text));
    }
    return units;
}

int fold_lower(int character) {
    if (character >= 'A' && character <= 'Z') {
        return character + 32;
    }
    if (character >= 128) {
        return QChar(static_cast<ushort>(character)).toLower().unicode();
    }
    return character;
}

int fold_upper(int character) {
    if (character >= 'a' && character <= 'z') {
        return character - 32;
    }
    if (character >= 128) {
        return QChar(static_cast<ushort>(character)).toUpper().unicode();
    }
    return character;
}

void write(Unit* dest, int size, Text text) {
    if (dest == nullptr || size < 1) {
        return;
    }
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    // The source may lie inside dest.
    const std::vector<Unit> copied(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count));
    std::copy(copied.begin(), copied.end(), dest);
    dest[count] = 0;
}

}  // namespace qvx::qt::strings
