#pragma once
// Scope objects that switch one property of a Qt object off from their construction to their end and then
// put back the state they found, also when the block is left early:
//
//     const QVX_QT_SignalBlocker quiet(combo);   // no signals of combo until the end of the scope
//
// QVX_QT_SignalBlocker blocks the signals of a QObject, QVX_QT_SortingBlocker switches off the sorting of a
// QTableView, QVX_QT_DynamicSortBlocker the sorting and filtering a QSortFilterProxyModel does as its rows change,
// and QVX_QT_UpdateBlocker suspends the painting of a QVX_QT_TableWidget. Blockers nest: an inner one
// restores what the outer one set, so the outer effect lasts until the outer blocker ends. A null target gives a
// blocker that does nothing. The target must outlive the blocker, which does not watch it (but for
// QVX_QT_DynamicSortBlocker); blockers are used on the thread that owns their target.

#include <QObject>
#include <QPointer>

class QSortFilterProxyModel;
class QTableView;
class QVX_QT_TableWidget;

namespace qvx::qt {

/// A blocker of the property that `Switch` describes: its `Target` type, `isOn(target)` (the state
/// remembered), `set(target, on)` and `blocked`, the state that blocking sets.
template <typename Switch>
class ScopeBlocker {
  public:
    using Target = typename Switch::Target;

    /// Remembers the target's state, then blocks.
    explicit ScopeBlocker(Target* target) : target_(target), saved_(target != nullptr && Switch::isOn(*target)) {
        block();
    }
    ScopeBlocker(const ScopeBlocker&) = default;
    /// Takes over the other blocker, whose end then changes nothing.
    ScopeBlocker(ScopeBlocker&& other) noexcept : target_(other.target_), saved_(other.saved_) { other.target_ = nullptr; }
    /// Gives the former target back the state found at construction, as the blocker's end would, then takes the
    /// other blocker's target and remembered state.
    ScopeBlocker& operator=(const ScopeBlocker& other) {
        if (this != &other) {
            take(other.target_, other.saved_);
        }
        return *this;
    }
    /// The same, and the other blocker's end then changes nothing, so that a fresh blocker assigned keeps its target
    /// blocked until this one ends.
    ScopeBlocker& operator=(ScopeBlocker&& other) noexcept {
        if (this != &other) {
            take(other.target_, other.saved_);
            other.target_ = nullptr;
        }
        return *this;
    }
    void block() { put(Switch::blocked); }
    /// Lifts the block whatever the state found at construction, also inside an outer blocker's scope;
    /// the end of the blocker still restores that state.
    void unblock() { put(!Switch::blocked); }
    void release() { unblock(); }

  protected:
    /// Restores the state found at construction.
    ~ScopeBlocker() { put(saved_); }

  private:
    // Of two blockers on one target the one made first remembers the state before any block, which the other saw as
    // blocked; that state is the one to restore.
    void take(Target* target, bool saved) {
        if (target == target_) {
            saved_ = saved_ == Switch::blocked ? saved : saved_;
            return;
        }
        put(saved_);
        target_ = target;
        saved_ = saved;
    }
    void put(bool on) {
        if (target_ != nullptr)
            Switch::set(*target_, on);
    }

    Target* target_;
    bool saved_;
};

struct SignalSwitch {
    using Target = QObject;
    static constexpr bool blocked = true;
    static bool isOn(const QObject& target) { return target.signalsBlocked(); }
    static void set(QObject& target, bool on) { target.blockSignals(on); }
};

struct SortingSwitch {
    using Target = QTableView;
    static constexpr bool blocked = false;
    static bool isOn(const QTableView& target);
    static void set(QTableView& target, bool on);
};

/// A proxy's sorting and filtering as its source rows change; switched on again, it sorts and filters once.
struct DynamicSortSwitch {
    using Target = QSortFilterProxyModel;
    static constexpr bool blocked = false;
    static bool isOn(const QSortFilterProxyModel& target);
    static void set(QSortFilterProxyModel& target, bool on);
};

/// The table's own switch, which also keeps row heights while painting is suspended. The state remembered is the
/// table's own, not what a parent that suspends painting makes of it.
struct UpdateSwitch {
    using Target = QVX_QT_TableWidget;
    static constexpr bool blocked = false;
    static bool isOn(const QVX_QT_TableWidget& target);
    static void set(QVX_QT_TableWidget& target, bool on);
};

}  // namespace qvx::qt

/// Blocks the signals of a QObject.
class QVX_QT_SignalBlocker : public qvx::qt::ScopeBlocker<qvx::qt::SignalSwitch> {
  public:
    using ScopeBlocker::ScopeBlocker;
};

/// Switches off the sorting of a table view.
class QVX_QT_SortingBlocker : public qvx::qt::ScopeBlocker<qvx::qt::SortingSwitch> {
  public:
    using ScopeBlocker::ScopeBlocker;
};

/// Holds the rows of a proxy model where they are while its source is written; they are sorted and filtered
/// once at the end. Unlike the other blockers it watches its target: a slot that a write sets off may delete a
/// proxy of the chain, and a proxy deleted meanwhile is left alone.
class QVX_QT_DynamicSortBlocker {
  public:
    explicit QVX_QT_DynamicSortBlocker(QSortFilterProxyModel* target);
    QVX_QT_DynamicSortBlocker(const QVX_QT_DynamicSortBlocker&) = delete;
    QVX_QT_DynamicSortBlocker& operator=(const QVX_QT_DynamicSortBlocker&) = delete;
    ~QVX_QT_DynamicSortBlocker();

  private:
    QPointer<QSortFilterProxyModel> target_;
    bool saved_;
};

/// Suspends the painting of a table widget, and the sizing of its rows to their contents.
class QVX_QT_UpdateBlocker : public qvx::qt::ScopeBlocker<qvx::qt::UpdateSwitch> {
  public:
    using ScopeBlocker::ScopeBlocker;
};
