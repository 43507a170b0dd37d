-- A collar (coupler sleeve) over the bar end: origin at the end, +x out of the bar.
addRect(-0.4, -0.12, 0.8, 0.24)
