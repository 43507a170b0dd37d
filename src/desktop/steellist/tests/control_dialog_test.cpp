// The control dialog and the Settings command: the options shown, the lists' "Insert in drawing" boxes, the
// options stored on OK and the output language switched in the dialog.

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "file_bytes.h"
#include "plugin/ini_access.h"
#include "plugin_fixture.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "settings/control_dialog.h"

using qvx::testing::ModalAnswer;

namespace {

const QString goodList = QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 6.25\nP 2 10 16 2.3456\n");

/// Every caption of the document's layout tables.
QString layoutCaptions(const CKoltDoc& document) {
    QStringList captions;
    for (const TableLayout& layout : document.m_Layouts)
        for (const SPALTE& column : layout.columns) captions << column.m_Titel[0] << column.m_Titel[1];
    return captions.join("|");
}

class ControlDialog : public PluginTest {
  protected:
    void SetUp() override {
        PluginTest::SetUp();
        path = list("plan.klt", goodList);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join("|").toStdString();
        doc = CKoltDoc::getDocument(path, false);
        ASSERT_NE(doc, nullptr);
    }

    static QCheckBox* box(QWidget* dialog, int control) {
        return dialog->findChild<QCheckBox*>(QStringLiteral("ctl_%1").arg(control));
    }

