-- Shape 12: legs A and B, measured to the intersection of their lines, joined by a quarter turn of radius R.
-- A leg that the bend takes up completely is left out.
local radius = R or effective_bend_radius
local first_leg = A - radius
local second_leg = B - radius
local segment = 0
if first_leg > 0 then
    line(first_leg)
    linear_dimension(segment, param_to_text(A_rounded or A, "A"))
    segment = segment + 1
end
arc(math.pi * radius / 2, -radius)
radial_dimension(segment, param_to_text(R_rounded or radius, "R"))
segment = segment + 1
if second_leg > 0 then
    line(second_leg)
    linear_dimension(segment, param_to_text(B_rounded or B, "B"))
end
set_base_line(0)
