// The validating line edit, driven by real key and mouse events.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/composite_validators.h>
#include <qvx/editors/integer_validator.h>
#include <qvx/editors/line_edit_impl.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/editors/simple_line_edit.h>
#include <qvx/editors/text_validators.h>
#include <qvx/editors/unit_validator.h>
#include <qvx/editors/validator_factory.h>
#include <qvx/editors/value_changes.h>
#include <qvx/editors/value_history.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "controls/edit_popups.h"
#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

/// A line edit shown in a window of its own, with public access to its parts.
class LineEdit : public SimpleLineEdit {
  public:
    explicit LineEdit(IValidator::pointer validator, const QString& label = QString())
        : SimpleLineEdit(nullptr, label, std::move(validator), {}, nullptr, nullptr, 0, Horizontal) {}
    detail::LineEditImpl* field() const { return lineEdit(); }
    QString textColourSheet() const { return lineEdit()->styleSheet(); }
};

class VetoingLineEdit : public LineEdit {
  public:
    using LineEdit::LineEdit;

  private:
    bool vetoValidation(const QString& text) override { return text == QStringLiteral("veto"); }
};

// Counts the releases of a mouse button that reach a widget.
class ReleaseCounter : public QObject {
  public:
    explicit ReleaseCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  private:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::MouseButtonRelease ? 1 : 0;
        return false;
    }
};

// A click of the first button on `widget` at `local`, made through the display as a user's click is, so that the
// display and the toolkit decide which window it activates; answers once the widget has had the click and the
// activation that follows a click has had time to come.
void click_on_display(QWidget& widget, const QPoint& local) {
    const ReleaseCounter releases(widget);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QPoint global = widget.mapToGlobal(local);
    const auto x = static_cast<std::int16_t>(global.x());
    const auto y = static_cast<std::int16_t>(global.y());
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));  // delivered
    xcb_disconnect(connection);
    EXPECT_TRUE(qvx::testing::wait_for("the click to arrive", [&] { return releases.count > 0; }));
    QTest::qWait(200);
}

IValidator::pointer ranged_doubles() {
    return boost::make_shared<DoubleEditValidator>(3, 0.0, 10.0, true);
}

struct Shown {
    explicit Shown(QWidget& widget) : widget(widget) {
        widget.show();
        widget.activateWindow();
        EXPECT_TRUE(qvx::testing::active(&widget));
        widget.setFocus();
        QApplication::processEvents();
    }
    ~Shown() { widget.hide(); }
    QWidget& widget;
};

TEST(SimpleLineEdit, TypingColoursTheTextAndFinishingRewritesIt) {
    LineEdit edit(ranged_doubles());
    Shown shown(edit);
    QSignalSpy changes(&edit, &SimpleLineEdit::valueChanged);

    QTest::keyClicks(edit.field(), QStringLiteral("abc"));
    EXPECT_FALSE(edit.isValueValid());
    EXPECT_EQ(edit.textColourSheet(), QStringLiteral("QLineEdit { color: #e61414; }"));
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(edit.field(), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 1);  // announced, valid or not
    EXPECT_EQ(edit.field()->text(), QStringLiteral("abc"));

    edit.field()->clear();
    QTest::keyClicks(edit.field(), QStringLiteral("3"));
    EXPECT_TRUE(edit.isValueValid());
    EXPECT_EQ(edit.textColourSheet(), QStringLiteral("QLineEdit { color: #000; }"));
    QTest::keyClick(edit.field(), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("3.000"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getValue()), 3.0);

    edit.field()->clear();
    QTest::keyClicks(edit.field(), QStringLiteral("25"));
    QTest::keyClick(edit.field(), Qt::Key_Return);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("10.000"));  // clamped when finished
}

// The panel holding the field is destroyed while an edited text has the focus, as an inspector closed under the
// user's hands: the text loses the focus only once the field is half gone, and must not reach it then (a virtual
// call on it ended the program).
TEST(SimpleLineEdit, EndsWithItsPanelWhileAnEditedTextHasTheFocus) {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* edit = SimpleLineEdit::create(panel, QString(), ranged_doubles(), 0, Horizontal);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(qvx::testing::active(&window));
    edit->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    QSignalSpy changes(edit, &SimpleLineEdit::valueChanged);
    delete panel;
    EXPECT_EQ(changes.count(), 0);
}

