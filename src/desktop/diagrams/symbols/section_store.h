#pragma once
// The shapes of the cross-sections of a QDB, read from their section records and kept until the records
// change or another database sits behind the index. Process-wide and unguarded: used from the drawing thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvx::g::symbols {

struct SectionPlate {
    float y1 = 0, z1 = 0, y2 = 0, z2 = 0;  ///< the centre line from end 1 to end 2
    float thickness = 0;
};

/// A closed outline: a polygon, a circle or the fallback circle of a section without outline records.
struct SectionLoop {
    int kind = 0;  ///< 1 a hole
    std::vector<float> y;
    std::vector<float> z;
    bool isCircle = false;
    bool isFallback = false;
    float radius = 0;
    float centreY = 0;
    float centreZ = 0;
};

struct SectionShape {
    int number = 0;
    bool thinWalled = false;
    bool hasOutline = false;
    float headerSize = 0;
    float refY = 0;
    float refZ = 0;
    float offsetZ = 0;
    std::vector<SectionPlate> plates;
    std::vector<SectionLoop> loops;
    int stamp = -1;                ///< the update counter of the records when last read
    std::uint64_t generation = 0;  ///< the database's generation when last read; 0 before the first read
};

class SectionCache {
  public:
    explicit SectionCache(int database);

    /// The shape of section `number`, read again when its records changed, when the database changed since (also
    /// by another program copying a file over it) or another database was opened under the index; a section
    /// without records is empty.
    const SectionShape& section(int number);

  private:
    int database_;
    std::string database_name_;
    std::uint64_t database_identity_;
    std::map<int, SectionShape> sections_;
};

/// The cache of a database index, made at its first use.
SectionCache& cacheFor(int database);

/// The points the outline drawing of all loops of `shape` needs.
int outlinePointBudget(const SectionShape& shape);

/// The 37 points of a circle in steps of 10°, the first at −10°, the last equal to the first.
void add_circle_points(SectionLoop& loop);

}  // namespace qvx::g::symbols
