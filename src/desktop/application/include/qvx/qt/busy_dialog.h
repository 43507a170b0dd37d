#pragma once
// A small dialog that shows that a long operation runs, with an Abort button.

#include <qvx/qt/dialog.h>

#include <memory>

class QVX_QT_PushButton;

class QVX_QT_BusyDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    QVX_QT_BusyDialog(const QString& title, QWidget* parent, const char* name);
    ~QVX_QT_BusyDialog() override;

    void setText(const QString& text);
    /// The Abort button; null once the caller deleted it.
    QVX_QT_PushButton* abortButton() const;
    /// True once slotAborted ran; connect signalAborted to it to poll this.
    bool isAborted() const;

  public slots:
    void slotAborted();

  signals:
    /// Abort was clicked, Escape pressed or the window closed.
    void signalAborted();

  protected:
    /// Closing the window announces the abort and hides the dialog without rejecting it. The window's
    /// close button does nothing while Abort is hidden, disabled or deleted; the program's own `close` always closes.
    void closeEvent(QCloseEvent* event) override;
    /// Escape aborts as the Abort button does; without a visible, enabled Abort button it does nothing.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool can_abort() const;

    struct Private;
    std::unique_ptr<Private> d_;
};
