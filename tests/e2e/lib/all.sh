# shellcheck shell=bash
# Shared steps of the end-to-end runs, one file per concern. A scenario
# script starts with
#   source "$(dirname "$0")/lib/all.sh"
#   e2e_init "$@"          # <program> <resources dir> [variant]
# and ends with e2e_pass.
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=run.sh
source "$here/run.sh"
# shellcheck source=world.sh
source "$here/world.sh"
# shellcheck source=files.sh
source "$here/files.sh"
# shellcheck source=program.sh
source "$here/program.sh"
# shellcheck source=window.sh
source "$here/window.sh"
unset here
