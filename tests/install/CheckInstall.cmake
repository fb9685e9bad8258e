# Installs the build into a scratch prefix and checks that the installed game is whole
# and runs from there on its installed data (not the source tree's).
# Called by ctest with -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
    bin/flume
    bin/flume-window
    share/flume-rider/data/economy.json
    share/flume-rider/data/tracks.json
    share/applications/${APP_ID}.desktop
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/metainfo/${APP_ID}.metainfo.xml)
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the desktop entry does not validate: ${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the AppStream metadata does not validate: ${out}")
  endif()
endif()

# The installed game, with no hint where its data is.
set(user ${PREFIX}/user-folder)
file(MAKE_DIRECTORY ${user})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FLUME_CONTENT_DIR FLUME_DATA_DIR=${user}
                        ${PREFIX}/bin/flume --headless --frames 3
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${err}")
endif()
file(READ ${user}/flume.log log)
file(REAL_PATH ${PREFIX}/share/flume-rider/data data)
string(FIND "${log}" "Designer data from ${data}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its installed data:\n${log}")
endif()
