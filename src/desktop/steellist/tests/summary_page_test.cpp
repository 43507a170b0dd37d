// The summary tables of the bar steel as the browser shows them. With KOLT_SUMMARY_SCREENSHOT set to a file
// name the page is saved there as a picture.

#include <gtest/gtest.h>

#include <set>
#include <QRegularExpression>
#include <QTest>

#include "plugin/ini_access.h"
#include "qvx/t/defaults_file.h"
#include "qvx/t/environment.h"
#include "plugin/kolt_module_plugin.h"
#include "printed_pdf.h"
#include "report_page_view.h"
#include "settings/options.h"
#include "steel_list_fixture.h"

namespace {

const char twoGrades[] =
    "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPROJ Widerlager Nord\nPLNR 4711-W\nDAT 29.12.2026\nN4S DIN\n"
    "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\nP 3 6 20 4.00 '' B500B\n"
    "A S1 40 DS25 0.0125\nA S2 12 DS30 0.02\nENDE\n";

class SummaryTablesInTheBrowser : public SteelListTest {
  protected:
    /// The words of the report of the bar list `bars`, with the summary bending list, the weight table when asked
    /// for, and no bending list, printed to PDF. `settings` are written into the list's language file first, each a
    /// section, a key and a value.
    std::vector<PrintedWord> printedSummary(KOLT_ModulePlugin& plugin, const std::string& bars, const QString& name,
                                            bool weightTable = false, const std::vector<QStringList>& settings = {}) {
        const QString list =
            writeList("totals.klt", (std::string("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n") + bars + "ENDE\n").c_str());
        EXPECT_TRUE(plugin.openFile(list)) << dialogs.messages.join('|').toStdString();
        CKoltDoc* opened = CKoltDoc::getDocument(list, false);
        if (!opened)
            return {};
        for (const QStringList& setting : settings)
            writeIniString(setting.value(0), setting.value(1), setting.value(2), opened->m_strLanguageFile);
        opened->ReadOptions();
        koltModuleOptions().g_SummeBiegeListe = 1;
        koltModuleOptions().g_SummeBiegeListe2 = weightTable ? 1 : 0;
        opened->m_Options.m_Biegeliste = 0;
        EXPECT_TRUE(opened->RebuildReport());
        std::vector<PrintedWord> words =
            printedReportWords(folder.filePath("totals.rpq"), folder.filePath("totals.pdf"), name);
        plugin.closeFile(list);
        return words;
    }

    /// The words of the report of `twoGrades`, written as `name`.klt, with every column of the summary bending list
    /// and of the weight table 900 wide, printed to `name`.pdf; the weight table only when `weightTable`.
    std::vector<PrintedWord> printedWideSummary(const QString& name, bool weightTable) {
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        const QString list = writeList(name + ".klt", twoGrades);
        EXPECT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
        std::vector<PrintedWord> words;
        if (CKoltDoc* opened = CKoltDoc::getDocument(list, false)) {
            for (int& width : koltModuleOptions().summaryWidths)
                width = 900;
            for (SPALTE& column : opened->m_Layouts[int(LayoutTable::summary2)].columns)
                column.m_Breite = 900;
            koltModuleOptions().g_SummeBiegeListe = 1;
            koltModuleOptions().g_SummeBiegeListe2 = weightTable ? 1 : 0;
            opened->m_Options.m_Biegeliste = 0;
            EXPECT_TRUE(opened->RebuildReport());
            words = printedReportWords(folder.filePath(name + ".rpq"), folder.filePath(name + ".pdf"), name);
        } else {
            ADD_FAILURE() << "the list is not open";
        }
        plugin->closeFile(list);
        delete plugin;
        return words;
    }
};


TEST_F(SummaryTablesInTheBrowser, FollowTheBarScheduleAndTheSpacerList) {
    useShippedProfile();
    const QString list = writeList("sums.klt", twoGrades);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    CKoltDoc* opened = CKoltDoc::getDocument(list, false);
    ASSERT_NE(opened, nullptr);
    koltModuleOptions().g_SummeBiegeListe = 1;
    koltModuleOptions().g_SummeBiegeListe2 = 1;
    opened->m_Options.m_Biegeliste = 0;
    ASSERT_TRUE(opened->RebuildReport());

    ReportPageView shown;
    ASSERT_TRUE(shown.open(folder.filePath("sums.rpq")));
    RpqView& view = *shown.view;
    const int pages = view.pageCount();
    // Each grade's summary bending list and weight table, and the spacer table.
    int pictures = 0;
    for (int page = 1; page <= pages; ++page)
        pictures += int(view.exportLines(page, false).filter("Picture:").size());
    EXPECT_EQ(pictures, 5);
    const int summary = pageWithPicture(view, pages, QStringLiteral("Picture:"));
    ASSERT_GT(summary, 0);
    view.gotoPage(summary);
    QTest::qWait(200);
    if (const QString picture = qEnvironmentVariable("KOLT_SUMMARY_SCREENSHOT"); !picture.isEmpty())
        view.grab().save(picture);
    plugin->closeFile(list);
    delete plugin;
}

// The grand total and the total of the plan's copies stand right-aligned in the last column with their captions
// before them: from the machined length's centre they ran into their sums, "Total amount" into 63.200 and the copy
// count 3 into 43659.600, which then read as 343659.600.
TEST_F(SummaryTablesInTheBrowser, TheGrandTotalsStandABlankFromTheirCaptions) {
    useShippedProfile();
    const struct {
        const char* bars;
        const char* copies;
        const char* total;
        const char* ofCopies;
    } cases[] = {
        // 3000 m of d28 at 4.830 kg/m straight, 40 m of d16 at 1.580 kg/m machined.
        {"PDAT proj 3\nP 1 250 28 12.0\nP 2 10 16 4.0\nBGFM A3 - - 0.5 3.0 0.5\n", "3", "14553.200", "43659.600"},
        // 12 m of d12 at 0.888 kg/m machined alone.
        {"PDAT proj 12\nP 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n", "12", "10.656", "127.872"},
    };
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bars);
        const std::vector<PrintedWord> words =
            printedSummary(*plugin, c.bars, QStringLiteral("totals") + QString::fromLatin1(c.copies));
        const auto summaryPage = [&](int page) {
            return std::ranges::any_of(
                words, [&](const PrintedWord& word) { return word.page == page && word.text.endsWith("amount"); });
        };
        // The word that ends nearest before the sum on its line.
        const auto before = [&](const PrintedWord& sum) {
            const PrintedWord* nearest = nullptr;
            for (const PrintedWord& word : words)
                if (&word != &sum && word.page == sum.page && std::abs(word.top - sum.top) < 1.0 &&
                    word.right <= sum.right && (!nearest || word.right > nearest->right))
                    nearest = &word;
            return nearest;
        };
        for (const auto& [caption, sum] : {std::pair{"amount", c.total}, {c.copies, c.ofCopies}}) {
            // The lowest of the sum's words on the summary's page, under the rows and the "Total" line with the same
            // number.
            const PrintedWord* printed = nullptr;
            for (const PrintedWord& word : words)
                if (word.text == QLatin1String(sum) && summaryPage(word.page) && (!printed || word.top > printed->top))
                    printed = &word;
            ASSERT_NE(printed, nullptr) << sum << " is not printed as a word of its own";
            const PrintedWord* last = before(*printed);
            ASSERT_NE(last, nullptr) << sum << " has no caption";
            EXPECT_EQ(last->text, QString::fromLatin1(caption));
            const double blank = 0.6 * (printed->bottom - printed->top) / 1.16;
            EXPECT_GE(printed->left - last->right, 0.9 * blank) << caption << " and " << sum << " run together";
        }
    }
    delete plugin;
}

