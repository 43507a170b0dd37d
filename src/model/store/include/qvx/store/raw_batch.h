#pragma once
// A batch of records answered from the bytes their rows keep in `raw`: a long answer is then checked as it is read
// but neither gathered into records nor written again, and a client reads from it the records it would read from a
// batch of those records.
//
//     Statement select(database, "select raw from rebar where rev_id = ?");
//     select.bind(1, revision);
//     return qvx::store::raw_batch<Rebar>(select, qvx::rpc3::answer_room());

#include <bond/bond.h>

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "qvx/store/records.h"
#include "qvx/store/statement.h"

namespace qvx::store {

/// A check of raw_batch() that takes every record that decodes.
struct AnyRecord {
    template <typename Record>
    void operator()(const Record&) const {}
};

namespace detail {

// Whether `bytes` hold one record and nothing after it that a client reads, within the answer's levels, as
// from_blob() reads it alone. `check` is a record to decode into, kept from one call to the next for the memory
// of its fields.
template <typename Record>
bool reads_as_answered(std::span<const std::uint8_t> bytes, Record& check) {
    bond::InputBuffer input(bytes);
    bond::CompactBinaryReader reader(input);
    // A record of the answer is read within the batch's struct and its list.
    bond::CompactBinaryReader::Nesting batch(reader);
    bond::CompactBinaryReader::Nesting list(reader);
    try {
        bond::read_record(reader, check);
    } catch (const bond::Exception&) {
        return false;
    }
    return input.remaining() == 0;
}

// Appends the record of `bytes`, as from_blob() reads it (and throws for bytes that do not decode or run on after
// the record's end), to `records` in the form a list of records takes: the bytes themselves where a client reads
// them so, the record written anew where it nests too deep to be read within the answer (the fields its reader
// skips are then left out). `verify` is given the record read, and throws to refuse it.
template <typename Record, typename Verify>
void append_raw(bond::OutputBuffer& records, std::span<const std::uint8_t> bytes, Record& check, Verify& verify) {
    if constexpr (!std::is_same_v<Verify, AnyRecord>) {
        check = Record{};  // read whole, not over the fields of the record before
    }
    if (reads_as_answered(bytes, check)) {
        verify(check);
        records.write(bytes.data(), bytes.size());
        return;
    }
    const Record record = from_blob<Record>(bytes);
    verify(record);
    bond::CompactBinary::Writer writer(records);
    bond::write_record(writer, record);
}

}  // namespace detail

/// The marshalled `quorvex::Batch<Record>` (Compact Binary) of the records in the first column of the rows
/// `select` gives, in their order, written into `room` as bond::marshal_into() writes. Throws what from_blob()
/// throws for a record whose bytes do not decode or run on after its end, what `verify` throws, called with each
/// record and before the next step of `select`, and DatabaseError when a step fails.
template <typename Record, typename Verify = AnyRecord>
bond::blob raw_batch(Statement& select, std::shared_ptr<std::vector<std::uint8_t>>& room, Verify verify = {}) {
    bond::OutputBuffer records;
    std::uint32_t count = 0;
    Record check{};
    while (select.step()) {
        detail::append_raw(records, select.blob(0), check, verify);
        ++count;
    }
    if (!bond::held_alone(room)) {
        room = std::make_shared<std::vector<std::uint8_t>>();
    }
    bond::OutputBuffer output(std::move(*room));
    bond::CompactBinary::Writer writer(output);
    writer.write_marshal_header();
    // As the batch's writer does, an empty list is left out.
    if (count > 0) {
        writer.field_begin(bond::BT_LIST, 0);
        writer.list_begin(bond::BT_STRUCT, count);
        output.write(records.bytes().data(), records.bytes().size());
    }
    writer.struct_end();
    const auto size = static_cast<std::uint32_t>(output.bytes().size());
    *room = output.take_room();
    return bond::blob(room, 0, size);
}

}  // namespace qvx::store
