#pragma once

#include <qvx/qt/dialog.h>

class QLabel;
class QVX_H_LineEdit;
class QVX_QT_Ok;
class StructLineEdit;

/// A dialog that asks for one typed value: the prompt, a typed line edit on the caller's description and OK
/// and Cancel. OK is refused, with the field's message, while the field's input is in error or warned about.
class QVX_H_InputDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// True when the user accepted a valid input; the record's `text` then holds it (the value itself is read
    /// from that text). The record keeps the control bit that keeps the field from showing messages of its
    /// own, whatever the outcome.
    static bool openInputDialog(const QString& caption, const QString& prompt, const QString& toolTip,
                                StructLineEdit& record);
    ~QVX_H_InputDialog() override;

  public slots:
    void slotOkClicked();

  private:
    QVX_H_InputDialog(const QString& caption, const QString& prompt, const QString& toolTip, StructLineEdit& record);
    void initDialog(const QString& caption, const QString& prompt, const QString& toolTip, StructLineEdit& record);

    QLabel* prompt_ = nullptr;
    QVX_H_LineEdit* edit_ = nullptr;
    QVX_QT_Ok* buttons_ = nullptr;
    StructLineEdit& record_;
};