// The captions stand centred over their columns, and where a column is narrower than its caption, inside the frame:
// "Fixed and standard lengths" over the first length column began left of the table and the frame line struck its
// first letter.
TEST_F(SummaryTablesInTheBrowser, TheCaptionsStandInsideTheFrame) {
    useShippedProfile();
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    const std::vector<PrintedWord> words = printedSummary(*plugin, "P 1 4 12 3.00\n", QStringLiteral("captions"));
    delete plugin;
    // The "Pos." captions stand centred over the count columns, 75 and 975 units from the frame's left with the
    // shipped widths; they give the frame's place on the page.
    std::vector<const PrintedWord*> positions;
    for (const PrintedWord& word : words)
        if (word.text == QLatin1String("Pos.") && std::ranges::any_of(words, [&](const PrintedWord& other) {
                return other.page == word.page && other.text == QLatin1String("machined");
            }))
            positions.push_back(&word);
    ASSERT_EQ(positions.size(), 2u);
    const auto centre = [](const PrintedWord& word) { return (word.left + word.right) / 2; };
    const double unit = std::abs(centre(*positions[1]) - centre(*positions[0])) / 900;
    const double frameLeft = std::min(centre(*positions[0]), centre(*positions[1])) - 75 * unit;
    const double frameRight = frameLeft + 1550 * unit;
    for (const PrintedWord& word : words)
        if (word.page == positions[0]->page && word.top > positions[0]->top - 60 && word.top <= positions[0]->top) {
            EXPECT_GT(word.left, frameLeft) << word.text.toStdString();
            EXPECT_LT(word.right, frameRight) << word.text.toStdString();
        }
}

// A number wider than its column widens the column and moves the columns after it: 100,000 bars of 12 m ran
// "1200000.00" and "5796000.000" (4.830 kg/m times 1,200,000 m) together with the numbers beside them in the summary
// bending list and the weight table.
TEST_F(SummaryTablesInTheBrowser, NumbersWiderThanTheirColumnsWidenThem) {
    useShippedProfile();
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    // 100,000 bars of d28 at 4.830 kg/m straight and as many machined, 12 m each.
    const std::vector<PrintedWord> words =
        printedSummary(*plugin, "P 1 100000 28 12.0\nP 2 100000 28 12.0\nBGFM A3 - - 0.5 11.0 0.5\n", "wide", true);
    delete plugin;
    const auto count = [&](const char* text) {
        return std::ranges::count_if(words, [&](const PrintedWord& word) { return word.text == QLatin1String(text); });
    };
    // Each number a word of its own, a blank at least from the next: the bar schedule's two rows and the summary
    // bending list's two sides, the schedule's total and the weight table's row and total.
    EXPECT_GE(count("1200000.00"), 4);
    EXPECT_GE(count("2400000.00"), 3);
    const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QRegularExpression digitsAndPoints(QStringLiteral("^[0-9.]+$"));
    const QRegularExpression date(QStringLiteral("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}$"));
    for (const PrintedWord& word : words) {
        if (digitsAndPoints.match(word.text).hasMatch() && !date.match(word.text).hasMatch()) {
            EXPECT_TRUE(number.match(word.text).hasMatch()) << word.text.toStdString() << " are numbers run together";
        }
    }
    for (const PrintedWord& word : words)
        for (const PrintedWord& other : words)
            if (number.match(word.text).hasMatch() && number.match(other.text).hasMatch() && word.page == other.page &&
                std::abs(word.top - other.top) < 1.0 && word.left < other.left) {
                const double blank = 0.6 * (word.bottom - word.top) / 1.16;
                EXPECT_GE(other.left - word.right, 0.9 * blank)
                    << word.text.toStdString() << " runs into " << other.text.toStdString();
            }
}

