#include <qvx/qt/blockers.h>
#include <qvx/qt/table_widget.h>

#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

namespace qvx::qt {

namespace {

std::vector<BlockerChains::Link*>::iterator find_link(std::vector<BlockerChains::Link*>& chain,
                                                      const BlockerChains::Link& link) {
    return std::find(chain.begin(), chain.end(), &link);
}

}  // namespace

void BlockerChains::append(const void* target, Link& link) {
    chains_[target].push_back(&link);
}

void BlockerChains::insertAfter(const void* target, const Link& previous, Link& link) {
    auto& chain = chains_[target];
    const auto at = find_link(chain, previous);
    chain.insert(at == chain.end() ? at : at + 1, &link);
}

void BlockerChains::replace(const void* target, const Link& old, Link& link) {
    // Moves take no memory, so that they cannot fail.
    const auto found = chains_.find(target);
    if (found == chains_.end())
        return;
    const auto at = find_link(found->second, old);
    if (at != found->second.end())
        *at = &link;
}

bool BlockerChains::remove(const void* target, const Link& link) {
    return take_out(target, link, true);
}

void BlockerChains::forget(const void* target, const Link& link) {
    take_out(target, link, false);
}

bool BlockerChains::take_out(const void* target, const Link& link, bool hand_on) {
    const auto found = chains_.find(target);
    if (found == chains_.end())
        return true;
    auto& chain = found->second;
    const auto at = find_link(chain, link);
    if (at == chain.end())
        return true;
    const bool newest = at + 1 == chain.end();
    if (!newest && hand_on)
        (*(at + 1))->saved = link.saved;
    chain.erase(at);
    if (chain.empty())
        chains_.erase(found);
    return newest;
}

namespace {

// Each kind of blocker has chains of its own on each thread.
template <typename Switch>
BlockerChains& chains_of() {
    thread_local BlockerChains chains;
    return chains;
}

}  // namespace

BlockerChains& SignalSwitch::chains() {
    return chains_of<SignalSwitch>();
}
BlockerChains& SortingSwitch::chains() {
    return chains_of<SortingSwitch>();
}
BlockerChains& DynamicSortSwitch::chains() {
    return chains_of<DynamicSortSwitch>();
}
BlockerChains& UpdateSwitch::chains() {
    return chains_of<UpdateSwitch>();
}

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

using qvx::qt::DynamicSortSwitch;

QVX_QT_DynamicSortBlocker::QVX_QT_DynamicSortBlocker(QSortFilterProxyModel* target) : target_(target), key_(target) {
    if (target_) {
        link_.saved = DynamicSortSwitch::isOn(*target_);
        DynamicSortSwitch::chains().append(key_, link_);
        DynamicSortSwitch::set(*target_, false);
    }
}

QVX_QT_DynamicSortBlocker::~QVX_QT_DynamicSortBlocker() {
    if (key_ == nullptr)
        return;
    if (!target_) {
        // Another proxy may since have been made at the same address; it gets nothing of this one's state.
        DynamicSortSwitch::chains().forget(key_, link_);
    } else if (DynamicSortSwitch::chains().remove(key_, link_)) {
        DynamicSortSwitch::set(*target_, link_.saved);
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
