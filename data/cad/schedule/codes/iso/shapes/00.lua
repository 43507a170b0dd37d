-- Shape 00: a straight bar of length A.
line(A)
linear_dimension(0, param_to_text(A_rounded or A, "A"))
set_base_line(0)
