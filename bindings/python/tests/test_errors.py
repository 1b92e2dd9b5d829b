"""Failures as a Python caller meets them: a file that cannot be read or
written raises the OSError subclass Python raises for the same cause, with
its errno, a script that is none or is damaged refuses changes with a class
that says so, a script that cannot be encoded is no OSError, and messages
name the Python call, never the C function or its arguments."""
import errno
import os
import pickle
import shutil
import zlib
from pathlib import Path

import pytest

import quorlc


AS_ROOT = os.name == "posix" and os.geteuid() == 0


def unwritable_folder(tmp_path):
    """A folder in which no file can be made: a read-only one, or for root,
    whom permissions do not stop, sysfs."""
    if AS_ROOT:
        if not os.path.isdir("/sys/kernel"):
            pytest.skip("running as root, and no sysfs to be refused by")
        return Path("/sys/kernel")
    folder = tmp_path / "read-only"
    folder.mkdir()
    folder.chmod(0o555)
    return folder


def unreadable_file(tmp_path):
    """A file that cannot be read: one without read permission, or for root,
    a write-only file of sysfs, which refuses everyone."""
    if AS_ROOT:
        found = sorted(Path("/sys/bus").glob("*/drivers_probe")) if os.path.isdir("/sys/bus") else []
        if not found:
            pytest.skip("running as root, and no write-only sysfs file to be refused by")
        return found[0]
    path = tmp_path / "unreadable.qcs"
    path.write_bytes(b"")
    path.chmod(0o200)
    return path


def read_only_copy(tmp_path, samples):
    """A script without write permission, which the library refuses to
    replace, for root too."""
    path = tmp_path / "read-only.qcs"
    shutil.copy(samples / "tank.qcs", path)
    path.chmod(0o444)
    return path


def opening(path, samples):
    quorlc.open(path)


def saving_onto(path, samples):
    with quorlc.open(samples / "tank.qcs") as script:
        script.save(path)


# label: (what is opened or saved onto, the action, the class Python users
# catch, errno, the message without its path). The file is the one the
# message names.
FILE_ERRORS = {
    "a missing file": (lambda tmp, samples: tmp / "missing.qcs", opening, FileNotFoundError, errno.ENOENT,
                       "no such file"),
    "a folder": (lambda tmp, samples: tmp, opening, IsADirectoryError, errno.EISDIR, "is a folder"),
    "no permission to read": (lambda tmp, samples: unreadable_file(tmp), opening, PermissionError, errno.EACCES,
                              "cannot be read: permission denied"),
    "a save into a missing folder": (lambda tmp, samples: tmp / "no folder" / "x.qcs", saving_onto,
                                     FileNotFoundError, errno.ENOENT, "cannot save: no such file"),
    "a save into a folder without write permission": (lambda tmp, samples: unwritable_folder(tmp) / "new.qcs",
                                                       saving_onto, PermissionError, errno.EACCES,
                                                       "cannot save: permission denied"),
    "a save over a read-only file": (read_only_copy, saving_onto, PermissionError, errno.EACCES,
                                     "cannot save: file is read-only"),
    "a save onto a folder": (lambda tmp, samples: tmp, saving_onto, IsADirectoryError, errno.EISDIR,
                             "cannot save: is a folder"),
}


@pytest.mark.parametrize("label", FILE_ERRORS)
def test_a_file_that_cannot_be_read_or_written_raises_what_python_raises_for_it(label, samples, tmp_path):
    target, action, expected, number, reason = FILE_ERRORS[label]
    path = target(tmp_path, samples)
    # A script that a failed save must leave as it was.
    before = path.read_bytes() if path.suffix == ".qcs" and os.access(path, os.R_OK) else None
    with pytest.raises(expected) as raised:
        action(path, samples)
    error = raised.value
    assert isinstance(error, quorlc.QuorlcFileError) and isinstance(error, quorlc.QuorlcError)
    assert (error.errno, error.filename) == (number, str(path))
    assert error.code == errno.errorcode[number]
    assert error.strerror == reason.rpartition(": ")[2]
    assert str(error) == error.message == f"{path}: {reason}"
    copy = pickle.loads(pickle.dumps(error))
    assert (type(copy), copy.message, copy.errno, copy.strerror, copy.filename) == (
        type(error), error.message, number, error.strerror, str(path))
    # A failed save leaves the file as it was and nothing beside it.
    if before is not None:
        assert path.read_bytes() == before
    assert not (tmp_path / "missing.qcs").exists()


def test_a_file_that_holds_no_whole_script_opens_and_refuses_changes_by_name(samples, tmp_path):
    tank = (samples / "tank.qcs").read_bytes()
    cases = [
        # label, file, load state, its reason, class, code
        ("not a script", b"not a script", quorlc.LoadState.NOT_LOADED, "no zlib stream at the start of the file",
         quorlc.NotAScriptError, "QUORLC_NOT_A_SCRIPT"),
        ("cut short", tank[:-3], quorlc.LoadState.HEADER_ONLY, None, quorlc.DamagedScriptError, "QUORLC_NO_BODY"),
    ]
    for label, data, state, reason, expected, code in cases:
        path = tmp_path / f"{label}.qcs"
        path.write_bytes(data)
        with quorlc.open(path) as script:
            assert script.load_state is state, label
            assert script.load_failure and (reason is None or script.load_failure == reason), label
            for action, what in ((lambda: script.set_role("tank"), "identity"),
                                 (lambda: script.set_name(b"x"), "name"),
                                 (lambda: script.save(), None)):
                with pytest.raises(expected) as raised:
                    action()
                error = raised.value
                assert not isinstance(error, OSError), label
                assert (error.status, error.code) == (3, code), label
                if what is not None:
                    assert error.message == (f"{path}: not a complete compiled script; {what} not changed: "
                                             f"{script.load_failure}"), label
        assert path.read_bytes() == data, label


def test_an_unknown_role_is_a_value_error(samples):
    with quorlc.open(samples / "tank.qcs") as script, pytest.raises(ValueError) as raised:
        script.set_role("AI harvestr")
    assert isinstance(raised.value, quorlc.UnknownRoleError) and isinstance(raised.value, quorlc.QuorlcError)
    assert (raised.value.status, raised.value.code) == (1, "QUORLC_UNKNOWN_ROLE")
    assert "AI harvester" in raised.value.message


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
