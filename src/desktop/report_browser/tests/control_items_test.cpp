#include "report_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;

QStringList textsOf(const RpqNode* page) {
    QStringList texts;
    for (const RpqLine& line : page->lines->lines)
        if (line.kind == RpqKind::text) texts << line.text;
    return texts;
}

class ControlItems : public ::testing::Test {
  protected:
    ControlItems() : report("control") {}
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report;
    QTemporaryDir folder;
};

TEST_F(ControlItems, IncludeTextFilesImagesAndReportMissingOnes) {
    const QString text = folder.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first note\nsecond note\n");
    file.close();
    const QString picture = folder.filePath("plan.png");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    ASSERT_TRUE(image.save(picture));
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(control_record(11, 0, (text + " > Notes").toStdString()));
        writer.write(control_record(11, 0, ("=" + picture + ">Plan").toStdString()));
        writer.write(control_record(11, 0, folder.filePath("gone.txt").toStdString()));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->children.size(), 2u);
    RpqNode* notes = module->children[0].get();
    EXPECT_EQ(notes->displayText(), "Notes");
    EXPECT_TRUE(notes->is(RpqFlag::includedText));
    EXPECT_EQ(textsOf(notes), (QStringList{"first note", "second note"}));
    RpqNode* plan = module->children[1].get();
    EXPECT_EQ(plan->displayText(), "Plan");
    EXPECT_TRUE(plan->is(RpqFlag::image | RpqFlag::picture));
    EXPECT_EQ(plan->width, 50);
    EXPECT_EQ(plan->height, 25);
    EXPECT_EQ(module->pictures, std::vector<RpqNode*>{plan});
    EXPECT_EQ(textsOf(plan), (QStringList{"+++++ Error: File doesn't exist.", folder.filePath("gone.txt")}));
}

TEST_F(ControlItems, OpenTheInputPageAndTakeThePageSettings) {
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(control_record(8, 1000, ""));
        writer.write(control_record(21, 1, ""));
        writer.write({'o', 0, {17, 95, 297, 420, 1}, {}, {}, {}});
        writer.write(textLine(36, "  1 +PROG $ echo"));
        writer.write(textLine(40, "input"));
        writer.write(textLine(2, "Results"));
        writer.write(textLine(1, "value"));
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    EXPECT_EQ(module->displayText(), "PROGA : echo");
    EXPECT_NE(model->reading.language, 1000);
    ASSERT_EQ(module->children.size(), 2u);
    RpqNode* input = module->children[0].get();
    EXPECT_EQ(input->displayText(), model->reading.names.inputData);
    EXPECT_FALSE(input->displayText().isEmpty());
    EXPECT_TRUE(input->is(RpqFlag::inputData | RpqFlag::distance | RpqFlag::noFrame));
    EXPECT_EQ(input->pageWidth, 297);
    EXPECT_EQ(input->pageHeight, 420);
    EXPECT_EQ(input->pageStyle, 95);
    EXPECT_EQ(input->lines->lines.front().code, 30);
    RpqNode* results = module->children[1].get();
    EXPECT_EQ(results->displayText(), "Results");
    EXPECT_EQ(results->pageWidth, 210);
    EXPECT_TRUE(results->is(RpqFlag::distance));
}

}  // namespace
