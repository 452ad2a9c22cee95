#pragma once

// The CSS of pictures, as the picture profile reads it: declarations ("fill: red; opacity: .5")
// of style attributes and of <style> rules, and the rules' selectors, of which only what can tell
// the elements a rule may apply to is kept. Escapes, at-rules (@import, @font-face, @media, ...)
// and unbalanced text are faults: any of them could hide a property from this reading.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reel::svg {

struct CssDeclaration {
    std::string name;   // lower case
    std::string value;  // comments taken out, trimmed, without "!important"
    bool important = false;
};

// What a selector asks of the element it applies to (its last compound: "g > rect.a#b" asks for a
// rect of class a with id b, whatever its ancestors are). Attribute selectors, pseudo-classes
// and the ancestors are not judged, so the rule may apply to more elements than it does: those
// who count what a picture costs count it everywhere it may apply.
struct CssSubject {
    std::string type;  // empty: any element
    std::vector<std::string> classes;
    std::vector<std::string> ids;
};

struct CssRule {
    std::string selectors;  // as written, for the picture written out again
    std::vector<CssSubject> subjects;
    std::vector<CssDeclaration> declarations;
};

struct CssRead {
    std::vector<CssDeclaration> declarations;  // readDeclarations
    std::vector<CssRule> rules;                // readStyleSheet
    std::string fault;                         // empty when it was read
};

CssRead readDeclarations(std::string_view text);
CssRead readStyleSheet(std::string_view text);

// The declarations written back as "name:value;name:value" (with "!important" kept).
std::string writeDeclarations(const std::vector<CssDeclaration>& declarations);

}  // namespace reel::svg
