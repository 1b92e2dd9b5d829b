#!/usr/bin/env bash
# Debian 12's Node 18 (18.20.4, as Debian 12 users run it) into FOLDER,
# beside whatever Node the machine has: its two packages are unpacked there
# rather than installed, and `FOLDER/node` runs it. Its shared JavaScript
# (undici, cjs-module-lexer) lives in /usr/share/nodejs, so those packages
# are installed when missing; they hold only JavaScript files.
# Usage: bash .ci/js-node18.sh FOLDER
set -euo pipefail
folder=$1
packages=()
for package in node-cjs-module-lexer node-undici libuv1 libc-ares2 libnghttp2-14 libbrotli1 libicu72 libssl3; do
  dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || packages+=("$package")
done
export DEBIAN_FRONTEND=noninteractive
if [ ${#packages[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi
mkdir -p "$folder/debs"
node18() { apt-cache madison nodejs | awk '$3 ~ /^18\./ { print $3; exit }'; }
version=$(node18)
[ -n "$version" ] || { apt-get update -qq && version=$(node18); }
if [ -z "$version" ]; then
  echo "js-node18: no Node 18 in the package lists (Debian 12's nodejs)" >&2
  exit 1
fi
(cd "$folder/debs" && apt-get download -qq "nodejs=$version" "libnode108=$version" 2>/dev/null)
for deb in "$folder"/debs/*.deb; do dpkg-deb -x "$deb" "$folder/root"; done
cat >"$folder/node" <<SCRIPT
#!/bin/sh
LD_LIBRARY_PATH=$folder/root/usr/lib/x86_64-linux-gnu exec $folder/root/usr/bin/node "\$@"
SCRIPT
chmod +x "$folder/node"
"$folder/node" --version >/dev/null
