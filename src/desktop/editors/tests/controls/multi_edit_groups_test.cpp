// The check-box group with its All box, the radio group's and the group box's own rules, and the pictures.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <qvx/editors/multi_edit_choices.h>
#include <qvx/editors/pictures.h>
#include <qvx/environment/environment.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

Qt::CheckState all_state(const MultiEditCheckBoxGroup& group) {
    return group.allBox()->findChild<QCheckBox*>()->checkState();
}

QCheckBox* inner(MultiEditCheckBox* box) {
    return box->findChild<QCheckBox*>();
}

struct GroupFixture {
    GroupFixture() : group(&parent, layouter, {"A", "", "B", "C"}, {"tip A", "", "tip B"}) { layouter.onFinish(); }
    QWidget parent;
    VBoxLayouter layouter = [this] {
        VBoxLayouter made;
        made.onCreate(&parent);
        return made;
    }();
    MultiEditCheckBoxGroup group;
};

void read_pass(MultiEditCheckBoxGroup& group, const std::vector<std::vector<bool>>& objects) {
    group.reset();
    for (const auto& flags : objects) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            group.readValue(i, flags[i]);
        }
    }
    group.onEndRead();
}

TEST(MultiEditCheckBoxGroup, PlacesBoxesPlaceholdersAndTheAllBoxLast) {
    GroupFixture fixture;
    EXPECT_EQ(fixture.group.size(), 3u);
    QLayout* layout = fixture.layouter.layout();
    ASSERT_EQ(layout->count(), 6);  // A, the placeholder, B, C, All, the stretch
    EXPECT_EQ(layout->itemAt(0)->widget(), fixture.group.checkBox(0));
    EXPECT_EQ(layout->itemAt(4)->widget(), fixture.group.allBox());
    EXPECT_EQ(fixture.group.checkBox(1)->toolTip(), QStringLiteral("tip B"));
    EXPECT_EQ(inner(fixture.group.allBox())->text(), QStringLiteral("All"));
}

TEST(MultiEditCheckBoxGroup, TheAllBoxSummarisesTheEnabledBoxes) {
    struct Row {
        const char* what;
        std::vector<std::vector<bool>> objects;
        Qt::CheckState all;
    };
    const Row rows[] = {
        {"all checked", {{true, true, true}}, Qt::Checked},
        {"none checked", {{false, false, false}}, Qt::Unchecked},
        {"checked, checked, unchecked", {{true, true, false}}, Qt::PartiallyChecked},
        {"the first box varies", {{true, true, true}, {false, true, true}}, Qt::PartiallyChecked},
        {"a later box varies", {{true, true, true}, {true, false, true}}, Qt::PartiallyChecked},
    };
    GroupFixture fixture;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        read_pass(fixture.group, row.objects);
        EXPECT_EQ(all_state(fixture.group), row.all);
    }
    EXPECT_TRUE(fixture.group.dataVaries(1));
    EXPECT_EQ(inner(fixture.group.checkBox(1))->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(fixture.group.checkBox(1)->getCurrentValue().empty());

    fixture.group.setEnabled(2, false);
    read_pass(fixture.group, {{true, true, false}});
    EXPECT_EQ(all_state(fixture.group), Qt::Checked);  // the disabled box does not count
}

TEST(MultiEditCheckBoxGroup, ClickingAllSetsTheEnabledBoxesWithOneSignal) {
    GroupFixture fixture;
    fixture.parent.show();
    read_pass(fixture.group, {{true, true, false}});
    QSignalSpy changes(&fixture.group, &MultiEditCheckBoxGroup::valueChanged);
    QCheckBox* all = inner(fixture.group.allBox());
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
    EXPECT_EQ(changes.count(), 1);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(fixture.group.getValue(i)) << i;
    }
    fixture.parent.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/check_box_group.png"));

    fixture.group.setEnabled(0, false);
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
    EXPECT_TRUE(fixture.group.getValue(0));  // a disabled box keeps its state
    EXPECT_FALSE(fixture.group.getValue(1));
}

void click_box(MultiEditCheckBox* box) {
    QCheckBox* check = inner(box);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2));
}

