#!/usr/bin/env bash
# Runs the browser build's tests (web/test/*.test.js) in Debian's headless Chromium, driven by
# puppeteer-core from npm, against a server on 127.0.0.1 that the tests start and stop. Needs the
# page (./setup.sh --web) and the native game for the same races' reports (./setup.sh).
# Installs chromium (Debian's) and the tests' npm packages when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null && [ -z "${HIGHWAY_CHROMIUM:-}" ]; then
  echo "web/test: installing chromium"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
[ -f build-web/app/index.html ] || { echo "web/test: no page in build-web/app (run ./setup.sh --web)" >&2; exit 1; }
cd web/test
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
# One page at a time: each draws on the CPU (SwiftShader), and pages side by side would slow
# every one of them.
exec node --test --test-concurrency=1 --test-reporter=spec ./*.test.js
