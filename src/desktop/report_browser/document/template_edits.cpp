// The template's edits: values changed in the report's edit fields, written into the variable definitions
// of the input file, and the template run that recomputes the report from it.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "qvx/qt/busy_dialog.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/process.h"
#include "qvx/qt/view.h"
#include "qvx/t/edit_fields.h"
#include "qvx/t/environment.h"
#include "qvx/t/markup.h"
#include "qvx/t/parameter_view.h"
#include "qvx/t/string.h"
#include "qvx/t/text_list.h"

namespace {

/// The project shell, found on the program environment's path.
const QString project_shell = QStringLiteral("hlv.exe");
/// The tab width with which the input file is read.
constexpr int dat_tab_width = 8;
/// How the values are read from an edit field for the input file: ENUM items as indexes, the name alone.
constexpr int file_value_mode = EditFieldMode::enumIndex | EditFieldMode::nameOnly;

bool isTemplateModuleName(const QString& name) {
    return name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).compare(QLatin1String("template"),
                                                                                    Qt::CaseInsensitive) == 0;
}

/// The project shell's arguments for the input file `input` and the template module `module`: the input file as
/// it stands, then the module's name in words as the shell reads it.
QStringList projectShellArguments(const QString& input, const QString& module) {
    return QStringList{QDir::toNativeSeparators(input), QStringLiteral("-run")} +
           QVX_QT_Process::toStringList(QStringLiteral("-pgr:") + module);
}

/// The first word of the module's name that the shell would take for a switch of its own; empty when none.
/// The report is the outside input here: its text must not add switches to the command.
QString switchInModuleName(const QStringList& arguments) {
    constexpr int module_words_from = 3;  // behind the input file, "-run" and "-pgr:" with the name's first word
    for (int k = module_words_from; k < arguments.size(); ++k)
        if (arguments[k].startsWith(QLatin1Char('-'))) return arguments[k];
    return QString();
}

QWidget* frameOf(QVX_QT_View* view) {
    for (QWidget* widget = view; widget; widget = widget->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) return sub;
    return view ? view->window() : nullptr;
}

}  // namespace

bool PgrDoc::isModified() {
    return QVX_QT_Document::isModified() || isDatModified();
}

void PgrDoc::appendModifiedEdit(RpqNode* node, const QString& line) {
    template_node_ = node;
    modified_edits_ << line;
    if (node && node->file) node->file->flags |= RpqFile::TemplateEdited;
    emitAllSignals();
}

void PgrDoc::dropRemovedTemplateNode(const QModelIndex& parent, int first, int last) {
    const RpqNode* up = model_->nodeOf(parent);
    for (const RpqNode* node = template_node_; node; node = node->parent) {
        if (node->parent != up) continue;
        const int row = node->row();
        if (row >= first && row <= last) template_node_ = nullptr;
        return;
    }
}

QString PgrDoc::datFileName() {
    return qvx_qt_changeExtension(getFileName(), QStringLiteral("dat"), qvx_qt_as_written);
}

bool PgrDoc::readDatFile(QVX_T_Liste* list, const QString& name) {
    if (!name.isEmpty()) list->SetFileName(name);
    return list->ReadTxtFile(nullptr, dat_tab_width) == 1 && !list->IsEmpty();
}

void PgrDoc::forgetEdits() {
    modified_edits_.clear();
    template_node_ = nullptr;
}

bool PgrDoc::writeEdits(QVX_T_Liste* list) {
    QVX_T_Parameter parameters(list);
    for (const QString& line : modified_edits_) {
        for (int k = 1, position = qvx_t_editPos(line, k); position >= 0; position = qvx_t_editPos(line, ++k)) {
            QString name, value;
            qvx_t_editTag(line, position, name, value, file_value_mode);
            name = name.trimmed();
            value = qvx_t_removeTags(value).trimmed();
            const QVX_T_String wide_name(name), wide_value(value);
            if (!parameters.ResetParameter(wide_name.GetQString().utf16(), wide_value.GetQString().utf16(),
                                           parameters.GetFirst())) {
                qvx_qt_errorMessage(getMainWindow(), tr("Error: The changes are not saved.") +
                                                         QStringLiteral("\n\n") + line + QLatin1Char('\n') +
                                                         tr("The edit variable \"%1\" can not be resolved.").arg(name));
                return false;
            }
            list->SetModifiedFlag(true);
        }
    }
    if (list->IsModified() && parameters.WriteFile() == 1) return true;
    qvx_qt_errorMessage(getMainWindow(), tr("Unkown Error: The changes are not saved.") + QStringLiteral("\n\n") +
                                             tr("Maybe the file \"%1\"\nis empty or write protected.")
                                                 .arg(list->getFileName()));
    return false;
}

bool PgrDoc::saveModifiedEdit(QVX_T_Liste* list) {
    return !modified_edits_.isEmpty() && writeEdits(list);
}

