-- A collar (coupler sleeve) over the bar end, in centimetres on paper: the origin is the bar end and +x
-- points into the bar.
addRect(-0.15, -0.08, 0.3, 0.16)
