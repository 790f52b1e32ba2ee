// TALLYVOL: the disk cataloguer.
#include "app/startup.h"

int main(int argc, char** argv) {
    tv::run_tallyvol(argc, argv);
}
