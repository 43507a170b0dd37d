#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/busy_dialog.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/formatting.h>
#include <qvx/qt/label.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/message_box_answers.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/variable_names.h>
#include <on_a_screen_of_its_own.h>
#include <screen_bounds.h>
#include <xcb/xcb.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTextEdit>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "mesa_driver.h"
#include "link_catcher.h"
#include "qt_tests.h"

namespace {

QVX_QT_Settings& settings() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getAppSettings();
}

// Runs `call`, answering the message box that it opens by `act`, and gives what `call` gives; fails at the
// caller's line when no box opens.
template <class Call>
auto answering_box(const std::function<void(QMessageBox&)>& act, Call&& call,
                   qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    const qvx::testing::ModalAnswer answer(qvx::testing::answer_as(act), where);
    return std::forward<Call>(call)();
}

TEST(Dialog, CarriesTheProductInItsTitle) {
    QVX_QT_Dialog dialog(nullptr, "export");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex");
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint) && flags.testFlag(Qt::WindowSystemMenuHint) &&
                flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    dialog.setWindowTitle("Quorvex Tool");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex Tool");
    dialog.setWindowTitle("quorvex tool");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: quorvex tool");
    dialog.setCaption("Export");
    dialog.setBeta("2");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: Export - BETAPHASE! 2");
    dialog.setBeta("2");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: Export - BETAPHASE! 2 - BETAPHASE! 2");
    QSignalSpy reopened(&dialog, &QVX_QT_Dialog::isReOpen);
    dialog.callReOpen(4);
    EXPECT_EQ(reopened.count(), 1);
}

TEST(Dialog, KeepsItsGeometryUnderItsName) {
    {
        QVX_QT_Dialog never(nullptr, "never");
        never.resize(300, 200);
    }
    EXPECT_FALSE(settings().contains("Geometry/never/width"));
    {
        QVX_QT_Dialog dialog(nullptr, "placed");
        dialog.restoreGeometry(400, 300);
        EXPECT_EQ(dialog.pos(), QPoint(145, 145));
        EXPECT_EQ(dialog.size(), QSize(400, 300));
        dialog.resize(420, 310);
    }
    EXPECT_EQ(settings().value("Geometry/placed/width").toInt(), 420);
    QVX_QT_Dialog again(nullptr, "placed");
    again.restoreGeometry(400, 300);
    EXPECT_EQ(again.size(), QSize(420, 310));

    QVX_QT_Dialog explicit_save(nullptr, "explicit");
    explicit_save.saveGeom();
    EXPECT_TRUE(settings().contains("Geometry/explicit/width"));
}

TEST(Dialog, OnlyTakesItsSizeInAProgramWithoutSettings) {
    auto& app = *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
    QVX_QT_Settings* const program_settings = app.getAppSettings();
    app.setAppSettings(nullptr);
    {
        QVX_QT_Dialog dialog(nullptr, "unsettled");
        dialog.setMinimumSize(200, 350);
        dialog.restoreGeometry(400, 300);
        EXPECT_EQ(dialog.size(), QSize(400, 350));
    }
    app.setAppSettings(program_settings);
}

TEST(Dialog, CtrlAltHomeCentresEveryDialogAndForgetsItsPlace) {
    QVX_QT_Dialog hidden(nullptr, "hidden");
    hidden.setMinimumSize(200, 100);
    hidden.saveGeom();
    QWidget anywhere;
    anywhere.show();
    ASSERT_TRUE(qvx::testing::exposed(&anywhere));
    QTest::keyClick(&anywhere, Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
    const QRect screen = QGuiApplication::screens().front()->geometry();
    EXPECT_EQ(hidden.geometry(),
              QRect(std::max(screen.width() / 2 - 100, 100), std::max(screen.height() / 2 - 50, 100), 200, 100));
    EXPECT_FALSE(settings().contains("Geometry/hidden/posX"));
}

// A dialog that sets no minimum would have no size at its minimum, and nobody could see it again: it keeps its
// size in each direction that has none, and is centred with it.
TEST(Dialog, CtrlAltHomeKeepsTheSizeADialogHasNoMinimumFor) {
    QVX_QT_Dialog free(nullptr, "free");
    free.resize(300, 200);
    QVX_QT_Dialog narrow(nullptr, "narrow");
    narrow.setMinimumWidth(250);
    narrow.resize(400, 220);
    QWidget anywhere;
    anywhere.show();
    ASSERT_TRUE(qvx::testing::exposed(&anywhere));
    QTest::keyClick(&anywhere, Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
    const QRect screen = QGuiApplication::screens().front()->geometry();
    const auto centred = [&screen](int width, int height) {
        return QRect(std::max(screen.width() / 2 - width / 2, 100), std::max(screen.height() / 2 - height / 2, 100),
                     width, height);
    };
    EXPECT_EQ(free.geometry(), centred(300, 200));
    EXPECT_EQ(narrow.geometry(), centred(250, 220));
}

// A dialog larger than the screen in a direction without a minimum, as one stretched across two screens may be,
// comes back whole onto the first screen; a minimum stays as it is.
TEST(Dialog, CtrlAltHomeBringsADialogLargerThanTheScreenWholeOntoIt) {
    const QRect screen = QGuiApplication::screens().front()->geometry();
    QVX_QT_Dialog free(nullptr, "free");
    free.resize(screen.width() * 2, screen.height() + 300);
    QVX_QT_Dialog tall(nullptr, "tall");
    tall.setMinimumHeight(150);
    tall.resize(screen.width() + 1, 200);
    QWidget anywhere;
    anywhere.show();
    ASSERT_TRUE(qvx::testing::exposed(&anywhere));
    QTest::keyClick(&anywhere, Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);
    for (const QVX_QT_Dialog* dialog : {&free, &tall}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        EXPECT_TRUE(screen.contains(dialog->geometry()))
            << dialog->x() << "," << dialog->y() << " " << dialog->width() << "x" << dialog->height();
        EXPECT_GT(dialog->width(), screen.width() / 2);
    }
    EXPECT_EQ(tall.height(), 150);
}

TEST(MessageBox, PrefixesTitlesAndAnswersTheButtonChosen) {
    QString title;
    const auto escape = [&title](QMessageBox& box) {
        title = box.windowTitle();
        QTest::keyClick(&box, Qt::Key_Escape);
    };
    EXPECT_FALSE(answering_box(escape, [] { return QVX_QT_MessageBox::yesNo(nullptr, "Quorvex", "Go on?"); }));
    EXPECT_EQ(title, "Quorvex: Quorvex");

    const auto click = [&title](QMessageBox::StandardButton button) {
        return [&title, button](QMessageBox& box) {
            title = box.windowTitle();
            box.button(button)->click();
        };
    };
    EXPECT_TRUE(answering_box(click(QMessageBox::Yes),
                              [] { return QVX_QT_MessageBox::yesNo(nullptr, "Quorvex: Delete", "Delete?"); }));
    EXPECT_EQ(title, "Quorvex: Delete");

    EXPECT_EQ(answering_box(click(QMessageBox::Retry),
                            [] {
                                return QVX_QT_MessageBox::critical(nullptr, "", "Lost", QMessageBox::Ok,
                                                                   QMessageBox::Retry);
                            }),
              QMessageBox::Retry);
    EXPECT_EQ(title, "Quorvex: Error!");

    EXPECT_EQ(answering_box([](QMessageBox& box) { box.buttons()[1]->click(); },
                            [] { return QVX_QT_MessageBox::warning(nullptr, "Save", "Save?", "Yes", "No", "Cancel"); }),
              1);
    EXPECT_EQ(answering_box(escape,
                            [] {
                                return QVX_QT_MessageBox::question(nullptr, "Save", "Save?", "Yes", "No", "Cancel", 0,
                                                                   2);
                            }),
              2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "every cursor pushed was popped";
}

// Messages quote what the user named: a file, a scope, a task. Qt would take a quoted "<b>" for markup.
TEST(MessageBox, ShowsTheTextsItQuotesAsWritten) {
    const QString text = "The database /tmp/<b>pier</b>.qdb could not be opened.";
    const auto shownAsWritten = [&text](QMessageBox& box) {
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            SCOPED_TRACE(name);
            const auto* label = box.findChild<QLabel*>(name);
            if (label == nullptr && box.informativeText().isEmpty()) {
                continue;  // a box without a further text
            }
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), text);
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            EXPECT_FALSE(rich);
        }
        box.buttons().front()->click();
    };
    answering_box(shownAsWritten, [&] { return QVX_QT_MessageBox::warning(nullptr, "Open", text, QMessageBox::Ok); });
    answering_box(shownAsWritten, [&] { return QVX_QT_MessageBox::critical(nullptr, "Open", text, QString()); });
    answering_box(shownAsWritten, [&] { return QVX_QT_MessageBox::yesNo(nullptr, "Open", text); });
    answering_box(shownAsWritten, [&] {
        QVX_QT_MessageBox box(nullptr, "open");
        box.setText(text);
        box.addButton(QMessageBox::Ok);
        return box.exec();
    });
    answering_box(shownAsWritten, [&] {
        QVX_QT_MessageBox box("Open", text, QMessageBox::Warning, QMessageBox::Ok, 0, 0, nullptr, "open");
        return box.exec();
    });
    answering_box(shownAsWritten, [&] {
        QVX_QT_MessageBox box("Open", text, QMessageBox::Warning, QMessageBox::Ok, 0, 0, nullptr, "open");
        box.setInformativeText(text);
        return box.exec();
    });
}

