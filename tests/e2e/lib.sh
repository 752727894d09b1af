# Helpers of the end-to-end cases: a private X server, a fresh schema copy,
# the program started on them, keys sent through XTEST, dialogs read back
# through the clipboard. Every wait is bounded.

MAIN_TITLE="Atualiza a Base de Dados"
SEPARATOR="---------------------------"
CRLF=$'\r\n'

fail() {
    echo "FAIL [$CASE]: $*" >&2
    if [ -n "${APP_LOG:-}" ] && [ -s "$APP_LOG" ]; then
        echo "--- program output:" >&2
        cat "$APP_LOG" >&2
    fi
    exit 1
}

note() { echo "[$CASE] $*"; }

require_env() {
    local name
    for name in MORVADEL_TEST_PGHOST MORVADEL_TEST_PASSWORD MORVADEL_TEST_TEMPLATE; do
        [ -n "${!name:-}" ] || fail "$name is not set: run the tests through scripts/test, which starts the database server"
    done
    for name in Xvfb xdotool xclip import compare psql; do
        command -v "$name" >/dev/null || fail "$name is missing (see PACKAGES in scripts/common.sh)"
    done
}

# poll SECONDS COMMAND...: runs the command every 0.1 s until it succeeds.
poll() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

cleanup() {
    local status=$?
    if [ -n "${APP_PID:-}" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    fi
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    [ -n "${DB:-}" ] && admin_sql postgres "drop database if exists $DB with (force)" >/dev/null 2>&1
    [ -n "${PRIVATE:-}" ] && rm -rf "$PRIVATE"
    exit "$status"
}

# setup CASE BINARY BUILD_DIR
setup() {
    CASE=$1
    BINARY=$2
    BUILD_DIR=$3
    require_env
    [ -x "$BINARY" ] || fail "no program at $BINARY"
    trap cleanup EXIT
    PRIVATE=$(mktemp -d)
    chmod 700 "$PRIVATE"
    WORK="$BUILD_DIR/e2e/$CASE"
    SHOTS="$BUILD_DIR/screenshots"
    rm -rf "$WORK"
    mkdir -p "$WORK" "$SHOTS"
    APP_LOG="$WORK/program.log"
    : >"$APP_LOG"
}

# --- Database ---------------------------------------------------------------

admin_sql() { # DB SQL: one statement as the administrator, rows unaligned
    PGOPTIONS="-c client_min_messages=warning -c search_path=\"QUORVEL\"" \
        psql -X -q -At -v ON_ERROR_STOP=1 -h "$MORVADEL_TEST_PGHOST" -U postgres -d "$1" -c "$2"
}

sql() { admin_sql "$DB" "$1" || fail "statement failed: $1"; }

# A fresh copy of the template. A copy fails while another session is on the
# template, so that is tried again for a while.
fresh_database() {
    DB="e2e_${CASE}_$$"
    local i
    for i in $(seq 1 50); do
        admin_sql postgres "create database $DB template $MORVADEL_TEST_TEMPLATE owner \"QUORVEL\"" \
            >/dev/null 2>"$WORK/createdb.err" && return 0
        grep -q "is being accessed by other users" "$WORK/createdb.err" || break
        sleep 0.2
    done
    fail "cannot copy the template: $(cat "$WORK/createdb.err")"
}

# service_and_settings DBNAME: the tool's service file (service XE) and its
# owner-only settings file.
service_and_settings() {
    printf '[XE]\nhost=%s\ndbname=%s\n' "$MORVADEL_TEST_PGHOST" "$1" >"$PRIVATE/pg_service.conf"
    mkdir -p "$PRIVATE/config/Morvadel" "$PRIVATE/runtime"
    chmod 700 "$PRIVATE/runtime"
    (umask 077 && printf '[Connection]\nDriverID=PG\nPassword=%s\n\n[Codificacao]\nChave=QUORVEL\n' \
        "$MORVADEL_TEST_PASSWORD" >"$PRIVATE/config/Morvadel/Morvadel.conf")
}

# Every table with its row count, then CFG's versions and the sequences:
# what a run may change.
snapshot() {
    sql "select upper(c.relname) || ' ' || (xpath('/row/n/text()', query_to_xml(
             format('select count(*) as n from %I.%I', n.nspname, c.relname), false, true, '')))[1]::text
         from pg_class c join pg_namespace n on n.oid = c.relnamespace
         where n.nspname = 'QUORVEL' and c.relkind in ('r', 'p') order by 1"
    sql "select 'VERSION ' || cod || ' ' || coalesce(ver_dad, '-') || ' ' || coalesce(ver_rel, '-')
         from cfg order by cod"
    sql "select 'SEQ ' || upper(sequencename) || ' ' || coalesce(last_value::text, 'unused')
         from pg_sequences where schemaname = 'QUORVEL' order by 1"
}

