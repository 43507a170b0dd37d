#include "frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "raw_socket.h"

namespace bond::comm::epoxy {
namespace {

using testing::hex;

void feed(FrameReader& reader, const std::vector<std::uint8_t>& bytes) {
    const auto room = reader.prepare(bytes.size());
    std::memcpy(room.data(), bytes.data(), bytes.size());
    reader.commit(bytes.size());
}

TEST(FrameReader, CutsFramesFromBytesArrivingOneAtATime) {
    const auto two_frames = hex("01 00 43 47 01 00 00 00 00  02 00 48 52 02 00 00 00 AA BB 50 44 00 00 00 00");
    FrameReader reader;
    std::vector<Frame> frames;
    std::vector<std::vector<std::uint8_t>> first_contents;
    for (const std::uint8_t byte : two_frames) {
        feed(reader, {byte});
        while (auto frame = reader.next()) {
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
    EXPECT_EQ(reader.buffered(), 11u);
}

}  // namespace
}  // namespace bond::comm::epoxy
