#include <qvx/qt/clipboard_cells.h>
#include <qvx/properties/item_data.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "next_gen/table_commands.h"
#include "next_gen/table_view_impl.h"

namespace qvx::properties::nextGen::detail {

namespace {

using Lines = qt::ClipboardCells;

// The tables copy and paste what they show: a column hidden through the column menu takes no place in a copied
// line and no piece of a pasted one, so that a copy pastes back onto the cells it came from.
QModelIndexList selected_view_indexes(const QTableViewImpl& view) {
    QModelIndexList shown;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
        if (!view.isColumnHidden(index.column())) {
            shown << index;
        }
    }
    return shown;
}

// The columns shown from view column `first` up to, not including, `end`.
int shown_columns(const QTableViewImpl& view, int first, int end) {
    int count = 0;
    for (int column = first; column < end; ++column) {
        count += view.isColumnHidden(column) ? 0 : 1;
    }
    return count;
}

QString edit_text(const QModelIndex& view_index, const QTableViewImpl& view) {
    const QVariant text = view.proxy().mapToSource(view_index).data(EditTextRole);
    return text.canConvert<QString>() ? text.toString() : QString();
}

bool editable(const QModelIndex& source) {
    return source.flags().testFlag(Qt::ItemIsEditable);
}

void write_text(QTableViewImpl& view, const QModelIndex& source, const QString& text) {
    if (source.isValid() && editable(source)) {
        view.table_model().setData(source, text, EditTextRole);
    }
}

Lines whole_table(const QTableViewImpl& view) {
    const SortFilterModel& proxy = view.proxy();
    Lines lines(static_cast<std::size_t>(proxy.rowCount()));
    for (int row = 0; row < proxy.rowCount(); ++row) {
        for (int column = 0; column < proxy.columnCount(); ++column) {
            if (view.isColumnHidden(column)) {
                continue;
            }
            lines[static_cast<std::size_t>(row)].push_back(edit_text(proxy.index(row, column), view));
        }
    }
    return lines;
}

// The selected cells at their places relative to the top left one among the columns shown, gaps left empty.
Lines selected_grid(const QTableViewImpl& view, const QModelIndexList& selected) {
    int origin_row = selected.front().row();
    int origin_column = selected.front().column();
    for (const QModelIndex& index : selected) {
        origin_row = std::min(origin_row, index.row());
        origin_column = std::min(origin_column, index.column());
    }
    Lines lines;
    for (const QModelIndex& index : selected) {
        const QVariant data = view.proxy().mapToSource(index).data(EditTextRole);
        if (!data.isValid()) {
            continue;
        }
        const auto line = static_cast<std::size_t>(index.row() - origin_row);
        const auto position = static_cast<std::size_t>(shown_columns(view, origin_column, index.column()));
        lines.resize(std::max(lines.size(), line + 1));
        lines[line].resize(std::max(lines[line].size(), position + 1));
        lines[line][position] = data.canConvert<QString>() ? data.toString() : QString();
    }
    return lines;
}

std::vector<std::wstring> wide(const std::vector<QString>& pieces) {
    std::vector<std::wstring> result;
    for (const QString& piece : pieces) {
        result.push_back(piece.toStdWString());
    }
    return result;
}

// The table-model column of a view column, read from the first view row.
int source_column(const QTableViewImpl& view, int view_column) {
    return view.proxy().mapToSource(view.proxy().index(0, view_column)).column();
}

// Piece j goes to the j-th of the columns shown from the anchor on.
void write_line(QTableViewImpl& view, int source_row, const std::vector<int>& source_columns,
                const std::vector<QString>& pieces) {
    for (std::size_t piece = 0; piece < pieces.size() && piece < source_columns.size(); ++piece) {
        write_text(view, view.table_model().index(source_row, source_columns[piece]), pieces[piece]);
    }
}

// Line i goes to view row anchor + i; lines past the rows shown when pasting began get new objects. The
// rows are found before anything is written, since a write can move rows of a sorted view, and are followed as
// objects come and go; a line whose object was removed meanwhile is passed by.
void paste_from_anchor(QTableViewImpl& view, const QModelIndexList& selected, const Lines& lines) {
    const SortFilterModel& proxy = view.proxy();
    int anchor_row = selected.front().row();
    int anchor_column = selected.front().column();
    for (const QModelIndex& index : selected) {
        anchor_row = std::min(anchor_row, index.row());
        anchor_column = std::min(anchor_column, index.column());
    }
    std::vector<int> source_columns;
    for (int column = anchor_column; column < proxy.columnCount(); ++column) {
        if (!view.isColumnHidden(column)) {
            source_columns.push_back(source_column(view, column));
        }
    }
    std::vector<QPersistentModelIndex> source_rows;
    for (int row = anchor_row; row < proxy.rowCount() && source_rows.size() < lines.size(); ++row) {
        source_rows.emplace_back(proxy.mapToSource(proxy.index(row, anchor_column)));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < source_rows.size()) {
            if (source_rows[i].isValid()) {
                write_line(view, source_rows[i].row(), source_columns, lines[i]);
            }
            continue;
        }
        const ObjectKey created = view.paste_row_creator ? view.paste_row_creator(wide(lines[i])) : ObjectKey();
        const auto source = created.empty() ? boost::none : view.table_model().key_to_index(created);
        if (!source) {
            return;
        }
        write_line(view, source->row(), source_columns, lines[i]);
    }
}

