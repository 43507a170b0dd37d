/*
 * Checks how column properties are compared, copied and formatted, and how result views pass on a
 * table below them. A CellTable supplies columns and cells, and a view reads them through its
 * reference, which can itself be a view. Changes below are picked up when a view is next asked,
 * and show in its update counters. Property overrides stay in the view that holds them and leave
 * the table untouched.
 */
#include <gmock/gmock.h>

#include <qvx/q/testkit/fresh_process.h>

#include <vector>

#include "qvx/dbo/column_prop.h"
#include "qvx/dbo/result.h"
#include "qvx/dbo/result_prop.h"
#include "cell_table.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;
using ::testing::ElementsAre;
using ::testing::FloatEq;

TEST(ColumnProp, DefaultsAndPrecisionRules) {
    const QVX_DBO_ColumnProp column;
    EXPECT_TRUE(column.isVisible());
    EXPECT_EQ(column.getLenVal(), 1);
    EXPECT_EQ(column.getDim(), -99999);
    EXPECT_EQ(column.getPrec(), -1);
    EXPECT_EQ(column.getTol0(), 0.0f);
    // Seven blanks and the closing null fill this buffer exactly, so it must not be made shorter.
    char format[8];
    column.getPrecForm(format);
    EXPECT_STREQ(format, "       ");

    struct Case {
        int dim;
        int asked;
        int precision;
    };
    // A precision of 20 is taken and 21 is not: for dimension -5, both 21 and -1 fall back to 5.
    // Dimension 0 gives -1 whatever is asked, and -14 and -20 give -2, while -13 still accepts 4.
    for (const Case row : {Case{0, 3, -1}, {-5, 3, 3}, {-5, 21, 5}, {-5, -1, 5}, {-20, 3, -2}, {-14, 3, -2},
                           {-13, 4, 4}, {13, 20, 20}}) {
        SCOPED_TRACE(testing::Message() << row.dim << " " << row.asked);
        QVX_DBO_ColumnProp changed;
        changed.setDim(row.dim);
        changed.setPrec(row.asked);
        EXPECT_EQ(changed.getPrec(), row.precision);
    }
    QVX_DBO_ColumnProp two_decimals;
    two_decimals.setDim(-3);
    two_decimals.setPrec(2);
    // The tolerance is half a unit of the last decimal shown: 0.5 * 0.01 = 0.005.
    EXPECT_THAT(two_decimals.getTol0(), FloatEq(0.005f));
    two_decimals.setAlign(3);
    two_decimals.getPrecForm(format);
    // Alignment 3 adds the minus sign for left alignment. Both stars take arguments, so a printf
    // call with this format needs width and precision before the value.
    EXPECT_STREQ(format, "%-*.*f");
}

TEST(ColumnProp, SetCopiesDisplayFieldsOfTheSameColumnOnly) {
    CellTable first;
    CellTable second;
    QVX_DBO_ColumnProp target(column_id("beam.n", &first), 2, 1, 0, 0, -1, -1, 1, 0, 0, 0, 0);
    QVX_DBO_ColumnProp source(column_id("beam.n", &second), 5, 3, 0, 0, -2, -2, 1, 0, 0, 0, 0);
    source.setDim(-4);
    source.setOutputOrder(7);
    source.setShortNameDef("N");
    // Both ids name beam.n but belong to different tables, so nothing is copied and the dimension
    // stays undefined. The id without a table, used next, does match.
    EXPECT_FALSE(target.set(source, true));  // the same item in two views
    EXPECT_EQ(target.getDim(), -99999);
    QVX_DBO_ColumnProp any_view(column_id("beam.n"), 5, 3, 0, 0, -2, -2, 1, 0, 0, 0, 0);
    any_view.setDim(-4);
    EXPECT_TRUE(target.set(any_view, true));
    EXPECT_EQ(target.getDim(), -4);
    EXPECT_EQ(target.getPos(), 2);  // the layout stays
    EXPECT_FALSE(target.set(QVX_DBO_ColumnProp(column_id("beam.vz")), true));

    QVX_DBO_ColumnProp renamed(target);
    renamed.setShortNameDef("other");
    renamed.setDim(13);
    renamed.setOutputOrder(-1);
    // Equality looks past short name, dimension and output order, which all differ here.
    EXPECT_TRUE(renamed == target);
}

