/*
 * Builds the units dialog, in which a user picks a unit set or sets the unit and precision of
 * single quantities, and hands the result back as a `Context`. The constructor lays out one row
 * per quantity, and each row leaves its pair of lists in `quantities_` under the quantity's kind,
 * the key that filling, selecting and reading out all share. A change of unit runs through one
 * signal mapper to rebuild the precision list beside it. `shown_` holds the context displayed last
 * and supplies whatever the lists cannot.
 */
#include "qvx/h/dimensions_dialog.h"

#include <qvx/assert/smart_assert.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/tab_widget.h>
#include <qvx/units/c_face.h>

#include <QLabel>
#include <QSignalMapper>
#include <QSpacerItem>
#include <algorithm>
#include <bit>

#include "dialogs/unit_quantities.h"

using qvx::units::v1::Context;
using namespace qvx::h::dialogs;

namespace {

using qvx::units::v1::UnitId;

UnitId unitId(int id) {
    return static_cast<UnitId>(id);
}

// Item data under roles of their own, so that entries are found by unit id or precision number and
// not by their translated text or position.
constexpr int unit_role = Qt::UserRole + 2;
constexpr int precision_role = Qt::UserRole + 4;
constexpr int feet_and_fractional_inches = 215;
constexpr int fractional_inches = 216;
constexpr int most_units_of_a_kind = 100;
// Bounds both the radio buttons and the index `qvx_h_einheitenname` accepts, so `unitSetNames()`
// must hold at least this many names.
constexpr int unit_sets = 10;
constexpr int precision_list_width = 70;
constexpr const char* assertion_source = "fea\\lib\\hlib\\src\\dimensionsdialog";
constexpr int unit_assertion_line = 394;
constexpr int precision_assertion_line = 399;

QString translated(const char* text) {
    return QCoreApplication::translate("QVX_H_DimensionsDialog", text);
}

bool fractional(int unit) {
    return unit == feet_and_fractional_inches || unit == fractional_inches;
}

// The two fractional units are named here, all others by the core library. The zeroed buffer gives
// an empty name if the call writes nothing.
QString unitName(int unit) {
    if (unit == feet_and_fractional_inches)
        return translated("Feet and fractional inches");
    if (unit == fractional_inches)
        return translated("Fractional inches");
    char name[64] = {};
    return QString::fromUtf8(qvx_get_unit_name(unit, 0, name, sizeof name));
}

// Appends to the list without clearing it. Fractions give nine entries, where position p holds the
// denominator 2^p (position 4 is 1/16''); decimals give ten, where position and number of places
// are equal.
void fillPrecisions(QVX_QT4_ComboBox& list, bool for_fractional) {
    if (for_fractional) {
        for (int denominator = 1; denominator <= 256; denominator *= 2) {
            const QString fraction = denominator == 1 ? QStringLiteral("1") : QStringLiteral("1/%1").arg(denominator);
            list.addItem(QStringLiteral("To the nearest %1''").arg(fraction), denominator);
            list.setItemData(list.count() - 1, denominator, precision_role);
        }
        return;
    }
    for (int places = 0; places <= 9; ++places) {
        list.addItem(QString::number(places));
        list.setItemData(list.count() - 1, places, precision_role);
    }
}

// The position in the precision list of the decimals the core library gives a kind: decimal places, 100 more
// for scientific notation, 200 plus the denominator for fractional inches.
int defaultPrecisionPosition(int kind) {
    const int decimals = qvx_get_unit_decimals(kind, 0);
    // Tested before the remainder below, which would turn 216 into 16 and clamp it to 9. Here 216
    // gives the denominator 16, whose bit width 5 less 1 is position 4, the entry 1/16''. A plain
    // 200 counts as denominator 1, position 0.
    if (decimals >= 200)
        return std::bit_width(static_cast<unsigned>(std::max(decimals - 200, 1))) - 1;
    // Scientific notation drops its 100, so 103 selects 3 places; a negative number ends at 0.
    return std::clamp(decimals % 100, 0, 9);
}

// Makes the item with `value` under `role` current; an assertion, and no current item, when there is none.
void selectData(QVX_QT4_ComboBox& list, int value, int role, int assertion_line) {
    const int idx = list.findData(value, role);
    if (idx < 0)
        qvx::smartassert::SmartAssert("idx >= 0").setFileContext(assertion_source, assertion_line);
    // With an index of -1 this clears the current entry, which `chosenContext` later takes as
    // "keep the value given".
    list.setCurrentIndex(idx);
}

}  // namespace

