// Text and tuple filters.

#include "qvx/dbo/text_filters.h"

#include <algorithm>
#include <cmath>

#include "qvx/dbo/result.h"
#include "qvx/dbo/value_text.h"

namespace {

using filter_answer::pass;
using filter_answer::reject;

/// The text filter prints into this many characters: a long text of 256 and its terminating zero, so that the
/// patterns see every text whole.
constexpr int text_size = 257;
/// Left-justified, without a field width.
constexpr int text_alignment = 1;

/// The end of the set that opens at `open` in `text`, as the wildcard reads it: a "^" first negates, a "]" first
/// (after the "^") is one of the set's characters. -1 when no "]" closes it.
int set_end(const QString& text, int open) {
    int at = open + 1;
    if (at < text.size() && text[at] == QLatin1Char('^')) ++at;
    if (at < text.size() && text[at] == QLatin1Char(']')) ++at;
    return text.indexOf(QLatin1Char(']'), at);
}

/// The wildcard pattern of `text`. Brackets that make no set ("[12*", "AB]") stand for themselves, as a shell
/// takes them, and the sets beside them keep their meaning: otherwise the pattern would be invalid and reject
/// every text without a word.
QRegExp wildcard_of(const QString& text) {
    // A text that is already a valid pattern is used unchanged; the rewriting below is for the
    // others.
    QRegExp pattern(text, Qt::CaseSensitive, QRegExp::Wildcard);
    if (pattern.isValid()) {
        return pattern;
    }
    QString literal;
    // Copies closed sets whole and turns each stray bracket into a set that holds just that
    // bracket. "[12*" becomes "[[]12*", "AB]" becomes "AB[]]", and "[ab]x[1" becomes "[ab]x[[]1".
    for (int at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        const int end = character == QLatin1Char('[') ? set_end(text, at) : -1;
        if (end >= 0) {
            literal += text.mid(at, end - at + 1);
            // Moves to the closing bracket, which the loop then steps past; otherwise it would be
            // met again and taken for a stray one.
            at = end;
        } else if (character == QLatin1Char('[')) {
            literal += QStringLiteral("[[]");
        } else if (character == QLatin1Char(']')) {
            literal += QStringLiteral("[]]");
        } else {
            literal += character;
        }
    }
    return QRegExp(literal, Qt::CaseSensitive, QRegExp::Wildcard);
}

}  // namespace

// Text filter.

QVX_DBO_FilterText::QVX_DBO_FilterText() : QVX_DBO_FilterText(strcItemId{}, any_dimension, 1, any_precision) {}

// The print format has to be derived before the first check, since text_of prints with it.
QVX_DBO_FilterText::QVX_DBO_FilterText(const strcItemId& id, int dim, int language, int prec)
    : QVX_DBO_Filter(id, text_class), dim_(dim), prec_(prec), language_(language) {
    derive_format();
}

// The patterns and the derived format are left out because they follow from the texts, the
// dimension and the precision.
bool QVX_DBO_FilterText::operator==(const QVX_DBO_FilterText& other) const {
    return same_base(other) && dim_ == other.dim_ && prec_ == other.prec_ && texts_ == other.texts_;
}

bool QVX_DBO_FilterText::operator<(const QVX_DBO_FilterText& other) const {
    if (!base_equivalent(other)) return base_less(other);
    if (dim_ != other.dim_) return dim_ < other.dim_;
    if (prec_ != other.prec_) return prec_ < other.prec_;
    return texts_ < other.texts_;
}

// texts_ and patterns_ grow together, so that one index means the same entry in both; match_entry
// relies on it. The pattern is built once here and not for each value checked.
void QVX_DBO_FilterText::set(const QString& text) {
    texts_.push_back(text);
    patterns_.push_back(wildcard_of(text));
}

// The format, factor and tolerance depend on the dimension and must be derived anew, or the values
// would still be printed for the old one. setPrec does the same for the precision.
void QVX_DBO_FilterText::setDim(int dim) {
    dim_ = dim;
    derive_format();
}

void QVX_DBO_FilterText::setPrec(int prec) {
    prec_ = prec;
    derive_format();
}

// Tests a single entry, as the tuple filter needs for its rows. The integer is wrapped in a slot
// so that it is printed the same way as a value from a record.
int QVX_DBO_FilterText::check(int index, int value) const {
    const dboReadVal slot = dboReadVal::of_integer(value);
    return answer(match_entry(index, text_of(&slot, 1)));
}

int QVX_DBO_FilterText::check(int value) const {
    const dboReadVal slot = dboReadVal::of_integer(value);
    return answer(match(text_of(&slot, 1)));
}

