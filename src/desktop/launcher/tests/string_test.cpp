/*
 * Runs QVX_T_String and the free text helpers on fixed inputs and compares the exact results,
 * mostly through GetQString(). Most tests change one object in place, so an expectation rests on
 * the calls before it, and a call added or moved shifts the later values. Only the file date test
 * creates a file, in a temporary folder that goes away with its QTemporaryDir.
 */
#include <qvx/t/string.h>
#include <qvx/t/texts.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(String, ConvertsFromEveryTextForm) {
    // The closing 0 ends the text, so two characters are expected.
    const unsigned short units[] = {'a', 0xE4, 0};
    EXPECT_EQ(QVX_T_String("abc").GetQString(), "abc");
    EXPECT_EQ(QVX_T_String(units).GetQString(), QString::fromUtf8("aä"));
    EXPECT_EQ(QVX_T_String(L"wide").GetQString(), "wide");
    // A literal 0 gives an empty text, not the digit "0".
    EXPECT_TRUE(QVX_T_String(0).IsEmpty());
    EXPECT_TRUE(QVX_T_String::Null.IsEmpty());
    QVX_T_String text(QStringLiteral("x"));
    text += 'y';
    text += QStringLiteral("z");
    // The cast picks the UTF-16 unit form: the value 33 has to arrive as '!', not as a number.
    text += static_cast<unsigned short>('!');
    EXPECT_EQ(QString(text), "xyz!");
    EXPECT_STREQ(QVX_T_String(QString::fromUtf8("Bär")).GetCharPtr(), "B\xC3\xA4r");
    EXPECT_TRUE(QVX_T_String("a") < QVX_T_String("b"));
    EXPECT_TRUE(QVX_T_String("a") != QVX_T_String("ab"));
}

TEST(String, ChangesInPlaceThroughItsBuffer) {
    QVX_T_String text("abcdef");
    unsigned short* units = text.GetUnicodePtr();
    // A 0 written straight into the buffer needs ResetLength() after it, which takes the length up
    // to that 0: here 3.
    units[3] = 0;
    text.ResetLength();
    EXPECT_EQ(text.GetQString(), "abc");
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_EQ(text.GetUnicodePtr(1)[0], 'b');
}

TEST(String, EditsByPosition) {
    QVX_T_String text("value");
    text.InsertInt(0, -42);
    EXPECT_EQ(text.GetQString(), "-42value");
    // A negative position inserts at the front, as 0 does.
    text.InsertInt(-5, 7);
    EXPECT_EQ(text.GetQString(), "7-42value");
    text.InsertDouble(text.GetLength(), 2.5);
    EXPECT_EQ(text.GetQString(), "7-42value2.5");
    // Position and count: the three characters "-42" after the "7" go.
    text.Delete(1, 3);
    EXPECT_EQ(text.GetQString(), "7value2.5");
    EXPECT_EQ(text.Truncate(6), 6);
    // A length beyond the end changes nothing; the answer is the length the text then has.
    EXPECT_EQ(text.Truncate(60), 6);
    EXPECT_EQ(text.Find('l'), 3);
    text.SetAt(0, 'V');
    EXPECT_EQ(text.Mid(1, 3).GetQString(), "val");
    // The number is the total width, so six characters get two dots.
    text.FillLeft(8, '.');
    EXPECT_EQ(text.GetQString(), "..Vvalue");
    text.FillRight(10);
    text.TrimRight();
    EXPECT_EQ(text.GetQString(), "..Vvalue");
    text.Copy(QStringLiteral("abcdef"), 2, 2);
    EXPECT_EQ(text.GetQString(), "cd");
}

TEST(String, WorksOnWords) {
    QVX_T_String word;
    // Words count from 1, and a run of blanks or tabs separates only once.
    word.GetWord(QStringLiteral("  one\ttwo  three"), 2);
    EXPECT_EQ(word.GetQString(), "two");
    word.GetWord(QStringLiteral("a;b;c"), 3, ';');
    EXPECT_EQ(word.GetQString(), "c");
    // A word number past the end clears the "c" left from the call before.
    word.GetWord(QStringLiteral("a b"), 3);
    EXPECT_TRUE(word.IsEmpty());

    QVX_T_String line("one two three");
    EXPECT_TRUE(line.ReplaceWord(QStringLiteral("2"), 2));
    EXPECT_EQ(line.GetQString(), "one 2 three");
    // The separator after the word goes with it, so no blank is left in front.
    EXPECT_TRUE(line.DeleteWord(1));
    EXPECT_EQ(line.GetQString(), "2 three");
    EXPECT_FALSE(line.DeleteWord(5));

    QVX_T_String input("A = 5   ! the length");
    input.StripDralixKommentar();
    EXPECT_EQ(input.GetQString(), "A = 5");
}

