/*
 * Drives message boxes, user dialogs, the file picker, the profile, the help call and the German
 * catalogue through their public functions. A call that blocks in a modal window is preceded by a
 * ModalAnswer, whose callback looks at the window and then presses keys or closes it, so that the
 * call returns and its result can be compared. What the callback sees reaches the assertions
 * through captured locals or through box_text. Errors that open no window are read from captured
 * standard output. The profile tests share one quorvex.ini below XDG_CONFIG_HOME, so those that
 * would spoil it for others move it aside or remove it.
 */
#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/t/environment.h>
#include <qvx/t/environment_dialogs.h>
#include <qvx/t/file_pick.h>
#include <qvx/t/help.h>
#include <qvx/t/messages.h>
#include <qvx/t/resources.h>
#include <qvx/t/string.h>
#include <qvx/t/user_dialogs.h>
#include <shown_text.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTranslator>
#include <chrono>
#include <future>

#include "qvx/q/testkit/file_size_limit.h"

namespace {

// Title and text of the message box answered last, joined by "|". It keeps its old value when no
// message box appears, so a test that must prove that a new box came up clears it first.
QString box_text;

// Runs `call` and gives its result, pressing `key` in the message box that it shows after keeping the box's
// title and text.
template <class Call>
auto answering_box(Qt::Key key, Call&& call, qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // The answer has to be a named object that lives until `call` returns: the window opens inside
    // `call`, after this line has run.
    const qvx::testing::ModalAnswer answer(
        [key](QWidget* modal) {
            // A modal window of another kind leaves box_text alone but still gets the key, so the
            // call is not left waiting.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box_text = box->windowTitle() + "|" + box->text();
            QTest::keyClick(modal, key);
        },
        where);
    // The deduced return type also covers calls that return nothing, such as Meldung, so notices
    // and questions go through the same helper.
    return std::forward<Call>(call)();
}

}  // namespace

TEST(Messages, AnswersQuestionsByTheButtonChosen) {
    // Return takes the default button, which counts as yes and gives 1.
    EXPECT_EQ(answering_box(Qt::Key_Return,
                            [] { return AskYesNo(QStringLiteral("Title"), "Delete %d files of %s?", 3, "house"); }),
              1);
    // The library puts "Quorvex: " before the caller's title, and 3 and "house" have filled %d and
    // %s.
    EXPECT_EQ(box_text, "Quorvex: Title|Delete 3 files of house?");
    // Escape means 0 in a question with two answers; in the one with three answers below it gives
    // -1, which keeps cancelling apart from no.
    EXPECT_EQ(answering_box(Qt::Key_Escape, [] { return AskYesNo("Title", "%s", "x"); }), 0);
    EXPECT_EQ(answering_box(Qt::Key_Escape, [] { return AskYesNoCancel("Title", "Save %s?", "house"); }), -1);
    EXPECT_EQ(answering_box(Qt::Key_Return, [] { return AskYesNoCancel(QStringLiteral("Title"), "Save?"); }), 1);
    EXPECT_EQ(answering_box(Qt::Key_N, [] { return AskYesNoCancel("Title", "Save?"); }), 0);
    // An override cursor left on the application's stack would stay in force after the boxes have
    // closed, so none may remain.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Messages, ShowsNoticesWithTheirFormattedText) {
    answering_box(Qt::Key_Return, [] { Meldung("Notice", "%d of %d", 1, 2); });
    EXPECT_EQ(box_text, "Quorvex: Notice|1 of 2");
    answering_box(Qt::Key_Return, [] { Printf("value %.2f", 1.5); });
    // Printf is given no title here, so just the part after the separator is compared.
    EXPECT_TRUE(box_text.endsWith("|value 1.50"));
}

TEST(Messages, NamesAMissingProgramOrLibrary) {
    // No ModalAnswer is set up here: these functions must report on standard output and return by
    // themselves, as nothing would close a window.
    testing::internal::CaptureStdout();
    // With an empty name the message begins with the word "Program" where the name would stand.
    ErrorMissingDLL(QString());
    ErrorMissingDLL(QStringLiteral("viewer"));
    // The %1 is no placeholder to this function and passes through, while 7 goes to %d, giving "%1
    // and 7".
    Fehler(QStringLiteral("%1 and %d"), 7);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Program\ncan not be executed.\n\nPossibly a dll file or a ohter component is missing."),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("viewer\ncan not be executed."), std::string::npos) << output;
    EXPECT_NE(output.find("%1 and 7"), std::string::npos) << output;
}

