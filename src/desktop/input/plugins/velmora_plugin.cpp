// The interactive graphic: the task's input goes to the graphics program in a file of its own beside the QDB,
// and what the user changed there comes back as the task's generated input.

#include <qvx/os/read_file.h>
#include <qvx/q/c_api.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/taken_lock.h>
#include <qvx/t/environment.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/program_starts.h>
#include <qvx/t/text_list.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <memory>

#include "plugins/edited_input.h"
#include "qvx/h/builtin_plugins.h"
#include "qvx/h/generated_input.h"
#include "qvx/h/project_task.h"
#include "qvx/h/qdb_doc.h"

namespace {

const QString program_tag = QStringLiteral("VORP");
constexpr int utf8_encoding = 3;  // read and write UTF-8
constexpr int tab_width = 8;
constexpr int close_wait_ms = 500;

int inputLanguage() {
    const int setting = 108;
    return qvx_q_setting(&setting);
}

// "<qdb>_<task>.vl#" beside the QDB.
QString handedOverFile(const QVX_H_PluginParameter& parameter) {
    const QString file = qvx_qt_changeExtension(parameter.qdbDoc->getFileName(), QStringLiteral(".vl#"), qvx_qt_as_written);
    const QString task = QString::asprintf("_%03d", parameter.task->id());
    return QDir::toNativeSeparators(qvx_qt_insertPseudoExtension(file, task, task.size(), qvx_qt_as_written));
}

// Switched-off block starts ("-PROG") of the host's generated input are switched on.
void switchBlocksOn(QVX_T_Liste& lines) {
    for (QVX_T_Zeile* line = lines.GetFirst(); line != nullptr; line = line->GetNext()) {
        if (qvx_t_isProgZeile(line->text()) != '-') {
            continue;
        }
        QString text = line->text();
        text[text.indexOf('-')] = '+';
        lines.ResetStr(line, text);
    }
}

std::unique_ptr<QVX_T_Liste> generatedFrame(QVX_H_PluginParameter* parameter) {
    auto lines = std::make_unique<QVX_T_Liste>();
    const int language = inputLanguage();
    lines->Append(qvx_h_generatePROG(parameter, program_tag, QString(), QString(), language, 1));
    lines->Append(qvx_h_generateENDE(language));
    return lines;
}

bool waitUntilEnded(qint64 processId, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (IsRunning(processId) && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return !IsRunning(processId);
}

// What the file holds, where it is a plain file that can be read as a list: another program may put a named pipe or
// a link to a device under its name at any moment, which is neither waited on nor read, and a file grown past what
// a list reads is not read whole only to be compared. Empty for either.
std::optional<std::string> bytesOf(const QString& fileName) {
    return qvx::os::read_file_contents(QFile::encodeName(fileName).toStdString(),
                                       static_cast<std::uintmax_t>(qvx_t_largestTextFile));
}

bool userAccepts(const QVX_H_PluginParameter& parameter) {
    const QString caption = parameter.task != nullptr ? parameter.task->getName() : QString();
    const int answer = QVX_QT_MessageBox::question(
        parameter.parent, caption, QCoreApplication::translate("PluginPropDlg", "Accept changes ?"),
        QMessageBox::Yes | QMessageBox::Default, QMessageBox::No | QMessageBox::Escape);
    return (answer & QMessageBox::ButtonMask) == QMessageBox::Yes;
}

void tellOfAnEarlierHandOver(const QVX_H_PluginParameter& parameter) {
    QVX_QT_MessageBox::warning(
        parameter.parent, parameter.task->getName(),
        QCoreApplication::translate("PluginPropDlg",
                                    "The graphics program still has this task's input, or its changes were not yet "
                                    "taken over. Close it and take over its changes before starting it again."),
        QMessageBox::Ok);
}

// The graphics program ended without leaving the file `fileName` it was given (or left a link to a file it removed):
// there is nothing to take over.
void tellOfAFileGone(const QVX_H_PluginParameter& parameter, const QString& fileName) {
    const QString caption = parameter.task != nullptr ? parameter.task->getName() : QString();
    QVX_QT_MessageBox::warning(parameter.parent, caption,
                               QCoreApplication::translate("PluginPropDlg",
                                                           "The graphics program left no file %1: there are no "
                                                           "changes to take over, and the task's input stays as it "
                                                           "was.")
                                   .arg(QDir::toNativeSeparators(fileName)),
                               QMessageBox::Ok);
}

// The changes the graphics program left in `fileName`; null where they cannot be read, which the list or a warning
// tells, the file then kept.
std::unique_ptr<QVX_T_Liste> readChanges(const QString& fileName, const QVX_H_PluginParameter& parameter) {
    auto lines = std::make_unique<QVX_T_Liste>(fileName);
    lines->SetEncoding(utf8_encoding);
    const int read = lines->ReadTxtFile(nullptr, tab_width);
    if (read == QVX_T_ReadNoFile) {
        tellOfAFileGone(parameter, fileName);
    }
    return read == QVX_T_ReadDone ? std::move(lines) : nullptr;
}

// The lock `lock` of a program that ended stands where this user may not remove it: that program is not asked to be
// closed, the lock and who may remove it are named.
void tellOfALockLeftForGood(const QVX_H_PluginParameter& parameter, const QString& lock) {
    const QFileInfo entry(lock);
    const QString owner = entry.owner().isEmpty() ? QString::number(entry.ownerId()) : entry.owner();
    QVX_QT_MessageBox::warning(
        parameter.parent, parameter.task->getName(),
        QCoreApplication::translate("PluginPropDlg",
                                    "The graphics program is not started: the lock %1 was left by a program that has "
                                    "ended, and you may not remove it from its folder. Ask its owner, %2, or an "
                                    "administrator to remove it.")
            .arg(QDir::toNativeSeparators(lock), owner),
        QMessageBox::Ok);
}

QString lockName(const QString& fileName) {
    return fileName + QStringLiteral(".lock");
}

/// A host names itself in a lock it makes within this time: an older lock that names no host was left empty or
/// damaged.
constexpr qint64 naming_ms = 2000;

/// The lock beside the file handed over, as a host that would hand it over finds it.
struct HandOverLock {
    std::unique_ptr<QVX_QT_TakenLock> taken;  ///< held by this host; null where it was not taken
    bool heldByAnotherHost = false;
    bool leftForGood = false;  ///< left by a program that ended, where this user may not remove it
};

// Whether the lock `name`, made as `entry` tells, is another host's that may not be taken over: one of another
// machine, whose end cannot be told here (the graphics program may stay open for hours), or one that names no host
// yet and may still be being named. Any other is taken over once it is stale: its host ended or holds it no more.
bool keptForAnotherHost(const QString& name, const struct stat& entry) {
    const std::optional<QVX_QT_LockHolder> holder = qvx_qt_lockHolder(name);
    if (holder && holder->process)
        return holder->of_another_machine;
    const QDateTime made =
        QDateTime::fromSecsSinceEpoch(entry.st_mtim.tv_sec).addMSecs(entry.st_mtim.tv_nsec / 1000000);
    return qAbs(made.msecsTo(QDateTime::currentDateTime())) < naming_ms;
}

// The lock beside the file handed over, taken where no other host holds it, in the form Qt's programs read. Another
// host holding it, in this process or another one, has handed the file over and not yet taken its changes back; a
// lock left by a host that ended is taken over, where this user may remove it. A folder or a pipe under its name
// takes no lock, as a folder without rights does not, and is never opened: another program may put one there at any
// moment.
HandOverLock handOverLock(const QString& fileName) {
    const QString name = lockName(fileName);
    QLockFile::LockError why = QLockFile::NoError;
    HandOverLock lock{QVX_QT_TakenLock::take(name, &why)};
    struct stat entry {};
    if (lock.taken || why != QLockFile::LockFailedError || ::lstat(QFile::encodeName(name).constData(), &entry) != 0 ||
        !S_ISREG(entry.st_mode))
        return lock;
    if (keptForAnotherHost(name, entry))
        return {nullptr, true};
    qvx_qt_removeStaleLock(name);
    lock.taken = QVX_QT_TakenLock::take(name, &why);
    if (!lock.taken && why == QLockFile::LockFailedError) {
        lock.leftForGood = qvx_qt_lockOfEndedHolderLeftForGood(name);
        lock.heldByAnotherHost = !lock.leftForGood;
    }
    return lock;
}

}  // namespace

VelmoraPlugin::~VelmoraPlugin() = default;

int VelmoraPlugin::function(SupportedFunctions code, QVX_H_PluginParameter* parameter) {
    switch (code) {
        case Execute:
            return execute(parameter);
        case AfterExecute:
            return takeOverChanges(parameter);
        case PossibleActions:
            return Move | Copy | Delete | UserDefinedDatfile;
        default:
            return QVX_H_Plugin::function(code, parameter);
    }
}

int VelmoraPlugin::execute(QVX_H_PluginParameter* parameter) {
    if (parameter == nullptr || parameter->qdbDoc == nullptr || parameter->task == nullptr) {
        return NothingDone;
    }
    // A second hand-over would write over the file that the earlier program works on, or holds changes in.
    if (processId_ != 0 && (IsRunning(processId_) || changedSinceSeen())) {
        tellOfAnEarlierHandOver(*parameter);
        return NothingDone;
    }
    const QString handedOver = handedOverFile(*parameter);
    // This object's own lock of an earlier hand-over goes first: it names a process that runs, this one, so it would
    // hold the new lock off.
    handOverLock_.reset();
    HandOverLock lock = handOverLock(handedOver);
    // A lock that cannot be made for want of rights is left to the writing below, which reports it.
    if (lock.heldByAnotherHost) {
        tellOfAnEarlierHandOver(*parameter);
        return NothingDone;
    }
    if (lock.leftForGood) {
        tellOfALockLeftForGood(*parameter, lockName(handedOver));
        return NothingDone;
    }
    fileName_ = handedOver;
    std::unique_ptr<QVX_T_Liste> own;
    QVX_T_Liste* lines = parameter->input;
    if (lines != nullptr) {
        switchBlocksOn(*lines);
    } else {
        own = generatedFrame(parameter);
        lines = own.get();
    }
    lines->SetFileName(fileName_);
    lines->SetEncoding(utf8_encoding);
    constexpr int written = 1;
    // The list reports a file it cannot write; the program is then not sent to what stands under its name.
    if (lines->WriteTxtFile(nullptr) != written) {
        fileName_.clear();
        return NothingDone;
    }
    seeFile();
    handOverLock_ = std::move(lock.taken);
    processId_ = ExecuteVelMora(parameter->qdbDoc->getFileName(),
                                {fileName_, QStringLiteral("/g"), QStringLiteral("-zpd:c")}, true);
    return NothingDone;
}

// The file system dates a file by a coarse clock: an edit within its tick of the hand-over keeps the time, so
// what the file holds is compared as well.
void VelmoraPlugin::seeFile() {
    fileTime_ = QFileInfo(fileName_).lastModified();
    fileBytes_ = bytesOf(fileName_);
}

bool VelmoraPlugin::changedSinceSeen() const {
    return QFileInfo(fileName_).lastModified() != fileTime_ || bytesOf(fileName_) != fileBytes_;
}

bool VelmoraPlugin::programHasEnded() {
    CloseProcess(processId_);
    return waitUntilEnded(processId_, close_wait_ms) || waitUntilEnded(processId_, close_wait_ms);
}

int VelmoraPlugin::takeOverChanges(QVX_H_PluginParameter* parameter) {
    if (processId_ == 0 || !programHasEnded()) {
        return NothingDone;
    }
    processId_ = 0;
    const std::unique_ptr<QVX_QT_TakenLock> releasedOnReturn = std::move(handOverLock_);
    if (!changedSinceSeen() || parameter == nullptr) {
        QFile::remove(fileName_);
        return NothingDone;
    }
    // The changes are read before they are offered, so that only changes that can be taken over are. What is
    // written to the file while the question is asked is read again on a Yes, not removed unread.
    seeFile();
    std::unique_ptr<QVX_T_Liste> lines = readChanges(fileName_, *parameter);
    if (!lines) {
        return NothingDone;
    }
    if (!userAccepts(*parameter)) {
        QFile::remove(fileName_);
        return NothingDone;
    }
    if (changedSinceSeen() && !(lines = readChanges(fileName_, *parameter))) {
        return NothingDone;
    }
    if (parameter->task != nullptr) {
        lines->SetFileName(parameter->task->getName());
    }
    QFile::remove(fileName_);
    qvx::h::frameEditedInput(*lines, parameter);
    parameter->input = lines.release();
    constexpr int changes_taken_over = 0x201;
    return changes_taken_over;
}
