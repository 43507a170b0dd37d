#pragma once
// The kit's process-wide object. Canvases can be made while one exists.

namespace qvx::kit3d {

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// Whether a world exists now.
    static bool exists();
};

}  // namespace qvx::kit3d
