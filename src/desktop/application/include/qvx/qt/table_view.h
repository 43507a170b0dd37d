#pragma once
// A QTableView that takes its object name at construction.

#include <QTableView>

class QVX_QT_TableView : public QTableView {
    Q_OBJECT

  public:
    explicit QVX_QT_TableView(QWidget* parent = nullptr, const char* name = nullptr);
};
