#pragma once

#include <qvx/translation/xlator.h>

#include <string>

namespace qvx::properties::detail {

/// Prepares an application's translator: the user's interface language (the user's "Language" of the
/// general settings, else the machine's; left as it was when neither is a known language number), the
/// "languages" folder beside the program as catalogue path, and every domain that the ".bundle" files
/// there name. Each call adds the path and the domains again. `name` is not used.
void configure_xlator(translation::Xlator& xlator, const std::string& name);

}  // namespace qvx::properties::detail
