-- A threaded bar end, in centimetres on paper: a zigzag of 3 mm along the bar from its end (the origin;
-- +x points into the bar).
local depth = 0.05
moveTo(0, depth)
for tooth = 1, 6 do
    lineTo(tooth * 0.05, (tooth % 2 == 1) and -depth or depth)
end
