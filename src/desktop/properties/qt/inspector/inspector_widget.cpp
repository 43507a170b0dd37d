#include <qvx/assert/smart_assert.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/editors/pictures.h>
#include <qvx/editors/toolbar.h>
#include <qvx/environment/environment.h>
#include <qvx/properties/inspector_widget.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property_delegate.h>

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "cells/cell_text.h"
#include "inspector/inspector_tree.h"

namespace qvx::properties {
namespace {

constexpr const char* kSource = "properties\\qt\\src\\inspector_widget";
constexpr int kNestingLine = 48;
constexpr int kValidatorLine = 360;
constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
constexpr double kNameWidthFactor = 1.2;
constexpr int kNameWidthPadding = 20;
const char* const kVaries = "*VARIES*";

constexpr int kValueRoles[] = {MetaTreeRole, ValueRole, VariesRole, EditRoleChangedCallbackRole};

}  // namespace

QtInspectorWidget::QtInspectorWidget(QWidget* parent, std::shared_ptr<Properties> properties,
                                     std::shared_ptr<SelectionManager<ObjectKey>> selection,
                                     std::shared_ptr<qt::DefaultEditorFactory> editor_factory,
                                     std::shared_ptr<qt::DefaultValidatorFactory> validator_factory,
                                     std::shared_ptr<DataModelSignals> data_signals)
    : QWidget(parent),
      m_inspector(std::make_shared<Inspector>(properties)),
      m_properties(std::move(properties)),
      m_selection(std::move(selection)),
      m_validator_factory(std::move(validator_factory)),
      m_editor_factory(std::move(editor_factory)),
      m_signals(std::move(data_signals)) {
    if (!m_validator_factory) {
        m_validator_factory = std::make_shared<qt::DefaultValidatorFactory>();
    }
    if (!m_editor_factory) {
        m_editor_factory = std::make_shared<qt::DefaultEditorFactory>(m_validator_factory);
    }
    m_selection_connection = m_selection->selection_changed.connect([this] {
        // A value typed for the objects selected before is not written to a new selection. The same objects
        // announced again (a view re-selecting them, say, while a dialog editor is open) keep the edit, unless
        // its row is now read-only or hidden.
        if (!shows_selected_keys()) {
            m_tree->discard_open_editor();
        }
        update_or_warn();
        m_tree->discard_editor_of_locked_cell();
    });
    m_signals_connection = m_signals->object_changed.connect([this](const ObjectKey& key) {
        if (!m_writing && is_selected(key)) {
            update_or_warn();
            // A value typed in a row that the change made read-only or hid is not written.
            m_tree->discard_editor_of_locked_cell();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new detail::PITreeWidget(this);
    m_item_from_index = [tree = m_tree](const QModelIndex& index) { return tree->item_from_index(index); };
    m_tree->space_action = [this] { toggle_current_boolean(); };
    layout->addWidget(m_tree);

    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Property"), tr("Value")});
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(false);
    qt::assign_style(m_tree, app::Environment::instance().getPaths("").find("property_tree_widget.style").string());
    m_tree->header()->setSectionResizeMode(kNameColumn, QHeaderView::Fixed);
    m_tree->header()->setStretchLastSection(true);
    m_tree->resized.connect([this] { update_column_widths(); });
    m_tree->setRootIsDecorated(false);
    m_tree->setItemDelegateForColumn(kNameColumn, new detail::StyledPINoopDelegate(m_tree));
    m_tree->setItemDelegateForColumn(kValueColumn, new detail::PropertyDelegate(m_editor_factory, m_tree));
    m_tree->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_tree->setTabKeyNavigation(true);

    create_property_items();
    update_or_warn();
}

QtInspectorWidget::~QtInspectorWidget() = default;

void QtInspectorWidget::setPropertyFilterFunction(std::function<bool(const std::string&)> filter) {
    m_property_filter = std::move(filter);
}

void QtInspectorWidget::create_property_items() {
    // Every level is read first: one of another type refuses the rebuild before the rows go.
    std::vector<int> levels;
    levels.reserve(m_properties->size());
    for (const auto& property : *m_properties) {
        levels.push_back(meta_value<int>(property->meta, meta_key::nesting_level).value_or(0));
    }
    // A value being typed belongs to a row about to go; clearing the tree would write it as the editor closes.
    m_tree->discard_open_editor();
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    m_property_items.clear();
    m_category_items.clear();
    for (std::size_t i = 0; i < m_properties->size(); ++i) {
        const auto& property = (*m_properties)[i];
        auto [header, added] = m_category_items.try_emplace(property->category, nullptr);
        if (added) {
            header->second = new QTreeWidgetItem(QStringList(QString::fromStdString(property->category)), 0);
            m_tree->addTopLevelItem(header->second);
            header->second->setFirstColumnSpanned(true);
        }
        auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(property->display_name)));
        m_property_items[property.get()] = item;
        find_nesting_parent(header->second, levels[i])->addChild(item);
    }
    m_tree->expandAll();
    update_column_widths();
    m_tree->setUpdatesEnabled(true);
}

// The item `level` steps down the last children from the category header.
QTreeWidgetItem* QtInspectorWidget::find_nesting_parent(QTreeWidgetItem* category, int level) const {
    QTreeWidgetItem* parent = category;
    for (int step = 0; step < level; ++step) {
        if (parent->childCount() == 0) {
            smartassert::makeSmartAssert("child").setFileContext(kSource, kNestingLine).debug("");
            break;
        }
        parent = parent->child(parent->childCount() - 1);
    }
    return parent;
}

void QtInspectorWidget::update_from_selection() {
    const std::vector<ObjectKey> keys(m_selection->selected_keys.begin(), m_selection->selected_keys.end());
    m_shown_keys = keys;
    hide_rows();
    // No row keeps a value or write of the objects shown before, nor shows part of the new ones.
    try {
        for (const auto& record : m_inspector->inspect(keys)) {
            show_record(record, keys);
        }
    } catch (...) {
        hide_rows();
        throw;
    }
}

// A row shown again only as the parent of a nested one holds no value: it shows none and takes no edit.
void QtInspectorWidget::hide_rows() {
    for (auto& [property, item] : m_property_items) {
        item->setHidden(true);
        for (const int role : kValueRoles) {
            item->setData(kValueColumn, role, QVariant());
        }
        item->setText(kValueColumn, QString());
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    for (auto& [category, item] : m_category_items) {
        item->setHidden(true);
    }
}

// The click, key or write that changed the selection or an object ends as usual; the warning follows it.
void QtInspectorWidget::update_or_warn() {
    try {
        update_from_selection();
    } catch (const std::exception& error) {
        qt::Toolbar::showExceptionSoon(window(), error);
    }
}

void QtInspectorWidget::show_record(const InspectedProperty& record, const std::vector<ObjectKey>& keys) {
    Property& property = *record.property;
    const auto found = m_property_items.find(&property);
    if (found == m_property_items.end() || (m_property_filter && !m_property_filter(property.name))) {
        return;
    }
    QTreeWidgetItem* item = found->second;
    // A hidden item hides everything below it: a nested row shows each row above it up to its category header.
    for (QTreeWidgetItem* shown = item; shown; shown = shown->parent()) {
        shown->setHidden(false);
    }
    const Qt::ItemFlags editable = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    item->setFlags(record.read_only ? item->flags() & ~editable : item->flags() | editable);

    const detail::ModelIndexEditRoleChangedCallback callback =
        [this, keys](const QModelIndex& index, const boost::any& value) { write_to_selection(index, value, keys); };
    item->setData(kValueColumn, EditRoleChangedCallbackRole, to_variant(callback));
    if (property.update_meta) {
        for (const auto& key : keys) {
            property.update_meta(key, property.meta);
        }
    }
    item->setData(kValueColumn, MetaTreeRole, to_variant(property.meta));
    item->setData(kValueColumn, ValueRole, to_variant(record.value));
    item->setData(kValueColumn, VariesRole, record.varies);
    if (record.varies) {
        item->setText(kValueColumn, kVaries);
        return;
    }
    // Without a validator, or where its creator made none, the cell stays as `hide_rows` left it: empty, with no
    // earlier "*VARIES*" or value. Booleans are drawn by the value delegate.
    const auto text =
        detail::validator_text(*m_validator_factory, property.meta, record.value, 0, {kSource, kValidatorLine});
    if (text) {
        item->setText(kValueColumn, *text);
    }
}

// Writes the value to every object the callback was made for, then refreshes once.
void QtInspectorWidget::write_to_selection(const QModelIndex& index, const boost::any& value,
                                           const std::vector<ObjectKey>& keys) {
    QTreeWidgetItem* item = m_item_from_index(index);
    const auto found = std::find_if(m_property_items.begin(), m_property_items.end(),
                                    [item](const auto& entry) { return entry.second == item; });
    if (found != m_property_items.end() && found->first->set_value) {
        const Property& property = *found->first;
        const QScopedValueRollback<bool> writing(m_writing, true);
        for (const auto& key : keys) {
            m_signals->object_about_to_change(key);
            try {
                property.set_value(key, value);  // the object announces its change whatever the answer
            } catch (...) {
                // An object that throws may have changed in part; the rows show again what the objects hold.
                m_signals->object_changed(key);
                update_from_selection();
                throw;
            }
            m_signals->object_changed(key);
        }
    }
    update_from_selection();
}

void QtInspectorWidget::toggle_current_boolean() {
    const QModelIndex cell = m_tree->currentIndex().siblingAtColumn(kValueColumn);
    if (!cell.flags().testFlag(Qt::ItemIsEditable)) {
        return;
    }
    const QVariant meta = cell.data(MetaTreeRole);
    try {
        if (!meta.canConvert<property_tree::ptree>() ||
            !meta_value<bool>(variant_value<property_tree::ptree>(meta), meta_key::is_bool).value_or(false)) {
            return;
        }
    } catch (const boost::bad_any_cast&) {
        return;  // an "is_bool" of another type, which the row's painting warns of
    }
    detail::toggle_bool_value(cell);
}

bool QtInspectorWidget::shows_selected_keys() const {
    return std::equal(m_shown_keys.begin(), m_shown_keys.end(), m_selection->selected_keys.begin(),
                      m_selection->selected_keys.end());
}

bool QtInspectorWidget::is_selected(const ObjectKey& key) const {
    return m_selection->selected_keys.count(key) > 0;
}

namespace {

// How far the tree indents the name of `item`: one step for each item above it.
int indentation_of(const QTreeWidgetItem* item, int step) {
    int depth = 0;
    for (const QTreeWidgetItem* above = item->parent(); above; above = above->parent()) {
        ++depth;
    }
    return depth * step;
}

}  // namespace

// Each name with its indentation, up to half the tree's width. A name cut to that width gets itself as its tool
// tip, since the header that could widen the column is hidden.
void QtInspectorWidget::update_column_widths() {
    const QFontMetrics metrics = m_tree->fontMetrics();
    const int text_margins = 2 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
    struct Name {
        QTreeWidgetItem* item;
        QString text;
        int shown_width;  // what the name needs beside its indentation
    };
    std::vector<Name> names;
    int width = 0;
    for (const auto& property : *m_properties) {
        const QString text = QString::fromStdString(property->display_name);
        const int measured = metrics.horizontalAdvance(text);
        const auto item = m_property_items.find(property.get());
        const int indentation =
            item == m_property_items.end() ? 0 : indentation_of(item->second, m_tree->indentation());
        const int candidate = static_cast<int>(measured * kNameWidthFactor) + kNameWidthPadding + indentation;
        width = std::max(width, std::min(candidate, m_tree->width() / 2));
        if (item != m_property_items.end()) {
            names.push_back({item->second, text, indentation + measured + text_margins});
        }
    }
    m_tree->setColumnWidth(kNameColumn, width);
    for (const Name& name : names) {
        name.item->setToolTip(kNameColumn, name.shown_width > width ? name.text : QString());
    }
}

}  // namespace qvx::properties
