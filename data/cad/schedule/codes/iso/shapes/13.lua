-- Shape 13: leg A, a half turn of diameter B, leg C back alongside A.
line(A)
arc(math.pi * B / 2, -B / 2)
line(C)
linear_dimension(0, param_to_text(A_rounded or A, "A"))
linear_dimension(1, param_to_text(B_rounded or B, "B"))
linear_dimension(2, param_to_text(C_rounded or C, "C"))
set_base_line(0)
