#pragma once
// The data of one sub-window: its file name and modified flag. Programs derive their documents from it.

#include <qvx/qt/multiplexer.h>

#include <QObject>
#include <memory>

class QVX_QT_MainWindow;
class QVX_QT_View;

class QVX_QT_Document : public QObject, public QVX_QT_MultiplexerObject {
    Q_OBJECT
    Q_INTERFACES(QVX_QT_MultiplexerObject)

  public:
    explicit QVX_QT_Document(QObject* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_Document() override;

    virtual QString getFileName();
    virtual QVX_QT_View* getView();
    void setView(QVX_QT_View* view);
    /// The view's main window, else the application's.
    virtual QVX_QT_MainWindow* getMainWindow();
    /// Whether the sub-window may close now; true here.
    virtual bool canCloseFrame();
    virtual bool isModified();
    /// Stores the flag and shows it in the title of the sub-window (its own, else the active one).
    virtual void setModified(bool modified);
    /// Stores the name, shows it as the sub-window's title and makes its folder the current folder (not for
    /// names holding "<").
    void setFileName(const QString& fn);
    /// The file that saving the document writes: the one its name reached when the name was set, the links of the
    /// name and of its folders followed then, so that a link put elsewhere since does not turn a save into another
    /// file. Empty where the name reached no file then (a link round a loop or to a name only a folder can have, a
    /// missing folder) and for names holding "<": such a document cannot be saved under its name.
    QString getSaveFileName();

    /// Whether the sub-window was activated since the last call; false while the main window closes.
    bool testRefresh();
    void setTestRefresh(bool on);

    void emitAllSignals() override {}

    /// The event that an activation of the sub-window posts; it emits signalTestRefresh.
    static constexpr int testRefreshEvent = 1010;

  signals:
    void signalModified(bool modified);
    void signalFileNameChanged(QString fileName);
    void signalTestRefresh();

  public slots:
    virtual void slotFileSave() {}
    virtual void slotFileSaveAs() {}
    virtual void slotFileRefresh() {}

  protected:
    void customEvent(QEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
