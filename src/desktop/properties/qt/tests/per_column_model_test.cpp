/*
 * Checks a table model whose columns each hold at most one Property and whose rows stand for
 * objects: object 1 with length 5 in row 0 and object 2 with length 12 in row 1. The Program
 * fixture joins the model to change signals and validators and starts it with a single column.
 * Reads go through data, headerData and flags, and the property's meta leads to the validator that
 * formats the shown text. Writes go through setData under ValueRole; an accepted one comes back
 * both as dataChanged and as a key from object_changed.
 */
#include <gtest/gtest.h>
#include <qvx/properties/item_data.h>

#include <QSignalSpy>
#include <limits>

#include "../../../editors/tests/support/assertion_recorder.h"
#include "table_objects.h"

namespace {

using namespace qvx::properties;
using qvx::properties::testing::int_property;
using qvx::properties::testing::ObjectRows;

// The signals and validators are declared before the model because members are initialised in that
// order and the model's initialiser uses both. The connected lambda keeps a pointer to this
// object, so a Program has to stay where it was built.
struct Program {
    std::shared_ptr<DataModelSignals> data_signals = std::make_shared<DataModelSignals>();
    std::shared_ptr<qvx::qt::DefaultValidatorFactory> validators = std::make_shared<qvx::qt::DefaultValidatorFactory>();
    ObjectRows model{data_signals, validators, {{1, 5}, {2, 12}}};
    std::vector<int> changed;

