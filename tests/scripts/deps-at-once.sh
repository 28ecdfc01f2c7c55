#!/usr/bin/env bash
# scripts/deps.sh on a machine that lacks some packages, with the package
# manager stood in for (dpkg-query, apt-get and sudo on PATH: the real ones
# need root and the network), in the two situations where another program
# has it:
#   two runs at once (two checkouts set up together): both end well, the
#     second having waited for the first, whose packages it then finds;
#   another program holding the package manager for a while (the
#     administrator's installation, the daily updates): the run waits for
#     it, then installs.
# The stand-in apt-get works as the real one does: one at a time, refusing
# at once ("Could not get lock") unless told to wait for dpkg's lock
# (DPkg::Lock::Timeout), which "update" never waits for.
#
#   deps-at-once.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d /tmp/pharmacy-deps-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

cat > "$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
# dpkg-query -W -f='${Status}' PACKAGE: installed unless listed as missing.
package=${!#}
grep -qx "$package" "$STUB/missing" && exit 1
printf 'install ok installed'
EOF
cat > "$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
wait=0
args=()
while [[ $# -gt 0 ]]; do
  if [[ "$1" == -o ]]; then
    [[ "$2" == DPkg::Lock::Timeout=* ]] && wait=${2#*=}
    shift 2
  else
    args+=("$1")
    shift
  fi
done
verb=${args[0]}
[[ "$verb" == update ]] && wait=0
until mkdir "$STUB/lock" 2>/dev/null; do
  echo "$verb" >> "$STUB/refused"
  if ((wait <= 0)); then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4711 (apt-get)" >&2
    exit 100
  fi
  sleep 1
  wait=$((wait - 1))
done
trap 'rmdir "$STUB/lock"' EXIT
echo "$verb" >> "$STUB/calls"
sleep 2
if [[ "$verb" == install ]]; then
  for p in "${args[@]:1}"; do
    [[ "$p" == -* ]] || sed -i "/^$p\$/d" "$STUB/missing"
  done
fi
EOF
cat > "$work/bin/sudo" <<'EOF'
#!/usr/bin/env bash
exec "$@"
EOF
chmod +x "$work/bin/"*

failed=0
fail() {
  echo "FAIL ($case): $*"
  for f in "$STUB"/out*; do echo "--- $f"; cat "$f"; done
  failed=1
}
deps() { PATH="$work/bin:$PATH" PHARMACY_APT_WAIT=60 bash "$source_dir/scripts/deps.sh" --tests; }

for case in "two runs at once" "another program holds the package manager"; do
  export STUB="$work/$RANDOM"
  mkdir "$STUB"
  printf '%s\n' strace xvfb openbox > "$STUB/missing"
  : > "$STUB/calls"
  if [[ "$case" == "two runs at once" ]]; then
    deps > "$STUB/out1" 2>&1 & first=$!
    sleep 0.5
    deps > "$STUB/out2" 2>&1 & second=$!
    rc1=0 rc2=0
    wait "$first" || rc1=$?
    wait "$second" || rc2=$?
    [[ $rc1 == 0 && $rc2 == 0 ]] || fail "exit status $rc1 and $rc2"
    # The second found what the first installed, and installed nothing.
    [[ "$(sort "$STUB/calls" | tr '\n' ' ')" == "install update " ]] ||
      fail "the package manager was asked: $(tr '\n' ' ' < "$STUB/calls")"
  else
    # Held until the run has met it, and a moment longer.
    mkdir "$STUB/lock"
    deps > "$STUB/out1" 2>&1 & run=$!
    while [[ ! -s "$STUB/refused" ]] && kill -0 "$run" 2>/dev/null; do sleep 0.1; done
    sleep 2
    rmdir "$STUB/lock"
    rc=0
    wait "$run" || rc=$?
    [[ $rc == 0 ]] || fail "exit status $rc"
    grep -q "Waiting for the package manager" "$STUB/out1" || fail "not told that it waits"
  fi
  [[ ! -s "$STUB/missing" ]] || fail "still missing: $(tr '\n' ' ' < "$STUB/missing")"
  [[ $failed == 1 ]] || echo "ok: $case"
done
exit $failed
