// Steel lists opened and closed through the plug-in: the report they write, read back as the browser reads
// it, and the text copy beside them.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "document/kolt_doc.h"
#include "file_bytes.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/report/reader.h"
#include "qvx/q/run_data.h"
#include "steel_list_fixture.h"

namespace {

/// The lines of a report as "head:", "bold:" or "line:" and their text.
QStringList reportLines(const QString& path) {
    qvx::report::ReportReader reader;
    QStringList lines;
    if (!reader.open(path.toStdString()))
        return lines;
    while (const auto record = reader.read()) {
        const QString text = QString::fromStdString(record->text);
        if (record->kind == qvx::report::kind::control && record->integers.at(0) == 1)
            lines << "head:" + text;
        else if (record->kind == qvx::report::kind::text_line)
            lines << (record->integers.at(0) / 256 == 1 ? "bold:" : "line:") + text;
    }
    return lines;
}

class ReportOfASteelList : public SteelListTest {
  protected:
    void SetUp() override {
        SteelListTest::SetUp();
        QDir(folder.path()).mkpath("temp");
        QDir(folder.path()).mkpath("profile");
        qputenv("TEMP", folder.filePath("temp").toUtf8());
        QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
        globals->localDataFolder = folder.filePath("profile/");
        globals->supportFolders = QStringList{QStringLiteral(QVX_RUN_DIR "/data/steellist")};
        globals->projectDatabase.clear();
        globals->language = QStringLiteral("english");
        plugin = KOLT_ModulePlugin::create();
    }
    void TearDown() override {
        plugin->terminate();
        delete plugin;
        QVX_KoltGlobals::instance()->batchFlag = 0;
        SteelListTest::TearDown();
    }

    /// Copies fixture `name` to `target` in the folder, opens and closes it; the target's path.
    QString openAndClose(const char* name, const QString& target) {
        const QString path = folder.filePath(target);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/") + name, path));
        EXPECT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(plugin->closeFile(path));
        return path.left(path.size() - 4);
    }

