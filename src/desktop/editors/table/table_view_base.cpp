#include "qvx/editors/table_view_base.h"

#include <QAbstractProxyModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <boost/any.hpp>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvx/editors/item_data.h"
#include "qvx/editors/validator.h"
#include "qvx/qt/blockers.h"
#include "qvx/qt/clipboard_cells.h"
#include "qvx/qt/line_edit.h"
#include "support/assertion.h"

namespace qvx::qt::detail {
namespace {

constexpr const char* kTableSource = "qt/src/cppdb_table/cppdb_table_view_base";

// Copy and paste both use the user's locale, so that what one writes the other reads.
ValidationFlags clipboard_flags() {
    ValidationFlags flags;
    flags.set(kUserLocaleBit);
    return flags;
}

// The column validators of one key press, each asked for once.
class ColumnValidators {
  public:
    explicit ColumnValidators(const CppDbTableViewBase::ColumnValidatorFunction& lookup) : lookup_(lookup) {}

    IValidator* operator()(int column) {
        auto found = known_.find(column);
        if (found == known_.end()) {
            found = known_.emplace(column, lookup_ ? lookup_(column) : nullptr).first;
        }
        return found->second.get();
    }

  private:
    const CppDbTableViewBase::ColumnValidatorFunction& lookup_;
    std::unordered_map<int, std::shared_ptr<IValidator>> known_;
};

bool is_blank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The value a pasted text gives its column, if the column takes it. An empty or blank text may be a gap between
// copied ranges or a blank cell of a spreadsheet, so it is taken only for a value that the column writes as a
// blank text: no value where it may hold none, or a text of blanks. A column that would show it as 0, also one
// that reads an empty text as no value and shows that as 0, keeps its cell.
std::optional<boost::any> pasted_value(IValidator* validator, const QString& text, const ValidationFlags& flags) {
    boost::any value;
    if (!validator || !validator->validateWhenFinished(text, value, flags)) {
        return std::nullopt;
    }
    if (is_blank(text) && (!validator->writes(value) || !is_blank(validator->reformat(value, flags)))) {
        return std::nullopt;
    }
    return value;
}

// Runs `writes` with the rows of `model` and of every proxy beneath it held where they are shown. A proxy that
// sorts or filters as its rows change would move the held cells at every write, and one beneath another would
// make the upper one sort and filter again: a row that left its filter then took none of its further cells,
// and a long paste grew with the square of its lines. Each proxy sorts and filters once at the end, the lowest
// first.
template <class Writes>
void holding_rows(QAbstractItemModel* model, const Writes& writes) {
    const QVX_QT_DynamicSortBlocker held(qobject_cast<QSortFilterProxyModel*>(model));
    auto* proxy = qobject_cast<QAbstractProxyModel*>(model);
    if (proxy && proxy->sourceModel()) {
        holding_rows(proxy->sourceModel(), writes);
    } else {
        writes();
    }
}

// The model at the foot of a chain of proxies, which holds the records.
QAbstractItemModel* records_beneath(QAbstractItemModel* model) {
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model)) {
        if (!proxy->sourceModel()) {
            break;
        }
        model = proxy->sourceModel();
    }
    return model;
}

// The record cell that a shown cell stands for.
QModelIndex record_cell(const QModelIndex& shown) {
    QModelIndex cell = shown;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(cell.model())) {
        if (!proxy->sourceModel()) {
            break;
        }
        cell = proxy->mapToSource(cell);
    }
    return cell;
}

// Whether a model announced a reset while the watch lasted.
class ResetWatch {
  public:
    ResetWatch(QAbstractItemModel* model, QObject* context)
        : connection_(QObject::connect(model, &QAbstractItemModel::modelReset, context, [this] { reset_ = true; })) {}
    ResetWatch(const ResetWatch&) = delete;
    ResetWatch& operator=(const ResetWatch&) = delete;
    ~ResetWatch() { QObject::disconnect(connection_); }

    bool reset() const { return reset_; }

  private:
    bool reset_ = false;
    QMetaObject::Connection connection_;
};

