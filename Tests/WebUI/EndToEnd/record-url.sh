#!/bin/sh
# Stands in for the system's URL opener: records each URL the editor opens outside, one a line.
printf '%s\n' "$1" >> "$ORLIX_E2E_OPENED_URLS"
