#include "pgrview/jvx_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <string>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_proxy.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/settings.h"
#include "report_files.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

/// A report written by `fill`, open in a document and shown in a graphic view.
class ShownReport : public ::testing::Test {
  protected:
    ShownReport(const std::string& name, const std::function<void(qvx::report::ReportWriter&)>& fill)
        : report{name} {
        EXPECT_TRUE(report.write(fill));
        EXPECT_TRUE(document.openDocument(report.qpath()));
        view.resize(400, 300);
        view.initView(nullptr, &print);
    }

    qvx::q::testkit::FreshProcess process;
    TemporaryReport report;
    PgrDoc document;
    PrintLayout print{&document, nullptr};
    JvxView view{&document, nullptr, "top_jvxview"};
};

/// A report of one module with three pictures.
class GraphicView : public ShownReport {
  protected:
    GraphicView()
        : ShownReport("graphic", [](qvx::report::ReportWriter& writer) {
              writer.start_module();
              writer.write(moduleHeader(203, 991231, "PROGA   - x"));
              drawPicture(writer, {"One"});
              drawPicture(writer, {"Two"});
              drawPicture(writer, {"Three"});
          }) {}
    std::vector<RpqNode*> pictures() { return document.rpqModel()->moduleList().front()->topLevel()->pictures; }
};

TEST_F(GraphicView, NumbersTheActivePicturesInTreeOrder) {
    ASSERT_EQ(pictures().size(), 3u);
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.currentPicture(), pictures()[0]);
    EXPECT_EQ(view.nthPicture(0), nullptr);
    EXPECT_EQ(view.nthPicture(4), nullptr);
    EXPECT_EQ(view.pictureIndex(pictures()[2]), 3);
    EXPECT_EQ(view.pictureIndex(nullptr), 0);

    pictures()[1]->flags &= ~RpqFlag::pictureActive;
    view.countPictures();
    EXPECT_EQ(view.pageCount(), 2);
    EXPECT_EQ(view.nthPicture(2), pictures()[2]);
    EXPECT_EQ(view.pictureIndex(pictures()[1]), 2) << "a picture outside the numbering gives the count";
}

TEST_F(GraphicView, PictureNumbersAreClamped) {
    view.setPicture(0);
    EXPECT_EQ(view.currentPage(), 1);
    view.setPicture(8);
    EXPECT_EQ(view.currentPage(), 3);
    EXPECT_EQ(view.currentPicture(), pictures()[2]);

    for (RpqNode* picture : pictures()) picture->flags &= ~RpqFlag::pictureActive;
    view.countPictures();
    EXPECT_EQ(view.pageCount(), 0);
    EXPECT_EQ(view.nthPicture(1), nullptr);
}

TEST_F(GraphicView, FitsThePictureIntoTheViewportAndZoomsBackToIt) {
    view.show();
    view.computeLayout();
    const QRect fitted = view.pictureRect();
    EXPECT_EQ(fitted.width(), view.viewport()->width()) << "a picture twice as wide as high fills the width";
    view.setZoom(200);
    view.computeLayout();
    EXPECT_EQ(view.pictureRect().width(), 2 * fitted.width());
    view.zoomPage();
    EXPECT_EQ(view.zoom(), 100);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(view.canZoomBack());
}

TEST_F(GraphicView, OnlyADragOfMoreThanThreePixelsZooms) {
    view.show();
    view.relayout();
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    };
    drag({100, 100}, {102, 101});
    EXPECT_EQ(view.zoom(), 100);
    drag({100, 100}, {102, 102});
    EXPECT_GT(view.zoom(), 100);
    EXPECT_EQ(view.zoomBand(), nullptr);
}

TEST_F(GraphicView, APictureWithoutExtentShowsItsSizeAsItIsAndDrawsNothing) {
    RpqNode* flat = pictures()[0];
    flat->width = 0;
    flat->height = 0;
    view.show();
    view.computeLayout();
    EXPECT_TRUE(view.pictureRect().isEmpty());
    QImage shot = view.viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(GraphicView, CopiesARasterAtThreeHundredDotsPerInch) {
    RpqNode* picture = pictures()[0];
    picture->width = 210;
    picture->height = 297;
    view.copyPicture(picture);
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.width(), 2480);
    EXPECT_EQ(copied.height(), 3507);
}

