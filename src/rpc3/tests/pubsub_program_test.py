#!/usr/bin/env python3
"""Runs rpc3_pubsub_test and checks what it logs: every subscriber receives everything published after it
subscribed, in order and without a gap, and the program ends with 0 leaving no registry value behind; a run
that cannot listen ends with another code."""

import os
import re
import socket
import subprocess
import sys


def subscriber_failures(output, index):
    """What is wrong with what subscriber `index` logged. The publisher sends 0, 10, ... 100; a subscriber
    that came late misses the first ones, but from its first message on it must get every one, through 100,
    and its total must count them."""
    failures = []
    if not re.search(rf"\| {index}: received seq_no=\d+ \d+ messages", output):
        failures.append(f"subscriber {index} received nothing")
    percentages = [int(p) for p in re.findall(rf"\| {index}: product_id=\S+ percentage=(\d+)", output)]
    if not percentages or percentages[0] % 10 != 0 or percentages != list(range(percentages[0], 101, 10)):
        failures.append(f"subscriber {index} received {percentages}, not every tenth from its first through 100")
    totals = re.findall(rf"\| {index}: total messages = (\d+)", output)
    if totals != [str(len(percentages))]:
        failures.append(f"subscriber {index} reports totals {totals} for {len(percentages)} messages")
    return failures


def check_the_checks():
    """The checks of a subscriber find a gap, a missing end, disorder and a wrong total."""
    def logged(percentages, total):
        lines = [f"| 4: received seq_no=1 {len(percentages)} messages"]
        lines += [f"| 4: product_id=p percentage={p}" for p in percentages]
        return "\n".join(lines + [f"| 4: total messages = {total}"])
    assert subscriber_failures(logged([30, 40, 50, 60, 70, 80, 90, 100], 8), 4) == []
    for percentages, total in [([0, 10, 30, 40, 50, 60, 70, 80, 90, 100], 10), ([0, 10, 20], 3),
                               ([0, 20, 10, 30, 40, 50, 60, 70, 80, 90, 100], 11), ([90, 100], 3), ([], 0)]:
        assert subscriber_failures(logged(percentages, total), 4), (percentages, total)


check_the_checks()
program = os.path.join(os.environ["QVX_RUN_DIR"], "rpc3_pubsub_test_26_x64")
# A port of its own, so that runs of other checkouts on this machine do not answer this one. It stays bound,
# without listening, for the whole run: the system then gives it to no socket that asks for any free port,
# while the program's servers, which reuse addresses, bind it beside this one and listen, each in turn.
with socket.socket() as holder:
    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    holder.bind(("127.0.0.1", 0))
    run = subprocess.run([program], capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, QVX_RPC3_TEST_PORT=str(holder.getsockname()[1])))
output = run.stderr
failures = []
if run.returncode != 0:
    failures.append(f"exit code {run.returncode}")
if output.count("total messages published = 11") != 1:
    failures.append("the publisher's total is not logged once as 11")
for index in range(10):
    failures += subscriber_failures(output, index)
registry = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quorvex", "Software", "Quorvex", "RPC3", "Registry")
# The lock under which services announce themselves stays; values and service locks must not.
left = [name for name in os.listdir(registry) if name != ".registering.lock"] if os.path.isdir(registry) else []
if left:
    failures.append(f"the registry still holds {left}")

# A run whose port another socket holds fails, and says so with its exit code and an error record.
with socket.socket() as occupant:
    occupant.bind(("127.0.0.1", 0))
    occupant.listen()
    blocked = subprocess.run([program], capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, QVX_RPC3_TEST_PORT=str(occupant.getsockname()[1])))
if blocked.returncode == 0:
    failures.append("a run that could not listen ended with 0")
if not re.search(r"\| 3 \| Could not listen on 127\.0\.0\.1:", blocked.stderr):
    failures.append(f"a run that could not listen logged no error: {blocked.stderr}")

# A port that names none is refused before anything listens, not wrapped round into another one.
for text in ("90000", "-1", "25188x", "abc", ""):
    refused = subprocess.run([program], capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, QVX_RPC3_TEST_PORT=text))
    if refused.returncode == 0 or f"| 3 | QVX_RPC3_TEST_PORT names no port: '{text}'" not in refused.stderr:
        failures.append(f"the port '{text}' was not refused: {refused.returncode} {refused.stderr}")

for failure in failures:
    print("FAILED:", failure)
if failures:
    print(output)
sys.exit(1 if failures else 0)
