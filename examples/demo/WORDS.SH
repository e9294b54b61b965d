#!/bin/sh
echo "Word Trainer (demo stand-in)"
echo "Running in: $(pwd)"
echo "Lesson 1: table = Tisch ... well done."
echo "Word Trainer has finished."
