/*
 * Writes records as JSON text and parses JSON text into a tree that can be walked. The writer
 * turns each call straight into a RapidJSON event, so its begin and end calls must pair up and
 * nest properly. JsonDocument parses the whole text at once, sending numbers through ExactNumbers,
 * then checks the nesting depth and hands out JsonNode objects. A node is just a pointer into the
 * document's tree and must not outlive the document.
 */
#include "bond/protocol/simple_json.h"

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

namespace bond {

struct SimpleJsonWriter::Impl {
    // Must stay ahead of writer: it is constructed first, and the writer keeps its address. For
    // the same reason an Impl must not be moved once built.
    rapidjson::StringBuffer buffer;
    std::variant<rapidjson::Writer<rapidjson::StringBuffer>, rapidjson::PrettyWriter<rapidjson::StringBuffer>> writer;

    explicit Impl(const JsonOptions& options) : writer(std::in_place_index<0>, buffer) {
        if (options.pretty) {
            // Replaces the compact writer made above, which has not written anything yet, so the
            // buffer is still empty.
            auto& pretty = writer.emplace<1>(buffer);
            pretty.SetIndent(' ', static_cast<unsigned>(options.indent));
        }
    }

    template <typename F>
    void call(F&& f) {
        // The callable is compiled for both writer types, so it may use only what Writer and
        // PrettyWriter share.
        std::visit(f, writer);
    }
};

SimpleJsonWriter::SimpleJsonWriter(JsonOptions options) : options_(options), impl_(std::make_unique<Impl>(options_)) {}

// Defined here because unique_ptr can delete Impl only where the type is complete.
SimpleJsonWriter::~SimpleJsonWriter() = default;

void SimpleJsonWriter::struct_begin(const Metadata&) {
    impl_->call([](auto& w) { w.StartObject(); });
}

void SimpleJsonWriter::struct_end() {
    impl_->call([](auto& w) { w.EndObject(); });
}

// Fields are identified by name alone; the id and the type do not appear in the JSON.
void SimpleJsonWriter::field_begin(BondDataType, uint16_t, const Metadata& metadata) {
    impl_->call([&](auto& w) { w.Key(metadata.name.data(), static_cast<rapidjson::SizeType>(metadata.name.size())); });
}

void SimpleJsonWriter::list_begin(BondDataType, uint32_t) {
    impl_->call([](auto& w) { w.StartArray(); });
}

void SimpleJsonWriter::list_end() {
    impl_->call([](auto& w) { w.EndArray(); });
}

// A map becomes one flat array with keys and values in turn, so 1 to "a" and 2 to "b" gives
// [1,"a",2,"b"]. An object would allow only strings as keys.
void SimpleJsonWriter::map_begin(BondDataType, BondDataType, uint32_t) {
    list_begin(BT_LIST, 0);
}

void SimpleJsonWriter::map_end() {
    list_end();
}

// An empty nullable is null and a filled one an array of one item, so 5 is written as [5]. This
// keeps a nullable that holds an empty nullable, [null], apart from null itself. nullable_end must
// get the same has_value, or the array is left open.
void SimpleJsonWriter::nullable_begin(BondDataType, bool has_value) {
    if (has_value) {
        list_begin(BT_LIST, 1);
    } else {
        impl_->call([](auto& w) { w.Null(); });
    }
}

void SimpleJsonWriter::nullable_end(bool has_value) {
    if (has_value) {
        list_end();
    }
}

void SimpleJsonWriter::write_blob(const blob& bytes) {
    list_begin(BT_INT8, bytes.size());
    for (const uint8_t byte : bytes) {
        // Bytes are written as signed numbers, so 0xFF appears as -1 and 0x7F as 127.
        write_int(static_cast<int8_t>(byte));
    }
    list_end();
}

void SimpleJsonWriter::write(bool value) {
    impl_->call([&](auto& w) { w.Bool(value); });
}

void SimpleJsonWriter::write(double value) {
    if (std::isfinite(value)) {
        impl_->call([&](auto& w) { w.Double(value); });
        return;
    }
    // JSON has no form for these; the reader takes these words back, so that no value is lost.
    const std::string_view word = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    // RawValue puts the word in without quotes. Double would refuse a value that is not finite
    // under the default write flags and write nothing.
    impl_->call([&](auto& w) {
        w.RawValue(word.data(), static_cast<rapidjson::SizeType>(word.size()), rapidjson::kNumberType);
    });
}

void SimpleJsonWriter::write(const std::string& value) {
    impl_->call([&](auto& w) { w.String(value.data(), static_cast<rapidjson::SizeType>(value.size())); });
}

void SimpleJsonWriter::write(const std::u16string& value) {
    write(utf16_to_utf8(value));
}

void SimpleJsonWriter::write_int(int64_t value) {
    impl_->call([&](auto& w) { w.Int64(value); });
}

void SimpleJsonWriter::write_uint(uint64_t value) {
    impl_->call([&](auto& w) { w.Uint64(value); });
}

// Copies what has been written so far; it is a complete JSON text only after the outermost struct
// has ended.
std::string SimpleJsonWriter::text() const {
    return std::string(impl_->buffer.GetString(), impl_->buffer.GetSize());
}

// Reading -----------------------------------------------------------------------------------------

namespace {

const rapidjson::Value& value_of(const void* node) {
    return *static_cast<const rapidjson::Value*>(node);
}

// Arrays and objects nest at most as deep as records and containers do in the binary formats.
void check_depth(const rapidjson::Value& root) {
    // An explicit list takes the place of recursion, so deeply nested text cannot exhaust the call
    // stack before it is refused. The root counts as depth 1.
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->IsArray() && !value->IsObject()) {
            continue;
        }
        // Only arrays and objects get this far, so a plain number inside the deepest allowed array
        // is no violation.
        if (depth > max_nesting_depth) {
            throw CoreException("JSON arrays and objects nest deeper than 64 levels");
        }
        if (value->IsArray()) {
            for (const auto& item : value->GetArray()) {
                pending.emplace_back(&item, depth + 1);
            }
        } else {
            for (const auto& member : value->GetObject()) {
                pending.emplace_back(&member.value, depth + 1);
            }
        }
    }
}

