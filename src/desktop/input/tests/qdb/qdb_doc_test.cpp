/*
 * Checks how QVX_H_QDBDoc opens, creates, attaches, flushes and closes a QDB database, and which
 * signals and answers come with each step. A document tells what it holds through index(), where 0
 * means nothing. Some tests also call the qvx_qdb functions directly under the same index, to
 * write records, to close a database without the document's knowledge or to ask whether it is
 * still open. Tests that use FreshProcess and a temporary folder declare both before the document,
 * so both outlive it.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "qvx/h/qdb_doc.h"
#include "qvx/q/c_api.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/fresh_process.h"

namespace {

TEST(QdbDocument, WordsTheErrorsOfOpening) {
    // -304 is -48 less 256, and its text is that of -48 with the scratch file added. -256 is 0
    // less 256, but an unspecified error gets no such addition.
    const std::pair<int, const char*> cases[] = {
        {-257, "QDBase Index is false - concerning scratch file"},
        {-256, "Unspecified Error"},
        {-16, "Unspecified Error"},
        {0, "Unspecified Error"},
        {-48, "File is not a QDBase file"},
        {-304, "File is not a QDBase file - concerning scratch file"},
        {-6, "QDBase is single-user, but the server wants multi-user"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(QVX_H_QDBDoc::getQDB_Error(code), text) << code;
}

TEST(QdbDocument, OpensOnlyExistingFilesAndCreatesNewOnes) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const QString path = folder.filePath("pier.qdb");
    QVX_H_QDBDoc document;
    QSignalSpy opened(&document, &QVX_H_QDBDoc::signalQDBOpened);
    // Opening a path where no file exists must fail without creating one; creating is left to
    // newQDBase below.
    EXPECT_FALSE(document.open(path));
    EXPECT_EQ(document.index(), 0);
    EXPECT_EQ(document.getLastError(), 0) << "a missing file is no failure of the core library";
    EXPECT_TRUE(document.getFileName().isNull());
    EXPECT_TRUE(document.getProjectName().isNull());
    ASSERT_TRUE(document.newQDBase(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_GT(document.index(), 0);
    EXPECT_EQ(document.getFileName(), path);
    EXPECT_EQ(document.getProjectName(), "pier");
    EXPECT_EQ(opened.count(), 1);

    // This spy starts after the creation, so its count covers the reopening alone, while `opened`
    // has counted since before the first attempt.
    QSignalSpy closing(&document, &QVX_H_QDBDoc::signalQDBClosing);
    const int index = document.index();
    ASSERT_TRUE(document.open(path)) << "opening closes the database held first";
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(document.index(), index) << "the freed index is the lowest";
    EXPECT_EQ(opened.count(), 2);
}

// A close that loses the writes since the last flush, as on a full disk, answers false and leaves the document
// empty; an open that must close first answers false as well. A close with nothing lost answers true.
TEST(QdbDocument, AnswersFalseForACloseThatLostWrites) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const QString path = folder.filePath("abutment.qdb");
    QVX_H_QDBDoc document;
    ASSERT_TRUE(document.newQDBase(path));
    const int words[] = {3, 4};
    // The length is in bytes: 4 takes just the first word, so the record is {3}. The flush that
    // follows puts it in the file before any write is made to fail.
    ASSERT_EQ(qvx_qdb_put(document.index(), 5, 1, &words[0], 4, 0), 0);
    ASSERT_EQ(qvx_qdb_flush(document.index()), 0);
    // 2,048 words of 4 bytes make 8,192 bytes, too much for the limit of 1024 set below.
    const std::vector<int> large(2048, 9);
    // The first pass loses the record in close(), the second in the close that open() must do
    // first.
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen);
        ASSERT_EQ(qvx_qdb_put(document.index(), 5, 2, large.data(), static_cast<int>(large.size() * 4), 0), 0);
        {
            // The limit ends with this block, so the reopening below works on a file that can grow
            // again.
            const qvx::q::testkit::FileSizeLimit full(1024);
            EXPECT_FALSE(reopen ? document.open(path) : document.close());
        }
        EXPECT_EQ(document.index(), 0);
        // Reading back through a new open shows what the file holds, and leaves a database held
        // for the next pass to write to.
        ASSERT_TRUE(document.open(path));
        int read = 0, length = 4;
        EXPECT_EQ(qvx_qdb_get(document.index(), 5, 1, &read, &length, 0), 0);
        EXPECT_EQ(read, 3);
        // The length is passed by address, so it is set anew before the second read.
        length = 4;
        EXPECT_NE(qvx_qdb_get(document.index(), 5, 2, &read, &length, 0), 0) << "the lost record stays lost";
    }
    EXPECT_TRUE(document.close());
}

TEST(QdbDocument, KeepsTheAnswerOfAFailedOpen) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const QString path = folder.filePath("text.qdb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database, only text that is long enough to be read as a header of some kind......");
    // QFile buffers what is written; closing it puts the text on disk before the document reads
    // the file.
    file.close();
    qvx_qdb_msglevel(10);
    QVX_H_QDBDoc document;
    EXPECT_FALSE(document.open(path));
    // The code is the one worded "File is not a QDBase file" in the first test.
    EXPECT_EQ(document.getLastError(), -48);
    EXPECT_EQ(document.index(), 0);
}

TEST(QdbDocument, NeverClosesAnAttachedDatabase) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    // The database is opened in the core library, not by the document, so the document merely
    // borrows the index.
    const int index = qvx_qdb_init(folder.filePath("owned.qdb").toUtf8().constData(), 99);
    ASSERT_GT(index, 0);
    {
        QVX_H_QDBDoc document;
        QSignalSpy attached(&document, &QVX_H_QDBDoc::signalQDBAttached);
        QSignalSpy closing(&document, &QVX_H_QDBDoc::signalQDBClosing);
        document.attach(index);
        EXPECT_EQ(attached.count(), 1);
        EXPECT_EQ(document.index(), index);
        EXPECT_TRUE(document.close());
        EXPECT_EQ(closing.count(), 0);
        // close() let go of the index without a closing signal, so the document is attached again
        // to try detach() as well.
        document.attach(index);
        // -1 is no answer of index() here, so it would show that the detaching signal never came.
        int seen_index = -1;
        QObject::connect(&document, &QVX_H_QDBDoc::signalQDBDetaching, [&] { seen_index = document.index(); });
        document.detach();
        EXPECT_EQ(seen_index, 0) << "the index is gone when the listeners hear of it";
    }
    EXPECT_EQ(qvx_qdb_status(index), 2) << "the database is still open";
    // The test opened this database itself and has to close it.
    qvx_qdb_close(index);
}

// Another caller may close a document's database and open another file, which takes its index: the document, owning
// or attached, then holds nothing and neither flushes nor closes that file.
TEST(QdbDocument, LetsGoOfADatabaseClosedBehindItsBack) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    for (const bool owning : {true, false}) {
        SCOPED_TRACE(owning ? "owning" : "attached");
        // Declared outside the inner block so that it outlives `document`, whose destructor must
        // leave this database open.
        QVX_H_QDBDoc next;
        {
            QVX_H_QDBDoc document;
            int index = 0;
            if (owning) {
                ASSERT_TRUE(document.newQDBase(folder.filePath("first.qdb")));
                index = document.index();
            } else {
                index = qvx_qdb_init(folder.filePath("first.qdb").toUtf8().constData(), 99);
                document.attach(index);
            }
            ASSERT_EQ(qvx_qdb_close(index), 0);
            ASSERT_TRUE(next.newQDBase(folder.filePath("next.qdb")));
            // The freed index now belongs to next.qdb, so the number alone no longer tells the
            // document whose database it is.
            ASSERT_EQ(next.index(), index);
            QSignalSpy flushed(&document, &QVX_H_QDBDoc::signalQDBFlushed);
            QSignalSpy closing(&document, &QVX_H_QDBDoc::signalQDBClosing);
            EXPECT_EQ(document.index(), 0);
            EXPECT_TRUE(document.getFileName().isNull());
            document.slotFlush();
            EXPECT_EQ(flushed.count(), 0);
            EXPECT_TRUE(document.close());
            EXPECT_EQ(closing.count(), 0);
            // Letting go does not spoil the document: it can open its file again, and gets another
            // index because `next` still has the old one.
            ASSERT_TRUE(document.open(folder.filePath("first.qdb")));
            EXPECT_NE(document.index(), index) << "opened again under a free index";
        }
        // By now the document's destructor has run too, so this also covers what it does to the
        // reused index.
        EXPECT_EQ(qvx_qdb_status(next.index()), 2) << "the next file is still open";
        EXPECT_EQ(QFileInfo(next.getFileName()).fileName(), "next.qdb");
        ASSERT_TRUE(next.close());
    }
}

TEST(QdbDocument, FlushesOnlyAHeldDatabase) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QVX_H_QDBDoc document;
    QSignalSpy flushed(&document, &QVX_H_QDBDoc::signalQDBFlushed);
    document.slotFlush();
    EXPECT_EQ(flushed.count(), 0);
    ASSERT_TRUE(document.newQDBase(folder.filePath("f.qdb")));
    const int word = 5;
    ASSERT_EQ(qvx_qdb_put(document.index(), 1, 1, &word, 4, 0), 0);
    document.slotFlush();
    ASSERT_EQ(flushed.count(), 1);
    // The signal carries the document that was flushed as its first argument.
    EXPECT_EQ(flushed.at(0).at(0).value<QVX_H_QDBDoc*>(), &document);
}

// A listener takes the signal for writes that reached the file: a commit that a full disc refused sends none.
TEST(QdbDocument, TellsNoFlushThatFailed) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QVX_H_QDBDoc document;
    ASSERT_TRUE(document.newQDBase(folder.filePath("full.qdb")));
    QSignalSpy flushed(&document, &QVX_H_QDBDoc::signalQDBFlushed);
    const std::vector<int> large(2048, 9);
    // The put succeeds, as the record reaches the file no earlier than the flush, where the limit
    // stops it.
    ASSERT_EQ(qvx_qdb_put(document.index(), 5, 2, large.data(), static_cast<int>(large.size() * 4), 0), 0);
    {
        const qvx::q::testkit::FileSizeLimit full(1024);
        document.slotFlush();
    }
    EXPECT_EQ(flushed.count(), 0);
    // With the limit gone, one word of 4 bytes is put and the next flush must signal. The count
    // was 0 until here, so 1 stands for this flush.
    ASSERT_EQ(qvx_qdb_put(document.index(), 5, 3, large.data(), 4, 0), 0);
    document.slotFlush();
    EXPECT_EQ(flushed.count(), 1);
}

}  // namespace
