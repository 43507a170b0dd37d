#include <gtest/gtest.h>
#include <qvx/qt/blockers.h>

#include <qvx/qt/table_widget.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

// An object whose signal counts tell whether its signals got through.
struct Sender {
    QObject object;
    QSignalSpy renamed{&object, &QObject::objectNameChanged};

    bool signals_pass() {
        const int before = renamed.count();
        object.setObjectName(object.objectName() + "x");
        return renamed.count() > before;
    }
};

TEST(SignalBlocker, BlocksUntilItsEndAndRestoresWhatItFound) {
    for (const bool blocked_before : {false, true}) {
        SCOPED_TRACE(blocked_before);
        Sender sender;
        sender.object.blockSignals(blocked_before);
        {
            QVX_QT_SignalBlocker quiet(&sender.object);
            EXPECT_FALSE(sender.signals_pass());
            quiet.unblock();
            EXPECT_TRUE(sender.signals_pass());
            quiet.block();
            EXPECT_FALSE(sender.signals_pass());
            quiet.release();
            EXPECT_TRUE(sender.signals_pass());
        }
        EXPECT_EQ(sender.object.signalsBlocked(), blocked_before);
    }
}

TEST(SignalBlocker, NestedBlockersKeepTheOuterEffectUntilTheOuterEnds) {
    Sender sender;
    {
        const QVX_QT_SignalBlocker outer(&sender.object);
        {
            QVX_QT_SignalBlocker inner(&sender.object);
            inner.unblock();
            EXPECT_TRUE(sender.signals_pass());
        }
        EXPECT_TRUE(sender.object.signalsBlocked());
    }
    EXPECT_TRUE(sender.signals_pass());
}

TEST(SignalBlocker, AssignedBlockerRestoresTheSourceTarget) {
    Sender first;
    Sender second;
    {
        QVX_QT_SignalBlocker blocker(&first.object);
        {
            const QVX_QT_SignalBlocker other(&second.object);
            blocker = other;
        }
        EXPECT_TRUE(second.object.signalsBlocked()) << "the copy still blocks";
        blocker.block();
        EXPECT_TRUE(second.object.signalsBlocked());
    }
    EXPECT_FALSE(second.object.signalsBlocked());
    EXPECT_TRUE(first.signals_pass()) << "the former target is given back the state it was found in";
}

// However a blocker is given another target, each target is left as it was found once the blockers have ended.
TEST(SortingBlocker, AnAssignedBlockerLeavesEveryTableAsItWasFound) {
    for (const bool first_sorted : {false, true}) {
        SCOPED_TRACE(first_sorted);
        QTableWidget first(2, 1);
        QTableWidget second(2, 1);
        first.setSortingEnabled(first_sorted);
        second.setSortingEnabled(true);
        {
            QVX_QT_SortingBlocker blocker(&first);
            blocker = QVX_QT_SortingBlocker(&second);
            EXPECT_EQ(first.isSortingEnabled(), first_sorted);
            const QVX_QT_SortingBlocker& itself = blocker;
            blocker = itself;
            blocker.block();
        }
        EXPECT_EQ(first.isSortingEnabled(), first_sorted);
        EXPECT_TRUE(second.isSortingEnabled());
    }
}

// A blocker given a fresh one, as in `blocker = QVX_QT_SortingBlocker(&table)`, blocks that table for the rest of its
// life, also where it blocked the same table before and when it is handed table after table in a loop; each table
// sorts again as it was found once it is left.
TEST(SortingBlocker, AFreshBlockerAssignedKeepsItsTableUnsortedUntilTheEnd) {
    QTableWidget first(2, 1);
    QTableWidget second(2, 1);
    QTableWidget third(2, 1);
    for (QTableWidget* table : {&first, &second, &third}) {
        table->setSortingEnabled(true);
    }
    {
        QVX_QT_SortingBlocker blocker(&first);
        blocker = QVX_QT_SortingBlocker(&first);
        EXPECT_FALSE(first.isSortingEnabled()) << "the same table";
        for (QTableWidget* table : {&second, &third, &second}) {
            blocker = QVX_QT_SortingBlocker(table);
            EXPECT_FALSE(table->isSortingEnabled());
        }
        EXPECT_TRUE(first.isSortingEnabled());
        EXPECT_TRUE(third.isSortingEnabled());
    }
    for (QTableWidget* table : {&first, &second, &third}) {
        EXPECT_TRUE(table->isSortingEnabled());
    }
}

