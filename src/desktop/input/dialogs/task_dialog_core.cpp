#include "dialogs/task_dialog_core.h"

#include <qvx/qt/action.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/message_box.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <iterator>

#include "qvx/h/plugin.h"
#include "qvx/h/project_task.h"

namespace qvx::h::dialogs {

namespace {

const QString calc_entry = QStringLiteral("CalcCheck");

bool in_row(const QWidget* widget, const std::vector<QWidget*>& row) {
    return std::any_of(row.begin(), row.end(),
                       [widget](const QWidget* part) { return part == widget || part->isAncestorOf(widget); });
}

// Whether the user sees and may use `widget` in `dialog` as it is shown now: not on a page in the back, hidden or
// disabled. A group box switched off disables its fields without marking them so, which isEnabledTo() reads as
// enabled: their own state tells.
bool in_sight(const QWidget& dialog, const QWidget* widget) {
    return widget->isVisibleTo(&dialog) && widget->isEnabled();
}

// The widget that takes the keys when `control` is given the focus: itself, or the last of its focus proxies (the
// tabs of a tab widget).
const QWidget* key_taker(const QWidget* control) {
    while (control->focusProxy() != nullptr)
        control = control->focusProxy();
    return control;
}

// A control the user reaches by Tab in the dialog as it is shown now: not one on a page in the back or disabled,
// nor one that hands the focus to such a one.
bool reachable(const QWidget& dialog, const QWidget* control) {
    return (control->focusPolicy() & Qt::TabFocus) && in_sight(dialog, control) && in_sight(dialog, key_taker(control));
}

// Gives the focus to the first control the user reaches in `dialog`; false when there is none.
bool focus_first_control(QWidget& dialog, const std::vector<QWidget*>& controls) {
    const auto first = std::find_if(controls.begin(), controls.end(),
                                    [&dialog](const QWidget* control) { return reachable(dialog, control); });
    if (first == controls.end())
        return false;
    (*first)->setFocus(Qt::OtherFocusReason);
    return true;
}

// The dialog's own controls in its focus chain, in order: those outside the row that take the focus.
std::vector<QWidget*> own_controls(QWidget& dialog, const std::vector<QWidget*>& row) {
    std::vector<QWidget*> controls;
    for (QWidget* widget = dialog.nextInFocusChain(); widget != &dialog; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() != Qt::NoFocus && !in_row(widget, row))
            controls.push_back(widget);
    return controls;
}

}  // namespace

TaskDialogCore::TaskDialogCore(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                               bool help_wanted, bool calc_wanted, const QRect& geometry, bool silent)
    : parameter_(parameter),
      dialog_name_(dialog_name),
      page_name_(page_name),
      help_wanted_(help_wanted),
      calc_wanted_(calc_wanted),
      geometry_(geometry),
      silent_(silent) {}

QString TaskDialogCore::taskName() const {
    return parameter_ != nullptr && parameter_->task != nullptr ? parameter_->task->getName() : QString();
}

QVX_H_ProjectDialog TaskDialogCore::dialog() const {
    if (parameter_ == nullptr || parameter_->task == nullptr)
        return {};
    return parameter_->task->getDialog(dialog_name_);
}

QVX_H_ProjectDialogPage TaskDialogCore::page() const {
    // Without a task the page is one of no document: its entries read as their defaults and keep nothing,
    // where a null page would answer "unassigned" for each.
    if (parameter_ == nullptr || parameter_->task == nullptr)
        return QVX_H_ProjectDialogPage({}, QDomElement());
    return dialog().getDialogPage(page_name_);
}

void TaskDialogCore::takeCalcCheck(QVX_QT_CheckBox* box) {
    calc_check_ = box;
    if (box != nullptr)
        box->readXMLstring(page().getEntry(calc_entry, QString()));
}

void TaskDialogCore::restoreRequestedGeometry(QVX_QT_Dialog& dialog) const {
    if (!geometry_.isValid())
        return;
    if (geometry_.x() >= 0 && geometry_.y() >= 0)
        dialog.restoreGeometry(geometry_.x(), geometry_.y(), geometry_.width(), geometry_.height());
    else if (geometry_.width() > 1 && geometry_.height() > 1)
        dialog.restoreGeometry(geometry_.width(), geometry_.height());
    else
        dialog.restoreGeometry();
}

void TaskDialogCore::placeRowLast(QWidget& dialog, const std::vector<QWidget*>& row) {
    std::vector<QWidget*> parts;
    std::copy_if(row.begin(), row.end(), std::back_inserter(parts),
                 [](const QWidget* part) { return part != nullptr; });
    row_.assign(parts.begin(), parts.end());
    const std::vector<QWidget*> controls = own_controls(dialog, parts);
    if (parts.empty() || controls.empty())
        return;
    QWidget::setTabOrder(controls.back(), parts.front());
    for (std::size_t at = 1; at < parts.size(); ++at)
        QWidget::setTabOrder(parts[at - 1], parts[at]);
    if (dialog.focusWidget() == nullptr)
        focus_first_control(dialog, controls);
}

std::vector<QWidget*> TaskDialogCore::rowParts() const {
    std::vector<QWidget*> parts;
    for (QWidget* part : row_)
        if (part != nullptr)
            parts.push_back(part);
    return parts;
}

void TaskDialogCore::connectHelp(QVX_QT_Dialog& dialog, QAbstractButton* button, const std::function<void()>& help) {
    if (button == nullptr)
        return;
    QObject::connect(button, &QAbstractButton::clicked, &dialog, help);
    auto* shortcut = new QVX_QT_Action(QString(), QKeySequence(Qt::Key_F1), &dialog, "help_shortcut");
    dialog.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, &dialog, help);
}

