/*
 * Checks a doubly linked list of text lines: adding, changing, deleting and moving lines, tab
 * stops, and the search for program blocks. Most tests fill a list, change it and compare its
 * texts, several of them read from both ends, so that a link set in one direction only is noticed.
 * Lines are passed around as pointers, which have to stay valid while a line is changed in place
 * or moved.
 */
#include <qvx/t/text_list.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>

using ::testing::ElementsAre;

namespace {

// Stops at the count as well as at the last link, so a count that is too small shows up as missing
// lines.
QStringList texts(const QVX_T_Liste& list) {
    QStringList result;
    int counted = 0;
    for (const QVX_T_Zeile* line = list.GetFirst(); line && counted < list.GetCount(); line = line->GetNext(), ++counted)
        result << line->text();
    return result;
}

// Follows only the backward links and ignores the count; equal results from both functions mean
// that links and count agree.
QStringList texts_backwards(const QVX_T_Liste& list) {
    QStringList result;
    for (const QVX_T_Zeile* line = list.GetLast(); line; line = line->GetPrev()) result.prepend(line->text());
    return result;
}

// GetLast is null for an empty list, and a null position means the start, so the first line needs
// no case of its own.
void fill(QVX_T_Liste& list, const QStringList& lines) {
    for (const QString& line : lines) list.Append(list.GetLast(), line);
}

}  // namespace

TEST(TextList, AppendsAfterALineAtTheStartOrTheEndAndKeepsBothLinks) {
    QVX_T_Liste list;
    // Null puts a line at the start even if the list has lines: "a" lands before "b". "b2" then
    // goes between "b" and "c", which needs links changed on both sides.
    QVX_T_Zeile* b = list.Append(nullptr, QStringLiteral("b"));
    list.Append(nullptr, QStringLiteral("a"));
    list.Append(b, QStringLiteral("c"));
    list.Append(b, QStringLiteral("b2"));
    EXPECT_THAT(texts(list), ElementsAre("a", "b", "b2", "c"));
    EXPECT_EQ(texts_backwards(list), texts(list));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(list.IsModified());
}

TEST(TextList, AppendOfATextSplitsAtLineEndsAsAFileIsRead) {
    QVX_T_Liste list;
    // The line end after "three" closes that line and adds no empty one, and "four" becomes a line
    // without any line end.
    list.Append(QStringLiteral("one\r\ntwo\n\nthree\n"));
    list.Append(QStringLiteral("four"));
    EXPECT_THAT(texts(list), ElementsAre("one", "two", "", "three", "four"));
    // A carriage return alone ends a line read from a file: a line holding one was written as two.
    list.Append(QStringLiteral("five\rsix\n\rseven\r"));
    EXPECT_THAT(texts(list), ElementsAre("one", "two", "", "three", "four", "five", "six", "", "seven"));
    list.Append();
    EXPECT_EQ(list.GetLast()->text(), QString());
}

TEST(TextList, ResetStrChangesTheTextOfTheSameLine) {
    QVX_T_Liste list;
    fill(list, {"a", "b", "c"});
    QVX_T_Zeile* middle = list.GetFirst()->GetNext();
    middle->kind = 14;
    middle->owner = list.GetFirst();
    // Filling the list has set the flag, so it is cleared first to show that ResetStr sets it.
    list.SetModifiedFlag(false);
    // The same pointer must come back even for a longer text, as other lines may refer to this one
    // through owner.
    EXPECT_EQ(list.ResetStr(middle, QStringLiteral("a much longer text than before")), middle);
    EXPECT_EQ(middle->text(), "a much longer text than before");
    EXPECT_EQ(middle->kind, 14u);
    EXPECT_EQ(middle->owner, list.GetFirst());
    EXPECT_EQ(list.GetFirst()->GetNext(), middle);
    EXPECT_TRUE(list.IsModified());
    EXPECT_EQ(list.ResetStr(nullptr, QStringLiteral("x")), nullptr);
}

