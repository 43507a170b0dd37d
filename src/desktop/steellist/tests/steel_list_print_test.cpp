#include <gtest/gtest.h>

#include <QRegularExpression>

#include "print/print_calls.h"
#include "print_fixture.h"
#include "qvx/q/program.h"

namespace {

using PrintedSteelList = PrintedListTest;

TEST_F(PrintedSteelList, PrintsEveryListOfTheSteelList) {
    ASSERT_TRUE(
        readList("PROJ Bridge\nPLNR 17\nP 1 4 12 6.25\nP 2 10 16 2.3456\nM A 2 Q188A 6.00 2.30\n"
                 "A S1 4 DS25 0.0125\nA S2 3 DS25 0.0125\nEBT E1 12.5 Stk Anchor Steel\nEBT E2 12 Stk Plate Steel\n"));
    document.m_Options.m_DruckformStab = 3;
    document.m_Options.m_DruckformMatte = 3;
    document.m_Options.m_NeueSeiteML = 0;
    EXPECT_EQ(document.PrintSteelList(), 1);
    const QString shown = lines.join('\n');
    SCOPED_TRACE(shown.toStdString());
    EXPECT_EQ(qvx_q_get_param(910), 1);
    EXPECT_TRUE(QString::fromStdString(qvx::q::program_text(2000)).endsWith(" / 17"));
    EXPECT_EQ(linesWith("Title").size(), 1);
    EXPECT_TRUE(linesWith("Title").front().endsWith(": Bridge"));
    EXPECT_TRUE(linesWith("Total weight (kg)").front().endsWith("59.330"));
    EXPECT_FALSE(linesWith("83.352").isEmpty());
    // 7 spacers of 0.0125 kg: the sum as printed.
    EXPECT_DOUBLE_EQ(document.m_SpacerWeight, 0.088);
    int spacers = 0;
    for (const ABST_TYP& type : document.m_SpacerTypes)
        spacers += type.m_Anzahl;
    EXPECT_EQ(spacers, 7);
    ASSERT_EQ(linesWith("Anchor").size(), 1);
    EXPECT_TRUE(linesWith("Anchor").front().contains(" 12.5  ")) << linesWith("Anchor").front().toStdString();
    EXPECT_TRUE(linesWith("Plate").front().contains("   12  ")) << linesWith("Plate").front().toStdString();
    EXPECT_EQ(document.m_Output.channelA, 0);
}

// Weights per piece are single-precision numbers, and 0.0155 and 0.0145 kg lie a hair below their decimals there: the
// spacer list printed them as 0.015 and 0.014, and 3 spacers of 0.0155 kg as 0.046, where a hand rounds each half up.
TEST_F(PrintedSteelList, SpacerWeightsOnAHalfRoundUpAsWorkedOutByHand) {
    ASSERT_TRUE(readList("P 1 1 12 6.25\nA S1 1 DS25 0.0155\nA S2 3 DS25 0.0155\nA S3 1 DS25 0.0145\n"));
    // Unprinted, each line weighs its grams: 0.016 + 0.047 + 0.015.
    EXPECT_DOUBLE_EQ(document.m_SpacerWeight, 0.078);
    document.m_Options.m_NeueSeiteML = 0;
    document.PrintSteelList();
    SCOPED_TRACE(lines.join('\n').toStdString());
    const auto row = [&](const char* mark) { return linesWith(mark).value(0).simplified(); };
    EXPECT_EQ(row("S1 "), "S1 1 DS25 0.016 0.016");
    EXPECT_EQ(row("S2 "), "S2 3 DS25 0.016 0.047");
    EXPECT_EQ(row("S3 "), "S3 1 DS25 0.015 0.015");
    // The sum of 0.0155 + 0.0465 + 0.0145 kg.
    EXPECT_DOUBLE_EQ(document.m_SpacerWeight, 0.077);
}

TEST_F(PrintedSteelList, EveryReportStartsTheBarTypeSumsAtZero) {
    ASSERT_TRUE(readList("P 1 4 12 6.25\nP 2 10 16 2.3456\n"));
    document.m_Options.m_DruckformStab = 3;
    document.PrintSteelList();
    ASSERT_GT(document.m_BarTypes.at(0).m_LaengeGerade, 0);
    // Without the bar schedule the next report leaves every table sum at zero.
    document.m_Options.m_Stahlliste = 0;
    document.PrintSteelList();
    for (const STAB_TYP& type : document.m_BarTypes) {
        EXPECT_EQ(type.m_LaengeGerade + type.m_LaengeGebogen, 0);
        EXPECT_EQ(type.m_AnzahlGerade + type.m_AnzahlGebogen + type.m_PositionenGerade + type.m_PositionenGebogen, 0);
        EXPECT_EQ(type.m_SummeLaenge, 0);
    }
}

TEST_F(PrintedSteelList, OwnHeadLinesLeaveOneEmptyLineWhenTheListHasNone) {
    ASSERT_TRUE(readList("PROJ Bridge\nPLNR 17\n"));
    document.m_Options.m_KopfZeile = 1;
    qvx::q::set_program_text(2000, "left from another report");
    document.PrintSteelList();
    EXPECT_EQ(qvx_q_get_param(910), 1);
    EXPECT_EQ(qvx::q::program_text(2000), "");
    EXPECT_TRUE(document.m_HeadLines.isEmpty());
}

// The running head comes first and every head line of the list follows it, on each report alike.
TEST_F(PrintedSteelList, TheRunningHeadGoesBeforeEveryHeadLineOfTheList) {
    ASSERT_TRUE(readList("PROJ Bridge\nPLNR 17\nKOPF Slab over ground floor\nKOPF Part D1\n"));
    for (int report = 1; report <= 2; ++report) {
        SCOPED_TRACE(report);
        document.PrintSteelList();
        ASSERT_EQ(qvx_q_get_param(910), 3);
        EXPECT_TRUE(QString::fromStdString(qvx::q::program_text(2000)).startsWith("Project: "));
        EXPECT_TRUE(QString::fromStdString(qvx::q::program_text(2000)).endsWith(" / 17"));
        EXPECT_EQ(qvx::q::program_text(2001), "Slab over ground floor");
        EXPECT_EQ(qvx::q::program_text(2002), "Part D1");
    }
    EXPECT_EQ(document.m_HeadLines, (QStringList{"Slab over ground floor", "Part D1"}));
}

TEST_F(PrintedSteelList, MountPartCaptionsStandOverTheirColumnsAlsoOnANarrowLine) {
    ASSERT_TRUE(readList("EBT E1 8 Stk Anker_%%c16 Stahl_S235 '' E1-H P-7\n"));
    for (const int characters : {100, 80, 79}) {
        SCOPED_TRACE(characters);
        lines.clear();
        koltPage().g_CharsPerLine = characters;
        document.PrintMountParts(1, document.m_MountParts);
        const QStringList captions = linesWith("Term");
        const QStringList rows = linesWith("Stahl S235");
        ASSERT_EQ(captions.size(), 1) << lines.join('\n').toStdString();
        ASSERT_EQ(rows.size(), 1) << lines.join('\n').toStdString();
        SCOPED_TRACE((captions[0] + '\n' + rows[0]).toStdString());
        EXPECT_EQ(rows[0].indexOf("Anker"), captions[0].indexOf("Term"));
        EXPECT_EQ(rows[0].indexOf("Stahl"), captions[0].indexOf("Materail"));
        EXPECT_EQ(rows[0].indexOf("P-7"), captions[0].indexOf("Ordernumber"));
        // Nothing runs past the line, where the page would cut the order number and its caption off.
        EXPECT_LE(captions[0].trimmed().size(), characters);
        EXPECT_LE(rows[0].trimmed().size(), characters);
        // A rebuilt report lays the list out alike.
        const QStringList first = lines;
        lines.clear();
        document.PrintMountParts(1, document.m_MountParts);
        EXPECT_EQ(lines, first);
    }
}

TEST_F(PrintedSteelList, AMountPartTermLongerThanItsRowGoesOnBelowIt) {
    const QString term = QString("Ankerschiene_") + QString(43, 'x') + "_ENDE";
    ASSERT_TRUE(readList("EBT E1 8 Stk " + term + " S235\n"));
    koltPage().g_CharsPerLine = 200;
    document.PrintMountParts(1, document.m_MountParts);
    const QString shown = lines.join('\n');
    EXPECT_TRUE(shown.contains("ENDE")) << shown.toStdString();
    EXPECT_EQ(shown.count('x'), 43) << shown.toStdString();
}

TEST_F(PrintedSteelList, AnEmptyListGetsItsPageHead) {
    ASSERT_TRUE(readList("PROJ Bridge\n"));
    document.PrintSteelList();
    EXPECT_EQ(lines.filter("Title").size(), 1) << lines.join('\n').toStdString();
}

TEST_F(PrintedSteelList, TheLabelsAreAsWideAsTheLongestPrinted) {
    ASSERT_TRUE(readList("PLNR 17\nDAT 2026-12-29\n"));
    document.PrintPageHead();
    EXPECT_EQ(lines.filter("17").size(), 1);
    EXPECT_TRUE(lines.contains("Plan No. : 17 ")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Date     : 2026-12-29")) << lines.join('\n').toStdString();
}

TEST_F(PrintedSteelList, GradesWithAdditionsListTheirConnectingElementsUnderTheirCaptions) {
    ASSERT_TRUE(readList("P 1 2 12 3 '' B500@V\nVERB A G Coupler C1 ON-17\nVERB E G Coupler C1 ON-17\n"));
    document.m_Options.m_DruckformStab = 3;
    document.PrintSteelList();
    const QString shown = lines.join('\n');
    const QStringList rows = linesWith("Coupler");
    ASSERT_EQ(rows.size(), 1) << shown.toStdString();
    const QString& row = rows[0];
    EXPECT_TRUE(row.contains(" 4  G_12")) << row.toStdString();
    EXPECT_TRUE(row.endsWith("ON-17"));
    EXPECT_EQ(linesWith("G = Thread").size(), 1) << shown.toStdString();

    const QStringList captions = linesWith("Ordernumber");
    ASSERT_EQ(captions.size(), 1) << shown.toStdString();
    const QString& caption = captions[0];
    SCOPED_TRACE((caption + '\n' + row).toStdString());
    EXPECT_LT(caption.indexOf("Type"), caption.indexOf("Text"));
    EXPECT_LT(caption.indexOf("Text"), caption.indexOf("Material"));
    EXPECT_EQ(row.indexOf("G_12"), caption.indexOf("Type"));
    EXPECT_EQ(row.indexOf("Coupler"), caption.indexOf("Text"));
    EXPECT_EQ(row.indexOf("C1"), caption.indexOf("Material"));
    EXPECT_EQ(row.indexOf("ON-17"), caption.indexOf("Ordernumber"));
}

// A grade with additions is titled with the words for them in place of its mark, and kept the marks after it out of
// the title: bars over 12 m with couplers printed under the very title of the short ones, two tables of one name.
TEST_F(PrintedSteelList, AGradeWithAdditionsKeepsTheMarksAfterThemInItsTitle) {
    ASSERT_TRUE(readList("P 1 2 12 3\nVERB A G Coupler C1 ON-17\nP 2 1 12 14\nVERB A G Coupler C1 ON-17\n"));
    document.m_Options.m_Ueberlaenge = 12;
    document.m_Options.m_UeberlaengeText = " >12m";
    document.MarkOverlengthPositions();
    document.m_Options.m_DruckformStab = 3;
    document.PrintSteelList();
    QStringList titles;
    for (const QString& line : linesWith("Steelgrade:"))
        titles << line.mid(line.indexOf("Steelgrade:")).simplified();
    titles.removeDuplicates();
    EXPECT_EQ(titles,
              QStringList({"Steelgrade: BST 500 SA with additions", "Steelgrade: BST 500 SA with additions >12m"}))
        << lines.join('\n').toStdString();
}

}  // namespace

// On lines of fewer than 38 characters, as A6 portrait (34) and A7 (24) give with the shipped margins, the page cut the
// single tables' summaries and totals at its edge without a word: 59.330 kg showed as "59.3". Every form of table says
// when a line of it passes the page's line, naming both widths; on a line that holds them all it says nothing.
TEST_F(PrintedSteelList, ALinePastThePageIsNamedInAMessage) {
    ASSERT_TRUE(readList("P 1 4 12 6.25\nP 2 10 16 2.3456\nM A 2 Q188A 6.00 2.30\n"));
    document.m_Options.m_NeueSeiteML = 0;
    for (const int form : {1, 2, 3})
        for (const int characters : {0, 24, 34, 38, 100}) {
            SCOPED_TRACE(testing::Message() << "form " << form << " on " << characters);
            document.m_Options.m_DruckformStab = form;
            document.m_Options.m_DruckformMatte = form;
            koltPage().g_CharsPerLine = characters;
            lines.clear();
            dialogs.messages.clear();
            document.PrintSteelList();
            SCOPED_TRACE(lines.join('\n').toStdString());
            // The shipped captions and titles take up to 47 characters, the column form's rows more.
            // A width of 0 is a page never measured, as in a list printed with no printer set up.
            const bool cut = characters > 0 && characters < 100;
            ASSERT_EQ(dialogs.messages.size(), cut ? 1 : 0) << dialogs.messages.join('|').toStdString();
            if (cut) {
                static const QRegularExpression widths(" hold (\\d+) characters.* needs (\\d+):");
                const QRegularExpressionMatch named = widths.match(dialogs.messages[0]);
                ASSERT_TRUE(named.hasMatch()) << dialogs.messages[0].toStdString();
                EXPECT_EQ(named.captured(1).toInt(), characters);
                EXPECT_GT(named.captured(2).toInt(), characters);
            } else {
                EXPECT_FALSE(linesWith("59.330").isEmpty());
                EXPECT_FALSE(linesWith("83.352").isEmpty());
            }
        }
}

// The count behind that message is the reach of the lines the page prints: a text placed at a column starts there
// (columns count from 1), and the running head lines, which the page prints atop each page, are lines of the list
// too. A running head of 120 characters was cut on a line of 100 without a word.
TEST_F(PrintedSteelList, TheLinesCountedAreTheLinesThePagePrints) {
    for (const int column : {0, 1, 2, 5}) {
        SCOPED_TRACE(column);
        lines.clear();
        kolt::startLineCount();
        kolt::prtText(column, QStringLiteral("abc"));
        kolt::endLine();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(kolt::widestLine(), lines[0].size()) << "'" << lines[0].toStdString() << "'";
    }
    // The page shows a text as its UTF-16 units without its markup: a character outside the basic plane takes two
    // columns, a tag none, and "<<" stands for one bracket.
    const QString wide = QString::fromUtf8("\xF0\x9D\x94\xB8");
    const struct {
        QString text;
        int columns;
    } shown[] = {{wide + "bc", 4},  {"a" + wide + wide + " ", 5}, {wide.repeated(5), 10},
                 {"<b>abc</b>", 3}, {"a<<b<red>c</red> ", 4},     {"a<x>", 4}};
    for (const auto& [text, columns] : shown) {
        SCOPED_TRACE(text.toStdString());
        lines.clear();
        kolt::startLineCount();
        kolt::prtText(1, text);
        kolt::endLine();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(kolt::widestLine(), columns);
    }
    const QString head(120, u'h');
    ASSERT_TRUE(readList("KOPF " + head + "\nP 1 4 12 6.25\n"));
    koltPage().g_CharsPerLine = 100;
    lines.clear();
    dialogs.messages.clear();
    document.PrintSteelList();
    ASSERT_FALSE(linesWith(head).isEmpty()) << "the running head is printed";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(" hold 100 characters, and the steel list needs 120:"))
        << dialogs.messages[0].toStdString();
}

