# Built through setuptools' PEP 517 backend (pyproject.toml).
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
# The CHANGELOG.md beside this file, where packaging/python.sh put one, goes
# into the package (quorlc/CHANGELOG.md of the wheel); the source package
# has it at its root.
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


# What a build from source needs, by the CMake cache entry left NOTFOUND
# when it is missing: the tool, and the Debian package that gives it.
MISSING_TOOLS = (
    ("CMAKE_CXX_COMPILER", "a C++20 compiler", "g++"),
    ("CMAKE_MAKE_PROGRAM", "make or Ninja", "make or ninja-build"),
    ("ZLIB_INCLUDE_DIR", "zlib's headers", "zlib1g-dev"),
    ("ZLIB_LIBRARY", "zlib's library", "zlib1g-dev"),
)
CMAKE_FLOOR = "3.15"


def stop(why):
    """Stops the build with one line, after CMake's own output."""
    raise SystemExit(f"error: {why}")


def needs(tool, package):
    stop(f"building quorlc from source needs {tool} (on Debian and Ubuntu: apt-get install {package}); "
         "or install one of its wheels")


class build_package(build_py):
    """Adds the CHANGELOG to the package and, in the source package, builds
    the shared library from native/ with CMake and puts it into the package,
    where the wheels have theirs."""

    def run(self):
        super().run()
        changelog = HERE / "CHANGELOG.md"
        if changelog.is_file():
            shutil.copyfile(changelog, Path(self.build_lib) / "quorlc" / changelog.name)
        if from_source:
            self._build_library()

    def _build_library(self):
        cmake_build = Path(scratch) / "cmake"
        generator = []
        if not os.environ.get("CMAKE_GENERATOR") and os.name != "nt" and not shutil.which("make") \
                and shutil.which("ninja"):
            generator = ["-G", "Ninja"]
        if not self._cmake("-S", str(NATIVE), "-B", str(cmake_build), *generator, "-DCMAKE_BUILD_TYPE=Release",
                           "-DQUORLC_LIBRARY_ONLY=ON"):
            self._name_what_is_missing(cmake_build / "CMakeCache.txt")
            stop("CMake could not configure quorlc's library: see its messages above")
        # CMAKE_BUILD_PARALLEL_LEVEL, where set, says how many jobs.
        jobs = [] if os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") else ["--parallel", str(os.cpu_count() or 1)]
        if not self._cmake("--build", str(cmake_build), "--config", "Release", "--target", "quorlc_shared", *jobs):
            stop("building quorlc's library failed: see the compiler's messages above")
        built = sorted(path for path in cmake_build.rglob("*") if path.name in BUILT_LIBRARIES)
        if not built:
            raise RuntimeError(f"CMake built no {' or '.join(BUILT_LIBRARIES)} in {cmake_build}")
        target = Path(self.build_lib) / "quorlc" / built[0].name
        shutil.copyfile(built[0], target)
        target.chmod(0o755)

    def _cmake(self, *arguments):
        """Runs CMake; whether it succeeded."""
        if shutil.which("cmake") is None:
            needs(f"CMake {CMAKE_FLOOR} or later on PATH", "cmake")
        self.announce("cmake " + " ".join(arguments), level=2)
        return subprocess.run(["cmake", *arguments]).returncode == 0

    @staticmethod
    def _name_what_is_missing(cache):
        """After a failed configure: CMake's cache says what it did not find."""
        entries = cache.read_text(errors="replace").splitlines() if cache.is_file() else []
        for variable, tool, package in MISSING_TOOLS:
            if any(line.startswith(variable + ":") and line.endswith("-NOTFOUND") for line in entries):
                needs(tool, package)


distribution = Distribution
commands["build_py"] = build_package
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
