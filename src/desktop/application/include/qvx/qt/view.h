#pragma once
// What one sub-window shows of its document: it fills the menus of its kind, and prints.

#include <qvx/qt/multiplexer.h>

#include <QWidget>
#include <memory>

class QVX_QT_Document;
class QVX_QT_MainWindow;
class QVX_QT_MdiSubWindow;
class QVX_QT_Menu;
class QVX_QT_PageLayout;
class QVX_QT_Painter;
class QVX_QT_PrintInfo;

/// Created inside its sub-window (the sub-window or one of its widgets as parent), which it finds there.
class QVX_QT_View : public QWidget, public QVX_QT_MultiplexerObject {
    Q_OBJECT
    Q_INTERFACES(QVX_QT_MultiplexerObject)

  public:
    explicit QVX_QT_View(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~QVX_QT_View() override;

    virtual QVX_QT_Document* getDocument();
    void setDocument(QVX_QT_Document* document);
    virtual QVX_QT_MdiSubWindow* getSubWindow();
    /// The main window around the view, else the application's.
    virtual QVX_QT_MainWindow* getMainWindow();
    QVX_QT_PageLayout* getPageLayout() const;
    /// Emits signalPageLayoutChanged when the layout is another one.
    void setPageLayout(QVX_QT_PageLayout* layout);

    /// Registers the menus, tool bars, docks and actions of its kind in the main window's collector and
    /// multiplexer; called for each sub-window added.
    virtual void createActions(QVX_QT_MainWindow* mainWindow, int supportFlag) = 0;
    /// Fills `menu` of `menuId` as it opens; false when the view adds nothing.
    virtual bool addToMenu(QVX_QT_Menu* menu, int menuId, int supportFlag);
    /// Prepares a print run or preview step; false when the view does not print.
    virtual bool preparePrint(QVX_QT_PrintInfo* info);
    /// Paints one sheet of a print run or preview; false when the view does not print.
    virtual bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info);
    /// Whether a print run may write `file`, the file that its output file reaches through any links, asked
    /// once the run has found it and before it is written; a refusal ends the run before its first page. True
    /// unless the view keeps files that no print may replace.
    virtual bool mayPrintInto(const QString& file);

    void emitAllSignals() override {}

  signals:
    void signalPageLayoutChanged();

  public slots:
    virtual void slotReloadPageLayout() {}
    virtual void slotFontChanged() {}

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
