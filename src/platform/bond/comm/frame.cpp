/*
 * Encodes frames into byte vectors and cuts a received stream back into frames without copying
 * their contents. A caller fills the span from prepare() or prepare_read(), reports what came with
 * commit(), then calls next() until it returns nothing. The framelets handed out are views into
 * the reader's buffer, so their bytes are released only when the following prepare() or next()
 * runs compact(). A blob from share() keeps the old buffer alive, and the reader then carries its
 * remaining bytes over to a new one.
 */
#include "frame.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace bond::comm::epoxy {
namespace {

constexpr std::size_t count_bytes = 2;
constexpr std::size_t framelet_head_bytes = 6;

// Lowest byte first: 0x4743 in two bytes goes out as 43 47. Bits beyond the given width are
// dropped, so a value must fit it.
void put_le(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Each byte is widened before the shift. As a plain int, a byte of 0x80 or more shifted by 24
// would turn negative and fill the upper half of the result with ones.
std::uint64_t get_le(const std::uint8_t* data, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{data[i]} << (8 * i);
    return value;
}

void put_framelet_head(std::vector<std::uint8_t>& out, FrameletType type, std::size_t size) {
    put_le(out, static_cast<std::uint16_t>(type), 2);
    put_le(out, size, 4);
}

std::size_t bytes_of(std::initializer_list<Framelet> framelets) {
    std::size_t size = count_bytes;
    for (const Framelet& framelet : framelets)
        size += framelet_head_bytes + framelet.content.size();
    return size;
}

void put_framelets(std::vector<std::uint8_t>& out, std::initializer_list<Framelet> framelets) {
    for (const Framelet& framelet : framelets) {
        put_framelet_head(out, framelet.type, framelet.content.size());
        out.insert(out.end(), framelet.content.begin(), framelet.content.end());
    }
}

}  // namespace

std::vector<std::uint8_t> encode_frame(std::initializer_list<Framelet> framelets) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes_of(framelets));
    put_le(out, framelets.size(), 2);
    put_framelets(out, framelets);
    return out;
}

std::vector<std::uint8_t> encode_frame_head(std::initializer_list<Framelet> framelets, FrameletType last,
                                            std::size_t last_size) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes_of(framelets) + framelet_head_bytes);
    // The last framelet is counted although only its head is written, so the frame is complete
    // only after exactly last_size more bytes.
    put_le(out, framelets.size() + 1, 2);
    put_framelets(out, framelets);
    put_framelet_head(out, last, last_size);
    return out;
}

std::span<std::uint8_t> FrameReader::prepare(std::size_t size) {
    compact();
    std::vector<std::uint8_t>& buffer = *buffer_;
    if (buffer.size() < end_ + size)
        buffer.resize(end_ + size);
    return {buffer.data() + end_, size};
}

std::span<std::uint8_t> FrameReader::prepare_read() {
    const std::size_t arrived = end_ - begin_ - consumed_;
    // With 1 MiB arrived and 10 MiB lacking this asks for 1 MiB. With 10 KiB lacking the 64 KiB
    // floor applies, and the read may take in the start of the following frame.
    return prepare(std::max(receive_chunk, std::min(lacking_, arrived)));
}

void FrameReader::commit(std::size_t received) {
    end_ += received;
    lacking_ -= std::min(lacking_, received);
}

void FrameReader::compact() {
    begin_ += std::exchange(consumed_, 0);
    if (!bond::held_alone(buffer_)) {
        leave_shared_buffer();
    } else if (begin_ == end_) {
        begin_ = end_ = 0;
    } else if (begin_ > 0 && begin_ >= buffer_->size() / 2) {
        // Waiting until begin_ has passed half the buffer spares a move for every small frame. In
        // a buffer of 100 bytes with 60 to 80 in use, 20 bytes move to the front and end_ becomes
        // 20.
        std::memmove(buffer_->data(), buffer_->data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
}

// A blob still views the buffer, so the bytes not yet handed out move to a buffer of their own: the
// buffer is written again only once nothing else holds it.
void FrameReader::leave_shared_buffer() {
    auto own = std::make_shared<std::vector<std::uint8_t>>(buffer_->begin() + static_cast<std::ptrdiff_t>(begin_),
                                                           buffer_->begin() + static_cast<std::ptrdiff_t>(end_));
    buffer_ = std::move(own);
    end_ -= begin_;
    begin_ = 0;
}

bond::blob FrameReader::share(std::span<const std::uint8_t> content) const {
    const auto offset = static_cast<std::uint32_t>(content.data() - buffer_->data());
    return bond::blob(buffer_, offset, static_cast<std::uint32_t>(content.size()));
}

std::optional<Frame> FrameReader::next() {
    compact();
    // Taken after compact(), which may move the bytes or replace the buffer.
    const std::uint8_t* const data = buffer_->data() + begin_;
    const std::size_t available = end_ - begin_;
    if (available < count_bytes)
        return std::nullopt;
    const std::size_t count = get_le(data, 2);
    if (count == 0)
        throw ProtocolViolation(ProtocolErrorCode::malformed_data, "frame without framelets");
    if (count > max_framelets)
        throw ProtocolViolation(ProtocolErrorCode::limit_exceeded, "too many framelets");

    // Only the heads of the framelets are looked at until the whole frame has arrived.
    std::uint64_t offset = count_bytes;
    for (std::size_t i = 0; i < count; ++i) {
        if (available < offset + framelet_head_bytes)
            return std::nullopt;
        // A later head lies behind the earlier contents: after a first framelet of 10 bytes, the
        // second head starts at 2 + 6 + 10 = 18. The sum is checked at every step, so an oversized
        // frame is refused as soon as the head that exceeds the limit is in.
        offset += framelet_head_bytes + get_le(data + offset + 2, 4);
        if (offset > max_frame_bytes)
            throw ProtocolViolation(ProtocolErrorCode::limit_exceeded, "frame too large");
    }
    if (available < offset) {
        lacking_ = offset - available;
        return std::nullopt;
    }

    Frame frame;
    frame.reserve(count);
    std::size_t position = count_bytes;
    for (std::size_t i = 0; i < count; ++i) {
        const auto type = static_cast<FrameletType>(get_le(data + position, 2));
        const std::size_t size = get_le(data + position + 2, 4);
        position += framelet_head_bytes;
        frame.push_back({type, {data + position, size}});
        position += size;
    }
    consumed_ = position;
    return frame;
}

}  // namespace bond::comm::epoxy
