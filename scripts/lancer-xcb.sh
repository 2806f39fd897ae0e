#!/bin/sh
# Runs a test program on the xcb platform (under Xvfb). The system's X keyboard library reads a string past its end
# as the platform starts, which AddressSanitizer's strict string checks flag before any code of ours runs: that one
# check is relaxed here, for this program only.
# The desktop bus library keeps a buffer until exit, which LeakSanitizer reports.
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$(dirname "$0")/fuites-bibliotheques.supp"
export QT_QPA_PLATFORM=xcb
exec "$@"
