#pragma once
// A host program for the report windows, as the suite's report-browser program would be: a main window with
// a document area, the three slots the shared commands call on it, and the steel-list module when its command
// line asks for one, whose plug-in lives as long as the host. Test use only.

#include <QStringList>

#include "qvx/qt/main_window.h"

class PgrWindow;

namespace pgrview_test {

class TestHost : public QVX_QT_MainWindow {
    Q_OBJECT

  public:
    /// Takes `arguments` as the program's command line (without the program name) and the start `flags`.
    explicit TestHost(const QStringList& arguments = {}, int flags = 1);
    ~TestHost() override;

    /// Opens the report in a sub-window, which makes the commands of the first one.
    PgrWindow* open(const QString& path);

    QString nextFile;  ///< what "Open..." opens
    int templatesOpened = 0;

  public slots:
    void slotFileOpen();
    void slotFileClose() override;
    void slotOpenTemplate();

  private:
    /// Loads the steel-list module and owns its plug-in.
    void loadSteelList();
};

}  // namespace pgrview_test
