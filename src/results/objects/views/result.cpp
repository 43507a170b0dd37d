// The result view base: forwarding to the reference, refreshing by update numbers and the output columns.

#include "qvx/dbo/result.h"

#include <algorithm>
#include <atomic>

namespace {

// A result view forwards lines, columns and cells to the view it refers to, so views stack into a
// chain that ends at one without a reference. sizeLines goes down this chain first and then raises
// the view's own update numbers where those of the reference have moved, which is how a change
// below reaches the views above. initOutput turns the visible columns into a sorted list for
// access by index. That list holds pointers into the stack, so it is dropped or refused once a
// column number below has changed.
std::uint64_t next_creation_number() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

// A missing result on either side acts as a wildcard: item 5 without a result matches item 5 of
// any view, while item 5 of two different views does not match.
bool strcColumnId::matches(const strcColumnId& other) const {
    return itemId == other.itemId && (result == other.result || !result || !other.result);
}

// Orders by item and then by the creation number of the view, so the order does not depend on
// addresses. When a result is missing, neither id is less than the other, so a lookup by item
// alone can find a column.
bool operator<(const strcColumnId& a, const strcColumnId& b) {
    if (a.itemId < b.itemId) return true;
    if (b.itemId < a.itemId) return false;
    if (!a.result || !b.result) return false;
    return a.result->creationNumber() < b.result->creationNumber();
}

QVX_DBO_Result::QVX_DBO_Result(QVX_DBO_Result* reference)
    : reference_(reference), creationNumber_(next_creation_number()) {}

QVX_DBO_Result::~QVX_DBO_Result() = default;

void QVX_DBO_Result::setReferenceResult(QVX_DBO_Result* reference) {
    if (!reference_ && !reference) {
        return;
    }
    // Setting the reference the view already has counts as a change too; only null after null
    // leaves the numbers alone.
    increaseUpdateNoResult();
    increaseUpdateNoColumns();
    outputValid_ = false;
    resetLocalData();
    reference_ = reference;
}

const QVX_DBO_ColumnProp* QVX_DBO_Result::getProp(const strcColumnId& id) const {
    return reference_ ? reference_->getProp(id) : nullptr;
}

int QVX_DBO_Result::sizeLines() {
    if (!reference_) {
        return 0;
    }
    // The reference has to count its lines before its numbers are compared, because that call is
    // what brings them up to date. Compared earlier, a change below would stay hidden until the
    // next call.
    const int lines = reference_->sizeLines();
    if (reference_->updateNoResult() != seenUpdateNoResult_) {
        increaseUpdateNoResult();
        seenUpdateNoResult_ = reference_->updateNoResult();
    }
    if (reference_->updateNoColumns() != seenUpdateNoColumns_) {
        increaseUpdateNoColumns();
        seenUpdateNoColumns_ = reference_->updateNoColumns();
        output_.clear();  // its properties may be gone with the change
        outputValid_ = false;
    }
    return lines;
}

int QVX_DBO_Result::sizeColumns(bool visibleOnly, ColumnMap* columns) const {
    return reference_ ? reference_->sizeColumns(visibleOnly, columns) : 0;
}

const dboReadVal* QVX_DBO_Result::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    return reference_ ? reference_->getValuePt(line, column) : nullptr;
}

dboCellRun QVX_DBO_Result::getCellRun(int line, const QVX_DBO_ColumnProp& column) {
    static const dboReadVal undefined = dboReadVal::undefined();
    const dboReadVal* cell = getValuePt(line, column);
    // A run of one cell with stride 0, which fits whatever line mapping getValuePt applies. The
    // shared undefined cell replaces a null pointer, so the run is never empty.
    return {cell ? cell : &undefined, 0, 1};
}

