// The shared action table, the making of actions and the commands that they carry out.

#include <qvx/qt/about.h>
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/desktop_links.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/signal_mapper.h>
#include <qvx/qt/task_bar.h>
#include <qvx/t/actions.h>
#include <qvx/t/environment.h>
#include <qvx/t/environment_dialogs.h>
#include <qvx/t/log_help_chooser.h>
#include <qvx/t/page_layout.h>
#include <qvx/t/program_starts.h>
#include <qvx/t/string.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QUrl>
#include <vector>

#include "actions_private.h"

// Holds the table of shared commands, makes an action from a row when it is first asked for and
// carries out the command when it is triggered. Triggers run through the signal mapper to
// activate, which sorts window and section numbers from plain commands; carryOut then acts on the
// current document, handing database viewers to startOnDatabase and leftover numbers to
// windowCommand. The private data remembers the actions made and the section menu last shown. A
// row's number may be negative, which puts the action into the MDI group unless it falls in the
// program range; its absolute value is the number used elsewhere.
const QVX_T_QuorvexActions::ACTIONS QVX_T_QuorvexActions::actions[] = {
    {1, -1, QT_TR_NOOP("&Exit"), nullptr, nullptr, int(Qt::ALT) | int(Qt::Key_F4)},
    {21, 2005, QT_TR_NOOP("E&xplorer"), nullptr, nullptr, 0},
    {22, 2004, QT_TR_NOOP("C&ommand Shell"), nullptr, nullptr, 0},
    {-23, 2006, QT_TR_NOOP("&Archive..."), nullptr, nullptr, 0},
    {-24, 2007, QT_TR_NOOP("&Clean..."), nullptr, nullptr, 0},
    {-31, 1006, QT_TR_NOOP("&Print..."), nullptr, nullptr, int(Qt::CTRL) | int(Qt::Key_P)},
    {-32, 1007, QT_TR_NOOP("Print Pre&view..."), nullptr, nullptr, 0},
    {33, -1, QT_TR_NOOP("Printer Set&up..."), nullptr, nullptr, 0},
    {34, -1, QT_TR_NOOP("Pa&ge Setup..."), nullptr, nullptr, 0},
    {-114, 15, QT_TR_NOOP("&Calculate"), nullptr, nullptr, Qt::Key_F12},
    {-103, 3, QT_TR_NOOP("Text Editor"), nullptr, nullptr, 0},
    {-105, 2, QT_TR_NOOP("&System Visualisation"), QT_TR_NOOP("System Visualisation"), nullptr, 0},
    {-155, 2, QT_TR_NOOP("&System Visualisation"), QT_TR_NOOP("System Visualisation"), nullptr, 0},
    {-112, 18, QT_TR_NOOP("Tallos"), nullptr, nullptr, 0},
    {-118, 20, QT_TR_NOOP("Tallos"), nullptr, nullptr, 0},
    {-106, 6, QT_TR_NOOP("VelMORA"), nullptr, nullptr, 0},
    {-156, 6, QT_TR_NOOP("VelMORA"), nullptr, nullptr, 0},
    {-108, 7, QT_TR_NOOP("Report Browser"), nullptr, nullptr, 0},
    {-109, -1, QT_TR_NOOP("Database &Information"), nullptr, nullptr, 0},
    {-116, -1, QT_TR_NOOP("Database &Backup..."), nullptr, nullptr, 0},
    {-117, 2123, QT_TR_NOOP("Database &Clean..."), nullptr, nullptr, 0},
    {-110, -1, QT_TR_NOOP("&Clean Locks"), nullptr, nullptr, 0},
    {-111, 11, QT_TR_NOOP("&Export to DAT..."), nullptr, nullptr, 0},
    {201, 2071, QT_TR_NOOP("Global &Options..."), nullptr, nullptr, 0},
    {203, 2071, QT_TR_NOOP("&Project Options..."), nullptr, nullptr, 0},
    {204, 2069, QT_TR_NOOP("&User Options..."), nullptr, nullptr, 0},
    {205, -1, QT_TR_NOOP("&IFC Import/Export..."), nullptr, nullptr, 0},
    {301, -1, QT_TR_NOOP("Documentation..."), nullptr, nullptr, 0},
    {302, -1, QT_TR_NOOP("Log Files..."), nullptr, nullptr, 0},
    {314, -1, QT_TR_NOOP("Verification Manual - Design"), nullptr, nullptr, 0},
    {316, -1, QT_TR_NOOP("Verification Manual - Mechanical"), nullptr, nullptr, 0},
    {315, -1, QT_TR_NOOP("Basics Manual"), nullptr, nullptr, 0},
    {304, 2068, QT_TR_NOOP("Quorvex Support Wizard..."), nullptr, nullptr, 0},
    {310, 2067, QT_TR_NOOP("Quorvex Lumesk"), nullptr, nullptr, 0},
    {311, 2078, QT_TR_NOOP("Start Up Window"), nullptr, nullptr, 0},
    {317, 0, QT_TR_NOOP("Quorvex Tutorials"), nullptr, nullptr, 0},
    {305, -1, QT_TR_NOOP("Diagnosis..."), nullptr, nullptr, 0},
    {313, -1, QT_TR_NOOP("Associate Quorvex file extensions"), nullptr, nullptr, 0},
    {-309, 21, QT_TR_NOOP("Remote Support Session"), nullptr, nullptr, 0},
    {307, -1, QT_TR_NOOP("Info About..."), nullptr, nullptr, 0},
    {-401, 1201, QT_TR_NOOP("&Cascade"), nullptr, nullptr, 0},
    {-402, 1202, QT_TR_NOOP("Arrange &vertical"), nullptr, nullptr, 0},
    {-403, 1203, QT_TR_NOOP("Arrange &horizontal"), nullptr, nullptr, 0},
    {-404, 1204, QT_TR_NOOP("Close"), nullptr, nullptr, 0},
    {-405, 1005, QT_TR_NOOP("Close all"), nullptr, nullptr, 0},
    {501, 1008, QT_TR_NOOP("CS - View"), nullptr, nullptr, 0},
    {502, 1009, QT_TR_NOOP("XZ - View"), nullptr, nullptr, 0},
    {503, 1010, QT_TR_NOOP("YZ - View"), nullptr, nullptr, 0},
    {504, 1011, QT_TR_NOOP("XY - View"), nullptr, nullptr, 0},
    {505, 1012, QT_TR_NOOP("3D - View"), nullptr, nullptr, 0},
    {506, 1013, QT_TR_NOOP("Perspective"), nullptr, nullptr, 0},
    {507, 2031, QT_TR_NOOP("Zoom - Border"), nullptr, nullptr, 0},
    {0, -1, nullptr, nullptr, nullptr, 0},
};