TEST(MessageBox, KeepsTheDefaultAndEscapeMarksAndTheOkOfAnEmptyFirstText) {
    QVX_QT_MessageBox box("Delete", "Delete?", QMessageBox::Question, QMessageBox::Yes | QMessageBox::Default,
                          QMessageBox::No | QMessageBox::Escape, 0, nullptr, "confirm");
    EXPECT_EQ(box.windowTitle(), "Quorvex: Delete");
    EXPECT_EQ(box.objectName(), "confirm");
    EXPECT_EQ(box.buttons().size(), 2);
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
    EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::No));

    QStringList texts;
    const auto read_and_confirm = [&texts](QMessageBox& shown) {
        for (QAbstractButton* button : shown.buttons()) {
            texts << button->text();
        }
        shown.defaultButton()->click();
    };
    EXPECT_EQ(answering_box(read_and_confirm,
                            [] {
                                return QVX_QT_MessageBox::information(nullptr, "Done", "Done.", QString(), "Details",
                                                                      QString(), 0);
                            }),
              0);
    EXPECT_TRUE(texts.contains("OK") && texts.contains("Details")) << texts.join(',').toStdString();
}

TEST(MessageBox, AnAnswererAnswersInPlaceOfTheUserUntilItGoes) {
    std::vector<qvx::qt::ShownMessageBox> shown;
    {
        const qvx::qt::ScopedMessageBoxAnswerer answerer([&shown](const qvx::qt::ShownMessageBox& box) {
            shown.push_back(box);
            return box.icon == QMessageBox::Question ? int(QMessageBox::Yes) : 1;
        });
        EXPECT_EQ(QVX_QT_MessageBox::information(nullptr, "Note", "first", QString("A"), QString("B")), 1);
        EXPECT_EQ(QVX_QT_MessageBox::warning(nullptr, "Note", "second", QMessageBox::Ok), 1);
        EXPECT_TRUE(QVX_QT_MessageBox::yesNo(nullptr, "Quorvex: Ask", "third"));
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Quorvex: Note");
    EXPECT_EQ(shown[1].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[2].text, "third");
    EXPECT_EQ(shown[2].title, "Quorvex: Ask");
    // Gone with its scope: the box shows again.
    EXPECT_EQ(answering_box([](QMessageBox& box) { box.buttons().first()->click(); },
                            [] { return QVX_QT_MessageBox::information(nullptr, "Note", "shown", QString("A")); }),
              0);
}

// A box whose window another handler deletes while it shows goes with it, and answers as closing it would: the
// button its Escape key chooses, or none where no button closes it.
TEST(MessageBox, GoesWithAWindowDeletedWhileItShowsAndAnswersAsClosingIt) {
    struct Case {
        const char* form;
        std::function<int(QWidget*)> show;
        int closed;
    };
    const Case cases[] = {
        {"one code",
         [](QWidget* window) { return QVX_QT_MessageBox::warning(window, "Save", "Saved.", QMessageBox::Ok); },
         QMessageBox::Ok},
        {"codes with Cancel",
         [](QWidget* window) {
             return QVX_QT_MessageBox::question(window, "Save", "Save?", QMessageBox::Yes, QMessageBox::No,
                                                QMessageBox::Cancel);
         },
         QMessageBox::Cancel},
        {"codes with an escape mark",
         [](QWidget* window) {
             return QVX_QT_MessageBox::critical(window, "", "Lost", QMessageBox::Retry, QMessageBox::Ignore | 0x200);
         },
         QMessageBox::Ignore},
        {"texts with an escape",
         [](QWidget* window) {
             return QVX_QT_MessageBox::warning(window, "Save", "Save?", "Yes", "No", "Cancel", 0, 2);
         },
         2},
        {"texts without one",
         [](QWidget* window) { return QVX_QT_MessageBox::information(window, "Note", "Which?", "A", "B"); }, -1},
        {"yes or no", [](QWidget* window) { return int(QVX_QT_MessageBox::yesNo(window, "Delete", "Delete?")); }, 0},
        {"about",
         [](QWidget* window) {
             QVX_QT_MessageBox::about(window, "About", "<b>Quorvex</b>");
             return 0;
         },
         0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.form);
        auto* window = new QWidget;
        window->show();
        QPointer<QWidget> left(window);
        bool showed_over_it = false;
        int answer = 99;
        {
            const qvx::testing::ModalAnswer deleting(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
                showed_over_it = box.parentWidget() == window;
                delete window;
            }));
            answer = each.show(window);
        }
        EXPECT_TRUE(showed_over_it);
        EXPECT_TRUE(left.isNull());
        EXPECT_EQ(answer, each.closed);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(MessageBox, WarnsOfLostDataAndInvalidVariableNames) {
    qvx::qdb::variable::show_dialog_for_invalid_variable("1A", nullptr);
    QWidget parent;
    QString shown;
    const auto read_and_escape = [&shown](QMessageBox& box) {
        shown = box.windowTitle() + "|" + box.text();
        QTest::keyClick(&box, Qt::Key_Escape);
    };
    answering_box(read_and_escape, [&] { qvx::qdb::variable::show_dialog_for_invalid_variable("1A", &parent); });
    EXPECT_EQ(shown, "Quorvex: Error|Variable name is not allowed!");
    answering_box(read_and_escape, [&] { qvx_qt_warningReadWriteXML("table 3", &parent); });
    EXPECT_EQ(shown,
              "Quorvex: Warning|Some data could not be saved. Please inform the support with this project "
              "file.\ntable 3");
}

TEST(FileNameCheck, TellsWhatIsWrongWithAName) {
    const QString folder = QString::fromLocal8Bit(qgetenv("TEMP"));
    struct Case {
        QString path;
        int flags;
        int result;
    };
    const Case cases[] = {
        {"CON", 0, -3},
        {"", 0, -3},
        {folder + "/", 0, -3},
        {folder + "/missing/x.dat", 0, -2},
        {"x*.txt", QVX_QT_FileNameNoWildcards, -6},
        {"x*.txt", 0, 0},
        {"/proc/x*.dat", QVX_QT_FileNameMustBeCreatable, 0},
        {folder + "/x*.dat", QVX_QT_FileNameCheckCharacters | QVX_QT_FileNameNoWildcards, -5},
        {folder + "/missing/", QVX_QT_FileNameMustBeCreatable, -3},
        {folder + "/a:b.dat", QVX_QT_FileNameCheckCharacters, -5},
        {folder + "/new.dat", QVX_QT_FileNameMustBeCreatable, 0},
        {"/proc/new.dat", QVX_QT_FileNameMustBeCreatable, -7},
        {folder + "/" + QString(300, 'n') + ".dat", QVX_QT_FileNameMustBeCreatable, -7},
        {folder + "/aux", 0, -3},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path.toStdString());
        EXPECT_EQ(qvx_qt_fileNameOk(each.path, each.flags), each.result);
    }
    EXPECT_FALSE(QFile::exists(folder + "/new.dat")) << "the probe is removed";

    // A folder is no file that can be written; a link to a file yet to be made stays a link, and the probe
    // made through it goes again.
    ASSERT_TRUE(QDir(folder).mkpath("a folder"));
    EXPECT_EQ(qvx_qt_fileNameOk(folder + "/a folder", QVX_QT_FileNameMustBeCreatable), -7);
    EXPECT_EQ(qvx_qt_fileNameOk(folder + "/a folder", 0), 0);
    EXPECT_EQ(qvx_qt_fileNameOk(folder + "/a folder/", QVX_QT_FileNameMustBeCreatable), -3);
    ASSERT_TRUE(QFile::link(folder + "/to be made.dat", folder + "/link.dat"));
    EXPECT_EQ(qvx_qt_fileNameOk(folder + "/link.dat", QVX_QT_FileNameMustBeCreatable), 0);
    EXPECT_FALSE(QFileInfo(folder + "/link.dat").symLinkTarget().isEmpty()) << "the link is kept";
    EXPECT_FALSE(QFileInfo::exists(folder + "/to be made.dat")) << "the probe is removed";
    QFile::remove(folder + "/link.dat");

    // A name without its folder is one of the working folder, which takes new files.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    EXPECT_EQ(qvx_qt_fileNameOk("new.dat", QVX_QT_FileNameMustBeCreatable), 0);
    EXPECT_FALSE(QFile::exists(folder + "/new.dat")) << "the probe is removed";
    QDir::setCurrent(working);

    QString shown;
    const auto read_and_escape = [&shown](QMessageBox& box) {
        shown = box.windowTitle() + "|" + box.text();
        QTest::keyClick(&box, Qt::Key_Escape);
    };
    EXPECT_EQ(answering_box(read_and_escape,
                            [&] { return qvx_qt_fileNameOk(folder + "/missing/x.dat", QVX_QT_FileNameShowMessage); }),
              -2);
    EXPECT_EQ(shown, "Quorvex: Error|" + folder +
                         "/missing/x.dat\n\nThe file name contains a directory which does not exist.");
}