// A dimension text is printed bold, between "<b>" and "</b>", which the page does not show. It was counted with
// them, so one that filled the page to within seven characters was said to be cut, and the page cut it that much
// short, or inside its closing tag, which then stood as text. It is counted and cut as the page shows it.
TEST_F(PrintedSteelList, ADimensionTextIsCountedAndCutAsThePageShowsIt) {
    constexpr int characters = 100;
    koltPage().g_CharsPerLine = characters;
    // Report production sets the line printer's width to the page's, as here.
    qvx_q_set_param(206, characters);
    ASSERT_TRUE(readList("P 1 4 12 6.25\n"));
    for (const int length : {characters - 6, characters, characters + 1, characters + 8}) {
        SCOPED_TRACE(length);
        const QString text = QString(length - 1, u'y') + u'Z';
        document.m_DimensionTexts.clear();
        ASSERT_TRUE(readList("DIMENSION '" + text + "'\n"));
        lines.clear();
        dialogs.messages.clear();
        document.PrintSteelList();
        const QStringList printed = linesWith("yyy");
        ASSERT_EQ(printed.size(), 1) << lines.join('\n').toStdString();
        const bool cut = length > characters;
        EXPECT_EQ(printed[0], "<b>" + text.left(characters) + "</b>");
        ASSERT_EQ(dialogs.messages.size(), cut ? 1 : 0) << dialogs.messages.join('|').toStdString();
        if (cut) {
            EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral(" and the steel list needs %1:").arg(length)))
                << dialogs.messages[0].toStdString();
        }
    }
    qvx_q_set_param(206, 0);
}