// Hands the parser's events to a document, turning the text of each number into an integer where it
// is one and otherwise into the nearest double, exactly: RapidJSON's own conversion can miss it by a
// unit, so that a written number would not read back as itself.
class ExactNumbers {
  public:
    explicit ExactNumbers(rapidjson::Document& document) : document_(document) {}

    // These events pass through unchanged. Number texts arrive at RawNumber instead, because the
    // document is parsed with kParseNumbersAsStringsFlag.
    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(int64_t value) { return document_.Int64(value); }
    bool Uint64(uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType items) { return document_.EndArray(items); }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        // Without these characters the JSON grammar leaves an optional minus and digits. So 12
        // becomes an int64_t, 18446744073709551615 overflows that and becomes a uint64_t, and one
        // more than that fits neither and falls through to double. 1.0 stays a double, and n and i
        // catch NaN and Infinity.
        if (std::string_view(text, length).find_first_of(".eEnNiI") == std::string_view::npos) {
            int64_t signed_value = 0;
            if (std::from_chars(text, end, signed_value).ec == std::errc()) {
                return document_.Int64(signed_value);
            }
            uint64_t unsigned_value = 0;
            if (std::from_chars(text, end, unsigned_value).ec == std::errc()) {
                return document_.Uint64(unsigned_value);
            }
        }
        double value = 0;
        const auto [stop, error] = std::from_chars(text, end, value);
        if (error != std::errc() || stop != end) {
            fault = "the number " + std::string(text, length) + " does not fit a double";
            // Returning false makes the parser stop with a general termination error; fault keeps
            // the real reason for the exception text.
            return false;
        }
        return document_.Double(value);
    }

    std::string fault;

  private:
    rapidjson::Document& document_;
};

}  // namespace

struct JsonDocument::Impl {
    rapidjson::Document document;
};

