#pragma once

#include <qvx/translation/xlator.h>

#include <string>

namespace qvx::properties::detail {

/// Prepares an application's translator: the user's interface language (the "Language" number of the user's
/// general settings, or of the machine's when the user's is empty; a text that is no known language number
/// leaves the language as it was), the "languages" folder beside the program as catalogue path, and every
/// domain that the ".bundle" files there name. Each call adds the path and the domains again. `name` is not
/// used.
void configure_xlator(translation::Xlator& xlator, const std::string& name);

}  // namespace qvx::properties::detail
