#pragma once
// A sub-window of the main window's document area: one document and one view of one kind (the child id).

#include <qvx/qt/multiplexer.h>

#include <QMdiSubWindow>
#include <memory>

class QTreeWidgetItem;
class QVX_QT_Document;
class QVX_QT_MainWindow;
class QVX_QT_View;

/// Deletes itself when closed. It neither owns nor deletes its document and view (give them the
/// sub-window, or a widget inside it, as parent).
class QVX_QT_MdiSubWindow : public QMdiSubWindow, public QVX_QT_MultiplexerObject {
    Q_OBJECT
    Q_INTERFACES(QVX_QT_MultiplexerObject)

  public:
    explicit QVX_QT_MdiSubWindow(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~QVX_QT_MdiSubWindow() override;

    /// The kind of sub-window: it selects the menus, tool bars and actions of the main window.
    void setChildId(int id);
    int getChildId() const;
    /// Kept for the program.
    void setTaskItem(QTreeWidgetItem* item);
    QTreeWidgetItem* getTaskItem() const;
    void setView(QVX_QT_View* view);
    void setDocument(QVX_QT_Document* document);
    /// While false, the document's file name and modified mark leave the title alone.
    void setAddToTitel(bool on);
    bool getAddToTitel() const;

    /// How new sub-windows open, for all of them: 0 normal (cascaded), 1 maximised, 2 minimised. Other
    /// values store 0.
    static void setShowStatus(int status);
    static int getShowStatus();

    /// The document's file name; else the title without a trailing " *".
    virtual QString getFileName();
    virtual QVX_QT_View* getView();
    /// The main window around the sub-window, else the application's.
    virtual QVX_QT_MainWindow* getMainWindow();
    virtual QVX_QT_Document* getDocument();
    /// Makes document, view and sub-window current in `multiplexer`, and the document's folder the current
    /// folder.
    virtual void setCurrentObjects(QVX_QT_Multiplexer* multiplexer);

    void emitAllSignals() override {}

    QSize sizeHint() const override;

  public slots:
    /// The title of the document: `title` (the document's file name when empty) with its modified mark.
    virtual void setWindowTitle(const QString& title);
    /// The title `fn`, with " *" when modified, also in the main window's title.
    virtual void setWindowTitle(const QString& fn, bool modified);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    /// Tells the document that its sub-window was activated; `current` also lets it react at once.
    void noteActivation(bool current);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
