#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/tree_widget.h>
#include <qvx/t/defaults_file.h>
#include <qvx/t/environment.h>
#include <qvx/t/page_layout.h>
#include <qvx/t/save_dialog.h>
#include <qvx/t/string.h>
#include <qvx/t/texts.h>
#include <screenshots.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Four defaults files in folders 1 to 4, of which those named exist; they are the cache.
class SaveDialog : public ::testing::Test {
  protected:
    void SetUp() override { CloseQuorvexDef(); }
    void TearDown() override { CloseQuorvexDef(); }

    void cache_files(std::initializer_list<int> existing, int count = 4) {
        QString path;
        for (int number = 1; number <= count; ++number) {
            QDir(folder_.path()).mkdir(QString::number(number));
            path += folder_.filePath(QString::number(number)) + ";";
        }
        for (int number : existing) {
            QFile file(file_of(number));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[S]\nK=1\n");
        }
        ASSERT_TRUE(OpenQuorvexDef(path));
    }
    QString file_of(int number) const { return folder_.filePath(QString::number(number) + "/quorvex.def"); }
    static QTreeWidget* tree_of(QWidget& dialog) { return dialog.findChild<QTreeWidget*>("def_files"); }
    static bool offered(QWidget& dialog) { return !dialog.findChild<QCheckBox*>("check_auto")->isHidden(); }
    // Shows the dialog at the size it asks for, or the list at a size that shows its rows, so that they can
    // be clicked.
    static void show(QWidget& dialog) {
        dialog.resize(qobject_cast<QDialog*>(&dialog) ? dialog.sizeHint() : QSize(900, 200));
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
    }
    // Clicks the check box of the row, as the user does.
    static void click(QTreeWidget* tree, int row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualItemRect(item);
        option.rect.setWidth(tree->columnWidth(0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                          QStyleOptionViewItem::HasDecoration;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        const Qt::CheckState before = item->checkState(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
        ASSERT_NE(item->checkState(0), before) << "the click missed the check box of row " << row;
    }
    // Makes the row current with a click on its text, opens the context menu with the menu key and clicks
    // `entry`; gives whether each entry of the menu was enabled.
    static QMap<QString, bool> choose_from_menu(QTreeWidget* tree, int row, const QString& entry) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QMap<QString, bool> enabled;
        const auto menu = qvx::testing::ModalAnswer::popup([&](QWidget* popup) {
            auto* entries = qobject_cast<QMenu*>(popup);
            for (QAction* action : entries->actions())
                if (!action->isSeparator())
                    enabled[action->text()] = action->isEnabled();
            for (QAction* action : entries->actions())
                if (action->text() == entry && action->isEnabled())
                    QTest::mouseClick(entries, Qt::LeftButton, {}, entries->actionGeometry(action).center());
            popup->close();
        });
        QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, rect.center());
        QApplication::sendEvent(tree->viewport(), &menu_key);
        return enabled;
    }
    // Clicks the Ok button.
    static void ok(QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QVX_QT_Ok*>("ok_cancel")->cmdOk(), Qt::LeftButton);
    }

    QTemporaryDir folder_;
};

}  // namespace

TEST_F(SaveDialog, ListsEveryCachedFileWithItsChangeLocationAndState) {
    cache_files({1, 3});
    ASSERT_TRUE(qvx_t_setFileAttributes(file_of(3).utf16(), QVX_T_ReadOnlyAttribute));
    SaveToQuorvexDefDialog dialog(QVX_T_CheckExistingFiles, nullptr, nullptr);
    EXPECT_EQ(dialog.objectName(), "save_dlg");
    QTreeWidget* tree = tree_of(dialog);
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), file_of(1));
    EXPECT_EQ(tree->topLevelItem(0)->text(2), "Project directory");
    EXPECT_EQ(tree->topLevelItem(1)->text(2), "Local computer");
    EXPECT_EQ(tree->topLevelItem(0)->text(1), GetFileDateStr(file_of(1)) + "   " + GetFileTimeStr(file_of(1)));
    EXPECT_TRUE(tree->topLevelItem(1)->text(1).isEmpty());
    EXPECT_EQ(tree->topLevelItem(0)->text(3), "");
    EXPECT_EQ(tree->topLevelItem(1)->text(3), "not exist");
    EXPECT_EQ(tree->topLevelItem(2)->text(3), "Read only");
    for (int row : {0, 2})
        EXPECT_EQ(tree->topLevelItem(row)->checkState(0), Qt::Checked);
    for (int row : {1, 3})
        EXPECT_EQ(tree->topLevelItem(row)->checkState(0), Qt::Unchecked);
    dialog.resize(900, dialog.sizeHint().height());
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    click(tree, 3);
    click(tree, 3);
    EXPECT_FALSE(offered(dialog));
    click(tree, 0);
    EXPECT_TRUE(offered(dialog));
    EXPECT_TRUE(qvx::testing::save_screenshot(dialog, "save_to_defaults_dialog.png"));
    qvx_t_setFileAttributes(file_of(3).utf16(), 0);
}

