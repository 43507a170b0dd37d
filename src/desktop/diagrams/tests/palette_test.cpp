/*
 * Exercises the colour and pen-width palettes kept in an ini profile at three levels: the numbered
 * tables, one named palette in tColorInfo, and the whole collection in CAllColorInfo. A case puts
 * texts into the profile and reads them through these calls, or saves through them and checks the
 * stored texts, twice with a separate Python process. A palette text holds a name, hex colours,
 * widths and a pen style, parted by double commas, with single commas inside a part. The cases
 * share one profile file, deleted before each of them, so two runs with the same XDG_CONFIG_HOME
 * must not overlap.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/t/resources.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <vector>

#include "qvx/g/color_info.h"

namespace {

/// The profile file the palettes are kept in.
QString profile_file() {
    // This must be the same path the profile functions write to, since the cases delete the file,
    // write it raw and check that it is absent. With XDG_CONFIG_HOME unset the path would begin at
    // the root folder.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini");
}

/// Each case starts with no stored palettes.
class Palettes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The result is ignored because remove also answers false when there is no file, which is
        // a normal start.
        QFile::remove(profile_file());
    }
    static void store(const char* key, const QString& text) {
        // The text goes over as a bare pointer without a length, so it can't carry zero
        // characters; a case that needs them writes the file itself. The pointer stays valid
        // because text outlives the call.
        WriteQuorvexProfileString("ColorBundles", key, reinterpret_cast<const unsigned short*>(text.utf16()));
    }
    static QString stored(const char* key) {
        // This default is an empty text, so a key that is missing and a key stored empty look the
        // same to the caller.
        static const unsigned short none[] = {0};
        return GetQuorvexProfileString("ColorBundles", key, none).GetQString();
    }
};

TEST_F(Palettes, ReadsNumberedPalettesFromTheirDefaultsAndStoredTexts) {
    std::array<int, 16> by_zero{}, by_three{};
    // There is one width table, and its number is 3. Reading widths under 0 gives that same table,
    // which the comparison of the two arrays proves.
    EXPECT_EQ(QvxGetWidthPalette(0, by_zero.data()), 16);
    EXPECT_EQ(QvxGetWidthPalette(3, by_three.data()), 16);
    EXPECT_EQ(by_zero, by_three);
    EXPECT_EQ(by_three[1], 6);

    std::array<unsigned long, 16> colours{};
    EXPECT_EQ(QvxGetColorPaletteDefault(2, colours.data()), 16);
    EXPECT_EQ(colours[4], 0xFF0000u);

    std::array<unsigned long, 16> blue;
    blue.fill(0x0000FF);
    EXPECT_EQ(QvxSetColorPalette(1, blue.data()), 1);
    std::array<unsigned long, 16> read{};
    EXPECT_EQ(QvxGetColorPalette(1, read.data()), 16);
    EXPECT_EQ(read, blue);
    // Colours are stored as lower-case hex without leading zeros, so 0x0000FF becomes "ff". Number
    // 1 is kept under the key ScreenBlack.
    EXPECT_EQ(stored("ScreenBlack"), "ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff");

    std::array<int, 16> widths{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 160};
    EXPECT_EQ(QvxSetWidthPalette(3, widths.data()), 1);
    // Widths are padded with blanks to three characters, so 1 becomes two blanks and a 1, while
    // 160 fills its place.
    EXPECT_EQ(stored("PrinterBlackWhite"), "  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,160");
    // Number 1 reads back the widths just set under 3, so reading accepts a colour table's number
    // where setting does not.
    EXPECT_EQ(QvxGetWidthPalette(1, by_zero.data()), 16);
    EXPECT_EQ(by_zero, widths);
}

TEST_F(Palettes, AnswersNothingForANumberedPaletteOutsideZeroToThree) {
    std::array<unsigned long, 16> colours{};
    // The fill value 7 shows whether a refused call wrote into the caller's array.
    colours.fill(7);
    EXPECT_EQ(QvxGetColorPalette(4, colours.data()), 0);
    EXPECT_EQ(QvxSetColorPalette(-1, colours.data()), 0);
    EXPECT_EQ(colours[0], 7u);
    // A refused call must not create the profile either.
    EXPECT_FALSE(QFile::exists(profile_file()));
}

// A colour text stored as the width table, or widths as a colour table, would be read back as the other kind.
TEST_F(Palettes, KeepsColourAndWidthTablesToTheirOwnKind) {
    std::array<unsigned long, 16> screen{}, after{};
    ASSERT_EQ(QvxGetColorPalette(0, screen.data()), 16);
    std::array<int, 16> widths{};
    widths.fill(9);
    for (const int colour_table : {0, 1, 2}) {
        SCOPED_TRACE(colour_table);
        // Setting widths, or asking for default widths, works only for number 3. Plain reading is
        // more lenient, as the case on numbered palettes shows for 0 and 1.
        EXPECT_EQ(QvxSetWidthPalette(colour_table, widths.data()), 0);
        std::array<int, 16> read{};
        read.fill(-7);
        EXPECT_EQ(QvxGetWidthPaletteDefault(colour_table, read.data()), 0);
        EXPECT_EQ(read[0], -7);
    }
    std::array<unsigned long, 16> red;
    red.fill(0xFF0000);
    EXPECT_EQ(QvxSetColorPalette(3, red.data()), 0);
    // The array is refilled so that both refused reads of table 3 as colours can be seen to leave
    // it alone; it is then reused for the real comparison.
    after.fill(7);
    EXPECT_EQ(QvxGetColorPalette(3, after.data()), 0);
    EXPECT_EQ(QvxGetColorPaletteDefault(3, after.data()), 0);
    EXPECT_EQ(after[0], 7u);
    EXPECT_FALSE(QFile::exists(profile_file())) << "nothing stored";

    ASSERT_EQ(QvxGetColorPalette(0, after.data()), 16);
    EXPECT_EQ(after, screen);
    std::array<int, 16> stored_widths{};
    ASSERT_EQ(QvxGetWidthPalette(3, stored_widths.data()), 16);
    EXPECT_EQ(stored_widths[1], 6) << "the default width table";
}

// A value damaged in the profile, one that is no number or that no colour word or width holds, is skipped: its
// entry keeps what the caller had there, and the values after it are read. An empty place ends the values.
TEST_F(Palettes, SkipsDamagedValuesAndReadsTheValuesAfterThem) {
    // Marks an entry the reader left untouched. It must not occur as a good value in the cases
    // below, because the expected count is taken from the entries that differ from it.
    constexpr int kept = -7;
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, and -2147483649 is one below
    // the smallest int; both must be skipped, while the two int limits themselves are read. Blanks
    // around a number and a leading plus are accepted, but "2x" is refused whole, not read as 2.
    // The smallest int is written as -2147483647 - 1 because 2147483648 is no int literal.
    const struct {
        const char* widths;
        std::vector<int> read;
    } width_cases[] = {{"5,4294967297,7", {5, kept, 7}},
                       {"5,-2147483649,7", {5, kept, 7}},
                       {"99999999999,1", {kept, 1}},
                       {"5,2147483647,-2147483648,8", {5, 2147483647, -2147483647 - 1, 8}},
                       {" 5, +6,7 ,8", {5, 6, 7, 8}},
                       {"-5, 99999999999, nan, 4,zz,6,2x,3", {-5, kept, kept, 4, kept, 6, kept, 3}},
                       {"1,,3", {1}},
                       {"1, ,3", {1}}};
    for (const auto& c : width_cases) {
        SCOPED_TRACE(c.widths);
        store("PrinterBlackWhite", QString::fromLatin1(c.widths));
        std::array<int, 16> widths;
        widths.fill(kept);
        // The call answers how many values it took, not how far it got: "5,4294967297,7" gives 2,
        // although the 7 lands in the third entry.
        const auto taken = std::count_if(c.read.begin(), c.read.end(), [](int w) { return w != kept; });
        EXPECT_EQ(QvxGetWidthPalette(3, widths.data()), taken);
        std::vector<int> expected = c.read;
        // Entries beyond the end of the text must also keep the caller's value, so the expectation
        // is filled up to 16 with the marker.
        expected.resize(16, kept);
        EXPECT_EQ(std::vector<int>(widths.begin(), widths.end()), expected);

        // The same widths go through the palette text parser as its third part. With "1,,3" the
        // double comma ends the widths, so the 3 falls into the pen style part and only the first
        // width is set.
        const tColorInfo named(QStringLiteral("Named,,ff,,") + QString::fromLatin1(c.widths));
        for (int i = 0; i < 16; ++i) {
            // A new tColorInfo starts with widths of 0, so a skipped entry shows 0 here instead of
            // the marker.
            const int want = expected[static_cast<std::size_t>(i)];
            EXPECT_EQ(named.getWidth(i), want == kept ? 0 : want) << i;
        }
    }

    // The limit is 32 bits even where unsigned long has 64: ffffffff is read and 1ffffffff is
    // skipped. A minus sign is refused rather than wrapped round to a large number, and a 0x
    // prefix is allowed.
    const struct {
        const char* colours;
        std::vector<unsigned long> read;
    } colour_cases[] = {{"ff,1ffffffff,ff", {0xff, 7, 0xff}},
                        {"ff,-1,ff", {0xff, 7, 0xff}},
                        {"0,ffffffff,zz,123456", {0, 0xffffffff, 7, 0x123456}},
                        {"ffffffff,0xff00,ff", {0xffffffff, 0xff00, 0xff}}};
    for (const auto& c : colour_cases) {
        SCOPED_TRACE(c.colours);
        store("ScreenWhite", QString::fromLatin1(c.colours));
        std::array<unsigned long, 16> colours;
        colours.fill(7);
        QvxGetColorPalette(0, colours.data());
        std::vector<unsigned long> expected = c.read;
        expected.resize(16, 7);
        EXPECT_EQ(std::vector<unsigned long>(colours.begin(), colours.end()), expected);
    }

    // In a palette text each part is read on its own past a damaged value.
    const tColorInfo named(QStringLiteral("Damaged,,ff,zz,00ff00,,5,nan,7,,2"));
    EXPECT_EQ(named.getName().GetQString(), "Damaged");
    // The damaged "zz" leaves the 0 of a new palette but still uses up its place, so 00ff00 stays
    // at entry 2.
    EXPECT_EQ(named.getColor(1), 0u);
    EXPECT_EQ(named.getColor(2), 0x00ff00u);
    EXPECT_EQ(named.getColor(3), 0u);
    EXPECT_EQ(named.getWidth(0), 5);
    EXPECT_EQ(named.getWidth(1), 0);
    EXPECT_EQ(named.getWidth(2), 7);
    EXPECT_EQ(named.getWidth(3), 0);
    EXPECT_EQ(named.getPenStyle(), PenStyleGeometric);
}

// Widths are written in three characters at least; wider ones must read back whole.
TEST_F(Palettes, ReadsBackWidthsWiderThanThreeCharacters) {
    for (const int width : {1000, 123456, -100, -5, 0}) {
        SCOPED_TRACE(width);
        std::array<int, 16> widths{};
        widths.fill(width);
        // The last width differs from the rest so that a shortened text shows. Fifteen times
        // 123456 with commas and a padded 1 take 108 characters, where sixteen widths of three
        // characters take 63.
        widths[15] = 1;
        ASSERT_EQ(QvxSetWidthPalette(3, widths.data()), 1);
        std::array<int, 16> read{};
        EXPECT_EQ(QvxGetWidthPalette(3, read.data()), 16);
        EXPECT_EQ(read, widths);

        tColorInfo named;
        named.setName(QStringLiteral("Wide"));
        for (int i = 0; i < 16; ++i)
            named.setWidth(i, widths[static_cast<std::size_t>(i)]);
        QVX_T_String text;
        named.WriteProfileStringW(text);
        // The second round trip goes through a palette text, where the widths are followed by the
        // pen style and must not run into it.
        const tColorInfo back(text);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(back.getWidth(i), named.getWidth(i)) << i;
    }
}

TEST_F(Palettes, ReadsPaletteTextsAsFarAsTheyParse) {
    // The constructor takes no name from a text without a double comma. A bare name stored under a
    // user key is different: loading the profile keeps it, as the case on saving shows.
    tColorInfo bare(QStringLiteral("JustAName"));
    EXPECT_TRUE(bare.getName().IsEmpty());

    tColorInfo one(QStringLiteral("One,,FFFFFF"));
    EXPECT_EQ(one.getName().GetQString(), "One");
    EXPECT_EQ(one.getColor(0), 0xFFFFFFu);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(one.getColor(i), 0u);

    tColorInfo palette;
    palette.setName(QStringLiteral("Kept"));
    palette.setWidth(3, 9);
    palette.setColor(5, 0x123456);
    // The single comma here doesn't end a name, so the text is refused and the palette keeps the
    // name it had.
    palette.ReadProfileString(QStringLiteral("no separator,FFFFFF"));
    EXPECT_EQ(palette.getName().GetQString(), "Kept");
    // Reading into a palette in use overwrites only what the text holds. Colours 0 and 1 change,
    // while colour 5, width 3 and the pen style stay from before.
    palette.ReadProfileString(QStringLiteral("Two,,FFFFFF,0"));
    EXPECT_EQ(palette.getName().GetQString(), "Two");
    EXPECT_EQ(palette.getColor(0), 0xFFFFFFu);
    EXPECT_EQ(palette.getColor(1), 0u);
    EXPECT_EQ(palette.getColor(5), 0x123456u);
    EXPECT_EQ(palette.getWidth(3), 9);
    EXPECT_EQ(palette.getPenStyle(), PenStyleCosmetic);

    struct Case {
        const char* pen_text;
        penstyles read;
    };
    // The pen styles are stored as 0 for system, 1 for cosmetic and 2 for geometric. A number
    // outside these leaves the cosmetic style a new palette starts with.
    for (const Case& c : {Case{"7", PenStyleCosmetic}, Case{"-1", PenStyleCosmetic}, Case{"2", PenStyleGeometric},
                          Case{"0", PenStyleSystem}}) {
        SCOPED_TRACE(c.pen_text);
        tColorInfo styled(QStringLiteral("P,,0,,1,,") + c.pen_text);
        EXPECT_EQ(styled.getPenStyle(), c.read);
    }
}

TEST_F(Palettes, ReadsBackAWrittenTextWithAnyName) {
    for (const QString& name : {QStringLiteral("Plain"), QStringLiteral("Grün für Ölpläne ☀")}) {
        SCOPED_TRACE(name.toStdString());
        tColorInfo palette;
        palette.setName(name);
        for (int i = 0; i < 16; ++i) {
            // The factor gives the three colour bytes different values, so swapped bytes would
            // show. The largest, 15 times 3 or 45, still fits in its byte, so nothing carries
            // over.
            palette.setColor(i, 0x010203u * static_cast<unsigned>(i));
            palette.setWidth(i, 10 * i);
        }
        palette.setPenStyle(PenStyleGeometric);
        QVX_T_String text;
        palette.WriteProfileStringW(text);
        tColorInfo read(text);
        EXPECT_EQ(read.getName().GetQString(), name);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(read.getColor(i), palette.getColor(i));
            EXPECT_EQ(read.getWidth(i), palette.getWidth(i));
        }
        EXPECT_EQ(read.getPenStyle(), PenStyleGeometric);
    }
    tColorInfo first;
    first.setName(QStringLiteral("F"));
    QVX_T_String text;
    first.WriteProfileStringW(text);
    // This pins the whole stored form of an otherwise untouched palette: name, sixteen colours,
    // sixteen padded widths and the cosmetic style as 1.
    EXPECT_EQ(text.GetQString(), "F,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,"
                                 "  0,  0,  0,  0,,1");
}

TEST_F(Palettes, LoadsTheStoredUserPalettesAndTheBuiltInOnes) {
    // The count is the highest number looked at, not how many palettes exist. UserDef1 is missing
    // and is passed over, UserDef2 is loaded, and UserDef3 lies beyond the count.
    store("UserDefines", QStringLiteral("2"));
    store("UserDef2", QStringLiteral("Mine,,FF,,2"));
    store("UserDef3", QStringLiteral("Beyond the count,,FF"));
    CAllColorInfo all;
    EXPECT_EQ(all.readAllPalettes(), 1);
    // One user palette and the five built-in ones.
    ASSERT_EQ(all.size(), 6u);
    const tColorInfo& mine = *all.at(QStringLiteral("Mine"));
    EXPECT_TRUE(mine.isUserdefined());
    EXPECT_EQ(mine.getProfileName().GetQString(), "UserDef2");
    EXPECT_EQ(mine.getWidth(0), 2);
    const tColorInfo& white = *all.at(QStringLiteral("ScreenWhite_Default"));
    EXPECT_FALSE(white.isUserdefined());
    EXPECT_EQ(white.getColor(5), 0x00A0B7u);
    EXPECT_EQ(white.getWidth(0), 30);
    EXPECT_EQ(white.getWidth(15), 1);
    EXPECT_EQ(all.at(QStringLiteral("ColorToThickness_Default"))->getWidth(5), 10);
}

// A save of the palettes writes back every stored text as it was read: a value holding zero bytes was cut at the
// first one, and a user palette stored as a bare name lost the name.
TEST_F(Palettes, ASaveLosesNothingOfTheStoredTexts) {
    // Opening a file for writing doesn't create its folder, and no profile call has run in this
    // case that might have done so.
    QDir().mkpath(QFileInfo(profile_file()).absolutePath());
    QFile file(profile_file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    static const char zeros_line[] = "ScreenWhite=ff,\0\0\0\0\0,ee\n";
    static const char printed_line[] = "PrinterColor_Default=Printed,,ff,\0,ee\n";
    // The length is given, less the closing zero of the literal, because a QByteArray made from
    // the pointer alone would end at the first zero byte.
    const QByteArray zeros(zeros_line, sizeof zeros_line - 1);
    file.write("[ColorBundles]\n" + zeros + QByteArray(printed_line, sizeof printed_line - 1) +
               "UserDefines=2\nUserDef1=Mine\nUserDef2=Yours,,ff\n");
    file.close();

    std::array<unsigned long, 16> colours;
    colours.fill(7);
    QvxGetColorPalette(0, colours.data());
    // A place holding only zero bytes counts as a damaged value, not as an empty place, so it
    // doesn't end the values and ee still reaches entry 2.
    EXPECT_EQ(colours[2], 0xeeu);
    CAllColorInfo all;
    all.readAllPalettes();
    ASSERT_EQ(all.count(QStringLiteral("Mine")), 1u);
    EXPECT_TRUE(all.at(QStringLiteral("Mine"))->isUserdefined());
    tColorInfo found;
    found.setName(QStringLiteral("Mine"));
    EXPECT_TRUE(found.QvxGetPalette());
    EXPECT_EQ(found.getProfileName().GetQString(), "UserDef1");
    // A text stored under a built-in key may carry another name, and the collection then lists the
    // palette under that name.
    EXPECT_EQ(all.at(QStringLiteral("Printed"))->getColor(2), 0xeeu);

    EXPECT_EQ(all.writeAllPalettes(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The numbered table is no member of the collection, so saving the collection must leave its
    // line alone byte for byte.
    EXPECT_TRUE(file.readAll().contains(zeros)) << "kept as it stands";
    EXPECT_TRUE(stored("UserDef1").startsWith("Mine,,"));
    EXPECT_TRUE(stored("UserDef2").startsWith("Yours,,ff,"));
    // The palette goes back to the key it came from, not to one made from its name. Its damaged
    // second colour is now written as 0.
    EXPECT_TRUE(stored("PrinterColor_Default").startsWith("Printed,,ff,0,ee,"));
}

TEST_F(Palettes, LetsABuiltInPaletteReplaceAUserPaletteOfItsName) {
    store("UserDefines", QStringLiteral("1"));
    store("UserDef1", QStringLiteral("PrinterColor_Default,,123456"));
    CAllColorInfo all;
    all.readAllPalettes();
    // The collection holds one palette for a name, so the user palette adds nothing to the five
    // built-in ones. The built-in default colour below shows which one stayed.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_FALSE(all.at(QStringLiteral("PrinterColor_Default"))->isUserdefined());
    EXPECT_EQ(all.at(QStringLiteral("PrinterColor_Default"))->getColor(0), 0xFFFFFFu);
}

TEST_F(Palettes, RenumbersUserPalettesByNameOnSave) {
    CAllColorInfo all;
    // B is put in before A on purpose: the numbers given on saving follow the order of the names,
    // not the order of putting.
    all.put(new tColorInfo(QStringLiteral("B,,2")));
    all.put(new tColorInfo(QStringLiteral("A,,1")));
    auto* built_in = new tColorInfo(QStringLiteral("ScreenBlack_Default,,ABCDEF"));
    // A new palette counts as user-defined and would be saved under a UserDef number. Clearing the
    // mark and setting the profile name sends it to its own key.
    built_in->setUserdefined(false);
    built_in->setProfileName(QStringLiteral("ScreenBlack_Default"));
    all.put(built_in);
    store("UserDef3", QStringLiteral("Old,,1"));
    EXPECT_EQ(all.writeAllPalettes(), 1);
    EXPECT_TRUE(stored("UserDef1").startsWith("A,,1,0,"));
    EXPECT_TRUE(stored("UserDef2").startsWith("B,,2,0,"));
    EXPECT_EQ(stored("UserDefines"), "2");
    EXPECT_EQ(stored("UserDef3"), "Old,,1") << "left behind, but no longer read";
    EXPECT_TRUE(stored("ScreenBlack_Default").startsWith("ScreenBlack_Default,,abcdef,"));

    CAllColorInfo read;
    read.readAllPalettes();
    EXPECT_EQ(read.size(), 7u) << "A, B and the five built-in palettes";
    EXPECT_EQ(read.count(QStringLiteral("Old")), 0u);
    EXPECT_EQ(read.at(QStringLiteral("ScreenBlack_Default"))->getColor(0), 0xABCDEFu);
}

// A damaged count of user palettes, far beyond the keys stored, is read only as far as keys are stored: the
// palettes load, and a name that none has falls back, without a profile read for each number up to the count.
TEST_F(Palettes, ReadsADamagedCountOfUserPalettesOnlyAsFarAsTheirKeys) {
    store("UserDefines", QStringLiteral("2000000000"));
    store("UserDef1", QStringLiteral("Mine,,FF"));
    // UserDef2 is missing, so reading must go past the gap and not stop at the first key that
    // isn't there.
    store("UserDef3", QStringLiteral("After a gap,,FF"));
    CAllColorInfo all;
    EXPECT_EQ(all.readAllPalettes(), 1);
    EXPECT_EQ(all.size(), 7u);
    EXPECT_EQ(all.count(QStringLiteral("After a gap")), 1u);
    tColorInfo unknown;
    unknown.setName(QStringLiteral("Nowhere"));
    EXPECT_FALSE(unknown.QvxGetPalette());
}

// A count that is no usable number, too long for one, written with an exponent, empty or lost, still loads the
// palettes stored: saving what was loaded would otherwise drop them.
TEST_F(Palettes, ReadsTheStoredUserPalettesWhateverTheirCountReads) {
    // The null pointer stands for no count at all; the cast gives the list one element type. The
    // long number has twenty digits and exceeds even 64 bits.
    for (const char* count : {"-5", "99999999999999999999", "1e9", "two", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(count ? count : "no count");
        // SetUp runs once for the whole case, so each pass of the loop has to clear the profile
        // itself.
        QFile::remove(profile_file());
        if (count)
            store("UserDefines", QString::fromLatin1(count));
        store("UserDef1", QStringLiteral("Mine,,FF"));
        store("UserDef2", QStringLiteral("Yours,,FF"));
        CAllColorInfo all;
        all.readAllPalettes();
        EXPECT_EQ(all.count(QStringLiteral("Mine")), 1u);
        EXPECT_EQ(all.count(QStringLiteral("Yours")), 1u);
        tColorInfo mine;
        // The lookup asks for the second palette, to show that it too goes on past UserDef1 when
        // the count is unusable.
        mine.setName(QStringLiteral("Yours"));
        EXPECT_TRUE(mine.QvxGetPalette());
    }
}

TEST_F(Palettes, FindsAPaletteByItsNameOrFallsBackToScreenWhite) {
    store("UserDefines", QStringLiteral("2"));
    store("UserDef1", QStringLiteral("Other,,1"));
    store("UserDef2", QStringLiteral("Wanted,,7,,4"));
    tColorInfo wanted;
    wanted.setName(QStringLiteral("Wanted"));
    // The mark is cleared first so that finding it set afterwards proves the lookup set it.
    wanted.setUserdefined(false);
    EXPECT_TRUE(wanted.QvxGetPalette());
    EXPECT_TRUE(wanted.isUserdefined());
    EXPECT_EQ(wanted.getProfileName().GetQString(), "UserDef2");
    EXPECT_EQ(wanted.getColor(0), 7u);

    tColorInfo built_in;
    built_in.setName(QStringLiteral("PrinterBlackWhite_Default"));
    EXPECT_TRUE(built_in.QvxGetPalette());
    EXPECT_FALSE(built_in.isUserdefined());
    // The named palette has its own widths: 5 here, where the numbered default table has 6 in the
    // same entry.
    EXPECT_EQ(built_in.getWidth(1), 5);

    tColorInfo unknown;
    unknown.setName(QStringLiteral("Nowhere"));
    // A failed lookup still changes the palette: it becomes ScreenWhite_Default, name and key
    // included. A caller who needs the name it asked for must keep a copy.
    EXPECT_FALSE(unknown.QvxGetPalette());
    EXPECT_EQ(unknown.getName().GetQString(), "ScreenWhite_Default");
    EXPECT_EQ(unknown.getProfileName().GetQString(), "ScreenWhite_Default");
    EXPECT_EQ(unknown.getColor(2), 0x0000FFu);
}

TEST_F(Palettes, ReadsTheStoredTextUnderTheProfileName) {
    tColorInfo palette;
    palette.setProfileName(QStringLiteral("UserDef1"));
    // The default is used only while nothing is stored under the key. Once a text is stored,
    // GetProfileStringW prefers it, and ReadDefaultProfileString goes back to the default
    // regardless.
    palette.setDefault(QStringLiteral("Default,,11"));
    palette.GetProfileStringW();
    EXPECT_EQ(palette.getName().GetQString(), "Default");
    store("UserDef1", QStringLiteral("Stored,,22"));
    palette.GetProfileStringW();
    EXPECT_EQ(palette.getColor(0), 0x22u);
    palette.ReadDefaultProfileString();
    EXPECT_EQ(palette.getColor(0), 0x11u);
}

TEST_F(Palettes, CopiesCollectionsWithTheirOwnPalettes) {
    CAllColorInfo all;
    all.RemoveAll();
    EXPECT_TRUE(all.empty());
    all.put(new tColorInfo(QStringLiteral("A,,1")));
    CAllColorInfo copy(all);
    // If both collections shared one palette object, this change would also show in the first,
    // whose colour must stay 1.
    copy.at(QStringLiteral("A"))->setColor(0, 2);
    EXPECT_EQ(all.at(QStringLiteral("A"))->getColor(0), 1u);
    EXPECT_NE(copy.at(QStringLiteral("A")), all.at(QStringLiteral("A")));
    all = copy;
    EXPECT_EQ(all.at(QStringLiteral("A"))->getColor(0), 2u);
}

TEST_F(Palettes, StoresTextsThatAnIniReaderReadsAsTheyAre) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 is part of the set-up";
    CAllColorInfo all;
    all.put(new tColorInfo(QStringLiteral("Grün,,FF,,3,,2")));
    all.writeAllPalettes();
    QProcess reader;
    // The parser normally lower-cases keys, so optionxform is replaced to find UserDef1 as
    // written. The raw parser leaves percent signs alone, and writing bytes to the output keeps
    // the name free of the console's encoding.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import configparser,sys\n"
                                         "c=configparser.RawConfigParser()\n"
                                         "c.optionxform=str\n"
                                         "c.read(sys.argv[1],encoding='utf-8')\n"
                                         "sys.stdout.buffer.write(c['ColorBundles']['UserDef1'].encode())"),
                          profile_file()});
    ASSERT_TRUE(qvx::testing::finishes(reader, "python reading the profile"));
    QVX_T_String text;
    all.at(QStringLiteral("Grün"))->WriteProfileStringW(text);
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), text.GetQString());
}

/// A collection of `count` user palettes named `prefix` and a number.
CAllColorInfo user_palettes(const QString& prefix, int count) {
    CAllColorInfo all;
    // The number is padded to three digits so that order by name equals order by number. The first
    // letter of the name tells the reader script which collection a palette belongs to.
    for (int i = 1; i <= count; ++i)
        all.put(new tColorInfo(QStringLiteral("%1%2,,1,,2,,1").arg(prefix).arg(i, 3, 10, QLatin1Char('0'))));
    return all;
}

TEST_F(Palettes, StoresACollectionSoThatAnotherProgramFindsItWhole) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 is part of the set-up";
    // The sizes differ so that a mix shows. After eight are saved over twelve, UserDef9 to
    // UserDef12 still hold A palettes, which is right only as long as the count says 8.
    CAllColorInfo twelve = user_palettes(QStringLiteral("A"), 12), eight = user_palettes(QStringLiteral("B"), 8);
    // The profile must exist before the reader starts, since the script opens it without handling
    // a missing file.
    twelve.writeAllPalettes();
    const QString stop = QDir::temp().filePath(QStringLiteral("palettes-stop-%1").arg(QCoreApplication::applicationPid()));
    // A stop file left by an earlier run with the same process number would end the reader before
    // its first reading.
    QFile::remove(stop);
    // Reads the profile over and over, counting the readings whose user palettes come from both collections.
    QProcess reader;
    // The script collects the first letters of the palettes up to the count. A missing key adds an
    // empty text, so count 12 with only eight keys is mixed as well as A beside B.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import os,sys\n"
                                         "path,stop=sys.argv[1:3]\n"
                                         "reads=mixed=0\n"
                                         "print('ready',flush=True)\n"
                                         "while not os.path.exists(stop):\n"
                                         "  lines=open(path,encoding='utf-8').read().splitlines()\n"
                                         "  v=dict(l.split('=',1) for l in lines if '=' in l)\n"
                                         "  if 'UserDefines' not in v: continue\n"
                                         "  n=int(v['UserDefines'])\n"
                                         "  reads+=1\n"
                                         "  mixed+=len({v.get('UserDef%d'%i,'')[:1] for i in range(1,n+1)})!=1\n"
                                         "print(reads,mixed)"),
                          profile_file(), stop});
    // Waiting for the "ready" line makes sure the script is running before the saves begin;
    // otherwise they could be over before it reads anything. The line is then taken off so that
    // only the two numbers remain.
    ASSERT_TRUE(reader.waitForReadyRead(60000)) << reader.readAllStandardError().toStdString();
    reader.readLine();
    for (int round = 0; round < 10; ++round) {
        EXPECT_EQ(eight.writeAllPalettes(), 1);
        EXPECT_EQ(twelve.writeAllPalettes(), 1);
    }
    // The empty file is the signal to stop; it may be removed only after the reader has ended, or
    // the script could miss it.
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(qvx::testing::finishes(reader, "python reading the profile"));
    QFile::remove(stop);
    const QStringList counts = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char(' '));
    ASSERT_EQ(counts.size(), 2) << reader.readAllStandardError().toStdString();
    // Without at least one reading, the zero for mixed readings below would prove nothing.
    EXPECT_GT(counts[0].toInt(), 0);
    EXPECT_EQ(counts[1].trimmed().toInt(), 0) << "readings of a profile half written";
}

}  // namespace