// The drawing copied in the experimental mode holds the raster's pixels, and says the size of the picture they
// stand for; at the generator's own 72 dots per inch an A4 picture pasted as 875 by 1237 mm. A picture too large
// for 300 dots per inch is drawn at a lower resolution; given in whole dots per inch, a 20 m one said 19.4 m.
TEST_F(GraphicView, ACopiedDrawingIsAsLargeAsThePicture) {
    QVX_QT_Settings maker(QString(), "Quorvex");
    maker.setValue("Experimental", 1);
    const struct {
        int width, height;
        const char* viewBox;
    } cases[] = {{210, 297, "0 0 2480 3507"},
                 {297, 210, "0 0 3507 2480"},
                 {5000, 5000, "0 0 12247 12247"},
                 {20000, 20000, "0 0 12247 12247"},
                 {1037, 1037, "0 0 12247 12247"},
                 {1038, 1038, "0 0 12247 12247"},
                 {2775, 100, "0 0 32767 1180"}};
    static const QRegularExpression size(
        QStringLiteral("<svg width=\"([\\d.]+)mm\" height=\"([\\d.]+)mm\"\\s+viewBox=\"([^\"]*)\""));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        RpqNode* picture = pictures()[0];
        picture->width = each.width;
        picture->height = each.height;
        view.copyPicture(picture);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        const QRegularExpressionMatch found = size.match(QString::fromUtf8(data->data("image/svg+xml")));
        ASSERT_TRUE(found.hasMatch());
        EXPECT_NEAR(found.captured(1).toDouble(), each.width, 0.005 * each.width);
        EXPECT_NEAR(found.captured(2).toDouble(), each.height, 0.005 * each.height);
        EXPECT_EQ(found.captured(3), each.viewBox);
    }
    maker.remove("Experimental");
}

}  // namespace

namespace {

TEST(AnimationSelection, RangesAreOrderedAndEntriesGiveTheirActivePictures) {
    EXPECT_EQ(animationRange(7, 3), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(animationRange(2, 2), (std::vector<int>{2}));
}

TEST_F(GraphicView, AnEntryWithoutActivePicturesGivesTheFrameMinusOne) {
    RpqNode* entry = pictures()[0]->topLevel();
    EXPECT_EQ(animationFramesOfEntry(view, entry), (std::vector<int>{1, 2, 3}));
    for (RpqNode* picture : pictures()) picture->flags &= ~RpqFlag::pictureActive;
    EXPECT_EQ(animationFramesOfEntry(view, entry), (std::vector<int>{-1}));
}

TEST_F(GraphicView, AnimationPlaysByTimerUntilStopped) {
    pgrInit.setAnimationPause(0);
    view.setAnimationFrames({3, 1});
    view.show();
    view.animate();
    EXPECT_TRUE(view.isAnimating()) << "the start returns while the animation plays";
    EXPECT_EQ(view.currentPage(), 3);
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), 1);
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), 3);
    view.stopAnimation();
    QApplication::processEvents();
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.currentPage(), 3);
    pgrInit.setAnimationPause(500);
}

TEST_F(GraphicView, ANewSelectionWhilePlayingStartsAtItsFirstFrame) {
    pgrInit.setAnimationPause(0);
    view.setAnimationFrames({1, 2, 3});
    view.show();
    view.animate();
    QApplication::processEvents();
    ASSERT_EQ(view.currentPage(), 2);
    view.setAnimationFrames({2, 3, 1});
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), 2);
    view.setAnimationFrames({3});
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), 3) << "a shorter selection is never read past its end";
    view.setAnimationFrames({});
    QApplication::processEvents();
    EXPECT_EQ(view.currentPage(), 1) << "no selection plays every picture";
    view.stopAnimation();
    pgrInit.setAnimationPause(500);
}

