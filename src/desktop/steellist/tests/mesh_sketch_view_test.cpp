// The mesh cutting sketch of a list with two mesh grades, in the browser. With KOLT_SKETCH_SCREENSHOT set to
// a file name prefix, each page is saved as a picture with its number and ".png" behind the prefix.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_module_plugin.h"
#include "printed_pdf.h"
#include "qvx/qt/printer.h"
#include "steel_list_fixture.h"

namespace {

class MeshSketchInTheBrowser : public SteelListTest {
  protected:
    /// The words of the list `base`.klt holding `content`, as the browser prints its report to `base`.pdf.
    std::vector<PrintedWord> printedListWords(const QString& base, const char* content) {
        useShippedProfile();
        const QString list = writeList(base + QStringLiteral(".klt"), content);
        KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
        EXPECT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
        std::vector<PrintedWord> words = printedReportWords(folder.filePath(base + QStringLiteral(".rpq")),
                                                            folder.filePath(base + QStringLiteral(".pdf")), base);
        plugin->closeFile(list);
        delete plugin;
        return words;
    }
};

const char* const twoGrades =
    "PROG KOLT\n"
    "KLT-FILE-FORMAT 33.1-1\n"
    "PROJ B\u00fcrohaus Nord\n"
    "PLNR 4712-D1\n"
    "ECHO MSK JA\n"
    "M M1 6 Q188A 2.30 3.00\n"
    "M M2 2 Q188A 2.30 4.50\n"
    "M M3 3 Q188A 1.10 1.45\n"
    "M M4 3 Q257A 2.00 2.50\n"
    "M M5 4 Q188A 1.15 6.00 'BST 500 MB'\n"
    "M M6 2 R188A 1.50 3.00 'BST 500 MB'\n"
    "M L1 2 LM1 2.00 5.00 'BST 500 MB' 4.5\n"
    "LILR 0 10 150 8 10D 2 2 25 25\n"
    "LIQU 250 6 6 0 0 25 25\n"
    "ENDE\n";

TEST_F(MeshSketchInTheBrowser, DrawsTheCutMeshesOfEachGrade) {
    useShippedProfile();
    const QString list = writeList("meshes.klt", twoGrades);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    QVX_QT_Printer printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
    PgrDoc report;
    ASSERT_TRUE(report.openDocument(folder.filePath("meshes.rpq")));
    PrintLayout layout(&report, &printer);
    RpqView view(&report, nullptr, "top_rpqview");
    view.resize(1000, 1400);
    view.initView(nullptr, &layout);
    view.show();
    ASSERT_TRUE(qvx::testing::exposed(&view));
    QTest::qWait(200);
    QStringList all;
    int pages = 0;
    for (int page = 1; page < 20 && !view.pageLines(page).empty(); ++page) {
        ++pages;
        for (const auto& line : view.pageLines(page))
            all << line.text;
        if (const QString prefix = qEnvironmentVariable("KOLT_SKETCH_SCREENSHOT"); !prefix.isEmpty()) {
            view.gotoPage(page);
            QTest::qWait(200);
            view.grab().save(prefix + QString::number(page) + ".png");
        }
    }
    // The steel list, then one sketch page for each grade.
    EXPECT_GE(pages, 3) << all.join('\n').toStdString();
    plugin->closeFile(list);
    delete plugin;
}

// A list mesh's bar diameters print as written where their column holds them; one written with more decimals than
// it holds is rounded to them, halves away from zero as written, so that it does not run into the bar spacing
// before it (as "15010.005" did), the separators of its column or the diameter beside it. The words of the
// printed page are read back by the PDF tools.
TEST_F(MeshSketchInTheBrowser, AListMeshsBarDiametersStandApartFromTheValuesBesideThem) {
    useShippedProfile();
    const QString list = writeList("diameters.klt",
                                   "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\n"
                                   "M L1 2 LM1 2.00 5.00 '' 4.5\nLILR 0 12 150 10.005 8 2 2 25 25\n"
                                   "LIQU 250 7.123456 6 0 0 25 25\n"
                                   "M L2 3 LM2 2.00 5.00 '' 4.5\nLILR 0 12 150 7.25 8 2 2 25 25\n"
                                   "LIQU 250 12.05 6 0 0 25 25\n"
                                   // 8.15 lies a hair below its half in binary, 7.125 and 8.25 on it.
                                   "M L3 2 LM3 2.00 5.00 '' 4.5\nLILR 0 12 150 7.125 8.15 2 2 25 25\n"
                                   "LIQU 250 6 8.25 0 0 25 25\nENDE\n");
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    {
        ReportPageView shown;
        ASSERT_TRUE(shown.open(folder.filePath("diameters.rpq")));
        printReport(shown, folder.filePath("diameters.pdf"));
    }
    plugin->closeFile(list);
    delete plugin;
    const std::vector<PrintedWord> words = printedWords(folder.filePath("diameters.pdf"));
    QStringList texts;
    for (const PrintedWord& word : words)
        texts << word.text;
    const QStringList values{"150", "250", "10.0", "7.12", "7.25", "12.1", "8.0", "6.0", "7.13", "8.2", "8.3"};
    for (const QString& value : values)
        EXPECT_TRUE(texts.contains(value)) << value.toStdString() << " in " << texts.join(' ').toStdString();
    for (const PrintedWord& word : words) {
        if (!values.contains(word.text))
            continue;
        for (const PrintedWord& other : words)
            EXPECT_TRUE(&word == &other || !word.overlaps(other))
                << word.text.toStdString() << " over " << other.text.toStdString();
    }
}


// At a small scale a mesh narrower than its type's name has the name turned up along its side, from its top. The
// first row kept two lines above it, a later row three, so that "Q188A" ran up over the sketch's heading and the plan
// number at 1:200. A row keeps the room its highest turned name needs; the words of the printed page are read back by
// the PDF tools.
TEST_F(MeshSketchInTheBrowser, ATurnedTypeNameRunsOverNoOtherText) {
    useShippedProfile();
    const QString list = writeList("turned.klt",
                                   "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPLNR 4712-D1\nECHO MSK JA\n"
                                   "M M1 6 Q188A 2.30 3.00\nM M3 3 Q188A 1.10 1.45\nM M5 4 Q257A 1.15 6.00\nENDE\n");
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const char* scale : {"200", "250"}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
        CKoltDoc* opened = CKoltDoc::getDocument(list, false);
        ASSERT_NE(opened, nullptr);
        writeIniString("Optionen/Options", "Mattenmasstab/MeshScale", scale, opened->m_strLanguageFile);
        opened->ReadOptions();
        ASSERT_TRUE(opened->RebuildReport());
        const std::vector<PrintedWord> words =
            printedReportWords(folder.filePath("turned.rpq"), folder.filePath("turned.pdf"), QStringLiteral("turned"));
        plugin->closeFile(list);
        int turned = 0;
        for (const PrintedWord& word : words) {
            if (!word.text.startsWith(QLatin1Char('Q')) || word.right - word.left > word.bottom - word.top)
                continue;
            ++turned;
            for (const PrintedWord& other : words)
                EXPECT_TRUE(&word == &other || !word.overlaps(other))
                    << word.text.toStdString() << " over " << other.text.toStdString();
        }
        EXPECT_GE(turned, 3) << "the names of the three meshes stand turned";
    }
    delete plugin;
}

