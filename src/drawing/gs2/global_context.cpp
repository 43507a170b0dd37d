#include "qvx/gs/v2/global_context.h"

#include <stdexcept>

#include "qvx/kit3d/world.h"

namespace qvx::gs::v2 {

namespace {
/// Set by the first successful `create` and never cleared: the kit is started once in a process.
bool created = false;
}  // namespace

struct GlobalContext::Impl {
    kit3d::World world;
};

std::shared_ptr<GlobalContext> GlobalContext::create() {
    if (created) {
        throw std::runtime_error("There can be only one!");
    }
    std::shared_ptr<GlobalContext> context(new GlobalContext());
    created = true;
    return context;
}

GlobalContext::GlobalContext() : impl_(std::make_unique<Impl>()) {}
GlobalContext::~GlobalContext() = default;

}  // namespace qvx::gs::v2
