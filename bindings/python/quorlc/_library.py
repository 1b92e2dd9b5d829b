"""Finds and loads the shared library and declares the C functions it uses."""
from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
from pathlib import Path
from typing import Optional, Union

ENVIRONMENT_VARIABLE = "QUORLC_LIBRARY"

_handle_type = ctypes.c_void_p
_size_p = ctypes.POINTER(ctypes.c_size_t)
_u32_p = ctypes.POINTER(ctypes.c_uint32)
_char_p_p = ctypes.POINTER(ctypes.c_char_p)
_bytes16 = ctypes.c_ubyte * 16
# Texts that may hold any byte come as a pointer and a length, so they are
# declared as plain pointers and read with ctypes.string_at; a char* result
# declared as c_char_p would stop at the first zero byte.
_pointer = ctypes.c_void_p
_status = ctypes.c_int

_SIGNATURES = {
    "quorlc_version": (ctypes.c_char_p, []),
    "quorlc_version_number": (ctypes.c_uint32, []),
    "quorlc_status_text": (ctypes.c_char_p, [ctypes.c_int]),
    "quorlc_last_error": (ctypes.c_char_p, []),
    "quorlc_last_cause": (ctypes.c_int, []),
    "quorlc_cause_text": (ctypes.c_char_p, [ctypes.c_int]),
    "quorlc_cause_code": (ctypes.c_char_p, [ctypes.c_int]),
    "quorlc_open": (_status, [ctypes.c_char_p, ctypes.POINTER(_handle_type)]),
    "quorlc_open_bytes": (_status, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(_handle_type)]),
    "quorlc_close": (None, [_handle_type]),
    "quorlc_free": (None, [ctypes.c_void_p]),
    "quorlc_load_state_of": (ctypes.c_int, [_handle_type]),
    "quorlc_load_failure": (_pointer, [_handle_type, _size_p]),
    "quorlc_load_cause": (ctypes.c_int, [_handle_type]),
    "quorlc_path": (_pointer, [_handle_type, _size_p]),
    "quorlc_magic_flags": (ctypes.c_uint32, [_handle_type]),
    "quorlc_name": (_pointer, [_handle_type, _size_p]),
    "quorlc_type": (ctypes.c_uint32, [_handle_type]),
    "quorlc_type_name": (_pointer, [_handle_type, _size_p]),
    "quorlc_id": (ctypes.c_int, [_handle_type, _bytes16]),
    "quorlc_id_text": (ctypes.c_char_p, [_handle_type]),
    "quorlc_id_hex": (ctypes.c_char_p, [_handle_type]),
    "quorlc_known_id_count": (ctypes.c_size_t, []),
    "quorlc_known_id": (_status, [ctypes.c_size_t, _bytes16, _char_p_p, _char_p_p]),
    "quorlc_role_of_id": (ctypes.c_char_p, [_bytes16]),
    "quorlc_role": (_status, [_handle_type, _char_p_p, _size_p]),
    "quorlc_set_role": (_status, [_handle_type, ctypes.c_char_p]),
    "quorlc_set_id": (_status, [_handle_type, _bytes16]),
    "quorlc_set_name": (_status, [_handle_type, ctypes.c_char_p, ctypes.c_size_t]),
    "quorlc_global_memory_size": (ctypes.c_uint32, [_handle_type]),
    "quorlc_read_only_memory": (_pointer, [_handle_type, _size_p]),
    "quorlc_code": (_pointer, [_handle_type, _size_p]),
    "quorlc_state_count": (ctypes.c_size_t, [_handle_type]),
    "quorlc_state": (_status, [_handle_type, ctypes.c_size_t, _u32_p]),
    "quorlc_command_count": (ctypes.c_size_t, [_handle_type]),
    "quorlc_command": (_status, [_handle_type, ctypes.c_size_t, _u32_p, ctypes.c_uint32 * 4]),
    "quorlc_event_count": (ctypes.c_size_t, [_handle_type]),
    "quorlc_event": (_status, [_handle_type, ctypes.c_size_t, _u32_p]),
    "quorlc_function_ref_count": (ctypes.c_size_t, [_handle_type]),
    "quorlc_function_ref": (_status, [_handle_type, ctypes.c_size_t, _u32_p, _u32_p]),
    "quorlc_save": (_status, [_handle_type, ctypes.c_char_p, ctypes.c_uint]),
    "quorlc_save_bytes": (_status, [_handle_type, ctypes.c_uint, ctypes.POINTER(ctypes.c_void_p), _size_p]),
    "quorlc_report": (_status, [_handle_type, ctypes.POINTER(ctypes.c_void_p), _size_p]),
    "quorlc_listing": (_status, [_handle_type, ctypes.POINTER(ctypes.c_void_p), _size_p]),
}

_library: Optional[ctypes.CDLL] = None


def _candidates() -> list:
    """Where the library is looked for, first match wins."""
    found = []
    explicit = os.environ.get(ENVIRONMENT_VARIABLE)
    if explicit:
        return [explicit]
    here = Path(__file__).resolve().parent
    for name in ("libquorlc.so.1", "libquorlc.so", "quorlc.dll", "libquorlc.1.dylib", "libquorlc.dylib"):
        if (here / name).exists():
            found.append(str(here / name))
    if sys.platform == "win32":
        found.append("quorlc.dll")
    else:
        found.append("libquorlc.so.1")
    system = ctypes.util.find_library("quorlc")
    if system:
        found.append(system)
    return found


def use_library(path: Union[str, os.PathLike]) -> None:
    """Loads the shared library from `path` for every later call, in place of
    the search; call it before anything else of the package."""
    global _library
    _library = _declare(ctypes.CDLL(os.fspath(path)))


def _declare(library: ctypes.CDLL) -> ctypes.CDLL:
    for name, (result, arguments) in _SIGNATURES.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


def library() -> ctypes.CDLL:
    """The loaded shared library, found on first use."""
    global _library
    if _library is None:
        failures = []
        for candidate in _candidates():
            try:
                _library = _declare(ctypes.CDLL(candidate))
                break
            except OSError as error:
                failures.append(f"{candidate}: {error}")
        else:
            raise OSError(
                f"cannot load the quorlc shared library; set {ENVIRONMENT_VARIABLE} to its path "
                f"or call quorlc.use_library(path) ({'; '.join(failures)})"
            )
    return _library