// The record behind a cell to be written, as an index that follows its row and as the place it had. A write
// may make the records rearrange themselves, and a row that then leaves a filter above them has no shown cell
// left; a model that reads itself again drops every index, and its records are then where they were.
struct RecordCell {
    QPersistentModelIndex cell;
    int row;
    int column;
};

struct Corner {
    int row;
    int column;
};

Corner top_left(const QModelIndexList& cells) {
    Corner corner{cells.front().row(), cells.front().column()};
    for (const QModelIndex& cell : cells) {
        corner.row = std::min(corner.row, cell.row());
        corner.column = std::min(corner.column, cell.column());
    }
    return corner;
}

// The tables copy and paste what they show: a hidden row or column takes no place in a copy and no line or piece
// of a paste, so that a copy pastes back onto the cells it came from, also in another table.
// The place of each row or column among those shown from the top left corner of `cells` on, counted once for a
// key press, so that a large selection takes time in proportion to its cells.
class ShownPlaces {
  public:
    ShownPlaces(const QTableView& view, const QModelIndexList& cells, int first_row, int first_column)
        : rows_(places(view, Qt::Vertical, first_row, last(cells, &QModelIndex::row))),
          columns_(places(view, Qt::Horizontal, first_column, last(cells, &QModelIndex::column))),
          first_row_(first_row),
          first_column_(first_column) {}

    /// How many lines, and how many pieces of each, the block of the cells shown takes.
    std::size_t lines() const { return rows_.empty() ? 0 : rows_.back() + 1; }
    std::size_t pieces() const { return columns_.empty() ? 0 : columns_.back() + 1; }
    /// The line and the piece of `cell` in a block of the cells shown.
    std::size_t line(const QModelIndex& cell) const { return rows_[static_cast<std::size_t>(cell.row() - first_row_)]; }
    std::size_t piece(const QModelIndex& cell) const {
        return columns_[static_cast<std::size_t>(cell.column() - first_column_)];
    }

  private:
    static int last(const QModelIndexList& cells, int (QModelIndex::*coordinate)() const) {
        int at = -1;
        for (const QModelIndex& cell : cells) {
            at = std::max(at, (cell.*coordinate)());
        }
        return at;
    }
    // For each of `first` to `last`, how many of those before it, from `first` on, are shown.
    static std::vector<std::size_t> places(const QTableView& view, Qt::Orientation orientation, int first, int last) {
        std::vector<std::size_t> counted;
        std::size_t shown = 0;
        for (int i = first; i <= last; ++i) {
            counted.push_back(shown);
            const bool hidden = orientation == Qt::Vertical ? view.isRowHidden(i) : view.isColumnHidden(i);
            shown += hidden ? 0 : 1;
        }
        return counted;
    }

    std::vector<std::size_t> rows_;
    std::vector<std::size_t> columns_;
    int first_row_;
    int first_column_;
};

// The first `count` rows of `rows`, or all where there are fewer, of their first `pieces` cells.
ClipboardCells first_rows(PastedRows& rows, std::size_t count, std::size_t pieces) {
    ClipboardCells first;
    while (first.size() < count) {
        std::optional<std::vector<QString>> row = rows.next(pieces);
        if (!row) {
            break;
        }
        first.push_back(std::move(*row));
    }
    return first;
}

// Copies one cell's text: an empty value as an empty text, a value of a column without validator not at all.
std::vector<QModelIndex> copy_cell(const QModelIndex& cell, ColumnValidators& validators) {
    const std::optional<boost::any> value = edit_value(cell);
    IValidator* validator = value && !value->empty() ? validators(cell.column()) : nullptr;
    if (!value || (!value->empty() && !validator)) {
        return {};
    }
    QGuiApplication::clipboard()->setText(
        value->empty() ? QString() : clipboard_cell_text(validator->reformat(*value, clipboard_flags())));
    return {cell};
}

