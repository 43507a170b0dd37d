#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/diagnostics.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/tree_widget.h>
#include <qvx/t/defaults_file.h>
#include <qvx/t/file_pick.h>
#include <qvx/t/log_help_chooser.h>
#include <qvx/t/page_layout.h>
#include <qvx/t/save_dialog.h>
#include <qvx/t/string.h>
#include <qvx/t/text_list.h>
#include <qvx/t/text_list_properties.h>
#include <qvx/t/user_dialogs.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <vector>

namespace {

// A dialog shown over a part of a window, and what it answers, as text, when the window goes while it shows.
struct ShownDialog {
    const char* name;
    std::function<QString(QWidget* over)> show;
    QString cancelled;
};

QString answer_of(bool answer) {
    return answer ? QStringLiteral("true") : QStringLiteral("false");
}

// One defaults file, in which page settings are stored unless they are cancelled.
class DefaultsFile {
  public:
    DefaultsFile() {
        QDir(folder_.path()).mkdir(QStringLiteral("1"));
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[S]\nK=1\n");
        file.close();
        EXPECT_TRUE(OpenQuorvexDef(folder_.filePath(QStringLiteral("1")) + ";"));
    }
    ~DefaultsFile() { CloseQuorvexDef(); }
    QString path() const { return folder_.filePath(QStringLiteral("1/quorvex.def")); }
    QByteArray text() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
    }

  private:
    QTemporaryDir folder_;
};

const std::vector<ShownDialog>& dialogs() {
    static const std::vector<ShownDialog> all = {
        {"the table's configured copy",
         [](QWidget* over) {
             auto* table = new QVX_QT_TableWidget(2, 2, over, "table");
             table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell")));
             table->selectAll();
             table->slotCopyToClipboard();
             return QApplication::clipboard()->text();
         },
         "before"},
        {"the assertion box", [](QWidget*) { return answer_of(qvx_qt_assert("0 < n", "count.cpp", 12)); }, "false"},
        {"a message",
         [](QWidget*) {
             return QString::number(qvx_t_userDialogs().message(QStringLiteral("Go on?"), QVX_T_UserDialogs::OkCancel));
         },
         QString::number(QVX_T_UserDialogs::Cancelled)},
        {"the files to open", [](QWidget*) { return qvx_t_userDialogs().chooseFiles(QVX_T_FileRequest{}).join(';'); },
         ""},
        {"a choice",
         [](QWidget*) {
             QVX_T_ChoiceRequest request;
             request.choices = QStringList{"one", "two"};
             request.proposed = 1;
             return QString::number(qvx_t_userDialogs().choose(request));
         },
         "-1"},
        {"the file pick",
         [](QWidget* over) {
             QString name = QStringLiteral("start.txt");
             const bool picked = QVX_T_FilePick().PromptFileName(name, true, QString(), over);
             return answer_of(picked) + " " + name;
         },
         "false start.txt"},
        {"the files to save defaults in",
         [](QWidget* over) {
             const DefaultsFile defaults;
             QString files = QStringLiteral("none");
             bool remove_identical = false;
             return answer_of(qvx_t_saveDialog(over, files, remove_identical, 0, 0)) + " " + files;
         },
         "false none"},
        {"the help chooser", [](QWidget* over) { return answer_of(qvx_t_helpFileDialog(over)); }, "false"},
        {"the text list's properties",
         [](QWidget* over) {
             QVX_T_Liste list;
             const int flags = list.GetEncoding();
             return answer_of(qvx_t_tlProperties(&list, over)) + " " + QString::number(list.GetEncoding() - flags);
         },
         "false 0"},
        {"the page settings",
         [](QWidget* over) {
             const DefaultsFile defaults;
             const bool stored = QVX_T_PageLayout::pageSettingsDialog(QStringLiteral("house.dat"), over, nullptr);
             return answer_of(stored) + " " + QString::fromLatin1(defaults.text());
         },
         "false [S]\nK=1\n"},
    };
    return all;
}

// A window holding a panel, which the dialogs show over; the window is what another handler deletes.
struct Window {
    Window() : frame(new QWidget), panel(new QWidget(frame)) {
        (new QVBoxLayout(frame))->addWidget(panel);
        frame->resize(500, 400);
        frame->show();
        QApplication::setActiveWindow(frame);
    }
    QWidget* frame;
    QWidget* panel;
    QPointer<QWidget> left{frame};
};

