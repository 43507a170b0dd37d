#pragma once
// The choice of how much of each part of a program's output is printed. Each option is one row of a table:
// its description and a combo box of its choices. The choice becomes the ECHO lines of the input text
// ("ECHO <keyword> <word>") and is kept as a short text "<keyword>|<choice>;..." in the project file.

#include "qvx/h/table_widget.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QVX_QT_VBoxLayout;
class QVX_QT4_ButtonGroup;

/// One echo option: the shown description, the keyword after ECHO, and its choices with their input words.
/// A choice's id is its position; an empty word writes no line, which leaves the program's default.
class QVX_H_EchoRowData {
  public:
    /// The standard choices.
    enum DefaultOutputValue {
        NoOutput = 0,
        NormalOutput = 1,
        FullOutput = 2,
        ExtendedOutput = 3,
        DefaultOutput = 4,
        PrintTable = 5,
        DoNotPrintTable = 6
    };

    QVX_H_EchoRowData(const QString& description, const QString& keyword, const QStringList& valueTexts,
                      const QStringList& valueWords, int defaultIndex);

    /// The shown text of a standard choice, translated; empty for another value.
    static QString getValueString(DefaultOutputValue value);
    /// The input word of a standard choice in language 0 (German) or 1 (English).
    static QString getValue(DefaultOutputValue value, int language);
    /// Appends the choice's text and word to an option's two lists.
    static void getDralixData(DefaultOutputValue value, int language, QStringList& valueTexts,
                              QStringList& valueWords);

    QString description;
    QString keyword;
    QStringList valueTexts;
    QStringList valueWords;
    int defaultIndex = 0;
};

/// The table of echo options: a disabled description column (id 500) and a choice column (id 501).
class QVX_H_EchoTable : public QVX_H_TableWidget {
    Q_OBJECT

  public:
    QVX_H_EchoTable(QWidget* parent, const char* name, const std::vector<QVX_H_EchoRowData>& rows);
    ~QVX_H_EchoTable() override;

    /// Refills the table with the rows at their default choices; the rows become the table's options.
    void setVector(const std::vector<QVX_H_EchoRowData>& rows);
    /// The ECHO lines: with `allSame` every option with `word`, else each option with its chosen word.
    QString getDralix(bool allSame, const QString& word) const;
    /// "<keyword>|<choice>;" for each option. Not const, so that it does not replace the tables' virtual form:
    /// a box or dialog that saves its tables gets this table's generic text form, as from any table.
    using QVX_H_TableWidget::writeXMLstring;
    QString writeXMLstring();
    /// Sets the choices that the text names; a malformed entry ends the reading.
    void readXMLstring(const QString& text) override;

  private:
    int chosenId(int row) const;
    int rowOfKeyword(const QString& keyword, int from) const;

    std::vector<QVX_H_EchoRowData> rows_;
    class MyComboHeaderItem* choices_;
};

/// The three output types over an echo table, which is enabled only for manual control.
class QVX_H_Echo : public QObject {
    Q_OBJECT

  public:
    enum OutputType { Manually = 0, NoOutput = 1, FullOutput = 2 };

    /// Builds the buttons and the table into `layout`, or into a new layout on `parent`.
    QVX_H_Echo(QWidget* parent, const std::vector<QVX_H_EchoRowData>& rows, QVX_QT_VBoxLayout* layout);
    ~QVX_H_Echo() override;

    /// The ECHO lines of the current choice, with the words of `language` (0 German).
    QString getDralix(int language) const;
    QVX_H_EchoTable* getEchoTable() const;
    OutputType getOutputType() const;
    void setEchoType(OutputType type);
    /// " table_data(<table text>) radio_id(<type>)".
    QString writeXMLstring() const;
    void readXMLstring(const QString& text);

  private slots:
    void slot_radioButtonClicked(int id);

  private:
    QVX_H_EchoTable* table_;
    QVX_QT4_ButtonGroup* buttons_;
};