// A null pattern or one of another type gives a null cast and ends the test before the pattern is
// used. any_dimension and any_precision are wildcards only on the pattern's side. The texts are
// not compared.
bool QVX_DBO_FilterText::compare(const QVX_DBO_Filter* pattern) const {
    const auto* text = dynamic_cast<const QVX_DBO_FilterText*>(pattern);
    return text && pattern->getClassId() == text_class && QVX_DBO_Filter::compare(pattern) &&
           (text->dim_ == any_dimension || text->dim_ == dim_) && (text->prec_ == any_precision || text->prec_ == prec_);
}

void QVX_DBO_FilterText::clear() {
    texts_.clear();
    patterns_.clear();
}

QVX_DBO_Filter* QVX_DBO_FilterText::copy() const {
    return new QVX_DBO_FilterText(*this);
}

// A record without the value passes, and this pass does not go through answer().
int QVX_DBO_FilterText::check(int index, const void* values, int count) const {
    const dboReadVal* cells = record_value(values, count);
    return cells ? answer(match_entry(index, text_of(cells, words_in_record(count)))) : pass;
}

int QVX_DBO_FilterText::check(const void* values, int count) const {
    const dboReadVal* cells = record_value(values, count);
    return cells ? answer(match(text_of(cells, words_in_record(count)))) : pass;
}

// Limits the words to print to those between the first slot and the end of the record. With a
// count of 10, a first slot of 8 and one word per slot, at most 2 words are read even if
// slot_count() is 5. std::clamp needs an upper bound of at least 1, so call this only after
// record_value has found the cells.
int QVX_DBO_FilterText::words_in_record(int count) const {
    constexpr int words_per_slot = sizeof(dboReadVal) / sizeof(std::int32_t);
    const long long available = (static_cast<long long>(count) - first_slot()) * words_per_slot;
    return static_cast<int>(std::clamp<long long>(slot_count(), 1, available));
}

int QVX_DBO_FilterText::postCheck(int index, int line) const {
    return getResult() ? answer(match_entry(index, line_text(line))) : pass;
}

// line_text uses the view without testing it, so the test for a bound view must come first.
int QVX_DBO_FilterText::postCheck(int line) const {
    return getResult() ? answer(match(line_text(line))) : pass;
}

// Has to run after each change of dim_ or prec_. The tolerance is half a unit of the last printed
// digit: a precision of 2 gives 0.005 and 0 gives 0.5. A negative precision gives no tolerance.
void QVX_DBO_FilterText::derive_format() {
    formatLength_ = qvx_dbo_precForm(dim_, prec_, text_alignment, format_, sizeof format_);
    qvx_dbo_precOfDim(dim_, &factor_);
    tolerance_ = prec_ >= 0 ? static_cast<float>(0.5 * std::pow(10.0, -prec_)) : 0.0f;
}

QString QVX_DBO_FilterText::text_of(const void* cells, int count) const {
    char buffer[text_size] = {};
    qvx_dbo_createText(cells, count, dim_, prec_, text_alignment, format_, buffer, text_size, language_, factor_,
                       tolerance_);
    // Blanks around the printed text are removed, because exactMatch compares the whole text and
    // padding would defeat a pattern without wildcards.
    return QString::fromUtf8(buffer).trimmed();
}

// Takes the text as the view prints it, without this filter's own format, factor or tolerance. A
// view must be bound.
QString QVX_DBO_FilterText::line_text(int line) const {
    char buffer[text_size] = {};
    getResult()->getValueText(buffer, text_size, line, bound_column());
    return QString::fromUtf8(buffer).trimmed();
}

// One matching pattern is enough, and a filter without patterns passes every text. A pattern must
// cover the whole text: "12*" accepts "125" but not "A12".
int QVX_DBO_FilterText::match(const QString& text) const {
    if (patterns_.empty()) {
        return pass;
    }
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const QRegExp& pattern) { return pattern.exactMatch(text); })
               ? pass
               : reject;
}

// An index without an entry sets no condition and passes.
int QVX_DBO_FilterText::match_entry(int index, const QString& text) const {
    if (index < 0 || index >= static_cast<int>(patterns_.size())) {
        return pass;
    }
    return patterns_[static_cast<std::size_t>(index)].exactMatch(text) ? pass : reject;
}

// Tuple filter.

QVX_DBO_FilterTupel::QVX_DBO_FilterTupel() : QVX_DBO_Filter(strcItemId{}, tupel_class) {}

QVX_DBO_FilterTupel::QVX_DBO_FilterTupel(QVX_DBO_Filter* first) : QVX_DBO_FilterTupel() {
    set(first);
}

// The members are held by unique_ptr and cannot be copied by default, so the assignment below
// clones them.
QVX_DBO_FilterTupel::QVX_DBO_FilterTupel(const QVX_DBO_FilterTupel& other) : QVX_DBO_Filter(other) {
    *this = other;
}

