-- Every hook. Drawn in the frame of the bar end: the origin is the end and +x points out of the bar; one unit
-- is a fifth of the drawing's larger extent. The bar bends by ANGLE (radians, positive to the left when
-- looking out of the bar; the start of a bar gets it negated, so equal angles bend to the same side) and ends
-- in a straight tail. Bends are drawn as polylines.
local radius = 0.25
local tail = 1.0
local step = math.pi / 16

local bend = ANGLE or 0
local side = bend < 0 and -1 or 1
local x, y = 0, 0
moveTo(0, 0)
local steps = math.ceil(math.abs(bend) / step)
for i = 1, steps do
    local turn = bend * i / steps
    x = radius * math.sin(math.abs(turn))
    y = side * radius * (1 - math.cos(turn))
    lineTo(x, y)
end
lineTo(x + tail * math.cos(bend), y + tail * math.sin(bend))