// The field shows a value rounded to its decimals, but holds the value it was given or read from the typed
// text: 1 in typed into a length in metres reads "0.025 m" and stays 0.0254 m, and a value of 2.0004 shown
// as "2.000" stays 2.0004 when the field is finished untouched.
TEST(SimpleLineEdit, HoldsTheValueBehindTheRoundedTextItShows) {
    LineEdit length(boost::make_shared<UnitValidator>(units::v1::Context(0), units::v1::unit_id(13)));
    Shown shown(length);
    struct Row {
        const char* typed;
        const char* shown;
        double metres;
    };
    for (const Row& row :
         {Row{"1 in", "0.025 m", 0.0254}, Row{"1 ft", "0.305 m", 0.3048}, Row{"2.0004", "2.000 m", 2.0004}}) {
        SCOPED_TRACE(row.typed);
        length.field()->clear();
        QTest::keyClicks(length.field(), QString::fromUtf8(row.typed));
        QTest::keyClick(length.field(), Qt::Key_Return);
        EXPECT_EQ(length.field()->text(), QString::fromUtf8(row.shown));
        EXPECT_DOUBLE_EQ(boost::any_cast<UnitValidator::quantity>(length.getValue()).value, row.metres);
        QTest::keyClick(length.field(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(boost::any_cast<UnitValidator::quantity>(length.getValue()).value, row.metres)
            << "finished again untouched";
    }
    LineEdit plain(ranged_doubles());
    Shown other(plain);
    plain.setValue(2.0004);
    EXPECT_EQ(plain.field()->text(), QStringLiteral("2.000"));
    QTest::keyClick(plain.field(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(plain.getValue()), 2.0004);
    QTest::keyClick(plain.field(), Qt::Key_Backspace);
    QTest::keyClicks(plain.field(), QStringLiteral("5"));
    QTest::keyClick(plain.field(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(plain.getValue()), 2.005) << "typed text is read as typed";
}

// A length reads the minus sign of typeset text, which a number copied from a document may hold, as a plain number
// does: typed key by key or pasted, "−5 mm" is -5 mm. The length refused it.
TEST(SimpleLineEdit, ALengthReadsTheTypesetMinusSignAsAPlainNumberDoes) {
    const QString minus(QChar(0x2212));
    LineEdit length(boost::make_shared<UnitValidator>(units::v1::Context(0), units::v1::unit_id(13)));
    Shown shown(length);
    const struct {
        QString typed;
        double metres;
    } cases[] = {
        {minus + "5", -5.0}, {minus + "5 mm", -0.005}, {"1e" + minus + "3 m", 0.001}, {minus + "2 ft", -0.6096}};
    for (const auto& c : cases) {
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(c.typed.toStdString() + (pasted ? " pasted" : " typed"));
            length.setValue(UnitValidator::quantity{units::v1::unit_id(13), 3.0});
            length.field()->selectAll();
            if (pasted) {
                QApplication::clipboard()->setText(c.typed);
                QTest::keyClick(length.field(), Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClick(length.field(), Qt::Key_Delete);
                for (const QChar key : c.typed) {
                    QTest::sendKeyEvent(QTest::Click, length.field(), Qt::Key_unknown, QString(key), Qt::NoModifier);
                }
            }
            QTest::keyClick(length.field(), Qt::Key_Return);
            EXPECT_NEAR(boost::any_cast<UnitValidator::quantity>(length.getValue()).value, c.metres, 1e-12);
        }
    }
}

// The value held behind a rounded text goes with that text: after a refused input, the same rounded text typed
// again reads as written, "0.025 m" being 0.025 m.
TEST(SimpleLineEdit, ReadsARoundedTextTypedAgainAfterARefusedOneAsWritten) {
    LineEdit length(boost::make_shared<UnitValidator>(units::v1::Context(0), units::v1::unit_id(13)));
    Shown shown(length);
    for (const char* typed : {"1 in", "x", "0.025 m"}) {
        length.field()->clear();
        QTest::keyClicks(length.field(), QString::fromUtf8(typed));
        QTest::keyClick(length.field(), Qt::Key_Return);
    }
    EXPECT_EQ(length.field()->text(), QStringLiteral("0.025 m"));
    EXPECT_DOUBLE_EQ(boost::any_cast<UnitValidator::quantity>(length.getValue()).value, 0.025);
}

// A field in fractional inches shows a typed binary fraction as it was typed, by default in sixteenths: the
// values are exact binary fractions, so a text shown otherwise would read back as another length.
TEST(SimpleLineEdit, ShowsTypedInchFractionsAsTyped) {
    struct Row {
        int unit;
        const char* typed;
        const char* shown;
        double metres;
    };
    for (const Row& row :
         {Row{216, "6 1/2''", "6 1/2''", 6.5 * 0.0254}, Row{216, "1 3/16in", "1 3/16''", 1.1875 * 0.0254},
          Row{216, "1 1/3''", "1 5/16''", 4.0 / 3 * 0.0254},
          Row{215, "5' 6 1/2''", "5' 6 1/2''", 5 * 0.3048 + 6.5 * 0.0254},
          Row{215, "2ft 7/8in", "2' 7/8''", 2 * 0.3048 + 0.875 * 0.0254}}) {
        SCOPED_TRACE(row.typed);
        LineEdit field(boost::make_shared<UnitValidator>(units::v1::Context(8), units::v1::unit_id(row.unit)));
        Shown shown(field);
        QTest::keyClicks(field.field(), QString::fromUtf8(row.typed));
        QTest::keyClick(field.field(), Qt::Key_Return);
        EXPECT_EQ(field.field()->text(), QString::fromUtf8(row.shown));
        const auto held = boost::any_cast<UnitValidator::quantity>(field.getValue());
        const double factor = row.unit == 215 ? 0.3048 : 0.0254;
        EXPECT_NEAR(held.value * factor, row.metres, 1e-12) << "the length typed is held";
        field.field()->selectAll();
        QTest::keyClicks(field.field(), field.field()->text());
        QTest::keyClick(field.field(), Qt::Key_Return);
        EXPECT_EQ(field.field()->text(), QString::fromUtf8(row.shown)) << "the shown text typed again";
    }
}

TEST(SimpleLineEdit, ShowsATypedHalfRoundedAsItWasWritten) {
    LineEdit edit(boost::make_shared<DoubleEditValidator>(2, 0.0, 10.0, true));
    Shown shown(edit);
    for (const auto& [typed, rounded] : {std::pair{"1.005", "1.01"}, std::pair{"2.675", "2.68"}}) {
        SCOPED_TRACE(typed);
        edit.field()->clear();
        QTest::keyClicks(edit.field(), QString::fromUtf8(typed));
        QTest::keyClick(edit.field(), Qt::Key_Return);
        EXPECT_EQ(edit.field()->text(), QString::fromUtf8(rounded));
    }
}

// A field cleared and finished shows what it then holds: the zero of an empty text, held to the field's range.
TEST(SimpleLineEdit, AClearedIntegerFieldShowsTheValueItHolds) {
    LineEdit edit(boost::make_shared<IntegerValidator<int>>(1, 10, true));
    Shown shown(edit);
    QTest::keyClicks(edit.field(), QStringLiteral("5"));
    QTest::keyClick(edit.field(), Qt::Key_Backspace);
    QTest::keyClick(edit.field(), Qt::Key_Return);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("1"));
    EXPECT_EQ(boost::any_cast<int>(edit.getValue()), 1);
}

bool same_int(const boost::any& a, const boost::any& b) {
    const int* left = boost::any_cast<int>(&a);
    const int* right = boost::any_cast<int>(&b);
    return left && right && *left == *right;
}

// A field of "a number from 0 to 10, or Auto": the text it shows and the value it holds agree. A number is
// held within the range, as its text shows it; "Auto" stays "Auto", though the number would show its value
// clamped as "0".
TEST(SimpleLineEdit, AChainOfANumberOrANameShowsWhatItHolds) {
    const auto number_or_auto = [](std::unique_ptr<IValidator> number) {
        auto names = std::make_unique<NamedValueListValidator>(NamedValueList{{QStringLiteral("Auto"), -1}});
        names->set_equal_to(&same_int);
        std::deque<std::unique_ptr<IValidator>> members;
        members.push_back(std::move(number));
        members.push_back(std::move(names));
        return boost::make_shared<ChainedValidator>(std::move(members));
    };
    struct Case {
        QString typed;
        QString shown;
        int held;
    };
    const Case cases[] = {{"50", "10", 10}, {"-3", "0", 0}, {"7", "7", 7}, {"99999999999", "10", 10}, {"Auto", "Auto", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        LineEdit edit(number_or_auto(std::make_unique<IntegerValidator<int>>(0, 10, false)));
        Shown shown(edit);
        QTest::keyClicks(edit.field(), c.typed);
        QTest::keyClick(edit.field(), Qt::Key_Return);
        EXPECT_TRUE(edit.isValueValid());
        EXPECT_EQ(edit.field()->text(), c.shown);
        EXPECT_EQ(boost::any_cast<int>(edit.getValue()), c.held);
        edit.setValue(c.held);
        EXPECT_EQ(edit.field()->text(), c.shown);
    }
    for (const char* typed : {"50", "-3"}) {  // the same for decimals
        LineEdit edit(number_or_auto(std::make_unique<DoubleEditValidator>(2, 0.0, 10.0, false)));
        Shown shown(edit);
        QTest::keyClicks(edit.field(), QString::fromLatin1(typed));
        QTest::keyClick(edit.field(), Qt::Key_Return);
        EXPECT_EQ(boost::any_cast<double>(edit.getValue()), edit.field()->text().toDouble()) << typed;
    }
}

// A name that reads as a number outside the number's range ("0" for off, beside 1 to 100) still stands for its
// own value, in a chain of three members; other numbers are held within the range.
TEST(SimpleLineEdit, AChainsNameThatLooksLikeANumberKeepsItsValue) {
    const auto names = [](const QString& name, int value) {
        auto list = std::make_unique<NamedValueListValidator>(NamedValueList{{name, value}});
        list->set_equal_to(&same_int);
        return list;
    };
    std::deque<std::unique_ptr<IValidator>> members;
    members.push_back(std::make_unique<IntegerValidator<int>>(1, 100, false));
    members.push_back(names(QStringLiteral("0"), 0));
    members.push_back(names(QStringLiteral("Auto"), -1));
    const auto chain = boost::make_shared<ChainedValidator>(std::move(members));
    struct Case {
        QString typed;
        QString shown;
        int held;
    };
    const Case cases[] = {{"0", "0", 0}, {"Auto", "Auto", -1}, {"150", "100", 100}, {"-5", "1", 1}, {"42", "42", 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        LineEdit edit(chain);
        Shown shown(edit);
        QTest::keyClicks(edit.field(), c.typed);
        QTest::keyClick(edit.field(), Qt::Key_Return);
        EXPECT_EQ(edit.field()->text(), c.shown);
        EXPECT_EQ(boost::any_cast<int>(edit.getValue()), c.held);
        edit.setValue(c.held);
        EXPECT_EQ(edit.field()->text(), c.shown);
    }
}

// A chain whose members hold values of different types (a number or a named integer, an integer or yes/no, any
// text or an integer): typing a text of either member and setting its value again shows that text, and no member
// is asked to write a value of a type it does not hold.
TEST(SimpleLineEdit, AChainOfMembersOfDifferentTypesWritesEachValueByItsOwnMember) {
    const auto chain = [](std::unique_ptr<IValidator> first, std::unique_ptr<IValidator> second) {
        std::deque<std::unique_ptr<IValidator>> members;
        members.push_back(std::move(first));
        members.push_back(std::move(second));
        return boost::make_shared<ChainedValidator>(std::move(members));
    };
    const auto named_minus_one = [] {
        auto names = std::make_unique<NamedValueListValidator>(NamedValueList{{QStringLiteral("Auto"), -1}});
        names->set_equal_to(&same_int);
        return names;
    };
    const auto yes_no = [] {
        auto names = std::make_unique<NamedValueListValidator>(yesNoList());
        names->set_equal_to(&yesNoEqual);
        return names;
    };
    struct Case {
        const char* name;
        std::function<IValidator::pointer()> validator;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"number or named integer", [&] { return chain(std::make_unique<DoubleEditValidator>(2, 0.0, 10.0, false), named_minus_one()); },
         "Auto", "Auto"},
        {"number or named integer, a number", [&] { return chain(std::make_unique<DoubleEditValidator>(2, 0.0, 10.0, false), named_minus_one()); },
         "2.5", "2.50"},
        {"integer or yes/no", [&] { return chain(std::make_unique<IntegerValidator<int>>(0, 10, false), yes_no()); }, "Yes", "Yes"},
        {"integer or yes/no, an integer", [&] { return chain(std::make_unique<IntegerValidator<int>>(0, 10, false), yes_no()); }, "12", "10"},
        {"text or integer", [&] { return chain(std::make_unique<StringEditValidator>(20), std::make_unique<IntegerValidator<int>>(0, 10, false)); },
         "abc", "abc"},
        {"unsigned integer or yes/no", [&] { return chain(std::make_unique<IntegerValidator<unsigned int>>(0u, 10u, false), yes_no()); },
         "No", "No"},
        {"named integer before a number, a number", [&] { return chain(named_minus_one(), std::make_unique<DoubleEditValidator>(2, 0.0, 10.0, false)); },
         "3", "3.00"},
        {"named integer before a number, the name", [&] { return chain(named_minus_one(), std::make_unique<DoubleEditValidator>(2, 0.0, 10.0, false)); },
         "Auto", "Auto"},
        {"distance or named integer", [&] { return chain(std::make_unique<DistanceEditValidator>(), named_minus_one()); }, "Auto", "Auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::AssertionRecorder recorder;
        LineEdit edit(c.validator());
        Shown shown(edit);
        QTest::keyClicks(edit.field(), c.typed);
        QTest::keyClick(edit.field(), Qt::Key_Return);
        EXPECT_TRUE(edit.isValueValid());
        EXPECT_EQ(edit.field()->text(), c.shown);
        const boost::any held = edit.getValue();
        edit.setValue(held);
        EXPECT_EQ(edit.field()->text(), c.shown);
        EXPECT_EQ(recorder.take(), std::vector<std::string>{});
    }
}

TEST(SimpleLineEdit, SetValueShowsTheTextWithoutASignal) {
    LineEdit edit(ranged_doubles());
    QSignalSpy changes(&edit, &SimpleLineEdit::valueChanged);
    edit.setValue(2.5);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("2.500"));
    EXPECT_TRUE(edit.isValueValid());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(edit.textColourSheet(), QString());
}

TEST(SimpleLineEdit, GetValueReportsATextThatFailsTheFinishingRule) {
    LineEdit edit(ranged_doubles());
    edit.field()->setText(QStringLiteral("x"));
    testing::AssertionRecorder recorder;
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getValue()), 0.0);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"ok"});
}

