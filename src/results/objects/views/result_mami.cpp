// The extreme-value view.

#include "qvx/dbo/result_mami.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

#include "views/column_reader.h"
#include "views/packed_index.h"
#include "views/value_order.h"

namespace {

using qvx::dbo::views::cell_text;
using qvx::dbo::views::ColumnReader;
using qvx::dbo::views::compare_defined;
using qvx::dbo::views::compare_magnitudes;
using qvx::dbo::views::compare_texts;
using qvx::dbo::views::compare_values;
using qvx::dbo::views::magnitude;

/// The lines read at a time: the cells of a run of every column read stay in the first-level cache.
constexpr int run_lines = 128;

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

/// The integer that an integer column shows as undefined, beside the undefined float of every column.
constexpr std::int32_t undefined_integer = -99999;

/// How an entry orders its values.
struct Ranking {
    int dim;
    bool minimum;
    std::size_t count;  ///< the lines to keep
    bool integers;      ///< the column holds integers, shown as undefined also as `undefined_integer`
    bool magnitudes;    ///< the cells are integers made `integer_magnitude`
};

int compare(const Value& a, const Value& b, int dim) {
    return dim == -22 ? compare_texts(a.text, b.text) : compare_values(a.cell, b.cell, dim);
}

int compare(const Value& a, const Value& b, const Ranking& ranking) {
    return ranking.magnitudes ? compare_magnitudes(a.cell, b.cell) : compare(a, b, ranking.dim);
}

struct Candidate {
    Value value;
    int line;
};

/// Whether a value on a line is a better extreme than a kept one, given the order of the two values: the more
/// extreme value, of equal ones the earlier line.
bool better(int order, int line, int kept_line, bool minimum) {
    if (order != 0) {
        return minimum ? order < 0 : order > 0;
    }
    return line < kept_line;
}

/// Whether a value on a line is a better extreme than a kept candidate.
bool better(const Value& value, int line, const Candidate& kept, const Ranking& ranking) {
    return better(compare(value, kept.value, ranking), line, kept.line, ranking.minimum);
}

/// The lines kept for one entry in one group, in no order: the best of them are its best lines. Once as many
/// are kept as asked, the one at that place (the bar) is the worst of those before it, and only better lines
/// join, after it; at twice as many the best are selected again. So a line is kept at a cost that does not
/// grow with the number asked, also where every line is better than the ones before.
using Kept = std::vector<Candidate>;

/// The bar of the lines kept for one entry in one group, held apart from them: the bars of all groups are small
/// enough to stay in the first-level cache, so that a number no better than its bar, as most are, is turned
/// away after one comparison.
struct Bar {
    dboReadVal cell;
    int line = -1;  ///< -1 while fewer lines are kept than asked
};

/// Puts the value of `line` among the lines kept, where it is better than the bar.
void insert(Kept& kept, Bar& bar, const Value& value, int line, const Ranking& ranking) {
    kept.push_back(Candidate{value, line});
    const std::size_t count = ranking.count;
    if (kept.size() != count && kept.size() != 2 * count) {
        return;
    }
    const auto last = kept.begin() + static_cast<std::ptrdiff_t>(count) - 1;
    std::nth_element(kept.begin(), last, kept.end(), [&](const Candidate& a, const Candidate& b) {
        return better(a.value, a.line, b, ranking);
    });
    kept.erase(last + 1, kept.end());
    bar = {kept.back().value.cell, kept.back().line};
}

/// The best `count` of the lines kept, best first.
void rank(Kept& kept, const Ranking& ranking) {
    std::sort(kept.begin(), kept.end(), [&](const Candidate& a, const Candidate& b) {
        return better(a.value, a.line, b, ranking);
    });
    if (kept.size() > ranking.count) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(ranking.count), kept.end());
    }
}

/// Takes the text of `line` among the best lines kept of a text entry.
void keep_text(Kept& kept, Bar& bar, const Value& value, int line, const Ranking& ranking) {
    if (bar.line < 0 || better(value, line, kept[ranking.count - 1], ranking)) {
        insert(kept, bar, value, line, ranking);
    }
}

