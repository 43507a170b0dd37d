#include "pgrview/entry_commands.h"

#include <gtest/gtest.h>
#include <pipe_swap.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtEndian>
#include <string_view>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/rpq_view.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/line_edit.h"
#include "qvx/qt/printer.h"
#include "qvx/report/format.h"
#include "qvx/t/clipboard.h"
#include "link_swapper.h"
#include "report_tree.h"

namespace {

using namespace pgrview_test;

/// Answers the commands' questions and dialogs as a test script says.
class ScriptedPrompts : public EntryPrompts {
  public:
    QStringList questions;
    QStringList errors;
    std::vector<bool> answers;  ///< one a question, Yes when none is left
    QString file;
    std::function<void(QDialog&)> fill;
    int result = QDialog::Accepted;

    bool ask(QWidget*, const QString& caption, const QString& text) override {
        questions << caption + ": " + text;
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void error(QWidget*, const QString& text) override { errors << text; }
    bool pickPictureFile(QWidget*, QString& name, bool) override {
        name = file;
        return !file.isEmpty();
    }
    int run(QDialog& dialog) override {
        if (fill) fill(dialog);
        return result;
    }
};

/// Puts the graphic `graphic` of the project `project` on the clipboard, with the input lines `supplement`.
void putGraphic(const QString& graphic, const QString& project, const QString& supplement) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(qvx_t_rpq_clipboard_format), (graphic + "\n" + project).toLocal8Bit());
    if (!supplement.isEmpty()) data->setText(supplement);
    QApplication::clipboard()->setMimeData(data);
}

QImage smallImage() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 20, 90));
    return image;
}

class EntryCommandsTest : public ReportTreeTest {
  protected:
    EntryCommandsTest() : ReportTreeTest("entries", {"PROGA - first"}) { tree.expandAll(); }
    ~EntryCommandsTest() override {
        for (const QString& path : {datPath(), keptPath()}) QFile::remove(path);
    }
    void select(RpqNode* node) { tree.setCurrentIndex(tree.indexOf(node)); }
    QString datPath() { return document.datFileName(); }
    QString keptPath() { return qvx_qt_changeExtension(report.qpath(), QStringLiteral("png")); }
    RpqNode* pastedImage() {
        select(module(0)->firstEntry());
        QApplication::clipboard()->setImage(smallImage());
        EntryCommands(tree, prompts).paste();
        return module(0)->children[1].get();
    }
    /// Writes `bytes` as `name` beside the report and `cutBytes` as `cutName`; picked in Insert Graphic, the cut file
    /// must be refused as no picture and the whole one inserted, a picture of `size`.
    void expectCutRefusedAndWholeInserted(const QByteArray& bytes, const QByteArray& cutBytes, const QString& name,
                                          const QString& cutName, QSize size) {
        const QDir folder = QFileInfo(keptPath()).dir();
        const QString whole = folder.filePath(name), cut = folder.filePath(cutName);
        const auto write = [](const QString& path, const QByteArray& data) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
        };
        ASSERT_TRUE(write(whole, bytes) && write(cut, cutBytes));
        select(module(0)->firstEntry());
        const std::size_t entries = module(0)->children.size();
        prompts.errors.clear();
        prompts.file = cut;
        EntryCommands(tree, prompts).insertGraphic();
        EXPECT_EQ(module(0)->children.size(), entries);
        EXPECT_EQ(prompts.errors, QStringList{"Error: No picture could be read from \"" + cut + "\"."});
        prompts.errors.clear();
        prompts.file = whole;
        EntryCommands(tree, prompts).insertGraphic();
        ASSERT_EQ(module(0)->children.size(), entries + 1);
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('|').toStdString();
        ASSERT_TRUE(module(0)->children[1]->image);
        EXPECT_EQ(module(0)->children[1]->image->size(), size);
    }

    ScriptedPrompts prompts;
};

