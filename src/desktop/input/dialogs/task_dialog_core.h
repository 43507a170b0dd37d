#pragma once
// What the two task dialog bases (the plain and the tabbed one) share: the task's dialog page they edit, the
// "Process immediately" box kept in that page, the requested geometry, the Help shortcut, the closing protocol
// and the two message boxes that stay silent in silent mode.

#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "qvx/h/project_dialog.h"

class QVX_H_PluginParameter;
class QVX_QT_CheckBox;
class QVX_QT_Dialog;
class QAbstractButton;
class QWidget;

namespace qvx::h::dialogs {

class TaskDialogCore {
  public:
    TaskDialogCore(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                   bool help_wanted, bool calc_wanted, const QRect& geometry, bool silent);

    QVX_H_PluginParameter* parameter() const { return parameter_; }
    bool helpWanted() const { return help_wanted_; }
    bool calcWanted() const { return calc_wanted_; }
    bool silent() const { return silent_; }
    QVX_QT_CheckBox* calcCheck() const { return calc_check_; }

    /// The task's name; null without a task.
    QString taskName() const;
    /// The task's dialog and its page. Without a task the dialog is null and the page belongs to no document: it
    /// reads defaults and keeps nothing.
    QVX_H_ProjectDialog dialog() const;
    QVX_H_ProjectDialogPage page() const;

    /// Takes the "Process immediately" box and shows the state stored in the page, when there is one.
    void takeCalcCheck(QVX_QT_CheckBox* box);
    /// Moves and sizes `dialog` as requested: position and size, the size alone, or as stored; nothing for an
    /// invalid rectangle.
    void restoreRequestedGeometry(QVX_QT_Dialog& dialog) const;
    /// Puts the button row, `row` in its order (nulls left out), after the dialog's own controls in its focus chain,
    /// and opens the dialog in its first control unless one was chosen: the row, made before those controls, came
    /// first, or stood between the tabs and the pages. The row is kept for `accept`.
    void placeRowLast(QWidget& dialog, const std::vector<QWidget*>& row);
    /// Calls `help` when `button` is clicked and when F1 is pressed in `dialog`.
    static void connectHelp(QVX_QT_Dialog& dialog, QAbstractButton* button, const std::function<void()>& help);

    /// The closing of an accepted dialog: nothing when `check` refuses; else the box's state is stored, `save`
    /// and `commit` run, and the dialog closes with 8 (the box checked) or 1.
    void accept(QVX_QT_Dialog& dialog, const std::function<bool()>& check, const std::function<void()>& save,
                const std::function<void()>& commit);

    /// Yes, No or Cancel to `text` and the question whether to go on, Cancel at once in silent mode.
    int criticalContinue(QWidget* parent, const QString& title, const QString& text,
                         const QString& continue_question) const;
    /// Yes, No or Cancel to `text`, Cancel at once in silent mode.
    int questionThreeButtons(QWidget* parent, const QString& title, const QString& text) const;

  private:
    /// The parts of the button row that are still there.
    std::vector<QWidget*> rowParts() const;

    QVX_H_PluginParameter* parameter_;
    QString dialog_name_;
    QString page_name_;
    bool help_wanted_;
    bool calc_wanted_;
    QVX_QT_CheckBox* calc_check_ = nullptr;
    std::vector<QPointer<QWidget>> row_;  ///< the button row, in its order
    QRect geometry_;
    bool silent_;
};

}  // namespace qvx::h::dialogs
