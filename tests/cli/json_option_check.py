"""Checks quorlc-script's --json line on every file given (folders are
walked) and on damaged and hostile variants of the first files, made here:
each line is one JSON object on one ASCII line, valid under the schema, and
says what the report, --id and --hexid say; its hex fields give back the
exact bytes and its texts are those bytes decoded as documented.

    python3 json_option_check.py TOOL SCHEMA WORK_DIR FILE_OR_FOLDER...

Exits 77 (skipped) when everything held but the jsonschema module is missing.
"""
import codecs
import json
import os
import subprocess
import sys
import zlib
from pathlib import Path

LOAD_STATES = ["not_loaded", "header_only", "body_rejected", "loaded"]
LETTER_ESCAPES = {0x00: "\\0", 0x07: "\\a", 0x08: "\\b", 0x09: "\\t", 0x0A: "\\n", 0x0D: "\\r", 0x5C: "\\\\"}


def per_byte_replacement(error):
    # One U+FFFD for each byte that is not part of valid UTF-8, as the tool does.
    return "\ufffd", error.start + 1


codecs.register_error("quorlc_per_byte", per_byte_replacement)


def as_text(data):
    return data.decode("utf-8", "quorlc_per_byte")


def escaped(data):
    out = []
    for byte in data:
        if byte in LETTER_ESCAPES:
            out.append(LETTER_ESCAPES[byte])
        elif byte < 0x20 or byte >= 0x80:
            out.append(f"\\x{byte:02x}")
        else:
            out.append(chr(byte))
    return "".join(out).encode("latin-1")


def report_from(fields):
    """The header report as the tool prints it, rebuilt from the JSON alone."""
    lines = [
        b"QuorlC",
        b"~" * 32,
        b"File:       " + bytes.fromhex(fields["path_hex"]),
        f"MagicFlags: {fields['magic_flags']:08x}".encode(),
        b"Name:       " + bytes.fromhex(fields["name_hex"]),
        b"Type:       " + fields["type_name"].encode(),
        b"ID:         " + (fields["id"] or "").encode(),
        f"Global Memory Size: {fields['global_memory_size']}".encode(),
        b"Read-only Memory:",
        escaped(bytes.fromhex(fields["read_only_memory_hex"])),
    ]
    return b"\n".join(lines) + b"\n"


def header_variant(sample, name):
    """`sample` with its name replaced; None when its header is not plain."""
    stream = zlib.decompressobj()
    try:
        header = stream.decompress(sample)
    except zlib.error:
        return None
    if not stream.eof or len(header) < 5:
        return None
    old_length = header[4]
    new_header = header[:4] + bytes([len(name)]) + name + header[5 + old_length:]
    return zlib.compress(new_header) + stream.unused_data


# The reasons for a file that could not be read at all; any other reason of a
# load that read nothing means the file holds no script, which the warning
# line says in plain words first.
UNREADABLE = ("no such file", "is a folder", "not a regular file")


def shown_warning(fields):
    warning = fields["warning"]
    if fields["load_state"] != "not_loaded" or warning in UNREADABLE or warning.startswith("cannot be read"):
        return warning
    return f"this is not a compiled QuorlC script ({warning})"


def damaged_variants(sample):
    middle = len(sample) // 2
    flipped = bytearray(sample)
    flipped[middle] ^= 0x55
    variants = {
        "empty": b"",
        "first-byte": sample[:1],
        "half": sample[:middle],
        "all-but-last": sample[:-1],
        "flipped-middle": bytes(flipped),
        "doubled": sample + sample,
    }
    hostile_names = {
        "every-byte-name": bytes(range(1, 256)),
        "invalid-utf8-name": b'q"\\\n\x00\xc0\xaf\xed\xa0\x80\xe2\x82\xf0\x9f\x98\x80\xff\xf4\x90\x80\x80\xf4\x8f\xbf\xbf',
    }
    for label, name in hostile_names.items():
        variant = header_variant(sample, name)
        if variant is not None:
            variants[label] = variant
    return variants


class Checker:
    def __init__(self, tool, schema):
        self.tool = tool
        self.validator = None
        self.faults = 0
        self.checked = 0
        try:
            import jsonschema
        except ImportError:
            return
        jsonschema.Draft202012Validator.check_schema(schema)
        self.validator = jsonschema.Draft202012Validator(schema)

    def fault(self, path, what):
        print(f"fault: {path}: {what}", file=sys.stderr)
        self.faults += 1

    def run(self, *args):
        return subprocess.run([self.tool, *args], capture_output=True, check=False)

    def check(self, path):
        self.checked += 1
        raw = os.fsencode(path)
        run = self.run(path, "--json")
        line = run.stdout
        if run.returncode != 0 or not line.endswith(b"\n") or line.count(b"\n") != 1:
            return self.fault(path, f"not one line with status 0: {run.returncode} {line[:200]!r}")
        if any(byte < 0x20 or byte >= 0x7F for byte in line[:-1]):
            return self.fault(path, "not printable ASCII")
        try:
            fields = json.loads(line)
        except ValueError as error:
            return self.fault(path, f"not JSON: {error}")
        if self.validator is not None:
            for error in self.validator.iter_errors(fields):
                self.fault(path, f"schema: {error.message}")

        for key in ("path", "name", "read_only_memory"):
            if as_text(bytes.fromhex(fields[key + "_hex"])) != fields[key]:
                self.fault(path, f"{key} is not the text of {key}_hex")
        if bytes.fromhex(fields["path_hex"]) != raw:
            self.fault(path, "path_hex is not the path")

        report = self.run(path)
        if report.stdout != report_from(fields):
            self.fault(path, "the report says otherwise")
        if report.stderr != run.stderr:
            self.fault(path, f"standard error differs: {report.stderr!r} {run.stderr!r}")
        warning = fields["warning"]
        expected_err = b"" if warning is None else b"warning: " + raw + b": " + shown_warning(fields).encode() + b"\n"
        if (fields["load_state"] == "loaded") != (warning is None) or run.stderr != expected_err:
            self.fault(path, f"warning {warning!r} against {fields['load_state']} and {run.stderr!r}")

        ids = self.run(path, "--id", "--hexid").stdout.decode().split()
        if ids != [value for value in (fields["id"], fields["hex_id"]) if value is not None]:
            self.fault(path, f"--id --hexid print {ids}")
        if (fields["id"] is None) != (fields["role"] is None):
            self.fault(path, "role and identity disagree")


def inputs(arguments):
    for argument in arguments:
        path = Path(argument)
        if path.is_dir():
            yield from sorted(p for p in path.rglob("*") if p.is_file())
        else:
            yield path


def main():
    tool, schema_path, work_dir, *arguments = sys.argv[1:]
    schema = json.loads(Path(schema_path).read_text(encoding="utf-8"))
    checker = Checker(tool, schema)
    work = Path(work_dir)
    work.mkdir(parents=True, exist_ok=True)
    files = list(inputs(arguments))
    for file in files:
        checker.check(str(file))
    for file in files:
        if file.suffix != ".qcs":
            continue
        for label, content in damaged_variants(file.read_bytes()).items():
            variant = work / f"{file.stem}-{label}.qcs"
            variant.write_bytes(content)
            checker.check(str(variant))
    checker.check(str(work / "no such file.qcs"))
    print(f"{checker.checked} files checked, {checker.faults} faults")
    if checker.faults:
        return 1
    if checker.validator is None:
        print("the jsonschema module is missing: the schema was not checked", file=sys.stderr)
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main())
