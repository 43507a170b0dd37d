#include "qvx/rpc3/request_encoding.h"

#include <algorithm>
#include <future>
#include <span>
#include <thread>

namespace qvx::rpc3 {
namespace {

/// The memory in which the other threads encode the pieces of this thread's lists, all but the first: one buffer a
/// piece, kept for this thread's next call as the memory of the request itself is.
std::vector<std::vector<std::uint8_t>>& piece_rooms() {
    thread_local std::vector<std::vector<std::uint8_t>> rooms(most_pieces - 1);
    return rooms;
}

/// The records [begin, end) of `list` as list items, written into `room`.
std::span<const std::uint8_t> encode_records(const RecordList& list, std::size_t begin, std::size_t end,
                                             std::vector<std::uint8_t>& room) {
    bond::OutputBuffer output(std::move(room));
    list.write(list.records, begin, end, output);
    const std::size_t size = output.bytes().size();
    room = output.take_room();
    return {room.data(), size};
}

}  // namespace

std::size_t pieces_for(std::size_t records) {
    const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(records / least_records_a_piece, 1, std::min(most_pieces, processors));
}

void write_records_in_pieces(bond::OutputBuffer& output, const RecordList& list, std::size_t pieces) {
    const std::size_t per_piece = (list.size + pieces - 1) / pieces;
    std::vector<std::vector<std::uint8_t>>& rooms = piece_rooms();
    std::vector<std::future<std::span<const std::uint8_t>>> other_pieces;
    for (std::size_t piece = 1; piece < pieces; ++piece) {
        const std::size_t begin = std::min(list.size, piece * per_piece);
        const std::size_t end = std::min(list.size, begin + per_piece);
        other_pieces.push_back(std::async(std::launch::async, [&list, begin, end, &room = rooms[piece - 1]] {
            return encode_records(list, begin, end, room);
        }));
    }
    list.write(list.records, 0, std::min(per_piece, list.size), output);
    for (auto& piece : other_pieces) {
        const std::span<const std::uint8_t> bytes = piece.get();
        output.write(bytes.data(), bytes.size());
    }
}

}  // namespace qvx::rpc3
