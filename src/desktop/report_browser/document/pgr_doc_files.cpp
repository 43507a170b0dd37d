// A report's life after opening: the test for files rewritten on disk, reloading, "Save as", renaming and
// closing.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/pgr_view.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "qvx/qt/dialog.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/action.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/save_file.h"
#include "qvx/t/actions.h"
#include "qvx/t/file_pick.h"
#include "qvx/t/job_control.h"
#include "qvx/t/program_starts.h"
#include "written_file.h"

namespace {

/// While a calculation runs the refresh test looks again after this time.
constexpr int calculation_poll_ms = 1000;
/// The reload question names at most this many files.
constexpr int listed_files = 10;
/// The file picker's standard filter of reports.
constexpr int reportFilter = 4;

/// Whether writing `path` would replace `held`, a file the document keeps or will make (`writesOverFile`); when it
/// would, says so under the path with `what` the file holds.
bool writesOverHeldFile(const QString& path, const QString& held, const QString& what) {
    if (held.isEmpty() || !writesOverFile(path, held)) return false;
    qvx_qt_errorMessage(path + QStringLiteral("\n\n") + what);
    return true;
}

/// Whether what stands under `path` is no file the chapter settings can be written to, as a report's own name is
/// checked: a folder, pipe or device, or a link that reaches no file: into a folder that is not there, round a loop,
/// or to a name only a folder can have. A free name, or a link to a file not made yet in a folder that is, is
/// written as a new file.
bool standsNoFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return !info.isFile();
    return info.isSymLink() && qvx_qt_fileLinksReach(path).isEmpty();
}

/// Whether a file stands under `path` that the chapter settings would be written over although it holds none: one
/// that does not begin with their header, or one that cannot be read, which its read names.
bool holdsOtherThanSettings(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    const PgrTL held(path);
    return held.foreign() || held.unreadable();
}

/// Whether `path` names the file of any of `files`, by its name or through a link.
template <class Record>
bool namesAny(const std::vector<Record*>& files, const QString& path) {
    return std::any_of(files.begin(), files.end(), [&path](const RpqFile* file) { return file->isFile(path); });
}

}  // namespace

void PgrDoc::emitAllSignals() {
    if (PgrView::actionsAvailable()) {
        for (QAction* action : {PgrView::actionFilePrint, PgrView::actionFilePreview, PgrView::actionPrintPdf,
                                PgrView::actionFileExport})
            if (action) action->setEnabled(true);
        PgrView::actionFileSave->setEnabled(isModified());
        PgrView::actionRunTemplate->setEnabled(isDatModified());
        PgrView::actionSaveTemplate->setEnabled(isDatModified());
    }
    if (PgrView::koltPlugin) PgrView::koltPlugin->activateFile(getFileName());
    slotTestRefresh();
}

void PgrDoc::slotSetQdbName() {
    if (!settings_ || settings_->getFileName().isEmpty() || !PgrView::actionsAvailable()) return;
    PgrView::actions->setQdbName(
        qvx_qt_changeExtension(settings_->getFileName(), QStringLiteral(".qdb"), qvx_qt_as_written));
}

void PgrDoc::slotRefresh() {
    setTestRefresh(true);
    slotTestRefresh();
}

void PgrDoc::slotFileRefresh() {
    if (template_running_ || !saveTemplate()) return;
    emit signalSaveToPgr(settings_.get());
    emit signalRefreshRpq(QString(), settings_.get());
    setModified(false);
    emitAllSignals();
}

void PgrDoc::clearModel() {
    model_->clear();
}

void PgrDoc::reloadForCommandLine(const QString& more, const QString& pseudos) {
    if (template_running_ || !saveTemplate()) return;
    emit signalSaveToPgr(settings_.get());
    clearModel();
    // Told as on opening: the report's own file, or every file of its pseudo extensions, no longer opens.
    if (appendRpqs(getFileName(), more, pseudos) == 0)
        qvx_qt_errorMessage(getFileName() + QStringLiteral("\n\n") + tr("Open file for reading failed."));
    readRpqs(false);
    emit signalInitTree(settings_.get());
    emit signalRefreshRpq(getFileName(), settings_.get());
    setModified(false);
    emitAllSignals();
}

