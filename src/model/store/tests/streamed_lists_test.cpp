/*
 * Checks that a marshalled batch can be handed to a callback item by item, with the same tests run
 * over two ways of streaming: directly, and decoded ahead. Payloads are built from numbered
 * sheets, then doubled or cut to provoke failures. What the callback took is compared with a whole
 * read or counted, as items handed on before a failure stay taken.
 */
#include "qvx/store/streamed_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/store/lists_decoded_ahead.h"
#include "sheet_batches.h"

namespace {

using quorvex::Batch;
using quorvex::model::cad::Sheet;
using store_test::Bytes;
using store_test::marshalled;
using store_test::sheets;

// Two lists of records one after the other, of which the second replaces the first when read whole.
Bytes twice(const Batch<Sheet>& first, const Batch<Sheet>& second) {
    Bytes bytes = marshalled(first);
    // Drops the closing BT_STOP of the first record, so that the fields of the second continue the
    // same record.
    bytes.pop_back();
    const Bytes more = marshalled(second);
    // Skips the four bytes of protocol magic and version, which may stand only at the start; the
    // second record's BT_STOP closes both.
    bytes.insert(bytes.end(), more.begin() + 4, more.end());
    return bytes;
}

// Both ways of streaming, on the caller's thread and on one of its own.
using Stream = void (*)(std::span<const std::uint8_t>, const std::function<void(Sheet&&)>&);
struct Way {
    const char* name;
    Stream stream;
};
// Lambdas without captures convert to the plain function pointer, which gives both templates one
// signature to loop over.
const Way ways[] = {
    {"on the caller's thread",
     [](std::span<const std::uint8_t> payload, const std::function<void(Sheet&&)>& take) {
         qvx::store::stream_lists<Batch<Sheet>>(payload, take);
     }},
    {"decoded ahead",
     [](std::span<const std::uint8_t> payload, const std::function<void(Sheet&&)>& take) {
         qvx::store::stream_lists_ahead<Batch<Sheet>>(payload, take);
     }},
};

// Long enough to be decoded ahead.
constexpr int many = 40'000;

TEST(StreamedLists, HandOnEveryItemInOrderInEitherProtocol) {
    const Batch<Sheet> batch = sheets(many, "S");
    // A shorter batch might leave the decoding thread untested.
    ASSERT_GE(marshalled(batch).size(), qvx::store::least_bytes_decoded_ahead);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (const Bytes& payload :
             {marshalled(batch), marshalled<bond::FastBinary>(batch), marshalled(sheets(3, "T"))}) {
            std::vector<Sheet> taken;
            way.stream(payload, [&](Sheet&& sheet) { taken.push_back(std::move(sheet)); });
            EXPECT_EQ(taken, bond::unmarshal<Batch<Sheet>>(bond::InputBuffer(payload)).data);
        }
    }
}

TEST(StreamedLists, FailAfterTheItemsBeforeWhatCannotBeStreamed) {
    Bytes cut_short = marshalled(sheets(many, "S"));
    // Half the bytes end inside the list, so some items can be decoded but not all, as the two
    // bounds below expect.
    cut_short.resize(cut_short.size() / 2);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::size_t taken = 0;
        EXPECT_THROW(way.stream(twice(sheets(many, "A"), sheets(2, "B")), [&](Sheet&&) { ++taken; }),
                     qvx::store::NotStreamed);
        // All of the first list has been handed on by the time the second is met, so a caller that
        // falls back to a whole read must first discard what it took.
        EXPECT_EQ(taken, static_cast<std::size_t>(many));
        taken = 0;
        EXPECT_THROW(way.stream(cut_short, [&](Sheet&&) { ++taken; }), bond::StreamException);
        EXPECT_GT(taken, 0u);
        EXPECT_LT(taken, static_cast<std::size_t>(many));
    }
}

TEST(StreamedLists, StopWhereTakingAnItemFails) {
    const Bytes payload = marshalled(sheets(many, "S"));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        int taken = 0;
        const auto take = [&](Sheet&&) {
            // The counter is captured by reference, so it stays shared when the callback is copied
            // into a std::function; exactly 1000 means no item followed the refused one.
            if (++taken == 1000) {
                throw std::runtime_error("refused");
            }
        };
        EXPECT_THROW(way.stream(payload, take), std::runtime_error);
        EXPECT_EQ(taken, 1000);
    }
}

}  // namespace
