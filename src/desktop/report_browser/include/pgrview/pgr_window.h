#pragma once
// The frames that put one report on the screen: the splitter of tree area and report window, the report
// sub-window of a main window's document area, and the report dialog that shows one report on its own.

#include <memory>

#include "qvx/qt/dialog.h"
#include "qvx/qt/mdi_sub_window.h"
#include "qvx/qt/splitter.h"

class PgrDoc;
class PgrView;
class QHBoxLayout;
class QVX_H_Plugin;
class QVX_QT_Collector;
class QVX_QT_StatusBar;
class QVX_QT_TreeView;
class TreeArea;

/// The tree area on the left and the report window on the right.
class PgrSplitter : public QVX_QT_Splitter {
    Q_OBJECT

  public:
    PgrSplitter(PgrDoc* document, QWidget* parent, const char* name);
    TreeArea* treeArea() const { return treeArea_; }
    PgrView* reportWindow() const { return window_; }

  public slots:
    /// Remembers the tree area's share of the width, in 1/10000.
    void slotSplitterMoved(int position, int index);

  private:
    TreeArea* treeArea_;
    PgrView* window_;
};

class PgrWindow : public QVX_QT_MdiSubWindow {
    Q_OBJECT

  public:
    /// Opens the report; a file that cannot be opened leaves the sub-window empty.
    PgrWindow(QVX_H_Plugin* plugin, const QString& fileName, QWidget* parent, const char* name = nullptr);
    ~PgrWindow() override;

    /// The current tree of the report window; null without one.
    QVX_QT_TreeView* getTree();
    bool setRpqName(const QString& name);
    void createPgrFile(bool on);
    void setCurrentObjects(QVX_QT_Multiplexer* multiplexer) override;
    void emitAllSignals() override;

  public slots:
    void slotOptionsChanged();

  protected:
    bool event(QEvent* event) override;

  private:
    PgrDoc* reportDocument();
    PgrView* reportView();
};

class PgrDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    PgrDialog(const QString& fileName, QWidget* parent, const char* name = nullptr);
    ~PgrDialog() override;

    PgrDoc* document() const { return document_.get(); }
    PgrView* reportWindow() const { return window_; }
    virtual void emitAllSignals() {}
    /// Makes document, report window and dialog the multiplexer's current objects.
    virtual void setCurrentObjects(QVX_QT_Multiplexer* multiplexer);

  public slots:
    /// Closes when the document agrees.
    virtual void slotOk();
    virtual void slotCancel();

  private:
    void fillToolRow(QHBoxLayout* row);
    void borrowSharedCommands();
    void giveBackSharedCommands();

    std::unique_ptr<PgrDoc> document_;
    PgrView* window_ = nullptr;
    std::unique_ptr<QVX_QT_Multiplexer> multiplexer_;
    std::unique_ptr<QVX_QT_Collector> collector_;
    QVX_QT_StatusBar* statusBar_ = nullptr;
    bool initialized_ = false;
    bool borrowed_ = false;
};
