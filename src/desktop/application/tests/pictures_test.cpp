/*
 * Checks the functions that turn a numeric id and a wanted size into a picture, an icon or a
 * language flag. The id tables at the top drive both the check that each command id has XPM data
 * other than the logo's and the sheet that draws the pictures for a look by eye. An unknown id
 * yields the logo instead of an error, so several cases detect a missing picture by comparing with
 * id 1. Pictures are compared by their pixels, and XPM data by its address.
 */
#include <gtest/gtest.h>
#include <qvx/qt/action.h>
#include <qvx/qt/pictures.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

namespace {

// The ids of the command pictures, by group.
const std::pair<int, int> command_groups[] = {
    {1001, 1013}, {1101, 1107}, {1201, 1204}, {2001, 2015}, {2021, 2036}, {2040, 2052}, {2060, 2065}, {2067, 2079},
    {2101, 2138}, {2301, 2338}, {2401, 2409}, {2411, 2412}, {2414, 2415}, {2417, 2441}, {2701, 2735}, {2801, 2815}};
// Id 1 is the logo itself, so these ids are only checked for having a picture, not for differing
// from the logo.
const int program_ids[] = {1, 2, 3, 4, 6, 7, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21};
// 8 is not listed: the flag test below shows that it draws the same picture as 10.
const int flag_languages[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 14, 18, 19, 20, 21, 22};

bool same_picture(const QPixmap& first, const QPixmap& second) {
    // QImage counts images of different formats as different, so both are converted first. RGB32
    // keeps no alpha channel, so transparency is not compared as such.
    return first.toImage().convertToFormat(QImage::Format_RGB32) ==
           second.toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Pictures, GiveTheLogoItsResourcesAndEveryUnknownIdTheLogo) {
    EXPECT_EQ(qvx_qt_pixmap(1, 16).size(), QSize(16, 16));
    EXPECT_EQ(qvx_qt_pixmap(1, 32).size(), QSize(32, 32));
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(1, 16), QPixmap(":/quorvex_16.png")));
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(1, 32), QPixmap(":/quorvex_32.png")));
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(99, 16), qvx_qt_pixmap(1, 16)));
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(5000, 16), qvx_qt_pixmap(1, 16)));
    // Id 0 has a wide picture at size 256. Id 7 has none at that size and falls back to the small
    // logo, though it has pictures at 16 and 32.
    EXPECT_EQ(qvx_qt_pixmap(0, 256).size(), QSize(242, 45));
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(7, 256), qvx_qt_pixmap(1, 16)));
    for (const char* resource : {":/notaro_16.png", ":/report_browser_32.png", ":/checkbox_checked.png",
                                 ":/checkbox_unchecked_2.png", ":/betondeckung.png"}) {
        // Loading a resource that is not there gives a null pixmap without an error, so it has to
        // be asked for.
        EXPECT_FALSE(QPixmap(resource).isNull()) << resource;
    }
}

TEST(Pictures, PadOddSizesWithTheMarkColour) {
    const QImage ten = qvx_qt_pixmap(2035, 16).toImage();
    EXPECT_EQ(ten.size(), QSize(16, 16));
    // The drawing is smaller than 16 x 16 and keeps to the top left, so the far corner shows the
    // padding while (5, 5) shows the symbol. A QColor made from a pixel value ignores its alpha,
    // so only the colour is compared.
    EXPECT_EQ(QColor(ten.pixel(15, 15)), QColor(255, 0, 170));
    EXPECT_NE(QColor(ten.pixel(5, 5)), QColor(255, 0, 170));
    const QImage fifteen = qvx_qt_pixmap(10, 16).toImage();
    EXPECT_EQ(fifteen.size(), QSize(16, 16));
    EXPECT_EQ(QColor(fifteen.pixel(8, 15)), QColor(255, 0, 170));
    // The size asked for is not a limit: these ids give 24 and 32 pixels when asked for 16.
    EXPECT_EQ(qvx_qt_pixmap(2329, 16).size(), QSize(24, 24));
    EXPECT_EQ(qvx_qt_pixmap(2801, 16).size(), QSize(32, 32));
    // Equal addresses mean that both sizes use the same XPM data.
    EXPECT_EQ(qvx_qt_xpmptr(6, 32), qvx_qt_xpmptr(6, 16)) << "no large variant";
    EXPECT_NE(qvx_qt_xpmptr(7, 32), qvx_qt_xpmptr(7, 16));
}

TEST(Pictures, LetTheGroundShowAroundTheirSymbols) {
    struct Case {
        int id;
        int size;
    };
    // The logo from its resources, a round program symbol from XPM data, a large command tile.
    for (const Case& each : {Case{1, 16}, Case{1, 32}, Case{2, 16}, Case{2801, 16}}) {
        SCOPED_TRACE(each.id);
        // The points tested follow the picture's real size, not the size asked for: id 2801 asked
        // for at 16 is 32 wide, so its second point is (16, 5).
        const QImage picture = qvx_qt_pixmap(each.id, each.size).toImage();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "a corner is transparent";
        // Near the top of the middle every symbol, the logo's ring too, has colour.
        EXPECT_EQ(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 6)), 255) << "the symbol is opaque";
    }
}

