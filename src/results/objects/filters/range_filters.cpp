// Range and list filters.

#include "qvx/dbo/range_filters.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

using filter_answer::above;
using filter_answer::pass;
using filter_answer::reject;

// Tests values against lists of float ranges, integer ranges, single integers or line numbers.
// Each filter keeps bounds beside its entries for a quick answer, so both must change together.
// Checks by value, by record or by result line end in the same two tests: one against the whole
// list, one against a single numbered entry. An empty list passes everything before inversion.
bool holds(const strcDBO_FloatRange& range, float value) {
    if (range.min <= range.max) {
        return range.min <= value && value <= range.max;
    }
    // A range with min above max accepts the outside: min 10 and max 5 take 3 and 12 but not 7. A
    // NaN value fails every comparison and lies in no range.
    return value <= range.max || value >= range.min;
}

/// Whether `distance` is a whole number of steps.
bool on_step(std::int64_t distance, int step) {
    // Both callers rule out a step of 0 first. The sign of the step does not matter for a
    // remainder of zero.
    return distance % step == 0;
}

bool holds(const strcDBO_IntRange& range, int value) {
    // The wider type keeps the distances below from overflowing when the bounds lie near the ends
    // of the int range.
    const std::int64_t a = value;
    if (range.from <= range.to) {
        // Steps count from the lower bound: 2 to 10 with step 3 holds 2, 5 and 8. A step of 1 or
        // less takes every value in the range.
        return range.from <= a && a <= range.to && (range.step <= 1 || on_step(a - range.from, range.step));
    }
    // With from above to, steps run outward from both bounds and only a step below -1 has effect:
    // from 10 to 4 with step -3 holds 4, 1, -2 and so on, and 10, 13, 16 and so on.
    const bool low_side = a <= range.to && (range.step >= -1 || on_step(range.to - a, range.step));
    const bool high_side = a >= range.from && (range.step >= -1 || on_step(a - range.from, range.step));
    return low_side || high_side;
}

template <class Range, class Value>
int test_ranges(const std::vector<Range>& ranges, const FilterEnvelope<Value>& envelope, Value value) {
    if (ranges.empty()) {
        return pass;
    }
    // An answer from the envelope is final, and no single range is tried after it.
    if (const auto outside = envelope.outside(value)) {
        return *outside;
    }
    return std::any_of(ranges.begin(), ranges.end(), [&](const Range& range) { return holds(range, value); }) ? pass
                                                                                                            : reject;
}

// An index without an entry passes, so entries are tested only where they exist.
template <class Entry, class Test>
int test_numbered(const std::vector<Entry>& entries, int index, Test&& holds_entry) {
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return pass;
    }
    return holds_entry(entries[static_cast<std::size_t>(index)]) ? pass : reject;
}

template <class Range, class Value, class Low, class High>
void append_range(std::vector<Range>& ranges, FilterEnvelope<Value>& envelope, const Range& range, Low low, High high) {
    // The emptiness test needs the list as it was before the push below. While ranges are held and
    // the envelope is broken, later ranges leave it alone; the first range after a clear always
    // sets it.
    if (!(!ranges.empty() && envelope.broken)) {
        if (low <= high) {
            envelope.widen(low, high);
        } else {
            // A reversed range is open at both ends, so no lowest and highest value can bound the
            // list any more.
            envelope.drop();
        }
    }
    ranges.push_back(range);
}

auto float_key(const strcDBO_FloatRange& range) {
    return std::tuple(range.min, range.max);
}

// The step is part of the key, so ranges that differ only in step do not count as equivalent.
auto int_key(const strcDBO_IntRange& range) {
    return std::tuple(range.from, range.to, range.step);
}

// Entries are compared in the order they were added, and a list that is the beginning of another
// comes first. Two filters with the same ranges in different order are therefore different.
template <class Entry, class Key>
bool entries_less(const std::vector<Entry>& a, const std::vector<Entry>& b, Key&& key) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](const Entry& x, const Entry& y) { return key(x) < key(y); });
}

}  // namespace

// Float ranges.

QVX_DBO_FilterFloatRange::QVX_DBO_FilterFloatRange() : QVX_DBO_FilterFloatRange(strcItemId{}) {}

QVX_DBO_FilterFloatRange::QVX_DBO_FilterFloatRange(const strcItemId& id) : QVX_DBO_Filter(id, float_range_class) {}

bool QVX_DBO_FilterFloatRange::operator==(const QVX_DBO_FilterFloatRange& other) const {
    return same_base(other) && ranges_ == other.ranges_;
}

bool QVX_DBO_FilterFloatRange::operator<(const QVX_DBO_FilterFloatRange& other) const {
    if (!base_equivalent(other)) {
        return base_less(other);
    }
    return entries_less(ranges_, other.ranges_, float_key);
}

