// Interval, tolerance, number and pair sets.

#include "qvx/dbo/set_filters.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/result.h"

namespace {

using filter_answer::above;
using filter_answer::pass;
using filter_answer::reject;

/// The answer for a value no entry holds: 32 beyond every entry, else 16.
int miss(bool beyond) {
    return beyond ? above : reject;
}

// Both ends belong to an interval. The set sorts its pairs by lower end first, so the highest
// upper end need not sit in the last pair, and the loop has to go on until a match or the end.
// With [1, 3] and [5, 7], the value 4 is rejected because it is not past 7, while 8 answers above.
// A NaN fails each comparison and is rejected unless passes_all is set.
template <class Value>
int test_intervals(bool passes_all, const std::set<std::pair<Value, Value>>& intervals, Value value) {
    if (passes_all) {
        return pass;
    }
    // An empty set has no upper end to be beyond, so without passes_all it rejects instead of
    // answering above.
    bool beyond = !intervals.empty();
    for (const auto& [low, high] : intervals) {
        if (low <= value && value <= high) {
            return pass;
        }
        // A single interval that does not end below the value turns this off for the rest of the
        // loop.
        beyond = beyond && value > high;
    }
    return miss(beyond);
}

// The bound is inclusive, so a tolerance of 0 still matches equal finite values. A NaN on either
// side fails the comparison.
bool within(float a, float b, float tol) {
    return std::fabs(a - b) <= tol;
}

}  // namespace

// Intervals.

template <class Value>
bool QVX_DBO_IntervalSetFilter<Value>::operator==(const QVX_DBO_IntervalSetFilter& other) const {
    return this->same_base(other) && this->entries() == other.entries();
}

// The base parts decide first; the intervals count only when neither base part comes before the
// other. Comparing them in another order would break the strict ordering that sorted containers
// rely on.
template <class Value>
bool QVX_DBO_IntervalSetFilter<Value>::operator<(const QVX_DBO_IntervalSetFilter& other) const {
    return this->base_equivalent(other) ? this->entries() < other.entries() : this->base_less(other);
}

template <class Value>
int QVX_DBO_IntervalSetFilter<Value>::check(Value value) const {
    return this->answer(test_intervals(this->passesAll(), this->entries(), value));
}

// `this->template` is needed because test_record is a member template of a base class that depends
// on Value; without it the `<` would be read as less-than. The lambda returns the raw answer and
// does not call answer() itself, unlike the check of a single value.
template <class Value>
int QVX_DBO_IntervalSetFilter<Value>::check(const void* values, int count) const {
    return this->template test_record<Value>(
        values, count, [&](Value value) { return test_intervals(this->passesAll(), this->entries(), value); });
}

template <class Value>
int QVX_DBO_IntervalSetFilter<Value>::postCheck(int line) const {
    return this->template test_line<Value>(
        line, [&](Value value) { return test_intervals(this->passesAll(), this->entries(), value); });
}

// The member functions are defined in this source file, so other sources can link only against the
// types instantiated here. A further Value type needs its own line.
template class QVX_DBO_IntervalSetFilter<float>;
template class QVX_DBO_IntervalSetFilter<int>;

QVX_DBO_FilterFloatRangeSet::QVX_DBO_FilterFloatRangeSet() : QVX_DBO_FilterFloatRangeSet(strcItemId{}) {}

QVX_DBO_FilterFloatRangeSet::QVX_DBO_FilterFloatRangeSet(const strcItemId& id)
    : QVX_DBO_IntervalSetFilter(id, float_range_set_class) {}

// The copy keeps the concrete type behind the base pointer. It comes from a plain new, so whoever
// receives it must take ownership.
QVX_DBO_Filter* QVX_DBO_FilterFloatRangeSet::copy() const {
    return new QVX_DBO_FilterFloatRangeSet(*this);
}

QVX_DBO_FilterIntRangeSet::QVX_DBO_FilterIntRangeSet() : QVX_DBO_FilterIntRangeSet(strcItemId{}) {}

QVX_DBO_FilterIntRangeSet::QVX_DBO_FilterIntRangeSet(const strcItemId& id)
    : QVX_DBO_IntervalSetFilter(id, int_range_set_class) {}

QVX_DBO_Filter* QVX_DBO_FilterIntRangeSet::copy() const {
    return new QVX_DBO_FilterIntRangeSet(*this);
}

// Float values within a tolerance.

