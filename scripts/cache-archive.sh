# Sourced by the scripts that build a Windows library into the cache
# (build-qt-windows.sh, build-sqlite-windows.sh, build-libpq-windows.sh).
#
# restore_cache_archive PREFIX LABEL
#   Looks for an archive of exactly the cache folder PREFIX, named after it
#   (basename PREFIX).tar.xz, in the folder of archives: KVR27_CACHE_ARCHIVES,
#   or ../shared/caches beside the clone. When one is there it is unpacked
#   into a new folder beside PREFIX, checked (the folder with its completion
#   stamp) and only then renamed into place; returns 0 once PREFIX is
#   complete. No archive, or a damaged or partial one, returns 1 and leaves
#   nothing behind: the caller builds from source as before. An archive of
#   any other key is never looked at, since its name differs.
#
# The folders are archived where they were built; paths to the folder in
# its text files (CMake and qmake files) are moved to PREFIX's own place.

cache_archives_folder() {
    if [ -n "${KVR27_CACHE_ARCHIVES+set}" ]; then
        echo "$KVR27_CACHE_ARCHIVES"
    else
        echo "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/../shared/caches"
    fi
}

restore_cache_archive() {
    local prefix=$1 label=$2
    local name archives archive unpack built_at
    name=$(basename "$prefix")
    archives=$(cache_archives_folder)
    archive="$archives/$name.tar.xz"
    if [ ! -f "$archive" ]; then
        echo "$label: no archive $name.tar.xz in $archives: building from source"
        return 1
    fi
    echo "$label: restoring $archive"
    mkdir -p "$(dirname "$prefix")"
    unpack=$(mktemp -d "$prefix.unpack.XXXXXX")
    if ! tar -xJf "$archive" -C "$unpack" --no-same-owner 2>"$unpack.tar-errors"; then
        echo "$label: the archive is damaged ($(head -n 1 "$unpack.tar-errors")): building from source"
        rm -rf "$unpack" "$unpack.tar-errors"
        return 1
    fi
    rm -f "$unpack.tar-errors"
    if [ ! -f "$unpack/$name/.kvr27-complete" ]; then
        echo "$label: the archive holds no complete folder $name: building from source"
        rm -rf "$unpack"
        return 1
    fi
    built_at=$(grep -rhoIE "/[^[:space:]\"';=()]*/$name" "$unpack/$name" 2>/dev/null | head -n 1 || true)
    built_at=${built_at%/"$name"}
    if [ -n "$built_at" ] && [ "$built_at/$name" != "$prefix" ]; then
        grep -rlIF "$built_at/$name" "$unpack/$name" | while IFS= read -r file; do
            sed -i "s|$built_at/$name|$prefix|g" "$file"
        done || true
    fi
    rm -rf "$prefix"
    mv "$unpack/$name" "$prefix"
    rm -rf "$unpack"
    echo "$label: restored from the archive, not built: $prefix"
    return 0
}
