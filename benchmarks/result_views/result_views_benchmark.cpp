// Sort, join and grouped-extreme views over a table of 1,000,000 lines and 10 columns in memory, beside the
// standard algorithms doing the same work on the same cells: std::stable_sort, a hash join and a one-pass
// group maximum; and the 10,000 largest of rising values beside std::stable_sort.

#include <qvx/bench/side_by_side.h>
#include <qvx/dbo/result_extr.h>
#include <qvx/dbo/result_join.h>
#include <qvx/dbo/result_mami.h>
#include <qvx/dbo/result_sort.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// The plain loops and the order vectors run to this count without asking the grid, so the master
// grid must have exactly this many lines.
constexpr int line_count = 1000000;
// Column 9, the group key, is the highest one used, so there must be at least ten.
constexpr int column_count = 10;

/// A view of cells in memory; column c holds its values at position c of each line.
class CellGrid : public QVX_DBO_ResultProp {
  public:
    // Fills the grid with quarters from 0 to 12,500. A float holds these exactly, so equal values
    // compare and hash alike. Only 50,001 different values exist, so in 1,000,000 lines each comes
    // about 20 times, which gives the sort ties and the join repeated keys.
    CellGrid(const char* record, int lines, int columns, std::uint32_t seed) : width_(columns) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> value(0, 50000);
        cells_.resize(static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns));
        for (auto& cell : cells_) {
            cell = dboReadVal::of_real(static_cast<float>(value(random)) / 4.0f);
        }
        for (int column = 0; column < columns; ++column) {
            QVX_DBO_ColumnProp property(id(record, column), column);
            property.setDim(-3);
            setProp(property);
        }
        lines_ = lines;
    }
    // The same record name as in the constructor must be given, or the id names no column of this
    // grid. The pointer ties the id to this very grid, so ids of master and slave stay apart.
    strcColumnId id(const char* record, int column) {
        strcColumnId id;
        id.itemId.setFromString(QString("%1.c%2").arg(record).arg(column));
        id.result = this;
        return id;
    }
    int sizeLines() override { return lines_; }
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override {
        ++reads;
        return &cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(column.getPos())];
    }
    dboCellRun getCellRun(int line, const QVX_DBO_ColumnProp& column) override {
        if (line < 0 || line >= lines_) {
            return QVX_DBO_ResultProp::getCellRun(line, column);
        }
        // The whole run counts as read, however much of it the caller then looks at.
        reads += lines_ - line;
        return {&cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(column.getPos())],
                width_, lines_ - line};
    }
    // For the plain loops: it leaves the read counter alone, so only reads through the result
    // interface are counted.
    float value(int line, int column) const {
        return cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)]
            .real();
    }
    /// Makes column `column` hold one of `groups` values: group keys.
    void make_groups(int column, int groups) {
        for (int line = 0; line < lines_; ++line) {
            cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)] =
                dboReadVal::of_real(static_cast<float>(line % groups));
        }
    }

    /// Makes column `column` rise from line to line.
    void make_rising(int column) {
        // Quarters of line numbers stay exact in a float at this size (the last is 249,999.75), so
        // the values rise strictly and no two lines tie.
        for (int line = 0; line < lines_; ++line) {
            cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)] =
                dboReadVal::of_real(static_cast<float>(line) / 4.0f);
        }
    }

    /// The cells read or handed out in runs so far.
    long long reads = 0;

  private:
    int width_;
    int lines_ = 0;
    // Line after line, width_ cells each. Never resized after construction, so the pointers handed
    // out stay valid as long as the grid lives.
    std::vector<dboReadVal> cells_;
};

bool sort_view(CellGrid& grid) {
    QVX_DBO_ResultSort view(&grid);
    const strcColumnId key = grid.id("m", 3);
    std::vector<int> order(line_count);
    int sorted = 0;
    const auto comparison = qvx::bench::compare(
        "sort view of 1,000,000 lines beside std::stable_sort",
        [&] {
            // The key is taken away and added again so that each run starts from an unsorted view;
            // asking for the lines belongs to the timed work.
            view.clearColumn(-1);
            view.addColumn(key, 1);
            sorted = view.sizeLines();
        },
        [&] {
            // Put back in line order on each run, or every run after the first would sort lines
            // already in order.
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return grid.value(a, 3) < grid.value(b, 3); });
        },
        3, 0.0);
    const bool whole = qvx::bench::report_produced("sort view: lines sorted", sorted, line_count);
    return qvx::bench::report(comparison, {.at_most = 2}) && whole;
}

