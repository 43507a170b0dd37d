#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/translations.h>

#include <QDir>
#include <QFile>

namespace {

const QString run_folder = QVX_RUN_DIR;
const QString german_catalogue = run_folder + "/languages/de/qvx_qt_dll.qm";

QString temporary(const QString& name) {
    return QDir(QString::fromLocal8Bit(qgetenv("TEMP"))).filePath(name);
}

TEST(Translations, InstallsTheGermanCataloguesOfQtAndTheLibraries) {
    ASSERT_TRUE(QFile::exists(german_catalogue));
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    EXPECT_EQ(QCoreApplication::translate("QObject", "does not exist."), "existiert nicht.");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen") << "Qt's own catalogue";
}

TEST(Translations, LooksInTheLanguageFoldersAndNeverInTheCurrentFolder) {
    EXPECT_TRUE(qvx_installTranslator(1, "EN", "nothing at all")) << "English needs no catalogue";

    const QString folder = temporary("catalogues");
    QDir().mkpath(folder + "/languages/de");
    QFile::copy(german_catalogue, folder + "/languages/de/found.qm");
    QFile::copy(german_catalogue, folder + "/languages/plain.qm");
    QFile::copy(german_catalogue, folder + "/decoy.qm");
    const QByteArray folders = folder.toUtf8();
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "found", folders.constData()));
    EXPECT_TRUE(qvx_installTranslator(12, "", "plain", folders.constData())) << "no country: languages/ itself";
    EXPECT_FALSE(qvx_installTranslator(12, nullptr, "plain", folders.constData())) << "no code: the folder only";
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "decoy", folders.constData()));

    // The current folder follows the open document: a catalogue there must not be taken.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    EXPECT_FALSE(qvx_installTranslator(0, "DE", "decoy"));
    EXPECT_FALSE(qvx_installTranslator(0, "DE", "languages/de/found"));
    QDir::setCurrent(previous);
}

TEST(Translations, LoadsResourceLibrariesFromTheProgramFolder) {
    EXPECT_NE(qvx_t_LoadResDll(run_folder + "/libqvx_os_" QVX_RELEASE_SERIES_TEXT "_x64.so", 0), nullptr);
    EXPECT_EQ(qvx_t_LoadResDll("no_such_library.so", 0), nullptr);

    const QString folder = temporary("libraries");
    QDir().mkpath(folder);
    QFile::copy(run_folder + "/libqvx_os_" QVX_RELEASE_SERIES_TEXT "_x64.so", folder + "/decoy.so");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    EXPECT_EQ(qvx_t_LoadResDll("./decoy.so", 0), nullptr) << "relative names count from the program's folder";
    QDir::setCurrent(previous);
}

}  // namespace

int main(int argc, char** argv) {
    QVX_QT_Application application("Translation Test", argc, argv, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
