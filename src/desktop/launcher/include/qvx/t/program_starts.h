#pragma once
// The starters of the suite's programs and of the desktop's file manager and terminal. Documents are passed
// as absolute names behind the arguments, a "\" of them kept as a character of the name. Each answers the process id, or reports that the program cannot be
// executed and answers 0.

#include <QString>
#include <QStringList>
#include <QtGlobal>

/// The desktop's file manager (xdg-open) on the document's folder (the document itself when it is a folder).
qint64 ExecuteExplorer(const QString& document, const QStringList& arguments = {});
/// A terminal (x-terminal-emulator) started in the document's folder.
qint64 ExecuteCmdShell(const QString& document, const QStringList& arguments = {});
/// The text editor on the file; `mode` is kept for callers.
qint64 ExecuteNotaro(const QString& file, const QStringList& arguments = {}, int mode = 0);
/// The calculation shell on the input file.
qint64 ExecuteHalvent(const QString& file, const QStringList& arguments = {});
/// The system visualisation on the database.
qint64 ExecuteVistro(const QString& database, const QStringList& arguments = {});
/// The graphics program with the arguments, and the database unless an argument names a ".qdb" file already.
/// Without `newInstance`, a graphics program started here on the same database that still runs is answered
/// instead of a second one.
qint64 ExecuteVelMora(const QString& database, const QStringList& arguments = {}, bool newInstance = false);
/// The report browser on the report file.
qint64 ExecutePagora(const QString& file, const QStringList& arguments = {});
/// The result viewer on the database.
qint64 ExecuteTallos(const QString& database, const QStringList& arguments = {});
/// The export tool from `source` to `target`.
qint64 ExecuteExportTool(const QString& source, const QString& target, const QStringList& arguments = {});

/// The name of the suite's program that a starter runs ("notaro", "hlv", ...), for messages and tests.
QString qvx_t_suiteProgramName(const char* starter);
