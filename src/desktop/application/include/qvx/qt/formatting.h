#pragma once
// Numbers and number lists as text, language variants of files, rich-text markup and safe connections.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

/// `value` with 6 significant digits and then exactly `decimals` decimals (cut, not rounded), or as it
/// stands for `decimals` <= 0. Values that 6 digits would write with an exponent are written in fixed form.
/// A value that is not finite reads "nan", "inf" or "-inf", without decimals. At most 100 decimals are written.
QString qvx_qt_formatDecimalValue(float value, int decimals);

/// The number text with at least `decimals` decimals, without leading zeros and without trailing zeros
/// past them: "007.5" with 2 gives "7.50", "-.5" with 1 "-0.5", "12" with 0 "12.". A text that is no plain
/// decimal number (such as "1e5") is returned as it is. More than 100 decimals are taken as 100.
QString qvx_qt_formatToDouble(const QString& text, int decimals);

/// Runs of consecutive numbers as "first-last", joined by ",": 1, 2, 3, 5, 7, 8 give "1-3,5,7-8". The list
/// is ascending without repeats.
QString qvx_qt_getFormattedString(const QList<int>& list);
/// The same text behind `prefix`, in lines of at most `width` characters that break after a ","; every
/// line begins with the prefix. Where the prefix leaves no room within `width`, each item (with its ",")
/// stands whole on a line of its own.
QStringList qvx_qt_getFormattedStringList(const QString& prefix, const QList<int>& list, int width);
/// The numbers as items of the suite's input language: runs as "(first last 1)", others alone.
QStringList qvx_qt_getDralixGenerationList(const QList<int>& list);

/// The language variant "<base>_<language>.<extension>" of the file when it exists, else (for a language
/// other than English) "<base>_1.<extension>", else `fileName`. The variants are looked for in the file's own folder
/// (or resource folder); a folder or a file that cannot be read is no variant.
QString qvx_qt_getFileNameWithLang(const QString& fileName, int language);

/// The index at or before `at` where `text` can be cut without parting a character as the reader sees it: a letter
/// from its combining marks, an emoji from its skin tone or from the emoji joined to it, the two letters of a flag,
/// the two halves of a character outside the basic plane. `at` itself when it parts none; 0 when no place before it
/// does; `at` is first held within the text.
int qvx_qt_wholeCharacterCut(const QString& text, int at);

/// Rich-text markup: Latin letters shown as Greek ones, subscript and superscript.
QString qvx_qt_htmlGreek(const QString& text);
QString qvx_qt_htmlSub(const QString& text);
QString qvx_qt_htmlSup(const QString& text);

/// Warns, in a box titled "Warning", that some data could not be saved, with `detail` on a line of its own.
void qvx_qt_warningReadWriteXML(const QString& detail, QWidget* parent);

/// QObject::connect by signatures (SIGNAL and SLOT); true when the connection was made.
bool qvx_connect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                 Qt::ConnectionType type = Qt::AutoConnection);
