# Read by cpack (CPACK_PROJECT_CONFIG_FILE, cmake/Packaging.cmake): the Debian package's
# Depends gets the packages of the shared libraries that the program and its embedded
# modules link, as dpkg-shlibdeps names them for all of them at once.
#   FW_LINKED_FILES      the program and the modules' files
#   FW_SHLIBDEPS_FOLDER  a folder to run dpkg-shlibdeps in
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(FW_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
    # dpkg-shlibdeps wants a control file where it runs.
    file(REMOVE_RECURSE ${FW_SHLIBDEPS_FOLDER})
    file(MAKE_DIRECTORY ${FW_SHLIBDEPS_FOLDER}/debian)
    file(WRITE ${FW_SHLIBDEPS_FOLDER}/debian/control "")
    execute_process(COMMAND ${FW_DPKG_SHLIBDEPS} -O ${FW_LINKED_FILES}
                    WORKING_DIRECTORY ${FW_SHLIBDEPS_FOLDER}
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT output MATCHES "shlibs:Depends=([^\n]+)")
        message(FATAL_ERROR "dpkg-shlibdeps failed on ${FW_LINKED_FILES}:\n${errors}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
