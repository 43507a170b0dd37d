/*
 * Edits a summary file: the left tree shows the plans of one project database, the right tree the
 * databases and plans of the summary, and plans are copied from left to right. Each tree has a
 * table of PLAN beside it, and each row keeps the index of its entry, so rows and tables must be
 * changed together. OnInitDialog reads the file and remembers its digest; edits work on the trees
 * and tables only. OnOK builds the content from the right tree and writes it, if something was
 * changed, to the file reached at the start.
 */
#include "project/summary_dialog.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "project/project_db_link.h"
#include "project/sideways_line.h"
#include "project/summary_file.h"
#include "qvx/project/project_db.h"
#include "qvx/qt/int_edit.h"
#include "qvx/qt/save_file.h"
#include "qvx/t/user_dialogs.h"
#include "reader/value_limits.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"

namespace {

constexpr int problemsText = 226;
constexpr int errorText = 227;
constexpr int openingText = 228;
constexpr int databaseUnreadable = 289;
constexpr int unreadableKeptText = 149;
constexpr int writtenMeanwhileText = 201;
// These two control numbers also serve as the button ids in display_, which is how planNumbers
// tells the choices apart.
constexpr int planNumberChoice = 1154;
constexpr int steelListChoice = 1155;

QString controlName(int number) { return QStringLiteral("ctl_%1").arg(number); }

template <class Widget, class... Arguments>
Widget* makeControl(int number, Arguments&&... arguments) {
    auto* made = new Widget(std::forward<Arguments>(arguments)...);
    made->setObjectName(controlName(number));
    return made;
}

void showMessage(const QString& text) { qvx_t_userDialogs().message(text, QVX_T_UserDialogs::Ok); }

QTreeWidget* makeTree(int number) {
    auto* tree = makeControl<QTreeWidget>(number);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    return tree;
}

}  // namespace

CSummendatei::CSummendatei(const QString& path, bool planNumbers, QWidget* parent)
    : QVX_QT_Dialog(parent, "kolt_summary_file", true), m_strPath(path) {
    setWindowTitle(QStringLiteral("Arrange summary file"));
    buildLayout();
    // Checking a button from code sends no idClicked, so relabel does not run here; the trees are
    // still empty and later rows take their label from this choice.
    display_->button(planNumbers ? planNumberChoice : steelListChoice)->setChecked(true);
}

