# shellcheck shell=bash
# Sourced by bench/run-real.sh and bench/run-parallel.sh: what both do before and around a benchmark
# over the real-pages sites. Expects `root` (the source tree) to be set.

build="${VELTRAN_BUILD_DIR:-$root/build}"
bench_mounts=()
bench_removals=()

bench_cleanup()
{
    local mounted
    for mounted in ${bench_mounts[@]+"${bench_mounts[@]}"}; do
        umount "$mounted" 2>/dev/null || true
    done
    rm -rf ${bench_removals[@]+"${bench_removals[@]}"}
}
trap bench_cleanup EXIT

# bench_build TARGET...: configures the build folder when new, and builds the targets.
bench_build()
{
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$build" --target "$@" -j"$(nproc)" >/dev/null
}

# bench_sites [SITES]: sets `sites` to SITES, or to a new folder under /tmp removed at exit, and makes
# the real-pages sites there.
bench_sites()
{
    sites="${1:-}"
    if [ -z "$sites" ]; then
        sites="$(mktemp -d /tmp/veltran-real-sites-XXXXXX)"
        bench_removals+=("$sites")
    fi
    "$root/bench/real-sites.sh" "$sites" "$build/cli/veltran-cli" >/dev/null
}

# bench_on_new_ext4 SIZE INODES COMMAND...: runs the command with VELTRAN_BENCH_WORK naming a new
# ext4 file system with its journal, as a desktop's disk is made, mounted from a file under /tmp and
# removed at exit. Returns 3 without running it where no such file system can be mounted (root only).
bench_on_new_ext4()
{
    local size="$1" inodes="$2"
    shift 2
    if [ "$(id -u)" -ne 0 ] || ! command -v mkfs.ext4 >/dev/null; then
        return 3
    fi
    local image mounted
    image="$(mktemp /tmp/veltran-ext4-XXXXXX)"
    mounted="$(mktemp -d /tmp/veltran-ext4-XXXXXX)"
    bench_removals+=("$image" "$mounted")
    truncate -s "$size" "$image"
    mkfs.ext4 -q -F -N "$inodes" "$image"
    if ! mount -o loop "$image" "$mounted" 2>/dev/null; then
        return 3
    fi
    bench_mounts+=("$mounted")
    echo "on a new ext4 file system with its journal, mounted from a file:"
    VELTRAN_BENCH_WORK="$mounted" "$@"
}
