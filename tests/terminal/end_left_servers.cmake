# Ends the tmux servers whose sockets are in FOLDER (left by a run of the terminal
# tests that was killed, for instance by its time-out), then empties the folder.
# Only this build tree's servers are there: other trees testing meanwhile keep theirs.
file(GLOB_RECURSE sockets "${FOLDER}/*")
foreach(socket IN LISTS sockets)
  execute_process(COMMAND tmux -S "${socket}" kill-server OUTPUT_QUIET ERROR_QUIET TIMEOUT 10)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../empty_folder.cmake)
