/*
 * Checks what the library offers once it is loaded: its constants, its translated words, the pool
 * of identifiers, the plugin names and the variable names a formula field proposes. The tests work
 * on state shared by the whole process, such as the installed translators, the pool and the stored
 * variables, so the order of steps within each test matters.
 */
#include <gtest/gtest.h>
#include <qvx/qt/application_interface.h>

#include <QAbstractItemModel>
#include <QCompleter>
#include <QTest>

#include "qvx/h/constants.h"
#include "qvx/h/identifier_pool.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/task_plugins.h"
#include "qvx/h/value_kinds.h"
#include "qvx/q/c_api.h"

namespace {

TEST(Constants, EndARowWithALineFeed) {
    EXPECT_EQ(qvx::h::table_text::line_end.size(), 12);
    EXPECT_TRUE(qvx::h::table_text::line_end.endsWith('\n'));
    EXPECT_EQ(qvx::h::no_lower_limit, -1e37);
}

// The library registers its catalogue when it is loaded, so the program's one call installs it too.
TEST(StartUp, TheProgramsTranslatorsIncludeTheLibrarysCatalogue) {
    // The same function answers in English before the translators are installed and in German
    // after, so the word is looked up at each call and this check has to come first.
    EXPECT_EQ(qvx::h::variesWord(), QStringLiteral("*VARIES*"));
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    EXPECT_EQ(qvx::h::variesWord(), QStringLiteral("*VERSCHIEDEN*"));
    EXPECT_EQ(qvx::h::defaultWord(), QStringLiteral("Vorgabe"));
}

TEST(StartUp, StartsAnEmptyIdentifierPoolAndTheTaskPluginNames) {
    qvx::h::IdentifierPool& pool = qvx::h::identifierPool();
    EXPECT_TRUE(pool.released().empty());
    EXPECT_EQ(pool.take(), 1);
    EXPECT_EQ(pool.take(), 2);
    EXPECT_EQ(pool.take(), 3);
    // Returned numbers are reused last in, first out: with 1 and 3 released, take gives 3, then 1,
    // and only then the new number 4.
    pool.giveBack(1);
    pool.giveBack(3);
    EXPECT_EQ(pool.released(), (std::deque<int>{1, 3}));
    EXPECT_EQ(pool.take(), 3) << "the one given back last";
    EXPECT_EQ(pool.take(), 1);
    EXPECT_EQ(pool.take(), 4) << "then one never handed out";
    EXPECT_TRUE(pool.released().empty());
    EXPECT_EQ(qvx::h::task_plugin::tusko, "tusko::qvx_h");
    EXPECT_EQ(qvx::h::task_plugin::tendon_calculation, "tendon::tirnwin");
}

// A formula field offers the variables and lists of its scope, and then the general ones, once "#" is typed.
TEST(StartUp, TypedFieldsOfferTheVariablesOfTheirScope) {
    const double list[] = {1.5, -99999, 3};
    qvx_var_putValue(0, 3, "A", "", 2, 0);
    qvx_var_putList(0, 3, "H", "", list, 0, 2, 0);
    qvx_var_putValue(0, 0, "B", "", 27, 0);
    StrLineEdit rec;
    // The record is declared before the window, so it outlives the field, which the window deletes
    // as its child.
    rec.kind = 0;
    rec.bitctrl = qvx::h::bits::formula_input;
    rec.dralixInput.scope = 3;
    QWidget window;
    auto* field = new QVX_H_LineEdit(&window, &rec, "formula");
    window.show();
    field->setFocus();
    QTest::keyClicks(field, "#");
    ASSERT_NE(field->completer(), nullptr);
    QStringList offered;
    const auto* model = field->completer()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        offered << model->index(row, 0).data().toString();
    EXPECT_EQ(offered, (QStringList{"#A", "#H", "#B"}));
    // The variables are stored outside the test's own objects, so both scopes it filled are
    // cleared for the tests that follow.
    qvx_var_deleteScope(0, 3, "*");
    qvx_var_deleteScope(0, 0, "*");
}

}  // namespace
