/*
 * Runs the tabbed counterpart of the plain task dialog on the same TaskDialogCore, with the
 * buttons supplied by the tab dialog base class. Construction makes the core and registers the
 * dialog with QVX_T_Help; initDialog() must then set up the buttons, the contents, the tab order
 * and the geometry, in that order. The calculate box starts from a program-wide setting, which the
 * state stored in the task's page overrides. Closing with OK follows the core's steps, and help
 * depends on the current tab page.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/check_box.h>
#include <qvx/t/help.h>

#include <QCoreApplication>

#include "dialogs/task_dialog_core.h"
#include "qvx/h/tab_dialog.h"

using qvx::h::dialogs::TaskDialogCore;

namespace {

QWidget* parentOf(const QVX_H_PluginParameter* parameter) {
    return parameter != nullptr ? parameter->parent : nullptr;
}

// The program's choice for the "Process immediately" box: "1" checked, "0" unchecked, else none.
void applyProgramSetting(QVX_QT_CheckBox& box) {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    // With another kind of application object there is no setting to read, and the box keeps its
    // present state.
    if (application == nullptr)
        return;
    QString value;
    application->getAppSettings(QStringLiteral("Settings"), QStringLiteral("ProcessImmediately"), value, QString());
    if (value == QLatin1String("0"))
        box.setChecked(false);
    else if (value == QLatin1String("1"))
        box.setChecked(true);
}

}  // namespace

// The default QRect() is invalid, having zero width and height, so restoreRequestedGeometry()
// leaves the dialog's geometry alone.
QVX_H_TabDialog::QVX_H_TabDialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name)
    : QVX_H_TabDialog(parameter, false, dialog_name, page_name, true, true, QRect()) {}

QVX_H_TabDialog::QVX_H_TabDialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                                 bool help_wanted, bool calc_wanted, const QRect& geometry)
    : QVX_H_TabDialog(parameter, false, dialog_name, page_name, help_wanted, calc_wanted, geometry) {}

QVX_H_TabDialog::QVX_H_TabDialog(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name,
                                 const QString& page_name, bool help_wanted, bool calc_wanted, const QRect& geometry)
    : QVX_QT_TabDialog(parentOf(parameter), dialog_name.toUtf8().constData()) {
    preInit(parameter, silent, dialog_name, page_name, help_wanted, calc_wanted, geometry);
}

QVX_H_TabDialog::~QVX_H_TabDialog() {
    // Counterpart of the add() in preInit(); it runs before `d` and the base class parts are
    // destroyed.
    QVX_T_Help::clear(this);
}

void QVX_H_TabDialog::preInit(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                              bool help_wanted, bool calc_wanted, const QRect& geometry) {
    preInit(parameter, false, dialog_name, page_name, help_wanted, calc_wanted, geometry);
}

void QVX_H_TabDialog::preInit(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name,
                              const QString& page_name, bool help_wanted, bool calc_wanted, const QRect& geometry) {
    d = std::make_unique<TaskDialogCore>(parameter, dialog_name, page_name, help_wanted, calc_wanted, geometry, silent);
    // Without a task the caption stays as it is, as in the plain dialog.
    if (parameter != nullptr && parameter->task != nullptr)
        setCaption(d->taskName());
    QVX_T_Help::add(this);
}

QVX_H_Plugin::ReturnVal QVX_H_TabDialog::initDialog() {
    // Has to come first: the calculate box and the Help button fetched below belong to this row.
    SetQvxButton(true, true, d->helpWanted(), d->calcWanted());
    if (d->calcWanted())
        setUpCalcCheck();
    if (hasHelpButton())
        TaskDialogCore::connectHelp(*this, getHelpButton(), [this] { help_clicked(); });
    // The box already shows its final starting state here, unlike in the plain dialog, where it is
    // set after the contents. A result other than Accepted skips the tab order and geometry.
    const QVX_H_Plugin::ReturnVal built = createContents();
    if (built != QVX_H_Plugin::Accepted)
        return built;
    initContents();
    // The row was made before the pages, so Tab would reach it too early; this moves it behind the
    // last control of the contents. Null entries are left out, which covers a dialog without the
    // box or Help.
    d->placeRowLast(*this,
                    {d->calcCheck(), getOkButton(), getCancelButton(), hasHelpButton() ? getHelpButton() : nullptr});
    d->restoreRequestedGeometry(*this);
    return QVX_H_Plugin::Accepted;
}

void QVX_H_TabDialog::setUpCalcCheck() {
    QVX_QT_CheckBox* box = getCalcCheck();
    // Without a box the core keeps none, so accept() stores no state for it and closes with plain
    // Accepted.
    if (box == nullptr)
        return;
    // Must precede takeCalcCheck(), so that the page wins: with "0" as the setting and a checked
    // state stored, the box ends up checked.
    applyProgramSetting(*box);
    d->takeCalcCheck(box);
}

QVX_H_ProjectDialog QVX_H_TabDialog::dialog() const {
    return d->dialog();
}

QVX_H_ProjectDialogPage QVX_H_TabDialog::page() const {
    return d->page();
}

bool QVX_H_TabDialog::silentOutput() const {
    return d != nullptr && d->silent();
}

// Silent mode returns Cancel without showing a box, so callers must handle Cancel as the
// unattended answer. The box gets no parent here, where the plain dialog passes itself.
int QVX_H_TabDialog::messageBoxCriticalNoButton(const QString& title, const QString& text) {
    return d->criticalContinue(nullptr, title, text, tr("\nShould the action be continued ?"));
}

int QVX_H_TabDialog::messageBoxQuestion3Buttons(const QString& title, const QString& text) {
    return d->questionThreeButtons(nullptr, title, text);
}

void QVX_H_TabDialog::accept() {
    // The core moves the focus off the current field first, so that its input is finished before
    // checkContents() reads it. If the check refuses, the dialog stays open and nothing is saved;
    // otherwise a checked box gives AcceptedAndProcess, and an unchecked one Accepted.
    d->accept(
        *this, [this] { return checkContents(); }, [this] { saveContents(); }, [this] { commitContents(); });
}

void QVX_H_TabDialog::reject() {
    done(QVX_H_Plugin::Rejected);
}

void QVX_H_TabDialog::help_clicked() {
    // Serves both the Help button and F1, and looks up the page at that moment, so the help
    // follows the tab in front.
    QVX_T_Help::show(currentPage());
}