// Creates the controls, lays them out and connects them. The connections come last, when the
// controls they use exist. Controls made without a parent get the dialog as theirs when their
// layout is set.
void CSummendatei::buildLayout() {
    planTree_ = makeTree(1136);
    // A double click on a database row takes over all its plans, so it must not also fold or
    // unfold the row.
    planTree_->setExpandsOnDoubleClick(false);
    summaryTree_ = makeTree(1137);
    databasePath_ = makeControl<QLabel>(1141);
    summaryPath_ = makeControl<QLabel>(1142);
    // Paths the user named: a "<i>" in them is no markup.
    for (QLabel* path : {databasePath_, summaryPath_})
        path->setTextFormat(Qt::PlainText);
    dbNumber_ = makeControl<QLabel>(1153, QStringLiteral("Project number"));
    dbTitle_ = makeControl<QLabel>(1068, QStringLiteral("Title of the project"));
    dbClient_ = makeControl<QLabel>(1069, QStringLiteral("Client name"));
    // The database's project number, title and client are the user's texts, never markup.
    for (QLabel* head : {dbNumber_, dbTitle_, dbClient_})
        head->setTextFormat(Qt::PlainText);
    number_ = makeControl<QLineEdit>(1149);
    title_ = makeControl<QLineEdit>(1150);
    client_ = makeControl<QLineEdit>(1157);
    copies_ = makeControl<QLineEdit>(1146);
    auto* copiesRange = new IntEditValidator(copies_);
    copiesRange->setRange(0, kolt::mostPlanCopies);
    copies_->setValidator(copiesRange);
    const auto button = [this](int number, const char* text, auto slot) {
        auto* made = makeControl<QPushButton>(number, QString::fromUtf8(text));
        connect(made, &QPushButton::clicked, this, slot);
        return made;
    };

    auto* head = new QGridLayout;
    // Each row ties a database text to the summary field it can be copied into: shown label,
    // number of the copy button, edit field and the member holding the database's text.
    const std::tuple<QLabel*, int, QLineEdit*, QString*> rows[] = {
        {dbNumber_, 1151, number_, &m_strDbNumber},
        {dbTitle_, 1152, title_, &m_strDbTitle},
        {dbClient_, 1156, client_, &m_strDbClient},
    };
    int row = 0;
    for (const auto& [shown, copyButton, edit, value] : rows) {
        head->addWidget(new SidewaysLine(shown), row, 0);
        // The slot outlives this loop, so it holds plain pointers by value. It reads the member at
        // the time of the click and thus gets the head of the database opened by then, not the
        // text at build time.
        QLineEdit* target = edit;
        const QString* source = value;
        QPushButton* copy = button(copyButton, ">", [this, target, source] {
            target->setText(*source);
            setChanged();
        });
        copy->setFixedWidth(copy->fontMetrics().horizontalAdvance(QStringLiteral(" > ")) * 2);
        head->addWidget(copy, row, 1);
        head->addWidget(edit, row, 2);
        // textEdited reports typing only. ReadSummaryFile can therefore fill the fields without
        // marking a change, while the copy button above has to call setChanged itself.
        connect(edit, &QLineEdit::textEdited, this, [this] { setChanged(); });
        ++row;
    }

    auto* choice = new QGroupBox(QStringLiteral("Drawings"));
    auto* choiceLayout = new QHBoxLayout(choice);
    display_ = new QButtonGroup(this);
    for (const auto& [number, text] : {std::pair{planNumberChoice, "Plan number"},
                                       std::pair{steelListChoice, "Titel of the schedule"}}) {
        auto* radio = makeControl<QRadioButton>(number, QString::fromUtf8(text));
        display_->addButton(radio, number);
        choiceLayout->addWidget(radio);
    }
    connect(display_, &QButtonGroup::idClicked, this, [this] { relabel(); });

    auto* left = new QVBoxLayout;
    left->addWidget(button(1139, "&Plan data base", &CSummendatei::OnPlanDatabase));
    left->addWidget(new SidewaysLine(databasePath_));
    left->addWidget(planTree_);
    left->addWidget(button(1134, "t&ake over", &CSummendatei::OnTakeOver));
    auto* right = new QVBoxLayout;
    right->addWidget(button(1140, "&Summary file", &CSummendatei::OnSummaryFile));
    right->addWidget(new SidewaysLine(summaryPath_));
    right->addWidget(summaryTree_);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(new QLabel(QStringLiteral("Number:")));
    copiesRow->addWidget(copies_);
    copiesRow->addWidget(button(1135, "&delete", &CSummendatei::OnDelete));
    right->addLayout(copiesRow);
    auto* trees = new QHBoxLayout;
    trees->addLayout(left);
    trees->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choice);
    buttons->addStretch();
    QPushButton* ok = button(1, "&OK", &CSummendatei::OnOK);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(button(2, "&Cancel", &QDialog::reject));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(trees);
    layout->addLayout(buttons);

    connect(planTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { onCheckChanged(item); });
    connect(planTree_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { onPlanDoubleClicked(item); });
    connect(summaryTree_, &QTreeWidget::currentItemChanged, this, [this] { onSummarySelected(); });
    connect(copies_, &QLineEdit::textEdited, this, [this] { onCopiesChanged(); });
    // Leaving the field repeats the call made while typing; onCopiesChanged drops it when the
    // number is already stored.
    connect(copies_, &QLineEdit::editingFinished, this, [this] { onCopiesChanged(); });
}

int CSummendatei::exec() {
    OnInitDialog();
    return QVX_QT_Dialog::exec();
}

