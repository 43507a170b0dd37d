/*
 * Builds QVX_QT_TreeDialog objects, adds captions and pages, and picks sections by number or by
 * real mouse clicks in the tree; the checks then compare the tree entry, the page handed out and
 * the page visible. The helpers and several tests rely on the nesting of a single page: the page
 * stack holds a scroll area, whose widget has a column layout with the title label first and the
 * page below it. A page therefore has to be added before its title or scroll area can be reached
 * through its parents. Options pages also arrive through registered collectors, which a dialog
 * asks for sections while it is being constructed.
 */
#include <bounded_wait.h>
#include <on_a_screen_of_its_own.h>
#include <gtest/gtest.h>
#include <qvx/qt/option_collector.h>
#include <qvx/qt/option_gathering_widget.h>
#include <qvx/qt/option_widget.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/splitter.h>
#include <qvx/qt/tree_dialog.h>
#include <qvx/qt/tree_widget.h>
#include <screenshots.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The title travels as the window title of a label without a parent; addSection() reads it from
// there and places the page inside the dialog. That the page is itself a QLabel matters to callers
// that cast it back or look at labels.
QWidget* titled_page(const QString& title, const QString& text = "a page") {
    auto* page = new QLabel(text);
    page->setWindowTitle(title);
    return page;
}

// The title label above a page added as a section of its own.
QString title_above(const QWidget* page) {
    // Works only for a page already added, since a page without a parent would be dereferenced as
    // null here. Pages are labels too, so if the title label were left out, item 0 would be the
    // page and the result its own text, "a page", not "(no title)".
    const QLayout* column = page->parentWidget()->layout();
    const auto* title = qobject_cast<const QLabel*>(column->itemAt(0)->widget());
    return title != nullptr ? title->text() : "(no title)";
}

// Searches the whole tree of children and takes the first stack found, so a page that brought a
// QStackedWidget of its own could be confused with the dialog's.
QStackedWidget* page_stack(QVX_QT_TreeDialog& dialog) {
    return dialog.findChild<QStackedWidget*>();
}

// visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not to
// the tree. Scrolling comes first because the rectangle of an entry out of sight lies outside the
// viewport, and the click would miss it.
void click_entry(QVX_QT_TreeWidget* tree, QTreeWidgetItem* entry) {
    tree->scrollToItem(entry);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
}

TEST(TreeDialog, HangsSectionsUnderTheCaptionAddedLast) {
    QVX_QT_TreeDialog dialog;
    EXPECT_EQ(dialog.objectName(), "tree_dialog");
    EXPECT_TRUE(dialog.isModal());
    QWidget* beams = titled_page("Beams");
    QWidget* columns = titled_page("Columns");
    QWidget* colours = titled_page("Colours");
    dialog.addCaption("Design");
    dialog.addSection(beams);
    dialog.addSection(columns);
    dialog.addCaption(QIcon(), "Display");
    dialog.addSection("Colours", colours);

    QVX_QT_TreeWidget* tree = dialog.getDialogTree();
    EXPECT_EQ(tree->objectName(), "option_tree");
    EXPECT_TRUE(tree->header()->isHidden());
    EXPECT_FALSE(tree->isSortingEnabled());
    EXPECT_NE(dialog.findChild<QVX_QT_Splitter*>("spliter"), nullptr);
    // topLevelItem() and child() give null beyond the end, so the counts are asserted, not merely
    // expected, before the entries are used.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* design = tree->topLevelItem(0);
    QTreeWidgetItem* display = tree->topLevelItem(1);
    EXPECT_TRUE(design->font(0).bold());
    ASSERT_EQ(design->childCount(), 2);
    EXPECT_EQ(design->child(1)->text(0), "Columns");
    ASSERT_EQ(display->childCount(), 1);
    EXPECT_EQ(dialog.getDialogWidget(display->child(0)), colours);
    // A caption is an entry without a page: it answers null here and takes no place in the stack,
    // which holds 3 pages for 5 entries.
    EXPECT_EQ(dialog.getDialogWidget(design), nullptr);
    EXPECT_EQ(page_stack(dialog)->count(), 3);

    tree->expandAll();
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    click_entry(tree, display->child(0));
    // Sections are numbered from 0 across all captions: Beams is 0, Columns 1 and Colours 2,
    // though Colours is the first child of its own caption.
    EXPECT_EQ(dialog.getCurrentSectionId(), 2);
    EXPECT_EQ(dialog.getDialogWidget(), colours);
    EXPECT_TRUE(colours->isVisible());
    click_entry(tree, design);
    // A caption has no section number, so choosing one gives -1, while getDialogWidget() without
    // an argument keeps answering with the page still shown.
    EXPECT_EQ(dialog.getCurrentSectionId(), -1);
    EXPECT_EQ(dialog.getDialogWidget(), colours) << "a caption leaves the page shown";
    click_entry(tree, design->child(0));
    EXPECT_EQ(dialog.getDialogWidget(), beams);
    EXPECT_FALSE(colours->isVisible());
}

