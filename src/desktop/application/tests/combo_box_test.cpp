#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/path_combo_box.h>
#include <test_files.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

QList<int> ids_of(const QVX_QT4_ComboBox& box) {
    QList<int> ids;
    for (int i = 0; i < box.count(); ++i) {
        ids << box.getId(i);
    }
    return ids;
}

// Opens the popup and clicks the entry, as a user picks it.
void pick(QVX_QT4_ComboBox& box, int index) {
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(qvx::testing::exposed(list->window()));
    const QRect entry = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::qWait(10);
}

TEST(ComboBox, AddsItemsWithIdsAndStatesWithoutSignals) {
    QVX_QT4_ComboBox box(nullptr, "box");
    QSignalSpy changed(&box, &QVX_QT4_ComboBox::currentIdChanged);
    EXPECT_EQ(box.getCurrentId(), -99999);
    box.addItem("first", 7);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.getCurrentId(), 7);
    box.addItem("no id", -99999, 3);
    box.addItems({{"listed", 9, -99999}});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ids_of(box), (QList<int>{7, -99999, 9}));

    bool ok = true;
    EXPECT_EQ(box.getId(1, &ok), -99999);
    EXPECT_FALSE(ok);
    EXPECT_EQ(box.getState(1, &ok), 3);
    EXPECT_TRUE(ok);
    EXPECT_EQ(box.getState(0, &ok), -99999);
    EXPECT_FALSE(ok);
    box.setState(1, -99999);
    EXPECT_EQ(box.getState(1), 3);
    box.setItemData(0, 55, QVX_QT4_ComboBox::idRole);
    box.setItemData(0, 56, Qt::UserRole + 10010);
    EXPECT_EQ(box.getId(0), 7);
    box.setItemData(0, "mine", Qt::UserRole + 10011);
    EXPECT_EQ(box.itemData(0, Qt::UserRole + 10011).toString(), "mine");

    EXPECT_EQ(box.getIndexOfId(9), 2);
    EXPECT_EQ(box.getId(QString("listed")), 9);
    EXPECT_TRUE(box.hasEntry(9));
    EXPECT_FALSE(box.hasEntry(-99999));
    EXPECT_EQ(box.getMinId(), 7);
    EXPECT_EQ(box.getMaxId(), 9);
    box.setCurrentIndex(1);
    EXPECT_EQ(box.getCurrentId(), -99999);
    box.removeItemWithId(9);
    EXPECT_EQ(box.getStringList(), (QStringList{"first", "no id"}));
    EXPECT_EQ(box.setCurrentId(-99999), -1);
    EXPECT_EQ(box.setCurrentId(9), -1);

    QVX_QT4_ComboBox plain(nullptr, nullptr);
    plain.addItem("text", -99999);
    EXPECT_EQ(plain.getMinId(), std::numeric_limits<int>::min());
    EXPECT_EQ(plain.getMaxId(), std::numeric_limits<int>::max());
}

// Qt puts an item inserted past the end last and one inserted before the start first; it keeps its id and
// state wherever it goes.
TEST(ComboBox, AnItemInsertedBeyondEitherEndKeepsItsIdAndState) {
    QVX_QT4_ComboBox box(nullptr, "box");
    box.addItem("a", 1);
    box.addItem("b", 2);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    box.insertItem(99, "last", 5, 7);
    box.insertItem(-1, "first", 6, 8);
    box.insertItem(50, "pictured", picture, 9, 3);
    EXPECT_EQ(box.getStringList(), (QStringList{"first", "a", "b", "last", "pictured"}));
    EXPECT_EQ(ids_of(box), (QList<int>{6, 1, 2, 5, 9}));
    EXPECT_EQ(box.getState(0), 8);
    EXPECT_EQ(box.getState(3), 7);
    EXPECT_EQ(box.getState(4), 3);
    EXPECT_EQ(box.setCurrentId(5), 3);
}

TEST(ComboBox, KeepsItemsSortedInTheOrderEqualTextsCame) {
    QVX_QT4_ComboBox box(nullptr, "sorted");
    box.setSorting(true);
    box.addItem("B", 1);
    box.addItem("A", 2);
    box.addItem("B", 3);
    box.addItem("C", 4);
    box.addItem("a", 5);
    EXPECT_EQ(box.getStringList(), (QStringList{"A", "B", "B", "C", "a"}));
    EXPECT_EQ(ids_of(box), (QList<int>{2, 1, 3, 4, 5}));
}

