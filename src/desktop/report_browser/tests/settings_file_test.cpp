/*
 * Drives PgrTL, the line list behind a report's settings file, against a report model. A typical
 * test reads a small report into a model, changes entries, puts them into the list with save(),
 * writes it with WriteTxtFile, then reads the report afresh and lets applyTo bring the changes
 * back. Other tests write the settings file by hand to pin down how damaged or foreign records are
 * taken. Inner blocks end the first model and list before the second ones are made, so that the
 * file alone carries the state across.
 */
#include "report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "pgrview/pgr_tl.h"
#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"
#include "warning_catcher.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;

// Walks the linked list until GetNext gives null. The result is a copy, so it can be compared with
// the list after later changes.
QStringList linesOf(const PgrTL& list) {
    QStringList lines;
    for (QVX_T_Zeile* line = list.GetFirst(); line; line = line->GetNext()) lines << line->text();
    return lines;
}

// Gives two modules alike but for the name, each with one entry of four lines: the title at index
// 0, then first, second and third at 1 to 3. Tests below reach lines by these positions, so a line
// added here shifts them.
void writeModules(qvx::report::ReportWriter& writer) {
    for (const char* name : {"M1", "M2"}) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, std::string("PROG") + name + " - x"));
        writer.write(control_record(10, 0, name));
        writer.write(textLine(2, "Results"));
        writer.write(textLine(1, "first"));
        writer.write(textLine(1, "second"));
        writer.write(textLine(1, "third"));
    }
}

void save(PgrTL& list, RpqModel& model) {
    list.writeShow(0x7, 0x2000);
    list.writePage(3, 1, 0, 40, 2);
    for (RpqNode* module : model.moduleList()) list.writeModule(module, &model, nullptr);
}

class SettingsFile : public ::testing::Test {
  protected:
    // EXPECT and not ASSERT, because a fatal assertion returns from its function, which googletest
    // does not allow in a constructor. A failed write marks the test as failed but lets its body
    // run.
    SettingsFile() : report("settings") { EXPECT_TRUE(report.write(writeModules)); }
    QString pgrPath() const { return folder.filePath("report.pgr"); }
    /// Writes `lines` as the settings file, in place of what it held.
    bool writeSettings(const QByteArray& lines) const {
        QFile file(pgrPath());
        // A partial write counts as failure. The file closes when the function ends, which flushes
        // the text before a list reads it.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(lines) == lines.size();
    }

    qvx::q::testkit::FreshProcess process;
    TemporaryReport report;
    QTemporaryDir folder;
};

TEST_F(SettingsFile, StartsWithItsHeaderAndAddsGroupsThenPositions) {
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    // No file exists yet, so the list is not valid, but it already holds a header, a SHOW line and
    // the end mark.
    EXPECT_FALSE(list.valid());
    EXPECT_EQ(linesOf(list), (QStringList{"PROG PAGORA 2026", "SHOW 0 1 1 0 0 1", "ENDE"}));

    save(list, *model);
    QStringList lines = linesOf(list);
    // The header, SHOW, a MODU and a KAPT for each of the two modules, and ENDE make seven. This
    // first save leaves out the page position; the second adds it as the eighth line and updates
    // the groups instead of adding them again.
    EXPECT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[2].startsWith("MODU 1 0 PROGM1 M1 "));
    EXPECT_EQ(lines[3], "KAPT 1 0 Results");
    EXPECT_TRUE(lines[4].startsWith("MODU 1 0 PROGM2 M2 "));
    EXPECT_EQ(lines.last(), "ENDE");
    EXPECT_FALSE(lines.join('\n').contains("PAGE"));

    save(list, *model);
    lines = linesOf(list);
    EXPECT_EQ(lines[1], "SHOW 1 1 1 0 0 1");
    EXPECT_EQ(lines[2], "PAGE 3 1 0 40 2");
    EXPECT_EQ(lines.size(), 8);
    int page = 0, picture = 0;
    EXPECT_TRUE(list.readPage(&page, nullptr, nullptr, nullptr, &picture));
    EXPECT_EQ(picture, 2);
}