TEST_F(EntryCommandsTest, InsertsATextAtTheTopOfAModuleAndEditsItsTitleAndBody) {
    select(module(0));
    prompts.fill = [](QDialog& dialog) {
        auto& input = dynamic_cast<InputDlg&>(dialog);
        EXPECT_TRUE(input.insertAfter()) << "a text on a module goes to its top";
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("check_after")->isEnabled());
        dialog.findChild<QVX_QT_LineEdit*>("title")->setText("Note");
        dialog.findChild<QTextEdit*>("inputtext")->setPlainText("one\n\nthree");
    };
    EntryCommands(tree, prompts).insertText();
    RpqNode* text = module(0)->children[0].get();
    ASSERT_TRUE(text->is(RpqFlag::userText));
    EXPECT_EQ(text->displayText(), "Note");
    ASSERT_EQ(text->lines->count(), 5) << "object line, title and three body lines, the empty one kept";

    select(text);
    QSignalSpy changed(&tree, &RpqTree::signalTreeChanged);
    prompts.fill = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QVX_QT_LineEdit*>("title")->text(), "Note");
        EXPECT_EQ(dialog.findChild<QTextEdit*>("inputtext")->toPlainText(), "one\n\nthree");
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("check_after")->isVisibleTo(&dialog));
        dialog.findChild<QVX_QT_LineEdit*>("title")->setText("  New   <b>title</b> ");
        dialog.findChild<QTextEdit*>("inputtext")->setPlainText("only");
    };
    EntryCommands(tree, prompts).editText();
    EXPECT_EQ(text->displayText(), "New title");
    ASSERT_EQ(text->lines->count(), 3);
    const RpqLine& body = text->lines->lines.back();
    EXPECT_EQ(body.text, "only");
    EXPECT_EQ(body.code, 48);
    EXPECT_EQ(body.high, 0) << "an edited body does not wrap";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<RpqNode*>(), module(0));

    prompts.fill = [](QDialog&) { ADD_FAILURE() << "no dialog for an entry that is no inserted text"; };
    select(module(0)->children[1].get());
    EntryCommands(tree, prompts).editText();
}

TEST_F(EntryCommandsTest, RemovesATextOnlyAfterYes) {
    select(module(0)->firstEntry());
    prompts.fill = [](QDialog& dialog) { dialog.findChild<QVX_QT_LineEdit*>("title")->setText("Gone"); };
    EntryCommands(tree, prompts).insertText();
    ASSERT_EQ(module(0)->children.size(), 3u);
    RpqNode* text = module(0)->children[0]->is(RpqFlag::userText) ? module(0)->children[0].get()
                                                                  : module(0)->children[1].get();
    select(text);
    prompts.answers = {false};
    EntryCommands(tree, prompts).removeText();
    EXPECT_EQ(module(0)->children.size(), 3u);
    EntryCommands(tree, prompts).removeText();
    EXPECT_EQ(module(0)->children.size(), 2u);
    EXPECT_EQ(prompts.questions.front(), "Remove Text: Should be the selected item \"Gone\" realy removed?");
}

/// A text pane on the document, as the panes of a split window: it keeps the pages it laid out until the
/// document clears every pane's pages.
struct Pane {
    explicit Pane(PgrDoc& document) : printer(QPrinter::ScreenResolution) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
        print = std::make_unique<PrintLayout>(&document, &printer);
        view = std::make_unique<RpqView>(&document, nullptr, "rpqview");
        view->resize(900, 1150);
        view->initView(nullptr, print.get());
        view->setDisplayFlags(0x2F);
        QObject::connect(&document, &PgrDoc::signalClearCachedPages, view.get(), &RpqView::slotClearCachedPages);
        view->formatPages(nullptr, nullptr);
    }
    bool shows(const char* word) const {
        for (int page = 1; page <= view->pageCount(); ++page)
            for (const RpqPageLine& line : view->pageLines(page))
                if (line.text.contains(QLatin1String(word))) return true;
        return false;
    }

    QVX_QT_Printer printer;
    std::unique_ptr<PrintLayout> print;
    std::unique_ptr<RpqView> view;
};

TEST_F(EntryCommandsTest, AnEditedOrRemovedTextLeavesNoOtherPaneHoldingItsLines) {
    select(module(0)->firstEntry());
    prompts.fill = [](QDialog& dialog) {
        dialog.findChild<QVX_QT_LineEdit*>("title")->setText("Note");
        dialog.findChild<QTextEdit*>("inputtext")->setPlainText("old body");
    };
    EntryCommands(tree, prompts).insertText();
    RpqNode* text = module(0)->children[0]->is(RpqFlag::userText) ? module(0)->children[0].get()
                                                                  : module(0)->children[1].get();
    Pane current(document);
    Pane other(document);
    ASSERT_TRUE(other.shows("old body"));

    // As in a window, the pane in use formats the changed report anew; the other one only shows pages.
    select(text);
    prompts.fill = [](QDialog& dialog) { dialog.findChild<QTextEdit*>("inputtext")->setPlainText("new body"); };
    EntryCommands(tree, prompts).editText();
    current.view->formatPages(nullptr, nullptr);
    EXPECT_FALSE(other.shows("old body")) << "the replaced lines are freed: the pane lays its pages out anew";
    EXPECT_TRUE(other.shows("new body"));

    EntryCommands(tree, prompts).removeText();
    current.view->formatPages(nullptr, nullptr);
    EXPECT_FALSE(other.shows("Note"));
}

