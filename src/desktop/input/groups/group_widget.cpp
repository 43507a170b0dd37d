/*
 * Passes data between the caller and the data object d_, which builds the table and the "Elements"
 * panel. Construction and later refills keep one order: reset the known kinds, set the data, fill
 * the table, build the panel. The order matters because the table takes its columns from the known
 * kinds, and the panel goes into a layout that createTable makes. Changes by the user are told
 * through signal_dataChanged and fetched with getCurrentData.
 */
#include "qvx/h/group_widget.h"

#include <qvx/qt/message_box.h>

#include "group_widget_data.h"

namespace {

constexpr int caller_data = -1;

}  // namespace

QVX_H_GroupWidget::QVX_H_GroupWidget(QWidget* parent, const char*, const QVX_H_GroupDataInformation& data,
                                     const std::vector<AdditionallyTypes>& additionalKinds, bool editable)
    : QWidget(parent), d_(new QVX_H_GroupWidgetData(this, caller_data, false, editable)) {
    connect(d_, &QVX_H_GroupWidgetData::signal_dataChanged, this, &QVX_H_GroupWidget::signal_dataChanged);
    d_->createTable();
    d_->initKnownTypes();
    d_->data = data;
    d_->additionalKinds = additionalKinds;
    // Has to follow initKnownTypes, which would drop the added kinds, and precede fillTable, which
    // counts its columns from them.
    d_->addAdditionalTypes();
    d_->fillTable();
    d_->createElementsPanel();
}

QVX_H_GroupWidget::QVX_H_GroupWidget(QWidget* parent, const char* name, const QVX_H_GroupDataInformation& data,
                                     bool editable)
    : QVX_H_GroupWidget(parent, name, data, {}, editable) {}

QVX_H_GroupWidget::QVX_H_GroupWidget(QWidget* parent, const char*, int qdb, bool withSecondaryGroups, bool editable)
    : QWidget(parent), d_(new QVX_H_GroupWidgetData(this, qdb, withSecondaryGroups, editable)) {
    connect(d_, &QVX_H_GroupWidgetData::signal_dataChanged, this, &QVX_H_GroupWidget::signal_dataChanged);
    d_->createTable();
    d_->initKnownTypes();
    // A negative qdb leaves the data empty and counts as whole, so the table stays empty without a
    // warning.
    const bool whole = readGroupInfoFromQdb(qdb, d_->data, withSecondaryGroups);
    d_->fillTable();
    d_->createElementsPanel();
    if (!whole)
        QVX_QT_MessageBox::warning(
            this, tr("Warning"),
            tr("The groups could not all be read from the database; only those read before the failure are shown."),
            QMessageBox::Ok);
}

// The data object is a child of the widget and goes with it.
QVX_H_GroupWidget::~QVX_H_GroupWidget() = default;

void QVX_H_GroupWidget::getCurrentData(QVX_H_GroupDataInformation& out) const { d_->getCurrentData(out); }

void QVX_H_GroupWidget::updateFromData(const QVX_H_GroupDataInformation& data) {
    // The empty list takes away kinds that an earlier call added.
    updateFromDataAndAdditionTypes(data, {});
}

void QVX_H_GroupWidget::updateFromDataAndAdditionTypes(const QVX_H_GroupDataInformation& data,
                                                       const std::vector<AdditionallyTypes>& additionalKinds) {
    d_->initKnownTypes();
    if (&data != &d_->data) d_->data = data;
    d_->additionalKinds = additionalKinds;
    d_->addAdditionalTypes();
    d_->fillTable();
    d_->createElementsPanel();
}

void QVX_H_GroupWidget::showTypeColumns(bool show) {
    d_->showKindColumns = show;
    d_->showColumns();
    d_->table->resizeColumnsToContents();
}

int QVX_H_GroupWidget::getColNumForType(int kind) const { return d_->getColNumForType(kind); }

int QVX_H_GroupWidget::getTypeOfCol(int column) const { return d_->getTypeOfCol(column); }
