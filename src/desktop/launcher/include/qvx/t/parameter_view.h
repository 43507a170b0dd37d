#pragma once
// The parameter definitions of an input file, for editors that change their values: the file and its included
// files are parsed on construction, the definitions walked in document order and rewritten in place.

#include <qvx/t/parser.h>

#include <vector>

class QVX_T_Liste;
class QVX_T_String;
class QVX_T_Zeile;

class QVX_T_Parameter {
  public:
    /// Parses the list (and reads its included files) to find its definitions; the list stays the caller's.
    explicit QVX_T_Parameter(QVX_T_Liste* list);

    /// The first definition line, and the one after `line`; null at the end.
    QVX_T_Zeile* GetFirst() const;
    QVX_T_Zeile* GetNext(QVX_T_Zeile* line) const;
    /// The name and value of the definition on the line. For a "#DEFINE" line the name is its second word up
    /// to "=", without comment and trailing blanks. 1 when the parameter has a value, else 0.
    int GetParameter(QVX_T_String& name, QVX_T_String& value, QVX_T_Zeile* line) const;
    /// Gives the first definition of `name` (any letter case) from `line` on the value `value`: the text up to
    /// the old value is kept, and a comment stays at its column with at least one blank before it; a
    /// "#DEFINE" or "#UNDEF" line without "=" becomes "#DEFINE name = value". The changed line; null when no
    /// such definition exists or a definition with a value has no "=".
    QVX_T_Zeile* ResetParameter(const unsigned short* name, const unsigned short* value, QVX_T_Zeile* line);
    /// Writes the changed files; 1 when every changed file was written.
    int WriteFile();

  private:
    QString nameOf(QVX_T_Zeile* line) const;

    QVX_T_Parser parser_;
    QVX_T_Liste* list_;
    std::vector<QVX_T_Zeile*> definitions_;
};