// Must run before the dialog is shown, as exec does: it settles which file OK will write, and
// whether OK may write at all.
int CSummendatei::OnInitDialog() {
    m_bChanged = false;
    summaryPath_->setText(m_strPath);
    // A link to no file keeps the name, so that writing it is refused as it is, not made where the link points; so
    // does another user's link in a folder every user may write, which could name any file of this user's. The name
    // is followed as the system follows it, a ".." after a link to a folder included, and the summary read from the
    // file it reaches, so that OK writes the file that was read.
    writtenFile_ = qvx_qt_isLinkToNothing(m_strPath) ? QString()
                                                     : qvx_qt_fileOwnLinksReach(QDir().absoluteFilePath(m_strPath));
    // The digest is taken before the file is read. If another program writes between the two
    // steps, OK finds a different digest and asks, instead of replacing that content silently.
    readDigest_ = kolt::summaryFileDigest(writtenFile_.isEmpty() ? m_strPath : writtenFile_);
    // A path where no file exists yet does not count as unreadable, so a new summary can be made
    // there. Only an existing file that could not be read blocks writing in OnOK.
    unreadable_ = QFileInfo::exists(m_strPath) && !ReadSummaryFile(writtenFile_.isEmpty() ? m_strPath : writtenFile_);
    return 1;
}

bool CSummendatei::planNumbers() const { return display_->checkedId() == planNumberChoice; }

// With copies, a count of 3 gives "3x name" and a count of 0 gives "0x name"; a single plan shows
// the bare name. The left tree leaves the count out.
QString CSummendatei::label(const PLAN& plan, bool withCopies) const {
    const QString name = planNumbers() ? plan.planNumber : plan.steelListName;
    return withCopies && plan.count != 1 ? QString::number(plan.count) + "x " + name : name;
}

// Finds the table entry of a row, choosing the table by the tree the row stands in. A row without
// a stored index reads as 0 and would answer with the first entry, so every insertion has to store
// the index. The pointer holds only until that table grows or is replaced.
PLAN* CSummendatei::entry(QTreeWidgetItem* item) {
    if (!item) return nullptr;
    std::vector<PLAN>& table = item->treeWidget() == planTree_ ? m_aPlanDb : m_aSummary;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(index)] : nullptr;
}

// A database row has its entry in the same table as the plans. Its path is kept in drawingName,
// where OnOK takes it from, and the last value marks it as a database.
PLAN CSummendatei::databaseEntry(const QString& path, QTreeWidgetItem* item) {
    return {1, QString(), QString(), path, item, true};
}

// Inserts behind the rows that compare equal or lower without regard to case: "B" goes between "a"
// and "C", a second "b" after the first. The comparison is by text, so "10x" stands before "2x".
// The caller must store the table index in the new row.
QTreeWidgetItem* CSummendatei::insertSorted(QTreeWidgetItem* parent, const QString& text) {
    int at = 0;
    while (at < parent->childCount() && parent->child(at)->text(0).compare(text, Qt::CaseInsensitive) <= 0) ++at;
    auto* item = new QTreeWidgetItem(QStringList{text});
    parent->insertChild(at, item);
    return item;
}

// Returns the row of this database, adding it with its entry at the end if there is none. Paths
// are compared exactly, so another spelling of the same path gets its own row.
QTreeWidgetItem* CSummendatei::summaryDatabase(const QString& path) {
    for (int at = 0; at < summaryTree_->topLevelItemCount(); ++at)
        if (summaryTree_->topLevelItem(at)->text(0) == path) return summaryTree_->topLevelItem(at);
    auto* item = new QTreeWidgetItem(summaryTree_, QStringList{path});
    item->setData(0, Qt::UserRole, static_cast<int>(m_aSummary.size()));
    m_aSummary.push_back(databaseEntry(path, item));
    return item;
}

