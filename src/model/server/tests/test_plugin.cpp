// A service plug-in for the tests of the server's loader. Built once per kind: "a" and "b" serve a ping
// service while started and log their start and stop; "slow" does the same but takes a second to start;
// "failing" makes its service and then fails to start, "throwing_other" likewise with no standard exception,
// "throwing_own" likewise with an exception of a class of its own; "stop_throwing_own" fails to stop with one;
// the factory of "empty" makes no plug-in object.

#include <qvx/app/service.h>
#include <qvx/log/log.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "rpc3_services.h"

namespace {

// A failure whose class, and so the code of its what() and its destructor, goes with this library.
class OwnFailure : public std::exception {
  public:
    explicit OwnFailure(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    std::string text_;
};

constexpr bool is_kind(std::string_view kind) {
    return std::string_view(QVX_TEST_PLUGIN_KIND) == kind;
}

class PingService : public qvx::rpc3::PingPongComm::SyncService {
  public:
    explicit PingService(const std::string& identifier) : SyncService(identifier) { start_serving(); }
    ~PingService() override { stop_serving(); }
    void ping(qvx::rpc3::Ping) override {}
};

class TestPlugin : public qvx::app::IService {
  public:
    void start() override {
        if (std::string_view(QVX_TEST_PLUGIN_KIND) == "slow") {
            QVX_LOG(0) << "test plug-in slow starting";
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        service_ = std::make_unique<PingService>("qvx.test.Plugin." QVX_TEST_PLUGIN_KIND);
        QVX_LOG(0) << "test plug-in " << QVX_TEST_PLUGIN_KIND << " started";
        if (std::string_view(QVX_TEST_PLUGIN_KIND) == "failing")
            throw std::runtime_error("the plug-in cannot start");
        if (std::string_view(QVX_TEST_PLUGIN_KIND) == "throwing_other")
            throw 42;  // no standard exception
        if (is_kind("throwing_own"))
            throw OwnFailure("the plug-in fails in its own way");
    }

    void stop() override {
        service_.reset();
        QVX_LOG(0) << "test plug-in " << QVX_TEST_PLUGIN_KIND << " stopped";
        if (is_kind("stop_throwing_own"))
            throw OwnFailure("the plug-in fails to stop in its own way");
    }

  private:
    std::unique_ptr<PingService> service_;
};

std::shared_ptr<qvx::app::IService> make_plugin() {
    if (std::string_view(QVX_TEST_PLUGIN_KIND) == "empty")
        return nullptr;
    return std::make_shared<TestPlugin>();
}

}  // namespace

QVX_MODEL_SERVER_PLUGIN(make_plugin, test_plugin)