QVX_DBO_FilterTupel& QVX_DBO_FilterTupel::operator=(const QVX_DBO_FilterTupel& other) {
    // On self-assignment, clear() would destroy the very members that are to be copied.
    if (this != &other) {
        QVX_DBO_Filter::operator=(other);
        members_.clear();
        for (const auto& [id, member] : other.members_) {
            // copy() clones through the base pointer and keeps the member's concrete type.
            members_.emplace(id, std::unique_ptr<QVX_DBO_Filter>(member->copy()));
        }
        rows_ = other.rows_;
    }
    return *this;
}

QVX_DBO_FilterTupel::~QVX_DBO_FilterTupel() = default;

bool QVX_DBO_FilterTupel::operator==(const QVX_DBO_FilterTupel& other) const {
    if (!same_base(other) || members_.size() != other.members_.size()) {
        return false;
    }
    return std::equal(members_.begin(), members_.end(), other.members_.begin(), [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.get() == b.second.get();
    });
}

bool QVX_DBO_FilterTupel::operator<(const QVX_DBO_FilterTupel& other) const {
    if (!base_equivalent(other)) {
        return base_less(other);
    }
    return std::lexicographical_compare(
        members_.begin(), members_.end(), other.members_.begin(), other.members_.end(), [](const auto& a, const auto& b) {
            if (a.first < b.first) return true;
            if (b.first < a.first) return false;
            return std::less<const QVX_DBO_Filter*>()(a.second.get(), b.second.get());
        });
}

// Stores a copy, so the caller keeps its filter and later changes to it do not reach the tuple. A
// null member is ignored.
void QVX_DBO_FilterTupel::set(QVX_DBO_Filter* member) {
    if (!member) {
        return;
    }
    // The first member lends the tuple its item id and row count. Later ones can only lower the
    // count: members of 3 and 2 entries leave 2 rows, and the third entry of the first is not
    // used.
    if (members_.empty()) {
        setItemId(member->getItemId());
        rows_ = member->size();
    } else {
        rows_ = std::min(rows_, member->size());
    }
    members_.emplace(member->getItemId(), std::unique_ptr<QVX_DBO_Filter>(member->copy()));
}

bool QVX_DBO_FilterTupel::compare(const QVX_DBO_Filter* pattern) const {
    const auto* tuple = dynamic_cast<const QVX_DBO_FilterTupel*>(pattern);
    return tuple && pattern->getClassId() == tupel_class && QVX_DBO_Filter::compare(pattern) && *tuple == *this;
}

// Also resets the row count and item id, leaving the tuple empty until set() takes both from the
// next first member.
void QVX_DBO_FilterTupel::clear() {
    members_.clear();
    rows_ = 0;
    setItemId(strcItemId{});
}

QVX_DBO_Filter* QVX_DBO_FilterTupel::copy() const {
    return new QVX_DBO_FilterTupel(*this);
}

// Entry i of each member forms row i, and one row whose entries all pass is enough. If one member
// holds 1, 2 and another 7, 8, then (1, 7) and (2, 8) pass but (1, 8) does not. A tuple without
// rows or members passes.
template <class RowTest>
int QVX_DBO_FilterTupel::rows_test(RowTest&& passes_row) const {
    if (rows_ == 0 || members_.empty()) {
        return answer(pass);
    }
    for (std::uint64_t row = 0; row < rows_; ++row) {
        const int index = static_cast<int>(row);
        const bool all = std::all_of(members_.begin(), members_.end(),
                                     [&](const auto& member) { return passes_row(*member.second, index); });
        if (all) {
            return answer(pass);
        }
    }
    return answer(reject);
}

// Only a plain pass counts for a member; above is a miss like reject, and the tuple itself does
// not answer above.
int QVX_DBO_FilterTupel::check(const void* values, int count) const {
    return rows_test([&](const QVX_DBO_Filter& member, int row) { return member.check(row, values, count) == pass; });
}

int QVX_DBO_FilterTupel::postCheck(int line) const {
    // Without a view there is no line to read, so the members are not asked. A tuple without rows
    // needs no view and goes on to rows_test.
    if (rows_ > 0 && !members_.empty() && !getResult()) {
        return pass;
    }
    return rows_test([&](const QVX_DBO_Filter& member, int row) { return member.postCheck(row, line) == pass; });
}

// Binds the tuple and its members to the view. The result adds up what the members report, where a
// pair filter with both columns found adds 2; the base class's own result is not counted.
int QVX_DBO_FilterTupel::setResult(QVX_DBO_Result* view) {
    QVX_DBO_Filter::setResult(view);
    int bound = 0;
    for (auto& [id, member] : members_) {
        bound += member->setResult(view);
    }
    return bound;
}
