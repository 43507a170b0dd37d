// The insert-task dialog: the sections of the task table with the kinds the project may take.

#include "qvx/h/insert_task_dialog.h"

#include <qvx/qt/application.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/tree_widget.h>
#include <qvx/qt/tree_widget_item.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <algorithm>

#include "qvx/h/plugin.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "task_table.h"

namespace {

using qvx::h::tasks::TaskRow;
namespace flag = qvx::h::tasks::flag;

// These kinds have rules of their own in isOffered and missingPrerequisite. None may be 0, because
// missingPrerequisite and selectTask return 0 for "no task".
constexpr QVX_H_Task start_task = 1;
constexpr QVX_H_Task bore_profile = 4;
constexpr QVX_H_Task superpositioning = 9;
constexpr QVX_H_Task soil_structure = 20;
constexpr QVX_H_Task combinations = 65;
constexpr QVX_H_Task column_fire = 85;
constexpr QVX_H_Task bridge_superpositioning = 90;
constexpr QVX_H_Task bridge_beams = 91;
constexpr QVX_H_Task bridge_quads = 92;

/// The program that takes any task without asking for the tasks it needs.
constexpr int unchecked_application = 3;

// Widths of the tree's columns beyond their texts, and their limits.
constexpr int column_margin = 20;
// The limits cap the columns only; the tree's minimum width in fillTree is computed from the
// uncapped text widths.
constexpr int name_column_limit = 260;
constexpr int description_column_limit = 320;
constexpr int minimum_tree_height = 450;

constexpr int root_item_type = QTreeWidgetItem::UserType + 1;
// insertItem casts on this number alone, so no other item class may use it.
constexpr int insert_item_type = QTreeWidgetItem::UserType + 2;

// The table holds untranslated texts. They are looked up under the table's own context, not the
// dialog's, so tr() would not find them.
QString translated(const char* text) {
    return QCoreApplication::translate(qvx::h::tasks::translation_context, text);
}

/// A section heading.
class RootItem : public QVX_QT_TreeWidgetItem {
  public:
    // Passing the tree as parent appends the heading as a top-level item, so headings appear in
    // the order they are created.
    RootItem(QVX_QT_TreeWidget* tree, const QString& name) : QVX_QT_TreeWidgetItem(tree, root_item_type) {
        QFont bold = tree->font();
        bold.setBold(true);
        setFont(0, bold);
        setText(0, name);
    }
};

/// A task kind that may be inserted.
class InsertItem : public QVX_QT_TreeWidgetItem {
  public:
    InsertItem(QVX_QT_TreeWidgetItem* section, QVX_H_Task kind)
        : QVX_QT_TreeWidgetItem(section, insert_item_type), kind(kind) {}
    // This is what slotDoubleClicked takes over as the choice.
    const QVX_H_Task kind;
};

// Gives null for no item and for a section heading, so callers need just one test.
InsertItem* insertItem(QTreeWidgetItem* item) {
    return item && item->type() == insert_item_type ? static_cast<InsertItem*>(item) : nullptr;
}

// If the application object is of another class the cast gives null, and prerequisites are checked
// as usual.
bool skipsPrerequisites() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application && application->getAppId() == unchecked_application;
}

/// Whether the start task's preprocessing choice makes column fire design available.
bool preprocessingAllows(const QVX_H_ProjectTask& start) {
    // A detached copy is asked, so that looking up a missing dialog adds nothing to the project.
    const QString text =
        start.clone().getDialog("StartDlg").getDialogPage("Firstpage").getEntry("Preprocessing", QString());
    // Empty text and text such as "2.5" fail the conversion and count as not allowed; "2" and "5"
    // pass, "3" does not.
    bool whole = false;
    const int preprocessing = text.toInt(&whole);
    return whole && (preprocessing == 2 || preprocessing == 5);
}

}  // namespace