namespace qvx_t_actions {

// Accepts either sign, so 23 and -23 both find the row written as -23. The row with number 0 ends
// the search and must stay last; for an unknown number, and for 0 itself, the result is null.
const QVX_T_QuorvexActions::ACTIONS* find_action(int number) {
    for (const auto* row = QVX_T_QuorvexActions::actions; row->number != 0; ++row)
        if (row->number == number || row->number == -number)
            return row;
    return nullptr;
}

// Gives null for a null parent and for a widget of another class, so callers test the result
// before using it.
QVX_QT_MainWindow* main_window(QWidget* parent) {
    return dynamic_cast<QVX_QT_MainWindow*>(parent);
}

// Pads to at least four digits: 12 gives "section_0012.qdb". The section menu compares file names
// with this result, so a change of the format also changes which files it lists.
QString section_file_name(int section) {
    return QStringLiteral("section_%1.qdb").arg(section, 4, 10, QLatin1Char('0'));
}

// Only the last suffix is dropped: "/work/hall.v2.dat" with section 3 gives
// "/work/hall.v2_sections/section_0003.qdb". The section menu puts together the same folder name
// on its own, so both have to change together.
QString section_database(const QString& document, int section) {
    const QFileInfo file(document);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("_sections/") +
           section_file_name(section);
}

}  // namespace qvx_t_actions

using namespace qvx_t_actions;