// Where the project folder's file cannot be read (here a folder of its name), the cache leaves it out: the file of
// the next folder comes first and is neither labelled nor checked as the project's.
TEST_F(SaveDialog, LabelsEachFileByItsFolderWhereTheProjectsCannotBeRead) {
    ASSERT_TRUE(QDir().mkpath(file_of(1)));
    cache_files({2}, 3);
    QuorvexDefWidget widget(QVX_T_CheckProjectFile, nullptr, nullptr);
    QTreeWidget* tree = widget.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(tree->topLevelItem(row)->text(0), file_of(row + 2));
        EXPECT_EQ(tree->topLevelItem(row)->text(2), "Local computer");
        EXPECT_EQ(tree->topLevelItem(row)->checkState(0), Qt::Unchecked);
    }
}

TEST_F(SaveDialog, OffersToRemoveSettingsThatAFileInFrontWouldHide) {
    cache_files({1, 3});
    SaveToQuorvexDefDialog dialog(QVX_T_CheckNone, nullptr, nullptr);
    show(dialog);
    QTreeWidget* tree = tree_of(dialog);
    EXPECT_FALSE(offered(dialog));
    click(tree, 2);
    EXPECT_TRUE(offered(dialog));
    ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.resultFiles(), file_of(3));
    EXPECT_TRUE(dialog.removeIdentical());
}

// Space checks the current row as a click on its box does, and the offer follows it; so does a deletion of
// the file in front.
TEST_F(SaveDialog, OffersToRemoveSettingsWhateverCheckedTheFile) {
    cache_files({1, 3});
    SaveToQuorvexDefDialog dialog(QVX_T_CheckNone, nullptr, nullptr);
    show(dialog);
    QTreeWidget* tree = tree_of(dialog);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(2)).center());
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(2));
    EXPECT_FALSE(offered(dialog));
    QTest::keyClick(tree, Qt::Key_Space);
    ASSERT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_TRUE(offered(dialog));
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_FALSE(offered(dialog));
    QTest::keyClick(tree, Qt::Key_Space);
    const qvx::testing::ModalAnswer yes([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Y); });
    choose_from_menu(tree, 0, "Delete File");
    EXPECT_FALSE(QFile::exists(file_of(1)));
    EXPECT_FALSE(offered(dialog)) << "no file in front of file 3 is left to hide its settings";
    ok(dialog);
    EXPECT_EQ(dialog.resultFiles(), file_of(3));
    EXPECT_FALSE(dialog.removeIdentical());
}

