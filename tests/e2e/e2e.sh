#!/usr/bin/env bash
# One end-to-end case: the built program on its own X server and its own copy
# of the schema, driven by keys as a person types them.
# Usage: e2e.sh CASE PROGRAM BUILD_DIR [WM]
set -uo pipefail
source "$(dirname "$0")/lib.sh"

ZERADA='Base de Dados "ZERADA" com sucesso'
INICIALIZADA='Base de Dados "INICIALIZADA" com sucesso'
FIXTURE="$(dirname "$0")/../fixtures/basedata_expected.tsv"

# The window as it opens: focus on "Executar", both boxes unticked.
open_window() {
    start_program
    WINDOW=$(main_window) || exit 1
    screenshot 1-waiting
}

# Where the two boxes are in the window.
INICIALIZA_BOX=135x17+25+150
ZERA_BOX=135x17+25+175

# Tab moves the focus Executar -> Inicializa -> Zera; space ticks.
tick_zera() {
    press_seen "$WINDOW" Tab "focus to Inicializa" "$INICIALIZA_BOX"
    press_seen "$WINDOW" Tab "focus to Zera" "$ZERA_BOX"
    press_seen "$WINDOW" space "tick Zera" "$ZERA_BOX"
}

tick_inicializa() {
    press_seen "$WINDOW" Tab "focus to Inicializa" "$INICIALIZA_BOX"
    press_seen "$WINDOW" space "tick Inicializa" "$INICIALIZA_BOX"
}

# The tables named after the first arguments, one a line, for awk.
table_list() { printf '%s\n' "$@" >"$WORK/tables.lst"; echo "$WORK/tables.lst"; }

