#pragma once
// The quality-assurance dialog: one button a test plug-in, each running its plug-in on the dialog's parameters.

#include <qvx/qt/dialog.h>

class QVX_H_PluginParameter;

class QA_Dialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Over the parent widget of `parameter`, which stays the caller's and goes with every call.
    explicit QA_Dialog(QVX_H_PluginParameter* parameter);

  private slots:
    /// Loads the plug-in named by the clicked button and executes it; one that cannot be loaded was reported.
    void slot_buttonClicked();

  private:
    QVX_H_PluginParameter* parameter_;
};
