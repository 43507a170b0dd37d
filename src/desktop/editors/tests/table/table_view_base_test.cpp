#include "qvx/editors/table_view_base.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <peak_memory.h>
#include <screenshots.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "qvx/editors/integer_validator.h"
#include "qvx/editors/item_data.h"
#include "qvx/editors/numeric_validators.h"
#include "qvx/editors/text_validators.h"

namespace {

using qvx::qt::DoubleEditValidator;
using qvx::qt::IValidator;
using qvx::qt::detail::CppDbTableViewBase;

constexpr int rows = 6;
constexpr int no_validator_column = 3;

// Columns 0 and 1 take any number, column 2 numbers up to 10, column 3 no text at all.
std::shared_ptr<IValidator> column_validator(int column) {
    switch (column) {
        case 0:
        case 1:
            return std::make_shared<DoubleEditValidator>(3, -1e9, 1e9, true);
        case 2:
            return std::make_shared<DoubleEditValidator>(3, 0, 10, true);
        default:
            return nullptr;
    }
}

// Every column takes any text of up to 40 characters, as UTF-8.
std::shared_ptr<IValidator> text_validator(int) {
    auto validator = std::make_shared<qvx::qt::StringEditValidator>(40);
    validator->setStorageType(qvx::qt::StringEditValidator::Utf8String);
    return validator;
}

class GermanLocale {
  public:
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(QLocale::c()); }
};

// Shows each cell's number, as the record tables built on the view do.
struct NumberModel : QStandardItemModel {
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) {
            return QStandardItemModel::data(index, role);
        }
        const std::optional<boost::any> value = qvx::qt::edit_value(index);
        const double* number = value ? boost::any_cast<double>(&*value) : nullptr;
        return number ? QLocale().toString(*number, 'f', 3) : QString();
    }
};

struct Table {
    NumberModel model{rows, 4};
    CppDbTableViewBase view;