bool PgrDoc::saveTemplate() {
    if (!isModified()) return true;
    if (modified_edits_.isEmpty() || !template_node_) {
        // A template node without edits (a run that stopped early) must not outlive a reload either.
        forgetEdits();
        return true;
    }
    RpqFile* file = template_node_->file;
    const QString input =
        file ? qvx_qt_changeExtension(file->path, QStringLiteral("dat"), qvx_qt_as_written) : QString();
    const bool ownEdits = file && (file->flags & RpqFile::TemplateEdited) &&
                          qvx_qt_compareFileName(input, datFileName(), qvx_qt_as_written);
    if (!ownEdits) {
        forgetEdits();
        return true;
    }
    const int answer = askSaveTemplate(tr("There are changes in the Template data.") + QStringLiteral("\n\n") +
                                       tr("Do you like to save changed data in file: %1").arg(datFileName()));
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::No) {
        forgetEdits();
        return true;
    }
    QVX_T_Liste list(datFileName());
    if (!readDatFile(&list, QString())) {
        qvx_qt_errorMessage(getMainWindow(), tr("Error while reading dat file.") + QStringLiteral("\n\n") +
                                                 tr("Maybe the file \"%1\"\nis empty or not readable.").arg(datFileName()));
        return false;
    }
    // Edits that could not be written stay, so that closing asks again.
    if (!saveModifiedEdit(&list)) return false;
    forgetEdits();
    return true;
}

int PgrDoc::askSaveTemplate(const QString& text) {
    return QVX_QT_MessageBox::question(QApplication::activeWindow(), tr("Save"), text, QMessageBox::Yes,
                                       QMessageBox::No, QMessageBox::Cancel);
}

void PgrDoc::slotSaveTemplate() {
    if (saveTemplate()) emitAllSignals();
}

RpqNode* PgrDoc::findTemplateModule() const {
    if (!model_) return nullptr;
    for (RpqNode* module : model_->moduleList())
        if (isTemplateModuleName(module->moduleName)) return module;
    return nullptr;
}

QVX_QT_Process* PgrDoc::startProjectShell(const QStringList& arguments) {
    return GetQuorvex()->ExecuteProcess(project_shell, arguments);
}

bool PgrDoc::runProjectShell(const QStringList& arguments) {
    QVX_QT_BusyDialog busy(tr("Refresh Template"), getMainWindow(), "busy_template");
    busy.setText(tr("Execute PROG TEMPLATE ..."));
    connect(&busy, &QVX_QT_BusyDialog::signalAborted, &busy, &QVX_QT_BusyDialog::slotAborted);
    // Only the busy dialog takes input while the shell runs; the report stays as it is.
    busy.setWindowModality(Qt::ApplicationModal);
    busy.show();
    setTestRefresh(false);
    std::unique_ptr<QVX_QT_Process> process(startProjectShell(arguments));
    if (!process) {
        busy.hide();
        setTestRefresh(true);
        qvx_qt_errorMessage(getMainWindow(), tr("Error: The template could not be run.") + QStringLiteral("\n\n") +
                                                 tr("The program \"%1\" does not start.").arg(project_shell));
        return false;
    }
    QEventLoop wait;
    connect(process.get(), qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &wait, &QEventLoop::quit);
    connect(process.get(), &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    connect(&busy, &QVX_QT_BusyDialog::signalAborted, &wait, &QEventLoop::quit);
    if (process->isRunning() && !busy.isAborted()) wait.exec();
    process.reset();
    busy.hide();
    setTestRefresh(true);
    return !busy.isAborted();
}

void PgrDoc::slotRunTemplate() {
    if (template_running_) return;
    const QString name = datFileName();
    if (!template_node_) template_node_ = findTemplateModule();
    if (!template_node_) {
        qvx_qt_errorMessage(getMainWindow(), tr("Error: No template file.") + QStringLiteral("\n\n") +
                                                 tr("The file \"%1\"\ncontains no statement PROG TEMPLATE.").arg(name));
        return;
    }
    // The input file is one argument as it stands, so that no quote or blank in its name can part it into
    // switches of the shell; the module's name follows in words, none of which may be a switch.
    const QStringList arguments = projectShellArguments(name, template_node_->moduleName);
    const QString refused = switchInModuleName(arguments);
    if (!refused.isEmpty()) {
        const QString why = tr("The module name \"%1\" holds \"%2\", which the project shell reads as a switch.")
                                .arg(template_node_->moduleName, refused);
        qvx_qt_errorMessage(getMainWindow(),
                            tr("Error: The template could not be run.") + QStringLiteral("\n\n") + why);
        return;
    }
    QVX_T_Liste list(name);
    if (!readDatFile(&list, QString())) {
        qvx_qt_errorMessage(getMainWindow(), tr("Error while reading dat file.") + QStringLiteral("\n\n") +
                                                 tr("Maybe the file \"%1\"\nis empty or not readable.").arg(name));
        return;
    }
    RpqFile* file = template_node_->file;
    if (file && (file->flags & RpqFile::TemplateEdited) && !saveModifiedEdit(&list)) return;
    template_running_ = true;
    const bool ran = runProjectShell(arguments);
    template_running_ = false;
    forgetEdits();
    if (ran) {
        pgrInit.setForceRefresh(true);
        slotTestRefresh();
    }
    emitAllSignals();
    if (close_deferred_) {
        close_deferred_ = false;
        if (QWidget* frame = frameOf(getView())) QTimer::singleShot(0, frame, &QWidget::close);
    }
}
