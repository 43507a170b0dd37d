// The sort view.

#include "qvx/dbo/result_sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "views/column_reader.h"
#include "views/value_order.h"

namespace {

/// The integer an integer column shows as "-".
constexpr std::int32_t undefined_integer = -99999;

/// How one sort column's values are read and compared in this computation.
struct ResolvedColumn {
    QVX_DBO_ColumnProp column;
    // The dim as reduced by kind_of: -22 is compared as text, the others by value.
    int kind;
    bool ascending;
    bool absolute;
};

// Dims -24, -23 and -21 are sorted like dim 0; any other dim keeps its own comparison.
int kind_of(int dim) {
    return dim == -24 || dim == -23 || dim == -21 ? 0 : dim;
}

}  // namespace

// The sort view copies no rows. It keeps a permutation: sorted_ leads from a shown line to the
// reference's line, and inverse_ leads back. Both are empty when nothing is sorted, and lines then
// map to themselves. sizeLines computes them on demand.
QVX_DBO_ResultSort::QVX_DBO_ResultSort(QVX_DBO_Result* reference) : QVX_DBO_Result(reference) {}

QVX_DBO_ResultSort::~QVX_DBO_ResultSort() = default;

void QVX_DBO_ResultSort::setReferenceResult(QVX_DBO_Result* reference) {
    const int before = updateNoResult();
    QVX_DBO_Result::setReferenceResult(reference);
    if (updateNoResult() != before) {
        // The sort columns were chosen for the old reference, so all of them go.
        clearColumn(-1);
    }
}

int QVX_DBO_ResultSort::sizeLines() {
    // Asked first, because counting the lines below can raise the update number compared next.
    const int lines = QVX_DBO_Result::sizeLines();
    if (updateNoResult() != seenUpdateNoResult_) {
        seenUpdateNoResult_ = updateNoResult();
        resetLocalData();
    }
    if (lines_ >= 0 && valid_) {
        return lines_;
    }
    valid_ = true;
    sorted_.clear();
    inverse_.clear();
    // While this is -1, lineToRef returns its argument, so sort_lines reads the values in the
    // reference's order.
    lines_ = -1;
    if (!columns_.empty()) {
        sort_lines(lines);
    }
    lines_ = lines;
    return lines;
}

void QVX_DBO_ResultSort::sort_lines(int lines) {
    std::vector<ResolvedColumn> resolved;
    // Sort columns that no longer exist are removed for good; the rest are resolved in their
    // order, which is also their priority.
    std::erase_if(columns_, [&](const SortColumn& sort) {
        const QVX_DBO_ColumnProp* column = getProp(sort.id);
        if (!column) {
            return true;  // the column went with a change below
        }
        resolved.push_back({*column, kind_of(column->getDim()), (sort.mode & ascending_bit) != 0,
                            (sort.mode & absolute_bit) != 0});
        return false;
    });
    if (resolved.empty()) {
        // sorted_ stays empty, which leaves the lines in the reference's order.
        return;
    }
    const std::size_t width = resolved.size();
    std::vector<dboReadVal> keys(static_cast<std::size_t>(lines) * width);
    std::vector<std::string> texts(static_cast<std::size_t>(lines) * width);
    for (int line = 0; line < lines; ++line) {
        for (std::size_t at = 0; at < width; ++at) {
            const ResolvedColumn& sort = resolved[at];
            const std::size_t slot = static_cast<std::size_t>(line) * width + at;
            if (sort.kind == -22) {
                texts[slot] = qvx::dbo::views::cell_text(*this, line, sort.column);
                continue;
            }
            dboReadVal value = getValue(line, sort.column);
            // Tested before the absolute case, so the marker is not turned into an ordinary
            // magnitude.
            if (qvx::dbo::views::holds_integers(sort.column.getDim()) && value.integer() == undefined_integer) {
                value = dboReadVal::undefined();  // shown as "-", as the undefined float is
            } else if (sort.absolute && !value.is_undefined()) {
                value = qvx::dbo::views::magnitude(value, sort.kind);  // an undefined value stays after all others
            }
            keys[slot] = value;
        }
    }
    const auto order_of = [&](const ResolvedColumn& sort, std::size_t slot_a, std::size_t slot_b) {
        if (sort.kind == -22) {
            return qvx::dbo::views::compare_texts(texts[slot_a], texts[slot_b]);
        }
        if (sort.absolute && sort.kind == 0) {
            return qvx::dbo::views::compare_magnitudes(keys[slot_a], keys[slot_b]);
        }
        return qvx::dbo::views::compare_for_sort(keys[slot_a], keys[slot_b], sort.kind);
    };
    const auto precedes = [&](int a, int b) {
        for (std::size_t at = 0; at < width; ++at) {
            const ResolvedColumn& sort = resolved[at];
            const std::size_t slot_a = static_cast<std::size_t>(a) * width + at;
            const std::size_t slot_b = static_cast<std::size_t>(b) * width + at;
            const int order = order_of(sort, slot_a, slot_b);
            if (order != 0) {
                // The first column that differs decides; later ones count only among equals.
                return sort.ascending ? order < 0 : order > 0;
            }
        }
        return false;
    };
    sorted_.resize(static_cast<std::size_t>(lines));
    std::iota(sorted_.begin(), sorted_.end(), 0);
    // Lines equal in all sort columns keep the reference's order, because the sort is stable.
    std::stable_sort(sorted_.begin(), sorted_.end(), precedes);
    inverse_.resize(sorted_.size());
    for (std::size_t position = 0; position < sorted_.size(); ++position) {
        // For example, sorted_ {2, 0, 1} gives inverse_ {1, 2, 0}.
        inverse_[static_cast<std::size_t>(sorted_[position])] = static_cast<int>(position);
    }
}

