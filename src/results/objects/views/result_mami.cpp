// The extreme-value view.

#include "qvx/dbo/result_mami.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

#include "views/packed_index.h"
#include "views/value_order.h"

namespace {

using qvx::dbo::views::compare_texts;
using qvx::dbo::views::compare_values;

constexpr int text_buffer = 256;
constexpr int label_characters = 17;
constexpr int kind_order[] = {QVX_DBO_ResultMami::smallest, QVX_DBO_ResultMami::largest,
                              QVX_DBO_ResultMami::smallest_magnitude, QVX_DBO_ResultMami::largest_magnitude};

const char* label_word(int kind) {
    switch (kind) {
        case QVX_DBO_ResultMami::largest:
            return "max";
        case QVX_DBO_ResultMami::smallest:
            return "min";
        case QVX_DBO_ResultMami::largest_magnitude:
            return "|max|";
        default:
            return "|min|";
    }
}

int value_kind(int dim) {
    return dim == -21 || dim == -23 || dim == -24 ? 0 : dim;
}

/// A value read from a cell: a number in its first 32 bits, or a text.
struct Value {
    dboReadVal cell;
    std::string text;
};

int compare(const Value& a, const Value& b, int dim) {
    return dim == -22 ? compare_texts(a.text, b.text) : compare_values(a.cell, b.cell, dim);
}

/// The text of a text cell.
std::string cell_text(QVX_DBO_Result& source, int line, const QVX_DBO_ColumnProp& column) {
    std::vector<char> text(static_cast<std::size_t>(std::max(column.getLenVal() * 2, 1)) + 1, '\0');
    source.getValueText(text.data(), static_cast<int>(text.size()), line, column);
    return text.data();
}

struct Candidate {
    Value value;
    int line;
};

/// The magnitude of a defined numeric cell; the least integer stays as it is.
dboReadVal magnitude(const dboReadVal& cell, int dim) {
    if (dim == 0) {
        const std::int32_t integer = cell.integer();
        return dboReadVal::of_integer(integer == INT32_MIN ? integer : std::abs(integer));
    }
    return dim >= -13 ? dboReadVal::of_real(std::fabs(cell.real())) : cell;
}

/// Whether a value on a line is a better extreme than a kept one, given the order of the two values: the more
/// extreme value, of equal ones the earlier line.
bool better(int order, int line, int kept_line, bool minimum) {
    if (order != 0) {
        return minimum ? order < 0 : order > 0;
    }
    return line < kept_line;
}

/// Whether a value on a line is a better extreme than a kept candidate.
bool better(const Value& value, int line, const Candidate& kept, int dim, bool minimum) {
    return better(compare(value, kept.value, dim), line, kept.line, minimum);
}

/// The best lines of one entry in one group, best first. Once as many are kept as asked, the cell and line
/// of the last of them are also held here, so that a number no better than it, as most are, is turned away
/// after one read.
struct Kept {
    std::vector<Candidate> lines;
    dboReadVal last_cell;
    int last_line = -1;  ///< -1 while fewer lines are kept than asked
};

/// Puts the value of `line` among the `count` best lines kept.
void insert(Kept& kept, const Value& value, int line, int dim, bool minimum, std::size_t count) {
    std::vector<Candidate>& lines = kept.lines;
    const auto place = std::find_if(lines.begin(), lines.end(), [&](const Candidate& other) {
        return better(value, line, other, dim, minimum);
    });
    lines.insert(place, Candidate{value, line});
    if (lines.size() > count) {
        lines.pop_back();
    }
    if (lines.size() == count) {
        kept.last_cell = lines.back().value.cell;
        kept.last_line = lines.back().line;
    }
}

/// Takes the text of `line` among the `count` best lines kept.
void keep_text(Kept& kept, const Value& value, int line, bool minimum, std::size_t count) {
    if (kept.lines.size() < count || better(value, line, kept.lines.back(), -22, minimum)) {
        insert(kept, value, line, -22, minimum, count);
    }
}

// Out of line: making a candidate makes a string, which the test for every line has no need of.
void insert_number(Kept& kept, dboReadVal cell, int line, int dim, bool minimum, std::size_t count) {
    insert(kept, Value{cell, {}}, line, dim, minimum, count);
}

/// Takes the defined number of `line` among the `count` best lines kept; inline, as it runs for every line.
inline void keep_number(Kept& kept, dboReadVal cell, int line, int dim, bool minimum, std::size_t count) {
    if (kept.last_line < 0 || better(compare_values(cell, kept.last_cell, dim), line, kept.last_line, minimum)) {
        insert_number(kept, cell, line, dim, minimum, count);
    }
}

}  // namespace

