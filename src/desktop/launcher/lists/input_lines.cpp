/*
 * Classifies single lines of an input text by the keyword they begin with, finds where a comment
 * starts, and picks words or entries out of a text. The work is done on zero-terminated UTF-16
 * units, and the QString overloads only hand their units on to it. The line tests answer 0 for no
 * match, else the sign of the line, or 1 for an END line. They lean on each other: the END test
 * asks the comment search what follows the keyword, and the comment search first asks whether it
 * has a SYS line, so a change to one reaches the others.
 */
#include <qvx/t/input_lines.h>

#include <qvx/qt/wide_string.h>

#include <QChar>
#include <cstring>

namespace {

using Unit = unsigned short;

// Module numbers up to this value take three base-36 digits.
constexpr int largest_base36_module = 36 * 36 * 36 - 1;

bool is_blank(Unit character) {
    return character == ' ' || character == '\t';
}

const Unit* skip_spaces(const Unit* text) {
    while (*text == ' ') ++text;
    return text;
}

const Unit* skip_blanks(const Unit* text) {
    while (is_blank(*text)) ++text;
    return text;
}

Unit folded(Unit character) {
    return static_cast<Unit>(QChar(character).toLower().unicode());
}

// Whether `text` begins with `keyword` (ASCII, any letter case).
bool starts_with_keyword(const Unit* text, const char* keyword) {
    // A zero in the text ends the comparison, so a text shorter than the keyword is no match and
    // is not read past its end.
    for (; *keyword; ++keyword, ++text)
        if (!*text || folded(*text) != folded(static_cast<Unit>(*keyword))) return false;
    return true;
}

bool is_sign(Unit character) {
    return character == '*' || character == '+' || character == '-';
}

// A sign and one of the keywords followed by a blank or a tab: the sign, else 0.
int signed_keyword_line(const Unit* text, std::initializer_list<const char*> keywords) {
    if (!text) return 0;
    const Unit* position = skip_spaces(text);
    if (!is_sign(*position)) return 0;
    for (const char* keyword : keywords) {
        // Looked at only once the keyword has matched, so it is then at worst the terminating
        // zero. That zero is no blank: "+SYS dir" gives '+', while "+SYS" alone and "+SYSTEM x"
        // give 0.
        const Unit* behind = position + 1 + std::strlen(keyword);
        if (starts_with_keyword(position + 1, keyword) && is_blank(*behind)) return *position;
    }
    return 0;
}

// The pointer functions rely on the zero that QString::utf16() puts behind the units. The pointer
// holds only while the string lives unchanged.
const Unit* units(const QString& text) {
    return text.utf16();
}

// Whether a "$" at `position` starts a comment: not "$(" and not "$BLOCK".
bool dollar_starts_comment(const Unit* position) {
    return position[1] != '(' && !starts_with_keyword(position, "$BLOCK");
}

// Words count from 1. The result runs on to the end of the text, not of the word: word 2 of "ab
// cd ef" is "cd ef". With fewer than n words it points at the terminating zero; null comes back
// only for a null text or n below 1.
const Unit* find_word(const Unit* text, int n) {
    if (!text || n < 1) return nullptr;
    const Unit* position = skip_blanks(text);
    for (int number = 1; *position; ++number) {
        if (number == n) return position;
        while (*position && !is_blank(*position)) ++position;
        position = skip_blanks(position);
    }
    return position;
}

// Walks the entries of `text` between separators, calling visit(start, length) for each non-empty one, until
// visit answers false.
template <typename Visit>
void for_each_entry(const Unit* text, Unit separator, Visit visit) {
    // A blank as separator stands for tabs too. With another separator, blanks belong to the
    // entries.
    const bool blank = separator == ' ';
    const auto is_separator = [&](Unit character) { return blank ? is_blank(character) : character == separator; };
    const Unit* position = text;
    while (*position) {
        while (*position && is_separator(*position)) ++position;
        // Separators at the end of the text lead here, so they give no empty entry; "a,,b" split
        // at ',' has two entries.
        if (!*position) return;
        const Unit* start = position;
        while (*position && !is_separator(*position)) ++position;
        if (!visit(start, static_cast<int>(position - start))) return;
    }
}

// Compares a keyword with the one word that starts at `word` and ends at a blank, a tab or the
// zero. Letter case is ignored; 0 means equal, and a null on either side counts as different.
template <typename Keyword>
int compare_word(const Keyword* keyword, const Unit* word) {
    if (!keyword || !word) return 1;
    for (; *keyword; ++keyword, ++word) {
        const int difference = folded(static_cast<Unit>(*keyword)) - folded(*word);
        // A word shorter than the keyword differs here, as its blank or zero is compared with a
        // letter: "PROG" against "PRO x" gives 'g' - ' ' = 71. The blank test keeps a keyword that
        // holds a blank itself from running on into the next word.
        if (difference != 0 || is_blank(*word)) return difference != 0 ? difference : 1;
    }
    // The keyword is used up; a word that goes on is longer, so "PROG" against "PROGRAM" gives -1.
    return *word && !is_blank(*word) ? -1 : 0;
}

}  // namespace