JsonDocument::JsonDocument(std::string_view text) : impl_(std::make_unique<Impl>()) {
    // The memory stream reports its end as a NUL, so one inside the text would pass for the end
    // and hide whatever follows it.
    if (text.find('\0') != std::string_view::npos) {
        throw CoreException("JSON text holds a NUL character at offset " + std::to_string(text.find('\0')));
    }
    // The iterative parser does not recurse on nested input, the second flag accepts the words
    // written for values that are not finite, and the third sends numbers to RawNumber as text.
    constexpr unsigned flags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::MemoryStream memory(text.data(), text.size());
    // This stream steps over a UTF-8 byte order mark at the start of the text.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    std::string fault;
    auto parse = [&](rapidjson::Document& document) {
        ExactNumbers handler(document);
        result = reader.Parse<flags>(input, handler);
        // Copied out because the handler dies with this call, while the message is built after
        // Populate returns.
        fault = handler.fault;
        return !result.IsError();
    };
    impl_->document.Populate(parse);
    if (result.IsError()) {
        const std::string reason = fault.empty() ? std::string(rapidjson::GetParseError_En(result.Code())) : fault;
        throw CoreException("JSON parser error: " + reason + " at offset " + std::to_string(result.Offset()));
    }
    // Has to follow the parse, since the iterative parser sets no depth limit of its own.
    check_depth(impl_->document);
}

JsonDocument::~JsonDocument() = default;

JsonNode JsonDocument::root() const {
    return JsonNode(&impl_->document);
}

JsonNode::Kind JsonNode::kind() const {
    const auto& value = value_of(value_);
    if (value.IsNull()) {
        return Kind::null;
    }
    if (value.IsBool()) {
        return Kind::boolean;
    }
    if (value.IsNumber()) {
        return Kind::number;
    }
    if (value.IsString()) {
        return Kind::string;
    }
    // A RapidJSON value has one of six kinds; with four ruled out, what is not an array is an
    // object.
    return value.IsArray() ? Kind::array : Kind::object;
}

bool JsonNode::as_bool() const {
    // The kind must be checked first: RapidJSON guards its typed getters by assertion, not by an
    // exception. The same holds for the other accessors that return a value directly.
    return value_of(value_).GetBool();
}

// On false, number is left untouched. Text such as 1.0 was stored as a double and is refused here,
// as is 2^63, which get_uint64 accepts. A number like 5 satisfies both functions.
bool JsonNode::get_int64(int64_t& number) const {
    const auto& value = value_of(value_);
    if (!value.IsInt64()) {
        return false;
    }
    number = value.GetInt64();
    return true;
}

bool JsonNode::get_uint64(uint64_t& number) const {
    const auto& value = value_of(value_);
    if (!value.IsUint64()) {
        return false;
    }
    number = value.GetUint64();
    return true;
}

double JsonNode::as_double() const {
    // Integers are converted too, and those beyond 2^53 may be rounded.
    return value_of(value_).GetDouble();
}

std::string JsonNode::as_string() const {
    const auto& value = value_of(value_);
    return std::string(value.GetString(), value.GetStringLength());
}

uint32_t JsonNode::size() const {
    return value_of(value_).Size();
}

JsonNode JsonNode::item(uint32_t index) const {
    return JsonNode(&value_of(value_)[index]);
}

uint32_t JsonNode::member_count() const {
    return value_of(value_).MemberCount();
}

std::string_view JsonNode::member_name(uint32_t index) const {
    // The index must be below member_count(). Members keep the order of the text, and repeated
    // names stay as separate members. The returned view points into the document.
    const auto& name = (value_of(value_).MemberBegin() + index)->name;
    return {name.GetString(), name.GetStringLength()};
}

JsonNode JsonNode::member_value(uint32_t index) const {
    return JsonNode(&(value_of(value_).MemberBegin() + index)->value);
}

namespace detail {

void json_kind_error(std::string_view expected, const std::string& where) {
    throw CoreException("JSON value of '" + where + "' is not " + std::string(expected));
}

}  // namespace detail

}  // namespace bond