// Equal pieces of several positions are cut under one mark of all their marks, as "A1/B2/C3". On pieces too narrow
// for such a mark it ran over the cut line of the piece beside it and out of its own box; no line up the page may run
// through a mark. The printed page is read back by the PDF tools.
TEST_F(MeshSketchInTheBrowser, AJoinedMarkStandsInsideItsNarrowPiece) {
    const std::vector<PrintedWord> words = printedListWords(QStringLiteral("joined"),
                                                            "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\n"
                                                            "M A1 5 Q188A 0.80 1.50\nM B2 5 Q188A 0.80 1.50\n"
                                                            "M C3 4 Q188A 0.80 1.50\nM D4 6 Q257A 0.70 1.20\n"
                                                            "M E5 6 Q257A 0.70 1.20\nENDE\n");
    const QString pdf = folder.filePath(QStringLiteral("joined.pdf"));
    int marks = 0;
    for (const PrintedWord& word : words) {
        if (!word.text.contains(QLatin1Char('/')))
            continue;
        ++marks;
        for (const PrintedColumnLine& line : printedColumnLines(pdf, word.page))
            EXPECT_FALSE(line.crosses(word))
                << "page " << word.page << ": the line at " << line.x << " runs through " << word.text.toStdString();
    }
    EXPECT_GE(marks, 2) << "the pieces of both types are marked with their joined marks";
}

// A mesh type is enlarged to a piece larger than its standard mesh, as to 2.995 m. The piece, cut from 2995 mm, was
// dimensioned 300 cm, a size the cutting never made; it shows the half centimetre. The printed page is read back by
// the PDF tools.
TEST_F(MeshSketchInTheBrowser, APieceOfHalfCentimetresIsDimensionedAsCut) {
    const std::vector<PrintedWord> words = printedListWords(QStringLiteral("enlarged"),
                                                            "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO MSK JA\n"
                                                            "M A1 2 Q188A 2.995 1.505\nM B2 1 Q188A 1.20 1.50\nENDE\n");
    QStringList sketch;
    for (const PrintedWord& word : words)
        if (word.page == 2)
            sketch << word.text;
    EXPECT_EQ(sketch.count(QStringLiteral("299.5")), 2) << sketch.join(' ').toStdString();
    EXPECT_EQ(sketch.count(QStringLiteral("150.5")), 2) << sketch.join(' ').toStdString();
    EXPECT_FALSE(sketch.contains(QStringLiteral("300"))) << sketch.join(' ').toStdString();
    EXPECT_TRUE(sketch.contains(QStringLiteral("120"))) << "a piece of whole centimetres shows them alone";
}

}  // namespace