TEST_F(SettingsFile, KeepsTheHeaderOf25AndRewritesOthers) {
    // Number 25 keeps its header as it stands, while 24 or no number gives way to the 2026 line.
    // All three files count as valid and keep their SHOW flags.
    for (const auto& [first, kept] : {std::pair{"PROG PAGORA 25", true}, std::pair{"prog pagora 24", false},
                                      std::pair{"PROG PAGORA", false}}) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(writeSettings(QByteArray(first) + "\nSHOW 1 0 1 0\nENDE\n"));
        PgrTL list(pgrPath());
        EXPECT_TRUE(list.valid());
        EXPECT_EQ(list.GetFirst()->text(), kept ? QString(first) : QString("PROG PAGORA 2026"));
        // The words after SHOW are bits from the lowest up: 1 0 1 0 is 1 + 4 = 0x5. A line of four
        // words is accepted, and the missing fifth flag reads as 0.
        EXPECT_EQ(list.readShow() & 0x1F, 0x5);
        list.writeShow(0x1F, 0x10000);
        EXPECT_EQ(list.GetFirst()->GetNext()->text(), "SHOW 1 1 1 1 1 2");
    }
}

// Each byte becomes two characters of four bits each, so a full line of 496 characters carries 248
// bytes. 500 bytes make 1000 characters: 496 + 496 + 8.
TEST_F(SettingsFile, StoresAPastedPictureInLinesOf496Characters) {
    QByteArray bytes(500, '\0');
    // Steps of 7 wrap around at 256 and, as 7 is odd, meet every byte value within the first 256
    // places.
    for (int at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<char>(at * 7);
    const QStringList lines = PgrTL::encodePictureData(bytes);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 496);
    EXPECT_EQ(lines[1].size(), 496);
    EXPECT_EQ(lines[2].size(), 8);
    for (const QString& line : lines)
        for (const QChar c : line) EXPECT_TRUE(c.unicode() >= 0x40 && c.unicode() <= 0x4F);
}

TEST_F(SettingsFile, BringsBackTextsPicturesAndLineEditsOnReopening) {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixel(3, 2, qRgb(1, 2, 3));
    {
        const auto model = readReport(report.qpath());
        PgrTL list(pgrPath());
        RpqNode* results = model->moduleList().front()->firstEntry();
        // Each insertion goes behind the entry whose index it gets, so handing on the last node
        // keeps the order Results, Note one, Note two, Pasted.
        RpqNode* first = model->insertText(model->indexOf(results), {"Note one", "more"}, true);
        RpqNode* second = model->insertText(model->indexOf(first), {"Note two"}, true);
        // False as the last argument means a pasted picture, whose bytes go into the settings
        // file; with true the name is that of a picture file, read again on reopening.
        RpqNode* picture = model->insertPicture(model->indexOf(second), "Pasted", image, false);
        ASSERT_TRUE(picture);
        auto& lines = results->lines->lines;
        RpqLine pageBreak;
        pageBreak.kind = RpqKind::lineBreak;
        pageBreak.high = 0x8;
        // The break goes in before index 2 and moves "second" from 2 to 3, the position the flag
        // below is set by.
        lines.insert(std::next(lines.begin(), 2), pageBreak);
        std::next(lines.begin(), 3)->high |= 0x10;  // "second"
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    // applyTo returns how many entries it inserted, here two texts and a picture. States set on
    // entries already in the tree do not count.
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 3);
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 4u);
    RpqNode* first = module->children[1].get();
    RpqNode* second = module->children[2].get();
    RpqNode* picture = module->children[3].get();
    EXPECT_EQ(first->displayText(), "Note one");
    // An inserted text holds a title line and then every typed line, the first one included, so
    // two typed lines make 3.
    ASSERT_EQ(first->lines->count(), 3);
    EXPECT_EQ(std::prev(first->lines->lines.end())->text, "more");
    EXPECT_EQ(second->displayText(), "Note two");
    EXPECT_EQ(second->lines->count(), 2);
    ASSERT_TRUE(picture->image);
    // QImage equality takes the pixel format into account and a decoded PNG may have another one,
    // so it is brought to RGB32 first.
    EXPECT_EQ(picture->image->convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(picture->displayText(), "Pasted");
    EXPECT_EQ(module->pictures, std::vector<RpqNode*>{picture});

    const auto& lines = module->children[0]->lines->lines;
    auto at = std::next(lines.begin(), 2);
    EXPECT_TRUE(at->isBreak());
    EXPECT_EQ(at->high, 0x8);
    ++at;
    EXPECT_EQ(at->text, "second");
    EXPECT_EQ(at->high & 0x10, 0x10);
    EXPECT_EQ(std::next(at)->high & 0x10, 0);
}