TEST_F(SaveDialog, ReturnsTheCheckedFilesInListOrderAndInsistsOnOne) {
    cache_files({});
    SaveToQuorvexDefDialog dialog(QVX_T_CheckNone, nullptr, nullptr);
    show(dialog);
    QString said;
    const qvx::testing::ModalAnswer notice([&](QWidget* modal) {
        said = qobject_cast<QMessageBox*>(modal)->text();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    ok(dialog);
    EXPECT_EQ(said, "No file selected!");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    QTreeWidget* tree = tree_of(dialog);
    click(tree, 3);
    click(tree, 1);
    ok(dialog);
    EXPECT_EQ(dialog.resultFiles(), file_of(2) + ";" + file_of(4));
    EXPECT_FALSE(dialog.removeIdentical());
}

TEST_F(SaveDialog, OffersOnlyWritingForAReadOnlyFile) {
    cache_files({1});
    const auto writable = [this] { return (QFile::permissions(file_of(1)) & QFileDevice::WriteOwner) != 0; };
    QuorvexDefWidget widget(QVX_T_CheckNone, nullptr, nullptr);
    show(widget);
    QTreeWidget* tree = widget.tree();
    auto enabled = choose_from_menu(tree, 0, "Set Read Only");
    EXPECT_FALSE(enabled["Set Read Write"]);
    EXPECT_TRUE(enabled["Delete File"]);
    EXPECT_FALSE(writable());
    EXPECT_EQ(tree->topLevelItem(0)->text(3), "Read only");

    enabled = choose_from_menu(tree, 0, "Set Read Write");
    EXPECT_FALSE(enabled["Set Read Only"]);
    EXPECT_TRUE(enabled["Set Read Write"]);
    EXPECT_FALSE(enabled["Delete File"]);
    EXPECT_TRUE(enabled["Edit File"]);
    EXPECT_TRUE(writable());
    EXPECT_EQ(tree->topLevelItem(0)->text(3), "");
}

// Runs as `user` for the life of the object, where the process is root's; the saved user lets it come back.
class AnotherUser {
  public:
    explicit AnotherUser(uid_t user) : taken_(::setresuid(user, user, 0) == 0) {}
    ~AnotherUser() {
        if (taken_)
            (void)!::setresuid(0, 0, 0);
    }
    bool taken() const { return taken_; }

  private:
    bool taken_;
};

// A colleague's defaults file in a shared project folder, which this user, another one, may read but not write: its
// write permission is the owner's, not the user's.
class ColleaguesFile : public SaveDialog {
  protected:
    static constexpr uid_t nobody = 65534;

    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs to become another user";
        SaveDialog::SetUp();
    }
    // The file, of permissions `mode`, made by root in a folder any user may enter (the test's own temporary folder
    // is its owner's alone); it is the cache.
    void cache_file(mode_t mode, mode_t folder_mode = 0755) {
        {
            QFile written(file());
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write("[S]\nK=1\n");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(shared_.path()).constData(), folder_mode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), mode), 0);
        ASSERT_TRUE(OpenQuorvexDef(shared_.path()));
    }
    QString file() const { return shared_.filePath("quorvex.def"); }

    const QTemporaryDir shared_{QStringLiteral("/tmp/qvx-shared-XXXXXX")};
};

// Settings saved into the file would be lost: a colleague's file the user may not write, and files the user may write
// in a folder the user may not, the user's own among them, where no lock can be made beside it, nor a new file take
// its place; and a colleague's file the user may write in a folder of the sticky kind, where only its owner may put
// a new file in its place.
TEST_F(ColleaguesFile, ShowsAsReadOnly) {
    struct Case {
        uid_t owner;
        mode_t mode;
        bool writable;
        mode_t folder_mode;
    };
    for (const Case& c : {Case{0, 0644, false, 0755}, Case{nobody, 0644, true, 0755}, Case{0, 0666, true, 0755},
                          Case{0, 0666, true, 01777}}) {
        SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.mode) + " " + std::to_string(c.folder_mode));
        CloseQuorvexDef();
        cache_file(c.mode, c.folder_mode);
        ASSERT_EQ(::chown(QFile::encodeName(file()).constData(), c.owner, gid_t(-1)), 0);
        const AnotherUser user(nobody);
        ASSERT_TRUE(user.taken());
        ASSERT_EQ(QFileInfo(file()).isWritable(), c.writable);
        QuorvexDefWidget widget(QVX_T_CheckNone, nullptr, nullptr);
        show(widget);
        EXPECT_EQ(widget.tree()->topLevelItem(0)->text(3), "Read only");
        const auto enabled = choose_from_menu(widget.tree(), 0, QString());
        EXPECT_FALSE(enabled["Set Read Only"]);
        EXPECT_FALSE(enabled["Delete File"]);
    }
}