// A PROG line without a sign counts as '+'. The sign must stand directly before the keyword:
// "-prog x" gives '-', but "- prog x" gives 0, and so does "PROGRAM".
int qvx_t_isProgZeile(const Unit* text) {
    if (!text) return 0;
    const Unit* position = skip_blanks(text);
    int sign = '+';
    if (*position == '+' || *position == '-') sign = *position++;
    if (!starts_with_keyword(position, "PROG")) return 0;
    const Unit behind = position[4];
    return behind == 0 || is_blank(behind) ? sign : 0;
}

int qvx_t_isEndeZeile(const Unit* text) {
    if (!text) return 0;
    const Unit* position = skip_spaces(text);
    // The longer keyword is tried first; as "END", an "ENDE" would leave an 'E' behind and be
    // refused.
    if (starts_with_keyword(position, "ENDE"))
        position += 4;
    else if (starts_with_keyword(position, "END"))
        position += 3;
    else
        return 0;
    if (*position && !is_blank(*position) && *position != ';') {
        // A comment may follow at once, as in "END!".
        const Unit* comment = qvx_t_getDralixKommentar(position);
        return comment == position ? 1 : 0;
    }
    position = skip_blanks(position);
    if (*position == 0 || *position == ';') return 1;
    // The search may also find a comment further on, so its place is compared: "END ! x" is an END
    // line, "END x ! y" is not.
    return qvx_t_getDralixKommentar(position) == position ? 1 : 0;
}

int qvx_t_isChapterZeile(const Unit* text) {
    if (!text) return 0;
    const Unit* position = skip_spaces(text);
    // The zero test on the second unit comes before the third is read, so a text of "!" alone is
    // not read past its end.
    if (position[0] != '!' || position[1] == 0 || position[2] != '!') return 0;
    const Unit sign = position[1];
    if (sign == '*') return '*';
    if (sign != '+' && sign != '-' && sign != '#') return 0;
    if (!starts_with_keyword(position + 3, "chapter") && !starts_with_keyword(position + 3, "kapitel")) return 0;
    // '#' is reported as '+', so "!#!Kapitel 2" gives '+'. "!*!" was answered above and needs no
    // keyword.
    return sign == '#' ? '+' : sign;
}

int qvx_t_isSysZeile(const Unit* text) {
    return signed_keyword_line(text, {"SYS", "DOS"});
}

int qvx_t_isApplyZeile(const Unit* text) {
    return signed_keyword_line(text, {"APPLY"});
}

const Unit* qvx_t_getDralixKommentar(const Unit* text) {
    // What follows SYS or DOS is left whole: such a line has no comment, even if it holds "//" or
    // "!".
    if (!text || qvx_t_isSysZeile(text)) return nullptr;
    Unit quote = 0;
    for (const Unit* position = text; *position; ++position) {
        const Unit character = *position;
        // Inside quotes only the same quote character counts, so a "!" or the other quote is
        // passed over. A quote left open hides the rest of the line.
        if (quote) {
            if (character == quote) quote = 0;
            continue;
        }
        if (character == '"' || character == '\'') {
            quote = character;
        } else if ((character == '/' && position[1] == '/') || character == '!') {
            return position;
        } else if (character == '$' && dollar_starts_comment(position)) {
            return position;
        }
    }
    return nullptr;
}

