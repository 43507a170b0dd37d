#pragma once
// The standard error messages, the file-name check and the PDF viewer of the suite.
//
// In a program built on QVX_QT_Application a message is a critical message box titled "Quorvex: Error";
// in any other program it is a line on standard output.

#include <QString>
#include <QWidget>

void qvx_qt_errorMessage(const QString& text, bool prefix = true);
void qvx_qt_errorMessage(QWidget* parent, const QString& text, bool prefix = true);
/// Over a native window, centred on it.
void qvx_qt_errorMessage(WId window, const QString& text, bool prefix = true);
/// "<program>\ncannot be executed.\n\nPerhaps a DLL is missing or an other component is corrupted."
void qvx_qt_errorCanNotExecute(const QString& program, bool prefix = true);
void qvx_qt_errorCanNotExecute(QWidget* parent, const QString& program, bool prefix = true);
void qvx_qt_errorCanNotExecute(WId window, const QString& program, bool prefix = true);
/// "<file>\ndoes not exist.\n\nPlease check if the file exists and if the path is correct."
void qvx_qt_errorNotExist(const QString& file, bool prefix = true);
void qvx_qt_errorNotExist(QWidget* parent, const QString& file, bool prefix = true);
void qvx_qt_errorNotExist(WId window, const QString& file, bool prefix = true);

/// The flags of qvx_qt_fileNameOk.
enum QVX_QT_FileNameCheck {
    QVX_QT_FileNameShowMessage = 1,
    QVX_QT_FileNameMustBeCreatable = 2,
    QVX_QT_FileNameCheckCharacters = 4,
    QVX_QT_FileNameNoWildcards = 8,
};

/// 0 when the name is usable (there are no drive letters, so no -1), else the first of: -3 (empty, or ending in "/"),
/// -2 (its folder does not exist), -5 (a character of "\ / : * ? < > |" in the name, with flag 4), -3 (a reserved
/// device name), -6 (wild cards, with flag 8; without it a name with wild cards gives 0 and is checked no further, also
/// with flag 2) or -7 (with flag 2, a file that does not exist cannot be created; an existing file gives 0, an existing
/// folder of that name is no file and gives -7, where without flag 2 it gives 0). Flag 2 probes with a hidden file of
/// its own beside the name, never under it, so a file that another program makes there meanwhile is kept. With flag 1
/// an error is shown; holding Control as the message closes accepts the name (0).
int qvx_qt_fileNameOk(const QString& path, int flags);

/// 0 without a PDF viewer, 2 for the configured "Acrobat.exe", else 1.
int qvx_qt_isPdfViewerInstalled();
/// The viewer configured as "Konfiguration/PdfViewer" of General when it is a file, else the desktop's
/// default application for PDF files; empty when there is none.
QString qvx_qt_pdfViewerPath();
/// Opens the PDF file with the desktop's default application, as `qvx_qt_openWithDesktop` does. The show
/// command is kept for callers and not used.
bool qvx_qt_executeAcrobat(const QString& file, int showCommand = 0);
/// Opens the file, by its whole path, with the desktop's default application; when none can be started, says under
/// the file's name that no program to show files of `kind` ("PDF", "RTF") could be started. A file that is not there,
/// or is a folder, is named with qvx_qt_errorNotExist, and nothing is opened. True when the desktop took the file.
bool qvx_qt_openWithDesktop(const QString& file, const QString& kind);
/// Hands `reached`, a whole name without links that the caller has just found to be the file to show, to the
/// desktop's default application as it stands, following nothing again; when no program can be started, says so
/// under the name `named` as qvx_qt_openWithDesktop does. True when the desktop took the file.
bool qvx_qt_openReachedWithDesktop(const QString& reached, const QString& named, const QString& kind);