namespace {

constexpr int icon_size = 16;
// Both ends belong to the range; an action whose number lies in it joins the executables group in
// newAction, whatever the sign of its row.
constexpr int first_program_action = 100;
constexpr int last_program_action = 199;

// The document's names are the user's, given on this system: a "\" in them is a character of the name.
QString with_extension(const QString& name, const char* extension) {
    return qvx_qt_changeExtension(name, QString::fromLatin1(extension), qvx_qt_as_written);
}

// Opens an address of the build; nothing when the build names none.
void open_address(const char* address) {
    if (qstrlen(address) > 0)
        qvx_qt_openOnDesktop(QUrl(QString::fromUtf8(address)));
}

// Starts the program; one that could not be started is named, so that the command does not end unseen.
void start_or_name(const QString& program, const QStringList& arguments) {
    // A result of 0 is taken as a failed start.
    if (GetQuorvex()->Execute(program, arguments) == 0)
        qvx_qt_errorNotExist(program, true);
}

// The name is searched for first and opened as SearchFile leaves it; if the search fails, the user
// is told which file is missing.
void open_manual(const char* file) {
    QString name = QString::fromLatin1(file);
    if (GetQuorvex()->SearchFile(name, false, false))
        qvx_qt_executeAcrobat(name, 1);
    else
        qvx_qt_errorNotExist(name, true);
}

}  // namespace

QVX_T_QuorvexActions::QVX_T_QuorvexActions(int childId, QWidget* parent, const char* name)
    : QObject(parent), d(std::make_unique<Private>()) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    d->child_id = childId;
    d->parent = parent;
    // The mapper and both groups are made before any action, since newAction uses them without
    // testing for null.
    d->mapper = new QVX_QT_SignalMapper(parent, "qvxact_mapper");
    d->mdi_actions = new QVX_QT_ActionGroup(parent, "qvxact_mdis");
    // Action groups are exclusive by default; here they only gather actions, so checking one must
    // not uncheck another.
    d->mdi_actions->setExclusive(false);
    d->executables = new QVX_QT_ActionGroup(parent, "qvxact_executables");
    d->executables->setExclusive(false);
    connect(d->mapper, &QSignalMapper::mappedInt, this, &QVX_T_QuorvexActions::activate);
}

// The mapper is a child of the parent widget and would otherwise outlive this object. The actions
// stay with the widget, but those that went through the mapper no longer trigger anything here.
QVX_T_QuorvexActions::~QVX_T_QuorvexActions() {
    delete d->mapper;
}

// Empty when the parent is not a main window as well as when the window has no file, so the
// commands treat both cases alike.
QString QVX_T_QuorvexActions::document() const {
    QVX_QT_MainWindow* window = main_window(d->parent);
    return window ? window->getFileName() : QString();
}

// Returns the action already made for the number, if there is one; the flags then have no effect,
// because they count only when the action is made. An unknown number gives null.
QVX_QT_Action* QVX_T_QuorvexActions::newAction(int number, int flags) {
    const ACTIONS* row = find_action(number);
    if (!row)
        return nullptr;
    const int key = std::abs(row->number);
    if (QVX_QT_Action* made = d->made(key))
        return made;
    // The object name is built from the untranslated text, so it stays the same in every language;
    // it keeps the "&" of the text, as in "qvxact_&Exit".
    const QByteArray name = QByteArray("qvxact_") + row->text;
    QString text = tr(row->text);
    if (text.contains(QLatin1Char('%'))) {
        const QString application = d->app_name.isEmpty()
                                        ? QFileInfo(QCoreApplication::applicationFilePath()).baseName().toUpper()
                                        : d->app_name;
        text = text.arg(application, 0, QLatin1Char(' '));
    }
    auto* action = new QVX_QT_Action(text, d->parent, name.constData());
    if (row->toolTip)
        action->setToolTip(tr(row->toolTip));
    if (row->statusTip)
        action->setStatusTip(tr(row->statusTip));
    // Only -1 stands for no icon; 0 is passed on as an icon number, as in the row of number 317.
    if (row->icon != -1)
        action->setIcon(qvx_qt_icon(row->icon, icon_size));
    if (!(flags & NoShortcut) && row->shortcut)
        action->setShortcut(QKeySequence(row->shortcut));
    // Qt keeps an action in one group at a time: a program action stands in the executables group.
    if (key >= first_program_action && key <= last_program_action)
        d->executables->addAction(action);
    else if (row->number < 0)
        d->mdi_actions->addAction(action);
    // Only actions with a shortcut are given to the window's collector, under the child id that is
    // set at this moment. NotCollected keeps the shortcut on the action but leaves out this step.
    if (!(flags & (NoShortcut | NotCollected)) && row->shortcut)
        if (QVX_QT_MainWindow* window = main_window(d->parent))
            if (QVX_QT_Collector* collector = window->getCollector())
                collector->addAction(action, d->child_id);
    if (!(flags & NotConnected)) {
        // Exit is connected straight to the application and bypasses activate, which has no
        // command for number 1. The mapper carries the positive key, as negative numbers would be
        // taken for windows.
        if (key == 1)
            connect(action, &QAction::triggered, qApp, &QApplication::closeAllWindows);
        else
            d->mapper->addAction(action, key);
    }
    d->record(key, action);
    return action;
}

