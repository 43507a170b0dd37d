// Packing and unpacking of item identifiers.

#include "qvx/dbo/item_id.h"

#include <QByteArray>
#include <array>
#include <cstring>

namespace {

/// Packs up to `Bytes` characters of `text` into `Bytes` bytes, reversed: the first character in the last
/// byte.
template <std::size_t Bytes>
std::array<unsigned char, Bytes> packed(const QString& text) {
    std::array<unsigned char, Bytes> characters{};
    const QByteArray latin1 = text.toLatin1();
    for (std::size_t at = 0; at < Bytes && at < static_cast<std::size_t>(latin1.size()); ++at) {
        const char character = latin1[static_cast<int>(at)];
        if (character == '\0') {
            break;
        }
        characters[at] = static_cast<unsigned char>(character);
    }
    std::size_t length = Bytes;
    while (length > 0 && (characters[length - 1] == ' ' || characters[length - 1] == '\0')) {
        --length;
    }
    std::array<unsigned char, Bytes> bytes{};
    for (std::size_t at = 0; at < length; ++at) {
        const unsigned char character = characters[at];
        bytes[Bytes - 1 - at] = character >= 'A' && character <= 'Z' ? static_cast<unsigned char>(character + 32) : character;
    }
    return bytes;
}

/// The characters of `Bytes` packed bytes, without the zero bytes at their end.
template <std::size_t Bytes>
QString unpacked(const std::array<unsigned char, Bytes>& bytes) {
    QByteArray characters;
    for (std::size_t at = 0; at < Bytes; ++at) {
        characters.append(static_cast<char>(bytes[Bytes - 1 - at]));
    }
    while (!characters.isEmpty() && characters.back() == '\0') {
        characters.chop(1);
    }
    return QString::fromLatin1(characters);
}

}  // namespace

void strcItemId::setRecordKey(const QString& text) {
    const auto bytes = packed<8>(text);
    std::memcpy(&recordWord, bytes.data(), 8);
}

void strcItemId::setItemKey(const QString& text) {
    const auto bytes = packed<16>(text);
    std::memcpy(&itemLow, bytes.data(), 8);
    std::memcpy(&itemHigh, bytes.data() + 8, 8);
}

void strcItemId::setFromString(const QString& text) {
    *this = strcItemId{};
    if (text.isEmpty()) {
        return;
    }
    const int dot = text.indexOf('.');
    setRecordKey(dot < 0 ? text : text.left(dot));
    setItemKey(dot < 0 ? QString() : text.mid(dot + 1));
}

QString strcItemId::getRecordName() const {
    std::array<unsigned char, 8> bytes;
    std::memcpy(bytes.data(), &recordWord, 8);
    return recordWord == 0 ? QString() : unpacked(bytes);
}

QString strcItemId::getItemName() const {
    if (itemHigh == 0) {
        return {};
    }
    std::array<unsigned char, 16> bytes;
    std::memcpy(bytes.data(), &itemLow, 8);
    std::memcpy(bytes.data() + 8, &itemHigh, 8);
    return unpacked(bytes);
}

QString strcItemId::getFullName() const {
    const QString record = getRecordName();
    const QString item = getItemName();
    if (item.isEmpty()) {
        return record;
    }
    return record.isEmpty() ? item : record + "." + item;
}
