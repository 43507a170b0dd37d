// Project totals of project databases and summary files, built from steel lists closed into real database
// files.

#include <bounded_wait.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/project/com_db.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <string_view>
#include <memory>

#include "file_bytes.h"
#include "plugin_fixture.h"
#include "printed_pdf.h"
#include "project/summary_file.h"
#include "qvx/q/run_data.h"
#include "settings/string_table.h"
#include "report_page_view.h"

namespace {

/// The 59.330 kg of two bar positions in three identical plans, with a head and optional further lines.
QString steelList(const QString& head) {
    return QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\n%1\nP 1 4 12 6.25\nP 2 10 16 2.3456\n")
        .arg(head);
}

class ProjectTotals : public PluginTest {
  protected:
    void SetUp() override {
        PluginTest::SetUp();
        QDir(folder.path()).mkpath("p/sub");
        database = folder.filePath("p/proj.mdb");
        createProjectDatabase(database);
    }

    void close(const QString& name, const QString& text) {
        const QString path = list(name, text);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        ASSERT_TRUE(plugin->closeFile(path));
    }

    /// Three decimals in the project summary's columns, as the weights print.
    void useWeightDecimals() { setLanguageFileKey("SumDiameterList", "SumDiaAfterDecPoint", "3"); }

    /// The lines the project total of `path` prints.
    QStringList totalOf(const QString& path) {
        EXPECT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        CKoltDoc* document = CKoltDoc::getDocument(path, false);
        EXPECT_NE(document, nullptr);
        QStringList lines;
        if (document)
            for (const QString& line : document->m_Output.projectTotalText) lines << line;
        plugin->closeFile(path);
        return lines;
    }

    /// The words of the database's project total printed to PDF, its pages photographed as `name`.
    std::vector<PrintedWord> printedTotal(const QString& name) {
        EXPECT_TRUE(plugin->openFile(database)) << dialogs.messages.join('|').toStdString();
        std::vector<PrintedWord> words =
            printedReportWords(folder.filePath("p/proj.rpq"), folder.filePath("total.pdf"), name);
        plugin->closeFile(database);
        return words;
    }

    /// The page of the printed total by diameter, from 1; 0 when none has its title.
    static int diameterPage(const std::vector<PrintedWord>& words) {
        const auto title = std::find_if(words.begin(), words.end(),
                                        [](const PrintedWord& word) { return word.text == "Project-Total"; });
        return title == words.end() ? 0 : title->page;
    }

    QString database;
};

/// The steel lists the database registered, in the order they were entered.
QStringList steelListNames(const QString& database) {
    qvx_linkProject();
    const std::unique_ptr<QVX_CProjectDB> opened(QVX_CProjectDB::createProjectDB());
    QStringList names;
    QStringList all;
    if (opened && opened->Open(database) && opened->getDwgNames(names)) {
        for (const QString& name : names) {
            QStringList lists;
            opened->getKOLTNames(opened->getDwgId(name), lists);
            all << lists;
        }
    }
    return all;
}

/// What `sql` prints through the sqlite3 program, a line a row.
QStringList sqlite3Lines(const QString& database, const QString& sql) {
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {database, sql});
    EXPECT_TRUE(qvx::testing::finishes(process, "sqlite3"));
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

/// The printed line after the one that holds `text`.
QString lineAfter(const QStringList& lines, const QString& text) {
    for (int at = 0; at + 1 < lines.size(); ++at)
        if (lines[at].contains(text))
            return lines[at + 1];
    return {};
}

TEST_F(ProjectTotals, ADatabaseTotalsEachDrawingOnce) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/sub/b.klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_TRUE(lineAfter(lines, "A-1(*1)").contains("177.990 BST 500 SA"));
    EXPECT_TRUE(lineAfter(lines, "B-1(*1)").contains("177.990 BST 500 SA"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .*355.980 BST 500 SA")).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("p/proj.rpq")));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// A total opened first on a profile that no list has made yet read its language file again by the name the module INI
// gives, lower case, while the file just made was not yet on the disk: "File not found" twice. Where no string table
// is installed at all, the run has no language file: the total was told so twice more in no words, and its columns,
// laid out only from a language file, were none, which ended the program. The total prints its weights, and a run
// without a table is told once.
TEST_F(ProjectTotals, AFirstTotalOnAFreshProfilePrintsItsWeightsAndAtMostSaysThatNoTableIsThere) {
    close("p/a.klt", steelList("PLNR A-1"));
    const std::string installed = qvx::q::run_data_folder();
    const QString withoutTables = folder.filePath("without tables");
    QDir().mkpath(withoutTables);
    for (const bool tables : {true, false}) {
        SCOPED_TRACE(tables ? "tables installed" : "no table");
        if (!tables)
            qvx::q::set_run_data_folder(withoutTables.toStdString());
        const QString told = koltLibraryPath(1) + " nicht gefunden, die Liste wird ohne Texte gedruckt";
        for (const QString& made : QDir(folder.filePath("profile")).entryList(QDir::Files))
            QFile::remove(folder.filePath("profile/" + made));
        dialogs.messages.clear();
        const QStringList lines = totalOf(database);
        qvx::q::set_run_data_folder(installed);
        EXPECT_EQ(dialogs.messages, tables ? QStringList() : QStringList{told});
        EXPECT_EQ(lines.filter(QRegularExpression("178.0 BST 500 SA")).size(), 2) << lines.join('\n').toStdString();
    }
}

// The weights' decimals come from the diameter summary's setting, which its drawing holds to 0 to 3: the
// printed total took the setting as it stood, and -1 printed the number format itself for every weight.
TEST_F(ProjectTotals, WeightsPrintTheDecimalsOfTheDiameterSummaryHeldToNoneToThree) {
    close("p/a.klt", steelList("PLNR A-1"));
    const std::pair<const char*, const char*> cases[] = {{"-1", "178 BST"}, {"-40", "178 BST"}, {"1", "178.0 BST"},
                                                         {"3", "177.990 BST"}, {"5", "177.990 BST"}};
    for (const auto& [decimals, weight] : cases) {
        SCOPED_TRACE(decimals);
        setLanguageFileKey("SumDiameterList", "SumDiaAfterDecPoint", decimals);
        const QStringList lines = totalOf(database);
        EXPECT_TRUE(lineAfter(lines, "A-1(*1)").contains(QRegularExpression(QStringLiteral(" %1 500 SA$").arg(weight))))
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("%")).isEmpty()) << lines.join('\n').toStdString();
    }
}

// The total prints its weights with the decimals of the diameter summary, one by default, and rounded their halves as
// they lie in binary: the 12.350 kg of a bar that its list prints as 12.350 printed 12.3, and 19.250 kg, a half
// exactly, 19.2. They round up as the lists print them, in the total and in the total by diameter, whose sums add up
// what they show.
TEST_F(ProjectTotals, WeightsRoundTheirHalvesUpAsTheListsPrintThem) {
    // 6.25 m of d12 at 0.888 kg/m weigh 5.550 kg, 5 m of d25 at 3.85 kg/m 19.250 kg, 5 m of d20 at 2.47 kg/m 12.350.
    const QString a =
        QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 1\nPLNR A-1\nP 1 1 12 6.25\nP 2 1 25 5\n");
    const QString b = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 1\nPLNR B-1\nP 1 1 20 5\n");
    close("p/a.klt", a);
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    close("p/a.klt", a);
    close("p/b.klt", b);
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_TRUE(lineAfter(lines, "A-1(*1)").contains(" 24.8 BST 500 SA"));
    EXPECT_TRUE(lineAfter(lines, "B-1(*1)").contains(" 12.4 BST 500 SA"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .* 37.2 BST 500 SA")).size(), 1);
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("halves_total"));
    const int page = diameterPage(words);
    ASSERT_GT(page, 0);
    QStringList weights;
    for (const PrintedWord& word : words)
        if (word.page == page && word.text.contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d$"))))
            weights << word.text;
    // d12 and d25 of A-1, d20 of B-1, the sums of the three columns and the total.
    weights.sort();
    EXPECT_EQ(weights.join(' ').toStdString(), "12.4 12.4 19.3 19.3 37.3 5.6 5.6");
}

// The character widths of the total's columns were read unchecked: a width of 2000000 printed the number
// format ("%2000000.1f") as every weight, a grade name's width as large cut the grade off the line, and
// negative ones broke the columns apart; one of "13.5", "1e1" or "7px" was read by its first digits. They fall back
// to their defaults with a message.
TEST_F(ProjectTotals, AColumnWidthTheTotalCannotUseFallsBackToItsDefaultWithAMessage) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QStringList shipped = totalOf(database);
    ASSERT_TRUE(lineAfter(shipped, "A-1(*1)").endsWith(QStringLiteral(" 178.0 BST 500 SA")))
        << shipped.join('\n').toStdString();
    const struct {
        const char* key;
        const char* value;
        const char* fallback;
        const char* why = "which is outside 0 to 100";
    } cases[] = {
        {"AnzZeichenStabstahl/NumberCharactersBars", "2000000 7", "13 7"},
        {"AnzZeichenStabstahl/NumberCharactersBars", "13 -7", "13 7"},
        {"AnzZeichenMatten/NumberCharactersMeshes", "-13 10", "13 10"},
        {"AnzZeichenAbst/NumberCharactersSpacer", "101", "12"},
        {"AnzahlZeichenSMA/NumberCharactersSMA", "2000000", "10"},
        {"AnzZeichenAbst/NumberCharactersSpacer", "-1 %1%2", "12"},
        {"AnzZeichenStabstahl/NumberCharactersBars", "13.5 7", "13 7", "which is not a number the option can hold"},
        {"AnzZeichenMatten/NumberCharactersMeshes", "13 7px", "13 10", "which is not a number the option can hold"},
        {"AnzZeichenStabstahl/NumberCharactersBars", "1e1 7", "13 7", "which is not a number the option can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        dialogs.messages.clear();
        setLanguageFileKey("SumProjListe", c.key, c.value);
        EXPECT_EQ(totalOf(database), shipped);
        ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("The option %1 in ").arg(c.key)))
            << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.messages[0].endsWith(
            QStringLiteral(" is \"%1\", %2; %3 is used and written in its place.").arg(c.value, c.why, c.fallback)))
            << dialogs.messages[0].toStdString();
    }
    dialogs.messages.clear();
    setLanguageFileKey("SumProjListe", "AnzZeichenStabstahl/NumberCharactersBars", "20 7");
    const QStringList wider = totalOf(database);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(lineAfter(wider, "A-1(*1)").endsWith(QStringLiteral("        178.0 BST 500 SA")))
        << wider.join('\n').toStdString();
}

