#include "runtime/svg/svg_document.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Text in pictures loads fontconfig, whose process-wide caches are kept until exit by design;
// tell the leak checker of sanitizer builds so (the hook is inert in other builds).
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace reel {

namespace {

std::atomic<uint64_t> g_nextId{1};

std::string takeMessage(GError* error, const char* fallback) {
    std::string message = error && error->message ? error->message : fallback;
    if (error) {
        g_error_free(error);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

// The shared documents, by their exact bytes (a key views the bytes its document holds).
struct SharedDocument {
    std::weak_ptr<const SvgDocument> document;
    uint64_t id = 0;
};
struct SharedDocuments {
    std::mutex mutex;
    std::unordered_map<std::string_view, SharedDocument> byBytes;
};

// Never destroyed: documents may outlive the statics at exit.
SharedDocuments& sharedDocuments() {
    static SharedDocuments* shared = new SharedDocuments;
    return *shared;
}

}  // namespace

struct SvgDocument::Drawing {
    explicit Drawing(RsvgHandle* h) : handle(h) {}
    ~Drawing() { g_object_unref(handle); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    RsvgHandle* handle;
    // Set when shared (see parseShared): the key of the shared documents. Only the text is kept,
    // not the picture read into the profile, which is as large again and not needed once parsed.
    std::optional<std::string> sharedText;
};

SvgDocument::SvgDocument(std::unique_ptr<Drawing> drawing, double width, double height)
    : m_drawing(std::move(drawing)), m_width(width), m_height(height), m_id(g_nextId++) {}

SvgDocument::~SvgDocument() {
    if (m_drawing->sharedText) {
        SharedDocuments& shared = sharedDocuments();
        std::lock_guard lock(shared.mutex);
        auto it = shared.byBytes.find(*m_drawing->sharedText);
        if (it != shared.byBytes.end() && it->second.id == m_id) {
            shared.byBytes.erase(it);
        }
    }
}

bool SvgDocument::decoded() const {
    return true;
}

bool SvgDocument::decodeFailed() const {
    return false;
}

int SvgDocument::pageHandle() const {
    return 0;
}

SvgParseResult SvgDocument::parseShared(const svg::PicturePtr& picture) {
    if (!picture) {
        return {nullptr, "the SVG file is empty"};
    }
    SharedDocuments& shared = sharedDocuments();
    auto held = [&]() -> SvgDocumentPtr {
        auto it = shared.byBytes.find(picture->text);
        return it != shared.byBytes.end() ? it->second.document.lock() : nullptr;
    };
    {
        std::lock_guard lock(shared.mutex);
        if (SvgDocumentPtr found = held()) {
            return {found, {}};
        }
    }
    SvgParseResult parsed = parse(picture);
    if (!parsed.document) {
        return parsed;
    }
    auto doc = std::const_pointer_cast<SvgDocument>(parsed.document);
    doc->m_drawing->sharedText = picture->text;
    std::lock_guard lock(shared.mutex);
    if (SvgDocumentPtr found = held()) {
        return {found, {}};  // parsed meanwhile elsewhere: that one is kept
    }
    // A document gone (or going) may still have its entry, whose key views its text.
    shared.byBytes.erase(picture->text);
    shared.byBytes.emplace(std::string_view(*doc->m_drawing->sharedText),
                           SharedDocument{doc, doc->id()});
    return {doc, {}};
}

SvgParseResult SvgDocument::parse(const svg::PicturePtr& picture) {
    if (!picture || picture->text.empty()) {
        return {nullptr, "the SVG file is empty"};
    }
    const std::string& bytes = picture->text;
    GError* error = nullptr;
    // No base file is set, so the picture cannot pull in other files by reference.
    RsvgHandle* handle = rsvg_handle_new_from_data(
        static_cast<const guint8*>(static_cast<const void*>(bytes.data())), bytes.size(), &error);
    if (!handle) {
        return {nullptr, "not a readable SVG: " + takeMessage(error, "parse error")};
    }
    // From here on the document owns the handle, success or not.
    double width = 0, height = 0;
    bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
    if (!sized) {
        // Relative width and height (or none, meaning 100%): the viewBox gives the proportions.
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        if (hasViewBox) {
            sized = true;
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    std::shared_ptr<SvgDocument> doc(
        new SvgDocument(std::make_unique<Drawing>(handle), width, height));
    if (std::string fault = declaredSizeFault(sized, width, height); !fault.empty()) {
        return {nullptr, fault};
    }
    return {doc, {}};
}

std::string SvgDocument::render(cairo_t* cr, double width, double height) const {
    std::lock_guard lock(m_mutex);
    RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(m_drawing->handle, cr, &viewport, &error)) {
        return takeMessage(error, "drawing failed");
    }
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        return cairo_status_to_string(cairo_status(cr));
    }
    return {};
}

}  // namespace reel
