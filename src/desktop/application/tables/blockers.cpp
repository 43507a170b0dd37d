#include <qvx/qt/blockers.h>

#include <QTableView>

namespace qvx::qt {

bool SortingSwitch::isOn(const QTableView& target) {
    return target.isSortingEnabled();
}

void SortingSwitch::set(QTableView& target, bool on) {
    target.setSortingEnabled(on);
}

}  // namespace qvx::qt
