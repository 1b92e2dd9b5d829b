"""Compiled QuorlC scripts through the library's C interface."""
from __future__ import annotations

import ctypes
import enum
import os
import re
from typing import BinaryIO, List, NamedTuple, Optional, Tuple, Union

from ._errors import CAUSE_ARGUMENT, QuorlcError, error_for, is_file_cause
from ._library import library

PathArgument = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
# What open() reads a script from besides a path: a binary file object or
# anything with the buffer protocol (bytearray, memoryview, mmap, ...).
Source = Union[PathArgument, BinaryIO, bytearray, memoryview]

_OK = 0
_ERROR_ARGUMENT = 1
_ERROR_REFUSED = 3
_SAVE_AS_READ = 1
# How much of a file object with readinto() alone is read at a time.
_CHUNK = 1 << 20
_C_FUNCTION = re.compile(r"quorlc_[a-z_]+: ")


class LoadState(enum.IntEnum):
    """How far loading a script got."""

    NOT_LOADED = 0
    HEADER_ONLY = 1
    BODY_REJECTED = 2
    LOADED = 3


class KnownId(NamedTuple):
    """A known identity: its 16 bytes, its role and the option that sets it."""

    id: bytes
    role: str
    option: Optional[str]


class Command(NamedTuple):
    entry: int
    extra: Tuple[int, int, int, int]


def _text(data: bytes) -> str:
    # The library's texts are UTF-8 as a rule; a stray byte must not make
    # reading a message fail.
    return data.decode("utf-8", "replace")


def _cause_error(status: int, message: str, cause: int, filename: Optional[str]) -> QuorlcError:
    lib = library()
    return error_for(status, message, cause, lib.quorlc_cause_code(cause).decode(),
                     lib.quorlc_cause_text(cause).decode(), filename)


def _failure(status: int, call: str, filename: Optional[str] = None) -> QuorlcError:
    """The exception for the failed `call`, by the library's cause, with its
    message; the Python call stands in place of the C function's name that
    starts some. `filename` is the file of a file error."""
    lib = library()
    message = _text(lib.quorlc_last_error() or b"")
    # Only an argument's failure starts with the function's name; others
    # start with the script's path, which may look like one.
    named = _C_FUNCTION.match(message)
    if status == _ERROR_ARGUMENT and named:
        message = f"{call}: {message[named.end():]}"
    return _cause_error(status, message, lib.quorlc_last_cause(), filename)


def _check(status: int, call: str) -> None:
    if status != _OK:
        raise _failure(status, call)


def _whole(text: bytes, argument: str) -> bytes:
    """`text` for the library, refused when it holds a NUL byte, at which C
    would end it early: a path would name another file, a role another."""
    if b"\0" in text:
        raise ValueError(f"{argument} contains a NUL character")
    return text


def _path(path: PathArgument) -> bytes:
    return _whole(os.fsencode(path), "path")


def _bytes_of(function, handle) -> bytes:
    length = ctypes.c_size_t()
    pointer = function(handle, ctypes.byref(length))
    return ctypes.string_at(pointer, length.value) if pointer and length.value else b""


def _owned_text(function, handle, call: str) -> str:
    """Calls a function that hands out a text the caller frees."""
    pointer = ctypes.c_void_p()
    length = ctypes.c_size_t()
    status = function(handle, ctypes.byref(pointer), ctypes.byref(length))
    try:
        _check(status, call)
        return _text(ctypes.string_at(pointer, length.value))
    finally:
        library().quorlc_free(pointer)


def _id_bytes(value: bytes) -> "ctypes.Array[ctypes.c_ubyte]":
    if len(value) != 16:
        raise ValueError(f"an identity is 16 bytes, not {len(value)}")
    return (ctypes.c_ubyte * 16).from_buffer_copy(value)


def version() -> str:
    """The library's version, "MAJOR.MINOR.PATCH"."""
    return library().quorlc_version().decode()


def known_ids() -> List[KnownId]:
    """The 30 known identities: the 25 that a setting option selects, then
    the 5 that none does."""
    lib = library()
    entries = []
    for index in range(lib.quorlc_known_id_count()):
        bytes16 = (ctypes.c_ubyte * 16)()
        role = ctypes.c_char_p()
        option = ctypes.c_char_p()
        _check(lib.quorlc_known_id(index, bytes16, ctypes.byref(role), ctypes.byref(option)), "quorlc.known_ids()")
        entries.append(KnownId(bytes(bytes16), role.value.decode(), option.value.decode() if option.value else None))
    return entries


def role_of_id(identity: bytes) -> str:
    """The role of a 16-byte identity, or "unknown"."""
    return library().quorlc_role_of_id(_id_bytes(identity)).decode()


