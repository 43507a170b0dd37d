#include "report_files.h"

#include <gtest/gtest.h>
#include <peak_memory.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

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

/// The ends of line `at` of a mesh of short lines, x, y and z of each, as a picture's primitive holds them.
std::vector<float> lineOfMesh(int at) {
    const float x = static_cast<float>(at % 1000) / 1000, y = static_cast<float>(at / 1000) / 100;
    return {x, y, 0, x + 0.001f, y + 0.01f, 0};
}

// A picture holds what its records hold: a dense picture of short lines, as of a fine mesh, took some 4 KB a line
// (the room each record is read into), so that 100,000 lines held 400 MiB and 1.6 million 7.6 GB.
TEST(ReportReading, HoldsAPictureOfManyLinesInLittleMoreThanItsRecords) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("dense");
    constexpr int lines = 100'000;
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "MESH - dense"));
        writer.attach();
        writer.set_workstation_window({0, 0.2f, 0, 0.1f});
        qvx::q::gks::layer().set_window({0, 1, 0, 1});
        for (int at = 0; at < lines; ++at) {
            const std::vector<float> ends = lineOfMesh(at);
            const QVX_Point3d line[] = {{ends[0], ends[1], 0}, {ends[3], ends[4], 0}};
            qvx::q::gks::layer().polyline(line);
        }
        writer.update();
        writer.detach();
    }));
    qvx::testing::forget_peak_memory();
    const long before = qvx::testing::peak_memory();
    const auto model = readReport(report.qpath());
    if (qvx::testing::peak_memory_tells) {
        EXPECT_LT(qvx::testing::peak_memory() - before, 60) << "MiB";
    }
    const std::vector<RpqNode*> pictures = model->root()->children.front()->pictures;
    ASSERT_EQ(pictures.size(), 1u);
    std::vector<std::vector<float>> drawn;
    for (const RpqPrimitive& primitive : pictures[0]->primitives) {
        if (primitive.kind == qvx::q::gks::item_code::polyline)
            drawn.push_back(primitive.points);
    }
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(drawn.front(), lineOfMesh(0));
    EXPECT_EQ(drawn.back(), lineOfMesh(lines - 1));
}

TEST(ChapterTrees, ShowTheSameNodesWithActivationsOfTheirOwn) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("models");
    ASSERT_TRUE(report.write(writeTwoModules));
    const auto model = readReport(report.qpath());
    RpqProxy proxy(model.get());
    // The chapter group holds the pictures of both its modules in one flat list.
    ASSERT_EQ(proxy.rowCount(), 1);
    const QModelIndex group = proxy.index(0, 0);
    EXPECT_EQ(proxy.data(group).toString(), "Kapitel 1");
    ASSERT_EQ(proxy.rowCount(group), 2);
    const QModelIndex picture = proxy.index(1, 0, group);
    EXPECT_EQ(proxy.parent(picture), group);
    EXPECT_EQ(proxy.data(picture).toString(), "C");
    EXPECT_EQ(proxy.rowCount(picture), 0);
    EXPECT_TRUE(proxy.flags(picture).testFlag(Qt::ItemIsSelectable));

    RpqNode* node = static_cast<RpqNode*>(picture.internalPointer());
    const QModelIndex inFullTree = model->indexOf(node);
    EXPECT_EQ(model->depth(inFullTree), 2);
    for (const int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole)}) {
        EXPECT_FALSE(model->setData(inFullTree, false, role));
        EXPECT_FALSE(proxy.setData(picture, false, role));
    }
    EXPECT_TRUE(model->setData(inFullTree, false, Qt::EditRole));
    EXPECT_FALSE(RpqModel::isActive(node));
    EXPECT_TRUE(RpqProxy::isActive(node));
    EXPECT_TRUE(proxy.setData(picture, false, Qt::EditRole));
    EXPECT_FALSE(RpqProxy::isActive(node));
    model->setActive(inFullTree, true);
    EXPECT_TRUE(RpqModel::isActive(node));
    EXPECT_FALSE(RpqProxy::isActive(node));

    // A picture directly below the root joins no picture list.
    RpqNode* loose = model->root()->newChild();
    RpqModel::registerPicture(loose, 10, 20);
    EXPECT_TRUE(loose->is(RpqFlag::picture));
    EXPECT_EQ(loose->width, 10);
    for (const auto& top : model->root()->children)
        EXPECT_EQ(std::find(top->pictures.begin(), top->pictures.end(), loose), top->pictures.end());
    EXPECT_EQ(std::find(model->root()->pictures.begin(), model->root()->pictures.end(), loose),
              model->root()->pictures.end());
    model->root()->takeChild(loose->row());
}

