#!/bin/sh
echo "Word Trainer (demo stand-in)"
echo "Running in: $(pwd)"
echo "Lesson: table = Tisch = table ... well done."
echo "Word Trainer has finished."
