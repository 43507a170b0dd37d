/*
 * Writes a report of seven pictures, opens it in a document and exports pictures from a view of
 * it, then looks at the files in a temporary folder. The width, height, scale and rotation of a
 * picture's node decide the size of its image, so tests change the nodes before they call
 * exportPictures(). That call returns how many images were saved and which names were not written,
 * and exportedPicturesText() turns this into the message. Many tests place links, folders or
 * earlier files under the names to be written and check that what they lead to is kept. Two views
 * derived from JvxView change the file system from inside drawPicture(), after the export has
 * begun and before the image is saved. The last tests run the RTF output, which is kept in the
 * view between startRtf() and endRtf().
 */
#include "pgrview/picture_export.h"

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>
#include <utility>

#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rtf_print.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/file_names.h"
#include "report_files.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;

TEST(PictureExportNames, TypesGiveTheExtensionAndNumbersGoBeforeIt) {
    EXPECT_TRUE(isRasterExport(ExportType::png));
    // The type is a set of bits: a further bit beside that of a raster format does not hide it.
    EXPECT_TRUE(isRasterExport(ExportType::tif | 0x1));
    EXPECT_FALSE(isRasterExport(0x1000));
    EXPECT_EQ(exportBaseName("/data/run.rpq", ExportType::bmp), "/data/run.bmp");
    EXPECT_EQ(exportBaseName("/data/run.rpq", ExportType::png | ExportType::tif), "/data/run.tif")
        << "the last matching bit wins";
    // Numbers are filled up to three digits, and longer ones are not cut.
    EXPECT_EQ(numberedExportName("report.png", 7), "report007.png");
    EXPECT_EQ(numberedExportName("report.png", 1234), "report1234.png");
}

TEST(PictureExportNames, TheExportFolderIsRememberedOnlyWhenItIsNotTheReports) {
    // An empty folder stands for the report's own in both directions: proposedExportPath() then
    // leaves the path alone, and rememberedExportFolder() returns it for an image beside the
    // report.
    EXPECT_EQ(proposedExportPath("/data/run.rpq", ""), "/data/run.rpq");
    EXPECT_EQ(proposedExportPath("/data/run.rpq", "/out"), "/out/run.rpq");
    EXPECT_EQ(proposedExportPath("/data/run.rpq", "/out/"), "/out/run.rpq");
    EXPECT_EQ(rememberedExportFolder("/data/run.png", "/data/run.rpq"), "");
    EXPECT_EQ(rememberedExportFolder("/DATA/pic.png", "/data/run.rpq"), "") << "file names ignore letter case";
    EXPECT_EQ(rememberedExportFolder("/out/run.png", "/data/run.rpq"), "/out");
}

/// A report of seven small pictures in a graphic view.
class PictureExport : public ::testing::Test {
  protected:
    // The checks here are EXPECT because ASSERT returns from the function, which gtest does not
    // allow in a constructor. The document must be open before pictures() is called, as that reads
    // the first module of its model.
    PictureExport() {
        EXPECT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "PROGA   - x"));
            for (int i = 0; i < 7; ++i)
                drawPicture(writer, {"Picture"});
        }));
        EXPECT_TRUE(document.openDocument(report.qpath()));
        view.initView(nullptr, &print);
        for (RpqNode* picture : pictures()) {
            // 20 by 10 mm is about 236 by 118 dots at 300 dots per inch, small enough to draw
            // quickly; tests that need another size set it themselves.
            picture->width = 20;
            picture->height = 10;
        }
    }
    // The list is a copy, but its pointers lead to the nodes of the document, so a change made
    // through them is seen by the next export. The first picture is at index 0 and has the export
    // number 1.
    std::vector<RpqNode*> pictures() { return document.rpqModel()->moduleList().front()->topLevel()->pictures; }
    QString base(const char* name) const { return folder.filePath(name); }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    TemporaryReport report{"export"};
    PgrDoc document;
    // The layout and the view take the address of the document and so are declared after it:
    // members are destroyed in reverse order, and the document must outlast both.
    PrintLayout print{&document, nullptr};
    JvxView view{&document, nullptr, "top_jvxview"};
};

