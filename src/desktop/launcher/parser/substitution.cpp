// Parameter substitution, the conditions of #IF, #ELSEIF and #EXIT, and the lookup of blocks.

#include <qvx/qt/wide_string.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/string.h>

#include <QFile>
#include <cmath>
#include <optional>

#include "parser_state.h"

using namespace qvx_t_parser;

namespace {

// Replaces the "$(name)" references in an input line, decides whether a condition holds, and finds
// the nearest definition of a block. A line goes through substitute() to substituteAt(), which
// takes the last reference first, asks getDralixParameter() for its value and scans the line again
// until no reference is left or an error ends the loop. testTrue() leads to conditionHolds(),
// which compares two texts or asks the same lookup about a single name. searchDefine() stands
// apart and follows the `owner` links from line to line.
bool is_blank(QChar character) {
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

bool is_operator(QChar character) {
    return QStringLiteral("*+-/^").contains(character) && !character.isNull();
}

// The number that the whole text is; none for "inf", "nan" and the like, which name parameters in the input.
std::optional<double> number_in(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

bool has_operator(const QString& text) {
    return std::any_of(text.begin(), text.end(), is_operator);
}

// Whether the value cannot change the meaning of an arithmetic expression around the reference.
bool safe_in_place(const QString& value, QChar before, QChar after) {
    // An operator with both its operands takes three characters, so shorter values pass at once.
    // With "1+2" for A, "3*$(A)" is refused, as it would read 3*1+2; "(1+2)" passes because it
    // brings its own brackets, and "-50" because the whole value is one number.
    const QString trimmed = value.trimmed();
    return value.size() < 3 || (is_blank(before) && (after.isNull() || is_blank(after))) ||
           (before == QLatin1Char('(') && after == QLatin1Char(')')) || (!is_operator(before) && !is_operator(after)) ||
           (trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')'))) ||
           QStringLiteral(")=<>").contains(before) || number_in(value).has_value() || !has_operator(value);
}

// For a folder list, the first folder that holds the file named behind the reference; else the list.
QString folder_holding(const QString& folders, const QString& rest) {
    int end = 0;
    while (end < rest.size() && !is_blank(rest.at(end)) && rest.at(end) != QLatin1Char('"'))
        ++end;
    const QString file = rest.left(end);
    for (const QString& folder : folders.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QVX_T_String candidate = folder;
        candidate.BackSlash();
        if (QFile::exists(candidate.GetQString() + file))
            return candidate;
    }
    return folders;
}

// The first position of "$(" at or before `from`, or -1.
int reference_before(const QString& text, int from) {
    // To lastIndexOf() a start of -1 means the last character, so the scan runs backwards from the
    // end. For the same reason `position > 0` is tested: going on from position 0 with -1 would
    // start at the end again and never finish.
    for (int position = text.lastIndexOf(QLatin1Char('$'), from); position >= 0;
         position = position > 0 ? text.lastIndexOf(QLatin1Char('$'), position - 1) : -1)
        if (position + 1 < text.size() && text.at(position + 1) == QLatin1Char('('))
            return position;
    return -1;
}

}  // namespace

int QVX_T_Parser::substitute(QVX_T_String& text, QVX_T_Zeile* context) {
    return substituteAt(text, context, context);
}

int QVX_T_Parser::substituteAt(QVX_T_String& text, QVX_T_Zeile* context, QVX_T_Zeile* errorLine) {
    if (!text.GetQString().contains(QLatin1String("$(")))
        return 0;
    QString line = text;
    QString comment;
    // A trailing comment is set aside and put back unchanged, so references in it are neither
    // replaced nor reported. On a System line nothing is cut off and the whole text is searched.
    if (!(context && context->kind == System)) {
        const int start = qvx_t_getDralixKommentar(line);
        if (start >= 0) {
            comment = line.mid(start);
            line.truncate(start);
        }
    }
    int code = 0;
    int substitutions = 0;
    // Working from the last reference resolves nested names from the inside: with B = 1,
    // "$(A$(B))" becomes "$(A1)" and then the value of A1. Starting at the end each time also
    // finds references that a value brought in.
    for (int position = reference_before(line, -1); position >= 0; position = reference_before(line, -1)) {
        const int close = line.indexOf(QLatin1Char(')'), position + 2);
        if (close < 0 || ++substitutions > max_substitutions_per_line) {
            code = QVX_T_UndefinedParameter;
            break;
        }
        const QString name = line.mid(position + 2, close - position - 2);
        QVX_T_String value;
        const int found = getDralixParameter(name, value, context);
        if (found == 0 && value.IsEmpty()) {
            code = QVX_T_UndefinedParameter;
            break;
        }
        // A value that holds its own reference is caught at once. A ring such as A = "$(B)" and B
        // = "$(A)" gets past this test and ends at the substitution limit.
        if (value.GetQString().contains(QStringLiteral("$(") + name + QLatin1Char(')'), Qt::CaseInsensitive)) {
            code = QVX_T_UndefinedParameter;
            break;
        }
        // An error that the parser already holds ends the loop with `code` still 0, so setError()
        // is not called over it.
        if (d->error_code > 1)
            break;
        const QChar before = position > 0 ? line.at(position - 1) : QLatin1Char(' ');
        const QChar after = close + 1 < line.size() ? line.at(close + 1) : QChar();
        if (found != 2 && !d->scan_only && !safe_in_place(value, before, after)) {
            code = QVX_T_UnsafeSubstitution;
            break;
        }
        QString replacement = value;
        if (found == 6)
            replacement = folder_holding(replacement, line.mid(close + 1));
        const int reference_length = close - position + 1;
        if (line.size() - reference_length + replacement.size() > max_substituted_length) {
            code = QVX_T_UndefinedParameter;
            break;
        }
        line.replace(position, reference_length, replacement);
    }
    if (code != 0)
        setError(code, errorLine);
    // This runs after a failure too: the caller gets the references replaced so far, with the
    // failing one still in place.
    text = line + comment;
    return code;
}

