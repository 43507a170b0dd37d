/*
 * One process-wide flag holds the last value set; calls do not nest.
 */
#include "frame/closing.h"

namespace {

bool closing = false;

}  // namespace

namespace qvx::qt::frame {

bool main_window_closing() {
    return closing;
}

void set_main_window_closing(bool on) {
    closing = on;
}

}  // namespace qvx::qt::frame
