/*
 * Numbers ports from one atomic counter the whole process shares, starting at 25001.
 */
#include "qvx/rpc3/service.h"

#include <atomic>

namespace qvx::rpc3 {
namespace {

std::atomic<unsigned short> port_counter{25000};

}  // namespace

unsigned short next_port() {
    return ++port_counter;
}

}  // namespace qvx::rpc3
