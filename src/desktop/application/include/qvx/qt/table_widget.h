#pragma once
// The table of the desktop programs: a QTableWidget with pasting of tab-separated text, a search dialog
// with next and previous search, a context menu with a column menu that hides and shows columns and the
// renaming of column titles, the state text of its editable cells, tool tips of column titles for cells
// without their own, and suspended painting for bulk filling. Result and input tables of other libraries
// derive from it.

#include <qvx/qt/stateful_control.h>

#include <QColor>
#include <QHeaderView>
#include <QTableWidget>
#include <memory>
#include <set>

class QVX_QT_Action;
class QVX_QT_Menu;
class QVX_QT_SearchDialog;
struct QVX_QT_TableWidgetData;

class QVX_QT_TableWidget : public QTableWidget, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    /// The conditional format of a column.
    enum Formats { NoFormat = 0, CenterBar = 1, RightBar = 2, LeftBar = 3, FillColor = 4 };

    explicit QVX_QT_TableWidget(QWidget* parent = nullptr, const char* name = nullptr);
    QVX_QT_TableWidget(int rows, int columns, QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_TableWidget() override;

    /// The part "<name>_table", holding a part "<row>_<column>" for every cell that has a line edit as its
    /// cell widget or an editable item, row by row; each value is encoded by qvx_qt_encodeXMLvalue.
    QString writeXMLstring() const override;
    /// Gives the stored cells their texts, adding the rows that are missing (up to row 1,000,000) and the
    /// items that are missing; columns are never added. Unreadable cell parts are skipped.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;

    /// The copy text of the selected cells' rows and columns (`selectedOnly`, empty without selection) or of
    /// the whole table, of the rows and columns shown: with `withHeader` a first line of the column titles, then a
    /// line per row, the values joined by `separator`. With `pad` each value is right-aligned in its
    /// column's width (getMaxTextLength); with `replaceDecimalPoint` the "." of each cell that
    /// copiesPointAsDecimal takes (not of a title) becomes `decimalPoint`. Every row and every separator is
    /// kept, also for a column without title.
    QString getClipboardString(bool selectedOnly, bool withHeader, bool pad, const QString& separator,
                               bool replaceDecimalPoint, const QString& decimalPoint) const;
    /// The text form: padded, two blanks between values, numbers as they stand.
    virtual QString getClipboardTextString(bool selectedOnly, bool withHeader, const QString& decimalPoint) const;
    /// The spreadsheet form: tab-separated, the "." of a number written as `decimalPoint`.
    virtual QString getClipboardExcelString(bool selectedOnly, bool withHeader, const QString& decimalPoint) const;
    /// Whether a copy for a spreadsheet writes the points of `cell` as the user's decimal point: here when its
    /// text is a number, with a point or not and an exponent or not ("-1.5", ".5", "1.7e+311"), perhaps followed
    /// by a unit ("12.5 mm"). Any other text, such as "C30.5" or "1.2.3", is no number there and goes as it
    /// stands, so that it pastes back unchanged. A table that knows the kinds of its cells answers for them.
    virtual bool copiesPointAsDecimal(const QTableWidgetItem& cell) const;
    /// The text a copy writes for `cell`, `titled` where the copy begins with the column titles: here the
    /// cell's text. A table whose cells are typed in another form than they are shown writes that form in
    /// copies without titles, so that they paste back as the values they were.
    virtual QString copiedText(const QTableWidgetItem& cell, bool titled) const;
    /// For each column, the greatest length of its texts in the rows shown (its title's too with `withHeader`);
    /// 0 for none.
    /// The padded copies take their widths from here; a table that keeps its texts elsewhere measures them.
    virtual QList<int> getMaxTextLength(bool withHeader) const;

    /// The context menu; rebuilt at every request while reset-on-creation is set (the default).
    virtual QVX_QT_Menu* getContextMenu();

    /// Switches of the context menu, taking effect at its next build.
    void activateMenuColumnsVisibility(bool on);
    void activateMenuColumnsRename(bool on);
    void activateConditionalFormattingEnabled(bool on);
    void activateSearchEnabled(bool on);
    /// Offers "Configured Copy" (Ctrl+K, from the first menu build on): the copy chosen last in the
    /// "Copy To Clipboard..." dialog, without the dialog.
    void activateConfiguredCopyAction(bool on);
    void setResetContextMenuOnCreation(bool on);
    bool isResetContextMenuOnCreation() const;

    /// Whether the conditional formats are drawn; the cells show a change at their next repaint.
    void setConditionalFormatting(bool on);
    bool getConditionalFormatting() const;

    /// With `enabled` Ctrl+V pastes into the table while it has the focus, however often this is called;
    /// else Ctrl+V no longer pastes.
    void setPasteEnabled(bool enabled);
    /// Suspends or resumes painting. While painting is suspended rows keep their heights (the vertical
    /// header is Interactive); resuming restores the header's mode found when painting was suspended.
    void setUpdatesEnabled(bool enabled);
    /// Whether the table itself lets painting go on, whatever its window does: `updatesEnabled` is also false
    /// while a parent suspends painting, and putting that back with `setUpdatesEnabled(false)` would keep the
    /// table from painting once the parent resumes.
    bool ownUpdatesEnabled() const;

    /// The conditional format of a column, kept by its horizontal header item when that is a
    /// QVX_QT_TableWidgetItem; for any other column these do nothing.
    void setFormatInCol(int column, Formats format);
    /// The scale of the column's bars: the larger of |min| and max.
    void setMinMaxInCol(int column, double min, double max);
    void setRange(int column, double min, double max, bool showWithinRange);
    void setRangeActive(int column, bool active);
    void setUseMin(int column, bool use);
    void setUseMax(int column, bool use);
    void setColorInCol(int column, const QColor& positive, const QColor& negative);
    /// Scales the column to its values (text read as numbers, 0 for no number): min the smallest of them
    /// and 0, max the largest of them, 0 and -min. Rows without an item, and values that are not finite,
    /// count no value. Nothing happens unless the current row has an item in the column.
    void updateMinMax(int column);

    /// The rows of all selected cells.
    std::set<int> getSelectetRows() const;
    bool isRowSelected(int row) const;

  signals:
    void signalGotFocus();
    void signalColumnRenamed(int logicalIndex, const QString& newName);
    void signalColumnVisibilityChanged(int logicalIndex, bool visible);

  public slots:
    /// Put the text form on the clipboard: of the selection or the whole table, without or with titles.
    void slotCopyClipboardSelection();
    void slotCopyClipboardSelectionWithHead();
    void slotCopyClipboardTable();
    void slotCopyClipboardTableWithHead();
    /// Put the spreadsheet form, with the locale's decimal point, on the clipboard; the first is Ctrl+C.
    void slotCopyExcelSelection();
    void slotCopyExcelSelectionWithHead();
    void slotCopyExcelTable();
    void slotCopyExcelTableWithHead();
    /// Copies as the user chooses in the options dialog, and keeps the choice in the settings.
    void slotCopyToClipboard();
    /// Copies as last chosen, without the dialog.
    void slotCopyConfiguratedToClipboard();
    /// Pastes the clipboard's tab-separated lines from the first selected cell on, into editable cells
    /// only, skipping hidden columns; the table never grows.
    void slotPasteClipboard();
    /// Toggles the drawing of the conditional formats.
    void slotConditionalFormatting();
    /// Runs the search dialog with the current cell's text.
    virtual void slotSearch();
    /// Makes the next (previous) cell holding the search text current, wrapping around the table once.
    virtual void slotSearchNext();
    virtual void slotSearchPrev();

  protected slots:
    /// Asks for a new title of the current column.
    virtual void slotRenameCurrentColumn();
    /// Shows or hides the column that the sending action carries as its data.
    virtual void slotShowTableColumn(bool show);

  protected:
    /// Builds fresh option widgets of the configured copy: the groups "Format", "Extent" and "Additional
    /// Data". A derived table calls this and then adds its own widgets with addDialogWidget.
    virtual void addDialogWidgets();
    /// Places a widget in the "Additional Data" group, two a row, and makes it an option widget.
    void addDialogWidget(QWidget* widget);
    QList<QWidget*> getTableExportWidget() const;
    /// Fills the three texts of the configured copy from the option widgets.
    virtual void setCopyToClipboardTexts();
    /// The rows of a copy, the values padded (`pad`, numbers as they stand) or with the locale's decimal point.
    virtual QString createTableContentText(const QString& separator, const std::set<int>& rows,
                                           const std::set<int>& columns, const QList<int>& widths, bool pad) const;
    /// The titles line; empty when no column has a title item.
    virtual QString createHeaderText(const QString& separator, const QList<int>& widths, const std::set<int>& columns,
                                     bool pad) const;
    /// The local date and time in Qt's text form.
    virtual QString createDateAndTimeText() const;
    /// The configured copy: the date line, the titles line, then the rows; lines left empty are left out.
    virtual QString getClipboardString() const;
    QString getTableContentText() const;
    QString getHeaderText() const;
    QString getDateAndTimeText() const;

    /// The columns (rows) shown of the selected cells with `selectedOnly`, else all that are shown. A hidden row
    /// or column is left out, as a paste passes it by, so that a copy pastes back onto the cells it came from.
    virtual std::set<int> getColsToCopy(bool selectedOnly) const;
    virtual std::set<int> getRowsToCopy(bool selectedOnly) const;

    /// The search dialog, made when missing.
    QVX_QT_SearchDialog* getSearchDialog();

    /// A changed cell is repainted at the next layout, with every cell changed before it: repainted on its own, it
    /// would have the rows, sized to their contents, measured again for each cell of a fill or a paste.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) override;
    /// The height of a row's contents, measured again only after the row, the columns, the font or the style
    /// changed: a header sizing the rows to their contents asks for every row whenever it sizes them.
    int sizeHintForRow(int row) const override;
    void changeEvent(QEvent* event) override;
    /// Shows the tool tip of a cell's column title when the cell has none.
    bool event(QEvent* event) override;
    /// Lays the rows out again where a cell widget goes or asks for another size.
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void set_up(const char* name);
    void keep_row_heights();
    void refit_rows_after_columns();
    QVX_QT_Menu* getHideColumnsMenu();
    QAction* getRenameColumnAction();
    /// Makes the next cell (`step` 1) or the previous one (-1) that holds the search text current, going
    /// once around the table from the current cell.
    void find_cell(int step);
    void copy_text(bool selected_only, bool with_header) const;
    void copy_to_excel(bool selected_only, bool with_header) const;
    void copyToClipboard(bool showDialog);

    std::unique_ptr<QVX_QT_TableWidgetData> d_;

  public:
    using QTableWidget::edit;

  protected:
    /// A held Space or Select switches a check box once: the repeats of the key are taken and do nothing.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

/// The decimal point of the default locale, as a one-character text.
QString qvx_qt_decimalPoint();