// Boxes enabled or disabled after a read pass count for the All box at once, so that it never offers to set
// boxes to the state it shows for them; with no box enabled it stays unchecked, also when clicked. A box counts
// as the caller enabled it, whatever the panel around it.
TEST(MultiEditCheckBoxGroup, TheAllBoxFollowsBoxesEnabledOrDisabledLater) {
    GroupFixture fixture;
    fixture.parent.show();
    read_pass(fixture.group, {{true, false, true}});
    fixture.group.setEnabled(1, false);
    EXPECT_EQ(all_state(fixture.group), Qt::Checked);
    fixture.group.setEnabled(1, true);
    EXPECT_EQ(all_state(fixture.group), Qt::PartiallyChecked);
    click_box(fixture.group.allBox());
    EXPECT_TRUE(fixture.group.getValue(1)) << "the All box checks the box it found unchecked";

    fixture.group.setEnabled(false);
    EXPECT_EQ(all_state(fixture.group), Qt::Unchecked);
    click_box(fixture.group.allBox());
    EXPECT_EQ(all_state(fixture.group), Qt::Unchecked);
    fixture.group.setEnabled(true);
    EXPECT_EQ(all_state(fixture.group), Qt::Checked);

    // A read pass while the panel holding the boxes is disabled, as a program does while it loads.
    fixture.parent.setEnabled(false);
    read_pass(fixture.group, {{true, true, true}});
    fixture.parent.setEnabled(true);
    EXPECT_EQ(all_state(fixture.group), Qt::Checked);
}

// The All box put back by its own click, where no box is enabled, takes the next clicks as well: they leave it
// unchecked, and once boxes are enabled again a click sets them.
TEST(MultiEditCheckBoxGroup, EveryClickOnTheAllBoxCounts) {
    GroupFixture fixture;
    fixture.parent.show();
    read_pass(fixture.group, {{false, false, false}});
    fixture.group.setEnabled(false);
    for (int click = 1; click <= 3; ++click) {
        click_box(fixture.group.allBox());
        EXPECT_EQ(all_state(fixture.group), Qt::Unchecked) << "click " << click;
    }
    fixture.group.setEnabled(true);
    QCheckBox* all = inner(fixture.group.allBox());
    all->setFocus();
    QTest::keyClick(all, Qt::Key_Space);
    EXPECT_EQ(all_state(fixture.group), Qt::Checked);
    for (std::size_t i = 0; i < fixture.group.size(); ++i) {
        EXPECT_TRUE(fixture.group.getValue(i)) << i;
    }
}

TEST(MultiEditCheckBoxGroup, SavesUnderTheGroupIdAndAnnouncesOnceAllAreLoaded) {
    GroupFixture fixture;
    read_pass(fixture.group, {{true, false, true}, {true, true, true}});
    fixture.group.setCanBeSaved("g");
    KeyValueStorage storage;
    storage.set("g/1", std::string("not a bool"));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(fixture.group.checkBox(i)->save(storage));
    }
    EXPECT_TRUE(boost::any_cast<bool>(storage.get("g/0")));
    EXPECT_EQ(storage.get("g/1").type(), typeid(std::string));  // the varying box was not saved
    EXPECT_TRUE(boost::any_cast<bool>(storage.get("g/2")));

    storage.set("g/0", false);
    QSignalSpy changes(&fixture.group, &MultiEditCheckBoxGroup::valueChanged);
    fixture.group.checkBox(0)->load(storage);
    fixture.group.checkBox(1)->load(storage);
    EXPECT_EQ(changes.count(), 0);
    fixture.group.checkBox(2)->load(storage);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(fixture.group.getValue(0));
}

// The caller owns the group and the widget the boxes belong to, and may delete either first.
TEST(MultiEditCheckBoxGroup, OutlivesItsBoxesAndTheBoxesOutliveIt) {
    auto* parent = new QWidget;
    VBoxLayouter layouter;
    layouter.onCreate(parent);
    MultiEditCheckBoxGroup group(parent, layouter, {"A", "B"}, {});
    delete parent;
    EXPECT_EQ(group.size(), 0u);
    EXPECT_EQ(group.allBox(), nullptr);
    group.reset();
    group.setEnabled(false);
    group.onEndRead();
    testing::AssertionRecorder recorder;
    EXPECT_THROW(group.readValue(0, true), std::out_of_range);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"idx < m_checks.size()"});

    QWidget page;
    VBoxLayouter page_layouter;
    page_layouter.onCreate(&page);
    auto doomed = std::make_unique<MultiEditCheckBoxGroup>(&page, page_layouter, std::deque<QString>{"A", "B"},
                                                           std::deque<QString>{});
    doomed->setCanBeSaved("g");
    MultiEditCheckBox* first = doomed->checkBox(0);
    doomed.reset();
    KeyValueStorage storage;
    storage.set("g/0", true);
    first->load(storage);
    EXPECT_TRUE(first->getValue());
    QTest::mouseClick(inner(first), Qt::LeftButton, {}, QPoint(4, inner(first)->height() / 2));
    EXPECT_FALSE(first->getValue());
}

