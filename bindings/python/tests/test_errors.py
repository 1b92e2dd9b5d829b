"""Failures as a Python caller meets them: a file that cannot be read or
written is an OSError with its errno, a script that cannot be encoded is not,
and messages name the Python call, never the C function or its arguments."""
import errno
import os
import pickle
import shutil
import zlib
from pathlib import Path

import pytest

import quorlc


def unwritable_folder(tmp_path):
    """A folder in which no file can be made: a read-only one, or for root,
    whom permissions do not stop, sysfs."""
    if os.name == "posix" and os.geteuid() == 0:
        if not os.path.isdir("/sys/kernel"):
            pytest.skip("running as root, and no sysfs to be refused by")
        return Path("/sys/kernel")
    folder = tmp_path / "read-only"
    folder.mkdir()
    folder.chmod(0o555)
    return folder


def test_a_file_that_cannot_be_read_or_written_is_an_os_error_with_its_errno(samples, tmp_path):
    missing = tmp_path / "missing.qcs"
    read_only = tmp_path / "read-only.qcs"
    shutil.copy(samples / "tank.qcs", read_only)
    read_only.chmod(0o444)
    in_unwritable_folder = unwritable_folder(tmp_path) / "new.qcs"
    tank = samples / "tank.qcs"
    cases = [
        # label, opened, action, errno, filename, message
        ("a missing file", missing, lambda s: s.set_role("tank"), errno.ENOENT, missing,
         f"{missing}: not a complete compiled script; identity not changed: no such file"),
        ("a folder", tmp_path, lambda s: s.set_name(b"x"), errno.EISDIR, tmp_path,
         f"{tmp_path}: not a complete compiled script; name not changed: is a folder"),
        ("a missing file's bytes", missing, lambda s: s.to_bytes(), errno.ENOENT, missing, None),
        ("into a missing folder", tank, lambda s: s.save(tmp_path / "no folder" / "x.qcs"), errno.ENOENT,
         tmp_path / "no folder" / "x.qcs", f"{tmp_path / 'no folder' / 'x.qcs'}: cannot save: No such file or directory"),
        ("into an unwritable folder", tank, lambda s: s.save(in_unwritable_folder), errno.EACCES,
         in_unwritable_folder, None),
        ("over a read-only file", tank, lambda s: s.save(read_only), errno.EACCES, read_only,
         f"{read_only}: cannot save: file is read-only"),
        ("over a folder", tank, lambda s: s.save(tmp_path), errno.EISDIR, tmp_path, None),
    ]
    for label, opened, action, number, filename, message in cases:
        with quorlc.open(opened) as script, pytest.raises(OSError) as raised:
            action(script)
        error = raised.value
        assert isinstance(error, quorlc.QuorlcFileError) and isinstance(error, quorlc.QuorlcError), label
        assert (error.errno, error.filename) == (number, str(filename)), label
        assert str(error) == error.message and "\n" not in error.message, label
        if message is not None:
            assert error.message == message, label
        copy = pickle.loads(pickle.dumps(error))
        assert (type(copy), copy.message, copy.errno, copy.filename) == (type(error), error.message, number,
                                                                        str(filename)), label
    assert not missing.exists()
    assert read_only.read_bytes() == tank.read_bytes()


def test_a_script_that_cannot_be_encoded_is_no_os_error(samples, tmp_path):
    # Incompressible bytes make the header store the name verbatim, so a zlib
    # stream at its end would be read back as the body.
    name = bytearray()
    seed = 99
    for _ in range(200):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        name.append((seed >> 16) & 0xFF)
    name += zlib.compress(b"")
    target = tmp_path / "tank.qcs"
    shutil.copy(samples / "tank.qcs", target)
    with quorlc.open(target) as s:
        s.set_name(bytes(name))
        with pytest.raises(quorlc.QuorlcError) as raised:
            s.save()
    assert not isinstance(raised.value, OSError)
    assert raised.value.message == f"{target}: cannot save: the name would be read back as the body"
    assert target.read_bytes() == (samples / "tank.qcs").read_bytes()


def test_messages_name_the_python_call(samples):
    original = (samples / "tank.qcs").read_bytes()
    cut = original[:10]
    cases = [
        (original, lambda s: s.save(), 1, "Script.save(): the script was opened from bytes, so give a path"),
        (original, lambda s: s.save(""), 1, "Script.save(): path is empty"),
        (original, lambda s: s.set_name(b"n" * 256), 1,
         "Script.set_name(): a name of 256 bytes is longer than the 255 a script file holds"),
        # A path that looks like a C function's name stays the path.
        (cut, lambda s: s.set_role("tank"), 3, "quorlc_set_role: not a complete compiled script; "
         "identity not changed: no zlib stream at the start of the file"),
    ]
    for data, action, status, message in cases:
        with quorlc.open_bytes(data, "quorlc_set_role") as s, pytest.raises(quorlc.QuorlcError) as raised:
            action(s)
        assert not isinstance(raised.value, OSError), message
        assert (raised.value.status, raised.value.message) == (status, message)
