#pragma once
// The dialogs of the program environment that this system does not have: archive, clean-up, database backup,
// support request, defaults editor, options and lock clean-up. Each shows a modal notice that it is not
// available and answers false; none of them changes or deletes anything.

#include <QString>

class QVX_T_Liste;
class QVX_T_String;
class QWidget;

bool qvx_t_zipDialog(QWidget* parent, const QString& file, QVX_T_Liste* list = nullptr, const QString& name = QString());
bool qvx_t_cleanDialog(QWidget* parent, const QString& file);
bool qvx_t_qdbBackupDialog(QWidget* parent, const QString& database);
bool qvx_t_HelpLine(QWidget* parent, const QVX_T_String& file, QVX_T_Liste* list, const QVX_T_String& text);
bool qvx_t_defTreeDialog(QWidget* parent, const QString& file, int mode = 0);
/// Kind 1 user, 2 global, 3 project options.
bool qvx_t_optionDialog(QWidget* parent, const QString& file, int kind);
bool qvx_t_cleanLocksDialog(QWidget* parent, const QString& database);
