"""The package against the library and the tool: what it reads agrees with
the tool's --json and report, what it saves is byte for byte the tool's own
save, and failures come as QuorlcError with the library's message."""
import io
import json
import re
import shutil
import subprocess
import zipfile

import pytest

import quorlc


def tool_json(tool, path):
    return json.loads(subprocess.run([tool, str(path), "--json"], capture_output=True, check=True).stdout)


def tool_save(tool, path, option):
    subprocess.run([tool, str(path), option], capture_output=True, check=True)
    return path.read_bytes()


def test_open_role_set_save_reopen_matches_the_tool(tool, samples, tmp_path):
    mine = tmp_path / "tank.qcs"
    theirs = tmp_path / "tank-by-tool.qcs"
    shutil.copy(samples / "tank.qcs", mine)
    shutil.copy(samples / "tank.qcs", theirs)

    with quorlc.open(mine) as s:
        assert s.role == "tank"
        s.set_role("AI harvester")
        s.save()
    assert mine.read_bytes() == tool_save(tool, theirs, "--setaiharvesterid")

    with quorlc.open(mine) as s:
        assert s.role == "AI harvester"
        assert s.id == bytes.fromhex("eaeaeaea512151210000000000000104")
        assert s.id_text == "eaeaeaea-2151-2151-0000-000000000104"
        assert s.to_bytes() == mine.read_bytes()


def test_every_setting_option_and_its_role_give_the_tools_bytes(tool, samples, tmp_path):
    original = (samples / "harvester.qcs").read_bytes()
    with quorlc.open_bytes(original, "harvester.qcs") as s:
        for entry in quorlc.known_ids():
            if entry.option is None:
                continue
            copy = tmp_path / "copy.qcs"
            copy.write_bytes(original)
            expected = tool_save(tool, copy, entry.option)
            for name in (entry.role, entry.option):
                s.set_role(name)
                assert s.to_bytes() == expected, name
                assert s.role == entry.role


@pytest.mark.parametrize("sample", ["tank", "harvester", "advanced_tank", "ai_transporter"])
def test_fields_agree_with_the_tools_json_and_report(tool, samples, sample):
    path = samples / f"{sample}.qcs"
    fields = tool_json(tool, path)
    with quorlc.open(path) as s:
        assert s.load_state is quorlc.LoadState.LOADED
        assert s.load_failure is None
        assert s.path == str(path)
        assert s.magic_flags == fields["magic_flags"]
        assert s.name == bytes.fromhex(fields["name_hex"])
        assert (s.type, s.type_name) == (fields["type"], fields["type_name"])
        assert (s.id.hex(), s.id_text, s.id_hex, s.role) == (fields["hex_id"], fields["id"], fields["hex_id"], fields["role"])
        assert s.global_memory_size == fields["global_memory_size"]
        assert s.read_only_memory == bytes.fromhex(fields["read_only_memory_hex"])
        assert len(s.code) == fields["code_size"]
        assert [len(s.states), len(s.commands), len(s.events), len(s.function_refs)] == [
            fields["state_count"], fields["command_count"], fields["event_count"], fields["function_ref_count"]]
        assert s.report() == subprocess.run([tool, str(path)], capture_output=True, check=True).stdout.decode()
        assert s.listing() == subprocess.run([tool, str(path), "--listing"], capture_output=True, check=True).stdout.decode()


def test_known_ids_and_roles():
    entries = quorlc.known_ids()
    assert len(entries) == 30
    assert [entry.option is not None for entry in entries] == [True] * 25 + [False] * 5
    for entry in entries:
        assert quorlc.role_of_id(entry.id) == entry.role
    assert quorlc.role_of_id(bytes(16)) == "unknown"


def test_a_file_that_holds_no_script_is_a_script_without_identity(tmp_path):
    path = tmp_path / "notes.txt"
    path.write_bytes(b"not a script")
    with quorlc.open(path) as s:
        assert s.load_state is quorlc.LoadState.NOT_LOADED
        assert s.load_failure == "no zlib stream at the start of the file"
        assert (s.id, s.id_text, s.role, s.name) == (None, None, None, b"")


def test_failures_raise_quorlc_error_with_the_librarys_message(samples, tmp_path):
    header_only = (samples / "tank.qcs").read_bytes()[:40]
    cases = [
        ("unknown role", lambda s: s.set_role("AI pilot"), quorlc.open_bytes((samples / "tank.qcs").read_bytes()), 1),
        ("refused", lambda s: s.set_role("tank"), quorlc.open_bytes(header_only, "cut.qcs"), 3),
        ("unwritable", lambda s: s.save(tmp_path / "no folder" / "x.qcs"), quorlc.open(samples / "tank.qcs"), 4),
        ("name too long", lambda s: s.set_name(b"n" * 256), quorlc.open(samples / "tank.qcs"), 1),
    ]
    for label, action, script, status in cases:
        with script, pytest.raises(quorlc.QuorlcError) as raised:
            action(script)
        assert raised.value.status == status, label
        assert raised.value.message and "\n" not in raised.value.message, label
        assert str(raised.value) == raised.value.message
    with quorlc.open(samples / "tank.qcs") as s, pytest.raises(quorlc.QuorlcError, match='AI pilot'):
        s.set_role("AI pilot")


