// Opening a report: its files, the choice between reading it whole and reading its module tree, and the
// settings file beside it.

#include "pgrview/pgr_doc.h"

#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_view.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <set>

#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/report_dump.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "qvx/qt/application.h"
#include "qvx/qt/busy_dialog.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/plain_file.h"
#include "qvx/qt/progress_bar.h"
#include "qvx/t/job_control.h"
#include "qvx/t/texts.h"
#include "written_file.h"

namespace {

/// The application id of the report browser.
constexpr int browser_application = 7;
constexpr int wait_step_ms = 200;
/// The first bytes of every report file.
const QByteArray report_signature = QByteArrayLiteral("dSKG");
/// The modules of these programs hold mostly pictures for the viewer, which the module tree reads anyway.
const QStringList viewer_programs = {QStringLiteral("VELMORA"), QStringLiteral("VOSK"), QStringLiteral("PLIX")};
/// At most this many files not read are named one by one; the rest are named together.
constexpr int reported_failures = 3;
constexpr int pseudo_length = 4;

QString programWord(const RpqNode* module) {
    return module->name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

/// Whether `file` still opens and stands as its module tree was read, so that its modules can be loaded.
bool standsAsRead(RpqFile& file) {
    if (!file.isAsRead() || !file.open()) return false;
    file.close();
    return true;
}

// The document's texts, translated under the context "PgrDoc", which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PgrDoc)
};

/// The files of a report that are not read: the first few are named one by one, the rest together in one
/// message, so that the messages stay few and no file is left out without a word.
class UnreadFiles {
  public:
    /// Whether a file not read now is named on its own.
    bool namesEach() const { return count_ < reported_failures; }
    /// A file not read, named `name`; `message` tells it on its own, empty where the check that refused it did.
    void add(const QString& name, const QString& message) {
        if (!namesEach()) {
            rest_ << name;
        } else if (!message.isEmpty()) {
            qvx_qt_errorMessage(QApplication::activeWindow(), message);
        }
        ++count_;
    }
    /// Names the files beyond the first few together.
    void nameTheRest() const {
        if (!rest_.isEmpty())
            qvx_qt_errorMessage(QApplication::activeWindow(), rest_.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                                                                  Texts::tr("Open file for reading failed."));
    }

  private:
    int count_ = 0;
    QStringList rest_;
};

QString openFailed(const QString& path) {
    return path + QStringLiteral("\n\n") + Texts::tr("Open file for reading failed.");
}

/// The main window's progress bar as the readers see it.
class ProgressBar : public RpqProgress {
  public:
    explicit ProgressBar(QVX_QT_ProgressBar* bar) : bar_(bar) {}
    int value() const override { return bar_->value(); }
    void setValue(int value) override { bar_->setValue(value); }
    void setMaximum(int maximum) override { bar_->setMaximum(maximum); }

  private:
    QVX_QT_ProgressBar* bar_;
};

}  // namespace

PgrDoc::PgrDoc(QVX_H_Plugin* plugin, QObject* parent, const char* name) : QVX_QT_Document(parent, name), plugin_(plugin) {
    connect(this, &QVX_QT_Document::signalTestRefresh, this, &PgrDoc::slotTestRefresh);
    connect(&pgrInit, &PgrInit::signalPrinterChanged, this, &PgrDoc::slotPrinterChanged);
}

PgrDoc::~PgrDoc() {
    if (PgrView::koltPlugin) PgrView::koltPlugin->closeFile(getFileName());
}

double PgrDoc::megabytes(std::int64_t bytes) {
    return std::round(bytes / 10000.0) / 100.0;
}