// A program may delete one box, or the All box, of a dialog before its stored state is loaded back.
TEST(MultiEditCheckBoxGroup, BoxesLoadTheirStateAfterAnotherBoxWent) {
    for (const bool allBoxGoes : {false, true}) {
        SCOPED_TRACE(allBoxGoes);
        GroupFixture fixture;
        fixture.group.setCanBeSaved("g");
        KeyValueStorage storage;
        storage.set("g/0", true);
        storage.set("g/2", true);
        fixture.group.checkBox(0)->load(storage);
        MultiEditCheckBox* kept = fixture.group.checkBox(2);
        delete (allBoxGoes ? fixture.group.allBox() : fixture.group.checkBox(1));
        EXPECT_NO_THROW(kept->load(storage));
        EXPECT_TRUE(kept->getValue());
        QTest::mouseClick(inner(kept), Qt::LeftButton, {}, QPoint(4, inner(kept)->height() / 2));
        EXPECT_FALSE(kept->getValue());
    }
}

// Once every box is loaded each announces itself, and a handler of one announcement may close the boxes' widget or
// delete a box: the others were then announced through the freed box (seen under a memory checker).
TEST(MultiEditCheckBoxGroup, AnnouncesNoBoxThatAHandlerDeleted) {
    for (const bool widgetGoes : {false, true}) {
        SCOPED_TRACE(widgetGoes);
        auto fixture = std::make_unique<GroupFixture>();
        fixture->group.setCanBeSaved("g");
        KeyValueStorage storage;
        storage.set("g/0", true);
        std::vector<QPointer<MultiEditCheckBox>> boxes;
        for (std::size_t i = 0; i < 3; ++i) {
            boxes.emplace_back(fixture->group.checkBox(i));
        }
        std::vector<int> announced(3, 0);
        for (std::size_t i = 0; i < 3; ++i) {
            QObject::connect(boxes[i], &MultiEditCheckBox::valueChanged, [&, i] { ++announced[i]; });
        }
        QObject::connect(boxes[0], &MultiEditCheckBox::valueChanged, [&] {
            if (widgetGoes) {
                qDeleteAll(fixture->parent.findChildren<MultiEditCheckBox*>());
            } else {
                delete boxes[2];
            }
        });
        for (const QPointer<MultiEditCheckBox>& box : std::vector(boxes)) {
            box->load(storage);
        }
        EXPECT_EQ(announced, (std::vector<int>{1, widgetGoes ? 0 : 1, 0}));
        EXPECT_TRUE(boxes[2].isNull());
    }
}

TEST(MultiEditCheckBoxGroup, AnIndexBeyondTheBoxesIsReportedAndThrows) {
    GroupFixture fixture;
    testing::AssertionRecorder recorder;
    EXPECT_THROW(fixture.group.getValue(3), std::out_of_range);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"idx < m_checks.size()"});
    EXPECT_THROW(fixture.group.setEnabled(3, true), std::out_of_range);
}

bool int_equal(const boost::any& a, const boost::any& b) {
    return a.type() == typeid(int) && b.type() == typeid(int) && boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

bool int_less(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) < boost::any_cast<int>(b);
}

TEST(MultiEditRadioButtonGroup, VariesWithoutACheckedButtonAndStaysExclusive) {
    QWidget parent;
    const NamedValueList values = {{"a", 1}, {"b", 2}, {"c", 3}};
    auto* group =
        MultiEditRadioButtonGroup::create("letters", values, &int_equal, &int_less, &parent, nullptr, true, true);
    EXPECT_EQ(boost::any_cast<int>(group->getCurrentValue()), 1);  // made with the first pair's value
    QSignalSpy changes(group, &MultiEditRadioButtonGroup::valueChanged);
    group->reset();
    group->readValue(1);
    group->readValue(2);
    EXPECT_EQ(changes.count(), 3);  // the reset, the first value and the difference
    EXPECT_TRUE(group->getCurrentValue().empty());
    auto* exclusive = group->findChild<QButtonGroup*>();
    ASSERT_NE(exclusive, nullptr);
    EXPECT_TRUE(exclusive->exclusive());

    parent.show();
    QRadioButton* c = nullptr;
    for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
        c = button->text() == QStringLiteral("c") ? button : c;
    }
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
    EXPECT_EQ(boost::any_cast<int>(group->getCurrentValue()), 3);
    EXPECT_EQ(group->findChildren<QRadioButton*>().size(), 3);
    int checked = 0;
    for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
        checked += button->isChecked();
    }
    EXPECT_EQ(checked, 1);
}

