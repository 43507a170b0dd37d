#include <qvx/editors/multi_edit.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property_delegate.h>

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "../../../editors/tests/support/assertion_recorder.h"

namespace {

using namespace qvx::properties;
using detail::PropertyDelegate;

bool same_int(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

// An editor of a line edit and a tool button whose value is held by a plain value control.
class TwoPartEditor : public QWidget {
  public:
    TwoPartEditor() : control(&same_int) {
        auto* layout = new QHBoxLayout(this);
        line_edit = new QLineEdit(this);
        button = new QToolButton(this);
        layout->addWidget(line_edit);
        layout->addWidget(button);
        setFocusProxy(line_edit);
    }
    qvx::qt::MultiEditValue control;
    QLineEdit* line_edit;
    QToolButton* button;
};

// A table of one cell with a delegate whose factory makes TwoPartEditors under the kind "two_part".
struct Table {
    QStandardItemModel model{1, 2};
    QTableView view;
    std::shared_ptr<qvx::qt::EditorFactory> factory = std::make_shared<qvx::qt::EditorFactory>();
    std::vector<boost::any> callbacks;
    TwoPartEditor* last_editor = nullptr;

    Table() {
        factory->add("two_part", [this](const qvx::property_tree::ptree&) {
            last_editor = new TwoPartEditor;
            return std::make_unique<qvx::qt::Editor>(qvx::qt::Editor{last_editor, &last_editor->control});
        });
        view.setItemDelegate(new PropertyDelegate(factory, &view));
        view.setModel(&model);
        view.resize(400, 200);
        for (int column = 0; column < 2; ++column) {
            set_callback(model.index(0, column));
        }
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    void set_callback(const QModelIndex& index) {
        const detail::ModelIndexEditRoleChangedCallback callback = [this](const QModelIndex&, const boost::any& v) {
            callbacks.push_back(v);
        };
        model.setData(index, to_variant(callback), EditRoleChangedCallbackRole);
    }

    void set_cell(int column, const qvx::property_tree::ptree& meta, const boost::any& value, bool varies = false) {
        const QModelIndex index = model.index(0, column);
        model.setData(index, to_variant(meta), MetaTreeRole);
        model.setData(index, to_variant(value), ValueRole);
        model.setData(index, varies, VariesRole);
    }

    boost::any value(int column) { return variant_value<boost::any>(model.index(0, column).data(ValueRole)); }

    QPoint centre(int column) { return view.visualRect(model.index(0, column)).center(); }

    // Opens the editor of a cell as a user does: click it, then double-click it.
    void open_editor(int column) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(column));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(column));
    }
};

qvx::property_tree::ptree editor_meta() {
    qvx::property_tree::ptree meta;
    meta.put("editor.kind", boost::any(std::string("two_part")));
    meta.put_child("editor.name", qvx::property_tree::ptree(boost::any(std::string("length"))));
    return meta;
}

qvx::property_tree::ptree bool_meta() {
    qvx::property_tree::ptree meta;
    meta.put("is_bool", boost::any(true));
    return meta;
}

TEST(PropertyDelegate, EditsTheValueAndCallsTheCellsCallback) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(3));
    table.open_editor(0);
    ASSERT_NE(table.last_editor, nullptr);
    EXPECT_EQ(boost::any_cast<int>(table.last_editor->control.getCurrentValue()), 3);
    table.last_editor->control.setValue(boost::any(7));
    QTest::keyClick(table.last_editor->line_edit, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(boost::any_cast<int>(table.value(0)), 7);
    ASSERT_EQ(table.callbacks.size(), 1u);
    EXPECT_EQ(boost::any_cast<int>(table.callbacks.front()), 7);
}

TEST(PropertyDelegate, LeavingAVaryingCellWritesNothing) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(), true);
    table.set_cell(1, editor_meta(), boost::any(1));
    table.open_editor(0);
    ASSERT_NE(table.last_editor, nullptr);
    EXPECT_TRUE(table.last_editor->control.dataVaries());
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, table.centre(1));
    EXPECT_TRUE(table.value(0).empty());
    EXPECT_TRUE(table.callbacks.empty());
}

TEST(PropertyDelegate, FocusMovingInsideTheEditorKeepsItOpen) {
    Table table;
    table.set_cell(0, editor_meta(), boost::any(3));
    table.open_editor(0);
    ASSERT_NE(table.last_editor, nullptr);
    QPointer<TwoPartEditor> editor = table.last_editor;
    QTest::qWait(10);
    editor->button->setFocus(Qt::TabFocusReason);
    QTest::qWait(10);
    EXPECT_FALSE(editor.isNull());
    editor->line_edit->setFocus(Qt::TabFocusReason);
    QTest::qWait(10);
    EXPECT_FALSE(editor.isNull());
    table.view.setFocus(Qt::MouseFocusReason);
    QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
}

TEST(PropertyDelegate, GivesNoEditorForBadMetaAndReportsIt) {
    struct Case {
        const char* name;
        qvx::property_tree::ptree meta;
        bool reported;
    };
    qvx::property_tree::ptree wrong_type;
    wrong_type.put("editor.kind", boost::any(5));
    qvx::property_tree::ptree unknown_kind = editor_meta();
    unknown_kind.put("editor.kind", boost::any(std::string("unknown")));
    const Case cases[] = {
        {"kind of the wrong type", wrong_type, true},
        {"kind without creator", unknown_kind, true},
        {"no kind", qvx::property_tree::ptree(), false},
        {"boolean", bool_meta(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvx::qt::testing::AssertionRecorder recorder;
        Table table;
        table.set_cell(0, c.meta, boost::any(1));
        PropertyDelegate delegate(table.factory, nullptr);
        QWidget parent;
        EXPECT_EQ(delegate.createEditor(&parent, QStyleOptionViewItem(), table.model.index(0, 0)), nullptr);
        EXPECT_EQ(recorder.take(), c.reported ? std::vector<std::string>{"0"} : std::vector<std::string>{});
    }
}

TEST(PropertyDelegate, ClickInTheCheckBoxTogglesABooleanCell) {
    Table table;
    table.set_cell(0, bool_meta(), boost::any(false));
    table.set_cell(1, bool_meta(), boost::any(), true);
    const QRect cell = table.view.visualRect(table.model.index(0, 0));
    const QStyleOptionButton button;
    const QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
    const QPoint inside(cell.left() + box.width(), cell.center().y());
    const QPoint beside(cell.right() - 4, cell.center().y());

    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(boost::any_cast<bool>(table.value(0)));
    EXPECT_EQ(table.callbacks.size(), 1u);
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, beside);
    EXPECT_TRUE(boost::any_cast<bool>(table.value(0)));
    EXPECT_EQ(table.callbacks.size(), 1u);

    const QRect varying = table.view.visualRect(table.model.index(0, 1));
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, QPoint(varying.left() + box.width(), varying.center().y()));
    EXPECT_TRUE(boost::any_cast<bool>(table.value(1)));
    EXPECT_EQ(table.callbacks.size(), 2u);
}

TEST(PropertyDelegate, ReadOnlyBooleanCellIsNotToggled) {
    Table table;
    table.set_cell(0, bool_meta(), boost::any(false));
    table.model.item(0, 0)->setEditable(false);
    const QRect cell = table.view.visualRect(table.model.index(0, 0));
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 12, cell.center().y()));
    EXPECT_FALSE(boost::any_cast<bool>(table.value(0)));
}

}  // namespace