void PgrDoc::slotTestRefresh() {
    // A template run reloads the report itself once the shell has ended.
    if (!model_ || template_running_ || !testRefresh()) return;
    if (QVX_T_JobControl(getFileName()).isJobRunning()) {
        setTestRefresh(true);
        QTimer::singleShot(calculation_poll_ms, this, &PgrDoc::slotTestRefresh);
        return;
    }
    if (pgrInit.hasParameter()) {
        const QString pseudos = pgrInit.zpdPseudos();
        const QString more = pgrInit.moreRpqs();
        const bool nothing = pseudos.isEmpty() && more.isEmpty() && pgrInit.hiddenModules().isEmpty();
        if (!nothing || !pseudos_.isEmpty() || !more_files_.isEmpty()) {
            reloadForCommandLine(more, pseudos);
            return;
        }
    }
    // A file named twice (also through a link) is two records of one file, and a reload of either reads both: it
    // is asked about and reloaded once. Every record takes the file's new state.
    std::vector<RpqFile*> changed;
    for (const auto& file : model_->files()) {
        if (!file->changed() || !QFileInfo::exists(file->path)) continue;
        if (!namesAny(changed, file->path)) changed.push_back(file.get());
    }
    if (changed.empty()) return;
    if (!pgrInit.forceRefresh()) {
        QString text;
        for (std::size_t at = 0; at < changed.size() && at < listed_files; ++at) text += changed[at]->path + QLatin1Char('\n');
        text += QLatin1Char('\n');
        text += changed.size() == 1 ? tr("This file has been new created. Should it be reloaded?")
                                    : tr("%1 files have been new created. Should they be reloaded?").arg(changed.size());
        const bool blocked = blockSignals(true);
        const bool reload = askReload(text);
        blockSignals(blocked);
        if (!reload) return;
    }
    if (!saveTemplate()) return;
    for (RpqFile* file : changed) {
        file->flags |= RpqFile::Fresh;
        emit signalSaveToPgr(settings_.get());
        emit signalRefreshRpq(file->path, settings_.get());
    }
    setModified(false);
    emitAllSignals();
}

bool PgrDoc::askReload(const QString& text) {
    return QVX_QT_MessageBox::question(getMainWindow(), tr("Reload"), text, QMessageBox::Yes, QMessageBox::No) ==
           QMessageBox::Yes;
}

