#pragma once
// A QTableView that takes its object name at construction.

#include <QTableView>

class QVX_QT_TableView : public QTableView {
    Q_OBJECT

  public:
    explicit QVX_QT_TableView(QWidget* parent = nullptr, const char* name = nullptr);

    using QTableView::edit;

  protected:
    /// A held Space or Select switches a check box once: the repeats of the key are taken and do nothing.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};