TEST_F(SettingsFile, AnInsertedTextComesBackWithItsBlanksAndTabsAsTyped) {
    // These lines would change under a reader that trims, joins runs of blanks or drops empty
    // lines.
    const QStringList typed = {"Note", "  two blanks in front", "\tcolumns\tby\ttabs", "blanks after  ", "", "\t",
                               "   ", "a  b\t\tc"};
    {
        const auto model = readReport(report.qpath());
        RpqNode* results = model->moduleList().front()->firstEntry();
        ASSERT_TRUE(model->insertText(model->indexOf(results), typed, true));
        PgrTL list(pgrPath());
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    QFile file(pgrPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(" \tcolumns\tby\ttabs\n")) << "the file holds the tabs themselves";

    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 1);
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 2u);
    const RpqNode& text = *module->children[1];
    QStringList read;
    // Starts at the second line, as the title line stands in front of the typed ones. Joining with
    // bars keeps blank and empty lines visible in a failure message.
    for (auto line = std::next(text.lines->lines.begin()); line != text.lines->lines.end(); ++line) read << line->text;
    EXPECT_EQ(read.join('|').toStdString(), typed.join('|').toStdString());
}

// A text whose title the user gave as blanks shows no title; reopening stopped at it, so that every text and
// picture the user had inserted after it in the module was gone, and gone for good at the next save.
TEST_F(SettingsFile, BringsBackWhatFollowsAnEntryWithoutATitle) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    {
        const auto model = readReport(report.qpath());
        RpqNode* after = model->moduleList().front()->firstEntry();
        after = model->insertText(model->indexOf(after), {"   ", "under a title of blanks"}, true);
        ASSERT_TRUE(after);
        after = model->insertText(model->indexOf(after), {"Later", "a later text"}, true);
        ASSERT_TRUE(after);
        ASSERT_TRUE(model->insertPicture(model->indexOf(after), "pasted", image, false));
        PgrTL list(pgrPath());
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 3);
    QStringList entries;
    for (const auto& child : model->moduleList().front()->children) entries << child->displayText().trimmed();
    EXPECT_EQ(entries.join('|').toStdString(), "Results||Later|pasted");
}

TEST_F(SettingsFile, KeepsAModuleOfTheLinePrinterSwitchedOffOnReopening) {
    const QString path = folder.filePath("list.rpq");
    ASSERT_TRUE(writeThroughTheLinePrinter(path, {"Bending list", "Weights"}, 2));
    {
        const auto model = readReport(path);
        ASSERT_EQ(model->moduleList().size(), 2u);
        RpqNode* second = model->moduleList().back();
        model->setActive(model->indexOf(second), false);
        PgrTL list(pgrPath());
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    // The steel list writes its report anew each time it is opened.
    QFile::remove(path);
    ASSERT_TRUE(writeThroughTheLinePrinter(path, {"Bending list", "Weights"}, 2));
    const auto model = readReport(path);
    PgrTL list(pgrPath());
    list.applyTo(model.get(), nullptr);
    ASSERT_EQ(model->moduleList().size(), 2u);
    EXPECT_TRUE(RpqModel::isActive(model->moduleList().front()));
    EXPECT_FALSE(RpqModel::isActive(model->moduleList().back()));
}

TEST_F(SettingsFile, AppliesTheStatesOfTextsAlreadyInTheTreeToThemAlone) {
    // The word after TEXT is the state and the next one the number of the text: both lines with
    // number 1 form one inactive text, and number 2 begins an active one. Three lines thus give
    // two texts.
    ASSERT_TRUE(writeSettings("PROG PAGORA 25\n"
                              "MODU 1 0 PROGM1 M1 0\n"
                              "KAPT 1 0 Results\n"
                              "TEXT 0 1 Note\n"
                              "TEXT 0 1 more\n"
                              "TEXT 1 2 Other\n"
                              "ENDE\n"));
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    ASSERT_EQ(list.applyTo(model.get(), nullptr), 2);
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 3u);
    RpqNode* note = module->children[1].get();
    RpqNode* other = module->children[2].get();
    EXPECT_EQ(note->lines->count(), 3);
    // Applied again (the report was not read afresh), the texts are in the tree and only take their states.
    for (RpqNode* node : {note, other}) model->setActive(model->indexOf(node), true);
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 0);
    EXPECT_EQ(module->children.size(), 3u);
    EXPECT_FALSE(RpqModel::isActive(note));
    EXPECT_TRUE(RpqModel::isActive(other));
}