// The lengths of the summary bending list were captioned "m" in every mode, though a list in millimetres prints them
// in millimetres and one in inches in inches. The caption under "Length" names the unit its numbers are in.
TEST_F(SummaryTablesInTheBrowser, TheLengthCaptionNamesTheUnitTheLengthsArePrintedIn) {
    useShippedProfile();
    const QString bars = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
    const QString options = QStringLiteral("Optionen/Options");
    // 12 m of straight d12 bars: 12000 mm or 472.4 inches.
    const struct {
        const char* name;
        std::vector<QStringList> settings;
        const char* length;
        const char* unit;
    } cases[] = {
        {"metres", {{bars, "Millimeter", "0"}, {options, "Inch", "0"}}, "12.00", "m"},
        {"millimetres", {{bars, "Millimeter", "1"}, {options, "Inch", "0"}}, "12000", "mm"},
        {"inches", {{bars, "Millimeter", "0"}, {options, "Inch", "1"}}, "472.4", "inch"},
    };
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PrintedWord> words =
            printedSummary(*plugin, "N4S DIN\nP 1 4 12 3.00\n", QString::fromLatin1(c.name), false, c.settings);
        const auto fixed = std::ranges::find_if(words, [](const PrintedWord& word) { return word.text == "Fixed"; });
        ASSERT_NE(fixed, words.end()) << "the summary bending list is printed";
        const auto onSummary = [&](const PrintedWord& word) { return word.page == fixed->page; };
        // The first length column's caption, and the nearest word under it that it stands over.
        const auto length = std::ranges::find_if(
            words, [&](const PrintedWord& word) { return onSummary(word) && word.text == "Length"; });
        ASSERT_NE(length, words.end());
        const PrintedWord* unit = nullptr;
        for (const PrintedWord& word : words)
            if (onSummary(word) && word.top > length->bottom - 1 && word.left < length->right &&
                word.right > length->left && (!unit || word.top < unit->top))
                unit = &word;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text, QLatin1String(c.unit));
        EXPECT_TRUE(std::ranges::any_of(
            words, [&](const PrintedWord& word) { return onSummary(word) && word.text == QLatin1String(c.length); }))
            << c.length << " is the length printed";
    }
    delete plugin;
}

// The weight table printed millimetres and inches under its layout's "Length (m)" and "Total Length (m)". A unit "(m)"
// in the length column's caption or in the caption of its total names the unit the lengths are printed in, and the
// table widens where the caption of a total needs it.
TEST_F(SummaryTablesInTheBrowser, TheWeightTableCaptionsItsLengthsInTheUnitTheyArePrintedIn) {
    useShippedProfile();
    const QString bars = QStringLiteral("BiegeListeStabDIN/BendingListBarDIN");
    const QString options = QStringLiteral("Optionen/Options");
    // 12 m of straight d12 bars: 12000 mm or 472.4 inches, in the row and as the total.
    const struct {
        const char* name;
        std::vector<QStringList> settings;
        const char* length;
        const char* unit;
    } cases[] = {
        {"metres", {{bars, "Millimeter", "0"}, {options, "Inch", "0"}}, "12.00", "(m)"},
        {"millimetres", {{bars, "Millimeter", "1"}, {options, "Inch", "0"}}, "12000", "(mm)"},
        {"inches", {{bars, "Millimeter", "0"}, {options, "Inch", "1"}}, "472.4", "(inch)"},
    };
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PrintedWord> words =
            printedSummary(*plugin, "N4S DIN\nP 1 4 12 3.00\n", QStringLiteral("weights_") + c.name, true, c.settings);
        // The weight table's title, "Reinforcement Summary", below the page head's "KOLT Reinforcement schedule".
        const auto title = std::ranges::find_if(words, [&](const PrintedWord& word) {
            return word.text == "Summary" && std::ranges::any_of(words, [&](const PrintedWord& before) {
                       return before.page == word.page && before.text == "Reinforcement" &&
                              std::abs(before.top - word.top) < 1 && before.right < word.left;
                   });
        });
        ASSERT_NE(title, words.end()) << "the weight table is printed";
        // The words of the weight table: its title's page, from its title down.
        std::vector<QString> table;
        for (const PrintedWord& word : words)
            if (word.page == title->page && word.top >= title->top)
                table.push_back(word.text);
        EXPECT_EQ(std::ranges::count(table, QLatin1String(c.length)), 2) << "the row's length and the total";
        const QRegularExpression unit(QStringLiteral("^\\([a-z]+\\)$"));
        QStringList units;
        for (const QString& word : table)
            if (unit.match(word).hasMatch() && word != QLatin1String("(kg)") && word != QLatin1String("(kg/m)"))
                units << word;
        EXPECT_EQ(units, QStringList({c.unit, c.unit})) << "the length column's caption and its total's";
        // A longer unit widens the table so that no caption runs through its lines.
        const QStringList scaleNote{QStringLiteral("reduced"), QStringLiteral("scale"), QStringLiteral("factor")};
        for (const PrintedColumnLine& line : printedColumnLines(folder.filePath("totals.pdf"), title->page))
            for (const PrintedWord& word : words)
                if (word.page == title->page && word.top >= title->top && !scaleNote.contains(word.text) &&
                    line.crosses(word))
                    ADD_FAILURE() << "a column line at " << line.x << " crosses " << word.text.toStdString();
    }
    delete plugin;
}

