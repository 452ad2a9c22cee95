/*
 * Reads style attributes and style sheets into declarations, rules and selector subjects, stopping
 * at the first thing it cannot read with a message in the result's fault. Both readers first copy
 * the text without its comments; later steps work on views into that copy, so it must outlive
 * them. A style sheet is cut rule by rule at its braces, and each body goes through the same
 * declaration reader as a style attribute. What was read before a fault stays in the result, so
 * the fault has to be checked first.
 */
#include "runtime/svg/svg_css.h"

#include "runtime/svg/svg_text.h"

namespace reel::svg {

namespace {

// Bytes from 0x80 up count, so a name in UTF-8 is taken whole without decoding it. A leading digit
// is accepted too.
bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    return "'" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...'" : "'");
}

// The text without its comments (and the "<!--", "-->" that old style sheets are wrapped in);
// escapes and unclosed comments or strings are faults.
bool withoutComments(std::string_view text, std::string& out, std::string& fault) {
    // The output cannot outgrow the input: whatever is taken out leaves one space, and is at least
    // three characters long.
    out.reserve(text.size());
    char inString = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Tested before the string state, so a backslash inside a string is refused as well. One
        // inside a comment is not seen, because comments are jumped over whole.
        if (c == '\\') {
            fault = "the CSS holds an escape ('\\'), which pictures may not use";
            return false;
        }
        if (inString) {
            if (c == '\n' || c == '\r') {
                fault = "a CSS string runs past the end of its line";
                return false;
            }
            inString = c == inString ? 0 : inString;
            out += c;
            continue;
        }
        if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const size_t end = text.find("*/", at + 2);
            if (end == std::string_view::npos) {
                fault = "a CSS comment is not closed";
                return false;
            }
            out += ' ';
            // This is the closing slash; the loop's own step then moves past it. The skip of
            // "<!--" and "-->" below is likewise one short of their length.
            at = end + 1;
            continue;
        }
        if (text.substr(at).starts_with("<!--") || text.substr(at).starts_with("-->")) {
            out += ' ';
            at += text[at] == '<' ? 3 : 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            inString = c;
        }
        out += c;
    }
    if (inString) {
        fault = "a CSS string is not closed";
        return false;
    }
    return true;
}

// Calls `visit(at)` for each character of `text` outside strings, brackets and parentheses
// (the quotes and the brackets themselves not included).
template <typename Visit>
void forEachTopLevel(std::string_view text, Visit visit) {
    // One depth serves both kinds of bracket. A closing one with nothing open leaves it at zero
    // and is visited like an ordinary character.
    int depth = 0;
    char inString = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            inString = c == inString ? 0 : inString;
        } else if (c == '"' || c == '\'') {
            inString = c;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0) {
            visit(at);
        }
    }
}