// The temporary line that titles and the project database's captions are read from is cut at whole characters: a
// character outside the basic plane at the limit was cut in half, and its first half went on into the title.
TEST_F(PrintedSteelList, TheTemporaryLineIsReadBackInWholeCharacters) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const auto& [before, read] : {std::pair{253, QString(253, u'a') + face}, {254, QString(254, u'a')}}) {
        SCOPED_TRACE(before);
        kolt::prtTempClear();
        kolt::prtTempText(0, QString(before, u'a') + face + u'z');
        EXPECT_EQ(kolt::prtTempGetLine(255), read);
    }
    kolt::prtTempClear();
}

// A mark may carry the report's markup, which the page does not show. Its cell was padded and the column widened
// by the raw text, so a row with a bold mark stood as many columns short as its tags are long, every figure after
// the mark under the caption before. Every table lays its marks out as the page shows them.
TEST_F(PrintedSteelList, AMarkWithMarkupKeepsItsRowsFiguresUnderTheirCaptions) {
    const QString bold = QStringLiteral("<b>B</b>");
    ASSERT_TRUE(readList("P " + bold + " 4 12 6.25\nP C 4 12 6.25\nM " + bold +
                         " 2 Q188A 6.00 2.30\nM C 2 Q188A 6.00 2.30\n" + "A " + bold +
                         " 4 DS25 0.0125\nA C 4 DS25 0.0125\nEBT " + bold + " 12 Stk Plate Steel\n" +
                         "EBT C 12 Stk Plate Steel\nP " + bold + "2 2 12 3 '' B500@V\nVERB A G Coupler C1 ON-17\n" +
                         "P C2 2 12 3 '' B500@V\nVERB A G Coupler C1 ON-17\n"));
    const auto unmarked = [](QString line) {
        return line.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    };
    for (const int form : {1, 2, 3}) {
        SCOPED_TRACE(form);
        document.m_Options.m_DruckformStab = form;
        document.m_Options.m_DruckformMatte = form;
        lines.clear();
        document.PrintSteelList();
        QStringList shown;
        for (const QString& line : lines)
            shown << unmarked(line);
        SCOPED_TRACE(shown.join('\n').toStdString());
        const QStringList rows = linesWith(bold);
        ASSERT_FALSE(rows.isEmpty());
        for (const QString& row : rows) {
            const QString twin = QString(row).replace(bold, QStringLiteral("C"));
            EXPECT_TRUE(shown.contains(unmarked(twin))) << "'" << row.toStdString() << "' has no twin";
        }
    }
}