TEST_F(GraphicView, OnePictureDoesNotAnimate) {
    pictures()[1]->flags &= ~RpqFlag::pictureActive;
    pictures()[2]->flags &= ~RpqFlag::pictureActive;
    view.countPictures();
    view.animate();
    EXPECT_FALSE(view.isAnimating());
    EXPECT_TRUE(view.animationFrames().empty());
}

TEST_F(GraphicView, ClosingTheViewDuringAnAnimationIsSafe) {
    pgrInit.setAnimationPause(0);
    auto playing = std::make_unique<JvxView>(&document, nullptr, "bot_jvxview");
    playing->initView(nullptr, &print);
    playing->animate();
    ASSERT_TRUE(playing->isAnimating());
    playing.reset();
    QApplication::processEvents();
    pgrInit.setAnimationPause(500);
}

}  // namespace

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <modal_answer.h>

#include "pgrview/animation_dialogs.h"

namespace {

TEST_F(GraphicView, TheSelectionDialogGivesTheChosenFrames) {
    AnimationSelectionDialog dialog(view, nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg_animation"));
    EXPECT_TRUE(dialog.frames().empty()) << "all pictures at first";

    auto* from = dialog.findChild<QLineEdit*>(QStringLiteral("edit_von"));
    auto* to = dialog.findChild<QLineEdit*>(QStringLiteral("edit_bis"));
    ASSERT_TRUE(from && to);
    EXPECT_EQ(to->text(), QStringLiteral("3"));
    dialog.show();
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("3"));
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("2"));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radio_fromto"))->isChecked()) << "typing chooses it";
    EXPECT_EQ(dialog.frames(), (std::vector<int>{2, 3}));

    auto* entries = dialog.findChild<QComboBox*>(QStringLiteral("combo_modul"));
    ASSERT_EQ(entries->count(), 1);
    EXPECT_TRUE(entries->itemText(0).startsWith(QStringLiteral("1.  ")));
    dialog.findChild<QRadioButton*>(QStringLiteral("radio_modul"))->setChecked(true);
    pictures()[0]->flags &= ~RpqFlag::pictureActive;
    view.countPictures();
    EXPECT_EQ(dialog.frames(), (std::vector<int>{1, 2}));
}

// A range typed in the dialog and confirmed with Return plays at most the pictures there are: a "to" of
// 999999999 made a billion frames, one of 2147483647 a list that never stopped growing.
TEST_F(GraphicView, ATypedRangeConfirmedWithReturnPlaysOnlyThePicturesThereAre) {
    const struct {
        const char* from;
        const char* to;
        std::vector<int> frames;
    } cases[] = {
        {"1", "999999999", {1, 2, 3}}, {"2", "2147483647", {2, 3}}, {"-2147483648", "2", {1, 2}},
        {"7", "5", {3}},               {"0", "0", {1}},             {"3", "1", {1, 2, 3}},
        {"1", "9999999999", {1, 2, 3}}, {"99999999999999999999", "2", {2, 3}}, {"-9999999999", "2", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const qvx::testing::ModalAnswer answer(
            qvx::testing::answer_as<AnimationSelectionDialog>([&c](AnimationSelectionDialog& dialog) {
                auto* from = dialog.findChild<QLineEdit*>(QStringLiteral("edit_von"));
                auto* to = dialog.findChild<QLineEdit*>(QStringLiteral("edit_bis"));
                ASSERT_TRUE(from && to);
                from->selectAll();
                QTest::keyClicks(from, QString::fromLatin1(c.from));
                to->selectAll();
                QTest::keyClicks(to, QString::fromLatin1(c.to));
                // An integer edit refuses a digit that takes its number past an int's range.
                const QString typed = QString::fromLatin1(c.to);
                ASSERT_TRUE(!to->text().isEmpty() && typed.startsWith(to->text()))
                    << "the edit holds the number typed, or as much of it as an int holds: " << to->text().toStdString();
                QTest::keyClick(to, Qt::Key_Return);
            }));
        runAnimationSelection(view, nullptr);
        EXPECT_EQ(view.animationFrames(), c.frames);
    }
    const std::vector<int> kept = view.animationFrames();
    const qvx::testing::ModalAnswer escape(
        qvx::testing::answer_as<AnimationSelectionDialog>([](AnimationSelectionDialog& dialog) {
            auto* to = dialog.findChild<QLineEdit*>(QStringLiteral("edit_bis"));
            to->selectAll();
            QTest::keyClicks(to, QStringLiteral("2"));
            QTest::keyClick(to, Qt::Key_Escape);
        }));
    runAnimationSelection(view, nullptr);
    EXPECT_EQ(view.animationFrames(), kept) << "Escape changes nothing";
}

// All pictures, chosen or never narrowed, were taken as the picture numbers of the first start: a picture taken out
// of the report since showed twice a round, one put in never.
TEST_F(GraphicView, AllPicturesPlayThePicturesOfTheReportAtEachStart) {
    pgrInit.setAnimationPause(0);
    view.show();
    const auto shown = [this](int frames) {
        view.animate();
        std::vector<int> pages;
        for (int k = 0; k < frames; ++k) {
            pages.push_back(view.currentPage());
            QApplication::processEvents();
        }
        view.stopAnimation();
        return pages;
    };
    const qvx::testing::ModalAnswer all(qvx::testing::answer_as<AnimationSelectionDialog>(
        [](AnimationSelectionDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }));
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "never narrowed");
        if (chosen)
            runAnimationSelection(view, nullptr);
        EXPECT_EQ(shown(4), (std::vector<int>{1, 2, 3, 1}));
        pictures()[2]->flags &= ~RpqFlag::pictureActive;
        view.countPictures();
        EXPECT_EQ(shown(4), (std::vector<int>{1, 2, 1, 2}));
        pictures()[2]->flags |= RpqFlag::pictureActive;
        view.countPictures();
        EXPECT_EQ(shown(4), (std::vector<int>{1, 2, 3, 1}));
    }
    pgrInit.setAnimationPause(500);
}