// A list given at once leaves the same entry current as the entries added one by one: into an empty box the first
// of the list, into a filled box the entry current before.
TEST(ComboBox, ASortedBoxFilledAtOnceKeepsTheCurrentEntryOfOneByOne) {
    const QList<ComboList> before{{"M", 10, 0}, {"D", 11, 0}};
    for (const QList<ComboList>& items : {QList<ComboList>{{"B", 1, 0}, {"A", 2, 0}, {"C", 3, 0}},
                                          QList<ComboList>{{"c", 1, 0}, {"C", 2, 0}, {"b", 3, 0}, {"B", 4, 0}},
                                          QList<ComboList>{{"Z", 1, 0}, {"Z", 2, 0}, {"A", 3, 0}}}) {
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(items.front().text.toStdString() + (filled ? " into a filled box" : " into an empty box"));
            QVX_QT4_ComboBox at_once(nullptr, "at once");
            QVX_QT4_ComboBox one_by_one(nullptr, "one by one");
            for (QVX_QT4_ComboBox* box : {&at_once, &one_by_one}) {
                box->setSorting(true);
                if (filled) {
                    box->addItems(before);
                    box->setCurrentId(11);
                }
            }
            at_once.addItems(items);
            for (const ComboList& item : items) {
                one_by_one.addItem(item);
            }
            EXPECT_EQ(at_once.getStringList(), one_by_one.getStringList());
            EXPECT_EQ(at_once.getCurrentId(), one_by_one.getCurrentId());
            EXPECT_EQ(at_once.getCurrentId(), filled ? 11 : 1);
        }
    }
}

// Filled twice, and again after its current entry went, a box filled at once has the current entry of one by one
// and announces no more than one by one does.
TEST(ComboBox, ASortedBoxFilledAtOnceAnnouncesWhatOneByOneAnnounces) {
    for (const QList<ComboList>& items : {QList<ComboList>{{"B", 1, 0}, {"A", 2, 0}, {"C", 3, 0}},
                                          QList<ComboList>{{"Z", 4, 0}, {"Y", 5, 0}}}) {
        SCOPED_TRACE(items.front().text.toStdString());
        QVX_QT4_ComboBox at_once(nullptr, "at once");
        QVX_QT4_ComboBox one_by_one(nullptr, "one by one");
        at_once.setSorting(true);
        one_by_one.setSorting(true);
        QSignalSpy heard_at_once(&at_once, &QVX_QT4_ComboBox::currentIdChanged);
        QSignalSpy heard_one_by_one(&one_by_one, &QVX_QT4_ComboBox::currentIdChanged);
        for (int fill = 0; fill < 2; ++fill) {
            at_once.addItems(items);
            for (const ComboList& item : items) {
                one_by_one.addItem(item);
            }
        }
        EXPECT_EQ(at_once.getCurrentId(), one_by_one.getCurrentId());
        for (QVX_QT4_ComboBox* box : {&at_once, &one_by_one}) {
            box->removeItem(box->currentIndex());
        }
        at_once.addItems(items);
        for (const ComboList& item : items) {
            one_by_one.addItem(item);
        }
        EXPECT_EQ(at_once.getStringList(), one_by_one.getStringList());
        EXPECT_EQ(at_once.getCurrentId(), one_by_one.getCurrentId());
        QList<int> ids_at_once;
        QList<int> ids_one_by_one;
        for (const QList<QVariant>& signal : heard_at_once) {
            ids_at_once << signal.at(0).toInt();
        }
        for (const QList<QVariant>& signal : heard_one_by_one) {
            ids_one_by_one << signal.at(0).toInt();
        }
        EXPECT_EQ(ids_at_once, ids_one_by_one);
    }
}