// Only its owner may change a file's write permission, and the user's own file in a folder the user may not write
// stays read only for the store whatever its permission: the change is refused, said so, the file keeps its
// permission and the row the state the file is in.
TEST_F(ColleaguesFile, SaysSoWhenItsStateCannotBeChanged) {
    for (const uid_t owner : {uid_t(0), nobody}) {
        SCOPED_TRACE(owner);
        CloseQuorvexDef();
        cache_file(0444);
        ASSERT_EQ(::chown(QFile::encodeName(file()).constData(), owner, gid_t(-1)), 0);
        const AnotherUser user(nobody);
        ASSERT_TRUE(user.taken());
        QuorvexDefWidget widget(QVX_T_CheckNone, nullptr, nullptr);
        show(widget);
        ::testing::internal::CaptureStdout();
        choose_from_menu(widget.tree(), 0, "Set Read Write");
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Access error: The state of the file is not changed."), std::string::npos) << said;
        EXPECT_NE(said.find(file().toStdString()), std::string::npos) << said;
        EXPECT_EQ(widget.tree()->topLevelItem(0)->text(3), "Read only");
        EXPECT_EQ(QFile::permissions(file()) & QFileDevice::WriteOwner, 0);
    }
}

// Another user's link in a folder every user may write took the place of the user's file there and names another
// file of the user's: the store does not write through it, and the state of the file it names is not changed, also
// once the row shows it.
TEST_F(ColleaguesFile, ChangesNothingThroughAnotherUsersLinkInASharedFolder) {
    cache_file(0444);
    ASSERT_EQ(::chown(QFile::encodeName(file()).constData(), nobody, gid_t(-1)), 0);
    const QTemporaryDir shared(QStringLiteral("/tmp/qvx-every-users-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString listed = shared.filePath("quorvex.def"), swapped = shared.filePath("swapped");
    {
        QFile own(listed);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(QFile::encodeName(listed).constData(), nobody, gid_t(-1)), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(file()).constData(), QFile::encodeName(swapped).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(swapped).constData(), 4001, gid_t(-1)), 0);
    const AnotherUser user(nobody);
    ASSERT_TRUE(user.taken());
    CloseQuorvexDef();
    ASSERT_TRUE(OpenQuorvexDef(shared.path()));
    QuorvexDefWidget widget(QVX_T_CheckNone, nullptr, nullptr);
    show(widget);
    ASSERT_EQ(::rename(QFile::encodeName(swapped).constData(), QFile::encodeName(listed).constData()), 0);
    // The first change is refused as the row's file was replaced; the row shows what is there now.
    choose_from_menu(widget.tree(), 0, "Set Read Write");
    EXPECT_EQ(widget.tree()->topLevelItem(0)->text(3), "Read only");
    ::testing::internal::CaptureStdout();
    choose_from_menu(widget.tree(), 0, "Set Read Write");
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Access error: The state of the file is not changed."), std::string::npos) << said;
    EXPECT_EQ(QFile::permissions(file()) & QFileDevice::WriteOwner, 0);
}

// Between the listing and the click, the files of rows 1 and 2 became a folder and a link to a file elsewhere: their
// modes stay, and the user is told. Row 3 was listed as a link to a file, which the settings are stored into and
// whose state is changed.
TEST_F(SaveDialog, ChangesTheStateOfNoEntryThatTookTheListedFilesPlace) {
    cache_files({1, 2});
    const QString elsewhere = folder_.filePath("elsewhere.def");
    const QString linked = folder_.filePath("linked.def");
    for (const QString& each : {elsewhere, linked}) {
        QFile file(each);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(linked, file_of(3)));
    const auto mode = [](const QString& name) {
        struct stat status {};
        return ::stat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(0);
    };
    QuorvexDefWidget widget(QVX_T_CheckNone, nullptr, nullptr);
    show(widget);
    ASSERT_TRUE(QFile::remove(file_of(1)));
    ASSERT_TRUE(QDir().mkdir(file_of(1)));
    ASSERT_TRUE(QFile::remove(file_of(2)));
    ASSERT_TRUE(QFile::link(elsewhere, file_of(2)));
    const mode_t folder_mode = mode(file_of(1));
    const mode_t elsewhere_mode = mode(elsewhere);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        ::testing::internal::CaptureStdout();
        choose_from_menu(widget.tree(), row, "Set Read Only");
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("This is no longer the file listed"), std::string::npos) << said;
        EXPECT_NE(said.find(file_of(row + 1).toStdString()), std::string::npos) << said;
    }
    EXPECT_EQ(mode(file_of(1)), folder_mode);
    EXPECT_EQ(mode(elsewhere), elsewhere_mode);
    EXPECT_NE(elsewhere_mode & S_IWUSR, 0u);
    choose_from_menu(widget.tree(), 2, "Set Read Only");
    EXPECT_EQ(mode(linked) & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
    EXPECT_EQ(widget.tree()->topLevelItem(2)->text(3), "Read only");
}

