#include <qvx/qt/blockers.h>
#include <qvx/qt/table_widget.h>

#include <QSortFilterProxyModel>
#include <QTableView>

namespace qvx::qt {

bool SortingSwitch::isOn(const QTableView& target) {
    return target.isSortingEnabled();
}

void SortingSwitch::set(QTableView& target, bool on) {
    target.setSortingEnabled(on);
}

bool DynamicSortSwitch::isOn(const QSortFilterProxyModel& target) {
    return target.dynamicSortFilter();
}

void DynamicSortSwitch::set(QSortFilterProxyModel& target, bool on) {
    if (on == target.dynamicSortFilter()) {
        return;
    }
    target.setDynamicSortFilter(on);
    if (on) {
        // Switching it on sorts again but does not filter the rows written meanwhile.
        target.invalidate();
    }
}

}  // namespace qvx::qt

QVX_QT_DynamicSortBlocker::QVX_QT_DynamicSortBlocker(QSortFilterProxyModel* target)
    : target_(target), saved_(target != nullptr && qvx::qt::DynamicSortSwitch::isOn(*target)) {
    if (target_) {
        qvx::qt::DynamicSortSwitch::set(*target_, false);
    }
}

QVX_QT_DynamicSortBlocker::~QVX_QT_DynamicSortBlocker() {
    if (target_) {
        qvx::qt::DynamicSortSwitch::set(*target_, saved_);
    }
}

namespace qvx::qt {

bool UpdateSwitch::isOn(const QVX_QT_TableWidget& target) {
    return target.ownUpdatesEnabled();
}

void UpdateSwitch::set(QVX_QT_TableWidget& target, bool on) {
    target.setUpdatesEnabled(on);
}

}  // namespace qvx::qt
