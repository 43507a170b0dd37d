#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QProcess>
#include <algorithm>
#include <numeric>

#include "next_gen/table_commands.h"
#include "next_gen/table_view_impl.h"
#include "next_gen_table.h"

namespace {

using namespace qvx::properties;
using namespace qvx::properties::testing;

QString clipboard() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}
void set_clipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

std::vector<int> numbers(const ShownTable& shown, std::initializer_list<int> ids) {
    std::vector<int> result;
    for (const int id : ids) {
        result.push_back(shown.beam(id)->number);
    }
    return result;
}

// A table sorted descending by number, with the beam of number 40 filtered out: view rows 5, 3, 2, 1 (ids).
struct SortedFilteredTable : ShownTable {
    SortedFilteredTable() : ShownTable({10, 20, 30, 40, 50}) {
        view->sortByColumn(0, Qt::DescendingOrder);
        view->setRowFilterFunction([](const ObjectKey& key) { return key != ObjectKey(4); });
        view->setDefaultObjectCreator(
            [this](Model::Transaction& transaction, const ObjectKey&, nextGen::QtTableView::CreateHint) {
                ++created;
                return add_in(transaction, 0);
            });
    }
    int created = 0;
};

TEST(NextGenTableCommands, PastesLinesIntoTheRowsAsShownAndMakesObjectsPastTheEnd) {
    SortedFilteredTable shown;
    ASSERT_EQ(shown.view_ids(), std::vector<int>({5, 3, 2, 1}));
    shown.click(2, 0);  // the second-to-last view row, beam 2
    set_clipboard("7\t1\tYes\r\n6\t2\tYes\r\n5\t3\tYes\r\n");
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2, 3, 4, 5}), std::vector<int>({6, 7, 30, 40, 50}));  // hidden 4 untouched
    EXPECT_EQ(shown.beam(2)->mark, 200);  // the read-only column keeps its value
    EXPECT_FALSE(shown.beam(2)->active);  // a check box takes no text
    EXPECT_EQ(shown.created, 1);
    ASSERT_TRUE(shown.beam(6));
    EXPECT_EQ(shown.beam(6)->number, 5);
}

TEST(NextGenTableCommands, PastesIntoSeveralSelectedCellsInSelectionOrder) {
    ShownTable shown({1, 2, 3});
    shown.click(0, 0);
    shown.click(2, 0, Qt::ControlModifier);
    set_clipboard("x\n");  // one text into every selected cell
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({1, 2, 3}));  // "x" is no number
    set_clipboard("8\n");
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({8, 2, 8}));
    set_clipboard("4\t0\n5\t0");  // line 0 to the first selected row, line 1 to the second
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({4, 2, 5}));

    shown.click(2, 0);  // the last row, and no creator for the lines past it
    set_clipboard("9\n8\n");
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({4, 2, 9}));
    EXPECT_EQ(shown.model->objects.size(), 3u);
}

// A number pasted outside its column's range is held at the range, as the cell then shows it.
TEST(NextGenTableCommands, PastesANumberOutsideItsRangeAsItsNearestLimit) {
    ShownTable shown({1, 2, 3});
    auto& meta = (*shown.shared->properties)[0]->meta;
    meta.put("validator.minimum", boost::any(0));
    meta.put("validator.maximum", boost::any(10));
    shown.click(0, 0);
    shown.click(1, 0, Qt::ControlModifier);
    shown.click(2, 0, Qt::ControlModifier);
    set_clipboard("50\n-3\n7\n");
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({10, 0, 7}));
    EXPECT_EQ(shown.shown().index(0, 0).data().toString(), "10");
}

// Lines pasted as rows are held at the range too, also in the object made past the end.
TEST(NextGenTableCommands, PastesRowsOutsideTheRangeAsTheirNearestLimits) {
    SortedFilteredTable shown;
    auto& meta = (*shown.shared->properties)[0]->meta;
    meta.put("validator.minimum", boost::any(-20));
    meta.put("validator.maximum", boost::any(-5));
    shown.click(2, 0);  // beam 2, then beam 1, then a new one
    set_clipboard("70\t1\r\n-6\t2\r\n-99\t3\r\n");
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(numbers(shown, {1, 2}), std::vector<int>({-6, -5}));
    ASSERT_TRUE(shown.beam(6));
    EXPECT_EQ(shown.beam(6)->number, -20);
}

