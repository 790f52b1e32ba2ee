// TVMERGE: companion program working on database files.
int main(int, char**) { return 0; }
