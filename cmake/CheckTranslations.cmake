# Fails when a window text has no finished English translation: runs lupdate over the
# shell's sources (the list file SOURCES, one path a line) into a copy of the translation
# file TS, and names every source text of the copy whose translation is missing or
# unfinished. A new window text added without its English fails here, before it can ship
# untranslated. Run by CTest (translations_complete); the fix is
#     cmake --build build --target update_translations
# and writing the English of every entry marked unfinished in translations/.
cmake_minimum_required(VERSION 3.25)
foreach(var LUPDATE TS SOURCES WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckTranslations: ${var} is not set")
    endif()
endforeach()

set(copy ${WORK}/translations-check.ts)
file(COPY_FILE ${TS} ${copy})
execute_process(
    COMMAND ${LUPDATE} @${SOURCES} -source-language zh_CN -no-obsolete -locations none
            -ts ${copy}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}):\n${out}${err}")
endif()

file(READ ${copy} text)
# A semicolon would split the list of matches: entities are turned back into characters.
string(REPLACE "&amp;" "&" text "${text}")
string(REPLACE ";" "," text "${text}")
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\""
       unfinished "${text}")
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation>[ \t\r\n]*</translation>"
       empty "${text}")
set(faults ${unfinished} ${empty})
list(LENGTH faults count)
if(count GREATER 0)
    set(names "")
    foreach(fault IN LISTS faults)
        string(REGEX REPLACE "^<source>([^<]*)</source>.*$" "\\1" name "${fault}")
        string(APPEND names "\n    ${name}")
    endforeach()
    message(FATAL_ERROR "${count} window text(s) without a finished English translation in "
                        "${TS}:${names}")
endif()
message(STATUS "every window text has its English translation")