// A name whose whole path is as long as the system takes can be made, and is answered so: the probe beside it takes
// a shorter hidden name, and goes again. One byte longer, it cannot be made.
TEST(FileNameCheck, AnswersANameOfTheLongestPathThatCanBeMade) {
    const int longest = 4095;  // bytes of a path, the closing zero byte not counted
    const int longest_name = 255;
    QTemporaryDir folder;
    // A folder whose path leaves room for one more folder of up to a whole name before the name itself.
    QString deep = folder.path();
    const int deep_length = longest - longest_name - 2;
    while (deep.size() < deep_length) {
        deep += '/' + QString(std::min(200, deep_length - int(deep.size()) - 1), 'd');
        ASSERT_TRUE(QDir().mkdir(deep));
    }
    // Long and short names, the hidden probe beside a short one longer than the name.
    for (const int name_length : {254, 9, 1}) {
        for (const int length : {longest, longest + 1}) {
            SCOPED_TRACE(testing::Message() << name_length << " of " << length);
            const QString inner = deep + '/' + QString(longest_name - name_length + (length - longest), 'e');
            ASSERT_TRUE(QDir().mkpath(inner));
            const QString name = inner + '/' + QString(name_length, 'n');
            ASSERT_EQ(name.size(), length);
            QFile made(name);
            const bool can_be_made = made.open(QIODevice::WriteOnly) && made.remove();
            EXPECT_EQ(can_be_made, length == longest) << "the system's own answer";
            EXPECT_EQ(qvx_qt_fileNameOk(name, QVX_QT_FileNameMustBeCreatable), can_be_made ? 0 : -7);
            EXPECT_EQ(QDir(inner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }
}

// The check that a new file can be made probes with a file of its own: one that another program makes under the name
// at that very moment is neither emptied nor removed, whichever of the two comes first.
TEST(FileNameCheck, EmptiesAndRemovesNoFileThatAnotherProgramMakesAsItChecks) {
    const QByteArray name = QFile::encodeName(QString::fromLocal8Bit(qgetenv("TEMP")) + "/made meanwhile.dat");
    const QByteArray kept = "kept";
    std::atomic<bool> checking{true};
    std::atomic<int> made{0}, harmed{0};
    std::thread other_program([&] {
        while (checking) {
            ::unlink(name.constData());
            const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (file < 0) continue;
            const bool written = ::write(file, kept.constData(), kept.size()) == kept.size();
            struct stat own {};
            struct stat named {};
            ::fstat(file, &own);
            const bool intact = written && own.st_size == kept.size() && ::stat(name.constData(), &named) == 0 &&
                                named.st_ino == own.st_ino;
            ::close(file);
            ++made;
            if (!intact) ++harmed;
        }
    });
    for (int check = 0; check < 20000 && harmed == 0 && (check < 5000 || made < 2000); ++check)
        EXPECT_EQ(qvx_qt_fileNameOk(QFile::decodeName(name), QVX_QT_FileNameMustBeCreatable), 0);
    checking = false;
    other_program.join();
    ::unlink(name.constData());
    EXPECT_GT(made.load(), 0);
    EXPECT_EQ(harmed.load(), 0) << "of " << made.load() << " files made";
}

// Makes `program` the desktop's default application for PDF files, through a desktop entry that quotes it.
void make_default_pdf_application(const QString& program) {
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const QString applications = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/applications";
    QDir().mkpath(QFileInfo(program).path());
    QDir().mkpath(applications);
    QFile executable(program);
    ASSERT_TRUE(executable.open(QIODevice::WriteOnly));
    executable.write("#!/bin/sh\n");
    executable.setPermissions(executable.permissions() | QFileDevice::ExeOwner);
    QFile entry(applications + "/quorvex-test-viewer.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(("[Desktop Entry]\nType=Application\nName=Viewer, test\nExec=\"" + program +
                 "\" %f\nMimeType=application/pdf;\n")
                    .toUtf8());
    QFile list(config + "/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\napplication/pdf=quorvex-test-viewer.desktop\n");
}

TEST(PdfViewer, IsTheConfiguredOneElseTheDesktopDefault) {
    const QString folder = QString::fromLocal8Bit(qgetenv("TEMP"));
    QFile(folder + "/Acrobat.exe").open(QIODevice::WriteOnly);
    QFile(folder + "/viewer").open(QIODevice::WriteOnly);
    QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "PdfViewer", folder + "/Acrobat.exe");
    EXPECT_EQ(qvx_qt_pdfViewerPath(), folder + "/Acrobat.exe");
    EXPECT_EQ(qvx_qt_isPdfViewerInstalled(), 2);
    QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "PdfViewer", folder + "/viewer");
    EXPECT_EQ(qvx_qt_isPdfViewerInstalled(), 1);

    for (const QString& no_program : {folder, folder + "/gone"}) {
        QVX_QT_ApplicationInterface::setGeneralSettings("Konfiguration", "PdfViewer", no_program);
        EXPECT_NE(qvx_qt_pdfViewerPath(), no_program);
    }
    const QString desktop_default = folder + "/My Viewer/view-pdf";
    make_default_pdf_application(desktop_default);
    EXPECT_EQ(qvx_qt_pdfViewerPath(), desktop_default);
    EXPECT_EQ(qvx_qt_isPdfViewerInstalled(), 1);
}

