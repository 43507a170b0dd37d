#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <functional>
#include <vector>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "pgrview/tag_editors.h"
#include "qvx/qt/printer.h"
#include "qvx/report/writer.h"
#include "qvx/t/markup.h"
#include "sample_report.h"
#include "message_box_answers.h"
#include "text_view_harness.h"

namespace {

using namespace pgrview_test;
using qvx::report::kind::text_line;
using qvx::report::text_line_record;

bool writeFieldReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "BEAM - results", [](qvx::report::ReportWriter& writer) {
        writer.write(text_line_record(text_line, 2, 0, 0, 0, "Beam design"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "Thickness t = <EDIT:THICK,UPDATE=N>0.30</EDIT> m"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "Shape <EDIT:SHAPE,ENUM=A,B,C_D>1</EDIT>"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "Rerun <EDIT:LOAD,UPDATE=Y>5</EDIT>"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "<EDIT:FIRST,UPDATE=N>11</EDIT> at start"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "at end <EDIT:LAST,UPDATE=N>22</EDIT>"));
        writer.write(text_line_record(text_line, 1, 0, 0, 0, "gap <EDIT:GA,UPDATE=N>55</EDIT> <EDIT:GB,UPDATE=N>66</EDIT> y"));
    });
}

class TagEditor : public ShownReportTest {
  protected:
    TagEditor() : ShownReportTest("fields.rpq", writeFieldReport, -1) {}
    static void settle() { TextViewHarness::settle(); }
    int lineWith(const char* word) const { return harness.lineWith(1, word); }
    QString shown(const char* word) const { return qvx_t_removeTags(view->pageLines(1)[lineWith(word)].text); }
    /// Opens the editor on the field of the line with `word`, on the shown `value`.
    template <typename Editor>
    Editor* open(const char* word, const char* value) {
        const int line = lineWith(word);
        EXPECT_GE(line, 0);
        const int column = qvx_t_removeTags(view->pageLines(1)[line].text).indexOf(QLatin1String(value));
        view->openTagEditor(QPoint(300, 100), 1, line, column);
        return view->findChild<Editor*>();
    }
    /// The line editor opened on the thickness field, whatever its value; null when none opens.
    TagEditDialog* openThickness() {
        const int field = shown("Thickness").indexOf(QLatin1String("= ")) + 2;
        view->openTagEditor(QPoint(300, 100), 1, lineWith("Thickness"), field);
        return view->findChild<TagEditDialog*>();
    }
    /// Types `typed` over the thickness and accepts it with Return; false when no editor opens.
    bool typeThickness(const char* typed) {
        TagEditDialog* editor = openThickness();
        if (!editor) return false;
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        return true;
    }
    /// Presses `column` of the line with `word` and types `typed` over the field (nothing empties it) with Return;
    /// false when no editor opens.
    bool typeAt(const char* word, int column, const char* typed) {
        view->openTagEditor(QPoint(300, 100), 1, lineWith(word), column);
        auto* editor = view->findChild<TagEditDialog*>();
        if (!editor) return false;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        return true;
    }
    int editors() const {
        return view->findChildren<TagEditDialog*>().size() + view->findChildren<TagComboDialog*>().size();
    }

    PgrDoc& document = harness.document;
};

TEST_F(TagEditor, ALineEditorTakesATypedValueTrimmedIntoTheLineAndTheEdits) {
    auto* editor = open<TagEditDialog>("THICK", "0.30");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("0.30"));
    if (const QString picture = qEnvironmentVariable("PGRVIEW_TAG_EDITOR_SCREENSHOT"); !picture.isEmpty())
        view->grab().save(picture);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral(" 0.35 "));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(editors(), 0) << "the view deletes the finished editor";
    ASSERT_EQ(document.modifiedEdits().size(), 1);
    EXPECT_EQ(document.modifiedEdits().front(), QStringLiteral("Thickness t = <EDIT:THICK,UPDATE=N>0.35</EDIT> m"));
    EXPECT_EQ(shown("THICK"), QStringLiteral("Thickness t = 0.35 m"));
    EXPECT_TRUE(document.isModified());
}