const dboReadVal* QVX_DBO_ResultSort::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    // The range is checked here only once a size is known; before that the line goes to the
    // reference unchanged.
    if (lines_ >= 0 && (line < 0 || line >= lines_)) {
        return nullptr;
    }
    return QVX_DBO_Result::getValuePt(lineToRef(line), column);
}

int QVX_DBO_ResultSort::lineToRef(int line) const {
    if (lines_ < 0) {
        return line;
    }
    if (line < 0 || line >= lines_) {
        return -1;
    }
    return sorted_.empty() ? line : sorted_[static_cast<std::size_t>(line)];
}

int QVX_DBO_ResultSort::lineFromRef(int line) const {
    if (lines_ < 0) {
        return line;
    }
    if (line < 0 || line >= lines_) {
        return -1;
    }
    return inverse_.empty() ? line : inverse_[static_cast<std::size_t>(line)];
}

// Answers 0 for a new sort column, -1 for a changed mode, 2 when nothing changes and 3 for an
// unknown column. A new one goes last and so has the lowest priority; a changed one keeps its
// place. Mode 0, which negative modes become, sorts descending by signed value.
int QVX_DBO_ResultSort::addColumn(const strcColumnId& id, int mode) {
    mode = std::max(mode, 0);
    const auto found = std::find_if(columns_.begin(), columns_.end(), [&](const SortColumn& sort) {
        const QVX_DBO_ColumnProp* column = getProp(sort.id);
        return (column ? column->getColumnId() : sort.id).matches(id);
    });
    int answer;
    if (found != columns_.end()) {
        if (found->mode == mode) {
            return 2;
        }
        found->mode = mode;
        answer = -1;
    } else {
        const QVX_DBO_ColumnProp* column = getProp(id);
        if (!column) {
            return 3;
        }
        columns_.push_back({column->getColumnId(), mode});
        answer = 0;
    }
    increaseUpdateNoResult();
    resetLocalData();
    return answer;
}

// A negative index removes all sort columns, and one past the end removes none. The count returned
// is 0 exactly when the update number was left alone.
int QVX_DBO_ResultSort::clearColumn(int index) {
    if (columns_.empty()) {
        return 0;
    }
    int removed;
    if (index < 0 || (index == 0 && columns_.size() == 1)) {
        removed = static_cast<int>(columns_.size());
        columns_.clear();
    } else if (index < static_cast<int>(columns_.size())) {
        columns_.erase(columns_.begin() + index);
        removed = 1;
    } else {
        return 0;
    }
    increaseUpdateNoResult();
    resetLocalData();
    return removed;
}

// A negative index asks for all sort columns; mode then ends up with that of the last one found.
// Columns missing from the reference are skipped but not removed.
int QVX_DBO_ResultSort::getColumn(int index, std::list<strcColumnId>* ids, int* mode) {
    if (ids) ids->clear();
    if (mode) *mode = 0;
    int given = 0;
    for (int at = 0; at < static_cast<int>(columns_.size()); ++at) {
        if (index >= 0 && at != index) {
            continue;
        }
        const SortColumn& sort = columns_[static_cast<std::size_t>(at)];
        const QVX_DBO_ColumnProp* column = getProp(sort.id);
        if (!column) {
            continue;
        }
        if (ids) ids->push_back(column->getColumnId());
        if (mode) *mode = sort.mode;
        ++given;
    }
    return given;
}

int QVX_DBO_ResultSort::checkColumn() {
    // Gives 1 if the first sort column still exists, otherwise 0.
    return getColumn(0, nullptr, nullptr);
}

bool QVX_DBO_ResultSort::isSortActive() {
    // Brings the order up to date first, which may also remove vanished sort columns. With 0 lines
    // sorted_ is empty even though sorting is active, hence the extra test.
    sizeLines();
    return !columns_.empty() && lines_ >= 0 && (!sorted_.empty() || lines_ == 0);
}

void QVX_DBO_ResultSort::resetLocalData() {
    QVX_DBO_Result::resetLocalData();
    // Only the flag falls here; the previous order keeps answering lineToRef and lineFromRef until
    // sizeLines computes a new one.
    valid_ = false;
}