// Turns false again when the program deletes the action, because the recorded pointer then reads
// null.
bool QVX_T_QuorvexActions::isActionUsed(int number) const {
    const ACTIONS* row = find_action(number);
    return row && d->made(std::abs(row->number));
}

// An action that is in another group leaves it when it is added here, as Qt keeps it in one group
// at a time; the same holds for addToMDIActions.
void QVX_T_QuorvexActions::addToExecutables(QVX_QT_Action* action) {
    d->executables->addAction(action);
}

void QVX_T_QuorvexActions::addToMDIActions(QVX_QT_Action* action) {
    d->mdi_actions->addAction(action);
}

QVX_QT_ActionGroup* QVX_T_QuorvexActions::getExecutables() const {
    return d->executables;
}

QVX_QT_ActionGroup* QVX_T_QuorvexActions::getMDIActions() const {
    return d->mdi_actions;
}

void QVX_T_QuorvexActions::setAppName(const QString& name) {
    d->app_name = name;
}

// An empty name lets checkQdbName derive the database from the document, and "." makes it refuse.
// The name is kept until the next call, so it also applies to later commands.
void QVX_T_QuorvexActions::setQdbName(const QString& name) {
    d->database = name;
}

QString QVX_T_QuorvexActions::getQdbName() const {
    return d->database;
}

void QVX_T_QuorvexActions::setQdbIndex(int index) {
    d->database_index = index;
}

int QVX_T_QuorvexActions::getQdbIndex() const {
    return d->database_index;
}

// Affects only actions made afterwards; those already given to the collector keep the id they were
// registered with.
void QVX_T_QuorvexActions::setChildId(int id) {
    d->child_id = id;
}

int QVX_T_QuorvexActions::getChildId() const {
    return d->child_id;
}

// Read when the help menu is filled, so it has to be set before that to take effect there.
void QVX_T_QuorvexActions::setKoltMode(bool on) {
    d->kolt_mode = on;
}

// Settles which database a command works on; name goes in as the document and comes out as the
// database. The signal is emitted first so that a directly connected receiver can call setQdbName
// before the name is read. False means that the command must not run, and name is then unchanged.
bool QVX_T_QuorvexActions::checkQdbName(QString& name) {
    emit signalSetQdbName();
    if (d->database.isEmpty()) {
        // With no name set, "/work/hall.dat" becomes "/work/hall.qdb".
        name = with_extension(name, ".qdb");
        return true;
    }
    if (d->database == QLatin1String("."))
        return false;
    name = d->database;
    return true;
}

namespace {

// Uses the same creation order as addWindowMenu, since the index is a position in that list;
// another order would bring up the wrong window.
void activate_window(QVX_QT_MainWindow& window, int index) {
    QVX_QT_MdiArea* area = window.getMdiArea();
    if (!area)
        return;
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    // A window may have been closed since the menu was filled, so the position can lie past the
    // end. It cannot be negative, as activate calls this only for numbers below 0.
    if (index >= windows.size())
        return;
    QMdiSubWindow* chosen = windows.at(index);
    chosen->show();
    area->setActiveSubWindow(chosen);
    chosen->setFocus();
    // The task bar presses the window's button, when the program gave it one.
    if (QVX_QT_TaskBar* bar = window.getTaskBar())
        bar->activateTaskButton(chosen);
}

}  // namespace

// Sorts a number by its range: below 0 it is a window entry, so -3 gives index 2; 0 is ignored;
// above 10000 it can be a section; the rest are plain commands.
void QVX_T_QuorvexActions::activate(int number) {
    if (number < 0) {
        if (QVX_QT_MainWindow* window = main_window(d->parent))
            activate_window(*window, -number - 1);
        return;
    }
    if (number == 0)
        return;
    int section = 0;
    // With flyout 155 shown last, 10003 becomes command 155 with section 3. If no section menu was
    // filled, the number goes on unchanged and matches no command.
    if (d->section_action > 0 && number > section_offset) {
        section = number - section_offset;
        number = d->section_action;
    }
    carryOut(number, section);
}