TEST(String, WorksOnFileNames) {
    QVX_T_String name;
    name.SplitPathName(QStringLiteral("/p/q/file.dat"));
    EXPECT_EQ(name.GetQString(), "/p/q");
    name.SplitFileName(QStringLiteral("/p/q/file.dat"));
    EXPECT_EQ(name.GetQString(), "file.dat");
    name.SplitBaseName(QStringLiteral("/p/q/file.dat"));
    EXPECT_EQ(name.GetQString(), "file");

    QVX_T_String report("/p/model.dat");
    report.ChangeExtension(QStringLiteral(".rpq"));
    EXPECT_EQ(report.GetQString(), "/p/model.rpq");
    report.ChangePseudoExtension(QStringLiteral("_abc"));
    EXPECT_EQ(report.GetQString(), "/p/model_abc.rpq");
    // A suffix already there is replaced, not added to; the longer one below leaves the name
    // unchanged.
    report.ChangePseudoExtension(QStringLiteral("_xyz"));
    EXPECT_EQ(report.GetQString(), "/p/model_xyz.rpq");
    report.ChangePseudoExtension(QStringLiteral("_toolong"));
    EXPECT_EQ(report.GetQString(), "/p/model_xyz.rpq");

    QVX_T_String masked;
    // The flag decides whether the result is quoted; backslashes become slashes.
    masked.MaskFileName(QStringLiteral("\"c:\\a b\\c.dat\""), false);
    EXPECT_EQ(masked.GetQString(), "c:/a b/c.dat");
    masked.MaskFileName(QStringLiteral("\"/a b\""), true);
    EXPECT_EQ(masked.GetQString(), "\"/a b\"");
    QVX_T_String folder("\\p\\q");
    folder.BackSlash();
    EXPECT_EQ(folder.GetQString(), "/p/q/");
    // With true the closing slash is removed instead of ensured.
    folder.BackSlash(true);
    EXPECT_EQ(folder.GetQString(), "/p/q");
}

TEST(String, InsertsFileDatesOnlyForFilesThatExist) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("a.dat"));
    QFile(file).open(QIODevice::WriteOnly);
    QVX_T_String text("[]");
    text.InsertFileDate(1, file);
    EXPECT_EQ(text.GetQString(), "[" + GetFileDateStr(file) + "]");
    // The expectation above uses the same helper, so it would also hold if both dates were empty.
    EXPECT_FALSE(GetFileDateStr(file).isEmpty());
    QVX_T_String unchanged("[]");
    unchanged.InsertFileTime(1, folder.filePath(QStringLiteral("missing.dat")));
    unchanged.InsertFileDate(1, QString());
    EXPECT_EQ(unchanged.GetQString(), "[]");
}

TEST(Texts, GroupsLongNumbersAndKnowsHelpFiles) {
    EXPECT_EQ(LongNumberStr(0), "0");
    EXPECT_EQ(LongNumberStr(999), "999");
    EXPECT_EQ(LongNumberStr(1234567), "1.234.567");
    // The largest unsigned 64-bit value: 20 digits, so the first group has two.
    EXPECT_EQ(LongNumberStr(18446744073709551615ull), "18.446.744.073.709.551.615");
    EXPECT_TRUE(IsPdfHlpFile(QVX_T_String("/h/guide_1.PDF")));
    EXPECT_TRUE(IsChmHlpFile(QVX_T_String("guide.chm")));
    EXPECT_TRUE(IsHtmlFile(QVX_T_String("index.htm")));
    EXPECT_TRUE(IsHtmlFile(QVX_T_String("index.Html")));
    EXPECT_FALSE(IsPdfHlpFile(QVX_T_String("pdf")));
}
