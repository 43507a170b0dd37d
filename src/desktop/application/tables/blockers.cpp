#include <qvx/qt/blockers.h>
#include <qvx/qt/table_widget.h>

#include <QTableView>

namespace qvx::qt {

bool SortingSwitch::isOn(const QTableView& target) {
    return target.isSortingEnabled();
}

void SortingSwitch::set(QTableView& target, bool on) {
    target.setSortingEnabled(on);
}

bool UpdateSwitch::isOn(const QVX_QT_TableWidget& target) {
    return target.updatesEnabled();
}

void UpdateSwitch::set(QVX_QT_TableWidget& target, bool on) {
    target.setUpdatesEnabled(on);
}

}  // namespace qvx::qt
