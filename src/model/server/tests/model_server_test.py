#!/usr/bin/env python3
"""Runs the real model server from the run folder and talks to it the way clients do: through the
registry, with the example client, and with a few bytes written here by hand.

    model_server_test.py PLUGINS          runs every check (in the private folders of the test runner);
                                          PLUGINS is the folder of the loader's test plug-ins
    model_server_test.py --stop PORT      sends `stop` to PORT; prints the answer in hexadecimal, or
                                          "refused" when the server closes the connection first
"""

import fcntl
import os
import random
import shutil
import socket
import subprocess
import struct
import sys
import tempfile
import time

RUN_DIR = os.environ.get("QVX_RUN_DIR", "")
SERVER = os.path.join(RUN_DIR, "quorvex.model.server_26_x64")
STOP_CLIENT = os.path.join(RUN_DIR, "stop_model_server_26_x64")
IDENTIFIER = "quorvex.model.ModelServer"

CONFIGURATION = bytes.fromhex("01 00 43 47 01 00 00 00 00")
STOP_REQUEST = (bytes.fromhex("02 00 48 52 38 00 00 00 06 00 00 01 00 00 00 00 00 00 00 10 01 00 01 00 00 00 09 02 00 19")
                + b"quorvex.model.ModelServer" + bytes.fromhex("09 03 00 04") + b"stop"
                + bytes.fromhex("00 50 44 05 00 00 00 43 42 01 00 00"))
STOP_ANSWER = bytes.fromhex("02 00 48 52 13 00 00 00 06 00 00 01 00 00 00 00 00 00 00 10 01 00 02 00 00 00 00"
                            "50 44 05 00 00 00 43 42 01 00 00")


def registry_folder(runtime_folder=None):
    return os.path.join(runtime_folder or os.environ["XDG_RUNTIME_DIR"], "quorvex", "Software", "Quorvex", "RPC3",
                        "Registry")


def announced_port(identifier=IDENTIFIER, runtime_folder=None):
    """The port of a running service's registry value, or None when there is none or its writer died."""
    folder = registry_folder(runtime_folder)
    try:
        with open(os.path.join(folder, identifier)) as value:
            text = value.read()
        with open(os.path.join(folder, "." + identifier + ".lock")) as lock:
            fcntl.flock(lock, fcntl.LOCK_SH | fcntl.LOCK_NB)
            return None  # nobody holds the lock: the value is stale
    except BlockingIOError:
        return int(text.split('"port":')[1].rstrip("}"))
    except OSError:
        return None


def registry_values():
    """The values and service locks in the registry; the lock under which services announce themselves stays."""
    folder = registry_folder()
    names = os.listdir(folder) if os.path.isdir(folder) else []
    return sorted(name for name in names if name != ".registering.lock")


def wait_until(condition, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.01)
    raise AssertionError(f"waited {seconds} s in vain")


# Every server a check started, so that a failed check leaves none running.
started_servers = []


def start_server(program=SERVER):
    # Under AddressSanitizer freed memory is held back for a while, which would read as growth.
    options = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "quarantine_size_mb=0"]))
    server = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=dict(os.environ, ASAN_OPTIONS=options))
    started_servers.append(server)
    return server


def start_and_wait(program=SERVER):
    server = start_server(program)
    port = wait_until(announced_port)
    return server, port


