#pragma once
// A report of a few modules opened in a document and shown in its chapter tree, for the tests of the tree and
// of the commands on its entries.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "qvx/q/testkit/fresh_process.h"
#include "report_files.h"
#include "sample_report.h"

Q_DECLARE_METATYPE(RpqNode*)

namespace pgrview_test {

/// Writes a module of `title`: a heading, a line of text and a picture.
inline void writeModule(qvx::report::ReportWriter& writer, const char* title) {
    writer.start_module();
    writer.write(moduleHeader(203, 991231, title));
    writer.write(textLine(2, "Results"));
    writer.write(textLine(1, "text"));
    drawPicture(writer, {"Picture"});
}

/// A report of one module for each of `titles`, as writeModule writes them, opened in a document with its
/// chapter tree; the tree is neither shown nor expanded yet.
class ReportTreeTest : public ::testing::Test {
  protected:
    ReportTreeTest(const std::string& name, std::initializer_list<const char*> titles)
        : report(name), opened(writeAndOpen(titles)) {
        qRegisterMetaType<RpqNode*>();
        EXPECT_TRUE(opened);
    }
    RpqModel& model() { return *document.rpqModel(); }
    RpqNode* module(int n) { return model().moduleList()[n]; }

    qvx::q::testkit::FreshProcess process;
    TemporaryReport report;
    PgrDoc document;
    bool opened;
    RpqTree tree{&document, document.rpqModel(), nullptr, "result_tree"};

  private:
    bool writeAndOpen(std::initializer_list<const char*> titles) {
        return report.write([titles](auto& writer) {
            for (const char* title : titles)
                writeModule(writer, title);
        }) && document.openDocument(report.qpath());
    }
};

}  // namespace pgrview_test
