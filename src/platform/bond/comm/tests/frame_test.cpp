/*
 * Feeds bytes to a FrameReader and checks which frames come out, when it refuses them and how much
 * room it asks for next. Bytes go in through `feed`, and next() is called until it returns
 * nothing, as the server does after each read. A refusal arrives as a ProtocolViolation, while an
 * unfinished frame is merely no frame yet. The last two tests tie the reader's memory to the bytes
 * received, not to the length a peer declares.
 */
#include "frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "raw_socket.h"

namespace bond::comm::epoxy {
namespace {

using testing::hex;

// Does in one step what a socket read does in two: the bytes are written into room the reader
// owns, and they count only once commit() has named their number.
void feed(FrameReader& reader, const std::vector<std::uint8_t>& bytes) {
    const auto room = reader.prepare(bytes.size());
    std::memcpy(room.data(), bytes.data(), bytes.size());
    reader.commit(bytes.size());
}

TEST(FrameReader, CutsFramesFromBytesArrivingOneAtATime) {
    // The first frame takes 9 bytes, the second 16. The last framelet is empty, so the second
    // frame is complete as soon as that framelet's head is.
    const auto two_frames = hex("01 00 43 47 01 00 00 00 00  02 00 48 52 02 00 00 00 AA BB 50 44 00 00 00 00");
    FrameReader reader;
    std::vector<Frame> frames;
    std::vector<std::vector<std::uint8_t>> first_contents;
    for (const std::uint8_t byte : two_frames) {
        feed(reader, {byte});
        while (auto frame = reader.next()) {
            // Contents are copied before more bytes are fed, since those may take the place a
            // frame's content refers to. The frames kept are used later for their types and sizes
            // only.
            first_contents.emplace_back(frame->front().content.begin(), frame->front().content.end());
            frames.push_back(*frame);
        }
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].front().type, FrameletType::configuration);
    EXPECT_EQ(first_contents[0], hex("00"));
    ASSERT_EQ(frames[1].size(), 2u);
    EXPECT_EQ(frames[1][1].type, FrameletType::payload);
    EXPECT_EQ(first_contents[1], hex("AA BB"));
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameReader, ASharedPayloadKeepsItsBytesWhileTheReaderGoesOn) {
    FrameReader reader;
    // A whole frame of ten bytes, then the count and head of a second one whose single byte of
    // content is still to come.
    feed(reader, hex("01 00 50 44 02 00 00 00 AA BB  01 00 50 44 01 00 00 00"));
    const auto first = reader.next();
    ASSERT_TRUE(first);
    const bond::blob payload = reader.share(first->front().content);
    EXPECT_EQ(std::vector<std::uint8_t>(payload.begin(), payload.end()), hex("AA BB"));
    // The rest of the second frame arrives, and a third frame, into the room where the first one stood.
    feed(reader, hex("CC  01 00 50 44 01 00 00 00 DD"));
    const auto second = reader.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(std::vector<std::uint8_t>(second->front().content.begin(), second->front().content.end()), hex("CC"));
    const auto third = reader.next();
    ASSERT_TRUE(third);
    EXPECT_EQ(std::vector<std::uint8_t>(third->front().content.begin(), third->front().content.end()), hex("DD"));
    // Checked again after two more frames went through the reader: the shared bytes must not have
    // been overwritten.
    EXPECT_EQ(std::vector<std::uint8_t>(payload.begin(), payload.end()), hex("AA BB"));
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameReader, RefusesFramesBeyondItsLimits) {
    struct Case {
        const char* name;
        const char* bytes;
        ProtocolErrorCode code;
    };
    // Each case is refused from its count or head alone, with no content sent. Numbers come low
    // byte first: 11 00 is 17, and 00 00 00 80 is 2,147,483,648.
    const Case cases[] = {
        {"no framelets", "00 00", ProtocolErrorCode::malformed_data},
        {"seventeen framelets", "11 00", ProtocolErrorCode::limit_exceeded},
        {"a framelet of 2 GiB", "01 00 50 44 00 00 00 80", ProtocolErrorCode::limit_exceeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameReader reader;
        feed(reader, hex(c.bytes));
        try {
            reader.next();
            ADD_FAILURE() << "accepted";
        } catch (const ProtocolViolation& violation) {
            EXPECT_EQ(violation.code(), c.code);
        }
    }
}

TEST(FrameReader, GrowsItsBufferOnlyAsBytesArrive) {
    FrameReader reader;
    feed(reader, hex("01 00 50 44 00 00 00 70 01 02 03"));  // declares 1.75 GiB, sends three bytes
    EXPECT_FALSE(reader.next());
    // Two bytes of count, six of head and the three bytes of content.
    EXPECT_EQ(reader.buffered(), 11u);
    EXPECT_EQ(reader.prepare_read().size(), receive_chunk);
}

TEST(FrameReader, AsksForWhatAFrameLacksButNoMoreThanHasArrived) {
    constexpr std::size_t head = 8;  // the frame's count and its one framelet's head
    constexpr std::size_t mebibyte = 1 << 20;
    struct Case {
        std::size_t payload;
        std::size_t arrived;  // of the frame, its head included
        std::size_t asked;
    };
    // The reader asks for what the frame lacks, but for no more than has arrived and no less than
    // receive_chunk. In the second case 1,148,584 bytes less 1,048,576 leaves 100,008, which is
    // asked for in full. In the third 848,584 are missing, but only 200,000 have come. In the
    // fourth ten are missing, so the minimum applies.
    const Case cases[] = {
        {std::size_t{7} << 28, mebibyte, mebibyte},
        {mebibyte + 100'000, mebibyte, head + 100'000},
        {mebibyte, 200'000, 200'000},
        {mebibyte, mebibyte + head - 10, receive_chunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        SCOPED_TRACE(c.arrived);
        std::vector<std::uint8_t> bytes = hex("01 00 50 44");
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(c.payload >> shift));
        // `arrived` counts the eight bytes already there, so this adds only the rest, as zeros.
        bytes.resize(c.arrived);
        FrameReader reader;
        feed(reader, bytes);
        EXPECT_FALSE(reader.next());
        EXPECT_EQ(reader.prepare_read().size(), c.asked);
    }
}

}  // namespace
}  // namespace bond::comm::epoxy
