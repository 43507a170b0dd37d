#pragma once
// The kinds of lines of the suite's input language and the words of a line, on 16-bit texts ended by 0
// (`unsigned short`, as QString::utf16 gives them). Keywords compare without regard to letter case. A blank
// is the space; where a function says so, the tab counts as one too.

#include <QString>

/// After leading blanks and tabs, an optional sign and "PROG" followed by the end, a blank or a tab: the sign
/// ('+' when there is none); else 0.
int qvx_t_isProgZeile(const unsigned short* text);
int qvx_t_isProgZeile(const QString& text);
/// After leading blanks, "ENDE" or "END" followed by nothing but blanks and tabs up to the end, a ";" or a
/// comment: 1; else 0.
int qvx_t_isEndeZeile(const unsigned short* text);
int qvx_t_isEndeZeile(const QString& text);
/// After leading blanks, "!", a sign and "!": '*' for "!*!"; for "+", "-" or "#" (which counts as '+')
/// followed by "chapter" or "kapitel", the sign; else 0.
int qvx_t_isChapterZeile(const unsigned short* text);
int qvx_t_isChapterZeile(const QString& text);
/// After leading blanks, one of "*", "+", "-" and "SYS" or "DOS" followed by a blank or a tab: that sign;
/// else 0.
int qvx_t_isSysZeile(const unsigned short* text);
int qvx_t_isSysZeile(const QString& text);
/// As qvx_t_isSysZeile for "APPLY".
int qvx_t_isApplyZeile(const unsigned short* text);
int qvx_t_isApplyZeile(const QString& text);

/// Where the comment of a line starts: outside double- and single-quoted strings, "//", "!" or a "$" that
/// is neither followed by "(" nor the start of "$BLOCK". Null for a system line, a line without comment, or a
/// line with a quote that is not closed before it.
const unsigned short* qvx_t_getDralixKommentar(const unsigned short* text);
/// The index of the comment in the text, or -1.
int qvx_t_getDralixKommentar(const QString& text);

/// The first character that is neither a blank nor a tab (the terminator for none).
const unsigned short* qvx_t_word1str(const unsigned short* text);
unsigned short* qvx_t_word1str(unsigned short* text);
/// The `n`-th word (from 1; words are separated by blanks and tabs) and the rest of the line behind it; the
/// terminator when the line has fewer words.
const unsigned short* qvx_t_wordstr(const unsigned short* text, int n);
unsigned short* qvx_t_wordstr(unsigned short* text, int n);
/// The number of words separated by blanks and tabs, or of the non-empty entries between separators.
int qvx_t_words(const unsigned short* text);
int qvx_t_words(const unsigned short* text, unsigned short separator);
/// Copies the word (the non-empty entry) of the 1-based `index` into `buffer` of `size` units, at most
/// size - 1 of them and the terminator; an empty text when there is none. A separator of ' ' also takes tabs.
/// Returns buffer.
unsigned short* qvx_t_getword(unsigned short* buffer, int size, const unsigned short* text, int index,
                              unsigned short separator = ' ');
/// 0 when `keyword` equals the whole first (`n`-th) word of `text` without regard to case, else not 0.
int qvx_t_word1cmpi(const unsigned short* keyword, const unsigned short* text);
int qvx_t_word1cmpi(const char* keyword, const unsigned short* text);
int qvx_t_wordcmpi(const unsigned short* keyword, const unsigned short* text, int n);
int qvx_t_wordcmpi(const char* keyword, const unsigned short* text, int n);
/// Deletes `old` (made by this function, or null) and returns a new copy of `text` that the caller releases
/// with qvx_t_strdelete or a later qvx_t_strnew; null for a null text.
unsigned short* qvx_t_strnew(const unsigned short* text, unsigned short* old);
void qvx_t_strdelete(unsigned short* text);

/// The name of module file `n` of an input file: its extension replaced by ".#" and n as three base-36 digits
/// (0-9, a-z) for n up to 46655, in hexadecimal above.
QString qvx_t_makeTempModulName(const QString& name, int n);
