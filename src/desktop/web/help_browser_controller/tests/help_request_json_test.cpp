#include <gtest/gtest.h>
#include <qvx/help/help_request_json.h>

#include <iomanip>
#include <sstream>

namespace qvx::help {
namespace {

OpenDocumentRequest pdf_request(const OpenPdfRequest& pdf) {
    OpenDocumentRequest request;
    request.open_pdf = pdf;
    return request;
}

OpenDocumentRequest manual_pdf_request() {
    OpenPdfRequest pdf;
    pdf.path_to_pdf = "C:\\Docs\\Manual.pdf";
    pdf.destination = "chapter_2";
    return pdf_request(pdf);
}

HelpBrowserRpc message(std::optional<OpenDocumentRequest> open, bool close_app) {
    HelpBrowserRpc rpc;
    rpc.open = std::move(open);
    rpc.close_app = close_app;
    return rpc;
}

TEST(HelpRequestJson, WritesTheCompactMessages) {
    struct Case {
        const char* what;
        HelpBrowserRpc message;
        std::string expected;
    };
    const Case cases[] = {
        {"open a PDF", message(manual_pdf_request(), false),
         R"({"open":[{"open_pdf":[{"language_id":"en","path_to_pdf":"C:\\Docs\\Manual.pdf","destination":"chapter_2"}],)"
         R"("open_manual_document":null,"open_manual_command":null,"open_url":null,"bring_viewer_to_foreground":true}],)"
         R"("close_app":false})"},
        {"close", message(std::nullopt, true), R"({"open":null,"close_app":true})"},
        {"defaults", HelpBrowserRpc{}, R"({"open":null,"close_app":false})"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(to_json(each.message, false), each.expected);
    }
    EXPECT_EQ(to_json(message(std::nullopt, true), false).size(), 30u);
}

TEST(HelpRequestJson, IndentsTheRequestFileWithACommaAndBlankBeforeEachBreak) {
    const std::string expected =
        "{\n"
        "    \"open_pdf\": [{\n"
        "            \"language_id\": \"en\", \n"
        "            \"path_to_pdf\": \"C:\\\\Docs\\\\Manual.pdf\", \n"
        "            \"destination\": \"chapter_2\"\n"
        "        }\n"
        "    ], \n"
        "    \"open_manual_document\": null, \n"
        "    \"open_manual_command\": null, \n"
        "    \"open_url\": null, \n"
        "    \"bring_viewer_to_foreground\": true\n"
        "}";
    std::ostringstream stream;
    write_json(stream, manual_pdf_request(), true);
    EXPECT_EQ(stream.str(), expected);
    // A width left on the stream padded the object with fill before its brace.
    std::ostringstream padded;
    padded << std::setw(2000) << std::setfill('*');
    write_json(padded, manual_pdf_request(), true);
    EXPECT_EQ(padded.str(), expected);
}

TEST(HelpRequestJson, WritesEveryFieldOfDefaultRecords) {
    EXPECT_EQ(to_json(OpenDocumentRequest{}, false),
              R"({"open_pdf":null,"open_manual_document":null,"open_manual_command":null,"open_url":null,)"
              R"("bring_viewer_to_foreground":true})");

    OpenDocumentRequest manuals;
    manuals.open_manual_document.emplace();
    manuals.open_manual_command.emplace();
    EXPECT_EQ(to_json(manuals, false),
              R"({"open_pdf":null,"open_manual_document":[{"language_id":"en","location":{"path":"","product_id":""},)"
              R"("module":"","document":"index","anchor":""}],"open_manual_command":[{"language_id":"en",)"
              R"("location":{"path":"","product_id":""},"module":"","command":"","anchor":""}],"open_url":null,)"
              R"("bring_viewer_to_foreground":true})");
}

TEST(HelpRequestJson, IndentsNestedRecordsAsObjects) {
    OpenManualDocumentRequest manual;
    manual.location.path = "/manuals";
    OpenDocumentRequest request;
    request.open_manual_document = manual;
    const std::string text = to_json(request, true);
    EXPECT_NE(text.find("            \"location\": {\n"
                        "                \"path\": \"/manuals\", \n"
                        "                \"product_id\": \"\"\n"
                        "            }, \n"
                        "            \"module\": \"\", \n"),
              std::string::npos)
        << text;
}

TEST(HelpRequestJson, EscapesOnlyQuotesBackslashesAndControlBytes) {
    struct Case {
        std::string destination;
        std::string written;
    };
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b/c", R"("a\\b/c")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001F")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"Stütze \xE2\x82\xAC", "\"Stütze \xE2\x82\xAC\""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.written);
        OpenPdfRequest pdf;
        pdf.destination = each.destination;
        const std::string text = to_json(pdf_request(pdf), false);
        EXPECT_NE(text.find("\"destination\":" + each.written + "}"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace qvx::help