// An entry's pictures were taken as the picture numbers of the choice: after a picture of it was taken out, the
// animation showed its last picture twice a round, and one put back in its place showed the one after it twice.
TEST_F(GraphicView, AnEntrysPicturesPlayAsTheyAreAtEachFrame) {
    pgrInit.setAnimationPause(0);
    view.show();
    const auto shown = [this](int frames) {
        view.animate();
        QStringList pictures;
        for (int k = 0; k < frames; ++k) {
            pictures << (view.currentPicture() ? view.currentPicture()->displayText() : QString());
            QApplication::processEvents();
        }
        view.stopAnimation();
        return pictures.join(' ').toStdString();
    };
    const qvx::testing::ModalAnswer entry(
        qvx::testing::answer_as<AnimationSelectionDialog>([](AnimationSelectionDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("radio_modul")), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Return);
        }));
    runAnimationSelection(view, nullptr);
    EXPECT_EQ(shown(4), "One Two Three One");
    pictures()[0]->flags &= ~RpqFlag::pictureActive;
    view.countPictures();
    EXPECT_EQ(shown(4), "Two Three Two Three");
    pictures()[2]->flags &= ~RpqFlag::pictureActive;
    view.countPictures();
    pictures()[0]->flags |= RpqFlag::pictureActive;
    view.countPictures();
    EXPECT_EQ(shown(3), "One Two One");
    pgrInit.setAnimationPause(500);
}

