/*
 * Cuts text lines into tokens and compares position marks and versions. The token functions take
 * the next token off the front of the caller's line, so what is left of the line is the only
 * reading position and fields must be asked for in their order. One shared routine handles blanks
 * and both kinds of quotes; the public functions on top of it cut the result at a NUL or report
 * that such a cut would lose text. The mark comparison strips prefix and suffix and weighs digits
 * as whole numbers.
 */
#include "reader/tokens.h"

#include <algorithm>
#include <limits>

#include "reader/numbers.h"
#include "reader/value_limits.h"

namespace kolt {
namespace {

// Only the space separates tokens; a tab remains part of one.
const QChar blank(u' ');

void removeLeadingBlanks(QString& text) {
    int count = 0;
    while (count < text.size() && text[count] == blank) ++count;
    text.remove(0, count);
}

void removeTrailingBlanks(QString& text) {
    int size = text.size();
    while (size > 0 && text[size - 1] == blank) --size;
    text.truncate(size);
}

/// What becomes of the blanks before the closing quote of a quoted token.
enum class QuotedBlanks { dropped, kept };

// The first quote of the same kind ends the token, so the other kind may stand inside it. If none
// follows, the token is empty and only the opening quote is gone from the line, whose text is then
// read as ordinary tokens.
QString quotedToken(QString& line, QChar quote, QuotedBlanks blanks) {
    line.remove(0, 1);
    const int closing = line.indexOf(quote);
    if (closing < 0) return {};
    QString token = line.left(closing);
    line.remove(0, closing + 1);
    if (blanks == QuotedBlanks::dropped)
        removeTrailingBlanks(token);
    return token;
}

/// The whole number of the digits at the start of `text`; 0 when it starts with none, clamped to 64 bits.
qint64 leadingDigits(const QString& text) {
    qint64 number = 0;
    for (const QChar c : text) {
        // `isDigit` also accepts digits of other scripts, whose code less that of "0" is not their
        // value; the second test stops at them.
        if (!c.isDigit() || c.unicode() > u'9') break;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, because overflow of a signed number is undefined.
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10) return std::numeric_limits<qint64>::max();
        number = number * 10 + digit;
    }
    return number;
}

bool startsWithDigit(const QString& text) { return !text.isEmpty() && text[0] >= u'0' && text[0] <= u'9'; }

/// The digits at the start of `text`, cut off it; none when the text starts with "0".
QString takeNumberText(QString& text) {
    // A number with a leading zero counts as none, so the caller compares such marks as text.
    if (text.startsWith(u'0')) return {};
    int count = 0;
    while (count < text.size() && text[count] >= u'0' && text[count] <= u'9') ++count;
    QString digits = text.left(count);
    text.remove(0, count);
    return digits;
}

/// `mark` without `prefix` and `suffix` where it carries them; `lost` counts the characters removed.
QString stripped(const QString& mark, const QString& prefix, const QString& suffix, int& lost) {
    QString copy = mark;
    if (copy.startsWith(prefix)) copy.remove(0, prefix.size());
    if (copy.endsWith(suffix)) copy.chop(suffix.size());
    // The caller compares this with the joint size of prefix and suffix to learn whether the mark
    // carried both.
    lost = mark.size() - copy.size();
    return copy;
}

/// The next token of `line`, cut off its front, with any NUL in it.
QString wholeToken(QString& line, QuotedBlanks blanks = QuotedBlanks::dropped) {
    removeLeadingBlanks(line);
    if (line.startsWith(u'\''))
        return quotedToken(line, u'\'', blanks);
    if (line.startsWith(u'"'))
        return quotedToken(line, u'"', blanks);
    QString token;
    const int end = line.indexOf(blank);
    if (end < 0) {
        // The last token takes the whole rest and leaves the line empty.
        token.swap(line);
    } else {
        token = line.left(end);
        line.remove(0, end);
        removeLeadingBlanks(line);
    }
    return token;
}

/// `token` up to its first NUL.
QString beforeNul(QString token) {
    const int zero = token.indexOf(QChar(0));
    if (zero >= 0) token.truncate(zero);
    return token;
}

}  // namespace

// An empty result does not always mean the end of the line: an empty quoted token gives one too.
QString getNextToken(QString& line) {
    return beforeNul(wholeToken(line));
}

QString getNextQuotedName(QString& line) {
    return beforeNul(wholeToken(line, QuotedBlanks::kept));
}

