/*
 * Answers seven dialog calls with the same notice that the function is not available. Each entry
 * point passes only its parent window and title to not_available and returns its false, so callers
 * see the same result as for a dialog that achieved nothing.
 */
#include <qvx/t/environment_dialogs.h>

#include <qvx/t/string.h>

#include <qvx/qt/message_box.h>

#include <QCoreApplication>

namespace {

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    // Supplies tr() without a QObject. Its context must equal the one in the QT_TRANSLATE_NOOP
    // marks below, or the titles would appear untranslated.
    Q_DECLARE_TR_FUNCTIONS(QVX_T_EnvironmentDialogs)
};

// The title arrives untranslated and is looked up here; since tr() gets a variable, the literal
// has to be marked at the call for the translation tools to find it.
bool not_available(QWidget* parent, const char* title) {
    const QString message = Texts::tr("This function is not available in this version.");
    QVX_QT_MessageBox::information(parent, Texts::tr(title), message, QMessageBox::Ok);
    return false;
}

}  // namespace

// The list is left untouched, so a caller finds nothing added to it.
bool qvx_t_zipDialog(QWidget* parent, const QString&, QVX_T_Liste*, const QString&) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Archive"));
}

bool qvx_t_cleanDialog(QWidget* parent, const QString&) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Clean"));
}

bool qvx_t_qdbBackupDialog(QWidget* parent, const QString&) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Database Backup"));
}

bool qvx_t_HelpLine(QWidget* parent, const QVX_T_String&, QVX_T_Liste*, const QVX_T_String&) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Support Request"));
}

bool qvx_t_defTreeDialog(QWidget* parent, const QString&, int) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Defaults Editor"));
}

bool qvx_t_optionDialog(QWidget* parent, const QString&, int) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Options"));
}

bool qvx_t_cleanLocksDialog(QWidget* parent, const QString&) {
    return not_available(parent, QT_TRANSLATE_NOOP("QVX_T_EnvironmentDialogs", "Clean Locks"));
}
