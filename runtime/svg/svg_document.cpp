#include "runtime/svg/svg_document.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <atomic>
#include <cmath>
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

// The trial drawing at load time fits the picture into this many pixels a side: enough to run
// every element once, small enough to cost nothing in memory.
constexpr int kTrialSide = 32;

// The scale of the trial drawing: the same for every picture up to kTrialSide * 32 units a side
// (a stage's pictures), else the power of two below the fitting scale. Text is drawn with fonts
// scaled for each scale; one scale lets a picture's text reuse the fonts scaled for the text of
// the pictures before it, which costs far less than scaling them anew for every picture.
double trialScale(double width, double height) {
    const double fit = std::exp2(std::floor(std::log2(kTrialSide / std::fmax(width, height))));
    return std::fmin(fit, 1.0 / 32);
}

// Whether the SVG's text may refer to other elements or to files: an href, a url (in any
// case), or a character reference, entity or CSS escape that could spell either. The faults that
// show only when a picture is drawn (references broken or in a loop, too many instances) all
// come from following references; a picture that has none cannot have them.
bool mayRefer(std::string_view text) {
    if (text.find("href") != std::string_view::npos ||
        text.find_first_of("&\\") != std::string_view::npos) {
        return true;
    }
    for (size_t at = text.find_first_of("uU"); at != std::string_view::npos;
         at = text.find_first_of("uU", at + 1)) {
        if (at + 3 <= text.size() && (text[at + 1] | 0x20) == 'r' && (text[at + 2] | 0x20) == 'l') {
            return true;
        }
    }
    return false;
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
    std::atomic<bool> drawnWell{false};
    bool refers = true;  // whether its text may refer to anything (see drawFault)
    std::shared_ptr<const std::string> source;  // set when shared (see parseShared)
};

SvgDocument::SvgDocument(std::unique_ptr<Drawing> drawing, double width, double height)
    : m_drawing(std::move(drawing)), m_width(width), m_height(height), m_id(g_nextId++) {}

SvgDocument::~SvgDocument() {
    if (m_drawing->source) {
        SharedDocuments& shared = sharedDocuments();
        std::lock_guard lock(shared.mutex);
        auto it = shared.byBytes.find(*m_drawing->source);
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

SvgParseResult SvgDocument::parseShared(const std::shared_ptr<const std::string>& bytes,
                                        SvgTrial trial) {
    if (!bytes) {
        return parse({}, trial);
    }
    SharedDocuments& shared = sharedDocuments();
    auto held = [&]() -> SvgDocumentPtr {
        auto it = shared.byBytes.find(*bytes);
        return it != shared.byBytes.end() ? it->second.document.lock() : nullptr;
    };
    SvgDocumentPtr found;
    {
        std::lock_guard lock(shared.mutex);
        found = held();
    }
    if (!found) {
        SvgParseResult parsed = parse(*bytes, SvgTrial::Later);
        if (!parsed.document) {
            return parsed;
        }
        auto doc = std::const_pointer_cast<SvgDocument>(parsed.document);
        doc->m_drawing->source = bytes;
        std::lock_guard lock(shared.mutex);
        found = held();  // parsed meanwhile elsewhere: that one is kept
        if (!found) {
            // A document gone (or going) may still have its entry, whose key views its bytes.
            shared.byBytes.erase(*bytes);
            shared.byBytes.emplace(std::string_view(*doc->m_drawing->source),
                                   SharedDocument{doc, doc->id()});
            found = doc;
        }
    }
    if (trial == SvgTrial::Now) {
        if (std::string fault = found->drawFault(); !fault.empty()) {
            return {nullptr, fault};
        }
    }
    return {found, {}};
}

SvgParseResult SvgDocument::parse(const std::string& bytes, SvgTrial trial) {
    if (bytes.empty()) {
        return {nullptr, "the SVG file is empty"};
    }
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
    doc->m_drawing->refers = mayRefer(bytes);
    if (std::string fault = declaredSizeFault(sized, width, height); !fault.empty()) {
        return {nullptr, fault};
    }
    if (trial == SvgTrial::Now) {
        if (std::string fault = doc->drawFault(); !fault.empty()) {
            return {nullptr, fault};
        }
    }
    return {doc, {}};
}

std::string SvgDocument::drawFault() const {
    if (m_drawing->drawnWell || !m_drawing->refers) {
        return {};
    }
    // Drawn once, small, so that such faults fail the load instead of a frame.
    const double scale = trialScale(m_width, m_height);
    cairo_surface_t* trial =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTrialSide, kTrialSide);
    cairo_t* cr = cairo_create(trial);
    std::string drawError = render(cr, m_width * scale, m_height * scale);
    cairo_destroy(cr);
    cairo_surface_destroy(trial);
    if (!drawError.empty()) {
        return "the SVG cannot be drawn: " + drawError;
    }
    return {};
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
    m_drawing->drawnWell = true;
    return {};
}

}  // namespace reel