# row_count TABLE: from a snapshot file given as $2.
row_count() { awk -v t="$1" '$1 == t { print $2 }' "$2"; }

category_tables() { awk -v c="$1" '$1 == c { print $2 }' "$(dirname "${BASH_SOURCE[0]}")/categories.txt"; }

# --- X server and the program -------------------------------------------------

start_xvfb() {
    local fd_file="$WORK/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$fd_file" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    poll 10 grep -qs '^[0-9]' "$fd_file" || fail "Xvfb gave no display: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -1 "$fd_file")"
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
}

start_program() {
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    XDG_CONFIG_HOME="$PRIVATE/config" PGSERVICEFILE="$PRIVATE/pg_service.conf" \
        XDG_RUNTIME_DIR="$PRIVATE/runtime" "$BINARY" >>"$APP_LOG" 2>&1 &
    APP_PID=$!
}

alive() { kill -0 "$APP_PID" 2>/dev/null; }

# visible_window TITLE: the id of a shown window with exactly that title.
visible_window() { timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }

# The title of the dialog that is up, if any.
dialog_up() {
    local title
    for title in Information Error Confirm; do
        [ -n "$(visible_window "$title")" ] && { echo "$title"; return 0; }
    done
    return 1
}

main_window() {
    local id
    poll 15 bash -c "[ -n \"\$(timeout 5 xdotool search --onlyvisible --name '^$MAIN_TITLE\$' 2>/dev/null)\" ]" ||
        fail "the window \"$MAIN_TITLE\" did not appear"
    id=$(visible_window "$MAIN_TITLE")
    echo "$id"
}

focus() { timeout 5 xdotool windowfocus --sync "$1" || fail "cannot focus window $1"; }

# press WINDOW KEY: the key as a person types it, to that window.
press() {
    focus "$1"
    timeout 5 xdotool key "$2" || fail "xdotool key $2 failed"
}

window_image() { timeout 10 import -window "$1" "$2" 2>/dev/null; }

# press_seen WINDOW KEY WHAT: a key that must change what the window shows
# (focus moves, a box is ticked): proof that Qt took the event.
press_seen() {
    window_image "$1" "$WORK/before-key.png" || fail "cannot capture the window"
    press "$1" "$2"
    poll 5 window_changed "$1" || fail "the key $2 ($3) did not change the window: Qt did not take it"
}

window_changed() {
    window_image "$1" "$WORK/after-key.png" || return 1
    local diff
    diff=$(compare -metric AE "$WORK/before-key.png" "$WORK/after-key.png" null: 2>&1)
    [ "${diff%% *}" != "0" ]
}

screenshot() { # NAME: the whole screen, the window and any dialog over it
    timeout 10 import -window root "$SHOTS/$CASE-$1.png" || fail "screenshot $1 failed"
}

# wait_dialog TITLE [SECONDS]: a dialog with that title is up; another dialog,
# or the program's end, is a failure.
wait_dialog() {
    local expected=$1 limit=${2:-20} title end=$((SECONDS + ${2:-20}))
    while :; do
        if title=$(dialog_up); then
            [ "$title" = "$expected" ] && return 0
            read_dialog "$title"
            fail "expected a dialog \"$expected\", got \"$title\": $DIALOG_TEXT"
        fi
        alive || fail "the program ended before the dialog \"$expected\""
        [ "$SECONDS" -lt "$end" ] || fail "no dialog \"$expected\" within $limit s"
        sleep 0.1
    done
}

