"""Uses the shared library from Python through ctypes, as a Python modding
tool would: opens a script, reads its identity, gives it another, saves a
copy and reads the copy back; then the failures a caller must handle.

    python3 c_interface.py LIBRARY SAMPLE WORK_DIR
"""
import ctypes
import os
import sys

OK, ERROR_ARGUMENT, ERROR_REFUSED = 0, 1, 3
HEADER_ONLY, LOADED = 1, 3
SAVE_AS_READ = 1


def load(path):
    lib = ctypes.CDLL(path)
    handle = ctypes.c_void_p
    size_p = ctypes.POINTER(ctypes.c_size_t)
    signatures = {
        "quorlc_version": (ctypes.c_char_p, []),
        "quorlc_last_error": (ctypes.c_char_p, []),
        "quorlc_open": (ctypes.c_int, [ctypes.c_char_p, ctypes.POINTER(handle)]),
        "quorlc_open_bytes": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(handle)]),
        "quorlc_close": (None, [handle]),
        "quorlc_free": (None, [ctypes.c_void_p]),
        "quorlc_load_state_of": (ctypes.c_int, [handle]),
        "quorlc_name": (ctypes.POINTER(ctypes.c_char), [handle, size_p]),
        "quorlc_id": (ctypes.c_int, [handle, ctypes.c_char * 16]),
        "quorlc_id_hex": (ctypes.c_char_p, [handle]),
        "quorlc_id_text": (ctypes.c_char_p, [handle]),
        "quorlc_set_known_id": (ctypes.c_int, [handle, ctypes.c_char_p]),
        "quorlc_save": (ctypes.c_int, [handle, ctypes.c_char_p, ctypes.c_uint]),
        "quorlc_save_bytes": (ctypes.c_int, [handle, ctypes.c_uint, ctypes.POINTER(ctypes.c_void_p), size_p]),
        "quorlc_report": (ctypes.c_int, [handle, ctypes.POINTER(ctypes.c_void_p), size_p]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(lib, name)
        function.restype = result
        function.argtypes = arguments
    return lib


class Checks:
    def __init__(self, lib):
        self.lib = lib
        self.faults = 0

    def __call__(self, ok, what):
        if not ok:
            print(f"fault: {what} (last error: {self.lib.quorlc_last_error().decode()})", file=sys.stderr)
            self.faults += 1


def open_script(lib, path):
    script = ctypes.c_void_p()
    status = lib.quorlc_open(os.fsencode(path), ctypes.byref(script))
    return status, script


def name_of(lib, script):
    length = ctypes.c_size_t()
    text = lib.quorlc_name(script, ctypes.byref(length))
    return ctypes.string_at(text, length.value)


def owned_bytes(lib, function, *arguments):
    """Calls a function that hands out memory; returns its status and a copy."""
    memory = ctypes.c_void_p()
    size = ctypes.c_size_t()
    status = function(*arguments, ctypes.byref(memory), ctypes.byref(size))
    data = ctypes.string_at(memory, size.value) if memory.value else None
    lib.quorlc_free(memory)
    return status, data


def main(library, sample, work_dir):
    lib = load(library)
    check = Checks(lib)
    copy = os.path.join(work_dir, "copy.qcs")
    if os.path.exists(copy):
        os.remove(copy)

    check(lib.quorlc_version().count(b".") == 2, "the version")
    status, script = open_script(lib, sample)
    check(status == OK and script.value, "open the sample")
    check(lib.quorlc_load_state_of(script) == LOADED, "the sample loads whole")
    check(name_of(lib, script) == b"tank_patrol", "the sample's name")
    id_bytes = (ctypes.c_char * 16)()
    check(lib.quorlc_id(script, id_bytes) == 1 and id_bytes.raw[:4] == b"\xea" * 4, "the identity's bytes")
    check(lib.quorlc_id_hex(script) == b"eaeaeaea512151210000000000000000", "the identity's digits")

    check(lib.quorlc_set_known_id(script, b"--setscoutid") == OK, "set a known identity")
    check(lib.quorlc_id_text(script) == b"484f2200-74e7-11d4-ab00-00a0c96683e9", "the identity that was set")
    check(lib.quorlc_save(script, os.fsencode(copy), 0) == OK, "save a copy")
    status, report = owned_bytes(lib, lib.quorlc_report, script)
    check(status == OK and b"ID:         484f2200-74e7-11d4-ab00-00a0c96683e9\n" in report, "the header report")
    lib.quorlc_close(script)

    status, saved = open_script(lib, copy)
    check(status == OK and lib.quorlc_load_state_of(saved) == LOADED, "the copy loads whole")
    check(lib.quorlc_id_hex(saved) == b"00224f48e774d411ab0000a0c96683e9", "the copy's identity")
    check(name_of(lib, saved) == b"tank_patrol", "the copy's name")
    lib.quorlc_close(saved)

    # The failures: a missing argument, an unknown option, a refused save.
    check(lib.quorlc_open(None, ctypes.byref(ctypes.c_void_p())) == ERROR_ARGUMENT, "open without a path")
    check(b"quorlc_open" in lib.quorlc_last_error(), "the message names the function")
    with open(sample, "rb") as file:
        data = file.read()
    cut = ctypes.c_void_p()
    check(lib.quorlc_open_bytes(b"cut.qcs", data[:-3], len(data) - 3, ctypes.byref(cut)) == OK, "open a cut file")
    check(lib.quorlc_load_state_of(cut) == HEADER_ONLY, "the cut file loads header only")
    check(lib.quorlc_set_known_id(cut, b"--settankid") == ERROR_REFUSED, "no identity for a cut file")
    check(lib.quorlc_set_known_id(cut, None) == ERROR_ARGUMENT, "set without an option")
    check(lib.quorlc_set_known_id(cut, b"--setnothingid") == ERROR_ARGUMENT, "an unknown option")
    check(lib.quorlc_save(cut, os.fsencode(copy), 0) == ERROR_REFUSED, "no save of a cut file")
    check(b"not a complete compiled script" in lib.quorlc_last_error(), "the refusal says why")
    status, kept = owned_bytes(lib, lib.quorlc_save_bytes, cut, SAVE_AS_READ)
    check(status == OK and kept.startswith(b"\x78"), "the bytes of a cut file when asked for what was read")
    lib.quorlc_close(cut)
    status, unchanged = open_script(lib, copy)
    check(lib.quorlc_id_hex(unchanged) == b"00224f48e774d411ab0000a0c96683e9", "the refused save left the copy")
    lib.quorlc_close(unchanged)
    return 0 if check.faults == 0 else 1


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: c_interface.py LIBRARY SAMPLE WORK_DIR")
    sys.exit(main(*sys.argv[1:]))
