// Bending lists as a user prints them: a list opened by the module, its report printed to PDF and read back
// with the PDF tools. With KOLT_PDF_SCREENSHOT set to a file name prefix, the printed pages are saved as pictures.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "plugin/ini_access.h"
#include "plugin/kolt_module_plugin.h"
#include "dxf_reading.h"
#include "printed_pdf.h"
#include "steel_list_fixture.h"

namespace {

class PrintedBendingList : public SteelListTest {
  protected:
    void SetUp() override {
        SteelListTest::SetUp();
        useShippedProfile();
        plugin = KOLT_ModulePlugin::create();
    }
    void TearDown() override {
        if (!list.isEmpty())
            plugin->closeFile(list);
        delete plugin;
        SteelListTest::TearDown();
    }

    /// Opens the list `text` as `name` with the options `settings` ("key=value" of the options section) set in
    /// its language file, with the bending lists drawn with their shapes and coordinates; false when the
    /// module refuses it.
    bool open(const QString& name, const char* text, const QStringList& settings = {}) {
        list = writeList(name, text);
        if (!plugin->openFile(list))
            return false;
        opened = CKoltDoc::getDocument(list, false);
        if (!opened)
            return false;
        for (const QString& setting : settings)
            writeIniString(QStringLiteral("Optionen/Options"), setting.section('=', 0, 0), setting.section('=', 1),
                           opened->m_strLanguageFile);
        opened->ReadOptions();
        opened->m_Options.m_BendingshapeStab = opened->m_Options.m_BendingshapeMatte = 1;
        opened->m_Options.m_FormX1dxdyStab = 1;
        opened->m_Options.m_BLZusatzStab = 1;
        return opened->RebuildReport();
    }

    /// Closes the list opened before, if any, and opens `text` as `open` does.
    bool reopen(const QString& name, const char* text, const QStringList& settings = {}) {
        if (!list.isEmpty())
            plugin->closeFile(list);
        return open(name, text, settings);
    }

    /// The words of the report's pages, printed to PDF.
    std::vector<PrintedWord> print() {
        ReportPageView shown;
        EXPECT_TRUE(shown.open(QString(list).replace(QRegularExpression("\\.klt$"), ".rpq")));
        pages = shown.view->pageCount();
        const QString pdf = folder.filePath("printed.pdf");
        printReport(shown, pdf);
        photographPages(pdf, QFileInfo(list).completeBaseName());
        return printedWords(pdf);
    }

    KOLT_ModulePlugin* plugin = nullptr;
    CKoltDoc* opened = nullptr;
    QString list;
    int pages = 0;
};

/// The printed words of `words` on pages that hold `heading`.
QStringList wordsUnder(const std::vector<PrintedWord>& words, const QString& heading) {
    std::set<int> pages;
    for (const PrintedWord& word : words)
        if (word.text == heading)
            pages.insert(word.page);
    QStringList texts;
    for (const PrintedWord& word : words)
        if (pages.contains(word.page))
            texts << word.text;
    return texts;
}

// A bar of 4.30 m bent as a U, a free form of straights and an arc, and a mesh of 6.00 by 2.30 m bent as a U,
// in inches: 169.3 in, the form's legs of 1 m 39.4 in, its arc of radius 0.707 m 27.8 in with a chord of
// 1 m and a rise of 0.207 m, the mesh 236.2 by 90.6 in. The weights stay in kilograms of the metres.
TEST_F(PrintedBendingList, InchModePrintsEveryLengthOfTheBendingListsInInches) {
    const char text[] =
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
        "P 1 4 12 4.30\nBGFM A3 - 7 0.5 3.3 0.5\n"
        "P 2 3 12 4.60\nBGFM X1 - - 1.0 0.71 1.0 1.57 0.5\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.5 0.5 0\n"
        "BGKO 2.5 0.5 0.4142\nBGKO 3.5 0.5 0\nBGKO 4.0 0 0\n"
        "M M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n"
        "ENDE\n";
    ASSERT_TRUE(open("inch.klt", text, {"Inch=1"}))
        << dialogs.messages.join('|').toStdString();
    const std::vector<PrintedWord> words = print();
    const QStringList bars = wordsUnder(words, QStringLiteral("Tot.L"));
    ASSERT_FALSE(bars.isEmpty());
    // Single and total lengths, the U's legs, the form's legs, arc, radius, chord and rise; 4 × 4.30 m of d12 at
    // 0.888 kg/m weigh 15.274 kg.
    for (const char* inches : {"169.3", "677.2", "19.7", "129.9", "181.1", "543.3", "39.4", "28.0", "43.7", "27.8",
                               "8.2", "15.274", "12.254"})
        EXPECT_TRUE(bars.contains(QLatin1String(inches))) << inches << ": " << bars.join(' ').toStdString();
    for (const char* metres : {"4.3", "17.2", "4.6", "13.8", "1.0", "0.7", "1.1", "0.2"})
        EXPECT_FALSE(bars.contains(QLatin1String(metres))) << metres << ": " << bars.join(' ').toStdString();
    const QStringList meshes = wordsUnder(words, QStringLiteral("Tot.Area"));
    for (const char* inches : {"236.2", "90.6", "42799.44"})
        EXPECT_TRUE(meshes.contains(QLatin1String(inches))) << inches << ": " << meshes.join(' ').toStdString();
}

// Shapes 28 and 29 give their bend-up angle as their fourth value: in inches their lengths print in inches, 0.4, 0.5
// and 0.3 m as 15.7, 19.7 and 11.8 in, and the angle of 30 degrees stays 30.
TEST_F(PrintedBendingList, InchModePrintsTheAngleOfABentUpBarInDegrees) {
    const char text[] =
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
        "P 1 4 12 3.00\nBGFM D3 - - 0.4 0.5 0.3 30\n"
        "P 2 4 12 3.00\nBGFM D3A - - 0.4 0.5 0.3 30\n"
        "ENDE\n";
    ASSERT_TRUE(open("bentup.klt", text, {"Inch=1"})) << dialogs.messages.join('|').toStdString();
    const QStringList bars = wordsUnder(print(), QStringLiteral("Tot.L"));
    ASSERT_FALSE(bars.isEmpty());
    for (const char* shown : {"15.7", "19.7", "11.8", "30.0"})
        EXPECT_GE(bars.count(QLatin1String(shown)), 2) << shown << ": " << bars.join(' ').toStdString();
    EXPECT_FALSE(bars.contains(QStringLiteral("1181.1"))) << bars.join(' ').toStdString();
}

/// The texts of `words`, in their order.
QStringList textsOf(const std::vector<PrintedWord>& words) {
    QStringList texts;
    for (const PrintedWord& word : words)
        texts << word.text;
    return texts;
}

/// The words of the pages of `words` that print a bending list.
std::vector<PrintedWord> bendingPages(const std::vector<PrintedWord>& words) {
    std::map<int, QString> texts;
    for (const PrintedWord& word : words)
        texts[word.page] += word.text + u' ';
    std::vector<PrintedWord> bending;
    for (const PrintedWord& word : words)
        if (texts[word.page].contains(QLatin1String("B E N D I N G")))
            bending.push_back(word);
    return bending;
}

/// Fails for every two words of `words` whose boxes overlap, and for every word that is two numbers run together.
void expectApart(const std::vector<PrintedWord>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            EXPECT_FALSE(words[i].overlaps(words[j]))
                << "page " << words[i].page << ": " << words[i].text.toStdString() << " over "
                << words[j].text.toStdString();
    static const QRegularExpression numeric(QStringLiteral("^[-.\\d]+$"));
    // A number, or the date of the page head.
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,5}(\\.\\d+)?$|^\\d\\d\\.\\d\\d\\.\\d{4}$"));
    for (const PrintedWord& word : words) {
        if (numeric.match(word.text).hasMatch()) {
            EXPECT_TRUE(number.match(word.text).hasMatch())
                << "page " << word.page << ": " << word.text.toStdString() << " runs numbers together";
        }
    }
}

// Bars bent as a U, a stirrup, an L and a round bend, a straight bar with hooks at both ends and a bent mesh,
// in each norm's layouts, whose dimension columns are many and narrow: every value, caption and label of the
// printed pages stands apart from the others. The radius of a round bend stands at the corner of its guide lines,
// aligned to one side of it, beside hooks of either side and kind: it stood over the legs' and hooks' labels.
TEST_F(PrintedBendingList, EveryLayoutPrintsItsValuesApart) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\n"
                                "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n"
                                "P 2 6 16 2.90\nBGFM A1 2 - 2.50 0 0 0 0 0.20 0.20\n"
                                "P 3 5 12 2.0\nBGFM 21 - - 0.4 1.2 0.4\n"
                                "P 4 5 12 2.0\nBGFM 11 - - 0.425 1.2\n"
                                "P 5 5 12 2.0\nBGFM B1 - - 0.3 0.2\n"
                                "P 6 2 12 3.0\nBGFM 00 - - 3.0\n"
                                "P 7 2 12 2.5\nBGFM 12 - - 0.8 0.8 0.2\n"
                                "P 8 2 12 2.0\nBGFM B4 - - 0.3 0.5 0.3 0.2 120\n"
                                "P 9 2 12 2.0\nBGFM B2 - - 0.3 0.5 45 0.1\n"
                                "P 10 2 12 3.5\nBGFM 12 LLLL - 1.0 2.0 0.2 - - 0.12 0.15\n"
                                "P 11 2 12 3.3\nBGFM 12 LRLR - 1.0 2.0 0.2 - - 0.12 0.15\n"
                                "P 12 2 12 3.3\nBGFM 12 SLSR - 1.0 2.0 0.5 - - 0.12 0.15\n"
                                "M M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n"
                                "ENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        ASSERT_FALSE(words.empty());
        expectApart(words);
    }
}

// A round bend with hooks at both ends, under the norms that print the hook lengths in the last dimension column:
// its radius, of the value slot that falls into that column, stands apart from both hook lengths.
TEST_F(PrintedBendingList, TheRadiusOfARoundBendWithHooksStandsApartFromItsHookLengths) {
    const struct {
        const char* norm;
        std::vector<const char*> shown;  // the radius of 0.2 and the hooks of 0.12 and 0.15, in the layout's unit
    } layouts[] = {{"DIN", {"0.20", "0.00", "0.12", "0.15"}}, {"ISO", {"200", "120", "150"}}};
    for (const auto& [norm, shown] : layouts) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\n"
                                "P 1 2 12 3.5\nBGFM 12 LLLL - 1.0 2.0 0.2 - - 0.12 0.15\n"
                                "P 2 2 12 3.3\nBGFM 12 LLLL - 1.0 2.0 0 - - 0.12 0.15\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("round-bend-%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        const QStringList texts = textsOf(words);
        for (const char* value : shown)
            EXPECT_GE(texts.count(QLatin1String(value)), 1) << value << ": " << texts.join(' ').toStdString();
        expectApart(words);
    }
}

/// A list of one bar bent as a free form through `points`, each leg an arc of bulge `bulge` (0: straight).
QByteArray freeFormList(const std::vector<QPointF>& points, double bulge = 0) {
    QByteArray text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 2 12 3.00\nBGFM X1\n";
    for (const QPointF& point : points)
        text += "BGKO " + QByteArray::number(point.x(), 'f', 4) + ' ' + QByteArray::number(point.y(), 'f', 4) + ' ' +
                QByteArray::number(bulge, 'f', 4) + '\n';
    return text + "ENDE\n";
}

/// A ring of `count` points of radius 1.5 m.
std::vector<QPointF> ring(int count) {
    std::vector<QPointF> points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(1.5 * std::cos(2 * M_PI * k / count), 1.5 * std::sin(2 * M_PI * k / count));
    return points;
}

/// A zigzag of `count` points, its legs 0.4 m up and 0.5 m down to the right.
std::vector<QPointF> zigzag(int count) {
    std::vector<QPointF> points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(0.3 * (k / 2), k % 2 ? 0.4 : 0.0);
    return points;
}

