// A library of some size whose data the loader maps from the file: another library needs it.

namespace {
int table[200000] = {1};
}

extern "C" int qvx_os_test_needed_value(int at) {
    return table[at];
}
