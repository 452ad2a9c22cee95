/*
 * Forwards keep-awake, full-screen and quit requests to the page's JavaScript; with no page set,
 * only quit has an effect, through its flag.
 */
#include "platform/web/web_app_runtime.h"

#include <emscripten/emscripten.h>

// The page's hooks (web/app.js hands them to the module as `page`).
EM_JS(void, kidney_page_keep_awake, (int on), {
    if (Module['page'])
        Module['page']['setKeepAwake'](!!on);
});
EM_JS(void, kidney_page_full_screen, (int on), {
    if (Module['page'])
        Module['page']['setFullScreen'](!!on);
});
EM_JS(void, kidney_page_quit, (), {
    if (Module['page'])
        Module['page']['quit']();
});

namespace reel {

void WebAppRuntime::setKeepAwake(bool keepAwake) {
    kidney_page_keep_awake(keepAwake ? 1 : 0);
}

void WebAppRuntime::setFullScreen(bool fullScreen) {
    kidney_page_full_screen(fullScreen ? 1 : 0);
}

void WebAppRuntime::quit() {
    if (m_quitRequested) {
        return;
    }
    // Set before the page is told, so a quit() from inside its hook returns at once and
    // quitRequested() already reads true.
    m_quitRequested = true;
    kidney_page_quit();
}

}  // namespace reel
