#pragma once
// The unit settings that the checks change, given back when a check ends, however it ends.

namespace qvx::h::self_test {

/// Keeps the core library's unit settings 103 (shown) and 104 (typed), and restores them when it goes.
class UnitSettings {
  public:
    UnitSettings();
    ~UnitSettings();
    UnitSettings(const UnitSettings&) = delete;
    UnitSettings& operator=(const UnitSettings&) = delete;

    /// Sets both settings to `unitset`, which makes it the unit set values are shown and typed in.
    static void select(int unitset);

  private:
    int setting103_;
    int setting104_;
};

}  // namespace qvx::h::self_test