def test_a_text_with_a_nul_is_refused_before_the_library_and_nothing_is_written(samples, tmp_path):
    original = (samples / "tank.qcs").read_bytes()
    target = tmp_path / "tank.qcs"
    target.write_bytes(original)
    with quorlc.open(target) as s:
        cases = [
            ("a saved path", lambda: s.save(f"{target}\0.bak"), "path"),
            ("a saved path as bytes", lambda: s.save(bytes(target) + b"\0.bak"), "path"),
            ("an opened path", lambda: quorlc.open(f"{target}\0junk"), "path"),
            ("a recorded path", lambda: quorlc.open_bytes(original, "tank.qcs\0junk"), "path"),
            ("a role", lambda: s.set_role("harvester\0junk"), "role"),
        ]
        for label, action, argument in cases:
            with pytest.raises(ValueError, match=f"^{argument} contains a NUL character$"):
                action()
            assert s.role == "tank", label
    assert [p.name for p in tmp_path.iterdir()] == ["tank.qcs"]
    assert target.read_bytes() == original


def test_a_change_to_a_script_that_did_not_load_gives_the_loads_reason(samples):
    cases = [
        (quorlc.open_bytes((samples / "tank.qcs").read_bytes()[:10], "cut.qcs"), "cut.qcs",
         "no zlib stream at the start of the file"),
    ]
    for script, path, reason in cases:
        with script:
            assert script.load_failure == reason
            for action, what in ((lambda: script.set_role("tank"), "identity"),
                                 (lambda: script.set_id(bytes(16)), "identity"),
                                 (lambda: script.set_name(b"x"), "name")):
                with pytest.raises(quorlc.QuorlcError) as raised:
                    action()
                assert raised.value.status == 3
                assert raised.value.message == f"{path}: not a complete compiled script; {what} not changed: {reason}"


def test_set_id_and_name_then_save_as_the_library_reads_them(samples, tmp_path):
    identity = bytes(range(16))
    with quorlc.open(samples / "tank.qcs") as s:
        s.set_id(identity)
        s.set_name(b"\xffname\x00")
        s.save(tmp_path / "new.qcs")
        with pytest.raises(ValueError):
            s.set_id(b"short")
    with quorlc.open(tmp_path / "new.qcs") as s:
        assert (s.id, s.name, s.role) == (identity, b"\xffname\x00", "unknown")
    s.close()
    with pytest.raises(ValueError):
        s.role


def test_version_follows_the_library(source_dir):
    assert quorlc.__version__ == quorlc.version()
    cmake = (source_dir / "CMakeLists.txt").read_text()
    assert re.search(r"project\(quorlc-script VERSION (\S+)", cmake).group(1) == quorlc.__version__


class ReadIntoOnly:
    """A raw stream that has readinto() and no read()."""

    def __init__(self, data):
        self._stream = io.BytesIO(data)

    def readinto(self, buffer):
        return self._stream.readinto(buffer)


def test_open_reads_file_objects_and_bytes_like_objects(tool, samples, tmp_path):
    original = (samples / "tank.qcs").read_bytes()
    expected = tmp_path / "by-tool.qcs"
    expected.write_bytes(original)
    expected = tool_save(tool, expected, "--setaiharvesterid")
    archive = tmp_path / "scripts.zip"
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as zipped:
        zipped.writestr("units/tank.qcs", original)
    with zipfile.ZipFile(archive) as zipped, zipped.open("units/tank.qcs") as member:
        from_archive = quorlc.open(member)
    half_read = io.BytesIO(b"skipped" + original)
    half_read.read(7)
    cases = [
        # label, script, the path it records
        ("a zip archive's member", from_archive, "units/tank.qcs"),
        ("io.BytesIO", quorlc.open(io.BytesIO(original)), ""),
        ("a stream from where it stands", quorlc.open(half_read), ""),
        ("a stream with readinto() alone", quorlc.open(ReadIntoOnly(original)), ""),
        ("bytearray", quorlc.open(bytearray(original)), ""),
        ("memoryview", quorlc.open(memoryview(original)), ""),
    ]
    for label, script, path in cases:
        with script:
            assert (script.load_state, script.path, script.role) == (quorlc.LoadState.LOADED, path, "tank"), label
            script.set_role("AI harvester")
            assert script.to_bytes() == expected, label
            with pytest.raises(quorlc.QuorlcError, match="opened from bytes, so give a path"):
                script.save()
            script.save(tmp_path / "saved.qcs")
            assert (tmp_path / "saved.qcs").read_bytes() == expected, label


def test_open_refuses_what_holds_no_bytes(tmp_path):
    text = tmp_path / "notes.txt"
    text.write_text("not bytes")
    with text.open() as text_file:
        cases = [
            ("a text file", lambda: quorlc.open(text_file),
             "quorlc.open() needs a binary file object; this one read str"),
            ("a number", lambda: quorlc.open(3),
             "quorlc.open() takes a path, a binary file object or a bytes-like object, not int"),
            # bytes(3) would be three zero bytes.
            ("bytes of a number", lambda: quorlc.open_bytes(3), None),
        ]
        for label, action, message in cases:
            with pytest.raises(TypeError) as raised:
                action()
            assert message is None or str(raised.value) == message, label