    KOLT_ModulePlugin* plugin = nullptr;
};

// The columns of the lists take their widths from their captions. In a run without a string table, which prints the
// lists without their texts, the figures of a row ran together: "14 126.25" for mark 1, 4 bars of d 12 and 6.25 m,
// "M12 Q188A    6.002.30" for a mesh, "E1    8 StkAnker" for a mount part. A column without a caption is as wide
// as the shipped one, so the figures stand apart as they do under the shipped captions.
TEST_F(ReportOfASteelList, RowsWithoutCaptionsKeepTheirFiguresApart) {
    const auto rowsApart = [](const QStringList& lines) {
        SCOPED_TRACE(lines.join('\n').toStdString());
        for (const char* row : {"^line:1 +4 +12 +6\\.25 ", "^line:4 +2 +25 +12\\.00 ", "^line:M1 +2 +Q188A +6\\.00 +2\\.30 ",
                                "^line:DS1 +40 +DS25 +0\\.012 +0\\.480", "^line:E1 +8 +Stk +Anker", "^line:2 +20 +"})
            EXPECT_EQ(lines.filter(QRegularExpression(row)).size(), 1) << row;
    };
    {
        SCOPED_TRACE("captions emptied in the language file");
        openAndClose("full-list.klt", "full.klt");
        const QDir profile(QVX_KoltGlobals::instance()->getIniDirectory());
        const struct {
            const char* section;
            std::vector<const char*> keys;
        } emptied[] = {{"StahlListe/SteelList", {"002", "003", "004"}},
                       {"MattenListe/MeshList", {"002", "004", "005"}},
                       {"AbstandshalterListe/SpacerList", {"002", "004"}},
                       {"EinbauteilListe/MountPartsList", {"002", "003"}},
                       {"VerbindungsmittelListe/ConnectingElementsList", {"002"}}};
        for (const QString& file : profile.entryList({QStringLiteral("kolt.0*")}, QDir::Files))
            for (const auto& section : emptied)
                for (const char* key : section.keys)
                    writeIniString(section.section, key, QStringLiteral(">|<"), profile.filePath(file));
        rowsApart(reportLines(openAndClose("full-list.klt", "emptied/full.klt") + ".rpq"));
    }
    SCOPED_TRACE("no string table");
    const std::string installed = qvx::q::run_data_folder();
    const QString withoutTables = folder.filePath("without tables");
    QDir().mkpath(withoutTables);
    qvx::q::set_run_data_folder(withoutTables.toStdString());
    for (const QString& made : QDir(folder.filePath("profile")).entryList(QDir::Files))
        QFile::remove(folder.filePath("profile/" + made));
    const QString base = openAndClose("full-list.klt", "bare/full.klt");
    qvx::q::set_run_data_folder(installed);
    rowsApart(reportLines(base + ".rpq"));
}

TEST_F(ReportOfASteelList, ReadsBackWithItsHeadsTitlesAndBoldLines) {
    const QString base = openAndClose("full-list.klt", "full.klt");
    const QStringList lines = reportLines(base + ".rpq");
    SCOPED_TRACE(lines.join('\n').toStdString());
    EXPECT_FALSE(lines.filter(QRegularExpression("^head:.*4712-D1")).isEmpty()) << "the running head";
    EXPECT_FALSE(lines.filter(QRegularExpression("^bold:B A R.*BST 500 SA$")).isEmpty()) << "a grade's title";
    EXPECT_FALSE(lines.filter(QRegularExpression("^bold:B A R.*BST 500 SB$")).isEmpty()) << "the second grade";
    EXPECT_FALSE(lines.filter(QRegularExpression("^bold:M E S H")).isEmpty()) << "the mesh grade";
    EXPECT_TRUE(lines.contains("line:<b>Ma\u00dfe in m</b>")) << "the dimension line, in bold";
    for (const char* text : {"Q188A", "DS25", "Anker", "Muffe"})
        EXPECT_FALSE(lines.filter(text).isEmpty()) << text;

    const QByteArray copy = fileBytes(base + ".lst");
    ASSERT_TRUE(copy.startsWith("\xEF\xBB\xBF"));
    for (const QString& line : lines.filter(QRegularExpression("^(line|head):.")))
        EXPECT_TRUE(copy.contains(line.mid(5).toUtf8())) << line.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

TEST_F(ReportOfASteelList, IsTheSameInEveryEncodingAndInBatchRuns) {
    const QString reference = openAndClose("two-bars-utf16le-bom.klt", "single/utf16bom/two.klt");
    const QByteArray report = fileBytes(reference + ".rpq");
    const QByteArray copy = fileBytes(reference + ".lst");
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(copy.contains("59.330")) << copy.toStdString();
    for (int batch : {0, 1}) {
        QVX_KoltGlobals::instance()->batchFlag = batch;
        for (const char* name : {"two-bars-utf16le-bom.klt", "two-bars-utf16le.klt", "two-bars-utf8-bom.klt"}) {
            SCOPED_TRACE(std::string(name) + (batch ? " in a batch run" : ""));
            const QString base = openAndClose(name, QString("run%1/%2/two.klt").arg(batch).arg(name));
            EXPECT_EQ(fileBytes(base + ".rpq"), report);
            EXPECT_EQ(fileBytes(base + ".lst"), copy);
        }
    }
}

TEST_F(ReportOfASteelList, KeepsTheTextOfEachOpenListApart) {
    const QString first = folder.filePath("a.klt");
    const QString second = folder.filePath("b.klt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/full-list.klt"), first));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/two-bars-utf8-bom.klt"), second));
    ASSERT_TRUE(plugin->openFile(first));
    ASSERT_TRUE(plugin->openFile(second));
    ASSERT_TRUE(plugin->closeFile(first));
    const QByteArray copy = fileBytes(folder.filePath("a.lst"));
    EXPECT_TRUE(copy.contains("4712-D1"));
    EXPECT_FALSE(copy.contains("4711-S1")) << "the list opened after it is not in its copy";
    ASSERT_TRUE(plugin->closeFile(second));
    EXPECT_TRUE(fileBytes(folder.filePath("b.lst")).contains("4711-S1"));
}

