# Plain setuptools without a pyproject.toml, so that `pip install` builds it
# with the setuptools already installed, offline, instead of fetching one.
#
# A shared library placed in quorlc/ beforehand (packaging/build.sh does so in
# a copy of this folder) goes into the wheel, which is then tagged for one
# platform: `py3-none-<plat_name>`, the platform named in setup.cfg's
# [bdist_wheel] section or on the command line. Without one the wheel stays
# pure and the library is found on the system.
import atexit
import shutil
import tempfile
from pathlib import Path

from setuptools import Distribution, setup

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:
    bdist_wheel = None

LIBRARIES = ("libquorlc.so.1", "quorlc.dll")
bundled = [name for name in LIBRARIES if (Path(__file__).resolve().parent / "quorlc" / name).is_file()]

# build/ and quorlc.egg-info/ go to a folder of their own, not into the
# checkout that `pip install ./bindings/python` builds from.
scratch = tempfile.mkdtemp(prefix="quorlc-build-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)
options = {"build": {"build_base": scratch}, "egg_info": {"egg_base": scratch}}
commands = {}

distribution = Distribution
if bundled and bdist_wheel is not None:

    class distribution(Distribution):
        """Platform-specific, so that the wheel holds the package at its root
        (platlib) and is tagged for the platform."""

        def has_ext_modules(self):
            return True

    class platform_wheel(bdist_wheel):
        """For any Python 3: the package loads the library with ctypes and
        has no extension module of its own."""

        def get_tag(self):
            return "py3", "none", super().get_tag()[2]

    commands["bdist_wheel"] = platform_wheel

setup(
    distclass=distribution,
    package_data={"quorlc": ["py.typed", *bundled]},
    options=options,
    cmdclass=commands,
)
