#!/usr/bin/env bash
# Builds PostgreSQL's client library libpq, static, for 64-bit Windows
# (MinGW-w64), with TLS through a static OpenSSL, both from Debian's own
# source packages (postgresql-15 and openssl, with Debian's patches), by the
# same -posix MinGW-w64 compilers the Windows programs use.
#
# The result lands in a cache folder outside the clone, keyed by both
# source packages' versions, the options and the toolchain, and is reused
# by every later run; an archive of that very folder, where one is at hand,
# is unpacked instead of building (scripts/cache-archive.sh):
#
#   scripts/build-libpq-windows.sh                 build it unless the cache has it
#   scripts/build-libpq-windows.sh --print-prefix  print the cache folder and stop
#
# The folder holds include/ (libpq-fe.h, postgres_ext.h, pg_config_ext.h,
# openssl/) and lib/ (libpq.a, libpgcommon.a, libpgport.a, libssl.a,
# libcrypto.a). A program links them in that order, then the Windows
# libraries named in lib/windows-libraries.txt.
#
# KVR27_LIBPQ_WINDOWS_CACHE chooses the cache's parent folder (default
# /var/cache/kvr27dust32 as root, ~/.cache/kvr27dust32 otherwise). A folder
# counts as complete only once its stamp file is written, after the last
# step; a build that fails or is interrupted leaves no stamp, and the next
# run starts that folder again from nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    cache_root=${KVR27_LIBPQ_WINDOWS_CACHE:-/var/cache/kvr27dust32}
else
    cache_root=${KVR27_LIBPQ_WINDOWS_CACHE:-$HOME/.cache/kvr27dust32}
fi

host=x86_64-w64-mingw32
cc=$host-gcc-posix
for tool in "$cc" "$host-ar" "$host-ranlib" "$host-windres" "$host-objcopy" "$host-nm" perl make; do
    if ! command -v "$tool" >/dev/null; then
        echo "build-libpq-windows: $tool is not installed (run scripts/install-deps.sh)" >&2
        exit 1
    fi
done

# apt knows source packages only from deb-src entries: one is made from
# Debian's own deb entry, same addresses, suites and key (the same entry
# scripts/build-qt-windows.sh makes).
ensure_deb_src() {
    if [ -n "$(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p')" ]; then
        return
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "build-libpq-windows: apt has no deb-src entry; run once as root" >&2
        exit 1
    fi
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >/etc/apt/sources.list.d/kvr27dust32-deb-src.sources
    apt-get update -q >&2
}

