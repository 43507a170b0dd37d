/*
 * Checks how a summary of projects, databases and plans is turned into bytes, written to disk and
 * read back as a flat run of records. Most tests build a SummaryContent, pass it to
 * writeSummaryFile and compare either the file's bytes or the records from readSummaryRecords;
 * others hand the reader bytes of their own. Writing reports by its returned text, empty on
 * success, and reading by an optional, so an unreadable file differs from one with no records.
 * Each test works in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <utility>

#include "file_bytes.h"
#include "project/summary_file.h"
#include "recording_dialogs.h"
#include "steel_list_fixture.h"

namespace {

using kolt::SummaryContent;
using kolt::SummaryPlan;
using kolt::SummaryRecord;
using Kind = SummaryRecord::Kind;

// Shared sample of two databases with two plans and one plan. Its names hold blanks, a slash, a
// percent sign and one kind of quote, all of which must survive a round trip; a name with both
// kinds is refused. The second member of each plan, countText, stays empty because the reader
// fills it from the file.
SummaryContent twoDatabases() {
    SummaryContent content{"Office block north", "4711", "City of Brenvik", {}};
    content.databases.push_back({"/p/my projects/proj.mdb",
                                 {SummaryPlan{2, "", "ground floor", "SUB/ground floor_West", "4712 D1"},
                                  SummaryPlan{1, "", "say \"b\"", "100% b", ""}}});
    content.databases.push_back({"/q/other.mdb", {SummaryPlan{12, "", "c", "c", "C-1"}}});
    return content;
}

TEST(SummaryFile, WritesUtf8WithItsMarkAndCrLfInTheDialogsOrder) {
    SummaryContent content = twoDatabases();
    // Cut down to one database with one plan, so the expected bytes show each kind of line once:
    // the three header texts stand bare, while the path and the plan's names are quoted.
    content.databases.pop_back();
    content.databases[0].plans.pop_back();
    EXPECT_EQ(kolt::summaryFileBytes(content),
              QByteArray("\xEF\xBB\xBF"
                         "PROJ Office block north\r\nPDAT 4711\r\nBAUH City of Brenvik\r\n"
                         "MDB \"/p/my projects/proj.mdb\"\r\n"
                         "PLNR 2 \"ground floor\" \"SUB/ground floor_West\" \"4712 D1\"\r\n"));
}

TEST(SummaryFile, GivesBackEveryNameItWrote) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("names.sum");
    const SummaryContent content = twoDatabases();
    ASSERT_EQ(kolt::writeSummaryFile(path, content), QString());
    const auto records = kolt::readSummaryRecords(path);
    ASSERT_TRUE(records);
    // Three header records, two databases and three plans make 8, in one flat list.
    ASSERT_EQ(records->size(), 3u + 2u + 3u);
    EXPECT_EQ((*records)[0].text, "Office block north");
    EXPECT_EQ((*records)[1].kind, Kind::projectNumber);
    EXPECT_EQ((*records)[2].text, "City of Brenvik");
    // Index 3 is the first record after the header. Each database takes one step and each of its
    // plans another, so the databases stand at 3 and 6 and the plans at 4, 5 and 7.
    std::size_t at = 3;
    for (const kolt::SummaryDatabase& database : content.databases) {
        EXPECT_EQ((*records)[at].kind, Kind::database);
        EXPECT_EQ((*records)[at++].text, database.path);
        for (const SummaryPlan& plan : database.plans) {
            const SummaryPlan& read = (*records)[at++].plan;
            EXPECT_EQ(read.count, plan.count);
            // The sample left this text empty, so "2" here can only come from the line that was
            // read.
            EXPECT_EQ(read.countText, QString::number(plan.count));
            EXPECT_EQ(read.drawingName, plan.drawingName);
            EXPECT_EQ(read.steelListName, plan.steelListName);
            EXPECT_EQ(read.planNumber, plan.planNumber);
        }
    }
}

TEST(SummaryFile, GivesBackTextsHoldingTheContinuationMark) {
    // "$$" continues a line on the next one when read, so a text holding it must not swallow the next record.
    const QTemporaryDir folder;
    const QString path = folder.filePath("dollars.sum");
    // "City$$" ends in the mark and stands just before the first database, where a joined line
    // would lose that database's record.
    SummaryContent content{"Costs $$ north", "$$4711", "City$$", {}};
    content.databases.push_back({"/p/a$$b/proj.mdb", {SummaryPlan{2, "", "D$$1", "L $$ $$ x", "$$"}}});
    content.databases.push_back({"/q/other.mdb", {SummaryPlan{1, "", "c", "c", "P$$$"}}});
    ASSERT_EQ(kolt::writeSummaryFile(path, content), QString());
    const auto records = kolt::readSummaryRecords(path);
    ASSERT_TRUE(records);
    // A swallowed record would bring the count below 7, and the indexes used below would no longer
    // fit.
    ASSERT_EQ(records->size(), 3u + 2u + 2u);
    EXPECT_EQ((*records)[0].text, "Costs $$ north");
    EXPECT_EQ((*records)[1].text, "$$4711");
    EXPECT_EQ((*records)[2].text, "City$$");
    EXPECT_EQ((*records)[3].text, "/p/a$$b/proj.mdb");
    const SummaryPlan& first = (*records)[4].plan;
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(first.drawingName, "D$$1");
    EXPECT_EQ(first.steelListName, "L $$ $$ x");
    EXPECT_EQ(first.planNumber, "$$");
    EXPECT_EQ((*records)[5].kind, Kind::database);
    EXPECT_EQ((*records)[5].text, "/q/other.mdb");
    EXPECT_EQ((*records)[6].plan.planNumber, "P$$$");
}

TEST(SummaryFile, RefusesANameHoldingBothQuotesAndKeepsTheOldFile) {
    // The format has no escape for a quote: such a name would shift every field after it.
    const QTemporaryDir folder;
    const QString path = folder.filePath("quotes.sum");
    // A valid file is put there first, so that the comparison after each refused write shows it
    // was not emptied or half replaced.
    writeFile(path, kolt::summaryFileBytes(twoDatabases()));
    for (const QString name : {"say \"b\" it's", "'\""}) {
        SCOPED_TRACE(name.toStdString());
        for (const int field : {0, 1, 2, 3}) {
            // A fresh copy for each field, so that just one text is bad at a time. It sits in the
            // second database, after records that could be written without trouble.
            SummaryContent content = twoDatabases();
            SummaryPlan& plan = content.databases[1].plans[0];
            // These point into the local copy, so its lists must not grow or shrink before the
            // assignment.
            QString* texts[] = {&content.databases[1].path, &plan.drawingName, &plan.steelListName, &plan.planNumber};
            *texts[field] = name;
            EXPECT_TRUE(kolt::writeSummaryFile(path, content).contains(name));
            EXPECT_EQ(fileBytes(path), kolt::summaryFileBytes(twoDatabases()));
        }
    }
}

TEST(SummaryFile, ReadsAnyOrderAnyCaseAndUtf16) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("hand.sum");
    const QString text = QStringLiteral(
        "plnr 3 a 'b' \"c  \"\n"
        "remark ignored\n"
        "\n"
        "Mdb \"/p/x.mdb\"\r\n"
        "PROJ   Title with $$\n"
        "a continuation  \n"
        "BAUH\n");
    // The mark FF FE announces little-endian UTF-16, the byte order in which the text follows.
    writeFile(path, QByteArray("\xFF\xFE", 2) + utf16le(text));
    const auto records = kolt::readSummaryRecords(path);
    ASSERT_TRUE(records);
    // Seven lines give four records: the unknown keyword and the blank line give none, and the
    // continuation joins the title above it. The plan comes first although no database precedes
    // it.
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0].kind, Kind::plan);
    EXPECT_EQ((*records)[0].plan.count, 3);
    EXPECT_EQ((*records)[0].plan.drawingName, "a");
    EXPECT_EQ((*records)[0].plan.steelListName, "b");
    EXPECT_EQ((*records)[0].plan.planNumber, "c  ") << "a quoted name keeps the blanks it ends in";
    EXPECT_EQ((*records)[1].text, "/p/x.mdb");
    // The mark and the line break go, but the blank before the mark stays and parts the words.
    // Blanks after the keyword and at the end of the unquoted text are dropped.
    EXPECT_EQ((*records)[2].text, "Title with a continuation");
    EXPECT_EQ((*records)[3].kind, Kind::clientName);
    // A keyword without text still yields its record, with an empty text.
    EXPECT_EQ((*records)[3].text, "");
}

// A file that held text but no record (UTF-16 with its bytes the other way round, a file of another kind, with a mark
// or without) gave an empty summary, which the dialog then wrote over the file.
TEST(SummaryFile, AFileThatYieldsNoRecordIsNoEmptySummary) {
    const QTemporaryDir folder;
    // Lives across the whole loop, so the messages of all nine cases add up for the check at the
    // end.
    RecordingDialogs dialogs;
    const QString path = folder.filePath("hand.sum");
    const struct {
        const char* name;
        // Cases with zero bytes pass their length, since a QByteArray made from a plain literal
        // ends at the first zero: the big-endian case would otherwise be empty and read as 0
        // records.
        QByteArray bytes;
        std::optional<std::size_t> records;  ///< none where the file counts as unreadable
    } cases[] = {
        {"UTF-16 big-endian", QByteArray("\0P\0R\0O\0J\0 \0a\0\r\0\n", 16), std::nullopt},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), std::nullopt},
        {"Latin-1", "PROJ Br\xFC" "cke\r\nMDB \"/p/x.mdb\"\r\nPLNR 1 a b c\r\n", 3},
        {"empty", "", 0},
        {"only blank lines", "\r\n  \r\n", 0},
        {"a stray byte after a mark", "\xEF\xBB\xBFPROJ a\x80\r\n", std::nullopt},
        {"text of another kind after a mark", "\xEF\xBB\xBF" "d41d8cd98f00b204  plan.pdf\r\n", std::nullopt},
        {"UTF-16 of another kind after a mark", QByteArray("\xFF\xFEn\0o\0t\0e\0\r\0\n\0", 14), std::nullopt},
        {"only blank lines after a mark", "\xEF\xBB\xBF\r\n\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        const auto records = kolt::readSummaryRecords(path);
        ASSERT_EQ(records.has_value(), c.records.has_value());
        if (records) {
            EXPECT_EQ(records->size(), *c.records);
        }
    }
    // Only the stray byte after a mark, of all these, is named: the others hold no line of a summary file.
    EXPECT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();
    // value(0) gives an empty string when no message came, so this check fails with a report
    // instead of reading past the list.
    EXPECT_TRUE(dialogs.messages.value(0).contains("in line 1 of the summary file"))
        << dialogs.messages.value(0).toStdString();
}

TEST(SummaryFile, AFailedWriteLeavesNoFileAndNamesTheFailure) {
    const QTemporaryDir folder;
    EXPECT_FALSE(kolt::writeSummaryFile(folder.filePath("missing/x.sum"), twoDatabases()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing/x.sum")));
    // A missing file gives no value, unlike an empty one, which gives 0 records.
    EXPECT_FALSE(kolt::readSummaryRecords(folder.filePath("missing/x.sum")));
}

TEST(SummaryFile, IsNeverWrittenOverASteelListOrProjectDatabase) {
    const QTemporaryDir folder;
    const QByteArray stored("stored bytes\r\n");
    for (const QString name : {"proj.mdb", "plan.klt"})
        writeFile(folder.filePath(name), stored);
    // A name chosen for the summary file that is, or leads to, a list or database would replace it for good.
    for (const auto& [chosen, target] : {std::pair{"proj.mdb", "proj.mdb"}, std::pair{"PROJ.MDB.sum", "proj.mdb"},
                                          std::pair{"total.sum", "plan.klt"}}) {
        SCOPED_TRACE(chosen);
        const QString path = folder.filePath(chosen);
        // Made a QString so that the texts are compared; two char pointers would be compared by
        // address.
        const bool linked = QString(chosen) != target;
        if (linked) {
            ASSERT_TRUE(QFile::link(folder.filePath(target), path));
        }
        EXPECT_FALSE(kolt::writeSummaryFile(path, twoDatabases()).isEmpty());
        // Read through the target's own name, so damage done by way of the link shows as well.
        EXPECT_EQ(fileBytes(folder.filePath(target)), stored);
        if (linked)
            QFile::remove(path);
    }
    // Nor is anything made where a chain of links ends in no file, nor a loop of links replaced by the summary.
    ASSERT_TRUE(QFile::link(folder.filePath("nothere.mdb"), folder.filePath("hop.sum")));
    // chain.sum leads to hop.sum and that to nothere.mdb, which does not exist, so one step along
    // the links is not enough to find this out.
    ASSERT_TRUE(QFile::link(folder.filePath("hop.sum"), folder.filePath("chain.sum")));
    // loop.sum and round.sum point at each other; the first link is made before its target exists.
    ASSERT_TRUE(QFile::link(folder.filePath("round.sum"), folder.filePath("loop.sum")));
    ASSERT_TRUE(QFile::link(folder.filePath("loop.sum"), folder.filePath("round.sum")));
    for (const char* chosen : {"chain.sum", "loop.sum"}) {
        SCOPED_TRACE(chosen);
        EXPECT_EQ(kolt::writeSummaryFile(folder.filePath(chosen), twoDatabases()),
                  "it is a link that leads to no file");
        EXPECT_TRUE(QFileInfo(folder.filePath(chosen)).isSymLink());
    }
    // Writing through the chain would have created this file.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("nothere.mdb")));
    // A link to another summary file is that file, which the user chose to replace.
    const QString other = folder.filePath("other.sum");
    // The same bytes as in the protected files above, so it is not the content that decides
    // whether a file may be replaced.
    writeFile(other, stored);
    ASSERT_TRUE(QFile::link(other, folder.filePath("link.sum")));
    EXPECT_EQ(kolt::writeSummaryFile(folder.filePath("link.sum"), twoDatabases()), QString());
    // The new bytes must arrive in the file the link leads to.
    EXPECT_EQ(fileBytes(other), kolt::summaryFileBytes(twoDatabases()));
}

}  // namespace
