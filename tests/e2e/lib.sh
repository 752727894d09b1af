# Helpers of the end-to-end cases: a private X server, with a window manager
# when the case asks for one, a fresh schema copy, the program started on
# them, keys sent through XTEST, dialogs read back through the clipboard.
# Every wait is bounded, with room for a machine busy with other work; a
# failure says what it waited for and keeps the screen and the program's
# output.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

MAIN_TITLE="Atualiza a Base de Dados"
SEPARATOR="---------------------------"
CRLF=$'\r\n'

# Bounds in seconds, each far below the test's own timeout (tests/e2e/CMakeLists.txt).
KEY_WAIT=30  # what a key changes on the screen, a dialog going
SHOW_WAIT=60 # the X server, the window manager, the window at start
RUN_WAIT=180 # a run's dialog
EXIT_WAIT=60 # the program's end

fail() {
    echo "FAIL [$CASE_ID]: $*" >&2
    [ -n "${LAST_KEY:-}" ] && echo "  last key sent: $LAST_KEY" >&2
    keep_evidence
    exit 1
}

# The screen at the moment of the failure and the program's output, in the
# case's folder under build/.
keep_evidence() {
    [ -n "${WORK:-}" ] || return 0
    if [ -n "${XVFB_PID:-}" ] && timeout 30 import -window root "$WORK/failure.png" 2>/dev/null; then
        echo "  screen at the failure: $WORK/failure.png" >&2
        echo "  windows shown: $(shown_windows)" >&2
    fi
    if [ -n "${APP_LOG:-}" ]; then
        echo "  program output: $APP_LOG" >&2
        sed 's/^/    /' "$APP_LOG" >&2
    fi
}

shown_windows() {
    local id list=""
    for id in $(timeout 10 xdotool search --onlyvisible --name . 2>/dev/null); do
        list+="$(window_label "$id"); "
    done
    list=${list%; }
    echo "${list:-none}"
}

note() { echo "[$CASE_ID] $*"; }