TEST(TreeDialog, ShowsAPageAndItsEntryBySection) {
    QVX_QT_TreeDialog dialog(nullptr, "options");
    EXPECT_EQ(dialog.objectName(), "options");
    dialog.addCaption("General");
    QWidget* first = titled_page("First");
    QWidget* second = titled_page("Second");
    dialog.addSection(first);
    dialog.addSection(second);
    dialog.showSection(1);
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    EXPECT_EQ(dialog.getCurrentSectionId(), 1);
    EXPECT_EQ(dialog.getDialogTree()->currentItem()->text(0), "Second");
    EXPECT_TRUE(second->isVisible());
    // A negative number does not clear the choice: it falls back to the first section, so the
    // dialog goes from section 1 to section 0.
    dialog.showSection(-1);
    EXPECT_EQ(dialog.getCurrentSectionId(), 0);
    EXPECT_EQ(dialog.getDialogWidget(), first);
    EXPECT_TRUE(first->isVisible());
}

// The dialog opens as wide and tall as its pages ask, as far as the room its screen leaves allows: Qt alone opens it at
// two thirds of a small screen, the page scrolling sideways beside room the screen had.
TEST(TreeDialog, OpensWideEnoughForItsPages) {
    QVX_QT_TreeDialog dialog;
    dialog.addCaption("Schedules");
    dialog.addSection(titled_page("Bending", "Bars of one mark are bent on one machine run, the longest first."));
    dialog.showSection(0);
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    const QStackedWidget* pages = page_stack(dialog);
    const QSize room = qvx_qt_roomOnScreen(dialog);
    // Either the stack has the width it asks for, or the dialog already takes all the room there
    // is. With 900 px asked for and room for 800, a dialog of 800 px passes and one of 600 px
    // fails.
    EXPECT_TRUE(pages->width() >= pages->sizeHint().width() || dialog.width() == room.width())
        << pages->width() << " of " << pages->sizeHint().width() << " px in " << dialog.width();
    EXPECT_TRUE(pages->height() >= pages->sizeHint().height() || dialog.height() == room.height())
        << pages->height() << " of " << pages->sizeHint().height() << " px in " << dialog.height();
    // Without this bound a dialog wider than its screen would pass the check above, since its
    // pages would have all the width they ask for.
    EXPECT_LE(dialog.width(), room.width());
}

TEST(TreeDialog, TitlesAPageByItsOwnTitleElseByTheSectionText) {
    struct Case {
        QString window_title;
        QString text;
        bool with_text;
        QString title;
        QString entry;
    };
    // The third row tells the two sources apart: with both given, the window title stands above
    // the page and the section text in the tree. With only one given, it serves both places, and
    // with neither the title label is still there, empty.
    const Case cases[] = {
        {"", "", false, "", ""},
        {"", "Loads", true, "Loads", "Loads"},
        {"Load cases", "Loads", true, "Load cases", "Loads"},
        {"Load cases", "", false, "Load cases", "Load cases"},
    };
    QVX_QT_TreeDialog dialog;
    dialog.addCaption("Loads");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.window_title.toStdString() + " / " + test.text.toStdString());
        QWidget* page = titled_page(test.window_title);
        if (test.with_text)
            dialog.addSection(test.text, page);
        else
            dialog.addSection(page);
        // All cases add to the same dialog, so the section just added is the last child of the
        // single caption.
        QTreeWidgetItem* caption = dialog.getDialogTree()->topLevelItem(0);
        EXPECT_EQ(caption->child(caption->childCount() - 1)->text(0), test.entry);
        EXPECT_EQ(title_above(page), test.title);
        // The three parents are the widget with the column layout, the scroll area's viewport, and
        // the scroll area itself.
        EXPECT_TRUE(page->parentWidget()->parentWidget()->parentWidget()->inherits("QScrollArea"));
    }
}