TEST_F(SettingsFile, PassesOverDamagedPictureDataAndWritesNothingOnceSetAside) {
    // In an INSE record the two numbers after PNG are the byte count and the bytes held by one
    // line; the caption follows the >. None of the five can be met: a line length of 0 cannot
    // divide the count, the second needs far more lines than follow, and 1073741824 bytes need
    // 2147483648 characters, one more than the largest int. The line @@AB holds just two bytes.
    ASSERT_TRUE(writeSettings("PROG PAGORA 25\n"
                              "MODU 1 0 PROGM1 M1 0\n"
                              "KAPT 0 0 Results\n"
                              "INSE 1 1 0 0 - - - 0 PNG 99999999 0 >zero bytes a line\n"
                              "INSE 1 1 0 0 - - - 0 PNG 2000000000 248 >more than its lines hold\n"
                              // Counts past half the integers, whose characters an int cannot hold: a short line
                              // was taken for a billion bytes and read past its end.
                              "INSE 1 1 0 0 - - - 0 PNG 1073741824 1073741824 >twice an int\n"
                              "INSE 1 1 0 0 - - - 0 PNG 2147483647 2147483647 >the largest int\n"
                              "INSE 1 1 0 0 - - - 0 PNG 1500000000 1500000000 >before a short line\n"
                              "@@AB\n"
                              "TEXT 1 1 Kept\n"
                              "ENDE\n"));
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 1);
    RpqNode* module = model->moduleList().front();
    EXPECT_FALSE(RpqModel::isActive(module->firstEntry()));
    EXPECT_EQ(module->children.back()->displayText(), "Kept");

    // Once set aside, the list ignores what save() gives it, so its lines stay equal to the copy
    // taken below.
    list.setAside();
    const QStringList before = linesOf(list);
    save(list, *model);
    EXPECT_EQ(linesOf(list), before);
}

// A module whose name begins or ends with a blank or a tab, as a report of another program may give it, lost its
// settings at every reopening: its group was written under the name without them and then never found by the
// name the report gives, and each save made a new group, of which the oldest was kept. A name of blanks alone
// gets no group, as an empty one.
TEST_F(SettingsFile, KeepsTheSettingsOfAModuleWhateverItsNameAndKey) {
    // Each row pairs the heading, whose first word becomes the key in the MODU line, with the name
    // from the control record.
    const struct {
        const char* heading;
        const char* name;
    } modules[] = {
        {"PROGM1 - x", "M1 "},
        {"PROGM1 - x", " M1"},
        {"PROGM1 - x", "M1\t"},
        {"PROGM1 - x", "\tM 1  "},
        // A module without a program word wrote no key, so its name was read from its time and never found.
        {"", "M1"},
    };
    // Plain names, which the lambda below may capture where a structured binding cannot be everywhere.
    for (const auto& module : modules) {
        const char* const heading = module.heading;
        const char* const name = module.name;
        SCOPED_TRACE(testing::Message() << "[" << heading << "] [" << name << "]");
        TemporaryReport named("named");
        ASSERT_TRUE(named.write([&](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, heading));
            writer.write(control_record(10, 0, name));
            writer.write(textLine(2, "Results"));
            writer.write(textLine(1, "first"));
        }));
        // The rows share one settings path, so the file of the previous row has to go before the
        // first pass.
        QFile::remove(pgrPath());
        // Each pass reopens the report and must find what the pass before saved, the opposite of
        // its own value. The expected states are on (no file yet), off, on, so a change is carried
        // over in both directions.
        for (const bool active : {false, true, false}) {
            const auto model = readReport(named.qpath());
            RpqNode* results = model->moduleList().front()->firstEntry();
            PgrTL list(pgrPath());
            list.applyTo(model.get(), nullptr);
            EXPECT_EQ(RpqModel::isActive(results), !active) << "as the last reopening left it";
            model->setActive(model->indexOf(results), active);
            save(list, *model);
            // Duplicates are dropped before the file is written; the count below then checks that
            // repeated saves leave one group.
            list.removeDuplicateModules();
            ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
            EXPECT_EQ(linesOf(list).filter(QRegularExpression("^MODU ")).size(), 1) << linesOf(list).join('\n').toStdString();
        }
    }
    TemporaryReport blank("blank");
    ASSERT_TRUE(blank.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGM1 - x"));
        writer.write(control_record(10, 0, "  "));
        writer.write(textLine(2, "Results"));
    }));
    const auto model = readReport(blank.qpath());
    // A path of its own, so the list starts with no group and a MODU line could only come from
    // this save.
    PgrTL list(folder.filePath("blank.pgr"));
    save(list, *model);
    EXPECT_FALSE(linesOf(list).join('\n').contains("MODU")) << linesOf(list).join('\n').toStdString();
}

