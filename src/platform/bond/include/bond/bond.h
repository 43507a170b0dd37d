#pragma once

// Serialising generated records, in one include:
//
//     bond::blob bytes = bond::serialize(rebar);                      // bare Compact Binary
//     auto copy = bond::deserialize<Rebar>(bytes);
//     bond::blob framed = bond::marshal<bond::FastBinary>(rebar);     // with the protocol header
//     auto again = bond::unmarshal<Rebar>(framed);                    // either binary protocol
//     std::string json = bond::to_json(rebar, {.pretty = true});
//     auto parsed = bond::from_json<Rebar>(json);
//
// Readers throw StreamException on input that ends early and CoreException on damaged input.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bond/core/blob.h"
#include "bond/core/bond_types.h"
#include "bond/core/dynamic.h"
#include "bond/core/exception.h"
#include "bond/core/reflection.h"
#include "bond/core/runtime_schema.h"
#include "bond/core/serialize.h"
#include "bond/protocol/binary_reader.h"
#include "bond/protocol/binary_writer.h"
#include "bond/protocol/simple_json.h"
#include "bond/stream/input_buffer.h"
#include "bond/stream/output_buffer.h"

namespace bond {

struct CompactBinary {
    using Writer = CompactBinaryWriter;
    using Reader = CompactBinaryReader;
};

struct FastBinary {
    using Writer = FastBinaryWriter;
    using Reader = FastBinaryReader;
};

/// The record as a bare struct, without the protocol header.
template <typename Protocol = CompactBinary, typename T>
blob serialize(const T& record) {
    OutputBuffer output;
    typename Protocol::Writer writer(output);
    write_record(writer, record);
    return output.take_blob();
}

/// The record behind the protocol header: the protocol and the version, two bytes each.
template <typename Protocol = CompactBinary, typename T>
blob marshal(const T& record) {
    OutputBuffer output;
    typename Protocol::Writer writer(output);
    writer.write_marshal_header();
    write_record(writer, record);
    return output.take_blob();
}

/// As marshal(), written into the memory of `room` unless something else still holds it. The blob shares
/// `room`: once it is gone, the next message written there finds the memory that a long one grew to.
template <typename Protocol = CompactBinary, typename T>
blob marshal_into(std::shared_ptr<std::vector<uint8_t>>& room, const T& record) {
    if (!held_alone(room)) {
        room = std::make_shared<std::vector<uint8_t>>();
    }
    OutputBuffer output(std::move(*room));
    typename Protocol::Writer writer(output);
    writer.write_marshal_header();
    write_record(writer, record);
    const auto size = static_cast<uint32_t>(output.bytes().size());
    *room = output.take_room();
    return blob(room, 0, size);
}

/// Reads a bare struct into `record`; fields the input lacks keep their value.
template <typename Protocol = CompactBinary, typename T>
void deserialize(InputBuffer input, T& record) {
    typename Protocol::Reader reader(input);
    read_record(reader, record);
}

template <typename T, typename Protocol = CompactBinary>
T deserialize(InputBuffer input) {
    T record{};
    deserialize<Protocol>(input, record);
    return record;
}

/// The protocol of a marshalled record, read from its header; throws CoreException for a protocol
/// or version that is not Compact or Fast Binary version 1.
ProtocolType read_marshal_header(InputBuffer& input);

/// Reads a marshalled record in either binary protocol.
template <typename T>
void unmarshal(InputBuffer input, T& record) {
    if (read_marshal_header(input) == COMPACT_PROTOCOL) {
        CompactBinaryReader reader(input);
        read_record(reader, record);
    } else {
        FastBinaryReader reader(input);
        read_record(reader, record);
    }
}

template <typename T>
T unmarshal(InputBuffer input) {
    T record{};
    unmarshal(input, record);
    return record;
}

template <typename T>
std::string to_json(const T& record, JsonOptions options = {}) {
    SimpleJsonWriter writer(options);
    write_record(writer, record);
    return writer.text();
}

/// Reads a record from Simple JSON; members the text lacks keep their value.
template <typename T>
void from_json(std::string_view text, T& record) {
    const JsonDocument document(text);
    read_json_record(document.root(), record);
}

template <typename T>
T from_json(std::string_view text) {
    T record{};
    from_json(text, record);
    return record;
}

}  // namespace bond