// A null parameter is accepted: the dialog then has no parent and works with an empty task list.
// The tasks must be collected before fillTree runs, because isOffered decides by them.
InsertTaskDlg::InsertTaskDlg(QVX_H_PluginParameter* parameter, bool text_editor)
    : QVX_QT_Dialog(parameter ? parameter->parent : nullptr, "insert_task_dialog"), text_editor_(text_editor) {
    setWindowTitle(tr("Insert New Task"));
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);

    tree_ = new QVX_QT_TreeWidget(this, "task_tree");
    tree_->setRootIsDecorated(true);
    tree_->setHeaderLabels({tr("Tasks"), tr("Description")});
    tree_->setSortingEnabled(false);
    tree_->setAllColumnsShowFocus(true);
    tree_->setTreeTipEnabled(true);
    tree_->header()->setDefaultAlignment(Qt::AlignLeft);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { slotDoubleClicked(item); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, &InsertTaskDlg::slotCurrentChanged);

    if (parameter && parameter->projectFile) {
        std::vector<QVX_H_ProjectTaskGroup> groups;
        parameter->projectFile->getGroups(groups);
        for (QVX_H_ProjectTaskGroup& group : groups) {
            std::vector<QVX_H_ProjectTask> tasks;
            group.getTasks(tasks);
            // The tasks of all groups go into one flat list, read once here; the later checks
            // ignore which group a task belongs to.
            tasks_.insert(tasks_.end(), tasks.begin(), tasks.end());
        }
    }

    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    ok_ = buttons->cmdOk();
    // Stays disabled until slotCurrentChanged sees an insertable kind.
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &InsertTaskDlg::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    auto* developer_rows = new QAction(this);
    developer_rows->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    // The action sits in no menu, so it must be added to the dialog itself for its shortcut to
    // work.
    addAction(developer_rows);
    connect(developer_rows, &QAction::triggered, this, &InsertTaskDlg::setAlpha);

    fillTree(false);
    tree_->expandAll();
}

InsertTaskDlg::~InsertTaskDlg() = default;

// Walks the table once and puts each offered row under the latest heading, so the order of the
// table decides the sections. It can be called again, as it clears the tree first.
void InsertTaskDlg::fillTree(bool developer_rows) {
    tree_->clear();
    const QFontMetrics metrics(tree_->font());
    int name_width = 0;
    int description_width = 0;
    RootItem* section = nullptr;
    for (const TaskRow& row : qvx::h::tasks::taskTable()) {
        // This ends the loop instead of skipping one row, so everything from the developer heading
        // to the end of the table is left out.
        if (!developer_rows && row.kind == qvx::h::tasks::developer_heading)
            break;
        // Tested before the heading check, so a withdrawn heading opens no section and leaves the
        // previous one current.
        if (row.flags & flag::withdrawn)
            continue;
        if (qvx::h::tasks::isHeading(row.kind)) {
            section = new RootItem(tree_, translated(row.name));
            if (row.icon)
                section->setIcon(0, QPixmap(row.icon));
            // Headings are bold, so they are measured with their own font and not with the tree's.
            name_width = std::max(name_width, QFontMetrics(section->font(0)).horizontalAdvance(section->text(0)));
            continue;
        }
        // A row that comes before the first heading has no parent to go under and is dropped.
        if (!section || !isOffered(row, developer_rows))
            continue;
        auto* item = new InsertItem(section, row.kind);
        item->setText(0, translated(row.name));
        QString description = translated(row.description);
        if (row.flags & flag::beta)
            description += " - BETA";
        item->setText(1, description);
        if (row.icon)
            item->setIcon(0, QPixmap(row.icon));
        name_width = std::max(name_width, metrics.horizontalAdvance(item->text(0)));
        description_width = std::max(description_width, metrics.horizontalAdvance(description));
    }
    // Sections left without a task are removed. Counting down keeps the remaining indexes valid,
    // and an item taken out of the tree belongs to the caller, hence the delete.
    for (int index = tree_->topLevelItemCount() - 1; index >= 0; --index)
        if (tree_->topLevelItem(index)->childCount() == 0)
            delete tree_->takeTopLevelItem(index);

    // With a widest name of 300 and a widest description of 350, the columns become 260 and 320,
    // while the minimum width below is 300 + 350 + 40 = 690.
    tree_->setColumnWidth(0, std::min(name_width + column_margin, name_column_limit));
    tree_->setColumnWidth(1, std::min(description_width + column_margin, description_column_limit));
    tree_->setMinimumWidth(name_width + description_width + 2 * column_margin);
    tree_->setMinimumHeight(minimum_tree_height);
}

