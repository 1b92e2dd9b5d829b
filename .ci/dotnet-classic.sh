#!/usr/bin/env bash
# The NuGet package in a classic .NET Framework project, as its users take
# it: Debian's nuget (2.x, on Mono) installs it from dist/ alone into
# packages/, a .csproj with packages.config (.ci/packages/classic/) builds
# with xbuild, and the program re-roles a sample, which must equal the tool's
# save, with nothing copied by hand: the package's build/net462/Quorlc.targets
# puts the library of each platform into the output, and a missing file must
# throw a FileNotFoundException that the program catches. Then, with the library
# taken out of the output, the first call and a later one must each throw a
# DllNotFoundException that the program catches. Needs the dist/ of
# packaging/build.sh and no quorlc library on the system; .ci/packages.sh
# calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dist=$root/dist

packages=()
command -v nuget >/dev/null || packages+=(nuget)
command -v xbuild >/dev/null || packages+=(mono-xbuild)
command -v mono >/dev/null || packages+=(mono-runtime)
[ -d /usr/lib/mono/4.6.2-api ] || packages+=(mono-devel)
if [ ${#packages[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi

unset LD_LIBRARY_PATH
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/default/CMakeCache.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=$work/App
mkdir "$app"
cp .ci/packages/classic/App.cs "$app/"
for file in App.csproj packages.config; do
  sed "s/@VERSION@/$version/g" ".ci/packages/classic/$file.in" >"$app/$file"
done
# dist/ is the only source: no configured feed, and NuGet's settings and
# cache in a home of its own, so that nothing reaches for the network.
printf '<?xml version="1.0" encoding="utf-8"?>\n<configuration><packageSources><clear /></packageSources></configuration>\n' \
  >"$work/NuGet.Config"
cp samples/harvester.qcs "$work/expected.qcs"
build/default/quorlc-script "$work/expected.qcs" --setaiharvesterid >/dev/null

# run COMMAND...: shows the command, as run in the project's folder, then runs it there.
run() {
  echo "  \$ $*" | sed "s|$root/||g; s|$work/||g"
  (cd "$app" && HOME=$work/home "$@") 2>&1 | sed "s|$root/||g; s|$work/||g; s|^[[:space:]]*|    |"
}

echo "NuGet package Quorlc.$version.nupkg in a classic project (packages.config, xbuild):"
run nuget install Quorlc -Source "$dist" -OutputDirectory packages -ConfigFile "$work/NuGet.Config" -NonInteractive
[ -f "$app/packages/Quorlc.$version/lib/net462/Quorlc.xml" ] ||
  { echo "dotnet-classic: the package has no lib/net462/Quorlc.xml" >&2; exit 1; }
/usr/bin/python3 -c 'import re, sys, zipfile; sys.exit(not re.search(rb"<releaseNotes>[^<]", zipfile.ZipFile(sys.argv[1]).read("Quorlc.nuspec")))' \
  "$dist/Quorlc.$version.nupkg" ||
  { echo "dotnet-classic: the package's Quorlc.nuspec has no release notes" >&2; exit 1; }
run xbuild /nologo /verbosity:minimal App.csproj
run mono bin/Debug/App.exe "$root/samples/harvester.qcs" "$work/classic.qcs"
if ! cmp "$work/expected.qcs" "$work/classic.qcs"; then
  echo "dotnet-classic: the classic project saved a file that differs from the tool's save" >&2
  exit 1
fi
echo "  the saved file equals the tool's save"
run mono bin/Debug/App.exe --missing "$work/missing.qcs"
run rm -r bin/Debug/runtimes
run mono bin/Debug/App.exe --without-library
