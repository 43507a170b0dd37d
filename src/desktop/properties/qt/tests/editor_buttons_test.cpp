#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/properties/configuration.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property_delegate.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "../../../editors/tests/support/assertion_recorder.h"

namespace {

using namespace qvx::properties;

// A line edit holding a double.
class DoubleEdit : public QLineEdit, public qvx::qt::MultiEditControlBase {
  public:
    void reset() override { clear(); }
    void readValue(const boost::any& value) override { setValue(value); }
    bool dataVaries() const override { return false; }
    boost::any getCurrentValue() const override { return text().toDouble(); }
    void setValue(const boost::any& value) override {
        setText(QString::number(boost::any_cast<double>(value), 'f', 1));
    }
    void forceVaries() override { clear(); }
};

struct Fixture {
    Configuration configuration{std::make_shared<qvx::qt::EditorFactory>()};
    Property property;

    Fixture() {
        configuration.editor_factory->add("double", [](const qvx::property_tree::ptree&) {
            auto* edit = new DoubleEdit;
            edit->setValue(boost::any(1.0));
            return std::make_unique<qvx::qt::Editor>(qvx::qt::Editor{edit, edit});
        });
        property.name = "length";
        property.meta.put("editor.kind", boost::any(std::string("double")));
    }

    std::unique_ptr<qvx::qt::Editor> create() {
        return configuration.editor_factory->create(*meta_value<std::string>(property.meta, "editor.kind"),
                                                    qvx::property_tree::ptree());
    }
};

qvx::qt::ButtonConfiguration button(QColor colour, std::function<bool(QWidget*, boost::any&)> handler) {
    qvx::qt::ButtonConfiguration configuration;
    QPixmap picture(8, 8);
    picture.fill(colour);
    configuration.setIcon(QIcon(picture));
    configuration.setBtnHandler(std::move(handler));
    return configuration;
}

TEST(EditorButtons, PutsTheButtonsAfterTheEditorInOrderAndWritesTheirValues) {
    Fixture f;
    add_buttons_to_editor(f.property, f.configuration,
                          {button(Qt::red,
                                  [](QWidget*, boost::any& v) {
                                      v = 5.0;
                                      return true;
                                  }),
                           button(Qt::blue, [](QWidget*, boost::any& v) {
                               v = 9.0;
                               return false;
                           })});
    auto editor = f.create();
    ASSERT_NE(editor, nullptr);
    std::unique_ptr<QWidget> container(editor->widget);
    auto* layout = qobject_cast<QHBoxLayout*>(container->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    ASSERT_EQ(layout->count(), 3);
    auto* edit = qobject_cast<QLineEdit*>(layout->itemAt(0)->widget());
    auto* first = qobject_cast<QToolButton*>(layout->itemAt(1)->widget());
    auto* second = qobject_cast<QToolButton*>(layout->itemAt(2)->widget());
    ASSERT_TRUE(edit && first && second);
    EXPECT_EQ(first->icon().pixmap(8, 8).toImage().pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(second->icon().pixmap(8, 8).toImage().pixelColor(2, 2), QColor(Qt::blue));

    container->show();
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(edit->text(), "1.0");
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(edit->text(), "5.0");
}

// Opened in a table by double-click or F2, the editor with its buttons takes typed keys into its inner editor.
TEST(EditorButtons, TypedKeysReachTheInnerEditorOfACell) {
    // The inspector also opens a cell by the first key typed on it, which then belongs to the inner editor.
    for (const Qt::Key opening : {Qt::Key_unknown, Qt::Key_F2, Qt::Key_7}) {
        SCOPED_TRACE(opening == Qt::Key_F2 ? "F2" : opening == Qt::Key_7 ? "typed" : "double-click");
        Fixture f;
        add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
        QStandardItemModel model(1, 1);
        QTableView view;
        view.setItemDelegate(new detail::PropertyDelegate(f.configuration.editor_factory, &view));
        view.setModel(&model);
        model.setData(model.index(0, 0), to_variant(f.property.meta), MetaTreeRole);
        model.setData(model.index(0, 0), to_variant(boost::any(2.0)), ValueRole);
        ASSERT_TRUE(qvx::testing::show_active(view));
        const QPoint cell = view.visualRect(model.index(0, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
        view.setEditTriggers(QAbstractItemView::AllEditTriggers);
        if (opening == Qt::Key_F2) {
            QTest::keyClick(&view, Qt::Key_F2);
        } else if (opening == Qt::Key_7) {
            QTest::keyClick(&view, Qt::Key_7);
        } else {
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        }
        auto* edit = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(QApplication::focusWidget(), opening == Qt::Key_7 ? "2" : "72");
        EXPECT_TRUE(edit->text().endsWith("72")) << edit->text().toStdString();
    }
}

TEST(EditorButtons, ASecondCallForOneNameChangesNothing) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
    const auto kind = meta_value<std::string>(f.property.meta, "editor.kind");
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {}), button(Qt::blue, {})});
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"0"});
    EXPECT_EQ(meta_value<std::string>(f.property.meta, "editor.kind"), kind);
    auto editor = f.create();
    std::unique_ptr<QWidget> container(editor->widget);
    EXPECT_EQ(container->layout()->count(), 2);
}

TEST(EditorButtons, AHandlerThatThrowsLeavesTheValue) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    add_buttons_to_editor(f.property, f.configuration,
                          {button(Qt::red, [](QWidget*, boost::any&) -> bool { throw std::runtime_error("no"); })});
    auto editor = f.create();
    std::unique_ptr<QWidget> container(editor->widget);
    container->show();
    QTest::mouseClick(container->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(container->findChild<QLineEdit*>()->text(), "1.0");
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"false"});
}

TEST(EditorButtons, WithoutButtonsTheContainerHoldsOnlyTheEditor) {
    Fixture f;
    add_buttons_to_editor(f.property, f.configuration, {});
    auto editor = f.create();
    ASSERT_NE(editor, nullptr);
    std::unique_ptr<QWidget> container(editor->widget);
    ASSERT_EQ(container->layout()->count(), 1);
    EXPECT_NE(qobject_cast<QLineEdit*>(container->layout()->itemAt(0)->widget()), nullptr);
}

TEST(EditorButtons, AnInnerEditorThatIsNotMadeIsReported) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    f.configuration.editor_factory->add("nothing", [](const qvx::property_tree::ptree&) { return nullptr; });
    f.property.meta.put("editor.kind", boost::any(std::string("nothing")));
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
    EXPECT_EQ(f.create(), nullptr);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"editor"});
}

TEST(EditorButtons, APropertyWithoutEditorIsReportedAndGetsNoEditor) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    f.property.meta = qvx::property_tree::ptree();
    add_buttons_to_editor(f.property, f.configuration, {});
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"!editor_kind.empty()"});
    EXPECT_THROW(f.create(), std::out_of_range);
}

}  // namespace