// Adds to the ranges already held; call `clear` first to replace them.
void QVX_DBO_FilterFloatRange::set(const strcDBO_FloatRange& range) {
    append_range(ranges_, envelope_, range, range.min, range.max);
}

// Inversion is applied after the test, so an inverted filter without ranges rejects every value
// given here.
int QVX_DBO_FilterFloatRange::check(float value) const {
    return answer(test(value));
}

int QVX_DBO_FilterFloatRange::check(int index, float value) const {
    return answer(test_entry(index, value));
}

void QVX_DBO_FilterFloatRange::clear() {
    ranges_.clear();
    // Bounds left from the old ranges would turn away values that the next ranges accept.
    envelope_ = {};
}

QVX_DBO_Filter* QVX_DBO_FilterFloatRange::copy() const {
    return new QVX_DBO_FilterFloatRange(*this);
}

int QVX_DBO_FilterFloatRange::check(int index, const void* values, int count) const {
    return test_record<float>(values, count, [&](float value) { return test_entry(index, value); });
}

// The lambda gives the answer as it is before inversion.
int QVX_DBO_FilterFloatRange::check(const void* values, int count) const {
    return test_record<float>(values, count, [&](float value) { return test(value); });
}

int QVX_DBO_FilterFloatRange::postCheck(int index, int line) const {
    return test_line<float>(line, [&](float value) { return test_entry(index, value); });
}

int QVX_DBO_FilterFloatRange::postCheck(int line) const {
    return test_line<float>(line, [&](float value) { return test(value); });
}

int QVX_DBO_FilterFloatRange::test(float value) const {
    return test_ranges(ranges_, envelope_, value);
}

int QVX_DBO_FilterFloatRange::test_entry(int index, float value) const {
    return test_numbered(ranges_, index, [&](const strcDBO_FloatRange& range) { return holds(range, value); });
}

// Integer ranges.

QVX_DBO_FilterIntRange::QVX_DBO_FilterIntRange() : QVX_DBO_FilterIntRange(strcItemId{}) {}

QVX_DBO_FilterIntRange::QVX_DBO_FilterIntRange(const strcItemId& id) : QVX_DBO_Filter(id, int_range_class) {}

bool QVX_DBO_FilterIntRange::operator==(const QVX_DBO_FilterIntRange& other) const {
    return same_base(other) && ranges_ == other.ranges_;
}

bool QVX_DBO_FilterIntRange::operator<(const QVX_DBO_FilterIntRange& other) const {
    if (!base_equivalent(other)) {
        return base_less(other);
    }
    return entries_less(ranges_, other.ranges_, int_key);
}

// Also adds rather than replaces; the step has no influence on the envelope.
void QVX_DBO_FilterIntRange::set(const strcDBO_IntRange& range) {
    append_range(ranges_, envelope_, range, range.from, range.to);
}

int QVX_DBO_FilterIntRange::check(int index, int value) const {
    return answer(test_entry(index, value));
}

int QVX_DBO_FilterIntRange::check(int value) const {
    return answer(test(value));
}

void QVX_DBO_FilterIntRange::clear() {
    ranges_.clear();
    envelope_ = {};
}

QVX_DBO_Filter* QVX_DBO_FilterIntRange::copy() const {
    return new QVX_DBO_FilterIntRange(*this);
}

int QVX_DBO_FilterIntRange::check(int index, const void* values, int count) const {
    return test_record<int>(values, count, [&](int value) { return test_entry(index, value); });
}

int QVX_DBO_FilterIntRange::check(const void* values, int count) const {
    return test_record<int>(values, count, [&](int value) { return test(value); });
}

int QVX_DBO_FilterIntRange::postCheck(int index, int line) const {
    return test_line<int>(line, [&](int value) { return test_entry(index, value); });
}

int QVX_DBO_FilterIntRange::postCheck(int line) const {
    return test_line<int>(line, [&](int value) { return test(value); });
}

int QVX_DBO_FilterIntRange::test(int value) const {
    return test_ranges(ranges_, envelope_, value);
}

int QVX_DBO_FilterIntRange::test_entry(int index, int value) const {
    return test_numbered(ranges_, index, [&](const strcDBO_IntRange& range) { return holds(range, value); });
}

// Integer lists.

QVX_DBO_FilterInt::QVX_DBO_FilterInt() : QVX_DBO_FilterInt(strcItemId{}) {}

QVX_DBO_FilterInt::QVX_DBO_FilterInt(const strcItemId& id) : QVX_DBO_FilterInt(id, int_class) {}

