#include <qvx/qt/button_group.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/radio_button_group.h>

#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "controls/following_id.h"

namespace {

constexpr int undefined_id = -99999;
constexpr int spacer_entry = -2;
constexpr int label_entry = -3;
constexpr int label_indent = 24;

bool is_button(const StructRadioButtonGrup& entry) {
    return entry.nId >= -1;
}

// The widgets Tab stops at for an extra widget: the widget itself when it takes Tab focus, else its descendants
// that do, in their focus-chain order. Qt leaves a widget without focus out of a tab order it is given, so a box
// around a field would otherwise keep the field where it was made, before all the buttons.
std::vector<QWidget*> tab_stops(QWidget* widget) {
    if (widget->focusPolicy() & Qt::TabFocus) {
        return {widget};
    }
    std::vector<QWidget*> stops;
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
        if (widget->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus)) {
            stops.push_back(next);
        }
    }
    return stops;
}

// The ids the button entries give themselves, in table order.
std::vector<int> button_ids(const QVX_QT_RadioButtonGroup::Entries& entries) {
    std::vector<int> ids;
    for (const StructRadioButtonGrup& entry : entries) {
        if (is_button(entry)) {
            ids.push_back(entry.nId);
        }
    }
    return ids;
}

// A button's slot, or a label entry's, whose id points back to the button before it: -4 - that button's id.
struct Slot {
    int id;
    bool is_label_entry;
    // For a label entry, the id of the button before it, which switches the label; none before the first.
    std::optional<int> button_before = std::nullopt;
    // Null once deleted, as a program may delete a button's widget.
    QPointer<QVX_QT_RadioButton> button{};
    QPointer<QWidget> widget{};
    QPointer<QLabel> label{};
};

// A place in the group box's grid.
struct Cell {
    int row;
    int column;
};

// The ids of the three largest buttons have no such id in int; their labels take the smallest int.
int pointing_back_to(int button_id) {
    return static_cast<int>(std::max<qint64>(-4 - qint64{button_id}, std::numeric_limits<int>::min()));
}

}  // namespace

struct QVX_QT_RadioButtonGroup::Impl {
    bool initialised = false;
    bool grid_mode = false;
    bool vertical = true;
    int entries_per_line = 1;
    int stretch = 0;
    int widgets = 0;
    int widget_labels = 0;
    QVX_QT_GroupBox* box = nullptr;
    QVX_QT4_ButtonGroup* buttons = nullptr;
    std::vector<Slot> table;

    const Slot* find(int id) const {
        const auto found = std::find_if(table.begin(), table.end(), [id](const Slot& slot) { return slot.id == id; });
        return found != table.end() ? &*found : nullptr;
    }

    const Slot* at(int number) const {
        return number >= 0 && number < static_cast<int>(table.size()) ? &table[number] : nullptr;
    }

    /// The column of the extra widgets after their button's.
    int widgetOffset() const { return widget_labels > 0 ? 2 : 1; }

    void placeButton(const StructRadioButtonGrup& entry, Slot& slot, QVX_QT_GridLayout& grid, Cell& cell);
    void placeButtonWidget(const StructRadioButtonGrup& entry, Slot& slot, QVX_QT_GridLayout& grid, Cell& cell,
                           QVX_QT_HBoxLayout* line);
    void placeLabelEntry(const StructRadioButtonGrup& entry, Slot& slot, QVX_QT_GridLayout& grid, const Cell& cell);
    void moveOn(int handled, int start_row, Cell& cell) const;
};

// In aligned columns the button takes the cell itself, else a line of its own that its widget joins.
void QVX_QT_RadioButtonGroup::Impl::placeButton(const StructRadioButtonGrup& entry, Slot& slot, QVX_QT_GridLayout& grid,
                                                Cell& cell) {
    auto* button = new QVX_QT_RadioButton(entry.strText, box, nullptr);
    button->setToolTip(entry.strTooltip.trimmed().isEmpty() ? entry.strText : entry.strTooltip);
    slot.button = button;
    buttons->addButton(button, slot.id);
    QVX_QT_HBoxLayout* line = nullptr;
    if (grid_mode) {
        grid.addWidget(button, cell.row, cell.column);
    } else {
        line = new QVX_QT_HBoxLayout();
        grid.addLayout(line, cell.row, cell.column);
        line->addWidget(button);
    }
    if (entry.bWidget && slot.widget != nullptr) {
        placeButtonWidget(entry, slot, grid, cell, line);
    }
}