// Whether the plans print sorted by name or in the order the database holds them was read by the first digits of
// its setting, without a word: "0x1" left them unsorted and "1.5" sorted them. Such a value is named, and the
// default, sorted, used and written in its place; a whole number of any form reads as before.
TEST_F(ProjectTotals, ASortSettingThatIsNotWhollyANumberFallsBackToSortedWithAMessage) {
    close("p/b.klt", steelList("PLNR B-1"));
    close("p/a.klt", steelList("PLNR A-1"));
    const QString& moduleIni = QVX_KoltGlobals::instance()->moduleIni;
    const QString section = QStringLiteral("Optionen/Options");
    const QString key = QStringLiteral("SortProjekte/SortProjects");
    const auto firstPlan = [&]() {
        const QStringList lines = totalOf(database);
        const QStringList plans = lines.filter(QRegularExpression(QStringLiteral("^[AB]-1\\(")));
        return plans.isEmpty() ? QString() : plans.front().left(3);
    };
    const struct {
        const char* value;
        const char* first;
        bool named;
    } cases[] = {
        {"1", "A-1", false}, {"0", "B-1", false}, {" 0 ", "B-1", false}, {"0.0", "B-1", false},
        {"0x1", "A-1", true}, {"1.5", "A-1", true}, {"0,1", "A-1", true}, {"1e", "A-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        dialogs.messages.clear();
        writeIniString(section, key, QString::fromLatin1(c.value), moduleIni);
        EXPECT_EQ(firstPlan(), QLatin1String(c.first));
        if (c.named) {
            EXPECT_EQ(dialogs.messages,
                      QStringList(QStringLiteral("The option %1 in %2 is \"%3\", which is not a number the option can "
                                                 "hold; 1 is used and written in its place.")
                                      .arg(key, moduleIni, QString::fromLatin1(c.value))));
            EXPECT_EQ(readIniString(section, key, QString(), moduleIni), QStringLiteral("1"));
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        }
    }
}

// The running heads keep 55 places of the project title and the client's name; a character written as two
// halves that the limit would split is left out whole, not printed as half a character.
TEST_F(ProjectTotals, TheRunningHeadsCutNoCharacterInHalf) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString title = QString(54, QChar(0x00e4)), client = QString(53, QLatin1Char('b')) + face;
    const QString summary = folder.filePath("p/heads.sum");
    ASSERT_EQ(kolt::writeSummaryFile(summary, {title + face + "z", "4711", client + "z",
                                               {{database, {kolt::SummaryPlan{1, "", "a", steelListNames(database)[0],
                                                                              "A-1"}}}}}),
              QString());
    const QStringList lines = totalOf(summary);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "Project: 4711  " + title);
    EXPECT_EQ(lines[1], "Client: " + client);
}

// Where the total's lines are longer than the page's, as on paper narrower than even its narrow form needs (A6
// portrait) or with wide columns, the page cut the weights at its edge without a word: "59" for 59.3. It says so, as
// the steel list does. Without a printer, as here, the page's lines hold fewer than 80 characters.
TEST_F(ProjectTotals, ATotalPastThePagesLinesIsNamedInAMessage) {
    close("p/a.klt", steelList("PLNR A-1"));
    useWeightDecimals();
    for (const auto& [widths, cut] : {std::pair{"13 7", false}, {"90 7", true}}) {
        SCOPED_TRACE(widths);
        setLanguageFileKey("SumProjListe", "AnzZeichenStabstahl/NumberCharactersBars", widths);
        dialogs.messages.clear();
        const QStringList lines = totalOf(database);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter("177.990").isEmpty(), cut) << "the three plans' bar steel";
        const QStringList said = dialogs.messages.filter(" and the steel list needs ");
        ASSERT_EQ(said.size(), cut ? 1 : 0) << dialogs.messages.join('|').toStdString();
        // A weight row of the shipped widths takes 47 characters; its number column is 77 wider here.
        if (cut) {
            EXPECT_TRUE(said[0].contains(" and the steel list needs 124:")) << said[0].toStdString();
        }
    }
}

TEST_F(ProjectTotals, ASummaryFileCountsEachPlanWithItsCopies) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/sub/b.klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const QString summary = folder.filePath("p/selection.sum");
    ASSERT_EQ(kolt::writeSummaryFile(summary, {"Office block",
                                               "4711",
                                               "Brenvik",
                                               {{database,
                                                 {kolt::SummaryPlan{2, "", "a", lists[0], "A-1"},
                                                  kolt::SummaryPlan{3, "", "SUB/b", lists[1], "B-1"}}}}}),
              QString());
    const QStringList lines = totalOf(summary);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_TRUE(lines.value(0).startsWith("Project: 4711  Office block"));
    EXPECT_EQ(lines.value(1), "Client: Brenvik");
    EXPECT_TRUE(lineAfter(lines, "A-1(*2)").contains("355.980 BST 500 SA"));
    EXPECT_TRUE(lineAfter(lines, "B-1(*3)").contains("533.970 BST 500 SA"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .*889.950 BST 500 SA")).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("p/selection.rpq")));
}

// 177.990 kg a copy: three plans of 59.330 kg.
TEST_F(ProjectTotals, APlanWhoseCopiesNoProjectBuildsIsLeftOutWithAMessage) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const struct {
        const char* copies;
        const char* total;  ///< of the copies, or of B-1 alone
    } cases[] = {{"-2", "177.990"},          {"abc", "177.990"}, {"10001", "177.990"},    {"2147483647", "177.990"},
                 {"99999999999", "177.990"}, {"0", "177.990"},   {"10000", "1780077.990"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        const QString summary = folder.filePath("p/copies.sum");
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR " + c.copies + " \"a\" \"" +
                               lists[0].toUtf8() + "\" \"A-1\"\r\nPLNR 1 \"b\" \"" + lists[1].toUtf8() +
                               "\" \"B-1\"\r\n");
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression(QString("^Total .* %1 BST 500 SA").arg(c.total))).size(), 1);
        const bool usable = QString(c.copies) == "0" || QString(c.copies) == "10000";
        EXPECT_EQ(lines.filter(QString("A-1(*")).size(), usable ? 1 : 0);
        if (usable) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
            EXPECT_EQ(dialogs.messages[0], QString("Unusable value (plan copies %1) in line 2 of the summary file: "
                                                   "PLNR %1 \"a\" \"%2\" \"A-1\"")
                                               .arg(c.copies, lists[0]));
        }
    }
}

// A carriage return inside a line of a summary file ends the line, and a control character in a key makes it no key:
// either left plan B-1 out of the total without a word. Each is named at its line, and the other plans still total.
TEST_F(ProjectTotals, NamesASummaryFileLineThatACarriageReturnCutsOrWhoseKeyHoldsAControl) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const QByteArray second = "PLNR 1 \"b\" \"" + lists[1].toUtf8() + "\" \"B-1\"";
    // The message shows the first 60 characters of what was cut.
    const QString cut = QString(second).left(60) + (second.size() > 60 ? QString(QChar(0x2026)) : QString());
    const struct {
        QByteArray after;  ///< what follows the first plan's line in the file
        QString told;
    } cases[] = {
        {"\r" + second, "Line 2: a carriage return inside it ends it; what follows it, \"" + cut + "\", is left out."},
        {"\r\nPLNR\x1a" + second.mid(4),
         "Line 3: its key \"PLNR \" holds a control character, and no record has such a key; the line is left out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        const QString summary = folder.filePath("p/cut.sum");
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR 2 \"a\" \"" + lists[0].toUtf8() +
                               "\" \"A-1\"" + c.after + "\r\n");
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression("^Total .* 355.980 BST 500 SA")).size(), 1);
        EXPECT_EQ(dialogs.messages, QStringList{c.told});
    }
}

// A NUL inside a word of a summary file ends the word, without a word to the user: "PL" NUL "NR" left plan B-1 out of
// the total, and a count "1" NUL "x" or a steel list's name that goes on past a NUL were read as what stands before it.
// Each such word is named at its line, as a steel list's are.
TEST_F(ProjectTotals, NamesTheWordsOfASummaryFileThatANulCuts) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const QByteArray name = lists[1].toUtf8();
    const QString told = QStringLiteral(
        "Line 3: its word \"%1\" goes on past a NUL character, which ends it; it is "
        "read as \"%1\", and what follows the NUL is left out.");
    const struct {
        QByteArray line;  ///< the second plan's line
        QString word;     ///< what the word is read as
        const char* total;
    } cases[] = {
        {QByteArray("PL\0NR 1 \"b\" \"", 13) + name + "\" \"B-1\"", "PL", "355.980"},
        {QByteArray("PLNR 1\0x \"b\" \"", 14) + name + "\" \"B-1\"", "1", "533.970"},
        {"PLNR 1 \"b\" \"" + name + QByteArray("\0x\" \"B-1\"", 9), lists[1], "533.970"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        const QString summary = folder.filePath("p/nul.sum");
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR 2 \"a\" \"" + lists[0].toUtf8() +
                               "\" \"A-1\"\r\n" + c.line + "\r\n");
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Total .* %1 BST 500 SA").arg(c.total))).size(), 1);
        EXPECT_EQ(dialogs.messages, QStringList{told.arg(c.word)});
    }
}
// A database a summary file names by a relative path was looked for from the folder the program was started in: "MDB
// proj.mdb" in p/t.sum, opened from another folder, totalled that folder's database, or none. It is the summary's
// neighbour, however the summary is named and wherever the program starts.
TEST_F(ProjectTotals, ASummaryFilesRelativeDatabaseIsTheOneBesideIt) {
    close("p/a.klt", steelList("PLNR A-1"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 1);
    QDir(folder.path()).mkpath("elsewhere");
    createProjectDatabase(folder.filePath("elsewhere/proj.mdb"));
    // A ".." after a link leads where the file system takes it, as from the summary's folder.
    QDir(folder.path()).mkpath("q");
    ASSERT_TRUE(QFile::link("../p/sub", folder.filePath("q/o")));
    const struct {
        const char* summary;
        QByteArray named;
        const char* started;
        const char* opened;  ///< the summary's name from there; its whole path where empty
    } cases[] = {
        {"p/t.sum", "proj.mdb", "elsewhere", ""},
        {"p/t.sum", "./proj.mdb", "p/sub", "../t.sum"},
        {"p/sub/t.sum", "../proj.mdb", "elsewhere", "../p/sub/t.sum"},
        {"p/sub/t.sum", "..\\proj.mdb", "elsewhere", ""},
        {"p/sub/t.sum", "gone/../../proj.mdb", "elsewhere", ""},
        {"q/t.sum", "o/../proj.mdb", "elsewhere", "../q/t.sum"},
        // More ".." than folders above stay at the root, as the file system keeps them.
        {"p/sub/t.sum", QByteArray("../").repeated(40) + database.toUtf8().mid(1), "elsewhere", "../p/sub/t.sum"},
        {"p/sub/t.sum", database.toUtf8(), "p/sub", "t.sum"},
    };
    const QString before = QDir::currentPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary + (" " + c.named).toStdString() + " from " + c.started);
        const QString summary = folder.filePath(c.summary);
        writeFile(summary,
                  "\xEF\xBB\xBFMDB \"" + c.named + "\"\r\nPLNR 2 \"a\" \"" + lists[0].toUtf8() + "\" \"A-1\"\r\n");
        ASSERT_TRUE(QDir::setCurrent(folder.filePath(c.started)));
        dialogs.messages.clear();
        const QStringList lines = totalOf(*c.opened ? QString(c.opened) : summary);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression("^Total .* 355.980 BST 500 SA")).size(), 1);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
    QDir::setCurrent(before);
}