TEST(ColumnProp, NamesInTheColumnsLanguage) {
    qvx::q::testkit::FreshProcess process;
    QVX_DBO_ColumnProp column(column_id("lc_ctrl.nr"));
    // The two definitions resolve differently: "@401" refers to a text by number, while the long
    // form carries its texts behind language numbers. Changing the language afterwards changes
    // both answers, so the definitions are resolved when the name is asked for.
    column.setShortNameDef("@401");
    column.setLongNameDef("|0:Lastfallnummer|1:Load case number");
    EXPECT_EQ(column.getName(), "lc_ctrl.nr");
    EXPECT_EQ(column.getShortName(), "Load case");
    EXPECT_EQ(column.getLongName(), "Load case number");
    column.setLangua(0);
    EXPECT_EQ(column.getShortName(), "Lastfall");
    EXPECT_EQ(column.getLongName(), "Lastfallnummer");
}

TEST(ResultView, WithoutReferenceIsEmpty) {
    QVX_DBO_Result view;
    EXPECT_EQ(view.sizeLines(), 0);
    EXPECT_EQ(view.sizeColumns(false, nullptr), 0);
    EXPECT_EQ(view.getProp(column_id("a.b")), nullptr);
    EXPECT_FALSE(view.checkForUpdate(false));
    EXPECT_TRUE(view.getValue(0, QVX_DBO_ColumnProp()).is_undefined());
    EXPECT_EQ(view.getOutputProp(0), nullptr);
    EXPECT_EQ(view.getOutputIndex(column_id("a.b")), -1);
    view.setReferenceResult(nullptr);
    EXPECT_EQ(view.updateNoResult(), 0);
    CellTable table;
    view.setReferenceResult(&table);
    view.setReferenceResult(&table);
    // Replacing null by null counted nothing, whereas after two calls with the table both counters
    // stand at 2, although the second call names the same table.
    EXPECT_EQ(view.updateNoResult(), 2);
    EXPECT_EQ(view.updateNoColumns(), 2);
}

TEST(ResultView, ChangesTravelUpAtTheNextRefresh) {
    CellTable table;
    table.add_column("r.a", -3);
    QVX_DBO_Result middle(&table);
    QVX_DBO_Result top(&middle);
    // This first query settles the counters along the chain, so that the later difference of 1
    // comes from change_columns alone.
    top.sizeLines();
    const int middle_columns = middle.updateNoColumns();
    const int top_columns = top.updateNoColumns();
    table.change_columns();
    EXPECT_EQ(top.sizeLines(), 0);
    EXPECT_EQ(middle.updateNoColumns(), middle_columns + 1);
    EXPECT_EQ(top.updateNoColumns(), top_columns + 1);
}

TEST(ResultView, OutputColumnsByOrderThenId) {
    CellTable table;
    table.add_column("r.c", -3, 1);
    table.add_column("r.b", -3, 0);
    table.add_column("r.a", -3, 1);
    table.add_column("r.hidden", -3, -1);
    QVX_DBO_Result view(&table);
    // A negative answer still gives the number of output columns. The hidden column with order -1
    // is not among the three.
    EXPECT_EQ(view.initOutput(), -3);  // columns, but no lines
    EXPECT_EQ(view.initOutput(), 3);   // the list kept
    std::vector<QString> names;
    for (int index = 0; index < 3; ++index) {
        names.push_back(view.getOutputProp(index)->getName());
    }
    // Order 0 puts r.b first; r.a and r.c share order 1 and are sorted by id, not by the order
    // they were added.
    EXPECT_THAT(names, ElementsAre("r.b", "r.a", "r.c"));
    EXPECT_EQ(view.getOutputIndex(column_id("r.a")), 1);
    EXPECT_EQ(view.getOutputIndex(column_id("r.a", &table)), 1);
    EXPECT_EQ(view.getOutputIndex(column_id("r.a", &view)), -1);
}

