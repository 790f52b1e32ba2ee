// TVMERGE: a companion program working on database files.
#include <cstdio>

int main(int, char**) {
    std::fputs("TVMERGE: this program is not available yet\n", stderr);
    return 1;
}