    explicit Table(CppDbTableViewBase::ColumnValidatorFunction validators = &column_validator)
        : view(&model, std::move(validators), nullptr) {
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 4; ++column) {
                set(row, column, row * 10.0 + column);
            }
        }
        view.resize(500, 300);
        view.show();
        EXPECT_TRUE(qvx::testing::exposed(&view));
    }

    void set(int row, int column, const boost::any& value) {
        model.setData(model.index(row, column), qvx::qt::edit_data(value), qvx::qt::EditRole);
    }
    boost::any at(int row, int column) const { return *qvx::qt::edit_value(model.index(row, column)); }
    double number(int row, int column) const { return boost::any_cast<double>(at(row, column)); }
    std::string text(int row, int column) const { return boost::any_cast<std::string>(at(row, column)); }

    void select(int top, int left, int bottom, int right) {
        view.selectionModel()->select(QItemSelection(model.index(top, left), model.index(bottom, right)),
                                      QItemSelectionModel::ClearAndSelect);
    }
    void press(QKeySequence::StandardKey key) {
        const QKeySequence sequence(key);
        QTest::keyClick(&view, Qt::Key(sequence[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(sequence[0] & Qt::KeyboardModifierMask));
    }
    void paste(const QString& text, int row, int column) {
        QGuiApplication::clipboard()->setText(text);
        select(row, column, row, column);
        press(QKeySequence::Paste);
    }
};

TEST(CppDbTableViewBase, CopiesAndPastesABlockInTheUsersLocale) {
    const GermanLocale german;
    Table table;
    for (const int row : {0, 1}) {
        table.set(row, 0, 1.5);
        table.set(row, 1, 1234.5);
    }
    table.select(0, 0, 1, 1);
    table.press(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,500\t1.234,500\n1,500\t1.234,500\n"));

    table.select(4, 0, 4, 0);
    table.press(QKeySequence::Paste);
    for (const int row : {4, 5}) {
        EXPECT_EQ(table.number(row, 0), 1.5);
        EXPECT_EQ(table.number(row, 1), 1234.5);
    }
    EXPECT_EQ(table.number(4, 2), 42.0);
    EXPECT_TRUE(qvx::testing::save_screenshot(table.view, QStringLiteral("table_view_base.png")));
}

// Lengths copied with their unit paste back as the same lengths: 1 m shown in millimetres was copied as "1.000 mm" in
// German and pasted as one millimetre, and a length with a decimal comma was not pasted at all.
TEST(CppDbTableViewBase, PastesLengthsCopiedWithTheirUnitInTheUsersLocale) {
    const GermanLocale german;
    Table table([](int column) -> std::shared_ptr<IValidator> {
        auto validator = std::make_shared<qvx::qt::DistanceEditValidator>(column == 0 ? 16 : 13);
        validator->showUnitPostfix(true);
        return validator;
    });
    table.set(0, 0, 1.0);
    table.set(0, 1, 1234.5);
    table.select(0, 0, 0, 1);
    table.press(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1000 mm\t1234,500 m\n"));
    table.select(3, 0, 3, 0);
    table.press(QKeySequence::Paste);
    EXPECT_EQ(table.number(3, 0), 1.0);
    EXPECT_EQ(table.number(3, 1), 1234.5);
}

// Cells copied in Indian English paste back as the same values: a length in kilometres with its unit was not pasted,
// and Qt's grouping of a large number there was refused by its own reading.
TEST(CppDbTableViewBase, PastesKilometresAndGroupedNumbersCopiedInIndianEnglish) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    Table table([](int column) -> std::shared_ptr<IValidator> {
        if (column == 0) {
            auto kilometres = std::make_shared<qvx::qt::DistanceEditValidator>(11);
            kilometres->showUnitPostfix(true);
            return kilometres;
        }
        return column_validator(column);
    });
    table.set(0, 0, 1500.0);
    table.set(0, 1, 1234567.5);
    table.select(0, 0, 0, 1);
    table.press(QKeySequence::Copy);
    table.select(3, 0, 3, 0);
    table.press(QKeySequence::Paste);
    EXPECT_EQ(table.number(3, 0), 1500.0) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(table.number(3, 1), 1234567.5) << QGuiApplication::clipboard()->text().toStdString();
    QLocale::setDefault(QLocale::c());
}

TEST(CppDbTableViewBase, WindowsLineEndsAndTheFinalLineBreakAddNoCells) {
    const GermanLocale german;
    Table table;
    table.paste(QStringLiteral("1,5\r\n2\r\n"), 2, 0);
    EXPECT_EQ(table.number(2, 0), 1.5);
    EXPECT_EQ(table.number(3, 0), 2.0);
    EXPECT_EQ(table.number(4, 0), 40.0);
    // A single value with its line break goes into every selected cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("7,25\r\n"));
    table.select(0, 0, 1, 1);
    table.press(QKeySequence::Paste);
    for (const auto& [row, column] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        EXPECT_EQ(table.number(row, column), 7.25);
    }
}

// Texts holding tabs, line breaks and quotes go to the clipboard in double quotes, as spreadsheets write them,
// so that pasting them back fills the cells they came from and no others.
TEST(CppDbTableViewBase, TextsWithTabsAndLineBreaksPasteBackIntoTheirOwnCells) {
    Table table(&text_validator);
    const std::string texts[2][3] = {{"a\tb", "two\nlines", "\"quoted\""}, {"5\" pipe", "", "end\r\n"}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            table.set(row, column, texts[row][column]);
        }
    }
    table.select(0, 0, 1, 2);
    table.press(QKeySequence::Copy);
    table.select(3, 0, 3, 0);
    table.press(QKeySequence::Paste);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(texts[row][column]);
            EXPECT_EQ(table.text(row + 3, column), texts[row][column]);
        }
        EXPECT_EQ(table.number(row + 3, no_validator_column), (row + 3) * 10.0 + no_validator_column);
    }
    // One cell copied goes into every selected cell, as one value.
    table.select(0, 0, 0, 0);
    table.press(QKeySequence::Copy);
    table.select(5, 0, 5, 2);
    table.press(QKeySequence::Paste);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(table.text(5, column), "a\tb");
    }
}

TEST(CppDbTableViewBase, PastedValuesAreTheFinishedEdits) {
    Table table;
    table.paste(QStringLiteral("25"), 0, 2);
    EXPECT_EQ(table.number(0, 2), 10.0);
    table.paste(QStringLiteral("abc\t-4\t3"), 1, 0);
    EXPECT_EQ(table.number(1, 0), 10.0);
    EXPECT_EQ(table.number(1, 1), -4.0);
    EXPECT_EQ(table.number(1, 2), 3.0);
    table.paste(QStringLiteral("abc"), 2, 0);
    EXPECT_EQ(table.number(2, 0), 20.0);
    table.paste(QStringLiteral("5"), 2, no_validator_column);
    EXPECT_EQ(table.number(2, no_validator_column), 23.0);
}

