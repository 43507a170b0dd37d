// A library that needs another one, found beside it.

extern "C" int qvx_os_test_needed_value(int at);

extern "C" int qvx_os_test_needing_value() {
    return qvx_os_test_needed_value(0) + 1;
}