/// A straight row of `count` points 0.5 m apart.
std::vector<QPointF> row(int count) {
    std::vector<QPointF> points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(0.5 * k, 0.0);
    return points;
}

// A free form's runs and legs are the differences of its coordinates as written: from 0.1345 to 1.287 m is 1.1525 m,
// "1.153" with three decimals, where the difference of the two in single precision lies a hair below and printed
// "1.152" as the run, the leg and its label.
TEST_F(PrintedBendingList, TheRunsAndLegsOfAFreeFormAreTheDifferencesOfItsCoordinatesAsWritten) {
    ASSERT_TRUE(reopen(QStringLiteral("runs.klt"),
                       freeFormList({{0, 0}, {0.1345, 0}, {0.1345, 0.3495}, {1.287, 0.3495}}).constData(),
                       {QStringLiteral("NachkommaStelle/AfterDecimalPoint=3")}))
        << dialogs.messages.join('|').toStdString();
    QStringList texts;
    for (const PrintedWord& word : bendingPages(print()))
        texts << word.text;
    // The run in the coordinate table, the leg's length there and its label.
    EXPECT_EQ(texts.count(QStringLiteral("1.153")), 3) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("1.152"))) << texts.join(' ').toStdString();
}

// A free form is laid along its longest leg, here one at 45 degrees, which turns every coordinate off the decimal it
// was written as: its legs are still as long as the coordinates as written give them, 0.1125, 0.3125 and 0.0105 m
// "0.113", "0.313" and "0.011" with three decimals, where the turned points gave "0.112", "0.312" and "0.010".
TEST_F(PrintedBendingList, TheLegsOfATurnedFreeFormAreAsLongAsItsCoordinatesWereWritten) {
    ASSERT_TRUE(reopen(QStringLiteral("turned.klt"),
                       freeFormList({{0, 0}, {1.5, 1.5}, {1.6125, 1.5}, {1.6125, 1.8125}, {1.623, 1.8125}}).constData(),
                       {QStringLiteral("NachkommaStelle/AfterDecimalPoint=3")}))
        << dialogs.messages.join('|').toStdString();
    QStringList texts;
    for (const PrintedWord& word : bendingPages(print()))
        texts << word.text;
    for (const char* shown : {"2.121", "0.113", "0.313", "0.011"})
        EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << ": " << texts.join(' ').toStdString();
    for (const char* below : {"0.112", "0.312", "0.010"})
        EXPECT_FALSE(texts.contains(QLatin1String(below))) << below << ": " << texts.join(' ').toStdString();
}

// Rings of 45 and 60 points, a zigzag of 150 and a row of 40 quarter circles whose labels crowd along it: the
// coordinate table goes on over as many pages as it needs, each with its rows, none with its head alone, and no page is
// printed smaller than a tenth below its size.
TEST_F(PrintedBendingList, TheCoordinatesOfAFreeFormGoOnOverPages) {
    const struct {
        const char* name;
        std::vector<QPointF> points;
        QStringList legs;  ///< the lengths of the legs, as the table prints them
        double bulge = 0;
    } forms[] = {
        {"ring45", ring(45), {QString::number(3 * std::sin(M_PI / 45), 'f', 2)}},
        {"ring60", ring(60), {QString::number(3 * std::sin(M_PI / 60), 'f', 2)}},
        {"zigzag150", zigzag(150), {QStringLiteral("0.40"), QStringLiteral("0.50")}},
        // Quarter circles on chords of 0.5 m, 0.56 m long.
        {"arcs40", row(40), {QStringLiteral("0.56")}, std::tan(M_PI / 8)},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(form.name), freeFormList(form.points, form.bulge).constData()))
            << dialogs.messages.join('|').toStdString();
        std::map<int, QStringList> pages;
        for (const PrintedWord& word : print())
            pages[word.page] << word.text;
        int first = 0;
        for (const auto& [page, texts] : pages)
            if (first == 0 && texts.join(u' ').contains(QLatin1String("B E N D I N G")))
                first = page;
        ASSERT_GT(first, 0);
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        int rows = 0;
        for (const auto& [page, texts] : pages) {
            if (page < first)
                continue;
            SCOPED_TRACE(page);
            // The page number and the year are the page head's.
            const QStringList head{QString::number(page), QStringLiteral("2026")};
            const bool body = std::ranges::any_of(texts, [&](const QString& text) {
                return number.match(text).hasMatch() && !head.contains(text);
            });
            EXPECT_TRUE(body) << "a page without a row: " << texts.join(u' ').toStdString();
            const qsizetype factor = texts.indexOf(QStringLiteral("factor"));
            if (factor >= 0 && factor + 1 < texts.size()) {
                EXPECT_GE(texts[factor + 1].toDouble(), 0.9) << "the page is printed smaller";
            }
            for (const QString& leg : form.legs)
                rows += int(texts.count(leg));
        }
        EXPECT_GE(rows, int(form.points.size()) - 1) << "every leg has its row";
    }
}

/// A staircase of `count` points, its legs 1 m to the right and 1 m up in turn.
std::vector<QPointF> staircase(int count) {
    std::vector<QPointF> points;
    for (int k = 0; k < count; ++k)
        points.emplace_back((k + 1) / 2, k / 2);
    return points;
}

/// The words of the picture of the bending list's first row, and the advance of their characters.
struct PictureWords {
    std::vector<PrintedWord> words;
    double advance = 0;

    /// Whether the tools read `word` as level text: its box as wide as its characters. They read a word turned
    /// a little as level text in a box of another width, and one turned further letter by letter.
    bool level(const PrintedWord& word) const {
        return std::abs((word.right - word.left) - advance * double(word.text.size())) < 0.05;
    }
};

/// The words of `words` of more than one character that stand in the picture of the bending list's first row,
/// as high as the table's words: on the first page that prints the list, between the type column and the total
/// length, below the captions and above the coordinate table.
PictureWords pictureWords(const std::vector<PrintedWord>& words) {
    const auto first = [&](const char* text, int page, double below) {
        return std::ranges::find_if(words, [&](const PrintedWord& word) {
            return (page == 0 || word.page == page) && word.text == QLatin1String(text) && word.top > below;
        });
    };
    const auto type = first("Type", 0, 0);
    if (type == words.end())
        return {};
    const auto total = first("Tot.L", type->page, 0);
    const auto caption = first("A", type->page, type->top);
    const auto table = first("Nr.", type->page, type->bottom);
    if (total == words.end() || caption == words.end() || table == words.end())
        return {};
    PictureWords inside{{}, (table->right - table->left) / double(table->text.size())};
    for (const PrintedWord& word : words)
        if (word.page == type->page && word.left > type->right && word.right < total->left &&
            word.top > caption->bottom && word.bottom < table->top && word.text.size() > 1 &&
            std::abs((word.bottom - word.top) - (table->bottom - table->top)) < 0.05)
            inside.words.push_back(word);
    return inside;
}

// A staircase of 1 m steps, zigzags and a ring: every two level labels of the picture side by side stand at least a
// blank apart, and labels stacked over each other stand a line apart, so that none reads as one with another.
TEST_F(PrintedBendingList, TheLabelsOfAFreeFormStandABlankApart) {
    const struct {
        const char* name;
        std::vector<QPointF> points;
    } forms[] = {{"staircase", staircase(6)}, {"zigzag", zigzag(12)}, {"ring", ring(24)}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(form.name), freeFormList(form.points).constData()))
            << dialogs.messages.join('|').toStdString();
        const PictureWords picture = pictureWords(print());
        ASSERT_GE(picture.words.size(), 4u);
        for (const PrintedWord& word : picture.words) {
            static const QRegularExpression one(QStringLiteral("^-?\\d+(\\.\\d+)?°?$"));
            EXPECT_TRUE(one.match(word.text).hasMatch()) << word.text.toStdString() << " runs labels together";
        }
        std::vector<PrintedWord> labels;
        std::ranges::copy_if(picture.words, std::back_inserter(labels),
                             [&](const auto& word) { return picture.level(word); });
        for (const PrintedWord& first : labels) {
            // The tools' box of a word is the font's full height; its characters advance 0.6 of the font's size.
            const double height = (first.bottom - first.top) / 1.16;
            const double blank = 0.6 * height;
            for (const PrintedWord& second : labels) {
                if (&first == &second || second.left < first.left)
                    continue;
                const double along = second.left - first.right;
                const double across = std::abs(second.top - first.top);
                const std::string pair = first.text.toStdString() + " and " + second.text.toStdString();
                if (across < 0.5 * height) {
                    EXPECT_GE(along, 0.9 * blank) << pair << " stand side by side without a blank";
                } else if (along < 0) {
                    EXPECT_GE(across, 0.95 * height) << pair << " are stacked closer than a line";
                }
            }
        }
    }
}

// Shapes 46 and 26 whose inclined leg b of 0.5 m is shorter than the height d of 0.6 m it must climb give no shape:
// the list still prints, their rows without a picture, apart from the next, and each named in a message.
TEST_F(PrintedBendingList, AShapeItsValuesCannotBendIsListedWithoutAPictureAndAMessage) {
    const char text[] =
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
        "P 1 4 12 3.00\nBGFM 46 - - 0.4 0.5 0.3 0.6 0.4\n"
        "P 2 4 12 3.00\nBGFM 26 - - 0.4 0.5 0.3 0.6\n"
        "P 3 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n"
        "ENDE\n";
    ASSERT_TRUE(open("unbendable.klt", text)) << dialogs.messages.join('|').toStdString();
    const std::vector<PrintedWord> words = bendingPages(print());
    ASSERT_FALSE(words.empty());
    expectApart(words);
    for (const char* mark : {"Position 1:", "Position 2:"})
        EXPECT_FALSE(dialogs.messages.filter(QLatin1String(mark)).isEmpty())
            << mark << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages.filter(QStringLiteral("Position 3")).isEmpty())
        << dialogs.messages.join('|').toStdString();
    // Printed at its size: the captions as high as on any other page, the picture of the U with its legs.
    const auto caption = std::ranges::find(words, QStringLiteral("Weight"), &PrintedWord::text);
    ASSERT_NE(caption, words.end());
    EXPECT_GT(caption->bottom - caption->top, 5.0) << "the page is printed shrunk to nothing";
    QStringList texts;
    for (const PrintedWord& word : words)
        texts << word.text;
    EXPECT_GE(texts.count(QStringLiteral("0.60")), 2) << texts.join(' ').toStdString();
    EXPECT_GE(texts.count(QStringLiteral("2.00")), 2) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.join(' ').contains(QLatin1String("nan"), Qt::CaseInsensitive)) << texts.join(' ').toStdString();
}

// A picture whose legs or radius are so short (1e-37 m, or a float's denormal 1e-40 m, as a file another program
// wrote may hold) that no float scale brings it to the column's width was scaled by infinity, and an arc of many turns
// whose spiral widened to the edge of the floats was as wide as no width in display units can be: the page of the
// bending list printed its frame, or a column line, and not a word. The list now prints whole: four bars of 3.00 m of
// d12 (0.888 kg/m) weigh 10.656 kg, the two rows 21.312 kg.
TEST_F(PrintedBendingList, PicturesAtTheEdgesOfTheFloatsLeaveTheListWhole) {
    for (const char* shape : {"A2 - - 1e-37 1e-37", "A1 - - 1e-40", "E3 - - 1e-40 0", "E3 - - 1e-37 0",
                              "E1 - - 1e-40 5 0.1 0.1 0.1 0.5 1.0 0.5", "67 - - 100 1e-40 0 0 0",
                              "E2 - - 1e-40 90 1e-40 1e-40", "67 - - 1000 0.01 0 0 0", "67 - - 999 0.001 0 0 0"}) {
        SCOPED_TRACE(shape);
        const QByteArray text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 4 12 3.00\nBGFM " +
                                QByteArray(shape) + "\nP 2 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("edges.klt"), text.constData())) << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        QStringList texts;
        for (const PrintedWord& word : words)
            texts << word.text;
        EXPECT_EQ(texts.count(QStringLiteral("10.656")), 2) << texts.join(' ').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("21.312"))) << texts.join(' ').toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("2.00")), 2) << "the U of the next row with its label";
        expectApart(words);
    }
}

