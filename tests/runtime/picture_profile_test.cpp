// The picture profile and what drawing a picture costs: what an editor's export brings is
// accepted and written out without what cannot be drawn; what is outside the profile is one
// fault at its place; and what drawing costs grows with what is drawn, where, and how large.

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "runtime/movie/movie_limits.h"
#include "runtime/svg/movie_pictures.h"
#include "runtime/svg/svg_cost.h"
#include "runtime/svg/svg_profile.h"
#include "tests/runtime/movie_builder.h"

namespace reel::svg {
namespace {

std::string svg(const std::string& body, const std::string& attributes = "",
                const std::string& before = "") {
    return before + "<svg xmlns='http://www.w3.org/2000/svg' " + attributes +
           " viewBox='0 0 100 100'>" + body + "</svg>";
}

// Zero or fewer times gives an empty string. The text is joined without a separator, so path
// commands passed in must bring their own space or start with a letter.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Compresses the whole text in one call, which works because the output buffer is sized for the
// worst case beforehand and cut to the real length afterwards.
std::string gzip(const std::string& text) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib framing.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound depends on the settings given to deflateInit2, so it has to come after it. A
    // buffer of this size lets the single Z_FINISH call below complete without a loop.
    std::string out(deflateBound(&stream, text.size()), '\0');
    // zlib declares next_in without const unless built to do otherwise, hence the const_cast;
    // deflate only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // total_out is the number of bytes really written; without the resize the result would end in
    // the unused zero bytes of the buffer.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A PNG's signature and header chunk, enough for its size to be read.
std::string pngHead(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length is passed because the literal holds zero bytes, at which a plain C string would
    // end. The chunk length 0x0d is 13: four bytes each for width and height, and the five added
    // last.
    png += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the most significant byte first, so the shift runs from 24 down to
    // 0: 4096 becomes 00 10 00 in its last three bytes after a leading 00.
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    // Eight bits per channel, colour type 6 (RGB with alpha), then the standard compression and
    // filter methods and no interlacing. The chunk's checksum and the pixel data do not follow.
    png += std::string("\x08\x06\0\0\0", 5);
    return png;
}

// Takes three bytes at a time as a 24-bit block and writes it as four 6-bit digits, padding the
// last block with '='. Empty input gives an empty string.
std::string base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t block = 0;
        for (size_t j = 0; j < 3; ++j) {
            // Missing bytes at the end count as zero bits. The cast to unsigned char matters:
            // where char is signed, a byte such as 0x89 would otherwise extend its sign over the
            // bytes already in the block.
            block =
                block << 8 | (i + j < bytes.size() ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (size_t j = 0; j < 4; ++j) {
            // With n bytes left, n + 1 digits carry data and the others become '='. The single
            // byte 'M' (0x4D) gives the block 0x4D0000, digits 19 and 16, and so "TQ==". The 29
            // bytes of pngHead leave two over and end in one '='.
            out += j <= (bytes.size() - i) ? kDigits[(block >> (18 - 6 * j)) & 63] : '=';
        }
    }
    return out;
}

// The element is always 9 by 9 units, while width and height go only into the PNG header. A test
// can thus claim millions of embedded pixels with a few dozen bytes, as long as nothing has to
// decode the image.
std::string image(uint32_t width, uint32_t height) {
    return "<image width='9' height='9' href='data:image/png;base64," +
           base64(pngHead(width, height)) + "'/>";
}

// What an illustrator's editor writes around a drawing: its own namespaces, elements and
// attributes, metadata, layers as groups, vendor properties, comments, a document type.
const std::string kEditorExport =
    "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\r\n"
    "<!-- Created with an editor -->\r\n"
    "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
    "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>\r\n"
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'\r\n"
    "   xmlns:ed='http://example.org/namespaces/editor' "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'\r\n"
    "   xmlns:dc='http://purl.org/dc/elements/1.1/' width='210mm' height='148mm'\r\n"
    "   viewBox='0 0 210 148' version='1.1' id='svg8' ed:version='1.2' ed:docname='nyre.svg'>\r\n"
    "  <ed:namedview id='base' pagecolor='#ffffff' ed:zoom='0.5'/>\r\n"
    "  <metadata><rdf:RDF><dc:title>Nyre</dc:title></rdf:RDF></metadata>\r\n"
    "  <title>Nyre</title><desc>En nyre</desc>\r\n"
    "  <defs><linearGradient id='g'><stop offset='0' style='stop-color:#c33;stop-opacity:1'/>"
    "<stop offset='1' stop-color='#822'/></linearGradient>\r\n"
    "    <clipPath id='c' clipPathUnits='userSpaceOnUse'><rect width='210' height='148'/>"
    "</clipPath></defs>\r\n"
    "  <style type='text/css'><![CDATA[ .st0{fill:url(#g);stroke:#000;stroke-miterlimit:10} "
    "/* a comment */ svg|g > path.st0:first-child { -vendor-thing: 1 } ]]></style>\r\n"
    "  <g ed:label='Lag 1' ed:groupmode='layer' id='layer1' data-name='Lag 1' clip-path='url(#c)'>"
    "\r\n"
    "    <path class='st0' d='M 20,20 C 60,0 100,40 80,80 S 20,120 20,60 Z' "
    "style='fill-rule:evenodd;-ed-stroke:none;line-height:1.25;font-variation-settings:normal'"
    " ed:connector-curvature='0'/>\r\n"
    "    <text xml:space='preserve' x='10' y='140' style='font-size:8px;font-family:DejaVu Sans'>"
    "<tspan x='10' y='140' ed:role='line'>Nyre &amp; blære</tspan></text>\r\n"
    "    <use xlink:href='#layer2' x='5'/>\r\n"
    "  </g>\r\n"
    "  <g id='layer2' opacity='0.8'><circle cx='150' cy='50' r='20' fill='#fc0'/></g>\r\n"
    "  <switch><foreignObject requiredExtensions='http://example.org/editor' width='1' "
    "height='1'><ed:private/></foreignObject><g><rect width='1' height='1'/></g></switch>\r\n"
    "</svg>\r\n";

// Runs the same export plain and gzipped and expects the same outcome, so the compressed path
// cannot drift from the plain one.
TEST(PictureProfile, AcceptsAnEditorsExportAndWritesOutOnlyWhatIsDrawn) {
    for (const std::string& bytes : {kEditorExport, gzip(kEditorExport)}) {
        const ProfileResult result = profilePicture(bytes);
        // An ASSERT, not an EXPECT, because the next line dereferences result.picture, which a
        // refused picture need not have.
        ASSERT_TRUE(result.ok()) << result.message();
        const std::string& text = result.picture->text;
        // Each fragment stands for one kind of thing that is dropped: prefixed names, the comment,
        // the document type, data attributes, undrawn properties. The "\r" checks that the
        // export's CRLF line ends are not carried over.
        for (const char* gone :
             {"ed:", "example.org", "metadata", "<title", "<desc", "Created", "DOCTYPE",
              "data-name", "-vendor", "line-height", "-ed-", "foreignObject", "\r"}) {
            EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in " << text;
        }
        // The export quotes its attributes with single quotes, while these fragments have double
        // ones: attributes are written anew, not copied. The ampersand must stay escaped, or the
        // output would no longer be well-formed XML.
        for (const char* kept :
             {"xlink:href=\"#layer2\"", "Nyre &amp; blære", "fill-rule:evenodd", ".st0{",
              "xml:space=\"preserve\"", "opacity=\"0.8\"", "clip-path=\"url(#c)\""}) {
            EXPECT_NE(text.find(kept), std::string::npos) << kept << " not in " << text;
        }
        // What is written out reads back as itself.
        const ProfileResult again = profilePicture(text);
        ASSERT_TRUE(again.ok()) << again.message();
        // Compares byte for byte, so any change to the writer must keep its output a fixed point:
        // profiling it a second time may not reorder, requote or drop anything more.
        EXPECT_EQ(again.picture->text, text);
        // The export's width is 210mm, and CSS has 96 pixels to an inch of 25.4 mm, so about 793.7
        // pixels are expected.
        EXPECT_DOUBLE_EQ(result.picture->width, 210 * 96 / 25.4);
    }
}

// Each kind of thing outside the profile, with the fault and the place it names.
TEST(PictureProfile, RefusesWhatIsOutsideItWithOneLineAtItsPlace) {
    // One MiB above the 64 MiB limit, made of spaces so that it compresses to a small fraction.
    // Its first 40 bytes also serve as the damaged file: past the gzip header, but cut off inside
    // the deflate data.
    const std::string bomb = gzip(std::string(65 * 1024 * 1024, ' '));
    // `fault` is a fragment to be found in the message, not the whole of it. Two cases also pin
    // the position as line:column: the script follows one newline, so it is at 2:1; the element
    // after three lone CRs and two spaces is at 4:3, since each CR ends a line. The UTF-16 bytes
    // need an explicit length because they hold zeros.
    const struct {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"a script", svg("\n<script>alert(1)</script>"), "2:1: <script> is not drawn in pictures"},
        {"an animation", svg("<rect><animate attributeName='x'/></rect>"),
         "pictures are still: animate on the movie's timeline"},
        {"text on a path", svg("<text><textPath href='#p'>a</textPath></text>"),
         "<textPath> is not drawn in pictures"},
        {"a drop shadow primitive", svg("<filter id='f'><feDropShadow/></filter>"),
         "make the shadow of feGaussianBlur"},
        {"a convolution", svg("<filter id='f'><feConvolveMatrix order='9'/></filter>"),
         "<feConvolveMatrix> is not drawn in pictures"},
        {"foreign content", svg("<foreignObject><p/></foreignObject>"), "only SVG is drawn"},
        {"an unknown attribute", svg("<rect wobble='3'/>"),
         "the attribute 'wobble' of <rect> is outside the picture profile"},
        {"an unknown property", svg("<rect style='wobble: 3'/>"),
         "<rect> has the property 'wobble'"},
        {"geometry in CSS", svg("<style>rect { width: 100px }</style><rect/>"),
         "gives 'width' in CSS: give it as an attribute"},
        {"a CSS escape", svg("<rect style='f\\69lter: blur(9px)'/>"), "the CSS holds an escape"},
        {"an at-rule", svg("<style>@import url(x.css);</style>"), "the at-rule '@import'"},
        {"a filter function outside the profile", svg("<rect style='filter: wobble(2)'/>"),
         "the filter function 'wobble'"},
        {"a filter from a data address", svg("<rect filter='url(data:image/svg+xml;utf8,x#f)'/>"),
         "filter refers to 'data:image/svg+xml;utf8,x#f', outside the picture"},
        {"a fill from a file", svg("<rect fill='url(paint.svg#g)'/>"),
         "fill refers to 'paint.svg#g', outside the picture"},
        {"a use of a file", svg("<use href='other.svg#a'/>"), "outside the picture"},
        {"a linked image", svg("<image href='photo.png'/>"),
         "refers to the file 'photo.png', outside the picture: embed the image"},
        {"an embedded SVG document", svg("<image href='data:image/svg+xml;base64,PHN2Zy8+'/>"),
         "embeds an SVG document"},
        {"an embedded GIF", svg("<image href='data:image/gif;base64,R0lGODlh'/>"),
         "not a base64 PNG or JPEG image"},
        {"entities", svg("&a;", "", "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>]>"),
         "the SVG declares XML entities"},
        {"attribute defaults", svg("", "", "<!DOCTYPE svg [<!ATTLIST rect fill CDATA 'red'>]>"),
         "makes declarations of its own"},
        {"an undeclared entity", svg("&nbsp;"), "refers to the entity '&nbsp;'"},
        {"a style sheet instruction",
         "<?xml-stylesheet href='data:text/css,rect{fill:red}'?>" + svg(""),
         "pulls in a style sheet"},
        {"another encoding", "<?xml version='1.0' encoding='ISO-8859-1'?>" + svg(""),
         "the SVG says it is in the encoding 'ISO-8859-1'; save it as UTF-8"},
        {"UTF-16", std::string("\xFF\xFE<\0s\0", 6), "the SVG is UTF-16 text"},
        {"a lone CR before a fault", svg("\r\r\r  <wobble/>"), "4:3: <wobble> is not drawn"},
        {"an element left open", svg("<g>", "", ""), "does not match '<g>'"},
        {"an undeclared prefix", svg("<x:rect/>"), "the prefix 'x', which it does not declare"},
        {"not SVG", "<html><body/></html>", "the root element is <html>"},
        {"a gzip bomb", bomb, "inflates to more than 64 MiB"},
        {"a damaged gzip", bomb.substr(0, 40), "the compressed SVG is damaged or cut short"},
    };
    for (const auto& c : cases) {
        // Adds the case's name to any failure below, which would otherwise show only the shared
        // line of the loop. The checks are EXPECTs, so one failing case does not hide those after
        // it.
        SCOPED_TRACE(c.what);
        const ProfileResult result = profilePicture(c.bytes);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.message().find(c.fault), std::string::npos) << result.message();
        EXPECT_EQ(result.message().find('\n'), std::string::npos);
    }
}

