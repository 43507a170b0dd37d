#!/usr/bin/env python3
"""Runs render_rebar2_tool from the run folder: its command line, and "generate,images", whose pictures
are decoded with Pillow. (The action "get" is tested through the real server in render_rebar2_tool_get_test; here
only what its caller reads of it.)"""

import decimal
import fcntl
import html as html_text
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

from PIL import Image

TOOL = os.path.join(os.environ["QVX_RUN_DIR"], "render_rebar2_tool_26_x64")


def run(*arguments, cwd=None, locale=None):
    environment = dict(os.environ, LC_ALL=locale) if locale else None
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True, encoding="latin-1", cwd=cwd,
                          env=environment, timeout=120)


def check_usage():
    cases = [
        ([], "Note: You have to specify an action."),
        (["images"], "Note: You have to specify a directory with: --directory or -d"),
        (["--action", "images,", "-d", "out"], "Note: Unknown action: \n"),
        (["--action", "Images", "-d", "out"], "Note: Unknown action: Images"),
        (["images", "get", "-d", "out"], "Note: "),
        (["--help", "--bogus"], "Note: "),
    ]
    for arguments, note in cases:
        result = run(*arguments)
        assert result.returncode == 0, (arguments, result.returncode)
        assert note in result.stdout and "--cli-input-json" in result.stdout, (arguments, result.stdout)
    help_page = run("--help")
    assert help_page.returncode == 0 and "Note:" not in help_page.stdout, help_page.stdout
    without_display = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    result = subprocess.run([TOOL, "--help"], capture_output=True, env=without_display, timeout=60)
    assert result.returncode == 0 and b"--cli-input-json" in result.stdout, result.stderr
    skeleton = run("--generate-cli-skeleton", "--help", "-d", "out")
    assert skeleton.returncode == 0
    assert skeleton.stdout == '{\n    "action": "",\n    "directory": "out",\n    "rdb_file": ""\n}\n', skeleton.stdout


def check_settings_file(folder):
    settings = os.path.join(folder, "settings.json")
    with open(settings, "wb") as out:
        out.write(b'\xef\xbb\xbf{"directory": "x", "colour": "red"}')
    result = run("--cli-input-json", settings, "--action", "images")
    assert result.returncode == 0 and "Note: You have to specify an action." in result.stdout, result.stdout
    result = run("--cli-input-json", os.path.join(folder, "missing.json"))
    assert result.returncode == 1 and "failed to open file: " in result.stdout, result.stdout
    not_json = os.path.join(folder, "not.json")
    with open(not_json, "w") as out:
        out.write("action = images")
    result = run("--cli-input-json", not_json)
    assert result.returncode == 1 and "--cli-input-json" in result.stdout, result.stdout


def check_generate_and_images(folder):
    out = os.path.join(folder, "out")
    result = run("--action", "images,generate", "-d", out)
    assert result.returncode == 0, result.stderr
    names = sorted(os.listdir(out))
    jsons = [n for n in names if n.endswith(".json")]
    pngs = [n for n in names if n.endswith(".png")]
    assert len(jsons) == 54 and len(pngs) == 54, names
    assert "12_starthook-none_endhook-none.json" in jsons and "31_starthook-180_endhook-180.json" in jsons
    with open(os.path.join(out, "12_starthook-none_endhook-none.json")) as file:
        bar = json.load(file)
    for parameters in (bar["parameters_exact"], bar["parameters_rounded"]):
        assert parameters == {"a": [0.2], "b": [0.3], "c": None, "d": None, "e": None, "f": None, "r": [0.2]}, parameters
    with open(os.path.join(out, "11_starthook+90_endhook+90.json")) as file:
        bar = json.load(file)
    assert bar["start_hook"][0]["angle"] == bar["end_hook"][0]["angle"] == 1.5707963705062866, bar
    contents = set()
    for name in pngs:
        with Image.open(os.path.join(out, name)) as image:
            image.load()
            extrema = image.convert("RGBA").getextrema()
            assert any(low != high for low, high in extrema), name + " is blank"
            contents.add(image.tobytes())
    assert len(contents) == 54, "pictures repeat"
    with open(os.path.join(out, "rebar-report.html"), "rb") as report:
        html = report.read()
    assert html.count(b"<h2>") == 1 and html.count(b"<td valign='top'>") == 54
    assert html.count(b"</tr><tr>") == 6  # after the heading, then every nine cells
    assert b" A=0.25 B=0.73<br/> hook 1 at start -135\xb0 hook 1 at end -135\xb0" in html