// A long list given at once to a sorted box, with texts repeated, lands in the order a stable sort gives, in time
// in proportion to its length and its logarithm; after an item put out of order by hand, each later one still goes
// before the first item whose text is greater.
TEST(ComboBox, SortsALongListInTheOrderAStableSortGives) {
    constexpr int count = 40000;
    QList<ComboList> items;
    std::vector<std::pair<QString, int>> expected;
    for (int id = 0; id < count; ++id) {
        const QString text = QString("item %1").arg((id * 7919) % 1000);
        items.push_back({text, id, 0});
        expected.emplace_back(text, id);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QVX_QT4_ComboBox box(nullptr, "sorted");
    box.setSorting(true);
    const auto started = std::chrono::steady_clock::now();
    box.addItems(items);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    ASSERT_EQ(box.count(), count);
    int misplaced = 0;
    for (int index = 0; index < count; ++index) {
        misplaced += box.itemText(index) != expected[index].first || box.getId(index) != expected[index].second;
    }
    EXPECT_EQ(misplaced, 0);

    QVX_QT4_ComboBox by_hand(nullptr, "by hand");
    by_hand.setSorting(true);
    by_hand.addItems({{"A", 1, 0}, {"C", 2, 0}});
    by_hand.insertItem(0, "D", 3, 0);
    by_hand.addItems({{"B", 4, 0}, {"E", 5, 0}});
    EXPECT_EQ(by_hand.getStringList(), (QStringList{"B", "D", "A", "C", "E"})) << "each before the first greater";
}

TEST(ComboBox, ShowsStatePicturesOnTheLeadingItemsOfTheState) {
    QVX_QT4_ComboBox box(nullptr, "states");
    box.addItem("one", 1, 2);
    box.addItem("two", 2, 5);
    box.addItem("three", 3, 2);
    box.addItem("stateless", 4);
    box.addItem("after", 5, 2);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    box.setItemPixmap(red, 2);
    EXPECT_FALSE(box.itemIcon(0).isNull());
    EXPECT_TRUE(box.itemIcon(1).isNull());
    EXPECT_FALSE(box.itemIcon(2).isNull());
    EXPECT_TRUE(box.itemIcon(4).isNull()) << "the walk ends at the first item without a state";
    EXPECT_EQ(box.getItemPixmap(2).cacheKey(), red.cacheKey());
    EXPECT_TRUE(box.getItemPixmap(5).isNull());
    box.addItem("new", 6, 2);
    EXPECT_FALSE(box.itemIcon(5).isNull());
    box.setState(1, 2);
    EXPECT_FALSE(box.itemIcon(1).isNull());
}

TEST(ComboBox, OffersTheVariousItemUntilAnotherIsChosen) {
    QVX_QT4_ComboBox box(nullptr, "various");
    box.addItem("one", 1);
    box.addItem("two", 2);
    box.addVarious(false);
    box.addVarious(false);
    EXPECT_EQ(box.count(), 3);
    QSignalSpy changed(&box, &QVX_QT4_ComboBox::currentIdChanged);
    EXPECT_EQ(box.setCurrentId(QVX_QT4_ComboBox::getVariousId()), 2);
    EXPECT_EQ(box.currentText(), "*VARIES*");
    EXPECT_EQ(box.count(), 3);
    ASSERT_TRUE(qvx::testing::show_active(box));
    pick(box, 1);
    EXPECT_EQ(box.count(), 2);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toInt(), 2);
    EXPECT_EQ(box.getCurrentId(), 2);

    // Picking the various item itself removes it at once; the item in its place becomes current.
    box.addVarious(true);
    EXPECT_EQ(box.getCurrentId(), 1234);
    box.setCurrentId(1);
    EXPECT_EQ(box.count(), 2);

    box.addVarious(false);
    changed.clear();
    pick(box, 2);
    EXPECT_EQ(box.count(), 2);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(box.getCurrentId(), changed.last().at(0).toInt());
    EXPECT_NE(box.getCurrentId(), 1234);

    // An unknown id takes the various item away too, and the item in its place is reported.
    box.addVarious(true);
    changed.clear();
    EXPECT_EQ(box.setCurrentId(99), -1);
    EXPECT_EQ(box.count(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toInt(), box.getCurrentId());
    EXPECT_NE(box.getCurrentId(), 1234);
}

TEST(ComboBox, FindsExpandedTextsByTheirShortText) {
    QVX_QT4_ComboBox box(nullptr, "expanded");
    box.addItem("B2 - Beam", 2);
    box.addItem("A1 - Column", 1);
    EXPECT_EQ(box.findText("A1"), -1);
    box.setExpandedTextEnabled(true);
    EXPECT_EQ(box.findText("A1"), 1);
    EXPECT_EQ(box.findText("a1"), 1);
    EXPECT_EQ(box.findText("A"), -1);
    box.readXMLstring(" expanded_comboEdit(A1)");
    EXPECT_EQ(box.getCurrentId(), 1);
    box.setCurrentText("B2");
    EXPECT_EQ(box.getCurrentId(), 2);
}

TEST(ComboBox, SavesItsIdItsTextOrItsIndex) {
    QVX_QT4_ComboBox box(nullptr, "c");
    box.addItem("one", 1);
    box.addItem("two", 2);
    box.setCurrentId(2);
    EXPECT_EQ(box.writeXMLstring(), " c_comboboxID(2)");
    box.setCurrentId(1);
    box.readXMLstring(" c_comboboxID(2)");
    EXPECT_EQ(box.getCurrentId(), 2);

    QVX_QT4_ComboBox texts(nullptr, "t");
    texts.addItem("a", -99999);
    texts.addItem("b", -99999);
    texts.setCurrentIndex(1);
    EXPECT_EQ(texts.writeXMLstring(), " t_comboIndex(1)");
    // An index that is no number is a damaged text, not the first entry.
    for (const char* ignored :
         {" t_comboIndex(2)", " t_comboIndex(-1)", " t_comboIndex()", "", " t_comboIndex(x)", " t_comboIndex(0x)"}) {
        texts.readXMLstring(ignored);
        EXPECT_EQ(texts.currentIndex(), 1) << ignored;
    }

    QVX_QT4_ComboBox ids(nullptr, "i");
    ids.addItem("zero", 0);
    ids.addItem("seven", 7);
    ids.setCurrentId(7);
    for (const char* ignored : {" i_comboboxID(x)", " i_comboboxID( )", " i_comboboxID(7x)", " i_comboboxID(7.0)",
                                " i_comboboxID(99999999999)"}) {
        ids.readXMLstring(ignored);
        EXPECT_EQ(ids.getCurrentId(), 7) << ignored;
    }

    QVX_QT4_ComboBox edited(nullptr, "t");
    edited.setEditable(true);
    edited.addItem("a", -99999);
    edited.setEditText("typed a)b");
    const QString state = edited.writeXMLstring();
    EXPECT_EQ(state, " t_comboEdit(%%typed a%29b)");
    texts.readXMLstring(state + " later(1)");
    EXPECT_EQ(texts.itemText(1), "typed a)b");
    edited.setEditText("other");
    edited.readXMLstring(state);
    EXPECT_EQ(edited.currentText(), "typed a)b");
}

// However a text reaches the edit field of an editable box whose maximum length would halve a character of two
// UTF-16 units (a stored state read back, an entry picked with the keys, a paste), the half is left out.
TEST(ComboBox, AnEditFieldCutToItsMaximumKeepsWholeCharacters) {
    const QString face = QString::fromWCharArray(L"\U0001F600");
    enum class Way { Restored, Picked, Pasted };
    for (const Way way : {Way::Restored, Way::Picked, Way::Pasted}) {
        SCOPED_TRACE(static_cast<int>(way));
        QVX_QT4_ComboBox box(nullptr, "c");
        box.setEditable(true);
        box.addItem("first", 1);
        box.addItem("abc" + face, 2);
        box.lineEdit()->setMaxLength(4);
        box.show();
        ASSERT_TRUE(qvx::testing::exposed(&box));
        box.lineEdit()->setFocus();
        if (way == Way::Restored) {
            box.readXMLstring(" c_comboEdit(xyz" + face + ")");
        } else if (way == Way::Picked) {
            QTest::keyClick(box.lineEdit(), Qt::Key_Down);
        } else {
            box.lineEdit()->selectAll();
            QGuiApplication::clipboard()->setText("xyz" + face);
            QTest::keyClick(box.lineEdit(), Qt::Key_V, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_EQ(box.lineEdit()->text(), way == Way::Picked ? "abc" : "xyz");
    }
}

// An editable box reads a stored text only where its validator would take it as typed.
TEST(ComboBox, ReadsOnlyStoredTextsItsValidatorTakes) {
    QVX_QT4_ComboBox box(nullptr, "count");
    box.setEditable(true);
    box.setValidator(new QIntValidator(0, 500, &box));
    box.readXMLstring(" count_comboEdit(12)");
    EXPECT_EQ(box.currentText(), "12");
    for (const char* refused : {" count_comboEdit(abc)", " count_comboEdit(99999)", " count_comboEdit(-4)"}) {
        box.readXMLstring(refused);
        EXPECT_EQ(box.currentText(), "12") << refused;
    }
}

TEST(ComboBox, ReportsFocusAndTakesItBackForRefusedInput) {
    struct Refusing : QVX_QT4_ComboBox {
        Refusing() : QVX_QT4_ComboBox(nullptr, "refusing") {}
        bool validateInput() override { return false; }
    };
    QWidget window;
    auto* box = new QVX_QT4_ComboBox(&window, "box");
    box->setEditable(true);
    box->setLineEdit(new QLineEdit);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    ASSERT_TRUE(qvx::testing::show_active(window));
    QSignalSpy lost(box, &QVX_QT4_ComboBox::focusOut);
    box->setFocus();
    other->setFocus();
    EXPECT_GE(lost.count(), 1);
    lost.clear();
    box->lineEdit()->setText("x");
    emit box->lineEdit()->editingFinished();
    EXPECT_EQ(lost.count(), 1);

    Refusing refusing;
    refusing.slotLostFocus();
    QVX_QT4_ComboBox accepting(nullptr, "accepting");
    accepting.slotLostFocus();
    EXPECT_FALSE(accepting.hasFocus());
}

TEST(ComboBox, WidensItsPopupAndAlignsRight) {
    QVX_QT4_ComboBox box(nullptr, "wide");
    box.addItem("a much longer entry than the box is wide", 1);
    box.resize(60, box.sizeHint().height());
    ASSERT_TRUE(qvx::testing::show_active(box));
    box.showPopup();
    const int text = box.fontMetrics().horizontalAdvance(box.itemText(0));
    EXPECT_EQ(box.view()->minimumWidth(), text + std::min(text / 10, 30) + 30);
    box.hidePopup();

    box.setTextAlignRight(true);
    const QImage right = box.grab().toImage();
    box.setTextAlignRight(false);
    EXPECT_NE(right, box.grab().toImage());
}

// An entry wider than the screen leaves the popup within the screen's width, where a wider window could not be
// made at all; the entry shows cut and is still picked whole.
TEST(ComboBox, APopupOfEntriesWiderThanTheScreenStaysWithinIt) {
    for (const int length : {3000, 30000}) {
        SCOPED_TRACE(length);
        QVX_QT4_ComboBox box(nullptr, "long");
        box.addItem("short", 1);
        box.addItem(QString(length, '7'), 2);
        ASSERT_TRUE(qvx::testing::show_active(box));
        box.showPopup();
        QWidget* popup = box.view()->parentWidget();
        ASSERT_TRUE(qvx::testing::exposed(popup));
        EXPECT_LE(popup->width(), box.screen()->availableGeometry().width());
        QTest::keyClick(box.view(), Qt::Key_Down);
        QTest::keyClick(box.view(), Qt::Key_Return);
        EXPECT_EQ(box.currentText(), QString(length, '7'));
    }
}

// A box near the screen's right edge opens its popup, whose entries need more room than is left there, moved
// back onto the screen: a popup at the box's left edge would reach past it.
TEST(ComboBox, APopupNearTheScreensEdgeOpensWithinIt) {
    const struct {
        const char* what;
        int length;
        int from_right;
    } cases[] = {
        {"an entry wider than the screen", 30000, 300},
        {"entries wider than the room left", 60, 80},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        QVX_QT4_ComboBox box(nullptr, "edge");
        box.addItem("short", 1);
        box.addItem(QString(each.length, 'W'), 2);
        const QRect screen = box.screen()->availableGeometry();
        box.setFixedWidth(60);
        box.move(screen.right() - each.from_right, screen.top() + 100);
        ASSERT_TRUE(qvx::testing::show_active(box));
        box.showPopup();
        QWidget* popup = box.view()->parentWidget();
        ASSERT_TRUE(qvx::testing::exposed(popup));
        EXPECT_TRUE(screen.contains(popup->frameGeometry()))
            << popup->x() << ", " << popup->y() << " (" << popup->width() << " x " << popup->height() << ")";
        EXPECT_EQ(popup->y(), box.mapToGlobal(QPoint(0, box.height())).y()) << "still below the box";
        QTest::keyClick(box.view(), Qt::Key_Down);
        QTest::keyClick(box.view(), Qt::Key_Return);
        EXPECT_EQ(box.currentText(), QString(each.length, 'W'));
    }
}

TEST(ComboBox, OpensItsPopupBelowOrAboveWhereItFits) {
    QVX_QT4_ComboBox box(nullptr, "placed");
    for (int id = 0; id < 12; ++id) {
        box.addItem(QString("entry %1").arg(id), id);
    }
    box.resize(160, box.sizeHint().height());
    for (const bool near_bottom : {false, true}) {
        SCOPED_TRACE(near_bottom);
        const QRect screen = box.screen()->availableGeometry();
        box.move(100, near_bottom ? screen.bottom() - 2 * box.height() : 100);
        ASSERT_TRUE(qvx::testing::show_active(box));
        box.showPopup();
        QWidget* popup = box.view()->parentWidget();
        ASSERT_TRUE(qvx::testing::exposed(popup));
        const QPoint top = box.mapToGlobal(QPoint(0, 0));
        const QPoint bottom = box.mapToGlobal(QPoint(0, box.height()));
        if (near_bottom) {
            EXPECT_EQ(popup->geometry().bottom(), top.y());
        } else {
            EXPECT_EQ(popup->pos(), bottom);
        }
        const QSize size = popup->size();
        box.hidePopup();
        box.showPopup();
        EXPECT_EQ(popup->size(), size) << "kept between openings";
        box.hidePopup();
        box.hide();
    }
}

TEST(PathComboBox, ShowsThePathShortenedToItsWidth) {
    const QString path = "/home/engineer/projects/bridge/level 2/beams.dat";
    QVX_QT_PathComboBox box(nullptr, "paths");
    box.addItem(path, 1);
    box.resize(120, box.sizeHint().height());
    ASSERT_TRUE(qvx::testing::show_active(box));
    const QImage narrow = box.grab().toImage();
    box.resize(600, box.height());
    const QImage wide = box.grab().toImage();
    EXPECT_NE(narrow.copy(0, 0, 100, narrow.height()), wide.copy(0, 0, 100, wide.height()));
    EXPECT_EQ(box.currentText(), path);
    box.resize(10, box.height());
    box.grab();
}

// A larger font given after the box was made shortens the path to what that font fits, as one given before: the
// path was cut for the font it was made with, and the file name ran under the arrow.
TEST(PathComboBox, ShortensThePathForTheFontItHasNow) {
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() * 2);
    const auto shown = [&large](bool font_first) {
        QWidget window;
        if (font_first) {
            window.setFont(large);
        }
        QVX_QT_PathComboBox box(&window, "paths");
        box.addItem("/home/engineer/projects/bridge/level 2/beams.dat", 1);
        window.setFont(large);
        box.resize(300, box.sizeHint().height());
        EXPECT_TRUE(qvx::testing::show_active(window));
        return box.grab().toImage();
    };
    EXPECT_EQ(shown(false), shown(true));
}

// A file named with a "\\" on this system shows by its name as written: "x\\Beam.beam" showed as "x/Beam.beam", the
// file of that name in a folder "x" beside it. A name that names no file here is read as Windows writes it.
TEST(PathComboBox, ShowsAFileNamedWithABackslashByItsNameAsWritten) {
    QTemporaryDir folder;
    const QDir files(folder.path());
    qvx::testing::make_backslash_twins(folder.path().toStdString(), "Beam.beam");
    const auto shown = [](const QString& path) {
        QVX_QT_PathComboBox box(nullptr, "paths");
        box.addItem(path, 1);
        box.resize(1000, box.sizeHint().height());
        EXPECT_TRUE(qvx::testing::show_active(box));
        return box.grab().toImage();
    };
    EXPECT_NE(shown(files.filePath("x\\Beam.beam")), shown(files.filePath("x/Beam.beam")));
    EXPECT_EQ(shown(files.filePath("y\\Gone.beam")), shown(files.filePath("y/Gone.beam")));
}

}  // namespace

namespace {

struct Typed {
    const char* typed;
    int taken;
};

// Types each name into an editable box of `entries` that has the focus, as its user does, and checks the entry that
// Return takes. The box completes what is typed only while it has the focus.
void expect_taken_on_return(std::initializer_list<const char*> entries, std::initializer_list<Typed> cases) {
    QVX_QT4_ComboBox combo(nullptr, "c");
    combo.setEditable(true);
    for (const char* entry : entries)
        combo.addItem(entry);
    ASSERT_TRUE(qvx::testing::show_active(combo));
    combo.setFocus();
    ASSERT_TRUE(qvx::testing::takes_keys(combo, "the box"));
    for (const Typed& each : cases) {
        SCOPED_TRACE(each.typed);
        combo.lineEdit()->clear();
        QTest::keyClicks(&combo, each.typed);
        QTest::keyClick(&combo, Qt::Key_Return);
        EXPECT_EQ(combo.currentIndex(), each.taken);
        QApplication::processEvents();
    }
}

// Return takes the entry of the name typed as it stands beside one of that name in other letters before it, and an
// entry in other letters where none stands as typed.
TEST(ComboBox, TakesOnReturnTheEntryOfTheNameAsTyped) {
    expect_taken_on_return({"MN", "mN", "Beam"}, {{"mN", 1}, {"MN", 0}, {"mn", 0}, {"beam", 2}, {"mN", 1}});
}

// A name typed as an entry stands is taken on Return also where the box completes it to an entry in other letters
// before it, "MNx" after "mN"; a completion in the letters typed is taken as Qt takes it.
TEST(ComboBox, TakesOnReturnTheEntryOfTheNameAsTypedBesideACompletionInOtherLetters) {
    expect_taken_on_return({"MNx", "mN", "ab c", "ab"}, {{"mN", 1}, {"mn", 0}, {"MN", 0}, {"ab", 2}});
}

// One way of typing into a focused box and what the box then shows, before Return or Tab ends the edit.
struct Edit {
    const char* what;
    std::initializer_list<const char*> entries;
    std::function<void(QVX_QT4_ComboBox&)> type;
    const char* taken;
};

void type_then(const Edit& edit, Qt::Key end) {
    QWidget window;
    auto* combo = new QVX_QT4_ComboBox(&window, "c");
    combo->setEditable(true);
    for (const char* entry : edit.entries)
        combo->addItem(entry);
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    ASSERT_TRUE(qvx::testing::show_active(window));
    combo->setFocus();
    ASSERT_TRUE(qvx::testing::takes_keys(*combo, "the box"));
    combo->lineEdit()->clear();
    edit.type(*combo);
    QTest::keyClick(combo, end);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8(edit.taken));
    EXPECT_EQ(combo->currentIndex(), combo->findText(QString::fromUtf8(edit.taken)));
}

// Leaving the box by Tab keeps the name typed as it stands in the same way, not the completion in other letters.
TEST(ComboBox, KeepsOnTabTheNameAsTypedBesideACompletionInOtherLetters) {
    type_then({"", {"MNx", "mN"}, [](QVX_QT4_ComboBox& box) { QTest::keyClicks(&box, "mN"); }, "mN"}, Qt::Key_Tab);
}

// Return and leaving the box take a whole name typed as it stands before one in other letters. Only the completion the
// box shows after the name typed gives way to that name: a tail the user selects by hand stays part of the name, the
// text shown is taken where it is an entry as it stands, and the name typed also where the entries changed under the
// completion shown.
TEST(ComboBox, TakesTheNameTypedOrShownBesideACompletionHoweverItCame) {
    const Edit edits[] = {
        {"a tail selected by Shift+Left",
         {"MNx", "mN"},
         [](QVX_QT4_ComboBox& box) {
             QTest::keyClicks(&box, "mNx");
             QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
         },
         "MNx"},
        {"a tail selected by Shift+End",
         {"MNx", "mN"},
         [](QVX_QT4_ComboBox& box) {
             QTest::keyClicks(&box, "mNx");
             QTest::keyClick(&box, Qt::Key_Left);
             QTest::keyClick(&box, Qt::Key_End, Qt::ShiftModifier);
         },
         "MNx"},
        {"an entry inserted while completed",
         {"MNx", "mN"},
         [](QVX_QT4_ComboBox& box) {
             QTest::keyClicks(&box, "mN");
             box.insertItem(0, "mNa");
         },
         "mN"},
        {"a whole name beside one in other letters before it",
         {"MN", "mN"},
         [](QVX_QT4_ComboBox& box) { QTest::keyClicks(&box, "mN"); },
         "mN"},
        {"a completion shown as an entry stands",
         {"MNx", "mNx", "mN"},
         [](QVX_QT4_ComboBox& box) { QTest::keyClicks(&box, "mN"); },
         "mNx"},
    };
    for (const Edit& edit : edits) {
        for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(edit.what) + (end == Qt::Key_Return ? ", Return" : ", Tab"));
            type_then(edit, end);
        }
    }
}

}  // namespace
