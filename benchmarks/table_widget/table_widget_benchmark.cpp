// The desktop table with 100,000 rows of 10 columns beside ten tables of 10,000: filling it, copying it in
// both clipboard forms and as configured, and saving and restoring its state text. Work that grows faster
// than the cells (rows sized to their contents while filling, a table grown row by row, a lookup that scans
// per cell, settings read afresh per option) shows as a ratio above 1.
//
// The ten small tables are the large one's rows in ten parts, each part a table of its own: together they
// hold the same cells with the same texts, so that both sides lay out, copy and save the same characters,
// and the ten runs of a round read ten tables' worth of memory as the large run does.

#include <qvx/bench/side_by_side.h>
#include <qvx/qt/application.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/table_widget.h>

#include <QApplication>
#include <QClipboard>
#include <memory>
#include <vector>

namespace {

constexpr int columns = 10;
constexpr int small_rows = 10'000;
constexpr int large_rows = 100'000;
constexpr int parts = large_rows / small_rows;
// Restoring takes seconds a round, copying and saving a fraction of one: these have rounds enough that a
// neighbour busy for a second slows fewer than half of them, so that neither median moves.
constexpr int slow_rounds = 3;
constexpr int rounds = 21;
// A large fill is one stretch of about 7 s, almost all of it the rows sized to their texts, and its ten small fills
// are two stretches of half that around it. This machine runs the same work a sixth faster or slower from one such
// stretch to the next, so a round's own ratio lies anywhere from 0.7 to 1.4 while the table costs the same per cell
// on both sides. The median of three rounds reached 1.2 beside eight busy loops. Of seven it gave 0.92 to 1.00 in
// ten runs and 0.88 to 1.09 in ten beside eight busy loops, and a fill that grew by a quarter gave 1.21 to 1.27.
constexpr int fill_rounds = 7;

// Numbers with a decimal point, so that the spreadsheet form replaces it, and a few texts. `row` is the row of
// the large table.
QString cell_text(int row, int column) {
    return column == 0 ? QStringLiteral("Beam %1").arg(row) : QString::number(row * 0.25 + column, 'f', 2);
}

/// The parts of the large table one after the other: ten calls of next() go once through all of them, as the
/// ten small runs of a round do.
class PartCycle {
  public:
    int next() {
        const int part = next_;
        next_ = (next_ + 1) % parts;
        return part;
    }

  private:
    int next_ = 0;
};

/// A table of the large table's `rows` rows from `first_row` on.
std::unique_ptr<QVX_QT_TableWidget> filled_table(int rows, int first_row = 0) {
    auto table = std::make_unique<QVX_QT_TableWidget>(0, columns, nullptr, "results");
    table->activateConfiguredCopyAction(true);
    for (int column = 0; column < columns; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(QStringLiteral("C%1").arg(column)));
    {
        const QVX_QT_UpdateBlocker quiet(table.get());
        table->setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                table->setItem(row, column, new QTableWidgetItem(cell_text(first_row + row, column)));
        }
    }
    // Whatever the table defers to the event loop, such as sizing its rows, belongs to filling it.
    QCoreApplication::processEvents();
    return table;
}

/// Restores a table from its saved state; answers the rows it then has.
int restore(const QString& state) {
    QVX_QT_TableWidget table(0, columns, nullptr, "results");
    table.readXMLstring(state);
    QCoreApplication::processEvents();
    return table.rowCount();
}

/// The ten parts of the large table, each a table of its own.
std::vector<std::unique_ptr<QVX_QT_TableWidget>> part_tables() {
    std::vector<std::unique_ptr<QVX_QT_TableWidget>> tables;
    for (int part = 0; part < parts; ++part)
        tables.push_back(filled_table(small_rows, part * small_rows));
    return tables;
}

bool compare_fill() {
    PartCycle cycle;
    return qvx::bench::grows_with_records(
        "table fill of 100,000 x 10 vs ten of 10,000 x 10", [] { filled_table(large_rows); },
        [&] { filled_table(small_rows, cycle.next() * small_rows); }, fill_rounds);
}

// The configured copy takes the whole table in the spreadsheet form with titles and date, as if the user had
// chosen so in its dialog once.
void choose_configured_copy(QVX_QT_Settings& settings) {
    for (const auto& [option, chosen] : {std::pair{"copyExcel", "1"},
                                         {"copyText", "0"},
                                         {"selectedValues", "0"},
                                         {"allValues", "1"},
                                         {"headline", "1"},
                                         {"dateAndTime", "1"}})
        settings.setValue(QStringLiteral("Settings/TableExportDlg/") + option, chosen);
}

bool compare_copies() {
    const auto large = filled_table(large_rows);
    const auto small = part_tables();
    PartCycle cycle;
    bool within = true;
    const std::pair<const char*, void (QVX_QT_TableWidget::*)()> copies[] = {
        {"spreadsheet", &QVX_QT_TableWidget::slotCopyExcelTableWithHead},
        {"text", &QVX_QT_TableWidget::slotCopyClipboardTableWithHead},
        {"configured", &QVX_QT_TableWidget::slotCopyConfiguratedToClipboard},
    };
    // The configured copy takes the whole table with its titles and the date: a line more than the rows.
    small.front()->slotCopyConfiguratedToClipboard();
    if (!qvx::bench::report_produced("table copy (configured) of 10,000 rows: lines",
                                     QApplication::clipboard()->text().count(QLatin1Char('\n')), small_rows + 1)) {
        return false;
    }
    for (const auto& [form, copy] : copies) {
        within &= qvx::bench::grows_with_records(
            std::string("table copy (") + form + ") of 100,000 x 10 vs ten of 10,000 x 10",
            [&, copy = copy] { (large.get()->*copy)(); }, [&, copy = copy] { (small[cycle.next()].get()->*copy)(); },
            rounds);
        // A line for each of the large table's rows.
        (large.get()->*copy)();
        const long long copied = QApplication::clipboard()->text().count(QLatin1Char('\n'));
        within &=
            qvx::bench::report_check(std::string("table copy (") + form + "): lines of the large table",
                                     std::to_string(copied), ">= " + std::to_string(large_rows), copied >= large_rows);
    }
    return within;
}

bool compare_state() {
    const QString large_state = filled_table(large_rows)->writeXMLstring();
    std::vector<QString> small_states;
    for (const auto& table : part_tables())
        small_states.push_back(table->writeXMLstring());
    PartCycle cycle;
    int large_restored = 0, small_restored = 0;
    bool within = qvx::bench::grows_with_records(
        "table restore of 100,000 x 10 vs ten of 10,000 x 10", [&] { large_restored = restore(large_state); },
        [&] { small_restored = restore(small_states[cycle.next()]); }, slow_rounds);
    within &= qvx::bench::report_produced("table restore: rows of the large table", large_restored, large_rows);
    within &= qvx::bench::report_produced("table restore: rows of the small table", small_restored, small_rows);
    const auto large = filled_table(large_rows);
    const auto small = part_tables();
    within &= qvx::bench::grows_with_records(
        "table save of 100,000 x 10 vs ten of 10,000 x 10", [&] { large->writeXMLstring(); },
        [&] { small[cycle.next()]->writeXMLstring(); }, rounds);
    return within;
}

}  // namespace

int main(int argc, char** argv) {
    // The configured copy keeps its choice in the program's settings, which are the run's own; no display is
    // needed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QVX_QT_Application application("Table Benchmark", argc, argv, 0);
    choose_configured_copy(*application.getAppSettings());
    const bool fill = compare_fill();
    const bool copies = compare_copies();
    const bool state = compare_state();
    return fill && copies && state ? 0 : 1;
}
