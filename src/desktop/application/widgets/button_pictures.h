#pragma once
// The pictures of the standard small buttons, shared by the push and the tool buttons.

namespace qvx::qt::widgets {

constexpr int browse_picture = 1002;
constexpr int new_picture = 2028;
constexpr int properties_picture = 2029;
constexpr int visualisation_picture = 2;
constexpr int button_picture_size = 16;

}  // namespace qvx::qt::widgets
