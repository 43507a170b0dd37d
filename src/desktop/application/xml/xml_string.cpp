/*
 * Stores values as nested text of the form name(value) and reads them back. Writing puts a blank
 * before the name, and the part reader accepts a name only at its search start or behind a blank
 * or bracket. Reading rests on one bracket matcher that skips nested pairs, so a value whose own
 * brackets would mislead it must be encoded by the caller first. The functions in qvx::xml convert
 * numbers and flags to and from such parts.
 */
#include <qvx/assert/smart_assert.h>
#include <qvx/qt/xml_string.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

const char* const source_context = "lib/qt/src/xmlutilities";
constexpr double default_marker_value = 1.2345e-23;
constexpr double undefined_value = -99999.0;
constexpr int float_digits = 7;
constexpr int double_digits = 15;
constexpr int round_trip_digits = 17;

void report(const char* expression, int line) {
    qvx::smartassert::SmartAssert(expression).setFileContext(source_context, line);
}

// Both texts must be given to read a part.
bool can_read(const QString& text, const QString& partname) {
    // Only two empty texts together are reported; a single empty one just returns false.
    if (text.isEmpty() && partname.isEmpty()) {
        report("!partname.isEmpty() || !strVal.isEmpty()", 34);
    }
    return !text.isEmpty() && !partname.isEmpty();
}

// An absent or empty part returns false and leaves value alone. A part that does not convert is
// reported, and value has by then been overwritten with 0.
template <class Number, class Convert>
bool read_number(const QString& text, const QString& partname, Number& value, Convert convert, int line) {
    if (!can_read(text, partname)) {
        return false;
    }
    const QString part = qvx_qt_readXMLpart(text, 0, partname);
    if (part.isEmpty()) {
        return false;
    }
    bool converted = false;
    value = convert(part, converted);
    if (!converted) {
        report("ok", line);
    }
    return converted;
}

// The number a text holds, where it is a finite double; "nan", "inf" and what lies beyond the doubles are none, 0.
double finite_number(const QString& text, bool& converted) {
    const double number = text.toDouble(&converted);
    converted = converted && std::isfinite(number);
    return converted ? number : 0.0;
}

// Marks encoded values for the decoder, so a plain value that begins with it has to be encoded
// too.
const QString encoding_marker = QStringLiteral("%%");