bool nextTokenCutAtNul(QString line) {
    return tokenCutAtNul(line, 0).has_value();
}

// Works on its own copy, so the caller's line is not consumed. `index` counts from 0. For "ab",
// NUL, "c" it returns "ab"; a NUL in last place cuts nothing off and gives no value, as does an
// index past the last token.
std::optional<QString> tokenCutAtNul(QString line, int index) {
    for (int skipped = 0; skipped < index; ++skipped)
        wholeToken(line);
    QString token = wholeToken(line);
    const int zero = token.indexOf(QChar(0));
    if (zero < 0 || zero + 1 == token.size())
        return std::nullopt;
    token.truncate(zero);
    return token;
}

// A "D" in either case marks a multiple, returned as a negative number. The caller's text changes
// too: "12d" is left as "12 ".
float ParseLengthOrMultiple(QString& text) {
    text = text.toUpper();
    const int mark = text.indexOf(u'D');
    if (mark < 0) return static_cast<float>(decimalOf(text));
    text[mark] = blank;
    return -static_cast<float>(decimalOf(text));
}

QString firstCharacter(const QString& text) {
    // A character beyond 16 bits takes two units, and keeping just the first would leave half a
    // character.
    const bool twoHalves = text.size() > 1 && text.front().isHighSurrogate() && text.at(1).isLowSurrogate();
    return text.left(twoHalves ? 2 : 1);
}

bool isControlCharacter(QChar character) {
    return character.category() == QChar::Other_Control;
}

QString controlsAsBlanks(QString text) {
    std::replace_if(text.begin(), text.end(), isControlCharacter, blank);
    return text;
}

void replaceDiameterCode(QString& text) {
    text.replace(QLatin1String("%%c"), QStringLiteral("\u00D8"));
    text.replace(QLatin1String("%%C"), QStringLiteral("\u00D8"));
}

// True when `b` is at least `a`. Dots and dashes are dropped and the leading digits read as one
// number, so "1.4-2" counts as 142.
bool IsVersionAtLeast(const QString& a, const QString& b) {
    const auto number = [](QString version) {
        version.remove(u'.');
        version.remove(u'-');
        return leadingDigits(version);
    };
    return number(b) >= number(a);
}

// Tells whether `a` sorts before `b`; equal marks give false, as a sort's ordering needs.
bool comparePositionMarks(const QString& a, const QString& b, const QString& prefix, const QString& suffix,
                          bool numeric) {
    if (a == b) return false;
    const int framing = prefix.size() + suffix.size();
    int lostA = 0;
    int lostB = 0;
    const QString innerA = stripped(a, prefix, suffix, lostA);
    const QString innerB = stripped(b, prefix, suffix, lostB);
    // The framing is set aside only if both marks carry it in full. With `numeric`, 2 then comes
    // before 10; as text, 10 comes before 2.
    if (lostA == framing && lostB == framing && framing > 0) {
        if (numeric && startsWithDigit(innerA) && startsWithDigit(innerB))
            return leadingDigits(innerA) < leadingDigits(innerB);
        return innerA < innerB;
    }
    // Of two marks, the one that starts with a digit comes first.
    if (!a.isEmpty() && !b.isEmpty() && startsWithDigit(a) != startsWithDigit(b)) return startsWithDigit(a);
    QString restA = a.toUpper();
    QString restB = b.toUpper();
    int common = 0;
    // The common start ends at the first digit, so that numbers are compared whole: "A12" and
    // "A103" leave 12 and 103, not 2 and 03.
    while (common < restA.size() && common < restB.size() && restA[common] == restB[common] &&
           !(restA[common] >= u'0' && restA[common] <= u'9'))
        ++common;
    restA.remove(0, common);
    restB.remove(0, common);
    // One mark is the beginning of the other, or they differ only in case; the original texts then
    // decide.
    if (restA.isEmpty() || restB.isEmpty()) return a < b;
    QString afterA = restA;
    QString afterB = restB;
    const QString numberA = takeNumberText(afterA);
    const QString numberB = takeNumberText(afterB);
    if (numberA.isEmpty() || numberB.isEmpty()) return restA < restB;
    const qint64 valueA = leadingDigits(numberA);
    const qint64 valueB = leadingDigits(numberB);
    // "A2b" comes before "A10a" because 2 is less than 10; with equal numbers the text after them
    // decides.
    if (valueA != valueB) return valueA < valueB;
    return afterA < afterB;
}

QStringList SplitAtSemicolons(const QString& text) {
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

}  // namespace kolt
