#pragma once
// The start page that a program gives its main window to show in place of the document area: projects on the
// left (new, open and the recent files), resources on the right (tutorials, the web portal, the verification
// manuals and the training movies), and the product logo with the maker's web address at the foot.

#include <QFrame>
#include <memory>

class QMainWindow;

class QVX_QT_StartUp : public QFrame {
    Q_OBJECT

  public:
    /// "New Project" and "Open Project" call the slots slotProjectNew() and slotProjectOpen() of the main
    /// window that `parent` belongs to (else the application's), which the program provides.
    explicit QVX_QT_StartUp(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_StartUp() override;

  public slots:
    /// The list of recent files is rebuilt when the page shows next.
    void slotRecentFileListChanged();
    /// Opens the recent file of the clicked entry.
    void slotOpenProject();
    /// Opens the clicked resource: a web page or a manual beside the program.
    void slotShowResource();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void buildProjects(QMainWindow* window);
    void buildResources();
    void buildFooter();
    void rebuildRecentFiles();
};
