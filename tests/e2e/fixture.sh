#!/usr/bin/env bash
# The e2e cases' fixtures:
#   fixture.sh start     the e2e Wine prefix, display and a warm wineserver
#   fixture.sh stop      ends them
#   fixture.sh payload   the demo payload and its tree, a long one of many
#                        small entries for acting during the step, the small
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
    # The cases that act during the step need one that lasts seconds even in
    # the shipping program: thousands of small entries, each a file created
    # under Wine, where the demo payload's step is over in about a second.
    long=$e2e_state/long
    if [ ! -f "$long/Program.zvr" ] || [ "$e2e_root/tests/e2e/fixture.sh" -nt "$long/Program.zvr" ]; then
      e2e_say "making the long payload"
      rm -rf "$long" && mkdir -p "$long/tree/RavuzaZO"
      python3 - "$long/tree/RavuzaZO" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(120):
    folder = os.path.join(root, f"Veri {d:02d}")
    os.makedirs(folder)
    for f in range(100):
        with open(os.path.join(folder, f"kayıt {f:03d}.txt"), "w", encoding="utf-8") as out:
            out.write(f"hasta {d} {f}\n" * (1 + f % 7))
with open(os.path.join(root, "RAVUZAZO.exe"), "wb") as out:
    out.write(b"MZ" + bytes(1022))
PY
      (cd "$long/tree" && zip -q -r -P '!!ro!!64' ../Program.zvr.new RavuzaZO)
      mv "$long/Program.zvr.new" "$long/Program.zvr"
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
