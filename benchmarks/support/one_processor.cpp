/*
 * Reads which processor the calling thread is on and makes it the only one in that thread's
 * affinity mask.
 */
#include "qvx/bench/one_processor.h"

#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "qvx/bench/side_by_side.h"

namespace qvx::bench {

void keep_to_one_processor() {
    const int processor = sched_getcpu();
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (processor >= 0) {
        CPU_SET(processor, &processors);
    }
    // Pid 0 means the calling thread alone, so threads already running keep their masks.
    if (processor < 0 || sched_setaffinity(0, sizeof processors, &processors) != 0) {
        // Saved first, since later calls may overwrite errno.
        const int error = errno;
        std::fprintf(stderr, "%s cannot keep to one processor (%s); its sides run where they fall\n",
                     this_benchmark().c_str(), std::strerror(error));
    }
}

}  // namespace qvx::bench
