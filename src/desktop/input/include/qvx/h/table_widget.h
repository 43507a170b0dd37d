#pragma once
// The editable input table. Its columns are known by the ids of their header items and typed by them: a
// line-edit header takes number or text cells, a combo header combo cells, a check header check boxes, and a
// plain header any item. Callers address cells by row and column id, so columns may be moved or hidden. The
// whole content goes to and comes back from one text, in which each cell is keyed by its column id.
//
// `setItem` and `setHorizontalHeaderItem` hide QTableWidget's functions of the same names: every placement
// made through this class is checked against the column's header. A refused item is not taken over; the
// table's own operations delete the items they made when they are refused.

#include <qvx/qt/table_widget.h>

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QTableWidgetItem;
class QVX_H_LineEdit;
class QVX_H_TwHeaderComboBoxItem;
class QVX_H_TwHeaderLineEditItem;

class QVX_H_TableWidget : public QVX_QT_TableWidget {
    Q_OBJECT

  public:
    /// What `appendNewRows` puts into the rows it adds.
    enum CreateType { NoItems = 0, EmptyItems = 1, CloneLastRow = 2 };

    QVX_H_TableWidget(int rows, int columns, QWidget* parent, const char* name);
    QVX_H_TableWidget(QWidget* parent, const char* name);
    ~QVX_H_TableWidget() override;

    /// Switches of the context menu, taken up when it is built next.
    void setContextmenueEnabled(bool enabled);
    void setContextmenueEnabled_fillRD(bool enabled);
    void setContextmenueEnabled_new_del(bool enabled);
    void setContextmenueEnabled_insert(bool enabled);
    void setContextmenueEnabled_checkboxOnOff(bool enabled);
    /// A change of one selected cell is copied into the other selected cells.
    void setMultiEditingEnabled(bool enabled);
    /// No cell can be edited; check boxes stay clickable.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    /// The id of the column's header, -1 for a header without id.
    int getColumnId(int column) const;
    /// The first column with this id (-1 matches columns without id); -1 if there is none.
    int getColumnNumber(int id) const;
    QTableWidgetItem* horizontalHeaderItemOnColId(int id) const;
    /// The item at (row, column of `id`). An empty cell of a typed column gets its header's empty item first.
    /// Null for a row outside the table.
    QTableWidgetItem* itemOnColId(int row, int id);
    /// Places the item in the column of `id` by the rules of `setItem`; an unknown id places nothing.
    void setItemOnColId(int row, int id, QTableWidgetItem* item);
    /// Places the item if the column's header takes it: a line-edit column only linked line-edit cells of its
    /// kind, a combo column combo cells, a check column check boxes, and editable combo cells only an
    /// editable combo column. Rows and columns outside the table place nothing.
    void setItem(int row, int column, QTableWidgetItem* item);
    /// Sets the header unless another column has its id already. A typed header it replaces is kept until the
    /// table goes, for the cells that link to it.
    void setHorizontalHeaderItem(int column, QTableWidgetItem* item);
    /// Greys the column of `id` and keeps editors, paste, fill and multi-editing out of it, or lets them in.
    void setColumnEnabledOnColId(int id, bool enabled);

    /// The cell's text; empty when there is no cell.
    QString getLineEditItemString(int row, int id);
    /// The value of a number cell, else -99999.
    double getLineEditItemValue(int row, int id);
    /// Set the text or value of a number or text cell; false, changing nothing, outside a line-edit column and
    /// for a value that is no finite number.
    bool setLineEditItemString(int row, int id, const QString& text);
    bool setLineEditItemValue(int row, int id, double value);
    /// Checks or clears a check box cell; false outside a check column.
    bool setCheckBoxItemChecked(int row, int id, bool checked);
    /// False unless the cell is a check box; `checked` then tells its state.
    bool isCheckBoxItemChecked(int row, int id, bool& checked);

    /// Fill every row of one column; false, changing nothing, when the column's header is of another type or
    /// the value is no finite number.
    /// The value 99999 stands for the default value of the header's description. Without `overwrite` only
    /// rows without such a cell get one.
    bool createLineEditItems(int id, double value, bool overwrite);
    bool createLineEditItems(int id, const QString& text, bool overwrite);
    bool createComboItems(int id, int entryId, bool overwrite);
    /// Gives the rows without an editable combo cell an empty one.
    bool createEditableComboItems(int id);
    /// A plain or check column.
    bool createCheckBoxItems(int id, bool overwrite, Qt::CheckState state, bool checkable, const QString& text,
                             bool textEditable);
    /// Puts the empty item of every typed column into the row.
    virtual bool createEmptyItems(int row);

    /// Adds as many rows as are selected (one without selection) at the end, with copies of the selected rows
    /// (of the last row without selection) when `clone`. A first row gets the empty items.
    void addNewRow(bool clone);
    /// Inserts as many rows as are selected before the first selected one, with copies of the selected rows
    /// when `clone`, and selects the new rows. Nothing without selection.
    void insertNewRows(bool clone);
    /// `count` -1 adds through `addNewRow`; a positive count adds that many rows without signal.
    void appendNewRows(int count, CreateType type);
    /// Copies the cells of row `from` into row `to`; false for the same or an outside row.
    bool cloneRow(int from, int to);
    /// Removes the selected rows and selects the last row.
    void deleteSelectedRows();

    /// The content as the table's text form, each cell keyed by its column id.
    QString writeXMLstring() const override;
    /// Restores the cells that the text names; the others keep their items.
    void readXMLstring(const QString& text) override;