TEST_F(EntryCommandsTest, TogglesThePictureCaptionMarkAndTellsTheTree) {
    RpqNode* picture = pastedImage();
    ASSERT_TRUE(picture->is(RpqFlag::fromClipboard));
    EXPECT_EQ(picture->displayText(), "Image from Clipboard");
    select(picture);
    QSignalSpy changed(&tree, &RpqTree::signalTreeChanged);
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        prompts.fill = [checked](QDialog& dialog) {
            dialog.findChild<QVX_QT_LineEdit*>("edit_caption")->setText("Site plan");
            dialog.findChild<QCheckBox*>("check_title")->setChecked(checked);
        };
        changed.clear();
        EntryCommands(tree, prompts).editCaption();
        EXPECT_EQ(picture->displayText(), "Site plan");
        EXPECT_EQ(picture->is(RpqFlag::captioned), checked);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST_F(EntryCommandsTest, KeepsAPastedImageInAFileOnlyOnceItIsWritten) {
    RpqNode* picture = pastedImage();
    select(picture);
    prompts.fill = [](QDialog& dialog) { dialog.findChild<QVX_QT_LineEdit*>("edit_caption")->setText("Plan"); };
    prompts.file = "/nonexistent-folder/plan.png";
    EntryCommands(tree, prompts).saveGraphic();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors.front().contains(prompts.file));
    EXPECT_TRUE(picture->is(RpqFlag::fromClipboard));
    EXPECT_FALSE(picture->is(RpqFlag::fromImageFile));
    EXPECT_TRUE(picture->name.isEmpty());

    prompts.file = keptPath();
    EntryCommands(tree, prompts).saveGraphic();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_FALSE(picture->is(RpqFlag::fromClipboard));
    EXPECT_TRUE(picture->is(RpqFlag::fromImageFile));
    EXPECT_EQ(picture->name, QFileInfo(keptPath()).fileName()) << "beside the report the name is bare";
    EXPECT_EQ(picture->displayText(), "Plan");
    EXPECT_EQ(QImage(keptPath()).convertToFormat(QImage::Format_RGB32), smallImage());
}

TEST_F(EntryCommandsTest, KeepsNoPastedImageInAFileThatIsAReportOfTheDocument) {
    RpqNode* picture = pastedImage();
    select(picture);
    const auto bytes = [&] {
        QFile file(report.qpath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    const QString link = QFileInfo(report.qpath()).dir().filePath("entries-link.png");
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(report.qpath(), link));
    for (const QString& name : {report.qpath(), link}) {
        SCOPED_TRACE(name.toStdString());
        prompts.errors.clear();
        prompts.file = name;
        EntryCommands(tree, prompts).saveGraphic();
        EXPECT_TRUE(bytes() == before) << "the report is left as it was";
        EXPECT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(picture->is(RpqFlag::fromClipboard));
    }
    QFile::remove(link);
}

TEST_F(EntryCommandsTest, InsertsAPictureFileUnderItsBareNameOnlyBesideTheReport) {
    ASSERT_TRUE(smallImage().save(keptPath()));
    const EntryCommands commands(tree, prompts);
    EXPECT_EQ(commands.keptPictureName(keptPath()), QFileInfo(keptPath()).fileName());
    EXPECT_EQ(commands.keptPictureName("/usr/share/x.png"), "/usr/share/x.png");

    select(module(0)->firstEntry());
    prompts.file = keptPath();
    EntryCommands(tree, prompts).insertGraphic();
    RpqNode* picture = module(0)->children[1].get();
    ASSERT_TRUE(picture->is(RpqFlag::fromImageFile));
    EXPECT_EQ(picture->name, QFileInfo(keptPath()).fileName());
}

// A picture another program put on the clipboard, offered as a picture file's bytes, was decoded whole however many
// pixels it claimed (48 kilobytes claiming 400 million). One claiming more than a report shows is refused with a
// message; a sound one is pasted.
TEST_F(EntryCommandsTest, RefusesAPictureOnTheClipboardClaimingTooManyPixels) {
    const auto offer = [](const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), bytes);
        QApplication::clipboard()->setMimeData(data);
    };
    QImage huge(12000, 11000, QImage::Format_Mono);
    huge.fill(0);
    select(module(0)->firstEntry());
    const std::size_t entries = module(0)->children.size();
    offer(huge);
    EntryCommands(tree, prompts).paste();
    EXPECT_EQ(module(0)->children.size(), entries);
    EXPECT_EQ(prompts.errors, QStringList{"Error: The picture on the clipboard claims more than 128 million pixels."});

    prompts.errors.clear();
    offer(smallImage());
    EntryCommands(tree, prompts).paste();
    ASSERT_EQ(module(0)->children.size(), entries + 1);
    EXPECT_TRUE(prompts.errors.isEmpty());
    const RpqNode& pasted = *module(0)->children[1];
    ASSERT_TRUE(pasted.image);
    EXPECT_EQ(pasted.image->convertToFormat(QImage::Format_RGB32), smallImage());
}

