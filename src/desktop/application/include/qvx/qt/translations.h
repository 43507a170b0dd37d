#pragma once
// The translation catalogues of the desktop libraries, and the language resource libraries.
//
// Each library registers its catalogue from its static initialisation with a static QVX_QT_InitTranslator;
// the program then calls QVX_QT_ApplicationInterface::installAllTranslators once, which fixes the UI language
// and installs Qt's own catalogue, the program's and every registered one. A library loaded later installs
// its catalogue at once, from the same folders. Catalogues are looked for, for German, as "<name>.qm", "de/<name>.qm"
// and "languages/de/<name>.qm" in the program's folder, the folders given, those of "PATH", the "translation" folders
// of the program environment and Qt's own translations folder. Relative names are taken from the program's folder,
// never from the current one.

#include <QString>

class QVX_QT_InitTranslator {
  public:
    /// Installs the catalogue `name` (up to its first ".") now when the language is known, and else (or
    /// when that fails) keeps it for installAllTranslators.
    explicit QVX_QT_InitTranslator(const char* name);
    /// Installs the catalogue now, looking also in the ";"-separated `folders`; the language must be known.
    QVX_QT_InitTranslator(const char* name, const char* folders);
};

/// Installs the catalogue `name` for `language` (with the two-letter country `code`, or null), looking also
/// in the ";"-separated `folders`. True when it was found and installed, and always for English.
bool qvx_installTranslator(int language, const char* code, const char* name, const char* folders = nullptr);

/// Loads the resource library `file` for `language`: the file itself, else "languages/<code>/<file>" in
/// the program's folder, else the system's library search. The handle, or null.
void* qvx_t_LoadResDll(const QString& file, int language);
