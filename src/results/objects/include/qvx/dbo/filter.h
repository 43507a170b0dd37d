#pragma once

// Value filters: a filter names one result item and tests its value, in a record while it is read (`check`
// on the record's value slots) or on a line of a result view it was bound to (`postCheck`). A filter set
// combines the answers of its members.
//
// Answers: 0 the value passes (the record is read, the line kept), 16 it is rejected, 32 it is rejected and
// lies above the filter's last entry. An inverted filter answers 16 where it would pass and 0 where it would
// reject. A test that cannot be made (no values, the item's slot beyond them, no view, no value) passes,
// inverted or not; a filter without entries passes every value (rejects it when inverted).

#include <QString>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "qvx/dbo/column_prop.h"
#include "qvx/dbo/item_id.h"

class QVX_DBO_ItemList;
class QVX_DBO_Result;
struct strcDBO_Qdb_Get;

namespace filter_answer {
inline constexpr int pass = 0;
inline constexpr int reject = 16;
inline constexpr int above = 32;
}  // namespace filter_answer

class QVX_DBO_Filter {
  public:
    enum Inversion : int { NotInverted = 0, Inverted = 1 };

    /// The filter kinds (`getClassId`); 0 is the base filter, used as a search pattern.
    enum ClassId : int {
        pattern_class = 0,
        tupel_class = 2,
        number_class = 3,
        line_class = 4,
        text_class = 5,
        int_class = 6,
        int_range_class = 7,
        float_range_class = 8,
        int_range_set_class = 9,
        float_set_class = 10,
        int_pair_set_class = 11,
        mix_pair_set_class = 12,
        float_range_set_class = 13,
    };

    /// Whether the filter tests a pair of items, whose second cell the first item cannot know written.
    bool isPairFilter() const { return classId_ == int_pair_set_class || classId_ == mix_pair_set_class; }

    QVX_DBO_Filter();
    QVX_DBO_Filter(const strcItemId& id, int classId);
    QVX_DBO_Filter(const QVX_DBO_Filter& other);
    QVX_DBO_Filter& operator=(const QVX_DBO_Filter& other);
    virtual ~QVX_DBO_Filter();

    /// The base filter is equal only to itself, and orders by identity.
    bool operator==(const QVX_DBO_Filter& other) const { return this == &other; }
    bool operator<(const QVX_DBO_Filter& other) const { return std::less<const void*>()(this, &other); }

    /// Whether this filter matches a search pattern: a pattern of class 0 or of this filter's class whose item
    /// id is empty (in its record and first item word) or equal to this filter's.
    virtual bool compare(const QVX_DBO_Filter* pattern) const;
    /// Removes the entries; item, kind, inversion, position and binding stay.
    virtual void clear();
    /// A new filter of the same class with the same state, owned by the caller.
    virtual QVX_DBO_Filter* copy() const;
    /// The number of entries a numbered test can address.
    virtual std::uint64_t size() const;
    /// Sets the item from a name list ("beam.n,vy"): the first of its ids.
    virtual void setItemName(const QString& names);
    /// Tests the item's value in a record's `count` value slots of 8 bytes: against entry `index`, or all.
    virtual int check(int index, const void* values, int count) const;
    virtual int check(const void* values, int count) const;
    /// Tests on a database read request: 0 in every filter.
    virtual int check(int index, const strcDBO_Qdb_Get& request) const;
    virtual int check(const strcDBO_Qdb_Get& request) const;
    /// Lets a filter on two items find its second one in the list; nothing here.
    virtual void setPosLen(QVX_DBO_ItemList* list);
    /// The first value slot of the item; `length` (when given) receives the number of its slots.
    virtual int getPosLen(int* length, int which) const;
    /// Tests the value of line `line` of the bound view: against entry `index`, or all.
    virtual int postCheck(int index, int line) const;
    virtual int postCheck(int line) const;
    /// Binds the filter to the column of its item in `view`; answers the number of columns bound (0 when the
    /// view has none, and the filter is then unbound).
    virtual int setResult(QVX_DBO_Result* view);
    /// An extension hook; 0.
    virtual int funct(void* data, int mode);

    int getClassId() const { return classId_; }
    const strcItemId& getItemId() const { return itemId_; }
    void setItemId(const strcItemId& id) { itemId_ = id; }
    Inversion getInversion() const { return inversion_; }
    void setInversion(Inversion inversion) { inversion_ = inversion; }
    QVX_DBO_Result* getResult() const { return result_; }
    void setPosLen(int pos, int len);

    /// The item ids of a name list: parts split at ",", a part with "." a whole id, one without an item key
    /// after the record key of the part before.
    static std::vector<strcItemId> itemIdsOfNames(const QString& names);