TEST_F(TagEditor, UnchangedOrEscapedEditorsChangeNothing) {
    auto* editor = open<TagEditDialog>("THICK", "0.30");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    auto* typed = open<TagEditDialog>("THICK", "0.30");
    ASSERT_TRUE(typed);
    QTest::keyClicks(typed, QStringLiteral("9"));
    QTest::keyClick(typed, Qt::Key_Escape);
    settle();
    auto* list = open<TagComboDialog>("SHAPE", "B");
    ASSERT_TRUE(list);
    emit list->activated(list->initialIndex());
    settle();
    EXPECT_EQ(editors(), 0);
    EXPECT_TRUE(document.modifiedEdits().isEmpty());
    EXPECT_EQ(shown("THICK"), QStringLiteral("Thickness t = 0.30 m"));
}

TEST_F(TagEditor, AListOffersTheItemsAndStoresTheChoiceAsItsItem) {
    auto* list = open<TagComboDialog>("SHAPE", "B");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), QStringLiteral("C D"));
    EXPECT_EQ(list->currentText(), QStringLiteral("B")) << "the stored index 1 shows as its item";
    EXPECT_EQ(shown("SHAPE"), QStringLiteral("Shape B")) << "so does the page";
    list->setCurrentIndex(2);
    emit list->activated(2);
    settle();
    ASSERT_EQ(document.modifiedEdits().size(), 1);
    EXPECT_EQ(document.modifiedEdits().front(), QStringLiteral("Shape <EDIT:SHAPE,ENUM=A,B,C_D>C D</EDIT>"));
    EXPECT_EQ(shown("SHAPE"), QStringLiteral("Shape C D"));
}

TEST_F(TagEditor, AFieldWithUpdateRunsTheTemplateAfterTheEdit) {
    auto* editor = open<TagEditDialog>("LOAD", "5");
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("6"));
    testing::internal::CaptureStdout();
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("is empty or not readable"), std::string::npos) << said;
}

// Brackets are markup in a report line: typed ones went in as they stand, so that "</EDIT>" ended the field
// early and the input file got another value than the one typed.
TEST_F(TagEditor, TypedBracketsStayPartOfTheValueOnThePageAndInTheInputFile) {
    const QString dat = path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".dat");
    for (const char* typed : {"0.3</EDIT>9", "<B>1</B>", "a<<b>>c", "x<y"}) {
        SCOPED_TRACE(typed);
        QFile file(dat);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#DEFINE THICK = 0.30\n#DEFINE SHAPE = 1\n#DEFINE LOAD = 5\n");
        file.close();
        ASSERT_TRUE(typeThickness(typed));
        EXPECT_EQ(shown("Thickness").toStdString(), std::string("Thickness t = ") + typed + " m");
        auto* again = openThickness();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->text().toStdString(), typed) << "the editor shows the value as typed";
        QTest::keyClick(again, Qt::Key_Escape);
        settle();
        {
            const BoxAnswer save(QMessageBox::Yes);
            EXPECT_TRUE(document.saveTemplate());
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readLine().trimmed().toStdString(), std::string("#DEFINE THICK = ") + typed);
    }
}

/// The widest extent across one pixel row of the shading of edit fields in `picture`.
int widestShading(const QImage& picture) {
    int widest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int left = picture.width(), right = -1;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == QColor(Qt::lightGray).rgb()) left = std::min(left, x), right = std::max(right, x);
        widest = std::max(widest, right - left + 1);
    }
    return widest;
}

TEST_F(TagEditor, TheShadingOfAFieldSpansTheBracketsTypedIntoIt) {
    std::vector<int> widths;
    // The same number of characters, the second with brackets.
    for (const char* typed : {"0.3xxEDITx9", "0.3</EDIT>9"}) {
        ASSERT_TRUE(typeThickness(typed));
        widths.push_back(widestShading(view->grab().toImage()));
    }
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(widths[1], widths[0]);
}