// Objects holding a value the group has no button for are shown with no button checked and no current value,
// never as agreeing on the button that was checked before.
TEST(MultiEditRadioButtonGroup, AValueWithoutAButtonShowsNoCommonValue) {
    QWidget parent;
    const NamedValueList values = {{"a", 1}, {"b", 2}};
    auto* group =
        MultiEditRadioButtonGroup::create("letters", values, &int_equal, &int_less, &parent, nullptr, true, true);
    testing::AssertionRecorder recorder;
    const std::vector<int> passes[] = {{4}, {4, 1}, {4, 4}, {1, 4}};
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.size() == 1 ? "one object" : std::to_string(pass[0]) + ", " + std::to_string(pass[1]));
        group->reset();
        for (const int held : pass) {
            group->readValue(held);
        }
        EXPECT_TRUE(group->getCurrentValue().empty());
        for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
            EXPECT_FALSE(button->isChecked()) << button->text().toStdString();
        }
    }
    group->reset();
    group->readValue(2);
    EXPECT_EQ(boost::any_cast<int>(group->getCurrentValue()), 2);
}

TEST(MultiEditRadioButtonGroup, WithoutPairsHoldsNoValue) {
    QWidget parent;
    testing::AssertionRecorder recorder;
    auto* group = MultiEditRadioButtonGroup::create("", {}, &int_equal, &int_less, &parent, nullptr, false, true);
    group->reset();
    EXPECT_TRUE(group->getCurrentValue().empty());
}

TEST(MultiEditGroupBox, VariesDisabledUntilAValueIsSet) {
    QWidget parent;
    auto* box = MultiEditGroupBox::create("switch", &parent);
    box->reset();
    box->readValue(true);
    box->readValue(false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->getCurrentValue().empty());
    box->setValue(false);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(boost::any_cast<bool>(box->getCurrentValue()));

    QSignalSpy changes(box, &MultiEditGroupBox::valueChanged);
    box->suspendValueChangedSignal();
    box->setValue(true);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(box->isChecked());
    testing::AssertionRecorder recorder;
    box->setValue(1);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"checked"});
    box->forceVaries();
    box->reset();
    EXPECT_TRUE(box->isEnabled());
}

TEST(Pictures, FoundThroughTheSearchGroupOrTheWhiteDefault) {
    QTemporaryDir folder;
    QPixmap red(4, 3);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath("red.png")));
    QFile empty(folder.filePath("empty.png"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    auto& group = app::Environment::instance().getPaths("");
    group.directories.push_back(folder.path().toStdString());

    const auto found = Pixmap::create(L"red.png");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size(), QSize(4, 3));
    EXPECT_EQ(Pixmap::create(L"empty.png"), nullptr);
    EXPECT_EQ(Pixmap::create(L"missing.png"), nullptr);
    const QImage fallback = Pixmap::createOrDefault(L"missing.png").toImage();
    EXPECT_EQ(fallback.size(), QSize(16, 16));
    EXPECT_EQ(fallback.pixelColor(8, 8), QColor(Qt::white));
    group.directories.pop_back();
}

TEST(Pictures, IconGlyphsFollowTheDevicePixelRatio) {
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"));
    const QPixmap icon = render_fa_icon(QChar(0xf013));
    const qreal ratio = qApp->devicePixelRatio();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) {
        EXPECT_EQ(ratio, 2.0);
        EXPECT_EQ(icon.size(), QSize(32, 32));
    }
    EXPECT_EQ(icon.width(), static_cast<int>(16 * ratio));
    EXPECT_EQ(icon.devicePixelRatio(), ratio);
    const QImage picture = icon.toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            dark += qAlpha(picture.pixel(x, y)) > 128;
        }
    }
    EXPECT_GT(dark, 10);  // the glyph is drawn
}