// A summary file outlives the database rows it names: a drawing renamed or deleted there, or a steel list renamed,
// leaves its plan out of the total, and the user is told which plans, while the others still print.
TEST_F(ProjectTotals, APlanTheDatabaseNoLongerHoldsIsNamedAndLeftOut) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const struct {
        const char* drawing;
        QString steelList;
    } cases[] = {{"gone", lists[1]}, {"b", lists[1] + "x"}, {"B", lists[1].toUpper()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        const QString summary = folder.filePath("p/stale.sum");
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR 2 \"a\" \"" + lists[0].toUtf8() +
                               "\" \"A-1\"\r\nPLNR 1 \"" + c.drawing + "\" \"" + c.steelList.toUtf8() +
                               "\" \"B-1\"\r\n");
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression("^Total .* 355.980 BST 500 SA")).size(), 1);
        EXPECT_TRUE(lines.filter("B-1(*").isEmpty());
        ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_EQ(dialogs.messages[0], QString("The project database %1 holds no steel list %2 of the drawing %3 for "
                                               "the plan B-1 of the summary file; it is left out of the project total.")
                                           .arg(database, c.steelList, QString(c.drawing).toLower()));
    }
    const QString summary = folder.filePath("p/stale.sum");
    writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() +
                           "\"\r\nPLNR 1 \"gone\" \"g\" \"G-1\"\r\nPLNR 1 \"b\" \"" + lists[1].toUtf8() +
                           "x\" \"B-1\"\r\n");
    dialogs.messages.clear();
    EXPECT_TRUE(totalOf(summary).filter("(*").isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList{QString("The project database %1 holds no steel lists for the plans G-1, "
                                                    "B-1 of the summary file; they are left out of the project total.")
                                                .arg(database)});
}

// Other programs write summary files in UTF-8 without its byte-order mark. Read as UTF-16, as files without the mark
// are, such a file held no record at all, and its total printed no plan and no message. It totals as the file that
// the summary dialog writes, and a file in UTF-16 without the mark still reads. A file in Latin-1 held no record
// either, and totals too.
TEST_F(ProjectTotals, ASummaryFileInUtf8OrLatin1WithoutAMarkIsTotalled) {
    close(QString::fromUtf8("p/\u00dcbersicht.klt"), steelList("PLNR A-1"));
    useWeightDecimals();
    const QString listName = steelListNames(database).value(0);
    const QString text = "PROJ Br\u00fccke\r\nMDB \"" + database + "\"\r\nPLNR 3 \"\u00dcbersicht\" \"" + listName +
                         "\" \"A-1\"\r\n";
    QByteArray utf16;
    for (const QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const QString summary = folder.filePath("p/unmarked.sum");
    for (const QByteArray& bytes : {text.toUtf8(), QString(text).remove(u'\r').toUtf8(), utf16, text.toLatin1()}) {
        writeFile(summary, bytes);
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        EXPECT_TRUE(lineAfter(lines, "A-1(*3)").contains("533.970 BST 500 SA")) << lines.join('\n').toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
    // One byte that is no UTF-8 makes the file's other letters beyond ASCII unreadable, but not silently so: the plan
    // whose drawing no longer reads as stored is named, not passed over.
    QByteArray stray = text.toUtf8();
    stray.insert(stray.indexOf("cke"), '\xFF');
    writeFile(summary, stray);
    dialogs.messages.clear();
    totalOf(summary);
    EXPECT_TRUE(dialogs.messages.join('|').contains("A-1")) << dialogs.messages.join('|').toStdString();
    // UTF-16 with its bytes the other way round reads as no text at all: its total names the file rather than
    // print nothing without a word.
    QByteArray bigEndian;
    for (const QChar c : text)
        bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    writeFile(summary, bigEndian);
    dialogs.messages.clear();
    EXPECT_TRUE(totalOf(summary).filter("A-1(*").isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList{"Error in opening the file: " + summary});
}

// A summary file marked as UTF-8 or UTF-16 whose bytes are not all in that encoding was totalled with U+FFFD for
// them, a plan number "A-\xE9" printed as "A-\uFFFD" without a word. The line is named, and the file is not read.
TEST_F(ProjectTotals, ASummaryFileWithBytesNotInTheEncodingOfItsMarkIsNamedAtItsLine) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QByteArray listName = steelListNames(database).value(0).toUtf8();
    const QByteArray head = "PROJ x\r\nMDB \"" + database.toUtf8() + "\"\r\n";
    const QByteArray plan = "PLNR 1 \"a\" \"" + listName + "\" \"A-%1\"\r\n";
    const auto utf16 = [](const QByteArray& text) {
        QByteArray units("\xFF\xFE");
        for (const char c : text)
            units.append(c).append('\0');
        return units;
    };
    const QString summary = folder.filePath("p/marked.sum");
    const struct {
        QByteArray bytes;
        const char* line;
    } cases[] = {
        {"\xEF\xBB\xBF" + head + QByteArray(plan).replace("%1", "\xE9"), "line 3 "},
        {"\xEF\xBB\xBF" + head + QByteArray(plan).replace("%1", "\xE2\x82"), "line 3 "},
        {"\xEF\xBB\xBF\xFF" + head + QByteArray(plan).replace("%1", "1"), "line 1 "},
        {utf16(head + QByteArray(plan).replace("%1", "1")).append("\x00\xDC", 2), "line 4 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeFile(summary, c.bytes);
        dialogs.messages.clear();
        EXPECT_TRUE(totalOf(summary).filter("A-").isEmpty());
        const QStringList said = dialogs.messages.filter("not in the encoding its byte-order mark names");
        ASSERT_EQ(said.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(said[0].contains(c.line)) << said[0].toStdString();
        EXPECT_EQ(fileBytes(summary), c.bytes);
    }
}

// The summary file's reader takes a plan's drawing in lower case, and the database matches drawing keys without
// case in ASCII letters only: a plan of a drawing "Übersicht", or of one in a folder "änderung" (whose key holds the
// folder in upper case), was never found, so it was left out of every summary total. A capital "İ" becomes two
// characters in lower case, "i" and a combining dot, which a comparison without case, a character for a character,
// did not take for the one stored. Each plan totals under the key the database holds, as the summary dialog writes
// it, and in other cases; a final sigma and a capital sharp s are there for their lower cases. A name can also be
// written with its letters composed ("ö") or with their accents apart ("o" and a diaeresis), as some systems and
// programs name files: a plan naming its drawing in the other form was left out and named as no longer held.
TEST_F(ProjectTotals, APlanOfADrawingNamedWithCapitalsBeyondAsciiIsTotalled) {
    const struct {
        QString file, key, plan;
        QStringList otherForms;
    } drawings[] = {
        {QString::fromUtf8("\u00dcbersicht.klt"), QString::fromUtf8("\u00dcbersicht"), "U-1", {}},
        {QString::fromUtf8("\u00e4nderung/b.klt"), QString::fromUtf8("\u00c4NDERUNG/b"), "B-1", {}},
        {QString::fromUtf8("\u0130zmir.klt"), QString::fromUtf8("\u0130zmir"), "I-1", {}},
        {QString::fromUtf8("\u0130n\u015faat/c.klt"), QString::fromUtf8("\u0130N\u015eAAT/c"), "C-1", {}},
        {QString::fromUtf8("\u039f\u0394\u039f\u03a3.klt"), QString::fromUtf8("\u039f\u0394\u039f\u03a3"), "O-1", {}},
        {QString::fromUtf8("GRO\u1e9e.klt"), QString::fromUtf8("GRO\u1e9e"), "G-1", {}},
        {QString::fromUtf8("Ko\u0308ln.klt"), QString::fromUtf8("Ko\u0308ln"), "N-1", {QString::fromUtf8("K\u00f6ln")}},
        {QString::fromUtf8("\u00c4nde.klt"), QString::fromUtf8("\u00c4nde"), "N-2", {QString::fromUtf8("A\u0308NDE")}},
        {QString::fromUtf8("\ud55c.klt"), QString::fromUtf8("\ud55c"), "H-1", {QString::fromUtf8("\u1112\u1161\u11ab")}},
    };
    for (const auto& drawing : drawings) {
        QDir(folder.path()).mkpath(QFileInfo(folder.filePath("p/" + drawing.file)).path());
        close("p/" + drawing.file, steelList("PLNR " + drawing.plan));
    }
    useWeightDecimals();
    const QStringList keys = sqlite3Lines(database, "SELECT key FROM drawing ORDER BY id");
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), int(std::size(drawings)));
    const QString summary = folder.filePath("p/capitals.sum");
    for (std::size_t plan = 0; plan < std::size(drawings); ++plan) {
        ASSERT_EQ(keys.value(int(plan)), drawings[plan].key);
        for (const QString& drawing : QStringList{drawings[plan].key, drawings[plan].key.toLower(),
                                                  drawings[plan].key.toUpper()} + drawings[plan].otherForms) {
            SCOPED_TRACE(drawing.toStdString());
            writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR 1 \"" + drawing.toUtf8() + "\" \"" +
                                   lists[int(plan)].toUtf8() + "\" \"X-1\"\r\n");
            dialogs.messages.clear();
            const QStringList lines = totalOf(summary);
            EXPECT_TRUE(lineAfter(lines, drawings[plan].plan + "(*1)").contains("177.990 BST 500 SA"))
                << lines.join('\n').toStdString();
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        }
    }
}