QVX_H_DimensionsDialog::QVX_H_DimensionsDialog(const Context& context, bool editable, QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name, Qt::WindowFlags()), shown_(context) {
    setCaption(tr("Units"));
    mapper_ = new QSignalMapper(this);
    connect(mapper_, &QSignalMapper::mappedInt, this, &QVX_H_DimensionsDialog::onUnitChanged);

    auto* grid = new QVX_QT_GridLayout(this, "dialog_grid");
    auto* model_row = new QVX_QT_HBoxLayout();
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "buttons");
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* model = new QVX_QT_GroupBox(tr("Model"), this, "model");
    auto* columns = new QHBoxLayout(model);
    QVBoxLayout* column_layouts[] = {new QVBoxLayout, new QVBoxLayout};
    columns->addLayout(column_layouts[0]);
    columns->addLayout(column_layouts[1]);
    unit_sets_ = new QVX_QT4_ButtonGroup(this, "unit_sets");
    // The button id is the unit set's number, so `checkedId` can be passed straight to `Context`.
    // The first five sets go in the left column.
    for (int set = 0; set < unit_sets; ++set) {
        auto* button = new QVX_QT_RadioButton(translated(unitSetNames()[set]), model, nullptr);
        unit_sets_->addButton(button, set);
        column_layouts[set < 5 ? 0 : 1]->addWidget(button);
    }
    unit_sets_->setChecked(context.unitset());

    auto* tabs = new QVX_QT_TabWidget(this, "tabwidget");
    for (int tab = 0; tab < static_cast<int>(unitTabs().size()); ++tab)
        tabs->addTab(makeTab(tab, editable), translated(unitTabs()[tab].title));
    // The order matters: the tabs above register the lists in `quantities_`, this call gives them
    // their units, and only then can `select` find the context's entries.
    fillUnitLists();
    select(context);

    model_row->addWidget(model);
    grid->addLayout(model_row, 0, 0);
    grid->addWidget(tabs, 1, 0);
    grid->addWidget(buttons, 2, 0);
    connect(unit_sets_, &QButtonGroup::idClicked, this, &QVX_H_DimensionsDialog::checkValues);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    restoreGeometry();
}

QVX_H_DimensionsDialog::~QVX_H_DimensionsDialog() = default;

QWidget* QVX_H_DimensionsDialog::makeTab(int tab, bool editable) {
    auto* page = new QWidget(this);
    auto* grid = new QVX_QT_GridLayout(page, nullptr);
    // Each block counts its own rows. A quantity with a row of 0 or more moves the counter there,
    // and the next one without a row follows it: after row 4 comes row 5.
    int next_row[2] = {0, 0};
    for (const UnitQuantity& quantity : unitQuantities()) {
        if (quantity.tab != tab)
            continue;
        int& row = next_row[quantity.block];
        if (quantity.row >= 0)
            row = quantity.row;
        addRow(page, grid, row++, quantity.block, editable, quantity.kind, translated(quantity.label),
               QString::fromLatin1(quantity.key));
    }
    grid->setRowStretch(unitTabs()[tab].stretch_row, 1);
    return page;
}

void QVX_H_DimensionsDialog::addRow(QWidget* page, QVX_QT_GridLayout* grid, int row, int block, bool editable, int kind,
                                    const QString& label, const QString& key) {
    auto* units = new QVX_QT4_ComboBox(page, nullptr);
    auto* precisions = new QVX_QT4_ComboBox(page, nullptr);
    // Keyed by kind, so a second row of the same kind would replace this pair, and its lists would
    // no longer be filled or read.
    quantities_[kind] = {units, precisions};
    units->setEnabled(editable);
    precisions->setEnabled(editable);
    int base = 0;
    // The second block starts at column 5, with a 20 pixel spacer in column 4 to part it from the
    // first.
    if (block == 1) {
        grid->setColumnStretch(4, 0);
        grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), row, 4);
        base = 5;
    }
    grid->addWidget(new QLabel(label, page), row, base);
    if (!key.isEmpty())
        grid->addWidget(new QLabel('(' + key + ')', page), row, base + 1);
    grid->addWidget(units, row, base + 2);
    grid->addWidget(precisions, row, base + 3);
    grid->setColumnStretch(base + 4, 1);
}