# same_counts BEFORE AFTER TABLE...: those tables kept their rows.
same_counts() {
    local before=$1 after=$2 list bad
    shift 2
    list=$(table_list "$@")
    bad=$(awk 'FILENAME == ARGV[1] { want[$1]; next }
        FILENAME == ARGV[2] { n[$1] = $2; next }
        ($1 in want) { seen[$1]; if ($2 != n[$1]) print $1 ": " n[$1] " rows before, " $2 " after" }
        END { for (t in want) if (!(t in seen)) print t " is missing" }' "$list" "$before" "$after")
    [ -z "$bad" ] || fail "$bad"
}

# empty_tables SNAPSHOT TABLE...: those tables hold no rows.
empty_tables() {
    local snap=$1 list bad
    shift
    list=$(table_list "$@")
    bad=$(awk 'FILENAME == ARGV[1] { want[$1]; next }
        ($1 in want) { seen[$1]; if ($2 != 0) print $1 " still holds " $2 " rows" }
        END { for (t in want) if (!(t in seen)) print t " is missing" }' "$list" "$snap")
    [ -z "$bad" ] || fail "$bad"
}

case_esc_at_once() {
    fresh_database
    service_and_settings "$DB"
    snapshot >"$WORK/before.txt"
    start_display
    open_window
    press "$WINDOW" Escape
    expect_exit
    snapshot >"$WORK/after.txt"
    diff -u "$WORK/before.txt" "$WORK/after.txt" >&2 || fail "the database changed"
}

# Alt+F4 (on a desktop: the window manager's close request) while the window
# waits: it stays and still takes keys; Esc closes it.
case_alt_f4() {
    fresh_database
    service_and_settings "$DB"
    snapshot >"$WORK/before.txt"
    start_display
    open_window
    press "$WINDOW" alt+F4
    expect_waiting 5
    screenshot 2-after-alt-f4
    tick_zera
    press "$WINDOW" Escape
    expect_exit
    snapshot >"$WORK/after.txt"
    diff -u "$WORK/before.txt" "$WORK/after.txt" >&2 || fail "the database changed"
}

case_no_box_ticked() {
    fresh_database
    service_and_settings "$DB"
    snapshot >"$WORK/before.txt"
    start_display
    open_window
    press "$WINDOW" Return
    expect_dialog Information "Nenhuma opção foi selecionada"
    screenshot 2-message
    close_dialog Information
    expect_waiting 2
    press "$WINDOW" Escape
    expect_exit
    snapshot >"$WORK/after.txt"
    diff -u "$WORK/before.txt" "$WORK/after.txt" >&2 || fail "the database changed"
}

case_zera_alone() {
    fresh_database
    service_and_settings "$DB"
    snapshot >"$WORK/before.txt"
    start_display
    open_window
    tick_zera
    screenshot 2-ticked
    press "$WINDOW" Return
    expect_dialog Information "$ZERADA" "$RUN_WAIT"
    screenshot 3-success
    close_dialog Information
    expect_exit
    snapshot >"$WORK/after.txt"
    movement_tables_emptied_only "$WORK/before.txt" "$WORK/after.txt"
}

# movement_tables_emptied_only BEFORE AFTER: what "Zera (Movimentos)" alone
# leaves.
movement_tables_emptied_only() {
    local movement others bare
    mapfile -t movement < <(category_tables Movimento)
    mapfile -t others < <(category_tables Basico; category_tables Mantida)
    [ "${#movement[@]}" -eq 98 ] && [ "${#others[@]}" -eq 133 ] || fail "the category list is not 98 + 133"
    empty_tables "$2" "${movement[@]}"
    same_counts "$1" "$2" "${others[@]}"
    bare=$(awk 'FILENAME == ARGV[1] { want[$1]; next } ($1 in want) && $2 == 0 { print $1 }' \
        "$(table_list "${others[@]}")" "$2")
    [ -z "$bare" ] || fail "tables without rows: $bare"
    diff -u <(grep -E '^(VERSION|SEQ) ' "$1") <(grep -E '^(VERSION|SEQ) ' "$2") >&2 ||
        fail "versions or sequences changed"
}

# "Zera (Movimentos)" alone; while the run's delete waits on a table that
# another session holds, Shift+Tab and space, which tick "Inicializa
# (Básico)" in a waiting window. The keys wait in the queue until the table
# is let go; the run then does what the boxes said at Enter.
case_keys_during_run() {
    fresh_database
    service_and_settings "$DB"
    snapshot >"$WORK/before.txt"
    hold_table NTA_FIS
    start_display
    open_window
    tick_zera
    press "$WINDOW" Return
    poll "$RUN_WAIT" statement_waits "delete from NTA_FIS" ||
        fail "the run's delete from NTA_FIS did not wait on the lock within $RUN_WAIT s"
    press "$WINDOW" shift+Tab
    press "$WINDOW" space
    release_table
    expect_dialog Information "$ZERADA" "$RUN_WAIT"
    screenshot 2-success
    close_dialog Information
    expect_exit
    snapshot >"$WORK/after.txt"
    movement_tables_emptied_only "$WORK/before.txt" "$WORK/after.txt"
}

case_complete_run() {
    fresh_database
    service_and_settings "$DB"
    snapshot >"$WORK/before.txt"
    # A run may cross midnight: it dates branch 1 the day it began or ended.
    local first_day last_day
    first_day=$(date +%F)
    start_display
    open_window
    tick_inicializa
    screenshot 2-ticked
    press "$WINDOW" Return
    expect_dialog Information "$ZERADA" "$RUN_WAIT"
    screenshot 3-zerada
    close_dialog Information
    expect_dialog Information "$INICIALIZADA" "$RUN_WAIT"
    screenshot 4-inicializada
    close_dialog Information
    expect_exit
    last_day=$(date +%F)
    snapshot >"$WORK/after.txt"
    local after="$WORK/after.txt"

    mapfile -t movement < <(category_tables Movimento)
    empty_tables "$after" "${movement[@]}"

    # The basic tables hold exactly the base data: the fixture's rows, the
    # 1000 containers of PDT, nothing in the others.
    awk -F'\t' '/^= / { t = substr($1, 3); n[t] = 0; next }
                /^#/ || /^$/ { next }
                t != "" { n[t]++ }
                END { for (t in n) print t, n[t] }' "$FIXTURE" >"$WORK/expected-counts.txt"
    echo "PDT 1000" >>"$WORK/expected-counts.txt"
    local wrong
    wrong=$(awk 'FILENAME == ARGV[1] { n[$1] = $2; next } $2 != n[$1] { print $1 ": " n[$1] " rows, expected " $2 }' \
        "$after" "$WORK/expected-counts.txt")
    [ -z "$wrong" ] || fail "$wrong"
    [ "$(row_count OPE "$after")" = 72 ] || fail "OPE holds $(row_count OPE "$after") rows, expected 72"
    empty_tables "$after" $(category_tables Basico | grep -vxF -f <(cut -d' ' -f1 "$WORK/expected-counts.txt"))

    # The kept tables: pruned or updated in place, the others untouched.
    [ "$(sql 'select string_agg(cod::text, $$,$$ order by cod) from fil')" = 1 ] || fail "FIL holds more than branch 1"
    local dated
    dated=$(sql 'select dta_cad from fil')
    [ "$dated" = "$first_day" ] || [ "$dated" = "$last_day" ] || fail "FIL's DTA_CAD is $dated, not the day of the run"
    [ "$(sql 'select string_agg(idt, $$,$$ order by idt) from usu')" = CELVORO,SUPORTE ] || fail "USU not pruned"
    [ "$(sql 'select string_agg(distinct usu_idt, $$,$$ order by usu_idt) from usu_ace')" = CELVORO,SUPORTE ] ||
        fail "USU_ACE not pruned"
    local versions
    versions=$(sql "select string_agg(ver_dad || ' ' || ver_rel, ',') from (select distinct ver_dad, ver_rel from cfg) v")
    [[ $versions =~ ^[0-9A-F]{4}\ [0-9A-F]{4}$ ]] || fail "CFG's versions are not one scrambled pair: $versions"
    [ "$(row_count CFG "$after")" = 2 ] || fail "CFG lost rows"
    same_counts "$WORK/before.txt" "$after" $(category_tables Mantida | grep -vxE 'FIL|USU|USU_ACE')
    grep '^SEQ ' "$WORK/before.txt" | grep -q -v ' unused$' || fail "the sample sequences were never advanced"
    if grep '^SEQ ' "$after" | grep -v ' unused$'; then fail "sequences not recreated"; fi
    [ "$(grep -c '^SEQ ' "$after")" = "$(grep -c '^SEQ ' "$WORK/before.txt")" ] || fail "sequences lost"
}

case_extra_table() {
    fresh_database
    service_and_settings "$DB"
    sql 'set role "QUORVEL"; create table xtr (cod integer); insert into xtr values (1)'
    snapshot >"$WORK/before.txt"
    start_display
    open_window
    tick_inicializa
    press "$WINDOW" Return
    expect_dialog Information $'232 = Tabelas no BD\r\n231 = Tabelas na Lista\r\n\r\nAtualize a Lista de Tabelas' "$RUN_WAIT"
    screenshot 2-count
    close_dialog Information
    expect_exit 1
    snapshot >"$WORK/after.txt"
    diff -u "$WORK/before.txt" "$WORK/after.txt" >&2 || fail "the database changed"
}

# The program started on a database that does not exist: the start error,
# then the window. START_ERROR is the error's text.
open_unreachable() {
    DB=
    service_and_settings "e2e_missing_$$"
    start_display
    start_program
    wait_dialog Error "$SHOW_WAIT"
    read_dialog Error
    START_ERROR=$DIALOG_TEXT
    [[ $START_ERROR == *"database \"e2e_missing_$$\" does not exist"* ]] ||
        fail "the start error does not give the database's text: $START_ERROR"
    [ "$DIALOG_CAPTIONS" = OK ] || fail "the start error offers \"$DIALOG_CAPTIONS\""
    [ -z "$(visible_window "$MAIN_TITLE")" ] || fail "the window opened before the start error was closed"
    screenshot 1-start-error
    close_dialog Error
    WINDOW=$(main_window) || exit 1
    screenshot 2-waiting
}

case_unreachable() {
    open_unreachable
    tick_zera
    press "$WINDOW" Return
    expect_dialog Information "Não foi possível realizar esta operação!$CRLF$CRLF$START_ERROR!" "$RUN_WAIT"
    screenshot 3-failure
    close_dialog Information
    expect_exit 1
}

# No run after the start error: Esc ends the program as from any waiting window.
case_unreachable_esc() {
    open_unreachable
    press "$WINDOW" Escape
    expect_exit
}

setup "$@"
case_"$CASE" || fail "the case failed"
note "passed"
