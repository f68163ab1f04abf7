# Run by CPack for each generator of the Windows build, before it packs the staged files
# (CPACK_PRE_BUILD_SCRIPTS) and after (CPACK_POST_BUILD_SCRIPTS), so that the packages do not
# depend on the order in which the file system lists the staged files, nor on the builder's
# time zone, user or clock:
# - before the installer: the uninstaller's list of what to remove, in sorted order
#   (uninstall-files.nsh beside CPack's script, which NSIS.template.in includes); makensis
#   itself takes the files of a folder in sorted order;
# - after the zip: its entries sorted by name, every date the release's, no owner, by
#   strip-nondeterminism (CPack would keep the listing's order, the owner's ids, and the
#   local time of the date).
if(CPACK_GENERATOR STREQUAL "NSIS" AND NOT CPACK_PACKAGE_FILES)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
         "${CPACK_TEMPORARY_DIRECTORY}/*")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
         "${CPACK_TEMPORARY_DIRECTORY}/*")
    set(folders ${entries})
    if(files)
        list(REMOVE_ITEM folders ${files})
    endif()
    # GLOB sorts byte by byte; a folder goes after everything in it.
    list(SORT files)
    list(SORT folders ORDER DESCENDING)
    set(text "")
    foreach(file ${files})
        string(REPLACE "/" "\\" file "${file}")
        string(APPEND text "  Delete \"$INSTDIR\\${file}\"\n")
    endforeach()
    foreach(folder ${folders})
        string(REPLACE "/" "\\" folder "${folder}")
        string(APPEND text "  RMDir \"$INSTDIR\\${folder}\"\n")
    endforeach()
    file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/uninstall-files.nsh" "${text}")
elseif(CPACK_GENERATOR STREQUAL "ZIP" AND CPACK_PACKAGE_FILES)
    set(epoch "${CPACK_QUORVEL_SOURCE_DATE_EPOCH}")
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    foreach(zip ${CPACK_PACKAGE_FILES})
        execute_process(COMMAND strip-nondeterminism --type zip --timestamp ${epoch} ${zip}
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