TEST(ResultView, ScalesValuesOfPhysicalDimensionsOnly) {
    CellTable table;
    const QVX_DBO_ColumnProp& count = table.add_column("r.n", 0);
    // This is a copy, so setDim(16) below leaves the table's own column at 13. The value is scaled
    // by the column passed in: 2000 becomes 2000000.
    QVX_DBO_ColumnProp length(table.add_column("r.l", 13));
    table.add_line({dboReadVal::of_integer(7), dboReadVal::of_real(2000.0f)});
    table.add_line({dboReadVal::of_integer(8), dboReadVal::undefined()});
    QVX_DBO_ResultProp view(&table);
    EXPECT_EQ(view.sizeLines(), 2);
    EXPECT_EQ(view.getValue(0, count).integer(), 7);
    length.setDim(16);  // millimetres
    EXPECT_THAT(length.getFacUnit(), FloatEq(1000.0f));
    EXPECT_EQ(view.getValue(0, length).real(), 2000.0f * length.getFacUnit());
    EXPECT_TRUE(view.getValue(1, length).is_undefined());
    char text[16];
    view.getValueText(text, sizeof text, 1, length);
    EXPECT_STREQ(text, "-");
    // The next calls address columns by output index, which needs the output list built first.
    // Index 0 is r.l and index 1 is r.n; index 9 does not exist and gives an empty text.
    view.initOutput();
    EXPECT_EQ(view.getOutputProp(1)->getName(), "r.n");  // equal output orders list by id
    view.getValueText(text, sizeof text, 0, 1);
    EXPECT_STREQ(text, "7");
    view.getValueText(text, sizeof text, 0, 9);
    EXPECT_STREQ(text, "");
}

TEST(PropertyView, OverridesHidesAndAddsColumns) {
    CellTable table;
    const QVX_DBO_ColumnProp& known = table.add_column("r.a", -3);
    table.add_column("r.b", -3);
    QVX_DBO_ResultProp view(&table);
    view.sizeLines();
    const int columns_before = view.updateNoColumns();

    QVX_DBO_ColumnProp renamed(known);
    renamed.setShortNameDef("first");
    // The answers tell the cases apart: -1 for a first override of a table column, 0 for replacing
    // one, and -2 for a column the table does not have.
    EXPECT_EQ(view.setProp(renamed), -1);
    renamed.setShortNameDef("again");
    EXPECT_EQ(view.setProp(renamed), 0);
    EXPECT_EQ(view.getProp(known.getColumnId())->getShortNameDef(), "again");
    EXPECT_EQ(table.getProp(known.getColumnId())->getShortNameDef(), "");

    QVX_DBO_ColumnProp hidden(*table.getProp(column_id("r.b", &table)));
    hidden.setOutputOrder(-1);
    EXPECT_EQ(view.setProp(hidden), -1);
    EXPECT_EQ(view.sizeColumns(true, nullptr), 1);
    EXPECT_EQ(view.sizeColumns(false, nullptr), 2);

    EXPECT_EQ(view.setProp(QVX_DBO_ColumnProp(column_id("r.own", &view))), -2);
    QVX_DBO_Result::ColumnMap columns;
    EXPECT_EQ(view.sizeColumns(false, &columns), 3);
    // Four setProp calls, four steps, the replacement included.
    EXPECT_EQ(view.updateNoColumns(), columns_before + 4);

    EXPECT_EQ(view.delProp(column_id("r.none")), 1);
    EXPECT_EQ(view.updateNoColumns(), columns_before + 4);
    EXPECT_EQ(view.delProp(column_id("r.own", &view)), 0);
    EXPECT_EQ(view.clearProp(), 2);
    EXPECT_EQ(view.clearProp(), 0);
    // Deleting r.own and the first clearProp add one step each, 4 + 2 = 6. Deleting an unknown
    // column and clearing an empty view add none.
    EXPECT_EQ(view.updateNoColumns(), columns_before + 6);

    view.setProp(renamed);
    CellTable other;
    view.setReferenceResult(&other);
    EXPECT_EQ(view.getProp(known.getColumnId()), nullptr);  // a new reference drops the overrides
}

}  // namespace