/// A report of three modules A, B and C of two pictures each, animated without a pause.
class ChosenModuleAnimation : public ShownReport {
  protected:
    ChosenModuleAnimation()
        : ShownReport("modules", [](qvx::report::ReportWriter& writer) {
              for (const auto& module :
                   {std::pair{"A one", "A two"}, std::pair{"B one", "B two"}, std::pair{"C one", "C two"}}) {
                  writer.start_module();
                  writer.write(moduleHeader(203, 991231, "PROGA   - x"));
                  drawPicture(writer, {module.first});
                  drawPicture(writer, {module.second});
              }
          }) {
        pgrInit.setAnimationPause(0);
        view.show();
    }
    ~ChosenModuleAnimation() override {
        view.stopAnimation();
        pgrInit.setAnimationPause(500);
    }
    RpqModel& model() { return *document.rpqModel(); }
    QModelIndex module(int row) { return model().index(row, 0, QModelIndex()); }
    /// Chooses the `row`th module of the selection dialog's list, by its keys, and plays it.
    void play(int row) {
        const qvx::testing::ModalAnswer choice(
            qvx::testing::answer_as<AnimationSelectionDialog>([row](AnimationSelectionDialog& dialog) {
                auto* entries = dialog.findChild<QComboBox*>(QStringLiteral("combo_modul"));
                QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("radio_modul")), Qt::LeftButton);
                entries->setFocus();
                for (int k = 0; k < row; ++k) QTest::keyClick(entries, Qt::Key_Down);
                QTest::keyClick(&dialog, Qt::Key_Return);
            }));
        runAnimationSelection(view, nullptr);
        view.animate();
    }
    /// The pictures a few rounds show, each once.
    std::string shown(int frames) {
        QStringList pictures;
        for (int k = 0; k < frames; ++k) {
            pictures << (view.currentPicture() ? view.currentPicture()->displayText() : QString());
            QApplication::processEvents();
        }
        pictures.removeDuplicates();
        pictures.sort();
        return pictures.join(QStringLiteral(", ")).toStdString();
    }
    /// The report window's own answer to a changed tree, which shows the picture of the number shown before until
    /// the next frame.
    void treeChanged() {
        view.holdPicture();
        document.rpqProxy()->resetPictures();
        view.countPictures();
        view.releasePicture();
        shown(1);
    }
};

// A chosen module was kept as its place among the modules with pictures: after a module before it was taken out
// or moved behind it, the animation played the pictures of another module. Read again, it is the module read from
// the same place.
TEST_F(ChosenModuleAnimation, PlaysTheModuleChosenAfterModulesAreTakenOutOrMoved) {
    play(1);
    EXPECT_EQ(shown(5), "B one, B two");
    model().slotDroped(module(0), module(2), false);
    treeChanged();
    EXPECT_EQ(shown(5), "B one, B two") << "A moved behind C";
    model().removeEntry(module(2), false);
    treeChanged();
    EXPECT_EQ(shown(5), "B one, B two") << "A taken out";
    ASSERT_TRUE(model().rereadFile(report.qpath()));
    treeChanged();
    EXPECT_EQ(shown(5), "B one, B two") << "the report read again";
    model().removeEntry(module(1), false);
    treeChanged();
    EXPECT_EQ(shown(5), "A one") << "B taken out: the first picture";
}

// The chosen module was kept by its address: once its file was read again, a node of another module made in its
// place in memory was taken for it, and the animation played that module's pictures. Each module is chosen and the
// report read again twice, as it is and after the chosen module or another was taken out.
TEST_F(ChosenModuleAnimation, PlaysTheModuleChosenWhateverIsMadeWhereItWas) {
    const char* const taken[] = {"nothing taken out", "the chosen module taken out", "another taken out"};
    for (int chosen = 0; chosen < 3; ++chosen)
        for (int action = 0; action < 3; ++action) {
            const std::string name(1, "ABC"[chosen]);
            SCOPED_TRACE(testing::Message() << "chosen " << name << ", " << taken[action]);
            view.stopAnimation();
            ASSERT_TRUE(model().rereadFile(report.qpath()));
            treeChanged();
            play(chosen);
            const std::string mine = name + " one, " + name + " two";
            EXPECT_EQ(shown(5), mine);
            if (action > 0) {
                model().removeEntry(module(action == 1 ? chosen : (chosen + 1) % 3), false);
                treeChanged();
            }
            for (const char* read : {"read again", "read again twice"}) {
                ASSERT_TRUE(model().rereadFile(report.qpath()));
                treeChanged();
                EXPECT_EQ(shown(5), mine) << read;
            }
        }
}

TEST(AnimationSettings, TheSliderStartsAtTheCurrentPause) {
    pgrInit.setAnimationPause(300);
    AnimationSettingsDialog dialog(nullptr);
    EXPECT_EQ(dialog.pause(), 300);
    pgrInit.setAnimationPause(500);
}

}  // namespace


