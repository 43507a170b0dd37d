// A service's identity and the port counter of a process. This program calls nothing else of the layer,
// so its counter is fresh when the first test runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "qvx/rpc3/service.h"

namespace qvx::rpc3 {
namespace {

TEST(PortCounter, GivesTheFirstPortsOfAProcessOnceEachAlsoToSeveralThreads) {
    std::vector<unsigned short> ports(3);
    std::vector<std::thread> threads;
    for (auto& port : ports)
        threads.emplace_back([&port] { port = next_port(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_THAT(ports, testing::UnorderedElementsAre(25001, 25002, 25003));
    EXPECT_EQ(next_port(), 25004);
}

class NamedService : public Service {
  public:
    explicit NamedService(const std::string& identifier) : Service(identifier) {}
};

TEST(ServiceIdentity, IsCopiedAndAssigned) {
    const NamedService original("quorvex.model.cad.Project:3");
    NamedService copy = original;
    EXPECT_EQ(copy.id(), "quorvex.model.cad.Project:3");
    NamedService other("other");
    other = original;
    EXPECT_EQ(other.id(), original.id());
    NamedService& same = other;
    other = same;
    EXPECT_EQ(other.id(), "quorvex.model.cad.Project:3");
}

}  // namespace
}  // namespace qvx::rpc3
