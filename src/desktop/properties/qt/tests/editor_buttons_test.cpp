/*
 * Exercises add_buttons_to_editor, which puts a property's editor and a row of tool buttons into
 * one container, first on the container alone and then inside a table edited through
 * PropertyDelegate. Fixture holds the editor factory and the property; a test configures the
 * property's editor, adds the buttons, and then either calls create or builds Cells, which reads
 * the property's metadata in its constructor, so that order matters. Handlers receive a value to
 * change and return whether to accept it. The dialog tests answer a modal dialog from a
 * ModalAnswer set up beforehand, often disturbing the model, the focus or the view while it is
 * open, and then read the cells back.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/properties/configuration.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property_delegate.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <stdexcept>
#include <vector>

#include "../../../editors/tests/support/assertion_recorder.h"

namespace {

using namespace qvx::properties;

// A line edit holding a double.
class DoubleEdit : public QLineEdit, public qvx::qt::MultiEditControlBase {
  public:
    void reset() override { clear(); }
    void readValue(const boost::any& value) override { setValue(value); }
    // Constant, so this editor never reports differing values, not even after forceVaries, which
    // merely empties the text.
    bool dataVaries() const override { return false; }
    boost::any getCurrentValue() const override { return text().toDouble(); }
    // Expects a boost::any holding exactly a double; an int or an empty one makes any_cast throw.
    // The text has one decimal, so 5.0 becomes "5.0", and the tests compare with such strings.
    void setValue(const boost::any& value) override {
        setText(QString::number(boost::any_cast<double>(value), 'f', 1));
    }
    void forceVaries() override { clear(); }
};

// Owns the factory and the one property under test. It starts with the plain "double" editor;
// whatever else a test wants must be set on the property before the metadata is handed to a table.
struct Fixture {
    Configuration configuration{std::make_shared<qvx::qt::EditorFactory>()};
    Property property;

    Fixture() {
        configuration.editor_factory->add("double", [](const qvx::property_tree::ptree&) {
            // The same object fills both members of Editor, once as a widget and once as the
            // interface that reads and writes its value. It starts at 1.0, so a field still
            // showing "1.0" is one that nothing has written to.
            auto* edit = new DoubleEdit;
            edit->setValue(boost::any(1.0));
            return std::make_unique<qvx::qt::Editor>(qvx::qt::Editor{edit, edit});
        });
        property.name = "length";
        property.meta.put("editor.kind", boost::any(std::string("double")));
    }

    // Makes the property's editor the factory's callback editor, which runs `callback` as it opens.
    void use_callback_editor(const std::function<bool(QWidget*, boost::any&)>& callback) {
        // The lambda below captures this pointer by value, which keeps the default factory alive
        // for as long as the "callback" entry is registered.
        const auto callbacks =
            std::make_shared<qvx::qt::DefaultEditorFactory>(std::make_shared<qvx::qt::DefaultValidatorFactory>());
        configuration.editor_factory->add(
            "callback", [callbacks](const qvx::property_tree::ptree& d) { return callbacks->create("callback", d); });
        // Compares emptiness first, because any_cast on an empty value throws: two empty values
        // are equal, an empty one differs from a filled one, and two filled ones are compared as
        // doubles.
        const auto same = [](const boost::any& a, const boost::any& b) {
            return a.empty() == b.empty() && (a.empty() || boost::any_cast<double>(a) == boost::any_cast<double>(b));
        };
        property.meta.put("editor.kind", boost::any(std::string("callback")));
        property.meta.put("editor.callback", boost::any(callback));
        // The unary plus turns the lambda, which captures nothing, into a plain function pointer,
        // from which the AnyEqualFn is then made.
        property.meta.put("editor.is_equal", boost::any(qvx::qt::AnyEqualFn(+same)));
    }

    // Looks the kind up at the time of the call, so after add_buttons_to_editor it builds the
    // editor with its buttons, not the one first named in the constructor. The caller takes over
    // the widget in the result.
    std::unique_ptr<qvx::qt::Editor> create() {
        return configuration.editor_factory->create(*meta_value<std::string>(property.meta, "editor.kind"),
                                                    qvx::property_tree::ptree());
    }
};

// A table of `rows` cells edited by the delegate of `f`'s editors; its first cell is of `f`'s property and holds 2.0.
struct Cells {
    // Declared before the view, so it is destroyed after it and the view never outlives the model
    // it shows.
    QStandardItemModel model;
    QTableView view;

    Cells(Fixture& f, int rows) : model(rows, 1) {
        // The view does not take ownership of a delegate set on it, so the delegate is given the
        // view as parent and is deleted with it.
        view.setItemDelegate(new detail::PropertyDelegate(f.configuration.editor_factory, &view));
        view.setModel(&model);
        // Row 0 alone gets metadata and a value. Further rows answer ValueRole with an invalid
        // QVariant until a test fills them, which is how a stray write to a neighbour shows up.
        model.setData(model.index(0, 0), to_variant(f.property.meta), MetaTreeRole);
        model.setData(model.index(0, 0), to_variant(boost::any(2.0)), ValueRole);
    }
};

qvx::qt::ButtonConfiguration button(QColor colour, std::function<bool(QWidget*, boost::any&)> handler) {
    qvx::qt::ButtonConfiguration configuration;
    // A picture of a single colour lets a test tell by one pixel which button it has found in the
    // layout.
    QPixmap picture(8, 8);
    picture.fill(colour);
    configuration.setIcon(QIcon(picture));
    configuration.setBtnHandler(std::move(handler));
    return configuration;
}

TEST(EditorButtons, PutsTheButtonsAfterTheEditorInOrderAndWritesTheirValues) {
    Fixture f;
    // Both handlers change the value they are given, but only the red one returns true. The blue
    // one's 9.0 must therefore be thrown away.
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
    // The widget has no parent here, so this pointer owns it; deleting the container also deletes
    // the inner editor and the buttons, its children.
    std::unique_ptr<QWidget> container(editor->widget);
    auto* layout = qobject_cast<QHBoxLayout*>(container->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    // One inner editor and two buttons. The exact count is asserted first, since the next lines
    // take items 0 to 2 without checking them.
    ASSERT_EQ(layout->count(), 3);
    auto* edit = qobject_cast<QLineEdit*>(layout->itemAt(0)->widget());
    auto* first = qobject_cast<QToolButton*>(layout->itemAt(1)->widget());
    auto* second = qobject_cast<QToolButton*>(layout->itemAt(2)->widget());
    ASSERT_TRUE(edit && first && second);
    EXPECT_EQ(first->icon().pixmap(8, 8).toImage().pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(second->icon().pixmap(8, 8).toImage().pixelColor(2, 2), QColor(Qt::blue));

    container->show();
    // The refusing button is clicked first, while the field still holds the factory's 1.0. Clicked
    // after the other, it would be compared with 5.0 instead, and the starting value would go
    // unchecked.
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
        Cells cells(f, 1);
        QStandardItemModel& model = cells.model;
        QTableView& view = cells.view;
        ASSERT_TRUE(qvx::testing::show_active(view));
        const QPoint cell = view.visualRect(model.index(0, 0)).center();
        // This click makes the cell current while the view still has its default triggers.
        // AllEditTriggers includes a change of the current cell, so with the triggers widened
        // first the click itself would open the editor, and the three ways of opening would no
        // longer be told apart.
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
        // The keys go to whichever widget has the focus, not to the line edit found above, so the
        // test passes only if opening the cell moved the focus into the inner editor. With Key_7
        // the opening key already supplied the first digit, and "2" completes 72.
        QTest::keyClicks(QApplication::focusWidget(), opening == Qt::Key_7 ? "2" : "72");
        // Only the end is compared, so the check holds whether the typing replaced the cell's
        // earlier text or was added after it.
        EXPECT_TRUE(edit->text().endsWith("72")) << edit->text().toStdString();
    }
}

TEST(EditorButtons, ASecondCallForOneNameChangesNothing) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
    // The kind left by the first call is kept to show that the refused second call does not wrap
    // the editor once more.
    const auto kind = meta_value<std::string>(f.property.meta, "editor.kind");
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {}), button(Qt::blue, {})});
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"0"});
    EXPECT_EQ(meta_value<std::string>(f.property.meta, "editor.kind"), kind);
    auto editor = f.create();
    std::unique_ptr<QWidget> container(editor->widget);
    // The inner editor and the one red button of the first call. Had the second list been taken,
    // there would be at least three items.
    EXPECT_EQ(container->layout()->count(), 2);
}

// A handler that fails with a std::exception is shown in the warning box over its field; another kind of failure is
// reported. The field keeps its value either way, and its next click runs.
TEST(EditorButtons, AHandlerThatThrowsIsShownAndLeavesTheValue) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    int clicks = 0;
    // The handler assigns 4.0 before it throws, so a field that still shows 1.0 proves that a
    // half-finished result is dropped. Click 1 throws a std::exception, click 2 throws an int, and
    // click 3 returns normally and is the first to write.
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, [&](QWidget*, boost::any& value) -> bool {
                              value = 4.0;
                              if (++clicks == 1) {
                                  throw std::runtime_error("no sections");
                              }
                              if (clicks == 2) {
                                  throw 42;
                              }
                              return true;
                          })});
    auto editor = f.create();
    std::unique_ptr<QWidget> container(editor->widget);
    container->show();
    auto* tool = container->findChild<QToolButton*>();
    QStringList texts;
    {
        // Must exist before the click, because the warning box opens during it and waits for an
        // answer. The block ends its life before the second click, which is expected to open no
        // box.
        const qvx::testing::ModalAnswer answer(qvx::testing::keeping_message_texts(texts));
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nno sections")});
    EXPECT_EQ(container->findChild<QLineEdit*>()->text(), "1.0");
    // Nothing is recorded, so a std::exception goes to the user alone. The int thrown by the next
    // click takes the other path: no text for a box, one recorded assertion.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{});

    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(container->findChild<QLineEdit*>()->text(), "1.0");
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"false"});

    // The third click shows that the two failures left the button and its connection working.
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(container->findChild<QLineEdit*>()->text(), "4.0");
}

// A button given an empty handler, of either form, leaves the value as it is and reports nothing.
TEST(EditorButtons, AButtonWithoutHandlerLeavesTheValue) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    // Covers the second form of handler, the one that takes no widget; the red button below gets
    // an empty handler of the form that does.
    qvx::qt::ButtonConfiguration by_value;
    by_value.setBtnHandler(qvx::qt::ButtonConfiguration::ValueHandler());
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, nullptr), by_value});
    auto editor = f.create();
    std::unique_ptr<QWidget> container(editor->widget);
    container->show();
    for (QToolButton* tool : container->findChildren<QToolButton*>()) {
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    // Confirms that the loop really had two buttons to click; with none found, the checks after it
    // would pass without testing anything.
    EXPECT_EQ(container->findChildren<QToolButton*>().size(), 2);
    EXPECT_EQ(container->findChild<QLineEdit*>()->text(), "1.0");
    EXPECT_EQ(recorder.take(), std::vector<std::string>{});
}

TEST(EditorButtons, WithoutButtonsTheContainerHoldsOnlyTheEditor) {
    Fixture f;
    // Even an empty list wraps the editor: the result is a container whose layout holds the line
    // edit, not the line edit itself.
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
    // A registered kind whose creator returns null, as opposed to an unknown kind. It must be
    // named in the metadata before the buttons are added, since they are added to whatever editor
    // the property has then.
    f.configuration.editor_factory->add("nothing", [](const qvx::property_tree::ptree&) { return nullptr; });
    f.property.meta.put("editor.kind", boost::any(std::string("nothing")));
    add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
    EXPECT_EQ(f.create(), nullptr);
    // A single entry: the null editor is reported once, and create hands back null, not a
    // container with buttons and no field.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"editor"});
}

TEST(EditorButtons, APropertyWithoutEditorIsReportedAndGetsNoEditor) {
    qvx::qt::testing::AssertionRecorder recorder;
    Fixture f;
    // Replaces the whole tree and with it the "editor.kind" that the fixture set.
    f.property.meta = qvx::property_tree::ptree();
    add_buttons_to_editor(f.property, f.configuration, {});
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"!editor_kind.empty()"});
    EXPECT_THROW(f.create(), std::out_of_range);
}

// A callback editor with buttons beside it ends as the callback does: the value its dialog accepts, or one it
// accepts without asking, is written; a dialog cancelled, left by Escape or closed writes nothing; and no cell keeps
// the buttons of an editor that is gone.
TEST(EditorButtons, ACallbackEditorWithButtonsWritesWhatItsDialogAccepts) {
    // `away` gives another window the focus while the dialog is open, then accepts it; `hidden` hides the table.
    enum class End { ok, cancel, escape, closed, unasked, away, hidden };
    // The enum value goes into the trace as a number, counted from 0: a failure under 3 is
    // End::closed, one under 5 is End::away.
    for (const End end : {End::ok, End::cancel, End::escape, End::closed, End::unasked, End::away, End::hidden}) {
        SCOPED_TRACE(static_cast<int>(end));
        Fixture f;
        const std::function<bool(QWidget*, boost::any&)> choose = [end](QWidget* placeholder, boost::any& value) {
            // Set before the dialog opens, so in the cancelled cases the changed value exists and
            // must be discarded because the callback returns false.
            value = 7.5;
            if (end == End::unasked) {
                return true;
            }
            QDialog dialog(placeholder);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
            return dialog.exec() == QDialog::Accepted;
        };
        f.use_callback_editor(choose);
        add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
        Cells cells(f, 2);
        QStandardItemModel& model = cells.model;
        QTableView& view = cells.view;
        ASSERT_TRUE(qvx::testing::show_active(view));
        // The unasked case opens no dialog, so nothing would ever set the flag. It starts as true,
        // and no ModalAnswer is put in place.
        bool answered = end == End::unasked;
        // Optional, so that it is built only when a dialog will come, yet lives past the if block
        // until the clicks below have opened that dialog.
        std::optional<qvx::testing::ModalAnswer> answer;
        if (!answered) {
            answer.emplace([&](QWidget* dialog) {
                if (end == End::escape) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                } else if (end == End::closed) {
                    dialog->close();
                } else if (end == End::away || end == End::hidden) {
                    QWidget other;
                    other.show();
                    // The focus moves to a window that is neither the table nor the dialog, and
                    // the wait lets the focus events arrive while the dialog is still open. An
                    // editor that ended its edit on losing the focus would lose the value here.
                    QApplication::setActiveWindow(&other);
                    other.setFocus();
                    QTest::qWait(20);
                    if (end == End::hidden) {
                        view.hide();
                    }
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                } else {
                    const auto which = end == End::ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
                }
                answered = true;
            });
        }
        const QPoint cell = view.visualRect(model.index(0, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        ASSERT_TRUE(qvx::testing::wait_for("the dialog to be answered", [&] { return answered; }));
        // The tool button serves as the mark of the container: once none is left under the
        // viewport, the editor and its buttons have been removed.
        EXPECT_TRUE(
            qvx::testing::wait_for("the editor to go", [&] { return !view.viewport()->findChild<QToolButton*>(); }));
        // Moving to the other row and waiting gives a late write or an editor left behind the
        // chance to act before the value is read.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(1, 0)).center());
        QTest::qWait(20);
        // 2.0 is what Cells put into the cell. Ok, unasked, away and hidden accept and so give
        // 7.5; the other three keep 2.0.
        const double expected = end == End::cancel || end == End::escape || end == End::closed ? 2.0 : 7.5;
        EXPECT_EQ(boost::any_cast<double>(variant_value<boost::any>(model.index(0, 0).data(ValueRole))), expected);
    }
}

// Another view changes the model while a callback editor's dialog is open: the dialog, a child of the editor, stays
// until it is answered, and what it accepts reaches its own cell if that is still there, and no other cell.
TEST(EditorButtons, ACallbackEditorsDialogOutlivesAChangeOfTheModelUnderIt) {
    enum class Change { row_removed, model_reset, row_inserted_above, view_closed };
    struct Case {
        Change change;
        std::vector<double> expected;  // the cells' values after OK
    };
    // The rows start as 0, 10, 20 and row 0 is edited. Removing it leaves 10, 20, with 7.5
    // nowhere. After a refill the new row 0 keeps its 0. A row inserted above moves the edited
    // cell to row 1, which receives 7.5, and the new row has no value, written here as -1. Closing
    // the view does not stop the write.
    const Case cases[] = {
        {Change::row_removed, {10, 20}},
        {Change::model_reset, {0, 10, 20}},
        {Change::row_inserted_above, {-1, 7.5, 10, 20}},
        {Change::view_closed, {7.5, 10, 20}},
    };
    for (const bool with_buttons : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "change " << static_cast<int>(c.change) << " buttons " << with_buttons);
            Fixture f;
            const std::function<bool(QWidget*, boost::any&)> choose = [](QWidget* placeholder, boost::any& value) {
                value = 7.5;
                // The dialog lives on the stack with the editor as its parent. A widget deletes
                // its children, so an editor destroyed before exec returns would delete an object
                // that was not made with new. This is why the editor has to wait for the dialog,
                // whatever happens to its row.
                QDialog dialog(placeholder);
                auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
                QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
                return dialog.exec() == QDialog::Accepted;
            };
            f.use_callback_editor(choose);
            if (with_buttons) {
                add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, {})});
            }
            Cells cells(f, 3);
            QStandardItemModel& model = cells.model;
            // Gives each row the metadata as well, and replaces the 2.0 from Cells by 0 in row 0.
            // It is also used to refill the model after its rows are dropped.
            const auto fill = [&] {
                for (int row = 0; row < 3; ++row) {
                    model.setData(model.index(row, 0), to_variant(f.property.meta), MetaTreeRole);
                    model.setData(model.index(row, 0), to_variant(boost::any(row * 10.0)), ValueRole);
                }
            };
            fill();
            ASSERT_TRUE(qvx::testing::show_active(cells.view));
            bool answered = false;
            const qvx::testing::ModalAnswer answer([&](QWidget* dialog) {
                if (c.change == Change::row_removed) {
                    model.removeRow(0);
                } else if (c.change == Change::model_reset) {
                    // Takes out all rows and puts in three with the same content. Row 0 exists
                    // again but is a different cell, so a write that went by row number alone
                    // would wrongly land in it.
                    model.setRowCount(0);
                    model.setRowCount(3);
                    fill();
                } else if (c.change == Change::row_inserted_above) {
                    model.insertRow(0);
                } else {
                    cells.view.close();
                }
                // Runs the events that the change posted. A dialog that was going to be taken down
                // with its editor would be gone by the next check.
                QTest::qWait(20);
                ASSERT_TRUE(dialog->isVisible());
                QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                answered = true;
            });
            const QPoint cell = cells.view.visualRect(model.index(0, 0)).center();
            QTest::mouseClick(cells.view.viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(cells.view.viewport(), Qt::LeftButton, {}, cell);
            ASSERT_TRUE(qvx::testing::wait_for("the dialog to be answered", [&] { return answered; }));
            // The dialog has been answered, but the write or the removal of the editor may still
            // be waiting in the event queue.
            QTest::qWait(20);
            std::vector<double> values;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QVariant value = model.index(row, 0).data(ValueRole);
                // An invalid QVariant holds no boost::any to unpack, so a row without a value is
                // listed as -1, a number that no filled row has.
                values.push_back(value.isValid() ? boost::any_cast<double>(variant_value<boost::any>(value)) : -1);
            }
            EXPECT_EQ(values, c.expected);
        }
    }
}

// A button's dialog stays open while another view removes the button's row or resets the model, and what it accepts
// reaches no other cell.
TEST(EditorButtons, AButtonsDialogOutlivesAChangeOfTheModelUnderIt) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        Fixture f;
        // The handler needs the table, but Cells can be built only once the property has its
        // buttons. The pointer bridges the gap: it is set right after Cells is made, before
        // anything can click the button.
        Cells* shown = nullptr;
        bool answered = false;
        add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, [&](QWidget* editor, boost::any& value) {
                                  value = 7.5;
                                  QDialog dialog(editor);
                                  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
                                  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
                                  // Made inside the handler, just before exec, so that it lives as
                                  // long as the dialog it answers.
                                  const qvx::testing::ModalAnswer answer([&](QWidget* open) {
                                      // Row 0, the edited one, goes in both rounds, leaving 10 and
                                      // 20. The reset round then drops those too and adds two rows
                                      // without values.
                                      shown->model.removeRow(0);
                                      if (reset) {
                                          shown->model.setRowCount(0);
                                          shown->model.setRowCount(2);
                                      }
                                      QTest::qWait(20);
                                      ASSERT_TRUE(open->isVisible());
                                      QTest::mouseClick(
                                          open->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                          Qt::LeftButton);
                                      answered = true;
                                  });
                                  return dialog.exec() == QDialog::Accepted;
                              })});
        Cells cells(f, 3);
        shown = &cells;
        for (int row = 1; row < 3; ++row) {
            cells.model.setData(cells.model.index(row, 0), to_variant(boost::any(row * 10.0)), ValueRole);
        }
        ASSERT_TRUE(qvx::testing::show_active(cells.view));
        // Opens the editor directly, without a click or key, since the button and not the way of
        // opening is tested here.
        cells.view.edit(cells.model.index(0, 0));
        auto* tool = cells.view.viewport()->findChild<QToolButton*>();
        ASSERT_NE(tool, nullptr);
        QTest::mouseClick(tool, Qt::LeftButton);
        ASSERT_TRUE(qvx::testing::wait_for("the dialog to be answered", [&] { return answered; }));
        QTest::qWait(20);
        std::vector<QVariant> values;
        for (int row = 0; row < cells.model.rowCount(); ++row) {
            values.push_back(cells.model.index(row, 0).data(ValueRole));
        }
        // After a plain removal the two other rows keep their values; after the reset both are
        // blank. In neither case may 7.5 appear.
        const std::vector<QVariant> expected =
            reset ? std::vector<QVariant>{QVariant(), QVariant()}
                  : std::vector<QVariant>{to_variant(boost::any(10.0)), to_variant(boost::any(20.0))};
        ASSERT_EQ(values.size(), expected.size());
        // Compared one by one because a boost::any has no equality of its own. Validity is
        // compared first, as only a valid entry can be unpacked.
        for (std::size_t row = 0; row < values.size(); ++row) {
            EXPECT_EQ(values[row].isValid(), expected[row].isValid()) << row;
            if (values[row].isValid()) {
                EXPECT_EQ(boost::any_cast<double>(variant_value<boost::any>(values[row])),
                          boost::any_cast<double>(variant_value<boost::any>(expected[row])));
            }
        }
    }
}

// A file or colour dialog is often given no parent, or the window, rather than the editor: the focus leaving for it
// does not end the edit, and what it accepts reaches the cell, from a callback editor and from a button alike.
TEST(EditorButtons, AValueAcceptedInADialogOfAnotherParentReachesItsCell) {
    enum class Parent { none, window };
    for (const bool via_button : {false, true}) {
        for (const Parent parent : {Parent::none, Parent::window}) {
            SCOPED_TRACE(testing::Message() << "button " << via_button << " parent " << static_cast<int>(parent));
            Fixture f;
            // The callback needs the view as a possible parent, while Cells must be built after
            // the property is configured. An empty optional lets the lambda refer to it now and
            // emplace fill it later, before the callback first runs.
            std::optional<Cells> cells;
            const std::function<bool(QWidget*, boost::any&)> choose = [&](QWidget*, boost::any& value) {
                value = 7.5;
                // Neither choice is the editor, so the editor has no child window to recognise as
                // the reason for the focus leaving it.
                QDialog dialog(parent == Parent::window ? &cells->view : nullptr);
                auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
                QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
                return dialog.exec() == QDialog::Accepted;
            };
            if (via_button) {
                add_buttons_to_editor(f.property, f.configuration, {button(Qt::red, choose)});
            } else {
                f.use_callback_editor(choose);
            }
            cells.emplace(f, 2);
            ASSERT_TRUE(qvx::testing::show_active(cells->view));
            bool answered = false;
            const qvx::testing::ModalAnswer answer([&](QWidget* dialog) {
                QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                answered = true;
            });
            // A plain index is enough, since no rows are added or removed while it is in use.
            const QModelIndex first = cells->model.index(0, 0);
            if (via_button) {
                // The two paths differ: with a button the editor is opened first and the dialog
                // comes from clicking the button, while a callback editor runs its dialog as it
                // opens.
                cells->view.edit(first);
                auto* tool = cells->view.viewport()->findChild<QToolButton*>();
                ASSERT_NE(tool, nullptr);
                QTest::mouseClick(tool, Qt::LeftButton);
            } else {
                const QPoint cell = cells->view.visualRect(first).center();
                QTest::mouseClick(cells->view.viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(cells->view.viewport(), Qt::LeftButton, {}, cell);
            }
            ASSERT_TRUE(qvx::testing::wait_for("the dialog to be answered", [&] { return answered; }));
            if (via_button) {
                // The value is in the editor, which is still open: Return writes it.
                auto* edit = cells->view.viewport()->findChild<QLineEdit*>();
                ASSERT_TRUE(edit != nullptr && edit->isVisible());
                EXPECT_EQ(edit->text(), "7.5");
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // Polls, because the write may come some turns of the event loop after the dialog
            // closes. Validity is tested before the value is unpacked.
            ASSERT_TRUE(qvx::testing::wait_for("the value to reach the cell", [&] {
                const QVariant value = first.data(ValueRole);
                return value.isValid() && boost::any_cast<double>(variant_value<boost::any>(value)) == 7.5;
            }));
            // Row 1 was never given a value, so any valid data there would be a write to the wrong
            // cell.
            EXPECT_FALSE(cells->model.index(1, 0).data(ValueRole).isValid());
        }
    }
}

}  // namespace
