#include "qvx/bench/one_processor.h"

#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qvx::bench {

void keep_to_one_processor() {
    const int processor = sched_getcpu();
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (processor >= 0) {
        CPU_SET(processor, &processors);
    }
    if (processor < 0 || sched_setaffinity(0, sizeof processors, &processors) != 0) {
        std::fprintf(stderr, "the benchmark cannot keep to one processor (%s); its sides run where they fall\n",
                     std::strerror(errno));
    }
}

}  // namespace qvx::bench