namespace {

// Accepts a value that lies within tol of some entry. With the entries 1 and 3 and a tolerance of
// 0.5, 3.4 passes, 2 is rejected, and 3.6 answers above because it is greater than the largest
// entry.
int test_tolerance(bool passes_all, const std::set<float>& values, float tol, float value) {
    if (passes_all) {
        return pass;
    }
    // Each entry is compared by distance, since a lookup in the set would find exact matches only.
    const bool found = std::any_of(values.begin(), values.end(), [&](float entry) { return within(entry, value, tol); });
    // rbegin() may be dereferenced only on a filled set, hence the test for empty in front of it.
    // An empty set without passes_all therefore rejects.
    return found ? pass : miss(!values.empty() && value > *values.rbegin());
}

}  // namespace

QVX_DBO_FilterFloatSet::QVX_DBO_FilterFloatSet() : QVX_DBO_FilterFloatSet(strcItemId{}, 0.0f) {}

QVX_DBO_FilterFloatSet::QVX_DBO_FilterFloatSet(const strcItemId& id, float tol)
    : QVX_DBO_SetFilter(id, float_set_class), tol_(tol) {}

bool QVX_DBO_FilterFloatSet::operator==(const QVX_DBO_FilterFloatSet& other) const {
    return same_base(other) && tol_ == other.tol_ && entries() == other.entries();
}

// Among filters with equivalent base parts the tolerance decides, then the entries in
// lexicographic order. std::tie binds references, so the sets are compared without being copied.
bool QVX_DBO_FilterFloatSet::operator<(const QVX_DBO_FilterFloatSet& other) const {
    if (!base_equivalent(other)) {
        return base_less(other);
    }
    return std::tie(tol_, entries()) < std::tie(other.tol_, other.entries());
}

int QVX_DBO_FilterFloatSet::check(float value) const {
    return answer(test_tolerance(passesAll(), entries(), tol_, value));
}

QVX_DBO_Filter* QVX_DBO_FilterFloatSet::copy() const {
    return new QVX_DBO_FilterFloatSet(*this);
}

int QVX_DBO_FilterFloatSet::check(const void* values, int count) const {
    return test_record<float>(values, count,
                              [&](float value) { return test_tolerance(passesAll(), entries(), tol_, value); });
}

int QVX_DBO_FilterFloatSet::postCheck(int line) const {
    return test_line<float>(line, [&](float value) { return test_tolerance(passesAll(), entries(), tol_, value); });
}

// Element numbers.

namespace {

// An empty set accepts every number; this test takes no passes_all flag, unlike the interval and
// tolerance tests. With the numbers 2 and 5, 5 passes, 3 is rejected and 6 answers above.
int test_numbers(const std::set<int>& numbers, int value) {
    if (numbers.empty() || numbers.count(value) > 0) {
        return pass;
    }
    // The set is filled here, because an empty one has already passed, so rbegin() is valid and
    // gives the largest number.
    return miss(*numbers.rbegin() < value);
}

}  // namespace

QVX_DBO_FilterNumber::QVX_DBO_FilterNumber() : QVX_DBO_FilterNumber(any_element, strcItemId{}) {}

QVX_DBO_FilterNumber::QVX_DBO_FilterNumber(int elemId, const strcItemId& id)
    : QVX_DBO_SetFilter(id, number_class), elemId_(elemId) {}

bool QVX_DBO_FilterNumber::operator==(const QVX_DBO_FilterNumber& other) const {
    return same_base(other) && elemId_ == other.elemId_ && entries() == other.entries();
}

bool QVX_DBO_FilterNumber::operator<(const QVX_DBO_FilterNumber& other) const {
    if (!base_equivalent(other)) {
        return base_less(other);
    }
    return std::tie(elemId_, entries()) < std::tie(other.elemId_, other.entries());
}

int QVX_DBO_FilterNumber::check(int value) const {
    return answer(test_numbers(entries(), value));
}

// Tells whether this filter fits the pattern, which is not a symmetric question: any_element in
// the pattern fits every elemId_, but any_element in this filter fits only a pattern that has it
// too. The numbers in the two sets play no part.
bool QVX_DBO_FilterNumber::compare(const QVX_DBO_Filter* pattern) const {
    if (!QVX_DBO_Filter::compare(pattern) || pattern->getClassId() != number_class) {
        return false;
    }
    const auto* numbers = dynamic_cast<const QVX_DBO_FilterNumber*>(pattern);
    return numbers && (numbers->elemId_ == any_element || numbers->elemId_ == elemId_);
}