// Applies the project's conditions to one row. The developer view lifts just the column fire
// condition; the single-instance and text editor conditions still hold.
bool InsertTaskDlg::isOffered(const TaskRow& row, bool developer_rows) const {
    if (row.kind == column_fire && !developer_rows && !preprocessingAllowsColumnFire())
        return false;
    if (row.flags & flag::single_instance) {
        // A single instance is recognised by its plug-in function, not by its kind, so two kinds
        // sharing a function exclude each other. Rows with this flag must have a function, since
        // it is dereferenced here.
        if (servesPlugin(QString::fromStdString(*row.function)))
            return false;
        // Superpositioning also rules out combinations, but this test is reached only while the
        // combinations row carries the single-instance flag.
        if (row.kind == combinations && holdsKind(superpositioning))
            return false;
    }
    return !text_editor_ || (row.flags & flag::text_editor);
}

bool InsertTaskDlg::holdsKind(QVX_H_Task kind) const {
    return std::ranges::any_of(tasks_, [&](const QVX_H_ProjectTask& task) { return task.internalID() == kind; });
}

bool InsertTaskDlg::servesPlugin(const QString& function) const {
    return std::ranges::any_of(tasks_, [&](const QVX_H_ProjectTask& task) { return task.getFunction() == function; });
}

bool InsertTaskDlg::preprocessingAllowsColumnFire() const {
    // The first start task found decides; a project without one does not get column fire design.
    const auto start =
        std::ranges::find_if(tasks_, [](const QVX_H_ProjectTask& task) { return task.internalID() == start_task; });
    return start != tasks_.end() && preprocessingAllows(*start);
}

// Returns the kind that has to be inserted first, or 0 if nothing is missing. Kind 91 in a project
// without kind 90 gives 90; kind 20 without kind 4 gives 4.
QVX_H_Task InsertTaskDlg::missingPrerequisite(QVX_H_Task kind) const {
    if ((kind == bridge_beams || kind == bridge_quads) && !holdsKind(bridge_superpositioning))
        return bridge_superpositioning;
    if (kind == soil_structure && !holdsKind(bore_profile))
        return bore_profile;
    return 0;
}

void InsertTaskDlg::slotCurrentChanged(QTreeWidgetItem* item) {
    ok_->setEnabled(insertItem(item) != nullptr);
}

void InsertTaskDlg::slotDoubleClicked(QTreeWidgetItem* item) {
    const InsertItem* chosen = insertItem(item);
    if (!chosen)
        return;
    // Set before the check, so it keeps a value even after the warning. It counts only once the
    // dialog was accepted, which selectTask tests.
    chosen_ = chosen->kind;
    const QVX_H_Task missing = skipsPrerequisites() ? 0 : missingPrerequisite(chosen_);
    if (missing == 0) {
        // The base class is named on purpose: this class's accept() calls this slot, so an
        // unqualified call would recurse without end.
        QDialog::accept();
        return;
    }
    QVX_QT_MessageBox::warning(this, tr("Warning"),
                               tr("Insert task \"%1\"\nrequires to insert task \"%2\" before.")
                                   .arg(qvx_h_getTaskName(chosen_), qvx_h_getTaskName(missing)),
                               QMessageBox::Ok);
}

// Ok takes the same path as a double click, including the prerequisite check. After a warning the
// dialog stays open for another choice.
void InsertTaskDlg::accept() {
    slotDoubleClicked(tree_->currentItem());
}

// There is no way back within the same dialog: the developer rows stay until it is closed.
// Refilling creates new items, so they have to be expanded again.
void InsertTaskDlg::setAlpha() {
    fillTree(true);
    tree_->expandAll();
}

namespace {

// Returns 0 when the dialog is cancelled.
QVX_H_Task selectTask(QVX_H_PluginParameter* parameter, bool text_editor) {
    InsertTaskDlg dialog(parameter, text_editor);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenTask() : 0;
}

}  // namespace

QVX_H_Task qvx_h_selectNewTask(QVX_H_PluginParameter* parameter) {
    return selectTask(parameter, false);
}

// Offers only the rows flagged for the text editor.
QVX_H_Task qvx_h_selectNotaroTask(QVX_H_PluginParameter* parameter) {
    return selectTask(parameter, true);
}
