#pragma once
// The tabbed twin of QVX_H_Dialog: a task dialog whose controls are the pages of a tab dialog, with the same
// protocol of five operations, the same answers and the "Process immediately" box kept in the task's page.

#include <qvx/qt/tab_dialog.h>

#include <QRect>
#include <memory>

#include "qvx/h/plugin.h"
#include "qvx/h/project_dialog.h"

namespace qvx::h::dialogs {
class TaskDialogCore;
}

/// A tabbed task dialog; `exec` answers 1 (accepted), 2 (rejected) or 8 (accepted with "Process immediately").
class QVX_H_TabDialog : public QVX_QT_TabDialog {
    Q_OBJECT

  public:
    /// With Help and the "Process immediately" box, and no geometry requested.
    QVX_H_TabDialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name);
    QVX_H_TabDialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                    bool help_wanted, bool calc_wanted, const QRect& geometry);
    /// `silent` answers the message boxes without showing them.
    QVX_H_TabDialog(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name, const QString& page_name,
                    bool help_wanted, bool calc_wanted, const QRect& geometry);
    /// Forgets the dialog's help topic.
    ~QVX_H_TabDialog() override;

    /// Builds the dialog: the buttons and their connections, the state of the "Process immediately" box (the
    /// program's setting, then the state stored with the task), the derived pages and the geometry. Answers
    /// `createContents`'s answer when it is not 1.
    QVX_H_Plugin::ReturnVal initDialog();

    /// The task's dialog and page of this dialog. Without a task the dialog is null and the page, of no document,
    /// reads every entry as its default and keeps nothing.
    QVX_H_ProjectDialog dialog() const;
    QVX_H_ProjectDialogPage page() const;
    bool silentOutput() const;

    /// Yes, No or Cancel to `text` and "Should the action be continued ?"; Cancel at once in silent output.
    int messageBoxCriticalNoButton(const QString& title, const QString& text);
    /// Yes, No or Cancel to `text`; Cancel at once in silent output.
    int messageBoxQuestion3Buttons(const QString& title, const QString& text);

  public slots:
    /// Closes with 1 or 8 when `checkContents` allows it, after storing the box's state and the contents.
    void accept() override;
    /// Closes with 2.
    void reject() override;
    /// Shows the help of the page in front.
    void help_clicked();

  protected:
    /// Builds the derived pages; 1 goes on.
    virtual QVX_H_Plugin::ReturnVal createContents() = 0;
    virtual void initContents() = 0;
    virtual bool checkContents() = 0;
    virtual void saveContents() = 0;
    virtual void commitContents() = 0;

    void preInit(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                 bool help_wanted, bool calc_wanted, const QRect& geometry);
    void preInit(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name, const QString& page_name,
                 bool help_wanted, bool calc_wanted, const QRect& geometry);

  private:
    void setUpCalcCheck();

    std::unique_ptr<qvx::h::dialogs::TaskDialogCore> d;
};