// Profiles first and costs the profiled picture, never the raw bytes. A refused picture is
// recorded as a failure and gives a default PictureCost, so the caller goes on without touching a
// missing picture; ASSERT is not possible here, as it returns without a value. The default size is
// 1024 by 768 doubled in each direction.
PictureCost costOf(const std::string& bytes, double width = 2048, double height = 1536) {
    const ProfileResult profiled = profilePicture(bytes);
    EXPECT_TRUE(profiled.ok()) << profiled.message();
    return profiled.ok() ? pictureCost(*profiled.picture, width, height) : PictureCost{};
}

// Drawing's faults are found by counting what would be drawn, never by drawing.
TEST(PictureCost, FindsReferenceLoopsAndReferenceBombsByCounting) {
    std::string laughs = "<defs><rect id='l0' width='1' height='1'/>";
    // Each group uses the one before it ten times, so #l1 draws 10 rectangles, #l2 draws 100 and
    // #l6 draws 1000000, from only 60 use elements in the file. The defs element opened above is
    // closed where the case is put together.
    for (int i = 1; i <= 6; ++i) {
        laughs += "<g id='l" + std::to_string(i) + "'>" +
                  repeated("<use href='#l" + std::to_string(i - 1) + "'/>", 10) + "</g>";
    }
    // costOf expects the profile to accept each of these, so the faults come from the counting and
    // not from the profile. The sizes are chosen past a limit: 60000 segments have 59999 inner
    // vertices, each with a marker, against 50000 elements, and 600000 segments stand against
    // 500000 path pieces.
    const struct {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"a use of its own group", svg("<g id='a'><use href='#a'/></g>"),
         "refers to itself: '#a' > '#a'"},
        {"two patterns filling each other",
         svg("<pattern id='p' width='9' height='9'><rect width='9' height='9' fill='url(#q)'/>"
             "</pattern><pattern id='q' width='9' height='9'><rect width='9' height='9' "
             "fill='url(#p)'/></pattern><rect width='9' height='9' fill='url(#p)'/>"),
         "refers to itself"},
        {"a mask holding its own masked shape",
         svg("<mask id='m'><rect mask='url(#m)' width='9' height='9'/></mask>"
             "<rect width='9' height='9' mask='url(#m)'/>"),
         "refers to itself"},
        {"a million uses", svg(laughs + "</defs><use href='#l6'/>"),
         "draws more than 50000 elements"},
        {"markers on every vertex of a long path",
         svg("<marker id='m'><circle r='1'/></marker><path marker-mid='url(#m)' d='M0,0" +
             repeated(" l1,1", 60000) + "'/>"),
         "counting each marker it draws"},
        {"a path of a million pieces", svg("<path d='M0,0" + repeated("l1,1", 600000) + "'/>"),
         "more than 500000 pieces"},
        // References to what is not there are drawn as though they were not: harmless.
        {"dangling references",
         svg("<rect width='9' height='9' fill='url(#none)' filter='url(#none)' "
             "mask='url(#none)' clip-path='url(#none)'/><use href='#none'/>"),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The message after << is evaluated only when the check fails, so the second costOf call
        // costs nothing in a passing run.
        EXPECT_NE(costOf(c.bytes).fault.find(c.fault), std::string::npos) << costOf(c.bytes).fault;
    }
}

