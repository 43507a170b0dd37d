#pragma once
// The job number that a generation run writes in the "$ Job" lines of its module files.

namespace qvx_t_parser {

/// The job counter of the running application's settings, one step further, and stored so; 0 without settings.
/// A stored counter that cannot go on as a job number (below 0, the largest int or beyond) starts again at 1.
/// A run counts on from the runs of every other program sharing the settings, also of one counting at the
/// same moment, and waits while another program counts; it counts without waiting where the lock file beside
/// the settings cannot be used.
int next_job_number();

}  // namespace qvx_t_parser