TEST_F(SaveDialog, DeletesAFileAndKeepsItsEntryForANewWrite) {
    cache_files({1, 2});
    QuorvexDefWidget widget(QVX_T_CheckExistingFiles, nullptr, nullptr);
    show(widget);
    const qvx::testing::ModalAnswer yes([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Y); });
    choose_from_menu(widget.tree(), 1, "Delete File");
    QTreeWidgetItem* row = widget.tree()->topLevelItem(1);
    EXPECT_FALSE(QFile::exists(file_of(2)));
    EXPECT_EQ(row->text(3), "not exist");
    EXPECT_TRUE(row->text(1).isEmpty());
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    const auto enabled = choose_from_menu(widget.tree(), 1, QString());
    for (const char* entry : {"Set Read Only", "Set Read Write", "Edit File", "Delete File"})
        EXPECT_FALSE(enabled[entry]) << entry;
    EXPECT_TRUE(enabled["Edit All Files"]);
    ASSERT_TRUE(WriteQuorvexDefString("S", "K", "2", file_of(2)));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_TRUE(QFile::exists(file_of(2)));
}

// What changed the files while the editor was open, it or another program, shows once it is closed.
TEST_F(SaveDialog, ShowsTheFilesAsTheyAreOnceTheEditorIsClosed) {
    cache_files({1, 3});
    QuorvexDefWidget widget(QVX_T_CheckNone, nullptr, nullptr);
    show(widget);
    const QDateTime earlier(QDate(2020, 1, 2), QTime(10, 20, 30));
    const QString listed = widget.tree()->topLevelItem(0)->text(1);
    const qvx::testing::ModalAnswer edited([&](QWidget* modal) {
        QFile changed(file_of(1));
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        ASSERT_TRUE(changed.setFileTime(earlier, QFileDevice::FileModificationTime));
        changed.close();
        QFile made(file_of(2));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.close();
        ASSERT_TRUE(QFile::remove(file_of(3)));
        qvx::testing::close_modal(*modal);
    });
    choose_from_menu(widget.tree(), 0, "Edit File");
    QTreeWidget* tree = widget.tree();
    EXPECT_EQ(tree->topLevelItem(0)->text(1), GetFileDateStr(file_of(1)) + "   " + GetFileTimeStr(file_of(1)));
    EXPECT_NE(tree->topLevelItem(0)->text(1), listed);
    EXPECT_EQ(tree->topLevelItem(1)->text(3), "");
    EXPECT_FALSE(tree->topLevelItem(1)->text(1).isEmpty());
    EXPECT_EQ(tree->topLevelItem(2)->text(3), "not exist");
    EXPECT_TRUE(tree->topLevelItem(2)->text(1).isEmpty());
}

TEST_F(SaveDialog, IsAsHighAsTwoToFiveRows) {
    const auto height_for = [this](int count) {
        CloseQuorvexDef();
        cache_files({}, count);
        SaveToQuorvexDefDialog dialog(QVX_T_CheckNone, nullptr, nullptr);
        return dialog.sizeHint().height();
    };
    EXPECT_EQ(height_for(1), height_for(2));
    EXPECT_EQ(height_for(9), height_for(5));
    EXPECT_LT(height_for(2), height_for(5));
}

// At the size it asks for, the list shows each of up to five rows and every column whole.
TEST_F(SaveDialog, ShowsItsRowsAndColumnsWhole) {
    for (const int count : {2, 4, 7}) {
        SCOPED_TRACE(count);
        CloseQuorvexDef();
        cache_files({1}, count);
        SaveToQuorvexDefDialog dialog(QVX_T_CheckExistingFiles, nullptr, nullptr);
        dialog.resize(dialog.sizeHint());
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        QTreeWidget* tree = tree_of(dialog);
        int columns = 0;
        for (int column = 0; column < tree->columnCount(); ++column) {
            columns += tree->columnWidth(column);
            EXPECT_GE(tree->columnWidth(column), tree->header()->sectionSizeHint(column)) << column;
        }
        EXPECT_LE(columns, tree->viewport()->width());
        const int shown = std::min(count, 5);
        const QRect last = tree->visualItemRect(tree->topLevelItem(shown - 1));
        EXPECT_LE(last.bottom(), tree->viewport()->height()) << shown;
        if (count == 4) {
            EXPECT_TRUE(qvx::testing::save_screenshot(dialog, "save_to_defaults_list.png"));
        }
    }
}

