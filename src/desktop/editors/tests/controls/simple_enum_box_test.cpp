// The choice editor over named values.

#include <gtest/gtest.h>
#include <qvx/editors/integer_validator.h>
#include <qvx/editors/numeric_validators.h>
#include <qvx/editors/simple_enum_box.h>
#include <qvx/editors/text_validators.h>
#include <qvx/qt/combo_box.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <boost/make_shared.hpp>
#include <functional>
#include <initializer_list>
#include <optional>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

bool int_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

bool double_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(double) && b.type() == typeid(double) &&
           boost::any_cast<double>(a) == boost::any_cast<double>(b);
}

int equal_calls = 0;
bool counting_equal(const boost::any& a, const boost::any& b) {
    ++equal_calls;
    return int_equal(a, b);
}

class EnumBox : public SimpleEnumBox {
  public:
    EnumBox(QWidget* parent, AnyEqualFn equal) : SimpleEnumBox(parent, QString(), equal) {}
    using SimpleEnumBox::anyEq;
    using SimpleEnumBox::combo;
};

const NamedValueList kMaterials = {
    {QStringLiteral("Steel"), 1}, {QStringLiteral("Concrete"), 2}, {QStringLiteral("Timber"), 3}};

/// The materials, and any other whole number up to 100 typed.
void make_editable_materials(SimpleEnumBox& box) {
    box.setValues(kMaterials);
    box.setEditable(true, boost::make_shared<IntegerValidator<int>>(0, 100, true));
}

int selected_int(SimpleEnumBox& box) {
    const boost::any value = box.getSelectedValue();
    return value.empty() ? -1 : boost::any_cast<int>(value);
}

TEST(SimpleEnumBox, SelectsByValueAndNameAndKeepsItsChoiceForUnknownValues) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    box.setValues(kMaterials);
    EXPECT_EQ(selected_int(box), 1);
    box.selectByValue(3);
    EXPECT_EQ(selected_int(box), 3);
    box.selectByName(QStringLiteral("Concrete"));
    EXPECT_EQ(selected_int(box), 2);
    box.selectByName(QStringLiteral("Glass"));
    EXPECT_EQ(selected_int(box), 2);

    testing::AssertionRecorder recorder;
    box.selectByValue(9);
    EXPECT_EQ(selected_int(box), 2);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"found"});
    EXPECT_EQ(box.getNameForValue(3), QStringLiteral("Timber"));
    EXPECT_EQ(box.getNameForValue(9), QString());
    EXPECT_EQ(boost::any_cast<int>(box.getValueForName(QStringLiteral("Steel"))), 1);
    EXPECT_TRUE(box.getValueForName(QStringLiteral("steel")).empty());
}

TEST(SimpleEnumBox, StepsWithinItsEntriesAndAnnouncesEachStep) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    box.setValues(kMaterials);
    QSignalSpy changes(&box, &SimpleEnumBox::valueChanged);
    box.previous();
    EXPECT_EQ(changes.count(), 0);
    box.next();
    box.next();
    EXPECT_EQ(selected_int(box), 3);
    box.next();
    EXPECT_EQ(changes.count(), 2);
}

bool wstring_equal(const boost::any& a, const boost::any& b) {
    const auto* left = boost::any_cast<std::wstring>(&a);
    const auto* right = boost::any_cast<std::wstring>(&b);
    return left && right && *left == *right;
}

// A text longer than 32,767 UTF-16 units, as an entry's name or as a value outside the list, is shown whole and
// read back whole, and a character typed at its end is kept with the rest.
TEST(SimpleEnumBox, AnEditableBoxShowsALongTextWholeAndKeepsItsEnd) {
    std::wstring long_text(39998, L'x');
    long_text += L"\U0001F600tail";  // 40,004 units, the face taking two
    const std::wstring long_name = L"name " + long_text;
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        QWidget parent;
        EnumBox box(&parent, &wstring_equal);
        box.setValues(NamedValueList{{QString::fromStdWString(long_name), std::wstring(L"named")}});
        box.setEditable(true, boost::make_shared<StringEditValidator>(100000));
        parent.show();
        const std::wstring shown = named ? long_name : long_text;
        box.selectByValue(named ? std::wstring(L"named") : long_text);
        QLineEdit* line = box.combo().lineEdit();
        EXPECT_EQ(line->text(), QString::fromStdWString(shown));
        line->setFocus();
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClicks(line, QStringLiteral("z"));
        QTest::keyClick(line, Qt::Key_Return);
        const boost::any value = box.getSelectedValue();
        ASSERT_EQ(value.type(), typeid(std::wstring));
        EXPECT_EQ(boost::any_cast<std::wstring>(value), shown + L"z");
    }
}

