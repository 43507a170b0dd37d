#include "qvx/h/dbo_zpd_table.h"

#include <qvx/dbo/item.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/result.h>

#include <list>

#include "dbo_table_data.h"

namespace {

constexpr int every_input_level = -1;

/// The data of a table fed by an item list: the names it reads and the list it read them from.
class DboZPDTableData : public DboTableData {
  public:
    explicit DboZPDTableData(const QString& itemNames) : itemNames(itemNames) {}

    QString itemNames;
    QPointer<QVX_DBO_ItemList> itemList;
    /// The list whose result is shown; another list is always read.
    QPointer<QVX_DBO_ItemList> shownList;
};

/// The result view of the head of the first item that `list` read for `names`; null when nothing was read.
QVX_DBO_Result* read_first_result(QVX_DBO_ItemList& list, const QString& names) {
    std::list<QVX_DBO_Item*> items;
    if (list.read(names, nullptr, nullptr, &items, false, every_input_level) <= 0 || items.empty())
        return nullptr;
    QVX_DBO_ItemHead* head = items.front()->getHead();
    return head ? head->getPtResults() : nullptr;
}

}  // namespace

QVX_H_DboZPDTable::QVX_H_DboZPDTable(const QString& itemNames, QWidget* parent, const char* name)
    : QVX_H_DboTableView(new DboZPDTableData(itemNames), parent, name) {}

void QVX_H_DboZPDTable::reinitTable(QVX_DBO_ItemList* list, int qdbIndex, int language) {
    auto& data = static_cast<DboZPDTableData&>(tableData());
    data.itemList = list;
    if (!list)
        return;
    DboViewData& view = *data.viewData;
    // The database and the language given hold for the list shown, also where that list needs no new read.
    if (view.source && list == data.shownList && !view.source->checkForUpdate(false)) {
        data.qdbIndex = qdbIndex;
        if (const int wanted = DboViewData::resolvedLanguage(language); wanted != view.language)
            setLanguage(wanted);
        return;
    }
    QVX_DBO_Result* result = read_first_result(*list, data.itemNames);
    if (!result)
        return;
    result->initOutput();
    data.qdbIndex = qdbIndex;
    data.shownList = list;
    view.setResult(result, nullptr, 0, language);
    QVX_H_DboTableView::reinitTable();
}

// The database stays the one given last: read again, the table still names it in its configured copy.
void QVX_H_DboZPDTable::reinitTable() {
    auto& data = static_cast<DboZPDTableData&>(tableData());
    if (data.itemList)
        reinitTable(data.itemList, data.qdbIndex, data.viewData->language);
}
