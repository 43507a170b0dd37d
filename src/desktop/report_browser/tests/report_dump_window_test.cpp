// The report dump run from a report window of the application, whose messages wait for an answer.

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/report_dump.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/file_names.h"
#include "link_swapper.h"
#include "report_files.h"
#include "sample_report.h"
#include "test_host.h"

namespace {

using namespace pgrview_test;

// While a message of the dump waits for its answer, another program may put a link under the dump's name to the
// document's input file: the input is still not written over.
TEST(ReportDump, WritesOverNoInputLinkedUnderItsNameWhileAMessageIsShown) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir here;
    const QString report = here.filePath("beam.rpq");
    ASSERT_TRUE(writeSampleReport(report.toStdString()));
    const QString input = here.filePath("beam.dat");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PROG TEMPLATE\n");
    }
    TestHost host;
    PgrDoc* document = qobject_cast<PgrView*>(host.open(report)->getView())->document();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(QFile::remove(report));  // the dump's reading then fails with a message
    {
        auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
            QFile::link(input, RpqDump::dumpPath(report));
            qvx::testing::close_modal(*window);
        });
        document->slotDumpFile();
    }
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PROG TEMPLATE\n"));
}

// The dump was checked before its text was made of the listing, and then written through a link that another
// program had put under its name meanwhile: the dump of a long report went over the input in about a fifth of the runs.
TEST(ReportDump, WritesOverNoInputLinkedUnderItsNameByAnotherProgram) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report{"long_dump"};
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGL - long"));
        for (int line = 1; line <= 20000; ++line) writer.write(textLine(1, "a line of text " + std::to_string(line)));
    }));
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    TestHost host;
    PgrDoc* document = qobject_cast<PgrView*>(host.open(report.qpath())->getView())->document();
    ASSERT_NE(document, nullptr);
    int created = 0;
    const auto answer = qvx::testing::ModalAnswer::each([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->text().contains(QStringLiteral("RPQ-Dump created:")))
            ++created;
        qvx::testing::close_modal(*window);
    });
    {
        const LinkSwapper swapper(input, RpqDump::dumpPath(report.qpath()));
        EXPECT_EQ(timesWrittenOver(input, 20, [&] { document->slotDumpFile(); }), 0) << "of 20 dumps";
    }
    // How many of the runs found no link depends on the machine's load; once the other program has stopped, the
    // dump is written.
    created = 0;
    document->slotDumpFile();
    EXPECT_EQ(created, 1) << "a dump that finds no link is written";
}

}  // namespace
