// The owners of the shared precompiled headers (QvxTargets.cmake) compile nothing of their own.