def receive_exactly(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def receive_frame(connection):
    head = receive_exactly(connection, 2)
    if head is None:
        return None
    frame = head
    for _ in range(int.from_bytes(head, "little")):
        framelet = receive_exactly(connection, 6)
        if framelet is None:
            return None
        content = receive_exactly(connection, int.from_bytes(framelet[2:], "little"))
        if content is None:
            return None
        frame += framelet + content
    return frame


def send_stop(port):
    """The answer to `stop`, or None when the server closes the connection instead."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        try:
            connection.sendall(CONFIGURATION)
            if receive_frame(connection) != CONFIGURATION:
                return None
            connection.sendall(STOP_REQUEST)
            return receive_frame(connection)
        except (ConnectionResetError, BrokenPipeError):
            return None


def expect_orderly_end(server, what):
    assert server.wait(timeout=15) == 0, f"{what}: exit code {server.returncode}, {server.stderr.read()}"
    assert registry_values() == [], f"{what}: the registry still holds {registry_values()}"


def start_server_for_a_waiting_client(what):
    """Starts the stop client, sees that it waits, then starts a server, which the client stops."""
    client = subprocess.Popen([STOP_CLIENT], stdout=subprocess.PIPE, text=True)
    time.sleep(0.3)
    assert client.poll() is None, f"{what}: the client did not wait"
    server = start_server()
    assert client.wait(timeout=15) == 0, f"{what}: the client did not stop the server"
    expect_orderly_end(server, what)


def check_client_started_first_waits_and_then_connects():
    start_server_for_a_waiting_client("a client started first")


def check_second_instance_and_stop_bytes():
    first, port = start_and_wait()
    second = subprocess.run([SERVER], capture_output=True, text=True, timeout=15)
    assert second.stdout == "An instance is already running.\n", second.stdout
    assert second.returncode == 0
    assert first.poll() is None, "the second start ended the first server"
    answer = send_stop(port)
    assert answer == STOP_ANSWER, answer.hex(" ") if answer else answer
    expect_orderly_end(first, "stopped by hand-written bytes")
    expect_in_order(server_log(), ["ModelServer: Service stop requested via stop().", "Stopping...",
                                   "Stopping services...", "Destroying services...", "Unloading plugins...",
                                   "Services stopped.", "Stopped."])


def check_restart_after_kill():
    server, _ = start_and_wait()
    server.kill()
    server.wait()
    assert announced_port() is None, "a killed server's value still reads as present"
    start_server_for_a_waiting_client("after a killed server")


def sanitized(pid):
    """Whether the process runs with AddressSanitizer, whose allocator keeps caches and shadow memory of its
    own: its resident size says nothing about the program's growth."""
    with open(f"/proc/{pid}/maps") as maps:
        return "libasan" in maps.read()


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def main_thread_wake_ups(pid):
    """How often the process's main thread has been switched out so far, of its own accord or not."""
    with open(f"/proc/{pid}/task/{pid}/status") as status:
        return sum(int(line.split()[1]) for line in status if "ctxt_switches:" in line)


def check_an_idle_server_sleeps():
    """With nothing to do, the main thread waits for events instead of waking every millisecond to look for
    them, which on a busy machine took a processor from the services' threads each time."""
    server, port = start_and_wait()
    time.sleep(0.5)  # for the plug-ins to start
    before = main_thread_wake_ups(server.pid)
    time.sleep(1)
    woken = main_thread_wake_ups(server.pid) - before
    assert woken < 50, f"an idle server's main thread woke {woken} times in a second"
    assert send_stop(port) == STOP_ANSWER
    expect_orderly_end(server, "stopped after a second of idling")


def check_damaged_frames_leave_the_server_running_and_small():
    server, port = start_and_wait()
    rng = random.Random(2026)
    before = resident_kib(server.pid)
    # A request for a method the server lacks, which damage is most unlikely to turn into `stop`.
    unknown = STOP_REQUEST.replace(b"stop", b"spot")
    for attempt in range(3000):
        damaged = bytearray(unknown)
        if attempt % 2:
            for _ in range(1 + attempt % 4):
                damaged[rng.randrange(len(damaged))] = rng.randrange(256)
        else:
            damaged = damaged[:rng.randrange(len(damaged))]
        with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
            connection.sendall(CONFIGURATION + bytes(damaged))
            connection.shutdown(socket.SHUT_WR)
            try:
                while connection.recv(4096):
                    pass
            except ConnectionResetError:
                pass
        assert server.poll() is None, f"the server ended at attempt {attempt}"
    grown = resident_kib(server.pid) - before
    assert grown < 16 * 1024 or sanitized(server.pid), f"the server grew by {grown} KiB"
    assert send_stop(port) == STOP_ANSWER
    expect_orderly_end(server, "after damaged frames")


NOBODY = 65534


def as_nobody(command):
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command


def nobody_folder():
    """A private folder of the other user, for its registry, mutex and log."""
    folder = tempfile.mkdtemp(dir="/tmp")
    os.chown(folder, NOBODY, NOBODY)
    return folder


def check_other_users_are_refused_and_run_their_own_server():
    if os.geteuid() != 0 or shutil.which("setpriv") is None or not os.path.exists("/usr/bin/python3"):
        print("SKIPPED: another user's client and server need root and setpriv to run as that user")
        return
    server, port = start_and_wait()
    # The test's own folders are private; the other user reads its copy of this script from /tmp.
    scripts = tempfile.mkdtemp(dir="/tmp")
    others = nobody_folder()
    try:
        os.chmod(scripts, 0o755)
        script = shutil.copy(__file__, os.path.join(scripts, "client.py"))
        os.chmod(script, 0o644)
        environment = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": others, "TEMP": others, "HOME": others,
                       "QT_QPA_PLATFORM": "offscreen"}
        # A sanitizer build's server needs its options (the leak suppressions above all) under that user too.
        environment.update({name: value for name, value in os.environ.items() if name.endswith("SAN_OPTIONS")})
        stop_as_nobody = lambda target: subprocess.run(
            as_nobody(["/usr/bin/python3", script, "--stop", str(target)]), capture_output=True, text=True,
            timeout=30, env=environment).stdout.strip()

        assert stop_as_nobody(port) == "refused", "another user reached the server"
        assert server.poll() is None, "another user stopped the server"

        # The other user's own server runs beside this one, on the next free port, and serves that user.
        theirs = subprocess.Popen(as_nobody([SERVER]), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  env=environment)
        their_port = wait_until(lambda: announced_port(runtime_folder=others))
        assert their_port != port
        assert stop_as_nobody(their_port) == STOP_ANSWER.hex(" ")
        assert theirs.wait(timeout=15) == 0, theirs.stderr.read()
    finally:
        shutil.rmtree(scripts)
        shutil.rmtree(others)
    assert server.poll() is None, "the other user's server ended this one"
    assert send_stop(port) == STOP_ANSWER, "the owner is refused too"
    expect_orderly_end(server, "after another user's attempt")


