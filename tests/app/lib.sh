# What every headless script shares; sourced with the program's path as its first argument.
# Gives: $game (the program, absolute), $here (tests/app), $assets (the game's assets),
# $work (a scratch folder removed at exit), the tally (pass, fail, check, finish) and
# link_assets for a copy of the assets with one folder of the script's own.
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

# link_assets DEST FOLDER PATH: DEST/ holds every assets folder but FOLDER, which is PATH.
link_assets() {
    mkdir -p "$1"
    local entry
    for entry in "$assets"/*; do
        [[ $(basename "$entry") == "$2" ]] || ln -s "$entry" "$1/"
    done
    ln -s "$3" "$1/$2"
}