/// An entry as one computation reads it.
struct QVX_DBO_ResultMami::Resolved {
    QVX_DBO_ColumnProp column;
    int dim;
    bool minimum;
    bool absolute;
    bool reads;  ///< reads the cell itself rather than taking the value the entry before read
    std::size_t count;
};

QVX_DBO_ResultMami::QVX_DBO_ResultMami(QVX_DBO_Result* reference) : QVX_DBO_ResultProp(reference) {}

QVX_DBO_ResultMami::~QVX_DBO_ResultMami() = default;

void QVX_DBO_ResultMami::setReferenceResult(QVX_DBO_Result* reference) {
    const int before = updateNoResult();
    QVX_DBO_ResultProp::setReferenceResult(reference);
    if (updateNoResult() != before) {
        clearColumn(-1);
    }
}

int QVX_DBO_ResultMami::sizeLines() {
    const int lines = QVX_DBO_ResultProp::sizeLines();
    if (updateNoResult() != seenUpdateNoResult_) {
        seenUpdateNoResult_ = updateNoResult();
        resetLocalData();
    }
    if (total_ >= 0 && valid_) {
        return total_;
    }
    valid_ = true;
    lines_.clear();
    fromReference_.clear();
    computed_ = false;
    total_ = -1;  // lines map one to one while the cells are read
    referenceLines_ = lines;
    if (!entries_.empty() && lines > 0) {
        compute(lines);
    }
    total_ = computed_ ? static_cast<int>(lines_.size()) : lines;
    if (computed_ && total_ > 0) {
        add_label_column();
    }
    return total_;
}

void QVX_DBO_ResultMami::compute(int lines) {
    std::vector<Resolved> entries;
    std::erase_if(entries_, [&](const Entry& entry) {
        const QVX_DBO_ColumnProp* column = getProp(entry.id);
        if (!column) {
            return true;  // the column went with a change below
        }
        const bool absolute = entry.kind == largest_magnitude || entry.kind == smallest_magnitude;
        const bool same_column = !entries.empty() && entries.back().column.getColumnId().matches(column->getColumnId());
        const int dim = value_kind(column->getDim());
        const bool reads = !same_column || (dim != -22 && entries.back().absolute != absolute);
        entries.push_back({*column, dim, entry.kind == smallest || entry.kind == smallest_magnitude, absolute, reads,
                           static_cast<std::size_t>(std::max(entry.count, 1))});
        return false;
    });
    std::vector<QVX_DBO_ColumnProp> references;
    std::erase_if(references_, [&](const ReferenceColumn& reference) {
        const QVX_DBO_ColumnProp* column = getProp(reference.id);
        if (column) {
            references.push_back(*column);
        }
        return !column;
    });
    if (entries.empty()) {
        return;
    }
    // While computing, this view shows the reference's lines one to one: its cells are the reference's.
    QVX_DBO_Result& source = *getReferenceResult();
    const auto read_into = [&](Value& value, int line, const QVX_DBO_ColumnProp& column, int dim) {
        if (dim == -22) {
            value.text = cell_text(source, line, column);
        } else {
            value.cell = source.getValue(line, column);
            value.text.clear();
        }
    };
    const auto read = [&](int line, const QVX_DBO_ColumnProp& column, int dim) {
        Value value;
        read_into(value, line, column, dim);
        return value;
    };
    const auto key_less = [&](const std::vector<Value>& a, const std::vector<Value>& b) {
        for (std::size_t at = 0; at < references.size(); ++at) {
            const int order = compare(a[at], b[at], value_kind(references[at].getDim()));
            if (order != 0) {
                return order < 0;
            }
        }
        return false;
    };
    // The lines kept for entry `at` of group `g` are kept[g * entries.size() + at], best first.
    std::vector<int> first_lines;
    std::vector<Kept> kept;
    std::vector<int> reference_dims;
    for (const QVX_DBO_ColumnProp& reference : references) {
        reference_dims.push_back(value_kind(reference.getDim()));
    }
    const auto group_key = [&](int line) {
        std::vector<Value> key;
        for (std::size_t at = 0; at < references.size(); ++at) {
            key.push_back(read(line, references[at], reference_dims[at]));
        }
        return key;
    };
    // Up to two numeric reference columns make one packed number per group, found in a hash map; other keys
    // go into an ordered map.
    const auto packed = [&](int line) {
        return qvx::dbo::views::packed_key(reference_dims,
                                           [&](std::size_t at) { return source.getValue(line, references[at]); });
    };
    const bool packing = qvx::dbo::views::packable(reference_dims);
    qvx::dbo::views::PackedIndex packed_groups;
    std::map<std::vector<Value>, std::size_t, decltype(key_less)> keyed_groups(key_less);
    dboReadVal cell;   // the number the entry before read
    Value text;        // the text the entry before read
    for (int line = 0; line < lines; ++line) {
        const std::size_t group_index =
            packing ? packed_groups.index_of(packed(line))
                    : keyed_groups.try_emplace(group_key(line), first_lines.size()).first->second;
        if (group_index == first_lines.size()) {
            first_lines.push_back(line);
            kept.resize(kept.size() + entries.size());
        }
        Kept* group_kept = &kept[group_index * entries.size()];
        for (std::size_t at = 0; at < entries.size(); ++at) {
            const Resolved& entry = entries[at];
            if (entry.dim == -22) {
                if (entry.reads) {
                    text.text = cell_text(source, line, entry.column);
                }
                keep_text(group_kept[at], text, line, entry.minimum, entry.count);
                continue;
            }
            if (entry.reads) {
                cell = source.getValue(line, entry.column);
                if (entry.absolute && !cell.is_undefined()) {
                    cell = magnitude(cell, entry.dim);
                }
            }
            if (!cell.is_undefined()) {  // undefined cells take no part
                keep_number(group_kept[at], cell, line, entry.dim, entry.minimum, entry.count);
            }
        }
    }
    std::vector<std::size_t> group_order(first_lines.size());
    std::iota(group_order.begin(), group_order.end(), std::size_t{0});
    if (!references.empty()) {
        std::vector<std::vector<Value>> keys;
        for (const int line : first_lines) {
            keys.push_back(group_key(line));
        }
        // A stable sort stays within the groups also when NaN keys leave the order without a strict weak form.
        std::stable_sort(group_order.begin(), group_order.end(),
                  [&](std::size_t a, std::size_t b) { return key_less(keys[a], keys[b]); });
    }
    fromReference_.assign(static_cast<std::size_t>(lines), -1);
    for (const std::size_t group_index : group_order) {
        const Kept* group_kept = &kept[group_index * entries.size()];
        for (std::size_t at = 0; at < entries.size(); ++at) {
            for (std::size_t rank = 0; rank < group_kept[at].lines.size(); ++rank) {
                const int reference = group_kept[at].lines[rank].line;
                fromReference_[static_cast<std::size_t>(reference)] = static_cast<int>(lines_.size());
                lines_.push_back({reference, at, static_cast<int>(rank)});
            }
        }
    }
    computed_ = true;
}

