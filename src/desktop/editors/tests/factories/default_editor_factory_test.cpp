// The editors of the default factory, and the read pass that each of them answers.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/editors/multi_edit_enum_box.h>
#include <qvx/editors/multi_edit_line_edit.h>
#include <qvx/editors/unit_validator.h>
#include <qvx/editors/value_changes.h>
#include <qvx/qt/combo_box.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <boost/property_tree/exceptions.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

using property_tree::ptree;

// Equality for the choice and callback editors. Two empty values are equal, an empty one differs
// from any number, and a type other than double compares unequal instead of making any_cast throw.
bool double_equal(const boost::any& a, const boost::any& b) {
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    return a.type() == typeid(double) && b.type() == typeid(double) &&
           boost::any_cast<double>(a) == boost::any_cast<double>(b);
}

// Builds a description from path and value pairs. A dot in a path makes a level, so
// "validator.kind" becomes `kind` below `validator`. The value keeps the exact type it is given
// with, and readers cast to that type: `true` and `1` are not interchangeable.
ptree description(std::initializer_list<std::pair<const char*, boost::any>> entries) {
    ptree tree;
    for (const auto& [path, value] : entries) {
        tree.put_child(path, ptree(value));
    }
    return tree;
}

const ValidatorKey kDouble{typeid(double), ""};
// The same type and empty name under which validators_with_units() registers its validator.
const ValidatorKey kUnit{typeid(UnitValidator::quantity), ""};
// Holds the two numbers that the read pass feeds in, so that both are found among the choices.
const NamedValueList kNumbers = {{QStringLiteral("one and a half"), 1.5}, {QStringLiteral("two"), 2.0}};

std::shared_ptr<DefaultValidatorFactory> validators_with_units() {
    auto validators = std::make_shared<DefaultValidatorFactory>();
    validators->add<UnitValidator::quantity>("", [](const ptree&) {
        return std::make_unique<UnitValidator>(units::v1::Context(0), units::v1::unit_id(13));
    });
    return validators;
}

/// Runs a function when its watched object is about to be deleted later.
class ValueWatch : public QObject {
  public:
    explicit ValueWatch(std::function<void()> look) : m_look(std::move(look)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // This event arrives before the destructor runs, so the watched object is still whole when
        // m_look is called. An object deleted directly sends no such event and goes unnoticed.
        if (event->type() == QEvent::DeferredDelete) {
            m_look();
        }
        // False lets the event through; swallowing it would keep the object alive.
        return false;
    }

  private:
    std::function<void()> m_look;
};

/// Owns what an editor made without a parent.
struct Made {
    std::unique_ptr<Editor> editor;
    std::unique_ptr<QWidget> widget;
    // `editor` is declared first and so is filled before `widget` reads from it; swapping the two
    // members would break this. A null editor gives a null widget. On destruction the widget goes
    // first and the record after it.
    explicit Made(std::unique_ptr<Editor> made) : editor(std::move(made)), widget(editor ? editor->widget : nullptr) {}
};

