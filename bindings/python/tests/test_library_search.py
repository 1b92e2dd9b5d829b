"""Where the package looks for the shared library: QUORLC_LIBRARY alone when
set, else the library bundled in the package folder (as the platform wheels
carry it) before the system's search."""
import sys

import pytest

from quorlc import _library

SYSTEM_NAME = "quorlc.dll" if sys.platform == "win32" else "libquorlc.so.1"


@pytest.mark.parametrize(
    "environment, bundled, first",
    [
        ({}, [], SYSTEM_NAME),
        ({}, ["libquorlc.so.1"], "package/libquorlc.so.1"),
        ({"QUORLC_LIBRARY": "/elsewhere/libquorlc.so.1"}, ["libquorlc.so.1"], "/elsewhere/libquorlc.so.1"),
    ],
)
def test_search_order(tmp_path, monkeypatch, environment, bundled, first):
    package = tmp_path / "package"
    package.mkdir()
    for name in bundled:
        (package / name).write_bytes(b"")
    monkeypatch.setattr(_library, "__file__", str(package / "_library.py"))
    monkeypatch.delenv(_library.ENVIRONMENT_VARIABLE, raising=False)
    for name, value in environment.items():
        monkeypatch.setenv(name, value)
    candidates = _library._candidates()
    # "package/..." is a file in the package folder; anything else a name or path as it is.
    expected = str(tmp_path / first) if first.startswith("package/") else first
    assert candidates[0] == expected
    if environment:
        assert candidates == [expected]
    else:
        assert SYSTEM_NAME in candidates