// A steel list named "Plan A .klt" is stored as drawing and steel list "Plan A ", with the blank, and the summary
// file keeps each name in quotes; read back, the names lost the blanks before their closing quotes, so that the
// project total said the database held no steel lists for those plans and left them out.
TEST_F(ProjectTotals, APlanWhoseNamesEndInBlanksIsTotalledFromItsSummaryFile) {
    QDir(folder.path()).mkpath("p/sub");
    close("p/Plan A .klt", steelList("PLNR A-1"));
    close("p/sub/b  .klt", steelList("PLNR B-1"));
    useWeightDecimals();
    const QStringList keys = sqlite3Lines(database, "SELECT '[' || key || ']' FROM drawing ORDER BY id");
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(keys, (QStringList{"[Plan A ]", "[SUB/b  ]"}));
    ASSERT_EQ(lists, (QStringList{"Plan A ", "sub/b  "}));
    const QString summary = folder.filePath("p/blanks.sum");
    ASSERT_EQ(kolt::writeSummaryFile(summary, {"",
                                               "",
                                               "",
                                               {{database,
                                                 {kolt::SummaryPlan{2, "", "Plan A ", lists[0], "A-1 "},
                                                  kolt::SummaryPlan{1, "", "SUB/b  ", lists[1], "B-1"}}}}}),
              QString());
    dialogs.messages.clear();
    const QStringList lines = totalOf(summary);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(lineAfter(lines, "A-1(*2)").contains("355.980 BST 500 SA"));
    EXPECT_TRUE(lineAfter(lines, "B-1(*1)").contains("177.990 BST 500 SA"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .*533.970 BST 500 SA")).size(), 1);
}

// A database that cannot be read is not one that holds none of the plans: a folder in its place, an empty file, a
// file of another program, a damaged one, one that fails a read after its drawings were listed, and one that another
// program holds locked. Whether a summary file names it or it is opened itself, the user is told it cannot be read,
// it adds nothing, and the file stays as it was.
TEST_F(ProjectTotals, ADatabaseThatCannotBeReadIsNamedAndLeftAsItWas) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QString listName = steelListNames(database).value(0);
    const QString folderDatabase = folder.filePath("p/folder.mdb");
    ASSERT_TRUE(QDir().mkpath(folderDatabase));
    const QString empty = folder.filePath("p/empty.mdb");
    writeFile(empty, "");
    const QString other = folder.filePath("p/other.mdb");
    sqlite3Lines(other, "CREATE TABLE drawing(x); INSERT INTO drawing VALUES(42);");
    const QString damaged = folder.filePath("p/damaged.mdb");
    QFile::copy(database, damaged);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(100);
        file.write(QByteArray(4000, '\xA5'));
    }
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto expectUnreadable = [&](const QString& path, const QString& opened) {
        SCOPED_TRACE(opened.toStdString());
        const QByteArray before = bytes(path);
        dialogs.messages.clear();
        EXPECT_TRUE(totalOf(opened).filter("(*").isEmpty());
        EXPECT_EQ(dialogs.messages, QStringList{QString("The project database %1 cannot be read: it is no project "
                                                        "database of this system, is damaged or is held by another "
                                                        "program; none of its plans can be totalled.")
                                                    .arg(path)});
        EXPECT_EQ(bytes(path), before);
    };
    // Databases whose drawings can be listed, but not their plans, steel lists, weights, mount parts or connecting
    // elements: each was taken as holding no such rows, and a part of its plans passed for its total.
    QStringList partlyRead;
    for (const char* table : {"plan", "steel_list", "weight_row", "mount_part", "connection_device"}) {
        partlyRead << folder.filePath(QStringLiteral("p/without_%1.mdb").arg(table));
        QFile::copy(database, partlyRead.back());
        sqlite3Lines(partlyRead.back(), QStringLiteral("DROP TABLE %1").arg(table));
    }
    const QString summary = folder.filePath("p/unreadable.sum");
    for (const QString& path : QStringList{folderDatabase, empty, other, damaged} + partlyRead) {
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + path.toUtf8() + "\"\r\nPLNR 1 \"a\" \"" + listName.toUtf8() +
                               "\" \"A-1\"\r\n");
        expectUnreadable(path, summary);
        if (path != folderDatabase)
            expectUnreadable(path, path);
    }
    EXPECT_EQ(sqlite3Lines(other, "SELECT x FROM drawing"), QStringList{"42"});
    // What a readable database of the same summary file adds stays.
    writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR 1 \"a\" \"" + listName.toUtf8() +
                           "\" \"A-1\"\r\nMDB \"" + partlyRead.front().toUtf8() + "\"\r\nPLNR 1 \"a\" \"" +
                           listName.toUtf8() + "\" \"A-1\"\r\n");
    dialogs.messages.clear();
    const QStringList lines = totalOf(summary);
    EXPECT_EQ(lines.filter("A-1(*1)").size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.value(0).contains(partlyRead.front() + " cannot be read"));
    // Another program holding the project database's lock to itself, for as long as it runs.
    QProcess holder;
    holder.start(QStringLiteral("sqlite3"), {database});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write(
        "PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nUPDATE project SET \"Number\" = \"Number\";\n"
        "SELECT 'held';\n");
    QByteArray said;
    while (!said.contains("held") && holder.waitForReadyRead(10000))
        said += holder.readAllStandardOutput();
    ASSERT_TRUE(said.contains("held")) << said.toStdString();
    writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\r\nPLNR 1 \"a\" \"" + listName.toUtf8() +
                           "\" \"A-1\"\r\n");
    expectUnreadable(database, summary);
    holder.write("ROLLBACK;\n.quit\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(qvx::testing::finishes(holder, "sqlite3"));
    dialogs.messages.clear();
    EXPECT_EQ(totalOf(summary).filter("A-1(*1)").size(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// A summary file naming a project database that is gone made the total create an empty database under that name,
// wherever it pointed, and name the plan as missing from it.
TEST_F(ProjectTotals, ADatabaseThatIsGoneIsNamedAndNotMade) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QString listName = steelListNames(database).value(0);
    QDir(folder.path()).mkpath("moved");
    const QString summary = folder.filePath("p/gone.sum");
    const QString dangling = folder.filePath("p/link.mdb");
    ASSERT_TRUE(QFile::link(folder.filePath("moved/old.mdb"), dangling));
    for (const QString& gone : {folder.filePath("moved/proj.mdb"), folder.filePath("never/made/proj.mdb"), dangling}) {
        SCOPED_TRACE(gone.toStdString());
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + gone.toUtf8() + "\"\r\nPLNR 1 \"a\" \"" + listName.toUtf8() +
                               "\" \"A-1\"\r\nMDB \"" + database.toUtf8() + "\"\r\nPLNR 2 \"a\" \"" +
                               listName.toUtf8() + "\" \"A-1\"\r\n");
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        EXPECT_FALSE(QFileInfo::exists(gone));
        EXPECT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
        // Not that it is damaged or held by another program, which had the user look for a fault in a file moved away.
        EXPECT_EQ(dialogs.messages.value(0),
                  "The project database " + gone + " is not there: none of its plans can be totalled.");
        EXPECT_EQ(lines.filter("A-1(*2)").size(), 1) << "the database that is there is totalled";
        EXPECT_TRUE(lines.filter("A-1(*1)").isEmpty()) << lines.join('\n').toStdString();
    }
}

// A list in a folder below the project named as one beside the database joined that list's drawing, taking its plan
// number, and the total of the database kept only the last of the two: 177.990 kg for 355.980. Each list is a drawing
// of its own, whichever is closed first.
TEST_F(ProjectTotals, AListBelowTheProjectNamedAsOneBesideTheDatabaseIsADrawingOfItsOwn) {
    for (const QStringList& order : {QStringList{"p/a.klt", "p/sub/a.klt"}, QStringList{"p/sub/a.klt", "p/a.klt"}}) {
        SCOPED_TRACE(order.join(' ').toStdString());
        QFile::remove(database);
        createProjectDatabase(database);
        for (const QString& name : order)
            close(name, steelList(name.contains("sub") ? "PLNR S-1" : "PLNR A-1"));
        useWeightDecimals();
        EXPECT_THAT(sqlite3Lines(database, "select key from drawing"), testing::UnorderedElementsAre("SUB/a", "a"));
        const QStringList lines = totalOf(database);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression("^(A|S)-1\\(\\*1\\)")).size(), 2);
        EXPECT_EQ(lines.filter(QRegularExpression("^Total .* 355.980 BST 500 SA")).size(), 1);
    }
}

// A database record without a name left its plans out of the total without a word. It is named at its line; its plans
// stay out, not taken into the database before it, and the other databases are totalled.
TEST_F(ProjectTotals, ADatabaseRecordWithoutANameIsNamedAtItsLine) {
    close("p/a.klt", steelList("PLNR A-1"));
    useWeightDecimals();
    const QByteArray listName = steelListNames(database).value(0).toUtf8();
    const QByteArray named = "MDB \"" + database.toUtf8() + "\"\r\n";
    const QByteArray plan = "PLNR %1 \"a\" \"" + listName + "\" \"A-1\"\r\n";
    const struct {
        QByteArray unnamed;
        bool first;  ///< whether the record without a name comes before the named one
    } cases[] = {{"MDB \"\"", true}, {"MDB", true}, {"MDB ''", false}, {"Mdb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unnamed.toStdString());
        const QByteArray unnamedPlans = c.unnamed + "\r\n" + QByteArray(plan).replace("%1", "5");
        const QByteArray namedPlans = named + QByteArray(plan).replace("%1", "2");
        const QString summary = folder.filePath("p/unnamed.sum");
        writeFile(summary,
                  "\xEF\xBB\xBFPROJ x\r\n" + (c.first ? unnamedPlans + namedPlans : namedPlans + unnamedPlans));
        dialogs.messages.clear();
        const QStringList lines = totalOf(summary);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(dialogs.messages,
                  QStringList{QString("Unusable value (no project database named, so the plans after it are left out "
                                      "of the project total) in line %1 of the summary file: %2")
                                  .arg(c.first ? 2 : 4)
                                  .arg(QString(c.unnamed))});
        EXPECT_EQ(lines.filter("A-1(*2)").size(), 1);
        EXPECT_TRUE(lines.filter("A-1(*5)").isEmpty());
        EXPECT_EQ(lines.filter(QRegularExpression("^Total .* 355.980 BST 500 SA")).size(), 1);
    }
}

// Rows written by other programs, or by damage: the drawing's other rows and the other drawings still print.
TEST_F(ProjectTotals, AStoredValueNoSteelListGivesIsLeftOutWithAMessage) {
    QVX_KoltGlobals::instance()->projectDatabase = database;
    const QString parts = QStringLiteral("P 3 2 12 1.0\nVERB A G Muffe_M16 B500B\nEBT E1 8 Stk Anker Stahl\n");
    close("p/a.klt", steelList("PLNR A-1\n" + parts));
    close("p/sub/b.klt", steelList("PLNR B-1\n" + parts));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    useWeightDecimals();
    const QString ofA = " where steel_list_id = (select id from steel_list where name = 'a')";
    const QString barsOfA = ofA + " and Weight > 50";  // not the bar with connecting elements
    const struct {
        QString sql;
        const char* value;
        const char* weights;  ///< the total weight of the bars without connecting elements
    } cases[] = {
        {"update weight_row set Quantity = 1e300" + barsOfA, "quantity 1e+300", "177.990"},
        {"update weight_row set Quantity = 2.5" + barsOfA, "quantity 2.5", "177.990"},
        {"update weight_row set Quantity = -3" + barsOfA, "quantity -3", "177.990"},
        {"update weight_row set Weight = 1e308" + barsOfA, "weight 1e+308", "177.990"},
        {"update weight_row set Weight = -1e300" + barsOfA, "weight -1e+300", "177.990"},
        {"update mount_part_use set quantity = 1e300 where plan_id = 1", "quantity 1e+300", "355.980"},
        {"update connection_device_use set quantity = 2147483647" + ofA, "count 2147483647", "355.980"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString damaged = folder.filePath("p/damaged.mdb");
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(database, damaged));
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {damaged, c.sql});
        ASSERT_TRUE(qvx::testing::finishes(sqlite, "sqlite3"));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        dialogs.messages.clear();
        const QStringList lines = totalOf(damaged);
        SCOPED_TRACE(lines.join('\n').toStdString());
        ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_EQ(dialogs.messages[0], QString("The project database holds %1 for the plan A-1, which no steel list "
                                               "gives; it is left out of the project total.")
                                           .arg(c.value));
        const QString totals = lines.mid(lines.indexOf(QRegularExpression("Total .*")), 2).join('\n');
        EXPECT_TRUE(totals.contains(QString(" %1 BST 500 SA").arg(c.weights))) << totals.toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression("^E1 .* (24|48) +Stk")).size(), 1) << "the other drawing's parts";
        EXPECT_EQ(lines.filter("Muffe_M16").size(), 1);
    }
}