TEST(SimpleEnumBox, EditableBoxTakesValuesOutsideItsList) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    make_editable_materials(box);
    box.selectByValue(42);
    EXPECT_EQ(box.combo().lineEdit()->text(), QStringLiteral("42"));
    EXPECT_EQ(selected_int(box), 42);
    EXPECT_EQ(box.getNameForValue(42), QStringLiteral("42"));
    box.combo().lineEdit()->setText(QStringLiteral("Timber"));
    EXPECT_EQ(selected_int(box), 3);
    box.combo().lineEdit()->setText(QStringLiteral("x"));
    EXPECT_EQ(selected_int(box), -1);

    EnumBox empty(&parent, &int_equal);
    empty.setEditable(true, boost::make_shared<IntegerValidator<int>>(0, 100, true));
    empty.combo().lineEdit()->setText(QStringLiteral("5"));
    EXPECT_TRUE(empty.getSelectedValue().empty());
}

TEST(SimpleEnumBox, TypedTextsAreRewrittenAndAnnounced) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    make_editable_materials(box);
    parent.show();
    box.combo().lineEdit()->setFocus();
    QSignalSpy changes(&box, &SimpleEnumBox::valueChanged);
    box.combo().lineEdit()->clear();
    QTest::keyClicks(box.combo().lineEdit(), QStringLiteral("007"));
    QTest::keyClick(box.combo().lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.combo().lineEdit()->text(), QStringLiteral("7"));
    EXPECT_GE(changes.count(), 1);
}

std::string entry_names(EnumBox& box) {
    QStringList names;
    for (int i = 0; i < box.combo().count(); ++i) {
        names << box.combo().itemText(i);
    }
    return names.join('|').toStdString();
}

// A text typed and ended with Return, refused or taken, stays a typed value: the list offers the entries alone,
// and stepping from the last entry goes nowhere.
TEST(SimpleEnumBox, TypedTextsDoNotBecomeEntries) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    make_editable_materials(box);
    parent.show();
    QLineEdit* line = box.combo().lineEdit();
    line->setFocus();
    for (const char* typed : {"x", "42", "1e999", "Timber"}) {
        SCOPED_TRACE(typed);
        line->selectAll();
        QTest::keyClicks(line, QString::fromLatin1(typed));
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EQ(entry_names(box), "Steel|Concrete|Timber");
    }
    EXPECT_EQ(selected_int(box), 3);
    QSignalSpy changes(&box, &SimpleEnumBox::valueChanged);
    box.next();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(selected_int(box), 3);
}

/// The entry "one" for 1.0, and any other number up to 100 typed to three decimals.
void make_editable_numbers(EnumBox& box) {
    box.setValues({{QStringLiteral("one"), 1.0}});
    box.setEditable(true, boost::make_shared<DoubleEditValidator>(3, 0.0, 100.0, true));
}