// The spacer table set its counts right-aligned in columns of their settings' widths: counts of 25 million spacers ran
// over the line before them, and a type's name longer than its column into the counts. Each column is as wide as
// its widest text needs, and the columns after it move right.
TEST_F(SummaryTablesInTheBrowser, SpacerCountsAndNamesWiderThanTheirColumnsWidenThem) {
    useShippedProfile();
    std::string bars = "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n";
    for (int line = 0; line < 250; ++line)
        bars += "A S" + std::to_string(line) + " 100000 DS25 0.0125\nA T" + std::to_string(line) +
                " 100000 FIBRE-CONCRETE-BLOCK-30 0.02\n";
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    const std::vector<PrintedWord> words = printedSummary(*plugin, bars, "spacers");
    delete plugin;
    const auto count = std::ranges::find_if(words, [](const PrintedWord& word) { return word.text == "25000000"; });
    ASSERT_NE(count, words.end()) << "the spacers are counted";
    ASSERT_TRUE(std::ranges::any_of(words, [&](const PrintedWord& word) {
        return word.page == count->page && word.text == "FIBRE-CONCRETE-BLOCK-30";
    })) << "the long type's name is printed";
    const std::vector<PrintedColumnLine> lines = printedColumnLines(folder.filePath("totals.pdf"), count->page);
    ASSERT_GE(lines.size(), 6u) << "the table's column lines";
    for (const PrintedWord& word : words)
        for (const PrintedColumnLine& line : lines)
            if (word.page == count->page && line.crosses(word))
                ADD_FAILURE() << "a column line at " << line.x << " crosses " << word.text.toStdString();
}

// The summary bending list and the weight table widened their columns for their numbers but not for their captions:
// in German the diameter column's "Durch-", "messer" ran through its lines into "Gewicht" beside it, and the weight
// table's "durchmesser" through its column's line and the frame. A column is as wide as its captions need too.
TEST_F(SummaryTablesInTheBrowser, CaptionsWiderThanTheirColumnsWidenThem) {
    useShippedProfile();
    QVX_KoltGlobals::instance()->language = QStringLiteral("deutsch");
    setCurrentStringTable(KoltStringTable::load(koltLibraryPath(0)));  // the German texts
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    const std::vector<PrintedWord> words =
        printedSummary(*plugin, "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\n", "german", true);
    delete plugin;
    const auto diameter = std::ranges::find_if(words, [](const PrintedWord& word) { return word.text == "Durch-"; });
    ASSERT_NE(diameter, words.end()) << "the summary bending list is printed in German";
    const auto onPage = [&](const char* text) {
        return std::ranges::any_of(words, [&](const PrintedWord& word) {
            return word.page == diameter->page && word.text == QString::fromUtf8(text);
        });
    };
    EXPECT_TRUE(onPage("messer") && onPage("durchmesser")) << "both tables' diameter captions, each a word of its own";
    const QStringList scaleNote{QStringLiteral("reduced"), QStringLiteral("scale"), QStringLiteral("factor")};
    const std::vector<PrintedColumnLine> lines = printedColumnLines(folder.filePath("totals.pdf"), diameter->page);
    for (const PrintedWord& word : words)
        if (word.page == diameter->page && !scaleNote.contains(word.text))
            for (const PrintedColumnLine& line : lines)
                if (line.crosses(word))
                    ADD_FAILURE() << "a column line at " << line.x << " crosses " << word.text.toStdString();
}