TEST_F(SettingsFile, FollowAFileThatAnotherProgramWrote) {
    const auto model = readReport(report.qpath());
    // Writes the file without PgrTL. With -c Python puts the first argument after the script into
    // sys.argv[1].
    const QString script = QStringLiteral(
        "import sys\n"
        "lines = ['PROG PAGORA 25', 'MODU 2 0 PROGM1 M1 0', 'KAPT 0 0 Results', 'MODU 0 0 PROGM2 M2 0',\n"
        "         'KAPT 1 0 Results', 'ENDE']\n"
        "open(sys.argv[1], 'w', encoding='utf-8').write('\\n'.join(lines) + '\\n')\n");
    // execute() waits for the script and returns its exit code, or a negative number when python3
    // cannot be started, so the file is complete when the list opens it.
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"), {QStringLiteral("-c"), script, pgrPath()}), 0);
    PgrTL list(pgrPath());
    ASSERT_TRUE(list.valid());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 0);
    const auto& modules = model->moduleList();
    // State 2 and state 0 both leave a module off, and the one with 2 also carries settingsMarked.
    // Module and entry are independent: Results is on in the second module although that module is
    // off.
    EXPECT_FALSE(RpqModel::isActive(modules[0]));
    EXPECT_FALSE(RpqModel::isActive(modules[0]->firstEntry()));
    EXPECT_FALSE(RpqModel::isActive(modules[1]));
    EXPECT_TRUE(RpqModel::isActive(modules[1]->firstEntry()));
    EXPECT_TRUE(modules[0]->is(RpqFlag::settingsMarked));
}

}  // namespace

TEST_F(SettingsFile, FindsAPictureKeptUnderItsBareNameBesideTheReportFromAnyCurrentFolder) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(40, 50, 60));
    ASSERT_TRUE(image.save(folder.filePath("beside.png")));
    {
        const auto model = readReport(report.qpath());
        PgrTL list(pgrPath());
        RpqNode* results = model->moduleList().front()->firstEntry();
        ASSERT_TRUE(model->insertPicture(model->indexOf(results), "beside.png", image, true));
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    // The current folder belongs to the whole process. It is put back before the next ASSERT,
    // which on failure would leave the function and keep later tests in a folder deleted together
    // with elsewhere.
    const QString before = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    const int inserted = list.applyTo(model.get(), nullptr);
    QDir::setCurrent(before);
    ASSERT_EQ(inserted, 1);
    RpqNode* picture = model->moduleList().front()->children[1].get();
    EXPECT_EQ(picture->name, "beside.png") << "the name stays bare";
    ASSERT_TRUE(picture->image);
    EXPECT_EQ(picture->image->convertToFormat(QImage::Format_RGB32), image);
}

// A picture record naming a named pipe or a folder beside the report brings no picture back, and no wait.
// A picture inserted from a file whose name holds a double quote was read back up to that quote, a file that is
// not there, and was gone on reopening the report.
TEST_F(SettingsFile, BringsBackAPictureFromAFileNamedWithDoubleQuotes) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(40, 50, 60));
    // Quotes in the middle, at the very start and before a blank are the places where a quoted
    // name could seem to end.
    const QStringList names = {"plan \"A\".png", "\"quoted\".png", "a\"b\" c.png"};
    for (const QString& name : names) ASSERT_TRUE(image.save(folder.filePath(name), "PNG"));
    {
        const auto model = readReport(report.qpath());
        PgrTL list(pgrPath());
        RpqNode* after = model->moduleList().front()->firstEntry();
        for (const QString& name : names) {
            after = model->insertPicture(model->indexOf(after), name, image, true);
            ASSERT_TRUE(after);
            after->setDisplayText("caption \"of\" " + name);
        }
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 3);
    const auto& children = model->moduleList().front()->children;
    ASSERT_EQ(children.size(), 4u);
    for (int at = 0; at < 3; ++at) {
        EXPECT_EQ(children[std::size_t(at) + 1]->name, names[at]);
        EXPECT_EQ(children[std::size_t(at) + 1]->displayText(), "caption \"of\" " + names[at]);
    }
}