void QVX_DBO_ResultMami::add_label_column() {
    const QVX_DBO_ColumnProp* first = getProp(entries_.front().id);
    if (!first) {
        return;
    }
    strcColumnId id{first->getItemId(), this};
    id.itemId.setItemKey("__extr");
    if (labelId_.result && getProp(labelId_) && labelId_.itemId == id.itemId) {
        return;
    }
    labelId_ = id;
    ColumnMap visible;
    sizeColumns(true, &visible);
    int lowest = 1000000;
    for (const auto& [column_id, column] : visible) {
        lowest = std::min(lowest, column->getOutputOrder());
    }
    int order = lowest <= 1 ? 0 : lowest - 1;
    for (const ReferenceColumn& reference : references_) {
        if (const QVX_DBO_ColumnProp* column = getProp(reference.id); column && column->getOutputOrder() > order) {
            order = column->getOutputOrder() + 1;
        }
    }
    QVX_DBO_ColumnProp label(labelId_, 0, label_characters, 0, 0, -10000000, 2);
    label.setDim(-22);
    label.setOutputOrder(order);
    label.setLangua(first->getLangua());
    label.setShortNameDef("Extr");
    label.setLongNameDef("|0:Extremwerte |1:Extremal values");
    label.setRepeat(true);
    label.setAlign(1);
    setProp(label);
}

QString QVX_DBO_ResultMami::label_text(int line) const {
    if (!computed_ || line < 0 || line >= static_cast<int>(lines_.size())) {
        return {};
    }
    const ViewLine& view_line = lines_[static_cast<std::size_t>(line)];
    if (view_line.entry >= entries_.size()) {
        return {};  // the entry went after the computation: nothing to name until the next one
    }
    QString text = label_word(entries_[view_line.entry].kind);
    if (view_line.rank > 0) {
        text += QString("(%1)").arg(view_line.rank);
    }
    const QVX_DBO_ColumnProp* column = getProp(entries_[view_line.entry].id);
    return text + " " + (column ? column->getShortName() : QString());
}