TEST(ChapterTrees, MarkTheIconOfANodeWithErrorsBeforeWarnings) {
    const auto image = [](unsigned flags) {
        RpqNode node;
        node.flags |= RpqFlag::module | flags;
        return rpqNodeIcon(&node, true).pixmap(16, 16).toImage();
    };
    EXPECT_EQ(image(RpqFlag::errors | RpqFlag::warnings), image(RpqFlag::errors));
    EXPECT_NE(image(RpqFlag::errors), image(RpqFlag::warnings));
    EXPECT_NE(image(RpqFlag::warnings), image(0));
}

TEST(ChapterTrees, HaveNoPictureRowsForAReportWithoutPictures) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("nopictures");
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Results"));
    }));
    const auto model = readReport(report.qpath());
    RpqProxy proxy(model.get());
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_FALSE(proxy.hasPictures());
    EXPECT_FALSE(proxy.resetPictures());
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

/// Puts `replacement` in the place of the file at `path` as soon as a reader opens that file, from a thread of
/// its own, as another program writing the report anew under its name would.
class ReplacedOnOpening {
  public:
    ReplacedOnOpening(const QString& path, const QString& replacement)
        : path_(QFile::encodeName(path).toStdString()),
          replacement_(QFile::encodeName(replacement).toStdString()),
          watch_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (watch_ >= 0 && ::inotify_add_watch(watch_, path_.c_str(), IN_OPEN) >= 0)
            thread_ = std::thread([this] { replaceOnOpening(); });
    }
    ~ReplacedOnOpening() {
        done();
        if (watch_ >= 0) ::close(watch_);
    }
    /// Whether the file was replaced, once the replacement ended or ten seconds passed.
    bool done() {
        if (thread_.joinable()) thread_.join();
        return replaced_;
    }

  private:
    void replaceOnOpening() {
        pollfd wait{watch_, POLLIN, 0};
        if (::poll(&wait, 1, 10000) != 1) return;
        replaced_ = std::rename(replacement_.c_str(), path_.c_str()) == 0;
    }

    std::string path_;
    std::string replacement_;
    int watch_;
    std::thread thread_;
    std::atomic<bool> replaced_ = false;
};

/// Three modules titled by `letter`, each of many pictures a long text apart, so that opening the file reads its
/// directory for a while.
bool writeModulesOfWidePictures(TemporaryReport& report, char letter) {
    return report.write([letter](qvx::report::ReportWriter& writer) {
        for (int module = 0; module < 3; ++module) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, std::string("PROG") + letter + " - " + letter));
            for (int picture = 0; picture < 100; ++picture) {
                drawPicture(writer, {"P"});
                writer.write(textLine(1, std::string(70000, letter)));
            }
        }
    });
}

// A report replaced by another program while the reader opens it is not taken as the report read, whichever of
// the two its tree was read from: its modules, read for the tree only, are not loaded from the file now under its
// name.
TEST(ReportReading, TakesAReportReplacedWhileItIsOpenedAsChanged) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("replaced");
    TemporaryReport replacement("replacement");
    ASSERT_TRUE(writeModulesOfWidePictures(report, 'A'));
    ASSERT_TRUE(writeModulesOfWidePictures(replacement, 'B'));
    ASSERT_EQ(QFileInfo(report.qpath()).size(), QFileInfo(replacement.qpath()).size());
    RpqModel model;
    model.reading.treeOnly = true;
    RpqFile* file = model.addFile(report.qpath());
    ASSERT_TRUE(file);
    ReplacedOnOpening other(report.qpath(), replacement.qpath());
    model.resetAround([&] {
        int index = -1;
        model.readFile(file, index);
    });
    ASSERT_TRUE(other.done()) << "the file was replaced as it was opened";
    ASSERT_EQ(model.moduleList().size(), 3u);
    EXPECT_FALSE(file->isAsRead());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(model.loadModule(model.moduleList().front(), true));
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    // Refused as a module of another file, not read from it as a damaged one.
    EXPECT_TRUE(messages.contains("Error in Module PROG")) << messages.toStdString();
    EXPECT_FALSE(messages.contains("GKS error")) << messages.toStdString();
    EXPECT_TRUE(model.moduleList().front()->children.empty());
}

}  // namespace