TEST(NextGenTableCommands, CopiesTheWholeTableAsShownForCsvReaders) {
    SortedFilteredTable shown;
    shown.view->set_header_text((*shown.shared->properties)[0], "n");
    shown.view->setColumnFilterFunction([](const std::string& name) { return name != "active"; });
    shown.table().setColumnHidden(1, true);  // hidden through the column menu: left out
    ASSERT_EQ(shown.shown().columnCount(), 2);
    shown.key(QKeySequence::Copy);  // nothing selected yet
    const QString path = QDir::temp().filePath("next_gen_copy.tsv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(clipboard().toUtf8());
    file.close();
    QProcess python;
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "print(json.dumps(list(csv.reader(open(sys.argv[1], newline=''), delimiter='\\t'))))",
                             path});
    ASSERT_TRUE(qvx::testing::finishes(python, "python reading the copied table"));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), shown.shown().rowCount());
    for (int row = 0; row < rows.size(); ++row) {
        std::vector<QString> read;
        for (const auto& cell : rows[row].toArray()) {
            read.push_back(cell.toString());
        }
        std::vector<QString> expected = shown.row_texts(row);
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(read, expected);
    }
    QFile::remove(path);
}

// Names holding tabs, line breaks and quotes go to the clipboard in double quotes, as spreadsheets write them,
// so that pasting them back fills the cells they came from and no others.
TEST(NextGenTableCommands, NamesWithTabsAndLineBreaksPasteBackIntoTheirOwnCells) {
    ShownTable shown({1, 2, 3, 4, 5, 6}, false, true);
    const std::string names[] = {"a\tb", "two\nlines", "\"quoted\""};
    for (int id = 1; id <= 3; ++id) {
        shown.beam(id)->name = names[id - 1];
    }
    shown.click(0, 3);
    shown.click(2, 3, Qt::ShiftModifier);
    shown.key(QKeySequence::Copy);
    EXPECT_EQ(clipboard(), "\"a\tb\"\n\"two\nlines\"\n\"\"\"quoted\"\"\"\n");
    shown.click(3, 3);
    shown.key(QKeySequence::Paste);
    for (int id = 4; id <= 6; ++id) {
        EXPECT_EQ(shown.beam(id)->name, names[id - 4]);
        EXPECT_EQ(shown.beam(id)->number, id);
    }

    // One cell copied goes into every selected cell, as one value.
    shown.click(0, 3);
    shown.key(QKeySequence::Copy);
    shown.click(2, 3);
    shown.click(5, 3, Qt::ControlModifier);
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(shown.beam(3)->name, names[0]);
    EXPECT_EQ(shown.beam(6)->name, names[0]);
    EXPECT_EQ(shown.beam(5)->name, names[1]);
}

// Each written cell is repainted in the one layout after the writes: found on its own, it would have the rows above
// it measured again, so that a long paste took time in proportion to the square of its lines.
TEST(NextGenTableCommands, PastesALongColumnInTimeInProportionToItsLines) {
    constexpr int lines = 300;
    std::vector<int> numbers(lines);
    std::iota(numbers.begin(), numbers.end(), 1);
    ShownTable shown(numbers);
    Property& number = *(*shown.shared->properties)[0];
    long reads = 0;
    number.get_value = [&reads, read = number.get_value](const ObjectKey& key, boost::any& value) {
        ++reads;
        return read(key, value);
    };
    QString column;
    for (int line = 0; line < lines; ++line) {
        column += QString::number(1000 + line) + '\n';
    }
    set_clipboard(column);
    shown.click(0, 0);
    shown.key(QKeySequence::Paste);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.beam(lines)->number, 1000 + lines - 1);
    EXPECT_LT(reads, 20L * lines) << "the cells of a column are read a few times each, not once for every row above";
}

