# SPDX-License-Identifier: MIT
# Sourced by the desktop tests' scripts: waiting for what a desktop does in its own time.

# Far beyond what a loaded two-core machine needs: giving up means it is not going to happen.
patience_seconds=60

# wait_until WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds. Gives up after
# $patience_seconds with "gave up waiting for WHAT" on standard error and status 1.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + patience_seconds))
    until "$@"; do
        if ((SECONDS >= deadline)); then
            echo "gave up waiting for $what (${patience_seconds} s)" >&2
            return 1
        fi
        sleep 0.05
    done
}