TEST(SortingBlocker, NestedBlockersSortAgainOnlyAfterTheOuterEnds) {
    QTableWidget table(2, 1);
    table.setSortingEnabled(true);
    {
        const QVX_QT_SortingBlocker outer(&table);
        {
            const QVX_QT_SortingBlocker inner(&table);
            EXPECT_FALSE(table.isSortingEnabled());
        }
        EXPECT_FALSE(table.isSortingEnabled());
    }
    EXPECT_TRUE(table.isSortingEnabled());

    table.setSortingEnabled(false);
    {
        QVX_QT_SortingBlocker blocker(&table);
        blocker.unblock();
        EXPECT_TRUE(table.isSortingEnabled());
    }
    EXPECT_FALSE(table.isSortingEnabled());
}

// Rows written while blocked stay where they were shown, and are sorted and filtered once the blocker ends.
TEST(DynamicSortBlocker, HoldsTheRowsUntilItsEnd) {
    QStringListModel names({"b", "c", "x"});
    QSortFilterProxyModel shown;
    shown.setSourceModel(&names);
    shown.setFilterRegularExpression(QStringLiteral("^[a-m]"));
    shown.sort(0);
    const auto texts = [&shown] {
        QStringList all;
        for (int row = 0; row < shown.rowCount(); ++row) all << shown.index(row, 0).data().toString();
        return all;
    };
    {
        const QVX_QT_DynamicSortBlocker held(&shown);
        names.setData(names.index(1, 0), QStringLiteral("a"));
        names.setData(names.index(0, 0), QStringLiteral("z"));
        EXPECT_EQ(texts(), (QStringList{"z", "a"}));
    }
    EXPECT_TRUE(shown.dynamicSortFilter());
    EXPECT_EQ(texts(), (QStringList{"a"}));
}

// A table whose first column reads "a", "b", sorted by it in ascending order while sorting is on.
struct SortedTable {
    QTableWidget table{2, 1};
    SortedTable() {
        table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("a")));
        table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("b")));
        table.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    }
    QTableView* target() { return &table; }
    void set_on(bool on) { table.setSortingEnabled(on); }
    // Sorting on means a text written is sorted in at once.
    bool is_on() {
        table.item(0, 0)->setText(QStringLiteral("z"));
        const bool sorted_in = table.item(1, 0)->text() == QStringLiteral("z");
        table.item(sorted_in ? 1 : 0, 0)->setText(QStringLiteral("a"));
        EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("a"));
        EXPECT_EQ(sorted_in, table.isSortingEnabled()) << "the view and its rows disagree";
        return sorted_in;
    }
};

// A table that sizes its rows to their contents while it paints.
struct PaintedTable {
    QVX_QT_TableWidget table{2, 1};
    PaintedTable() { table.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents); }
    QVX_QT_TableWidget* target() { return &table; }
    void set_on(bool on) { table.setUpdatesEnabled(on); }
    bool is_on() {
        const bool sized = table.verticalHeader()->sectionResizeMode(0) == QHeaderView::ResizeToContents;
        EXPECT_EQ(sized, table.updatesEnabled()) << "painting and row sizing disagree";
        return table.updatesEnabled();
    }
};

// On, its signals pass.
struct QuietSender {
    Sender sender;
    QObject* target() { return &sender.object; }
    void set_on(bool on) { sender.object.blockSignals(!on); }
    bool is_on() { return sender.signals_pass(); }
};

// A proxy that keeps its rows sorted while their texts change.
struct SortingProxy {
    QStringListModel names{QStringList{QStringLiteral("b"), QStringLiteral("c")}};
    QSortFilterProxyModel shown;
    SortingProxy() {
        shown.setSourceModel(&names);
        shown.sort(0);
    }
    QSortFilterProxyModel* target() { return &shown; }
    void set_on(bool on) { shown.setDynamicSortFilter(on); }
    bool is_on() {
        EXPECT_EQ(shown.index(0, 0).data().toString(), QStringLiteral("b"));
        names.setData(names.index(0, 0), QStringLiteral("d"));
        const bool resorted = shown.index(0, 0).data().toString() == QStringLiteral("c");
        names.setData(names.index(0, 0), QStringLiteral("b"));
        shown.invalidate();
        return resorted;
    }
};

// Runs `check` with a fresh target for each state it may be found in; a blocked target is off.
template <typename Target>
void for_each_start(const auto& check) {
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start);
        Target target;
        target.set_on(start);
        check(target, start);
    }
}

