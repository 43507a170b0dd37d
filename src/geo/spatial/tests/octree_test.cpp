// The octree: queries against a plain scan, placement by depth and capacity, growth, deletion with pruning,
// and the class and flat faces over it.

#include "qvx/geo/classes/octree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "qvx/geo/spatial/octree.h"

extern "C" {
void* Y_OCT_INIT(void** tree, const float* cube, const int* min_depth, const int* max_depth, const int* node_cap);
void Y_OCT_INSERT(void* tree, const float* cube, const int* key);
void* Y_OCT_ITERATE_INIT(void* tree, void** iterator, const float* cube);
void Y_OCT_ITERATE(void* iterator, int* key);
void Y_OCT_ITER_DEALLOCATE(void* iterator);
void Y_OCT_DEALLOCATE(void* tree);
}

namespace qvx::geo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<int> keys_of(const Octree& tree, const Point3d& p, double r) {
    std::vector<int> keys;
    for (auto it = tree.firstAdjacent(p, r); it.isValid(); ++it) {
        keys.push_back(*it);
    }
    return keys;
}

std::vector<int> keys_of(const OctTree& tree, const OctCube& query, std::int32_t key = 0) {
    OctIterator iterator;
    OCT_ITERATE_INIT(tree, iterator, query, key);
    std::vector<int> keys;
    std::array<std::int32_t, 1> result{};
    while (OCT_ITERATE(iterator, result)) {
        keys.push_back(result[0]);
    }
    return keys;
}

OctNode* insert(OctTree& tree, std::int32_t key, const OctCube& cube) {
    const std::array<std::int32_t, 1> item{key};
    return OCT_FIND(tree, item, cube);
}

int level_of(const OctNode* node) {
    int level = 0;
    for (; node->parent; node = node->parent) {
        ++level;
    }
    return level;
}

TEST(Octree, FindsEveryKeyThatAPlainScanFinds) {
    // A first box a million million away made the top grow by forty levels, below which the boxes near the
    // origin could go only the fifteen levels counted from the new top: every search returned 72 per cent of
    // them. They are placed as finely as without it.
    for (const bool far_box_first : {false, true}) {
        SCOPED_TRACE(far_box_first);
        std::mt19937 generator(23);
        std::uniform_real_distribution<double> position(-50, 80);
        std::uniform_real_distribution<double> size(0, 1);
        Octree tree(Point3d(0, 0, 0), 4);  // much smaller than the boxes' spread: the root grows
        if (far_box_first) {
            tree.insert(BoundingBox(Point3d(1e12, 0, 0), Vector3d(1, 1, 1)), 9999);
        }
        std::vector<BoundingBox> boxes;
        for (int key = 1; key <= 2000; ++key) {
            const Point3d centre(position(generator), position(generator), position(generator));
            boxes.emplace_back(centre, Vector3d(size(generator), size(generator), size(generator)));
            tree.insert(boxes.back(), key);
        }
        std::size_t candidate_count = 0;
        constexpr int queries = 300;
        for (int query = 0; query < queries; ++query) {
            const Point3d p(position(generator), position(generator), position(generator));
            const double r = 2 * size(generator);
            const std::vector<int> candidates = keys_of(tree, p, r);
            const std::set<int> unique(candidates.begin(), candidates.end());
            EXPECT_EQ(unique.size(), candidates.size()) << "a key came twice";
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Vector3d& half = boxes[i].halfwidth();
                const double extent = std::max({half.x(), half.y(), half.z()});
                bool hit = true;
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    hit = hit && std::abs(boxes[i].center()[axis] - p[axis]) <= extent + r;
                }
                if (hit) {
                    EXPECT_TRUE(unique.count(static_cast<int>(i) + 1)) << "key " << i + 1 << " missing";
                }
            }
            candidate_count += candidates.size();
        }
        EXPECT_LT(candidate_count / queries, boxes.size() / 10);  // the index does narrow the search
    }
}

TEST(Octree, StartsEmptyGrowsOutwardsAndKeepsKeysOnce) {
    Octree tree;
    EXPECT_FALSE(tree.firstAdjacent(Point3d(0, 0, 0), 10).isValid());
    tree.insert(BoundingBox(Point3d(10, 0, 0), Vector3d(0.5, 0.5, 0.5)), 7);
    tree.insert(BoundingBox(Point3d(-1e4, 3e4, 0), Vector3d(1, 1, 1)), 8);
    tree.insert(BoundingBox(Point3d(0, 0, 0), Vector3d(1, 1, 1)), 0);  // not stored
    EXPECT_THAT(keys_of(tree, Point3d(10, 0, 0), 1), ElementsAre(7));
    EXPECT_THAT(keys_of(tree, Point3d(-1e4, 3e4, 0), 2), ElementsAre(8));
}