// An editor keeps the place of its field on the page: a line edit while it was open moved the next line's field
// into that place, and the value typed or chosen went into that field.
TEST_F(TagEditor, AnEditorWhoseLineMovedUnderItChangesNoOtherField) {
    auto* editor = open<TagEditDialog>("THICK", "0.30");
    ASSERT_TRUE(editor);
    view->setCursor(1, lineWith("THICK"), 0, nullptr);
    ASSERT_TRUE(view->deleteLine());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(shown("SHAPE"), QStringLiteral("Shape B"));

    auto* list = open<TagComboDialog>("SHAPE", "B");
    ASSERT_TRUE(list);
    view->setCursor(1, lineWith("SHAPE"), 0, nullptr);
    ASSERT_TRUE(view->deleteLine());
    list->setCurrentIndex(2);
    emit list->activated(2);
    settle();
    EXPECT_EQ(shown("Rerun"), QStringLiteral("Rerun 5"));
    EXPECT_EQ(editors(), 0);
    EXPECT_TRUE(document.modifiedEdits().isEmpty()) << document.modifiedEdits().join('|').toStdString();
}

// A field emptied on the page showed no character of its own, so that no press opened it again and only a
// reload could bring its value back.
TEST_F(TagEditor, AnEmptiedFieldOpensAgainFromTheCharacterAfterIt) {
    TagEditDialog* editor = openThickness();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    ASSERT_EQ(shown("Thickness"), QStringLiteral("Thickness t =  m"));
    const int after = shown("Thickness").indexOf(QLatin1String("= ")) + 2;
    EXPECT_EQ(view->findChild<TagEditDialog*>(), nullptr);
    view->openTagEditor(QPoint(300, 100), 1, lineWith("Thickness"), after - 1);
    EXPECT_EQ(editors(), 0) << "the blank before it is no field";
    view->openTagEditor(QPoint(300, 100), 1, lineWith("Thickness"), after);
    auto* again = view->findChild<TagEditDialog*>();
    ASSERT_TRUE(again);
    QTest::keyClicks(again, QStringLiteral("0.4"));
    QTest::keyClick(again, Qt::Key_Return);
    settle();
    EXPECT_EQ(shown("Thickness"), QStringLiteral("Thickness t = 0.4 m"));
    EXPECT_EQ(document.modifiedEdits().back(), QStringLiteral("Thickness t = <EDIT:THICK,UPDATE=N>0.4</EDIT> m"));
}

// A line edit while an editor was open moved the field's line to another place: the value typed or chosen then
// went nowhere, without a word.
TEST_F(TagEditor, AValueGoesIntoItsLineWhereALineEditMovedItWhileTheEditorWasOpen) {
    const auto anywhere = [this](const char* word) {
        for (int page = 1; page <= view->pageCount(); ++page)
            if (const int line = harness.lineWith(page, word); line >= 0)
                return qvx_t_removeTags(view->pageLines(page)[line].text);
        return QString();
    };
    const auto atThickness = [this](bool pageBreak) {
        view->setCursor(1, lineWith("THICK"), 0, nullptr);
        view->insertLine(pageBreak);
    };
    struct Move {
        const char* name;
        std::function<void()> before;
        std::function<void()> whileOpen;
    };
    const std::vector<Move> moves{
        {"a line inserted above", [] {}, [&] { atThickness(false); }},
        {"a page break inserted above", [] {}, [&] { atThickness(true); }},
        {"an inserted line undone", [&] { atThickness(false); }, [this] { view->undoAllModifications(); }},
    };
    int typed = 1;
    int chosen = 0;
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        move.before();
        TagEditDialog* editor = openThickness();
        ASSERT_TRUE(editor);
        move.whileOpen();
        editor->selectAll();
        QTest::keyClicks(editor, QString::number(++typed));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(anywhere("Thickness"), QStringLiteral("Thickness t = %1 m").arg(typed));
        view->undoAllModifications();

        move.before();
        view->openTagEditor(QPoint(300, 100), 1, lineWith("SHAPE"), 6);
        auto* list = view->findChild<TagComboDialog*>();
        ASSERT_TRUE(list);
        move.whileOpen();
        chosen = chosen == 0 ? 2 : 0;
        list->setCurrentIndex(chosen);
        emit list->activated(chosen);
        settle();
        EXPECT_EQ(anywhere("Shape"), QStringLiteral("Shape ") + (chosen == 0 ? "A" : "C D"));
        view->undoAllModifications();
        EXPECT_EQ(editors(), 0);
    }
    EXPECT_EQ(document.modifiedEdits().size(), 6) << "an edit for each value taken";
}

