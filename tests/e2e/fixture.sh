#!/usr/bin/env bash
# The e2e cases' fixtures:
#   fixture.sh start     the e2e Wine prefix, display and a warm wineserver
#   fixture.sh stop      ends them
#   fixture.sh payload   the demo payload and its tree, and the small
#                        payloads of the installer tests (good, wrongpass,
#                        corrupt, unsafe), made again only when their
#                        makers changed
set -euo pipefail
. "$(dirname "$0")/lib.sh"

case ${1:-} in
  start) e2e_start ;;
  stop) e2e_stop ;;
  payload)
    demo=$e2e_state/demo
    if [ ! -f "$demo/Program.zvr" ] || [ "$e2e_root/tools/demo-payload" -nt "$demo/Program.zvr" ] ||
      [ ! -d "$demo/tree/RavuzaZO" ]; then
      e2e_say "making the demo payload"
      "$e2e_root/tools/demo-payload" "$demo/Program.zvr.new" "$demo/tree"
      mv "$demo/Program.zvr.new" "$demo/Program.zvr"
    fi
    # The failure cases' payloads are the installer tests' own.
    small=$e2e_state/payloads
    maker=$e2e_root/tests/app/fixtures/payloads.sh
    if [ ! -f "$small/.done" ] || [ "$maker" -nt "$small/.done" ]; then
      bash "$maker" "$small"
      touch "$small/.done"
    fi
    ;;
  *)
    echo "usage: fixture.sh start|stop|payload" >&2
    exit 2
    ;;
esac
