#!/bin/sh
# Runs inside the Debian 11 root (.ci/old-linux.sh), in a folder that holds
# the unpacked tarball (tarball/), the manylinux wheel, the Python source
# package, the NuGet package's
# Linux library (nupkg/libquorlc.so.1), the sample harvester.qcs, the tool's
# own save of it (expected.qcs), reroll.py and reroll.c. Each package
# re-roles the sample as its users would; each saved file must equal the
# tool's save.
set -eu
status=0
# same SAVED WHAT
same() {
  if cmp expected.qcs "$1"; then
    echo "  $2: the saved file equals the tool's save"
  else
    echo "old-linux: $2 saved a file that differs from the tool's save" >&2
    status=1
  fi
}

echo "Debian $(cat /etc/debian_version), $(ldd --version | head -n 1)"

echo "The tarball's tool:"
cp harvester.qcs tool.qcs
tarball/bin/quorlc-script --version | sed 's/^/  /'
tarball/bin/quorlc-script tool.qcs --setaiharvesterid --role | sed 's/^/  /'
same tool.qcs "the tarball's quorlc-script"

echo "The wheel $(ls quorlc-*.whl), in a venv of Python $(python3 -c 'import platform; print(platform.python_version())'):"
python3 -m venv venv
venv/bin/pip install --quiet --no-index --disable-pip-version-check quorlc-*.whl
venv/bin/python reroll.py harvester.qcs python.qcs
same python.qcs "the wheel"

sdist=$(ls quorlc-*.tar.gz)
python3 -m venv --system-site-packages sdist-venv
echo "The source package $sdist, built offline with $(cmake --version | head -n 1), pip $(sdist-venv/bin/pip --version | cut -d' ' -f2) and setuptools $(sdist-venv/bin/python -c 'import setuptools; print(setuptools.__version__)'):"
started=$(date +%s)
if CMAKE_BUILD_PARALLEL_LEVEL=4 sdist-venv/bin/pip install --no-index --no-build-isolation --no-cache-dir \
  --disable-pip-version-check "$sdist" >pip.log 2>&1; then
  sed 's/^/  /' pip.log
  echo "  built and installed in $(($(date +%s) - started)) s"
  grep -q 'Building wheel for quorlc (PEP 517)' pip.log || {
    echo "old-linux: pip did not build the source package through PEP 517" >&2
    status=1
  }
  if grep -Ei 'deprecat|legacy|setup\.py install|warning' pip.log >&2; then
    echo "old-linux: pip warned as above while building the source package" >&2
    status=1
  fi
  loaded=$(sdist-venv/bin/python reroll.py harvester.qcs sdist.qcs)
  echo "$loaded"
  # The library it loads must be the one it built, inside the package.
  case $loaded in
    *"$PWD/sdist-venv/lib/python3."*/site-packages/quorlc/libquorlc.so.1) ;;
    *)
      echo "old-linux: the source package did not load the library it built" >&2
      status=1
      ;;
  esac
  same sdist.qcs "the source package"
else
  cat pip.log >&2
  echo "old-linux: the source package did not build" >&2
  status=1
fi

echo "The NuGet package's linux-x64 library, from a C program built with $(gcc-10 --version | head -n 1):"
# shellcheck disable=SC2016 # $ORIGIN is the dynamic linker's
gcc-10 -Wall -Wextra -Werror -I tarball/include -o reroll reroll.c nupkg/libquorlc.so.1 -Wl,-rpath,'$ORIGIN/nupkg'
./reroll harvester.qcs c.qcs
same c.qcs "the NuGet package's library"
exit $status
