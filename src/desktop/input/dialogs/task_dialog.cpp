/*
 * Runs a task's dialog with a single content area, keeping the task's data and the closing steps
 * in a TaskDialogCore held by `d`. The constructors here end in preInit(), which makes that core;
 * initDialog() has to follow, to build the button row and the contents and to wire them up. OK
 * then leads through the core to checkContents(), saveContents() and commitContents(), while
 * Cancel closes without them. The result code also tells the caller whether to process the task.
 */
#include <qvx/qt/blockers.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>

#include "dialogs/task_dialog_core.h"
#include "qvx/h/dialog.h"

using qvx::h::dialogs::TaskDialogCore;

namespace {

constexpr Qt::WindowFlags task_dialog_flags =
    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// Called while the base class is being constructed, before there is a core to ask, so it handles a
// null parameter itself: the dialog then has no parent.
QWidget* parentOf(const QVX_H_PluginParameter* parameter) {
    return parameter != nullptr ? parameter->parent : nullptr;
}

}  // namespace

QVX_H_Dialog::QVX_H_Dialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                           bool help_wanted, bool calc_wanted, const QRect& geometry)
    : QVX_H_Dialog(parameter, false, dialog_name, page_name, help_wanted, calc_wanted, geometry) {}

// The one flag before the geometry is the one for the calculate box; Help is fixed as wanted.
QVX_H_Dialog::QVX_H_Dialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                           bool calc_wanted, const QRect& geometry)
    : QVX_H_Dialog(parameter, false, dialog_name, page_name, true, calc_wanted, geometry) {}

QVX_H_Dialog::QVX_H_Dialog(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name,
                           const QString& page_name, bool help_wanted, bool calc_wanted, const QRect& geometry)
    : QVX_QT_Dialog(parentOf(parameter), dialog_name.toUtf8().constData(), task_dialog_flags) {
    preInit(parameter, silent, dialog_name, page_name, help_wanted, calc_wanted, geometry);
}

QVX_H_Dialog::~QVX_H_Dialog() = default;

void QVX_H_Dialog::preInit(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                           bool help_wanted, bool calc_wanted, const QRect& geometry) {
    preInit(parameter, false, dialog_name, page_name, help_wanted, calc_wanted, geometry);
}

void QVX_H_Dialog::preInit(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name,
                           const QString& page_name, bool help_wanted, bool calc_wanted, const QRect& geometry) {
    // Another call would replace the core and lose the box and button row it had taken, so this
    // belongs before initDialog().
    d = std::make_unique<TaskDialogCore>(parameter, dialog_name, page_name, help_wanted, calc_wanted, geometry, silent);
    if (parameter != nullptr && parameter->task != nullptr)
        setCaption(d->taskName());
}

QVX_H_Plugin::ReturnVal QVX_H_Dialog::initDialog() {
    const QVX_QT_SignalBlocker blocker(this);
    layout_ = new QVX_QT_VBoxLayout(this, "main_layout");
    int flags = QVX_QT_Ok::ok | QVX_QT_Ok::cancel;
    if (d->helpWanted())
        flags |= QVX_QT_Ok::help;
    if (d->calcWanted())
        flags |= QVX_QT_Ok::calculate;
    // Made before the contents, so that createContents() can already reach it through
    // getQVX_QT_Ok(), yet added to the layout after them, which puts it at the bottom.
    buttons_ = new QVX_QT_Ok(this, flags, "Dialog_OK_Buttons");
    buttons_->setObjectName(QStringLiteral("Dialog_OK_Buttons"));
    const QVX_H_Plugin::ReturnVal built = createContents(layout_);
    // The refusal is handed on with the row neither laid out nor connected, so a caller must test
    // for Accepted before running the dialog.
    if (built != QVX_H_Plugin::Accepted)
        return built;
    initContents();
    layout_->addWidget(buttons_);
    connectButtons();
    if (d->calcWanted()) {
        // Checked is only the default: takeCalcCheck() then applies the state stored in the page,
        // so a box last saved unchecked opens unchecked.
        buttons_->cmdCalc()->setChecked(true);
        d->takeCalcCheck(buttons_->cmdCalc());
    }
    d->placeRowLast(*this, {buttons_->cmdCalc(), buttons_->cmdOk(), buttons_->cmdCancel(), buttons_->cmdHelp()});
    // QRect(10, 20, 400, 300) sets position and size, QRect(-1, -1, 400, 300) the size alone,
    // QRect(-1, -1, 1, 1) takes the stored geometry, and an empty QRect() changes nothing.
    d->restoreRequestedGeometry(*this);
    return QVX_H_Plugin::Accepted;
}

void QVX_H_Dialog::connectButtons() {
    connect(buttons_->cmdOk(), &QPushButton::clicked, this, &QVX_H_Dialog::accept);
    connect(buttons_->cmdCancel(), &QPushButton::clicked, this, &QVX_H_Dialog::reject);
    TaskDialogCore::connectHelp(*this, buttons_->cmdHelp(), [this] { help_clicked(); });
}

QVX_H_ProjectDialog QVX_H_Dialog::dialog() const {
    return d->dialog();
}

QVX_H_ProjectDialogPage QVX_H_Dialog::page() const {
    return d->page();
}

QVX_H_PluginParameter* QVX_H_Dialog::parameter() const {
    return d->parameter();
}

QVX_QT_Ok* QVX_H_Dialog::getQVX_QT_Ok() const {
    return buttons_;
}

bool QVX_H_Dialog::silentOutput() const {
    // Answers false before preInit() has made the core; dialog(), page() and parameter() need it
    // to exist.
    return d != nullptr && d->silent();
}

int QVX_H_Dialog::messageBoxCriticalNoButton(const QString& title, const QString& text) {
    return d->criticalContinue(this, title, text, tr("\nShould the action be continued ?"));
}

int QVX_H_Dialog::messageBoxQuestion3Buttons(const QString& title, const QString& text) {
    return d->questionThreeButtons(this, title, text);
}

void QVX_H_Dialog::accept() {
    d->accept(
        *this, [this] { return checkContents(); }, [this] { saveContents(); }, [this] { commitContents(); });
}

// Closes with the plugin's own code; nothing is checked and the calculate box's state is not
// stored.
void QVX_H_Dialog::reject() {
    done(QVX_H_Plugin::Rejected);
}

void QVX_H_Dialog::help_clicked() {
    QVX_QT_MessageBox::information(this, tr("Help"), tr("Sorry, there is no help available"), QString(), QString(),
                                   QString(), 0, -1);
}
