#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/t/environment.h>
#include <qvx/t/log_help_chooser.h>
#include <screenshots.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

void touch(const QString& name) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QStringList shown(QWidget& dialog) {
    QStringList texts;
    auto* list = dialog.findChild<QListWidget*>("listbox");
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text() + " " + QFileInfo(list->item(row)->toolTip()).fileName();
    return texts;
}

QString settings_folder() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT;
}

}  // namespace

TEST(LogHelpChooser, ListsTheHelpFilesOfTheChosenLanguage) {
    QTemporaryDir folder;
    for (const char* name : {"manual_1.chm", "manual_0.chm", "guide.pdf", "guide_0.pdf", "guide_1.pdf"})
        touch(folder.filePath(name));
    ShowLogData chooser(QVX_T_HelpFiles, {folder.path()}, nullptr, "help_files");
    chooser.findChild<QRadioButton*>("radio_eng")->click();
    EXPECT_EQ(shown(chooser), (QStringList{"guide guide.pdf", "guide guide_1.pdf", "manual manual_1.chm"}));
    EXPECT_EQ(chooser.windowTitle(), "Quorvex: Help Files");
    EXPECT_EQ(chooser.findChildren<QLabel*>().last()->text(), "3 files found");
    chooser.resize(420, 300);
    chooser.show();
    EXPECT_TRUE(qvx::testing::save_screenshot(chooser, "help_file_chooser.png"));
    chooser.findChild<QRadioButton*>("radio_deu")->click();
    EXPECT_EQ(shown(chooser), (QStringList{"guide guide.pdf", "guide guide_0.pdf", "manual manual_0.chm"}));
}

TEST(LogHelpChooser, ListsOnlyLogPagesAndOpensADoubleClickedOne) {
    QTemporaryDir folder;
    for (const char* name : {"run.htm", "other.html", "notes.txt", "day.htm"}) touch(folder.filePath(name));
    ShowLogData chooser(QVX_T_LogFiles, {folder.path()}, nullptr, "log_files");
    EXPECT_EQ(shown(chooser), (QStringList{"day day.htm", "run run.htm"}));
    auto* list = chooser.findChild<QListWidget*>("listbox");
    list->setCurrentRow(1);
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(chooser.result().toStdString(), QDir(folder.path()).filePath("run.htm").toStdString());
    EXPECT_EQ(chooser.QDialog::result(), QDialog::Accepted);
}

TEST(LogHelpChooser, ChoosesTheMarkedFolderOfTheSearchPathAndSaysWhenNothingIsFound) {
    const QString programs = QCoreApplication::applicationDirPath();
    touch(settings_folder() + "/guide.pdf");
    touch(programs + "/data/guide.pdf");
    QFile::remove(programs + "/data/vazaza." QVX_RELEASE_SERIES_TEXT);
    touch(programs + "/data/vazaza." QVX_RELEASE_SERIES_TEXT);
    {
        ShowLogData chooser(QVX_T_HelpFiles, nullptr, nullptr);
        auto* folders = chooser.findChild<QComboBox*>("combo_search");
        ASSERT_EQ(folders->count(), 2);
        EXPECT_EQ(folders->currentText(), programs + "/data");
        folders->setEditText(QStringLiteral("/no/such/folder"));
        EXPECT_EQ(chooser.findChildren<QLabel*>().last()->text(), "0 files found");
        EXPECT_FALSE(chooser.findChild<QPushButton*>("buton_open")->isEnabled());
        chooser.slot_root();
        EXPECT_EQ(folders->currentText(), "/");
    }
    QFile::remove(programs + "/data/guide.pdf");
    QFile::remove(programs + "/data/vazaza." QVX_RELEASE_SERIES_TEXT);
}

TEST(LogHelpChooser, LeavesTheResultEmptyOnCancel) {
    QTemporaryDir folder;
    touch(folder.filePath("run.htm"));
    ShowLogData chooser(QVX_T_LogFiles, {folder.path()}, nullptr, nullptr);
    const qvx::testing::ModalAnswer cancel(
        [](QWidget* modal) { modal->findChild<QPushButton*>("button_cancel")->click(); });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    EXPECT_TRUE(chooser.result().isEmpty());
}