require_env() {
    local name
    for name in MORVADEL_TEST_PGHOST MORVADEL_TEST_PASSWORD MORVADEL_TEST_TEMPLATE; do
        [ -n "${!name:-}" ] || fail "$name is not set: run the tests through scripts/test, which starts the database server"
    done
    for name in Xvfb xdotool xclip xprop xwininfo import compare convert psql; do
        command -v "$name" >/dev/null || fail "$name is missing (see PACKAGES in scripts/common.sh)"
    done
    if [ "$WM" = openbox ]; then
        command -v openbox >/dev/null || fail "openbox is missing (see PACKAGES in scripts/common.sh)"
    fi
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

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

stop_process() { # PID: asked to end, then made to
    running "$1" || return 0
    kill "$1" 2>/dev/null
    poll 10 ended "$1" || kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

cleanup() {
    local status=$?
    [ -n "${APP_PID:-}" ] && stop_process "$APP_PID"
    [ -n "${WM_PID:-}" ] && stop_process "$WM_PID"
    [ -n "${XVFB_PID:-}" ] && stop_process "$XVFB_PID"
    [ -n "${HOLDER_PID:-}" ] && stop_process "$HOLDER_PID"
    [ -n "${DB:-}" ] && admin_sql postgres "drop database if exists $DB with (force)" >/dev/null 2>&1
    [ -n "${PRIVATE:-}" ] && rm -rf "$PRIVATE"
    exit "$status"
}

# setup CASE BINARY BUILD_DIR [WM]: WM is "openbox" for a case on a desktop
# with that window manager, else the bare X server.
setup() {
    CASE=$1
    BINARY=$2
    BUILD_DIR=$3
    WM=${4:-none}
    CASE_ID=$CASE
    [ "$WM" = none ] || CASE_ID="$CASE.$WM"
    require_env
    [ -x "$BINARY" ] || fail "no program at $BINARY"
    trap cleanup EXIT
    PRIVATE=$(mktemp -d)
    chmod 700 "$PRIVATE"
    WORK="$BUILD_DIR/e2e/$CASE_ID"
    SHOTS="$BUILD_DIR/screenshots"
    rm -rf "$WORK"
    mkdir -p "$WORK" "$SHOTS"
    APP_LOG="$WORK/program.log"
    : >"$APP_LOG"
}

# --- Database ---------------------------------------------------------------

admin_sql() { # DB SQL: one statement as the administrator, rows unaligned
    PGCONNECT_TIMEOUT=30 \
        PGOPTIONS="-c client_min_messages=warning -c statement_timeout=120s -c search_path=\"QUORVEL\"" \
        psql -X -q -At -v ON_ERROR_STOP=1 -h "$MORVADEL_TEST_PGHOST" -U postgres -d "$1" -c "$2"
}

sql() { admin_sql "$DB" "$1" || fail "statement failed: $1"; }

# A fresh copy of the template. A copy fails while another session is on the
# template, so that is tried again for a while.
fresh_database() {
    DB="e2e_${CASE}_${WM}_$$"
    local end=$((SECONDS + SHOW_WAIT))
    until admin_sql postgres "create database $DB template $MORVADEL_TEST_TEMPLATE owner \"QUORVEL\"" \
        >/dev/null 2>"$WORK/createdb.err"; do
        grep -q "is being accessed by other users" "$WORK/createdb.err" && [ "$SECONDS" -lt "$end" ] ||
            fail "cannot copy the template: $(cat "$WORK/createdb.err")"
        sleep 0.2
    done
}

# service_and_settings DBNAME: the tool's service file (service XE) and its
# owner-only settings file.
service_and_settings() {
    write_site_files "$PRIVATE" "$MORVADEL_TEST_PGHOST" "$1" "$MORVADEL_TEST_PASSWORD"
    mkdir -p "$PRIVATE/runtime"
    chmod 700 "$PRIVATE/runtime"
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

# hold_table TABLE: another session takes the table in access exclusive
# mode and keeps it until release_table (at most two minutes).
hold_table() {
    PGAPPNAME=e2e_holder admin_sql "$DB" "begin; lock table $1 in access exclusive mode; select pg_sleep(120)" \
        >"$WORK/holder.log" 2>&1 &
    HOLDER_PID=$!
    poll "$KEY_WAIT" table_held "$1" || fail "the other session did not take $1 within $KEY_WAIT s: $(cat "$WORK/holder.log")"
}

table_held() {
    [ "$(admin_sql "$DB" "select count(*) from pg_locks l join pg_stat_activity a using (pid)
         where a.application_name = 'e2e_holder' and l.relation = '$1'::regclass
         and l.mode = 'AccessExclusiveLock' and l.granted" 2>/dev/null)" = 1 ]
}

release_table() {
    admin_sql "$DB" "select pg_terminate_backend(pid) from pg_stat_activity where application_name = 'e2e_holder'" \
        >/dev/null || fail "cannot end the session that holds the table"
    poll "$KEY_WAIT" ended "$HOLDER_PID" || fail "the session that holds the table did not end within $KEY_WAIT s"
    wait "$HOLDER_PID" 2>/dev/null
    HOLDER_PID=
}

# statement_waits TEXT: a statement whose text holds TEXT waits for a lock.
statement_waits() {
    [ "$(admin_sql "$DB" "select count(*) from pg_stat_activity where datname = current_database()
         and pid <> pg_backend_pid() and wait_event_type = 'Lock' and query ilike '%$1%'" 2>/dev/null)" = 1 ]
}

# row_count TABLE: from a snapshot file given as $2.
row_count() { awk -v t="$1" '$1 == t { print $2 }' "$2"; }

category_tables() { awk -v c="$1" '$1 == c { print $2 }' "$(dirname "${BASH_SOURCE[0]}")/categories.txt"; }

# --- X server, window manager and the program ---------------------------------

start_display() {
    local fd_file="$WORK/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$fd_file" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    poll "$SHOW_WAIT" grep -qs '^[0-9]' "$fd_file" ||
        fail "Xvfb gave no display within $SHOW_WAIT s: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -1 "$fd_file")"
    timeout "$KEY_WAIT" xdotool getdisplaygeometry >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
    [ "$WM" = openbox ] && start_openbox
    return 0
}

# Debian's openbox with its own configuration, outside any session manager.
start_openbox() {
    mkdir -p "$PRIVATE/wm/config" "$PRIVATE/wm/cache"
    XDG_CONFIG_HOME="$PRIVATE/wm/config" XDG_CACHE_HOME="$PRIVATE/wm/cache" \
        openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    poll "$SHOW_WAIT" wm_running ||
        fail "openbox did not take the display within $SHOW_WAIT s: $(cat "$WORK/openbox.log")"
}

# A running window manager names itself on the root window.
wm_running() { timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_program() {
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    XDG_CONFIG_HOME="$PRIVATE/config" PGSERVICEFILE="$PRIVATE/pg_service.conf" \
        XDG_RUNTIME_DIR="$PRIVATE/runtime" "$BINARY" >>"$APP_LOG" 2>&1 &
    APP_PID=$!
}

alive() { running "$APP_PID"; }

# visible_window TITLE: the id of a shown window with exactly that title (its
# WM_NAME; the name a desktop shows follows it with the program's name).
visible_window() { timeout 10 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }

window_found() { [ -n "$(visible_window "$1")" ]; }

# window_gone ID: that very window is no longer shown (a later window of the
# same title does not count).
window_gone() {
    local info status
    info=$(timeout 10 xwininfo -id "$1" 2>&1)
    status=$?
    [ "$status" -ne 124 ] && [[ $info != *"Map State: IsViewable"* ]]
}

window_label() { echo "\"$(timeout 10 xdotool getwindowname "$1" 2>/dev/null)\" ($1)"; }

# The title of the dialog that is up, if any.
dialog_up() {
    local title
    for title in Information Error Confirm; do
        window_found "$title" && { echo "$title"; return 0; }
    done
    return 1
}

# What the window asks of a window manager, in _MOTIF_WM_HINTS: flags 0x3
# (functions and decorations given), functions 0x4 (move only: no close, no
# minimize, no maximize, no resize), decorations 0xa (border and title).
# The title bar shows the caption alone; the desktop names the program, and
# the window where it shows it iconified or in a task bar, Morvadel.
WINDOW_HINTS="_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x4, 0xa, 0x0, 0x0"
WINDOW_NAMES="_NET_WM_NAME(UTF8_STRING) = \"$MAIN_TITLE\"
_NET_WM_ICON_NAME(UTF8_STRING) = \"Morvadel\"
WM_CLASS(STRING) = \"morvadel\", \"Morvadel\""

check_window_hints() {
    local hints names
    hints=$(timeout 10 xprop -id "$1" _MOTIF_WM_HINTS 2>&1)
    [ "$hints" = "$WINDOW_HINTS" ] ||
        fail "the window asks for other decorations: \"$hints\", expected \"$WINDOW_HINTS\""
    names=$(timeout 10 xprop -id "$1" _NET_WM_NAME _NET_WM_ICON_NAME WM_CLASS 2>&1)
    [ "$names" = "$WINDOW_NAMES" ] || fail "the desktop is given the names \"$names\", expected \"$WINDOW_NAMES\""
}

# main_window: the id of the program's window once it is shown, painted and
# still, its hints checked.
main_window() {
    local id
    poll "$SHOW_WAIT" window_found "$MAIN_TITLE" ||
        fail "the window \"$MAIN_TITLE\" did not appear within $SHOW_WAIT s"
    id=$(visible_window "$MAIN_TITLE")
    check_window_hints "$id"
    wait_still "$id"
    echo "$id"
}

window_image() { timeout 30 import -window "$1" "$2" 2>/dev/null; }

same_image() { timeout 30 compare -metric AE "$1" "$2" null: >/dev/null 2>&1; }

# wait_still WINDOW: the window shows its face (mostly the light button face)
# and holds still; $WORK/still.png is that picture.
wait_still() {
    poll "$KEY_WAIT" painted_and_still "$1" ||
        fail "the window $(window_label "$1") was not painted, or kept changing, for $KEY_WAIT s"
}

painted_and_still() {
    local mean
    window_image "$1" "$WORK/still-first.png" || return 1
    sleep 0.2
    window_image "$1" "$WORK/still.png" || return 1
    same_image "$WORK/still-first.png" "$WORK/still.png" || return 1
    mean=$(timeout 30 convert "$WORK/still.png" -format '%[fx:mean]' info: 2>/dev/null) || return 1
    awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }'
}

# Keys go where a person's keys go: to the window that has the focus, which a
# window manager gives on request.
activate() {
    if [ "$WM" = openbox ]; then
        timeout "$KEY_WAIT" xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
            fail "the window manager did not activate $(window_label "$1") within $KEY_WAIT s"
    else
        timeout "$KEY_WAIT" xdotool windowfocus --sync "$1" >/dev/null 2>&1 ||
            fail "cannot focus $(window_label "$1") within $KEY_WAIT s"
    fi
}

# press WINDOW KEY: the key as a person types it, to that window.
press() {
    activate "$1"
    LAST_KEY="$2 to $(window_label "$1"), $SECONDS s into the case"
    timeout "$KEY_WAIT" xdotool key "$2" || fail "xdotool key $2 failed"
}

# press_seen WINDOW KEY WHAT REGION: a key that must change what the window
# shows in REGION (WxH+X+Y, the control it moves the focus to or ticks):
# proof that the program took it.
press_seen() {
    wait_still "$1"
    cp "$WORK/still.png" "$WORK/before-key.png"
    press "$1" "$2"
    poll "$KEY_WAIT" region_changed "$1" "$4" ||
        fail "the key $2 did not take effect ($3): nothing changed in $4 of the window within $KEY_WAIT s"
}

region_changed() {
    window_image "$1" "$WORK/after-key.png" || return 1
    ! same_image "$WORK/before-key.png[$2]" "$WORK/after-key.png[$2]"
}

screenshot() { # NAME: the whole screen, the window and any dialog over it
    timeout 30 import -window root "$SHOTS/$CASE_ID-$1.png" || fail "screenshot $1 failed"
}

# wait_dialog TITLE [SECONDS]: a dialog with that title is up; another dialog,
# or the program's end, is a failure.
wait_dialog() {
    local expected=$1 limit=${2:-$KEY_WAIT} title end
    end=$((SECONDS + limit))
    while :; do
        if title=$(dialog_up); then
            [ "$title" = "$expected" ] && return 0
            read_dialog "$title"
            fail "expected a dialog \"$expected\", got \"$title\": $DIALOG_TEXT"
        fi
        alive || fail "the program ended before the dialog \"$expected\""
        [ "$SECONDS" -lt "$end" ] || fail "no dialog \"$expected\" within $limit s of the last key"
        sleep 0.1
    done
}

# Our own mark on the clipboard, held by xclip until the clipboard is taken
# over: what is read after Ctrl+C is the dialog's, not an earlier text.
mark_clipboard() {
    CLIPBOARD_MARK="e2e mark $$ $RANDOM$RANDOM"
    printf %s "$CLIPBOARD_MARK" | timeout "$KEY_WAIT" xclip -selection clipboard -i >/dev/null 2>&1
    poll "$KEY_WAIT" clipboard_holds_mark || fail "the clipboard did not take the mark within $KEY_WAIT s"
}

clipboard_holds_mark() {
    [ "$(timeout 10 xclip -o -selection clipboard 2>/dev/null)" = "$CLIPBOARD_MARK" ]
}

clipboard_replaced() {
    timeout 10 xclip -o -selection clipboard >"$WORK/clipboard" 2>/dev/null && [ -s "$WORK/clipboard" ] &&
        [ "$(cat "$WORK/clipboard")" != "$CLIPBOARD_MARK" ]
}

# read_dialog TITLE: Ctrl+C on the dialog; the clipboard's text is split into
# DIALOG_TEXT and DIALOG_CAPTIONS after its layout is checked.
read_dialog() {
    local id raw prefix rest after
    id=$(visible_window "$1")
    [ -n "$id" ] || fail "no dialog \"$1\" to read"
    mark_clipboard
    press "$id" ctrl+c
    poll "$KEY_WAIT" clipboard_replaced ||
        fail "Ctrl+C on the dialog \"$1\" did not take effect: the clipboard kept its mark for $KEY_WAIT s"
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
    wait_dialog "$1" "${3:-$KEY_WAIT}"
    read_dialog "$1"
    [ "$DIALOG_TEXT" = "$2" ] ||
        fail "dialog \"$1\": expected text $(printf %q "$2"), got $(printf %q "$DIALOG_TEXT")"
    [ "$DIALOG_CAPTIONS" = "OK" ] || fail "dialog \"$1\": expected the button OK, got \"$DIALOG_CAPTIONS\""
}

# close_dialog TITLE: Enter presses its OK; that dialog's own window must go
# (in a complete run a second dialog of the same title follows at once).
close_dialog() {
    local id
    id=$(visible_window "$1")
    [ -n "$id" ] || fail "no dialog \"$1\" to close"
    press "$id" Return
    poll "$KEY_WAIT" window_gone "$id" ||
        fail "Enter on the dialog \"$1\" ($id) did not take effect: it was still shown after $KEY_WAIT s"
}

# expect_exit [STATUS [SECONDS]]: the program ends on its own, with that
# status (0 unless given) and no further dialog.
expect_exit() {
    local expected=${1:-0} limit=${2:-$EXIT_WAIT} end title status
    end=$((SECONDS + limit))
    while alive; do
        if title=$(dialog_up); then
            read_dialog "$title"
            fail "unexpected dialog \"$title\" before the end: $DIALOG_TEXT"
        fi
        [ "$SECONDS" -lt "$end" ] || fail "the program did not end within $limit s of the last key"
        sleep 0.1
    done
    wait "$APP_PID"
    status=$?
    APP_PID=
    [ "$status" -eq "$expected" ] || fail "the program ended with status $status, expected $expected"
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
        window_found "$MAIN_TITLE" || fail "the window is no longer shown"
        sleep 0.2
    done
}
