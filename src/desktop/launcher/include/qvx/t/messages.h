#pragma once
// Questions, notices and error messages for older code with printf formats (the text is made by
// QString::asprintf from the format and the arguments). A form with a native window as owner shows the box
// modal to that window; the others are owned by the active window. The questions and notices show an arrow
// cursor while they are open, whatever cursor the caller set.

#include <QString>
#include <QWidget>

#include <concepts>

/// Yes (the default) and No (Escape): 1 for Yes, else 0.
int AskYesNo(const QString& title, const char* format, ...);
int AskYesNo(WId owner, const char* title, const char* format, ...);
int AskYesNo(const char* title, const char* format, ...);
/// Yes (the default), No and Cancel (Escape): 1 for Yes, 0 for No, -1 otherwise.
int AskYesNoCancel(const QString& title, const char* format, ...);
int AskYesNoCancel(WId owner, const char* title, const char* format, ...);
int AskYesNoCancel(const char* title, const char* format, ...);
/// A warning with Ok.
void Meldung(const char* title, const char* format, ...);
/// A notice with Ok and no title.
void Printf(const char* format, ...);
/// The suite's error message (qvx_qt_errorMessage).
void Fehler(WId owner, const char* format, ...);
void Fehler(const char* format, ...);
/// The suite's error message with a text made already.
void qvx_t_errorText(const QString& text);
/// The same with a QString format, taken as local 8-bit text. Without arguments the text is not formatted (it
/// may hold a file name with "%s"); only each "%%" becomes "%", as formatting would make it.
template <typename Format, typename... Arguments>
    requires std::same_as<Format, QString>
void Fehler(const Format& format, Arguments... arguments) {
    if constexpr (sizeof...(Arguments) == 0)
        qvx_t_errorText(QString(format).replace(QLatin1String("%%"), QLatin1String("%")));
    else
        qvx_t_errorText(QString::asprintf(format.toLocal8Bit().constData(), arguments...));
}
/// "<name>" and that it cannot be executed.
void ErrorCanNotExecute(const QString& name);
void ErrorCanNotExecute(const char* name);
/// "<name>" and that it does not exist.
void ErrorNotExist(const QString& name);
void ErrorNotExist(const char* name);
/// The name (or "Program" for none), that it cannot be executed, and that a library or another component may
/// be missing.
void ErrorMissingDLL(const QString& name);
