#pragma once
// The pipes of a caller whose own caller reads its output, for the tests of programs that the code under test starts
// and leaves running: such a program must hold none of them, or the reader waits until it ends.
//
//     qvx::testing::CallersPipes pipes;
//     start_the_lingering_program();
//     pipes.restore_output();
//     EXPECT_EQ(pipes.held(), 0);

namespace qvx::testing {

/// Two pipes as a started program would inherit them: one beside the standard files, not marked close-on-exec, and
/// one put over standard output while the object lives or until `restore_output`.
class CallersPipes {
  public:
    CallersPipes();
    ~CallersPipes();
    CallersPipes(const CallersPipes&) = delete;
    CallersPipes& operator=(const CallersPipes&) = delete;

    /// Gives standard output back to what it was.
    void restore_output();

    /// Closes this process's writing ends, and gives the number of the two pipes that another process still holds
    /// open for writing: 0 when both reach their end.
    int held();

  private:
    int beside_[2] = {-1, -1};
    int output_[2] = {-1, -1};
    int own_output_ = -1;
};

}  // namespace qvx::testing
