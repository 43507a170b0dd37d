-- A thread cut into the last part of the bar: a zigzag along it, origin at the end, +x out of the bar.
local length = 0.6
local pitch = 0.1
local depth = 0.06
moveTo(-length, depth)
local x = -length
local up = false
while x < -1e-9 do
    x = math.min(x + pitch / 2, 0)
    lineTo(x, up and depth or -depth)
    up = not up
end
