# The walks of an ARM build, where the app reports "ARM" by itself: there it quits when the back
# key is pressed or it is sent to the background. Each walk goes somewhere, ends the app one of
# the two ways, then checks that it has quit (the stage as it was left, nothing sounding). The
# output of walk NAME is compared with arm_NAME.expected beside this file (REEL_RECORD=1 writes
# it). All run with --events.
#
# A row: NAME | more kidney-run flags | back or deactivate | the steps before, one a comma,
# each a runner command, or "topic N" (from the title into topic N), or "scenes K" (K scenes of
# the open topic stepped through with the arrow, 2 s of each heard).
set(ARM_WALKS
    "title_back         |                 | back       | tick 24, sounds"
    "title_deactivate   |                 | deactivate | tick 24"
    "menu_back          |                 | back       | tick, tap start_btn, tick 180, tap btn3, tick 12, sounds"
    "menu_deactivate    |                 | deactivate | tick, tap start_btn, tick 12, sounds"
    "info_back          |                 | back       | tick, tap start_btn, tick 12, tap info_btn, tick 12"
    "loading_back       | --load-ticks 6  | back       | tick, tap start_btn, tap btn2, tap btn2, tick 10, tap rightBtn, tick 2"
    "loading_deactivate | --load-ticks 6  | deactivate | tick, tap start_btn, tap btn7, tap btn7, tick 2"
    "topic1_back        |                 | back       | topic 1, scenes 3, tick 1112, tap fimme_knap, tick 12, state film, sounds"
    "topic2_back        |                 | back       | topic 2, scenes 5, tick 252, tap sygep_knap, tick 12, state film, sounds"
    "topic3_back        |                 | back       | topic 3, scenes 3, tick 846, tap bold_knap, tick 12, state film, sounds"
    "topic4_back        |                 | back       | topic 4, scenes 5, tap vaeg1, tick 12, state vaeg1, sounds"
    "topic5_back        |                 | back       | topic 5, scenes 3, tick 877, tap plakat_knap, tick 12, state film, sounds"
    "topic6_back        |                 | back       | topic 6, scenes 1, tick 327, tap knap2, tap knap2, tick 12, state personale, sounds"
    "topic7_back        |                 | back       | topic 7, scenes 9, tick 604, tap sygep_knap, tick 12, state film, sounds"
    "topic1_deactivate  |                 | deactivate | topic 1, scenes 2, state film"
    "topic2_deactivate  |                 | deactivate | topic 2, scenes 3, state film"
    "topic3_deactivate  |                 | deactivate | topic 3, scenes 2, state film"
    "topic4_deactivate  |                 | deactivate | topic 4, scenes 3, state film"
    "topic5_deactivate  |                 | deactivate | topic 5, scenes 2, state film"
    "topic6_deactivate  |                 | deactivate | topic 6, scenes 1"
    "topic7_deactivate  |                 | deactivate | topic 7, scenes 5, state film"
)

# Writes each walk's script into DIR as arm_NAME.txt; OUT: the scripts.
function(write_arm_walks dir out)
    set(scripts)
    foreach(row ${ARM_WALKS})
        string(REPLACE "|" ";" fields "${row}")
        list(GET fields 0 name)
        list(GET fields 1 flags)
        list(GET fields 2 ending)
        list(GET fields 3 steps)
        string(STRIP "${name}" name)
        string(STRIP "${flags}" flags)
        string(STRIP "${ending}" ending)
        string(REPLACE "," ";" steps "${steps}")
        string(STRIP "#! --events ${flags}" text)
        string(APPEND text "\n")
        foreach(step ${steps})
            string(STRIP "${step}" step)
            if(step MATCHES "^topic ([0-9]+)$")
                string(APPEND text "tick\ntap start_btn\ntap btn${CMAKE_MATCH_1}\n"
                                   "tap btn${CMAKE_MATCH_1}\n")
            elseif(step MATCHES "^scenes ([0-9]+)$")
                foreach(scene RANGE 1 ${CMAKE_MATCH_1})
                    if(scene GREATER 1)
                        string(APPEND text "tap rightBtn\n")
                    endif()
                    string(APPEND text "tick 48\nsounds\n")
                endforeach()
            else()
                string(APPEND text "${step}\n")
            endif()
        endforeach()
        if(ending STREQUAL "back")
            string(APPEND text "key back\n")
        else()
            string(APPEND text "deactivate\n")
        endif()
        string(APPEND text "tick 24\nstate target\nsounds\n")
        file(WRITE ${dir}/arm_${name}.txt "${text}")
        list(APPEND scripts ${dir}/arm_${name}.txt)
    endforeach()
    set(${out} ${scripts} PARENT_SCOPE)
endfunction()
