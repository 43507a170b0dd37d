-- An anchor nut with its plate on the bar end: origin at the end, +x out of the bar.
addRect(-0.05, -0.35, 0.05, 0.7)
addRect(0, -0.2, 0.15, 0.4)
