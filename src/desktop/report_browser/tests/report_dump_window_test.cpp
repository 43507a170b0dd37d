// The report dump run from a report window of the application, whose messages wait for an answer.

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QFile>
#include <QTemporaryDir>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/report_dump.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/file_names.h"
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

}  // namespace