// A mount part's unit, term and material and a free text are kept to a length, and that length was counted in the
// raw text: a bold unit "<b>Stk</b>" was cut inside its closing tag and the page showed "Stk</". The length counts
// what the page shows; the tags stay whole.
TEST_F(PrintedSteelList, TextsCutToTheirLengthKeepTheirMarkupWhole) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        QString line, printed;
    } cases[] = {
        {"EBT E1 12 <b>Stk</b> Plate Steel", "<b>Stk</b>"},
        {"EBT E2 12 <b>Stueck12345</b> Plate Steel", "<b>Stueck12</b>"},
        {"EBT E3 12 Stueck12345 Plate Steel", "Stueck12 "},
        {"EBT E4 12 <b>Stk" + face + face + face + "</b> Plate Steel", "<b>Stk" + face + face + "</b>"},
        {"EBT E5 12 Stk Plate <i>" + QString(30, u'm') + "</i>", "<i>" + QString(30, u'm') + "</i>"},
        // A term too long for its column goes on in a line of its own.
        {"EBT E6 12 Stk <u>" + QString(99, u'd') + "</u> Steel", "d</u>"},
        {"TXA <b>" + QString(71, u't') + "</b>", "<b>" + QString(71, u't') + "</b>"},
        {"TXA <red>" + QString(75, u'r') + "</red>", "<red>" + QString(71, u'r') + "</red>"},
    };
    for (const auto& [line, printed] : cases) {
        SCOPED_TRACE(line.toStdString());
        ASSERT_TRUE(readList("P 1 4 12 6.25\n" + line + "\n"));
        lines.clear();
        document.PrintSteelList();
        EXPECT_FALSE(linesWith(printed).isEmpty()) << lines.join('\n').toStdString();
    }
}

