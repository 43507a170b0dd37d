// A library in the plug-in folder that lists no service.
extern "C" int qvx_test_library_without_services() {
    return 0;
}
