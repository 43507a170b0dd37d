-- A hook, in centimetres on paper: the origin is the bar end and +x points out of the bar. The bar turns by
-- ANGLE (radians, to the left for a positive angle; the renderer negates it at the start of the bar) round a
-- bend of 1 mm radius, drawn as a polyline, and runs on in a straight tail of 3 mm.
local bend_radius = 0.1
local tail = 0.3
local turn = ANGLE or 0
local pieces = math.max(1, math.ceil(math.abs(turn) / (math.pi / 18)))
local sense = turn < 0 and -1 or 1
moveTo(0, 0)
local x, y = 0, 0
for piece = 1, pieces do
    local heading = turn * piece / pieces
    x = bend_radius * math.abs(math.sin(heading))
    y = sense * bend_radius * (1 - math.cos(heading))
    lineTo(x, y)
end
lineTo(x + tail * math.cos(turn), y + tail * math.sin(turn))
