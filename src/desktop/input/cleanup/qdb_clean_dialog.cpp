// The QDB clean-up dialog: the tree of deletable entries, its check marks and the deletion.

#include "qvx/h/qdb_clean_dialog.h"

#include <qvx/d/loadcase_deletion.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/pictures.h>

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "cleanup/qdb_entries.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"

namespace {

using qvx::h::cleanup::named_key;

constexpr int loadcase_kind = 12;
constexpr int combination_kind = 14;
constexpr int open_status = 99;
constexpr int in_use = 1;
constexpr int released = -1;
constexpr int next_key = 1;
constexpr int key_found = 0;       // a step that fails (no database, say) leaves the key where it was
constexpr int no_further_key = 4;  // a step past the last key; any other answer is a failure
constexpr int key_absent = 0;      // the answer of a key look-up that found no records; a failure answers -1
// The order of the groups in the tree. Each kind needs a title in groupTitle except 14, whose
// entries addEntries spreads over headings it names itself.
constexpr int kinds_in_order[] = {1, 9, 2, 173, 4, 14, 3, 12};

// QT_TRANSLATE_NOOP only marks the text for translation; addEntries translates it with tr, which
// finds it because the context given here is the class name. A kind without a case gives null.
const char* groupTitle(int high) {
    switch (high) {
        case 1:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Material");
        case 2:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Bore Profile");
        case 3:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Axis");
        case 4:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Prestressing systems");
        case 9:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Cross Sections");
        case 12:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Loadcases");
        case 173:
            return QT_TRANSLATE_NOOP("Qdb_Dialog", "Work Law for Springs");
    }
    return nullptr;
}

// The key is split over the user data of columns 0 and 1, where keyOf reads it back. A heading is
// made without a key, and that alone keeps it from being deleted. The check state has to be set
// for the item to get a check box.
QTreeWidgetItem* newItem(QTreeWidgetItem* parent, const QString& text, std::optional<std::pair<int, int>> key) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    if (key) {
        item->setData(0, Qt::UserRole, key->first);
        item->setData(1, Qt::UserRole, key->second);
    }
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Data that was never set comes back as an invalid QVariant, so a heading gives no key, while a
// stored low part of 0 still counts as one.
std::optional<std::pair<int, int>> keyOf(const QTreeWidgetItem* item) {
    const QVariant high = item->data(0, Qt::UserRole);
    if (!high.isValid())
        return std::nullopt;
    return std::pair(high.toInt(), item->data(1, Qt::UserRole).toInt());
}

/// The key of a load-case label: its text up to the first blank.
int labelNumber(const QString& label) {
    // Load cases are held as plain labels until their group is filled, so the number is read back
    // from the text: "12 Dead load" gives 12. Text that is no number gives 0.
    return label.section(' ', 0, 0).simplified().toInt();
}

/// Whether the key is gone from the database: a key that cannot be looked up is not taken as gone.
bool keyGone(int database, int high, int low) {
    return qvx_qdb_kexist_ex(database, high, low) == key_absent;
}

/// Takes back the writes since the database's last commit.
void takeBack(int database) {
    qvx::q::Database* open = qvx::q::databases().find(database);
    if (!open)
        return;
    try {
        open->take_back();
    } catch (const qvx::q::StorageError&) {
        // No savepoint is open here; a database that cannot even roll back fails its next commit as well.
    }
}

}  // namespace

Qdb_Dialog::Qdb_Dialog(QWidget* parent, const QString& file) : QVX_QT_Dialog(parent, "qdb_clean_dialog") {
    ownsDatabase_ = true;
    // The widgets come first, because openFile fills the tree and switches the OK button.
    buildWidgets(file);
    openFile(file);
}

// Works on a database the caller has already opened. Unlike the other constructor it does not set
// ownsDatabase_, the flag on which closing in the destructor and the "New qdb" menu entry depend.
Qdb_Dialog::Qdb_Dialog(QWidget* parent, int database) : QVX_QT_Dialog(parent, "qdb_clean_dialog") {
    database_ = database;
    buildWidgets(QString::fromUtf8(qvx_qdb_getname(database)));
    fillTree();
}