// An editable box shows a value outside its list rounded to its validator's decimals, but holds the value
// behind that text: 2.0004, typed or selected, reads "2.000" and stays 2.0004.
TEST(SimpleEnumBox, HoldsTheValueBehindTheRoundedTextItShows) {
    QWidget parent;
    EnumBox box(&parent, &double_equal);
    make_editable_numbers(box);
    parent.show();
    box.combo().lineEdit()->setFocus();
    box.combo().lineEdit()->clear();
    QTest::keyClicks(box.combo().lineEdit(), QStringLiteral("2.0004"));
    QTest::keyClick(box.combo().lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.combo().lineEdit()->text(), QStringLiteral("2.000"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.0004);
    QTest::keyClick(box.combo().lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.0004) << "finished again untouched";
    box.selectByValue(3.0006);
    EXPECT_EQ(box.combo().lineEdit()->text(), QStringLiteral("3.001"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 3.0006);
}

void turn_wheel(QWidget& widget, int delta) {
    const QPointF centre = QRectF(widget.rect()).center();
    QWheelEvent wheel(centre, QPointF(widget.mapToGlobal(centre.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

/// Opens the box's list and gives its keys to the list, as the user does on the open list.
void pick_in_open_list(EnumBox& box, std::initializer_list<Qt::Key> keys) {
    box.combo().showPopup();
    for (const Qt::Key key : keys) {
        QTest::keyClick(box.combo().view(), key);
    }
}

// Entries named as the rounded text of the value the box holds: the entry the user steps to with the keys or the
// wheel, or that the caller selects by name, gives its own value; the held value stays only where the box is
// left on its text, by Return or by a step beyond the last entry.
TEST(SimpleEnumBox, AnEntryNamedAsTheHeldTextGivesItsOwnValueOnceSteppedTo) {
    struct Row {
        const char* step;
        int current;  // the entry current while the value is held
        std::function<void(EnumBox&)> take;
        double value;
    };
    const Row rows[] = {
        {"Down", 0, [](EnumBox& box) { QTest::keyClick(box.combo().lineEdit(), Qt::Key_Down); }, 2.0},
        {"Up", 2, [](EnumBox& box) { QTest::keyClick(box.combo().lineEdit(), Qt::Key_Up); }, 2.0},
        {"the wheel", 0, [](EnumBox& box) { turn_wheel(box.combo(), -120); }, 2.0},
        {"next()", 0, [](EnumBox& box) { box.next(); }, 2.0},
        {"previous()", 2, [](EnumBox& box) { box.previous(); }, 2.0},
        {"selectByName", 0, [](EnumBox& box) { box.selectByName(QStringLiteral("2.000")); }, 2.0},
        {"new entries", 0,
         [](EnumBox& box) {
             box.setValues({{QStringLiteral("2.000"), 2.0}});
         },
         2.0},
        {"the open list, Down and Return", 0,
         [](EnumBox& box) {
             pick_in_open_list(box, {Qt::Key_Down, Qt::Key_Return});
         },
         2.0},
        {"the open list and Return", 1, [](EnumBox& box) { pick_in_open_list(box, {Qt::Key_Return}); }, 2.0},
        {"the open list, Down and Escape", 0,
         [](EnumBox& box) {
             pick_in_open_list(box, {Qt::Key_Down, Qt::Key_Escape});
         },
         2.0004},
        {"Return", 0, [](EnumBox& box) { QTest::keyClick(box.combo().lineEdit(), Qt::Key_Return); }, 2.0004},
        {"Down on the last", 2, [](EnumBox& box) { QTest::keyClick(box.combo().lineEdit(), Qt::Key_Down); }, 2.0004},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        QWidget parent;
        EnumBox box(&parent, &double_equal);
        box.setValues({{QStringLiteral("1.000"), 1.0}, {QStringLiteral("2.000"), 2.0}, {QStringLiteral("3.000"), 3.0}});
        box.setEditable(true, boost::make_shared<DoubleEditValidator>(3, 0.0, 100.0, true));
        parent.show();
        box.combo().lineEdit()->setFocus();
        box.combo().setCurrentIndex(row.current);
        box.selectByValue(2.0004);
        ASSERT_EQ(box.combo().lineEdit()->text(), QStringLiteral("2.000"));
        std::optional<double> announced;
        QObject::connect(&box, &SimpleEnumBox::valueChanged,
                         [&] { announced = boost::any_cast<double>(box.getSelectedValue()); });
        row.take(box);
        EXPECT_EQ(box.combo().lineEdit()->text(), QStringLiteral("2.000"));
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), row.value);
        if (announced) {
            EXPECT_DOUBLE_EQ(*announced, row.value) << "as the change is announced";
        }
    }
}

// Entries of one name in an editable box: the entry the box is on gives its own value, however it was reached,
// not the first entry of its name.
TEST(SimpleEnumBox, EntriesOfOneNameGiveTheirOwnValues) {
    QWidget parent;
    EnumBox box(&parent, &double_equal);
    box.setValues({{QStringLiteral("2.00"), 2.0}, {QStringLiteral("2.00"), 2.004}, {QStringLiteral("3.00"), 3.0}});
    box.setEditable(true, boost::make_shared<DoubleEditValidator>(2, 0.0, 10.0, true));
    parent.show();
    QLineEdit* line = box.combo().lineEdit();
    line->setFocus();
    box.selectByValue(2.004);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.004) << "selected by value";
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.004) << "Return on it";
    box.combo().setCurrentIndex(2);
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.004) << "stepped to";
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.0) << "the first of the name";
    EXPECT_FALSE(box.typedTextRefused());
}

