// The scan and read status of an item, its check levels and its key-word-list bits.

#include <cstdlib>
#include <new>

#include "qvx/dbo/item.h"

namespace {

// Keeps the code an item has reached in its scan and its read and decides from it whether more
// work is needed. The code smaller in size is the better one, 9999 stands for not scanned yet, and
// a negative sign marks a scan code as temporary without changing its size. Codes are weighed
// against the check level stored beside them. The key-word-list bits work apart from this: resize
// prepares one bit per index, decide fills them upwards and decided reads them.
constexpr int unscanned = 9999;
constexpr int highest_plain_level = 94;
constexpr int bits_per_word = 32;

}  // namespace

strcErrUp QVX_DBO_Item::returned(const strcErrUp& stored) {
    strcErrUp status;
    status.error = stored.error;
    status.chkLevel = stored.chkLevel;
    status.updateNo = stored.updateNo;
    // The saved code counts only from kind 2 on. With kind 1, error 96 and savedError 2, the
    // result carries 96 in both.
    status.savedError = stored.kind >= 2 ? stored.savedError : stored.error;
    return status;
}

// Leaves the kind of the target as it was.
void QVX_DBO_Item::stored(strcErrUp& status, const strcErrUp& given) {
    status.error = given.error;
    status.chkLevel = given.chkLevel;
    status.updateNo = given.updateNo;
    status.savedError = given.kind >= 2 ? given.savedError : given.error;
}

// A read status is stored only while the item is to be read, but toScan is cleared in either case.
// The check level comes from the input level, not from the status passed in.
void QVX_DBO_Item::setErrUpCur(const strcErrUp& status, bool forScan) {
    if (forScan || data_->toRead) {
        strcErrUp& target = this->status(forScan);
        target.error = status.error;
        target.chkLevel = data_->inputLevel;
        target.updateNo = status.updateNo;
        target.savedError = status.error;
    }
    data_->toScan = false;
}

int QVX_DBO_Item::getErrorScan() const {
    return std::abs(data_->scan.error);
}

int QVX_DBO_Item::getErrorRead() const {
    return std::abs(data_->read.error);
}

bool QVX_DBO_Item::isValidScan() const {
    return data_->scan.chkLevel >= std::abs(data_->scan.error);
}

bool QVX_DBO_Item::isValidRead() const {
    return data_->read.chkLevel >= std::abs(data_->read.error);
}

void QVX_DBO_Item::setErrorScanTemporary() {
    data_->scan.error = -std::abs(data_->scan.error);
}

// Sets the code aside and starts again from 9999; resetErrUpError brings the saved one back. The
// better code is kept: 2 replaces a saved 96, while 160 does not.
void QVX_DBO_Item::saveErrUpError(bool forScan) {
    strcErrUp& target = status(forScan);
    if (std::abs(target.error) < std::abs(target.savedError)) {
        target.savedError = target.error;
    }
    target.error = unscanned;
}

void QVX_DBO_Item::resetErrUpError(bool forScan) {
    strcErrUp& target = status(forScan);
    target.error = target.savedError;
}

bool QVX_DBO_Item::checkIsToScan(int code) {
    strcErrUp& scan = data_->scan;
    // An error of 0 means no code yet, so the first one is taken whatever it is.
    if (scan.error == 0 || std::abs(code) < std::abs(scan.error)) {
        scan.error = code;
    } else if (!data_->toScan) {
        return false;
    }
    const int error = std::abs(scan.error);
    // With level 94, code 96 leaves the scan open, a following 2 closes it, and another 96 then
    // returns false above without touching the stored 2.
    data_->toScan = error == unscanned || error > scan.chkLevel;
    return data_->toScan;
}

// A null updateNo skips the comparison of update numbers.
bool QVX_DBO_Item::isToCheck(const strcErrUp& stored, const int* updateNo, int chkLevel) const {
    if (std::abs(stored.error) == unscanned || (updateNo && *updateNo != stored.updateNo)) {
        return true;
    }
    // A temporary code is weighed by its own size instead of the stored level. For a request at 94
    // with stored level 94, error 96 needs no new check, but -96 does.
    return stored.error >= 0 ? chkLevel < stored.chkLevel : chkLevel < std::abs(stored.error);
}

bool QVX_DBO_Item::isToScan(const strcErrUp& status) const {
    return isToCheck(data_->scan, &status.updateNo, status.chkLevel);
}

bool QVX_DBO_Item::isToRead(const strcErrUp& status) const {
    return isToCheck(data_->read, &status.updateNo, status.chkLevel);
}

bool QVX_DBO_Item::isToScan(const int* updateNo) const {
    return isToCheck(data_->scan, updateNo, data_->inputLevel);
}

// True while nothing is decided or indices remain: with size 40, last 38 gives true and last 39
// false.
bool QVX_DBO_Item::isToScanKwl() const {
    const kwlField& field = data_->kwlScan;
    return field.last < 0 || field.last + 1 < field.size;
}

void QVX_DBO_Item::setScanStatus(bool toRead) {
    data_->toRead = toRead;
    data_->toScan = true;
}

void QVX_DBO_Item::resetScan() {
    data_->scan = strcErrUp{};
    data_->toScan = true;
    data_->kwlScan = kwlField{};
}

int QVX_DBO_Item::testChkLevel(int level) const {
    const int minimum = def_->minChkLevel;
    // Levels from 1 to 94 stand even below the minimum. With a minimum of 143, 90 stays 90, 120
    // becomes 143 and 160 stays 160.
    if (level <= 0 || (level > highest_plain_level && level <= minimum)) {
        return minimum;
    }
    return level;
}

// A negative level tests the present input level again; 0 selects the minimum.
int QVX_DBO_Item::setNewInputLevel(int level) {
    data_->inputLevel = testChkLevel(level < 0 ? data_->inputLevel : level);
    return data_->inputLevel;
}

void QVX_DBO_Item::resize(kwlField& field, int size) {
    field.last = -1;
    field.size = size;
    field.words.clear();
    if (size <= 0) {
        return;
    }
    try {
        // Rounds up to whole words: 32 indices take one word, 33 take two.
        field.words.assign(static_cast<std::size_t>((size - 1) / bits_per_word + 1), 0);
    } catch (const std::bad_alloc&) {
        // Without words, decide does nothing and decided reports every index as unknown.
        field.words.clear();
    }
}

// Takes only ranges that end beyond the last decided index. Indices skipped between the old end
// and first count as decided too and keep their bit, 0 after resize.
void QVX_DBO_Item::decide(kwlField& field, int first, int last, bool on) {
    if (last <= field.last || last >= field.size || field.words.empty()) {
        return;
    }
    for (int index = first < 0 ? 0 : first; index <= last; ++index) {
        // Index 37 is bit 5 of word 1.
        const std::uint32_t bit = 1u << (index % bits_per_word);
        std::uint32_t& word = field.words[static_cast<std::size_t>(index / bits_per_word)];
        word = on ? word | bit : word & ~bit;
    }
    field.last = last;
}

bool QVX_DBO_Item::decided(const kwlField& field, int index, bool* on) {
    const bool known = index >= 0 && index <= field.last && !field.words.empty();
    const bool bit =
        known && (field.words[static_cast<std::size_t>(index / bits_per_word)] >> (index % bits_per_word)) & 1u;
    // An unknown index gives off as well, so only the return value tells the two apart.
    if (on) {
        *on = bit;
    }
    return known;
}