// Copies the cells of columns with a validator as rows of tab-separated texts from the selection's top left
// corner, counted in the rows and columns shown; cells between them that are not copied stay empty.
std::vector<QModelIndex> copy_block(const QTableView& view, const QModelIndexList& selected,
                                    ColumnValidators& validators) {
    const Corner corner = top_left(selected);
    const ValidationFlags flags = clipboard_flags();
    const ShownPlaces places(view, selected, corner.row, corner.column);
    ClipboardCells grid;
    std::vector<QModelIndex> copied;
    for (const QModelIndex& cell : selected) {
        IValidator* validator = validators(cell.column());
        const std::optional<boost::any> value = validator ? edit_value(cell) : std::nullopt;
        if (!value) {
            continue;
        }
        const std::size_t r = places.line(cell);
        const std::size_t c = places.piece(cell);
        grid.resize(std::max(grid.size(), r + 1));
        grid[r].resize(std::max(grid[r].size(), c + 1));
        if (!value->empty()) {
            grid[r][c] = validator->reformat(*value, flags);
        }
        copied.push_back(cell);
    }
    QGuiApplication::clipboard()->setText(clipboard_text(grid));
    return copied;
}

}  // namespace

// A cell to be written and its value. The cells of one key press are all found before the first is written,
// and held as persistent indexes: a model that sorts its rows may move them as each one is written, and a
// row number taken before a write would then name another record.
struct CellWrite {
    QPersistentModelIndex cell;
    boost::any value;
};

CppDbTableViewBase::CppDbTableViewBase(QAbstractItemModel* model, ColumnValidatorFunction getColumnValidator,
                                       QWidget* parent)
    : QTableView(parent), m_model(model), m_getColumnValidator(std::move(getColumnValidator)) {
    if (!m_model) {
        QVX_EDITORS_ASSERT("m_model", kTableSource, 17);
    }
    if (!m_getColumnValidator) {
        QVX_EDITORS_ASSERT("m_getColumnValidator", kTableSource, 18);
    }
}

CppDbTableViewBase::~CppDbTableViewBase() = default;

void CppDbTableViewBase::setCreateNewRowHandler(NewRowHandler handler) {
    m_createNewRowHandler = std::move(handler);
}

void CppDbTableViewBase::keyPressEvent(QKeyEvent* event) {
    // The commands act on the selected cells shown: a hidden row or column is left as it is.
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        clearCells(selectedIndexes());
    } else if (event->matches(QKeySequence::Cut)) {
        clearCells(copySelection());
    } else if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
    } else {
        QAbstractItemView::keyPressEvent(event);
    }
}

void CppDbTableViewBase::clearCells(const QModelIndexList& cells) {
    clearCells(std::vector<QModelIndex>(cells.begin(), cells.end()));
}

void CppDbTableViewBase::clearCells(const std::vector<QModelIndex>& cells) {
    std::vector<CellWrite> writes;
    for (const QModelIndex& cell : cells) {
        writes.push_back({cell, boost::any()});
    }
    write(writes);
}

void CppDbTableViewBase::write(const std::vector<CellWrite>& writes) {
    QAbstractItemModel* records = records_beneath(m_model);
    std::vector<RecordCell> behind;
    behind.reserve(writes.size());
    for (const CellWrite& write : writes) {
        const QModelIndex record = record_cell(write.cell);
        behind.push_back({record, record.row(), record.column()});
    }
    const ResetWatch watch(records, this);
    holding_rows(m_model, [&] {
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const QVariant data = edit_data(writes[i].value);
            const RecordCell& record = behind[i];
            if (writes[i].cell.isValid()) {
                m_model->setData(writes[i].cell, data, EditRole);
            } else if (record.cell.isValid()) {
                records->setData(record.cell, data, EditRole);
            } else if (watch.reset() && record.row >= 0) {
                records->setData(records->index(record.row, record.column), data, EditRole);
            }
        }
    });
}

// The cells whose text went to the clipboard.
std::vector<QModelIndex> CppDbTableViewBase::copySelection() const {
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty()) {
        return {};
    }
    ColumnValidators validators(m_getColumnValidator);
    return selected.size() == 1 ? copy_cell(selected.front(), validators) : copy_block(*this, selected, validators);
}