def files_of(folder):
    contents = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            contents[name] = file.read()
    return contents


def check_files_do_not_follow_the_locale(folder, in_c_locale):
    """Bars, pictures and report are the same bytes under a locale that writes a decimal comma."""
    probe = subprocess.run(["/usr/bin/python3", "-c", "import locale; locale.setlocale(locale.LC_ALL, 'de_DE.UTF-8')"],
                           capture_output=True)
    if probe.returncode != 0:
        print("de_DE.UTF-8 is not installed and could not be made; the locale check is skipped")
        return
    out = os.path.join(folder, "german")
    result = run("generate,images", "-d", out, locale="de_DE.UTF-8")
    assert result.returncode == 0, result.stderr
    german = {name: content.replace(out.encode(), b"FOLDER") for name, content in files_of(out).items()}
    c = {name: content.replace(in_c_locale.encode(), b"FOLDER") for name, content in files_of(in_c_locale).items()}
    assert german == c, sorted(name for name in c if german.get(name) != c[name])


def check_undrawable_bars_and_escaping(folder, samples):
    """Texts and paths of the user's are escaped in the report; a bar with nothing to draw gets no picture, and
    one left from an earlier run goes."""
    tree = os.path.join(folder, "a&b")
    os.makedirs(tree)
    with open(os.path.join(samples, "11_starthook-none_endhook-none.json")) as sample:
        drawable = json.load(sample)
    drawable["end_hook"] = [{"type": "<1>", "length": 0.1, "angle": -2.356}]
    with open(os.path.join(tree, "y'q.json"), "w") as out:
        json.dump(drawable, out)
    with open(os.path.join(tree, "<x>.json"), "w") as out:
        json.dump({"shape_code": ["<zz>"]}, out)  # no script and no geometry
    # Hook angles of a damaged file, beyond every integer type in degrees, are listed with all their digits.
    drawable["end_hook"] = [{"type": "1", "length": 0.1, "angle": 1e20}]
    drawable["start_hook"] = [{"type": "2", "length": 0.1, "angle": -0.3 * math.pi / 180}]
    with open(os.path.join(tree, "damaged.json"), "w") as out:
        json.dump(drawable, out)
    # Angles whose degrees lie beyond a double, though the angle itself is a number, are listed in full too.
    drawable["end_hook"] = [{"type": "1", "length": 0.1, "angle": 1e306}]
    drawable["start_hook"] = [{"type": "2", "length": 0.1, "angle": -1.7e308}]
    with open(os.path.join(tree, "beyond.json"), "w") as out:
        json.dump(drawable, out)
    with open(os.path.join(tree, "<x>.png"), "wb") as out:
        out.write(b"an earlier picture")
    # Names that a URL reads otherwise: a fragment, a query, an escape, a blank and UTF-8 in a page without a
    # character set.
    del drawable["start_hook"], drawable["end_hook"]
    umlaut = os.path.join(tree, "B\u00fcgel")
    os.makedirs(umlaut)
    for name in (os.path.join(tree, "pos #1?.json"), os.path.join(umlaut, "50%.json")):
        with open(name, "w") as out:
            json.dump(drawable, out)
    result = run("images", "-d", folder)
    assert result.returncode == 0, result.stderr
    assert "Nothing to draw" in result.stderr and "<x>.json" in result.stderr, result.stderr
    # The script looked for is named, so that a missing one can be told from one that drew nothing.
    shapes = os.path.join(os.path.dirname(TOOL), "data", "cad", "schedule", "codes", "iso", "shapes")
    assert 'no shape script "%s"' % os.path.join(shapes, "<zz>.lua") in result.stderr, result.stderr
    assert not os.path.exists(os.path.join(tree, "<x>.png"))
    assert os.path.getsize(os.path.join(tree, "y'q.png")) > 100
    with open(os.path.join(folder, "rebar-report.html"), "rb") as report:
        html = report.read().decode("latin-1")
    assert "<h2>" + tree.replace("&", "&amp;") + "</h2>" in html, html
    assert "Shape Code '&lt;zz&gt;' (&lt;x&gt;.json)" in html, html
    assert "(y&#39;q.json) A=0.25 B=0.73<br/> hook &lt;1&gt; at end -134\xb0" in html, html
    assert "(damaged.json) A=0.25 B=0.73<br/> hook 2 at start 0\xb0 hook 1 at end %d\xb0" % int(
        1e20 * 360 / 6.283185307179586) in html, html
    beyond = re.search("\\(beyond.json\\) A=0.25 B=0.73<br/> hook 2 at start (-?[0-9]+)\xb0 hook 1 at end (-?[0-9]+)\xb0",
                       html)
    assert beyond, html
    for listed, radians in zip(beyond.groups(), (-1.7e308, 1e306)):
        with decimal.localcontext(decimal.Context(prec=400)):
            exact = str(int(decimal.Decimal(radians) * 360 / decimal.Decimal(6.283185307179586)))
        # Computed with more precision than a double holds: the leading digits and the length are exact.
        assert len(listed) == len(exact) and listed[:18] == exact[:18], (listed, exact)
    assert 'src="./a&amp;b/y&#39;q.png"' in html, html
    sources = [html_text.unescape(source) for source in re.findall('src="([^"]*)"', html)]
    assert len(sources) == 6 and "./a&b/pos%20%231%3F.png" in sources and "./a&b/B%C3%BCgel/50%25.png" in sources
    for source in sources:
        assert all(33 <= ord(c) < 127 for c in source) and "#" not in source and "?" not in source, source
        picture = os.path.join(folder, urllib.parse.unquote(source))
        assert os.path.isfile(picture) or picture.endswith("<x>.png"), source  # a bar with nothing to draw
    assert "<zz>" not in html and "<1>" not in html and "a&b" not in html