QString PgrDoc::chooseSaveAsSource() {
    QVX_QT_Dialog dialog(QApplication::activeWindow(), "dlg_saveas");
    dialog.setWindowTitle(tr("Save As..."));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("List of open files"), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("list_rpqs"));
    const QDir current = QDir::current();
    bool ownFound = false;
    // A file named twice, also through a link, is one file to copy, listed under the name it was first named by.
    std::vector<const RpqFile*> listed;
    for (const auto& file : model_->files()) {
        if (namesAny(listed, file->path)) continue;
        listed.push_back(file.get());
        const QFileInfo info(file->path);
        auto* item = new QListWidgetItem(info.absolutePath() == current.absolutePath() ? info.fileName() : file->path, list);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        const bool own = !ownFound && qvx_qt_compareFileName(file->path, getFileName(), qvx_qt_as_written);
        ownFound = ownFound || own;
        item->setCheckState(own ? Qt::Checked : Qt::Unchecked);
        if (own) list->setCurrentItem(item);
    }
    connect(list, &QListWidget::currentItemChanged, this, &PgrDoc::slotCurrentItemChanged);
    layout->addWidget(list);
    layout->addWidget(new QLabel(tr("Please select the file to be copied."), &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("ok_cancel"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return {};
    return current.absoluteFilePath(list->currentItem()->text());
}

void PgrDoc::slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous) {
    if (current) current->setCheckState(Qt::Checked);
    if (previous) previous->setCheckState(Qt::Unchecked);
}

bool PgrDoc::chooseSaveAsTarget(QString& name) {
    QVX_T_FilePick& pick = *GetFilePick();
    // Beside the steel-list module the picker offers reports only, and gets its own filters back after.
    const bool reportsOnly = PgrView::koltPlugin != nullptr;
    if (reportsOnly) {
        pick.SaveFilterList();
        pick.ClearFilterList();
        pick.AppendFilter(reportFilter);
        pick.SetFilterIndex(1);
    }
    const bool chosen = pick.PromptFileName(name, false, QStringLiteral(".rpq"));
    if (reportsOnly) pick.ResetSavedFilterList();
    return chosen;
}

void PgrDoc::slotFileSaveAs() {
    if (!model_) return;
    const QString source = model_->files().size() > 1 ? chooseSaveAsSource() : getFileName();
    if (source.isEmpty()) return;
    QString target = source;
    if (!chooseSaveAsTarget(target) || qvx_qt_compareFileName(target, source, qvx_qt_as_written) ||
        writesOverKeptFile(target))
        return;
    // Refused before the copy is made, so that the settings changed in the window stay with it.
    const QString settingsName = qvx_qt_changeExtension(target, QStringLiteral("pgr"), qvx_qt_as_written);
    if (settings_ && model_->files().size() == 1 &&
        (refusesSettingsName(settingsName) || refusesOtherFile(settingsName)))
        return;
    // Asked again about the file reached as the copy is made: another program may have put a link under the name.
    bool refused = false;
    const auto keeps = [&](const QString& reached) { return refused = writesOverKeptFile(reached); };
    if (!qvx_qt_copyFile(source, target, true, keeps, qvx_qt_as_written)) {
        if (refused) return;
        qvx_qt_errorMessage(source + QStringLiteral("\n\n") + tr("The file could not be copied to:") +
                            QLatin1Char('\n') + target);
        return;
    }
    if (model_->files().size() != 1) return;
    setFileName(target);
    model_->files().front()->initAsCopy(target);
    moveSettings(settingsName);
    setModified(false);
    emitAllSignals();
    GetFilePick()->FileNameToPickListe(target);
}

bool PgrDoc::writesOverSettings(const QString& path) {
    // Read for its tree only, the document keeps no settings, but a full reading keeps them beside the report.
    QString own = settings_ ? settings_->getFileName() : QString();
    if (!settings_ && model_ && model_->reading.treeOnly) {
        own = qvx_qt_changeExtension(getFileName(), QStringLiteral("pgr"), qvx_qt_as_written);
        if (holdsAnyReport(own)) return false;
    }
    return writesOverHeldFile(path, own, tr("This file holds the chapter settings of the document."));
}

bool PgrDoc::writesOverInput(const QString& path) {
    return writesOverHeldFile(path, datFileName(), tr("This file holds the input data of the document."));
}

bool PgrDoc::writesOverKeptFile(const QString& path) {
    return writesOverReport(path) || writesOverSettings(path) || writesOverInput(path);
}

void PgrDoc::moveSettings(const QString& path) {
    if (!settings_) return;
    // As when opening: a report under the settings' name is kept without settings rather than written over.
    if (holdsAnyReport(path)) settings_.reset();
    else settings_->SetFileName(path);
}

bool PgrDoc::refusesSettingsName(const QString& path) {
    if (!standsNoFile(path))
        return false;
    qvx_qt_errorMessage(
        path + QStringLiteral("\n\n") +
        tr("The chapter settings of the document cannot be kept under this name: what stands under it is no file."));
    return true;
}

bool PgrDoc::refusesOtherFile(const QString& path) {
    // A report there is kept without settings as the copy is taken (moveSettings).
    if (holdsAnyReport(path) || !holdsOtherThanSettings(path))
        return false;
    tellOtherFile(path);
    return true;
}

bool PgrDoc::refusesWritingOver(const QString& reached) {
    // Another program may have put a file of its own under the name since the report opened.
    if (holdsAnyReport(reached)) {
        qvx_qt_errorMessage(otherReportFileMessage(reached));
        return true;
    }
    if (!holdsOtherThanSettings(reached))
        return false;
    tellOtherFile(reached);
    return true;
}

void PgrDoc::tellOtherFile(const QString& path) {
    qvx_qt_errorMessage(path + QStringLiteral("\n\n") +
                        tr("The chapter settings of the document cannot be kept under this name: the file under it "
                           "holds none, and it is left as it stands."));
}

bool PgrDoc::setRpqName(const QString& path) {
    // A folder, pipe or device of the name is no report to show under it.
    if (!model_ || model_->files().size() != 1 || qvx_qt_compareFileName(path, getFileName(), qvx_qt_as_written) ||
        !QFileInfo(path).isFile())
        return false;
    setFileName(path);
    model_->files().front()->init(path);
    setModified(false);
    emitAllSignals();
    return true;
}

bool PgrDoc::canCloseFrame() {
    if (template_running_) {
        close_deferred_ = true;
        return false;
    }
    emit signalAnimationStop();
    if (settings_) {
        emit signalSaveToPgr(settings_.get());
        if (settings_->IsModified()) {
            const bool reportsGone = model_ && std::none_of(model_->files().begin(), model_->files().end(),
                                                            [](const auto& file) { return QFileInfo::exists(file->path); });
            if (!QFileInfo::exists(settings_->getFileName()) && reportsGone) {
                settings_->SetModifiedFlag(false);
            } else {
                settings_->removeDuplicateModules();
                settings_->WriteTxtFile(nullptr, QString(),
                                        [this](const QString& reached) { return refusesWritingOver(reached); });
                settings_->SetModifiedFlag(false);
            }
        }
    }
    if (!saveTemplate()) return false;
    settings_.reset();
    setModified(false);
    return true;
}

void PgrDoc::slotQuorvexNotaro() {
    if (saveTemplate()) ExecuteNotaro(datFileName(), {}, 0);
}

void PgrDoc::slotQuorvexHLV() {
    if (!saveTemplate()) return;
    ExecuteHalvent(datFileName(), {});
    pgrInit.setForceRefresh(true);
}
