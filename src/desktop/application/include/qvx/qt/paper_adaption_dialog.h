#pragma once
// Asks which paper size adjust option to use for a page that does not fit the paper.

#include <qvx/qt/dialog.h>
#include <qvx/qt/printer.h>

#include <memory>

class QVX_QT_PaperAdaptionDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    QVX_QT_PaperAdaptionDialog(QWidget* parent, const char* name);
    ~QVX_QT_PaperAdaptionDialog() override;

    void setInfoText(const QString& text);
    QString getInfoText() const;
    /// AdaptedPagesOnly chooses "Do not print", AdjustPrinter "Try to adjust printer", any other "Adjust page".
    void setOption(QVX_QT_Printer::PaperSizeAdjustOption option);
    QVX_QT_Printer::PaperSizeAdjustOption getOption() const;
    /// Runs the dialog with `text`; when it is accepted the chosen option is written into `option`. The
    /// dialog's result.
    static int DoDialog(QWidget* parent, const QString& text, QVX_QT_Printer::PaperSizeAdjustOption& option);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
