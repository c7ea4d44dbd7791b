# Run after the program links (cmake/EmbeddedModules.cmake): what each embedded module
# takes from the program must be there, and no plain layer may lie in a module as well.
#   -DPROGRAM=the executable -DMODULES=module|module... -DNM=nm
# Fails the build with the names when
#  - a module needs a symbol of namespace fw that the program does not export (loading the
#    module would fail at run time), or
#  - a module defines a function or object of namespace fw (not a template's or inline
#    function's copy) that the program defines too: a plain layer linked into the module, a second copy of
#    its code and state.

# Symbol names of FILE's dynamic symbol table, one list per kind (defined strongly,
# defined weakly or as a unique object, undefined), mangled.
function(dynamic_symbols file prefix)
    execute_process(COMMAND ${NM} -D --format=posix ${file} OUTPUT_VARIABLE out
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} -D ${file} failed")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    set(strong "")
    set(weak "")
    set(undefined "")
    foreach(line ${lines})
        if(line MATCHES "^([^ ]+) ([A-Za-z]) ")
            set(name ${CMAKE_MATCH_1})
            set(kind ${CMAKE_MATCH_2})
            if(kind STREQUAL "U")
                list(APPEND undefined ${name})
            elseif(kind MATCHES "^[VWuvw]$")
                list(APPEND weak ${name})
            else()
                list(APPEND strong ${name})
            endif()
        endif()
    endforeach()
    set(${prefix}_strong ${strong} PARENT_SCOPE)
    set(${prefix}_weak ${weak} PARENT_SCOPE)
    set(${prefix}_undefined ${undefined} PARENT_SCOPE)
endfunction()

# Mangled names of namespace fw: the encodings of "fw::" in a nested or qualified name.
set(fw_name "(^|[^0-9])2fw[0-9A-Z]")

dynamic_symbols(${PROGRAM} program)
# Looked up as variables: a list search per name would take seconds.
foreach(name ${program_strong})
    set("strong:${name}" 1)
    set("defined:${name}" 1)
endforeach()
foreach(name ${program_weak})
    set("defined:${name}" 1)
endforeach()
string(REPLACE "|" ";" modules "${MODULES}")
set(faults "")
foreach(module ${modules})
    dynamic_symbols(${module} module)
    foreach(name ${module_undefined})
        if(name MATCHES "^_Z" AND name MATCHES "${fw_name}" AND NOT DEFINED "defined:${name}")
            string(APPEND faults "  ${module} needs ${name}, which the program does not export\n")
        endif()
    endforeach()
    foreach(name ${module_strong})
        if(name MATCHES "${fw_name}" AND DEFINED "strong:${name}")
            string(APPEND faults "  ${module} defines ${name}, which the program defines too\n")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Embedded modules and the program do not fit:\n${faults}")
endif()