// A picture file picked to insert that claims more pixels than a report shows was decoded whole, and one that holds
// no picture inserted nothing without a word; each is refused with a message naming the file.
TEST_F(EntryCommandsTest, RefusesAPictureFileClaimingTooManyPixelsOrHoldingNone) {
    QImage huge(12000, 11000, QImage::Format_Mono);
    huge.fill(0);
    const QString hugePath = QFileInfo(keptPath()).dir().filePath("huge.png");
    ASSERT_TRUE(huge.save(hugePath));
    const QString damaged = QFileInfo(keptPath()).dir().filePath("damaged.png");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("\x89PNG\r\n\x1a\n cut", 12) == 12);
    file.close();
    const std::pair<QString, QString> cases[] = {
        {hugePath, "Error: The picture \"" + hugePath + "\" claims more than 128 million pixels."},
        {damaged, "Error: No picture could be read from \"" + damaged + "\"."},
    };
    select(module(0)->firstEntry());
    const std::size_t entries = module(0)->children.size();
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        prompts.errors.clear();
        prompts.file = path;
        EntryCommands(tree, prompts).insertGraphic();
        EXPECT_EQ(module(0)->children.size(), entries);
        EXPECT_EQ(prompts.errors, QStringList{message});
    }
}

// A JPEG, GIF or BMP file cut short, as by a copy broken off, was inserted as a whole picture: its lost rows grey or
// black, and not a word said. It is refused as a damaged file, and the whole file is inserted.
TEST_F(EntryCommandsTest, RefusesAPictureFileCutShortOfItsRows) {
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    // Qt writes no GIF: a 12 by 10 one of sixteen colours, as another program wrote it.
    const QByteArray gif = QByteArray::fromHex(
        "4749463837610c000a008300000000ff1028ef2050df3078cf40a0bf50c8af60f09f70188f80407f90686fa0905fb0b84fc0e03f"
        "d0082fe0301ff0580f2c000000000c000a0000084200010c309080c1030105102c701020e1c200040e286820d0c0c48a050f3ad4"
        "a89061c48b1f290ecc8890a4438f12515e1c699025c787043a42942892604d931d0302003b");
    const QDir folder = QFileInfo(keptPath()).dir();
    // A copy broken off may end in a byte 0x3B, as a GIF's trailer is.
    const std::pair<const char*, const char*> cases[] = {{"jpg", ""}, {"gif", ""}, {"gif", ";"}, {"bmp", ""}};
    for (const auto& [kind, ending] : cases) {
        SCOPED_TRACE(std::string(kind) + ending);
        const bool isGif = kind == std::string_view("gif");
        QByteArray bytes = gif;
        if (!isGif) {
            QBuffer written(&bytes);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly) && picture.save(&written, kind));
        }
        const QString whole = QStringLiteral("whole.") + kind, cut = QStringLiteral("cut.") + kind;
        expectCutRefusedAndWholeInserted(bytes, bytes.left(bytes.size() * 2 / 3) + ending, whole, cut,
                                         isGif ? QSize(12, 10) : picture.size());
        QFile::remove(folder.filePath(whole));
        QFile::remove(folder.filePath(cut));
    }
}

// A camera's JPEG carries a small picture of itself in its Exif data, with its own scan and end marker. One cut short
// after that small picture was taken for whole, its lost rows grey, as the small picture's end was found for its own.
TEST_F(EntryCommandsTest, RefusesAJpegWithAThumbnailCutShortOfItsRows) {
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const auto jpeg = [](const QImage& image) {
        QByteArray bytes;
        QBuffer written(&bytes);
        written.open(QIODevice::WriteOnly);
        image.save(&written, "jpg");
        return bytes;
    };
    const QByteArray thumbnail = jpeg(picture.scaled(16, 12));
    // Exif data as a camera writes it: a TIFF header, an empty first directory and a second one that points at the
    // thumbnail, all little-endian, then the thumbnail itself.
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0\0\0\x0e\0\0\0\x02\0", 22);
    const auto littleEndian = [](quint32 value, int bytes) {
        QByteArray written(4, '\0');
        qToLittleEndian(value, written.data());
        return written.left(bytes);
    };
    const auto entry = [&](quint16 tag, quint32 value) {
        constexpr quint32 longType = 4, count = 1;
        exif += littleEndian(tag, 2) + littleEndian(longType, 2) + littleEndian(count, 4) + littleEndian(value, 4);
    };
    const quint32 thumbnailAt = 14 + 2 + 2 * 12 + 4;
    entry(0x0201, thumbnailAt);
    entry(0x0202, quint32(thumbnail.size()));
    exif += QByteArray(4, '\0') + thumbnail;
    QByteArray segment("\xFF\xE1\0\0", 4);
    qToBigEndian(quint16(exif.size() + 2), segment.data() + 2);
    QByteArray bytes = jpeg(picture);
    bytes.insert(2, segment + exif);
    // Cut past the thumbnail, a third into the picture's own scan.
    const int scan = int(bytes.lastIndexOf("\xFF\xDA"));
    ASSERT_GT(scan, exif.size());
    expectCutRefusedAndWholeInserted(bytes, bytes.left(scan + (bytes.size() - scan) / 3), "camera.jpg",
                                     "camera_cut.jpg", picture.size());
}

