/*
 * Exercises the table model and its sort-and-filter proxy directly, with no view on top. Changes
 * flow from a transaction on the beams' container through the fixture's signals into the table and
 * on to the proxy, while setData travels the other way, through the column's property into the
 * beam. The table has to exist before beams are added, because it gains rows from signals and not
 * from what the container already holds. Expected lists hold beam ids, which count from 1 in order
 * of adding, whereas row numbers count from 0.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "../../../editors/tests/support/assertion_recorder.h"
#include "next_gen/sort_filter_model.h"
#include "next_gen/table_model.h"
#include "next_gen_objects.h"

namespace {

using namespace qvx::properties;
using namespace qvx::properties::testing;
using nextGen::QtTableModel;
using nextGen::detail::SortFilterModel;

// Lists the beam ids in the order `shown` presents them. Keys can be asked only of the table's own
// indexes, so a proxy row is mapped back first; with a null proxy, `shown` must be the table
// itself. Column 0 of a proxy may be a later column of the table once columns are filtered, which
// does no harm since the key belongs to the row.
std::vector<int> row_ids(const QAbstractItemModel& shown, const QtTableModel& table,
                         const QSortFilterProxyModel* proxy) {
    std::vector<int> ids;
    for (int row = 0; row < shown.rowCount(); ++row) {
        const QModelIndex source = proxy ? proxy->mapToSource(proxy->index(row, 0)) : table.index(row, 0);
        ids.push_back(*qvx::key_value<int>(*table.index_to_key(source)));
    }
    return ids;
}

TEST(QtTableModel, FillsOnlyFromAddedObjectsInContainerOrder) {
    Beams beams;
    beams.add({10, 20});
    QtTableModel table(beams.shared, beams.model);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowCount(), 0);  // the first two were there before the table

    beams.add({30});  // the third object of the container, the first with a row
    EXPECT_EQ(row_ids(table, table, nullptr), std::vector<int>({3}));
    // Raised by hand, without a transaction: beam 1 has been in the container since before the
    // table. Its row goes in at its container position, ahead of beam 3, not at the end.
    beams.shared->data_signals->object_added(ObjectKey(1));  // an earlier object shows before it
    EXPECT_EQ(row_ids(table, table, nullptr), std::vector<int>({1, 3}));
    beams.shared->data_signals->object_added(ObjectKey(2));
    beams.shared->data_signals->object_added(ObjectKey(2));   // already has a row
    beams.shared->data_signals->object_added(ObjectKey(99));  // not in the container
    EXPECT_EQ(row_ids(table, table, nullptr), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(table.key_to_index(ObjectKey(2))->row(), 1);
    EXPECT_FALSE(table.key_to_index(ObjectKey(99)));
    // Three rows exist, so row 3 is one past the last and has no key.
    EXPECT_FALSE(table.row_to_key(3));
}

TEST(QtTableModel, AnswersEachRoleThroughTheColumnsProperty) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    beams.add({7});
    // Set on the object after its row was made and with no signal, so the Checked state expected
    // below proves that the model reads the property when asked.
    beams.beam(1)->active = true;
    const QModelIndex number = table.index(0, 0);
    const QModelIndex mark = table.index(0, 1);
    const QModelIndex active = table.index(0, 2);

    EXPECT_EQ(number.data(Qt::DisplayRole).toString(), "7");
    EXPECT_EQ(number.data(EditTextRole).toString(), "7");
    EXPECT_EQ(number.data(Qt::ToolTipRole).toString(), "number of the beam");
    EXPECT_EQ(number.data(Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_FALSE(number.data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(boost::any_cast<int>(variant_value<boost::any>(number.data(ValueRole))), 7);
    // The fixture stores the kind under the dotted path "validator.kind", which a property tree
    // nests, so "validator" is found as a child node.
    EXPECT_TRUE(variant_value<qvx::property_tree::ptree>(number.data(MetaTreeRole)).get_child_optional("validator"));
    EXPECT_FALSE(active.data(Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(active.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_FALSE(table.index(1, 0).data(Qt::DisplayRole).isValid());  // no such row
    EXPECT_FALSE(table.index(0, 3).data(Qt::DisplayRole).isValid());  // no such column

    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    EXPECT_EQ(table.flags(number), base | Qt::ItemIsEditable);
    EXPECT_EQ(table.flags(mark), Qt::ItemIsSelectable);  // no set_value
    EXPECT_EQ(table.flags(active), base | Qt::ItemIsUserCheckable);
    // Read-only takes both the editable and the enabled flag from the number cell, although its
    // property can still write.
    table.set_read_only(true);
    EXPECT_EQ(table.flags(number), Qt::ItemIsSelectable);
    EXPECT_TRUE(table.setData(number, QString("8"), EditTextRole));  // direct writes ignore the flag
    EXPECT_EQ(beams.beam(1)->number, 8);
}

TEST(QtTableModel, WritesTextAndCheckStatesWithOnlyItsOwnNotice) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    beams.add({7});
    // Created after the beam was added, so the count covers only the writes below.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(table.setData(table.index(0, 0), QString("42"), EditTextRole));
    EXPECT_EQ(beams.beam(1)->number, 42);
    ASSERT_EQ(changed.count(), 1);
    // The third argument of dataChanged lists the roles: a write of text is announced as a change
    // of the value.
    EXPECT_EQ(changed[0][2].value<QVector<int>>(), QVector<int>{ValueRole});

    EXPECT_TRUE(table.setData(table.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(beams.beam(1)->active);
    EXPECT_EQ(changed.count(), 1);  // the check-state path announces nothing

    EXPECT_FALSE(table.setData(table.index(0, 0), QString("x"), EditTextRole));
    EXPECT_FALSE(table.setData(table.index(0, 1), QString("3"), EditTextRole));           // no set_value
    // An empty boost::any has the type void, not int, so the property's set_value returns false
    // and the beam keeps 42.
    EXPECT_FALSE(table.setData(table.index(0, 0), to_variant(boost::any()), ValueRole));  // refused by set_value
    EXPECT_EQ(beams.beam(1)->number, 42);

    beams.shared->data_signals->object_changed(ObjectKey(1));  // a change from elsewhere: the whole row
    ASSERT_EQ(changed.count(), 2);
    // The first two arguments are the corners of the changed area, here columns 0 to 2 of row 0.
    EXPECT_EQ(changed[1][0].toModelIndex(), table.index(0, 0));
    EXPECT_EQ(changed[1][1].toModelIndex(), table.index(0, 2));
}

// Two kinds of missing validator are told apart. Column 0 names a kind the factory does not know:
// the cell is empty, a write is refused, and both the read and the write are reported. Column 1
// has lost all its meta values and so names no kind: it yields no data and no report.
TEST(QtTableModel, ShowsAnEmptyCellForAnUnknownValidatorKind) {
    qvx::qt::testing::AssertionRecorder recorder;
    Beams beams;
    (*beams.shared->properties)[0]->meta.put("validator.kind",
                                             boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "none")));
    (*beams.shared->properties)[1]->meta.clear();
    QtTableModel table(beams.shared, beams.model);
    beams.add({7});
    // A valid variant holding a null string, unlike the invalid variant that column 1 gives below.
    EXPECT_EQ(table.index(0, 0).data(Qt::DisplayRole), QVariant(QString()));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"v"});
    EXPECT_FALSE(table.setData(table.index(0, 0), QString("3"), EditTextRole));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"v"});
    EXPECT_FALSE(table.index(0, 1).data(Qt::DisplayRole).isValid());  // no validator at all: no report
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(beams.beam(1)->number, 7);
}

TEST(QtTableModel, NamesItsColumnsAndNumbersItsRows) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    beams.add({7, 8, 9});
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "number");
    EXPECT_EQ(table.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "active of the beam");
    // Row labels count from 1, so section 2 reads "3".
    EXPECT_EQ(table.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "3");
    EXPECT_FALSE(table.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(table.headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());

    // The spy records the orientation argument of headerDataChanged, which needs the type
    // registered before the spy is made.
    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy renamed(&table, &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(table.setHeaderData(1, Qt::Horizontal, QString("Mark"), Qt::DisplayRole));
    EXPECT_FALSE(table.setHeaderData(1, Qt::Vertical, QString("x"), Qt::DisplayRole));
    EXPECT_FALSE(table.setHeaderData(3, Qt::Horizontal, QString("x"), Qt::DisplayRole));
    // Only the accepted rename is announced; the row header and the column past the end were
    // refused.
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(table.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Mark");

    EXPECT_EQ(table.column_of((*beams.shared->properties)[2]), 2);
    EXPECT_EQ(table.column_of(std::make_shared<Property>()), -1);
    EXPECT_EQ(table.column_property_name(table.index(0, 1)), "mark");
    EXPECT_EQ(table.column_property_name(table.index(0, 5)), "");
    // Past the last column the name lookup above still returns a string, while the property lookup
    // throws.
    EXPECT_THROW(table.column_property(table.index(0, 3)), std::out_of_range);
}

TEST(QtTableModel, RemovesRunsOfRowsThroughASortedProxyWithoutWarnings) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    const auto keys = beams.add({1, 2, 3, 4, 5, 6, 7});
    SortFilterModel proxy(nullptr);
    proxy.setSourceModel(&table);
    proxy.setSortRole(Qt::DisplayRole);
    proxy.sort(0, Qt::DescendingOrder);
    // Checks the proxy's consistency at each change it signals. In this mode a failed check is
    // logged as a warning and does not fail the test by itself.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);

    // The keys come unordered, yet rows 1 and 2 form one run and row 5 another, hence two removal
    // signals for three rows. Beam 7 moves up from row 6 to row 3.
    beams.remove({keys[5], keys[1], keys[2]});  // rows 5, 1 and 2
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(row_ids(table, table, nullptr), std::vector<int>({1, 4, 5, 7}));
    EXPECT_EQ(row_ids(proxy, table, &proxy), std::vector<int>({7, 5, 4, 1}));
    EXPECT_EQ(table.key_to_index(keys[6])->row(), 3);
}

TEST(QtTableModel, DropsRowsThatTheRemovalAnnouncementLeft) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    const auto keys = beams.add({1, 2, 3, 4});
    // The signals are raised directly, so the beams stay in the container and only the table's
    // handling of the announcements is tested.
    DataModelSignals& announcer = *beams.shared->data_signals;
    announcer.objects_removed({keys[0]});  // never announced
    EXPECT_EQ(row_ids(table, table, nullptr), std::vector<int>({2, 3, 4}));
    announcer.objects_about_to_be_removed({keys[1]});
    // Beam 2 was announced and beam 4 was not; both rows go, which leaves beam 3.
    announcer.objects_removed({keys[1], keys[3]});  // one more than announced
    EXPECT_EQ(row_ids(table, table, nullptr), std::vector<int>({3}));
}

TEST(SortFilterModel, FiltersRowsByKeyAndColumnsByName) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    beams.add({5, 6, 7});
    SortFilterModel proxy(nullptr);
    proxy.setSourceModel(&table);
    EXPECT_EQ(proxy.rowCount(), 3);
    EXPECT_EQ(proxy.columnCount(), 3);
    // The row filter receives the object's key, so this drops the beam with id 2, the one numbered
    // 6, and not row 2.
    proxy.row_filter = [](const ObjectKey& key) { return *qvx::key_value<int>(key) != 2; };
    proxy.column_filter = [](const std::string& name) { return name == "active"; };
    // Assigning the filters does not refresh the proxy; invalidate() makes it apply them.
    proxy.invalidate();
    EXPECT_EQ(row_ids(proxy, table, &proxy), std::vector<int>({1, 3}));
    ASSERT_EQ(proxy.columnCount(), 1);
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal).toString(), "active");
    proxy.row_filter = [](const ObjectKey&) { return false; };
    // A null column filter lets every column through, so all three return even while no row is
    // left.
    proxy.column_filter = nullptr;
    proxy.invalidate();
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_EQ(proxy.columnCount(), 3);
}

TEST(SortFilterModel, SortsByThePropertysOwnOrderWhereItHasOne) {
    Beams beams;
    QtTableModel table(beams.shared, beams.model);
    beams.add({12, 5, 30});
    SortFilterModel proxy(nullptr);
    proxy.setSourceModel(&table);
    proxy.setSortRole(ValueRole);
    (*beams.shared->properties)[0]->is_less = [](const boost::any& a, const boost::any& b) {
        return boost::any_cast<int>(a) > boost::any_cast<int>(b);  // descending numbers
    };
    // Ascending under the reversed comparison puts 30 before 12 before 5, which is beams 3, 1, 2.
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(row_ids(proxy, table, &proxy), std::vector<int>({3, 1, 2}));
    (*beams.shared->properties)[0]->is_less = nullptr;  // the shown numbers by their value
    // The proxy cannot notice that the property lost its order, so it is told to sort again: 5,
    // 12, 30 is beams 2, 1, 3.
    proxy.invalidate();
    EXPECT_EQ(row_ids(proxy, table, &proxy), std::vector<int>({2, 1, 3}));
}

}  // namespace