// The widget label and the widget: after the button in its line, or in the columns after the button's; in
// a horizontal grid they take those columns from the entries after them.
void QVX_QT_RadioButtonGroup::Impl::placeButtonWidget(const StructRadioButtonGrup& entry, Slot& slot,
                                                      QVX_QT_GridLayout& grid, Cell& cell, QVX_QT_HBoxLayout* line) {
    if (!entry.strLabel.isNull()) {
        slot.label = new QLabel(entry.strLabel, box);
    }
    if (line != nullptr) {
        if (slot.label != nullptr) {
            line->addWidget(slot.label);
        }
        line->addWidget(slot.widget, stretch);
        line->addStretch(1);
        return;
    }
    if (slot.label != nullptr) {
        grid.addWidget(slot.label, cell.row, cell.column + 1, Qt::AlignLeft);
    }
    grid.addWidget(slot.widget, cell.row, cell.column + widgetOffset());
    if (!vertical) {
        if (stretch != 0) {
            grid.setColumnStretch(cell.column + widgetOffset(), stretch);
        }
        // Past the widget's column, which lies one further where any widget has a label, with or without one.
        cell.column += widgetOffset();
    }
}

void QVX_QT_RadioButtonGroup::Impl::placeLabelEntry(const StructRadioButtonGrup& entry, Slot& slot,
                                                    QVX_QT_GridLayout& grid, const Cell& cell) {
    slot.label = new QLabel(entry.strText, box);
    auto* line = new QVX_QT_HBoxLayout();
    grid.addLayout(line, cell.row, cell.column);
    if (grid_mode) {
        line->addSpacing(label_indent);
    }
    line->addWidget(slot.label);
}

// The cell of the next entry: down or along the line, and after `entries_per_line` entries a new column
// (past the label and widget columns of the column ended, whichever entry ended it) or a new row.
void QVX_QT_RadioButtonGroup::Impl::moveOn(int handled, int start_row, Cell& cell) const {
    if (vertical) {
        ++cell.row;
    } else {
        ++cell.column;
    }
    if (entries_per_line <= 0 || handled % entries_per_line != 0) {
        return;
    }
    if (vertical) {
        cell.row = start_row;
        cell.column += 1 + (widgets > 0 ? widgetOffset() : 0);
    } else {
        cell.column = 0;
        ++cell.row;
    }
}

QVX_QT_RadioButtonGroup::QVX_QT_RadioButtonGroup(const Entries& entries, QWidget* parent, const char* name,
                                                 Qt::Orientation orientation, int entries_per_line)
    : QVX_QT_RadioButtonGroup(true, QString(), entries, parent, name, orientation, entries_per_line) {}

QVX_QT_RadioButtonGroup::QVX_QT_RadioButtonGroup(const QString& title, const Entries& entries, QWidget* parent,
                                                 const char* name, Qt::Orientation orientation, int entries_per_line)
    : QVX_QT_RadioButtonGroup(true, title, entries, parent, name, orientation, entries_per_line) {}

QVX_QT_RadioButtonGroup::QVX_QT_RadioButtonGroup(bool stretch, const QString& title, const Entries& entries,
                                                 QWidget* parent, const char* name, Qt::Orientation orientation,
                                                 int entries_per_line)
    : QVX_QT_RadioButtonGroup(parent, name) {
    preinit(stretch, title, orientation, entries_per_line, entries);
}