// 20 and 30 bars of 7.74 m of d28 (4.83 kg/m) weigh 747.684 and 1121.526 kg, 1869.210 kg together: in the DIN layout,
// whose rows print their weights, each weight stands a blank from the total length before it, and the total from its
// caption.
TEST_F(PrintedBendingList, WeightsOfFourDigitsStandABlankFromTheTotalLengthAndTheCaption) {
    const char text[] =
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
        "P 1 20 28 7.74\nBGFM A3 - - 0.5 6.74 0.5\n"
        "P 2 30 28 7.74\nBGFM 11 - - 0.5 7.24\n"
        "ENDE\n";
    ASSERT_TRUE(open("weights.klt", text)) << dialogs.messages.join('|').toStdString();
    const std::vector<PrintedWord> words = bendingPages(print());
    const auto find = [&](const char* text) {
        return std::ranges::find(words, QLatin1String(text), &PrintedWord::text);
    };
    for (const auto& [before, after] : {std::pair{"154.80", "747.684"}, {"232.20", "1121.526"}, {"(kg)", "1869.210"}}) {
        const auto first = find(before), second = find(after);
        if (first == words.end() || second == words.end()) {
            ADD_FAILURE() << before << " or " << after << " is not printed as a word of its own";
            continue;
        }
        const double blank = 0.6 * (second->bottom - second->top) / 1.16;
        EXPECT_GE(second->left - first->right, 0.9 * blank) << before << " and " << after << " run together";
    }
}

// A list's picture ended at the top of its lowest text, so that the total weight below the table, and the plan's
// threefold total under it, hung out of the frame the browser draws about the picture. Every word of the list lies
// inside its frame, whose right border is the rightmost line beside the table's captions.
TEST_F(PrintedBendingList, TheTotalWeightsStandInsideTheListsFrame) {
    for (const char* copies : {"", "PDAT proj 3\n"}) {
        SCOPED_TRACE(copies);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BGFM JA\n") + copies +
                                "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 3 20 5.00\nBGFM A1 - - 5.00\n";
        ASSERT_TRUE(reopen("frame.klt", text.constData())) << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        const auto caption = std::ranges::find(words, QLatin1String("Tot.L"), &PrintedWord::text);
        const auto first = std::ranges::find(words, QLatin1String("Pos."), &PrintedWord::text);
        ASSERT_TRUE(caption != words.end() && first != words.end());
        std::optional<PrintedColumnLine> border;
        for (const PrintedColumnLine& line : printedColumnLines(folder.filePath("printed.pdf"), caption->page))
            if (line.top < caption->top && line.bottom > caption->bottom && (!border || line.x > border->x))
                border = line;
        ASSERT_TRUE(border);
        QStringList totals;  // the words of each total line's caption
        for (const PrintedWord& word : words) {
            if (word.page != caption->page || word.top < caption->top || word.left < first->left ||
                word.left > border->x)
                continue;
            EXPECT_LE(word.bottom, border->bottom) << word.text.toStdString() << " hangs below the frame";
            if (word.text == QLatin1String("(kg)"))
                totals << word.text;
        }
        EXPECT_EQ(totals.size(), *copies ? 2 : 1) << "each total";
    }
}

/// Whether a line that `paths` stroke passes through the inside of `word`'s box: a corner of it or the middle of a
/// stroke there. A circle's chords are far shorter than a line of text is high.
bool strokedThrough(const std::vector<PrintedPath>& paths, const PrintedWord& word) {
    constexpr double edge = 0.5;
    const auto inside = [&](QPointF point) {
        return word.left + edge < point.x() && point.x() < word.right - edge && word.top + edge < point.y() &&
               point.y() < word.bottom - edge;
    };
    for (const PrintedPath& path : paths) {
        if (!path.stroked)
            continue;
        for (std::size_t at = 0; at < path.points.size(); ++at)
            if (inside(path.points[at]) ||
                (at + 1 < path.points.size() && inside((path.points[at] + path.points[at + 1]) / 2)))
                return true;
    }
    return false;
}

/// Fails for every word of `words` that `wanted` takes through which a stroke of its page or a column border runs;
/// the number of words it took.
int expectClearOfLines(const QString& pdf, const std::vector<PrintedWord>& words,
                       const std::function<bool(const QString&)>& wanted) {
    std::map<int, std::vector<PrintedPath>> paths;
    std::map<int, std::vector<PrintedColumnLine>> borders;
    int checked = 0;
    for (const PrintedWord& word : words) {
        if (!wanted(word.text))
            continue;
        if (!paths.contains(word.page)) {
            paths[word.page] = printedPaths(pdf, word.page);
            borders[word.page] = printedColumnLines(pdf, word.page);
        }
        ++checked;
        EXPECT_FALSE(strokedThrough(paths[word.page], word))
            << "page " << word.page << ": a line runs through " << word.text.toStdString();
        for (const PrintedColumnLine& border : borders[word.page])
            EXPECT_FALSE(border.crosses(word)) << "page " << word.page << ": the border at " << border.x
                                               << " runs through " << word.text.toStdString();
    }
    return checked;
}

// The tables of a spiral, a round spiral and a round stirrup stand in the picture column where it holds them beside
// the picture (DIN), and under the picture where it does not (ISO, BS): in every layout no stroke of the picture and
// no column border runs through one of their words, and no word of them runs into another.
TEST_F(PrintedBendingList, TheTablesOfSpiralsAndRoundStirrupsStandClearOfThePictureAndTheBorders) {
    const QStringList tableWords = {"Radius", "Diameter", "Turns", "Pitch", "Partlengths", "Begin",
                                    "Middle", "End",      "Round", "stirrup", "Cover"};
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\n"
                                "P 1 4 12 3.00\nBGFM E1 - - 0.3 5 0.1 0.1 0.1 0.5 1.0 0.5\n"
                                "P 2 4 12 3.00\nBGFM 77 - - 0.3 5 0.1 0.1 0.1 0.5 1.0 0.5\n"
                                "P 3 4 12 3.00\nBGFM E3 - - 0.4 0.03\n"
                                "P 4 4 12 3.00\nBGFM E1 - - 0.05 12 0.08 0 0.08 0.2 0 0.2\n"
                                "P 5 5 12 2.0\nBGFM B1 - - 0.3 0.2\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("spirals-%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        const int checked = expectClearOfLines(folder.filePath("printed.pdf"), words,
                                               [&](const QString& word) { return tableWords.contains(word); });
        EXPECT_GE(checked, 24);
        expectApart(words);
    }
}

// A round stirrup of no diameter draws a picture of no height, and its table beside it ran down into the row below it
// and into the total weight under the list. The row is as deep as its table.
TEST_F(PrintedBendingList, TheTableOfARoundStirrupOfNoDiameterStaysInItsRow) {
    const QByteArray text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
                            "P 1 4 12 3.00\nBGFM E3 - - 0 0\nP 2 4 12 3.00\nBGFM E3 - - 0.4 0.03\n"
                            "P 3 4 12 3.00\nBGFM E3 - - 0 1\nENDE\n";
    ASSERT_TRUE(reopen(QStringLiteral("stirrups.klt"), text.constData())) << dialogs.messages.join('|').toStdString();
    const std::vector<PrintedWord> words = bendingPages(print());
    ASSERT_EQ(std::ranges::count(words, QLatin1String("Cover"), &PrintedWord::text), 3);
    expectApart(words);
}

// A bent mesh's note on the axis it bends about stands under its picture. Beside a picture of no height (a round
// stirrup of no diameter, a closed stirrup whose legs are all but nothing) the stirrup's table or its closing-angle
// notes reach lower than the picture, and the note was printed over them.
TEST_F(PrintedBendingList, AMeshsBendingNoteStandsBelowWhatIsBesideAPictureOfNoHeight) {
    for (const char* shape : {"E3 - - 0 0", "E3 - - 1e-38 0", "B2 - - 1e-38 1e-38 1e-38 1e-38",
                              "B4 - - 1e-38 1e-38 1e-38 1e-38 1e-38"}) {
        SCOPED_TRACE(shape);
        const QByteArray text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nM M1 2 Q188A 2.30 6.00\nBGFM " +
                                QByteArray(shape) + "\nM M2 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("meshes.klt"), text.constData())) << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        ASSERT_EQ(std::ranges::count(words, QLatin1String("longitudinal"), &PrintedWord::text), 2);
        expectApart(words);
    }
}

// A free form folded straight back on a leg pointing left, up or down, with its mandrel symbol drawn: the lines of such
// legs lay a hair off the axes, so that the two legs of the fold met some millions of units away, where the symbol's
// circle went, and the page printed not a word of the list. Each is printed as the fold on a leg pointing right is.
TEST_F(PrintedBendingList, AFreeFormFoldedStraightBackPrintsWithItsMandrelSymbolWhicheverWayItPoints) {
    const char* folds[] = {"1 0 0\nBGKO 0.5 0 0", "-1 0 0\nBGKO -0.5 0 0", "0 1 0\nBGKO 0 0.5 0", "0 -1 0\nBGKO 0 -0.5 0",
                           "-1 0 0\nBGKO -1 0.4 0\nBGKO -1 0 0"};
    for (const char* fold : folds) {
        SCOPED_TRACE(fold);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 4 12 3.00\n"
                                           "BGFM X1 - 4\nBGKO 0 0 0\nBGKO ") +
                                fold + "\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("fold.klt"), text.constData(),
                           {"BiegeRollenDurchmesserSymbol/DiameterOfMandrelSymbol=1",
                            "BiegeRollenDurchmesser/DiameterOfMandrel=1"}))
            << dialogs.messages.join('|').toStdString();
        QStringList texts;
        for (const PrintedWord& word : bendingPages(print()))
            texts << word.text;
        for (const char* shown : {"Pos.", "X1", "12.00", "10.656", "1.00", "-180"})
            EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << ": " << texts.join(' ').toStdString();
    }
}

// The pages of a bending list stand side by side in its drawing. The ISO layout is wider than the distance of the
// grid's columns (2296 tenths of a millimetre against 2100), and its pages ran into each other: the texts at the
// right of one over the column lines of the next. No page's lines now reach into another's.
TEST_F(PrintedBendingList, ThePagesOfTheDrawingOfAListStandApartInEveryLayout) {
    QByteArray positions;
    for (int number = 1; number <= 24; ++number)
        positions += "P " + QByteArray::number(number) + " 4 12 3.00\n" +
                     (number % 2 ? "BGFM E1 - - 0.3 5 0.1 0.1 0.1 0.5 1.0 0.5\n" : "BGFM B1 UL - 0.3 2.0 - - - 0.1 0.25\n");
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text =
            QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm + "\nECHO BGFM JA\n" + positions + "ENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("drawn-%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        opened->ExportDxf();
        QFile drawing(QString(list).replace(QRegularExpression("\\.klt$"), ".dxf"));
        ASSERT_TRUE(drawing.open(QIODevice::ReadOnly)) << drawing.fileName().toStdString();
        std::vector<QByteArray> lines;
        for (const QByteArray& line : drawing.readAll().split('\n'))
            lines.push_back(line);
        const std::vector<QRectF> pages = lineBoxesOfBlocks(dxfGroups(lines));
        ASSERT_GE(pages.size(), 4u);
        for (std::size_t one = 0; one < pages.size(); ++one)
            for (std::size_t other = one + 1; other < pages.size(); ++other) {
                const QRectF common = pages[one].intersected(pages[other]);
                EXPECT_FALSE(common.width() > 0.01 && common.height() > 0.01)
                    << "pages " << one + 1 << " and " << other + 1 << " share " << common.width() << " by "
                    << common.height();
            }
    }
}