void CppDbTableViewBase::pasteClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QModelIndexList selected = selectedIndexes();
    if (!data || !data->hasText() || selected.isEmpty()) {
        return;
    }
    // The lines are read as they are written, so that a large clipboard costs no more than the rows it fills.
    PastedRows lines(whole_characters(data->text()));
    PastedRows ahead = lines;
    // Two cells tell one value from a line of several.
    const std::vector<QString> first = *ahead.next(2);
    if (first.size() == 1 && ahead.atEnd()) {
        // One value, also one in quotes holding tabs or line breaks, goes into every selected cell.
        ColumnValidators validators(m_getColumnValidator);
        std::vector<CellWrite> writes;
        for (const QModelIndex& cell : selected) {
            addIfAccepted(writes, validators(cell.column()), cell, first.front());
        }
        write(writes);
        return;
    }
    const Corner corner = top_left(selected);
    if (selected.size() == 1) {
        pasteAtAnchor(lines, corner.row, corner.column);
    } else {
        pasteIntoSelection(lines, selected, corner.row, corner.column);
    }
}

void CppDbTableViewBase::pasteAtAnchor(PastedRows& lines, int first_row, int first_column) {
    // Line i goes to the i-th row shown from the anchor on, piece j to the j-th column shown.
    std::vector<int> rows;
    for (int row = first_row; row < m_model->rowCount(); ++row) {
        if (!isRowHidden(row)) {
            rows.push_back(row);
        }
    }
    std::vector<int> columns;
    for (int column = first_column; column < m_model->columnCount(); ++column) {
        if (!isColumnHidden(column)) {
            columns.push_back(column);
        }
    }
    // The proxies hold their rows for the whole paste: the rows that the handler adds come last, where the lines
    // past the last row go, and each proxy sorts and filters once at the end rather than after every new row.
    holding_rows(m_model, [&] {
        ColumnValidators validators(m_getColumnValidator);
        const ValidationFlags flags = clipboard_flags();
        std::vector<CellWrite> writes;
        for (std::size_t i = 0; std::optional<std::vector<QString>> line = lines.next(columns.size()); ++i) {
            const std::vector<QString>& cells = *line;
            const std::size_t pieces = cells.size();
            // The values by column from the anchor on, as the row handler takes them, one for every cell of the
            // line; a hidden column's is empty, and so are those past the last column.
            std::deque<boost::optional<boost::any>> values(
                std::max(lines.cellsOfLastRow(),
                         pieces == 0 ? 0 : static_cast<std::size_t>(columns[pieces - 1] - first_column + 1)));
            for (std::size_t j = 0; j < pieces; ++j) {
                if (std::optional<boost::any> value = pasted_value(validators(columns[j]), cells[j], flags)) {
                    values[static_cast<std::size_t>(columns[j] - first_column)] = std::move(*value);
                }
            }
            if (i < rows.size()) {
                for (std::size_t j = 0; j < pieces; ++j) {
                    boost::optional<boost::any>& value = values[static_cast<std::size_t>(columns[j] - first_column)];
                    if (value) {
                        writes.push_back({m_model->index(rows[i], columns[j]), std::move(*value)});
                    }
                }
                continue;
            }
            // The lines above are written before new rows are made.
            write(writes);
            writes.clear();
            if (!m_createNewRowHandler) {
                return;
            }
            const int before = m_model->rowCount();
            m_createNewRowHandler(first_column, values);
            if (m_model->rowCount() <= before) {
                return;
            }
        }
        write(writes);
    });
}

void CppDbTableViewBase::pasteIntoSelection(PastedRows& rows, const QModelIndexList& selected, int first_row,
                                            int first_column) {
    ColumnValidators validators(m_getColumnValidator);
    const ShownPlaces places(*this, selected, first_row, first_column);
    const ClipboardCells lines = first_rows(rows, places.lines(), places.pieces());
    std::vector<CellWrite> writes;
    for (const QModelIndex& cell : selected) {
        const std::size_t r = places.line(cell);
        const std::size_t c = places.piece(cell);
        if (r < lines.size() && c < lines[r].size()) {
            addIfAccepted(writes, validators(cell.column()), cell, lines[r][c]);
        }
    }
    write(writes);
}

void CppDbTableViewBase::addIfAccepted(std::vector<CellWrite>& writes, IValidator* validator, const QModelIndex& index,
                                       const QString& text) {
    if (std::optional<boost::any> value = pasted_value(validator, text, clipboard_flags())) {
        writes.push_back({index, std::move(*value)});
    }
}

}  // namespace qvx::qt::detail