// A long page title wraps its words, shown whole above the page, and a word wider than the page is cut at its edge,
// so that neither the title nor the page's wrapped text runs sideways past the page's area: on every page, as the
// pages are switched, and as the dialog is made narrower.
TEST(TreeDialog, WrapsALongPageTitle) {
    // The titles cover different ways to be too wide: long texts that can break at spaces, one
    // word of 3000 letters that has no place to break, and a short title as the plain case.
    const QString paragraph = QStringLiteral("Die Stäbe jedes gewählten Verzeichnisses übernehmen, ").repeated(30);
    const QString titles[] = {paragraph, QStringLiteral("Bars of every schedule imported ").repeated(40),
                              QString(3000, QLatin1Char('w')), QStringLiteral("Loads")};
    QVX_QT_TreeDialog dialog(nullptr, "options");
    dialog.addCaption("Import");
    for (const QString& title : titles) {
        auto* page = titled_page(title, paragraph);
        // titled_page() makes a QLabel, so the cast holds. Unwrapped, the paragraph would itself
        // push the page past the viewport, and the scroll bar check below could not speak for the
        // title.
        static_cast<QLabel*>(page)->setWordWrap(true);
        dialog.addSection(page);
    }
    dialog.getDialogTree()->expandAll();
    dialog.showSection(0);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    // The factor applies to the current width: the first round keeps the width the dialog opened
    // with, the second asks for 0.7 of it, for example 560 px after 800.
    for (const double narrower : {1.0, 0.7}) {
        dialog.resize(int(dialog.width() * narrower), dialog.height());
        for (int shown = 0; shown < 4; ++shown) {
            SCOPED_TRACE(testing::Message() << "page " << shown << " at " << dialog.width() << " px");
            click_entry(dialog.getDialogTree(), dialog.getDialogTree()->topLevelItem(0)->child(shown));
            // Runs the event loop so that the layout of the page just switched to, or just
            // narrowed, has settled before it is measured.
            QTest::qWait(50);
            const auto* area = qobject_cast<const QScrollArea*>(page_stack(dialog)->currentWidget());
            ASSERT_NE(area, nullptr);
            // A maximum of 0 means there is nothing to scroll sideways: the content is no wider
            // than the viewport.
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << area->widget()->width();
            const auto* above = qobject_cast<const QLabel*>(area->widget()->layout()->itemAt(0)->widget());
            ASSERT_NE(above, nullptr);
            EXPECT_EQ(above->text(), titles[shown]);
            // heightForWidth() is the height the wrapped text needs at the label's present width;
            // a smaller label would cut off lines.
            EXPECT_GE(above->height(), above->heightForWidth(above->width()));
            EXPECT_LE(above->width(), area->viewport()->width());
        }
    }
}

// An option page with a check box, valid as it is told.
class Page : public QVX_QT_OptionWidget {
  public:
    // The page has no parent until a section takes it, while the check box and the line edit
    // belong to the page. The window title is what the dialog shows above it, and `valid` is
    // returned unchanged by isInputValid().
    Page(const char* name, const QString& title, bool valid) : QVX_QT_OptionWidget(nullptr, name), valid_(valid) {
        setWindowTitle(title);
        auto* column = new QVBoxLayout(this);
        column->addWidget(new QCheckBox("Show " + title.toLower(), this));
        column->addWidget(new QLineEdit(title, this));
    }
    bool isInputValid() override { return valid_; }

  private:
    bool valid_;
};

