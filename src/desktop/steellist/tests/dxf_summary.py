#!/usr/bin/env python3
"""Reads a DXF drawing with ezdxf, refusing any file it would have to recover, and prints what the tests
compare as JSON: the layers with their pens, the insertions, the blocks with their entity counts, every
text of the blocks, alone, with its layer and by block, the least and most x of each block's texts, their heights,
the box that ezdxf measures around each block's lines and texts, the number of lines of the blocks on each layer,
the width factor of each text style and the number of problems ezdxf's audit finds."""

import json
import sys

import ezdxf
from ezdxf import bbox

drawing = ezdxf.readfile(sys.argv[1])
blocks = [block for block in drawing.blocks if not block.name.startswith("*")]
summary = {
    "layers": {layer.dxf.name: layer.dxf.color for layer in drawing.layers},
    "inserts": [[insert.dxf.name, insert.dxf.insert.x, insert.dxf.insert.y]
                for insert in drawing.modelspace().query("INSERT")],
    "blocks": {block.name: len(block) for block in blocks},
    "texts": [text.dxf.text for block in blocks for text in block.query("TEXT")],
    "text_layers": [[text.dxf.text, text.dxf.layer] for block in blocks for text in block.query("TEXT")],
    "block_texts": {block.name: [text.dxf.text for text in block.query("TEXT")] for block in blocks},
    "line_layers": {},
    "text_heights": sorted({round(text.dxf.height, 3) for block in blocks for text in block.query("TEXT")}),
    "text_x": {block.name: [min(xs), max(xs)] for block in blocks
               for xs in [[text.dxf.insert.x for text in block.query("TEXT")]] if xs},
    "style_widths": {style.dxf.name: round(style.dxf.width, 3) for style in drawing.styles},
    "block_boxes": {block.name: [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] for block in blocks
                    for box in [bbox.extents(block, fast=False)] if box.has_data},
    "audit_errors": len(drawing.audit().errors),
}
for block in blocks:
    for line in block.query("LINE"):
        summary["line_layers"][line.dxf.layer] = summary["line_layers"].get(line.dxf.layer, 0) + 1
print(json.dumps(summary))