// A number column that a database altered by another program lacks, or whose cell holds a text or a blob, read as 0:
// the plan printed with no weight, or its mount parts and connecting elements went missing, without a word. Such a
// database cannot be read, whether a summary file names it or it is opened itself.
TEST_F(ProjectTotals, AStoredNumberThatIsNoNumberMakesItsDatabaseUnreadable) {
    QVX_KoltGlobals::instance()->projectDatabase = database;
    close("p/a.klt", steelList("PLNR A-1\nP 3 2 12 1.0\nVERB A G Muffe_M16 B500B\nEBT E1 8 Stk Anker Stahl\n"));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    const QString listName = steelListNames(database).value(0);
    const QString damaged = folder.filePath("p/damaged.mdb");
    const QString summary = folder.filePath("p/damaged.sum");
    for (const char* damage : {"ALTER TABLE weight_row DROP COLUMN \"Weight\"",
                               "ALTER TABLE weight_row DROP COLUMN \"Quantity\"",
                               "UPDATE weight_row SET \"Weight\" = 'heavy'", "UPDATE weight_row SET \"Quantity\" = x'00ff'",
                               "UPDATE mount_part_use SET quantity = 'x'", "UPDATE connection_device_use SET quantity = 'x'",
                               "UPDATE connection_device_use SET quantity = 2.5"}) {
        SCOPED_TRACE(damage);
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(database, damaged));
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {damaged, QString::fromLatin1(damage)});
        ASSERT_TRUE(qvx::testing::finishes(sqlite, "sqlite3"));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        writeFile(summary, "\xEF\xBB\xBFMDB \"" + damaged.toUtf8() + "\"\r\nPLNR 1 \"a\" \"" + listName.toUtf8() +
                               "\" \"A-1\"\r\n");
        for (const QString& opened : {summary, damaged}) {
            dialogs.messages.clear();
            const QStringList lines = totalOf(opened);
            EXPECT_TRUE(lines.filter("(*").isEmpty()) << lines.join('\n').toStdString();
            EXPECT_EQ(dialogs.messages, QStringList{QString("The project database %1 cannot be read: it is no project "
                                                            "database of this system, is damaged or is held by another "
                                                            "program; none of its plans can be totalled.")
                                                        .arg(damaged)});
        }
    }
}

// The column held "4712-GROUND-" alone: the copies of a long plan name were cut off without a sign.
TEST_F(ProjectTotals, APlanNameLongerThanItsColumnKeepsItsCopiesInSight) {
    close("p/a.klt", steelList("PLNR 4712-GROUND-FLOOR-WEST"));
    close("p/b.klt", steelList("PLNR B-1"));
    close("p/c.klt", steelList("PLNR 4712-GROUN"));
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 3);
    const QString summary = folder.filePath("p/long.sum");
    ASSERT_EQ(
        kolt::writeSummaryFile(
            summary, {"",
                      "",
                      "",
                      {{database,
                        {kolt::SummaryPlan{3, "", "a", lists[0], "x"}, kolt::SummaryPlan{12, "", "b", lists[1], "y"},
                         kolt::SummaryPlan{10000, "", "c", lists[2], "z"}}}}}),
        QString());
    const QStringList lines = totalOf(summary);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_EQ(lines.filter(QRegularExpression("^4712-GRO\\(\\*3\\)  ")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^B-1\\(\\*12\\)  ")).size(), 1) << "a name that fits stays whole";
    EXPECT_EQ(lines.filter(QRegularExpression("^4712\\(\\*10000\\) ")).size(), 1);
}

// The plan column takes its width from its caption, and printed names cut so that their copies show: with the caption
// missing (a run without a string table) or empty, or one of a letter, the names were cut away whole and every row
// read "(*2)". A column narrower than the shipped one shows as much of the name as the shipped one, and no more
// than the names need.
TEST_F(ProjectTotals, APlanColumnWithoutACaptionStillShowsThePlans) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR 4712-GROUND-FLOOR-WEST"));
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const QString summary = folder.filePath("p/two.sum");
    ASSERT_EQ(kolt::writeSummaryFile(summary, {"", "", "", {{database, {kolt::SummaryPlan{2, "", "a", lists[0], "x"},
                                                                         kolt::SummaryPlan{3, "", "b", lists[1], "y"}}}}}),
              QString());
    totalOf(summary);
    const struct {
        const char* caption;
        const char* cutName;
    } cases[] = {{"Plan number  |", "4712-GRO(*3)"}, {"|", "4712-GRO(*3)"}, {"", "4712-GRO(*3)"},
                 {"P|", "4712-GRO(*3)"}, {"Plan number of every drawing set|", "4712-GROUND-FLOOR-WEST(*3)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        setLanguageFileKey("SumProjListe", "001", QStringLiteral(">%1<").arg(c.caption));
        const QStringList lines = totalOf(summary);
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(lines.filter(QRegularExpression("^A-1\\(\\*2\\) ")).size(), 1);
        EXPECT_EQ(lines.filter(QRegularExpression("^" + QRegularExpression::escape(c.cutName) + " ")).size(), 1);
    }
    const std::string installed = qvx::q::run_data_folder();
    const QString withoutTables = folder.filePath("without tables");
    QDir().mkpath(withoutTables);
    qvx::q::set_run_data_folder(withoutTables.toStdString());
    for (const QString& made : QDir(folder.filePath("profile")).entryList(QDir::Files))
        QFile::remove(folder.filePath("profile/" + made));
    const QStringList lines = totalOf(summary);
    qvx::q::set_run_data_folder(installed);
    SCOPED_TRACE("no table: " + lines.join('\n').toStdString());
    EXPECT_EQ(lines.filter(QRegularExpression("^A-1\\(\\*2\\) ")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^4712-GRO\\(\\*3\\) ")).size(), 1);
}

// A plan name may carry the report's markup, which the page does not show: its cell was cut and padded by the raw
// text, so the figures of its row stood as many columns left as its tags are long.
TEST_F(ProjectTotals, APlanNameWithMarkupKeepsItsRowsFiguresUnderTheirCaptions) {
    close("p/a.klt", steelList("PLNR <b>B-1</b>"));
    close("p/b.klt", steelList("PLNR B-2"));
    close("p/c.klt", steelList("PLNR <b>4712-GROUND-FLOOR</b>"));
    close("p/d.klt", steelList("PLNR 4712-GROUND-FLOOX"));
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 4);
    const QString summary = folder.filePath("p/marked.sum");
    std::vector<kolt::SummaryPlan> plans;
    for (int at = 0; at < lists.size(); ++at)
        plans.push_back(kolt::SummaryPlan{3, "", QString(QChar(u'a' + at)), lists[at], "x"});
    ASSERT_EQ(kolt::writeSummaryFile(summary, {"", "", "", {{database, plans}}}), QString());
    const QStringList lines = totalOf(summary);
    SCOPED_TRACE(lines.join('\n').toStdString());
    const auto unmarked = [](QString line) {
        return line.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    };
    const QStringList marked = lines.filter(QStringLiteral("<b>"));
    ASSERT_EQ(marked.size(), 2);
    for (const QString& row : marked) {
        SCOPED_TRACE(row.toStdString());
        QString twin = unmarked(row);
        twin.replace(QStringLiteral("B-1"), QStringLiteral("B-2")).replace(QStringLiteral("FLOOR"), QStringLiteral("FLOOX"));
        EXPECT_TRUE(lines.contains(twin));
        EXPECT_TRUE(row.contains(QStringLiteral("(*3)")));
    }
}

// A billion of them in each of three plans, each within what a plan may hold, wrapped round the count's range.
TEST_F(ProjectTotals, ConnectingElementsAddingUpBeyondATotalAreLeftOutWithAMessage) {
    QVX_KoltGlobals::instance()->projectDatabase = database;
    const QString list = QStringLiteral(
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 10000\nPLNR %1\n"
        "P 3 100000 12 1.0\nVERB A G Muffe_M16 B500B\nP 4 2 16 1.0\n"
        "VERB A M Muffe_M20 B500B\n");
    for (const char* plan : {"a", "b", "c"})
        close(QString("p/%1.klt").arg(plan), list.arg(plan));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    dialogs.messages.clear();
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_EQ(dialogs.messages, QStringList{"The connecting element Muffe_M16 adds up to more than 1000000000 pieces "
                                            "over the plans; it is left out of the project total."});
    EXPECT_TRUE(lines.filter("Muffe_M16").isEmpty());
    const QStringList others = lines.filter("Muffe_M20");
    ASSERT_EQ(others.size(), 1);
    EXPECT_TRUE(others[0].contains(QRegularExpression("^ +60000  M_16"))) << "2 pieces of 10,000 plans, three times";
}

TEST_F(ProjectTotals, TwoListsOfOneDrawingEachKeepTheirOwnCopies) {
    close("p/c.klt", steelList("PLNR C-1"));
    close("p/c_w.klt", steelList("PLNR C-1\nDWG c.dwg\nSEG W"));
    useWeightDecimals();
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const QString summary = folder.filePath("p/c.sum");
    ASSERT_EQ(kolt::writeSummaryFile(summary, {"",
                                               "",
                                               "",
                                               {{database,
                                                 {kolt::SummaryPlan{2, "", "c", lists[0], "C-1"},
                                                  kolt::SummaryPlan{3, "", "c", lists[1], "C-1"}}}}}),
              QString());
    const QStringList lines = totalOf(summary);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_TRUE(lineAfter(lines, "--W").contains("533.970*BST 500 SA")) << "the segment's own three copies";
    EXPECT_TRUE(lineAfter(lines, "C-1(*2)  ").contains("355.980 BST 500 SA"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .*355.980 BST 500 SA")).size(), 1);
}

TEST_F(ProjectTotals, AWholeDrawingWithTwoSegmentsPrintsThemMarkedAndApart) {
    close("p/d.klt", steelList("PLNR D-1"));
    close("p/d_1.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG 1"));
    close("p/d_2.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG 2"));
    useWeightDecimals();
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    const QStringList rows = lines.filter("D-1(*1)");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].contains("--1 "));
    EXPECT_TRUE(rows[1].contains("--2 "));
    EXPECT_FALSE(rows[2].contains("--"));
    EXPECT_EQ(lines.filter("177.990*").size(), 2);
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .*177.990 BST 500 SA")).size(), 1);
    EXPECT_TRUE(lines.contains("* = not summarized amount in construction stages"));
}

