#pragma once
// Display meshes of one structural area, made from its nodes and elements.
//
// An element is a quad (`node3` > 0) or a triangle (`node3` of 0 or less). Both builders take a node list
// that holds every corner of every element, and throw std::out_of_range for a corner that is not in it.

#include <span>
#include <string_view>

#include "fea_types.h"

namespace quorvex::model::fea {

/// An indexed face list: one vertex a node, in the order given; each element a face of its corner count
/// followed by its corners' vertex positions in `indices`. A quad whose `node3` repeats `node0` counts as a
/// triangle.
geometry::Mesh shell_mesh(std::span<const FENode> nodes, std::span<const FEQuad> elements);

/// A triangle vertex buffer with what drawing its wire frame needs: three vertices a triangle (a quad
/// makes (0, 1, 2) and (2, 3, 0)), barycentric corners and edge flags that hide each quad's diagonal, the
/// vertices made for each node, the edges shared by elements, and the node numbers of each closed boundary
/// loop. Lines go to the log under `log_prefix`.
geometry::Mesh vertex_buffer_mesh(std::span<const FENode> nodes, std::span<const FEQuad> elements,
                                  std::string_view log_prefix);

}  // namespace quorvex::model::fea
