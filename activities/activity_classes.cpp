/*
 * Ties the movies' class names, prefixed with their scene, to the C++ classes that give those
 * clips their behaviour.
 */
#include "activities/activity_classes.h"

#include <memory>
#include <string>

#include "activities/colouring_page.h"
#include "activities/intensive_care_visit.h"
#include "activities/question_clips_page.h"
#include "runtime/core/class_registry.h"

namespace kidney {

void registerActivityClasses(reel::ClassRegistry& classes) {
    classes.define<film_besog_intensiv_1>("intensivafd1::film_besog_intensiv_1");

    classes.define<farve1_1>("renografi_farve::farve1_1");
    classes.define<visker_41>("renografi_farve::visker_41");

    classes.define<film_lunge_sp_1>("renografi_sp::film_lunge_sp_1");
    for (const QuestionClipClass& q : kQuestionClipClasses) {
        // One C++ class serves four movie classes; each factory holds its own copy of the end
        // frame, so sp_knap3_mc_5 becomes sp_knap_mc(97).
        int end = q.endFrame;
        classes.define(std::string("renografi_sp::") + q.className,
                       [end] { return std::make_shared<sp_knap_mc>(end); });
    }
    classes.define<printknap_12>("renografi_sp::printknap_12");
}

}  // namespace kidney
