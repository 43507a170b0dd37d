#!/usr/bin/env python3
"""Runs quorvex.model.cad.render_rebar from the run folder: its command line, its exit codes and the pictures
its scripts draw, decoded with Pillow."""

import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile

from PIL import Image

RUN_DIR = os.environ["QVX_RUN_DIR"]
TOOL = os.path.join(RUN_DIR, "quorvex.model.cad.render_rebar_26_x64")

# Bars drawn from their stored geometry: a line along +x, then a kink of 90 degrees and a second line.
BARS = """
function L(first_leg, second_leg)
    local bar = Rebar()
    local first = GeometryObject()
    first.type = GeometryObject.kLine
    first.length.value = first_leg
    first.angle.value = 0
    local second = GeometryObject()
    second.type = GeometryObject.kKink
    second.length.value = second_leg
    second.angle.value = 90
    bar.geometry.objects:push_back(first)
    bar.geometry.objects:push_back(second)
    return bar
end
"""


def run(*arguments, cwd=None, tool=TOOL, env=None):
    return subprocess.run([tool, *arguments], capture_output=True, text=True, cwd=cwd, env=env, timeout=60)


def write(folder, name, text):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)
    return path


def script(folder, name, body):
    return write(folder, name, BARS + body)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def dots_per_metre(path):
    """The pHYs chunk of a PNG file: dots per metre in x and y and the unit."""
    data = read(path)
    position = 8
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        if kind == b"pHYs":
            return struct.unpack(">IIB", data[position + 8:position + 17])
        position += 12 + length
    return None


def ink_box(path):
    """The picture's size and the box of its drawn (not transparent) pixels."""
    with Image.open(path) as image:
        image.load()
        return image.size, image.getchannel("A").getbbox()


def check_pictures(folder):
    bars = script(folder, "bars.lua", 'render(L(1.0, 0.5), "wide.png")\nrender(L(0.5, 1.0), "tall.png")\n')
    result = run("-f", bars, cwd=folder)
    assert result.returncode == 0 and result.stderr == "", result.stderr
    for name in ("wide.png", "tall.png"):
        path = os.path.join(folder, name)
        size, box = ink_box(path)
        assert size == (472, 330), (name, size)
        assert dots_per_metre(path) == (11811, 11811, 1), (name, dots_per_metre(path))
        # The longer leg spans the width less 0.8 cm (378 of 472 pixels at 300 dpi), the shorter one half of it.
        assert box is not None and abs(box[2] - box[0] - 378) <= 8, (name, box)
        assert abs(box[3] - box[1] - 189) <= 8, (name, box)
    keep = os.environ.get("QVX_KEEP_PICTURES")
    if keep:
        for name in ("wide.png", "tall.png"):
            shutil.copy(os.path.join(folder, name), os.path.join(keep, name))


def check_pictures_drawn_again_keep_their_access(folder):
    """Pictures drawn over earlier ones keep the access their owner gave them, whatever the umask."""
    bars = script(folder, "again.lua", 'render(L(1.0, 0.5), "private.png")\nrender(L(0.5, 1.0), "shared.png")\n')
    assert run("-f", bars, cwd=folder).returncode == 0
    modes = {"private.png": 0o600, "shared.png": 0o660}
    for name, mode in modes.items():
        os.chmod(os.path.join(folder, name), mode)
    result = subprocess.run([TOOL, "-f", bars], capture_output=True, text=True, cwd=folder, timeout=60, umask=0o022)
    assert result.returncode == 0, result.stderr
    kept = {name: os.stat(os.path.join(folder, name)).st_mode & 0o7777 for name in modes}
    assert kept == modes, {name: oct(mode) for name, mode in kept.items()}


