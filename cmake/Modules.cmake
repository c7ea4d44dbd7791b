# fw_add_module(TARGET FOLDER [ONLY FILE...] [EXCLUDE FILE...] [FROM_PROGRAM TARGET...]
#               DEPS ...): a static library of every .cpp below src/FOLDER (ONLY: of these
# files of the folder alone; EXCLUDE: of all but these). A folder with no sources yet
# becomes an INTERFACE library, so that later layers can name it before it has code.
#
# FROM_PROGRAM names plain layers that the library uses but that an embedded module takes
# from the executable (cmake/EmbeddedModules.cmake): they are linked like DEPS into
# everything but an embedded module, which finds them in the program at run time. Such a
# library is meant for a module, so it is built as position-independent code.
set(FW_ALL_MODULES "")
function(fw_add_module target folder)
    cmake_parse_arguments(ARG "" "" "ONLY;EXCLUDE;FROM_PROGRAM;DEPS" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
    if(ARG_ONLY)
        list(TRANSFORM ARG_ONLY PREPEND ${dir}/ OUTPUT_VARIABLE sources)
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.qrc)
        foreach(file ${ARG_EXCLUDE})
            list(REMOVE_ITEM sources ${dir}/${file})
        endforeach()
    endif()
    set(deps ${ARG_DEPS})
    foreach(layer ${ARG_FROM_PROGRAM})
        list(APPEND deps "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:FW_EMBEDDED_MODULE>>>:${layer}>")
    endforeach()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${deps})
        if(ARG_FROM_PROGRAM)
            set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        endif()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${deps})
    endif()
    set(FW_ALL_MODULES ${FW_ALL_MODULES} ${target} PARENT_SCOPE)
endfunction()

# fw_add_test_suite(TARGET FOLDER [ENGINE] DEPS ...): one GoogleTest binary of every .cpp
# below tests/FOLDER, registered with CTest and labelled FOLDER (FOLDER-engine for a suite
# whose tests start the browser engine: the sanitizer run treats those apart). Tests find
# the repository (and so tests/data) and the program through compile definitions. A suite
# registered for a folder without test sources stops the configure: a missing test must
# never pass unnoticed.
function(fw_add_test_suite target folder)
    cmake_parse_arguments(ARG "ENGINE" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "test suite ${target}: no test sources below tests/${folder}")
    endif()
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        FW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        FW_PROGRAM="$<TARGET_FILE:folioweaver>")
    add_dependencies(${target} folioweaver)
    # Windows are tested without a screen, and the browser engine run as root needs its
    # sandbox off. A two-entry ENVIRONMENT property does not survive gtest_discover_tests
    # (it splits the list), so every test command is started through env instead.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
        "env;QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox")
    # One label: a list would be split like the environment above.
    set(label ${folder})
    if(ARG_ENGINE)
        set(label ${folder}-engine)
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label})
endfunction()
