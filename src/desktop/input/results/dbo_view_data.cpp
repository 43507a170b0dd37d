/*
 * Stands between a database result and the table: it maps table columns to result columns and
 * gives names, formats, texts and the line order. setResult comes first and replaces everything
 * derived from the previous result. The property view is made there, while the sorting and the
 * extracting view are made when first needed and kept until the next result.
 */
#include "dbo_table_data.h"

#include <qvx/q/c_api.h>

#include <array>

namespace {

constexpr int result_language_setting = 102;
constexpr int value_text_bytes = 256;

strcColumnId column_id_of(const QVX_DBO_ColumnProp& property) {
    strcColumnId id;
    id.itemId.setFromString(property.getName());
    return id;
}

}  // namespace

DboViewData::~DboViewData() { dropDerivedViews(); }

// Nothing is reset here, so the code relies on these pointers turning null when their object dies:
// sortBy and maxTextLength create a view only where the pointer is null.
void DboViewData::dropDerivedViews() {
    delete propView.data();
    delete sortView.data();
    delete extrView.data();
}

int DboViewData::resolvedLanguage(int language) {
    return language == -1 ? qvx_q_get_param(result_language_setting) : language;
}

// A null list or a count of 0 shows all columns in result order; {4, 1} with count 2 shows result
// column 4 first, then 1. A negative count with a list leaves no columns.
void DboViewData::setResult(QVX_DBO_Result* result, const int* shown, int count, int newLanguage) {
    language = resolvedLanguage(newLanguage);
    columns.clear();
    source = result;
    dropDerivedViews();
    if (source) propView = new QVX_DBO_ResultProp(source);
    if (!shown || count == 0) {
        const int all = source ? source->sizeColumns(true, nullptr) : 0;
        for (int index = 0; index < all; ++index) columns.push_back(index);
    } else if (count > 0) {
        columns.assign(shown, shown + count);
    }
}

int DboViewData::rowCount() const { return source ? source->sizeLines() : 0; }

int DboViewData::dboIndex(int column) const {
    return column >= 0 && column < columnCount() ? columns[static_cast<std::size_t>(column)] : no_dbo_column;
}

const QVX_DBO_ColumnProp* DboViewData::sourceProp(int dbo) const {
    if (!source) return nullptr;
    source->initOutput();
    return source->getOutputProp(dbo);
}

DboColumnFormat DboViewData::columnFormat(int dbo) const {
    const QVX_DBO_ColumnProp* property = sourceProp(dbo);
    return property ? DboColumnFormat{property->getDim(), property->getAlign()} : DboColumnFormat{};
}

// Applies the language held at the moment of the call, which is why setLanguage only has to
// rebuild the titles.
std::unique_ptr<QVX_DBO_ColumnProp> DboViewData::languageProp(int dbo) const {
    if (!source || !propView) return nullptr;
    propView->initOutput();
    auto property = std::make_unique<QVX_DBO_ColumnProp>(propView->getOutputProp(dbo));
    property->setLangua(language);
    propView->setProp(*property);
    propView->initOutput();
    return property;
}

QString DboViewData::shortColumnName(int dbo) const {
    const auto property = languageProp(dbo);
    return property ? property->getShortName() : QString();
}

QString DboViewData::longColumnName(int dbo) const {
    const auto property = languageProp(dbo);
    return property ? property->getLongName() : QString();
}

bool DboViewData::cellText(int row, int dbo, QString& text) const {
    // The sorted view reads its lines from the result, so it has nothing to give once the result is gone.
    if (!source) return false;
    QVX_DBO_Result* view = sortView ? sortView.data() : source.data();
    // Zero-filled, so a read that writes nothing gives an empty text.
    std::array<char, value_text_bytes> buffer{};
    view->getValueText(buffer.data(), value_text_bytes, row, dbo);
    text = QString::fromUtf8(buffer.data());
    return true;
}

int DboViewData::maxTextLength(int dbo, bool includeHeaderTexts) {
    if (!source || !propView) return 0;
    if (!extrView) extrView = new QVX_DBO_ResultExtr(source);
    extrView->initOutput();
    // Cannot be null here: languageProp answers null only without a result or property view, and
    // both were checked above.
    const auto property = languageProp(dbo);
    return extrView->getMaxTextLength(column_id_of(*property), includeHeaderTexts);
}

// The previous sort column is cleared before a new one is added. With no_dbo_column none is added,
// and cellText goes on reading through the sort view, now without a sort column.
void DboViewData::sortBy(int dbo, Qt::SortOrder order) {
    if (!source) return;
    if (!sortView) sortView = new QVX_DBO_ResultSort(source);
    sortView->clearColumn(-1);
    if (dbo != no_dbo_column) {
        source->initOutput();
        const QVX_DBO_ColumnProp* property = source->getOutputProp(dbo);
        if (!property) return;
        sortView->addColumn(column_id_of(*property), order == Qt::AscendingOrder ? 1 : 0);
    }
    sortView->initOutput();
}
