#pragma once
// Requests marshalled for a call. A long list of records among a request's fields has its records encoded in
// pieces on threads of their own and joined in order, so that a request of tens of thousands of records leaves
// the caller in about the time that a fraction of them take to encode, with the bytes bond::marshal() gives.

#include <bond/bond.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace qvx::rpc3 {

/// Records of a list from which each piece is worth a thread of its own: a few milliseconds of encoding.
inline constexpr std::size_t least_records_a_piece = 4096;
/// Pieces, and so threads, at most for one list.
inline constexpr std::size_t most_pieces = 4;

/// The pieces in which a list of `records` is encoded: a piece for each least_records_a_piece records, so a single
/// piece for fewer than twice that many, and never more than most_pieces or the processors.
std::size_t pieces_for(std::size_t records);

/// A list of records as the threads that encode its pieces see it: its length, and the function that writes the
/// records [begin, end) of it as Compact Binary list items. The list is handed over without its record type, so
/// that the threads and their memory are compiled once, in this library, rather than in every service's calls.
struct RecordList {
    const void* records;
    std::size_t size;
    void (*write)(const void* records, std::size_t begin, std::size_t end, bond::OutputBuffer& output);
};

/// Appends the records of `list` to `output` as Compact Binary list items, in `pieces` pieces: the first written
/// on this thread, the others on threads of their own. Throws what writing a record throws.
void write_records_in_pieces(bond::OutputBuffer& output, const RecordList& list, std::size_t pieces);

namespace detail {

/// Whether a field of type T is a list of records.
template <typename T>
constexpr bool is_record_list = false;
template <typename Record>
constexpr bool is_record_list<std::vector<Record>> = bond::record<Record>;

/// The type of the field `Field` of `Request`.
template <typename Field, typename Request>
using field_type = std::remove_cvref_t<decltype(std::declval<const Request&>().*Field::member)>;

/// Whether one of `Fields` of `Request` is a list of records.
template <typename Request, typename... Fields>
constexpr bool any_record_list(bond::field_list<Fields...>) {
    return (is_record_list<field_type<Fields, Request>> || ...);
}

/// Whether a request can be written in pieces: a record of no base record with a list of records among its fields.
template <typename Request>
constexpr bool may_have_long_list() {
    if constexpr (!bond::record<Request> || bond::has_base<Request>) {
        return false;
    } else {
        return any_record_list<Request>(typename Request::Schema::fields{});
    }
}

/// RecordList::write for a std::vector<Record>.
template <typename Record>
void write_records(const void* records, std::size_t begin, std::size_t end, bond::OutputBuffer& output) {
    const auto& list = *static_cast<const std::vector<Record>*>(records);
    bond::CompactBinaryWriter writer(output);
    for (std::size_t index = begin; index < end; ++index) {
        bond::write_value(writer, list[index]);
    }
}

/// Writes the field `Field` of `request`: in pieces where it is a list of records long enough, else as the record
/// writer writes it.
template <typename Field, typename Request>
void write_field_of_request(bond::OutputBuffer& output, const Request& request) {
    bond::CompactBinaryWriter writer(output);
    if constexpr (is_record_list<field_type<Field, Request>>) {
        using Record = typename field_type<Field, Request>::value_type;
        const std::vector<Record>& records = request.*Field::member;
        if (const std::size_t pieces = pieces_for(records.size()); pieces > 1) {
            writer.field_begin(bond::BT_LIST, Field::id);
            writer.list_begin(bond::wire_type<Record>(), static_cast<std::uint32_t>(records.size()));
            write_records_in_pieces(output, {&records, records.size(), &write_records<Record>}, pieces);
            return;
        }
    }
    bond::detail::write_field<Field>(writer, request);
}

/// Whether the field `Field` of `request` is a list of records long enough to be encoded in pieces.
template <typename Field, typename Request>
bool is_long_list(const Request& request) {
    if constexpr (is_record_list<field_type<Field, Request>>) {
        return pieces_for((request.*Field::member).size()) > 1;
    } else {
        return false;
    }
}

/// Whether one of `Fields` of `request` is a list of records long enough to be encoded in pieces.
template <typename Request, typename... Fields>
bool has_long_list(const Request& request, bond::field_list<Fields...>) {
    return (is_long_list<Fields>(request) || ...);
}

/// Writes each of `Fields` of `request` in turn, as write_field_of_request() writes it.
template <typename Request, typename... Fields>
void write_fields_of_request(bond::OutputBuffer& output, const Request& request, bond::field_list<Fields...>) {
    (write_field_of_request<Fields>(output, request), ...);
}

}  // namespace detail

/// As bond::marshal_into(room, request), the same bytes. The records of a long list among the fields of a request
/// (of no base record) are encoded in pieces: the first on the caller's thread, straight into `room`, the others on
/// threads of their own, then appended. Throws what encoding a record throws.
template <typename Request>
bond::blob marshal_request(std::shared_ptr<std::vector<std::uint8_t>>& room, const Request& request) {
    // Only a request that may carry a long list gets the field-by-field writer: the others compile to one writer.
    if constexpr (!detail::may_have_long_list<Request>()) {
        return bond::marshal_into(room, request);
    } else {
        using Fields = typename Request::Schema::fields;
        if (!detail::has_long_list(request, Fields{})) {
            return bond::marshal_into(room, request);
        }
        if (!bond::held_alone(room)) {
            room = std::make_shared<std::vector<std::uint8_t>>();
        }
        bond::OutputBuffer output(std::move(*room));
        bond::CompactBinaryWriter writer(output);
        writer.write_marshal_header();
        detail::write_fields_of_request(output, request, Fields{});
        writer.struct_end();
        const auto size = static_cast<std::uint32_t>(output.bytes().size());
        *room = output.take_room();
        return bond::blob(room, 0, size);
    }
}

}  // namespace qvx::rpc3
