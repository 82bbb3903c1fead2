# What every headless script shares; sourced with the program's path as its first argument.
# Gives: $game (the program, absolute), $here (tests/app), $assets (the game's assets),
# $work (a scratch folder removed at exit), the tally (pass, fail, check, finish),
# link_assets for a copy of the assets with one folder of the script's own, and the launches:
# play, with status, expect_exit, saved and label to read what a launch left.
set -uo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 path/to/nebula-paws" >&2; exit 2; }
game=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
assets=$(cd "$here/../../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); echo "ok   $1"; }
# fail WHAT [DETAILS]: the details are printed indented under the line.
fail() { failed=$((failed + 1)); echo "FAIL $1"; [[ -n "${2:-}" ]] && echo "$2" | sed 's/^/     /'; }
# check WHAT CONDITION: the condition is a shell test, evaluated here.
check() { if eval "$2"; then pass "$1"; else fail "$1"; fi; }
# The last line of a script: the tally, and its exit status.
finish() {
    echo "$passed passed, $failed failed"
    [[ $failed == 0 ]]
}

# play NAME OPTION...: one headless launch of the game with the options given. What it prints
# goes to $work/NAME.log, its exit status to $work/NAME.status; by the scripts' custom, its
# data folder is $work/NAME or another named launch's, its trace $work/NAME.trace and its scene
# dump $work/NAME.dump when the options ask for them. Variables set before it reach the game
# (NEBULA_ASSETS="..." play ...).
play() {
    local name=$1
    shift
    "$game" --headless "$@" >"$work/$name.log" 2>&1
    echo $? >"$work/$name.status"
}
# status NAME: the exit status of the launch NAME.
status() { cat "$work/$1.status"; }
# expect_exit WHAT NAME STATUS [TEXT...]: the launch NAME exited with STATUS, and its log holds
# every TEXT (grep patterns). On a failure the status and the end of the log are shown.
expect_exit() {
    local what=$1 name=$2 want=$3 text
    shift 3
    local ok=true
    [[ "$(status "$name")" == "$want" ]] || ok=false
    for text in "$@"; do grep -q -- "$text" "$work/$name.log" || ok=false; done
    if $ok; then
        pass "$what"
    else
        fail "$what" "exit status $(status "$name") (want $want): $(tail -3 "$work/$name.log")"
    fi
}
# saved DATA KEY: what KEY holds in the saved state of the data folder $work/DATA, empty when
# it is absent.
saved() { sqlite3 "$work/$1/save.db" "SELECT coalesce(int_value, text_value) FROM entries WHERE key = '$2'"; }
# label NAME OBJECT: the text of OBJECT's label in the scene dump $work/NAME.dump, which writes
# it as: Name  [active]  ... Label="text"
label() { grep -m1 "^ *$2  \[" "$work/$1.dump" | sed -n 's/.* Label="\(\([^"\\]\|\\.\)*\)".*/\1/p'; }

# seen_first_run DATA: the saved state in the data folder DATA (made if need be) has been
# through a new player's first-run guide, for a script about something else that starts on an
# otherwise fresh save.
seen_first_run() {
    mkdir -p "$1"
    sqlite3 "$1/save.db" "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, \
        int_value INTEGER, text_value TEXT); \
        INSERT OR REPLACE INTO entries VALUES ('FirstRunGuideSeen', 0, NULL)"
}

# link_assets DEST FOLDER PATH: DEST/ holds every assets folder but FOLDER, which is PATH.
link_assets() {
    mkdir -p "$1"
    local entry
    for entry in "$assets"/*; do
        [[ $(basename "$entry") == "$2" ]] || ln -s "$entry" "$1/"
    done
    ln -s "$3" "$1/$2"
}
