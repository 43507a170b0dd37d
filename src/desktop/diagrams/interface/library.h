#pragma once

#include <QString>

namespace qvx::g {

/// The font family of the texts that the drawing devices draw.
const QString& default_font_family();

}  // namespace qvx::g