// An editor opened on a later page, whose page an edit then took away: the line was looked for only as far from
// the editor's page as the pages now counted, so the earlier pages were never reached and the value was dropped.
TEST_F(TagEditor, AValueGoesIntoItsLineWhereAnEditTookAwayThePageItsEditorWasOpenedOn) {
    const auto onPage2 = [this](const char* word) { return harness.lineWith(2, word); };
    const auto breakBeforeThickness = [this] {
        view->setCursor(1, lineWith("Thickness"), 0, nullptr);
        view->insertLine(true);
        ASSERT_EQ(view->pageCount(), 2);
    };
    const auto deleteAllBreaks = [this] {
        BoxAnswer box;
        view->switchPageBreaks(true, false);
        ASSERT_EQ(view->pageCount(), 1);
    };

    breakBeforeThickness();
    const int field = qvx_t_removeTags(view->pageLines(2)[onPage2("Thickness")].text).indexOf("= ") + 2;
    view->openTagEditor(QPoint(300, 100), 2, onPage2("Thickness"), field);
    auto* editor = view->findChild<TagEditDialog*>();
    ASSERT_TRUE(editor);
    deleteAllBreaks();
    editor->selectAll();
    QTest::keyClicks(editor, "4");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(shown("Thickness"), QStringLiteral("Thickness t = 4 m"));
    view->undoAllModifications();

    breakBeforeThickness();
    view->openTagEditor(QPoint(300, 100), 2, onPage2("SHAPE"), 6);
    auto* list = view->findChild<TagComboDialog*>();
    ASSERT_TRUE(list);
    deleteAllBreaks();
    list->setCurrentIndex(2);
    emit list->activated(2);
    settle();
    EXPECT_EQ(shown("Shape"), QStringLiteral("Shape C D"));
    EXPECT_EQ(document.modifiedEdits().size(), 2);
}

TEST_F(TagEditor, PicturesMessagesAndPlainTextOpenNoEditor) {
    view->openTagEditor(QPoint(10, 10), 1, lineWith("Beam design"), 2);
    view->openTagEditor(QPoint(10, 10), 0, 0, 0);
    view->openTagEditor(QPoint(10, 10), 1, 999, 0);
    EXPECT_EQ(editors(), 0);
}


// A field emptied at the start of its line had no character before it, and the press on the one after it opened
// nothing, so that its value could no longer be given on the page.
TEST_F(TagEditor, AnEmptiedFieldOpensAgainWhereverItStandsInItsLine) {
    struct Row {
        const char* word;
        int field;  ///< the column of the field's first character
        const char* emptied;
        const char* given;
    };
    for (const Row& row : {Row{"at start", 0, " at start", "7 at start"}, Row{"at end", 7, "at end ", "at end 7"},
                           Row{"gap", 4, "gap  66 y", "gap 7 66 y"}, Row{"gap", 6, "gap 7  y", "gap 7 7 y"}}) {
        SCOPED_TRACE(row.given);
        ASSERT_TRUE(typeAt(row.word, row.field, ""));
        ASSERT_EQ(shown(row.word), QString::fromLatin1(row.emptied));
        ASSERT_TRUE(typeAt(row.word, row.field, "7")) << "the character after the emptied field opens it";
        EXPECT_EQ(shown(row.word), QString::fromLatin1(row.given));
    }
}

}  // namespace
