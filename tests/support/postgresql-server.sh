#!/usr/bin/env bash
# A real PostgreSQL server for the history tests: its own cluster in a
# temporary folder, on a free port of the loopback, with no system service.
#
#   postgresql-server.sh start STATE_DIR   starts it; STATE_DIR/url then holds
#                                          the superuser's URL, STATE_DIR/root.crt
#                                          the root that signed its certificate
#   postgresql-server.sh stop STATE_DIR    stops it and removes the cluster
#
# initdb refuses to run as root: as root the cluster belongs to the user
# postgres (made by Debian's package).
set -euo pipefail
action=$1
state=$2
mkdir -p "$state"

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "postgresql-server: no PostgreSQL server is installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    as_owner=(runuser -u postgres --)
fi

stop() {
    if [ -f "$state/cluster" ]; then
        cluster=$(cat "$state/cluster")
        "${as_owner[@]}" "$bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true
        rm -rf "$cluster"
        rm -f "$state/cluster" "$state/url" "$state/root.crt" "$state/other-root.crt"
    fi
}

case $action in
start)
    stop
    cluster=$(mktemp -d /tmp/kvr27-postgresql.XXXXXX)
    echo "$cluster" >"$state/cluster"
    if [ ${#as_owner[@]} -gt 0 ]; then
        chown postgres "$cluster"
    fi
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${as_owner[@]}" "$bin/initdb" -D "$cluster/data" -A trust -U kvr27 -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1 ||
        { cat "$cluster/initdb.log" >&2; exit 1; }
    # TLS: a root of the tests' own signs the server's certificate, made
    # for the name localhost only; a second root signs nothing. Clients
    # verify the server with STATE_DIR/root.crt.
    tls="$cluster/data"
    make_root() {
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 7 \
            -subj "/CN=$2" -keyout "$tls/$1.key" -out "$tls/$1.crt" 2>/dev/null
    }
    make_root root "kvr27 test root"
    make_root other-root "kvr27 other root"
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
        -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
    printf 'subjectAltName=DNS:localhost\n' >"$tls/server.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/root.crt" -CAkey "$tls/root.key" -CAcreateserial \
        -days 7 -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null
    chmod 600 "$tls/server.key"
    cp "$tls/root.crt" "$tls/other-root.crt" "$state/"
    # Every role logs in without a password, except kvr27_password, which
    # the tests of the password's ways use, and kvr27_tls, which logs in
    # over TLS only.
    hba="$cluster/data/pg_hba.conf"
    {
        echo "hostssl all kvr27_tls 127.0.0.1/32 trust"
        echo "host all kvr27_tls 127.0.0.1/32 reject"
        echo "host all kvr27_password 127.0.0.1/32 scram-sha-256"
        cat "$hba"
    } >"$hba.new"
    mv "$hba.new" "$hba"
    if [ ${#as_owner[@]} -gt 0 ]; then
        chown -R postgres "$cluster/data"
    fi
    "${as_owner[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/log" -w \
        -o "-p $port -k $cluster -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200 -c ssl=on" \
        start >/dev/null ||
        { cat "$cluster/log" >&2; exit 1; }
    "${as_owner[@]}" "$bin/psql" -q -h 127.0.0.1 -p "$port" -U kvr27 -d postgres \
        -c "CREATE ROLE kvr27_password LOGIN SUPERUSER PASSWORD 'tajne-haslo'" \
        -c "CREATE ROLE kvr27_tls LOGIN SUPERUSER" >/dev/null
    echo "postgresql://kvr27@127.0.0.1:$port/postgres" >"$state/url"
    echo "postgresql-server: $(cat "$state/url") (cluster $cluster)"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: postgresql-server.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
