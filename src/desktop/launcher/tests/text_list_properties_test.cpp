#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <shown_text.h>
#include <modal_answer.h>
#include <qvx/qt/combo_box.h>
#include <qvx/t/text_list.h>
#include <qvx/t/text_list_properties.h>
#include <screenshots.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTranslator>

namespace {

QStringList label_texts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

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
    EXPECT_EQ(texts.count("Signature:  EF BB BF"), 2);
    EXPECT_EQ(write_box(dialog)->currentIndex(), 2);
    dialog.show();
    EXPECT_TRUE(qvx::testing::save_screenshot(dialog, "text_list_properties.png"));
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
    EXPECT_FALSE(qvx_t_tlProperties(&list, nullptr));
    EXPECT_EQ(list.GetEncoding(), 0);
    const qvx::testing::ModalAnswer accept([](QWidget* modal) {
        write_box(*modal)->setCurrentIndex(3);
        QMetaObject::invokeMethod(modal, "slotOk");
    });
    EXPECT_TRUE(qvx_t_tlProperties(&list, nullptr));
    EXPECT_EQ(list.GetEncoding(), 0x200);
}

// The labels of the grid's "Read as:" row: the encoding and its signature.
QStringList read_row(QWidget& dialog) {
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
        EXPECT_EQ(list.GetEncoding() & 0x1101, 0);
        TLProperties again(&list, nullptr);
        EXPECT_EQ(read_row(again), (QStringList{"ANSI", ""}));
    }
}

QLabel* label_showing(QWidget& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == text || label->toolTip() == text)
            return label;
    return nullptr;
}

// A file name that looks like markup is shown as it stands, in the label and in the tip of a long one.
TEST(TextListProperties, ShowsAFileNameThatLooksLikeMarkupAsItIs) {
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    QString longest = QStringLiteral("/p/a&lt;b&gt; <b>c<b>");
    while (QFontMetrics(QApplication::font()).horizontalAdvance(longest) < 2 * screen)
        longest += QStringLiteral("/<i>wing walls<i> &amp;");
    for (const QString& name : {QStringLiteral("/p/<b>bold<b> &amp; a&lt;b&gt;.dat"), longest + QStringLiteral(".dat")}) {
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
        EXPECT_LE(dialog.frameGeometry().width(), screen);
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
        const QLabel* file = label_showing(dialog, name);
        ASSERT_NE(file, nullptr);
        if (file->text() != name) {
            EXPECT_TRUE(file->text().startsWith(name.left(10)));
            EXPECT_TRUE(file->text().endsWith(name.right(10)));
        }
        QComboBox* box = write_box(dialog);
        for (int index = 0; index < box->count(); ++index)
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->itemText(index))) << index;
        EXPECT_TRUE(qvx::testing::save_screenshot(
            dialog, name == longest + ".dat" ? "text_list_properties_de_long.png" : "text_list_properties_de.png"));
    }
    QCoreApplication::removeTranslator(&german);
}