Qdb_Dialog::~Qdb_Dialog() {
    if (database_ == no_database)
        return;
    // The in-use mark that slotAccept takes is held until here or until another file is chosen,
    // and it is given back while the handle is still open.
    qvx_qdb_use(database_, released);
    if (ownsDatabase_)
        qvx_qdb_close(database_);
}

void Qdb_Dialog::buildWidgets(const QString& name) {
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    // The file's name as it stands: a name that looks like markup is not taken for rich text.
    databaseLabel_ = new QVX_QT_Label(tr("Database:    %1").arg(name), this, nullptr, Qt::PlainText);
    auto* group = new QVX_QT_GroupBox(tr("Select items to be deleted"), this, "grp_items");
    auto* group_layout = new QVX_QT_VBoxLayout(group, nullptr);
    tree_ = new QTreeWidget(group);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    group_layout->addWidget(tree_);
    // Qt runs slots in the order they were connected. The check marks are passed on to parents and
    // children first, so the button status is then worked out from top-level items that are up to
    // date.
    connect(tree_, &QTreeWidget::itemChanged, this, &Qdb_Dialog::slotCheckChanged);
    connect(tree_, &QTreeWidget::itemChanged, this, &Qdb_Dialog::slotUpdateButtonStatus);
    buttons_ = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    connect(buttons_->cmdOk(), &QPushButton::clicked, this, &Qdb_Dialog::slotAccept);
    connect(buttons_->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(databaseLabel_);
    layout->addWidget(group);
    layout->addWidget(buttons_);
    setWindowTitle("Quorvex: QDB Clean");
    setWindowIcon(qvx_qt_icon(2123, 16));
    restoreGeometry(145, 145, 200, 300);
}

void Qdb_Dialog::openFile(const QString& file) {
    // Opening would create a missing file.
    const int opened = QFileInfo(file).isFile() ? qvx_qdb_init(file.toUtf8().constData(), open_status) : 0;
    if (opened <= 0) {
        database_ = no_database;
        // With an empty tree and this flag false, slotAccept does not take the database for one
        // that has nothing to delete.
        listedWhole_ = false;
        buttons_->cmdOk()->setEnabled(false);
        QVX_QT_MessageBox::warning(this, tr("Warning"), tr("The database %1 could not be opened.").arg(file),
                                   QMessageBox::Ok);
        return;
    }
    database_ = opened;
    fillTree();
}

void Qdb_Dialog::fillTree() {
    {
        // Every item comes unchecked, so the check marks need no propagation while the tree fills; asking for it
        // item by item would take time quadratic in the items of a group.
        const QVX_QT_SignalBlocker quiet(tree_);
        listedWhole_ = addEntries();
    }
    if (!listedWhole_)
        QVX_QT_MessageBox::warning(this, tr("Warning"),
                                   tr("The entries of the database could not all be read; only those read are listed."),
                                   QMessageBox::Ok);
    // The signals were blocked while the tree filled, so the button is brought up to date by hand.
    // With entries listed OK starts disabled, as nothing is checked yet; with none listed it is
    // enabled after a complete read, so that the dialog can be finished.
    if (tree_->topLevelItemCount() > 0)
        slotUpdateButtonStatus(nullptr);
    else
        buttons_->cmdOk()->setEnabled(listedWhole_);
}

// Walks the keys of one kind after another and adds a heading when the first listed key needs it.
// Load cases are collected on the way and added at the end, so that envelopes can follow the
// others in a subgroup. Returns false if the walk of some kind broke off; what was read until then
// stays listed.
bool Qdb_Dialog::addEntries() {
    bool whole = true;
    QStringList loadcases;
    QStringList envelopes;
    for (const int kind : kinds_in_order) {
        QTreeWidgetItem* group = nullptr;
        bool superposition_listed = false;
        QTreeWidgetItem* rules = nullptr;
        QTreeWidgetItem* actions = nullptr;
        int high = kind;
        // Starting below 0 lets the first step reach a key whose low part is 0, such as the one of
        // the superposition commands.
        int low = -1;
        int step = qvx_qdb_kenq_ex(database_, &high, &low, next_key);
        // Stepping past the last key of a kind can land on the next kind. That also ends the loop,
        // but with key_found, so the list still counts as whole.
        while (step == key_found && high == kind && !(high == 0 && low == 0)) {
            if (qvx::h::cleanup::isListed(database_, high, low)) {
                if (kind == loadcase_kind) {
                    if (!group)
                        group = newItem(tree_->invisibleRootItem(), tr(groupTitle(kind)), std::nullopt);
                    if (const auto entry = qvx::h::cleanup::loadcaseEntry(database_, low))
                        (entry->envelope ? envelopes : loadcases) << entry->label;
                } else if (kind == combination_kind && low == 0) {
                    // This top-level item carries a key of its own and has no children, unlike the
                    // headings beside it; deleteChecked therefore treats it separately.
                    if (!superposition_listed)
                        newItem(tree_->invisibleRootItem(), tr("Superposition Commands"), std::pair(kind, 0));
                    superposition_listed = true;
                } else {
                    // A reference to the pointer, so that a heading made below is remembered in
                    // the right variable and reused for the next key. Kind 14 is split by its low
                    // part: below named_key it is a rule, from named_key on an action.
                    QTreeWidgetItem*& current = kind != combination_kind ? group : low < named_key ? rules : actions;
                    if (!current) {
                        const QString title = kind != combination_kind ? tr(groupTitle(kind))
                                              : low < named_key        ? tr("Combination rules")
                                                                       : tr("Actions");
                        current = newItem(tree_->invisibleRootItem(), title, std::nullopt);
                    }
                    const QString label = qvx::h::cleanup::entryLabel(database_, high, low);
                    // An entry without a label is left out. Its heading is made before that is
                    // known and can therefore stand without children.
                    if (!label.isEmpty())
                        newItem(current, label, std::pair(high, low));
                }
            }
            step = qvx_qdb_kenq_ex(database_, &high, &low, next_key);
        }
        whole = whole && (step == key_found || step == no_further_key);
    }
    // Without a recursive flag the search covers top-level items only. It goes by the translated
    // title, so this text must stay the same as the one in groupTitle; otherwise the collected
    // load cases would not be listed.
    const QList<QTreeWidgetItem*> found = tree_->findItems(tr("Loadcases"), Qt::MatchExactly);
    if (found.isEmpty())
        return whole;
    for (const QString& label : loadcases)
        newItem(found.first(), label, std::pair(loadcase_kind, labelNumber(label)));
    if (envelopes.isEmpty())
        return whole;
    // The subgroup has no key: checking it marks the envelopes below it, and the deletion passes
    // over the subgroup itself.
    auto* envelope_group = new QTreeWidgetItem(found.first());
    envelope_group->setText(0, tr("Envelopes"));
    envelope_group->setCheckState(0, Qt::Unchecked);
    for (const QString& label : envelopes)
        newItem(envelope_group, label, std::pair(loadcase_kind, labelNumber(label)));
    return whole;
}

void Qdb_Dialog::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Choosing another file closes the current database, so this is offered only where the dialog
    // owns it.
    if (ownsDatabase_) {
        menu.addAction(qvx_qt_icon(1002, 16), tr("New qdb"), this, &Qdb_Dialog::slotChooseQdb);
        menu.addSeparator();
    }
    menu.addAction(qvx_qt_icon(2026, 16), tr("Activate all"), this, &Qdb_Dialog::slotActivateAll);
    menu.addAction(qvx_qt_icon(2027, 16), tr("Deactivate all"), this, &Qdb_Dialog::slotDeactivateAll);
    menu.addSeparator();
    menu.addAction(qvx_qt_icon(2026, 16), tr("Activate all selected"), this, &Qdb_Dialog::slotActivateSelected);
    menu.addAction(qvx_qt_icon(2027, 16), tr("Deactivate all selected"), this, &Qdb_Dialog::slotDeactivateSelected);
    menu.addSeparator();
    menu.addAction(qvx_qt_icon(2411, 16), tr("Open all"), tree_, &QTreeWidget::expandAll);
    menu.addAction(qvx_qt_icon(2412, 16), tr("Close all"), tree_, &QTreeWidget::collapseAll);
    menu.exec(event->globalPos());
}

