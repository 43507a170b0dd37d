#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/wizard.h>
#include <qvx/qt/wizard_page.h>
#include <on_a_screen_of_its_own.h>
#include <screen_bounds.h>
#include <screenshots.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace {

TEST(Wizard, CarriesTheProductInItsCaption) {
    QVX_QT4_Wizard wizard(nullptr, "import");
    EXPECT_EQ(wizard.objectName(), "import");
    EXPECT_EQ(QVX_QT4_Wizard().objectName(), "");
    const std::pair<QString, QString> captions[] = {
        {"Quorvex: Import Wizard", "Quorvex: Import Wizard"},
        {"Import Wizard", "Quorvex: Import Wizard"},
        {"quorvex: Import Wizard", "Quorvex: quorvex: Import Wizard"},
        {"Quorvex Import", "Quorvex: Quorvex Import"},
    };
    for (const auto& [caption, title] : captions) {
        wizard.setCaption(caption);
        EXPECT_EQ(wizard.windowTitle(), title);
    }
    wizard.setWindowTitle("Import Wizard");
    wizard.setBeta("2");
    EXPECT_EQ(wizard.windowTitle(), "Import Wizard - BETAPHASE! 2");
    wizard.setBeta("2");
    EXPECT_EQ(wizard.windowTitle(), "Import Wizard - BETAPHASE! 2 - BETAPHASE! 2");
    QSignalSpy reopened(&wizard, &QVX_QT4_Wizard::isReOpen);
    wizard.callReOpen(3);
    ASSERT_EQ(reopened.count(), 1);
    EXPECT_EQ(reopened[0][0].toInt(), 3);
}

// A wizard that counts how it was finished.
class CountingWizard : public QVX_QT4_Wizard {
  public:
    using QVX_QT4_Wizard::QVX_QT4_Wizard;
    QList<int> finished;
    void done(int result) override {
        finished << result;
        QVX_QT4_Wizard::done(result);
    }
};

QVX_QT4_WizardPage* page(const char* name, const QString& title, const QString& text) {
    auto* page = new QVX_QT4_WizardPage(nullptr, name);
    page->setTitle(title);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(new QLineEdit(page));
    return page;
}

TEST(Wizard, FinishesThroughItsOwnDone) {
    CountingWizard wizard(nullptr, "import", Qt::Dialog);
    wizard.setCaption("Import Wizard");
    wizard.addPage(page("source", "Source", "Choose the project file to import the reinforcement from."));
    wizard.addPage(page("target", "Target", "Choose the schedule that receives the bars."));
    EXPECT_EQ(wizard.page(wizard.pageIds()[0])->objectName(), "source");
    EXPECT_EQ(QVX_QT4_WizardPage().objectName(), "");
    ASSERT_TRUE(qvx::testing::show_active(wizard));
    QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
    EXPECT_EQ(wizard.currentPage()->objectName(), "target");
    qvx::testing::save_screenshot(wizard, "wizard.png");
    wizard.callDone(QDialog::Accepted);
    EXPECT_EQ(wizard.finished, QList<int>{QDialog::Accepted});
    EXPECT_FALSE(wizard.isVisible());
}