TEST(Octree, KeepsABoxBeyondSinglePrecisionWithoutIndexingIt) {
    Octree tree;
    tree.insert(BoundingBox(Point3d(1e39, 0, 0), Vector3d(1, 1, 1)), 3);
    tree.insert(BoundingBox(Point3d(0, 0, 0), Vector3d(std::numeric_limits<double>::infinity(), 1, 1)), 4);
    tree.insert(BoundingBox(Point3d(5, 5, 5), Vector3d(0.1, 0.1, 0.1)), 5);
    EXPECT_THAT(keys_of(tree, Point3d(-7, 0, 0), 0.5), ElementsAre(3, 4));
    EXPECT_THAT(keys_of(tree, Point3d(5, 5, 5), 0.5), ElementsAre(3, 4, 5));

    OctTree index;
    OCT_INIT(index);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(insert(index, 9, {1, {nan, 0, 0}}), index.root.get());
    EXPECT_EQ(index.depth, 0);
}

TEST(Octree, IteratorsMoveTheirSearchAndLeaveTheSourceEmpty) {
    Octree tree;
    for (int key = 1; key <= 3; ++key) {
        tree.insert(BoundingBox(Point3d(0.5, 0.5, 0.5), Vector3d(0.1, 0.1, 0.1)), key);
    }
    auto first = tree.firstAdjacent(Point3d(0.5, 0.5, 0.5), 0.2);
    EXPECT_EQ(*first, 1);
    Octree::Iterator second(std::move(first));
    EXPECT_FALSE(first.isValid());
    ++first;  // harmless without a search
    EXPECT_EQ(*second, 1);
    ++second;
    Octree::Iterator third = tree.firstAdjacent(Point3d(9, 9, 9), 0.1);
    third = std::move(second);
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(*third, 2);
    ++third;
    ++third;
    EXPECT_FALSE(third.isValid());
    ++third;
    EXPECT_FALSE(third.isValid());
}

TEST(OctreeIndex, PlacesItemsByDepthAndCapacity) {
    OctTree tree;
    OCT_INIT(tree);
    // Inside one octant at every level: stored at level 2, and levels 1 and 2 made for it.
    const OctNode* first = insert(tree, 1, {0.01f, {0.3f, 0.3f, 0.3f}});
    EXPECT_EQ(level_of(first), 2);
    EXPECT_EQ(tree.depth, 2);
    for (int key = 2; key <= 9; ++key) {
        EXPECT_EQ(insert(tree, key, {0.01f, {0.3f, 0.3f, 0.3f}}), first);
    }
    // The node holds 9 items, more than half its capacity: the tenth makes a child and goes there.
    const OctNode* tenth = insert(tree, 10, {0.01f, {0.3f, 0.3f, 0.3f}});
    EXPECT_EQ(tenth->parent, first);
    EXPECT_EQ(first->item_count(), 9);
    // A point on the top node's mid-plane stays at the top, as does a cube across it.
    EXPECT_EQ(insert(tree, 11, {0, {0, 0.5f, 0.5f}}), tree.root.get());
    EXPECT_EQ(insert(tree, 12, {0.2f, {0.1f, 0.5f, 0.5f}}), tree.root.get());
    // Key 0 places without storing.
    const int stored = tenth->item_count();
    EXPECT_EQ(insert(tree, 0, {0.01f, {0.3f, 0.3f, 0.3f}}), tenth);
    EXPECT_EQ(tenth->item_count(), stored);
}

TEST(OctreeIndex, GrowsTheTopAndRefusesANegativeItemOutside) {
    OctTree tree;
    OCT_INIT(tree);
    EXPECT_EQ(insert(tree, 1, {0.5f, {0.5f, 0.5f, 0.5f}}), tree.root.get());  // touching the boundary fits
    EXPECT_EQ(tree.depth, 0);
    EXPECT_EQ(insert(tree, -1, {0.5f, {7, 0, 0}}), nullptr);
    EXPECT_EQ(tree.depth, 0);
    insert(tree, 2, {0.5f, {7, 0, 0}});
    EXPECT_EQ(tree.root->half, 8);  // three doublings
    EXPECT_GE(tree.depth, 3);
    EXPECT_THAT(keys_of(tree, {0.1f, {7, 0, 0}}), testing::Contains(2));
    // A search far outside still yields the top node's items.
    const std::vector<int> far = keys_of(tree, {1, {1000, 1000, 1000}});
    EXPECT_EQ(far.size(), static_cast<std::size_t>(tree.root->item_count()));
}