// The time each feature costs is weighted by the pixels it covers on the canvas, so the same
// picture costs more the larger it is drawn and the more of it a costly feature covers.
TEST(PictureCost, WeighsWhatIsDrawnByThePixelsItCovers) {
    // Both pictures share this filter, so they differ only in the area it covers: 5 by 5 units
    // against 100 by 100, 400 times as much.
    const std::string blur = "<filter id='f'><feGaussianBlur stdDeviation='2'/></filter>";
    const std::string small = svg(blur + "<rect width='5' height='5' filter='url(#f)'/>");
    const std::string large = svg(blur + "<rect width='100' height='100' filter='url(#f)'/>");
    // The bound works out to 1.5 times the small picture's filter seconds, the two tens
    // cancelling. The whole cost of the large picture is held against the filter part alone of the
    // small one.
    EXPECT_GT(costOf(large).totalSeconds(),
              10 * costOf(small).seconds[size_t(CostPart::Filters)] / 10 * 1.5);
    // Twice the width and height is four times the pixels. Asking for more than three times leaves
    // room for cost that does not grow with the area.
    EXPECT_GT(costOf(large, 2048, 1536).totalSeconds(),
              3 * costOf(large, 1024, 768).totalSeconds());
    EXPECT_EQ(costOf(large).largestPart(), CostPart::Filters);
    // CSS filter functions count as their primitives do.
    const std::string css = svg("<rect width='100' height='100' style='filter: blur(2px)'/>");
    // The same blur on the same rectangle, once as a CSS function and once as a primitive. Half is
    // enough to pass, so the two may be estimated differently, but the CSS form cannot come out as
    // nearly free.
    EXPECT_GT(costOf(css).seconds[size_t(CostPart::Filters)],
              0.5 * costOf(large).seconds[size_t(CostPart::Filters)]);
    // A morphology's kernel grows with its radius in pixels.
    auto morphology = [](int radius) {
        return svg("<filter id='f'><feMorphology radius='" + std::to_string(radius) +
                   "'/></filter><rect width='100' height='100' filter='url(#f)'/>");
    };
    // From radius 1 to 4, a cost growing in step with the radius would rise 4 times and fail; one
    // growing with the kernel's area would rise about 16 times and pass.
    EXPECT_GT(costOf(morphology(4)).totalSeconds(), 10 * costOf(morphology(1)).totalSeconds());
    // Many masked shapes cost a canvas each, however small they are.
    const std::string masks =
        svg("<mask id='m'><rect width='100' height='100' fill='white'/></mask>" +
            repeated("<rect width='1' height='1' mask='url(#m)'/>", 200));
    // The 200 masked shapes cover one square unit each, together 2% of the 100 by 100 view box,
    // and still go past the budget of one picture. A cost based on the shapes' own area would miss
    // this.
    EXPECT_GT(costOf(masks).totalSeconds(), limits::kPictureSeconds);
    EXPECT_EQ(costOf(masks).largestPart(), CostPart::Masks);
    // Edges that cross in the same rows cost far more than as many that do not.
    std::string tangled = "M0,0", tidy = "M0,0";
    // Both paths get 10000 segments, so the number of pieces cannot explain the difference. The
    // tangled one jumps through (37,3), (74,1), (11,4), (48,2) and so on, with all its edges
    // within rows 0 to 4; the tidy one creeps 100 units along a flat line.
    for (int i = 0; i < 10000; ++i) {
        tangled += " L" + std::to_string(i * 37 % 100) + "," + std::to_string(i * 53 % 5);
        tidy += " l0.01,0";
    }
    EXPECT_GT(costOf(svg("<path d='" + tangled + "'/>")).totalSeconds(),
              20 * costOf(svg("<path d='" + tidy + "'/>")).totalSeconds());
}