// A BMP file packed in runs, 8 by 4 pixels of two colours, was inserted whole when cut short of its last rows, as its
// bytes were measured only where its rows are not packed.
TEST_F(EntryCommandsTest, RefusesARunLengthBmpCutShortOfItsRows) {
    const QByteArray bytes = QByteArray::fromHex(
        "424d4e000000000000003e0000002800000008000000040000000100080001000000100000000000000000000000020000000000"
        "0000ff000000ffffff00"
        "08010000"
        "08000000"
        "08010000"
        "08000001");
    expectCutRefusedAndWholeInserted(bytes, bytes.left(bytes.size() - 8), "runs.bmp", "runs_cut.bmp", QSize(8, 4));
}

// A named pipe picked as the picture file inserts nothing, at once.
TEST_F(EntryCommandsTest, InsertsNoPictureFromANamedPipe) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(keptPath()).constData(), 0600), 0);
    select(module(0)->firstEntry());
    const std::size_t entries = module(0)->children.size();
    prompts.file = keptPath();
    EntryCommands(tree, prompts).insertGraphic();
    EXPECT_EQ(module(0)->children.size(), entries);
}

// A picture file whose name another program gives to a named pipe as it is inserted is not waited on for a
// writer: each insertion takes the picture or inserts nothing.
TEST_F(EntryCommandsTest, InsertsAPictureFileWithoutWaitingWhenAPipeTakesItsName) {
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && smallImage().save(&buffer, "PNG"));
    select(module(0)->firstEntry());
    prompts.file = keptPath();
    std::size_t entries = module(0)->children.size();
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(
        QFile::encodeName(keptPath()).toStdString(), png.toStdString(), [&] {
            EntryCommands(tree, prompts).insertGraphic();
            const auto& children = module(0)->children;
            const bool inserted = children.size() == entries + 1;
            entries = children.size();
            return !inserted || (children[1]->image && children[1]->image->size() == smallImage().size() &&
                                 children[1]->image->pixelColor(0, 0) == smallImage().pixelColor(0, 0));
        });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a picture other than the file's was inserted";
}

TEST_F(EntryCommandsTest, PastesAGraphicAndCreatesTheMissingInputFileWithItsSupplement) {
    TemporaryReport pasted{"pasted-graphic"};
    ASSERT_TRUE(pasted.write([](auto& writer) { writeModule(writer, "PROGB - pasted"); }));
    QFile::remove(datPath());

    putGraphic(pasted.qpath(), "/elsewhere/other.qdb", "GRAF 1");
    prompts.answers = {false};
    EntryCommands(tree, prompts).paste();
    EXPECT_EQ(model().moduleList().size(), 1u) << "declining the two projects inserts nothing";
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions.front().startsWith("Insert Graphic to RPQ: Hint: You use two different projects."));

    prompts.questions.clear();
    putGraphic(pasted.qpath(), qvx_qt_changeExtension(datPath(), QStringLiteral("qdb")), "GRAF 1\nGRAF 2");
    EntryCommands(tree, prompts).paste();
    ASSERT_EQ(model().moduleList().size(), 2u);
    ASSERT_EQ(prompts.questions.size(), 2) << prompts.questions.join("\n").toStdString();
    EXPECT_TRUE(prompts.questions[1].endsWith("Should be create a new file?"));
    QFile dat(datPath());
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(dat.readAll()).split('\n', Qt::SkipEmptyParts), (QStringList{"GRAF 1", "GRAF 2"}));
}

