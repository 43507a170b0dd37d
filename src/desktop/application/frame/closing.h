#pragma once
// Whether a main window is closing its documents: documents then answer no refresh test.

namespace qvx::qt::frame {

bool main_window_closing();
void set_main_window_closing(bool closing);

}  // namespace qvx::qt::frame