// The desktop opens a file by its whole path, since its own working folder need not be ours; a file that is not
// there is named as missing, and nothing is handed to the desktop.
TEST(PdfViewer, OpensAFileByItsWholePathAndNamesOneThatIsMissing) {
    const QString folder = QString::fromLocal8Bit(qgetenv("TEMP"));
    const QString working_folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    QFile(folder + "/manual #2.pdf").open(QIODevice::WriteOnly);
    qvx::testing::LinkCatcher catcher;
    EXPECT_TRUE(qvx_qt_executeAcrobat("manual #2.pdf", 1));
    EXPECT_TRUE(qvx_qt_openWithDesktop("./manual #2.pdf", "RTF"));
    // A ".." after a link to a folder leads to the folder that holds the link's target, as the system takes it, not
    // to the one beside the link, which holds another file of the same name.
    ASSERT_TRUE(QDir(folder).mkpath("docs/sub"));
    QFile(folder + "/docs/guide.pdf").open(QIODevice::WriteOnly);
    QFile(folder + "/guide.pdf").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(folder + "/docs/sub", folder + "/sub link"));
    EXPECT_TRUE(qvx_qt_executeAcrobat("sub link/../guide.pdf", 1));
    for (const QString& missing : {folder + "/gone.pdf", QString("gone.pdf"), folder}) {
        SCOPED_TRACE(missing.toStdString());
        QString shown;
        const auto read_and_close = [&shown](QMessageBox& box) {
            shown = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        };
        EXPECT_FALSE(answering_box(read_and_close, [&] { return qvx_qt_executeAcrobat(missing, 1); }));
        EXPECT_EQ(shown, missing + "\ndoes not exist.\n\nPlease check if the file exists and if the path is correct.");
    }
    QDir::setCurrent(working_folder);
    const QUrl opened = QUrl::fromLocalFile(folder + "/manual #2.pdf");
    const QUrl guide = QUrl::fromLocalFile(QFileInfo(folder + "/docs/guide.pdf").canonicalFilePath());
    EXPECT_EQ(catcher.opened, (QList<QUrl>{opened, opened, guide}));
}

TEST(BusyDialog, AbortsByButtonCloseOrEscape) {
    QVX_QT_BusyDialog busy("Computing", nullptr, "busy");
    EXPECT_EQ(busy.windowTitle(), "Quorvex: Computing");
    busy.setText("Reading results");
    QSignalSpy aborted(&busy, &QVX_QT_BusyDialog::signalAborted);
    QSignalSpy rejected(&busy, &QDialog::rejected);
    busy.show();
    ASSERT_TRUE(qvx::testing::exposed(&busy));
    EXPECT_EQ(busy.abortButton()->objectName(), "button");
    QTest::mouseClick(busy.abortButton(), Qt::LeftButton);
    EXPECT_EQ(aborted.count(), 1);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(busy.isAborted()) << "only when the caller connects the signal";

    QObject::connect(&busy, &QVX_QT_BusyDialog::signalAborted, &busy, &QVX_QT_BusyDialog::slotAborted);
    busy.show();
    busy.close();
    EXPECT_EQ(aborted.count(), 2);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(busy.isVisible());
    EXPECT_TRUE(busy.isAborted());

    // Escape takes the dialog away as Abort does, so it aborts as well: else the operation would go on with no
    // dialog left to stop it.
    busy.show();
    ASSERT_TRUE(qvx::testing::exposed(&busy));
    QTest::keyClick(&busy, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 2);
    EXPECT_EQ(aborted.count(), 3);
    EXPECT_FALSE(busy.isVisible());
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// Asks the window to close as a window manager does when its close button is clicked, from a connection of its
// own, so the window hears of it as of any request of the desktop's.
void close_as_the_desktop_does(QWidget& window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&message));
    // The check waits for the server to take the message, which a disconnect right away may drop.
    std::free(xcb_request_check(connection, sent));
    xcb_disconnect(connection);
}

// Where the caller took Abort away, the operation cannot be stopped: neither Escape nor the window's close
// button takes the dialog away while it goes on. The program's own close still ends the dialog. A deleted Abort
// button is no longer handed out.
TEST(BusyDialog, StaysWhileTheOperationCannotBeStopped) {
    const struct {
        const char* way;
        std::function<void(QPushButton&)> take_away;
        bool deleted;
    } ways[] = {
        {"Abort disabled", [](QPushButton& abort) { abort.setEnabled(false); }, false},
        {"Abort hidden", [](QPushButton& abort) { abort.hide(); }, false},
        {"Abort deleted", [](QPushButton& abort) { delete &abort; }, true},
    };
    for (const auto& each : ways) {
        SCOPED_TRACE(each.way);
        QVX_QT_BusyDialog busy("Writing", nullptr, "busy");
        each.take_away(*busy.abortButton());
        if (each.deleted) {
            EXPECT_EQ(busy.abortButton(), nullptr);
        }
        QSignalSpy aborted(&busy, &QVX_QT_BusyDialog::signalAborted);
        ASSERT_TRUE(qvx::testing::show_active(busy));
        QTest::keyClick(&busy, Qt::Key_Escape);
        close_as_the_desktop_does(busy);
        QTest::qWait(300);
        EXPECT_TRUE(busy.isVisible());
        EXPECT_EQ(aborted.count(), 0);
        busy.close();
        EXPECT_FALSE(busy.isVisible());
    }
    QVX_QT_BusyDialog busy("Reading", nullptr, "busy");
    QSignalSpy aborted(&busy, &QVX_QT_BusyDialog::signalAborted);
    ASSERT_TRUE(qvx::testing::show_active(busy));
    close_as_the_desktop_does(busy);
    EXPECT_TRUE(qvx::testing::wait_for("the dialog to close", [&] { return !busy.isVisible(); }));
    EXPECT_EQ(aborted.count(), 1);
}

// A busy text wider or taller than the screen scrolls: the dialog and Abort stay on the screen, and a text that fits
// shows whole. A dialog that grows so while it shows moves back onto the screen.
TEST(BusyDialog, KeepsAbortOnTheScreenBesideLongTexts) {
    const QString wide = QStringLiteral("Reading the results of load case 3 of the bridge ").repeated(60);
    QString tall;
    for (int line = 0; line < 300; ++line) {
        tall += QStringLiteral("Reading load case %1\n").arg(line);
    }
    const QString fits = QStringLiteral("Reading the results of load case 3");
    for (const bool later : {false, true}) {
        for (const QString& text : {wide, tall, fits}) {
            SCOPED_TRACE(std::to_string(text.size()) + (later ? " set while shown" : ""));
            QVX_QT_BusyDialog busy("Computing", nullptr, "busy");
            if (!later) {
                busy.setText(text);
            }
            ASSERT_TRUE(qvx::testing::show_active(busy));
            if (later) {
                busy.setText(text);
                QTest::qWait(50);
            }
            qvx::testing::expect_on_the_screen(busy);
            const auto* label = busy.findChild<QVX_QT_Label*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), text);
            if (text == fits) {
                EXPECT_EQ(label->visibleRegion().boundingRect().size(), label->size());
            }
        }
    }
}