void CSummendatei::addPlan(QTreeWidgetItem* database, const PLAN& plan) {
    // A plan already under the database is not taken twice, whatever its copies. Its steel list tells it apart, not
    // its label: the lists of one drawing share its plan number, which would leave all but the first out.
    for (int at = 0; at < database->childCount(); ++at) {
        const PLAN* known = entry(database->child(at));
        if (known && known->steelListName == plan.steelListName && known->drawingName == plan.drawingName) return;
    }
    QTreeWidgetItem* item = insertSorted(database, label(plan, true));
    // The index is the table's size before the append, which is where push_back puts the entry.
    // The copied plan still points to its row in the other tree, so the item is replaced as well.
    item->setData(0, Qt::UserRole, static_cast<int>(m_aSummary.size()));
    m_aSummary.push_back(plan);
    m_aSummary.back().item = item;
}

void CSummendatei::OnPlanDatabase() {
    QVX_T_FileRequest request;
    request.kind = QVX_T_FileRequest::Open;
    request.filter = QStringLiteral("Projektdatei (*.mdb)|*.mdb||");
    request.defaultExtension = QStringLiteral("mdb");
    request.fileName = QVX_KoltGlobals::instance()->currentProjectFile;
    request.title = QStringLiteral("Projektdatei");
    planTree_->clear();
    const QStringList chosen = qvx_t_userDialogs().chooseFiles(request);
    if (!chosen.isEmpty()) openPlanDatabase(chosen.first());
}

// Replaces the left tree and its table by the plans of one database. The database row is always
// entry 0; when reading fails it stays, with no plans below it.
void CSummendatei::openPlanDatabase(const QString& path) {
    // Setting flags, check states and indexes would send itemChanged for every row; the tree is
    // silenced until it is filled.
    const QSignalBlocker quiet(planTree_);
    planTree_->clear();
    m_aPlanDb.clear();
    databasePath_->setText(path);
    auto* databaseItem = new QTreeWidgetItem(planTree_, QStringList{path});
    databaseItem->setFlags(databaseItem->flags() | Qt::ItemIsUserCheckable);
    databaseItem->setCheckState(0, Qt::Unchecked);
    databaseItem->setData(0, Qt::UserRole, 0);
    m_aPlanDb.push_back(databaseEntry(path, databaseItem));
    CProjectDbLink link(path);
    QStringList drawings;
    // A file that is no project database, a damaged one or one another program holds answers no drawing list.
    if (!link.IsOpen() || !link.database().getDwgNames(drawings)) {
        showMessage(koltMessage(databaseUnreadable, path));
        return;
    }
    QVX_CProjectDB& database = link.database();
    // The plans are shown once all are read: a database that fails a read part way cannot be read either.
    std::vector<PLAN> plans;
    for (const QString& name : drawings) {
        const int drawingId = database.getDwgId(name);
        QStringList handles;
        QVX_CDrawingData drawing;
        QStringList lists;
        // A drawing without layouts counts as read. Otherwise both the data of its first layout's
        // plan and its steel list names must be answered, and a failure of either gives up the
        // whole database.
        const bool read = database.getLayoutHandles(drawingId, handles) &&
                          (handles.isEmpty() ||
                           (database.getDrawingData(database.getPlanId(drawingId, handles.first()), drawing) &&
                            database.getKOLTNames(drawingId, lists)));
        if (!read) {
            showMessage(koltMessage(databaseUnreadable, path));
            return;
        }
        // A drawing without plans has no record to read its plan number from.
        if (handles.isEmpty()) continue;
        // One entry is made per steel list: a drawing with three lists gives three rows that share
        // a plan number and differ in the list name.
        for (const QString& list : lists) plans.push_back(PLAN{1, drawing.getPlanBez(), list, name, nullptr});
    }
    QVX_CProjectData head;
    if (database.getProjectData(head) && !head.getNumber().isEmpty()) {
        m_strDbNumber = head.getNumber();
        m_strDbTitle = head.getDescription();
        m_strDbClient = head.getOwner();
        dbNumber_->setText(m_strDbNumber);
        dbTitle_->setText(m_strDbTitle);
        dbClient_->setText(m_strDbClient);
    }
    for (const PLAN& plan : plans) {
        QTreeWidgetItem* item = insertSorted(databaseItem, label(plan, false));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, static_cast<int>(m_aPlanDb.size()));
        m_aPlanDb.push_back(plan);
        m_aPlanDb.back().item = item;
    }
    databaseItem->setExpanded(true);
}

