#!/bin/sh
echo "Star Chart 1.2 (demo stand-in)"
echo "Running in: $(pwd)"
echo "Files here:"
ls -A
echo "Star Chart has finished."