void save_screenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + "/" + name));
}

// Pictures of a message box and a busy dialog, to be looked at after a change that shows.
TEST(Screenshots, OfAMessageBoxAndABusyDialog) {
    const auto picture_and_retry = [](QMessageBox& box) {
        save_screenshot(box, "message_box.png");
        box.button(QMessageBox::Retry)->click();
    };
    answering_box(picture_and_retry, [] {
        QVX_QT_MessageBox::critical(nullptr, "", "The file /data/a b.dat\ncould not be read.", QMessageBox::Retry,
                                    QMessageBox::Cancel | QMessageBox::Escape);
    });
    QVX_QT_BusyDialog busy("Computing", nullptr, "busy");
    busy.setText("Reading the results of load case 3");
    busy.show();
    ASSERT_TRUE(qvx::testing::exposed(&busy));
    save_screenshot(busy, "busy_dialog.png");
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QVX_QT_Application application("Dialog Test", argc, argv, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}

namespace {

// Whether the shown box `box` and each of its buttons lie within its screen.
void expect_on_its_screen(const QMessageBox& box) {
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.frameGeometry().height();
    for (const QAbstractButton* button : box.buttons()) {
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
    }
}

// A message or informative text listing thousands of files, quoting a path wider than the screen, a paragraph that
// wraps to more lines than the screen holds or a word wider than the screen keeps its box and buttons on the screen:
// the text stays whole, to be scrolled, and a message that fits shows as before. The about box too.
TEST(MessageBox, KeepsItsButtonsOnTheScreenBesideTextsTallerThanIt) {
    QString tall;
    for (int line = 0; line < 3000; ++line) {
        tall += QStringLiteral("/projects/bridge/pier_%1/report.rpq\n").arg(line);
    }
    tall += QLatin1Char('/') + QString(QStringLiteral("deeper_folder")).repeated(300) + QStringLiteral("/report.rpq");
    const QString paragraph = QStringLiteral("The marks not found: ") + QStringLiteral("A-17, ").repeated(3000);
    // Right to left: each line begins at its right end.
    const QString hebrew = QString::fromUtf8("\u05D4\u05E1\u05D9\u05DE\u05DF \u05DC\u05D0 \u05E0\u05DE\u05E6\u05D0 ").repeated(1500);
    const QString word = QString(6000, QChar(0x05D0));
    const QString shortText = QStringLiteral("Open file for reading failed.");
    for (const QString& text : {tall, paragraph, hebrew, word, shortText}) {
        SCOPED_TRACE(text.size());
        // A text of words wraps at the width of its box, so that no line of it needs scrolling sideways.
        const bool breaks = text == paragraph || text == hebrew;
        const auto onTheScreen = [&text, breaks](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            expect_on_its_screen(box);
            const QLabel* informative = box.findChild<QLabel*>("qt_msgbox_informativelabel");
            EXPECT_TRUE(box.findChild<QLabel*>("qt_msgbox_label")->text() == text ||
                        (informative != nullptr && informative->text() == text));
            EXPECT_EQ(box.findChild<QScrollArea*>() != nullptr, text.size() > 1000);
            // A text that scrolls takes at most six tenths of the screen's height, shared with an informative text.
            const int texts = informative != nullptr && !informative->text().isEmpty() ? 2 : 1;
            for (const QScrollArea* area : box.findChildren<QScrollArea*>()) {
                EXPECT_LE(area->height(), box.screen()->availableGeometry().height() * 6 / 10 / texts);
                if (breaks) {
                    EXPECT_LE(area->widget()->width(), area->viewport()->width());
                }
            }
            box.buttons().front()->click();
        };
        answering_box(onTheScreen, [&] { return QVX_QT_MessageBox::critical(nullptr, "Open", text, QMessageBox::Ok); });
        answering_box(onTheScreen, [&] { return QVX_QT_MessageBox::warning(nullptr, "Open", text, "Retry", "Stop"); });
        answering_box(onTheScreen, [&] {
            qvx_qt_errorMessage(text);
            return 0;
        });
        answering_box(onTheScreen, [&] {
            QVX_QT_MessageBox box(nullptr, "open");
            box.setText(text);
            box.addButton(QMessageBox::Ok);
            return box.exec();
        });
        answering_box(onTheScreen, [&] {
            QVX_QT_MessageBox::about(nullptr, "About", text);
            return 0;
        });
        answering_box(onTheScreen, [&] {
            QVX_QT_MessageBox box(nullptr, "large");
            box.setText(QStringLiteral("The report is large. Load its module tree only?"));
            box.setInformativeText(text);
            box.addButton(QMessageBox::Ok);
            return box.exec();
        });
    }
}

// Whether every line of `block` as laid out ends at a space or at the block's end, and none is wider than `width`.
void expect_broken_at_spaces(const QTextBlock& block, int width) {
    const QTextLayout* layout = block.layout();
    for (int at = 0; at < layout->lineCount(); ++at) {
        const QTextLine line = layout->lineAt(at);
        const int end = line.textStart() + line.textLength();
        EXPECT_TRUE(end == block.length() - 1 || block.text().at(end - 1).isSpace()) << block.text().left(40).toStdString();
        EXPECT_LE(line.naturalTextWidth(), width + 1);
    }
}

// A word wider than the box, a German compound, a path or an address without spaces, beside ordinary paragraphs,
// shows whole: it breaks where its lines end, the paragraphs still break at their spaces, no line scrolls sideways,
// and the box with its buttons stays on the screen.
TEST(MessageBox, BreaksAWordWiderThanItAnywhereAndItsParagraphsAtSpaces) {
    const QString paragraph = QStringLiteral("The file named below could not be opened for reading, because it is locked by another "
                                             "program or the folder holding it is not shared with this computer.");
    const QString words[] = {
        QString::fromUtf8("Stahlbetonfertigteilbrückenpfeilerbemessungsvorschriften").repeated(40),
        QStringLiteral("/projects/") + QStringLiteral("bridge_over_the_river_").repeated(60) + QStringLiteral("report.rpq"),
        QStringLiteral("https://example.org/download?file=") + QStringLiteral("a1b2c3d4e5").repeated(150),
    };
    for (const QString& word : words) {
        const QString text = paragraph + QLatin1Char('\n') + word + QLatin1Char('\n') + paragraph;
        SCOPED_TRACE(word.left(20).toStdString());
        const auto whole = [&text, &word](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            expect_on_its_screen(box);
            const QScrollArea* area = box.findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_LE(area->geometry().right(), box.rect().right() - box.layout()->contentsMargins().right())
                << "the text keeps the box's margin";
            const int width = area->viewport()->width();
            EXPECT_LE(area->widget()->width(), width);
            const QTextDocument* shown = area->widget()->findChild<QTextDocument*>();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->toPlainText(), text);
            expect_broken_at_spaces(shown->firstBlock(), width);
            expect_broken_at_spaces(shown->lastBlock(), width);
            // The word takes as many lines as its width needs.
            const QFontMetrics metrics(area->widget()->font());
            const int lines = shown->findBlockByNumber(1).layout()->lineCount();
            EXPECT_GE(lines, metrics.horizontalAdvance(word) / width);
            EXPECT_LE(lines, metrics.horizontalAdvance(word) / width + 3);
            EXPECT_EQ(box.findChild<QLabel*>("qt_msgbox_label")->text(), text) << "the text the box answers";
            save_screenshot(box, QString("long_word_%1.png").arg(word.size()));
            box.buttons().front()->click();
        };
        answering_box(whole, [&] { return QVX_QT_MessageBox::critical(nullptr, "Open", text, QMessageBox::Ok); });
        answering_box(whole, [&] {
            QVX_QT_MessageBox box(nullptr, "open");
            box.setText(text);
            box.addButton(QMessageBox::Ok);
            return box.exec();
        });
    }
}

// A text set while the box shows its long word takes the place of the one shown.
TEST(MessageBox, ShowsATextSetWhileItsLongWordShows) {
    const QString word = QStringLiteral("/projects/") + QStringLiteral("bridge_over_the_river_").repeated(60);
    const QString later[] = {QStringLiteral("Saved. ") + word, QStringLiteral("Done.")};
    for (const QString& text : later) {
        SCOPED_TRACE(text.size());
        answering_box(
            [&text](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                box.setText(text);
                // The box lays its text out anew in an area of its own, or in none where the text needs none, and is
                // done with the area it had: the area and the document that shows the text are looked up each time.
                EXPECT_TRUE(qvx::testing::wait_for("the text set to show", [&] {
                    const QScrollArea* area = box.findChild<QScrollArea*>();
                    const QWidget* holder = area != nullptr ? area->widget() : &box;
                    const QTextDocument* shown = holder != nullptr ? holder->findChild<QTextDocument*>() : nullptr;
                    return shown != nullptr && shown->toPlainText() == text;
                }));
                EXPECT_TRUE(qvx::testing::wait_for("the whole text to be reached by scrolling", [&] {
                    const QScrollArea* area = box.findChild<QScrollArea*>();
                    const QWidget* shown = area != nullptr ? area->widget() : nullptr;
                    return shown == nullptr || shown->height() >= shown->heightForWidth(shown->width());
                }));
                expect_on_its_screen(box);
                box.buttons().front()->click();
            },
            [&] {
                QVX_QT_MessageBox box(nullptr, "open");
                box.setText(word);
                box.addButton(QMessageBox::Ok);
                return box.exec();
            });
    }
}

// A box shown with a short text that is given a text taller or wider than the screen while it shows lets that text
// scroll and keeps its buttons on the screen.
TEST(MessageBox, KeepsItsButtonsOnTheScreenAsATextSetWhileItShowsOutgrowsIt) {
    QString lines;
    for (int line = 0; line < 300; ++line) {
        lines += QStringLiteral("/projects/bridge/pier_%1/report.rpq\n").arg(line);
    }
    const QString word = QStringLiteral("/projects/") + QStringLiteral("bridge_over_the_river_").repeated(60);
    for (const QString& text : {lines, QStringLiteral("Saved. ") + word}) {
        SCOPED_TRACE(text.size());
        answering_box(
            [&text](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                box.setText(text);
                EXPECT_TRUE(qvx::testing::wait_for("the text to scroll", [&box] {
                    const QScrollArea* area = box.findChild<QScrollArea*>();
                    return area != nullptr && area->isVisible();
                }));
                QTest::qWait(100);
                expect_on_its_screen(box);
                const QScrollArea* area = box.findChild<QScrollArea*>();
                ASSERT_NE(area, nullptr);
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "no line scrolls sideways";
                box.buttons().front()->click();
            },
            [&] {
                QVX_QT_MessageBox box(nullptr, "open");
                box.setText(QStringLiteral("Saving."));
                box.addButton(QMessageBox::Ok);
                return box.exec();
            });
    }
}

// What is wrong with the texts the shown box `box` shows, or nothing: each of its texts shows once and whole where the
// user reads it, in its label or in the area it scrolls in, no other text shows, and no two overlap.
QString wrong_shown_texts(const QMessageBox& box) {
    QStringList expected{box.text()};
    if (!box.informativeText().isEmpty()) {
        expected << box.informativeText();
    }
    QStringList shown;
    std::vector<QRect> places;
    for (const QWidget* part : box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto* area = qobject_cast<const QScrollArea*>(part);
        const auto* label = qobject_cast<const QLabel*>(area != nullptr ? area->widget() : part);
        if (!part->isVisible() || qobject_cast<const QTextEdit*>(part) != nullptr ||
            (area == nullptr && (label == nullptr || !label->objectName().startsWith("qt_msgbox_")))) {
            continue;
        }
        const QTextDocument* document = area != nullptr ? area->widget()->findChild<QTextDocument*>() : nullptr;
        if (label != nullptr && label->isVisible()) {
            // A word wider than the label is cut at its edge.
            const QRect wrapped = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), QWIDGETSIZE_MAX),
                                                                    Qt::TextWordWrap, label->text());
            if (wrapped.width() > label->width()) {
                return QStringLiteral("a word cut in: ") + label->text().left(40);
            }
            shown << label->text();
        } else if (document != nullptr) {
            shown << document->toPlainText();
        } else {
            shown << QStringLiteral("(an empty area)");
        }
        if (area != nullptr && area->horizontalScrollBar()->maximum() > 0) {
            return QStringLiteral("a line scrolling sideways in: ") + shown.back().left(40);
        }
        for (const QRect& place : places) {
            if (place.intersects(part->geometry())) {
                return QStringLiteral("texts over each other: ") + shown.join(QStringLiteral(" | ")).left(120);
            }
        }
        places.push_back(part->geometry());
    }
    return shown == expected ? QString() : QStringLiteral("shown: ") + shown.join(QStringLiteral(" | ")).left(200);
}