// The picture of `label`'s text alone, without the background of the window it is in.
QImage text_picture(QLabel& label) {
    QImage picture(label.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and DrawChildren alone paints no window background, so
    // without this fill two pictures of the same text could differ.
    picture.fill(Qt::white);
    label.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// A page's title is shown as its characters stand, as the tree shows it and as a window title is: signs and names
// that a rich text reads as markup are not taken for it, in a section of its own and among gathered pages.
TEST(TreeDialog, ShowsAPageTitleAsItsCharactersStand) {
    // Read as rich text, "<S>" would vanish as a tag, "&lt;" would turn into "<", and "Stahl"
    // would be bold without its tags.
    const QString titles[] = {"Spannungen <S>", "Werte &lt; 0", "<b>Stahl</b> & Beton"};
    for (const bool gathered : {false, true}) {
        for (const QString& title : titles) {
            SCOPED_TRACE(title.toStdString() + (gathered ? " gathered" : ""));
            QVX_QT_TreeDialog dialog;
            dialog.addCaption("Results");
            QWidget* page = titled_page(title);
            if (gathered) {
                auto* option_page = new Page("page", title, true);
                page = option_page;
                dialog.addSection({option_page}, "Results");
            } else {
                dialog.addSection(page);
            }
            dialog.showSection(0);
            ASSERT_TRUE(qvx::testing::exposed(&dialog));
            // The same path serves both forms: a gathered page lies directly in the gathering
            // widget, and as it is the only one there, its title is the first item of that layout.
            auto* shown = qobject_cast<QLabel*>(page->parentWidget()->layout()->itemAt(0)->widget());
            ASSERT_NE(shown, nullptr);
            // The reference label is forced to plain text and takes over the font, wrapping and
            // size of the one shown, because the pictures are compared pixel by pixel. Comparing
            // text() would prove nothing, since it returns the same string however the label draws
            // it.
            QLabel plain;
            plain.setTextFormat(Qt::PlainText);
            plain.setWordWrap(true);
            plain.setFont(shown->font());
            plain.setText(title);
            plain.resize(shown->size());
            EXPECT_EQ(text_picture(*shown), text_picture(plain));
        }
    }
}

// A page that the program deletes is no longer handed out, by its entry or as the page shown; the other sections
// go on as before.
TEST(TreeDialog, HandsOutNoPageDeletedSinceItWasAdded) {
    QVX_QT_TreeDialog dialog;
    dialog.addCaption("Design");
    QWidget* beams = titled_page("Beams");
    QWidget* columns = titled_page("Columns");
    dialog.addSection(beams);
    dialog.addSection(columns);
    dialog.getDialogTree()->expandAll();
    dialog.showSection(0);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    QTreeWidgetItem* caption = dialog.getDialogTree()->topLevelItem(0);
    // The page is deleted while it is the one shown, so both ways of asking must answer null and
    // not a stale pointer.
    delete beams;
    EXPECT_EQ(dialog.getDialogWidget(caption->child(0)), nullptr);
    EXPECT_EQ(dialog.getDialogWidget(), nullptr);
    click_entry(dialog.getDialogTree(), caption->child(1));
    EXPECT_EQ(dialog.getDialogWidget(), columns);
    // The entry outlives its page and keeps its number: it can still be chosen as section 0, only
    // without a page to hand out.
    click_entry(dialog.getDialogTree(), caption->child(0));
    EXPECT_EQ(dialog.getCurrentSectionId(), 0);
    EXPECT_EQ(dialog.getDialogWidget(), nullptr);
}

// A section put in front of others in the stack leaves every entry showing its own page when chosen.
TEST(TreeDialog, ShowsTheChosenSectionsPageWhereAnotherWasPutInFrontOfIt) {
    QVX_QT_TreeDialog dialog;
    dialog.addCaption("Design");
    QWidget* beams = titled_page("Beams");
    QWidget* columns = titled_page("Columns");
    QWidget* colours = titled_page("Colours");
    dialog.addSection(beams);
    dialog.addSection(columns);
    // The position moves the page in the stack but not the entry in the tree: the stack starts
    // with Colours, while the entries stay Beams, Columns, Colours. Taking the entry's place as a
    // stack index would show Colours for entry 0.
    dialog.addSection(colours, 0);
    QVX_QT_TreeWidget* tree = dialog.getDialogTree();
    tree->expandAll();
    dialog.showSection(2);
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    QTreeWidgetItem* caption = tree->topLevelItem(0);
    for (const auto& [entry, page] : {std::pair{0, beams}, {1, columns}, {2, colours}, {0, beams}}) {
        SCOPED_TRACE(entry);
        click_entry(tree, caption->child(entry));
        EXPECT_EQ(dialog.getDialogWidget(), page);
        EXPECT_TRUE(page->isVisible());
    }
}

// OK and Help leave the dialog open, so whoever owns it has to act on those buttons; Cancel alone
// is expected to close it, with the result Rejected.
TEST(TreeDialog, RejectsOnCancelAndLeavesOkAndHelpToItsOwner) {
    QVX_QT_TreeDialog dialog;
    dialog.addCaption("General");
    dialog.addSection(titled_page("Units"));
    for (QPushButton* button : {dialog.getOkButton(), dialog.getHelpButton()}) {
        ASSERT_TRUE(qvx::testing::show_active(dialog));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << button->text().toStdString();
    }
    EXPECT_EQ(dialog.getCancelButton()->text(), "Cancel");
    QTest::mouseClick(dialog.getCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}


TEST(TreeDialog, GathersSeveralPagesInOneSection) {
    QVX_QT_TreeDialog dialog;
    dialog.addCaption("Display");
    auto* grid = new Page("grid", "Grid", true);
    auto* rulers = new Page("rulers", "Rulers", false);
    dialog.addSection({grid, rulers}, "Drawing");
    // The page of a gathered section is the gathering widget, which becomes the parent of the
    // pages passed in; the tree gets one entry for all of them, named by the section text.
    auto* gathering = qobject_cast<QVX_QT_OptionGatheringWidget*>(
        dialog.getDialogWidget(dialog.getDialogTree()->topLevelItem(0)->child(0)));
    ASSERT_NE(gathering, nullptr);
    EXPECT_EQ(grid->parentWidget(), gathering);
    EXPECT_EQ(rulers->parentWidget(), gathering);
    // One invalid page makes the whole section invalid: Grid is valid, Rulers is not.
    EXPECT_FALSE(gathering->isInputValid());
    QStringList titles;
    // Only direct children are taken, so labels inside a page would not be mistaken for the titles
    // the gathering widget puts above its pages.
    for (const QLabel* label : gathering->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        titles << label->text();
    EXPECT_EQ(titles, (QStringList{"Grid", "Rulers"}));
    EXPECT_EQ(dialog.getDialogTree()->topLevelItem(0)->child(0)->text(0), "Drawing");
}

// A module's collector: it contributes to the options dialog of kind 1 only.
class DisplayOptions : public QVX_QT_OptionCollector {
  public:
    DisplayOptions() : QVX_QT_OptionCollector(0) {}
    bool addOptions(QVX_QT_TreeDialog* dialog, int kind) override {
        // Leaves before the dialog is touched, so a dialog of another kind gets not even an empty
        // caption, and the false result keeps it from being counted.
        if (kind != 1)
            return false;
        // The caption has to come first, as sections hang under the caption added last.
        dialog->addCaption("Display");
        dialog->addSection(new Page("grid", "Grid", true));
        dialog->addSection({new Page("colours", "Colours", true), new Page("fonts", "Fonts", true)}, "Looks");
        return true;
    }
};

// The options dialog of a program, built from whatever its modules registered.
class OptionsDialog : public QVX_QT_TreeDialog {
  public:
    explicit OptionsDialog(int kind) {
        // The list is read once, during construction, so a collector has to exist before the
        // dialog does. Each bool result adds 0 or 1.
        for (QVX_QT_OptionCollector* collector : QVX_QT_OptionCollector::getOptionCollectorList())
            contributed += collector->addOptions(this, kind);
    }
    // Set to 0 before the constructor's body runs, although declared below it, so the loop counts
    // from 0.
    int contributed = 0;
};

TEST(TreeDialog, TakesTheSectionsThatTheRegisteredCollectorsAdd) {
    DisplayOptions display;
    // This collector adds nothing of its own, so the dialog of kind 1 counts 1 contribution with
    // both collectors alive.
    QVX_QT_OptionCollector silent(1);
    OptionsDialog other_kind(2);
    EXPECT_EQ(other_kind.contributed, 0);
    EXPECT_EQ(other_kind.getDialogTree()->topLevelItemCount(), 0);

    OptionsDialog options(1);
    EXPECT_EQ(options.contributed, 1);
    QTreeWidgetItem* caption = options.getDialogTree()->topLevelItem(0);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(0), "Display");
    ASSERT_EQ(caption->childCount(), 2);
    EXPECT_EQ(caption->child(0)->text(0), "Grid");
    EXPECT_EQ(caption->child(1)->text(0), "Looks");
    options.getDialogTree()->expandAll();
    options.setWindowTitle("Settings");
    options.resize(620, 360);
    options.showSection(1);
    ASSERT_TRUE(qvx::testing::show_active(options));
    QTest::qWait(50);
    EXPECT_TRUE(qvx::testing::save_screenshot(options, "tree_dialog.png"));
}

// The cases above that size the dialog and its titles to their pages, on a screen of 800 by 600 of its own, where Qt
// alone would open the dialog narrower than its pages.
TEST(TreeDialogOnASmallScreen, OpensWideEnoughForItsPages) {
    // The colon separates two test names in GoogleTest's filter syntax. They are plain text to the
    // compiler, so renaming either test means changing this string as well.
    qvx::testing::expect_passing_on_a_screen(800, 600, "TreeDialog.OpensWideEnoughForItsPages:TreeDialog.WrapsALongPageTitle",
                                             2);
}

}  // namespace