// Out of line: making a candidate makes a string, which the test for every line has no need of.
void insert_number(Kept& kept, Bar& bar, dboReadVal cell, int line, const Ranking& ranking) {
    insert(kept, bar, Value{cell, {}}, line, ranking);
}

/// Group keys of a column of dimension 0 in the order of `compare_values`, with `undefined_integer`, shown as
/// "-", after every number among the undefined values, as the sort view orders it; undefined keys apart by
/// their bits, as the groups keep them apart.
int compare_integer_keys(const dboReadVal& a, const dboReadVal& b) {
    const bool none_a = a.is_undefined() || a.integer() == undefined_integer;
    const bool none_b = b.is_undefined() || b.integer() == undefined_integer;
    if (none_a || none_b) {
        return none_a && none_b ? qvx::dbo::views::detail::three_way(a.integer(), b.integer()) : (none_a ? 1 : -1);
    }
    return compare_values(a, b, 0);
}

/// Whether a cell takes no part in the extremes: an undefined value of its column, or a float that is not a
/// number, which would otherwise compare equal to every value and hide the real extremes.
bool takes_no_part(const dboReadVal& cell, const Ranking& ranking) {
    if (cell.is_undefined()) {
        return true;
    }
    if (ranking.dim == 0 || ranking.dim == -20) {
        return ranking.integers && cell.integer() == undefined_integer;
    }
    return std::isnan(cell.real());
}

/// Asks for cell `i` of `run`, so that it comes in from memory while other cells are worked on. The run is taken
/// by value: through a reference GCC 12 left the prefetch out of the loops made from a template.
inline void ask_for(dboCellRun run, std::size_t i) {
    if (i < static_cast<std::size_t>(run.count)) {
        __builtin_prefetch(run.cells + static_cast<std::ptrdiff_t>(i) * run.stride);
    }
}

/// How the cells of a numeric column take part in its extremes and compare, for each kind of number: floats,
/// integers and text words. Each loop over cells is made for one of them, so that it tests and compares a cell
/// in a few instructions.
struct FloatCells {
    static bool take_part(const dboReadVal& cell, const Ranking&) {
        return !cell.is_undefined() && !std::isnan(cell.real());
    }
    /// Of two numbers, neither of them NaN; -0.0 equals 0.0.
    static int order(const dboReadVal& a, const dboReadVal& b) {
        return qvx::dbo::views::detail::three_way(a.real(), b.real());
    }
};

struct IntegerCells {
    static bool take_part(const dboReadVal& cell, const Ranking& ranking) {
        return !cell.is_undefined() && !(ranking.integers && cell.integer() == undefined_integer);
    }
    static int order(const dboReadVal& a, const dboReadVal& b) {
        return qvx::dbo::views::detail::three_way(a.integer(), b.integer());
    }
};

/// Integers made `integer_magnitude`: a magnitude is never undefined, and the cells that take no part keep their
/// value.
struct MagnitudeCells {
    static bool take_part(const dboReadVal& cell, const Ranking& ranking) {
        return IntegerCells::take_part(cell, ranking);
    }
    static int order(const dboReadVal& a, const dboReadVal& b) {
        return qvx::dbo::views::detail::three_way(static_cast<std::uint32_t>(a.integer()),
                                                  static_cast<std::uint32_t>(b.integer()));
    }
};

struct WordCells {
    static bool take_part(const dboReadVal& cell, const Ranking& ranking) {
        return IntegerCells::take_part(cell, ranking);
    }
    static int order(const dboReadVal& a, const dboReadVal& b) { return compare_defined(a, b, -20); }
};

/// Takes the numbers of a run of lines from `first` on among the best lines kept: `cells` holds the values of
/// the run and `groups` the group of each line, whose lines are kept at its number times `stride` in `kept`
/// and `bars`. With each line one cell of `ahead`, the column's next run, is asked for. Out of line, so that
/// its loop keeps what it works with in registers.
template <class Cells>
[[gnu::noinline]] void keep_cells(dboCellRun cells, int first, std::span<const std::size_t> groups, std::size_t stride,
                                  Kept* kept, Bar* bars, Ranking ranking, dboCellRun ahead) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        ask_for(ahead, i);
        const dboReadVal cell = cells.cells[static_cast<std::ptrdiff_t>(i) * cells.stride];
        if (!Cells::take_part(cell, ranking)) {
            continue;
        }
        const int line = first + static_cast<int>(i);
        const std::size_t at = groups[i] * stride;
        if (bars[at].line < 0 || better(Cells::order(cell, bars[at].cell), line, bars[at].line, ranking.minimum)) {
            insert_number(kept[at], bars[at], cell, line, ranking);
        }
    }
}

