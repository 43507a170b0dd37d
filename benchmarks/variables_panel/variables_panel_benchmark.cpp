// Deleting every tenth row of the variables panel: 1,000 of 10,000 variables beside 100 of 1,000, ten small
// panels made before each run and deleted back to back, so that both sizes span about the same memory. Each run
// starts from fresh panels and is timed by the work clock. Linear work gives about 10; a rebuild of the table per
// deleted row gave about 88, and one rebuild of the whole table per deletion 10.5 to 18 (the teardown and new
// cells of every row, whose memory outgrows the processor cache at 10,000 rows). The panel now takes out only the
// deleted rows and moves the cells below up.

#include <qvx/bench/side_by_side.h>

#include <QApplication>
#include <QItemSelection>
#include <QPushButton>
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

// A fresh panel of 10,000 variables and ten of 1,000, each with every tenth row selected.
struct FreshPanels {
    std::unique_ptr<SelectedPanel> large;
    std::vector<std::unique_ptr<SelectedPanel>> small;

    void remake() {
        large.reset();
        small.clear();
        large = std::make_unique<SelectedPanel>(10'000);
        for (int made = 0; made < 10; ++made)
            small.push_back(std::make_unique<SelectedPanel>(1'000));
    }
};

void deleteSelected(const SelectedPanel& panel) {
    panel.panel->findChild<QPushButton*>("DELVAR")->click();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The two sizes alternate, run for run, so that both see the same machine; the work clock leaves out the
    // time the program stood ready to run while a busy machine gave its processor to others.
    FreshPanels panels;
    qvx::bench::Comparison comparison = qvx::bench::compare_from_one_state(
        "variables panel: delete 1,000 of 10,000 rows vs 100 of 1,000", [&] { panels.remake(); },
        [&] { deleteSelected(*panels.large); },
        [&] {
            for (const auto& one : panels.small)
                deleteSelected(*one);
        },
        15);
    comparison.reference_seconds /= 10;  // one of the ten small panels
    const bool within = qvx::bench::report(comparison, {15});
    // Every tenth row was selected for deletion.
    SelectedPanel panel(1'000);
    panel.panel->findChild<QPushButton*>("DELVAR")->click();
    const bool deleted = qvx::bench::report_produced("variables panel: variables left of 1,000",
                                                     static_cast<long long>(panel.store.variables().size()), 900);
    return within && deleted ? 0 : 1;
}
