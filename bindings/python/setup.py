# Plain setuptools without a pyproject.toml, so that `pip install` builds it
# with the setuptools already installed, offline, instead of fetching one.
#
# Where the package gets its shared library:
# - placed in quorlc/ beforehand (packaging/python.sh does so in a copy of
#   this folder for each wheel);
# - built here with CMake from the C++ sources in native/, which only the
#   source package (quorlc-<version>.tar.gz) holds: for systems with no wheel;
# - neither: the package stays pure and finds the library on the system.
# With a library the wheel is tagged for one platform: `py3-none-<platform>`,
# the platform named in setup.cfg's [bdist_wheel] section, on the command
# line, or else the one building it.
import atexit
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:
    bdist_wheel = None

HERE = Path(__file__).resolve().parent
NATIVE = HERE / "native"
LIBRARIES = ("libquorlc.so.1", "quorlc.dll")
# What CMake's quorlc_shared target makes on each system, under the name the
# package looks for (a symbolic link on Linux and macOS, copied as its file).
BUILT_LIBRARIES = ("libquorlc.so.1", "libquorlc.1.dylib", "quorlc.dll")
bundled = [name for name in LIBRARIES if (HERE / "quorlc" / name).is_file()]
from_source = (NATIVE / "CMakeLists.txt").is_file()

# build/ and quorlc.egg-info/ go to a folder of their own, not into the
# checkout that `pip install ./bindings/python` builds from.
scratch = tempfile.mkdtemp(prefix="quorlc-build-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)
options = {"build": {"build_base": scratch}, "egg_info": {"egg_base": scratch}}
commands = {}


class build_with_library(build_py):
    """Builds the shared library from native/ with CMake and puts it into the
    package, where the wheels have theirs."""

    def run(self):
        super().run()
        cmake_build = Path(scratch) / "cmake"
        self._cmake("-S", str(NATIVE), "-B", str(cmake_build), "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORLC_LIBRARY_ONLY=ON")
        # CMAKE_BUILD_PARALLEL_LEVEL, where set, says how many jobs.
        jobs = [] if os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") else ["--parallel", str(os.cpu_count() or 1)]
        self._cmake("--build", str(cmake_build), "--config", "Release", "--target", "quorlc_shared", *jobs)
        built = sorted(path for path in cmake_build.rglob("*") if path.name in BUILT_LIBRARIES)
        if not built:
            raise RuntimeError(f"CMake built no {' or '.join(BUILT_LIBRARIES)} in {cmake_build}")
        target = Path(self.build_lib) / "quorlc" / built[0].name
        shutil.copyfile(built[0], target)
        target.chmod(0o755)

    def _cmake(self, *arguments):
        self.announce("cmake " + " ".join(arguments), level=2)
        try:
            subprocess.run(["cmake", *arguments], check=True)
        except FileNotFoundError:
            raise RuntimeError("building quorlc from source needs CMake 3.25 or later on PATH, "
                               "a C++20 compiler and zlib's headers and library") from None


distribution = Distribution
if from_source:
    commands["build_py"] = build_with_library
if (bundled or from_source) and bdist_wheel is not None:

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