// A file name wider than half the screen loses its middle, so that the dialog, its other columns and its buttons
// stay on the screen; its tool tip shows it whole.
TEST_F(SaveDialog, KeepsOnTheScreenWithFilesOfAVeryDeepFolder) {
    QString deep = folder_.path();
    while (deep.size() < 200)
        deep += QStringLiteral("/reinforcement of the wing walls");
    QString path;
    for (const char* number : {"1", "2"}) {
        ASSERT_TRUE(QDir().mkpath(deep + "/" + number));
        path += deep + "/" + number + ";";
    }
    ASSERT_TRUE(OpenQuorvexDef(path));
    SaveToQuorvexDefDialog dialog(QVX_T_CheckExistingFiles, nullptr, nullptr);
    dialog.resize(dialog.sizeHint());
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
    QTreeWidget* tree = tree_of(dialog);
    for (int column = 1; column < tree->columnCount(); ++column)
        EXPECT_GE(tree->columnWidth(column), tree->header()->sectionSizeHint(column)) << column;
    const QString file = QDir::toNativeSeparators(deep + "/1/quorvex.def");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), file);
    EXPECT_EQ(tree->topLevelItem(0)->toolTip(0), file);
    EXPECT_TRUE(qvx::testing::save_screenshot(dialog, "save_to_defaults_deep.png"));

    CloseQuorvexDef();
    cache_files({1}, 2);
    QuorvexDefWidget shallow(QVX_T_CheckExistingFiles, nullptr, nullptr);
    EXPECT_EQ(shallow.tree()->topLevelItem(0)->toolTip(0), QString()) << "a name shown whole has no tool tip";
}

TEST_F(SaveDialog, StoresThePageSettingsInTheChosenFile) {
    cache_files({1});
    GetQuorvex()->setProjectFolder(folder_.filePath("1"));
    // The page settings, and then the file to store them in, which is asked once they have closed.
    const qvx::testing::ModalAnswer settings({
        [](QWidget* modal) {
            modal->findChild<QComboBox*>("box_frame")->setCurrentIndex(3);
            modal->findChild<QCheckBox*>("check_foot")->setChecked(true);
            modal->findChild<QLineEdit*>("edit_foot")->setText("Foot");
            EXPECT_TRUE(qvx::testing::save_screenshot(*modal, "page_settings_dialog.png"));
            modal->findChild<QPushButton*>("Button Ok")->click();
        },
        [](QWidget* save) { ok(*save); },
    });
    ASSERT_TRUE(QVX_T_PageLayout::pageSettingsDialog(folder_.filePath("house.dat"), nullptr, nullptr));
    CloseQuorvexDef();
    QVX_T_PageLayout layout;
    layout.readFromQuorvexDef(QVX_T_String());
    EXPECT_EQ(layout.getFrameFlag(), 2);
    EXPECT_TRUE(layout.showFussZeile());
    EXPECT_EQ(layout.getFussZeile(), "Foot");
    GetQuorvex()->setProjectFolder(QString());
}

