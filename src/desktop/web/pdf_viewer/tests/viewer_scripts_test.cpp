/*
 * Compares the script builders and the log form of answers with exact text, without a browser or
 * page. Any change to a script's wording, even a blank, must be made here too.
 */
#include "viewer_scripts.h"

#include <gtest/gtest.h>

namespace qvx::qt5::viewer_scripts {
namespace {

TEST(ViewerScripts, QuoteTextAsAScriptLiteral) {
    EXPECT_EQ(quoted("plain"), "\"plain\"");
    EXPECT_EQ(quoted("a\\b\"c\r\nd"), R"("a\\b\"c\r\nd")");
    // Unescaped, this text would close the literal and run a call of its own; the escaped quotes
    // keep it one string.
    EXPECT_EQ(quoted("\");alert(1);(\""), R"("\");alert(1);(\"")");
}

TEST(ViewerScripts, DriveTheViewerApplication) {
    EXPECT_EQ(open("file:///tmp/a b%231.pdf"),
              "g_is_ready = false;PDFViewerApplication.open(\"file:///tmp/a b%231.pdf\")"
              ".then(() => { g_is_ready = true; }, () => { g_is_ready = true; });");
    // The number goes into the script as given, with no range check.
    EXPECT_EQ(page(-3), "PDFViewerApplication.page = -3;");
    EXPECT_EQ(destination("chap\"ter"), R"(PDFViewerApplication.pdfLinkService.goToDestination("chap\"ter");)");
    EXPECT_EQ(last_page(), "PDFViewerApplication.page = PDFViewerApplication.pagesCount;");
    EXPECT_EQ(ready_check(), "(g_is_ready)");
}

TEST(ViewerScripts, LogAnswersByTheirType) {
    // QVariantMap sorts by key, so "a" comes out before "b", and entries follow each other without
    // a separator.
    const QVariantMap map{{"b", QVariantMap{}}, {"a", true}};
    struct Case {
        QVariant answer;
        std::string text;
    };
    // The numbers 6 and 10 are Qt's type ids for double and QString.
    const Case cases[] = {
        {QVariant(), "(null/invalid)"},   {QVariant(true), "1"},
        {QVariant(false), "0"},           {map, "{'a' : 1'b' : {}}"},
        {QVariant(2.5), "(unhandled:6)"}, {QVariant(QString("x")), "(unhandled:10)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(result_text(each.answer), each.text);
    }
}

}  // namespace
}  // namespace qvx::qt5::viewer_scripts
