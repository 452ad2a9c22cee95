# The include lines of the source tree against its layers: runtime/ includes nothing outside
# itself, platform/ only runtime/ and platform/, scenes/ hotspot/ activities/ never the shell.
# Each crossing is one line naming the file, the line and the header; any crossing fails.
#   cmake -DROOT=DIR -P layers.cmake

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=DIR -P layers.cmake")
endif()

# folder: the folders its files may include from (their own among them).
set(ALLOWED_runtime runtime)
set(ALLOWED_platform runtime platform)
set(ALLOWED_scenes runtime platform scenes)
set(ALLOWED_hotspot runtime platform scenes hotspot)
set(ALLOWED_activities runtime platform scenes activities)
set(ALLOWED_shell runtime platform scenes hotspot activities shell)

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(crossings 0)
foreach(layer runtime platform scenes hotspot activities shell)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            string(REGEX MATCH "^[^/]+/" top "${header}")
            if(NOT top)
                continue()  # a header beside the file
            endif()
            string(REGEX REPLACE "/$" "" top "${top}")
            list(FIND ALLOWED_${layer} ${top} found)
            if(found EQUAL -1)
                string(REPLACE ";" ", " allowed "${ALLOWED_${layer}}")
                message("${file}: includes \"${header}\"; ${layer}/ includes only ${allowed}")
                math(EXPR crossings "${crossings} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(crossings GREATER 0)
    message(FATAL_ERROR "${crossings} include(s) across a layer line")
endif()
message("no include crosses a layer line")
