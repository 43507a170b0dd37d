#pragma once
// The base of the modal dialogs with which a task plug-in edits one task: it ties the dialog to a page of the
// task's dialog data, builds the row of OK, Cancel, an optional Help button and an optional "Process
// immediately" box, and runs the protocol of the derived dialog's five operations (docs/project-file.md).

#include <qvx/qt/dialog.h>

#include <QRect>
#include <memory>

#include "qvx/h/plugin.h"
#include "qvx/h/project_dialog.h"

class QVX_QT_Ok;
class QVX_QT_VBoxLayout;

namespace qvx::h::dialogs {
class TaskDialogCore;
}

/// A task dialog; `exec` answers 1 (accepted), 2 (rejected) or 8 (accepted with "Process immediately").
class QVX_H_Dialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    QVX_H_Dialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                 bool help_wanted, bool calc_wanted, const QRect& geometry);
    /// With Help.
    QVX_H_Dialog(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                 bool calc_wanted, const QRect& geometry);
    /// `silent` answers the message boxes without showing them.
    QVX_H_Dialog(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name, const QString& page_name,
                 bool help_wanted, bool calc_wanted, const QRect& geometry);
    ~QVX_H_Dialog() override;

    /// Builds the dialog: the derived controls, then the button row, the connections, the stored state of the
    /// "Process immediately" box and the geometry. Answers `createContents`'s answer when it is not 1.
    QVX_H_Plugin::ReturnVal initDialog();

    /// The task's dialog and page of this dialog. Without a task the dialog is null and the page, of no document,
    /// reads every entry as its default and keeps nothing.
    QVX_H_ProjectDialog dialog() const;
    QVX_H_ProjectDialogPage page() const;
    QVX_H_PluginParameter* parameter() const;
    /// The button row; null before `initDialog`.
    QVX_QT_Ok* getQVX_QT_Ok() const;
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
    /// Says that there is no help; derived dialogs show theirs.
    virtual void help_clicked();

  protected:
    /// Builds the derived controls into `layout`; 1 goes on.
    virtual QVX_H_Plugin::ReturnVal createContents(QVX_QT_VBoxLayout* layout) = 0;
    /// Fills the controls, once, before the button row is added.
    virtual void initContents() = 0;
    /// Whether the input may be accepted.
    virtual bool checkContents() = 0;
    /// Store the input, normally into `page()`.
    virtual void saveContents() = 0;
    virtual void commitContents() = 0;

    void preInit(QVX_H_PluginParameter* parameter, const QString& dialog_name, const QString& page_name,
                 bool help_wanted, bool calc_wanted, const QRect& geometry);
    void preInit(QVX_H_PluginParameter* parameter, bool silent, const QString& dialog_name, const QString& page_name,
                 bool help_wanted, bool calc_wanted, const QRect& geometry);

  private:
    void connectButtons();

    std::unique_ptr<qvx::h::dialogs::TaskDialogCore> d;
    QVX_QT_VBoxLayout* layout_ = nullptr;
    QVX_QT_Ok* buttons_ = nullptr;
};