TEST(CppDbTableViewBase, LinesPastTheLastRowGoToTheRowHandler) {
    Table table;
    std::vector<std::pair<int, std::deque<boost::optional<boost::any>>>> calls;
    table.view.setCreateNewRowHandler([&](int first_column, const std::deque<boost::optional<boost::any>>& values) {
        calls.emplace_back(first_column, values);
        table.model.appendRow({new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem});
    });
    table.paste(QStringLiteral("1\t2\n3\tx\n5\t6\n"), rows - 1, 1);
    EXPECT_EQ(table.number(rows - 1, 1), 1.0);
    EXPECT_EQ(table.number(rows - 1, 2), 2.0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(boost::any_cast<double>(*calls[0].second[0]), 3.0);
    EXPECT_FALSE(calls[0].second[1]);
    EXPECT_EQ(boost::any_cast<double>(*calls[1].second[1]), 6.0);
}

TEST(CppDbTableViewBase, WithoutARowHandlerAPasteStopsAtTheLastRow) {
    Table table;
    table.paste(QStringLiteral("1\n2\n3"), rows - 1, 0);
    EXPECT_EQ(table.number(rows - 1, 0), 1.0);
    EXPECT_EQ(table.model.rowCount(), rows);
}

// A clipboard of a million lines of three cells, or of one line of a million cells: a text of some 14 MiB.
QString huge_clipboard(bool one_line) {
    QString text;
    for (int cell = 0; cell < 1'000'000; ++cell) {
        text += QString::number(cell) + (one_line ? QStringLiteral("\t") : QStringLiteral("\t1\t2\n"));
    }
    return text;
}

// A paste reads only the lines, and the cells of each, that it can write: a huge clipboard costs a table of six rows
// little more than the text itself, whether it goes from one cell on or into a selected block, and fills the same
// cells as a short one.
TEST(CppDbTableViewBase, AHugeClipboardCostsWhatItFills) {
    for (const bool one_line : {false, true}) {
        QString text = huge_clipboard(one_line);
        QGuiApplication::clipboard()->setText(text);
        const long text_size = static_cast<long>(text.size() * sizeof(QChar) / (1024 * 1024));
        text.clear();
        for (const bool block : {false, true}) {
            SCOPED_TRACE(testing::Message() << "one line " << one_line << ", block " << block);
            Table table;
            qvx::testing::forget_peak_memory();
            const long before = qvx::testing::peak_memory();
            table.select(0, 0, block ? rows - 1 : 0, block ? 2 : 0);
            table.press(QKeySequence::Paste);
            // 226 MiB more while every line was read, 136 while every cell of the one line was
            if (qvx::testing::peak_memory_tells) {
                EXPECT_LT(qvx::testing::peak_memory() - before, 2 * text_size + 10) << "MiB";
            }
            for (int row = 0; row < rows; ++row) {
                const bool pasted = !one_line || row == 0;
                EXPECT_EQ(table.number(row, 0), one_line ? row * 10.0 : row);
                EXPECT_EQ(table.number(row, 1), pasted ? 1.0 : row * 10.0 + 1);
                EXPECT_EQ(table.number(row, 2), pasted ? 2.0 : row * 10.0 + 2);
                EXPECT_EQ(table.number(row, 3), row * 10.0 + 3);
            }
        }
    }
}

TEST(CppDbTableViewBase, CopyLeavesGapsForUnselectedCells) {
    Table table;
    table.view.selectionModel()->select(table.model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    table.view.selectionModel()->select(table.model.index(2, 1), QItemSelectionModel::Select);
    table.press(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0.000\n\n\t21.000\n"));
    table.select(3, 1, 3, 1);
    table.press(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("31.000"));
}

TEST(CppDbTableViewBase, CutClearsOnlyWhatItCopied) {
    Table table;
    table.select(0, 1, 1, no_validator_column);
    table.press(QKeySequence::Cut);
    // Column 2 shows its numbers within its maximum of 10.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1.000\t2.000\n11.000\t10.000\n"));
    for (const auto& [row, column] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 2}}) {
        EXPECT_TRUE(table.at(row, column).empty());
    }
    EXPECT_EQ(table.number(0, no_validator_column), 3.0);
    EXPECT_EQ(table.number(1, no_validator_column), 13.0);
}

TEST(CppDbTableViewBase, DeleteAndBackspaceClearEverySelectedCell) {
    Table table;
    table.select(0, 2, 0, no_validator_column);
    table.press(QKeySequence::Delete);
    EXPECT_TRUE(table.at(0, 2).empty());
    EXPECT_TRUE(table.at(0, no_validator_column).empty());
    table.select(1, 0, 1, 0);
    QTest::keyClick(&table.view, Qt::Key_Backspace);
    EXPECT_TRUE(table.at(1, 0).empty());
    EXPECT_EQ(table.number(1, 1), 11.0);
}

// A gap between copied ranges, or a blank cell, pastes as an empty text: a column that would show it as 0 keeps
// its value, while a column that stores no value or an empty text takes it. The integer column reads an empty
// text as no value, which it shows as 0.
TEST(CppDbTableViewBase, AnEmptyPastedTextInventsNoValue) {
    const auto validators = [](int column) -> std::shared_ptr<IValidator> {
        switch (column) {
            case 1: {
                auto none_allowed = std::make_shared<DoubleEditValidator>(3, -1e9, 1e9, true);
                none_allowed->setEmptyValueAllowed(true);
                return none_allowed;
            }
            case 2:
                return text_validator(column);
            case 3:
                return std::make_shared<qvx::qt::IntegerValidator<int>>(-1000, 1000, true);
            default:
                return column_validator(column);
        }
    };
    Table table(validators);
    table.set(0, 2, std::string("kept"));
    table.set(1, 2, std::string("text"));
    for (int row = 0; row < rows; ++row) {
        table.set(row, 3, row + 100);
    }
    const auto integer = [&table](int row) {
        const boost::any value = table.at(row, 3);
        return value.empty() ? -1 : boost::any_cast<int>(value);
    };
    // Rows 0 and 2 copied and pasted back where they came from leave row 1 as it was.
    table.view.selectionModel()->select(QItemSelection(table.model.index(0, 0), table.model.index(0, 0)),
                                        QItemSelectionModel::ClearAndSelect);
    table.view.selectionModel()->select(QItemSelection(table.model.index(2, 0), table.model.index(2, 0)),
                                        QItemSelectionModel::Select);
    table.press(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0.000\n\n20.000\n"));
    table.paste(QGuiApplication::clipboard()->text(), 0, 0);
    EXPECT_EQ(table.number(1, 0), 10.0);
    // Blank cells of a line: the number column keeps 50, the one that may hold no value is cleared, the text
    // becomes empty; the same into a selection of cells.
    table.paste(QStringLiteral("\t\t\t"), 5, 0);
    EXPECT_EQ(table.number(5, 0), 50.0);
    EXPECT_TRUE(table.at(5, 1).empty());
    EXPECT_EQ(table.text(5, 2), "");
    EXPECT_EQ(integer(5), 105);
    QGuiApplication::clipboard()->setText(QStringLiteral("\t\n\t"));
    table.select(3, 0, 4, 1);
    table.press(QKeySequence::Paste);
    for (const int row : {3, 4}) {
        EXPECT_EQ(table.number(row, 0), row * 10.0);
        EXPECT_TRUE(table.at(row, 1).empty());
    }
    // One empty value into selected integer cells, and the gap between two copied integer cells.
    table.paste(QString(), 2, 3);
    EXPECT_EQ(integer(2), 102);
    table.view.selectionModel()->select(table.model.index(0, 3), QItemSelectionModel::ClearAndSelect);
    table.view.selectionModel()->select(table.model.index(2, 3), QItemSelectionModel::Select);
    table.press(QKeySequence::Copy);
    table.paste(QGuiApplication::clipboard()->text(), 0, 3);
    EXPECT_EQ(integer(1), 101);
    // Blanks are a text of their own: the text column takes them as they are, the integer column keeps its value.
    table.paste(QStringLiteral(" \t  "), 0, 2);
    EXPECT_EQ(table.text(0, 2), " ");
    EXPECT_EQ(integer(0), 100);
}

TEST(CppDbTableViewBase, WithoutASelectionAPasteDoesNothing) {
    Table table;
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    table.view.selectionModel()->clearSelection();
    table.press(QKeySequence::Paste);
    for (int row = 0; row < rows; ++row) {
        EXPECT_EQ(table.number(row, 0), row * 10.0);
    }
}

// Orders rows by the number of a column, no value first.
struct ByNumber : QSortFilterProxyModel {
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        return number(left) < number(right);
    }
    static double number(const QModelIndex& index) {
        const std::optional<boost::any> value = qvx::qt::edit_value(index);
        const double* number = value ? boost::any_cast<double>(&*value) : nullptr;
        return number ? *number : -std::numeric_limits<double>::infinity();
    }
};

// A table sorted by its first column, whose second column names each record; the view and the base edit the
// sorting model, as a record table shown sorted does.
struct SortedTable {
    NumberModel records{5, 2};
    ByNumber sorted;
    CppDbTableViewBase view{&sorted, &column_validator, nullptr};

    SortedTable() {
        for (int record = 0; record < 5; ++record) {
            records.setData(records.index(record, 0), qvx::qt::edit_data(record * 10.0), qvx::qt::EditRole);
            records.setData(records.index(record, 1), qvx::qt::edit_data(double(record)), qvx::qt::EditRole);
        }
        sorted.setSourceModel(&records);
        view.setModel(&sorted);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::DescendingOrder);
        view.show();
        EXPECT_TRUE(qvx::testing::exposed(&view));
    }
    // The first column of every record, by record, "-" for no value.
    std::vector<std::string> firsts() const {
        std::vector<std::string> values;
        for (int record = 0; record < 5; ++record) {
            const boost::any value = *qvx::qt::edit_value(records.index(record, 0));
            values.push_back(value.empty() ? "-" : std::to_string(int(boost::any_cast<double>(value))));
        }
        return values;
    }
    void select(int top, int bottom) {
        view.selectionModel()->select(QItemSelection(sorted.index(top, 0), sorted.index(bottom, 0)),
                                      QItemSelectionModel::ClearAndSelect);
    }
};

