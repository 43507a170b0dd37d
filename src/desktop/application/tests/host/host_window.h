#pragma once
// The main window of the test host: beams and sketches in the document area, the menus File, Edit, View,
// the kinds' own, Windows and Help, a standard tool bar and one per kind, a dock per kind, the task bar and a
// start page.

#include <qvx/qt/main_window.h>

class QAction;
class QVX_QT_Menu;
class QVX_QT_View;

namespace qvx::host {

class HostWindow : public QVX_QT_MainWindow {
    Q_OBJECT

  public:
    HostWindow();

    /// The sub-window of the file, opened when it is not shown yet; null for a file of no kind of the host or
    /// one that cannot be read.
    QWidget* openFile(const QString& fileName, int childId) override;
    void updateGUI() override;

  public slots:
    /// Opens the first file that a later start names; its switch -quit closes the window.
    void handleMessage(const QString& message) override;
    void fileMenuAboutToShow() override;
    void viewMenuAboutToShow() override;
    void slotNewBeam();
    void slotNewSketch();
    void slotOpen();
    /// The start page's "New Project" and "Open Project".
    void slotProjectNew();
    void slotProjectOpen();
    /// The print dialog for the active document, and its print run when the user chooses to print.
    void slotPrint();
    void slotPrintPreview();
    /// The print dialog in its set-up form; OK keeps the printer it shows.
    void slotPrinterSetup();
    void slotAbout();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildStandardToolBar();
    QWidget* addDocument(int kind, const QString& path);
    QVX_QT_View* activeView();

    QVX_QT_Menu* file_menu_ = nullptr;
    QVX_QT_Menu* recent_menu_ = nullptr;
    QVX_QT_Menu* view_menu_ = nullptr;
    QAction* print_ = nullptr;
    QAction* preview_ = nullptr;
    QAction* printer_setup_ = nullptr;
    int new_documents_ = 0;
};

}  // namespace qvx::host
