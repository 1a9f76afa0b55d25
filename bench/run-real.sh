#!/usr/bin/env bash
# Builds the real-text benchmark and veltran-cli, makes the real-pages sites (installing the
# reference manual and OpenCC's command when missing) and runs the benchmark:
#   bench/run-real.sh [SITES [MEASUREMENTS...]]   (SITES: default a folder under /tmp, removed afterwards;
#                                          MEASUREMENTS: mapping process site options memory, default all)
# As root it measures site and options a second time on a new ext4 mounted from a file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/bench-setup.sh"

bench_build bench_real veltran-cli
bench_sites "${1:-}"
shift || true
"$build/bench/bench_real" "$sites" "$build/cli/veltran-cli" "$@"

# The site and options figures depend on the state of the file system under /tmp: one without a
# journal, or holding thousands of files deleted a moment ago, is slow to make new files, and
# slower from one moment to the next. Where root may mount a file, they are measured again on a
# new ext4 with its journal.
disk_measurements=()
for measurement in site options; do
    if [ $# -eq 0 ] || [[ " $* " == *" $measurement "* ]]; then disk_measurements+=("$measurement"); fi
done
if [ ${#disk_measurements[@]} -gt 0 ]; then
    bench_on_new_ext4 4G 1000000 "$build/bench/bench_real" "$sites" "$build/cli/veltran-cli" \
        "${disk_measurements[@]}" ||
        { [ $? -eq 3 ] && echo "(no second measure on a new ext4: this machine cannot mount a file; root only)"; }
fi