// Passes the check mark of a database on to its plans. Each of those changes calls this again for
// the plan, which returns at once because it has a parent. Nothing goes upwards: unchecking one
// plan leaves the database checked.
void CSummendatei::onCheckChanged(QTreeWidgetItem* item) {
    if (item->parent()) return;
    for (int at = 0; at < item->childCount(); ++at) item->child(at)->setCheckState(0, item->checkState(0));
}

// Takes the checked plans, not the selected ones. The database is entered in the summary even when
// none of its plans is checked.
void CSummendatei::OnTakeOver() {
    QTreeWidgetItem* source = planTree_->topLevelItem(0);
    if (!source) return;
    QTreeWidgetItem* database = summaryDatabase(source->text(0));
    for (int at = 0; at < source->childCount(); ++at) {
        QTreeWidgetItem* child = source->child(at);
        // The plan lies in the left table while addPlan appends to the right one, so the pointer
        // stays valid during the append.
        if (const PLAN* plan = entry(child); plan && child->checkState(0) == Qt::Checked) addPlan(database, *plan);
    }
    database->setExpanded(true);
    setChanged();
}

// A plan is added to what the summary has for its database. A database replaces its summary entry
// as a whole, so copies set there before are gone and its plans start again with one each.
void CSummendatei::onPlanDoubleClicked(QTreeWidgetItem* item) {
    if (QTreeWidgetItem* parent = item->parent()) {
        QTreeWidgetItem* database = summaryDatabase(parent->text(0));
        if (const PLAN* plan = entry(item)) addPlan(database, *plan);
        database->setExpanded(true);
    } else {
        // Runs backwards, so that removing a row does not shift those still to be checked.
        for (int at = summaryTree_->topLevelItemCount() - 1; at >= 0; --at)
            if (summaryTree_->topLevelItem(at)->text(0) == item->text(0)) delete summaryTree_->takeTopLevelItem(at);
        QTreeWidgetItem* database = summaryDatabase(item->text(0));
        item->setExpanded(false);
        for (int at = 0; at < item->childCount(); ++at)
            if (const PLAN* plan = entry(item->child(at))) addPlan(database, *plan);
        // The removed rows left their entries in the table. Until this call they only take up
        // places and the indexes of the other rows stay right; the rebuild drops them.
        rebuildSummaryTable();
    }
    setChanged();
}

// Shows the copies of the current plan. The field is emptied for a database row, for a plan
// standing at the top without a database, and when no row is current.
void CSummendatei::onSummarySelected() {
    QTreeWidgetItem* current = summaryTree_->currentItem();
    const PLAN* plan = current && current->parent() ? entry(current) : nullptr;
    const QSignalBlocker quiet(copies_);
    copies_->setText(plan ? QString::number(plan->count) : QString());
}

void CSummendatei::onCopiesChanged() {
    QTreeWidgetItem* current = summaryTree_->currentItem();
    PLAN* plan = current && current->parent() ? entry(current) : nullptr;
    if (!plan) return;
    // Text that is no number, an empty field included, reads as 0, so clearing the field sets the
    // plan to 0 copies until a number is typed.
    const int copies = copies_->text().toInt();
    if (copies == plan->count) return;
    plan->count = copies;
    current->setText(0, label(*plan, true));
    setChanged();
}

void CSummendatei::OnDelete() {
    const QList<QTreeWidgetItem*> selected = summaryTree_->selectedItems();
    // Without a selection nothing is deleted.
    if (selected.isEmpty()) return;
    // Deleting a database row deletes the plan rows below it too. Their entries go with the
    // rebuild that follows.
    delete selected.first();
    rebuildSummaryTable();
    setChanged();
}