TEST(Pictures, SquareButtonsAndStyleSheets) {
    QWidget parent;
    QPushButton* square = createPushButtonWithIconAndText(&parent, QPixmap(8, 8), QString(), "square");
    EXPECT_EQ(square->width(), square->height());
    EXPECT_FALSE(square->autoDefault());
    EXPECT_EQ(square->objectName(), QStringLiteral("square"));
    EXPECT_TRUE(square->text().isEmpty());
    QPushButton* texted = createPushButtonWithIconAndText(&parent, QPixmap(8, 8), QStringLiteral("Go"), "go");
    EXPECT_EQ(texted->text(), QStringLiteral("Go"));

    QTemporaryDir folder;
    const std::string sheet = folder.filePath("style.qss").toStdString();
    QFile file(QString::fromStdString(sheet));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QWidget { color: red; }");
    file.close();
    parent.setStyleSheet(QStringLiteral("* {}"));
    assign_style(&parent, "");
    assign_style(nullptr, sheet);
    assign_style(&parent, folder.filePath("missing.qss").toStdString());
    EXPECT_EQ(parent.styleSheet(), QStringLiteral("* {}"));
    assign_style(&parent, sheet);
    EXPECT_EQ(parent.styleSheet(), QStringLiteral("QWidget { color: red; }"));
}

// A name that a search folder answers with a folder, a pipe, a link to nothing or a file of gigabytes (which was read
// whole, as memory lasted): the widget keeps its sheet.
TEST(Pictures, StyleSheetsOfNoReadableFileLeaveTheWidgetAsItWas) {
    QTemporaryDir folder;
    const std::filesystem::path root(folder.path().toStdString());
    std::filesystem::create_directory(root / "folder.qss");
    std::filesystem::create_directory_symlink(root / "folder.qss", root / "to_folder.qss");
    std::filesystem::create_symlink(root / "gone.qss", root / "dangling.qss");
    ASSERT_EQ(mkfifo((root / "pipe.qss").c_str(), 0600), 0);
    for (const auto& [name, size] : {std::pair{"past_a_sheet.qss", (std::uintmax_t(16) << 20) + 1},
                                     std::pair{"gigabytes.qss", std::uintmax_t(8) << 30}}) {
        std::ofstream(root / name) << "QWidget { color: red; }";
        std::filesystem::resize_file(root / name, size);
    }
    QWidget widget;
    widget.setStyleSheet(QStringLiteral("* {}"));
    for (const char* name :
         {"folder.qss", "to_folder.qss", "dangling.qss", "pipe.qss", "past_a_sheet.qss", "gigabytes.qss"}) {
        SCOPED_TRACE(name);
        assign_style(&widget, (root / name).string());
        EXPECT_EQ(widget.styleSheet(), QStringLiteral("* {}"));
    }
}

QByteArray big_endian(quint32 value) {
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

quint32 png_crc(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QByteArray png_chunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    return big_endian(data.size()) + typed + big_endian(png_crc(typed));
}

QByteArray png_header(int width, int height) {
    return png_chunk("IHDR", big_endian(width) + big_endian(height) + QByteArray("\x01\0\0\0\0", 5));
}

// The chunks of a PNG of one-bit grey pixels, all black, from its header to its end.
QByteArray black_png_chunks(int width, int height) {
    const QByteArray rows(height * (1 + (width + 7) / 8), '\0');
    return png_header(width, height) + png_chunk("IDAT", qCompress(rows, 9).mid(4)) + png_chunk("IEND", {});
}

// A PNG of one-bit grey pixels, all black: a file of kilobytes however many pixels it claims.
QByteArray black_png(int width, int height) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + black_png_chunks(width, height);
}

// An animation of one black frame on a canvas of its own size.
QByteArray black_mng(QSize canvas, QSize frame) {
    const QByteArray header =
        big_endian(canvas.width()) + big_endian(canvas.height()) + big_endian(1) + QByteArray(12, '\0') + big_endian(1);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + png_chunk("MHDR", header) +
           black_png_chunks(frame.width(), frame.height()) + png_chunk("MEND", {});
}

QByteArray little_endian(quint32 value, int bytes) {
    QByteArray result;
    for (int at = 0; at < bytes; ++at) {
        result.append(char(value >> (8 * at)));
    }
    return result;
}

