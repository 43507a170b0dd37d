/*
 * Drives LoadPlugin with identifiers of the form "name::library" and checks both the plugin it
 * returns and the message boxes it shows, then checks the answers and signals of a plain
 * QVX_H_Plugin. Each loader test puts a ShownBoxes in place before its first load, so that boxes
 * are answered and recorded. The loader reports a library it can't use once and stays silent on
 * later tries, so the tests of such libraries each use names of their own. The marker tests share
 * QVX_H_MARKER_FILE and set it before loading.
 */
#include <gtest/gtest.h>
#include <qvx/qt/message_box_answers.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "qvx/h/plugin.h"

namespace {

// Collects the texts of the message boxes a call shows, answering each with its first button.
class ShownBoxes {
  public:
    // The lambda writes through this, so the object must stay where it was built.
    ShownBoxes()
        : answerer_([this](const qvx::qt::ShownMessageBox& box) {
              titles << box.title;
              texts << box.text;
              return 0;
          }) {}
    QStringList titles;
    QStringList texts;

  private:
    // Declared after the lists, so it is built once they exist and destroyed before them.
    qvx::qt::ScopedMessageBoxAnswerer answerer_;
};

// Takes ownership of the loader's raw pointer, so a plugin is deleted even where a test only
// compares the result.
std::unique_ptr<QVX_H_Plugin> load(const QString& identifier) {
    return std::unique_ptr<QVX_H_Plugin>(LoadPlugin(identifier));
}

}  // namespace

// Both identifiers end in the same last part and so lead to one library; the parts before it pick
// the plugin.
TEST(PluginLoader, FindsAPluginByNameInTheLibraryOfTheLastPart) {
    for (const char* identifier : {"sample::qvx_h_test_plugin", "sample::other::qvx_h_test_plugin"}) {
        SCOPED_TRACE(identifier);
        const ShownBoxes boxes;
        const auto plugin = load(identifier);
        ASSERT_NE(plugin, nullptr);
        // A plain QVX_H_Plugin answers 7 here, so 0x81 shows that the library's own plugin
        // replied.
        EXPECT_EQ(plugin->function(QVX_H_Plugin::PossibleActions, nullptr), 0x81);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
}

// The library itself loads and only the name is unknown to it, so nothing is remembered and two
// calls give two equal texts.
TEST(PluginLoader, ReportsAnUnknownPluginEveryTime) {
    const ShownBoxes boxes;
    EXPECT_EQ(load("nothing::qvx_h_test_plugin"), nullptr);
    EXPECT_EQ(load("nothing::qvx_h_test_plugin"), nullptr);
    const QString text = R"(Plugin "nothing::qvx_h_test_plugin" in "qvx_h_test_plugin" not available)";
    EXPECT_EQ(boxes.texts, QStringList({text, text}));
    EXPECT_EQ(boxes.titles.first(), "Quorvex: Quorvex ERROR");
}

TEST(PluginLoader, ReportsAMissingLibraryOnceWithTheLoadersText) {
    const ShownBoxes boxes;
    EXPECT_EQ(load("helpline"), nullptr);
    // Another identifier with the same last part: one box for both shows that the report is kept
    // per library.
    EXPECT_EQ(load("other::helpline"), nullptr);
    // Stops the test here if there is no box, since first() needs a list that isn't empty.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.titles.first(), "Quorvex: Can not load dll!");
    EXPECT_TRUE(boxes.texts.first().startsWith("Error Code (0)\n")) << boxes.texts.first().toStdString();
    EXPECT_TRUE(boxes.texts.first().endsWith("directory\nlibhelpline" QVX_RELEASE_SERIES_TEXT "_x64.so"))
        << "the loader's text and the file name on lines of their own: " << boxes.texts.first().toStdString();
}

TEST(PluginLoader, RefusesALibraryWithoutAFactoryOfItsOwn) {
    // The library links the sample plug-in library, whose factory the system's look-up would hand back.
    const ShownBoxes boxes;
    EXPECT_EQ(load("sample::qvx_h_test_no_factory"), nullptr);
    EXPECT_EQ(load("sample::qvx_h_test_no_factory"), nullptr);
    EXPECT_EQ(boxes.texts, QStringList(R"(DLL "qvx_h_test_no_factory" is no valid Quorvex-Plugin)"));
}

TEST(PluginLoader, ReportsALibraryCutShortOrNoFileWithoutLoadingIt) {
    // Beside the plug-in libraries, where the loader looks first; the system loader would map a library cut short
    // and end the program with SIGBUS, and wait on a pipe for a writer.
    const QString folder = QFileInfo(QVX_H_MARKER_LIBRARY).absolutePath();
    const QString series = QStringLiteral(QVX_RELEASE_SERIES_TEXT "_x64.so");
    // The process id keeps the files of test runs going on at the same time in this folder apart.
    const QString stem = QStringLiteral("qvx_h_test_damaged%1_").arg(QCoreApplication::applicationPid());
    QFile whole(QVX_H_MARKER_LIBRARY);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray image = whole.readAll();
    QFile cut(folder + "/lib" + stem + "cut" + series);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(image.left(4096));  // the headers, and none of the code or data they map
    // Writes out what is still buffered, so the loader finds all 4096 bytes.
    cut.close();
    const QString pipe = folder + "/lib" + stem + "pipe" + series;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QTemporaryDir marker_folder;
    const QString marker = marker_folder.filePath("loaded");
    // Must come before the loads, as the marker library reads the variable in its constructor.
    qputenv("QVX_H_MARKER_FILE", QFile::encodeName(marker));
    const ShownBoxes boxes;
    EXPECT_EQ(load("x::" + stem + "cut"), nullptr);
    EXPECT_EQ(load("x::" + stem + "pipe"), nullptr);
    // Both files are removed before the results are compared, and the checks above don't end the
    // test, so a failed one leaves nothing behind.
    QFile::remove(cut.fileName());
    QFile::remove(pipe);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(boxes.titles, QStringList({"Quorvex: Can not load dll!", "Quorvex: Can not load dll!"}));
    // Three lines each: the error code, the full path with the reason, and the bare file name.
    EXPECT_EQ(boxes.texts, QStringList({"Error Code (0)\n" + cut.fileName() + ": cannot be read: it is cut short\n" +
                                            "lib" + stem + "cut" + series,
                                        "Error Code (0)\n" + pipe + ": cannot be read: it is no regular file\n" +
                                            "lib" + stem + "pipe" + series}));
}

TEST(PluginLoader, NeverLoadsALibraryByAPathFromTheIdentifier) {
    // Where the unchecked name "lib/evil26_x64.so" would be found: below the current folder.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("lib"));
    ASSERT_TRUE(QFile::copy(QVX_H_MARKER_LIBRARY, folder.filePath("lib/evil" QVX_RELEASE_SERIES_TEXT "_x64.so")));
    const QString marker = folder.filePath("loaded");
    qputenv("QVX_H_MARKER_FILE", QFile::encodeName(marker));
    const QString previous_folder = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back before the results are
    // checked.
    QDir::setCurrent(folder.path());
    const ShownBoxes boxes;
    // "/evil" comes twice to show that its refusal is reported once; "::" has an empty last part
    // and returns null without a box.
    for (const char* identifier : {"x::/evil", "x::\\evil", "x::/evil", "::"}) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(load(identifier), nullptr);
    }
    QDir::setCurrent(previous_folder);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(boxes.texts.size(), 2);  // "/evil" and "\evil", each once
}

