// The filter base and filter sets.

#include <algorithm>
#include "qvx/dbo/filter.h"

#include <QStringList>

#include "qvx/dbo/result.h"

// Implements the neutral filter, which lets everything pass, and the set that combines filters
// into one answer. Derived filters override the checks and use the helpers here to fetch a value
// from a record or from a bound result and to apply inversion. A set holds its own copies, so a
// filter passed in stays with its caller. Records can be tested in one go, or in two steps where
// pair filters wait until the whole row is written.
QVX_DBO_Filter::QVX_DBO_Filter() = default;

QVX_DBO_Filter::QVX_DBO_Filter(const strcItemId& id, int classId) : itemId_(id), classId_(classId) {}

QVX_DBO_Filter::QVX_DBO_Filter(const QVX_DBO_Filter& other) = default;

QVX_DBO_Filter& QVX_DBO_Filter::operator=(const QVX_DBO_Filter& other) = default;

QVX_DBO_Filter::~QVX_DBO_Filter() = default;

// A pattern of the wildcard class fits any class, and one with record word and high part both 0
// fits any item. Otherwise class and item must both be equal. Inversion and the filter's values
// play no part.
bool QVX_DBO_Filter::compare(const QVX_DBO_Filter* pattern) const {
    if (!pattern || (pattern->classId_ != pattern_class && pattern->classId_ != classId_)) {
        return false;
    }
    const strcItemId& wanted = pattern->itemId_;
    return (wanted.recordWord == 0 && wanted.itemHigh == 0) || wanted == itemId_;
}

void QVX_DBO_Filter::clear() {}

// The caller owns the new object. A derived class has to override this, or a set would store only
// the base part, which passes everything.
QVX_DBO_Filter* QVX_DBO_Filter::copy() const {
    return new QVX_DBO_Filter(*this);
}

std::uint64_t QVX_DBO_Filter::size() const {
    return 0;
}

void QVX_DBO_Filter::setItemName(const QString& names) {
    const std::vector<strcItemId> ids = itemIdsOfNames(names);
    // Only the first name counts; a text without names leaves the item as it was.
    if (!ids.empty()) {
        itemId_ = ids.front();
    }
}

int QVX_DBO_Filter::check(int /*index*/, const void* /*values*/, int /*count*/) const {
    return filter_answer::pass;
}

int QVX_DBO_Filter::check(const void* /*values*/, int /*count*/) const {
    return filter_answer::pass;
}

int QVX_DBO_Filter::check(int /*index*/, const strcDBO_Qdb_Get& /*request*/) const {
    return filter_answer::pass;
}

int QVX_DBO_Filter::check(const strcDBO_Qdb_Get& /*request*/) const {
    return filter_answer::pass;
}

void QVX_DBO_Filter::setPosLen(QVX_DBO_ItemList* /*list*/) {}

int QVX_DBO_Filter::getPosLen(int* length, int /*which*/) const {
    if (length) {
        *length = len_;
    }
    return pos_;
}

int QVX_DBO_Filter::postCheck(int /*index*/, int /*line*/) const {
    return filter_answer::pass;
}

int QVX_DBO_Filter::postCheck(int /*line*/) const {
    return filter_answer::pass;
}

int QVX_DBO_Filter::setResult(QVX_DBO_Result* view) {
    // The old binding is dropped before anything can fail, so after an answer of 0 the filter is
    // unbound and `line_value` gives null. The view is not owned and must outlive the binding.
    result_ = nullptr;
    if (!view) {
        return 0;
    }
    const QVX_DBO_ColumnProp* column = view->getProp(strcColumnId{itemId_, nullptr});
    if (!column) {
        return 0;
    }
    result_ = view;
    prop_ = *column;
    return 1;
}

int QVX_DBO_Filter::funct(void* /*data*/, int /*mode*/) {
    return 0;
}

void QVX_DBO_Filter::setPosLen(int pos, int len) {
    pos_ = pos;
    len_ = len;
}

std::vector<strcItemId> QVX_DBO_Filter::itemIdsOfNames(const QString& names) {
    std::vector<strcItemId> ids;
    // The id lives outside the loop, so a part without a dot sets its key on the id left by the
    // part before. In "A.B,C", the C is applied to the id made from "A.B".
    strcItemId current;
    for (const QString& part : names.split(',', Qt::SkipEmptyParts, Qt::CaseSensitive)) {
        if (part.contains('.')) {
            current.setFromString(part);
        } else {
            current.setItemKey(part);
        }
        ids.push_back(current);
    }
    return ids;
}

int QVX_DBO_Filter::answer(int code) const {
    if (inversion_ == NotInverted) {
        return code;
    }
    // Inversion knows two outcomes only: `above` and `reject` both turn into pass.
    return code == filter_answer::pass ? filter_answer::reject : filter_answer::pass;
}

const dboReadVal* QVX_DBO_Filter::record_value(const void* values, int count) const {
    // The position is checked against the count before the pointer is moved; the result points
    // into the caller's values.
    if (!values || pos_ < 0 || pos_ >= count) {
        return nullptr;
    }
    return static_cast<const dboReadVal*>(values) + pos_;
}

const dboReadVal* QVX_DBO_Filter::line_value(int line) const {
    return result_ ? result_->getValuePt(line, prop_) : nullptr;
}