namespace {

/// Two modules, "PROGA" and "PROGB", whose lines are `first` and `second` long.
bool writeModulesOfLines(TemporaryReport& report, std::size_t first, std::size_t second) {
    return report.write([&](qvx::report::ReportWriter& writer) {
        for (const auto& [title, length] : {std::pair{"PROGA - a", first}, std::pair{"PROGB - b", second}}) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, title));
            writer.write(textLine(1, std::string(length, 'x')));
        }
    });
}

/// Puts `replacement` under the name of `report`, with the time the report had, by renaming it over the report.
bool renameOverUnderTheSameTime(const TemporaryReport& report, const TemporaryReport& replacement) {
    const QDateTime time = QFileInfo(report.qpath()).lastModified();
    QFile file(replacement.qpath());
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(time, QFileDevice::FileModificationTime)) return false;
    file.close();
    return std::rename(replacement.path().c_str(), report.path().c_str()) == 0;
}

/// Writes the bytes of `replacement` into the file of `report`, and gives it back the time it had.
bool writeInPlaceUnderTheSameTime(const TemporaryReport& report, const TemporaryReport& replacement) {
    const QDateTime time = QFileInfo(report.qpath()).lastModified();
    QFile source(replacement.qpath());
    QFile target(report.qpath());
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::ReadWrite)) return false;
    const QByteArray bytes = source.readAll();
    return target.write(bytes) == bytes.size() && target.flush() &&
           target.setFileTime(time, QFileDevice::FileModificationTime);
}

// A report another program writes anew with the same size, and with the time the old one had, as copies that keep
// their time do, is still a report written anew: the refresh sees it, and its modules read for the tree only are
// refused as modules of another file, not read from it at the old places.
TEST(ReportReading, TakesAReportReplacedUnderItsOwnTimeAndSizeAsChanged) {
    const struct {
        const char* way;
        bool (*replace)(const TemporaryReport&, const TemporaryReport&);
    } ways[] = {{"renamed over", renameOverUnderTheSameTime}, {"written in place", writeInPlaceUnderTheSameTime}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        qvx::q::testkit::FreshProcess process;
        TemporaryReport report("same_time");
        TemporaryReport replacement("same_time_new");
        ASSERT_TRUE(writeModulesOfLines(report, 40, 10));
        ASSERT_TRUE(writeModulesOfLines(replacement, 10, 40));
        ASSERT_EQ(QFileInfo(report.qpath()).size(), QFileInfo(replacement.qpath()).size());
        RpqModel model;
        model.reading.treeOnly = true;
        RpqFile* file = model.addFile(report.qpath());
        ASSERT_TRUE(file);
        model.resetAround([&] {
            int index = -1;
            model.readFile(file, index);
        });
        ASSERT_EQ(model.moduleList().size(), 2u);
        // The file system stamps a change with a coarse clock, so a change within the tick of the report's own
        // writing cannot be told from it; another program's replacement comes later than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(way.replace(report, replacement));
        ASSERT_EQ(QFileInfo(report.qpath()).lastModified(), file->time);
        EXPECT_FALSE(file->isAsRead());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(model.loadModule(model.moduleList().back(), true));
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(messages.contains("Error in Module PROGB")) << messages.toStdString();
        EXPECT_FALSE(messages.contains("GKS error")) << messages.toStdString();
        EXPECT_TRUE(model.moduleList().back()->children.empty());
        EXPECT_TRUE(file->changed());
        EXPECT_FALSE(file->changed());
    }
}

}  // namespace