namespace {

// Whether `text` begins with `start` (any letter case) followed by the end, a blank, a tab or one of `also`.
bool begins_with_word(const QString& text, const QString& start, const char* also) {
    if (!text.startsWith(start, Qt::CaseInsensitive))
        return false;
    if (text.size() == start.size())
        return true;
    const QChar next = text.at(start.size());
    return is_blank(next) || QString::fromLatin1(also).contains(next);
}

// `first` below (or, with `orEqual`, not above) `second`, the way the input language compares texts: a shorter
// text that begins with a digit compares as if it began with a blank, so numbers of different lengths order
// by their length.
bool text_below(const QString& first, const QString& second, bool orEqual) {
    QChar a = first.isEmpty() ? QChar() : first.at(0);
    QChar b = second.isEmpty() ? QChar() : second.at(0);
    // "9" is below "10" because its first character becomes a blank, and a blank sorts before "1".
    // "12" and "13" have the same length and go to the full comparison.
    if (first.size() != second.size()) {
        if (first.size() < second.size() && a.isDigit())
            a = QLatin1Char(' ');
        if (second.size() < first.size() && b.isDigit())
            b = QLatin1Char(' ');
    }
    if (a == QLatin1Char(' ') || b == QLatin1Char(' '))
        return a < b;
    const int order = first.compare(second, Qt::CaseInsensitive);
    return order < 0 || (orEqual && order == 0);
}

}  // namespace

bool QVX_T_Parser::testTrue(const unsigned short* text, QVX_T_Zeile* line) {
    return conditionHolds(text, line ? line->GetPrev() : nullptr);
}

bool QVX_T_Parser::conditionHolds(const unsigned short* text, QVX_T_Zeile* context) {
    const QString condition = qvx_qt_qstring(qvx_t_wordstr(text, 2)).trimmed();
    if (condition.isEmpty())
        return false;
    const int equal = condition.indexOf(QLatin1String("=="));
    // The right side is looked for at the start of the whole condition: in "abc==abc" the text
    // "abc" is followed by "=", which ends the word, while in "abcd==abc" the "d" makes the test
    // fail.
    if (equal >= 0)
        return begins_with_word(condition, condition.mid(equal + 2).trimmed(), "=");
    // "<>" has to be tested before the single signs, or its "<" would be taken for a comparison.
    const int differ = condition.indexOf(QLatin1String("<>"));
    if (differ >= 0)
        return !begins_with_word(condition, condition.mid(differ + 2).trimmed(), "<");
    int comparison = condition.indexOf(QLatin1Char('<'));
    if (comparison < 0)
        comparison = condition.indexOf(QLatin1Char('>'));
    if (comparison >= 0) {
        const bool or_equal = comparison + 1 < condition.size() && condition.at(comparison + 1) == QLatin1Char('=');
        // Blanks before the sign would count in the length: "9 " is as long as "10" and would no
        // longer be below it.
        QString left = condition.left(comparison);
        while (!left.isEmpty() && is_blank(left.back()))
            left.chop(1);
        const QString right = condition.mid(comparison + (or_equal ? 2 : 1)).trimmed();
        return condition.at(comparison) == QLatin1Char('<') ? text_below(left, right, or_equal)
                                                            : text_below(right, left, or_equal);
    }
    if (condition == QLatin1String("0"))
        return false;
    if (condition == QLatin1String("1"))
        return true;
    if (const auto number = number_in(condition))
        return *number != 0.0;
    QVX_T_String parameter;
    const int found = getDralixParameter(condition, parameter, context);
    return found != 0 && !parameter.IsEmpty() && parameter.GetQString() != QLatin1String("0");
}

// The nearest match wins, and a null `start` finds nothing. A definition without a value (an
// #UNDEF) ends the search as well, so the line returned may be of kind Definition, and a caller
// that wants a block has to look at the kind.
QVX_T_Zeile* QVX_T_Parser::searchDefine(const unsigned short* name, QVX_T_Zeile* start) {
    const QString wanted = qvx_qt_qstring(name);
    for (QVX_T_Zeile* line = start; line; line = line->owner) {
        if (line->kind == Block) {
            auto* block = record_of<BlockRecord>(line);
            if (block && block->definition && qvx_t_wordcmpi(name, block->definition->GetText(), 2) == 0)
                return line;
        } else if (line->kind == Definition) {
            auto* definition = record_of<DefinitionRecord>(line);
            if (definition && !definition->value && definition->name.compare(wanted, Qt::CaseInsensitive) == 0)
                return line;
        }
    }
    return nullptr;
}