// Each selected cell takes the piece at its place in the pasted block, counted in selection order.
void paste_into_cells(QTableViewImpl& view, const QModelIndexList& selected, const Lines& lines) {
    std::size_t line = 0;
    std::size_t piece = 0;
    std::vector<std::optional<QString>> targets;
    for (int i = 0; i < selected.size(); ++i) {
        if (i > 0 && selected[i].row() != selected[i - 1].row()) {
            ++line;
            piece = 0;
        } else if (i > 0 && selected[i].column() != selected[i - 1].column()) {
            ++piece;
        }
        targets.push_back(line < lines.size() && piece < lines[line].size() ? lines[line][piece]
                                                                            : std::optional<QString>());
    }
    // Held as persistent indexes: a write can move the rows of a sorted view.
    QList<QPersistentModelIndex> sources;
    for (const QModelIndex& index : selected) {
        sources << view.proxy().mapToSource(index);
    }
    for (int i = 0; i < sources.size(); ++i) {
        if (targets[static_cast<std::size_t>(i)]) {
            write_text(view, sources[i], *targets[static_cast<std::size_t>(i)]);
        }
    }
}

}  // namespace

void clear_selected_cells(QTableViewImpl& view) {
    for (const QModelIndex& source : view.selected_source_indexes()) {
        if (editable(source)) {
            view.table_model().setData(source, to_variant(boost::any()), ValueRole);
        }
    }
}

void copy_to_clipboard(QTableViewImpl& view) {
    const QModelIndexList selected = selected_view_indexes(view);
    const Lines lines = selected.isEmpty() ? whole_table(view) : selected_grid(view, selected);
    QGuiApplication::clipboard()->setText(qt::clipboard_text(lines), QClipboard::Clipboard);
}

void cut_to_clipboard(QTableViewImpl& view) {
    copy_to_clipboard(view);
    clear_selected_cells(view);
}

void paste_from_clipboard(QTableViewImpl& view) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) {
        return;
    }
    const Lines lines = qt::pasted_cells(data->text());
    if (lines.size() == 1 && lines.front().size() == 1) {
        // One value, also one in quotes holding tabs or line breaks, goes into every selected cell.
        for (const QModelIndex& source : view.selected_source_indexes()) {
            write_text(view, source, lines.front().front());
        }
        return;
    }
    const QModelIndexList selected = selected_view_indexes(view);
    if (selected.isEmpty()) {
        return;
    }
    if (selected.size() == 1) {
        paste_from_anchor(view, selected, lines);
    } else {
        paste_into_cells(view, selected, lines);
    }
}

}  // namespace qvx::properties::nextGen::detail