// Builds a root clip that places a film clip at `scale`, then adds each (id, SVG text) pair as a
// picture symbol placed once in the film. Every picture is therefore shown at that scale. The ids
// must differ, because the asset path is made from the id and a repeated one would replace the
// earlier text.
Movie movieOf(const std::vector<std::pair<std::string, std::string>>& pictures, double scale = 1) {
    test::MovieBuilder b("m");
    const int root = b.clip("root", 1);
    const int film = b.clip("film", 1);
    Placement& scaled = b.place(root, film, "film", 1, 1);
    scaled.keys.front().scaleX = scaled.keys.front().scaleY = scale;
    // Copies the built definition, so that the pictures can be added to it by hand below.
    Movie movie = *b.build(root)->def;
    for (size_t i = 0; i < pictures.size(); ++i) {
        Symbol picture;
        picture.id = pictures[i].first;
        picture.kind = SymbolKind::Picture;
        picture.asset = "pictures/" + pictures[i].first + ".svg";
        picture.bounds = {0, 0, 1024, 768};
        movie.assets[picture.asset] = std::make_shared<const std::string>(pictures[i].second);
        Placement p;
        // The index the picture will have once it is pushed at the end of the loop body. Taking it
        // after that push, or pushing another symbol in between, would make the placement point at
        // the wrong symbol.
        p.symbol = static_cast<int>(movie.symbols.size());
        p.keys.push_back({});
        movie.symbols[static_cast<size_t>(film)].placements.push_back(p);
        movie.symbols.push_back(picture);
    }
    return movie;
}

