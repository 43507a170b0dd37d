/*
 * Pins down the table of task kinds through the functions that read it, from a kind to its
 * identifier, name, picture and order, and from an identifier back to a kind. A kind or an
 * identifier may occur in several rows, and the lookups answer with the first. Other tests read
 * the rows directly to check the table's shape, or probe the number ranges of headings and
 * wizards. The test that changes the language has to stay at the end, because the others compare
 * English names.
 */
#include <gtest/gtest.h>
#include <qvx/qt/application_interface.h>

#include <QFile>
#include <QImage>
#include <set>
#include <string>

#include "../../tasks/task_table.h"
#include "qvx/h/task_plugins.h"
#include "qvx/h/tasks.h"

namespace {

using qvx::h::tasks::taskTable;

// Three sorts of row use this: a task has all three values, a heading such as 90001 has only a
// name, and an unknown kind has none.
struct KindLookup {
    QVX_H_Task kind;
    const char* function;  // null where none is expected
    const char* name;      // null where none is expected
    QSize icon;            // empty where none is expected
};

// Kind 47 has a picture of 16 by 15, so the size is the picture's own and not a fixed square. In
// the last check 57 is a row index counted from 0, got by subtracting pointers, which requires
// findTask to point into the table itself.
TEST(TaskTable, AnswersEachKindFromItsFirstRow) {
    const KindLookup cases[] = {
        {7, "notaroview::notaroview", "Text Interface for Model Creation", {16, 16}},
        {8, "notaroview::notaroview", "Text Interface for Loads", {16, 16}},
        {24, "notaroview::notaroview", "Text Editor (Notaro)", {16, 16}},
        {1, "startup::qvx_system", "System Information", {16, 16}},
        {47, "tendon::tirnwin", "Calculation of Tendons", {16, 15}},
        {1000, "qa_test_plugin::qvx_h", "QA plugin", {16, 16}},
        {85, "columnfire::qvx_code", "Column Fire Design", {16, 16}},
        {90001, nullptr, "System", {}},
        {99998, nullptr, "ALPHA - Developers only", {}},
        {70, nullptr, nullptr, {}},
        {0, nullptr, nullptr, {}},
        {-1, nullptr, nullptr, {}},
    };
    for (const KindLookup& expected : cases) {
        SCOPED_TRACE(expected.kind);
        const char* function = qvx_h_getTaskFunction(expected.kind);
        if (expected.function) {
            EXPECT_STREQ(function, expected.function);
        } else {
            EXPECT_EQ(function, nullptr);
        }
        const QString name = qvx_h_getTaskName(expected.kind);
        // isNull and not isEmpty: an unknown kind has to give a null string, not just an empty
        // one.
        EXPECT_EQ(name.isNull(), expected.name == nullptr);
        if (expected.name) {
            EXPECT_EQ(name, QString::fromLatin1(expected.name));
        }
        const QPixmap icon = qvx_h_getTaskPixmap(expected.kind);
        EXPECT_EQ(icon.isNull(), expected.icon.isEmpty());
        if (!icon.isNull()) {
            EXPECT_EQ(icon.size(), expected.icon);
        }
    }
    // The second row of kind 85, behind the developers' heading, is never the one found.
    EXPECT_EQ(qvx::h::tasks::findTask(85) - taskTable().data(), 57);
}

// Kinds 7, 8 and 24 share "notaroview::notaroview", and the lookup answers 7. A different case or
// a trailing space already makes an identifier unknown, which gives 0, as do the empty and the
// null string.
TEST(TaskTable, FindsTheFirstKindOfAnIdentifierByteForByte) {
    EXPECT_EQ(qvx_h_getTaskId("notaroview::notaroview"), 7);
    EXPECT_EQ(qvx_h_getTaskId("tendon::qvx_a"), 51);
    EXPECT_EQ(qvx_h_getTaskId("tendon::tirnwin"), 47);
    EXPECT_EQ(qvx_h_getTaskId("Tendon::qvx_a"), 0);
    EXPECT_EQ(qvx_h_getTaskId("tendon::qvx_a "), 0);
    EXPECT_EQ(qvx_h_getTaskId(""), 0);
    EXPECT_EQ(qvx_h_getTaskId(nullptr), 0);
    EXPECT_EQ(qvx_h_getTaskIdFromName(QStringLiteral("columnfire::qvx_code")), 85);
    EXPECT_EQ(qvx_h_getTaskIdFromName(QStringLiteral("obsolete::qvx_h")), 67);
    // Every row reads the library's shared identifier itself, not a copy.
    EXPECT_EQ(qvx_h_getTaskFunction(57), qvx::h::task_plugin::tusko.c_str());
}

// The table's shape: 78 rows, a heading opening it, and every task row with its plug-in and icon.
TEST(TaskTable, HoldsAPluginAndAnIconForEveryTaskRow) {
    // Fatal, because the code below calls front(), which needs a row to be there.
    ASSERT_EQ(taskTable().size(), 78u);
    EXPECT_EQ(taskTable().front().kind, 90001);
    std::set<std::string> identifiers;
    int headings = 0;
    for (const auto& row : taskTable()) {
        SCOPED_TRACE(row.kind);
        const bool heading = qvx::h::tasks::isHeading(row.kind);
        // A bool adds 0 or 1, so this counts the headings.
        headings += heading;
        EXPECT_EQ(row.function == nullptr, heading);
        EXPECT_EQ(row.icon == nullptr, heading);
        EXPECT_EQ(row.description == nullptr, heading);
        if (!heading)
            identifiers.insert(*row.function);
    }
    EXPECT_EQ(headings, 13);
    // 78 rows less 13 headings leave 65 task rows, so three of them repeat an identifier. Kinds 7,
    // 8 and 24 with their common one account for two of these.
    EXPECT_EQ(identifiers.size(), 62u);
    EXPECT_EQ(qvx::h::tasks::findTask(10)->flags, 2u);
    EXPECT_EQ(qvx::h::tasks::findTask(11)->flags, 28u);
    EXPECT_TRUE(QString::fromLatin1(qvx::h::tasks::findTask(9)->description).endsWith("etc. "));
}

// Kind 70 has order 5 although the table has no row for it, so the order does not depend on
// finding one. 0 stands for kinds without a place, headings included.
TEST(TaskTable, PlacesTheFirstTasksOfAProjectInOrder) {
    const std::pair<QVX_H_Task, int> cases[] = {{1, 1}, {57, 2}, {70, 5}, {65, 18}, {14, 0}, {0, 0}, {90001, 0}};
    for (const auto& [kind, order] : cases)
        EXPECT_EQ(qvx_h_getTaskOrder(kind), order) << kind;
}

// Ten of the table's 13 headings. The developers' heading, kind 99998, has a name in the table but
// is not listed.
TEST(TaskTable, TitlesThePublicGroupsOnly) {
    EXPECT_EQ(qvx_h_getGroupTitles(),
              (QStringList{"System", "Linear Analysis", "Design Area Elements", "Design Beams", "Non-linear Analysis",
                           "Tovrindal (TOVRIN)", "Prestressed Structures", "Additional Modules",
                           "Reinforced Concrete Column", "Isolated Foundation"}));
}

// Headings run from 90000 to 99999 and wizards from 10000 to 19999, ends included; each end is
// tested with its outer neighbour. isHeading is the wider test: it accepts -1, which
// qvx_h_isGroupTask refuses.
TEST(TaskTable, TellsHeadingsAndWizardsByTheirRange) {
    const std::tuple<QVX_H_Task, bool, bool> cases[] = {
        {99999, true, false}, {90000, true, false}, {89999, false, false}, {100000, false, false}, {10000, false, true},
        {19999, false, true}, {9999, false, false}, {20000, false, false}, {-1, false, false},     {0, false, false},
    };
    for (const auto& [kind, group, wizard] : cases) {
        EXPECT_EQ(qvx_h_isGroupTask(kind), group) << kind;
        EXPECT_EQ(qvx_h_isWizardTask(kind), wizard) << kind;
    }
    EXPECT_TRUE(qvx::h::tasks::isHeading(-1));
}

// The library's resources carry the same task and state pictures.
TEST(TaskTable, RegistersTheLibrarysPictures) {
    for (const char* name :
         {":/qvx_h/tasks/1.png", ":/qvx_h/tasks/47.png", ":/qvx_h/states/created.png", ":/qvx_h/states/ok.png",
          ":/qvx_h/states/invalid.png", ":/qvx_h/states/errors.png", ":/qvx_h/states/warnings.png"}) {
        SCOPED_TRACE(name);
        const QImage picture(QString::fromLatin1(name));
        ASSERT_FALSE(picture.isNull());
        // Only the width is common to these pictures, as 47.png is 15 high.
        EXPECT_EQ(picture.width(), 16);
    }
    // Images of different formats compare unequal, and a pixmap may hold its picture in another
    // format than the file, hence the conversion.
    EXPECT_EQ(QImage(":/qvx_h/tasks/1.png"), qvx_h_getTaskPixmap(1).toImage().convertToFormat(QImage::Format_ARGB32));
}

// Names and titles are translated in the insert-task dialog's context (the last test: it installs German).
TEST(TaskTable, TranslatesNamesAndTitles) {
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    EXPECT_EQ(qvx_h_getTaskName(2), QString::fromUtf8("Materialien"));
    // Index 2 is "Design Area Elements" in the English list. The literal is split after \xa4
    // because the "c" that follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(qvx_h_getGroupTitles().at(2), QString::fromUtf8("Bemessung Fl\xc3\xa4"
                                                              "chenelemente"));
}

}  // namespace