def check_values_shown_as_written(folder):
    """Parameters show rounded half away from zero as written, and whole-degree hook angles given in radians
    show their degrees, though their doubles lie a hair below the half or the whole degree."""
    os.makedirs(folder)
    bar = {"parameters_rounded": {"a": [0.725], "b": [1.005], "c": [2.675], "d": [0.125], "r": [0.0149]}}
    with open(os.path.join(folder, "rounded.json"), "w") as out:
        json.dump(bar, out)
    # Below a half of the last decimal a negative value shows as zero, without a sign.
    near_zero = {"a": [-0.005], "b": [-0.0049999], "c": [-0.0], "d": [-1e-300], "e": [-0.004], "f": [-5e-324]}
    with open(os.path.join(folder, "near_zero.json"), "w") as out:
        json.dump({"parameters_rounded": near_zero}, out)
    # A value that is no number, as a bar read from a store may hold, shows as what it is, not as nothing.
    with open(os.path.join(folder, "not_finite.json"), "w") as out:
        json.dump({"parameters_rounded": {"a": [math.nan], "b": [math.inf], "c": [-math.inf], "d": [1e300]}}, out)
    degrees = [(60, -120), (11, 88), (165, -138), (30, -15)]
    for start, end in degrees:
        hooks = {"start_hook": [{"type": "1", "length": 0.1, "angle": math.radians(start)}],
                 "end_hook": [{"type": "1", "length": 0.1, "angle": end * math.pi / 180}]}
        with open(os.path.join(folder, "hooks%d.json" % start), "w") as out:
            json.dump(hooks, out)
    result = run("images", "-d", folder)
    assert result.returncode == 0, result.stderr
    with open(os.path.join(folder, "rebar-report.html"), "rb") as report:
        html = report.read().decode("latin-1")
    assert "(rounded.json) A=0.73 B=1.01 C=2.68 D=0.13 R=0.01<img" in html, html
    assert "(near_zero.json) A=-0.01 B=0.00 C=0.00 D=0.00 E=0.00 F=0.00<img" in html, html
    assert "(not_finite.json) A=nan B=inf C=-inf D=1%s.00<img" % ("0" * 300) in html, html
    for start, end in degrees:
        assert "<br/> hook 1 at start %d\xb0 hook 1 at end %d\xb0<img" % (start, end) in html, (start, end, html)


def check_outputs_written_again_keep_their_access(folder):
    """Bars, pictures and the report written over those of an earlier run keep the access their owner gave them,
    whatever the umask: a private file stays private, a group's stays writable by the group."""
    out = os.path.join(folder, "again")
    assert run("generate,images", "-d", out).returncode == 0
    modes = {"12_starthook-none_endhook-none.json": 0o600, "12_starthook-none_endhook-none.png": 0o640,
             "rebar-report.html": 0o660}
    for name, mode in modes.items():
        os.chmod(os.path.join(out, name), mode)
    result = subprocess.run([TOOL, "generate,images", "-d", out], capture_output=True, text=True,
                            encoding="latin-1", timeout=120, umask=0o022)
    assert result.returncode == 0, result.stderr
    kept = {name: os.stat(os.path.join(out, name)).st_mode & 0o7777 for name in modes}
    assert kept == modes, {name: oct(mode) for name, mode in kept.items()}


