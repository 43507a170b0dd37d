// The owner of the test programs' precompiled GoogleTest header (QvxTargets.cmake) compiles nothing of its own.
