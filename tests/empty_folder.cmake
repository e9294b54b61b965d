# Empties FOLDER (and makes it when missing). A folder left without write permission
# by a killed test is opened up first, so that it can go too.
if(EXISTS "${FOLDER}")
  execute_process(COMMAND chmod -R u+rwx "${FOLDER}" OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
