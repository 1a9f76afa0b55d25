#!/usr/bin/env bash
# Builds the parallel benchmark and veltran-cli, makes the real-pages sites (installing the
# reference manual when missing) and runs the benchmark:
#   bench/run-parallel.sh [SITES [MEASUREMENTS...]]   (SITES: default a folder under /tmp, removed
#                                          afterwards; MEASUREMENTS: site cold speedup many, default all)
# As root it runs on a new ext4 with its journal mounted from a file, so that the figures do not
# depend on the state of the file system under /tmp (one without a journal passes over the inodes
# freed in the last minutes whenever it makes a file); elsewhere the copies go under /tmp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/bench-setup.sh"

bench_build bench_parallel veltran-cli
bench_sites "${1:-}"
shift || true
# Every copy is kept until the end, so that each side meets the same file system: about 8 GB and
# 1.1 million inodes for all the measurements.
bench_on_new_ext4 12G 2000000 "$build/bench/bench_parallel" "$sites" "$build/cli/veltran-cli" "$@" || {
    status=$?
    [ $status -eq 3 ] || exit $status
    echo "(on the file system under /tmp: no new ext4 can be mounted here; root only)"
    "$build/bench/bench_parallel" "$sites" "$build/cli/veltran-cli" "$@"
}