TEST_F(ProjectTotals, MountPartsAndConnectingElementsOfAllDrawingsMergeByPosition) {
    QVX_KoltGlobals::instance()->projectDatabase = database;
    const QString parts = QStringLiteral("P 3 2 12 1.0\nVERB A G Muffe_M16 B500B\nEBT E1 8 Stk Anker_%%c16 Stahl\n");
    close("p/a.klt", steelList("PLNR A-1\n" + parts));
    close("p/sub/b.klt", steelList("PLNR B-1\n" + parts));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    useWeightDecimals();
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    const QStringList mountParts = lines.filter(QRegularExpression("^E1 "));
    ASSERT_EQ(mountParts.size(), 1);
    EXPECT_TRUE(mountParts[0].contains(QRegularExpression(" 48 +Stk +Anker Ø16 +Stahl")))
        << "8 of three plans on each drawing";
    const QStringList connectors = lines.filter("Muffe_M16");
    ASSERT_EQ(connectors.size(), 1);
    EXPECT_TRUE(connectors[0].contains(QRegularExpression("^ +12  G_12 +Muffe_M16 +B500B")))
        << "two pieces of three plans on each drawing";
}

// A list of the whole drawing stored its mount parts under the segment its first line of each named, the quantity
// of that segment's own list in the same plan, and the total, which leaves the segments out of a drawing that has
// such a list, counted them as none. Drawing d closes its whole list first, e last; f has segment lists only.
TEST_F(ProjectTotals, AWholeDrawingsMountPartsCountWhateverSegmentsTheirLinesName) {
    QVX_KoltGlobals::instance()->projectDatabase = database;
    const QString parts = QStringLiteral("EBT E1 4 Stk Anker Stahl s1\nEBT E1 3 Stk Anker Stahl s2\n"
                                         "EBT E2 5 Stk Anker Stahl s2\n");
    const auto whole = [&](const char* drawing) {
        close(QStringLiteral("p/%1.klt").arg(drawing), steelList(QStringLiteral("PLNR %1-1\n").arg(drawing) + parts));
    };
    const auto segments = [&](const char* drawing) {
        for (const char* segment : {"s1", "s2"})
            close(QStringLiteral("p/%1_%2.klt").arg(drawing, segment),
                  steelList(QStringLiteral("PLNR %1-1\nDWG %1.dwg\nSEG %2\n").arg(drawing, segment) + parts));
    };
    whole("d");
    segments("d");
    segments("e");
    whole("e");
    segments("f");
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    for (const char* drawing : {"d", "e", "f"}) {
        SCOPED_TRACE(drawing);
        // Three plans: 4 and 3 of E1 and 5 of E2 in the whole drawing, 4 of E1 in s1, 3 of E1 and 5 of E2 in s2.
        const bool hasWhole = std::string_view(drawing) != "f";
        const QString expected = QStringLiteral("%1E1|s1|12.0, E1|s2|9.0, %2E2|s2|15.0")
                                     .arg(hasWhole ? "E1||21.0, " : "", hasWhole ? "E2||15.0, " : "");
        EXPECT_EQ(sqlite3Lines(database, QStringLiteral("select p.\"Position\", u.appendix, u.quantity from "
                                                        "mount_part_use u join mount_part p on p.id = u.part_id "
                                                        "join plan l on l.id = u.plan_id join drawing w on "
                                                        "w.id = l.drawing_id where w.key = '%1' order by 1, 2")
                                      .arg(drawing))
                      .join(", "),
                  expected);
    }
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    // Each drawing holds 21 of E1 and 15 of E2, by its whole list where it has one, else by its segments.
    EXPECT_EQ(lines.filter(QRegularExpression("^E1 +63 +Stk")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^E2 +45 +Stk")).size(), 1);
}

// A plan counts the mount parts of its lists as they were closed last: a part deleted from a list leaves the plan,
// under a list renamed as much as under its own name, and the uses other lists of the drawing stored stay.
TEST_F(ProjectTotals, AMountPartDeletedFromAListLeavesItsPlans) {
    QVX_KoltGlobals::instance()->projectDatabase = database;
    close("p/a.klt", steelList("PLNR A-1\nEBT E1 4 Stk Anker Stahl\nEBT E2 3 Stk Anker Stahl"));
    close("p/a_s1.klt", steelList("PLNR A-1\nDWG a.dwg\nSEG s1\nEBT E1 2 Stk Anker Stahl s1"));
    close("p/b.klt", steelList("PLNR B-1\nEBT E1 4 Stk Anker Stahl"));
    close("p/a.klt", steelList("PLNR A-1\nEBT E2 3 Stk Anker Stahl"));
    close("p/a_new.klt", steelList("PLNR A-1\nDWG a.dwg\nEBT E2 5 Stk Anker Stahl"));
    close("p/b.klt", steelList("PLNR B-1"));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    // Three plans each: s1's 2 of E1 and the renamed list's 5 of E2 in a; nothing in b.
    EXPECT_EQ(sqlite3Lines(database, "select w.key, p.\"Position\", u.appendix, u.quantity from mount_part_use u "
                                     "join mount_part p on p.id = u.part_id join plan l on l.id = u.plan_id "
                                     "join drawing w on w.id = l.drawing_id order by 1, 2, 3")
                  .join(", "),
              "a|E1|s1|6.0, a|E2||15.0");
    const QStringList lines = totalOf(database);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_EQ(lines.filter(QRegularExpression("^E2 +15 +Stk")).size(), 1);
    EXPECT_TRUE(lines.filter(QRegularExpression("^E1 +[1-9]")).isEmpty());
}

TEST_F(ProjectTotals, TheDiameterSummaryTakesEachBarTypesWeight) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    close("p/a.klt", steelList("PLNR A-1"));
    ASSERT_TRUE(plugin->openFile(database));
    const CKoltDoc* document = CKoltDoc::getDocument(database, false);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_SumDimRows.size(), 1u);
    const SUM_DIM& row = document->m_SumDimRows[0];
    EXPECT_EQ(row.label, "A-1");
    EXPECT_EQ(row.grade, "BST 500 SA");
    std::vector<double> weights;
    for (const double weight : row.weights)
        if (weight > 0)
            weights.push_back(weight);
    EXPECT_THAT(weights, ::testing::ElementsAre(::testing::DoubleEq(66.6), ::testing::DoubleEq(111.39)))
        << "22.200 kg of d12 and 37.130 kg of d16 in three plans";
    plugin->closeFile(database);
}

// A list closed while the diameter summary was switched off kept only its grade's weight in the database, so a later
// total by diameter gave it an empty row and summed half the steel that the grade total held. Each closed list keeps
// its bar types' weights, whatever the setting was at its close.
TEST_F(ProjectTotals, AListClosedWithoutTheDiameterSummaryStillAddsItsDiametersToATotal) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    close("p/b.klt", steelList("PLNR A-1"));
    ASSERT_TRUE(plugin->openFile(database));
    const CKoltDoc* document = CKoltDoc::getDocument(database, false);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_SumDimRows.size(), 2u);
    for (const SUM_DIM& row : document->m_SumDimRows) {
        std::vector<double> weights;
        for (const double weight : row.weights)
            if (weight > 0)
                weights.push_back(weight);
        EXPECT_THAT(weights, ::testing::ElementsAre(::testing::DoubleEq(66.6), ::testing::DoubleEq(111.39)))
            << row.label.toStdString() << ": 22.200 kg of d12 and 37.130 kg of d16 in three plans";
    }
    plugin->closeFile(database);
}

// A list closed while its bar types' weights were written only with the diameter summary on holds its grade's
// weight alone: the total by diameter printed it as a row without weights, its steel silently missing from the sums.
// It gets no row there and a message names its plan; the grade total keeps its weight.
TEST_F(ProjectTotals, AListStoredWithoutItsDiametersIsNamedAndLeftOutOfTheTotalByDiameter) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-1"));
    const QStringList plans = sqlite3Lines(database, "select id from steel_list order by id");
    ASSERT_EQ(plans.size(), 2);
    sqlite3Lines(database,
                 "delete from weight_row where coalesce(\"Segment\", '') <> '' and steel_list_id = " + plans.first());
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    useWeightDecimals();
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("diameter_total_old_list"));
    EXPECT_EQ(dialogs.messages.filter("A-1").size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages.filter("B-1").isEmpty()) << dialogs.messages.join('|').toStdString();
    const int page = diameterPage(words);
    ASSERT_GT(page, 0);
    QStringList printed;
    for (const PrintedWord& word : words)
        if (word.page == page)
            printed << word.text;
    EXPECT_FALSE(printed.contains("A-1")) << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains("B-1")) << printed.join(' ').toStdString();
    // B-1 alone: 22.200 kg of d12 and 37.130 kg of d16 in three plans.
    EXPECT_TRUE(printed.contains("177.990")) << printed.join(' ').toStdString();
    EXPECT_FALSE(printed.contains("355.980")) << printed.join(' ').toStdString();
    // The grade total still holds both plans.
    const QStringList lines = totalOf(database);
    EXPECT_EQ(lines.filter(QRegularExpression("^Total .*355.980 BST 500 SA")).size(), 1)
        << lines.join('\n').toStdString();
}