// The value held behind a rounded text goes with that text: after a choice, the same rounded text typed again
// reads as written.
TEST(SimpleEnumBox, ReadsARoundedTextTypedAgainAfterAChoiceAsWritten) {
    QWidget parent;
    EnumBox box(&parent, &double_equal);
    make_editable_numbers(box);
    parent.show();
    QLineEdit* line = box.combo().lineEdit();
    line->setFocus();
    for (const char* typed : {"2.0004", "one", "2.000"}) {
        line->clear();
        QTest::keyClicks(line, QString::fromLatin1(typed));
        QTest::keyClick(line, Qt::Key_Return);
    }
    EXPECT_EQ(line->text(), QStringLiteral("2.000"));
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(box.getSelectedValue()), 2.0);
}

// The panel holding an editable box is destroyed while a typed text has the focus, as an inspector closed under
// the user's hands: the text loses the focus only once the box is half gone, and must not reach it then.
TEST(SimpleEnumBox, EndsWithItsPanelWhileATypedTextHasTheFocus) {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* box = new EnumBox(panel, &int_equal);
    make_editable_materials(*box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->combo().lineEdit()->setFocus();
    QTest::keyClicks(box->combo().lineEdit(), QStringLiteral("9"));
    QSignalSpy changes(box, &SimpleEnumBox::valueChanged);
    delete panel;
    EXPECT_EQ(changes.count(), 0);
}

TEST(SimpleEnumBox, PicturesGoToTheirEntriesAndSetTheIconSize) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    box.setValues(kMaterials, {boost::make_shared<QPixmap>(picture)}, {QColor(Qt::yellow)});
    EXPECT_FALSE(box.combo().itemIcon(0).isNull());
    EXPECT_TRUE(box.combo().itemIcon(1).isNull());
    EXPECT_EQ(box.combo().iconSize(), QSize(20, 10));
    EXPECT_EQ(box.combo().itemData(0, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
}

TEST(SimpleEnumBox, EqualityOfEmptyValues) {
    QWidget parent;
    EnumBox box(&parent, &counting_equal);
    equal_calls = 0;
    EXPECT_FALSE(box.anyEq(boost::any(), 1));
    EXPECT_EQ(equal_calls, 0);
    EXPECT_TRUE(box.anyEq(1, 1));
    EXPECT_EQ(equal_calls, 1);
    EXPECT_TRUE(SimpleEnumBox::create(&parent, QStringLiteral("caption"), &int_equal) != nullptr);
    testing::AssertionRecorder recorder;
    EXPECT_EQ(SimpleEnumBox::create(nullptr, QString(), &int_equal), nullptr);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"parent"});
}

TEST(SimpleEnumBox, ShowsTheVariousEntryOfTheComboBox) {
    QWidget parent;
    EnumBox box(&parent, &int_equal);
    box.setValues(kMaterials);
    box.combo().addVarious(true);
    parent.resize(200, 40);
    parent.show();
    QTest::qWait(20);
    parent.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/enum_box_various.png"));
    EXPECT_EQ(box.combo().getCurrentId(), QVX_QT4_ComboBox::getVariousId());
}

}  // namespace
}  // namespace qvx::qt
