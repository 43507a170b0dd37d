#include <qvx/qt/about.h>
#include <qvx/qt/about_dialog.h>
#include <qvx/qt/win_widget.h>

#include <QFile>

void qvx_qt_aboutDialog(WId parent) {
    QWinWidget host(parent);
    // Showing the host first records which native window has the keyboard focus, to be given back
    // after the dialog.
    host.showCentered();
    qvx::qt::AboutDialog::show(&host);
}

void qvx_qt_aboutDialog(QWidget* parent) {
    qvx::qt::AboutDialog::show(parent);
}

void qvx_qt_aboutDialog(QWidget* parent, const QString& page) {
    qvx::qt::AboutDialog::show(parent, std::filesystem::path(QFile::encodeName(page).toStdString()));
}
