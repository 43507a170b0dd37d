#pragma once
// The state text of the desktop controls (their "XML string"): a flat run of named parts, each written as a
// blank, the name and the value in round brackets: " a(1) b(xyz)". The part functions take the value as it
// stands, so its brackets must balance; a value may hold parts of its own. A control that saves text a user
// typed passes it through qvx_qt_encodeXMLvalue first. Numbers are written with a "." and no group
// separators, whatever the locale. Positions are indexes of 16-bit characters from 0.

#include <QList>
#include <QString>
#include <QStringList>

/// The value as it can stand in a part: unchanged when its brackets balance and no "(" follows a character
/// other than a blank or a bracket, else the marker "%%" and the value with "%", "(" and ")" written as "%25",
/// "%28" and "%29". A value that holds "name(" is marked, so that no reader takes it for a part of its own; a
/// value that itself begins with the marker is marked too, so every value reads back as it was.
QString qvx_qt_encodeXMLvalue(const QString& value);
/// Whether a "(" in `value` follows a character other than a blank or a bracket: written bare inside a state
/// text, such a value would hold a part that the reader of another control takes for its own.
bool qvx_qt_holdsXMLpartOpening(const QString& value);
/// The value that `qvx_qt_encodeXMLvalue` was given; an unmarked text (a null one too) as it stands.
QString qvx_qt_decodeXMLvalue(const QString& stored);
/// The value as one piece of a blank-separated list: "%", "(", ")" and the blank written as "%25", "%28",
/// "%29" and "%20".
QString qvx_qt_encodeXMLword(const QString& value);
/// The value that `qvx_qt_encodeXMLword` was given.
QString qvx_qt_decodeXMLword(const QString& stored);

/// " " + name + "(" + value + ")".
QString qvx_qt_writeXMLpart(const QString& value, const QString& partname);

/// The separator and the number, for every number: " 1 2 3"; empty for no numbers.
QString qvx_qt_writeXMLilist(const QList<int>& list, const QString& separator);

/// The text between the first `open` at or after `start` and its matching `close`. `end` receives the
/// index of that close; `found` whether an open was found; `status` 0 when matched, 1 when the open has no
/// close (the rest of the text, end = length + 1), -1 when there is neither (the whole text, end = length + 1)
/// and 2 when there is no open but a close (the text before the first close, end at it).
QString qvx_qt_readXMLbraces(const QString& text, int start, const QString& open, const QString& close, int* end,
                             bool* found, int* status);
/// The same with "(" and ")".
QString qvx_qt_readXMLbraces(const QString& text, int start, int* end = nullptr, bool* found = nullptr);
QString qvx_qt_readXMLbraces(const QString& text, int start, int* end, bool* found, int* status);

/// The value of the first part named `partname` at or after `start` that begins the text or follows a blank
/// or a bracket (a part nested in another is found when it comes first); null when there is none. `end`
/// receives `start`, and on success the index of the part's closing bracket.
QString qvx_qt_readXMLpart(const QString& text, int start, const QString& partname, int* end = nullptr);

/// Whole numbers separated by `separator`; pieces that are no number are left out.
QList<int> qvx_qt_readXMLilist(const QString& text, const QString& separator);
/// Numbers separated by `separator`; "_" stands for 1.2345e-23, a piece that is no finite number for -99999.
QList<double> qvx_qt_readXMLdlist(const QString& text, const QString& separator);
QList<double> qvx_qt_readXMLdlist(const QString& text, const QString& marker, double marker_value,
                                  const QString& separator);
/// The bracketed items of "(a)(b(c))(d)"; text between them is ignored, a last item without its close runs
/// to the end. The separator is not used.
QStringList qvx_qt_readXMLslist(const QString& text, const QString& separator);

namespace qvx::xml {

/// An int in base 10; a float with 7 and a double with 15 significant digits, fixed or exponent form (17 for the
/// doubles nearest the largest, which 15 digits round beyond it).
QString write(int value);
QString write(float value);
QString write(double value);
/// A double as `write` gives it where that reads back as the same double, else in 17 significant digits, which do
/// (negative zero as "-0").
QString writeExact(double value);

/// The part, or an empty text (with an assertion report) for an empty name. A bool is "1" or "0".
QString writePart(const QString& value, const QString& partname);
QString writePart(const char* value, const QString& partname);
QString writePart(int value, const QString& partname);
QString writePart(double value, const QString& partname);
QString writePart(bool value, const QString& partname);

/// Reads the part of `strVal` into `value`. False (and `value` untouched) when either text is empty or the
/// part is missing or empty; a number that does not convert (for a double: "nan", "inf" and beyond the doubles too)
/// stores 0 and gives false. A text is read whenever both texts are given (null when the part is missing). A bool must
/// be "1" or "0".
bool readPart(const QString& strVal, const QString& partname, int& value);
bool readPart(const QString& strVal, const QString& partname, double& value);
bool readPart(const QString& strVal, const QString& partname, QString& value);
bool readPart(const QString& strVal, const QString& partname, bool& value);

}  // namespace qvx::xml
