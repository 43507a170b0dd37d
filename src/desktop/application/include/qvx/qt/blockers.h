#pragma once
// Scope objects that switch one property of a Qt object off from their construction to their end and then
// put back the state they found, also when the block is left early:
//
//     const QVX_QT_SignalBlocker quiet(combo);   // no signals of combo until the end of the scope
//
// QVX_QT_SignalBlocker blocks the signals of a QObject, QVX_QT_SortingBlocker switches off the sorting of a
// QTableView, QVX_QT_DynamicSortBlocker the sorting and filtering a QSortFilterProxyModel does as its rows change,
// and QVX_QT_UpdateBlocker suspends the painting of a QVX_QT_TableWidget. Blockers nest: an inner one
// restores what the outer one set, so the outer effect lasts until the outer blocker ends. Several blockers of one
// target that end in another order (kept in a vector, moved, copied) leave it blocked until the last of them ends,
// which puts back the state from before the first. A null target gives a
// blocker that does nothing. The target must outlive the blocker, which does not watch it (but for
// QVX_QT_DynamicSortBlocker); blockers are used on the thread that owns their target.

#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <vector>

class QSortFilterProxyModel;
class QTableView;
class QVX_QT_TableWidget;

namespace qvx::qt {

/// The blockers alive on each target of one kind, oldest first, each with the state it found. A blocker that ends
/// while a newer one of its target lives hands that one the state it found and leaves the target as it is, so that
/// the last of them to end puts back the state from before the first, in whatever order they end. Kept per
/// thread, as blockers live on the thread of their target.
class BlockerChains {
  public:
    /// One blocker's place in the chain of its target.
    struct Link {
        bool saved = false;
    };

    /// `link` becomes the newest blocker of `target`.
    void append(const void* target, Link& link);
    /// `link` joins the chain of `target` just after `previous`, which must be in it.
    void insertAfter(const void* target, const Link& previous, Link& link);
    /// `link` takes the place of `old` in the chain of `target`.
    void replace(const void* target, const Link& old, Link& link);
    /// Takes `link` out of the chain of `target`. True where no newer blocker of the target lives, so that the
    /// state `link` holds is the one to put back; else the next newer blocker has been handed that state.
    bool remove(const void* target, const Link& link);
    /// Takes `link` out of the chain of a target that no longer exists, handing nothing on.
    void forget(const void* target, const Link& link);

  private:
    bool take_out(const void* target, const Link& link, bool hand_on);

    std::unordered_map<const void*, std::vector<Link*>> chains_;
};

/// A blocker of the property that `Switch` describes: its `Target` type, `isOn(target)` (the state
/// remembered), `set(target, on)`, `blocked`, the state that blocking sets, and `chains()`, the live blockers.
template <typename Switch>
class ScopeBlocker {
  public:
    using Target = typename Switch::Target;

    /// Remembers the target's state, then blocks.
    explicit ScopeBlocker(Target* target) : target_(target) {
        if (target_ != nullptr) {
            link_.saved = Switch::isOn(*target_);
            Switch::chains().append(target_, link_);
        }
        block();
    }
    /// A second blocker of the same target, made as `other` blocks it: the target stays blocked until both have
    /// ended, in either order.
    ScopeBlocker(const ScopeBlocker& other) : target_(nullptr) { copy(other); }
    /// Takes over the other blocker, whose end then changes nothing.
    ScopeBlocker(ScopeBlocker&& other) noexcept : target_(nullptr) { take(other); }
    /// Ends this blocker as its destruction would, then becomes a copy of `other`.
    ScopeBlocker& operator=(const ScopeBlocker& other) {
        if (this != &other) {
            finish();
            copy(other);
        }
        return *this;
    }
    /// Ends this blocker as its destruction would, then takes over `other`, whose end then changes nothing: a fresh
    /// blocker assigned keeps its target blocked until this one ends.
    ScopeBlocker& operator=(ScopeBlocker&& other) noexcept {
        if (this != &other) {
            finish();
            take(other);
        }
        return *this;
    }
    void block() { put(Switch::blocked); }
    /// Lifts the block whatever the state found at construction, also inside an outer blocker's scope;
    /// the end of the blocker still restores that state.
    void unblock() { put(!Switch::blocked); }
    void release() { unblock(); }

  protected:
    /// Restores the state found at construction, or, while a newer blocker of the target lives, leaves that to it.
    ~ScopeBlocker() { finish(); }

  private:
    void finish() {
        if (target_ != nullptr && Switch::chains().remove(target_, link_)) {
            Switch::set(*target_, link_.saved);
        }
        target_ = nullptr;
    }
    void copy(const ScopeBlocker& other) {
        target_ = other.target_;
        if (target_ == nullptr)
            return;
        link_.saved = Switch::blocked;
        Switch::chains().insertAfter(target_, other.link_, link_);
    }
    void take(ScopeBlocker& other) {
        target_ = other.target_;
        if (target_ == nullptr)
            return;
        link_.saved = other.link_.saved;
        Switch::chains().replace(target_, other.link_, link_);
        other.target_ = nullptr;
    }
    void put(bool on) {
        if (target_ != nullptr)
            Switch::set(*target_, on);
    }

    Target* target_;
    BlockerChains::Link link_;
};

struct SignalSwitch {
    using Target = QObject;
    static constexpr bool blocked = true;
    static bool isOn(const QObject& target) { return target.signalsBlocked(); }
    static void set(QObject& target, bool on) { target.blockSignals(on); }
    static BlockerChains& chains();
};

struct SortingSwitch {
    using Target = QTableView;
    static constexpr bool blocked = false;
    static bool isOn(const QTableView& target);
    static void set(QTableView& target, bool on);
    static BlockerChains& chains();
};

/// A proxy's sorting and filtering as its source rows change; switched on again, it sorts and filters once.
struct DynamicSortSwitch {
    using Target = QSortFilterProxyModel;
    static constexpr bool blocked = false;
    static bool isOn(const QSortFilterProxyModel& target);
    static void set(QSortFilterProxyModel& target, bool on);
    static BlockerChains& chains();
};

/// The table's own switch, which also keeps row heights while painting is suspended. The state remembered is the
/// table's own, not what a parent that suspends painting makes of it.
struct UpdateSwitch {
    using Target = QVX_QT_TableWidget;
    static constexpr bool blocked = false;
    static bool isOn(const QVX_QT_TableWidget& target);
    static void set(QVX_QT_TableWidget& target, bool on);
    static BlockerChains& chains();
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
    const void* key_;
    qvx::qt::BlockerChains::Link link_;
};

/// Suspends the painting of a table widget, and the sizing of its rows to their contents.
class QVX_QT_UpdateBlocker : public qvx::qt::ScopeBlocker<qvx::qt::UpdateSwitch> {
  public:
    using ScopeBlocker::ScopeBlocker;
};
