-- A hook, in centimetres on paper: the origin is the bar end and +x points out of the bar. The bar turns by
-- ANGLE (radians, to the left for a positive angle; the renderer negates it at the start of the bar) round a
-- bend of 1 mm radius, drawn as chords of at most 10 degrees, and runs on in a straight tail of 3 mm.
local bend_radius = 0.1
local tail = 0.3
local turn = ANGLE or 0
local pieces = math.max(1, math.ceil(math.abs(turn) / (math.pi / 18)))
local step = turn / pieces
local chord = 2 * bend_radius * math.sin(math.abs(step) / 2)
local x, y = 0, 0
local heading = step / 2
moveTo(x, y)
for _ = 1, pieces do
    x = x + chord * math.cos(heading)
    y = y + chord * math.sin(heading)
    lineTo(x, y)
    heading = heading + step
end
lineTo(x + tail * math.cos(turn), y + tail * math.sin(turn))
