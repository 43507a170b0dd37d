#include "viewer_scripts.h"

namespace qvx::qt5::viewer_scripts {

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (const char character : text) {
        switch (character) {
            case '\\':
                result += "\\\\";
                break;
            case '"':
                result += "\\\"";
                break;
            case '\r':
                result += "\\r";
                break;
            case '\n':
                result += "\\n";
                break;
            default:
                result += character;
                break;
        }
    }
    return result + "\"";
}

std::string open(std::string_view document_url) {
    // A document that fails to open also ends the wait, so that later commands still run.
    return "g_is_ready = false;PDFViewerApplication.open(" + quoted(document_url) +
           ").then(() => { g_is_ready = true; }, () => { g_is_ready = true; });";
}

std::string page(int page) {
    return "PDFViewerApplication.page = " + std::to_string(page) + ";";
}

std::string destination(std::string_view destination) {
    return "PDFViewerApplication.pdfLinkService.goToDestination(" + quoted(destination) + ");";
}

std::string last_page() {
    return "PDFViewerApplication.page = PDFViewerApplication.pagesCount;";
}

std::string next_page() {
    return "PDFViewerApplication.page = PDFViewerApplication.page + 1;";
}

std::string previous_page() {
    return "PDFViewerApplication.page = PDFViewerApplication.page - 1;";
}

std::string ready_check() {
    return "(g_is_ready)";
}

std::string viewer_options() {
    // The options must be set when the viewer announces itself, before it reads them; any later and the
    // sample document has been asked for and fonts may have been compiled with eval.
    return "document.addEventListener(\"webviewerloaded\", () => {"
           " PDFViewerApplicationOptions.set(\"defaultUrl\", \"\");"
           " PDFViewerApplicationOptions.set(\"isEvalSupported\", false);"
           " });";
}

std::string result_text(const QVariant& answer) {
    if (!answer.isValid()) {
        return "(null/invalid)";
    }
    if (answer.userType() == QMetaType::Bool) {
        return answer.toBool() ? "1" : "0";
    }
    if (answer.userType() == QMetaType::QVariantMap) {
        std::string text = "{";
        const QVariantMap map = answer.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
            text += "'" + entry.key().toStdString() + "' : " + result_text(entry.value());
        }
        return text + "}";
    }
    return "(unhandled:" + std::to_string(answer.userType()) + ")";
}

}  // namespace qvx::qt5::viewer_scripts