class Script:
    """One compiled script, loaded by open() or open_bytes(); close it, or
    use it as a context manager. A file that does not load whole still gives
    a Script: see load_state and load_failure."""

    def __init__(self, handle: ctypes.c_void_p, from_file: bool) -> None:
        self._handle = handle
        self._from_file = from_file

    def __enter__(self) -> "Script":
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

    def __del__(self) -> None:
        self.close()

    def close(self) -> None:
        """Releases the script; later use raises ValueError."""
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            library().quorlc_close(handle)

    @property
    def _h(self) -> ctypes.c_void_p:
        if not self._handle:
            raise ValueError("the script is closed")
        return self._handle

    # What was loaded.
    @property
    def path(self) -> str:
        return os.fsdecode(_bytes_of(library().quorlc_path, self._h))

    @property
    def load_state(self) -> LoadState:
        return LoadState(library().quorlc_load_state_of(self._h))

    @property
    def load_failure(self) -> Optional[str]:
        """Why the load stopped short (the tool's warning), or None."""
        text = _bytes_of(library().quorlc_load_failure, self._h)
        return _text(text) if text else None

    @property
    def magic_flags(self) -> int:
        return library().quorlc_magic_flags(self._h)

    @property
    def name(self) -> bytes:
        return _bytes_of(library().quorlc_name, self._h)

    @property
    def type(self) -> int:
        return library().quorlc_type(self._h)

    @property
    def type_name(self) -> str:
        return _text(_bytes_of(library().quorlc_type_name, self._h))

    # The identity and its role.
    @property
    def id(self) -> Optional[bytes]:
        """The 16 identity bytes as stored, or None."""
        bytes16 = (ctypes.c_ubyte * 16)()
        return bytes(bytes16) if library().quorlc_id(self._h, bytes16) else None

    @property
    def id_text(self) -> Optional[str]:
        """The identity grouped, as --id prints it, or None."""
        return library().quorlc_id_text(self._h).decode() or None

    @property
    def id_hex(self) -> Optional[str]:
        return library().quorlc_id_hex(self._h).decode() or None

    @property
    def role(self) -> Optional[str]:
        """The role ("AI harvester", "unknown"), or None without an identity."""
        text = ctypes.c_char_p()
        length = ctypes.c_size_t()
        _check(library().quorlc_role(self._h, ctypes.byref(text), ctypes.byref(length)), "Script.role")
        return text.value.decode() if length.value else None

    # The body.
    @property
    def global_memory_size(self) -> int:
        return library().quorlc_global_memory_size(self._h)

    @property
    def read_only_memory(self) -> bytes:
        return _bytes_of(library().quorlc_read_only_memory, self._h)

    @property
    def code(self) -> bytes:
        return _bytes_of(library().quorlc_code, self._h)

    def _entries(self, count, item, call: str) -> List[int]:
        entries = []
        for index in range(count(self._h)):
            entry = ctypes.c_uint32()
            _check(item(self._h, index, ctypes.byref(entry)), call)
            entries.append(entry.value)
        return entries

    @property
    def states(self) -> List[int]:
        """The entry position of each state, by number."""
        return self._entries(library().quorlc_state_count, library().quorlc_state, "Script.states")

    @property
    def events(self) -> List[int]:
        return self._entries(library().quorlc_event_count, library().quorlc_event, "Script.events")

    @property
    def commands(self) -> List[Command]:
        lib = library()
        commands = []
        for index in range(lib.quorlc_command_count(self._h)):
            entry = ctypes.c_uint32()
            extra = (ctypes.c_uint32 * 4)()
            _check(lib.quorlc_command(self._h, index, ctypes.byref(entry), extra), "Script.commands")
            commands.append(Command(entry.value, tuple(extra)))
        return commands

    @property
    def function_refs(self) -> List[Tuple[int, int]]:
        """(code position, function number) pairs, by position."""
        lib = library()
        refs = []
        for index in range(lib.quorlc_function_ref_count(self._h)):
            position = ctypes.c_uint32()
            function = ctypes.c_uint32()
            _check(lib.quorlc_function_ref(self._h, index, ctypes.byref(position), ctypes.byref(function)),
                   "Script.function_refs")
            refs.append((position.value, function.value))
        return refs

    # Changes, none of which is saved until save().
    # A script that did not load whole refuses them with NotAScriptError or
    # DamagedScriptError, whose message ends with the load's reason.
    def set_role(self, role: str) -> None:
        """Gives the script the known identity of a role ("AI harvester") or
        of a setting option ("--setaiharvesterid"). Raises ValueError for a
        role with a NUL in it, UnknownRoleError (a QuorlcError and a
        ValueError) for a role that names no known identity."""
        _check(library().quorlc_set_role(self._h, _whole(role.encode(), "role")), "Script.set_role()")

    def set_id(self, identity: bytes) -> None:
        _check(library().quorlc_set_id(self._h, _id_bytes(identity)), "Script.set_id()")

    def set_name(self, name: Union[bytes, str]) -> None:
        data = name.encode() if isinstance(name, str) else bytes(name)
        _check(library().quorlc_set_name(self._h, data, len(data)), "Script.set_name()")

    def save(self, path: Optional[PathArgument] = None, *, as_read: bool = False) -> None:
        """Writes the script to `path`, or back where it was loaded from,
        replacing the file whole or not at all. Raises ValueError for a path
        with a NUL in it, which would name another file, and a QuorlcFileError
        (an OSError: FileNotFoundError, IsADirectoryError, PermissionError,
        ...) when the file cannot be written."""
        call = "Script.save()"
        if path is None and not self._from_file:
            raise _cause_error(_ERROR_ARGUMENT, f"{call}: the script was opened from bytes, so give a path",
                               CAUSE_ARGUMENT, None)
        target = None if path is None else _path(path)
        # Before the save: a getter would empty the failure's message.
        filename = self.path if target is None else os.fsdecode(target)
        status = library().quorlc_save(self._h, target, _SAVE_AS_READ if as_read else 0)
        if status != _OK:
            raise _failure(status, call, filename)

    def to_bytes(self, *, as_read: bool = False) -> bytes:
        """The bytes save() would write."""
        pointer = ctypes.c_void_p()
        size = ctypes.c_size_t()
        lib = library()
        status = lib.quorlc_save_bytes(self._h, _SAVE_AS_READ if as_read else 0, ctypes.byref(pointer), ctypes.byref(size))
        try:
            _check(status, "Script.to_bytes()")
            return ctypes.string_at(pointer, size.value)
        finally:
            lib.quorlc_free(pointer)

    def report(self) -> str:
        """The header report, as the tool prints it."""
        return _owned_text(library().quorlc_report, self._h, "Script.report()")

    def listing(self) -> str:
        """The annotated code listing; raises QuorlcError when the code ends
        inside an instruction."""
        return _owned_text(library().quorlc_listing, self._h, "Script.listing()")


