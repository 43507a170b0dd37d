#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/wizard.h>
#include <qvx/qt/wizard_page.h>
#include <screenshots.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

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

}  // namespace