// Builds the table anew in the order of the tree, each database followed by its plans, and numbers
// the rows to match. Needed after rows were removed, since the entries are found by index.
void CSummendatei::rebuildSummaryTable() {
    std::vector<PLAN> table;
    const auto take = [&](QTreeWidgetItem* item) {
        if (const PLAN* plan = entry(item)) table.push_back(*plan);
        else table.push_back(databaseEntry(item->text(0), item));
        table.back().item = item;
    };
    for (int at = 0; at < summaryTree_->topLevelItemCount(); ++at) {
        QTreeWidgetItem* database = summaryTree_->topLevelItem(at);
        take(database);
        for (int child = 0; child < database->childCount(); ++child) take(database->child(child));
    }
    // The rows are numbered only after the new table is in place: while it is being collected,
    // entry still needs the old indexes and the old table.
    m_aSummary = std::move(table);
    for (std::size_t index = 0; index < m_aSummary.size(); ++index)
        m_aSummary[index].item->setData(0, Qt::UserRole, static_cast<int>(index));
    // The tree names no new current item where the current one went with its database.
    onSummarySelected();
}

// Renames the plan rows after the other display was chosen. Database rows show their path in both
// displays, so only their children are touched, and the copies appear in the summary tree only.
void CSummendatei::relabel() {
    for (QTreeWidget* tree : {planTree_, summaryTree_})
        for (int at = 0; at < tree->topLevelItemCount(); ++at) {
            QTreeWidgetItem* database = tree->topLevelItem(at);
            for (int child = 0; child < database->childCount(); ++child)
                if (const PLAN* plan = entry(database->child(child)))
                    database->child(child)->setText(0, label(*plan, tree == summaryTree_));
        }
}

// Loads another summary into the dialog without changing the file OK writes: m_strPath and
// writtenFile_ stay as they are, and OnOK shows the dialog's own path again.
void CSummendatei::OnSummaryFile() {
    QVX_T_FileRequest request;
    request.kind = QVX_T_FileRequest::Open;
    request.filter = QStringLiteral("Summendatei (*.sum)|*.sum||");
    request.defaultExtension = QStringLiteral("sum");
    request.title = QStringLiteral("Summendatei");
    const QStringList chosen = qvx_t_userDialogs().chooseFiles(request);
    if (chosen.isEmpty()) return;
    summaryPath_->setText(chosen.first());
    // Another file's summary shown is what OK writes into the dialog's own file, as any change made here.
    const QString written = writtenFile_.isEmpty() ? m_strPath : writtenFile_;
    // Canonical paths see through links and relative parts, so reading the dialog's own file again
    // marks no change. If that file does not exist yet, its canonical path is empty and differs
    // from the chosen one, so the loaded content gets written.
    if (ReadSummaryFile(chosen.first()) &&
        QFileInfo(chosen.first()).canonicalFilePath() != QFileInfo(written).canonicalFilePath())
        setChanged();
}

// Fills the right tree and the head fields from the records in file order; a database record opens
// the group for the plans after it. False means that the file could not be read, and the user has
// been told.
bool CSummendatei::ReadSummaryFile(const QString& path) {
    const std::optional<std::vector<kolt::SummaryRecord>> records = kolt::readSummaryRecords(path);
    // What the dialog shows stays where the file is no summary: emptied, it would be written on OK.
    if (!records) {
        showMessage(koltString(errorText) + " " + koltString(openingText) + ": " + kolt::controlsAsBlanks(path));
        return false;
    }
    summaryTree_->clear();
    m_aSummary.clear();
    QTreeWidgetItem* database = nullptr;
    for (const kolt::SummaryRecord& record : *records) {
        using Kind = kolt::SummaryRecord::Kind;
        switch (record.kind) {
            case Kind::database:
                database = new QTreeWidgetItem(summaryTree_, QStringList{record.text});
                database->setData(0, Qt::UserRole, static_cast<int>(m_aSummary.size()));
                m_aSummary.push_back(databaseEntry(record.text, database));
                break;
            case Kind::plan: {
                const kolt::SummaryPlan& read = record.plan;
                const PLAN plan{read.count, read.planNumber, read.steelListName, read.drawingName, nullptr};
                // Plans are sorted in below their database, so a later OK writes them in the order
                // of the tree, which can differ from the order in the file.
                QTreeWidgetItem* item = database ? insertSorted(database, label(plan, true))
                                                 : new QTreeWidgetItem(summaryTree_, QStringList{label(plan, true)});
                item->setData(0, Qt::UserRole, static_cast<int>(m_aSummary.size()));
                m_aSummary.push_back(plan);
                m_aSummary.back().item = item;
                if (database) database->setExpanded(true);
                break;
            }
            case Kind::projectTitle:
                title_->setText(record.text);
                break;
            case Kind::projectNumber:
                number_->setText(record.text);
                break;
            case Kind::clientName:
                client_->setText(record.text);
                break;
        }
    }
    return true;
}

