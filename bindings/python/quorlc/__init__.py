"""Compiled QuorlC scripts: read their header and body, give them another
identity or role, and save them, through the quorlc shared library.

    with quorlc.open("tank.qcs") as s:
        print(s.role)
        s.set_role("AI harvester")
        s.save()
"""
from ._errors import (
    DamagedScriptError,
    NotAScriptError,
    QuorlcError,
    QuorlcFileError,
    ScriptFileNotFoundError,
    ScriptIsADirectoryError,
    ScriptPermissionError,
    UnknownRoleError,
)
from ._library import ENVIRONMENT_VARIABLE, use_library
from ._script import (
    Command,
    KnownId,
    LoadState,
    Script,
    known_ids,
    open,
    open_bytes,
    role_of_id,
    version,
)
from ._version import __version__

__all__ = [
    "Command",
    "DamagedScriptError",
    "ENVIRONMENT_VARIABLE",
    "KnownId",
    "LoadState",
    "NotAScriptError",
    "QuorlcError",
    "QuorlcFileError",
    "Script",
    "ScriptFileNotFoundError",
    "ScriptIsADirectoryError",
    "ScriptPermissionError",
    "UnknownRoleError",
    "__version__",
    "known_ids",
    "open",
    "open_bytes",
    "role_of_id",
    "use_library",
    "version",
]