// A 24-bit BMP stored top-down (a negative height in its header), all blue; `rows_given` of its rows are in the file.
QByteArray top_down_blue_bmp(int width, int height, int rows_given) {
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    QByteArray row;
    for (int x = 0; x < width; ++x) {
        row.append("\xff\0\0", 3);
    }
    row.append(QByteArray(row_bytes - row.size(), '\0'));
    const QByteArray pixels = row.repeated(rows_given);
    const QByteArray info = little_endian(40, 4) + little_endian(width, 4) + little_endian(quint32(-height), 4) +
                            little_endian(1, 2) + little_endian(24, 2) + QByteArray(24, '\0');
    return "BM" + little_endian(14 + 40 + pixels.size(), 4) + QByteArray(4, '\0') + little_endian(54, 4) + info +
           pixels;
}

// An icon file of one entry holding a whole PNG file, its index saying 256 by 256 whatever the PNG claims.
QByteArray ico_holding(const QByteArray& png) {
    return little_endian(0, 2) + little_endian(1, 2) + little_endian(1, 2) + QByteArray(4, '\0') + little_endian(1, 2) +
           little_endian(32, 2) + little_endian(png.size(), 4) + little_endian(22, 4) + png;
}

// `bytes` packed as a gzip file, as a compressed drawing is.
QByteArray gzip_packed(const QByteArray& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray packed(static_cast<int>(deflateBound(&stream, static_cast<uLong>(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

// A drawing of 30 by 20 points, after `padding` blanks of a comment.
QByteArray red_svg(int padding) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><!--" + QByteArray(padding, ' ') +
           "--><rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}

// A drawing of 30 by 20 points showing the picture at `source`, a data URL or a file name, `times` times.
QByteArray svg_showing(const QByteArray& source, int times = 1) {
    const QByteArray image = "<image width=\"30\" height=\"20\" xlink:href=\"" + source + "\"/>";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"30\" "
           "height=\"20\">" +
           image.repeated(times) + "</svg>";
}

QByteArray png_data_url(const QByteArray& png) {
    return "data:image/png;base64," + png.toBase64();
}

QByteArray icns_holding(const QByteArray& png) {
    const QByteArray entry = "ic10" + big_endian(8 + png.size()) + png;
    return "icns" + big_endian(8 + entry.size()) + entry;
}

// A top-down BMP, an icon file whose index says 256 by 256 and an animation were decoded at whatever size they or
// their frames claimed: a file of 150 bytes at 16000 by 16000 took a gigabyte, one of 100 kilobytes at 30000 by
// 30000 four. A compressed drawing of 1.5 megabytes unpacked past two gigabytes and ended the program, and one
// packed twice still did. A drawing of 30 by 20 points showing a picture of 9000 by 9000, from its data, another
// drawing or a file, decoded that whole, and so did one showing five of 4000 by 4000, together past the limit, one
// naming it with blanks around, one showing a drawing file that names it from the folder it lies in, and one naming it
// without its suffix or by a folder beside it, as the drawing's reader then adds the suffix; also drawings whose
// names gave their kind in capitals, as packed, or as another kind. Sizes of 32 bits overflowed their product. Sound
// ones load.
TEST(Pictures, AFileWhoseRowsOrInnerPictureClaimTooManyPixelsIsNoPicture) {
    QTemporaryDir folder;
    const QByteArray huge_png = black_png(9000, 9000);
    const std::tuple<const char*, QByteArray, QSize> files[] = {
        {"top-down.bmp", top_down_blue_bmp(9000, 9000, 2), QSize()},
        {"inner.ico", ico_holding(huge_png), QSize()},
        {"inner.icns", icns_holding(huge_png), QSize()},
        {"canvas.mng", black_mng(QSize(9000, 9000), QSize(9000, 9000)), QSize()},
        {"frame.mng", black_mng(QSize(10, 10), QSize(9000, 9000)), QSize()},
        {"packed.svgz", gzip_packed(red_svg(100 << 20)), QSize()},
        {"widest.ico", ico_holding(QByteArray("\x89PNG\r\n\x1a\n", 8) + png_header(-1, -1)), QSize()},
        {"packed twice.svgz", gzip_packed(gzip_packed(red_svg(100 << 20))), QSize()},
        {"showing data.svg", svg_showing(png_data_url(huge_png)), QSize()},
        {"packed showing data.svgz", gzip_packed(svg_showing(png_data_url(huge_png))), QSize()},
        {"showing a drawing.svg",
         svg_showing("data:image/svg+xml;base64," + svg_showing(png_data_url(huge_png)).toBase64()), QSize()},
        {"showing a file.svg", svg_showing(QFile::encodeName(folder.filePath("huge.png"))), QSize()},
        {"showing many.svg", svg_showing(png_data_url(black_png(4000, 4000)), 5), QSize()},
        {"showing drawings showing one each.svg",
         svg_showing("data:image/svg+xml;base64," + svg_showing(png_data_url(black_png(4000, 4000))).toBase64(), 5),
         QSize()},
        {"showing data with blanks.svg", svg_showing(" " + png_data_url(huge_png) + "\t"), QSize()},
        {"showing a file with blanks.svg", svg_showing("  " + QFile::encodeName(folder.filePath("huge.png")) + " "),
         QSize()},
        {"beside/showing its neighbour.svg", svg_showing("huge.png"), QSize(30, 20)},
        {"beside/huge.png", huge_png, QSize()},
        {"showing a drawing beside.svg",
         svg_showing(QFile::encodeName(folder.filePath("beside/showing its neighbour.svg"))), QSize()},
        {"showing a file in capitals.SVG", svg_showing(QFile::encodeName(folder.filePath("huge.png"))), QSize()},
        {"unpacked showing a file.svgz", svg_showing(QFile::encodeName(folder.filePath("huge.png"))), QSize()},
        {"showing a file.txt", svg_showing(QFile::encodeName(folder.filePath("huge.png"))), QSize()},
        {"showing a name without its suffix.svg", svg_showing(QFile::encodeName(folder.filePath("huge"))), QSize()},
        {"showing a folder beside a picture of its name.svg", svg_showing(QFile::encodeName(folder.filePath("album"))),
         QSize()},
        {"album.png", huge_png, QSize()},
        {"huge.png", huge_png, QSize()},
        {"sound top-down.bmp", top_down_blue_bmp(6, 4, 4), QSize(6, 4)},
        {"sound inner.ico", ico_holding(black_png(5, 7)), QSize(5, 7)},
        {"sound inner.icns", icns_holding(black_png(5, 7)), QSize(5, 7)},
        {"sound.mng", black_mng(QSize(5, 7), QSize(5, 7)), QSize(5, 7)},
        {"sound.svgz", gzip_packed(red_svg(1 << 20)), QSize(30, 20)},
        {"sound showing data.svg", svg_showing(png_data_url(black_png(5, 7)), 3), QSize(30, 20)},
        {"sound showing one large.svg", svg_showing(png_data_url(black_png(4000, 4000))), QSize(30, 20)},
        {"sound showing a file.svg", svg_showing(QFile::encodeName(folder.filePath("sound.png"))), QSize(30, 20)},
        {"sound showing a name without its suffix.svg", svg_showing(QFile::encodeName(folder.filePath("sound"))),
         QSize(30, 20)},
        {"sound showing no file.svg", svg_showing(QFile::encodeName(folder.filePath("missing.png"))), QSize(30, 20)},
        {"sound.png", black_png(5, 7), QSize(5, 7)},
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("beside")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("album")));
    for (const auto& file : files) {
        QFile written(folder.filePath(std::get<0>(file)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(std::get<1>(file));
    }
    auto& group = app::Environment::instance().getPaths("");
    group.directories.push_back(folder.path().toStdString());
    for (const auto& file : files) {
        const char* name = std::get<0>(file);
        const QSize expected = std::get<2>(file);
        SCOPED_TRACE(name);
        const auto picture = Pixmap::create(QString(name).toStdWString());
        EXPECT_EQ(picture ? picture->size() : QSize(), expected);
    }
    EXPECT_EQ(Pixmap::create(L"sound top-down.bmp")->toImage().pixelColor(5, 3), QColor(Qt::blue));
    group.directories.pop_back();
}

// A named pipe under a picture's name, or shown by a drawing, held the program until something wrote into it.
TEST(Pictures, APipeUnderAPicturesNameIsNoPicture) {
    QTemporaryDir folder;
    const QByteArray pipe = QFile::encodeName(folder.filePath("waiting.png"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    // Only so that a reader waiting for a writer ends the test rather than hanging it: after a while, each reader
    // waiting is given a writer that ends at once, without waiting for a reader itself.
    std::thread release([&] {
        for (int waited = 0; !done; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waited < 300 || done) {
                continue;
            }
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                released = true;
                ::close(writer);
            }
        }
    });
    const auto picture = Pixmap::create(QFile::decodeName(pipe).toStdWString());
    // Drawings showing the pipe as their picture, which the drawing's reader would open: by its whole name, with
    // blanks around it, without its suffix, and from a drawing file beside it that names it from there.
    const auto drawn = [&folder](const QString& name, const QByteArray& source) {
        QFile drawing(folder.filePath(name));
        EXPECT_TRUE(drawing.open(QIODevice::WriteOnly));
        drawing.write(svg_showing(source));
        drawing.close();
        return Pixmap::create(drawing.fileName().toStdWString());
    };
    const auto shown = drawn(QStringLiteral("showing a pipe.svg"), pipe);
    const auto shown_with_blanks = drawn(QStringLiteral("showing a pipe with blanks.svg"), " " + pipe + "\n");
    const auto shown_without_suffix =
        drawn(QStringLiteral("showing a pipe without its suffix.svg"), QFile::encodeName(folder.filePath("waiting")));
    drawn(QStringLiteral("beside a pipe.svg"), "waiting.png");
    const auto shown_from_beside = drawn(QStringLiteral("showing a drawing beside a pipe.svg"),
                                         QFile::encodeName(folder.filePath("beside a pipe.svg")));
    done = true;
    release.join();
    EXPECT_FALSE(released);
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(shown_with_blanks, nullptr);
    EXPECT_EQ(shown_without_suffix, nullptr);
    EXPECT_EQ(shown_from_beside, nullptr);
}

// A picture file that its writer cut short while it was looked through ended the program (a bus error from the
// file mapped into memory); the picture read is the one the file held or none.
TEST(Pictures, AFileCutShortWhileReadIsReadWholeOrNotAtAll) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rewritten.png"));
    const QByteArray whole = black_png(5, 7) + QByteArray(8 << 20, '\x01');
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(whole), whole.size());
        }
        std::thread cutter([&path, round] {
            std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
            std::filesystem::resize_file(QFile::encodeName(path).toStdString(), 0);
        });
        const auto picture = Pixmap::create(path.toStdWString());
        cutter.join();
        if (picture) {
            EXPECT_EQ(picture->size(), QSize(5, 7));
        }
    }
}

// A name or search folder with a character past ASCII threw out of the loader instead of finding the picture.
TEST(Pictures, NamesOfAnyCharactersAreFound) {
    QTemporaryDir folder;
    const QString inner = folder.filePath(QStringLiteral("Bilder für 日本"));
    ASSERT_TRUE(QDir().mkpath(inner));
    const std::vector<std::wstring> names = {L"grün €.png", L"日本.png", L"odd #%;'$(x) .png"};
    for (const std::wstring& name : names) {
        QPixmap blue(5, 7);
        blue.fill(Qt::blue);
        ASSERT_TRUE(blue.save(inner + QStringLiteral("/") + QString::fromStdWString(name), "PNG"));
    }
    auto& group = app::Environment::instance().getPaths("");
    group.directories.push_back(inner.toStdString());
    for (const std::wstring& name : names) {
        SCOPED_TRACE(QString::fromStdWString(name).toStdString());
        const auto found = Pixmap::create(name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->size(), QSize(5, 7));
        EXPECT_NE(Pixmap::create((inner + QStringLiteral("/")).toStdWString() + name), nullptr);
    }
    EXPECT_EQ(Pixmap::create(L"fehlt ü.png"), nullptr);
    group.directories.pop_back();
}

// A picture file of a few kilobytes claiming 81 million pixels was decoded whole, some hundreds of megabytes for
// every call (7 GB for one claiming 30000 by 30000); it is no picture, and a sound one beside it still loads.
TEST(Pictures, AFileClaimingTooManyPixelsIsNoPicture) {
    QTemporaryDir folder;
    for (const auto& [name, width, height] : {std::tuple{"huge.png", 9000, 9000}, std::tuple{"wide.png", 4000, 20}}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(black_png(width, height));
    }
    auto& group = app::Environment::instance().getPaths("");
    group.directories.push_back(folder.path().toStdString());
    EXPECT_EQ(Pixmap::create(L"huge.png"), nullptr);
    EXPECT_EQ(Pixmap::createOrDefault(L"huge.png").size(), QSize(16, 16));
    const auto wide = Pixmap::create(L"wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->size(), QSize(4000, 20));
    EXPECT_EQ(wide->toImage().pixelColor(3999, 19), QColor(Qt::black));
    group.directories.pop_back();
}

}  // namespace
}  // namespace qvx::qt