TEST(Pictures, CompleteIconsToEveryStandardSize) {
    const QIcon icon = qvx_qt_icon(6, 16);
    for (const int extent : {16, 24, 32}) {
        // QIcon does not enlarge a picture beyond those it holds, so getting the full width shows
        // that one of at least this size was added.
        EXPECT_EQ(icon.pixmap(extent).width(), extent) << extent;
    }
    QIcon small;
    small.addPixmap(qvx_qt_pixmap(2001, 16));
    const QIcon completed = qvx_qt_add_missing_icon_sizes(small);
    EXPECT_EQ(completed.pixmap(24).width(), 24);
    EXPECT_EQ(completed.pixmap(32).width(), 32);
}

TEST(Pictures, LeaveAnIconWithoutAPictureWithoutOne) {
    // No icon at all, and one of a picture file that is not there: neither has anything to scale.
    for (const QIcon& empty : {QIcon(), QIcon(QStringLiteral(":/no_such_picture.png"))}) {
        const QIcon completed = qvx_qt_add_missing_icon_sizes(empty);
        for (const int extent : {16, 24, 32}) {
            EXPECT_TRUE(completed.pixmap(extent).isNull()) << extent;
        }
        const QVX_QT_Action action(empty, QStringLiteral("Close"), nullptr, "close");
        EXPECT_TRUE(action.icon().pixmap(16).isNull()) << "a menu entry without a picture shows none";
    }
}

TEST(Pictures, DrawEveryIdOfTheTablesAsAPictureOfItsOwn) {
    QList<QPixmap> all;
    for (const auto& [first, last] : command_groups) {
        for (int id = first; id <= last; ++id) {
            // An id without XPM data of its own gets the logo's, so the same address as id 1 means
            // that a table entry is missing. The assertion stops at the first such id and names
            // it.
            ASSERT_NE(qvx_qt_xpmptr(id, 16), qvx_qt_xpmptr(1, 16)) << id;
            all << qvx_qt_pixmap(id, 16);
        }
    }
    // The sum of the group sizes, both ends counted. Adding or removing a command id changes this
    // number too.
    EXPECT_EQ(all.size(), 251);
    for (const int id : program_ids) {
        EXPECT_FALSE(qvx_qt_pixmap(id, 32).isNull()) << id;
    }
}

TEST(Pictures, ShowAllOnAndAllOffAsACheckedAndAnEmptyBox) {
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(2026, 16), QPixmap(":/checkbox_checked_2.png")));
    EXPECT_TRUE(same_picture(qvx_qt_pixmap(2027, 16), QPixmap(":/checkbox_unchecked_2.png")));
}

TEST(Pictures, GiveFlagsForTheLanguages) {
    EXPECT_TRUE(same_picture(qvx_qt_flag(8, 16), qvx_qt_flag(10, 16)));
    EXPECT_EQ(qvx_qt_flag(0, 32).size(), QSize(32, 20));
    // The larger size does not give a larger picture for every language: this one stays at 20 x
    // 16.
    EXPECT_EQ(qvx_qt_flag(4, 32).size(), QSize(20, 16));
    EXPECT_EQ(qvx_qt_flag(2, 16).size(), QSize(20, 16));
    EXPECT_TRUE(qvx_qt_composePixmaps({}).isNull());
    const QPixmap composed = qvx_qt_composePixmaps({qvx_qt_flag(0, 16), qvx_qt_flag(1, 32)});
    EXPECT_EQ(composed.height(), 16);
    // Only a lower bound, so the exact width of the composed picture is left open.
    EXPECT_GE(composed.width(), 52);
}

// A sheet of every picture, to be looked at after a change of the drawings.
TEST(Pictures, DrawTheIconSheet) {
    // Room for a picture of 32 pixels with 2 pixels free on each side.
    constexpr int cell = 36;
    constexpr int columns = 20;
    QList<QPixmap> pictures;
    for (const int id : program_ids) {
        pictures << qvx_qt_pixmap(id, 32);
    }
    for (const auto& [first, last] : command_groups) {
        for (int id = first; id <= last; ++id) {
            pictures << qvx_qt_pixmap(id, 16);
        }
    }
    for (const int language : flag_languages) {
        pictures << qvx_qt_flag(language, 32);
    }
    // Rounds up, so a last row that is only partly filled still counts: 284 pictures in 20 columns
    // need 15 rows, where plain division would give 14 and cut off the last four.
    const int rows = (pictures.size() + columns - 1) / columns;
    // The extra 60 pixels hold the wide picture of id 0, which is 45 high and starts 8 below the
    // last row.
    QImage sheet(columns * cell, rows * cell + 60, QImage::Format_RGB32);
    // The grey of a tool bar, on which the pictures show.
    sheet.fill(QColor(239, 239, 239));
    QPainter painter(&sheet);
    for (int index = 0; index < pictures.size(); ++index) {
        // Fills row by row: index 25 goes to column 5 of row 1, at (182, 38).
        painter.drawPixmap((index % columns) * cell + 2, (index / columns) * cell + 2, pictures[index]);
    }
    painter.drawPixmap(8, rows * cell + 8, qvx_qt_pixmap(0, 256));
    // The painter lets go of the sheet before it is saved.
    painter.end();
    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.save(folder + "/icon_sheet.png"));
}

}  // namespace