// The hook lengths of a stirrup without a value row stand at the right of the picture column; where the column is
// no wider than the picture (ISO, BS), the picture starts below them rather than its top label under them.
TEST_F(PrintedBendingList, HookLengthNotesStandClearOfTheirPictureInEveryLayout) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\n"
                                "P 1 2 12 3\nBGFM B1 UL - 0.3 0.5 - - - 0.1 0.25\n"
                                "P 2 2 12 3\nBGFM 31 UL - 0.3 0.5 0.3 0.5 - 0.35 0\n"
                                "P 3 2 12 3\nBGFM B1 UL - 0.3 2.0 - - - 0.1 0.25\n"
                                "P 4 2 12 3\nBGFM B1 UL - 0.8 0.8 - - - 0 0\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("hooks-%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        opened->m_Options.m_BLZusatzStab = 0;
        ASSERT_TRUE(opened->RebuildReport());
        const std::vector<PrintedWord> words = bendingPages(print());
        const int checked = expectClearOfLines(folder.filePath("printed.pdf"), words, [](const QString& word) {
            return word.startsWith(QLatin1String("Hooklength="));
        });
        EXPECT_EQ(checked, 4);
        expectApart(words);
    }
}

// Stirrups without a value row note their hook lengths beside the picture, in centimetres: 0.25 m is 25.0 beside a
// start hook of none as beside one of 0.1 m, and two hooks of none print as 0.
TEST_F(PrintedBendingList, HookLengthNotesGiveBothLengthsInOneUnit) {
    const char text[] =
        "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
        "P 1 2 12 3\nBGFM B1 UL - 0.3 0.5 - - - 0 0.25\n"
        "P 2 2 12 3\nBGFM B1 UL - 0.3 0.5 - - - 0.1 0.25\n"
        "P 3 2 12 3\nBGFM B1 UL - 0.3 0.5 - - - 0.1 0.1\n"
        "P 4 2 12 3\nBGFM 31 UL - 0.3 0.5 0.3 0.5 - 0.35 0\n"
        "P 5 2 12 3\nBGFM B1 UL - 0.3 0.5 - - - 0 0\n"
        "ENDE\n";
    ASSERT_TRUE(open("hooks.klt", text)) << dialogs.messages.join('|').toStdString();
    opened->m_Options.m_BLZusatzStab = 0;
    ASSERT_TRUE(opened->RebuildReport());
    const QStringList notes = wordsUnder(print(), QStringLiteral("Tot.L")).filter(QStringLiteral("Hooklength="));
    EXPECT_EQ(notes, QStringList({"Hooklength=0.0/25.0", "Hooklength=10.0/25.0", "Hooklength=10.0",
                                  "Hooklength=35.0/0.0", "Hooklength=0"}));
}

// A position of 150 variants fills two blocks of its variable table side by side and goes on over the next page,
// where the blocks, moved left to stay on the page, reach under the position's column: the mark repeated there
// stands apart from the captions.
TEST_F(PrintedBendingList, AVariableTableGoingOnOverPagesRepeatsItsMarkApartFromItsCaptions) {
    QString text =
        QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nP 4 150 10 3\nBGFM C1 - - 1 2 3\nVAX 2 3 r\n");
    for (int row = 0; row < 150; ++row)
        text += QStringLiteral("VAXL 1 %1 %2 3.5 %3\n")
                    .arg(3 + row * 0.01, 0, 'f', 2)
                    .arg(2 + row * 0.01, 0, 'f', 2)
                    .arg(row % 3 ? 0.1 : 0);
    text += QStringLiteral("ENDE\n");
    ASSERT_TRUE(open("variants.klt", text.toUtf8().constData())) << dialogs.messages.join('|').toStdString();
    writeIniString(QStringLiteral("VariabelTabelle/VariableTable"),
                   QStringLiteral("VariableAnzahlSpalten/VaribleNumberColumn"), QStringLiteral("2"),
                   opened->m_strLanguageFile);
    opened->ReadOptions();
    ASSERT_TRUE(opened->RebuildReport());
    const std::vector<PrintedWord> words = bendingPages(print());
    ASSERT_GE(pages, 3);
    // Each block's captions read whole: a "Pos." on the line of each "-b-", and no word over it.
    int blocks = 0;
    for (const PrintedWord& letter : words) {
        const auto onItsLine = [&](const char* text) {
            return [&letter, text](const PrintedWord& word) {
                return word.page == letter.page && word.text == QLatin1String(text) &&
                       std::abs(word.top - letter.top) < 1;
            };
        };
        if (letter.text != QLatin1String("-b-") || std::none_of(words.begin(), words.end(), onItsLine("-c-")))
            continue;  // a label of the picture
        ++blocks;
        const auto caption = std::find_if(words.begin(), words.end(), [&](const PrintedWord& word) {
            return onItsLine("Pos.")(word) && word.right < letter.left && letter.left - word.right < 150;
        });
        ASSERT_NE(caption, words.end()) << "page " << letter.page << ": a block's captions without \"Pos.\"";
        for (const PrintedWord& word : words) {
            // Rows stand closer than the boxes of their letters are tall: a word over the caption shares more
            // than half of its height.
            const double shared = std::min(word.bottom, caption->bottom) - std::max(word.top, caption->top);
            EXPECT_FALSE(&word != &*caption && word.overlaps(*caption) && shared > (caption->bottom - caption->top) / 2)
                << "page " << word.page << ": " << word.text.toStdString() << " over a caption";
        }
    }
    EXPECT_GE(blocks, 4);
}



/// Whether a dark line of `sheet`, the page rendered at `pixelsPerPoint`, runs through the whole of `word`'s box: a
/// column line across its height, or a row line across its width where the word is turned.
bool crossedByALine(const QImage& sheet, const PrintedWord& word, double pixelsPerPoint) {
    const QRect box(QPoint(int(std::ceil(word.left * pixelsPerPoint)), int(std::ceil(word.top * pixelsPerPoint))),
                    QPoint(int(word.right * pixelsPerPoint) - 1, int(word.bottom * pixelsPerPoint) - 1));
    const auto dark = [&](int x, int y) { return qGray(sheet.pixel(x, y)) < 128; };
    const auto fullColumn = [&](int x) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (!dark(x, y))
                return false;
        return true;
    };
    const auto fullRow = [&](int y) {
        for (int x = box.left(); x <= box.right(); ++x)
            if (!dark(x, y))
                return false;
        return true;
    };
    // A line at the box's edge only touches the word, so the edges are left out.
    for (int x = box.left() + 2; x <= box.right() - 2; ++x)
        if (fullColumn(x))
            return true;
    for (int y = box.top() + 2; y <= box.bottom() - 2; ++y)
        if (fullRow(y))
            return true;
    return false;
}

/// Checks each of the printed `words` that `wanted` picks for a line running through it, on its page of the list
/// printed into `folder`, rendered by pdftoppm at `pixelsPerPoint`; answers how many words were checked.
template <typename Wanted>
int checkedForLinesThrough(const std::vector<PrintedWord>& words, Wanted wanted, const QTemporaryDir& folder,
                           double pixelsPerPoint) {
    const QString pdf = folder.filePath("printed.pdf");
    std::map<int, QImage> sheets;
    int checked = 0;
    for (const PrintedWord& word : words) {
        if (!wanted(word.text))
            continue;
        ++checked;
        if (!sheets.contains(word.page)) {
            const QString picture = folder.filePath(QStringLiteral("page%1").arg(word.page));
            const QString number = QString::number(word.page);
            programOutput(QStringLiteral("pdftoppm"), {"-png", "-r", QString::number(72 * pixelsPerPoint), "-f",
                                                       number, "-l", number, "-singlefile", pdf, picture});
            sheets[word.page] = QImage(picture + QStringLiteral(".png"));
        }
        if (sheets[word.page].isNull()) {
            ADD_FAILURE() << "page " << word.page << " was not rendered";
            continue;
        }
        EXPECT_FALSE(crossedByALine(sheets[word.page], word, pixelsPerPoint))
            << "page " << word.page << ": a line runs through \"" << word.text.toStdString() << "\"";
    }
    return checked;
}

// Bent meshes in each norm's layout, whose picture column is narrower than the note under each picture saying
// about which axis the mesh bends: the note is broken between its words to stay inside the column, and a word
// longer than the column between its characters, so that no column line or frame of the table runs through it.
// A "C2" whose rows vary only the height of its sloped leg printed that height as the leg's length in the variable
// table: 0.50 and 0.60 for legs of 0.71 and 0.78 m, the hypotenuses of the run of 0.5 m and each height.
// A start hook that a shape does not draw ("B4" draws none) or draws as no point (a straight extension on most
// shapes) moved the picture's labels by the points it would have drawn: "B4" lost its b, "31" its top side, "12"
// its second leg to its arc, "33" its a and c to its half circles; and a "33" with a start hook of one point named
// its b as c. Each picture names what the same bar without hooks names, beside the hook lengths it prints.
TEST_F(PrintedBendingList, APictureNamesItsLegsWhateverItsStartHook) {
    const auto printedWords = [&](const QString& position) {
        const QByteArray text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 2 12 3\n" +
                                position.toUtf8() + "\nENDE\n";
        EXPECT_TRUE(reopen("hooks.klt", text.constData())) << dialogs.messages.join('|').toStdString();
        QStringList words;
        for (const PrintedWord& word : bendingPages(print()))
            words << word.text;
        words.sort();
        return words;
    };
    const QStringList hookLengths{"0.12", "0.15", "12", "15"};
    const struct {
        const char* shape;
        const char* hooks;
    } cases[] = {
        {"B4 %1 - 0.3 0.5 0.3 0.5 120 0.12 0.15", "SLSR"},
        {"31 %1 - 0.5 0.3 0.5 0.3 - 0.12 0.15", "PLPR"},
        {"12 %1 - 1.0 0.8 0.2 - - 0.12 0.15", "PLPR"},
        {"33 %1 - 1.0 0.4 0.8 - - 0.12 0.15", "PLPR"},
        {"33 %1 - 1.0 0.4 0.8 - - 0.12 0.15\nVAX 1 2 3\nVAXL 2 3 1.0 0.4 0.8\nVAXL 2 3 1.2 0.5 0.9", "LLLR"},
    };
    for (const auto& c : cases) {
        const QString shape = QStringLiteral("BGFM ") + QLatin1String(c.shape);
        SCOPED_TRACE(shape.arg(QLatin1String(c.hooks)).toStdString());
        const QStringList plain = printedWords(shape.arg(QStringLiteral("----")));
        QStringList hooked = printedWords(shape.arg(QLatin1String(c.hooks)));
        for (const QString& word : plain)
            EXPECT_TRUE(hooked.removeOne(word)) << word.toStdString() << " is missing";
        for (const QString& word : hooked)
            EXPECT_TRUE(hookLengths.contains(word)) << word.toStdString() << " is not the plain picture's";
    }
}