// The lists of a drawing's segments, stored without their weights by diameter, were each named by their plan alone:
// three messages named "D-1" for three lists. A segment's list is named with its segment as the total prints it.
TEST_F(ProjectTotals, ASegmentStoredWithoutItsDiametersIsNamedWithItsSegment) {
    close("p/d.klt", steelList("PLNR D-1"));
    close("p/d_1.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG 1"));
    close("p/d_2.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG 2"));
    sqlite3Lines(database, "delete from weight_row where coalesce(\"Segment\", '') <> ''");
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    printedTotal(QStringLiteral("diameter_total_old_segments"));
    ASSERT_EQ(dialogs.messages.size(), 3) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(dialogs.messages.filter("plan D-1 --1 ").size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(dialogs.messages.filter("plan D-1 --2 ").size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(dialogs.messages.filter("plan D-1 was").size(), 1) << dialogs.messages.join('|').toStdString();
}

// A stored value no steel list gives in the list of one of a drawing's segments named the plan alone, so that the user
// could not tell which of the drawing's lists held it. The list is named with its segment, as the total prints it.
TEST_F(ProjectTotals, AStoredValueOfASegmentsListIsNamedWithItsSegment) {
    const QString connector = QStringLiteral("\nP 3 2 12 1.0\nVERB A G Muffe_M16 B500B");
    close("p/d.klt", steelList("PLNR D-1" + connector));
    close("p/d_1.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG 1" + connector));
    close("p/d_Nord.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG Nord" + connector));
    const auto ofList = [](const char* name) {
        return QStringLiteral(" where steel_list_id = (select id from steel_list where name = '%1')").arg(name);
    };
    // The first weight row of a list, of its grade ('') or of one of its bar types.
    const auto firstRow = [&](const char* change, const char* name, const char* segment) {
        return QStringLiteral("update weight_row set %1 where id = (select min(id) from weight_row%2 and Segment = %3)")
            .arg(QLatin1String(change), ofList(name), QLatin1String(segment));
    };
    const struct {
        QString sql;
        const char* message;
    } cases[] = {
        {firstRow("Weight = 1e300", "d_Nord", "''"), "weight 1e+300 for the plan D-1 --Nord,"},
        {firstRow("Quantity = -2", "d_1", "'16'"), "quantity -2 for the plan D-1 --1,"},
        {"update connection_device_use set quantity = 2147483647" + ofList("d_Nord"),
         "count 2147483647 for the plan D-1 --Nord,"},
        {firstRow("Weight = 1e300", "d", "''"), "weight 1e+300 for the plan D-1,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString damaged = folder.filePath("p/damaged.mdb");
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(database, damaged));
        sqlite3Lines(damaged, c.sql);
        dialogs.messages.clear();
        totalOf(damaged);
        ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("The project database holds %1").arg(c.message)))
            << dialogs.messages[0].toStdString();
    }
}

// An inch list's bar types weigh the inches its schedule summed: 4 × 246.1 in of d12 are 22.203 kg and 10 × 92.3 in
// of d16 37.042 kg, as the schedule weighs them, not the inches taken as metres.
TEST_F(ProjectTotals, TheDiameterSummaryOfAnInchListWeighsItsInches) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    setLanguageFileKey("Optionen/Options", "Inch", "1");
    close("p/a.klt", steelList("PLNR A-1"));
    ASSERT_TRUE(plugin->openFile(database));
    const CKoltDoc* document = CKoltDoc::getDocument(database, false);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_SumDimRows.size(), 1u);
    std::vector<double> weights;
    for (const double weight : document->m_SumDimRows[0].weights)
        if (weight > 0)
            weights.push_back(weight);
    EXPECT_THAT(weights,
                ::testing::ElementsAre(::testing::DoubleNear(66.609, 1e-9), ::testing::DoubleNear(111.126, 1e-9)))
        << "in three plans";
    plugin->closeFile(database);
}

// The project total by diameter set its weights right-aligned in columns of the setting's width: weights of ten
// million kilograms ran over their columns' left lines into the weights beside them ("10656000.13714520000.458"). A
// column is as wide as its widest weight needs, and the columns after it move right.
TEST_F(ProjectTotals, WeightsWiderThanTheirDiameterColumnWidenIt) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    useWeightDecimals();
    QString bars;
    for (int line = 0; line < 10; ++line)
        bars += QStringLiteral("\nP %1 100000 12 12\nP %2 100000 14 12").arg(11 + line).arg(31 + line);
    close("p/a.klt", steelList("PLNR A-1" + bars));
    close("p/b.klt", steelList("PLNR B-1" + bars));
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("diameter_total"));
    const int page = diameterPage(words);
    ASSERT_GT(page, 0);
    std::vector<PrintedWord> weights;
    for (const PrintedWord& word : words)
        if (word.page == page && word.text.contains(QRegularExpression(QStringLiteral("^\\d{8}\\.\\d{3}$"))))
            weights.push_back(word);
    EXPECT_EQ(weights.size(), 6u) << "d12 and d14 of both plans and their sums";
    // Words of one line share their extent across it, which for a turned table is their left and right.
    const auto sameLine = [](const PrintedWord& a, const PrintedWord& b) {
        constexpr double tolerance = 0.5;
        const bool turned = a.bottom - a.top > a.right - a.left;
        return turned ? std::abs(a.left - b.left) < tolerance && std::abs(a.right - b.right) < tolerance
                      : std::abs(a.top - b.top) < tolerance && std::abs(a.bottom - b.bottom) < tolerance;
    };
    for (std::size_t at = 0; at < weights.size(); ++at)
        for (std::size_t other = at + 1; other < weights.size(); ++other)
            EXPECT_FALSE(sameLine(weights[at], weights[other]) && weights[at].overlaps(weights[other]))
                << weights[at].text.toStdString() << " and " << weights[other].text.toStdString();
}

// The plan column kept the width of its setting: a long plan description ran through the lines of the first
// diameter columns, and a long caption of the total line under the total beside it. The plan column is as wide as
// its widest text needs, and the diameter columns move right.
TEST_F(ProjectTotals, PlanTextsWiderThanThePlanColumnWidenIt) {
    const QString plan = QStringLiteral("Foundation slab west wing level 2 axes 1-14");
    const QString caption = QStringLiteral("Total of all plans of the project (kg)");
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    setLanguageFileKey("SumDiameterList", "SumDiaTotal", caption);
    useWeightDecimals();
    close("p/a.klt", steelList("PLNR " + plan));
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("diameter_total_plans"));
    const int page = diameterPage(words);
    ASSERT_GT(page, 0);
    const auto find = [&](const QString& text) {
        return std::find_if(words.begin(), words.end(),
                            [&](const PrintedWord& word) { return word.page == page && word.text == text; });
    };
    const auto firstOfPlan = find(QStringLiteral("Foundation"));
    const auto lastOfPlan = find(QStringLiteral("1-14"));
    const auto firstDiameter = find(QStringLiteral("Ø6"));
    const auto total = find(QStringLiteral("177.990"));
    for (const auto& word : {firstOfPlan, lastOfPlan, firstDiameter, total})
        ASSERT_NE(word, words.end());
    // The table is turned a quarter, so its lines run along the page's height: the first diameter column's caption
    // lies beyond the plan's description there, not beside a part of it.
    ASSERT_GT(lastOfPlan->bottom - lastOfPlan->top, lastOfPlan->right - lastOfPlan->left) << "a turned table";
    const double planFrom = std::min(firstOfPlan->top, lastOfPlan->top);
    const double planTo = std::max(firstOfPlan->bottom, lastOfPlan->bottom);
    EXPECT_TRUE(firstDiameter->bottom < planFrom || firstDiameter->top > planTo)
        << "the plan's description runs from " << planFrom << " to " << planTo << ", past the column of Ø6 at "
        << firstDiameter->top;
    for (const PrintedWord& word : words) {
        if (word.page == page && caption.split(' ').contains(word.text)) {
            EXPECT_FALSE(word.overlaps(*total)) << word.text.toStdString() << " under the total";
        }
    }
}

// A diameter column narrower than its caption printed the captions over each other and through the column lines
// ("d =7d =8d =10"). A diameter column is as wide as its caption needs too.
TEST_F(ProjectTotals, DiameterCaptionsWiderThanTheirColumnsWidenThem) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    setLanguageFileKey("SumDiameterList", "SumDiaDiamLength", "60");
    setLanguageFileKey("SumDiameterList", "SumDiaChar", "d = ");
    close("p/a.klt", steelList("PLNR A-1"));
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("diameter_captions"));
    const int page = diameterPage(words);
    ASSERT_GT(page, 0);
    const std::vector<PrintedColumnLine> lines = printedColumnLines(folder.filePath("total.pdf"), page);
    // The captions of the twelve bar types, as their words fall apart at the blank.
    std::vector<PrintedWord> captions;
    for (const PrintedWord& word : words)
        if (word.page == page && word.text.contains(QRegularExpression(QStringLiteral("^(d|=\\d+)$"))))
            captions.push_back(word);
    EXPECT_EQ(captions.size(), 24u) << "a \"d\" and a \"=\" with its diameter for each bar type";
    // The lines read are those across the page's height, the column lines of a table that stands upright.
    const auto widest = std::find_if(captions.begin(), captions.end(),
                                     [](const PrintedWord& word) { return word.text == QLatin1String("=40"); });
    ASSERT_NE(widest, captions.end());
    ASSERT_GT(widest->right - widest->left, widest->bottom - widest->top) << "the table stands upright";
    for (const PrintedWord& caption : captions) {
        for (const PrintedColumnLine& line : lines) {
            EXPECT_FALSE(line.crosses(caption)) << "a line at " << line.x << " crosses " << caption.text.toStdString();
        }
    }
}

// A table by diameter narrower than its title, at narrow column settings or under a title of the user's own, printed
// the title through its frame and past the paper's edge. The table widens until each grade's title stands inside it.
TEST_F(ProjectTotals, TheTotalByDiameterHoldsItsTitleInsideItsFrame) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    setLanguageFileKey("SumDiameterList", "SumDiaDiamLength", "10");
    setLanguageFileKey("SumDiameterList", "SumDiaPlanLength", "10");
    setLanguageFileKey("SumDiameterList", "SumDiaHeader", "Project total of the west abutment's reinforcement by diameter");
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-1\nP 7 3 20 5.0 '' B500B"));
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("diameter_title"));
    int titles = 0;
    for (const PrintedWord& first : words) {
        if (first.text != QLatin1String("abutment's"))
            continue;
        ++titles;
        std::vector<PrintedWord> title;
        for (const PrintedWord& word : words)
            if (word.page == first.page && std::abs(word.top - first.top) < 1)
                title.push_back(word);
        EXPECT_GE(title.size(), 10u) << "the title's words and the grade's";
        const std::vector<PrintedColumnLine> lines = printedColumnLines(folder.filePath("total.pdf"), first.page);
        ASSERT_FALSE(lines.empty());
        const auto [left, right] = std::minmax_element(
            lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        for (const PrintedWord& word : title) {
            EXPECT_TRUE(left->x < word.left && word.right < right->x) << word.text.toStdString() << " outside the frame";
            for (const PrintedColumnLine& line : lines)
                EXPECT_FALSE(line.crosses(word)) << "a line at " << line.x << " crosses " << word.text.toStdString();
        }
    }
    EXPECT_EQ(titles, 2) << "a table for each grade";
}

// Two grades' tables by diameter, turned at the shipped column widths, are pictures of equal height that the
// browser set side by side. The first filled its page, so the second began the next one, placed a table's height
// above it: only the end of its caption showed and its weights were lost from the printed total.
TEST_F(ProjectTotals, TheTotalByDiameterPrintsEveryGradesTableWholeOnAPage) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    useWeightDecimals();
    // Three copies of 4 × 6.25 m of Ø12 (0.888 kg/m) and 10 × 2.35 m of Ø16 (1.58 kg/m), and of 3 × 5 m of Ø20
    // (2.47 kg/m) in a grade of its own.
    const QString weights[] = {QStringLiteral("177.990"), QStringLiteral("111.150")};
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt",
          QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPLNR B-1\nP 7 3 20 5.0 '' B500B\n"));
    const std::vector<PrintedWord> words = printedTotal(QStringLiteral("diameter_grades"));
    // The tools read no word off its page: a table placed above its page has lost its title and its weights.
    EXPECT_EQ(std::ranges::count(words, QStringLiteral("Project-Total"), &PrintedWord::text), 2)
        << "a title for each grade";
    for (const QString& weight : weights) {
        const auto printed = std::count_if(words.begin(), words.end(), [&](const PrintedWord& word) {
            return word.page >= diameterPage(words) && word.text == weight;
        });
        EXPECT_GE(printed, 1) << weight.toStdString() << " is missing from the tables by diameter";
    }
}