// A pasted graphic's file stays among the report's, which "Save as" offers, only while one of its modules does;
// a chapter group it brought goes with its last module, for nobody could remove it.
TEST_F(EntryCommandsTest, RemovingAPastedGraphicsLastModuleLeavesNoFileOfIt) {
    for (const bool chapter : {false, true}) {
        SCOPED_TRACE(chapter ? "modules in a chapter" : "modules");
        TemporaryReport pasted{"pasted-two"};
        ASSERT_TRUE(pasted.write([chapter](auto& writer) {
            if (chapter) {
                writer.start_module();
                writer.write(qvx::report::control_record(20, 0, "Chapter of the graphic"));
            }
            writeModule(writer, "PROGB - pasted");
            writeModule(writer, "PROGC - pasted");
        }));
        putGraphic(pasted.qpath(), qvx_qt_changeExtension(datPath(), QStringLiteral("qdb")), "");
        EntryCommands(tree, prompts).paste();
        ASSERT_GE(model().moduleList().size(), 3u);
        ASSERT_EQ(model().files().size(), 2u);
        while (model().moduleList().size() > 1) {
            select(model().moduleList().back());
            EntryCommands(tree, prompts).removeText();
            EXPECT_EQ(model().files().size(), model().moduleList().size() > 1 ? 2u : 1u);
        }
        EXPECT_EQ(model().root()->children.size(), 1u) << "no entry of the graphic stays in the tree";
        EXPECT_FALSE(document.isReport(pasted.qpath()));
    }
}

// The input file is named after the report; under that name may stand the report itself, or a link to a report
// of no open document.
TEST(PastedGraphic, ItsSupplementIsNeverWrittenIntoAReportNamedAsTheInputFile) {
    qvx::q::testkit::FreshProcess process;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a link to another report" : "the report itself");
        QTemporaryDir folder;
        const QString dat = folder.filePath("beam.dat");
        const QString report = linked ? folder.filePath("beam.rpq") : dat;
        const QString kept = linked ? folder.filePath("other.rpq") : dat;
        ASSERT_TRUE(writeSampleReport(report.toStdString()));
        if (linked) {
            ASSERT_TRUE(writeSampleReport(kept.toStdString()));
            ASSERT_TRUE(QFile::link(kept, dat));
        }
        const auto bytes = [&] {
            QFile file(kept);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        PgrDoc document;
        ASSERT_TRUE(document.openDocument(report));
        ASSERT_EQ(document.datFileName(), dat);
        RpqTree tree{&document, document.rpqModel(), nullptr, "result_tree"};
        tree.setCurrentIndex(document.rpqModel()->indexOf(document.rpqModel()->moduleList().front()));
        TemporaryReport pasted{"pasted-into-dat"};
        ASSERT_TRUE(pasted.write([](auto& writer) { writeModule(writer, "PROGB - pasted"); }));
        putGraphic(pasted.qpath(), folder.filePath("beam.qdb"), "GRAF 1");
        ScriptedPrompts prompts;
        EntryCommands(tree, prompts).paste();
        EXPECT_TRUE(bytes() == before) << "the report is left as it was";
        EXPECT_EQ(prompts.errors.filter(linked ? "This file is a report." : "This file is a report of the document.")
                      .size(),
                  1)
            << prompts.errors.join("|").toStdString();
    }
}

// The input file's name was checked before its supplement was made, and written through a link that another program
// had put under it meanwhile: the supplement went into the report the link led to.
TEST(PastedGraphic, ItsSupplementIsWrittenIntoNoReportLinkedUnderTheInputNameByAnotherProgram) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    const QString report = folder.filePath("beam.rpq");
    const QString other = folder.filePath("other.rpq");
    ASSERT_TRUE(writeSampleReport(report.toStdString()));
    ASSERT_TRUE(writeSampleReport(other.toStdString()));
    const auto bytes = [](const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray kept = bytes(other);
    PgrDoc document;
    ASSERT_TRUE(document.openDocument(report));
    RpqTree tree{&document, document.rpqModel(), nullptr, "result_tree"};
    TemporaryReport pasted{"pasted-into-linked-dat"};
    ASSERT_TRUE(pasted.write([](auto& writer) { writeModule(writer, "PROGB - pasted"); }));
    int writtenOver = 0;
    {
        const pgrview_test::LinkSwapper swapper(other, document.datFileName());
        for (int run = 0; run < 100; ++run) {
            tree.setCurrentIndex(document.rpqModel()->indexOf(document.rpqModel()->moduleList().front()));
            putGraphic(pasted.qpath(), folder.filePath("beam.qdb"), "GRAF 1");
            ScriptedPrompts prompts;
            EntryCommands(tree, prompts).paste();
            if (bytes(other) != kept) {
                ++writtenOver;
                QFile file(other);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
            }
            QFile::remove(document.datFileName());
        }
    }
    EXPECT_EQ(writtenOver, 0) << "of 100 pastes";
}