// The bend on a radius "12", the hairpin "13" and the double hairpin "33" draw a straight shorter than its dimension by
// the reach of its arc, and a straight of no length took the length it was drawn with: "12" with a of 0 and a radius
// of 0.2 m was labelled a leg of 0.20 m that the bar does not have. Such a straight is labelled as one too short to
// label is, by nothing.
TEST_F(PrintedBendingList, AStraightOfNoLengthBesideAnArcIsLabelledByNothing) {
    const auto printedWords = [&](const char* shape) {
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 2 12 3\nBGFM ") +
                                shape + "\nENDE\n";
        EXPECT_TRUE(reopen("short.klt", text.constData())) << dialogs.messages.join('|').toStdString();
        QStringList words;
        for (const PrintedWord& word : bendingPages(print()))
            words << word.text;
        words.sort();
        return words;
    };
    // Each beside the same bar with that straight too short to label, whose table prints it as "0.01", not "0.00".
    const struct {
        const char* noLength;
        const char* tooShort;
    } cases[] = {
        {"12 - - 0 1.0 0.2", "12 - - 0.005 1.0 0.2"},
        {"12 LLLL - 0.3 0 0.25 - - 0.12 0.15", "12 LLLL - 0.3 0.005 0.25 - - 0.12 0.15"},
        {"13 - - 0 0.4 0.5", "13 - - 0.005 0.4 0.5"},
        {"33 - - 0.5 0.3 0", "33 - - 0.5 0.3 0.005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noLength);
        QStringList noLength = printedWords(c.noLength);
        ASSERT_TRUE(noLength.removeOne(QStringLiteral("0.00")));
        noLength << QStringLiteral("0.01");
        noLength.sort();
        EXPECT_EQ(noLength, printedWords(c.tooShort));
    }
}

TEST_F(PrintedBendingList, AVariableTablePrintsEachVariantsOwnSlopedLeg) {
    ASSERT_TRUE(open("variants.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nP 4 2 12 3\n"
                                     "BGFM C2 - - 1.0 0.5 0.5 0.8\nVAX 3\nVAXL 1 2.0 0.5\nVAXL 1 2.4 0.6\nENDE\n"))
        << dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(opened->RebuildReport());
    QStringList texts;
    for (const PrintedWord& word : bendingPages(print()))
        texts << word.text;
    const QString printed = texts.join(' ');
    EXPECT_TRUE(printed.contains(QStringLiteral("-c- -f- 1 2.00 0.50 0.71 1 2.40 0.60 0.78"))) << printed.toStdString();
}

/// The first `rows` words printed under a `caption` of `words` and right-aligned with it, one list for each such
/// caption. On a page turned by a quarter, as the bending lists of these norms print, a line's words stand one above
/// the other, the next line to the right, and the end of each word at its top.
std::vector<QStringList> columnsUnder(const std::vector<PrintedWord>& words, const QString& caption, int rows) {
    constexpr double aligned = 1.0;
    std::vector<QStringList> columns;
    for (const PrintedWord& head : words) {
        if (head.text != caption)
            continue;
        const bool turned = head.bottom - head.top > head.right - head.left;
        const auto down = [&](const PrintedWord& word) { return turned ? word.left : word.top; };
        const auto end = [&](const PrintedWord& word) { return turned ? word.top : word.right; };
        std::vector<const PrintedWord*> below;
        for (const PrintedWord& word : words) {
            if (word.page == head.page && down(word) > down(head) && std::fabs(end(word) - end(head)) <= aligned)
                below.push_back(&word);
        }
        std::sort(below.begin(), below.end(),
                  [&](const PrintedWord* x, const PrintedWord* y) { return down(*x) < down(*y); });
        QStringList column;
        for (std::size_t k = 0; k < below.size() && int(k) < rows; ++k)
            column << below[k]->text;
        columns.push_back(column);
    }
    return columns;
}

// Under ISO and BS the stirrup "B4" is drawn as a "31", whose right leg d is the b of the "B4", and the trapezoid "B3"
// as a "25" of two inclined legs a and c, the bottom b and the heights d and e. The variable table printed the rows'
// values under the letters of the drawn shape as the letter shape gives them: the return leg of a "B4" as its right
// leg d, and the run and height of a "B3" as its inclined leg a and bottom b. Values in millimetres, as the lists of
// these norms print them; the inclined legs are the hypotenuses of each row's run and height; angles in degrees.
TEST_F(PrintedBendingList, AVariableTableUnderIsoAndBsPrintsTheValuesOfTheShapeDrawn) {
    const struct {
        const char* position;
        std::vector<std::pair<QString, QStringList>> columns;  ///< each caption and the rows' values under it
        const char* notPrinted;                                ///< a word that no page may print
    } cases[] = {
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 2\nVAXL 1 2.0 0.5\nVAXL 1 2.2 0.6\n",
         {{"-b-", {"500", "600"}}, {"-d-", {"500", "600"}}},
         ""},
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 1 4\nVAXL 1 2.0 0.3 0.2\nVAXL 1 2.1 0.4 0.3\n",
         {{"-a-", {"300", "400"}}},
         "-d-"},
        {"BGFM B3 - - 0.5 0.5 1.0 0.5\nVAX 3\nVAXL 1 2.0 1.0\nVAXL 1 2.3 1.2\n", {{"-b-", {"1000", "1200"}}}, "-c-"},
        {"BGFM B3 - - 0.5 0.5 1.0 0.5\nVAX 1 2\nVAXL 1 2.0 0.5 0.5\nVAXL 1 2.1 1.2 0.9\n",
         {{"-a-", {"707", "1500"}}, {"-c-", {"707", "1030"}}, {"-d-", {"500", "900"}}},
         ""},
        // An angle is printed in degrees, the angle of a "B4" as the "31"'s g; those of "D3" and "E2" were printed
        // as lengths of as many metres.
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120\nVAX 5\nVAXL 1 2.0 120\nVAXL 1 2.2 125\n",
         {{"-g-", {"120", "125"}}},
         "120000"},
        {"BGFM D3 - - 0.5 0.6 0.7 30\nVAX 4\nVAXL 1 2.0 30\nVAXL 1 2.0 30.2\n", {{"-d-", {"30", "30"}}}, "30000"},
        {"BGFM E2 - - 0.5 30 0.7 0.8\n", {}, "30000"},
    };
    for (const char* norm : {"ISO", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.position);
            const QString list = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S %1\nP 4 2 12 3\n%2ENDE\n")
                                     .arg(QLatin1String(norm), QLatin1String(c.position));
            ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), list.toUtf8().constData()))
                << dialogs.messages.join('|').toStdString();
            ASSERT_TRUE(opened->RebuildReport());
            const std::vector<PrintedWord> words = bendingPages(print());
            for (const auto& [caption, values] : c.columns) {
                SCOPED_TRACE(caption.toStdString());
                const std::vector<QStringList> columns = columnsUnder(words, caption, int(values.size()));
                EXPECT_TRUE(std::find(columns.begin(), columns.end(), values) != columns.end())
                    << QStringList(columns.empty() ? QStringList() : columns.front()).join(' ').toStdString();
            }
            const auto printed = [&](const PrintedWord& word) { return word.text == QLatin1String(c.notPrinted); };
            if (*c.notPrinted != 0) {
                EXPECT_FALSE(std::any_of(words.begin(), words.end(), printed)) << c.notPrinted;
            }
        }
    }
}

// The line under a closed stirrup that names its angle g cut the angle to whole degrees, where the angle column of
// its variable table rounds it: a "B2" bent by 47.9 degrees, drawn under ISO and BS as a "31", printed "48" in that
// column and "Angle 47 Degree" below it. The line rounds half away from zero, as the degrees were written.
TEST_F(PrintedBendingList, TheAngleLineOfAClosedStirrupRoundsItsAngleAsItsTableDoes) {
    const struct {
        const char* shape;
        const char* line;
    } cases[] = {
        {"BGFM B2 - - 0.3 0.5 47.9 0.1\nVAX 3\nVAXL 2 3 47.9", "Angle 48 Degree"},
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120.5", "Angle 121 Degree"},
        {"BGFM B2 - - 0.3 0.5 30.49 0.1", "Angle 30 Degree"},
    };
    for (const char* norm : {"ISO", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.shape);
            const QString list = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S %1\nP 4 2 12 3\n%2\nENDE\n")
                                     .arg(QLatin1String(norm), QLatin1String(c.shape));
            ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), list.toUtf8().constData()))
                << dialogs.messages.join('|').toStdString();
            QStringList printed;
            for (const PrintedWord& word : bendingPages(print()))
                printed << word.text;
            EXPECT_TRUE(printed.join(' ').contains(QLatin1String(c.line))) << printed.join(' ').toStdString();
        }
    }
}

// Under ISO and BS a "B2" or "B4" is drawn as a closed stirrup "31", whose angle g has no dimension column in these
// layouts: its value goes to the last one. A "B2" or "B4" whose angle varies marks g as a value each variant gives,
// so it was written there: under ISO over the end hook's length in that column ("120" over "250"), under BS as the
// "E/R" of the bar. The angle stands in the variable table and the angle line below the picture alone.
TEST_F(PrintedBendingList, AStirrupWhoseAngleVariesPrintsItInNoColumnOfAnotherValue) {
    const struct {
        const char* position;
        const char* angle;
    } cases[] = {
        {"BGFM B4 - - 0.3 0.5 0.3 0.2 120 0.15 0.25\nVAX 5\nVAXL 1 2.0 120\nVAXL 1 2.1 135", "120"},
        {"BGFM B2 - - 0.3 0.5 45 0.1 0 0.15 0.25\nVAX 3\nVAXL 1 2.0 45\nVAXL 1 2.1 60", "45"},
    };
    for (const char* norm : {"ISO", "BS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(norm) + " " + c.position);
            const QString list = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S %1\nP 4 2 12 3\n%2\nENDE\n")
                                     .arg(QLatin1String(norm), QLatin1String(c.position));
            ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), list.toUtf8().constData()))
                << dialogs.messages.join('|').toStdString();
            const std::vector<PrintedWord> words = bendingPages(print());
            int hooks = 0;
            for (const PrintedWord& hook : words) {
                if (hook.text != QLatin1String("150") && hook.text != QLatin1String("250"))
                    continue;
                ++hooks;
                for (const PrintedWord& word : words)
                    EXPECT_TRUE(&word == &hook || !word.overlaps(hook))
                        << word.text.toStdString() << " over " << hook.text.toStdString();
            }
            if (std::string_view(norm) == "ISO") {
                EXPECT_GE(hooks, 2);
            }
            for (const QStringList& column : columnsUnder(words, QStringLiteral("E/R"), 1))
                EXPECT_FALSE(column.contains(QLatin1String(c.angle))) << column.join(' ').toStdString();
            EXPECT_FALSE(columnsUnder(words, QStringLiteral("-g-"), 2).empty());
        }
    }
}

TEST_F(PrintedBendingList, TheBendingAxisNoteOfAMeshStaysInsideItsColumn) {
    constexpr double pixelsPerPoint = 2;
    constexpr int bendsAlong = 21;
    const QString longWord = QStringLiteral("Mattenl\u00e4ngsachsenbiegungsrichtung");
    for (const char* norm : {"DIN", "ISO", "BS"}) {
      for (const bool ownNote : {false, true}) {
        SCOPED_TRACE(std::string(norm) + (ownNote ? ", a note of a long word" : ""));
        QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm + "\nECHO BGFM JA\n";
        for (int mesh = 1; mesh <= 9; ++mesh)
            text += "M M" + QByteArray::number(mesh) + " 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n";
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), (text + "ENDE\n").constData()))
            << dialogs.messages.join('|').toStdString();
        if (ownNote) {
            opened->m_aMeshListTexts[bendsAlong] = longWord + QStringLiteral(" gebogen");
            ASSERT_TRUE(opened->RebuildReport());
        }
        const auto inNote = [&](const QString& word) {
            return ownNote ? word == QLatin1String("gebogen") || (word.size() > 2 && longWord.contains(word))
                           : word == QLatin1String("bending") || word == QLatin1String("longitudinal");
        };
        const int notes = checkedForLinesThrough(bendingPages(print()), inNote, folder, pixelsPerPoint);
        // Two words of each mesh's note, or more pieces of the long one.
        if (ownNote)
            EXPECT_GT(notes, 18);
        else
            EXPECT_EQ(notes, 18);
      }
    }
}

