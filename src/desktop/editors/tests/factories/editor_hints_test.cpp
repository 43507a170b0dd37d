// Editors made from hint trees, and the registry of the program's own editors.

#include <gtest/gtest.h>
#include <qvx/editors/editor_hints.h>
#include <qvx/editors/multi_edit_enum_box.h>
#include <qvx/editors/multi_edit_line_edit.h>
#include <qvx/qt/combo_box.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <boost/property_tree/exceptions.hpp>
#include <memory>

namespace qvx::qt {
namespace {

using property_tree::ptree;

// A dotted path such as "validator.type" makes a child "type" under a node "validator". The values
// stay boost::any under the exact type written by the caller, hence std::string("lineedit") in the
// tests and not a bare literal, which would be held as a const char*.
ptree hints(std::initializer_list<std::pair<const char*, boost::any>> entries) {
    ptree tree;
    for (const auto& [path, value] : entries) {
        tree.put_child(path, ptree(value));
    }
    return tree;
}

// The types are checked before the casts, so an empty value or one of another type compares
// unequal instead of throwing. Two empty values are unequal as well.
bool int_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

/// Owns the widget of a record made without a parent.
struct Made {
    // The widget is taken from the record member, because the argument has already been moved from
    // by then. The record must have no parent, or the parent and the unique_ptr would both delete
    // the widget.
    explicit Made(EditorMetaData made) : record(std::move(made)), widget(record.widget) {}
    // Declared before the widget: it is initialised first, as the constructor needs, and destroyed
    // last, so the record's functions still exist while the widget goes away.
    EditorMetaData record;
    std::unique_ptr<QWidget> widget;
};

// Replaces the text of the editor's line edit the way a user would, ends with Return and reads the
// value back. The read has to succeed, but the value may still be empty, as for an optional field
// without text.
boost::any typed(Made& made, const QString& text) {
    QLineEdit* field = made.widget->findChild<QLineEdit*>();
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    boost::any value;
    EXPECT_TRUE(made.record.getValueFn(value));
    return value;
}

TEST(EditorHints, LineEditsByValidatorType) {
    struct Row {
        const char* type;  // null: no type given
        const char* text;
        boost::any expected;
    };
    const Row rows[] = {
        {nullptr, "wide", std::wstring(L"wide")},
        {"string", "narrow", std::string("narrow")},
        {"double", "1.25", 1.25},
        {"int", "-12", -12},
        {"distance", "250mm", 0.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type ? row.type : "none");
        ptree tree = hints({{"editor", std::string("lineedit")}});
        // The first row adds no node at all, which is different from an unknown type: the editor
        // is made and its text reads as std::wstring.
        if (row.type) {
            tree.put_child("validator.type", ptree(std::string(row.type)));
        }
        Made made(createEditorFromHints(nullptr, tree));
        ASSERT_NE(made.widget, nullptr);
        // These hints have no "optional" entry, so there is no reset button; the optional editor
        // further down has one.
        EXPECT_EQ(made.widget->findChild<QToolButton*>(), nullptr);
        const boost::any value = typed(made, QString::fromUtf8(row.text));
        // An assertion and not an expectation, because the cast of the expected value below relies
        // on both types being the same.
        ASSERT_EQ(value.type(), row.expected.type());
        if (const auto* text = boost::any_cast<std::string>(&value)) {
            EXPECT_EQ(*text, boost::any_cast<std::string>(row.expected));
        }
    }
    // Four characters are typed against a limit of three. The read answers false and leaves the
    // caller's variable as it was, which the preset "kept" makes visible.
    Made lengths(createEditorFromHints(nullptr, hints({{"editor", std::string("lineedit")},
                                                        {"validator.type", std::string("string")},
                                                        {"validator.max_length", 3}})));
    QLineEdit* field = lengths.widget->findChild<QLineEdit*>();
    QTest::keyClicks(field, QStringLiteral("abcd"));
    QTest::keyClick(field, Qt::Key_Return);
    boost::any value = std::string("kept");
    EXPECT_FALSE(lengths.record.getValueFn(value)) << "too long: the text is not valid";
    EXPECT_EQ(boost::any_cast<std::string>(value), "kept");
}

// A text that the validator refuses gives no value, where an empty value would mean "none" to an optional
// field; the next valid text is read again.
TEST(EditorHints, ARefusedTextGivesNoValue) {
    for (const bool optional : {false, true}) {
        SCOPED_TRACE(optional);
        Made made(createEditorFromHints(nullptr, hints({{"editor", std::string("lineedit")},
                                                        {"validator.type", std::string("double")},
                                                        {"optional", optional}})));
        made.record.setValueFn(7.5);
        QLineEdit* field = made.widget->findChild<QLineEdit*>();
        // Selects the 7.5 already shown, so that the typed text replaces it and is not added to
        // it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("x1"));
        QTest::keyClick(field, Qt::Key_Return);
        // Preset to the value set before. Had the refused read stored an empty value, the cast two
        // lines down would throw.
        boost::any value = 7.5;
        EXPECT_FALSE(made.record.getValueFn(value));
        EXPECT_EQ(boost::any_cast<double>(value), 7.5);
        EXPECT_EQ(boost::any_cast<double>(typed(made, QStringLiteral("2"))), 2.0);
    }
}

// An emptied optional field is a successful read of an empty value, unlike a refused text, where
// the read answers false and the variable is not touched.
TEST(EditorHints, OptionalLineEditsEmptyTheFieldForNoValue) {
    Made made(createEditorFromHints(nullptr, hints({{"editor", std::string("lineedit")},
                                                    {"validator.type", std::string("double")},
                                                    {"optional", true}})));
    auto* button = made.widget->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Reset to default."));
    made.record.setValueFn(4.0);
    QTest::mouseClick(button, Qt::LeftButton);
    QLineEdit* field = made.widget->findChild<QLineEdit*>();
    EXPECT_EQ(field->text(), QString());
    QTest::keyClick(field, Qt::Key_Return);
    // Starts as an int, so the emptiness checked below can only come from the read.
    boost::any value = 1;
    EXPECT_TRUE(made.record.getValueFn(value));
    EXPECT_TRUE(value.empty());

    Made required(createEditorFromHints(nullptr, hints({{"editor", std::string("lineedit")},
                                                        {"validator.type", std::string("int")}})));
    // A required integer field left empty is shown as 0, and then reads as 0.
    EXPECT_EQ(boost::any_cast<int>(typed(required, QString())), 0);
    EXPECT_EQ(required.widget->findChild<QLineEdit*>()->text(), QStringLiteral("0"));
}

// The box works with the values of the list and not with positions or names: setting 2 selects
// "two" and reads back as int 2. Once it is forced to vary there is no single value, so the read
// answers false.
TEST(EditorHints, EnumBoxesAndTheirVariesState) {
    const NamedValueList values = {{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}};
    // The comparison is wrapped in AnyEqualFn before it is stored, since boost::any would
    // otherwise hold it under the type of a plain function pointer.
    Made made(createEditorFromHints(nullptr, hints({{"editor", std::string("enumbox")},
                                                    {"equal_value_fn", AnyEqualFn(&int_equal)},
                                                    {"values", values}})));
    ASSERT_NE(made.widget, nullptr);
    EXPECT_EQ(made.widget->findChild<QVX_QT4_ComboBox*>()->count(), 2);
    made.record.setValueFn(2);
    boost::any value;
    EXPECT_TRUE(made.record.getValueFn(value));
    EXPECT_EQ(boost::any_cast<int>(value), 2);
    made.record.forceVariesFn();
    // A number that is not in the list, so a write by the failed read could not go unnoticed.
    value = 9;
    EXPECT_FALSE(made.record.getValueFn(value));
    EXPECT_EQ(boost::any_cast<int>(value), 9);
}

// A read pass is a reset followed by one readValue for each object being edited. Equal values
// leave the editor with that value; a differing one puts it in the varies state. For the first row
// the pass is 1, 1 and then 2: the value can be read after the second step and no longer after the
// third.
TEST(EditorHints, EveryBuiltInEditorAnswersTheReadPass) {
    const NamedValueList values = {{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}};
    struct Row {
        ptree hints;
        boost::any first, differing;
    };
    // Both values of a row have the type its editor deals in: int for the integer validator and
    // for the enum box, std::wstring where no validator type is given.
    const Row rows[] = {
        {hints({{"editor", std::string("lineedit")}, {"validator.type", std::string("int")}}), 1, 2},
        {hints({{"editor", std::string("lineedit")}}), std::wstring(L"a"), std::wstring(L"b")},
        {hints({{"editor", std::string("enumbox")}, {"equal_value_fn", AnyEqualFn(&int_equal)}, {"values", values}}), 1, 2},
    };
    for (const Row& row : rows) {
        Made made(createEditorFromHints(nullptr, row.hints));
        auto* control = qobject_cast<MultiEditControlBase*>(made.widget.get());
        ASSERT_NE(control, nullptr);
        control->reset();
        control->readValue(row.first);
        // The same value a second time must not count as a difference; this is where the editor's
        // comparison is first put to use.
        control->readValue(row.first);
        boost::any value;
        EXPECT_TRUE(made.record.getValueFn(value));
        EXPECT_FALSE(value.empty());
        control->readValue(row.differing);
        EXPECT_FALSE(made.record.getValueFn(value));
    }
}

// The trees are, in order, one without an editor name, one with an empty name, one with a name
// nobody registered, and one with a known name but an unknown validator type. None of them throws:
// the caller gets a record with a null widget and empty functions and has to check for that.
TEST(EditorHints, UnknownNamesAndTypesMakeNothing) {
    for (const ptree& tree : {ptree(), hints({{"editor", std::string()}}), hints({{"editor", std::string("slider")}}),
                              hints({{"editor", std::string("lineedit")}, {"validator.type", std::string("dubble")}})}) {
        const EditorMetaData record = createEditorFromHints(nullptr, tree);
        EXPECT_EQ(record.widget, nullptr);
        EXPECT_TRUE(record.setValueFn.empty());
        EXPECT_TRUE(record.getValueFn.empty());
    }
}

TEST(EditorHints, BadHintsThrowBeforeAnyWidgetIsMade) {
    // The int 1 does not pass for true: boost::any_cast makes no conversions, so a hint of the
    // wrong type throws.
    EXPECT_THROW(createEditorFromHints(nullptr, hints({{"editor", std::string("lineedit")}, {"optional", 1}})),
                 boost::bad_any_cast);
    // The message is compared too, because it names the node that was not found. An enum box
    // cannot do without "values", whereas a line edit gets by without a validator type.
    try {
        createEditorFromHints(nullptr, hints({{"editor", std::string("enumbox")}, {"equal_value_fn", AnyEqualFn(&int_equal)}}));
        ADD_FAILURE() << "no exception";
    } catch (const boost::property_tree::ptree_bad_path& error) {
        EXPECT_STREQ(error.what(), "No such node (values)");
    }
}

TEST(EditorHints, RegisteredMakersComeFirstUntilUnregistered) {
    int calls = 0;
    // Each maker adds its own mark, so the sum tells which ones ran and how often. The expected 10
    // means the second maker ran once; 1 would mean the first was kept, 11 that both ran, and
    // anything from 100 up that the empty name was looked up.
    const auto maker = [&](int mark) {
        return [&calls, mark](QWidget* parent, const ptree&) {
            calls += mark;
            EditorMetaData record;
            record.widget = new QWidget(parent);
            return record;
        };
    };
    // Owns the widgets made by the test's makers, so these need no deleting here.
    QWidget parent;
    registerEditor("", maker(100));
    EXPECT_EQ(createEditorFromHints(&parent, ptree()).widget, nullptr);  // the empty name is never looked up
    registerEditor("lineedit", maker(1));
    registerEditor("lineedit", maker(10));
    const ptree line = hints({{"editor", std::string("lineedit")}});
    QWidget* made = createEditorFromHints(&parent, line).widget;
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(dynamic_cast<MultiEditLineEdit*>(made), nullptr);
    // Removing the registered maker brings the built-in line edit back, so registering under a
    // built-in name hides that editor without replacing it for good.
    unregisterEditor("lineedit");
    unregisterEditor("never registered");
    EXPECT_NE(dynamic_cast<MultiEditLineEdit*>(createEditorFromHints(&parent, line).widget), nullptr);
    // The registry keeps its makers between calls, and this one refers to the local counter. Left
    // registered, it would hold a dangling reference once the test ends.
    unregisterEditor("");
    // An empty maker is accepted here and fails only when an editor is asked for.
    registerEditor("empty", EditorMaker());
    EXPECT_THROW(createEditorFromHints(&parent, hints({{"editor", std::string("empty")}})), boost::bad_function_call);
    unregisterEditor("empty");
}

/// A maker of plain widgets named `name`.
EditorMaker named_maker(const QString& name) {
    // The name is captured by value, since the maker is kept and called long after the argument is
    // gone.
    return [name](QWidget* parent, const ptree&) {
        EditorMetaData record;
        record.widget = new QWidget(parent);
        record.widget->setObjectName(name);
        return record;
    };
}

// A maker that puts another in its place on its first use, or takes itself out, still answers with what it holds.
TEST(EditorHints, AMakerMayReplaceOrRemoveItselfWhileItMakes) {
    QWidget parent;
    const ptree lazy = hints({{"editor", std::string("lazy")}});
    // The captured text is read after the entry that held this maker has been replaced. That works
    // only if the call runs on a maker that outlives its entry; otherwise the capture would
    // already be destroyed.
    registerEditor("lazy", [first = QStringLiteral("made on first use")](QWidget* parent, const ptree& tree) {
        registerEditor("lazy", named_maker(QStringLiteral("made later")));
        return named_maker(first)(parent, tree);
    });
    EXPECT_EQ(createEditorFromHints(&parent, lazy).widget->objectName().toStdString(), "made on first use");
    EXPECT_EQ(createEditorFromHints(&parent, lazy).widget->objectName().toStdString(), "made later");

    // The same with removal in place of replacement: after unregisterEditor the registry holds
    // nothing under the name, yet the capture is still needed for the answer.
    registerEditor("lazy", [once = QStringLiteral("made once")](QWidget* parent, const ptree& tree) {
        unregisterEditor("lazy");
        return named_maker(once)(parent, tree);
    });
    EXPECT_EQ(createEditorFromHints(&parent, lazy).widget->objectName().toStdString(), "made once");
    // No built-in editor has this name, so after the removal the result is an empty record, and
    // later tests find no trace of the maker.
    EXPECT_EQ(createEditorFromHints(&parent, lazy).widget, nullptr);
}

}  // namespace
}  // namespace qvx::qt
