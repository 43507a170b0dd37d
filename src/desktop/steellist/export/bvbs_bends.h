#pragma once
// The bends of a bar as its BVBS record sends them: the turns between the legs its picture draws, in whole degrees
// within a half turn, and the bend owed at the end of the legs sent so far.

#include <quorvex/bvbs_format/record_text.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "bending/shape_points.h"
#include "export/bvbs_record_source.h"
#include "reader/records.h"

namespace kolt::bvbs {

/// The slot of the dimension that the straight ending at point `k` shows, where the picture draws it shorter.
std::optional<std::size_t> shownDimension(const BIEGEFORM& shape, const std::vector<BIEGEPUNKT>& points, std::size_t k);

/// Whether the start hook is one of two legs, as a hook of type 4 that the picture draws is.
bool hasTwoLegStartHook(const BIEGEFORM& shape);

/// Whether the end hook is one of two legs. A straight extension at the start of "B3" or "25" draws the end hook
/// as one straight leg along the bar, whatever its type.
bool hasTwoLegEndHook(const BIEGEFORM& shape);

/// The turn in degrees from the tangent at the end of the arc that ends at point `k` into the segment after it, or
/// into the tangent of the arc after it: 0 where the bar runs on from the arc.
float kinkAfterArc(const std::vector<BIEGEPUNKT>& points, std::size_t k, const BIEGEFORM& shape);

/// A turn within a half turn either way in whole degrees, as the bend is sent. The drawn points give a turn of
/// exactly half a degree, as into a chord of 15 degrees, a hair either side of it; taken as that half, it rounds away
/// from zero. Rounding it to a coarser step first would carry 66.495 over to 66.5.
int wholeDegrees(float turn);

/// A bend as it is sent, in whole degrees, and the turn of the bar there unrounded, which a leg left out adds to the
/// bend before it; a fixed or folded bend is its own turn.
struct Bend {
    int degrees = 0;
    float turn = 0;
};

/// A bend that the shape fixes, or a fold: its own turn.
Bend fixedBend(int degrees);

/// The bend from the leg ending at point `k` into the next, of a bar whose last leg ends before point `end`: the turn
/// there within a half turn, folded back into or out of a hook of two legs; none into the last leg of such an end
/// hook, or where a direction is not set.
Bend bendAt(const std::vector<BIEGEPUNKT>& points, std::size_t k, std::size_t end, const BIEGEFORM& shape);

/// A turn that may lie beyond a half turn, a sum of turns or a kink at an arc's end, in whole degrees within a half
/// turn either way. A fold keeps its side: a turn that rounds to a half turn, or lies half a degree past one, is sent
/// as the half turn it turns by, 180 or -180, as a bar folded by one bend of 180.5 is sent as 180. Any other turn is
/// brought within a half turn before it is rounded, so that 200.5 degrees bends as -159.5 does, and -359.5 as 0.5.
int summedDegrees(float turn);

/// The bends along an arc sent as chords, in whole degrees. Each is rounded with what the bends before it were
/// rounded by, so that after every chord the bar has turned by its own turn to the nearest degree: 23 bends of 9.55
/// degrees, rounded one by one, would bend an arc of 229 degrees by 240.
class ChordBends {
  public:
    Bend carried(Bend bend) {
        turned_ += bend.turn;
        const int degrees = wholeDegrees(static_cast<float>(turned_)) - sent_;
        sent_ += degrees;
        return {degrees, bend.turn};
    }

  private:
    double turned_ = 0;
    int sent_ = 0;
};

/// The bend owed at the end of the legs sent so far, written once the next leg is known. A leg left out as too
/// short adds its own turn to it, summed before it is rounded, so that the legs on either side still meet as in the
/// bar; a straight that only such legs follow is the last and bends by 0. An arc writes its own angle, and the record
/// has no field for a bend after it: a kink at its end, and the bends of the legs left out after it, summed with it,
/// can be sent only at the bar's end, where they bend nothing.
class PendingBend {
  public:
    void afterStraight(Bend bend) { set(End::straight, bend); }
    /// An arc was sent, which a turn of `kink` leaves, the next leg's way; the legs left out after it add to the kink
    /// unrounded.
    void afterArc(float kink) { set(End::arc, {summedDegrees(kink), kink}); }

    void leaveOut(float turn) {
        if (end_ == End::none)
            return;
        turn_ = std::fmod(turn_ + turn, 2 * halfTurn);
        degrees_ = summedDegrees(turn_);
        onlyLeftOutSince_ = true;
    }

    /// Writes the bend into the next leg; false where it is a turn after an arc, which no field holds.
    bool sendBeforeNextLeg(quorvex::bvbs::RecordText& record) const {
        if (end_ == End::arc)
            return degrees_ == 0;
        if (end_ == End::straight)
            record.number_field('w', degrees_);
        return true;
    }

    void sendAtEnd(quorvex::bvbs::RecordText& record) const {
        if (end_ == End::straight)
            record.number_field('w', onlyLeftOutSince_ ? 0 : degrees_);
    }

  private:
    enum class End { none, straight, arc };

    void set(End end, Bend bend) {
        end_ = end;
        degrees_ = bend.degrees;
        turn_ = bend.turn;
        onlyLeftOutSince_ = false;
    }

    End end_ = End::none;
    int degrees_ = 0;
    float turn_ = 0;
    bool onlyLeftOutSince_ = false;
};

}  // namespace kolt::bvbs
