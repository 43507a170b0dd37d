#pragma once
// The review of a QDB's boxed values on three tabs, "Design", "Loading" and "Combinations": a ticked row has a
// value of its own, an unticked one the files' default. The dialog stores nothing; its caller takes the edited
// list with `getVariables` and writes it with `writeToVadoro`.

#include <qvx/qt/dialog.h>

#include <array>
#include <vector>

#include "qvx/h/boxed_values.h"

class VariablesTable;

class QVX_H_BoxedValuesDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Shows `vars`; an empty list is read from the files of `designCode` and the QDB `database` first.
    QVX_H_BoxedValuesDialog(QWidget* parent, int database, const QString& designCode, const char* codeText,
                            int codeNumber, const std::vector<QVX_H_BoxedValueVariable>& vars);
    ~QVX_H_BoxedValuesDialog() override;

    /// Appends the rows of the design, loading and combinations tables to `vars`; its size afterwards.
    int getVariables(std::vector<QVX_H_BoxedValueVariable>& vars) const;
    /// Whether the QDB's own values could not be read (another program holds the file locked, or it is damaged).
    /// The dialog then says so and OK is off: a list stored after OK would remove the values never read.
    bool readFailed() const { return readFailed_; }

    static QString getScopeDesiName();
    static QString getScopeCombName();
    static int getScopeDesiNumber();
    static int getScopeCombNumber();

    /// Whether the design code allows boxed values: its file's GENERAL "Qdbase_10_1_IDC" is 0.
    static bool boxedValuesAllowed(const QString& designCode);

    /// Adds the variables of one section of `file` ("en.ini", a national file or a code's name); a later record
    /// of a name replaces the earlier whole. A missing file or section adds nothing and is true.
    static bool getVariablesFromIni(const char* file, int codeNumber, const char* codeText,
                                    QVX_H_BoxedValueVariable::VariablesType type,
                                    std::vector<QVX_H_BoxedValueVariable>& vars);
    /// All three sections, stopping at the first false.
    static bool getVariablesFromIni(const char* file, int codeNumber, const char* codeText,
                                    std::vector<QVX_H_BoxedValueVariable>& vars);
    /// Takes the values that the QDB's `scope` holds for the variables of the list and marks them active. False
    /// when the variables could not be read (another program holds the file locked, or it is damaged).
    static bool getVariablesFromVadoro(int database, std::vector<QVX_H_BoxedValueVariable>& vars, int scope);
    /// Scope "DESI", then "COMB".
    static bool getVariablesFromVadoro(int database, std::vector<QVX_H_BoxedValueVariable>& vars);
    /// Empties both scopes and writes the active records. False when the QDB could not be written (another program
    /// holds the file locked, or it is damaged or full), or an active record could not be read back as written (a
    /// name the QDB refuses or keeps otherwise, such as one of more than 16 bytes or with a leading "#", or a value
    /// that is no number or -99999, or a second value for a name the QDB takes for one written before: names differ
    /// there only by more than the case of their ASCII letters and trailing blanks): nothing is written then, and a
    /// later call writes the list whole.
    static bool writeToVadoro(int database, const std::vector<QVX_H_BoxedValueVariable>& vars);
    /// The complete list of a QDB: the files of its design code, overridden by its own values. False when the
    /// QDB names no design code, or its variables could not be read.
    static bool getVariables(int database, std::vector<QVX_H_BoxedValueVariable>& vars);

  public slots:
    void help();

  private:
    /// Closes the dialog as accepted unless an active row holds a value the QDB cannot keep: that row is then
    /// shown with a message, and the dialog stays open.
    void acceptStorable();
    /// "en.ini", the national file and the code's own file, in this order.
    static bool readFiles(const QString& designCode, int codeNumber, const char* codeText,
                          std::vector<QVX_H_BoxedValueVariable>& vars);

    std::array<VariablesTable*, 3> tables_{};  ///< by `VariablesType`
    bool readFailed_ = false;
};
