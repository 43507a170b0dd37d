#include <qvx/assert/smart_assert.h>
#include <qvx/editors/editor_focus.h>
#include <qvx/editors/multi_edit.h>
#include <qvx/editors/simple_enum_box.h>
#include <qvx/editors/toolbar.h>
#include <qvx/properties/item_data.h>
#include <qvx/properties/property.h>
#include <qvx/properties/property_delegate.h>
#include <qvx/qt/held_keys.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <optional>

namespace qvx::properties::detail {
namespace {

constexpr const char* kSource = "properties/qt/src/detail/property_delegate";
constexpr int kIconSize = 16;
constexpr int kTextLighterPercent = 110;

std::optional<property_tree::ptree> meta_tree_of(const QModelIndex& index) {
    const QVariant data = index.data(MetaTreeRole);
    if (!data.canConvert<property_tree::ptree>()) {
        return std::nullopt;
    }
    return variant_value<property_tree::ptree>(data);
}

bool is_bool_cell(const property_tree::ptree& meta) {
    return meta_value<bool>(meta, meta_key::is_bool).value_or(false);
}

bool varies(const QModelIndex& index) {
    const QVariant data = index.data(VariesRole);
    return data.isValid() && data.toBool();
}

bool holds_any(const QModelIndex& index) {
    return index.data(ValueRole).canConvert<boost::any>();
}

void call_edit_callback(const QAbstractItemModel& model, const QModelIndex& index, const boost::any& value) {
    const auto callback =
        variant_value<ModelIndexEditRoleChangedCallback>(model.data(index, EditRoleChangedCallbackRole));
    if (callback) {
        callback(index, value);
    }
}

// When the warning of a refused write shows.
enum class Warning {
    now,
    // Once the event is done: an editor's commit must not open a box, for while it shows the view lets the editor
    // go under the commit that still uses it.
    after_the_event,
};

// A value that the model or an object refuses by throwing, such as a locked object's, ends the write with the
// warning the tool bar shows; what was written before it stays, and the key or click that wrote it ends as usual.
template <class Write>
auto reporting_refusal(Write write, decltype(write()) refused, Warning warning = Warning::now) {
    try {
        return write();
    } catch (const std::exception& error) {
        if (warning == Warning::now) {
            qt::Toolbar::showException(QApplication::activeWindow(), error);
        } else {
            qt::Toolbar::showExceptionSoon(QApplication::activeWindow(), error);
        }
        return refused;
    }
}

void write_value(QAbstractItemModel& model, const QModelIndex& index, const boost::any& value, Warning warning) {
    reporting_refusal(
        [&] {
            model.setData(index, to_variant(value), ValueRole);
            call_edit_callback(model, index, value);
            return true;
        },
        false, warning);
}

QRect check_box_rect(const QStyleOptionViewItem& option) {
    const QStyleOptionButton button;
    QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
    box.moveTo(option.rect.left() + box.width() / 2, option.rect.center().y() - box.height() / 2);
    return box;
}

// Whether `mouse` is a press of the left button in the check box of a boolean cell.
bool clicked_check_box(const QMouseEvent& mouse, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto meta = meta_tree_of(index);
    return meta && is_bool_cell(*meta) && mouse.button() == Qt::LeftButton &&
           check_box_rect(option).contains(mouse.pos());
}

}  // namespace

PropertyDelegate::PropertyDelegate(const std::shared_ptr<qt::EditorFactory>& factory, QObject* parent)
    : QStyledItemDelegate(parent), factory_(factory) {}

PropertyDelegate::~PropertyDelegate() = default;

QWidget* PropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    try {
        const auto meta = meta_tree_of(index);
        if (!meta || is_bool_cell(*meta)) {
            return nullptr;
        }
        const auto kind = meta_value<std::string>(*meta, meta_key::editor_kind);
        if (!kind) {
            return nullptr;
        }
        std::shared_ptr<qt::Editor> editor = factory_->create(*kind, meta->get_child(meta_key::editor));
        if (!editor || !editor->widget) {
            return nullptr;
        }
        QWidget* widget = editor->widget;
        widget->setParent(parent);
        editors_[widget] = editor;
        connect(widget, &QObject::destroyed, this, [this, widget] { editors_.erase(widget); });
        auto* self = const_cast<PropertyDelegate*>(this);
        qt::watchEditorParts(*widget, *self);
        if (auto* box = qobject_cast<qt::SimpleEnumBox*>(widget)) {
            qt::commitOnClickedEntry(*box, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box, QAbstractItemDelegate::SubmitModelCache);
            });
        }
        return widget;
    } catch (...) {
        smartassert::makeSmartAssert("0").setFileContext(kSource, __LINE__).debug("Caught exception");
        return nullptr;
    }
}

const qt::Editor& PropertyDelegate::editor_of(QWidget* widget) const {
    const auto found = editors_.find(widget);
    if (found == editors_.end()) {
        throw std::out_of_range("invalid unordered_map<K, T> key");
    }
    return *found->second;
}

void PropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A varying cell has no value of its own; its editor shows the varying state.
    if (varies(index)) {
        editor_of(editor).control->forceVaries();
        return;
    }
    const boost::any value = variant_value<boost::any>(index.data(ValueRole));
    if (value.empty()) {
        return;
    }
    editor_of(editor).control->setValue(value);
}

void PropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const qt::Editor& record = editor_of(editor);
    if (record.control->dataVaries()) {
        return;  // nothing was entered: the objects keep their different values
    }
    if (record.control->inputRefused()) {
        return;  // a text the validator refuses: the objects keep their values
    }
    if (!index.flags().testFlag(Qt::ItemIsEditable)) {
        return;  // made read-only while the editor was open, by a change from elsewhere
    }
    write_value(*model, index, record.control->getCurrentValue(), Warning::after_the_event);
}

bool toggle_bool_value(const QModelIndex& index) {
    if (!index.isValid() || !index.model()) {
        return false;
    }
    const bool values_vary = varies(index);
    if (!values_vary && !holds_any(index)) {
        return false;
    }
    const boost::any value = variant_value<boost::any>(index.data(ValueRole));
    const bool* stored = boost::any_cast<bool>(&value);
    if (!values_vary && stored == nullptr) {
        return false;  // a value of another type has no opposite to write
    }
    const bool new_value = values_vary || !*stored;
    write_value(*const_cast<QAbstractItemModel*>(index.model()), index, boost::any(new_value), Warning::now);
    return true;
}

void PropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    try {
        paint_cell(painter, option, index);
    } catch (const std::exception& error) {
        warn_of_unreadable(option.widget, error);
    }
}

QSize PropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    try {
        return QStyledItemDelegate::sizeHint(option, index);
    } catch (const std::exception& error) {
        warn_of_unreadable(option.widget, error);
        return QStyledItemDelegate::sizeHint(option, QModelIndex());
    }
}

// A view paints a cell again and again, the warning's own box above it among the causes: each message is told once.
void PropertyDelegate::warn_of_unreadable(const QWidget* view, const std::exception& error) const {
    if (unreadable_warned_.insert(error.what()).second) {
        qt::Toolbar::showExceptionSoon(view != nullptr ? view->window() : nullptr, error);
    }
}

void PropertyDelegate::paint_cell(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto meta = meta_tree_of(index);
    const bool values_vary = varies(index);
    if (!meta || !is_bool_cell(*meta) || (!values_vary && !holds_any(index))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);

    QStyleOptionButton button;
    if (const auto on = meta_value<QPixmap>(*meta, meta_key::is_bool_on_pixmap)) {
        button.icon.addPixmap(*on, QIcon::Normal, QIcon::On);
    }
    if (const auto off = meta_value<QPixmap>(*meta, meta_key::is_bool_off_pixmap)) {
        button.icon.addPixmap(*off, QIcon::Normal, QIcon::Off);
    }
    button.iconSize = QSize(kIconSize, kIconSize);
    button.state = index.flags().testFlag(Qt::ItemIsEnabled) ? QStyle::State_Enabled : QStyle::State_ReadOnly;
    if (values_vary) {
        button.state |= QStyle::State_NoChange;
    } else {
        const bool on = boost::any_cast<bool>(variant_value<boost::any>(index.data(ValueRole)));
        button.state |= on ? QStyle::State_On : QStyle::State_Off;
    }
    button.rect = check_box_rect(item);
    const QColor text = item.palette.color(QPalette::Text).lighter(kTextLighterPercent);
    button.palette.setColor(QPalette::ButtonText, text);
    button.palette.setColor(QPalette::WindowText, text);
    button.palette.setColor(QPalette::Text, text);

    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, option.widget);
    // A button label shows the icon's image of the current on or off state.
    style->drawControl(button.icon.isNull() ? QStyle::CE_CheckBox : QStyle::CE_PushButtonLabel, &button, painter,
                       nullptr);
}

bool PropertyDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonPress && index.flags().testFlag(Qt::ItemIsEditable)) {
        try {
            if (clicked_check_box(*static_cast<QMouseEvent*>(event), option, index) && toggle_bool_value(index)) {
                return true;
            }
        } catch (const std::exception& error) {
            // Meta values of another type: the click changes nothing, and the cell's painting warned already.
            warn_of_unreadable(option.widget, error);
            return true;
        }
    }
    // A cell that serves a check state has its box switched by the base, through the model; once for a held key.
    if (qvx_qt_isRepeatedToggleKey(event)) {
        return true;
    }
    return reporting_refusal([&] { return QStyledItemDelegate::editorEvent(event, model, option, index); }, true);
}

bool PropertyDelegate::eventFilter(QObject* watched, QEvent* event) {
    const qt::EditorEventRoute route = qt::routeEditorEvent(watched, event);
    switch (route.to) {
        case qt::EditorEventRoute::To::watched:
            return QStyledItemDelegate::eventFilter(watched, event);
        case qt::EditorEventRoute::To::editor:
            return QStyledItemDelegate::eventFilter(route.editor, event);
        case qt::EditorEventRoute::To::part:
            return false;
        case qt::EditorEventRoute::To::nowhere:
            return true;
        case qt::EditorEventRoute::To::finished:
            emit commitData(route.editor);
            emit closeEditor(route.editor);
            return false;
    }
    return false;
}

}  // namespace qvx::properties::detail