    Program() {
        model.setProperty(0, int_property("Length", model.length));
        // Keeps the key of each announced object in order, so a test can check both which object
        // changed and how often.
        data_signals->object_changed.connect(
            [this](const ObjectKey& key) { changed.push_back(*qvx::key_value<int>(key)); });
    }
};

TEST(PerColumnPropertyModel, GrowsItsColumnsAndAnswersNothingForEmptyOnes) {
    Program program;
    // Column 3 is set while only column 0 exists, so the model grows to four columns and leaves 1
    // and 2 without a property.
    program.model.setProperty(3, int_property("Width", program.model.length));
    ASSERT_EQ(program.model.columnCount(), 4);
    for (const int column : {1, 2}) {
        const QModelIndex cell = program.model.index(0, column);
        EXPECT_FALSE(program.model.data(cell, Qt::DisplayRole).isValid());
        EXPECT_FALSE(program.model.data(cell, ValueRole).isValid());
        EXPECT_EQ(program.model.flags(cell), Qt::NoItemFlags);
        EXPECT_FALSE(program.model.headerData(column, Qt::Horizontal, Qt::DisplayRole).isValid());
        EXPECT_FALSE(program.model.setData(cell, to_variant(boost::any(1)), ValueRole));
    }
    EXPECT_EQ(program.model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Width");
    // With four columns the last section is 3, so 4 is the first one out of range.
    EXPECT_FALSE(program.model.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(program.model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(program.model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "2");

    // This overload takes a shared property. The model keeps the pointer, so the later change of
    // display_name shows in the header without another setProperty call.
    auto replacement = std::make_shared<Property>(int_property("Span", program.model.length));
    program.model.setProperty(0, replacement);
    EXPECT_EQ(program.model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Span");
    replacement->display_name = "Clear span";
    EXPECT_EQ(program.model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Clear span");
}

TEST(PerColumnPropertyModel, RefusesANegativeColumnAndKeepsItsColumns) {
    qvx::qt::testing::AssertionRecorder recorder;
    Program program;
    // The lowest int is included because arithmetic on it, such as negation, overflows where -1
    // and -2 would pass.
    for (const int column : {-1, -2, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(column);
        program.model.setProperty(column, int_property("Width", program.model.length));
        program.model.setProperty(column, std::make_shared<Property>(int_property("Span", program.model.length)));
        ASSERT_EQ(program.model.columnCount(), 1);
        EXPECT_EQ(program.model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Length");
        EXPECT_EQ(program.model.data(program.model.index(1, 0), Qt::DisplayRole).toString(), "12");
        // One recorded condition for each of the two setProperty overloads. The exact match in
        // each round also relies on take() emptying the recorder.
        EXPECT_EQ(recorder.take(), (std::vector<std::string>{"column >= 0", "column >= 0"}));
    }
}

TEST(PerColumnPropertyModel, ShowsFormattedValuesAndTheirValueAndMetaRoles) {
    Program program;
    int meta_updates = 0;
    auto property = std::make_shared<Property>(int_property("Length", program.model.length));
    // The lambda refers to the local counter and the fixture, so the property must not be asked
    // for its meta after this test returns.
    property->update_meta = [&](const ObjectKey&, qvx::property_tree::ptree& meta) {
        ++meta_updates;
        meta.put("unit", boost::any(std::string("mm")));
    };
    program.model.setProperty(0, property);
    const QModelIndex cell = program.model.index(1, 0);
    EXPECT_EQ(program.model.data(cell, Qt::DisplayRole).toString(), "12");
    // The value is wrapped twice: the QVariant holds a boost::any, which in turn holds the int.
    EXPECT_EQ(boost::any_cast<int>(variant_value<boost::any>(program.model.data(cell, ValueRole))), 12);
    const auto meta = variant_value<qvx::property_tree::ptree>(program.model.data(cell, MetaTreeRole));
    EXPECT_EQ(boost::any_cast<std::string>(meta.get_child("unit").data()), "mm");
    // Three reads went before, for the text, the value and the meta, yet the meta was updated only
    // twice. Building it for each read would give three.
    EXPECT_EQ(meta_updates, 2);
    for (const int role :
         {int(Qt::ToolTipRole), int(Qt::CheckStateRole), int(Qt::TextAlignmentRole), int(EditTextRole)}) {
        EXPECT_FALSE(program.model.data(cell, role).isValid()) << role;
    }
    EXPECT_FALSE(program.model.data(program.model.index(2, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(program.model.data(QModelIndex(), ValueRole).isValid());
}

TEST(PerColumnPropertyModel, FormatsWithItsOwnFactoryWhenGivenNone) {
    auto data_signals = std::make_shared<DataModelSignals>();
    // A null validator factory is allowed here: the length 5 must still come out as the text "5".
    ObjectRows model{data_signals, nullptr, {{1, 5}}};
    model.setProperty(0, int_property("Length", model.length));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "5");
}

TEST(PerColumnPropertyModel, ShowsNoTextWithoutAKnownValidatorButStillReadsValues) {
    qvx::qt::testing::AssertionRecorder recorder;
    Program program;
    Property plain = int_property("Plain", program.model.length);
    // Without any meta there is no validator to look up, which is a normal state: the cell has no
    // text and no assertion is raised.
    plain.meta = {};
    program.model.setProperty(1, std::move(plain));
    Property unknown = int_property("Unknown", program.model.length);
    // This meta does name a validator, but one the factory does not know. That counts as a
    // mistake, so it gives an empty text and one recorded assertion.
    unknown.meta.put("validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "none")));
    program.model.setProperty(2, std::move(unknown));

    EXPECT_FALSE(program.model.data(program.model.index(0, 1), Qt::DisplayRole).isValid());
    EXPECT_TRUE(recorder.take().empty());
    EXPECT_EQ(program.model.data(program.model.index(0, 2), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"v"});
    // The lack of text must not hide the data: row 0 is object 1, so both columns still give 5
    // under ValueRole.
    for (const int column : {1, 2}) {
        EXPECT_EQ(boost::any_cast<int>(
                      variant_value<boost::any>(program.model.data(program.model.index(0, column), ValueRole))),
                  5);
    }
}

TEST(PerColumnPropertyModel, MakesCellsEditableOnlyWhenThePropertyCanBeWritten) {
    struct Case {
        bool has_setter;
        std::optional<bool> read_only;  // none: no is_read_only
        bool editable;
    };
    // Being editable needs a setter and no lock. A missing is_read_only counts as not locked,
    // while an is_read_only that returns false does not make up for a missing setter.
    for (const Case& c : {Case{true, std::nullopt, true}, Case{true, false, true}, Case{true, true, false},
                          Case{false, std::nullopt, false}, Case{false, false, false}}) {
        Program program;
        Property p = int_property("Length", program.model.length);
        if (!c.has_setter) {
            p.set_value = nullptr;
        }
        if (c.read_only) {
            // The flag is copied into the lambda, so the property does not depend on the loop's
            // Case.
            p.is_read_only = [ro = *c.read_only](const ObjectKey&) { return ro; };
        }
        program.model.setProperty(0, std::move(p));
        const Qt::ItemFlags flags = program.model.flags(program.model.index(0, 0));
        // A cell that cannot be written can still be selected; it loses the editable and enabled
        // flags together.
        EXPECT_TRUE(flags & Qt::ItemIsSelectable);
        EXPECT_EQ(bool(flags & Qt::ItemIsEditable), c.editable);
        EXPECT_EQ(bool(flags & Qt::ItemIsEnabled), c.editable);
    }
}

TEST(PerColumnPropertyModel, AnnouncesAcceptedEditsOnceAndRefusedOnesNever) {
    Program program;
    QSignalSpy data_changed(&program.model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = program.model.index(1, 0);

    // Row 1 shows object 2, so the edit must land in length.at(2) and announce key 2, not the row
    // number.
    EXPECT_TRUE(program.model.setData(cell, to_variant(boost::any(40)), ValueRole));
    EXPECT_EQ(program.model.length.at(2), 40);
    ASSERT_EQ(data_changed.count(), 1);
    EXPECT_EQ(data_changed.at(0).at(0).value<QModelIndex>(), cell);
    // An empty role list in dataChanged tells Qt views that any role may have changed, so they
    // refresh the whole cell.
    EXPECT_TRUE(data_changed.at(0).at(2).value<QVector<int>>().isEmpty());
    EXPECT_EQ(program.changed, std::vector<int>{2});

    EXPECT_FALSE(program.model.setData(cell, to_variant(boost::any(-1)), ValueRole));  // refused by the property
    // The model takes edits under ValueRole only; a plain Qt::EditRole write is refused even on a
    // writable cell.
    EXPECT_FALSE(program.model.setData(cell, QVariant(3), Qt::EditRole));
    EXPECT_FALSE(program.model.setData(program.model.index(2, 0), to_variant(boost::any(3)), ValueRole));
    EXPECT_EQ(data_changed.count(), 1);
    EXPECT_EQ(program.changed.size(), 1u);
}

TEST(PerColumnPropertyModel, GivesTheKeyOfRowsThatShowAnObject) {
    Program program;
    const auto key = program.model.index_to_key(program.model.index(1, 0));
    // The key is tested before it is read, because a row without an object gives an empty result.
    EXPECT_TRUE(key && *key == ObjectKey(2));
    EXPECT_FALSE(program.model.index_to_key(program.model.index(2, 0)));
}

}  // namespace