bool join_view(CellGrid& master, CellGrid& slave) {
    QVX_DBO_ResultJoin view(&master, &slave);
    const DBO_ColumnPairs pairs{{master.id("m", 1), slave.id("s", 1)}};
    std::unordered_map<float, int> first_slave_line;
    std::vector<std::pair<int, int>> joined;
    int view_lines = 0;
    const auto comparison = qvx::bench::compare(
        "join view of 1,000,000 lines with 100,000 beside a hash join",
        [&] {
            // The empty join comes first so that no run starts with the pairs of the run before.
            view.setJoin({});
            view.setJoin(pairs);
            view_lines = view.sizeLines();
        },
        [&] {
            first_slave_line.clear();
            joined.clear();
            for (int line = 0; line < slave.sizeLines(); ++line) {
                // try_emplace keeps the first slave line of a key and ignores later ones, so a
                // master line joins at most one slave line.
                first_slave_line.try_emplace(slave.value(line, 1), line);
            }
            for (int line = 0; line < line_count; ++line) {
                if (const auto found = first_slave_line.find(master.value(line, 1)); found != first_slave_line.end()) {
                    joined.emplace_back(line, found->second);
                }
            }
        },
        3, 0.0);
    // Each master line with a partner in the slave gives one line; the hash join finds the same.
    const bool whole = qvx::bench::report_produced("join view: lines joined, as many as the hash join's", view_lines,
                                                   static_cast<long long>(joined.size()));
    // Without the last condition, two empty joins would agree and pass.
    return qvx::bench::report(comparison, {.at_most = 2}) && whole && !joined.empty();
}

bool grouped_extremes(CellGrid& grid) {
    grid.make_groups(9, 1000);
    QVX_DBO_ResultMami view(&grid);
    view.addColRef(grid.id("m", 9), 0.0f);
    std::vector<std::pair<float, int>> maxima;
    int groups = 0;
    // A run takes 5 to 10 ms, short enough for one slow neighbour to double it: each of fifteen rounds runs a
    // side for a tenth of a second, and the median of the rounds' means is taken.
    const auto comparison = qvx::bench::compare(
        "grouped maxima of 1,000,000 lines beside a one-pass group maximum",
        [&] {
            view.clearColumn(-1);
            view.addColumn(grid.id("m", 2), QVX_DBO_ResultMami::largest, 1);
            groups = view.sizeLines();
        },
        [&] {
            // A line number of -1 marks a group without lines yet; its first line is taken
            // whatever the value.
            maxima.assign(1000, {-1.0f, -1});
            for (int line = 0; line < line_count; ++line) {
                // The keys are the whole numbers 0 to 999 from make_groups(), so a key serves
                // directly as the index.
                auto& group = maxima[static_cast<std::size_t>(grid.value(line, 9))];
                if (group.second < 0 || grid.value(line, 2) > group.first) {
                    group = {grid.value(line, 2), line};
                }
            }
        },
        15, 0.1);
    const auto found = std::count_if(maxima.begin(), maxima.end(), [](const auto& group) { return group.second >= 0; });
    bool whole = qvx::bench::report_produced("grouped maxima: lines of the view, one a group", groups, 1000);
    whole = qvx::bench::report_produced("grouped maxima: groups of the one-pass loop", found, 1000) && whole;
    return qvx::bench::report(comparison, {.at_most = 2}) && whole;
}

bool many_kept_lines(CellGrid& grid) {
    constexpr int kept_count = 10000;
    grid.make_rising(5);
    QVX_DBO_ResultMami view(&grid);
    std::vector<int> order(line_count);
    int kept = 0;
    // Every line of rising values is better than all kept before it.
    const auto comparison = qvx::bench::compare(
        "10,000 largest of 1,000,000 rising values beside std::stable_sort",
        [&] {
            view.clearColumn(-1);
            view.addColumn(grid.id("m", 5), QVX_DBO_ResultMami::largest, kept_count);
            kept = view.sizeLines();
        },
        [&] {
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return grid.value(a, 5) > grid.value(b, 5); });
        },
        15, 0.1);
    // Both sides still hold their last run. The first kept line must be 999,999 and the last
    // 990,000; they are asked for only if the count is right.
    const bool whole = qvx::bench::report_produced("10,000 largest: lines of the view", kept, kept_count) &&
                       view.lineToRef(0) == order[0] && view.lineToRef(kept_count - 1) == order[kept_count - 1];
    return qvx::bench::report(comparison, {.at_most = 2}) && whole;
}

bool longest_text(CellGrid& grid) {
    QVX_DBO_ColumnProp text_column(*grid.getProp(grid.id("m", 4)));
    text_column.setDim(-20);
    grid.setProp(text_column);
    QVX_DBO_ResultExtr extremes(&grid);
    const strcColumnId id = grid.id("m", 4);
    // The counter has been running since the grid was made, so only differences from here on tell
    // what these calls read.
    const long long before = grid.reads;
    extremes.getTextWithMaxLength(id, true, nullptr);
    const long long first = grid.reads - before;
    for (int ask = 0; ask < 1000; ++ask) {
        extremes.getTextWithMaxLength(id, true, nullptr);
    }
    // One cell for each of the 1,000 asks is allowed. A single new pass over the column would add
    // 1,000,000 and go over.
    const long long again = grid.reads - before - first;
    return qvx::bench::report_check("longest text of a text column, asked 1,000 times: cells read after the first",
                                    std::to_string(again) + " (the first read " + std::to_string(first) + ")",
                                    "at most 1,000, the longest line's text",
                                    again <= 1000);
}

}  // namespace

int main() {
    CellGrid master("m", line_count, column_count, 1);
    CellGrid slave("s", line_count / 10, column_count, 2);
    bool held = sort_view(master);
    // Each call stands before `&& held`, so a benchmark that misses its limit does not keep the
    // later ones from running.
    held = join_view(master, slave) && held;
    held = grouped_extremes(master) && held;
    held = many_kept_lines(master) && held;
    held = longest_text(master) && held;
    return held ? 0 : 1;
}
