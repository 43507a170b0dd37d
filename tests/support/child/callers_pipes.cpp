#include "callers_pipes.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

namespace qvx::testing {

CallersPipes::CallersPipes() {
    if (::pipe(beside_) != 0 || ::pipe(output_) != 0) {
        return;
    }
    own_output_ = ::dup(STDOUT_FILENO);
    ::dup2(output_[1], STDOUT_FILENO);
}

CallersPipes::~CallersPipes() {
    restore_output();
    for (int* ends : {beside_, output_}) {
        for (int end = 0; end < 2; ++end) {
            if (ends[end] >= 0) {
                ::close(ends[end]);
            }
        }
    }
}

void CallersPipes::restore_output() {
    if (own_output_ >= 0) {
        ::dup2(own_output_, STDOUT_FILENO);
        ::close(own_output_);
        own_output_ = -1;
    }
}

int CallersPipes::held() {
    restore_output();
    int holders = 0;
    for (int* ends : {beside_, output_}) {
        if (ends[0] < 0) {
            ++holders;  // no pipe was made: nothing can be told of it
            continue;
        }
        if (ends[1] >= 0) {
            ::close(ends[1]);
            ends[1] = -1;
        }
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        char byte = 0;
        if (::read(ends[0], &byte, 1) != 0) {
            ++holders;
        }
    }
    return holders;
}

}  // namespace qvx::testing
