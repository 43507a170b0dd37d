#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "pgrview/kolt_plugin.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"

namespace {

TEST(SteelListModule, IsTheFileTheBrowserLoadsAndGivesItsPlugin) {
    const QString path = QDir(QStringLiteral(QVX_RUN_DIR)).filePath(QString::fromLatin1(steelListModuleFile));
    KOLT_Plugin* plugin = getPgrKoltPlugin(path);
    ASSERT_NE(plugin, nullptr) << path.toStdString();
    EXPECT_STREQ(plugin->metaObject()->className(), "KOLT_ModulePlugin");
    EXPECT_TRUE(plugin->isOwnFile(QStringLiteral("/lists/a.KLT")));
    delete plugin;
}

TEST(SteelListModule, TakesItsOwnFileKinds) {
    const struct {
        const char* name;
        bool own;
    } cases[] = {{"a.klt", true}, {"B.MDB", true}, {"c.Sum", true}, {"d.rpq", false}, {"klt", false},
                 {"e.klt.bak", false}, {"", false}};
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(plugin->isOwnFile(QString::fromLatin1(test.name)), test.own);
    }
    delete plugin;
}

TEST(SteelListModule, GlobalsFollowTheNewestPlugin) {
    KOLT_ModulePlugin* first = KOLT_ModulePlugin::create();
    KOLT_ModulePlugin* second = KOLT_ModulePlugin::create();
    EXPECT_EQ(QVX_KoltGlobals::instance()->plugin, second);
    delete second;
    EXPECT_EQ(QVX_KoltGlobals::instance()->plugin, nullptr);
    delete first;
}

TEST(SteelListModule, KeepsTheCurrentFileUnlessANullNameComes) {
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    EXPECT_TRUE(plugin->activateFile(QStringLiteral("/lists/a.rpq")));
    EXPECT_TRUE(plugin->activateFile(QString()));
    EXPECT_EQ(plugin->currentFile(), "/lists/a.rpq");
    EXPECT_TRUE(plugin->activateFile(QStringLiteral("")));
    EXPECT_EQ(plugin->currentFile(), "");
    delete plugin;
}

TEST(SteelListModule, UnderscoresStandForBlanks) {
    EXPECT_EQ(underscoresToBlanks(QStringLiteral("_Pos_1__")), " Pos 1  ");
}

}  // namespace