TEST(SimpleLineEdit, AVetoedTextIsNeitherValidatedNorAnnounced) {
    VetoingLineEdit edit(ranged_doubles());
    Shown shown(edit);
    QSignalSpy changes(&edit, &SimpleLineEdit::valueChanged);
    QTest::keyClicks(edit.field(), QStringLiteral("vet"));  // validated, and rejected
    const QString rejected = edit.textColourSheet();
    EXPECT_FALSE(edit.isValueValid());
    QTest::keyClicks(edit.field(), QStringLiteral("o"));  // "veto": not validated, so the colour stays
    EXPECT_EQ(edit.textColourSheet(), rejected);
    QTest::keyClick(edit.field(), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("veto"));
}

TEST(SimpleLineEdit, WithoutValidatorEditsPlainText) {
    LineEdit edit(nullptr);
    edit.setValue(std::wstring(L"plain"));
    EXPECT_EQ(boost::any_cast<std::wstring>(edit.getValue()), L"plain");
    edit.field()->setText(QStringLiteral("typed"));
    EXPECT_EQ(boost::any_cast<std::wstring>(edit.getValue()), L"typed");
}

TEST(SimpleLineEdit, AddsShownTextsToItsHistoryButNotTheVariesText) {
    LineEdit edit(ranged_doubles());
    const auto history = ValueHistory::create(L"test", L"line edit adds");
    edit.setValueHistory(history);
    EXPECT_EQ(edit.valueHistory(), history);
    for (const QString& text : {QString(), getVariesString(), QStringLiteral("1.5"), QStringLiteral("x")}) {
        edit.field()->setText(text);
        edit.addCurrentValueToValueHistory();
    }
    std::deque<std::wstring> texts;
    history->get(texts);
    EXPECT_EQ(texts, (std::deque<std::wstring>{L"x", L"1.5"}));
}

