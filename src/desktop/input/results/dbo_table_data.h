#pragma once
// The state of a result table over its result views: the shown result, the views the table stacks on it
// (column properties, sorted lines, extreme values), the shown output columns, and the parts of the table
// that read them (header items, the painting delegate, the sort slot).

#include "qvx/h/dbo_table_view.h"

#include <qvx/dbo/result_extr.h>
#include <qvx/dbo/result_prop.h>
#include <qvx/dbo/result_sort.h>
#include <qvx/qt/item_delegate.h>
#include <qvx/qt/table_widget_item.h>

#include <QPointer>
#include <memory>
#include <vector>

class QVX_QT_CheckBox;

inline constexpr int no_dbo_column = -99999;

/// What a column takes from its output property: its dimension code and alignment code (0 for both when
/// the column has no property).
struct DboColumnFormat {
    int unitCode = 0;
    int alignment = 0;
};

/// What the table knows of its result views. The derived views are its own; the result is the caller's.
class DboViewData {
  public:
    virtual ~DboViewData();

    void setResult(QVX_DBO_Result* result, const int* columns, int count, int language);
    /// The language `language` names: itself, or for -1 the current result language.
    static int resolvedLanguage(int language);
    int columnCount() const { return static_cast<int>(columns.size()); }
    int rowCount() const;
    int dboIndex(int column) const;
    DboColumnFormat columnFormat(int dbo) const;
    QString shortColumnName(int dbo) const;
    QString longColumnName(int dbo) const;
    /// The cell's text from the sorted view, else from the result; false once the result is gone.
    bool cellText(int row, int dbo, QString& text) const;
    /// The length of the column's longest trimmed value text (and of its title and unit with the flag).
    int maxTextLength(int dbo, bool includeHeaderTexts);
    void sortBy(int dbo, Qt::SortOrder order);

    bool keepSelection = true;
    bool useSortIndicator = true;
    QPointer<QVX_DBO_Result> source;
    QPointer<QVX_DBO_ResultProp> propView;
    QPointer<QVX_DBO_ResultSort> sortView;
    QPointer<QVX_DBO_ResultExtr> extrView;
    std::vector<int> columns;
    int language = 0;

  private:
    void dropDerivedViews();
    /// The column's property in the table's language, also set in the property view; null without one.
    std::unique_ptr<QVX_DBO_ColumnProp> languageProp(int dbo) const;
    const QVX_DBO_ColumnProp* sourceProp(int dbo) const;
};

/// The title of a column: the output column it shows and that column's format, taken once per rebuild so
/// that painting a cell does not ask the result views again.
class DboTableHeaderItem : public QVX_QT_TableWidgetItem {
  public:
    DboTableHeaderItem(const DboColumnFormat& format, int dboIndex)
        : QVX_QT_TableWidgetItem(0), unitCode(format.unitCode), alignment(format.alignment), dboIndex(dboIndex) {}
    /// Every dimension but the texts (-20 to -24) shows numbers, which take the caller's decimal point.
    bool isNumeric() const { return unitCode > -20 || unitCode < -24; }

    int unitCode;
    int alignment;
    int dboIndex;
};

/// Gives a cell its text from the result views as it is painted; edits nothing.
class DboTableDelegate : public QVX_QT_ItemDelegate {
    Q_OBJECT

  public:
    explicit DboTableDelegate(QVX_H_DboTableView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  private:
    QVX_H_DboTableView* view;
};

class DboTableData : public QObject {
    Q_OBJECT

  public:
    explicit DboTableData(std::unique_ptr<DboViewData> viewData = std::make_unique<DboViewData>());
    ~DboTableData() override;

    int qdbIndex = -1;
    QVX_QT_CheckBox* pathCheckBox = nullptr;
    QString pathText;
    QVX_H_DboTableView* view = nullptr;
    std::unique_ptr<DboViewData> viewData;
    DboTableDelegate* delegate = nullptr;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

  public slots:
    void slot_sortIndicatorChanged(int col, Qt::SortOrder order);
};