void QVX_H_DimensionsDialog::fillUnitLists() {
    for (const auto& [kind, lists] : quantities_) {
        int members[most_units_of_a_kind] = {};
        const int count = qvx_unit_compatible(kind, 0, members, most_units_of_a_kind);
        mapper_->setMapping(lists.first, kind);
        // Connected before the units are added: the first item added to an empty combo box becomes
        // current, and that signal makes `onUnitChanged` fill the precision list.
        connect(lists.first, qOverload<int>(&QComboBox::currentIndexChanged), mapper_,
                qOverload<>(&QSignalMapper::map));
        for (int member = 0; member < count; ++member) {
            lists.first->addItem(unitName(members[member]));
            lists.first->setItemData(lists.first->count() - 1, members[member], unit_role);
        }
        // That first fill found no position to keep and left the list without a current entry, so
        // one is set here.
        lists.second->setCurrentIndex(defaultPrecisionPosition(kind));
        lists.second->setMinimumWidth(precision_list_width);
    }
}

void QVX_H_DimensionsDialog::select(const Context& context) {
    shown_ = context;
    for (const auto& [kind, lists] : quantities_) {
        // The unit goes first, because changing it rebuilds the precision list. A denominator of
        // 16 is not found while the list still holds 0 to 9 places.
        selectData(*lists.first, context.display_unit(unitId(kind)), unit_role, unit_assertion_line);
        selectData(*lists.second, context.precision(unitId(kind)), precision_role, precision_assertion_line);
    }
}

void QVX_H_DimensionsDialog::onUnitChanged(int implicit_unit) {
    const auto found = quantities_.find(implicit_unit);
    if (found == quantities_.end())
        return;
    const auto& [units, precisions] = found->second;
    const int unit = units->currentData(unit_role).toInt();
    precisions->setUpdatesEnabled(false);
    // Read before `clear`, which resets it. Position 3 stands for 3 places or 1/8'', and position
    // 9 becomes 8, 1/256'', in the list of fractions.
    const int position = precisions->currentIndex();
    precisions->clear();
    fillPrecisions(*precisions, fractional(unit));
    // The position is kept; one beyond the shorter list of fractions takes the finest.
    precisions->setCurrentIndex(std::min(position, precisions->count() - 1));
    precisions->setUpdatesEnabled(true);
}

// Loads the clicked set into every row, replacing units and precisions chosen by hand.
void QVX_H_DimensionsDialog::checkValues() {
    select(Context(unit_sets_->checkedId()));
}

// Enables the lists even when the dialog was opened as not editable.
void QVX_H_DimensionsDialog::testAction() {
    for (const auto& [kind, lists] : quantities_) {
        lists.first->setEnabled(true);
        lists.second->setEnabled(true);
    }
}

Context QVX_H_DimensionsDialog::chosenContext() const {
    // The context shown last: a format without a row here stays as it was given, or as the unit set clicked has it.
    const int set = unit_sets_->checkedId();
    Context chosen = set < 0 || set == shown_.unitset() ? shown_ : Context(set);
    for (const auto& [kind, lists] : quantities_) {
        const auto [units, precisions] = lists;
        // A list left without a current entry keeps the value it was given.
        const UnitId id = unitId(kind);
        // The fallback comes from `shown_`, the context the lists were last filled from.
        chosen.set_proxy_unit(
            id, units->currentIndex() >= 0 ? unitId(units->currentData(unit_role).toInt()) : shown_.display_unit(id));
        chosen.set_precision(id, precisions->currentIndex() >= 0 ? precisions->currentData(precision_role).toInt()
                                                                 : shown_.precision(id));
    }
    return chosen;
}

// Runs the dialog modally; anything but OK returns the given context unchanged.
Context qvx_h_einheiten(const Context& context, QWidget* parent, bool editable) {
    QVX_H_DimensionsDialog dialog(context, editable, parent, "QVX_H_DimensionsDialog");
    return dialog.exec() == QDialog::Accepted ? dialog.chosenContext() : context;
}

bool qvx_h_einheitenname(int index, QString& name) {
    // As unsigned, a negative index becomes a huge number, so one comparison refuses both ends.
    // `name` is then left untouched.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(unit_sets))
        return false;
    name = translated(unitSetNames()[static_cast<std::size_t>(index)]);
    return true;
}