// Closes the dialog at once when nothing was changed, without touching the file. Otherwise the
// dialog closes only after a successful write; each refusal or failure returns with the edits
// still shown.
void CSummendatei::OnOK() {
    if (!m_bChanged) {
        accept();
        return;
    }
    summaryPath_->setText(m_strPath);
    // What the file held never reached the dialog, so writing it would lose it.
    if (unreadable_) {
        showMessage(koltString(problemsText) + ": " + kolt::controlsAsBlanks(m_strPath) + ", " + koltString(errorText) +
                    ": " + koltString(unreadableKeptText));
        return;
    }
    kolt::SummaryContent content{title_->text(), number_->text(), client_->text(), {}};
    for (int at = 0; at < summaryTree_->topLevelItemCount(); ++at) {
        QTreeWidgetItem* databaseItem = summaryTree_->topLevelItem(at);
        const PLAN* database = entry(databaseItem);
        // A plan read before the file's first database stands at the top without one; it is no database.
        if (database && !database->isDatabase) continue;
        kolt::SummaryDatabase written{database ? database->drawingName : databaseItem->text(0), {}};
        for (int child = 0; child < databaseItem->childCount(); ++child)
            if (const PLAN* plan = entry(databaseItem->child(child)))
                written.plans.push_back(
                    {plan->count, QString::number(plan->count), plan->drawingName, plan->steelListName, plan->planNumber});
        content.databases.push_back(std::move(written));
    }
    const QString written = writtenFile_.isEmpty() ? m_strPath : writtenFile_;
    // A differing digest means that the file changed since the dialog read it. The user is asked
    // before that content is replaced; any answer but OK returns to the dialog with nothing
    // written.
    if (kolt::summaryFileDigest(written) != readDigest_ &&
        qvx_t_userDialogs().message(koltMessage(writtenMeanwhileText, kolt::controlsAsBlanks(m_strPath)),
                                    QVX_T_UserDialogs::OkCancel) != QVX_T_UserDialogs::Accepted)
        return;
    // An empty text means that the file was written; otherwise it is the reason shown to the user.
    const QString failure = kolt::writeSummaryFile(written, content);
    if (!failure.isEmpty()) {
        showMessage(koltString(problemsText) + ": " + kolt::controlsAsBlanks(m_strPath) + ", " + koltString(errorText) +
                    ": " + kolt::controlsAsBlanks(failure));
        return;
    }
    accept();
}

// Runs the dialog and keeps the chosen display for the next time, in the settings and in the ini
// file, only if the dialog was accepted and the choice differs. The result is 1 after a cancel
// too.
int RunSummaryFileDialog(CKoltDoc*, const QString& path) {
    KoltModuleSettings& settings = koltModuleSettings();
    CSummendatei dialog(path, settings.summaryPlanDisplay != 0);
    if (dialog.exec() == QDialog::Accepted && dialog.planNumbers() != (settings.summaryPlanDisplay != 0)) {
        settings.summaryPlanDisplay = dialog.planNumbers() ? 1 : 0;
        writeIniString(QStringLiteral("Optionen/Options"), QStringLiteral("SummenPlananzeige/SummaryPlanDisplay"),
                       QString::number(settings.summaryPlanDisplay), QVX_KoltGlobals::instance()->moduleIni);
    }
    return 1;
}
