# Shared by scripts/test and scripts/demo: packages, the build, and a private
# PostgreSQL server that listens on a unix socket under build/ only.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
PGBIN=/usr/lib/postgresql/15/bin
PACKAGES=(build-essential cmake ninja-build qt6-base-dev libqt6sql6-psql libpq-dev libgl-dev
          libgtest-dev libxcb1-dev postgresql-15 postgresql-client-15 pgbouncer fonts-liberation2
          xvfb xdotool xclip x11-utils imagemagick openbox locales)

# Qt wants a private runtime folder; a fresh machine or CI may have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$BUILD/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

# hold_build DIR: this script alone uses the build folder DIR and the servers
# under it, until it ends. Another script on the same folder waits for it,
# up to ten minutes, and then gives up saying which script holds it. The lock
# is on descriptor 9; neither the server (pg_start) nor the tests (scripts/test)
# take it along.
hold_build() {
    local dir=$1 me
    me="$(basename "$(dirname "$0")")/$(basename "$0")"
    mkdir -p "$dir"
    exec 9>>"$dir/.lock"
    if ! flock -n 9; then
        echo "$me: $dir is in use by $(build_holder "$dir"); waiting for it to end, at most 10 minutes" >&2
        if ! flock -w 600 9; then
            echo "$me: gave up after 10 minutes: $dir is still in use by $(build_holder "$dir")" >&2
            exit 1
        fi
    fi
    echo "$me (pid $$, since $(date '+%F %T'))" >"$dir/.lock"
}

# build_holder DIR: the script that holds DIR, as it wrote itself down; a
# script that is gone holds it through what it left running.
build_holder() {
    local holder pid
    holder=$(cat "$1/.lock")
    pid=$(sed -n 's/.*(pid \([0-9]*\),.*/\1/p' <<<"$holder")
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        echo "$holder"
    else
        echo "what $holder left running"
    fi
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# add_locale NAME: the system has the locale NAME (de_DE.UTF-8, say), which a
# server needs to give its messages in that language.
add_locale() {
    locale -a | grep -qix "${1/UTF-8/utf8}" || as_root localedef -i "${1%%.*}" -f UTF-8 "$1"
}

# build [TARGET...]: everything, or only the targets named.
build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD" -j "$(nproc)" ${1:+--target "$@"}
}

# The server never runs as root: as root it runs as the postgres system user.
as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

random_secret() { head -c 18 /dev/urandom | base64 | tr -d '/+='; }

# pg_start DIR: a fresh server whose data and socket live in DIR.
pg_start() {
    PGDIR=$1
    export PGHOST="$PGDIR/socket"
    pg_stop_quietly
    rm -rf "$PGDIR"
    mkdir -p "$PGDIR/socket"
    [ "$(id -u)" -eq 0 ] && chown -R postgres: "$PGDIR"
    if ! as_server_user test -w "$PGDIR"; then
        echo "The server user cannot write to $PGDIR: its parent folders must be open to it." >&2
        return 1
    fi
    as_server_user "$PGBIN/initdb" -D "$PGDIR/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth=trust >"$PGDIR/initdb.log"
    # The administrator works over the private socket without a password; the
    # schema's role must give its own.
    as_server_user sh -c "printf 'local all postgres trust\nlocal all all scram-sha-256\n' >'$PGDIR/data/pg_hba.conf'"
    as_server_user "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w -s start \
        -o "-c listen_addresses='' -c unix_socket_directories='$PGHOST' -c unix_socket_permissions=0700 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        9>&-
}

pg_stop_quietly() {
    [ -n "${PGDIR:-}" ] && [ -f "$PGDIR/data/postmaster.pid" ] &&
        as_server_user "$PGBIN/pg_ctl" -D "$PGDIR/data" -m fast -w -s stop >/dev/null 2>&1
    return 0
}

# write_site_files DIR HOST DBNAME PASSWORD: what a site gives the tool, as
# the tool reads it: DIR/pg_service.conf (the service XE, that database on
# the server at HOST) and the owner-only settings file under DIR/config.
write_site_files() {
    local dir=$1 host=$2 db=$3 password=$4
    printf '[XE]\nhost=%s\ndbname=%s\n' "$host" "$db" >"$dir/pg_service.conf"
    mkdir -p "$dir/config/Morvadel"
    (umask 077 && printf '[Connection]\nDriverID=PG\nPassword=%s\n\n[Codificacao]\nChave=QUORVEL\n' \
        "$password" >"$dir/config/Morvadel/Morvadel.conf")
}

admin_psql() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -U postgres "$@"; }

# create_schema_db NAME PASSWORD: a database holding the schema of QUORVEL.
create_schema_db() {
    local db=$1 password=$2
    admin_psql -d postgres <<SQL
do \$\$ begin
  if not exists (select from pg_roles where rolname = 'QUORVEL') then
    create role "QUORVEL" login;
  end if;
end \$\$;
alter role "QUORVEL" password '$password';
drop database if exists "$db" with (force);
create database "$db" owner "QUORVEL";
SQL
    admin_psql -d "$db" -c 'create schema "QUORVEL" authorization "QUORVEL"'
    PGPASSWORD=$password psql -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -U QUORVEL -d "$db" \
        -f "$ROOT/schema/schema.sql" >/dev/null
}
