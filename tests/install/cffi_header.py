"""Binds the installed shared library as a Python tool would with cffi: the
installed C header, run through the C preprocessor and nothing else, is the
whole declaration that cffi reads; then opens a sample through it and checks
what it reads, a failure's message and a save.

    python3 cffi_header.py C_COMPILER PREFIX LIBDIR SAMPLE
"""
import os
import subprocess
import sys

# The interpreter CMake found may be another build than the system's, which
# has Debian's python3-cffi; that one is tried before giving up.
SYSTEM_PYTHON = "/usr/bin/python3"
try:
    import cffi
except ImportError:
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("cffi is not installed (Debian: python3-cffi); skipped", file=sys.stderr)
    sys.exit(77)


def main(compiler, prefix, libdir, sample):
    include = os.path.join(prefix, "include")
    header = subprocess.run(
        [compiler, "-E", "-I", include, os.path.join(include, "quorlc", "quorlc.h")],
        check=True, capture_output=True, text=True).stdout
    ffi = cffi.FFI()
    ffi.cdef(header)
    lib = ffi.dlopen(os.path.join(prefix, libdir, "libquorlc.so.1"))

    faults = []

    def check(ok, what):
        if not ok:
            faults.append(what)

    script = ffi.new("quorlc_script**")
    check(lib.quorlc_open(sample.encode(), script) == lib.QUORLC_OK, "open the sample")
    length = ffi.new("quorlc_size_t*")
    name = lib.quorlc_name(script[0], length)
    check(ffi.unpack(name, length[0]) == b"tank_patrol", "the sample's name")
    check(ffi.string(lib.quorlc_id_hex(script[0])) == b"eaeaeaea512151210000000000000000", "the identity")
    check(lib.quorlc_id(script[0], ffi.NULL) == 1, "the sample has an identity")
    check(lib.quorlc_known_id_count() == 30, "the known identities")

    forged = b"--settankid\nerror: forged second line\xff"
    check(lib.quorlc_set_known_id(script[0], forged) == lib.QUORLC_ERROR_ARGUMENT, "an unknown option fails")
    message = ffi.string(lib.quorlc_last_error()).decode("utf-8", errors="strict")
    check(len(message.splitlines()) == 1, "the message is one line: " + repr(message))

    saved = ffi.new("void**")
    size = ffi.new("quorlc_size_t*")
    check(lib.quorlc_save_bytes(script[0], 0, saved, size) == lib.QUORLC_OK, "save to bytes")
    with open(sample, "rb") as original:
        check(ffi.unpack(ffi.cast("char*", saved[0]), size[0]) == original.read(), "the saved bytes are the file's")
    lib.quorlc_free(saved[0])
    lib.quorlc_close(script[0])

    for fault in faults:
        print("fault:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
