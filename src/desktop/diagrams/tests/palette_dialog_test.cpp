/*
 * Drives the numbered and the named palette dialogs through real mouse and key events and checks
 * what they show, hand back and store. A test may first put palettes into the profile, then builds
 * a dialog, edits a row and presses a button, and afterwards reads the profile through a separate
 * Python process or a freshly filled CAllColorInfo, so that the dialog's own memory cannot vouch
 * for itself. The tests share one profile file, which the fixture removes before each of them.
 * Controls are found by numeric object names: "1" is OK, "2" Cancel, "1003" the defaults button.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/t/resources.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/named_palette_dialog.h"
#include "dialogs/numbered_palette_dialog.h"
#include "dialogs/palette_field.h"
#include "qvx/g/color_info.h"

using qvx::g::PaletteField;

namespace {

// The folder comes from the environment alone, and the fixture deletes this file before each test.
// XDG_CONFIG_HOME therefore has to name a folder kept for tests, or a real user's profile is lost.
QString profile_file() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini");
}

/// The value of `key` in the profile's "ColorBundles" as a plain INI reader reads it; empty where it holds none.
QString read_by_ini_reader(const QString& key) {
    // Qt's own settings classes are left out on purpose of the check: optionxform=str keeps the
    // case of keys, which configparser would otherwise lower, and the raw parser leaves "%" in
    // values alone. The value leaves Python as UTF-8 bytes, so the locale's encoding has no say in
    // it. Blanks around a value are trimmed, which expected texts have to allow for.
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.RawConfigParser()\n"
                                 "c.optionxform=str\n"
                                 "c.read(sys.argv[1],encoding='utf-8')\n"
                                 "sys.stdout.buffer.write(c['ColorBundles'].get(sys.argv[2],'').encode())"),
                  profile_file(), key});
    EXPECT_TRUE(qvx::testing::finishes(reader, "python reading the profile"));
    return QString::fromUtf8(reader.readAllStandardOutput());
}

/// Another program's edit of the profile: every match of `pattern` replaced by `replacement` (Python's re.sub).
void edit_by_other_program(const QString& pattern, const QString& replacement) {
    // With re.M the pattern's ^ and $ match at line ends, so one line can be aimed at. A pattern
    // that matches nothing leaves the text as it was without an error; callers therefore read the
    // value back before they rely on the edit. A backslash followed by n in `replacement` becomes
    // a line break, which lets one edit add several lines.
    QProcess editor;
    editor.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                 {QStringLiteral("-c"),
                  QStringLiteral("import re,sys\n"
                                 "t=open(sys.argv[1],encoding='utf-8').read()\n"
                                 "t=re.sub(sys.argv[2],sys.argv[3],t,flags=re.M)\n"
                                 "open(sys.argv[1],'w',encoding='utf-8').write(t)"),
                  profile_file(), pattern, replacement});
    EXPECT_TRUE(qvx::testing::finishes(editor, "python editing the profile"));
}

/// The centre of row `row` in a field.
QPoint row_centre(const PaletteField& field, int row) {
    // Mirrors the field's layout: a margin of 7 pixels above and below, and 15 rows sharing the
    // rest. A field 164 high has rows of (164 - 14) / 15 = 10 pixels, so row 0 is hit at y = 12
    // and row 14 at y = 152. If the layout changes, this has to change with it, or the clicks land
    // on other rows.
    const double row_height = (field.height() - 14) / 15.0;
    return {field.width() / 2, static_cast<int>(7 + (row + 0.5) * row_height)};
}

/// Runs `call`, answering the modal dialog of type `Dialog` that it opens with `answer`; fails at the caller's line
/// when none opens.
template <typename Dialog>
void answering(const std::function<void(Dialog&)>& answer, const std::function<void()>& call,
               qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // Has to exist before `call` runs: a modal dialog keeps `call` from returning until it is
    // closed, so the answer must already be waiting. `Dialog` is named explicitly by callers,
    // since it cannot be deduced from a lambda.
    const qvx::testing::ModalAnswer modal(qvx::testing::answer_as(answer), where);
    call();
}

/// Runs `call`, answering the question for a new palette's name with `name`, or cancelling it where `name` is null.
void naming(const char* name, const std::function<void()>& call,
            qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // `where` is handed on, so that a failure is reported at the test's line and not at this one.
    answering<CPalettenName>(
        [name](CPalettenName& ask) {
            // Null and "" are different answers: null cancels the question, while "" is entered
            // and accepted like a name, which lets a test see an empty name refused.
            if (!name)
                return ask.reject();
            ask.findChild<QLineEdit*>("1013")->setText(QString::fromUtf8(name));
            ask.accept();
        },
        call, where);
}

// Gives each test a profile that does not exist yet, so that a file found afterwards was written
// by the test itself. The helpers are static because they need nothing but the dialog they are
// given.
class NumberedPaletteDialog : public ::testing::Test {
  protected:
    void SetUp() override { QFile::remove(profile_file()); }
    // The assertion leaves only this helper when the dialog does not appear; the calling test goes
    // on with its next line.
    static void open(CQvxCntrlDlg& dialog) {
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
    }
    static PaletteField& field(CQvxCntrlDlg& dialog) { return *dialog.findChild<PaletteField*>("1001"); }
    // The pictures are for looking at: no test compares them, and the result of saving is not
    // checked. They go to the folder in QVX_TEST_PICTURES, or to the temporary folder where that
    // is unset.
    static void save_picture(QWidget& widget, const char* name) {
        widget.grab().save(qEnvironmentVariable("QVX_TEST_PICTURES", QDir::tempPath()) + "/" + name);
    }
};

// The two margins are treated differently. The 7 pixels above the rows count as row 0 (y = 0 and
// 6), while those below belong to no row: row 14 covers y = 147 to 156, and 157 already yields
// nothing.
TEST_F(NumberedPaletteDialog, FindsTheRowUnderAPoint) {
    const QSize size(100, 164);  // rows of 10 pixels
    struct Case {
        int y;
        std::optional<int> row;
    };
    for (const Case& c : {Case{0, 0}, Case{6, 0}, Case{16, 0}, Case{17, 1}, Case{156, 14}, Case{157, std::nullopt},
                          Case{163, std::nullopt}, Case{-1, std::nullopt}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(PaletteField::rowAt(size, {50, c.y}), c.row);
    }
    // A point beyond the right edge, x = 101 in a width of 100, has no row even though its y lies
    // within one.
    EXPECT_EQ(PaletteField::rowAt(size, {101, 50}), std::nullopt);
}

// The preview is framed on all four sides: its bottom edge was drawn one pixel below the field.
TEST_F(NumberedPaletteDialog, FramesThePreviewOnAllFourSides) {
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        CQvxCntrlDlg dialog(kind);
        open(dialog);
        // Sizes are taken from the picture and not from the field, because a grabbed picture has
        // more pixels than the widget on a screen with a device pixel ratio above 1.
        const QImage picture = field(dialog).grab().toImage();
        const int right = picture.width() - 1, bottom = picture.height() - 1;
        const QRgb frame = picture.pixel(0, bottom / 2);
        // Guards the three comparisons below: on a field without a frame, the edge and the inside
        // would have one colour and the other sides would match it as well. Column 3 lies inside
        // the frame but still within the margin.
        EXPECT_NE(frame, picture.pixel(3, bottom / 2)) << "the frame stands out of the paper";
        EXPECT_EQ(picture.pixel(right / 2, 0), frame) << "top";
        EXPECT_EQ(picture.pixel(right, bottom / 2), frame) << "right";
        EXPECT_EQ(picture.pixel(right / 2, bottom), frame) << "bottom";
    }
}

// isVisible() is true only for a control whose window is shown too, so each dialog is opened
// before it is asked.
TEST_F(NumberedPaletteDialog, ShowsTheWidthControlsOnlyForTheWidthTable) {
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        CQvxCntrlDlg dialog(kind);
        open(dialog);
        EXPECT_EQ(dialog.findChild<QSlider*>("1005")->isVisible(), kind == 3);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("1006")->isVisible(), kind == 3);
        EXPECT_EQ(dialog.findChild<QComboBox*>("1000")->currentIndex(), kind);
    }
    CQvxCntrlDlg dialog(3);
    open(dialog);
    auto* choice = dialog.findChild<QComboBox*>("1000");
    EXPECT_EQ(choice->itemText(0), "Screen black");
    EXPECT_EQ(choice->itemText(1), "Screen white");
    choice->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // It is emitted by hand so that the dialog reacts as to a real choice.
    emit choice->activated(1);
    EXPECT_FALSE(dialog.findChild<QSlider*>("1005")->isVisible());
}

TEST_F(NumberedPaletteDialog, SelectsARowOnceAndEditsItsWidth) {
    CQvxCntrlDlg dialog(3);
    open(dialog);
    PaletteField& rows = field(dialog);
    QSignalSpy clicks(&rows, &PaletteField::rowClicked);
    QTest::mouseClick(&rows, Qt::LeftButton, {}, row_centre(rows, 14));
    QTest::mouseClick(&rows, Qt::LeftButton, {}, row_centre(rows, 14));
    EXPECT_EQ(clicks.count(), 1) << "the second click on the selected row changes nothing";
    EXPECT_EQ(dialog.selected(), 14);
    auto* slider = dialog.findChild<QSlider*>("1005");
    auto* number = dialog.findChild<QSpinBox*>("1006");
    // 64 is the width that entry 14 has by default. From here on, slider, number field and table
    // have to follow each other in both directions: 100 goes in through the slider and 40 through
    // the number field.
    EXPECT_EQ(slider->value(), 64);
    slider->setValue(100);
    EXPECT_EQ(dialog.width(14), 100);
    EXPECT_EQ(number->value(), 100);
    number->setValue(40);
    EXPECT_EQ(dialog.width(14), 40);
    EXPECT_EQ(slider->value(), 40);
    save_picture(dialog, "numbered_palette_widths.png");

    QTest::mouseClick(&rows, Qt::LeftButton, {}, row_centre(rows, 0));
    slider->setValue(150);
    // The defaults button resets the whole table and not just the selected row: entry 0 goes from
    // 150 back to 1, and entry 14, edited earlier and no longer selected, from 40 back to 64.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1003"), Qt::LeftButton);
    EXPECT_EQ(slider->value(), 1) << "the default width of entry 0";
    EXPECT_EQ(number->value(), 1);
    EXPECT_EQ(dialog.width(14), 64);
}

// The same edit is made twice, first ended with Cancel and then with OK, so the button is the only
// difference between the two halves.
TEST_F(NumberedPaletteDialog, StoresAllPalettesWithOkAndNothingWithCancel) {
    {
        CQvxCntrlDlg dialog(3);
        open(dialog);
        QTest::mouseClick(&field(dialog), Qt::LeftButton, {}, row_centre(field(dialog), 2));
        dialog.findChild<QSlider*>("1005")->setValue(77);
        QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // The fixture removed the profile, so its absence shows that neither opening, editing nor
    // cancelling wrote anything.
    EXPECT_FALSE(QFile::exists(profile_file()));
    CQvxCntrlDlg dialog(3);
    open(dialog);
    QTest::mouseClick(&field(dialog), Qt::LeftButton, {}, row_centre(field(dialog), 2));
    dialog.findChild<QSlider*>("1005")->setValue(77);
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(read_by_ini_reader("PrinterBlackWhite"),
              "1,  6, 77, 16, 21, 26, 31, 36, 41, 46, 51, 56, 64, 64, 64, 64") << "an INI reader trims the value";
    // The dialog was opened on table 3 and this table was never shown, yet it is in the profile:
    // OK stores the other tables along with the edited one.
    EXPECT_EQ(read_by_ini_reader("ScreenWhite"),
              "0,ffffff,ff,ff00,ff640a,ffff,ff00ff,ffff00,2d5ab4,a4a4a4,b900b9,be,be00,ec0000,bebe00,be00be");
}

// OK stores every table, a table left alone here as it is stored then: another copy of the program may have
// changed it meanwhile.
TEST_F(NumberedPaletteDialog, KeepsWhatAnotherCopyStoredInTablesLeftAlone) {
    // Stores table 0 beforehand so that the profile holds a ScreenWhite line: the edit below
    // replaces such a line and would not add one.
    unsigned long colours[16] = {};
    QvxGetColorPaletteDefault(0, colours);
    ASSERT_EQ(QvxSetColorPalette(0, colours), 1);
    CQvxCntrlDlg dialog(3);
    open(dialog);
    QTest::mouseClick(&field(dialog), Qt::LeftButton, {}, row_centre(field(dialog), 2));
    dialog.findChild<QSlider*>("1005")->setValue(77);
    // Differs from the defaults in the last entry only, 123456 in place of be00be. The edit comes
    // after the dialog was opened, so a dialog that wrote back what it read at the start would
    // bring be00be back.
    const QString theirs = QStringLiteral("0,ffffff,ff,ff00,ff640a,ffff,ff00ff,ffff00,2d5ab4,a4a4a4,b900b9,be,be00,"
                                          "ec0000,bebe00,123456");
    edit_by_other_program(QStringLiteral("^ScreenWhite=.*$"), QStringLiteral("ScreenWhite=") + theirs);
    ASSERT_EQ(read_by_ini_reader("ScreenWhite").toStdString(), theirs.toStdString());
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(read_by_ini_reader("ScreenWhite").toStdString(), theirs.toStdString());
    EXPECT_TRUE(read_by_ini_reader("PrinterBlackWhite").startsWith(QStringLiteral("1,  6, 77,")));
}

TEST_F(NumberedPaletteDialog, EditsAColourWithTheColourDialogOnADoubleClick) {
    CQvxCntrlDlg dialog(2);
    open(dialog);
    PaletteField& rows = field(dialog);
    QTest::mouseClick(&rows, Qt::LeftButton, {}, row_centre(rows, 4));
    bool asked = false;
    answering<QColorDialog>(
        [&asked](QColorDialog& colours) {
            // The custom colours belong to QColorDialog as a whole and not to one dialog, hence
            // the static call. Only the result is noted here; it is checked once the dialog has
            // closed, and stays false if this answer never ran.
            asked = colours.currentColor() == QColor(0, 0, 255) && QColorDialog::customColor(4) == QColor(0, 0, 255);
            colours.setCurrentColor(QColor(10, 20, 30));
            colours.accept();
        },
        [&] { QTest::mouseDClick(&rows, Qt::LeftButton, {}, row_centre(rows, 4)); });
    EXPECT_TRUE(asked) << "opened with the entry's colour and the table as custom colours";
    // Colours are numbers with blue in the highest byte: red 10, green 20, blue 30 become 0x1E,
    // 0x14, 0x0A, read from blue down to red. The default blue of this entry is therefore
    // 0xFF0000.
    EXPECT_EQ(dialog.colour(2, 4), 0x1E140Au);
    save_picture(dialog, "numbered_palette_colours.png");
    QTest::mouseClick(dialog.findChild<QPushButton*>("1003"), Qt::LeftButton);
    EXPECT_EQ(dialog.colour(2, 4), 0xFF0000u);
}


// Takes the removal of the profile and the picture helper from its base. Its own open() and
// field() hide those for the numbered dialog, so a test here that needs the base's version has to
// name the base class.
class NamedPaletteDialog : public NumberedPaletteDialog {
  protected:
    static void open(CQvxCntrlDlgEx& dialog) {
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
    }
    static PaletteField& field(CQvxCntrlDlgEx& dialog) { return *dialog.findChild<PaletteField*>("1001"); }
    static void click_row(CQvxCntrlDlgEx& dialog, int row) {
        QTest::mouseClick(&field(dialog), Qt::LeftButton, {}, row_centre(field(dialog), row));
    }
    // Has to run before the dialog is built, since the constructor already reads the palettes. The
    // text is passed as the UTF-16 data of `text`, which stays valid for the length of the call.
    static void store(const char* key, const QString& text) {
        WriteQuorvexProfileString("ColorBundles", key, reinterpret_cast<const unsigned short*>(text.utf16()));
    }
};

// The dialog keeps the pointer to the caller's string and writes the chosen name into it on OK, so
// the string has to outlive the dialog.
TEST_F(NamedPaletteDialog, StartsWithTheFirstPaletteAndHandsBackTheChosenName) {
    QString name = QStringLiteral("No such palette");
    CQvxCntrlDlgEx dialog(&name);
    open(dialog);
    EXPECT_EQ(dialog.findChild<QComboBox*>("1000")->currentIndex(), 0);
    ASSERT_NE(dialog.current(), nullptr);
    EXPECT_EQ(dialog.current()->getName().GetQString(), "ColorToThickness_Default");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("1011")->isEnabled());
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(name, "ColorToThickness_Default") << "written back though nothing changed";
    // "UserDefines" holds the number of user palettes, which are stored as UserDef1, UserDef2 and
    // so on; built-in palettes are stored under their own names and are not counted.
    EXPECT_EQ(read_by_ini_reader("UserDefines"), "0");
    EXPECT_TRUE(read_by_ini_reader("ScreenWhite_Default").startsWith("ScreenWhite_Default,,ffffff,0,ff,ce00,"));

    QString lower = QStringLiteral("screenwhite_default");
    // Never shown: the palette is chosen in the constructor, so current() can be asked at once.
    CQvxCntrlDlgEx by_name(&lower);
    EXPECT_EQ(by_name.current()->getName().GetQString(), "ScreenWhite_Default") << "found regardless of case";
}

// Palettes whose names differ only in case are distinct palettes: the dialog opens on the one the caller names, and on
// the first of them regardless of case where none has that name exactly.
TEST_F(NamedPaletteDialog, StartsWithThePaletteOfTheCallersNameInItsCase) {
    store("UserDefines", QStringLiteral("2"));
    store("UserDef1", QStringLiteral("Wide,,FFFFFF,,30,5,9"));
    store("UserDef2", QStringLiteral("wide,,FFFFFF,,30,5,7"));
    // "wide" has to reach the second palette although the first one matches it when case is
    // ignored; "WIDE" matches neither exactly and so falls to the first, "Wide".
    for (const auto& [given, opened] :
         {std::pair("wide", "wide"), std::pair("Wide", "Wide"), std::pair("WIDE", "Wide")}) {
        SCOPED_TRACE(given);
        QString name = QString::fromLatin1(given);
        CQvxCntrlDlgEx dialog(&name);
        ASSERT_NE(dialog.current(), nullptr);
        EXPECT_EQ(dialog.current()->getName().GetQString().toStdString(), opened);
        EXPECT_EQ(dialog.findChild<QComboBox*>("1000")->currentText().toStdString(), opened);
    }
}

TEST_F(NamedPaletteDialog, StepsTheNumberFieldByFiveWithinItsRange) {
    CQvxCntrlDlgEx dialog(nullptr);
    open(dialog);
    click_row(dialog, 3);
    auto* number = dialog.findChild<CParsedEdit*>("1006");
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // A step that would leave the range 0 to 160 stops at its end instead of being refused: 158 +
    // 5 gives 160 and 2 - 5 gives 0, while 3 + 5 gives 8.
    for (const Case& c : {Case{3, Qt::Key_Up, 8}, Case{158, Qt::Key_Up, 160}, Case{160, Qt::Key_Up, 160},
                          Case{2, Qt::Key_Down, 0}, Case{0, Qt::Key_Down, 0}}) {
        SCOPED_TRACE(c.from);
        number->setValue(c.from);
        QTest::keyClick(number, c.key);
        EXPECT_EQ(number->value(), c.to);
        // The palette has to follow each key at once, without the field losing the focus or OK
        // being pressed.
        EXPECT_EQ(dialog.current()->getWidth(3), c.to);
    }
    QSignalSpy bad(number, &CParsedEdit::badInput);
    // Selecting the old number first makes the typed digits replace it. 9 and 99 are still within
    // the range, and the third digit would make 999. At least one signal is asked for, as the
    // exact number does not matter.
    number->selectAll();
    QTest::keyClicks(number, "999");
    EXPECT_GE(bad.count(), 1);
    EXPECT_LE(number->value(), 160);
}

TEST_F(NamedPaletteDialog, StoresEditedWidthsColoursAndPenStylesWithOk) {
    store("UserDefines", QStringLiteral("1"));
    // A stored palette is its name, an empty field, the colours in hexadecimal, another empty
    // field and the widths. Both lists count from 0, so entry 2 here has colour 0000FF and width
    // 1. The ü checks that names outside ASCII survive storing and reading.
    store("UserDef1", QString::fromUtf8("Grün,,FFFFFF,000000,0000FF,,30,1,1,1"));
    QString name = QString::fromUtf8("Grün");
    CQvxCntrlDlgEx dialog(&name);
    open(dialog);
    ASSERT_EQ(dialog.current()->getName().GetQString(), name);
    click_row(dialog, 2);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("1011")->isEnabled());
    dialog.findChild<QSlider*>("1005")->setValue(45);
    dialog.findChild<QRadioButton*>("1007")->click();
    answering<QColorDialog>(
        [](QColorDialog& colours) {
            colours.setCurrentColor(QColor(1, 2, 3));
            colours.accept();
        },
        [&] { QTest::mouseClick(dialog.findChild<QPushButton*>("1011"), Qt::LeftButton); });
    EXPECT_EQ(dialog.current()->getColor(2), 0x030201u);
    save_picture(dialog, "named_palette.png");
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);

    // Filled from the profile and not from the dialog, so these checks see what was really stored.
    // `stored` refers into it, so it has to live as long as that reference is used.
    CAllColorInfo read;
    read.readAllPalettes();
    const tColorInfo& stored = *read.at(name);
    EXPECT_EQ(stored.getWidth(2), 45);
    EXPECT_EQ(stored.getColor(2), 0x030201u);
    EXPECT_EQ(stored.getPenStyle(), PenStyleGeometric);
    // Closes the circle: the palette read back, turned into text again, has to give exactly the
    // text in the profile, so nothing is lost or altered between the two.
    QVX_T_String text;
    stored.WriteProfileStringW(text);
    EXPECT_EQ(read_by_ini_reader("UserDef1"), text.GetQString());
}

// "Defaults" replaces a user palette only by the new palette the user names (its own name may be given again): a
// cancelled or refused name left the palette removed, and OK then stored the palettes without it.
TEST_F(NamedPaletteDialog, ReplacesAUserPaletteByANewOneAndRestoresABuiltInOne) {
    store("UserDefines", QStringLiteral("1"));
    store("UserDef1", QStringLiteral("Mine,,123456"));
    QString name = QStringLiteral("Mine");
    CQvxCntrlDlgEx dialog(&name);
    open(dialog);
    const std::size_t palettes = dialog.palettes().size();
    // The refused names are an empty one, one containing the ",," that ends a name in the stored
    // text, and that of a built-in palette; null cancels. The list's type is spelled out because
    // it cannot be deduced from string literals mixed with nullptr.
    for (const char* refused : std::initializer_list<const char*>{"", "a,,b", "ScreenWhite_Default", nullptr}) {
        SCOPED_TRACE(refused ? refused : "cancelled");
        naming(refused, [&] { QTest::mouseClick(dialog.findChild<QPushButton*>("1003"), Qt::LeftButton); });
        ASSERT_NE(dialog.current(), nullptr);
        EXPECT_EQ(dialog.current()->getName().GetQString(), "Mine");
        // The palette's own colour, not the standard white, shows that the old palette itself is
        // still there and not a new one under the same name.
        EXPECT_EQ(dialog.current()->getColor(0), 0x123456u);
        EXPECT_EQ(dialog.palettes().size(), palettes);
    }
    naming("Mine", [&] { QTest::mouseClick(dialog.findChild<QPushButton*>("1003"), Qt::LeftButton); });
    ASSERT_NE(dialog.current(), nullptr);
    EXPECT_EQ(dialog.current()->getName().GetQString(), "Mine");
    EXPECT_EQ(dialog.current()->getColor(0), 0xFFFFFFu) << "the standard colours under its own name";
    EXPECT_EQ(dialog.palettes().size(), palettes);

    naming("Fresh", [&] { QTest::mouseClick(dialog.findChild<QPushButton*>("1003"), Qt::LeftButton); });
    ASSERT_NE(dialog.current(), nullptr);
    EXPECT_EQ(dialog.current()->getName().GetQString(), "Fresh");
    EXPECT_EQ(dialog.current()->getColor(3), 0x00CE00u);
    // The new palette takes the place of the old one, so "Mine" is gone and is not left beside
    // "Fresh".
    EXPECT_EQ(dialog.palettes().count(QStringLiteral("Mine")), 0u);
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QComboBox*>("1000"));

    // Asks for a name without replacing a palette, so a refusal has to leave the six palettes as
    // they are: "Fresh" and five others. A comma at the end is refused too: "Plot," followed by
    // the separator would be stored as "Plot,,,", where the end of the name can no longer be told.
    for (const char* refused : {"a,,b", "Plot,", ",", "ScreenWhite_Default", ""}) {
        SCOPED_TRACE(refused);
        naming(refused, [&] { dialog.newPalette(); });
        EXPECT_EQ(dialog.palettes().size(), 6u);
        EXPECT_EQ(dialog.current()->getName().GetQString(), "Fresh");
    }

    auto* choice = dialog.findChild<QComboBox*>("1000");
    const int built_in = choice->findText(QStringLiteral("PrinterColor_Default"));
    choice->setCurrentIndex(built_in);
    emit choice->activated(built_in);
    dialog.current()->setColor(1, 0xABCDEF);
    // No answer is prepared here: a built-in palette gets its standard colours back under its own
    // name, without the question for a new one.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1003"), Qt::LeftButton);
    EXPECT_EQ(dialog.current()->getColor(1), 0u);
    EXPECT_EQ(dialog.palettes().size(), 6u);
    dialog.deletePalette();
    EXPECT_EQ(dialog.palettes().size(), 6u) << "a built-in palette is not removed";
}

// OK stores what the user changed here; what another copy of the program stored meanwhile in palettes left
// alone here stays, a palette it added included.
TEST_F(NamedPaletteDialog, KeepsWhatAnotherCopyStoredInPalettesLeftAlone) {
    store("UserDefines", QStringLiteral("1"));
    store("UserDef1", QStringLiteral("Mine,,FFFFFF,000000,0000FF,,30,1,1,1"));
    CQvxCntrlDlgEx dialog(nullptr);
    open(dialog);
    ASSERT_EQ(dialog.current()->getName().GetQString(), "ColorToThickness_Default");
    click_row(dialog, 2);
    dialog.findChild<QSlider*>("1005")->setValue(45);

    // Made after the dialog has read the profile. The new lines take the place of the count, so
    // they land in the same section, and the count goes from 1 to 2 so that UserDef2 is read at
    // all.
    edit_by_other_program(QStringLiteral("^UserDefines=1$"),
                          QStringLiteral("UserDefines=2\\nUserDef2=Theirs,,FFFFFF,000000,00FF00,,30,2,2,2\\n"
                                         "PrinterColor_Default=PrinterColor_Default,,FFFFFF,000000,,30,150,5"));
    // Stops here if the pattern matched nothing; the checks below would otherwise fail for a
    // reason that has nothing to do with the dialog.
    ASSERT_TRUE(read_by_ini_reader("PrinterColor_Default").contains(QStringLiteral(",,30,150,5")));
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);

    CAllColorInfo read;
    read.readAllPalettes();
    EXPECT_EQ(read.at(QStringLiteral("ColorToThickness_Default"))->getWidth(2), 45) << "the change made here";
    EXPECT_EQ(read.at(QStringLiteral("PrinterColor_Default"))->getWidth(1), 150) << "the other copy's change";
    ASSERT_EQ(read.count(QStringLiteral("Theirs")), 1u) << "the other copy's palette";
    EXPECT_EQ(read.at(QStringLiteral("Theirs"))->getColor(2), 0x00FF00u);
    EXPECT_EQ(read.count(QStringLiteral("Mine")), 1u);
    EXPECT_EQ(read_by_ini_reader("UserDefines"), "2");
}

/// Another copy of the program storing palettes, as a program of the suite does: it holds the palettes' lock beside
/// the profile `profile` from its start, reads the profile, and after `pause_seconds` (or, for a negative pause, once
/// its input ends) adds the palette "Theirs" to what it read and writes that back.
class OtherCopy {
  public:
    explicit OtherCopy(double pause_seconds, const QString& profile = profile_file()) {
        // The script reads the profile before it reports "holding", so whatever it writes later
        // rests on that early reading. A dialog that stored without waiting for the lock would
        // have its change overwritten. Opening the lock file with 'a' creates it where there is
        // none, and closing it at the end of the block releases the lock. With UserDefines=1 the
        // script writes UserDefines=2 and adds UserDef2.
        copy_.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                    {QStringLiteral("-c"),
                     QStringLiteral("import fcntl,re,sys,time\n"
                                    "profile,lock,pause=sys.argv[1],sys.argv[2],float(sys.argv[3])\n"
                                    "with open(lock,'a') as held:\n"
                                    "  fcntl.flock(held,fcntl.LOCK_EX)\n"
                                    "  text=open(profile,encoding='utf-8').read()\n"
                                    "  print('holding',flush=True)\n"
                                    "  sys.stdin.read() if pause<0 else time.sleep(pause)\n"
                                    "  n=int(re.search(r'^UserDefines=(\\d+)$',text,re.M).group(1))+1\n"
                                    "  text=re.sub(r'^UserDefines=\\d+$','UserDefines=%d\\nUserDef%d=Theirs,,FFFFFF,"
                                    "000000,00FF00,,30,2,2,2'%(n,n),text,flags=re.M)\n"
                                    "  open(profile,'w',encoding='utf-8').write(text)\n"),
                     profile, profile + QStringLiteral(".ColorBundles.lock"), QString::number(pause_seconds)});
        // Returns once "holding" has arrived, so from here on the lock is known to be held and the
        // profile read. Without this wait, a test could press OK before the other copy had
        // started.
        EXPECT_TRUE(copy_.waitForReadyRead(60000)) << copy_.readAllStandardError().toStdString();
    }
    void finish() {
        // Ends the script's input, which is what a copy with a negative pause waits for; a copy
        // with a timed pause just runs to its end. The test has to call this before it reads the
        // profile, or the other copy may not have written yet.
        copy_.closeWriteChannel();
        EXPECT_TRUE(qvx::testing::finishes(copy_, "the other copy storing palettes"));
        EXPECT_EQ(copy_.exitCode(), 0) << copy_.readAllStandardError().toStdString();
    }

  private:
    // If a test leaves early, the destructor of QProcess kills the script, and its lock goes with
    // it.
    QProcess copy_;
};

// Two copies pressing OK at the same moment each keep what the other stored: OK read the stored palettes, and wrote
// them back with its changes, while the other copy wrote its own from an earlier read, so that one change was lost.
// Copies whose profiles are links to one file keep each other's alike: they took locks beside their own links.
TEST_F(NamedPaletteDialog, KeepWhatAnotherCopyStoresAtTheSameMoment) {
    const QString linked_to = profile_file() + QStringLiteral(".shared");
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a profile that is a link" : "a profile of its own");
        QFile::remove(profile_file());
        QFile::remove(linked_to);
        store("UserDefines", QStringLiteral("1"));
        store("UserDef1", QStringLiteral("Mine,,FFFFFF,000000,0000FF,,30,1,1,1"));
        if (linked) {
            ASSERT_TRUE(QFile::rename(profile_file(), linked_to));
            // The link holds a bare file name, which is resolved in the link's own folder, where
            // the renamed file lies too.
            ASSERT_TRUE(QFile::link(QFileInfo(linked_to).fileName(), profile_file()));
        }
        CQvxCntrlDlgEx dialog(nullptr);
        open(dialog);
        click_row(dialog, 2);
        dialog.findChild<QSlider*>("1005")->setValue(45);
        // In the linked round the other copy is given the real file and so locks beside that one.
        // The dialog, which knows only the link, has to follow it to arrive at the same lock.
        OtherCopy other(0.5, linked ? linked_to : profile_file());
        QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
        other.finish();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Storing has to write through the link; putting a new file in its place would part the
        // copies that share the profile.
        EXPECT_EQ(QFileInfo(profile_file()).isSymLink(), linked);
        CAllColorInfo read;
        read.readAllPalettes();
        EXPECT_EQ(read.at(QStringLiteral("ColorToThickness_Default"))->getWidth(2), 45) << "the change made here";
        EXPECT_EQ(read.count(QStringLiteral("Theirs")), 1u) << "the other copy's palette";
        EXPECT_EQ(read.count(QStringLiteral("Mine")), 1u);
    }
    // The fixture removes only the profile itself, so this file would otherwise stay behind.
    QFile::remove(linked_to);
}

// While another copy keeps storing, or where the profile or its lock cannot be written, OK tells the user and both
// dialogs stay open with their changes, which a later OK stores: they closed as if all had been stored, and the
// changes were lost.
TEST_F(NamedPaletteDialog, BothStayOpenWithTheirChangesWhereThePalettesCannotBeStored) {
    enum class Hindrance { other_copy, folder_for_profile, folder_for_lock };
    // `changed` is a piece of the text expected once the edit is stored. Widths are padded to
    // three characters, so setting entry 2 to 45 gives " 30,  3, 45" in the named palette.
    const struct {
        const char* name;
        std::function<QDialog*()> make;
        const char* key;
        const char* changed;
        Hindrance hindrance;
    } cases[] = {
        {"named, another copy storing", [] { return new CQvxCntrlDlgEx(nullptr); }, "ColorToThickness_Default",
         ",, 30,  3, 45,", Hindrance::other_copy},
        {"named, a folder for the profile", [] { return new CQvxCntrlDlgEx(nullptr); }, "ColorToThickness_Default",
         ",, 30,  3, 45,", Hindrance::folder_for_profile},
        {"named, a folder for the lock", [] { return new CQvxCntrlDlgEx(nullptr); }, "ColorToThickness_Default",
         ",, 30,  3, 45,", Hindrance::folder_for_lock},
        {"numbered, a folder for the profile", [] { return new CQvxCntrlDlg(3); }, "PrinterBlackWhite", "1,  6, 45,",
         Hindrance::folder_for_profile},
    };
    const QString kept_aside = profile_file() + QStringLiteral(".aside");
    const QString lock = profile_file() + QStringLiteral(".ColorBundles.lock");
    for (const auto& kind : cases) {
        SCOPED_TRACE(kind.name);
        QFile::remove(profile_file());
        store("UserDefines", QStringLiteral("0"));
        const std::unique_ptr<QDialog> dialog(kind.make());
        dialog->show();
        ASSERT_TRUE(qvx::testing::exposed(dialog.get()));
        auto* rows = dialog->findChild<PaletteField*>("1001");
        QTest::mouseClick(rows, Qt::LeftButton, {}, row_centre(*rows, 2));
        dialog->findChild<QSlider*>("1005")->setValue(45);
        std::unique_ptr<OtherCopy> other;
        switch (kind.hindrance) {
            case Hindrance::other_copy:
                // A negative pause holds the lock until finish() is called, so however long OK
                // waits, it cannot get the lock.
                other = std::make_unique<OtherCopy>(-1);
                break;
            case Hindrance::folder_for_profile:
                // A folder under the profile's name makes writing a file there impossible. The
                // real profile is moved aside and not deleted, because it is put back for the
                // second OK.
                ASSERT_TRUE(QFile::rename(profile_file(), kept_aside));
                ASSERT_TRUE(QDir().mkdir(profile_file()));
                break;
            case Hindrance::folder_for_lock:
                // A lock file may be left from an earlier round or from store(), and mkdir() fails
                // while the name is taken.
                QFile::remove(lock);
                ASSERT_TRUE(QDir().mkdir(lock));
                break;
        }
        QString told;
        answering<QMessageBox>(
            [&told](QMessageBox& box) {
                told = box.text();
                box.accept();
            },
            [&] { QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton); });
        const bool busy = kind.hindrance == Hindrance::other_copy;
        EXPECT_TRUE(told.contains(busy ? "Another program is storing palettes" : "could not be stored"))
            << told.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // Undoes the hindrance before the profile is read and before OK is pressed again, with the
        // dialog still open and holding its edit.
        switch (kind.hindrance) {
            case Hindrance::other_copy:
                other->finish();
                break;
            case Hindrance::folder_for_profile:
                ASSERT_TRUE(QDir().rmdir(profile_file()));
                ASSERT_TRUE(QFile::rename(kept_aside, profile_file()));
                break;
            case Hindrance::folder_for_lock:
                ASSERT_TRUE(QDir().rmdir(lock));
                break;
        }
        EXPECT_EQ(read_by_ini_reader(kind.key), "") << "nothing stored";
        // Nothing is edited again before this second OK, so the expected text can only come from
        // the change the dialog kept.
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(read_by_ini_reader(kind.key).contains(QLatin1String(kind.changed)))
            << read_by_ini_reader(kind.key).toStdString();
    }
}

TEST_F(NamedPaletteDialog, LeavesTheStoredPalettesAloneOnCancel) {
    CQvxCntrlDlgEx dialog(nullptr);
    open(dialog);
    click_row(dialog, 1);
    dialog.findChild<QSlider*>("1005")->setValue(99);
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
    // Holds only because this test stores nothing beforehand: the profile must not come into being
    // through opening or editing either.
    EXPECT_FALSE(QFile::exists(profile_file()));
}

TEST_F(NamedPaletteDialog, BothSpeakGermanWithTheLibrarysCatalogue) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_g_dll.qm")));
    // Works on the whole application, so it is in place before the dialogs are built and is taken
    // out again at the end; other tests compare English texts such as "Screen black". The inner
    // blocks destroy the dialogs before that happens.
    QCoreApplication::installTranslator(&german);
    {
        CQvxCntrlDlg dialog(3);
        // Named with its class because the fixture's own open() takes the other dialog and hides
        // this one.
        NumberedPaletteDialog::open(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Quorvex-Farbpaletten");
        EXPECT_EQ(dialog.findChild<QPushButton*>("1003")->text(), "Standardwerte");
        EXPECT_EQ(dialog.findChild<QComboBox*>("1000")->itemText(1), QString::fromUtf8("Bildschirm weiß"));
        save_picture(dialog, "numbered_palette_german.png");
    }
    {
        CQvxCntrlDlgEx dialog(nullptr);
        open(dialog);
        EXPECT_EQ(dialog.findChild<QPushButton*>("1011")->text(), "Farbe...");
        // The "&" marks the shortcut letter and is part of the text that text() returns.
        EXPECT_EQ(dialog.findChild<QRadioButton*>("1007")->text(), QString::fromUtf8("mit &Strichstärke"));
        save_picture(dialog, "named_palette_german.png");
        CPalettenName ask;
        EXPECT_EQ(ask.windowTitle(), "Neue Palette");
    }
    QCoreApplication::removeTranslator(&german);
}

}  // namespace