TEST(Messages, AnErrorWithoutArgumentsIsShownAsWrittenWithItsPercentSignsUndoubled) {
    testing::internal::CaptureStdout();
    // With no arguments there is nothing for %s and %d to take, so they stay, but "100%%" still
    // becomes "100%".
    Fehler(QStringLiteral("100%% done, %s and %d kept"));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("100% done, %s and %d kept"), std::string::npos) << output;
}

TEST(UserDialogs, ShowMessagesUntilATestPutsItsOwnInTheirPlace) {
    // This runs before any replacement is installed, so a real box opens and Escape has to come
    // back as Cancelled.
    EXPECT_EQ(answering_box(Qt::Key_Escape,
                            [] {
                                return qvx_t_userDialogs().message(QStringLiteral("Kolt.000 missing"),
                                                                   QVX_T_UserDialogs::OkCancel);
                            }),
              QVX_T_UserDialogs::Cancelled);
    EXPECT_TRUE(box_text.endsWith("|Kolt.000 missing"));
    EXPECT_EQ(answering_box(Qt::Key_Return,
                            [] { return qvx_t_userDialogs().message(QStringLiteral("Done"), QVX_T_UserDialogs::Ok); }),
              QVX_T_UserDialogs::Accepted);

    // Stands in for the dialogs without opening a window. Its answers are recognisable: message
    // gives Cancelled even where only Ok is offered, and chooseFiles returns the request's title
    // as if it were the chosen file.
    struct Recorder final : QVX_T_UserDialogs {
        Answer message(const QString& text, Buttons) override {
            texts << text;
            return Cancelled;
        }
        QStringList chooseFiles(const QVX_T_FileRequest& request) override { return {request.title}; }
        int choose(const QVX_T_ChoiceRequest& request) override { return request.proposed; }
        QStringList texts;
    } recorder;
    // The setter returns the dialogs installed before; null means that no replacement was in
    // place.
    EXPECT_EQ(qvx_t_setUserDialogs(&recorder), nullptr);
    // A box with only an Ok button answered Accepted above, so Cancelled here shows that the
    // recorder was asked.
    EXPECT_EQ(qvx_t_userDialogs().message(QStringLiteral("shown"), QVX_T_UserDialogs::Ok), QVX_T_UserDialogs::Cancelled);
    QVX_T_FileRequest request;
    request.title = QStringLiteral("pick");
    EXPECT_EQ(qvx_t_userDialogs().chooseFiles(request), QStringList{"pick"});
    EXPECT_EQ(recorder.texts, QStringList{"shown"});
    // The recorder is a local object, so it must be taken out before the test ends; otherwise
    // later messages would go to a destroyed object.
    EXPECT_EQ(qvx_t_setUserDialogs(nullptr), &recorder);
}

