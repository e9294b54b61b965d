#!/bin/sh
echo "Ledger (demo stand-in)"
echo "Running in: $(pwd)"
echo "Balance for this year: 0.00"
echo "Ledger has finished."