// Each write may move the rows of a sorted table; every cell the user selected, and only those, takes its value.
TEST(CppDbTableViewBase, EditsTheSelectedRecordsOfASortedTable) {
    using Firsts = std::vector<std::string>;
    struct Case {
        const char* what;
        int top, bottom;
        QString clipboard;
        Qt::Key key;
        Firsts firsts;
    };
    // The rows show the records 4, 3, 2, 1, 0 (first columns 40 down to 0).
    const Case cases[] = {
        {"delete", 0, 1, {}, Qt::Key_Delete, {"0", "10", "20", "-", "-"}},
        {"cut", 0, 1, {}, Qt::Key_X, {"0", "10", "20", "-", "-"}},
        {"one value", 0, 2, QStringLiteral("5"), Qt::Key_V, {"0", "10", "5", "5", "5"}},
        {"a block", 0, 2, QStringLiteral("1\n2\n3\n"), Qt::Key_V, {"0", "10", "3", "2", "1"}},
        {"at an anchor", 1, 1, QStringLiteral("1\n2\n3\n"), Qt::Key_V, {"0", "3", "2", "1", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortedTable table;
        QGuiApplication::clipboard()->setText(c.clipboard);
        table.select(c.top, c.bottom);
        QTest::keyClick(&table.view, c.key, c.key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier);
        EXPECT_EQ(table.firsts(), c.firsts);
    }
}

// Keeps the records whose first column is below a limit, in the order of that column.
struct Below : ByNumber {
    double limit = std::numeric_limits<double>::infinity();
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return number(sourceModel()->index(row, 0, parent)) < limit;
    }
};

// A record table shown sorted, by a proxy of its own or through a filter on top of the sort.
struct ChainedTable {
    NumberModel records;
    ByNumber sorted;
    Below shown;
    CppDbTableViewBase view{&shown, &column_validator, nullptr};

    ChainedTable(int count, bool filter_over_sort) : records(count, 2) {
        for (int record = 0; record < count; ++record) {
            for (const int column : {0, 1}) {
                records.setData(records.index(record, column), qvx::qt::edit_data(double(record)), qvx::qt::EditRole);
            }
        }
        if (filter_over_sort) {
            sorted.setSourceModel(&records);
            sorted.sort(0, Qt::DescendingOrder);
            shown.setSourceModel(&sorted);
        } else {
            shown.setSourceModel(&records);
            shown.sort(0, Qt::DescendingOrder);
        }
        view.setModel(&shown);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.show();
        EXPECT_TRUE(qvx::testing::exposed(&view));
    }
    double number(int record, int column) const { return ByNumber::number(records.index(record, column)); }
    void paste(const QString& lines) {
        QGuiApplication::clipboard()->setText(lines);
        view.selectionModel()->select(shown.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    }
};

// Lines "i<tab>-i" for i from 0 to count - 1.
QString numbered_lines(int count) {
    QString lines;
    for (int line = 0; line < count; ++line) {
        lines += QString::number(line) + QLatin1Char('\t') + QString::number(-line) + QLatin1Char('\n');
    }
    return lines;
}

// A sorting model moves a row at each write; a long paste into it still takes time in proportion to its lines,
// also where a filter shown on top of the sort would follow every move.
TEST(CppDbTableViewBase, PastesALongBlockIntoASortedTableAtOnce) {
    constexpr int records = 5000;
    for (const bool filter_over_sort : {false, true}) {
        SCOPED_TRACE(filter_over_sort);
        ChainedTable table(records, filter_over_sort);
        // Each shown row, record records - 1 - row, takes its row number: the order turns round, one write at a
        // time.
        QElapsedTimer clock;
        clock.start();
        table.paste(numbered_lines(records));
        // 7 s while every write moved every held cell; 30 s through a filter over the sort, which sorted again
        EXPECT_LT(clock.elapsed(), 1000) << "milliseconds";
        for (int record = 0; record < records; ++record) {
            ASSERT_EQ(table.number(record, 0), records - 1 - record) << record;
            ASSERT_EQ(table.number(record, 1), record + 1 - records) << record;
        }
    }
}

// Pasted values that take their rows out of a filter shown over a sort land whole in the records that were
// shown, and the rows leave once the key press is done.
TEST(CppDbTableViewBase, RowsThatLeaveTheFilterTakeTheirWholeLines) {
    for (const bool filter_over_sort : {false, true}) {
        SCOPED_TRACE(filter_over_sort);
        ChainedTable table(5, filter_over_sort);
        table.shown.limit = 100;
        table.shown.invalidate();
        // The rows show the records 4 down to 0.
        table.paste(QStringLiteral("500\t7\n600\t8\n50\t9\n"));
        const double expected[5][2] = {{0, 0}, {1, 1}, {50, 9}, {600, 8}, {500, 7}};
        for (int record = 0; record < 5; ++record) {
            EXPECT_EQ(table.number(record, 0), expected[record][0]) << record;
            EXPECT_EQ(table.number(record, 1), expected[record][1]) << record;
        }
        EXPECT_EQ(table.shown.rowCount(), 3);
        EXPECT_EQ(ByNumber::number(table.shown.index(0, 0)), 50.0);
    }
}

}  // namespace

// Records that rearrange themselves after every write: some keep their rows in the order of the first column,
// through a layout change, others announce a reset, as a model read again from its store does.
struct RearrangingRecords : NumberModel {
    enum Kind { KeepsOrder, Resets } kind;
    static constexpr int order_role = Qt::UserRole + 5;

    RearrangingRecords(int count, Kind kind) : NumberModel(count, 3), kind(kind) { setSortRole(order_role); }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        const bool written = NumberModel::setData(index, value, role);
        if (kind == Resets) {
            beginResetModel();
            endResetModel();
        } else {
            for (int row = 0; row < rowCount(); ++row) {
                item(row, 0)->setData(ByNumber::number(this->index(row, 0)), order_role);
            }
            sort(0);
        }
        return written;
    }
};

