# Fails when a window text lacks a finished translation: runs lupdate over the shell's
# sources (the list file SOURCES, one path a line) into a copy of each translation file
# (TS: the files, separated by "|"), and names every source text of the copy whose
# translation is missing or unfinished. In a file of the source language itself
# (folioweaver_zh_CN.ts: the Chinese of the program's own English texts) only texts
# written in English (ASCII) need a translation; the design's Chinese texts are their own.
# A new window text added without its translations fails here, before it can ship
# untranslated. Run by CTest (translations_complete); the fix is
#     cmake --build build --target update_translations
# and writing the translation of every entry marked unfinished in translations/.
cmake_minimum_required(VERSION 3.25)
foreach(var LUPDATE TS SOURCES WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckTranslations: ${var} is not set")
    endif()
endforeach()

string(REPLACE "|" ";" files "${TS}")
set(report "")
foreach(ts IN LISTS files)
    get_filename_component(name ${ts} NAME)
    set(copy ${WORK}/check-${name})
    file(COPY_FILE ${ts} ${copy})
    execute_process(
        COMMAND ${LUPDATE} @${SOURCES} -source-language zh_CN -no-obsolete -locations none
                -ts ${copy}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name} (${status}):\n${out}${err}")
    endif()

    file(READ ${copy} text)
    # Whether the file's language is the source language.
    string(REGEX MATCH "<TS [^>]*>" header "${text}")
    string(REGEX REPLACE "^.* language=\"([^\"]*)\".*$" "\\1" language "${header}")
    string(REGEX REPLACE "^.*sourcelanguage=\"([^\"]*)\".*$" "\\1" source_language "${header}")
    set(own_language FALSE)
    if(language STREQUAL source_language)
        set(own_language TRUE)
    endif()
    # A semicolon would split the list of matches: entities are turned back into
    # characters, and semicolons into commas.
    string(REPLACE "&amp;" "&" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\""
           unfinished "${text}")
    string(REGEX MATCHALL
           "<source>[^<]*</source>[ \t\r\n]*<translation>[ \t\r\n]*</translation>" empty
           "${text}")
    foreach(fault IN LISTS unfinished empty)
        string(REGEX REPLACE "^<source>([^<]*)</source>.*$" "\\1" source "${fault}")
        if(own_language AND NOT source MATCHES "^[ -~\t\r\n]*$")
            continue()
        endif()
        string(APPEND report "\n    ${name}: ${source}")
    endforeach()
endforeach()
if(report)
    message(FATAL_ERROR "window texts without a finished translation:${report}")
endif()
message(STATUS "every window text has its translations")
