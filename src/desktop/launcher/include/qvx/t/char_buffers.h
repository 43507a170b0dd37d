#pragma once
// Words, names and numbers in 8-bit texts ended by 0, in buffers that the caller owns and makes large enough.
// None of the functions allocates; each returns its destination unless its line says otherwise. Numbers are
// written in the C locale, whatever the process's locale says.

/// `count` copies of `character` (none for a count below 1).
char* charstr(char* buffer, char character, int count);
/// Appends one character.
char* chrcat(char* text, char character);
/// At most `count` characters of `source` from index `first`; empty when `first` lies at or beyond its end.
char* copy(char* buffer, const char* source, int first, int count);
/// Deletes word `n` (from 1; words are separated by runs of blanks and tabs, or of `separator`) with the
/// separators behind it; when no word follows, the text ends where the word began. A number beyond the last
/// word changes nothing.
char* delword(char* text, int n);
char* delword(char* text, int n, char separator);
/// The number with six decimals, trailing zeros and then a trailing point cut ("1.5", "2", "-0"); beyond
/// plus or minus 99999999 as "% .5E" (" 1.23457E+08").
char* doublestr(char* buffer, double value);
char* doublestr(char* buffer, const double* value);
char* floatstr(char* buffer, float value);
char* floatstr(char* buffer, const float* value);
/// The number of names in a command line: names are separated by blanks; one that begins with a double quote
/// runs to the next one (or to the end) and may hold blanks.
int fnames(const char* text);
/// Name `n` (from 1) of a command line, with its quotes or (with `stripQuotes`) without; empty for none.
char* getfname(char* buffer, const char* text, int n, bool stripQuotes);