def open(source: Source) -> Script:  # noqa: A001 - the package's entry point, as the built-in for files
    """Loads a script from `source`: the path of its file (str, bytes or
    os.PathLike, as for the built-in open()), a binary file object (read to
    its end: a zip archive's member, io.BytesIO, ...) or a bytes-like object
    other than bytes (bytearray, memoryview, mmap).

    A file that cannot be read raises what the built-in open() raises for
    the same cause, each also a QuorlcFileError: FileNotFoundError,
    IsADirectoryError, PermissionError or another OSError. A file that holds
    no script, or a damaged one, opens for inspection (see load_state)."""
    if isinstance(source, (str, bytes, os.PathLike)):
        return _open_path(source)
    name = getattr(source, "name", "")
    return open_bytes(_read_all(source), name if isinstance(name, (str, bytes)) else "")


def _open_path(path: PathArgument) -> Script:
    handle = ctypes.c_void_p()
    lib = library()
    _check(lib.quorlc_open(_path(path), ctypes.byref(handle)), "quorlc.open()")
    script = Script(handle, True)
    cause = lib.quorlc_load_cause(handle)
    if is_file_cause(cause):
        # In the tool's words for it: "<path>: no such file".
        opened, reason = script.path, script.load_failure
        script.close()
        raise _cause_error(_ERROR_REFUSED, f"{opened}: {reason}", cause, opened)
    return script


def _read_all(source) -> bytes:
    """The bytes of a binary file object from where it stands to its end, or
    of a bytes-like object."""
    if hasattr(source, "read"):
        data = source.read()
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError(f"quorlc.open() needs a binary file object; this one read {type(data).__name__}")
        return bytes(data)
    if hasattr(source, "readinto"):
        data = bytearray()
        chunk = bytearray(_CHUNK)
        while True:
            count = source.readinto(chunk)
            if not count:
                return bytes(data)
            data += memoryview(chunk)[:count]
    try:
        return bytes(memoryview(source))
    except TypeError:
        raise TypeError("quorlc.open() takes a path, a binary file object or a bytes-like object, "
                        f"not {type(source).__name__}") from None


def open_bytes(data: Union[bytes, bytearray, memoryview], path: PathArgument = "") -> Script:
    """Loads a script from its file's bytes (any bytes-like object), recorded
    under `path`."""
    handle = ctypes.c_void_p()
    data = bytes(memoryview(data))
    _check(library().quorlc_open_bytes(_path(path), data, len(data), ctypes.byref(handle)), "quorlc.open_bytes()")
    return Script(handle, False)
