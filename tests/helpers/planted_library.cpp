// Stands in for a library a program needs, planted where the program should never look.
#include <cstdio>

namespace {

[[maybe_unused]] const bool kAnnounced = [] {
    std::fputs("planted library loaded\n", stderr);
    return true;
}();

} // namespace
