-- Shape 11: leg A, a right-angle bend, leg B.
line(A)
line(B, angle.degrees(90))
linear_dimension(0, param_to_text(A_rounded or A, "A"))
linear_dimension(1, param_to_text(B_rounded or B, "B"))
set_base_line(0)
