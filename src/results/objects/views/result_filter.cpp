// The filter view.

#include "qvx/dbo/result_filter.h"

#include <algorithm>

// The view shows the lines of its reference that its filters let through. sizeLines chooses them
// again when the result number has moved or the local data were reset, and lineToRef and
// lineFromRef translate between the two numberings from that choice. keptCount_ is negative until
// lines have been chosen and while the filters run, and lines then map one to one. An empty kept_
// with a count above zero means that all lines are shown.
QVX_DBO_ResultFilter::QVX_DBO_ResultFilter(QVX_DBO_Result* reference) : QVX_DBO_Result(reference) {}

QVX_DBO_ResultFilter::~QVX_DBO_ResultFilter() = default;

void QVX_DBO_ResultFilter::setReferenceResult(QVX_DBO_Result* reference) {
    const int before = updateNoResult();
    QVX_DBO_Result::setReferenceResult(reference);
    if (updateNoResult() != before) {
        resetLocalData();
    }
}

int QVX_DBO_ResultFilter::sizeLines() {
    const int reference_lines = QVX_DBO_Result::sizeLines();
    // Only the result number is compared, so a change of columns alone keeps the chosen lines.
    if (updateNoResult() != seenUpdateNoResult_) {
        seenUpdateNoResult_ = updateNoResult();
        valid_ = false;
    }
    if (keptCount_ >= 0 && valid_) {
        return keptCount_;
    }
    choose_lines(reference_lines);
    return keptCount_;
}

void QVX_DBO_ResultFilter::choose_lines(int referenceLines) {
    valid_ = true;
    referenceLines_ = referenceLines;
    kept_.clear();
    keptCount_ = -1;  // lines map one to one while the filters read them
    active_.clear();
    for (int position = 0; QVX_DBO_Filter* filter = filters_.find(&position, nullptr); ++position) {
        // A filter takes part only if it returns a positive number for this view.
        if (filter->setResult(this) > 0) {
            active_.add(filter);
        }
    }
    if (active_.empty()) {
        keptCount_ = referenceLines;
        return;
    }
    std::vector<int> passing;
    for (int line = 0; line < referenceLines; ++line) {
        // A positive answer drops the line; zero or less keeps it.
        if (active_.postCheck(line) <= 0) {
            passing.push_back(line);
        }
    }
    keptCount_ = static_cast<int>(passing.size());
    // The list is stored only for a real selection. Of 10 lines, 4 passing store 4 entries, while
    // 10 or 0 passing leave it empty and keptCount_ tells the two apart.
    if (keptCount_ > 0 && keptCount_ < referenceLines) {
        kept_ = std::move(passing);
    }
}

const dboReadVal* QVX_DBO_ResultFilter::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    const int count = keptCount_ < 0 ? referenceLines_ : keptCount_;
    if (keptCount_ >= 0 && (line < 0 || line >= count)) {
        return nullptr;
    }
    return QVX_DBO_Result::getValuePt(lineToRef(line), column);
}

int QVX_DBO_ResultFilter::lineToRef(int line) const {
    if (keptCount_ < 0) {
        return line;
    }
    if (line < 0 || line >= keptCount_) {
        return -1;
    }
    return kept_.empty() ? line : kept_[static_cast<std::size_t>(line)];
}

int QVX_DBO_ResultFilter::lineFromRef(int line) const {
    if (keptCount_ < 0) {
        return line;
    }
    // The count of zero is tested here because an empty kept_ would otherwise be read as one to
    // one.
    if (line < 0 || line >= referenceLines_ || keptCount_ == 0) {
        return -1;
    }
    if (kept_.empty()) {
        return line;
    }
    const auto found = std::lower_bound(kept_.begin(), kept_.end(), line);
    return found != kept_.end() && *found == line ? static_cast<int>(found - kept_.begin()) : -1;
}

void QVX_DBO_ResultFilter::setFilter(const QVX_DBO_FilterSet& filters) {
    const bool emptied = !filters_.empty();
    if (emptied) {
        filters_.clear();
    }
    const bool copied = !filters.empty();
    if (copied) {
        filters_ = filters;
    }
    // An empty set given to a view without filters changes nothing and does not make the views
    // above refresh.
    if (emptied || copied) {
        increaseUpdateNoResult();
        resetLocalData();
    }
}

int QVX_DBO_ResultFilter::getFilter(QVX_DBO_FilterSet* filters) {
    if (filters) {
        filters->clear();
        *filters = filters_;
    }
    return static_cast<int>(filters_.size());
}

// True only for a selection of some lines but not all; no line passing gives false. sizeLines runs
// first so that referenceLines_ is current.
bool QVX_DBO_ResultFilter::isFilterActive() {
    const int kept = sizeLines();
    return kept > 0 && kept < referenceLines_;
}

void QVX_DBO_ResultFilter::resetLocalData() {
    QVX_DBO_Result::resetLocalData();
    // The old selection keeps mapping lines until the next sizeLines.
    valid_ = false;
}