// A graphic the clipboard names that does not open as a report, a folder or a named pipe of its name among them,
// that is cut before its first module, or that holds no module past a chapter heading, a title or a report's first
// bytes, is named in one true message, and nothing is inserted or supplemented, nor is its file kept among the
// report's or its title taken.
TEST_F(EntryCommandsTest, NamesAPastedGraphicThatDoesNotOpen) {
    const QDir folder = QFileInfo(report.qpath()).dir();
    const QString project = qvx_qt_changeExtension(datPath(), QStringLiteral("qdb"));
    const QString notes = folder.filePath("pasted-notes.rpq");
    const QString sub = folder.filePath("pasted-folder.rpq");
    const QString pipe = folder.filePath("pasted-pipe.rpq");
    const QString cut = folder.filePath("pasted-cut.rpq");
    const QString signature = folder.filePath("pasted-signature.rpq");
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("no report\n") > 0);
    text.close();
    TemporaryReport source{"pasted-whole"};
    ASSERT_TRUE(source.write([](auto& writer) { writeModule(writer, "PROGB - pasted"); }));
    QFile whole(source.qpath());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const auto& [name, length] : {std::pair{cut, 20}, std::pair{signature, 8}}) {
        QFile head(name);
        ASSERT_TRUE(head.open(QIODevice::WriteOnly) && head.write(bytes.left(length)) == length);
    }
    TemporaryReport heading{"pasted-heading"};
    ASSERT_TRUE(heading.write([](auto& writer) {
        writer.start_module();
        writer.write(qvx::report::control_record(20, 0, "Chapter of no module"));
    }));
    TemporaryReport titled{"pasted-title"};
    ASSERT_TRUE(titled.write([](auto& writer) {
        writer.start_module();
        writer.write(qvx::report::control_record(5, 0, "Title of no module"));
        writer.write(qvx::report::control_record(19, 0, ""));
    }));
    TemporaryReport none{"pasted-none"};
    ASSERT_TRUE(none.write([](auto&) {}));
    ASSERT_TRUE(folder.mkdir("pasted-folder.rpq"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString unopened = QStringLiteral("Open file for reading failed.");
    const QString empty = QStringLiteral("The graphic holds no module: nothing was inserted.");
    const struct {
        QString graphic;
        QString message;  ///< the one message box; none where the reading named the damage
    } cases[] = {{notes, unopened},    {sub, unopened},       {pipe, unopened},
                 {cut, QString()},     {signature, QString()}, {heading.qpath(), QString()},
                 {titled.qpath(), QString()}, {none.qpath(), empty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphic.toStdString());
        prompts.errors.clear();
        putGraphic(c.graphic, project, "GRAF 1");
        const std::size_t files = model().files().size();
        testing::internal::CaptureStdout();
        EntryCommands(tree, prompts).paste();
        const QString read = QString::fromStdString(testing::internal::GetCapturedStdout());
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.graphic + "\n\n" + c.message};
        EXPECT_EQ(prompts.errors.join("|").toStdString(), expected.join("|").toStdString());
        EXPECT_EQ(read.count("Unexpected error while reading file: " + c.graphic), c.message.isEmpty() ? 1 : 0)
            << read.toStdString();
        EXPECT_EQ(model().moduleList().size(), 1u);
        EXPECT_EQ(model().root()->children.size(), 1u) << "no entry of the graphic stays in the tree";
        EXPECT_EQ(model().files().size(), files);
        EXPECT_FALSE(QFileInfo::exists(datPath())) << "a supplement of a graphic not inserted";
    }
    EXPECT_FALSE(model().reading.utf8) << "the report's texts are read in the encoding they were";
    EXPECT_EQ(model().insertTableOfContents()->displayText(), QStringLiteral("Table of Contents"))
        << "the report takes no title of a graphic not inserted";
    for (const QString& name : {notes, pipe, cut, signature}) QFile::remove(name);
    folder.rmdir("pasted-folder.rpq");
}

// Half of a graphic of two modules is not the graphic: its paste says that its file cannot be read whole, and
// inserts nothing of it, wherever the file was cut, also into a report read for its module tree only.
TEST_F(EntryCommandsTest, NamesAPastedGraphicCutShortAndInsertsNothingOfIt) {
    const QString project = qvx_qt_changeExtension(datPath(), QStringLiteral("qdb"));
    TemporaryReport source{"pasted-two"};
    ASSERT_TRUE(source.write([](auto& writer) {
        writeModule(writer, "PROGB - first");
        writeModule(writer, "PROGC - second");
    }));
    QFile whole(source.qpath());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    TemporaryReport cut{"pasted-half"};
    const std::pair<double, bool> cases[] = {{0.5, false}, {0.75, false}, {0.9, false}, {0.5, true}, {0.9, true}};
    for (const auto& [share, treeOnly] : cases) {
        SCOPED_TRACE(::testing::Message() << share << (treeOnly ? " into the module tree" : ""));
        model().reading.treeOnly = treeOnly;
        QFile part(cut.qpath());
        ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(bytes.left(static_cast<int>(bytes.size() * share)));
        part.close();
        putGraphic(cut.qpath(), project, QString());
        const std::size_t files = model().files().size();
        prompts.errors.clear();
        testing::internal::CaptureStdout();
        EntryCommands(tree, prompts).paste();
        const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(messages.count("Unexpected error while reading file: " + cut.qpath()), 1) << messages.toStdString();
        EXPECT_EQ(prompts.errors, QStringList()) << "the reading named the file, and it opened";
        EXPECT_EQ(model().moduleList().size(), 1u);
        EXPECT_EQ(model().files().size(), files);
    }
}