// With narrow column settings the spacer table widened its columns for their own captions and rows, but its "Comment"
// stood outside the frame and the captions over two columns, "Supporting stirrup" in German the longest, ran
// through their lines. Every caption stands inside the frame, between the lines beside it.
TEST_F(SummaryTablesInTheBrowser, SpacerCaptionsStandBetweenTheirLines) {
    useShippedProfile();
    const QString summary = QStringLiteral("SummeBiegeListe/SummaryBendingList");
    std::vector<QStringList> narrow;
    for (const char* key : {"Space_ABStueckzahl/Space_ABNumberOfPieces", "Space_AbTyp", "Space_AbHoehe/Space_AbHeigth",
                            "Space_AbBemerkung/Space_AbComment"})
        narrow.push_back({summary, QString::fromLatin1(key), QStringLiteral("10")});
    const struct {
        const char* language;
        int slot;
        QStringList captions;
    } cases[] = {
        {"english", 1, {"Spacer", "Supporting", "stirrup", "Comment", "Type", "Number", "Height", "cm"}},
        {"deutsch", 0, {"Abstandhalter", "Unterstützungsbügel", "Bemerkung", "Typ", "Anzahl", "Höhe", "cm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A profile of each language's own, as its settings keep the language chosen last.
        const QString profile = QStringLiteral("profile-%1").arg(c.language);
        QDir(folder.path()).mkpath(profile);
        QVX_KoltGlobals::instance()->localDataFolder = folder.filePath(profile) + QLatin1Char('/');
        QVX_KoltGlobals::instance()->moduleIni = folder.filePath(profile + QStringLiteral("/KOLT.INI"));
        QVX_KoltGlobals::instance()->language = QString::fromLatin1(c.language);
        setCurrentStringTable(KoltStringTable::load(koltLibraryPath(c.slot)));
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        const std::vector<PrintedWord> words =
            printedSummary(*plugin, "P 1 4 12 3.00\nA S1 40 DS25 0.0125\n", "spacer_captions", false, narrow);
        delete plugin;
        // The table's captions are the lowest of their words: the spacer list above it and the summary bending list
        // use some of them too.
        const auto lowest = [&](const QString& text) {
            const PrintedWord* found = nullptr;
            for (const PrintedWord& word : words)
                if (word.text == text &&
                    (!found || word.page > found->page || (word.page == found->page && word.top > found->top)))
                    found = &word;
            return found;
        };
        const PrintedWord* type = lowest(c.captions[c.captions.size() - 4]);
        ASSERT_NE(type, nullptr) << "the spacer table is printed";
        const std::vector<PrintedColumnLine> lines = printedColumnLines(folder.filePath("totals.pdf"), type->page);
        for (const QString& caption : c.captions) {
            const PrintedWord* word = lowest(caption);
            ASSERT_TRUE(word && word->page == type->page) << caption.toStdString() << " is a word of its own";
            const double middle = (word->top + word->bottom) / 2;
            std::vector<double> beside;
            for (const PrintedColumnLine& line : lines) {
                if (line.top > middle || line.bottom < middle)
                    continue;
                EXPECT_FALSE(line.crosses(*word)) << "a line at " << line.x << " crosses " << caption.toStdString();
                beside.push_back(line.x);
            }
            // The outermost lines are the picture's frame around the table.
            std::ranges::sort(beside);
            ASSERT_GE(beside.size(), 2u);
            const bool left =
                std::any_of(beside.begin() + 1, beside.end() - 1, [&](double x) { return x <= word->left; });
            const bool right =
                std::any_of(beside.begin() + 1, beside.end() - 1, [&](double x) { return x >= word->right; });
            EXPECT_TRUE(left && right) << caption.toStdString() << " stands outside the frame";
        }
    }
}

// A weight table narrower than its title, at narrow column settings or under a title of the user's own, printed the
// title through its frame. The table widens until its title stands inside the frame.
TEST_F(SummaryTablesInTheBrowser, TheWeightTableHoldsItsTitleInsideItsFrame) {
    useShippedProfile();
    const QString layout = QStringLiteral("SummeBiegeListe2/SummaryBendingList2");
    const std::vector<QStringList> settings{{layout, "Diameter", " 1   10"},
                                            {layout, "DiaWeight", " 2   10"},
                                            {layout, "Length", " 3   10"},
                                            {layout, "Weight", " 4   10"},
                                            {layout, "000", "\"Bar steel of the west abutment by diameter\""}};
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    // The list's texts are read as it opens, so the title written the first time shows the second.
    printedSummary(*plugin, "N4S DIN\nP 1 4 12 3.00\n", QStringLiteral("weight_title"), true, settings);
    const std::vector<PrintedWord> words =
        printedSummary(*plugin, "N4S DIN\nP 1 4 12 3.00\n", QStringLiteral("weight_title"), true);
    delete plugin;
    const auto first = std::ranges::find(words, QStringLiteral("abutment"), &PrintedWord::text);
    ASSERT_NE(first, words.end()) << "the weight table is printed with its own title";
    std::vector<PrintedWord> title;
    for (const PrintedWord& word : words)
        if (word.page == first->page && std::abs(word.top - first->top) < 1)
            title.push_back(word);
    EXPECT_GE(title.size(), 8u) << "the title's words and the grade";
    for (const PrintedColumnLine& line : printedColumnLines(folder.filePath("totals.pdf"), first->page))
        for (const PrintedWord& word : title)
            EXPECT_FALSE(line.crosses(word)) << "a line at " << line.x << " crosses " << word.text.toStdString();
}

// A summary bending list under a title of the user's own wider than its columns printed the title through both sides
// of its frame, at the shipped widths and at narrow ones. The table widens until its title stands inside the frame.
TEST_F(SummaryTablesInTheBrowser, TheSummaryBendingListHoldsItsTitleInsideItsFrame) {
    useShippedProfile();
    const QString layout = QStringLiteral("SummeBiegeListe/SummaryBendingList");
    const QString title = QStringLiteral("\"Reinforcement of the west abutment, axes 1 to 14, with its wing walls\"");
    const std::vector<QStringList> narrow{{layout, "Space_Anzahl/Space_Number", "10"},
                                          {layout, "Space_Laenge/Space_Length", "10"},
                                          {layout, "Space_Gewicht/Space_Weight", "10"},
                                          {layout, "Space_MeterGewicht/Space_MetreWeight", "10"},
                                          {layout, "Space_Durchmesser/Space_Diameter", "10"}};
    for (const bool narrowColumns : {false, true}) {
        SCOPED_TRACE(narrowColumns ? "columns of 10" : "shipped columns");
        std::vector<QStringList> settings{{layout, "000", title}};
        if (narrowColumns)
            settings.insert(settings.end(), narrow.begin(), narrow.end());
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        const char bars[] = "N4S DIN\nP 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\n";
        // The list's texts are read as it opens, so the title written the first time shows the second.
        printedSummary(*plugin, bars, QStringLiteral("summary_title"), false, settings);
        const std::vector<PrintedWord> words = printedSummary(*plugin, bars, QStringLiteral("summary_title"));
        delete plugin;
        const auto first = std::ranges::find(words, QStringLiteral("abutment,"), &PrintedWord::text);
        ASSERT_NE(first, words.end()) << "the summary bending list is printed with its own title";
        std::vector<PrintedWord> heading;
        for (const PrintedWord& word : words)
            if (word.page == first->page && std::abs(word.top - first->top) < 1)
                heading.push_back(word);
        EXPECT_GE(heading.size(), 15u) << "the title's words and the grade";
        for (const PrintedColumnLine& line : printedColumnLines(folder.filePath("totals.pdf"), first->page))
            for (const PrintedWord& word : heading)
                EXPECT_FALSE(line.crosses(word)) << "a line at " << line.x << " crosses " << word.text.toStdString();
    }
}

}  // namespace

// A summary table wide enough for the browser to turn it was fitted to the whole page height, so it never fitted below
// the page head printed above it: at column widths of 400 and 900 each grade's head ("Title", "Plan No.", "Date")
// stood alone on a page and its table followed on the next. The weight table printed without the summary bending
// list did the same with wide columns.
TEST_F(SummaryTablesInTheBrowser, TablesTurnedToFitStandBelowTheirPageHead) {
    useShippedProfile();
    const QString summary = QStringLiteral("SummeBiegeListe/SummaryBendingList");
    const char* const widthKeys[] = {"Space_Anzahl/Space_Number",
                                     "Space_Laenge/Space_Length",
                                     "Space_Gewicht/Space_Weight",
                                     "Space_MeterGewicht/Space_MetreWeight",
                                     "Space_Durchmesser/Space_Diameter",
                                     "Space_ABStueckzahl/Space_ABNumberOfPieces",
                                     "Space_AbTyp",
                                     "Space_AbLaenge/Space_AbLength"};
    // The words of the running head and of the page head the module prints above a table.
    const QStringList head = QStringLiteral("Page 02.01.2027 Quorvex 2026 KOLT Reinforcement schedule Project: Widerlager "
                                            "Nord Project data / 4711-W Title : Plan No. Date 29.12.2026")
                                 .split(QLatin1Char(' '));
    const struct {
        const char* what;
        bool summaryList;
        int width;
    } cases[] = {{"summary bending list at 400", true, 400},
                 {"summary bending list at 900", true, 900},
                 {"weight table alone at 900", false, 900}};
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString list = writeList("wide.klt", twoGrades);
        ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
        CKoltDoc* opened = CKoltDoc::getDocument(list, false);
        ASSERT_NE(opened, nullptr);
        for (const char* key : widthKeys)
            writeIniString(summary, key, QString::number(c.width), opened->m_strLanguageFile);
        opened->ReadOptions();
        for (SPALTE& column : opened->m_Layouts[int(LayoutTable::summary2)].columns)
            column.m_Breite = c.width;
        koltModuleOptions().g_SummeBiegeListe = c.summaryList ? 1 : 0;
        koltModuleOptions().g_SummeBiegeListe2 = c.summaryList ? 0 : 1;
        opened->m_Options.m_Biegeliste = 0;
        ASSERT_TRUE(opened->RebuildReport());
        const std::vector<PrintedWord> words =
            printedReportWords(folder.filePath("wide.rpq"), folder.filePath("wide.pdf"), QString::fromLatin1(c.what));
        plugin->closeFile(list);
        std::set<int> pages, pagesWithMore, tablePages, headPages;
        for (const PrintedWord& word : words) {
            pages.insert(word.page);
            if (!head.contains(word.text) && word.text.toInt() != word.page)
                pagesWithMore.insert(word.page);
            if (word.text == QLatin1String("Summary"))
                tablePages.insert(word.page);
            if (word.text == QLatin1String("Title"))
                headPages.insert(word.page);
        }
        EXPECT_EQ(pagesWithMore, pages) << "no page holds only the page head";
        EXPECT_EQ(tablePages.size(), 2u) << "a table for each grade";
        for (const int page : tablePages)
            EXPECT_TRUE(headPages.count(page)) << "the table of page " << page << " stands below its page head";
    }
    delete plugin;
}