int qvx_t_isProgZeile(const QString& text) { return qvx_t_isProgZeile(units(text)); }
int qvx_t_isEndeZeile(const QString& text) { return qvx_t_isEndeZeile(units(text)); }
int qvx_t_isChapterZeile(const QString& text) { return qvx_t_isChapterZeile(units(text)); }
int qvx_t_isSysZeile(const QString& text) { return qvx_t_isSysZeile(units(text)); }
int qvx_t_isApplyZeile(const QString& text) { return qvx_t_isApplyZeile(units(text)); }

// The place as an index into the string, or -1 for no comment. In A = "x!y" ! z the first "!" is
// quoted, and the answer is 10.
int qvx_t_getDralixKommentar(const QString& text) {
    const Unit* start = units(text);
    const Unit* comment = qvx_t_getDralixKommentar(start);
    return comment ? static_cast<int>(comment - start) : -1;
}

const Unit* qvx_t_word1str(const Unit* text) {
    return text ? skip_blanks(text) : nullptr;
}

Unit* qvx_t_word1str(Unit* text) {
    return const_cast<Unit*>(qvx_t_word1str(static_cast<const Unit*>(text)));
}

const Unit* qvx_t_wordstr(const Unit* text, int n) {
    return find_word(text, n);
}

Unit* qvx_t_wordstr(Unit* text, int n) {
    return const_cast<Unit*>(find_word(text, n));
}

int qvx_t_words(const Unit* text) {
    return qvx_t_words(text, ' ');
}

int qvx_t_words(const Unit* text, Unit separator) {
    if (!text) return 0;
    int count = 0;
    for_each_entry(text, separator, [&](const Unit*, int) { return ++count, true; });
    return count;
}

// `size` counts the terminating zero, so a size of 4 cuts "chapter" to "cha". Entries count from
// 1.
Unit* qvx_t_getword(Unit* buffer, int size, const Unit* text, int index, Unit separator) {
    if (!buffer || size < 1) return buffer;
    // Emptied first, so a null text or an index without an entry leaves an empty string.
    buffer[0] = 0;
    if (!text) return buffer;
    int number = 0;
    for_each_entry(text, separator, [&](const Unit* start, int length) {
        if (++number != index) return true;
        const int copied = std::min(length, size - 1);
        std::copy(start, start + copied, buffer);
        buffer[copied] = 0;
        return false;
    });
    return buffer;
}

int qvx_t_word1cmpi(const Unit* keyword, const Unit* text) {
    return compare_word(keyword, qvx_t_word1str(text));
}

int qvx_t_word1cmpi(const char* keyword, const Unit* text) {
    return compare_word(keyword, qvx_t_word1str(text));
}

int qvx_t_wordcmpi(const Unit* keyword, const Unit* text, int n) {
    return compare_word(keyword, find_word(text, n));
}

int qvx_t_wordcmpi(const char* keyword, const Unit* text, int n) {
    return compare_word(keyword, find_word(text, n));
}

Unit* qvx_t_strnew(const Unit* text, Unit* old) {
    // `old` is freed even when `text` is null, and before `text` is read, so `text` must not point
    // into it. Both `old` and the result belong to new[] and delete[].
    delete[] old;
    if (!text) return nullptr;
    const int length = qvx_qt_strlen(text);
    Unit* copy = new Unit[static_cast<std::size_t>(length) + 1];
    std::copy(text, text + length + 1, copy);
    return copy;
}

void qvx_t_strdelete(Unit* text) {
    delete[] text;
}

QString qvx_t_makeTempModulName(const QString& name, int n) {
    // Numbers from 0 to 46655 give "000" to "zzz". Others are written in hexadecimal as unsigned:
    // 46656 gives "b640" and -1 gives "ffffffff".
    const QString digits = n >= 0 && n <= largest_base36_module
                               ? QString::number(n, 36).rightJustified(3, QLatin1Char('0'))
                               : QString::number(static_cast<unsigned>(n), 16);
    const int separator = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot inside the last path part, and not at its start, begins an ending to be replaced:
    // "a/b.inp" with 37 gives "a/b.#011", while "dir.x/name" and ".name" are kept whole.
    const QString stem = dot > separator + 1 ? name.left(dot) : name;
    return stem + QStringLiteral(".#") + digits;
}
