"""Where the tests find the tool, the samples and the project: the
environment's QUORLC_TOOL and QUORLC_SOURCE_DIR, else the default build of
the checkout this package sits in. The library is found as the package
always finds it (QUORLC_LIBRARY first)."""
import os
from pathlib import Path

import pytest

CHECKOUT = Path(__file__).resolve().parents[3]


@pytest.fixture(scope="session")
def source_dir() -> Path:
    return Path(os.environ.get("QUORLC_SOURCE_DIR", CHECKOUT))


@pytest.fixture(scope="session")
def tool(source_dir) -> str:
    return os.environ.get("QUORLC_TOOL", str(source_dir / "build/default/quorlc-script"))


@pytest.fixture(scope="session")
def samples(source_dir) -> Path:
    return source_dir / "samples"