// A table sorted by the column a key press writes sorts its rows once, after the writes: sorted after each one,
// every write that moved a row laid the whole table out again, so that 4,000 pasted or cleared cells took 4.6 s.
TEST(NextGenTableCommands, WritesIntoASortedColumnSortOnceAfterTheKeyPress) {
    constexpr int rows = 200;
    struct Case {
        const char* name;
        QKeySequence::StandardKey key;
    };
    for (const Case& c : {Case{"paste", QKeySequence::Paste}, Case{"delete", QKeySequence::Delete}}) {
        SCOPED_TRACE(c.name);
        std::vector<int> numbers(rows);
        std::iota(numbers.begin(), numbers.end(), 1);
        ShownTable shown(numbers);
        shown.view->sortByColumn(0, Qt::DescendingOrder);
        auto& number = *(*shown.shared->properties)[0];
        number.set_value = [set = number.set_value](const ObjectKey& key, const boost::any& value) {
            // An emptied number becomes its negative id, which moves every cleared row to the end.
            return set(key, value.empty() ? boost::any(-*key_value<int>(key)) : value);
        };
        const std::vector<int> shown_ids = shown.view_ids();  // ids 200 down to 1
        QString ascending;
        for (int line = 0; line < rows; ++line) {
            ascending += QString::number(line) + '\n';
        }
        set_clipboard(ascending);
        shown.click(0, 0);
        if (c.key == QKeySequence::Delete) {
            shown.click(rows - 1, 0, Qt::ShiftModifier);
        }
        int layouts = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&shown.shown(), &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
        shown.key(c.key);
        QObject::disconnect(counting);
        EXPECT_LE(layouts, 2);
        for (int row = 0; row < rows; ++row) {
            const int id = shown_ids[static_cast<std::size_t>(row)];
            EXPECT_EQ(shown.beam(id)->number, c.key == QKeySequence::Paste ? row : -id) << "view row " << row;
        }
        const std::vector<int> ids = shown.view_ids();
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [&shown](int a, int b) {
            return shown.beam(a)->number > shown.beam(b)->number;
        }));
    }
}

// A line past the last row that no object can be made for, and a property that throws as it is written, end the
// key press with the tool bar's warning; the cells written before stay, and the program goes on.
TEST(NextGenTableCommands, ReportsAnObjectThatCannotBeMadeOrWrittenAndKeepsTheRest) {
    const auto warns = [](const char* what) {
        return [what](QWidget& box) { EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains(what)); };
    };
    {
        SortedFilteredTable shown;
        shown.click(3, 0);  // the last row shown, beam 1
        set_clipboard("7\n8\n9\n");
        Model::Transaction open(*shown.model);
        with_modal([&] { shown.key(QKeySequence::Paste); }, warns("Transaction in progress."));
        EXPECT_EQ(shown.beam(1)->number, 7);
        EXPECT_EQ(shown.model->objects.size(), 5u);
    }
    {
        ShownTable shown({1, 2, 3});
        auto& number = *(*shown.shared->properties)[0];
        number.set_value = [set = number.set_value](const ObjectKey& key, const boost::any& value) -> bool {
            if (value.empty()) {
                throw std::runtime_error("beam 2 needs a number");
            }
            return set(key, value);
        };
        shown.click(0, 0);
        set_clipboard("4\n5\n6\n");
        shown.key(QKeySequence::Paste);
        shown.click(1, 0);
        with_modal([&] { shown.key(QKeySequence::Cut); }, warns("beam 2 needs a number"));
        EXPECT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({4, 5, 6}));
        EXPECT_EQ(clipboard(), "5\n");
    }
}