TEST(OctreeIndex, ATopCubeThatCannotGrowIsTheUnitCube) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const OctCube tops[] = {
        {10, {nan, 0, 0}}, {nan, {0, 0, 0}}, {0, {0, 0, 0}}, {-1, {0, 0, 0}}, {10, {0, inf, 0}}, {inf, {0, 0, 0}},
    };
    for (const OctCube& top : tops) {
        SCOPED_TRACE(::testing::Message() << top.half << " " << top.centre.x << " " << top.centre.y);
        OctTree tree;
        OCT_INIT(tree, top);
        EXPECT_EQ(tree.root->half, 1);
        EXPECT_EQ(tree.root->centre.x, 0);
        insert(tree, 3, {0.1f, {7, 1, 1}});
        EXPECT_EQ(tree.root->half, 8);
        EXPECT_THAT(keys_of(tree, {0.5f, {7, 1, 1}}), testing::Contains(3));
    }
}

TEST(OctreeIndex, FiltersByKeyAndSeesTheTreeAsItWasSetUp) {
    OctTree tree;
    OCT_INIT(tree, OctCube{1, {0, 0, 0}}, std::nullopt, std::nullopt, std::nullopt, 2);
    const std::array<std::int32_t, 2> beam{1, 10};
    const std::array<std::int32_t, 2> brick{2, 20};
    OCT_FIND(tree, beam, {0.01f, {0.3f, 0.3f, 0.3f}});
    OCT_FIND(tree, brick, {0.01f, {0.3f, 0.3f, 0.3f}});
    OctIterator bricks;
    OCT_ITERATE_INIT(tree, bricks, {0.1f, {0.3f, 0.3f, 0.3f}}, 2);
    std::array<std::int32_t, 2> result{};
    ASSERT_TRUE(OCT_ITERATE(bricks, result));
    EXPECT_THAT(result, ElementsAre(2, 20));
    EXPECT_FALSE(OCT_ITERATE(bricks, result));
    EXPECT_THAT(result, ElementsAre(0, 0));

    OctTree shallow;
    OCT_INIT(shallow);
    OctIterator early;
    OCT_ITERATE_INIT(shallow, early, {1, {0.3f, 0.3f, 0.3f}});
    insert(shallow, 5, {0.01f, {0.3f, 0.3f, 0.3f}});  // at level 2, deeper than the tree was
    std::array<std::int32_t, 1> key{};
    EXPECT_FALSE(OCT_ITERATE(early, key));
}

TEST(OctreeIndex, DeletesItemsAndPrunesEmptiedNodes) {
    OctTree tree;
    OCT_INIT(tree);
    OctNode* deep = insert(tree, 4, {0.01f, {0.3f, 0.3f, 0.3f}});
    insert(tree, 4, {0.01f, {0.3f, 0.3f, 0.3f}});  // stored twice
    insert(tree, 6, {0, {0, 0, 0}});               // at the top
    const std::array<std::int32_t, 1> four{4};
    const std::array<std::int32_t, 1> six{6};
    const std::array<std::int32_t, 1> absent{99};

    OctNode* node = deep;
    OCT_DEL(node, six);  // held by an ancestor: found there
    EXPECT_EQ(node, tree.root.get());
    EXPECT_EQ(tree.root->item_count(), 0);
    node = deep;
    OCT_DEL(node, four);
    EXPECT_EQ(node, deep);
    EXPECT_EQ(deep->item_count(), 1);
    OCT_DEL(node, four);  // the last item: the node and its empty parent go
    EXPECT_EQ(node, tree.root.get());
    EXPECT_TRUE(std::all_of(tree.root->children.begin(), tree.root->children.end(),
                            [](const auto& child) { return child == nullptr; }));
    OCT_DEL(node, absent);
    EXPECT_EQ(node, tree.root.get());
    EXPECT_THAT(keys_of(tree, {1, {0, 0, 0}}), IsEmpty());
    OCT_REMOVE(tree.root);
    EXPECT_EQ(tree.root, nullptr);
}