// A box whose text scrolls, or breaks a word wider than the box, shows what it is given next as it shows, or as it is
// shown again: a text, an icon or an informative text set anew, or an informative text taken away. The text scrolled
// before neither stays over the new one nor cuts it.
TEST(MessageBox, ShowsOnlyItsCurrentTextsAfterATextScrolled) {
    QString lines;
    for (int line = 0; line < 300; ++line) {
        lines += QStringLiteral("/projects/bridge/pier_%1/report.rpq\n").arg(line);
    }
    const QString word = QStringLiteral("Saved. /projects/") + QStringLiteral("bridge_over_the_river_").repeated(60);
    struct Case {
        const char* what;
        QString text;
        QString informative;
        std::function<void(QMessageBox&)> change;
    };
    const Case cases[] = {
        {"a word after a list", lines, {}, [&word](QMessageBox& box) { box.setText(word); }},
        {"a short text after a word", word, {}, [](QMessageBox& box) { box.setText(QStringLiteral("Done.")); }},
        {"an icon", word, {}, [](QMessageBox& box) { box.setIcon(QMessageBox::Critical); }},
        {"an informative list", word, QStringLiteral("Info."),
         [&lines](QMessageBox& box) { static_cast<QVX_QT_MessageBox&>(box).setInformativeText(lines); }},
        {"no informative text", QStringLiteral("Saving."), word,
         [](QMessageBox& box) { static_cast<QVX_QT_MessageBox&>(box).setInformativeText(QString()); }},
    };
    const auto shows_its_texts = [](QMessageBox& box) {
        // The window manager places a box shown again a moment after it shows.
        const auto on_its_screen = [&box] { return box.screen()->availableGeometry().contains(box.frameGeometry()); };
        EXPECT_TRUE(qvx::testing::wait_for("the box to show its texts on its screen", [&] {
            return wrong_shown_texts(box).isEmpty() && on_its_screen();
        })) << wrong_shown_texts(box).toStdString();
        expect_on_its_screen(box);
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.what);
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "shown again" : "while it shows");
            const auto change_and_check = [&](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                ASSERT_NE(box.findChild<QScrollArea*>(), nullptr);
                if (!again) {
                    shown.change(box);
                    shows_its_texts(box);
                }
                box.buttons().front()->click();
            };
            QVX_QT_MessageBox box(nullptr, "open");
            box.setText(shown.text);
            if (!shown.informative.isEmpty()) {
                box.setInformativeText(shown.informative);
            }
            box.addButton(QMessageBox::Ok);
            answering_box(change_and_check, [&box] { return box.exec(); });
            if (again) {
                shown.change(box);
                box.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
                shows_its_texts(box);
                box.close();
            }
        }
    }
}