TEST_F(PictureExport, ARotatedA4LandscapePictureBecomesAPortraitImageAtThreeHundredDotsPerInch) {
    RpqNode* seventh = pictures()[6];
    seventh->width = 297;
    seventh->height = 210;
    seventh->graphicRotation = 90;
    // The rotation by 90 degrees swaps the sides before they become dots: 210 mm at 11811 dots a
    // metre is 2480.3 and 297 mm is 3507.9, and the fraction is cut off.
    EXPECT_EQ(exportRaster(*seventh).size, QSize(2480, 3507));

    EXPECT_EQ(exportPictures(view, base("report.png"), {7}).saved, 1);
    const QImage image(base("report007.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(2480, 3507));
    // The resolution is stored in the image too, as 300 / 0.0254 = 11811 dots a metre; without it
    // other programs would not know the size on paper.
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
    EXPECT_EQ(image.dotsPerMeterY(), 11811);
    bool drawn = false;
    // Looking at one dot in seven each way is enough to find something drawn, and both loops end
    // at the first dot that is not white.
    for (int y = 0; y < image.height() && !drawn; y += 7)
        for (int x = 0; x < image.width() && !drawn; x += 7)
            drawn = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn) << "the picture is drawn onto the white page";
}

TEST_F(PictureExport, APictureTooLargeForOneImageIsExportedAtALowerResolutionInItsProportions) {
    struct Case {
        int width, height, scale;
        QSize size;
        int dotsPerMetre;
    };
    // 300 dots per inch is 11811 a metre; A0 keeps it, larger pictures fit 150 million pixels or 32767 a side.
    const Case cases[] = {
        {841, 1189, -1, {9933, 14043}, 11811},   {3000, 3000, -1, {12247, 12247}, 4082},
        {3000, 1000, 3000, {21213, 7071}, 2357}, {2000000000, 1000, -1, {32767, 1}, 1},
        {3000000, 1, 1000, {32767, 1}, 11},
    };
    RpqNode* first = pictures()[0];
    for (const Case& each : cases) {
        SCOPED_TRACE(each.width);
        first->width = each.width;
        first->height = each.height;
        first->scale = each.scale;
        EXPECT_EQ(exportRaster(*first).size, each.size);
        EXPECT_EQ(exportRaster(*first).dotsPerMetre, each.dotsPerMetre);
    }
    // The node still has the measures of the last case, so this writes the extreme image itself,
    // 32767 dots wide and one high.
    EXPECT_EQ(exportPictures(view, base("huge.png"), {1}).saved, 1);
    const QImage image(base("huge001.png"));
    EXPECT_EQ(image.size(), QSize(32767, 1));
}

TEST_F(PictureExport, AnImageThatCannotBeWrittenWholeIsNotCountedAndLeavesTheEarlierFile) {
    RpqNode* first = pictures()[0];
    first->width = 210;
    first->height = 297;
    {
        // Text that is no image shows plainly whether the file was touched.
        QFile earlier(base("full001.bmp"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier picture");
    }
    {
        // An A4 bitmap at 300 dots per inch takes many megabytes, so writing breaks off after it
        // has begun. The limit ends with this block, before the files are looked at.
        const qvx::q::testkit::FileSizeLimit full_disk(4096);
        EXPECT_EQ(exportPictures(view, base("full.bmp"), {1}).saved, 0);
    }
    QFile kept(base("full001.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier picture");
    // The folder holds nothing else, so no half-written or temporary file may stay behind either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("full001.bmp")});
}

TEST_F(PictureExport, NoImageIsWrittenOverAReportOfTheDocument) {
    // A file that cannot be opened gives an empty array, hence the check that the first reading is
    // not empty: otherwise two failed readings would compare as equal.
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contents(report.qpath());
    ASSERT_FALSE(before.isEmpty());
    // The second image's name is a link to the report; the first and third are written.
    ASSERT_TRUE(QFile::link(report.qpath(), base("link002.png")));
    // The refusal is looked for in the standard output, where the message arrives in these tests.
    // Capturing must begin before the export and be ended by GetCapturedStdout() before it can
    // begin again.
    testing::internal::CaptureStdout();
    EXPECT_EQ(exportPictures(view, base("link.png"), {1, 2, 3}).saved, 2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("This file is a report of the document."), std::string::npos);
    // Compared inside EXPECT_TRUE, so a failure prints this sentence and not the bytes of both
    // reports.
    EXPECT_TRUE(contents(report.qpath()) == before) << "the report is left as it was";
    EXPECT_FALSE(QImage(base("link001.png")).isNull());
    EXPECT_FALSE(QImage(base("link003.png")).isNull());
}

TEST_F(PictureExport, NoImageIsWrittenOverTheInputOrSettingsFileOfTheDocument) {
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The input and settings files bear the report's name with another extension, which is how the
    // export can tell that they belong to the document.
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    const QString settings = qvx_qt_changeExtension(report.qpath(), QStringLiteral("pgr"));
    // Settings of the document's own: a file of something else under the name would leave the next report opened
    // there without settings.
    const QByteArray keptSettings = "PROG PAGORA 25\nENDE\n";
    for (const auto& [held, text] : {std::pair{input, QByteArray("kept text\n")}, std::pair{settings, keptSettings}}) {
        QFile file(held);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The second image's name is a link to the input file, the third a hard link to the settings file.
    ASSERT_TRUE(QFile::link(input, base("held002.png")));
    // A hard link has no target to follow: its path differs from that of the settings file in
    // every way, and only the identity of the file shows that both are one.
    ASSERT_EQ(::link(QFile::encodeName(settings).constData(), QFile::encodeName(base("held003.png")).constData()), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(exportPictures(view, base("held.png"), {1, 2, 3}).saved, 1);
    const std::string messages = testing::internal::GetCapturedStdout();
    EXPECT_NE(messages.find("This file holds the input data of the document."), std::string::npos) << messages;
    EXPECT_NE(messages.find("This file holds the chapter settings of the document."), std::string::npos) << messages;
    EXPECT_EQ(contents(input), "kept text\n");
    EXPECT_EQ(contents(settings), keptSettings);
    EXPECT_FALSE(QImage(base("held001.png")).isNull());
}

/// A view whose drawing of a picture takes so long that another program puts a link under an export's name
/// meanwhile.
class LinkedWhileDrawn : public JvxView {
  public:
    // The view keeps copies of both names because they are used only later, when a picture is
    // drawn.
    LinkedWhileDrawn(PgrDoc* document, QString target, QString name)
        : JvxView(document, nullptr, "linked_jvxview"), target_(std::move(target)), name_(std::move(name)) {}
    int drawPicture(QVX_QT_Painter& painter, QRectF target, RpqNode* picture, int page, bool keepTarget) override {
        // The link is made before the picture is drawn, so a look at the name before drawing finds
        // nothing there. This runs for each picture; from the second on the name is taken, and the
        // failed call is ignored because the link already stands.
        QFile::link(target_, name_);
        return JvxView::drawPicture(painter, target, picture, page, keepTarget);
    }

  private:
    QString target_;
    QString name_;
};

TEST_F(PictureExport, NoImageIsWrittenThroughALinkPutUnderItsNameWhileThePictureIsDrawn) {
    const QString input = qvx_qt_changeExtension(report.qpath(), QStringLiteral("dat"));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept text\n");
    }
    LinkedWhileDrawn linking(&document, input, base("drawn001.png"));
    linking.initView(nullptr, &print);
    testing::internal::CaptureStdout();
    // Picture 1 is refused by what lies under its name when it is to be saved, and picture 2,
    // whose name is free, is still written afterwards.
    EXPECT_EQ(exportPictures(linking, base("drawn.png"), {1, 2}).saved, 1);
    const std::string messages = testing::internal::GetCapturedStdout();
    EXPECT_NE(messages.find("This file holds the input data of the document."), std::string::npos) << messages;
    QFile kept(input);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept text\n");
    EXPECT_FALSE(QImage(base("drawn002.png")).isNull());
}

// Nor before they are made: a link to either would make it an image, which the document would then read or write
// over.
TEST_F(PictureExport, NoImageIsWrittenThroughALinkToASettingsOrInputFileNotYetMade) {
    const QFileInfo shown(report.qpath());
    const QString settings = qvx_qt_changeExtension(shown.absoluteFilePath(), QStringLiteral("pgr"));
    const QString input = qvx_qt_changeExtension(shown.absoluteFilePath(), QStringLiteral("dat"));
    // A file left from an earlier run would turn this into the case of an existing file, so both
    // are removed first if they are there.
    for (const QString& held : {settings, input})
        ASSERT_TRUE(!QFileInfo::exists(held) || QFile::remove(held));
    ASSERT_TRUE(QDir(shown.absolutePath()).mkpath(QStringLiteral("sub")));
    // The second image's name is a link to the settings file, the third a link through "sub/.." to the input file.
    ASSERT_TRUE(QFile::link(settings, base("ahead002.png")));
    // The detour spells the path differently but leads to the same file, so comparing the texts is
    // not enough. The folder "sub" has to exist, since a path through a folder that is not there
    // leads nowhere.
    const QString aside = shown.absolutePath() + QStringLiteral("/sub/../") + QFileInfo(input).fileName();
    ASSERT_TRUE(QFile::link(aside, base("ahead003.png")));
    testing::internal::CaptureStdout();
    EXPECT_EQ(exportPictures(view, base("ahead.png"), {1, 2, 3}).saved, 1);
    const std::string messages = testing::internal::GetCapturedStdout();
    EXPECT_NE(messages.find("This file holds the chapter settings of the document."), std::string::npos) << messages;
    EXPECT_NE(messages.find("This file holds the input data of the document."), std::string::npos) << messages;
    // Writing through a link whose target does not exist would create the target, so its absence
    // shows that nothing went through.
    EXPECT_FALSE(QFileInfo::exists(settings));
    EXPECT_FALSE(QFileInfo::exists(input));
    EXPECT_FALSE(QImage(base("ahead001.png")).isNull());
    QDir(shown.absolutePath()).rmdir(QStringLiteral("sub"));
}

// A link under one picture's name to the file of another picture of the same export was written through, so the
// later picture replaced the earlier one, and the message counted both as exported. A link to a picture after it
// left that picture's file holding the picture of the link, and an earlier file there lost.
TEST_F(PictureExport, NoPictureIsWrittenThroughALinkOverAnotherPictureOfTheSameExport) {
    // Widths of 20, 40 and 60 mm give each image a size of its own, by which the loop below
    // recognises the picture a file holds.
    for (int at = 0; at < 3; ++at)
        pictures()[at]->width = 20.0 * (at + 1);
    const QSize sizes[] = {exportRaster(*pictures()[0]).size, exportRaster(*pictures()[1]).size,
                           exportRaster(*pictures()[2]).size};
    ASSERT_NE(sizes[0], sizes[1]);
    // "here" is a second way into the export's folder. "chain_link" leads to a name that no file
    // has yet, which a symbolic link may do.
    ASSERT_TRUE(QFile::link(folder.path(), base("here")));
    ASSERT_TRUE(QFile::link(base("chain001.png"), base("chain_link")));
    {
        QFile earlier(base("kept002.png"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier picture");
    }
    // In each row one picture's name is a link leading to another picture's name, and it is the
    // link that stays unwritten, whatever the order of the numbers. With {1, 2, 3} back001.png is
    // there before back003.png is reached; with {2, 1, 3} via002.png comes up while via001.png is
    // still missing.
    const struct {
        const char* base;
        const char* link;
        const char* target;
        const char* unwritten;
        std::vector<int> numbers;
    } cases[] = {
        {"back.png", "back003.png", "back001.png", "back003.png", {1, 2, 3}},      // to a picture written before it
        {"ahead.png", "ahead001.png", "ahead002.png", "ahead001.png", {1, 2, 3}},  // to one written after it
        {"kept.png", "kept001.png", "kept002.png", "kept001.png", {1, 2, 3}},      // to one there already
        {"via.png", "via002.png", "here/via001.png", "via002.png", {2, 1, 3}},     // through a link to its folder
        {"chain.png", "chain003.png", "chain_link", "chain003.png", {3, 2, 1}},    // through a second link
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(QFile::link(base(c.target), base(c.link)));
        const ExportedPictures exported = exportPictures(view, base(c.base), c.numbers);
        EXPECT_EQ(exported.saved, 2);
        EXPECT_EQ(exported.unwritten.join('|'), base(c.unwritten));
        // Without its last four characters "back.png" is "back", from which the names back001.png
        // to back003.png are put together.
        const QString prefix = QString(c.base).chopped(4);
        for (int number = 1; number <= 3; ++number) {
            const QString name = base(qPrintable(prefix + QString::asprintf("%03d.png", number)));
            if (name != base(c.unwritten)) {
                // The size tells whether a picture landed under another's name; the link is passed
                // over because it would show the image it leads to.
                EXPECT_EQ(QImage(name).size(), sizes[number - 1]) << name.toStdString();
            }
        }
    }
}

/// A view that has another program change the folder of an export while the export's first picture is drawn.
class FolderChangedWhileDrawn : public JvxView {
  public:
    FolderChangedWhileDrawn(PgrDoc* document, std::function<void()> change)
        : JvxView(document, nullptr, "changed_jvxview"), change_(std::move(change)) {}
    int drawPicture(QVX_QT_Painter& painter, QRectF target, RpqNode* picture, int page, bool keepTarget) override {
        // std::exchange empties the member before the old function is called, so the change
        // happens once, at the first picture, and later ones are drawn without it.
        if (change_)
            std::exchange(change_, nullptr)();
        return JvxView::drawPicture(painter, target, picture, page, keepTarget);
    }

  private:
    std::function<void()> change_;
};

// Each image was saved through the folder's name again: where another program turned the folder into a link to
// another folder while the pictures were drawn, the export's later images went into that folder. Where the name led
// to no folder as the export began, whatever was put under it while the pictures were drawn took them.
TEST_F(PictureExport, AllImagesOfAnExportGoIntoTheFolderItsNameLedToAsItBegan) {
    for (const bool folderThere : {true, false}) {
        SCOPED_TRACE(folderThere);
        const QTemporaryDir root;
        const QTemporaryDir elsewhere;
        const QString named = root.filePath(QStringLiteral("named"));
        const QString moved = root.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(!folderThere || QDir().mkdir(named));
        // The lambda refers to names in this round of the loop, which outlive the view because
        // they are declared before it.
        FolderChangedWhileDrawn changing(&document, [&] {
            // If the folder was there, it goes on under the name "moved" and its old name becomes
            // a link to elsewhere. If not, the renaming fails without effect and only the link is
            // made.
            QDir().rename(named, moved);
            QFile::link(elsewhere.path(), named);
        });
        changing.initView(nullptr, &print);
        const ExportedPictures exported =
            exportPictures(changing, named + QStringLiteral("/run.png"), {1, 2, 3, 4, 5, 6, 7});
        const QStringList images{QStringLiteral("run*.png")};
        EXPECT_EQ(QDir(elsewhere.path()).entryList(images).join(QLatin1Char(' ')).toStdString(), "");
        // An export that holds on to the folder itself writes its seven images there under the
        // folder's new name. Without a folder at the start the seven are counted as unwritten,
        // although the name leads to a folder by the time they are saved.
        EXPECT_EQ(QDir(moved).entryList(images).size(), folderThere ? 7 : 0);
        EXPECT_EQ(exported.saved, folderThere ? 7 : 0);
        EXPECT_EQ(exported.unwritten.size(), folderThere ? 0 : 7);
    }
}

TEST_F(PictureExport, EachFormatIsWrittenAndNumbersWithoutPictureAreSkipped) {
    // The report has pictures 1 to 7, so 9 and 0 name none; they are passed over without ending
    // the export.
    EXPECT_EQ(exportPictures(view, base("run.bmp"), {2, 5, 9, 0}).saved, 2);
    EXPECT_TRUE(QFile::exists(base("run002.bmp")));
    EXPECT_TRUE(QFile::exists(base("run005.bmp")));
    EXPECT_FALSE(QFile::exists(base("run009.bmp")));
    EXPECT_EQ(QImageReader(base("run002.bmp")).format(), "bmp");

    EXPECT_EQ(exportPictures(view, base("run.tif"), {1}).saved, 1);
    EXPECT_EQ(QImageReader(base("run001.tif")).format(), "tiff");
}

// The message counted the pictures written and said nothing of those left out.
TEST_F(PictureExport, TheMessageNamesEachPictureThatCouldNotBeWritten) {
    // A folder bearing the image's name cannot be replaced by a file, which makes this name fail
    // for a reason other than the link below.
    ASSERT_TRUE(QDir(folder.path()).mkdir("run003.png"));
    ASSERT_TRUE(QFile::link(report.qpath(), base("run004.png")));
    // Captured only to keep the message out of the test's output; its text is not needed here.
    testing::internal::CaptureStdout();
    const ExportedPictures exported = exportPictures(view, base("run.png"), {2, 3, 4});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(exported.saved, 1);
    EXPECT_EQ(exported.unwritten, QStringList({base("run003.png"), base("run004.png")}))
        << "a folder and a report in an image's place";
    EXPECT_EQ(exportedPicturesText(exported),
              "There are 1 picture(s) exported.\n\nThese files could not be written:\n" + base("run003.png") + "\n" +
                  base("run004.png"));

    // The export does not create a missing folder: each picture fails, and the names are still
    // listed in full.
    const QString missing = folder.filePath("missing/run.png");
    const ExportedPictures none = exportPictures(view, missing, {1, 2});
    EXPECT_EQ(none.saved, 0);
    EXPECT_EQ(exportedPicturesText(none), "There are 0 picture(s) exported.\n\nThese files could not be written:\n" +
                                              folder.filePath("missing/run001.png") + "\n" +
                                              folder.filePath("missing/run002.png"));
    EXPECT_EQ(exportedPicturesText(exportPictures(view, base("all.png"), {1, 9})), "There are 1 picture(s) exported.")
        << "a number that names no picture is not asked for";
}

// A message naming thousands of files stood taller than any screen, its button out of reach.
TEST_F(PictureExport, TheMessageNamesTwentyFilesNotWrittenAndCountsTheRest) {
    for (const int asked : {20, 21, 700}) {
        SCOPED_TRACE(asked);
        std::vector<int> numbers(asked);
        // The numbers run from 1 to 7 and begin again, so each names a picture, and one asked for
        // twice counts twice.
        for (int at = 0; at < asked; ++at)
            numbers[at] = at % 7 + 1;
        const QStringList lines =
            exportedPicturesText(exportPictures(view, folder.filePath("missing/run.png"), numbers)).split('\n');
        const QStringList named = lines.filter(folder.filePath("missing/run00"));
        EXPECT_EQ(named.size(), std::min(asked, 20));
        // The twentieth is at index 19, and 19 % 7 + 1 = 6. Sorted names or names listed once
        // would give something else.
        EXPECT_EQ(named.value(19), folder.filePath("missing/run006.png")) << "the files in the order asked";
        // For 20 the last line is a file name, for 21 it is "and 1 more" and for 700 "and 680
        // more".
        EXPECT_EQ(lines.last(), asked > 20 ? QString("and %1 more").arg(asked - 20) : named.last());
    }
}

TEST_F(PictureExport, SelectedPicturesAreNumberedByTheirPlaceAmongTheActiveOnes) {
    pictures()[1]->flags &= ~RpqFlag::pictureActive;
    // The numbers come from the view's count of active pictures, which has to be renewed after a
    // flag has changed.
    view.countPictures();
    RpqNode* module = document.rpqModel()->moduleList().front();
    // With the second picture inactive, the fifth is the fourth active one, hence 4 for index 4.
    // The result follows the order of the selection and not that of the report.
    const std::vector<int> numbers =
        selectedPictureNumbers(view, {pictures()[4], module, pictures()[1], nullptr, pictures()[0]});
    EXPECT_EQ(numbers, (std::vector<int>{4, 1})) << "an inactive picture and other nodes are left out";

    // exportPictures() counts in the same way, so the numbers can be handed on as they are.
    EXPECT_EQ(exportPictures(view, base("sel.png"), numbers).saved, 2);
    EXPECT_TRUE(QFile::exists(base("sel004.png")));
    EXPECT_TRUE(QFile::exists(base("sel001.png")));
}

TEST_F(PictureExport, AnRtfFileThatCannotBeOpenedIsReportedWithItsPath) {
    const QString path = folder.filePath("missing/out.rtf");
    QString shown;
    {
        // The message box would wait for a user and stop the test, so the answer is set up before
        // startRtf() opens it: it keeps the text and closes the box.
        const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QMessageBox>([&shown](QMessageBox& box) {
            shown = box.text();
            box.accept();
        }));
        EXPECT_FALSE(startRtf(view, path));
    }
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
    EXPECT_NE(view.rtfWriter(), nullptr) << "the failed writer stays until the run ends";
    // endRtf() is needed after a failed start as well, since it is what takes the writer from the
    // view.
    endRtf(view);
    EXPECT_EQ(view.rtfWriter(), nullptr);
}

TEST_F(PictureExport, AnRtfRunReplacesTheFileAndEndsTheDocument) {
    const QString path = folder.filePath("out.RTF");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents that are longer than the new start");
    }
    ASSERT_TRUE(startRtf(view, path));
    // The refused second start must leave the running one alone, whose file is checked below.
    EXPECT_FALSE(startRtf(view, path)) << "a view takes one writer at a time";
    // The file is read only after this call, because the brace that closes the document is written
    // at the end.
    endRtf(view);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray contents = written.readAll();
    EXPECT_TRUE(contents.startsWith("{\\rtf"));
    EXPECT_FALSE(contents.contains("old contents"));
    EXPECT_TRUE(contents.trimmed().endsWith("}"));
}

}  // namespace
