// Deleting every tenth row of the variables panel: 1,000 of 10,000 variables beside 100 of 1,000, ten small
// panels made before the timing and deleted back to back, so that both sizes span about the same memory.
// Linear work gives about 10; a rebuild of the table per deleted row gave about 88. What is left above 10 is the
// teardown of the old cells, whose memory outgrows the processor cache at 10,000 rows.

#include <qvx/bench/side_by_side.h>

#include <QApplication>
#include <QItemSelection>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "qvx/h/variable_scope_store.h"
#include "variables/var_table_widget.h"
#include "variables/variables_panel.h"

namespace {

// A panel of `count` variables with every tenth row selected.
struct SelectedPanel {
    qvx::h::VariableScopeStore store = qvx::h::VariableScopeStore::multiScope(0);
    std::unique_ptr<VariablesWidget> panel;

    explicit SelectedPanel(int count) {
        for (int at = 0; at < count; ++at)
            store.variables().push_back({"Loads", QString(), QString("V%1").arg(at), double(at), 1});
        panel = std::make_unique<VariablesWidget>(nullptr, store, "Loads", false);
        auto* view = panel->findChild<TUSKO_VarTableWidget*>();
        QItemSelection chosen;
        for (int row = 0; row < count; row += 10)
            chosen.select(view->model()->index(row, 0), view->model()->index(row, 3));
        view->selectionModel()->select(chosen, QItemSelectionModel::Select);
    }
};

// The seconds one deletion took, over `panels` fresh panels of `count` variables.
double seconds_per_deletion(int count, int panels) {
    std::vector<std::unique_ptr<SelectedPanel>> fresh;
    for (int made = 0; made < panels; ++made)
        fresh.push_back(std::make_unique<SelectedPanel>(count));
    const auto start = std::chrono::steady_clock::now();
    for (const auto& one : fresh)
        one->panel->findChild<QPushButton*>("DELVAR")->click();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / panels;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The two sizes alternate, run for run, so that both see the same machine.
    std::vector<double> large;
    std::vector<double> small;
    for (int round = 0; round < 15; ++round) {
        large.push_back(seconds_per_deletion(10'000, 1));
        small.push_back(seconds_per_deletion(1'000, 10));
    }
    qvx::bench::Comparison comparison{"variables panel: delete 1,000 of 10,000 rows vs 100 of 1,000"};
    comparison.subject_seconds = median(large);
    comparison.reference_seconds = median(small);
    const bool within = qvx::bench::report(comparison, {15});
    // Every tenth row was selected for deletion.
    SelectedPanel panel(1'000);
    panel.panel->findChild<QPushButton*>("DELVAR")->click();
    const bool deleted = qvx::bench::report_produced("variables panel: variables left of 1,000",
                                                     static_cast<long long>(panel.store.variables().size()), 900);
    return within && deleted ? 0 : 1;
}
