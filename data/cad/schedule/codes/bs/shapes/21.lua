-- Shape 21: a U of legs A and C joined by B, each bend a right angle to the same side. The bar is turned
-- first so that B runs along +x: dimensions keep the points they are given.
line(A)
line(B, angle.degrees(90))
line(C, angle.degrees(90))
set_base_line(1)
linear_dimension(0, param_to_text(A_rounded or A, "A"))
linear_dimension(1, param_to_text(B_rounded or B, "B"))
linear_dimension(2, param_to_text(C_rounded or C, "C"))
