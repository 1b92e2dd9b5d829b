#!/usr/bin/env bash
# Fails when a folder under src/ includes a header of a layer above it, or
# when a public header includes anything but public headers and the standard
# library. Layers, lowest first; folders on one line are peers that do not
# include each other.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
  [platform]=0 [text]=0 [language]=0
  [format]=1
  [script]=2
  [identity]=3 [listing]=3
  [report]=4
  [capi]=5
  [cli]=6
)
# Where each public header's code lives.
declare -A public=(
  [byte_buffer]=format [sorted_table]=format
  [compiled_script]=script
  [id_text]=identity [known_script_ids]=identity
  [listing_printer]=listing [listing_index]=listing
  [header_report]=report [script_type_name]=report
  [quorlc]=capi
)

status=0
complain() { echo "layers: $*" >&2; status=1; }

# A layer may keep each system's code in a folder of its own (platform/posix).
while read -r file; do
  folder=${file#src/}; folder=${folder%%/*}
  [ -n "${rank[$folder]+set}" ] || { complain "$file: folder $folder has no layer"; continue; }
  while read -r included; do
    case $included in
      quorlc/*)
        name=${included#quorlc/}; name=${name%.h}
        to=${public[$name]:-}
        [ -n "$to" ] || continue  # the generated version and export headers sit below every layer
        ;;
      *) to=${included%%/*} ;;
    esac
    [ -n "${rank[$to]+set}" ] || { complain "$file includes $included, of no known layer"; continue; }
    if [ "$to" != "$folder" ] && [ "${rank[$to]}" -ge "${rank[$folder]}" ]; then
      complain "$file ($folder) includes $included ($to)"
    fi
  done < <(sed -n -E 's@^#include "([a-z_]+/([a-z_0-9]+/)*[a-z_0-9]+\.h)".*@\1@p; s@^#include <(quorlc/[a-z_0-9]+\.h)>.*@\1@p' "$file")
done < <(find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort)

for file in include/quorlc/*.h; do
  if grep -n -E '^#include "' "$file"; then complain "$file includes a header that is not public"; fi
  if grep -n -E '^#include <zlib' "$file"; then complain "$file includes zlib"; fi
done
exit $status