// The diameter column was made before the list was read, too narrow for a fractional diameter, so the rows of
// such bars stood one column to the right of the others in the first report; a diameter of two decimals, as 12.05,
// still did so once the column had its width for one decimal.
TEST_F(ReportOfASteelList, RowsOfFractionalDiametersKeepTheirFiguresUnderTheCaptions) {
    const struct {
        const char* positions;
        const char* first;  ///< the length of the first row, whose end the others' lengths share
    } lists[] = {
        {"P 1 4 12 6.25\nP 2 10 12.5 2.3456\nP 3 3 8 1.50\n", "6.25"},
        {"P 1 4 28 7.25\nP 2 4 12.05 1.00\nP 3 4 12.5 2.00\nP 4 4 6.25 3.00\nP 5 2 40 4.00\n", "7.25"},
    };
    const auto end = [](const QString& line, const char* figure) { return line.indexOf(figure) + int(strlen(figure)); };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.positions);
        const QString path = folder.filePath("fraction.klt");
        writeFile(path, QByteArray("\xEF\xBB\xBFPROG KOLT\nKLT-FILE-FORMAT 33.1-1\n") + list.positions);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        const QString languageFile = CKoltDoc::getDocument(path, false)->m_strLanguageFile;
        ASSERT_TRUE(plugin->closeFile(path));
        // The table with a column for each diameter, then the single table.
        for (const char* form : {"2", "3"}) {
            SCOPED_TRACE(form);
            writeIniString("Optionen/Options", "DruckformStab/PrintShapeBar", form, languageFile);
            ASSERT_TRUE(plugin->openFile(path));
            ASSERT_TRUE(plugin->closeFile(path));
            const QStringList lines = reportLines(folder.filePath("fraction.rpq"));
            SCOPED_TRACE(lines.join('\n').toStdString());
            const int first = int(lines.indexOf(QRegularExpression(QString("^line:1 .*%1.*").arg(list.first))));
            ASSERT_GE(first, 0);
            // Mark, count, diameter, then the length.
            const QRegularExpression length("^line:\\S+ +\\S+ +\\S+ +(\\S+)");
            for (int row = first + 1; row < lines.size() && lines[row].startsWith("line:") && lines[row][5].isDigit();
                 ++row) {
                SCOPED_TRACE(lines[row].toStdString());
                const QRegularExpressionMatch match = length.match(lines[row]);
                ASSERT_TRUE(match.hasMatch());
                EXPECT_EQ(match.capturedEnd(1), end(lines[first], list.first));
            }
        }
        writeIniString("Optionen/Options", "DruckformStab/PrintShapeBar", "2", languageFile);
    }
}

// Each diameter's caption was given four places and the "\u00d8", so a caption of five, as "\u00d812.05", pushed every
// caption after it one place to the right of its column; in narrow columns no place was left at all. Each row's
// total stands the same distance from its own diameter's caption, or the single table lists the bars.
TEST_F(ReportOfASteelList, EachDiameterColumnStandsUnderItsCaption) {
    const QString path = folder.filePath("captions.klt");
    const QRegularExpression caption("\u00d8([0-9.]+)");
    for (const char* positions :
         {"P 1 4 12.05 1.00\nP 2 4 12.5 2.00\nP 3 4 6.25 3.00\n",
          "P 1 4 28 7.25\nP 2 4 12.05 1.00\nP 3 4 12.5 2.00\nP 4 4 6.25 3.00\nP 5 2 40 4.00\n"}) {
        SCOPED_TRACE(positions);
        writeFile(path, QByteArray("\xEF\xBB\xBFPROG KOLT\nKLT-FILE-FORMAT 33.1-1\n") + positions);
        ASSERT_TRUE(plugin->openFile(path));
        ASSERT_TRUE(plugin->closeFile(path));
        const QStringList lines = reportLines(folder.filePath("captions.rpq"));
        SCOPED_TRACE(lines.join('\n').toStdString());
        const int head = int(lines.indexOf(QRegularExpression("^line:Pos\\..*")));
        ASSERT_GE(head, 0);
        std::map<QString, int> starts;
        for (auto found = caption.globalMatch(lines[head]); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            starts[match.captured(1)] = int(match.capturedStart());
        }
        if (starts.empty()) {
            EXPECT_TRUE(lines[head].contains("Weight(kg)")) << "the single table";
            continue;
        }
        std::set<int> offsets;
        for (int row = head + 1; row < lines.size() && lines[row][5].isDigit(); ++row) {
            const QStringList words = lines[row].mid(5).split(' ', Qt::SkipEmptyParts);
            ASSERT_EQ(words.size(), 5) << lines[row].toStdString();
            ASSERT_EQ(starts.count(words[2]), 1u) << words[2].toStdString();
            offsets.insert(int(lines[row].lastIndexOf(words[4]) + words[4].size()) - starts[words[2]]);
        }
        EXPECT_EQ(offsets.size(), 1u);
    }
}