TEST(SimpleLineEdit, UnitTextAndWidthHints) {
    LineEdit edit(ranged_doubles());
    edit.setUnitString(QStringLiteral("m"));
    QLabel* unit = nullptr;
    for (QLabel* label : edit.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("[m]")) {
            unit = label;
        }
    }
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->isHidden());
    edit.setUnitString(QString());
    EXPECT_TRUE(unit->isHidden());

    // The field counts with six tenths of its width, and 12 pixels more (a 100-pixel field gives 72).
    LineEdit bare(ranged_doubles());
    const QSize field = bare.field()->sizeHint();
    EXPECT_EQ(bare.sizeHint().width(), static_cast<int>(field.width() * 0.6) + 12);
    EXPECT_EQ(edit.sizeHint().width(), bare.sizeHint().width());  // a hidden unit takes no room
    bare.setMinimumWidthFactor(1e6);
    EXPECT_EQ(bare.sizeHint().width(), static_cast<int>(100 * (field.width() * 0.6)) + 12);
    bare.setMinimumWidthFactor(std::numeric_limits<double>::quiet_NaN());  // no factor: the last one stays
    EXPECT_EQ(bare.sizeHint().width(), static_cast<int>(100 * (field.width() * 0.6)) + 12);
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [factor, kept] : {std::pair{0.0, 0.01}, {-3.0, 0.01}, {-inf, 0.01}, {inf, 100.0}, {1e300, 100.0}}) {
        SCOPED_TRACE(factor);
        bare.setMinimumWidthFactor(factor);
        EXPECT_EQ(bare.sizeHint().width(), static_cast<int>(kept * (field.width() * 0.6)) + 12);
        EXPECT_EQ(bare.minimumSizeHint().width(),
                  static_cast<int>(kept * (bare.field()->minimumSizeHint().width() * 0.6)) + 12);
    }
    // A unit set and cleared again and again takes room only while it shows.
    for (const QString& shownUnit : {QStringLiteral("mm"), QStringLiteral("kN/m\u00b2")}) {
        edit.setUnitString(shownUnit);
        EXPECT_GT(edit.sizeHint().width(), static_cast<int>(field.width() * 0.6) + 12);
        edit.setUnitString(QString());
        EXPECT_EQ(edit.sizeHint().width(), static_cast<int>(field.width() * 0.6) + 12);
    }
}

TEST(SimpleLineEdit, OneButtonRewritesTheText) {
    LineEdit edit(ranged_doubles());
    Shown shown(edit);
    testing::AssertionRecorder recorder;
    EXPECT_EQ(edit.addButton(boost::function<QString(const QString&)>(), QPixmap()), nullptr);
    QToolButton* button = edit.addButton([](const QString& text) { return text + QStringLiteral("0"); }, QPixmap());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(edit.addButton([](const QString& text) { return text; }, QPixmap()), nullptr);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"fn", "!m_btn1"}));
    EXPECT_EQ(edit.field()->button(), button);
    EXPECT_EQ(button->iconSize(), QSize(16, 16));

    edit.field()->setText(QStringLiteral("1"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("10"));
    EXPECT_EQ(edit.field()->selectedText(), QStringLiteral("10"));
}

