# Run at the end of an install: the folders on the way from the prefix to
# each installed file are opened to every user (chmod go+rx), as CMake
# creates them with the modes the umask leaves (0700 under umask 077),
# which would hide the game from everyone but the installer. Only bits are
# added, so a folder that was already open (Debian's /usr/local is 2775)
# keeps its mode.
set(amori_top "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(amori_folders)
foreach(amori_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(NOT amori_file MATCHES "^${amori_top}/" AND EXISTS "$ENV{DESTDIR}${amori_file}")
    set(amori_file "$ENV{DESTDIR}${amori_file}")
  endif()
  get_filename_component(amori_folder "${amori_file}" DIRECTORY)
  while(amori_folder MATCHES "^${amori_top}(/|$)")
    list(APPEND amori_folders "${amori_folder}")
    if(amori_folder STREQUAL amori_top)
      break()
    endif()
    get_filename_component(amori_folder "${amori_folder}" DIRECTORY)
  endwhile()
endforeach()
if(amori_folders)
  list(REMOVE_DUPLICATES amori_folders)
  execute_process(COMMAND chmod go+rx ${amori_folders} RESULT_VARIABLE amori_status)
  if(NOT amori_status EQUAL 0)
    message(FATAL_ERROR "chmod go+rx on the installed folders failed: ${amori_status}")
  endif()
endif()