// A grade named apart from the grade its bars were read with, as bars over a length are, lists no bar type in the
// summary tables. Their page head was printed all the same and stood alone on its page, once for each table.
TEST_F(SummaryTablesInTheBrowser, AGradeWithoutSummaryTablesLeavesNoPageHeadAlone) {
    useShippedProfile();
    const QStringList head = QStringLiteral(
                                 "Page 02.01.2027 Quorvex 2026 KOLT Reinforcement schedule Project: Widerlager "
                                 "Nord Project data / 4711-W Title : Plan No. Date 29.12.2026")
                                 .split(QLatin1Char(' '));
    const std::string bars = "PROJ Widerlager Nord\nPLNR 4711-W\nDAT 29.12.2026\nP 1 4 12 3.00\nP 2 2 16 14.00\n";
    for (const bool weightTable : {false, true}) {
        SCOPED_TRACE(weightTable);
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        // Bars over 12 m form a grade of their own as the list is read.
        const QString list = writeList("long.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 1 12 1.00\n");
        ASSERT_TRUE(plugin->openFile(list));
        writeIniString(QStringLiteral("Optionen/Options"), QStringLiteral("Ueberlaenge/OverLenght"),
                       QStringLiteral("12"), CKoltDoc::getDocument(list, false)->m_strLanguageFile);
        plugin->closeFile(list);
        const std::vector<PrintedWord> words = printedSummary(*plugin, bars, QStringLiteral("apart"), weightTable);
        delete plugin;
        std::set<int> pages, pagesWithMore;
        QStringList summaries;
        for (const PrintedWord& word : words) {
            pages.insert(word.page);
            if (!head.contains(word.text) && word.text.toInt() != word.page)
                pagesWithMore.insert(word.page);
            if (word.text == QLatin1String(">12m"))
                summaries << QString::number(word.page);
        }
        ASSERT_FALSE(summaries.isEmpty()) << "the long bars' schedule";
        EXPECT_EQ(pagesWithMore, pages) << "no page holds only the page head";
    }
}

