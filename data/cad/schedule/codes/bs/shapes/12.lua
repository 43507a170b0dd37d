-- Shape 12: legs A and B at a right angle, bent with the radius R, or with the standard bend without it.
line(A)
line(B, angle.degrees(90))
if R then
    fillet(0, 1, R)
end
linear_dimension(0, param_to_text(A_rounded or A, "A"))
linear_dimension(1, param_to_text(B_rounded or B, "B"))
set_base_line(0)