TEST(OctreeIndex, DeletesItemsPlacedBeforeTheTopGrewAcrossThem) {
    // Points on a line, each found again and deleted as the geometry store does: those that lay on the outer
    // face of their node when placed (3, 7, 15 for points; 14 for cubes of half 1) came to lie on a mid-plane
    // of a top grown since, the search stopped above them and they stayed in the tree.
    for (const float half : {0.0f, 0.01f, 0.5f, 1.0f}) {
        SCOPED_TRACE(half);
        OctTree tree;
        OCT_INIT(tree);
        constexpr int count = 40;
        const auto cube = [&](int number) { return OctCube{half, {static_cast<float>(number), 0, 0}}; };
        for (int number = 1; number <= count; ++number) {
            insert(tree, number, cube(number));
        }
        const std::array<std::int32_t, 1> locate{0};
        for (int number = 1; number <= count; ++number) {
            OctNode* node = OCT_FIND(tree, locate, cube(number));
            const std::array<std::int32_t, 1> key{number};
            OCT_DEL(node, key);
        }
        EXPECT_THAT(keys_of(tree, {1e6f, {0, 0, 0}}), IsEmpty());
    }
}

TEST(OctreeIndex, DeletesItemsOnFacesEdgesAndCornersAfterTheTopGrewAnyWay) {
    // Points and cubes on the faces, edges and corners of the top and of its children, then the top grown
    // once or twice towards each of the 26 directions before everything is deleted again.
    const float grid[] = {-1, -0.5f, 0, 0.5f, 1};
    for (const int growths : {1, 2}) {
        for (int direction = 0; direction < 27; ++direction) {
            const Vec3f towards{static_cast<float>(direction % 3 - 1), static_cast<float>(direction / 3 % 3 - 1),
                                static_cast<float>(direction / 9 - 1)};
            if (towards == Vec3f{}) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "direction " << direction << ", growths " << growths);
            OctTree tree;
            OCT_INIT(tree, std::nullopt, 1, 12, 2);
            std::vector<OctCube> cubes;
            for (const float x : grid) {
                for (const float y : grid) {
                    for (const float z : grid) {
                        cubes.push_back({0, {x, y, z}});
                        cubes.push_back({0.5f, {x / 2, y / 2, z / 2}});
                    }
                }
            }
            for (std::size_t index = 0; index < cubes.size(); ++index) {
                insert(tree, static_cast<int>(index) + 1, cubes[index]);
            }
            cubes.push_back({0.01f, towards * static_cast<float>(2 << growths)});
            insert(tree, static_cast<int>(cubes.size()), cubes.back());
            const std::array<std::int32_t, 1> locate{0};
            for (std::size_t index = 0; index < cubes.size(); ++index) {
                OctNode* node = OCT_FIND(tree, locate, cubes[index]);
                const std::array<std::int32_t, 1> key{static_cast<int>(index) + 1};
                OCT_DEL(node, key);
            }
            EXPECT_THAT(keys_of(tree, {1e6f, {0, 0, 0}}), IsEmpty());
        }
    }
}

TEST(OctreeFlatFace, PassesTreesAndSearchesAsHandles) {
    void* tree = reinterpret_cast<void*>(1);
    const float top[] = {2, 0, 0, 0};
    ASSERT_EQ(Y_OCT_INIT(&tree, top, nullptr, nullptr, nullptr), tree);
    ASSERT_NE(tree, nullptr);
    const float cube[] = {0.1f, 1, 1, 1};
    for (const int key : {3, -3, 4}) {
        Y_OCT_INSERT(tree, cube, &key);
    }
    void* search = nullptr;
    ASSERT_NE(Y_OCT_ITERATE_INIT(tree, &search, cube), nullptr);
    std::vector<int> keys;
    for (int key = -1; key != 0;) {
        Y_OCT_ITERATE(search, &key);
        keys.push_back(key);
    }
    EXPECT_THAT(keys, ElementsAre(3, 4, 0));
    Y_OCT_ITER_DEALLOCATE(search);
    void* untouched = reinterpret_cast<void*>(2);
    EXPECT_EQ(Y_OCT_ITERATE_INIT(nullptr, &untouched, cube), nullptr);
    EXPECT_EQ(untouched, reinterpret_cast<void*>(2));
    Y_OCT_INSERT(nullptr, cube, &keys[0]);
    Y_OCT_DEALLOCATE(tree);
}

}  // namespace
}  // namespace qvx::geo
