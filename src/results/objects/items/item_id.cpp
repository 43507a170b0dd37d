// Packing and unpacking of item identifiers.

#include "qvx/dbo/item_id.h"

#include <QByteArray>
#include <cstring>

namespace {

// The view does not own its bytes. Callers pass a temporary array, so the view must be used up
// within the same expression.
std::string_view bytes_of(const QByteArray& latin1) {
    return {latin1.constData(), static_cast<std::size_t>(latin1.size())};
}

/// The characters of `Bytes` packed bytes, without the zero bytes at their end.
template <std::size_t Bytes>
QString unpacked(const std::array<unsigned char, Bytes>& bytes) {
    // Packed text lies backwards, with its first character in the last byte. For "AB" in eight
    // bytes, the array holds six zeros, then B, then A; reading from the end gives A, B and six
    // zeros, which are then cut off.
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
    recordWord = of(bytes_of(text.toLatin1())).recordWord;
}

strcItemId strcItemId::withItemKey(const QString& itemKey) const {
    strcItemId id = head();
    id.setItemKey(itemKey);
    return id;
}

void strcItemId::setItemKey(const QString& text) {
    const strcItemId packed = of({}, bytes_of(text.toLatin1()));
    itemLow = packed.itemLow;
    itemHigh = packed.itemHigh;
}

void strcItemId::setFromString(const QString& text) {
    *this = strcItemId{};
    if (text.isEmpty()) {
        return;
    }
    // Only the first dot separates: "A.B.C" gives record "A" and item "B.C". Without a dot the
    // whole text is the record and the item is cleared.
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
    // The high word is copied behind the low one and so is read first by unpacked. It holds the
    // start of the name, which is why it alone decides whether there is one.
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
    // The dot appears only between two names that both exist.
    if (item.isEmpty()) {
        return record;
    }
    return record.isEmpty() ? item : record + "." + item;
}