namespace {

// Expects the tree's signals to be blocked by the caller; otherwise each change would start
// slotCheckChanged again.
void setDescendants(QTreeWidgetItem* item, Qt::CheckState state) {
    for (int index = 0; index < item->childCount(); ++index) {
        item->child(index)->setCheckState(0, state);
        setDescendants(item->child(index), state);
    }
}

}  // namespace

// Passes the new state down to everything below the item, then works out each ancestor from its
// children. With one of three entries checked the group is partially checked; with all three it is
// checked. A partially checked subgroup makes its parent partially checked too. The blocker keeps
// these changes from calling this slot again.
void Qdb_Dialog::slotCheckChanged(QTreeWidgetItem* item) {
    const QVX_QT_SignalBlocker quiet(tree_);
    const Qt::CheckState state = item->checkState(0) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    setDescendants(item, state);
    for (QTreeWidgetItem* child = item; QTreeWidgetItem* parent = child->parent(); child = parent) {
        const Qt::CheckState mine = child->checkState(0);
        bool same = true;
        for (int index = 0; index < parent->childCount() && same; ++index)
            same = parent->child(index)->checkState(0) == mine;
        parent->setCheckState(0, same ? mine : Qt::PartiallyChecked);
    }
}

// Looking at the top level is enough, because slotCheckChanged leaves a heading partially checked
// as soon as something below it is marked. The argument is not used, so fillTree can pass null.
void Qdb_Dialog::slotUpdateButtonStatus(QTreeWidgetItem*) {
    bool marked = false;
    for (int index = 0; index < tree_->topLevelItemCount() && !marked; ++index)
        marked = tree_->topLevelItem(index)->checkState(0) != Qt::Unchecked;
    buttons_->cmdOk()->setEnabled(marked);
}

