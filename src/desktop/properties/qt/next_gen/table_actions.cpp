/*
 * Puts the chosen built-in actions on the table's toolbar and carries them out. Each button gets a
 * click handler and a predicate, asked again when the model's data or the selection changes, that
 * decides whether it is enabled. Creating and deleting turn the selected rows into object keys,
 * hand these to the owner's callbacks within one transaction and commit it at the end. Creating
 * then moves the selection to the new objects.
 */
#include <qvx/assert/smart_assert.h>
#include <qvx/editors/toolbar.h>
#include <qvx/properties/next_gen_table_view.h>

#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "next_gen/action_pictures.h"
#include "next_gen/table_view_impl.h"

namespace qvx::properties::nextGen {

namespace {

constexpr unsigned kButtonGroup = 1;
constexpr const char* kSource = "properties\\qt\\src\\nextgen\\table_view_impl";

// Callers go on after the report, so they must still deal with the null key themselves. The number
// tells them apart: 1030 comes from creating, 993 from deleting.
void report_missing_key(int line) {
    smartassert::makeSmartAssert("k").setFileContext(kSource, line).debug("");
}

}  // namespace

void QtTableView::enableActions(const std::vector<BuiltInAction>& actions) {
    std::vector<BuiltInAction> ordered = actions;
    // Sorted first because std::unique drops only adjacent repeats: Delete, New, Delete gives two
    // buttons. Buttons thus stand in the order of the enum's values, not in the caller's.
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (const BuiltInAction action : ordered) {
        add_action_button(action);
    }
}

// Runs the slot after an object is added or changed or a batch is removed. The keys are dropped,
// so the slot must read whatever state it needs afresh.
void QtTableView::on_data_signal(const std::function<void()>& slot) {
    DataModelSignals& announcer = *table_context->inspector_context->data_signals;
    action_connections.emplace_back(announcer.object_added.connect([slot](const ObjectKey&) { slot(); }));
    action_connections.emplace_back(announcer.object_changed.connect([slot](const ObjectKey&) { slot(); }));
    action_connections.emplace_back(
        announcer.objects_removed.connect([slot](const std::vector<ObjectKey>&) { slot(); }));
}

void QtTableView::on_selection_changed(const std::function<void()>& slot) {
    action_connections.emplace_back(table_context->inspector_context->selection->selection_changed.connect(slot));
}

void QtTableView::add_action_button(BuiltInAction action) {
    qt::Toolbar& bar = *action_bar;
    QPushButton* button = nullptr;
    std::function<bool()> enabled;
    // Counts cells, not rows: two selected cells of one row already make this false.
    const auto one_cell_selected = [this] { return impl->selectionModel()->selectedIndexes().size() == 1; };
    const auto any_row_selected = [this] { return !selected_model_rows().empty(); };
    switch (action) {
        case New:
            button = bar.addButtonWithText(
                "-", QString(QChar(0xF067)), tr("New"), [this] { create_objects(CreateNew); }, kButtonGroup);
            button->setFont(icon_font());
            enabled = [this] { return !new_enabled_if || new_enabled_if(); };
            break;
        case Edit:
            button = bar.addButtonWithText(
                "-", QString(QChar(0xF040)), tr("Edit..."), [this] { edit_handler(); }, kButtonGroup);
            button->setFont(icon_font());
            enabled = [this, one_cell_selected] { return edit_enabled_if ? edit_enabled_if() : one_cell_selected(); };
            break;
        case InsertAbove:
            button = bar.addButton(
                "-", detail::insert_above_picture(), tr("Insert above selection"),
                [this] { create_objects(CreateAbove); }, kButtonGroup);
            enabled = any_row_selected;
            break;
        case InsertBelow:
            button = bar.addButton(
                "-", detail::insert_below_picture(), tr("Insert below selection"),
                [this] { create_objects(CreateBelow); }, kButtonGroup);
            // Needs no selection, since create_objects then makes a single new object instead.
            enabled = [] { return true; };
            break;
        case Delete:
            button = bar.addButton(
                "-", detail::delete_selected_picture(), tr("Delete selected"), [this] { delete_selected_objects(); },
                kButtonGroup);
            enabled = [this, any_row_selected] { return delete_enabled_if ? delete_enabled_if() : any_row_selected(); };
            break;
    }
    // Edit... starts from one selected cell whatever its predicate; the others start as they re-evaluate.
    button->setEnabled(action == Edit ? one_cell_selected() : enabled());
    // The owner may clear the bar, which deletes its buttons while their view goes on announcing changes.
    const auto update = [button = QPointer<QPushButton>(button), enabled] {
        if (button != nullptr) {
            button->setEnabled(enabled());
        }
    };
    // New is asked again as objects come, change or go, the others as the selection changes. A
    // predicate that hangs on anything else shows its new answer only at the next such signal.
    if (action == New) {
        on_data_signal(update);
    } else {
        on_selection_changed(update);
    }
}

void QtTableView::create_objects(CreateHint hint) {
    if (!object_creator) {
        return;
    }
    Transaction transaction(*table_context->model);
    // A set of rows, so several selected cells in one row make one object. It is taken before the
    // selected keys are cleared below.
    const std::set<int> rows = selected_model_rows();
    SelectionManager<ObjectKey>& selection = *table_context->inspector_context->selection;
    selection.selected_keys.clear();
    std::vector<ObjectKey> created;
    for (const int row : rows) {
        auto key = impl->table_model().row_to_key(row);
        if (!key) {
            report_missing_key(1030);
        }
        // A row without a key still gets its call, with an empty key, whereas deleting skips such
        // a row. Three selected rows make three calls, for New as well.
        created.push_back(object_creator(transaction, key ? *key : ObjectKey(), hint));
    }
    // With nothing selected the creator is called once with CreateNew, whatever hint the button
    // gave.
    if (rows.empty()) {
        created.push_back(object_creator(transaction, ObjectKey(), CreateNew));
    }
    transaction.commit();
    // An empty key is a creator's answer for nothing made: no object of it is there to select.
    for (const ObjectKey& key : created) {
        if (!key.empty()) {
            selection.selected_keys.insert(key);
        }
    }
    // Raised once, after the commit and with all keys in place, so listeners see the finished
    // selection. It is raised even if nothing was made, as the old selection was cleared.
    selection.selection_changed();
}

// A row without an object is passed by after its report.
void QtTableView::delete_selected_objects() {
    Transaction transaction(*table_context->model);
    for (const int row : selected_model_rows()) {
        const auto key = impl->table_model().row_to_key(row);
        if (!key) {
            report_missing_key(993);
            continue;
        }
        // A deleter set by the owner replaces the plain removal, so the object goes only if the
        // deleter removes it through the transaction.
        if (object_deleter) {
            object_deleter(transaction, *key);
        } else {
            transaction.remove(*key);
        }
    }
    transaction.commit();
}

// Makes one object without regard to the selection and leaves that as it is, unlike
// create_objects. The result is an empty key if the context, creator or model is missing, or if
// the creator made nothing, so callers must check it.
ObjectKey QtTableView::create_pasted_row() {
    if (!table_context || !object_creator || !table_context->model) {
        return {};
    }
    Transaction transaction(*table_context->model);
    ObjectKey created = object_creator(transaction, ObjectKey(), CreateNew);
    transaction.commit();
    return created;
}

}  // namespace qvx::properties::nextGen
