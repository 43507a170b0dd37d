#pragma once
// The assertion box of the desktop programs and the debug trace file.

/// Shows "Quorvex Assertion failed" with the expression, file and line as written (a long one scrolls within the
/// box, which stays on the screen), and Abort, Retry and Ignore.
/// True unless the user chose Ignore. Automated runs ("QVX_QS_TEST" set) show nothing and answer false.
bool qvx_qt_assert(const char* expression, const char* file, int line);

/// Appends a numbered record ("  3: <message>", printf formatting) to "debug.out" in the temporary folder;
/// the first record of a process starts the file anew. A record is cut at 8191 bytes. A file that cannot
/// be written, or a link or another user's file in its place, loses the record.
void write_debug(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
