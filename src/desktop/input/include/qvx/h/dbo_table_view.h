#pragma once
// A result view of a result database shown as a table. Cell texts are asked from the result views when a
// cell is painted, searched or copied, so a table of any length opens at once. Column titles carry the unit;
// clicks on a title sort by that column, ascending, descending, then back to the result's own order.

#include <qvx/qt/table_widget.h>

#include <memory>
#include <set>
#include <vector>

class DboTableData;
class DboTableHeaderItem;
class QVX_DBO_Result;
struct QVX_QT_SearchOptions;
struct strcUniversalDboView;

class QVX_H_DboTableView : public QVX_QT_TableWidget {
    Q_OBJECT

  public:
    explicit QVX_H_DboTableView(QWidget* parent = nullptr, const char* name = nullptr);
    /// For derived tables with data of their own; the table owns `data` from here on.
    QVX_H_DboTableView(DboTableData* data, QWidget* parent, const char* name);
    ~QVX_H_DboTableView() override;

    /// Shows `result` (not owned; it may go at any time) with the output columns listed in `columns` (the
    /// first `count`; all of them for null or 0, none for a negative count) and their names in `language` (-1:
    /// the current result language). `qdbIndex` names the database whose path the copy may head.
    void reinitTable(QVX_DBO_Result* result, int qdbIndex, int* columns, int count, int language);
    /// Rebuilds rows, columns and titles; the sort order returns to the result's own.
    void reinitTable();

    /// The first column showing output column `dboIndex`; -99999 for none.
    int getColumnIndex(int dboIndex) const;
    /// The output column shown in `column`; -99999 for none.
    int getDboIndex(int column) const;
    int getLanguage() const;
    /// Names the columns in `language` and rebuilds the titles.
    void setLanguage(int language);
    /// Whether a rebuild keeps the scroll position and the selection (the default).
    void keepSelectionOnReinit(bool keep);
    /// Whether the header shows the sort indicator and sorting is announced (the default).
    void useSortIndicator(bool use);
    /// Sorts as a click on the column's title would.
    void sortByDbo(int column, Qt::SortOrder order);
    void emitSortIndicatorChanged(int column, Qt::SortOrder order);
    bool isRowSelected(int row) const;
    /// The path line of the last configured copy; empty without one.
    QString getQdbClipboardText() const;
    /// The row height of every result table.
    static int getVerticalDefaultSectionSize();

    /// A hook for derived tables; does nothing here.
    virtual void universal(strcUniversalDboView* view);
    /// The titles line of the columns, right-aligned in their `widths` with `fixedWidth`.
    virtual QString getHeader(const QString& separator, const std::vector<int>& widths, std::set<int> columns,
                              bool fixedWidth) const;

    /// The widths of both padded copies: for each column, the length of its longest value text in the result,
    /// or of its title as copied when `withHeader` and that is longer. Without titles the column's short name
    /// and unit label count as values.
    QList<int> getMaxTextLength(bool withHeader) const override;
    QString getClipboardTextString(bool selectedOnly, bool withHeader, const QString& separator) const override;
    QString getClipboardExcelString(bool selectedOnly, bool withHeader, const QString& decimalPoint) const override;

    /// The cell's text from the result views; false without a result.
    bool cellText(int row, int column, QString& text) const;

  signals:
    void sortIndicatorChanged(int column, Qt::SortOrder order);

  public slots:
    void slotSearch() override;
    void slotSearchNext() override;
    void slotSearchPrev() override;

  protected:
    /// The private data given to the constructor, for derived tables.
    DboTableData& tableData() const { return *d_; }

    QString getClipboardString() const override;
    void addDialogWidgets() override;
    void setCopyToClipboardTexts() override;
    QString createTableContentText(const QString& separator, const std::set<int>& rows, const std::set<int>& columns,
                                   const QList<int>& widths, bool fixedWidth) const override;
    QString createHeaderText(const QString& separator, const QList<int>& widths, const std::set<int>& columns,
                             bool fixedWidth) const override;
    std::set<int> getColsToCopy(bool selectedOnly) const override;
    std::set<int> getRowsToCopy(bool selectedOnly) const override;

  private:
    friend class DboTableData;
    friend class DboTableDelegate;
    void init(const char* name);
    void makeHeaderItems();
    /// The column's title as the table made it; null for another item or none.
    const DboTableHeaderItem* titleItem(int column) const;
    void applySort(int column, Qt::SortOrder order);
    /// The clipboard text of the cells of `rows` by `columns`.
    QString clipboardText(bool selectedOnly, bool withHeader, bool fixedWidth, const QString& separator,
                          const QString& decimalPoint) const;
    /// The rows a copy takes, in order: every row, or each row of the selection once.
    std::vector<int> rowsToCopy(bool selectedOnly) const;
    /// Appends the cells of `rows` by `columns` to `text`, a line for each row.
    void appendRows(QString& text, const QString& separator, const std::vector<int>& rows,
                    const std::set<int>& columns, const std::vector<int>& widths, bool fixedWidth,
                    const QString& decimalPoint) const;
    bool isNumericColumn(int column) const;
    /// The width of the column in a padded copy.
    int copyWidth(int column, bool withHeader) const;
    /// Makes the cell after (`step` 1) or before (-1) the current one that holds the search text current.
    void findCell(int step);
    bool cellMatches(int row, int column, const QString& text, const QVX_QT_SearchOptions& options) const;

    std::unique_ptr<DboTableData> d_;
};