// A write that makes the records rearrange themselves, or read themselves again, still leaves every pasted cell
// in the record that was shown in its row, also where the first cell of a line takes its row out of a filter.
TEST(CppDbTableViewBase, WritesEveryCellWhereTheRecordsRearrangeThemselves) {
    struct Case {
        const char* what;
        RearrangingRecords::Kind kind;
        bool filter;
    };
    const Case cases[] = {
        {"read again", RearrangingRecords::Resets, false},
        {"read again under a filter", RearrangingRecords::Resets, true},
        {"kept in order under a filter", RearrangingRecords::KeepsOrder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RearrangingRecords records(5, c.kind);
        for (int record = 0; record < 5; ++record) {
            for (int column = 0; column < 3; ++column) {
                records.NumberModel::setData(records.index(record, column), qvx::qt::edit_data(double(record)),
                                             qvx::qt::EditRole);
            }
        }
        Below shown;
        shown.limit = 100;
        shown.setSourceModel(&records);
        QAbstractItemModel* model = c.filter ? static_cast<QAbstractItemModel*>(&shown) : &records;
        CppDbTableViewBase view(model, &column_validator, nullptr);
        view.setModel(model);
        view.show();
        ASSERT_TRUE(qvx::testing::exposed(&view));
        QGuiApplication::clipboard()->setText(QStringLiteral("500\t7\n600\t8\n-3\t9\n"));
        view.selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        // The records by their third column, which no paste reaches.
        std::map<double, std::pair<double, double>> by_record;
        for (int row = 0; row < 5; ++row) {
            by_record[ByNumber::number(records.index(row, 2))] = {ByNumber::number(records.index(row, 0)),
                                                                  ByNumber::number(records.index(row, 1))};
        }
        EXPECT_EQ(by_record, (std::map<double, std::pair<double, double>>{
                                 {0, {500, 7}}, {1, {600, 8}}, {2, {-3, 9}}, {3, {3, 3}}, {4, {4, 4}}}));
    }
}

// A slot that a write sets off may delete a proxy beneath the table's own model; the rest of the paste still goes
// into the records that were shown.
TEST(CppDbTableViewBase, GoesOnWhereAWriteDeletesAProxyBeneathTheTable) {
    NumberModel records(5, 2);
    for (int record = 0; record < 5; ++record) {
        for (const int column : {0, 1}) {
            records.setData(records.index(record, column), qvx::qt::edit_data(double(record)), qvx::qt::EditRole);
        }
    }
    auto* sorted = new ByNumber;
    sorted->setSourceModel(&records);
    sorted->sort(0, Qt::DescendingOrder);
    Below shown;
    shown.setSourceModel(sorted);
    QObject::connect(&records, &QAbstractItemModel::dataChanged, [&sorted] {
        delete sorted;
        sorted = nullptr;
    });
    CppDbTableViewBase view(&shown, &column_validator, nullptr);
    view.setModel(&shown);
    view.show();
    ASSERT_TRUE(qvx::testing::exposed(&view));
    QGuiApplication::clipboard()->setText(QStringLiteral("500\t7\n600\t8\n"));
    view.selectionModel()->select(shown.index(0, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    const double expected[5][2] = {{0, 0}, {1, 1}, {2, 2}, {600, 8}, {500, 7}};
    for (int record = 0; record < 5; ++record) {
        EXPECT_EQ(ByNumber::number(records.index(record, 0)), expected[record][0]) << record;
        EXPECT_EQ(ByNumber::number(records.index(record, 1)), expected[record][1]) << record;
    }
    EXPECT_TRUE(shown.dynamicSortFilter());
}

// Lines past the last row of a sorted table go to the row handler one by one; the table still takes time in
// proportion to its lines, and each record gets its own line.
TEST(CppDbTableViewBase, PastesALongBlockPastTheLastRowOfASortedTableAtOnce) {
    constexpr int lines = 5000;
    for (const bool filter_over_sort : {false, true}) {
        SCOPED_TRACE(filter_over_sort);
        ChainedTable table(1, filter_over_sort);
        table.view.setCreateNewRowHandler([&table](int, const std::deque<boost::optional<boost::any>>& values) {
            const int record = table.records.rowCount();
            table.records.insertRow(record);
            for (const int column : {0, 1}) {
                table.records.setData(table.records.index(record, column), qvx::qt::edit_data(*values[column]),
                                      qvx::qt::EditRole);
            }
        });
        QElapsedTimer clock;
        clock.start();
        table.paste(numbered_lines(lines));
        // 9 s while the proxies sorted again after every new row
        EXPECT_LT(clock.elapsed(), 1000) << "milliseconds";
        ASSERT_EQ(table.records.rowCount(), lines);
        for (int record = 0; record < lines; ++record) {
            ASSERT_EQ(table.number(record, 0), record) << record;
            ASSERT_EQ(table.number(record, 1), -record) << record;
        }
        EXPECT_EQ(ByNumber::number(table.shown.index(0, 0)), lines - 1.0);
    }
}

// A hidden row or column is not the user's to change: Ctrl+A, then Delete, Copy, Paste or Cut pass its cells by,
// and a copy pasted back onto its cells, as a block or from its first cell, leaves every cell as it was. A copy
// holds the rows and columns shown, as the other tables copy, so that it pastes onto the columns another table
// shows; lines past the last row give the row handler a hidden column's place empty.
TEST(CppDbTableViewBase, HiddenRowsAndColumnsAreLeftAlone) {
    Table table;
    for (int row = 0; row < rows; ++row)
        table.set(row, 2, static_cast<double>(row));  // within the column's limits
    table.view.setColumnHidden(1, true);
    table.view.setRowHidden(2, true);
    const auto numbers = [&] {
        std::vector<std::vector<double>> shown;
        for (int row = 0; row < rows; ++row) {
            shown.emplace_back();
            for (int column = 0; column < 3; ++column)
                shown.back().push_back(table.at(row, column).empty() ? -1 : table.number(row, column));
        }
        return shown;
    };
    const auto before = numbers();
    table.view.setFocus();
    QTest::keyClick(&table.view, Qt::Key_A, Qt::ControlModifier);
    table.press(QKeySequence::Copy);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, "0.000\t0.000\n10.000\t1.000\n30.000\t3.000\n40.000\t4.000\n50.000\t5.000\n");
    table.press(QKeySequence::Delete);
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.at(row, 0).empty(), row != 2);
        EXPECT_EQ(table.number(row, 1), row * 10.0 + 1) << "a hidden column";
    }
    EXPECT_EQ(table.number(2, 0), 20.0) << "a hidden row";
    table.press(QKeySequence::Paste);
    EXPECT_EQ(numbers(), before) << "pasted back into the whole selection";
    table.paste(copied, 0, 0);
    EXPECT_EQ(numbers(), before) << "pasted back from the first cell";
    QTest::keyClick(&table.view, Qt::Key_A, Qt::ControlModifier);
    table.press(QKeySequence::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
    EXPECT_EQ(table.number(0, 1), 1.0);
    EXPECT_EQ(table.number(2, 2), 2.0);

    // A block across the hidden row and column lands on the cells of a table that shows them all.
    table.paste(copied, 0, 0);
    table.select(1, 0, 3, 2);
    table.press(QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "10.000\t1.000\n30.000\t3.000\n");
    table.view.setColumnHidden(1, false);
    table.view.setRowHidden(2, false);
    table.select(4, 0, 4, 0);
    table.press(QKeySequence::Paste);
    EXPECT_EQ(numbers()[4], std::vector<double>({10, 1, 4}));
    EXPECT_EQ(numbers()[5], std::vector<double>({30, 3, 5}));

    // Past the last row, the handler takes the values by column from the anchor, the hidden one empty.
    table.view.setColumnHidden(1, true);
    std::vector<std::deque<boost::optional<boost::any>>> handed;
    table.view.setCreateNewRowHandler(
        [&](int, const std::deque<boost::optional<boost::any>>& values) { handed.push_back(values); });
    table.paste("7\t8\n9\t6\n", 5, 0);
    EXPECT_EQ(numbers()[5], std::vector<double>({7, 3, 8}));
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0].size(), 3u);
    EXPECT_EQ(boost::any_cast<double>(*handed[0][0]), 9.0);
    EXPECT_FALSE(handed[0][1]);
    EXPECT_EQ(boost::any_cast<double>(*handed[0][2]), 6.0);
}

