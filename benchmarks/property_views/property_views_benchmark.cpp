// The property views over many objects. An edit in the inspector written to 10,000 selected objects beside one
// refresh of the same selection: a refresh per written object would show as a ratio near the object count.
// Selecting every row of a nextGen table through the selection manager and removing half of its objects, at
// 10,000 rows beside 1,000: linear work gives about 10, searches of the rows per object about 100; the searches
// by key in the selection, the change set and the object store add their logarithm, about 12 on a quiet
// machine. The half removed is one run of rows: removing every other row would be 5,000 removals, each of which Qt's
// proxy and selection model handle in time linear in the rows, about 100 however the table does its own part.

#include <qvx/bench/side_by_side.h>
#include <qvx/container/model.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/properties/inspector_widget.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/next_gen_table_view.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace {

using namespace qvx::properties;
using qvx::container::model::Model;

std::shared_ptr<Property> length_property(std::map<int, int>& lengths, std::shared_ptr<DataModelSignals> data_signals) {
    auto p = std::make_shared<Property>();
    p->name = "length";
    p->display_name = "Length";
    p->category = "Geometry";
    p->get_value = [&lengths](const qvx::ObjectKey& key, boost::any& value) {
        const auto found = lengths.find(*qvx::key_value<int>(key));
        if (found == lengths.end()) {
            return false;
        }
        value = found->second;
        return true;
    };
    p->set_value = [&lengths, data_signals](const qvx::ObjectKey& key, const boost::any& value) {
        data_signals->object_about_to_change(key);
        lengths[*qvx::key_value<int>(key)] = boost::any_cast<int>(value);
        data_signals->object_changed(key);
        return true;
    };
    p->is_equal = [](const boost::any& a, const boost::any& b) {
        return boost::any_cast<int>(a) == boost::any_cast<int>(b);
    };
    p->meta.put("validator.kind", boost::any(qvx::qt::ValidatorKey(std::type_index(typeid(int)), "")));
    return p;
}

QTreeWidgetItem* row_named(QTreeWidget& tree, const QString& name) {
    const auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.front();
}

bool compare_inspector_edit() {
    constexpr int objects = 10'000;
    std::map<int, int> lengths;
    auto selection = std::make_shared<qvx::SelectionManager<qvx::ObjectKey>>();
    auto data_signals = std::make_shared<DataModelSignals>();
    auto properties = std::make_shared<Properties>(Properties{length_property(lengths, data_signals)});
    for (int id = 0; id < objects; ++id) {
        lengths[id] = id % 7;
        selection->selected_keys.insert(qvx::ObjectKey(id));
    }
    QtInspectorWidget inspector(nullptr, properties, selection, nullptr, nullptr, data_signals);
    inspector.update_from_selection();
    auto* tree = inspector.findChild<QTreeWidget*>();
    QTreeWidgetItem* row = row_named(*tree, "Length");
    const auto write =
        variant_value<detail::ModelIndexEditRoleChangedCallback>(row->data(1, EditRoleChangedCallbackRole));
    const QModelIndex index = tree->model()->index(0, 1, tree->model()->index(0, 0));
    int next = 0;
    const bool within = qvx::bench::report(
        qvx::bench::compare(
            "inspector edit of 10,000 selected objects vs one refresh of them",
            [&] { write(index, boost::any(++next)); }, [&] { inspector.update_from_selection(); }, 7),
        {3});
    const auto edited =
        std::count_if(lengths.begin(), lengths.end(), [&](const auto& entry) { return entry.second == next; });
    return qvx::bench::report_produced("inspector edit: objects given the value written last", edited, objects) &&
           within;
}

// A nextGen table over `count` beams of the container model, every object with a row.
struct Table {
    std::shared_ptr<Model> model = std::make_shared<Model>();
    std::shared_ptr<Context> context = std::make_shared<Context>();
    std::map<int, int> lengths;
    std::vector<boost::signals2::scoped_connection> relays;
    std::unique_ptr<nextGen::QtTableView> view;

