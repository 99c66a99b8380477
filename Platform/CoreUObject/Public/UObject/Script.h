#pragma once

#include "CoreMinimal.h"

class UObject;
struct FFrame;

// Native functions of reflected classes are called through a thunk that reads the parameters from a frame and
// writes the return value to RESULT_PARAM (null for functions without one).
#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM

typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& TheStack, RESULT_DECL);

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)