namespace {

// Copies every shown row of a table of `records` with one row hidden, then pastes each shown row the number of the row
// below it, and answers the milliseconds the copy and the paste took.
std::pair<qint64, qint64> copy_and_paste_all(int records) {
    ChainedTable table(records, false);
    table.view.setRowHidden(1, true);
    table.view.setFocus();
    QTest::keyClick(&table.view, Qt::Key_A, Qt::ControlModifier);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&table.view, Qt::Key_C, Qt::ControlModifier);
    const qint64 copied = clock.restart();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), records - 1);
    if (lines.size() != records - 1)
        return {copied, 0};
    EXPECT_EQ(lines[1], QString("%1.000\t%1.000").arg(records - 3)) << "the hidden row left out";
    // Each shown row takes the number of the row below it, the order kept, so that the paste moves no row.
    QStringList shifted;
    for (int line = 1; line < lines.size(); ++line)
        shifted << lines[line];
    shifted << "-1\t-1";
    QGuiApplication::clipboard()->setText(shifted.join('\n'));
    clock.restart();
    QTest::keyClick(&table.view, Qt::Key_V, Qt::ControlModifier);
    const qint64 pasted = clock.elapsed();
    EXPECT_EQ(table.number(records - 1, 0), records - 3.0) << "the first row shown";
    EXPECT_EQ(table.number(records - 2, 0), records - 2.0) << "the hidden row";
    EXPECT_EQ(table.number(records - 3, 1), records - 4.0);
    EXPECT_EQ(table.number(0, 1), -1.0) << "the last row";
    return {copied, pasted};
}

}  // namespace

// A hidden row takes no line of a copy or a paste; a whole table of many records is still copied and pasted back
// into its selection in time in proportion to its cells, and comes back as it was.
// A copy once took 4.4 s for 40,000 rows, and four times that for twice the rows, while each cell counted the rows
// shown above it. Four times the rows must take about four times as long, not sixteen: the bound leaves room for a
// busy machine and a sanitized build, and a fixed allowance for the small table's short times.
TEST(CppDbTableViewBase, CopiesAndPastesALargeSelectionAtOnce) {
    const auto [small_copy, small_paste] = copy_and_paste_all(10000);
    const auto [large_copy, large_paste] = copy_and_paste_all(40000);
    EXPECT_LT(large_copy, 8 * small_copy + 200) << "milliseconds to copy 40,000 rows against 10,000";
    EXPECT_LT(large_paste, 8 * small_paste + 200) << "milliseconds to paste 40,000 rows against 10,000";
}