// A write that removes an object and makes another, as a property of the application may, moves the rows below it;
// the key press still writes each remaining object it found, whatever its row now, and neither the new object nor
// a removed one's neighbour takes a line meant for another. The victim is removed as beam 2 is written.
TEST(NextGenTableCommands, WritesTheObjectsFoundAtTheKeyPressWhenAWriteRemovesRows) {
    struct Case {
        const char* name;
        QKeySequence::StandardKey key;
        bool range;  // the five cells selected, else only the first
    };
    for (const Case& c : {Case{"paste at the anchor", QKeySequence::Paste, false},
                          Case{"paste into the cells", QKeySequence::Paste, true},
                          Case{"delete", QKeySequence::Delete, true}}) {
        for (const int victim : {1, 3, 5}) {
            SCOPED_TRACE(std::string(c.name) + ", beam " + std::to_string(victim) + " removed");
            ShownTable shown({10, 20, 30, 40, 50});
            shown.view->sortByColumn(0, Qt::AscendingOrder);
            auto& number = *(*shown.shared->properties)[0];
            number.set_value = [&shown, victim, set = number.set_value](const ObjectKey& key,
                                                                        const boost::any& value) {
                const int id = *key_value<int>(key);
                const bool taken = set(key, value.empty() ? boost::any(-id) : value);
                if (id == 2 && shown.beam(victim)) {
                    shown.remove({ObjectKey(victim)});
                    shown.add({99});
                }
                return taken;
            };
            set_clipboard("1\n2\n3\n4\n5\n");
            shown.click(0, 0);
            if (c.range) {
                shown.click(4, 0, Qt::ShiftModifier);
            }
            shown.key(c.key);
            for (int id = 1; id <= 5; ++id) {
                if (id != victim) {
                    EXPECT_EQ(shown.beam(id)->number, c.key == QKeySequence::Delete ? -id : id) << "beam " << id;
                }
            }
            EXPECT_EQ(shown.beam(victim), nullptr);
            ASSERT_NE(shown.beam(6), nullptr);
            EXPECT_EQ(shown.beam(6)->number, 99);
        }
    }
}

TEST(NextGenTableCommands, CopiesSelectedCellsAtTheirPlacesAndCutsThem) {
    ShownTable shown({1, 2, 3});
    shown.click(0, 2);
    shown.click(2, 0, Qt::ControlModifier);
    shown.key(QKeySequence::Copy);
    EXPECT_EQ(clipboard(), "\t\tNo\n\n3\n");

    shown.click(1, 0);
    shown.key(QKeySequence::Cut);
    EXPECT_EQ(clipboard(), "2\n");
    EXPECT_EQ(shown.beam(2)->number, 2);  // the beams refuse an empty value: the cell stays as it was
}

TEST(NextGenTableCommands, CopiesSelectedCellsAtTheirPlacesAsShown) {
    SortedFilteredTable shown;
    shown.click(2, 0);                       // beam 2, the third row shown
    shown.click(0, 0, Qt::ControlModifier);  // beam 5, the first row shown, last in the model
    shown.key(QKeySequence::Copy);
    EXPECT_EQ(clipboard(), "50\n\n20\n");
}

TEST(NextGenTableCommands, ClearsOnlyCellsThatMayBeEdited) {
    ShownTable shown({1, 2});
    auto& number = *(*shown.shared->properties)[0];
    const auto set_number = number.set_value;
    number.set_value = [&](const ObjectKey& key, const boost::any& value) {
        return set_number(key, value.empty() ? boost::any(0) : value);  // an empty value clears to 0
    };
    shown.click(0, 0);
    shown.key(QKeySequence::Delete);
    EXPECT_EQ(shown.beam(1)->number, 0);

    // A check box is switched, never emptied, even where its property would take an empty value.
    auto& active = *(*shown.shared->properties)[2];
    const auto set_active = active.set_value;
    active.set_value = [&](const ObjectKey& key, const boost::any& value) {
        return set_active(key, value.empty() ? boost::any(false) : value);
    };
    shown.beam(2)->active = true;
    shown.click(1, 2);
    shown.key(QKeySequence::Delete);
    EXPECT_TRUE(shown.beam(2)->active);

    shown.view->set_read_only(true);
    shown.table().selectAll();
    QTest::keyClick(&shown.table(), Qt::Key_Backspace);
    EXPECT_EQ(shown.beam(2)->number, 2);
}