// Only the top-level items are set here; the itemChanged signal of each one makes slotCheckChanged
// carry the state down, so the signals must not be blocked.
void Qdb_Dialog::slotActivateAll() {
    for (int index = 0; index < tree_->topLevelItemCount(); ++index)
        tree_->topLevelItem(index)->setCheckState(0, Qt::Checked);
}

void Qdb_Dialog::slotDeactivateAll() {
    for (int index = 0; index < tree_->topLevelItemCount(); ++index)
        tree_->topLevelItem(index)->setCheckState(0, Qt::Unchecked);
}

// A selected heading takes its entries along through slotCheckChanged, whether or not they are
// selected themselves.
void Qdb_Dialog::slotActivateSelected() {
    for (QTreeWidgetItem* item : tree_->selectedItems())
        item->setCheckState(0, Qt::Checked);
}

void Qdb_Dialog::slotDeactivateSelected() {
    for (QTreeWidgetItem* item : tree_->selectedItems())
        item->setCheckState(0, Qt::Unchecked);
}

// Deletes the checked entries and commits them together. Returns the labels of those still in the
// database, so an empty list means that everything marked is gone. Expects slotAccept to have
// taken the database and committed earlier writes.
QStringList Qdb_Dialog::deleteChecked() {
    QStringList failed;
    QStringList deleted;
    const auto remove = [&](const QTreeWidgetItem* item) {
        const auto key = keyOf(item);
        // Headings drop out here for want of a key, whatever their check mark.
        if (!key || item->checkState(0) != Qt::Checked)
            return;
        const auto [high, low] = *key;
        // An entry goes whole or stays whole: a load case whose results could not all be deleted stays with them.
        std::optional<qvx::q::Database::Savepoint> whole;
        bool gone = false;
        try {
            if (qvx::q::Database* open = qvx::q::databases().find(database_))
                whole.emplace(*open);
            if (high == loadcase_kind) {
                // The answer of the deletion is not enough: the entry counts as deleted only if a
                // look-up then confirms that its key is absent. A look-up that fails counts
                // against it.
                gone = qvx::d::remove_loadcase(database_, low) && keyGone(database_, high, low);
            } else {
                gone = qvx_qdb_kdel_ex(database_, high, low) == 0 && keyGone(database_, high, low);
            }
            // Without keep the savepoint goes out of scope at the end of this call, and what was
            // deleted of the entry comes back.
            if (gone && whole)
                whole->keep();
        } catch (const qvx::q::StorageError&) {
            gone = false;  // the deletion could not even begin
        }
        (gone ? deleted : failed) << item->text(0).simplified();
    };
    // A std::function, because the lambda calls itself for nested groups such as the envelopes. It
    // hands on the children of an item but not the item itself, so top-level items need the extra
    // step below.
    const std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
        for (int index = 0; index < item->childCount(); ++index) {
            visit(item->child(index));
            remove(item->child(index));
        }
    };
    for (int index = 0; index < tree_->topLevelItemCount(); ++index) {
        QTreeWidgetItem* top = tree_->topLevelItem(index);
        visit(top);
        if (top->text(0) == tr("Superposition Commands"))
            remove(top);
    }
    // A deletion is only done once it is in the file. A commit that fails (another program reading the file, a
    // file removed meanwhile) would leave the deletion pending for a later commit, so it is taken back and every
    // entry stays, as told.
    if (!deleted.isEmpty() && qvx_qdb_flush(database_) != 0) {
        takeBack(database_);
        // If four of five marked entries were deleted and the commit then fails, all five are
        // reported.
        failed << deleted;
    }
    return failed;
}