def check_failures(folder):
    missing = run("--action", "images", "-d", os.path.join(folder, "nowhere"))
    assert missing.returncode == 1 and "Folder does not exist" in missing.stderr, missing.stderr
    locked = os.path.join(folder, "locked")
    os.makedirs(locked)
    blocked = os.path.join(locked, "file")
    open(blocked, "w").close()
    result = run("--action", "generate,images", "-d", os.path.join(blocked, "sub"))
    assert result.returncode == 1 and "Cannot create folder" in result.stderr, result.stderr
    unwritable = os.path.join(folder, "unwritable")
    run("generate", "-d", unwritable)
    os.makedirs(os.path.join(unwritable, "00_starthook-none_endhook-none.png"))
    result = run("images", "-d", unwritable)
    assert result.returncode == 1 and "Cannot write file" in result.stderr, result.stderr
    broken = os.path.join(folder, "broken")
    os.makedirs(broken)
    with open(os.path.join(broken, "0.json"), "w") as out:
        out.write('{"shape_code": ["11"')
    result = run("images", "-d", broken)
    assert result.returncode == 1 and "JSON" in result.stderr, result.stderr
    assert not os.path.exists(os.path.join(broken, "rebar-report.html"))
    result = run("--action", "get,images", "-d", os.path.join(folder, "g"), "--rdb", os.path.join(folder, "none.rdb"))
    assert result.returncode == 1 and "File or directory does not exist: " in result.stderr, result.stderr
    assert not os.path.exists(os.path.join(folder, "g", "rebar-report.html"))
    notes = os.path.join(folder, "notes.txt")
    with open(notes, "w") as out:
        out.write("not a project")
    result = run("get", "-d", os.path.join(folder, "g"), "--rdb", notes)
    assert result.returncode == 1 and "Could not export " + notes + ": Service quorvex.model.cad.ProjectManager: " \
        "open failed: Could not open database: " + os.path.abspath(notes) + " is no SQLite database" in result.stderr, \
        result.stderr


def check_missing_shape_scripts(folder):
    """A tool installed without its shape scripts fails the action "images", naming the missing folder, where it
    would end as a success with no pictures and a report of missing ones."""
    lone = os.path.join(folder, "lone")
    os.makedirs(lone)
    copy = os.path.join(lone, os.path.basename(TOOL))
    shutil.copy2(TOOL, copy)
    environment = dict(os.environ, LD_LIBRARY_PATH=os.environ["QVX_RUN_DIR"])
    out = os.path.join(folder, "unscripted")
    result = subprocess.run([copy, "generate,images", "-d", out], capture_output=True, text=True,
                            encoding="latin-1", env=environment, timeout=120)
    shapes = os.path.join(lone, "data", "cad", "schedule", "codes", "iso", "shapes")
    assert result.returncode == 1 and "The shape scripts are missing: " + shapes in result.stderr, result.stderr
    assert "Nothing to draw" not in result.stderr, result.stderr
    assert not os.path.exists(os.path.join(out, "rebar-report.html"))
    # A folder of shape scripts holding none, or none that are files, or that this user cannot list, is as good as
    # none: every bar would have nothing to draw.
    os.makedirs(os.path.join(shapes, "13.lua"))
    with open(os.path.join(shapes, "README"), "w") as note:
        note.write("scripts go here")
    # Scripts that this user cannot read are as good as none too, and so is a folder that cannot be looked at.
    script = os.path.join(shapes, "11.lua")
    iso = os.path.dirname(shapes)
    cases = [("", None, "The shape scripts are missing: " + shapes + " holds none.")]
    if os.geteuid() != 0:
        cases += [(shapes, 0, "The shape scripts cannot be read: " + shapes + ": Permission denied"),
                  (script, 0o644, "The shape scripts cannot be read: " + script + ": Permission denied"),
                  (iso, 0, "The shape scripts cannot be read: " + shapes + ": Permission denied")]
    for name, mode, told in cases:
        if name:
            if mode:
                with open(name, "w") as unreadable:
                    unreadable.write("-- a script")
            os.chmod(name, 0)
        result = subprocess.run([copy, "images", "-d", out], capture_output=True, text=True, encoding="latin-1",
                                env=environment, timeout=120)
        if name:
            os.chmod(name, mode or 0o755)
        assert result.returncode == 1 and told in result.stderr, (name, result.stderr)
        assert "Nothing to draw" not in result.stderr, result.stderr
        assert not os.path.exists(os.path.join(out, "rebar-report.html"))
    # A script that stands there but cannot be read leaves its bars with nothing to draw, and their line says why.
    shutil.copy2(os.path.join(os.path.dirname(TOOL), "data", "cad", "schedule", "codes", "iso", "shapes", "12.lua"),
                 shapes)
    with open(script, "w") as oversized:
        oversized.write("-" * (16 * 2 ** 20 + 1))
    unreadable = {script: "larger than the 16777216 bytes it may take"}
    # A folder or a pipe under a script's name stands there too, and is no script.
    pipe = os.path.join(shapes, "31.lua")
    os.mkfifo(pipe)
    unreadable[os.path.join(shapes, "13.lua")] = "Is a directory"
    unreadable[pipe] = "not a regular file"
    if os.geteuid() != 0:
        locked = os.path.join(shapes, "26.lua")
        with open(locked, "w") as out_of_reach:
            out_of_reach.write("-- a script")
        os.chmod(locked, 0)
        unreadable[locked] = "Permission denied"
    result = subprocess.run([copy, "generate,images", "-d", os.path.join(folder, "unreadable")], capture_output=True,
                            text=True, encoding="latin-1", env=environment, timeout=120)
    assert result.returncode == 0, result.stderr
    for name, reason in unreadable.items():
        assert '(shape script "%s" cannot be read: %s); no picture.' % (name, reason) in result.stderr, result.stderr
    assert '(shape script "%s")' % os.path.join(shapes, "12.lua") not in result.stderr, result.stderr