bool QVX_DBO_Filter::same_base(const QVX_DBO_Filter& other) const {
    return classId_ == other.classId_ && inversion_ == other.inversion_ && itemId_ == other.itemId_;
}

// Compares class, then inversion, then item, the same three fields as `same_base`.
bool QVX_DBO_Filter::base_less(const QVX_DBO_Filter& other) const {
    if (classId_ != other.classId_) return classId_ < other.classId_;
    if (inversion_ != other.inversion_) return inversion_ < other.inversion_;
    return itemId_ < other.itemId_;
}

QVX_DBO_FilterSet::QVX_DBO_FilterSet() = default;

QVX_DBO_FilterSet::QVX_DBO_FilterSet(QVX_DBO_Filter* filter, int id) : id_(id) {
    add(filter);
}

QVX_DBO_FilterSet::QVX_DBO_FilterSet(const QVX_DBO_FilterSet& other) {
    *this = other;
}

QVX_DBO_FilterSet::QVX_DBO_FilterSet(const QVX_DBO_FilterSet* other) {
    if (other) {
        *this = *other;
    }
}

QVX_DBO_FilterSet& QVX_DBO_FilterSet::operator=(const QVX_DBO_FilterSet& other) {
    // Without this test, assigning a set to itself would clear the filters it is about to copy.
    if (this != &other) {
        id_ = other.id_;
        inversion_ = other.inversion_;
        clear();
        other.fill(*this);
    }
    return *this;
}

QVX_DBO_FilterSet::~QVX_DBO_FilterSet() = default;

int QVX_DBO_FilterSet::add(const QVX_DBO_Filter* filter) {
    if (!filter) {
        return 0;
    }
    // The set takes ownership of the copy and answers its new size, so 0 can only mean a null
    // filter.
    filters_.emplace_back(filter->copy());
    return static_cast<int>(filters_.size());
}

int QVX_DBO_FilterSet::add(const QVX_DBO_FilterSet* other) {
    return other ? other->fill(*this) : 0;
}

QVX_DBO_Filter* QVX_DBO_FilterSet::addFilter(const QVX_DBO_Filter* filter) {
    return add(filter) > 0 ? filters_.back().get() : nullptr;
}

int QVX_DBO_FilterSet::fill(QVX_DBO_FilterSet& target) const {
    // The count is fixed and rows are reached by index, so a set can be added to itself: two
    // filters become four, and the growth of the vector does no harm.
    const std::size_t count = filters_.size();
    for (std::size_t at = 0; at < count; ++at) {
        target.add(filters_[at].get());
    }
    return static_cast<int>(count);
}

QVX_DBO_Filter* QVX_DBO_FilterSet::find(int* position, const QVX_DBO_Filter* pattern) const {
    // To continue a search, pass the last position plus 1. The -1 left after a miss starts again
    // at 0 if passed back unchanged.
    const int start = position && *position > 0 ? *position : 0;
    for (int at = start; at < static_cast<int>(filters_.size()); ++at) {
        QVX_DBO_Filter* filter = filters_[static_cast<std::size_t>(at)].get();
        // A null pattern fits every filter here, although `compare` refuses one.
        if (filter && (!pattern || filter->compare(pattern))) {
            if (position) {
                *position = at;
            }
            return filter;
        }
    }
    if (position) {
        *position = -1;
    }
    return nullptr;
}

int QVX_DBO_FilterSet::clear() {
    const int count = static_cast<int>(filters_.size());
    filters_.clear();
    return count;
}

// A plain set passes when all its members pass and otherwise returns the first other code, so
// `above` reaches the caller. An inverted set rejects as soon as one member passes. Members of the
// kind not asked for are skipped, and with none left to test the answer is pass, inverted or not.
template <class Test>
int QVX_DBO_FilterSet::combined(Test&& test, Members members) const {
    const bool inverted = inversion_ == QVX_DBO_Filter::Inverted;
    for (const auto& filter : filters_) {
        if ((members == Members::single_items && filter->isPairFilter()) ||
            (members == Members::pairs && !filter->isPairFilter())) {
            continue;
        }
        const int code = test(*filter);
        if (!inverted && code != filter_answer::pass) {
            return code;
        }
        if (inverted && code == filter_answer::pass) {
            return filter_answer::reject;
        }
    }
    return filter_answer::pass;
}

int QVX_DBO_FilterSet::check(const void* values, int count) const {
    return combined([&](const QVX_DBO_Filter& filter) { return filter.check(values, count); });
}

// Together with `checkPairFilters` this covers each member once. Pair filters are left out because
// they may need cells not yet written.
int QVX_DBO_FilterSet::checkSingleItemFilters(const void* values, int count) const {
    return combined([&](const QVX_DBO_Filter& filter) { return filter.check(values, count); },
                    Members::single_items);
}

int QVX_DBO_FilterSet::checkPairFilters(const void* values, int count) const {
    return combined([&](const QVX_DBO_Filter& filter) { return filter.check(values, count); }, Members::pairs);
}

bool QVX_DBO_FilterSet::hasPairFilters() const {
    return std::any_of(filters_.begin(), filters_.end(), [](const auto& filter) { return filter->isPairFilter(); });
}

int QVX_DBO_FilterSet::postCheck(int line) const {
    return combined([&](const QVX_DBO_Filter& filter) { return filter.postCheck(line); });
}

int QVX_DBO_FilterSet::funct(void* /*data*/, int /*mode*/) {
    return 0;
}
