// A long list of records that cannot be encoded, for want of memory on the caller's thread or on a thread that
// encodes one of its pieces: the caller gets the failure, the program goes on, and the next call is whole.

#include "qvx/rpc3/request_encoding.h"

#include <allocation_hook.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cad_services_services.h"
#include "filled_record.h"

namespace {

namespace cad = quorvex::model::cad;

/// Blocks of this size or more are refused where the test says: the memory of a piece or of the whole request
/// grows past it, the records themselves and the machinery of the threads stay below.
constexpr std::size_t large_block = 1 << 20;

enum class Refused { nowhere, on_callers_thread, on_other_threads };

std::atomic<Refused> refused{Refused::nowhere};
std::atomic<std::thread::id> caller;

bool serve_unless_refused(std::size_t size) {
    if (size < large_block) {
        return true;
    }
    const bool on_caller = std::this_thread::get_id() == caller.load();
    switch (refused.load()) {
    case Refused::on_callers_thread:
        return !on_caller;
    case Refused::on_other_threads:
        return on_caller;
    case Refused::nowhere:
        break;
    }
    return true;
}

std::vector<std::uint8_t> bytes_of(const bond::blob& blob) {
    return {blob.data(), blob.data() + blob.size()};
}

class RequestEncodingFailure : public testing::Test {
  protected:
    RequestEncodingFailure() {
        caller = std::this_thread::get_id();
        qvx::testing::set_allocation_hook(&serve_unless_refused);
    }
    ~RequestEncodingFailure() override {
        refused = Refused::nowhere;
        qvx::testing::set_allocation_hook(nullptr);
    }
};

TEST_F(RequestEncodingFailure, ReachesTheCallerFromAnyThreadAndTheNextCallIsWhole) {
    quorvex::Batch<cad::Rebar> batch;
    const std::size_t count = 3 * qvx::rpc3::least_records_a_piece + 5;
    for (std::size_t index = 0; index < count; ++index) {
        batch.data.emplace_back(qvx::schema_test::filled<cad::Rebar>()).mark = std::to_string(index);
    }
    const std::vector<std::uint8_t> whole = bytes_of(bond::marshal(batch));
    ASSERT_GT(whole.size(), 2 * large_block);
    // The pieces' threads first, while the memory they keep from call to call is still empty; each case a fresh
    // request memory, which must grow on the caller's thread. On one processor the caller encodes the whole list.
    std::vector<Refused> cases{Refused::on_callers_thread};
    if (qvx::rpc3::pieces_for(count) > 1) {
        cases.insert(cases.begin(), Refused::on_other_threads);
    }
    for (const Refused where : cases) {
        SCOPED_TRACE(where == Refused::on_other_threads ? "on the pieces' threads" : "on the caller's thread");
        std::shared_ptr<std::vector<std::uint8_t>> room;
        refused = where;
        EXPECT_THROW(qvx::rpc3::marshal_request(room, batch), std::bad_alloc);
        refused = Refused::nowhere;
        EXPECT_EQ(bytes_of(qvx::rpc3::marshal_request(room, batch)), whole);
    }
}

}  // namespace