// The button's function fails on its first click: the failure is shown, the text stays, and the next click runs.
TEST(SimpleLineEdit, AButtonWhoseFunctionThrowsShowsItAndKeepsTheText) {
    LineEdit edit(ranged_doubles());
    Shown shown(edit);
    int clicks = 0;
    QToolButton* button = edit.addButton(
        [&clicks](const QString& text) {
            if (++clicks == 1) {
                throw std::runtime_error("no folder");
            }
            return text + QStringLiteral("0");
        },
        QPixmap());
    edit.field()->setText(QStringLiteral("1.000"));  // as the field writes it once the box takes the focus
    QSignalSpy edits(edit.field(), &QLineEdit::textEdited);
    QStringList texts;
    {
        const qvx::testing::ModalAnswer answer(qvx::testing::keeping_message_texts(texts));
        EXPECT_NO_THROW(QTest::mouseClick(button, Qt::LeftButton));
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nno folder")});
    EXPECT_EQ(edit.field()->text(), QStringLiteral("1.000"));
    EXPECT_EQ(edits.count(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit.field()->text(), QStringLiteral("1.0000"));
}

// A field whose own button calls the click function, as a field with a chooser beside it does.
class FieldWithChooser : public SimpleLineEdit {
  public:
    explicit FieldWithChooser(boost::function<void()> choose)
        : SimpleLineEdit(nullptr, QString(), ranged_doubles(), std::move(choose), nullptr, nullptr, 1, Horizontal),
          chooser(new QToolButton(this)) {
        connect(chooser, &QToolButton::clicked, this, &FieldWithChooser::onClickedButton);
    }

    QToolButton* chooser;
};

// The click function fails on its first click: the failure is shown over the field, which keeps its value, and the
// next click runs.
TEST(SimpleLineEdit, AClickFunctionThatThrowsIsShownAndKeepsTheValue) {
    int clicks = 0;
    FieldWithChooser edit([&clicks] {
        if (++clicks == 1) {
            throw std::runtime_error("no chooser");
        }
    });
    edit.setValue(2.5);
    edit.show();
    QSignalSpy changes(&edit, &SimpleLineEdit::valueChanged);
    QStringList texts;
    {
        const qvx::testing::ModalAnswer answer(qvx::testing::keeping_message_texts(texts));
        EXPECT_NO_THROW(QTest::mouseClick(edit.chooser, Qt::LeftButton));
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("An exception occurred:\nno chooser")});
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(edit.getValue()), 2.5);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseClick(edit.chooser, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(SimpleLineEdit, TheTextColourKeepsTheFramelessLookAndTheButtonsRoom) {
    std::unique_ptr<SimpleLineEdit> edit(SimpleLineEdit::create(nullptr, QString(), ranged_doubles(), 1, Horizontal));
    auto* field = edit->findChild<detail::LineEditImpl*>();
    field->addButton([](const QString&) { return QString(); }, QPixmap());
    const QString before = field->styleSheet();
    Shown shown(*edit);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    edit->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/frameless_line_edit_typed.png"));
    const QString after = field->styleSheet();
    EXPECT_TRUE(after.startsWith(before)) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("border:0"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("padding-right"))) << after.toStdString();
    EXPECT_TRUE(after.endsWith(QStringLiteral("QLineEdit { color: #e61414; }"))) << after.toStdString();
}

TEST(SimpleLineEdit, PopupsStackUnderTheFieldAndAPickedEntryFinishes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto validator = ranged_doubles();
    validator->setEditHintFunction([](const QString& text) { return QStringLiteral("between 0 and 10: ") + text; });
    auto* edit = new LineEdit(validator);
    auto* other = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    const auto history = ValueHistory::create(L"test", L"popups");
    history->add(L"2.000");
    history->add(L"7.500");
    edit->setValueHistory(history);
    // Away from the screen's edges, where the popups would be moved back onto the screen.
    window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(200, 150));
    Shown shown(window);
    edit->field()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit->field(), QStringLiteral("4"));

    detail::EditHintPopup* hint = edit->field()->editHintPopup();
    detail::HistoryPopup* popup = edit->field()->historyPopup();
    ASSERT_TRUE(qvx::testing::wait_for("the hint and the pop-up to show",
                                       [&] { return hint->isVisible() && popup->isVisible(); }));
    EXPECT_EQ(hint->hint(), QStringLiteral("between 0 and 10: 4"));
    ASSERT_EQ(popup->list()->count(), 2);
    EXPECT_EQ(popup->list()->item(0)->text(), QStringLiteral("7.500"));
    QPoint below = edit->field()->mapToGlobal(QPoint(0, edit->field()->height()));
    EXPECT_TRUE(qvx::testing::wait_for("the hint and the pop-up to move below the field", [&] {
        return hint->pos() == below && popup->pos() == below + QPoint(0, hint->height() + 5);
    }));
    EXPECT_EQ(hint->pos(), below);
    EXPECT_EQ(popup->pos(), below + QPoint(0, hint->height() + 5));
    // The window moved as its manager or the user moves it takes the stack along.
    for (const QPoint by : {QPoint(60, 40), QPoint(-90, 25)}) {
        window.move(window.pos() + by);
        EXPECT_TRUE(qvx::testing::wait_for(
            "the stack to follow the window",
            [&] {
                const QPoint under = edit->field()->mapToGlobal(QPoint(0, edit->field()->height()));
                return under != below && hint->pos() == under && popup->pos() == under + QPoint(0, hint->height() + 5);
            }))
            << "moved by " << by.x() << ", " << by.y() << "; the hint is at " << hint->pos().x() << ", "
            << hint->pos().y();
        below = edit->field()->mapToGlobal(QPoint(0, edit->field()->height()));
    }
    // The popups are windows of their own: take the screen under the field and them.
    const QRect area =
        QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).united(popup->geometry()).adjusted(-8, -8, 8, 8);
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(QStringLiteral(QVX_SCREENSHOT_DIR "/line_edit_popups.png"));

    // Clicks on the popups, as the display delivers them, leave the keys with the field: a click on the hint changes
    // nothing, and a click on an entry of the history finishes the editing with it.
    const auto keys_go_on_into_the_field = [&](const QString& typed) {
        ASSERT_TRUE(qvx::testing::wait_for("the field to have the keys", [&] {
            return edit->field()->hasFocus() && edit->field()->window()->isActiveWindow();
        }));
        const QString before = edit->field()->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        EXPECT_EQ(edit->field()->text(), before + typed);
    };
    click_on_display(*hint, hint->rect().center());
    keys_go_on_into_the_field(QStringLiteral("5"));
    EXPECT_TRUE(hint->isVisible());
    QSignalSpy changes(edit, &SimpleLineEdit::valueChanged);
    QListWidgetItem* entry = popup->list()->item(1);
    click_on_display(*popup->list()->viewport(), popup->list()->visualItemRect(entry).center());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit->field()->text(), QStringLiteral("2.000"));
    keys_go_on_into_the_field(QStringLiteral("5"));
    EXPECT_EQ(edit->field()->text(), QStringLiteral("2.0005"));
    EXPECT_TRUE(popup->isVisible());

    // Another window becoming active leaves the popups up.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit->field(), &deactivated);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(popup->isVisible());

    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(qvx::testing::wait_for("the hint and the pop-up to close",
                                       [&] { return !hint->isVisible() && !popup->isVisible(); }));
    EXPECT_TRUE(other->hasFocus());
}

