#pragma once
// The records of a help request, as the help program receives them.
//
// They are plain values. An optional element is either empty or holds one record. Every field has the
// default shown, and every field is always written (see help_request_json.h), in the order declared here,
// base fields first.

#include <optional>
#include <string>
#include <string_view>

namespace qvx::help {

/// What every kind of request has.
struct RequestBase {
    static constexpr std::string_view schema_name = "RequestBase";
    static constexpr std::string_view qualified_name = "qvx.help.RequestBase";

    /// Language of the content to show.
    std::string language_id = "en";
};

/// Where a manual lies.
struct ManualLocation {
    static constexpr std::string_view schema_name = "ManualLocation";
    static constexpr std::string_view qualified_name = "qvx.help.ManualLocation";

    std::string path;
    std::string product_id;
};

/// Show a PDF file, at a place inside it.
struct OpenPdfRequest : RequestBase {
    static constexpr std::string_view schema_name = "OpenPdfRequest";
    static constexpr std::string_view qualified_name = "qvx.help.OpenPdfRequest";

    /// The file's full path, UTF-8.
    std::string path_to_pdf;
    /// A place inside the PDF, passed to the help program unchanged.
    std::string destination;
};

/// Show an address.
struct OpenUrlRequest : RequestBase {
    static constexpr std::string_view schema_name = "OpenUrlRequest";
    static constexpr std::string_view qualified_name = "qvx.help.OpenUrlRequest";

    std::string url;
};

/// Show a document of a manual.
struct OpenManualDocumentRequest : RequestBase {
    static constexpr std::string_view schema_name = "OpenManualDocumentRequest";
    static constexpr std::string_view qualified_name = "qvx.help.OpenManualDocumentRequest";

    ManualLocation location;
    std::string module;
    std::string document = "index";
    std::string anchor;
};

/// Show the manual page of a command.
struct OpenManualForCommandRequest : RequestBase {
    static constexpr std::string_view schema_name = "OpenManualForCommandRequest";
    static constexpr std::string_view qualified_name = "qvx.help.OpenManualForCommandRequest";

    ManualLocation location;
    std::string module;
    std::string command;
    std::string anchor;
};

/// One request to the help program. The controller's own calls fill exactly one of the four elements;
/// a caller that builds its own request may fill any of them.
struct OpenDocumentRequest {
    static constexpr std::string_view schema_name = "OpenDocumentRequest";
    static constexpr std::string_view qualified_name = "qvx.help.OpenDocumentRequest";

    std::optional<OpenPdfRequest> open_pdf;
    std::optional<OpenManualDocumentRequest> open_manual_document;
    std::optional<OpenManualForCommandRequest> open_manual_command;
    std::optional<OpenUrlRequest> open_url;
    /// Whether the help window is to come to the front.
    bool bring_viewer_to_foreground = true;
};

/// The message sent to a running help program: something to show, or a request to close.
struct HelpBrowserRpc {
    static constexpr std::string_view schema_name = "HelpBrowserRpc";
    static constexpr std::string_view qualified_name = "qvx.help.HelpBrowserRpc";

    std::optional<OpenDocumentRequest> open;
    bool close_app = false;
};

}  // namespace qvx::help
