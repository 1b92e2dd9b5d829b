"""The package's exceptions, chosen by the library's cause of a failure (a
stable number, never its message's text): a file that cannot be read or
written raises the OSError subclass Python raises for the same cause, and a
script that cannot be changed says why in its class's name."""
from __future__ import annotations

import errno as _errno
from typing import Dict, Optional, Tuple

# The library's causes (quorlc_cause) that choose a class here.
CAUSE_NONE = 0
CAUSE_NO_SUCH_FILE = 1
CAUSE_IS_FOLDER = 2
CAUSE_NO_PERMISSION = 4
CAUSE_READ_ONLY_FILE = 5
CAUSE_NOT_A_SCRIPT = 100
CAUSE_NO_BODY = 101
CAUSE_BODY_DAMAGED = 102
CAUSE_UNKNOWN_ROLE = 103
CAUSE_ARGUMENT = 107
# Below it the causes come from the system; from it they are the library's own.
FIRST_OWN_CAUSE = 100


class QuorlcError(Exception):
    """A call of the library failed; `message` is its one line, `status` its
    quorlc_status number, `cause` its quorlc_cause number and `code` the
    cause's stable name ("ENOENT", "QUORLC_NOT_A_SCRIPT"; "" where none)."""

    def __init__(self, status: int, message: str, cause: int = CAUSE_NONE, code: str = "") -> None:
        super().__init__(message)
        self.status = status
        self.message = message
        self.cause = cause
        self.code = code

    def __str__(self) -> str:
        return self.message

    def __reduce__(self) -> Tuple[type, tuple]:
        return type(self), (self.status, self.message, self.cause, self.code)


class NotAScriptError(QuorlcError):
    """The file holds no compiled script (no complete header), so it cannot
    be changed or saved; it still opens for inspection."""


class DamagedScriptError(QuorlcError):
    """The script's header was read but its body is missing, cut short or
    damaged, so it cannot be changed or saved whole (see save's as_read)."""


class UnknownRoleError(QuorlcError, ValueError):
    """A role or option that names no known identity: a wrong value, so also
    a ValueError."""


class QuorlcFileError(QuorlcError, OSError):
    """A file could not be read or written. Also an OSError, with `errno`
    (None for a cause the system has no number for), `strerror` (the cause's
    text, the same words on every system) and `filename`; str() is the
    library's line. The subclasses below are the ones Python raises for the
    same cause, so `except FileNotFoundError` catches a missing script."""

    def __init__(self, status: int, message: str, cause: int, code: str, strerror: str,
                 filename: Optional[str]) -> None:
        super().__init__(status, message, cause, code)
        # A code that is an errno name is the system's number on this system.
        self.errno = getattr(_errno, code, None) if code.startswith("E") else None
        self.strerror = strerror
        self.filename = filename

    def __reduce__(self) -> Tuple[type, tuple]:
        return type(self), (self.status, self.message, self.cause, self.code, self.strerror, self.filename)


class ScriptFileNotFoundError(QuorlcFileError, FileNotFoundError):
    """No file at the path, or no folder on the way to it."""


class ScriptIsADirectoryError(QuorlcFileError, IsADirectoryError):
    """The path names a folder."""


class ScriptPermissionError(QuorlcFileError, PermissionError):
    """No permission for the file or its folder, or the file is read-only."""


_FILE_ERRORS: Dict[int, type] = {
    CAUSE_NO_SUCH_FILE: ScriptFileNotFoundError,
    CAUSE_IS_FOLDER: ScriptIsADirectoryError,
    CAUSE_NO_PERMISSION: ScriptPermissionError,
    CAUSE_READ_ONLY_FILE: ScriptPermissionError,
}
_OWN_ERRORS: Dict[int, type] = {
    CAUSE_NOT_A_SCRIPT: NotAScriptError,
    CAUSE_NO_BODY: DamagedScriptError,
    CAUSE_BODY_DAMAGED: DamagedScriptError,
    CAUSE_UNKNOWN_ROLE: UnknownRoleError,
}


def is_file_cause(cause: int) -> bool:
    """Whether `cause` is the system's: a file that could not be read or written."""
    return CAUSE_NONE < cause < FIRST_OWN_CAUSE


def error_for(status: int, message: str, cause: int, code: str, strerror: str,
              filename: Optional[str]) -> QuorlcError:
    """The exception for a failure of `cause`; `strerror` and `filename`
    are used only for a file's."""
    if is_file_cause(cause):
        return _FILE_ERRORS.get(cause, QuorlcFileError)(status, message, cause, code, strerror, filename)
    return _OWN_ERRORS.get(cause, QuorlcError)(status, message, cause, code)
