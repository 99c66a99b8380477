#pragma once

// The engine release this stand-in models. Code that must build against more than one release tests these, as
// code written against the engine does: #if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7.
#define ENGINE_MAJOR_VERSION 5
#define ENGINE_MINOR_VERSION 6
#define ENGINE_PATCH_VERSION 1
