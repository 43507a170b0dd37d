// The task properties dialog: name, state, report file, allowed actions and plug-in line of one task.

#include "qvx/h/plugin_properties_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>
#include <qvx/t/string.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>

#include "../project/project_messages.h"
#include "qvx/h/plugin.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"
#include "task_icons_data.h"

namespace {

// The text is stored untranslated and only marked for translation; addStateRow passes it to tr().
// The context in the marks must therefore stay the class name PluginPropDlg.
struct StateLook {
    int state;
    const char* text;
    const char* const* icon;
};

// A task that has to be calculated looks like a new one.
const StateLook state_looks[] = {
    {QVX_H_ProjectTask::Created, QT_TRANSLATE_NOOP("PluginPropDlg", "is created"), qvx::h::icons::state_created},
    {QVX_H_ProjectTask::Ok, QT_TRANSLATE_NOOP("PluginPropDlg", "is ok"), qvx::h::icons::state_ok},
    {QVX_H_ProjectTask::Invalid, QT_TRANSLATE_NOOP("PluginPropDlg", "is invalid"), qvx::h::icons::state_invalid},
    {QVX_H_ProjectTask::Errors, QT_TRANSLATE_NOOP("PluginPropDlg", "has errors"), qvx::h::icons::state_errors},
    {QVX_H_ProjectTask::Warnings, QT_TRANSLATE_NOOP("PluginPropDlg", "has warnings"), qvx::h::icons::state_warnings},
    {QVX_H_ProjectTask::ToCalculate, QT_TRANSLATE_NOOP("PluginPropDlg", "has to calculate"),
     qvx::h::icons::state_created},
};

// Pairs an untranslated label with the bit that addActions tests in the plug-in's answer.
struct ActionBox {
    const char* label;
    int bit;
};

// The actions shown, in their order on the dialog; bits 4, 11, 14 and 15 are not shown.
constexpr ActionBox action_boxes[] = {
    {QT_TRANSLATE_NOOP("PluginPropDlg", "move"), QVX_H_Plugin::Move},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "copy"), QVX_H_Plugin::Copy},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "delete"), QVX_H_Plugin::Delete},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "new subitems"), QVX_H_Plugin::NewSubitems},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "uncrtical calculation"), QVX_H_Plugin::UncriticalCalculation},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "generate no datfile"), QVX_H_Plugin::GenerateNoDatfile},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "fill datfile immediately"), QVX_H_Plugin::FillDatfileImmediately},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "fill datfile maybe"), QVX_H_Plugin::FillDatfileMaybe},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "fill datfile later"), QVX_H_Plugin::FillDatfileLater},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "user defined datfile"), QVX_H_Plugin::UserDefinedDatfile},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "always green"), QVX_H_Plugin::AlwaysGreen},
    {QT_TRANSLATE_NOOP("PluginPropDlg", "no state info"), QVX_H_Plugin::NoStateInfo},
};

// The twelve action boxes fill four rows of three.
constexpr int boxes_per_row = 3;
// Keeps the low 16 bits of the plug-in's answer; anything above them is dropped before the boxes
// are set.
constexpr int action_mask = 0xFFFF;
// Shape and shadow are different enum types, so both are turned into int, the type setFrameStyle
// takes, before they are combined.
constexpr int sunken_panel = int{QFrame::StyledPanel} | int{QFrame::Sunken};

/// The report file of `task`: the project file with ".rpq" and the task's number, beside the project file.
QString reportFile(const QVX_H_ProjectFile& project, const QVX_H_ProjectTask& task) {
    QVX_T_String name(project.getFileName());
    name.ChangeExtension(".rpq");
    // The number is padded to three digits but never cut: id 7 gives "_007", id 1234 gives
    // "_1234".
    name.ChangePseudoExtension(QString::asprintf("_%03d", task.id()));
    return name.GetQString();
}

// A name or a date as it stands: a report named like markup is not taken for rich text.
QVX_QT_Label* framedLabel(const QString& text, QWidget* parent) {
    // No object name is given here; the callers set one.
    auto* label = new QVX_QT_Label(text, parent, nullptr, Qt::PlainText);
    label->setFrameStyle(sunken_panel);
    return label;
}

}  // namespace

// Places itself in the grid, filling it row by row: position 7 lands in row 2, column 1, both
// counted from 0.
CheckBox::CheckBox(bool state, const QString& label, QWidget* parent, QGridLayout* grid, int position)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QCheckBox(this);
    box->setChecked(state);
    // The box only displays a state. Its text is a separate label, so it is not greyed out along
    // with the disabled box.
    box->setEnabled(false);
    layout->addWidget(box);
    layout->addWidget(new QLabel(label + "   ", this), 1);
    grid->addWidget(this, position / boxes_per_row, position % boxes_per_row);
}