def private_run_folder(plugins=None):
    """A copy of the program and its libraries; with `plugins` (file names to copy from the plug-in
    folder, as a list of (source, name)) a plug-in folder of them, else none at all."""
    folder = tempfile.mkdtemp()
    for name in os.listdir(RUN_DIR):
        if name.endswith(".so"):
            shutil.copy(os.path.join(RUN_DIR, name), folder)
    if plugins is not None:
        plugin_folder = os.path.join(folder, "model.server", "plugins")
        os.makedirs(os.path.join(plugin_folder, "folder.so"))  # a folder is no plug-in, whatever its name
        for source, name in plugins:
            shutil.copy(source, os.path.join(plugin_folder, name))
    return shutil.copy(SERVER, folder)


def server_log():
    with open(os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log"), encoding="utf-8") as log:
        return log.read()


def expect_in_order(log, records):
    positions = [log.find(record) for record in records]
    assert -1 not in positions and positions == sorted(positions), \
        f"records missing or out of order: {list(zip(records, positions))}"


def check_missing_plugin_folder_fails_the_start():
    run = subprocess.run([private_run_folder()], capture_output=True, text=True, timeout=30)
    assert run.returncode != 0, "a failed start reports success"
    assert run.stderr.startswith("ERROR: "), run.stderr
    assert registry_values() == [], f"the failed start left {registry_values()}"


def check_empty_plugin_folder_serves_the_control_service_alone():
    server = start_server(private_run_folder([]))
    port = wait_until(announced_port)
    wait_until(lambda: "Enter main loop..." in server_log())
    assert registry_values() == ["." + IDENTIFIER + ".lock", IDENTIFIER], registry_values()
    assert send_stop(port) == STOP_ANSWER
    expect_orderly_end(server, "without plug-ins")


def check_plugins_start_and_stop_in_order(plugins):
    library = lambda name: os.path.join(plugins, name + ".so")
    program = private_run_folder([
        (library("qvx_test_plugin_b"), "qvx_test_plugin_b.so"),
        (library("qvx_test_plugin_a"), "qvx_test_plugin_a.so"),
        (library("qvx_test_library_without_services"), "qvx_test_library_without_services.so"),
        (library("qvx_test_plugin_failing"), "qvx_test_plugin_upper.SO"),  # the extension is compared exactly
    ])
    server = start_server(program)
    port = wait_until(announced_port)
    wait_until(lambda: announced_port("qvx.test.Plugin.a") and announced_port("qvx.test.Plugin.b"))
    assert send_stop(port) == STOP_ANSWER
    expect_orderly_end(server, "with plug-ins")
    log = server_log()
    assert "upper" not in log and "folder.so" not in log, "a file of another extension or a folder was loaded"
    expect_in_order(log, ["Plugin container: \"" + program + "\"",
                          "Plugin container: \"" + os.path.dirname(program) +
                          "/model.server/plugins/qvx_test_library_without_services.so\"",
                          "test plug-in a started", "test plug-in b started", "Enter main loop...",
                          "Stopping services...", "test plug-in a stopped", "test plug-in b stopped",
                          "Destroying services...", "Unloading plugins...", "Services stopped.", "Stopped."])


def check_stops_while_plugins_load_end_the_server(plugins):
    """Two stops sent while a plug-in is still starting are both answered, and the server then ends in order."""
    program = private_run_folder([(os.path.join(plugins, name + ".so"), name + ".so")
                                  for name in ("qvx_test_plugin_a", "qvx_test_plugin_slow")])
    server = start_server(program)
    port = wait_until(announced_port)
    wait_until(lambda: "test plug-in slow starting" in server_log())
    assert send_stop(port) == STOP_ANSWER
    assert send_stop(port) == STOP_ANSWER, "a second stop before the end is answered too"
    expect_orderly_end(server, "stopped while its plug-ins load")
    expect_in_order(server_log(), ["test plug-in a started", "test plug-in slow starting",
                                   "ModelServer: Service stop requested via stop().", "test plug-in slow started",
                                   "Enter main loop...", "Stopping services...", "test plug-in a stopped",
                                   "test plug-in slow stopped", "Stopped."])


def check_failing_plugin_fails_the_start(plugins):
    program = private_run_folder([(os.path.join(plugins, "qvx_test_plugin_failing.so"), "failing.so")])
    run = subprocess.run([program], capture_output=True, text=True, timeout=30)
    assert run.returncode != 0, "a failed start reports success"
    assert run.stderr == "ERROR: the plug-in cannot start\n", run.stderr
    assert registry_values() == [], f"the failed start left {registry_values()}"


def check_plugin_failing_with_no_standard_exception_fails_the_start(plugins):
    """A start that throws something other than a standard exception ends the server as any failed start does."""
    program = private_run_folder([(os.path.join(plugins, "qvx_test_plugin_throwing_other.so"), "other.so")])
    run = subprocess.run([program], capture_output=True, text=True, timeout=30)
    assert run.returncode == 1, f"the start ended with {run.returncode}: {run.stderr}"
    assert run.stderr == "ERROR: an exception of no known kind\n", run.stderr
    assert registry_values() == [], f"the failed start left {registry_values()}"


def check_plugin_failing_with_its_own_exception_class_ends_in_order(plugins):
    """A plug-in whose start, or whose stop, fails with an exception of a class of its own ends the server with
    the exception's text and every record logged, though the plug-in's code is gone when the text is written."""
    cases = [("start", "qvx_test_plugin_throwing_own", "the plug-in fails in its own way",
              ["test plug-in throwing_own started"]),
             ("stop", "qvx_test_plugin_stop_throwing_own", "the plug-in fails to stop in its own way",
              ["Stopping...", "Stopping services...", "test plug-in stop_throwing_own stopped"])]
    for what, name, text, last_records in cases:
        program = private_run_folder([(os.path.join(plugins, name + ".so"), "own.so")])
        server = start_server(program)
        if what == "stop":
            port = wait_until(announced_port)
            wait_until(lambda: "Enter main loop..." in server_log())
            assert send_stop(port) == STOP_ANSWER
        _, errors = server.communicate(timeout=30)
        assert server.returncode == 1, f"{what}: the server ended with {server.returncode}: {errors}"
        assert errors == f"ERROR: {text}\n", f"{what}: {errors}"
        assert registry_values() == [], f"{what}: the failed server left {registry_values()}"
        expect_in_order(server_log(), last_records)


def check_plugin_that_makes_no_service_fails_the_start_naming_it(plugins):
    """A factory that answers no plug-in object fails the start with the file's name, not a crash."""
    program = private_run_folder([(os.path.join(plugins, "qvx_test_plugin_empty.so"), "empty.so")])
    empty = os.path.join(os.path.dirname(program), "model.server", "plugins", "empty.so")
    run = subprocess.run([program], capture_output=True, text=True, timeout=30)
    assert run.returncode == 1, f"the start ended with {run.returncode}: {run.stderr}"
    assert run.stderr == f'ERROR: The plug-in container "{empty}" made no service for "test_plugin"\n', run.stderr
    assert registry_values() == [], f"the failed start left {registry_values()}"


def check_plugin_of_another_series_fails_the_start_naming_it(plugins):
    """A plug-in built against libraries of another series, which are not there, fails the start with the
    names of both the plug-in and the missing library."""
    program = private_run_folder([])
    other = os.path.join(os.path.dirname(program), "model.server", "plugins", "other series.so")
    with open(os.path.join(plugins, "qvx_test_plugin_a.so"), "rb") as library:
        content = library.read()
    with open(other, "wb") as built_elsewhere:
        built_elsewhere.write(content.replace(b"libqvx_log_26_x64.so", b"libqvx_log_25_x64.so"))
    run = subprocess.run([program], capture_output=True, text=True, timeout=30)
    assert run.returncode == 1, f"the start ended with {run.returncode}: {run.stderr}"
    assert run.stderr.startswith("ERROR: boost::dll::shared_library::load() failed"), run.stderr
    assert "libqvx_log_25_x64.so" in run.stderr, run.stderr
    assert run.stderr.endswith(f'(plug-in container "{other}")\n'), run.stderr
    assert registry_values() == [], f"the failed start left {registry_values()}"


def section_header_offsets(content):
    """The file offsets of the section headers of a 64-bit ELF file, by section name."""
    (table,) = struct.unpack_from("<Q", content, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", content, 0x3A)
    header = lambda index: table + entry_size * index
    (names,) = struct.unpack_from("<Q", content, header(names_index) + 24)
    name = lambda index: content[names + struct.unpack_from("<I", content, header(index))[0]:].split(b"\0")[0]
    return {name(index).decode(): header(index) for index in range(count)}


def check_damaged_plugin_fails_the_start_naming_it(plugins):
    """A plug-in cut short fails the start with the file's name, also one cut just past its program headers,
    whose segments the system loader would map and then fail on past the file's end; so does one whose header
    offsets are so large that offset and size wrap past 2**64, and one whose symbol tables, which the loader
    never maps but the listing of its services reads, are said to reach past its end (the listing would take
    memory of the size they claim first)."""
    program = private_run_folder([])
    damaged = os.path.join(os.path.dirname(program), "model.server", "plugins", "damaged.so")
    with open(os.path.join(plugins, "qvx_test_plugin_a.so"), "rb") as library:
        content = library.read()
    (program_headers,) = struct.unpack_from("<Q", content, 0x20)
    entry_size, entries, section_entry_size, sections = struct.unpack_from("<HHHH", content, 0x36)
    load_segment = next(program_headers + entry_size * at for at in range(entries)
                        if struct.unpack_from("<I", content, program_headers + entry_size * at)[0] == 1)
    sections_wrap = bytearray(content)
    struct.pack_into("<Q", sections_wrap, 0x28, 2**64 - section_entry_size * sections + 64)
    segment_wraps = bytearray(content)
    struct.pack_into("<QQQQ", segment_wraps, load_segment + 8, 2**64 - 0x1000, 0, 0, 0x2000)
    sections = section_header_offsets(content)

    def with_section_field(section, field, value):
        changed = bytearray(content)
        struct.pack_into("<Q", changed, sections[section] + field, value)
        return changed

    offset, size = 24, 32
    cases = [("cut past its program headers", content[:program_headers + entry_size * entries], "it is cut short"),
             ("a symbol table of 3 GiB", with_section_field(".symtab", size, 3 << 30), "it is cut short"),
             ("symbol names of 2**62 bytes", with_section_field(".strtab", size, 1 << 62), "it is cut short"),
             ("a symbol table past the end", with_section_field(".symtab", offset, len(content) + 8), "it is cut short"),
             ("a symbol table that wraps", with_section_field(".symtab", offset, 2**64 - 8), "it is damaged"),
             ("cut to a tenth", content[:len(content) // 10], "it is cut short"),
             ("cut to nine tenths", content[:len(content) * 9 // 10], "it is cut short"),
             ("section headers that wrap", sections_wrap, "it is damaged"),
             ("a mapped segment that wraps", segment_wraps, "it is damaged")]
    for name, changed, reason in cases:
        with open(damaged, "wb") as file:
            file.write(changed)
        run = subprocess.run([program], capture_output=True, text=True, timeout=30)
        assert run.returncode != 0, f"{name}: a failed start reports success"
        assert run.stderr == f'ERROR: The plug-in container "{damaged}" cannot be read: {reason}\n', \
            f"{name}: {run.stderr}"
        assert registry_values() == [], f"the failed start left {registry_values()}"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--stop":
        answer = send_stop(int(sys.argv[2]))
        print(answer.hex(" ") if answer else "refused")
        return 0
    plugins = sys.argv[1]
    checks = [check_client_started_first_waits_and_then_connects, check_second_instance_and_stop_bytes,
              check_restart_after_kill, check_an_idle_server_sleeps, check_damaged_frames_leave_the_server_running_and_small,
              check_other_users_are_refused_and_run_their_own_server, check_missing_plugin_folder_fails_the_start,
              check_empty_plugin_folder_serves_the_control_service_alone,
              lambda: check_plugins_start_and_stop_in_order(plugins),
              lambda: check_stops_while_plugins_load_end_the_server(plugins),
              lambda: check_failing_plugin_fails_the_start(plugins),
              lambda: check_plugin_failing_with_no_standard_exception_fails_the_start(plugins),
              lambda: check_plugin_failing_with_its_own_exception_class_ends_in_order(plugins),
              lambda: check_plugin_that_makes_no_service_fails_the_start_naming_it(plugins),
              lambda: check_plugin_of_another_series_fails_the_start_naming_it(plugins),
              lambda: check_damaged_plugin_fails_the_start_naming_it(plugins)]
    try:
        for check in checks:
            check()
    finally:
        for server in started_servers:
            if server.poll() is None:
                server.kill()
                server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