/// Lists a module more in the directory of the report at `path` than it holds, at the first text line of its
/// last module, titled `lastTitle`.
bool listAModuleMore(const QString& path, const char* lastTitle) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::span<const std::uint8_t> all(data, static_cast<std::size_t>(bytes.size()));
    const std::optional<std::uint32_t> at = qvx::report::directory_position(all.last(qvx::report::directory_trailer_bytes));
    if (!at) return false;
    std::optional<qvx::report::Directory> directory =
        qvx::report::read_directory(all.subspan(*at, all.size() - *at - qvx::report::directory_trailer_bytes));
    if (!directory || directory->modules.empty()) return false;
    const auto header = static_cast<std::uint32_t>(qvx::report::record_bytes(moduleHeader(203, 991231, lastTitle)));
    directory->modules.push_back(directory->modules.back() + header);
    std::vector<std::uint8_t> rewritten(data, data + *at);
    qvx::report::append_directory(*directory, *at, rewritten);
    return file.resize(0) && file.seek(0) &&
           file.write(reinterpret_cast<const char*>(rewritten.data()), static_cast<qint64>(rewritten.size())) ==
               static_cast<qint64>(rewritten.size());
}

// A pasted graphic that lists more modules than it holds is named with the modules read of it, not with those of
// the whole report, and nothing of it is inserted.
TEST_F(EntryCommandsTest, NamesAPastedGraphicListingMoreModulesThanItHoldsByTheModulesReadOfIt) {
    TemporaryReport graphic{"pasted-listing-more"};
    ASSERT_TRUE(graphic.write([](auto& writer) {
        writeModule(writer, "PROGB - first");
        writeModule(writer, "PROGC - second");
    }));
    ASSERT_TRUE(listAModuleMore(graphic.qpath(), "PROGC - second"));
    putGraphic(graphic.qpath(), qvx_qt_changeExtension(datPath(), QStringLiteral("qdb")), QString());
    testing::internal::CaptureStdout();
    EntryCommands(tree, prompts).paste();
    const QString messages = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(messages.count("Unexpected error while reading file: " + graphic.qpath()), 1) << messages.toStdString();
    EXPECT_TRUE(messages.contains("Readed modules: 2\nAvailable modules: 3")) << messages.toStdString();
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(model().moduleList().size(), 1u);
}

// A pasted graphic whose name another program gives to a named pipe between its opening and its reading is not
// waited on: each paste inserts the graphic's module or names the file, never does nothing without a word.
TEST_F(EntryCommandsTest, NamesAPastedGraphicThatAPipeTakesTheNameOfBeforeItIsRead) {
    TemporaryReport source{"pasted-source"};
    ASSERT_TRUE(source.write([](auto& writer) { writeModule(writer, "PROGB - pasted"); }));
    QFile file(source.qpath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString graphic = QFileInfo(report.qpath()).dir().filePath("pasted-swapped.rpq");
    putGraphic(graphic, qvx_qt_changeExtension(datPath(), QStringLiteral("qdb")), "");
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(
        QFile::encodeName(graphic).toStdString(), bytes.toStdString(), [&] {
            prompts.errors.clear();
            const std::size_t modules = model().moduleList().size();
            const std::size_t files = model().files().size();
            EntryCommands(tree, prompts).paste();
            const bool inserted = model().moduleList().size() == modules + 1;
            // A graphic not inserted leaves no file behind, which "Save as" would offer with the report's own.
            return inserted ? model().files().size() == files + 1
                            : prompts.errors == QStringList{graphic + "\n\nOpen file for reading failed."} &&
                                  model().files().size() == files;
        });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a paste inserted nothing without a word, or left its file behind";
}

TEST_F(EntryCommandsTest, SaysWhenTheClipboardNamesNoGraphic) {
    putGraphic("/nonexistent/graphic.rpq", "/nonexistent/p.qdb", "");
    EntryCommands(tree, prompts).paste();
    EXPECT_EQ(prompts.errors, QStringList{"There are no Quorvex graphic data available in the clipboard."});
    EXPECT_EQ(model().moduleList().size(), 1u);
}

}  // namespace
