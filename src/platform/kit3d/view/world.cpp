/*
 * Keeps an atomic count of World objects, which exists() compares with zero.
 */
#include "qvx/kit3d/world.h"

#include <atomic>

namespace qvx::kit3d {
namespace {

std::atomic<int> worlds{0};

}  // namespace

World::World() {
    ++worlds;
}

World::~World() {
    --worlds;
}

bool World::exists() {
    return worlds > 0;
}

}  // namespace qvx::kit3d