# The source package's versions apt lists, newest first (in dpkg's order).
versions_newest_first() {
    local versions=() i j swap
    mapfile -t versions < <(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    for ((i = 0; i < ${#versions[@]}; i++)); do
        for ((j = i + 1; j < ${#versions[@]}; j++)); do
            if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
                swap=${versions[i]}
                versions[i]=${versions[j]}
                versions[j]=$swap
            fi
        done
    done
    if [ ${#versions[@]} -gt 0 ]; then
        printf '%s\n' "${versions[@]}"
    fi
}

ensure_deb_src postgresql-15
ensure_deb_src openssl
fetch_newest() {
    local package=$1 version
    for version in $(versions_newest_first "$package"); do
        if (cd "$download" && apt-get source --download-only "$package=$version" >"$download/$package.log" 2>&1); then
            echo "$version"
            return
        fi
        rm -f "$download/${package}_"*
    done
    echo "build-libpq-windows: no $package source package could be fetched" >&2
    tail -n 5 "$download/$package.log" >&2
    exit 1
}
openssl_options=(mingw64 no-shared no-tests no-dso no-engine no-legacy)
postgresql_options=(--without-readline --without-zlib --without-icu --without-llvm --without-gssapi
    --without-ldap --with-ssl=openssl --disable-nls)
toolchain_text="$cc $("$cc" -dumpfullversion) $(dpkg-query -W -f='${Package}=${Version} ' \
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev 2>/dev/null || true)"
# The steps that make the libraries from the unpacked sources; they belong
# to the key as much as the options do.
build_steps_version=1
key_text_for() {
    echo "$1|$2|${openssl_options[*]}|${postgresql_options[*]}|$toolchain_text|$build_steps_version"
}
prefix_for() {
    local key
    key=$(key_text_for "$1" "$2" | sha256sum | cut -c1-12)
    local upstream=${1%%-*}
    echo "$cache_root/libpq-$upstream-mingw64-static-$key"
}

# A complete folder for any listed pair of versions is taken, newest
# first, without downloading anything: fetching the sources only to learn
# which versions download would cost 30 MB on every run.
for postgresql_version in $(versions_newest_first postgresql-15); do
    for openssl_version in $(versions_newest_first openssl); do
        candidate=$(prefix_for "$postgresql_version" "$openssl_version")
        if [ -f "$candidate/.kvr27-complete" ]; then
            if [ "${1:-}" = "--print-prefix" ]; then
                echo "$candidate"
            else
                echo "build-libpq-windows: libpq $postgresql_version with OpenSSL $openssl_version for Windows is in the cache: $candidate"
            fi
            exit 0
        fi
    done
done
if [ "${1:-}" = "--print-prefix" ]; then
    echo "build-libpq-windows: libpq for Windows is not in the cache (run scripts/build-libpq-windows.sh)" >&2
    exit 1
fi
# An archive of the folder of any listed pair, newest first, is unpacked
# instead of building.
source scripts/cache-archive.sh
for postgresql_version in $(versions_newest_first postgresql-15); do
    for openssl_version in $(versions_newest_first openssl); do
        candidate=$(prefix_for "$postgresql_version" "$openssl_version")
        if [ -f "$(cache_archives_folder)/$(basename "$candidate").tar.xz" ]; then
            mkdir -p "$cache_root"
            exec 9>"$candidate.lock"
            flock 9
            if [ -f "$candidate/.kvr27-complete" ] || restore_cache_archive "$candidate" build-libpq-windows; then
                exit 0
            fi
            exec 9>&-
        fi
    done
done
echo "build-libpq-windows: no archive of a listed version's folder in $(cache_archives_folder): building from source"

stage() { echo "== build-libpq-windows: $* (${SECONDS} s)"; }

# The newest version of each is taken whose files the archive still holds:
# a security update can be listed before its files are everywhere. Which
# one downloads is only known by trying, so the key is made after the
# download, in a folder of its own.
stage "fetching Debian's postgresql-15 and openssl source packages"
mkdir -p "$cache_root"
download=$(mktemp -d "$cache_root/download-libpq.XXXXXX")
trap 'rm -rf "$download"' EXIT
postgresql_version=$(fetch_newest postgresql-15)
openssl_version=$(fetch_newest openssl)
key_text=$(key_text_for "$postgresql_version" "$openssl_version")
prefix=$(prefix_for "$postgresql_version" "$openssl_version")
stamp="$prefix/.kvr27-complete"

# Two runs at once wait for each other rather than build into one folder.
exec 9>"$prefix.lock"
flock 9
if [ -f "$stamp" ]; then
    echo "build-libpq-windows: built meanwhile by another run: $prefix"
    exit 0
fi

work="$prefix.work"
stage "libpq $postgresql_version with OpenSSL $openssl_version for $host into $prefix"
rm -rf "$prefix" "$work"
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# Runs a step with its output in a log; on failure shows the log's end and
# keeps the whole of it.
logged() {
    local log="$work/$1.log"
    shift
    "$@" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "build-libpq-windows: $(basename "$log" .log) failed; the whole log is $log" >&2
        exit 1
    }
}

stage "unpacking and applying Debian's patches"
(cd "$download" && dpkg-source --no-check -x "openssl_${openssl_version#*:}.dsc" "$work/openssl" >/dev/null)
(cd "$download" && dpkg-source --no-check -x "postgresql-15_${postgresql_version#*:}.dsc" "$work/postgresql" >/dev/null)

stage "building OpenSSL's libraries ($(nproc) jobs)"
# Only the two libraries and their headers: no programs, no providers
# loaded from files, nothing older than TLS itself needs.
(cd "$work/openssl" && logged openssl-configure env CC="$cc" AR="$host-ar" RANLIB="$host-ranlib" \
    RC="$host-windres" ./Configure "${openssl_options[@]}" --prefix="$prefix" --libdir=lib)
logged openssl-build make -C "$work/openssl" -j"$(nproc)" build_libs
logged openssl-install make -C "$work/openssl" install_dev

stage "configuring PostgreSQL's client"
# A static OpenSSL needs Windows' own crypto and socket libraries in every
# program configure links to try it.
windows_libraries="-lsecur32 -lshell32 -lws2_32 -lcrypt32 -lbcrypt -luser32 -ladvapi32"
(cd "$work/postgresql" && logged postgresql-configure ./configure --host="$host" \
    "${postgresql_options[@]}" CC="$cc" AR="$host-ar" RANLIB="$host-ranlib" WINDRES="$host-windres" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" LIBS="$windows_libraries")

stage "building libpq ($(nproc) jobs)"
logged postgresql-headers make -C "$work/postgresql/src/backend" generated-headers
logged postgresql-port make -C "$work/postgresql/src/port" -j"$(nproc)"
logged postgresql-common make -C "$work/postgresql/src/common" -j"$(nproc)"
logged postgresql-libpq make -C "$work/postgresql/src/interfaces/libpq" -j"$(nproc)"

stage "making the static libraries"
# On Windows PostgreSQL's make builds libpq as a DLL only: its objects are
# put into an archive here. libpq carries a few pthread functions of its
# own for Windows, which would clash with MinGW's winpthreads that the
# programs' threads use: libpq's own are renamed, in its objects only.
libpq_objects=("$work/postgresql/src/interfaces/libpq/"*.o)
renames="$work/pthread-renames.txt"
for name in pthread_self pthread_setspecific pthread_getspecific pthread_mutex_init \
    pthread_mutex_lock pthread_mutex_unlock; do
    echo "$name kvr27_pq_$name"
done >"$renames"
for object in "${libpq_objects[@]}"; do
    "$host-objcopy" --redefine-syms="$renames" "$object"
done
"$host-ar" rcs "$prefix/lib/libpq.a" "${libpq_objects[@]}"
cp "$work/postgresql/src/common/libpgcommon_shlib.a" "$prefix/lib/libpgcommon.a"
cp "$work/postgresql/src/port/libpgport_shlib.a" "$prefix/lib/libpgport.a"
cp "$work/postgresql/src/interfaces/libpq/libpq-fe.h" "$work/postgresql/src/include/postgres_ext.h" \
    "$work/postgresql/src/include/pg_config_ext.h" "$prefix/include/"
echo "$windows_libraries" >"$prefix/lib/windows-libraries.txt"

echo "$key_text" >"$stamp"
rm -rf "$work"
echo "build-libpq-windows: done in ${SECONDS} s: $prefix ($(du -sh "$prefix" | cut -f1))"
