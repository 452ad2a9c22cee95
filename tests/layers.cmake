# The include lines of the source tree against its layers. Inside runtime/, each folder is a
# layer of its own, bottom to top: movie/ and sound/; svg/ (pictures); load/; the stage, core/
# and display/ (one pair, which include each other); render/. Above it, platform/ includes only
# runtime/ and itself; scenes/ hotspot/ activities/ never the shell; the programs (app/, tools/,
# web/) and bench/ and fuzz/ only what the table says. Each crossing is one line naming the
# file, the line and the header; any crossing fails.
#   cmake -DROOT=DIR -P layers.cmake

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=DIR -P layers.cmake")
endif()

# layer: the layers its files may include from (their own among them); `runtime` stands for
# every layer of the runtime.
set(RUNTIME_BELOW_THE_STAGE runtime/movie runtime/sound runtime/svg runtime/load)
set(ALLOWED_runtime/movie runtime/movie)
set(ALLOWED_runtime/sound runtime/sound)
set(ALLOWED_runtime/svg runtime/movie runtime/svg)
set(ALLOWED_runtime/load ${RUNTIME_BELOW_THE_STAGE})
set(ALLOWED_runtime/core ${RUNTIME_BELOW_THE_STAGE} runtime/core runtime/display)
set(ALLOWED_runtime/display ${ALLOWED_runtime/core})
set(ALLOWED_runtime/render runtime)
set(ALLOWED_platform runtime platform)
set(ALLOWED_scenes runtime platform scenes)
set(ALLOWED_hotspot runtime platform scenes hotspot)
set(ALLOWED_activities runtime platform scenes activities)
set(ALLOWED_shell runtime platform scenes hotspot activities shell)
set(APP_LAYERS runtime platform scenes hotspot activities shell)
set(ALLOWED_app ${APP_LAYERS} app)
set(ALLOWED_tools ${APP_LAYERS} app tools)  # app/: its headless twin, HeadlessApp
set(ALLOWED_web ${APP_LAYERS} tools web)
set(ALLOWED_bench ${APP_LAYERS} app tools tests bench)
set(ALLOWED_fuzz runtime tests fuzz)
set(CHECKED runtime platform scenes hotspot activities shell app tools web bench fuzz)

# The layer `path` (a file, or a header as included) lies in: its top folder, or for the
# runtime its top two; empty for a header beside the including file.
function(layer_of path out)
    string(REGEX MATCH "^runtime/[^/]+/" layer "${path}")
    if(NOT layer)
        string(REGEX MATCH "^[^/]+/" layer "${path}")
    endif()
    string(REGEX REPLACE "/$" "" layer "${layer}")
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(crossings 0)
foreach(top ${CHECKED})
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp)
    foreach(file ${files})
        layer_of("${file}" layer)
        if(NOT DEFINED ALLOWED_${layer})
            message("${file}: ${layer}/ is not a layer of the runtime")
            math(EXPR crossings "${crossings} + 1")
            continue()
        endif()
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            layer_of("${header}" target)
            if(NOT target)
                continue()  # a header beside the file
            endif()
            string(REGEX REPLACE "/.*" "" targetTop "${target}")
            list(FIND ALLOWED_${layer} ${target} found)
            if(found EQUAL -1 AND targetTop STREQUAL "runtime")
                list(FIND ALLOWED_${layer} runtime found)
            endif()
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
