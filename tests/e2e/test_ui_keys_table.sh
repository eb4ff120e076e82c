#!/usr/bin/env bash
# Under openbox, keys typed at once do what the same keys typed at a person's pace do, also with
# the program held up while they go in: a table of rows (a set-up, a window to start in, keys),
# each run from a fresh start in every way and compared by what the program shows (windows,
# message boxes, the keyboard's window and control, lists, text boxes, options) and by the files
# on C: and A:; a dialog left taking no key fails its row. The rows and the ways are described
# in keys_table.py. Set in the environment:
#   ROWS="new_image* save_copy_*"   only the rows named (shell patterns)
#   MODES="once held"               only these ways besides "pace" (once, held, hpace)
#   KEYS_TABLE_ROUNDS=5             each way but "pace" five times (races that come now and then)
#   KEYS_TABLE_JOBS=3               sessions side by side (each its own display), 3 by default
#   REPEAT_PACE=1                   "pace" twice, a check of the harness itself
#   KEYS_TABLE_VERBOSE=1            the result of "pace" of every row
#   KEYS_TABLE_ARGS=list            lists the rows; "probe <set-up> <keys...>" tries keys at a
#                                   person's pace and shows the result after each
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_a11y_session "$1"
export E2E_DIR PROG_DIR CORVMAIN
export KEYS_TABLE_JOBS=${KEYS_TABLE_JOBS:-3}
# shellcheck disable=SC2086
/usr/bin/python3 "$(cd "$(dirname "$0")" && pwd)/keys_table.py" ${KEYS_TABLE_ARGS:-}