/// `keep_cells` for the kind of number of `ranking`.
void keep_numbers(dboCellRun cells, int first, std::span<const std::size_t> groups, std::size_t stride, Kept* kept,
                  Bar* bars, Ranking ranking, dboCellRun ahead) {
    switch (ranking.dim) {
        case 0:
            return ranking.magnitudes
                       ? keep_cells<MagnitudeCells>(cells, first, groups, stride, kept, bars, ranking, ahead)
                       : keep_cells<IntegerCells>(cells, first, groups, stride, kept, bars, ranking, ahead);
        case -20:
            return keep_cells<WordCells>(cells, first, groups, stride, kept, bars, ranking, ahead);
        default:
            return keep_cells<FloatCells>(cells, first, groups, stride, kept, bars, ranking, ahead);
    }
}

}  // namespace

/// An entry as one computation reads it.
struct QVX_DBO_ResultMami::Resolved {
    QVX_DBO_ColumnProp column;
    Ranking ranking;
    bool absolute;
    bool reads;  ///< reads the cell itself rather than taking the value the entry before read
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
        const Ranking ranking{dim, entry.kind == smallest || entry.kind == smallest_magnitude,
                              static_cast<std::size_t>(std::max(entry.count, 1)),
                              qvx::dbo::views::holds_integers(column->getDim()), absolute && dim == 0};
        entries.push_back({*column, ranking, absolute, reads});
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
            const int dim = references[at].getDim();
            const int order =
                dim == 0 ? compare_integer_keys(a[at].cell, b[at].cell) : compare(a[at], b[at], value_kind(dim));
            if (order != 0) {
                return order < 0;
            }
        }
        return false;
    };
    // The lines kept for entry `at` of group `g` are kept[g * entries.size() + at], best first.
    std::vector<int> first_lines;
    std::vector<Kept> kept;
    std::vector<Bar> bars;  // beside `kept`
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
    const bool packing = qvx::dbo::views::packable(reference_dims);
    qvx::dbo::views::PackedIndex packed_groups;
    std::map<std::vector<Value>, std::size_t, decltype(key_less)> keyed_groups(key_less);
    std::vector<ColumnReader> key_readers;
    for (const QVX_DBO_ColumnProp& reference : references) {
        key_readers.emplace_back(source, reference);
    }
    std::vector<ColumnReader> entry_readers;
    for (const Resolved& entry : entries) {
        entry_readers.emplace_back(source, entry.column);
    }
    // Lines go in runs: first the group of each line of a run, then each entry over the whole run, so that each
    // step is a short loop over cells close at hand. An entry that reads no cells of its own takes the cells
    // the entry before read. Each loop over a column's cells also asks for the cells of the column's next run,
    // which so come in from memory while this one is worked on.
    const std::size_t entry_count = entries.size();
    std::vector<std::uint64_t> packed_keys(run_lines);
    std::vector<std::size_t> groups(run_lines);
    std::vector<dboReadVal> cells(run_lines);
    std::vector<Value> texts(run_lines);
    for (int first = 0; first < lines; first += run_lines) {
        const std::size_t run = static_cast<std::size_t>(std::min(run_lines, lines - first));
        const std::span<dboReadVal> buffer = std::span(cells).first(run);
        for (std::size_t at = 0; at < key_readers.size() && packing; ++at) {
            const dboCellRun key = key_readers[at].values(first, buffer);
            const dboCellRun key_ahead = key_readers[at].cells(first + run_lines, run_lines);
            const int dim = reference_dims[at];
            for (std::size_t i = 0; i < run; ++i) {
                ask_for(key_ahead, i);
                const dboReadVal& cell = key.cells[static_cast<std::ptrdiff_t>(i) * key.stride];
                packed_keys[i] = qvx::dbo::views::pack_next(at == 0 ? 0 : packed_keys[i], cell, dim);
            }
        }
        const std::span<std::size_t> run_groups = std::span(groups).first(run);
        if (packing) {
            packed_groups.index_all(std::span(packed_keys).first(run), run_groups);
        }
        for (std::size_t i = 0; i < run && !packing; ++i) {
            run_groups[i] =
                keyed_groups.try_emplace(group_key(first + static_cast<int>(i)), keyed_groups.size()).first->second;
        }
        const std::size_t known = first_lines.size();
        for (std::size_t i = 0; i < run && (packing ? packed_groups.size() : keyed_groups.size()) > known; ++i) {
            if (run_groups[i] == first_lines.size()) {
                first_lines.push_back(first + static_cast<int>(i));
            }
        }
        kept.resize(first_lines.size() * entry_count);
        bars.resize(kept.size());
        dboCellRun values;  // the numbers of the run the entry before read
        for (std::size_t at = 0; at < entry_count; ++at) {
            const Resolved& entry = entries[at];
            if (entry.ranking.dim == -22) {
                for (std::size_t i = 0; i < run && entry.reads; ++i) {
                    texts[i].text = cell_text(source, first + static_cast<int>(i), entry.column);
                }
                for (std::size_t i = 0; i < run; ++i) {
                    const std::size_t index = run_groups[i] * entry_count + at;
                    keep_text(kept[index], bars[index], texts[i], first + static_cast<int>(i), entry.ranking);
                }
                continue;
            }
            if (entry.reads && entry.absolute) {
                entry_readers[at].read(first, buffer);
                for (dboReadVal& cell : buffer) {
                    cell = takes_no_part(cell, entry.ranking) ? cell : magnitude(cell, entry.ranking.dim);
                }
                values = {buffer.data(), 1, static_cast<int>(run)};
            } else if (entry.reads) {
                values = entry_readers[at].values(first, buffer);
            }
            const dboCellRun ahead = entry.reads ? entry_readers[at].cells(first + run_lines, run_lines) : dboCellRun{};
            keep_numbers(values, first, run_groups, entry_count, kept.data() + at, bars.data() + at, entry.ranking,
                         ahead);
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
    for (const std::size_t group_index : group_order) {
        Kept* group_kept = &kept[group_index * entries.size()];
        for (std::size_t at = 0; at < entries.size(); ++at) {
            const Ranking& ranking = entries[at].ranking;
            rank(group_kept[at], ranking);
            for (std::size_t rank = 0; rank < group_kept[at].size(); ++rank) {
                lines_.push_back({group_kept[at][rank].line, at, static_cast<int>(rank)});
            }
        }
    }
    map_from_reference();
    computed_ = true;
}

void QVX_DBO_ResultMami::map_from_reference() {
    fromReference_.clear();
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        fromReference_.emplace_back(lines_[line].reference, static_cast<int>(line));
    }
    std::stable_sort(fromReference_.begin(), fromReference_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A reference line kept by several entries is shown at the last of its lines.
    const auto last_of_each = std::unique(fromReference_.rbegin(), fromReference_.rend(),
                                          [](const auto& a, const auto& b) { return a.first == b.first; });
    fromReference_.erase(fromReference_.begin(), last_of_each.base());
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
        // The label column's value length is counted in words; the cell holds that many, its UTF-8 text cut
        // after the last whole character within 17 bytes.
        labelCell_.assign(static_cast<std::size_t>(label_characters), dboReadVal{});
        const QByteArray text = label_text(line).toUtf8();
        const std::string_view whole(text.constData(), static_cast<std::size_t>(text.size()));
        std::memcpy(labelCell_.data(), whole.data(), qvx::q::whole_characters(whole, label_characters));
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
    if (!computed_) {
        return line;
    }
    const auto found = std::lower_bound(fromReference_.begin(), fromReference_.end(), line,
                                        [](const auto& entry, int wanted) { return entry.first < wanted; });
    return found != fromReference_.end() && found->first == line ? found->second : -1;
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
