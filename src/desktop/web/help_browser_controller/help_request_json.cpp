/*
 * Turns help request records into JSON text by walking their fields. A visit_fields overload per
 * record type names the fields, and the write_value overloads pick the JSON form from a field's
 * static type, recursing into nested records and filled optional elements. One JsonWriter, made in
 * record_json, goes by reference through the whole walk and holds the text so far, so the order of
 * the visits is the order of the output.
 */
#include <qvx/help/help_request_json.h>

#include <ostream>
#include <string>

#include "json_writer.h"

namespace qvx::help {
namespace {

// Each record's fields in the order they are written, base fields first.

template <class Visitor>
void visit_fields(const RequestBase& record, Visitor&& visit) {
    visit("language_id", record.language_id);
}

template <class Visitor>
void visit_fields(const ManualLocation& record, Visitor&& visit) {
    visit("path", record.path);
    visit("product_id", record.product_id);
}

template <class Visitor>
void visit_fields(const OpenPdfRequest& record, Visitor&& visit) {
    // The cast selects the RequestBase overload. Passing the record with its own type would choose
    // this same overload again, without end.
    visit_fields(static_cast<const RequestBase&>(record), visit);
    visit("path_to_pdf", record.path_to_pdf);
    visit("destination", record.destination);
}

template <class Visitor>
void visit_fields(const OpenUrlRequest& record, Visitor&& visit) {
    visit_fields(static_cast<const RequestBase&>(record), visit);
    visit("url", record.url);
}

template <class Visitor>
void visit_fields(const OpenManualDocumentRequest& record, Visitor&& visit) {
    visit_fields(static_cast<const RequestBase&>(record), visit);
    visit("location", record.location);
    visit("module", record.module);
    visit("document", record.document);
    visit("anchor", record.anchor);
}

template <class Visitor>
void visit_fields(const OpenManualForCommandRequest& record, Visitor&& visit) {
    visit_fields(static_cast<const RequestBase&>(record), visit);
    visit("location", record.location);
    visit("module", record.module);
    visit("command", record.command);
    visit("anchor", record.anchor);
}

template <class Visitor>
void visit_fields(const OpenDocumentRequest& record, Visitor&& visit) {
    visit("open_pdf", record.open_pdf);
    visit("open_manual_document", record.open_manual_document);
    visit("open_manual_command", record.open_manual_command);
    visit("open_url", record.open_url);
    visit("bring_viewer_to_foreground", record.bring_viewer_to_foreground);
}

template <class Visitor>
void visit_fields(const HelpBrowserRpc& record, Visitor&& visit) {
    visit("open", record.open);
    visit("close_app", record.close_app);
}

// As plain functions, the string and bool overloads win over the record template, which would
// match these types just as well.
void write_value(JsonWriter& writer, const std::string& value) {
    writer.string_value(value);
}

void write_value(JsonWriter& writer, bool value) {
    writer.bool_value(value);
}

// Needed before the optional overload, whose call for the held record must find it:
// argument-dependent lookup searches qvx::help but not the unnamed namespace inside it.
template <class Record>
void write_value(JsonWriter& writer, const Record& record);

// More specialised than the record template, so it is preferred for optional fields.
template <class Record>
void write_value(JsonWriter& writer, const std::optional<Record>& element) {
    if (!element) {
        writer.null_value();
        return;
    }
    writer.begin_array();
    write_value(writer, *element);
    writer.end_array();
}

template <class Record>
void write_value(JsonWriter& writer, const Record& record) {
    writer.begin_object();
    // The generic lambda keeps each field's static type, so the overload is chosen at compile
    // time: bool for close_app, optional for open, record for location.
    visit_fields(record, [&writer](std::string_view name, const auto& value) {
        writer.key(name);
        write_value(writer, value);
    });
    writer.end_object();
}

template <class Record>
std::string record_json(const Record& record, bool pretty) {
    JsonWriter writer(pretty);
    write_value(writer, record);
    return writer.text();
}

}  // namespace

std::string to_json(const HelpBrowserRpc& message, bool pretty) {
    return record_json(message, pretty);
}

std::string to_json(const OpenDocumentRequest& request, bool pretty) {
    return record_json(request, pretty);
}

void write_json(std::ostream& stream, const OpenDocumentRequest& request, bool pretty) {
    const std::string text = to_json(request, pretty);
    // A width left on the stream would put fill characters before the object.
    stream.width(0);
    stream << text;
}

}  // namespace qvx::help