// Lets a derived filter reuse the list under its own class number, which keeps the two kinds apart
// in comparisons.
QVX_DBO_FilterInt::QVX_DBO_FilterInt(const strcItemId& id, int classId) : QVX_DBO_Filter(id, classId) {}

bool QVX_DBO_FilterInt::operator==(const QVX_DBO_FilterInt& other) const {
    return same_base(other) && values_ == other.values_;
}

bool QVX_DBO_FilterInt::operator<(const QVX_DBO_FilterInt& other) const {
    if (!base_equivalent(other)) {
        return base_less(other);
    }
    // Compares the lists in stored order, so 3, 7 and 7, 3 are different filters.
    return values_ < other.values_;
}

// Drops the former values, unlike the single-value `set`, which appends. Order and duplicates stay
// as the container gives them, because numbered tests address entries by place. An empty container
// leaves both bounds unset.
template <class Container>
void QVX_DBO_FilterInt::replace(const Container& values) {
    values_.assign(values.begin(), values.end());
    lo_.reset();
    hi_.reset();
    if (!values_.empty()) {
        lo_ = *std::min_element(values_.begin(), values_.end());
        hi_ = *std::max_element(values_.begin(), values_.end());
    }
}

void QVX_DBO_FilterInt::set(std::list<int>& values) {
    replace(values);
}

void QVX_DBO_FilterInt::set(std::set<int>& values) {
    replace(values);
}

void QVX_DBO_FilterInt::set(std::vector<int>& values) {
    replace(values);
}

void QVX_DBO_FilterInt::set(int value) {
    values_.push_back(value);
    // The first value sets both bounds and later ones only widen them: 7 and then 3 give 3 and 7.
    lo_ = lo_ ? std::min(*lo_, value) : value;
    hi_ = hi_ ? std::max(*hi_, value) : value;
}

int QVX_DBO_FilterInt::check(int index, int value) const {
    return answer(test_entry(index, value));
}

int QVX_DBO_FilterInt::check(int value) const {
    return answer(test(value));
}

void QVX_DBO_FilterInt::clear() {
    values_.clear();
    lo_.reset();
    hi_.reset();
}

QVX_DBO_Filter* QVX_DBO_FilterInt::copy() const {
    return new QVX_DBO_FilterInt(*this);
}

int QVX_DBO_FilterInt::check(int index, const void* values, int count) const {
    return test_record<int>(values, count, [&](int value) { return test_entry(index, value); });
}

int QVX_DBO_FilterInt::check(const void* values, int count) const {
    return test_record<int>(values, count, [&](int value) { return test(value); });
}

int QVX_DBO_FilterInt::postCheck(int index, int line) const {
    return test_line<int>(line, [&](int value) { return test_entry(index, value); });
}

int QVX_DBO_FilterInt::postCheck(int line) const {
    return test_line<int>(line, [&](int value) { return test(value); });
}

int QVX_DBO_FilterInt::test(int value) const {
    // Has to come first, since the bounds read below are unset for an empty list.
    if (values_.empty()) {
        return pass;
    }
    // With 3, 7 and 9 in the list, 10 answers `above`, 2 and 5 answer `reject`, and 7 passes.
    if (value > *hi_) {
        return above;
    }
    if (value < *lo_) {
        return reject;
    }
    // The values are not sorted, so the search is linear.
    return std::find(values_.begin(), values_.end(), value) != values_.end() ? pass : reject;
}

int QVX_DBO_FilterInt::test_entry(int index, int value) const {
    return test_numbered(values_, index, [&](int entry) { return entry == value; });
}

// Line lists.

QVX_DBO_FilterLine::QVX_DBO_FilterLine() : QVX_DBO_FilterLine(strcItemId{}) {}

QVX_DBO_FilterLine::QVX_DBO_FilterLine(const strcItemId& id) : QVX_DBO_FilterInt(id, line_class) {}

// Without its own copy, a set would store a plain integer list, which tests cell values instead of
// line numbers.
QVX_DBO_Filter* QVX_DBO_FilterLine::copy() const {
    return new QVX_DBO_FilterLine(*this);
}

int QVX_DBO_FilterLine::check(int /*index*/, const void* /*values*/, int /*count*/) const {
    return pass;
}

// The line number is not among a record's values, so records pass here and the decision is left to
// `postCheck`.
int QVX_DBO_FilterLine::check(const void* /*values*/, int /*count*/) const {
    return pass;
}

int QVX_DBO_FilterLine::postCheck(int index, int line) const {
    return getResult() ? answer(test_entry(index, line)) : pass;
}

// The line number itself is the value tested. Without a bound result the answer is pass even for
// an inverted filter, because `answer` is not reached.
int QVX_DBO_FilterLine::postCheck(int line) const {
    return getResult() ? answer(test(line)) : pass;
}