int QVX_DBO_Result::initOutput() {
    // Runs before the check of the list, since it may clear the list when columns below have
    // changed.
    const int lines = sizeLines();
    if (!output_.empty() && outputValid_ && !outputOutdated()) {
        return static_cast<int>(output_.size());
    }
    output_.clear();
    outputValid_ = true;
    ColumnMap columns;
    sizeColumns(true, &columns);
    if (columns.empty()) {
        return 0;
    }
    for (const auto& [id, column] : columns) {
        output_.push_back(column);
    }
    // Columns with the same output order stay in the order of the column map.
    std::stable_sort(output_.begin(), output_.end(), [](const QVX_DBO_ColumnProp* a, const QVX_DBO_ColumnProp* b) {
        return a->getOutputOrder() < b->getOutputOrder();
    });
    // The column numbers of the views below, nearest first, for outputOutdated to compare with
    // later.
    outputSeen_.clear();
    for (const QVX_DBO_Result* below = reference_; below; below = below->reference_) {
        outputSeen_.push_back(below->updateNoColumns());
    }
    const int count = static_cast<int>(output_.size());
    // A newly built list gives its size negated when there are no lines: three visible columns
    // return 3 with lines and -3 without.
    return lines < 1 ? -count : count;
}

bool QVX_DBO_Result::outputOutdated() const {
    std::size_t at = 0;
    for (const QVX_DBO_Result* below = reference_; below; below = below->reference_, ++at) {
        if (at >= outputSeen_.size() || below->updateNoColumns() != outputSeen_[at]) {
            return true;
        }
    }
    // Catches a chain that has become shorter than when the list was built; a longer one already
    // returned inside the loop.
    return at != outputSeen_.size();
}

// Gives null once the list is outdated, as its pointers may then lead to properties that are gone.
// Indexes work again after the next initOutput.
const QVX_DBO_ColumnProp* QVX_DBO_Result::getOutputProp(int index) const {
    if (index < 0 || index >= static_cast<int>(output_.size()) || outputOutdated()) {
        return nullptr;
    }
    return output_[static_cast<std::size_t>(index)];
}

// An id without a result finds the first output column of its item, through the wildcard in
// matches.
int QVX_DBO_Result::getOutputIndex(const strcColumnId& id) const {
    if (outputOutdated()) {
        return -1;
    }
    const auto found = std::find_if(output_.begin(), output_.end(),
                                    [&](const QVX_DBO_ColumnProp* column) { return column->getColumnId().matches(id); });
    return found == output_.end() ? -1 : static_cast<int>(found - output_.begin());
}

int QVX_DBO_Result::lineFromRef(int line) const {
    return line;
}

int QVX_DBO_Result::lineToRef(int line) const {
    return line;
}

bool QVX_DBO_Result::checkForUpdate(bool reset) {
    return reference_ ? reference_->checkForUpdate(reset) : false;
}

int QVX_DBO_Result::funct(void* /*data*/) {
    return 0;
}

void QVX_DBO_Result::resetLocalData() {
    // The list points at properties of the views of the stack, which may be gone once they changed.
    output_.clear();
    outputValid_ = false;
}

dboReadVal QVX_DBO_Result::getValue(int line, int outputIndex) {
    const QVX_DBO_ColumnProp* column = getOutputProp(outputIndex);
    if (!column) {
        return dboReadVal::undefined();
    }
    // The read works on a copy, so the property stays intact even if the read changes the view
    // that owns it.
    const QVX_DBO_ColumnProp copy(*column);
    return getValue(line, copy);
}

void QVX_DBO_Result::getValueText(char* buffer, int length, int line, const QVX_DBO_ColumnProp& column) {
    if (!buffer) {
        return;
    }
    column.getValueText(buffer, length, getValuePt(line, column));
}

void QVX_DBO_Result::getValueText(char* buffer, int length, int line, int outputIndex) {
    const QVX_DBO_ColumnProp* column = getOutputProp(outputIndex);
    if (!column) {
        // An index without a column leaves an empty text, so the caller does not read what the
        // buffer held before.
        if (buffer && length > 0) {
            buffer[0] = '\0';
        }
        return;
    }
    getValueText(buffer, length, line, *column);
}
