#pragma once

// Filters of numbered entries, tested all at once or one entry at a time (by the tuple filter): ranges of
// floats, ranges of integers with a step, lists of integers and lists of view lines.
//
// The range filters keep an envelope of their ranges, which settles values outside them (32 above, 16
// below) without walking the entries, until a range of the second kind (a lower end above the upper) is
// added. The list filters keep their smallest and largest value.

#include <list>
#include <optional>
#include <set>
#include <vector>

#include "qvx/dbo/filter.h"

/// Floats from `min` to `max`, both included; with `min` above `max` everything up to `max` and from `min` on.
struct strcDBO_FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    friend bool operator==(const strcDBO_FloatRange&, const strcDBO_FloatRange&) = default;
};

/// Integers from `from` to `to` at whole steps from `from` (a step of 1 or less: every one). With `to` below
/// `from`, the integers up to `to` and from `from` on, with a step below -1 only those a whole multiple of the
/// step away from the nearer end.
struct strcDBO_IntRange {
    int from = 0;
    int to = 0;
    int step = 1;
    friend bool operator==(const strcDBO_IntRange&, const strcDBO_IntRange&) = default;
};

/// The quick outer test of a filter's entries.
template <class Value>
struct FilterEnvelope {
    std::optional<Value> lo;
    std::optional<Value> hi;
    bool broken = false;  ///< a range of the second kind was added: no envelope until the entries are cleared

    void widen(Value low, Value high) {
        if (!lo || *lo > low) lo = low;
        if (!hi || *hi < high) hi = high;
    }
    void drop() {
        lo.reset();
        hi.reset();
        broken = true;
    }
    /// 32 above, 16 below the envelope; none inside it or without one.
    std::optional<int> outside(Value value) const {
        if (hi && value > *hi) return filter_answer::above;
        if (lo && value < *lo) return filter_answer::reject;
        return std::nullopt;
    }
};

class QVX_DBO_FilterFloatRange : public QVX_DBO_Filter {
  public:
    QVX_DBO_FilterFloatRange();
    explicit QVX_DBO_FilterFloatRange(const strcItemId& id);

    bool operator==(const QVX_DBO_FilterFloatRange& other) const;
    bool operator<(const QVX_DBO_FilterFloatRange& other) const;

    void set(const strcDBO_FloatRange& range);
    /// One float against all ranges; against range `index` (outside the entries: pass).
    int check(float value) const;
    int check(int index, float value) const;
    const std::vector<strcDBO_FloatRange>* getVector() const { return &ranges_; }

    void clear() override;
    QVX_DBO_Filter* copy() const override;
    std::uint64_t size() const override { return ranges_.size(); }
    int check(int index, const void* values, int count) const override;
    int check(const void* values, int count) const override;
    int postCheck(int index, int line) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;

  private:
    int test(float value) const;
    int test_entry(int index, float value) const;

    std::vector<strcDBO_FloatRange> ranges_;
    FilterEnvelope<float> envelope_;
};

class QVX_DBO_FilterIntRange : public QVX_DBO_Filter {
  public:
    QVX_DBO_FilterIntRange();
    explicit QVX_DBO_FilterIntRange(const strcItemId& id);

    bool operator==(const QVX_DBO_FilterIntRange& other) const;
    bool operator<(const QVX_DBO_FilterIntRange& other) const;

    void set(const strcDBO_IntRange& range);
    int check(int index, int value) const;
    int check(int value) const;
    const std::vector<strcDBO_IntRange>* getVector() const { return &ranges_; }

    void clear() override;
    QVX_DBO_Filter* copy() const override;
    std::uint64_t size() const override { return ranges_.size(); }
    int check(int index, const void* values, int count) const override;
    int check(const void* values, int count) const override;
    int postCheck(int index, int line) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;

  private:
    int test(int value) const;
    int test_entry(int index, int value) const;

    std::vector<strcDBO_IntRange> ranges_;
    FilterEnvelope<int> envelope_;
};

/// A list of integers, repeats allowed, in the order given.
class QVX_DBO_FilterInt : public QVX_DBO_Filter {
  public:
    QVX_DBO_FilterInt();
    explicit QVX_DBO_FilterInt(const strcItemId& id);

    bool operator==(const QVX_DBO_FilterInt& other) const;
    bool operator<(const QVX_DBO_FilterInt& other) const;

    /// Replaces the values by the container's, in its order.
    void set(std::list<int>& values);
    void set(std::set<int>& values);
    void set(std::vector<int>& values);
    /// Appends one value.
    void set(int value);
    int check(int index, int value) const;
    int check(int value) const;
    const std::vector<int>* getVector() const { return &values_; }

    void clear() override;
    QVX_DBO_Filter* copy() const override;
    std::uint64_t size() const override { return values_.size(); }
    int check(int index, const void* values, int count) const override;
    int check(const void* values, int count) const override;
    int postCheck(int index, int line) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;

  protected:
    QVX_DBO_FilterInt(const strcItemId& id, int classId);
    int test(int value) const;
    int test_entry(int index, int value) const;

  private:
    template <class Container>
    void replace(const Container& values);

    std::vector<int> values_;
    std::optional<int> lo_;
    std::optional<int> hi_;
};

/// A list of line numbers of a bound view; records are not tested.
class QVX_DBO_FilterLine : public QVX_DBO_FilterInt {
  public:
    QVX_DBO_FilterLine();
    explicit QVX_DBO_FilterLine(const strcItemId& id);

    QVX_DBO_Filter* copy() const override;
    int check(int index, const void* values, int count) const override;
    int check(const void* values, int count) const override;
    int postCheck(int index, int line) const override;
    int postCheck(int line) const override;
    using QVX_DBO_FilterInt::check;
};