clipboard_filled() {
    timeout 5 xclip -o -selection clipboard >"$WORK/clipboard" 2>/dev/null && [ -s "$WORK/clipboard" ]
}

# read_dialog TITLE: Ctrl+C on the dialog; the clipboard's text is split into
# DIALOG_TEXT and DIALOG_CAPTIONS after its layout is checked.
read_dialog() {
    local id raw prefix rest after
    id=$(visible_window "$1")
    [ -n "$id" ] || fail "no dialog \"$1\" to read"
    # An empty clipboard first, so that what is read is this dialog's.
    xclip -selection clipboard -i </dev/null >/dev/null 2>&1
    press "$id" ctrl+c
    poll 5 clipboard_filled || fail "Ctrl+C on the dialog \"$1\" put nothing on the clipboard"
    raw=$(cat "$WORK/clipboard"; printf x)
    raw=${raw%x}
    prefix="$SEPARATOR$CRLF$1$CRLF$SEPARATOR$CRLF"
    [[ $raw == "$prefix"* ]] || fail "clipboard of \"$1\" does not start with its title block: $(od -c "$WORK/clipboard" | head)"
    rest=${raw#"$prefix"}
    [[ $rest == *"$CRLF$SEPARATOR$CRLF"*"$CRLF$SEPARATOR$CRLF" ]] ||
        fail "clipboard of \"$1\" is not laid out as text, captions, separators: $(od -c "$WORK/clipboard" | head)"
    DIALOG_TEXT=${rest%%"$CRLF$SEPARATOR$CRLF"*}
    after=${rest#"$DIALOG_TEXT$CRLF$SEPARATOR$CRLF"}
    DIALOG_CAPTIONS=${after%"$CRLF$SEPARATOR$CRLF"}
    DIALOG_CAPTIONS=${DIALOG_CAPTIONS%"${DIALOG_CAPTIONS##*[! ]}"}
}

# expect_dialog TITLE TEXT [SECONDS]: the next dialog, its exact text and its
# one OK button; it stays up.
expect_dialog() {
    wait_dialog "$1" "${3:-20}"
    read_dialog "$1"
    [ "$DIALOG_TEXT" = "$2" ] ||
        fail "dialog \"$1\": expected text $(printf %q "$2"), got $(printf %q "$DIALOG_TEXT")"
    [ "$DIALOG_CAPTIONS" = "OK" ] || fail "dialog \"$1\": expected the button OK, got \"$DIALOG_CAPTIONS\""
}

close_dialog() { # TITLE: Enter presses its OK; the dialog must go
    local id
    id=$(visible_window "$1")
    press "$id" Return
    poll 5 bash -c "[ -z \"\$(timeout 5 xdotool search --onlyvisible --name '^$1\$' 2>/dev/null)\" ]" ||
        fail "the dialog \"$1\" stayed after Enter"
}

# expect_exit [SECONDS]: the program ends on its own, with status 0 and no
# further dialog.
expect_exit() {
    local limit=${1:-15} end title status
    end=$((SECONDS + limit))
    while alive; do
        if title=$(dialog_up); then
            read_dialog "$title"
            fail "unexpected dialog \"$title\" before the end: $DIALOG_TEXT"
        fi
        [ "$SECONDS" -lt "$end" ] || fail "the program did not end within $limit s"
        sleep 0.1
    done
    wait "$APP_PID"
    status=$?
    APP_PID=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# expect_waiting SECONDS: the window stays open and no dialog comes up.
expect_waiting() {
    local end=$((SECONDS + $1)) title
    while [ "$SECONDS" -lt "$end" ]; do
        alive || fail "the program ended, the window should have stayed"
        if title=$(dialog_up); then
            read_dialog "$title"
            fail "unexpected dialog \"$title\": $DIALOG_TEXT"
        fi
        [ -n "$(visible_window "$MAIN_TITLE")" ] || fail "the window is no longer shown"
        sleep 0.2
    done
}
