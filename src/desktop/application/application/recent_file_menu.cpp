#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/message_box.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include "files/names.h"

namespace {

constexpr int entries_in_menu = 8;

// The share of the screen's width that a recent file's path may take in the menu, its number and the menu's frame
// beside it: Qt cuts a wider menu at the screen's edge, and with it the file's own name.
constexpr double widest_path_share = 0.75;

// `path` as a menu entry shows it, its middle left out where it is wider than `widest` pixels (none: no screen).
QString fitted(const QString& path, const QFontMetrics& metrics, int widest) {
    return qvx_qt_entryText(widest > 0 ? metrics.elidedText(path, Qt::ElideMiddle, widest) : path);
}

int widest_path(const QWidget& menu) {
    const QScreen* screen = menu.screen();
    return static_cast<int>((screen == nullptr ? 0 : screen->availableGeometry().width()) * widest_path_share);
}

}  // namespace

QVX_QT_MainWindow* QVX_QT_Application::mainWindow() {
    return qobject_cast<QVX_QT_MainWindow*>(mainWidget());
}

bool QVX_QT_Application::addRecentFilesToMenu(QVX_QT_Menu* menu) {
    QVX_QT_MainWindow* window = mainWindow();
    if (window == nullptr || menu == nullptr || getRecentFileList().isEmpty()) {
        return false;
    }
    // A file beside the document is shown by its name alone: the document's name read as it names an existing file,
    // an entry's as written, as choosing it opens it, so that a gone "x\Beam.dat" is not shown as the "Beam.dat" of
    // a folder "x".
    const QString current_folder = qvx::qt::files::existing_parts(window->getFileName()).folder;
    const int count = qMin(entries_in_menu, getRecentFileList().size());
    for (int index = 0; index < count; ++index) {
        const QString path = getRecentFile(index);
        const qvx::qt::files::NameParts parts = qvx::qt::files::parts_as_written(path);
        const bool beside = !current_folder.isEmpty() && qvx_qt_compareFileName(current_folder, parts.folder);
        const QString shown = fitted(beside ? parts.name : path, menu->fontMetrics(), widest_path(*menu));
        menu->addActionId(QString("&%1 %2").arg(index + 1).arg(shown), index);
    }
    disconnect(menu, SIGNAL(signalTriggeredId(int)), this, SLOT(slotOpenRecentFile(int)));
    connect(menu, SIGNAL(signalTriggeredId(int)), this, SLOT(slotOpenRecentFile(int)));
    return true;
}

void QVX_QT_Application::slotOpenRecentFile(int index) {
    QVX_QT_MainWindow* window = mainWindow();
    if (window == nullptr) {
        return;
    }
    const QString path = getRecentFile(index);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        window->openFile(path, 0);
        return;
    }
    const int answer = QVX_QT_MessageBox::question(
        window, tr("Recent File List"),
        tr("%1 does not exist.\n\nShould the file name be removed from the recent file list?").arg(path),
        QMessageBox::Yes, QMessageBox::No, 0);
    if (answer == QMessageBox::Yes) {
        removeFromRecentFileList(path);
    }
}
