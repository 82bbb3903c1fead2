/*
 * Fills a table of libcurl function pointers at run time. Get runs Load once; Load opens the
 * shared object, has Find look up one entry after another, then starts libcurl. The table may be
 * used only when Get returns non-null, since a failed load can leave it partly filled.
 */
#ifndef __EMSCRIPTEN__
#include "platform/net/CurlLibrary.h"

#include <SDL.h>

namespace {
// `Function` is deduced from the member passed as `out`, whose type comes from curl's own header,
// so the cast follows that declaration.
template <class Function>
bool Find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!out) error = SDL_GetError();
    return out != nullptr;
}

bool Load(CurlLibrary& c, std::string& error) {
    void* library = SDL_LoadObject("libcurl.so.4");
    if (!library) {
        error = SDL_GetError();
        return false;
    }
    // The && chain stops at the first missing name, so `error` holds the reason for that one.
    const bool found =
        Find(library, "curl_global_init", c.global_init, error) &&
        Find(library, "curl_easy_init", c.easy_init, error) &&
        Find(library, "curl_easy_setopt", c.easy_setopt, error) &&
        Find(library, "curl_easy_getinfo", c.easy_getinfo, error) &&
        Find(library, "curl_easy_cleanup", c.easy_cleanup, error) &&
        Find(library, "curl_easy_strerror", c.easy_strerror, error) &&
        Find(library, "curl_slist_append", c.slist_append, error) &&
        Find(library, "curl_slist_free_all", c.slist_free_all, error) &&
        Find(library, "curl_multi_init", c.multi_init, error) &&
        Find(library, "curl_multi_add_handle", c.multi_add_handle, error) &&
        Find(library, "curl_multi_remove_handle", c.multi_remove_handle, error) &&
        Find(library, "curl_multi_perform", c.multi_perform, error) &&
        Find(library, "curl_multi_poll", c.multi_poll, error) &&
        Find(library, "curl_multi_wakeup", c.multi_wakeup, error) &&
        Find(library, "curl_multi_info_read", c.multi_info_read, error) &&
        Find(library, "curl_multi_cleanup", c.multi_cleanup, error);
    if (!found) return false;
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl could not start";
        return false;
    }
    return true;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static std::string loadError;
    static CurlLibrary loaded;
    // Initialised once, even with several threads calling. A failure is kept too: later calls
    // return null with the same text and do not try again.
    static const bool ready = Load(loaded, loadError);
    if (!ready) error = loadError;
    return ready ? &loaded : nullptr;
}
#endif
