// The program of a library linked alone: every member of the library, and nothing to run.
int main() {
    return 0;
}
