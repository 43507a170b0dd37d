#pragma once
// The base of the typed record tables: a table view whose cells hold `boost::any` values under
// `qvx::qt::EditRole`, one validator per column, and spreadsheet-style editing of the selection.

#include <qvx/qt/clipboard_cells.h>

#include <QTableView>
#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <deque>
#include <memory>
#include <vector>

namespace qvx::qt {
struct IValidator;
}

namespace qvx::qt::detail {

struct CellWrite;

/// A table view that deletes, cuts, copies and pastes its selection as tab-separated text: rows end in a
/// line feed, cells are separated by a tab, each cell is its column validator's text in the user's locale, in
/// double quotes where it holds a tab or a line break (`clipboard_cells.h`). Copy and paste read and write the
/// same form, so a copied block pastes back as the same values.
/// The derived class installs the model; this class only reads and writes its cells.
class CppDbTableViewBase : public QTableView {
  public:
    /// The validator of a column; null for a column that takes no text.
    using ColumnValidatorFunction = boost::function<std::shared_ptr<IValidator>(int column)>;
    /// Appends a row from the pasted values of one line, which start at `first_column`; an empty entry is
    /// a cell whose text its column rejected, or one of a hidden column.
    using NewRowHandler =
        boost::function<void(int first_column, const std::deque<boost::optional<boost::any>>& values)>;

    /// A null model or an empty validator function is reported as an assertion.
    CppDbTableViewBase(QAbstractItemModel* model, ColumnValidatorFunction getColumnValidator, QWidget* parent);
    ~CppDbTableViewBase() override;

    /// What a paste does with lines past the last row: without a handler it stops there.
    void setCreateNewRowHandler(NewRowHandler handler);

  protected:
    /// Delete and Backspace clear the selected cells, Cut copies and clears what was copied, Copy copies
    /// and Paste pastes; other keys are the view's.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::vector<QModelIndex> copySelection() const;
    void clearCells(const QModelIndexList& cells);
    void clearCells(const std::vector<QModelIndex>& cells);
    void pasteClipboard();
    void pasteAtAnchor(PastedRows& lines, int first_row, int first_column);
    void pasteIntoSelection(PastedRows& rows, const QModelIndexList& selected, int first_row, int first_column);
    /// Adds the cell and its value where the column's validator takes the text.
    static void addIfAccepted(std::vector<CellWrite>& writes, IValidator* validator, const QModelIndex& index,
                              const QString& text);
    /// Writes each cell into the record it showed, wherever its row has moved to, also where the row has left
    /// the view or the records were read again meanwhile.
    void write(const std::vector<CellWrite>& writes);

    QAbstractItemModel* m_model;
    ColumnValidatorFunction m_getColumnValidator;
    NewRowHandler m_createNewRowHandler;
};

}  // namespace qvx::qt::detail