// Returns the fault text, empty when the movie passes. The map is new for each call, so no picture
// carries over from one checked movie to the next.
std::string checked(const Movie& movie) {
    std::map<std::string, PicturePtr> pictures;
    return checkMoviePictures(movie, pictures);
}

// One budget per picture and one per movie, whatever the pictures' own limits allow each.
TEST(MoviePictures, JudgesEachPictureAtTheLargestScaleShownAndTheMovieInAll) {
    const std::string blurred =
        svg("<filter id='f'><feGaussianBlur stdDeviation='1'/></filter>" +
            repeated("<rect width='100' height='100' filter='url(#f)'/>", 2));
    EXPECT_EQ(checked(movieOf({{"a", blurred}})), "");
    // The picture that just passed at scale 1 is shown four times as wide and high, sixteen times
    // the pixels, and now fails under its own name and path.
    EXPECT_NE(checked(movieOf({{"a", blurred}}, 4))
                  .find("picture 'a' (pictures/a.svg): drawing "
                        "it as large as the movie shows it"),
              std::string::npos);
    // Each picture within its own budget; together past the movie's.
    std::vector<std::pair<std::string, std::string>> many;
    // substr(5) removes "<svg " and the new start puts an id in its place, so no two of the ten
    // pictures hold the same bytes. The total then does not depend on how identical pictures would
    // be counted.
    for (int i = 0; i < 10; ++i) {
        many.push_back(
            {"p" + std::to_string(i), "<svg id='p" + std::to_string(i) + "' " + blurred.substr(5)});
    }
    EXPECT_NE(checked(movieOf(many)).find("drawing every picture of the movie once"),
              std::string::npos)
        << checked(movieOf(many));
    // Elements, texts and embedded images are counted over the movie too.
    const std::string busy = svg(repeated("<rect width='1' height='1'/>", 19000));
    // Each picture has 19000 rectangles, well under 50000 on its own, but the four come to 76000.
    // The added space and ids again make every text different.
    EXPECT_NE(checked(movieOf({{"a", busy},
                               {"b", busy + " "},
                               {"c", "<svg id='c' " + busy.substr(5)},
                               {"d", "<svg id='d' " + busy.substr(5)}}))
                  .find("past 50000 elements in all"),
              std::string::npos);
    // 4096 times 4096 is exactly 16777216, the movie's limit. One such image must pass, which
    // shows that the limit itself is still allowed, and a second one goes past it.
    const std::string photo = svg(image(4096, 4096));
    EXPECT_EQ(checked(movieOf({{"a", photo}})), "");
    EXPECT_NE(checked(movieOf({{"a", photo}, {"b", "<svg id='b' " + photo.substr(5)}}))
                  .find("past 16777216 pixels of embedded images in all"),
              std::string::npos);
    // One byte over the limit, so the check also pins the exact count that the message reports.
    EXPECT_NE(checked(movieOf({{"a", svg("<text>" + std::string(20001, 'x') + "</text>")}}))
                  .find("its texts hold 20001 bytes, past the limit of 20000"),
              std::string::npos);
    // A profile fault is reported with its place behind the asset's path. The SVG has no line
    // break, so the line given is 1.
    EXPECT_NE(checked(movieOf({{"a", svg("<wobble/>")}})).find("picture 'a' (pictures/a.svg:1:"),
              std::string::npos);
}

}  // namespace
}  // namespace reel::svg