    QString path;
    CKoltDoc* doc = nullptr;
};

TEST_F(ControlDialog, AListSwitchedOffIsNotInsertedInTheDrawing) {
    CSteuDlg dialog(*doc);
    dialog.SetFieldsFromOptions();
    dialog.field(1070) = dialog.field(1071) = 1;
    dialog.OnInitDialog();
    dialog.show();
    for (const auto& [list, insert] : {std::pair{1068, 1070}, std::pair{1069, 1071}}) {
        SCOPED_TRACE(list);
        ASSERT_TRUE(box(&dialog, list)->isChecked());
        ASSERT_TRUE(box(&dialog, insert)->isChecked());
        QTest::mouseClick(box(&dialog, list), Qt::LeftButton);
        EXPECT_FALSE(box(&dialog, list)->isChecked());
        EXPECT_FALSE(box(&dialog, insert)->isChecked());
        QTest::mouseClick(box(&dialog, list), Qt::LeftButton);
        EXPECT_TRUE(box(&dialog, list)->isChecked());
        EXPECT_FALSE(box(&dialog, insert)->isChecked()) << "checking the list again leaves it cleared";
    }
}

// The options clicked are written; those left as shown (and the over-length, which the dialog does not show) keep
// what the file holds.
TEST_F(ControlDialog, OkStoresTheOptionsInTheLanguageFileAndRebuildsTheReport) {
    const KoltOptionBlock& o = doc->m_Options;
    const QString options = QStringLiteral("Optionen/Options");
    const QString& languageFile = doc->m_strLanguageFile;
    const QString& moduleIni = QVX_KoltGlobals::instance()->moduleIni;
    const struct {
        QString section;
        const char* key;
        const QString* file;
        const char* expected;
    } keys[] = {
        {o.m_SektionStab, "Millimeter", &languageFile, "1"},
        {o.m_SektionMatte, "Millimeter", &languageFile, "1"},
        {options, "neueSeiteML/NewPageML", &languageFile, "7"},
        {options, "neueSeiteGrafik/NewPageGraphic", &languageFile, "7"},
        {options, "BewehrungsdatenBVBS/ReinforcementBVBS", &languageFile, "1"},
        {o.m_SektionStab, "BLZusatz/BLAdition", &languageFile, "7"},
        {o.m_SektionMatte, "BLZusatz/BLAdition", &languageFile, "7"},
        {options, "NachkommaStelle/AfterDecimalPoint", &languageFile, "3"},
        {options, "DruckformStab/PrintShapeBar", &languageFile, "1"},
        {options, "DruckformMatte/PrintShapeMesh", &languageFile, "7"},
        {options, "StahllisteSpeichern/SteelListSave", &languageFile, "1"},
        {options, "MattenlisteSpeichern/MeshListSave", &languageFile, "7"},
        {options, "Ueberlaenge/OverLenght", &languageFile, "7"},
        {QStringLiteral("DXF_Parameter"), "DxfErzeugen/DxfCreate", &moduleIni, "0"},
    };
    for (const auto& key : keys) writeIniString(key.section, key.key, QStringLiteral("7"), *key.file);
    doc->m_Options.m_Ueberlaenge = 12;
    doc->m_Options.m_DxfErzeugen = 1;
    const QString report = folder.filePath("plan.rpq");
    QFile::remove(report);
    {
        const ModalAnswer answer([&](QWidget* dialog) {
            for (const int control : {1060, 1059, 1070, 1063, 1158})
                QTest::mouseClick(box(dialog, control), Qt::LeftButton);
            dialog->findChild<QAbstractButton*>("ctl_1034")->click();
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        QString current = path;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    for (const auto& key : keys)
        EXPECT_EQ(readIniValue(key.section, key.key, "@", *key.file), QString(key.expected)) << key.key;
    EXPECT_EQ(o.m_MillimeterStab, 1);
    EXPECT_EQ(o.m_DruckformStab, 1);
    EXPECT_TRUE(doc->IsModified()) << "reinforcement data were switched on";
    EXPECT_TRUE(QFileInfo(report).isFile()) << "the report is written again";
}

// The DXF switch clicked in Settings went to the module INI that the last list opened, or the summary command, had
// found: another folder's or the user's, so that the list's own folder kept drawing and the other lists stopped. It
// goes to the module INI of the list whose settings they are.
TEST_F(ControlDialog, OkStoresTheDxfSwitchInTheModuleIniOfTheListsOwnFolder) {
    const QString dxfSection = QStringLiteral("DXF_Parameter");
    const QString dxfKey = QStringLiteral("DxfErzeugen/DxfCreate");
    const QString own = folder.filePath("own/KOLT.INI");
    const QString users = QVX_KoltGlobals::instance()->moduleIni;
    ASSERT_EQ(users, folder.filePath("profile/KOLT.INI"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("own"));
    writeIniString(dxfSection, dxfKey, QStringLiteral("1"), own);
    const QString other = list("own/other.klt", goodList);
    ASSERT_TRUE(plugin->openFile(other)) << dialogs.messages.join("|").toStdString();
    const auto switchOff = [&](const QString& listPath) {
        const ModalAnswer answer([&](QWidget* dialog) {
            QTest::mouseClick(box(dialog, 1158), Qt::LeftButton);
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        QString current = listPath;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    };
    const auto stored = [&](const QString& ini) { return readIniValue(dxfSection, dxfKey, "@", ini).toStdString(); };
    switchOff(path);
    EXPECT_EQ(stored(users), "0");
    EXPECT_EQ(stored(own), "1") << "another folder's";
    {
        const ModalAnswer cancel([](QWidget* dialog) { dialog->findChild<QPushButton*>("ctl_2")->click(); });
        dialogs.fileAnswers = {{folder.filePath("t.sum")}};
        QString file;
        plugin->runCommand(KOLT_ModulePlugin::summaryFileCommand, file);
    }
    for (const QString& ini : {users, own})
        writeIniString(dxfSection, dxfKey, QStringLiteral("1"), ini);
    switchOff(other);
    EXPECT_EQ(stored(own), "0");
    EXPECT_EQ(stored(users), "1") << "the user's, which the summary command found";
}

// Two copies of the program share the language file and the module INI. What the other copy changed in them after
// this list was opened is kept on OK here, unless the user changed that option in this dialog: OK wrote back every
// option the dialog showed, so the other copy's change was lost.
TEST_F(ControlDialog, OkKeepsWhatAnotherCopyChangedMeanwhile) {
    const QString options = QStringLiteral("Optionen/Options");
    const QString languageFile = doc->m_strLanguageFile;
    const QString moduleIni = QVX_KoltGlobals::instance()->moduleIni;
    const struct Key {
        QString section;
        const char* key;
        const QString* file;
    } newPage{options, "neueSeiteML/NewPageML", &languageFile},
        shape{options, "DruckformStab/PrintShapeBar", &languageFile},
        overLength{options, "Ueberlaenge/OverLenght", &languageFile},
        millimetres{doc->m_Options.m_SektionMatte, "Millimeter", &languageFile},
        dxf{QStringLiteral("DXF_Parameter"), "DxfErzeugen/DxfCreate", &moduleIni};
    const auto value = [](const Key& key) {
        return readIniValue(key.section, QString::fromLatin1(key.key), "@", *key.file);
    };
    const struct {
        const Key* other;
        const char* otherValue;
        std::vector<int> clicks;
        const Key* clicked;
    } cases[] = {
        {&newPage, "5", {1060}, &millimetres},
        {&overLength, "25", {1067}, &newPage},
        {&dxf, "5", {1059}, nullptr},
        {&shape, "3", {1060, 1060}, nullptr},
        {&millimetres, "5", {1158}, &dxf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other->key);
        const QString before = c.clicked != nullptr ? value(*c.clicked) : QString();
        writeIniString(c.other->section, QString::fromLatin1(c.other->key), QLatin1String(c.otherValue),
                       *c.other->file);
        {
            const ModalAnswer answer([&](QWidget* dialog) {
                for (const int control : c.clicks)
                    QTest::mouseClick(box(dialog, control), Qt::LeftButton);
                dialog->findChild<QPushButton*>("ctl_1")->click();
            });
            QString current = path;
            EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
        }
        EXPECT_EQ(value(*c.other), QLatin1String(c.otherValue));
        if (c.clicked != nullptr) {
            EXPECT_NE(value(*c.clicked), before) << "the option the user changed is written";
        }
    }
}

TEST_F(ControlDialog, InchListsKeepOneDecimalAndAListWithoutShapesNoBendingList) {
    doc->m_Options.m_Inch = 1;
    doc->m_Options.m_Biegeliste = 0;
    doc->m_Options.m_Schneideskizze = 0;
    doc->m_Options.m_RecomputeSketch = 0;
    doc->SetModifiedFlag(false);
    const ModalAnswer answer([&](QWidget* dialog) {
        for (const int control : {1059, 1060, 1062, 1061}) QTest::mouseClick(box(dialog, control), Qt::LeftButton);
        dialog->findChild<QPushButton*>("ctl_1")->click();
    });
    QString current = path;
    EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    const KoltOptionBlock& o = doc->m_Options;
    EXPECT_EQ(o.m_NachkommaStelle, 1);
    EXPECT_EQ(o.m_Millimeter, 0);
    EXPECT_EQ(o.m_Biegeliste, 0) << "no shapes, no bending list";
    EXPECT_EQ(o.m_Schneideskizze, 1);
    EXPECT_EQ(o.m_RecomputeSketch, 1) << "the cutting list was switched on";
    EXPECT_FALSE(doc->IsModified()) << "no reinforcement data asked for";
}

// Inch lists print one decimal and no millimetres whatever the dialog says, and OK wrote those into the language
// file that the metric lists share: after OK in an inch list's settings, a metric list asking for three decimals and
// bar lengths in millimetres printed 2.345 m as 2.3 and weighed 3 bars as 6.9 m. OK in inch mode keeps what the
// file holds for the metric lists.
TEST_F(ControlDialog, OkInAnInchListKeepsTheMetricListsDecimalsAndMillimetres) {
    const QString options = QStringLiteral("Optionen/Options");
    // Copies: the document is opened again below.
    const QString languageFile = doc->m_strLanguageFile;
    const QString decimals = QStringLiteral("NachkommaStelle/AfterDecimalPoint");
    const QString bars = doc->m_Options.m_SektionStab;
    const QString meshes = doc->m_Options.m_SektionMatte;
    writeIniString(options, decimals, QStringLiteral("3"), languageFile);
    writeIniString(bars, QStringLiteral("Millimeter"), QStringLiteral("1"), languageFile);
    writeIniString(meshes, QStringLiteral("Millimeter"), QStringLiteral("0"), languageFile);
    writeIniString(options, QStringLiteral("Inch"), QStringLiteral("1"), languageFile);
    ASSERT_TRUE(plugin->closeFile(path));
    ASSERT_TRUE(plugin->openFile(path));
    doc = CKoltDoc::getDocument(path, false);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_Options.m_NachkommaStelle, 1);
    {
        const ModalAnswer answer([&](QWidget* dialog) { dialog->findChild<QPushButton*>("ctl_1")->click(); });
        QString current = path;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    EXPECT_EQ(doc->m_Options.m_NachkommaStelle, 1) << "the inch list prints one decimal";
    EXPECT_EQ(readIniValue(options, decimals, "@", languageFile), QStringLiteral("3"));
    EXPECT_EQ(readIniValue(bars, QStringLiteral("Millimeter"), "@", languageFile), QStringLiteral("1"));
    EXPECT_EQ(readIniValue(meshes, QStringLiteral("Millimeter"), "@", languageFile), QStringLiteral("0"));
    ASSERT_TRUE(plugin->closeFile(path));
    writeIniString(options, QStringLiteral("Inch"), QStringLiteral("0"), languageFile);
    ASSERT_TRUE(plugin->openFile(path));
    doc = CKoltDoc::getDocument(path, false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_Options.m_NachkommaStelle, 3);
    EXPECT_EQ(doc->m_Options.m_MillimeterStab, 1);
}

// The one box for the millimetres and the one for the bending-list extension stand for a value of the bar lists and
// one of the mesh lists, and "3 fractional part" for more decimals than two or three: shown from what the list printed
// last (or 0 where it printed no bending list) and written back to both lists on OK, they turned the bar lists to
// metres, the mesh lists to millimetres, the extension off and four decimals to two, though the user left every box
// as it was. A box left as shown keeps what it stands for; a box clicked sets both lists, as before.
TEST_F(ControlDialog, OkKeepsWhatTheBoxesLeftAsShownStandFor) {
    const QString options = QStringLiteral("Optionen/Options");
    // Copies: the document is opened again below.
    const QString languageFile = doc->m_strLanguageFile;
    const QString bars = doc->m_Options.m_SektionStab;
    const QString meshes = doc->m_Options.m_SektionMatte;
    const struct Key {
        const QString& section;
        const char* key;
    } decimals{options, "NachkommaStelle/AfterDecimalPoint"}, barMillimetres{bars, "Millimeter"},
        meshMillimetres{meshes, "Millimeter"}, barExtension{bars, "BLZusatz/BLAdition"},
        meshExtension{meshes, "BLZusatz/BLAdition"};
    const auto value = [&](const Key& key) {
        return readIniValue(key.section, QString::fromLatin1(key.key), "@", languageFile);
    };
    const std::pair<const Key*, const char*> held[] = {
        {&decimals, "4"}, {&barMillimetres, "1"}, {&meshMillimetres, "0"}, {&barExtension, "1"}, {&meshExtension, "0"}};
    for (const auto& [key, text] : held)
        writeIniString(key->section, QString::fromLatin1(key->key), QString::fromLatin1(text), languageFile);
    writeIniString(bars, QStringLiteral("Bendingshape"), QStringLiteral("1"), languageFile);
    ASSERT_TRUE(plugin->closeFile(path));
    ASSERT_TRUE(plugin->openFile(path));
    doc = CKoltDoc::getDocument(path, false);
    ASSERT_NE(doc, nullptr);
    const auto settings = [&](std::vector<int> clicks) {
        const ModalAnswer answer([&](QWidget* dialog) {
            for (const int control : clicks)
                QTest::mouseClick(box(dialog, control), Qt::LeftButton);
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        QString current = path;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    };
    settings({});
    for (const auto& [key, text] : held)
        EXPECT_EQ(value(*key), QString::fromLatin1(text)) << key->key;
    EXPECT_EQ(doc->m_Options.m_NachkommaStelle, 4);
    EXPECT_EQ(doc->m_Options.m_MillimeterStab, 1);
    EXPECT_EQ(doc->m_Options.m_MillimeterMatte, 0);
    // The list of bars alone printed in millimetres and no bending list: the boxes showed millimetres and no
    // extension, and clicked they set both lists.
    settings({1060, 1065});
    for (const Key* key : {&barMillimetres, &meshMillimetres})
        EXPECT_EQ(value(*key), QStringLiteral("0"));
    for (const Key* key : {&barExtension, &meshExtension})
        EXPECT_EQ(value(*key), QStringLiteral("1"));
    EXPECT_EQ(value(decimals), QStringLiteral("4"));
}

TEST_F(ControlDialog, CancelChangesNothing) {
    const KoltOptionBlock before = doc->m_Options;
    const ModalAnswer answer([&](QWidget* dialog) {
        QTest::mouseClick(box(dialog, 1060), Qt::LeftButton);
        dialog->findChild<QPushButton*>("ctl_2")->click();
    });
    QString current = path;
    EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    EXPECT_EQ(doc->m_Options.m_Millimeter, before.m_Millimeter);
    EXPECT_EQ(doc->m_Options.m_NachkommaStelle, before.m_NachkommaStelle);
}

TEST_F(ControlDialog, ALanguageSwitchRereadsTheLayoutsAndShowsItsOptions) {
    ASSERT_EQ(doc->m_strLanguage, "english");
    const QString englishCaptions = layoutCaptions(*doc);
    CSteuDlg dialog(*doc);
    dialog.SetFieldsFromOptions();
    dialog.OnInitDialog();
    dialog.show();
    auto* languages = dialog.findChild<QComboBox*>("ctl_1130");
    ASSERT_EQ(languages->currentText(), "english");
    const auto choose = [&](const QString& name) {
        const int index = languages->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        languages->setCurrentIndex(index);
        emit languages->activated(index);
    };
    QTest::mouseClick(box(&dialog, 1060), Qt::LeftButton);
    choose("english");
    EXPECT_TRUE(box(&dialog, 1060)->isChecked()) << "the language in force changes nothing";
    choose("deutsch");
    EXPECT_EQ(doc->m_strLanguage, "deutsch");
    EXPECT_TRUE(doc->m_strLanguageFile.endsWith("Kolt.000"));
    EXPECT_NE(layoutCaptions(*doc), englishCaptions);
    EXPECT_FALSE(box(&dialog, 1060)->isChecked()) << "the options of the new file are shown";
    EXPECT_EQ(readIniValue("Language", "aktuelleSprache/currentLanguage", "@", QVX_KoltGlobals::instance()->moduleIni),
              QString("deutsch"));
}

// A language name typed into the list is taken with Return, as one chosen from it is. Typed and then left, by Cancel,
// Escape or a click on OK, it switched the language as the edit lost the focus: Cancel kept the switch, and OK stored
// the new file's options in place of the boxes the user had clicked.
TEST_F(ControlDialog, ALanguageTypedIsTakenWithReturnAndNotWhenTheEditIsLeft) {
    ASSERT_EQ(doc->m_strLanguage, "english");
    const struct {
        const char* typed;
        const char* button;  ///< the button clicked after typing, or none where `key` is pressed
        Qt::Key key;
        const char* language;
        int millimetres;  ///< as stored once the dialog has closed
    } cases[] = {
        {"d", "ctl_2", Qt::Key_unknown, "english", 0},
        {"deutsch", nullptr, Qt::Key_Escape, "english", 0},
        {"deu", "ctl_1", Qt::Key_unknown, "english", 1},
        {"deutsch", nullptr, Qt::Key_Tab, "english", 0},
        {"DEUTSCH", nullptr, Qt::Key_Return, "deutsch", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button ? each.button : "key");
        doc->m_Options.m_Millimeter = 0;
        const ModalAnswer answer([&](QWidget* dialog) {
            QTest::mouseClick(box(dialog, 1060), Qt::LeftButton);
            auto* languages = dialog->findChild<QComboBox*>("ctl_1130");
            languages->setFocus();
            languages->lineEdit()->selectAll();
            QTest::keyClicks(languages->lineEdit(), each.typed);
            EXPECT_EQ(doc->m_strLanguage, "english") << "typing alone switches nothing";
            if (each.button)
                QTest::mouseClick(dialog->findChild<QPushButton*>(each.button), Qt::LeftButton);
            else
                QTest::keyClick(languages->lineEdit(), each.key);
            if (dialog->isVisible())
                dialog->findChild<QPushButton*>("ctl_2")->click();
        });
        QString current = path;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
        EXPECT_EQ(doc->m_strLanguage, each.language);
        EXPECT_EQ(doc->m_Options.m_Millimeter, each.millimetres);
    }
}

// The list shows the language names without their leading blanks, as a module INI may hold them after the
// comma; choosing such a name with the keys switched nothing, and the dialog opened in it selected none.
TEST_F(ControlDialog, ALanguageNamedWithLeadingBlanksIsChosenAndShownAsListed) {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    writeIniString("Language", "Language0", "000,  deutsch", ini);
    doc->ReadLanguageTable();
    for (const int key : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        CSteuDlg dialog(*doc);
        dialog.SetFieldsFromOptions();
        dialog.OnInitDialog();
        dialog.show();
        auto* languages = dialog.findChild<QComboBox*>("ctl_1130");
        ASSERT_EQ(languages->findText("deutsch", Qt::MatchExactly), 0);
        EXPECT_EQ(languages->currentText(), key == Qt::Key_Up ? "english" : "deutsch");
        languages->setFocus();
        QTest::keyClick(languages, Qt::Key(key));
        EXPECT_EQ(languages->currentText(), key == Qt::Key_Up ? "deutsch" : "english");
        EXPECT_TRUE(doc->m_strLanguageFile.endsWith(key == Qt::Key_Up ? "Kolt.000" : "Kolt.001"))
            << doc->m_strLanguageFile.toStdString();
        EXPECT_EQ(doc->m_strLanguage.trimmed(), languages->currentText());
    }
}

// Two table entries may be listed under one name, as " english" and "english" are, or as a name written twice:
// the entry chosen in the list is the one switched to, not the first of its name in the table.
TEST_F(ControlDialog, TheLanguageChosenIsTheEntryListedNotTheFirstOfItsName) {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    for (const QString& name : {QStringLiteral(" english"), QStringLiteral("english")}) {
        SCOPED_TRACE(name.toStdString());
        writeIniString("Language", "Language2", "000," + name, ini);
        doc->ReadLanguageTable();
        doc->InitLanguage();
        ASSERT_TRUE(doc->m_strLanguageFile.endsWith("Kolt.001")) << doc->m_strLanguageFile.toStdString();
        CSteuDlg dialog(*doc);
        dialog.SetFieldsFromOptions();
        dialog.OnInitDialog();
        dialog.show();
        auto* languages = dialog.findChild<QComboBox*>("ctl_1130");
        ASSERT_EQ(languages->count(), 3);
        ASSERT_EQ(languages->itemText(2), "english");
        EXPECT_EQ(languages->currentIndex(), 1);
        languages->setCurrentIndex(2);
        emit languages->activated(2);
        EXPECT_TRUE(doc->m_strLanguageFile.endsWith("Kolt.000")) << doc->m_strLanguageFile.toStdString();
        CSteuDlg again(*doc);
        again.SetFieldsFromOptions();
        again.OnInitDialog();
        EXPECT_EQ(again.findChild<QComboBox*>("ctl_1130")->currentIndex(), 2);
        writeIniString("Language", "Language2", "", ini);
        doc->SwitchLanguage(1);
    }
}

// Of three entries listed under one name, the one chosen with the keys is the one the next list opened prints in,
// also where its language file is still to be made: the start-up took the first of the name.
TEST_F(ControlDialog, TheEntryChosenUnderASharedNameIsTheOneTheNextListOpensIn) {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    writeIniString("Language", "Language2", "000,english", ini);
    writeIniString("Language", "Language3", "007,english", ini);
    doc->ReadLanguageTable();
    for (const auto& [downs, file] : {std::pair{1, "Kolt.000"}, std::pair{2, "Kolt.007"}, std::pair{0, "Kolt.001"}}) {
        SCOPED_TRACE(file);
        doc->SwitchLanguage(1);
        CSteuDlg dialog(*doc);
        dialog.SetFieldsFromOptions();
        dialog.OnInitDialog();
        dialog.show();
        auto* languages = dialog.findChild<QComboBox*>("ctl_1130");
        ASSERT_EQ(languages->count(), 4);
        ASSERT_EQ(languages->currentIndex(), 1);
        languages->setFocus();
        for (int down = 0; down < downs; ++down) QTest::keyClick(languages, Qt::Key_Down);
        ASSERT_TRUE(doc->m_strLanguageFile.endsWith(file)) << doc->m_strLanguageFile.toStdString();
        const QString next = list(QStringLiteral("next%1.klt").arg(downs), goodList);
        ASSERT_TRUE(plugin->openFile(next)) << dialogs.messages.join("|").toStdString();
        CKoltDoc* opened = CKoltDoc::getDocument(next, false);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->m_strLanguage, "english");
        EXPECT_TRUE(opened->m_strLanguageFile.endsWith(file)) << opened->m_strLanguageFile.toStdString();
        CSteuDlg reopened(*opened);
        reopened.SetFieldsFromOptions();
        reopened.OnInitDialog();
        EXPECT_EQ(reopened.findChild<QComboBox*>("ctl_1130")->currentIndex(), 1 + downs);
    }
}

// The dialog opens with the language in force selected, also where another listed before it begins with its name
// or differs from it only in case: with "english-US" first, the list showed that one chosen while the lists
// printed in English.
TEST_F(ControlDialog, TheLanguageInForceIsSelectedBeforeOneItsNameBegins) {
    for (const QString& first : {QStringLiteral("english-US"), QStringLiteral("English")}) {
        SCOPED_TRACE(first.toStdString());
        writeIniString("Language", "Language0", "000," + first, QVX_KoltGlobals::instance()->moduleIni);
        doc->ReadLanguageTable();
        doc->InitLanguage();
        ASSERT_TRUE(doc->m_strLanguageFile.endsWith("Kolt.001")) << doc->m_strLanguageFile.toStdString();
        CSteuDlg dialog(*doc);
        dialog.SetFieldsFromOptions();
        dialog.OnInitDialog();
        dialog.show();
        auto* languages = dialog.findChild<QComboBox*>("ctl_1130");
        ASSERT_EQ(languages->findText(first, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
        EXPECT_EQ(languages->currentText(), "english");
        // Up chooses the other language, and the dialog opened again shows it.
        languages->setFocus();
        QTest::keyClick(languages, Qt::Key_Up);
        EXPECT_TRUE(doc->m_strLanguageFile.endsWith("Kolt.000")) << doc->m_strLanguageFile.toStdString();
        CSteuDlg again(*doc);
        again.SetFieldsFromOptions();
        again.OnInitDialog();
        EXPECT_EQ(again.findChild<QComboBox*>("ctl_1130")->currentText(), first);
    }
}

// A print lists only the bar types the list uses unless every diameter is asked for; after a switch to a language
// that asks for every diameter, the report rebuilt still listed only those of the first print.
TEST_F(ControlDialog, ALanguageAskingForEveryDiameterListsThemAllInTheRebuiltReport) {
    const auto diameters = [](const std::vector<STAB_TYP>& types) {
        std::vector<float> found;
        for (const STAB_TYP& type : types) found.push_back(type.m_Durchmesser);
        std::sort(found.begin(), found.end());
        return found;
    };
    ASSERT_EQ(diameters(doc->m_BarTypes), (std::vector<float>{12, 16}));
    ASSERT_GT(doc->m_CatalogueBarTypes.size(), 2u);
    QString german;
    ASSERT_TRUE(doc->CheckLanguageFile("Kolt.000", german));
    writeIniString("SummeBiegeListe/SummaryBendingList", "alleDurchmesser/AllDiameter", "1", german);
    {
        const ModalAnswer answer([&](QWidget* dialog) {
            auto* languages = dialog->findChild<QComboBox*>("ctl_1130");
            const int index = languages->findText("deutsch");
            languages->setCurrentIndex(index);
            emit languages->activated(index);
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        QString current = path;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    ASSERT_EQ(doc->m_strLanguage, "deutsch");
    EXPECT_EQ(diameters(doc->m_BarTypes), diameters(doc->m_CatalogueBarTypes));
}

// A list that asks for BVBS records itself ("ECHO BVBS JA") shows the box checked; OK with the box left so wrote the
// switch into the language file, so that every list opened after it wrote BVBS records too. Left as it showed, the
// box leaves the file's switch as it was; clicked, it sets it.
TEST_F(ControlDialog, OkLeavesTheBvbsSwitchOfTheLanguageFileToTheListsThatDoNotAskForIt) {
    const QString options = QStringLiteral("Optionen/Options");
    const QString bvbs = QStringLiteral("BewehrungsdatenBVBS/ReinforcementBVBS");
    const QString languageFile = doc->m_strLanguageFile;
    ASSERT_TRUE(plugin->closeFile(path));
    const struct {
        const char* echo;
        std::vector<int> clicks;
        const char* stored;
    } cases[] = {
        {"ECHO BVBS JA\n", {}, "0"},
        {"ECHO BVBS JA\n", {1063, 1063}, "0"},
        {"ECHO BVBS JA\n", {1063}, "0"},
        {"", {1063}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo + std::to_string(c.clicks.size()));
        writeIniString(options, bvbs, QStringLiteral("0"), languageFile);
        const QString asking =
            list(QStringLiteral("asking.klt"), QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n") +
                                                   QLatin1String(c.echo) + QStringLiteral("P 1 4 12 3.00\n"));
        ASSERT_TRUE(plugin->openFile(asking));
        {
            const ModalAnswer answer([&](QWidget* dialog) {
                for (const int control : c.clicks)
                    QTest::mouseClick(box(dialog, control), Qt::LeftButton);
                dialog->findChild<QPushButton*>("ctl_1")->click();
            });
            QString current = asking;
            EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
        }
        EXPECT_EQ(readIniValue(options, bvbs, "@", languageFile), QLatin1String(c.stored));
        ASSERT_TRUE(plugin->closeFile(asking));
        const QString other = list(QStringLiteral("other.klt"), goodList);
        ASSERT_TRUE(plugin->openFile(other));
        EXPECT_EQ(CKoltDoc::getDocument(other, false)->m_Options.m_BewehrungsdatenBVBS != 0, c.stored[0] == '1');
        ASSERT_TRUE(plugin->closeFile(other));
    }
}

// A list that asks for BVBS records itself keeps them when the language is switched in the dialog: the options of
// the new language file, which held 0, switched them off, and the list closed without its BVBS file.
TEST_F(ControlDialog, AListThatAsksForBvbsRecordsKeepsThemAcrossALanguageSwitch) {
    const QString options = QStringLiteral("Optionen/Options");
    const QString bvbs = QStringLiteral("BewehrungsdatenBVBS/ReinforcementBVBS");
    ASSERT_TRUE(plugin->closeFile(path));
    const QString asking = list(QStringLiteral("asking.klt"),
                                QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nECHO BVBS JA\nPLNR 7\n"
                                               "P 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n"));
    ASSERT_TRUE(plugin->openFile(asking));
    const QString english = CKoltDoc::getDocument(asking, false)->m_strLanguageFile;
    QString german = english;
    german.replace(QStringLiteral("Kolt.001"), QStringLiteral("Kolt.000"));
    ASSERT_NE(german, english);
    for (const QString& file : {english, german})
        writeIniString(options, bvbs, QStringLiteral("0"), file);
    {
        const ModalAnswer answer([&](QWidget* dialog) {
            auto* languages = dialog->findChild<QComboBox*>("ctl_1130");
            const int index = languages->findText("deutsch");
            languages->setCurrentIndex(index);
            emit languages->activated(index);
            EXPECT_TRUE(box(dialog, 1063)->isChecked()) << "the list's own records are shown";
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        QString current = asking;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    EXPECT_EQ(CKoltDoc::getDocument(asking, false)->m_strLanguageFile, german);
    EXPECT_EQ(readIniValue(options, bvbs, "@", german), QStringLiteral("0"));
    QFile::remove(folder.filePath("asking.abs"));
    ASSERT_TRUE(plugin->closeFile(asking));
    EXPECT_TRUE(QFileInfo(folder.filePath("asking.abs")).isFile()) << "the list wrote its BVBS records";
}


// A list that does not ask for BVBS records was taken for one that does when the language file in force at its
// opening had them on: switched in the dialog to a language whose file has them off, the box still showed checked,
// and OK with it left so wrote the records. Only an "ECHO BVBS JA" of the list keeps them on.
TEST_F(ControlDialog, ALanguageSwitchShowsTheNewFilesBvbsSwitchToAListThatDoesNotAskForIt) {
    const QString options = QStringLiteral("Optionen/Options");
    const QString bvbs = QStringLiteral("BewehrungsdatenBVBS/ReinforcementBVBS");
    const QString english = doc->m_strLanguageFile;
    ASSERT_TRUE(plugin->closeFile(path));
    QString german = english;
    german.replace(QStringLiteral("Kolt.001"), QStringLiteral("Kolt.000"));
    ASSERT_NE(german, english);
    writeIniString(options, bvbs, QStringLiteral("1"), english);
    writeIniString(options, bvbs, QStringLiteral("0"), german);
    const QString plain =
        list(QStringLiteral("plain.klt"), QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPLNR 7\n"
                                                         "P 1 4 12 3 '' B500A\nBGFM A3 - - 0.5 2.0 0.5\n"));
    ASSERT_TRUE(plugin->openFile(plain));
    ASSERT_EQ(CKoltDoc::getDocument(plain, false)->m_strLanguageFile, english);
    {
        const ModalAnswer answer([&](QWidget* dialog) {
            EXPECT_TRUE(box(dialog, 1063)->isChecked()) << "the English file's records are shown";
            auto* languages = dialog->findChild<QComboBox*>("ctl_1130");
            languages->setFocus();
            languages->lineEdit()->selectAll();
            QTest::keyClicks(languages, "deutsch");
            QTest::keyClick(languages, Qt::Key_Return);
            EXPECT_FALSE(box(dialog, 1063)->isChecked()) << "the German file's switch is shown";
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        QString current = plain;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    EXPECT_EQ(CKoltDoc::getDocument(plain, false)->m_strLanguageFile, german);
    EXPECT_EQ(readIniValue(options, bvbs, "@", german), QStringLiteral("0"));
    QFile::remove(folder.filePath("plain.abs"));
    ASSERT_TRUE(plugin->closeFile(plain));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("plain.abs"))) << "no BVBS records were asked for";
}

// A language file that cannot be replaced when OK stores the options is named once, not once for each option, and
// is kept as it was.
TEST_F(ControlDialog, OkOnAFullDiskNamesTheLanguageFileOnce) {
    const QString languageFile = doc->m_strLanguageFile;
    const QByteArray before = fileBytes(languageFile);
    ASSERT_GT(before.size(), 6000) << "the language file is larger than the limit below";
    dialogs.messages.clear();
    {
        const ModalAnswer answer([&](QWidget* dialog) {
            for (const int control : {1060, 1067, 1085, 1059})
                QTest::mouseClick(box(dialog, control), Qt::LeftButton);
            dialog->findChild<QPushButton*>("ctl_1")->click();
        });
        // Room for the report written again, not for the language file.
        const qvx::q::testkit::FileSizeLimit full(6000);
        QString current = path;
        EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    EXPECT_EQ(dialogs.messages.filter(languageFile),
              QStringList{"Problems with the file: " + languageFile + ", Error: File too large"});
    EXPECT_EQ(fileBytes(languageFile), before);
}

// A language named at great length in the module INI keeps the dialog and its buttons on the screen; the list
// still shows the name, whole as its tip.
TEST_F(ControlDialog, StaysOnTheScreenBesideALongLanguageName) {
    const QString name = QStringLiteral("english ") + QString(3000, QLatin1Char('e'));
    writeIniString("Language", "Language0", "000," + name, QVX_KoltGlobals::instance()->moduleIni);
    doc->ReadLanguageTable();
    CSteuDlg dialog(*doc);
    dialog.SetFieldsFromOptions();
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
    }
    auto* languages = dialog.findChild<QComboBox*>("ctl_1130");
    // The module INI's reader keeps the first 250 characters of the name.
    const int listed = languages->findText(name.left(250), Qt::MatchExactly);
    ASSERT_GE(listed, 0);
    EXPECT_EQ(languages->itemData(listed, Qt::ToolTipRole).toString(), name.left(250));
}

// The module INI beside a list gives the layers of its drawing, but a list closed after a list of another folder had
// opened, with Settings between, drew on that folder's layers: the drawing of one list took the settings of another.
TEST_F(ControlDialog, AListKeepsItsOwnModuleSettingsAfterAListOfAnotherFolderOpened) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("own"));
    const QString own = folder.filePath("own/KOLT.INI");
    writeIniString("DXF_Parameter", "Layer_Text/Layer_Text", "OWN_TEXT", own);
    writeIniString("DXF_Parameter", "DxfErzeugen/DxfCreate", "1", own);
    const QString other = list("own/other.klt", goodList);
    ASSERT_TRUE(plugin->openFile(other)) << dialogs.messages.join("|").toStdString();
    {
        const ModalAnswer answer([](QWidget* dialog) { dialog->findChild<QPushButton*>("ctl_1")->click(); });
        QString current = path;
        ASSERT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
    }
    ASSERT_TRUE(plugin->closeFile(path));
    const QByteArray drawing = fileBytes(folder.filePath("plan.dxf"));
    EXPECT_TRUE(drawing.contains("T__KOLT_Text"));
    EXPECT_FALSE(drawing.contains("OWN_TEXT"));
    ASSERT_TRUE(plugin->closeFile(other));
    EXPECT_TRUE(fileBytes(folder.filePath("own/other.dxf")).contains("OWN_TEXT"));
}

}  // namespace