// A component named by one word longer than a line of the page: the bending list's title breaks it between its
// characters, so that the list keeps the scale it has under a short name and every character is printed.
TEST_F(PrintedBendingList, ATitleWordLongerThanALineIsBrokenAndTheListKeepsItsScale) {
    const auto printedWith = [&](const QByteArray& component, const QString& name) {
        const QByteArray text = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nBAUT " + component +
                                "\nECHO BGFM JA\nP 1 2 12 3.0\nBGFM A3 - - 0.5 2.0 0.5\nENDE\n";
        EXPECT_TRUE(reopen(name, text.constData())) << dialogs.messages.join('|').toStdString();
        std::pair<QString, qsizetype> scaleAndLetters;
        QString before;
        for (const PrintedWord& word : bendingPages(print())) {
            if (before == QLatin1String("factor"))
                scaleAndLetters.first = word.text;
            if (word.text.startsWith(u'W') && word.text.count(u'W') == word.text.size())
                scaleAndLetters.second += word.text.size();
            before = word.text;
        }
        return scaleAndLetters;
    };
    const QByteArray component(150, 'W');
    const auto shortName = printedWith("Wall", QStringLiteral("short.klt"));
    const auto longName = printedWith(component, QStringLiteral("long.klt"));
    EXPECT_EQ(longName.first, shortName.first);
    // The page head prints the name too, cut at its edge; the title holds it whole.
    EXPECT_GE(longName.second, component.size());
}

// The mesh types of bent meshes, "Q188A" and "R188A" as the catalogue names them, are wider than the type column
// of the layouts: in each norm the column grows to hold them, so that no column line runs through the name.
TEST_F(PrintedBendingList, AMeshTypeStandsInsideItsColumnInEveryLayout) {
    constexpr double pixelsPerPoint = 2;
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\nM M1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\n"
                                "M M2 2 R188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        const auto isType = [](const QString& word) {
            return word == QLatin1String("Q188A") || word == QLatin1String("R188A");
        };
        EXPECT_EQ(checkedForLinesThrough(bendingPages(print()), isType, folder, pixelsPerPoint), 2);
    }
}

// Marks of 11 and 19 characters, the longest a list holds, are wider than the mark column of the layouts: in each
// norm the column grows to hold them, so that no mark runs over the count and diameter beside it.
TEST_F(PrintedBendingList, ALongMarkStandsApartFromTheCellsBesideItInEveryLayout) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\n"
                                "P WandAchse12 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n"
                                "P DeckeFeld1234567890 14 16 2.00\nBGFM A3 - - 0.4 1.2 0.4\n"
                                "ENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = bendingPages(print());
        const QStringList texts = textsOf(words);
        EXPECT_TRUE(texts.contains("WandAchse12") && texts.contains("DeckeFeld1234567890")) << texts.join(' ').toStdString();
        expectApart(words);
    }
}

// The layout shows the count and the total length with a width of 0 each: they kept it, so that the captions of the
// mark, count and diameter ran together across a column line, the count stood in the diameter's cell and the total
// length in the picture's. Each now takes the width of its captions and values, in the printed page and the drawing.
TEST_F(PrintedBendingList, AColumnShownWithoutAWidthTakesTheWidthOfItsTexts) {
    ASSERT_TRUE(open(QStringLiteral("unsized.klt"),
                     "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n"
                     "P 1 10 16 2.35\nBGFM A3 - - 0.5 1.35 0.5\nENDE\n"))
        << dialogs.messages.join('|').toStdString();
    writeIniString(opened->m_Options.m_SektionStab, QStringLiteral("Stueck"), QStringLiteral(" 2    0"),
                   opened->m_strLanguageFile);
    writeIniString(opened->m_Options.m_SektionStab, QStringLiteral("Gesamtlg"), QStringLiteral(" 8    0"),
                   opened->m_strLanguageFile);
    opened->ReadListLayouts();
    ASSERT_TRUE(opened->RebuildReport());
    const std::vector<PrintedWord> words = bendingPages(print());
    const QStringList texts = textsOf(words);
    for (const char* shown : {"10", "23.50", "37.130"})
        EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << ": " << texts.join(' ').toStdString();
    expectApart(words);
    const auto inTheTable = [](const QString& word) {
        static const QStringList checked{"10", "23.50", "37.130", "2.35", "16"};
        return checked.contains(word);
    };
    EXPECT_GE(checkedForLinesThrough(words, inTheTable, folder, 2), 5);
}

// The pictures of a report drew the control characters of a mark as they stood, where the printed rows and the drawing
// show them as blanks: a mesh M FF 1 was printed as "M 1" in the rows and the drawing and as "M1" in its picture, the
// form feed dropped. The pictures show them as blanks too.
TEST_F(PrintedBendingList, APictureShowsTheControlCharactersOfItsTextsAsBlanks) {
    ASSERT_TRUE(open(QStringLiteral("controls.klt"),
                     "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BGFM JA\n"
                     "P 1\x1By 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n"
                     "M M\x0C"
                     "1 2 Q188A 2.30 6.00\nBGFM A3 - - 0.5 2.0 0.5\nENDE\n"))
        << dialogs.messages.join('|').toStdString();
    const QStringList texts = textsOf(bendingPages(print()));
    const auto printedApart = [&texts](const char* first, const char* second) {
        for (qsizetype at = 0; at + 1 < texts.size(); ++at)
            if (texts[at] == QLatin1String(first) && texts[at + 1] == QLatin1String(second))
                return true;
        return false;
    };
    EXPECT_TRUE(printedApart("1", "y") && printedApart("M", "1")) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains("M1"));
    for (const QString& text : texts)
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        })) << text.toStdString();
}

// A list mesh named by a type of 71 characters, far longer than a catalogue's names: in each norm the type goes on
// over lines of its cell, each inside the column, so that the table is not pushed wider than a page and printed
// turned on a page of its own, leaving the page before it with nothing but its head.
TEST_F(PrintedBendingList, AMeshTypeLongerThanACellGoesOnOverItsLinesAndLeavesNoPageEmpty) {
    const QByteArray type(71, 'Q');
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\nM M1 2 " + type +
                                " 2.30 6.00 '' 4.5\nBGFM A3 - - 0.5 2.0 0.5\nLILR 0 12 150 8 8 2 2 25 25\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        const std::vector<PrintedWord> words = print();
        std::map<int, QString> pageTexts;
        for (const PrintedWord& word : words)
            pageTexts[word.page] += word.text + u' ';
        for (const auto& [page, texts] : pageTexts)
            EXPECT_TRUE(texts.contains(QLatin1String("S C H E D U L E")))
                << "page " << page << " holds no list: " << texts.toStdString();
        const auto pieceOfType = [](const QString& word) {
            return word.startsWith(u'Q') && word.count(u'Q') == word.size();
        };
        checkedForLinesThrough(bendingPages(words), pieceOfType, folder, 2);
        qsizetype letters = 0;
        for (const PrintedWord& word : bendingPages(words))
            if (pieceOfType(word.text))
                letters += word.text.size();
        EXPECT_EQ(letters, type.size());
    }
}

