// The program of the layer link check (src/CMakeLists.txt): it does nothing; linking it
// with one folder of the core and the folders below it is the check.
int main() {
    return 0;
}