// A column hidden through the column menu is not the user's to change: Ctrl+A, then Delete, Paste or "Activate
// selected" leave its cells as they are.
TEST(NextGenTableCommands, LeavesTheCellsOfAHiddenColumnAlone) {
    ShownTable shown({1, 2}, true, true);
    auto& number = *(*shown.shared->properties)[0];
    const auto set_number = number.set_value;
    number.set_value = [&](const ObjectKey& key, const boost::any& value) {
        return set_number(key, value.empty() ? boost::any(0) : value);  // an empty value clears to 0
    };
    auto& impl = static_cast<nextGen::detail::QTableViewImpl&>(shown.table());
    const int marks[] = {shown.beam(1)->mark, shown.beam(2)->mark};
    shown.table().setColumnHidden(1, true);  // the marks
    shown.click(0, 0);
    set_clipboard("9\tYes\tx\n");  // the shown columns
    shown.key(QKeySequence::Paste);
    EXPECT_EQ(shown.beam(1)->number, 9);
    EXPECT_EQ(shown.beam(1)->name, "x");
    shown.table().setFocus();
    QTest::keyClick(&shown.table(), Qt::Key_A, Qt::ControlModifier);
    shown.key(QKeySequence::Delete);
    EXPECT_EQ(numbers(shown, {1, 2}), std::vector<int>({0, 0}));
    EXPECT_EQ(shown.beam(1)->mark, marks[0]) << "hidden";
    EXPECT_EQ(shown.beam(2)->mark, marks[1]) << "hidden";

    shown.table().setColumnHidden(2, true);  // the check boxes
    QTest::keyClick(&shown.table(), Qt::Key_A, Qt::ControlModifier);
    nextGen::detail::activate_selected(impl);
    EXPECT_FALSE(shown.beam(1)->active);
    EXPECT_FALSE(shown.beam(2)->active);
}

// A copy holds the columns shown, as a paste fills them: the whole table or a block across a hidden column, copied,
// cleared and pasted back from its first cell, comes back as it was, and the hidden column keeps its values.
TEST(NextGenTableCommands, ACopyPastesBackOntoItselfPastAHiddenColumn) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the whole table" : "a block");
        ShownTable shown({1, 2, 3}, true, true);
        auto& number = *(*shown.shared->properties)[0];
        const auto set_number = number.set_value;
        number.set_value = [&](const ObjectKey& key, const boost::any& value) {
            return set_number(key, value.empty() ? boost::any(0) : value);  // an empty value clears to 0
        };
        const std::string names[] = {"a", "b", "c"};
        for (int id = 1; id <= 3; ++id) {
            shown.beam(id)->name = names[id - 1];
        }
        shown.table().setColumnHidden(1, true);  // the marks 10, 20, 30
        if (!whole) {
            shown.click(0, 0);
            shown.click(2, 3, Qt::ShiftModifier);
        }
        shown.key(QKeySequence::Copy);
        EXPECT_FALSE(clipboard().contains("10")) << clipboard().toStdString();
        shown.table().setFocus();
        QTest::keyClick(&shown.table(), Qt::Key_A, Qt::ControlModifier);
        shown.key(QKeySequence::Delete);
        ASSERT_EQ(numbers(shown, {1, 2, 3}), std::vector<int>({0, 0, 0}));
        shown.click(0, 0);
        shown.key(QKeySequence::Paste);
        for (int id = 1; id <= 3; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(shown.beam(id)->number, id);
            EXPECT_EQ(shown.beam(id)->mark, id * 10);
            EXPECT_EQ(shown.beam(id)->name, names[id - 1]);
            EXPECT_FALSE(shown.beam(id)->active);
        }
    }
}

TEST(NextGenTableCommands, SwitchesCheckStatesOfSelectedAndOfAllShownRows) {
    SortedFilteredTable shown;
    shown.beam(3)->active = true;
    auto& impl = static_cast<nextGen::detail::QTableViewImpl&>(shown.table());
    shown.click(0, 0);                       // beam 5: a number, no check box
    shown.click(1, 2, Qt::ControlModifier);  // beam 3, checked
    shown.click(2, 2, Qt::ControlModifier);  // beam 2, unchecked
    nextGen::detail::invert_activation(impl);
    EXPECT_FALSE(shown.beam(3)->active);
    EXPECT_TRUE(shown.beam(2)->active);
    EXPECT_EQ(shown.beam(5)->number, 50);

    shown.table().selectionModel()->clearCurrentIndex();
    nextGen::detail::set_all_check_states(impl, Qt::Checked);  // no current index: nothing
    EXPECT_FALSE(shown.beam(1)->active);
    shown.table().setCurrentIndex(shown.shown().index(0, 2));
    nextGen::detail::set_all_check_states(impl, Qt::Checked);
    for (const int id : {1, 2, 3, 5}) {
        EXPECT_TRUE(shown.beam(id)->active) << id;
    }
    EXPECT_FALSE(shown.beam(4)->active);  // filtered out

    shown.view->set_read_only(true);
    nextGen::detail::set_all_check_states(impl, Qt::Unchecked);
    EXPECT_TRUE(shown.beam(1)->active);
}

}  // namespace
