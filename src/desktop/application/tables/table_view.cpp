#include <qvx/qt/table_view.h>

QVX_QT_TableView::QVX_QT_TableView(QWidget* parent, const char* name) : QTableView(parent) {
    setObjectName(QString::fromUtf8(name));
}