QVX_DBO_Filter* QVX_DBO_FilterNumber::copy() const {
    return new QVX_DBO_FilterNumber(*this);
}

int QVX_DBO_FilterNumber::check(const void* values, int count) const {
    return test_record<int>(values, count, [&](int value) { return test_numbers(entries(), value); });
}

int QVX_DBO_FilterNumber::postCheck(int line) const {
    return test_line<int>(line, [&](int value) { return test_numbers(entries(), value); });
}

// The second column of the pair filters.

template <class Entry>
void QVX_DBO_PairFilter<Entry>::setItemName(const QString& names) {
    // The first name sets the first column and the second name the second one; further names are
    // ignored. With a single name the second column keeps its id, and with none both do.
    const std::vector<strcItemId> ids = QVX_DBO_Filter::itemIdsOfNames(names);
    if (!ids.empty()) {
        this->setItemId(ids[0]);
    }
    if (ids.size() > 1) {
        itemId2_ = ids[1];
    }
}

template <class Entry>
void QVX_DBO_PairFilter<Entry>::setPosLen(QVX_DBO_ItemList* list) {
    const QVX_DBO_ItemBasic* second = list ? list->findBasic(itemId2_) : nullptr;
    // When there is no list, or the list lacks the second item, the earlier position and length
    // stay in force.
    if (second) {
        pos2_ = second->getCurResultPos();
        len2_ = second->getLenVal();
    }
}

// Index 0 is the first column and is left to the base class; any other index answers for the
// second. A null length is allowed here and skips the length.
template <class Entry>
int QVX_DBO_PairFilter<Entry>::getPosLen(int* length, int which) const {
    if (which == 0) {
        return QVX_DBO_Filter::getPosLen(length, which);
    }
    if (length) {
        *length = len2_;
    }
    return pos2_;
}

// Binds both columns to the view. The result is 2 when both are found and 0 otherwise, so a pair
// with just one column counts as not bound.
template <class Entry>
int QVX_DBO_PairFilter<Entry>::setResult(QVX_DBO_Result* view) {
    // Dropped before anything can fail, so that a column of an earlier view is not used to read
    // from the new one. line_cells takes an empty prop2_ as a missing second cell.
    prop2_.reset();
    if (QVX_DBO_Filter::setResult(view) == 0) {
        return 0;
    }
    const QVX_DBO_ColumnProp* column = view->getProp(strcColumnId{itemId2_, nullptr});
    if (!column) {
        return 0;
    }
    prop2_ = *column;
    return 2;
}

// Gives both cells or two null pointers, never one alone. The base class finds the first cell; the
// second is taken at pos2_, counted in slots from the start of the record.
template <class Entry>
auto QVX_DBO_PairFilter<Entry>::record_cells(const void* values, int count) const -> Cells {
    const dboReadVal* first = this->record_value(values, count);
    // pos2_ must lie in 0 to count - 1. In a record of 4 slots, position 3 is the last that can be
    // read, and 4 gives no cells.
    if (!first || pos2_ < 0 || pos2_ >= count) {
        return {nullptr, nullptr};
    }
    return {first, static_cast<const dboReadVal*>(values) + pos2_};
}

template <class Entry>
auto QVX_DBO_PairFilter<Entry>::line_cells(int line) const -> Cells {
    const dboReadVal* first = this->line_value(line);
    // The second cell is looked up only when the first exists and setResult has found the second
    // column; otherwise prop2_ would be dereferenced while empty.
    const dboReadVal* second = first && prop2_ ? this->getResult()->getValuePt(line, *prop2_) : nullptr;
    if (!second) {
        return {nullptr, nullptr};
    }
    return {first, second};
}

template class QVX_DBO_PairFilter<std::pair<int, int>>;
template class QVX_DBO_PairFilter<std::pair<int, float>>;

// Integer pairs.

