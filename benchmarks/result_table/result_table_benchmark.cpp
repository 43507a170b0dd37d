// The result table over a result of 1,000,000 lines: opening it (the rebuild and the first painted screen)
// beside a bare QTableWidget of the same size, which shows the table asks for no more than the cells on the
// screen; and copying every cell as spreadsheet text at 1,000,000 lines against 500,000, which shows the copy
// is linear in the lines.

#include <qvx/bench/side_by_side.h>
#include <qvx/h/dbo_table_view.h>
#include <qvx/q/testkit/fresh_process.h>

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>

#include "memory_result.h"

namespace {

constexpr int large_lines = 1'000'000;
constexpr int half_lines = large_lines / 2;
constexpr int rounds = 5;
/// Shorter than a copy of either size, so that a round runs each copy once.
constexpr double one_copy_each = 0.02;
constexpr int width = 600;
constexpr int height = 400;

void fill(MemoryResult& result, int lines) {
    result.add_column("beam.nr", "Nr", -20, -1);
    result.add_column("beam.x", "x", 13, 3);
    result.add_column("beam.n", "N", -3, 2);
    result.reserve(static_cast<std::size_t>(lines));
    for (int line = 0; line < lines; ++line)
        result.add_line({dboReadVal::of_integer(line + 1), dboReadVal::of_real(0.001f * static_cast<float>(line)),
                         dboReadVal::of_real(static_cast<float>(line % 977) - 400.25f)});
}

/// Whether a picture of a table's first screen has the table's size.
bool whole_screen(const QPixmap& screen) {
    return screen.width() == width && screen.height() == height;
}

/// Opens the result table and paints its first screen; answers whether that screen was painted whole.
bool open_result_table(MemoryResult& result) {
    QVX_H_DboTableView table(nullptr, "results");
    table.resize(width, height);
    table.reinitTable(&result, -1, nullptr, 0, 0);
    table.show();
    return whole_screen(table.grab());
}

bool open_bare_table(int rows, int columns) {
    QTableWidget table;
    table.resize(width, height);
    table.setRowCount(rows);
    table.setColumnCount(columns);
    table.show();
    return whole_screen(table.grab());
}

/// The lines of a spreadsheet text.
long long lines_of(const QString& text) {
    return text.count(QLatin1Char('\n')) + (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')));
}

bool compare_opening(MemoryResult& result) {
    bool painted = true, bare_painted = true;
    const bool within =
        qvx::bench::report(qvx::bench::compare(
                               "result table: rebuild and first screen of 1,000,000 lines vs a bare table",
                               [&] { painted = open_result_table(result) && painted; },
                               [&] { bare_painted = open_bare_table(large_lines, 3) && bare_painted; }, rounds),
                           {2.0});
    const bool whole =
        qvx::bench::report_check("result table: first screens painted whole", painted ? "yes" : "no", "yes", painted);
    return qvx::bench::report_check("bare table: first screens painted whole", bare_painted ? "yes" : "no", "yes",
                                    bare_painted) &&
           whole && within;
}

bool compare_copies(MemoryResult& large, MemoryResult& half) {
    QVX_H_DboTableView large_table(nullptr, "large");
    QVX_H_DboTableView half_table(nullptr, "half");
    large_table.reinitTable(&large, -1, nullptr, 0, 0);
    half_table.reinitTable(&half, -1, nullptr, 0, 0);
    long long large_copy = 0, half_copy = 0;
    // A round is one copy of each, about a second, so each round's own ratio is judged: the two copies of a round
    // meet the same machine, while the medians of the two sides can fall on a busier or a quieter moment.
    const bool within = qvx::bench::report(
        qvx::bench::compare_per_round(
            "result table: spreadsheet copy of 1,000,000 lines vs 500,000",
            [&] { large_copy = lines_of(large_table.getClipboardExcelString(false, true, ",")); },
            [&] { half_copy = lines_of(half_table.getClipboardExcelString(false, true, ",")); }, rounds,
            one_copy_each),
        {2.5});
    // A line for each result line, below the head line.
    const bool copied =
        qvx::bench::report_produced("result table: lines copied of 1,000,000", large_copy, large_lines + 1);
    return qvx::bench::report_produced("result table: lines copied of 500,000", half_copy, half_lines + 1) && copied &&
           within;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qvx::q::testkit::FreshProcess process;
    MemoryResult large, half;
    fill(large, large_lines);
    fill(half, half_lines);
    const bool opening = compare_opening(large);
    const bool copies = compare_copies(large, half);
    return opening && copies ? 0 : 1;
}