bool PgrDoc::openDocument(const QString& path) {
    const QString full = qvx_qt_fullPath(path, qvx_qt_as_written);
    setFileName(full);
    QString more, pseudos, settingsName;
    bool treeOnly = false;
    if (pgrInit.hasParameter()) {
        pseudos = pgrInit.zpdPseudos();
        more = pgrInit.moreRpqs();
        settingsName = pgrInit.pgrName();
        treeOnly = pgrInit.readOnlyModule();
    }
    if (pseudos.isEmpty() && !isRpqFile(full, true)) return false;
    model_ = std::make_unique<RpqModel>();
    // A removed entry frees its lines, which the pages laid out in any text view still refer to.
    connect(model_.get(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &PgrDoc::clearAllCachedPages);
    connect(model_.get(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &PgrDoc::dropRemovedTemplateNode);
    model_->reading.viewFlags = pgrInit.viewFlag();
    model_->reading.largeReportMegabytes = pgrInit.largeRpqSize();
    proxy_ = std::make_unique<RpqProxy>(model_.get());
    if (appendRpqs(full, more, pseudos) == 0) {
        qvx_qt_errorMessage(full + QStringLiteral("\n\n") + Texts::tr("Open file for reading failed."));
        return false;
    }
    // A report whose files all fail to read, though they opened a moment before, is none.
    if (treeOnly) {
        model_->reading.treeOnly = true;
        if (readRpqs(true) == 0) return false;
    } else if (megabytes(model_->totalSize()) <= pgrInit.largeRpqSize()) {
        if (readRpqs(true) == 0) return false;
    } else {
        model_->reading.treeOnly = true;
        if (readRpqs(true) == 0) return false;
        model_->reading.treeOnly = false;
        const double reduced = megabytes(sizeWithoutViewerModules());
        LargeReportChoice choice = LargeReportChoice::AllData;
        if (reduced > pgrInit.largeRpqSize()) {
            choice = askLargeReport(full, reduced);
            if (choice == LargeReportChoice::Cancel) return false;
        }
        if (choice == LargeReportChoice::AllData) {
            loadAllModules();
        } else {
            model_->reading.treeOnly = true;
        }
    }
    if (model_->reading.treeOnly) {
        labelModuleShares();
    } else if (!settings_ && create_settings_) {
        createSettings(settingsName.isEmpty() ? full : settingsName);
    }
    return true;
}

void PgrDoc::createSettings(const QString& name) {
    const QString path = qvx_qt_changeExtension(name, QStringLiteral("pgr"), qvx_qt_as_written);
    // A report under the settings' name is shown without settings rather than written over; so is one whose
    // settings' name a folder, pipe or device holds, which is said as it opens rather than as it closes.
    if (holdsAnyReport(path) || refusesSettingsName(path))
        return;
    auto settings = std::make_unique<PgrTL>(path);
    // A file of something else under the name is left as it stands, not written over by the default settings.
    if (settings->foreign()) {
        tellOtherFile(path);
        return;
    }
    settings_ = std::move(settings);
}

std::int64_t PgrDoc::sizeWithoutViewerModules() const {
    std::int64_t size = model_->totalSize();
    const std::vector<RpqNode*>& modules = model_->moduleList();
    const std::vector<std::int64_t> bytes = model_->moduleBytes();
    for (std::size_t at = 0; at < modules.size(); ++at)
        if (modules[at]->file && viewer_programs.contains(programWord(modules[at]))) size -= bytes[at];
    return size;
}

void PgrDoc::loadAllModules() {
    QVX_QT_MainWindow* window = getMainWindow();
    QVX_QT_ProgressBar* bar = window ? window->getProgressBar() : nullptr;
    std::unique_ptr<ProgressBar> progress = bar ? std::make_unique<ProgressBar>(bar) : nullptr;
    if (bar) bar->show();
    model_->reading.progress = progress.get();
    QCoreApplication::processEvents();
    const std::vector<RpqNode*> modules = model_->moduleList();
    // A module that cannot be read because its file no longer opens, was changed or is cut has named that file:
    // the file's other modules are not tried, each with a message of its own. A module whose records end in damage
    // has named itself, and the modules after it are read, as they are when the report is read at once.
    std::set<const RpqFile*> failed;
    for (RpqNode* module : modules) {
        if (!module->children.empty() || failed.contains(module->file)) continue;
        if (!model_->loadModule(module, true) && !standsAsRead(*module->file)) failed.insert(module->file);
    }
    model_->reading.progress = nullptr;
    if (bar) bar->hide();
}

PgrDoc::LargeReportChoice PgrDoc::askLargeReport(const QString& path, double megabytes) {
    const QString quote = QStringLiteral("\"");
    QVX_QT_MessageBox box(Texts::tr("Large File"),
                          Texts::tr("This file exceeds the limit filesize set in menu ") + quote +
                              QStringLiteral("Quorvex") + quote + QStringLiteral(" - ") + quote +
                              Texts::tr("User Options") + quote + QLatin1Char('.'),
                          QMessageBox::Question, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel,
                          QApplication::activeWindow(), "large_rpq");
    const QString item = QStringLiteral("\n   -  ");
    box.setInformativeText(Texts::tr("File: %1").arg(path) + QLatin1Char('\n') +
                           Texts::tr("Size: %1 MB").arg(megabytes) + QStringLiteral("\n\n") +
                           Texts::tr("For a faster handling of the result file you may choose between two options:") +
                           item + Texts::tr("Load module tree, to load on-demand using the context menu.") + item +
                           Texts::tr("Load all data, this might take some time.") + QLatin1Char('\n'));
    box.button(QMessageBox::Yes)->setText(Texts::tr("Load module tree"));
    box.button(QMessageBox::No)->setText(Texts::tr("Load all data"));
    QApplication::restoreOverrideCursor();
    const int answer = box.exec();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (answer == QMessageBox::Yes) return LargeReportChoice::ModuleTree;
    if (answer == QMessageBox::No) return LargeReportChoice::AllData;
    return LargeReportChoice::Cancel;
}

void PgrDoc::labelModuleShares() {
    const std::int64_t total = model_->totalSize();
    if (total <= 0) return;
    const std::vector<RpqNode*> modules = model_->moduleList();
    const std::vector<std::int64_t> bytes = model_->moduleBytes();
    for (std::size_t at = 0; at < modules.size(); ++at) {
        modules[at]->secondText = QStringLiteral(" (") + QChar(0x2248) + QString::number(RpqModel::sharePercent(bytes[at], total), 'g', 6) +
                                  QStringLiteral(" %)");
        modules[at]->setModuleText(modules[at]->name, modules[at]->secondText);
    }
}

bool PgrDoc::isRpqFile(const QString& path, bool report) {
    if (path.isEmpty()) return true;
    const QVX_T_JobControl job(path);
    if (job.isJobRunning()) {
        if (!report) return false;
        QVX_QT_BusyDialog wait(path, QApplication::activeWindow(), "dlg_busy");
        connect(&wait, &QVX_QT_BusyDialog::signalAborted, &wait, &QVX_QT_BusyDialog::slotAborted);
        wait.setText(Texts::tr("The project is just calculated. The data can be read only") + QLatin1Char('\n') +
                     Texts::tr("on finishing the calculation."));
        wait.show();
        while (wait.isVisible() && !wait.isAborted() && job.isJobRunning()) {
            QCoreApplication::processEvents();
            qvx_t_sleep(wait_step_ms);
        }
        if (wait.isAborted()) return false;
    }
    QFile file;
    // Only a file of its own is read: opening a named pipe would wait for a writer that never comes.
    if (!qvx_qt_openPlainFile(file, path)) {
        if (report)
            qvx_qt_errorMessage(QApplication::activeWindow(),
                                path + QStringLiteral("\n\n") + Texts::tr("Open file for reading failed."));
        return false;
    }
    if (file.read(4) != report_signature) {
        if (report)
            qvx_qt_errorMessage(QApplication::activeWindow(),
                                path + QStringLiteral("\n\n") + Texts::tr("File is no valid Quorvex result file."));
        return false;
    }
    return true;
}

int PgrDoc::appendRpqs(const QString& path, const QString& more, const QString& pseudos) {
    // Further files and the "Save as" list are named relative to the report's folder.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    const std::size_t before = model_->files().size();
    UnreadFiles unread;
    if (pseudos.isEmpty()) {
        // Without its own file the further files are no report of this name.
        if (!model_->addFile(path)) return 0;
        if (!more.isEmpty()) {
            for (const QString& word : more.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (!isRpqFile(word, unread.namesEach())) {
                    unread.add(word, QString());
                } else if (!model_->addFile(word)) {
                    // A report a moment ago that no longer opens is told as a file that fails to open.
                    unread.add(word, openFailed(word));
                }
            }
            more_files_ = more;
        }
    } else {
        for (const QString& word : pseudos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString file = qvx_qt_insertPseudoExtension(path, word, pseudo_length, qvx_qt_as_written);
            // A word that is no pseudo extension leaves the report's own name, which is not the file it means.
            if (file == path) {
                unread.add(word,
                           path + QStringLiteral("\n\n") +
                               Texts::tr("\"%1\" is no pseudo extension: it names no file of the report.").arg(word));
            } else if (!model_->addFile(file)) {
                unread.add(file, openFailed(file));
            }
        }
        pseudos_ = pseudos;
    }
    unread.nameTheRest();
    return static_cast<int>(model_->files().size() - before);
}

int PgrDoc::readRpqs(bool showProgress) {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    QVX_QT_MainWindow* window = getMainWindow();
    const bool statusShown = window && window->statusBar() && window->statusBar()->isVisible();
    std::unique_ptr<ProgressBar> progress;
    if (application && application->getAppId() == browser_application && showProgress && statusShown &&
        window->getProgressBar())
        progress = std::make_unique<ProgressBar>(window->getProgressBar());
    model_->reading.progress = progress.get();
    int read = 0;
    QString note;
    model_->resetAround([&] {
        int index = -1;
        for (const auto& file : model_->files()) {
            if (statusShown) {
                note = Texts::tr("Read file: %1 ...").arg(file->path);
                window->statusBar()->showMessage(note);
            }
            if (model_->readFile(file.get(), index)) {
                ++read;
            } else {
                qvx_qt_errorMessage(QApplication::activeWindow(),
                                    file->path + QStringLiteral("\n\n") + Texts::tr("Open file for reading failed."));
            }
        }
    });
    // The note hides the page and zoom of the status bar; it goes with the reading, unless another took its place.
    if (statusShown && window->statusBar()->currentMessage() == note)
        window->statusBar()->clearMessage();
    model_->reading.progress = nullptr;
    checkHidden();
    proxy_->pictureModules();
    return read;
}

void PgrDoc::checkHidden() {
    for (const QString& word : pgrInit.hiddenModules().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const std::vector<RpqNode*> modules = model_->moduleList();
        for (auto at = modules.rbegin(); at != modules.rend(); ++at) {
            RpqNode* module = *at;
            if (module->is(RpqFlag::module) && !module->moduleName.isEmpty() &&
                module->moduleName.compare(word, Qt::CaseInsensitive) == 0)
                model_->removeEntry(model_->indexOf(module), false);
        }
    }
}

void PgrDoc::prepareExportToTxt() {
    if (settings_) settings_->setAside();
    for (RpqNode* module : model_->moduleList())
        for (RpqNode* entry = module->firstEntry(); entry; entry = entry->nextEntry())
            model_->setActive(model_->indexOf(entry), true);
}

void PgrDoc::clearAllCachedPages() {
    emit signalClearCachedPages();
}

void PgrDoc::slotModified() {
    setModified(true);
    emitAllSignals();
}

void PgrDoc::slotFileSave() {
    if (!saveTemplate()) return;
    setModified(false);
    emitAllSignals();
}

void PgrDoc::slotDumpFile() {
    if (!model_ || model_->files().empty()) {
        qvx_qt_errorMessage(Texts::tr("Sorry, no RPQ files available."));
        return;
    }
    const auto refused = [this](const QString& dump) {
        if (writesOverKeptFile(dump)) return true;
        if (!holdsAnyReport(dump)) return false;
        qvx_qt_errorMessage(otherReportFileMessage(dump));
        return true;
    };
    if (refused(RpqDump::dumpPath(getFileName()))) return;
    RpqDump::run(model_->files().front()->path, getFileName(), refused);
}

bool PgrDoc::isReport(const QString& path) {
    return writesOverFile(path, getFileName()) ||
           (model_ && std::any_of(model_->files().begin(), model_->files().end(),
                                  [&](const auto& file) { return writesOverFile(path, file->path); }));
}

bool PgrDoc::holdsAnyReport(const QString& path) {
    if (isReport(path)) return true;
    QFile file;
    return qvx_qt_openPlainFile(file, path) && file.read(4) == report_signature;
}

QString PgrDoc::reportFileMessage(const QString& path) {
    return path + QStringLiteral("\n\n") + Texts::tr("This file is a report of the document.");
}

QString PgrDoc::otherReportFileMessage(const QString& path) {
    return path + QStringLiteral("\n\n") + Texts::tr("This file is a report.");
}

bool PgrDoc::writesOverReport(const QString& path) {
    const bool report = isReport(path);
    if (report) qvx_qt_errorMessage(reportFileMessage(path));
    return report;
}

void PgrDoc::slotPrinterChanged() {
    forgetTurnsToFit();
}

void PgrDoc::forgetTurnsToFit() {
    if (!model_) return;
    for (RpqNode* module : model_->moduleList())
        for (RpqNode* entry = module->firstEntry(); entry; entry = entry->nextEntry())
            if (entry->is(RpqFlag::picture)) entry->flags &= ~RpqFlag::turnedToFit;
}
