/*
 * Checks how the chapter tree changes when pictures, pages and tables of contents are inserted,
 * dragged, removed or pasted. The fixture writes a small report, reads it into an RpqModel and
 * puts an RpqProxy for the pictures on top. Tests edit through the model and then look straight at
 * the nodes' children and picture lists. The proxy's rows are counted only after resetPictures(),
 * which brings them up to date with the edited tree. Qt's model testers watch both models
 * throughout and abort the run when one breaks the item model rules.
 */
#include "report_files.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "pgrview/rpq_proxy.h"
#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

// Gives the first module a text and a picture and the second a text alone, so the tree starts as
// P1, X and P2. The uneven pictures let a test see a module enter or leave the proxy.
void writeTwoModules(qvx::report::ReportWriter& writer) {
    writer.start_module();
    writer.write(moduleHeader(203, 991231, "PROGA - x"));
    writer.write(textLine(2, "P1"));
    writer.write(textLine(1, "line"));
    drawPicture(writer, {"X"});
    writer.start_module();
    writer.write(moduleHeader(203, 991231, "PROGB - y"));
    writer.write(textLine(2, "P2"));
    writer.write(textLine(1, "line"));
}

class TreeEdits : public ::testing::Test {
  protected:
    TreeEdits() : report("edits") {
        // EXPECT rather than ASSERT, since a constructor can't use gtest's fatal assertions.
        EXPECT_TRUE(report.write(writeTwoModules));
        model = readReport(report.qpath());
        proxy = std::make_unique<RpqProxy>(model.get());
        proxy->pictureModules();
        modelTester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxyTester = std::make_unique<QAbstractItemModelTester>(proxy.get(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        first = model->root()->children[0].get();
        second = model->root()->children[1].get();
    }
    // Direct children only, in tree order; deeper entries don't appear.
    QStringList texts(RpqNode* node) const {
        QStringList list;
        for (const auto& child : node->children) list << child->displayText();
        return list;
    }

    qvx::q::testkit::FreshProcess process;
    TemporaryReport report;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // testers go before the models they watch, and the proxy before the model it points to.
    std::unique_ptr<RpqModel> model;
    std::unique_ptr<RpqProxy> proxy;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    // Not owned: the nodes belong to the tree under the model's root.
    RpqNode* first = nullptr;
    RpqNode* second = nullptr;
};

TEST_F(TreeEdits, InsertPicturesFirstInAModuleOrAfterAPage) {
    QImage image(10, 10, QImage::Format_RGB32);
    // Different densities on each axis show that the size is taken from both: 10 dots at 1000 per
    // metre are 10 mm, 10 dots at 2000 per metre are 5 mm.
    image.setDotsPerMeterX(1000);
    image.setDotsPerMeterY(2000);
    // The root takes no picture; one needs a module or an entry within it.
    EXPECT_EQ(model->insertPicture(model->indexOf(model->root()), "none", image, false), nullptr);
    RpqNode* page = second->children[0].get();
    RpqNode* top = model->insertPicture(model->indexOf(second), "Top", image, false);
    RpqNode* after = model->insertPicture(model->indexOf(page), "/data/b.png", image, true);
    EXPECT_EQ(texts(second), (QStringList{"Top", "P2", "/data/b.png"}));
    EXPECT_EQ(top->width, 10);
    EXPECT_EQ(top->height, 5);
    EXPECT_EQ(second->pictures, (std::vector<RpqNode*>{top, after}));
    EXPECT_TRUE(after->is(RpqFlag::fromImageFile));
    EXPECT_EQ(after->name, "/data/b.png");
    EXPECT_TRUE(model->isRemovable(model->indexOf(top)));
    EXPECT_FALSE(model->isRemovable(model->indexOf(page)));
    // The page came with the report and isn't removable, so the call leaves all three entries in
    // place.
    model->removeEntry(model->indexOf(page), true);
    EXPECT_EQ(second->children.size(), 3u);
}

TEST_F(TreeEdits, MoveADraggedPictureBetweenModulesWithItsPictureList) {
    QSignalSpy resets(model.get(), &RpqModel::signalResetProxy);
    RpqNode* picture = first->children[1].get();
    ASSERT_TRUE(picture->is(RpqFlag::picture));
    // The node itself is moved, not copied: the same pointer must then stand in the second
    // module's picture list.
    model->slotDroped(model->indexOf(picture), model->indexOf(second->children[0].get()), false);
    EXPECT_EQ(texts(second), (QStringList{"P2", "X"}));
    EXPECT_TRUE(first->pictures.empty());
    EXPECT_EQ(second->pictures, std::vector<RpqNode*>{picture});
    EXPECT_GE(resets.count(), 1);
    proxy->resetPictures();
    // The first module has lost its only picture and with it its proxy row, leaving just the
    // second.
    EXPECT_EQ(proxy->rowCount(), 1);

    model->removeEntry(model->indexOf(picture), false);
    EXPECT_TRUE(second->pictures.empty());
    EXPECT_TRUE(first->pictures.empty());
    proxy->resetPictures();
    EXPECT_EQ(proxy->rowCount(), 0);
}

TEST_F(TreeEdits, DropAPageOntoAModuleRowNextToItsFirstEntryOrTheRowBefore) {
    RpqNode* page = second->children[0].get();
    // Dropped on the module's own row, the page lands behind its first entry, between P1 and X.
    model->slotDroped(model->indexOf(page), model->indexOf(first), false);
    EXPECT_EQ(texts(first), (QStringList{"P1", "P2", "X"}));
    // The upper half of the second module's row: the drop goes after the row before it, the last of the first.
    model->slotDroped(model->indexOf(first->children[0].get()), model->indexOf(second), true);
    EXPECT_EQ(texts(first), (QStringList{"P2", "X", "P1"}));
}

TEST_F(TreeEdits, LeaveAnEntryDroppedOntoItsOwnSubEntry) {
    RpqNode* page = first->children[0].get();
    RpqNode* inner = page->newChild();
    inner->setDisplayText("inner");
    // The child was added to the node directly, without the model's knowledge, so its caches must
    // go before indexOf() is asked for it.
    model->dropCaches();
    model->slotDroped(model->indexOf(first), model->indexOf(inner), false);
    EXPECT_EQ(model->root()->children[0].get(), first);
    // Accepting the drop would put the module inside itself and cut it off from the root.
    EXPECT_EQ(texts(first), (QStringList{"P1", "X"}));
}

TEST_F(TreeEdits, AddTablesOfContentsAtTheTop) {
    RpqNode* contents = model->insertTableOfContents();
    model->insertTableOfContents();
    // The newer table comes first and pushes the earlier one down to index 1. Comparing with the
    // whole mask requires both bits, not just one.
    EXPECT_EQ(model->root()->children[0]->flags & 0x1040, 0x1040u);
    EXPECT_EQ(model->root()->children[1].get(), contents);
    EXPECT_EQ(model->moduleList().size(), 4u);
    model->removeEntry(model->indexOf(contents), true);
    EXPECT_EQ(model->moduleList().size(), 3u);
}

TEST(PastedFiles, JoinTheTreeAsRemovableModulesWithTheirPictures) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("host");
    TemporaryReport pasted("pasted");
    ASSERT_TRUE(report.write(writeTwoModules));
    ASSERT_TRUE(pasted.write([](qvx::report::ReportWriter& writer) { drawPicture(writer, {"Pasted"}); }));
    RpqModel model;
    RpqProxy proxy(&model);
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With no module in the model yet, the paste is turned down; the same file is accepted below
    // once the report is loaded.
    EXPECT_EQ(model.appendPastedFile(pasted.qpath()), RpqModel::PastedGraphic::noModule);
    RpqFile* file = model.addFile(report.qpath());
    ASSERT_TRUE(file);
    // Reading adds nodes in bulk, so it runs inside a model reset, and views and testers don't
    // keep indexes from before.
    model.resetAround([&] {
        int index = -1;
        model.readFile(file, index);
    });
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.appendPastedFile(pasted.qpath()), RpqModel::PastedGraphic::appended);
    ASSERT_EQ(model.rowCount(), 3);
    RpqNode* module = model.root()->children.back().get();
    EXPECT_TRUE(model.isRemovable(model.indexOf(module)));
    proxy.resetPictures();
    // Of three modules two have pictures: the report's first and the pasted one.
    EXPECT_EQ(proxy.rowCount(), 2);
    model.removeEntry(model.indexOf(module), true);
    proxy.resetPictures();
    EXPECT_EQ(proxy.rowCount(), 1);
}

}  // namespace