// Needs a plug-in and a parameter with both task and project file, as all of them are dereferenced
// without a test. The grid must be created before the add... methods run, because they fetch it
// through layout().
PluginPropDlg::PluginPropDlg(QVX_H_Plugin* plugin, QVX_H_PluginParameter* parameter)
    : QVX_QT_Dialog(parameter->parent), parameter_(parameter) {
    setWindowTitle(tr("Properties"));
    auto* grid = new QVX_QT_GridLayout(this, nullptr);
    grid->setColumnStretch(1, 1);

    grid->addWidget(new QLabel(tr("Taskname"), this), 0, 0);
    name_ = new QVX_QT_LineEdit(parameter->task->getName(), this, "edit_name");
    grid->addWidget(name_, 0, 1);
    addStateRow(1);
    addReportRows(2);
    // Row 4, because addReportRows fills two rows, 2 and 3.
    addActions(4, plugin);
    addFunctionRow(5);
    grid->setRowMinimumHeight(6, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 7, 0, 1, 2);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    // accept is virtual, so the click arrives in PluginPropDlg::accept and the name is checked
    // first.
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(buttons, 8, 0, 1, 2);
}

PluginPropDlg::~PluginPropDlg() = default;

// Closes the dialog only if the name is accepted; otherwise it stays open with the focus back in
// the name field. The task itself is not changed here.
void PluginPropDlg::accept() {
    if (qvx::h::project::acceptedName(name_->text())) {
        QVX_QT_Dialog::accept();
        return;
    }
    name_->setFocus();
}

void PluginPropDlg::addStateRow(int row) {
    // layout() returns the general layout type; the cast relies on the constructor having
    // installed a grid.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(new QLabel(tr("State"), this), row, 0);
    auto* state_box = new QVX_QT_HBoxLayout();
    auto* icon = new QLabel(this);
    icon->setObjectName("state_icon");
    auto* text = new QLabel(this);
    text->setObjectName("state_text");
    const int state = parameter_->task->getState();
    // A state that is not in the table leaves both the icon and the text empty.
    for (const StateLook& look : state_looks)
        if (look.state == state) {
            icon->setPixmap(QPixmap(look.icon));
            text->setText(tr(look.text));
        }
    state_box->addWidget(icon);
    state_box->addSpacing(10);
    state_box->addWidget(text);
    state_box->addStretch();
    grid->addLayout(state_box, row, 1);
}

void PluginPropDlg::addReportRows(int row) {
    auto* grid = static_cast<QGridLayout*>(layout());
    const QString report = reportFile(*parameter_->projectFile, *parameter_->task);
    // A folder of that name does not count as a report.
    const bool exists = QFileInfo(report).isFile();

    grid->addWidget(new QLabel(tr("Resultfile"), this), row, 0);
    // Without a report the field stays empty instead of naming a file that does not exist.
    QVX_QT_Label* file = framedLabel(exists ? QFileInfo(report).fileName() : QString(), this);
    file->setObjectName("result_file");
    grid->addWidget(file, row, 1);

    // The three blanks end up between date and time. The time goes in first, at position 3 behind
    // the blanks, then the date at position 0. The other way round, position 3 would fall inside
    // the date. Without a report only the blanks remain.
    QVX_T_String date("   ");
    if (exists) {
        date.InsertFileTime(3, report);
        date.InsertFileDate(0, report);
    }
    grid->addWidget(new QLabel(tr("Filedate"), this), row + 1, 0);
    QVX_QT_Label* date_label = framedLabel(date.GetQString(), this);
    date_label->setObjectName("file_date");
    grid->addWidget(date_label, row + 1, 1);
}

void PluginPropDlg::addActions(int row, QVX_H_Plugin* plugin) {
    // For this code the plug-in returns a set of bits, not a dialog result. HelplinePlugin, for
    // example, answers Move, Delete and GenerateNoDatfile, which ticks those three boxes.
    const int mask = plugin->function(QVX_H_Plugin::PossibleActions, parameter_) & action_mask;
    auto* group = new QVX_QT_GroupBox(tr("Possible Actions"), this, "possible_actions");
    auto* boxes = new QVX_QT_GridLayout(group, nullptr);
    int position = 0;
    // The pointers need not be kept: each box adds itself to the grid and is owned by the group.
    // The position rises with every entry, so the table's order is the order on screen.
    for (const ActionBox& action : action_boxes)
        new CheckBox((mask & action.bit) != 0, tr(action.label), group, boxes, position++);
    static_cast<QGridLayout*>(layout())->addWidget(group, row, 0, 1, 2);
}

void PluginPropDlg::addFunctionRow(int row) {
    auto* grid = static_cast<QGridLayout*>(layout());
    const QVX_H_ProjectTask& task = *parameter_->task;
    grid->addWidget(new QLabel(tr("Function"), this), row, 0);
    // The arg() calls apply to the literal alone and the function text is joined on afterwards, so
    // a "%1" inside that text is not replaced. The id is the number used in the report's file
    // name; the internal one is what the order is looked up by.
    auto* function = new QLabel(task.getFunction() + QString(", id = %1, internal = %2, order = %3")
                                                         .arg(task.id())
                                                         .arg(task.internalID())
                                                         .arg(qvx_h_getTaskOrder(task.internalID())),
                                this);
    function->setTextFormat(Qt::PlainText);  // the project file's text, shown as it stands
    function->setObjectName("function");
    grid->addWidget(function, row, 1);
}
