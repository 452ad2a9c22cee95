#pragma once

// The name rules of movie files: identifiers and asset names.

#include <string>
#include <string_view>

namespace reel {

// 1 to 128 characters of A-Z a-z 0-9 _ -, not starting with a digit or '-'.
bool isIdentifier(std::string_view text);

// Empty when `name` is a safe relative asset path, else why it is not ("has a '..' component").
std::string assetNameFault(std::string_view name);

}  // namespace reel
