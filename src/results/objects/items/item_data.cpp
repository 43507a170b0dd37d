// The definition and private data records of result items.

#include "qvx/dbo/item_data.h"

#include <algorithm>
#include <cstring>

#include "qvx/dbo/filter.h"

namespace {

/// `text`, or the empty (not null) text for a null one.
QString non_null(const QString& text) {
    // Qt tells a null text from an empty one; storing only the latter spares readers of the
    // definition that distinction.
    return text.isNull() ? QString("") : text;
}

}  // namespace

// Default names are trimmed first and checked for null afterwards, so all four names end up not
// null; reference names keep their white space.
QVX_DBO_ItemDataDef::QVX_DBO_ItemDataDef(const strcItemId& id, const QString& refShortName,
                                         const QString& defaultShortName, const QString& refLongName,
                                         const QString& defaultLongName, int bitsDef, int minChkLevel, int etypId,
                                         int dim)
    : itemId(id),
      refShortName(non_null(refShortName)),
      defaultShortName(non_null(defaultShortName.trimmed())),
      refLongName(non_null(refLongName)),
      defaultLongName(non_null(defaultLongName.trimmed())),
      bitsDef(bitsDef),
      minChkLevel(minChkLevel),
      etypId(etypId),
      dim(dim) {}

QVX_DBO_ItemDataDef::~QVX_DBO_ItemDataDef() = default;

std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemDataDef(*this));
}

QVX_DBO_ItemBasicDataDef::QVX_DBO_ItemBasicDataDef(const strcItemId& id, const QString& refShortName,
                                                   const QString& defaultShortName, const QString& refLongName,
                                                   const QString& defaultLongName, int bitsDef, int minChkLevel,
                                                   int etypId, int dim)
    : QVX_DBO_ItemDataDef(id, refShortName, defaultShortName, refLongName, defaultLongName, bitsDef, minChkLevel,
                          etypId, dim) {}

// Overridden so that copying through a base pointer, as newPtDataDef does, keeps the head,
// position, length and reference of a basic item.
std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemBasicDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemBasicDataDef(*this));
}

QVX_DBO_ItemBasicDataDef& QVX_DBO_ItemBasicDataDef::operator=(const QVX_DBO_ItemDataDef& other) {
    // Only the common part is taken over; the fields that the basic definition adds keep their
    // values.
    QVX_DBO_ItemDataDef::operator=(other);
    return *this;
}

QVX_DBO_ItemData::QVX_DBO_ItemData(int bits, QVX_DBO_Item* madeFrom) : madeFrom(madeFrom), bits(bits) {}

// Written out because the filter is held by a unique_ptr and needs a deep copy. The list and the
// origin are shared with the source. A member added to the class must be added here too, or copies
// start with its default.
QVX_DBO_ItemData::QVX_DBO_ItemData(const QVX_DBO_ItemData& other)
    : list(other.list),
      madeFrom(other.madeFrom),
      bits(other.bits),
      scan(other.scan),
      read(other.read),
      inputLevel(other.inputLevel),
      toRead(other.toRead),
      toScan(other.toScan),
      kwlScan(other.kwlScan),
      kwlRead(other.kwlRead),
      filter(other.filter ? std::make_unique<QVX_DBO_FilterSet>(*other.filter) : nullptr),
      curValues(other.curValues) {}

// Defined here, where filter.h makes the filter set a complete type, as unique_ptr needs for
// deleting it.
QVX_DBO_ItemData::~QVX_DBO_ItemData() = default;

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemData(*this));
}

QVX_DBO_ItemBasicData::QVX_DBO_ItemBasicData(int bits, QVX_DBO_Item* madeFrom) : QVX_DBO_ItemData(bits, madeFrom) {}

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemBasicData::clone() const {
    // Copies the fields of basic items as well, which a plain base clone would cut off.
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemBasicData(*this));
}

void copyWordsPadded(const std::int32_t* source, int sourceCount, std::int32_t* destination, int destinationCount) {
    // A negative count on either side means nothing to copy. Three words offered for five places
    // are copied and followed by two zeros; seven offered for five are cut to five.
    const int copied = std::max(0, std::min(sourceCount, destinationCount));
    // Skipping the call for zero words keeps memcpy from being given a null source. When words are
    // copied, source and destination must not overlap.
    if (copied > 0) {
        std::memcpy(destination, source, sizeof(std::int32_t) * static_cast<std::size_t>(copied));
    }
    if (copied < destinationCount) {
        std::fill(destination + copied, destination + destinationCount, 0);
    }
}
