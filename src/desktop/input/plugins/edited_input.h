#pragma once
// The input that the user edited in the graphics program, framed again as this task's generated input.

class QVX_H_PluginParameter;
class QVX_T_Liste;

namespace qvx::h {

/// Turns section references into "SECT:<number>", drops the old block start and heading, and puts the comment
/// lines of a generated text (and, for a single block with at most one heading, a new block start) in front.
/// Input of several blocks or headings keeps all its lines.
void frameEditedInput(QVX_T_Liste& lines, QVX_H_PluginParameter* parameter);

}  // namespace qvx::h