// A term too long for its column goes on in a line of its own. Where the cut fell between the two halves of a
// character outside the basic plane, such as an emoji, both lines showed "?" in its place.
TEST_F(PrintedSteelList, AMountPartTermCutBesideAnEmojiKeepsItWhole) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (int before = 36; before < 56; ++before) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(readList(QStringLiteral("EBT E%1 12 Stk ").arg(before) + QString(before, u'a') + face +
                             QString(30, u'z') + " Steel\n"));
        lines.clear();
        document.PrintSteelList();
        const QString shown = lines.join('\n');
        EXPECT_EQ(shown.count(face), before - 35) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u'?') || shown.contains(QChar::ReplacementCharacter)) << shown.toStdString();
    }
}

// A letter written with combining marks ("e" and an acute, a Hebrew letter and its vowel point, Arabic harakat) is
// one character to the reader, and so are an emoji with its skin tone, emoji joined into one, a flag's two letters and
// a Devanagari conjunct: a term cut at its column inside one printed its first part on the row and the rest at the
// start of the next line. The character goes on whole, wherever the cut falls.
TEST_F(PrintedSteelList, AMountPartTermCutInsideACharacterOfSeveralKeepsItWhole) {
    for (const QString& letter :
         {QString::fromUtf8("e\u0301"), QString::fromUtf8("\u05d0\u05b8"), QString::fromUtf8("a\u0308\u0301"),
          QString::fromUtf8("\u0628\u064e\u0651"), QString::fromUtf8("\U0001F44D\U0001F3FD"),
          QString::fromUtf8("\U0001F468\u200D\U0001F469"), QString::fromUtf8("\U0001F1E9\U0001F1EA"),
          QString::fromUtf8("\u0915\u094d\u0937")}) {
        for (int before = 40; before < 48; ++before) {
            SCOPED_TRACE(letter.toStdString() + " after " + std::to_string(before));
            document.m_MountParts.clear();
            document.m_Minimums = {};
            ASSERT_TRUE(readList("EBT E1 12 Stk " + QString(before, u'a') + letter + QString(60, u'z') + " Steel\n"));
            lines.clear();
            document.PrintSteelList();
            const QString shown = lines.join('\n');
            EXPECT_EQ(shown.count(letter), 1) << shown.toStdString();
            for (const QString& line : lines) {
                for (int at = 0; at < line.size(); ++at) {
                    if (line[at].isMark()) {
                        EXPECT_TRUE(at > 0 && line[at - 1] != u' ') << line.toStdString();
                    }
                }
            }
        }
    }
}

