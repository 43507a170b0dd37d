#pragma once
// The dialog of the sample plug-in: a thickness and a check box, kept in the task's page "sample" of the dialog
// "pier". It counts the calls of its operations, and refuses a thickness of 9.

#include "qvx/h/dialog.h"
#include "qvx/h/line_edit.h"

class QVX_QT_CheckBox;

class __attribute__((visibility("default"))) SampleDialog : public QVX_H_Dialog {
  public:
    SampleDialog(QVX_H_PluginParameter* parameter, bool help_wanted, bool calc_wanted, const QRect& geometry,
                 const QString& name = QStringLiteral("pier"));

    QVX_H_LineEdit* thickness = nullptr;
    QVX_QT_CheckBox* bearings = nullptr;
    QVX_H_Plugin::ReturnVal contents_answer = QVX_H_Plugin::Accepted;
    int help_calls = 0;
    int saves = 0;

    void help_clicked() override { ++help_calls; }

  protected:
    QVX_H_Plugin::ReturnVal createContents(QVX_QT_VBoxLayout* layout) override;
    void initContents() override;
    bool checkContents() override;
    void saveContents() override;
    void commitContents() override {}

  private:
    StrLineEdit thickness_record_;
};
