/*
 * Checks how a document builds its column layouts, captions and number formats from the
 * definitions in a language file in ini format. Most tests write a short file, let the document
 * read it, and compare the resulting columns with a table of cases. What the reading changes is
 * checked too: keys that are missing or refused are written back to the same file, and messages to
 * the user are recorded. File, document and recorded messages are shared within one test, so a
 * loop over cases must renew the file and clear the messages before it reads.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "document/kolt_doc.h"
#include "file_bytes.h"
#include "plugin/ini_access.h"
#include "recording_dialogs.h"
#include "settings/string_table.h"
#include "settings/text_groups.h"

namespace {

// GoogleTest makes a new object of this class for each test, so folder, document and messages
// never pass from one test to the next, only from one case to the next in a loop.
class Layouts : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the path is set here; no file exists until a test writes one. The test of the
        // missing language file depends on that.
        document.m_strLanguageFile = folder.filePath(QStringLiteral("Kolt.001"));
        // The table must be in place before a layout is read, since a column without a written
        // caption takes its text from it, such as "Pos." or "No.".
        setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));  // the English texts
    }

    // Entry 0 of a table is its head, so the number counts the definitions from 1. It is the place
    // in the table, not the number written in the definition, which is in m_Nummer. The index is
    // not checked here, so the layouts must have been read first.
    const SPALTE& column(LayoutTable table, int number) const {
        return document.m_Layouts[int(table)].columns[std::size_t(number)];
    }

    // Removes the directory and the language file in it when destroyed. As the first member it is
    // destroyed last, after the document that holds the path.
    QTemporaryDir folder;
    CKoltDoc document;
    RecordingDialogs dialogs;
};

TEST_F(Layouts, ReadColumnsFromTheirDefinitions) {
    // A definition is a number, a width and a caption whose lines are parted by "|". "0" hides a
    // column while "00" shows it, both giving the number 0. Blanks around a caption line are
    // dropped, and an empty line ends the caption, so "a||b" has one line.
    writeFile(document.m_strLanguageFile,
              "[BiegeListeStabDIN/BendingListBarDIN]\r\n"
              "Position=0 150\r\n"
              "Stueck=00 90\r\n"
              "Durchm= 3  120  Bar|diameter\r\n"
              "Laenge= 4 130 a| b |c\r\n"
              "Rollen_dm= 5 70 a||b\r\n"
              "Faktor=0.25\r\n"
              "PosFakt=-0.25\r\n"
              "[AbschnittsTabelle/SectionTable]\r\n"
              "Number= 1 90 Nr.\r\n");
    // Has to be set before the reading, which applies it to the section table: 90 * 1.3 gives 117.
    // The widths of the bar list stay as written.
    document.m_TextSizeFactor = 1.3;
    document.ReadListLayouts();

    // Numbers 10 and 11 are the two factors, kept behind the columns as hundredths in the width:
    // 0.25 becomes 25 and -0.25 becomes -25. They are not shown and have no caption lines.
    const struct {
        LayoutTable table;
        int number;
        int shown;
        int first;
        int width;
        int lines;
        const char* caption;
    } cases[] = {
        {LayoutTable::barList, 1, 0, 0, 150, 1, "Pos."}, {LayoutTable::barList, 2, 1, 0, 90, 1, "No."},
        {LayoutTable::barList, 3, 1, 3, 120, 2, "Bar"},  {LayoutTable::barList, 4, 1, 4, 130, 3, "a"},
        {LayoutTable::barList, 5, 1, 5, 70, 1, "a"},     {LayoutTable::barList, 10, 0, 0, 25, 0, ""},
        {LayoutTable::barList, 11, 0, 0, -25, 0, ""},    {LayoutTable::section, 1, 1, 1, 117, 1, "Nr."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.number);
        const SPALTE& record = column(test.table, test.number);
        EXPECT_EQ(record.m_Sichtbar, test.shown);
        EXPECT_EQ(record.m_Nummer, test.first);
        EXPECT_EQ(record.m_Breite, test.width);
        EXPECT_EQ(record.m_Zeilen, test.lines);
        EXPECT_EQ(record.m_Titel[0], test.caption);
    }
    EXPECT_EQ(column(LayoutTable::barList, 3).m_Titel[1], "diameter");
    EXPECT_EQ(column(LayoutTable::barList, 4).m_Titel[1], "b");
    // The header is as high as the tallest caption, here the three lines of Laenge.
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::barList)].headerLines, 3);
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::barList)].columns.size(), 12u) << "head, 9 columns, 2 factors";
    // These two tables have no section in the file written above, yet get their full number of
    // entries from the defaults.
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::barDimensions)].columns.size(), 9u);
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::variable)].columns.size(), 5u);
    EXPECT_TRUE(fileBytes(document.m_strLanguageFile).contains("Gewicht=9  150")) << "a missing key is written";
}

// A column given by its number and width alone takes its caption from the string table. The captions were made only
// as the language file was made, so that at every later opening such a column had none.
TEST_F(Layouts, AColumnGivenWithoutACaptionTakesItFromTheStringTable) {
    writeFile(document.m_strLanguageFile,
              "[BiegeListeStabDIN/BendingListBarDIN]\r\nLaenge=4 130\r\n"
              "[AbschnittsTabelle/SectionTable]\r\nDim_dx=2 90\r\n[VariabelTabelle/VariableTable]\r\nNumPos=2 70\r\n");
    document.ReadListLayouts();
    const struct {
        LayoutTable table;
        int number;
        const char* caption;
    } cases[] = {
        {LayoutTable::barList, 4, "Length"}, {LayoutTable::section, 2, "dx"}, {LayoutTable::variable, 2, "No."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // A caption from the string table counts as one line, just as a written one does.
        EXPECT_EQ(column(c.table, c.number).m_Zeilen, 1);
        EXPECT_EQ(column(c.table, c.number).m_Titel[0], c.caption);
    }
}

TEST_F(Layouts, FollowTheSectionsOfTheNorm) {
    // The sections are chosen by name and must be set before the reading. No language file is
    // written in this test, so the sizes and widths below are the defaults of the named sections.
    document.m_Options.m_SektionStab = QStringLiteral("BiegeListeStabISO/BendingListBarISO");
    document.m_Options.m_SektionMatte = QStringLiteral("BiegeListeMattBS/BendingListMeshBS");
    document.ReadListLayouts();
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::barList)].columns.size(), 18u);
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::barDimensions)].columns.size(), 10u);
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::meshList)].columns.size(), 14u);
    EXPECT_EQ(document.m_Layouts[int(LayoutTable::meshDimensions)].columns.size(), 8u);
    // With 18 entries, 16 and 17 are the last two, the places the two factors have in the DIN
    // list.
    EXPECT_EQ(column(LayoutTable::barList, 16).m_Breite, 30);
    EXPECT_EQ(column(LayoutTable::barList, 17).m_Breite, 100);
}

TEST_F(Layouts, ColumnCaptionsGiveWidthsAndFormats) {
    // The width is the largest of the minimum and the lengths of both caption lines: "a|bcd" with
    // a minimum of 2 gives 3. Both lines are filled with blanks on the right to that width. An
    // empty second line, as in "Pcs.|", does not count as one.
    const struct {
        const char* caption;
        int minimum;
        int width;
        const char* first;
        const char* second;
        int twoLines;
    } cases[] = {{"Pos.", 8, 8, "Pos.    ", "        ", 0},
                 {"Pcs.|", 0, 4, "Pcs.", "    ", 0},
                 {"Length|m", 0, 6, "Length", "m     ", 1},
                 {"a|bcd", 2, 3, "a  ", "bcd", 1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.caption);
        ColumnRecord record;
        // Starts at 0 for each case, as the call reports a second line through it and a 1 left
        // from the case before would hide a wrong result.
        int twoLines = 0;
        CKoltDoc::SetColumnCaption(record, QString::fromLatin1(test.caption), twoLines, QStringLiteral("%-"),
                                   QStringLiteral("s"), test.minimum);
        EXPECT_EQ(record.width, test.width);
        EXPECT_EQ(record.widthCopy, test.width);
        EXPECT_EQ(record.firstLine, test.first);
        EXPECT_EQ(record.secondLine, test.second);
        // Only %1 is replaced, so a width of 8 gives "%-8s", made of the prefix, the width and the
        // suffix passed to the call.
        EXPECT_EQ(record.format, QStringLiteral("%-%1s").arg(test.width));
        EXPECT_EQ(twoLines, test.twoLines);
    }
}

TEST_F(Layouts, DecimalsAreLimited) {
    // An angle of 7 becomes 2 although 3 is accepted, so a number too high is not simply cut to
    // the highest one allowed. A number of -1 becomes 0 for both.
    const struct {
        const char* weight;
        const char* angle;
        int weightDecimals;
        int angleDecimals;
    } cases[] = {{"7", "7", 3, 2}, {"-1", "-1", 0, 0}, {"2", "3", 2, 3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.weight);
        writeFile(document.m_strLanguageFile,
                  QByteArray("[Optionen/Options]\r\nNachkommaStelleGewicht/AfterDecimalPointWeight=") + test.weight +
                      "\r\nNachkommaStelleWinkel/AfterDecimalPointAngle=" + test.angle + "\r\n");
        dialogs.messages.clear();
        dialogs.answer = QVX_T_UserDialogs::Accepted;
        document.ReadLanguageIni();
        EXPECT_EQ(document.m_WeightDecimals, test.weightDecimals);
        // The format follows the number in use, not the one written: a 7 in the file gives ".3f".
        EXPECT_EQ(document.m_WeightFormat, QStringLiteral(".%1f").arg(test.weightDecimals));
        EXPECT_EQ(document.m_AngleDecimals, test.angleDecimals);
    }
}

// A width of 2147483647 overflowed the columns' edges as the bending list placed them, and one below 0 made the column
// end before it began, so that its values and those of the next were printed over one another. The column's number
// may lie below 0, which sorts it first. Only the refused number takes its default: the whole default definition
// took the place of the user's, so that a German "Anz." caption became the string table's English "No.". A definition
// of one refused number, "abc", then kept a width of 0, where the default's had been taken.
TEST_F(Layouts, ARefusedNumberOfAColumnTakesItsDefaultAndTheCaptionIsKept) {
    const QString outside = QStringLiteral(
        "The option %1 in %2 is \"%3\", which is outside %4; %5 is used and written in "
        "its place.");
    const QString noNumber = QStringLiteral(
        "The option %1 in %2 is \"%3\", which is not a number the option can hold; "
        "%4 is used and written in its place.");
    // A number too large for an int, such as 99999999999, is reported as outside the range, while
    // "12.5" and "abc" are reported as no number. In "used" the blanks between the parts stay as
    // the user wrote them, and only the refused number is exchanged.
    const struct {
        const char* key;
        const char* value;
        const char* range;  ///< of the first number refused; none for a number the option cannot hold
        const char* used;
        int number;
        int width;
        const char* caption;  ///< its first line; the string table's English is "Pos." and "No."
    } cases[] = {
        {"Stueck", "2   99999999999    Anz.|", "0 to 10000", "2   90    Anz.|", 2, 90, "Anz."},
        {"Position", " 1 2147483647 Mk.", "0 to 10000", "1 90 Mk.", 1, 90, "Mk."},
        {"Position", " 1 99999999999", "0 to 10000", "1 90", 1, 90, "Pos."},
        {"Position", " 1 10001 Mk.|Nr.", "0 to 10000", "1 90 Mk.|Nr.", 1, 90, "Mk."},
        {"Position", " 1 -90 Mk.", "0 to 10000", "1 90 Mk.", 1, 90, "Mk."},
        {"Position", "1 -1", "0 to 10000", "1 90", 1, 90, "Pos."},
        {"Position", " 99999 120 Mk.", "-10000 to 10000", "1 120 Mk.", 1, 120, "Mk."},
        {"Position", "99999   -5   Mk.", "-10000 to 10000", "1   90   Mk.", 1, 90, "Mk."},
        {"Position", "3 12.5 Mk.", nullptr, "3 90 Mk.", 3, 90, "Mk."},
        // A width missing behind a refused number, which may have taken it in, is no width of 0 but the default's.
        {"Position", "99999", "-10000 to 10000", "1 90", 1, 90, "Pos."},
        {"Position", "abc", nullptr, "1 90", 1, 90, "Pos."},
        {"Position", "x1", nullptr, "1 90", 1, 90, "Pos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString section = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
        writeFile(document.m_strLanguageFile,
                  QByteArray("[BiegeListeStabDIN/BendingListBarDIN]\r\n") + c.key + "=" + c.value + "\r\n");
        dialogs.messages.clear();
        document.ReadListLayouts();
        // The message shows the value without the blanks around it, so " 1 -90 Mk." is expected as
        // "1 -90 Mk.".
        const QString file = document.m_strLanguageFile, value = QString(c.value).trimmed();
        // One message is expected for each definition, even where both numbers are refused, as in
        // "99999   -5   Mk.".
        const QStringList expected{c.range ? outside.arg(c.key, file, value, c.range, c.used)
                                           : noNumber.arg(c.key, file, value, c.used)};
        EXPECT_EQ(dialogs.messages, expected);
        // The entry is found by its key, not by the number read: "Position=3 12.5 Mk." has the
        // number 3 and is still entry 1.
        const SPALTE& record = column(LayoutTable::barList, QString(c.key) == "Stueck" ? 2 : 1);
        EXPECT_EQ(record.m_Nummer, c.number);
        EXPECT_EQ(record.m_Breite, c.width);
        EXPECT_EQ(record.m_Titel[0], c.caption);
        EXPECT_EQ(readIniValue(section, c.key, "@", file), c.used);
        dialogs.messages.clear();
        // Reads the file as the first reading left it. The corrected definition must itself be
        // accepted, or the user would get the message at every opening.
        document.ReadListLayouts();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "the next reading says nothing more";
        EXPECT_EQ(column(LayoutTable::barList, QString(c.key) == "Stueck" ? 2 : 1).m_Titel[0], c.caption);
    }
}

// A caption of more than six lines was cut to six without a word.
TEST_F(Layouts, ACaptionOfMoreThanSixLinesKeepsItsFirstSixWithAMessage) {
    // Lines are counted up to the first empty one, so "a|b|c|d|e|f||g" has six and is accepted,
    // and a "|" at the end adds none. When a caption is cut, the text before the cut keeps its
    // blanks.
    const struct {
        const char* value;
        const char* kept;  ///< written in the value's place; none where nothing is said
        int lines;
        const char* last;
    } cases[] = {
        {"4 130 a|b|c|d|e|f|g", "4 130 a|b|c|d|e|f", 6, "f"},
        {"4  130  a | b|c|d|e|f |g|h|", "4  130  a | b|c|d|e|f", 6, "f"},
        {"4 130 a|b|c|d|e|f", nullptr, 6, "f"},
        {"4 130 a|b|c|d|e|f|", nullptr, 6, "f"},
        {"4 130 a|b|c|d|e|f||g", nullptr, 6, "f"},
        {"4 130 a|b|c||d|e|f|g", nullptr, 3, "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString section = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
        writeFile(document.m_strLanguageFile,
                  QByteArray("[BiegeListeStabDIN/BendingListBarDIN]\r\nLaenge=") + c.value + "\r\n");
        dialogs.messages.clear();
        document.ReadListLayouts();
        const QString file = document.m_strLanguageFile;
        QStringList expected;
        if (c.kept)
            expected << QString(
                            "The option Laenge in %1 is \"%2\", whose caption has more lines than the six a column "
                            "prints; %3 is used and written in its place.")
                            .arg(file, c.value, c.kept);
        EXPECT_EQ(dialogs.messages, expected);
        EXPECT_EQ(column(LayoutTable::barList, 4).m_Zeilen, c.lines);
        EXPECT_EQ(column(LayoutTable::barList, 4).m_Titel[std::size_t(c.lines - 1)], c.last);
        // No default caption is taller than the three lines of the shortest case, so the header's
        // height is that of this column.
        EXPECT_EQ(document.m_Layouts[int(LayoutTable::barList)].headerLines, c.lines);
        // An accepted definition stays in the file unchanged, even with a part behind an empty
        // line that is never shown.
        EXPECT_EQ(readIniValue(section, "Laenge", "@", file), QString(c.kept ? c.kept : c.value));
        dialogs.messages.clear();
        document.ReadListLayouts();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "the next reading says nothing more";
    }
}

TEST_F(Layouts, AColumnNumberedBelowZeroIsTaken) {
    // A width of 0 is the lowest one allowed, so neither number may bring a message.
    writeFile(document.m_strLanguageFile, "[BiegeListeStabDIN/BendingListBarDIN]\r\nPosition=-3 0 Pos.\r\n");
    document.ReadListLayouts();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(column(LayoutTable::barList, 1).m_Nummer, -3);
    EXPECT_EQ(column(LayoutTable::barList, 1).m_Breite, 0);
}

TEST_F(Layouts, ALanguageFileWithoutItsTextsIsReportedAndLeavesTheDefaultsInIt) {
    // The file exists but is empty, which is not the same as a missing file: each text is reported
    // and its default written.
    writeFile(document.m_strLanguageFile, "");
    document.ReadLanguageIni();
    // The number is exact, so a text added to these sections or taken out of them changes it.
    EXPECT_EQ(dialogs.messages.size(), 194) << "each text of the twelve sections";
    EXPECT_EQ(dialogs.messages.front(), "Language: Text: 000 in " + document.m_strLanguageFile + " nicht vorhanden");
    const QByteArray file = fileBytes(document.m_strLanguageFile);
    EXPECT_TRUE(file.contains("[SumDiameterList]\r\nSumDiameter=0\r\nSumDiaHeader=Projekt-Gesamtstahlliste"));
    EXPECT_TRUE(file.contains("SumDiaPlanLength=500\r\nSumDiaDiamLength=200\r\nSumDiaAfterDecPoint=0"));
    EXPECT_TRUE(file.contains("[Language]\r\n000=@\r\n"));
    const auto& connections = document.m_Columns[int(ColumnTable::connectingElements)].records;
    // Stops the test here if the size differs, as the lines below index the records.
    ASSERT_EQ(connections.size(), 6u);
    EXPECT_EQ(connections[2].width, 5) << "the type column is five wide at least";
    EXPECT_EQ(connections[2].format, "%-5s");
    EXPECT_EQ(connections[5].format, "%-2s");
}

TEST_F(Layouts, AMissingLanguageFileIsReportedAndReadsNothing) {
    // Filled beforehand, so that a reading that replaced or emptied the texts would show.
    document.m_aSteelListTexts.assign(28, QStringLiteral("kept"));
    document.ReadLanguageIni();
    EXPECT_EQ(dialogs.messages, QStringList{"File not found: " + document.m_strLanguageFile});
    EXPECT_EQ(document.m_aSteelListTexts[3], "kept");
    // The defaults must not be written either, since writing them would create the file.
    EXPECT_FALSE(QFile::exists(document.m_strLanguageFile));
}

TEST_F(Layouts, TheProjectSummaryTakesItsWidthsFromTheFile) {
    SumProjColumn column;
    int twoLines = 0;
    writeFile(document.m_strLanguageFile, "[SumProjListe]\r\nAnzZeichenStabstahl/NumberCharactersBars=13 7\r\n");
    // The call takes this caption apart at each "|". The first two parts become the column's
    // header lines, and the third is handed back in the same variable, filled with blanks.
    QString caption = QStringLiteral("Rebar| kg |Bars");
    document.ReadSumProjColumn(column, caption, QStringLiteral("AnzZeichenStabstahl/NumberCharactersBars"), 10,
                               twoLines, QStringLiteral("12"), document.m_strLanguageFile);
    // The 13 in the file is used, not the 12 passed to the call.
    EXPECT_EQ(column.columnWidth, 13);
    EXPECT_EQ(column.textWidth, 7);
    // Both header lines end at the right edge of the column: 8 blanks and "Rebar" make 13
    // characters, as do 11 blanks and "kg".
    EXPECT_EQ(column.firstLine, QString(8, ' ') + "Rebar");
    EXPECT_EQ(column.secondLine, QString(11, ' ') + "kg");
    EXPECT_EQ(caption, "Bars      ");
    // The number in the format is one less than the text width of 7.
    EXPECT_EQ(column.textFormat, "% -6s");
    EXPECT_EQ(twoLines, 1);
}

}  // namespace
