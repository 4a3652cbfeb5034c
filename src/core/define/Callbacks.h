#pragma once
// The two callback shapes of message boxes, sign-in and web helpers: no arguments, and a success flag
// with a text (the reply on success, the reason on failure).
#include <functional>
#include <string>

using SimpleCallback = std::function<void()>;
using ResultCallback = std::function<void(bool success, const std::string& text)>;
