#pragma once

namespace bond::comm {

/// Makes writing to a connection that the peer has closed an error of that write rather than a signal
/// that ends the process. Called before the first socket is made; further calls do nothing.
void ignore_broken_pipe();

}  // namespace bond::comm
