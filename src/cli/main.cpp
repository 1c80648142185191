#include <cstdio>

int main() {
    std::puts("tavrel-cli");
    return 0;
}
