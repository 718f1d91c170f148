#!/usr/bin/env bash
# The large round of single-byte corruptions: up to BYTES changed bytes in each region of two
# written images (default 4000), each checked against the sources. Needs the build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
IMAGEGEN_SWEEP_BYTES="${1:-4000}" timeout 3600 build/tests/core_tests \
  --gtest_filter='CorruptionSweep.*'