def check_scripts_stay_in_the_code_folder(folder):
    """A shape code that leads out of the shapes folder runs no script: the bar is drawn from its geometry."""
    installed = os.path.join(folder, "installed")
    os.makedirs(installed)
    tool = shutil.copy(TOOL, installed)
    code = os.path.join(installed, "data", "cad", "schedule", "codes", "bs")
    write(code, "shapes/inside.lua", 'error("the shape script ran")\n')
    write(code, "x.lua", 'error("a script outside the shapes ran")\n')
    env = dict(os.environ, LD_LIBRARY_PATH=RUN_DIR)
    bars = script(folder, "outside.lua", """
        local bar = L(1.0, 0.5)
        bar.shape_code = "inside"
        local ok, message = pcall(render, bar, "inside.png")
        assert(not ok and message:find("the shape script ran"), message)
        bar.shape_code = "../x"
        render(bar, "outside.png")
    """)
    result = run("-f", bars, cwd=folder, tool=tool, env=env)
    assert result.returncode == 0 and result.stderr == "", result.stderr
    assert ink_box(os.path.join(folder, "outside.png"))[0] == (472, 330)
    assert read(os.path.join(folder, "outside.png")) == read(os.path.join(folder, "wide.png"))


def check_command_line(folder):
    marker = os.path.join(folder, "marker.png")
    marking = script(folder, "marking.lua", 'render(L(1.0, 0.5), "marker.png")\n')
    for arguments in (["--help", "-f", marking], ["--generate-cli-skeleton", "--help", "-f", marking]):
        result = run(*arguments, cwd=folder)
        assert result.returncode == 0 and result.stderr == "", (arguments, result.stderr)
        assert not os.path.exists(marker), arguments
    assert "Basic Options:" in run("--help").stdout
    skeleton = run("--generate-cli-skeleton", "-f", "bars.lua")
    assert skeleton.stdout == '{\n    "action": "create",\n    "file": "bars.lua"\n}\n', skeleton.stdout
    for arguments, note in ((["one", "two"], "Note: too many positional options"),
                            (["--bogus"], "Note: unrecognised option '--bogus'")):
        result = run(*arguments)
        assert result.returncode == 0 and note in result.stdout and "--cli-input-json" in result.stdout, result
    # Every action runs the script alike.
    pictures = set()
    for action in ([], ["create"], ["anything"], ["--action", "other"]):
        result = run(*action, "-f", marking, cwd=folder)
        assert result.returncode == 0, (action, result.stderr)
        pictures.add(read(marker))
    assert len(pictures) == 1
    # A settings file replaces the command line.
    settings = write(folder, "settings.json", '\ufeff{"file": "%s"}' % marking)
    os.remove(marker)
    result = run("--cli-input-json", settings, "-f", "nowhere.lua", cwd=folder)
    assert result.returncode == 0 and os.path.exists(marker), result.stderr
    # Lua ends a file name at a NUL: the settings may not run "ran" for "ran\0.lua".
    script(folder, "ran", 'render(L(1.0, 0.5), "ran.png")\n')
    result = run("--cli-input-json", write(folder, "nul.json", '{"file": "ran\\u0000.lua"}'), cwd=folder)
    assert result.returncode == 1 and result.stderr == "ERROR: cannot open ran\\0.lua (the name holds a NUL)\n", \
        result.stderr
    assert not os.path.exists(os.path.join(folder, "ran.png"))
    missing = os.path.join(folder, "missing.json")
    result = run("--cli-input-json", missing)
    assert result.returncode == 1 and result.stderr == "ERROR: failed to open file: " + missing + "\n", result.stderr
    assert result.stdout.startswith("failed to open file: ") and "--cli-input-json" in result.stdout


