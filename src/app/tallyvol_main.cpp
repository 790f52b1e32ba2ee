// TALLYVOL: the disk cataloguer.
int main(int, char**) { return 0; }
