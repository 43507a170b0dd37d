#pragma once

// Filters of sorted, unnumbered entries: a value is tested against all of them at once, so these filters take
// no part in a tuple (their size is 0). Four test one value (interval sets, tolerance sets, the element
// numbers of one element kind); two test a pair of values from two items of one record or line.
//
// A value that no entry holds is answered 32 when it lies beyond every entry in ascending order, else 16;
// an empty filter passes every value.

#include <cmath>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

#include "qvx/dbo/filter.h"

namespace qvx::dbo::detail {

/// Whether a float of the entry is a NaN: equal to every float in a sorted set's order, it can hold no value.
template <class Value>
bool has_nan(const Value& value) {
    if constexpr (std::is_floating_point_v<Value>) {
        return std::isnan(value);
    } else {
        return false;
    }
}

template <class First, class Second>
bool has_nan(const std::pair<First, Second>& entry) {
    return has_nan(entry.first) || has_nan(entry.second);
}

}  // namespace qvx::dbo::detail

/// The entry set shared by the set filters. An entry with a NaN is left out: it would hold no value, and in
/// the set's order it would equal, and so keep out, every later entry.
template <class Entry>
class QVX_DBO_SetFilter : public QVX_DBO_Filter {
  public:
    using Entries = std::set<Entry>;

    const Entries* getSet() const { return &entries_; }
    /// Replaces the entries by a copy of `entries`.
    void set(const Entries& entries) {
        if (&entries != &entries_) {
            entries_.clear();
            leftOut_ = false;
            for (const Entry& entry : entries) {
                insert(entry);
            }
        }
    }
    void insert(const Entry& entry) {
        if (qvx::dbo::detail::has_nan(entry)) {
            leftOut_ = true;
        } else {
            entries_.insert(entry);
        }
    }
    void clear() override {
        entries_.clear();
        leftOut_ = false;
    }

  protected:
    using QVX_DBO_Filter::QVX_DBO_Filter;
    const Entries& entries() const { return entries_; }
    /// Whether the filter passes every value: it was given no entries. A set given only NaN entries passes
    /// none, as it did when it held them.
    bool passesAll() const { return entries_.empty() && !leftOut_; }

  private:
    Entries entries_;
    bool leftOut_ = false;  ///< an entry with a NaN was given since the set was last cleared
};

/// Closed intervals (lower end, upper end); a pair whose lower end lies above its upper holds nothing.
template <class Value>
class QVX_DBO_IntervalSetFilter : public QVX_DBO_SetFilter<std::pair<Value, Value>> {
  public:
    bool operator==(const QVX_DBO_IntervalSetFilter& other) const;
    bool operator<(const QVX_DBO_IntervalSetFilter& other) const;

    int check(Value value) const;
    int check(const void* values, int count) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;
    using QVX_DBO_Filter::postCheck;

  protected:
    using QVX_DBO_SetFilter<std::pair<Value, Value>>::QVX_DBO_SetFilter;
};

class QVX_DBO_FilterFloatRangeSet : public QVX_DBO_IntervalSetFilter<float> {
  public:
    QVX_DBO_FilterFloatRangeSet();
    explicit QVX_DBO_FilterFloatRangeSet(const strcItemId& id);
    QVX_DBO_Filter* copy() const override;
};

class QVX_DBO_FilterIntRangeSet : public QVX_DBO_IntervalSetFilter<int> {
  public:
    QVX_DBO_FilterIntRangeSet();
    explicit QVX_DBO_FilterIntRangeSet(const strcItemId& id);
    QVX_DBO_Filter* copy() const override;
};

/// Float values, each matched within the tolerance (inclusive; a negative tolerance matches nothing).
class QVX_DBO_FilterFloatSet : public QVX_DBO_SetFilter<float> {
  public:
    QVX_DBO_FilterFloatSet();
    QVX_DBO_FilterFloatSet(const strcItemId& id, float tol);

    bool operator==(const QVX_DBO_FilterFloatSet& other) const;
    bool operator<(const QVX_DBO_FilterFloatSet& other) const;

    float getTol() const { return tol_; }
    void setTol(float tol) { tol_ = tol; }
    int check(float value) const;
    QVX_DBO_Filter* copy() const override;
    int check(const void* values, int count) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;
    using QVX_DBO_Filter::postCheck;

  private:
    float tol_ = 0.0f;
};

/// The element numbers of one element kind, which the element loops read as their selection.
class QVX_DBO_FilterNumber : public QVX_DBO_SetFilter<int> {
  public:
    /// The element kind of a filter for every kind.
    static constexpr int any_element = -10000000;

    QVX_DBO_FilterNumber();
    QVX_DBO_FilterNumber(int elemId, const strcItemId& id);

    bool operator==(const QVX_DBO_FilterNumber& other) const;
    bool operator<(const QVX_DBO_FilterNumber& other) const;

