#pragma once
// A page of an options dialog: it edits one group of settings, answers the host dialog's questions and
// carries out its commands.
//
// The host asks isInputValid before the user leaves the page and, on OK, of every page shown, before
// anything is taken over: false brings the page back and the dialog stays open. On OK it asks hasToSave of
// the pages, then calls slotOk on every page shown, in tree order; on Cancel slotCancel. On Help it calls
// slotHelp when hasHelp is true, else shows its own help. slotApply and reInit answer an Apply command and a
// request to load the values afresh.

#include <QWidget>

class QVX_QT_OptionWidget : public QWidget {
    Q_OBJECT

  public:
    explicit QVX_QT_OptionWidget(QWidget* parent = nullptr, const char* name = nullptr);

    /// True when the page holds changes that the host must write to its settings store.
    virtual bool hasToSave();
    /// True when the page brings its own help.
    virtual bool hasHelp();
    virtual bool isInputValid();
    /// Loads the page's values afresh.
    virtual void reInit();

  signals:
    /// Emitted by a page whenever its content changes.
    void signalChanged();

  public slots:
    virtual void slotOk();
    virtual void slotCancel();
    virtual void slotHelp();
    virtual void slotApply();
};