// A stored frame flag of no listed kind was shown as "No frame" and stored as 0 on OK, though only the foot line
// was changed.
TEST_F(SaveDialog, KeepsAStoredFrameOfNoListedKind) {
    for (const int frame : {5, -1}) {
        SCOPED_TRACE(frame);
        CloseQuorvexDef();
        cache_files({1});
        GetQuorvex()->setProjectFolder(folder_.filePath("1"));
        {
            QFile file(file_of(1));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[S]\nK=1\n[PageLayout]\nFrameFlag=" + QByteArray::number(frame) + "\n");
        }
        QString frame_shown;
        const qvx::testing::ModalAnswer settings({
            [&frame_shown](QWidget* modal) {
                frame_shown = modal->findChild<QComboBox*>("box_frame")->currentText();
                QLineEdit* foot = modal->findChild<QLineEdit*>("edit_foot");
                foot->setFocus();
                QTest::keyClicks(foot, "Foot");
                QTest::mouseClick(modal->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
            },
            [](QWidget* save) { ok(*save); },
        });
        ASSERT_TRUE(QVX_T_PageLayout::pageSettingsDialog(folder_.filePath("house.dat"), nullptr, nullptr));
        EXPECT_EQ(frame_shown, QStringLiteral("Other frame (%1)").arg(frame));
        CloseQuorvexDef();
        QVX_T_PageLayout layout;
        layout.readFromQuorvexDef(QVX_T_String());
        EXPECT_EQ(layout.getFrameFlag(), frame);
        EXPECT_EQ(layout.getFussZeile(), "Foot");
        GetQuorvex()->setProjectFolder(QString());
    }
}

TEST_F(SaveDialog, KeepsWhatAnotherProgramStoredSinceTheDefaultsWereRead) {
    cache_files({1});
    GetQuorvex()->setProjectFolder(folder_.filePath("1"));
    // This program read the defaults (a print does); another program then stores its own page settings and a
    // section of its own in the same file.
    QVX_T_PageLayout printed;
    printed.readFromQuorvexDef(QVX_T_String());
    {
        QFile file(file_of(1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[S]\nK=1\n[Other]\nX=5\n[PageLayout]\nFussZeile=1,Theirs\n");
    }
    QString foot_shown;
    const qvx::testing::ModalAnswer settings({
        [&foot_shown](QWidget* modal) {
            foot_shown = modal->findChild<QLineEdit*>("edit_foot")->text();
            modal->findChild<QComboBox*>("box_frame")->setCurrentIndex(3);
            modal->findChild<QPushButton*>("Button Ok")->click();
        },
        [](QWidget* save) { ok(*save); },
    });
    ASSERT_TRUE(QVX_T_PageLayout::pageSettingsDialog(folder_.filePath("house.dat"), nullptr, nullptr));
    EXPECT_EQ(foot_shown, "Theirs") << "the dialog shows the settings as the file now holds them";
    CloseQuorvexDef();
    QString other;
    EXPECT_GT(GetQuorvexDefString("Other", "X", QVX_T_String(), other), 0);
    EXPECT_EQ(other, "5");
    QVX_T_PageLayout layout;
    layout.readFromQuorvexDef(QVX_T_String());
    EXPECT_EQ(layout.getFrameFlag(), 2);
    EXPECT_EQ(layout.getFussZeile(), "Theirs");
    GetQuorvex()->setProjectFolder(QString());
}

// The file to store in is asked after the page settings closed, and another program may store in the defaults
// file meanwhile: what it stored stays, and a file it removed is made again.
TEST_F(SaveDialog, KeepsWhatAnotherProgramStoredWhileTheFileWasChosen) {
    const struct {
        const char* what;
        std::function<void(const QString&)> meanwhile;
        const char* kept;  ///< a section that must stay
    } cases[] = {
        {"a section of its own",
         [](const QString& file) {
             QFile other(file);
             ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
             other.write("[S]\nK=1\n[Other]\nX=5\n");
         },
         "Other"},
        {"the file removed", [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); }, nullptr},
    };
    for (const auto& [what, meanwhile, kept] : cases) {
        SCOPED_TRACE(what);
        CloseQuorvexDef();
        QDir(folder_.filePath("1")).removeRecursively();
        cache_files({1});
        GetQuorvex()->setProjectFolder(folder_.filePath("1"));
        const QString file = file_of(1);
        const qvx::testing::ModalAnswer settings({
            [](QWidget* modal) {
                modal->findChild<QComboBox*>("box_frame")->setCurrentIndex(3);
                modal->findChild<QPushButton*>("Button Ok")->click();
            },
            [&, &meanwhile = meanwhile](QWidget* save) {
                meanwhile(file);
                ok(*save);
            },
        });
        EXPECT_TRUE(QVX_T_PageLayout::pageSettingsDialog(folder_.filePath("house.dat"), nullptr, nullptr));
        CloseQuorvexDef();
        QVX_T_PageLayout layout;
        layout.readFromQuorvexDef(QVX_T_String());
        EXPECT_EQ(layout.getFrameFlag(), 2);
        if (kept) {
            QString value;
            EXPECT_GT(GetQuorvexDefString(kept, "X", QVX_T_String(), value), 0);
        }
        GetQuorvex()->setProjectFolder(QString());
    }
}
