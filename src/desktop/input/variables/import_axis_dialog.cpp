// The axis-variable import: reading the names of an axis and the dialog that offers them.

#include "variables/import_axis_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/list_widget.h>
#include <qvx/qt/push_button.h>

#include <QLabel>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "qvx/geo/storage/record_layouts.h"
#include "qvx/h/axis_variables.h"
#include "qvx/h/combo_axis.h"
#include "qvx/h/variable_scope_store.h"
#include "qvx/q/c_api.h"
#include "variables/variables_texts.h"

namespace {

using qvx::geo::records::AxisVariable;

constexpr int record_bytes = 2056;
constexpr int name_words = std::extent_v<decltype(AxisVariable::name)>;
// A record cut within its name or the type word that follows it is damaged.
constexpr int whole_record_bytes = offsetof(AxisVariable, start);
// The records give a variable's name, kind and element index (the type word), but no unit.
constexpr int no_unit = 0;
constexpr int read_cut = 1;  // read in part
// The answers that end the records: none further, or none at all. Any other the read failed.
constexpr int end_of_key = 2;
constexpr int no_key = 3;
constexpr int unread = -1;

/// The name of the words as the variable is published: the text `qvx_words2text` gives, or, where a zero byte
/// ends that text before the name's padding does, the whole name with its zero byte, which no variable may have.
QString nameOf(const int* words) {
    char name[name_words * 4 + 1] = {};
    qvx_words2text(words, name_words, name);
    const std::string_view whole(reinterpret_cast<const char*>(words), name_words * 4);
    const std::size_t end = whole.find_last_not_of(std::string_view(" \0", 2)) + 1;
    if (qstrlen(name) >= end)
        return QString::fromUtf8(name);
    return QString::fromUtf8(whole.data(), static_cast<int>(end));
}

}  // namespace

int qvx_h_getVariablesOnAxis(int database, int axis, std::map<QString, int>& variables) {
    variables.clear();
    for (int position = 0;; ++position) {
        // Cleared for every read, so a short record shows nothing of the one before.
        int buffer[record_bytes / 4] = {};
        int length = record_bytes;
        const int status = qvx_qdb_get(database, qvx::geo::records::axis_key_high, axis, buffer, &length, position);
        if (status == end_of_key || status == no_key)
            break;
        // A failure is no end: what was read so far would look like all the axis holds.
        if (status > read_cut) {
            variables.clear();
            return unread;
        }
        if (buffer[0] != qvx::geo::records::axis_kind::variable)
            continue;
        // Cut short within its name or type word: as damaged, it was not read.
        if (length < whole_record_bytes) {
            variables.clear();
            return unread;
        }
        variables[nameOf(buffer + offsetof(AxisVariable, name) / sizeof(int))] = no_unit;
    }
    return static_cast<int>(variables.size());
}

ImportAxisVariablesDlg::ImportAxisVariablesDlg(int database, QWidget* parent)
    : QVX_QT_Dialog(parent, "ImportAxisVariablesDlg"), database_(database) {
    setWindowTitle(qvx::h::variablesText("Import Variables on axis"));
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    auto* group = new QVX_QT_GroupBox(this, "GRP_TRAINS");
    auto* group_layout = new QVX_QT_VBoxLayout(group, nullptr);
    auto* axis_row = new QVX_QT_HBoxLayout();
    axis_row->addWidget(new QLabel(qvx::h::variablesText("Axis:"), group));
    axes_ = new QVX_H_ComboAxis(group, "COMBOAXIS", database, false);
    axis_row->addWidget(axes_, 1);
    group_layout->addLayout(axis_row);
    names_ = new QVX_QT_ListWidget(group, "LST_VARIABLES");
    names_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    group_layout->addWidget(names_);
    auto* add = new QVX_QT_PushButton(qvx::h::variablesText("&Add to section"), group, "BTN_ADDVAR");
    group_layout->addWidget(add, 0, Qt::AlignRight);
    layout->addWidget(group);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok, "OK");
    buttons->cmdOk()->setText(qvx::h::variablesText("Close"));
    layout->addWidget(buttons, 0, Qt::AlignRight);

    connect(axes_, qOverload<int>(&QComboBox::activated), this, &ImportAxisVariablesDlg::slot_axisChanged);
    connect(add, &QPushButton::clicked, this, &ImportAxisVariablesDlg::slot_addVars);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    slot_axisChanged();
}

void ImportAxisVariablesDlg::slot_axisChanged() {
    names_->clear();
    if (qvx_h_getVariablesOnAxis(database_, axes_->getCurrentAxisId(), shown_) < 0) {
        auto* said = new QListWidgetItem(qvx::h::unreadVariablesText(), names_);
        said->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const auto& entry : shown_)
        names_->addItem("#" + entry.first);
    names_->sortItems(Qt::AscendingOrder);
    if (names_->count() > 0)
        names_->setCurrentRow(0);
}

void ImportAxisVariablesDlg::slot_addVars() {
    std::map<QString, int> chosen;
    for (const QListWidgetItem* item : names_->selectedItems()) {
        // The name as the axis holds it; the panel takes its clean form.
        const QString name = item->text().mid(1);
        if (const auto found = shown_.find(name); found != shown_.end())
            chosen[name] = found->second;
    }
    if (!chosen.empty())
        emit signal_addVariables(chosen, axes_->currentText());
}