// A box with a word of 100,000 characters opens in a few times what laying the word out once takes, not in the many
// layouts its area asked for at the narrow widths it passed before it was placed.
TEST(MessageBox, OpensWithAVeryLongWordInAFewLayoutsOfIt) {
    const QString word = QStringLiteral("/projects/") + QStringLiteral("bridge_over_the_river_").repeated(4500);
    QElapsedTimer clock;
    clock.start();
    QTextDocument once;
    once.setDefaultFont(QApplication::font("QMessageBox"));
    QTextOption option = once.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    once.setDefaultTextOption(option);
    once.setPlainText(word);
    once.setTextWidth(900);
    ASSERT_GT(once.size().height(), 0);
    const qint64 one_layout = std::max<qint64>(clock.elapsed(), 1);
    qint64 opening = 0;
    answering_box(
        [&](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            opening = clock.elapsed();
            expect_on_its_screen(box);
            box.buttons().front()->click();
        },
        [&] {
            clock.restart();
            return QVX_QT_MessageBox::critical(nullptr, "Open", word, QMessageBox::Ok);
        });
    EXPECT_LT(opening, 20 * one_layout) << opening << " ms against " << one_layout << " ms for one layout";
}

// A word of markup wider than the box, in the about box or in a box set to show markup, breaks where its lines end as
// a plain one does: every character can be read.
TEST(MessageBox, BreaksAWordOfMarkupWiderThanIt) {
    const QString word = QStringLiteral("x").repeated(3000);
    const QString text = QStringLiteral("<p>About</p><p>") + word + QStringLiteral("</p>");
    const auto whole = [&word](QMessageBox& box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        expect_on_its_screen(box);
        const QScrollArea* area = box.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        const QTextDocument* shown = area->widget()->findChild<QTextDocument*>();
        ASSERT_NE(shown, nullptr);
        const QTextBlock block = shown->findBlock(static_cast<int>(shown->toPlainText().indexOf(word)));
        ASSERT_TRUE(block.text().contains(word));
        const int width = area->viewport()->width();
        EXPECT_GE(block.layout()->lineCount(), QFontMetrics(shown->defaultFont()).horizontalAdvance(word) / width);
        EXPECT_GE(area->widget()->height(), area->widget()->heightForWidth(area->widget()->width()));
        box.buttons().front()->click();
    };
    answering_box(whole, [&] {
        QVX_QT_MessageBox::about(nullptr, "About", text);
        return 0;
    });
    answering_box(whole, [&] {
        QVX_QT_MessageBox box(nullptr, "about");
        box.setTextFormat(Qt::RichText);
        box.setText(text);
        box.addButton(QMessageBox::Ok);
        return box.exec();
    });
}

// The user picks a word of the message by a double click and copies it with Ctrl+C, beside a word wider than the box
// as beside a short text: a path in a message is there to be copied.
TEST(MessageBox, LetsTheUserCopyAWordOfItsTextBesideAWordWiderThanIt) {
    const QString path = QStringLiteral("/projects/") + QStringLiteral("bridge_over_the_river_").repeated(60);
    for (const QString& text : {QStringLiteral("Permission denied."), QStringLiteral("Permission denied:\n") + path}) {
        SCOPED_TRACE(text.size());
        QApplication::clipboard()->clear();
        answering_box(
            [](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                const QScrollArea* area = box.findChild<QScrollArea*>();
                const QWidget* text = area != nullptr ? area->viewport() : box.findChild<QLabel*>("qt_msgbox_label");
                ASSERT_NE(text, nullptr);
                const QPoint first_word = text->mapToGlobal(QPoint(3, text->fontMetrics().height() / 2));
                QWidget* under = QApplication::widgetAt(first_word);
                ASSERT_NE(under, nullptr);
                QTest::mouseDClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(first_word));
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(QApplication::clipboard()->text(), "Permission");
                box.button(QMessageBox::Ok)->click();
            },
            [&] { return QVX_QT_MessageBox::critical(nullptr, "Open", text, QMessageBox::Ok); });
    }
}

// An about text of markup, its lines broken by tags rather than line breaks, keeps the about box and its button on
// the screen as a plain text does.
TEST(MessageBox, KeepsTheAboutBoxOnTheScreenBesideATallTextOfMarkup) {
    QString lines = QStringLiteral("<p><b>Quorvex</b></p><p>");
    for (int line = 0; line < 300; ++line) {
        lines += QStringLiteral("Contributor %1<br>").arg(line);
    }
    lines += QStringLiteral("</p>");
    const QString paragraphs = QStringLiteral("<p>The bars of every schedule.</p>").repeated(200);
    const QString breaks = QStringLiteral("<b>Quorvex</b>") + QStringLiteral("<br>-").repeated(300);
    for (const QString& text : {lines, paragraphs, breaks}) {
        SCOPED_TRACE(text.size());
        answering_box(
            [&text](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                expect_on_its_screen(box);
                for (const QScrollArea* area : box.findChildren<QScrollArea*>()) {
                    EXPECT_LE(area->widget()->width(), area->viewport()->width());
                }
                save_screenshot(box, QString("about_markup_%1.png").arg(text.size()));
                box.buttons().front()->click();
            },
            [&] {
                QVX_QT_MessageBox::about(nullptr, "About", text);
                return 0;
            });
    }
}

// The button that shows and hides the box's details, or null.
QAbstractButton* details_button(const QMessageBox& box) {
    const auto buttons = box.buttons();
    const auto toggle = std::find_if(buttons.begin(), buttons.end(), [&box](QAbstractButton* button) {
        return box.buttonRole(button) == QMessageBox::ActionRole;
    });
    return toggle != buttons.end() ? *toggle : nullptr;
}

// A box whose details are shown by its button grows and stays on the screen with its buttons, a long text beside
// them as well as a short one, and hides them again.
TEST(MessageBox, KeepsItsButtonsOnTheScreenAsItsDetailsShow) {
    const QString paragraph = QStringLiteral("The marks not found: ") + QStringLiteral("A-17, ").repeated(3000);
    QString details;
    for (int line = 0; line < 500; ++line) {
        details += QStringLiteral("line %1 of the log\n").arg(line);
    }
    for (const QString& text : {paragraph, QStringLiteral("Open file for reading failed.")}) {
        SCOPED_TRACE(text.size());
        answering_box(
            [](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                QAbstractButton* toggle = details_button(box);
                ASSERT_NE(toggle, nullptr);
                for (const bool shown : {true, false}) {
                    QTest::mouseClick(toggle, Qt::LeftButton);
                    QTest::qWait(100);
                    EXPECT_EQ(box.findChild<QTextEdit*>()->isVisible(), shown);
                    expect_on_its_screen(box);
                }
                box.button(QMessageBox::Ok)->click();
            },
            [&] {
                QVX_QT_MessageBox box(nullptr, "open");
                box.setText(text);
                box.setDetailedText(details);
                box.addButton(QMessageBox::Ok);
                return box.exec();
            });
    }
}