const dboReadVal* QVX_DBO_ResultMami::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    const strcColumnId& id = column.getColumnId();
    if (labelId_.result && id.itemId == labelId_.itemId &&
        (!id.result || id.result == labelId_.result)) {
        // The label column's value length is counted in words; the cell holds that many, text cut at 17.
        labelCell_.assign(static_cast<std::size_t>(label_characters), dboReadVal{});
        const QByteArray text = label_text(line).toLatin1().left(label_characters);
        std::memcpy(labelCell_.data(), text.constData(), static_cast<std::size_t>(text.size()));
        return labelCell_.data();
    }
    if (total_ >= 0 && computed_) {
        if (line < 0 || line >= total_) {
            return nullptr;
        }
        line = lines_[static_cast<std::size_t>(line)].reference;
    } else if (total_ >= 0 && (line < 0 || line >= total_)) {
        return nullptr;
    }
    return QVX_DBO_ResultProp::getValuePt(line, column);
}

int QVX_DBO_ResultMami::lineToRef(int line) const {
    if (total_ < 0) {
        return line;
    }
    if (line < 0 || line >= total_) {
        return -1;
    }
    return computed_ ? lines_[static_cast<std::size_t>(line)].reference : line;
}

int QVX_DBO_ResultMami::lineFromRef(int line) const {
    if (total_ < 0) {
        return line;
    }
    if (line < 0 || line >= referenceLines_) {
        return -1;
    }
    return computed_ ? fromReference_[static_cast<std::size_t>(line)] : line;
}

int QVX_DBO_ResultMami::addColumn(const strcColumnId& id, int kinds, int count) {
    const QVX_DBO_ColumnProp* column = getProp(id);
    if (!column) {
        return 2;
    }
    count = std::max(count, 1);
    bool added = false;
    bool changed = false;
    for (const int kind : kind_order) {
        if (!(kinds & kind)) {
            continue;
        }
        const auto existing = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.kind == kind && entry.id.matches(column->getColumnId());
        });
        if (existing == entries_.end()) {
            entries_.push_back({column->getColumnId(), kind, count});
            added = true;
        } else if (existing->count != count) {
            existing->count = count;
            changed = true;
        }
    }
    if (!added && !changed) {
        return 3;
    }
    increaseUpdateNoResult();
    resetLocalData();
    return added ? 0 : -1;
}

int QVX_DBO_ResultMami::clearColumn(int index) {
    int removed = 0;
    if (index < 0 || (index == 0 && entries_.size() == 1)) {
        removed = static_cast<int>(entries_.size());
        entries_.clear();
    } else if (index < static_cast<int>(entries_.size())) {
        entries_.erase(entries_.begin() + index);
        removed = 1;
    }
    if (entries_.empty() && labelId_.result && delProp(labelId_) == 0) {
        ++removed;
    }
    if (removed > 0) {
        increaseUpdateNoResult();
        resetLocalData();
    }
    return removed;
}

int QVX_DBO_ResultMami::getColumn(int index, std::list<strcColumnId>* ids, int* kind, int* count) const {
    if (ids) ids->clear();
    if (kind) *kind = 0;
    if (count) *count = 0;
    int given = 0;
    for (int at = 0; at < static_cast<int>(entries_.size()); ++at) {
        if (index >= 0 && at != index) {
            continue;
        }
        const Entry& entry = entries_[static_cast<std::size_t>(at)];
        if (ids) ids->push_back(entry.id);
        if (kind) *kind = entry.kind;
        if (count) *count = entry.count;
        ++given;
    }
    return given;
}

int QVX_DBO_ResultMami::checkColumn() const {
    return entries_.empty() ? 0 : 1;
}

int QVX_DBO_ResultMami::addColRef(const strcColumnId& id, float value) {
    const QVX_DBO_ColumnProp* column = getProp(id);
    if (!column) {
        return 2;
    }
    const auto existing = std::find_if(references_.begin(), references_.end(), [&](const ReferenceColumn& reference) {
        return reference.id.matches(column->getColumnId());
    });
    if (existing != references_.end()) {
        existing->value = value;
        return -1;
    }
    references_.push_back({column->getColumnId(), value});
    increaseUpdateNoResult();
    resetLocalData();
    return 0;
}

int QVX_DBO_ResultMami::getColRef(int index, std::list<strcColumnId>* ids, float* value) const {
    if (ids) ids->clear();
    if (value) *value = 0.0f;
    int given = 0;
    for (int at = 0; at < static_cast<int>(references_.size()); ++at) {
        if (index >= 0 && at != index) {
            continue;
        }
        if (ids) ids->push_back(references_[static_cast<std::size_t>(at)].id);
        if (value) *value = references_[static_cast<std::size_t>(at)].value;
        ++given;
    }
    return given;
}

bool QVX_DBO_ResultMami::isMamiActive() {
    sizeLines();
    return computed_;
}

void QVX_DBO_ResultMami::resetLocalData() {
    QVX_DBO_ResultProp::resetLocalData();
    valid_ = false;
}
