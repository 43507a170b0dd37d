// The texts of the parser's error codes, in English and German.

#include <qvx/qt/application.h>
#include <qvx/qt/application_interface.h>
#include <qvx/t/string.h>

#include <QCoreApplication>

#include "parser_state.h"

using namespace qvx_t_parser;

namespace {

// One message in both languages, as UTF-8. The code is a parser error code in the first table
// below and a kind of unread file in the second.
struct ErrorText {
    int code;
    const char* english;
    const char* german;
};

// Searched by code, so gaps in the numbers do no harm. The entry for 0 has to stay first, as a
// code not listed gets its text. The texts that getErrorMessage adds a file name to end without a
// full stop.
constexpr ErrorText error_texts[] = {
    {0, "No error.", "Kein Fehler."},
    {1, "No active program block (+PROG) found.", "Kein aktiver Programmblock (+PROG) gefunden."},
    {2, "Syntax error or undefined parameter.", "Syntaxfehler oder undefinierter Parameter."},
    {3, "The substitution of a parameter may change an arithmetic expression.",
     "Die Ersetzung eines Parameters kann einen arithmetischen Ausdruck verändern."},
    {4, "The file to include does not exist", "Die einzufügende Datei existiert nicht"},
    {6, "Block begin without block end.", "Blockanfang ohne Blockende."},
    {7, "No such block.", "Dieser Block existiert nicht."},
    {8, "#IF without #ENDIF.", "#IF ohne #ENDIF."},
    {9, "#ELSE or #ELSEIF without #IF.", "#ELSE oder #ELSEIF ohne #IF."},
    {10, "#EXIT without #IF.", "#EXIT ohne #IF."},
    {11, "#ENDIF without #IF.", "#ENDIF ohne #IF."},
    {14, "#INCLUDE without a name.", "#INCLUDE ohne Namen."},
    {15, "#DEFINE without a name.", "#DEFINE ohne Namen."},
    {16, "Missing #ENDDEF.", "#ENDDEF fehlt."},
    {17, "#ENDDEF without #DEFINE.", "#ENDDEF ohne #DEFINE."},
    {19, "A file or block includes itself", "Eine Datei oder ein Block fügt sich selbst ein"},
    {20, "Missing or invalid END statement in PROG %1", "Fehlende oder ungültige END-Anweisung in PROG %1"},
    {21, "The job counter is locked by another program, or its lock file cannot be used",
     "Der Jobzähler ist von einem anderen Programm gesperrt, oder seine Sperrdatei ist nicht nutzbar"},
    {22, "The job counter cannot be stored in the settings file",
     "Der Jobzähler kann nicht in der Einstellungsdatei gespeichert werden"},
    {23, "The included files and blocks make the input too long (more than 1,000,000 lines added)",
     "Die eingefügten Dateien und Blöcke machen die Eingabe zu lang (mehr als 1.000.000 Zeilen eingefügt)"},
    {24, "The module file cannot be written", "Die Moduldatei kann nicht geschrieben werden"},
};

// Error 4 where the file to include exists, by what it is.
constexpr ErrorText unread_include_texts[] = {
    {UnreadIncludeRecord::Folder, "The file to include is a folder", "Die einzufügende Datei ist ein Ordner"},
    {UnreadIncludeRecord::NoRegularFile, "The file to include is no regular file",
     "Die einzufügende Datei ist keine reguläre Datei"},
    {UnreadIncludeRecord::Unreadable, "The file to include cannot be read",
     "Die einzufügende Datei kann nicht gelesen werden"},
};

// English is used for an application of another class, whose language is not asked for, and where
// the language is English; every other language gets the German texts.
bool german_application() {
    return qobject_cast<QVX_QT_Application*>(QCoreApplication::instance()) &&
           QVX_QT_ApplicationInterface::getGeneralLanguage() != QVX_QT_LanguageEnglish;
}

}  // namespace

// Builds the message from the state the last error left: the code picks the text, the error line
// may refine it, and the detail or the program's name completes it.
QString QVX_T_Parser::getErrorMessage() const {
    const int code = d->error_code;
    const auto* found = std::find_if(std::begin(error_texts), std::end(error_texts),
                                     [&](const ErrorText& each) { return each.code == code; });
    if (found == std::end(error_texts))
        found = std::begin(error_texts);
    // The kind of unread file is used as an index here, not searched for, so the rows of
    // unread_include_texts must stand in the order of the kinds' values, from 0 on.
    if (const auto* unread = code == QVX_T_IncludeMissing ? record_of<UnreadIncludeRecord>(d->error_line) : nullptr)
        found = &unread_include_texts[unread->what];
    QString text = QString::fromUtf8(german_application() ? found->german : found->english);
    // These errors concern a file, whose name was put in error_detail before the error was set. A
    // module "a.dat" that failed gives "The module file cannot be written <a.dat>".
    if (code == QVX_T_IncludeMissing || code == QVX_T_RecursiveInclude || code == QVX_T_JobCounterLocked ||
        code == QVX_T_JobCounterNotStored || code == QVX_T_InputTooLong || code == QVX_T_ModuleNotWritten)
        text += QStringLiteral(" <%1>").arg(d->error_detail);
    if (code == QVX_T_MissingEnd) {
        QVX_T_String program;
        // The program's name is the second word of its line: "+PROG BEAM" gives "... in PROG
        // BEAM". Without an error line the name stays empty.
        if (d->error_line)
            program.GetWord(d->error_line->text(), 2);
        text = text.arg(program.GetQString());
    }
    return text;
}
