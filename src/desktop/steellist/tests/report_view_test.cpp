// A steel list's report as the browser shows it. With KOLT_REPORT_SCREENSHOT set to a file name the window is
// saved there as a picture.

#include <gtest/gtest.h>

#include <QFile>

#include "plugin/kolt_module_plugin.h"
#include "report_page_view.h"
#include "steel_list_fixture.h"

namespace {

using ReportInTheBrowser = SteelListTest;

TEST_F(ReportInTheBrowser, ShowsTheListsPagesWithTheirHeads) {
    useShippedProfile();
    const QString list = folder.filePath("full.klt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/full-list.klt"), list));
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();

    ReportPageView page;
    ASSERT_TRUE(page.open(folder.filePath("full.rpq")));
    RpqView& view = *page.view;
    QStringList firstPage;
    for (const auto& line : view.pageLines(1)) firstPage << line.text;
    EXPECT_FALSE(firstPage.filter("B\u00fcrohaus Nord").isEmpty()) << firstPage.join('\n').toStdString();
    EXPECT_TRUE(firstPage.contains("Date     : 29.12.2026")) << firstPage.join('\n').toStdString();
    if (const QString picture = qEnvironmentVariable("KOLT_REPORT_SCREENSHOT"); !picture.isEmpty())
        view.grab().save(picture);
    plugin->closeFile(list);
    delete plugin;
}

}  // namespace
