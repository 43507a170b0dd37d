-- A half-turn hook, in centimetres on paper: the origin is the bar end and +x points out of the bar. The bar
-- turns back round a bend of 1.5 mm radius, to the left unless ANGLE is negative, and ends in a tail of 2 mm
-- alongside itself.
local bend_radius = 0.15
local tail = 0.2
local sense = (ANGLE or 1) < 0 and -1 or 1
moveTo(0, 0)
for piece = 1, 18 do
    local heading = math.pi * piece / 18
    lineTo(bend_radius * math.sin(heading), sense * bend_radius * (1 - math.cos(heading)))
end
lineTo(-tail, sense * 2 * bend_radius)