  protected:
    /// The answer for a test result, inverted when the filter is.
    int answer(int code) const;
    /// The first value slot of the item in a record; null when the test cannot be made.
    const dboReadVal* record_value(const void* values, int count) const;
    /// The item's cell of a line of the bound view; null when the test cannot be made.
    const dboReadVal* line_value(int line) const;
    /// The answer of `test` for the item's value in a record, read as `Value`; 0 when it cannot be made.
    template <class Value, class Test>
    int test_record(const void* values, int count, Test&& test) const {
        const dboReadVal* cell = record_value(values, count);
        return cell ? answer(test(value_of<Value>(*cell))) : filter_answer::pass;
    }
    /// The same for the item's cell of a line of the bound view.
    template <class Value, class Test>
    int test_line(int line, Test&& test) const {
        const dboReadVal* cell = line_value(line);
        return cell ? answer(test(value_of<Value>(*cell))) : filter_answer::pass;
    }
    template <class Value>
    static Value value_of(const dboReadVal& cell) {
        if constexpr (std::is_same_v<Value, float>) {
            return cell.real();
        } else {
            return cell.integer();
        }
    }
    /// The bound column.
    const QVX_DBO_ColumnProp& bound_column() const { return prop_; }
    int first_slot() const { return pos_; }
    int slot_count() const { return len_; }
    /// The base part of both filters is equal (kind, inversion, item), and its order.
    bool same_base(const QVX_DBO_Filter& other) const;
    bool base_less(const QVX_DBO_Filter& other) const;
    bool base_equivalent(const QVX_DBO_Filter& other) const { return !base_less(other) && !other.base_less(*this); }

  private:
    strcItemId itemId_{};
    int classId_ = pattern_class;
    Inversion inversion_ = NotInverted;
    int pos_ = 0;
    int len_ = 1;
    QVX_DBO_Result* result_ = nullptr;
    QVX_DBO_ColumnProp prop_{};
};

/// An ordered list of owned filters with one combined answer: the first member that rejects decides; an
/// inverted set passes only what every member rejects.
class QVX_DBO_FilterSet {
  public:
    QVX_DBO_FilterSet();
    /// A set with `id`, holding a copy of `filter` when it is not null.
    QVX_DBO_FilterSet(QVX_DBO_Filter* filter, int id);
    QVX_DBO_FilterSet(const QVX_DBO_FilterSet& other);
    /// A copy of `other`; an empty set for null.
    explicit QVX_DBO_FilterSet(const QVX_DBO_FilterSet* other);
    QVX_DBO_FilterSet& operator=(const QVX_DBO_FilterSet& other);
    virtual ~QVX_DBO_FilterSet();

    /// Appends a copy of `filter`; answers the new number of members, 0 for null.
    int add(const QVX_DBO_Filter* filter);
    /// Appends copies of the members of `other` (as they were before the call); answers their number.
    int add(const QVX_DBO_FilterSet* other);
    /// Appends a copy of `filter` and answers it (owned by the set); null for null.
    QVX_DBO_Filter* addFilter(const QVX_DBO_Filter* filter);
    /// Appends copies of this set's members to `target`; answers their number.
    int fill(QVX_DBO_FilterSet& target) const;
    /// The first member from `*position` on (from the start without a position) that matches `pattern`
    /// (every member matches null); its index goes to `*position`, -1 when none does.
    QVX_DBO_Filter* find(int* position, const QVX_DBO_Filter* pattern) const;
    /// Deletes every member; answers how many there were.
    int clear();
    bool empty() const { return filters_.empty(); }
    std::size_t size() const { return filters_.size(); }

    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    QVX_DBO_Filter::Inversion getInversion() const { return inversion_; }
    void setInversion(QVX_DBO_Filter::Inversion inversion) { inversion_ = inversion; }

    /// The combined answer on a record's value slots.
    virtual int check(const void* values, int count) const;
    /// The combined answer of the members that test one item (pair filters left out), as an item checks
    /// the cells it has just written.
    int checkSingleItemFilters(const void* values, int count) const;
    /// The combined answer of the pair filters alone, once every cell of a row is written.
    int checkPairFilters(const void* values, int count) const;
    bool hasPairFilters() const;
    /// The combined answer on a line of the views the members are bound to.
    virtual int postCheck(int line) const;
    /// An extension hook; 0.
    virtual int funct(void* data, int mode);

  private:
    enum class Members { all, single_items, pairs };
    template <class Test>
    int combined(Test&& test, Members members = Members::all) const;

    int id_ = 0;
    QVX_DBO_Filter::Inversion inversion_ = QVX_DBO_Filter::NotInverted;
    std::vector<std::unique_ptr<QVX_DBO_Filter>> filters_;
};