TEST(DefaultEditorFactory, EveryEditorAnswersTheReadPass) {
    const DefaultEditorFactory factory(validators_with_units());
    struct Row {
        const char* kind;
        ptree description;
        boost::any first, differing;
    };
    // Spelled out as std::function because a boost::any remembers the exact type: a bare lambda
    // would be stored as its own type and fail the cast.
    const std::function<void(int, boost::any&, boost::any&)> reset = [](int, boost::any&, boost::any&) {};
    const std::function<bool(QWidget*, boost::any&)> callback = [](QWidget*, boost::any&) { return false; };
    // Each row holds two different values of the type its editor works with. The unit row uses
    // unit 13 for both, the one its validator is built with.
    const Row rows[] = {
        {"lineedit", description({{"validator.kind", kDouble}}), 1.5, 2.0},
        {"lineedit", description({{"validator.kind", kDouble}, {"validator.optional", true}}), 1.5, 2.0},
        {"unit", description({{"validator.kind", kUnit}}), UnitValidator::quantity{units::v1::unit_id(13), 1.5},
         UnitValidator::quantity{units::v1::unit_id(13), 2.0}},
        {"named_value_list", description({{"entries", kNumbers}, {"is_equal", AnyEqualFn(&double_equal)}}), 1.5, 2.0},
        {"yes_no", ptree(), true, false},
        {"multi_edit_line_edit_with_reset_button",
         description({{"validator.kind", kDouble}, {"reset_callback", reset}}),
         1.5, 2.0},
        {"callback", description({{"callback", callback}, {"is_equal", AnyEqualFn(&double_equal)}}), 1.5, 2.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Made made(factory.create(row.kind, row.description));
        ASSERT_NE(made.editor, nullptr);
        MultiEditControlBase& control = *made.editor->control;
        // Compared as a std::string, since comparing two char pointers would compare addresses.
        if (row.kind != std::string("callback")) {  // its placeholder edits nothing itself
            EXPECT_EQ(qobject_cast<MultiEditControlBase*>(made.widget.get()), &control);
        }
        EXPECT_EQ(made.widget->parent(), nullptr);
        // One read pass: reset, then one readValue() per edited object. Reading the same value
        // twice must not count as a difference, while the third, differing value makes the control
        // vary and leaves it without a current value.
        control.reset();
        control.readValue(row.first);
        control.readValue(row.first);
        EXPECT_FALSE(control.getCurrentValue().empty());
        control.readValue(row.differing);
        EXPECT_TRUE(control.dataVaries());
        EXPECT_TRUE(control.getCurrentValue().empty());
    }
}

TEST(DefaultEditorFactory, LineEditsTakeTheirValidatorFromTheDescription) {
    const DefaultEditorFactory factory(std::make_shared<DefaultValidatorFactory>());
    Made plain(factory.create("lineedit", ptree()));
    auto* edit = dynamic_cast<MultiEditLineEdit*>(plain.editor->control);
    ASSERT_NE(edit, nullptr);
    edit->setValue(std::wstring(L"free text"));
    EXPECT_EQ(boost::any_cast<std::wstring>(edit->getCurrentValue()), L"free text");  // no validator: plain text
    // No reset button either: that comes with the optional validator tested next.
    EXPECT_EQ(plain.widget->findChild<QToolButton*>(), nullptr);

    Made optional(factory.create("lineedit", description({{"validator.kind", kDouble}, {"validator.optional", true}})));
    auto* resettable = dynamic_cast<MultiEditLineEditWithResetButton*>(optional.editor->control);
    ASSERT_NE(resettable, nullptr);
    resettable->setValue(4.0);
    // The button clears the value, so the control answers empty instead of 4.0.
    QTest::mouseClick(optional.widget->findChild<QToolButton*>(QStringLiteral("btn")), Qt::LeftButton);
    EXPECT_TRUE(resettable->getCurrentValue().empty());
    EXPECT_EQ(optional.widget->findChild<QLineEdit*>()->text(), QString());  // the optional validator's empty text

    // A unit editor drops a validator of any other kind and edits plain text.
    Made unit(factory.create("unit", description({{"validator.kind", kDouble}})));
    // The description asks for a double, yet text that is no number is taken as it stands, which
    // shows that the validator was not used.
    unit.editor->control->setValue(std::wstring(L"3 m"));
    EXPECT_EQ(boost::any_cast<std::wstring>(unit.editor->control->getCurrentValue()), L"3 m");
}

// A description's precision beyond the decimals a number can be written with shows the most there are, however
// the number comes in: typed, or set by the caller.
TEST(DefaultEditorFactory, APrecisionBeyondTheWrittenDecimalsShowsTheMost) {
    const DefaultEditorFactory factory(std::make_shared<DefaultValidatorFactory>());
    // "1.5" already has one decimal, so 99 zeros bring it to 100.
    const std::string most = "1.5" + std::string(99, '0');  // 100 decimals
    // The largest int is included because adding anything to such a precision would overflow.
    for (const int precision : {400, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(precision);
        const ptree wide = description({{"validator.kind", kDouble}, {"validator.precision", precision}});
        Made made(factory.create("lineedit", wide));
        made.widget->show();
        QLineEdit* field = made.widget->findChild<QLineEdit*>();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("1.5"));
        // Return finishes the input, after which the field shows the number in its full form.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text().toStdString(), most);
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(made.editor->control->getCurrentValue()), 1.5);
        // The second way in: a value set by the caller must be written out just like the typed
        // one.
        made.editor->control->setValue(1.5);
        EXPECT_EQ(field->text().toStdString(), most);
    }
}