void Qdb_Dialog::slotAccept() {
    if (tree_->topLevelItemCount() == 0) {
        // Nothing is listed: the dialog is done only when that is because the database holds nothing to delete.
        if (listedWhole_)
            accept();
        return;
    }
    const int answer = QVX_QT_MessageBox::warning(
        this, tr("Warning"),
        tr("Please only delete obsolete data! Deleting data might cause an inconsistent database, e.g. if "
           "loadcases for later analysis are removed.") +
            "\n" + tr("Do you want to continue?"),
        QMessageBox::Yes, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // What was written before is committed first, so that a deletion the file does not take can be taken back
    // alone.
    if (qvx_qdb_use(database_, in_use) != 0 || qvx_qdb_flush(database_) != 0) {
        QVX_QT_MessageBox::warning(this, tr("Warning"),
                                   tr("The database could not be taken for the deletion; nothing was deleted."),
                                   QMessageBox::Ok);
        return;
    }
    const QStringList failed = deleteChecked();
    if (failed.isEmpty()) {
        accept();
        return;
    }
    QVX_QT_MessageBox::warning(this, tr("Warning"),
                               tr("These entries could not be deleted:\n%1").arg(failed.join('\n')), QMessageBox::Ok);
    // addEntries appends to the tree, so the old items have to go first. Entries that could not be
    // deleted come back unchecked, the deleted ones are no longer listed, and the dialog stays
    // open.
    tree_->clear();
    fillTree();
}

// Cancelling the file choice leaves the current database and its tree as they are. Otherwise the
// old database is let go before the new one is opened, so if the new file cannot be opened the
// dialog stays empty with OK disabled.
void Qdb_Dialog::slotChooseQdb() {
    const QString file = QFileDialog::getOpenFileName(nullptr, tr("Open file"), ".", tr("Files ( *.qdb )"));
    if (file.isEmpty()) {
        QVX_QT_MessageBox::warning(this, tr("Warning"), tr("No file chosen"), QString(), QString(), QString(), 0, -1);
        return;
    }
    if (database_ != no_database) {
        qvx_qdb_use(database_, released);
        qvx_qdb_close(database_);
        // Marks the handle as gone, so that the destructor does not release and close it a second
        // time.
        database_ = no_database;
    }
    tree_->clear();
    databaseLabel_->setText(tr("Database:    %1").arg(file));
    ownsDatabase_ = true;
    openFile(file);
}

// Blocks until the dialog is closed and returns the QDialog result: accepted after a deletion
// without failures or when there was nothing to delete, otherwise rejected. The database opened
// for the dialog is closed when the dialog goes out of scope.
int qvx_h_qdb_clean_dialog(QWidget* parent, const QString& file) {
    Qdb_Dialog dialog(parent, file);
    return dialog.exec();
}

int qvx_h_qdb_clean_dialog(QWidget* parent, int database) {
    Qdb_Dialog dialog(parent, database);
    return dialog.exec();
}
