# Every C++ file of the source tree as clang-format (.clang-format) writes it; each file that is
# not is named, and any fails. Test fixtures (tests/data) and the generated configuration headers
# of the browser's libraries (cmake/) are left alone.
#   cmake -DROOT=DIR [-DCLANG_FORMAT=PROGRAM] -P format.cmake

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=DIR [-DCLANG_FORMAT=PROGRAM] -P format.cmake")
endif()
if(NOT CLANG_FORMAT)
    find_program(CLANG_FORMAT clang-format)
endif()
if(NOT CLANG_FORMAT)
    message("no clang-format: skipped")
    return()
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(files)
foreach(folder runtime platform shell scenes hotspot activities app tools web tests bench fuzz)
    file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/tests/data/|/node_modules/")
    list(APPEND files ${found})
endforeach()
list(LENGTH files count)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE failed ERROR_VARIABLE report)
if(failed)
    string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${report}")
    set(unformatted)
    foreach(line ${lines})
        string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" file "${line}")
        file(RELATIVE_PATH file ${ROOT} ${file})
        list(APPEND unformatted ${file})
    endforeach()
    # clang-format reports every place in a file; each file is named once.
    list(REMOVE_DUPLICATES unformatted)
    foreach(file ${unformatted})
        message("${file}: not as clang-format writes it (clang-format -i ${file})")
    endforeach()
    message(FATAL_ERROR "${count} files checked: some are not formatted")
endif()
message("${count} files checked, all formatted")