// Splits at `separator` outside strings, brackets and parentheses.
std::vector<std::string_view> splitTopLevel(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    forEachTopLevel(text, [&](size_t at) {
        if (text[at] == separator) {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    });
    // The rest is added even when empty, so "a," gives "a" and "". Declarations skip empty parts,
    // while an empty selector makes the rule a fault.
    parts.push_back(text.substr(start));
    return parts;
}

bool declarationsOf(std::string_view text, std::vector<CssDeclaration>& out, std::string& fault) {
    for (std::string_view part : splitTopLevel(text, ';')) {
        part = trimmed(part);
        if (part.empty()) {
            continue;
        }
        // Quotes make no difference here: a brace inside a string is refused too.
        if (part.find_first_of("{}") != std::string_view::npos) {
            fault = "the CSS " + quoted(part) + " is not a declaration";
            return false;
        }
        // The first colon ends the name; later ones, as in "fill: url(data:x)", belong to the
        // value.
        const size_t colon = part.find(':');
        const std::string_view name =
            trimmed(colon == std::string_view::npos ? part : part.substr(0, colon));
        bool ident = !name.empty();
        for (const char c : name) {
            ident = ident && isIdentChar(c);
        }
        if (colon == std::string_view::npos || !ident) {
            fault = "the CSS " + quoted(part) + " is not a declaration ('name: value')";
            return false;
        }
        CssDeclaration declaration;
        declaration.name = lowered(name);
        std::string_view value = trimmed(part.substr(colon + 1));
        // Only what follows the last '!' can be the mark, with spaces allowed: "red ! important"
        // gives the value "red". With any other word there, the '!' stays in the value.
        const size_t bang = value.rfind('!');
        if (bang != std::string_view::npos) {
            if (lowered(trimmed(value.substr(bang + 1))) == "important") {
                declaration.important = true;
                value = trimmed(value.substr(0, bang));
            }
        }
        declaration.value = std::string(value);
        out.push_back(std::move(declaration));
    }
    return true;
}

// The last compound of one selector; false when it cannot be read.
bool subjectOf(std::string_view selector, CssSubject& subject) {
    // Without this, a space at the end would pass for a combinator and leave no compound after it.
    selector = trimmed(selector);
    if (selector.empty()) {
        return false;
    }
    // Where the last compound starts: after the last combinator outside brackets and parentheses.
    size_t start = 0;
    // The last combinator wins: in "g > rect.a" the start moves to 2, 3 and then 4, leaving
    // "rect.a". A selector ending in '>' leaves nothing and is refused below.
    forEachTopLevel(selector, [&](size_t at) {
        const char c = selector[at];
        if (isCssSpace(c) || c == '>' || c == '+' || c == '~') {
            start = at + 1;
        }
    });
    const std::string_view compound = selector.substr(start);
    if (compound.empty()) {
        return false;
    }
    size_t at = 0;
    // Reads a name at the shared position and moves past it; the result is empty when no name
    // starts there.
    auto ident = [&] {
        const size_t from = at;
        while (at < compound.size() && isIdentChar(compound[at])) {
            ++at;
        }
        return std::string(compound.substr(from, at - from));
    };
    // A type, perhaps after a namespace ("svg|rect", "*|rect").
    if (compound[0] == '*') {
        ++at;
    } else if (isIdentChar(compound[0])) {
        subject.type = ident();
    }
    // What was read as the type was a namespace, so it is dropped: "svg|rect" keeps "rect", and
    // "svg|*" keeps an empty type, which matches any element.
    if (at < compound.size() && compound[at] == '|') {
        ++at;
        subject.type.clear();
        if (at < compound.size() && compound[at] == '*') {
            ++at;
        } else {
            subject.type = ident();
        }
    }
    while (at < compound.size()) {
        const char c = compound[at++];
        if (c == '.' || c == '#') {
            std::string name = ident();
            if (name.empty()) {
                return false;
            }
            (c == '.' ? subject.classes : subject.ids).push_back(std::move(name));
        } else if (c == '[' || c == ':') {
            // Not judged (see CssSubject): stepped over, with what it holds in brackets.
            int nested = c == '[' ? 1 : 0;
            // Outside brackets this stops at the next '.', '#' or '[', so in ":not(.x).a" the
            // class x is skipped and a is still recorded.
            while (at < compound.size() && (nested > 0 || isIdentChar(compound[at]) ||
                                            compound[at] == ':' || compound[at] == '(')) {
                const char d = compound[at++];
                if (d == '(' || d == '[') {
                    ++nested;
                } else if (d == ')' || d == ']') {
                    --nested;
                }
            }
            if (nested != 0) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

CssRead readDeclarations(std::string_view text) {
    CssRead read;
    std::string plain;
    if (withoutComments(text, plain, read.fault)) {
        declarationsOf(plain, read.declarations, read.fault);
    }
    return read;
}

CssRead readStyleSheet(std::string_view text) {
    CssRead read;
    std::string plain;
    if (!withoutComments(text, plain, read.fault)) {
        return read;
    }
    const std::string_view sheet(plain);
    size_t at = 0;
    while (true) {
        while (at < sheet.size() && isCssSpace(sheet[at])) {
            ++at;
        }
        // The one way out without a fault; an empty sheet ends here with no rules.
        if (at >= sheet.size()) {
            return read;
        }
        if (sheet[at] == '@') {
            size_t end = at + 1;
            while (end < sheet.size() && isIdentChar(sheet[end])) {
                ++end;
            }
            read.fault = "the style sheet has the at-rule '" +
                         std::string(sheet.substr(at, end - at)) + "', which pictures may not";
            return read;
        }
        const size_t open = sheet.find('{', at);
        if (open == std::string_view::npos) {
            read.fault = "the style sheet ends in " + quoted(trimmed(sheet.substr(at))) +
                         ", which is not a rule";
            return read;
        }
        const size_t close = sheet.find('}', open + 1);
        const size_t nested = sheet.find('{', open + 1);
        // When no further '{' exists, nested is npos, which is larger than any found position, so
        // the comparison holds only for a brace opened before this rule closes.
        if (close == std::string_view::npos || nested < close) {
            read.fault = "a rule of the style sheet is not closed by '}'";
            return read;
        }
        CssRule rule;
        rule.selectors = std::string(trimmed(sheet.substr(at, open - at)));
        // A stray '}' after a rule lands in the next rule's selector text: "a{} } b{}" gives "} b"
        // here.
        if (rule.selectors.find('}') != std::string::npos) {
            read.fault = "the style sheet has a '}' that closes nothing";
            return read;
        }
        // The parts view rule.selectors, so the rule may be moved into the result only after this
        // loop.
        for (const std::string_view selector : splitTopLevel(rule.selectors, ',')) {
            CssSubject subject;
            if (!subjectOf(selector, subject)) {
                read.fault =
                    "the style sheet's selector " + quoted(trimmed(selector)) + " cannot be read";
                return read;
            }
            rule.subjects.push_back(std::move(subject));
        }
        if (!declarationsOf(sheet.substr(open + 1, close - open - 1), rule.declarations,
                            read.fault)) {
            return read;
        }
        read.rules.push_back(std::move(rule));
        at = close + 1;
    }
}

// Semicolons go between declarations, with none at the end, and order is kept: "fill:red
// !important;opacity:.5".
std::string writeDeclarations(const std::vector<CssDeclaration>& declarations) {
    std::string out;
    for (const CssDeclaration& d : declarations) {
        if (!out.empty()) {
            out += ';';
        }
        out += d.name + ':' + d.value + (d.important ? " !important" : "");
    }
    return out;
}

}  // namespace reel::svg