// A read-only field shows its value and its history, but neither a picked entry nor its button changes it.
TEST(SimpleLineEdit, AReadOnlyFieldKeepsItsValueAgainstItsHistoryAndButton) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new LineEdit(ranged_doubles());
    layout->addWidget(edit);
    const auto history = ValueHistory::create(L"test", L"read-only");
    history->add(L"7.500");
    edit->setValueHistory(history);
    QToolButton* button = edit->addButton([](const QString&) { return QStringLiteral("9"); }, QPixmap());
    edit->setValue(3.0);
    edit->setReadOnly(true);
    window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(200, 150));
    Shown shown(window);
    QSignalSpy changes(edit, &SimpleLineEdit::valueChanged);
    edit->field()->setFocus();
    QApplication::processEvents();
    detail::HistoryPopup* popup = edit->field()->historyPopup();
    ASSERT_TRUE(qvx::testing::wait_for("the history to show", [&] { return popup->isVisible(); }));
    {
        QListWidgetItem* entry = popup->list()->item(0);
        QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {}, popup->list()->visualItemRect(entry).center());
    }
    QTest::mouseClick(button, Qt::LeftButton);
    // Nor do a drop, the wheel, a paste, undo or typed keys.
    QMimeData dropped;
    dropped.setText(QStringLiteral("8"));
    const QPoint middle = edit->field()->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(edit->field(), &enter);
    QDropEvent drop(middle, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(edit->field(), &drop);
    QWheelEvent wheel(middle, edit->field()->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(edit->field(), &wheel);
    QGuiApplication::clipboard()->setText(QStringLiteral("8"));
    QTest::keyClick(edit->field(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit->field(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(edit->field(), QStringLiteral("5"));
    QTest::keyClick(edit->field(), Qt::Key_Backspace);
    EXPECT_EQ(edit->field()->text(), QStringLiteral("3.000"));
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(edit->field(), Qt::Key_Return);
    EXPECT_EQ(boost::any_cast<double>(edit->getValue()), 3.0);
}

// A value longer than the field's maximum length is shown cut, and the field still holds the whole value.
// The same holds when the maximum length is set after the value, and for lengths of 1 and 0.
TEST(SimpleLineEdit, AValueLongerThanTheMaximumLengthIsHeldWhole) {
    for (const bool lengthFirst : {true, false}) {
        for (const int length : {5, 1, 0}) {
            SCOPED_TRACE(::testing::Message() << "length " << length << (lengthFirst ? " before" : " after"));
            LineEdit edit(boost::make_shared<DoubleEditValidator>(3, 0.0, 1e9, false));
            if (lengthFirst) {
                edit.setMaxLength(length);
            }
            Shown shown(edit);
            edit.setValue(1234567.0);
            if (!lengthFirst) {
                edit.setMaxLength(length);
            }
            EXPECT_EQ(edit.field()->text(), QStringLiteral("1234567").left(length));
            EXPECT_EQ(boost::any_cast<double>(edit.getValue()), 1234567.0);
            QTest::keyClick(edit.field(), Qt::Key_Return);
            EXPECT_EQ(boost::any_cast<double>(edit.getValue()), 1234567.0);
        }
    }
}

// A paste cut to the maximum length keeps whole characters: half of a character written with two UTF-16 units
// is dropped, not stored as a replacement character.
TEST(SimpleLineEdit, APasteCutToTheMaximumLengthKeepsWholeCharacters) {
    struct Case {
        const wchar_t* pasted;
        int length;
        int cursor;  // where the paste goes into "xy"
        std::wstring held;
    };
    const Case cases[] = {{L"a\U0001D7D8\u00e9", 4, 2, L"xya"},
                          {L"\U0001D7D8\u00e9", 3, 1, L"xy"},
                          {L"a\U0001D7D8\u00e9", 5, 0, L"a\U0001D7D8xy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        LineEdit edit(boost::make_shared<StringEditValidator>(10));
        edit.setMaxLength(c.length);
        Shown shown(edit);
        edit.field()->setFocus();
        QTest::keyClicks(edit.field(), QStringLiteral("xy"));
        edit.field()->setCursorPosition(c.cursor);
        QGuiApplication::clipboard()->setText(QString::fromWCharArray(c.pasted));
        QTest::keyClick(edit.field(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit.field(), Qt::Key_Return);
        EXPECT_EQ(boost::any_cast<std::wstring>(edit.getValue()), c.held);
        EXPECT_EQ(edit.field()->text(), QString::fromStdWString(c.held));
    }
}

// However a text reaches a field whose maximum length would halve a character of two UTF-16 units (a value set
// before or after the maximum, a field without validator, its button, a history entry), the half is left out: the
// field shows and stores only whole characters, and a value set whole is still held whole after Return.
TEST(SimpleLineEdit, ATextCutToTheMaximumLengthKeepsWholeCharacters) {
    const std::wstring value = L"ab\U0001F600cd";  // a face beyond the Basic Multilingual Plane, two UTF-16 units
    const QString whole = QStringLiteral("ab");
    enum class Way { ValueFirst, LengthFirst, Plain, Button, History };
    const std::pair<Way, std::wstring> cases[] = {{Way::ValueFirst, value},
                                                  {Way::LengthFirst, value},
                                                  {Way::Plain, L"ab"},
                                                  {Way::Button, L"ab"},
                                                  {Way::History, L"ab"}};
    for (const auto& [way, held] : cases) {
        SCOPED_TRACE(static_cast<int>(way));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new LineEdit(way == Way::Plain ? IValidator::pointer()
                                                    : IValidator::pointer(boost::make_shared<StringEditValidator>(20)));
        layout->addWidget(edit);
        QToolButton* button =
            edit->addButton([&](const QString&) { return QString::fromStdWString(value); }, QPixmap());
        const auto history = ValueHistory::create(L"test", L"whole characters");
        history->add(value);
        edit->setValueHistory(history);
        if (way != Way::ValueFirst) {
            edit->setMaxLength(3);
        }
        if (way == Way::ValueFirst || way == Way::LengthFirst || way == Way::Plain) {
            edit->setValue(value);
        }
        if (way == Way::ValueFirst) {
            edit->setMaxLength(3);
        }
        if (way != Way::Button && way != Way::History) {
            EXPECT_EQ(edit->field()->text(), whole);
            EXPECT_EQ(boost::any_cast<std::wstring>(edit->getValue()), held);
        }
        window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(200, 150));
        Shown shown(window);
        edit->field()->setFocus();
        QApplication::processEvents();
        if (way == Way::Button) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        if (way == Way::History) {
            detail::HistoryPopup* popup = edit->field()->historyPopup();
            ASSERT_TRUE(qvx::testing::wait_for("the history to show", [&] { return popup->isVisible(); }));
            QListWidgetItem* entry = popup->list()->item(0);
            QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {},
                              popup->list()->visualItemRect(entry).center());
        }
        EXPECT_EQ(edit->field()->text(), whole);
        EXPECT_EQ(boost::any_cast<std::wstring>(edit->getValue()), held);
        QTest::keyClick(edit->field(), Qt::Key_Return);
        EXPECT_EQ(edit->field()->text(), whole);
        EXPECT_EQ(boost::any_cast<std::wstring>(edit->getValue()), held);
    }
}

// Scrolled in an area, the field moves on the screen though neither it nor its window moves: the stack follows it.
TEST(SimpleLineEdit, PopupsFollowAFieldScrolledInItsArea) {
    QScrollArea area;
    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    for (int row = 0; row < 4; ++row) {
        layout->addWidget(new QLabel(QStringLiteral("above")));
    }
    auto* edit = new LineEdit(ranged_doubles());
    layout->addWidget(edit);
    auto* row = new QLabel(QStringLiteral("below"));
    layout->addWidget(row);
    for (int more = 0; more < 40; ++more) {
        layout->addWidget(new QLabel(QStringLiteral("further below")));
    }
    area.setWidget(contents);
    area.resize(300, 300);
    const auto history = ValueHistory::create(L"test", L"scrolled");
    history->add(L"2.000");
    edit->setValueHistory(history);
    area.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(200, 150));
    Shown shown(area);
    edit->field()->setFocus();
    QApplication::processEvents();
    detail::HistoryPopup* popup = edit->field()->historyPopup();
    ASSERT_TRUE(qvx::testing::wait_for("the history to show", [&] { return popup->isVisible(); }));
    const auto under_field = [&] { return edit->field()->mapToGlobal(QPoint(0, edit->field()->height())); };
    const QPoint before = under_field();
    // The wheel turned over a row below the field, which leaves the focus where it is. The row passes it on to the
    // area's viewport, where a wheel from outside the program ends; one made here is not passed on.
    const QPoint middle = row->mapTo(area.viewport(), row->rect().center());
    QWheelEvent wheel(middle, area.viewport()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    ASSERT_TRUE(edit->field()->hasFocus());
    ASSERT_NE(under_field(), before);
    EXPECT_TRUE(qvx::testing::wait_for("the stack to follow the field", [&] {
        return popup->pos() == under_field() + QPoint(0, edit->field()->editHintPopup()->height() + 5);
    })) << "the field's corner is at " << under_field().y() << ", the history at " << popup->pos().y();
}

// A text longer than the screen is wide keeps both popups within the screen's width, where a wider window could
// not be made at all; the entry picked still gives back its whole text.
TEST(SimpleLineEdit, PopupsOfLongTextsStayWithinTheScreen) {
    for (const int length : {300, 20000}) {
        SCOPED_TRACE(length);
        const std::wstring digits(static_cast<std::size_t>(length), L'7');
        const auto history = ValueHistory::create(L"test", L"long texts " + std::to_wstring(length));
        history->add(L"1.5");
        history->add(digits);
        LineEdit edit(boost::make_shared<StringEditValidator>(static_cast<std::size_t>(length)));
        edit.setValueHistory(history);
        Shown shown(edit);
        edit.field()->setFocus();
        detail::HistoryPopup* popup = edit.field()->historyPopup();
        ASSERT_TRUE(qvx::testing::wait_for("the pop-up to show", [&] { return popup->isVisible(); }));
        const int screen_width = edit.screen()->availableGeometry().width();
        EXPECT_LE(popup->width(), screen_width);
        detail::EditHintPopup* hint = edit.field()->editHintPopup();
        hint->setHint(QString::fromStdWString(digits));
        EXPECT_LE(hint->width(), screen_width);
        // A hint of more lines than the screen holds stays within its height.
        QStringList lines;
        for (int line = 0; line < length / 10; ++line)
            lines << QString::number(line);
        hint->setHint(lines.join('\n'));
        EXPECT_LE(hint->height(), edit.screen()->availableGeometry().height());
        EXPECT_TRUE(hint->isVisible());

        QListWidgetItem* entry = popup->list()->item(0);
        QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {}, popup->list()->visualItemRect(entry).center());
        EXPECT_EQ(edit.field()->text(), QString::fromStdWString(digits));
    }
}

// The history's list fills its popup, which is as wide as its widest entry: an entry of any length the screen has
// room for shows whole, and no band of the popup lies beside the list.
TEST(SimpleLineEdit, TheHistoryShowsEachEntryWhole) {
    for (const int length : {3, 60, 120}) {
        SCOPED_TRACE(length);
        const QString entry(length, QLatin1Char('7'));
        const auto history = ValueHistory::create(L"test", L"whole entries " + std::to_wstring(length));
        history->add(L"1.5");
        history->add(entry.toStdWString());
        LineEdit edit(boost::make_shared<StringEditValidator>(static_cast<std::size_t>(length)));
        edit.setValueHistory(history);
        Shown shown(edit);
        edit.field()->setFocus();
        detail::HistoryPopup* popup = edit.field()->historyPopup();
        ASSERT_TRUE(qvx::testing::wait_for("the pop-up to show", [&] { return popup->isVisible(); }));
        QListWidget* list = popup->list();
        EXPECT_EQ(list->geometry(), popup->rect());
        EXPECT_LE(list->visualItemRect(list->item(0)).right(), list->viewport()->rect().right());
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), false);
    }
}

// A field near the screen's edge, or a hint too long for the room left beside it, still shows both popups wholly
// on the screen, each as near its place under the field as the screen allows; near the screen's foot the stack
// goes over the field, hiding neither the field nor one another. A hint that leaves the history no room on its
// side has the history on the field's other side.
TEST(SimpleLineEdit, PopupsNearTheScreensEdgeShowWithinIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Lines of a hint some 50 pixels shorter than two thirds of the screen.
    const int tall = (screen.height() * 2 / 3 - 50) / QFontMetrics(QApplication::font()).lineSpacing();
    const struct {
        const char* what;
        QPoint window;
        int hint_width;
        int hint_lines;
        bool apart = false;  // each popup has room on one side of the field
    } cases[] = {
        {"a hint as wide as the screen", {screen.width() / 3, screen.height() / 3}, screen.width() * 2, 1},
        {"a hint as tall as the screen", {screen.width() / 3, screen.height() / 3}, 10, 2000},
        {"a field at the foot of the screen", {screen.width() / 3, screen.height() - 60}, 10, 1},
        {"a field at the right edge", {screen.width() - 40, screen.height() / 3}, 20, 1},
        {"a field at the very foot of the screen", {screen.width() / 3, screen.height() - 25}, 10, 1},
        {"a field in the screen's lower right corner", {screen.width() - 40, screen.height() - 30}, 40, 1},
        {"a tall hint under the field", {screen.width() / 3, screen.height() / 3}, 10, tall, true},
        {"a tall hint over the field", {screen.width() / 3, screen.height() * 2 / 3 - 30}, 10, tall, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const auto history = ValueHistory::create(L"test", L"edge");
        history->add(L"2.000");
        history->add(L"7.500");
        LineEdit edit(boost::make_shared<StringEditValidator>(100000));
        edit.setValueHistory(history);
        edit.move(screen.topLeft() + each.window);
        Shown shown(edit);
        edit.field()->setFocus();
        detail::EditHintPopup* hint = edit.field()->editHintPopup();
        detail::HistoryPopup* popup = edit.field()->historyPopup();
        QStringList lines;
        for (int line = 0; line < each.hint_lines; ++line)
            lines << QString(each.hint_width / 8 + 1, 'W');
        hint->setHint(lines.join('\n'));
        ASSERT_TRUE(qvx::testing::wait_for("the hint and the pop-up to show",
                                           [&] { return hint->isVisible() && popup->isVisible(); }));
        EXPECT_TRUE(qvx::testing::wait_for(
            "both popups to lie on the screen",
            [&] { return screen.contains(hint->frameGeometry()) && screen.contains(popup->frameGeometry()); }))
            << "the hint at " << hint->x() << ", " << hint->y() << " (" << hint->width() << " x " << hint->height()
            << "), the history at " << popup->x() << ", " << popup->y() << " (" << popup->width() << " x "
            << popup->height() << ")";
        const QPoint below = edit.field()->mapToGlobal(QPoint(0, edit.field()->height()));
        if (below.x() + hint->width() <= screen.right() + 1) {
            EXPECT_EQ(hint->x(), below.x()) << "where the hint fits, it starts at the field's left";
        }
        const QRect field(edit.field()->mapToGlobal(QPoint(0, 0)), edit.field()->size());
        const int stack = hint->height() + 5 + popup->height();
        if (field.bottom() + 1 + stack <= screen.bottom() + 1) {
            EXPECT_EQ(hint->y(), below.y()) << "where the stack fits, it starts under the field";
        } else if (field.top() - stack >= screen.top()) {
            EXPECT_TRUE(qvx::testing::wait_for("the stack to go over the field",
                                               [&] {
                                                   return hint->y() + hint->height() == field.top() &&
                                                          popup->y() + popup->height() + 5 == hint->y();
                                               }))
                << "the field at " << field.y() << ", the hint at " << hint->y() << " (" << hint->height()
                << " high), the history at " << popup->y() << " (" << popup->height() << " high)";
            EXPECT_FALSE(hint->frameGeometry().intersects(field));
            EXPECT_FALSE(popup->frameGeometry().intersects(field));
            EXPECT_FALSE(popup->frameGeometry().intersects(hint->frameGeometry()));
        }
        if (each.apart) {
            EXPECT_TRUE(qvx::testing::wait_for("the popups to lie on either side of the field",
                                               [&] {
                                                   return !hint->frameGeometry().intersects(field) &&
                                                          !popup->frameGeometry().intersects(field) &&
                                                          !popup->frameGeometry().intersects(hint->frameGeometry());
                                               }))
                << "the field at " << field.y() << " (" << field.height() << " high), the hint at " << hint->y() << " ("
                << hint->height() << " high), the history at " << popup->y() << " (" << popup->height() << " high)";
        }
    }
}

TEST(SimpleLineEdit, EmptyPopupsShowAtNoSize) {
    LineEdit edit(ranged_doubles());
    Shown shown(edit);
    edit.field()->setFocus();
    detail::HistoryPopup* popup = edit.field()->historyPopup();
    ASSERT_TRUE(qvx::testing::wait_for("the pop-up to show", [&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->size(), QSize(0, 0));
    EXPECT_EQ(edit.field()->editHintPopup()->sizeHint(), QSize(0, 0));
}

}  // namespace
}  // namespace qvx::qt