// The summary bending list of the unprocessed bars of a grade lists the bar types of that grade, and showed beside its
// own 12 mm bars the 20 mm bars of the grade's bent bars, 42.978 kg, which their own schedule had left in the sums:
// "Total amount 53.634" under a grade of 4 x 3.00 m of 12 mm at 0.888 kg/m, 10.656 kg.
TEST_F(SummaryTablesInTheBrowser, TheUnprocessedBarsSummaryShowsOnlyItsOwnBars) {
    useShippedProfile();
    const std::string bars =
        "PROJ Widerlager Nord\nP 1 6 20 2.90\nBGFM A1 2 - 2.50 0 0 0 0 0.20 0.20\n"
        "P 2 4 12 3.00\nBGFM 00 - - 3.00\n";
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    // The grades of bent and of unprocessed bars are named as the list is read.
    const QString list = writeList("marked.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 1 12 1.00\n");
    ASSERT_TRUE(plugin->openFile(list));
    const QString languageFile = CKoltDoc::getDocument(list, false)->m_strLanguageFile;
    plugin->closeFile(list);
    const QString options = QStringLiteral("Optionen/Options");
    writeIniString(options, QStringLiteral("TextBearbeiteteEisen/TextBentBars"), QStringLiteral(" B"), languageFile);
    writeIniString(options, QStringLiteral("TextNichtBearbeiteteEisen/TextNonBentBars"), QStringLiteral(" U"),
                   languageFile);
    const std::vector<PrintedWord> words = printedSummary(*plugin, bars, QStringLiteral("marked"));
    delete plugin;
    QStringList numbers;
    for (const PrintedWord& word : words)
        numbers << word.text;
    EXPECT_TRUE(numbers.contains(QStringLiteral("10.656")));
    EXPECT_FALSE(numbers.contains(QStringLiteral("53.634"))) << numbers.join(' ').toStdString();
    EXPECT_EQ(numbers.count(QStringLiteral("42.978")), 2) << "the bent bars' schedule only";
}

// A weight table printed after a turned summary bending list was declared small enough for the room the module
// reckoned below the summary's rows: so small that the browser no longer turned it, and it stood upright across the
// page's width at 0.75 of its size (four columns of 60 mm) and at 0.51 (of 90 mm). Turned, it stands in the 231 mm
// below the next page's head at 0.96 and 0.64. Its title's letters show the scale, against a table of narrow columns
// that stands whole and upright.
TEST_F(SummaryTablesInTheBrowser, AWeightTableAfterATurnedSummaryListStaysTurned) {
    useShippedProfile();
    const struct {
        int width;          ///< of each column, tenths of a millimetre
        double leastScale;  ///< of the turned table's letters
    } cases[] = {{150, 1}, {600, 0.95}, {900, 0.6}};
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    double wholeHeight = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString list = writeList("both.klt", twoGrades);
        ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
        CKoltDoc* opened = CKoltDoc::getDocument(list, false);
        ASSERT_NE(opened, nullptr);
        for (int& width : koltModuleOptions().summaryWidths)
            width = c.width;
        for (SPALTE& column : opened->m_Layouts[int(LayoutTable::summary2)].columns)
            column.m_Breite = c.width;
        koltModuleOptions().g_SummeBiegeListe = 1;
        koltModuleOptions().g_SummeBiegeListe2 = 1;
        opened->m_Options.m_Biegeliste = 0;
        ASSERT_TRUE(opened->RebuildReport());
        const std::vector<PrintedWord> words = printedReportWords(
            folder.filePath("both.rpq"), folder.filePath("both.pdf"), QStringLiteral("both%1").arg(c.width));
        plugin->closeFile(list);
        // The first grade's weight table is titled "Reinforcement Summary", the running head "Reinforcement schedule".
        const PrintedWord* title = nullptr;
        for (std::size_t at = 0; at + 1 < words.size() && !title; ++at)
            if (words[at].text == QLatin1String("Reinforcement") && words[at + 1].text == QLatin1String("Summary"))
                title = &words[at + 1];
        ASSERT_NE(title, nullptr);
        const double across = title->right - title->left, down = title->bottom - title->top;
        if (c.width == cases[0].width) {
            EXPECT_GT(across, down) << "narrow columns stand upright";
            wholeHeight = down;
            continue;
        }
        EXPECT_GT(down, across) << "the table stands turned";
        EXPECT_GE(across, c.leastScale * wholeHeight) << "letters at the scale at which the table fills the room";
    }
    delete plugin;
}