TEST(DefaultEditorFactory, ChoicesAreOfferedInOrder) {
    // Fixed choices have to work without any validator factory.
    const DefaultEditorFactory factory(nullptr);  // no validators at all
    Made yes_no(factory.create("yes_no", ptree()));
    auto* combo = yes_no.widget->findChild<QVX_QT4_ComboBox*>();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Yes"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("No"));

    Made editable(factory.create("named_value_list", description({{"entries", kNumbers},
                                                                  {"is_equal", AnyEqualFn(&double_equal)},
                                                                  {"editable", true}})));
    EXPECT_TRUE(editable.widget->findChild<QVX_QT4_ComboBox*>()->isEditable());

    // Collects the failed assertions of the two calls below. Each leaves out one required entry,
    // gets no editor, and is reported by the text of its condition, so rewording a condition in
    // the factory changes this expectation.
    testing::AssertionRecorder recorder;
    EXPECT_EQ(factory.create("named_value_list", description({{"entries", kNumbers}})), nullptr);
    EXPECT_EQ(factory.create("callback", description({{"is_equal", AnyEqualFn(&double_equal)}})), nullptr);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"nvl && equal_fn", "callback && equal_fn"}));
}

/// Runs a callback editor made with `callback` as a view does, its record dropped before the run, and answers the
/// value its placeholder holds as it is deleted; nothing where it is not deleted.
std::optional<boost::any> value_as_the_placeholder_goes(const std::function<bool(QWidget*, boost::any&)>& callback) {
    const DefaultEditorFactory factory(nullptr);
    std::unique_ptr<Editor> editor =
        factory.create("callback", description({{"callback", callback}, {"is_equal", AnyEqualFn(&double_equal)}}));
    // A fatal assertion cannot be used in a function that returns a value, so the failure is added
    // by hand.
    if (!editor) {
        ADD_FAILURE() << "no callback editor";
        return std::nullopt;
    }
    // Becomes null when the widget is deleted, which is what the wait below looks for.
    QPointer<QWidget> placeholder(editor->widget);
    // Fetched now because the record that names the control is dropped before the run.
    MultiEditControlBase* control = editor->control;
    std::optional<boost::any> seen;
    // The value goes with the placeholder: look at it when the placeholder is about to be deleted.
    ValueWatch watch([&] { seen = control->getCurrentValue(); });
    placeholder->installEventFilter(&watch);
    editor.reset();  // the record may go before the run
    // The wait runs the event loop, and in it the callback, the look at the value and the deletion
    // of the placeholder take place in turn.
    EXPECT_TRUE(qvx::testing::wait_for("the placeholder to be deleted", [&] { return placeholder.isNull(); }));
    return seen;
}

TEST(DefaultEditorFactory, CallbackEditorsRunOnceAndTakeWhatTheCallbackAccepts) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        int runs = 0;
        const auto seen = value_as_the_placeholder_goes([&](QWidget* widget, boost::any& value) {
            ++runs;
            EXPECT_NE(widget, nullptr);
            // The callback starts from an empty value, not from a default number.
            EXPECT_TRUE(value.empty());
            // Written in both rounds. Where the callback answers false, 7.5 must be dropped and
            // the control stay empty.
            value = 7.5;
            return accept;
        });
        // Counted over the placeholder's whole life, so a second run before its deletion would
        // show.
        EXPECT_EQ(runs, 1);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->empty(), !accept);
    }
}