/// The columns at which the matches of `pattern` in `line` end.
std::vector<qsizetype> ends(const QString& line, const char* pattern) {
    std::vector<qsizetype> found;
    for (auto match = QRegularExpression(pattern).globalMatch(line); match.hasNext();)
        found.push_back(match.next().capturedEnd());
    return found;
}
/// The ends of the numbers standing alone in `line`, and of its words after the first.
std::vector<qsizetype> numberEnds(const QString& line) { return ends(line, "(?<!\\S)[0-9]+(\\.[0-9]+)?(?!\\S)"); }
std::vector<qsizetype> captionEnds(const QString& line) { return ends(line, "(?<=\\s)\\S+"); }
QStringList words(const QString& line) { return line.split(u' ', Qt::SkipEmptyParts); }

// A diameter of three decimals, or of 100 and more with decimals, stood past its column in the diameter summary and
// pushed its row's length, weight per metre and weight one place right, two where the length filled its places; in the table with a column for each
// diameter its label in the weights per metre pushed every weight after it off its column.
TEST_F(ReportOfASteelList, LongDiametersKeepTheSumsUnderTheirCaptions) {
    const QString path = folder.filePath("long.klt");
    for (const char* positions : {"P 1 4 12.125 1.00\nP 2 4 14 2.00\nP 3 4 8 3.00\n",
                                  "P 1 4 12.05 1.00\nP 2 4 12 2.00\nP 3 4 8 3.00\nP 4 1 100.25 1.00\nP 5 1 125 1.00\n",
                                  "P 1 4 8 1.00\nP 2 4 100 2.00\nP 3 4 125.5 3.00\nP 4 4 6 2.50\n",
                                  "P 1 4 12.0625 1.00\nP 2 4 8.5 2.00\nP 3 4 10.25 3.00\nP 4 4 14.125 1.0\nP 5 4 6 1.0\n",
                                  // Sums that fill their columns after a diameter wider than its own.
                                  "P 1 9999 8 99.99\nP 2 9999 28 99.99\nP 3 9999 140.375 99.99\nP 4 9999 6.5 99.99\n"}) {
        SCOPED_TRACE(positions);
        writeFile(path, QByteArray("\xEF\xBB\xBFPROG KOLT\nKLT-FILE-FORMAT 33.1-1\n") + positions);
        ASSERT_TRUE(plugin->openFile(path));
        const QString languageFile = CKoltDoc::getDocument(path, false)->m_strLanguageFile;
        ASSERT_TRUE(plugin->closeFile(path));
        for (const char* form : {"2", "3"}) {
            SCOPED_TRACE(form);
            writeIniString("Optionen/Options", "DruckformStab/PrintShapeBar", form, languageFile);
            ASSERT_TRUE(plugin->openFile(path));
            ASSERT_TRUE(plugin->closeFile(path));
            QStringList lines = reportLines(folder.filePath("long.rpq")).filter(QRegularExpression("^line:"));
            lines.replaceInStrings(QRegularExpression("^line:"), "");
            SCOPED_TRACE(lines.join('\n').toStdString());
            const int totals = int(lines.indexOf(QRegularExpression("^Total lengths.*")));
            if (totals >= 0) {
                // A label longer than its column keeps a blank from the weight before; the weights after it stand
                // under their columns again.
                const std::vector<qsizetype> columnEnds = numberEnds(lines[totals]);
                const std::vector<qsizetype> weightEnds = numberEnds(lines[totals + 1]);
                ASSERT_EQ(weightEnds.size(), columnEnds.size());
                const QStringList labels = words(lines[totals + 1]).filter(QRegularExpression("^\u00d8"));
                for (std::size_t at = 0; at < columnEnds.size(); ++at) {
                    if (labels[int(at)].size() > 5)
                        continue;
                    EXPECT_EQ(weightEnds[at], columnEnds[at]) << labels[int(at)].toStdString();
                }
            }
            const int head = int(lines.indexOf(QRegularExpression("^d\\(mm\\).*")));
            ASSERT_TRUE(head >= 0 || totals >= 0) << "the sums of one form or the other";
            for (int row = head + 1; head >= 0 && row < lines.size() && lines[row][0].isDigit(); ++row) {
                std::vector<qsizetype> figures = numberEnds(lines[row]);
                figures.erase(figures.begin());
                std::vector<qsizetype> captions = captionEnds(lines[head]);
                // A length that fills its places after a diameter past its column cannot stand under its caption;
                // the figures after it do.
                const QStringList row_words = words(lines[row]);
                if (row_words[0].size() + 1 + row_words[1].size() > captions[0]) {
                    figures.erase(figures.begin());
                    captions.erase(captions.begin());
                }
                EXPECT_EQ(figures, captions) << lines[row].toStdString();
            }
        }
        writeIniString("Optionen/Options", "DruckformStab/PrintShapeBar", "2", languageFile);
    }
}

