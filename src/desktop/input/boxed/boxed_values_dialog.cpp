// The boxed values dialog: one table for each kind of boxed value on its tab.

#include "qvx/h/boxed_values_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/tab_widget.h>

#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "variables_table.h"

namespace {

using Variable = QVX_H_BoxedValueVariable;
// Gives the order of the tabs and the order in which the tables are read and checked.
constexpr Variable::VariablesType types[] = {Variable::Design, Variable::Loading, Variable::Combinations};

constexpr int default_position = 145;
constexpr int default_width = 700;
constexpr int default_height = 500;
// The database index of a dialog shown without a QDB.
constexpr int undefined_database = -99999;

}  // namespace

// A list passed in `vars` is shown as given. With an empty one the records come from the design
// code's files, and the values kept in the QDB are then laid over them.
QVX_H_BoxedValuesDialog::QVX_H_BoxedValuesDialog(QWidget* parent, int database, const QString& designCode,
                                                 const char* codeText, int codeNumber,
                                                 const std::vector<QVX_H_BoxedValueVariable>& vars)
    : QVX_QT_Dialog(parent, "DesiVariablesDlg") {
    setWindowTitle(tr("Boxed values"));
    auto* tabs = new QVX_QT_TabWidget(this, nullptr);
    // Indexed by the enumerator's value, so the titles must stand in the order of those values.
    const QString titles[] = {tr("Design"), tr("Loading"), tr("Combinations")};
    for (const Variable::VariablesType type : types) {
        tables_[type] = new VariablesTable(this);
        tabs->addTab(tables_[type], titles[type]);
    }

    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "btnOk");
    buttons->setObjectName("btnOk");
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    if (QVX_QT_HBoxLayout* row = buttons->getLayout()) {
        auto* note = new QVX_QT_InfoText(tr("Please note that changes do only affect materials and results created "
                                            "after the modification! Please also check the preset materials."),
                                         buttons, nullptr);
        // The note is one line; where that is wider than the screen leaves beside the buttons, it scrolls, so that
        // the dialog and its buttons stay on the screen.
        QSize room = qvx_qt_roomOnScreen(*this);
        // An empty size is handed on as it is; only a real one is reduced. With 1000 pixels of
        // room, buttons 180 wide, a spacing of 6 and margins of 9 on either side, 796 remain for
        // the note.
        if (!room.isEmpty()) {
            const QMargins margins = layout->contentsMargins();
            room.rwidth() -= buttons->sizeHint().width() + row->spacing() + margins.left() + margins.right();
        }
        QScrollArea* scrolled = qvx_qt_scrolledWithin(note, room);
        scrolled->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->insertWidget(0, scrolled);
    }
    // OK leads to the check first, not straight to accept(), so a value that cannot be kept holds
    // the dialog open.
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QVX_H_BoxedValuesDialog::acceptStorable);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);

    std::vector<Variable> working = vars;
    if (working.empty()) {
        // The files must come first: getVariablesFromVadoro only updates records already in the
        // list and passes over stored variables it does not find there.
        readFiles(designCode, codeNumber, codeText, working);
        // Without a QDB there is nothing of its own to read.
        readFailed_ = database != undefined_database && !getVariablesFromVadoro(database, working);
    }
    // The tables are still filled below, but with OK disabled a list that was read only in part
    // cannot be accepted and written back over the stored values.
    if (readFailed_) {
        layout->addWidget(new QVX_QT_Label(tr("The boxed values could not be read: another program may be using the "
                                              "file, or it is damaged. Nothing is changed."),
                                           this, "LBLERROR", Qt::WindowFlags()));
        buttons->cmdOk()->setEnabled(false);
    }
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // Each table receives the whole list and picks out the records of its own type.
    for (const Variable::VariablesType type : types)
        tables_[type]->fill(working, type);
    restoreGeometry(default_position, default_position, default_width, default_height);
}

QVX_H_BoxedValuesDialog::~QVX_H_BoxedValuesDialog() = default;

// Appends to `vars` without clearing it and returns the size of the whole list: 2 records already
// there and 10 rows give 12. Rows that are switched off are included, marked inactive.
int QVX_H_BoxedValuesDialog::getVariables(std::vector<QVX_H_BoxedValueVariable>& vars) const {
    for (const Variable::VariablesType type : types)
        tables_[type]->read(vars, type);
    return static_cast<int>(vars.size());
}

// Checks the tables in tab order and stops at the first active value that cannot be stored.
// writeToVadoro would refuse such a value only after it has emptied both scopes, so it is caught
// here while the user can still correct it. Inactive rows are not checked, as they are not written
// either.
void QVX_H_BoxedValuesDialog::acceptStorable() {
    for (const Variable::VariablesType type : types) {
        std::vector<Variable> rows;
        tables_[type]->read(rows, type);
        const auto refused = std::ranges::find_if(
            rows, [](const Variable& row) { return row.active && !qvx::h::boxed::storableValue(row); });
        if (refused == rows.end())
            continue;
        // The tab is raised before the cell is selected, so that the user sees the cell the
        // message speaks of.
        if (auto* tabs = findChild<QTabWidget*>())
            tabs->setCurrentWidget(tables_[type]);
        // read() adds the records in row order, so the position in `rows` serves as the row in the
        // table.
        tables_[type]->showValue(static_cast<int>(refused - rows.begin()));
        QVX_QT_MessageBox::warning(this, "Quorvex: Error",
                                   tr("The value %1 of %2 marks a value left undefined and cannot be kept. Please "
                                      "enter another value, or switch the variable off.")
                                       .arg(QString::number(refused->value), refused->key),
                                   QMessageBox::Ok);
        // Leaves without accept(): the dialog stays open, and further refused values are reported
        // at the next OK, one at a time.
        return;
    }
    accept();
}

void QVX_H_BoxedValuesDialog::help() {}