TEST(Plugin, AnswersTheDefaultOfEachCall) {
    QVX_H_Plugin plugin;
    QVX_H_PluginParameter parameter;
    const std::pair<QVX_H_Plugin::SupportedFunctions, int> answers[] = {
        {QVX_H_Plugin::GetIcon, 1},         {QVX_H_Plugin::Execute, 0},
        {QVX_H_Plugin::Query, 1},           {QVX_H_Plugin::AfterExecute, 1},
        {QVX_H_Plugin::Notify, 1},          {QVX_H_Plugin::GetTreeIcon, 1},
        {QVX_H_Plugin::PossibleActions, 7}, {QVX_H_Plugin::SupportedFunctions(3), 0},
    };
    for (const auto& [code, answer] : answers) {
        SCOPED_TRACE(code);
        // Cleared each round, or the pointer left by GetIcon would still be there when Execute is
        // checked.
        parameter.icon = nullptr;
        EXPECT_EQ(plugin.function(code, &parameter), answer);
        const bool icon_call = code == QVX_H_Plugin::GetIcon || code == QVX_H_Plugin::GetTreeIcon;
        // Compares addresses: the parameter receives a pointer to the plugin's own icon, even
        // while that icon is null.
        EXPECT_EQ(parameter.icon, icon_call ? &plugin.icon() : nullptr);
    }
    EXPECT_TRUE(plugin.icon().isNull());
    EXPECT_FALSE(QVX_H_Plugin(1).icon().isNull());
}

TEST(Plugin, EmitsTheSignalOfEachNumberAndNoneForOthers) {
    QVX_H_Plugin plugin;
    QSignalSpy xml(&plugin, &QVX_H_Plugin::signalModifiedXml);
    QSignalSpy qdb(&plugin, &QVX_H_Plugin::signalModifiedQdb);
    QSignalSpy shadow(&plugin, &QVX_H_Plugin::signalCheckShadow);
    QSignalSpy execute(&plugin, &QVX_H_Plugin::signalExecute);
    // 4 is sent twice, which ties it to the count of 2 for signalExecute; 0 and 5 must add nothing
    // to the counts.
    for (const int which : {0, 1, 2, 3, 4, 5, 4}) {
        plugin.emitSignal(QVX_H_Plugin::PluginSignal(which));
    }
    EXPECT_EQ(xml.count(), 1);
    EXPECT_EQ(qdb.count(), 1);
    EXPECT_EQ(shadow.count(), 1);
    EXPECT_EQ(execute.count(), 2);
}

TEST(Plugin, CleanedAnswersLoseOnlyTheFlagBits) {
    EXPECT_EQ(QVX_H_Plugin::cleanedReturnVal(0x401), 1);
    EXPECT_EQ(QVX_H_Plugin::cleanedReturnVal(0x201), 1);
    // Neither 0x200 nor 0x400 is set here, so the value stays whole; a mask of the low byte would
    // wrongly give 8.
    EXPECT_EQ(QVX_H_Plugin::cleanedReturnVal(0x10008), 0x10008);
}
