/*
 * Drives the ShowLogData dialog, which lists the help files or log pages of a folder, through its
 * own widgets, found by object name. The helpers create files, show the dialog, click and type;
 * the tests then read the rows, the count label and the chosen path back from it. A dialog gets
 * its folders either as a list from the test or, given null, from its search path, which takes in
 * the settings folder and the data folder beside the test program. Those two folders outlive a
 * single test, unlike the temporary ones, so what a test puts there can change what a later dialog
 * offers.
 */
#include <bounded_wait.h>
#include <gmock/gmock.h>
#include <modal_answer.h>
#include <shown_text.h>
#include <qvx/t/environment.h>
#include <qvx/t/log_help_chooser.h>
#include <screenshots.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

#include <sys/stat.h>

#include "tests/viewer_stand_in.h"

namespace {

// Makes missing parent folders first, since opening a QFile does not create them. An existing file
// is emptied. A failed assertion here only leaves this helper; the calling test goes on.
void touch(const QString& name) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Joins each row's text with the file name from its tool tip, because different files can share
// one title: guide.pdf and guide_1.pdf both show as "guide" and give "guide guide.pdf" and "guide
// guide_1.pdf".
QStringList shown(QWidget& dialog) {
    QStringList texts;
    auto* list = dialog.findChild<QListWidget*>("listbox");
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text() + " " + QFileInfo(qvx::testing::shown_in_tip(list->item(row)->toolTip())).fileName();
    return texts;
}

// Shows the dialog, so that it can be clicked and typed into.
void show(QWidget& dialog) {
    dialog.resize(420, 300);
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
}

void click(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Takes the last label in findChildren order, which follows the object tree. A label added to the
// dialog behind the count would be read instead.
QString count_text(QWidget& dialog) {
    return dialog.findChildren<QLabel*>().last()->text();
}

// Replaces the folder text as the user does: everything selected, then typed over.
void type_folder(QWidget& dialog, const QString& text) {
    QLineEdit* edit = dialog.findChild<QComboBox*>("combo_search")->lineEdit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Needed for an empty text: keyClicks then types nothing, and the old folder would stay in the
    // field.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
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
    show(chooser);
    click(chooser, "radio_eng");
    // Of the five files the two ending in _0 drop out. guide.pdf has no number and is listed under
    // both languages, so each choice gives three rows.
    EXPECT_EQ(shown(chooser), (QStringList{"guide guide.pdf", "guide guide_1.pdf", "manual manual_1.chm"}));
    EXPECT_EQ(chooser.windowTitle(), "Quorvex: Help Files");
    EXPECT_EQ(count_text(chooser), "3 files found");
    EXPECT_TRUE(qvx::testing::save_screenshot(chooser, "help_file_chooser.png"));
    click(chooser, "radio_deu");
    EXPECT_EQ(shown(chooser), (QStringList{"guide guide.pdf", "guide guide_0.pdf", "manual manual_0.chm"}));
}

TEST(LogHelpChooser, ListsOnlyLogPagesAndOpensADoubleClickedOne) {
    QTemporaryDir folder;
    for (const char* name : {"run.htm", "other.html", "notes.txt", "day.htm"}) touch(folder.filePath(name));
    ShowLogData chooser(QVX_T_LogFiles, {folder.path()}, nullptr, "log_files");
    // The rows are there before the dialog is shown, sorted by name and not in order of creation.
    // other.html stays out: the ending has to be .htm exactly.
    EXPECT_EQ(shown(chooser), (QStringList{"day day.htm", "run run.htm"}));
    show(chooser);
    auto* list = chooser.findChild<QListWidget*>("listbox");
    // Through the window, as the window system delivers a double click: press, release, press, release.
    const QPoint entry = list->viewport()->mapTo(&chooser, list->visualItemRect(list->item(1)).center());
    QTest::mouseDClick(chooser.windowHandle(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(chooser.result().toStdString(), QDir(folder.path()).filePath("run.htm").toStdString());
    // The dialog's own result() returns the chosen path and hides the one of QDialog, so the
    // accept code needs the qualified call.
    EXPECT_EQ(chooser.QDialog::result(), QDialog::Accepted);
}

TEST(LogHelpChooser, ChoosesTheMarkedFolderOfTheSearchPathAndSaysWhenNothingIsFound) {
    const QString programs = QCoreApplication::applicationDirPath();
    touch(settings_folder() + "/guide.pdf");
    touch(programs + "/data/guide.pdf");
    // Removing the entry first lets touch create a new file. If the name were a link, opening it
    // for writing would empty the link's target.
    QFile::remove(programs + "/data/vazaza." QVX_RELEASE_SERIES_TEXT);
    touch(programs + "/data/vazaza." QVX_RELEASE_SERIES_TEXT);
    {
        ShowLogData chooser(QVX_T_HelpFiles, nullptr, nullptr);
        show(chooser);
        auto* folders = chooser.findChild<QComboBox*>("combo_search");
        ASSERT_EQ(folders->count(), 2);
        // Both folders hold guide.pdf and are offered, but the one that also holds the vazaza file
        // is preselected.
        EXPECT_EQ(folders->currentText(), programs + "/data");
        type_folder(chooser, QStringLiteral("/no/such/folder"));
        EXPECT_EQ(count_text(chooser), "0 files found");
        EXPECT_FALSE(chooser.findChild<QPushButton*>("buton_open")->isEnabled());
        click(chooser, "tb_root");
        EXPECT_EQ(folders->currentText(), "/");
    }
    QFile::remove(programs + "/data/guide.pdf");
    QFile::remove(programs + "/data/vazaza." QVX_RELEASE_SERIES_TEXT);
}

TEST(LogHelpChooser, LeavesTheResultEmptyOnCancel) {
    QTemporaryDir folder;
    touch(folder.filePath("run.htm"));
    ShowLogData chooser(QVX_T_LogFiles, {folder.path()}, nullptr, nullptr);
    // Has to be set up before exec(), which does not return until the dialog is closed. The folder
    // holds a page, so an empty result comes from cancelling and not from an empty list.
    const qvx::testing::ModalAnswer cancel([](QWidget* modal) { click(*modal, "button_cancel"); });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    EXPECT_TRUE(chooser.result().isEmpty());
}

// An empty or relative folder text names no folder: the working folder's own log pages are not listed, under
// names relative to it, and Up stays.
TEST(LogHelpChooser, FindsNothingInAnEmptyOrRelativeFolderText) {
    QTemporaryDir working;
    touch(working.filePath("run.htm"));
    touch(working.filePath("logs/day.htm"));
    // The working folder belongs to the whole process, so it is kept here and put back at the end,
    // before the temporary folder is deleted.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    {
        // Resolved against the working folder, the empty text would find run.htm and "logs" would
        // find day.htm, so an empty list shows that neither was resolved.
        ShowLogData listed(QVX_T_LogFiles, {QString(), QStringLiteral("logs")}, nullptr, nullptr);
        EXPECT_EQ(shown(listed), QStringList());
        EXPECT_EQ(count_text(listed), "0 files found");

        ShowLogData chooser(QVX_T_LogFiles, nullptr, nullptr);
        show(chooser);
        for (const QString& text : {QString(), QStringLiteral("logs"), QStringLiteral("."), QStringLiteral("./logs")}) {
            SCOPED_TRACE(text.toStdString());
            // Fills the list with one row first, so that the empty list afterwards proves the new
            // text cleared it.
            type_folder(chooser, working.path());
            EXPECT_EQ(shown(chooser), QStringList{"run run.htm"});
            type_folder(chooser, text);
            EXPECT_EQ(shown(chooser), QStringList());
            EXPECT_EQ(count_text(chooser), "0 files found");
            EXPECT_FALSE(chooser.findChild<QPushButton*>("buton_open")->isEnabled());
            click(chooser, "tb_up");
            EXPECT_EQ(chooser.findChild<QComboBox*>("combo_search")->currentText(), text);
            EXPECT_EQ(shown(chooser), QStringList());
        }
    }
    QDir::setCurrent(before);
}

// A folder, a pipe or a link to nothing named like a page is not listed, nor does it make a folder of the search
// path one to offer; a link to a page is listed.
TEST(LogHelpChooser, ListsOnlyFilesNamedLikePages) {
    QTemporaryDir folder;
    touch(folder.filePath("real.htm"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("folder.htm")));
    // QFile::link takes the target first and the link's name second; "nowhere" is never created.
    ASSERT_TRUE(QFile::link(folder.filePath("nowhere"), folder.filePath("gone.htm")));
    ASSERT_TRUE(QFile::link(folder.filePath("real.htm"), folder.filePath("link.htm")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pipe.htm")).constData(), 0600), 0);
    // The entity and the tags are plain characters of the name. Read as rich text, the tip would
    // turn &lt;b&gt; into <b> and swallow the real tags.
    touch(folder.filePath("a&lt;b&gt; <b>c<b>.htm"));
    ShowLogData chooser(QVX_T_LogFiles, {folder.path()}, nullptr, nullptr);
    EXPECT_EQ(shown(chooser), (QStringList{"a&lt;b&gt; <b>c<b> a&lt;b&gt; <b>c<b>.htm", "link link.htm", "real real.htm"}));

    ASSERT_TRUE(QDir().mkpath(settings_folder() + "/folder.htm"));
    ShowLogData searching(QVX_T_LogFiles, nullptr, nullptr);
    // findText gives -1 for a text that is not in the box. This holds only while no real .htm file
    // lies in the settings folder.
    EXPECT_EQ(searching.findChild<QComboBox*>("combo_search")->findText(settings_folder()), -1);
    QDir(settings_folder() + "/folder.htm").removeRecursively();
}

// Up names the parent folder even when the folder shown, and that parent with it, was removed meanwhile; the
// entries of the removed folder go from the list.
TEST(LogHelpChooser, GoesUpFromAFolderRemovedWhileItIsOpen) {
    QTemporaryDir root;
    const QString logs = root.filePath("old/runs/logs");
    touch(logs + "/run.htm");
    ShowLogData chooser(QVX_T_LogFiles, nullptr, nullptr);
    show(chooser);
    type_folder(chooser, logs);
    ASSERT_EQ(shown(chooser), QStringList{"run run.htm"});
    // Takes away old, runs and logs together, so the parent that Up names can only come from the
    // path text, not from a look at the disk.
    ASSERT_TRUE(QDir(root.filePath("old")).removeRecursively());
    click(chooser, "tb_up");
    EXPECT_EQ(chooser.findChild<QComboBox*>("combo_search")->currentText(), root.filePath("old/runs"));
    EXPECT_EQ(shown(chooser), QStringList());
    EXPECT_EQ(count_text(chooser), "0 files found");
}

// A page removed after it was listed, or put away for a folder or a pipe of its name, is not handed to the viewer as
// if it opened: the user is told it is gone.
TEST(LogHelpChooser, SaysThatAChosenPageGoneSinceItWasListedDoesNotExist) {
    // Each entry pairs a label for the trace with a step that puts something in the removed page's
    // place; the first puts nothing there.
    const std::pair<const char*, std::function<bool(const QString&)>> replacements[] = {
        {"removed", [](const QString&) { return true; }},
        {"a folder", [](const QString& page) { return QDir().mkdir(page); }},
        {"a pipe", [](const QString& page) { return ::mkfifo(QFile::encodeName(page).constData(), 0600) == 0; }},
    };
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.first);
        QTemporaryDir folder;
        const QString page = folder.filePath("run.htm");
        touch(page);
        const ViewerStandIn viewer;
        // Runs while the dialog opened further down is waiting. The page must be listed before it
        // is removed, or there would be no row left to choose with Return.
        const qvx::testing::ModalAnswer choose([&](QWidget* modal) {
            type_folder(*modal, folder.path());
            ASSERT_EQ(shown(*modal), QStringList{"run run.htm"});
            ASSERT_TRUE(QFile::remove(page));
            ASSERT_TRUE(replacement.second(page));
            QTest::keyClick(modal->findChild<QListWidget*>("listbox"), Qt::Key_Return);
        });
        QWidget parent;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(qvx_t_logFileDialog(&parent));
        // Ends the capture as well as reading it, which the next round needs before it can start
        // its own. The message is expected on standard output, as the page's full path, a line
        // break and the text.
        EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                    ::testing::HasSubstr(page.toStdString() + "\ndoes not exist."));
        EXPECT_EQ(viewer.opened, QStringList());
    }
}
