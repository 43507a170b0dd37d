#include <qvx/t/environment_dialogs.h>

#include <qvx/t/string.h>

#include <qvx/qt/message_box.h>

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("QVX_T_EnvironmentDialogs", text);
}

bool not_available(QWidget* parent, const char* title) {
    QVX_QT_MessageBox::information(parent, tr(title), tr("This function is not available in this version."),
                                   QMessageBox::Ok);
    return false;
}

}  // namespace

bool qvx_t_zipDialog(QWidget* parent, const QString&, QVX_T_Liste*, const QString&) {
    return not_available(parent, "Archive");
}

bool qvx_t_cleanDialog(QWidget* parent, const QString&) {
    return not_available(parent, "Clean");
}

bool qvx_t_qdbBackupDialog(QWidget* parent, const QString&) {
    return not_available(parent, "Database Backup");
}

bool qvx_t_HelpLine(QWidget* parent, const QVX_T_String&, QVX_T_Liste*, const QVX_T_String&) {
    return not_available(parent, "Support Request");
}

bool qvx_t_defTreeDialog(QWidget* parent, const QString&, int) {
    return not_available(parent, "Defaults Editor");
}

bool qvx_t_optionDialog(QWidget* parent, const QString&, int) {
    return not_available(parent, "Options");
}

bool qvx_t_cleanLocksDialog(QWidget* parent, const QString&) {
    return not_available(parent, "Clean Locks");
}