// The remarks of a list ("TXA") print below the page head, but the room reckoned for a turned summary table left
// their lines out: with six of them the table did not fit below them and followed on the next page, the head and the
// remarks alone on theirs.
TEST_F(SummaryTablesInTheBrowser, ATurnedTableStandsBelowTheRemarksUnderItsPageHead) {
    useShippedProfile();
    const struct {
        const char* remarks;
        int width;
    } cases[] = {{"TXA First remark\n", 900},
                 {"TXA First\nTXA Second\nTXA Third\nTXA Fourth\nTXA Fifth\nTXA Sixth\n", 400},
                 {"TXA First\nTXA Second\nTXA Third\nTXA Fourth\nTXA Fifth\nTXA Sixth\n", 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remarks) + std::to_string(c.width));
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        const QString width = QString::number(c.width);
        const std::vector<PrintedWord> words = printedSummary(
            *plugin, std::string(c.remarks) + "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\n",
            QStringLiteral("remarks") + width, false,
            {{"SummeBiegeListe/SummaryBendingList", "Space_Anzahl/Space_Number", width},
             {"SummeBiegeListe/SummaryBendingList", "Space_Laenge/Space_Length", width},
             {"SummeBiegeListe/SummaryBendingList", "Space_Gewicht/Space_Weight", width}});
        delete plugin;
        int remarksPage = 0, tablePage = 0;
        for (const PrintedWord& word : words) {
            if (word.text == QLatin1String("First"))
                remarksPage = word.page;
            if (word.text == QLatin1String("machined"))
                tablePage = word.page;
        }
        ASSERT_GT(remarksPage, 0);
        EXPECT_EQ(tablePage, remarksPage) << "the table stands below the remarks";
    }
}

// A weight table that fills its page after a turned summary bending list stands within the page's margins. The pages
// were printed from the browser's page as it measures it on a screen of 96 dots an inch, where the screen that
// painted them had another count: every line stood lower than the browser placed it, and this table printed its
// frame and its "reduced scale factor" note at the paper's foot (841 of 842 pt).
TEST_F(SummaryTablesInTheBrowser, ATableThatFillsItsPagePrintsWithinThePaperMargin) {
    useShippedProfile();
    constexpr double margin = 10 * 72 / 25.4;  // of the shipped page layout, at every edge, in points
    constexpr double paperHeight = 842;        // A4, points
    const std::vector<PrintedWord> words = printedWideSummary(QStringLiteral("fills"), true);
    ASSERT_TRUE(std::ranges::any_of(words, [](const PrintedWord& word) { return word.text == "(kg/m)"; }))
        << "the weight tables are printed";
    for (const PrintedWord& word : words)
        EXPECT_LE(word.bottom, paperHeight - margin) << word.text.toStdString() << " on page " << word.page;
}

// A summary bending list or weight table too wide for its page is drawn reduced, and the browser names the scale at
// the table's foot: the note stands clear of the table's own words, on every page that has one.
TEST_F(SummaryTablesInTheBrowser, TheNoteOfAReducedTableStandsClearOfTheTablesWords) {
    useShippedProfile();
    for (const bool weightTable : {false, true}) {
        SCOPED_TRACE(weightTable);
        const QString name = QStringLiteral("reduced%1").arg(weightTable);
        expectScaleNotesApart(folder.filePath(name + ".pdf"), printedWideSummary(name, weightTable));
    }
}

// The browser lays the pages out on the printer's paper. With a landscape or A3 page layout in the defaults file the
// lists were reckoned on that paper instead: each summary bending list, weight table and bending list was fitted to
// a page that the browser did not print, and followed on the page after its page head, which stood alone.
TEST_F(SummaryTablesInTheBrowser, ListsFillThePrintersPaperWhateverPaperThePageLayoutNames) {
    useShippedProfile();
    // The words of the running head and of the page head the module prints above a table.
    const QStringList head = QStringLiteral("Page 02.01.2027 Quorvex 2026 KOLT Reinforcement schedule Project: Widerlager "
                                            "Nord Project data / 4711-W Title : Plan No. Date 29.12.2026")
                                 .split(QLatin1Char(' '));
    for (const char* paper : {"PaperWidth=297\nPaperHeight=210\n", "PaperWidth=297\nPaperHeight=420\n"}) {
        SCOPED_TRACE(paper);
        CloseQuorvexDef();
        GetQuorvex()->setProjectFolder(folder.path());
        QFile defaults(folder.filePath("quorvex.def"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(QByteArray("[PageLayout]\n") + paper);
        defaults.close();
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        const QString list = writeList("paper.klt", twoGrades);
        ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
        CKoltDoc* opened = CKoltDoc::getDocument(list, false);
        ASSERT_NE(opened, nullptr);
        koltModuleOptions().g_SummeBiegeListe = 1;
        koltModuleOptions().g_SummeBiegeListe2 = 1;
        ASSERT_TRUE(opened->RebuildReport());
        const std::vector<PrintedWord> words =
            printedReportWords(folder.filePath("paper.rpq"), folder.filePath("paper.pdf"), QStringLiteral("paper"));
        plugin->closeFile(list);
        delete plugin;
        std::set<int> pages, pagesWithMore;
        for (const PrintedWord& word : words) {
            pages.insert(word.page);
            if (!head.contains(word.text) && word.text.toInt() != word.page)
                pagesWithMore.insert(word.page);
        }
        EXPECT_EQ(pagesWithMore, pages) << "no page holds only the page head";
    }
    CloseQuorvexDef();
    GetQuorvex()->setProjectFolder(QString());
}