QVX_QT_RadioButtonGroup::QVX_QT_RadioButtonGroup(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_RadioButtonGroup::~QVX_QT_RadioButtonGroup() = default;

void QVX_QT_RadioButtonGroup::preinit(const QString& title, Qt::Orientation orientation, int entries_per_line,
                                      const Entries& entries) {
    preinit(true, title, orientation, entries_per_line, entries);
}

void QVX_QT_RadioButtonGroup::preinit(bool stretch, const QString& title, Qt::Orientation orientation,
                                      int entries_per_line, const Entries& entries) {
    impl_ = std::make_unique<Impl>();
    impl_->stretch = stretch ? 1 : 0;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const std::vector<int> ids = qvx::qt::following_ids(button_ids(entries));
    auto id = ids.begin();
    std::optional<int> last_id;
    for (const StructRadioButtonGrup& entry : entries) {
        if (is_button(entry)) {
            if (entry.bWidget) {
                ++impl_->widgets;
                impl_->widget_labels += entry.strLabel.isNull() ? 0 : 1;
            }
            last_id = *id++;
            impl_->table.push_back({*last_id, false});
        } else if (entry.nId == label_entry) {
            impl_->table.push_back({last_id ? pointing_back_to(*last_id) : label_entry, true, last_id});
        }
    }
    impl_->grid_mode = entries_per_line == 0 || entries_per_line >= 2;
    if (entries_per_line == -1 && impl_->widgets > 0) {
        decideGridMode(entries);
    }
    impl_->vertical = orientation == Qt::Vertical;
    impl_->entries_per_line = entries_per_line > 1 ? entries_per_line : -1;
    impl_->box = new QVX_QT_GroupBox(title, this, nullptr);
    new QVX_QT_GridLayout(impl_->box, nullptr);
    outer->addWidget(impl_->box);
    if (impl_->widgets == 0) {
        init(entries);
    }
}

// Aligned columns unless the buttons without widget are far wider than those with one.
void QVX_QT_RadioButtonGroup::decideGridMode(const Entries& entries) {
    const QLabel measure(this);
    const QFontMetrics metrics = measure.fontMetrics();
    int without_widget = 0;
    int with_widget = 0;
    for (const StructRadioButtonGrup& entry : entries) {
        if (!is_button(entry)) {
            continue;
        }
        const int text = metrics.horizontalAdvance(entry.strText);
        if (entry.bWidget) {
            with_widget = std::max(with_widget, text + metrics.horizontalAdvance(entry.strLabel));
        } else {
            without_widget = std::max(without_widget, text);
        }
    }
    impl_->grid_mode = without_widget < 2 * with_widget;
}

void QVX_QT_RadioButtonGroup::init(const Entries& entries) {
    if (!impl_ || impl_->initialised || entries.empty() || impl_->box == nullptr) {
        return;
    }
    auto* grid = qobject_cast<QVX_QT_GridLayout*>(impl_->box->layout());
    if (grid == nullptr) {
        return;
    }
    Impl& group = *impl_;
    group.initialised = true;
    group.buttons = new QVX_QT4_ButtonGroup(this, nullptr);
    group.buttons->setExclusive(true);
    connect(group.buttons, SIGNAL(buttonClicked(int)), this, SLOT(butt_clickedId(int)));

    const int start_row = group.box->title().isEmpty() ? 0 : 1;
    grid->setColumnStretch(grid->columnCount() - 1, 0);
    if (group.grid_mode && group.vertical) {
        grid->setColumnStretch(group.widgetOffset(), group.stretch);
    }
    Cell cell{start_row, 0};
    int handled = 0;
    auto slot = group.table.begin();
    for (const StructRadioButtonGrup& entry : entries) {
        if (is_button(entry)) {
            group.placeButton(entry, *slot++, *grid, cell);
        } else if (entry.nId == spacer_entry) {
            const int width = fontMetrics().horizontalAdvance(entry.strText);
            if (width > 0) {
                grid->setColumnMinimumWidth(cell.column, width);
            }
        } else if (entry.nId == label_entry) {
            group.placeLabelEntry(entry, *slot++, *grid, cell);
        }
        group.moveOn(++handled, start_row, cell);
    }
    grid->setColumnStretch(grid->columnCount(), 1);
    grid->setRowStretch(grid->rowCount(), 1);
    setTabOrder();
    if (!group.table.empty()) {
        setButtonId(group.table.front().id);
    }
    show();
}

// Each button then its widget, or in aligned columns all buttons and then all widgets.
void QVX_QT_RadioButtonGroup::setTabOrder() {
    if (impl_->widgets == 0) {
        return;
    }
    std::vector<QWidget*> order;
    for (const Slot& slot : impl_->table) {
        if (slot.button != nullptr) {
            order.push_back(slot.button);
            if (!impl_->grid_mode && slot.widget != nullptr) {
                const std::vector<QWidget*> stops = tab_stops(slot.widget);
                order.insert(order.end(), stops.begin(), stops.end());
            }
        }
    }
    if (impl_->grid_mode) {
        for (const Slot& slot : impl_->table) {
            if (slot.button != nullptr && slot.widget != nullptr) {
                const std::vector<QWidget*> stops = tab_stops(slot.widget);
                order.insert(order.end(), stops.begin(), stops.end());
            }
        }
    }
    // Qt leaves a widget where it is when only widgets without focus lie between it and the one it should
    // follow, counting round through the window. The fields are made before the buttons, so where nothing yet
    // follows the group in its window they would stay before the buttons, and widgets added later would come
    // between. A stop made last, after the buttons, keeps Qt from counting round while the order is set.
    QWidget stop(impl_->box);
    stop.setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

QVX_QT_GroupBox* QVX_QT_RadioButtonGroup::box() const {
    return impl_ ? impl_->box : nullptr;
}

void QVX_QT_RadioButtonGroup::setButtonId(int id) {
    if (!impl_) {
        return;
    }
    const Slot* checked = impl_->find(id);
    // A label entry's id checks nothing: only before any button is checked (a table that begins with a label)
    // does it leave every widget disabled; later the checked button keeps its widget and labels. Nor does the id of
    // a button the program deleted.
    if (checked == nullptr || (checked->is_label_entry && selectedButton() >= 0) ||
        (!checked->is_label_entry && checked->button == nullptr)) {
        return;
    }
    if (impl_->buttons != nullptr) {
        impl_->buttons->setChecked(id);
    }
    for (const Slot& slot : impl_->table) {
        if (impl_->widgets > 0 && !slot.is_label_entry && slot.widget != nullptr) {
            slot.widget->setEnabled(&slot == checked);
            if (slot.label != nullptr) {
                slot.label->setEnabled(&slot == checked);
            }
        }
        if (slot.is_label_entry && slot.button_before && slot.label != nullptr) {
            slot.label->setEnabled(*slot.button_before == id);
        }
    }
}

void QVX_QT_RadioButtonGroup::setButton(int number) {
    if (const Slot* slot = impl_ ? impl_->at(number) : nullptr) {
        setButtonId(slot->id);
    }
}

void QVX_QT_RadioButtonGroup::butt_clickedId(int id) {
    const Slot* slot = impl_ ? impl_->find(id) : nullptr;
    // Only a button that is there can be clicked, or restored from a stored state.
    if (slot == nullptr || slot->is_label_entry || slot->button == nullptr) {
        return;
    }
    setButtonId(id);
    emit buttWasClicked(static_cast<int>(slot - impl_->table.data()));
}

int QVX_QT_RadioButtonGroup::selectedButton() const {
    if (!impl_) {
        return -1;
    }
    const auto checked = std::find_if(impl_->table.begin(), impl_->table.end(), [](const Slot& slot) {
        return slot.button != nullptr && slot.button->isChecked();
    });
    return checked != impl_->table.end() ? static_cast<int>(checked - impl_->table.begin()) : -1;
}

int QVX_QT_RadioButtonGroup::selectedButtonId() const {
    const int number = selectedButton();
    return number >= 0 ? impl_->table[number].id : undefined_id;
}

int QVX_QT_RadioButtonGroup::count() const {
    if (!impl_) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(impl_->table.begin(), impl_->table.end(), [](const Slot& slot) { return !slot.is_label_entry; }));
}

int QVX_QT_RadioButtonGroup::getId(int number) const {
    const Slot* slot = impl_ ? impl_->at(number) : nullptr;
    return slot != nullptr ? slot->id : undefined_id;
}

int QVX_QT_RadioButtonGroup::getNo(int id) const {
    const Slot* slot = impl_ ? impl_->find(id) : nullptr;
    return slot != nullptr ? static_cast<int>(slot - impl_->table.data()) : -1;
}

QVX_QT_RadioButton* QVX_QT_RadioButtonGroup::getRadioButton(int number) const {
    const Slot* slot = impl_ ? impl_->at(number) : nullptr;
    return slot != nullptr ? slot->button : nullptr;
}

QWidget* QVX_QT_RadioButtonGroup::getWidget(int number) const {
    const Slot* slot = impl_ ? impl_->at(number) : nullptr;
    return slot != nullptr ? slot->widget : nullptr;
}

QLabel* QVX_QT_RadioButtonGroup::getLabel(int number) const {
    const Slot* slot = impl_ ? impl_->at(number) : nullptr;
    return slot != nullptr ? slot->label : nullptr;
}

QVX_QT_RadioButton* QVX_QT_RadioButtonGroup::getRadioButtonId(int id) const {
    return getRadioButton(getNo(id));
}

QWidget* QVX_QT_RadioButtonGroup::getWidgetId(int id) const {
    return getWidget(getNo(id));
}

QLabel* QVX_QT_RadioButtonGroup::getLabelId(int id) const {
    return getLabel(getNo(id));
}

void QVX_QT_RadioButtonGroup::setWidget(int number, QWidget* widget) {
    if (impl_ && impl_->at(number) != nullptr) {
        impl_->table[number].widget = widget;
    }
}

void QVX_QT_RadioButtonGroup::setWidgetId(int id, QWidget* widget) {
    setWidget(getNo(id), widget);
}

QString QVX_QT_RadioButtonGroup::writeXMLstring() const {
    const int id = selectedButtonId();
    return QString::number(id == undefined_id ? -1 : id);
}

void QVX_QT_RadioButtonGroup::readXMLstring(const QString& text) {
    bool converted = false;
    const int id = text.toInt(&converted, 10);
    if (converted) {
        butt_clickedId(id);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_RadioButtonGroup::stateKind() const {
    return StateKind::ownedElsewhere;
}
