#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/wizard.h>
#include <qvx/qt/wizard_page.h>
#include <screen_bounds.h>
#include <screenshots.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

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
            EXPECT_TRUE(qvx::testing::in_view(*label));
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

}  // namespace