// Whether the start of `widget`, scrolled above the view of the page it lies in, shows once the wheel is turned up
// over the page, as on a screen too small for the page the wizard opens it scrolled to its first field.
bool start_shown_by_wheel(const QWidget& widget) {
    const QAbstractScrollArea* area = nullptr;
    for (const QWidget* above = widget.parentWidget(); above != nullptr && area == nullptr;
         above = above->parentWidget()) {
        area = qobject_cast<const QAbstractScrollArea*>(above);
    }
    if (area == nullptr) {
        return false;
    }
    constexpr int most_turns = 200;
    for (int turn = 0; turn < most_turns && area->verticalScrollBar()->value() > 0; ++turn) {
        const QPoint middle = area->viewport()->rect().center();
        QWheelEvent up(middle, area->viewport()->mapToGlobal(middle), {}, {0, QWheelEvent::DefaultDeltasPerStep}, {},
                       {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &up);
    }
    return qvx::testing::in_view(widget);
}

// Long texts in a page, its title or a button keep the wizard and its buttons on the screen: the page's words wrap,
// and what still cannot fit scrolls; a button shows the start of a text too long for the screen, and all of it as
// its tip.
TEST(Wizard, StaysOnTheScreenBesideLongTexts) {
    const QString wide = QStringLiteral("Import the bars of every selected schedule ").repeated(40);
    const QString word = QStringLiteral("C:/projects/bridge/").repeated(80);
    QString tall;
    for (int line = 0; line < 300; ++line) {
        tall += QStringLiteral("Schedule %1\n").arg(line);
    }
    struct Case {
        const char* name;
        std::function<void(QVX_QT4_Wizard&)> set;
    };
    const Case cases[] = {
        {"wide page", [&](QVX_QT4_Wizard& w) { w.addPage(page("source", "Source", wide)); }},
        {"one long word", [&](QVX_QT4_Wizard& w) { w.addPage(page("source", "Source", word)); }},
        {"tall page", [&](QVX_QT4_Wizard& w) { w.addPage(page("source", "Source", tall)); }},
        {"unwrapped label",
         [&](QVX_QT4_Wizard& w) {
             auto* source = page("source", "Source", "");
             source->layout()->addWidget(new QLabel(wide + word));
             w.addPage(source);
         }},
        {"page title", [&](QVX_QT4_Wizard& w) { w.addPage(page("source", wide, "Choose the file.")); }},
        {"page subtitle",
         [&](QVX_QT4_Wizard& w) {
             auto* source = page("source", "Source", "Choose the file.");
             source->setSubTitle(wide);
             w.addPage(source);
         }},
        {"button", [&](QVX_QT4_Wizard& w) {
             w.addPage(page("source", "Source", "Choose the file."));
             w.setButtonText(QWizard::CancelButton, wide);
         }},
        {"custom button",
         [&](QVX_QT4_Wizard& w) {
             w.addPage(page("source", "Source", "Choose the file."));
             w.setOption(QWizard::HaveCustomButton1);
             w.setButtonText(QWizard::CustomButton1, wide);
         }},
        {"page button",
         [&](QVX_QT4_Wizard& w) {
             auto* source = page("source", "Source", "Choose the file.");
             source->setButtonText(QWizard::NextButton, word);
             w.addPage(source);
         }},
        {"two pages",
         [&](QVX_QT4_Wizard& w) {
             w.addPage(page("source", wide, wide + tall));
             w.addPage(page("target", "Target", word));
         }},
        {"everything",
         [&](QVX_QT4_Wizard& w) {
             auto* source = page("source", wide, wide + tall);
             source->setSubTitle(wide);
             source->setButtonText(QWizard::NextButton, word);
             w.addPage(source);
             w.addPage(page("target", "Target", word));
             w.setButtonText(QWizard::CancelButton, wide);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVX_QT4_Wizard wizard(nullptr, "import");
        c.set(wizard);
        wizard.addPage(page("last", "Target", "Choose the schedule that receives the bars."));
        ASSERT_TRUE(qvx::testing::show_active(wizard));
        QTest::qWait(50);
        const QList<QAbstractButton*> buttons{wizard.button(QWizard::NextButton), wizard.button(QWizard::CancelButton)};
        qvx::testing::expect_on_the_screen(wizard, buttons);
        for (QAbstractButton* button : buttons) {
            EXPECT_TRUE(button->text() == button->toolTip() || button->toolTip().isEmpty());
        }
        for (const QLabel* label : wizard.currentPage()->findChildren<QLabel*>()) {
            EXPECT_TRUE(qvx::testing::in_view(*label) || start_shown_by_wheel(*label));
        }
        QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
        qvx::testing::expect_on_the_screen(wizard, buttons);
    }
}

// Pages added while the wizard is shown keep it and its buttons on the screen as Next reaches them.
TEST(Wizard, StaysOnTheScreenAsPagesAreAddedWhileShown) {
    const QString wide = QStringLiteral("Import the bars of every selected schedule ").repeated(40);
    QString tall;
    for (int line = 0; line < 300; ++line) {
        tall += QStringLiteral("Schedule %1\n").arg(line);
    }
    QVX_QT4_Wizard wizard(nullptr, "import");
    wizard.addPage(page("source", "Source", "Choose the file."));
    wizard.setPage(100, page("target", "Target", "Choose the schedule."));
    ASSERT_TRUE(qvx::testing::show_active(wizard));
    for (const QString& text : {wide, tall}) {
        wizard.setPage(wizard.currentId() + 1, page("added", "Added", text));
        QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
        QTest::qWait(50);
        qvx::testing::expect_on_the_screen(wizard, {wizard.button(QWizard::NextButton), wizard.button(QWizard::CancelButton)});
    }
}

// A title or subtitle of one word wider than the screen, given before the wizard shows or while it shows, keeps the
// wizard and its buttons on the screen: the header wraps at the screen's width and cuts such a word there.
TEST(Wizard, StaysOnTheScreenBesideAHeaderOfOneLongWord) {
    const QString word(3000, QLatin1Char('w'));
    struct Case {
        const char* name;
        std::function<void(QWizardPage&)> set;
    };
    const Case cases[] = {
        {"title", [&](QWizardPage& p) { p.setTitle(word); }},
        {"subtitle", [&](QWizardPage& p) { p.setSubTitle(word); }},
    };
    for (const Case& c : cases) {
        for (const bool before : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (before ? " set before showing" : " set while shown"));
            QVX_QT4_Wizard wizard(nullptr, "import");
            wizard.addPage(page("source", "Source", "Choose the file."));
            wizard.addPage(page("target", "Target", "Choose the schedule."));
            if (before) {
                c.set(*wizard.page(0));
            }
            ASSERT_TRUE(qvx::testing::show_active(wizard));
            if (!before) {
                c.set(*wizard.page(0));
            }
            QTest::qWait(50);
            qvx::testing::expect_on_the_screen(
                wizard, {wizard.button(QWizard::NextButton), wizard.button(QWizard::CancelButton)});
        }
    }
}

// A title or subtitle whose words wrap shows all its lines, on the first page and on one turned to, in German as in
// English, as far as the screen has room for them; the wizard stays on the screen.
TEST(Wizard, ShowsAWrappedHeaderWhole) {
    const QString english = QStringLiteral("Import the bars of every selected schedule ").repeated(30);
    const QString german = QStringLiteral("Die Stäbe jedes gewählten Verzeichnisses übernehmen, ").repeated(30);
    struct Case {
        const char* name;
        std::function<void(QWizardPage&)> set;
    };
    const Case cases[] = {
        {"title", [&](QWizardPage& p) { p.setTitle(english); }},
        {"subtitle", [&](QWizardPage& p) { p.setSubTitle(german); }},
        {"both",
         [&](QWizardPage& p) {
             p.setTitle(german);
             p.setSubTitle(english);
         }},
    };
    for (const Case& c : cases) {
        for (const int shown : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << " on page " << shown);
            QVX_QT4_Wizard wizard(nullptr, "import");
            wizard.addPage(page("source", "Source", "Choose the file."));
            wizard.addPage(page("target", "Target", "Choose the schedule."));
            c.set(*wizard.page(shown));
            ASSERT_TRUE(qvx::testing::show_active(wizard));
            if (shown == 1) {
                QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
            }
            QTest::qWait(100);
            for (const QLabel* label : wizard.findChildren<QLabel*>()) {
                if (label->isVisible() && label->wordWrap() && label->text().size() > 100) {
                    // Where the screen has no room for all of it, the wizard takes the room it has.
                    EXPECT_TRUE(label->height() >= label->heightForWidth(label->width()) ||
                                wizard.height() >= qvx_qt_roomOnScreen(wizard).height())
                        << label->height() << " of " << label->heightForWidth(label->width()) << " px";
                }
            }
            qvx::testing::expect_on_the_screen(
                wizard, {wizard.button(QWizard::NextButton), wizard.button(QWizard::CancelButton)});
        }
    }
}

// The labels of the wizard's header that wrap a long text: outside the pages, shown.
QList<const QLabel*> wrapped_header(const QWizard& wizard) {
    QList<const QLabel*> labels;
    for (const QLabel* label : wizard.findChildren<QLabel*>()) {
        bool in_page = false;
        for (const QWidget* above = label->parentWidget(); above != &wizard; above = above->parentWidget()) {
            in_page = in_page || qobject_cast<const QWizardPage*>(above) != nullptr;
        }
        if (!in_page && label->isVisible() && label->wordWrap() && label->text().size() > 100) {
            labels << label;
        }
    }
    return labels;
}

// The height of a label's plain text wrapped at the width it has. The label may lay a bold text out a pixel shorter.
int wrapped_text_height(const QLabel& label) {
    constexpr int rounding = 1;
    const QRect inside = label.contentsRect();
    return QFontMetrics(label.font())
               .boundingRect(QRect(0, 0, inside.width(), 0), Qt::TextWordWrap | label.alignment(), label.text())
               .height() -
           rounding;
}

// Whether a header label shows its whole text, or the wizard has grown to the height of the room it has.
bool label_fits(const QLabel& label, const QWidget& wizard) {
    return label.contentsRect().height() >= wrapped_text_height(label) ||
           wizard.height() >= qvx_qt_roomOnScreen(wizard).height();
}

// Whether every label of the wizard's header is as wide as the room at most and fits.
bool header_fits(const QWizard& wizard) {
    const QList<const QLabel*> labels = wrapped_header(wizard);
    const int room = qvx_qt_roomOnScreen(wizard).width();
    return std::all_of(labels.begin(), labels.end(), [&](const QLabel* label) {
        return label->width() <= room && label_fits(*label, wizard);
    });
}

// A sentence as many times the room's width as `times`, in the font of a wizard's labels.
QString sentence_of(const QString& words, double times, const QWidget& wizard) {
    const int room = qvx_qt_roomOnScreen(wizard).width();
    const int repeats = int(times * room / QFontMetrics(QLabel().font()).horizontalAdvance(words)) + 1;
    return words.repeated(repeats);
}

// Turned back and forth, each page's header takes the height its own title and subtitle need (a shorter one gets
// no blank lines from a longer one shown before), as far as the screen has room; a header taller than the room is
// cut, and the wizard keeps the size it took, on the screen.
TEST(Wizard, GivesEachPageItsOwnHeaderHeightAsItTurns) {
    const QString words = QStringLiteral("Die Stäbe jedes gewählten Verzeichnisses übernehmen, ");
    struct Case {
        const char* name;
        double title_times;
        double subtitle_times[2];
    };
    const Case cases[] = {
        {"a shorter subtitle after a longer", 0, {1.5, 3}},
        {"a header taller than the screen, then none", 40, {40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVX_QT4_Wizard wizard(nullptr, "import");
        wizard.addPage(page("source", "Source", "Choose the file."));
        wizard.addPage(page("target", "Target", "Choose the schedule."));
        if (c.title_times > 0) {
            wizard.page(0)->setTitle(sentence_of(words, c.title_times, wizard));
        }
        for (const int id : {0, 1}) {
            if (c.subtitle_times[id] > 0) {
                wizard.page(id)->setSubTitle(sentence_of(words, c.subtitle_times[id], wizard));
            }
        }
        ASSERT_TRUE(qvx::testing::show_active(wizard));
        QTest::qWait(100);
        const QSize room = qvx_qt_roomOnScreen(wizard);
        QSize first_round;
        for (int turn = 0; turn < 6; ++turn) {
            QTest::mouseClick(wizard.button(turn % 2 == 0 ? QWizard::NextButton : QWizard::BackButton), Qt::LeftButton);
            QTest::qWait(100);
            SCOPED_TRACE(testing::Message() << "turn " << turn << " to page " << wizard.currentId());
            qvx::testing::expect_on_the_screen(
                wizard, {wizard.button(QWizard::NextButton), wizard.button(QWizard::CancelButton)});
            EXPECT_LE(wizard.height(), room.height());
            for (const QLabel* label : wrapped_header(wizard)) {
                const int needed = wrapped_text_height(*label);
                EXPECT_TRUE(label->contentsRect().height() >= needed || wizard.height() == room.height())
                    << label->contentsRect().height() << " of " << needed << " px";
                EXPECT_LE(label->contentsRect().height(), needed + label->fontMetrics().lineSpacing());
            }
            if (turn == 1) {
                first_round = wizard.size();
            }
            if (turn > 1) {
                EXPECT_EQ(wizard.size(), first_round);
            }
        }
    }
}

// A title or subtitle given to the page shown, while it shows, keeps the wizard and its buttons on the screen and is
// shown whole where the screen has room for it, as one the page had when turned to.
TEST(Wizard, FitsAHeaderGivenWhileShown) {
    const QString english = QStringLiteral("Import the bars of every selected schedule ");
    const QString german = QStringLiteral("Die Stäbe jedes gewählten Verzeichnisses übernehmen, ");
    struct Step {
        bool title;
        double times;
    };
    struct Case {
        const char* name;
        const QString& words;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"subtitle", english, {{false, 2}}},
        {"title, then subtitle", german, {{true, 2}, {false, 2}}},
        {"subtitle, then title", english, {{false, 2}, {true, 3}}},
        {"a longer subtitle, then a shorter", german, {{false, 1.5}, {false, 4}, {false, 1.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVX_QT4_Wizard wizard(nullptr, "import");
        wizard.addPage(page("source", "Source", "Choose the file."));
        wizard.addPage(page("target", "Target", "Choose the schedule."));
        ASSERT_TRUE(qvx::testing::show_active(wizard));
        for (const Step& step : c.steps) {
            const QString text = sentence_of(c.words, step.times, wizard);
            step.title ? wizard.currentPage()->setTitle(text) : wizard.currentPage()->setSubTitle(text);
            // The wizard fits its header in a later round of events, which a busy machine may hold back.
            EXPECT_TRUE(qvx::testing::wait_for("the header to fit", [&] { return header_fits(wizard); }));
            qvx::testing::expect_on_the_screen(
                wizard, {wizard.button(QWizard::NextButton), wizard.button(QWizard::CancelButton)});
        }
        for (const QLabel* label : wrapped_header(wizard)) {
            EXPECT_LE(label->width(), qvx_qt_roomOnScreen(wizard).width());
            EXPECT_TRUE(label_fits(*label, wizard))
                << label->contentsRect().height() << " of " << wrapped_text_height(*label) << " px";
        }
    }
}

// A custom button shows only where its option asks for it, with its text, and a click on it is announced.
TEST(Wizard, ShowsAndAnnouncesItsCustomButtons) {
    QVX_QT4_Wizard wizard(nullptr, "import");
    wizard.addPage(page("source", "Source", "Choose the file."));
    wizard.setButtonText(QWizard::CustomButton1, "Preview");
    ASSERT_TRUE(qvx::testing::show_active(wizard));
    EXPECT_FALSE(wizard.button(QWizard::CustomButton1)->isVisible());
    wizard.setOption(QWizard::HaveCustomButton1);
    ASSERT_TRUE(wizard.button(QWizard::CustomButton1)->isVisible());
    EXPECT_EQ(wizard.button(QWizard::CustomButton1)->text(), "Preview");
    QSignalSpy clicked(&wizard, &QWizard::customButtonClicked);
    QTest::mouseClick(wizard.button(QWizard::CustomButton1), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), int(QWizard::CustomButton1));
}

// Turned back and forth through pages of long and short headers, in English and German, the wizard and its buttons
// stay on the screen, and each page's header is as tall as its texts, or cut where the wizard fills the room: the
// same each time the page is turned to, once the wizard has taken the size its widest page asks for.
TEST(Wizard, KeepsItsSizeAndHeadersAsItTurnsManyTimes) {
    const QString german = QStringLiteral("Die Stäbe jedes gewählten Verzeichnisses übernehmen, ");
    const QString english = QStringLiteral("Import the bars of every selected schedule ");
    struct Header {
        double title_times;  // in widths of the room, 0 for a short one
        double subtitle_times;
    } const headers[] = {{0, 2}, {1.5, 0}, {0, 0.5}, {0.3, 4}, {3, 0}, {0, 0}, {1, 1.2}, {0.1, 0.1}};
    QVX_QT4_Wizard wizard(nullptr, "import");
    for (const Header& header : headers) {
        const bool de = wizard.pageIds().size() % 2 != 0;
        auto* turned = page("page", QStringLiteral("Page %1").arg(wizard.pageIds().size()), de ? german : english);
        if (header.title_times > 0) {
            turned->setTitle(sentence_of(de ? german : english, header.title_times, wizard));
        }
        if (header.subtitle_times > 0) {
            turned->setSubTitle(sentence_of(de ? english : german, header.subtitle_times, wizard));
        }
        wizard.addPage(turned);
    }
    ASSERT_TRUE(qvx::testing::show_active(wizard));
    QTest::qWait(100);
    const QSize room = qvx_qt_roomOnScreen(wizard);
    const int pages = int(std::size(headers));
    std::map<int, std::pair<QSize, std::vector<int>>> last_seen;
    for (int turn = 0; turn < 50; ++turn) {
        const bool forward = (turn / (pages - 1)) % 2 == 0;
        QTest::mouseClick(wizard.button(forward ? QWizard::NextButton : QWizard::BackButton), Qt::LeftButton);
        QTest::qWait(50);
        SCOPED_TRACE(testing::Message() << "turn " << turn << " to page " << wizard.currentId());
        qvx::testing::expect_on_the_screen(wizard, {wizard.button(QWizard::CancelButton)});
        std::vector<int> heights;
        for (const QLabel* label : wrapped_header(wizard)) {
            const int needed = wrapped_text_height(*label);
            EXPECT_TRUE(label->contentsRect().height() >= needed || wizard.height() == room.height())
                << label->contentsRect().height() << " of " << needed << " px";
            heights.push_back(label->contentsRect().height());
        }
        const auto now = std::make_pair(wizard.size(), heights);
        if (turn >= 2 * (pages - 1)) {
            EXPECT_EQ(last_seen[wizard.currentId()], now);
        }
        last_seen[wizard.currentId()] = now;
    }
}

// The cases above that keep the wizard within its screen, on a screen of 640 by 400 of its own: narrower than the size
// a window has before it first shows, and lower than it.
TEST(WizardOnASmallScreen, StaysOnTheScreenBesideLongTexts) {
    qvx::testing::expect_passing_on_a_screen(640, 400,
                                             "Wizard.StaysOnTheScreen*:Wizard.ShowsAWrappedHeaderWhole:"
                                             "Wizard.GivesEachPageItsOwnHeaderHeightAsItTurns:Wizard.FitsAHeaderGivenWhileShown:"
                                             "Wizard.KeepsItsSizeAndHeadersAsItTurnsManyTimes",
                                             7);
}

// Turning pages on a screen lower than the header, the buttons and a page's first lines together: the pages scroll
// within what is left of it, and the wizard stays on the screen.
TEST(WizardOnALowScreen, StaysOnTheScreenAsItTurns) {
    qvx::testing::expect_passing_on_a_screen(320, 200, "Wizard.KeepsItsSizeAndHeadersAsItTurnsManyTimes", 1);
}

}  // namespace