def check_server_left_to_another_program(folder):
    """An export whose server another program still uses leaves it running for that one, which stops it at its
    end, and holds none of its caller's pipes meanwhile: the caller reads the export's output to its end."""
    registry = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quorvex", "Software", "Quorvex", "RPC3", "Registry")
    control = os.path.join(registry, "quorvex.model.ModelServer")
    projects = os.path.join(folder, "no_projects")
    os.makedirs(projects)
    os.makedirs(registry, exist_ok=True)
    with open(os.path.join(registry, ".quorvex.model.ModelServer.users"), "a") as users:
        # This test stands for a program that uses the server the export starts.
        fcntl.flock(users, fcntl.LOCK_SH)
        result = subprocess.run([TOOL, "get", "-d", os.path.join(folder, "left"), "--rdb", projects],
                                capture_output=True, text=True, timeout=30)
        assert result.returncode == 0, result.stderr
        assert os.path.getsize(control) > 0, "the server was stopped under another program"
    result = run("get", "-d", os.path.join(folder, "last"), "--rdb", projects)
    assert result.returncode == 0, result.stderr
    assert not os.path.exists(control) or os.path.getsize(control) == 0, "the last program left the server running"


def check_linked_folders_are_left_alone(folder, samples):
    """A link below the folder to another folder, or back to the folder itself, is not followed: no picture is
    written where it leads, and no bar is drawn or reported twice."""
    bar = "12_starthook-none_endhook-none.json"
    elsewhere = os.path.join(folder, "elsewhere")
    linked = os.path.join(folder, "linked")
    for place in (elsewhere, linked):
        os.makedirs(place)
        shutil.copy(os.path.join(samples, bar), place)
    os.symlink(elsewhere, os.path.join(linked, "other"))
    os.symlink(linked, os.path.join(linked, "again"))
    result = run("images", "-d", linked)
    assert result.returncode == 0, result.stderr
    assert sorted(os.listdir(elsewhere)) == [bar], os.listdir(elsewhere)
    with open(os.path.join(linked, "rebar-report.html"), "rb") as report:
        assert report.read().count(b"<td valign='top'>") == 1


def main():
    with tempfile.TemporaryDirectory() as folder:
        check_usage()
        check_settings_file(folder)
        check_generate_and_images(folder)
        check_files_do_not_follow_the_locale(folder, os.path.join(folder, "out"))
        check_undrawable_bars_and_escaping(os.path.join(folder, "escaping"), os.path.join(folder, "out"))
        check_values_shown_as_written(os.path.join(folder, "as_written"))
        check_linked_folders_are_left_alone(os.path.join(folder, "links"), os.path.join(folder, "out"))
        check_outputs_written_again_keep_their_access(folder)
        check_failures(folder)
        check_missing_shape_scripts(folder)
        check_server_left_to_another_program(folder)
    print("render_rebar2_tool: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