    int getElemId() const { return elemId_; }
    void setElemId(int elemId) { elemId_ = elemId; }
    int check(int value) const;
    /// Matches only number-filter patterns whose element kind is any or this filter's.
    bool compare(const QVX_DBO_Filter* pattern) const override;
    QVX_DBO_Filter* copy() const override;
    int check(const void* values, int count) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;
    using QVX_DBO_Filter::postCheck;

  private:
    int elemId_ = any_element;
};

/// The second column of a pair filter: the item of the pair's second member, its slots in a record and its
/// column in the bound view. The base part describes the first member.
template <class Entry>
class QVX_DBO_PairFilter : public QVX_DBO_SetFilter<Entry> {
  public:
    const strcItemId& getItemId2() const { return itemId2_; }
    void setItemId2(const strcItemId& id) { itemId2_ = id; }

    /// The first id of the name list names the first member, the second (when given) the second member.
    void setItemName(const QString& names) override;
    /// Takes the second member's slots from the list's basic item of it, when the list has one.
    void setPosLen(QVX_DBO_ItemList* list) override;
    /// `which` 0: the first member's slots; any other: the second member's.
    int getPosLen(int* length, int which) const override;
    /// Binds both columns: 2 when both are found, 0 otherwise (the first column may stay bound).
    int setResult(QVX_DBO_Result* view) override;
    using QVX_DBO_Filter::setPosLen;

  protected:
    QVX_DBO_PairFilter(const strcItemId& id, const strcItemId& id2, int classId)
        : QVX_DBO_SetFilter<Entry>(id, classId), itemId2_(id2) {}

    /// Equal base parts, second items and pairs; their order.
    bool same_pairs(const QVX_DBO_PairFilter& other) const {
        return this->same_base(other) && itemId2_ == other.itemId2_ && this->entries() == other.entries();
    }
    bool pairs_less(const QVX_DBO_PairFilter& other) const {
        if (!this->base_equivalent(other)) {
            return this->base_less(other);
        }
        if (itemId2_ != other.itemId2_) {
            return itemId2_ < other.itemId2_;
        }
        return this->entries() < other.entries();
    }

    /// The pair in a record's `count` slots; none when either slot lies outside them.
    template <class First, class Second>
    std::optional<std::pair<First, Second>> record_pair(const void* values, int count) const {
        return read_pair<First, Second>(record_cells(values, count));
    }
    /// The pair on a line of the bound view; none when either cell is missing.
    template <class First, class Second>
    std::optional<std::pair<First, Second>> line_pair(int line) const {
        return read_pair<First, Second>(line_cells(line));
    }

  private:
    using Cells = std::pair<const dboReadVal*, const dboReadVal*>;
    Cells record_cells(const void* values, int count) const;
    Cells line_cells(int line) const;
    template <class First, class Second>
    static std::optional<std::pair<First, Second>> read_pair(Cells cells) {
        if (!cells.first || !cells.second) {
            return std::nullopt;
        }
        return std::pair(QVX_DBO_Filter::value_of<First>(*cells.first), QVX_DBO_Filter::value_of<Second>(*cells.second));
    }

    strcItemId itemId2_{};
    int pos2_ = 0;
    int len2_ = 1;
    std::optional<QVX_DBO_ColumnProp> prop2_;
};

/// Pairs of integers, matched exactly.
class QVX_DBO_FilterIntPairSet : public QVX_DBO_PairFilter<std::pair<int, int>> {
  public:
    QVX_DBO_FilterIntPairSet();
    QVX_DBO_FilterIntPairSet(const strcItemId& id, const strcItemId& id2);

    bool operator==(const QVX_DBO_FilterIntPairSet& other) const;
    bool operator<(const QVX_DBO_FilterIntPairSet& other) const;

    int check(int first, int second) const;
    QVX_DBO_Filter* copy() const override;
    int check(const void* values, int count) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;
    using QVX_DBO_Filter::postCheck;
};

/// Pairs of an integer, matched exactly, and a float, matched within the tolerance.
class QVX_DBO_FilterMixPairSet : public QVX_DBO_PairFilter<std::pair<int, float>> {
  public:
    QVX_DBO_FilterMixPairSet();
    QVX_DBO_FilterMixPairSet(const strcItemId& id, const strcItemId& id2, float tol);

    /// The tolerance takes no part in the comparisons.
    bool operator==(const QVX_DBO_FilterMixPairSet& other) const;
    bool operator<(const QVX_DBO_FilterMixPairSet& other) const;

    float getTol() const { return tol_; }
    void setTol(float tol) { tol_ = tol; }
    int check(int first, float second) const;
    QVX_DBO_Filter* copy() const override;
    int check(const void* values, int count) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;
    using QVX_DBO_Filter::postCheck;

  private:
    float tol_ = 0.0f;
};
