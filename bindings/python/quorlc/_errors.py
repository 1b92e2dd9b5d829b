"""The package's exceptions, and the system's error number behind a
library's reason where it has one."""
from __future__ import annotations

import errno
import os
from typing import Dict, Optional, Tuple


class QuorlcError(Exception):
    """A call of the library failed; `message` is the library's line and
    `status` its quorlc_status number."""

    def __init__(self, status: int, message: str) -> None:
        super().__init__(message)
        self.status = status
        self.message = message

    def __reduce__(self) -> Tuple[type, tuple]:
        return type(self), (self.status, self.message)


class QuorlcFileError(QuorlcError, OSError):
    """A file could not be read or written. Also an OSError, with `errno`
    (None where the system gave none), `strerror` (the reason) and `filename`,
    so that `except OSError` catches it; str() is the library's line."""

    def __init__(self, status: int, message: str, reason: str, filename: Optional[str]) -> None:
        super().__init__(status, message)
        self.errno = errno_of(reason)
        self.strerror = reason
        self.filename = filename

    def __str__(self) -> str:
        return self.message

    def __reduce__(self) -> Tuple[type, tuple]:
        return type(self), (self.status, self.message, self.strerror, self.filename)


# The library's own words for a file it cannot read or write, then the
# system's: strerror's texts, which the library passes on where the system
# gives an errno (Linux, macOS). Windows' texts are the system's messages,
# which have no errno.
_READ_PREFIX = "cannot be read: "
_OWN_REASONS: Dict[str, Optional[int]] = {
    "no such file": errno.ENOENT,
    "is a folder": errno.EISDIR,
    "is a directory": errno.EISDIR,
    "file is read-only": errno.EACCES,
    "the file is open in another program; close it there and try again": errno.EACCES,
    "too many levels of symbolic links": getattr(errno, "ELOOP", None),
}
_SYSTEM_REASONS = {os.strerror(number): number for number in sorted(errno.errorcode, reverse=True)}


def errno_of(reason: str) -> Optional[int]:
    """The errno that `reason`, a read's or a save's, stands for, or None."""
    if reason.startswith(_READ_PREFIX):
        reason = reason[len(_READ_PREFIX):]
    if reason in _OWN_REASONS:
        return _OWN_REASONS[reason]
    return _SYSTEM_REASONS.get(reason)