// The rest of a term cut at its column starts a line of its own, and each line is drawn from plain text: a bold or
// coloured term lost its markup on its second line. The tags open at the cut begin that line again; "<<" is a
// bracket, and a tag closed before the cut stays closed. The row's own line closes them before the material, an
// edit field too, which would otherwise take in the material and order number.
TEST_F(PrintedSteelList, ATermCutAtItsColumnKeepsItsMarkupOnItsSecondLine) {
    const QString rest = QString(60, u'z');
    const struct {
        QString term, secondLineStart;
    } cases[] = {
        {"<b>" + QString(30, u'a') + rest + "</b>", "<b>z"},
        {"<red><u>" + QString(30, u'a') + "</u>" + rest + "</red>", "<red>z"},
        {"<i>x</i>" + QString(30, u'a') + rest, "z"},
        {"<<b>" + QString(30, u'a') + rest, "z"},
        {QString(30, u'a') + "<B>" + rest + "</B>", "<B>z"},
        {"<b><i>" + QString(30, u'a') + rest + "</i></b>", "<b><i>z"},
        // An edit field ends before the material, and its rest is no field of its own.
        {"<edit:x>" + QString(30, u'a') + rest + "</edit>", "z"},
        {"<u><edit:y>" + QString(30, u'a') + rest + "</edit></u>", "<u>z"},
    };
    int mark = 0;
    for (const auto& [term, secondLineStart] : cases) {
        SCOPED_TRACE(term.toStdString());
        const QString name = QStringLiteral("E%1 ").arg(++mark);
        ASSERT_TRUE(readList("EBT " + name + "12 Stk " + term + " Steel\n"));
        lines.clear();
        document.PrintSteelList();
        const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(name); });
        ASSERT_NE(row, lines.end());
        ASSERT_NE(row + 1, lines.end());
        EXPECT_TRUE((row + 1)->trimmed().startsWith(secondLineStart)) << lines.join('\n').toStdString();
        // The row's own line closes what its part of the term opened, so the material after it prints plain.
        QString head = row->left(row->indexOf(" Steel"));
        head.remove("<<");
        const std::pair<QString, QString> tags[] = {{"<b>", "</b>"}, {"<B>", "</B>"}, {"<red>", "</red>"},
                                                    {"<u>", "</u>"}, {"<i>", "</i>"}, {"<edit:", "</edit>"}};
        for (const auto& [opening, closing] : tags) {
            SCOPED_TRACE(opening.toStdString());
            EXPECT_EQ(head.count(opening), head.count(closing)) << row->toStdString();
        }
    }
}