// Every close has its open before it, and every open its close: the reader of a part then ends the value
// where it ends.
bool brackets_balance(const QString& value) {
    int depth = 0;
    for (const QChar c : value) {
        // Stopping below zero matters for order: )( fails at its first character although its
        // brackets would add up to 0.
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// The first open bracket at or after a position. The last search still answers for a later position when it
// found nothing, or an open at or after that position; brackets nested deep are then matched in one pass over
// the text, not in one for each close.
class OpenFinder {
  public:
    OpenFinder(const QString& text, const QString& open) : text_(text), open_(open) {}

    int from(int position) {
        if (position < searched_from_ || (found_ >= 0 && found_ < position)) {
            searched_from_ = position;
            found_ = text_.indexOf(open_, position);
        }
        return found_;
    }

  private:
    const QString& text_;
    const QString& open_;
    // The largest int makes the first call search.
    int searched_from_ = std::numeric_limits<int>::max();
    int found_ = -1;
};

struct Escape {
    QChar plain;
    QLatin1String escaped;
};

// The percent sign is escaped too, or a value holding the text %28 would come back as a bracket.
const Escape bracket_escapes[] = {
    {QChar('%'), QLatin1String("%25")},
    {QChar('('), QLatin1String("%28")},
    {QChar(')'), QLatin1String("%29")},
};
// The same and the blank, for one piece of a blank-separated list.
const Escape word_escapes[] = {
    {QChar('%'), QLatin1String("%25")},
    {QChar('('), QLatin1String("%28")},
    {QChar(')'), QLatin1String("%29")},
    {QChar(' '), QLatin1String("%20")},
};

template <std::size_t N>
void append_escaped(QString& out, const QString& value, const Escape (&table)[N]) {
    for (const QChar c : value) {
        const auto* escape =
            std::find_if(std::begin(table), std::end(table), [c](const Escape& entry) { return entry.plain == c; });
        if (escape == std::end(table)) {
            out += c;
        } else {
            out += escape->escaped;
        }
    }
}

// Passes over the text once and does not look again at what it produced: %2528 gives %28, not a
// bracket.
template <std::size_t N>
QString unescaped(const QString& stored, int from, const Escape (&table)[N]) {
    QString value;
    value.reserve(stored.size());
    for (int at = from; at < stored.size(); ++at) {
        const QStringRef rest = stored.midRef(at, 3);
        const auto* escape = std::find_if(std::begin(table), std::end(table),
                                          [&rest](const Escape& entry) { return rest == entry.escaped; });
        if (escape == std::end(table)) {
            value += stored[at];
        } else {
            value += escape->plain;
            at += 2;
        }
    }
    return value;
}

}  // namespace

// A bracket counts when something other than a blank or bracket stands before it: f(x) does, (x)
// and a (x) do not.
bool qvx_qt_holdsXMLpartOpening(const QString& value) {
    for (int at = 1; at < value.size(); ++at) {
        if (value[at] == '(' && !QString(" ()").contains(value[at - 1])) {
            return true;
        }
    }
    return false;
}

// Escapes only what the part reader could misread: (x) stays as it is, while f(x) becomes
// %%f%28x%29.
QString qvx_qt_encodeXMLvalue(const QString& value) {
    if (brackets_balance(value) && !qvx_qt_holdsXMLpartOpening(value) && !value.startsWith(encoding_marker)) {
        return value;
    }
    QString encoded = encoding_marker;
    encoded.reserve(value.size() + 8);
    append_escaped(encoded, value, bracket_escapes);
    return encoded;
}

QString qvx_qt_decodeXMLvalue(const QString& stored) {
    if (!stored.startsWith(encoding_marker)) {
        return stored;
    }
    return unescaped(stored, static_cast<int>(encoding_marker.size()), bracket_escapes);
}

// Adds no marker, so each stored word must go through qvx_qt_decodeXMLword. A blank becomes %20,
// which keeps a b in one piece when a list is split at blanks.
QString qvx_qt_encodeXMLword(const QString& value) {
    QString encoded;
    encoded.reserve(value.size() + 8);
    append_escaped(encoded, value, word_escapes);
    return encoded;
}

QString qvx_qt_decodeXMLword(const QString& stored) {
    return unescaped(stored, 0, word_escapes);
}

QString qvx_qt_writeXMLpart(const QString& value, const QString& partname) {
    return " " + partname + "(" + value + ")";
}

QString qvx_qt_writeXMLilist(const QList<int>& list, const QString& separator) {
    QString text;
    // The separator also precedes the first number, giving ,1,2 for 1 and 2 with a comma; the list
    // readers skip the empty piece.
    for (const int item : list) {
        text += separator + QString::number(item);
    }
    return text;
}

// Returns the text between the first open bracket from start on and its matching close, whose
// position goes to end. status is 0 for a matched pair, 1 for an open without its close, 2 for a
// close without an open and -1 for neither. With no open, the result runs from the beginning of
// the text to the first close, or to the end of the text.
QString qvx_qt_readXMLbraces(const QString& text, int start, const QString& open, const QString& close, int* end,
                             bool* found, int* status) {
    const int begin = text.indexOf(open, std::max(start, 0));
    int result_status = begin < 0 ? -1 : 0;
    int depth = 1;
    // Each search goes on behind the whole bracket found last, so that no bracket of several characters is
    // found again within one found before.
    int behind = begin < 0 ? 0 : begin + static_cast<int>(open.size());
    int closing = 0;
    OpenFinder opens(text, open);
    do {
        closing = text.indexOf(close, behind);
        if (closing < 0) {
            closing = text.size() + 1;
            if (begin >= 0) {
                result_status = 1;
            }
            break;
        }
        if (begin < 0) {
            result_status = 2;
            break;
        }
        // A close ends one level, and each open between the last close and this one adds one. In
        // a(b(c)d) the close at 5 brings depth to 0, the open at 3 raises it to 1, and the close
        // at 7 ends the loop with b(c)d.
        --depth;
        for (int inner = opens.from(behind); inner >= 0 && inner < closing;
             inner = opens.from(inner + std::max(1, static_cast<int>(open.size())))) {
            ++depth;
        }
        behind = closing + static_cast<int>(close.size());
    } while (depth > 0);
    if (end != nullptr) {
        *end = closing;
    }
    if (found != nullptr) {
        *found = begin >= 0;
    }
    if (status != nullptr) {
        *status = result_status;
    }
    // The brackets are left out whole, however many characters they have.
    const int value_start = begin < 0 ? 0 : begin + static_cast<int>(open.size());
    return text.mid(value_start, closing - value_start);
}

QString qvx_qt_readXMLbraces(const QString& text, int start, int* end, bool* found) {
    return qvx_qt_readXMLbraces(text, start, "(", ")", end, found, nullptr);
}

QString qvx_qt_readXMLbraces(const QString& text, int start, int* end, bool* found, int* status) {
    return qvx_qt_readXMLbraces(text, start, "(", ")", end, found, status);
}

// An absent part gives a null string and leaves end at start; a present but empty part gives an
// empty string that is not null.
QString qvx_qt_readXMLpart(const QString& text, int start, const QString& partname, int* end) {
    if (end != nullptr) {
        *end = start;
    }
    if (text.isEmpty()) {
        return QString();
    }
    const QString key = partname + "(";
    // A position before the text searches it from its start; Qt would count a negative one from its end.
    const int first = std::max(start, 0);
    int from = first;
    for (int hit = text.indexOf(key, from); hit >= 0; hit = text.indexOf(key, from)) {
        int closing = 0;
        QString value = qvx_qt_readXMLbraces(text, hit, &closing, nullptr);
        // The key may be the tail of a longer name. Looking for a in xa(1) a(2), the hit at 1
        // follows x and is rejected; the search resumes at 5 and takes the hit at 6.
        const bool accepted = hit == first || QString(" ()").contains(text[hit - 1]);
        if (accepted) {
            if (end != nullptr) {
                *end = closing;
            }
            return value.isNull() ? QString("") : value;
        }
        // Parts nested in a rejected part are skipped with it.
        from = std::max(hit, closing) + 1;
    }
    return QString();
}

QList<int> qvx_qt_readXMLilist(const QString& text, const QString& separator) {
    QList<int> list;
    if (text.count(' ') == text.size()) {
        return list;
    }
    for (const QString& piece : text.split(separator, Qt::SkipEmptyParts)) {
        bool converted = false;
        const int number = piece.toInt(&converted, 10);
        // Pieces that are no int are dropped, so later numbers move up.
        if (converted) {
            list << number;
        }
    }
    return list;
}

QList<double> qvx_qt_readXMLdlist(const QString& text, const QString& separator) {
    return qvx_qt_readXMLdlist(text, "_", default_marker_value, separator);
}

// Keeps one entry per non-empty piece, so positions survive bad input: 1 _ x, split at blanks with
// _ as marker, gives 1, marker_value and -99999.
QList<double> qvx_qt_readXMLdlist(const QString& text, const QString& marker, double marker_value,
                                  const QString& separator) {
    QList<double> list;
    for (const QString& piece : text.split(separator, Qt::SkipEmptyParts)) {
        if (piece == marker) {
            list << marker_value;
            continue;
        }
        bool converted = false;
        const double number = finite_number(piece, converted);
        if (converted) {
            list << number;
            continue;
        }
        const int whole = piece.toInt(&converted, 10);
        list << (converted ? whole : undefined_value);
    }
    return list;
}

QStringList qvx_qt_readXMLslist(const QString& text, const QString&) {
    QStringList list;
    if (text.count(' ') == text.size()) {
        return list;
    }
    int from = 0;
    for (;;) {
        int closing = 0;
        bool found = false;
        const QString item = qvx_qt_readXMLbraces(text, from, &closing, &found);
        if (!found) {
            break;
        }
        list << item;
        // After an unclosed bracket this lies past the text, so the next search finds nothing and
        // the loop ends.
        from = closing + 1;
    }
    return list;
}

namespace qvx::xml {

QString write(int value) {
    return QString::number(value);
}

// Seven digits hide what widening to double adds: 0.1f is written as 0.1, not 0.1000000015.
QString write(float value) {
    return QString::number(static_cast<double>(value), 'g', float_digits);
}

QString write(double value) {
    const QString text = QString::number(value, 'g', double_digits);
    // The doubles nearest the largest one round beyond it in 15 digits: they are written whole, to read back.
    bool isNumber = false;
    const double back = text.toDouble(&isNumber);
    if (std::isfinite(value) && (!isNumber || !std::isfinite(back)))
        return QString::number(value, 'g', round_trip_digits);
    return text;
}

// Uses 17 digits, enough to restore a finite double, where the shorter text reads back
// differently: 0.1 + 0.2 shortens to 0.3 and is written as 0.30000000000000004.
QString writeExact(double value) {
    const QString text = write(value);
    bool isNumber = false;
    const double back = text.toDouble(&isNumber);
    if (std::isfinite(value) && (!isNumber || back != value || std::signbit(back) != std::signbit(value)))
        // Negative zero has no digits that keep its sign: it is written with the sign itself.
        return value == 0 ? QStringLiteral("-0") : QString::number(value, 'g', round_trip_digits);
    return text;
}

QString writePart(const QString& value, const QString& partname) {
    if (partname.isEmpty()) {
        report("!partname.isEmpty()", 29);
        return QString();
    }
    return qvx_qt_writeXMLpart(value, partname);
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and is preferred to building a QString.
QString writePart(const char* value, const QString& partname) {
    return writePart(QString::fromUtf8(value), partname);
}

QString writePart(int value, const QString& partname) {
    return writePart(write(value), partname);
}

QString writePart(double value, const QString& partname) {
    return writePart(write(value), partname);
}

QString writePart(bool value, const QString& partname) {
    return writePart(QString(value ? "1" : "0"), partname);
}

bool readPart(const QString& strVal, const QString& partname, int& value) {
    return read_number(
        strVal, partname, value, [](const QString& text, bool& ok) { return text.toInt(&ok, 10); }, 108);
}

bool readPart(const QString& strVal, const QString& partname, double& value) {
    return read_number(strVal, partname, value, finite_number, 122);
}

// Returns true even when the part is absent; value is then a null string.
bool readPart(const QString& strVal, const QString& partname, QString& value) {
    if (!can_read(strVal, partname)) {
        return false;
    }
    value = qvx_qt_readXMLpart(strVal, 0, partname);
    return true;
}

// Only 1 and 0 are accepted. An absent part is reported like a malformed one, and value stays
// untouched.
bool readPart(const QString& strVal, const QString& partname, bool& value) {
    if (!can_read(strVal, partname)) {
        return false;
    }
    const QString part = qvx_qt_readXMLpart(strVal, 0, partname);
    if (part != "1" && part != "0") {
        report("0", 94);
        return false;
    }
    value = part == "1";
    return true;
}

}  // namespace qvx::xml
