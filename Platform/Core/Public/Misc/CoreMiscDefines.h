#pragma once

// The index that means "none" wherever the engine's functions return or take an index.
enum { INDEX_NONE = -1 };

// A declaration the engine keeps only for old code: using it warns, which the plug-in's build turns into an error.
#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]

// Around code that must still use a deprecated declaration (the engine's own inline wrappers of one). In the "GCC"
// form, which clang reads too, so that the editor's build with the default compiler takes it as well.
#define PRAGMA_DISABLE_DEPRECATION_WARNINGS \
	_Pragma("GCC diagnostic push") \
	_Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
#define PRAGMA_ENABLE_DEPRECATION_WARNINGS _Pragma("GCC diagnostic pop")