// Lengths in metres printed with five or six decimals came out a hundred-thousandth longer than the list wrote
// them: a bar of 2.5 m as "2.50001", four of them as "10.00005". Every number of decimals prints the lengths as
// written, halves rounded away from zero.
TEST_F(PrintedBendingList, LengthsInMetresPrintAsWrittenWithEveryNumberOfDecimals) {
    const char text[] = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 2.5\nP 2 4 12 1.00004\nP 3 2 12 1.0005\nENDE\n";
    const struct {
        const char* decimals;
        std::vector<const char*> lengths;  ///< each single length, then its position's total of bars as long as printed
    } cases[] = {
        {"2", {"2.50", "10.00", "1.00", "4.00", "1.00", "2.00"}},
        {"3", {"2.500", "10.000", "1.000", "4.000", "1.001", "2.002"}},
        {"5", {"2.50000", "10.00000", "1.00004", "4.00016", "1.00050", "2.00100"}},
        {"6", {"2.500000", "10.000000", "1.000040", "4.000160", "1.000500", "2.001000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        if (!list.isEmpty())
            plugin->closeFile(list);
        ASSERT_TRUE(open(QStringLiteral("decimals.klt"), text,
                         {QStringLiteral("NachkommaStelle/AfterDecimalPoint=%1").arg(c.decimals)}))
            << dialogs.messages.join('|').toStdString();
        QStringList texts;
        for (const PrintedWord& word : print())
            texts << word.text;
        for (const char* length : c.lengths)
            EXPECT_TRUE(texts.contains(QLatin1String(length))) << length << ": " << texts.join(' ').toStdString();
    }
}

// The print forms of the bar schedule and the mesh list are 0 to 3: with a form above them a grade's list printed
// no table at all, and said nothing. A form outside them prints as the default does, with a message that names
// it, and the default is written in its place.
TEST_F(PrintedBendingList, APrintFormTheListsDoNotKnowPrintsTheDefaultFormWithAMessage) {
    const char text[] = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 2.5\nM M1 2 Q188A 2.30 6.00\nENDE\n";
    const auto printed = [&](const QStringList& settings) {
        dialogs.messages.clear();
        EXPECT_TRUE(reopen(QStringLiteral("forms.klt"), text, settings)) << dialogs.messages.join('|').toStdString();
        QStringList texts;
        for (const PrintedWord& word : print())
            texts << word.text;
        return texts;
    };
    const QStringList shipped = printed({});
    ASSERT_TRUE(shipped.contains(QLatin1String("Q188A"))) << shipped.join(' ').toStdString();
    const QString languageFile = opened->m_strLanguageFile;
    for (const char* form : {"4", "-1", "99"}) {
        SCOPED_TRACE(form);
        QStringList settings, messages;
        for (const char* key : {"DruckformStab/PrintShapeBar", "DruckformMatte/PrintShapeMesh"}) {
            settings << QStringLiteral("%1=%2").arg(QLatin1String(key), QLatin1String(form));
            messages << QStringLiteral("The option %1 in %2 is \"%3\", which is outside 0 to 3; 2 is used and written in "
                                       "its place.")
                            .arg(QLatin1String(key), languageFile, QLatin1String(form));
        }
        EXPECT_EQ(printed(settings), shipped);
        EXPECT_EQ(dialogs.messages, messages);
        for (const char* key : {"DruckformStab/PrintShapeBar", "DruckformMatte/PrintShapeMesh"})
            EXPECT_EQ(readIniString(QStringLiteral("Optionen/Options"), QLatin1String(key), QString(), languageFile),
                      QStringLiteral("2"));
    }
}

// A long mesh type of several words goes on over the lines of its cell between its words, each line starting at
// the cell's left edge as the first does, not a blank in from it.
TEST_F(PrintedBendingList, AMeshTypeOfWordsGoesOnOverItsLinesBetweenItsWords) {
    ASSERT_TRUE(reopen(QStringLiteral("words.klt"),
                       "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BGFM JA\n"
                       "M M1 2 'Q188A mesh of a long name with blanks in it, sixty chars' 2.30 6.00 '' 4.5\n"
                       "BGFM A3 - - 0.5 2.0 0.5\nLILR 0 12 150 8 8 2 2 25 25\nENDE\n"))
        << dialogs.messages.join('|').toStdString();
    const QStringList type = QStringLiteral("Q188A MESH OF A LONG NAME WITH BLANKS IN IT, SIXTY CHARS").split(u' ');
    std::map<double, double> lineLefts;  // the left edge of each line of the type, by its top
    for (const PrintedWord& word : bendingPages(print()))
        if (type.contains(word.text)) {
            const auto [line, added] = lineLefts.emplace(word.top, word.left);
            line->second = std::min(line->second, word.left);
        }
    ASSERT_EQ(lineLefts.size(), 3u);
    for (const auto& [top, left] : lineLefts)
        EXPECT_NEAR(left, lineLefts.begin()->second, 0.5) << "the line at " << top;
}

}  // namespace

// The legs of a bending shape's picture were lifted a hundredth of a millimetre before they were rounded, so a leg of
// 0.10249 m was labelled "0.103" beside the "0.102" of its column, and one of 0.21499 m "22" centimetres. Each label
// rounds the leg as written, as its column does.
TEST_F(PrintedBendingList, ShapeLabelsRoundTheLegsAsWrittenAsTheirColumnsDo) {
    const char text[] = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 1.3\n"
                        "BGFM A3 - - 0.10249 1.00499 0.21499\nENDE\n";
    const struct {
        const char* decimals;
        std::vector<const char*> labels;
        std::vector<const char*> lifted;
    } cases[] = {
        {"2", {"10", "1.00", "21"}, {"1.01", "22"}},
        {"3", {"0.102", "1.005", "0.215"}, {"0.103"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        if (!list.isEmpty())
            plugin->closeFile(list);
        ASSERT_TRUE(open(QStringLiteral("labels.klt"), text,
                         {QStringLiteral("NachkommaStelle/AfterDecimalPoint=%1").arg(QLatin1String(c.decimals))}))
            << dialogs.messages.join('|').toStdString();
        QStringList texts;
        for (const PrintedWord& word : print())
            texts << word.text;
        for (const char* label : c.labels)
            EXPECT_TRUE(texts.contains(QLatin1String(label))) << label << ": " << texts.join(' ').toStdString();
        for (const char* label : c.lifted)
            EXPECT_FALSE(texts.contains(QLatin1String(label))) << label << ": " << texts.join(' ').toStdString();
    }
}

// Lengths in inches are converted from the metres as written, then rounded half away from zero: 0.04445 m is 1.75 in
// and prints "1.8", though in single precision it converts to a hair below. Every list's columns do so, as the
// shape's labels do.
TEST_F(PrintedBendingList, LengthsInInchesRoundTheWrittenMetresInEveryList) {
    ASSERT_TRUE(open(QStringLiteral("halves.klt"),
                     "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 1.08839\n"
                     "BGFM A3 - - 0.04445 1.0 0.04445\nM M1 1 Q188A 2.29489 5.99821\nENDE\n",
                     {QStringLiteral("Inch=1")}))
        << dialogs.messages.join('|').toStdString();
    QStringList texts;
    for (const PrintedWord& word : print())
        texts << word.text;
    const std::string all = texts.join(' ').toStdString();
    // 1.08839 m is 42.85 in, 2.29489 m 90.35 in and 5.99821 m 236.15 in.
    for (const char* inches : {"42.9", "90.4", "236.2"})
        EXPECT_TRUE(texts.contains(QLatin1String(inches))) << inches << ": " << all;
    // The bending list's columns A and C, and the two end legs' labels in the picture.
    EXPECT_EQ(texts.count(QLatin1String("1.8")), 4) << all;
    for (const char* low : {"1.7", "42.8", "90.3", "236.1"})
        EXPECT_FALSE(texts.contains(QLatin1String(low))) << low << ": " << all;
}

// A bent-up bar's radius label rounds its radius as written, as the radius column beside it does: 0.105 m is "0.11"
// in both, though it lies a hair below in single precision, and 0.101981 m is 4.015 in, "4.02".
TEST_F(PrintedBendingList, ARadiusLabelRoundsTheWrittenRadiusAsItsColumn) {
    const struct {
        const char* inch;
        const char* label;
        const char* below;
    } cases[] = {{"0", "r=0.11", "r=0.10"}, {"1", "r=4.02", "r=4.01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inch);
        if (!list.isEmpty())
            plugin->closeFile(list);
        const char* text = c.inch[0] == '0' ? "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 1.0\n"
                                               "BGFM D3A - - 0.4 0.5 0.105 30\nENDE\n"
                                             : "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 1.0\n"
                                               "BGFM D3A - - 0.4 0.5 0.101981 30\nENDE\n";
        ASSERT_TRUE(open(QStringLiteral("radius.klt"), text, {QStringLiteral("Inch=%1").arg(QLatin1String(c.inch))}))
            << dialogs.messages.join('|').toStdString();
        QStringList texts;
        for (const PrintedWord& word : print())
            texts << word.text;
        EXPECT_TRUE(texts.contains(QLatin1String(c.label))) << texts.join(' ').toStdString();
        EXPECT_FALSE(texts.contains(QLatin1String(c.below))) << texts.join(' ').toStdString();
    }
}

// A hook's length in the note of a picture without its value row rounds as written: 0.0105 m is 11 mm, "1.1" cm,
// though it lies a hair below in single precision, and 0.05715 m is 2.25 in, "2.3".
TEST_F(PrintedBendingList, HookLengthNotesRoundTheWrittenLengths) {
    const struct {
        const char* setting;
        const char* hooks;
        const char* note;
    } cases[] = {
        {"Inch=0", "0.0105 0.0325", "Hooklength=1.1/3.3"},
        {"Inch=1", "0.05715 0.01905", "Hooklength=2.3/0.8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 1.0\n") +
                                "BGFM B1 - - 0.3 0.5 0 0 0 " + c.hooks + "\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("hooks.klt"), text.constData(), {QLatin1String(c.setting)}))
            << dialogs.messages.join('|').toStdString();
        opened->m_Options.m_BLZusatzStab = 0;  // no value row: the hook lengths go into the note
        ASSERT_TRUE(opened->RebuildReport());
        const QStringList texts = wordsUnder(print(), QStringLiteral("Tot.L"));
        EXPECT_TRUE(texts.contains(QLatin1String(c.note))) << texts.join(' ').toStdString();
    }
}

// A bent-up bar's angle mark rounds the angle as written, halves away from zero, as its lengths do: 22.5° is "23°"
// with whole degrees, and 12.45°, a hair below in single precision, "12.5°" with one decimal.
TEST_F(PrintedBendingList, AngleMarksRoundTheWrittenAngle) {
    const struct {
        const char* angle;
        int decimals;
        const char* mark;
    } cases[] = {{"22.5", 0, "23°"}, {"12.45", 1, "12.5°"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 3.0\n") +
                                "BGFM D3A - - 0.4 0.5 0.3 " + c.angle + "\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("angle.klt"), text.constData())) << dialogs.messages.join('|').toStdString();
        opened->m_AngleDecimals = c.decimals;
        ASSERT_TRUE(opened->RebuildReport());
        const QStringList texts = wordsUnder(print(), QStringLiteral("Tot.L"));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.mark))) << texts.join(' ').toStdString();
    }
}

// The summary bending list and the weight table of an inch list show the inches the bar schedule summed, and weigh
// them as the schedule does: two bars of 3.03403 m (119.5 in) and a U of 1.20523 m (47.5 in) of d12 at 0.888 kg/m
// are 239.0 in straight, 5.391 kg, and 47.5 in machined, 1.071 kg, 286.5 in and 6.462 kg in all.
TEST_F(PrintedBendingList, InchSummariesShowTheInchesTheScheduleSummed) {
    ASSERT_TRUE(open(QStringLiteral("summaries.klt"),
                     "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 2 12 3.03403\n"
                     "P 2 1 12 1.20523\nBGFM A3 - - 0.15367 0.94869 0.15367\nENDE\n",
                     {QStringLiteral("Inch=1")}))
        << dialogs.messages.join('|').toStdString();
    for (const char* section : {"SummeBiegeListe/SummaryBendingList", "SummeBiegeListe2/SummaryBendingList2"})
        writeIniString(QLatin1String(section), QLatin1String(section), QStringLiteral("1"), opened->m_strLanguageFile);
    opened->ReadOptions();
    ASSERT_TRUE(opened->RebuildReport());
    const QStringList texts = wordsUnder(print(), QStringLiteral("Summary"));
    const std::string all = texts.join(' ').toStdString();
    for (const char* shown : {"239.0", "5.391", "47.5", "1.071", "286.5", "6.462"})
        EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << ": " << all;
    // The inches converted once more, as if they were metres.
    for (const char* twice : {"9409.4", "1870.1", "11279.5"})
        EXPECT_FALSE(texts.contains(QLatin1String(twice))) << twice << ": " << all;
}

// Inch mode prints inches in the bar and mesh schedules too, whatever the lists' millimetre switches say: a bar of
// 3.03403 m is 119.5 in and a mesh of 2.39903 by 5.10413 m 94.5 by 201.0 in, never a thousand times the inches.
TEST_F(PrintedBendingList, InchSchedulesPrintInchesWhateverTheMillimetreSwitches) {
    ASSERT_TRUE(open(QStringLiteral("switches.klt"),
                     "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nP 1 2 12 3.03403\nM M1 1 Q188A 2.39903 5.10413\n"
                     "ENDE\n",
                     {QStringLiteral("Inch=1")}))
        << dialogs.messages.join('|').toStdString();
    for (const QString& section : {opened->m_Options.m_SektionStab, opened->m_Options.m_SektionMatte})
        writeIniString(section, QStringLiteral("Millimeter"), QStringLiteral("1"), opened->m_strLanguageFile);
    opened->ReadOptions();
    ASSERT_TRUE(opened->RebuildReport());
    QStringList texts;
    for (const PrintedWord& word : print())
        texts << word.text;
    const std::string all = texts.join(' ').toStdString();
    for (const char* inches : {"119.5", "239.0", "94.5", "201.0"})
        EXPECT_TRUE(texts.contains(QLatin1String(inches))) << inches << ": " << all;
    for (const char* thousands : {"119450", "238900", "94450", "200950"})
        EXPECT_FALSE(texts.contains(QLatin1String(thousands))) << thousands << ": " << all;
}

// The cutting sketch dimensions each piece as the mesh list prints its position, from the sizes as written, though
// the cutting itself works in whole millimetres: 2.29235 by 5.10413 m are 90.3 by 201.0 in, not the 90.2 and 200.9
// of 2292 and 5104 mm, and 2.0045 by 1.2235 m are 2.00 by 1.22 m, not 2.01 of 2005 mm. In centimetres a piece shows
// the millimetres it is cut from, 200.5 cm, never a whole centimetre it is not (its 122.4 cm does not fit along it).
TEST_F(PrintedBendingList, TheCuttingSketchDimensionsPiecesAsTheListPrintsThem) {
    const struct {
        const char* inch;
        const char* metres;
        const char* sizes;
        std::vector<const char*> shown;
        int times;  // in the list's columns and in the sketch, or in the sketch alone
        const char* below;
    } cases[] = {
        {"1", "0", "2.29235 5.10413", {"90.3", "201.0"}, 2, "90.2"},
        {"0", "1", "2.0045 1.2235", {"2.00", "1.22"}, 2, "2.01"},
        {"0", "0", "2.0045 1.2235", {"200.5"}, 1, "201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("inch ") + c.inch + ", metres " + c.metres);
        const QByteArray text =
            QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nM M1 1 Q188A ") + c.sizes + "\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("sketch.klt"), text.constData(),
                           {QStringLiteral("Inch=") + QLatin1String(c.inch),
                            QStringLiteral("Mattenmasze_in_m/MeshMeasure_m=") + QLatin1String(c.metres)}))
            << dialogs.messages.join('|').toStdString();
        opened->m_Options.m_Schneideskizze = 1;
        ASSERT_TRUE(opened->RebuildReport());
        QStringList texts;
        for (const PrintedWord& word : print())
            texts << word.text;
        for (const char* shown : c.shown)
            EXPECT_EQ(texts.count(QLatin1String(shown)), c.times) << shown << ": " << texts.join(' ').toStdString();
        EXPECT_FALSE(texts.contains(QLatin1String(c.below))) << texts.join(' ').toStdString();
    }
}

// The run of an inclined leg is dimensioned above the leg's top corner and its slope below it: their lines stand
// apart in every norm's layouts, "52" (or "520") never on "40°".
TEST_F(PrintedBendingList, TheRunOfAnInclinedLegStandsApartFromItsSlope) {
    for (const char* norm : {"DIN", "ISO", "BS"}) {
        SCOPED_TRACE(norm);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S ") + norm +
                                "\nECHO BGFM JA\nP 1 1 12 3.0\nBGFM C1 - - 0.8 0.52 0.44\n"
                                "P 2 1 12 3.0\nBGFM C1 - - 0.5 0.52 0.2\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("%1.klt").arg(norm), text.constData()))
            << dialogs.messages.join('|').toStdString();
        std::vector<PrintedWord> labels;
        for (const PrintedWord& word : bendingPages(print()))
            if (word.text.startsWith(QLatin1String("52")) || word.text.endsWith(u'°'))
                labels.push_back(word);
        ASSERT_GE(labels.size(), 4u);  // the two runs beside their legs, and the two slopes
        expectApart(labels);
    }
}

// A leg that a shape draws from its other legs or its angles is labelled as the value it stands for was written,
// as that value's column shows it: with three decimals 0.2145, 0.1345, 0.4005 and 0.8035 m are "0.215", "0.135",
// "0.401" and "0.804", though their drawn segments come out a hair below.
TEST_F(PrintedBendingList, LabelsOfLegsDrawnFromOthersShowTheWrittenValues) {
    const struct {
        const char* shape;
        const char* values;
        const char* shown;
        const char* below;
    } cases[] = {
        {"B3", "0.2145 0.4005 0.1345 0.6015", "0.135", "0.134"},
        {"B4", "0.2145 0.4005 0.1345 0.6015 0.8035", "0.215", "0.214"},
        {"C3", "0.2145 0.4005 0.1345 0.6015 0.8035", "0.804", "0.803"},
        {"D2", "0.2145 0.4005 0.1345", "0.215", "0.214"},
        {"44", "0.2145 0.4005 0.1345 0.6015 0.8035", "0.135", "0.134"},
        // Bent-up bars, whose angle is their fourth value.
        {"D3", "0.3 0.4 0.1345 10.25", "0.135", "0.134"},
        {"D3", "0.3 0.4005 0.1345 10.25", "0.401", "0.400"},
        {"D3A", "0.3 0.4005 0.1345 10.25", "0.401", "0.400"},
        // The run of an inclined leg, dimensioned beside it.
        {"C1", "0.1345 0.2145 0.8035", "0.215", "0.214"},
        {"C2", "0.1345 0.2145 0.8035 0.3125", "0.215", "0.214"},
        {"C3", "0.1345 0.2145 0.8035 0.3125 0.4565", "0.215", "0.214"},
        // Short legs and runs far from the first point, whose drawn coordinates are a hair apart from the sum
        // of the values before them.
        {"C1", "6.0 0.0125 0.3", "0.013", "0.012"},
        {"B3", "0.3 0.5 7.5 0.0125", "0.013", "0.012"},
        {"C3", "2.0 0.1125 0.3 0.0345 0.5", "0.035", "0.034"},
        {"C3", "4.0 0.2145 0.3 0.0125 0.5", "0.013", "0.012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 3.0\n") +
                                "BGFM " + c.shape + " - - " + c.values + "\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("legs.klt"), text.constData(),
                           {QStringLiteral("NachkommaStelle/AfterDecimalPoint=3")}))
            << dialogs.messages.join('|').toStdString();
        const QStringList texts = wordsUnder(print(), QStringLiteral("Tot.L"));
        // The value's column and its label.
        EXPECT_GE(texts.count(QLatin1String(c.shown)), 2) << texts.join(' ').toStdString();
        EXPECT_FALSE(texts.contains(QLatin1String(c.below))) << texts.join(' ').toStdString();
    }
}
// Two values a little apart and a long leg before them: far from the first point the drawn legs reach within a few
// units in the last place of both, and each is labelled as the value it was drawn from, 0.01249 m "0.012" and
// 0.0125 m "0.013" with three decimals, 1.25 in "1.3" beside 1.2496 in "1.2" in inches, each once in its column and
// once on its leg.
TEST_F(PrintedBendingList, ValuesALittleApartAfterALongLegAreEachLabelledAsWritten) {
    const struct {
        const char* shape;
        const char* values;
        const char* setting;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"A3", "0.01249 10.0 0.0125", "NachkommaStelle/AfterDecimalPoint=3", "0.012", "0.013"},
        {"C2", "10.0 0.01249 0.3 0.0125", "NachkommaStelle/AfterDecimalPoint=3", "0.012", "0.013"},
        {"C3", "0.5 0.01249 0.3 30.0 0.0125", "NachkommaStelle/AfterDecimalPoint=3", "0.012", "0.013"},
        {"A3", "0.03174 10.0 0.03175", "Inch=1", "1.2", "1.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.values);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\nP 1 1 12 11.0\n") +
                                "BGFM " + c.shape + " - - " + c.values + "\nENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("apart.klt"), text.constData(), {QLatin1String(c.setting)}))
            << dialogs.messages.join('|').toStdString();
        const QStringList texts = wordsUnder(print(), QStringLiteral("Tot.L"));
        for (const char* shown : {c.lower, c.upper})
            EXPECT_EQ(texts.count(QLatin1String(shown)), 2) << shown << ": " << texts.join(' ').toStdString();
    }
}