// A term holding the drawing code "%%c" shows a diameter sign in its place, one character for three: the term's
// 100 characters were counted before the code became the sign, so a long term lost two characters at its end for
// each code. Each list prints as the same list written with the sign itself.
TEST_F(PrintedSteelList, ATermWithDrawingCodesPrintsAsOneWrittenWithTheDiameterSign) {
    const QString sign(QChar(0x00D8));
    const struct {
        QString withCodes, withSign;
    } cases[] = {
        {"Anchor_%%c12", "Anchor_" + sign + "12"},
        {"%%C" + QString(99, u'a'), sign + QString(99, u'a')},
        {QString(97, u'b') + "%%c%%c", QString(97, u'b') + sign + sign},
        {"<b>%%c</b>" + QString(98, u'd') + "%%c", "<b>" + sign + "</b>" + QString(98, u'd') + sign},
    };
    const auto printed = [&](const QString& term) {
        // Each list is read into a document as a new one is.
        document.m_MountParts.clear();
        document.m_Minimums = {};
        EXPECT_TRUE(readList("EBT E1 12 Stk " + term + " Steel 7\n"));
        lines.clear();
        document.PrintSteelList();
        return lines;
    };
    for (const auto& [withCodes, withSign] : cases) {
        SCOPED_TRACE(withCodes.toStdString());
        const QStringList expected = printed(withSign);
        ASSERT_FALSE(expected.filter(sign).isEmpty()) << expected.join('\n').toStdString();
        EXPECT_EQ(printed(withCodes), expected);
    }
}
namespace {

// The mark column of the remark tables kept the width of its caption, so a longer mark ran into its remark:
// "ABCDEFGHIJKLMNOPQRSzweite". It widens with the marks, as the tables above it do, and keeps a blank after them.
TEST_F(PrintedSteelList, RemarksStandApartFromMarksOfAnyLength) {
    ASSERT_TRUE(readList("P 1 4 12 6.25\nBEM first\nP ABCDEFGHIJKLMNOPQRS 2 12 3\nBEM second\nBEM third\n"
                         "M ABCDEFGHIJKLMNOPQ 2 Q188A 6.00 2.30\nBEM mesh\nM <b>B</b> 2 Q188A 6.00 2.30\nBEM b\n"
                         "A SPACERNAMELONG12 4 DS25 0.0125\nBEM spacer\nA S1 4 DS25 0.0125\nBEM s1\n"));
    // The open builds the columns once the list is read and its longest marks are known.
    document.ReadLanguageIni();
    document.m_Options.m_BemerkungInStahlliste = 1;
    document.PrintSteelList();
    SCOPED_TRACE(lines.join('\n').toStdString());
    const struct {
        const char* caption;
        QStringList rows;
    } tables[] = {
        {"Pos.                Comment: ", {"1                   first", "ABCDEFGHIJKLMNOPQRS second", "                    third"}},
        {"Pos.              Comment ", {"ABCDEFGHIJKLMNOPQ mesh", "<b>B</b>                 b"}},
        {"bar mark:        Comment ", {"SPACERNAMELONG12 spacer", "S1               s1"}},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.caption);
        // Each remark stands under its caption.
        const qsizetype at = lines.indexOf(QString::fromLatin1(table.caption));
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines.mid(at + 1, table.rows.size()), table.rows);
    }
}

}  // namespace