// Column widths of 100 mm to 1 m, which the settings accept, made the table by diameter metres wide: it was shrunk
// onto the page until its words were dots, with only the browser's note of a reduced scale. The columns are narrowed
// until the table fits the page at its size, no narrower than their texts, and the user is told.
TEST_F(ProjectTotals, ATotalByDiameterWiderThanThePageIsNarrowedToFitItWithAMessage) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    useWeightDecimals();
    close("p/a.klt", steelList("PLNR A-1"));
    // The height of a printed word across its line, whichever way the table is turned.
    const auto heightOf = [](const PrintedWord& word) {
        return std::min(word.right - word.left, word.bottom - word.top);
    };
    const auto totalWord = [&](const std::vector<PrintedWord>& words) {
        const auto found = std::find_if(words.begin(), words.end(), [&](const PrintedWord& word) {
            return word.page >= diameterPage(words) && word.text == QLatin1String("177.990");
        });
        return found == words.end() ? PrintedWord{} : *found;
    };
    dialogs.messages.clear();
    const double shipped = heightOf(totalWord(printedTotal(QStringLiteral("diameter_shipped"))));
    ASSERT_GT(shipped, 0) << "3 × (4 × 6.25 m × 0.888 kg/m + 10 × 2.35 m × 1.58 kg/m) at the shipped widths";
    EXPECT_TRUE(dialogs.messages.filter("table by diameter").isEmpty()) << dialogs.messages.join('|').toStdString();
    const struct {
        const char* plan;
        const char* diameter;
    } cases[] = {{"450", "1000"}, {"450", "10000"}, {"10000", "175"}, {"10000", "10000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.plan) + " " + c.diameter);
        setLanguageFileKey("SumDiameterList", "SumDiaPlanLength", c.plan);
        setLanguageFileKey("SumDiameterList", "SumDiaDiamLength", c.diameter);
        dialogs.messages.clear();
        const PrintedWord total = totalWord(printedTotal(QStringLiteral("diameter_wide")));
        EXPECT_GT(heightOf(total), 0.9 * shipped) << total.text.toStdString() << " printed as small as a dot";
        const QStringList said = dialogs.messages.filter("The table by diameter is ");
        ASSERT_EQ(said.size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(said[0].contains(": its columns are narrowed to ")) << said[0].toStdString();
    }
    // Captions of 40 characters for each of the thirteen bar types need more than any paper's side.
    setLanguageFileKey("SumDiameterList", "SumDiaPlanLength", "450");
    setLanguageFileKey("SumDiameterList", "SumDiaDiamLength", "175");
    setLanguageFileKey("SumDiameterList", "SumDiaChar", QString(38, u'd'));
    dialogs.messages.clear();
    printedTotal(QStringLiteral("diameter_captions_wide"));
    const QStringList said = dialogs.messages.filter("The table by diameter needs ");
    ASSERT_EQ(said.size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(said[0].contains(": it is printed reduced.")) << said[0].toStdString();
}

TEST_F(ProjectTotals, ClosingATotalDrawsItsDiameterSummaryBesideItsReport) {
    close("p/a.klt", steelList("PLNR A-1"));
    setLanguageFileKey("SumDiameterList", "SumDiameter", "1");
    ASSERT_TRUE(plugin->openFile(database));
    ASSERT_TRUE(plugin->closeFile(database));
    const QByteArray drawing = fileBytes(folder.filePath("p/proj.dxf"));
    EXPECT_TRUE(drawing.contains("\nINSERT\n2\nGESAMTSTAHLLISTE2\n")) << "each grade's first block is empty";
    EXPECT_TRUE(drawing.contains("\n1\nA-1\n"));
    EXPECT_TRUE(drawing.endsWith("0\nEOF\n"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral(".dxf")));
}

// With KOLT_REPORT_SCREENSHOT set to a file name the page is saved there as a picture.
TEST_F(ProjectTotals, TheBrowserShowsTheTotalsPage) {
    close("p/a.klt", steelList("PLNR A-1\nBAUT Ground floor slab\nBAUT Axes 1-4"));
    close("p/d.klt", steelList("PLNR D-1\nBAUT Wall"));
    close("p/d_1.klt", steelList("PLNR D-1\nDWG d.dwg\nSEG 1"));
    useWeightDecimals();
    ASSERT_TRUE(plugin->openFile(database));
    ReportPageView page;
    ASSERT_TRUE(page.open(folder.filePath("p/proj.rpq")));
    QStringList firstPage;
    for (const auto& line : page.view->pageLines(1))
        firstPage << line.text;
    SCOPED_TRACE(firstPage.join('\n').toStdString());
    EXPECT_EQ(firstPage.value(0), "A-1(*1)      Ground floor slab               ");
    EXPECT_FALSE(firstPage.filter(QRegularExpression("^Total .*355.980 BST 500 SA")).isEmpty());
    if (const QString picture = qEnvironmentVariable("KOLT_REPORT_SCREENSHOT"); !picture.isEmpty())
        page.view->grab().save(picture);
    plugin->closeFile(database);
}

TEST_F(ProjectTotals, DamagedInputGivesAPlainEmptyTotal) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QString summary = folder.filePath("p/early.sum");
    writeFile(summary, "\xEF\xBB\xBFPLNR 1 \"a\" \"a\" \"A-1\"\r\nMDB \"" + database.toUtf8() + "\"\r\n");
    const QString truncated = folder.filePath("p/cut.mdb");
    writeFile(truncated, fileBytes(database).left(1500));
    for (const QString& path : {summary, truncated}) {
        SCOPED_TRACE(path.toStdString());
        const QStringList lines = totalOf(path);
        EXPECT_TRUE(lines.filter("(*").isEmpty()) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter("Total").isEmpty());
    }
}

// Number widths of 0 to 2 characters lie within what the total takes, but the weights' number format made from
// them printed "1.1f" or "1.177.990000" for a weight of 177.99 kg: each such width still prints the weight.
TEST_F(ProjectTotals, ANarrowNumberWidthStillPrintsTheWeight) {
    close("p/a.klt", steelList("PLNR A-1"));
    for (const char* width : {"0", "1", "2"}) {
        SCOPED_TRACE(width);
        setLanguageFileKey("SumProjListe", "AnzZeichenStabstahl/NumberCharactersBars", QStringLiteral("%1 7").arg(width));
        setLanguageFileKey("SumProjListe", "AnzZeichenMatten/NumberCharactersMeshes", QStringLiteral("%1 10").arg(width));
        setLanguageFileKey("SumProjListe", "AnzZeichenAbst/NumberCharactersSpacer", width);
        const QStringList lines = totalOf(database);
        EXPECT_TRUE(lineAfter(lines, "A-1(*1)").endsWith(QStringLiteral(" 178.0 BST 500 SA")))
            << lines.join('\n').toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
}

}  // namespace

// A plan column narrowed to its caption ("Plan") cut "(*12)" to "(*1": the plan read as taken once, and the name
// before "(*10000)" was cut away whole.
TEST_F(ProjectTotals, APlanColumnNarrowerThanItsCopiesWidensToKeepThemWhole) {
    close("p/a.klt", steelList("PLNR A-1"));
    close("p/b.klt", steelList("PLNR B-2"));
    const QStringList lists = steelListNames(database);
    ASSERT_EQ(lists.size(), 2);
    const QString summary = folder.filePath("p/narrow.sum");
    ASSERT_EQ(kolt::writeSummaryFile(summary, {"",
                                               "",
                                               "",
                                               {{database,
                                                 {kolt::SummaryPlan{12, "", "a", lists[0], "x"},
                                                  kolt::SummaryPlan{10000, "", "b", lists[1], "y"}}}}}),
              QString());
    setLanguageFileKey("SumProjListe", "001", ">Plan|<");
    const QStringList lines = totalOf(summary);
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_EQ(lines.filter(QRegularExpression("^A-1\\(\\*12\\) *$")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^B-2\\(\\*10000\\) *$")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^            Rebar ")).size(), 2) << "the rows keep their columns";
    // The next caption stands over its column, after the widest plan cell.
    EXPECT_EQ(lines.filter(QRegularExpression("^Plan        Component")).size(), 1);
}


// The browser reloads a report after a change of its font. The report of a total was reopened as a steel list named
// after it, "proj.klt", which is not there: "File not found", and the total was closed.
TEST_F(ProjectTotals, ReloadsItsReportFromTheDatabaseItTotals) {
    close("p/a.klt", steelList("PLNR A-1"));
    ASSERT_TRUE(plugin->openFile(database)) << dialogs.messages.join('|').toStdString();
    const QString report = folder.filePath("p/proj.rpq");
    ASSERT_TRUE(QFile::remove(report));
    EXPECT_TRUE(plugin->reloadFile(report)) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(report));
    EXPECT_NE(CKoltDoc::getDocument(database, false), nullptr);
    EXPECT_TRUE(plugin->closeFile(database));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// A list, a database and a summary file of one name in one folder make one report, and the module holds one document
// for it. The second to be opened was answered as opened, though nothing was made: the report window showed the
// other's pages as its own.
TEST_F(ProjectTotals, RefusesATotalOrListWhoseReportAnotherOfItsNameHoldsOpen) {
    close("p/a.klt", steelList("PLNR A-1"));
    const QString sameName = list("p/proj.klt", steelList("PLNR SAME-1"));
    const QString report = folder.filePath("p/proj.rpq");
    for (const auto& [first, second] : {std::pair{sameName, database}, std::pair{database, sameName}}) {
        SCOPED_TRACE(second.toStdString());
        ASSERT_TRUE(plugin->openFile(first)) << dialogs.messages.join('|').toStdString();
        dialogs.messages.clear();
        EXPECT_FALSE(plugin->openFile(second));
        EXPECT_EQ(dialogs.messages.filter(second).size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_EQ(dialogs.messages.filter(first).size(), 1) << "the message names the file open";
        CKoltDoc* document = CKoltDoc::getDocument(report, false);
        ASSERT_NE(document, nullptr) << "the first stays open";
        EXPECT_EQ(document->m_strListFile, first);
        dialogs.messages.clear();
        EXPECT_TRUE(plugin->openFile(first)) << "opening the same file again still finds it open";
        EXPECT_TRUE(plugin->openFile(report)) << "and so does its report";
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(plugin->closeFile(first));
    }
}