void QVX_T_QuorvexActions::startOnDatabase(int number, int section) {
    QString database = document();
    // A section's database follows from the document alone, so the program is not asked for a
    // name; for the main database checkQdbName may replace the name or call the command off.
    if (section > 0)
        database = section_database(document(), section);
    else if (!checkQdbName(database))
        return;
    switch (number) {
        case 105:
        case 155:
            ExecuteVistro(database);
            break;
        case 112:
        case 118: {
            // A results file beside the database is preferred when it exists: for "hall.qdb" that
            // is "hall.results". Both numbers start the same program, and only 112 adds "-list".
            const QString results = with_extension(database, ".results");
            const QString shown = QFileInfo::exists(results) ? results : database;
            ExecuteTallos(shown, number == 112 ? QStringList{QStringLiteral("-list")} : QStringList());
            break;
        }
        // Reached with 106 and 156, the two remaining numbers that carryOut sends here. As above,
        // an existing file with the other extension, here ".vlm", goes before the database.
        default: {
            const QString vlm = with_extension(database, ".vlm");
            ExecuteVelMora(QFileInfo::exists(vlm) ? vlm : database, {QStringLiteral("-g")}, false);
            break;
        }
    }
}

void QVX_T_QuorvexActions::carryOut(int number, int section) {
    QWidget* parent = d->parent;
    const QString file = document();
    // A copy, because checkQdbName overwrites its argument while the other commands still need the
    // document's own name.
    QString database = file;
    switch (number) {
        case 21:
            ExecuteExplorer(file);
            break;
        case 22:
            ExecuteCmdShell(file);
            break;
        case 23:
            if (!file.isEmpty())
                qvx_t_zipDialog(parent, with_extension(file, ".dat"), nullptr, QString());
            break;
        case 24:
            qvx_t_cleanDialog(parent, file);
            break;
        case 33: {
            auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
            if (!application)
                break;
            // The view stays null unless the current sub-window is of the expected class, and the
            // dialog is then given no preview.
            QVX_QT_View* view = nullptr;
            if (QVX_QT_MainWindow* window = main_window(parent))
                if (QVX_QT_MdiArea* area = window->getMdiArea())
                    if (auto* sub = dynamic_cast<QVX_QT_MdiSubWindow*>(area->currentSubWindow()))
                        view = sub->getView();
            auto* dialog = new QVX_QT_PrintDialog(application->getPrinter(), 1, parent, "dlg_printersetup");
            dialog->setPreview(view);
            dialog->setSetupDialog(true);
            qvx::qt::runModal(
                dialog, [](QVX_QT_PrintDialog&, int result) { return result; }, int(QDialog::Rejected));
            break;
        }
        case 34:
            // Signals are sent only when the dialog reports a change of settings: first the one
            // for the kind of option, then the general one. The three option dialogs below keep
            // the same order, so a receiver of signalOptionsChanged alone hears of all four.
            if (QVX_T_PageLayout::pageSettingsDialog(file, parent, "pagesettings_dialog")) {
                emit signalProjectOptionsChanged();
                emit signalOptionsChanged();
            }
            break;
        case 114:
            ExecuteHalvent(with_extension(file, ".dat"));
            break;
        case 103:
            ExecuteNotaro(with_extension(file, ".dat"), {}, 0);
            break;
        // These need a database and possibly a section, which is why they share one method; the
        // other commands ignore the section.
        case 105:
        case 155:
        case 112:
        case 118:
        case 106:
        case 156:
            startOnDatabase(number, section);
            break;
        case 108:
            ExecutePagora(with_extension(file, ".rpq"), {QStringLiteral("-r")});
            break;
        case 109:
            // The companion program gets the database as an absolute name: no command interpreter in between.
            if (checkQdbName(database))
                start_or_name(QStringLiteral("dbsurvey"), {QFileInfo(database).absoluteFilePath()});
            break;
        case 116:
            if (checkQdbName(database))
                qvx_t_qdbBackupDialog(parent, database);
            break;
        case 110:
            if (checkQdbName(database))
                qvx_t_cleanLocksDialog(parent, database);
            break;
        case 111:
            // The export reads the ".dat" file that goes with the chosen database, so a name set
            // by the program also decides the source: "/work/part.qdb" leads to "/work/part.dat".
            if (checkQdbName(database)) {
                const QString source = with_extension(database, ".dat");
                ExecuteExportTool(source,
                                  qvx_qt_insertPseudoExtension(source, QStringLiteral("_exp"), 4, qvx_qt_as_written));
            }
            break;
        case 201:
            // The last argument selects the level of options: 2 for global, 3 for project and 1
            // for user, matching the signals sent afterwards.
            if (qvx_t_optionDialog(parent, file, 2)) {
                emit signalGlobalOptionsChanged();
                emit signalOptionsChanged();
            }
            break;
        case 203:
            if (qvx_t_optionDialog(parent, file, 3)) {
                emit signalProjectOptionsChanged();
                emit signalOptionsChanged();
            }
            break;
        case 204:
            if (qvx_t_optionDialog(parent, file, 1)) {
                emit signalUserOptionsChanged();
                emit signalOptionsChanged();
            }
            break;
        case 205:
            start_or_name(QStringLiteral("modelxchange_ui.exe"),
                          {QFileInfo(with_extension(file, ".ifc")).absoluteFilePath()});
            break;
        case 301:
            qvx_t_helpFileDialog(parent);
            break;
        case 302:
            qvx_t_logFileDialog(parent);
            break;
        case 314:
            open_manual("proofbook_design.pdf");
            break;
        case 316:
            open_manual("proofbook_mechanics.pdf");
            break;
        // This manual is looked up by a bare name through the help file search and not as a fixed
        // PDF name; the name is opened as the search leaves it.
        case 315: {
            QString name = QStringLiteral("quorvex");
            if (GetQuorvex()->SearchHlpFile(name, -1))
                qvx_qt_executeAcrobat(name, 1);
            else
                qvx_qt_errorNotExist(name, true);
            break;
        }
        case 304:
            if (!file.isEmpty())
                qvx_t_HelpLine(parent, with_extension(file, ".dat"), nullptr, QVX_T_String());
            break;
        case 310:
            // Language 0 leads to the German portal, any other to the general one.
            open_address(QVX_QT_ApplicationInterface::getGeneralLanguage() != 0 ? QVX_WEB_PORTAL
                                                                                : QVX_WEB_PORTAL_GERMAN);
            break;
        case 311:
            if (QVX_QT_MainWindow* window = main_window(parent)) {
                // Works as a switch: with the MDI area in view it goes to the start-up window,
                // otherwise back to the MDI area.
                if (window->getMdiArea() && window->getMdiArea()->isVisible())
                    window->slotActivateStartUp();
                else
                    window->slotActivateMdiArea();
            }
            break;
        case 317:
            open_address(QVX_WEB_TUTORIALS);
            break;
        case 305:
            start_or_name(QStringLiteral("sysprobe.exe"), {});
            break;
        case 313: {
            QString name = QStringLiteral("assocfix.exe");
            // The helper is searched for before the start, so a missing file is reported without
            // trying to run it; a start that fails is reported by start_or_name.
            if (GetQuorvex()->SearchFile(name, true, false))
                start_or_name(name, {});
            else
                qvx_qt_errorNotExist(name, true);
            break;
        }
        case 309:
            open_address(QVX_WEB_REMOTE_SUPPORT);
            break;
        case 307:
            qvx_qt_aboutDialog(parent);
            break;
        // Whatever is not handled above is tried as a window command.
        default:
            windowCommand(number);
            break;
    }
}

// Does nothing without an MDI area, so these numbers have no effect in a program with a single
// window.
void QVX_T_QuorvexActions::windowCommand(int number) {
    QVX_QT_MainWindow* window = main_window(d->parent);
    QVX_QT_MdiArea* area = window ? window->getMdiArea() : nullptr;
    if (!area)
        return;
    switch (number) {
        case 401:
            area->cascadeSubWindows();
            break;
        // "Arrange vertical" stacks the windows top to bottom, each as wide as the area.
        case 402:
            area->tileHorizontal();
            break;
        case 403:
            area->tileSubWindows();
            break;
        case 404:
            // Closing sends a close event, which a sub-window can refuse; it then stays open. The
            // same goes for closing all of them.
            area->closeActiveSubWindow();
            break;
        case 405:
            area->closeAllSubWindows();
            break;
        // Numbers without a command end here quietly, among them a section number that arrives
        // while no section menu is set.
        default:
            break;
    }
}
