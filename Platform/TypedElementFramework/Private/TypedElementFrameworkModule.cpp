#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

// The handle scripts hold of an editor element. Nothing here makes elements: the type exists so that scripts and node
// text naming it resolve; the library that works on handles comes from the engine catalogue's
// "/Script/TypedElementFramework" section, built once this module has registered its package.
struct FScriptTypedElementHandle
{
	static UScriptStruct* StaticStruct();
};

IMPLEMENT_INTRINSIC_STRUCT(FScriptTypedElementHandle, TEXT("/Script/TypedElementFramework"), {
	Struct->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
	Struct->SetMetaData(TEXT("DisplayName"), TEXT("Typed Element Handle"));
})

IMPLEMENT_MODULE(FDefaultModuleImpl, TypedElementFramework)
