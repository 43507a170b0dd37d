-- Shape 26: a cranked bar. Leg A, the crank B that offsets the bar by D, and leg C parallel to A.
local crank = math.asin(D / B)
line(A)
line(B, angle.radians(crank))
line(C, angle.radians(-crank))
linear_dimension(0, param_to_text(A_rounded or A, "A"))
linear_dimension(1, param_to_text(B_rounded or B, "B"))
linear_dimension(2, param_to_text(C_rounded or C, "C"))
set_base_line(0)