TEST(TextList, DeletesOneLineOrACountThatStopsAtTheEnd) {
    QVX_T_Liste list;
    fill(list, {"a", "b", "c", "d", "e"});
    list.Delete(list.GetFirst()->GetNext());
    EXPECT_THAT(texts(list), ElementsAre("a", "c", "d", "e"));
    // Starts at "d" with two lines left, so a count of 10 removes "d" and "e" and stops there.
    list.Delete(list.GetFirst()->GetNext()->GetNext(), 10);
    EXPECT_THAT(texts(list), ElementsAre("a", "c"));
    EXPECT_EQ(texts_backwards(list), texts(list));
    list.Delete(list.GetFirst(), 2);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(TextList, TakesARangeOutAndInsertsItElsewhere) {
    QVX_T_Liste list;
    fill(list, {"a", "b", "c", "d", "e"});
    QVX_T_Zeile* b = list.GetFirst()->GetNext();
    // Both ends belong to the range: "b" and "c" leave together, still linked, and the count falls
    // from 5 to 3.
    QVX_T_Zeile* chain = list.Take(b, b->GetNext());
    EXPECT_THAT(texts(list), ElementsAre("a", "d", "e"));
    EXPECT_EQ(list.GetCount(), 3);
    list.Insert(chain, list.GetLast());
    EXPECT_THAT(texts(list), ElementsAre("a", "d", "e", "b", "c"));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(texts_backwards(list), texts(list));
    // A null end means up to the last line. The list is now a, d, e, b, c, so this takes "b" and
    // "c" again, and a null position inserts them at the start.
    chain = list.Take(list.GetLast()->GetPrev(), nullptr);
    list.Insert(chain, nullptr);
    EXPECT_THAT(texts(list), ElementsAre("b", "c", "a", "d", "e"));
    EXPECT_EQ(list.Take(nullptr, nullptr), nullptr);
    // A range whose end lies before its start yields null and removes nothing, as the count below
    // confirms.
    EXPECT_EQ(list.Take(list.GetLast(), list.GetFirst()), nullptr);
    EXPECT_EQ(list.GetCount(), 5);
}

TEST(TextList, InsertsTheLinesOfAnotherListThatTakesThemBackWhole) {
    QVX_T_Liste main_list;
    fill(main_list, {"1", "2"});
    QVX_T_Liste included;
    // Set to 0 before the lines go into main_list and back to 1 only after they have been taken
    // out and the list reset.
    included.SetDestroyMode(0);
    fill(included, {"x", "y"});
    main_list.Insert(&included, main_list.GetFirst());
    EXPECT_THAT(texts(main_list), ElementsAre("1", "x", "y", "2"));
    EXPECT_EQ(main_list.GetCount(), 4);

    // The included list still knows its first and last line while they are linked into main_list,
    // and these bound the range to take out.
    main_list.Take(included.GetFirst(), included.GetLast());
    included.ResetList();
    included.SetDestroyMode(1);
    EXPECT_THAT(texts(main_list), ElementsAre("1", "2"));
    EXPECT_THAT(texts(included), ElementsAre("x", "y"));
    EXPECT_EQ(texts_backwards(included), texts(included));

    // Inserting an empty list or a null one changes nothing.
    QVX_T_Liste empty;
    main_list.Insert(&empty, nullptr);
    main_list.Insert(static_cast<QVX_T_Liste*>(nullptr), nullptr);
    EXPECT_EQ(main_list.GetCount(), 2);
}

TEST(TextList, TabStopsFollowTheFirstAndFurtherSizes) {
    QVX_T_Liste list;
    // Without a tab size there are no stops, and the result is -1.
    EXPECT_EQ(list.GetTabSizePos(3, true), -1);
    list.SetTabSize(8, 4);
    struct Case {
        int column;
        bool next;
        int stop;
    };
    // With sizes 8 and 4 the stops are 0, 8, 12, 16 and so on. The next stop lies strictly behind
    // the column, so 8 gives 12, while the previous one may be the column itself, so 12 gives 12.
    for (const Case& each : {Case{3, true, 8}, Case{3, false, 0}, Case{9, true, 12}, Case{9, false, 8},
                             Case{8, true, 12}, Case{12, false, 12}}) {
        SCOPED_TRACE(each.column);
        EXPECT_EQ(list.GetTabSizePos(each.column, each.next), each.stop);
    }
    list.SetTabSize(8);
    EXPECT_EQ(list.GetTabSizePos(9, true), 16);
}

TEST(TextList, FindsTheNextProgramLineBySign) {
    QVX_T_Liste list;
    fill(list, {"text", "-PROG B", "  +prog A", "PROG C"});
    // Mode 1 accepts a plus or no sign and mode 2 a minus; leading blanks and case do not matter.
    // The search includes the line it starts from, which is how the last line finds itself.
    EXPECT_EQ(list.GetNextProg(list.GetFirst(), 1)->text(), "  +prog A");
    EXPECT_EQ(list.GetNextProg(list.GetFirst(), 2)->text(), "-PROG B");
    EXPECT_EQ(list.GetNextProg(list.GetLast(), 1)->text(), "PROG C");
    EXPECT_EQ(list.GetNextProg(list.GetLast(), 2), nullptr);
    EXPECT_EQ(list.GetNextProg(nullptr, 3), nullptr);
}

TEST(TextList, FindsTheEndLineOfAProgramBlock) {
    struct Case {
        const char* name;
        QStringList lines;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"the last END before the next block", {"+PROG A", "x", "END", "y", "END", "z", "-PROG B", "END"}, "END#5"},
        {"an END inside marked text is passed over", {"+PROG A", "END", "<text>", "END", "</text>", "+PROG B"}, "END#2"},
        {"an END inside a block is passed over", {"+PROG A", "END", "$BLOCK x BEG", "END", "$BLOCK x END"}, "END#2"},
        {"an END inside a definition is passed over", {"+PROG A", "ENDE", "#DEFINE x", "END", "#ENDDEF"}, "ENDE#2"},
        {"a system line behind the END ends the block", {"+PROG A", "END", "a", "+SYS dir", "b"}, "a#3"},
        {"without END, the line before the next block", {"+PROG A", "a", "b", "+PROG B"}, "b#3"},
        {"without END or next block, the last line", {"+PROG A", "a"}, "a#2"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QVX_T_Liste list;
        fill(list, each.lines);
        const QVX_T_Zeile* end = list.GetNextEnde(list.GetFirst());
        ASSERT_NE(end, nullptr);
        int number = 1;
        for (const QVX_T_Zeile* line = list.GetFirst(); line != end; line = line->GetNext()) ++number;
        EXPECT_EQ(end->text() + "#" + QString::number(number), QString::fromLatin1(each.expected));
    }
    QVX_T_Liste list;
    fill(list, {"a"});
    // A single line that opens no block is its own end.
    EXPECT_EQ(list.GetNextEnde(list.GetFirst()), list.GetFirst());
    EXPECT_EQ(list.GetNextEnde(nullptr), nullptr);
}