// A text and an informative text that both scroll leave room for the details below them, so that the box stays on a
// low screen as its details show.
TEST(MessageBox, LeavesRoomForItsDetailsBesideTwoTallTexts) {
    const QString word = QString::fromUtf8("Stahlbetonfertigteilbr\u00fcckenpfeilerbemessungsvorschriften").repeated(40);
    QString lines;
    for (int line = 0; line < 300; ++line) {
        lines += QStringLiteral("/projects/bridge/pier_%1/report.rpq\n").arg(line);
    }
    for (const QString& text : {QStringLiteral("Open failed.\n") + word, lines}) {
        SCOPED_TRACE(text.size());
        answering_box(
            [](QMessageBox& box) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
                QAbstractButton* toggle = details_button(box);
                ASSERT_NE(toggle, nullptr);
                QTest::mouseClick(toggle, Qt::LeftButton);
                EXPECT_TRUE(qvx::testing::wait_for("the details to show",
                                                   [&box] { return box.findChild<QTextEdit*>()->isVisible(); }));
                QTest::qWait(100);
                expect_on_its_screen(box);
                // The room left is what the details take, no more: the texts share the rest.
                const int share = box.screen()->availableGeometry().height() * 6 / 10;
                const int details = box.findChild<QTextEdit*>()->parentWidget()->height();
                for (const QScrollArea* area : box.findChildren<QScrollArea*>()) {
                    EXPECT_GE(area->height(), std::min(area->widget()->height(),
                                                       (share - details) / 2 - 2 * box.fontMetrics().height()));
                }
                box.button(QMessageBox::Ok)->click();
            },
            [&] {
                QVX_QT_MessageBox box(nullptr, "open");
                box.setText(text);
                box.setInformativeText(text);
                box.setDetailedText(lines);
                box.addButton(QMessageBox::Ok);
                return box.exec();
            });
    }
}

// Whether `window` shows with the frame a window manager gives it, where one frames the windows of the display.
bool framed(const QWidget& window) {
    return window.frameGeometry() != window.geometry();
}

// A box with a word wider than the screen over a framed window keeps its frame on the screen, title bar and sides,
// where a window manager frames it as it frames the window; on a screen that the box may take whole, the frame is
// left room beside it.
TEST(MessageBox, KeepsItsFrameOnTheScreenBesideAWordWiderThanIt) {
    QWidget window;
    window.resize(420, 300);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    // Without a window manager no frame comes.
    const bool managed = static_cast<bool>(
        qvx::testing::wait_for("the window's frame", [&window] { return framed(window); }, std::chrono::seconds(2)));
    const QString text = QStringLiteral("An exception occurred:\nbeam 1: ") + QString(4000, QLatin1Char('x'));
    const auto on_the_screen = [managed](QMessageBox& box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        if (managed) {
            ASSERT_TRUE(qvx::testing::wait_for("the box's frame", [&box] { return framed(box); }));
        }
        expect_on_its_screen(box);
        box.buttons().front()->click();
    };
    answering_box(on_the_screen, [&] { return QVX_QT_MessageBox::warning(&window, "Open", text, QMessageBox::Ok); });
    answering_box(on_the_screen, [&] { return QVX_QT_MessageBox::critical(nullptr, "Open", text, QMessageBox::Ok); });
}

// A box that is the program's first window, with no framed window before it to tell the frame, keeps its frame on the
// screen once a window manager frames it.
TEST(MessageBox, KeepsItsFrameOnTheScreenAsTheFirstWindow) {
    const QString text = QStringLiteral("The file could not be read:\n") + QString(4000, QLatin1Char('x'));
    const auto on_the_screen = [](QMessageBox& box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // Without a window manager no frame comes.
        if (qvx::testing::wait_for("the box's frame", [&box] { return framed(box); }, std::chrono::seconds(2))) {
            // The box takes its size for the frame in a later turn of the event loop.
            const QRect screen = box.screen()->availableGeometry();
            static_cast<void>(qvx::testing::wait_for(
                "the framed box on the screen", [&] { return screen.contains(box.frameGeometry()); },
                std::chrono::seconds(2)));
        }
        expect_on_its_screen(box);
        box.buttons().front()->click();
    };
    answering_box(on_the_screen, [&] { return QVX_QT_MessageBox::critical(nullptr, "Open", text, QMessageBox::Ok); });
}

// The same on a screen of 640 by 480, which the box may take whole, with a window manager framing it.
TEST(MessageBoxOnASmallFramingScreen, KeepsItsFrameOnTheScreenBesideAWordWiderThanIt) {
    qvx::testing::expect_passing_on_a_screen(640, 480, "MessageBox.KeepsItsFrameOnTheScreen*", 2, true);
}

// The cases above on a screen of 640 by 480 of its own, where a message box may take the screen's whole width.
TEST(MessageBoxOnASmallScreen, KeepsItsButtonsOnTheScreenBesideTextsTallerThanIt) {
    qvx::testing::expect_passing_on_a_screen(
        640, 480,
        "MessageBox.KeepsItsButtonsOnTheScreenBesideTextsTallerThanIt:"
        "MessageBox.KeepsTheAboutBoxOnTheScreenBesideATallTextOfMarkup:MessageBox.KeepsItsButtonsOnTheScreenAsItsDetailsShow:"
        "MessageBox.BreaksAWordWiderThanItAnywhereAndItsParagraphsAtSpaces",
        4);
}

// A low screen of 640 by 400, where the texts' share of the height and the details together fill the screen.
TEST(MessageBoxOnALowScreen, LeavesRoomForItsDetailsBesideTwoTallTexts) {
    qvx::testing::expect_passing_on_a_screen(
        640, 400, "MessageBox.LeavesRoomForItsDetailsBesideTwoTallTexts:MessageBox.ShowsATextSetWhileItsLongWordShows:"
        "MessageBox.KeepsItsButtonsOnTheScreenAsATextSetWhileItShowsOutgrowsIt",
        3);
}

// An icon larger than the screen, such as a picture given as the box's icon, is shown whole at a size the screen
// holds beside the text, so that the box and its buttons stay on the screen; a usual icon keeps its size.
TEST(MessageBox, KeepsItsButtonsOnTheScreenBesideAnIconLargerThanIt) {
    for (const int side : {2000, 48}) {
        SCOPED_TRACE(side);
        QPixmap picture(side, side);
        picture.fill(Qt::red);
        const auto onTheScreen = [side](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            expect_on_its_screen(box);
            const QRect screen = box.screen()->availableGeometry();
            const QLabel* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label");
            ASSERT_NE(icon, nullptr);
            const QSize shown = icon->pixmap(Qt::ReturnByValue).size();
            EXPECT_EQ(shown.width(), shown.height()) << "the whole picture, scaled alike both ways";
            EXPECT_EQ(shown.width() == side, side < screen.height() / 4) << shown.width();
            box.buttons().front()->click();
        };
        answering_box(onTheScreen, [&] {
            QVX_QT_MessageBox box(nullptr, "pictured");
            box.setText(QStringLiteral("The cross-section as drawn."));
            box.setIconPixmap(picture);
            box.addButton(QMessageBox::Ok);
            return box.exec();
        });
    }
}

}  // namespace