// The window went, and nothing it showed is left open.
void expect_gone(const Window& window) {
    EXPECT_TRUE(window.left.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Another handler may delete the window under a dialog while it shows, which takes the dialog with it: the call
// that showed it goes on, answers as cancelling the dialog would, and stores nothing.
TEST(ModalDialogs, GoWithAWindowDeletedWhileTheyShowAndAnswerAsCancelled) {
    for (const ShownDialog& dialog : dialogs()) {
        SCOPED_TRACE(dialog.name);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Window window;
        QString answer;
        {
            const auto deleting = qvx::testing::ModalAnswer::each([&window](QWidget*) { delete window.frame; });
            answer = dialog.show(window.panel);
        }
        EXPECT_EQ(answer, dialog.cancelled);
        expect_gone(window);
    }
}

// The list of defaults files over the panel of `window`, its first file current; answers its tree.
QVX_QT_TreeWidget* defaults_files_over(const Window& window) {
    auto* files = new QuorvexDefWidget(QVX_T_CheckExistingFiles, window.panel, nullptr);
    files->resize(400, 200);
    files->show();
    QVX_QT_TreeWidget* tree = files->tree();
    tree->setCurrentItem(tree->topLevelItem(0));
    return tree;
}

// The same for the menu of the list of defaults files, which shows over the list's part of the window.
TEST(ModalDialogs, TheDefaultsFilesMenuGoesWithAWindowDeletedWhileItShows) {
    const DefaultsFile defaults;
    Window window;
    QVX_QT_TreeWidget* tree = defaults_files_over(window);
    {
        const auto deleting = qvx::testing::ModalAnswer::popup([&window](QWidget*) { delete window.frame; });
        emit tree->customContextMenuRequested(QPoint(5, 5));
    }
    expect_gone(window);
}

// An entry of the same menu, picked with the keys, asks whether to delete the file: the window may go while that
// question shows, and the file is kept.
TEST(ModalDialogs, KeepADefaultsFileWhereTheWindowGoesWhileItsDeletionIsAsked) {
    const DefaultsFile defaults;
    Window window;
    QVX_QT_TreeWidget* tree = defaults_files_over(window);
    // Qt still writes to the menu once the entry's handler returns: the menu must outlive the window meanwhile.
    QPointer<QWidget> menu_shown;
    bool menu_outlived_window = false;
    {
        const qvx::testing::ModalAnswer deleting([&](QWidget*) {
            delete window.frame;
            menu_outlived_window = !menu_shown.isNull();
        });
        const auto picking = qvx::testing::ModalAnswer::popup([&menu_shown](QWidget* menu) {
            menu_shown = menu;
            auto& shown = *qobject_cast<QMenu*>(menu);
            shown.setActiveAction(shown.actions().back());
            QTest::keyClick(&shown, Qt::Key_Return);
        });
        emit tree->customContextMenuRequested(QPoint(5, 5));
    }
    expect_gone(window);
    EXPECT_TRUE(menu_outlived_window);
    EXPECT_TRUE(menu_shown.isNull());
    EXPECT_EQ(defaults.text(), "[S]\nK=1\n");
}

// The files to store page settings in are asked over the page settings, which stay until they are answered: the
// window may go while that choice shows, and the settings are not stored.
TEST(ModalDialogs, StoreNoPageSettingsWhereTheWindowGoesWhileTheirFileIsChosen) {
    const DefaultsFile defaults;
    Window window;
    bool chose_over_settings = false;
    const qvx::testing::ModalAnswer answers({
        [](QWidget* settings) { settings->findChild<QPushButton*>("Button Ok")->click(); },
        [&](QWidget* files) {
            chose_over_settings = files->parentWidget() != nullptr && files->parentWidget()->isWindow();
            delete window.frame;
        },
    });
    EXPECT_FALSE(QVX_T_PageLayout::pageSettingsDialog(QStringLiteral("house.dat"), window.panel, nullptr));
    EXPECT_TRUE(chose_over_settings);
    expect_gone(window);
    EXPECT_EQ(defaults.text(), "[S]\nK=1\n");
}

}  // namespace