/// The words of the cutting sketch on the page of the gross table: below the sheets' type line, above the table.
std::vector<PrintedWord> sketchWords(const std::vector<PrintedWord>& words) {
    const auto grossTable = std::ranges::find(words, QStringLiteral("gross"), &PrintedWord::text);
    if (grossTable == words.end())
        return {};
    const auto on = [&](const char* text) {
        return std::ranges::find_if(words, [&](const PrintedWord& word) {
            return word.page == grossTable->page && word.text == QLatin1String(text);
        });
    };
    const auto type = on("Q188A"), gross = on("Total");
    if (type == words.end() || gross == words.end())
        return {};
    std::vector<PrintedWord> sketch;
    for (const PrintedWord& word : words)
        if (word.page == type->page && word.top > type->top + 1 && word.bottom <= gross->top)
            sketch.push_back(word);
    return sketch;
}

// Pieces too narrow or too short for a dimension's text, 0.454 by 5.0 m, 2.3 by 0.454 m and 0.2 by 0.2 m at 1:100,
// leave that dimension out, so that no number stands over another; a piece of 1.846 by 2.3 m, where both fit,
// prints "184.6" and "230", and the long piece its "500".
TEST_F(PrintedBendingList, TheCuttingSketchWritesNoDimensionOverAnother) {
    ASSERT_TRUE(reopen(QStringLiteral("narrow.klt"), "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nM A 1 Q188A 0.454 5.0\n"
                                                     "M B 1 Q188A 2.3 0.454\nM C 4 Q188A 0.2 0.2\n"
                                                     "M D 1 Q188A 1.846 2.3\nENDE\n"))
        << dialogs.messages.join('|').toStdString();
    opened->m_Options.m_Schneideskizze = 1;
    ASSERT_TRUE(opened->RebuildReport());
    const std::vector<PrintedWord> sketch = sketchWords(print());
    ASSERT_FALSE(sketch.empty());
    expectApart(sketch);
    const QStringList texts = textsOf(sketch);
    for (const char* shown : {"184.6", "500"})
        EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << ": " << texts.join(' ').toStdString();
    EXPECT_GE(texts.count(QStringLiteral("230")), 2) << texts.join(' ').toStdString();
}

// A length raised above its piece's mark ran past it by as much as it was raised: at 1:100 the "150" of a 0.5 by
// 1.5 m piece stood over its mark "A". A length beside a width that reaches into its column stood over it: the "150"
// over the "100" of a 1.0 by 1.5 m piece. A length is written only where it ends inside its piece, and above a width
// that reaches its column.
TEST_F(PrintedBendingList, TheCuttingSketchWritesNoLengthPastItsPieceOrOverItsWidth) {
    ASSERT_TRUE(reopen(QStringLiteral("corners.klt"),
                       "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nM A 1 Q188A 0.5 1.5\nM B 1 Q188A 1.0 1.5\nENDE\n"))
        << dialogs.messages.join('|').toStdString();
    opened->m_Options.m_Schneideskizze = 1;
    ASSERT_TRUE(opened->RebuildReport());
    const std::vector<PrintedWord> sketch = sketchWords(print());
    ASSERT_FALSE(sketch.empty());
    const QStringList texts = textsOf(sketch);
    // A turned length's glyph cell has always reached a little over its piece's line, onto a neighbour's mark.
    constexpr double overLine = 3;
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    for (std::size_t at = 0; at < sketch.size(); ++at)
        for (std::size_t other = at + 1; other < sketch.size(); ++other) {
            const PrintedWord &a = sketch[at], &b = sketch[other];
            if (!number.match(a.text).hasMatch() && !number.match(b.text).hasMatch())
                continue;
            const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double along = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            EXPECT_FALSE(across > overLine && along > overLine)
                << a.text.toStdString() << " over " << b.text.toStdString();
        }
    // The 1.0 m piece has room for both its sides.
    EXPECT_TRUE(texts.contains(QStringLiteral("100"))) << texts.join(' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("150"))) << texts.join(' ').toStdString();
}


// A list too wide for its page is drawn shrunk, and the browser names the scale at the picture's foot. The note
// printed over the list's last words ("reduced scale factor 0.989" over "Total weight (kg) 1776.000"); now it stands
// clear of each word of the list, whichever shape or column made the list too wide.
TEST_F(PrintedBendingList, TheNoteOfAShrunkListStandsClearOfTheListsWords) {
    for (const char* bar : {"P 1 2 12 1000.0\nBGFM A3 - - 0.5 999.0 0.5\n", "P 1 2 12 1000.0\nBGFM 00 - - 1000.0\n",
                            "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 3 20 900.0\nBGFM 11 - - 0.5 899.5\n",
                            "P 1 2 12 999.0\nBGFM B4 - - 300.0 300.0 300.0 99.0 120\n",
                            "P 1 2 12 999.0\nBGFM A1 2 - 999.0 0 0 0 0 500.0 500.0\n"}) {
        SCOPED_TRACE(bar);
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n") + bar + "ENDE\n";
        ASSERT_TRUE(reopen(QStringLiteral("shrunk.klt"), text.constData())) << dialogs.messages.join('|').toStdString();
        expectScaleNotesApart(folder.filePath("printed.pdf"), bendingPages(print()));
    }
}

/// The lowest bottom of the words `text` in `words`; 0 where there is none.
double lowestOf(const std::vector<PrintedWord>& words, const QString& text) {
    double lowest = 0;
    for (const PrintedWord& word : words)
        if (word.text == text)
            lowest = std::max(lowest, word.bottom);
    return lowest;
}

// Only a list drawn reduced gives up a strip for its note: a list that fits its page is drawn as large as a short
// one, with no note, and reduced mesh lists and lists of many heavy bars keep the note clear of their words.
TEST_F(PrintedBendingList, OnlyAReducedListGivesUpAStripForItsNote) {
    const auto bending = [this](const char* bar) {
        const QByteArray text = QByteArray("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nN4S DIN\nECHO BGFM JA\n") + bar + "ENDE\n";
        EXPECT_TRUE(reopen(QStringLiteral("strip.klt"), text.constData())) << dialogs.messages.join('|').toStdString();
        return bendingPages(print());
    };
    const double shortList = lowestOf(bending("P 1 2 12 100.0\nBGFM 00 - - 100.0\n"), QStringLiteral("Total"));
    const std::vector<PrintedWord> fitting = bending("P 1 2 12 400.0\nBGFM 00 - - 400.0\n");
    ASSERT_GT(shortList, 0);
    EXPECT_DOUBLE_EQ(lowestOf(fitting, QStringLiteral("Total")), shortList) << "drawn at full size";
    EXPECT_EQ(lowestOf(fitting, QStringLiteral("reduced")), 0) << "no note";
    for (const char* bar : {"P 1 9999 40 999.0\nBGFM 00 - - 999.0\n",
                            "M M1 99 Q188A 99.00 99.00\nBGFM A3 - - 30.0 39.0 30.0\n",
                            "P 1 99 28 999.0\nBGFM B4 - - 300.0 300.0 300.0 99.0 120\n"}) {
        SCOPED_TRACE(bar);
        const std::vector<PrintedWord> reduced = bending(bar);
        EXPECT_LT(lowestOf(reduced, QStringLiteral("Total")), lowestOf(reduced, QStringLiteral("reduced")));
        expectScaleNotesApart(folder.filePath("printed.pdf"), reduced);
    }
}
