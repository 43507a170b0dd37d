#include "report_files.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "qvx/q/c_api.h"
#include "qvx/q/testkit/fresh_process.h"
#include "report_files.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;

struct Row {
    int depth;
    QString text;
    unsigned flags;  ///< bits the node must have
};

std::vector<Row> treeOf(const RpqModel& model) {
    std::vector<Row> rows;
    for (RpqNode* node : model.flatNodes()) {
        int depth = 0;
        for (RpqNode* up = node->parent; up && up->parent; up = up->parent) ++depth;
        rows.push_back({depth, node->displayText(), node->flags});
    }
    return rows;
}

void expectTree(const RpqModel& model, const std::vector<Row>& expected) {
    const std::vector<Row> rows = treeOf(model);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t at = 0; at < rows.size(); ++at) {
        SCOPED_TRACE(expected[at].text.toStdString());
        EXPECT_EQ(rows[at].depth, expected[at].depth);
        EXPECT_EQ(rows[at].text, expected[at].text);
        EXPECT_EQ(rows[at].flags & expected[at].flags, expected[at].flags);
    }
}

void writeTwoModules(qvx::report::ReportWriter& writer) {
    writer.start_module();
    writer.write(control_record(20, 0, "Kapitel 1"));
    writer.write(moduleHeader(203, 991231, "PROGA   - x"));
    writer.write(control_record(15, 0, "PROGA $ x"));
    writer.write(control_record(1, 0, "Head line"));
    writer.write(textLine(2, "Results"));
    writer.write(textLine(1, "Zeile"));
    writer.write(textLine(37, "Warnung", 1));
    drawPicture(writer, {"A", "B"});
    writer.write(textLine(2, "Second page"));
    writer.write(textLine(1, "Text"));
    drawPicture(writer, {"A"}, "C");
    writer.start_module();
    writer.write(moduleHeader(203, 801231, "PROGB - y"));
    writer.write(textLine(2, "Errors"));
    writer.write(textLine(37, "Fehler", 0));
}

TEST(ReportReading, ReadsChapterGroupsModulesPagesAndNamedPictures) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("tree");
    ASSERT_TRUE(report.write(writeTwoModules));
    const auto model = readReport(report.qpath());
    using namespace RpqFlag;
    expectTree(*model, {
                           {0, "Kapitel 1", chapterGroup},
                           {1, "PROGA : x", module | warnings},
                           {2, "Results", page | generated | warnings},
                           {2, "A B", page | picture},
                           {2, "Second page", page},
                           {2, "C", page | picture | captioned},
                           {1, "PROGB", module | errors},
                           {2, "Errors", page | errors},
                       });
    const std::vector<RpqNode*>& modules = model->moduleList();
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0]->date, "31.12.1999");
    EXPECT_EQ(modules[1]->date, "31.12.2080");
    EXPECT_EQ(modules[0]->name, "PROGA - x");
    EXPECT_EQ(modules[0]->sequence, 1);
    EXPECT_EQ(modules[1]->sequence, 2);
    EXPECT_EQ(model->reading.flags, RpqReadState::ErrorsPresent | RpqReadState::WarningsPresent);

    RpqNode* group = model->root()->children.front().get();
    ASSERT_EQ(group->pictures.size(), 2u);
    EXPECT_EQ(group->pictures[0]->pictureNumber, 1);
    EXPECT_EQ(group->pictures[1]->pictureNumber, 2);
    EXPECT_EQ(group->pictures[0]->width, 100);
    EXPECT_EQ(group->pictures[0]->height, 50);
    EXPECT_FALSE(group->pictures[0]->primitives.empty());
    // Every page of the module shows the module's heading.
    for (RpqNode* page = modules[0]->firstEntry(); page; page = page->nextEntry()) {
        ASSERT_TRUE(page->heading);
        EXPECT_EQ(page->titleLineCount, 1);
        EXPECT_EQ(page->heading->front().text, "Head line");
    }
}

TEST(ReportReading, GivesEachPictureOfAFileWithoutModulesAModuleOfItsOwnInTheReportLanguage) {
    for (const auto& [language, title] : {std::pair{1, "PICTURES"}, std::pair{0, "BILDER"}}) {
        SCOPED_TRACE(title);
        qvx::q::testkit::FreshProcess process;
        qvx_q_set_param(101, language);
        TemporaryReport report("pictures");
        ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
            for (const char* name : {"Eins", "Zwei", "Drei"}) drawPicture(writer, {name});
        }));
        const auto model = readReport(report.qpath());
        using namespace RpqFlag;
        expectTree(*model, {
                               {0, title, module},
                               {1, "Eins", picture},
                               {0, title, module},
                               {1, "Zwei", picture},
                               {0, title, module},
                               {1, "Drei", picture},
                           });
    }
}

TEST(ReportReading, LoadsAModuleReadAsTreeOnlyAndTellsTheViews) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("ondemand");
    ASSERT_TRUE(report.write(writeTwoModules));
    const auto model = readReport(report.qpath(), true);
    RpqProxy proxy(model.get());
    QAbstractItemModelTester modelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model->moduleList().size(), 2u);
    RpqNode* first = model->moduleList()[0];
    EXPECT_TRUE(first->children.empty());
    EXPECT_EQ(first->displayText(), "PROGA");

    ASSERT_TRUE(model->loadModule(first, true));
    EXPECT_EQ(first->children.size(), 4u);
    EXPECT_EQ(first->displayText(), "PROGA : x");
    EXPECT_EQ(model->rowCount(model->indexOf(first)), 4);
    EXPECT_TRUE(proxy.resetPictures() || !proxy.hasPictures());
    EXPECT_EQ(proxy.rowCount(), 1);
    EXPECT_EQ(proxy.rowCount(proxy.index(0, 0)), 2);
}

}  // namespace