    /// The base's menu, then the fill, row and check box entries that are switched on. Kept and returned
    /// again unless the base resets its menus on creation.
    QVX_QT_Menu* getContextMenu() override;
    /// With `enabled` Ctrl+V pastes through `slotPasteClipboard`; without it Ctrl+V no longer pastes.
    void setPasteEnabled(bool enabled);
    /// Any cell as the base decides from its text, but a text cell, the entry of a list of texts and the label of
    /// a check never: they paste back or read only as the text they show ("12.5", "3. OG").
    bool copiesPointAsDecimal(const QTableWidgetItem& cell) const override;
    /// Where values are typed in another unit set than they are shown in, a number cell of a unit column is
    /// copied without titles as its editor opens on it, in the typed set, so that a paste, which reads as typed,
    /// gives the value back; under titles, which name the shown unit, as it is shown.
    QString copiedText(const QTableWidgetItem& cell, bool titled) const override;

    /// The view's selected indexes, as they stand.
    QModelIndexList selectedIndexes() const override;

  signals:
    void signal_rowsAboutToDelete(std::set<int> rows);
    void signal_rowsDeleted(std::set<int> rows);
    void signal_rowsInserted(std::set<int> rows);
    void signal_rowCountChanged(int oldCount, int newCount);

  public slots:
    /// Copy the first row (column) of the selected block into the block's other rows (columns).
    void slot_fillDown();
    void slot_fillRight();
    void slot_addNewRow();
    void slot_insertRow();
    void slot_deleteSelectedRows();
    /// Check, clear or invert the checkable boxes of the current column, of all columns without current item.
    void slot_allCheckBoxesOn();
    void slot_allCheckBoxesOff();
    void slot_allCheckBoxesInvert();
    /// Pastes the clipboard's tab-separated lines from the first selected cell on, into the enabled number and
    /// text columns; other cells use up their value unchanged. The table never grows.
    void slotPasteClipboard();
    /// Opens the combo box of a single selected combo cell at once.
    void slot_selectionChanged();
    /// With multi-editing, copies the change into the other selected cells.
    void slot_itemChanged(QTableWidgetItem* item);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void setItemOnColId(int row, int id, QTableWidgetItem* item, bool);
    void setItem(int row, int column, QTableWidgetItem* item, bool);

  private:
    enum class CheckMode { on, off, invert };
    struct MenuSwitches {
        bool contextMenu = true;
        bool fill = true;
        bool newDelete = true;
        bool insert = false;
        bool checkBoxes = true;
    };

    void init();
    void setAllCheckBoxes(CheckMode mode);
    void pasteValue(int row, int column, const QString& value);
    /// The column's header is no disabled typed header.
    bool isColumnOpen(int column) const;
    bool isIdUnique(int id) const;
    /// Whether the column's header takes the item.
    bool accepts(int column, const QTableWidgetItem* item) const;
    /// Places an item the table made, deleting it when it is refused; true when placed.
    bool placeOwn(int row, int column, QTableWidgetItem* item);
    /// Places a copy of `source` as the fill commands and multi-editing do: a clone where the cell links to the
    /// column's own header and the row offers its entry, else its shown value as the column takes it.
    void placeCopy(int row, int column, const QTableWidgetItem& source);
    /// Whether `header` offers row `row` the entry that the combo cell `source` holds, under its id.
    bool offersEntryOf(int row, const QVX_H_TwHeaderComboBoxItem& header, const QTableWidgetItem& source) const;
    /// Places a cell of `header`'s entry shown as `text`; nothing where it has none.
    void chooseEntry(int row, int column, QVX_H_TwHeaderComboBoxItem& header, const QString& text);
    /// Sets the stored `value` into the cell where the column's field takes it.
    void enterNumber(int row, int column, QVX_H_TwHeaderLineEditItem& header, double value);
    void readRow(int row, const QString& line, bool escaped);
    void xmlHelperCreateItem(int row, int id, const QString& cell, const QString& tag);
    QString writeRow(int row, bool escaped) const;
    bool textsNeedEscapes() const;
    // A unit of the typed set as a copy writes it: its symbol and the stored value of one.
    struct CopyUnit {
        QString symbol;
        double stored = 0;
    };
    // The fields of the copy being made, with the header each was made from: one writes a value, the other reads
    // texts back (a field holds the value behind its own rounded text), and the typed unit they write in.
    struct CopyField {
        const QVX_H_TwHeaderLineEditItem* header;
        std::shared_ptr<QVX_H_LineEdit> field;
        std::shared_ptr<QVX_H_LineEdit> reader;
        std::optional<CopyUnit> unit;
    };
    /// The fields of the column's header for writing copies, made once for a copy and dropped when it is done.
    CopyField& copyField(int column, const QVX_H_TwHeaderLineEditItem& header) const;
    std::optional<CopyUnit> typedUnit(CopyField& fields, const QString& typed) const;

    mutable std::map<int, CopyField> copyFields_;
    std::vector<std::unique_ptr<QTableWidgetItem>> replacedHeaders_;
    MenuSwitches menu_;
    bool multiEditing_ = false;
    /// Set while a command writes cells of its own (a paste, All on, off or invert): multi-editing leaves
    /// each cell as the command wrote it.
    bool writingCells_ = false;
    bool readOnly_ = false;
    QAction* pasteAction_ = nullptr;
    QVX_QT_Menu* contextMenu_ = nullptr;
};
