"""A stand-in source tree, over which a script test runs copies of the tree's own scripts."""
import shutil
from pathlib import Path


def copy_into_stand_in(source: Path, root: Path, files) -> None:
    """Copies `files`, paths relative to the source folder `source`, to the same places under `root`, and gives
    `root` a scripts/setup that does nothing: the machine's packages are no script test's business."""
    for name in (*files, "scripts/setup"):
        (root / name).parent.mkdir(parents=True, exist_ok=True)
    for name in files:
        shutil.copy(source / name, root / name)
    (root / "scripts" / "setup").write_text("#!/bin/sh\n")
    (root / "scripts" / "setup").chmod(0o755)
