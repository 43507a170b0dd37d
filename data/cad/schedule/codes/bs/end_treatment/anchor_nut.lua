-- An anchor nut on the bar end, in centimetres on paper: a plate across the bar at its end (the origin; +x
-- points into the bar) and the nut behind it.
addRect(-0.06, -0.15, 0.06, 0.3)
addRect(-0.14, -0.08, 0.08, 0.16)
