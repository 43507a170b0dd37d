#pragma once
// Requests marshalled for a call. A long list of records among a request's fields has its records encoded in
// pieces on threads of their own and joined in order, so that a request of tens of thousands of records leaves
// the caller in about the time that a fraction of them take to encode, with the bytes bond::marshal() gives.

#include <bond/bond.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <thread>
#include <type_traits>
#include <vector>

namespace qvx::rpc3 {

/// Records of a list from which each piece is worth a thread of its own: a few milliseconds of encoding.
inline constexpr std::size_t least_records_a_piece = 4096;
/// Pieces, and so threads, at most for one list.
inline constexpr std::size_t most_pieces = 4;

/// The pieces in which a list of `records` is encoded: one below twice least_records_a_piece, at most most_pieces,
/// and never more than the processors.
inline std::size_t pieces_for(std::size_t records) {
    const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(records / least_records_a_piece, 1, std::min(most_pieces, processors));
}

namespace detail {

/// Whether a field of type T is a list of records.
template <typename T>
constexpr bool is_record_list = false;
template <typename Record>
constexpr bool is_record_list<std::vector<Record>> = bond::record<Record>;

/// The records as Compact Binary list items, one after the other, written into `room`.
template <typename Record>
std::span<const std::uint8_t> encode_records(std::span<const Record> records, std::vector<std::uint8_t>& room) {
    bond::OutputBuffer output(std::move(room));
    bond::CompactBinaryWriter writer(output);
    for (const Record& record : records) {
        bond::write_value(writer, record);
    }
    const std::size_t size = output.bytes().size();
    room = output.take_room();
    return {room.data(), size};
}

/// The memory in which this thread's calls encode the pieces of their lists but the first, kept from one call to
/// the next as the request's own.
inline std::vector<std::vector<std::uint8_t>>& piece_rooms() {
    thread_local std::vector<std::vector<std::uint8_t>> rooms(most_pieces - 1);
    return rooms;
}

/// Writes the list field `Field` of `request`, its records in `pieces` pieces: the first on this thread, the others
/// on threads of their own, appended in order.
template <typename Field, typename Request>
void write_list_in_pieces(bond::OutputBuffer& output, const Request& request, std::size_t pieces) {
    using Record = typename std::remove_cvref_t<decltype(request.*Field::member)>::value_type;
    const std::span<const Record> records(request.*Field::member);
    const std::size_t per_piece = (records.size() + pieces - 1) / pieces;
    std::vector<std::vector<std::uint8_t>>& rooms = piece_rooms();
    std::vector<std::future<std::span<const std::uint8_t>>> later;
    for (std::size_t piece = 1; piece < pieces; ++piece) {
        const std::size_t begin = std::min(records.size(), piece * per_piece);
        const auto piece_records = records.subspan(begin, std::min(per_piece, records.size() - begin));
        later.push_back(std::async(std::launch::async, [piece_records, &room = rooms[piece - 1]] {
            return encode_records(piece_records, room);
        }));
    }
    bond::CompactBinaryWriter writer(output);
    writer.field_begin(bond::BT_LIST, Field::id);
    writer.list_begin(bond::wire_type<Record>(), static_cast<std::uint32_t>(records.size()));
    for (const Record& record : records.first(std::min(per_piece, records.size()))) {
        bond::write_value(writer, record);
    }
    for (auto& piece : later) {
        const std::span<const std::uint8_t> bytes = piece.get();
        output.write(bytes.data(), bytes.size());
    }
}

/// Writes the field `Field` of `request`: in pieces where it is a list of records long enough, else as the record
/// writer writes it.
template <typename Field, typename Request>
void write_field_of_request(bond::OutputBuffer& output, const Request& request) {
    using Value = std::remove_cvref_t<decltype(request.*Field::member)>;
    if constexpr (is_record_list<Value>) {
        if (const std::size_t pieces = pieces_for((request.*Field::member).size()); pieces > 1) {
            write_list_in_pieces<Field>(output, request, pieces);
            return;
        }
    }
    bond::CompactBinaryWriter writer(output);
    bond::detail::write_field<Field>(writer, request);
}

/// Whether the field `Field` of `request` is a list of records long enough to be encoded in pieces.
template <typename Field, typename Request>
bool is_long_list(const Request& request) {
    if constexpr (is_record_list<std::remove_cvref_t<decltype(request.*Field::member)>>) {
        return pieces_for((request.*Field::member).size()) > 1;
    } else {
        return false;
    }
}

template <typename Request, typename... Fields>
bool has_long_list(const Request& request, bond::field_list<Fields...>) {
    return (is_long_list<Fields>(request) || ...);
}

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
    if constexpr (!bond::record<Request> || bond::has_base<Request>) {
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