void TaskDialogCore::accept(QVX_QT_Dialog& dialog, const std::function<bool()>& check,
                            const std::function<void()>& save, const std::function<void()>& commit) {
    // The focus leaves the field the user is in, which so finishes its input. Kept open, the dialog gives it back
    // unless the check put it elsewhere, so that the user mends the input by keys. A field out of sight (hidden,
    // with its page or otherwise, or disabled), whether the user's or the one the check chose, would take the keys
    // unseen: the dialog's first control in sight takes them then, or the dialog itself where none is left.
    const QPointer<QWidget> focused = dialog.focusWidget();
    dialog.setFocus();
    if (!check()) {
        QWidget* const placed = dialog.focusWidget();
        QWidget* const wanted = placed != nullptr && placed != &dialog ? placed : focused.data();
        if (wanted != nullptr && in_sight(dialog, wanted))
            wanted->setFocus(Qt::OtherFocusReason);
        else if (!focus_first_control(dialog, own_controls(dialog, rowParts())))
            dialog.setFocus();
        return;
    }
    if (calc_check_ != nullptr)
        page().setEntry(calc_entry, calc_check_->writeXMLstring());
    save();
    commit();
    const bool process = calc_check_ != nullptr && calc_check_->isChecked();
    dialog.done(process ? QVX_H_Plugin::AcceptedAndProcess : QVX_H_Plugin::Accepted);
}

int TaskDialogCore::criticalContinue(QWidget* parent, const QString& title, const QString& text,
                                     const QString& continue_question) const {
    if (silent_)
        return QMessageBox::Cancel;
    return QVX_QT_MessageBox::critical(parent, title, text + continue_question, QMessageBox::Yes, QMessageBox::No,
                                       QMessageBox::Cancel);
}

int TaskDialogCore::questionThreeButtons(QWidget* parent, const QString& title, const QString& text) const {
    if (silent_)
        return QMessageBox::Cancel;
    return QVX_QT_MessageBox::question(parent, title, text, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel);
}

}  // namespace qvx::h::dialogs
