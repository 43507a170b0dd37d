#include <gtest/gtest.h>
#include <qvx/qt/blockers.h>

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTableWidget>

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
        EXPECT_FALSE(second.object.signalsBlocked());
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