// Three blockers of one target, ended in each of the six orders: the target stays blocked until the last has ended
// and then has the state it had before the first.
template <typename Blocker, typename Target>
void check_every_order_of_ending() {
    SCOPED_TRACE(typeid(Blocker).name());
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
        for_each_start<Target>([&order](auto& target, bool start) {
            std::array<std::optional<Blocker>, 3> blockers;
            for (auto& blocker : blockers) blocker.emplace(target.target());
            for (int ended = 0; ended < 3; ++ended) {
                blockers[order[ended]].reset();
                EXPECT_EQ(target.is_on(), ended == 2 && start) << "after " << ended + 1 << " ended";
            }
        });
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Blockers, EndedInAnyOrderGiveBackTheStateBeforeTheFirst) {
    check_every_order_of_ending<QVX_QT_SignalBlocker, QuietSender>();
    check_every_order_of_ending<QVX_QT_SortingBlocker, SortedTable>();
    check_every_order_of_ending<QVX_QT_UpdateBlocker, PaintedTable>();
    check_every_order_of_ending<QVX_QT_DynamicSortBlocker, SortingProxy>();
}

// Blockers kept in a vector move as it grows and as elements are erased before them, and are copied with it; the
// vector ends its elements first made first.
template <typename Blocker, typename Target>
void check_blockers_in_a_vector() {
    SCOPED_TRACE(typeid(Blocker).name());
    for_each_start<Target>([](auto& target, bool start) {
        {
            std::vector<Blocker> blockers;
            for (int made = 0; made < 5; ++made) blockers.emplace_back(target.target());
            blockers.erase(blockers.begin());
            blockers.erase(blockers.begin() + 1);
            EXPECT_FALSE(target.is_on()) << "after two were erased";
            std::vector<Blocker> copies = blockers;
            blockers.clear();
            EXPECT_FALSE(target.is_on()) << "while the copies live";
            std::vector<Blocker> moved = std::move(copies);
            moved.pop_back();
            EXPECT_FALSE(target.is_on()) << "while two moved copies live";
        }
        EXPECT_EQ(target.is_on(), start);
        {
            std::vector<Blocker> blockers;
            blockers.emplace_back(target.target());
            blockers.push_back(blockers.front());
            blockers.front() = Blocker(target.target());
        }
        EXPECT_EQ(target.is_on(), start) << "after a copy and a fresh blocker assigned";
    });
}

TEST(Blockers, KeptInAVectorGiveBackTheStateBeforeTheFirst) {
    check_blockers_in_a_vector<QVX_QT_SignalBlocker, QuietSender>();
    check_blockers_in_a_vector<QVX_QT_SortingBlocker, SortedTable>();
    check_blockers_in_a_vector<QVX_QT_UpdateBlocker, PaintedTable>();
}

// Blockers ended out of order inside the scope of an outer one leave the target blocked until the outer one ends;
// an inner blocker made after the outer one unblocked restores that.
TEST(SortingBlocker, OutOfOrderInsideAnOuterBlockerKeepsTheOuterEffect) {
    SortedTable target;
    target.set_on(true);
    {
        QVX_QT_SortingBlocker outer(&target.table);
        {
            std::vector<QVX_QT_SortingBlocker> inner;
            inner.emplace_back(&target.table);
            inner.emplace_back(&target.table);
        }
        EXPECT_FALSE(target.is_on());
        outer.unblock();
        {
            const QVX_QT_SortingBlocker inner(&target.table);
            EXPECT_FALSE(target.is_on());
        }
        EXPECT_TRUE(target.is_on()) << "the inner blocker restores what it found";
    }
    EXPECT_TRUE(target.is_on());
}

// A proxy deleted while blocked, and another made at the same address, which must not take the first one's state.
TEST(DynamicSortBlocker, LeavesAProxyMadeWhereADeletedOneWas) {
    std::optional<SortingProxy> proxy(std::in_place);
    proxy->set_on(true);
    auto held = std::make_unique<QVX_QT_DynamicSortBlocker>(&proxy->shown);
    proxy.emplace();
    proxy->set_on(false);
    {
        const QVX_QT_DynamicSortBlocker inner(&proxy->shown);
        held.reset();
        EXPECT_FALSE(proxy->is_on());
    }
    EXPECT_FALSE(proxy->is_on()) << "the new proxy was found not sorting";
}

TEST(Blockers, WithoutTargetDoNothing) {
    QVX_QT_SignalBlocker signals_blocker(nullptr);
    signals_blocker.block();
    signals_blocker.release();
    QVX_QT_SortingBlocker sorting_blocker(nullptr);
    sorting_blocker.unblock();
    sorting_blocker.block();
    SUCCEED();
}

}  // namespace
