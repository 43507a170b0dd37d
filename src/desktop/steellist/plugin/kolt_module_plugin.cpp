#include "plugin/kolt_module_plugin.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <clocale>

#include "document/kolt_doc.h"
#include "document/text_files.h"
#include "plugin/action_icons.h"
#include "plugin/call_bracket.h"
#include "plugin/file_lookup.h"
#include "plugin/kolt_globals.h"
#include "plugin/start_up.h"
#include "reader/record_fields.h"
#include "project/summary_dialog.h"
#include "qvx/qt/action.h"
#include "qvx/qt/application.h"
#include "qvx/qt/document.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/mdi_sub_window.h"
#include "qvx/qt/multiplexer.h"
#include "qvx/qt/tool_bar.h"
#include "qvx/qt/translations.h"
#include "qvx/t/user_dialogs.h"
#include "settings/batch_dialog.h"

namespace {

const QVX_QT_InitTranslator translator("KOLT");

struct CommandAction {
    const char* text;
    const char* objectName;
    const char* slot;
};

/// The four commands in the order of the tool bar and the menu.
const CommandAction commandActions[] = {
    {QT_TRANSLATE_NOOP("KOLT_ModulePlugin", "Settings..."), "kolt_action_8", SLOT(slot_Button8())},
    {QT_TRANSLATE_NOOP("KOLT_ModulePlugin", "Summary File..."), "kolt_action_9", SLOT(slot_Button9())},
    {QT_TRANSLATE_NOOP("KOLT_ModulePlugin", "Difference File..."), "kolt_action_10", SLOT(slot_Button10())},
    {QT_TRANSLATE_NOOP("KOLT_ModulePlugin", "Batch Processing..."), "kolt_action_11", SLOT(slot_Button11())},
};

const char* const reportClass = "PgrDoc";

/// The steel list a report was made from: the report's name with ".klt" for its own ".rpq". Only the name's
/// ending is changed, so that a folder whose name holds ".rpq" keeps its name.
QString steelListOfReport(const QString& report) {
    const QString reportSuffix = QStringLiteral(".rpq");
    if (!report.endsWith(reportSuffix, Qt::CaseInsensitive))
        return report;
    return report.left(report.size() - reportSuffix.size()) + QStringLiteral(".klt");
}

/// Whether the report `report` was made from another list, database or summary file than `opened`: one of the
/// report's own name, as written, lies beside it, and `opened` is not that file. A report whose name differs only in
/// case from its source's, with no such file beside it, is taken as the report of `opened`.
bool reportOfAnotherFile(const QFileInfo& opened, const QString& report) {
    const QFileInfo shown(report);
    const QString base = shown.completeBaseName();
    if (base == opened.completeBaseName() && shown.absolutePath() == opened.absolutePath())
        return false;
    const QStringList sources = QDir(shown.absolutePath())
                                    .entryList({fileSearchFilter(base) + QStringLiteral(".*")},
                                               QDir::Files | QDir::CaseSensitive);
    for (const QString& name : sources) {
        const QFileInfo source(shown.absoluteDir().filePath(name));
        const QString suffix = source.suffix().toLower();
        if (source.completeBaseName() == base &&
            (suffix == QLatin1String("klt") || suffix == QLatin1String("mdb") || suffix == QLatin1String("sum")))
            return source.canonicalFilePath() != opened.canonicalFilePath();
    }
    return false;
}

/// Whether `file` names another list, database or summary file than the one `open` was made from, or the report of
/// another. Where both are there, only the file itself, under any link, is the same: a name that differs only in
/// case may be another file. A name not found is taken in any case, as the document registry does.
bool opensAnotherFile(const CKoltDoc& open, const QString& file) {
    const auto absolute = [](const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    const bool report = QFileInfo(file).suffix().compare(QStringLiteral("rpq"), Qt::CaseInsensitive) == 0;
    if (open.m_strListFile.isEmpty())
        return false;
    if (report)
        return QFileInfo::exists(open.m_strListFile) && reportOfAnotherFile(QFileInfo(open.m_strListFile), file);
    const QFileInfo chosen(file);
    const QFileInfo opened(open.m_strListFile);
    if (chosen.exists() && opened.exists())
        return chosen.canonicalFilePath() != opened.canonicalFilePath();
    return absolute(file).compare(absolute(open.m_strListFile), Qt::CaseInsensitive) != 0;
}

/// Whether another list, database or summary file of `file`'s name is open and so holds the report that `file`
/// would make, which a list, a database and a summary file of one name in one folder share; says so.
bool reportHeldByAnother(const QString& file) {
    const CKoltDoc* open = CKoltDoc::getDocument(file, false);
    if (!open || !opensAnotherFile(*open, file))
        return false;
    showFileProblem(file, KOLT_ModulePlugin::tr("its report is held by %1, which is open").arg(open->m_strListFile));
    return true;
}

/// Undoes an open that does not succeed, on every way out: the document leaves the registry and the files that
/// the open wrote beside the list (a report begun, a BVBS file) are removed, so that a list that could not be
/// read leaves nothing behind.
class FailedOpenCleanup {
  public:
    explicit FailedOpenCleanup(const QString& file)
        : file_(file), folder_(QFileInfo(file).absolutePath()), before_(filesIn(folder_)) {}
    ~FailedOpenCleanup() {
        if (dismissed_)
            return;
        delete CKoltDoc::detachDocument(file_);
        for (const QString& name : filesIn(folder_))
            if (!before_.contains(name))
                folder_.remove(name);
    }
    FailedOpenCleanup(const FailedOpenCleanup&) = delete;
    FailedOpenCleanup& operator=(const FailedOpenCleanup&) = delete;

    /// The open succeeded: its document and files stay.
    void dismiss() { dismissed_ = true; }

  private:
    static QStringList filesIn(const QDir& folder) { return folder.entryList(QDir::Files | QDir::Hidden); }

    QString file_;
    QDir folder_;
    QStringList before_;
    bool dismissed_ = false;
};

}  // namespace

KOLT_ModulePlugin* KOLT_ModulePlugin::create() {
    auto* plugin = new KOLT_ModulePlugin;
    if (QVX_KoltGlobals* globals = QVX_KoltGlobals::instance())
        globals->plugin = plugin;
    return plugin;
}

KOLT_ModulePlugin::~KOLT_ModulePlugin() = default;

bool KOLT_ModulePlugin::initialize(const QString& commandLine) {
    return inKoltBracket([&] { return runStartUp(commandLine); });
}

bool KOLT_ModulePlugin::terminate() {
    inKoltBracket([] {
        for (CKoltDoc* document : CKoltDoc::detachAllDocuments())
            document->OnCloseDocument();
        return true;
    });
    restoreSavedLocale();
    return true;
}

bool KOLT_ModulePlugin::openFile(const QString& file) {
    const bool opened = inKoltBracket([&] { return openDocument(file); });
    if (opened)
        currentFile_ = file;
    return opened;
}

bool KOLT_ModulePlugin::openDocument(const QString& file) {
    // The one opened first holds the report: the others are refused rather than answered with its pages.
    if (reportHeldByAnother(file))
        return false;
    if (CKoltDoc::getDocument(file, false))
        return true;
    CKoltDoc* document = CKoltDoc::getDocument(file, true);
    if (!document)
        return false;
    koltTrace(QStringLiteral("OpenDocumentFile"));
    FailedOpenCleanup cleanup(file);
    if (!document->OnOpenDocument(file))
        return false;
    cleanup.dismiss();
    koltTrace(QStringLiteral("OpenDocumentFile danach"));
    return true;
}

bool KOLT_ModulePlugin::closeFile(const QString& file) {
    const bool closed = inKoltBracket([&] {
        // A list of a name that differs only in case was refused beside the one open; its close leaves that one.
        if (const CKoltDoc* open = CKoltDoc::getDocument(file, false); open && opensAnotherFile(*open, file))
            return false;
        CKoltDoc* document = CKoltDoc::detachDocument(file);
        if (!document)
            return false;
        document->OnCloseDocument();
        return true;
    });
    if (file == currentFile_)
        currentFile_.clear();
    return closed;
}

bool KOLT_ModulePlugin::activateFile(const QString& file) {
    if (!file.isNull())
        currentFile_ = file;
    return true;
}

bool KOLT_ModulePlugin::isOwnFile(const QString& file) {
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = file.mid(dot + 1).toLower();
    return extension == QLatin1String("klt") || extension == QLatin1String("mdb") || extension == QLatin1String("sum");
}

QVX_QT_ToolBar* KOLT_ModulePlugin::createToolBar(QWidget* mainWindow) {
    if (!mainWindow)
        return nullptr;
    auto* toolBar = new QVX_QT_ToolBar(tr("Kolt-Toolbar"), mainWindow, "kolt_toolbar");
    createCommandActions();
    for (QVX_QT_Action* action : commandActions_)
        toolBar->addAction(action);
    if (!reloadAction_) {
        reloadAction_ = new QVX_QT_Action(this, "kolt_reload_action");
        forceReloadAction_ = new QVX_QT_Action(this, "kolt_force_reload_action");
    }
    if (auto* window = qobject_cast<QVX_QT_MainWindow*>(mainWindow)) {
        QVX_QT_Multiplexer* multiplexer = window->getMultiplexer();
        multiplexer->connect(reloadAction_, SIGNAL(triggered()), SLOT(slotRefresh()), reportClass);
        multiplexer->connect(forceReloadAction_, SIGNAL(triggered()), SLOT(slotTestRefresh()), reportClass);
    }
    return toolBar;
}

bool KOLT_ModulePlugin::addToMenu(QWidget* menu, int, int) {
    if (!menu)
        return false;
    createCommandActions();
    for (QVX_QT_Action* action : commandActions_)
        menu->addAction(action);
    return true;
}

void KOLT_ModulePlugin::createCommandActions() {
    if (commandActions_[0])
        return;
    for (std::size_t at = 0; at < commandActions_.size(); ++at) {
        const CommandAction& command = commandActions[at];
        auto* action = new QVX_QT_Action(commandIcon(static_cast<int>(at)), tr(command.text), this, command.objectName);
        connect(action, SIGNAL(triggered()), this, command.slot);
        commandActions_[at] = action;
    }
}

bool KOLT_ModulePlugin::reloadFile(const QString& file) {
    return inKoltBracket([&] {
        CKoltDoc* document = CKoltDoc::getDocument(file, false);
        if (!document || reportHeldByAnother(file))
            return false;
        // The list the report was made from, under its own name ("Plan.KLT" for "Plan.rpq"); the report's name
        // gives it only where the document has not read one.
        const QString listFile = document->m_strListFile.isEmpty() ? steelListOfReport(file) : document->m_strListFile;
        // A list renamed or removed meanwhile stays open as it was, so that its report's commands still act on it.
        if (!QFileInfo(listFile).isFile()) {
            kolt::fields::showMessage(kolt::fields::fileNotFound, QStringLiteral(": ") + listFile);
            return false;
        }
        CKoltDoc::detachDocument(file);
        document->OnCloseDocument();
        CKoltDoc* reopened = CKoltDoc::getDocument(file, true);
        FailedOpenCleanup cleanup(file);
        if (!reopened->OnOpenDocument(listFile))
            return false;
        cleanup.dismiss();
        return true;
    });
}

bool KOLT_ModulePlugin::runCommand(int code, QString& file) {
    return inKoltBracket([&] {
        CKoltDoc* document = CKoltDoc::getDocument(file, false);
        // The list open under a name that differs only in case is another's: its commands are not this file's.
        if (document && opensAnotherFile(*document, file))
            document = nullptr;
        if (code >= 2 && code <= 9 && code != summaryFileCommand && !document)
            return false;
        switch (code) {
            case differenceFileCommand:
                document->ChooseDifferenceFile();
                return true;
            case settingsCommand:
                document->OnSettings();
                return true;
            case summaryFileCommand:
                return runSummaryFileCommand(file);
            case batchCommand:
                RunBatchCommand();
                return false;
            default:
                return true;
        }
    });
}

bool KOLT_ModulePlugin::runSummaryFileCommand(QString& file) {
    QVX_T_FileRequest request;
    request.kind = QVX_T_FileRequest::Save;
    request.defaultExtension = QStringLiteral("sum");
    request.filter = QStringLiteral("Summendatei (*.sum)|*.sum||");
    request.title = QStringLiteral("Neue Projektsummendatei");
    const QStringList chosen = qvx_t_userDialogs().chooseFiles(request);
    if (chosen.isEmpty())
        return false;
    file = chosen.first();
    // The document of a list open under the file's name is that list's, not one to arrange and drop.
    if (reportHeldByAnother(file))
        return false;
    CKoltDoc* arranging = CKoltDoc::getDocument(file, true);
    if (!arranging)
        return false;
    // The labels the dialog starts with are the stored ones, and its choice is written to the module INI, also where
    // no list was opened before, which is what locates that file and reads it.
    arranging->ReadModuleIni();
    RunSummaryFileDialog(arranging, file);
    delete CKoltDoc::detachDocument(file);
    CKoltDoc* total = CKoltDoc::getDocument(file, true);
    if (!total || !total->OnOpenDocument(file)) {
        delete CKoltDoc::detachDocument(file);
        return false;
    }
    if (QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow())
        window->openFile(file, 0);
    return true;
}

void KOLT_ModulePlugin::forceReload() {
    if (forceReloadAction_)
        forceReloadAction_->trigger();
}

void KOLT_ModulePlugin::runButton(int code) {
    if (runCommand(code, currentFile_) && reloadAction_)
        reloadAction_->trigger();
}

void KOLT_ModulePlugin::slot_Button8() {
    runButton(settingsCommand);
}

void KOLT_ModulePlugin::slot_Button9() {
    runButton(summaryFileCommand);
}

void KOLT_ModulePlugin::slot_Button10() {
    runButton(differenceFileCommand);
}

void KOLT_ModulePlugin::slot_Button11() {
    runButton(batchCommand);
}

void KOLT_ModulePlugin::slot_windowChanged(QMdiSubWindow* window) {
    auto* subWindow = qobject_cast<QVX_QT_MdiSubWindow*>(window);
    if (!subWindow)
        return;
    if (QVX_QT_Document* document = subWindow->getDocument())
        currentFile_ = document->getFileName();
}
