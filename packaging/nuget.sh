#!/usr/bin/env bash
# Quorlc.<version>.nupkg: the C# binding compiled with Debian's Mono for .NET
# Framework 4.6.2 (lib/net462/; Mono's compiler cannot target netstandard2.0,
# for which Debian ships no reference assemblies, and .NET loads a net462
# library too), and the library of each platform under
# runtimes/<rid>/native/, where the binding looks first; Quorlc.xml, the
# documentation of every public member, beside the assembly; and
# build/net462/Quorlc.targets, which copies runtimes/ into the output of a
# classic packages.config project, as such projects do not; CHANGELOG.md at
# the top, and its section for this version as the release notes. Written by
# packaging/nuget/pack.py, as no NuGet client of Debian's packs offline here.
# Called by packaging/build.sh, which sets root, dist, version and stage.
set -euo pipefail
here=$root/packaging/nuget
api=/usr/lib/mono/4.6.2-api
out=$stage/nuget
mkdir -p "$out"
mcs -target:library -warnaserror -optimize -nostdlib -noconfig \
  -r:$api/mscorlib.dll -r:$api/System.dll -r:$api/System.Core.dll \
  -doc:"$out/Quorlc.xml" -out:"$out/Quorlc.dll" "$root"/bindings/dotnet/Quorlc/*.cs
bash "$root/bindings/dotnet/doc-check/check.sh" "$out/Quorlc.dll" "$out/Quorlc.xml"
/usr/bin/python3 "$here/nuspec.py" "$here/Quorlc.nuspec.in" "$version" "$root/CHANGELOG.md" >"$out/Quorlc.nuspec"
/usr/bin/python3 "$here/pack.py" "$dist/Quorlc.$version.nupkg" "$out/Quorlc.nuspec" \
  "lib/net462/Quorlc.dll=$out/Quorlc.dll" \
  "lib/net462/Quorlc.xml=$out/Quorlc.xml" \
  "CHANGELOG.md=$root/CHANGELOG.md" \
  "build/net462/Quorlc.targets=$here/Quorlc.targets" \
  "runtimes/linux-x64/native/libquorlc.so.1=$stage/libquorlc.so.1" \
  "runtimes/win-x64/native/quorlc.dll=$stage/win64/quorlc.dll" \
  "runtimes/win-x86/native/quorlc.dll=$stage/win32/quorlc.dll"
