// The element iterator and its state.

#include <qvx/dbo/iter.h>

#include "elements/elem_data.h"
#include "elements/iter_data.h"

#include <algorithm>

namespace qvx::dbo {

// Finds rows by element number and moves an iterator over them. The search needs rows sorted by
// key and answers -2 without a usable key column, -3 for an empty table and -1 for an unknown key.
// An iterator is bound to a table, placed by begin, and then stepped by nextNr or next or moved by
// setIter. Its status is 0 on a row, 9 past the end and 1 before begin; its flags decide which
// calls are accepted. The walking calls first drop a table that no longer exists.
int find_record_by_key(const QVX_DBO_ElemData& table, int key, int* count) {
    if (count) {
        *count = 0;
    }
    if (table.keyWord < 0 || table.keyWord >= table.rowLength) {
        return -2;
    }
    if (table.rowCount <= 0) {
        return -3;
    }
    const auto keyOf = [&](int r) { return table.row(r)[static_cast<std::size_t>(table.keyWord)]; };
    // The rows are sorted by their key: the first of a run of equal keys.
    int lo = 0;
    int hi = table.rowCount;
    // For keys 2, 4, 4, 7 and key 4, the middle goes 2, 1, 0 and the search ends at row 1, the
    // first of the two, with a count of 2.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        (keyOf(mid) < key ? lo = mid + 1 : hi = mid);
    }
    if (lo >= table.rowCount || keyOf(lo) != key) {
        return -1;
    }
    if (count) {
        int last = lo;
        while (last + 1 < table.rowCount && keyOf(last + 1) == key) {
            ++last;
        }
        *count = last - lo + 1;
    }
    return lo;
}

}  // namespace qvx::dbo

int QVX_DBO_IterData::numberAt(int at) const {
    if (!table || !table->validRow(at)) {
        return -99999;
    }
    const int column = table->columnOf(0x1, 0);
    const auto word = table->wordAt(at, column);
    return word ? *word : -99999;
}

int QVX_DBO_IterData::rowOfNumber(int number) const {
    // With a direct index, number 12 and a smallest number of 10 read slot 2. Without one, the
    // rows are searched by key.
    if (!table->directIndex.empty()) {
        if (number < table->minNumber || number > table->maxNumber) {
            return -1;
        }
        return table->directIndex[static_cast<std::size_t>(number - table->minNumber)];
    }
    return qvx::dbo::find_record_by_key(*table, number, nullptr);
}

int QVX_DBO_IterData::rowOfArgument(int a) const {
    return a < 1 ? qvx::dbo::row_of_negative(a) : rowOfNumber(a);
}

int QVX_DBO_IterData::init(QVX_DBO_ElemData* bound, int) {
    bind(bound);
    return bound ? 0 : 1;
}

void QVX_DBO_IterData::bind(QVX_DBO_ElemData* bound) {
    table = bound;
    // The weak pointer does not keep the table alive; its expiry is how the iterator learns that
    // the table went.
    tableLifetime = bound ? std::weak_ptr<const int>(bound->lifetime) : std::weak_ptr<const int>();
    reset();
}

bool QVX_DBO_IterData::unbindGone() {
    if (!table || !tableLifetime.expired()) {
        return false;
    }
    bind(nullptr);
    return true;
}

void QVX_DBO_IterData::reset() {
    status = 1;
    flags = 0;
    index = -1;
}

int QVX_DBO_IterData::begin(int a) {
    unbindGone();
    reset();
    if (!table) {
        return -1;
    }
    index = rowOfArgument(a);
    if (index < 0 || index >= table->rowCount) {
        return -1;
    }
    status = 0;
    flags = positioned;
    return numberAt(index);
}

int QVX_DBO_IterData::nextNr() {
    unbindGone();
    if (flags & at_end) {
        return 9;
    }
    if (!(flags & positioned)) {
        return 2;
    }
    ++index;
    status = table && index >= 0 && index < table->rowCount ? 0 : 9;
    if (status == 9) {
        // This replaces the positioned flag, so nextNr keeps answering 9 and setIter answers 2
        // until begin places the iterator again.
        flags = at_end;
    }
    return status;
}

int QVX_DBO_IterData::next() {
    // -1 means there is no further row, while -99999 below stands for a row whose number cannot be
    // given.
    if (nextNr() > 0) {
        return -1;
    }
    return index < 0 ? -99999 : numberAt(index);
}

int QVX_DBO_IterData::valid() {
    unbindGone();
    return status;
}

int QVX_DBO_IterData::setIter(int a) {
    unbindGone();
    if (!(flags & positioned)) {
        return 2;
    }
    flags = positioned;
    index = rowOfArgument(a);
    if (index < 0 || !table || index >= table->rowCount) {
        status = 9;
        return 9;
    }
    status = 0;
    return 0;
}

int QVX_DBO_IterData::getNr() {
    unbindGone();
    if ((flags & (positioned | at_end)) != positioned) {
        return -1;
    }
    return index < 0 ? -99999 : numberAt(index);
}

QVX_DBO_Iter::QVX_DBO_Iter() : d_(new QVX_DBO_IterData), owned_(true) {}

// A state passed in remains the caller's to delete; only one made here is owned.
QVX_DBO_Iter::QVX_DBO_Iter(QVX_DBO_IterData* data) : d_(data ? data : new QVX_DBO_IterData), owned_(!data) {}

// Starts from a state of its own and copies the position into it, so the two iterators move
// independently afterwards.
QVX_DBO_Iter::QVX_DBO_Iter(const QVX_DBO_Iter& other) : QVX_DBO_Iter() {
    *this = other;
}

QVX_DBO_Iter& QVX_DBO_Iter::operator=(const QVX_DBO_Iter& other) {
    if (this != &other) {
        d_->table = other.d_->table;
        d_->tableLifetime = other.d_->tableLifetime;
        d_->status = other.d_->status;
        d_->flags = other.d_->flags;
        d_->index = other.d_->index;
    }
    return *this;
}

QVX_DBO_Iter::~QVX_DBO_Iter() {
    if (owned_) {
        delete d_;
    }
    d_ = nullptr;
}

int QVX_DBO_Iter::begin(int a) { return d_->begin(a); }
int QVX_DBO_Iter::next() { return d_->next(); }
int QVX_DBO_Iter::valid() { return d_->valid(); }
int QVX_DBO_Iter::nextNr() { return d_->nextNr(); }
int QVX_DBO_Iter::setIter(int a) { return d_->setIter(a); }
int QVX_DBO_Iter::getNr() { return d_->getNr(); }
int QVX_DBO_Iter::getInr() const { return d_->index; }
int QVX_DBO_Iter::init(QVX_DBO_ElemData* table, int) { return d_->init(table, 0); }