    explicit Table(int count) {
        auto shared = std::make_shared<InspectorContext>();
        shared->validator_factory = std::make_shared<qvx::qt::DefaultValidatorFactory>();
        shared->editor_factory = std::make_shared<qvx::qt::DefaultEditorFactory>(shared->validator_factory);
        shared->selection = std::make_shared<qvx::SelectionManager<qvx::ObjectKey>>();
        shared->data_signals = std::make_shared<DataModelSignals>();
        shared->properties = std::make_shared<Properties>(Properties{length_property(lengths, shared->data_signals)});
        context->inspector_context = shared;
        context->model = model;
        DataModelSignals& announcer = *shared->data_signals;
        relays.emplace_back(model->batch_about_to_be_removed.connect(
            [&announcer](const std::vector<qvx::ObjectKey>& keys) { announcer.objects_about_to_be_removed(keys); }));
        relays.emplace_back(model->batch_removed.connect(
            [&announcer](const std::vector<qvx::ObjectKey>& keys) { announcer.objects_removed(keys); }));
        view.reset(nextGen::QtTableView::create(context, nullptr));
        Model::Transaction transaction(*model);
        for (int id = 0; id < count; ++id) {
            lengths[id] = id;
            transaction.add(qvx::ObjectKey(id), std::make_shared<int>(id));
        }
        transaction.commit();
        for (int id = 0; id < count; ++id) {
            announcer.object_added(qvx::ObjectKey(id));
        }
        QCoreApplication::processEvents();
    }

    void select_all_and_remove_half() {
        auto& selection = *context->inspector_context->selection;
        selection.selected_keys.clear();
        for (const auto& [id, length] : lengths) {  // in key order, so each key goes straight to the end
            selection.selected_keys.insert(selection.selected_keys.end(), qvx::ObjectKey(id));
        }
        selection.selection_changed();
        Model::Transaction transaction(*model);
        for (int id = 0; id < static_cast<int>(lengths.size()) / 2; ++id) {
            transaction.remove(qvx::ObjectKey(id));
        }
        transaction.commit();
    }
};

// Fresh tables for the next run of each size: one of 10,000 rows, and ten of 1,000 whose runs are timed back to
// back as one, so that both timings span about as long and see the machine alike. Tables are made, and the used
// ones dropped, outside the timing.
class FreshTables {
  public:
    static constexpr int small_tables = 10;

    /// Drops the tables of earlier runs and makes those that the last runs used.
    void restore() {
        used_.clear();
        if (!large_) {
            large_ = std::make_unique<Table>(10'000);
        }
        if (small_.empty()) {
            for (int table = 0; table < small_tables; ++table) {
                small_.push_back(std::make_unique<Table>(1'000));
            }
        }
    }
    void run_large() {
        large_->select_all_and_remove_half();
        used_.push_back(std::move(large_));
    }
    void run_small() {
        for (auto& table : small_) {
            table->select_all_and_remove_half();
            used_.push_back(std::move(table));
        }
        small_.clear();
    }

  private:
    std::unique_ptr<Table> large_;
    std::vector<std::unique_ptr<Table>> small_;
    std::vector<std::unique_ptr<Table>> used_;
};

// The two sizes alternate, run for run and which goes first, so that both see the same machine; each round's
// own ratio is judged.
bool compare_select_and_remove() {
    constexpr int rounds = 15;
    FreshTables tables;
    const auto ten_runs = qvx::bench::compare_from_one_state_per_round(
        "nextGen table: select all and remove the first half, 10,000 rows vs 1,000", [&] { tables.restore(); },
        [&] { tables.run_large(); }, [&] { tables.run_small(); }, rounds);
    // Against one of the ten small tables.
    qvx::bench::Comparison comparison{ten_runs.name, ten_runs.subject_seconds,
                                      ten_runs.reference_seconds / FreshTables::small_tables};
    comparison.round_ratio = ten_runs.round_ratio * FreshTables::small_tables;
    const bool within = qvx::bench::report(comparison, {15});
    Table table(1'000);
    table.select_all_and_remove_half();
    QCoreApplication::processEvents();
    const auto* rows = table.view->findChild<QAbstractItemView*>();
    return qvx::bench::report_produced("nextGen table: rows left of 1,000 after removing half",
                                       rows != nullptr ? rows->model()->rowCount() : -1, 500) &&
           within;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    bool within = compare_inspector_edit();
    within &= compare_select_and_remove();
    return within ? 0 : 1;
}