def check_failures(folder):
    result = run(cwd=folder)
    assert result.returncode == 1 and result.stderr.startswith("ERROR: ") and "open" in result.stderr, result.stderr
    result = run("-f", write(folder, "broken.lua", "render(("), cwd=folder)
    assert result.returncode == 1 and result.stderr.startswith("ERROR: "), result.stderr
    result = run("-f", script(folder, "number.lua", 'render(5, "five.png")\n'), cwd=folder)
    assert result.returncode == 1 and "ERROR: " in result.stderr and "no matching function" in result.stderr, \
        result.stderr
    assert not os.path.exists(os.path.join(folder, "five.png"))
    # The second picture of one name replaces the first.
    result = run("-f", script(folder, "twice.lua", 'render(L(1.0, 0.5), "twice.png")\nrender(L(0.5, 1.0), "twice.png")\n'),
                 cwd=folder)
    assert result.returncode == 0 and read(os.path.join(folder, "twice.png")) == read(os.path.join(folder, "tall.png"))
    # A picture that cannot be written fails the run; what was drawn before stays.
    result = run("-f", script(folder, "nowhere.lua",
                              'render(L(1.0, 0.5), "first.png")\nrender(L(1.0, 0.5), "no/such/folder/x.png")\n'),
                 cwd=folder)
    assert result.returncode == 1, result
    assert result.stderr.startswith("ERROR: ") and "Cannot write file: no/such/folder/x.png" in result.stderr, \
        result.stderr
    assert os.path.getsize(os.path.join(folder, "first.png")) > 100
    # The system ends a file name at a NUL: "nul\0.png" must not replace the file "nul".
    result = run("-f", script(folder, "nul.lua", 'render(L(1.0, 0.5), "nul\\0.png")\n'), cwd=folder)
    assert result.returncode == 1 and "Cannot write file: nul\\0.png (" in result.stderr, result.stderr
    assert not os.path.exists(os.path.join(folder, "nul"))
    result = run("-f", script(folder, "late.lua", 'render(L(1.0, 0.5), "early.png")\nerror("late failure")\n'),
                 cwd=folder)
    assert result.returncode == 1 and "late failure" in result.stderr, result.stderr
    assert os.path.getsize(os.path.join(folder, "early.png")) > 100
    # A named pipe, or a link to one, under the picture's name stays, and the message says why.
    os.mkfifo(os.path.join(folder, "pipe.png"))
    os.symlink("pipe.png", os.path.join(folder, "to pipe.png"))
    for name in ("pipe.png", "to pipe.png"):
        result = run("-f", script(folder, "pipe.lua", f'render(L(1.0, 0.5), "{name}")\n'), cwd=folder)
        assert result.returncode == 1 and f"Cannot write file: {name} (no regular file)" in result.stderr, \
            result.stderr
    assert stat.S_ISFIFO(os.stat(os.path.join(folder, "pipe.png")).st_mode)


def check_scripts_are_programs_of_their_own(folder):
    """The script is the user's own program, with the whole standard library and no bound of the shape scripts:
    it had no io, no os.exit or os.getenv and was stopped after five seconds of drawing, about 750 bars."""
    write(folder, "legs.txt", "1.0 0.5\n0.5 1.0\n")
    bars = script(folder, "list.lua", """
        local count = 0
        for line in io.lines("legs.txt") do
            local first, second = line:match("(%S+) (%S+)")
            count = count + 1
            render(L(tonumber(first), tonumber(second)), "listed" .. count .. ".png")
        end
        local report = assert(io.open("report.txt", "w"))
        report:write(count, " bars for ", os.getenv("QVX_BAR_USER"), "\\n")
        report:close()
        -- Ending the program closes the script's state: what its values hold is freed, and their finalisers run.
        closing = newproxy(true)
        getmetatable(closing).__gc = function() assert(io.open("closed.txt", "w")):write("closed") end
        os.exit(3)
    """)
    result = run("-f", bars, cwd=folder, env=dict(os.environ, QVX_BAR_USER="u"))
    assert result.returncode == 3 and result.stderr == "", result
    assert read(os.path.join(folder, "report.txt")) == b"2 bars for u\n"
    assert read(os.path.join(folder, "closed.txt")) == b"closed"
    assert read(os.path.join(folder, "listed2.png")) == read(os.path.join(folder, "tall.png"))


def main():
    with tempfile.TemporaryDirectory() as folder:
        check_pictures(folder)
        check_pictures_drawn_again_keep_their_access(folder)
        check_scripts_stay_in_the_code_folder(folder)
        check_command_line(folder)
        check_failures(folder)
        check_scripts_are_programs_of_their_own(folder)
    print("quorvex.model.cad.render_rebar: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