namespace {

// Pairs compare by first member, then by second. With (1, 5) and (2, 3), the pair (2, 4) answers
// above, but (1, 9) is rejected although 9 exceeds both second members. An empty set passes
// everything.
int test_int_pairs(const std::set<std::pair<int, int>>& pairs, std::pair<int, int> value) {
    if (pairs.empty() || pairs.count(value) > 0) {
        return pass;
    }
    return miss(value > *pairs.rbegin());
}

// The first members must be equal and the second ones may differ by tol. With (1, 2.0), (3, 5.0)
// and a tolerance of 0.1, (3, 5.05) passes, (3, 4.0) and (2, 9.0) are rejected, and (3, 6.0) and
// (4, 0.0) answer above.
int test_mixed_pairs(bool passes_all, const std::set<std::pair<int, float>>& pairs, float tol, int first,
                     float second) {
    if (passes_all) {
        return pass;
    }
    // Needed before rbegin() is dereferenced below. Without passes_all an empty set rejects here,
    // whereas the integer pairs pass on an empty set.
    if (pairs.empty()) {
        return reject;
    }
    const bool found = std::any_of(pairs.begin(), pairs.end(), [&](const std::pair<int, float>& pair) {
        return pair.first == first && within(second, pair.second, tol);
    });
    if (found) {
        return pass;
    }
    // The last pair holds the largest first member and the largest second member beside it.
    const auto& [last_first, last_second] = *pairs.rbegin();
    return miss(first > last_first || (first == last_first && second > last_second));
}

}  // namespace

QVX_DBO_FilterIntPairSet::QVX_DBO_FilterIntPairSet() : QVX_DBO_FilterIntPairSet(strcItemId{}, strcItemId{}) {}

QVX_DBO_FilterIntPairSet::QVX_DBO_FilterIntPairSet(const strcItemId& id, const strcItemId& id2)
    : QVX_DBO_PairFilter(id, id2, int_pair_set_class) {}

bool QVX_DBO_FilterIntPairSet::operator==(const QVX_DBO_FilterIntPairSet& other) const {
    return same_pairs(other);
}

bool QVX_DBO_FilterIntPairSet::operator<(const QVX_DBO_FilterIntPairSet& other) const {
    return pairs_less(other);
}

int QVX_DBO_FilterIntPairSet::check(int first, int second) const {
    return answer(test_int_pairs(entries(), {first, second}));
}

QVX_DBO_Filter* QVX_DBO_FilterIntPairSet::copy() const {
    return new QVX_DBO_FilterIntPairSet(*this);
}

// A record that yields no pair passes, and this pass does not go through answer(). Otherwise the
// check of two values does the work, including its answer().
int QVX_DBO_FilterIntPairSet::check(const void* values, int count) const {
    const auto pair = record_pair<int, int>(values, count);
    return pair ? check(pair->first, pair->second) : pass;
}

// As for records, a line without both cells passes directly. That is also the outcome while the
// columns are not bound to a view.
int QVX_DBO_FilterIntPairSet::postCheck(int line) const {
    const auto pair = line_pair<int, int>(line);
    return pair ? check(pair->first, pair->second) : pass;
}

// Integer and float pairs.

QVX_DBO_FilterMixPairSet::QVX_DBO_FilterMixPairSet() : QVX_DBO_FilterMixPairSet(strcItemId{}, strcItemId{}, 0.0f) {}

QVX_DBO_FilterMixPairSet::QVX_DBO_FilterMixPairSet(const strcItemId& id, const strcItemId& id2, float tol)
    : QVX_DBO_PairFilter(id, id2, mix_pair_set_class), tol_(tol) {}

bool QVX_DBO_FilterMixPairSet::operator==(const QVX_DBO_FilterMixPairSet& other) const {
    return same_pairs(other);
}

bool QVX_DBO_FilterMixPairSet::operator<(const QVX_DBO_FilterMixPairSet& other) const {
    return pairs_less(other);
}

int QVX_DBO_FilterMixPairSet::check(int first, float second) const {
    return answer(test_mixed_pairs(passesAll(), entries(), tol_, first, second));
}

QVX_DBO_Filter* QVX_DBO_FilterMixPairSet::copy() const {
    return new QVX_DBO_FilterMixPairSet(*this);
}

// The cells are read as an integer and a float, in the order of the two columns. Without a pair
// the record passes and the tolerance test is not reached.
int QVX_DBO_FilterMixPairSet::check(const void* values, int count) const {
    const auto pair = record_pair<int, float>(values, count);
    return pair ? check(pair->first, pair->second) : pass;
}

int QVX_DBO_FilterMixPairSet::postCheck(int line) const {
    const auto pair = line_pair<int, float>(line);
    return pair ? check(pair->first, pair->second) : pass;
}
