/*
 * Drives the save options dialog of a text list, directly through slotOk or modally through
 * qvx_t_tlProperties, and checks what it shows and which encoding flags it leaves in the list. The
 * flags in the list decide the labels and the entry selected in the write box, and confirming puts
 * the new flags back. In the modal tests a ModalAnswer must exist before the call, as the call
 * returns only once the dialog is closed. The last test also goes through the disk: it reads a
 * file, changes the encoding by key presses and compares the written bytes, mostly with output of
 * the iconv program.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/combo_box.h>
#include <qvx/t/text_list.h>
#include <qvx/t/text_list_properties.h>
#include <screenshots.h>
#include <shown_text.h>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

// Searches the whole widget tree and does not ask for visibility, so it also works on a dialog
// that was never shown.
QStringList label_texts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Finds the box by its object name, so renaming it in the dialog makes this return null, and the
// callers use the result unchecked.
QComboBox* write_box(QWidget& dialog) {
    return dialog.findChild<QComboBox*>("box_write");
}

}  // namespace

TEST(TextListProperties, ShowsAUtf8ListWithItsSignatureAndKeepsItOnOk) {
    QVX_T_Liste list(QStringLiteral("/p/input.dat"));
    list.SetEncoding(0x1 | 0x2 | 0x8);
    TLProperties dialog(&list, nullptr);
    EXPECT_EQ(dialog.objectName(), "tl_properties");
    EXPECT_EQ(dialog.windowTitle(), "Quorvex: Advanced Save Options");
    const QStringList texts = label_texts(dialog);
    EXPECT_TRUE(texts.contains("/p/input.dat"));
    EXPECT_TRUE(texts.contains("UTF-8"));
    // Twice, because the signature stands once beside the encoding the list was read with and once
    // beside the one it will be written with.
    EXPECT_EQ(texts.count("Signature:  EF BB BF"), 2);
    EXPECT_EQ(write_box(dialog)->currentIndex(), 2);
    dialog.show();
    EXPECT_TRUE(qvx::testing::save_screenshot(dialog, "text_list_properties.png"));
    // Confirming without touching the box must keep 0x8 too: entry 2 is UTF-8 with signature, and
    // 0x8 is what tells it from entry 1.
    dialog.slotOk();
    EXPECT_FALSE(dialog.changed());
    EXPECT_EQ(list.GetEncoding(), 0x1 | 0x2 | 0x8);
}

TEST(TextListProperties, NamesAUtf8ListWithoutSignature) {
    QVX_T_Liste list(QStringLiteral("/p/input.dat"));
    list.SetEncoding(0x1 | 0x2);
    TLProperties dialog(&list, nullptr);
    const QStringList texts = label_texts(dialog);
    EXPECT_TRUE(texts.contains("UTF-8 (without signature )"));
    EXPECT_FALSE(texts.contains("Signature:  EF BB BF"));
    EXPECT_EQ(write_box(dialog)->currentIndex(), 1);
}

// The flags come in pairs, one for reading and one for writing, such as 0x100 and 0x200 or 0x1000
// and 0x2000. A choice replaces the write flag and leaves the read flag: 0x100 | 0x200 | 0x8 with
// entry 0 becomes 0x100. The third case picks the entry that fits its flags already and still
// counts as changed, because 0x8 is dropped: 0x3008 becomes 0x3000. Only the case that ends with
// the flags it began with, 0 with entry 0, reports no change.
TEST(TextListProperties, ChangesOnlyTheWriteFlags) {
    struct Case {
        int flags;
        int choice;
        int result;
        bool changed;
    };
    for (const Case& each : {Case{0, 4, 0x2000, true}, Case{0x100 | 0x200 | 0x8, 0, 0x100, true},
                             Case{0x1000 | 0x2000 | 0x8, 4, 0x1000 | 0x2000, true}, Case{0, 0, 0, false},
                             Case{0x10000 | 0x20000 | 0x8, 0, 0x10000, true}, Case{0, 6, 0x80000, true},
                             Case{0x40000 | 0x80000 | 0x8, 6, 0x40000 | 0x80000, true}}) {
        SCOPED_TRACE(each.flags);
        QVX_T_Liste list;
        list.SetEncoding(each.flags);
        TLProperties dialog(&list, nullptr);
        // Set by index, so these cases depend on the order of the entries in the box.
        write_box(dialog)->setCurrentIndex(each.choice);
        dialog.slotOk();
        EXPECT_EQ(list.GetEncoding(), each.result);
        EXPECT_EQ(dialog.changed(), each.changed);
    }
}

TEST(TextListProperties, LeavesTheListAsItWasOnCancel) {
    QVX_T_Liste list;
    const qvx::testing::ModalAnswer cancel([](QWidget* modal) {
        write_box(*modal)->setCurrentIndex(3);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // Escape comes after another entry was selected, so this shows that a selection alone does not
    // reach the list.
    EXPECT_FALSE(qvx_t_tlProperties(&list, nullptr));
    EXPECT_EQ(list.GetEncoding(), 0);
    // The same entry on the same list, now confirmed: 0x200 proves that the 0 above came from
    // cancelling and not from a choice without effect. The slot is called by name because the
    // answer gets a plain QWidget.
    const qvx::testing::ModalAnswer accept([](QWidget* modal) {
        write_box(*modal)->setCurrentIndex(3);
        QMetaObject::invokeMethod(modal, "slotOk");
    });
    EXPECT_TRUE(qvx_t_tlProperties(&list, nullptr));
    EXPECT_EQ(list.GetEncoding(), 0x200);
}

// The labels of the grid's "Read as:" row: the encoding and its signature.
QStringList read_row(QWidget& dialog) {
    // Row 1 holds the encoding in column 1 and the signature in column 2; both cells must contain
    // a QLabel.
    auto* grid = dialog.findChild<QGridLayout*>();
    QStringList texts;
    for (const int column : {1, 2}) {
        texts << qobject_cast<QLabel*>(grid->itemAtPosition(1, column)->widget())->text();
    }
    return texts;
}

// An ANSI list given another encoding by the keys, and shown again: it was still read without a signature, so
// none is shown beside "ANSI", whatever it is to be written as.
TEST(TextListProperties, ShowsNoReadSignatureForAnAnsiListWhateverItIsWrittenAs) {
    for (const int downs : {1, 2, 3}) {
        SCOPED_TRACE(downs);
        QVX_T_Liste list(QStringLiteral("/p/input.dat"));
        const qvx::testing::ModalAnswer choose([downs](QWidget* modal) {
            EXPECT_EQ(read_row(*modal), (QStringList{"ANSI", ""}));
            // Tabs from wherever the focus starts, three times at most, so that a box out of reach
            // ends in the failed assertion below and not in an endless loop.
            for (int tab = 0; tab < 3 && QApplication::focusWidget() != write_box(*modal); ++tab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            ASSERT_EQ(QApplication::focusWidget(), write_box(*modal));
            for (int down = 0; down < downs; ++down) {
                QTest::keyClick(write_box(*modal), Qt::Key_Down);
            }
            QTest::keyClick(write_box(*modal), Qt::Key_Return);
        });
        ASSERT_TRUE(qvx_t_tlProperties(&list, nullptr));
        // 0x1, 0x100 and 0x1000 are read flags. None may be set by the choice, or the second
        // dialog would name the new encoding as the one the list was read with.
        EXPECT_EQ(list.GetEncoding() & 0x1101, 0);
        TLProperties again(&list, nullptr);
        EXPECT_EQ(read_row(again), (QStringList{"ANSI", ""}));
    }
}

// Compares the raw text and tip, so it suits names without markup; a shortened name is found by
// its tip. Returns null if no label matches.
QLabel* label_showing(QWidget& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == text || label->toolTip() == text)
            return label;
    return nullptr;
}

// A file name that looks like markup is shown as it stands, in the label and in the tip of a long one.
TEST(TextListProperties, ShowsAFileNameThatLooksLikeMarkupAsItIs) {
    // At twice the screen width the name cannot fit, whatever the font, so the dialog has to
    // shorten it.
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    QString longest = QStringLiteral("/p/a&lt;b&gt; <b>c<b>");
    while (QFontMetrics(QApplication::font()).horizontalAdvance(longest) < 2 * screen)
        longest += QStringLiteral("/<i>wing walls<i> &amp;");
    // The names mix tags with entities, since each goes wrong in its own way when taken as rich
    // text: <b> would vanish and &amp; would turn into a plain &.
    for (const QString& name :
         {QStringLiteral("/p/<b>bold<b> &amp; a&lt;b&gt;.dat"), longest + QStringLiteral(".dat")}) {
        SCOPED_TRACE(name.size());
        QVX_T_Liste list(name);
        TLProperties dialog(&list, nullptr);
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        bool named = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            const QString shown = qvx::testing::shown_in_label(*label);
            if (shown == name || qvx::testing::shown_in_tip(label->toolTip()) == name)
                named = true;
            // A label that starts like the name without being equal to it is the shortened form;
            // it must keep the first and last ten characters, and so the ".dat" ending.
            if (shown != name && shown.startsWith(QStringLiteral("/p/"))) {
                EXPECT_TRUE(shown.startsWith(name.left(10)) && shown.endsWith(name.right(10))) << shown.toStdString();
            }
        }
        EXPECT_TRUE(named);
    }
}

// In German, every text is shown whole, and a file name whole as far as the screen allows: a longer one
// loses its middle and is shown whole as the tool tip.
TEST(TextListProperties, ShowsGermanTextsAndLongFileNamesWhole) {
    QTranslator german;
    // Loaded from the run directory, so the translations must be there before the test runs.
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_t_dll.qm")));
    QCoreApplication::installTranslator(&german);
    const QString folder = QStringLiteral("/projects/2026/bridge over the river/abutment south");
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    QString longest = folder;
    while (QFontMetrics(QApplication::font()).horizontalAdvance(longest) < 2 * screen)
        longest += QStringLiteral("/reinforcement of the wing walls");
    for (const QString& name : {folder + QStringLiteral("/wing walls.dat"), longest + QStringLiteral(".dat")}) {
        SCOPED_TRACE(name.size());
        QVX_T_Liste list(name);
        list.SetEncoding(0x1000 | 0x2000);
        TLProperties dialog(&list, nullptr);
        dialog.show();
        ASSERT_TRUE(qvx::testing::exposed(&dialog));
        // Sizes are compared only after the window is exposed, when the layout has been applied.
        EXPECT_LE(dialog.frameGeometry().width(), screen);
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            // A label narrower than its size hint would cut its text.
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
        const QLabel* file = label_showing(dialog, name);
        ASSERT_NE(file, nullptr);
        if (file->text() != name) {
            EXPECT_TRUE(file->text().startsWith(name.left(10)));
            EXPECT_TRUE(file->text().endsWith(name.right(10)));
        }
        // Every entry is measured, not just the selected one, as a longer one could be chosen
        // later.
        QComboBox* box = write_box(dialog);
        for (int index = 0; index < box->count(); ++index)
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->itemText(index))) << index;
        EXPECT_TRUE(qvx::testing::save_screenshot(
            dialog, name == longest + ".dat" ? "text_list_properties_de_long.png" : "text_list_properties_de.png"));
    }
    // The translator is installed for the whole application, and the other tests compare English
    // texts.
    QCoreApplication::removeTranslator(&german);
}

namespace {

// The text converted by iconv.
QByteArray iconv(const QByteArray& bytes, const char* from, const char* to) {
    // The input must be closed after writing, because iconv reads to the end of its input before
    // it exits. The check is an EXPECT since an ASSERT cannot be used in a function that returns a
    // value.
    QProcess process;
    process.start(QStringLiteral("iconv"),
                  {QStringLiteral("-f"), QString::fromLatin1(from), QStringLiteral("-t"), QString::fromLatin1(to)});
    process.write(bytes);
    process.closeWriteChannel();
    EXPECT_TRUE(qvx::testing::finishes(process, "iconv"));
    return process.readAllStandardOutput();
}

// A file that cannot be opened gives a text of its own, so that it is not mistaken for an empty
// one.
QByteArray file_bytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Chooses the write encoding `downs` entries below the one shown (above for a negative count) by the keys, and
// confirms it with Return.
void choose_by_keys(QWidget& dialog, int downs) {
    // Only moves the selection: the callers press Return themselves, as some do it twice for one
    // choice.
    for (int tab = 0; tab < 3 && QApplication::focusWidget() != write_box(dialog); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), write_box(dialog));
    for (int step = 0; step < std::abs(downs); ++step)
        QTest::keyClick(write_box(dialog), downs > 0 ? Qt::Key_Down : Qt::Key_Up);
}

}  // namespace

// Another encoding changes how the list is written, never its characters: what the list shows is what a reader of
// the new encoding reads back. Where that changes what the file's bytes said to a reader (a list read as
// windows-1252 though it is mostly UTF-8), or the choice cannot be kept (a character windows-1252 cannot hold), the
// dialog asks first: No leaves it open with the list as it was, Yes takes the choice.
TEST(TextListProperties, AsksBeforeAChoiceChangesMoreThanTheEncoding) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("list.dat"));
    // The byte 96 followed by a space is not valid UTF-8, so the whole text is read as
    // windows-1252, and the two bytes of the "ä" count as two characters. Written as UTF-8 they
    // become four: C3 A4 turns into C3 83 C2 A4.
    const QByteArray mixed("Tr\xC3\xA4ger\nbad \x96 dash\n");
    const QByteArray omega("Tr\xC3\xA4ger\n\xCE\xA9 = 5\n");
    // UTF-16 little endian with a lone first half of a pair, as a program cutting a text by its units leaves it.
    const QByteArray half_pair(
        "\xFF\xFE"
        "a\0\x3E\xD8\n\0",
        8);
    // The lengths are given because the zero bytes would end the text early. The literal is split
    // after FE since the "a" would otherwise be taken as another digit of the hex escape.
    const QByteArray half_pair_at_the_end(
        "\xFF\xFE"
        "a\0b\0\0\xD8",
        8);
    // Here the "ä" could be kept in windows-1252 but the lone half cannot, so the expected result
    // falls back to UTF-8, with "?" for the half.
    const QByteArray half_pair_beside_ae("\xFF\xFE\xE4\0\x3E\xD8\n\0", 8);
    // A line quoted in the question is cut after 60 units, here between the halves of the pair of U+1F600.
    const QByteArray long_line = QByteArray(59, 'a') + "\xF0\x9F\x98\x80\nbad \x96 dash\n";
    // The quoted line stops after the 59 letters, followed by an ellipsis, as a cut at 60 would
    // leave half a pair. The string needs a name of its own, since the cases keep only a pointer
    // to its characters.
    const std::string long_line_asked =
        "where a UTF-8 reader of the file shows \"" + std::string(59, 'a') + "\xE2\x80\xA6\"";
    // Each count of steps starts from the entry matching the file as read: 0 for windows-1252, 1
    // for UTF-8 without signature, 4 for UTF-16 little endian. So -3 from a UTF-16 file ends at
    // UTF-8 and -1 at UTF-16 big endian, where the lone half survives and nothing is asked. iconv
    // writes no signature for an encoding named with its byte order, so it is put in front by
    // hand.
    const struct {
        QByteArray bytes;
        int downs;
        const char* asked;  ///< empty: nothing is asked
        QByteArray written;
    } cases[] = {
        {mixed, 1,
         "line 1 is written as \"Tr\xC3\x83\xC2\xA4ger\", where a UTF-8 reader of the file shows \"Tr\xC3\xA4ger\"",
         iconv(mixed, "WINDOWS-1252", "UTF-8")},
        {mixed, 5, "Written as UTF-32 (big endian)",
         QByteArray("\0\0\xFE\xFF", 4) + iconv(mixed, "WINDOWS-1252", "UTF-32BE")},
        {QByteArray("Tr\xE4ger\n"), 3, "", "\xFE\xFF" + iconv("Tr\xE4ger\n", "WINDOWS-1252", "UTF-16BE")},
        {omega, -1, "Windows-1252 cannot hold \"\xCE\xA9\" (U+03A9) in line 2", omega},
        {QByteArray("Tr\xC3\xA4ger\n"), -1, "", iconv("Tr\xC3\xA4ger\n", "UTF-8", "WINDOWS-1252")},
        {half_pair, -3, "Line 1 holds U+D83E, half of a UTF-16 pair", QByteArray("a?\n")},
        {half_pair, -1, "", QByteArray("\xFE\xFF\0a\xD8\x3E\0\n", 8)},
        {half_pair_beside_ae, -4, "Windows-1252 cannot hold it, so the file is written as UTF-8 (without signature)",
         iconv("\xE4", "WINDOWS-1252", "UTF-8") + "?\n"},
        {half_pair_at_the_end, -4, "so the file is written as UTF-8", QByteArray("ab?")},
        {long_line, 1, long_line_asked.c_str(), iconv(long_line, "WINDOWS-1252", "UTF-8")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.bytes.toHex(' ').toStdString() + " " + std::to_string(each.downs));
        // Written afresh for each case, because the previous one saved its result under the same
        // name.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(each.bytes);
        file.close();
        QVX_T_Liste list(name);
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        const int read_flags = list.GetEncoding();
        const bool asks = *each.asked != 0;
        QStringList asked;
        const qvx::testing::ModalAnswer choose([&](QWidget* modal) {
            choose_by_keys(*modal, each.downs);
            if (!asks)
                return QTest::keyClick(write_box(*modal), Qt::Key_Return);
            {
                // The answer to the question must be ready before Return opens it, and the inner
                // block ends it before the one for Yes is set up.
                const qvx::testing::ModalAnswer no(qvx::testing::keeping_message_texts(asked));
                QTest::keyClick(write_box(*modal), Qt::Key_Return);
            }
            EXPECT_TRUE(modal->isVisible()) << "No leaves the dialog open";
            EXPECT_EQ(list.GetEncoding(), read_flags);
            // Alt+Y presses the Yes button by its shortcut key. This answer does not record the
            // text, so the list of questions still holds just the one answered with No.
            const qvx::testing::ModalAnswer yes(qvx::testing::answer_as<QMessageBox>(
                [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier); }));
            QTest::keyClick(write_box(*modal), Qt::Key_Return);
        });
        ASSERT_TRUE(qvx_t_tlProperties(&list, nullptr));
        if (asks) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.front().contains(QString::fromUtf8(each.asked))) << asked.front().toStdString();
        }
        ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
        // Compared as hex, so that zero bytes and signatures can be read in a failure message.
        EXPECT_EQ(file_bytes(name).toHex(' ').toStdString(), each.written.toHex(' ').toStdString());
    }
}