TEST_F(SettingsFile, PassesOverAPictureThatIsAPipeOrAFolder) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(40, 50, 60));
    {
        const auto model = readReport(report.qpath());
        PgrTL list(pgrPath());
        RpqNode* results = model->moduleList().front()->firstEntry();
        // The image is handed over in memory, so saving works although neither name exists on disk
        // yet; the pipe and the folder are made afterwards under these names.
        ASSERT_TRUE(model->insertPicture(model->indexOf(results), "pipe.png", image, true));
        ASSERT_TRUE(model->insertPicture(model->indexOf(results), "folder.png", image, true));
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    // Opening a pipe for reading normally waits until someone opens it for writing, and here no
    // one does, so reading it as a picture would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 0);
    EXPECT_EQ(model->moduleList().front()->children.size(), 1u);
}

// A picture of the settings claiming more pixels than a report shows, in a file beside the report or pasted into the
// settings, was decoded whole: a file of some kilobytes took hundreds of megabytes. Each is passed over with a warning
// naming it, and the picture beside them comes back.
TEST_F(SettingsFile, PassesOverAPictureClaimingMorePixelsThanAReportShows) {
    QImage sound(4, 3, QImage::Format_RGB32);
    sound.fill(QColor(40, 50, 60));
    {
        const auto model = readReport(report.qpath());
        PgrTL list(pgrPath());
        RpqNode* after = model->moduleList().front()->firstEntry();
        // Saving three small pictures first gives well-formed records; the data behind the first
        // two is swapped for the huge picture afterwards.
        after = model->insertPicture(model->indexOf(after), "huge.png", sound, true);
        ASSERT_TRUE(after);
        after = model->insertPicture(model->indexOf(after), "Pasted plan", sound, false);
        ASSERT_TRUE(after);
        ASSERT_TRUE(model->insertPicture(model->indexOf(after), "sound.png", sound, true));
        save(list, *model);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
    }
    // 12,000 by 11,000 is 132 million pixels.
    QImage huge(12000, 11000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray huge_png;
    QBuffer buffer(&huge_png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && huge.save(&buffer, "PNG"));
    ASSERT_TRUE(huge.save(folder.filePath("huge.png")));
    ASSERT_TRUE(sound.save(folder.filePath("sound.png")));
    // The pasted picture's bytes become the huge picture's.
    QFile saved(pgrPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(saved.readAll()).split('\n');
    saved.close();
    const int pasted = lines.indexOf(QRegularExpression("^INSE .*>Pasted plan$"));
    ASSERT_GE(pasted, 0);
    // "INSE", state, index, five words of the picture, the caption flag, "PNG", the bytes, the bytes a line.
    QStringList words = lines[pasted].split(' ');
    ASSERT_EQ(words[9], "PNG");
    const int per_line = words[11].toInt();
    ASSERT_GT(per_line, 0);
    // Rounds up to whole lines: 500 bytes at 248 a line give (500 + 247) / 248 = 3.
    const int old_lines = (words[10].toInt() + per_line - 1) / per_line;
    words[10] = QString::number(huge_png.size());
    // The bytes a line stay as saved, which holds as long as the writer and encodePictureData use
    // the same line length.
    lines[pasted] = words.join(' ');
    const QStringList data = PgrTL::encodePictureData(huge_png);
    // Removing at one fixed index works because the following lines move up. The new data goes in
    // at the same place, so the records behind it stay whole.
    for (int line = 0; line < old_lines; ++line) lines.removeAt(pasted + 1);
    for (int line = 0; line < data.size(); ++line) lines.insert(pasted + 1 + line, data[line]);
    ASSERT_TRUE(writeSettings(lines.join('\n').toUtf8()));

    // Set up before the settings are applied, so that the warnings given then are caught.
    const WarningCatcher warnings;
    const auto model = readReport(report.qpath());
    PgrTL list(pgrPath());
    EXPECT_EQ(list.applyTo(model.get(), nullptr), 1);
    const auto& children = model->moduleList().front()->children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1]->name, "sound.png");
    ASSERT_TRUE(children[1]->image);
    EXPECT_EQ(children[1]->image->size(), QSize(4, 3));
    const QStringList told = WarningCatcher::texts().filter("million pixels");
    // The warnings come in the order of the records: the file is named by its full path, the
    // pasted picture, which has none, by its caption.
    ASSERT_EQ(told.size(), 2) << WarningCatcher::texts().join('|').toStdString();
    EXPECT_TRUE(told[0].contains(folder.filePath("huge.png"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains("Pasted plan")) << told[1].toStdString();
}