/// Writes `text` to `path` as UTF-16LE with its mark, as the shipped catalogues are.
void writeUtf16(const QString& path, const QString& text) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    writeFile(path, bytes);
}

// The catalogue was read once for the whole session, so a list opened again after its catalogue was edited still
// weighed with the old weights and missed the diameters added.
TEST_F(ReportOfASteelList, AListOpenedAfterItsCatalogueWasEditedWeighsWithTheEdit) {
    const QString path = folder.filePath("edited.klt");
    writeFile(path, "\xEF\xBB\xBFPROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 10 12 1.00\nP 2 10 12.5 1.00\n");
    const QByteArray shipped = fileBytes(QStringLiteral(QVX_RUN_DIR "/data/steellist/DIN_1045.INI"));
    const QString catalogue =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(shipped.constData() + 2), (shipped.size() - 2) / 2);
    const QString catalogueCopy = folder.filePath("DIN_1045.INI");
    writeUtf16(catalogueCopy, catalogue);
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    EXPECT_TRUE(fileBytes(folder.filePath("edited.lst")).contains("Total weight (kg)         8.880"));

    QString edited = catalogue;
    edited.replace("Bar_12=12,1.131,0.888,377", "Bar_12=12,1.131,1.000,377\r\nBar_12.5=12.5,1.227,1.500,393");
    edited.replace("BarTypes=6,8,10,12,", "BarTypes=6,8,10,12,12.5,");
    ASSERT_NE(edited, catalogue);
    writeUtf16(catalogueCopy, edited);
    dialogs.messages.clear();
    ASSERT_TRUE(plugin->openFile(path));
    ASSERT_TRUE(plugin->closeFile(path));
    // 10 m at 1.000 kg/m and 10 m at 1.500 kg/m.
    const QByteArray copy = fileBytes(folder.filePath("edited.lst"));
    EXPECT_TRUE(copy.contains("Total weight (kg)        25.000")) << copy.toStdString();
    EXPECT_TRUE(dialogs.messages.filter("not found").isEmpty()) << dialogs.messages.join('|').toStdString();

    // Edits that keep the file's size and time: one within a second on a share that keeps whole seconds, and the
    // file replaced by a link to another of the same size and time.
    const QDateTime written = QFileInfo(catalogueCopy).lastModified();
    const auto withTwelveAt = [&](const char* weight) {
        QString text = edited;
        text.replace("Bar_12=12,1.131,1.000,", QStringLiteral("Bar_12=12,1.131,%1,").arg(weight));
        return text;
    };
    const auto totalAfterOpening = [&] {
        QFile target(QFileInfo(catalogueCopy).canonicalFilePath());
        EXPECT_TRUE(target.open(QIODevice::ReadWrite) && target.setFileTime(written, QFileDevice::FileModificationTime));
        target.close();
        EXPECT_TRUE(plugin->openFile(path) && plugin->closeFile(path));
        const QByteArray list = fileBytes(folder.filePath("edited.lst"));
        const qsizetype at = list.indexOf("Total weight (kg)");
        return at < 0 ? std::string() : list.mid(at, list.indexOf('\n', at) - at).simplified().toStdString();
    };
    writeUtf16(catalogueCopy, withTwelveAt("1.100"));
    EXPECT_EQ(totalAfterOpening(), "Total weight (kg) 26.000") << "10 m at 1.100 kg/m and 10 m at 1.500";
    const QString other = folder.filePath("other.INI");
    writeUtf16(other, withTwelveAt("1.200"));
    QFile::remove(catalogueCopy);
    ASSERT_TRUE(QFile::link(other, catalogueCopy));
    EXPECT_EQ(totalAfterOpening(), "Total weight (kg) 27.000") << "10 m at 1.200 kg/m and 10 m at 1.500";
}

}  // namespace