// The steel list's notices quote the marks of its positions, which the user wrote: a mark holding "<b>" is shown
// as written, not taken for markup.
TEST(UserDialogs, ShowTheMarksTheyQuoteAsWritten) {
    // One text holds a tag alone, the other a tag and an entity, so both kinds of markup are
    // tried.
    for (const QString& text : {QStringLiteral("Position <b>12</b>: its shape cannot be bent."),
                                QStringLiteral("Mesh type <i>Q188</i> &amp; more has too many pieces.")}) {
        SCOPED_TRACE(text.toStdString());
        // Starts as true so that a box in which the label is not found fails the test instead of
        // passing unchecked.
        bool rich = true;
        QString shown;
        const qvx::testing::ModalAnswer answer([&](QWidget* modal) {
            // This is the object name that Qt gives to the label with a message box's main text.
            if (const auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown = label->text();
                // An AutoText label decides by Qt::mightBeRichText whether to draw markup, so the
                // same question is asked here. The check is needed beside the comparison of the
                // texts, because text() returns the source string even when it is drawn as markup.
                rich = label->textFormat() == Qt::RichText ||
                       (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            }
            QTest::keyClick(modal, Qt::Key_Return);
        });
        EXPECT_EQ(qvx_t_userDialogs().message(text, QVX_T_UserDialogs::Ok), QVX_T_UserDialogs::Accepted);
        // Escaping the text before showing it would keep the markup from being drawn, but would
        // fail here, as "<b>" would have become "&lt;b&gt;".
        EXPECT_EQ(shown, text);
        EXPECT_FALSE(rich);
    }
}

// The steel list asks where to make a project database, quoting its file name: a name holding "<b>" or an
// entity is asked about as written, each choice's tip names it as written, and the choice taken with the keys is the
// one answered.
TEST(UserDialogs, AskAboutTheNamesTheyQuoteAsWritten) {
    // The names cover a tag, an entity, and ampersands both single and doubled, which a Qt label
    // with a buddy reads as shortcut marks.
    for (const QString& label : {QStringLiteral("Create the project database \"<b>P1</b>.mdb\" in the folder:"),
                                 QStringLiteral("Create the project database \"a &lt; b.mdb\" in the folder:"),
                                 QStringLiteral("Create the project database \"a &amp; b & c&&d.mdb\" in the folder:")}) {
        SCOPED_TRACE(label.toStdString());
        bool rich = true;
        QString shown;
        QStringList tips;
        const qvx::testing::ModalAnswer answer([&](QWidget* modal) {
            for (const auto* each : modal->findChildren<QLabel*>()) {
                // Hidden and empty labels are passed over; if several remain, the last one found
                // is the one compared.
                if (each->isVisible() && !each->text().isEmpty()) {
                    shown = qvx::testing::shown_in_label(*each);
                    rich = each->textFormat() == Qt::RichText ||
                           (each->textFormat() == Qt::AutoText && Qt::mightBeRichText(each->text()));
                }
            }
            const auto* list = modal->findChild<QComboBox*>();
            ASSERT_NE(list, nullptr);
            // Tool tips are drawn by rules of their own, so each entry's tip goes through
            // shown_in_tip instead of being compared as raw data.
            for (int at = 0; at < list->count(); ++at)
                tips << qvx::testing::shown_in_tip(list->itemData(at, Qt::ToolTipRole).toString());
            // Keys go to the widget that has the focus, as a user's would. Down moves from the
            // first entry to the second, so choose must give index 1.
            QTest::keyClick(modal->focusWidget(), Qt::Key_Down);
            QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        });
        QVX_T_ChoiceRequest request;
        request.title = QStringLiteral("Project database");
        request.label = label;
        // The second path mixes an entity with a tag that is never closed, and it is also the
        // entry that the keys choose.
        request.choices = QStringList{QStringLiteral("/p/a/<b>P1</b>.mdb"), QStringLiteral("/p/a &lt; b/<i>P1.mdb")};
        EXPECT_EQ(qvx_t_userDialogs().choose(request), 1);
        EXPECT_EQ(tips, request.choices);
        EXPECT_EQ(shown, label);
        EXPECT_FALSE(rich);
    }
}

// A message of thousands of lines, and a choice of folders deep in the file system, keep their dialogs and
// buttons on the screen: the texts stay whole, and the keys still answer.
TEST(UserDialogs, KeepTheirButtonsOnTheScreenBesideLongTexts) {
    QString lines;
    // Each of the 3000 lines ends in a line feed, the last one too, and the comparison below
    // expects that one to be kept as well.
    for (int line = 1; line <= 3000; ++line)
        lines += QStringLiteral("Line %1: the shape cannot be bent.\n").arg(line);
    QString deep = QStringLiteral("/p");
    // Twelve levels of a slash and 200 letters, after the two characters of "/p", make 2 + 12 x
    // 201 = 2414 characters without a single space at which the path could be wrapped.
    for (int level = 0; level < 12; ++level)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    const QStringList choices{deep + "/P1.mdb", QStringLiteral("/p/P1.mdb")};
    QString shown;
    // Shared by both dialogs: it checks the window and its buttons, then keeps whichever text it
    // finds, the message's label or the list's first entry. Pressing keys is left to the callers.
    const auto onTheScreen = [&](QWidget* modal) {
        // The size and place of the window, its frame included, can be relied on only once it is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(modal));
        // The available geometry leaves out the areas that the desktop keeps for panels, where
        // buttons could be covered.
        const QRect screen = modal->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(modal->frameGeometry()))
            << modal->frameGeometry().width() << " x " << modal->frameGeometry().height();
        for (const QPushButton* button : modal->findChildren<QPushButton*>()) {
            // A button's own geometry is relative to its parent, so its top left corner is mapped
            // to screen coordinates before the comparison.
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
        }
        if (const auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            shown = label->text();
        // itemText gives the entry's full text even when the list draws it shortened, so this
        // tells whether the path itself stayed whole.
        if (const auto* list = modal->findChild<QComboBox*>())
            shown = list->itemText(0);
    };
    {
        // The block ends this answer before the next one is made, so each dialog gets its own
        // keys: Return alone here, Down and Return for the list.
        const qvx::testing::ModalAnswer answer([&](QWidget* modal) {
            onTheScreen(modal);
            QTest::keyClick(modal, Qt::Key_Return);
        });
        EXPECT_EQ(qvx_t_userDialogs().message(lines, QVX_T_UserDialogs::OkCancel), QVX_T_UserDialogs::Accepted);
        EXPECT_EQ(shown, lines);
    }
    const qvx::testing::ModalAnswer answer([&](QWidget* modal) {
        onTheScreen(modal);
        QTest::keyClick(modal->focusWidget(), Qt::Key_Down);
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
    });
    QVX_T_ChoiceRequest request;
    request.title = QStringLiteral("Project database");
    request.label = QStringLiteral("Create the project database \"P1.mdb\" in the folder:");
    request.choices = choices;
    EXPECT_EQ(qvx_t_userDialogs().choose(request), 1);
    // The deep path is the first entry although the second was chosen, so both facts are checked
    // in one dialog.
    EXPECT_EQ(shown, choices.front());
}

TEST(UserDialogs, ListTheDescriptionsOfAFilterText) {
    // The text holds pairs of description and pattern separated by "|" and closed by "||"; of its
    // four parts the first and the third are returned.
    EXPECT_EQ(qvx_t_nameFilters(QStringLiteral("Stahlliste (*.klt)|*.klt|Alle Dateien (*.*)|*.*||")),
              (QStringList{"Stahlliste (*.klt)", "Alle Dateien (*.*)"}));
    // An empty text has to give no entries at all, not a list with one empty name.
    EXPECT_EQ(qvx_t_nameFilters(QString()), QStringList());
}

TEST(EnvironmentDialogs, SayTheyAreNotAvailableAndChangeNothing) {
    QTemporaryDir folder;
    const QString file = folder.filePath("house.dat");
    QFile(file).open(QIODevice::WriteOnly);
    // The calls differ in name and arguments; wrapping them as functions that return bool lets one
    // loop hold all to the same rule.
    const std::vector<std::function<bool()>> dialogs = {
        [&] { return qvx_t_zipDialog(nullptr, file); },
        [&] { return qvx_t_cleanDialog(nullptr, file); },
        [&] { return qvx_t_qdbBackupDialog(nullptr, file); },
        [&] { return qvx_t_HelpLine(nullptr, QVX_T_String(file), nullptr, QVX_T_String()); },
        [&] { return qvx_t_defTreeDialog(nullptr, file, 1); },
        [&] { return qvx_t_optionDialog(nullptr, file, 2); },
        [&] { return qvx_t_cleanLocksDialog(nullptr, file); },
    };
    for (const auto& dialog : dialogs) {
        // Without this, the notice of the previous dialog would satisfy the check even if this one
        // showed nothing.
        box_text.clear();
        EXPECT_FALSE(answering_box(Qt::Key_Return, dialog));
        EXPECT_TRUE(box_text.endsWith("|This function is not available in this version.")) << box_text.toStdString();
    }
    EXPECT_TRUE(QFile::exists(file));
    // Counting the files catches a dialog that writes something next to the file, such as an
    // archive or a backup, which the check for the file alone would miss.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST(FilePick, OffersItsFiltersAndKeepsTheNamesChosen) {
    QVX_T_FilePick picker(0, 2, 2);
    EXPECT_EQ(picker.AppendFilter(QStringLiteral("Input (*.dat)")), 0);
    EXPECT_EQ(picker.AppendFilter(QVX_T_FilterPictures), 1);
    // The indexes 0 and 1 are taken, so the picker, constructed for two filters, refuses a third
    // with -1.
    EXPECT_EQ(picker.AppendFilter(QStringLiteral("More (*.x)")), -1);
    picker.ClearFilterList();
    // An empty filter is refused even though the list has room, and it takes up no index: the next
    // one gets 0.
    EXPECT_EQ(picker.AppendFilter(QString()), -1);
    // The part after the comma holds the patterns; just "Reports (*.rpq *.pgr)" is offered to the
    // user, as the checks below show.
    EXPECT_EQ(picker.AppendFilter(QStringLiteral("Reports (*.rpq *.pgr),*.rpq;*.pgr")), 0);
    // The saved list has to survive clearing and refilling the current one, so two other filters
    // are put in before it is brought back.
    picker.SaveFilterList();
    picker.ClearFilterList();
    picker.AppendFilter(QVX_T_FilterPictures);
    picker.AppendFilter(QVX_T_FilterReports);
    EXPECT_TRUE(picker.filters().first().startsWith("Pictures (*.bmp *.gif"));
    EXPECT_EQ(picker.filters().last(), "Reports (*.rpq)");
    picker.ResetSavedFilterList();
    EXPECT_EQ(picker.filters(), QStringList{"Reports (*.rpq *.pgr)"});

    QTemporaryDir folder;
    // The name has no suffix and no such file exists, so the result shows whether the picker adds
    // ".rpq" itself.
    const QString chosen = folder.filePath("report");
    QStringList offered;
    const qvx::testing::ModalAnswer pick([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The filters are copied while the dialog is open, as the picker may have destroyed it by
        // the time they are compared.
        offered = dialog->nameFilters();
        // selectFile leaves the name field alone while it has the focus, which it may have got by now.
        dialog->findChild<QLineEdit*>("fileNameEdit")->clearFocus();
        dialog->selectFile(chosen);
        // QFileDialog makes accept protected, so the slot is called by its name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // With this flag the choice of a file in another folder must leave the process's working
    // folder as it was, which is compared below.
    picker.SetOfnFlags(QVX_T_KeepCurrentFolder);
    const QString current = QDir::currentPath();
    QString name = folder.filePath("start.rpq");
    // The name goes in as the proposal and comes out as the choice: "start.rpq" is replaced by
    // "report" with ".rpq" added.
    ASSERT_TRUE(picker.PromptFileName(name, false, QStringLiteral(".rpq")));
    EXPECT_EQ(name, chosen + ".rpq") << name.toStdString();
    EXPECT_EQ(offered, QStringList{"Reports (*.rpq *.pgr)"});
    EXPECT_EQ(QDir::currentPath(), current);
    picker.FileNameToPickListe(QStringLiteral("/a"));
    picker.FileNameToPickListe(QStringLiteral("/b"));
    // The name added last comes first. The file chosen above is not in the list, so PromptFileName
    // does not add to it by itself.
    EXPECT_EQ(picker.recentNames(), (QStringList{"/b", "/a"}));

    const qvx::testing::ModalAnswer cancel([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    name = QStringLiteral("kept");
    // A cancelled dialog gives false and must not touch the caller's name.
    EXPECT_FALSE(picker.PromptFileName(name, true));
    EXPECT_EQ(name, "kept");
    // Both calls must return the same object, so settings made through one are seen through the
    // other.
    EXPECT_EQ(GetFilePick(), GetFilePick());
}

TEST(Resources, KeepsProfileStringsInTheSuitesProfile) {
    const QString fallback = QStringLiteral("none");
    // Nothing is stored under this key yet, so the caller's fallback comes back.
    EXPECT_EQ(GetQuorvexProfileString("Palette", "Colour", fallback.utf16()).GetQString(), "none");
    // The value holds a letter outside ASCII, an empty list part, and the characters "=", ";" and
    // quotes, which have a meaning of their own in many ini readers.
    const QString value = QString::fromUtf8("Grün,,a=b; \"c\"");
    EXPECT_TRUE(WriteQuorvexProfileString("Palette", "Colour", value.utf16()));
    EXPECT_EQ(GetQuorvexProfileString("Palette", "Colour", fallback.utf16()).GetQString(), value);
    // The file is read directly because a value that is escaped on writing and unescaped on
    // reading would pass the check above.
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("[Palette]\nColour=" + value + "\n")) << "stored as it stands";
    EXPECT_EQ(LoadResDll(QVX_T_String("qvx_g_x64"), 1), nullptr);
    EXPECT_EQ(LoadResDll(QVX_T_String("no_such_resources_x64"), 0), nullptr);
}

// A profile edited elsewhere may begin with a byte order mark, end its lines with CR LF or a CR alone, or end
// without a line end: every value is read under its own key, and a save writes each back whole.
TEST(Resources, ReadsAProfileWhateverItsLineEndsAndWritesItBackWhole) {
    const QString fallback = QStringLiteral("none");
    // 1 << 20 is 1048576 bytes, enough to show a reader that cuts lines off at a fixed buffer
    // size.
    const QByteArray long_value(1 << 20, 'v');
    const struct {
        const char* form;
        QByteArray text;
    } profiles[] = {
        {"byte order mark", "\xEF\xBB\xBF[Bom]\nFirst=one\n[Other]\nSecond=two"},
        {"CR LF", "[Bom]\r\nFirst=one\r\n[Other]\r\nSecond=two\r\n"},
        {"CR alone", "[Bom]\rFirst=one\r[Other]\rSecond=two\r"},
        {"no last line end", "[Bom]\nFirst=one\n[Other]\nSecond=two"},
    };
    const QString name = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini";
    QFile file(name);
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile.form);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The section with the long value is added with plain line feeds to each form, so the
        // profiles with CR also mix their line ends.
        file.write(profile.text + "\n[Long]\nValue=" + long_value + "\n");
        file.close();
        EXPECT_EQ(GetQuorvexProfileString("Bom", "First", fallback.utf16()).GetQString(), "one");
        EXPECT_EQ(GetQuorvexProfileString("Other", "Second", fallback.utf16()).GetQString(), "two");
        // Comparing sizes is enough here, since the value itself is compared in the written file
        // below.
        EXPECT_EQ(GetQuorvexProfileString("Long", "Value", fallback.utf16()).GetQString().size(), long_value.size());
        // Adding one key makes the library write the whole profile anew, which shows whether
        // anything was lost in reading.
        EXPECT_TRUE(WriteQuorvexProfileString("Other", "Third", fallback.utf16()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();
        // The sections were read as Bom, Other, Long and are written as Bom, Long, Other: by name,
        // with plain line feeds, an empty line after each and no byte order mark.
        EXPECT_TRUE(written.startsWith("[Bom]\nFirst=one\n\n[Long]\nValue=" + long_value + "\n\n[Other]\n"));
        EXPECT_TRUE(written.endsWith("[Other]\nSecond=two\nThird=none\n\n"));
    }
    file.remove();
}

TEST(Resources, AProfileThatTheDiskHasNoRoomForStaysAsItWasAndIsReported) {
    const QString earlier = QStringLiteral("earlier");
    // The profile has to exist with known contents before the failing save, so that there is
    // something to lose.
    ASSERT_TRUE(WriteQuorvexProfileString("Full", "Kept", earlier.utf16()));
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString longer(2000, QLatin1Char('x'));
    {
        // The limit of 512 is below the 2000 letters of the new value, so the save cannot fit. It
        // holds only within this block, and the file is read back after it.
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        EXPECT_FALSE(WriteQuorvexProfileString("Full", "Longer", longer.utf16()));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A save that emptied or partly overwrote the old file before running out of room would show
    // here.
    EXPECT_EQ(file.readAll(), before);
}

// A profile that is a named pipe holds nothing: it is read without waiting for a writer and is never written over.
// The machine's profile is read from each of the desktop's configuration folders.
TEST(Resources, AProfileThatIsANamedPipeIsNotWaitedOnAndStaysAPipe) {
    const QTemporaryDir machine;
    // The folders are separated by a colon. Only the second one is ever made, so the lookup has to
    // go on past a folder that does not exist.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machine.path() + "/first:" + machine.path() + "/second"));
    const QString user = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini";
    const QString kept = user + ".kept";
    QFile::remove(kept);
    // A profile left by earlier tests is moved aside to free its name for the pipe. The old copy
    // is removed first because QFile::rename does not replace an existing file.
    ASSERT_TRUE(!QFile::exists(user) || QFile::rename(user, kept));
    const struct {
        const char* name;
        QString path;
        bool written;
    } cases[] = {
        {"the user's profile", user, false},
        {"the machine's profile in a later folder",
         machine.path() + "/second/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.path).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.path).constData(), 0600), 0);
        const QString fallback = QStringLiteral("fallback");
        QString read;
        bool written = false;
        // Opening a pipe for reading waits for a writer, so the calls run in a thread of their own
        // and the test can notice when they hang.
        auto done = std::async(std::launch::async, [&] {
            read = GetQuorvexProfileString("Palette", "Colour", fallback.utf16()).GetQString();
            written = WriteQuorvexProfileString("Palette", "Colour", fallback.utf16());
        });
        // Kept before the loop below, which would otherwise let calls that hung finish as if
        // nothing had happened.
        const bool in_time = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // Opening and closing the writing end frees a reader that still waits. Without it the test
        // would hang too, as the future from std::async waits for its thread when destroyed. When
        // the calls end in time, the body never runs.
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            // O_NONBLOCK makes the open fail at once when nobody is reading, instead of waiting
            // for a reader.
            const int writer = ::open(QFile::encodeName(c.path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        struct stat status {};
        EXPECT_TRUE(in_time);
        EXPECT_EQ(read, fallback);
        EXPECT_EQ(written, c.written);
        // A save that puts a new file in the old one's place would leave a regular file under this
        // name.
        EXPECT_TRUE(::stat(QFile::encodeName(c.path).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
        QFile::remove(c.path);
    }
    // The second case has written a new user's profile, which must go before the one set aside can
    // take its name back.
    QFile::remove(user);
    QFile::rename(kept, user);
    qunsetenv("XDG_CONFIG_DIRS");
}

TEST(Help, HandsTheCataloguesFileAndTheTopicToTheHelpProgram) {
    QTemporaryDir records;
    // Tells the help program where to leave its records; the started process inherits the
    // variable.
    qputenv("QVX_HELP_STUB_OUTPUT", records.path().toLocal8Bit());
    const QString guide = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT "/guide.pdf";
    QDir().mkpath(QFileInfo(guide).absolutePath());
    // An empty file is enough, as the test needs only that the guide can be found, not that it can
    // be read.
    QFile(guide).open(QIODevice::WriteOnly);

    QWidget window;
    auto* field = new QLabel(&window);
    QVX_T_Help::add(&window, QStringLiteral("OUTPUT"), QStringLiteral("guide"));
    // The topic was added to the window and not to the label inside it, so show has to look it up
    // through the label's parents.
    ASSERT_TRUE(QVX_T_Help::show(field));
    // The help program runs as a process of its own, so show returns before its records are
    // written.
    ASSERT_TRUE(qvx::testing::wait_for("the help program to record its arguments",
                                       [&] { return QFile::exists(records.filePath("arguments")); }));
    QFile request(records.filePath("request.json"));
    ASSERT_TRUE(request.open(QIODevice::ReadOnly));
    const QByteArray json = request.readAll();
    EXPECT_TRUE(json.contains(guide.toUtf8())) << json.constData();
    EXPECT_TRUE(json.contains("\"OUTPUT\"")) << json.constData();

    QVX_T_Help::clear(&window);
    // After clear the same label finds no topic any more, and the call reports that with false.
    EXPECT_FALSE(QVX_T_Help::show(field));
    testing::internal::CaptureStdout();
    // No widget is given, only a catalogue name without its suffix; the report has to name the
    // file looked for, "missing.pdf".
    EXPECT_FALSE(QVX_T_Help::show(nullptr, QVX_T_String("missing"), QVX_T_String("X")));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("missing.pdf"), std::string::npos);
}

TEST(Catalogue, HasTheLibrarysTextsInGerman) {
    QTranslator german;
    // The translator is loaded but not installed, so the texts of the other tests stay
    // untranslated.
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_t_dll.qm")));
    EXPECT_EQ(german.translate("TLProperties", "Encoding"), "Kodierung");
    // A lookup needs the exact context and source text. If either changes in the library without
    // the catalogue, an empty string comes back and the comparison fails.
    EXPECT_EQ(german.translate("QVX_T_EnvironmentDialogs", "This function is not available in this version."),
              QString::fromUtf8("Diese Funktion ist in dieser Version nicht verfügbar."));
    EXPECT_EQ(german.translate("qvx::t::PageSettingsDialog", "Page Setup"), "Seite einrichten");
}