// A callback whose dialog fails: the failure is shown, and the editor ends as one whose dialog was cancelled.
TEST(DefaultEditorFactory, ACallbackThatThrowsIsShownAndTakesNothing) {
    QStringList texts;
    std::optional<boost::any> seen;
    {
        // Answers the message box, which would otherwise wait for a user and hold up the test. The
        // inner block ends its life right after the run, while `texts` outlives it.
        const qvx::testing::ModalAnswer answer(qvx::testing::keeping_message_texts(texts));
        seen = value_as_the_placeholder_goes([](QWidget*, boost::any& value) -> bool {
            // Set before the throw on purpose: a value left by a failed callback must not be
            // taken.
            value = 7.5;
            throw std::runtime_error("no sections");
        });
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nno sections")});
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->empty());
}

TEST(DefaultEditorFactory, ErrorsOfTheDescriptionPassThrough) {
    const DefaultEditorFactory factory(std::make_shared<DefaultValidatorFactory>());
    // The required reset_callback is absent, and the error for the missing path reaches the
    // caller.
    EXPECT_THROW(factory.create("multi_edit_line_edit_with_reset_button", description({{"validator.kind", kDouble}})),
                 boost::property_tree::ptree_bad_path);
    // No validator is registered for float, so the lookup fails with out_of_range.
    const ValidatorKey unknown{typeid(float), ""};
    EXPECT_THROW(factory.create("lineedit", description({{"validator.kind", unknown}})), std::out_of_range);
    // Right path, wrong type: a string where a ValidatorKey is expected, and below it an int where
    // a bool is.
    EXPECT_THROW(factory.create("lineedit", description({{"validator.kind", std::string("double")}})),
                 boost::bad_any_cast);
    EXPECT_THROW(factory.create("lineedit", description({{"validator.kind", kDouble}, {"validator.optional", 1}})),
                 boost::bad_any_cast);
    EXPECT_THROW(factory.create("nothing", ptree()), std::out_of_range);

    // A choice builds its validator only when it is editable, and fails before any widget is made.
    const ptree choice = description({{"entries", kNumbers}, {"is_equal", AnyEqualFn(&double_equal)},
                                      {"validator.kind", unknown}});
    // Not editable, so the unknown validator kind is not looked up and the editor is made.
    EXPECT_NE(Made(factory.create("named_value_list", choice)).editor, nullptr);
    // A widget without a parent is a top-level one, so anything left over from a failed create()
    // would raise this count.
    const auto windows = QApplication::topLevelWidgets().size();
    ptree editable = choice;
    editable.put_child("editable", ptree(true));
    EXPECT_THROW(factory.create("named_value_list", editable), std::out_of_range);
    ptree pictured = choice;
    // An int in place of the pictures, to make the cast fail.
    pictured.put_child("pixmaps", ptree(1));
    EXPECT_THROW(factory.create("named_value_list", pictured), boost::bad_any_cast);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    DefaultEditorFactory extended(nullptr);
    // A name that is already taken cannot be added again.
    EXPECT_THROW(extended.add("lineedit", [](const ptree&) { return nullptr; }), std::logic_error);
}

TEST(DefaultEditorFactory, CopiesKeepWorkingAfterTheOriginalIsGone) {
    auto original = std::make_unique<DefaultEditorFactory>(std::make_shared<DefaultValidatorFactory>());
    DefaultEditorFactory copy = *original;
    DefaultEditorFactory moved = std::move(*original);
    // The original is destroyed before either factory is used, so an editor maker that still
    // referred to it would fail here.
    original.reset();
    for (const DefaultEditorFactory* factory : {&copy, &moved}) {
        Made made(factory->create("lineedit", description({{"validator.kind", kDouble}})));
        made.editor->control->setValue(2.5);
        // Without a precision in the description a number is shown with three decimals.
        EXPECT_EQ(made.widget->findChild<QLineEdit*>()->text(), QStringLiteral("2.500"));
    }
}

}  // namespace
}  // namespace qvx::qt
